/*
 * Builds the hosted ledger line that the field tests drive. setCompany fills the shared
 * CDRCTSetCol instance with departments, accounts, tax categories and rates. open then turns the
 * Line structs into record rows, prepares the relay handlers in onLoaded, loads the row and moves
 * to the wanted record. Each handler adds a string to events, and some also act: they move the
 * record set, hand back copyAnswer or write a description. Because the lists are shared between
 * tests, open refills them and TearDown restores the default company.
 */
#include "LedgerEntryRow.h"

#include <QApplication>

#include "SubAccountEntry.h"
#include "controls/supertb/SuperTB.h"
#include "rows/settings/CDRCTSetCol.h"
#include "runtime/forms/Label.h"
#include "runtime/forms/TextBox.h"
#include "runtime/vb/Array.h"
#include "runtime/vb/Convert.h"

using namespace Qt::StringLiterals;

namespace {

vb::Variant entry(std::initializer_list<vb::Variant> values) { return vb::Array::of(values); }

struct Account {
    int id, order;
    const char16_t* name;
    int hasSubs;
    vb::Variant category, categoryName, rate;
    int treatment;
    const char16_t* treatmentName;
    int rounding;
    const char16_t* roundingName;
    int kind;
};

// The tail and the key depend on the company. With departments, order 5 gets the tail 1, 101,
// 10005, kind under the key "10005"; without them it gets 借+ and kind under the key "5". The
// fifteen elements before the tail are the same in both shapes, so tests can address them by
// index: 3 is the display text, 15 the department the tail begins with.
vb::CollectionPtr accounts(bool departments) {
    const vb::Variant null = vb::Variant::null();
    const Account list[] = {
        {501, 5, u"仕入高", 1, 31, u"課税仕入"_qs, 8, 3, u"税込自動", 1, u"切捨", 3},
        {605, 6, u"null科目", 0, null, null, null, 2, u"税別自動", 1, u"切捨", 0},
        {702, 7, u"支払手数料", 0, 33, u"対象外"_qs, 0, 2, u"税別自動", 1, u"切捨", 0},
        {803, 8, u"旧仕入", 0, 34, u"課税仕入旧税"_qs, 5, 2, u"税別自動", 1, u"切捨", 1},
        {904, 9, u"過去仕入", 0, 35, u"課税仕入過去"_qs, 3, 2, u"税別自動", 1, u"切捨", 1},
    };
    auto col = std::make_shared<vb::Collection>();
    for (const Account& a : list) {
        const QString name = QString::fromUtf16(a.name);
        // Elements 5 to 7 hold the account's own category; 8 to 10 hold the one for its credit
        // side, here ID 0, 対象外, for every account.
        std::vector<vb::Variant> e = {a.id,
                                      a.order,
                                      name,
                                      QString::number(a.order) + u" "_qs + name,
                                      a.hasSubs,
                                      a.category,
                                      a.categoryName,
                                      a.rate,
                                      0,
                                      u"対象外"_qs,
                                      0,
                                      a.treatment,
                                      QString::fromUtf16(a.treatmentName),
                                      a.rounding,
                                      QString::fromUtf16(a.roundingName)};
        if (departments) {
            e.insert(e.end(), {1, 101, 10000 + a.order, a.kind});
            col->add(vb::Array::of(e), QString::number(10000 + a.order));
        } else {
            e.insert(e.end(), {u"借+"_qs, a.kind});
            col->add(vb::Array::of(e), QString::number(a.order));
        }
    }
    return col;
}

// The key joins department, account and sub-account, the last two padded to four digits: 1, 0005,
// 0001 with departments and 0005, 0001 without. The kind, 6, closes the entry in both shapes.
vb::CollectionPtr subAccounts(bool departments) {
    std::vector<vb::Variant> e = subAccount仕入A();
    auto col = std::make_shared<vb::Collection>();
    if (departments) {
        e.insert(e.end(), {u"100050001"_qs, 1, 101, 6});
        col->add(vb::Array::of(e), u"100050001"_qs);
    } else {
        e.push_back(6);
        col->add(vb::Array::of(e), u"00050001"_qs);
    }
    return col;
}

struct Column {
    const char16_t* name;
    const char* format;
    bool department;
};
// The order here becomes the order of the record's fields, and open fills each row's values in
// that same order.
const Column kColumns[] = {
    {u"順番", "#######", false},
    {u"日付", "", false},
    {u"借方部門ID", "#######", true},
    {u"借方部門の順番", "#######", true},
    {u"借方部門名", "", true},
    {u"借方主科目ID", "#######", false},
    {u"借方主科目の順番", "#######", false},
    {u"借方主科目名", "", false},
    {u"借方副科目ID", "#######", false},
    {u"借方副科目のコード", "#######", false},
    {u"借方副科目名", "", false},
    {u"借方税区分ID", "#######", false},
    {u"借方税区分名", "", false},
    {u"借方税率", "#######", false},
    {u"借方税処理", "#######", false},
    {u"借方税処理名", "", false},
    {u"借方端数計算", "#######", false},
    {u"借方端数計算名", "", false},
    {u"借方入力金額", "#,###,##0", false},
    {u"借方税金額", "#,###,##0", false},
    {u"借方事業区分", "#######", false},
    {u"貸方入力金額", "#,###,##0", false},
    {u"貸方税金額", "#,###,##0", false},
    {u"摘要", "", false},
    {u"残高", "#,###,##0", false},
    {u"付箋", "#######", false},
    {u"既存データ", "#######", false},
};

}  // namespace

