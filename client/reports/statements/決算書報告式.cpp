/*
 * Rewrites the rows of T_決算書 in place, turning calculated balances into the lines of the printed
 * statements. sf報告式 spreads names and balances over two pairs of description and amount columns,
 * removes unwanted totals and assigns sections and dates. sf利益処分行追加 then adds the stored proposal,
 * and sf注記 copies the notes onto the rows of their statements. The steps depend on each other's
 * results and work on the shared local database connection, so their order matters. Errors come
 * back as text through vb::trap, except in sf副科目名消去, which ignores database errors.
 */
#include "client/reports/statements/決算書報告式.h"

#include <QStringList>
#include <vector>

#include "client/context/M経理定数_Collections.h"
#include "client/context/M経理定数_システム科目.h"
#include "client/context/M関数_会社.h"
#include "client/context/ProgramGlobals.h"
#include "client/engine/trialbalance/試算表Globals.h"
#include "client/engine/検索条件DataType.h"
#include "client/reports/statements/決算書日付.h"
#include "common/M安全なプロシージャ_Convert.h"
#include "common/M安全なプロシージャ_Result.h"
#include "common/M安全なプロシージャ_Tables.h"
#include "runtime/ado/Connection.h"
#include "runtime/ado/Field.h"
#include "runtime/ado/Recordset.h"
#include "runtime/jet/Database.h"
#include "runtime/jet/Query.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

