#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QMdiSubWindow>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTest>

#include "E2E.h"
#include "client/context/M関数_会社.h"
#include "client/shell/frmMain.h"
#include "controls/spoption/ControlSPOption.h"
#include "runtime/forms/Form.h"
#include "runtime/forms/MessageBox.h"
#include "runtime/jet/Database.h"
#include "runtime/jet/Query.h"
#include "runtime/vb/Convert.h"

// The payables work on a fresh company, from the settings to the bank's transfer file: 支払設定 makes
// the payables file, 会社情報 names the transfer folder, 支払方法 gets a bank transfer from the
// company's account with its fee table, 取引先登録 two suppliers with their accounts, each bearing the
// fee, and 支払登録 three payments to them, one above the fee table's band, whose 振込データ作成 writes
// the file the bank reads; 支払登録 opened again and closed numbers the payments by date, without a
// box.
namespace e2e {

namespace {

// The company's paying account and the suppliers' accounts, as typed into the screens.
struct Account {
    QString bank, bankKana, branch, branchKana, holderKana, number;
};
const Account kCompanyAccount{QStringLiteral("0009"),       QStringLiteral("ﾐﾂｲｽﾐﾄﾓ"),
                              QStringLiteral("101"),        QStringLiteral("ｷﾞﾝｻﾞ"),
                              QStringLiteral("ﾄｳﾄｼﾖｳｼﾞ(ｶ"), QStringLiteral("1234567")};
const QString kRequesterCode = QStringLiteral("1234567890");
const Account kSupplierAccount{QStringLiteral("0005"),      QString(),
                               QStringLiteral("012"),       QString(),
                               QStringLiteral("ｶﾝﾀﾞｼﾖｳｶｲ"), QStringLiteral("7654321")};
const QString kSupplierName = QStringLiteral("神田商会");
const Account kSecondAccount{QStringLiteral("0001"),       QString(),
                             QStringLiteral("001"),        QString(),
                             QStringLiteral("ｱｵﾊﾞｺｳｷﾞﾖｳ"), QStringLiteral("1112223")};
const QString kSecondName = QStringLiteral("青葉工業");

// The method's fee table for another bank: 440 below 30,000, 660 from it.
const QString kBand = QStringLiteral("30000");
const QString kFeeBelow = QStringLiteral("440");
const QString kFeeFrom = QStringLiteral("660");

// The payments typed: the day after the period's start, the supplier's code, the amount, and the fee
// and net amount worked out by hand from the table above.
struct Payment {
    int day;
    QString code, amount;
    int fee, net;
};
const Payment kPayments[] = {
    {24, QStringLiteral("1"), QStringLiteral("50000"), 660, 49340},  // above the band
    {10, QStringLiteral("2"), QStringLiteral("20000"), 440, 19560},
    {17, QStringLiteral("2"), QStringLiteral("8000"), 440, 7560},
};
const QString kPayablesPassword = QStringLiteral("Shiharai-1");

// The transfer file as the bank reads it: its records, each 120 bytes of Shift-JIS followed by CR LF,
// then the end-of-file mark. Bytes are read back one a character: digits and blanks as they are,
// half-width kana (one byte each in Shift-JIS) as their characters.
struct TransferFile {
    QStringList records;
    bool endMark = false;
    QString fault;
};

TransferFile readTransferFile(const QString& path) {
    TransferFile file;
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) {
        file.fault = QStringLiteral("not written: ") + path;
        return file;
    }
    QByteArray bytes = in.readAll();
    file.endMark = bytes.endsWith('\x1a');
    if (file.endMark) bytes.chop(1);
    if (!bytes.endsWith("\r\n")) file.fault = QStringLiteral("the last record has no CR LF");
    for (const QByteArray& record : bytes.split('\n')) {
        if (record.isEmpty()) continue;
        if (!record.endsWith('\r')) file.fault = QStringLiteral("a record without CR LF");
        QString text;
        for (const char c : record.chopped(record.endsWith('\r') ? 1 : 0)) {
            const auto byte = uchar(c);
            text += byte >= 0xa1 && byte <= 0xdf ? QChar(0xff61 + byte - 0xa1) : QChar(byte);
        }
        file.records << text;
    }
    return file;
}

// The maximise button of an inner window's title bar, where its style draws it.
QRect maximiseButton(const QMdiSubWindow& window) {
    QStyleOptionTitleBar title;
    title.initFrom(&window);
    title.titleBarFlags = window.windowFlags();
    title.titleBarState = int(window.windowState());
    title.subControls = QStyle::SC_All;
    title.rect =
        QRect(0, 0, window.width(), window.style()->pixelMetric(QStyle::PM_TitleBarHeight, &title, &window));
    return window.style()->subControlRect(QStyle::CC_TitleBar, &title, QStyle::SC_TitleBarMaxButton, &window);
}

// A field of a record: the text and blanks after it up to the width.
QString field(const QString& text, int width) { return text.leftJustified(width, u' ', true); }
QString blanks(int width) { return QString(width, u' '); }

}  // namespace

