#pragma once
// How a result column arrives, from what the driver reports about it.

#include <QMetaType>
#include <QString>
#include <QVariant>

namespace rastro::db {

enum class FieldKind {
    Unknown,
    Double,
    Int8,
    Int16,
    Int32,
    Int64,
    Bool,
    String,
    Date,
    DateTime,   // date and time of day, whole seconds
    Time,
    Bytes,
};

QString kindName(FieldKind kind);

// sqlType is the ODBC SQL type code; precision the declared digits, scale the
// declared decimals (<= 0 when none), driverType what the driver delivers.
// Exact numbers with decimals arrive as doubles; exact integers of up to 2, 4
// and 8 digits as 8-, 16- and 32-bit integers; date-times with seconds; the
// rest as the driver delivers them.
FieldKind mapColumnKind(int sqlType, int precision, int scale, QMetaType driverType);

// The value converted to the column's kind; null stays null, of that kind.
// 8-bit values are carried as int, so text and number conversions and
// comparisons see the number (Qt treats a qint8 as a character).
QVariant convertToKind(const QVariant &value, FieldKind kind);

} // namespace rastro::db
