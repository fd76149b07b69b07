/*
 * Loads the company row into g会社 and the globals beside it, and compares the payables password
 * stored in two files. Both loaders fetch the row through loadCompanyRow into a local CProxy and
 * convert the required columns before they assign their globals; sfSetUDT then also runs the
 * payables version step. gDataBase and gDBPassword must be set before either loader runs, and
 * sf支払パスワード検証 needs g取引先MDBPath, which sfSetUDT fills.
 */
#include "client/context/M関数_会社.h"

#include "Proxy/CProxy.h"
#include "client/context/COpenCompany.h"
#include "client/context/ProgramGlobals.h"
#include "client/version/M名簿Version.h"
#include "common/M安全なプロシージャ_Connect.h"
#include "common/M安全なプロシージャ_Convert.h"
#include "common/M安全なプロシージャ_Notice.h"
#include "common/M安全なプロシージャ_Recordsets.h"
#include "common/M安全なプロシージャ_Result.h"
#include "common/M安全なプロシージャ_RstState.h"
#include "common/PasswordHash.h"
#include "rows/settings/CDRCTSetCol.h"
#include "runtime/ado/Connection.h"
#include "runtime/ado/Constants.h"
#include "runtime/ado/Recordset.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

会社DataType g会社;
QString g決算書会社名;
QString g決算書住所1;
QString g決算書住所2;
QString g取引先MDBPath;
QString g取引先MDBパスワード;
QString g全銀データPath;
bool gドル表示 = false;
double gレート = 0.0;
bool g多桁モード = false;

