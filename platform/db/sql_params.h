#pragma once
// :NAME parameters of the module's SQL, turned into the ODBC's positional '?'.

#include <QString>
#include <QStringList>

namespace rastro::db {

struct PositionalSql {
    QString sql;              // every :NAME replaced by ?
    QStringList positions;    // the name behind each ?, upper case, in order
    QStringList names;        // distinct names as first written, in order
};

// Strings, quoted identifiers and comments are left alone; "::" and ":=" are
// not parameters. A name is letters, digits and '_' after the colon.
// numeric: names (upper case) whose '?' becomes CAST(? AS NUMERIC).
PositionalSql toPositional(const QString &sql, const QStringList &numeric = {});

// The same text with PostgreSQL's numbered parameters: the k-th distinct
// name becomes $k (names as in PositionalSql::names).
PositionalSql toNumbered(const QString &sql);

} // namespace rastro::db
