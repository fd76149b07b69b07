/*
 * Carries out the search or report a condition record asks for: it builds the condition texts,
 * looks up the order numbers of the two consumption-tax accounts and hands control to the run for
 * the record's output kind. The constructor loads the system-account IDs into program globals, and
 * the order lookup compares against them, so they must belong to the company file that is open.
 * Steps answer with a text: empty means go on, anything else ends the run and is returned.
 */
#include "client/engine/CB伝票検索.h"

#include "client/context/M経理定数_システム科目.h"
#include "client/context/ProgramGlobals.h"
#include "client/engine/I進捗.h"
#include "common/M安全なプロシージャ_Notice.h"
#include "common/M安全なプロシージャ_Result.h"
#include "common/M安全なプロシージャ_Tables.h"
#include "runtime/jet/Database.h"
#include "runtime/vb/Collection.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

namespace {

const QString kProc = QStringLiteral("sfデータ作成 ");

QString line(const QString& name, int32_t step, const QString& text) {
    return dfSemCreate(name, step, text, {});
}

// IDs are compared as numbers, so the variants may hold different types. Null or Empty equals
// nothing, not even another Null, so an account ID that was never set matches no row.
bool sameId(const vb::Variant& a, const vb::Variant& b) {
    if (a.isNull() || a.isEmpty() || b.isNull() || b.isEmpty()) return false;
    return vb::CDbl(a) == vb::CDbl(b);
}

}  // namespace

CB伝票検索::CB伝票検索() {
    const QString failure = sfSet主科目ID();
    if (!failure.isEmpty())
        showToolkitMessage(failure + QStringLiteral(" | Form_Load Business.sfSet主科目ID "));
}

CB伝票検索::~CB伝票検索() = default;

void CB伝票検索::SetProgressValue(int16_t step) {
    if (progressOn_ && progress_) progress_->SetValue(step);
}

// The record is copied, so later changes to the global one reach the engine only through another
// call. For a number without a record the earlier copy stays in force.
void CB伝票検索::条件データ(int16_t n) {
    条件番号_ = n;
    if (const 検索条件DataType* record = df検索条件(n)) 検索条件_ = *record;
}

QString CB伝票検索::sfSetDBPath(int16_t mdbOrSql, const QString& path) {
    return vb::trap(QStringLiteral("sfSetDBPath "), [&] {
        if (mdbOrSql != 0)
            return line(QStringLiteral("sfSetDBPath "), -1, QStringLiteral("ProxyAll.sfSetDBPath Err"));
        try {
            // The result is discarded: the file is opened only to learn whether that throws.
            jet::Database::open(path, gDBPassword);
        } catch (const vb::Error&) {
            return line(QStringLiteral("sfSetDBPath "), -1, QStringLiteral("ProxyAll.sfSetDBPath Err"));
        }
        return QString();
    });
}

QString CB伝票検索::sfデータ作成() {
    return vb::trap(kProc, [&] {
        // A condition that could not be built is not searched for with half its texts.
        const QString built = sf条件文作成();
        if (!built.isEmpty())
            return built + QStringLiteral(" | ") + line(kProc, -2, QStringLiteral("sf条件文作成 Err"));
        // Looked up for every output kind before the dispatch, so a company file lacking either
        // tax account stops the run here.
        const QString accounts = sf各勘定科目順番の取得();
        if (!accounts.isEmpty())
            return accounts + QStringLiteral(" | ") +
                   line(kProc, -1, QStringLiteral("sf各勘定科目IDの取得 Err"));
        return sf種別実行();
    });
}

QString CB伝票検索::sf帳面残高参照作成() {
    return vb::trap(QStringLiteral("sf帳面残高参照作成 "), [&] {
        // The order matters, as each step builds on the ones before, and the first text that is
        // not empty ends the loop. The ledger steps are virtual, and a call through a member
        // pointer still reaches an override.
        for (QString (CB伝票検索::*step)() :
             {&CB伝票検索::sf条件文作成, &CB伝票検索::sf各勘定科目順番の取得,
              &CB伝票検索::sf帳面_2残高テーブルの用意, &CB伝票検索::sf帳面_3開始残高の設定,
              &CB伝票検索::sf帳面_4集計期間までの残高の設定})
            if (QString result = (this->*step)(); !result.isEmpty()) return result;
        return QString();
    });
}

