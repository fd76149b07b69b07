// The repeated-row view against a plain table view over the same records, in one run:
// - a repeater over 100,000 records scrolled from top to bottom page by page, each page painted,
//   beside a QTableView with a custom model painting the same rows as text;
// - 1,000 keyboard moves (Down) from record to record, each painted, in both;
// - the memory in use once 10,000 records were scrolled past, and once all 100,000 were.
// Target: a repeater page within 3x of a table page; the memory added flat in the number of records.

#include <QAbstractTableModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <cstdio>
#include <random>

#include "runtime/ado/Recordset.h"
#include "runtime/forms/Painting.h"
#include "runtime/repeater/DataRepeater.h"
#include "runtime/repeater/RowRegistry.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Currency.h"
#include "runtime/vb/Format.h"

namespace {

// Both views are sized from these two numbers, so that a page means the same rows in each.
constexpr int kRowHeight = 24;
constexpr int kRowsInView = 20;
// Must stay below the number of records, since each move has to reach a new one.
constexpr int kMoves = 1000;
// The repeater's bindings and the table's model share these formats, so both sides pay for the
// same formatting.
const QString kAmountFormat = QStringLiteral("###,###,##0");
const QString kCodeFormat = QStringLiteral("#######");

// A detail row of three fields, as the row library builds them.
class BenchRow : public repeater::RowControl {
public:
    // The fields leave gaps of 4 pixels: 0 to 80, 84 to 204 and 208 to 388, in a row of 392. The
    // table's column widths add up to the same 392.
    explicit BenchRow(QWidget* parent) : repeater::RowControl(parent) {
        code_ = field(QStringLiteral("コード"), 0, 80, Qt::AlignCenter);
        amount_ = field(QStringLiteral("金額"), 84, 120, Qt::AlignRight | Qt::AlignVCenter);
        memo_ = field(QStringLiteral("摘要"), 208, 180, Qt::AlignLeft | Qt::AlignVCenter);
        resize(392, kRowHeight);
    }
    QString typeName() const override { return QStringLiteral("DRBench明細"); }
    QLineEdit* amount() const { return amount_; }

    // Down asks the host for the next record.
    vb::Event<> MoveNext;

protected:
    // Sees the keys of all three edits before they do. The event type is tested first because the
    // cast to QKeyEvent holds only for key events, and returning true keeps Down from reaching the
    // edit.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Down) {
            MoveNext.raise();
            return true;
        }
        return RowControl::eventFilter(watched, event);
    }

private:
    // Builds one edit and ties it to a named property both ways: the getter and setter serve the
    // bindings, and a change of text is reported through propertyChanged. The edit is a child of
    // the row, so the pointers captured here live as long as the row does.
    QLineEdit* field(const QString& property, int left, int width, Qt::Alignment alignment) {
        auto* edit = new QLineEdit(this);
        edit->setAlignment(alignment);
        edit->setGeometry(left, 0, width, kRowHeight);
        edit->installEventFilter(this);
        // textChanged also fires for setText, so values written by the setter are reported as well
        // as typed ones.
        connect(edit, &QLineEdit::textChanged, this, [this, property] { propertyChanged(property); });
        addProperty(
            property, [edit](const Args&) { return vb::Variant(edit->text()); },
            [edit](const vb::Variant& value, const Args&) {
                const QString text = vb::CStr(value).trimmed();
                // An equal text is left alone, because setText would move the cursor and clear the
                // selection and the undo history.
                if (edit->text() != text) edit->setText(text);
            });
        return edit;
    }

    QLineEdit* code_;
    QLineEdit* amount_;
    QLineEdit* memo_;
};

// Records of コード, 金額 and 摘要 from a seeded generator.
std::shared_ptr<ado::Recordset> makeRecords(int count) {
    // The fixed seed gives the table and the repeater identical records, though each builds its
    // own set.
    std::mt19937 random(19);
    std::uniform_int_distribution<int> amounts(0, 9'999'999);
    const QStringList memos = {QStringLiteral("売上"), QStringLiteral("仕入"), QStringLiteral("家賃"),
                               QStringLiteral("水道光熱費"), QStringLiteral("通信費")};
    auto records = std::make_shared<ado::Recordset>();
    // The fields are appended before open(), as ADO requires for a recordset built without a
    // connection.
    records->fields().append(QStringLiteral("コード"), ado::adInteger);
    records->fields().append(QStringLiteral("金額"), ado::adCurrency);
    records->fields().append(QStringLiteral("摘要"), ado::adVarWChar, 40);
    records->setCursorType(ado::adOpenStatic);
    records->setLockType(ado::adLockBatchOptimistic);
    records->open();
    for (int i = 0; i < count; ++i) {
        records->addNew();
        records->setValue(0, i + 1);
        records->setValue(1, vb::Currency::fromWhole(amounts(random)));
        // The memos go round in turn: record index 7 takes memo 7 % 5 = 2 and reads "家賃 7".
        records->setValue(2, QStringLiteral("%1 %2").arg(memos[i % memos.size()]).arg(i));
    }
    // As in ADO, an addNew completes the pending record before it, so only the last one needs an
    // update.
    records->update();
    records->moveFirst();
    return records;
}

