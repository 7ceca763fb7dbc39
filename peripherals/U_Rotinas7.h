#pragma once
// Workstation peripheral parameters (scale, two code readers, pH reader,
// label spool, serial port presence) and the opening and closing of the
// readers' serial ports, whose last settings live in "PORT.INI" of the port
// settings folder.

#include <QString>

#include <cstdint>

class QObject;

namespace rastro::serial {
class PacketReader;
}

namespace rastro::peripherals {

enum TParidadePeriferico : std::uint8_t { ppNenhum, ppPar, ppImpar, ppMarca, ppEspaco };
enum TControleFluxo : std::uint8_t { cfNenhum, cfHardware, cfSoftware };

struct TParametrizacaoPeriferico {
    bool Parametrizado = false;
    bool ArmazenaBuffer = false;
    QString Balanca;
    QString PortaComunicacao;
    qint32 TempoEspera = 0;
    QString CaracterEstab;
    QString CaracterOsc;
    QString MascaraStringPeso;
    qint32 UtilizaEstabilizacaoBalanca = 1;
    qint32 UtilizaEstabilizacaoBalancao = 1;
    qint32 TamanhoString = 0;
    qint32 NumeroDecimais = 0;
    qint32 CaracterInicio = 0;
    qint32 CaracterFim = 0;
    qint32 PosicoesInicioPeso = 0;
    qint32 PosicoesInicioEstab = 0;
    qint32 QuantidadeVerificacaoPeso = 0;
    double VariacaoVerificacaoPeso = 0;
    qint32 BitsSegundos = 0;
    qint32 BitsDados = 0;
    double BitsParada = 0;
    TParidadePeriferico Paridade = ppNenhum;
    TControleFluxo ControleFluxo = cfNenhum;
    QString PortaComunicacaoLeitor;
    QString TipoLeitor;
    QString StringInicioLeitor;
    QString StringFimLeitor;
    qint32 BitsSegundosLeitor = 0;
    qint32 BitsDadosLeitor = 0;
    double BitsParadaLeitor = 0;
    TParidadePeriferico ParidadeLeitor = ppNenhum;
    TControleFluxo ControleFluxoLeitor = cfNenhum;
    qint32 EnviarFeedBackLeitorSerial = 0;
    qint32 AtivaLeitor2 = 0;
    QString PortaComunicacaoLeitor2;
    QString TipoLeitor2;
    QString StringInicioLeitor2;
    QString StringFimLeitor2;
    qint32 BitsSegundosLeitor2 = 0;
    qint32 BitsDadosLeitor2 = 0;
    double BitsParadaLeitor2 = 0;
    TParidadePeriferico ParidadeLeitor2 = ppNenhum;
    TControleFluxo ControleFluxoLeitor2 = cfNenhum;
    qint32 EnviarFeedBackLeitorSerial2 = 0;
    QString PortaComunicacaoLeitorPH;
    QString TipoLeitorPH;
    qint32 BitsSegundosLeitorPH = 0;
    qint32 BitsDadosLeitorPH = 0;
    double BitsParadaLeitorPH = 0;
    TParidadePeriferico ParidadeLeitorPH = ppNenhum;
    TControleFluxo ControleFluxoLeitorPH = cfNenhum;
    qint32 TerminalPossuiLeitorPH = 0;
    QString StringInicioLeitorPH;
    QString StringFimLeitorPH;
    qint32 TamanhoMedicaoPH = 0;
    qint32 PosicaoInicioMedicaoPH = 0;
    qint32 NumeroDecimaisMedicaoPH = 0;
    bool UsaSpoolImpressaoEtiqueta = false;
    qint32 TerminalSemPortaSerial = 0;
    qint32 terminalDIF = 0;
};

// Text of a parity or flow-control column, upper-cased first.
TParidadePeriferico paridadeDoTexto(const QString &text);
TControleFluxo controleFluxoDoTexto(const QString &text);

// The workstation's row for the company, or the defaults (Parametrizado
// false) when it has none. Database errors reach the caller.
TParametrizacaoPeriferico CarregaParametrizacaoPeriferico(qint32 ACodigoEmpresa, const QString &ANomeEstacao);

// APorta must be a serial::SerialPort; anything else (or null) is an unknown
// device. True when the port is open. Never throws: a failure without a
// warning of its own (a port settings folder of another user) leaves the
// port closed and is written to the module's log (SaveLog).
bool AbrePortaLeitor(QObject *APorta, serial::PacketReader *APacote, TParametrizacaoPeriferico AParametros);
bool AbrePortaLeitor2(QObject *APorta, serial::PacketReader *APacote, TParametrizacaoPeriferico AParametros);
// Saves the settings of an open port into "PORT.INI", then closes it.
void FechaPorta(QObject *APorta);
// Stores the port's settings into APasta + AArquivo (APasta blank: the port
// settings folder). Never throws.
void GravaConfiguracaoPorta(QObject *APorta, const QString &APasta, const QString &AArquivo);
// The serial device exists and nobody holds it.
bool PortaDisponivel(const QString &ANomePorta);
// Created if missing, owner-only, with a trailing '/'. Throws when the folder
// belongs to another user (its files would be someone else's to change).
QString PastaConfiguracaoPorta();

// The folder for a system temporary folder (empty when there is none).
QString escolhePastaConfiguracaoPorta(const QString &temporaryFolder);
// Creates the folder with owner-only permissions; refuses one of another user.
void criaPastaPrivada(const QString &folder);

// The device a reader's port name stands for, by the module's settings.
QString dispositivoSerial(const QString &portName);

inline constexpr char kTituloAdvertencia[] = ".:: Advertência ::.";

} // namespace rastro::peripherals
