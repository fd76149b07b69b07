/*
 * Gives the repeater bad row names, bindings and data sources, and checks both the error number
 * and that the failed call changed nothing. VB_ERROR_OF yields the number raised by its
 * expression, which is compared with 429 or a named constant. Neighbouring rules are covered too:
 * row names ignore case, reloading a row drops its old bindings, and members can be reached by
 * name.
 */
#include "RepeaterFixture.h"
#include "runtime/ado/Errors.h"
#include "runtime/repeater/RowRegistry.h"
#include "runtime/vb/Error.h"

// What a host gets wrong is refused with the run-time error for it, and the repeater stays as it was.

TEST_F(RepeaterTest, AnUnknownRowNameRaises429AndKeepsTheLoadedRow) {
    load(makeRecords(2));
    const repeater::RowControl* before = repeater->repeatedControl();
    EXPECT_EQ(VB_ERROR_OF(repeater->setRepeatedControlName(u"Belmoro.存在しない行"_s)), 429);
    EXPECT_EQ(repeater->repeatedControl(), before);
    EXPECT_EQ(repeater->repeatedControlName(), QString::fromUtf16(testrow::kProgId));
}

TEST_F(RepeaterTest, RowNamesCompareWithoutRegardToCase) {
    EXPECT_TRUE(repeater::isRowRegistered(u"test.dr明細"_s));
    EXPECT_NE(repeater::createRow(u"TEST.DR明細"_s, nullptr), nullptr);
}

TEST_F(RepeaterTest, BindingsToAMissingPropertyOrFieldAreRefused) {
    // Starts with no bindings, so the count of 0 at the end shows that neither refused call left
    // one behind.
    load(makeRecords(2), {});
    repeater::RepeaterBindings& bindings = repeater->repeaterBindings();
    EXPECT_EQ(VB_ERROR_OF(bindings.add(u"存在しない"_s, u"摘要"_s)), vb::err::kNotSupported);
    EXPECT_EQ(VB_ERROR_OF(bindings.add(u"摘要"_s, u"存在しない"_s)), ado::err::kItemNotFound);
    EXPECT_EQ(bindings.count(), 0);
}

TEST_F(RepeaterTest, ADataSourceWithoutABoundFieldIsRefused) {
    load(makeRecords(2));
    auto other = std::make_shared<ado::Recordset>();
    // Has 摘要 but not the コード and 金額 that the loaded row is also bound to.
    other->fields().append(u"摘要"_s, ado::adVarWChar, 40);
    other->open();
    EXPECT_EQ(VB_ERROR_OF(repeater->setDataSource(other)), ado::err::kItemNotFound);
    EXPECT_EQ(repeater->dataSource(), rs);
    rs->moveNext();
    EXPECT_EQ(live().memo()->text(), u"摘要 1"_s) << "the repeater still follows its recordset";
}

TEST_F(RepeaterTest, ALoadedRowStartsWithoutTheBindingsOfThePreviousOne) {
    load(makeRecords(2));
    EXPECT_EQ(repeater->repeaterBindings().count(), 3);
    // Naming the same row again reloads it. If the old bindings were kept, the host's second round
    // of adding three would make the count 6.
    repeater->setRepeatedControlName(QString::fromUtf16(testrow::kProgId));
    EXPECT_EQ(repeater->repeaterBindings().count(), 3) << "the host bound the new row again";
    EXPECT_EQ(events.count(u"RepeatedControlLoaded"_s), 2);
    EXPECT_EQ(live().memo()->text(), u"摘要 0"_s);
}

TEST_F(RepeaterTest, TheHostReachesTheRepeaterByName) {
    load(makeRecords(2));
    const vb::Variant row = repeater->getMember(u"RepeatedControl"_s);
    EXPECT_EQ(row.objectAs<testrow::Row>().get(), &live());
    EXPECT_EQ(vb::CStr(repeater->getMember(u"repeatedcontrolname"_s)), QString::fromUtf16(testrow::kProgId));
    live().memo()->setFocus();
    // Focus leaves the repeater first, so that SetFocus has to bring it back to the remembered
    // field.
    form->findChild<QLineEdit*>(u"outside"_s)->setFocus();
    repeater->callMember(u"SetFocus"_s);
    EXPECT_EQ(QApplication::focusWidget(), live().memo()) << "back into the field used last";
}
