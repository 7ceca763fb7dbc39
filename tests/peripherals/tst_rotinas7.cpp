// Workstation peripheral parameters on the stand-in, and the reader ports on
// a real pseudo-terminal pair (tools/virtual-reader).

#include "data/U_Global_Library.h"
#include "peripherals/U_Rotinas7.h"
#include "platform/serial/ini_file.h"
#include "platform/serial/packet_reader.h"
#include "platform/serial/serial_port.h"
#include "tests/printing/modal_catcher.h"
#include "platform/host/workstation.h"
#include "tests/support/files.h"
#include "tests/support/module_session.h"
#include "tests/support/test_database.h"

#include <QFile>
#include <QProcess>
#include <QSerialPort>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace rastro;
using namespace rastro::peripherals;
using rastro::serial::FlowControl;
using rastro::serial::PacketReader;
using rastro::serial::Parity;
using rastro::serial::SerialPort;
using rastro::serial::StopBits;

// Checks the path a workstation's reader settings take from a database row to an open serial port.
// Most cases write a row of parametro_balanca through fixture_, load it into a
// TParametrizacaoPeriferico, and compare its fields or pass it to one of the two opening
// functions; bytes are then sent through the pseudo-terminal and must come out as packet signals.
// initTestCase sets TMPDIR, the pseudo-terminal, the COM name mapping and the session once for the
// whole run. PORT.INI in the settings folder outlives a single case, because FechaPorta writes it,
// so a case that depends on its content deletes it first. These macros let the enums travel as
// columns of Qt test tables, and they have to stand outside any namespace.
Q_DECLARE_METATYPE(TParidadePeriferico)
Q_DECLARE_METATYPE(TControleFluxo)
Q_DECLARE_METATYPE(rastro::serial::StopBits)

namespace {
// RASTRO_SOURCE_DIR has to be a string literal, since it is joined to the rest of the path at
// compile time.
const QString kTool = QStringLiteral(RASTRO_SOURCE_DIR "/tools/virtual-reader");
const QString kTitulo = QString::fromUtf8(kTituloAdvertencia);

// Builds the exact warning text the openings must show. The port name appears in capitals, as the
// loader delivers it: a row with 'com8' warns about "COM8".
QString indisponivel(const QString &porta)
{
    return QStringLiteral("Porta de Comunicação parametrizada \"%1\" não existe ou está indisponível.").arg(porta);
}

// The fields the conversion table looks at, by name.
QVariant campo(const TParametrizacaoPeriferico &p, const QString &nome)
{
    // The QVariant keeps the field's own type, which conversions() relies on when it compares. A
    // name that is not listed ends the run in qFatal, so a new table row for another field also
    // needs a line here.
    if (nome == u"CaracterEstab") return p.CaracterEstab;
    if (nome == u"CaracterOsc") return p.CaracterOsc;
    if (nome == u"VariacaoVerificacaoPeso") return p.VariacaoVerificacaoPeso;
    if (nome == u"Balanca") return p.Balanca;
    if (nome == u"PortaComunicacaoLeitor") return p.PortaComunicacaoLeitor;
    if (nome == u"UtilizaEstabilizacaoBalanca") return p.UtilizaEstabilizacaoBalanca;
    if (nome == u"ArmazenaBuffer") return p.ArmazenaBuffer;
    if (nome == u"UsaSpoolImpressaoEtiqueta") return p.UsaSpoolImpressaoEtiqueta;
    if (nome == u"BitsParadaLeitor") return p.BitsParadaLeitor;
    if (nome == u"StringFimLeitor") return p.StringFimLeitor;
    qFatal("campo desconhecido %s", qPrintable(nome));
}
} // namespace

// Qt Test runs the private slots in the order they are declared, and a slot ending in _data fills
// the table for the slot of the same name. The members below are shared by the slots, so a case
// has to leave the pseudo-terminal closed and TMPDIR as it found it.
class TestRotinas7 : public QObject {
    Q_OBJECT

private:
    QTemporaryDir tmp_;        // the system temporary folder of this test
    QTemporaryDir pty_;        // the virtual reader
    // Path of the terminal that COM7 is mapped to, as printed by the tool when it starts. Cases
    // also open it directly to play another program holding the port.
    QString device_;
    // Held by pointer because it can only be built once the ini file with the port mapping has
    // been written.
    std::unique_ptr<test::ModuleSession> session_;
    // Connection used to write the rows of the cases. The values go into the SQL text as they are,
    // so a value containing an apostrophe would break the statement.
    db::Connection fixture_;

    void exec(const QString &sql) { test::execNative(fixture_, sql); }

    // A workstation row with only the company, for a case to fill in.
    void novaEstacao(const QString &estacao, const QString &sets = {})
    {
        // Deleting first lets the rows of a table reuse one station name: nothing set by the
        // previous row survives into the next, and columns not named in sets fall back to what a
        // bare insert gives them.
        exec(QStringLiteral("DELETE FROM korva_pcp.parametro_balanca WHERE estacao = '%1'").arg(estacao));
        exec(QStringLiteral("INSERT INTO korva_pcp.parametro_balanca (estacao, codigo_empresa) VALUES ('%1', 1)").arg(estacao));
        // The text in sets is pasted after SET, so callers write SQL assignments with their own
        // quotes, or NULL.
        if (!sets.isEmpty())
            exec(QStringLiteral("UPDATE korva_pcp.parametro_balanca SET %1 WHERE estacao = '%2'").arg(sets, estacao));
    }

