#pragma once

#include "runtime/forms/Form.h"

namespace forms {
class Label;
}
class QPushButton;

// The version box: the product name, the version, the maker and a notice; OK (Enter or Esc) closes
// it. The system-information button says that no such tool is at hand.
class frmAbout : public forms::Form {
public:
    explicit frmAbout(QWidget* parent = nullptr);

    forms::Label* versionLabel() const { return m_version; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* systemInfoButton() const { return m_systemInfo; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    forms::Label* m_version = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_systemInfo = nullptr;
};

void showAbout();
