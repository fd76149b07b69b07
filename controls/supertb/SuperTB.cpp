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
    : QWidget(parent), Control(this), m_text1(new InnerTextBox(this)), m_label1(new forms::Label(this)) {
    m_text1->setObjectName(QStringLiteral("Text1"));
    m_label1->setObjectName(QStringLiteral("Label1"));
    // A label lies beneath a text box: where the two overlap (a captionless box fills the control while
    // its caption keeps its design place) the text box shows and takes the clicks.
    m_label1->lower();
    m_label1->setAutoFillBackground(true);
    m_label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_label1->installEventFilter(this);
    m_text1->installEventFilter(this);
    setAutoFillBackground(true);
    setFocusProxy(m_text1);
    setFocusPolicy(m_text1->focusPolicy());

    m_text1->setText(QStringLiteral("Text1"));
    m_text1->setAcceptDrops(false);
    setTextBackground(m_textBack);
    setTextForeground(m_textFore);
    setCaptionBackground(m_captionBack);
    setCaptionForeground(m_captionFore);
    setSurfaceBackground(m_surfaceBack);
    m_textRect = kDesignText;
    m_captionRect = kDesignCaption;
    resize(forms::twipsToPixels(kDesignSurface.width), forms::twipsToPixels(kDesignSurface.height));
    placeInnerParts();

    connectText1();
    addMembers();
}

SuperTB::~SuperTB() {
    // The inner parts outlive this object's own members while the widget is torn down; they must not
    // call back into it (losing the focus on the way out would run the leave handling).
    disconnectText1();
    m_text1->removeEventFilter(this);
    m_label1->removeEventFilter(this);
}

void SuperTB::connectText1() {
    m_text1->KeyDown.connect([this](int16_t& code, int16_t& shift) { text1KeyDown(code, shift); });
    m_text1->KeyPress.connect([this](int16_t& ascii) { text1KeyPress(ascii); });
    m_text1->KeyUp.connect([this](int16_t& code, int16_t& shift) { text1KeyUp(code, shift); });
    m_text1->Change.connect([this] { text1Change(); });
    m_text1->GotFocus.connect([this] { text1GotFocus(); });
    m_text1->LostFocus.connect([this] { text1LostFocus(); });
    m_text1->MouseDown.connect([this](int16_t& b, int16_t& s, float& x, float& y) {
        errorbox::handler([&] { MouseDown.raise(b, s, x, y); });
    });
    m_text1->MouseMove.connect([this](int16_t& b, int16_t& s, float& x, float& y) {
        if (errorbox::handler([&] { MouseMove.raise(b, s, x, y); })) CheckSelChange();
    });
    m_text1->MouseUp.connect([this](int16_t& b, int16_t& s, float& x, float& y) {
        if (errorbox::handler([&] { MouseUp.raise(b, s, x, y); })) CheckSelChange();
    });
    m_text1->Click.connect([this] { errorbox::handler([&] { Click.raise(); }); });
    m_text1->DblClick.connect([this] { errorbox::handler([&] { DblClick.raise(); }); });
}

void SuperTB::disconnectText1() {
    m_text1->KeyDown.disconnectAll();
    m_text1->KeyPress.disconnectAll();
    m_text1->KeyUp.disconnectAll();
    m_text1->Change.disconnectAll();
    m_text1->GotFocus.disconnectAll();
    m_text1->LostFocus.disconnectAll();
    m_text1->MouseDown.disconnectAll();
    m_text1->MouseMove.disconnectAll();
    m_text1->MouseUp.disconnectAll();
    m_text1->Click.disconnectAll();
    m_text1->DblClick.disconnectAll();
}

QLineEdit* SuperTB::Text1() const { return m_text1; }

QLabel* SuperTB::Label1() const { return m_label1; }

bool SuperTB::isUserMode() const { return forms::ambientOf(*this).userMode; }

void SuperTB::notify(const QString& property) { PropertyChanged.raise(property); }

// ---- Keyboard ----

void SuperTB::text1KeyDown(int16_t& keyCode, int16_t& shift) {
    errorbox::handler([&] {
        CaretPending = false;
        const QString text = m_text1->text();
        const int selStart = m_text1->selStart();
        if (isLeavingKey(keyCode, selStart, static_cast<int>(text.size()), m_DispOnly)) {
            Out.raise(keyCode, shift);
            keyCode = 0;
            return;
        }
        if (m_DispOnly) {
            keyCode = 0;
            return;
        }
        // A Delete or Backspace that removes a selection takes the selection alone: the digits left are
        // regrouped as they stand, whatever separators the selection held or touched.
        const bool removesSelection = m_text1->hasSelectedText();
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
        if (m_DispOnly) {
            keyAscii = 0;
            return;
        }
        if (keyAscii == '+') Enzan.raise(keyAscii);
        if (!keyFilterAccepts(m_FieldType, keyAscii, m_text1->text(), m_text1->selStart(), m_MainasuOK))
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
        if (m_text1->selStart() == m_LastSelStart && m_text1->selLength() == m_LastSelLength) return;
        SelChange.raise();
        m_LastSelStart = m_text1->selStart();
        m_LastSelLength = m_text1->selLength();
    });
}

// ---- Focus ----

void SuperTB::text1GotFocus() {
    FocusBusy = true;
    CaretPending = false;
    errorbox::handler([&] {
        if (!m_DispOnly && !m_text1->isReadOnly()) {
            if (m_ChangeColorOk) setTextBackground(m_ChangeColor);
            const QString text = m_text1->text();
            // The yen sign goes while the amount is edited; FocusBusy keeps this change quiet.
            if (m_FieldType == 通貨) m_text1->writeText(withoutCurrencySigns(text));
        }
        if (m_SelectOnEntry) {
            m_text1->setSelStart(0);
            m_text1->setSelLength(kSelectAll);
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
        m_text1->setFocus(Qt::OtherFocusReason);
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
            for (QWidget* w : {static_cast<QWidget*>(this), static_cast<QWidget*>(m_label1),
                               static_cast<QWidget*>(m_text1)}) {
                QFont font = w->font();
                font.setFamily(ambient.font.family());
                w->setFont(font);
            }
        }
    });
}

bool SuperTB::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_text1 && relayDrop(event)) return true;
    if (watched == m_label1) {
        if (event->type() == QEvent::MouseButtonRelease) errorbox::handler([&] { Click.raise(); });
        if (event->type() == QEvent::MouseButtonDblClick) errorbox::handler([&] { DblClick.raise(); });
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace lumeno
