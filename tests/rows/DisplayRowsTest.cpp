/*
 * Checks the two rows that display journal and ledger lines: their formatted labels, the requests
 * they raise for slips and ticks, and their layout. The loaded cases connect to the row's relay
 * before the records go in, then click labels of the live row and compare the requests, noted as
 * text in events. Other cases create a row alone and write and read its properties by name, with
 * no record set behind it.
 */
#include <QApplication>

#include "RowHost.h"
#include "controls/small/fennick/ControlSPCheck.h"
#include "rows/DR仕訳検索明細.h"
#include "rows/DR帳面明細.h"
#include "rows/settings/CDRCTSetCol.h"
#include "runtime/forms/Label.h"
#include "runtime/forms/Twips.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Currency.h"

namespace {

// Makes a string value; s(u"") is an empty text, which the record tables keep distinct from
// Variant::null().
vb::Variant s(const char16_t* text) { return vb::Variant(QString::fromUtf16(text)); }

// The journal list's host: it takes the relay of either display row and records its requests.
class DisplayRows : public RowHost {
protected:
    void hookRelay() {
        onLoaded = [this] {
            // The relay is fetched by member name from whichever row is loaded, so one hook serves
            // both row classes. It has to be set before load().
            auto relay = repeater->repeatedControl()
                             ->getMember(QStringLiteral("Event処理クラス実体"))
                             .objectAs<CEvent仕訳検索明細>();
            // Inside a lambda this leaves the hook alone, so a missing relay fails the case
            // without a null pointer being used below.
            ASSERT_TRUE(relay);
            relay->伝票表示.connect([this](int32_t& id, int16_t& type) {
                events << QStringLiteral("伝票表示 %1 %2").arg(id).arg(type);
            });
            // The brackets make an empty amount visible: a ticked line with a debit of 30,000 and
            // no credit is noted as "チェッククリック 1 [30,000] []".
            relay->チェッククリック.connect([this](int16_t& value, vb::Variant& debit, vb::Variant& credit) {
                events << QStringLiteral("チェッククリック %1 [%2] [%3]")
                              .arg(value)
                              .arg(vb::CStr(debit), vb::CStr(credit));
            });
        };
    }
    void loadJournal() {
        hookRelay();
        // With this format a zero shows as blank, while the amount format ends in 0 and shows it.
        // The second record's slip type 0 relies on the difference.
        const QString n = QStringLiteral("#######");
        const QString amount = QStringLiteral("###,###,##0");
        load(QStringLiteral("Belmoro.DR仕訳検索明細"),
             {{QStringLiteral("ID"), ado::adInteger, n},
              {QStringLiteral("日付"), ado::adVarWChar, {}},
              {QStringLiteral("付箋赤"), ado::adVarWChar, {}},
              {QStringLiteral("借方主科目の順番"), ado::adInteger, n},
              {QStringLiteral("借方主科目名"), ado::adVarWChar, {}},
              {QStringLiteral("借方入力金額"), ado::adCurrency, amount},
              {QStringLiteral("借方カッコ"), ado::adVarWChar, {}},
              {QStringLiteral("借方の税金額"), ado::adCurrency, amount},
              {QStringLiteral("貸方主科目名"), ado::adVarWChar, {}},
              {QStringLiteral("貸方入力金額"), ado::adCurrency, amount},
              {QStringLiteral("摘要"), ado::adVarWChar, {}},
              {QStringLiteral("伝票タイプ"), ado::adInteger, n}},
             {{101, s(u"2024/04/01"), s(u"★"), 1, s(u"現金"), vb::Currency::fromWhole(110000), s(u"("),
               vb::Currency::fromWhole(10000), s(u"売上高"), vb::Currency::fromWhole(110000),
               s(u"商品売上　４月分"), 3},
              {102, s(u"2024/04/02"), s(u""), 2, s(u"普通預金"), vb::Currency::fromWhole(5000), s(u""),
               vb::Variant::null(), s(u"現金"), vb::Currency::fromWhole(5000), s(u"預け入れ"), 0}});
    }
    void loadLedger() {
        hookRelay();
        const QString n = QStringLiteral("#######");
        const QString amount = QStringLiteral("###,###,##0");
        // The three records stand for three situations: a brought-forward line with no ID but a
        // balance, an ordinary debit line with slip type 3, and a credit line with slip type 0 and
        // a negative balance.
        load(QStringLiteral("Belmoro.DR帳面明細"),
             {{QStringLiteral("ID"), ado::adInteger, n},
              {QStringLiteral("日付"), ado::adVarWChar, {}},
              {QStringLiteral("相手主科目"), ado::adVarWChar, {}},
              {QStringLiteral("借方金額"), ado::adCurrency, amount},
              {QStringLiteral("貸方金額"), ado::adCurrency, amount},
              {QStringLiteral("残高"), ado::adCurrency, amount},
              {QStringLiteral("摘要"), ado::adVarWChar, {}},
              {QStringLiteral("伝票タイプ"), ado::adInteger, n},
              {QStringLiteral("レ"), ado::adInteger, n}},
             {{vb::Variant::null(), s(u""), s(u"前期繰越"), vb::Variant::null(), vb::Variant::null(),
               vb::Currency::fromWhole(500000), s(u""), 0, vb::Variant::null()},
              {201, s(u"2024/04/05"), s(u"売上高"), vb::Currency::fromWhole(30000), vb::Variant::null(),
               vb::Currency::fromWhole(530000), s(u"売上"), 3, vb::Variant::null()},
              {202, s(u"2024/04/06"), s(u"仕入高"), vb::Variant::null(), vb::Currency::fromWhole(1200),
               vb::Currency::fromWhole(-1200), s(u"事務用品"), 0, vb::Variant::null()}});
    }
    // Clicks close to the label's top left corner; without a point QTest would aim at the centre.
    static void click(QWidget* label) { QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(3, 3)); }
    static void doubleClick(QWidget* label) {
        QTest::mouseDClick(label, Qt::LeftButton, {}, QPoint(3, 3));
        QCoreApplication::processEvents();
    }
};

