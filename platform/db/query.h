#pragma once
// A named statement: SQL text with :NAME parameters, bound by name with a
// type, opened into rows or executed. Rows are fetched whole on open, so a
// query may move first, next and last freely and never holds a cursor.

#include "platform/db/connection.h"
#include "platform/db/type_mapping.h"

#include <QHash>
#include <QList>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace rastro::db {

enum class ParamType { Float, Integer, String, Date, DateTime };

class Query {
public:
    explicit Query(Connection &connection, const QString &sql = {});

    void setSql(const QString &sql);
    const QString &sql() const { return sql_; }
    // Distinct parameter names as the text writes them, in order.
    QStringList paramNames() const { return paramNames_; }

    // Names compare without regard to case. Binding a name the statement
    // lacks throws DbError naming it. A null value binds a typed null.
    void bind(const QString &name, const QVariant &value, ParamType type);
    void bindNull(const QString &name, ParamType type) { bind(name, QVariant(), type); }
    void clearBindings();
    // The value bound to name, of the type it was bound with (a typed null
    // for a null); invalid when nothing was bound.
    QVariant boundValue(const QString &name) const;

    void open();       // runs and fetches every row; positioned on the first
    void execute();    // runs a statement that returns no rows
    void close();
    bool isOpen() const { return open_; }
    int rowsAffected() const { return rowsAffected_; }

    bool first();
    bool next();       // false once past the last row
    bool last();
    bool eof() const { return row_ >= rows_.size(); }
    bool isEmpty() const { return rows_.isEmpty(); }
    int recordCount() const { return int(rows_.size()); }

    int fieldCount() const { return int(names_.size()); }
    QString fieldName(int i) const { return names_.at(i); }
    FieldKind fieldKind(int i) const { return kinds_.at(i); }
    int fieldIndex(const QString &name) const;          // -1 when absent
    FieldKind fieldKind(const QString &name) const;
    QVariant value(int i) const;
    QVariant value(const QString &name) const;          // throws DbError when absent
    bool isNull(const QString &name) const { return value(name).isNull(); }

private:
    void run(bool wantRows);
    int paramIndex(const QString &name) const;
    const DriverStatement &statement();

    Connection &conn_;
    QString sql_;
    std::optional<QSqlQuery> prepared_;
    QString preparedText_;
    quint64 preparedGeneration_ = 0;
    bool columnsKnown_ = false;           // of the prepared statement
    QStringList paramNames_;
    QList<QVariant> values_;              // by paramNames_ index; invalid = unbound
    QList<int> positionParam_;            // the paramNames_ index behind each '?'

    bool open_ = false;
    int rowsAffected_ = -1;
    QStringList names_;
    QList<FieldKind> kinds_;
    QList<QList<QVariant>> rows_;
    qsizetype row_ = 0;
};

} // namespace rastro::db
