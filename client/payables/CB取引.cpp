/*
 * Loads, shows, checks, saves, deletes and renumbers a header record with its lines; the caption
 * chooses the tables, so the same code serves expenses, payments and the templates of both. The
 * caption has to be set before anything that builds SQL. Header and lines sit in the recordsets of
 * one proxy, which the display, the line pass, the check and the save share; a second proxy holds
 * the list of numbers. A load or save remembers the stored values, and the next save of an
 * existing record compares the file with them. Load, save, undo and delete return an empty string
 * on success.
 */
#include "client/payables/CB取引.h"

#include "Proxy/CProxy.h"
#include "Proxy/display/IDisplay.h"
#include "client/context/M関数_会社.h"
#include "client/context/ProgramGlobals.h"
#include "client/payables/PayablesData.h"
#include "common/M安全なプロシージャ_Convert.h"
#include "common/M安全なプロシージャ_Result.h"
#include "common/M安全なプロシージャ_RstState.h"
#include "runtime/ado/Recordset.h"
#include "runtime/jet/Database.h"
#include "runtime/jet/Query.h"
#include "runtime/vb/Array.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

using payables_data::chain;
using payables_data::noExtras;
using payables_data::numberLiteral;
using payables_data::texts;

namespace {

// Has to match the proxy's text letter for letter: both loads compare with it and hand it to the
// caller unchanged instead of wrapping it as an error.
const QString kEmpty = QStringLiteral("Recordset is Empty");
const QString kDuplicate = QStringLiteral("番号が重複しています");

// Select list, from clause and order clause of each mode's lines; the where clause names the link.
struct LineQuery {
    const char16_t* select;
    const char16_t* from;
    const char16_t* order;
};

// Grid columns are matched to fields by position, so the first six fields have to stay in step
// with kExpenseColumns. The IDs behind them are hidden, but the line pass looks up supplier and
// payment method by them.
const LineQuery kExpenseLines = {
    u"SELECT T_費用明細.順番, T_費用明細.コード, T_費用明細.取引先名, T_費用明細.支払金額,  "
    u"T_費用明細.支払方法名称,T_費用明細.備考, T_費用明細.支払方法ID, T_費用明細.費用明細ID, "
    u"T_費用明細.取引先ID, T_費用明細.費用ID ",
    u"From T_費用明細 ", u"ORDER BY T_費用明細.コード, T_費用明細.支払方法ID;"};
// The first seven fields are the visible ones of kPaymentColumns. The inner join gives only lines
// whose 取引先ID has a row in T_名簿, where the kana name and the printed name come from.
const LineQuery kPaymentLines = {
    u"SELECT T_支払明細.順番, T_支払明細.コード, T_支払明細.取引先名, T_支払明細.支払金額, "
    u"T_支払明細.手数料, "
    u"T_支払明細.差引金額, T_支払明細.備考, T_名簿.取引先名ｶﾅ, T_支払明細.支払明細ID, T_支払明細.取引先ID, "
    u"T_支払明細.支払ID, T_名簿.取引先名 AS 印刷取引先名 ",
    u"FROM T_支払明細 INNER JOIN T_名簿 ON T_支払明細.取引先ID = T_名簿.取引先ID ",
    u"ORDER BY T_支払明細.コード;"};
const LineQuery kExpenseTemplateLines = {
    u"SELECT T_登録費用明細.順番, T_登録費用明細.コード, T_登録費用明細.取引先名, T_登録費用明細.支払金額,  "
    u"T_登録費用明細.支払方法名称,T_登録費用明細.備考, T_登録費用明細.支払方法ID, "
    u"T_登録費用明細.登録費用明細ID, T_登録費用明細.取引先ID, T_登録費用明細.登録費用ID ",
    u"From T_登録費用明細 ", u"ORDER BY T_登録費用明細.コード, T_登録費用明細.支払方法ID;"};
const LineQuery kPaymentTemplateLines = {
    u"SELECT T_登録支払明細.順番, T_登録支払明細.コード, T_登録支払明細.取引先名, T_登録支払明細.支払金額, "
    u"T_登録支払明細.備考, T_登録支払明細.登録支払明細ID, T_登録支払明細.取引先ID, "
    u"T_登録支払明細.登録支払ID ",
    u"From T_登録支払明細 ", u"ORDER BY T_登録支払明細.コード;"};

// Width (twips), right alignment and amount format of each visible column; the others are hidden.
struct Column {
    int width;
    bool right;
    bool amount;
};
const std::vector<Column> kExpenseColumns = {{500, false, false}, {800, false, false},  {2500, false, false},
                                             {1500, true, true},  {1500, false, false}, {2000, false, false}};
const std::vector<Column> kPaymentColumns = {{500, false, false}, {800, false, false}, {2500, false, false},
                                             {1500, true, true},  {1000, true, true},  {1500, true, true},
                                             {2000, false, false}};
const std::vector<Column> kPaymentTemplateColumns = {
    {500, false, false}, {800, false, false}, {2500, false, false}, {1500, true, true}, {2000, true, false}};

// 費用 has no branch of its own: it and a caption not named here get the expense lines.
const LineQuery& linesOf(const QString& caption) {
    if (caption == u"支払") return kPaymentLines;
    if (caption == u"費用事前登録") return kExpenseTemplateLines;
    if (caption == u"支払事前登録") return kPaymentTemplateLines;
    return kExpenseLines;
}

// 費用 and 費用事前登録 share one layout because their select lists have the same field order.
const std::vector<Column>& columnsOf(const QString& caption) {
    if (caption == u"支払") return kPaymentColumns;
    if (caption == u"支払事前登録") return kPaymentTemplateColumns;
    return kExpenseColumns;
}

// Finds one header row by its 順番. With number 7, 次 takes the lowest number above 7 (9 if 8 is not
// used) and 前 the highest below it. 先頭 and 最後 do not use the number, so an empty one will do; a
// word other than these four asks for exactly the given number.
QString headerSQL(const QString& h, const QString& word, const vb::Variant& number) {
    const QString top = QStringLiteral("SELECT TOP 1 ") + h + QStringLiteral(".* From ") + h + u' ';
    const QString up = QStringLiteral("ORDER BY ") + h + QStringLiteral(".順番;");
    const QString down = QStringLiteral("ORDER BY ") + h + QStringLiteral(".順番 DESC;");
    auto where = [&](const char16_t* op) {
        return QStringLiteral("Where (((") + h + QStringLiteral(".順番) ") + QString::fromUtf16(op) + u' ' +
               numberLiteral(number) + QStringLiteral(")) ");
    };
    if (word == u"先頭") return top + up;
    if (word == u"最後") return top + down;
    if (word == u"次") return top + where(u">") + up;
    if (word == u"前") return top + where(u"<") + down;
    return QStringLiteral("SELECT ") + h + QStringLiteral(".* From ") + h + u' ' + where(u"=") + down;
}

// The count a Count(*) query gives.
int32_t heldCount(jet::Database& db, const QString& sql) {
    jet::Query q = db.query(sql);
    return q.next() ? vb::CLng(q.value(0)) : 0;
}

// Takes the sort off the lines while it lives and puts it back when it ends unless another was set.
class SortKept {
public:
    explicit SortKept(IProxy& proxy) : proxy_(proxy) {
        const std::shared_ptr<ado::Recordset> lines = proxy_.rstSub(0);
        sort_ = lines ? lines->sort() : QString();
        // The sort is taken off only if there was one, and an empty sort_ later tells the
        // destructor that nothing is to be put back.
        if (!sort_.isEmpty()) proxy_.sf明細Sort(0, QString());
    }
    ~SortKept() {
        const std::shared_ptr<ado::Recordset> lines = proxy_.rstSub(0);
        // After a full load the line pass has set コード ASC, so the sort is not empty and stays. The
        // former one returns only if the load ended before that.
        if (!sort_.isEmpty() && lines && lines->sort().isEmpty()) proxy_.sf明細Sort(0, sort_);
    }
    SortKept(const SortKept&) = delete;
    SortKept& operator=(const SortKept&) = delete;

private:
    IProxy& proxy_;
    QString sort_;
};

// A Null or empty amount counts as 0, so sums and comparisons need no test of their own.
vb::Currency amountOf(const vb::Variant& value) {
    return value.isNull() || value.isEmpty() ? vb::Currency() : vb::CCur(value);
}

}  // namespace

