#pragma once

#include <QString>

#include "runtime/vb/Collection.h"
#include "runtime/vb/Variant.h"

// Small shared functions: amount formats, the refused characters of names and codes, the tax rate
// of a category at a date, month ends, a date's text and two collection helpers.

// Format patterns for amounts (two decimals while gドル表示) and counts.
QString df金額Format();       // "###,###,##0" or "###,###,##0.00"
QString df金額FormatSharp();  // "###,###,###" or "###,###,###.##": zero shows nothing
QString df数値Format();       // "#######"

// True when the text holds a refused character: a blank (half- or full-width), ", ' or a comma,
// and with fullWidth also the full-width comma and the right single and double quotation marks.
bool dfIsValidChars(const vb::Variant& text, bool fullWidth);
// True when the text may be stored as a name or code: not empty and no refused character.
bool df入力文字検証(const QString& text);

// The rate (as text) that applies to a tax category at the date: "0" for a category without rate;
// otherwise the newest row of gCol税率 of the category's rate group whose 日付 is on or before the
// date (without a date: the group's newest row) gives its 新税率 (its 旧税率 for a category named with
// "旧税", the category's own rate for one named with "過去"); without such a row the category's own rate.
QString df税率の取得(const vb::Variant& rate, const vb::Variant& name, const vb::Variant& date);

// The last day of the date's month; the zero date for a value that is no date.
vb::Variant df月末日(const vb::Variant& value);
// "yyyy/mm/dd"; "" for a value that is no date.
QString dfDateToText(const vb::Variant& value);

// Whether the collection has an item under the key (True also when it cannot be asked).
bool dfIsKeyInCollection(const vb::CollectionPtr& collection, const QString& key);
// Replaces the item under the key: removed, then added under newKey (or the same key) at the end,
// or, when newKey is a position, without key before that position. Raises vb::Error for a missing key.
void sfReplaceCollectionItem(const vb::CollectionPtr& collection, const QString& key, const vb::Variant& item,
                             const vb::Variant& newKey = vb::Variant::missing());
