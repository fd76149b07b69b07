/*
 * Writes the three texts to the company file with a single UPDATE that has no WHERE clause, then
 * copies them to the globals. An error thrown by the database skips the copying and becomes the
 * returned text.
 */
#include "client/reports/statements/決算書会社情報.h"

#include "client/context/M関数_会社.h"
#include "client/context/ProgramGlobals.h"
#include "runtime/jet/Database.h"
#include "runtime/jet/Query.h"
#include "runtime/vb/Error.h"

QString sf会社情報登録(const QString& 会社名, const QString& 住所1, const QString& 住所2) {
    return vb::trap(QStringLiteral("sf会社情報登録 "), [&] {
        if (gDataBase.M_MDBorSQL_Kaimo != 0) return QString();
        jet::Database company = jet::Database::open(gDataBase.M_MDB_Dir_Kaimo, gDBPassword);
        jet::Query q =
            company.query(QStringLiteral("UPDATE T_会社情報 SET T_会社情報.決算書会社名 = ?, "
                                         "T_会社情報.決算書住所1 = ?, T_会社情報.決算書住所2 = ?;"));
        q.bind(1, vb::Variant(会社名));
        q.bind(2, vb::Variant(住所1));
        q.bind(3, vb::Variant(住所2));
        // Stepping the query carries out the update; there are no rows to handle.
        while (q.next()) {
        }
        g決算書会社名 = 会社名;
        g決算書住所1 = 住所1;
        g決算書住所2 = 住所2;
        return QString();
    });
}