// Looks a row up by ID through an index that is rebuilt when the collection object or its count
// differs from the last call, so that a walk over many lines does not search the whole list each
// time. An ID that is not found, or a missing collection, gives an empty Variant, which the
// callers test with isEmpty.
vb::Variant CB取引::RowIndex::find(const vb::CollectionPtr& collection, const vb::Variant& id) {
    if (!collection) return {};
    if (collection.get() != source || collection->count() != count) {
        rows.clear();
        for (const vb::Variant& row : *collection) {
            const int32_t key = vb::CLng(dfNullToZero(row(position)));
            // The first row with an ID wins over later ones; a Null ID is filed under 0.
            if (!rows.contains(key)) rows.insert(key, row);
        }
        source = collection.get();
        count = collection->count();
    }
    return rows.value(vb::CLng(dfNullToZero(id)));
}

CB取引::CB取引(std::unique_ptr<IDisplay> display)
    : proxy_(std::make_unique<CProxy>()),
      display_(std::move(display)),
      proxy番号_(std::make_unique<CProxy>()) {
    // Both proxies get the password here, so gDBPassword has to be set before the object is made.
    proxy_->setBrelmarPassword(gDBPassword);
    proxy番号_->setBrelmarPassword(gDBPassword);
}

CB取引::~CB取引() = default;

