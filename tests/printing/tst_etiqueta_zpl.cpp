// ZPL label layouts on the stand-in: the demo layouts and fixtures of this
// test, printed to file ports and to a FIFO capture (tools/printer-capture).

#include "data/U_Global_Library.h"
#include "platform/db/query.h"
#include "printing/U_EtiquetaZPLD7.h"
#include "platform/host/formats.h"
#include "tests/support/module_session.h"
#include "tests/support/test_database.h"

#include "tests/support/files.h"
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QtTest>

using namespace rastro;
using namespace rastro::printing;

namespace {
// RASTRO_SOURCE_DIR must be defined by the build as a quoted string, since it is joined to the
// literal after it at compile time.
const QString kCapture = QStringLiteral(RASTRO_SOURCE_DIR "/tools/printer-capture");

using test::readAll;

// Waits for the tool to exit, so a command that keeps working must leave that to a background
// process and return within ten seconds. A failed check returns from this helper alone: the test
// is marked failed, but its caller goes on.
void runTool(const QStringList &args)
{
    QProcess p;
    p.start(kCapture, args);
    QVERIFY(p.waitForFinished(10000));
    QCOMPARE(p.exitCode(), 0);
}

// The list a caller of the station's kind hands over.
std::unique_ptr<TParametrosEtiquetaList> registro(double id)
{
    // The caller holds the list and passes list.get() to the print routine, so the unique_ptr has
    // to stay alive until printing returns.
    auto list = std::make_unique<TParametrosEtiquetaList>();
    list->Add(new TParametrosEtiqueta{QStringLiteral("ID_REGISTRO_ABATE"), id, db::ParamType::Float});
    return list;
}
} // namespace

// The tests share one session, one fixture connection and the printer ports set up in
// initTestCase. Several then follow the same pattern: choose a station through ClientName, print,
// read the port's output, and check whether DATA_UTILIZACAO was set on the layout. That date shows
// how far the routine got: errors about the station's resolution, the layout or its template leave
// it empty, while errors about parameters or the port come after it is set.
class TestEtiquetaZPL : public QObject {
    Q_OBJECT

private:
    // Declared first, so destroyed last: the ini file and port files in it outlast the session and
    // the connection.
    QTemporaryDir dir_;
    std::unique_ptr<test::ModuleSession> session_;
    // Opened separately from the module's session; it writes the fixture rows and reads back what
    // printing changed.
    db::Connection fixture_;

    QString lpt1() const { return dir_.filePath(QStringLiteral("lpt1.out")); }
    void exec(const QString &sql) { test::execNative(fixture_, sql); }

    // True once DATA_UTILIZACAO holds a date. For an id without a row, such as 999 in
    // layoutErrors, it relies on isNull answering true for an empty result.
    bool usoRegistrado(int id)
    {
        db::Query q(fixture_, QStringLiteral("SELECT DATA_UTILIZACAO FROM KORVA_VEN.LAYOUT_EXP WHERE ID_LAYOUT_EXP = :ID"));
        q.bind(QStringLiteral("ID"), id, db::ParamType::Integer);
        q.open();
        return !q.isNull(QStringLiteral("DATA_UTILIZACAO"));
    }
    // Clears the date on every layout, not just one, so that a later check sees only what happened
    // since.
    void esqueceUso() { exec(QStringLiteral("UPDATE korva_ven.layout_exp SET data_utilizacao = NULL")); }

    // Turns the outcome into text that a test can compare: the message of any standard exception,
    // or "(no error)" when nothing was thrown. The routine's return value is not looked at.
    QString erro(double id, TParametrosEtiquetaList *list, const QString &porta = QStringLiteral("LPT1"))
    {
        try {
            ImprimeEtiquetaZPL(list, porta, QString(), nullptr, id);
        } catch (const std::exception &e) {
            return QString::fromUtf8(e.what());
        }
        return QStringLiteral("(no error)");
    }

