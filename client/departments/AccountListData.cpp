#include "client/departments/AccountListData.h"

#include <QStringList>

#include "client/context/ProgramGlobals.h"
#include "client/departments/ChapterRows.h"
#include "common/M安全なプロシージャ_Result.h"
#include "runtime/jet/Database.h"
#include "runtime/vb/Error.h"

namespace {

const QString kEmpty = QStringLiteral("RecordSet is Empty");

// "?, ?, ..." for n values.
QString marks(size_t n) {
    QStringList out;
    for (size_t i = 0; i < n; ++i) out << QStringLiteral("?");
    return out.join(QStringLiteral(", "));
}

QString chosen(const QString& column, const std::vector<vb::Variant>& ids) {
    return ids.empty() ? QString() : QStringLiteral("AND %1 IN (%2) ").arg(column, marks(ids.size()));
}

const QString kCompanyParents = QStringLiteral(
    "SELECT T_主科目.主科目ID, T_主科目.主科目の順番, T_主科目.主科目名, T_主科目.副科目設定, "
    "T_主科目.貸借区分, "
    "T_主科目.期首残高 AS 主科目期首残高, T_主科目.Enabled From T_主科目 Where T_主科目.副科目設定 = 1 %1"
    "ORDER BY T_主科目.主科目の順番");
const QString kCompanyChildren = QStringLiteral(
    "SELECT T_副科目.副科目ID AS ID, T_副科目.主科目ID, T_副科目.コード, T_副科目.順番 AS 副科目の順番, "
    "T_副科目.副科目名, T_副科目.期首残高 AS 副科目期首残高, T_副科目.Enabled From T_副科目 ORDER BY "
    "T_副科目.順番");
const QString kItemParents = QStringLiteral(
    "SELECT T_主科目残高.部門ID, T_主科目残高.主科目ID, T_主科目.主科目の順番, T_主科目.主科目名, "
    "T_主科目.副科目設定, "
    "T_主科目.貸借区分, T_主科目残高.期首残高 AS 主科目期首残高, T_主科目残高.Enabled "
    "FROM T_主科目残高 INNER JOIN T_主科目 ON T_主科目残高.主科目ID = T_主科目.主科目ID "
    "WHERE T_主科目残高.Enabled = 1 AND T_主科目.副科目設定 = 1 AND T_主科目残高.部門ID = ? %1"
    "ORDER BY T_主科目.主科目の順番");
const QString kItemChildren = QStringLiteral(
    "SELECT T_副科目残高.部門ID, T_副科目残高.副科目ID AS ID, T_副科目残高.主科目ID, T_副科目.順番 AS "
    "副科目順番, "
    "T_副科目.副科目名, T_副科目残高.期首残高 AS 副科目期首残高, T_副科目残高.Enabled, T_副科目.コード "
    "FROM T_副科目残高 INNER JOIN T_副科目 ON T_副科目残高.副科目ID = T_副科目.副科目ID "
    "WHERE T_副科目残高.部門ID = ? AND T_副科目残高.Enabled = 1 ORDER BY T_副科目.コード");
const QString kGroupParents = QStringLiteral(
    "SELECT T_主科目残高.主科目ID, T_主科目.主科目の順番, T_主科目.主科目名, T_主科目.副科目設定, "
    "T_主科目.貸借区分, "
    "Sum(T_主科目残高.期首残高) AS 主科目期首残高, T_主科目残高.Enabled "
    "FROM T_主科目残高 INNER JOIN T_主科目 ON T_主科目残高.主科目ID = T_主科目.主科目ID "
    "WHERE T_主科目残高.部門ID IN (%1) "
    "GROUP BY T_主科目残高.主科目ID, T_主科目.主科目の順番, T_主科目.主科目名, T_主科目.副科目設定, "
    "T_主科目.貸借区分, "
    "T_主科目残高.Enabled "
    "HAVING T_主科目.副科目設定 = 1 AND T_主科目残高.Enabled = 1 %2"
    "ORDER BY T_主科目.主科目の順番");
const QString kGroupChildren = QStringLiteral(
    "SELECT T_副科目残高.副科目ID AS ID, T_副科目残高.主科目ID, T_副科目.順番 AS 副科目順番, "
    "T_副科目.副科目名, "
    "Sum(T_副科目残高.期首残高) AS 副科目期首残高, T_副科目.コード "
    "FROM T_副科目残高 INNER JOIN T_副科目 ON T_副科目残高.副科目ID = T_副科目.副科目ID "
    "WHERE T_副科目残高.部門ID IN (%1) AND T_副科目残高.Enabled = 1 "
    "GROUP BY T_副科目残高.副科目ID, T_副科目残高.主科目ID, T_副科目.順番, T_副科目.副科目名, "
    "T_副科目.コード "
    "ORDER BY T_副科目.コード");

// Reads the parents, and the children only when some parent qualifies.
QString build(const QString& name, const QString& parentSql, const std::vector<vb::Variant>& parentValues,
              const QString& chapter, const QString& childSql, const std::vector<vb::Variant>& childValues,
              const ChapterRows::Relations& relations, std::shared_ptr<const ChapterRows>& rows) {
    return vb::trap(name, [&]() -> QString {
        if (gDataBase.M_MDBorSQL_Kaimo != 0)
            return dfSemCreate(name, -1, QStringLiteral("会計データがデータファイルではありません"), {});
        jet::Database db = jet::Database::open(gDataBase.M_MDB_Dir_Kaimo, gDBPassword);
        QueryRows parents = QueryRows::read(db, parentSql, parentValues);
        if (parents.rows.empty()) return kEmpty;
        rows = std::make_shared<ChapterRows>(std::move(parents), chapter,
                                             QueryRows::read(db, childSql, childValues), relations);
        return QString();
    });
}

}  // namespace

