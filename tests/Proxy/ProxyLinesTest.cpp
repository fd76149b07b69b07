/*
 * Tests inserting, deleting, moving and renumbering the lines of a slip, whose position is held in
 * the column 順番. Most cases are rows of a table: check() fills the list, sorts it and picks the
 * current line, run() makes the one proxy call, and the outcome is compared as short text such as
 * "L1:1 +:2 L2:3". The operations keep 順番 running from 1 to the number of lines and rely on
 * finding it so; separate tests show what happens with gaps, duplicates, a filter or no current
 * line. Ascending and descending lists have operations of their own, so sort and operation must
 * match.
 */
#include "ProxyFixture.h"
#include "runtime/ado/Field.h"
#include "runtime/ado/Fields.h"
#include "runtime/vb/Error.h"

namespace {

const QString kDelete = QStringLiteral("IProxy_sf明細Delete");
// sf明細Delete ends with this same text at two steps, -2 and -3, so the step number has to be
// compared along with it.
const QString kNotDense =
    QStringLiteral("行を最下行まで移動できません（順番が 1 から行数までの連番ではありません）");

// Holds the operation as data, so that one table can mix them; run() turns it into the call. A new
// entry needs its own case there, or it returns an empty text that looks like success.
enum class Op {
    AddNew,
    AddNewLast,
    Delete,
    Down,
    Up,
    MoveNext,
    MovePrevious,
    Delete順番なし,
    AddNew降順,
    Delete降順,
    Down降順,
    Up降順,
};

// One line operation: the lines (by 順番, 科目 "L<n>") in the given sort, the line at that place
// current, the operation, then the result, the lines in the recordset's order, the current line
// ("-" none, "" not looked at) and GR or RetVal (each starts at 5).
struct LineCase {
    const char* title;
    // The numbers also name the lines: "L3:4" in a result is the line that began as 3 and now has
    // 順番 4.
    std::vector<int> numbers;
    const char* sort;
    // Counted from 1 in the sorted list, not by 順番: with {1, 2, 3} and "順番 DESC", 1 is L3. Use 0
    // for an empty list, where no line can be chosen.
    int current;
    Op op;
    const char* result;
    const char* after;
    const char* currentLine;
    // Stays 5 when the operation doesn't touch it. A delete that removes a line counts it down to
    // 4, and a move sets it to 0 or 1.
    int counter;
};

class ProxyLines : public ProxyFixture {
protected:
    // A slip whose lines live in `table` (T_明細 numbers its lines in a whole-number column,
    // T_明細D in a floating one, as the journal tables do).
    void createSlipOn(const QString& table) {
        // T_明細 comes with the fixture's file. Any other table has to be created before the proxy
        // opens a recordset on it.
        if (table != QStringLiteral("T_明細")) {
            jet::Database::open(path_).execute(
                QStringLiteral(
                    "CREATE TABLE %1 (明細ID COUNTER PRIMARY KEY, ID LONG, 順番 DOUBLE, 削除 SHORT, "
                    "科目 TEXT(20), 金額 CURRENCY)")
                    .arg(table));
        }
        ASSERT_EQ(proxy_.sfSetType(enumHS), QString());
        int16_t no = 0;
        const vb::Variant sub(
            vb::Array::of({vb::Variant(QStringLiteral("SELECT %1.* FROM %1 WHERE ID=0").arg(table))}));
        ASSERT_EQ(proxy_.sfDataSetCriate(QString::fromUtf8(kHeadSQL), sub, no, noExtras()), QString());
    }

    std::shared_ptr<ado::Recordset> rst() { return proxy_.rstSub(0); }

