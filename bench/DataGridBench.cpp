// The DataGrid over a recordset against a plain QTableView over the same rows held in a vector, in
// one run: opening each over 100,000 rows and painting the first page; then 1,000 keyboard moves
// (Down), each painted; then Ctrl+End to the last row.
// Target: opening within 3x of the plain view and flat in the number of rows (the grid reads only
// the rows it paints).

#include <QAbstractTableModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QTableView>
#include <QTest>
#include <cstdio>
#include <vector>

#include "runtime/ado/Recordset.h"
#include "runtime/forms/DataGrid.h"
#include "runtime/forms/Painting.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Currency.h"
#include "runtime/vb/Format.h"

namespace {

// Both table sizes exceed this, so a walk that starts on the first row does not run into the last
// one.
constexpr int kMoves = 1000;

struct Row {
    QString name;
    int period;
    qint64 amount;
};

// Values follow from the index alone, so runs are repeatable: row 99,999 gets period 50 (99,999 %
// 50 + 1) and amount 99,999,000.
std::vector<Row> generate(int count) {
    std::vector<Row> rows;
    rows.reserve(count);
    for (int i = 0; i < count; ++i)
        rows.push_back({QStringLiteral("会社%1").arg(i), i % 50 + 1, qint64(i) * 1000});
    return rows;
}

std::shared_ptr<ado::Recordset> recordsetOf(const std::vector<Row>& rows) {
    auto rs = std::make_shared<ado::Recordset>();
    // The fields are appended before open() because the recordset is built in memory, with no
    // connection or query to supply its columns.
    rs->fields().append(QStringLiteral("会社名"), ado::adVarWChar, 50);
    rs->fields().append(QStringLiteral("決算期"), ado::adInteger);
    rs->fields().append(QStringLiteral("資本金"), ado::adCurrency);
    rs->setCursorType(ado::adOpenStatic);
    rs->setLockType(ado::adLockBatchOptimistic);
    rs->open();
    for (const Row& row : rows) {
        rs->addNew();
        rs->setValue(0, row.name);
        rs->setValue(1, row.period);
        rs->setValue(2, vb::Currency::fromWhole(row.amount));
        rs->update();
    }
    // Adding leaves the last new row current; going back to the first gives the Down presses rows
    // to move through.
    rs->moveFirst();
    return rs;
}

class PlainModel : public QAbstractTableModel {
public:
    explicit PlainModel(const std::vector<Row>& rows) : rows_(rows) {}
    int rowCount(const QModelIndex& = {}) const override { return int(rows_.size()); }
    int columnCount(const QModelIndex& = {}) const override { return 3; }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole) return {};
        const Row& row = rows_[index.row()];
        if (index.column() == 0) return row.name;
        if (index.column() == 1) return row.period;
        return vb::Format(vb::Currency::fromWhole(row.amount), QStringLiteral("###,###,##0"));
    }

private:
    // Held by reference, not copied: the vector must outlive the model and keep its size while a
    // view is attached.
    const std::vector<Row>& rows_;
};

struct Times {
    // Milliseconds; moves is the total for all kMoves presses, not the time of one.
    double open = 0, moves = 0, end = 0;
};

template <class View>
Times measure(View& view, const std::function<void()>& bind) {
    Times t;
    QElapsedTimer timer;
    timer.start();
    // Binding runs inside the timed span, so whatever a view does on receiving its data counts as
    // opening.
    bind();
    view.resize(600, 400);
    view.show();
    // repaint() paints before it returns, whereas update() would only queue a paint that the timer
    // could miss.
    view.repaint();
    t.open = timer.nsecsElapsed() / 1e6;
    view.setFocus();
    // A QTableView has no current index after setModel(), so one is set here, outside the timed
    // spans, to start the moves from row 0.
    if (!view.currentIndex().isValid()) view.setCurrentIndex(view.model()->index(0, 0));
    timer.restart();
    for (int i = 0; i < kMoves; ++i) {
        QTest::keyClick(&view, Qt::Key_Down);
        view.repaint();
    }
    t.moves = timer.nsecsElapsed() / 1e6;
    timer.restart();
    QTest::keyClick(&view, Qt::Key_End, Qt::ControlModifier);
    view.repaint();
    t.end = timer.nsecsElapsed() / 1e6;
    return t;
}

}  // namespace

int main(int argc, char** argv) {
    // Must precede the QApplication, which picks its platform plugin on construction.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    forms::setUpPainting();
    for (int count : {10000, 100000}) {
        const std::vector<Row> rows = generate(count);
        std::shared_ptr<ado::Recordset> rs = recordsetOf(rows);
        forms::DataGrid grid;
        const Times g = measure(grid, [&] { grid.setDataSource(rs); });
        // Declared before the view, so it is destroyed after it.
        PlainModel model(rows);
        QTableView plain;
        const Times p = measure(plain, [&] { plain.setModel(&model); });
        std::printf(
            "%6d rows  open: grid %7.2f ms, plain %7.2f ms (x%.2f)  %d moves: grid %7.1f ms, plain %7.1f ms "
            "(x%.2f)  to the end: grid %.2f ms, plain %.2f ms\n",
            count, g.open, p.open, g.open / p.open, kMoves, g.moves, p.moves, g.moves / p.moves, g.end,
            p.end);
        // Read after Ctrl+End: equal numbers show that the grid took the recordset's current row
        // along to the end.
        std::printf("        the recordset is on row %d of %d\n", rs->absolutePosition(), rs->recordCount());
    }
    return 0;
}
