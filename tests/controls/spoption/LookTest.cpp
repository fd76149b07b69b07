// What a person sees of the option group: rendered offscreen to a PNG under the build folder; every
// option's caption shows whole in its 255-twip label.
#include "GroupFixture.h"
#include "runtime/forms/FontValue.h"
#include "runtime/forms/OleColor.h"
#include "runtime/forms/Twips.h"
#include "tests/support/widgets/Screenshot.h"

namespace {

using GroupLook = GroupFixture;

TEST_F(GroupLook, CaptionsShowWhole) {
    form->setFormFont(QFont(u"ＭＳ Ｐゴシック"_qs, 9));
    group->setGeometry(0, 0, forms::twipsToPixels(4200), forms::twipsToPixels(1300));
    forms::PropertyBag bag;
    bag.write(QStringLiteral("Caption"), u"支払方法"_qs);
    bag.write(QStringLiteral("OptionFont"), forms::fontValue(form->font()));
    load({u"現金"_qs, u"振込"_qs, u"手形"_qs, u"小切手"_qs}, bag);
    group->Value(2);
    const QImage picture = screenshot::save(*group, u"spoption_value"_qs);
    for (int i = 0; i < 4; ++i) {
        forms::Label* caption = group->Label1(i);
        SCOPED_TRACE(caption->text().toStdString());
        // Inside the label: the chosen option frames its caption.
        const QRect area = screenshot::areaOf(*caption, *group).adjusted(1, 1, -1, -1);
        const QRect ink = screenshot::inkBounds(picture, area, caption->palette().color(QPalette::Window));
        EXPECT_TRUE(area.contains(ink));
        EXPECT_EQ(ink.height(), screenshot::uncutInkSize(caption->text(), caption->font()).height());
    }
}

}  // namespace
