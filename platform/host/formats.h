#pragma once
// Process-wide text formats of the module.

#include <QDate>
#include <QLocale>
#include <QString>
#include <QVariant>

#include <optional>

namespace rastro::host {

// Every date-to-text conversion of the module uses it ("dd/MM/yyyy" once
// the module is loaded).
QString shortDateFormat();
void setShortDateFormat(const QString &format);

// A date typed day first, as the workstations' date fields read it: day and
// month of one or two digits, then the year of four digits, or of one or two
// within fifty years of today's ("05/03/25" is 2025), or none (this year);
// "/", "-" or "." between them. Nothing for a text that is no such date.
std::optional<QDate> leDataCurta(const QString &texto, const QDate &hoje = QDate::currentDate());

// A value as the module writes it: empty for null; integers as numbers;
// reals with up to 15 significant digits, the locale's decimal sign and no
// grouping; True/False; dates in the short date format, a date-time at
// midnight as its date alone, otherwise with hh:mm:ss.
QString valueText(const QVariant &value, const QLocale &locale = QLocale());

} // namespace rastro::host
