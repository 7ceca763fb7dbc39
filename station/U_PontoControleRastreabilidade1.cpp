#include "station/U_PontoControleRastreabilidade1.h"

namespace rastro::station {

TF_PontoControleRastreabilidade1::TF_PontoControleRastreabilidade1(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_PontoControleRastreabilidade1"));
    setWindowTitle(QStringLiteral("Ponto de Controle da Rastreabilidade #1"));
    // Minimise and maximise only: the screen is left through its exit button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinMaxButtonsHint);
    resize(1194, 713);
}

} // namespace rastro::station
