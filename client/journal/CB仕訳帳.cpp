/*
 * Feeds the journal screen's list from a local Jet table and answers the events its rows send
 * back. The path, the mode flag and the target list must be set first; a load then builds the row
 * source, and binding hands it to the list together with the mode's row control. When the list
 * signals that this control is loaded, the columns are bound and the row's event relay is
 * connected. Through that relay a row can open its slip or change the tick totals, which the form
 * holds. The flag is read afresh at each stage, so it must stay the same from load to binding.
 */
#include "client/journal/CB仕訳帳.h"

#include <span>

#include "client/context/M関数_会社.h"
#include "client/context/M関数_書式.h"
#include "client/context/ProgramGlobals.h"
#include "client/journal/I仕訳伝票画面.h"
#include "client/journal/frm仕訳帳.h"
#include "common/M安全なプロシージャ_Result.h"
#include "rows/CEvent仕訳検索明細.h"
#include "runtime/ado/Connection.h"
#include "runtime/ado/ConnectionString.h"
#include "runtime/forms/MessageBox.h"
#include "runtime/repeater/DataRepeater.h"
#include "runtime/repeater/TableRecords.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

namespace {

// Unlike the empty string of a successful load, this is a non-empty answer, so a caller has to
// tell it apart from an error text.
const QString kEmpty = QStringLiteral("Recordset is Empty");

enum class Fmt { none, number, amount };
// One name serves as both arguments of a binding, so it has to fit the row control and the table
// alike.
struct Binding {
    const char16_t* name;
    Fmt format;
};

constexpr Binding kJournalBindings[] = {{u"ID", Fmt::number},
                                        {u"日付", Fmt::none},
                                        {u"付箋赤", Fmt::none},
                                        {u"付箋青", Fmt::none},
                                        {u"借方部門の順番", Fmt::number},
                                        {u"借方部門名", Fmt::none},
                                        {u"借方主科目の順番", Fmt::number},
                                        {u"借方主科目名", Fmt::none},
                                        {u"借方副科目のコード", Fmt::number},
                                        {u"借方副科目名", Fmt::none},
                                        {u"借方税区分コード", Fmt::number},
                                        {u"借方事業区分", Fmt::number},
                                        {u"借方入力金額", Fmt::amount},
                                        {u"借方カッコ", Fmt::none},
                                        {u"借方の税金額", Fmt::amount},
                                        {u"貸方部門の順番", Fmt::number},
                                        {u"貸方部門名", Fmt::none},
                                        {u"貸方主科目の順番", Fmt::number},
                                        {u"貸方主科目名", Fmt::none},
                                        {u"貸方副科目のコード", Fmt::number},
                                        {u"貸方副科目名", Fmt::none},
                                        {u"貸方税区分コード", Fmt::number},
                                        {u"貸方事業区分", Fmt::number},
                                        {u"貸方入力金額", Fmt::amount},
                                        {u"貸方カッコ", Fmt::none},
                                        {u"貸方の税金額", Fmt::amount},
                                        {u"摘要", Fmt::none},
                                        {u"伝票タイプ", Fmt::number}};

// Used for any flag other than 1: one counter account per row with debit, credit and running
// balance, where the journal set has two full sides.
constexpr Binding kLedgerBindings[] = {{u"ID", Fmt::number},
                                       {u"日付", Fmt::none},
                                       {u"付箋赤", Fmt::none},
                                       {u"付箋青", Fmt::none},
                                       {u"相手部門の順番", Fmt::number},
                                       {u"相手部門", Fmt::none},
                                       {u"相手主科目の順番", Fmt::number},
                                       {u"相手主科目", Fmt::none},
                                       {u"相手副科目のコード", Fmt::number},
                                       {u"相手副科目", Fmt::none},
                                       {u"税区分コード", Fmt::number},
                                       {u"事業区分", Fmt::number},
                                       {u"借方金額", Fmt::amount},
                                       {u"貸方金額", Fmt::amount},
                                       {u"残高", Fmt::amount},
                                       {u"摘要", Fmt::none},
                                       {u"伝票タイプ", Fmt::number},
                                       {u"レ", Fmt::number}};

// A tick's amount text counts unless it is empty or "0"; a text that reads as no amount counts 0.
vb::Currency tickAmount(const vb::Variant& amount) {
    // Null and Empty become an empty text here, so CStr is given neither.
    const QString text = amount.isNull() || amount.isEmpty() ? QString() : vb::CStr(amount);
    if (text.isEmpty() || text == u"0" || !vb::IsNumeric(text)) return vb::Currency();
    return vb::CCur(text);
}

}  // namespace

