/*
 * Fills the local work table, loads it into the proxy's recordset 0, and from there inserts,
 * deletes, binds and balances the rows shown in the screen's repeater. The order of calls matters:
 * a database path must be set before loading, and the host and repeater before anything that
 * touches the current row. Edits go through rows(), while balances are written through a clone
 * sorted by 順番, so the user's current row does not move. Most operations run inside vb::trap,
 * which turns a thrown error into the returned text.
 */
#include "client/ledgerentry/CB帳面入力.h"

#include "Proxy/CProxy.h"
#include "client/context/M関数_会社.h"
#include "client/context/ProgramGlobals.h"
#include "common/M安全なプロシージャ_Convert.h"
#include "common/M安全なプロシージャ_Result.h"
#include "common/M安全なプロシージャ_RstState.h"
#include "controls/hizuke/ControlHizuke.h"
#include "rows/DR帳面入力.h"
#include "runtime/ado/Field.h"
#include "runtime/ado/Recordset.h"
#include "runtime/jet/Database.h"
#include "runtime/repeater/DataRepeater.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

namespace {

// The proxy's own wording for a load without rows. It is compared as text, so it must match
// exactly, or an empty ledger would be reported as a load failure.
const QString kEmpty = QStringLiteral("Recordset is Empty");
const QString kRowsSQL = QStringLiteral("SELECT T_帳面入力.* From T_帳面入力 ORDER BY T_帳面入力.順番;");

std::shared_ptr<IProxy> newProxy() {
    auto proxy = std::make_shared<CProxy>();
    proxy->setBrelmarPassword(gDBPassword);
    return proxy;
}

// A Null amount counts as 0, so rows whose tax or amount was never filled in still add up.
vb::Currency money(const vb::Variant& value) { return vb::CCur(dfNullToZero(value)); }

// Null, Empty and a zero-length string all count as blank; a numeric 0 does not.
bool isEmptyValue(const vb::Variant& value) {
    return value.isNull() || value.isEmpty() || (value.isString() && value.asString().isEmpty());
}

}  // namespace

CB帳面入力::CB帳面入力() : Proxy(newProxy()) {}

CB帳面入力::~CB帳面入力() = default;

std::shared_ptr<ado::Recordset> CB帳面入力::rows() const { return Proxy->rstSub(0); }

// The cast yields null when the repeater holds no control or one of another type; both cases end
// in the same error. Callers outside vb::trap pass that error on to their own caller.
DR帳面入力& CB帳面入力::row() const {
    auto* live = repeater_ ? dynamic_cast<DR帳面入力*>(repeater_->repeatedControl()) : nullptr;
    if (!live) throw vb::Error(vb::err::kObjectNotSet);
    return *live;
}

// ---- Work table ---------------------------------------------------------------------------------

QString CB帳面入力::sfRefill帳面入力(jet::Database& local) {
    return vb::trap(QStringLiteral("sfRefill帳面入力 "), [&] {
        // Both statements share one transaction, so a failing INSERT does not leave the work table
        // emptied by the DELETE.
        jet::Transaction transaction(local);
        local.executeNative(QStringLiteral("DELETE FROM T_帳面入力;"));
        local.executeNative(QStringLiteral(
            "INSERT INTO T_帳面入力 (ID, 順番, 伝票タイプ, 仕訳タイプ, 日付, 借方部門の順番, 借方部門名, "
            "借方主科目の順番, 借方主科目名, 借方副科目のコード, 借方副科目名, 借方入力金額, 貸方入力金額, "
            "既存データ) "
            "SELECT ID, ROW_NUMBER() OVER (ORDER BY 日付, ID, 順番), 伝票タイプ, 仕訳タイプ, 日付, "
            "相手部門の順番, 相手部門, 相手主科目の順番, 相手主科目, 相手副科目のコード, 相手副科目, "
            "借方金額, "
            "貸方金額, 1 FROM T_帳面表示データ WHERE 行タイプ = 0;"));
        transaction.commit();
        return QString();
    });
}

// ---- Binding and loading ------------------------------------------------------------------------

QString CB帳面入力::sfSetDBPath(int16_t MdbOrSql, const QString& strDBPath) {
    return vb::trap(QStringLiteral("sfSetDBPath "), [&]() -> QString {
        if (!Proxy->sfSetDBPath(MdbOrSql, strDBPath).isEmpty())
            return dfSemCreate(QStringLiteral("sfSetDBPath "), -1, QStringLiteral("Proxy.sfSetDBPath Err"),
                               {});
        return QString();
    });
}

