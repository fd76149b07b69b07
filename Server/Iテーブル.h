#pragma once

#include <QString>
#include <cstdint>

#include "runtime/vb/Variant.h"

// Field lists of tables and queries: per field its name, ADO type, defined size and attributes.
class Iテーブル {
public:
    virtual ~Iテーブル() = default;

    // Both raise ServerError on failure.
    virtual vb::Variant GetFieldNameType(const QString& ConnectionString, int16_t M_MDBorSQL_Kaimo,
                                         const vb::Variant& テーブル名) = 0;
    virtual vb::Variant GetQueryNameType(const QString& ConnectionString, int16_t M_MDBorSQL_Kaimo,
                                         const vb::Variant& テーブル名) = 0;
    virtual QString FieldType(int16_t intType) = 0;
    virtual void setBrelmarPassword(const QString& password) = 0;
};
