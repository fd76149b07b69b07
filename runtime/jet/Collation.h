#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace jet {

// The sort key of the text columns' collation JETTEXT: Latin letters (half- and full-width) without
// regard to case, everything else by its Shift-JIS (code page 932) code, so that lists come in the
// order users of the books expect (期首 before 期中, kana before kanji). A character code page 932 cannot
// hold sorts after all that it can, by its code point, so distinct texts never share a key.
QByteArray collationKey(const QString& text);

// The collation's comparison (<0, 0, >0): the order of the sort keys, found without making them.
int collationCompare(const QString& a, const QString& b);
// The same for UTF-8 texts as SQLite hands them to the collation; bytes that are no UTF-8 are read
// as QString::fromUtf8 reads them.
int collationCompareUtf8(QByteArrayView a, QByteArrayView b);

}  // namespace jet
