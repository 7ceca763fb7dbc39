// The JSON reader and writer. Any text either is refused with ParseError or
// reads to a value whose written form is plain ASCII without blanks, reads
// again to the same value and is written again to the same text. Any value
// built in code (from the same bytes) is written, read back and compared:
// reals come back as the writer's two-decimal strings.

#include "fuzz/fuzz_support.h"
#include "platform/json/json_reader.h"

#include <cmath>

using namespace rastro;
using namespace rastro::json;

namespace {

// b read back from the text of a: the same value, a real as its quoted form.
bool sameValue(const Value &a, const Value &b)
{
    if (a.kind() == Value::Kind::Real)
        return b.kind() == Value::Kind::String && b.toString() == realText(a.toReal());
    if (a.kind() != b.kind()) return false;
    switch (a.kind()) {
    case Value::Kind::Null: return true;
    case Value::Kind::Boolean: return a.toBool() == b.toBool();
    case Value::Kind::Integer: return a.toInteger() == b.toInteger();
    case Value::Kind::String: return a.toString() == b.toString();
    case Value::Kind::Array: {
        const Array &x = a.toArray(), &y = b.toArray();
        if (x.size() != y.size()) return false;
        for (int i = 0; i < x.size(); ++i)
            if (!sameValue(x.at(i), y.at(i))) return false;
        return true;
    }
    case Value::Kind::Object: {
        const auto &x = a.toObject().members(), &y = b.toObject().members();
        if (x.size() != y.size()) return false;
        for (std::size_t i = 0; i < x.size(); ++i)
            if (x[i].first != y[i].first || !sameValue(x[i].second, y[i].second)) return false;
        return true;
    }
    case Value::Kind::Real: break;
    }
    return false;
}

void checkWrittenForm(const QString &written, const QString &from)
{
    for (QChar c : written)
        if (c.unicode() <= 0x20 || c.unicode() >= 0x7f)
            fuzz::violated("the written text is ASCII without blanks", fuzz::shown(from) + " -> " + fuzz::shown(written));
}

// The written text of v reads back to v and writes again to itself.
void checkRoundTrip(const Value &v, const QString &from)
{
    const QString written = v.text();
    checkWrittenForm(written, from);
    Value again;
    try {
        again = fromParsed(parse(written));
    } catch (const ParseError &e) {
        fuzz::violated("the written text reads again", fuzz::shown(written) + "\n" + QString::fromUtf8(e.what()));
    }
    fuzz::require(sameValue(v, again), "the written text reads to the same value",
                  fuzz::shown(from) + " -> " + fuzz::shown(written));
    fuzz::require(again.text() == written, "the text read back writes to the same text", fuzz::shown(written));
}

// A string without lone surrogates: a text the database or a widget hands over.
QString consumeString(FuzzedDataProvider &in)
{
    return QString::fromUtf8(fuzz::consumeText(in, 24).toUtf8());
}

Value consumeValue(FuzzedDataProvider &in, int depth, int &budget)
{
    --budget;
    switch (in.ConsumeIntegralInRange(0, depth < 12 && budget > 0 ? 7 : 5)) {
    case 0: return Value::null();
    case 1: return Value::boolean(in.ConsumeBool());
    case 2: return Value::integer(in.ConsumeIntegral<qint64>());
    case 3: return Value::real(in.ConsumeFloatingPoint<double>());
    case 4: return Value::real(double(in.ConsumeIntegralInRange(-100000000, 100000000)) / 1000);
    case 5: return Value::string(consumeString(in));
    case 6: {
        Array a;
        for (int n = in.ConsumeIntegralInRange(0, 4); n > 0; --n) a.append(consumeValue(in, depth + 1, budget));
        return a;
    }
    default: {
        Object o;
        for (int n = in.ConsumeIntegralInRange(0, 4); n > 0; --n)
            o.add(consumeString(in), consumeValue(in, depth + 1, budget));
        return o;
    }
    }
}

void checkBuiltValue(FuzzedDataProvider &in)
{
    int budget = 64;
    Value v = consumeValue(in, 0, budget);
    // Deep nesting is refused while building, never while writing.
    // Mostly a level or two; now and then up to the limit and one past it
    // (rarely: writing 512 levels under the sanitizers costs a hundred runs).
    const int pick = in.ConsumeIntegralInRange(0, 63);
    const int wraps = pick == 0 ? kMaxDepth + 1 - v.depth() : pick % 3;
    for (int k = 0; k < wraps; ++k) {
        const bool tooDeep = v.depth() + 1 > kMaxDepth;
        try {
            if (in.ConsumeBool()) {
                Array a;
                a.append(v);
                v = a;
            } else {
                Object o;
                o.add(QStringLiteral("n"), v);
                v = o;
            }
        } catch (const DepthError &) {
            fuzz::require(tooDeep, "only nesting deeper than kMaxDepth is refused");
            break;
        }
        fuzz::require(!tooDeep, "nesting deeper than kMaxDepth is refused");
    }
    checkRoundTrip(v, QStringLiteral("(built)"));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    try {
        const Parsed p = parse(text);
        const Value v = fromParsed(p);
        fuzz::require(v.depth() <= kMaxDepth, "a value read nests at most kMaxDepth deep");
        checkRoundTrip(v, text);
        if (p.is_string()) fuzz::require(asText(p) == v.toString(), "a string reads as its characters");
    } catch (const ParseError &) {
        // refused: the only way out for a text that is not JSON
    }

    FuzzedDataProvider in(data, size);
    checkBuiltValue(in);
    return 0;
}
