// The row requests of ledger-style entry: searches, the description picker and description
// numbers, the copy from the row above, the moves between rows, and the lists and picked values.
#include "Proxy/IProxy.h"
#include "client/context/C検索データタイプ.h"
#include "client/context/M経理定数_Collections.h"
#include "client/context/M関数_会社.h"
#include "client/ledgerentry/CB帳面入力.h"
#include "common/M安全なプロシージャ_Arrays.h"
#include "common/M安全なプロシージャ_Convert.h"
#include "common/M安全なプロシージャ_Notice.h"
#include "common/M安全なプロシージャ_Result.h"
#include "rows/DR帳面入力.h"
#include "rows/settings/CDRCTSetCol.h"
#include "runtime/ado/Recordset.h"
#include "runtime/forms/Yield.h"
#include "runtime/vb/Array.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"
#include "runtime/vb/Format.h"

namespace {

// Adds one pick per entry that passes, with the entry's code, name and ID at the given positions.
template <class Pass>
void collect(const vb::CollectionPtr& from, vb::CollectionPtr& into, int no, int name, int id, Pass pass) {
    // A missing source list adds nothing, so the target stays the empty collection its caller has
    // just made.
    if (!from) return;
    for (const vb::Variant& e : *from)
        if (pass(e))
            into->add(vb::Variant(std::make_shared<C検索データタイプ>(
                dfNullToStr(e(no)), dfNullToStr(e(name)), dfNullToLong(e(id)))));
}

bool all(const vb::Variant&) { return true; }

// The first entry whose element, read as a number, equals the ID.
bool findByID(const vb::CollectionPtr& list, int element, int32_t ID, vb::Variant& entry) {
    // A missing list counts as not found. Callers read `entry` only after true, because it is left
    // untouched otherwise.
    if (!list) return false;
    for (const vb::Variant& e : *list) {
        // A Null element is skipped before it is converted, so it matches no ID, not even 0.
        if (e(element).isNull() || vb::CDbl(e(element)) != double(ID)) continue;
        entry = e;
        return true;
    }
    return false;
}

}  // namespace

// ---- Lists ----------------------------------------------------------------------------------------

QString CB帳面入力::sfSet部門検索Col(vb::CollectionPtr& col) {
    return vb::trap(QStringLiteral("sfSet部門検索Col "), [&] {
        // The list is made anew on each call. The caller passes the same member for every search,
        // and the picks of the previous search must not stay in it.
        col = std::make_shared<vb::Collection>();
        // Code at 0, name at 2, ID at 1. The ID picked in the dialog comes back to sfSet部門の順番,
        // which looks for it at element 1 of the same list, so the two positions must agree.
        collect(gCol部門, col, 0, 2, 1, all);
        return QString();
    });
}

// With departments the picks come from the balance list, limited to the entries whose element 16
// is the department. Without them 部門ID is ignored and the whole main-account list is offered. Both
// lists are read with the ID at 0, the code at 1 and the name at 2, and sfSet主科目の順番 later looks
// the picked ID up in gCol主科目, so an ID from either list must mean the same account.
QString CB帳面入力::sfSet主科目検索Col(vb::CollectionPtr& col, int32_t 部門ID) {
    return vb::trap(QStringLiteral("sfSet主科目検索Col "), [&] {
        col = std::make_shared<vb::Collection>();
        if (g会社.部門設定 == 1)
            collect(gCol主科目残高, col, 1, 2, 0,
                    [&](const vb::Variant& e) { return dfNullToLong(e(16)) == 部門ID; });
        else
            collect(gCol主科目, col, 1, 2, 0, all);
        return QString();
    });
}

QString CB帳面入力::sfSet副科目検索Col(vb::CollectionPtr& col, int32_t 部門ID, int32_t 主科目ID) {
    return vb::trap(QStringLiteral("sfSet副科目検索Col "), [&] {
        col = std::make_shared<vb::Collection>();
        if (g会社.部門設定 == 1)
            collect(gCol副科目残高, col, 4, 1, 0, [&](const vb::Variant& e) {
                // A balance entry must match both the department (element 19) and the main account
                // (element 3).
                return dfNullToLong(e(19)) == 部門ID && dfNullToLong(e(3)) == 主科目ID;
            });
        else
            collect(gCol副科目, col, 4, 1, 0, all);
        return QString();
    });
}

