#pragma once

#include <QPointer>
#include <QWidget>
#include <vector>

namespace forms {
class Form;
}

// The windows a year-end run hides: every visible screen but the MDI frame and the running screen,
// shown again by showAgain() however that screen closes. Windows are remembered themselves, not by
// caption, so two screens with the same caption both come back.
class HiddenWindows {
public:
    void hideOthers(const forms::Form* self);
    void showAgain();
    bool empty() const { return hidden_.empty(); }

private:
    std::vector<QPointer<QWidget>> hidden_;
};
