/*
 * Runs a modal pocket calculator whose readout text is also the number being typed. Buttons and
 * previewed keys meet in numberPressed and operatorPressed. entry_ tells whether the readout is a
 * number in progress, a lone minus sign or a finished value, while operandCount_ decides whether
 * an operator stores the first operand or evaluates two. Operators work strictly in the order
 * typed, without precedence. "=" raises Out with the readout text and unloads the form.
 */
#include "rows/frm電卓.h"

#include <QEventLoop>
#include <cmath>
#include <optional>

#include "runtime/forms/CommandButton.h"
#include "runtime/forms/Label.h"
#include "runtime/forms/MessageBox.h"
#include "runtime/forms/Twips.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

namespace {

// The position is the Operator index, which keyboardOperator, operatorPlaces and kEquals share;
// the caption itself is what pendingOp_ holds and evaluate compares, so a change here must be made
// in all of them.
const QString kOperators[5] = {QStringLiteral("/"), QStringLiteral("+"), QStringLiteral("X"),
                               QStringLiteral("-"), QStringLiteral("=")};
constexpr int kEquals = 4;
const int kColumns[5] = {120, 720, 1320, 2040, 2640};
const int kRows[4] = {600, 1200, 1800, 2400};

void place(QWidget* widget, double left, double top, double width, double height) {
    widget->setGeometry(forms::twipsToPixels(QRectF(left, top, width, height)));
}

// The number a text stands for; nullopt for a text that is none (empty, a lone "-") or beyond range.
std::optional<double> numberOf(const vb::Variant& value) {
    return vb::trapValue(std::optional<double>(), [&] {
        const double number = vb::CDbl(value);
        return std::isfinite(number) ? std::optional<double>(number) : std::nullopt;
    });
}

// The Operator index of a typed character: "/" 0, "+" 1, "*" 2, "-" 3, "=" 4; -1 for any other.
int keyboardOperator(int16_t keyAscii) {
    switch (keyAscii) {
        case '/':
            return 0;
        case '+':
            return 1;
        case '*':
            return 2;
        case '-':
            return 3;
        case '=':
            return 4;
        default:
            return -1;
    }
}

}  // namespace

frm電卓::frm電卓(QWidget* owner) : forms::Form(owner) {
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setName(QStringLiteral("frm電卓"));
    setCaption(QStringLiteral("電卓"));
    // Lets formKeyPress take digits and operators whichever button has the focus.
    setKeyPreview(true);
    build();
}

frm電卓::~frm電卓() {
    // A form destroyed while showing no longer reaches this class's hideEvent, so the loop is
    // ended here too.
    if (modalLoop_) modalLoop_->quit();
}

void frm電卓::build() {
    setFixedSize(forms::twipsToPixels(3270), forms::twipsToPixels(2970));
    move(forms::twipsToPixels(2580), forms::twipsToPixels(1485));
    readout_ = new forms::Label(this);
    readout_->setName(QStringLiteral("Readout"));
    readout_->setMember(QStringLiteral("BorderStyle"), int16_t(1));
    readout_->setMember(QStringLiteral("BackStyle"), int16_t(1));
    readout_->setMember(QStringLiteral("BackColor"), int32_t(0x0000FFFF));
    readout_->setMember(QStringLiteral("ForeColor"), int32_t(0));
    readout_->setMember(QStringLiteral("Alignment"), int16_t(1));
    QFont readoutFont(QStringLiteral("ＭＳ Ｐゴシック"), 12);
    readoutFont.setBold(true);
    readout_->setFont(readoutFont);
    place(readout_, 120, 105, 3000, 375);

    // Focus order: the digits 0 to 9, then C, CE, +, -, X, /, =, %, ".".
    const int digitPlaces[10][2] = {{0, 3}, {0, 2}, {1, 2}, {2, 2}, {0, 1},
                                    {1, 1}, {2, 1}, {0, 0}, {1, 0}, {2, 0}};
    // Places are column, then row: 7 stands top left at {0, 0}, and 0 takes two columns of the
    // bottom row, which puts the point in column 2.
    for (int d = 0; d < 10; ++d) {
        numbers_[size_t(d)] = key(QString::number(d), digitPlaces[d][0], digitPlaces[d][1], d == 0 ? 2 : 1);
        numbers_[size_t(d)]->setName(QStringLiteral("Number"));
        numbers_[size_t(d)]->setIndex(int16_t(d));
        numbers_[size_t(d)]->Click.connect([this, d] { numberPressed(d); });
    }
    cancel_ = key(QStringLiteral("C"), 3, 0);
    cancelEntry_ = key(QStringLiteral("CE"), 4, 0);
    const int operatorPlaces[5][2] = {{4, 2}, {3, 1}, {3, 2}, {4, 1}, {3, 3}};
    const int creationOrder[5] = {1, 3, 2, 0, 4};  // +, -, X, /, =
    for (int i : creationOrder) {
        operators_[size_t(i)] = key(kOperators[i], operatorPlaces[i][0], operatorPlaces[i][1]);
        operators_[size_t(i)]->setName(QStringLiteral("Operator"));
        operators_[size_t(i)]->setIndex(int16_t(i));
        operators_[size_t(i)]->Click.connect([this, i] { operatorPressed(i); });
    }
    percent_ = key(QStringLiteral("%"), 4, 3);
    decimal_ = key(QStringLiteral("."), 2, 3);
    cancel_->Click.connect([this] { cancelPressed(); });
    cancelEntry_->Click.connect([this] { cancelEntryPressed(); });
    percent_->Click.connect([this] { percentPressed(); });
    decimal_->Click.connect([this] { decimalPressed(); });
    applyTabOrder();
}