// Fills the three lists of the description picker: debit side, credit side and all descriptions.
// The IDs arrive as text and are compared as numbers.
QString CB帳面入力::sf摘要選択Col(const QString& 借方主科目ID, const QString& 借方副科目ID,
                                  const QString& 貸方主科目ID, const QString& 貸方副科目ID) {
    return vb::trap(QStringLiteral("sf摘要選択Col "), [&] {
        // The lists are made before the early return below, so an empty master still leaves three
        // valid, empty collections. on摘要直接選択実行 dereferences one of them without a check.
        colList借方_ = std::make_shared<vb::Collection>();
        colList貸方_ = std::make_shared<vb::Collection>();
        colList全摘要_ = std::make_shared<vb::Collection>();
        if (!gCol摘要選択 || gCol摘要選択->count() == 0) return QString();
        const auto addOnce = [](const vb::CollectionPtr& list, const vb::Variant& e) {
            // The description number is the key, so a description recorded under several accounts
            // appears once in a list, at the place where it was first met.
            const QString key = vb::CStr(e(2));
            if (dfIsCollectionKey(list, key)) return;
            // Each entry holds the number and the display text. The number is padded on the left
            // to five places and followed by a space, so 12 takes six characters before the
            // description begins. on摘要直接選択実行 cuts the text at that width.
            list->add(vb::Array::of({e(2), vb::Format(e(2), u"@@@@@"_qs) + u" "_qs + dfNullToStr(e(4))}),
                      key);
        };
        // The descriptions of exactly the sub-account first, then the others of the main account.
        const auto side = [&](const vb::CollectionPtr& list, const QString& main, const QString& sub) {
            const double mainID = vb::Val(main), subID = vb::Val(sub);
            // A side whose main account reads as 0 keeps an empty list.
            if (mainID == 0) return;
            // For main account 100 and sub-account 3, the entries (100, 1, no. 7), (100, 3, no. 9)
            // and (100, 3, no. 5) give 9 and 5 in the first pass. The second pass meets all three
            // again but adds only 7, so the order is 9, 5, 7.
            for (const vb::Variant& e : *gCol摘要選択)
                if (vb::Val(dfNullToStr(e(0))) == mainID && vb::Val(dfNullToStr(e(1))) == subID)
                    addOnce(list, e);
            for (const vb::Variant& e : *gCol摘要選択)
                if (vb::Val(dfNullToStr(e(0))) == mainID) addOnce(list, e);
        };
        side(colList借方_, 借方主科目ID, 借方副科目ID);
        side(colList貸方_, 貸方主科目ID, 貸方副科目ID);
        for (const vb::Variant& e : *gCol摘要選択) addOnce(colList全摘要_, e);
        return QString();
    });
}

// ---- Picked values ----------------------------------------------------------------------------------

QString CB帳面入力::sfSet部門の順番(int32_t ID, const QString& 貸借) {
    const QString name = QStringLiteral("sfSet部門の順番 ");
    return vb::trap(name, [&]() -> QString {
        vb::Variant entry;
        // An ID that is not in the list leaves the row as it is and still counts as success.
        if (!findByID(gCol部門, 1, ID, entry)) return QString();
        // The dialog answers with an ID, but the row holds the department's order, so element 0 of
        // the entry found is what gets set.
        const QString r = row().sfSet部門の順番(vb::CLng(entry(0)), 貸借);
        return r.isEmpty()
                   ? r
                   : chainError(
                         r, name, -3,
                         QStringLiteral("DataRepeater1.RepeatedControl.sfSet部門の順番 の呼び出しでエラー"));
    });
}

