/*
 * Classifies column types by their ADO number for the rest of the layer: one switch gives the byte
 * size of fixed-length types, the other says which types hold text, and FieldDef asks the latter
 * about its own type.
 */
#include "runtime/ado/FieldDef.h"

namespace ado {

bool FieldDef::isText() const { return isTextType(type); }

int32_t fixedSizeOf(int32_t type) {
    switch (type) {
        case adTinyInt:
        case adUnsignedTinyInt:
            return 1;
        case adSmallInt:
        case adUnsignedSmallInt:
        case adBoolean:
            return 2;
        case adInteger:
        case adUnsignedInt:
        case adSingle:
            return 4;
        case adDouble:
        case adCurrency:
        case adDate:
        case adBigInt:
        case adUnsignedBigInt:
            return 8;
        case adGUID:
        case adVariant:
        case adDecimal:
        case adNumeric:
            return 16;
        // Texts and other types without a size land here, so Fields::append with size 0 records 4
        // for adInteger but 0 for adVarWChar.
        default:
            return 0;
    }
}

bool isTextType(int32_t type) {
    switch (type) {
        case adBSTR:
        case adChar:
        case adWChar:
        case adVarChar:
        case adVarWChar:
        case adLongVarChar:
        case adLongVarWChar:
            return true;
        default:
            return false;
    }
}

}  // namespace ado