TEST_F(DisplayRows, JournalRowAsksForTheSlipByAClickOnTheIdOrADoubleClickAnywhere) {
    loadJournal();
    auto& row = live<DR仕訳検索明細>();
    EXPECT_EQ(row.Label1(6)->text(), QStringLiteral("110,000"));
    // Label1(21) carries the slip type for the request and must not be seen: it may be hidden or
    // lie outside the row's rectangle.
    EXPECT_FALSE(row.Label1(21)->isVisible() && row.rect().intersects(row.Label1(21)->geometry()));
    savePng(QStringLiteral("DR仕訳検索明細"));

    // A single click counts on the ID label alone; this label stays silent, while a double click
    // on Label1(17) asks for the slip.
    click(row.Label1(3));
    EXPECT_TRUE(events.isEmpty());
    click(row.Label1(0));
    EXPECT_EQ(events, QStringList{QStringLiteral("伝票表示 101 3")});
    events.clear();
    doubleClick(row.Label1(17));
    EXPECT_EQ(events, QStringList{QStringLiteral("伝票表示 101 3")});

    events.clear();
    rs->moveNext();  // 伝票タイプ 0 shows as blank
    EXPECT_EQ(row.Label1(21)->text(), QString());
    // The blank label still gives slip type 0 in the request, not an error or the previous
    // record's 3.
    click(row.Label1(0));
    EXPECT_EQ(events, QStringList{QStringLiteral("伝票表示 102 0")});
}

TEST_F(DisplayRows, PropertiesAreTrimmedAndAnnounced) {
    DR仕訳検索明細 row;
    QStringList announced;
    row.PropertyChanged.connect([&](const QString& name) { announced << name; });
    row.setMember(QStringLiteral("借方部門の順番"), s(u"  12  "));
    EXPECT_EQ(vb::CStr(row.getMember(QStringLiteral("借方部門の順番"))), QStringLiteral("12"));
    // The stored value is already the trimmed "12", so writing it again is no change and adds no
    // second announcement.
    row.setMember(QStringLiteral("借方部門の順番"), s(u"12"));
    EXPECT_EQ(announced, QStringList{QStringLiteral("借方部門の順番")});
}

TEST_F(DisplayRows, LedgerBalanceStaysBlankWhileTheIdIsEmpty) {
    DR帳面明細 row;
    row.setMember(QStringLiteral("残高"), s(u"1,000"));
    EXPECT_EQ(vb::CStr(row.getMember(QStringLiteral("残高"))), QString());
    // The balance depends on the ID at the time it is written, so the ID has to come first. The
    // same "1,000" that was dropped before is now kept.
    row.setMember(QStringLiteral("ID"), s(u"5"));
    row.setMember(QStringLiteral("残高"), s(u"1,000"));
    EXPECT_EQ(vb::CStr(row.getMember(QStringLiteral("残高"))), QStringLiteral("1,000"));
}

TEST_F(DisplayRows, WritingTheTickRaisesNothing) {
    DR帳面明細 row;
    int raised = 0;
    row.relay().チェッククリック.connect([&](int16_t&, vb::Variant&, vb::Variant&) { ++raised; });
    const struct {
        const char16_t* written;
        bool ticked;
    } cases[] = {{u"1", true}, {u"", false}, {u"1", true}, {u"0", false}, {u" 1 ", true}, {u"2", false}};
    // One row goes through all the values, so each write starts from the state the last one left.
    // After trimming, "1" alone means ticked, and anything else here reads back as "2", even the
    // empty text and "0".
    for (const auto& c : cases) {
        row.setMember(QStringLiteral("レ"), s(c.written));
        EXPECT_EQ(row.ControlSPCheck1()->tickShown(), c.ticked);
        EXPECT_EQ(vb::CStr(row.getMember(QStringLiteral("レ"))),
                  c.ticked ? QStringLiteral("1") : QStringLiteral("2"));
    }
    EXPECT_EQ(raised, 0);
}

