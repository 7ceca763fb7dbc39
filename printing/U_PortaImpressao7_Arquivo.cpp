/*
 * Stores the GRF port name as a single line, such as "[PORTA] LPT1", in PORT.INI in the process's
 * current directory.
 */
#include "printing/U_PortaImpressao7_Arquivo.h"

#include "platform/printer/port_output.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>

#include <stdexcept>

namespace rastro::printing {

namespace {
QString decodeAnsi(const QByteArray &bytes)
{
    QStringDecoder cp1252("windows-1252");
    // Latin-1 stands in when Qt has no windows-1252 decoder; the two differ only for bytes 0x80 to
    // 0x9F.
    if (cp1252.isValid()) return cp1252.decode(bytes);
    return QString::fromLatin1(bytes);
}
} // namespace

QString arquivoPortaImpressao()
{
    return QDir::current().filePath(QStringLiteral("PORT.INI"));
}

std::optional<QString> LePortaImpressao(const QString &arquivo)
{
    QFile f(arquivo);
    if (!f.exists()) return std::nullopt;
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("%1: %2").arg(arquivo, f.errorString()).toStdString());
    QByteArray line = f.readLine();
    while (line.endsWith('\n') || line.endsWith('\r')) line.chop(1);
    // Skips the seven characters of "[PORTA]" and trims the rest: "[PORTA] LPT1" leaves " LPT1",
    // then "LPT1". A shorter line gives an empty name.
    return decodeAnsi(line).mid(7).trimmed();
}

void GravaPortaImpressao(const QString &arquivo, const QString &porta)
{
    QFile f(arquivo);
    // The old file must go first, since NewOnly below refuses to open an existing one.
    if (f.exists() && !f.remove())
        throw std::runtime_error(QStringLiteral("%1: %2").arg(arquivo, f.errorString()).toStdString());
    const QByteArray bytes = printer::encode(QStringLiteral("[PORTA] ") + porta, printer::Encoding::Ansi);
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly) || f.write(bytes) != bytes.size() || !f.flush())
        throw std::runtime_error(QStringLiteral("%1: %2").arg(arquivo, f.errorString()).toStdString());
    f.close();
}

} // namespace rastro::printing