QString CB帳面入力::sfSet主科目の順番(int32_t ID, const QString& 貸借) {
    const QString name = QStringLiteral("sfSet主科目の順番 ");
    return vb::trap(name, [&]() -> QString {
        vb::Variant entry;
        if (!findByID(gCol主科目, 0, ID, entry)) return QString();
        // Main accounts keep the order at element 1 and the ID at 0, unlike departments, where the
        // two are the other way round.
        const QString r = row().sfSet主科目の順番(vb::CLng(entry(1)), 貸借);
        return r.isEmpty()
                   ? r
                   : chainError(r, name, -3,
                                QStringLiteral(
                                    "DataRepeater1.RepeatedControl.sfSet主科目の順番 の呼び出しでエラー"));
    });
}

QString CB帳面入力::sfSet副科目のコード(int32_t ID, const QString& 貸借) {
    const QString name = QStringLiteral("sfSet副科目のコード ");
    return vb::trap(name, [&]() -> QString {
        vb::Variant entry;
        if (!findByID(gCol副科目, 0, ID, entry)) return QString();
        const QString r = row().sfSet副科目のコード(vb::CLng(entry(4)), 貸借);
        return r.isEmpty()
                   ? r
                   : chainError(r, name, -3,
                                QStringLiteral(
                                    "DataRepeater1.RepeatedControl.sfSet副科目の順番 の呼び出しでエラー"));
    });
}

// ---- Requests of the row ------------------------------------------------------------------------------

void CB帳面入力::showSearch(int which, const QString& 貸借, int32_t 部門ID, int32_t 主科目ID) {
    // Without a host there is no dialog to show, so the request is dropped.
    if (!host_) return;
    // 0 searches departments, 1 main accounts, and 2 sub-accounts. The same number picks the word
    // below, so both must keep this order.
    const QString r = which == 0   ? sfSet部門検索Col(col検索_)
                      : which == 1 ? sfSet主科目検索Col(col検索_, 部門ID)
                                   : sfSet副科目検索Col(col検索_, 部門ID, 主科目ID);
    if (!r.isEmpty()) {
        showToolkitMessage(r + QStringLiteral(" | cmdButton Business.sfSet検索Col"));
        return;
    }
    const QString words[] = {QStringLiteral("部門の順番"), QStringLiteral("主科目の順番"),
                             QStringLiteral("副科目のコード")};
    // The last argument tells the answer where to go: which 1 with 借方 gives 主科目の順番借方. The dialog
    // hands this text back to the screen's searchEnded, which compares it literally, so a change
    // of wording has to be made in both places.
    host_->frmKensaku().show(4, 2, col検索_, words[which] + 貸借);
    // While this flag is set, activating the entry screen brings the dialog forward again.
    // searchEnded clears it.
    host_->setFrm検索表示中(true);
}

// The zeros fill parameters that the department search does not use.
void CB帳面入力::on部門検索実行(const QString& 貸借) { showSearch(0, 貸借, 0, 0); }
void CB帳面入力::on主科目検索実行(const QString& 貸借, int32_t 部門ID) { showSearch(1, 貸借, 部門ID, 0); }
void CB帳面入力::on副科目検索実行(const QString& 貸借, int32_t 部門ID, int32_t 主科目ID) {
    showSearch(2, 貸借, 部門ID, 主科目ID);
}

void CB帳面入力::on摘要選択実行(const QString& 借方主科目ID, const QString& 借方副科目ID,
                                const QString& 貸方主科目ID, const QString& 貸方副科目ID) {
    if (!host_) return;
    const QString r = sf摘要選択Col(借方主科目ID, 借方副科目ID, 貸方主科目ID, 貸方副科目ID);
    if (!r.isEmpty()) {
        showToolkitMessage(r + QStringLiteral(" | cmdButton Business.sf摘要選択Col"));
        return;
    }
    host_->frmTekiyouSentaku().show(colList借方_, colList貸方_, colList全摘要_, 借方主科目ID, 借方副科目ID,
                                    貸方主科目ID, 貸方副科目ID);
    // Cleared by the screen's descriptionChosen once a description has been picked.
    host_->setFrm摘要選択表示中(true);
}

