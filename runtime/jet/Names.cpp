#include "runtime/jet/Names.h"

#include <sqlite3.h>

#include <QHash>
#include <QStringList>

namespace jet {

namespace {

// Kana and kanji have no letter case and no other width: only the same character matches them.
bool matchesOnlyItself(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 0x3040 && u <= 0x30FF) || (u >= 0x4E00 && u <= 0x9FFF);
}

}  // namespace

QString foldName(QStringView name) {
    QString folded(name.size(), Qt::Uninitialized);
    bool onlyAsciiKanaKanji = true;  // then the case is folded here already
    for (qsizetype i = 0; i < name.size(); ++i) {
        char16_t c = name[i].unicode();
        if (c >= 0xFF01 && c <= 0xFF5E)
            c = char16_t(c - 0xFEE0);
        else if (c == 0x3000)
            c = u' ';
        if (c >= u'A' && c <= u'Z')
            c = char16_t(c + (u'a' - u'A'));
        else if (c >= 0x80 && !matchesOnlyItself(QChar(c)))
            onlyAsciiKanaKanji = false;
        folded[i] = QChar(c);
    }
    return onlyAsciiKanaKanji ? folded : folded.toCaseFolded();
}

namespace {

// Full-width Latin letters, digits and signs, and the full-width blank: what foldName changes besides
// the letter case.
bool hasWideForms(QStringView name) {
    for (const QChar c : name) {
        if ((c.unicode() >= 0xFF01 && c.unicode() <= 0xFF5E) || c.unicode() == 0x3000) return true;
    }
    return false;
}

}  // namespace

bool sameName(QStringView a, QStringView b) {
    // Case and width folding keep a name's length: names of different lengths never match.
    if (a.size() != b.size()) return false;
    if (a == b) return true;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i] != b[i] && (matchesOnlyItself(a[i]) || matchesOnlyItself(b[i]))) return false;
    }
    if (a.compare(b, Qt::CaseInsensitive) == 0) return true;
    // Names without wide forms are equal only as the comparison above found; no folding needed.
    return (hasWideForms(a) || hasWideForms(b)) && foldName(a) == foldName(b);
}

namespace {

QString utf8(const unsigned char* s) { return QString::fromUtf8(reinterpret_cast<const char*>(s)); }

// Every table and column name of the file, by its folded form.
QHash<QString, QStringList> fileNames(sqlite3* db) {
    QHash<QString, QStringList> names;
    auto add = [&](const QString& name) {
        QStringList& spellings = names[foldName(name)];
        if (!spellings.contains(name)) spellings << name;
    };
    sqlite3_stmt* stmt = nullptr;
    const char* sql =
        "SELECT m.name, p.name FROM sqlite_schema AS m LEFT JOIN pragma_table_info(m.name) AS p "
        "WHERE m.type IN ('table', 'view')";
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) return names;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        add(utf8(sqlite3_column_text(stmt, 0)));
        if (sqlite3_column_type(stmt, 1) != SQLITE_NULL) add(utf8(sqlite3_column_text(stmt, 1)));
    }
    sqlite3_finalize(stmt);
    return names;
}

// SQLite's own comparison of names: ASCII letters without regard to case, all else as it is.
bool sqliteSameName(QStringView a, QStringView b) {
    if (a.size() != b.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const char16_t x = a[i].unicode(), y = b[i].unicode();
        const bool letters = x < 128 && y < 128 && QChar::isLetter(x);
        if (x != y && !(letters && QChar::toLower(x) == QChar::toLower(y))) return false;
    }
    return true;
}

QString fileSpelling(const QHash<QString, QStringList>& names, const QString& name) {
    const QStringList spellings = names.value(foldName(name));
    for (const QString& s : spellings)
        if (sqliteSameName(s, name)) return name;
    return spellings.size() == 1 ? spellings.first() : name;
}

// One past the end of the quoted text or bracketed name that starts at i.
qsizetype endOfQuoted(const QString& sql, qsizetype i) {
    const QChar close = sql[i] == u'[' ? u']' : sql[i];
    qsizetype j = i + 1;
    while (j < sql.size()) {
        if (sql[j] == close) {
            if (close == u'\'' && j + 1 < sql.size() && sql[j + 1] == u'\'') {
                j += 2;
                continue;
            }
            return j + 1;
        }
        ++j;
    }
    return j;
}

}  // namespace

QString spellNamesAsFile(sqlite3* db, const QString& sql) {
    const QHash<QString, QStringList> names = fileNames(db);
    QString out;
    out.reserve(sql.size());
    qsizetype i = 0;
    while (i < sql.size()) {
        if (sql[i] != u'\'' && sql[i] != u'[') {
            out += sql[i++];
            continue;
        }
        const qsizetype end = endOfQuoted(sql, i);
        if (sql[i] == u'[' && sql[end - 1] == u']')
            out += u'[' + fileSpelling(names, sql.mid(i + 1, end - i - 2)) + u']';
        else
            out += sql.mid(i, end - i);
        i = end;
    }
    return out;
}

}  // namespace jet
