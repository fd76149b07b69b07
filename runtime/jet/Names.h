#pragma once

#include <QString>

struct sqlite3;

namespace jet {

// Table and column names match as Jet matches them: letters without regard to case, and the
// full-width forms of Latin letters, digits and signs (Ａ ａ ０ ＿, U+FF01..U+FF5E) and the
// full-width blank as their half-width forms, so ＦＡＸ番号, FAX番号 and fax番号 name one column.
// Kana and kanji match only themselves.
QString foldName(QStringView name);
bool sameName(QStringView a, QStringView b);

// The translated statement (names in [brackets], texts in '...') with each name that differs from
// a table or column name of the file only in case or width spelled as the file spells it. A name
// the file does not have, or that matches two spellings of the file, stays as it is.
QString spellNamesAsFile(sqlite3* db, const QString& sql);

}  // namespace jet