forms::CommandButton* frm電卓::key(const QString& caption, int column, int row, int columns) {
    auto* button = new forms::CommandButton(this);
    button->setText(caption);
    QFont font(QStringLiteral("ＭＳ Ｐゴシック"), 9);
    font.setBold(true);
    button->setFont(font);
    button->setAutoDefault(true);  // Enter presses the key that has the focus
    // Creation order becomes the focus order, so moving a key() call in build changes the tabbing.
    button->setTabIndex(nextTabIndex_++);
    // A double key spans two 480 keys and the 120 gap between them: 480 + 120 + 480 = 1080.
    place(button, kColumns[column], kRows[row], columns == 2 ? 1080 : 480, 480);
    return button;
}

void frm電卓::showModal() {
    setWindowModality(Qt::ApplicationModal);
    showForm();
    // A form already hidden again when showForm returns would never end the loop, as its hideEvent
    // has passed.
    if (!isVisible()) return;
    QEventLoop loop;
    modalLoop_ = &loop;
    loop.exec();
}

void frm電卓::formLoad() { reset(); }

void frm電卓::showEvent(QShowEvent* event) {
    forms::Form::showEvent(event);
    // Only the first show takes the initial value; showing the form again keeps the calculation
    // under way.
    if (!activated_) {
        activated_ = true;
        activate();
    }
}

void frm電卓::hideEvent(QHideEvent* event) {
    forms::Form::hideEvent(event);
    if (modalLoop_) modalLoop_->quit();
}

void frm電卓::reset() {
    fractionMode_ = false;
    operandCount_ = 0;
    entry_ = Entry::idle;
    pendingOp_.clear();
    setDisplay(QStringLiteral("0."));
}

// The initial value, to which typed digits are appended.
void frm電卓::activate() {
    // Without an initial value the readout is blank and entry_ stays as it was, so the first digit
    // starts a new number.
    setDisplay(initial_.isEmpty() || initial_.isNull() ? QString() : vb::CStr(initial_));
    if (!display().isEmpty()) entry_ = Entry::digits;
    // Makes digits go straight to the end of the text: an initial 120 followed by 5 becomes 1205.
    fractionMode_ = true;
    numbers_[0]->setFocus();
}

QString frm電卓::display() const { return readout_->text(); }
void frm電卓::setDisplay(const QString& text) { readout_->setText(text); }

void frm電卓::formKeyPress(int16_t& keyAscii) {
    if (keyAscii >= '0' && keyAscii <= '9') {
        numberPressed(keyAscii - '0');
        // Zero consumes the key, so the focused button does not get it as well.
        keyAscii = 0;
        return;
    }
    const int index = keyboardOperator(keyAscii);
    if (index < 0) return;
    keyAscii = 0;
    operatorPressed(index);
}

void frm電卓::numberPressed(int digit) {
    // The first digit after an operator, a result or a minus sign replaces the readout; "." is the
    // empty number that the digit is put in front of.
    if (entry_ != Entry::digits) {
        setDisplay(QStringLiteral("."));
        fractionMode_ = false;
    }
    if (fractionMode_) {
        setDisplay(display() + QString::number(digit));
    } else {
        // Whole-number digits go in before the closing point: "5." and 3 give "53.". After the
        // point key, 2 is simply appended, giving "53.2".
        const QString text = display();
        setDisplay(text.left(text.indexOf(u'.') < 0 ? text.size() : text.indexOf(u'.')) +
                   QString::number(digit) + QStringLiteral("."));
    }
    // The sign was lost when the readout restarted at ".", so it is put back once, before entry_
    // turns to digits.
    if (entry_ == Entry::minus) setDisplay(QStringLiteral("-") + display());
    entry_ = Entry::digits;
}

