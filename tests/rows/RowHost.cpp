/*
 * Puts a repeated row into a real window over an in-memory recordset and gives tests the means to
 * type into it, read it and measure its pixels. SetUp builds the window and repeater, and load
 * then fills rs, hooks the row's relay and binds the fields. The relay's move requests are logged
 * in events and carried out on rs, which the repeater shares as its data source.
 */
#include "RowHost.h"

#include <QApplication>
#include <QDir>
#include <QFontMetrics>
#include <QImage>

#include "rows/Belmoro.h"
#include "rows/CEvent明細移動.h"
#include "runtime/vb/Convert.h"

// The application must exist before any widget does. The wait matters because focus only works in
// an active window, and the tests steer by focus.
void RowHost::SetUp() {
    testApp();
    registerBelmoroRows();
    form = std::make_unique<QWidget>();
    form->resize(1060, 200);
    outside = new QLineEdit(form.get());
    outside->setObjectName(QStringLiteral("outside"));
    outside->setGeometry(8, 8, 120, 24);
    repeater = new repeater::DataRepeater(form.get());
    repeater->setGeometry(8, 40, 1044, 150);
    form->show();
    QApplication::setActiveWindow(form.get());
    EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
}

// The outside box and the repeater are children of the form and go with it.
void RowHost::TearDown() { form.reset(); }

// A row may have fewer values than there are fields, but not more, since values are paired with
// fields by index.
std::shared_ptr<ado::Recordset> RowHost::makeRecords(const std::vector<Field>& fields,
                                                     const std::vector<std::vector<vb::Variant>>& rows) {
    auto records = std::make_shared<ado::Recordset>();
    for (const Field& f : fields) {
        records->fields().append(f.name, f.type, f.type == ado::adVarWChar ? 50 : 0);
    }
    records->setCursorType(ado::adOpenStatic);
    records->setLockType(ado::adLockBatchOptimistic);
    records->open();
    for (const auto& row : rows) {
        records->addNew();
        for (size_t i = 0; i < row.size(); ++i) records->setValue(fields[i].name, row[i]);
        records->update();
    }
    if (!rows.empty()) records->moveFirst();
    return records;
}

void RowHost::load(const QString& progId, std::vector<Field> fields,
                   const std::vector<std::vector<vb::Variant>>& rows, bool takeRelay) {
    rs = makeRecords(fields, rows);
    // Connected before the control name is set, so that the handler is in place when the row
    // loads. It copies fields because it can run after load has returned.
    repeater->RepeatedControlLoaded.connect([this, fields, takeRelay] {
        if (takeRelay) {
            auto relay = repeater->repeatedControl()
                             ->getMember(QStringLiteral("Event処理クラス実体"))
                             .objectAs<CEvent明細移動>();
            if (relay) {
                relay->明細MovePrevious.connect([this] {
                    events << QStringLiteral("MovePrevious");
                    // Stops at the first record, so a request there is logged but moves nothing.
                    if (rs->absolutePosition() > 1) rs->movePrevious();
                });
                relay->明細MoveNext.connect([this] {
                    events << QStringLiteral("MoveNext");
                    if (rs->absolutePosition() < rs->recordCount()) rs->moveNext();
                });
                relay->明細上に行移動.connect([this] { events << QStringLiteral("上に行移動"); });
                relay->明細下に行移動.connect([this] { events << QStringLiteral("下に行移動"); });
            }
        }
        // Runs before the bindings are added, so a test can prepare the row while it has no data
        // yet.
        if (onLoaded) onLoaded();
        for (const Field& f : fields) {
            repeater->repeaterBindings().add(f.name, f.name, repeater::DataFormat(f.format));
        }
    });
    repeater->setDataSource(rs);
    repeater->setRepeatedControlName(progId);
    QCoreApplication::processEvents();
}

QString RowHost::field(const QString& name) const {
    const vb::Variant value = rs->value(name);
    // A null reads as the word Null, which keeps it apart from an empty text.
    return value.isNull() ? QStringLiteral("Null") : vb::CStr(value);
}

void RowHost::type(QLineEdit* box, const QString& text) {
    box->setFocus();
    // Selecting everything makes the first typed character replace the old text; an empty text
    // needs the Backspace instead.
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty()) {
        QTest::keyClick(box, Qt::Key_Backspace);
        return;
    }
    for (const QChar c : text) {
        if (c.unicode() < 0x80) {
            QTest::keyClick(box, c.toLatin1());
        } else {
            // Characters outside ASCII have no key of their own here, so they travel as the text
            // of an unknown key.
            QTest::sendKeyEvent(QTest::Press, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
}

void RowHost::key(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QTest::keyClick(widget, key, modifiers);
    QCoreApplication::processEvents();
}

QWidget* RowHost::focused() const { return QApplication::focusWidget(); }

// Gives the first and last column with a pixel darker than grey 96, or -1 and -1 if there is none.
// The outermost pixels are skipped, so a one-pixel border is not taken for text.
std::pair<int, int> RowHost::inkColumns(QWidget* widget) {
    const QImage image = widget->grab().toImage();
    std::pair<int, int> span{-1, -1};
    for (int x = 1; x < image.width() - 1; ++x) {
        for (int y = 1; y < image.height() - 1; ++y) {
            if (qGray(image.pixel(x, y)) >= 96) continue;
            if (span.first < 0) span.first = x;
            span.second = x;
            break;
        }
    }
    return span;
}

// Finds the text by comparing the box with and without it. With ink in rows 4 to 12 of a picture
// 18 high, the margins are 4 and 5. The text is put back, but setText signals both changes and
// moves the caret.
std::pair<int, int> RowHost::inkMargins(QLineEdit* box) {
    const QImage written = box->grab().toImage();
    const QString text = box->text();
    box->setText(QString());
    const QImage empty = box->grab().toImage();
    box->setText(text);
    QRect ink;
    for (int y = 0; y < written.height(); ++y)
        for (int x = 0; x < written.width(); ++x)
            if (written.pixel(x, y) != empty.pixel(x, y)) ink |= QRect(x, y, 1, 1);
    if (ink.isEmpty()) return {-1, -1};
    return {ink.top(), written.height() - 1 - ink.bottom()};
}

bool RowHost::showsWhole(QLineEdit* box) {
    const int room = box->contentsRect().marginsRemoved(box->textMargins()).width() - 2 * 2 - 1;
    return QFontMetrics(box->font()).horizontalAdvance(box->displayText()) <= room;
}

QString RowHost::savePng(const QString& name, QWidget* widget) const {
    QDir dir(QCoreApplication::applicationDirPath());
    dir.mkpath(QStringLiteral("png"));
    const QString path = dir.filePath(QStringLiteral("png/%1.png").arg(name));
    (widget ? widget : form.get())->grab().save(path);
    return path;
}
