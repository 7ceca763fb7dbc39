#pragma once
// One text to one printer port (see platform/printer for what port names
// mean). Each failure is reported by the stage it happened at.

#include "platform/printer/port_output.h"

#include <QString>
#include <QStringList>

#include <stdexcept>

namespace rastro::printing {

class EImpressora : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A blank text opens nothing. Otherwise the port is opened, the text written
// as one line (UTF-8 and CR LF on a named port; printed lines on "TSPRN")
// and the port closed, also when writing failed. Throws EImpressora; a
// device name without a device in the settings fails at preparing, a
// printer that takes no bytes for the write timeout, or not the whole label
// within the label deadline, at the stage it was in then.
void EnviaTextoImpressora(const QString &Texto, const QString &Porta);
// The lines, each followed by CR LF, to one port, by the same stages and
// within one deadline; on a named port in the encoding given (the station's
// old-style labels go in the workstation's code page).
void EnviaLinhasImpressora(const QStringList &Linhas, const QString &Porta,
                           printer::Encoding Codificacao = printer::Encoding::Ansi);

// The file or device a printer port name stands for, by the module's
// settings (an unmapped name comes back unchanged), with the settings' write
// timeout and label deadline.
printer::PortTarget dispositivoImpressora(const QString &porta);
// The same without the deadline, for the GRF loading: graphics of hundreds
// of KB take minutes through a serial printer, so only the write timeout
// bounds them.
printer::PortTarget dispositivoCargaGRF(const QString &porta);

} // namespace rastro::printing