class Payables : public Session {
protected:
    // A SuperTB field of the window clicked and typed into.
    void fill(forms::Form* window, int index, const QString& text) {
        SCOPED_TRACE("SuperTB1(" + std::to_string(index) + ")");
        click(byName(window, QStringLiteral("SuperTB1"), index));
        type(text);
    }

    // A list opened by a click and its entry chosen by the arrow keys and Enter.
    void choose(forms::Form* window, const QString& name, int index, const QString& entry) {
        SCOPED_TRACE((name + QStringLiteral("(%1) ").arg(index) + entry).toStdString());
        auto* list = qobject_cast<QComboBox*>(byName(window, name, index));
        ASSERT_NE(list, nullptr);
        const int wanted = list->findText(entry);
        ASSERT_GE(wanted, 0) << "no such entry";
        click(list);
        ASSERT_TRUE(waitFor([list] { return list->view()->isVisible(); }, 2000)) << "the list opens";
        for (int step = 0; step < list->count() && list->view()->currentIndex().row() != wanted; ++step)
            key(list->view()->currentIndex().row() < wanted ? Qt::Key_Down : Qt::Key_Up);
        key(Qt::Key_Return);
        EXPECT_EQ(list->currentText().toStdString(), entry.toStdString());
    }

    // A cell of a grid clicked as its user sees it, the text typed and Enter.
    void typeInCell(QAbstractItemView* grid, int row, int column, const QString& text) {
        SCOPED_TRACE("cell " + std::to_string(row) + "," + std::to_string(column));
        ASSERT_NE(grid, nullptr);
        const QModelIndex cell = grid->model()->index(row, column);
        grid->scrollTo(cell);
        const QRect place = grid->visualRect(cell);
        ASSERT_TRUE(grid->viewport()->rect().contains(place.center())) << "the cell is in view";
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, place.center());
        settle();
        type(text);
        key(Qt::Key_Return);
    }

    std::string status(forms::Form* window) {
        return valueOf(byName(window, QStringLiteral("sbStatus"))).toStdString();
    }

    // The command bar's button of the caption pressed.
    void press(forms::Form* window, const QString& caption) {
        SCOPED_TRACE(caption.toStdString());
        click(byCaption(window, caption));
        settle(200);
    }

    // A window's boxes: none reports a fault, the expected ones came, no other.
    void checkBoxes(const QString& when) {
        for (const Box& box : services->takeBoxes())
            EXPECT_FALSE(isErrorBox(box.prompt)) << when.toStdString() << ": " << box.prompt.toStdString();
        const QStringList unmet = services->takeUnmet();
        EXPECT_TRUE(unmet.isEmpty()) << when.toStdString() << ", boxes that did not come: "
                                     << unmet.join(QStringLiteral(" / ")).toStdString();
        expectNoUnexpectedBoxes(when);
    }

    // A new supplier: number, name, kana, bank, branch, deposit kind, account, the fee borne by the
    // supplier (先方負担, the second option, reached by the arrow key), and the account a payment to
    // it is debited to (the payment screen lists only suppliers that have one).
    void typeSupplier(forms::Form* suppliers, const QString& number, const QString& name,
                      const Account& account, const QString& kind) {
        SCOPED_TRACE(name.toStdString());
        press(suppliers, QStringLiteral("新規"));
        EXPECT_EQ(status(suppliers), "新規レコードの追加中");
        EXPECT_EQ(valueOf(byName(suppliers, QStringLiteral("SuperTB1"), 0)).toStdString(),
                  number.toStdString());
        fill(suppliers, 2, name);
        fill(suppliers, 1, account.holderKana);
        fill(suppliers, 9, account.bank);
        fill(suppliers, 10, account.branch);
        choose(suppliers, QStringLiteral("Combo1"), 0, kind);
        fill(suppliers, 12, account.number);
        auto* fee =
            dynamic_cast<ravisco::ControlSPOption*>(byName(suppliers, QStringLiteral("ControlSPOption1")));
        ASSERT_NE(fee, nullptr);
        click(fee);
        for (int step = 0; step < 2 && fee->Value() != 2; ++step) key(Qt::Key_Right);
        EXPECT_EQ(fee->Value(), 2) << "先方負担";
        fill(suppliers, 18, QStringLiteral("301"));  // 買掛金
        press(suppliers, QStringLiteral("保存"));
        EXPECT_EQ(status(suppliers), "編集中ではない") << "saved at the first 保存";
    }

    // A new payment by the transfer: its date, one line, and 保存; the line's fee and net amount as
    // the grid shows them.
    void typePayment(forms::Form* payments, const Payment& payment) {
        SCOPED_TRACE("payment of " + payment.amount.toStdString());
        press(payments, QStringLiteral("新規"));
        EXPECT_EQ(status(payments), "新規レコードの追加中");
        const QDate day = company.periodStart.addDays(payment.day);
        QWidget* dateControl = byName(payments, QStringLiteral("ControlHizuke1"));
        for (const auto& [box, part] :
             {std::pair{u"年", day.year()}, {u"月", day.month()}, {u"日", day.day()}}) {
            click(byName(dateControl, QString::fromUtf16(box)));
            type(QString::number(part));
        }
        EXPECT_EQ(valueOf(dateControl).toStdString(),
                  day.toString(QStringLiteral("yyyy/MM/dd")).toStdString());
        choose(payments, QStringLiteral("Combo1"), 0, QStringLiteral("銀行振込"));
        auto* grid = qobject_cast<QAbstractItemView*>(byName(payments, QStringLiteral("DataGrid1")));
        ASSERT_NE(grid, nullptr);
        typeInCell(grid, 0, 1, payment.code);
        EXPECT_EQ(grid->model()->index(0, 2).data().toString().toStdString(),
                  (payment.code == u"1" ? kSupplierName : kSecondName).toStdString())
            << "the code names the supplier";
        typeInCell(grid, 0, 3, payment.amount);
        EXPECT_EQ(grid->model()->index(0, 4).data().toString().toStdString(),
                  QString::number(payment.fee).toStdString())
            << "手数料";
        EXPECT_EQ(grid->model()->index(0, 5).data().toString().remove(u',').toStdString(),
                  QString::number(payment.net).toStdString())
            << "差引金額";
        press(payments, QStringLiteral("保存"));
        EXPECT_EQ(status(payments), "編集中ではない") << "saved";
    }

    // Rows of the payables file, each row's columns joined by '|'.
    static QStringList payablesRows(const QString& sql) {
        jet::Database db = jet::Database::open(g取引先MDBPath);
        jet::Query q = db.query(sql);
        QStringList rows;
        while (q.next()) {
            QStringList row;
            for (int i = 0; i < q.columnCount(); ++i)
                row << (q.value(i).isNull() ? QStringLiteral("Null") : vb::CStr(q.value(i)));
            rows << row.join(u'|');
        }
        return rows;
    }

    void expectWhole(forms::Form& window) {
        const QStringList problems = wholenessProblems(window);
        EXPECT_TRUE(problems.isEmpty())
            << window.name().toStdString() << ": " << problems.join(QStringLiteral("; ")).toStdString();
    }
};

