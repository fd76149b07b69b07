#include <QDir>
#include <QPointer>

#include "RandomWalk.h"
#include "bench/payablesgen/PayablesGen.h"
#include "bench/slipgen/SlipGen.h"
#include "client/context/ProgramGlobals.h"
#include "client/shell/frmLogin.h"
#include "client/shell/frmMain.h"
#include "controls/supertb/SuperTB.h"
#include "runtime/forms/Form.h"
#include "runtime/forms/MessageBox.h"
#include "runtime/jet/Database.h"
#include "runtime/vb/Convert.h"

// The company the walk runs on. The program makes it at its first start; its slips (over three
// departments, with opening balances), some of them copied as templates, and a filled payables file
// come from the generators of the benchmarks, made beside it before the start and copied in.
namespace walk {

namespace {

constexpr uint32_t kDataSeed = 20240401;
const QString kPayablesPassword = QStringLiteral("Shiharai-1");

// The rows of the tables, copied over the ones of the same name.
void replaceRows(jet::Database& into, const QString& source, const QStringList& tables) {
    for (const QString& table : tables) {
        into.execute(QStringLiteral("DELETE FROM ") + table);
        into.copyRowsNative(table, source, QStringLiteral("SELECT * FROM jet_source.") + table);
    }
}

QStringList tablesOf(const QString& path, const QStringList& except) {
    jet::Database db = jet::Database::open(path);
    jet::Query q =
        db.queryNative(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name "
                                      "NOT LIKE 'sqlite_%'"));
    QStringList tables;
    while (q.next())
        if (const QString name = vb::CStr(q.value(0)); !except.contains(name)) tables << name;
    return tables;
}

// The slips' lines, opening balances and departments; six slips as templates, every second one a
// monthly one; the period of the slips and the departments in use.
void fillCompany(const QString& company, const QString& slips) {
    jet::Database db = jet::Database::open(company);
    replaceRows(db, slips,
                {QStringLiteral("T_部門"), QStringLiteral("T_主科目残高"), QStringLiteral("T_仕訳伝票"),
                 QStringLiteral("T_仕訳伝票明細")});
    jet::Database generated = jet::Database::open(slips);
    jet::Query openings =
        generated.query(QStringLiteral("SELECT 主科目ID, 期首残高 FROM T_主科目 WHERE 期首残高 <> 0"));
    while (openings.next())
        db.execute(QStringLiteral("UPDATE T_主科目 SET 期首残高 = %1 WHERE 主科目ID = %2")
                       .arg(vb::CStr(openings.value(1)), vb::CStr(openings.value(0))));
    db.execute(QStringLiteral("DELETE FROM T_自動仕訳伝票"));
    db.execute(QStringLiteral("DELETE FROM T_自動仕訳伝票明細"));
    db.copyRowsNative(
        QStringLiteral("T_自動仕訳伝票"), slips,
        QStringLiteral("SELECT ID, ID AS 順番, CAST(strftime('%d', 日付) AS INTEGER) AS 日, "
                       "'ひな形' || ID AS コメント, 2 - ID % 2 AS 定時仕訳, 伝票タイプ, 仕訳タイプ "
                       "FROM jet_source.T_仕訳伝票 WHERE ID <= 6"));
    db.copyRowsNative(QStringLiteral("T_自動仕訳伝票明細"), slips,
                      QStringLiteral("SELECT * FROM jet_source.T_仕訳伝票明細 WHERE ID <= 6"));
    db.execute(
        QStringLiteral("UPDATE T_会社情報 SET 会計期間開始日 = #2019/04/01#, 会計期間終了日 = #2020/03/31#, "
                       "部門設定 = 1"));
}

QString payablesFileOf(const QString& company) {
    jet::Database db = jet::Database::open(company);
    jet::Query q = db.query(QStringLiteral("SELECT 取引先MDBPath FROM T_会社情報"));
    return q.next() ? vb::CStr(q.value(0)) : QString();
}

}  // namespace

void RandomWalk::prepareCompany() {
    scratch_ = QDir(e2e::homeFolder()).absoluteFilePath(QStringLiteral("../walk-data"));
    ASSERT_TRUE(QDir().mkpath(scratch_));
    // Files the screens write where their user gave no folder land in the run's own folder.
    ASSERT_TRUE(QDir::setCurrent(scratch_));
    const QString slips = QDir(scratch_).filePath(QStringLiteral("slips.mdb"));
    const QString payables = QDir(scratch_).filePath(QStringLiteral("payables.mdb"));
    SlipGenOptions options;
    options.lines = 400;
    options.departments = 3;
    options.seed = kDataSeed;
    generateSlips(slips, options);
    generatePayables(payables, PayablesSize{30, 4, 40, 3, 12}, kDataSeed);
    jet::closeUnusedFiles();

    firstStartToMainMenu();
    // 支払設定 makes the payables file beside the company's and sets its password.
    services->expect(QStringLiteral("支払業務データファイルが設定されていません"), forms::answer::Yes);
    QPointer<forms::Form> settings = openFromMenu(6, 7);
    ASSERT_NE(settings, nullptr) << "支払設定";
    type(kPayablesPassword);
    click(byName(settings, QStringLiteral("Text1"), 1));
    type(kPayablesPassword);
    services->expect(QStringLiteral("保存終了"));
    click(byCaption(settings, QStringLiteral("登録")));
    ASSERT_TRUE(waitFor([&] { return !settings || !settings->isVisible(); }, 3000)) << "登録 closes 支払設定";

    const QString companyFile = gDataBase.M_MDB_Dir_Kaimo;
    fillCompany(companyFile, slips);
    const QString payablesFile = payablesFileOf(companyFile);
    ASSERT_FALSE(payablesFile.isEmpty()) << "the payables file is set";
    {
        jet::Database db = jet::Database::open(payablesFile);
        replaceRows(db, payables,
                    tablesOf(payables, {QStringLiteral("T_パスワード"), QStringLiteral("ソリマ")}));
    }
    jet::closeUnusedFiles();

    // The company chosen again, so that the program reads its period and departments anew.
    forms::Form* choice = openFromMenu(1, 1);
    ASSERT_NE(choice, nullptr) << "会社選択";
    expectCredentialsPrompt(company.password);
    click(byCaption(choice, QStringLiteral("選択")));
    // The company in use opens again under the operator logged in; a login, when it comes, is answered.
    const auto loginShown = [this] {
        return menu() && menu()->loginDialog() && menu()->loginDialog()->isVisible();
    };
    waitFor([&] { return loginShown() || (menu() && menu()->isVisible() && menu()->起動完了()); });
    if (loginShown()) {
        click(menu()->loginDialog()->passwordBox());
        type(company.password);
        key(Qt::Key_Return);
    }
    ASSERT_TRUE(waitForMenu()) << "the main menu";
    expectNoUnexpectedBoxes(QStringLiteral("the walk's company"));
    screenshot(QStringLiteral("walk-company"));
}

}  // namespace walk
