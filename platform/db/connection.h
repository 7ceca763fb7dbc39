#pragma once
// A database connection over Qt SQL: ODBC by default, the driver a setting.

#include "platform/db/oracle_dialect.h"
#include "platform/db/sql_params.h"

#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>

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
    const DriverStatement &driverStatement(const QString &moduleSql);

    // Runs a statement without parameters or result rows; throws DbError.
    void execute(const QString &moduleSql);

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
    QHash<QString, DriverStatement> statements_;
};

} // namespace rastro::db