QString CB帳面入力::sfSetDBPath2(int16_t MdbOrSql, const QString& strDBPath) {
    return vb::trap(QStringLiteral("sfSetDBPath2 "), [&]() -> QString {
        // Only type 0 with a non-empty path is accepted. The path is merely stored here; the
        // company file is opened by sf仕訳GetTarget when slips are to be saved.
        if (MdbOrSql != 0 || strDBPath.isEmpty())
            return dfSemCreate(QStringLiteral("sfSetDBPath2 "), -1,
                               QStringLiteral("ProxyTarget.sfSetDBPath Err"), {});
        companyPath_ = strDBPath;
        return QString();
    });
}

// Both pointers are borrowed, not owned, so the screen must keep them alive as long as this object
// uses them.
QString CB帳面入力::sfSetTargetForm(I帳面入力Host* host, repeater::DataRepeater* rows) {
    host_ = host;
    repeater_ = rows;
    return QString();
}

QString CB帳面入力::sfLoad帳面入力() {
    const QString name = QStringLiteral("sfLoad帳面入力 ");
    return vb::trap(name, [&]() -> QString {
        // The recordset is created once per instance, and later calls only reload it. The flag is
        // set after success, so a failed creation is tried again at the next call.
        if (!created_) {
            Proxy->sfSetType(enumAll);
            int16_t no = 0;
            const QString r = Proxy->sfDataSetCriate(vb::Variant::null(), kRowsSQL, no, vb::Array::of({}));
            if (!r.isEmpty())
                return chainError(r, name, -1, QStringLiteral("Proxy.sfDataSetCriateの呼び出しでエラー"));
            created_ = true;
        }
        const auto rst = rows();
        // Watching starts before the rows arrive, because countedRows later asks the recordset for
        // the rows marked 2 instead of reading them all.
        rst->watchField(rst->fields().position(u"既存データ"_qs), isEntered);
        vb::Variant sql = kRowsSQL;
        const QString r = Proxy->sfDataSetLoad(vb::Variant::null(), sql, int16_t(0), 0);
        // Passed on unwrapped, so that the caller can tell an empty table from a failure by
        // comparing the text.
        if (r == kEmpty) return r;
        if (!r.isEmpty())
            return chainError(r, name, -3, QStringLiteral("Proxy.sfDataSetLoadの呼び出しでエラー"));
        データ件数 = 1;
        return QString();
    });
}

// ---- Rows ---------------------------------------------------------------------------------------

QString CB帳面入力::sf行挿入() {
    return vb::trap(QStringLiteral("sf行挿入 "), [&]() -> QString {
        const auto rst = rows();
        const bool hadRows = rst->recordCount() > 0;
        // Read before the add, because afterwards rst stands on the new row.
        const vb::Variant date = hadRows ? rst->value(u"日付"_qs) : vb::Variant::null();
        const QString r = hadRows ? Proxy->sf明細AddNew(0) : Proxy->sf明細AddNewLast(0);
        if (!r.isEmpty()) return r;
        rst->setValue(u"日付"_qs, date);
        rst->setValue(u"借方入力金額"_qs, 0);
        rst->setValue(u"貸方入力金額"_qs, 0);
        // The mark 2 makes the row deletable and has it checked and saved; with 1 it would be
        // treated as a line from the books.
        rst->setValue(u"既存データ"_qs, 2);
        rst->update();
        // The new row already carries the date of the row it went above; a dated row higher up
        // overrides it. Example: the new row is number 3 and took 5/10, row 2 is undated and row 1
        // has 5/1, so the new row ends with 5/1. Row 1 has nothing above it and keeps what it has.
        if (hadRows && vb::CDbl(rst->value(u"順番"_qs)) > 1) {
            // A clone does the walking, so rst stays on the new row and the writes below reach it.
            // The sort makes movePrevious mean the row above on screen, and the bookmark starts
            // the walk at the new row.
            auto above = rst->clone();
            above->setSort(u"順番"_qs);
            above->setBookmark(rst->bookmark());
            for (above->movePrevious(); !above->bof(); above->movePrevious()) {
                if (isEmptyValue(above->value(u"日付"_qs))) continue;
                rst->setValue(u"日付"_qs, above->value(u"日付"_qs));
                rst->update();
                break;
            }
        }
        残高計算(繰越残高, 貸借区分, true);
        return QString();
    });
}

