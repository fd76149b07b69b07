/*
 * Keeps the program's knowledge of the accounts listed in T_システム科目 in step with T_主科目 and answers
 * questions about them. One routine writes fixed classifications into T_主科目 for the accounts whose
 * IDs are linked. The other matches by name and classification, writes the IDs back and loads the
 * globals, so each relies on the column the other one writes. Some of the questions are answered
 * from a list cached per company file, which the ID routine empties before it updates; others
 * query the file on each call or compare with a fixed list of names.
 */
#include "client/context/M経理定数_システム科目.h"

#include <array>
#include <utility>

#include "client/context/ProgramGlobals.h"
#include "common/M安全なプロシージャ_Connect.h"
#include "common/M安全なプロシージャ_Convert.h"
#include "common/M安全なプロシージャ_Notice.h"
#include "common/M安全なプロシージャ_Result.h"
#include "common/M安全なプロシージャ_SqlLiteral.h"
#include "common/M安全なプロシージャ_Tables.h"
#include "runtime/ado/Connection.h"
#include "runtime/vb/Collection.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

vb::Variant g現金ID;
vb::Variant g仮払消費税ID;
vb::Variant g仮受消費税ID;
vb::Variant g前期繰越利益ID;
vb::Variant g前期繰越利益ID2;
vb::Variant g当期未処分利益ID;
vb::Variant g当期製品製造原価ID;

namespace {

// The star makes the row positions below follow the column order of the table, so a column
// inserted before the ninth would shift what they read.
const QString kSystemAccountsSql = QStringLiteral("SELECT T_システム科目.* FROM T_システム科目;");

// Positions in a row of T_システム科目.
constexpr int kMainId = 0;
constexpr int kName = 2;
constexpr int kFirstOfTwoRetained = 8;

struct FixedClass {
    const char16_t* name;
    int code;
};
// The classification written for each name. 前期繰越利益 is left out because its code depends on the row
// and is worked out in the SQL itself.
constexpr std::array<FixedClass, 5> kFixedClasses{{
    {u"現金", 1},
    {u"仮払消費税", 5},
    {u"仮受消費税", 10},
    {u"当期未処分利益", 17},
    {u"当期製品製造原価", 31},
}};

// Names are compared after blanks are removed, so entries must contain none. Brackets are not
// unified, which is why the profit-or-loss name stands here in both full-width and half-width
// form.
const QStringList& reservedNames() {
    static const QStringList names{
        QStringLiteral("現金"),
        QStringLiteral("未定"),
        QStringLiteral("仮払消費税"),
        QStringLiteral("仮受消費税"),
        QStringLiteral("前期繰越利益"),
        QStringLiteral("当期未処分利益"),
        QStringLiteral("（うち当期損益）"),
        QStringLiteral("(うち当期損益)"),
        QStringLiteral("当期製品製造原価"),
    };
    return names;
}

// The rows of T_システム科目 and the company file they were read from.
struct SystemAccounts {
    vb::CollectionPtr rows;
    QString path;
};

SystemAccounts& cache() {
    static SystemAccounts accounts;
    return accounts;
}

// The list of the open company; a failure is shown (labelled for the asking test) and gives null.
vb::CollectionPtr systemAccounts(const QString& label, int32_t step) {
    SystemAccounts& held = cache();
    const QString path = gDataBase.M_MDB_Dir_Kaimo;
    // An empty list is not reused: while the table has no rows, each call reads it again. A
    // changed path also forces a new read, so one company's accounts never answer for another's.
    if (held.rows && held.rows->count() > 0 && held.path == path) return held.rows;
    vb::CollectionPtr rows;
    const QString failed = sfCreateCollectionBySQL(kSystemAccountsSql, gDataBase.M_MDBorSQL_Kaimo, path,
                                                   QString(), rows, gDBPassword);
    if (!failed.isEmpty()) {
        // Dropping the held list as well makes the next call try the file again.
        held = {};
        showToolkitMessage(chainError(failed, label, step, QStringLiteral("sfOpenRecordsetBySQL Err")));
        return nullptr;
    }
    held = {rows, path};
    return rows;
}

// Whether the query over the company file has a row whose first column equals the ID.
bool firstColumnHas(const QString& sql, int32_t id) {
    // A failed read gives False without a message, the same answer as an ID that is not found.
    // Nothing is cached, so each call queries the open company file.
    return vb::trapValue(false, [&] {
        vb::CollectionPtr rows;
        if (!sfCreateCollectionBySQL(sql, gDataBase.M_MDBorSQL_Kaimo, gDataBase.M_MDB_Dir_Kaimo, QString(),
                                     rows, gDBPassword)
                 .isEmpty())
            return false;
        for (const vb::Variant& row : *rows)
            if (row(0) == id) return true;
        return false;
    });
}

// Only 前期繰越利益 occurs twice and needs the flag to choose its global; for other names the flag is
// ignored. A name without a global, such as 未定, gives null and the caller skips the row.
vb::Variant* idGlobalFor(const QString& name, const vb::Variant& firstOfTwo) {
    if (name == u"現金") return &g現金ID;
    if (name == u"仮払消費税") return &g仮払消費税ID;
    if (name == u"仮受消費税") return &g仮受消費税ID;
    if (name == u"当期未処分利益") return &g当期未処分利益ID;
    if (name == u"当期製品製造原価") return &g当期製品製造原価ID;
    if (name == u"前期繰越利益") return firstOfTwo == true ? &g前期繰越利益ID : &g前期繰越利益ID2;
    return nullptr;
}

// The value goes into the statement as SQL text, so it can be a number such as 1 or an expression
// over the joined row, while the name is passed as a literal. The join limits the update to
// accounts whose 主科目ID is already entered in T_システム科目.
QString classificationUpdate(const QString& name, const QString& value) {
    return QStringLiteral(
               "UPDATE T_主科目 INNER JOIN T_システム科目 ON T_主科目.主科目ID = T_システム科目.主科目ID "
               "SET T_主科目.小科目分類 = ") +
           value + QStringLiteral(" WHERE T_主科目.主科目名 = ") + dfSQLValue(name) + QStringLiteral(";");
}

}  // namespace

