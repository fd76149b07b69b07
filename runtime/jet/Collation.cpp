#include "runtime/jet/Collation.h"

#include <sqlite3.h>

#include "runtime/jet/FunctionRegistry.h"
#include "runtime/jet/JetError.h"
#include "runtime/jet/TableSql.h"
#include "runtime/vb/Cp932.h"

namespace jet {

namespace {

QString foldCase(const QString& text) {
    QString folded = text;
    for (QChar& c : folded) {
        const char16_t u = c.unicode();
        if ((u >= u'a' && u <= u'z') || (u >= u'ａ' && u <= u'ｚ')) c = QChar(char16_t(u - (u'a' - u'A')));
    }
    return folded;
}

void appendUnmappable(QByteArray& key, char32_t codePoint) {
    key.append(char(0xFF));
    key.append(char((codePoint >> 16) & 0xFF));
    key.append(char((codePoint >> 8) & 0xFF));
    key.append(char(codePoint & 0xFF));
}

int compareCallback(void*, int lengthA, const void* a, int lengthB, const void* b) {
    return collationCompare(QString::fromUtf8(static_cast<const char*>(a), lengthA),
                            QString::fromUtf8(static_cast<const char*>(b), lengthB));
}

}  // namespace

QByteArray collationKey(const QString& text) {
    const QString folded = vb::toCp932Forms(foldCase(text));
    const vb::Cp932Encoded encoded = vb::encodeCp932(folded);
    if (encoded.ok()) return encoded.bytes;
    // Rebuild around the characters code page 932 lacks (each was written as one '?').
    QByteArray key;
    qsizetype from = 0;
    for (const vb::Cp932Unmappable& u : encoded.unmappable) {
        key.append(vb::encodeCp932(folded.mid(from, u.position - from)).bytes);
        appendUnmappable(key, u.codePoint);
        from = u.position + (u.codePoint > 0xFFFF ? 2 : 1);
    }
    key.append(vb::encodeCp932(folded.mid(from)).bytes);
    return key;
}

int collationCompare(const QString& a, const QString& b) {
    const QByteArray ka = collationKey(a);
    const QByteArray kb = collationKey(b);
    const int n = std::min(ka.size(), kb.size());
    const int c = n ? memcmp(ka.constData(), kb.constData(), size_t(n)) : 0;
    if (c != 0) return c;
    return ka.size() < kb.size() ? -1 : ka.size() > kb.size() ? 1 : 0;
}

void registerCollation(sqlite3* db) {
    const QByteArray name = QString::fromUtf16(tablesql::kCollation).toUtf8();
    if (sqlite3_create_collation_v2(db, name.constData(), SQLITE_UTF8, nullptr, &compareCallback, nullptr) !=
        SQLITE_OK)
        raiseSqlite(db);
}

}  // namespace jet
