#include "runtime/jet/Collation.h"

#include <sqlite3.h>

#include <string_view>

#include "runtime/jet/CollationUnit.h"
#include "runtime/jet/FunctionRegistry.h"
#include "runtime/jet/JetError.h"
#include "runtime/jet/TableSql.h"

namespace jet {

namespace {

// The characters of a UTF-16 text; a surrogate without its partner stands for itself.
class Utf16Reader {
public:
    explicit Utf16Reader(QStringView text) : text_(text) {}

    bool next(char32_t& codePoint) {
        if (at_ >= text_.size()) return false;
        const QChar c = text_[at_++];
        if (c.isHighSurrogate() && at_ < text_.size() && text_[at_].isLowSurrogate()) {
            codePoint = QChar::surrogateToUcs4(c, text_[at_++]);
        } else {
            codePoint = c.unicode();
        }
        return true;
    }
    bool valid() const { return true; }

private:
    QStringView text_;
    qsizetype at_ = 0;
};

// The characters of a UTF-8 text. It stops at the first byte sequence that is not well-formed UTF-8
// (valid() turns false): the caller then reads the text the way QString::fromUtf8 does.
class Utf8Reader {
public:
    explicit Utf8Reader(QByteArrayView text) : text_(text) {
        if (text_.startsWith("\xEF\xBB\xBF")) at_ = 3;  // fromUtf8 drops a leading byte order mark
    }

    bool next(char32_t& codePoint) {
        if (at_ >= text_.size()) return false;
        const uchar lead = uchar(text_[at_]);
        if (lead < 0x80) {
            codePoint = lead;
            ++at_;
            return true;
        }
        return readSequence(lead, codePoint);
    }
    bool valid() const { return valid_; }

private:
    bool readSequence(uchar lead, char32_t& codePoint) {
        // The range of the second byte excludes overlong forms, surrogates and code points past U+10FFFF.
        int length = 0;
        uchar low = 0x80, high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        }
        if (length == 0 || at_ + length > text_.size()) return invalid();
        char32_t value = lead & (0xFF >> (length + 1));
        for (int i = 1; i < length; ++i) {
            const uchar b = uchar(text_[at_ + i]);
            if (b < (i == 1 ? low : 0x80) || b > (i == 1 ? high : 0xBF)) return invalid();
            value = value << 6 | (b & 0x3F);
        }
        at_ += length;
        codePoint = value;
        return true;
    }
    bool invalid() {
        valid_ = false;
        return false;
    }

    QByteArrayView text_;
    qsizetype at_ = 0;
    bool valid_ = true;
};

// The bytes of a text's sort key, one at a time.
template <class Reader>
class KeyStream {
public:
    explicit KeyStream(Reader reader) : reader_(reader) {}

    // Between two characters (no byte of the last one's unit left over).
    bool atBoundary() const { return taken_ == unit_.size; }
    bool nextCharacter(char32_t& codePoint) { return reader_.next(codePoint); }
    void begin(char32_t codePoint) {
        unit_ = collationUnit(codePoint);
        taken_ = 0;
    }
    // The next byte, or -1 after the last.
    int nextByte() {
        while (atBoundary()) {
            char32_t codePoint;
            if (!reader_.next(codePoint)) return -1;
            begin(codePoint);
        }
        return unit_.bytes[taken_++];
    }
    bool valid() const { return reader_.valid(); }

private:
    Reader reader_;
    CollationUnit unit_;
    int taken_ = 0;
};

int sign(int value) { return (value > 0) - (value < 0); }

// Compares the two keys byte by byte as memcmp and then the lengths would. Equal characters give
// equal units, so a common run is passed over without looking the characters up.
template <class A, class B>
int compareKeys(KeyStream<A>& a, KeyStream<B>& b) {
    while (a.atBoundary() && b.atBoundary()) {
        char32_t ca, cb;
        const bool moreA = a.nextCharacter(ca);
        const bool moreB = b.nextCharacter(cb);
        if (!moreA || !moreB) {
            if (moreA) a.begin(ca);
            if (moreB) b.begin(cb);
            break;
        }
        if (ca != cb) {
            a.begin(ca);
            b.begin(cb);
            break;
        }
    }
    for (;;) {
        const int x = a.nextByte();
        const int y = b.nextByte();
        if (x != y || x < 0) return sign(x - y);
    }
}

int compareUtf16(QStringView a, QStringView b) {
    KeyStream<Utf16Reader> ka{Utf16Reader(a)}, kb{Utf16Reader(b)};
    return compareKeys(ka, kb);
}

int compareCallback(void*, int lengthA, const void* a, int lengthB, const void* b) {
    return collationCompareUtf8(QByteArrayView(static_cast<const char*>(a), lengthA),
                                QByteArrayView(static_cast<const char*>(b), lengthB));
}

}  // namespace

QByteArray collationKey(const QString& text) {
    QByteArray key;
    key.reserve(text.size() * 2);
    Utf16Reader reader(text);
    char32_t codePoint;
    while (reader.next(codePoint)) {
        const CollationUnit unit = collationUnit(codePoint);
        key.append(reinterpret_cast<const char*>(unit.bytes.data()), unit.size);
    }
    return key;
}

int collationCompare(const QString& a, const QString& b) { return compareUtf16(a, b); }

int collationCompareUtf8(QByteArrayView a, QByteArrayView b) {
    // The same bytes are the same text: grouping compares many names with their own kind.
    if (std::string_view(a.data(), size_t(a.size())) == std::string_view(b.data(), size_t(b.size())))
        return 0;
    KeyStream<Utf8Reader> ka{Utf8Reader(a)}, kb{Utf8Reader(b)};
    const int result = compareKeys(ka, kb);
    if (ka.valid() && kb.valid()) return result;
    return compareUtf16(QString::fromUtf8(a), QString::fromUtf8(b));
}

void registerCollation(sqlite3* db) {
    const QByteArray name = QString::fromUtf16(tablesql::kCollation).toUtf8();
    if (sqlite3_create_collation_v2(db, name.constData(), SQLITE_UTF8, nullptr, &compareCallback, nullptr) !=
        SQLITE_OK)
        raiseSqlite(db);
}

}  // namespace jet
