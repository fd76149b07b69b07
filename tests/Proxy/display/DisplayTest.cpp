/*
 * Checks what CDisplay puts into the controls of a form and what it returns when it cannot. The
 * fixture's tests run one or more showings, first filling the controls where a later blank or an
 * unchanged value has to be told from the starting state. The DisplayErrors tests build their own
 * display and form. Results are compared as text: empty for success, otherwise the lines that
 * line() composes.
 */
#include "DisplayFixture.h"
#include "runtime/vb/Error.h"

namespace {

QString member(forms::Control* control, const char* name) { return vb::CStr(control->getMember(name)); }

// The shape of a reported failure: name, number and description separated by tabs and ended by a
// line break.
QString line(const QString& name, int number, const QString& description) {
    return name + u'\t' + QString::number(number) + u'\t' + description + u'\n';
}

const QString kShow = QStringLiteral("IDisplay_sfDatasetShow");

}  // namespace

// The combo box takes its entries from a showing of "D" and its selection from the later showing
// of "H"; controls of another dataset and a digits-only Tag are left alone.
TEST_F(DisplayFixture, ShowsEveryKindOfControl) {
    const auto sub = detail(3);
    // The detail has to be shown first: the combo box can select the header's value only among
    // entries it already holds.
    ASSERT_EQ(show(QStringLiteral("D"), nullptr, sub), QString());
    EXPECT_EQ(cbo->listCount(), 3);
    EXPECT_EQ(cbo->itemData(1), 20);
    EXPECT_EQ(lst->itemText(2), QStringLiteral("社員3"));
    // Three records below the caption row make four rows, so the third record is in row 3.
    EXPECT_EQ(grd->rows(), 4);
    EXPECT_EQ(grd->textMatrix(2, 0), QStringLiteral("社員2"));
    EXPECT_EQ(grd->textMatrix(3, 1), QStringLiteral("30"));
    // The showing reads the detail through and leaves it at its end; the next call passes the same
    // recordset again.
    EXPECT_TRUE(sub->eof());

    ASSERT_EQ(show(QStringLiteral("H"), filledHeader(), sub), QString());
    EXPECT_EQ(txt->text(), QStringLiteral("山田"));
    EXPECT_EQ(txtAmount->text(), QStringLiteral("1,234,567"));
    EXPECT_EQ(member(lbl, "Caption"), QStringLiteral("山田"));
    // Entry 1 is the one whose item data was 20 above: the selection goes by the ID, not by the
    // text.
    EXPECT_EQ(cbo->listIndex(), 1);
    EXPECT_EQ(stb->text, QStringLiteral("12.5"));
    EXPECT_EQ(opt->value, 3);
    EXPECT_EQ(hiz->date, QStringLiteral("2026/12/13"));
    EXPECT_EQ(chk->value, 1);
    EXPECT_EQ(del->value, 1);
    // The form itself is never shown, so isVisible() would be false in any case; isVisibleTo asks
    // whether the control would show along with the form.
    EXPECT_TRUE(del->isVisibleTo(form.get()));
    EXPECT_EQ(other->text(), QStringLiteral("keep"));
    EXPECT_EQ(digits->text(), QStringLiteral("keep"));
}

TEST_F(DisplayFixture, NullValuesShowAsBlanks) {
    ASSERT_EQ(show(QStringLiteral("D"), nullptr, detail(2)), QString());
    // The controls get values first, so that the blanks expected below cannot simply be their
    // starting state.
    cbo->setListIndex(0);
    txt->setText(QStringLiteral("x"));
    hiz->date = QStringLiteral("2020/01/01");
    opt->value = 2;
    const auto head = header();
    // A row with no field set. This differs from a header without rows, which leaves more of the
    // controls as they are.
    head->addNew();
    head->update();
    ASSERT_EQ(show(QStringLiteral("H"), head, nullptr), QString());
    EXPECT_EQ(txt->text(), QString());
    EXPECT_EQ(txtAmount->text(), QString());
    EXPECT_EQ(member(lbl, "Caption"), QString());
    EXPECT_EQ(cbo->listIndex(), -1);
    EXPECT_EQ(stb->text, QString());
    // The group accepts only 1 to 3, so a Null leaves the 2 set above, not the starting 1.
    EXPECT_EQ(opt->value, 2);
    EXPECT_EQ(hiz->date, QString());
    EXPECT_EQ(chk->value, 2);
    // The check box double turns anything but 1 into 2, but this one stores what it is given, so
    // the 2 was written by the display.
    EXPECT_EQ(del->value, 2);
    EXPECT_FALSE(del->isVisibleTo(form.get()));
}