// An unknown caption leaves caption and mode as they were. It has to be set before the first load,
// because prepare() creates the recordsets once, from the mode of that moment. Each entry gives
// the header table and its key, the line table and its key, then whether the mode is for expenses
// and whether it is a template.
void CB取引::setキャプション(const QString& caption) {
    static const struct {
        const char16_t* caption;
        Mode mode;
    } modes[] = {
        {u"費用", {u"T_費用"_qs, u"費用ID"_qs, u"T_費用明細"_qs, u"費用明細ID"_qs, true, false}},
        {u"支払", {u"T_支払"_qs, u"支払ID"_qs, u"T_支払明細"_qs, u"支払明細ID"_qs, false, false}},
        {u"費用事前登録",
         {u"T_登録費用"_qs, u"登録費用ID"_qs, u"T_登録費用明細"_qs, u"登録費用明細ID"_qs, true, true}},
        {u"支払事前登録",
         {u"T_登録支払"_qs, u"登録支払ID"_qs, u"T_登録支払明細"_qs, u"登録支払明細ID"_qs, false, true}},
    };
    for (const auto& m : modes) {
        if (caption != QString::fromUtf16(m.caption)) continue;
        caption_ = caption;
        mode_ = m.mode;
        return;
    }
}

// The lines carry the header's key under the same field name, so one name serves both tables. The
// link goes in as text: 0 when the recordsets are created, the mark @1 for a load. For 費用 a load
// gives WHERE (((T_費用明細.費用ID)=@1)).
QString CB取引::detailSQL(const QString& link) const {
    const LineQuery& q = linesOf(caption_);
    return QString::fromUtf16(q.select) + QString::fromUtf16(q.from) + QStringLiteral("WHERE (((") +
           mode_.detail + u'.' + mode_.key + QStringLiteral(")=") + link + QStringLiteral(")) ") +
           QString::fromUtf16(q.order);
}

// Both proxies need the same database, or the list of numbers would not belong to the records. The
// first failure ends the loop, and its text tells which proxy it was.
QString CB取引::sfSetDBPath(int16_t MdbOrSql, const QString& strDBPath) {
    const QString name = QStringLiteral("sfSetDBPath ");
    return vb::trap(name, [&]() -> QString {
        const std::pair<IProxy*, const char16_t*> proxies[] = {
            {proxy_.get(), u"Proxy.sfSetDBPath Err"}, {proxy番号_.get(), u"Proxy番号.sfSetDBPath Err"}};
        for (const auto& [proxy, text] : proxies) {
            if (!proxy->sfSetDBPath(MdbOrSql, strDBPath).isEmpty())
                return dfSemCreate(name, -1, QString::fromUtf16(text), QString());
        }
        return QString();
    });
}

// Has to run before the first load: prepare() hands the form to the display, and the save reads
// the controls through it. The screen may be null; the count, the total and the grid layout are
// then left out.
QString CB取引::sfSetTargetForm(const vb::Variant& frm, I取引画面* screen) {
    const QString name = QStringLiteral("sfSetTargetForm ");
    return vb::trap(name, [&]() -> QString {
        form_ = frm;
        screen_ = screen;
        if (!proxy_->sfSetTargetForm(frm).isEmpty())
            return dfSemCreate(name, -1, QStringLiteral("Proxy.sfSetTargetForm Err"), QString());
        return QString();
    });
}

// Sets up display and recordsets once, at the first load or blank record. ready_ is set only after
// the last step, so a failure part way makes the next call run all steps again.
QString CB取引::prepare() {
    const QString name = QStringLiteral("sf取引表示 ");
    if (ready_) return {};
    proxy_->sfSetType(enumHS);
    if (const QString r = display_->sfSetForm(form_); !r.isEmpty())
        return chain(r, name, -4, QStringLiteral("Display.sfSetForm"));
    int16_t no = 0;
    // The first header and link 0 serve only to create the recordsets; the record asked for comes
    // with sfDataSetLoad.
    if (const QString r =
            proxy_->sfDataSetCriate(headerSQL(mode_.header, QStringLiteral("先頭"), vb::Variant()),
                                    texts({detailSQL(QStringLiteral("0"))}), no, noExtras());
        !r.isEmpty())
        return chain(r, name, -1, QStringLiteral("Proxy.sfDataSetCriate"));
    if (const QString r =
            proxy_->sfSetIDName(texts({mode_.key}), texts({mode_.key}), texts({mode_.detailKey}), 0);
        !r.isEmpty())
        return chain(r, name, -2, QStringLiteral("Proxy.sfSetIDName"));
    ready_ = true;
    return {};
}