// The same records as text cells.
class RecordsModel : public QAbstractTableModel {
public:
    explicit RecordsModel(std::shared_ptr<ado::Recordset> records) : records_(std::move(records)) {}
    int rowCount(const QModelIndex& parent) const override {
        // A cell has no children, so a valid parent has no rows; only the root reports the
        // records.
        return parent.isValid() ? 0 : records_->recordCount();
    }
    int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : 3; }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role == Qt::TextAlignmentRole) {
            return index.column() == 1 ? int(Qt::AlignRight | Qt::AlignVCenter) : int(Qt::AlignCenter);
        }
        if (role != Qt::DisplayRole) return {};
        // Read and formatted anew at each request; the model keeps no text of its own.
        const vb::Variant value = records_->valueAt(index.row(), index.column());
        if (index.column() == 2) return vb::CStr(value);
        return vb::Format(value, index.column() == 1 ? kAmountFormat : kCodeFormat);
    }

private:
    std::shared_ptr<ado::Recordset> records_;
};

// Takes the resident size of the whole process from the VmRSS line: "VmRSS:  123456 kB" gives
// 123456. Returns 0 where the file can't be opened or has no such line.
long residentKiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return 0;
}

// Start each run with a fresh one: scrollPages takes a 0 in kibAfterTenThousand to mean that the
// reading is still to be made.
struct Figures {
    double pageMs = 0;
    double moveMs = 0;
    long kibAfterTenThousand = 0;
    long kibAtTheEnd = 0;
};

// Scrolls from the top to the bottom page by page, painting each page: milliseconds per page, and
// the memory in use after 10,000 records and at the end.
void scrollPages(QAbstractScrollArea& view, Figures& figures) {
    QScrollBar* bar = view.verticalScrollBar();
    bar->setValue(0);
    // The first page is painted before the timer starts, so one-time costs of the first paint stay
    // out of the average.
    view.viewport()->repaint();
    QElapsedTimer timer;
    timer.start();
    int pages = 0;
    qint64 unmeasured = 0;
    // The bound lets the last step overshoot by less than a page, so a partial last page is
    // painted too. With a page step of 20 and a maximum of 99,985 the last top is 100,000, which
    // the bar clamps to 99,985. The page step must be above 0 or the loop makes no headway.
    for (int top = bar->pageStep(); top <= bar->maximum() + bar->pageStep() - 1;
         top += bar->pageStep(), ++pages) {
        bar->setValue(top);
        view.viewport()->repaint();
        // This compares a scroll value, so it stands for records only where the bar counts one
        // step per row.
        if (top >= 10'000 && figures.kibAfterTenThousand == 0) {
            const qint64 start = timer.nsecsElapsed();
            figures.kibAfterTenThousand = residentKiB();
            // The time spent reading the memory figure is taken off the total, so it doesn't weigh
            // on the page time.
            unmeasured += timer.nsecsElapsed() - start;
        }
    }
    // Nanoseconds to milliseconds per page; the max avoids dividing by 0 when everything fits in
    // one page.
    figures.pageMs = double(timer.nsecsElapsed() - unmeasured) / 1e6 / std::max(pages, 1);
    figures.kibAtTheEnd = residentKiB();
}