TEST_F(DisplayFixture, HeaderWithoutRowsBlanksOnlyTextBoxesAndLabels) {
    // Filled first, so that the controls which keep their value can be told from those that are
    // blanked.
    ASSERT_EQ(show(QStringLiteral("H"), filledHeader(), nullptr), QString());
    ASSERT_EQ(show(QStringLiteral("H"), header(), nullptr), QString());
    EXPECT_EQ(txt->text(), QString());
    EXPECT_EQ(member(lbl, "Caption"), QString());
    EXPECT_EQ(stb->text, QStringLiteral("12.5"));
    EXPECT_EQ(hiz->date, QStringLiteral("2026/12/13"));
    EXPECT_EQ(chk->value, 1);
}

TEST_F(DisplayFixture, EmptyDetailClearsListsAndLeavesGrids) {
    ASSERT_EQ(show(QStringLiteral("D"), nullptr, detail(2)), QString());
    ASSERT_EQ(show(QStringLiteral("D"), nullptr, detail(0)), QString());
    EXPECT_EQ(cbo->listCount(), 0);
    EXPECT_EQ(lst->listCount(), 0);
    // The caption row and the two records of the first showing are still there, whereas the lists
    // above were emptied.
    EXPECT_EQ(grd->rows(), 3);
}

TEST_F(DisplayFixture, BlankingClearsEveryBoundControl) {
    ASSERT_EQ(show(QStringLiteral("D"), nullptr, detail(2)), QString());
    ASSERT_EQ(show(QStringLiteral("H"), filledHeader(), nullptr), QString());
    // Makes sure an entry is selected, so that the -1 below is the work of the blanking.
    cbo->setListIndex(1);
    ASSERT_EQ(display.sfSet白紙(), QString());
    EXPECT_EQ(txt->text(), QString());
    EXPECT_EQ(member(lbl, "Caption"), QString());
    EXPECT_EQ(cbo->listIndex(), -1);
    // Only the selection is dropped; the entries from the detail stay, as do the grid's rows
    // below.
    EXPECT_EQ(cbo->listCount(), 2);
    EXPECT_EQ(stb->text, QString());
    EXPECT_EQ(opt->value, 3);  // the group ignores 0 and keeps its choice
    EXPECT_EQ(hiz->date, QString());
    EXPECT_EQ(chk->value, 2);
    EXPECT_EQ(del->value, 2);
    EXPECT_EQ(other->text(), QString());  // bound with ONE, to whichever dataset
    EXPECT_EQ(digits->text(), QStringLiteral("keep"));
    EXPECT_EQ(grd->textMatrix(1, 0), QStringLiteral("社員1"));
}

// The cases share one display and build on each other: no form is accepted until the last step.
// Negative numbers are the display's own codes; positive ones are runtime errors, whose text is
// taken from vb::Error.
TEST(DisplayErrors, FormAndDatasetAreRequired) {
    testApp();
    CDisplay display;
    EXPECT_EQ(display.sfDatasetShow(QStringLiteral("H")),
              line(kShow, -1, QStringLiteral("表示フォームの設定がありません")));
    // Unlike a showing, which reports a missing form under its own code -1, blanking reports
    // runtime error 91.
    EXPECT_EQ(display.sfSet白紙(),
              line(QStringLiteral("IDisplay_sfSet白紙"), 91, vb::Error(91).description()));
    EXPECT_EQ(display.sfSetForm(vb::Variant::null()),
              line(QStringLiteral("IDisplay_sfSetForm"), -1, QStringLiteral("Null値です")));
    EXPECT_EQ(display.sfSetForm(QStringLiteral("x")),
              line(QStringLiteral("IDisplay_sfSetForm"), -2, QStringLiteral("Formではありません")));
    EXPECT_EQ(display.sfSetrstHeader(5),
              line(QStringLiteral("IDisplay_sfSetrstHeader"), 424, vb::Error(424).description()));
    forms::Form form;
    ASSERT_EQ(display.sfSetForm(formReference(&form)), QString());
    // With a form set, the empty dataset name is the one thing left to refuse.
    EXPECT_EQ(display.sfDatasetShow(QString()), line(kShow, -2, QStringLiteral("strDatasetが空です")));
}

// Forms with one bound control each, for the failures at the end of a showing.
struct NothingShownCase {
    const char* name;
    const char* tag;
    bool grid;
    // The number expected in the result. It also picks the control: without the grid flag, -4
    // makes a button and -5 a text box.
    int step;
};