    // A new-style fixture layout.
    void layout(int id, const QString &sqlLiteral, const QString &t203, const QString &t300 = QStringLiteral("NULL"))
    {
        // Removing the row first lets the same id be used again, for instance by tags, which
        // writes layout 92 once per row of its table.
        exec(QStringLiteral("DELETE FROM korva_ven.layout_exp WHERE id_layout_exp = %1").arg(id));
        // The three texts are pasted in as SQL, so callers pass them already quoted, as '...' or
        // $$...$$, or as NULL. The id is filled in first, in both places of %1. The rest go in
        // through one call to arg, so a percent sign and digit inside a template is not taken for
        // another placeholder.
        exec(QStringLiteral("INSERT INTO korva_ven.layout_exp (id_layout_exp, descricao, ativo, novo_layout, sql, "
                            "layout_etiqueta, layout_etiqueta_300dpi) VALUES (%1, 'TESTE %1', 1, 1, %2, %3, %4)")
                 .arg(id)
                 .arg(sqlLiteral, t203, t300));
    }

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale::c());   // the decimal point of the messages
        const QString ini = dir_.filePath(QStringLiteral("rastro.ini"));
        QFile f(ini);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // LPT1 becomes an ordinary file that can be read straight after printing. COM1 becomes a
        // FIFO, which needs a reader on the other end.
        f.write(QStringLiteral("[printer_ports]\nLPT1=%1\nCOM1=%2\n")
                    .arg(lpt1(), dir_.filePath(QStringLiteral("com1.fifo")))
                    .toUtf8());
        // Closing writes out the buffered text; the settings are loaded from this file a few lines
        // below.
        f.close();
        // This variable tells the module which station it runs on, and so which printer resolution
        // applies. Tests change it to switch stations.
        qputenv("ClientName", "ABATE01");
        session_ = std::make_unique<test::ModuleSession>(host::ModuleSettings::loadFrom(ini));
        session_->open();
        session_->library().SetEmpresa(1);
        test::openTestDatabase(fixture_);
        // A row whose resolution is NULL is a different case from no row at all: the first is an
        // error, the second falls back to 203 dpi.
        exec(QStringLiteral("INSERT INTO korva_pcp.parametro_balanca (estacao, codigo_empresa, resolucao_impressora_zebra) "
                            "VALUES ('ABATE09', 1, NULL)"));
        // 90: no 203 dpi template; 91: no SQL.
        layout(90, QStringLiteral("'SELECT 1 N FROM DUAL'"), QStringLiteral("'  '"), QStringLiteral("'^XA^XZ'"));
        // The blank fields hold spaces, not empty strings, so a field with nothing but spaces must
        // also count as empty.
        layout(91, QStringLiteral("'   '"), QStringLiteral("'^XA^XZ'"));
    }

    void cleanupTestCase()
    {
        // Ends the session while the fixture connection and the temporary directory still exist.
        session_.reset();
    }

    void init()
    {
        // Runs before each test and each table row. Without it, an output file or a date left by
        // an earlier print would upset the checks that nothing was printed or recorded.
        esqueceUso();
        QFile::remove(lpt1());
        qputenv("ClientName", "ABATE01");
    }

    void resolutions_data()
    {
        QTest::addColumn<QString>("estacao");
        QTest::addColumn<int>("layout");
        QTest::addColumn<QString>("esperado");   // a piece of the label, or the error
        QTest::newRow("203 dpi") << "ABATE01" << 1 << "^PW812";
        QTest::newRow("300 dpi") << "ABATE02" << 1 << "^PW1218";
        QTest::newRow("600 dpi") << "ABATE03" << 1 << "^PW2436";
        QTest::newRow("no row: 203 dpi") << "ESTACAO99" << 1 << "^PW812";
        QTest::newRow("empty 203 dpi template") << "ABATE01" << 90
            << "O campo Código ZPL 203 dpi do Layout Etiqueta (90) está vazio. Por favor verifique.";
        // The message names the resolution the station asks for. There is no falling back to
        // another template, as layout 90 shows: it has a 300 dpi text, yet fails on a 203 dpi
        // station.
        QTest::newRow("empty 300 dpi template") << "ABATE02" << 5
            << "O campo Código ZPL 300 dpi do Layout Etiqueta (5) está vazio. Por favor verifique.";
        QTest::newRow("empty 600 dpi template") << "ABATE03" << 5
            << "O campo Código ZPL 600 dpi do Layout Etiqueta (5) está vazio. Por favor verifique.";
    }
    void resolutions()
    {
        QFETCH(QString, estacao);
        QFETCH(int, layout);
        QFETCH(QString, esperado);
        qputenv("ClientName", estacao.toUtf8());
        auto list = registro(1);
        const QString e = erro(layout, list.get());
        const QString label = QString::fromUtf8(readAll(lpt1()));
        // ZPL commands begin with a caret and the messages do not, so the first character tells
        // whether the row expects a label or an error.
        if (esperado.startsWith(u'^')) {
            QCOMPARE(e, QStringLiteral("(no error)"));
            QVERIFY2(label.contains(esperado), qPrintable(label));
            QVERIFY(label.endsWith(QStringLiteral("^XZ\r\n")));
            QVERIFY2(label.contains(QStringLiteral("Brinco: 0105520949400010")), qPrintable(label));
            // A leftover << would mean that a tag of the demo layout found no column to fill it.
            QVERIFY2(!label.contains(QStringLiteral("<<")), qPrintable(label));
            QVERIFY(usoRegistrado(layout));
        } else {
            QCOMPARE(e, esperado);
            QVERIFY(label.isEmpty());
            QVERIFY(!usoRegistrado(layout));
        }
    }

    void unknownResolutionIsAnError()
    {
        qputenv("ClientName", "ABATE09");
        auto list = registro(1);
        // The empty parentheses are where the resolution would stand: the station's row exists,
        // but its value is NULL.
        QCOMPARE(erro(1, list.get()),
                 QStringLiteral("Resolução da impressora Zebra () da estação ABATE09 não prevista. Por favor verifique."));
        QVERIFY(!QFile::exists(lpt1()));
        QVERIFY(!usoRegistrado(1));
    }

    void demoLabelFields()
    {
        // The expected date and S.I.F. number are read from the record being printed, so the test
        // does not depend on particular values in the demo data.
        db::Query q(fixture_, QStringLiteral("SELECT TO_CHAR(R.DATA_ABATE, 'DD/MM/YYYY') D, E.NUMERO_SIF S "
                                             "FROM KORVA_PEC.REGISTRO_ABATE R JOIN KORVA_FIS.EMPRESA E "
                                             "ON E.CODIGO_EMPRESA = R.CODIGO_EMPRESA WHERE R.ID_REGISTRO_ABATE = 1"));
        q.open();
        auto list = registro(1);
        QVERIFY(ImprimeEtiquetaZPL(list.get(), QStringLiteral("LPT1"), QString(), nullptr, 1));
        const QString label = QString::fromUtf8(readAll(lpt1()));
        QVERIFY2(label.contains(QStringLiteral("^FDFrigorífico Serra Azul^FS")), qPrintable(label));   // UNICODE tag
        QVERIFY2(label.contains(QStringLiteral("Abate: ") + q.value(QStringLiteral("D")).toString() + QStringLiteral("^FS")),
                 qPrintable(label));
        QVERIFY2(label.contains(QStringLiteral("S.I.F. ") + q.value(QStringLiteral("S")).toString() + QStringLiteral("^FS")),
                 qPrintable(label));
        QVERIFY2(label.contains(QStringLiteral("^FDSEQ 1^FS")), qPrintable(label));
    }

    void layoutErrors_data()
    {
        QTest::addColumn<double>("layout");
        QTest::addColumn<QString>("mensagem");
        // Three ways of not being found: 999 has no row, 2 exists but is not of the new kind, and
        // 1.5 must not be cut down to layout 1.
        QTest::newRow("no such layout") << 999.0 << "Layout Etiqueta (999) não localizado. Por favor verifique.";
        QTest::newRow("an old-style layout") << 2.0 << "Layout Etiqueta (2) não localizado. Por favor verifique.";
        QTest::newRow("a fractional id") << 1.5 << "Layout Etiqueta (1.5) não localizado. Por favor verifique.";
        QTest::newRow("blank SQL") << 91.0 << "O campo Comando SQL do Layout Etiqueta (91) está vazio. Por favor verifique.";
    }
    void layoutErrors()
    {
        QFETCH(double, layout);
        QFETCH(QString, mensagem);
        auto list = registro(1);
        QCOMPARE(erro(layout, list.get()), mensagem);
        QVERIFY(!QFile::exists(lpt1()));
        // For 1.5 the cast gives 1, so this also checks that layout 1 was not marked as used by
        // mistake.
        QVERIFY(!usoRegistrado(int(layout)));
    }

    void parameterMissing()
    {
        TParametrosEtiquetaList other;
        other.Add(new TParametrosEtiqueta{QStringLiteral("CRACHA"), QStringLiteral("0001"), db::ParamType::String});
        QProgressBar gauge;
        // Shown beforehand so that finding it hidden afterwards proves the routine hid it, even
        // though it left by an exception.
        gauge.show();
        try {
            ImprimeEtiquetaZPL(&other, QStringLiteral("LPT1"), QString(), &gauge, 1);
            QFAIL("a parameter nobody supplies must fail");
        } catch (const EEtiqueta &e) {
            QCOMPARE(QString::fromUtf8(e.what()),
                     QStringLiteral("Parâmetro (ID_REGISTRO_ABATE) informado no SQL do Layout de Etiqueta (1) não "
                                    "previsto na Rotina de Impressão"));
        }
        // The use is recorded before the parameters are matched, so it stays recorded although no
        // label came out.
        QVERIFY(usoRegistrado(1));
        QVERIFY(gauge.isHidden());
        QVERIFY(!QFile::exists(lpt1()));
        // No list at all is the same error.
        esqueceUso();
        // The date was cleared just above, so the check after this one proves that the second call
        // set it again.
        QVERIFY(erro(1, nullptr).startsWith(QStringLiteral("Parâmetro (ID_REGISTRO_ABATE)")));
        QVERIFY(usoRegistrado(1));
    }

    void parametersMatchIgnoringCase()
    {
        // Positions 1 and 2 hold the same name in different case, with values 2 and 3. The earlier
        // one wins even when a later one matches the layout's spelling exactly, so record 2 is
        // printed, the one with the number ending in 21.
        TParametrosEtiquetaList list;
        list.Add(new TParametrosEtiqueta{QStringLiteral("cracha"), QStringLiteral("x"), db::ParamType::String});
        list.Add(new TParametrosEtiqueta{QStringLiteral("id_registro_abate"), 2, db::ParamType::Integer});
        list.Add(new TParametrosEtiqueta{QStringLiteral("ID_REGISTRO_ABATE"), 3, db::ParamType::Integer});
        QCOMPARE(list.GetParam(QStringLiteral("Id_Registro_Abate")), list.Get(1));   // the first of the name
        QCOMPARE(list.GetParam(QStringLiteral("NADA")), nullptr);
        // With three entries the last valid position is 2, so 3 is the first one out of range.
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, list.Get(3));
        QVERIFY(ImprimeEtiquetaZPL(&list, QStringLiteral("LPT1"), QString(), nullptr, 1));
        QVERIFY(readAll(lpt1()).contains("Brinco: 0105520949400021"));
    }

    void tags_data()
    {
        QTest::addColumn<QString>("modelo");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("tag in capitals") << "^FD<<NUMERO_BRINCO>>^FS" << "^FD123^FS";
        // A tag is looked for in capitals first. With none in the template, the column is skipped
        // and the small-letter tag stays in the label.
        QTest::newRow("tag in small letters stays") << "^FD<<numero_brinco>>^FS" << "^FD<<numero_brinco>>^FS";
        // Here the capital tag is found, and the replacement that follows ignores case, so both
        // spellings are filled.
        QTest::newRow("found as written, replaced in any case")
            << "^FD<<NUMERO_BRINCO>>/<<Numero_Brinco>>^FS" << "^FD123/123^FS";
        // The column holds UTF-16 text as hex, low byte first: 4F00 is O, 6C00 is l and E100 is á.
        // The UNICODE tag decodes it, while the plain tag in the next row prints the hex digits as
        // they are.
        QTest::newRow("UNICODE tag") << "^FD<<UNICODE NOME>>^FS" << "^FDOlá^FS";
        QTest::newRow("plain tag of a hexadecimal column") << "^FD<<NOME>>^FS" << "^FD4F006C00E100^FS";
        QTest::newRow("a longer name is another tag") << "^FD<<NUMERO_BRINCO_2>>^FS" << "^FD<<NUMERO_BRINCO_2>>^FS";
        QTest::newRow("NULL column") << "^FD[<<VAZIO>>]^FS" << "^FD[]^FS";
        // A value of this width could be mistaken for a character; the label must show the digit
        // 1.
        QTest::newRow("8-bit number") << "^FD<<PEQUENO>>^FS" << "^FD1^FS";
    }
    void tags()
    {
        QFETCH(QString, modelo);
        QFETCH(QString, esperado);
        // MANUAL is a NUMBER(1): an 8-bit integer column.
        layout(92, QStringLiteral("$$SELECT '123' NUMERO_BRINCO, '4F006C00E100' NOME, NULL VAZIO, R.MANUAL PEQUENO "
                                  "FROM KORVA_PEC.REGISTRO_ABATE R WHERE R.ID_REGISTRO_ABATE = 24$$"),
               QStringLiteral("$$%1$$").arg(modelo));
        // The statement has no parameters, so a null list is accepted, unlike in parameterMissing.
        QVERIFY(ImprimeEtiquetaZPL(nullptr, QStringLiteral("LPT1"), QString(), nullptr, 92));
        // The whole output is compared: the filled template and one line end, with nothing added
        // around them.
        QCOMPARE(QString::fromUtf8(readAll(lpt1())), esperado + QStringLiteral("\r\n"));
    }

    void oneLabelPerRow()
    {
        layout(93, QStringLiteral("$$SELECT R.SEQUENCIA_ABATE, R.NUMERO_BRINCO FROM KORVA_PEC.REGISTRO_ABATE R "
                                  "WHERE R.ID_REGISTRO_ABATE IN (1, 2, 3) ORDER BY R.ID_REGISTRO_ABATE$$"),
               QStringLiteral("'^XA^FD<<SEQUENCIA_ABATE>> <<NUMERO_BRINCO>>^FS^XZ'"));
        const QString out = dir_.filePath(QStringLiteral("com1.capture"));
        // The reader has to be in place before printing, because opening a FIFO for writing
        // normally blocks until someone reads from it. The tool is also given the id of this test
        // process.
        runTool({QStringLiteral("fifo"), dir_.filePath(QStringLiteral("com1.fifo")), out, QString::number(QCoreApplication::applicationPid())});
        // Stops the capture on every way out, including the early return that a failed check
        // makes.
        auto stop = qScopeGuard([&] { runTool({QStringLiteral("stop"), out}); });

        QProgressBar gauge;
        gauge.hide();
        QVERIFY(ImprimeEtiquetaZPL(nullptr, QStringLiteral("COM1"), QString(), &gauge, 93));
        const QByteArray three("^XA^FD1 0105520949400010^FS^XZ\r\n"
                               "^XA^FD2 0105520949400021^FS^XZ\r\n"
                               "^XA^FD3 0105520949400032^FS^XZ\r\n");
        // The capture runs in another process and may lag behind the print call, so the file is
        // read repeatedly until it matches or five seconds pass.
        QTRY_COMPARE_WITH_TIMEOUT(readAll(out), three, 5000);
        QVERIFY(gauge.isHidden());
        // The gauge ends at 1 of 1 although three labels were printed.
        QCOMPARE(gauge.maximum(), 1);
        QCOMPARE(gauge.value(), 1);
        QVERIFY(usoRegistrado(93));

        // A statement of the caller's replaces the layout's.
        QVERIFY(ImprimeEtiquetaZPL(nullptr, QStringLiteral("COM1"),
                                   QStringLiteral("SELECT 9 SEQUENCIA_ABATE, 'X' NUMERO_BRINCO FROM DUAL"), nullptr, 93));
        // The capture file keeps growing, so the fourth label comes after the first three. Its
        // form is still that of layout 93: the caller's statement replaces the SQL but not the
        // template.
        QTRY_COMPARE_WITH_TIMEOUT(readAll(out), three + "^XA^FD9 X^FS^XZ\r\n", 5000);
    }

    void layoutFromAQuery()
    {
        // The query is not opened here; the bound parameter it carries is what matters. Its value
        // 3 reaches the layout's own SQL, so the label shows the number of record 3.
        db::Query q(data::DBXConnection(), QStringLiteral("SELECT :ID_REGISTRO_ABATE X FROM DUAL"));
        q.bind(QStringLiteral("ID_REGISTRO_ABATE"), 3, db::ParamType::Float);
        QVERIFY(ImprimeEtiquetaLayout(q, QStringLiteral("LPT1"), QString(), 1));
        QVERIFY(readAll(lpt1()).contains("Brinco: 0105520949400032"));

        db::Query other(data::DBXConnection(), QStringLiteral("SELECT :CRACHA X FROM DUAL"));
        other.bind(QStringLiteral("CRACHA"), QStringLiteral("0001"), db::ParamType::String);
        // CRACHA is not what layout 1 asks for, so this fails like the missing parameter in
        // parameterMissing.
        QVERIFY_THROWS_EXCEPTION(EEtiqueta, ImprimeEtiquetaLayout(other, QStringLiteral("LPT1"), QString(), 1));
    }

    void printerErrorsPassThrough()
    {
        auto list = registro(1);
        // This path is not one of the names in the ini file, so it is taken as the port itself.
        // Its directory does not exist and opening fails.
        QCOMPARE(erro(1, list.get(), dir_.filePath(QStringLiteral("no/such/port"))),
                 QStringLiteral("Problemas ao abrir a porta %1 da impressora !").arg(dir_.filePath(QStringLiteral("no/such/port"))));
        // The port is opened after the use has been recorded, so the date remains although nothing
        // was printed.
        QVERIFY(usoRegistrado(1));
    }

    // These are the texts that values take: whole numbers without decimals or exponent, dates with
    // the day first, and null as empty text.
    void fieldText_data()
    {
        QTest::addColumn<QVariant>("valor");
        QTest::addColumn<QString>("texto");
        // As the query layer carries an 8-bit column's values.
        QTest::newRow("8-bit column") << db::convertToKind(QVariant(5.0), db::FieldKind::Int8) << "5";
        QTest::newRow("8-bit column, negative") << db::convertToKind(QVariant(-12.0), db::FieldKind::Int8) << "-12";
        QTest::newRow("32-bit") << QVariant(123456) << "123456";
        QTest::newRow("whole double") << QVariant(1234567890.0) << "1234567890";
        // At exactly midnight the time is left out, so a date-time column holding plain dates
        // prints as dates. The next row, at 06:46:01, keeps its time.
        QTest::newRow("date-time at midnight") << QVariant(QDateTime(QDate(2024, 3, 5), QTime(0, 0)))
                                               << "05/03/2024";
        QTest::newRow("date-time with time") << QVariant(QDateTime(QDate(2024, 3, 5), QTime(6, 46, 1)))
                                             << "05/03/2024 06:46:01";
        QTest::newRow("null") << QVariant() << "";
    }
    void fieldText()
    {
        QFETCH(QVariant, valor);
        QFETCH(QString, texto);
        QCOMPARE(host::valueText(valor), texto);
    }
};

// Creates the full application object, which the progress bars in these tests need.
QTEST_MAIN(TestEtiquetaZPL)
#include "tst_etiqueta_zpl.moc"