    // Fresh lines for the next case, sorted, with the line at `current` (1-based) current.
    void prepare(const std::vector<int>& numbers, const char* sort, int current) {
        const auto lines = rst();
        // The filter has to go first: recordCount sees only visible rows, so hidden ones would
        // survive the loop and turn up in the next case.
        lines->setFilter(QString());
        lines->setSort(QString());
        while (lines->recordCount() > 0) {
            // Needed on each pass, because a deleted row leaves no current line for the next
            // delete.
            lines->moveFirst();
            lines->deleteRecord();
        }
        fillLines(numbers);
        // Sorted only after filling, since the position set next counts in the sorted order.
        ASSERT_EQ(proxy_.sf明細Sort(0, QString::fromUtf8(sort)), QString());
        if (current > 0) lines->setAbsolutePosition(current);
    }

    QString run(Op op, int16_t& counter) {
        switch (op) {
            case Op::AddNew:
                // Inserts above the current line. The new line takes its number and the lines from
                // there on go up by one: {1, 2} at the second gives "L1:1 +:2 L2:3".
                return proxy_.sf明細AddNew(0);
            case Op::AddNewLast:
                // The new number is the row count plus one, not the highest number plus one: {1,
                // 2, 5} gives 4, which sorts before L5:5. With gaps the new line is therefore not
                // always the last.
                return proxy_.sf明細AddNewLast(0);
            case Op::Delete:
                // Closes the gap: {1, 2, 3, 4, 5} at the third gives "L1:1 L2:2 L4:3 L5:4", with
                // L4 current. The only line is blanked instead of removed and answers "Last Row";
                // an empty list answers "No Delete". The counter stays as it is in both cases.
                return proxy_.sf明細Delete(0, counter);
            case Op::Down:
                // Swaps numbers with the neighbour and stays on the moved line: {1, 2} at the
                // first gives "L2:1 L1:2". At the end of the list nothing changes and no error is
                // reported.
                return proxy_.sf明細下に行移動(0);
            case Op::Up:
                return proxy_.sf明細上に行移動(0);
            case Op::MoveNext:
                // The counter tells whether the cursor moved: 0 for a step, 1 when it was already
                // on the last line and stayed there.
                return proxy_.sf明細MoveNext(0, counter);
            case Op::MovePrevious:
                return proxy_.sf明細MovePrevious(0, counter);
            case Op::Delete順番なし:
                // Removes the line without renumbering: {1, 2, 3} at the second gives "L1:1 L3:3"
                // and leaves no current line. The only line is blanked, as with sf明細Delete.
                return proxy_.sf明細Delete順番なし(0);
            case Op::AddNew降順:
                // Above in a descending list means a higher number: with L2 current in {1, 2, 3}
                // the new line gets 3 and L3 goes up to 4.
                return proxy_.sf明細AddNew降順(0);
            case Op::Delete降順:
                // Unlike sf明細Delete, this leaves the only line untouched, values included, when it
                // answers "Last Row".
                return proxy_.sf明細Delete降順(0, counter);
            case Op::Down降順:
                // Down the list means towards lower numbers here: L3 at the top of {1, 2, 3} swaps
                // with L2 and becomes 2.
                return proxy_.sf明細下に行移動降順(0);
            case Op::Up降順:
                return proxy_.sf明細上に行移動降順(0);
        }
        return {};
    }

    // "科目:順番" of the current row; a new line (科目 Null) shows as "+".
    static QString entry(ado::Recordset& r) {
        const vb::Variant name = r.value(QStringLiteral("科目"));
        return (name.isNull() ? QStringLiteral("+") : vb::CStr(name)) + u':' +
               vb::CStr(r.value(QStringLiteral("順番")));
    }

    static QString listing(const std::shared_ptr<ado::Recordset>& r) {
        // The clone has a cursor of its own, so walking it doesn't disturb the current line that
        // check() looks at next. The sort is not taken over by the clone and has to be set again.
        const auto clone = r->clone();
        clone->setSort(r->sort());
        QStringList parts;
        // moveFirst needs a row; an empty list gives an empty text instead.
        if (clone->recordCount() > 0) {
            for (clone->moveFirst(); !clone->eof(); clone->moveNext()) parts << entry(*clone);
        }
        return parts.join(u' ');
    }