CB仕訳帳::CB仕訳帳() = default;

CB仕訳帳::~CB仕訳帳() {
    // The handler captures this object, so it must be gone before the object is. The list is not
    // owned and has to be still alive at this point.
    if (rows_) rows_->RepeatedControlLoaded.disconnect(loadedConnection_);
    // The relay is shared and may live on after this object; its handlers capture this object too.
    if (relay_) {
        relay_->伝票表示.disconnectAll();
        relay_->チェッククリック.disconnectAll();
    }
}

QString CB仕訳帳::sfSetDBPath(int16_t /*mdbOrSql*/, const QString& path) {
    return vb::trap(QStringLiteral("sfSetDBPath "), [&] {
        // Only stored: the file is opened by the next load, so a wrong path shows up there and not
        // here.
        dbPath_ = path;
        return QString();
    });
}

QString CB仕訳帳::sfSetTargetForm(frm仕訳帳* form, repeater::DataRepeater* rows) {
    return vb::trap(QStringLiteral("sfSetTargetForm "), [&]() -> QString {
        form_ = form;
        rows_ = rows;
        loadedConnection_ = rows_->RepeatedControlLoaded.connect([this] { repeatedControlLoaded(); });
        return QString();
    });
}

// A list of a whole year's lines would hold hundreds of thousands of rows: only their places are
// held, and each row is read from the data file as the list shows it, as the load found it (the
// reports that run meanwhile rewrite these tables).
std::shared_ptr<repeater::Records> CB仕訳帳::readTable() const {
    // Shared with the row source, which goes on reading rows through it after this method has
    // returned.
    auto connection = std::make_shared<ado::Connection>();
    connection->setConnectionString(ado::ConnectionString::forJetFile(dbPath_));
    // The password is a provider property and has to be set before the connection opens.
    connection->setProperty(QStringLiteral("Jet OLEDB:Database Password"), gDBPassword);
    connection->open();
    // Both orders start with the date, but the ledger ranks 行タイプ ahead of the ID, so within one
    // day rows are grouped by line type first.
    if (flag_ == 1)
        return std::make_shared<repeater::TableRecords>(connection, u"T_仕訳データ"_qs, u"日付, ID, 順番"_qs);
    return std::make_shared<repeater::TableRecords>(connection, u"T_帳面表示データ"_qs,
                                                    u"日付, 行タイプ, ID, 順番"_qs);
}

QString CB仕訳帳::sfLoad() {
    const QString name = QStringLiteral("sfLoad ");
    return vb::trap(name, [&]() -> QString {
        std::shared_ptr<repeater::Records> records;
        // The inner trap turns a failed read into text, so that it can be chained with its own
        // code and message; the outer one covers the rest, such as counting the rows.
        const QString read = vb::trap(name, [&] {
            records = readTable();
            return QString();
        });
        if (!read.isEmpty())
            return chainError(read, name, -3, QStringLiteral("Proxy.sfDataSetLoadの呼び出しでエラー"));
        // Returns before any member is touched: records_ and データ件数_ keep what an earlier load
        // left.
        if (records->count() == 0) return kEmpty;
        records_ = std::move(records);
        // A marker, not a count: it is 1 for a table of 5,000 rows as well.
        データ件数_ = 1;
        return QString();
    });
}

