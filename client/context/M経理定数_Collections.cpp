/*
 * Fills the program's lookup lists from the company file and hands those the row controls need to
 * CDRCTSetCol. sfSetCol runs the standard steps in order: 業種区分 picks the account queries, and 部門設定
 * decides whether the rows get the per-department or the plain account lists. The first failing
 * step ends the run, and the lists from that step on are emptied so that old data does not linger.
 * The groups and the bank names are outside that run and have their own calls; the bank names come
 * from gCodeConnection. The functions return the empty text on success and an error text
 * otherwise.
 */
#include "client/context/M経理定数_Collections.h"

#include <functional>
#include <vector>

#include "client/context/M関数_会社.h"
#include "client/context/ProgramGlobals.h"
#include "common/M安全なプロシージャ_Convert.h"
#include "common/M安全なプロシージャ_Notice.h"
#include "common/M安全なプロシージャ_Recordsets.h"
#include "common/M安全なプロシージャ_Result.h"
#include "common/M安全なプロシージャ_RstState.h"
#include "common/M安全なプロシージャ_Tables.h"
#include "rows/settings/CDRCTSetCol.h"
#include "runtime/ado/Constants.h"
#include "runtime/ado/Recordset.h"
#include "runtime/vb/Array.h"
#include "runtime/vb/Error.h"

// Shared by the program and the rows. The pointers are null until a build or emptyFrom gives them
// a collection.
vb::CollectionPtr gCol税区分;
vb::CollectionPtr gCol税率;
vb::CollectionPtr gCol部門;
vb::CollectionPtr gCol主科目残高;
vb::CollectionPtr gCol副科目残高;
vb::CollectionPtr gCol主科目;
vb::CollectionPtr gCol副科目;
vb::CollectionPtr gCol摘要;
vb::CollectionPtr gCol摘要選択;
vb::CollectionPtr gColグループ;
vb::CollectionPtr gCol銀行名;

