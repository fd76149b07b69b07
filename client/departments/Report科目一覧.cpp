/*
 * Lays out two printed account lists and fills the parts of their headings that vary. The
 * constructors place bands, labels, rules and bound boxes, leaving the department, company and
 * date labels blank. set期首残高 and set部門 later find those controls again by name, and
 * bindSubAccounts points the sub-account list at its chapter column. Band and control names thus
 * tie the constructors to the setters, and a name changed in one must change in the other. set期首残高
 * is needed even when the amounts stay visible, because nothing else here fills in the date and
 * company name.
 */
#include "client/departments/Report科目一覧.h"

#include "client/context/M関数_会社.h"
#include "client/context/M関数_書式.h"
#include "runtime/report/Section.h"
#include "runtime/vb/Clock.h"

using report::Alignment;

namespace {

const QString kFont = QStringLiteral("ＭＳ Ｐゴシック");

// Month and day go in without padding, so 4 March 2025 gives 2025/3/4. The date is that of the
// call: a report stamped before midnight and printed after it keeps the earlier date.
QString today() {
    const QDate date = vb::Clock::now().date();
    return QStringLiteral("%1/%2/%3").arg(date.year()).arg(date.month()).arg(date.day());
}

// The heading both lists share: department, company name, date.
void stamp(report::Section& header, bool shown) {
    // The header passed in must hold all three labels under these names, as both constructors
    // arrange. Only the opening-balance heading depends on shown.
    header.control(QStringLiteral("Label期首残高")).visible = shown;
    header.control(QStringLiteral("Label日付")).caption = today();
    header.control(QStringLiteral("Label会社名")).caption = g会社.会社名;
}

}  // namespace

Report主科目一覧::Report主科目一覧() {
    caption = QStringLiteral("勘定科目一覧");
    windowRect = {60, 450, 10275, 6975};
    width = 8844;
    font = report::ReportFont{kFont, 9};
    auto& head = addPageHeader(QStringLiteral("Sectionヘッダー"), 1230);
    head.addLabel(QStringLiteral("Label1"), {2608, 113, 3630, 675}, QStringLiteral("勘定科目一覧"),
                  Alignment::Center)
        .font = report::ReportFont{kFont, 24};
    // Starts blank; without a call to set部門 the heading names no department.
    head.addLabel(QStringLiteral("Label部門"), {227, 113, 2494, 454}, QString()).font =
        report::ReportFont{kFont, 15.75};
    head.addLabel(QStringLiteral("Label会社名"), {57, 510, 7143, 225}, QString());
    head.addLabel(QStringLiteral("Label日付"), {7257, 510, 1470, 225}, QString(), Alignment::Right);
    head.addLabel(QStringLiteral("Label2"), {0, 907, 681, 227}, QStringLiteral("番号"));
    head.addLabel(QStringLiteral("Label3"), {1019, 907, 911, 227}, QStringLiteral("科目名"));
    head.addLabel(QStringLiteral("Label5"), {3742, 907, 2040, 240}, QStringLiteral("科目部門"));
    head.addLabel(QStringLiteral("Label4"), {6225, 907, 793, 227}, QStringLiteral("貸借区分"));
    head.addLabel(QStringLiteral("Label期首残高"), {7584, 907, 796, 227}, QStringLiteral("期首残高"));
    // The two rules enclose the column headings, which start at 907, and run the full report width
    // of 8844.
    head.addLine(QStringLiteral("Line1"), 0, 794, 8844, 0);
    head.addLine(QStringLiteral("Line2"), 0, 1133, 8844, 0);

    auto& row = addDetail(QStringLiteral("Section詳細"), 270);
    row.addTextBox(QStringLiteral("Text番号"), {0, 0, 567, 227}, QStringLiteral("順番"), Alignment::Right);
    row.addTextBox(QStringLiteral("Text科目名"), {679, 0, 2381, 227}, QStringLiteral("科目名"));
    row.addTextBox(QStringLiteral("Text1"), {3061, 0, 1701, 227}, QStringLiteral("小科目分類名"));
    row.addTextBox(QStringLiteral("Text2"), {4876, 0, 1361, 227}, QStringLiteral("部"));
    row.addTextBox(QStringLiteral("Text貸借区分"), {6226, 0, 794, 227}, QStringLiteral("貸借区分"));
    row.addTextBox(QStringLiteral("Text期首残高"), {7133, 0, 1470, 225}, QStringLiteral("期首残高"),
                   Alignment::Right)
        .formatText = df金額Format();
    addPageFooter(QStringLiteral("Section3"), 360);
}

void Report主科目一覧::set期首残高(bool shown) {
    stamp(section(QStringLiteral("Sectionヘッダー")), shown);
    auto& amount = section(QStringLiteral("Section詳細")).control(QStringLiteral("Text期首残高"));
    amount.visible = shown;
    // The constructor set a format too, but it is fetched again so that the report uses what
    // df金額Format returns now, even if the object was built earlier.
    amount.formatText = df金額Format();
}

