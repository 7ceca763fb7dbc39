/*
 * Takes the test database's address and login from the environment, opens connections with them
 * and runs fixture SQL directly through Qt.
 */
#include "tests/support/test_database.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

namespace rastro::test {

namespace {
QString env(const char *name)
{
    const QString v = qEnvironmentVariable(name);
    // An empty variable counts as unset; qFatal ends the process, so callers never receive an
    // empty text.
    if (v.isEmpty())
        qFatal("%s is not set: run this test through ctest (tests/with-database)", name);
    return v;
}
} // namespace

QString odbcText() { return env("RASTRO_TEST_ODBC"); }
QString dbUser() { return env("RASTRO_DB_USER"); }
QString dbPassword() { return env("RASTRO_DB_PASSWORD"); }

void openTestDatabase(rastro::db::Connection &conn)
{
    conn.open(odbcText(), dbUser(), dbPassword());
}

void execNative(rastro::db::Connection &conn, const QString &sql)
{
    QSqlQuery q(conn.database());
    if (!q.exec(sql))
        throw rastro::db::DbError((sql + QStringLiteral(": ") + q.lastError().text()).toStdString());
}

} // namespace rastro::test