namespace {

// ---- Queries -----------------------------------------------------------------------------------

const QString S1 = QStringLiteral(
    "SELECT T_主科目残高.主科目ID, T_主科目.主科目の順番, T_主科目.主科目名, LTrim([主科目の順番]) & \" \" & "
    "[主科目名] "
    "AS 主科目表示, T_主科目.副科目設定, T_主科目.借方税区分, T_税区分.税区分名 AS 借方税区分名, "
    "T_税区分.税率 AS "
    "借方税率, T_主科目.貸方税区分, T_税区分_1.税区分名 AS 貸方税区分名, T_税区分_1.税率 AS 貸方税率, "
    "T_主科目.税処理, "
    "T_税処理.処理名, T_主科目.端数計算, T_端数計算.端数計算名, T_部門.順番 AS 部門の順番, "
    "T_主科目残高.部門ID,  "
    "[T_部門].[順番] * 10000 + [主科目の順番] AS ID, T_主科目.事業区分 ");
// Sub-accounts per department. ID is text, the department's 順番 put in front of 主副コード: department 2
// with code 105 gives 2105.
const QString S2 = QStringLiteral(
    "SELECT T_副科目.副科目ID, T_副科目.副科目名, T_主科目.主科目の順番, T_副科目残高.主科目ID, "
    "T_副科目.コード, "
    "LTrim([T_副科目].[コード]) & \" \" & [副科目名] AS 副科目表示, T_副科目.主副コード, "
    "T_副科目.借方税区分, "
    "T_税区分.税区分名 AS 借方税区分名, T_税区分.税率 AS 借方税率, T_副科目.貸方税区分, T_税区分_1.税区分名 "
    "AS "
    "貸方税区分名, T_税区分_1.税率 AS 貸方税率, T_副科目.税処理, T_税処理.処理名, T_副科目.端数計算, "
    "T_端数計算.端数計算名, CStr([T_部門].[順番]) & [T_副科目].[主副コード] AS ID, T_部門.順番 AS "
    "部門の順番, "
    "T_副科目残高.部門ID, T_副科目.事業区分 ");
// Main accounts without departments: the department columns and the computed ID of S1 are gone,
// and 貸借区分 is added.
const QString S3 = QStringLiteral(
    "SELECT T_主科目.主科目ID, T_主科目.主科目の順番, T_主科目.主科目名, LTrim([主科目の順番]) & \" \" & "
    "[主科目名] AS "
    "主科目表示, T_主科目.副科目設定, T_主科目.借方税区分, T_税区分.税区分名 AS 借方税区分名, T_税区分.税率 "
    "AS 借方税率, "
    "T_主科目.貸方税区分, T_税区分_1.税区分名 AS 貸方税区分名, T_税区分_1.税率 AS 貸方税率, T_主科目.税処理, "
    "T_税処理.処理名, T_主科目.端数計算, T_端数計算.端数計算名, T_主科目.貸借区分, T_主科目.事業区分  ");
// Sub-accounts without departments; 主科目ID comes from T_副科目 itself, as no balance table is joined.
const QString S4 = QStringLiteral(
    "SELECT T_副科目.副科目ID, T_副科目.副科目名, T_主科目.主科目の順番, T_副科目.主科目ID, T_副科目.コード, "
    "LTrim([T_副科目].[コード]) & \" \" & [副科目名] AS 副科目表示, T_副科目.主副コード, "
    "T_副科目.借方税区分, "
    "T_税区分.税区分名 AS 借方税区分名, T_税区分.税率 AS 借方税率, T_副科目.貸方税区分, T_税区分_1.税区分名 "
    "AS "
    "貸方税区分名, T_税区分_1.税率 AS 貸方税率, T_副科目.税処理, T_税処理.処理名, T_副科目.端数計算, "
    "T_端数計算.端数計算名, T_副科目.事業区分  ");
// Gives one row for each department and account pair in the balance table. T_税区分 is joined twice,
// the second time as T_税区分_1, because the debit and credit sides each have their own tax class.
// The LEFT JOINs keep an account whose tax class, tax treatment or rounding has no match.
const QString F1 = QStringLiteral(
    "FROM ((((T_部門 INNER JOIN (T_主科目残高 LEFT JOIN T_主科目 ON T_主科目残高.主科目ID = "
    "T_主科目.主科目ID) ON "
    "T_部門.ID = T_主科目残高.部門ID) LEFT JOIN T_税区分 ON T_主科目.借方税区分 = T_税区分.ID) LEFT JOIN "
    "T_税区分 AS "
    "T_税区分_1 ON T_主科目.貸方税区分 = T_税区分_1.ID) LEFT JOIN T_税処理 ON T_主科目.税処理 = T_税処理.ID) "
    "LEFT JOIN "
    "T_端数計算 ON T_主科目.端数計算 = T_端数計算.ID ");
// The inner joins need the balance row, the sub-account, its main account and the department to
// exist; the tax and rounding tables may lack a match.
const QString F2 = QStringLiteral(
    "FROM ((((T_部門 INNER JOIN ((T_副科目残高 INNER JOIN T_副科目 ON T_副科目残高.副科目ID = "
    "T_副科目.副科目ID) "
    "INNER JOIN T_主科目 ON T_副科目残高.主科目ID = T_主科目.主科目ID) ON T_部門.ID = T_副科目残高.部門ID) "
    "LEFT JOIN "
    "T_税区分 ON T_副科目.借方税区分 = T_税区分.ID) LEFT JOIN T_税区分 AS T_税区分_1 ON T_副科目.貸方税区分 "
    "= "
    "T_税区分_1.ID) LEFT JOIN T_税処理 ON T_副科目.税処理 = T_税処理.ID) LEFT JOIN T_端数計算 ON "
    "T_副科目.端数計算 = "
    "T_端数計算.ID ");
const QString F3 = QStringLiteral(
    "FROM (((T_主科目 LEFT JOIN T_税区分 ON T_主科目.借方税区分 = T_税区分.ID) LEFT JOIN T_税区分 AS "
    "T_税区分_1 ON "
    "T_主科目.貸方税区分 = T_税区分_1.ID) LEFT JOIN T_税処理 ON T_主科目.税処理 = T_税処理.ID) LEFT JOIN "
    "T_端数計算 ON "
    "T_主科目.端数計算 = T_端数計算.ID ");
// The inner join leaves out main accounts without sub-accounts.
const QString F4 = QStringLiteral(
    "FROM ((((T_主科目 INNER JOIN T_副科目 ON T_主科目.主科目ID = T_副科目.主科目ID) LEFT JOIN T_税区分 ON "
    "T_副科目.借方税区分 = T_税区分.ID) LEFT JOIN T_税区分 AS T_税区分_1 ON T_副科目.貸方税区分 = "
    "T_税区分_1.ID) LEFT "
    "JOIN T_税処理 ON T_副科目.税処理 = T_税処理.ID) LEFT JOIN T_端数計算 ON T_副科目.端数計算 = "
    "T_端数計算.ID ");
// With departments, Enabled is read from the balance row, so an account can be on in one
// department and off in another. W3 and W4 test the flag of the account itself.
const QString W1 =
    QStringLiteral("Where (((T_主科目残高.Enabled) = 1) And ((T_主科目.非表示科目) = False)) ");
const QString W2 =
    QStringLiteral("Where (((T_副科目残高.Enabled) = 1) And ((T_主科目.非表示科目) = False)) ");
const QString W3 = QStringLiteral("Where (((T_主科目.Enabled) = 1) And ((T_主科目.非表示科目) = False)) ");
const QString W4 = QStringLiteral("Where (((T_副科目.Enabled) = 1) And ((T_主科目.非表示科目) = False)) ");
// W5 to W8 are left open after the <= sign and are complete only with kLimit and C behind them,
// which gives <=38)) at the end. Without C the brackets do not balance.
const QString W5 = QStringLiteral(
    "WHERE (((T_主科目残高.Enabled)=1) AND ((T_主科目.非表示科目)=False) AND ((T_主科目.小科目分類)<=");
const QString W6 = QStringLiteral(
    "Where (((T_副科目残高.Enabled) = 1) And ((T_主科目.非表示科目) = False) And ((T_主科目.小科目分類) <= ");
const QString W7 = QStringLiteral(
    "WHERE (((T_主科目.Enabled)=1) AND ((T_主科目.非表示科目)=False) AND ((T_主科目.小科目分類)<=");
const QString W8 = QStringLiteral(
    "WHERE (((T_副科目.Enabled)=1) AND ((T_主科目.非表示科目)=False) AND ((T_主科目.小科目分類)<=");
// Kept as text because it is joined into the SQL; the comparison includes 38 itself.
const QString kLimit = QStringLiteral("38");
const QString C = QStringLiteral(")) ");
// Ends the statement with a semicolon, so an ORDER BY part has to come last.
const QString O1 = QStringLiteral("ORDER BY T_主科目.主科目の順番;");
const QString O2 = QStringLiteral("ORDER BY T_副科目.コード;");

const QString kDuplicateSubAccount =
    QStringLiteral("この副科目名を含むすべての主科目について、勘定科目登録画面で　編集 - 保存　して下さい。");
// Compared with the text the reader returns; if the two differ by one character, a duplicate
// counts as an ordinary failure and stops the run.
const QString kDuplicateKey = QStringLiteral("strKeyが重複しています");

// ---- Hand-over ---------------------------------------------------------------------------------

using Setter = void (CDRCTSetCol::*)(const vb::CollectionPtr&);

// The setter is passed as a member pointer, so one builder can serve lists with different
// receivers.
void handOver(Setter setter, const vb::CollectionPtr& list) { (CDRCTSetCol::instance().*setter)(list); }

// The two tests are not opposites: a 部門設定 other than 1 or 2 fails both, and sfSetCol refuses it.
bool keepsDepartments() { return g会社.部門設定 == 1; }
bool keepsNoDepartments() { return g会社.部門設定 == 2; }

// ---- Building one list -------------------------------------------------------------------------

// Reads the query of the company file into the list under the key column.
QString read(const QString& sql, const QString& key, vb::CollectionPtr& list) {
    return sfCreateCollectionBySQL(sql, gDataBase.M_MDBorSQL_Kaimo, gDataBase.M_MDB_Dir_Kaimo, key, list,
                                   gDBPassword);
}

// A list built from the company file and handed over when `hand` holds; a failure chains the
// received text under the member's label when `chain`, else stands alone.
QString buildList(const QString& label, const QString& sql, const QString& key, vb::CollectionPtr& list,
                  Setter setter, bool hand, int32_t step, const QString& words, bool chain) {
    // setter may be null only when hand is false, as for the groups; the list is then filled for
    // the program but not given to the rows.
    return vb::trap(label, [&]() -> QString {
        const QString failed = read(sql, key, list);
        if (!failed.isEmpty())
            return chain ? chainError(failed, label, step, words)
                         : dfSemCreate(label, step, words, QString());
        if (hand) handOver(setter, list);
        return {};
    });
}

// The per-department lists exist only while the company keeps departments.
QString buildDepartmentList(const QString& label, const QString& sql, const QString& key,
                            vb::CollectionPtr& list, Setter setter) {
    // Leaves an empty list instead of a null pointer and hands nothing over, because the rows have
    // one slot for main accounts and the plain list will take it.
    if (!keepsDepartments()) {
        list = std::make_shared<vb::Collection>();
        return {};
    }
    return buildList(label, sql, key, list, setter, true, -2, QStringLiteral("sfCreateCollectionBySQL Err"),
                     true);
}

// A sub-account list: a duplicate 主副コード has been shown by the reader; the operator is told how
// to mend it and the rows read before it are used.
QString buildSubAccountList(const QString& label, const QString& sql, const QString& key,
                            vb::CollectionPtr& list, bool hand) {
    return vb::trap(label, [&]() -> QString {
        const QString failed = read(sql, key, list);
        // A duplicate counts as success after the message: the code falls through to the hand-over
        // and returns the empty text, so sfSetCol goes on to its next step.
        if (failed == kDuplicateKey)
            showToolkitMessage(kDuplicateSubAccount);
        else if (!failed.isEmpty())
            return chainError(failed, label, -2, QStringLiteral("sfCreateCollectionBySQL Err"));
        if (hand) handOver(&CDRCTSetCol::SetCol副科目, list);
        return {};
    });
}

QString buildPerDepartmentSubAccounts(const QString& label, const QString& sql) {
    if (!keepsDepartments()) {
        gCol副科目残高 = std::make_shared<vb::Collection>();
        return {};
    }
    return buildSubAccountList(label, sql, QStringLiteral("ID"), gCol副科目残高, true);
}

// Builds the plain list under either setting, but gives it to the rows only without departments.
// With departments it would replace the per-department list handed over by an earlier step.
QString mainPlain(const QString& label, const QString& sql) {
    return buildList(label, sql, QStringLiteral("主科目の順番"), gCol主科目, &CDRCTSetCol::SetCol主科目,
                     keepsNoDepartments(), -2, QStringLiteral("sfCreateCollectionBySQL Err"), true);
}

// ---- The standard set --------------------------------------------------------------------------

struct Step {
    // Names the step in the error text of sfSetCol.
    QString name;
    std::function<QString()> build;
    // The lists the step replaces, emptied when it or an earlier step failed.
    std::vector<vb::CollectionPtr*> lists;
};

std::vector<Step> standardSteps() {
    const bool manufacturing = g会社.業種区分 == 1;
    // The first step names two lists because sfSetCol税区分 also loads the tax rates. A step that
    // fills a further list must name it here, or emptyFrom would leave old data in it.
    std::vector<Step> steps{
        {QStringLiteral("sfSetCol税区分"), sfSetCol税区分, {&gCol税区分, &gCol税率}},
        {QStringLiteral("sfSetCol部門"), sfSetCol部門, {&gCol部門}},
    };
    if (manufacturing) {
        steps.push_back(
            {QStringLiteral("sfSetCol製造業主科目残高"), sfSetCol製造業主科目残高, {&gCol主科目残高}});
        steps.push_back(
            {QStringLiteral("sfSetCol製造業副科目残高"), sfSetCol製造業副科目残高, {&gCol副科目残高}});
        steps.push_back({QStringLiteral("sfSetCol製造業主科目"), sfSetCol製造業主科目, {&gCol主科目}});
        steps.push_back({QStringLiteral("sfSetCol製造業副科目"), sfSetCol製造業副科目, {&gCol副科目}});
    } else {
        // Both branches fill the same four lists in the same order; the queries here add the limit
        // on 小科目分類.
        steps.push_back(
            {QStringLiteral("sfSetCol非製造業主科目残高"), sfSetCol非製造業主科目残高, {&gCol主科目残高}});
        steps.push_back(
            {QStringLiteral("sfSetCol非製造業副科目残高"), sfSetCol非製造業副科目残高, {&gCol副科目残高}});
        steps.push_back({QStringLiteral("sfSetCol非製造業主科目"), sfSetCol非製造業主科目, {&gCol主科目}});
        steps.push_back({QStringLiteral("sfSetCol非製造業副科目"), sfSetCol非製造業副科目, {&gCol副科目}});
    }
    steps.push_back({QStringLiteral("sfSetCol摘要"), sfSetCol摘要, {&gCol摘要}});
    steps.push_back({QStringLiteral("sfSetCol摘要選択"), sfSetCol摘要選択, {&gCol摘要選択}});
    return steps;
}

// Empties the lists from the failed step on and hands every list the row library reads over again,
// so that the rows never keep a list of an earlier company.
void emptyFrom(const std::vector<Step>& steps, size_t failed) {
    // Steps before the failed one keep their new lists. If step 3, the per-department
    // sub-accounts, fails, the tax, department and per-department main account lists stay and the
    // rest become empty. New collections are assigned and the old ones are left as they were, so
    // the rows need the hand-over below to let go of them.
    for (size_t i = failed; i < steps.size(); ++i)
        for (vb::CollectionPtr* list : steps[i].lists) *list = std::make_shared<vb::Collection>();
    handOver(&CDRCTSetCol::SetCol税区分, gCol税区分);
    handOver(&CDRCTSetCol::SetCol税率, gCol税率);
    handOver(&CDRCTSetCol::SetCol部門, gCol部門);
    // Makes the same choice between per-department and plain lists as the builders do, since the
    // rows have one slot for either.
    handOver(&CDRCTSetCol::SetCol主科目, keepsDepartments() ? gCol主科目残高 : gCol主科目);
    handOver(&CDRCTSetCol::SetCol副科目, keepsDepartments() ? gCol副科目残高 : gCol副科目);
    handOver(&CDRCTSetCol::SetCol摘要, gCol摘要);
    handOver(&CDRCTSetCol::SetCol摘要選択, gCol摘要選択);
}

}  // namespace

