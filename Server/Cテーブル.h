/*
 * Declares the Iテーブル implementation that looks up field lists and type names. Its only state is
 * the password, which the lookups apply to each connection they open, so it must be set before
 * them.
 */
#pragma once

#include "Server/Iテーブル.h"

class Cテーブル : public Iテーブル {
public:
    vb::Variant GetFieldNameType(const QString& ConnectionString, int16_t M_MDBorSQL_Kaimo,
                                 const vb::Variant& テーブル名) override;
    vb::Variant GetQueryNameType(const QString& ConnectionString, int16_t M_MDBorSQL_Kaimo,
                                 const vb::Variant& テーブル名) override;
    QString FieldType(int16_t intType) override;
    void setBrelmarPassword(const QString& password) override { password_ = password; }

private:
    /* The source is either a SELECT or a bare name, and errorSource is put into each ServerError
       raised here. */
    vb::Variant fieldList(const QString& connectionString, int16_t mdbOrSql, const QString& source,
                          const QString& errorSource, const QString& trapDescription);

    QString password_;
};