QString CB帳面入力::sf行削除() {
    const QString name = QStringLiteral("sf行削除 ");
    return vb::trap(name, [&]() -> QString {
        const auto rst = rows();
        // Having no current row is not an error: nothing is deleted and "" is returned.
        if (!rst || rst->recordCount() == 0 || rst->eof() || rst->bof()) return QString();
        // A loaded line stands for a slip in the books, which this screen never deletes.
        if (dfNullToLong(rst->value(u"既存データ"_qs)) == 1)
            return QStringLiteral("既存データは削除できません");
        int16_t gridRow = 1;
        const QString r = Proxy->sf明細Delete(0, gridRow);
        // "No Delete" and "Last Row" are outcomes the proxy reports as text, not failures, so they
        // go on to the balance pass.
        if (!r.isEmpty() && r != u"No Delete" && r != u"Last Row")
            return chainError(r, name, -1, QStringLiteral("Proxy.sfDataSetDeleteの呼び出しでエラー"));
        // The proxy keeps the last row emptied; the table is left without rows.
        if (r == u"Last Row" && rst->recordCount() == 1) {
            rst->moveFirst();
            rst->deleteRecord();
        }
        残高計算(繰越残高, 貸借区分, true);
        return QString();
    });
}

// Needs sfSetTargetForm first, since repeater_ is used directly. The control named here must be a
// DR帳面入力, or row() will not find it.
QString CB帳面入力::sfSetDataRepeater() {
    return vb::trap(QStringLiteral("sfSetDataRepeater "), [&] {
        repeater_->setDataSource(rows());
        repeater_->setRepeatedControlName(QStringLiteral("Belmoro.DR帳面入力"));
        return QString();
    });
}

std::vector<CB帳面入力::Binding> CB帳面入力::dfBindings() {
    using F = Binding::Format;
    std::vector<Binding> list = {
        {u"既存データ"_qs, F::数値}, {u"順番"_qs, F::数値}, {u"付箋"_qs, F::数値}, {u"日付"_qs, F::なし}};
    // The department columns are inserted between the date and the account columns, so positions
    // after the fourth binding shift by three; look bindings up by name.
    if (g会社.部門設定 == 1)
        list.insert(
            list.end(),
            {{u"借方部門ID"_qs, F::数値}, {u"借方部門の順番"_qs, F::数値}, {u"借方部門名"_qs, F::なし}});
    list.insert(list.end(), {{u"借方事業区分"_qs, F::数値},
                             {u"借方主科目ID"_qs, F::数値},
                             {u"借方主科目の順番"_qs, F::数値},
                             {u"借方主科目名"_qs, F::なし},
                             {u"借方副科目ID"_qs, F::数値},
                             {u"借方副科目のコード"_qs, F::数値},
                             {u"借方副科目名"_qs, F::なし},
                             {u"借方税区分ID"_qs, F::数値},
                             {u"借方税区分名"_qs, F::なし},
                             {u"借方税率"_qs, F::数値},
                             {u"借方税処理"_qs, F::数値},
                             {u"借方税処理名"_qs, F::なし},
                             {u"借方端数計算"_qs, F::数値},
                             {u"借方端数計算名"_qs, F::なし},
                             {u"借方入力金額"_qs, F::金額},
                             {u"借方税金額"_qs, F::金額},
                             {u"貸方入力金額"_qs, F::金額},
                             {u"貸方税金額"_qs, F::金額},
                             {u"摘要"_qs, F::なし},
                             {u"残高"_qs, F::金額}});
    return list;
}

// The cache is keyed on the source recordset's address. When the source changes, counted_ is
// dropped too, because its places are row positions in the old clone.
std::shared_ptr<ado::Recordset> CB帳面入力::ordered() {
    const auto source = rows();
    if (!ordered_ || orderedSource_ != source.get()) {
        ordered_ = source->clone();
        ordered_->setSort(u"順番"_qs);
        orderedSource_ = source.get();
        counted_.reset();
    }
    return ordered_;
}

