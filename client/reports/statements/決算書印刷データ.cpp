/*
 * Builds a nested SHAPE command over T_決算書 and opens it as one hierarchical recordset for the
 * report. The command text depends on two conditions taken from the company settings and the run's
 * department range. After opening, a depth-first search checks that at least one branch ends in a
 * printable line, and the caller receives the set only then. T_決算書 must already be laid out,
 * because descriptions, amounts, dates, notes and section numbers are read as they stand.
 */
#include "client/reports/statements/決算書印刷データ.h"

#include <QStringList>

#include "client/context/M関数_会社.h"
#include "client/context/ProgramGlobals.h"
#include "client/engine/検索条件DataType.h"
#include "runtime/ado/Field.h"
#include "runtime/ado/Recordset.h"
#include "runtime/vb/Error.h"

namespace {

// The form compares the result with CB伝票検索::kEmpty, so the two texts have to stay equal.
const QString kEmpty = QStringLiteral("RecordSet is Empty");

// The chapter of the current row.
std::shared_ptr<ado::Recordset> chapter(ado::Recordset& parent, const QString& name) {
    return parent.field(name).value().objectAs<ado::Recordset>();
}

// Whether any row of the level reaches a line through the levels below it.
bool reachesLine(ado::Recordset& level, int depth) {
    // Indexed by the depth of the parent: depth 0 is the department level and opens the first
    // chapter, depth 4 opens the lines.
    static const QString kChapters[] = {QStringLiteral("rst決算書Sub1"), QStringLiteral("rst決算書Sub2"),
                                        QStringLiteral("rst決算書Sub3"), QStringLiteral("rst決算書Sub4"),
                                        QStringLiteral("rst決算書Sub5")};
    if (level.bof() && level.eof()) return false;
    // Depth 5 is the lines level, where one row is enough.
    if (depth == 5) return true;
    // A department or statement without lines does not end the search; the next row is tried. For
    // example, if the first department has a statement but no lines and the second has one line,
    // the answer is true.
    for (level.moveFirst(); !level.eof(); level.moveNext()) {
        const auto child = chapter(level, kChapters[depth]);
        if (child && reachesLine(*child, depth + 1)) {
            // The search moves the cursor, so it is put back on the first row before the report
            // reads the level.
            level.moveFirst();
            return true;
        }
    }
    level.moveFirst();
    return false;
}

}  // namespace

