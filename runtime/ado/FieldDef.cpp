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

QString typeName(int32_t type) {
    struct Entry {
        int32_t number;
        const char* name;
    };
    static constexpr Entry kNames[] = {
        {20, "adBigInt"},
        {128, "adBinary"},
        {11, "adBoolean"},
        {8, "adBSTR"},
        {129, "adChar"},
        {6, "adCurrency"},
        {7, "adDate"},
        {133, "adDBDate"},
        {134, "adDBTime"},
        {135, "adDBTimeStamp"},
        {0, "adEmpty"},
        {72, "adGUID"},
        {9, "adIDispatch"},
        {3, "adInteger"},
        {13, "adIUnknown"},
        {205, "adLongVarBinary"},
        {201, "adLongVarChar"},
        {203, "adLongVarWChar"},
        {131, "adNumeric"},
        {14, "adDecimal"},
        {5, "adDouble"},
        {10, "adError"},
        {4, "adSingle"},
        {2, "adSmallInt"},
        {16, "adTinyInt"},
        {21, "adUnsignedBigInt"},
        {19, "adUnsignedInt"},
        {18, "adUnsignedSmallInt"},
        {17, "adUnsignedTinyInt"},
        {132, "adUserDefined"},
        {204, "adVarBinary"},
        {200, "adVarChar"},
        {12, "adVariant"},
        {202, "adVarWChar"},
        {130, "adWChar"},
        {136, "adChapter"},
    };
    for (const Entry& e : kNames) {
        if (e.number == type) return QString::fromLatin1(e.name);
    }
    return {};
}

}  // namespace ado
