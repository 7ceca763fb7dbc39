/*
 * Wraps one named Qt SQL connection and carries the application's statements to whichever server
 * answers. Opening finds the server's dialect, which decides whether a text is translated for
 * PostgreSQL or only has its parameters made positional; the result is cached. Running a statement
 * first reports it to the counter and observer, and a failure inside a transaction is remembered,
 * because commit uses that memory to check that the session still exists. The transaction flags
 * are kept here, so transactions have to begin and end through these methods. A process-wide table
 * finds open connections by Qt name.
 */
#include "platform/db/connection.h"

#include <QAtomicInt>
#include <QMutex>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

#include <sql.h>
#include <sqlext.h>

namespace rastro::db {

namespace {
// Holds plain pointers without owning them: open() adds an entry and close() removes it, which the
// destructor relies on to leave no dangling pointer.
QHash<QString, Connection *> &registry()
{
    static QHash<QString, Connection *> map;
    return map;
}

QString errorText(const QSqlError &err)
{
    // The server's own message is preferred, then the driver's, then Qt's combined text. All three
    // may be empty, and fail() then falls back on its own wording.
    QString text = err.databaseText().trimmed();
    if (text.isEmpty()) text = err.driverText().trimmed();
    if (text.isEmpty()) text = err.text().trimmed();
    return text;
}
} // namespace

Connection::Connection(const QString &qtName, const QString &driver) : qtName_(qtName), driver_(driver)
{
    static QAtomicInt counter;
    if (qtName_.isEmpty()) qtName_ = QStringLiteral("rastro-db-%1").arg(counter.fetchAndAddRelaxed(1));
}

Connection::~Connection()
{
    close();
}

QSqlDatabase Connection::database() const
{
    // The false keeps Qt from opening a closed connection as a side effect of asking for its
    // handle.
    return QSqlDatabase::database(qtName_, false);
}

bool Connection::isOpen() const
{
    return QSqlDatabase::contains(qtName_) && database().isOpen();
}

void Connection::fail(const QString &what, const QSqlError &err) const
{
    const QString text = errorText(err);
    throw DbError((text.isEmpty() ? what : text).toStdString());
}

void Connection::open(const QString &databaseName, const QString &user, const QString &password)
{
    close();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(driver_, qtName_);
        if (!db.isValid()) {
            QSqlDatabase::removeDatabase(qtName_);
            throw DbError(QStringLiteral("Driver %1 is not available").arg(driver_).toStdString());
        }
        db.setDatabaseName(databaseName);
        db.setUserName(user);
        db.setPassword(password);
        if (!db.open()) {
            const QSqlError err = db.lastError();
            // Qt wants no live handle when a connection is removed, so this one is emptied first;
            // the error was copied out before that.
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(qtName_);
            fail(QStringLiteral("Could not connect"), err);
        }
    }
    // Has to precede the first execute(), since driverStatement() reads dialect_ to decide whether
    // to translate. The cache is cleared because its texts may be in the previous server's
    // dialect.
    dialect_ = detectDialect();
    statements_.clear();
    ++generation_;
    registry().insert(qtName_, this);
    if (dialect_ == Dialect::PostgreSQL) {
        // orafce's functions must win over PostgreSQL's own, and the
        // stand-in's Oracle behaviours over both.
        execute(QStringLiteral("SET search_path = oracle, standin, pg_catalog, public"));
    }
}

Dialect Connection::detectDialect()
{
    QString name;
    const QVariant h = database().driver()->handle();
    if (h.isValid() && qstrcmp(h.typeName(), "void*") == 0 && driver_ == QLatin1String("QODBC")) {
        SQLHDBC hdbc = *static_cast<SQLHDBC const *>(h.constData());
        SQLWCHAR buf[128] = {};
        SQLSMALLINT len = 0;
        // ODBC can front different servers, so the server is asked for its name. The length comes
        // back in bytes: "PostgreSQL" gives 20, divided by 2 for 10 characters.
        if (hdbc && SQL_SUCCEEDED(SQLGetInfoW(hdbc, SQL_DBMS_NAME, buf, sizeof buf, &len))) {
            // SQLWCHAR is 16-bit under unixODBC.
            name = QString::fromUtf16(reinterpret_cast<const char16_t *>(buf),
                                      len / qsizetype(sizeof(SQLWCHAR)));
        }
    } else if (driver_ == QLatin1String("QOCI")) {
        return Dialect::Oracle;
    } else if (driver_ == QLatin1String("QPSQL")) {
        return Dialect::PostgreSQL;
    }
    if (name.contains(QLatin1String("PostgreSQL"), Qt::CaseInsensitive)) return Dialect::PostgreSQL;
    if (name.contains(QLatin1String("Oracle"), Qt::CaseInsensitive)) return Dialect::Oracle;
    // Unknown is not an error: driverStatement() then leaves the SQL untranslated and only makes
    // its parameters positional.
    return Dialect::Unknown;
}

void Connection::close()
{
    registry().remove(qtName_);
    if (QSqlDatabase::contains(qtName_)) {
        {
            // The inner block destroys this handle before removeDatabase() runs, which Qt
            // requires.
            QSqlDatabase db = database();
            if (db.isOpen()) {
                if (inTransaction_) db.rollback();
                db.close();
            }
        }
        QSqlDatabase::removeDatabase(qtName_);
    }
    inTransaction_ = false;
    dialect_ = Dialect::Unknown;
}

