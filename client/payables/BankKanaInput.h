#pragma once

#include <QObject>

namespace lumeno {
class SuperTB;
}

// Bank-kana input of a field: what the input method commits and the characters keys carry are turned
// into the characters of a transfer record as they arrive; a character that stays outside is
// refused, named in a message.
class BankKanaInput : public QObject {
public:
    using QObject::QObject;
    // Filters every text box of the field.
    static void install(lumeno::SuperTB* field);

protected:
    bool eventFilter(QObject* target, QEvent* event) override;
};