QString sfSetシステム科目の小科目分類() {
    const QString label = QStringLiteral("sfSetシステム科目の小科目分類 ");
    // Declared outside the trapped block so that the connection can still be closed below after an
    // error has become a result string.
    std::shared_ptr<ado::Connection> connection;
    const QString result = vb::trap(label, [&]() -> QString {
        if (!sfGetConnect(connection, gDataBase.M_MDB_Dir_Kaimo, gDBPassword).isEmpty() ||
            !connection->isOpen())
            return dfSemCreate(label, -1, QStringLiteral("ServerCn Open Err"), QString());
        connection->beginTrans();
        try {
            for (const FixedClass& fixed : kFixedClasses)
                connection->execute(
                    classificationUpdate(QString::fromUtf16(fixed.name), QString::number(fixed.code)));
            // Two accounts can share this name, so the joined row decides: one with 入力不可 set gets
            // 17, the code of 当期未処分利益, and the other gets 38.
            connection->execute(classificationUpdate(QStringLiteral("前期繰越利益"),
                                                     QStringLiteral("IIf(T_システム科目.入力不可, 17, 38)")));
            connection->commitTrans();
        } catch (...) {
            // Undoes the classifications already written, then passes the error on so that the
            // trap turns it into the result.
            connection->rollbackTrans();
            throw;
        }
        return {};
    });
    if (connection && connection->isOpen()) connection->close();
    return result;
}

