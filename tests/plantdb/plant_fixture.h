#pragma once
// Sessions on the stand-in opened the way the module opens its own: role,
// language settings, company (the after-connect steps), plus a way to act as
// the database administrator for what the application may not touch.

#include "platform/db/query.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace rastro::test {

// Opens conn on the test database and runs the after-connect steps with
// the company bound as a float.
void openStationSession(rastro::db::Connection &conn, double company);

// The server's date-time (SYSDATE) and the date of the demo day.
QDateTime serverNow(rastro::db::Connection &conn);
inline QDate serverToday(rastro::db::Connection &conn) { return serverNow(conn).date(); }

// One value of a statement without parameters (null when no row).
QVariant scalar(rastro::db::Connection &conn, const QString &oracleSql);

// Runs SQL on the test database as its administrator (psql through the
// cluster script); returns psql's unaligned output. Fails the test on error.
QString adminSql(const QString &sql);

// Runs plantdb/demo-db with args; returns its exit code (-1 when it did not
// run to its end), its standard error in *err when given.
int demoDb(const QStringList &args, QString *err = nullptr);

} // namespace rastro::test
