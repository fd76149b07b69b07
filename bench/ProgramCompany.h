#pragma once

// What the benchmarks of the program's screens share: the local database and the company file opened
// as the program opens them (a failure ends the run), and new rows of the ledger-entry screen.

#include <QDate>
#include <QString>

#include "bench/BareSqlite.h"
#include "client/context/M経理定数_Collections.h"
#include "client/context/M経理定数_システム科目.h"
#include "client/context/M関数_会社.h"
#include "client/context/ProgramGlobals.h"
#include "client/engine/CB伝票検索.h"
#include "client/engine/検索条件DataType.h"
#include "client/ledgerentry/ui/frm帳面入力.h"
#include "common/M安全なプロシージャ_Connect.h"
#include "common/M安全なプロシージャ_Recordsets.h"
#include "runtime/ado/Connection.h"
#include "runtime/ado/Recordset.h"
#include "runtime/forms/MessageBox.h"
#include "runtime/jet/Database.h"
#include "runtime/jet/WorkFile.h"
#include "runtime/vb/Convert.h"
#include "schema/Schema.h"

namespace bench {

// Message boxes fail the bench: a measured run must go through without one.
class NoMessages : public forms::MessageBoxService {
public:
    int show(const forms::MessageBoxRequest& request) override { fail("message", request.prompt); }
};

// The local database, made and opened as the shell opens it, with the form settings' recordsets.
inline void openLocal(const QString& path) {
    orvanta::schema::createDatabase(orvanta::schema::DataFile::Local, path);
    if (const QString r = sfGetConnect(gLocalConnection, path); !r.isEmpty()) fail("local", r);
    jet::markWorkFile(gLocalConnection->database());
    gRstForm位置 = std::make_shared<ado::Recordset>();
    gRstFormControl値 = std::make_shared<ado::Recordset>();
    sfOpenRecordsetBySQL(gLocalConnection, gRstForm位置, ado::adLockOptimistic, ado::adOpenKeyset,
                         QStringLiteral("SELECT * FROM T_Form位置"));
    sfOpenRecordsetBySQL(gLocalConnection, gRstFormControl値, ado::adLockOptimistic, ado::adOpenKeyset,
                         QStringLiteral("SELECT * FROM T_FormControl値"));
}

// The company opened as the program opens it: besides its settings and lists, the system accounts'
// classes are set in a transaction of the company file (MDIMain_Kaimo::prepareCompany), so the file's
// write handle is open, its schema read, before any screen saves.
inline void useCompany(const QString& path) {
    gDataBase.M_MDBorSQL_Kaimo = 0;
    gDataBase.M_MDB_Dir_Kaimo = path;
    if (const QString r = sfSetUDT(); !r.isEmpty()) fail("sfSetUDT", r);
    if (const QString r = sfSetシステム科目の小科目分類(); !r.isEmpty()) fail("system accounts", r);
    if (const QString r = sfSetCol(); !r.isEmpty()) fail("sfSetCol", r);
}

// New rows of the ledger-entry screen after its loaded lines, on the day: 売上高 as counter account,
// 1,100 debit with its tax; then the balance pass, as the row runs it when its amount is left.
inline void addLedgerEntryRows(frm帳面入力& screen, int count, const QDate& day) {
    const auto rows = screen.business()->rows();
    int n = rows->recordCount();
    for (int i = 0; i < count; ++i) {
        rows->addNew();
        rows->setValue(QStringLiteral("順番"), ++n);
        rows->setValue(QStringLiteral("既存データ"), 2);
        rows->setValue(QStringLiteral("日付"), vb::Variant::date(day));
        rows->setValue(QStringLiteral("借方主科目の順番"), 500);
        rows->setValue(QStringLiteral("借方入力金額"), 1100);
        rows->setValue(QStringLiteral("借方税金額"), 100);
        rows->setValue(QStringLiteral("借方税処理"), 3);
        rows->setValue(QStringLiteral("借方税区分ID"), 7);
        rows->setValue(QStringLiteral("借方税率"), 10);
        rows->setValue(QStringLiteral("借方端数計算"), 1);
        rows->update();
    }
    CB帳面入力& business = *screen.business();
    business.残高計算(business.繰越残高, business.貸借区分, true);
}

// The ledger display rows of the account over the period (output kind 11), as the ledger-entry screen
// opens them; the balance carried in.
inline double ledgerOpening(int order, const QDate& from, const QDate& to) {
    udt帳面条件 = {};
    udt帳面条件.出力種別 = 11;
    udt帳面条件.日付From = vb::Variant::date(from);
    udt帳面条件.日付To = vb::Variant::date(to);
    udt帳面条件.貸借選択 = 1;
    udt帳面条件.主科目From = udt帳面条件.主科目To = vb::Variant(order);
    CB伝票検索 engine;
    engine.条件データ(2);
    engine.帳面表示条件 = 3;
    if (const QString r = engine.sfデータ作成(); !r.isEmpty()) fail("kind 11", r);
    jet::Query q = gLocalConnection->database().query(QStringLiteral("SELECT 開始残高 FROM T_残高参照"));
    return q.next() ? vb::CDbl(q.value(0)) : 0.0;
}

}  // namespace bench
