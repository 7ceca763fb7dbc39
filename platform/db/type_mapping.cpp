/*
 * Decides which kind a result column has and converts its values to that kind. mapColumnKind is
 * asked once per column and looks at the declared SQL type first, falling back on the type the
 * driver delivers; convertToKind then applies the chosen kind to each value. The metaTypeOf table
 * links the two, giving nulls and converted values the same Qt type within a column.
 */
#include "platform/db/type_mapping.h"

#include <QDateTime>
#include <QTime>

namespace rastro::db {

namespace {
// ODBC SQL type codes (sql.h / sqlext.h), kept here so logic needs no ODBC header.
constexpr int kSqlNumeric = 2;
constexpr int kSqlDecimal = 3;
constexpr int kSqlTypeTimestamp = 93;
constexpr int kSqlTimestamp = 11;

QMetaType metaTypeOf(FieldKind kind)
{
    switch (kind) {
    case FieldKind::Double: return QMetaType(QMetaType::Double);
    case FieldKind::Int8: return QMetaType(QMetaType::Int);   // see convertToKind
    case FieldKind::Int16: return QMetaType(QMetaType::Short);
    case FieldKind::Int32: return QMetaType(QMetaType::Int);
    case FieldKind::Int64: return QMetaType(QMetaType::LongLong);
    case FieldKind::Bool: return QMetaType(QMetaType::Bool);
    case FieldKind::String: return QMetaType(QMetaType::QString);
    case FieldKind::Date: return QMetaType(QMetaType::QDate);
    case FieldKind::DateTime: return QMetaType(QMetaType::QDateTime);
    case FieldKind::Time: return QMetaType(QMetaType::QTime);
    case FieldKind::Bytes: return QMetaType(QMetaType::QByteArray);
    case FieldKind::Unknown: break;
    }
    return {};
}
} // namespace

QString kindName(FieldKind kind)
{
    // A new kind needs a name here, or it comes back as an empty string.
    switch (kind) {
    case FieldKind::Unknown: return QStringLiteral("unknown");
    case FieldKind::Double: return QStringLiteral("double");
    case FieldKind::Int8: return QStringLiteral("int8");
    case FieldKind::Int16: return QStringLiteral("int16");
    case FieldKind::Int32: return QStringLiteral("int32");
    case FieldKind::Int64: return QStringLiteral("int64");
    case FieldKind::Bool: return QStringLiteral("bool");
    case FieldKind::String: return QStringLiteral("string");
    case FieldKind::Date: return QStringLiteral("date");
    case FieldKind::DateTime: return QStringLiteral("datetime");
    case FieldKind::Time: return QStringLiteral("time");
    case FieldKind::Bytes: return QStringLiteral("bytes");
    }
    return {};
}

FieldKind mapColumnKind(int sqlType, int precision, int scale, QMetaType driverType)
{
    if (sqlType == kSqlNumeric || sqlType == kSqlDecimal) {
        // A negative scale counts as no decimals.
        const int s = scale < 0 ? 0 : scale;
        // NUMERIC(10,2) becomes a double. Without decimals the digit count picks the smallest
        // integer that holds it: 2 digits reach 99, 4 reach 9999 and 8 reach 99999999. NUMERIC(9)
        // matches none of these tests and takes the driver's type below.
        if (precision >= 0 && precision <= 38 && s >= 1 && s <= 38) return FieldKind::Double;
        if (s == 0 && precision >= 0 && precision <= 2) return FieldKind::Int8;
        if (s == 0 && precision >= 3 && precision <= 4) return FieldKind::Int16;
        if (s == 0 && precision >= 5 && precision <= 8) return FieldKind::Int32;
    }
    // This test comes before the driver's type, so a timestamp column is a date-time however the
    // driver delivers it.
    if (sqlType == kSqlTypeTimestamp || sqlType == kSqlTimestamp) return FieldKind::DateTime;

    switch (driverType.id()) {
    case QMetaType::Double:
    case QMetaType::Float: return FieldKind::Double;
    case QMetaType::SChar:
    case QMetaType::Char: return FieldKind::Int8;
    // UChar, UShort and UInt go to the next wider signed kind, since their upper half does not fit
    // the signed type of the same size: 200 needs 16 bits.
    case QMetaType::Short:
    case QMetaType::UChar: return FieldKind::Int16;
    case QMetaType::Int:
    case QMetaType::UShort: return FieldKind::Int32;
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong: return FieldKind::Int64;
    case QMetaType::Bool: return FieldKind::Bool;
    case QMetaType::QString: return FieldKind::String;
    case QMetaType::QDate: return FieldKind::Date;
    case QMetaType::QDateTime: return FieldKind::DateTime;
    case QMetaType::QTime: return FieldKind::Time;
    case QMetaType::QByteArray: return FieldKind::Bytes;
    default: return FieldKind::Unknown;
    }
}

QVariant convertToKind(const QVariant &value, FieldKind kind)
{
    const QMetaType target = metaTypeOf(kind);
    // An Unknown kind has no target type, so the value passes through as the driver gave it.
    if (!target.isValid()) return value;
    if (value.isNull()) return QVariant(target);
    switch (kind) {
    // Narrowed to 8 bits but stored as int. Numbers of two digits fit; one outside -128 to 127
    // wraps, so 200 would come out as -56.
    case FieldKind::Int8: return QVariant(int(static_cast<qint8>(value.toInt())));
    // fromValue keeps the variant a 16-bit one, the type a null of this kind also has.
    case FieldKind::Int16: return QVariant::fromValue<qint16>(static_cast<qint16>(value.toInt()));
    case FieldKind::Int32: return QVariant::fromValue<qint32>(value.toInt());
    case FieldKind::DateTime: {
        QDateTime dt = value.toDateTime();
        const QTime t = dt.time();
        // Rebuilding the time without milliseconds cuts rather than rounds: 14:30:05.750 becomes
        // 14:30:05.
        dt.setTime(QTime(t.hour(), t.minute(), t.second()));
        return dt;
    }
    default: break;
    }
    if (value.metaType() == target) return value;
    QVariant v = value;
    // Text that cannot be converted raises no error here; it comes back as a cleared value of the
    // target type.
    v.convert(target);
    return v;
}

} // namespace rastro::db