namespace {

jet::Database& local() { return gLocalConnection->database(); }

// The values are bound in the order of the question marks, counting from 1. The query is stepped
// to its end to carry it out.
void execute(const QString& sql, const std::vector<vb::Variant>& values = {}) {
    jet::Query q = local().query(sql);
    for (size_t i = 0; i < values.size(); ++i) q.bind(int(i) + 1, values[i]);
    while (q.next()) {
    }
}

QDate dateOf(const vb::Variant& value) { return vb::toQDate(value); }

// The department-run caption line of その他の資本剰余金, once per department of the range, or once
// without a department.
void captionLines() {
    // The column list is left open, because a department run adds one more column before the
    // bracket is closed.
    const QString head = QStringLiteral(
        "INSERT INTO T_決算書 ( 科目分類, 小科目分類, 主科目の順番, 集計No, 部番号, 決算の部No, 摘要1, "
        "貸借区分, "
        "残高");
    // The balance of 1 is not an amount to print: the lines level of the print set drops rows
    // whose 残高 is 0, and the caption must not fall under that rule. The order number 9999 keeps it
    // below the 10000 from which the totals start.
    const QString select = QStringLiteral(
        "SELECT 9 AS 式1, 15 AS 式2, 9999 AS 式3, 1 AS 式4, 3 AS 式5, 3 AS 式6, '(その他の資本剰余金)'  AS "
        "式7, "
        "'貸++' AS 式8, 1 AS 式9");
    if (g会社.部門設定 != 1 || udt決算書条件.部門From.isNull()) {
        execute(head + QStringLiteral(" ) ") + select + QStringLiteral(";"));
        return;
    }
    // Both ends of the range are included. With a range of 2 to 4, departments numbered 2, 3 and 4
    // each get a caption.
    const double from = vb::Val(udt決算書条件.部門From), to = vb::Val(udt決算書条件.部門To);
    for (const vb::Variant& item : *gCol部門) {
        const double order = vb::CDbl(item(0));
        if (order < from || order > to) continue;
        execute(head + QStringLiteral(", 部門の順番 ) ") + select + QStringLiteral(", ? AS 式10;"),
                {item(0)});
    }
}

// The first row of the query: its 金額 field below 0 gives the caption to the description field.
void lossCaption(const QString& sql, const QString& amount, const QString& description,
                 const QString& caption) {
    auto rst = std::make_shared<ado::Recordset>();
    // Opened as an updatable cursor because the caption is written back through the row just read.
    rst->open(sql, gLocalConnection, ado::adOpenDynamic, ado::adLockOptimistic);
    // The end of the set and a Null amount are ruled out before the conversion to a number. An
    // amount of exactly 0 keeps its normal caption.
    if (!rst->eof() && !rst->field(amount).value().isNull() && vb::CDbl(rst->field(amount).value()) < 0) {
        rst->field(description).setValue(caption);
        rst->update();
    }
    rst->close();
}

// The 主科目の順番 of the 前期繰越利益 account shown in the statement of profit (Null when the
// company file has none).
vb::Variant 前期繰越利益の順番() {
    // Null is a usable answer for the caller: a comparison with Null matches no row, so its update
    // then changes nothing.
    if (g前期繰越利益ID2.isNull() || g前期繰越利益ID2.isEmpty()) return vb::Variant::null();
    jet::Database company = jet::Database::open(gDataBase.M_MDB_Dir_Kaimo, gDBPassword);
    jet::Query q = company.query(QStringLiteral("SELECT 主科目の順番 FROM T_主科目 WHERE 主科目ID = ?;"));
    q.bind(1, g前期繰越利益ID2);
    return q.next() ? q.value(0) : vb::Variant::null();
}

// Gives rows of Type 2 the section number that links them to the section level of the print. Block
// numbers up to 8 are used directly, so 5 stays 5, while the larger ones are mapped, so 40002 and
// 40003 both become 4. Section 9 is not assigned here; sf利益処分行追加 writes it on its own rows.
void sectionNumbers() {
    const QString head = QStringLiteral("UPDATE T_決算書 SET T_決算書.決算の部No = ");
    execute(head + QStringLiteral("[部番号] WHERE (((T_決算書.部番号)<=8) AND ((T_決算書.Type)=2));"));
    execute(head + QStringLiteral("3 WHERE (((T_決算書.部番号)=40001) AND ((T_決算書.Type)=2));"));
    execute(head +
            QStringLiteral(
                "4 WHERE (((T_決算書.部番号)=40002 Or (T_決算書.部番号)=40003) AND ((T_決算書.Type)=2));"));
    execute(head + QStringLiteral("5 WHERE (((T_決算書.部番号)=40004) AND ((T_決算書.Type)=2));"));
    execute(head + QStringLiteral("6 WHERE (T_決算書.部番号=40005   AND T_決算書.Type=2);"));
    execute(head + QStringLiteral(
                       "7 WHERE ((T_決算書.部番号=40006 or  T_決算書.部番号=40007)  AND T_決算書.Type=2);"));
    execute(head +
            QStringLiteral(
                "8 WHERE (((T_決算書.部番号)=40008 Or (T_決算書.部番号)=40009) AND ((T_決算書.Type)=2));"));
}

void periodTexts() {
    const QString head = QStringLiteral(
        "UPDATE T_決算書 LEFT JOIN T_科目分類 ON T_決算書.小科目分類 = T_科目分類.小科目分類 SET "
        "T_決算書.日付 = ? ");
    // Rows with 集計No 0 or 1 show the state at the end of the period and get the closing date
    // alone. Those from 2 to 9 cover a span and get both dates.
    const QDate start = dateOf(g会社.会計期間開始日), end = dateOf(g会社.会計期間終了日);
    execute(head + QStringLiteral("WHERE (((T_決算書.集計No)=0 Or (T_決算書.集計No)=1));"),
            {vb::Variant(df決算書日付(end) + QStringLiteral(" 現在"))});
    execute(head + QStringLiteral("WHERE (((T_決算書.集計No)>=2 And (T_決算書.集計No)<=9));"),
            {vb::Variant(QStringLiteral("自 ") + df決算書日付(start) + QStringLiteral("    至 ") +
                         df決算書日付(end))});
}

void emptyTotals() {
    const QString head = QStringLiteral(
        "DELETE T_決算書.主科目名, T_決算書.科目分類, T_決算書.主科目の順番, T_決算書.金額1, T_決算書.金額2 "
        "From "
        "T_決算書 ");
    // Both amounts must be 0, or both Null, for a total to go. A row with 0 in one column and Null
    // in the other stays. The test needs the amount columns to be filled already, so it cannot run
    // before the copies at the start of sf報告式.
    execute(head + QStringLiteral(
                       "WHERE (((T_決算書.科目分類)>=12 And (T_決算書.科目分類)<=15) AND "
                       "((T_決算書.主科目の順番)>=20000) "
                       "AND ((T_決算書.金額1)=0) AND ((T_決算書.金額2)=0)) OR (((T_決算書.科目分類)>=12 And "
                       "(T_決算書.科目分類)<=15) AND ((T_決算書.主科目の順番)>=20000) AND ((T_決算書.金額1) "
                       "Is Null) AND "
                       "((T_決算書.金額2) Is Null));"));
    execute(head +
            QStringLiteral(
                "WHERE (((T_決算書.科目分類)=9) AND ((T_決算書.金額1)=0) AND ((T_決算書.金額2)=0)) OR "
                "(((T_決算書.科目分類)=8) AND ((T_決算書.金額1) Is Null) AND ((T_決算書.金額2) Is Null));"));
}

// For three cost classifications the sub-account's name replaces the main account's name as the
// description, each when its flag says that such accounts exist. This must follow the general
// copy, which would overwrite it, and precede sf副科目名消去, which blanks the names it reads.
void subAccountLines() {
    const std::pair<bool, int> kinds[] = {
        {g販売費及び一般管理費あり, 32}, {g労務費あり, 40}, {g製造経費あり, 41}};
    for (const auto& [present, classification] : kinds)
        if (present)
            execute(
                QStringLiteral("UPDATE T_決算書 SET T_決算書.摘要1 = [T_決算書].[副科目名], T_決算書.金額1 = "
                               "[T_決算書].[残高] WHERE (((T_決算書.小科目分類)=%1));")
                    .arg(classification));
}

}  // namespace

