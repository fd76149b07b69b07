/*
 * Builds the common controls of the year-end screens at positions given in twips and holds their
 * shared load and close steps. The builders create each control under the given parent, which owns
 * it, and return it for the screen to connect. Position failures are reported through warn and do
 * not stop a screen from loading or closing.
 */
#include "client/yearend/ui/ScreenParts.h"

#include "client/context/ProgramGlobals.h"
#include "client/context/ui/M関数_Form.h"
#include "client/context/ui/TwipsLayout.h"
#include "client/yearend/M次年度データベース.h"
#include "client/yearend/ui/HiddenWindows.h"
#include "controls/small/garvent/ControlCmdButton.h"
#include "controls/spoption/ControlSPOption.h"
#include "runtime/forms/Form.h"
#include "runtime/forms/Label.h"
#include "runtime/forms/MessageBox.h"
#include "runtime/forms/PropertyBag.h"

namespace yearendui {

forms::Label* label(QWidget* parent, const QString& name, const QString& text, int left, int top, int width,
                    int height) {
    auto* l = new forms::Label(parent);
    l->setName(name);
    l->setText(text);
    l->setWordWrap(true);
    placeTwips(l, left, top, width, height);
    return l;
}

garvent::ControlCmdButton* button(forms::Form* form, const QString& name, int index, const QString& caption,
                                  int left, int top) {
    auto* b = new garvent::ControlCmdButton(form);
    b->setName(name);
    b->setIndex(int16_t(index));
    b->Caption(caption);
    placeTwips(b, left, top, 1335, 495);
    return b;
}

ravisco::ControlSPOption* options(QWidget* parent, const QString& caption, const QString& first,
                                  const QString& second, int left, int top, int labelWidth) {
    auto* group = new ravisco::ControlSPOption(parent);
    group->setName(QStringLiteral("ControlSPOption1"));
    forms::PropertyBag bag;
    bag.write(QStringLiteral("Caption"), caption);
    bag.write(QStringLiteral("OP1Caption"), first);
    bag.write(QStringLiteral("OP2Caption"), second);
    // The second option starts one label width plus 480 after the first. With labelWidth 1500 they
    // stand at 120 and 2100, and the group becomes 2 * 1980 + 240 = 4200 wide.
    for (int k = 1; k <= 2; ++k) {
        bag.write(QStringLiteral("OP%1Top").arg(k), int16_t(260));
        bag.write(QStringLiteral("OP%1Left").arg(k), int16_t(120 + (labelWidth + 480) * (k - 1)));
        bag.write(QStringLiteral("OP%1LabelWidth").arg(k), int16_t(labelWidth));
    }
    // The control has six options; the four unused ones are blanked and hidden.
    for (int k = 3; k <= 6; ++k) {
        bag.write(QStringLiteral("OP%1Caption").arg(k), QString());
        bag.write(QStringLiteral("OP%1Visible").arg(k), false);
    }
    group->ReadProperties(bag);
    // Set after ReadProperties, so the group starts on option 1 whatever the bag loading leaves.
    group->Value(1);
    placeTwips(group, left, top, 2 * (labelWidth + 480) + 240, 600);
    return group;
}

void warn(const QString& text) { forms::msgBox(text, forms::mb::OKOnly | forms::mb::Exclamation); }

void restorePosition(forms::Form* form) {
    const QString placed = sfSetForm位置(form);
    if (!placed.isEmpty()) warn(placed + QStringLiteral(" | Form_Load sfSetForm位置の呼び出しでエラー"));
}

void storePosition(forms::Form* form) {
    const QString saved =
        sfSaveForm位置(form->caption(), form->top(), form->left(), form->heightTwips(), form->widthTwips());
    if (!saved.isEmpty()) warn(saved + QStringLiteral(" | Form_Unload sfSaveForm位置の呼び出しでエラー"));
}

// While the run goes on nothing is touched, since it still needs the statement tables and its
// hidden windows. The caller passes the result on as its refusal to close.
bool refuseOrCloseStatementScreen(forms::Form* form, bool running, HiddenWindows& hidden) {
    if (running) return true;
    hidden.showAgain();
    yearend::dropStatementTables(gDataBase.M_MDB_Dir_Kaimo);
    storePosition(form);
    return false;
}

}  // namespace yearendui
