/*
 * Joins the slip class CB仕訳伝票 to the controls that show a slip's lines, totals and search dialog.
 * The two adapters carry calls from the class to the dialog and the row, and connectLineRow
 * carries the row's events back to the class. The other functions build and show the totals, write
 * a search result into the line and move lines through the clipboard. The clipboard gRst伝票一覧 is
 * shared state: a paste works only after a copy has filled it.
 */
#include "client/slips/ui/SlipLineParts.h"

#include "client/context/M経理定数_Collections.h"
#include "client/context/M関数_会社.h"
#include "client/context/M関数_書式.h"
#include "client/context/ui/TwipsLayout.h"
#include "client/context/ui/frm検索.h"
#include "client/slips/ui/frm仕訳伝票.h"
#include "common/M安全なプロシージャ_Recordsets.h"
#include "rows/DR仕訳明細部門別.h"
#include "runtime/ado/Recordset.h"
#include "runtime/forms/Label.h"
#include "runtime/forms/MessageBox.h"
#include "runtime/forms/TextBox.h"
#include "runtime/repeater/DataRepeater.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Format.h"

using namespace Qt::StringLiterals;

// The settings are made before showForm, so a dialog used a second time opens with the list and
// target of this search and not of the last one.
void SlipSearchAdapter::show(int16_t nameIME, int16_t focusSet, const vb::CollectionPtr& list,
                             const QString& target) {
    dialog_.setNameIME(nameIME);
    dialog_.setFocusSet(focusSet);
    dialog_.setColList(list);
    dialog_.set検索対象(target);
    dialog_.showForm();
}

// The adapter's methods pass straight through to the row. It holds a plain reference, so it must
// not be used after the row control is gone, and a newly loaded row needs a new adapter.
void SlipRowAdapter::set日付(const vb::Variant& date) { row_.日付(date); }
void SlipRowAdapter::set伝票タイプ(int16_t type) { row_.伝票タイプ(type); }
void SlipRowAdapter::set設定部門順番(int32_t department) { row_.設定部門順番(department); }
void SlipRowAdapter::set現金の順番(int32_t order) { row_.現金の順番(order); }
void SlipRowAdapter::set現金の副科目(bool has) { row_.現金の副科目(has); }
void SlipRowAdapter::setForm状態(const vb::Variant& state) { row_.Form状態(state); }
QString SlipRowAdapter::sfSet白紙() { return row_.sfSet白紙(); }
QString SlipRowAdapter::sfUserControlRefresh() { return row_.sfUserControlRefresh(); }
QString SlipRowAdapter::sfSetFocus(const vb::Variant& field) { return row_.sfSetFocus(field); }
QString SlipRowAdapter::sfSet部門の順番(int16_t order, const QString& side) {
    return row_.sfSet部門の順番(order, side);
}
QString SlipRowAdapter::sfSet主科目の順番(int16_t order, const QString& side) {
    return row_.sfSet主科目の順番(order, side);
}
QString SlipRowAdapter::sfSet副科目のコード(int16_t code, const QString& side) {
    return row_.sfSet副科目のコード(code, side);
}
QString SlipRowAdapter::sfSet摘要文(const QString& text) { return row_.sfSet摘要文(text); }
QString SlipRowAdapter::sfLocked(bool locked) { return row_.sfLocked(locked); }
QString SlipRowAdapter::sfGotFocusByNo() { return row_.sfGotFocusByNo(); }
QString SlipRowAdapter::sfLostFocusALL() { return row_.sfLostFocusALL(); }

