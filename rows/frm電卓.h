#pragma once

#include <QPointer>
#include <array>
#include <cstdint>

#include "runtime/forms/Form.h"
#include "runtime/vb/Event.h"
#include "runtime/vb/Variant.h"

class QEventLoop;
namespace forms {
class CommandButton;
class Label;
}  // namespace forms

// The pop-up calculator the amount fields open: a four-function calculator that works left to
// right without precedence, with a percent key, a minus sign for negative entries, C and CE. The
// host creates a new one, sets 初期値 to the field's text and shows it modally; "=" raises Out
// with the display's text and closes the window; closing it any other way raises nothing.
//
// Keyboard: the digits and "+", "-", "*", "/", "=" act as their keys; Enter and the space bar press
// the focused key. A text that cannot be computed (an empty display, a lone "-", a number beyond
// the range of double precision) leaves the display as it is, and "=" still delivers it.
class frm電卓 : public forms::Form {
public:
    explicit frm電卓(QWidget* owner = nullptr);
    ~frm電卓() override;

    const vb::Variant& 初期値() const { return initial_; }
    void 初期値(const vb::Variant& value) { initial_ = value; }

    // Shows the window modally over its owner and returns when it has closed.
    void showModal();

    // Raised by "=" with the display's text; the window closes right after the handler returns.
    vb::Event<QString&> Out;

    forms::Label* Readout() const { return readout_; }
    forms::CommandButton* Number(int digit) const { return numbers_.at(size_t(digit)); }
    // 0 "/", 1 "+", 2 "X", 3 "-", 4 "=".
    forms::CommandButton* Operator(int index) const { return operators_.at(size_t(index)); }
    forms::CommandButton* Cancel() const { return cancel_; }
    forms::CommandButton* CancelEntry() const { return cancelEntry_; }
    forms::CommandButton* Decimal() const { return decimal_; }
    forms::CommandButton* Percent() const { return percent_; }

protected:
    void formLoad() override;
    void formKeyPress(int16_t& keyAscii) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    enum class Entry { idle, digits, minus };

    void build();
    forms::CommandButton* key(const QString& caption, int column, int row, int columns = 1);
    void reset();
    void activate();
    QString display() const;
    void setDisplay(const QString& text);

    void numberPressed(int digit);
    void decimalPressed();
    void operatorPressed(int index);
    void percentPressed();
    void cancelPressed();
    void cancelEntryPressed();
    void evaluate(const QString& snapshot);

    vb::Variant initial_;
    vb::Variant accumulator_;
    vb::Variant operand_;
    QString pendingOp_;
    int operandCount_ = 0;
    Entry entry_ = Entry::idle;
    bool fractionMode_ = false;
    bool activated_ = false;
    int16_t nextTabIndex_ = 0;

    forms::Label* readout_ = nullptr;
    std::array<forms::CommandButton*, 10> numbers_{};
    std::array<forms::CommandButton*, 5> operators_{};
    forms::CommandButton* cancel_ = nullptr;
    forms::CommandButton* cancelEntry_ = nullptr;
    forms::CommandButton* decimal_ = nullptr;
    forms::CommandButton* percent_ = nullptr;
    QPointer<QEventLoop> modalLoop_;
};
