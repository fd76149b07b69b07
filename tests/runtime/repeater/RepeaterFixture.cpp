/*
 * Sets up a window with a repeater and a line edit outside it, builds recordsets with predictable
 * values, and connects the two while logging the repeater's events in order. SetUp() comes first,
 * then load() or fill() with records from makeRecords(); live(), field() and type() need that
 * done. The relay's move events are answered here, as a host program would, by moving the
 * recordset.
 */
#include "RepeaterFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QScrollBar>

#include "runtime/vb/Convert.h"
#include "runtime/vb/Currency.h"

void RepeaterTest::SetUp() {
    testApp();
    testrow::Row::registerRow();
    form = std::make_unique<QWidget>();
    form->resize(460, 260);
    auto* outside = new QLineEdit(form.get());
    outside->setObjectName(QStringLiteral("outside"));
    outside->setGeometry(8, 8, 120, 24);
    repeater = new repeater::DataRepeater(form.get());
    // The frame is added on both sides, so 8 * 24 = 192 pixels remain for the records while no
    // sideways bar is shown.
    repeater->setGeometry(8, 40, 440, 8 * 24 + 2 * repeater->frameWidth());
    form->show();
    QApplication::setActiveWindow(form.get());
    // Qt reports a focus widget only in an active window, and the tests rely on it.
    EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
}

// Deletes the repeater along with its parent, while the members its handlers write to still exist.
void RepeaterTest::TearDown() { form.reset(); }

// The values follow from the index i, so tests can work them out: i = 3 gives 4, code 103, amount
// 3000, rate 1.5, 4 January 2024 and text number 3.
std::shared_ptr<ado::Recordset> RepeaterTest::makeRecords(int count) {
    auto records = std::make_shared<ado::Recordset>();
    records->fields().append(QStringLiteral("順番"), ado::adInteger);
    records->fields().append(QStringLiteral("コード"), ado::adInteger);
    records->fields().append(QStringLiteral("金額"), ado::adCurrency);
    records->fields().append(QStringLiteral("率"), ado::adDouble);
    records->fields().append(QStringLiteral("日付"), ado::adDate);
    records->fields().append(QStringLiteral("摘要"), ado::adVarWChar, 40);
    records->setCursorType(ado::adOpenStatic);
    records->setLockType(ado::adLockBatchOptimistic);
    // ADO wants the fields of a recordset built in memory appended before it is opened.
    records->open();
    for (int i = 0; i < count; ++i) {
        records->addNew();
        records->setValue(QStringLiteral("順番"), i + 1);
        records->setValue(QStringLiteral("コード"), 100 + i);
        records->setValue(QStringLiteral("金額"), vb::Currency::fromWhole(int64_t(i) * 1000));
        records->setValue(QStringLiteral("率"), i / 2.0);
        records->setValue(QStringLiteral("日付"), vb::Variant::date(QDate(2024, 1, 1).addDays(i)));
        records->setValue(QStringLiteral("摘要"), QStringLiteral("摘要 %1").arg(i));
        records->update();
    }
    // Adding leaves the last record current; an empty recordset has no first record to go to.
    if (count > 0) records->moveFirst();
    return records;
}

std::vector<RepeaterTest::Binding> RepeaterTest::defaultBindings() {
    return {{QStringLiteral("摘要"), QStringLiteral("摘要"), {}},
            {QStringLiteral("コード"), QStringLiteral("コード"), QStringLiteral("#######")},
            {QStringLiteral("金額"), QStringLiteral("金額"), QStringLiteral("###,###,##0")}};
}

void RepeaterTest::load(std::shared_ptr<ado::Recordset> records, std::vector<Binding> bindings) {
    fill(std::move(records), std::move(bindings));
    // Delivers the queued layout and paint events, so that the test starts from a settled screen.
    QCoreApplication::processEvents();
}

void RepeaterTest::fill(std::shared_ptr<ado::Recordset> records, std::vector<Binding> bindings) {
    rs = std::move(records);
    // Connected before the control's name is set below, or the load would go unheard and the row
    // would have neither relay nor bindings. The bindings are captured by value because the
    // handler can run after this call has returned.
    repeater->RepeatedControlLoaded.connect([this, bindings] {
        events << QStringLiteral("RepeatedControlLoaded");
        relay = repeater->repeatedControl()
                    ->getMember(QStringLiteral("Event処理クラス実体"))
                    .objectAs<testrow::Relay>();
        relay->明細MoveNext.connect([this] {
            events << QStringLiteral("明細MoveNext");
            // Down on the last record appends one: at position 3 of 3 addNew() makes a fourth.
            if (rs->absolutePosition() < rs->recordCount()) {
                rs->moveNext();
            } else {
                rs->addNew();
            }
        });
        relay->明細MovePrevious.connect([this] {
            events << QStringLiteral("明細MovePrevious");
            // On the first record the event is logged but nothing moves.
            if (rs->absolutePosition() > 1) rs->movePrevious();
        });
        for (const Binding& b : bindings) {
            repeater->repeaterBindings().add(b.property, b.field, repeater::DataFormat(b.format));
        }
    });
    repeater->CurrentRecordChanged.connect([this] { events << QStringLiteral("CurrentRecordChanged"); });
    repeater->Click.connect([this] { events << QStringLiteral("Click"); });
    repeater->GotFocus.connect([this] { events << QStringLiteral("GotFocus"); });
    repeater->LostFocus.connect([this] { events << QStringLiteral("LostFocus"); });
    repeater->setDataSource(rs);
    repeater->setRepeatedControlName(QString::fromUtf16(testrow::kProgId));
}

// The cast is unchecked: it holds only while the loaded control is a testrow::Row, so a test that
// registers another row class needs its own accessor.
testrow::Row& RepeaterTest::live() const { return *static_cast<testrow::Row*>(repeater->repeatedControl()); }

QString RepeaterTest::field(const QString& name) const {
    const vb::Variant value = rs->value(name);
    // Null is spelled out, so that a test can tell it from an empty text.
    return value.isNull() ? QStringLiteral("Null") : vb::CStr(value);
}

void RepeaterTest::type(QLineEdit* field, const QString& text) {
    field->setFocus();
    // Selects the old text, so that the first character replaces it, or Backspace clears it when
    // the new text is empty.
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty()) {
        QTest::keyClick(field, Qt::Key_Backspace);
        return;
    }
    for (const QChar c : text) {
        if (c.unicode() < 0x80) {
            QTest::keyClick(field, c.toLatin1());
        } else {
            // The char form of keyClick cannot carry a character such as a kanji, so it is sent as
            // the text of an unknown key.
            QTest::sendKeyEvent(QTest::Press, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
}

QString RepeaterTest::savePng(const QString& name) const {
    QDir dir(QCoreApplication::applicationDirPath());
    dir.mkpath(QStringLiteral("png"));
    const QString path = dir.filePath(QStringLiteral("png/%1.png").arg(name));
    form->grab().save(path);
    return path;
}

bool RepeaterTest::liveRowInView() const {
    const QRect row(live().mapTo(repeater->viewport(), QPoint(0, 0)), live().size());
    // The row's full height must be inside the viewport: in 192 pixels a 24-pixel row fits with
    // its top at 168 but not at 169. The rectangle is one pixel wide at x = 0, so scrolling
    // sideways does not count.
    return live().isVisible() && repeater->viewport()->rect().contains(QRect(0, row.top(), 1, row.height()));
}
