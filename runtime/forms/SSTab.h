#pragma once

#include <QTabWidget>

#include "runtime/forms/Control.h"
#include "runtime/vb/Event.h"

// The tab strip: Tab (default member) is the selected tab, counted from 0; Tabs the number of tabs;
// BackColor and ForeColor. It holds the controls of its pages.
// Click is raised whenever the selected tab changes, also by code. A tab outside the strip is refused
// with error 380.
namespace forms {

class SSTab : public QTabWidget, public Control {
    Q_OBJECT
public:
    explicit SSTab(QWidget* parent = nullptr);
    QString typeName() const override { return QStringLiteral("SSTab"); }
    bool isContainer() const override { return true; }

    vb::Event<> Click;

protected:
    const MemberTable& memberTable() const override;
    QString defaultMemberName() const override { return QStringLiteral("Tab"); }
};

}  // namespace forms