QString sfSetCol() {
    const QString label = QStringLiteral("sfSetCol ");
    return vb::trap(label, [&]() -> QString {
        const std::vector<Step> steps = standardSteps();
        // An invalid 部門設定 is caught before anything is read; emptying from step 0 clears the whole
        // standard set.
        if (!keepsDepartments() && !keepsNoDepartments()) {
            emptyFrom(steps, 0);
            return dfSemCreate(label, -3, k部門設定不正, QString());
        }
        for (size_t i = 0; i < steps.size(); ++i) {
            // An empty text means success. The first failure ends the run, and its text is chained
            // with the name of the step.
            const QString failed = steps[i].build();
            if (failed.isEmpty()) continue;
            emptyFrom(steps, i);
            return chainError(failed, label, -1, steps[i].name + QStringLiteral(" Err"));
        }
        // Without departments the department list is emptied for the rows as well.
        if (!keepsDepartments()) handOver(&CDRCTSetCol::SetCol部門, gCol部門);
        return {};
    });
}

QString sfSetCol税区分() {
    const QString label = QStringLiteral("sfSetCol税区分 ");
    return vb::trap(label, [&]() -> QString {
        // The list is keyed by ID but sorted by コード. Rows with 削除 set to 1 are left out, and so
        // are rows where it is null, because a comparison with null is not true in SQL.
        const QString failed =
            read(QStringLiteral("SELECT T_税区分.* From T_税区分 Where (((T_税区分.削除) <> 1)) "
                                "ORDER BY T_税区分.コード;"),
                 QStringLiteral("ID"), gCol税区分);
        if (!failed.isEmpty())
            return dfSemCreate(label, -1, QStringLiteral("sfCreateCollectionBySQL Err"), QString());
        handOver(&CDRCTSetCol::SetCol税区分, gCol税区分);
        // The rates are loaded as part of this step. Step -1 in the error text points to the tax
        // classes, -2 to the rates.
        if (!sfSetCol税率().isEmpty())
            return dfSemCreate(label, -2, QStringLiteral("sfSetCol税率 Err"), QString());
        return {};
    });
}

