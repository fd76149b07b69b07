/*
 * Answers what the line row of a journal slip asks for: search lists, picked values, running
 * totals, copies from the line above, moves between lines and the field bindings of the repeater.
 * A search first builds a collection from the cached master data and then opens a window on it;
 * the sfSet setters turn an ID into the number or code that the row works with. Form states 2 and
 * 3 are the ones in which totals are recomputed, lines appended and the row's focus handled. The
 * setters and list builders return error texts, while the event handlers show them as messages.
 */
#include "Proxy/IProxy.h"
#include "client/context/C検索データタイプ.h"
#include "client/context/M経理定数_Collections.h"
#include "client/context/M関数_会社.h"
#include "client/slips/CB仕訳伝票.h"
#include "common/M安全なプロシージャ_Arrays.h"
#include "common/M安全なプロシージャ_Convert.h"
#include "common/M安全なプロシージャ_Notice.h"
#include "common/M安全なプロシージャ_Result.h"
#include "common/M安全なプロシージャ_RstState.h"
#include "runtime/ado/Recordset.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

namespace {

vb::Variant pick(const QString& no, const QString& name, int32_t id) {
    return vb::Variant(std::make_shared<C検索データタイプ>(no, name, id));
}

// Adds one pick per entry that passes, with the entry's code, name and ID at the given positions.
template <class Pass>
void collect(const vb::CollectionPtr& from, vb::CollectionPtr& into, int no, int name, int id, Pass pass) {
    // A cache that is null gives an empty list rather than an error.
    if (!from) return;
    // Null fields are turned into an empty text or 0, so an incomplete entry still appears in the
    // list.
    for (const vb::Variant& e : *from)
        if (pass(e)) into->add(pick(dfNullToStr(e(no)), dfNullToStr(e(name)), dfNullToLong(e(id))));
}

}  // namespace

// ---- Picker lists and picked values ------------------------------------------------------------

QString CB仕訳伝票::sfSet部門検索Col(vb::CollectionPtr& col) {
    return vb::trap(QStringLiteral("sfSet部門検索Col "), [&] {
        // A fresh collection replaces the caller's, so entries of an earlier search do not pile
        // up.
        col = std::make_shared<vb::Collection>();
        // A department entry holds its order number at 0, its ID at 1 and its name at 2. The other
        // account collections are laid out differently, so the positions cannot be shared.
        collect(gCol部門, col, 0, 2, 1, [](const vb::Variant&) { return true; });
        return QString();
    });
}

QString CB仕訳伝票::sfSet主科目検索Col(vb::CollectionPtr& col, int32_t 部門ID) {
    return vb::trap(QStringLiteral("sfSet主科目検索Col "), [&] {
        col = std::make_shared<vb::Collection>();
        // With departments in use, the accounts come from the balance collection, which has an
        // entry per department, and position 16 selects the wanted one. Otherwise the department
        // argument has no effect. Both collections keep code, name and ID at 1, 2 and 0.
        if (g会社.部門設定 == 1)
            collect(gCol主科目残高, col, 1, 2, 0,
                    [&](const vb::Variant& e) { return dfNullToLong(e(16)) == 部門ID; });
        else
            collect(gCol主科目, col, 1, 2, 0, [](const vb::Variant&) { return true; });
        return QString();
    });
}

QString CB仕訳伝票::sfSet副科目検索Col(vb::CollectionPtr& col, int32_t 部門ID, int32_t 主科目ID) {
    return vb::trap(QStringLiteral("sfSet副科目検索Col "), [&] {
        col = std::make_shared<vb::Collection>();
        if (g会社.部門設定 == 1)
            collect(gCol副科目残高, col, 4, 1, 0, [&](const vb::Variant& e) {
                // Both the department at position 19 and the main account at position 3 must
                // match.
                return dfNullToLong(e(19)) == 部門ID && dfNullToLong(e(3)) == 主科目ID;
            });
        else
            collect(gCol副科目, col, 4, 1, 0, [](const vb::Variant&) { return true; });
        return QString();
    });
}

