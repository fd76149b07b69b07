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

    forms::Label* versionLabel() const { return version_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* systemInfoButton() const { return systemInfo_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    forms::Label* version_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* systemInfo_ = nullptr;
};

void showAbout();