namespace {

const QString kCompanySql = QStringLiteral("SELECT * FROM T_会社情報");

// The company row in a one-record proxy; "" or the failure chained under the loader's label.
QString loadCompanyRow(CProxy& proxy, const QString& label) {
    // Password, type and path are set first, then the record set is created and loaded. The path,
    // the creation and the load are each checked, and the first failure ends the function.
    proxy.setBrelmarPassword(gDBPassword);
    proxy.sfSetType(enumOne);
    const QString path = proxy.sfSetDBPath(gDataBase.M_MDBorSQL_Kaimo, gDataBase.M_MDB_Dir_Kaimo);
    if (!path.isEmpty()) return chainError(path, label, -1, QStringLiteral("Proxy.sfSetDBPath Err"));
    int16_t no = 0;
    const QString made = proxy.sfDataSetCriate(kCompanySql, QString(), no, vb::Variant(vb::Array({{0, -1}})));
    if (!made.isEmpty())
        return chainError(made, label, -1, QStringLiteral("Proxy.sfDataSetCriateの呼び出しでエラー"));
    vb::Variant noDetail = QString();
    const QString loaded = proxy.sfDataSetLoad(kCompanySql, noDetail);
    // An empty table is let through here. It shows up later, when the loader reads a column
    // without a current row and that read raises.
    if (!loaded.isEmpty() && loaded != QStringLiteral("Recordset is Empty"))
        return chainError(loaded, label, -2, QStringLiteral("Proxy.sfDataSetLoadの呼び出しでエラー"));
    return {};
}

QString text(const ado::Recordset& row, const QString& column) { return dfNullToStr(row.value(column)); }
int16_t integer(const ado::Recordset& row, const QString& column) {
    // Null becomes 0 before the conversion; a value outside -32768 to 32767 raises and ends the
    // load.
    return vb::CInt(dfNullToZero(row.value(column)));
}
int32_t longValue(const ado::Recordset& row, const QString& column) {
    return vb::CLng(dfNullToZero(row.value(column)));
}
vb::Variant date(const ado::Recordset& row, const QString& column) {
    // A null date becomes serial 0, the zero date, instead of raising.
    return vb::CDate(dfNullToZero(row.value(column)));
}

// The members the row fills, in the record's order; raises on a missing column, no current row or
// a value out of range.
void readRecord(const ado::Recordset& row, 会社DataType& r) {
    r.会社名 = text(row, QStringLiteral("会社名"));
    r.郵便番号 = text(row, QStringLiteral("郵便番号"));
    r.都道府県 = text(row, QStringLiteral("都道府県"));
    r.市区町村 = text(row, QStringLiteral("市区町村"));
    r.住所1 = text(row, QStringLiteral("住所1"));
    r.住所2 = text(row, QStringLiteral("住所2"));
    r.日付の書式 = integer(row, QStringLiteral("日付の書式"));
    r.会計期間開始日 = date(row, QStringLiteral("会計期間開始日"));
    r.会計期間終了日 = date(row, QStringLiteral("会計期間終了日"));
    r.決算期 = integer(row, QStringLiteral("決算期"));
    r.代表者名 = text(row, QStringLiteral("代表者名"));
    r.電話番号 = text(row, QStringLiteral("電話番号"));
    // The column is named with full-width letters, as the company information screen binds it.
    r.FAX番号 = text(row, QStringLiteral("ＦＡＸ番号"));
    r.電子メール = text(row, QStringLiteral("電子メール"));
    r.認証者ID1 = longValue(row, QStringLiteral("認証者ID1"));
    r.認証者ID2 = longValue(row, QStringLiteral("認証者ID2"));
    r.振込銀行1 = text(row, QStringLiteral("振込銀行1"));
    r.振込銀行2 = text(row, QStringLiteral("振込銀行2"));
    r.業種区分 = integer(row, QStringLiteral("業種区分"));
    r.業者区分 = integer(row, QStringLiteral("業者区分"));
    r.税計算方法 = integer(row, QStringLiteral("税計算方法"));
    r.控除方法 = integer(row, QStringLiteral("控除方法"));
    r.事業区分 = integer(row, QStringLiteral("事業区分"));
    r.売上の消費税積上計算 = integer(row, QStringLiteral("売上の消費税積上計算"));
    r.仕入の消費税積上計算 = integer(row, QStringLiteral("仕入の消費税積上計算"));
    r.税処理 = integer(row, QStringLiteral("税処理"));
    r.端数計算 = integer(row, QStringLiteral("端数計算"));
    r.消費税率 = integer(row, QStringLiteral("消費税率"));
    r.部門設定 = integer(row, QStringLiteral("部門設定"));
    r.会計事務所コード = integer(row, QStringLiteral("会計事務所コード"));
    r.残高入力 = integer(row, QStringLiteral("残高入力"));
    r.中間決算 = integer(row, QStringLiteral("中間決算"));
}

// A column that older company files lack reads as "".
QString optionalText(const ado::Recordset& row, const QString& column) {
    // A read that raises gives an empty text, so the load goes on with a company row that is
    // otherwise complete.
    return vb::trapValue(QString(), [&] { return text(row, column); });
}

// Brings the payables file up to date; a failure is shown and does not fail the load.
void runPayablesVersionStep() {
    const QString answer = sfSet名簿FileVersion(openCompany());
    if (!answer.isEmpty())
        showToolkitMessage(chainError(answer, QStringLiteral("sfSet名簿FileVersion"), -2,
                                      QStringLiteral("sfSet名簿FileVersion の呼び出しでエラー")));
}

// The first row's value of the column (Empty when the table has none).
struct StoredValue {
    // False means that the table has no row. An empty value with present True means that no
    // password is set, and sameStoredPassword treats the two differently.
    bool present = false;
    QString value;
};

StoredValue firstValue(const QString& path, const QString& sql) {
    std::shared_ptr<ado::Connection> connection;
    const QString opened = sfGetConnect(connection, path, gDBPassword);
    // Drops the first two tab-separated parts of the result string and keeps the rest as the error
    // text: "a", "b", "c" joined by tabs gives "c". The trap in sf支払パスワード検証 turns the raised error
    // back into a result string.
    if (!opened.isEmpty()) throw vb::Error(-1, opened.section(QChar('\t'), 2).trimmed());
    auto rst = std::make_shared<ado::Recordset>();
    const QString read =
        sfOpenRecordsetBySQL(connection, rst, ado::adLockReadOnly, ado::adOpenForwardOnly, sql);
    if (!read.isEmpty()) {
        // Closed here as well, because the throw skips the closing lines below.
        connection->close();
        throw vb::Error(-2, read.section(QChar('\t'), 2).trimmed());
    }
    StoredValue stored;
    // Null counts as an empty text, and password::normalised is applied to the values of both
    // files, so they are compared in the same form.
    if (!dfIsEmptyRst(rst)) stored = {true, password::normalised(dfNullToStr(rst->value(0)))};
    rst->close();
    connection->close();
    return stored;
}

// "" (no password) on both sides, or one and the same hash.
bool sameStoredPassword(const StoredValue& payables, const StoredValue& company) {
    // A missing row on either side refuses, even when both are missing, so two empty tables are no
    // match.
    if (!payables.present || !company.present) return false;
    if (payables.value != company.value) return false;
    // Equality alone is not enough: the same clear text in both files still gives False.
    return payables.value.isEmpty() || password::isHash(payables.value);
}

}  // namespace