    // Reader 1 on COM7 (the pty) with STX/ETX framing and the given settings.
    TParametrizacaoPeriferico leitorCom7(const QString &sets = {})
    {
        // The doubled backslash reaches the database as E'\x02', which PostgreSQL turns into the
        // single control byte 2; the end string likewise becomes byte 3. The port name is in small
        // letters on purpose, since the loader must return COM7.
        novaEstacao(QStringLiteral("LEITOR"),
                    QStringLiteral("porta_leitor = 'com7', tipo_leitor = 'S', string_inicio_leitor = E'\\x02', "
                                   "string_fim_leitor = E'\\x03', bits_segundos_leitor = 19200, bits_dados_leitor = 7, "
                                   "bits_parada_leitor = 1.5, paridade_leitor = 'Ímpar', controle_fluxo_leitor = 'Software'"));
        // The overrides need a second UPDATE, because PostgreSQL rejects a statement that assigns
        // the same column twice. With sets "bits_parada_leitor = 0", the 1.5 written above is
        // replaced by 0 and the other settings stay.
        if (!sets.isEmpty())
            exec(QStringLiteral("UPDATE korva_pcp.parametro_balanca SET %1 WHERE estacao = 'LEITOR'").arg(sets));
        // Returning what the loader reads, rather than a struct filled by hand, keeps the
        // conversions of the row inside every opening case that uses this helper.
        return CarregaParametrizacaoPeriferico(1, QStringLiteral("LEITOR"));
    }

    // The default markers are the four characters backslash, x, 0, 2 (or 3), not the control bytes
    // themselves. Pass empty strings to send a text without framing.
    void envia(const QString &texto, const QString &inicio = QStringLiteral("\\x02"),
               const QString &fim = QStringLiteral("\\x03"))
    {
        // Blocks until the tool has exited. A failed check returns from this helper only, so the
        // calling case goes on to its wait for a packet. Callers create their QSignalSpy first, so
        // that no packet is missed.
        QCOMPARE(QProcess::execute(kTool, {QStringLiteral("send"), pty_.path(), texto, inicio, fim}), 0);
    }

    // Asked anew on each call because the folder follows TMPDIR. It relies on the folder name
    // ending in a slash, which settingsFolder() checks.
    QString portIni() const { return PastaConfiguracaoPorta() + QStringLiteral("PORT.INI"); }

private slots:
    void initTestCase()
    {
        // Must come before anything asks for the settings folder, so that PORT.INI is written
        // inside tmp_ and not in the real temporary folder of the machine.
        qputenv("TMPDIR", QFile::encodeName(tmp_.path()));
        QProcess start;
        start.start(kTool, {QStringLiteral("start"), pty_.path(), QString::number(QCoreApplication::applicationPid())});
        // The start command has to return while the pseudo-terminal pair stays alive; the pair is
        // ended by the stop command in cleanupTestCase.
        QVERIFY(start.waitForFinished(10000));
        QCOMPARE(start.exitCode(), 0);
        // The output is the device path followed by white space, which has to go before the path
        // is written into the ini file or opened.
        device_ = QString::fromLocal8Bit(start.readAllStandardOutput()).trimmed();

        const QString ini = tmp_.filePath(QStringLiteral("rastro.ini"));
        QFile f(ini);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // COM7 leads to the live terminal and COM8 to a path where nothing exists, which gives the
        // cases one port that opens and one that is configured but dead. Names left out of this
        // section, such as COM42, are unmapped.
        f.write(QStringLiteral("[serial_ports]\nCOM7=%1\nCOM8=%2\n")
                    .arg(device_, tmp_.filePath(QStringLiteral("no-such-tty")))
                    .toUtf8());
        // QFile buffers its writes, so the file has to be closed before loadFrom reads it by name.
        f.close();
        session_ = std::make_unique<test::ModuleSession>(host::ModuleSettings::loadFrom(ini));
        session_->open();
        test::openTestDatabase(fixture_);
    }

    void cleanupTestCase()
    {
        // Qt Test calls this slot even when initTestCase failed, so the result of the stop command
        // is not checked and session_ may still be null, which reset() accepts.
        QProcess::execute(kTool, {QStringLiteral("stop"), pty_.path()});
        session_.reset();
    }

    void loaderDefaultsWithoutRow()
    {
        // No case creates the station SEM_LINHA, so the struct keeps its starting values. Both
        // stabilisation fields start at 1, whereas a row holding NULL gives 0, as the conversion
        // table shows.
        const TParametrizacaoPeriferico p = CarregaParametrizacaoPeriferico(1, QStringLiteral("SEM_LINHA"));
        QVERIFY(!p.Parametrizado);
        QCOMPARE(p.UtilizaEstabilizacaoBalanca, 1);
        QCOMPARE(p.UtilizaEstabilizacaoBalancao, 1);
        QVERIFY(!p.ArmazenaBuffer && !p.UsaSpoolImpressaoEtiqueta);
        // These loops group the fields by type. A new field belongs in the list of its type, or
        // its starting value goes unchecked.
        for (const QString &s : {p.Balanca, p.PortaComunicacao, p.CaracterEstab, p.CaracterOsc, p.MascaraStringPeso,
                                 p.PortaComunicacaoLeitor, p.TipoLeitor, p.StringInicioLeitor, p.StringFimLeitor,
                                 p.PortaComunicacaoLeitor2, p.TipoLeitor2, p.StringInicioLeitor2, p.StringFimLeitor2,
                                 p.PortaComunicacaoLeitorPH, p.TipoLeitorPH, p.StringInicioLeitorPH, p.StringFimLeitorPH})
            QVERIFY(s.isEmpty());
        for (qint32 n : {p.TempoEspera, p.TamanhoString, p.NumeroDecimais, p.CaracterInicio, p.CaracterFim,
                         p.PosicoesInicioPeso, p.PosicoesInicioEstab, p.QuantidadeVerificacaoPeso, p.BitsSegundos,
                         p.BitsDados, p.BitsSegundosLeitor, p.BitsDadosLeitor, p.EnviarFeedBackLeitorSerial,
                         p.AtivaLeitor2, p.BitsSegundosLeitor2, p.BitsDadosLeitor2, p.EnviarFeedBackLeitorSerial2,
                         p.BitsSegundosLeitorPH, p.BitsDadosLeitorPH, p.TerminalPossuiLeitorPH, p.TamanhoMedicaoPH,
                         p.PosicaoInicioMedicaoPH, p.NumeroDecimaisMedicaoPH, p.TerminalSemPortaSerial, p.terminalDIF})
            QCOMPARE(n, 0);
        for (double d : {p.VariacaoVerificacaoPeso, p.BitsParada, p.BitsParadaLeitor, p.BitsParadaLeitor2,
                         p.BitsParadaLeitorPH})
            QCOMPARE(d, 0.0);
        // Without a row the parity is ppNenhum, while a row whose parity is NULL gives ppEspaco.
        // The two must not be merged into one default.
        for (TParidadePeriferico e : {p.Paridade, p.ParidadeLeitor, p.ParidadeLeitor2, p.ParidadeLeitorPH})
            QCOMPARE(e, ppNenhum);
        for (TControleFluxo e : {p.ControleFluxo, p.ControleFluxoLeitor, p.ControleFluxoLeitor2, p.ControleFluxoLeitorPH})
            QCOMPARE(e, cfNenhum);
        // Another company's row is not this company's.
        QVERIFY(!CarregaParametrizacaoPeriferico(3, QStringLiteral("ABATE01")).Parametrizado);
    }

