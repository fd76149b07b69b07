#pragma once

#include <QFont>
#include <QList>
#include <QRectF>
#include <QTextLayout>
#include <QWidget>
#include <cstdint>

#include "runtime/forms/Control.h"
#include "runtime/vb/Event.h"

class QPainter;

namespace forms {
class PropertyBag;
}

namespace garvent {

// The four bars of the button's frame, by their index.
enum enumSen : int16_t { Hidari = 0, Ue = 1, Sita = 2, MIgi = 3 };

// The command button of every screen, drawn from a caption label framed by four flat bars (light on
// the top and left, dark on the bottom and right), with a dotted focus rectangle while it has the
// focus and no pressed look. A mouse click or Enter raises Click, only while Enabled; the arrow keys
// are handed to the host through KeyDown, enabled or not; every other key (Space included) does
// nothing. Enabled does not disable the widget: a button that is not enabled still takes the focus.
// A host that disables the widget itself gets the same disabled caption.
//
// Every operation traps its own errors and shows them in an OK-only message box, the description
// followed by "In ControlCmdButton"; nothing reaches the host.
class ControlCmdButton : public QWidget, public forms::Control {
    Q_OBJECT
public:
    static constexpr uint32_t kEnabledCaption = 0x00000000u;   // black
    static constexpr uint32_t kDisabledCaption = 0x00FFFFFFu;  // white

    explicit ControlCmdButton(QWidget* parent = nullptr);

    QString typeName() const override { return QStringLiteral("ControlCmdButton"); }

    // ---- Hosting ----
    void InitProperties();
    void ReadProperties(const forms::PropertyBag& bag);
    void WriteProperties(forms::PropertyBag& bag);

    // ---- Members, in interface order ----
    QString Caption() const { return caption_; }
    void Caption(const QString& caption);
    QFont Font() const { return captionFont_; }
    void Font(const QFont& font);
    // A design-time property: while the program runs, reading fails with 393 (reported, answers 0)
    // and writing with 382 (reported, changes nothing).
    int16_t CaptionHeight();
    void CaptionHeight(int16_t height);
    bool Enabled() const { return enabled_; }
    void Enabled(bool enabled);

    // ---- Events, in interface order ----
    vb::Event<> Click;
    vb::Event<> Resize;                     // at the start of every layout pass
    vb::Event<int16_t&, int16_t&> KeyDown;  // KeyCode (a copy), Shift; the arrow keys only

    // The container's notifications for the control as a whole: focus entry and exit.
    vb::Event<> GotFocus;
    vb::Event<> LostFocus;
    // The container's change notification: the name of a property that was written.
    vb::Event<const QString&> PropertyChanged;

    // ---- The drawn elements, in twips, for hosts and tests that inspect them ----
    QRectF bar(enumSen which) const { return bars_[which]; }
    QRectF captionRect() const { return captionRect_; }
    QRectF focusRect() const { return focusRect_; }
    bool focusRectShown() const { return focusShown_; }
    uint32_t captionColor() const { return captionColor_; }

protected:
    const forms::MemberTable& memberTable() const override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void layOut();
    void press();
    void keyDown(int16_t keyCode, int16_t& shift);
    void focusLanded(QWidget* now);
    void leave();
    void showFocus(bool shown);
    QList<QTextLine> wrappedCaption(QTextLayout& layout, const QRect& label) const;
    void paintCaption(QPainter& painter) const;
    QString lookKey(qreal pixelRatio) const;
    void applyCaptionColor();
    void notify(const QString& property);

    // State of the instance.
    QString caption_;
    QFont captionFont_;
    int16_t captionHeight_ = 200;
    bool enabled_ = true;

    // The drawn elements.
    QRectF bars_[4];
    QRectF captionRect_;
    QRectF focusRect_;
    bool focusShown_ = false;
    uint32_t captionColor_ = kEnabledCaption;

    bool entered_ = false;
    bool afterDoubleClick_ = false;
};

}  // namespace garvent
