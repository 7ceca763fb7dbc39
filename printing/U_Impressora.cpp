/*
 * Sends lines of text to a printer port in four stages, prepare, open, write and close, and gives
 * each its own EImpressora message. The port name becomes a device and time limits through
 * dispositivoImpressora, which is passed to preparePort as a function.
 */
#include "printing/U_Impressora.h"

#include "data/U_Global_Library.h"

namespace rastro::printing {

printer::PortTarget dispositivoImpressora(const QString &porta)
{
    // Without the global library there are no settings to ask, so the port name itself serves as
    // the device, with the default limits.
    if (!data::Global_Library)
        return printer::PortTarget{porta, printer::kDefaultWriteTimeout, printer::kDefaultLabelDeadline};
    const host::ModuleSettings &settings = data::Global_Library->settings();
    return printer::PortTarget{settings.printerDevice(porta), settings.printerWriteTimeout(),
                               settings.printerLabelDeadline()};
}

printer::PortTarget dispositivoCargaGRF(const QString &porta)
{
    printer::PortTarget target = dispositivoImpressora(porta);
    target.deadline = {};
    return target;
}

void EnviaLinhasImpressora(const QStringList &Linhas, const QString &Porta, printer::Encoding Codificacao)
{
    std::unique_ptr<printer::PortOutput> out;
    try {
        out = printer::preparePort(Porta, Codificacao, &dispositivoImpressora);
    } catch (const std::exception &) {
        throw EImpressora(QStringLiteral("Problemas ao abrir conexão com a porta %1 da impressora !").arg(Porta).toStdString());
    }
    try {
        out->open();
    } catch (const std::exception &) {
        throw EImpressora(QStringLiteral("Problemas ao abrir a porta %1 da impressora !").arg(Porta).toStdString());
    }
    // A write failure is only noted, so that close still runs. If close fails as well, its message
    // is the one thrown and the write's is dropped.
    bool escreveu = true;
    try {
        for (const QString &linha : Linhas) out->writeLine(linha);
    } catch (const std::exception &) {
        escreveu = false;
    }
    try {
        out->close();
    } catch (const std::exception &) {
        throw EImpressora("Problemas ao fechar a conexão com a impressora !");
    }
    if (!escreveu) throw EImpressora("Problemas ao enviar dados para a impressora !");
}

void EnviaTextoImpressora(const QString &Texto, const QString &Porta)
{
    if (Texto.trimmed().isEmpty()) return;
    EnviaLinhasImpressora({Texto}, Porta, printer::Encoding::Utf8);
}

} // namespace rastro::printing