// The loaded record on the screen's controls.
QString CB取引::show(const QString& self) {
    if (const QString r = display_->sfSetrstHeader(vb::Variant(proxy_->rstHeader())); !r.isEmpty())
        return chain(r, self, -5, QStringLiteral("Display.sfSetrstHeader"));
    if (const QString r = display_->sfSetrstSub(vb::Variant(proxy_->rstSub(0))); !r.isEmpty())
        return chain(r, self, -6, QStringLiteral("Display.sfSetrstSub"));
    if (const QString r = display_->sfDatasetShow(mode_.header); !r.isEmpty())
        return chain(r, self, -7, QStringLiteral("Display.sfDatasetShow"));
    return {};
}

// Numbers the lines 1, 2, 3 … in code order, takes each line's code from its supplier (a supplier
// that is not listed leaves the stored code) and, when asked, its payment method's present name;
// then the count and the total to the screen.
void CB取引::linePass(bool methodNames) {
    // Sorting comes before the numbering, as 順番 follows the order of the codes.
    proxy_->sf明細Sort(0, QStringLiteral("コード ASC"));
    const std::shared_ptr<ado::Recordset> lines = proxy_->rstSub(0);
    int32_t count = 0;
    vb::Currency total;
    if (!dfIsEmptyRst(vb::Variant(lines))) {
        // The walk uses a clone, so the current row of the lines themselves does not move.
        const std::shared_ptr<ado::Recordset> walk = lines->clone();
        // The fields, found once for all lines.
        const auto at = [&](const char16_t* field) {
            return vb::Variant(walk->fields().position(vb::Variant(QString::fromUtf16(field))));
        };
        const vb::Variant orderAt = at(u"順番"), supplierAt = at(u"取引先ID"), codeAt = at(u"コード"),
                          amountAt = at(u"支払金額");
        // Payment lines have no 支払方法ID in their select lists, so the method fields are looked up
        // for expenses only.
        const bool names = methodNames && mode_.expenses;
        const vb::Variant methodAt = names ? at(u"支払方法ID") : vb::Variant(),
                          methodNameAt = names ? at(u"支払方法名称") : vb::Variant();
        for (walk->moveFirst(); !walk->eof(); walk->moveNext()) {
            walk->setValue(orderAt, ++count);
            const vb::Variant supplier = supplierIndex_.find(suppliers_, walk->value(supplierAt));
            // Element 1 of a supplier row is its code; in a method row, element 2 is the name.
            if (!supplier.isEmpty()) walk->setValue(codeAt, supplier(1));
            if (names) {
                const vb::Variant method = methodIndex_.find(methods_, walk->value(methodAt));
                if (!method.isEmpty()) walk->setValue(methodNameAt, method(2));
            }
            walk->update();
            // Every line counts, also one without an amount: 1000, Null and 500 give a count of 3
            // and a total of 1500.
            total += amountOf(walk->value(amountAt));
        }
    }
    // Sent also when there are no lines, so that the screen shows 0 and not the figures of the
    // record before.
    if (screen_) {
        screen_->set合計金額(total);
        screen_->set件数(count);
    }
}

// The grid gets its data source first, then each field its column by position. Fields beyond the
// layout get width 0: an expense line has ten fields, so columns 0 to 5 show and 6 to 9 are
// hidden; a payment line has twelve, of which seven show.
void CB取引::layOutGrid() {
    if (!screen_) return;
    screen_->setDataSource(proxy_->rstSub(0));
    const std::shared_ptr<ado::Recordset> lines = proxy_->rstSub(0);
    const int fields = lines ? lines->fields().count() : 0;
    const std::vector<Column>& columns = columnsOf(caption_);
    for (int c = 0; c < fields; ++c) {
        const Column column = c < int(columns.size()) ? columns[size_t(c)] : Column{0, false, false};
        screen_->setColumn(c, column.width, column.right, column.amount);
    }
}

// The record as loaded or saved: its header row, and its lines as the file holds them.
void CB取引::remember() {
    loaded_ = payables_data::rowValues(*proxy_->rstHeader());
    // Read from the file and not from the recordset, because the line pass changes numbers, codes
    // and names there without storing them. The later comparison needs what was stored.
    loadedLines_ = payables_data::rowsOf(storedLinesSQL());
}

// Takes the key from the header recordset, so a record has to be loaded. remember() and refusal()
// both use this query, which keeps the same fields on both sides of the comparison.
QString CB取引::storedLinesSQL() const {
    const QString d = mode_.detail;
    return QStringLiteral("SELECT ") + d + QStringLiteral(".* FROM ") + d + QStringLiteral(" WHERE ") + d +
           u'.' + mode_.key + QStringLiteral(" = ") + numberLiteral(proxy_->rstHeader()->value(mode_.key)) +
           u';';
}