    static QString currentOf(const std::shared_ptr<ado::Recordset>& r) {
        // ADO reports an unknown position, or one before the first or past the last row, as a
        // negative number, so anything below 1 means that there is no row to read.
        return r->absolutePosition() < 1 ? QStringLiteral("-") : entry(*r);
    }

    void check(const LineCase& c) {
        SCOPED_TRACE(c.title);
        prepare(c.numbers, c.sort, c.current);
        int16_t counter = 5;
        EXPECT_EQ(run(c.op, counter), QString::fromUtf8(c.result));
        EXPECT_EQ(listing(rst()), QString::fromUtf8(c.after));
        // An empty text means that the case makes no claim about the current line. Use "-" to
        // demand that there is none.
        if (*c.currentLine) {
            EXPECT_EQ(currentOf(rst()), QString::fromUtf8(c.currentLine));
        }
        EXPECT_EQ(counter, c.counter);
    }
};

// The parameter is the name of the table that holds the lines, so the same cases run against both
// column types.
class ProxyLinesOnColumn : public ProxyLines, public ::testing::WithParamInterface<const char*> {};

// Ascending lists of 1, 2 and 5 lines, on either kind of order column.
TEST_P(ProxyLinesOnColumn, AscendingOperations) {
    createSlipOn(QString::fromUtf8(GetParam()));
    // With each operation the interesting places are the two ends and the middle, as renumbering
    // touches a different share of the lines at each. The single line and the empty list are the
    // special answers.
    const std::vector<LineCase> cases = {
        // title, lines, sort, current, op, result, lines after, current after, GR/RetVal
        {"AddNew on the only line", {1}, "順番", 1, Op::AddNew, "", "+:1 L1:2", "+:1", 5},
        {"AddNew above the second of 2", {1, 2}, "順番", 2, Op::AddNew, "", "L1:1 +:2 L2:3", "+:2", 5},
        {"AddNew above the first of 2", {1, 2}, "順番", 1, Op::AddNew, "", "+:1 L1:2 L2:3", "+:1", 5},
        {"AddNew in the middle of 5",
         {1, 2, 3, 4, 5},
         "順番",
         3,
         Op::AddNew,
         "",
         "L1:1 L2:2 +:3 L3:4 L4:5 L5:6",
         "+:3",
         5},
        {"AddNew above the second of 5",
         {1, 2, 3, 4, 5},
         "順番",
         2,
         Op::AddNew,
         "",
         "L1:1 +:2 L2:3 L3:4 L4:5 L5:6",
         "+:2",
         5},
        {"AddNew above the last of 5",
         {1, 2, 3, 4, 5},
         "順番",
         5,
         Op::AddNew,
         "",
         "L1:1 L2:2 L3:3 L4:4 +:5 L5:6",
         "+:5",
         5},
        {"AddNew on an empty list", {}, "順番", 0, Op::AddNew, "", "+:1", "+:1", 5},
        {"AddNewLast after 1", {1}, "順番", 1, Op::AddNewLast, "", "L1:1 +:2", "+:2", 5},
        {"AddNewLast after 2", {1, 2}, "順番", 1, Op::AddNewLast, "", "L1:1 L2:2 +:3", "+:3", 5},
        {"AddNewLast after 5",
         {1, 2, 3, 4, 5},
         "順番",
         3,
         Op::AddNewLast,
         "",
         "L1:1 L2:2 L3:3 L4:4 L5:5 +:6",
         "+:6",
         5},
        {"AddNewLast numbers by row count",
         {1, 2, 5},
         "順番",
         3,
         Op::AddNewLast,
         "",
         "L1:1 L2:2 +:4 L5:5",
         "+:4",
         5},
        {"AddNewLast on an empty list", {}, "順番", 0, Op::AddNewLast, "", "+:1", "+:1", 5},
        {"Delete the first of 2", {1, 2}, "順番", 1, Op::Delete, "", "L2:1", "L2:1", 4},
        {"Delete the last of 2", {1, 2}, "順番", 2, Op::Delete, "", "L1:1", "L1:1", 4},
        {"Delete the middle of 5",
         {1, 2, 3, 4, 5},
         "順番",
         3,
         Op::Delete,
         "",
         "L1:1 L2:2 L4:3 L5:4",
         "L4:3",
         4},
        {"Delete the second of 5",
         {1, 2, 3, 4, 5},
         "順番",
         2,
         Op::Delete,
         "",
         "L1:1 L3:2 L4:3 L5:4",
         "L3:2",
         4},
        {"Delete the first of 5",
         {1, 2, 3, 4, 5},
         "順番",
         1,
         Op::Delete,
         "",
         "L2:1 L3:2 L4:3 L5:4",
         "L2:1",
         4},
        {"Delete the last of 5",
         {1, 2, 3, 4, 5},
         "順番",
         5,
         Op::Delete,
         "",
         "L1:1 L2:2 L3:3 L4:4",
         "L4:4",
         4},
        {"Delete the only line", {1}, "順番", 1, Op::Delete, "Last Row", "+:1", "+:1", 5},
        {"Delete on an empty list", {}, "順番", 0, Op::Delete, "No Delete", "", "", 5},
        {"Down the only line", {1}, "順番", 1, Op::Down, "", "L1:1", "L1:1", 5},
        {"Up the only line", {1}, "順番", 1, Op::Up, "", "L1:1", "L1:1", 5},
        {"Down the first of 2", {1, 2}, "順番", 1, Op::Down, "", "L2:1 L1:2", "L1:2", 5},
        {"Down the last of 2", {1, 2}, "順番", 2, Op::Down, "", "L1:1 L2:2", "L2:2", 5},
        {"Up the last of 2", {1, 2}, "順番", 2, Op::Up, "", "L2:1 L1:2", "L2:1", 5},
        {"Up the first of 2", {1, 2}, "順番", 1, Op::Up, "", "L1:1 L2:2", "L1:1", 5},
        {"Down the middle of 5",
         {1, 2, 3, 4, 5},
         "順番",
         3,
         Op::Down,
         "",
         "L1:1 L2:2 L4:3 L3:4 L5:5",
         "L3:4",
         5},
        {"Up the middle of 5", {1, 2, 3, 4, 5}, "順番", 3, Op::Up, "", "L1:1 L3:2 L2:3 L4:4 L5:5", "L3:2", 5},
        {"Down the last of 5",
         {1, 2, 3, 4, 5},
         "順番",
         5,
         Op::Down,
         "",
         "L1:1 L2:2 L3:3 L4:4 L5:5",
         "L5:5",
         5},
        {"Up the first of 5", {1, 2, 3, 4, 5}, "順番", 1, Op::Up, "", "L1:1 L2:2 L3:3 L4:4 L5:5", "L1:1", 5},
        {"MoveNext on the only line", {1}, "順番", 1, Op::MoveNext, "", "L1:1", "L1:1", 1},
        {"MovePrevious on the only line", {1}, "順番", 1, Op::MovePrevious, "", "L1:1", "L1:1", 1},
        {"MoveNext from the first of 2", {1, 2}, "順番", 1, Op::MoveNext, "", "L1:1 L2:2", "L2:2", 0},
        {"MoveNext from the last of 5",
         {1, 2, 3, 4, 5},
         "順番",
         5,
         Op::MoveNext,
         "",
         "L1:1 L2:2 L3:3 L4:4 L5:5",
         "L5:5",
         1},
        {"MovePrevious from the middle of 5",
         {1, 2, 3, 4, 5},
         "順番",
         3,
         Op::MovePrevious,
         "",
         "L1:1 L2:2 L3:3 L4:4 L5:5",
         "L2:2",
         0},
        {"MovePrevious from the first of 5",
         {1, 2, 3, 4, 5},
         "順番",
         1,
         Op::MovePrevious,
         "",
         "L1:1 L2:2 L3:3 L4:4 L5:5",
         "L1:1",
         1},
    };
    // All cases share one slip: check() empties and refills it, so their order doesn't matter.
    for (const LineCase& c : cases) check(c);
}

INSTANTIATE_TEST_SUITE_P(OrderColumn, ProxyLinesOnColumn, ::testing::Values("T_明細", "T_明細D"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             // Google Test allows only ASCII letters, digits and underscores in
                             // these names, so the table names can't be used themselves. The
                             // parameter is made a std::string because == on two char pointers
                             // would compare addresses.
                             return std::string(info.param) == "T_明細" ? "WholeNumbers" : "Fractions";
                         });

TEST_F(ProxyLines, DescendingAndUnnumberedOperations) {
    createSlip();
    // The inserting and deleting 降順 cases mostly leave the current line open (""), so don't build
    // on where the cursor ends after them.
    const std::vector<LineCase> cases = {
        {"AddNew降順 above the middle of 3",
         {1, 2, 3},
         "順番 DESC",
         2,
         Op::AddNew降順,
         "",
         "L3:4 +:3 L2:2 L1:1",
         "",
         5},
        {"AddNew降順 above the top of 3",
         {1, 2, 3},
         "順番 DESC",
         1,
         Op::AddNew降順,
         "",
         "+:4 L3:3 L2:2 L1:1",
         "",
         5},
        {"AddNew降順 above the bottom of 3",
         {1, 2, 3},
         "順番 DESC",
         3,
         Op::AddNew降順,
         "",
         "L3:4 L2:3 +:2 L1:1",
         "",
         5},
        {"AddNew降順 on an empty list", {}, "順番 DESC", 0, Op::AddNew降順, "", "+:1", "", 5},
        {"Delete降順 the middle of 3", {1, 2, 3}, "順番 DESC", 2, Op::Delete降順, "", "L3:2 L1:1", "", 4},
        {"Delete降順 the top of 3", {1, 2, 3}, "順番 DESC", 1, Op::Delete降順, "", "L2:2 L1:1", "", 4},
        {"Delete降順 the only line", {1}, "順番 DESC", 1, Op::Delete降順, "Last Row", "L1:1", "L1:1", 5},
        {"Delete降順 on an empty list", {}, "順番 DESC", 0, Op::Delete降順, "No Delete", "", "", 5},
        {"Down降順 the top of 3", {1, 2, 3}, "順番 DESC", 1, Op::Down降順, "", "L2:3 L3:2 L1:1", "L3:2", 5},
        {"Down降順 the bottom of 3",
         {1, 2, 3},
         "順番 DESC",
         3,
         Op::Down降順,
         "",
         "L3:3 L2:2 L1:1",
         "L1:1",
         5},
        {"Up降順 the bottom of 3", {1, 2, 3}, "順番 DESC", 3, Op::Up降順, "", "L3:3 L1:2 L2:1", "L1:2", 5},
        {"Up降順 the top of 3", {1, 2, 3}, "順番 DESC", 1, Op::Up降順, "", "L3:3 L2:2 L1:1", "L3:3", 5},
        {"Delete順番なし the middle of 3", {1, 2, 3}, "順番", 2, Op::Delete順番なし, "", "L1:1 L3:3", "-", 5},
        {"Delete順番なし the only line", {1}, "順番", 1, Op::Delete順番なし, "Last Row", "+:1", "+:1", 5},
        {"Delete順番なし on an empty list", {}, "順番", 0, Op::Delete順番なし, "No Delete", "", "", 5},
    };
    for (const LineCase& c : cases) check(c);
}

TEST_F(ProxyLines, DeletingTheOnlyLineLeavesOneBlankLiveLine) {
    createSlip();
    fillLines({1});
    // Gives the line a value that has to be wiped; without it 金額 would be Null from the start.
    rst()->setValue(QStringLiteral("金額"), 500);
    // The counter is the caller's number of lines. The blank line still counts as one, so it must
    // stay 1.
    int16_t gr = 1;
    ASSERT_EQ(proxy_.sf明細Delete(0, gr), QStringLiteral("Last Row"));
    ASSERT_EQ(rst()->recordCount(), 1);
    rst()->moveFirst();
    // Walks all fields, so a column added to the table must come out Null as well unless it gets
    // its own branch.
    for (int i = 0; i < rst()->fields().count(); ++i) {
        const QString name = rst()->fields()[i].name();
        if (name == QStringLiteral("順番")) {
            EXPECT_EQ(vb::CLng(rst()->value(i)), 1);
        } else if (name == QStringLiteral("削除")) {
            EXPECT_EQ(vb::CLng(rst()->value(i)), 2);
        } else {
            EXPECT_TRUE(rst()->value(i).isNull()) << name.toStdString();
        }
    }
    EXPECT_EQ(gr, 1);
}

TEST_F(ProxyLines, AddNew降順WritesTheGivenFieldByItsExactName) {
    createSlip();
    fillLines({1, 2});
    ASSERT_EQ(proxy_.sf明細Sort(0, QStringLiteral("順番 DESC")), QString());
    // Sorting puts the cursor on the top line, L2, so the new line goes above it as 3.
    ASSERT_EQ(proxy_.sf明細AddNew降順(0, QStringLiteral("科目"), QStringLiteral("新")), QString());
    EXPECT_EQ(listing(rst()), QStringLiteral("新:3 L2:2 L1:1"));
    ASSERT_EQ(proxy_.sf明細AddNew降順(0, QStringLiteral("id"), 42), QString());
    // A search moves the cursor, so it runs on a clone; ending at eof means that no line has the
    // value. The call itself reported no error for the unknown name.
    const auto clone = rst()->clone();
    clone->find(QStringLiteral("ID = 42"));
    EXPECT_TRUE(clone->eof()) << "a name in another case names no field";
    EXPECT_EQ(rst()->sort(), QStringLiteral("順番 DESC"));
}

TEST_F(ProxyLines, ConsecutiveOperationsKeepTheNumbersDense) {
    createSlip();
    fillLines({1, 2, 3});
    ASSERT_EQ(proxy_.sf明細Sort(0, QStringLiteral("順番")), QString());
    int16_t retVal = 0;
    int16_t gr = 3;
    // From L1 to L2. The insert then gives "L1:1 +:2 L2:3 L3:4", and the two moves down carry the
    // new line past L2 and L3 to 4.
    ASSERT_EQ(proxy_.sf明細MoveNext(0, retVal), QString());
    ASSERT_EQ(proxy_.sf明細AddNew(0), QString());
    ASSERT_EQ(proxy_.sf明細下に行移動(0), QString());
    ASSERT_EQ(proxy_.sf明細下に行移動(0), QString());
    EXPECT_EQ(listing(rst()), QStringLiteral("L1:1 L2:2 L3:3 +:4"));
    ASSERT_EQ(proxy_.sf明細MovePrevious(0, retVal), QString());
    ASSERT_EQ(proxy_.sf明細Delete(0, gr), QString());
    EXPECT_EQ(listing(rst()), QStringLiteral("L1:1 L2:2 +:3"));
    EXPECT_EQ(currentOf(rst()), QStringLiteral("+:3"));
    ASSERT_EQ(proxy_.sf明細MoveNext(0, retVal), QString());
    EXPECT_EQ(retVal, 1);
    ASSERT_EQ(proxy_.sf明細AddNewLast(0), QString());
    EXPECT_EQ(listing(rst()), QStringLiteral("L1:1 L2:2 +:3 +:4"));
    // Only the delete changed this count, from 3 to 2. The inserts don't raise it, so a caller has
    // to keep it up to date itself.
    EXPECT_EQ(gr, 2);
}

// The walk of a line to the end relies on 1 … R; on other numbering it ends with a failure and
// deletes nothing.
TEST_F(ProxyLines, DeleteOnNumberingThatIsNotDenseFailsInsteadOfLooping) {
    createSlip();
    struct Case {
        std::vector<int> numbers;
        int current;
        const char* inner;  // the failing move's line in front, or "" when the walk stops by itself
        int step;
    };
    // With a gap after 2 the move down itself fails with 3021, ADO's "no current record", which
    // gives step -2. With duplicates no move reports an error, but the line doesn't come to the
    // end, which gives step -3.
    const std::vector<Case> cases = {
        {{1, 2, 5}, 2, "IProxy_sf明細下に行移動\t3021\t", -2},
        {{1, 1, 2}, 2, "", -3},
        {{1, 3, 3}, 2, "", -3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.numbers));
        prepare(c.numbers, "順番", c.current);
        const int count = rst()->recordCount();
        int16_t gr = 5;
        const QString result = proxy_.sf明細Delete(0, gr);
        // An empty `inner` matches any text, so for the duplicates only the end of the result is
        // checked.
        EXPECT_TRUE(result.startsWith(QString::fromUtf8(c.inner))) << result.toStdString();
        EXPECT_TRUE(result.endsWith(line(kDelete, c.step, kNotDense))) << result.toStdString();
        // The refused delete removes no line and leaves the counter alone, so a caller can
        // renumber and try again.
        EXPECT_EQ(rst()->recordCount(), count);
        EXPECT_EQ(gr, 5);
    }
}