// The pieces run from the outermost level to the innermost, and the RELATE clauses at the end
// close them in the opposite order. A key used in a RELATE must be selected on both sides, so a
// change to a level's columns has to be checked against its parent and child.
QString df決算書印刷コマンド(bool 部門指定, bool 製造原価報告書なし) {
    // A missing department number becomes 0, so that rows without a department can still be linked
    // by equality, which Null would not allow.
    const QString department = QStringLiteral("IIf(IsNull([部門の順番]),0,[部門の順番])");
    const QString tableName = QStringLiteral(
        "IIf([T_科目分類].[決算表No]<=1,'貸借対照表',IIf([T_科目分類].[決算表No]=2,'損益計算書',IIf([T_"
        "科目分類].["
        "決算表No]=3,'製造原価報告書',IIf([T_科目分類].[決算表No]=5,'利益処分案'))))");
    // These columns belong to the grouping of the statement level. If rows of one statement
    // differed in their date or in a note, that statement would appear more than once.
    const QString notes = QStringLiteral(
        "T_決算書.日付, T_決算書.注記1, T_決算書.注記2, T_決算書.注記3, T_決算書.注記4, T_決算書.注記5, "
        "T_決算書.注記6, T_決算書.注記7, T_決算書.注記8 ");
    // The pieces are joined without a separator, so the blanks at their ends are part of the SQL.
    QStringList p;
    p << QStringLiteral(
             " SHAPE {SELECT %1 AS 部門, IIf(IsNull([部門名]),'','【' & [部門名] & '】') AS 部門の名 ")
             .arg(department)
      << QStringLiteral("From T_決算書 ") << QStringLiteral("Where (((T_決算書.主科目の順番) < 10000)) ")
      << QStringLiteral("GROUP BY %1, IIf(IsNull([部門名]),'','【' & [部門名] & '】') ").arg(department);
    // In a department run the group without a department name is left out.
    if (部門指定)
        p << QStringLiteral("Having (((IIf(IsNull([部門名]), '', '【' & [部門名] & '】')) <> '')) ");
    p << QStringLiteral("ORDER BY %1; ").arg(department)
      << QStringLiteral(
             "}  AS rst決算書 APPEND (( SHAPE {SELECT %1 AS 部門, T_科目分類.決算表No, %2 AS 表名, %3")
             .arg(department, tableName, notes)
      << QStringLiteral("FROM T_決算書 LEFT JOIN T_科目分類 ON T_決算書.小科目分類 = T_科目分類.小科目分類 ");
    // This WHERE has to stand between the join and the GROUP BY; it removes statement 3, 製造原価報告書.
    if (製造原価報告書なし) p << QStringLiteral(" Where (((T_科目分類.決算表No) <> 3)) ");
    // The grouping repeats the selected expressions word for word, as Jet requires, which is why
    // they are held in variables. Further down, the lines level takes rows of Type 2 with a
    // balance other than 0, so a row with 残高 0 does not print even if its amount columns are
    // filled.
    p << QStringLiteral("GROUP BY %1, T_科目分類.決算表No, %2, %3").arg(department, tableName, notes)
      << QStringLiteral("Having (((T_科目分類.決算表No) > 0)) ")
      << QStringLiteral("ORDER BY T_科目分類.決算表No; ")
      << QStringLiteral(
             "}  AS rst決算書sub1 APPEND (( SHAPE {SELECT %1 AS 部門, T_科目分類.決算表No, "
             "T_科目分類.【決算部】No, T_科目分類.【決算部】 ")
             .arg(department)
      << QStringLiteral("FROM T_決算書 LEFT JOIN T_科目分類 ON T_決算書.部番号 = T_科目分類.部番号 ")
      << QStringLiteral("GROUP BY %1, T_科目分類.決算表No, T_科目分類.【決算部】No, T_科目分類.【決算部】 ")
             .arg(department)
      << QStringLiteral("HAVING (((T_科目分類.【決算部】No)>0)) ")
      << QStringLiteral("ORDER BY T_科目分類.【決算部】No; ")
      << QStringLiteral(
             "}  AS rst決算書sub2 APPEND (( SHAPE {SELECT %1 AS 部門, T_科目分類.【決算部】No, "
             "T_科目分類.決算の部No, T_科目分類.決算の部 ")
             .arg(department)
      << QStringLiteral("FROM T_決算書 LEFT JOIN T_科目分類 ON T_決算書.部番号 = T_科目分類.部番号 ")
      << QStringLiteral("GROUP BY %1, T_科目分類.【決算部】No, T_科目分類.決算の部No, T_科目分類.決算の部 ")
             .arg(department)
      << QStringLiteral("Having (((T_科目分類.決算の部No) > 0)) ")
      << QStringLiteral("ORDER BY T_科目分類.決算の部No; ")
      << QStringLiteral(
             "}  AS rst決算書sub3 APPEND (( SHAPE {SELECT %1 AS 部門, T_決算書.決算の部No, "
             "T_決算書.科目分類, "
             "IIf([T_科目分類].[科目分類]=9,'',[T_科目分類].[科目分類名]) AS 科目分類名 ")
             .arg(department)
      << QStringLiteral("FROM T_決算書 LEFT JOIN T_科目分類 ON T_決算書.科目分類 = T_科目分類.科目分類 ")
      << QStringLiteral(
             "GROUP BY %1, T_決算書.決算の部No, T_決算書.科目分類, "
             "IIf([T_科目分類].[科目分類]=9,'',[T_科目分類].[科目分類名]) ")
             .arg(department)
      << QStringLiteral("ORDER BY %1, T_決算書.決算の部No, T_決算書.科目分類; ").arg(department)
      << QStringLiteral(
             "}  AS rst決算書sub4 APPEND ({SELECT T_決算書.摘要1, T_決算書.摘要2, T_決算書.金額1, "
             "T_決算書.金額2, %1 AS 部門, T_決算書.集計No, T_決算書.部番号, T_決算書.科目分類, "
             "T_決算書.小科目分類, T_決算書.主科目の順番, T_決算書.副科目のコード, T_決算書.貸借区分, "
             "T_決算書.Type, T_決算書.残高, T_決算書.決算の部No ")
             .arg(department)
      << QStringLiteral(" FROM T_決算書 LEFT JOIN T_科目分類 ON T_決算書.小科目分類 = T_科目分類.小科目分類 ")
      << QStringLiteral(
             "Where (((T_決算書.貸借区分) <> '空白' Or (T_決算書.貸借区分) Is Null) And ((T_決算書.Type) = "
             "2) "
             "And ((T_決算書.残高) <> 0)) ")
      << QStringLiteral(
             "ORDER BY %1, T_決算書.集計No, T_決算書.部番号, T_決算書.科目分類, T_決算書.小科目分類, "
             "T_決算書.主科目の順番, T_決算書.副科目のコード, T_決算書.貸借区分; ")
             .arg(department)
      << QStringLiteral(
             "}  AS rst決算書sub5 RELATE '部門' TO '部門','科目分類' TO '科目分類') AS rst決算書sub5) AS "
             "rst決算書sub4 "
             "RELATE '部門' TO '部門','決算の部No' TO '決算の部No') AS rst決算書sub4) AS rst決算書sub3 "
             "RELATE '部門' TO "
             "'部門','【決算部】No' TO '【決算部】No') AS rst決算書sub3) AS rst決算書sub2 RELATE '部門' TO "
             "'部門','決算表No' "
             "TO '決算表No') AS rst決算書sub2) AS rst決算書sub1 RELATE '部門' TO '部門') AS rst決算書sub1");
    return p.join(QString());
}

QString sfRst決算書印刷データ設定(std::shared_ptr<ado::Recordset>& rst) {
    // Dropped first, so that after an error or an empty result the caller does not hold the set of
    // an earlier print.
    rst.reset();
    return vb::trap(QStringLiteral("sfRst決算書印刷データ設定 "), [&] {
        if (gDataBase.M_MDBorSQL_Kaimo != 0) return QString();
        // A department run needs both the company's department setting and a start of the range.
        const bool 部門指定 = g会社.部門設定 == 1 && !udt決算書条件.部門From.isNull();
        auto set = std::make_shared<ado::Recordset>();
        set->open(df決算書印刷コマンド(部門指定, g会社.業種区分 == 2), gLocalConnection);
        if (!reachesLine(*set, 0)) return kEmpty;
        // Handed over after the search has succeeded; until then the set is local.
        rst = set;
        return QString();
    });
}
