/*
 * Decides whether an operator may open a company file, and turns a registry row into a data-source
 * record. The check reads the operators in use in one query and then compares name, password and
 * right in code. The conversion starts from a base record and overwrites what the row has columns
 * for. The two functions share no state, so neither depends on the other having run.
 */
#include "client/company/M会社を開く.h"

#include "client/context/ProgramGlobals.h"
#include "common/M安全なプロシージャ_Convert.h"
#include "common/M安全なプロシージャ_Tables.h"
#include "common/PasswordHash.h"
#include "runtime/ado/Recordset.h"
#include "runtime/vb/Collection.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

namespace opencompany {

Check checkOperator(int16_t mdbOrSql, const QString& path, const QString& name, const QString& password,
                    bool administrator) {
    vb::CollectionPtr rows;
    const QString read = sfCreateCollectionBySQL(
        QStringLiteral("SELECT T_社員.氏名, T_社員.パスワード, T_社員.権限管理 FROM T_社員 WHERE "
                       "(T_社員.削除 Is Null Or T_社員.削除<>1);"),
        mdbOrSql, path, QString(), rows, gDBPassword);
    if (!read.isEmpty() || !rows) return Check::CannotConnect;
    if (rows->count() == 0) return Check::NoOperators;
    // The collection counts from 1, while the columns in a row count from 0 in SELECT order: name,
    // password, right. A mismatch moves on to the next row instead of refusing, so if two
    // operators share a name, the second can still pass with its own password.
    for (int i = 1; i <= rows->count(); ++i) {
        const vb::Variant& row = rows->item(i);
        // Null is tested first because dfNullToStr would turn it into an empty string, which would
        // then equal an empty typed name.
        if (row(0).isNull() || dfNullToStr(row(0)) != name) continue;
        if (!password::verify(password, dfNullToStr(row(1)))) continue;
        // A missing right counts as 0. An operator with the correct password but no administrator
        // right ends as NotAuthorised, the same answer as for a wrong password.
        if (administrator && vb::CLng(dfNullToZero(row(2))) < 1) continue;
        return Check::Passed;
    }
    return Check::NotAuthorised;
}

namespace {
// The fallback is for a column the row does not have. A column that exists but holds Null gives an
// empty string, not the base value.
QString text(ado::Recordset& row, const char* column, const QString& otherwise) {
    const int index = row.fields().indexOf(QString::fromLatin1(column));
    return index < 0 ? otherwise : dfNullToStr(row.value(index));
}
// Follows the same rule as text: a Null in an existing column gives 0, and only an absent column
// gives the fallback.
int16_t number(ado::Recordset& row, const char* column, int16_t otherwise) {
    const int index = row.fields().indexOf(QString::fromLatin1(column));
    return index < 0 ? otherwise : vb::CInt(dfNullToZero(row.value(index)));
}
}  // namespace

DataBaseData rowAsDataSource(ado::Recordset& row, const DataBaseData& base) {
    DataBaseData d = base;
    d.DataBaseNo = number(row, "DataBaseNo", base.DataBaseNo);
    d.DataBaseType = text(row, "DataBaseType", base.DataBaseType);
// W serves both as column suffix and as member suffix, so Kaimo reads the column M_MDB_Dir_Kaimo
// into d.M_MDB_Dir_Kaimo. Spellings such as SeverName must therefore stay the same in the table
// and in DataBaseData.
#define ORVANTA_SYSTEM(W)                                                                        \
    d.M_MDBorSQL_##W = number(row, "M_MDBorSQL_" #W, base.M_MDBorSQL_##W);                       \
    d.M_MDB_Dir_##W = text(row, "M_MDB_Dir_" #W, base.M_MDB_Dir_##W);                            \
    d.M_SQL_SeverName_##W = text(row, "M_SQL_SeverName_" #W, base.M_SQL_SeverName_##W);          \
    d.M_SQL_DatabaseName_##W = text(row, "M_SQL_DatabaseName_" #W, base.M_SQL_DatabaseName_##W); \
    d.M_SQL_UserName_##W = text(row, "M_SQL_UserName_" #W, base.M_SQL_UserName_##W);             \
    d.M_SQL_Password_##W = text(row, "M_SQL_Password_" #W, base.M_SQL_Password_##W);             \
    d.M_ConnectionString_##W = text(row, "M_ConnectionString_" #W, base.M_ConnectionString_##W);
    ORVANTA_SYSTEM(Mirka)
    ORVANTA_SYSTEM(Kaimo)
    ORVANTA_SYSTEM(Navelo)
    ORVANTA_SYSTEM(Trivan)
#undef ORVANTA_SYSTEM
    // The compaction choice belongs to the company: another company's choice never carries over.
    d.CompactDatabase = number(row, "CompactDatabase", 0);
    return d;
}

}  // namespace opencompany
