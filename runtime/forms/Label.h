#pragma once

#include <QLabel>

#include "runtime/forms/Control.h"
#include "runtime/vb/Event.h"

// The label: Caption (default member), Alignment (0 left, 1 right, 2 centre), AutoSize,
// BackStyle (0 transparent, 1 opaque), BorderStyle (0 none, 1 single line), BackColor, ForeColor.
namespace forms {

class Label : public QLabel, public Control {
    Q_OBJECT
public:
    explicit Label(QWidget* parent = nullptr);
    QString typeName() const override { return QStringLiteral("Label"); }

    vb::Event<> Click;
    vb::Event<> DblClick;

protected:
    QString defaultMemberName() const override { return QStringLiteral("Caption"); }
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void addMembers();
    bool m_autoSize = false;
};

}  // namespace forms