QString CB仕訳伝票::sfSet部門の順番(int32_t ID, const QString& side) {
    const QString name = QStringLiteral("sfSet部門の順番 ");
    return vb::trap(name, [&]() -> QString {
        vb::Variant entry;
        // The collection is keyed by order number, so an ID has to be searched by value, here at
        // position 1. An unknown ID leaves the row as it is and still returns an empty string,
        // which callers read as success.
        if (!dfSearchCollectionByVal(gCol部門, 1, ID, entry)) return QString();
        const QString r = row().sfSet部門の順番(vb::CInt(entry(0)), side);
        return r.isEmpty()
                   ? r
                   : chainError(r, name, -1,
                                QStringLiteral(
                                    "DataRepeater明細.RepeatedControl.sfSet部門の順番 の呼び出しでエラー"));
    });
}

QString CB仕訳伝票::sfSet主科目の順番(int32_t ID, const QString& side) {
    const QString name = QStringLiteral("sfSet主科目の順番 ");
    return vb::trap(name, [&]() -> QString {
        vb::Variant entry;
        // Here the ID is at position 0 and the order number at 1, the reverse of a department
        // entry.
        if (!dfSearchCollectionByVal(gCol主科目, 0, ID, entry)) return QString();
        const QString r = row().sfSet主科目の順番(vb::CInt(entry(1)), side);
        return r.isEmpty()
                   ? r
                   : chainError(r, name, -1,
                                QStringLiteral(
                                    "DataRepeater明細.RepeatedControl.sfSet主科目の順番 の呼び出しでエラー"));
    });
}

QString CB仕訳伝票::sfSet副科目のコード(int32_t ID, const QString& side) {
    const QString name = QStringLiteral("sfSet副科目のコード ");
    return vb::trap(name, [&]() -> QString {
        vb::Variant entry;
        // Searched by the ID at position 0; the row receives the code from position 4.
        if (!dfSearchCollectionByVal(gCol副科目, 0, ID, entry)) return QString();
        const QString r = row().sfSet副科目のコード(vb::CInt(entry(4)), side);
        return r.isEmpty()
                   ? r
                   : chainError(r, name, -1,
                                QStringLiteral(
                                    "DataRepeater明細.RepeatedControl.sfSet副科目の順番 の呼び出しでエラー"));
    });
}

QString CB仕訳伝票::sfSet摘要文(const QString& text) {
    const QString name = QStringLiteral("sfSet摘要文 ");
    return vb::trap(name, [&]() -> QString {
        const QString r = row().sfSet摘要文(text);
        return r.isEmpty()
                   ? r
                   : chainError(
                         r, name, -1,
                         QStringLiteral("DataRepeater明細.RepeatedControl.sfSet摘要文 の呼び出しでエラー"));
    });
}

// ---- Requests of the line row --------------------------------------------------------------------

void CB仕訳伝票::sideTotal(const QString& side, const QString& 金額, const QString& 税額,
                           const QString& 税区分) {
    // Sums one side while its current line is still being typed: the other live lines count with
    // their stored values, the current one with the texts passed in. With a stored line of 1000
    // plus 100 tax in mode 1, and 500 with tax 50 typed as 税別自動, the total is 1650.
    try {
        if (!mHost) return;
        const int32_t state = mHost->Form状態();
        if (state != 2 && state != 3) return;
        if (dfIsEmptyRst(vb::Variant(lines()))) return;
        // The clone has its own position, so the current line is recognised by its 順番. Its stored
        // amounts must be left out, or they would be counted along with the typed ones.
        const vb::Variant current = lines()->value(u"順番"_qs);
        vb::Currency total;
        auto clone = lines()->clone();
        for (clone->moveFirst(); !clone->eof(); clone->moveNext()) {
            if (!liveLine(clone->value(u"削除"_qs))) continue;
            if (!(clone->value(u"順番"_qs) == current)) {
                total += vb::CCur(dfNullToZero(clone->value(side + QStringLiteral("入力金額"))));
                const int mode = dfNullToLong(clone->value(side + QStringLiteral("税処理")));
                if (mode == 1 || mode == 2)
                    total += vb::CCur(dfNullToZero(clone->value(side + QStringLiteral("税金額"))));
                continue;
            }
            // An empty text adds nothing and never reaches the conversion. The tax is judged by
            // its class name here, where stored lines are judged by mode 1 or 2.
            if (!金額.isEmpty()) total += vb::CCur(金額);
            if ((税区分 == u"税別自動" || 税区分 == u"税別入力") && !税額.isEmpty()) total += vb::CCur(税額);
        }
        // Only the requested side is set; the other total on screen stays as it is.
        if (side == u"借方")
            mHost->set借方合計セット(total);
        else
            mHost->set貸方合計セット(total);
    } catch (const vb::Error& e) {
        showToolkitMessage(e.description());
    }
}