QString sf報告式(int16_t 当期純利益の表示) {
    return vb::trap(QStringLiteral("sf報告式 "), [&] {
        // Rows numbered up to 10000 use the first pair of columns and those above it the second.
        // An account numbered 120 therefore fills 摘要1 and 金額1, a total numbered 20005 fills 摘要2
        // and 金額2.
        execute(
            QStringLiteral("UPDATE T_決算書 SET T_決算書.摘要1 = [T_決算書].[主科目名], T_決算書.金額1 = "
                           "[T_決算書].[残高] WHERE ((([T_決算書].[主科目の順番])<=10000));"));
        execute(
            QStringLiteral("UPDATE T_決算書 SET T_決算書.摘要2 = [T_決算書].[主科目名], T_決算書.金額2 = "
                           "[T_決算書].[残高] WHERE (((T_決算書.主科目の順番)>10000));"));
        // Moves the amount of classification 20010 from the second column to the first while its
        // description stays in 摘要2. The copy has to come before the second column is cleared.
        execute(
            QStringLiteral("UPDATE T_決算書 SET T_決算書.金額1 = [T_決算書].[金額2] WHERE "
                           "(((T_決算書.小科目分類)=20010));"));
        execute(QStringLiteral(
            "UPDATE T_決算書 SET T_決算書.金額2 = Null WHERE (((T_決算書.小科目分類)=20010));"));
        // Exchanges the classifications of rows 20009 and 20010, and with them their order, since
        // the lines are sorted by 小科目分類 before 主科目の順番. Both updates select by 主科目の順番, which does
        // not change, so the second cannot undo the first. The amount move above selects by
        // classification and must come earlier.
        execute(QStringLiteral(
            "UPDATE T_決算書 SET T_決算書.小科目分類 =20010 WHERE (((T_決算書.主科目の順番)=20009));"));
        execute(QStringLiteral(
            "UPDATE T_決算書 SET T_決算書.小科目分類 =20009 WHERE (((T_決算書.主科目の順番)=20010));"));
        // Follows the general copy because the caption is written straight into 摘要1 without a
        // 主科目名. Its number 9999 would fall under the first update, which would replace the
        // caption.
        captionLines();
        emptyTotals();
        subAccountLines();
        sectionNumbers();
        execute(QStringLiteral(
            "UPDATE T_決算書 SET T_決算書.摘要2 = Null WHERE (((T_決算書.主科目の順番)=20027));"));
        // Removes totals 10001 to 10005. The row numbered 10000 stays for now and is decided at
        // the end.
        execute(QStringLiteral(
            "DELETE T_決算書.主科目の順番 From T_決算書 WHERE (((T_決算書.主科目の順番)>10000 And "
            "(T_決算書.主科目の順番)<=10005));"));
        // The profit brought forward was first laid out like an ordinary account. Here it moves to
        // the second pair of columns and joins classification 40007.
        execute(QStringLiteral("UPDATE T_決算書 SET T_決算書.摘要1 = Null, T_決算書.摘要2 = [主科目名], "
                               "T_決算書.金額1 = Null, "
                               "T_決算書.金額2 = [残高], T_決算書.部番号 = 40007, T_決算書.科目分類 = 40007, "
                               "T_決算書.小科目分類 = "
                               "40007 WHERE (((T_決算書.主科目の順番)=?));"),
                {前期繰越利益の順番()});
        execute(QStringLiteral(
            "UPDATE T_決算書 SET T_決算書.科目分類 = 31 WHERE (((T_決算書.科目分類)=40002));"));
        periodTexts();
        // Only the wording changes: with -500 in 金額1 the line reads 当期未処理損失 and the amount stays
        // negative. The captions come after the steps that fill 摘要1, which would otherwise
        // overwrite them.
        lossCaption(
            QStringLiteral("SELECT T_決算書.金額1, T_決算書.主科目名, T_決算書.摘要1 From T_決算書 WHERE "
                           "(((T_決算書.金額1) Is Not Null) AND ((T_決算書.主科目名)='当期未処分利益'));"),
            QStringLiteral("金額1"), QStringLiteral("摘要1"), QStringLiteral("当期未処理損失"));
        lossCaption(
            QStringLiteral("SELECT T_決算書.主科目の順番, T_決算書.金額1, T_決算書.摘要1 From T_決算書 WHERE "
                           "(((T_決算書.主科目の順番)=10000) AND ((T_決算書.金額1) Is Not Null));"),
            QStringLiteral("金額1"), QStringLiteral("摘要1"), QStringLiteral("(うち当期損失)"));
        // The value 2 leaves the row numbered 10000 out of the print; other values keep it.
        if (当期純利益の表示 == 2)
            execute(QStringLiteral(
                "DELETE T_決算書.主科目の順番 From T_決算書 WHERE (((T_決算書.主科目の順番)=10000));"));
        return QString();
    });
}

