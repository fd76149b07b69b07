/*
 * Runs SHAPE commands on the slips and lines that SqlFixture writes and compares the child rows
 * each parent gets with fixed amounts. A parent row carries its children in a chapter column,
 * whose value is a Recordset of its own; chapter() fetches it for the current row and amounts()
 * turns its rows into a comma-joined text. The tests read chapters through the cursor, by row
 * index, through clones and through stored rows, since these ways have to agree. The expected
 * texts rest on the fixture's rows: slip 1 has 100, 200 and, under another department, 999; slip 2
 * has none; slip 3 has 300.
 */
#include "SqlFixture.h"
#include "runtime/ado/Errors.h"
#include "runtime/ado/Recordset.h"

using namespace ado;

using ShapeTest = SqlFixture;

namespace {

// Reads the chapter of the row the parent stands on, so the parent must be moved first; the
// recordset returned can be kept after the parent moves on.
std::shared_ptr<Recordset> chapter(Recordset& parent, const QString& name) {
    return parent.value(name).objectAs<Recordset>();
}

// Walks the recordset from its first row and leaves it at the end, so a caller that needs the
// current row afterwards has to move again.
QString amounts(Recordset& rs) {
    QStringList out;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) out << vb::CStr(rs.value(u"金額"_s));
    return out.join(u',');
}

}  // namespace

TEST_F(ShapeTest, ChapterColumnHoldsTheRelatedChildRows) {
    auto rs = open(
        u" SHAPE {SELECT T_伝票.* From T_伝票 ORDER BY T_伝票.ID; }  AS rst伝票 APPEND ({SELECT "
        u"T_明細.* From T_明細 ORDER BY T_明細.順番;}  AS rst明細 RELATE 'ID' TO 'ID','部門' TO '部門') "
        u"AS rst明細"_s,
        adOpenUnspecified, adLockUnspecified);
    // The three columns of T_伝票 and, after them, the chapter, which is therefore index 3 in the
    // rows read below.
    ASSERT_EQ(rs->fields().count(), 4);
    EXPECT_EQ(rs->fields()[u"RST明細"_s].type(), adChapter);
    EXPECT_EQ(rs->recordCount(), 3);

    std::shared_ptr<Recordset> lines = chapter(*rs, u"rst明細"_s);
    ASSERT_TRUE(lines);
    EXPECT_EQ(lines->recordCount(), 2) << "the line of another department is not related";
    EXPECT_EQ(amounts(*lines), u"100,200"_s);
    const vb::Variant read = rs->valuesAt(0)[3];
    ASSERT_TRUE(read.isObject()) << "a chapter read in place holds its child rows";
    EXPECT_EQ(amounts(*read.objectAs<Recordset>()), u"100,200"_s);
    // Index 2 is slip 3, while the cursor still stands on slip 1.
    const vb::Variant inPlace = rs->valuesInPlace(2)[3];  // a row whose chapter was not read yet
    ASSERT_TRUE(inPlace.isObject()) << "a chapter read in place holds its child rows";
    EXPECT_EQ(amounts(*inPlace.objectAs<Recordset>()), u"300"_s);
    EXPECT_EQ(VB_ERROR_OF(lines->setValue(u"金額"_s, 1)), err::kNotSupported);

    rs->moveNext();
    EXPECT_TRUE(chapter(*rs, u"rst明細"_s)->eof()) << "a slip without lines has an empty chapter";
    rs->moveNext();
    EXPECT_EQ(amounts(*chapter(*rs, u"rst明細"_s)), u"300"_s);

    // The parent has moved to slip 3, yet this chapter still belongs to slip 1. The filter leaves
    // only 200; clearing it must give back 2 rows, not the 4 of the whole child table.
    lines->setFilter(u"金額 > 100"_s);
    lines->setFilter(u""_s);
    EXPECT_EQ(lines->recordCount(), 2) << "clearing a filter returns to the chapter's rows";
}

