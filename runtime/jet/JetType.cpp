/*
 * Converts column types between four notations: the JetType value, the declared type kept in the
 * SQLite file, the type names of Jet's DDL, and ADO type codes. The from... functions all build
 * their result through the constructor, which fills in default sizes and clears sizes that mean
 * nothing. fromDeclared() first tries the names that fromDdl() knows, apart from a few that mean
 * something else in a SQLite file, and then falls back on SQLite's affinity rules. So it always
 * yields a type, while fromDdl() and fromAdo() return nullopt for input they do not know.
 */
#include "runtime/jet/JetType.h"

#include <QHash>
#include <QRegularExpression>

namespace jet {

using Base = JetType::Base;

// Brings the size into a normal form: a missing or negative size becomes the default of its type,
// so Text with size 0 is Text(255). Types without a size get 0 for both size and scale, because
// the defaulted operator== compares all three fields and a stray size would make two equal types
// differ.
JetType::JetType(Base base, int size, int scale) : base_(base), size_(size), scale_(scale) {
    if (base_ == Base::Text && size_ <= 0) size_ = 255;
    if (base_ == Base::Binary && size_ <= 0) size_ = 510;
    if (base_ == Base::Decimal && size_ <= 0) size_ = 18;
    if (base_ != Base::Text && base_ != Base::Binary && base_ != Base::Decimal) size_ = scale_ = 0;
}

// The text must read back through fromDeclared() as the same type, so a changed name here needs a
// matching entry in ddlNames(). Counter is the exception: its "INTEGER" reads back as Long unless
// the caller passes the auto-increment flag.
QString JetType::declared() const {
    switch (base_) {
        case Base::Text:
            return QStringLiteral("TEXT(%1)").arg(size_);
        case Base::Memo:
            return QStringLiteral("LONGTEXT");
        case Base::Long:
            return QStringLiteral("LONG");
        case Base::Integer:
            return QStringLiteral("SHORT");
        case Base::Byte:
            return QStringLiteral("BYTE");
        case Base::Single:
            return QStringLiteral("SINGLE");
        case Base::Double:
            return QStringLiteral("DOUBLE");
        case Base::Decimal:
            return QStringLiteral("DECIMAL(%1,%2)").arg(size_).arg(scale_);
        case Base::Currency:
            return QStringLiteral("CURRENCY");
        case Base::DateTime:
            return QStringLiteral("DATETIME");
        case Base::YesNo:
            return QStringLiteral("YESNO");
        case Base::Counter:
            return QStringLiteral("INTEGER");
        case Base::Guid:
            return QStringLiteral("GUID");
        case Base::Binary:
            return QStringLiteral("BINARY(%1)").arg(size_);
        case Base::LongBinary:
            return QStringLiteral("LONGBINARY");
    }
    // Reached only when base_ holds none of the enumerators, since each case above returns.
    return {};
}

// Counter and Long share code 3, so the code alone does not tell an AutoNumber column; isCounter()
// does.
int JetType::adoType() const {
    switch (base_) {
        case Base::Text:
            return 202;
        case Base::Memo:
            return 203;
        case Base::Long:
        case Base::Counter:
            return 3;
        case Base::Integer:
            return 2;
        case Base::Byte:
            return 17;
        case Base::Single:
            return 4;
        case Base::Double:
            return 5;
        case Base::Decimal:
            return 131;
        case Base::Currency:
            return 6;
        case Base::DateTime:
            return 7;
        case Base::YesNo:
            return 11;
        case Base::Guid:
            return 72;
        case Base::Binary:
            return 128;
        case Base::LongBinary:
            return 205;
    }
    return 12;
}

// Only Text and Binary report their own length. Decimal gives 19 whatever its precision, so the
// precision has to come from size().
int JetType::definedSize() const {
    switch (base_) {
        case Base::Text:
        case Base::Binary:
            return size_;
        case Base::Memo:
            return 536870910;
        case Base::Long:
        case Base::Counter:
        case Base::Single:
            return 4;
        case Base::Integer:
        case Base::YesNo:
            return 2;
        case Base::Byte:
            return 1;
        case Base::Double:
        case Base::Currency:
        case Base::DateTime:
            return 8;
        case Base::Decimal:
            return 19;
        case Base::Guid:
            return 16;
        case Base::LongBinary:
            return 1073741823;
    }
    return 0;
}

namespace {

// Keys are in upper case, and a lookup must use the same case. The hash is built on the first call
// and shared after that. INTEGER is the 32-bit Long here, although Base::Integer is the 16-bit
// type.
const QHash<QString, Base>& ddlNames() {
    static const QHash<QString, Base> names{
        {u"TEXT"_qs, Base::Text},
        {u"VARCHAR"_qs, Base::Text},
        {u"CHAR"_qs, Base::Text},
        {u"CHARACTER"_qs, Base::Text},
        {u"NCHAR"_qs, Base::Text},
        {u"NVARCHAR"_qs, Base::Text},
        {u"STRING"_qs, Base::Text},
        {u"ALPHANUMERIC"_qs, Base::Text},
        {u"MEMO"_qs, Base::Memo},
        {u"LONGTEXT"_qs, Base::Memo},
        {u"NOTE"_qs, Base::Memo},
        {u"NTEXT"_qs, Base::Memo},
        {u"LONGCHAR"_qs, Base::Memo},
        {u"LONG"_qs, Base::Long},
        {u"INTEGER"_qs, Base::Long},
        {u"INT"_qs, Base::Long},
        {u"INTEGER4"_qs, Base::Long},
        {u"SHORT"_qs, Base::Integer},
        {u"SMALLINT"_qs, Base::Integer},
        {u"INTEGER2"_qs, Base::Integer},
        {u"BYTE"_qs, Base::Byte},
        {u"TINYINT"_qs, Base::Byte},
        {u"INTEGER1"_qs, Base::Byte},
        {u"SINGLE"_qs, Base::Single},
        {u"REAL"_qs, Base::Single},
        {u"FLOAT4"_qs, Base::Single},
        {u"IEEESINGLE"_qs, Base::Single},
        {u"DOUBLE"_qs, Base::Double},
        {u"FLOAT"_qs, Base::Double},
        {u"FLOAT8"_qs, Base::Double},
        {u"IEEEDOUBLE"_qs, Base::Double},
        {u"NUMBER"_qs, Base::Double},
        {u"DECIMAL"_qs, Base::Decimal},
        {u"NUMERIC"_qs, Base::Decimal},
        {u"DEC"_qs, Base::Decimal},
        {u"CURRENCY"_qs, Base::Currency},
        {u"MONEY"_qs, Base::Currency},
        {u"DATETIME"_qs, Base::DateTime},
        {u"DATE"_qs, Base::DateTime},
        {u"TIME"_qs, Base::DateTime},
        {u"TIMESTAMP"_qs, Base::DateTime},
        {u"YESNO"_qs, Base::YesNo},
        {u"BIT"_qs, Base::YesNo},
        {u"LOGICAL"_qs, Base::YesNo},
        {u"LOGICAL1"_qs, Base::YesNo},
        {u"BOOLEAN"_qs, Base::YesNo},
        {u"COUNTER"_qs, Base::Counter},
        {u"AUTOINCREMENT"_qs, Base::Counter},
        {u"IDENTITY"_qs, Base::Counter},
        {u"GUID"_qs, Base::Guid},
        {u"UNIQUEIDENTIFIER"_qs, Base::Guid},
        {u"BINARY"_qs, Base::Binary},
        {u"VARBINARY"_qs, Base::Binary},
        {u"LONGBINARY"_qs, Base::LongBinary},
        {u"OLEOBJECT"_qs, Base::LongBinary},
        {u"GENERAL"_qs, Base::LongBinary},
        {u"IMAGE"_qs, Base::LongBinary},
    };
    return names;
}

}  // namespace

std::optional<JetType> JetType::fromDdl(const QString& name, int size, int scale) {
    const auto it = ddlNames().constFind(name.toUpper());
    // Comparing the two iterators is valid because ddlNames() returns a reference to the same
    // static hash on both calls.
    if (it == ddlNames().constEnd()) return std::nullopt;
    return JetType(*it, size, scale);
}

// Goes from the most specific reading to the loosest: the key flag, the exceptions for SQLite
// names, the DDL names, then affinity by substring.
JetType JetType::fromDeclared(const QString& declared, bool autoIncrementKey) {
    if (autoIncrementKey) return JetType(Base::Counter);
    // Anchored at the start only, so words after the type are ignored: "VARCHAR(20) COLLATE
    // NOCASE" gives VARCHAR and 20. An absent size or scale is captured as empty text, which
    // toInt() turns into 0, and the constructor then applies its default.
    static const QRegularExpression re(
        QStringLiteral(R"(^\s*(\w+)\s*(?:\(\s*(\d+)\s*(?:,\s*(\d+)\s*)?\))?)"));
    const auto m = re.match(declared);
    if (m.hasMatch()) {
        // BLOB is not a DDL name and matches no substring test below, so without this line it
        // would end as Double.
        if (m.captured(1).compare(u"BLOB", Qt::CaseInsensitive) == 0) return JetType(Base::LongBinary);
        // Must come before fromDdl(), which reads REAL as Single; a REAL in SQLite is an 8-byte
        // number.
        if (m.captured(1).compare(u"REAL", Qt::CaseInsensitive) == 0) return JetType(Base::Double);
        if (auto t = fromDdl(m.captured(1), m.captured(2).toInt(), m.captured(3).toInt())) {
            // Plain SQLite TEXT has no length: Jet reads it as a memo.
            if (t->base() == Base::Text && m.captured(2).isEmpty() &&
                m.captured(1).compare(u"TEXT", Qt::CaseInsensitive) == 0)
                return JetType(Base::Memo);
            // The key flag is false here, so a column declared COUNTER does not number itself and
            // is read as a plain Long.
            return t->base() == Base::Counter ? JetType(Base::Long) : *t;
        }
    }
    // SQLite's affinity rules for anything else.
    const QString upper = declared.toUpper();
    // INT is tested first, as in SQLite, and the order decides names that match twice: "FLOATING
    // POINT" contains both INT and FLOA and becomes Long.
    if (upper.contains(u"INT")) return JetType(Base::Long);
    if (upper.contains(u"CHAR") || upper.contains(u"CLOB") || upper.contains(u"TEXT"))
        return JetType(Base::Memo);
    if (upper.contains(u"REAL") || upper.contains(u"FLOA") || upper.contains(u"DOUB"))
        return JetType(Base::Double);
    // SQLite gives a column without a declared type BLOB affinity, hence the binary type.
    if (upper.isEmpty()) return JetType(Base::LongBinary);
    return JetType(Base::Double);
}

// Several codes lead to one type, so a round trip may change the code: 200 becomes Text, whose
// adoType() is 202. The defined size matters only for Text and Binary, where 0 selects 255 or 510.
// Code 131 carries no precision here and gives Decimal(18,0), and code 3 is Long, never Counter,
// so the caller has to mark an auto-increment column itself.
std::optional<JetType> JetType::fromAdo(int adoType, int definedSize) {
    switch (adoType) {
        case 202:
        case 200:
        case 129:
        case 130:
            return JetType(Base::Text, definedSize);
        case 203:
        case 201:
            return JetType(Base::Memo);
        case 3:
            return JetType(Base::Long);
        case 2:
            return JetType(Base::Integer);
        case 16:
        case 17:
            return JetType(Base::Byte);
        case 4:
            return JetType(Base::Single);
        case 5:
            return JetType(Base::Double);
        case 6:
            return JetType(Base::Currency);
        case 7:
        case 133:
        case 135:
            return JetType(Base::DateTime);
        case 11:
            return JetType(Base::YesNo);
        case 72:
            return JetType(Base::Guid);
        case 131:
            return JetType(Base::Decimal);
        case 128:
        case 204:
            return JetType(Base::Binary, definedSize);
        case 205:
            return JetType(Base::LongBinary);
        default:
            return std::nullopt;
    }
}

}  // namespace jet