QString sf利益処分行追加() {
    const QString name = QStringLiteral("sf利益処分行追加 ");
    return vb::trap(name, [&] {
        const QString select = QStringLiteral(
            "SELECT T_決算利益処分.名称, T_決算利益処分.金額, T_決算利益処分.主科目の順番, "
            "T_決算利益処分.小科目分類, "
            "T_決算利益処分.科目分類, T_決算利益処分.部番号, T_決算利益処分.集計No, T_決算利益処分.[No] From "
            "T_決算利益処分 ");
        const QString insert = QStringLiteral(
            "INSERT INTO T_決算書 ( 主科目名, 残高, 主科目の順番, 小科目分類, 科目分類, 部番号, 集計No, "
            "決算の部No ) "
            "SELECT ? as 式0, ? as 式1, ? as 式2, ? as 式3, ? as 式4, ? as 式5, ? as 式6, 9 as 式7;");
        // Lines numbered below 13 are taken when they have an amount, so unused ones leave no gap.
        // From 13 on, rows are inserted even with an amount of 0.
        for (const QString& where :
             {QStringLiteral("WHERE (((T_決算利益処分.金額)<>0) AND ((T_決算利益処分.[No])<13));"),
              QStringLiteral("WHERE (((T_決算利益処分.[No])>=13));")}) {
            vb::CollectionPtr rows;
            // An empty text from this call means success; anything else ends the step with an
            // error line.
            if (!sfCreateCollectionBySQL(select + where, gDataBase.M_MDBorSQL_Kaimo,
                                         gDataBase.M_MDB_Dir_Kaimo, QString(), rows, gDBPassword)
                     .isEmpty())
                return dfSemCreate(QStringLiteral("利益処分行追加 "), -1,
                                   QStringLiteral("sfCreateCollectionBySQL Err"), {});
            for (const vb::Variant& row : *rows) {
                std::vector<vb::Variant> values;
                // The first seven selected fields match the seven parameters in order. The eighth,
                // [No], serves the selection alone, and the section number 9 is fixed in the
                // statement.
                for (int i = 0; i < 7; ++i) values.push_back(row(i));
                execute(insert, values);
            }
        }
        execute(
            QStringLiteral("UPDATE T_決算書 SET T_決算書.摘要1 = [T_決算書].[主科目名], T_決算書.金額1 = "
                           "[T_決算書].[残高] WHERE (((T_決算書.主科目の順番)>=10051 And "
                           "(T_決算書.主科目の順番)<=10063));"));
        execute(
            QStringLiteral("UPDATE T_決算書 SET T_決算書.摘要2 = [T_決算書].[主科目名], T_決算書.金額2 = "
                           "[T_決算書].[残高] WHERE (((T_決算書.主科目の順番)>=50000));"));
        // A negative carry-forward in row 50005 is renamed as a loss, after the update above has
        // given it its normal description.
        lossCaption(
            QStringLiteral("SELECT T_決算書.金額2, T_決算書.主科目の順番, T_決算書.摘要2 From T_決算書 WHERE "
                           "(((T_決算書.主科目の順番)=50005));"),
            QStringLiteral("金額2"), QStringLiteral("摘要2"), QStringLiteral("【次期繰越損失】"));
        return QString();
    });
}

