#pragma once
// Process-wide text formats of the module.

#include <QString>

namespace rastro::host {

// Every date-to-text conversion of the module uses it ("dd/MM/yyyy" once
// the module is loaded).
QString shortDateFormat();
void setShortDateFormat(const QString &format);

} // namespace rastro::host
