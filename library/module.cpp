// Library load, the exports' work and LibExit.

#include "library/module_api.h"

#include "data/U_Global_Library.h"
#include "forms/C_PesquisaGlobal7.h"
#include "forms/C_PesquisaGlobal7Report.h"
#include "library/ExibeFormulario.h"
#include "library/connection_params.h"
#include "platform/host/formats.h"
#include "platform/host/settings.h"
#include "station/U_PontoControleRastreabilidade1.h"

#include <QApplication>
#include <QList>
#include <QPointer>

#include <stdexcept>
#include <utility>

namespace rastro::library {

namespace {
// The module's own application object, when the host has none.
QApplication *ownApplication = nullptr;
// A settings file that could not be read at load: reported by DBSyncXE.
std::string loadError;

// Every screen the module has shown and not yet freed: non-modal screens
// live on after their call, and LibExit frees them all.
QList<QPointer<QWidget>> &shownScreens()
{
    static QList<QPointer<QWidget>> screens;
    return screens;
}

void track(QWidget *screen)
{
    QList<QPointer<QWidget>> &screens = shownScreens();
    screens.removeAll(nullptr);
    screens.append(screen);
}

data::TGlobal_Library &globalLibrary()
{
    if (!data::Global_Library) throw std::runtime_error(loadError.empty() ? "O módulo não está carregado" : loadError);
    return *data::Global_Library;
}
} // namespace

void loadModule()
{
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char name[] = "rastro";
        static char *argv[] = {name, nullptr};
        ownApplication = new QApplication(argc, argv);
    }
    try {
        data::Global_Library = new data::TGlobal_Library(host::ModuleSettings::load());
    } catch (const std::exception &e) {
        loadError = e.what();
    }
    // Widgets need a widget application; a host with a plain core
    // application gets no search dialogs.
    if (qobject_cast<QApplication *>(QCoreApplication::instance())) {
        forms::F_PesquisaGlobal7 = new forms::TF_PesquisaGlobal7();
        forms::F_PesquisaGlobal7Report = new forms::TF_PesquisaGlobal7Report();
    }
    host::setShortDateFormat(QStringLiteral("dd/MM/yyyy"));
}

void dbSync(const char *params)
{
    data::TGlobal_Library &lib = globalLibrary();
    const ConnectionParams p = parseConnectionParams(params ? QString::fromLocal8Bit(params) : QString());
    lib.setConnectionParams(p.serverName, p.userName, p.password);
    lib.setDefaultCompany(p.defaultCompany);
    lib.openConnection();
}

void setEmpresa(double codigoEmpresa)
{
    globalLibrary().SetEmpresa(codigoEmpresa);
}

void showStation(bool modal)
{
    globalLibrary();
    auto *screen = new station::TF_PontoControleRastreabilidade1();
    track(screen);
    if (!modal) {
        try {
            ExibeFormulario(screen, false);
        } catch (...) {
            delete screen;
            throw;
        }
        return;
    }
    struct DestroyOnReturn {
        station::TF_PontoControleRastreabilidade1 *s;
        ~DestroyOnReturn() { delete s; }
    } destroy{screen};
    ExibeFormulario(screen, true);
}

void libExit()
{
    // The screens' code goes away with the library: nothing of it may outlive it.
    for (const QPointer<QWidget> &screen : std::exchange(shownScreens(), {})) delete screen.data();
    delete std::exchange(forms::F_PesquisaGlobal7, nullptr);
    delete std::exchange(forms::F_PesquisaGlobal7Report, nullptr);
    delete data::Global_Library;
    data::Global_Library = nullptr;
    delete ownApplication;
    ownApplication = nullptr;
}

} // namespace rastro::library
