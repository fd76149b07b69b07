#include "controls/supertb/SuperTB.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>

#include "controls/supertb/ErrorBox.h"
#include "controls/supertb/InnerTextBox.h"
#include "controls/supertb/SuperTBFormat.h"
#include "controls/supertb/SuperTBKeys.h"
#include "runtime/forms/Ambient.h"
#include "runtime/forms/KeyTranslation.h"
#include "runtime/forms/Label.h"
#include "runtime/forms/Twips.h"

namespace lumeno {

namespace {

constexpr int kSelectAll = 9999;

// The box's own design, before any load or layout.
constexpr TwipsRect kDesignSurface{0, 0, 4800, 780};
constexpr TwipsRect kDesignText{2400, 120, 2175, 495};
constexpr TwipsRect kDesignCaption{120, 120, 2175, 495};

bool commaAt(const QString& text, int position) {
    return position >= 1 && position <= text.size() && text.at(position - 1) == u',';
}

// The box taking the focus back after a refused value, unless another box is doing so: two boxes that
// refuse their values must not take the focus from each other for ever.
QPointer<SuperTB>& refocusing() {
    static QPointer<SuperTB> box;
    return box;
}

}  // namespace

SuperTB::SuperTB(QWidget* parent)
    : QWidget(parent), Control(this), text1_(new InnerTextBox(this)), label1_(new forms::Label(this)) {
    text1_->setObjectName(QStringLiteral("Text1"));
    label1_->setObjectName(QStringLiteral("Label1"));
    // A label lies beneath a text box: where the two overlap (a captionless box fills the control while
    // its caption keeps its design place) the text box shows and takes the clicks.
    label1_->lower();
    label1_->setAutoFillBackground(true);
    label1_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label1_->installEventFilter(this);
    text1_->installEventFilter(this);
    setAutoFillBackground(true);
    setFocusProxy(text1_);
    setFocusPolicy(text1_->focusPolicy());

    text1_->setText(QStringLiteral("Text1"));
    text1_->setAcceptDrops(false);
    setTextBackground(textBack_);
    setTextForeground(textFore_);
    setCaptionBackground(captionBack_);
    setCaptionForeground(captionFore_);
    setSurfaceBackground(surfaceBack_);
    textRect_ = kDesignText;
    captionRect_ = kDesignCaption;
    resize(forms::twipsToPixels(kDesignSurface.width), forms::twipsToPixels(kDesignSurface.height));
    placeInnerParts();

    connectText1();
}

SuperTB::~SuperTB() {
    // The inner parts outlive this object's own members while the widget is torn down; they must not
    // call back into it (losing the focus on the way out would run the leave handling).
    disconnectText1();
    text1_->removeEventFilter(this);
    label1_->removeEventFilter(this);
}

void SuperTB::connectText1() {
    text1_->KeyDown.connect([this](int16_t& code, int16_t& shift) { text1KeyDown(code, shift); });
    text1_->KeyPress.connect([this](int16_t& ascii) { text1KeyPress(ascii); });
    text1_->KeyUp.connect([this](int16_t& code, int16_t& shift) { text1KeyUp(code, shift); });
    text1_->Change.connect([this] { text1Change(); });
    text1_->GotFocus.connect([this] { text1GotFocus(); });
    text1_->LostFocus.connect([this] { text1LostFocus(); });
    text1_->MouseDown.connect([this](int16_t& b, int16_t& s, float& x, float& y) {
        errorbox::handler([&] { MouseDown.raise(b, s, x, y); });
    });
    text1_->MouseMove.connect([this](int16_t& b, int16_t& s, float& x, float& y) {
        if (errorbox::handler([&] { MouseMove.raise(b, s, x, y); })) CheckSelChange();
    });
    text1_->MouseUp.connect([this](int16_t& b, int16_t& s, float& x, float& y) {
        if (errorbox::handler([&] { MouseUp.raise(b, s, x, y); })) CheckSelChange();
    });
    text1_->Click.connect([this] { errorbox::handler([&] { Click.raise(); }); });
    text1_->DblClick.connect([this] { errorbox::handler([&] { DblClick.raise(); }); });
}

void SuperTB::disconnectText1() {
    text1_->KeyDown.disconnectAll();
    text1_->KeyPress.disconnectAll();
    text1_->KeyUp.disconnectAll();
    text1_->Change.disconnectAll();
    text1_->GotFocus.disconnectAll();
    text1_->LostFocus.disconnectAll();
    text1_->MouseDown.disconnectAll();
    text1_->MouseMove.disconnectAll();
    text1_->MouseUp.disconnectAll();
    text1_->Click.disconnectAll();
    text1_->DblClick.disconnectAll();
}

QLineEdit* SuperTB::Text1() const { return text1_; }

QLabel* SuperTB::Label1() const { return label1_; }

// The flag alone: the whole ambient (the form's colours, the container's font, the display name) is
// not needed for it, and this is asked on every change of the text.
bool SuperTB::isUserMode() const { return forms::userMode(); }

void SuperTB::notify(const QString& property) { PropertyChanged.raise(property); }

void SuperTB::setAmountDigits(int32_t digits) {
    amountDigits_ = digits;
    text1_->setFitsText(digits > 0);
}

// ---- Keyboard ----

void SuperTB::text1KeyDown(int16_t& keyCode, int16_t& shift) {
    errorbox::handler([&] {
        CaretPending = false;
        const QString text = text1_->text();
        const int selStart = text1_->selStart();
        if (isLeavingKey(keyCode, selStart, static_cast<int>(text.size()), dispOnly_)) {
            Out.raise(keyCode, shift);
            keyCode = 0;
            return;
        }
        if (dispOnly_) {
            keyCode = 0;
            return;
        }
        // A Delete or Backspace that removes a selection takes the selection alone: the digits left are
        // regrouped as they stand, whatever separators the selection held or touched.
        const bool removesSelection = text1_->hasSelectedText();
        if (keyCode == forms::keys::Delete && !removesSelection) {
            if (commaAt(text, selStart + 1) || commaAt(text, selStart + 2)) DeleteNextToComma = true;
            TextBeforeKey = text;
        } else {
            DeleteNextToComma = false;
        }
        if (keyCode == forms::keys::Back && selStart > 0 && !removesSelection) {
            if (commaAt(text, selStart)) BackspaceAfterComma = true;
            TextBeforeKey = text;
        } else {
            BackspaceAfterComma = false;
        }
        KeyDown.raise(keyCode, shift);
    });
}

void SuperTB::text1KeyPress(int16_t& keyAscii) {
    errorbox::handler([&] {
        if (keyAscii == 13) keyAscii = 0;
        if (dispOnly_) {
            keyAscii = 0;
            return;
        }
        if (keyAscii == '+') Enzan.raise(keyAscii);
        if (!keyFilterAccepts(fieldType_, keyAscii, text1_->text(), text1_->selStart(), mainasuOK_))
            keyAscii = 0;
        if (amountDigits_ > 0 && keyAscii >= '0' && keyAscii <= '9' &&
            !withinDigits(text1_->text(), text1_->selStart(), text1_->selLength(), amountDigits_))
            keyAscii = 0;
        KeyPress.raise(keyAscii);
    });
}

void SuperTB::text1KeyUp(int16_t& keyCode, int16_t& shift) {
    if (errorbox::handler([&] { KeyUp.raise(keyCode, shift); })) CheckSelChange();
}

void SuperTB::CheckSelChange() {
    errorbox::handler([&] {
        if (!isUserMode()) return;
        if (text1_->selStart() == lastSelStart_ && text1_->selLength() == lastSelLength_) return;
        SelChange.raise();
        lastSelStart_ = text1_->selStart();
        lastSelLength_ = text1_->selLength();
    });
}

// ---- Focus ----

void SuperTB::text1GotFocus() {
    FocusBusy = true;
    CaretPending = false;
    errorbox::handler([&] {
        if (!dispOnly_ && !text1_->isReadOnly()) {
            if (changeColorOk_) setTextBackground(changeColor_);
            const QString text = text1_->text();
            // The yen sign goes while the amount is edited; FocusBusy keeps this change quiet.
            if (fieldType_ == 通貨) text1_->writeText(withoutCurrencySigns(text));
        }
        if (selectOnEntry_) {
            text1_->setSelStart(0);
            text1_->setSelLength(kSelectAll);
        }
    });
    FocusBusy = false;
    errorbox::handler([&] { GotFocus.raise(); });
}

void SuperTB::text1LostFocus() {
    leaveField();
    errorbox::handler([&] { LostFocus.raise(); });
}

void SuperTB::refocusLater() {
    if (refocusing() && refocusing() != this) return;
    refocusing() = this;
    QTimer::singleShot(0, this, [this] {
        text1_->setFocus(Qt::OtherFocusReason);
        refocusing() = nullptr;
    });
}

// ---- Ambient values and the caption's clicks ----

void SuperTB::ambientChanged(const QString& property) {
    errorbox::handler([&] {
        const forms::Ambient ambient = forms::ambientOf(*this);
        if (property.compare(QLatin1String("BackColor"), Qt::CaseInsensitive) == 0) {
            setSurfaceBackground(ambient.backColor);
            setCaptionBackground(ambient.backColor);
        } else if (property.compare(QLatin1String("ForeColor"), Qt::CaseInsensitive) == 0) {
            setCaptionForeground(ambient.foreColor);
            setTextForeground(ambient.foreColor);
        } else if (property.compare(QLatin1String("Font"), Qt::CaseInsensitive) == 0) {
            for (QWidget* w : {static_cast<QWidget*>(this), static_cast<QWidget*>(label1_)}) {
                QFont font = w->font();
                font.setFamily(ambient.font.family());
                w->setFont(font);
            }
            QFont font = text1_->designFont();
            font.setFamily(ambient.font.family());
            text1_->setDesignFont(font);
        }
    });
}

bool SuperTB::eventFilter(QObject* watched, QEvent* event) {
    if (watched == text1_ && relayDrop(event)) return true;
    if (watched == label1_) {
        if (event->type() == QEvent::MouseButtonRelease) errorbox::handler([&] { Click.raise(); });
        if (event->type() == QEvent::MouseButtonDblClick) errorbox::handler([&] { DblClick.raise(); });
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace lumeno