void frm電卓::decimalPressed() {
    if (entry_ == Entry::minus) {
        setDisplay(QStringLiteral("-0."));
    } else if (entry_ != Entry::digits) {
        setDisplay(QStringLiteral("0."));
    }
    // A typed whole number already ends in its point, so only the mode changes.
    fractionMode_ = true;
    entry_ = Entry::digits;
}

void frm電卓::operatorPressed(int index) {
    const QString caption = kOperators[index];
    const QString snapshot = display();
    // Only a typed number counts as an operand. In 5 + X the second operator finds entry_ idle,
    // the count stays 1 and X replaces the plus.
    if (entry_ == Entry::digits) ++operandCount_;
    if (operandCount_ == 0) {
        if (caption == u"-" && entry_ != Entry::minus) {
            setDisplay(QStringLiteral("-") + display());
            entry_ = Entry::minus;
        }
    } else if (operandCount_ == 1) {
        accumulator_ = display();
        // A minus right after another operator is the sign of the next number: 5 X - 3 = gives
        // -15. After a typed number it is a subtraction.
        if (caption == u"-" && entry_ != Entry::digits) {
            setDisplay(QStringLiteral("-"));
            entry_ = Entry::minus;
        }
    } else if (operandCount_ == 2) {
        evaluate(snapshot);
    }
    // A minus taken as a sign leaves pendingOp_ alone, so the X in 5 X - 3 is still waiting.
    if (entry_ != Entry::minus) {
        entry_ = Entry::idle;
        pendingOp_ = caption;
    }
    if (index == kEquals) {
        QString text = display();
        // Raised after any evaluation and before unloading: 5 + 3 = hands over "8". The handler
        // gets a local copy of the text.
        Out.raise(text);
        unload();
    }
}

// Applies the waiting operator to the running value and the snapshot. A division by zero keeps the
// running value; a text that is no number or a result beyond range keeps the display as it is.
void frm電卓::evaluate(const QString& snapshot) {
    operand_ = snapshot;
    // The result serves as first operand of the next step, so 5 + 3 + 2 evaluates 8 at the second
    // plus and 10 at the next operator.
    operandCount_ = 1;
    const std::optional<double> left = numberOf(accumulator_.isEmpty() ? vb::Variant(0.0) : accumulator_);
    const std::optional<double> right = numberOf(operand_);
    if (!left || !right) return;
    std::optional<double> result;
    if (pendingOp_ == u"+") {
        result = *left + *right;
    } else if (pendingOp_ == u"-") {
        result = *left - *right;
    } else if (pendingOp_ == u"X" || pendingOp_ == u"%") {
        result = *left * *right;
    } else if (pendingOp_ == u"/") {
        if (*right == 0) {
            forms::msgBox(QStringLiteral("ｾﾞﾛでは除算できません。"), forms::mb::Exclamation,
                          QStringLiteral("電卓"));
        } else {
            result = *left / *right;
        }
    }
    // Leaves before accumulator_ is written, so the running value survives as well as the readout.
    if (result && !std::isfinite(*result)) return;
    if (result) accumulator_ = *result;
    setDisplay(vb::CStr(accumulator_));
}

// Turns the readout into hundredths and counts it as an operand at once, since the idle entry_
// keeps the next operator from counting it. In 200 X 10 % = the readout becomes 0.1, and evaluate
// treats the waiting "%" as a multiplication, giving 20.
void frm電卓::percentPressed() {
    if (const std::optional<double> number = numberOf(display())) setDisplay(vb::CStr(*number / 100));
    entry_ = Entry::idle;
    pendingOp_ = QStringLiteral("%");
    ++operandCount_;
}

void frm電卓::cancelPressed() {
    setDisplay(QStringLiteral("0."));
    // reset does not touch the two operands, so they are cleared here.
    accumulator_ = 0.0;
    operand_ = 0.0;
    reset();
}

// Drops only the number being typed; the running value, the operand count and the waiting operator
// stay, so 5 + 3 CE 4 = gives 9.
void frm電卓::cancelEntryPressed() {
    setDisplay(QStringLiteral("0."));
    fractionMode_ = false;
    entry_ = Entry::idle;
}
