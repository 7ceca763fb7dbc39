/*
 * Shows a dialog non-modally at once, or modally only after the server's clock and the local one
 * have been compared; if they are too far apart, a warning box takes the modal screen's place.
 */
#include "library/ExibeFormulario.h"

#include "data/RotinasComuns.h"

#include <QDialog>
#include <QMessageBox>

namespace rastro::library {

bool relogiosConferem(const QDateTime &server, const QDateTime &local)
{
    const QTime t = local.time();
    // Drops the milliseconds: a local 10:00:00.900 is compared as 10:00:00.
    const QDateTime localSeconds(local.date(), QTime(t.hour(), t.minute(), t.second()), local.timeSpec());
    return qAbs(localSeconds.secsTo(server)) <= 3 * 60 * 60;
}

void ExibeFormulario(QDialog *screen, bool modal)
{
    const QDateTime server = data::DataHoraServidor();
    const QDateTime local = QDateTime::currentDateTime();
    if (!modal) {
        screen->show();
        return;
    }
    if (!relogiosConferem(server, local)) {
        QMessageBox::warning(nullptr, QStringLiteral("Aviso"),
                             QStringLiteral("Data/hora do servidor é muito diferente do computador local."),
                             QMessageBox::Ok);
        return;
    }
    screen->exec();
}

} // namespace rastro::library