// Call it once for a loaded row: it adds bindings and handlers and removes none. The handlers keep
// references to cb and to the row's event object, so both must live as long as the row can raise
// events.
void connectLineRow(DR仕訳明細部門別& row, CB仕訳伝票& cb, repeater::DataRepeater& lines) {
    const repeater::DataFormat money(df金額Format());
    const repeater::DataFormat number(u"#######"_qs);
    // Property and field share one name in a binding. Only 金額 and 数値 bring a display format; the
    // others are bound with an empty one.
    for (const 明細Binding& b : CB仕訳伝票::df明細Bindings()) {
        const repeater::DataFormat& format = b.format == 明細Binding::Format::金額   ? money
                                             : b.format == 明細Binding::Format::数値 ? number
                                                                                     : repeater::DataFormat();
        lines.repeaterBindings().add(b.name, b.name, format);
    }
    CEvent仕訳明細& relay = *row.Event処理クラス実体();
    relay.明細MoveNext.connect([&cb] { cb.on明細MoveNext(); });
    relay.明細MovePrevious.connect([&cb] { cb.on明細MovePrevious(); });
    relay.明細上に行移動.connect([&cb] { cb.on明細上に行移動(); });
    relay.明細下に行移動.connect([&cb] { cb.on明細下に行移動(); });
    relay.CBの部門検索実行.connect([&cb](QString& side) { cb.on部門検索実行(side); });
    relay.CBの主科目検索実行.connect(
        [&cb](QString& side, int16_t& dept) { cb.on主科目検索実行(side, dept); });
    relay.CBの副科目検索実行.connect(
        [&cb](QString& side, int16_t& dept, int16_t& main) { cb.on副科目検索実行(side, dept, main); });
    relay.CBの借方合計計算実行.connect(
        [&cb](QString& a, QString& t, QString& k) { cb.on借方合計計算実行(a, t, k); });
    relay.CBの貸方合計計算実行.connect(
        [&cb](QString& a, QString& t, QString& k) { cb.on貸方合計計算実行(a, t, k); });
    relay.CBの摘要選択実行.connect(
        [&cb](QString& a, QString& b, QString& c, QString& d) { cb.on摘要選択実行(a, b, c, d); });
    relay.CBの摘要直接選択実行.connect([&cb](QString& number) { cb.on摘要直接選択実行(number); });
    // This event answers through the relay object: the field name and the current main account are
    // read from it, and the value found above goes into 上からコピーの戻り値. Empty and null become an empty
    // string before CStr is asked to convert them.
    relay.上からコピー.connect([&cb, &relay] {
        const vb::Variant value = cb.on上からコピー(relay.上からコピーのフィールド, relay.今の主科目の順番);
        relay.上からコピーの戻り値 = value.isEmpty() || value.isNull() ? QString() : vb::CStr(value);
    });
}

namespace {

// Blank or unreadable text counts as zero, so a total box that has not been filled yet can be
// compared without a special case.
vb::Currency amountOf(const QString& text) {
    vb::Currency amount;
    if (text.trimmed().isEmpty() || !vb::Currency::parse(text, amount)) return {};
    return amount;
}

}  // namespace

// The frame is the Qt parent and owns the controls; the struct only points to them. Index 0 is the
// debit and 1 the credit, 3960 further right: the captions stand at 3960 and 7920, the boxes at
// 4860 and 8820.
SlipTotals buildSlipTotals(QWidget& frame) {
    SlipTotals built;
    const char16_t* captions[2] = {u"借方合計", u"貸方合計"};
    for (int i = 0; i < 2; ++i) {
        auto* caption = new forms::Label(&frame);
        caption->setText(QString::fromUtf16(captions[i]));
        placeTwips(caption, 3960 + 3960 * i, 60, 900, 300);
        auto* total = new forms::TextBox(&frame);
        total->setName(i == 0 ? u"txt借方合計"_qs : u"txt貸方合計"_qs);
        total->setReadOnly(true);
        total->setFocusPolicy(Qt::NoFocus);
        total->setAlignment(Qt::AlignRight);
        placeTwips(total, 4860 + 3960 * i, 30, 2400, 330);
        built.totals[size_t(i)] = total;
    }
    built.balance = new forms::Label(&frame);
    built.balance->setName(u"Label貸借差額"_qs);
    placeTwips(built.balance, 3960, 420, 7300, 300);
    return built;
}

namespace {

// The label is shown after every change of a total: what did not change is not set again (a style
// sheet set again is read and applied again).
void showLabel(forms::Label& label, const QString& text, Qt::Alignment alignment, const QString& styleSheet) {
    label.setText(text);
    if (label.alignment() != alignment) label.setAlignment(alignment);
    if (label.styleSheet() != styleSheet) label.setStyleSheet(styleSheet);
}

}  // namespace