// A row's values read whole hold the children of its chapters, whichever recordset was read before:
// a shaped recordset and its chapter's rows (which have no chapter) read in turn.
TEST_F(ShapeTest, ValuesReadWholeHoldChaptersOnlyWhereTheFieldsHaveThem) {
    auto rs = open(
        u" SHAPE {SELECT T_伝票.* From T_伝票 ORDER BY T_伝票.ID; }  AS rst伝票 APPEND ({SELECT "
        u"T_明細.* From T_明細 ORDER BY T_明細.順番;}  AS rst明細 RELATE 'ID' TO 'ID','部門' TO '部門') "
        u"AS rst明細"_s,
        adOpenUnspecified, adLockUnspecified);
    rs->moveFirst();
    const std::shared_ptr<Recordset> lines = chapter(*rs, u"rst明細"_s);
    ASSERT_TRUE(lines);
    lines->moveFirst();
    // In the second round the chapter's rows are read right after the parent's, so anything
    // remembered about the parent's fields would show up here as a wrong object.
    for (int round = 0; round < 2; ++round) {
        for (const vb::Variant& value : lines->valuesAt(0)) EXPECT_FALSE(value.isObject()) << round;
        for (const vb::Variant& value : lines->currentValues()) EXPECT_FALSE(value.isObject()) << round;
        EXPECT_TRUE(rs->valuesAt(0)[3].isObject()) << round;
        EXPECT_TRUE(rs->currentValues()[3].isObject()) << round;
        EXPECT_TRUE(rs->valuesInPlace(1)[3].isObject()) << round;
    }
}

TEST_F(ShapeTest, NestedShapesGiveThreeLevels) {
    // Departments hold slips and slips hold lines; the inner SHAPE is itself the child of the
    // outer one.
    auto rs = open(
        u"SHAPE {SELECT 部門 FROM T_伝票 GROUP BY 部門}  AS rst部門 APPEND (( SHAPE {SELECT ID, 部門 "
        u"FROM T_伝票 ORDER BY ID} AS rstGrID APPEND ({SELECT * FROM `T_明細`}  AS rst明細 RELATE 'ID' "
        u"TO 'ID') AS rst明細) AS rstGrID RELATE '部門' TO '部門') AS rstGrID"_s,
        adOpenStatic, adLockReadOnly);
    EXPECT_EQ(rs->recordCount(), 2);
    auto slips = chapter(*rs, u"rstGrID"_s);
    EXPECT_EQ(slips->recordCount(), 2);
    // Slips and lines are related by ID alone here, so the 999 of department 99 belongs to slip 1
    // as well.
    EXPECT_EQ(amounts(*chapter(*slips, u"rst明細"_s)), u"100,200,999"_s);
    rs->moveLast();
    slips = chapter(*rs, u"rstGrID"_s);
    EXPECT_EQ(amounts(*chapter(*slips, u"rst明細"_s)), u"300"_s);

    // Runs the whole nested command again on the same recordset, which must still give the two
    // departments.
    rs->requery();
    EXPECT_EQ(rs->recordCount(), 2);
}

TEST_F(ShapeTest, CloneOfAChapterKeepsToItsRows) {
    auto rs = open(
        u"SHAPE {SELECT 部門 FROM T_伝票 GROUP BY 部門}  AS rst部門 APPEND (( SHAPE {SELECT ID, 部門 "
        u"FROM T_伝票 ORDER BY ID} AS rstGrID APPEND ({SELECT * FROM `T_明細`}  AS rst明細 RELATE 'ID' "
        u"TO 'ID') AS rst明細) AS rstGrID RELATE '部門' TO '部門') AS rstGrID"_s,
        adOpenStatic, adLockReadOnly);
    rs->moveLast();
    // Department 20, then its slip 3, then that slip's one line. A clone or a read of stored rows
    // that went to the full child set would show four amounts instead of 300.
    auto lines = chapter(*chapter(*rs, u"rstGrID"_s), u"rst明細"_s);
    EXPECT_EQ(amounts(*lines->clone(adLockReadOnly)), u"300"_s);
    const std::vector<std::vector<vb::Variant>> stored = lines->storedRowValues();
    ASSERT_EQ(stored.size(), size_t(1)) << "the stored rows of a chapter are its own";
    EXPECT_EQ(vb::CStr(stored[0][3]), u"300"_s);
}

