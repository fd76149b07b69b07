/*
 * Checks that a report prints the rows of an in-memory recordset as the recordset shows them. The
 * helpers build a filled recordset and a two-column layout; a test hands the recordset to
 * setDataSource and compares the texts of the first page with a list in print order. The first
 * test covers filter, sort and the untouched position, the second a chapter column whose child
 * recordsets feed the detail section of a group.
 */
#include <gtest/gtest.h>

#include "runtime/ado/Recordset.h"
#include "runtime/report/Report.h"

namespace {

std::shared_ptr<ado::Recordset> accounts() {
    auto rs = std::make_shared<ado::Recordset>();
    // The fields are appended before open, and open gets neither statement nor connection: the
    // recordset lives in memory, and its rows come from the addNew, setValue, update cycle below.
    rs->fields().append("順番", ado::adInteger);
    rs->fields().append("科目名", ado::adVarWChar, 20);
    rs->fields().append("Enabled", ado::adInteger);
    rs->open();
    // Account 110 is the one row with Enabled 2, so a filter on 1 has something to drop.
    const struct {
        int number;
        const char16_t* name;
        int enabled;
    } rows[] = {{100, u"現金", 1}, {110, u"小口現金", 2}, {120, u"当座預金", 1}, {130, u"普通預金", 1}};
    for (const auto& row : rows) {
        rs->addNew();
        rs->setValue("順番", row.number);
        rs->setValue("科目名", QString::fromUtf16(row.name));
        rs->setValue("Enabled", row.enabled);
        rs->update();
    }
    return rs;
}

std::shared_ptr<report::Report> listReport() {
    auto report = std::make_shared<report::Report>();
    auto& detail = report->addDetail("Section詳細", 270);
    detail.addTextBox("Text番号", {0, 0, 567, 227}, "順番");
    detail.addTextBox("Text科目名", {679, 0, 2381, 227}, "科目名");
    return report;
}

TEST(RecordsetRows, PrintsTheRowsTheRecordsetShowsAndLeavesItsPosition) {
    auto rs = accounts();
    rs->setFilter("[Enabled]=1");
    rs->setSort("順番 DESC");
    // The filter leaves 130, 120 and 100 in descending order, and moveLast stands on the third.
    // The report must still print from the first row, and the position must read 3 afterwards.
    rs->moveLast();
    auto report = listReport();
    report->setDataSource(*rs);
    EXPECT_EQ(report->document().pages[0].textList(),
              (QStringList{"130", QStringLiteral(u"普通預金"), "120", QStringLiteral(u"当座預金"), "100",
                           QStringLiteral(u"現金")}));
    EXPECT_EQ(rs->absolutePosition(), 3);
}

TEST(RecordsetRows, GivesTheChildRowsOfAChapterColumn) {
    auto parent = std::make_shared<ado::Recordset>();
    parent->fields().append("主科目名", ado::adVarWChar, 20);
    parent->fields().append("rst副科目", ado::adChapter);
    parent->open();
    for (const char16_t* name : {u"普通預金", u"売掛金"}) {
        auto children = std::make_shared<ado::Recordset>();
        children->fields().append("副科目名", ado::adVarWChar, 20);
        children->open();
        for (const char16_t* bank : {u"A銀行", u"B銀行"}) {
            children->addNew();
            children->setValue("副科目名", QString::fromUtf16(name) + QString::fromUtf16(bank));
            children->update();
        }
        parent->addNew();
        parent->setValue("主科目名", QString::fromUtf16(name));
        // The chapter value is the child recordset itself, wrapped in a Variant; the detail
        // section names this field as its source.
        parent->setValue("rst副科目", vb::Variant(children));
        parent->update();
    }
    auto report = std::make_shared<report::Report>();
    report->addGroup("Section主科目", 345, "Section7", 7)
        .header->addTextBox("txt主科目", {907, 0, 1815, 285}, "主科目名");
    report->addDetail("Section副科目", 240, "rst副科目")
        .addTextBox("txt副科目名", {3515, 0, 1695, 227}, "副科目名");
    report->setDataSource(*parent);
    // Every parent name comes from the group header and is followed by its own two children, which
    // makes six texts in all.
    EXPECT_EQ(
        report->document().pages[0].textList(),
        QStringList(QString::fromUtf16(u"普通預金,普通預金A銀行,普通預金B銀行,売掛金,売掛金A銀行,売掛金B銀行")
                        .split(u',')));
}

}  // namespace