QString sfSetUDT() {
    const QString label = QStringLiteral("sfSetUDT ");
    return vb::trap(label, [&]() -> QString {
        CProxy proxy;
        if (const QString failed = loadCompanyRow(proxy, label); !failed.isEmpty()) {
            g会社.OK = false;
            return failed;
        }
        // The row belongs to the record set that the proxy holds, so the proxy has to stay in
        // scope until the last column is read.
        const ado::Recordset& row = *proxy.rstHeader();
        // The row is read into a copy, so a conversion error halfway cannot leave g会社 with a mix
        // of two companies. The copy starts from g会社, so members that readRecord does not fill
        // keep their values.
        会社DataType loaded = g会社;
        QString heading[3];
        try {
            readRecord(row, loaded);
            heading[0] = text(row, QStringLiteral("決算書会社名"));
            heading[1] = text(row, QStringLiteral("決算書住所1"));
            heading[2] = text(row, QStringLiteral("決算書住所2"));
        } catch (...) {
            // Whatever was raised, OK must not stay True from an earlier load. The rethrow leaves
            // the result string to vb::trap.
            g会社.OK = false;
            throw;
        }
        // Assigned only after the record and all three headings were read, so the headings and g会社
        // change together.
        g決算書会社名 = heading[0];
        g決算書住所1 = heading[1];
        g決算書住所2 = heading[2];
        loaded.OK = true;
        g会社 = loaded;
        // The rows of the line library lay themselves out for the company's departments and tax.
        CDRCTSetCol::instance().Set部門設定(g会社.部門設定 == 1);
        // Set on every load, so the flag is also cleared when a company with another 業者区分 follows
        // one with 2.
        CDRCTSetCol::instance().Set免税(g会社.業者区分 == 2);
        g取引先MDBPath = optionalText(row, QStringLiteral("取引先MDBPath"));
        // By now g会社 and g取引先MDBPath hold the new company's values, so whatever reads them during
        // this step does not see the previous company.
        runPayablesVersionStep();
        g取引先MDBパスワード = optionalText(row, QStringLiteral("取引先MDBパスワード"));
        g全銀データPath = optionalText(row, QStringLiteral("全銀データPath"));
        return {};
    });
}

QString sfSetUDT_2() {
    const QString label = QStringLiteral("sfSetUDT_2 ");
    return vb::trap(label, [&]() -> QString {
        CProxy proxy;
        if (const QString failed = loadCompanyRow(proxy, label); !failed.isEmpty()) return failed;
        const ado::Recordset& row = *proxy.rstHeader();
        // All three values are converted before a global changes, so a レート that cannot be
        // converted leaves the previous three in place. A null 円 counts as 0 and gives False.
        const bool dollars = dfNullToZero(row.value(QStringLiteral("円"))) == 2;
        const double rate = vb::CDbl(dfNullToZero(row.value(QStringLiteral("レート"))));
        // Only 2 turns the mode off; 1, 0 and null all turn it on.
        const bool wide = !(dfNullToZero(row.value(QStringLiteral("多桁モード"))) == 2);
        gドル表示 = dollars;
        gレート = rate;
        g多桁モード = wide;
        CDRCTSetCol::instance().Setドル表示(gドル表示);
        CDRCTSetCol::instance().Set多桁モード(g多桁モード);
        return {};
    });
}

QString sf支払パスワード検証(bool& ok) {
    // Cleared before anything can fail, so an error leaves the caller with False.
    ok = false;
    return vb::trap(QStringLiteral("sf支払パスワード検証 "), [&]() -> QString {
        // If the payables file cannot be read, the error ends the check before the company file is
        // opened.
        const StoredValue payables =
            firstValue(g取引先MDBPath, QStringLiteral("SELECT T_パスワード.パスワード FROM T_パスワード;"));
        const StoredValue company =
            firstValue(gDataBase.M_MDB_Dir_Kaimo,
                       QStringLiteral("SELECT T_会社情報.取引先MDBパスワード FROM T_会社情報;"));
        ok = sameStoredPassword(payables, company);
        // A mismatch is not an error: the result is empty and ok is False, so a caller has to look
        // at both.
        return {};
    });
}
