/*
 * Runs single-row lookups. The postal code, bank and branch searches build a SELECT and pass it
 * with the wanted column names to lookUp, which reads through gCodeConnection. The two company
 * figures go through companyScalar, which reads the company file named in gDataBase instead.
 */
#include "client/context/M関数_コード検索.h"

#include "client/context/ProgramGlobals.h"
#include "common/M安全なプロシージャ_Convert.h"
#include "common/M安全なプロシージャ_Recordsets.h"
#include "common/M安全なプロシージャ_RstState.h"
#include "common/M安全なプロシージャ_SqlLiteral.h"
#include "common/M安全なプロシージャ_Tables.h"
#include "runtime/ado/Constants.h"
#include "runtime/ado/Recordset.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

namespace {

// Runs the query on the codes database and copies the named columns of its first row into the
// fields (which are cleared first). False when the query could not run.
bool lookUp(const QString& sql, const QStringList& columns, QStringList& fields) {
    // Sized before the query runs, so the caller can index every requested column even when the
    // result is False.
    fields = QStringList(columns.size());
    return vb::trapValue(false, [&] {
        auto rst = std::make_shared<ado::Recordset>();
        if (!sfOpenRecordsetBySQL(gCodeConnection, rst, ado::adLockReadOnly, ado::adOpenForwardOnly, sql)
                 .isEmpty())
            return false;
        // No matching row still counts as success: the fields stay empty and the result is True,
        // so a caller recognises an unknown code by its empty texts.
        if (!dfIsEmptyRst(rst))
            for (qsizetype i = 0; i < columns.size(); ++i) fields[i] = dfNullToStr(rst->value(columns[i]));
        rst->close();
        return true;
    });
}

// The first column of the first row of a query over the company file (Empty when there is none).
vb::Variant companyScalar(const QString& sql) {
    vb::CollectionPtr rows;
    // A failed read and an empty table both give Empty, so the callers cannot tell them apart.
    if (!sfCreateCollectionBySQL(sql, gDataBase.M_MDBorSQL_Kaimo, gDataBase.M_MDB_Dir_Kaimo, QString(), rows,
                                 gDBPassword)
             .isEmpty() ||
        rows->count() == 0)
        return {};
    // Collection items count from 1, the columns of a row from 0.
    return rows->item(1)(0);
}

}  // namespace

bool sf郵便番号検索(const QString& postalCode, QStringList& fields) {
    // Quoted once and compared with both columns, so either spelling of the code finds its row.
    const QString code = dfSQLValue(postalCode);
    return lookUp(QStringLiteral("SELECT T_郵便番号.* from T_郵便番号 WHERE (((T_郵便番号.郵便番号8)=") +
                      code + QStringLiteral(")) OR (((T_郵便番号.郵便番号7)=") + code + QStringLiteral("));"),
                  {QStringLiteral("県名"), QStringLiteral("住所1"), QStringLiteral("住所2"),
                   QStringLiteral("住所3"), QStringLiteral("事業所名")},
                  fields);
}

bool sf銀行名検索(const QString& bankCode, QStringList& fields) {
    return lookUp(QStringLiteral("SELECT T_銀行コード.* from T_銀行コード WHERE (((T_銀行コード.コード)=") +
                      dfSQLValue(bankCode) + QStringLiteral("));"),
                  {QStringLiteral("銀行名"), QStringLiteral("フリガナ")}, fields);
}

bool sf支店名検索(const QString& bankCode, const QString& branchCode, QStringList& fields) {
    // The inner join drops a branch whose bank has no row in T_銀行コード; such a branch comes back
    // with empty fields.
    return lookUp(
        QStringLiteral("SELECT  T_支店コード.* FROM T_銀行コード INNER JOIN T_支店コード ON "
                       "T_銀行コード.コード = T_支店コード.銀行コード WHERE (((T_銀行コード.コード)=") +
            dfSQLValue(bankCode) + QStringLiteral(") AND ((T_支店コード.支店コード)=") +
            dfSQLValue(branchCode) + QStringLiteral("));"),
        {QStringLiteral("支店名"), QStringLiteral("フリガナ")}, fields);
}

bool dfGetメモ表示() {
    return vb::trapValue(false, [] {
        return dfNullToZero(companyScalar(QStringLiteral("SELECT T_会社情報.メモ表示 FROM T_会社情報;"))) ==
               1;
    });
}

int32_t df仕訳伝票数() {
    return vb::trapValue<int32_t>(0, [] {
        return vb::CLng(dfNullToZero(
            companyScalar(QStringLiteral("SELECT Count(T_仕訳伝票.ID) AS IDのカウント FROM T_仕訳伝票;"))));
    });
}
