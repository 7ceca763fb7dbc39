// The station's reading of codes: the command-code parser, the ear tag and
// the RFID tag normalisation, and the typed ear tag's check, each against
// what its rule promises.

#include "fuzz/fuzz_support.h"
#include "station/U_PontoControleRastreabilidade1_Regras.h"

#include <QLocale>

#include <cmath>
#include <optional>

using namespace rastro;
using namespace rastro::station;

namespace {

// Compares UTF-16 units with '0' to '9', so digits of other scripts fail. An empty string gives
// true; checkEarTag rules that out itself.
bool allAsciiDigits(const QString &s)
{
    for (QChar c : s)
        if (c < u'0' || c > u'9') return false;
    return true;
}

// QLocale reads "nan" as a number, and a NaN never equals itself.
bool sameNumber(const std::optional<double> &a, const std::optional<double> &b)
{
    if (a.has_value() != b.has_value()) return false;
    // Both sides agree on holding a value here, so !a means both are empty and neither is
    // dereferenced.
    return !a || *a == *b || (std::isnan(*a) && std::isnan(*b));
}

bool sameReading(const TCodigoLido &a, const TCodigoLido &b)
{
    return a.comando == b.comando && a.atalho == b.atalho && a.codigo == b.codigo && a.resto == b.resto &&
           sameNumber(a.numero, b.numero);
}

// Follows the command kind the parser chose and checks what such a reading may carry in its other
// fields.
void checkCommand(const QString &code)
{
    const TCodigoLido r = interpretaCodigo(code);
    const QString detail = fuzz::shown(code);
    fuzz::require(r.codigo == code.trimmed(), "the code is kept trimmed", detail);
    // Parsing again from the trimmed text must change no field, so outer blanks have no say in the
    // command.
    fuzz::require(sameReading(interpretaCodigo(r.codigo), r), "a trimmed code reads the same", detail);
    switch (r.comando) {
    case TComando::Atalho:
        // The range test relies on the step constants from atF1 to atF12 being in ascending order.
        fuzz::require(r.atalho >= atF1 && r.atalho <= atF12 && r.resto.isEmpty() && !r.numero,
                      "a whole word moves to a step and carries nothing", detail);
        break;
    case TComando::Outro:
        fuzz::require(r.atalho == 0 && r.resto.isEmpty() && !r.numero, "another code moves nowhere", detail);
        break;
    case TComando::Motivo:
    case TComando::BrincoCartao: {
        const QString prefix = r.comando == TComando::Motivo ? QStringLiteral("DM") : QStringLiteral("BC");
        // startsWith minds letter case: "dm12" read as a Motivo would fail here.
        fuzz::require(r.codigo.startsWith(prefix), "a two-letter command starts with its letters", detail);
        const QString rest = r.codigo.mid(2);
        // Only Motivo trims its rest: "DM 7" carries "7", while "BC 7" carries " 7" with the
        // blank.
        fuzz::require(r.resto == (r.comando == TComando::Motivo ? rest.trimmed() : rest),
                      "a two-letter command carries what follows its letters", detail);
        fuzz::require(!r.numero, "a two-letter command carries no number", detail);
        break;
    }
    default: {
        // A letter's position is also its distance from TComando::Sexo: "Q" is at 4, so its
        // command must be Sexo + 4. The string and the enum have to keep the same order.
        static const QString letters = QStringLiteral("SIRTQG");
        const qsizetype k = letters.indexOf(r.codigo.left(1));
        fuzz::require(k >= 0 && int(r.comando) == int(TComando::Sexo) + k, "a one-letter command by its letter",
                      detail);
        fuzz::require(r.comando != TComando::Sexo || !r.codigo.startsWith(u"SB"), "\"SB...\" is not a sex",
                      detail);
        fuzz::require(r.resto == r.codigo.mid(1).trimmed(), "a one-letter command carries what follows", detail);
        bool ok = false;
        // Uses the default locale, so the decimal sign follows the process. When the rest is no
        // number, ok is false and the reading must hold none.
        const double v = QLocale().toDouble(r.resto, &ok);
        fuzz::require(sameNumber(ok ? std::optional<double>(v) : std::nullopt, r.numero),
                      "the number is what follows, read as a number", detail);
        break;
    }
    }
}

void checkEarTag(const QString &code, int atalho, const TSiglaRastreabilidade &siglas)
{
    const TBrincoNormalizado n = normalizaBrinco(code, atalho, siglas);
    const QString c = code.trimmed();
    const QString detail = fuzz::shown(code);
    if (atalho != atF2) {
        // The false means that no SISBOV look-up is asked for, whatever the code looks like.
        fuzz::require(n == TBrincoNormalizado{c, false}, "outside F2 an ear tag is the trimmed code", detail);
    } else if (n.precisaSisbov) {
        // This holds one way only: a request implies six characters, but a six-character code
        // without one goes on to the branches below.
        fuzz::require(n.texto == c && c.size() == 6, "only six characters ask for the SISBOV look-ups", detail);
    } else if (c.startsWith(u"SB ")) {
        fuzz::require(n.texto == siglas.SB, "\"SB \" gives the no-ear-tag text", detail);
    } else {
        // The special texts may be fuzzed too, so any of the three is accepted without asking
        // which code led to it.
        const bool special = n.texto == siglas.SB || n.texto == siglas.SB_EX || n.texto == siglas.NR;
        fuzz::require(special || n.texto == completaDezesseisDigitos(c), "an ear tag is a special text or the code",
                      detail);
    }

    // Takes the code untrimmed, unlike the checks above: 14 digits and a blank count as 15
    // characters and get the 0.
    const QString full = completaDezesseisDigitos(code);
    if (code.size() == 15)
        fuzz::require(full.size() == 16 && full.startsWith(u'0') && full.mid(1) == code, "15 characters get a 0",
                      detail);
    else
        fuzz::require(full == code, "only 15 characters change", detail);
    fuzz::require(completaDezesseisDigitos(full) == full, "completing twice changes nothing", detail);

    const bool valid = brincoDigitadoValido(code, siglas);
    // Emptiness, "?" and length come first, so a special text that is empty or "?" makes nothing
    // valid. Special texts are not trimmed, so one with outer blanks matches no code.
    const bool expected = !c.isEmpty() && c != u"?" && c.size() <= 20 &&
                          (allAsciiDigits(c) || c == siglas.SB || c == siglas.SB_EX || c == siglas.NR);
    fuzz::require(valid == expected, "a typed ear tag: up to 20 digits or a special text", detail);
}

void checkRfid(const QString &reading)
{
    const QString t = reading.trimmed();
    const QString tag = normalizaTagRFID(reading);
    const QString detail = fuzz::shown(reading);
    // The longest case has to be tested first, since 34 characters also pass the test for 16.
    // Index 7 and length 15 take the eighth to the twenty-second character.
    if (t.size() >= 34)
        fuzz::require(tag == t.mid(7, 15), "a long reading gives 15 characters from the eighth", detail);
    else if (t.size() >= 16)
        fuzz::require(tag == t.left(15), "a medium reading gives its first 15", detail);
    else
        fuzz::require(tag == t, "a short reading stays whole", detail);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider in(data, size);
    // Only atF2 has rules of its own in checkEarTag; the other steps exercise its plain branch.
    static constexpr int steps[] = {atNenhum, atConfirmado, atEnter, atF1, atF2, atF4, atF5, atF12};
    const int atalho = in.PickValueInArray(steps);
    TSiglaRastreabilidade siglas{QStringLiteral("NR"), QStringLiteral("SB-EX"), QStringLiteral("SB")};
    if (in.ConsumeBool()) {
        // A plant's own texts, loaded per lot.
        siglas.NR = fuzz::consumeText(in, 8);
        siglas.SB_EX = fuzz::consumeText(in, 8);
        siglas.SB = fuzz::consumeText(in, 8);
    }
    const QString code = fuzz::consumeText(in, 256);
    // The same raw code goes through all three checks, each trimming for itself where its rule
    // says so.
    checkCommand(code);
    checkEarTag(code, atalho, siglas);
    checkRfid(code);
    return 0;
}
