#include "controls/hizuke/ControlHizuke.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>

#include "controls/hizuke/ErrorBox.h"
#include "controls/supertb/SuperTB.h"
#include "runtime/forms/ComboBox.h"
#include "runtime/forms/CommandButton.h"
#include "runtime/forms/FontValue.h"
#include "runtime/forms/Label.h"
#include "runtime/forms/OleColor.h"
#include "runtime/forms/PropertyBag.h"
#include "runtime/forms/Twips.h"

namespace sorvik {

namespace {

constexpr float kDesignWidth = 4935;
constexpr float kDesignHeight = 1080;

struct Design {
    float left, top, width, height;
};

// Where each part stands as the control is designed, in the order of HizukePart.
constexpr Design kDesign[] = {
    {120, 120, 2055, 255},  // Label1
    {0, 360, 750, 300},     // cmb元号
    {840, 360, 495, 255},   // 年
    {1560, 450, 255, 255},  // Label年
    {1800, 360, 495, 255},  // 月
    {2295, 450, 255, 255},  // Label月
    {2520, 360, 495, 255},  // 日
    {3135, 480, 200, 255},  // Label日
    {3360, 450, 345, 255},  // Label曜日
    {3960, 120, 615, 495},  // Command今日
};

QFont boxFont() { return QFont(QStringLiteral("ＭＳ Ｐゴシック"), 9); }

}  // namespace

ControlHizuke::ControlHizuke(QWidget* parent) : QWidget(parent), forms::Control(this) {
    addColorProperties(forms::syscolor::ButtonFace, forms::syscolor::ButtonText, false);
    resize(forms::twipsToPixels(kDesignWidth), forms::twipsToPixels(kDesignHeight));
    createParts();
    connectBoxes();
    addMembers();
    m_focusConnection = connect(qApp, &QApplication::focusChanged, this,
                                [this](QWidget* old, QWidget* now) { focusChanged(old, now); });
}

// The parts outlive this object's members while the widget is torn down; nothing of theirs may call
// back into it on the way out.
ControlHizuke::~ControlHizuke() {
    disconnect(m_focusConnection);
    for (lumeno::SuperTB* box : {m_年, m_月, m_日}) {
        box->Out.disconnectAll();
        box->Change.disconnectAll();
        box->MouseDown.disconnectAll();
        box->LostFocus.disconnectAll();
        box->Text1()->removeEventFilter(this);
    }
    m_Command今日->Click.disconnectAll();
    m_cmb元号->removeEventFilter(this);
}

void ControlHizuke::createParts() {
    m_Label1 = new forms::Label(this);
    m_cmb元号 = new forms::ComboBox(this);
    m_cmb元号->setStyle(2);
    m_cmb元号->setFocusPolicy(Qt::ClickFocus);
    createBoxes();
    createLabels();
    m_Command今日 = new forms::CommandButton(this);
    m_Command今日->setText(QStringLiteral("今日"));
    m_Command今日->setFocusPolicy(Qt::NoFocus);
    const std::array<QWidget*, 10> parts = {m_Label1,  m_cmb元号, m_年,      m_Label年,   m_月,
                                            m_Label月, m_日,      m_Label日, m_Label曜日, m_Command今日};
    for (size_t i = 0; i < parts.size(); ++i) {
        const Design& d = kDesign[i];
        m_places[i] = forms::TwipsPlacement(parts[i], d.left, d.top, d.width, d.height);
    }
    m_cmb元号->installEventFilter(this);
}

// The boxes as designed: numbers, window background, the screens' font, no text and no caption. Only
// the day box is a tab stop: the control is entered there, and the entry rule moves on to the year.
void ControlHizuke::createBoxes() {
    auto makeBox = [this](const char16_t* name, int32_t maxLength) {
        auto* box = new lumeno::SuperTB(this);
        box->setName(QString::fromUtf16(name));
        forms::PropertyBag design;
        design.write(QStringLiteral("BackColor"), static_cast<int32_t>(forms::syscolor::WindowBackground));
        design.write(QStringLiteral("Font"), forms::fontValue(boxFont()));
        design.write(QStringLiteral("Text"), QString());
        design.write(QStringLiteral("MaxLength"), maxLength);
        design.write(QStringLiteral("Caption"), QString());
        design.write(QStringLiteral("CaptionFont"), forms::fontValue(boxFont()));
        box->ReadProperties(design);
        box->Text1()->installEventFilter(this);
        return box;
    };
    m_年 = makeBox(u"年", 4);
    m_月 = makeBox(u"月", 2);
    m_日 = makeBox(u"日", 2);
    m_年->Text1()->setFocusPolicy(Qt::ClickFocus);
    m_月->Text1()->setFocusPolicy(Qt::ClickFocus);
    setFocusProxy(m_日);
}

void ControlHizuke::createLabels() {
    auto makeLabel = [this](const QString& caption) {
        auto* label = new forms::Label(this);
        label->setText(caption);
        return label;
    };
    m_Label年 = makeLabel(QStringLiteral("年"));
    m_Label月 = makeLabel(QStringLiteral("月"));
    m_Label日 = makeLabel(QStringLiteral("日"));
    m_Label曜日 = makeLabel(QString());
}

void ControlHizuke::notify(const QString& property) { PropertyChanged.raise(property); }

forms::TwipsPlacement& ControlHizuke::place(HizukePart part) { return m_places[static_cast<size_t>(part)]; }

const forms::TwipsPlacement& ControlHizuke::placement(HizukePart part) const {
    return m_places[static_cast<size_t>(part)];
}

// Records why an inner part took the focus; the focus change that follows decides by it.
bool ControlHizuke::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) m_focusInReason = static_cast<QFocusEvent*>(event)->reason();
    return QWidget::eventFilter(watched, event);
}

}  // namespace sorvik
