#pragma once
// What the module asks of the machine it runs on.

#include <QString>

namespace rastro::host {

// The machine's network name, at most 15 characters.
QString computerName();

// The folder of the running program (the host), with a trailing '/'.
QString hostExecutableFolder();

// The system's temporary folder, with a trailing '/'.
QString temporaryFolder();

} // namespace rastro::host
