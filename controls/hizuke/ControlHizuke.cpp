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
    initColors(forms::syscolor::ButtonFace, forms::syscolor::ButtonText, false);
    resize(forms::twipsToPixels(kDesignWidth), forms::twipsToPixels(kDesignHeight));
    createParts();
    connectBoxes();
    focusConnection_ = connect(qApp, &QApplication::focusChanged, this,
                               [this](QWidget* old, QWidget* now) { focusChanged(old, now); });
}

// The parts outlive this object's members while the widget is torn down; nothing of theirs may call
// back into it on the way out.
ControlHizuke::~ControlHizuke() {
    disconnect(focusConnection_);
    for (lumeno::SuperTB* box : {年_, 月_, 日_}) {
        box->Out.disconnectAll();
        box->Change.disconnectAll();
        box->MouseDown.disconnectAll();
        box->LostFocus.disconnectAll();
        box->Text1()->removeEventFilter(this);
    }
    command今日_->Click.disconnectAll();
    cmb元号_->removeEventFilter(this);
}

void ControlHizuke::createParts() {
    label1_ = new forms::Label(this);
    cmb元号_ = new forms::ComboBox(this, 2);
    cmb元号_->setFocusPolicy(Qt::ClickFocus);
    createBoxes();
    createLabels();
    command今日_ = new forms::CommandButton(this);
    command今日_->setText(QStringLiteral("今日"));
    command今日_->setFocusPolicy(Qt::NoFocus);
    const std::array<QWidget*, 10> parts = {label1_,  cmb元号_, 年_,      label年_,   月_,
                                            label月_, 日_,      label日_, label曜日_, command今日_};
    for (size_t i = 0; i < parts.size(); ++i) {
        const Design& d = kDesign[i];
        places_[i] = forms::TwipsPlacement(parts[i], d.left, d.top, d.width, d.height);
    }
    cmb元号_->installEventFilter(this);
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
    年_ = makeBox(u"年", 4);
    月_ = makeBox(u"月", 2);
    日_ = makeBox(u"日", 2);
    年_->Text1()->setFocusPolicy(Qt::ClickFocus);
    月_->Text1()->setFocusPolicy(Qt::ClickFocus);
    setFocusProxy(日_);
}

void ControlHizuke::createLabels() {
    auto makeLabel = [this](const QString& caption) {
        auto* label = new forms::Label(this);
        label->setText(caption);
        return label;
    };
    label年_ = makeLabel(QStringLiteral("年"));
    label月_ = makeLabel(QStringLiteral("月"));
    label日_ = makeLabel(QStringLiteral("日"));
    label曜日_ = makeLabel(QString());
}

void ControlHizuke::notify(const QString& property) { PropertyChanged.raise(property); }

forms::TwipsPlacement& ControlHizuke::place(HizukePart part) { return places_[static_cast<size_t>(part)]; }

const forms::TwipsPlacement& ControlHizuke::placement(HizukePart part) const {
    return places_[static_cast<size_t>(part)];
}

// Records why an inner part took the focus; the focus change that follows decides by it.
bool ControlHizuke::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) focusInReason_ = static_cast<QFocusEvent*>(event)->reason();
    return QWidget::eventFilter(watched, event);
}

}  // namespace sorvik
