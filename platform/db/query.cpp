/*
 * Runs SQL with named parameters through Qt's SQL classes and keeps the whole result in memory.
 * setSql finds the parameter names and gives each an unbound slot; bind converts a value to its
 * declared type and fills the slot; run gets the driver's text from the connection, prepares it
 * when needed, binds the slots by position and copies out the rows. The prepared statement,
 * bindings and column list survive close, so the same text can run again with new values without
 * being prepared anew. Column reads work on the copied rows, not on the driver.
 */
#include "platform/db/query.h"

#include <QDate>
#include <QDateTime>
#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>

namespace rastro::db {

namespace {
QMetaType metaTypeOf(ParamType type)
{
    switch (type) {
    case ParamType::Float: return QMetaType(QMetaType::Double);
    case ParamType::Integer: return QMetaType(QMetaType::Int);
    case ParamType::String: return QMetaType(QMetaType::QString);
    case ParamType::Date: return QMetaType(QMetaType::QDate);
    case ParamType::DateTime: return QMetaType(QMetaType::QDateTime);
    }
    return {};
}

QVariant typedValue(const QVariant &value, ParamType type)
{
    const QMetaType target = metaTypeOf(type);
    // The null keeps its type: statement() looks at the type in each slot, so a null bound as
    // Float still counts as numeric.
    if (value.isNull()) return QVariant(target);
    switch (type) {
    case ParamType::Integer: {
        bool ok = false;
        const qlonglong v = value.toLongLong(&ok);
        if (!ok) throw DbError(QStringLiteral("Value '%1' is not an integer").arg(value.toString()).toStdString());
        // Values in int range bind as int and wider ones as qlonglong: 3000000000 is above
        // INT_MAX, so it stays 64-bit instead of being cut.
        if (v >= INT_MIN && v <= INT_MAX) return QVariant(int(v));
        return QVariant(v);
    }
    case ParamType::Float: {
        bool ok = false;
        const double v = value.toDouble(&ok);
        if (!ok) throw DbError(QStringLiteral("Value '%1' is not a number").arg(value.toString()).toStdString());
        return QVariant(v);
    }
    case ParamType::String: return QVariant(value.toString());
    case ParamType::Date: {
        // A date-time loses its time of day here: 5 March 14:30 binds as 5 March.
        const QDate d = value.metaType().id() == QMetaType::QDateTime ? value.toDateTime().date() : value.toDate();
        if (!d.isValid()) throw DbError(QStringLiteral("Value '%1' is not a date").arg(value.toString()).toStdString());
        return QVariant(d);
    }
    case ParamType::DateTime: {
        // startOfDay gives the first moment that exists on that day, which matters in time zones
        // where a clock change skips midnight.
        const QDateTime dt = value.metaType().id() == QMetaType::QDate ? value.toDate().startOfDay() : value.toDateTime();
        if (!dt.isValid()) throw DbError(QStringLiteral("Value '%1' is not a date-time").arg(value.toString()).toStdString());
        return QVariant(dt);
    }
    }
    return value;
}

// PostgreSQL folds unquoted names to lower case, Oracle to upper case.
QString oracleColumnName(const QString &name)
{
    // An upper-case letter means the name escaped PostgreSQL's folding, so its spelling is kept:
    // "lote" becomes "LOTE" but "Lote" stays.
    for (QChar c : name)
        if (c.isUpper()) return name;
    return name.toUpper();
}
} // namespace

// The connection is held by reference, so it must outlive the query.
Query::Query(Connection &connection, const QString &sql) : conn_(connection)
{
    setSql(sql);
}

void Query::setSql(const QString &sql)
{
    // Everything derived from the old text goes, bindings included, so bind has to come after
    // setSql.
    close();
    sql_ = sql;
    prepared_.reset();
    preparedText_.clear();
    columnsKnown_ = false;
    names_.clear();
    kinds_.clear();
    // Parameters are a property of the text, whatever the server's dialect.
    paramNames_ = toPositional(sql_).names;
    values_ = QList<QVariant>(paramNames_.size());
}

int Query::paramIndex(const QString &name) const
{
    // paramNames_ keeps the spelling of the text while the positions are in upper case; ignoring
    // case lets both find the same slot.
    for (int i = 0; i < paramNames_.size(); ++i)
        if (paramNames_.at(i).compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

void Query::clearBindings()
{
    // The slots become invalid rather than null, so run refuses the statement until its parameters
    // are bound again.
    values_ = QList<QVariant>(paramNames_.size());
}

QVariant Query::boundValue(const QString &name) const
{
    // An unknown name gives the same invalid value as an unbound one; unlike bind, this does not
    // throw.
    const int i = paramIndex(name);
    return i < 0 ? QVariant() : values_.at(i);
}

const DriverStatement &Query::statement()
{
    if (!conn_.isOpen()) throw DbError("The database connection is not open");
    // Parameters holding doubles are listed in upper case, the form in which toPositional looks
    // them up.
    QStringList numeric;
    for (int i = 0; i < paramNames_.size(); ++i)
        if (values_.at(i).metaType().id() == QMetaType::Double) numeric << paramNames_.at(i).toUpper();
    return conn_.driverStatement(sql_, numeric);
}

void Query::bind(const QString &name, const QVariant &value, ParamType type)
{
    const int index = paramIndex(name);
    if (index < 0) throw DbError(QStringLiteral("Parameter '%1' not found").arg(name).toStdString());
    // Conversion comes before the store, so a bad value such as "abc" for an Integer throws and
    // leaves the earlier binding in place.
    QVariant v = typedValue(value, type);
    // Oracle has no empty text: it is null there.
    if (type == ParamType::String && !v.isNull() && v.toString().isEmpty())
        v = QVariant(QMetaType(QMetaType::QString));
    values_[index] = v;
}

void Query::close()
{
    // With no rows and row_ at 0, eof() is true; -1 means that no affected-row count is known.
    open_ = false;
    rows_.clear();
    row_ = 0;
    rowsAffected_ = -1;
}

void Query::open()
{
    run(true);
}

void Query::execute()
{
    run(false);
}

void Query::run(bool wantRows)
{
    // Closing first means that a run that fails leaves no rows of the previous one behind.
    close();
    const DriverStatement &st = statement();
    // A statement prepared on an earlier opening of the connection is gone.
    if (!prepared_ || preparedText_ != st.positional.sql || preparedGeneration_ != conn_.generation()) {
        prepared_.emplace(conn_.database());
        // Not forward-only: psqlODBC then prepares without the parameters'
        // types, and a parameter the server cannot type fails.
        if (!prepared_->prepare(st.positional.sql)) {
            const QString text = prepared_->lastError().databaseText().trimmed();
            const QString err = text.isEmpty() ? prepared_->lastError().text() : text;
            // Dropping the statement makes the next run prepare again instead of executing one
            // that failed to prepare.
            prepared_.reset();
            conn_.statementFailed();
            throw DbError(err.toStdString());
        }
        preparedText_ = st.positional.sql;
        preparedGeneration_ = conn_.generation();
        columnsKnown_ = false;
        positionParam_.clear();
        // A name used twice has two positions but one slot: positions A, B, A with names A, B give
        // 0, 1, 0.
        for (const QString &position : st.positional.positions) positionParam_ << paramIndex(position);
    }
    QSqlQuery &q = *prepared_;
    for (int i = 0; i < st.positional.positions.size(); ++i) {
        const int param = positionParam_.at(i);
        // A bound null passes because a typed null is still valid; an unbound parameter stops
        // here, before anything is executed.
        if (param < 0 || !values_.at(param).isValid())
            throw DbError(QStringLiteral("No value for parameter '%1'").arg(st.positional.positions.at(i)).toStdString());
        q.bindValue(i, values_.at(param));
    }
    conn_.aboutToRun(st.positional.sql);
    if (!q.exec()) {
        conn_.statementFailed();
        const QString text = q.lastError().databaseText().trimmed();
        throw DbError((text.isEmpty() ? q.lastError().text() : text).toStdString());
    }
    if (!q.isSelect()) {
        rowsAffected_ = q.numRowsAffected();
    } else {
        const bool postgres = conn_.dialect() == Dialect::PostgreSQL;
        if (!columnsKnown_) {
            // The same prepared statement always has the same columns.
            names_.clear();
            kinds_.clear();
            const QSqlRecord rec = q.record();
            for (int i = 0; i < rec.count(); ++i) {
                const QSqlField f = rec.field(i);
                const QString name = postgres ? oracleColumnName(f.name()) : f.name();
                names_ << name;
                // QSqlField's length holds the declared digits and its precision the decimals, so
                // they are passed as precision and scale.
                kinds_ << mapColumnKind(f.typeID(), f.length(), f.precision(), f.metaType());
            }
            columnsKnown_ = true;
        }
        const int columns = int(names_.size());
        while (q.next()) {
            QList<QVariant> row;
            row.reserve(columns);
            for (int i = 0; i < columns; ++i) {
                // Empty text from PostgreSQL becomes null, in line with bind; convertToKind then
                // gives that null the column's type.
                QVariant v = q.value(i);
                if (postgres && v.metaType().id() == QMetaType::QString && !v.isNull() && v.toString().isEmpty())
                    v = QVariant();
                row << convertToKind(v, kinds_.at(i));
            }
            rows_ << std::move(row);
        }
    }
    // The rows are copied by now, so the result can be released while the statement stays prepared
    // for the next run.
    q.finish();
    // After execute the query does not count as open, even when the statement returned rows.
    open_ = wantRows;
    row_ = 0;
    if (st.commitAfter && conn_.inTransaction()) conn_.commit();
}

bool Query::first()
{
    row_ = 0;
    return !rows_.isEmpty();
}

bool Query::next()
{
    // row_ stops at the row count, so further calls keep returning false. Opening already stands
    // on the first row: with three rows, next gives true, true, false.
    if (row_ < rows_.size()) ++row_;
    return row_ < rows_.size();
}

bool Query::last()
{
    if (rows_.isEmpty()) return false;
    row_ = rows_.size() - 1;
    return true;
}

int Query::fieldIndex(const QString &name) const
{
    for (int i = 0; i < names_.size(); ++i)
        if (names_.at(i).compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

FieldKind Query::fieldKind(const QString &name) const
{
    const int i = fieldIndex(name);
    if (i < 0) throw DbError(QStringLiteral("Field '%1' not found").arg(name).toStdString());
    return kinds_.at(i);
}

QVariant Query::value(int i) const
{
    if (i < 0 || i >= names_.size()) throw DbError(QStringLiteral("Field %1 out of range").arg(i).toStdString());
    // Past the end the last row stays visible, as a dataset cursor does.
    if (rows_.isEmpty()) return convertToKind(QVariant(), kinds_.at(i));
    // With three rows and row_ at 3, the index is held at 2.
    return rows_.at(qMin(row_, rows_.size() - 1)).at(i);
}

QVariant Query::value(const QString &name) const
{
    const int i = fieldIndex(name);
    if (i < 0) throw DbError(QStringLiteral("Field '%1' not found").arg(name).toStdString());
    return value(i);
}

} // namespace rastro::db
