/*
 * Turns database values into the optional value the station's records are made of, and back, and
 * gives that value its number, its text and its ordering. Both numero() and the comparison of a
 * number with a text read through numeroDoTexto, so a change to what it accepts also changes which
 * values count as equal. The two comparison operators settle unset values first and leave two set
 * ones to comparaDefinidos, which keeps equality and ordering in step.
 */
#include "station/U_PontoControleRastreabilidade1_Registros.h"

#include <QDate>
#include <QTime>

#include <cmath>

namespace rastro::station {

std::optional<double> numeroDoTexto(const QString &texto)
{
    QString t = texto.trimmed();
    if (t.isEmpty()) return std::nullopt;
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v)) return std::nullopt;
    return v;
}

TVariante TVariante::deVariant(const QVariant &v)
{
    if (!v.isValid() || v.isNull()) return {};
    switch (v.metaType().id()) {
    case QMetaType::QString: return TVariante(v.toString());
    case QMetaType::QByteArray: return TVariante(QString::fromLatin1(v.toByteArray()));
    case QMetaType::QDate: return TVariante(v.toDate().startOfDay());
    case QMetaType::QDateTime: return TVariante(v.toDateTime());
    case QMetaType::Bool: return TVariante(v.toBool() ? 1 : 0);
    case QMetaType::Char:
    // Goes through the 8-bit integer type so that a flag column holding 1 arrives as the number 1,
    // not as a character.
    case QMetaType::SChar: return TVariante(int(v.value<qint8>()));
    case QMetaType::UChar: return TVariante(int(v.value<quint8>()));
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong: return TVariante(v.toLongLong());
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::Float:
    case QMetaType::Double: return TVariante(v.toDouble());
    default: break;
    }
    // Any type not listed above becomes a number when Qt can convert it to one, and otherwise its
    // text.
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (ok) return TVariante(d);
    return TVariante(v.toString());
}

QVariant TVariante::paraVariant() const
{
    switch (tipo_) {
    case Tipo::Vazio: return {};
    case Tipo::Numero: return numero_;
    case Tipo::Texto: return texto_;
    case Tipo::Data: return data_;
    }
    return {};
}

double TVariante::numero() const
{
    switch (tipo_) {
    case Tipo::Numero: return numero_;
    case Tipo::Texto: return numeroDoTexto(texto_).value_or(0);
    default: return 0;
    }
}

QString TVariante::texto() const
{
    switch (tipo_) {
    case Tipo::Vazio: return {};
    case Tipo::Texto: return texto_;
    case Tipo::Numero:
        // The size limit keeps the cast within qint64 and leaves larger values to the 15-digit
        // form: 12.0 gives "12", 12.5 gives "12.5".
        if (numero_ == std::trunc(numero_) && std::fabs(numero_) < 1e15) return QString::number(qint64(numero_));
        return QString::number(numero_, 'g', 15);
    case Tipo::Data:
        if (data_.time() == QTime(0, 0)) return data_.toString(QStringLiteral("dd/MM/yyyy"));
        return data_.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    }
    return {};
}

namespace {
// Two set values: as numbers when both read as numbers (a text only when the
// other side is a number), as date-times when both are dates, else as texts.
std::weak_ordering comparaDefinidos(const TVariante &a, const TVariante &b)
{
    using T = TVariante::Tipo;
    const auto porNumero = [](double x, double y) {
        if (x < y) return std::weak_ordering::less;
        if (x > y) return std::weak_ordering::greater;
        return std::weak_ordering::equivalent;
    };
    if (a.tipo() == T::Numero && b.tipo() == T::Numero) return porNumero(a.numero(), b.numero());
    // When the text does not read as a number, control falls through to the text comparison at the
    // end: 5 against "abc" compares "5" with "abc".
    if (a.tipo() == T::Numero && b.tipo() == T::Texto)
        if (const auto y = numeroDoTexto(b.texto())) return porNumero(a.numero(), *y);
    if (a.tipo() == T::Texto && b.tipo() == T::Numero)
        if (const auto x = numeroDoTexto(a.texto())) return porNumero(*x, b.numero());
    if (a.tipo() == T::Data && b.tipo() == T::Data) {
        if (a.data() < b.data()) return std::weak_ordering::less;
        if (b.data() < a.data()) return std::weak_ordering::greater;
        return std::weak_ordering::equivalent;
    }
    const int c = QString::compare(a.texto(), b.texto(), Qt::CaseSensitive);
    return c < 0 ? std::weak_ordering::less : c > 0 ? std::weak_ordering::greater : std::weak_ordering::equivalent;
}
} // namespace

bool operator==(const TVariante &a, const TVariante &b)
{
    // Unset has to be settled here: its texto() is empty, so comparaDefinidos would make it equal
    // to an empty text.
    if (a.vazio() || b.vazio()) return a.vazio() && b.vazio();
    return comparaDefinidos(a, b) == std::weak_ordering::equivalent;
}

std::weak_ordering operator<=>(const TVariante &a, const TVariante &b)
{
    if (a.vazio() || b.vazio()) {
        if (a.vazio() && b.vazio()) return std::weak_ordering::equivalent;
        return a.vazio() ? std::weak_ordering::less : std::weak_ordering::greater;
    }
    return comparaDefinidos(a, b);
}

} // namespace rastro::station