QString sfSetCol税率() {
    // Sorted by date downwards, so the first item is the rate with the latest date.
    return buildList(QStringLiteral("sfSetCol税率 "),
                     QStringLiteral("SELECT T_税率.* From T_税率 ORDER BY T_税率.日付 DESC;"),
                     QStringLiteral("ID"), gCol税率, &CDRCTSetCol::SetCol税率, true, -1,
                     QStringLiteral("sfCreateCollectionBySQL Err"), false);
}

QString sfSetCol部門() {
    // The empty list is not handed over here; sfSetCol does that once its steps have succeeded.
    if (!keepsDepartments()) {
        gCol部門 = std::make_shared<vb::Collection>();
        return {};
    }
    // Takes the rows whose グループ is 0 and keys them by 順番, not by ID. 部門表示 joins number and name,
    // so 3 and 営業 show as "3 営業".
    return buildList(
        QStringLiteral("sfSetCol部門 "),
        QStringLiteral("SELECT T_部門.順番, T_部門.ID, T_部門.名, LTrim([順番]) & \" \" & [名] AS 部門表示 "
                       "From T_部門 WHERE (((T_部門.グループ)=0)) ORDER BY T_部門.順番;"),
        QStringLiteral("順番"), gCol部門, &CDRCTSetCol::SetCol部門, true, -2,
        QStringLiteral("sfOpenRecordsetBySQL Err"), true);
}