// Judges the texts on the screen, not separately kept amounts. The smaller total is taken from the
// larger, so the difference is positive: debit 1500 and credit 1200 show 300 with 借方が多いです。,
// aligned left, on the debit's side.
void showBalance(forms::Label& label, const QString& debitText, const QString& creditText) {
    const vb::Currency d = amountOf(debitText), c = amountOf(creditText);
    const QString unit = gドル表示 ? u" ドル"_qs : u" 円"_qs;
    if (d == c) {
        showLabel(label, u"貸借合計一致\u3000OK"_qs, Qt::AlignCenter, u"color: rgb(0, 0, 255);"_qs);
        return;
    }
    const bool debit = d > c;
    showLabel(label,
              u"貸借合計が不一致\u3000"_qs + vb::Format(vb::Variant(debit ? d - c : c - d), df金額Format()) +
                  unit + (debit ? u"借方が多いです。"_qs : u"貸方が多いです。"_qs),
              debit ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter,
              u"color: rgb(255, 0, 0);"_qs);
}

// The field number is looked up before the ID is tested, so it is returned for ID -1 too and the
// caller can put the focus back: 主科目の順番貸方 gives 17 in either case.
double applySearchResult(CB仕訳伝票& cb, int32_t ID, const QString& kind, const QString& screenName) {
    const std::pair<const char16_t*, double> kinds[] = {
        {u"部門の順番借方", 11},   {u"部門の順番貸方", 16},     {u"主科目の順番借方", 12},
        {u"主科目の順番貸方", 17}, {u"副科目のコード借方", 22}, {u"副科目のコード貸方", 27}};
    double field = 0;
    for (const auto& [name, number] : kinds)
        if (kind == QString::fromUtf16(name)) field = number;
    if (ID == -1) return field;
    // A kind that does not end in 借方 counts as 貸方. That is harmless for unknown kinds, which get
    // the message instead of a write.
    const QString side = kind.endsWith(u"借方"_qs) ? u"借方"_qs : u"貸方"_qs;
    if (field == 0)
        forms::msgBox(
            kind + u"は、対象に含まれていない。  In "_qs + screenName + u"/frmKensaku_frm検索終了()"_qs,
            forms::mb::OKOnly);
    else if (kind.startsWith(u"部門"_qs))
        cb.sfSet部門の順番(ID, side);
    else if (kind.startsWith(u"主科目"_qs))
        cb.sfSet主科目の順番(ID, side);
    else
        cb.sfSet副科目のコード(ID, side);
    return field;
}

QString copyClipboardLines(const std::shared_ptr<ado::Recordset>& lines) {
    // A bookmark is taken only on a record. At BOF or EOF, or with no lines, there is no position
    // to come back to.
    const bool onLine = !lines->eof() && !lines->bof();
    const vb::Variant current = onLine ? lines->bookmark() : vb::Variant();
    const QString r = sfCopyRecordset(vb::Variant(lines), gRst伝票一覧);
    if (onLine) lines->setBookmark(current);
    return r;
}

QString pasteClipboardLines(const std::shared_ptr<ado::Recordset>& lines) {
    // Nothing copied yet in this run: nothing to paste, said in the system's words.
    if (!gRst伝票一覧) return u"データがありません"_qs;
    // A full copy of the present lines, taken before anything is overwritten. If it cannot be
    // made, the paste stops with the lines untouched.
    std::shared_ptr<ado::Recordset> before;
    QString r = sfCopyRecordset(vb::Variant(lines), before);
    if (!r.isEmpty()) return r;
    r = sfCopyRecordsetData(
        vb::Variant(gRst伝票一覧), vb::Variant(lines),
        vb::Array::of({u"明細ID"_qs, u"月度"_qs, u"ID"_qs, u"伝票タイプ"_qs, u"仕訳タイプ"_qs, u"日付"_qs}));
    if (r.isEmpty()) return r;
    // The empty list leaves no column out, so the restore brings back the slip's own columns as
    // well. If it fails too, both failure texts are returned together.
    const QString restored = sfCopyRecordsetData(vb::Variant(before), vb::Variant(lines), vb::Array::of({}));
    return restored.isEmpty() ? r : r + u" | "_qs + restored;
}
