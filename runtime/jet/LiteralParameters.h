#pragma once

#include <QByteArray>
#include <QString>
#include <utility>
#include <vector>

#include "runtime/vb/Variant.h"

namespace jet {

struct Translation;

// A Jet statement with the values it compares or writes taken out as named parameters, so that the
// same statement with other values is translated and prepared once (Database::query, execute).
struct LiteralParameters {
    QString sql;  // the statement with @jet_lit1, @jet_lit2 ... in place of the values
    std::vector<std::pair<QByteArray, vb::Variant>> values;  // parameter name and value
};

// Takes out of a SELECT, INSERT, UPDATE or DELETE every whole number of up to nine digits and every
// text in single quotes that directly follows "=" or stands alone as an item of a VALUES list, and
// outside a SELECT also such dates (#...#). Each value is what SQLite reads from the literal the
// translator writes (a whole number as an integer, a text as its characters, a date as its ISO
// text), so the statement compares and stores exactly as before; a value that writes into a column
// is still checked by jet_store. Statements that carry parameters of their own or cannot be read
// come back unchanged, without values.
LiteralParameters parameterizeLiterals(const QString& jetSql);

// The translation of a statement with its values taken out (the same for all its values), and the
// values to bind; the statement's own translation, without values, when that of the statement
// without its values is of another kind (SELECT ... INTO, DDL). The translation is the cached one:
// valid until the next translation.
struct ParameterizedTranslation {
    const Translation* translation;
    std::vector<std::pair<QByteArray, vb::Variant>> values;
};
ParameterizedTranslation translateWithoutLiterals(const QString& jetSql);

}  // namespace jet
