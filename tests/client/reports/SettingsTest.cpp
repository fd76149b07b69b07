// The inquiry under other company settings: no departments, departments kept but none registered,
// and amounts converted by the company rate.
#include <QApplication>

#include "client/reports/frm試算表.h"
#include "client/reports/科目分類複写.h"
#include "controls/small/fennick/ControlSPCheck.h"
#include "controls/spoption/ControlSPOption.h"
#include "runtime/forms/FlexGrid.h"
#include "runtime/vb/Convert.h"
#include "tests/client/reports/ReportScreenFixture.h"

namespace {

class Settings : public ReportScreenTest {};

TEST_F(Settings, CompanyWithoutDepartments) {
    g会社.部門設定 = 2;
    frm試算表問い合わせ* screen = openInquiry();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->option(4)->Value(), 1);
    EXPECT_FALSE(screen->option(4)->Enabled());
    ASSERT_TRUE(screen->sf条件チェック());
    EXPECT_TRUE(udt試算表条件.部門From.isNull());
}

TEST_F(Settings, DepartmentsKeptButNoneRegistered) {
    gCol部門 = std::make_shared<vb::Collection>();
    open試算表問い合わせ();
    QApplication::processEvents();
    EXPECT_EQ(services.prompts(), std::vector<QString>{u"部門ありの設定ですが、部門が登録されていません"_qs});
    EXPECT_EQ(gfrm試算表問い合わせ(), nullptr);
}

// With the rate conversion asked for and a positive rate, amounts show whole even when the company
// keeps decimals.
TEST_F(Settings, RateConversionShowsWholeAmounts) {
    gドル表示 = true;
    gレート = 1;
    frm試算表問い合わせ* screen = openInquiry();
    struct Case {
        int16_t convert;
        QString cash;
    };
    for (const Case& c : {Case{1, u"502,500"_qs}, Case{2, u"502,500.00"_qs}}) {
        screen->check(4)->Value(c.convert);
        screen->clicked(frm試算表問い合わせ::k表示);
        frm試算表* result = screen->result();
        ASSERT_NE(result, nullptr);
        result->activateWindow();
        QApplication::processEvents();
        forms::FlexGrid* g = result->grid(0);
        EXPECT_EQ(g->textMatrix(1, 7), c.cash) << c.convert;
        result->unload();
        QApplication::processEvents();
    }
    gドル表示 = false;
    gレート = 0;
}

}  // namespace

namespace {

// The local classifications follow the open company's.
TEST_F(Settings, LocalClassificationsCopiedFromTheCompany) {
    company.execute(u"UPDATE T_科目分類 SET 小科目分類名 = '現金預金' WHERE 小科目分類 = 1;"_qs);
    ASSERT_EQ(sf科目分類の複写(), QString());
    jet::Query q = gLocalConnection->database().query(
        u"SELECT 小科目分類名, (SELECT Count(*) FROM T_科目分類) FROM T_科目分類 WHERE 小科目分類 = 1;"_qs);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(vb::CStr(q.value(0)), u"現金預金"_qs);
    EXPECT_EQ(vb::CLng(q.value(1)), vb::CLng(company.scalar(u"SELECT Count(*) FROM T_科目分類;"_qs)));
}

}  // namespace