// Loads the record that headerSQL finds for the word and number, remembers it, shows it and runs
// the line pass. The grid is laid out afterwards whatever the outcome, provided the recordsets
// exist.
QString CB取引::sf取引表示(const QString& word, const vb::Variant& number) {
    const QString name = QStringLiteral("sf取引表示 ");
    const QString result = vb::trap(name, [&]() -> QString {
        if (const QString r = prepare(); !r.isEmpty()) return r;
        // The lines are filled in unsorted (a sorted view would place each row as it is filled in)
        // and sorted by code in the line pass; a load that does not come that far keeps the order.
        const SortKept kept(*proxy_);
        vb::Variant lines = texts({detailSQL(QStringLiteral("@1"))});
        const QString loaded =
            proxy_->sfDataSetLoad(headerSQL(mode_.header, word, number), lines, vb::Variant::missing(), 0);
        // No record is an answer and not an error: it goes back unwrapped, and the record
        // remembered before stays.
        if (loaded == kEmpty) {
            データ件数_ = 0;
            return kEmpty;
        }
        if (!loaded.isEmpty()) return chain(loaded, name, -3, QStringLiteral("Proxy.sfDataSetLoad"));
        // Tells whether a record is loaded, 1 or 0, not how many the table holds.
        データ件数_ = 1;
        // Comes before the display and the line pass, so an error in those does not leave the
        // values of the former record for the comparison.
        remember();
        if (const QString r = show(name); !r.isEmpty()) return r;
        linePass(true);
        return QString();
    });
    // Runs after the block above has ended, so SortKept has already put back its sort and the grid
    // gets the lines in their final order. It has a trap of its own, so that an error in the
    // layout does not replace the result of the load.
    vb::trapValue(false, [&] {
        if (ready_) layOutGrid();
        return true;
    });
    return result;
}

// The query finds the record only while its 編集中 is not 1. Nz reads a Null mark as 2, so 2 and Null
// both give the row and 1 gives none. An answer other than OK, or an error, comes back as false.
bool CB取引::sf編集前処理(const vb::Variant& key) {
    return vb::trapValue(false, [&] {
        const QString h = mode_.header;
        return proxy_->sf編集処理(QStringLiteral("SELECT ") + h + u'.' + mode_.key + QStringLiteral(", ") +
                                      h + QStringLiteral(".編集中 From ") + h + QStringLiteral(" WHERE (((") +
                                      h + u'.' + mode_.key + QStringLiteral(")=") + numberLiteral(key) +
                                      QStringLiteral(") AND ((Nz(") + h +
                                      QStringLiteral(".編集中, 2))<>1));"),
                                  1) == u"OK";
    });
}

// No condition on 編集中 here: a record under edit is marked 1, and the condition in sf編集前処理 would
// not find it.
bool CB取引::sf編集後処理(const vb::Variant& key) {
    return vb::trapValue(false, [&] {
        const QString h = mode_.header;
        return proxy_->sf編集処理(QStringLiteral("SELECT ") + h + u'.' + mode_.key + QStringLiteral(", ") +
                                      h + QStringLiteral(".編集中 From ") + h + QStringLiteral(" WHERE ") +
                                      h + u'.' + mode_.key + u'=' + numberLiteral(key) + u';',
                                  2) == u"OK";
    });
}

// Lines in code order numbered 1 … n, each with its supplier's present code; a line whose supplier
// is not listed stops the check. The count and the total go to the screen.
QString CB取引::check() {
    return vb::trap(QStringLiteral("sfInspect_保存 "), [&]() -> QString {
        const std::shared_ptr<ado::Recordset> lines = proxy_->rstSub(0);
        if (!dfIsEmptyRst(vb::Variant(lines))) {
            // Walked in the grid's order, so that a refusal names the line as the clerk sees it.
            const std::shared_ptr<ado::Recordset> walk = lines->clone();
            walk->setSort(lines->sort());
            int number = 0;
            // The first line that fails ends the check. A fee equal to the amount passes: 500 on
            // 500 is accepted, 600 on 500 refused.
            for (walk->moveFirst(); !walk->eof(); walk->moveNext()) {
                ++number;
                if (supplierIndex_.find(suppliers_, walk->value(QStringLiteral("取引先ID"))).isEmpty())
                    return QStringLiteral("取引先エラー  ") + lineName(*walk, number) + supplierFault(*walk);
                // Only a payment's lines carry a fee; a template's have none.
                if (!mode_.expenses && !mode_.templates &&
                    amountOf(walk->value(QStringLiteral("手数料"))) >
                        amountOf(walk->value(QStringLiteral("支払金額"))))
                    return lineName(*walk, number) + QStringLiteral("手数料が支払金額を超えています");
            }
        }
        // Runs only when no line was refused, because it sorts the lines again; after a refusal
        // the grid keeps the order that the line number in the message refers to. Method names
        // stay as they are.
        linePass(false);
        return QString();
    });
}

// "2行目（コード 3 取引先3）: ", the line as a refusal names it.
QString CB取引::lineName(const ado::Recordset& line, int number) {
    QString name = QString::number(number) + QStringLiteral("行目（コード ") +
                   dfNullToTrimStr(line.value(QStringLiteral("コード")));
    const QString supplier = dfNullToTrimStr(line.value(QStringLiteral("取引先名")));
    // Without a name the blank goes too: 2行目（コード 3）: .
    if (!supplier.isEmpty()) name += u' ' + supplier;
    return name + QStringLiteral("）: ");
}