    void loaderReadsTheDemoRow()
    {
        // Unlike the other loader cases, this one reads a row of the test database that is not
        // written here, so a change to the station ABATE03 there has to be matched in the values
        // below.
        const TParametrizacaoPeriferico p = CarregaParametrizacaoPeriferico(1, QStringLiteral("ABATE03"));
        QVERIFY(p.Parametrizado);
        QVERIFY(p.ArmazenaBuffer);
        QCOMPARE(p.Balanca, QStringLiteral("BALANÇA AÉREA 02"));
        QCOMPARE(p.PortaComunicacao, QStringLiteral("COM2"));
        QCOMPARE(p.TempoEspera, 150);
        QCOMPARE(p.CaracterEstab, QStringLiteral("E"));
        QCOMPARE(p.CaracterOsc, QStringLiteral("M"));
        QCOMPARE(p.MascaraStringPeso, QStringLiteral("####0.0"));
        // Shows that a row replaces the starting value, which is 1 for this field.
        QCOMPARE(p.UtilizaEstabilizacaoBalancao, 0);
        QCOMPARE(p.QuantidadeVerificacaoPeso, 5);
        // The variation is rounded to the nearest whole number, so 1.250 becomes 1; the conversion
        // table adds 2.750, which becomes 3, and 0.250, which becomes 0.
        QCOMPARE(p.VariacaoVerificacaoPeso, 1.0);      // 1.250
        QCOMPARE(p.BitsSegundos, 4800);
        QCOMPARE(p.BitsParada, 2.0);
        QCOMPARE(p.Paridade, ppPar);
        QCOMPARE(p.ControleFluxo, cfHardware);
        QCOMPARE(p.PortaComunicacaoLeitor, QStringLiteral("COM5"));
        QCOMPARE(p.TipoLeitor, QStringLiteral("S"));
        QCOMPARE(p.StringInicioLeitor, QStringLiteral("\x02"));
        QCOMPARE(p.StringFimLeitor, QStringLiteral("\x03"));
        QCOMPARE(p.BitsSegundosLeitor, 19200);
        QCOMPARE(p.BitsDadosLeitor, 7);
        QCOMPARE(p.BitsParadaLeitor, 1.5);
        QCOMPARE(p.ParidadeLeitor, ppImpar);          // 'Ímpar'
        QCOMPARE(p.ControleFluxoLeitor, cfSoftware);
        QCOMPARE(p.EnviarFeedBackLeitorSerial, 1);
        QCOMPARE(p.ParidadeLeitor2, ppEspaco);        // NULL
        QCOMPARE(p.ControleFluxoLeitor2, cfNenhum);   // NULL
        QCOMPARE(p.PortaComunicacaoLeitorPH, QStringLiteral("COM6"));
        QCOMPARE(p.BitsSegundosLeitorPH, 2400);
        QCOMPARE(p.TerminalPossuiLeitorPH, 1);
        QCOMPARE(p.StringFimLeitorPH, QStringLiteral("\r"));
        QCOMPARE(p.TamanhoMedicaoPH, 5);
        QCOMPARE(p.PosicaoInicioMedicaoPH, 3);
        QCOMPARE(p.NumeroDecimaisMedicaoPH, 2);
        QCOMPARE(p.terminalDIF, 1);
    }

    void parity_data()
    {
        QTest::addColumn<QString>("valor");   // SQL literal
        QTest::addColumn<TParidadePeriferico>("esperada");
        // Letter case is ignored, for the accented Í as well, but the accent itself counts:
        // "impar" matches no known name. Unmatched text, empty text and NULL end in ppEspaco, so
        // ppNenhum is reached from a row only through its own word.
        QTest::newRow("ímpar in small letters") << "'ímpar'" << ppImpar;
        QTest::newRow("ÍMPAR in capitals") << "'ÍMPAR'" << ppImpar;
        QTest::newRow("impar without the accent") << "'impar'" << ppEspaco;
        QTest::newRow("par") << "'par'" << ppPar;
        QTest::newRow("Marca") << "'Marca'" << ppMarca;
        QTest::newRow("nenhum") << "'nenhum'" << ppNenhum;
        QTest::newRow("empty text") << "''" << ppEspaco;
        QTest::newRow("NULL") << "NULL" << ppEspaco;
    }
    void parity()
    {
        QFETCH(QString, valor);
        QFETCH(TParidadePeriferico, esperada);
        // arg() replaces each occurrence of %1, so one value fills the four parity columns and the
        // four fields are checked against one expectation. The value already carries its SQL
        // quotes, which is what lets NULL pass through the same pattern.
        novaEstacao(QStringLiteral("CONV"), QStringLiteral("paridade = %1, paridade_leitor = %1, paridade_leitor_2 = %1, "
                                                           "paridade_leitor_ph = %1").arg(valor));
        const TParametrizacaoPeriferico p = CarregaParametrizacaoPeriferico(1, QStringLiteral("CONV"));
        QCOMPARE(p.Paridade, esperada);
        QCOMPARE(p.ParidadeLeitor, esperada);
        QCOMPARE(p.ParidadeLeitor2, esperada);
        QCOMPARE(p.ParidadeLeitorPH, esperada);
    }

