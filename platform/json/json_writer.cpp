/*
 * Builds JSON values and writes them as text in one fixed form. A Value holds a scalar or shares
 * an immutable Object or Array, and these hold further Values. Each container stores its depth and
 * updates it as members arrive, so the limit is enforced while building and text() can recurse
 * without checking. All strings and keys go out through quoted(), all reals through realText().
 */
#include "platform/json/json_writer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

namespace rastro::json {

namespace {
// Only ASCII letters and digits pass, so accented letters are escaped like other symbols.
bool writtenAsIs(char16_t c)
{
    if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9')) return true;
    switch (c) {
    case u'!': case u'$': case u'\'': case u'(': case u')': case u'*': case u'-': case u'.': case u'@': case u'_':
        return true;
    default:
        return false;
    }
}

// The depth of a container holding value.
int depthAround(const Value &value)
{
    // A scalar gives 1 and the array [1] gives 2. Callers run this before they store anything, so
    // a DepthError leaves the container as it was.
    const int depth = 1 + value.depth();
    if (depth > kMaxDepth)
        throw DepthError("JSON com mais de " + std::to_string(kMaxDepth) + " níveis aninhados");
    return depth;
}

void appendHex4(QString &out, char16_t c)
{
    static const char digits[] = "0123456789ABCDEF";
    out += QLatin1String("\\u");
    out += QLatin1Char(digits[(c >> 12) & 0xF]);
    out += QLatin1Char(digits[(c >> 8) & 0xF]);
    out += QLatin1Char(digits[(c >> 4) & 0xF]);
    out += QLatin1Char(digits[c & 0xF]);
}
} // namespace

// The object is copied once into shared, constant storage. Later changes to the original do not
// reach this value, and copying the Value copies only a pointer.
Value::Value(const Object &object) : v_(std::make_shared<const Object>(object)) {}
Value::Value(const Array &array) : v_(std::make_shared<const Array>(array)) {}

Value Value::boolean(bool b)
{
    Value v;
    v.v_ = b;
    return v;
}

Value Value::integer(qint64 i)
{
    Value v;
    v.v_ = i;
    return v;
}

// The factory chosen fixes the written form: integer(1) is written 1, real(1) is written "1.00"
// with its quotes.
Value Value::real(double d)
{
    Value v;
    v.v_ = d;
    return v;
}

Value Value::string(const QString &s)
{
    Value v;
    v.v_ = s;
    return v;
}

Value::Kind Value::kind() const
{
    // The numbers are positions in the variant v_, so its alternatives and these cases must change
    // together.
    switch (v_.index()) {
    case 1: return Kind::Boolean;
    case 2: return Kind::Integer;
    case 3: return Kind::Real;
    case 4: return Kind::String;
    case 5: return Kind::Object;
    case 6: return Kind::Array;
    default: return Kind::Null;
    }
}

// No conversion takes place: the integer 1 gives false.
bool Value::toBool() const
{
    const bool *b = std::get_if<bool>(&v_);
    return b && *b;
}

qint64 Value::toInteger() const
{
    if (const qint64 *i = std::get_if<qint64>(&v_)) return *i;
    // The fraction is cut, not rounded: 2.9 gives 2 and -2.9 gives -2.
    if (const double *d = std::get_if<double>(&v_)) return qint64(*d);
    return 0;
}

double Value::toReal() const
{
    if (const double *d = std::get_if<double>(&v_)) return *d;
    if (const qint64 *i = std::get_if<qint64>(&v_)) return double(*i);
    return 0;
}

QString Value::toString() const
{
    const QString *s = std::get_if<QString>(&v_);
    return s ? *s : QString();
}

// The reference leads into shared storage and lasts only while some Value still holds that object.
const Object &Value::toObject() const
{
    const auto *o = std::get_if<std::shared_ptr<const Object>>(&v_);
    if (!o) throw std::logic_error("JSON value is not an object");
    return **o;
}

const Array &Value::toArray() const
{
    const auto *a = std::get_if<std::shared_ptr<const Array>>(&v_);
    if (!a) throw std::logic_error("JSON value is not an array");
    return **a;
}

int Value::depth() const
{
    switch (kind()) {
    // Reads the container's stored depth, so nothing is walked here.
    case Kind::Object: return toObject().depth();
    case Kind::Array: return toArray().depth();
    default: return 0;
    }
}

QString Value::text() const
{
    switch (kind()) {
    case Kind::Null: return QStringLiteral("null");
    case Kind::Boolean: return toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case Kind::Integer: return QString::number(std::get<qint64>(v_));
    case Kind::Real: return QLatin1Char('"') + realText(std::get<double>(v_)) + QLatin1Char('"');
    case Kind::String: return quoted(std::get<QString>(v_));
    case Kind::Object: return toObject().text();
    case Kind::Array: return toArray().text();
    }
    return {};
}

// Searches all members for the key, so building an object takes time that grows with the square of
// its size. On a match the first spelling of the key and its place stay, and only the value
// changes.
void Object::add(const QString &key, const Value &value)
{
    const int around = depthAround(value);
    for (auto &member : members_) {
        if (member.first.compare(key, Qt::CaseInsensitive) == 0) {
            member.second = value;
            // The value replaced may have been the deepest one.
            depth_ = 1;
            // For {"a":[[1]],"b":2} the depth is 3; replacing a with 1 brings it back to 1, which
            // a running maximum could not do.
            for (const auto &m : members_) depth_ = std::max(depth_, 1 + m.second.depth());
            return;
        }
    }
    members_.emplace_back(key, value);
    depth_ = std::max(depth_, around);
}

// The pointer is valid only until the next add() of a new key, which may move the members in
// memory.
const Value *Object::find(const QString &key) const
{
    for (const auto &member : members_)
        if (member.first.compare(key, Qt::CaseInsensitive) == 0) return &member.second;
    return nullptr;
}

QString Object::text() const
{
    QString out = QStringLiteral("{");
    bool first = true;
    for (const auto &[key, value] : members_) {
        if (!first) out += QLatin1Char(',');
        first = false;
        out += quoted(key);
        out += QLatin1Char(':');
        out += value.text();
    }
    out += QLatin1Char('}');
    return out;
}

void Array::append(const Value &value)
{
    const int around = depthAround(value);
    values_.push_back(value);
    depth_ = std::max(depth_, around);
}

QString Array::text() const
{
    QString out = QStringLiteral("[");
    bool first = true;
    for (const Value &value : values_) {
        if (!first) out += QLatin1Char(',');
        first = false;
        out += value.text();
    }
    out += QLatin1Char(']');
    return out;
}

QString quoted(const QString &s)
{
    QString out;
    out.reserve(s.size() + 2);
    out += QLatin1Char('"');
    // Starts at zero so that a slash in first place is written plain.
    char16_t previous = 0;
    // UTF-16 units one by one: a character outside the basic plane goes out
    // as its two surrogate escapes, which is what a JSON reader expects.
    for (QChar qc : s) {
        const char16_t c = qc.unicode();
        if (writtenAsIs(c)) {
            out += qc;
        } else {
            switch (c) {
            case u'"': out += QLatin1String("\\\""); break;
            case u'\\': out += QLatin1String("\\\\"); break;
            case u'\b': out += QLatin1String("\\b"); break;
            case u'\t': out += QLatin1String("\\t"); break;
            case u'\n': out += QLatin1String("\\n"); break;
            case u'\f': out += QLatin1String("\\f"); break;
            case u'\r': out += QLatin1String("\\r"); break;
            case u'/': out += previous == u'<' ? QLatin1String("\\/") : QLatin1String("/"); break;
            default: appendHex4(out, c); break;
            }
        }
        previous = c;
    }
    out += QLatin1Char('"');
    return out;
}

// Works on whole hundredths as an integer, so the result does not depend on a locale. Values that
// are not finite become words, since JSON has no number for them.
QString realText(double d)
{
    if (std::isnan(d)) return QStringLiteral("NAN");
    if (std::isinf(d)) return d < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    if constexpr (std::numeric_limits<long double>::digits >= 64) {
        // d * 100 is exact in 64 mantissa bits, so the rounding sees the
        // true value: 2.675 (really 2.67499...) gives 2.67, 0.125 gives 0.13.
        const long double cents = std::round(static_cast<long double>(d) * 100.0L);
        // Below this bound the hundredths fit in a qint64, whose maximum is about 9.22e18, so the
        // cast is defined.
        if (std::fabs(cents) < 9.0e18L) {
            const qint64 c = static_cast<qint64>(cents);
            // The sign is written apart from the digits: -0.05 gives c = -5 and a = 5, written as
            // "-", "0", ".", "05". Dividing c itself would lose the minus. -0.001 rounds to c = 0
            // and is written 0.00 without a sign.
            const quint64 a = c < 0 ? quint64(-c) : quint64(c);
            QString out;
            if (c < 0) out += QLatin1Char('-');
            out += QString::number(a / 100);
            out += QLatin1Char('.');
            const quint64 frac = a % 100;
            if (frac < 10) out += QLatin1Char('0');
            out += QString::number(frac);
            return out;
        }
    }
    // Reached by magnitudes past the bound above, and by every finite value where long double has
    // fewer than 64 mantissa bits.
    return QString::number(d, 'f', 2);
}

} // namespace rastro::json