// Not one of the standard steps, so sfSetCol neither builds nor empties this list; a caller has to
// ask for it. It has no setter and stays with the program.
QString sfSetColグループ() {
    if (!keepsDepartments()) {
        gColグループ = std::make_shared<vb::Collection>();
        return {};
    }
    return buildList(QStringLiteral("sfSetColグループ "), QStringLiteral("SELECT * From T_グループ;"),
                     QStringLiteral("ID"), gColグループ, nullptr, false, -2,
                     QStringLiteral("sfOpenRecordsetBySQL Err"), true);
}

QString sfSetCol製造業主科目残高() {
    // The key ID is the department's 順番 * 10000 plus 主科目の順番: department 2 and account 105 give
    // 20105. Keys stay distinct as long as the account numbers are below 10000.
    return buildDepartmentList(QStringLiteral("sfSetCol製造業主科目残高 "), S1 + F1 + W1 + O1,
                               QStringLiteral("ID"), gCol主科目残高, &CDRCTSetCol::SetCol主科目);
}

QString sfSetCol製造業副科目残高() {
    return buildPerDepartmentSubAccounts(QStringLiteral("sfSetCol製造業副科目残高 "), S2 + F2 + W2 + O2);
}

QString sfSetCol製造業主科目() {
    return mainPlain(QStringLiteral("sfSetCol製造業主科目 "), S3 + F3 + W3 + O1);
}