    void flowControl_data()
    {
        QTest::addColumn<QString>("valor");
        QTest::addColumn<TControleFluxo>("esperado");
        // Case is ignored here too, but the fallback differs from parity: unknown text and NULL
        // both mean no flow control.
        QTest::newRow("hardware") << "'hardware'" << cfHardware;
        QTest::newRow("Software") << "'Software'" << cfSoftware;
        QTest::newRow("unknown text") << "'XON/XOFF'" << cfNenhum;
        QTest::newRow("NULL") << "NULL" << cfNenhum;
    }
    void flowControl()
    {
        QFETCH(QString, valor);
        QFETCH(TControleFluxo, esperado);
        novaEstacao(QStringLiteral("CONV"), QStringLiteral("controle_fluxo = %1, controle_fluxo_leitor = %1, "
                                                           "controle_fluxo_leitor_2 = %1, controle_fluxo_leitor_ph = %1")
                                                .arg(valor));
        const TParametrizacaoPeriferico p = CarregaParametrizacaoPeriferico(1, QStringLiteral("CONV"));
        QCOMPARE(p.ControleFluxo, esperado);
        QCOMPARE(p.ControleFluxoLeitor, esperado);
        QCOMPARE(p.ControleFluxoLeitor2, esperado);
        QCOMPARE(p.ControleFluxoLeitorPH, esperado);
    }

    void conversions_data()
    {
        QTest::addColumn<QString>("sets");
        QTest::addColumn<QString>("campo");
        // The type stored in the QVariant matters, because conversions() chooses its comparison by
        // it. Write 3.0 rather than 3 for a field of type double.
        QTest::addColumn<QVariant>("esperado");
        // Only the first character is kept, so 'AB' becomes "A"; an empty column stays empty.
        QTest::newRow("CARACTER_ESTAB of two characters") << "caracter_estab = 'AB'" << "CaracterEstab" << QVariant("A");
        QTest::newRow("empty CARACTER_ESTAB") << "caracter_estab = ''" << "CaracterEstab" << QVariant("");
        // The column and the field have different names: caracter_zerada is what fills
        // CaracterOsc.
        QTest::newRow("CARACTER_ZERADA of one character") << "caracter_zerada = 'O'" << "CaracterOsc" << QVariant("O");
        QTest::newRow("fractional VARIACAO_VERIFICACAO_PESO") << "variacao_verificacao_peso = 2.750"
                                                              << "VariacaoVerificacaoPeso" << QVariant(3.0);
        QTest::newRow("small fraction") << "variacao_verificacao_peso = 0.250" << "VariacaoVerificacaoPeso"
                                        << QVariant(0.0);
        QTest::newRow("port name upper-cased") << "porta_leitor = 'com3'" << "PortaComunicacaoLeitor"
                                               << QVariant("COM3");
        QTest::newRow("accented letters upper-cased") << "balanca = 'balança aérea'" << "Balanca"
                                                      << QVariant(QStringLiteral("BALANÇA AÉREA"));
        // The other half of loaderDefaultsWithoutRow(): once a row exists, a NULL counts as 0 and
        // the starting value of 1 no longer applies.
        QTest::newRow("NULL stabilisation is 0 with a row") << "utiliza_estabilizacao_balanca = NULL"
                                                            << "UtilizaEstabilizacaoBalanca" << QVariant(0);
        QTest::newRow("ARMAZENA_BUFFER 1 is true") << "armazena_buffer = 1" << "ArmazenaBuffer" << QVariant(true);
        // Only 1 switches the flag on. Treating any value other than zero as true would turn 2
        // into true and fail here.
        QTest::newRow("ARMAZENA_BUFFER 2 is false") << "armazena_buffer = 2" << "ArmazenaBuffer" << QVariant(false);
        QTest::newRow("spool 1 is true") << "usa_spool_impressao_etiqueta = 1" << "UsaSpoolImpressaoEtiqueta"
                                         << QVariant(true);
        QTest::newRow("stop bits keep the fraction") << "bits_parada_leitor = 1.5" << "BitsParadaLeitor"
                                                     << QVariant(1.5);
        // Carriage return and line feed have to survive loading, so framing strings cannot be
        // trimmed like ordinary text.
        QTest::newRow("framing text as is") << "string_fim_leitor = E'\\r\\n'" << "StringFimLeitor"
                                            << QVariant(QStringLiteral("\r\n"));
    }
    void conversions()
    {
        QFETCH(QString, sets);
        QFETCH(QString, campo);
        QFETCH(QVariant, esperado);
        novaEstacao(QStringLiteral("CONV"), sets);
        const TParametrizacaoPeriferico p = CarregaParametrizacaoPeriferico(1, QStringLiteral("CONV"));
        QVERIFY(p.Parametrizado);
        // The leading :: is needed because QFETCH declared a local variable named campo, which
        // hides the function.
        const QVariant got = ::campo(p, campo);
        // Comparing by the expected type gives doubles the tolerant comparison of QCOMPARE and
        // makes a mismatch print as a plain value.
        if (esperado.metaType().id() == QMetaType::Double)
            QCOMPARE(got.toDouble(), esperado.toDouble());
        else if (esperado.metaType().id() == QMetaType::Bool)
            QCOMPARE(got.toBool(), esperado.toBool());
        else if (esperado.metaType().id() == QMetaType::Int)
            QCOMPARE(got.toInt(), esperado.toInt());
        else
            QCOMPARE(got.toString(), esperado.toString());
    }

