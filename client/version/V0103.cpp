#include "client/version/Steps.h"
#include "client/version/V0103Rebuild.h"

namespace {

const QString kStep = u"sfVersion適合_V0103 "_qs;

// The old numbering: classification 20 is still 売上高.
const QString kOldLayoutQuery =
    u"SELECT T_科目分類.小科目分類, T_科目分類.小科目分類名 From T_科目分類 WHERE "
    u"(((T_科目分類.小科目分類)=20) "
    u"AND ((T_科目分類.小科目分類名)='売上高'));"_qs;

// Every code from 20 up moves by ten; the system accounts' old 利益剰余金 (16) becomes 17.
const QStringList kShiftStatements = {
    u"UPDATE T_科目分類 SET T_科目分類.小科目分類 = [小科目分類]+10 WHERE (((T_科目分類.小科目分類)>19));"_qs,
    u"UPDATE T_科目分類 SET T_科目分類.科目分類 = [科目分類]+10 WHERE (((T_科目分類.科目分類)>19));"_qs,
    u"UPDATE T_主科目 SET T_主科目.小科目分類 = [小科目分類]+10 WHERE (((T_主科目.小科目分類)>19));"_qs,
    u"UPDATE T_主科目Type1 SET T_主科目Type1.小科目分類 = [小科目分類]+10 WHERE (((T_主科目Type1.小科目分類)>19));"_qs,
    u"UPDATE T_主科目Type2 SET T_主科目Type2.小科目分類 = [小科目分類]+10 WHERE (((T_主科目Type2.小科目分類)>19));"_qs,
    u"UPDATE T_システム科目 SET T_システム科目.分類ID = [分類ID]+10 WHERE (((T_システム科目.分類ID)>19));"_qs,
    u"UPDATE T_システム科目 SET T_システム科目.分類ID = 17 WHERE (((T_システム科目.分類ID)=16));"_qs,
};

struct EquityCode {
    const char16_t* name;
    int code;
    int group;
};

// In this order: each name takes a code the names after it have just left.
const EquityCode kEquityCodes[] = {
    {u"自己株式", 21, 15},   {u"有価証券評価差額金", 19, 13}, {u"土地再評価差額金", 18, 12},
    {u"利益剰余金", 17, 11}, {u"その他の資本剰余金", 16, 10}, {u"資本剰余金", 15, 9},
};

// The main-account tables follow their classification by name before the classification's own code
// changes: they join on the code it still has.
QStringList equityStatements(const EquityCode& e) {
    const QString condition =
        u"WHERE (((T_科目分類.小科目分類名)='"_qs + QString::fromUtf16(e.name) + u"'));"_qs;
    const QString code = QString::number(e.code);
    QStringList statements;
    for (const QString& table : {u"T_主科目"_qs, u"T_主科目Type1"_qs, u"T_主科目Type2"_qs})
        statements.append(u"UPDATE "_qs + table + u" INNER JOIN T_科目分類 ON "_qs + table +
                          u".小科目分類 = T_科目分類.小科目分類 SET "_qs + table + u".小科目分類 = "_qs +
                          code + u' ' + condition);
    statements.append(u"UPDATE T_科目分類 SET T_科目分類.小科目分類 = "_qs + code +
                      u", T_科目分類.科目分類 = "_qs + QString::number(e.group) + u' ' + condition);
    return statements;
}

struct AddedClassification {
    int code;
    const char16_t* name;
    int group;
    const char16_t* groupName;
};

const AddedClassification kAdded[] = {
    {14, u"新株式払込金又は新株式申込証拠金", 8, u"【新株式払込金又は新株式申込証拠金】"},
    {20, u"自己株式払込金又は自己株式申込証拠金", 14, u"【自己株式払込金又は自己株式申込証拠金】"},
};

void addClassificationWhenMissing(version::StepWork& work, const AddedClassification& a) {
    const QString code = QString::number(a.code);
    const QString name = QString::fromUtf16(a.name);
    if (work.exists(u"SELECT T_科目分類.小科目分類, T_科目分類.小科目分類名 From T_科目分類 WHERE "
                    u"(((T_科目分類.小科目分類)="_qs +
                    code + u") AND ((T_科目分類.小科目分類名)='"_qs + name + u"'));"_qs))
        return;
    work.db().execute(
        u"INSERT INTO T_科目分類 ( 小科目分類, 小科目分類名, 科目分類, 科目分類名, 部番号, 部, 集計No, "
        u"集計項目, 決算表No, 【決算部】No, 決算の部No, 決算の部, 貸借 ) SELECT "_qs +
        code + u" AS 式1, '"_qs + name + u"' AS 式2, "_qs + QString::number(a.group) + u" AS 式3, '"_qs +
        QString::fromUtf16(a.groupName) +
        u"' AS 式4, 3 AS 式5, '資本の部' AS 式6, 1 AS 式7, '負債・資本の部 計' AS 式8, 1 AS 式9, 2 AS "
        u"式13, 3 AS 式10, '資本の部' AS 式11, '貸' AS 式12;"_qs);
}

// Codes of the old numbering, then the equity codes by name. A file whose T_科目分類 was already set
// aside by an interrupted earlier run had this done before the set-aside.
void renumberClassifications(version::StepWork& work) {
    if (!work.hasTable(u"T_科目分類"_qs)) return;
    if (work.exists(kOldLayoutQuery))
        for (const QString& statement : kShiftStatements) work.db().execute(statement);
    for (const EquityCode& e : kEquityCodes)
        for (const QString& statement : equityStatements(e)) work.db().execute(statement);
}

}  // namespace

QString sfVersion適合_V0103(version::IOpenCompany& company) {
    return version::runStep(kStep, [&] {
        version::StepWork work(company.companyPath(), company.password());
        renumberClassifications(work);
        for (const version::V0103Member& member : version::v0103Members()) {
            version::runPart(kStep, u"sfV0103_"_qs + member.table,
                             [&] { version::rebuildFromV0102(work, member); });
            if (member.table == u"T_科目分類")
                for (const AddedClassification& a : kAdded) addClassificationWhenMissing(work, a);
        }
        work.commitFileVersion(1.03);
        company.FileVersion() = 1.03;
    });
}
