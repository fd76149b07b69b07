#pragma once

#include <QLabel>

#include "runtime/forms/Control.h"
#include "runtime/vb/Event.h"

// The label: Caption (default member), Alignment (0 left, 1 right, 2 centre), AutoSize,
// BackStyle (0 transparent, 1 opaque), BorderStyle (0 none, 1 single line), BackColor, ForeColor.
// A one-line caption lower than its font's line, and wrapped lines taller than the label at their
// font's line, are fitted into the label (see FittedText.h); a one-line caption wider than the label
// shows its beginning, up to an ellipsis.
namespace forms {

class Label : public QLabel, public Control {
    Q_OBJECT
public:
    explicit Label(QWidget* parent = nullptr);
    QString typeName() const override { return QStringLiteral("Label"); }

    vb::Event<> Click;
    vb::Event<> DblClick;

protected:
    const MemberTable& memberTable() const override;
    QString defaultMemberName() const override { return QStringLiteral("Caption"); }
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QString shownCaption(const QRect& area) const;

    bool autoSize_ = false;
};

}  // namespace forms
