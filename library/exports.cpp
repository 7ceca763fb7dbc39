// Kept free of Qt so it also builds for 32-bit x86 on its own, where the
// register convention can be checked in the disassembly.
#include "library/exports.h"
#include "library/module_api.h"

void DBSyncXE(void *, void *, const char *params)
{
    rastro::library::dbSync(params);
}

void SetEmpresa(double codigoEmpresa)
{
    rastro::library::setEmpresa(codigoEmpresa);
}

void Ex_F_PontoControleRastreabilidade1(void *, unsigned char modal)
{
    rastro::library::showStation(modal != 0);
}

void LibExit(void)
{
    rastro::library::libExit();
}

// Library load.
__attribute__((constructor)) static void rastroLoad()
{
    rastro::library::loadModule();
}
