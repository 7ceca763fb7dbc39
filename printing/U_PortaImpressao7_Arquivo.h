#pragma once
// The GRF printer port file ".\PORT.INI" of the current folder: its whole
// content is "[PORTA] " and the port name, without a line break, in the
// workstations' ANSI code page. (Not the serial settings file of the same
// name in the port settings folder.)

#include <QString>

#include <optional>

namespace rastro::printing {

// "PORT.INI" in the current folder.
QString arquivoPortaImpressao();

// The first line without its first seven characters, trimmed; nothing when
// the file does not exist. Throws std::runtime_error when it cannot be read.
std::optional<QString> LePortaImpressao(const QString &arquivo);

// Deletes an existing file and writes it anew with "[PORTA] " + porta as
// given. Throws std::runtime_error with the file system's reason.
void GravaPortaImpressao(const QString &arquivo, const QString &porta);

} // namespace rastro::printing