// Splits each stored note into lines and writes them to numbered columns on all rows joined to
// that statement. Writing to all of them keeps the rows alike, which the grouping of the statement
// level depends on.
QString sf注記() {
    const QString name = QStringLiteral("sf注記 ");
    return vb::trap(name, [&] {
        if (gDataBase.M_MDBorSQL_Kaimo != 0) return QString();
        vb::CollectionPtr rows;
        if (!sfCreateCollectionBySQL(
                 QStringLiteral("SELECT T_決算注記.[No], T_決算注記.注記 FROM T_決算注記;"),
                 gDataBase.M_MDBorSQL_Kaimo, gDataBase.M_MDB_Dir_Kaimo, QString(), rows, gDBPassword)
                 .isEmpty())
            return dfSemCreate(name, -1, QStringLiteral("sfCreateCollectionBySQL Err"), {});
        for (const vb::Variant& row : *rows) {
            vb::Array lines;
            if (!dfSplitLines(row(1), lines)) continue;
            // Limited to eight because the print reads the columns 注記1 to 注記8.
            const int count = std::min(8, int(lines.ubound()));
            for (int i = 1; i <= count; ++i) {
                const QString text = dfNullToStr(lines(i - 1));
                // A blank line is skipped without shifting the rest: if the second line is blank,
                // 注記2 is not written and the third line still goes to 注記3.
                if (text.isEmpty()) continue;
                execute(
                    QStringLiteral(
                        "UPDATE T_決算書 INNER JOIN T_科目分類 ON T_決算書.小科目分類 = "
                        "T_科目分類.小科目分類 SET T_決算書.注記%1 = ? WHERE (((T_科目分類.決算表No)=?));")
                        .arg(i),
                    {vb::Variant(text), row(0)});
            }
        }
        return QString();
    });
}

void sf副科目名消去() {
    try {
        execute(QStringLiteral("UPDATE T_決算書 SET T_決算書.副科目名 = '';"));
    } catch (const vb::Error&) {
        // The names only decorate the print; a table that refuses the change prints them.
    }
}
