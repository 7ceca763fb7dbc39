#pragma once
// The station's server-clock guard.

#include <QDateTime>

class QDialog;

namespace rastro::library {

// The clocks agree when they are at most three hours (0.125 day) apart;
// exactly three hours still agrees. The local clock counts whole seconds,
// as the server's does.
bool relogiosConferem(const QDateTime &server, const QDateTime &local);

// Non-modal: shows the screen and returns. Modal: when the clocks agree runs
// the screen until it closes, otherwise warns and never shows it. The
// caller destroys a modal screen.
void ExibeFormulario(QDialog *screen, bool modal);

} // namespace rastro::library