QString CB仕訳帳::sfSetDataRepeater() {
    return vb::trap(QStringLiteral("sfSetDataRepeater "), [&] {
        rows_->setRecords(records_);
        rows_->setRepeatedControlName(flag_ == 1 ? QStringLiteral("Belmoro.DR仕訳検索明細")
                                                 : QStringLiteral("Belmoro.DR帳面明細"));
        return QString();
    });
}

void CB仕訳帳::repeatedControlLoaded() {
    try {
        // A newly loaded row control may bring another relay, so the relay is taken again before
        // the columns are bound.
        takeRelay();
        const repeater::DataFormat number(df数値Format());
        const repeater::DataFormat amount(df金額Format());
        for (const Binding& b : flag_ == 1 ? std::span<const Binding>(kJournalBindings)
                                           : std::span<const Binding>(kLedgerBindings)) {
            const QString name = QString::fromUtf16(b.name);
            rows_->repeaterBindings().add(name, name,
                                          b.format == Fmt::number   ? number
                                          : b.format == Fmt::amount ? amount
                                                                    : repeater::DataFormat());
        }
    } catch (const vb::Error& e) {
        // A signal handler has no result string to return, so the error is shown instead.
        forms::msgBox(QStringLiteral("DataRepeater1_RepeatedControlLoaded :") + e.description(),
                      forms::mb::OKOnly);
    }
}

void CB仕訳帳::takeRelay() {
    auto* row = rows_->repeatedControl();
    auto relay =
        row ? row->getMember(QStringLiteral("Event処理クラス実体")).objectAs<CEvent仕訳検索明細>() : nullptr;
    // Connecting the same relay twice would run each handler twice: one tick of 1,000 would add
    // 2,000 to the total.
    if (relay == relay_) return;
    // Rows of the former control must no longer reach this object.
    if (relay_) {
        relay_->伝票表示.disconnectAll();
        relay_->チェッククリック.disconnectAll();
    }
    relay_ = relay;
    if (!relay_) return;
    relay_->伝票表示.connect([this](int32_t& id, int16_t& type) { 明細Event処理クラス_伝票表示(id, type); });
    relay_->チェッククリック.connect([this](int16_t& value, vb::Variant& debit, vb::Variant& credit) {
        明細Event処理クラス_チェッククリック(value, debit, credit);
    });
}

void CB仕訳帳::SetDREvent処理クラス実体() {
    try {
        takeRelay();
    } catch (const vb::Error&) {
        // The relay stays as it was: the row control answers no relay.
        return;
    }
}

void CB仕訳帳::明細Event処理クラス_伝票表示(int32_t ID, int16_t DType) {
    // Rows of any other type, 0 or 4 for example, have no slip opened and are ignored silently.
    if (DType >= 1 && DType <= 3) sf検索中表示(ID);
}

void CB仕訳帳::sf検索中表示(int32_t ID) {
    // A request that arrives while a slip is still being opened is dropped, not queued.
    if (busy_) return;
    busy_ = true;
    try {
        show検索中伝票(ID);
    } catch (const vb::Error& e) {
        forms::msgBox(e.description(), forms::mb::OKOnly);
    }
    // Also reached after a reported vb::Error, so the next request is accepted again.
    busy_ = false;
}

void CB仕訳帳::明細Event処理クラス_チェッククリック(int16_t 値, const vb::Variant& 借方金額,
                                                    const vb::Variant& 貸方金額) {
    vb::Currency debit = form_->借方金額();
    vb::Currency credit = form_->貸方金額();
    // Any value but 1 counts as unticking. With a debit total of 5,000, ticking a row of 1,200
    // debit and empty credit gives 6,200, and unticking it gives 5,000 again; the credit total
    // does not move.
    const int sign = 値 == 1 ? 1 : -1;
    debit = debit + tickAmount(借方金額) * sign;
    credit = credit + tickAmount(貸方金額) * sign;
    form_->set借方金額(debit);
    form_->set貸方金額(credit);
}
