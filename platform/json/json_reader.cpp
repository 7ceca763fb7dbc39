#include "platform/json/json_reader.h"

namespace rastro::json {

namespace {
QString fromStd(const std::string &s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}
} // namespace

Parsed parse(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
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

Value fromParsed(const Parsed &value)
{
    switch (value.type()) {
    case Parsed::value_t::null:
    case Parsed::value_t::discarded: return Value::null();
    case Parsed::value_t::boolean: return Value::boolean(value.get<bool>());
    case Parsed::value_t::number_integer: return Value::integer(value.get<qint64>());
    case Parsed::value_t::number_unsigned: {
        const auto u = value.get<std::uint64_t>();
        if (u > std::uint64_t(std::numeric_limits<qint64>::max())) return Value::real(double(u));
        return Value::integer(qint64(u));
    }
    case Parsed::value_t::number_float: return Value::real(value.get<double>());
    case Parsed::value_t::string: return Value::string(fromStd(value.get_ref<const std::string &>()));
    case Parsed::value_t::binary: return Value::null();
    case Parsed::value_t::object: {
        Object o;
        for (const auto &[k, v] : value.items()) o.add(fromStd(k), fromParsed(v));
        return o;
    }
    case Parsed::value_t::array: {
        Array a;
        for (const auto &v : value) a.append(fromParsed(v));
        return a;
    }
    }
    return Value::null();
}

QString asText(const Parsed &value)
{
    if (value.is_string()) return fromStd(value.get_ref<const std::string &>());
    return fromParsed(value).text();
}

} // namespace rastro::json