void Report主科目一覧::set部門(const QString& caption) {
    section(QStringLiteral("Sectionヘッダー")).control(QStringLiteral("Label部門")).caption = caption;
}

Report副科目一覧::Report副科目一覧() {
    caption = QStringLiteral("DataReport1");
    windowRect = {60, 450, 11250, 8070};
    width = 8448;
    font = report::ReportFont{kFont, 9};
    // The lowest column headings reach 907 + 285 = 1192, just inside the band's height of 1193.
    auto& head = addPageHeader(QStringLiteral("Sectionヘッダー"), 1193);
    head.addLabel(QStringLiteral("Label2"), {2494, 57, 3515, 510}, QStringLiteral("副科目一覧"),
                  Alignment::Center)
        .font = report::ReportFont{kFont, 18};
    head.addLabel(QStringLiteral("Label部門"), {284, 56, 2494, 454}, QString()).font =
        report::ReportFont{kFont, 15.75};
    head.addLabel(QStringLiteral("Label会社名"), {57, 510, 6690, 225}, QString());
    head.addLabel(QStringLiteral("Label日付"), {6858, 510, 1470, 225}, QString(), Alignment::Right);
    head.addLabel(QStringLiteral("Label3"), {0, 907, 1020, 285}, QStringLiteral("主科目番号"));
    head.addLabel(QStringLiteral("Label4"), {1077, 850, 1755, 285}, QStringLiteral("主科目名"));
    head.addLabel(QStringLiteral("Label5"), {2324, 850, 1020, 285}, QStringLiteral("副科目番号"));
    head.addLabel(QStringLiteral("Label1"), {3798, 850, 1080, 225}, QStringLiteral("副科目名"));
    head.addLabel(QStringLiteral("Label期首残高"), {5443, 907, 1361, 227}, QStringLiteral("期首残高"));
    // Starting at 57 with a length of 8391, the rules end at 8448, the report's width.
    head.addLine(QStringLiteral("Line1"), 57, 794, 8391, 0);
    head.addLine(QStringLiteral("Line2"), 57, 1136, 8391, 0);

    // The boxes of this group header get no data member of their own, so bindSubAccounts leaves
    // them alone.
    auto& main = addGroup(QStringLiteral("Section主科目"), 345, QStringLiteral("Section7"), 7);
    main.header->addTextBox(QStringLiteral("Text2"), {57, 0, 680, 227}, QStringLiteral("主科目の順番"),
                            Alignment::Right);
    main.header->addTextBox(QStringLiteral("txt主科目"), {907, 0, 1815, 285}, QStringLiteral("主科目名"));
    main.header
        ->addTextBox(QStringLiteral("Text主科目期首残高"), {5386, 0, 1140, 240},
                     QStringLiteral("主科目期首残高"), Alignment::Right)
        .formatText = df金額Format();
    // Underlines the main account's amount with a small overhang: the rule runs from 5329 to 6576,
    // the box from 5386 to 6526.
    main.header->addLine(QStringLiteral("Line3"), 5329, 227, 1247, 0);

    // rst副科目 is only the starting chapter column; bindSubAccounts replaces it and gives the boxes,
    // which have no data member yet, the same one.
    auto& sub = addDetail(QStringLiteral("Section副科目"), 240, QStringLiteral("rst副科目"));
    sub.addTextBox(QStringLiteral("txtコード"), {2381, 0, 900, 225}, QStringLiteral("コード"),
                   Alignment::Right);
    sub.addTextBox(QStringLiteral("txt副科目名"), {3515, 0, 1695, 227}, QStringLiteral("副科目名"));
    sub.addTextBox(QStringLiteral("txt副科目期首残高"), {5386, 0, 1140, 240},
                   QStringLiteral("副科目期首残高"), Alignment::Right)
        .formatText = df金額Format();
    addPageFooter(QStringLiteral("Section3"), 0);
}

void Report副科目一覧::set期首残高(bool shown) {
    stamp(section(QStringLiteral("Sectionヘッダー")), shown);
    // The two amounts sit in different bands and have to switch together. The names are plain char
    // literals, hence the conversion from UTF-8 before each lookup.
    for (auto [band, box] : {std::pair{"Section主科目", "Text主科目期首残高"},
                             std::pair{"Section副科目", "txt副科目期首残高"}}) {
        auto& amount = section(QString::fromUtf8(band)).control(QString::fromUtf8(box));
        amount.visible = shown;
        amount.formatText = df金額Format();
    }
}

void Report副科目一覧::set部門(const QString& caption) {
    section(QStringLiteral("Sectionヘッダー")).control(QStringLiteral("Label部門")).caption = caption;
}

void Report副科目一覧::bindSubAccounts(const QString& member) {
    setDetailDataMember(member);
    auto& sub = section(QStringLiteral("Section副科目"));
    // Rows and values must come from the same column, so a box added to this band has to be added
    // to this list as well.
    for (const char* box : {"txtコード", "txt副科目名", "txt副科目期首残高"})
        sub.control(QString::fromUtf8(box)).dataMember = member;
}
