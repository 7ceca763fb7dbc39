/*
 * Gives the plant database tests their way in: a session prepared with the role, language and
 * company statements, small reads over it, and two helpers that run outside programs. The reads
 * use the caller's Connection, so openStationSession has to come first. Administrator SQL and
 * demo-db run as child processes found through RASTRO_CLUSTER, so they share neither session nor
 * transaction with that connection and see only what it has committed.
 */
#include "tests/plantdb/plant_fixture.h"

#include "data/RotinasComuns_Sql.h"
#include "data/U_Global_Library_Sql.h"
#include "tests/support/test_database.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QtTest>

using namespace rastro::db;

namespace rastro::test {

void openStationSession(Connection &conn, double company)
{
    openTestDatabase(conn);
    // The stand-in's role has no password; the text carries one all the same.
    conn.execute(QString::fromUtf8(data::sql::SQL_SetRolePrefixo) + QStringLiteral("naoUsada1"));
    conn.execute(QString::fromUtf8(data::sql::SQL_SetNlsParameters));
    Query q(conn, QString::fromUtf8(data::sql::SQL_SetEmpresa));
    q.bind(QStringLiteral("empresa"), company, ParamType::Float);
    q.execute();
}

QDateTime serverNow(Connection &conn)
{
    Query q(conn, QString::fromUtf8(data::sql::SQL_DataHoraServidor));
    q.open();
    return q.value(QStringLiteral("Data")).toDateTime();
}

QVariant scalar(Connection &conn, const QString &oracleSql)
{
    Query q(conn, oracleSql);
    q.open();
    // A missing row gives a null QVariant, whose toInt() is 0, so a caller that must tell it from
    // a stored zero has to test isNull().
    return q.isEmpty() ? QVariant() : q.value(0);
}

QString adminSql(const QString &sql)
{
    const QString cluster = qEnvironmentVariable("RASTRO_CLUSTER");
    const QString db = qEnvironmentVariable("RASTRO_TEST_DB");
    if (cluster.isEmpty() || db.isEmpty())
        qFatal("RASTRO_CLUSTER and RASTRO_TEST_DB are not set: run this test through tests/with-database");
    QProcess p;
    p.start(cluster, {QStringLiteral("psql"), db, QStringLiteral("-tA"), QStringLiteral("-c"), sql});
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        qFatal("administrator SQL failed: %s\n%s", qPrintable(sql), p.readAllStandardError().constData());
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

int demoDb(const QStringList &args, QString *err)
{
    const QString cluster = qEnvironmentVariable("RASTRO_CLUSTER");
    if (cluster.isEmpty())
        qFatal("RASTRO_CLUSTER is not set: run this test through tests/with-database");
    QProcess p;
    p.start(QFileInfo(cluster).dir().filePath(QStringLiteral("demo-db")), args);
    // A timeout or crash returns before *err is written, so with -1 the caller's string keeps its
    // old content.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit) return -1;
    if (err) *err = QString::fromUtf8(p.readAllStandardError());
    return p.exitCode();
}

} // namespace rastro::test
