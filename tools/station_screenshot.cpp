// rastro-station-screenshot DIR [COMPANY [LOT]]: the station on the demo day
// as a workstation shows it (ClientName, default ABATE02), the lot chosen in
// its search dialog (default: the first), then an ear tag typed when one is
// given in RASTRO_SCREENSHOT_EAR_TAG; saves DIR/station.png (and
// DIR/station-lot-search.png). Run it through tools/station-screenshot,
// which provides the display and a fresh copy of the demo database.

#include "data/U_Global_Library.h"
#include "platform/host/settings.h"
#include "station/U_PontoControlePesquisaLote.h"
#include "station/U_PontoControleRastreabilidade1.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>
#include <QTimer>

#include <cstdio>

using namespace rastro;

namespace {
bool save(QWidget *w, const QString &path)
{
    if (w->grab().save(path)) {
        std::printf("%s\n", qPrintable(path));
        return true;
    }
    std::fprintf(stderr, "station-screenshot: cannot write %s\n", qPrintable(path));
    return false;
}

void key(QWidget *w, int k, const QString &text = {})
{
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, k, Qt::NoModifier, text);
    QApplication::sendEvent(w, &release);
}

void settle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}
} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: rastro-station-screenshot DIR [COMPANY [LOT]]\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    const double empresa = argc > 2 ? QString::fromLocal8Bit(argv[2]).toDouble() : 1;
    const int lote = argc > 3 ? QString::fromLocal8Bit(argv[3]).toInt() : 0;
    QDir().mkpath(out);
    bool ok = true;
    try {
        data::TGlobal_Library lib(host::ModuleSettings::load());
        data::Global_Library = &lib;
        lib.setConnectionParams(qEnvironmentVariable("RASTRO_TEST_ODBC"), qEnvironmentVariable("RASTRO_DB_USER"),
                                qEnvironmentVariable("RASTRO_DB_PASSWORD"));
        lib.openConnection();
        lib.SetEmpresa(empresa);
        {
            station::TF_PontoControleRastreabilidade1 tela;
            tela.show();
            settle(300);
            // The lot search: its grid grabbed, the lot picked with the arrow keys.
            QTimer::singleShot(200, [&] {
                auto *d = qobject_cast<station::TF_PontoControlePesquisaLote *>(QApplication::activeModalWidget());
                if (!d) return;
                settle(200);
                ok = save(d, QDir(out).filePath(QStringLiteral("station-lot-search.png"))) && ok;
                const QAbstractItemModel *m = d->gridLotes->model();
                for (int row = 0; lote && row < m->rowCount(); ++row) {
                    if (d->valor(QStringLiteral("ID_LOTE_ABATE")).toInt() == lote) break;
                    key(d->gridLotes, Qt::Key_Down);
                }
                key(d->gridLotes, Qt::Key_Return, QStringLiteral("\r"));
            });
            if (!tela.operacaoTela.selecionouLoteAbate) key(&tela, Qt::Key_F3);
            settle(300);
            const QString brinco = qEnvironmentVariable("RASTRO_SCREENSHOT_EAR_TAG");
            if (!brinco.isEmpty()) {
                tela.ComDataPacketPacket(brinco);
                settle(300);
            }
            ok = save(&tela, QDir(out).filePath(QStringLiteral("station.png"))) && ok;
            tela.close();
        }
        data::Global_Library = nullptr;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "station-screenshot: %s\n", e.what());
        return 1;
    }
    return ok ? 0 : 1;
}
