/*
 * Builds the titled frames and the option groups of the ledger screens from measures in twips. An
 * option group collects all its properties in a bag, takes them in one go and is then placed.
 */
#include "client/reports/LedgerScreenParts.h"

#include <algorithm>

#include "client/context/ui/TwipsLayout.h"
#include "controls/spoption/ControlSPOption.h"
#include "runtime/forms/Frame.h"
#include "runtime/forms/PropertyBag.h"

forms::Frame* newLedgerFrame(QWidget* parent, const QString& name, const QString& title, QRect twips) {
    auto* frame = new forms::Frame(parent);
    frame->setName(name);
    frame->setTitle(title);
    placeTwips(frame, twips.x(), twips.y(), twips.width(), twips.height());
    return frame;
}

ravisco::ControlSPOption* newLedgerOptionGroup(QWidget* parent, int index, const QString& caption,
                                               std::initializer_list<const char16_t*> texts, QRect twips,
                                               int step, bool lastTakesRest) {
    auto* group = new ravisco::ControlSPOption(parent);
    group->setName(QStringLiteral("ControlSPOption1"));
    group->setIndex(int16_t(index));
    forms::PropertyBag bag;
    bag.write(QStringLiteral("Caption"), caption);
    int n = 1;
    for (const char16_t* text : texts) {
        bag.write(QStringLiteral("OP%1Caption").arg(n), QString::fromUtf16(text));
        bag.write(QStringLiteral("OP%1Top").arg(n), int16_t(240));
        // With step 1200 the choices start at 120, 1320 and 2520, and their captions are 900 wide.
        bag.write(QStringLiteral("OP%1Left").arg(n), int16_t(120 + step * (n - 1)));
        // What is left from this choice to 360 short of the group's right edge: in a group 5000
        // wide the third choice at 2520 gets 2120. The maximum below keeps a narrow group from
        // cutting the caption under step - 300.
        const int rest = twips.width() - (120 + step * (n - 1)) - 360;
        const bool last = n == int(texts.size());
        bag.write(QStringLiteral("OP%1LabelWidth").arg(n),
                  int16_t(lastTakesRest && last ? std::max(step - 300, rest) : step - 300));
        ++n;
    }
    // n goes on from the first choice without a text.
    for (; n <= ravisco::ControlSPOption::kOptions; ++n) {
        bag.write(QStringLiteral("OP%1Caption").arg(n), QString());
        bag.write(QStringLiteral("OP%1Visible").arg(n), false);
    }
    group->ReadProperties(bag);
    placeTwips(group, twips.x(), twips.y(), twips.width(), twips.height());
    return group;
}