void Connection::startTransaction()
{
    if (inTransaction_) throw DbError("A transaction is already open");
    QSqlDatabase db = database();
    if (!db.transaction()) fail(QStringLiteral("Could not start a transaction"), db.lastError());
    inTransaction_ = true;
    // Failures of an earlier transaction must not make this one's commit probe the session.
    failedInTransaction_ = false;
}

void Connection::commit()
{
    QSqlDatabase db = database();
    // Once the driver has lost its session it forgets the transaction and
    // reports a commit of nothing as a success: a statement that failed in
    // the transaction may have been that loss.
    if (failedInTransaction_ && !isAlive()) {
        leaveFailedTransaction();
        throw DbError("Could not commit: the connection to the database was lost during the transaction");
    }
    if (db.commit()) {
        inTransaction_ = false;
        return;
    }
    // The server has ended the transaction (a deferred constraint, a lost
    // connection), but the driver is still in manual-commit mode: what ran
    // next would wait for a commit that never comes.
    const QSqlError err = db.lastError();
    leaveFailedTransaction();
    fail(QStringLiteral("Could not commit"), err);
}

void Connection::rollback()
{
    QSqlDatabase db = database();
    if (db.rollback()) {
        inTransaction_ = false;
        return;
    }
    // Read before leaveFailedTransaction(), whose own rollback attempt can replace the driver's
    // last error.
    const QSqlError err = db.lastError();
    leaveFailedTransaction();
    fail(QStringLiteral("Could not roll back"), err);
}

void Connection::leaveFailedTransaction()
{
    inTransaction_ = false;
    QSqlDatabase db = database();
    if (db.rollback()) return;   // Qt's rollback also restores auto-commit
    const QVariant h = db.driver() ? db.driver()->handle() : QVariant();
    // Qt could not restore auto-commit, so it is set directly on the ODBC handle. The result is
    // ignored, as the session may be gone.
    if (h.isValid() && qstrcmp(h.typeName(), "void*") == 0 && driver_ == QLatin1String("QODBC")) {
        SQLHDBC hdbc = *static_cast<SQLHDBC const *>(h.constData());
        if (hdbc) SQLSetConnectAttr(hdbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), 0);
    }
}

void Connection::restartTransaction()
{
    if (inTransaction_) rollback();
    startTransaction();
}

// The returned reference points into the cache, so a later call that clears or grows the cache can
// invalidate it: use it before asking for another statement.
const DriverStatement &Connection::driverStatement(const QString &moduleSql, const QStringList &numeric)
{
    const bool postgres = dialect_ == Dialect::PostgreSQL;
    const QPair<QString, QString> key(moduleSql, postgres ? numeric.join(u',') : QString());
    auto it = statements_.constFind(key);
    if (it != statements_.constEnd()) return *it;
    // Search dialogs build a new text per search: keep the cache bounded.
    if (statements_.size() >= kMaxCachedStatements) statements_.clear();
    DriverStatement st;
    if (postgres) {
        Translation t;
        try {
            t = translateOracleToPostgres(moduleSql.toStdString());
        } catch (const TranslationError &e) {
            throw DbError(std::string("SQL not supported on this database: ") + e.what());
        }
        st.positional = toPositional(QString::fromStdString(t.sql), numeric);
        st.commitAfter = t.commitAfter;
    } else {
        st.positional = toPositional(moduleSql);
    }
    return *statements_.insert(key, std::move(st));
}

void Connection::execute(const QString &moduleSql)
{
    const DriverStatement &st = driverStatement(moduleSql);
    if (!st.positional.positions.isEmpty())
        throw DbError(QStringLiteral("Statement needs parameters: %1").arg(st.positional.names.join(u", ")).toStdString());
    QSqlQuery q(database());
    aboutToRun(st.positional.sql);
    // Prepared, not run directly: run directly, a statement that does not
    // parse slips past psqlODBC's statement-level rollback and the server
    // aborts the whole transaction.
    if (!q.prepare(st.positional.sql) || !q.exec()) {
        // Must come before fail(), which throws.
        statementFailed();
        fail(QStringLiteral("Statement failed"), q.lastError());
    }
    // Outside a transaction the driver's auto-commit has already made the statement permanent, so
    // the block's COMMIT needs nothing more.
    if (st.commitAfter && inTransaction_) commit();
}

void Connection::aboutToRun(const QString &driverSql)
{
    ++statementCount_;
    if (observer_) observer_(driverSql);
}

void Connection::statementFailed()
{
    if (inTransaction_) failedInTransaction_ = true;
}

bool Connection::isAlive()
{
    if (!isOpen()) return false;
    // Bypasses aboutToRun(), so the probe neither changes the statement count nor reaches the
    // observer.
    QSqlQuery q(database());
    return q.exec(QStringLiteral("SELECT 1"));
}

Connection *Connection::registered(const QString &qtName)
{
    return registry().value(qtName, nullptr);
}

} // namespace rastro::db