TEST_F(DisplayRows, TickingAndUntickingRaiseTheHostsTotalsButNotForSlipTypeZero) {
    loadLedger();
    // The record holds a balance of 500,000, yet the label is blank because the ID is null.
    auto& row = live<DR帳面明細>();
    // The brought-forward line has no ID: no balance, and clicks ask for nothing.
    EXPECT_EQ(row.Label1(7)->text(), QString());
    doubleClick(row.Label1(3));
    EXPECT_TRUE(events.isEmpty());

    rs->moveNext();
    EXPECT_EQ(row.Label1(7)->text(), QStringLiteral("530,000"));
    savePng(QStringLiteral("DR帳面明細"));
    // Amounts stand against the right edge of their columns, the description at the left.
    for (int label : {6, 7}) {
        const auto [first, last] = inkColumns(row.Label1(label));
        EXPECT_GE(last, row.Label1(label)->width() - 8) << label;
        // Ink that starts beyond a third of the width and ends within 8 pixels of the right edge
        // tells right-aligned figures from text that merely fills the label.
        EXPECT_GT(first, row.Label1(label)->width() / 3) << label;
    }
    EXPECT_LE(inkColumns(row.Label1(17)).first, 6);
    click(row.ControlSPCheck1());
    click(row.ControlSPCheck1());
    // The first click ticks (1) and the second unticks (2). Both requests carry the line's debit,
    // so the host can add it to its totals or take it off again.
    EXPECT_EQ(events, (QStringList{QStringLiteral("チェッククリック 1 [30,000] []"),
                                   QStringLiteral("チェッククリック 2 [30,000] []")}));
    EXPECT_EQ(field(QStringLiteral("レ")), QStringLiteral("2"));

    events.clear();
    rs->moveNext();  // slip type 0
    EXPECT_EQ(row.Label1(7)->text(), QStringLiteral("-1,200"));
    click(row.ControlSPCheck1());
    EXPECT_TRUE(events.isEmpty());
    // The tick is stored in the record although no request was raised. Slip type 0 silences the
    // tick alone; the double click below still asks for slip 202.
    EXPECT_EQ(field(QStringLiteral("レ")), QStringLiteral("1"));
    doubleClick(row.Label1(3));
    EXPECT_EQ(events, QStringList{QStringLiteral("伝票表示 202 0")});
}

TEST_F(DisplayRows, WideAmountsAtCreationWidenTheLedgerRowForGood) {
    // The mode is read when a row is created, so it is switched on for the first row only.
    // Switching it back must not narrow that row, and it keeps the shared setting from reaching
    // later rows.
    CDRCTSetCol::instance().Set多桁モード(true);
    DR帳面明細 wide;
    CDRCTSetCol::instance().Set多桁モード(false);
    DR帳面明細 normal;
    const struct {
        int label;
        int wideLeft, normalLeft;
    } cases[] = {{6, 4440, 4440}, {14, 6140, 5640}, {7, 7840, 6840}, {17, 9540, 8040}, {21, 11880, 11880}};
    // Positions are in twips. The wide row's columns move right by 0, 500, 1000 and 1500 as the
    // extra widths add up: Label1(7) goes from 6840 to 7840. Label1(21) stays where it is.
    for (const auto& c : cases) {
        EXPECT_EQ(wide.Label1(c.label)->x(), forms::twipsToPixels(c.wideLeft)) << c.label;
        EXPECT_EQ(normal.Label1(c.label)->x(), forms::twipsToPixels(c.normalLeft)) << c.label;
    }
    EXPECT_EQ(wide.Label1(6)->width(), forms::twipsToPixels(1715));
    EXPECT_EQ(wide.ControlSPCheck1()->x(), forms::twipsToPixels(12060));
    EXPECT_EQ(normal.ControlSPCheck1()->x(), forms::twipsToPixels(10560));
    // The row as a whole grows no wider; the columns shift within the same width.
    EXPECT_EQ(wide.width(), normal.width());
    savePng(QStringLiteral("DR帳面明細_wide"), &wide);
}

TEST_F(DisplayRows, AClickOnTheIdOfADrawnRecordAsksForThatSlip) {
    loadJournal();
    // Draws the records first, so that the click meets a painted record. The second one has no
    // live controls of its own, which is why the click goes to the viewport.
    repeater->viewport()->repaint();
    // recordRect() counts from 0 and position() from 1, so index 1 here is position 2 below.
    const QRect second = repeater->recordRect(1);
    QTest::mouseClick(repeater->viewport(), Qt::LeftButton, {}, second.topLeft() + QPoint(5, 20));
    QCoreApplication::processEvents();
    // One click does both: it makes the drawn record current and, as it falls on the ID, asks for
    // that record's slip.
    EXPECT_EQ(position(), 2);
    EXPECT_EQ(events, QStringList{QStringLiteral("伝票表示 102 0")});
}

}  // namespace
