// What a person sees of the input box: each state rendered offscreen to a PNG under the build folder
// and checked at the pixels that matter.
#include <QPainter>
#include <functional>

#include "BoxFixture.h"
#include "controls/supertb/InnerTextBox.h"
#include "runtime/forms/OleColor.h"
#include "runtime/vb/Convert.h"
#include "tests/support/widgets/Screenshot.h"

using namespace lumeno;

namespace {

const QColor kYellow(255, 255, 0);
const QColor kWhite(255, 255, 255);

class Look : public BoxTest {
protected:
    // The boxes take the screens' font from the form, as the designs give it.
    void SetUp() override {
        BoxTest::SetUp();
        form->setFormFont(QFont(u"ＭＳ Ｐゴシック"_qs, 9));
        showForm();
    }

    // The inside of the text box's frame, in the picture of the box.
    static QRect insideFrame(SuperTB* box) {
        return screenshot::areaOf(*box->Text1(), *box).adjusted(2, 2, -2, -2);
    }

    // The size of the text's ink inside the box's frame.
    static QSize inkSize(SuperTB* box, const QImage& picture) {
        return screenshot::inkBounds(picture, insideFrame(box), forms::oleToQColor(box->BackColor())).size();
    }

    // The ink the same text takes in a box of the same design with room to spare: what shows uncut.
    QSize roomyInkSize(const Stored& stored, const QString& text) {
        SuperTB* roomy = makeBox(stored, 6000, 1200);
        roomy->show();
        roomy->Text(text);
        const QSize size = inkSize(roomy, roomy->grab().toImage());
        delete roomy;
        return size;
    }
};

// A captionless box (the date control's boxes, more than half of all fields) is its text box: nothing
// covers it, a click in its middle reaches it, and a four-digit year shows whole in 500 twips.
TEST_F(Look, ACaptionlessBoxIsItsTextBox) {
    const struct {
        const char* name;
        int width;
        const char16_t* text;
    } cases[] = {{"captionless_year", 500, u"2024"}, {"captionless_month", 300, u"12"}, {"empty", 2415, u""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Stored design = {{"Caption", ""}, {"BackColor", int32_t{0xFFFFFF}}};
        SuperTB* box = makeBox(design, c.width, 255);
        box->Text(QString::fromUtf16(c.text));
        const QImage picture = screenshot::save(*box, QStringLiteral("supertb_") + c.name);
        EXPECT_EQ(screenshot::widgetAtCentreOf(*box->Text1()), box->Text1());
        EXPECT_EQ(inkSize(box, picture), roomyInkSize(design, QString::fromUtf16(c.text)));
        const QPoint middle = box->Text1()->mapTo(form.get(), box->Text1()->rect().center());
        QTest::mouseClick(form->childAt(middle), Qt::LeftButton, {}, box->Text1()->rect().center());
        EXPECT_EQ(QApplication::focusWidget(), box->Text1());
    }
}

// Captions above or at the left of the box show whole: no glyph row cut at the caption's bottom edge,
// and the box below or beside the caption is not covered by it.
TEST_F(Look, CaptionsShowWholeAboveAndBeside) {
    SuperTB* above = makeBox({{"Caption", "ログイン名"}, {"CaptionHeight", int16_t{200}}}, 2655, 735);
    SuperTB* beside = makeBox({{"Caption", "金額"},
                               {"UpDownOrRightLeft", int16_t{1}},
                               {"CaptionWidth", int16_t{600}},
                               {"CaptionTop", int16_t{50}},
                               {"FieldType", カンマ付数値},
                               {"Alignment", int16_t{1}}},
                              2415, 375);
    beside->Text(u"1234567"_qs);
    for (SuperTB* box : {above, beside}) {
        const QString name = box == above ? u"supertb_caption_above"_qs : u"supertb_caption_beside"_qs;
        SCOPED_TRACE(name.toStdString());
        const QImage picture = screenshot::save(*box, name);
        EXPECT_EQ(screenshot::widgetAtCentreOf(*box->Text1()), box->Text1());
        const QRect area = screenshot::areaOf(*box->Label1(), *box);
        const QRect ink = screenshot::inkBounds(picture, area, forms::oleToQColor(box->CaptionBackColor()));
        EXPECT_TRUE(area.contains(ink));
        EXPECT_EQ(ink.height(), screenshot::uncutInkSize(box->Caption(), box->CaptionFont()).height());
    }
}

// The focus colour fills the box while it has the focus; a locked box keeps its background.
TEST_F(Look, TheFocusColourFillsTheBox) {
    const Stored design = {
        {"Caption", ""}, {"ChangeColorOk", true}, {"FieldType", 文字}, {"SelectOnEntry", false}};
    SuperTB* open = makeBox(design, 2415, 375);
    Stored lockedDesign = design;
    lockedDesign.push_back({"Locked", true});
    SuperTB* locked = makeBox(lockedDesign, 2415, 375);
    open->Text(u"摘要の文字"_qs);
    locked->Text(u"変更不可"_qs);
    enter(open);
    const QImage focused = screenshot::save(*open, u"supertb_focused"_qs);
    EXPECT_GT(screenshot::share(focused, insideFrame(open), kYellow), 0.7);
    enter(locked);
    const QImage lockedPicture = screenshot::save(*locked, u"supertb_locked"_qs);
    EXPECT_EQ(screenshot::share(lockedPicture, insideFrame(locked), kYellow), 0);
}

// A disabled box shows its text in grey on its own background; an enabled one in its text colour.
TEST_F(Look, ADisabledBoxShowsGreyText) {
    SuperTB* enabled = makeBox({{"Caption", ""}, {"BackColor", int32_t{0xFFFFFF}}}, 2415, 375);
    SuperTB* disabled =
        makeBox({{"Caption", ""}, {"BackColor", int32_t{0xFFFFFF}}, {"Enabled", false}}, 2415, 375);
    for (SuperTB* box : {enabled, disabled}) box->Text(u"12345"_qs);
    const QImage on = screenshot::save(*enabled, u"supertb_value"_qs);
    const QImage off = screenshot::save(*disabled, u"supertb_disabled"_qs);
    const QColor black(0, 0, 0);
    const QColor grey = forms::oleToQColor(0x80000011u);
    EXPECT_GT(screenshot::share(on, insideFrame(enabled), black, 40), 0.01);
    EXPECT_EQ(screenshot::share(off, insideFrame(disabled), black, 40), 0);
    EXPECT_GT(screenshot::share(off, insideFrame(disabled), grey, 40), 0.01);
    EXPECT_GT(screenshot::share(off, insideFrame(disabled), kWhite), 0.7);
}

// Appearance 0 draws one flat line around the box, 1 the sunken two-line frame; BorderStyle 0 none.
TEST_F(Look, FlatAndThreeDimensionalFrames) {
    const struct {
        const char* name;
        int16_t borderStyle;
        int16_t appearance;
        uint32_t outerTop, innerTop, outerBottom;
    } cases[] = {
        {"supertb_flat", 1, 0, 0x80000006u, 0xFFFFFFu, 0x80000006u},
        {"supertb_3d", 1, 1, 0x80000010u, 0x80000015u, 0x80000014u},
        {"supertb_borderless", 0, 1, 0xFFFFFFu, 0xFFFFFFu, 0xFFFFFFu},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SuperTB* box = makeBox({{"Caption", ""},
                                {"BackColor", int32_t{0xFFFFFF}},
                                {"BorderStyle", c.borderStyle},
                                {"Appearance", c.appearance}},
                               1500, 375);
        const QImage picture = screenshot::save(*box, QString::fromLatin1(c.name));
        const QRect r = screenshot::areaOf(*box->Text1(), *box);
        const int x = r.center().x();
        EXPECT_EQ(picture.pixelColor(x, r.top()), forms::oleToQColor(c.outerTop));
        EXPECT_EQ(picture.pixelColor(x, r.top() + 1), forms::oleToQColor(c.innerTop));
        EXPECT_EQ(picture.pixelColor(x, r.bottom()), forms::oleToQColor(c.outerBottom));
    }
}

// A right-aligned box shows its text against its right edge, whatever its border.
TEST_F(Look, ARightAlignedBoxShowsItsText) {
    for (int16_t border : {int16_t{1}, int16_t{0}}) {
        SCOPED_TRACE(border);
        SuperTB* box = makeBox({{"Caption", ""},
                                {"BackColor", int32_t{0xFFFFFF}},
                                {"BorderStyle", border},
                                {"FieldType", カンマ付数値},
                                {"Alignment", int16_t{1}}},
                               1500, 375);
        box->Text(u"1234567"_qs);
        const QImage picture =
            screenshot::save(*box, border ? u"supertb_right"_qs : u"supertb_right_borderless"_qs);
        const QRect ink = screenshot::inkBounds(picture, insideFrame(box), kWhite);
        ASSERT_FALSE(ink.isEmpty());
        EXPECT_GT(ink.center().x(), insideFrame(box).center().x());
        EXPECT_EQ(ink.size(),
                  roomyInkSize({{"Caption", ""}, {"BackColor", int32_t{0xFFFFFF}}}, u"1,234,567"_qs));
    }
}

// An amount box as narrow as a slip line's tax column shows the largest tax whole, in a smaller size
// of its font; a figure that fits is drawn at the font's own size. Font keeps the font the box was
// given.
TEST_F(Look, AnAmountWiderThanItsBoxShowsWholeInASmallerSize) {
    SuperTB* box =
        makeBox({{"Caption", ""}, {"FieldType", カンマ付数値}, {"Alignment", int16_t{1}}}, 855, 270);
    box->setAmountDigits(kAmountDigits);
    showForm();
    const QFont given = box->Font();
    box->Text(u"-9090909090"_qs);
    screenshot::save(*box, u"supertb_amount_fitted"_qs);
    QLineEdit* text = box->Text1();
    ASSERT_EQ(text->displayText(), u"-9,090,909,090"_qs);
    const int room = text->contentsRect().marginsRemoved(text->textMargins()).width() - 2 * 2 - 1;
    EXPECT_LE(QFontMetrics(text->font()).horizontalAdvance(text->displayText()), room);
    EXPECT_LT(text->font().pixelSize() > 0 ? text->font().pixelSize() : text->font().pointSizeF(),
              given.pixelSize() > 0 ? given.pixelSize() : given.pointSizeF());
    EXPECT_EQ(box->Font(), given);
    box->Text(u"1080"_qs);
    EXPECT_EQ(text->font(), given);
}

// An amount shows the yen sign on screen; Text and the stored design keep the texts as they are.
TEST_F(Look, AnAmountShowsTheYenSign) {
    SuperTB* amount = makeBox(
        {{"Caption", ""}, {"FieldType", 通貨}, {"DispOnly", true}, {"Alignment", int16_t{1}}}, 2415, 375);
    amount->Text(u"1234567"_qs);
    screenshot::save(*amount, u"supertb_currency"_qs);
    EXPECT_EQ(shown(amount), u"\u00A51,234,567"_qs);
    EXPECT_EQ(amount->Text(), u"1234567"_qs);
    forms::PropertyBag bag;
    amount->WriteProperties(bag);
    EXPECT_EQ(vb::CStr(bag.read(QStringLiteral("Text"), QString())), u"\\1,234,567"_qs);
}

}  // namespace

// The frame is the lines a one-pixel pen draws around the box (top and left in one colour, bottom and
// right in the other, in that order), pixel for pixel: at any place on the picture, clipped or not, on
// a picture of twice the pixels, and for a box too small to have an inside.
TEST_F(Look, TheFrameIsTheLinesOfAOnePixelPen) {
    struct Ring {
        int inset;
        uint32_t topLeft, bottomRight;
    };
    const std::vector<Ring> flat = {{0, 0x80000006u, 0x80000006u}};
    const std::vector<Ring> sunken = {{0, 0x80000010u, 0x80000014u}, {1, 0x80000015u, 0x80000016u}};
    const struct {
        const char* name;
        int16_t appearance;
        QSize size;
        QPoint at;
        QRect clip;  // empty: none
        qreal pixelRatio;
    } cases[] = {
        {"flat", 0, {73, 18}, {0, 0}, {}, 1},
        {"sunken", 1, {73, 18}, {0, 0}, {}, 1},
        {"flat_placed", 0, {49, 18}, {37, 5}, {}, 1},
        {"sunken_placed", 1, {33, 18}, {12, 21}, {}, 1},
        {"flat_clipped", 0, {73, 18}, {4, 2}, {10, 0, 30, 12}, 1},
        {"sunken_clipped", 1, {73, 18}, {4, 2}, {0, 8, 60, 40}, 1},
        {"sunken_tiny", 1, {2, 2}, {3, 3}, {}, 1},
        {"flat_one_pixel", 0, {1, 1}, {3, 3}, {}, 1},
        {"sunken_thin", 1, {3, 18}, {3, 3}, {}, 1},
        {"sunken_twice_the_pixels", 1, {73, 18}, {4, 2}, {}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SuperTB* box = makeBox({{"Caption", ""}, {"BorderStyle", int16_t{1}}, {"Appearance", c.appearance}});
        auto* text = dynamic_cast<InnerTextBox*>(box->Text1());
        ASSERT_NE(text, nullptr);
        text->resize(c.size);
        const auto picture = [&](const std::function<void(QPainter&)>& paint) {
            QImage image(QSize(120, 50) * c.pixelRatio, QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(c.pixelRatio);
            image.fill(QColor(200, 120, 40));
            QPainter painter(&image);
            if (!c.clip.isEmpty()) painter.setClipRect(c.clip);
            painter.translate(c.at);
            paint(painter);
            return image;
        };
        const QImage byBox = picture([&](QPainter& painter) { text->paintOver(painter); });
        const QImage byLines = picture([&](QPainter& painter) {
            for (const Ring& ring : c.appearance == 0 ? flat : sunken) {
                const QRect r =
                    QRect(QPoint(), c.size).adjusted(ring.inset, ring.inset, -ring.inset, -ring.inset);
                painter.setPen(forms::oleToQColor(ring.topLeft));
                painter.drawLine(r.topLeft(), r.topRight());
                painter.drawLine(r.topLeft(), r.bottomLeft());
                painter.setPen(forms::oleToQColor(ring.bottomRight));
                painter.drawLine(r.bottomLeft(), r.bottomRight());
                painter.drawLine(r.topRight(), r.bottomRight());
            }
        });
        EXPECT_TRUE(byBox == byLines);
    }
}