QString GetDataShape(const std::vector<vb::Variant>& accountIds, std::shared_ptr<const ChapterRows>& rows) {
    return build(QStringLiteral("GetDataShape "),
                 kCompanyParents.arg(chosen(QStringLiteral("T_主科目.主科目ID"), accountIds)), accountIds,
                 QStringLiteral("rst副科目"), kCompanyChildren, {},
                 {{QStringLiteral("主科目ID"), QStringLiteral("主科目ID")}}, rows);
}

QString GetDataShape項目(int32_t department, const std::vector<vb::Variant>& accountIds,
                         std::shared_ptr<const ChapterRows>& rows) {
    std::vector<vb::Variant> values{department};
    values.insert(values.end(), accountIds.begin(), accountIds.end());
    return build(QStringLiteral("GetDataShape項目 "),
                 kItemParents.arg(chosen(QStringLiteral("T_主科目残高.主科目ID"), accountIds)), values,
                 QStringLiteral("rst部門別項目副科目"), kItemChildren, {department},
                 {{QStringLiteral("部門ID"), QStringLiteral("部門ID")},
                  {QStringLiteral("主科目ID"), QStringLiteral("主科目ID")}},
                 rows);
}

QString GetDataShapeグループ(const std::vector<int32_t>& departments,
                             const std::vector<vb::Variant>& accountIds,
                             std::shared_ptr<const ChapterRows>& rows) {
    if (departments.empty()) return kEmpty;
    const std::vector<vb::Variant> ids(departments.begin(), departments.end());
    std::vector<vb::Variant> values = ids;
    values.insert(values.end(), accountIds.begin(), accountIds.end());
    return build(
        QStringLiteral("GetDataShapeグループ "),
        kGroupParents.arg(marks(ids.size()), chosen(QStringLiteral("T_主科目残高.主科目ID"), accountIds)),
        values, QStringLiteral("rst部門別グループ副科目"), kGroupChildren.arg(marks(ids.size())), ids,
        {{QStringLiteral("主科目ID"), QStringLiteral("主科目ID")}}, rows);
}
