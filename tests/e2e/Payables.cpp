#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTest>

#include "E2E.h"
#include "client/shell/frmMain.h"
#include "runtime/forms/Form.h"
#include "runtime/forms/MessageBox.h"

// The payables work on a fresh company, from the settings to the bank's transfer file: 支払設定 makes
// the payables file, 会社情報 names the transfer folder, 支払方法 gets a bank transfer from the
// company's account, 取引先登録 a supplier with its account, and 支払登録 a payment to it, whose
// 振込データ作成 writes the file the bank reads.
namespace e2e {

namespace {

// The company's paying account and the supplier's account, as typed into the screens.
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
const QString kAmount = QStringLiteral("50000");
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
    press(suppliers, QStringLiteral("新規"));
    EXPECT_EQ(status(suppliers), "新規レコードの追加中");
    EXPECT_EQ(valueOf(byName(suppliers, QStringLiteral("SuperTB1"), 0)).toStdString(), "1");
    fill(suppliers, 2, kSupplierName);
    fill(suppliers, 1, kSupplierAccount.holderKana);
    fill(suppliers, 9, kSupplierAccount.bank);
    fill(suppliers, 10, kSupplierAccount.branch);
    choose(suppliers, QStringLiteral("Combo1"), 0, QStringLiteral("当座預金"));
    fill(suppliers, 12, kSupplierAccount.number);
    // The account a payment to the supplier is debited to; the payment screen lists only suppliers
    // that have one.
    fill(suppliers, 18, QStringLiteral("301"));  // 買掛金
    screenshot(QStringLiteral("15-supplier-typed"));
    press(suppliers, QStringLiteral("保存"));
    EXPECT_EQ(status(suppliers), "編集中ではない") << "saved";
    checkBoxes(QStringLiteral("取引先登録"));
    EXPECT_TRUE(closeWindow(suppliers));

    // 支払登録: one payment to the supplier by the transfer, saved, and its transfer file.
    forms::Form* payments = openFromMenu(6, 4);
    ASSERT_NE(payments, nullptr) << "支払登録";
    screenshot(QStringLiteral("16-payments"));
    expectWhole(*payments);
    press(payments, QStringLiteral("新規"));
    EXPECT_EQ(status(payments), "新規レコードの追加中");
    const QDate day = company.periodStart.addDays(24);
    QWidget* dateControl = byName(payments, QStringLiteral("ControlHizuke1"));
    for (const auto& [box, part] : {std::pair{u"年", day.year()}, {u"月", day.month()}, {u"日", day.day()}}) {
        click(byName(dateControl, QString::fromUtf16(box)));
        type(QString::number(part));
    }
    EXPECT_EQ(valueOf(dateControl).toStdString(), day.toString(QStringLiteral("yyyy/MM/dd")).toStdString());
    choose(payments, QStringLiteral("Combo1"), 0, QStringLiteral("銀行振込"));
    auto* grid = qobject_cast<QAbstractItemView*>(byName(payments, QStringLiteral("DataGrid1")));
    ASSERT_NE(grid, nullptr);
    typeInCell(grid, 0, 1, QStringLiteral("1"));
    EXPECT_EQ(grid->model()->index(0, 2).data().toString().toStdString(), kSupplierName.toStdString())
        << "the code names the supplier";
    typeInCell(grid, 0, 3, kAmount);
    screenshot(QStringLiteral("17-payment-typed"));
    press(payments, QStringLiteral("保存"));
    EXPECT_EQ(status(payments), "編集中ではない") << "saved";
    checkBoxes(QStringLiteral("支払登録"));

    const QString date = day.toString(QStringLiteral("yyyy/MM/dd"));
    services->expect(date + QStringLiteral("で処理します"), forms::answer::OK);
    services->expect(QStringLiteral("振込データを作成しました(1件 50,000円)"));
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
            kAmount.rightJustified(10, u'0') + u'0' + blanks(20) + u'7' + blanks(8),
        QStringLiteral("8000001") + kAmount.rightJustified(12, u'0') + blanks(101),
        u'9' + blanks(119),
    };
    ASSERT_EQ(file.records.size(), expected.size()) << file.records.join(u'|').toStdString();
    const char* kinds[] = {"header", "data", "trailer", "end"};
    for (int i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(file.records[i].size(), 120) << kinds[i];
        EXPECT_EQ(file.records[i].toStdString(), expected[i].toStdString()) << kinds[i];
    }
    EXPECT_TRUE(closeWindow(payments));
    expectNoUnexpectedBoxes(QStringLiteral("the payables"));
}

}  // namespace e2e
