#pragma once

#include <QString>
#include <optional>

namespace jet {

// A column's Jet data type. The SQLite declared type of a column is the Jet type's own name
// (declared()), so the Jet type and size can be read back from the file:
//
//   Jet type            declared type     SQLite affinity   ADO type, defined size
//   Text(n)             TEXT(n)           TEXT              202 adVarWChar, n
//   Memo                LONGTEXT          TEXT              203 adLongVarWChar, 536870910
//   Long                LONG              NUMERIC           3 adInteger, 4
//   Integer (16 bit)    SHORT             NUMERIC           2 adSmallInt, 2
//   Byte                BYTE              NUMERIC           17 adUnsignedTinyInt, 1
//   Single              SINGLE            NUMERIC           4 adSingle, 4
//   Double              DOUBLE            REAL              5 adDouble, 8
//   Decimal(p,s)        DECIMAL(p,s)      NUMERIC           131 adNumeric, 19
//   Currency            CURRENCY          NUMERIC           6 adCurrency, 8
//   Date/Time           DATETIME          NUMERIC           7 adDate, 8 (stored as ISO text)
//   Yes/No              YESNO             NUMERIC           11 adBoolean, 2 (stored as -1/0)
//   AutoNumber          INTEGER PRIMARY KEY AUTOINCREMENT  3 adInteger, 4, auto-increment
//   GUID                GUID              NUMERIC           72 adGUID, 16
//   Binary(n)           BINARY(n)         NUMERIC           128 adBinary, n
//   OLE object          LONGBINARY        NUMERIC           205 adLongVarBinary, 1073741823
class JetType {
public:
    enum class Base {
        Text,
        Memo,
        Long,
        Integer,
        Byte,
        Single,
        Double,
        Decimal,
        Currency,
        DateTime,
        YesNo,
        Counter,
        Guid,
        Binary,
        LongBinary
    };

    JetType() = default;
    explicit JetType(Base base, int size = 0, int scale = 0);

    Base base() const { return base_; }
    // Text and binary length, decimal precision; 0 for the other types.
    int size() const { return size_; }
    int scale() const { return scale_; }

    // The SQLite declared type (for Counter: "INTEGER"; the column is then its table's
    // INTEGER PRIMARY KEY AUTOINCREMENT).
    QString declared() const;
    bool isText() const { return base_ == Base::Text || base_ == Base::Memo; }
    bool isCounter() const { return base_ == Base::Counter; }

    int adoType() const;
    int definedSize() const;

    bool operator==(const JetType&) const = default;

    // From a SQLite declared type: the names above, and for files written by other tools the
    // ordinary SQLite names (INTEGER, REAL, TEXT, BLOB, VARCHAR(n) ...). Counter when the column is
    // the table's auto-increment key.
    static JetType fromDeclared(const QString& declared, bool autoIncrementKey);
    // From a type name of Jet's DDL (TEXT, VARCHAR, CHAR, MEMO, LONGTEXT, LONG, INTEGER, INT, SHORT,
    // SMALLINT, BYTE, SINGLE, REAL, DOUBLE, FLOAT, CURRENCY, MONEY, DATETIME, DATE, YESNO, BIT,
    // COUNTER, AUTOINCREMENT, GUID, DECIMAL, NUMERIC, BINARY, LONGBINARY ...) with its optional size;
    // nullopt for an unknown name.
    static std::optional<JetType> fromDdl(const QString& name, int size = 0, int scale = 0);
    // From an ADO type code and defined size (as ADOX appends columns); nullopt for an unknown code.
    static std::optional<JetType> fromAdo(int adoType, int definedSize = 0);

private:
    Base base_ = Base::Text;
    int size_ = 255;
    int scale_ = 0;
};

}  // namespace jet
