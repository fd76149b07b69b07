/*
 * Hands SharedConnection the database's path and a larger log fold threshold; the Database itself
 * is only read.
 */
#include "runtime/jet/WorkFile.h"

#include "runtime/jet/Database.h"
#include "runtime/jet/SharedConnection.h"

namespace jet {

namespace {

constexpr int kWorkFileLogPages = 10000;

}  // namespace

void markWorkFile(const Database& db) { SharedConnection::setLogFoldPages(db.path(), kWorkFileLogPages); }

}  // namespace jet
