#include <sqlite3.h>

#include "runtime/jet/FunctionError.h"
#include "runtime/jet/FunctionRegistry.h"
#include "runtime/jet/JetError.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"
#include "runtime/vb/Format.h"
#include "runtime/vb/Like.h"
#include "runtime/vb/StrConv.h"

// Text functions with Jet's Null handling: a Null text gives Null; numbers and dates take their
// CStr text (a date as yyyy/MM/dd, as Jet shows it).
namespace jet {

namespace {

QString text(const FunctionArgs& a, int i) { return vb::CStr(a.dateOrValue(i)); }

int count(const FunctionArgs& a, int i) {
    const int n = vb::CLng(a[i]);
    if (n < 0) throw vb::Error(vb::err::kInvalidCall);
    return n;
}

vb::Variant mid(const FunctionArgs& a) {
    if (a[0].isNull()) return vb::Variant::null();
    const int start = vb::CLng(a[1]);
    if (start < 1) throw vb::Error(vb::err::kInvalidCall);
    return text(a, 0).mid(start - 1, a.count() > 2 ? count(a, 2) : -1);
}

vb::Variant left(const FunctionArgs& a) {
    if (a[0].isNull()) return vb::Variant::null();
    return text(a, 0).left(count(a, 1));
}

vb::Variant right(const FunctionArgs& a) {
    if (a[0].isNull()) return vb::Variant::null();
    return text(a, 0).right(count(a, 1));
}

vb::Variant len(const FunctionArgs& a) {
    if (a[0].isNull()) return vb::Variant::null();
    return int(text(a, 0).size());
}

// InStr([start,] text, sought[, compare]): 1-based position or 0; without compare 1 (text, which
// ignores case as Jet's queries do), compare 0 is binary.
vb::Variant instr(const FunctionArgs& a) {
    const int offset = a.count() >= 3 ? 1 : 0;
    int start = 1;
    if (offset) {
        if (a[0].isNull()) throw vb::Error(vb::err::kInvalidNull);
        start = vb::CLng(a[0]);
        if (start < 1) throw vb::Error(vb::err::kInvalidCall);
    }
    if (a[offset].isNull() || a[offset + 1].isNull()) return vb::Variant::null();
    const bool binary = a.count() == 4 && !a[3].isNull() && vb::CLng(a[3]) == 0;
    const QString haystack = text(a, offset);
    const QString needle = text(a, offset + 1);
    if (start > haystack.size()) return 0;
    const qsizetype found =
        haystack.indexOf(needle, start - 1, binary ? Qt::CaseSensitive : Qt::CaseInsensitive);
    return int(found + 1);
}

QString trimmed(const QString& s, bool front, bool back) {
    qsizetype b = 0, e = s.size();
    while (front && b < e && s[b] == u' ') ++b;
    while (back && e > b && s[e - 1] == u' ') --e;
    return s.mid(b, e - b);
}

vb::Variant trim(const FunctionArgs& a) {
    return a[0].isNull() ? a[0] : vb::Variant(trimmed(text(a, 0), true, true));
}
vb::Variant ltrim(const FunctionArgs& a) {
    return a[0].isNull() ? a[0] : vb::Variant(trimmed(text(a, 0), true, false));
}
vb::Variant rtrim(const FunctionArgs& a) {
    return a[0].isNull() ? a[0] : vb::Variant(trimmed(text(a, 0), false, true));
}
vb::Variant ucase(const FunctionArgs& a) { return a[0].isNull() ? a[0] : vb::Variant(text(a, 0).toUpper()); }
vb::Variant lcase(const FunctionArgs& a) { return a[0].isNull() ? a[0] : vb::Variant(text(a, 0).toLower()); }

vb::Variant strconv(const FunctionArgs& a) {
    if (a[0].isNull()) return vb::Variant::null();
    return vb::StrConv(text(a, 0), vb::CLng(a[1]));
}

// Format of Null is Null in a query (the '&' that usually follows makes it "").
vb::Variant format(const FunctionArgs& a) {
    const vb::Variant v = a.dateOrValue(0);
    if (v.isNull()) return v;
    return vb::Format(v, a.count() > 1 && !a[1].isNull() ? vb::CStr(a[1]) : QString());
}

// Jet's patterns through ADO use % and _; the Like operator's * ? # and [...] work as well.
// Letters compare without regard to case, as Jet compares texts.
QString likePattern(const QString& pattern) {
    QString out;
    bool inList = false;
    for (const QChar c : pattern) {
        if (inList) {
            inList = c != u']';
            out += c;
        } else if (c == u'[') {
            inList = true;
            out += c;
        } else {
            out += c == u'%' ? u'*' : c == u'_' ? u'?' : c;
        }
    }
    return out.toUpper();
}

// A text argument as the value runtime reads it, taken as it stands unless it has the form of an
// ISO date (which is read as that date): the statement's LIKE runs for every row it tests.
QString likeText(const FunctionArgs& args, sqlite3_value* value, int i) {
    if (sqlite3_value_type(value) == SQLITE_TEXT) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
        const int bytes = sqlite3_value_bytes(value);
        if (!((bytes == 10 || bytes == 19) && text[4] == '-')) return QString::fromUtf8(text, bytes);
    }
    return vb::CStr(args.dateOrValue(i));
}

// like(pattern, subject): Jet's Like; Null when either is Null, else 1 or 0 like SQLite's
// comparisons (the translator turns a comparison used as a value into -1/0).
void like(sqlite3_context* context, int argc, sqlite3_value** argv) {
    try {
        if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL)
            return sqlite3_result_null(context);
        const FunctionArgs args(argc, argv);
        const vb::LikePattern pattern(likePattern(likeText(args, argv[0], 0)));
        sqlite3_result_int(context, pattern.matches(likeText(args, argv[1], 1).toUpper()) ? 1 : 0);
    } catch (...) {
        reportFunctionError(context, vb::currentError());
    }
}

}  // namespace

void registerTextFunctions(sqlite3* db) {
    addScalar(db, "jet_mid", 2, 3, mid);
    addScalar(db, "jet_left", 2, 2, left);
    addScalar(db, "jet_right", 2, 2, right);
    addScalar(db, "jet_len", 1, 1, len);
    addScalar(db, "jet_instr", 2, 4, instr);
    addScalar(db, "jet_trim", 1, 1, trim);
    addScalar(db, "jet_ltrim", 1, 1, ltrim);
    addScalar(db, "jet_rtrim", 1, 1, rtrim);
    addScalar(db, "jet_ucase", 1, 1, ucase);
    addScalar(db, "jet_lcase", 1, 1, lcase);
    addScalar(db, "jet_strconv", 2, 2, strconv);
    addScalar(db, "jet_format", 1, 2, format);
    // With ESCAPE (SQLite's own statements) the built-in LIKE stays.
    if (sqlite3_create_function_v2(db, "like", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, &like, nullptr,
                                   nullptr, nullptr) != SQLITE_OK)
        raiseSqlite(db);
}

}  // namespace jet
