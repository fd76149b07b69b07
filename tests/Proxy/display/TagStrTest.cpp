/*
 * Checks how a control's Tag is read for one dataset: which field, format and list fields it
 * yields, and which answer or error text comes back. A table pairs Tags with datasets, and
 * expectEveryCase sends each pair through sfGetTagStr with one reused TagStr, so outputs left from
 * an earlier case would be noticed. The same table is read forwards, backwards and forwards again
 * to show that the order of readings has no effect. An empty result means the Tag applies to the
 * dataset, 空 that it holds no binding, and 異 that it does not fit.
 */
#include <gtest/gtest.h>

#include "Proxy/display/CDisplay.h"
#include "Proxy/display/MErros.h"

namespace {

QString line(const QString& name, int number, const QString& description) {
    return name + u'\t' + QString::number(number) + u'\t' + description + u'\n';
}

struct TagCase {
    const char* tag;
    const char* dataset;
    QString result;  // "" / "空" / "異", or the error's number and description as a line
    const char* dataField;
    bool all;
    const char* format;
    const char* hyouji;
    const char* id;
};

// Errors -1 to -4 share this description, so the number alone tells them apart. It stands before
// kCases, whose initialisation uses it.
const QString kFn = QStringLiteral("書式エラー ONE-FN");

QString error(int number, const QString& description) {
    return line(QStringLiteral("sfGetTagStr"), number, description);
}

// An item counts only with its closing semicolon: ";ONET_社員;FN変更日" fails with -3 because the field
// name is not ended. One Tag can serve two datasets, as the -201 cases show: read for T_社員 it
// gives the list fields, read for T_会社情報 it gives the field 認証者ID1.
const std::vector<TagCase> kCases = {
    {"", "T_主科目", QStringLiteral("空"), "", false, "", "", ""},
    {"11", "T_主科目", QStringLiteral("空"), "", false, "", "", ""},
    {"-101", "T_主科目", QStringLiteral("異"), "", false, "", "", ""},
    {"-11.5", "T_主科目", QStringLiteral("異"), "", false, "", "", ""},
    {"21;ONET_主科目;FN主科目の順番;", "T_主科目", "", "主科目の順番", false, "", "", ""},
    {"21;ONET_主科目;FN主科目の順番;", "T_主", QStringLiteral("異"), "", false, "", "", ""},
    {"21;ONET_主科目;FN主科目の順番;", "t_主科目", QStringLiteral("異"), "", false, "", "", ""},
    // A Tag of another dataset binds nothing here.
    {"21;ONET_主科目;FN主科目の順番;", "T_社員", QStringLiteral("異"), "", false, "", "", ""},
    {";ONET_社員;FN 変更日 ;FMyyyy/mm/dd;", "T_社員", "", "変更日", false, "yyyy/mm/dd", "", ""},
    {";ONET_社員;", "T_社員", error(-4, kFn), "", false, "", "", ""},
    {";ONET_社員;FN変更日", "T_社員", error(-3, kFn), "", false, "", "", ""},
    {";ONET_社員;FN変更日;FM#,##0", "T_社員", error(-5, QStringLiteral("書式エラー")), "変更日", false, "",
     "", ""},
    {";ALL科目一覧;", "科目一覧", "", "", true, "", "", ""},
    {";ALLT_社員;HF氏名", "T_社員", error(-1, kFn), "", true, "", "", ""},
    {";ALLT_社員;HF氏名;IDID", "T_社員", error(-2, kFn), "", true, "", "氏名", ""},
    {"-201;ALLT_社員;HF氏名;IDID;ONET_会社情報;FN認証者ID1;", "T_社員", "", "", true, "", "氏名", "ID"},
    {"-201;ALLT_社員;HF氏名;IDID;ONET_会社情報;FN認証者ID1;", "T_会社情報", "", "認証者ID1", false, "", "",
     ""},
    {";ONEA;FN一;FN二;", "A", "", "一", false, "", "", ""},
    {";ONEA;FN金額;FM#,##0;(#,##0);", "A", "", "金額", false, "#,##0", "", ""},
    {"21;ONET_名簿;FN順番;CTLName順番;DTint;", "T_名簿", "", "順番", false, "", "", ""},
    {"21;CTLName伝票選択;DTint;", "T_名簿", QStringLiteral("異"), "", false, "", "", ""},
};

}  // namespace

void expectEveryCase(const std::vector<TagCase>& cases) {
    TagStr tag;
    // These four members are not results of the parse. They get recognisable values here and must
    // still hold them after each case.
    tag.strCntName = QStringLiteral("txt");
    tag.intLook = 3;
    tag.intType = 4;
    tag.strItemDataFName = QStringLiteral("keep");
    for (const TagCase& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + " / " + c.dataset);
        tag.strTag = QString::fromUtf8(c.tag);
        tag.strDataset = QString::fromUtf8(c.dataset);
        EXPECT_EQ(sfGetTagStr(tag), c.result);
        // Outputs are compared after errors too. A Tag that fails with -5 at its unfinished FM
        // item still reports the field 変更日 it had read by then.
        EXPECT_EQ(tag.strDataField, QString::fromUtf8(c.dataField));
        EXPECT_EQ(tag.intALL, c.all);
        EXPECT_EQ(tag.strFormat, QString::fromUtf8(c.format));
        EXPECT_EQ(tag.strHyoujiField, QString::fromUtf8(c.hyouji));
        EXPECT_EQ(tag.strIDField, QString::fromUtf8(c.id));
        EXPECT_EQ(tag.strCntName, QStringLiteral("txt"));
        EXPECT_EQ(tag.intLook, 3);
        EXPECT_EQ(tag.intType, 4);
        EXPECT_EQ(tag.strItemDataFName, QStringLiteral("keep"));
    }
}

TEST(TagGrammar, ParsesEveryShapeOfTag) { expectEveryCase(kCases); }

// A form's Tags are read again for every record shown: each reading again, in another order (one
// Tag read for several datasets, the failures between them), gives the same answer and outputs.
TEST(TagGrammar, ReadingTheTagsAgainGivesTheSame) {
    expectEveryCase(kCases);
    // The reverse iterators build a temporary copy of the table from last to first, so each Tag
    // now follows a different one.
    expectEveryCase({kCases.rbegin(), kCases.rend()});
    expectEveryCase(kCases);
}

TEST(TagGrammar, DisplayMemberLabelsItsErrorsWithItsOwnName) {
    CDisplay display;
    TagStr tag;
    tag.strTag = QStringLiteral(";ONEA;");
    tag.strDataset = QStringLiteral("A");
    // The Tag names its dataset but has no FN item, which gives -4. Called through the display,
    // the line begins with IDisplay_sfGetTagStr instead of sfGetTagStr.
    EXPECT_EQ(display.sfGetTagStr(tag), line(QStringLiteral("IDisplay_sfGetTagStr"), -4, kFn));
}

TEST(TagGrammar, DigitTest) {
    // An empty text counts as digits, so a caller that needs at least one digit has to check the
    // length itself.
    EXPECT_TRUE(dfIsDigits(QString()));
    EXPECT_TRUE(dfIsDigits(QStringLiteral("0123456789")));
    EXPECT_FALSE(dfIsDigits(QStringLiteral("-1")));
    EXPECT_FALSE(dfIsDigits(QStringLiteral("1.5")));
    // The full-width １ is a digit in Unicode but is refused here, so a test based on
    // QChar::isDigit would give another answer.
    EXPECT_FALSE(dfIsDigits(QStringLiteral("１")));
}
