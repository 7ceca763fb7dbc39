/*
 * Turns typed dates into QDate and values into display text. The short date format is one string
 * shared by the whole process: setting it changes how valueText writes dates from then on, while
 * leDataCurta reads day, month and year in a fixed order whatever the format is.
 */
#include "platform/host/formats.h"

#include <QDateTime>
#include <QRegularExpression>

namespace rastro::host {

namespace {
QString &format()
{
    static QString f = QStringLiteral("dd/MM/yyyy");
    return f;
}
} // namespace

QString shortDateFormat()
{
    return format();
}

void setShortDateFormat(const QString &f)
{
    format() = f;
}

std::optional<QDate> leDataCurta(const QString &texto, const QDate &hoje)
{
    // The two separators are matched independently, so "5/3-25" is accepted too.
    static const QRegularExpression data(QStringLiteral(R"(^(\d{1,2})[/.-](\d{1,2})(?:[/.-](\d{1,4}))?$)"));
    const QRegularExpressionMatch m = data.match(texto.trimmed());
    if (!m.hasMatch()) return std::nullopt;
    const int dia = m.captured(1).toInt();
    const int mes = m.captured(2).toInt();
    int ano = hoje.year();
    if (m.hasCaptured(3)) {
        const QString a = m.captured(3);
        ano = a.toInt();
        if (a.size() <= 2) {
            // Starts in today's century, then shifts by 100 years if outside the window. In 2025
            // the window is 1975 to 2074: "74" gives 2074, while "75" gives 2075 and moves back to
            // 1975. In 2080 "10" gives 2010 and moves on to 2110.
            ano += hoje.year() / 100 * 100;
            if (ano > hoje.year() + 49) ano -= 100;
            if (ano < hoje.year() - 50) ano += 100;
        } else if (a.size() == 3) {
            return std::nullopt;
        }
    }
    const QDate d(ano, mes, dia);
    // Impossible dates such as 31/02 end here, and 29/02 typed without a year passes only in a
    // leap year.
    if (!d.isValid()) return std::nullopt;
    return d;
}

QString valueText(const QVariant &value, const QLocale &locale)
{
    if (value.isNull() || !value.isValid()) return QString();
    switch (value.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        QLocale l = locale;
        l.setNumberOptions(QLocale::OmitGroupSeparator);
        // Fifteen digits hide binary rounding noise, so 0.1 + 0.2 is written as 0.3; from 1e15
        // upwards the 'g' format switches to an exponent.
        return l.toString(value.toDouble(), 'g', 15);
    }
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong: return QString::number(value.toLongLong());
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong: return QString::number(value.toULongLong());
    case QMetaType::Bool: return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QDate: return value.toDate().toString(shortDateFormat());
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        if (dt.time() == QTime(0, 0)) return dt.date().toString(shortDateFormat());
        return dt.toString(shortDateFormat() + QStringLiteral(" hh:mm:ss"));
    }
    case QMetaType::QTime: return value.toTime().toString(QStringLiteral("hh:mm:ss"));
    default: return value.toString();
    }
}

} // namespace rastro::host