TEST(DisplayErrors, NothingShownIsReported) {
    testApp();
    const std::vector<NothingShownCase> cases = {
        {"button bound with ONE", ";ONEH;FN名前;", false, -4},
        {"text box bound with ALL", ";ALLH;", false, -5},
        {"grid whose captions match no field", ";ALLH;", true, -5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        forms::Form form;
        forms::Control* control = nullptr;
        if (c.grid) {
            auto* grid = new forms::FlexGrid(&form);
            grid->setCols(1);
            // No field has this name, so the column finds nothing to take and the grid counts as
            // not shown.
            grid->setTextMatrix(0, 0, QStringLiteral("無い列"));
            control = grid;
        } else if (c.step == -4) {
            control = new ButtonDouble(&form);
        } else {
            control = new forms::TextBox(&form);
        }
        control->setTag(QString::fromUtf8(c.tag));
        CDisplay display;
        ASSERT_EQ(display.sfSetForm(formReference(&form)), QString());
        display.sfSetrstHeader(vb::Variant(DisplayFixture::filledHeader()));
        display.sfSetrstSub(vb::Variant(DisplayFixture::filledHeader()));
        // Null means there is no header to show, so for the -5 cases only the detail is left to be
        // shown and to report the failure.
        if (c.step == -5) display.sfSetrstHeader(vb::Variant::null());
        EXPECT_EQ(display.sfDatasetShow(QStringLiteral("H")),
                  line(kShow, c.step, QStringLiteral("Hのデータは1つも表示されませんでした")));
    }
}

// A malformed Tag does not stop the walk; the result carries the last such failure.
TEST_F(DisplayFixture, TagFailureIsReportedAfterTheWalk) {
    // Added after SetUp gave the form to the display, so the showing has to look up the controls
    // when it runs. One Tag has no FN part, the other lacks the closing semicolon.
    auto* bad1 = add<forms::TextBox>("bad1", ";ONEH;");
    auto* bad2 = add<forms::TextBox>("bad2", ";ONEH;FN名前");
    (void)bad1;
    (void)bad2;
    const QString result = show(QStringLiteral("H"), filledHeader(), nullptr);
    // Failures are chained from the inside out: the Tag reader's own line, " | ", then the line of
    // the showing that called it. Two Tags are bad, yet only one failure is carried.
    EXPECT_EQ(result, line(QStringLiteral("sfGetTagStr"), -3, QStringLiteral("書式エラー ONE-FN")) +
                          QStringLiteral(" | ") +
                          line(kShow, -3, QStringLiteral("IDisplay_sfGetTagStrの呼び出しでエラー")));
    EXPECT_EQ(txt->text(), QStringLiteral("山田"));
}

// A failure inside the walk names the control and its Tag.
TEST_F(DisplayFixture, UnexpectedFailureNamesTheControl) {
    // HF names a field the detail does not have. The one record makes the list try to read it,
    // which raises 3265, ADO's number for an item not found in a collection.
    lst->setTag(QStringLiteral(";ALLD;HF無い;"));
    const QString result = show(QStringLiteral("D"), nullptr, detail(1));
    EXPECT_TRUE(
        result.startsWith(QStringLiteral("IDisplay_sfDatasetShow CntName:lst  Tag:;ALLD;HF無い;\t3265\t")))
        << result.toStdString();
}

// The property slots take the form and the recordsets; reading them gives nothing back.
TEST_F(DisplayFixture, PropertiesTakeValuesInAndGiveNothingBack) {
    // Nothing takes away the form set in SetUp, and the display then answers as one that never had
    // a form.
    display.setFrmTarget(vb::Variant::nothing());
    EXPECT_EQ(display.sfDatasetShow(QStringLiteral("H")),
              line(kShow, -1, QStringLiteral("表示フォームの設定がありません")));
    // The property throws where sfSetForm returns the failure as text.
    EXPECT_THROW(display.setFrmTarget(QStringLiteral("x")), vb::Error);

    display.setFrmTarget(formReference(form.get()));
    display.setRstHeader(vb::Variant(filledHeader()));
    display.setRstSub(vb::Variant::null());
    ASSERT_EQ(display.sfDatasetShow(QStringLiteral("H")), QString());
    EXPECT_EQ(txt->text(), QStringLiteral("山田"));
    // The form slot reads as Nothing and the recordset slots as Empty, even though all three were
    // set and a showing has just used them.
    EXPECT_TRUE(display.frmTarget().isNothing());
    EXPECT_TRUE(display.rstHeader().isEmpty());
    EXPECT_TRUE(display.rstSub().isEmpty());

    // Null through the property is "nothing to show", as through sfSetrstHeader.
    txt->setText(QStringLiteral("x"));
    display.setRstHeader(vb::Variant::null());
    ASSERT_EQ(display.sfDatasetShow(QStringLiteral("H")), QString());
    // The text stays, whereas a header recordset without rows would have blanked it.
    EXPECT_EQ(txt->text(), QStringLiteral("x"));
}