void LedgerEntryRow::setCompany(const Company& c) {
    CDRCTSetCol& set = CDRCTSetCol::instance();
    set.Set部門設定(c.departments);
    set.Set免税(c.exempt);
    set.Setドル表示(c.dollars);
    set.Set帳面入力暦(0);
    // The MoveNext handler in open sets this flag when it appends a line, so it has to be reset
    // for the next line set.
    set.Set帳面入力AddNew(false);
    // The row reports this date while its own date control is empty.
    set.Set帳面入力開始日(vb::Variant::date(QDate(2024, 4, 1)));
    auto departments = std::make_shared<vb::Collection>();
    departments->add(entry({1, 101, u"本社"_qs, u"1 本社"_qs}), u"1"_qs);
    departments->add(entry({2, 102, u"支店"_qs, u"2 支店"_qs}), u"2"_qs);
    set.SetCol部門(departments);
    set.SetCol主科目(accounts(c.departments));
    set.SetCol副科目(subAccounts(c.departments));
    auto categories = std::make_shared<vb::Collection>();
    // The rate of 8 stored here gives way to the rate list below: on a line dated 2024/04/01 this
    // category is taxed at 10.
    categories->add(entry({31, 1, u"課税仕入"_qs, 8, 0, 0, 0, 0, 1}), u"31"_qs);
    categories->add(entry({32, 2, u"課税仕入10"_qs, 10, 0, 0, 0, 0, 1}), u"32"_qs);
    categories->add(entry({33, 3, u"対象外"_qs, 0, 0, 0, 0, 0, 1}), u"33"_qs);
    categories->add(entry({34, 4, u"課税仕入旧税"_qs, 5, 0, 0, 0, 0, 1}), u"34"_qs);
    categories->add(entry({35, 5, u"課税仕入過去"_qs, 3, 0, 0, 0, 0, 1}), u"35"_qs);
    set.SetCol税区分(categories);
    auto rates = std::make_shared<vb::Collection>();
    // In force from 2019/10/01 with 10; a line dated 2019/09/30 falls under the next entry and
    // gets 8.
    rates->add(entry({2, vb::Variant::date(QDate(2019, 10, 1)), 10, 8, 1}), u"2"_qs);
    rates->add(entry({1, vb::Variant::date(QDate(2014, 4, 1)), 8, 5, 1}), u"1"_qs);
    set.SetCol税率(rates);
}

// The default company goes back into the shared instance first, so a test's exempt, dollar or
// no-department setting does not reach the next one.
void LedgerEntryRow::TearDown() {
    setCompany({});
    RowHost::TearDown();
}

