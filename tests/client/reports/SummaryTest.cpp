// The sub-account summary on rows of its own: the summed form, zero rows, colours, the printed
// summary read back from PDF; and the department run of the trial-balance window.
#include <QApplication>
#include <QFile>
#include <QStringDecoder>

#include "client/context/ui/frmCSV.h"
#include "client/reports/C部門コード欄.h"
#include "client/reports/frm副科目集計表.h"
#include "client/reports/frm試算表.h"
#include "controls/spoption/ControlSPOption.h"
#include "controls/supertb/SuperTB.h"
#include "runtime/forms/ComboBox.h"
#include "runtime/forms/FlexGrid.h"
#include "runtime/report/Report.h"
#include "runtime/vb/Convert.h"
#include "support/widgets/Screenshot.h"
#include "tests/client/reports/ReportScreenFixture.h"
#include "tests/runtime/report/PdfText.h"

namespace {

constexpr uint32_t kBlue = 0xFF0000;
constexpr uint32_t kRed = 255;

uint32_t colour(forms::FlexGrid* grid, int row, int col) {
    grid->setRow(row);
    grid->setCol(col);
    return grid->cellForeColor();
}

PdfText pdf(report::Report* report, const QString& name) {
    const QString path = screenshot::folder() + u'/' + name + QStringLiteral(".pdf");
    report->exportPdf(path);
    return PdfText::read(path);
}

class Summary : public ReportScreenTest {
public:
    void SetUp() override {
        ReportScreenTest::SetUp();
        gLocalConnection->database().execute(u"UPDATE T_印刷の設定 SET プリンタ名 = 'PDF';"_qs);
        // 現金 (100) with 現金A, 現金B and 小口 (zero movement, a balance), and a total line.
        struct Line {
            int type, order;
            const char16_t *name, *sub;
            int code;
            double opening, debit, credit, balance;
        };
        const Line lines[] = {{1, 100, u"現金", u"現金A", 1, 1000, 500, 0, 1500},
                              {1, 100, u"現金", u"現金B", 2, 2000, 0, 3234, -1234},
                              {1, 100, u"現金", u"小口", 3, 0, 0, 0, 700},
                              {2, 100, u"現金", u"合計", 0, 3000, 500, 3234, 266},
                              {2, 10001, u"現金・預金合計", u"", 0, 0, 0, 0, 0}};
        for (const Line& l : lines) {
            jet::Query q = gLocalConnection->database().query(
                u"INSERT INTO T_副科目集計表 (Type, 主科目の順番, 主科目名, 副科目名, 副科目のコード, "
                u"主副コード, "
                "前月残高, 借方, 貸方, 当月残高, 残高) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?);"_qs);
            const QString code = l.code ? QStringLiteral("%1").arg(l.code, 4, 10, QChar(u'0')) : QString();
            const std::vector<vb::Variant> values = {
                l.type,
                l.order,
                QString::fromUtf16(l.name),
                QString::fromUtf16(l.sub),
                l.code ? vb::Variant(code) : vb::Variant::null(),
                QStringLiteral("%1").arg(l.order, 4, 10, QChar(u'0')) + code,
                l.opening,
                l.debit,
                l.credit,
                l.debit - l.credit,
                l.balance};
            for (size_t i = 0; i < values.size(); ++i) q.bind(int(i) + 1, values[i]);
            q.next();
        }
    }
    frm副科目集計表* open(int16_t option, int16_t zero) {
        auto* s = new frm副科目集計表;
        s->setDestroyOnUnload(true);
        s->set対象期間(u"2024/04/01～2025/03/31"_qs);
        s->setタイトル(u"全社"_qs);
        s->set税(u"税込"_qs);
        s->setゼロ表示(zero);
        s->set集計オプション(option);
        s->showForm();
        s->activateWindow();
        QApplication::processEvents();
        return s;
    }
    static QStringList column(forms::FlexGrid* g, int c) {
        QStringList texts;
        for (int r = 1; r < g->rows(); ++r) texts << g->textMatrix(r, c);
        return texts;
    }
};

TEST_F(Summary, LinesColoursAndZeroRows) {
    frm副科目集計表* s = open(0, 2);
    forms::FlexGrid* g = s->grid();
    // 小口 moved nothing: gone from the grid and the table though its balance is not 0; the total stays.
    EXPECT_EQ(column(g, 3), (QStringList{u"合計"_qs, u"現金A"_qs, u"現金B"_qs, QString()}));
    EXPECT_EQ(column(g, 0), (QStringList{u"100"_qs, u"100"_qs, u"100"_qs, QString()}));
    EXPECT_EQ(colour(g, 4, 1), kBlue);
    // "-1,234" reads as -1: red; a 0 is not.
    EXPECT_EQ(g->textMatrix(3, 8), u"-1,234"_qs);
    EXPECT_EQ(colour(g, 3, 8), kRed);
    EXPECT_NE(colour(g, 2, 7), kRed);
    screenshot::save(*s, u"summary_lines"_qs);
    // A sub-account line raises 帳面表示 with its number and code; the main line and the total none.
    QStringList raised;
    s->帳面表示.connect([&](QString& account, QString& code, QString& title) {
        raised << account + u'/' + code + u'/' + title;
    });
    for (int r = 1; r <= 4; ++r) s->gridClicked(r);
    EXPECT_EQ(raised, (QStringList{u"100/1/全社"_qs, u"100/2/全社"_qs}));
    s->unload();
}

TEST_F(Summary, SummedByNamePrefix) {
    frm副科目集計表* s = open(2, 1);
    forms::FlexGrid* g = s->grid();
    // 現金A and 現金B become one line 現金; 小口 stays; the main line once; by number and name.
    EXPECT_EQ(column(g, 3), (QStringList{u"現金"_qs, u"合計"_qs, u"小口"_qs, QString()}));
    EXPECT_EQ(g->textMatrix(1, 5), u"500"_qs);
    EXPECT_EQ(g->textMatrix(1, 6), u"3,234"_qs);
    QStringList raised;
    s->帳面表示.connect([&](QString& account, QString&, QString&) { raised << account; });
    for (int r = 1; r < g->rows(); ++r) s->gridClicked(r);
    EXPECT_TRUE(raised.isEmpty());
    s->unload();
}

TEST_F(Summary, PrintedSummary) {
    frm副科目集計表* s = open(0, 1);
    s->clicked(frm副科目集計表::kプレビュー);
    ASSERT_NE(s->shownReport(), nullptr);
    const PdfText printed = pdf(s->shownReport(), u"summary_lines"_qs);
    ASSERT_EQ(printed.pageCount, 1);
    const QStringList lines = printed.rawPages[0].split(u'\n');
    // 小口: 0 printed blank in 繰越残高, 借方, 貸方 and 当月残高, but the balance 700 shows; 【】 heading
    // 全社.
    const auto line = [&](const QString& name) {
        for (const QString& l : lines)
            if (l.contains(name)) return l.simplified();
        return QString();
    };
    EXPECT_TRUE(line(u"小口"_qs).endsWith(u"小口 700"_qs)) << line(u"小口"_qs).toStdString();
    EXPECT_TRUE(line(u"現金B"_qs).contains(u"2,000 3,234 -3,234 -1,234"_qs))
        << line(u"現金B"_qs).toStdString();
    EXPECT_TRUE(printed.pages[0].contains(u"全社"_qs));
    s->unload();
}

class DepartmentRun : public ReportScreenTest {};

TEST_F(DepartmentRun, ListTextFileAndPrint) {
    gLocalConnection->database().execute(u"UPDATE T_印刷の設定 SET プリンタ名 = 'PDF';"_qs);
    frm試算表問い合わせ* inquiry = openInquiry();
    inquiry->option(4)->Value(2);
    inquiry->departmentField(0).code()->Text(u"1"_qs);
    inquiry->departmentField(1).code()->Text(u"4"_qs);
    inquiry->clicked(frm試算表問い合わせ::k表示);
    frm試算表* result = inquiry->result();
    ASSERT_NE(result, nullptr);
    result->activateWindow();
    QApplication::processEvents();
    forms::ComboBox* list = result->departmentList();
    ASSERT_EQ(list->listCount(), 3);
    EXPECT_EQ(list->itemText(1), u"東店"_qs);
    list->setListIndex(1);
    EXPECT_TRUE(result->csvSql().contains(u"(T_試算表.部門の順番) = 3)"_qs));
    // A row of the chosen department passes its number and name.
    vb::Variant department;
    QString title;
    result->帳面表示.connect([&](QString&, QString&, vb::Variant& d, QString& t, int16_t&) {
        department = d;
        title = t;
    });
    result->gridClicked(0, 1);
    EXPECT_EQ(vb::CLng(department), 3);
    EXPECT_EQ(title, u"東店"_qs);
    inquiry->summary() ? inquiry->summary()->unload() : true;
    // The text file: tab-separated Shift-JIS lines ending CR LF, the blank rows left out.
    result->clicked(frm試算表::kデータ);
    ASSERT_NE(result->viewer(), nullptr);
    QFile file(result->viewer()->shownFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.contains("\r\n"));
    QStringDecoder decode("Shift_JIS");
    const QString text = decode(bytes);
    const QString first = text.section(u"\r\n"_qs, 0, 0);
    // Amounts unformatted, a Null field as its tab alone.
    EXPECT_TRUE(first.startsWith(u"100\t現金\t\t"_qs)) << first.toStdString();
    EXPECT_FALSE(first.contains(u','));
    EXPECT_FALSE(text.contains(u"空白"_qs));
    // The print: one group a department, each on its own page.
    result->clicked(frm試算表::kプレビュー);
    ASSERT_NE(result->shownReport(), nullptr);
    const PdfText printed = pdf(result->shownReport(), u"trialbalance_departments"_qs);
    QStringList heads;
    for (const QString& page : printed.pages)
        for (const char16_t* name : {u"【本社】", u"【東店】", u"【西店】"})
            if (page.contains(QString::fromUtf16(name)) && !heads.contains(QString::fromUtf16(name)))
                heads << QString::fromUtf16(name);
    EXPECT_EQ(heads, (QStringList{u"【本社】"_qs, u"【東店】"_qs, u"【西店】"_qs}));
    EXPECT_GE(printed.pageCount, 3);
    EXPECT_FALSE(printed.pages.first().contains(u"【東店】"_qs));
}

}  // namespace
