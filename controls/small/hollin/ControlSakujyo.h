#pragma once

#include <QFont>
#include <QLineF>
#include <QRectF>
#include <QWidget>
#include <array>
#include <cstdint>
#include <vector>

#include "runtime/forms/Control.h"
#include "runtime/vb/Event.h"

class QPainter;

namespace forms {
class PropertyBag;
}

namespace hollin {

// The mark a screen lays over a deleted record: a red caption edged in white, crossed from corner to
// corner by two thick red lines. Value 1 shows the elements and brings the cross to the front; any
// other value hides them. A click on a caption, or a mouse release on a painted line, raises Click.
//
// The control's own Visible and Hyoji only show or hide the elements inside it; hosts show and hide
// the whole control through the widget's visibility, which is also what the member "Visible" reaches
// by name. The surface outside the elements is not painted: what lies beneath shows through.
//
// Every operation traps its own errors and shows them in an OK-only message box, the description
// followed by "In ControlSakujyo"; nothing reaches the host.
class ControlSakujyo : public QWidget, public forms::Control {
    Q_OBJECT
public:
    // The elements: Label1(0), Line2, Line1, Label1(1).
    enum Element { RedCaption, SecondLine, FirstLine, WhiteCaption };

    explicit ControlSakujyo(QWidget* parent = nullptr);

    QString typeName() const override { return QStringLiteral("ControlSakujyo"); }

    // ---- Hosting ----
    void InitProperties();
    void ReadProperties(const forms::PropertyBag& bag);
    void WriteProperties(forms::PropertyBag& bag);

    // ---- Members, in declaration order ----
    QString Caption() const { return caption_; }
    void Caption(const QString& caption);
    // Shows or hides the four elements; stores nothing.
    void Hyoji(bool shown);
    // Brings the captions and then the lines to the front: the cross lies over the caption.
    void ZOrderZero();
    bool Visible() const { return visible_; }
    void Visible(bool visible);
    int16_t Value() const { return value_; }
    void Value(int16_t value);

    // ---- Events, in declaration order ----
    vb::Event<> Click;
    vb::Event<> Change;  // declared for the hosts; never raised

    // The container's change notification: the name of a property that was written.
    vb::Event<const QString&> PropertyChanged;

    // ---- The drawn elements, in twips, for hosts and tests that inspect them ----
    QLineF firstLine() const { return firstLine_; }
    QLineF secondLine() const { return secondLine_; }
    QRectF captionRect(Element caption) const { return caption == WhiteCaption ? whiteRect_ : redRect_; }
    bool isShown(Element element) const { return shown_[element]; }
    // The elements from front to back.
    const std::vector<Element>& frontToBack() const { return order_; }

protected:
    const forms::MemberTable& memberTable() const override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void layOut();
    void bringToFront(Element element);
    void paintElement(QPainter& painter, Element element) const;
    bool onShownCaption(const QPoint& pixel) const;
    bool onPaintedLine(const QPoint& pixel) const;
    void notify(const QString& property);

    QString caption_;
    int16_t value_ = 2;
    bool visible_ = true;

    QFont captionFont_;
    QLineF firstLine_;
    QLineF secondLine_;
    QRectF redRect_;
    QRectF whiteRect_;
    std::array<bool, 4> shown_{true, true, true, true};
    std::vector<Element> order_{RedCaption, SecondLine, FirstLine, WhiteCaption};
};

}  // namespace hollin
