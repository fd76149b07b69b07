/*
 * Passes values between the row's properties and its three line edits, and passes key presses on
 * as move requests. A bound value enters through a setter made in the constructor, goes through
 * setText into the line edit, and comes back at once by textChanged to fieldChanged, which either
 * holds it back or announces it with propertyChanged. Typed text takes only the second half of
 * that path. The コード setter, fieldChanged and the event filter share codeSetFlag_, which tells the
 * two apart.
 */
#include "TestRow.h"

#include <QKeyEvent>

#include "runtime/repeater/RowRegistry.h"
#include "runtime/vb/Convert.h"

namespace testrow {

namespace {

constexpr int kHeight = 24;

// A field that hands Up and Down to its row instead of handling them.
class Field : public QLineEdit {
public:
    Field(QWidget* parent, std::function<void(QKeyEvent*)> out) : QLineEdit(parent), out_(std::move(out)) {}

protected:
    void keyPressEvent(QKeyEvent* event) override {
        // Returning here keeps the base class from seeing the two keys.
        if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
            out_(event);
            return;
        }
        QLineEdit::keyPressEvent(event);
    }

private:
    std::function<void(QKeyEvent*)> out_;
};

}  // namespace

void Relay::FireControlCange(const QString& ctlName) {
    if (ctlName == u"MovePrevious") 明細MovePrevious.raise();
    if (ctlName == u"MoveNext") 明細MoveNext.raise();
}

Row::Row(QWidget* parent) : repeater::RowControl(parent) {
    setAutoFillBackground(true);
    code_ = addField(QStringLiteral("コード"), 0, 80, Qt::AlignCenter);
    amount_ = addField(QStringLiteral("金額"), 84, 120, Qt::AlignRight | Qt::AlignVCenter);
    memo_ = addField(QStringLiteral("摘要"), 208, 180, Qt::AlignLeft | Qt::AlignVCenter);
    resize(392, kHeight);
    // Without the filter, eventFilter would not see the focus reach コード and could not lower the
    // mark.
    code_->installEventFilter(this);

    addProperty(
        QStringLiteral("コード"), [this](const Args&) { return vb::Variant(code_->text()); },
        [this](const vb::Variant& value, const Args&) {
            // Raised before setText, because textChanged fires inside that call. If the trimmed
            // value equals the text already shown, no change follows and the mark stays up until
            // the field gets the focus.
            codeSetFlag_ = true;
            setText(code_, QStringLiteral("コード"), vb::CStr(value));
        });
    addProperty(
        QStringLiteral("金額"), [this](const Args&) { return vb::Variant(amount_->text()); },
        [this](const vb::Variant& value, const Args&) {
            setText(amount_, QStringLiteral("金額"), vb::CStr(value));
        });
    addProperty(
        QStringLiteral("摘要"), [this](const Args&) { return vb::Variant(memo_->text()); },
        [this](const vb::Variant& value, const Args&) {
            setText(memo_, QStringLiteral("摘要"), vb::CStr(value));
        });
    addProperty(QStringLiteral("Event処理クラス実体"), [this](const Args&) { return vb::Variant(relay_); });
}

bool Row::eventFilter(QObject* watched, QEvent* event) {
    if (watched == code_ && event->type() == QEvent::FocusIn) codeSetFlag_ = false;
    return RowControl::eventFilter(watched, event);
}

void Row::registerRow() {
    repeater::registerRow(QString::fromUtf16(kProgId),
                          [](QWidget* parent) { return std::make_unique<Row>(parent); });
}

QLineEdit* Row::addField(const QString& property, int left, int width, Qt::Alignment alignment) {
    // The row is the field's Qt parent and deletes it, so the plain pointers kept in the members
    // need no cleanup.
    auto* field = new Field(this, [this](QKeyEvent* event) { keyOut(event); });
    field->setObjectName(property);
    field->setAlignment(alignment);
    field->setGeometry(left, 0, width, kHeight);
    // The name is captured by value, since the connection outlives the parameter.
    connect(field, &QLineEdit::textChanged, this, [this, property] { fieldChanged(property); });
    return field;
}

void Row::setText(QLineEdit* field, const QString& property, const QString& value) {
    log << QStringLiteral("set %1=%2").arg(property, value);
    const QString trimmed = value.trimmed();
    // Skipping an equal text also spares the line edit's cursor and undo history, which setText
    // would reset.
    if (field->text() != trimmed) field->setText(trimmed);
}

void Row::fieldChanged(const QString& property) {
    if (property == u"コード" && codeSetFlag_) {
        // Lowered at the first change, so the next one, if typed, is announced.
        codeSetFlag_ = false;
        log << QStringLiteral("bound ") + property;
        return;
    }
    log << QStringLiteral("changed ") + property;
    propertyChanged(property);
}

void Row::keyOut(QKeyEvent* event) {
    // Field sends only Up and Down here, so whatever is not Up is Down.
    relay_->FireControlCange(event->key() == Qt::Key_Up ? QStringLiteral("MovePrevious")
                                                        : QStringLiteral("MoveNext"));
}

}  // namespace testrow
