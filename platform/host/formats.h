#pragma once
// Process-wide text formats of the module.

#include <QLocale>
#include <QString>
#include <QVariant>

namespace rastro::host {

// Every date-to-text conversion of the module uses it ("dd/MM/yyyy" once
// the module is loaded).
QString shortDateFormat();
void setShortDateFormat(const QString &format);

// A value as the module writes it: empty for null; integers as numbers;
// reals with up to 15 significant digits, the locale's decimal sign and no
// grouping; True/False; dates in the short date format, a date-time at
// midnight as its date alone, otherwise with hh:mm:ss.
QString valueText(const QVariant &value, const QLocale &locale = QLocale());

} // namespace rastro::host
