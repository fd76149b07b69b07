#pragma once

#include "runtime/jet/Schema.h"
#include "runtime/jet/Tokenizer.h"

namespace jet {

// Parses one Jet DDL statement (CREATE TABLE, CREATE [UNIQUE] INDEX ... [WITH PRIMARY], ALTER TABLE
// ADD/ALTER/DROP [COLUMN], ADD/DROP CONSTRAINT, DROP TABLE, DROP INDEX ... ON ...). The tokens end
// with End and carry no trailing ';'. Raises the syntax error for anything else.
SchemaChange parseDdl(const Tokens& tokens);

}  // namespace jet
