/*
 * Checks a tax-category row bound to two records: which edits reach the recordset, which keys
 * leave the focus alone and which value holds it. SetUp loads the records before every test, so
 * each begins on the first one, ID 7. The tests compare the text shown with the field behind it,
 * since the two can differ.
 */
#include <QApplication>
#include <cstdlib>

#include "RowHost.h"
#include "controls/supertb/SuperTB.h"
#include "rows/DR税区分.h"
#include "runtime/forms/TextBox.h"

namespace {

class TaxCategoryRow : public RowHost {
protected:
    void SetUp() override {
        RowHost::SetUp();
        // The closing 0 makes a zero show as a digit, where a format of # alone would show
        // nothing.
        const QString whole = QStringLiteral("######0");
        load(QStringLiteral("Belmoro.DR税区分"),
             {{QStringLiteral("ID"), ado::adInteger, whole},
              {QStringLiteral("コード"), ado::adInteger, whole},
              {QStringLiteral("税区分名"), ado::adVarWChar, {}},
              {QStringLiteral("税率"), ado::adDouble, QStringLiteral("######0.00")},
              {QStringLiteral("課税区分"), ado::adInteger, whole},
              {QStringLiteral("貸借"), ado::adVarWChar, {}},
              {QStringLiteral("属性"), ado::adInteger, whole},
              {QStringLiteral("削除"), ado::adInteger, whole},
              {QStringLiteral("グループ"), ado::adInteger, whole}},
             {{7, 101, vb::Variant(QStringLiteral("課税売上")), 10.0, 1, vb::Variant(QStringLiteral("貸")), 1,
               2, 1},
              {8, 102, vb::Variant(QStringLiteral("課税仕入")), 8.0, 1, vb::Variant(QStringLiteral("借")), 2,
               2, 1}},
             false);
    }
    DR税区分& row() const { return live<DR税区分>(); }
};

TEST_F(TaxCategoryRow, ATypedRateReachesTheFieldAtOnce) {
    EXPECT_EQ(row().SuperTB1(2)->Text(), QStringLiteral("10.00"));
    QLineEdit* rate = row().SuperTB1(2)->Text1();
    type(rate, QStringLiteral("8"));
    EXPECT_EQ(field(QStringLiteral("税率")), QStringLiteral("8"));
    // Key clicks add to the 8 already there, and the field follows without the box being left.
    QTest::keyClicks(rate, QStringLiteral(".5"));
    EXPECT_EQ(field(QStringLiteral("税率")), QStringLiteral("8.5"));
    savePng(QStringLiteral("DR税区分"));
}

TEST_F(TaxCategoryRow, TheIdIsNeverWrittenBack) {
    forms::TextBox* id = row().Text1();
    EXPECT_EQ(id->text(), QStringLiteral("7"));
    id->setFocus();
    QTest::keyClicks(id, QStringLiteral("99"));
    EXPECT_EQ(id->text(), QStringLiteral("7"));
    // The assigned ID is shown trimmed, but the record keeps its 7: the box only displays.
    row().setMember(QStringLiteral("ID"), vb::Variant(QStringLiteral(" 55 ")));
    EXPECT_EQ(id->text(), QStringLiteral("55"));
    EXPECT_EQ(field(QStringLiteral("ID")), QStringLiteral("7"));
}

TEST_F(TaxCategoryRow, LeavingKeysMoveNothing) {
    QLineEdit* code = row().SuperTB1(0)->Text1();
    code->setFocus();
    for (Qt::Key k : {Qt::Key_Return, Qt::Key_Down, Qt::Key_Up}) {
        key(focused(), k);
        EXPECT_EQ(focused(), code) << int(k);
    }
    // With the cursor at the end and nothing selected, Right has nowhere to go inside the text, so
    // this is the case where it could leave the box.
    code->end(false);
    key(code, Qt::Key_Right);
    EXPECT_EQ(focused(), code);
    EXPECT_EQ(position(), 1);
    EXPECT_TRUE(events.isEmpty());
}

// 9999 is the first value refused and 9998 the last accepted. The waits let the event loop run, so
// a focus that is put back late is still seen.
TEST_F(TaxCategoryRow, AValueAbove9998KeepsTheFocus) {
    QLineEdit* code = row().SuperTB1(0)->Text1();
    type(code, QStringLiteral("9999"));
    outside->setFocus();
    QTest::qWait(50);
    EXPECT_EQ(focused(), code);
    type(code, QStringLiteral("9998"));
    outside->setFocus();
    QTest::qWait(50);
    EXPECT_EQ(focused(), outside);
}

}  // namespace

namespace {

// The category's name stands clear of its box's borders, as much room above it as below.
TEST_F(TaxCategoryRow, TheNameStandsClearOfTheBoxBorders) {
    const auto [above, below] = inkMargins(row().SuperTB1(1)->Text1());
    EXPECT_GE(above, 3);
    EXPECT_GE(below, 3);
    EXPECT_LE(std::abs(above - below), 2) << above << " above, " << below << " below";
}

}  // namespace