// Why the line's supplier is not among those the mode admits: none of its ID, deleted, or one of
// the accounts the mode posts to not set in its registration.
QString CB取引::supplierFault(const ado::Recordset& line) const {
    const QStringList accounts = mode_.expenses ? QStringList{QStringLiteral("費用発生時借方主科目"),
                                                              QStringLiteral("費用発生時貸方主科目")}
                                                : QStringList{QStringLiteral("支払時借方主科目")};
    QString sql = QStringLiteral("SELECT T_名簿.削除");
    for (const QString& account : accounts) sql += QStringLiteral(", T_名簿.") + account;
    // A code typed for a supplier the list leaves out gives the line no ID: found by its number.
    const vb::Variant id = dfNullToZero(line.value(QStringLiteral("取引先ID")));
    // With ID 0 and code "15" the search is for T_名簿.順番 = 15. Val turns a code that is not a
    // number into 0 instead of failing.
    sql += vb::CDbl(id) > 0 ? QStringLiteral(" FROM T_名簿 WHERE T_名簿.取引先ID = ") + numberLiteral(id)
                            : QStringLiteral(" FROM T_名簿 WHERE T_名簿.順番 = ") +
                                  numberLiteral(vb::Val(dfNullToStr(line.value(QStringLiteral("コード")))));
    // Stands if the query gives no row.
    QString fault = QStringLiteral("取引先が登録されていません");
    payables_data::eachRow(sql, [&](const ado::Recordset& row) {
        // Only 2 means not deleted; another value, or Null read as 0, is reported as deleted, and
        // the accounts are then not looked at.
        if (vb::CLng(dfNullToZero(row.value(0))) != 2) {
            fault = QStringLiteral("削除された取引先です");
            return;
        }
        QStringList missing;
        // Field 0 is 削除, so account i is in field i + 1; Null and 0 both mean not set.
        for (int i = 0; i < accounts.size(); ++i)
            if (vb::CLng(dfNullToZero(row.value(i + 1))) == 0) missing << accounts[i];
        fault = QStringLiteral("取引先登録の") + missing.join(u'、') + QStringLiteral("が設定されていません");
    });
    return fault;
}

// A line without supplier, name and amount (the blank line a new record starts with) is no line:
// it leaves the lines before the check and is not stored.
void CB取引::dropBlankLines() {
    const std::shared_ptr<ado::Recordset> lines = proxy_->rstSub(0);
    if (dfIsEmptyRst(vb::Variant(lines))) return;
    const std::shared_ptr<ado::Recordset> walk = lines->clone();
    walk->moveFirst();
    while (!walk->eof()) {
        // All three have to be blank. A line with a name or an amount but no supplier ID stays, so
        // that the check can refuse it instead of the entry vanishing.
        if (vb::CDbl(dfNullToZero(walk->value(QStringLiteral("取引先ID")))) == 0 &&
            dfNullToTrimStr(walk->value(QStringLiteral("取引先名"))).isEmpty() &&
            amountOf(walk->value(QStringLiteral("支払金額"))) == vb::Currency()) {
            walk->deleteRecord();
            // With the last line gone there is no row to move to. Otherwise the deleted row stays
            // current until moveNext, as in ADO, so no line is skipped.
            if (walk->recordCount() == 0) return;
        }
        walk->moveNext();
    }
}

// Reads the number and key from the header row, so the controls have to be written there first.
// The tests run in order: a number is given, no other record has it, and, for an existing record,
// the file still holds what was loaded.
QString CB取引::refusal(const QString& 新規編集) {
    const ado::Recordset& row = *proxy_->rstHeader();
    const vb::Variant number = row.value(QStringLiteral("順番"));
    if (number.isNull() || number.isEmpty() || dfNullToStr(number).isEmpty())
        return QStringLiteral("番号を入力して下さい");
    const QString h = mode_.header;
    QString sql = QStringLiteral("SELECT Count(*) FROM ") + h + QStringLiteral(" WHERE ") + h +
                  QStringLiteral(".順番 = ") + numberLiteral(number);
    const bool adding = 新規編集 == u"新規";
    // The record's own row must not count as a duplicate: record 7 saved again under its number 12
    // finds no other row. A new record has no row yet, so all rows count.
    if (!adding)
        sql += QStringLiteral(" AND ") + h + u'.' + mode_.key + QStringLiteral(" <> ") +
               numberLiteral(row.value(mode_.key));
    if (vb::CLng(dfNullToZero(payables_data::scalar(sql))) > 0) return kDuplicate;
    // A new record has no stored state to compare with.
    if (adding) return {};
    const QString header = payables_data::staleRow(
        QStringLiteral("SELECT ") + h + QStringLiteral(".* FROM ") + h + QStringLiteral(" WHERE ") + h +
            u'.' + mode_.key + QStringLiteral(" = ") + numberLiteral(row.value(mode_.key)) + u';',
        loaded_, QStringLiteral("編集中"));
    // Another program's change to a line alone leaves the header as it was.
    return header.isEmpty() ? payables_data::staleRows(storedLinesSQL(), loadedLines_) : header;
}

