/*
 * Turns JSON text into nlohmann values and those into the writer's Value type. Text passes the
 * depth check first, then the parser, whose exceptions become ParseError, so callers of the parse
 * functions see one error type for bad text. fromParsed rebuilds a parsed tree level by level
 * through Object::add and Array::append, and asText relies on it for everything but plain strings.
 */
#include "platform/json/json_reader.h"

namespace rastro::json {

namespace {
QString fromStd(const std::string &s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

[[noreturn]] void raiseTooDeep()
{
    throw ParseError("JSON inválido: mais de " + std::to_string(kMaxDepth) + " níveis aninhados");
}

// Nesting is counted on the text before any parsing: what is built from a
// parsed value recurses once per level, and a peer's answer must not be
// able to exhaust the stack. Brackets inside strings do not count.
void checkDepth(const QByteArray &utf8)
{
    // Working on bytes is enough, since no byte of a multi-byte UTF-8 character equals a quote,
    // backslash or bracket. In {"a":"[\"["} the escaped quote does not end the string, so the
    // depth stays 1.
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : utf8) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        switch (c) {
        case '"': inString = true; break;
        case '[':
        case '{':
            // The 512th open level still passes; the 513th throws.
            if (++depth > kMaxDepth) raiseTooDeep();
            break;
        case ']':
        // Stray closing brackets may take the count below zero; the parser then refuses such text.
        case '}': --depth; break;
        default: break;
        }
    }
}
} // namespace

Parsed parse(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    checkDepth(utf8);
    try {
        return Parsed::parse(utf8.constData(), utf8.constData() + utf8.size());
    } catch (const nlohmann::json::exception &e) {
        throw ParseError(std::string("JSON inválido: ") + e.what());
    }
}

Parsed parseObject(const QString &text)
{
    Parsed p = parse(text);
    if (!p.is_object()) throw ParseError("JSON inválido: não é um objeto");
    return p;
}

Parsed parseArray(const QString &text)
{
    Parsed p = parse(text);
    if (!p.is_array()) throw ParseError("JSON inválido: não é uma lista");
    return p;
}

// The name must match in letter case, unlike Object::find. A member whose value is JSON null is
// found and gives a non-null pointer. The pointer leads into object and is valid only while that
// stays alive and unchanged.
const Parsed *findMember(const Parsed &object, const char *name)
{
    if (!object.is_object()) return nullptr;
    const auto it = object.find(name);
    return it == object.end() ? nullptr : &*it;
}

const Parsed &member(const Parsed &object, const char *name)
{
    const Parsed *m = findMember(object, name);
    if (!m) throw ParseError(std::string("Membro \"") + name + "\" não encontrado no JSON");
    return *m;
}

namespace {
Value fromParsedAt(const Parsed &value, int depth)
{
    // A value built in code has not been through checkDepth.
    if ((value.is_object() || value.is_array()) && depth >= kMaxDepth)
        raiseTooDeep();
    switch (value.type()) {
    case Parsed::value_t::null:
    case Parsed::value_t::discarded: return Value::null();
    case Parsed::value_t::boolean: return Value::boolean(value.get<bool>());
    case Parsed::value_t::number_integer: return Value::integer(value.get<qint64>());
    case Parsed::value_t::number_unsigned: {
        const auto u = value.get<std::uint64_t>();
        // 9223372036854775807 is the largest number kept as an integer; anything above becomes a
        // real and is written quoted with two decimals.
        if (u > std::uint64_t(std::numeric_limits<qint64>::max())) return Value::real(double(u));
        return Value::integer(qint64(u));
    }
    case Parsed::value_t::number_float: return Value::real(value.get<double>());
    case Parsed::value_t::string: return Value::string(fromStd(value.get_ref<const std::string &>()));
    case Parsed::value_t::binary: return Value::null();
    case Parsed::value_t::object: {
        Object o;
        // Object::add ignores letter case, so {"A":1,"a":2} becomes {"A":2}.
        for (const auto &[k, v] : value.items()) o.add(fromStd(k), fromParsedAt(v, depth + 1));
        return o;
    }
    case Parsed::value_t::array: {
        Array a;
        for (const auto &v : value) a.append(fromParsedAt(v, depth + 1));
        return a;
    }
    }
    return Value::null();
}
} // namespace

Value fromParsed(const Parsed &value)
{
    return fromParsedAt(value, 0);
}

QString asText(const Parsed &value)
{
    // Only a string at the top loses its quotes; strings inside an array or object keep them.
    if (value.is_string()) return fromStd(value.get_ref<const std::string &>());
    return fromParsed(value).text();
}

} // namespace rastro::json