QString sfSetCol製造業副科目() {
    // 主副コード alone serves as the key here, as no department has to be told apart.
    return buildSubAccountList(QStringLiteral("sfSetCol製造業副科目 "), S4 + F4 + W4 + O2,
                               QStringLiteral("主副コード"), gCol副科目, keepsNoDepartments());
}

QString sfSetCol非製造業主科目残高() {
    // Differs from the manufacturing list by the limit: an account with 小科目分類 38 is included, one
    // with 39 is not.
    return buildDepartmentList(QStringLiteral("sfSetCol非製造業主科目残高 "), S1 + F1 + W5 + kLimit + C + O1,
                               QStringLiteral("ID"), gCol主科目残高, &CDRCTSetCol::SetCol主科目);
}

QString sfSetCol非製造業副科目残高() {
    return buildPerDepartmentSubAccounts(QStringLiteral("sfSetCol非製造業副科目残高 "),
                                         S2 + F2 + W6 + kLimit + C + O2);
}

QString sfSetCol非製造業主科目() {
    return mainPlain(QStringLiteral("sfSetCol非製造業主科目 "), S3 + F3 + W7 + kLimit + C + O1);
}

QString sfSetCol非製造業副科目() {
    // The limit tests the 小科目分類 of the main account, so its sub-accounts drop out together with
    // it.
    return buildSubAccountList(QStringLiteral("sfSetCol非製造業副科目 "), S4 + F4 + W8 + kLimit + C + O2,
                               QStringLiteral("主副コード"), gCol副科目, keepsNoDepartments());
}