void CB仕訳伝票::on借方合計計算実行(const QString& 金額, const QString& 税額, const QString& 税区分) {
    sideTotal(u"借方"_qs, 金額, 税額, 税区分);
}

void CB仕訳伝票::on貸方合計計算実行(const QString& 金額, const QString& 税額, const QString& 税区分) {
    sideTotal(u"貸方"_qs, 金額, 税額, 税区分);
}

void CB仕訳伝票::showSearch(int which, const QString& 貸借, int32_t 部門ID, int32_t 主科目ID) {
    if (!mHost) return;
    // The same index selects the list here and the target word below, so the two must keep one
    // order: 0 department, 1 main account, 2 sub-account.
    const QString r = which == 0   ? sfSet部門検索Col(m検索)
                      : which == 1 ? sfSet主科目検索Col(m検索, 部門ID)
                                   : sfSet副科目検索Col(m検索, 部門ID, 主科目ID);
    if (!r.isEmpty()) {
        showToolkitMessage(r + QStringLiteral(" | cmdButton Business.sfSet検索Col"));
        return;
    }
    const QString words[] = {QStringLiteral("部門の順番"), QStringLiteral("主科目の順番"),
                             QStringLiteral("副科目のコード")};
    // The last argument names the target field and side in one string: index 1 with 借方 gives
    // "主科目の順番借方".
    mHost->frmKensaku().show(4, 2, m検索, words[which] + 貸借);
    mHost->setFrm検索表示中(true);
}

void CB仕訳伝票::on部門検索実行(const QString& 貸借) { showSearch(0, 貸借, 0, 0); }
void CB仕訳伝票::on主科目検索実行(const QString& 貸借, int32_t 部門ID) { showSearch(1, 貸借, 部門ID, 0); }
void CB仕訳伝票::on副科目検索実行(const QString& 貸借, int32_t 部門ID, int32_t 主科目ID) {
    showSearch(2, 貸借, 部門ID, 主科目ID);
}

void CB仕訳伝票::on摘要選択実行(const QString& 借方主科目ID, const QString& 借方副科目ID,
                                const QString& 貸方主科目ID, const QString& 貸方副科目ID) {
    if (!mHost) return;
    // This call has to succeed first, because the window below is given the member lists and not a
    // result of the call.
    const QString r = sf摘要選択Col(借方主科目ID, 借方副科目ID, 貸方主科目ID, 貸方副科目ID);
    if (!r.isEmpty()) {
        showToolkitMessage(r + QStringLiteral(" | cmdButton Business.sf摘要選択Col"));
        return;
    }
    mHost->frmTekiyouSentaku().show(m借方摘要, m貸方摘要, m全摘要, 借方主科目ID, 借方副科目ID, 貸方主科目ID,
                                    貸方副科目ID);
    mHost->setFrm摘要選択表示中(true);
}

void CB仕訳伝票::on摘要直接選択実行(const QString& 摘要番号) {
    // No account IDs are needed, since only the full list m全摘要 is searched here.
    const QString r = sf摘要選択Col({}, {}, {}, {});
    if (!r.isEmpty()) {
        showToolkitMessage(r + QStringLiteral(" | cmdButton Business.sf摘要選択Col"));
        return;
    }
    // Compared as numbers, so "007" finds entry 7. The first match is used, and without a match
    // the row keeps its text.
    const double wanted = vb::Val(摘要番号);
    for (const vb::Variant& e : *m全摘要)
        if (vb::Val(vb::CStr(e(0))) == wanted) {
            // The first six characters of the entry's text are cut off, and only the rest goes
            // into the row.
            sfSet摘要文(vb::CStr(e(1)).mid(6));
            return;
        }
}