void CB帳面入力::on摘要直接選択実行(const QString& 摘要番号) {
    // Only the full list is used here, so no accounts are passed.
    const QString r = sf摘要選択Col({}, {}, {}, {});
    if (!r.isEmpty()) {
        showToolkitMessage(r + QStringLiteral(" | cmdButton Business.sf摘要選択Col"));
        return;
    }
    const double wanted = vb::Val(摘要番号);
    for (const vb::Variant& e : *colList全摘要_) {
        // Both numbers are compared by value, so a typed 007 finds description 7. A number that
        // matches nothing leaves the row's description unchanged, without a message.
        if (vb::Val(vb::CStr(e(0))) != wanted) continue;
        // Drops the five-place number and the space that sf摘要選択Col put in front of the
        // description.
        sfSet摘要文(vb::CStr(e(1)).mid(6));
        return;
    }
}

// Returns the nearest value above the current row for the field, or an empty string when there is
// none, the field cannot be copied or there is no current row.
QString CB帳面入力::on上からコピー(int16_t field, const QString& 今の主科目の順番) {
    QString answer;
    const QString failed = vb::trap(QStringLiteral("上からコピー "), [&] {
        const auto rst = rows();
        if (!rst || rst->eof() || rst->bof()) return QString();
        QString column;
        switch (field) {
            case 0:
                column = u"借方部門の順番"_qs;
                break;
            case 1:
                column = u"借方主科目の順番"_qs;
                break;
            case 2:
                column = u"借方副科目のコード"_qs;
                break;
            case 3:
                column = u"借方入力金額"_qs;
                break;
            case 8:
                column = u"貸方入力金額"_qs;
                break;
            case 10:
            case 11:
                column = u"摘要"_qs;
                break;
            default:
                return QString();
        }
        // The search walks a clone, so the rows' own recordset stays on the current record. The
        // bookmark is set after the sort, so the walk starts from the current row's place in 順番
        // order.
        auto above = rst->clone();
        above->setSort(u"順番"_qs);
        above->setBookmark(rst->bookmark());
        // The first step already leaves the current row. Null values are passed over: with 500 two
        // rows up and Null directly above, the answer is "500".
        for (above->movePrevious(); !above->bof(); above->movePrevious()) {
            const vb::Variant value = above->value(column);
            if (value.isNull()) continue;
            // A sub-account code is never copied across main accounts.
            if (field == 2 && dfNullToStr(above->value(u"借方主科目の順番"_qs)) != 今の主科目の順番) break;
            answer = vb::CStr(value);
            break;
        }
        return QString();
    });
    if (!failed.isEmpty()) showToolkitMessage(failed);
    return answer;
}

void CB帳面入力::on明細MoveNext() {
    const QString name = QStringLiteral("明細Event処理クラス_明細MoveNext ");
    int16_t atEnd = 0;
    QString r = Proxy->sf明細MoveNext(0, atEnd);
    if (!r.isEmpty())
        return showToolkitMessage(
            chainError(r, name, -1, QStringLiteral("Proxy.sf明細MoveNext の呼び出しでエラー")));
    // Moving down from a row that is not the last ends here. On the last row a new one is appended
    // instead, and the shared row settings are told of it only after the append has succeeded.
    if (atEnd != 1) return;
    r = Proxy->sf明細AddNewLast(0);
    if (!r.isEmpty())
        return showToolkitMessage(
            chainError(r, name, -1, QStringLiteral("Proxy.sf明細AddNewLast の呼び出しでエラー")));
    CDRCTSetCol::instance().Set帳面入力AddNew(true);
}

void CB帳面入力::on明細MovePrevious() {
    int16_t atStart = 0;
    const QString r = Proxy->sf明細MovePrevious(0, atStart);
    if (!r.isEmpty())
        return showToolkitMessage(chainError(r, QStringLiteral("明細Event処理クラス_明細MovePrevious "), -1,
                                             QStringLiteral("Proxy.sf明細MovePrevious の呼び出しでエラー")));
    // There is no row above the first one, so nothing is added. Pending events are processed
    // instead.
    if (atStart == 1) forms::doEvents();
}
