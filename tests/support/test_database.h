#pragma once
// The database a test runs on (see tests/with-database).

#include "platform/db/connection.h"

#include <QString>

namespace rastro::test {

QString odbcText();
QString dbUser();
QString dbPassword();

// Opens conn on the test's database; fails the test (QFAIL-like abort)
// when the environment does not name one.
void openTestDatabase(rastro::db::Connection &conn);

// Runs SQL as written (PostgreSQL), for fixtures; throws on failure.
void execNative(rastro::db::Connection &conn, const QString &sql);

} // namespace rastro::test