QString sfSetCol摘要() {
    // The last argument is false, so a failure is reported under this label without the reader's
    // own text.
    return buildList(QStringLiteral("sfSetCol摘要 "),
                     QStringLiteral("SELECT T_摘要.* From T_摘要 ORDER BY T_摘要.摘要番号;"),
                     QStringLiteral("摘要番号"), gCol摘要, &CDRCTSetCol::SetCol摘要, true, -2,
                     QStringLiteral("sfCreateCollectionBySQL Err"), false);
}

QString sfSetCol摘要選択() {
    // Read without a key, so items are reached by position, in the order of 摘要番号. The inner join
    // drops a registration whose 摘要番号 is not in T_摘要.
    return buildList(QStringLiteral("sfSetCol摘要選択 "),
                     QStringLiteral("SELECT T_摘要登録.*, T_摘要.摘要文 FROM T_摘要登録 INNER JOIN T_摘要 ON "
                                    "T_摘要登録.摘要番号 = T_摘要.摘要番号 ORDER BY T_摘要登録.摘要番号;"),
                     QString(), gCol摘要選択, &CDRCTSetCol::SetCol摘要選択, true, -2,
                     QStringLiteral("sfCreateCollectionBySQL Err"), false);
}

QString sfSetCol銀行名() {
    return vb::trap(QStringLiteral("sfSetCol銀行名 "), [&]() -> QString {
        // A new list is set before the query is opened, so a failed open leaves an empty list and
        // not the previous one.
        gCol銀行名 = std::make_shared<vb::Collection>();
        auto rst = std::make_shared<ado::Recordset>();
        const QString opened = sfOpenRecordsetBySQL(
            gCodeConnection, rst, ado::adLockReadOnly, ado::adOpenForwardOnly,
            QStringLiteral("SELECT T_銀行コード.* from T_銀行コード ORDER BY T_銀行コード.コード;"));
        if (!opened.isEmpty()) return opened;
        if (!dfIsEmptyRst(rst))
            for (; !rst->eof(); rst->moveNext()) {
                // An item is an array of name, フリガナ and コード in that order, added without a key.
                // Code that reads the list depends on these positions; database nulls go through
                // dfNullToStr first.
                gCol銀行名->add(vb::Array::of({dfNullToStr(rst->value(QStringLiteral("銀行名"))),
                                               dfNullToStr(rst->value(QStringLiteral("フリガナ"))),
                                               dfNullToStr(rst->value(QStringLiteral("コード")))}));
            }
        rst->close();
        return {};
    });
}
