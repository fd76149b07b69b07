#include "controls/spoption/ControlSPOption.h"

#include "controls/spoption/ErrorBox.h"
#include "controls/spoption/Shape.h"
#include "runtime/forms/Ambient.h"
#include "runtime/forms/Frame.h"
#include "runtime/forms/Label.h"
#include "runtime/forms/OleColor.h"
#include "runtime/forms/Twips.h"

namespace ravisco {

namespace {

constexpr uint32_t kDarkGrey = 0x00404040u;
constexpr float kDesignWidth = 4800;
constexpr float kDesignHeight = 1725;

}  // namespace

ControlSPOption::ControlSPOption(QWidget* parent) : QWidget(parent), forms::Control(this) {
    setFocusPolicy(Qt::StrongFocus);
    addColorProperties(forms::syscolor::ButtonFace, forms::syscolor::WindowText, false);
    resize(forms::twipsToPixels(kDesignWidth), forms::twipsToPixels(kDesignHeight));
    createParts();
    addMembers();
}

ControlSPOption::~ControlSPOption() = default;

// The design of the parts: the layout places them at the first resize.
void ControlSPOption::createParts() {
    m_frame = new forms::Frame(this);
    m_frame->setFocusPolicy(Qt::NoFocus);
    m_frame->setTitle(QStringLiteral("Frame1"));
    m_frame->setMember(QStringLiteral("ForeColor"), vb::Variant(static_cast<int32_t>(kDarkGrey)));
    m_framePlace = forms::TwipsPlacement(m_frame, 0, 0, kDesignWidth, kDesignHeight);
    for (int i = 0; i < kOptions; ++i) {
        m_ring[i] = new Shape(m_frame, forms::syscolor::WindowBackground, forms::syscolor::WindowText);
        m_dot[i] = new Shape(m_frame, kDarkGrey, forms::syscolor::WindowText);
        m_caption[i] = new forms::Label(m_frame);
        m_caption[i]->setFocusPolicy(Qt::NoFocus);
        m_caption[i]->setText(QStringLiteral("OP%1").arg(i + 1));
        m_caption[i]->setMember(QStringLiteral("ForeColor"),
                                vb::Variant(static_cast<int32_t>(forms::syscolor::WindowText)));
        m_clickArea[i] = new forms::Label(m_frame);
        m_clickArea[i]->setFocusPolicy(Qt::NoFocus);
        m_clickArea[i]->setAutoFillBackground(false);
        place(OptionPart::Ring, i) = forms::TwipsPlacement(m_ring[i], 0, 0, 195, 255);
        place(OptionPart::Dot, i) = forms::TwipsPlacement(m_dot[i], 0, 0, 75, 255);
        place(OptionPart::Caption, i) = forms::TwipsPlacement(m_caption[i], 0, 0, 700, 255);
        place(OptionPart::ClickArea, i) = forms::TwipsPlacement(m_clickArea[i], 0, 0, 255, 255);
        m_caption[i]->Click.connect([this, i] { optionClicked(i); });
        m_clickArea[i]->Click.connect([this, i] { optionClicked(i); });
    }
}

void ControlSPOption::notify(const QString& property) { PropertyChanged.raise(property); }

forms::TwipsPlacement& ControlSPOption::place(OptionPart part, int index) {
    return m_places[static_cast<size_t>(part)][index];
}

const forms::TwipsPlacement& ControlSPOption::placement(OptionPart part, int index) const {
    return m_places[static_cast<size_t>(part)][index];
}

QFont ControlSPOption::ambientFont() const { return forms::ambientOf(*this).font; }

void ControlSPOption::ambientChanged(const QString& property) {
    errorbox::guard([&] {
        if (property != QStringLiteral("BackColor")) return;
        const uint32_t color = forms::ambientOf(*this).backColor;
        setBackColor(color);
        BackColor(color);
    });
}

}  // namespace ravisco
