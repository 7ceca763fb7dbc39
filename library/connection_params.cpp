/*
 * Splits the host's text into lines and looks up four fixed names, scanning the text afresh for
 * each.
 */
#include "library/connection_params.h"

#include <QRegularExpression>

namespace rastro::library {

QString connectionParam(const QString &text, const QString &name)
{
    // CR LF is tried first, so the pair counts as one break.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
    const QStringList lines = text.split(lineBreak);
    for (const QString &line : lines) {
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0) continue;
        // Later '=' signs stay in the value: "USER NAME=a=b" gives "a=b".
        if (QStringView(line).left(eq).compare(name, Qt::CaseInsensitive) == 0) return line.mid(eq + 1);
    }
    return {};
}

ConnectionParams parseConnectionParams(const QString &text)
{
    return {connectionParam(text, QStringLiteral("SERVER NAME")), connectionParam(text, QStringLiteral("USER NAME")),
            connectionParam(text, QStringLiteral("PASSWORD")), connectionParam(text, QStringLiteral("DEFAULT COMPANY"))};
}

} // namespace rastro::library