// The order matters: blank lines leave first, so the check does not refuse them; the check numbers
// the lines; the controls are written to the header row; refusal() tests that row; only then is
// anything stored. A refusal up to there leaves the file unchanged, though the recordsets may
// already have changed.
QString CB取引::sfDatasetSave(const QString& 新規編集) {
    const QString name = QStringLiteral("sfDatasetSave ");
    return vb::trap(QStringLiteral("sfDatasetSave"), [&]() -> QString {
        dropBlankLines();
        if (const QString refused = check(); !refused.isEmpty())
            return QStringLiteral("保存できません  /") + refused;
        IProxy& proxy = *proxy_;
        const vb::Variant headerKey = texts({mode_.key});
        if (const QString r = proxy.sfSetIDName(headerKey, headerKey, texts({mode_.detailKey}), 0);
            !r.isEmpty())
            return chain(r, name, -2, QStringLiteral("Proxy.sfSetIDName"));
        proxy.setAutoNumberIsMyAutoNumber(false);
        if (const QString r = proxy.sfSetAutoFieldName(headerKey, texts({mode_.detailKey}), 0); !r.isEmpty())
            return chain(r, name, -1, QStringLiteral("Proxy.sfSetAutoFieldName"));
        // The control values go into a row of the header recordset, so it is put on its first row
        // before they are written.
        proxy.sfRstMoveFirst(proxy.rstHeader());
        if (const QString r = proxy.sfSetDataToFieldFromControl(
                form_, mode_.header, vb::Variant(proxy.rstHeader()), display_.get());
            !r.isEmpty())
            return chain(r, name, -2, QStringLiteral("Proxy.sfSetDataToFieldFromControl"));
        // Cannot move up to the line check: a number typed on the screen reaches the header row
        // only with the step above.
        if (const QString refused = refusal(新規編集); !refused.isEmpty()) return refused;
        vb::Array detailNumbers({{0, 0}});
        detailNumbers(0) = int16_t(0);
        QString mode = 新規編集;
        // The lines are always saved: a record left without lines loses its stored ones.
        const QString saved = proxy.sfDataSetSave(mode_.header, texts({mode_.detail}),
                                                  vb::Variant(detailNumbers), mode, QString());
        // The number taken by another record after the check above is still a duplicate; any other
        // failure is reported as it is.
        if (saved.contains(QStringLiteral("値が重複するため")) &&
            saved.contains(mode_.header + QStringLiteral(".順番")))
            return kDuplicate;
        if (!saved.isEmpty()) return chain(saved, name, -3, QStringLiteral("Proxy.sfDatasetSave"));
        // Without this the next save would compare the file with the values from before this one
        // and take the record's own changes for those of another program.
        remember();
        return QString();
    });
}

// Fills the second proxy with key and number of all headers of the mode. The recordset is created
// at the first call and loaded again at each call, so the list follows later saves and deletes.
QString CB取引::sfSet番号Rst() {
    const QString name = QStringLiteral("sfSet番号Rst ");
    return vb::trap(name, [&]() -> QString {
        const QString sql = QStringLiteral("SELECT ") + mode_.header + u'.' + mode_.key +
                            QStringLiteral(" as ID, ") + mode_.header + QStringLiteral(".順番 FROM ") +
                            mode_.header + u';';
        if (!番号Ready_) {
            proxy番号_->sfSetType(enumAll);
            int16_t no = 0;
            if (const QString r = proxy番号_->sfDataSetCriate(vb::Variant::null(), sql, no, noExtras());
                !r.isEmpty())
                return chain(r, name, -1, QStringLiteral("Proxy番号.sfDataSetCriate"));
            番号Ready_ = true;
        }
        vb::Variant query = sql;
        const QString loaded =
            proxy番号_->sfDataSetLoad(vb::Variant::null(), query, vb::Variant(int16_t(0)), 0);
        // An empty table is passed on as the proxy's own text, for the caller to tell from an
        // error.
        if (loaded.isEmpty() || loaded == kEmpty) return loaded;
        return chain(loaded, name, -3, QStringLiteral("Proxy番号.sfDataSetLoad"));
    });
}

// After the recordsets are put back, controls, count and total have to follow, so the record is
// shown and the lines are passed again. The remembered values stay, and a later save still
// compares with the last load or save.
QString CB取引::sfDatasetUndo() {
    const QString name = QStringLiteral("sfDatasetUndo ");
    return vb::trap(name, [&]() -> QString {
        if (const QString r = proxy_->sfDataSetFrom一次(); !r.isEmpty())
            return chain(r, name, -1, QStringLiteral("Proxy.sfDataSetLoad"));
        if (const QString r = show(name); !r.isEmpty()) return r;
        linePass(false);
        return QString();
    });
}

