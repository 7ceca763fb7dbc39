#include "station/U_PontoControleRastreabilidade1.h"

#include <QAction>
#include <QToolButton>

namespace rastro::station {

TF_PontoControleRastreabilidade1::TF_PontoControleRastreabilidade1(QWidget *parent)
    : forms::TCF_Single_Form7(parent)
{
    setObjectName(QStringLiteral("F_PontoControleRastreabilidade1"));
    setWindowTitle(QStringLiteral("Ponto de Controle da Rastreabilidade #1"));
    // Minimise and maximise only: the screen is left through its exit button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinMaxButtonsHint);
    resize(1194, 713);
    // Ctrl+F4 must not close the station.
    B_Sair->setText(QStringLiteral("Sair"));
    Sair1->setText(QStringLiteral("Sair"));
    Localizar->setShortcut(QKeySequence());
    LimparFiltro->setShortcut(QKeySequence());
    Sair1->setShortcut(QKeySequence());
}

} // namespace rastro::station
