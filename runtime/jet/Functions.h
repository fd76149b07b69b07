#pragma once

struct sqlite3;

namespace jet {

// Registers on the handle the Jet functions the translator calls (jet_iif, jet_nz, jet_format,
// jet_concat, jet_add ... the operators and Jet's built-in functions, with Jet's Null handling),
// LIKE with Jet's wildcards, the aggregates First and Last, and the collation JETTEXT of text
// columns. Raises vb::Error when SQLite refuses a registration.
void registerJetFunctions(sqlite3* db);

}  // namespace jet