vb::Variant CB仕訳伝票::on上からコピー(int16_t field, const QString& 今の主科目の順番) {
    try {
        const auto rst = lines();
        if (dfIsEmptyRst(vb::Variant(rst))) return {};
        const int32_t current = dfNullToLong(rst->value(u"順番"_qs));
        auto clone = rst->clone();
        for (clone->moveFirst(); !clone->eof(); clone->moveNext()) {
            if (dfNullToLong(clone->value(u"順番"_qs)) + 1 != current) continue;
            const auto copy = [&](const QString& f) -> vb::Variant {
                const vb::Variant v = clone->value(f);
                // Null is returned as Empty and everything else as text, so amounts and codes
                // reach the row in the same form.
                return v.isNull() ? vb::Variant() : vb::Variant(vb::CStr(v));
            };
            const auto sub = [&](const QString& side) -> vb::Variant {
                // A sub-account code has meaning only within its main account, so it is copied
                // only if both lines have the same one. If the line above has main account 101 and
                // sub-account 2, the row gets "2" while it holds 101 and Empty while it holds 102.
                if (dfNullToStr(clone->value(side + QStringLiteral("主科目の順番"))) != 今の主科目の順番)
                    return {};
                return copy(side + QStringLiteral("副科目のコード"));
            };
            // Credit fields are numbered as the debit ones plus 5, so 1 and 6 are the two main
            // accounts. 10 and 11 both give the summary, and numbers without a case, such as 4 and
            // 9, give Empty.
            switch (field) {
                case 0:
                    return copy(u"借方部門の順番"_qs);
                case 1:
                    return copy(u"借方主科目の順番"_qs);
                case 2:
                    return sub(u"借方"_qs);
                case 3:
                    return copy(u"借方入力金額"_qs);
                case 5:
                    return copy(u"貸方部門の順番"_qs);
                case 6:
                    return copy(u"貸方主科目の順番"_qs);
                case 7:
                    return sub(u"貸方"_qs);
                case 8:
                    return copy(u"貸方入力金額"_qs);
                case 10:
                case 11:
                    return copy(u"摘要"_qs);
            }
            return {};
        }
    } catch (const vb::Error& e) {
        showToolkitMessage(e.description());
    }
    return {};
}

void CB仕訳伝票::on明細MoveNext() {
    const QString name = QStringLiteral("明細Event処理クラス_明細MoveNext ");
    try {
        int16_t last = 0;
        QString r = ProxyHS->sf明細MoveNext(0, last);
        if (!r.isEmpty())
            return showToolkitMessage(chainError(r, name, -1, u"Proxy.sf明細MoveNext の呼び出しでエラー"_qs));
        // A last of 1 tells that there was no further line to move to. A new line is then
        // appended, but only in states 2 and 3; elsewhere the move just ends there.
        if (last != 1 || !mHost) return;
        const int32_t state = mHost->Form状態();
        if (state != 2 && state != 3) return;
        r = ProxyHS->sf明細AddNewLast(0);
        if (!r.isEmpty())
            return showToolkitMessage(
                chainError(r, name, -1, u"Proxy.sf明細AddNewLast の呼び出しでエラー"_qs));
        // Must follow the successful append, since the presets are written to whichever line is
        // current.
        presetNewLine(true);
    } catch (const vb::Error& e) {
        showToolkitMessage(e.description());
    }
}

void CB仕訳伝票::on明細MovePrevious() {
    try {
        int16_t first = 0;
        const QString r = ProxyHS->sf明細MovePrevious(0, first);
        if (!r.isEmpty())
            return showToolkitMessage(chainError(r, u"明細Event処理クラス_明細MovePrevious "_qs, -1,
                                                 u"Proxy.sf明細MovePrevious の呼び出しでエラー"_qs));
        // Moving back from the first line leaves the lines and puts the focus in the slip's
        // header.
        if (first == 1 && mHost) mHost->focusHeaderControl();
    } catch (const vb::Error& e) {
        showToolkitMessage(e.description());
    }
}