Figures measureRepeater(int count) {
    auto records = makeRecords(count);
    QWidget form;
    auto* view = new repeater::DataRepeater(&form);
    view->setGeometry(0, 0, 440, kRowsInView * kRowHeight + 2 * view->frameWidth());
    form.resize(460, view->height());
    form.show();
    BenchRow* row = nullptr;
    // Connected before the source and the control name are set, so that it is in place when the
    // row is loaded. It is the only place that sets `row`, which the keyboard part below depends
    // on.
    view->RepeatedControlLoaded.connect([&] {
        row = static_cast<BenchRow*>(view->repeatedControl());
        row->MoveNext.connect([&] {
            // Positions count from 1, so this stops on the last record instead of moving past it.
            if (records->absolutePosition() < records->recordCount()) records->moveNext();
        });
        view->repeaterBindings().add(QStringLiteral("コード"), QStringLiteral("コード"),
                                     repeater::DataFormat(kCodeFormat));
        view->repeaterBindings().add(QStringLiteral("金額"), QStringLiteral("金額"),
                                     repeater::DataFormat(kAmountFormat));
        view->repeaterBindings().add(QStringLiteral("摘要"), QStringLiteral("摘要"));
    });
    view->setDataSource(records);
    view->setRepeatedControlName(QStringLiteral("Bench.DR明細"));
    // Delivers the pending show and layout events before anything is timed.
    QApplication::processEvents();

    Figures figures;
    scrollPages(*view, figures);
    // Scrolling has left the view at the bottom; the moves have to start from record 1.
    records->moveFirst();
    row->amount()->setFocus();
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < kMoves; ++i) {
        // The key goes to the edit, whose event filter raises MoveNext, and the handler above
        // moves the recordset. The repaint is immediate, so painting counts in the move time.
        QTest::keyClick(row->amount(), Qt::Key_Down);
        view->viewport()->repaint();
    }
    figures.moveMs = double(timer.nsecsElapsed()) / 1e6 / kMoves;
    // From record 1, 1,000 moves end on 1,001. A miss is only reported, and the figures are still
    // returned.
    if (records->absolutePosition() != kMoves + 1)
        std::fprintf(stderr, "the moves did not reach their record\n");
    return figures;
}

Figures measureTable(int count) {
    auto records = makeRecords(count);
    RecordsModel model(records);
    QTableView view;
    view.setModel(&model);
    view.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view.verticalHeader()->setDefaultSectionSize(kRowHeight);
    view.setColumnWidth(0, 84);
    view.setColumnWidth(1, 124);
    view.setColumnWidth(2, 184);
    // The header sizes are added on top, which leaves the cells the same 20 rows of 24 pixels as
    // the repeater.
    view.resize(440 + view.verticalHeader()->width(),
                kRowsInView * kRowHeight + view.horizontalHeader()->height() + 2 * view.frameWidth());
    view.show();
    QApplication::processEvents();

    Figures figures;
    scrollPages(view, figures);
    view.setCurrentIndex(model.index(0, 1));
    view.setFocus();
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < kMoves; ++i) {
        // Here the key goes to the view itself, which moves its current index without touching the
        // recordset.
        QTest::keyClick(&view, Qt::Key_Down);
        view.viewport()->repaint();
    }
    figures.moveMs = double(timer.nsecsElapsed()) / 1e6 / kMoves;
    return figures;
}

}  // namespace

int main(int argc, char** argv) {
    // Set before QApplication is built, which reads it to choose the platform. A value from the
    // environment wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    forms::setUpPainting();
    // The name must match the one measureRepeater gives to setRepeatedControlName, and the
    // static_cast there relies on this factory making a BenchRow.
    repeater::registerRow(QStringLiteral("Bench.DR明細"),
                          [](QWidget* parent) { return std::make_unique<BenchRow>(parent); });

    const Figures table = measureTable(100'000);
    const Figures repeated = measureRepeater(100'000);

    std::printf("records in view: %d, page by page over 100,000 records\n", kRowsInView);
    std::printf("page   repeater %8.3f ms   table view %8.3f ms   ratio %.2f (target <= 3)\n",
                repeated.pageMs, table.pageMs, repeated.pageMs / table.pageMs);
    std::printf("move   repeater %8.3f ms   table view %8.3f ms   ratio %.2f\n", repeated.moveMs,
                table.moveMs, repeated.moveMs / table.moveMs);
    // The figures cover the whole process, the table's run before included, so the growth between
    // the two readings tells more than either alone.
    std::printf(
        "memory in use (repeater): %ld KiB after 10,000 records scrolled, %ld KiB after 100,000 (%+ld KiB)\n",
        repeated.kibAfterTenThousand, repeated.kibAtTheEnd,
        repeated.kibAtTheEnd - repeated.kibAfterTenThousand);
    // The target is only printed; a ratio above 3 doesn't change the exit code.
    return 0;
}