// Each row's change is debit less credit, added for 借+ and 貸-, subtracted for 借- and 貸+. From
// 1000, a row with debit 300 and credit 100 gives 1200 under 借+ and 800 under 貸+. With another
// sign, and an empty one when keepWhenUnsigned is false, every row gets the start value.
void CB帳面入力::残高計算(vb::Currency start, const QString& sign, bool keepWhenUnsigned) {
    if (keepWhenUnsigned && sign.isEmpty()) return;
    const bool adds = sign == u"借+" || sign == u"貸-";
    const bool subtracts = sign == u"借-" || sign == u"貸+";
    // A failure ends the pass: the balances written so far stay, and the rows show them.
    const QString failed = vb::trap(QStringLiteral("残高計算 "), [&] {
        const auto clone = ordered();
        // The columns are found once: a ledger may have ten thousand rows.
        const ado::Field& debit = clone->field(u"借方入力金額"_qs);
        const ado::Field& credit = clone->field(u"貸方入力金額"_qs);
        const ado::Field& debitTax = clone->field(u"借方税金額"_qs);
        const ado::Field& creditTax = clone->field(u"貸方税金額"_qs);
        const ado::Field& treatment = clone->field(u"借方税処理"_qs);
        ado::Field& balanceField = clone->field(u"残高"_qs);
        vb::Currency balance = start;
        for (clone->moveFirst(); !clone->eof(); clone->moveNext()) {
            vb::Currency d = money(debit.value()) - money(credit.value());
            // Under treatment 1 the tax is held apart from the amount, so it must be added: debit
            // 1000 with tax 100 moves the balance by 1100. The row's own treatment decides this,
            // not the account's 税処理.
            if (dfNullToLong(treatment.value()) == 1) d += money(debitTax.value()) - money(creditTax.value());
            if (adds) balance += d;
            if (subtracts) balance -= d;
            balanceField.setValue(balance);
            clone->update();
        }
        return QString();
    });
    // Reached after a failed pass as well, so the screen matches what was written. The check
    // allows a balance pass before the repeater has a live row.
    if (repeater_ && repeater_->repeatedControl()) repeater_->refresh();
    (void)failed;
}

// ---- The current row ----------------------------------------------------------------------------

void CB帳面入力::Set税() {
    // A failure leaves the settings written so far.
    const QString failed = vb::trap(QStringLiteral("Set税 "), [&] {
        // Without a live row this throws inside the trap, and none of the settings below is
        // applied.
        DR帳面入力& r = row();
        r.setMember(u"税処理"_qs, 税処理);
        r.setMember(u"税処理名"_qs, 税処理名);
        r.setMember(u"端数計算"_qs, 端数計算);
        r.setMember(u"端数計算名"_qs, 端数計算名);
        // A blank start date is skipped, leaving the row's own 開始日 untouched.
        if (!isEmptyValue(開始日)) r.setMember(u"開始日"_qs, 開始日);
        // The company's 日付の書式 is 1 for western years, 2 for era years; the row counts 0 and 1.
        r.暦(g会社.日付の書式 == 1 ? 0 : 1);
        // Setting the calendar shows the date control's own value; an undated row stays blank.
        const auto rst = rows();
        if (rst && !rst->eof() && !rst->bof() && isEmptyValue(rst->value(u"日付"_qs))) {
            r.blankDate();
            rst->setValue(u"日付"_qs, vb::Variant::null());  // the blank box is announced as a date
            rst->update();
        }
        return QString();
    });
    (void)failed;
}

QString CB帳面入力::sfSet摘要文(const QString& 摘要文) {
    const QString name = QStringLiteral("sfSet摘要文 ");
    // The trap also covers row(), so a missing live row comes back as failure text, as a refusal
    // by the row does.
    return vb::trap(name, [&]() -> QString {
        const QString r = row().sfSet摘要文(摘要文);
        return r.isEmpty()
                   ? r
                   : chainError(
                         r, name, -3,
                         QStringLiteral("DataRepeater1.RepeatedControl.sfSet摘要文 の呼び出しでエラー"));
    });
}

QString CB帳面入力::sfSetFocusDR明細(const vb::Variant& No) {
    return vb::trap(QStringLiteral("sfSetFocusDR明細 "), [&] {
        row().sfSetFocus(No);
        return QString();
    });
}

// Runs outside vb::trap: without a live row the error reaches the caller, so call it only once the
// repeater has loaded its control.
void CB帳面入力::dfSetFocusHizuke() { row().dfSetFocusHizuke(); }

// Answers the repeater's load event, when row() can first find the control. The calendar is set
// here as well as in Set税, so a row has the company's date style even before the tax settings are
// applied.
void CB帳面入力::onRepeatedControlLoaded() {
    row().暦(g会社.日付の書式 == 1 ? 0 : 1);
    repeater_->lower();
}
