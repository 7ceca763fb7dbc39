#pragma once
// A database connection over Qt SQL: ODBC by default, the driver a setting.

#include "platform/db/oracle_dialect.h"
#include "platform/db/sql_params.h"

#include <QHash>
#include <QPair>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>

#include <functional>
#include <memory>
#include <stdexcept>

namespace rastro::db {

// A failure the database or its driver reported; the message is their text.
class DbError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class Dialect { Unknown, Oracle, PostgreSQL };

// A statement as it goes to the driver: in the server's dialect, with '?'.
struct DriverStatement {
    PositionalSql positional;
    bool commitAfter = false;
};

class Connection {
public:
    // qtName: the Qt SQL connection name; a unique one is made when empty.
    explicit Connection(const QString &qtName = {}, const QString &driver = QStringLiteral("QODBC"));
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    // database: an ODBC connection text ("DRIVER=...;SERVER=...") or a DSN.
    // Throws DbError with the driver's text; the connection stays closed then.
    void open(const QString &database, const QString &user, const QString &password);
    void close();
    bool isOpen() const;

    Dialect dialect() const { return dialect_; }
    QString qtName() const { return qtName_; }
    QSqlDatabase database() const;

    void startTransaction();
    // A failed commit or rollback throws DbError and leaves no transaction
    // open: the server has ended it, and the next one starts cleanly.
    void commit();
    void rollback();
    // Rolls back whatever is open, then starts a new transaction.
    void restartTransaction();
    bool inTransaction() const { return inTransaction_; }

    // The text for the driver, translated once per distinct text. A text
    // the translation refuses throws DbError naming the construct.
    // numeric: parameters (upper case) bound as doubles. psqlODBC sends a
    // double as float8, and a NUMBER column compared with a float8 is cast
    // to it, so its index goes unused: on PostgreSQL these go as numeric.
    const DriverStatement &driverStatement(const QString &moduleSql, const QStringList &numeric = {});

    // Runs a statement without parameters or result rows; throws DbError.
    void execute(const QString &moduleSql);

    // Counts each opening: a statement prepared on an earlier one is
    // prepared again.
    quint64 generation() const { return generation_; }
    // Statements run on this connection (queries opened and executed), for
    // benchmarks that count them.
    quint64 statementCount() const { return statementCount_; }
    // Called with each statement's driver text just before it runs: a seam
    // for tests that fail a connection at a given statement.
    using StatementObserver = std::function<void(const QString &driverSql)>;
    void setStatementObserver(StatementObserver observer) { observer_ = std::move(observer); }
    // What Query and execute call before a statement runs.
    void aboutToRun(const QString &driverSql);
    // What Query and execute call when a statement fails.
    void statementFailed();
    // True when a trivial statement still runs: after a failure, whether the
    // session is still there.
    bool isAlive();

    // The open connection registered under a Qt SQL connection name, or null.
    static Connection *registered(const QString &qtName);

private:
    Dialect detectDialect();
    [[noreturn]] void fail(const QString &what, const QSqlError &err) const;
    void leaveFailedTransaction();

    static constexpr qsizetype kMaxCachedStatements = 2000;

    QString qtName_;
    QString driver_;
    Dialect dialect_ = Dialect::Unknown;
    bool inTransaction_ = false;
    bool failedInTransaction_ = false;
    quint64 generation_ = 0;
    quint64 statementCount_ = 0;
    StatementObserver observer_;
    // By text and the numeric parameters' names, in the text's order.
    QHash<QPair<QString, QString>, DriverStatement> statements_;
};

} // namespace rastro::db
