/*
 * Provides small helpers for formats, character checks, dates and collections that keep no state
 * of their own. The amount patterns read gドル表示 at each call, so they follow the setting that
 * sfSetUDT_2 loaded last. The tax rate is worked out by df税率InForce over gCol税区分 and gCol税率.
 */
#include "client/context/M関数_書式.h"

#include "client/context/M経理定数_Collections.h"
#include "client/context/M関数_会社.h"
#include "common/M安全なプロシージャ_Convert.h"
#include "rows/tax/M消費税計算.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/DateFunctions.h"
#include "runtime/vb/Error.h"
#include "runtime/vb/Format.h"

QString df金額Format() {
    return gドル表示 ? QStringLiteral("###,###,##0.00") : QStringLiteral("###,###,##0");
}

QString df金額FormatSharp() {
    return gドル表示 ? QStringLiteral("###,###,###.##") : QStringLiteral("###,###,###");
}

QString df数値Format() { return QStringLiteral("#######"); }

bool dfIsValidChars(const vb::Variant& text, bool fullWidth) {
    // True is the bad outcome here: "12,3" gives True. Null and Empty give False, so a caller has
    // to test for emptiness itself.
    if (text.isNull() || text.isEmpty()) return false;
    for (const QChar c : vb::CStr(text)) {
        const char16_t u = c.unicode();
        if (u == u' ' || u == u'"' || u == u'\'' || u == u',' || u == u'\u3000') return true;
        if (fullWidth && (u == u'\uFF0C' || u == u'\u2019' || u == u'\u201D')) return true;
    }
    return false;
}

bool df入力文字検証(const QString& text) {
    // Tested first, because the character check finds nothing to refuse in an empty text.
    if (text.isEmpty()) return false;
    return !dfIsValidChars(text, true);
}

QString df税率の取得(const vb::Variant& rate, const vb::Variant& name, const vb::Variant& date) {
    return df税率InForce(rate, dfNullToStr(name), date, gCol税区分, gCol税率);
}

vb::Variant df月末日(const vb::Variant& value) {
    return vb::trapValue(vb::Variant::date(0.0), [&] {
        if (!vb::IsDate(value)) return vb::Variant::date(0.0);
        // For example, 15 February 2024 gives 29 February 2024.
        return vb::Variant::date(vb::MonthEnd(vb::CDate(value).asDateSerial()));
    });
}

QString dfDateToText(const vb::Variant& value) {
    return vb::trapValue(QString(),
                         [&] { return vb::Format(vb::CDate(value), QStringLiteral("yyyy/mm/dd")); });
}

bool dfIsKeyInCollection(const vb::CollectionPtr& collection, const QString& key) {
    if (!collection) return true;
    try {
        collection->item(key);
        return true;
    } catch (const vb::Error& e) {
        // Only kInvalidCall is read as an absent key.
        return e.number() != vb::err::kInvalidCall;
    }
}

void sfReplaceCollectionItem(const vb::CollectionPtr& collection, const QString& key, const vb::Variant& item,
                             const vb::Variant& newKey) {
    if (!collection) throw vb::Error(vb::err::kObjectNotSet);
    const vb::Variant target = newKey.isMissing() ? vb::Variant(key) : newKey;
    // The old item goes first to free its key, so a position in newKey counts after the removal:
    // replacing A in A, B, C with newKey 2 puts the new item before C.
    collection->remove(key);
    if (target.isString())
        collection->add(item, target);
    else
        collection->add(item, vb::Variant::missing(), target);
}