TEST_F(Payables, SettingsThenSuppliersThenPaymentsWithTheirTransferData) {
    firstStartToMainMenu();

    // 支払設定: the payables file beside the company's, with its password typed twice.
    services->expect(QStringLiteral("支払業務データファイルが設定されていません"), forms::answer::Yes);
    QPointer<forms::Form> settings = openFromMenu(6, 7);
    ASSERT_NE(settings, nullptr) << "支払設定";
    screenshot(QStringLiteral("10-settings"), settings);
    type(kPayablesPassword);
    click(byName(settings, QStringLiteral("Text1"), 1));
    type(kPayablesPassword);
    services->expect(QStringLiteral("保存終了"));
    click(byCaption(settings, QStringLiteral("登録")));
    settle(300);
    checkBoxes(QStringLiteral("支払設定"));
    EXPECT_TRUE(waitFor([&] { return !settings || !settings->isVisible(); }, 3000)) << "登録 closes 支払設定";

    // 会社情報: the folder of the transfer file, chosen by its 参照, and 登録.
    const QString folder = QDir(homeFolder()).filePath(QStringLiteral("振込"));
    ASSERT_TRUE(QDir().mkpath(folder));
    forms::Form* information = openFromMenu(1, 3);
    ASSERT_NE(information, nullptr) << "会社情報";
    services->fileAnswers.push_back(folder);
    click(byName(information, QStringLiteral("ControlCmdButton1"), 5));
    EXPECT_EQ(valueOf(byName(information, QStringLiteral("SuperTB1"), 11)).toStdString(),
              folder.toStdString())
        << "全銀データPath";
    screenshot(QStringLiteral("11-company-transfer-folder"));
    click(byCaption(information, QStringLiteral("登録")));
    EXPECT_TRUE(waitFor([&] { return shownForms().empty(); }, 3000)) << "登録 closes 会社情報";
    checkBoxes(QStringLiteral("会社情報"));

    // 支払方法: a bank transfer (総合振込) from the company's account, with the transfer file made.
    forms::Form* methods = openFromMenu(6, 1);
    ASSERT_NE(methods, nullptr) << "支払方法 opens once the payables file is set";
    screenshot(QStringLiteral("12-methods"));
    expectWhole(*methods);
    press(methods, QStringLiteral("新規"));
    EXPECT_EQ(status(methods), "新規レコードの追加中");
    EXPECT_EQ(valueOf(byName(methods, QStringLiteral("SuperTB1"), 0)).toStdString(), "2")
        << "the number after the stock 現金払い";
    fill(methods, 29, QStringLiteral("銀行振込"));
    choose(methods, QStringLiteral("Combo1"), 2, QStringLiteral("振込送金"));
    fill(methods, 1, QStringLiteral("三井住友銀行"));
    fill(methods, 2, kCompanyAccount.bank);
    fill(methods, 3, kCompanyAccount.bankKana);
    fill(methods, 4, QStringLiteral("銀座支店"));
    fill(methods, 5, kCompanyAccount.branch);
    fill(methods, 6, kCompanyAccount.branchKana);
    fill(methods, 7, kCompanyAccount.holderKana);
    fill(methods, 8, kCompanyAccount.number);
    fill(methods, 9, kRequesterCode);
    EXPECT_EQ(valueOf(byName(methods, QStringLiteral("Combo1"), 0)).toStdString(), "普通預金");
    EXPECT_EQ(valueOf(byName(methods, QStringLiteral("Combo1"), 1)).toStdString(), "総合振込");
    click(byCaption(methods, QStringLiteral("全銀コードを作成する")));
    fill(methods, 11, kBand);                  // 以上1
    fill(methods, 20, kFeeBelow);              // 他行
    fill(methods, 21, kFeeFrom);               // 他行以上1
    fill(methods, 27, QStringLiteral("121"));  // 普通預金
    fill(methods, 31, QStringLiteral("600"));  // 販売費及び一般管理費
    fill(methods, 32, QStringLiteral("20"));   // 支払手数料
    screenshot(QStringLiteral("13-method-typed"));
    expectWhole(*methods);
    press(methods, QStringLiteral("保存"));
    EXPECT_EQ(status(methods), "編集中ではない") << "saved";
    checkBoxes(QStringLiteral("支払方法"));
    EXPECT_TRUE(closeWindow(methods));

    // 取引先登録: the supplier with its bank, branch, deposit kind, account and kana name.
    forms::Form* suppliers = openFromMenu(6, 2);
    ASSERT_NE(suppliers, nullptr) << "取引先登録";
    screenshot(QStringLiteral("14-suppliers"));
    expectWhole(*suppliers);
    typeSupplier(suppliers, QStringLiteral("1"), kSupplierName, kSupplierAccount, QStringLiteral("当座預金"));
    screenshot(QStringLiteral("15-supplier-typed"));
    typeSupplier(suppliers, QStringLiteral("2"), kSecondName, kSecondAccount, QStringLiteral("普通預金"));
    checkBoxes(QStringLiteral("取引先登録"));
    EXPECT_EQ(
        payablesRows(
            QStringLiteral("SELECT 順番, 取引先名, 銀行NO, 支店NO, 預金区分, 口座番号, 手数料負担, 編集中 "
                           "FROM T_名簿 ORDER BY 順番")),
        QStringList({u"1|神田商会|0005|012|2|7654321|2|2"_qs, u"2|青葉工業|0001|001|1|1112223|2|2"_qs}));
    EXPECT_TRUE(closeWindow(suppliers));

    // 支払登録: one payment to the supplier by the transfer, saved, and its transfer file.
    forms::Form* payments = openFromMenu(6, 4);
    ASSERT_NE(payments, nullptr) << "支払登録";
    screenshot(QStringLiteral("16-payments"));
    // Maximised by its title bar's button, the empty window lays itself out without a box.
    auto* frameOfPayments = qobject_cast<QMdiSubWindow*>(payments->parentWidget());
    ASSERT_NE(frameOfPayments, nullptr);
    const QPoint button = maximiseButton(*frameOfPayments).center();
    QTest::mouseMove(frameOfPayments, button);  // the title bar answers a press on the button it hovers
    settle(100);
    QTest::mouseClick(frameOfPayments, Qt::LeftButton, Qt::NoModifier, button);
    EXPECT_TRUE(waitFor([&] { return frameOfPayments->isMaximized(); }, 2000)) << "maximised";
    settle(200);
    screenshot(QStringLiteral("16-payments-maximised"));
    checkBoxes(QStringLiteral("支払登録 maximised"));
    frameOfPayments->showNormal();
    settle(200);
    expectWhole(*payments);
    typePayment(payments, kPayments[0]);
    screenshot(QStringLiteral("17-payment-typed"));
    checkBoxes(QStringLiteral("支払登録"));

    const QDate day = company.periodStart.addDays(kPayments[0].day);
    const QString date = day.toString(QStringLiteral("yyyy/MM/dd"));
    services->expect(date + QStringLiteral("で処理します"), forms::answer::OK);
    services->expect(QStringLiteral("振込データを作成しました(1件 49,340円)"));
    services->expect(QStringLiteral("振込データ作成終了"));
    press(payments, QStringLiteral("振込データ作成"));
    screenshot(QStringLiteral("18-transfer-written"));
    checkBoxes(QStringLiteral("振込データ作成"));

    const TransferFile file = readTransferFile(QDir(folder).filePath(QStringLiteral("全銀協データ支払.txt")));
    ASSERT_TRUE(file.fault.isEmpty()) << file.fault.toStdString();
    EXPECT_TRUE(file.endMark) << "the end-of-file mark closes the file";
    const QStringList expected = {
        QStringLiteral("1210") + kRequesterCode + field(kCompanyAccount.holderKana, 40) +
            day.toString(u"MMdd") + kCompanyAccount.bank + field(kCompanyAccount.bankKana, 15) +
            kCompanyAccount.branch + field(kCompanyAccount.branchKana, 15) + u'1' + kCompanyAccount.number +
            blanks(17),
        u'2' + kSupplierAccount.bank + blanks(15) + kSupplierAccount.branch + blanks(15) +
            QStringLiteral("0000") + u'2' + kSupplierAccount.number + field(kSupplierAccount.holderKana, 30) +
            QString::number(kPayments[0].net).rightJustified(10, u'0') + u'0' + blanks(20) + u'7' + blanks(8),
        QStringLiteral("8000001") + QString::number(kPayments[0].net).rightJustified(12, u'0') + blanks(101),
        u'9' + blanks(119),
    };
    ASSERT_EQ(file.records.size(), expected.size()) << file.records.join(u'|').toStdString();
    const char* kinds[] = {"header", "data", "trailer", "end"};
    for (int i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(file.records[i].size(), 120) << kinds[i];
        EXPECT_EQ(file.records[i].toStdString(), expected[i].toStdString()) << kinds[i];
    }

    // Two more payments, earlier in the period; closing the screen numbers the three by date.
    typePayment(payments, kPayments[1]);
    typePayment(payments, kPayments[2]);
    checkBoxes(QStringLiteral("支払登録, three payments"));
    EXPECT_TRUE(closeWindow(payments));
    checkBoxes(QStringLiteral("支払登録 closed"));
    EXPECT_EQ(payablesRows(QStringLiteral(
                  "SELECT T_支払.順番, T_支払明細.支払金額, T_支払明細.手数料, T_支払明細.差引金額, "
                  "T_支払.合計金額, T_支払.編集中 FROM T_支払 INNER JOIN T_支払明細 ON "
                  "T_支払明細.支払ID = T_支払.支払ID ORDER BY T_支払.順番")),
              QStringList({u"1|20000|440|19560|20000|2"_qs, u"2|8000|440|7560|8000|2"_qs,
                           u"3|50000|660|49340|50000|2"_qs}))
        << "numbered by date, each keeping its edit mark";

    // Opened again and closed: no box either way.
    forms::Form* again = openFromMenu(6, 4);
    ASSERT_NE(again, nullptr) << "支払登録 again";
    screenshot(QStringLiteral("19-payments-again"));
    checkBoxes(QStringLiteral("支払登録 opened again"));
    EXPECT_TRUE(closeWindow(again));
    checkBoxes(QStringLiteral("支払登録 closed again"));
    expectNoUnexpectedBoxes(QStringLiteral("the payables"));
}

}  // namespace e2e
