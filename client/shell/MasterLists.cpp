/*
 * Fills four global lists from the open company's data file, one query per list. The sfSet
 * functions differ only in their SQL, key column, error step numbers and a lambda that turns a row
 * into a data object; the shared load does the connecting, reading and error reporting. An empty
 * result string means success, including when the query found no rows. gDataBase and gDBPassword
 * must be set before a call, because they choose the file that is opened.
 */
#include "client/shell/MasterLists.h"

#include <functional>

#include "client/context/ProgramGlobals.h"
#include "common/M安全なプロシージャ_Connect.h"
#include "common/M安全なプロシージャ_Convert.h"
#include "common/M安全なプロシージャ_Result.h"
#include "runtime/ado/Connection.h"
#include "runtime/ado/Recordset.h"
#include "runtime/ado/ScopedConnection.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

vb::CollectionPtr g科目分類一覧;
vb::CollectionPtr g税区分一覧;
vb::CollectionPtr g主科目一覧;
vb::CollectionPtr g部門一覧;

namespace {

using Row = ado::Recordset;

// A Null column becomes 0 before the conversion, so an empty cell does not fail the load.
int16_t number(const Row& row, const char* column) {
    return vb::CInt(dfNullToZero(row.value(QString::fromUtf8(column))));
}
int32_t longNumber(const Row& row, const char* column) {
    return vb::CLng(dfNullToZero(row.value(QString::fromUtf8(column))));
}
QString text(const Row& row, const char* column) { return dfNullToStr(row.value(QString::fromUtf8(column))); }

// Reads the query from the company file; with rows, a new list replaces the old one, one object per
// row under the text of its key column. Step numbers as the operations name them.
QString load(const QString& name, const QString& sql, const char* keyColumn, int openStep, int readStep,
             vb::CollectionPtr& list, const std::function<vb::ObjectPtr(const Row&)>& make) {
    // Only data source kind 0 is read here; another value returns an error before a connection is
    // made, leaving the list untouched.
    if (gDataBase.M_MDBorSQL_Kaimo != 0)
        return dfSemCreate(name, openStep, QStringLiteral("Proxy.sfSetDBPath Err"), QString());
    std::shared_ptr<ado::Connection> connection;
    const QString opened = sfGetConnect(connection, gDataBase.M_MDB_Dir_Kaimo, gDBPassword);
    if (!opened.isEmpty()) return chainError(opened, name, openStep, QStringLiteral("Proxy.sfSetDBPath Err"));
    // Declared before rows, so that on every return the recordset pointer is released ahead of
    // this scope.
    ado::ScopedConnection scope(connection);
    std::shared_ptr<Row> rows;
    const QString read = vb::trap(name, [&] {
        rows = connection->execute(sql);
        return QString();
    });
    if (!read.isEmpty())
        return chainError(read, name, readStep, QStringLiteral("Proxy.sfDataSetLoadの呼び出しでエラー"));
    return vb::trap(name, [&] {
        // Leaving before the new collection is made is what keeps the old list when the query is
        // empty.
        if (rows->eof()) return QString();
        list = std::make_shared<vb::Collection>();
        // The key is the number as text: a row whose key column holds 12 is found under "12", not
        // by position 12.
        for (; !rows->eof(); rows->moveNext())
            list->add(vb::Variant(make(*rows)),
                      vb::CStr(dfNullToZero(rows->value(QString::fromUtf8(keyColumn)))));
        return QString();
    });
}

}  // namespace

QString sfSet科目分類() {
    return load(
        QStringLiteral("sfSet科目分類 "),
        QStringLiteral("SELECT T_科目分類.小科目分類, T_科目分類.小科目分類名, T_科目分類.科目分類, "
                       "T_科目分類.科目分類名, T_科目分類.集計No, T_科目分類.集計項目, T_科目分類.部番号, "
                       "T_科目分類.部 From T_科目分類 Where (((T_科目分類.小科目分類) <= 43)) "
                       "ORDER BY T_科目分類.小科目分類;"),
        "小科目分類", -1, -2, g科目分類一覧, [](const Row& r) {
            auto o = std::make_shared<C科目分類データタイプ>();
            o->小科目分類 = number(r, "小科目分類");
            o->小科目分類名 = text(r, "小科目分類名");
            o->科目分類 = number(r, "科目分類");
            o->科目分類名 = text(r, "科目分類名");
            o->集計No = number(r, "集計No");
            o->集計項目 = text(r, "集計項目");
            o->部番号 = number(r, "部番号");
            o->部 = text(r, "部");
            return o;
        });
}

// Ordered by コード but keyed by ID, so position and key need not agree. The <> 1 test also drops
// rows whose 削除 is Null.
QString sfSet税区分() {
    return load(
        QStringLiteral("sfSet税区分 "),
        QStringLiteral(
            "SELECT T_税区分.* From T_税区分 Where (((T_税区分.削除) <> 1)) ORDER BY T_税区分.コード;"),
        "ID", -1, -3, g税区分一覧, [](const Row& r) {
            auto o = std::make_shared<C税区分データタイプ>();
            o->ID = number(r, "ID");
            o->税区分名 = text(r, "税区分名");
            o->コード = number(r, "コード");
            // Converted through a double because number() yields an integer: a rate of 0.08 would
            // become 0.
            o->税率 = static_cast<float>(vb::CDbl(dfNullToZero(r.value(QStringLiteral("税率")))));
            o->削除 = number(r, "削除");
            return o;
        });
}

QString sfSet主科目() {
    return load(
        QStringLiteral("sfSet主科目 "),
        QStringLiteral("SELECT T_主科目.主科目ID, T_主科目.主科目の順番, T_主科目.主科目名 From T_主科目 "
                       "ORDER BY T_主科目.主科目の順番;"),
        "主科目ID", -1, -3, g主科目一覧, [](const Row& r) {
            auto o = std::make_shared<C主科目データタイプ>();
            o->主科目ID = longNumber(r, "主科目ID");
            o->主科目の順番 = number(r, "主科目の順番");
            o->主科目名 = text(r, "主科目名");
            return o;
        });
}

// Keyed by 順番, not by ID: a department's 親部門の順番, turned into text, is the key of its parent, while
// 部門ID is no key here.
QString sfSet部門() {
    return load(QStringLiteral("sfSet部門 "),
                QStringLiteral("SELECT T_部門.* From T_部門 ORDER BY T_部門.順番;"), "順番", -1, -3,
                g部門一覧, [](const Row& r) {
                    auto o = std::make_shared<C部門データタイプ>();
                    o->部門ID = longNumber(r, "ID");
                    o->部門の順番 = number(r, "順番");
                    o->部門名 = text(r, "名");
                    o->グループ = number(r, "グループ");
                    o->親部門の順番 = longNumber(r, "親の順番");
                    return o;
                });
}
