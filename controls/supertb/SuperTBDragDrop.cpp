// Drag and drop of the text box, relayed to the host. The dragged data travels as its text.
#include <QDrag>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>

#include "controls/supertb/ErrorBox.h"
#include "controls/supertb/InnerTextBox.h"
#include "controls/supertb/SuperTB.h"
#include "runtime/forms/KeyTranslation.h"
#include "runtime/forms/Twips.h"
#include "runtime/vb/Convert.h"

namespace lumeno {

namespace {

// Drop effects as the host sees them.
constexpr int32_t kEffectNone = 0;
constexpr int32_t kEffectCopy = 1;
// The effects are bits: a source that allows copy and move reports 1 | 2 = 3.
constexpr int32_t kEffectMove = 2;
// Drag-over states.
constexpr int16_t kEnter = 0;
constexpr int16_t kLeave = 1;
constexpr int16_t kOver = 2;
// Drop mode in which the host handles what is dropped.
constexpr int16_t kManual = 1;

// Actions other than copy and move are dropped, so a source offering only a link gives 0.
int32_t effectOf(Qt::DropActions actions) {
    int32_t effect = kEffectNone;
    if (actions & Qt::CopyAction) effect |= kEffectCopy;
    if (actions & Qt::MoveAction) effect |= kEffectMove;
    return effect;
}

Qt::DropActions actionsOf(int32_t effect) {
    Qt::DropActions actions;
    if (effect & kEffectCopy) actions |= Qt::CopyAction;
    if (effect & kEffectMove) actions |= Qt::MoveAction;
    return actions;
}

// The buttons add up as bits, so left and right held together give 3.
int16_t buttonsOf(Qt::MouseButtons buttons) {
    return static_cast<int16_t>((buttons & Qt::LeftButton ? 1 : 0) | (buttons & Qt::RightButton ? 2 : 0) |
                                (buttons & Qt::MiddleButton ? 4 : 0));
}

}  // namespace

void SuperTB::OLEDrag() {
    errorbox::handler([&] {
        // The selection is dragged if there is one, otherwise the whole text.
        vb::Variant data(text1_->hasSelectedText() ? text1_->selectedText() : text1_->text());
        int32_t allowed = kEffectCopy | kEffectMove;
        // Both arguments go by reference and are read only afterwards, so a host handler can
        // replace the data or restrict the effects before the drag is built.
        OLEStartDrag.raise(data, allowed);
        auto* mime = new QMimeData;
        mime->setText(vb::CStr(data));
        QDrag drag(text1_);
        drag.setMimeData(mime);
        QObject::connect(&drag, &QDrag::actionChanged, text1_, [this](Qt::DropAction action) {
            int32_t effect = effectOf(action);
            bool defaultCursors = true;
            // Trapped on its own because it runs from a signal inside the drag loop, where an
            // exception must not pass through Qt.
            errorbox::handler([&] { OLEGiveFeedback.raise(effect, defaultCursors); });
        });
        // The call returns only when the drag has ended, which is why the completion event follows
        // it. A cancelled or refused drag reports effect 0.
        int32_t effect = effectOf(drag.exec(actionsOf(allowed)));
        OLECompleteDrag.raise(effect);
    });
}

// Drops on the text box in manual drop mode go to the host instead of into the text.
bool SuperTB::relayDrop(QEvent* event) {
    if (oleDropMode_ != kManual) return false;
    const auto type = event->type();
    // Handled before the cast below, since a leave event is no QDropEvent and carries neither data
    // nor position; the host gets zeros and an empty value.
    if (type == QEvent::DragLeave) {
        vb::Variant data;
        int32_t effect = kEffectNone;
        int16_t button = 0;
        int16_t shift = 0;
        float x = 0;
        float y = 0;
        int16_t state = kLeave;
        errorbox::handler([&] { OLEDragOver.raise(data, effect, button, shift, x, y, state); });
        return true;
    }
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop) return false;
    // Enter and move events derive from QDropEvent, so one cast serves all three types.
    auto* drop = static_cast<QDropEvent*>(event);
    vb::Variant data(drop->mimeData()->text());
    // Starts with everything the source offers; the host's handler narrows it by reference.
    int32_t effect = effectOf(drop->possibleActions());
    int16_t button = buttonsOf(drop->buttons());
    int16_t shift = forms::shiftMaskOf(drop->modifiers());
    float x = static_cast<float>(drop->position().x() * forms::kTwipsPerPixel);
    float y = static_cast<float>(drop->position().y() * forms::kTwipsPerPixel);
    if (type == QEvent::Drop) {
        errorbox::handler([&] { OLEDragDrop.raise(data, effect, button, shift, x, y); });
    } else {
        int16_t state = type == QEvent::DragEnter ? kEnter : kOver;
        errorbox::handler([&] { OLEDragOver.raise(data, effect, button, shift, x, y, state); });
    }
    // The effect the host left decides: 0 refuses the drop, and copy wins where both bits remain.
    // An untouched 3 is therefore accepted as a copy.
    const Qt::DropActions actions = actionsOf(effect);
    if (actions) {
        drop->setDropAction(actions & Qt::CopyAction ? Qt::CopyAction : Qt::MoveAction);
        drop->accept();
    } else {
        drop->ignore();
    }
    return true;
}

}  // namespace lumeno