// Stored rows read whole hold the children of their chapters, as the rows read by index do; a
// forward-only recordset, which cannot be cloned, has none to read.
TEST_F(ShapeTest, StoredRowsHoldTheirChaptersAndNeedAClonableRecordset) {
    const QString shape =
        u"SHAPE {SELECT T_伝票.* From T_伝票 ORDER BY T_伝票.ID; }  AS rst伝票 APPEND ({SELECT "
        u"T_明細.* From T_明細 ORDER BY T_明細.順番;}  AS rst明細 RELATE 'ID' TO 'ID') AS rst明細"_s;
    auto rs = open(shape, adOpenStatic, adLockReadOnly);
    // The sort turns only the view round: the stored rows below still come as 1, 2, 3.
    rs->setSort(u"ID DESC"_s);
    const std::vector<std::vector<vb::Variant>> stored = rs->storedRowValues();
    ASSERT_EQ(stored.size(), size_t(3));
    QStringList read;
    for (const auto& row : stored) {
        ASSERT_TRUE(row[3].isObject());
        Recordset& lines = *row[3].objectAs<Recordset>();
        // amounts() begins with moveFirst, so an empty chapter is kept away from it and written as
        // an empty text; slip 2 therefore reads "2:".
        read << vb::CStr(row[0]) + u':' + (lines.recordCount() == 0 ? QString() : amounts(lines));
    }
    EXPECT_EQ(read.join(u' '), u"1:100,200,999 2: 3:300"_s);
    EXPECT_EQ(VB_ERROR_OF(open(u"SELECT * FROM T_明細"_s, adOpenForwardOnly)->storedRowValues()),
              err::kNotSupported);
}

// The child statement reads the lines of every slip; each parent of a part of the slips still gets
// exactly its own, whether the child's related column reads the table or is computed.
TEST_F(ShapeTest, APartOfTheParentsGetTheirOwnChildrenOfAStatementOverAllOfThem) {
    // The first child statement relates a plain table column. The second relates ID * 1 under a
    // new name, which cannot be looked up as a column of the table.
    const struct {
        const char16_t* child;
        const char16_t* related;
    } cases[] = {
        {u"SELECT T_明細.* From T_明細 ORDER BY T_明細.順番", u"ID"},
        {u"SELECT ID * 1 AS 伝票ID, 順番, 金額 From T_明細 ORDER BY 順番", u"伝票ID"},
    };
    for (const auto& c : cases) {
        // Leaves slips 3 and 1, in that order, while the child statement has no condition on the
        // slips. Matching by position instead of by value would mix up their lines.
        auto rs = open(u"SHAPE {SELECT * From T_伝票 WHERE ID <> 2 ORDER BY ID DESC} AS rst伝票 APPEND ({"_s +
                           QString::fromUtf16(c.child) + u"} AS rst明細 RELATE 'ID' TO '"_s +
                           QString::fromUtf16(c.related) + u"') AS rst明細"_s,
                       adOpenStatic, adLockReadOnly);
        QStringList read;
        for (; !rs->eof(); rs->moveNext()) {
            auto lines = chapter(*rs, u"rst明細"_s);
            read << vb::CStr(rs->value(u"ID"_s)) + u':' +
                        (lines->recordCount() == 0 ? QString() : amounts(*lines));
        }
        EXPECT_EQ(read.join(u' '), u"3:300 1:100,200,999"_s) << QString::fromUtf16(c.related).toStdString();
    }
}

TEST_F(ShapeTest, MalformedCommandsAndUnknownRelateColumns) {
    Recordset rs;
    // The parenthesis opened after APPEND is never closed, so the command fails as a whole.
    EXPECT_EQ(VB_ERROR_OF(rs.open(u"SHAPE {SELECT * FROM T_伝票} APPEND ({SELECT * FROM T_明細} RELATE 'ID' "
                                  u"TO 'ID'"_s,
                                  cn_)),
              -2147217900);
    // The missing column is on the parent's side here; the loop at the end tries the child's side.
    EXPECT_EQ(
        VB_ERROR_OF(rs.open(u"SHAPE {SELECT * FROM T_伝票} APPEND ({SELECT * FROM T_明細} RELATE '無い' "
                            u"TO 'ID') AS x"_s,
                            cn_)),
        err::kItemNotFound);
    // A failed open leaves the recordset closed, which lets the same object be opened again below.
    EXPECT_EQ(rs.state(), adStateClosed);
    // A child column that is missing is told whether or not the child statement gives rows.
    for (const char16_t* child : {u"SELECT * FROM T_明細", u"SELECT * FROM T_明細 WHERE ID = 0"})
        EXPECT_EQ(VB_ERROR_OF(rs.open(u"SHAPE {SELECT * FROM T_伝票} APPEND ({"_s +
                                          QString::fromUtf16(child) + u"} RELATE 'ID' TO '無い') AS x"_s,
                                      cn_)),
                  err::kItemNotFound)
            << QString::fromUtf16(child).toStdString();
}