void CB仕訳伝票::on明細上に行移動() {
    // No totals are requested after a move, as the sums do not depend on the order of the lines.
    const QString r = ProxyHS->sf明細上に行移動(0);
    if (!r.isEmpty())
        showToolkitMessage(chainError(r, u"明細Event処理クラス_明細上に行移動 "_qs, -1,
                                      u"Proxy.sf明細上に行移動 の呼び出しでエラー"_qs));
}

void CB仕訳伝票::on明細下に行移動() {
    const QString r = ProxyHS->sf明細下に行移動(0);
    if (!r.isEmpty())
        showToolkitMessage(chainError(r, u"明細Event処理クラス_明細下に行移動 "_qs, -1,
                                      u"Proxy.sf明細下に行移動 の呼び出しでエラー"_qs));
}

// ---- The repeater of lines -----------------------------------------------------------------------

std::vector<明細Binding> CB仕訳伝票::df明細Bindings() {
    using F = 明細Binding::Format;
    // Pairs each bound field name with its display format. Without departments the list has 37
    // entries: 2 here, 2 business classes, 15 fields for each side and 3 at the end. With
    // departments 6 more are added.
    std::vector<明細Binding> bindings = {{u"順番"_qs, F::数値}, {u"付箋"_qs, F::数値}};
    // The department fields are bound only when the company keeps departments, the same setting
    // that chooses the source of the account lists.
    if (g会社.部門設定 == 1)
        for (const QString& side : {u"借方"_qs, u"貸方"_qs})
            bindings.insert(bindings.end(), {{side + QStringLiteral("部門ID"), F::数値},
                                             {side + QStringLiteral("部門の順番"), F::数値},
                                             {side + QStringLiteral("部門名"), F::なし}});
    bindings.insert(bindings.end(), {{u"借方事業区分"_qs, F::数値}, {u"貸方事業区分"_qs, F::数値}});
    for (const QString& side : {u"借方"_qs, u"貸方"_qs}) {
        const std::pair<const char16_t*, F> fields[] = {
            {u"主科目ID", F::数値},   {u"主科目の順番", F::数値},   {u"主科目名", F::なし},
            {u"副科目ID", F::数値},   {u"副科目のコード", F::数値}, {u"副科目名", F::なし},
            {u"税区分ID", F::数値},   {u"税区分名", F::なし},       {u"税率", F::数値},
            {u"税処理", F::数値},     {u"税処理名", F::なし},       {u"端数計算", F::数値},
            {u"端数計算名", F::なし}, {u"入力金額", F::金額},       {u"税金額", F::金額}};
        // The side is put before each name, so 税率 is bound as both 借方税率 and 貸方税率. A field added to
        // the table above is therefore bound for both sides and must exist under both names.
        for (const auto& [field, format] : fields)
            bindings.push_back({side + QString::fromUtf16(field), format});
    }
    bindings.insert(bindings.end(),
                    {{u"摘要"_qs, F::なし}, {u"削除"_qs, F::数値}, {u"仕訳区切"_qs, F::数値}});
    return bindings;
}

void CB仕訳伝票::onRepeatedControlLoaded() {
    try {
        // Unlocks the row as soon as its control has been loaded.
        row().sfLocked(false);
    } catch (const vb::Error& e) {
        showToolkitMessage(u"DataRepeater明細_RepeatedControlLoaded :"_qs + e.description());
    }
}

void CB仕訳伝票::onRepeaterFocus() {
    try {
        if (!mHost) return;
        const int32_t state = mHost->Form状態();
        // The row takes the focus only in states 2 and 3; in other states the repeater's focus has
        // no effect on it.
        if (state == 2 || state == 3) row().sfGotFocusByNo();
    } catch (const vb::Error& e) {
        showToolkitMessage(u"DataRepeater明細_GotFocus :"_qs + e.description());
    }
}

void CB仕訳伝票::onRepeaterLostFocus() {
    try {
        if (!mHost) return;
        const int32_t state = mHost->Form状態();
        // Uses the same states as onRepeaterFocus, so entering and leaving the row are handled in
        // pairs while the state is unchanged.
        if (state == 2 || state == 3) row().sfLostFocusALL();
    } catch (const vb::Error& e) {
        showToolkitMessage(u"DataRepeater明細_LostFocus :"_qs + e.description());
    }
}