// The lines and the record go in one transaction; a record another operator holds stays.
QString CB取引::sfDatasetDelete(const vb::Variant& key) {
    const QString name = QStringLiteral("sfDatasetDelete ");
    return vb::trap(name, [&]() -> QString {
        const QString h = mode_.header;
        const QString k = numberLiteral(key);
        QString refused;
        payables_data::inTransaction([&](jet::Database& db) {
            // Asked inside the transaction and before the first delete, so a refusal has changed
            // nothing. A Null mark does not equal 1 and does not hold the record.
            if (heldCount(db, QStringLiteral("SELECT Count(*) FROM ") + h + QStringLiteral(" WHERE ") + h +
                                  u'.' + mode_.key + u'=' + k + QStringLiteral(" AND ") + h +
                                  QStringLiteral(".編集中=1")) > 0) {
                refused = QStringLiteral("他でも編集中です");
                return false;
            }
            // Lines go before their header, so no line is ever left without one.
            db.execute(QStringLiteral("DELETE ") + mode_.detail + QStringLiteral(".* From ") + mode_.detail +
                       QStringLiteral(" WHERE (((") + mode_.detail + u'.' + mode_.key + QStringLiteral(")=") +
                       k + QStringLiteral("));"));
            db.execute(QStringLiteral("DELETE ") + h + QStringLiteral(".* From ") + h +
                       QStringLiteral(" WHERE (((") + h + u'.' + mode_.key + QStringLiteral(")=") + k +
                       QStringLiteral("));"));
            return true;
        });
        // Empty unless the record was held; a key that matches no row deletes nothing and also
        // returns empty.
        return refused;
    });
}

QString CB取引::sfSet白紙(vb::Variant& next) {
    const QString name = QStringLiteral("sfSet白紙 ");
    return vb::trap(name, [&]() -> QString {
        // A blank record may be asked for before any load, and the lines recordset has to exist
        // before it can be emptied.
        if (const QString r = prepare(); !r.isEmpty()) return r;
        const vb::Variant highest =
            payables_data::scalar(QStringLiteral("SELECT Max(") + mode_.header +
                                  QStringLiteral(".順番) FROM ") + mode_.header + u';');
        if (highest.isNull() || highest.isEmpty()) データ件数_ = 0;
        // One above the highest number: 41 gives 42. Max over an empty table is Null, read as 0,
        // so the first number is 1. Gaps lower down are not filled.
        next = vb::CLng(dfNullToZero(highest)) + 1;
        if (const QString r = proxy_->sfAllRstDelete(vb::Variant(proxy_->rstSub(0)), true); !r.isEmpty())
            return chain(r, name, -1, QStringLiteral("Proxy.sfAllRstDelete"));
        if (const QString r = display_->sfSet白紙(); !r.isEmpty())
            return chain(r, name, -2, QStringLiteral("Display.sfSet白紙"));
        return QString();
    });
}

// 順番 1 … n by date, then key, in one transaction: first every number is made negative (its key),
// so the unique index never meets a number twice.
QString CB取引::sfSet連番() {
    const QString name = QStringLiteral("sfSet連番 ");
    return vb::trap(name, [&]() -> QString {
        // Templates keep their numbers, and without a caption there is no table to number.
        if (mode_.templates || mode_.header.isEmpty()) return QString();
        const QString h = mode_.header;
        const QString k = mode_.key;
        // A file written before new rows kept their defaults may hold a Null edit mark: read as 2.
        payables_data::inTransaction([&](jet::Database& db) {
            // A single record marked 1 stops the renumbering of the whole table; the result is
            // empty in that case too.
            if (heldCount(db, QStringLiteral("SELECT Count(*) FROM ") + h +
                                  QStringLiteral(" WHERE 編集中 = 1")) > 0)
                return false;
            // Keys differ from each other, so the negative numbers do too, and they stay clear of
            // the 1 … n to come. Records with keys 4 and 9, the second dated earlier, go to -4 and
            // -9 here; the next statement gives key 9 number 1 and key 4 number 2.
            db.executeNative(
                QStringLiteral("UPDATE %1 SET 順番 = -%2 WHERE coalesce(編集中, 2) = 2").arg(h, k));
            // The key as second sort field settles the order of records with the same date. The
            // condition on 編集中 has to be the one used above, so that each number made negative
            // gets its new value.
            db.executeNative(
                QStringLiteral("UPDATE %1 SET 順番 = r.n FROM (SELECT %2 AS id, ROW_NUMBER() OVER "
                               "(ORDER BY 日付, %2) AS n FROM %1 WHERE coalesce(編集中, 2) = 2) "
                               "AS r WHERE %1.%2 = r.id")
                    .arg(h, k));
            return true;
        });
        return QString();
    });
}
