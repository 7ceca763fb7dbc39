/*
 * Loads a workstation's peripheral row into one struct and opens and closes the serial ports of
 * two code readers with it. An opening runs inside abreSemExcecao: preparaLeitor closes the port
 * and picks its name, aplicaParametros applies the row's settings, then the packet reader is
 * attached and the port opened. Without a row the settings come from PORT.INI, which FechaPorta
 * writes just before closing. Logging and the mapping of port names to devices depend on
 * data::Global_Library; while it is null nothing is logged and a port name stands for itself.
 */
#include "peripherals/U_Rotinas7.h"

#include "data/U_Global_Library.h"
#include "peripherals/U_Rotinas7_Sql.h"
#include "platform/db/query.h"
#include "platform/host/workstation.h"
#include "platform/serial/packet_reader.h"
#include "platform/serial/serial_port.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QSerialPort>

#include <sys/stat.h>
#include <unistd.h>

namespace rastro::peripherals {

using db::ParamType;
using db::Query;

namespace {
const QString kArquivoPortas = QStringLiteral("PORT.INI");

void mostraAdvertencia(const QString &texto)
{
    QMessageBox box(QMessageBox::Warning, QString::fromUtf8(kTituloAdvertencia), texto, QMessageBox::Ok);
    box.exec();
}

QString textoPortaIndisponivel(const QString &porta)
{
    return QStringLiteral("Porta de Comunicação parametrizada \"%1\" não existe ou está indisponível.").arg(porta);
}

// Column readers of the loader: a NULL column gives 0, 0.0 or "".
class Linha {
public:
    // Keeps a reference, so the query must outlive this object and stay on the row being read.
    explicit Linha(const Query &q) : q_(q) {}
    QString texto(const char *col) const
    {
        const QVariant v = q_.value(QLatin1String(col));
        return v.isNull() ? QString() : v.toString();
    }
    QString maiusculo(const char *col) const { return texto(col).toUpper(); }
    QString primeiro(const char *col) const { return texto(col).left(1); }
    double real(const char *col) const
    {
        const QVariant v = q_.value(QLatin1String(col));
        return v.isNull() ? 0.0 : v.toDouble();
    }
    qint32 inteiro(const char *col) const
    {
        const QVariant v = q_.value(QLatin1String(col));
        if (v.isNull()) return 0;
        // A number column with decimals is read as the nearest whole number.
        if (v.metaType().id() == QMetaType::Double) return qint32(qRound64(v.toDouble()));
        return qint32(v.toLongLong());
    }
    // Only 1 is true: NULL, read as 0, and values such as 2 are false.
    bool booleano(const char *col) const { return inteiro(col) == 1; }
    TParidadePeriferico paridade(const char *col) const { return paridadeDoTexto(texto(col)); }
    TControleFluxo fluxo(const char *col) const { return controleFluxoDoTexto(texto(col)); }

private:
    const Query &q_;
};

// The settings of one reader, as the row gives them.
struct Leitor {
    QString porta;
    qint32 bitsSegundos;
    qint32 bitsDados;
    double bitsParada;
    TParidadePeriferico paridade;
    TControleFluxo fluxo;
};

// Copies one reader's row into the port that preparaLeitor has closed. Unlisted values are treated
// in two ways: a rate or data-bit count outside the accepted ones leaves what the port had, so a
// NULL rate, read as 0, changes nothing, while an unlisted stop-bit value selects two stop bits.
void aplicaParametros(serial::SerialPort &port, const Leitor &l)
{
    port.setPort(l.porta);
    switch (l.bitsSegundos) {
    case 2400: case 4800: case 9600: case 14400: case 19200: case 38400: port.setBaudRate(l.bitsSegundos); break;
    default: break;   // the port keeps its rate
    }
    if (l.bitsDados >= 5 && l.bitsDados <= 8) port.setDataBits(l.bitsDados);
    // Exact comparison works because 1.0 and 1.5 have exact binary forms. A NULL column arrives as
    // 0.0 and ends in the last branch.
    if (l.bitsParada == 1.0)
        port.setStopBits(serial::StopBits::One);
    else if (l.bitsParada == 1.5)
        port.setStopBits(serial::StopBits::OneAndHalf);
    else
        port.setStopBits(serial::StopBits::Two);
    switch (l.paridade) {
    case ppNenhum: port.setParity(serial::Parity::None); break;
    case ppPar: port.setParity(serial::Parity::Even); break;
    case ppImpar: port.setParity(serial::Parity::Odd); break;
    case ppMarca: port.setParity(serial::Parity::Mark); break;
    case ppEspaco: port.setParity(serial::Parity::Space); break;
    }
    switch (l.fluxo) {
    case cfNenhum: port.setFlowControl(serial::FlowControl::None); break;
    case cfHardware: port.setFlowControl(serial::FlowControl::Hardware); break;
    case cfSoftware: port.setFlowControl(serial::FlowControl::Software); break;
    }
}

// Steps 1 to 4 of both readers: the port object, its saved settings when
// the workstation has no row, and the reader's port name. Null when the
// object is not a serial port (the warning was shown).
serial::SerialPort *preparaLeitor(QObject *APorta, bool parametrizado, const QString &portaParametro,
                                  QString &porta)
{
    // Obtained before the port is touched: if this throws, FechaPorta has not run, and
    // abreSemExcecao closes the port without saving its settings.
    const QString pasta = PastaConfiguracaoPorta();
    // Must precede loadSettings, because closing an open port writes PORT.INI and the load can
    // then read back what was just saved. It also releases the device, which PortaDisponivel could
    // not open while this port held it.
    FechaPorta(APorta);
    auto *port = qobject_cast<serial::SerialPort *>(APorta);
    if (!port) {
        mostraAdvertencia(QStringLiteral("Dispositivo desconhecido.\nEntre em contato com o suporte técnico!"));
        return nullptr;
    }
    port->setDeviceResolver(&dispositivoSerial);
    if (!parametrizado) {
        try {
            port->loadSettings(pasta + kArquivoPortas);
        } catch (const std::exception &) {
            // An unreadable file leaves the object's own settings.
        }
        porta = port->port();
    } else {
        porta = portaParametro;
    }
    return port;
}

void ligaEAbre(serial::SerialPort &port, serial::PacketReader *APacote)
{
    // Throws before the openers use the pointer for the start and stop strings, so a null packet
    // reader becomes an ordinary opening failure: silent for reader 1, a warning for reader 2.
    if (!APacote) throw serial::SerialError("Leitor de pacotes ausente");
    APacote->setPort(&port);
}

// The station ignores what the opening returns, so a failure no warning
// covers is told to the module's log instead of escaping into the screen.
void registraFalhaLeitor(QObject *APorta, const char *erro)
{
    const QString nome = APorta ? APorta->objectName() : QString();
    const QString texto = QStringLiteral("Leitor %1: porta não aberta (%2)").arg(nome, QString::fromLocal8Bit(erro));
    try {
        if (data::Global_Library) data::Global_Library->SaveLog(texto, QString());
    } catch (const std::exception &) {
        // Nowhere left to tell it; the reader delivers nothing either way.
    }
}

// Runs one opening; whatever escapes it closes the port and is logged.
template <typename Abertura>
bool abreSemExcecao(QObject *APorta, Abertura abertura)
{
    // The openers handle failures of the opening itself; errors from the steps before it arrive
    // here. Example: the settings folder belongs to another user, criaPastaPrivada throws through
    // preparaLeitor, the port is closed, the message logged and false returned.
    try {
        return abertura();
    } catch (const std::exception &e) {
        if (auto *port = qobject_cast<serial::SerialPort *>(APorta)) port->close();
        registraFalhaLeitor(APorta, e.what());
    } catch (...) {
        if (auto *port = qobject_cast<serial::SerialPort *>(APorta)) port->close();
        registraFalhaLeitor(APorta, "erro desconhecido");
    }
    return false;
}
} // namespace

TParidadePeriferico paridadeDoTexto(const QString &text)
{
    const QString t = text.toUpper();
    if (t == u"NENHUM") return ppNenhum;
    if (t == u"PAR") return ppPar;
    if (t == QStringLiteral("ÍMPAR")) return ppImpar;
    if (t == u"MARCA") return ppMarca;
    // Catches every other text, including the empty one a NULL column gives and "IMPAR" without
    // its accent.
    return ppEspaco;
}

TControleFluxo controleFluxoDoTexto(const QString &text)
{
    const QString t = text.toUpper();
    if (t == u"HARDWARE") return cfHardware;
    if (t == u"SOFTWARE") return cfSoftware;
    // NULL, empty or unknown text means no flow control.
    return cfNenhum;
}

// Reads one row, the one the query stands on after opening. Missing data has two outcomes: with no
// row the struct's defaults stand, so UtilizaEstabilizacaoBalanca is 1, but a row with NULL in
// that column makes it 0.
TParametrizacaoPeriferico CarregaParametrizacaoPeriferico(qint32 ACodigoEmpresa, const QString &ANomeEstacao)
{
    TParametrizacaoPeriferico p;
    Query q(data::DBXConnection(), QString::fromUtf8(sql::SQL_CarregaParametrizacaoPeriferico));
    q.bind(QStringLiteral("nomeEstacao"), ANomeEstacao, ParamType::String);
    q.bind(QStringLiteral("codigoEmpresa"), ACodigoEmpresa, ParamType::Integer);
    q.open();
    if (q.isEmpty()) return p;
    const Linha r(q);
    p.Parametrizado = true;
    p.ArmazenaBuffer = r.booleano("ARMAZENA_BUFFER");
    p.Balanca = r.maiusculo("BALANCA");
    p.PortaComunicacao = r.maiusculo("PORTA");
    p.TempoEspera = r.inteiro("SLEEP");
    p.CaracterEstab = r.primeiro("CARACTER_ESTAB");
    p.CaracterOsc = r.primeiro("CARACTER_ZERADA");
    p.MascaraStringPeso = r.texto("MASCARA_STRING_PESO");
    p.UtilizaEstabilizacaoBalanca = r.inteiro("UTILIZA_ESTABILIZACAO_BALANCA");
    p.UtilizaEstabilizacaoBalancao = r.inteiro("UTILIZA_ESTABILIZACAO_BALANCAO");
    p.TamanhoString = r.inteiro("TAMANHO_STRING");
    p.NumeroDecimais = r.inteiro("NUMERO_DECIMAIS");
    p.CaracterInicio = r.inteiro("INICIO_STRING");
    p.CaracterFim = r.inteiro("FIM_STRING");
    p.PosicoesInicioPeso = r.inteiro("POSICOES_PESO");
    p.PosicoesInicioEstab = r.inteiro("POSICOES_ESTAB");
    p.QuantidadeVerificacaoPeso = r.inteiro("QUANTIDADE_VERIFICACAO_PESO");
    p.VariacaoVerificacaoPeso = r.inteiro("VARIACAO_VERIFICACAO_PESO");
    p.BitsSegundos = r.inteiro("BITS_SEGUNDOS");
    p.BitsDados = r.inteiro("BITS_DADOS");
    p.BitsParada = r.real("BITS_PARADA");
    p.Paridade = r.paridade("Paridade");
    p.ControleFluxo = r.fluxo("Controle_Fluxo");
    // Upper-cased on loading, so "com3" reaches dispositivoSerial as "COM3".
    p.PortaComunicacaoLeitor = r.maiusculo("PORTA_LEITOR");
    p.TipoLeitor = r.texto("TIPO_LEITOR");
    p.StringInicioLeitor = r.texto("STRING_INICIO_LEITOR");
    p.StringFimLeitor = r.texto("STRING_FIM_LEITOR");
    p.BitsSegundosLeitor = r.inteiro("BITS_SEGUNDOS_LEITOR");
    p.BitsDadosLeitor = r.inteiro("BITS_DADOS_LEITOR");
    // Read as a real number because aplicaParametros tells 1.5 from 2; inteiro would round 1.5 to
    // 2 and select two stop bits.
    p.BitsParadaLeitor = r.real("BITS_PARADA_LEITOR");
    p.ParidadeLeitor = r.paridade("Paridade_Leitor");
    p.ControleFluxoLeitor = r.fluxo("Controle_Fluxo_Leitor");
    p.EnviarFeedBackLeitorSerial = r.inteiro("ENVIAR_FEEDBACK_LEITOR_SERIAL");
    p.AtivaLeitor2 = r.inteiro("ATIVA_LEITOR_2");
    p.PortaComunicacaoLeitor2 = r.maiusculo("PORTA_LEITOR_2");
    p.TipoLeitor2 = r.texto("TIPO_LEITOR_2");
    p.StringInicioLeitor2 = r.texto("STRING_INICIO_LEITOR_2");
    p.StringFimLeitor2 = r.texto("STRING_FIM_LEITOR_2");
    p.BitsSegundosLeitor2 = r.inteiro("BITS_SEGUNDOS_LEITOR_2");
    p.BitsDadosLeitor2 = r.inteiro("BITS_DADOS_LEITOR_2");
    p.BitsParadaLeitor2 = r.real("BITS_PARADA_LEITOR_2");
    p.ParidadeLeitor2 = r.paridade("Paridade_Leitor_2");
    p.ControleFluxoLeitor2 = r.fluxo("Controle_Fluxo_Leitor_2");
    // The column name is shortened to ENV_, unlike reader 1's ENVIAR_FEEDBACK_LEITOR_SERIAL, so it
    // cannot be derived by adding _2.
    p.EnviarFeedBackLeitorSerial2 = r.inteiro("ENV_FEEDBACK_LEITOR_SERIAL_2");
    p.PortaComunicacaoLeitorPH = r.maiusculo("PORTA_LEITOR_PH");
    p.TipoLeitorPH = r.texto("TIPO_LEITOR_PH");
    p.BitsSegundosLeitorPH = r.inteiro("BITS_SEGUNDOS_LEITOR_PH");
    p.BitsDadosLeitorPH = r.inteiro("BITS_DADOS_LEITOR_PH");
    p.BitsParadaLeitorPH = r.real("BITS_PARADA_LEITOR_PH");
    p.ParidadeLeitorPH = r.paridade("Paridade_Leitor_PH");
    p.ControleFluxoLeitorPH = r.fluxo("Controle_Fluxo_Leitor_PH");
    p.TerminalPossuiLeitorPH = r.inteiro("UTILIZA_LEITOR_PH");
    p.StringInicioLeitorPH = r.texto("STRING_INICIO_LEITOR_PH");
    p.StringFimLeitorPH = r.texto("STRING_FIM_LEITOR_PH");
    p.TamanhoMedicaoPH = r.inteiro("TAMANHO_MEDICAO_PH");
    p.PosicaoInicioMedicaoPH = r.inteiro("POSICAO_INICIO_MEDICAO_PH");
    p.NumeroDecimaisMedicaoPH = r.inteiro("NUMERO_DECIMAIS_MEDICAO_PH");
    p.UsaSpoolImpressaoEtiqueta = r.booleano("USA_SPOOL_IMPRESSAO_ETIQUETA");
    p.TerminalSemPortaSerial = r.inteiro("TERMINAL_SEM_PORTA_SERIAL");
    p.terminalDIF = r.inteiro("TERMINAL_DIF");
    return p;
}

namespace {
// Tests the device before configuring the port, so a missing or busy device is reported to the
// user and nothing from the row is applied.
bool abrePortaLeitor1(QObject *APorta, serial::PacketReader *APacote, const TParametrizacaoPeriferico &AParametros)
{
    const TParametrizacaoPeriferico &p = AParametros;
    QString porta;
    serial::SerialPort *port = preparaLeitor(APorta, p.Parametrizado, p.PortaComunicacaoLeitor, porta);
    if (!port) return false;
    if (!PortaDisponivel(porta)) {
        mostraAdvertencia(textoPortaIndisponivel(porta));
        return false;
    }
    // Without a row the settings preparaLeitor left in the port stay in force; applying the
    // struct's zeros would replace them, for instance with two stop bits.
    if (p.Parametrizado)
        aplicaParametros(*port, {p.PortaComunicacaoLeitor, p.BitsSegundosLeitor, p.BitsDadosLeitor,
                                 p.BitsParadaLeitor, p.ParidadeLeitor, p.ControleFluxoLeitor});
    try {
        ligaEAbre(*port, APacote);
        // Set even when empty, replacing what the packet reader held. Both strings are in place
        // before the port opens, so they already apply to the first bytes received.
        APacote->setStartString(p.StringInicioLeitor);
        APacote->setStopString(p.StringFimLeitor);
        port->open();
        port->clearBuffers();
        return true;
    } catch (const std::exception &) {
        // Silent: the presence test passed, the reader just delivers nothing.
        port->close();
        return false;
    }
}

// Has no separate presence test: a missing or busy device, an absent packet reader or a failed
// buffer clearing all lead to the same warning, which names the port preparaLeitor chose.
bool abrePortaLeitor2(QObject *APorta, serial::PacketReader *APacote, const TParametrizacaoPeriferico &AParametros)
{
    const TParametrizacaoPeriferico &p = AParametros;
    QString porta;
    serial::SerialPort *port = preparaLeitor(APorta, p.Parametrizado, p.PortaComunicacaoLeitor2, porta);
    if (!port) return false;
    if (p.Parametrizado)
        aplicaParametros(*port, {p.PortaComunicacaoLeitor2, p.BitsSegundosLeitor2, p.BitsDadosLeitor2,
                                 p.BitsParadaLeitor2, p.ParidadeLeitor2, p.ControleFluxoLeitor2});
    try {
        ligaEAbre(*port, APacote);
        // An empty string leaves the packet reader's present start or stop string in place, unlike
        // reader 1.
        if (!p.StringInicioLeitor2.isEmpty()) APacote->setStartString(p.StringInicioLeitor2);
        if (!p.StringFimLeitor2.isEmpty()) APacote->setStopString(p.StringFimLeitor2);
        port->open();
        port->clearBuffers();
        return true;
    } catch (const std::exception &) {
        port->close();
        mostraAdvertencia(textoPortaIndisponivel(porta));
        return false;
    }
}

} // namespace

bool AbrePortaLeitor(QObject *APorta, serial::PacketReader *APacote, TParametrizacaoPeriferico AParametros)
{
    return abreSemExcecao(APorta, [&] { return abrePortaLeitor1(APorta, APacote, AParametros); });
}

bool AbrePortaLeitor2(QObject *APorta, serial::PacketReader *APacote, TParametrizacaoPeriferico AParametros)
{
    return abreSemExcecao(APorta, [&] { return abrePortaLeitor2(APorta, APacote, AParametros); });
}

void FechaPorta(QObject *APorta)
{
    auto *port = qobject_cast<serial::SerialPort *>(APorta);
    if (!port || !port->isOpen()) return;
    // Saved while the port is still open; the empty folder argument selects the port settings
    // folder. A std::exception while saving is swallowed there, so closing still follows.
    GravaConfiguracaoPorta(port, QString(), kArquivoPortas);
    try {
        port->clearBuffers();
    } catch (const std::exception &) {
        // Closing goes on whatever clearing says.
    }
    port->close();
}

void GravaConfiguracaoPorta(QObject *APorta, const QString &APasta, const QString &AArquivo)
{
    try {
        // Only the blank test uses a trimmed copy. A given folder is joined as it stands, so it
        // must end in '/': "/a" with "PORT.INI" would give "/aPORT.INI".
        const QString pasta = APasta.trimmed().isEmpty() ? PastaConfiguracaoPorta() : APasta;
        if (auto *port = qobject_cast<serial::SerialPort *>(APorta)) port->storeSettings(pasta + AArquivo);
    } catch (const std::exception &) {
        // Settings are a convenience: losing them must not stop the station.
    }
}

QString dispositivoSerial(const QString &portName)
{
    return data::Global_Library ? data::Global_Library->settings().serialDevice(portName) : portName;
}

// Opens the device for reading and writing, then releases it for the real opening. The answer
// holds only for that moment; another program may take the device in between, so abrePortaLeitor1
// still handles a failed open.
bool PortaDisponivel(const QString &ANomePorta)
{
    const QString device = dispositivoSerial(ANomePorta);
    if (device.trimmed().isEmpty()) return false;
    // Qt's serial port locks the device: one that another program holds
    // does not open.
    QSerialPort probe(device);
    const bool ok = probe.open(QIODevice::ReadWrite);
    if (ok) probe.close();
    return ok;
}

// A usable "/tmp/" gives "/tmp/TAVERSIM/"; an empty name, one over 260 characters or one without
// the final slash, such as "/tmp", gives the fixed folder. Both results end in '/', which callers
// need to append a file name.
QString escolhePastaConfiguracaoPorta(const QString &temporaryFolder)
{
    if (temporaryFolder.isEmpty() || temporaryFolder.size() > 260 || !temporaryFolder.endsWith(u'/'))
        return QStringLiteral("/tmp/KORVA/");
    return temporaryFolder + QStringLiteral("TAVERSIM/");
}

void criaPastaPrivada(const QString &folder)
{
    const QByteArray path = QFile::encodeName(folder);
    struct stat st {};
    if (::stat(path.constData(), &st) != 0) {
        if (!QDir().mkpath(folder))
            throw std::runtime_error(QStringLiteral("Não foi possível criar a pasta %1").arg(folder).toStdString());
        ::chmod(path.constData(), 0700);
        // Fills st for the checks below, since the first call failed and gave no type or owner.
        if (::stat(path.constData(), &st) != 0)
            throw std::runtime_error(QStringLiteral("Não foi possível criar a pasta %1").arg(folder).toStdString());
    }
    // An existing path skips creation but not these two checks, so a plain file or another user's
    // folder ends in an exception.
    if (!S_ISDIR(st.st_mode))
        throw std::runtime_error(QStringLiteral("%1 não é uma pasta").arg(folder).toStdString());
    if (st.st_uid != ::geteuid())
        throw std::runtime_error(QStringLiteral("A pasta %1 pertence a outro usuário").arg(folder).toStdString());
}

// Creation and checks run on every call, so a folder deleted meanwhile is made again before the
// next load or save.
QString PastaConfiguracaoPorta()
{
    const QString pasta = escolhePastaConfiguracaoPorta(host::temporaryFolder());
    criaPastaPrivada(pasta);
    return pasta;
}

} // namespace rastro::peripherals
