// What a person sees of the date control: each state rendered offscreen to a PNG under the build
// folder and checked at the pixels that matter.
#include "HizukeFixture.h"
#include "runtime/forms/FontValue.h"
#include "runtime/forms/OleColor.h"
#include "tests/support/widgets/Screenshot.h"

namespace {

const QColor kYellow(255, 255, 0);

class HizukeLook : public HizukeTest {
protected:
    // The controls take the screens' font from the form, as the designs give it.
    void SetUp() override {
        HizukeTest::SetUp();
        form->setFormFont(QFont(u"ＭＳ Ｐゴシック"_qs, 9));
    }

    QImage save(const QString& name) { return screenshot::save(*ctl, u"hizuke_"_qs + name); }

    // The inside of a box's frame, in the picture of the control.
    QRect insideFrame(lumeno::SuperTB* box) const {
        return screenshot::areaOf(*box->Text1(), *ctl).adjusted(2, 2, -2, -2);
    }

    // The ink of a box's text, and the ink the same text takes in a box with room to spare.
    QSize inkSize(lumeno::SuperTB* box, const QImage& picture) const {
        return screenshot::inkBounds(picture, insideFrame(box), forms::oleToQColor(box->BackColor())).size();
    }
    QSize roomyInkSize(lumeno::SuperTB* like) {
        auto* roomy = new lumeno::SuperTB(form.get());
        forms::PropertyBag design;
        design.write(QStringLiteral("Caption"), QString());
        design.write(QStringLiteral("Font"), forms::fontValue(like->Font()));
        roomy->ReadProperties(design);
        roomy->setGeometry(0, 0, 300, 80);
        roomy->show();
        roomy->Text(like->Text());
        const QImage picture = roomy->grab().toImage();
        const QRect inside = screenshot::areaOf(*roomy->Text1(), *roomy).adjusted(2, 2, -2, -2);
        const QSize size =
            screenshot::inkBounds(picture, inside, forms::oleToQColor(roomy->BackColor())).size();
        delete roomy;
        return size;
    }

    void expectBoxesUncovered() {
        for (lumeno::SuperTB* box : {ctl->年(), ctl->月(), ctl->日()})
            EXPECT_EQ(screenshot::widgetAtCentreOf(*box->Text1()), box->Text1()) << box->name().toStdString();
    }
};

// Western and era rows, with and without a caption: every box shows its text whole and a click in its
// middle reaches it; the caption shows whole in its 200-twip band.
TEST_F(HizukeLook, RowsInBothModes) {
    const struct {
        const char* name;
        Stored stored;
    } cases[] = {
        {"empty", {}},
        {"value",
         {{"Caption", "伝票日付"},
          {"Week", true},
          {"MyDate", vb::Variant::date(vb::toDateSerial(QDate(2024, 2, 29)))}}},
        {"era",
         {{"Reki", int32_t{1}},
          {"Week", true},
          {"MyDate", vb::Variant::date(vb::toDateSerial(QDate(2024, 2, 29)))}}},
        {"era_caption",
         {{"Reki", int32_t{1}},
          {"Caption", "開始日"},
          {"MyDate", vb::Variant::date(vb::toDateSerial(QDate(2019, 5, 1)))}}},
    };
    showForm();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        load(c.stored);
        const QImage picture = save(QString::fromLatin1(c.name));
        expectBoxesUncovered();
        for (lumeno::SuperTB* box : {ctl->年(), ctl->月(), ctl->日()}) {
            if (box->Text().isEmpty()) continue;
            EXPECT_EQ(inkSize(box, picture), roomyInkSize(box)) << box->name().toStdString();
        }
        if (ctl->Caption().isEmpty()) continue;
        const QRect band = screenshot::areaOf(*ctl->Label1(), *ctl);
        const QRect ink =
            screenshot::inkBounds(picture, band, forms::oleToQColor(forms::syscolor::ButtonFace));
        EXPECT_TRUE(band.contains(ink));
        EXPECT_EQ(ink.height(), screenshot::uncutInkSize(ctl->Caption(), ctl->CaptionFont()).height());
    }
}

// The focus colour fills the box that has the focus; a locked date keeps its colours and its era.
TEST_F(HizukeLook, FocusedLockedAndDisabled) {
    showForm();
    load({{"ChangeColorOk", true}});
    other->setFocus();
    ctl->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(focused(), ctl->年()->Text1());
    const QImage focusedPicture = save(u"focused"_qs);
    EXPECT_GT(screenshot::share(focusedPicture, insideFrame(ctl->年()), kYellow), 0.7);

    load({{"Reki", int32_t{1}},
          {"ChangeColorOk", true},
          {"Locked", true},
          {"MyDate", vb::Variant::date(vb::toDateSerial(QDate(2024, 2, 29)))}});
    ctl->日()->Text1()->setFocus(Qt::MouseFocusReason);
    const QImage lockedPicture = save(u"locked"_qs);
    EXPECT_EQ(screenshot::share(lockedPicture, insideFrame(ctl->日()), kYellow), 0);
    EXPECT_TRUE(ctl->cmb元号()->locked());

    load({{"Enabled", false}, {"MyDate", vb::Variant::date(vb::toDateSerial(QDate(2024, 2, 29)))}});
    const QImage disabledPicture = save(u"disabled"_qs);
    const QColor black(0, 0, 0);
    for (lumeno::SuperTB* box : {ctl->年(), ctl->月(), ctl->日()})
        EXPECT_EQ(screenshot::share(disabledPicture, insideFrame(box), black, 40), 0)
            << box->name().toStdString();
    EXPECT_FALSE(ctl->cmb元号()->isEnabled());
}

}  // namespace