    void portaDisponivel_data()
    {
        QTest::addColumn<QString>("porta");
        QTest::addColumn<bool>("disponivel");
        QTest::newRow("mapped pty") << "COM7" << true;
        QTest::newRow("mapped name in small letters") << "com7" << true;
        // The names in angle brackets are placeholders that the test body replaces with real
        // paths. A device path is accepted as it stands, without a mapping.
        QTest::newRow("the path itself") << "<pty>" << true;
        QTest::newRow("mapped to nothing") << "COM8" << false;
        QTest::newRow("unmapped name") << "COM42" << false;
        QTest::newRow("a plain file") << "<file>" << false;
        QTest::newRow("empty") << "" << false;
    }
    void portaDisponivel()
    {
        QFETCH(QString, porta);
        QFETCH(bool, disponivel);
        if (porta == u"<pty>") porta = device_;
        if (porta == u"<file>") {
            // An ordinary file exists and can be opened, yet it must not count as a port. The file
            // object closes at the end of this block, before the check.
            porta = tmp_.filePath(QStringLiteral("plain"));
            QFile f(porta);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        QCOMPARE(PortaDisponivel(porta), disponivel);
    }

    void portHeldByAnotherIsUnavailable()
    {
        // QSerialPort opens with exclusive access, so this object stands in for another program.
        // The second check, after close(), shows that the refusal comes from the holder and that
        // the name becomes available again.
        QSerialPort other(device_);
        QVERIFY(other.open(QIODevice::ReadWrite));
        QVERIFY(!PortaDisponivel(QStringLiteral("COM7")));
        other.close();
        QVERIFY(PortaDisponivel(QStringLiteral("COM7")));
    }

    void reader1ReceivesFramedReadings()
    {
        const TParametrizacaoPeriferico p = leitorCom7();
        SerialPort port;
        port.setObjectName(QStringLiteral("ComPort"));
        PacketReader packets;
        test::ModalCatcher catcher;
        // Opening has to copy the row into both objects: the port takes the name and line
        // settings, and the packet reader takes the framing strings. For example, 1.5 becomes
        // OneAndHalf and 'Ímpar' becomes Odd.
        QVERIFY(AbrePortaLeitor(&port, &packets, p));
        QVERIFY(catcher.boxes.isEmpty());
        QVERIFY(port.isOpen());
        QCOMPARE(port.port(), QStringLiteral("COM7"));
        QCOMPARE(port.device(), device_);
        QCOMPARE(port.baudRate(), 19200);
        QCOMPARE(port.dataBits(), 7);
        QCOMPARE(port.stopBits(), StopBits::OneAndHalf);
        QCOMPARE(port.parity(), Parity::Odd);
        QCOMPARE(port.flowControl(), FlowControl::Software);
        QCOMPARE(packets.startString(), QStringLiteral("\x02"));
        QCOMPARE(packets.stopString(), QStringLiteral("\x03"));
        // Created before the first reading is sent. takeFirst() empties it again after a check, so
        // each later count starts from zero.
        QSignalSpy spy(&packets, &PacketReader::packet);

        envia(QStringLiteral("0105520949400010"));
        QVERIFY(spy.wait(3000));
        QCOMPARE(spy.takeFirst().first().toString(), QStringLiteral("0105520949400010"));

        // In pieces, and two readings in one burst. The pauses stay well
        // within the quiet time, however a loaded machine stretches them.
        packets.setIdleGapMs(1000);
        // Writes to the sending side directly instead of starting the tool for each piece.
        // Unbuffered mode makes every write go out at once, so the pauses really fall between the
        // pieces.
        QFile end(pty_.filePath(QStringLiteral("reader")));
        QVERIFY(end.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        // The literals are split after \x02 because a hex escape swallows every hex digit that
        // follows it. Joined up, the three pieces read 01055209, 4940 and 0021, giving the single
        // reading 0105520949400021 once byte 3 arrives.
        for (const char *piece : {"\x02" "01055209", "4940", "0021\x03"}) {
            end.write(piece);
            QTest::qWait(60);
        }
        QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 1, 3000);
        QCOMPARE(spy.takeFirst().first().toString(), QStringLiteral("0105520949400021"));
        // One write holds two complete frames, so the packet reader has to keep what follows the
        // first end marker and emit a second signal for it.
        end.write("\x02" "F2\x03\x02" "900000\x03");
        QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 2, 3000);
        QCOMPARE(spy.at(0).first().toString(), QStringLiteral("F2"));
        QCOMPARE(spy.at(1).first().toString(), QStringLiteral("900000"));

        FechaPorta(&port);
        QVERIFY(!port.isOpen());
    }