QString sfSetTシステム科目ID() {
    const QString label = QStringLiteral("sfSetTシステム科目ID ");
    return vb::trap(label, [&]() -> QString {
        const int16_t kind = gDataBase.M_MDBorSQL_Kaimo;
        const QString& path = gDataBase.M_MDB_Dir_Kaimo;
        vb::CollectionPtr found;
        const QString read = sfCreateCollectionBySQL(
            QStringLiteral(
                "SELECT T_システム科目.主科目ID, T_システム科目.勘定科目, T_主科目.小科目分類, "
                "T_主科目.主科目ID "
                "FROM T_システム科目 INNER JOIN T_主科目 ON (T_システム科目.勘定科目 = T_主科目.主科目名) "
                "AND (T_システム科目.分類ID = T_主科目.小科目分類);"),
            kind, path, QString(), found, gDBPassword);
        if (!read.isEmpty())
            return chainError(read, label, -16, QStringLiteral("sfCreateCollectionBySQL Err"));
        // Emptied before the first update, so that even when a later statement fails, the next
        // question reads the table again instead of answering with old IDs.
        cache() = {};
        for (const vb::Variant& row : *found) {
            // Column 3 is the ID found in T_主科目; columns 1 and 2 are the name and classification
            // on which the join matched, so they address the same T_システム科目 row. The ID stored
            // before, column 0, is not used.
            const QString update = QStringLiteral("UPDATE T_システム科目 SET T_システム科目.主科目ID =") +
                                   dfSQLValue(row(3)) +
                                   QStringLiteral(" WHERE (((T_システム科目.勘定科目)=") +
                                   dfSQLValue(row(1)) + QStringLiteral(") AND ((T_システム科目.分類ID)=") +
                                   dfSQLValue(row(2)) + QStringLiteral("));");
            const QString executed = sfCnExecute(update, kind, path, gDBPassword);
            if (!executed.isEmpty())
                return chainError(executed, label, -15, QStringLiteral("sfCnExecute の呼び出しでエラー"));
        }
        // Read again after the updates so that the globals receive the new IDs. A global whose
        // account has no row here keeps its earlier value.
        vb::CollectionPtr accounts;
        const QString again =
            sfCreateCollectionBySQL(kSystemAccountsSql, kind, path, QString(), accounts, gDBPassword);
        if (!again.isEmpty())
            return chainError(again, label, -2, QStringLiteral("sfCreateCollectionBySQL Err"));
        for (const vb::Variant& row : *accounts)
            if (vb::Variant* id = idGlobalFor(dfNullToStr(row(kName)), row(kFirstOfTwoRetained)))
                *id = row(kMainId);
        return {};
    });
}

bool ISシステム科目(int32_t 主科目ID) {
    const vb::CollectionPtr rows = systemAccounts(QStringLiteral("ISシステム科目 "), -2);
    if (!rows) return false;
    try {
        // An error while comparing is shown and ends the search with False, as does a list that
        // could not be read.
        for (const vb::Variant& row : *rows)
            if (row(kMainId) == 主科目ID) return true;
    } catch (const vb::Error& e) {
        showToolkitMessage(e.description());
    }
    return false;
}

bool ISシステム科目2(const vb::Variant& value) {
    const vb::CollectionPtr rows = systemAccounts(QStringLiteral("ISシステム科目 "), -2);
    if (!rows) return false;
    try {
        for (const vb::Variant& row : *rows) {
            const QString name = dfNullToStr(row(kName));
            // Both conditions must hold in the same row, so the ID of another system account, such
            // as 現金, gives False.
            if (row(kMainId) == value && (name == u"仮払消費税" || name == u"仮受消費税")) return true;
        }
    } catch (const vb::Error& e) {
        showToolkitMessage(e.description());
    }
    return false;
}

bool df前期繰越利益ID(int32_t 主科目ID) {
    // The classification tested is the one in T_システム科目, not the 小科目分類 of T_主科目. It separates the
    // two rows of this name: one with 38 matches, one with 17 does not.
    return firstColumnHas(
        QStringLiteral(
            "SELECT T_システム科目.主科目ID From T_システム科目 "
            "WHERE (((T_システム科目.勘定科目)='前期繰越利益') AND ((T_システム科目.分類ID)>=38));"),
        主科目ID);
}

bool df現金ID(int32_t 主科目ID) {
    // The join also requires the ID to exist in T_主科目, so an ID entered only in T_システム科目 gives
    // False.
    return firstColumnHas(
        QStringLiteral("SELECT T_主科目.主科目ID FROM T_主科目 INNER JOIN T_システム科目 ON "
                       "T_主科目.主科目ID = T_システム科目.主科目ID "
                       "WHERE (((T_システム科目.勘定科目)='現金'));"),
        主科目ID);
}

bool df科目名の検証(const QString& name) {
    const vb::CollectionPtr rows = systemAccounts(QStringLiteral("df科目名の検証 "), -1);
    // When the list cannot be read, the name passes, after the message has been shown.
    if (!rows) return true;
    for (const vb::Variant& row : *rows)
        if (dfNullToStr(row(kName)) == name) return false;
    return true;
}

bool dfISシステム科目名(const QString& name) {
    if (name.isEmpty()) return false;
    // For example, "現 金" becomes "現金" and gives False, while "現金預金" gives True because only whole
    // names are compared.
    return !reservedNames().contains(dfDelSpace(name));
}