// Several kinds share a run: 3, 6 and 11 the ledger, 7 and 9 the statements. A kind without a case
// does nothing and returns the empty text, which callers read as done.
QString CB伝票検索::sf種別実行() {
    switch (検索条件_.出力種別) {
        case 1:
            return sf仕訳帳表示();
        case 2:
            return sf伝票表示();
        case 10:
            return sf伝票印刷();
        case 3:
        case 6:
        case 11:
            return sf帳面_1表示();
        case 4:
            return sf試算表_1表示();
        case 5:
            return sf副科目集計表_1表示();
        case 7:
        case 9:
            return sf決算書_1表示();
        case 8:
            return sf試算表の推移表_1表示();
        default:
            return QString();
    }
}

QString CB伝票検索::sfSet主科目ID() {
    const QString name = QStringLiteral("sfSet主科目ID ");
    return vb::trap(name, [&] {
        vb::CollectionPtr rows;
        const QString read = sfCreateCollectionBySQL(
            QStringLiteral("SELECT T_システム科目.* FROM T_システム科目;"), gDataBase.M_MDBorSQL_Kaimo,
            gDataBase.M_MDB_Dir_Kaimo, {}, rows, gDBPassword);
        if (!read.isEmpty())
            return read + QStringLiteral(" | ") +
                   line(name, -2, QStringLiteral("sfCreateCollectionBySQL Err"));
        // Columns are taken by position from a SELECT of all columns, so the table's column order
        // matters: 0 is the ID, 2 the account name, and 8 decides which of the two 前期繰越利益 globals
        // is set. An account that is not found leaves its global unchanged.
        for (const vb::Variant& row : *rows) {
            const vb::Variant id = row(0);
            const QString account = vb::CStr(row(2));
            if (account == QStringLiteral("現金"))
                g現金ID = id;
            else if (account == QStringLiteral("仮払消費税"))
                g仮払消費税ID = id;
            else if (account == QStringLiteral("仮受消費税"))
                g仮受消費税ID = id;
            else if (account == QStringLiteral("前期繰越利益"))
                (vb::CBool(row(8)) ? g前期繰越利益ID : g前期繰越利益ID2) = id;
            else if (account == QStringLiteral("当期未処分利益"))
                g当期未処分利益ID = id;
            else if (account == QStringLiteral("当期製品製造原価"))
                g当期製品製造原価ID = id;
        }
        return QString();
    });
}

QString CB伝票検索::sf各勘定科目順番の取得() {
    const QString name = QStringLiteral("sf各勘定科目順番の取得 ");
    return vb::trap(name, [&] {
        // Cleared first, so that order numbers from an earlier run cannot pass the check at the
        // end.
        仮払消費税の順番 = vb::Variant::null();
        仮受消費税の順番 = vb::Variant::null();
        vb::CollectionPtr rows;
        // The inner join gives no row for a system account whose ID is not in T_主科目, so its order
        // number stays Null.
        const QString read = sfCreateCollectionBySQL(
            QStringLiteral(
                "SELECT T_システム科目.主科目ID, T_主科目.主科目の順番 FROM T_システム科目 INNER JOIN "
                "T_主科目 ON T_システム科目.主科目ID = T_主科目.主科目ID;"),
            gDataBase.M_MDBorSQL_Kaimo, gDataBase.M_MDB_Dir_Kaimo, {}, rows, gDBPassword);
        if (!read.isEmpty()) return line(name, -1, QStringLiteral("sfCreateCollectionBySQL Err"));
        for (const vb::Variant& row : *rows) {
            // If g仮払消費税ID is 30, a row holding 30 and 12 sets 仮払消費税の順番 to 12.
            if (sameId(row(0), g仮払消費税ID))
                仮払消費税の順番 = row(1);
            else if (sameId(row(0), g仮受消費税ID))
                仮受消費税の順番 = row(1);
        }
        if (仮払消費税の順番.isNull() || 仮受消費税の順番.isNull())
            return line(name, -1, QStringLiteral("システム科目 Err"));
        return QString();
    });
}