    void portSettingsFromTheRow_data()
    {
        QTest::addColumn<QString>("sets");
        // The values set on the port before opening show what remains when the row holds something
        // the port does not take.
        QTest::addColumn<qint32>("baudAntes");
        QTest::addColumn<int>("dadosAntes");
        QTest::addColumn<StopBits>("stopBits");
        QTest::addColumn<qint32>("baud");
        QTest::addColumn<int>("dados");
        // Anything without a usable stop bit count, both 0 and NULL, gives two stop bits and not
        // one.
        QTest::newRow("stop bits 0 give two") << "bits_parada_leitor = 0" << 9600 << 8 << StopBits::Two << 19200 << 7;
        QTest::newRow("stop bits 1") << "bits_parada_leitor = 1" << 9600 << 8 << StopBits::One << 19200 << 7;
        QTest::newRow("stop bits 2") << "bits_parada_leitor = 2" << 9600 << 8 << StopBits::Two << 19200 << 7;
        QTest::newRow("stop bits NULL give two") << "bits_parada_leitor = NULL" << 9600 << 8 << StopBits::Two << 19200 << 7;
        // 115200 is not taken from the row, so the port keeps the 4800 set beforehand. The
        // previous value wins, not a fixed default.
        QTest::newRow("115200 keeps the previous rate") << "bits_segundos_leitor = 115200" << 4800 << 8
                                                        << StopBits::OneAndHalf << 4800 << 7;
        QTest::newRow("14400 is a rate") << "bits_segundos_leitor = 14400" << 4800 << 8 << StopBits::OneAndHalf
                                         << 14400 << 7;
        // The port starts with 6 data bits and the row asks for 9, so 6 remains, while the rate
        // from the same row still changes from 9600 to 19200. Each setting is accepted or left
        // alone separately.
        QTest::newRow("9 data bits keep the previous size") << "bits_dados_leitor = 9" << 9600 << 6
                                                            << StopBits::OneAndHalf << 19200 << 6;
        QTest::newRow("5 data bits") << "bits_dados_leitor = 5" << 9600 << 8 << StopBits::OneAndHalf << 19200 << 5;
    }
    void portSettingsFromTheRow()
    {
        QFETCH(QString, sets);
        QFETCH(qint32, baudAntes);
        QFETCH(int, dadosAntes);
        QFETCH(StopBits, stopBits);
        QFETCH(qint32, baud);
        QFETCH(int, dados);
        const TParametrizacaoPeriferico p = leitorCom7(sets);
        SerialPort port;
        port.setObjectName(QStringLiteral("ComPort"));
        // Has to precede the opening. Earlier cases leave a ComPort section in PORT.INI, and the
        // expected values show that with a row present the settings kept are those of this object,
        // not the saved ones.
        port.setBaudRate(baudAntes);
        port.setDataBits(dadosAntes);
        PacketReader packets;
        QVERIFY(AbrePortaLeitor(&port, &packets, p));
        QCOMPARE(port.stopBits(), stopBits);
        QCOMPARE(port.baudRate(), baud);
        QCOMPARE(port.dataBits(), dados);
        FechaPorta(&port);
    }

