#include "platform/host/formats.h"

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

} // namespace rastro::host
