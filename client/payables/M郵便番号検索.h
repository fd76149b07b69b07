#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The queries of the postal-code search on the codes database (gCodeConnection). The operator's
// texts are written into the statements as quoted literals, and the search text is matched
// literally: "%", "_" and the other pattern characters it holds mean themselves. Rows are kept in
// the order the statements return them and found again by their position, so two rows with the same
// text are both listed. Every procedure returns a result string; on failure its list keeps the rows
// read before.
namespace postal {

// A row of the town list or of the search hits: the postcode (郵便番号8) and the text shown.
struct Place {
    QString postcode;
    QString text;
    friend bool operator==(const Place&, const Place&) = default;
};

// Prefecture names in the order of their reading.
QString sfSetCol都道府県(QStringList& prefectures);
// The cities of the prefecture by reading (none, and no query, for an empty prefecture).
QString sfSetCol市区町村(const QString& prefecture, QStringList& cities);
// The towns of the city by reading; an empty town is shown as "以下に掲載がない場合".
QString sfSetCol地名(const QString& prefecture, const QString& city, QList<Place>& towns);
// The places of the prefecture whose city and town contain the text as typed (none, and no query,
// for an empty prefecture or a text of blanks only).
QString sfSetCol地名検索(const QString& prefecture, const QString& text, QList<Place>& hits);

// The text as a pattern that matches itself: each pattern character in brackets.
QString literalPattern(const QString& text);

}  // namespace postal
