#pragma once

#include <QString>
#include <QStringList>

namespace orvanta::schema {

// Splits a script of Jet statements into single statements: a statement ends with the ';' that
// closes a line outside quotes and brackets; lines that start with "--" are comments. The ';' is
// dropped, as the data runtime takes one statement without it.
QStringList splitJetScript(const QString& script);

}  // namespace orvanta::schema