    void reader1WarnsAboutAMissingOrHeldPort_data()
    {
        QTest::addColumn<QString>("porta");
        QTest::addColumn<bool>("ocupada");
        QTest::newRow("no device answers") << "COM8" << false;
        QTest::newRow("held by another program") << "COM7" << true;
    }
    void reader1WarnsAboutAMissingOrHeldPort()
    {
        QFETCH(QString, porta);
        QFETCH(bool, ocupada);
        const TParametrizacaoPeriferico p = leitorCom7(QStringLiteral("porta_leitor = '%1'").arg(porta));
        // Built for both table rows but opened only when the port should be busy; its destructor
        // frees the terminal for the next case.
        QSerialPort other(device_);
        if (ocupada) QVERIFY(other.open(QIODevice::ReadWrite));
        SerialPort port;
        PacketReader packets;
        // Has to exist before the opening, since it records the message boxes shown while it is
        // alive.
        test::ModalCatcher catcher;
        QVERIFY(!AbrePortaLeitor(&port, &packets, p));
        QVERIFY(!port.isOpen());
        // Exactly one box, with the same text for both causes: the user is not told whether the
        // port is absent or held.
        QCOMPARE(catcher.boxes.size(), 1);
        QCOMPARE(catcher.boxes.first().title, kTitulo);
        QCOMPARE(catcher.boxes.first().icon, QMessageBox::Warning);
        QCOMPARE(catcher.boxes.first().buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QCOMPARE(catcher.boxes.first().text, indisponivel(porta));
    }

    void reader2WarnsOnlyWhenTheOpenFails()
    {
        // The row leaves framing and line settings unset, so the case also covers opening with the
        // values that NULL columns give.
        novaEstacao(QStringLiteral("LEITOR2"), QStringLiteral("porta_leitor_2 = 'com8', tipo_leitor_2 = 'S', ativa_leitor_2 = 1"));
        TParametrizacaoPeriferico p = CarregaParametrizacaoPeriferico(1, QStringLiteral("LEITOR2"));
        SerialPort port;
        port.setObjectName(QStringLiteral("ComPortRFID"));
        PacketReader packets;
        // Markers of its own, set before opening, make it visible whether empty framing strings
        // from the row overwrite them.
        packets.setStartString(QStringLiteral("["));
        packets.setStopString(QStringLiteral("]"));
        {
            // Each attempt gets its own catcher, so the box from the failed opening is not counted
            // against the one that succeeds.
            test::ModalCatcher catcher;
            QVERIFY(!AbrePortaLeitor2(&port, &packets, p));
            QCOMPARE(catcher.boxes.size(), 1);
            QCOMPARE(catcher.boxes.first().title, kTitulo);
            QCOMPARE(catcher.boxes.first().text, indisponivel(QStringLiteral("COM8")));
            QVERIFY(!port.isOpen());
        }
        // On the pty it opens; empty framing strings leave the reader's own.
        p.PortaComunicacaoLeitor2 = QStringLiteral("COM7");
        {
            test::ModalCatcher catcher;
            QVERIFY(AbrePortaLeitor2(&port, &packets, p));
            QVERIFY(catcher.boxes.isEmpty());
        }
        QCOMPARE(packets.startString(), QStringLiteral("["));
        QCOMPARE(packets.stopString(), QStringLiteral("]"));
        QSignalSpy spy(&packets, &PacketReader::packet);
        envia(QStringLiteral("982000123456789"), QStringLiteral("["), QStringLiteral("]"));
        QVERIFY(spy.wait(3000));
        QCOMPARE(spy.first().first().toString(), QStringLiteral("982000123456789"));
        FechaPorta(&port);
    }

    void unknownDevice()
    {
        const TParametrizacaoPeriferico p = leitorCom7();
        QObject notAPort;
        PacketReader packets;
        // The cast gives both list elements the type QObject *, without which the list type could
        // not be deduced. A null pointer and an object that is not a port must both end in the
        // support message and a false result, not in a crash.
        for (QObject *obj : {&notAPort, static_cast<QObject *>(nullptr)}) {
            test::ModalCatcher catcher;
            QVERIFY(!AbrePortaLeitor(obj, &packets, p));
            QCOMPARE(catcher.boxes.size(), 1);
            QCOMPARE(catcher.boxes.first().title, kTitulo);
            QCOMPARE(catcher.boxes.first().text,
                     QStringLiteral("Dispositivo desconhecido.\nEntre em contato com o suporte técnico!"));
        }
    }

    // The port settings folder belongs to another user. The station ignores
    // what the openings return, so neither may throw: the reader is left
    // closed (one that was open too), no warning shows, and the reason goes
    // to the module's log.
    void aSettingsFolderOfAnotherUserOpensNothing_data()
    {
        QTest::addColumn<int>("leitor");
        QTest::newRow("reader 1") << 1;
        QTest::newRow("reader 2") << 2;
    }
    void aSettingsFolderOfAnotherUserOpensNothing()
    {
        QFETCH(int, leitor);
        TParametrizacaoPeriferico p = leitorCom7();
        // Lets the second reader open the same working terminal, so a refusal later on can only
        // come from the settings folder.
        p.PortaComunicacaoLeitor2 = p.PortaComunicacaoLeitor;
        auto abre = [&](SerialPort &port, PacketReader &packets) {
            return leitor == 1 ? AbrePortaLeitor(&port, &packets, p) : AbrePortaLeitor2(&port, &packets, p);
        };
        SerialPort port;
        port.setObjectName(leitor == 1 ? QStringLiteral("ComPort") : QStringLiteral("ComPortRFID"));
        PacketReader packets;
        // Proves that the opening works with the normal folder, and leaves the port open so the
        // refusal below has something to close.
        QVERIFY(abre(port, packets));   // open, from an earlier showing

        QTemporaryDir outro;
        const QString alheia = outro.filePath(QStringLiteral("TAVERSIM"));
        // Only root can give a folder away, so root creates one and changes its owner. Any other
        // user gets a link to "/", which belongs to root and is seen as the owner when the link is
        // followed.
        if (::geteuid() == 0) {
            QVERIFY(QDir().mkpath(alheia));
            QCOMPARE(::chown(QFile::encodeName(alheia).constData(), 65534, 65534), 0);
        } else {
            QVERIFY(QFile::link(QStringLiteral("/"), alheia));   // root's
        }
        const QByteArray tmp = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(outro.path()));
        // Runs on every way out, including a failed check, so later cases find the settings folder
        // in tmp_ again. It is declared after outro and therefore restores the variable before
        // that folder is removed.
        auto back = qScopeGuard([&] { qputenv("TMPDIR", tmp); });

        test::ModalCatcher catcher;
        // Starts as true so that the check below can pass only on a false returned by the opening.
        bool aberta = true;
        // An exception leaving a test slot would end the whole run; caught here, it fails only
        // this table row and shows its text.
        try {
            aberta = abre(port, packets);
        } catch (const std::exception &e) {
            QFAIL(e.what());
        }
        QVERIFY(!aberta);
        QVERIFY(!port.isOpen());
        QVERIFY(catcher.boxes.isEmpty());

        const QString log = host::hostExecutableFolder() + QStringLiteral("LogPDV/Notificacoes_")
                            + QDate::currentDate().toString(QStringLiteral("yyMMdd")) + QStringLiteral(".txt");
        const QString texto = QString::fromLocal8Bit(test::readAll(log));
        // The log is shared by the day's runs, but the folder name is unique to this run and the
        // object name to this reader, so an older entry cannot satisfy the check. On failure the
        // last 500 characters of the log are printed.
        QVERIFY2(texto.contains(QStringLiteral("Leitor %1: porta não aberta (A pasta %2/ pertence a outro usuário)")
                                    .arg(port.objectName(), alheia)),
                 qPrintable(log + QStringLiteral(":\n") + texto.right(500)));
    }

