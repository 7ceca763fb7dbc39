#pragma once
// What the exports do, in plain C++; failures are exceptions carrying the
// message, which reach the host.

namespace rastro::library {

void loadModule();
void dbSync(const char *params);
void setEmpresa(double codigoEmpresa);
void showStation(bool modal);
void libExit();

} // namespace rastro::library