TEST_F(ProxyLines, DeleteOnTheLastOfNumberingWithAGapStillDeletesIt) {
    createSlip();
    // The third line is already at the end and needs no walk, so the gap between 2 and 5 does no
    // harm.
    prepare({1, 2, 5}, "順番", 3);
    int16_t gr = 3;
    EXPECT_EQ(proxy_.sf明細Delete(0, gr), QString());
    EXPECT_EQ(listing(rst()), QStringLiteral("L1:1 L2:2"));
    EXPECT_EQ(currentOf(rst()), QStringLiteral("L2:2"));
}

// After an unnumbered delete there is no current line: what reads it fails with its trap's line,
// what does not read it still works.
TEST_F(ProxyLines, AListWithoutACurrentLine) {
    createSlip();
    struct Case {
        Op op;
        const char* name;
    };
    // These operations start from the current line. Each must fail under its own name, which shows
    // that the error was caught there and returned as text instead of thrown.
    const std::vector<Case> cases = {
        {Op::AddNew, "IProxy_sf明細AddNew\t"},         {Op::AddNew降順, "IProxy_sf明細AddNew降順\t"},
        {Op::Delete, "IProxy_sf明細Delete\t"},         {Op::Down, "IProxy_sf明細下に行移動\t"},
        {Op::Up, "IProxy_sf明細上に行移動\t"},         {Op::Down降順, "IProxy_sf明細下に行移動降順\t"},
        {Op::Up降順, "IProxy_sf明細上に行移動降順\t"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Prepared anew for each case, because the failed call before may have left the cursor
        // anywhere.
        prepare({1, 2, 3}, "順番", 2);
        ASSERT_EQ(proxy_.sf明細Delete順番なし(0), QString());
        int16_t counter = 5;
        const QString result = run(c.op, counter);
        EXPECT_TRUE(result.startsWith(QString::fromUtf8(c.name))) << result.toStdString();
        // Two lines remain after the unnumbered delete; the failed operation must neither add nor
        // remove one.
        EXPECT_EQ(rst()->recordCount(), 2);
    }
    prepare({1, 2, 3}, "順番", 2);
    ASSERT_EQ(proxy_.sf明細Delete順番なし(0), QString());
    EXPECT_EQ(proxy_.sf明細AddNewLast(0), QString());
    // L1:1 and L3:3 are left, so the row count gives 3 a second time. After an unnumbered delete
    // the list needs renumbering before the numbered operations can rely on it.
    EXPECT_EQ(currentOf(rst()), QStringLiteral("+:3"));
}

TEST_F(ProxyLines, MovesOnAnEmptyListFail) {
    createSlip();
    int16_t retVal = 5;
    // An empty list is an error for a move, whereas the deletes answer it with "No Delete".
    EXPECT_TRUE(proxy_.sf明細MoveNext(0, retVal).startsWith(QStringLiteral("IProxy_sf明細MoveNext\t3021\t")));
    EXPECT_TRUE(
        proxy_.sf明細MovePrevious(0, retVal).startsWith(QStringLiteral("IProxy_sf明細MovePrevious\t3021\t")));
}

TEST_F(ProxyLines, DeleteUnderAFilterDeletesTheVisibleLine) {
    createSlip();
    fillLines({1, 2, 3});
    rst()->setFilter(QStringLiteral("順番 = 2"));
    ASSERT_EQ(rst()->recordCount(), 1);
    // One visible line is not taken for the last one: it is really deleted, not blanked, because
    // the filter hides L1 and L3.
    EXPECT_EQ(proxy_.sf明細Delete順番なしFilterOn(0), QString());
    EXPECT_EQ(rst()->recordCount(), 0);
    EXPECT_EQ(proxy_.sf明細Delete順番なしFilterOn(0), QStringLiteral("No Delete"));
    rst()->setFilter(QString());
    // The numbers are left with a gap, so 1 and 3 remain as they were.
    EXPECT_EQ(lines(rst()), QStringLiteral("L1:1 L3:3"));
}

TEST_F(ProxyLines, RenumberingInThePresentOrder) {
    createSlip();
    fillLines({30, 10, 20});
    ASSERT_EQ(proxy_.sf明細Sort(0, QStringLiteral("順番 DESC")), QString());
    // Puts the cursor away from the top, so that a renumbering that loses the current line would
    // be noticed.
    rst()->moveLast();
    const vb::Variant current = rst()->bookmark();
    EXPECT_EQ(proxy_.sf行番号整理降順(rst()), QString());
    // Numbers run down from the row count in the order shown: 30, 20, 10 become 3, 2, 1. Ascending
    // lists would come out reversed.
    EXPECT_EQ(listing(rst()), QStringLiteral("L30:3 L20:2 L10:1"));
    EXPECT_EQ(rst()->sort(), QStringLiteral("順番 DESC"));
    EXPECT_EQ(rst()->bookmark().asDouble(), current.asDouble());
    // The argument is a variant, so a text gets through the compiler and has to be reported at run
    // time.
    EXPECT_TRUE(proxy_.sf行番号整理降順(QStringLiteral("not a recordset"))
                    .startsWith(QStringLiteral("IProxy_sf行番号整理降順\t")));
}

TEST_F(ProxyLines, SortAndUnknownDetailNumbers) {
    createSlip();
    fillLines({2, 1});
    EXPECT_EQ(proxy_.sf明細Sort(0, QStringLiteral("科目 DESC")), QString());
    EXPECT_EQ(lines(rst()), QStringLiteral("L2:2 L1:1"));
    // 3265 is ADO's number for an item not found in a collection.
    EXPECT_TRUE(proxy_.sf明細Sort(0, QStringLiteral("無い列"))
                    .startsWith(QStringLiteral("IProxy_sf明細Sort\t3265\t")));
    // Only detail 0 exists. The subscript error 9, which rstSub throws, comes back here as text
    // under the operation's name.
    EXPECT_TRUE(proxy_.sf明細AddNewLast(3).startsWith(QStringLiteral("IProxy_sf明細AddNewLast\t9\t")));
}

}  // namespace