    void portIniWrittenOnCloseAndReadBackWithoutRow()
    {
        // Earlier cases closed both ComPort and ComPortRFID, which saved sections for them.
        // Without this removal the ComPortRFID check at the end would find saved settings instead
        // of the object's own.
        QFile::remove(portIni());
        {
            SerialPort closed;
            FechaPorta(&closed);   // a closed port is left alone
            QVERIFY(!QFile::exists(portIni()));
        }
        {
            // Replaces the 1.5 stop bits by 2, so the file must hold "2" and the port read back
            // from it must report StopBits::Two.
            const TParametrizacaoPeriferico p = leitorCom7(QStringLiteral("bits_parada_leitor = 2"));
            SerialPort port;
            port.setObjectName(QStringLiteral("ComPort"));
            PacketReader packets;
            QVERIFY(AbrePortaLeitor(&port, &packets, p));
            // Closing is what saves: FechaPorta writes the section, named after the object, into
            // PORT.INI. The object name therefore has to be set, and be the same, when the
            // settings are read back.
            FechaPorta(&port);
            QVERIFY(!port.isOpen());
        }
        const serial::IniFile ini = serial::IniFile::read(portIni());
        QCOMPARE(ini.value(QStringLiteral("ComPort"), QStringLiteral("Port")), QStringLiteral("COM7"));
        QCOMPARE(ini.value(QStringLiteral("ComPort"), QStringLiteral("BaudRate")), QStringLiteral("19200"));
        QCOMPARE(ini.value(QStringLiteral("ComPort"), QStringLiteral("DataBits")), QStringLiteral("7"));
        QCOMPARE(ini.value(QStringLiteral("ComPort"), QStringLiteral("StopBits")), QStringLiteral("2"));
        QCOMPARE(ini.value(QStringLiteral("ComPort"), QStringLiteral("Parity")), QStringLiteral("Odd"));
        QCOMPARE(ini.value(QStringLiteral("ComPort"), QStringLiteral("FlowControl")), QStringLiteral("Software"));

        // A workstation without a row: the object takes PORT.INI's settings.
        const TParametrizacaoPeriferico semLinha = CarregaParametrizacaoPeriferico(1, QStringLiteral("SEM_LINHA"));
        QVERIFY(!semLinha.Parametrizado);
        SerialPort port;
        port.setObjectName(QStringLiteral("ComPort"));
        PacketReader packets;
        // The struct has no port name here, so COM7 and the line settings checked below can only
        // have come from the file.
        QVERIFY(AbrePortaLeitor(&port, &packets, semLinha));
        QCOMPARE(port.port(), QStringLiteral("COM7"));
        QCOMPARE(port.baudRate(), 19200);
        QCOMPARE(port.dataBits(), 7);
        QCOMPARE(port.stopBits(), StopBits::Two);
        QCOMPARE(port.parity(), Parity::Odd);
        // No framing strings without a row: a burst is a reading.
        QSignalSpy spy(&packets, &PacketReader::packet);
        // Empty markers send the bare digits, so the packet can be completed only by the silence
        // after them.
        envia(QStringLiteral("123456"), QString(), QString());
        QVERIFY(spy.wait(3000));
        QCOMPARE(spy.first().first().toString(), QStringLiteral("123456"));
        FechaPorta(&port);

        // Without a saved section the object keeps its own settings.
        SerialPort rfid;
        rfid.setObjectName(QStringLiteral("ComPortRFID"));
        test::ModalCatcher catcher;
        // COM1 and 9600 are what a new SerialPort starts with. COM1 is not in the mapping, so the
        // opening fails, and the warning names the port of the object because the struct has none.
        QVERIFY(!AbrePortaLeitor2(&rfid, &packets, semLinha));
        QCOMPARE(rfid.port(), QStringLiteral("COM1"));
        QCOMPARE(rfid.baudRate(), 9600);
        QCOMPARE(catcher.boxes.size(), 1);
        QCOMPARE(catcher.boxes.first().text, indisponivel(QStringLiteral("COM1")));
    }

    void gravaConfiguracaoPorta()
    {
        SerialPort port;
        port.setObjectName(QStringLiteral("ComPort"));
        port.setPort(QStringLiteral("COM3"));
        // Ends in a slash because the folder and the file name are joined directly.
        const QString pasta = tmp_.filePath(QStringLiteral("outra")) + u'/';
        QVERIFY(QDir().mkpath(pasta));
        GravaConfiguracaoPorta(&port, pasta, QStringLiteral("X.INI"));
        QCOMPARE(serial::IniFile::read(pasta + QStringLiteral("X.INI")).value(QStringLiteral("ComPort"), QStringLiteral("Port")),
                 QStringLiteral("COM3"));
        // Removed beforehand so that its existence afterwards proves this call wrote it. A folder
        // name made of blanks means the standard settings folder.
        QFile::remove(PastaConfiguracaoPorta() + QStringLiteral("Y.INI"));
        GravaConfiguracaoPorta(&port, QStringLiteral("   "), QStringLiteral("Y.INI"));
        QVERIFY(QFile::exists(PastaConfiguracaoPorta() + QStringLiteral("Y.INI")));
        // Never raises: a folder that does not exist, or not a port.
        GravaConfiguracaoPorta(&port, QStringLiteral("/no/such/folder/"), QStringLiteral("Z.INI"));
        QObject notAPort;
        GravaConfiguracaoPorta(&notAPort, pasta, QStringLiteral("W.INI"));
        QVERIFY(!QFile::exists(pasta + QStringLiteral("W.INI")));
    }

    void settingsFolder()
    {
        const QString pasta = PastaConfiguracaoPorta();
        QCOMPARE(pasta, QDir(tmp_.path()).absolutePath() + QStringLiteral("/TAVERSIM/"));
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(pasta).constData(), &st), 0);
        // Access for the owner only. Masking with 0777 drops the file type bits, which stat stores
        // in the same number.
        QCOMPARE(st.st_mode & 0777, 0700u);
        // No temporary folder, or one that is too long, gives the fixed /tmp/KORVA/. The long
        // example has 302 characters, so it does not pin the exact limit; /var/tmp/ is short
        // enough and gets TAVERSIM/ added.
        QCOMPARE(escolhePastaConfiguracaoPorta(QString()), QStringLiteral("/tmp/KORVA/"));
        QCOMPARE(escolhePastaConfiguracaoPorta(QStringLiteral("/") + QString(300, u'x') + u'/'), QStringLiteral("/tmp/KORVA/"));
        QCOMPARE(escolhePastaConfiguracaoPorta(QStringLiteral("/var/tmp/")), QStringLiteral("/var/tmp/TAVERSIM/"));

        const QString file = tmp_.filePath(QStringLiteral("not-a-folder"));
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        // The path is already taken by an ordinary file, so a private folder cannot be made there
        // and the function has to throw rather than carry on.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, criaPastaPrivada(file));
        // The checks above have already run for every user; only the owner check below needs root,
        // and the slot is then reported as skipped.
        if (::geteuid() != 0) QSKIP("a folder of another user can only be made by root");
        const QString alheia = tmp_.filePath(QStringLiteral("alheia"));
        QVERIFY(QDir().mkpath(alheia));
        QCOMPARE(::chown(QFile::encodeName(alheia).constData(), 65534, 65534), 0);
        // An existing folder is not enough: it has to belong to the current user. The openings
        // turn this exception into a log entry and a false result.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, criaPastaPrivada(alheia));
    }
};

// Supplies main() with the application object that the message boxes and the event loop need. The
// .moc include after it is required because the Q_OBJECT class is declared in a .cpp.
QTEST_MAIN(TestRotinas7)
#include "tst_rotinas7.moc"