void LedgerEntryRow::open(const Company& company, const std::vector<Line>& lines, int current) {
    setCompany(company);
    if (rs) {  // a fresh repeater for every line set: no handler of an earlier one stays connected
        delete repeater;
        repeater = new repeater::DataRepeater(form.get());
        repeater->setGeometry(8, 40, 1044, 150);
        repeater->show();
    }
    std::vector<Field> fields;
    for (const Column& c : kColumns) {
        if (c.department && !company.departments) continue;
        const QString name = QString::fromUtf16(c.name);
        fields.push_back(
            {name, name == u"日付" ? ado::adDate : ado::adVarWChar, QString::fromLatin1(c.format)});
    }
    std::vector<std::vector<vb::Variant>> rows;
    int number = 0;
    for (const Line& l : lines) {
        std::vector<vb::Variant> values;
        // One value is pushed for each field, so the two stay aligned when the department columns
        // are left out. A field that no branch fills stays Null.
        for (const Field& f : fields) {
            vb::Variant v = vb::Variant::null();
            if (f.name == u"順番") v = QString::number(++number);
            if (f.name == u"既存データ") v = QString::fromUtf16(l.existing);
            // The check on the first character keeps an empty text away from CDate and leaves the
            // field Null.
            if (f.name == u"日付" && *l.date) v = vb::CDate(vb::Variant(QString::fromUtf16(l.date)));
            if (f.name == u"借方主科目の順番" && *l.mainAccount) v = QString::fromUtf16(l.mainAccount);
            if (f.name == u"借方入力金額" && *l.debit) v = QString::fromUtf16(l.debit);
            if (f.name == u"摘要" && *l.description) v = QString::fromUtf16(l.description);
            values.push_back(v);
        }
        rows.push_back(values);
    }
    // Assigned before load is called, because the handlers belong to the relay of the row that
    // load creates.
    onLoaded = [this] {
        auto relay = live<DR帳面入力>().Event処理クラス実体();
        relay->明細MoveNext.connect([this] {
            events << u"MoveNext"_qs;
            if (rs->absolutePosition() < rs->recordCount()) {
                rs->moveNext();
                return;
            }
            // Taken before addNew, so the count covers just the lines already there: with two
            // lines the appended one is numbered 3.
            const int next = rs->recordCount() + 1;
            rs->addNew();
            rs->setValue(u"順番"_qs, QString::number(next));
            rs->update();
            CDRCTSetCol::instance().Set帳面入力AddNew(true);
        });
        relay->明細MovePrevious.connect([this] {
            events << u"MovePrevious"_qs;
            // On the first record the request is recorded but nothing moves.
            if (rs->absolutePosition() > 1) rs->movePrevious();
        });
        relay->明細上に行移動.connect([this] { events << u"上に行移動"_qs; });
        relay->明細下に行移動.connect([this] { events << u"下に行移動"_qs; });
        relay->CBのDataRepeater明細Click実行.connect([this] { events << u"Click"_qs; });
        // The answer travels back through the relay: the handler stores it in the return member
        // before it ends, and the row picks it up from there. The event names the field number and
        // the main account, as in "上からコピー 2/5".
        relay->上からコピー.connect([this, relay] {
            events << u"上からコピー "_qs + QString::number(relay->上からコピーのフィールド) + u"/"_qs +
                          relay->今の主科目の順番;
            relay->上からコピーの戻り値 = copyAnswer;
        });
        relay->CBの部門検索実行.connect([this](QString& side) { events << u"部門検索 "_qs + side; });
        relay->CBの主科目検索実行.connect([this](QString& side, int32_t& department) {
            events << u"主科目検索 "_qs + side + u"/"_qs + QString::number(department);
        });
        relay->CBの副科目検索実行.connect([this](QString& side, int32_t& department, int32_t& main) {
            events << u"副科目検索 "_qs + side + u"/"_qs + QString::number(department) + u"/"_qs +
                          QString::number(main);
        });
        // Amount, tax and the name of the tax treatment, joined by slashes; an empty part leaves
        // its slash, as in "500//税別自動".
        relay->CBの借方合計計算実行.connect([this](QString& a, QString& t, QString& k) {
            events << u"借方合計 "_qs + a + u"/"_qs + t + u"/"_qs + k;
        });
        relay->CBの貸方合計計算実行.connect([this](QString& a, QString& t, QString& k) {
            events << u"貸方合計 "_qs + a + u"/"_qs + t + u"/"_qs + k;
        });
        relay->残高計算.connect([this](int16_t& line) { events << u"残高計算 "_qs + QString::number(line); });
        relay->CBの摘要選択実行.connect([this](QString& m, QString& s, QString& m2, QString& s2) {
            events << u"摘要選択 "_qs + m + u"/"_qs + s + u"/"_qs + m2 + u"/"_qs + s2;
        });
        relay->CBの摘要直接選択実行.connect([this](QString& number) {
            events << u"摘要番号 "_qs + number;
            // The text is written from inside the handler, while the row is still waiting for the
            // answer. Other numbers are just recorded.
            if (vb::Val(number) == 12) live<DR帳面入力>().sfSet摘要文(u"売上代金"_qs);
        });
        live<DR帳面入力>().暦(0);
    };
    load(u"Belmoro.DR帳面入力"_qs, fields, rows, false);
    // current counts from 1, so 1 stays on the first record and 2 moves once.
    for (int i = 1; i < current; ++i) rs->moveNext();
    // Focus changes reach the widgets only in an active window, and the tests depend on them.
    QApplication::setActiveWindow(form.get());
    QCoreApplication::processEvents();
    // Number 11 is the date, so every test starts with the focus there. What loading and focusing
    // raised is then dropped.
    row().sfSetFocus(vb::Variant(11));
    events.clear();
}

QLineEdit* LedgerEntryRow::box(int index) const { return row().SuperTB1(index)->Text1(); }
QString LedgerEntryRow::text(int index) const { return row().SuperTB1(index)->Text(); }
QString LedgerEntryRow::cell(int index) const { return row().Text1(index)->text(); }
QString LedgerEntryRow::holder(int index) const { return row().Label1(index)->text(); }

// isAncestorOf does not count the widget itself, hence the separate comparison. Without a focused
// widget the answer is false.
bool LedgerEntryRow::hasFocus(QWidget* part) const {
    QWidget* now = focused();
    return now && (now == part || part->isAncestorOf(now));
}
