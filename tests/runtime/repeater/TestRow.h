#pragma once

#include <QLineEdit>
#include <QStringList>

#include "runtime/repeater/RowControl.h"
#include "runtime/vb/Event.h"
#include "runtime/vb/Object.h"

// A small row control as the row library builds them: three fields (コード, 金額, 摘要) in line
// edits, a relay object that raises the row's requests, Up and Down asking for the previous and
// the next record, and a one-shot mark on the コード setter so that the field's change handling
// tells a value put in by the binding from one typed.
namespace testrow {

inline constexpr char16_t kProgId[] = u"Test.DR明細";

class Relay : public vb::Object {
public:
    QString typeName() const override { return QStringLiteral("CEventTest明細"); }
    // Raises the request of the move word; any other word raises nothing.
    void FireControlCange(const QString& ctlName);

    vb::Event<> 明細MovePrevious;
    vb::Event<> 明細MoveNext;
};

class Row : public repeater::RowControl {
    Q_OBJECT
public:
    explicit Row(QWidget* parent = nullptr);
    QString typeName() const override { return QStringLiteral("DRTest明細"); }

    QLineEdit* code() const { return code_; }
    QLineEdit* amount() const { return amount_; }
    QLineEdit* memo() const { return memo_; }
    const std::shared_ptr<Relay>& relay() const { return relay_; }

    // What the row did, in order: "set コード=12" for a setter call, "bound コード" for a change
    // the one-shot mark held back, "changed コード" for a change announced. The mark is lowered when
    // the コード field gets the focus.
    QStringList log;

    // Registers the row under kProgId.
    static void registerRow();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* addField(const QString& property, int left, int width, Qt::Alignment alignment);
    void setText(QLineEdit* field, const QString& property, const QString& value);
    void fieldChanged(const QString& property);
    void keyOut(QKeyEvent* event);

    QLineEdit* code_;
    QLineEdit* amount_;
    QLineEdit* memo_;
    bool codeSetFlag_ = false;
    std::shared_ptr<Relay> relay_ = std::make_shared<Relay>();
};

}  // namespace testrow
