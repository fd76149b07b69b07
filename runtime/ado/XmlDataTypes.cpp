/*
 * Maps field types to the type names of the XML rowset and back. forField gives the names to
 * write; adoTypeOf picks the field type from the names read, leaving strings and numbers to two
 * helpers. The two directions must stay in step: a pair changed in one needs the same change in
 * the other, or a field comes back with another type. The names alone do not settle strings and
 * binaries, which also need the long and fixed flags.
 */
#include "runtime/ado/XmlDataTypes.h"

using namespace Qt::StringLiterals;

namespace ado::xmltypes {

// Precision stays 0 for the types that are not numbers. Several types share a dtType and are told
// apart by dbType: "i8" alone is adBigInt, with "currency" it is adCurrency.
XmlType forField(int32_t adoType) {
    switch (adoType) {
        case adSmallInt:
            return {u"i2"_s, {}, 5};
        case adInteger:
            return {u"int"_s, {}, 10};
        case adSingle:
            return {u"r4"_s, {}, 7};
        case adDouble:
            return {u"float"_s, {}, 15};
        case adCurrency:
            return {u"i8"_s, u"currency"_s, 19};
        case adDate:
            return {u"dateTime"_s, u"variantdate"_s, 0};
        case adBSTR:
            return {u"string"_s, u"bstr"_s, 0};
        case adBoolean:
            return {u"boolean"_s, {}, 0};
        case adVariant:
            return {u"string"_s, u"variant"_s, 0};
        case adDecimal:
            return {u"number"_s, u"decimal"_s, 28};
        case adTinyInt:
            return {u"i1"_s, {}, 3};
        case adUnsignedTinyInt:
            return {u"ui1"_s, {}, 3};
        case adUnsignedSmallInt:
            return {u"ui2"_s, {}, 5};
        case adUnsignedInt:
            return {u"ui4"_s, {}, 10};
        case adBigInt:
            return {u"i8"_s, {}, 19};
        case adUnsignedBigInt:
            return {u"ui8"_s, {}, 20};
        case adGUID:
            return {u"uuid"_s, {}, 0};
        case adBinary:
        case adVarBinary:
        case adLongVarBinary:
            return {u"bin.hex"_s, {}, 0};
        // The three share one spelling; only the long and fixed flags given to adoTypeOf separate
        // them again.
        case adChar:
        case adVarChar:
        case adLongVarChar:
            return {u"string"_s, u"str"_s, 0};
        case adNumeric:
            return {u"number"_s, u"numeric"_s, 28};
        case adDBDate:
            return {u"date"_s, {}, 0};
        case adDBTime:
            return {u"time"_s, {}, 0};
        case adDBTimeStamp:
            return {u"dateTime"_s, u"timestamp"_s, 0};
        // The wide text types land here. An empty dbType is what makes stringType choose a wide
        // type on the way back.
        default:
            return {u"string"_s, {}, 0};
    }
}

namespace {

// "bstr" and "variant" decide alone, whatever the flags. Otherwise long wins over fixed: "str"
// with both set gives adLongVarChar.
int32_t stringType(const QString& dbType, bool isLong, bool isFixed) {
    if (dbType == u"bstr") return adBSTR;
    if (dbType == u"variant") return adVariant;
    if (dbType == u"str") return isLong ? adLongVarChar : (isFixed ? adChar : adVarChar);
    return isLong ? adLongVarWChar : (isFixed ? adWChar : adVarWChar);
}

int32_t numberType(const QString& dbType) {
    if (dbType == u"decimal") return adDecimal;
    if (dbType == u"currency") return adCurrency;
    // A number with a missing or unknown dbType counts as numeric.
    return adNumeric;
}

}  // namespace

int32_t adoTypeOf(const QString& dtType, const QString& dbType, bool isLong, bool isFixed) {
    // Only dtType is compared without regard to case, so "dateTime" as forField writes it matches
    // "datetime" below. dbType must match exactly.
    const QString t = dtType.toLower();
    if (t.isEmpty() || t == u"string") return stringType(dbType, isLong, isFixed);
    // Some spellings are only read, never written by forField: "i4" here, and "r8", "bin.base64"
    // and "variant" further down.
    if (t == u"int" || t == u"i4") return adInteger;
    if (t == u"i2") return adSmallInt;
    if (t == u"i1") return adTinyInt;
    if (t == u"ui1") return adUnsignedTinyInt;
    if (t == u"ui2") return adUnsignedSmallInt;
    if (t == u"ui4") return adUnsignedInt;
    if (t == u"ui8") return adUnsignedBigInt;
    if (t == u"i8") return dbType == u"currency" ? adCurrency : adBigInt;
    if (t == u"r4") return adSingle;
    if (t == u"float" || t == u"r8") return adDouble;
    if (t == u"number") return numberType(dbType);
    if (t == u"boolean") return adBoolean;
    if (t == u"datetime") return dbType == u"timestamp" ? adDBTimeStamp : adDate;
    if (t == u"date") return adDBDate;
    if (t == u"time") return adDBTime;
    if (t == u"uuid") return adGUID;
    if (t == u"bin.hex" || t == u"bin.base64")
        return isLong ? adLongVarBinary : (isFixed ? adBinary : adVarBinary);
    if (t == u"variant") return adVariant;
    // An unknown name is read as wide text of varying length, with both flags ignored.
    return adVarWChar;
}

}  // namespace ado::xmltypes
