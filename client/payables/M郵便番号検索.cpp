/*
 * Fills the lists of prefectures, cities, towns and search hits from the postal-code tables. Each
 * list procedure builds one statement and hands it, with a small row reader, to eachRow, which
 * opens it, walks the rows and returns a failure chain if the open fails. The lists are cleared
 * before anything else, so rows of an earlier call never remain after a refused or failed one.
 */
#include "client/payables/M郵便番号検索.h"

#include "client/context/ProgramGlobals.h"
#include "common/M安全なプロシージャ_Convert.h"
#include "common/M安全なプロシージャ_Recordsets.h"
#include "common/M安全なプロシージャ_Result.h"
#include "common/M安全なプロシージャ_SqlLiteral.h"
#include "runtime/ado/Recordset.h"
#include "runtime/vb/Error.h"

namespace postal {

namespace {

QString quoted(const QString& text) { return dfSQLValue(vb::Variant(text)); }

// Opens the query read-only on the codes database and hands each row to `read`.
template <class Read>
QString eachRow(const QString& name, const QString& sql, Read&& read) {
    return vb::trap(name, [&]() -> QString {
        auto rst = std::make_shared<ado::Recordset>();
        // The Variant carries the shared pointer, so the callee opens this same recordset and the
        // loop below reads it through rst.
        if (const QString failed = sfOpenRecordsetBySQL(gCodeConnection, vb::Variant(rst), 1, 0, sql);
            !failed.isEmpty())
            return failed + QStringLiteral(" | ") +
                   dfSemCreate(name, -2, QStringLiteral("sfOpenRecordsetBySQL の呼び出しでエラー"),
                               QString());
        for (; !rst->eof(); rst->moveNext()) read(*rst);
        rst->close();
        return QString();
    });
}

}  // namespace

QString literalPattern(const QString& text) {
    QString out;
    for (const QChar c : text) {
        // Each character is handled once, so added brackets are not bracketed again: "50%_a"
        // becomes "50[%][_]a". A "]" needs no brackets because it has a meaning only after an open
        // "[", and that one is already enclosed.
        if (QStringLiteral("%_*?#[").contains(c)) {
            out += u'[';
            out += c;
            out += u']';
        } else {
            out += c;
        }
    }
    return out;
}

QString sfSetCol都道府県(QStringList& prefectures) {
    prefectures.clear();
    return eachRow(QStringLiteral("sfSetCol都道府県 "),
                   QStringLiteral("SELECT T_県名.県名 From T_県名 ORDER BY T_県名.ふりがな;"),
                   [&](const ado::Recordset& row) { prefectures << dfNullToStr(row.value(0)); });
}

QString sfSetCol市区町村(const QString& prefecture, QStringList& cities) {
    cities.clear();
    if (prefecture.isEmpty()) return {};
    // Grouping folds the many postcode rows of a city into one entry. The reading is part of the
    // group because the sort needs it, so a city stored with two readings appears twice. The
    // HAVING test also drops a Null reading, since a comparison with Null is not true.
    return eachRow(QStringLiteral("sfSetCol市区町村 "),
                   QStringLiteral("SELECT T_郵便番号.住所1 From T_郵便番号 Where (((T_郵便番号.県名) = ") +
                       quoted(prefecture) +
                       QStringLiteral(")) GROUP BY T_郵便番号.住所1, T_郵便番号.住所1カナ HAVING "
                                      "(((T_郵便番号.住所1カナ)<>'')) ORDER BY T_郵便番号.住所1カナ;"),
                   [&](const ado::Recordset& row) { cities << dfNullToStr(row.value(0)); });
}

QString sfSetCol地名(const QString& prefecture, const QString& city, QList<Place>& towns) {
    towns.clear();
    if (prefecture.isEmpty() || city.isEmpty()) return {};
    return eachRow(QStringLiteral("sfSetCol地名 "),
                   QStringLiteral("SELECT T_郵便番号.郵便番号8, T_郵便番号.住所2 From T_郵便番号 WHERE "
                                  "(((T_郵便番号.住所1カナ)<>'') AND ((T_郵便番号.県名)=") +
                       quoted(prefecture) + QStringLiteral(") AND ((T_郵便番号.住所1)=") + quoted(city) +
                       QStringLiteral(")) ORDER BY T_郵便番号.住所2カナ;"),
                   [&](const ado::Recordset& row) {
                       QString town = dfNullToStr(row.value(1));
                       // Replaced after the database has sorted, so the row stays at the place its
                       // 住所2カナ gave it.
                       if (town.isEmpty()) town = QStringLiteral("以下に掲載がない場合");
                       towns << Place{dfNullToStr(row.value(0)), town};
                   });
}

QString sfSetCol地名検索(const QString& prefecture, const QString& text, QList<Place>& hits) {
    hits.clear();
    if (prefecture.isEmpty() || text.trimmed().isEmpty()) return {};
    // The pattern characters are bracketed first and the two outer "%" added afterwards, so only
    // those act as wildcards. City and town are matched as one joined text, so a hit may span
    // both: "区丸" finds 千代田区 with 丸の内. Trimming serves only the blank test above; blanks typed
    // around the text take part in the match.
    return eachRow(
        QStringLiteral("sfSetCol地名検索 "),
        QStringLiteral("SELECT T_郵便番号.郵便番号8, [住所1] & [住所2] AS 住所 From T_郵便番号 WHERE "
                       "((([住所1] & [住所2]) Like ") +
            quoted(u'%' + literalPattern(text) + u'%') +
            QStringLiteral(") AND ((T_郵便番号.住所1カナ)<>'') AND ((T_郵便番号.県名)=") +
            quoted(prefecture) + QStringLiteral(")) ORDER BY T_郵便番号.住所1カナ, T_郵便番号.住所2カナ;"),
        [&](const ado::Recordset& row) {
            hits << Place{dfNullToStr(row.value(0)), dfNullToStr(row.value(1))};
        });
}

}  // namespace postal
