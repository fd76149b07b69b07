/*
 * Writes the closing balances of the open year into the opening balances of a next-year file that
 * already exists. sf残高を繰越す checks the target, refuses sides without a department, runs the
 * statements and then carries. The run and the carry are linked through g決算書テーブル名, so the run has
 * to come first. The carry collects the balances in the target's two T_Kurikosi tables, main
 * accounts in one and sub-accounts in the other, and copies them from there into 期首残高, per
 * department or for the whole company. Both ways end by moving 当期未処分利益 into 前期繰越利益.
 */
#include "client/yearend/M残高を繰越す.h"

#include <QFileInfo>

#include "client/context/M経理定数_システム科目.h"
#include "client/context/M関数_会社.h"
#include "client/context/ProgramGlobals.h"
#include "client/engine/trialbalance/試算表Globals.h"
#include "client/yearend/FileHandle.h"
#include "client/yearend/M次年度データベース.h"
#include "common/M安全なプロシージャ_Result.h"
#include "runtime/ado/Connection.h"
#include "runtime/jet/Database.h"
#include "runtime/jet/Query.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

namespace yearend {

namespace {

const QString kProcedure = QStringLiteral("sf次年度へ繰り越す ");

// canonicalFilePath gives an empty string for a file that does not exist, so neither a missing
// target nor a registry row whose file is gone can pass as a match.
QString canonical(const QString& path) { return QFileInfo(path).canonicalFilePath(); }

// Builds the INSERT for the main account totals from Type 2 rows numbered below 10000: %1 is the
// statement table in the attached closing file, %2 the sign-corrected balance. Both go in through
// one arg call, so a % inside the table name is not taken for a placeholder. With departments the
// sum is formed per department and account.
QString mainRowsBy(const QString& t, bool departments) {
    const QString tt = QStringLiteral("closing.") + quoted(t);
    const QString balance = carriedBalance(QStringLiteral("t"));
    if (departments)
        return QStringLiteral(
                   "INSERT INTO T_Kurikosi_Shu (部門の順番, 名, 主科目の順番, 主科目名, 残高の合計) SELECT "
                   "t.部門の順番, "
                   "d.名, t.主科目の順番, m.主科目名, Sum(%2) FROM %1 t JOIN closing.T_部門 d ON "
                   "t.部門の順番 = d.順番 "
                   "JOIN closing.T_主科目 m ON t.主科目の順番 = m.主科目の順番 WHERE t.主科目の順番 < 10000 "
                   "AND t.Type = 2 "
                   "AND m.小科目分類 < 30 GROUP BY t.部門の順番, d.名, t.主科目の順番, m.主科目名")
            .arg(tt, balance);
    return QStringLiteral(
               "INSERT INTO T_Kurikosi_Shu (主科目の順番, 主科目名, 残高の合計) SELECT t.主科目の順番, "
               "m.主科目名, "
               "Sum(%2) FROM %1 t JOIN closing.T_主科目 m ON t.主科目の順番 = m.主科目の順番 WHERE "
               "t.主科目の順番 < "
               "10000 AND t.Type = 2 AND m.小科目分類 < 30 GROUP BY t.主科目の順番, m.主科目名")
        .arg(tt, balance);
}

QString subRowsBy(const QString& t, bool departments) {
    const QString tt = QStringLiteral("closing.") + quoted(t);
    const QString balance = carriedBalance(QStringLiteral("t"));
    // The brackets around the OR keep the number and class limits in force for both types. The
    // name test keeps subtotal rows out of the sub-account balances, though mainRowsBy does sum
    // them; the spaces inside '小  計' are part of the match.
    const QString where = QStringLiteral(
        " WHERE t.主科目の順番 < 10000 AND m.小科目分類 < 30 AND (t.Type = 1 OR (t.Type = 2 AND t.副科目名 "
        "<> '小  計'))");
    if (departments)
        return QStringLiteral(
                   "INSERT INTO T_Kurikosi_Fuku (ID, 部門の順番, 名, 主科目ID, 主科目の順番, 主科目名, "
                   "副科目ID, 副科目のコード, "
                   "副科目名, 残高) SELECT d.ID, t.部門の順番, d.名, m.主科目ID, t.主科目の順番, m.主科目名, "
                   "s.副科目ID, "
                   "s.コード, s.副科目名, %2 FROM %1 t JOIN closing.T_部門 d ON t.部門の順番 = d.順番 "
                   "JOIN "
                   "closing.T_主科目 m ON t.主科目の順番 = m.主科目の順番 JOIN closing.T_副科目 s ON "
                   "t.主副コード = "
                   "s.主副コード")
                   .arg(tt, balance) +
               where;
    return QStringLiteral(
               "INSERT INTO T_Kurikosi_Fuku (主科目ID, 主科目の順番, 主科目名, 副科目ID, 副科目のコード, "
               "副科目名, 残高) "
               "SELECT m.主科目ID, t.主科目の順番, m.主科目名, s.副科目ID, s.コード, s.副科目名, %2 FROM "
               "%1 t JOIN "
               "closing.T_主科目 m ON t.主科目の順番 = m.主科目の順番 JOIN closing.T_副科目 s ON "
               "t.主副コード = s.主副コード")
               .arg(tt, balance) +
           where;
}

// Without resetAll, a row that no carried balance matches keeps its present value; with it, that
// row ends at 0. Rows are only updated, so an account and department pair needs its row in T_主科目残高
// or T_副科目残高 beforehand to receive a balance.
void carryWithDepartments(FileHandle& h, bool resetAll, int 前期ID) {
    if (resetAll) h.exec(QStringLiteral("UPDATE T_主科目残高 SET 期首残高 = 0"));
    h.exec(
        QStringLiteral("UPDATE T_主科目残高 SET 期首残高 = q.v FROM (SELECT m.主科目ID AS mid, d.ID AS did, "
                       "k.残高の合計 AS v FROM "
                       "T_Kurikosi_Shu k JOIN main.T_主科目 m ON m.主科目名 = k.主科目名 AND m.主科目の順番 "
                       "= k.主科目の順番 JOIN "
                       "main.T_部門 d ON d.名 = k.名 AND d.順番 = k.部門の順番) AS q WHERE "
                       "T_主科目残高.主科目ID = q.mid AND "
                       "T_主科目残高.部門ID = q.did"));
    if (resetAll) h.exec(QStringLiteral("UPDATE T_副科目残高 SET 期首残高 = 0"));
    // A sub-account must agree in ID, code and name and its department in ID, number and name,
    // whereas the main accounts above are matched by number and name alone.
    h.exec(
        QStringLiteral("UPDATE T_副科目残高 SET 期首残高 = q.v FROM (SELECT f.ID AS did, f.主科目ID AS mid, "
                       "s.副科目ID AS sid, f.残高 AS v "
                       "FROM T_Kurikosi_Fuku f JOIN main.T_部門 d ON d.名 = f.名 AND d.順番 = f.部門の順番 "
                       "AND d.ID = f.ID JOIN "
                       "main.T_主科目 m ON m.主科目名 = f.主科目名 AND m.主科目の順番 = f.主科目の順番 JOIN "
                       "main.T_副科目 s ON s.副科目名 = "
                       "f.副科目名 AND s.コード = f.副科目のコード AND s.副科目ID = f.副科目ID) AS q WHERE "
                       "T_副科目残高.副科目ID = "
                       "q.sid AND T_副科目残高.主科目ID = q.mid AND T_副科目残高.部門ID = q.did"));
    // Needs the main balances already carried. The profit replaces what 前期繰越利益 received above and
    // is not added to it: if 当期未処分利益 of a department came in as 500, its 前期繰越利益 row becomes 500,
    // whatever it held. The EXISTS test leaves everything alone when 前期ID is not registered as
    // that account.
    h.exec(QStringLiteral("UPDATE T_主科目残高 SET 期首残高 = q.v FROM (SELECT u.部門ID AS did, u.期首残高 "
                          "AS v FROM T_主科目残高 u "
                          "JOIN main.T_システム科目 y ON u.主科目ID = y.主科目ID WHERE y.勘定科目 = "
                          "'当期未処分利益') AS q WHERE "
                          "T_主科目残高.部門ID = q.did AND T_主科目残高.主科目ID = ?1 AND EXISTS (SELECT 1 "
                          "FROM main.T_システム科目 "
                          "WHERE 主科目ID = ?1 AND 勘定科目 = '前期繰越利益')"),
           {前期ID});
    // Must follow the copy above; zeroed earlier, 当期未処分利益 would hand 0 to 前期繰越利益.
    h.exec(
        QStringLiteral("UPDATE T_主科目残高 SET 期首残高 = 0 WHERE 主科目ID IN (SELECT 主科目ID FROM "
                       "main.T_システム科目 WHERE 勘定科目 = '当期未処分利益')"));
}

// Same order as carryWithDepartments, but the opening balances are columns of T_主科目 and T_副科目
// themselves, so one row per account is written.
void carryCompanyWide(FileHandle& h, bool resetAll, int 前期ID) {
    if (resetAll) h.exec(QStringLiteral("UPDATE T_主科目 SET 期首残高 = 0"));
    h.exec(QStringLiteral(
        "UPDATE T_主科目 SET 期首残高 = k.残高の合計 FROM T_Kurikosi_Shu k WHERE T_主科目.主科目名 = "
        "k.主科目名 AND T_主科目.主科目の順番 = k.主科目の順番"));
    if (resetAll) h.exec(QStringLiteral("UPDATE T_副科目 SET 期首残高 = 0"));
    h.exec(QStringLiteral(
        "UPDATE T_副科目 SET 期首残高 = f.残高 FROM T_Kurikosi_Fuku f WHERE EXISTS (SELECT 1 FROM "
        "main.T_主科目 m WHERE "
        "m.主科目名 = f.主科目名 AND m.主科目の順番 = f.主科目の順番) AND T_副科目.主科目ID = f.主科目ID AND "
        "T_副科目.副科目ID = f.副科目ID AND T_副科目.副科目名 = f.副科目名 AND T_副科目.コード = "
        "f.副科目のコード"));
    // The last EXISTS is needed because the subselect yields NULL when no 当期未処分利益 is registered,
    // and that NULL would overwrite the opening balance.
    h.exec(
        QStringLiteral(
            "UPDATE T_主科目 SET 期首残高 = (SELECT u.期首残高 FROM T_主科目 u JOIN main.T_システム科目 y ON "
            "u.主科目ID "
            "= y.主科目ID WHERE y.勘定科目 = '当期未処分利益') WHERE 主科目ID = ?1 AND EXISTS (SELECT 1 FROM "
            "main.T_システム科目 WHERE 主科目ID = ?1 AND 勘定科目 = '前期繰越利益') AND EXISTS (SELECT 1 "
            "FROM "
            "main.T_システム科目 WHERE 勘定科目 = '当期未処分利益')"),
        {前期ID});
    h.exec(QStringLiteral(
        "UPDATE T_主科目 SET 期首残高 = 0 WHERE 主科目ID IN (SELECT 主科目ID FROM main.T_システム科目 "
        "WHERE 勘定科目 = '当期未処分利益')"));
}

}  // namespace

QString sfファイル検証(const QString& target) {
    return vb::trap(QStringLiteral("sfファイル検証 "), [&]() -> QString {
        const QString wanted = canonical(target);
        jet::Query q = gLocalConnection->database().queryNative(
            QStringLiteral("SELECT M_MDB_Dir_Kaimo, 会社名, 決算期 FROM T_Brelmar_KaimoDataBase"));
        // The first registry row with the target's path decides; later ones are not read. An empty
        // wanted skips the loop and ends in the "not registered" text.
        while (!wanted.isEmpty() && q.next()) {
            if (q.value(0).isNull() || canonical(vb::CStr(q.value(0))) != wanted) continue;
            if (wanted == canonical(gDataBase.M_MDB_Dir_Kaimo))
                return QStringLiteral("選択したファイルは、今使っているファイルです");
            if (q.value(1).isNull() || vb::CStr(q.value(1)) != g会社.会社名)
                return QStringLiteral("選択した会社は、現在の会社名とは違います");
            // A null period counts as a mismatch, as a null company name does above. With the open
            // company in period 12, only a row with 13 passes.
            if (q.value(2).isNull() || vb::CLng(q.value(2)) != g会社.決算期 + 1)
                return QStringLiteral(
                    "選択した会社の決算期は、現在の会社の決算期の次の決算期でなくてはなりません");
            return QString();
        }
        return QStringLiteral("選択したファイルは登録されていません");
    });
}

QString sf次年度へ繰り越す(const QString& target, bool resetAll) {
    if (gDataBase.M_MDBorSQL_Kaimo != 0) return QStringLiteral("mdbのみ対応");
    if (g決算書テーブル名.isEmpty())
        return dfSemCreate(kProcedure, -2, QStringLiteral("sfCreateCollectionBySQL Err"), QString());
    const QString result = vb::trap(kProcedure, [&]() -> QString {
        FileHandle h(target);
        h.attach(gDataBase.M_MDB_Dir_Kaimo, QStringLiteral("closing"));
        const bool departments = g会社.部門設定 == 1;
        HandleTransaction tx(h);
        // The INSERTs only append, so rows left by an earlier carry would be carried again if the
        // two tables were not emptied first.
        h.exec(QStringLiteral("DELETE FROM T_Kurikosi_Shu"));
        h.exec(mainRowsBy(g決算書テーブル名, departments));
        h.exec(QStringLiteral("DELETE FROM T_Kurikosi_Fuku"));
        h.exec(subRowsBy(g決算書テーブル名, departments));
        if (departments)
            carryWithDepartments(h, resetAll, vb::CLng(g前期繰越利益ID));
        else
            carryCompanyWide(h, resetAll, vb::CLng(g前期繰越利益ID));
        tx.commit();
        return QString();
    });
    if (!result.isEmpty()) return result;
    // Reached only after a committed carry, when the handle that had this file attached is already
    // out of scope. A failed carry returns above and leaves the statement tables in place.
    dropStatementTables(gDataBase.M_MDB_Dir_Kaimo);
    return QString();
}

QString sf残高を繰越す(const QString& target, bool resetAll) {
    const QString checked = sfファイル検証(target);
    if (!checked.isEmpty()) return checked;
    if (QString refused = refuseSidesWithoutDepartment(); !refused.isEmpty()) return refused;
    // The tax setting is fixed at 1 here, while sf年度繰越処理 takes it from its caller.
    const QString statements = runStatements(1);
    if (!statements.isEmpty()) return statements;
    return sf次年度へ繰り越す(target, resetAll);
}

}  // namespace yearend
