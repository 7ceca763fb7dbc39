// The common routines on the stand-in, and their pure rules.

#include "data/RotinasComuns.h"
#include "data/U_Global_Library.h"
#include "platform/db/query.h"
#include "tests/support/module_session.h"
#include "tests/support/test_database.h"

#include <QLabel>
#include <QtTest>

using namespace rastro;
using namespace rastro::data;

// Runs the common routines against the test database through two connections. The routines use the
// module's session, opened once for the whole run, while fixture_ creates tables, changes settings
// and ends the session from outside. Rows stored under a CLAUSULA_IN key and the current company
// outlast a single test, so tests that depend on them set them first. The pure rules, such as
// station names, digits and hex text, take their input as arguments and need no database.
class TestRotinasComuns : public QObject {
    Q_OBJECT

private:
    // Created in initTestCase rather than with the test object, so the connection opens only when
    // the run starts.
    std::unique_ptr<test::ModuleSession> session_;
    // Fixtures go through a connection of the login user: the module's own
    // session runs under the role KORVA_USER.
    db::Connection fixture_;

    // Reads back one column of the rows under a key, sorted by value, with NULLs included. The
    // column is put into the text because a name cannot be a bound parameter; the key is bound.
    QVariantList clausulaIn(int chave, const char *column)
    {
        db::Query q(DBXConnection(), QStringLiteral("SELECT %1 V FROM KORVA.CLAUSULA_IN WHERE CHAVE = :C ORDER BY 1")
                                         .arg(QLatin1String(column)));
        q.bind(QStringLiteral("C"), chave, db::ParamType::Integer);
        q.open();
        QVariantList out;
        for (q.first(); !q.eof(); q.next()) out << q.value(0);
        return out;
    }

private slots:
    void initTestCase()
    {
        session_ = std::make_unique<test::ModuleSession>(host::ModuleSettings());
        session_->open();
        test::openTestDatabase(fixture_);
        // The table belongs to the login user, so the role of the module's session needs the GRANT
        // to read it. Row 3 holds the NULL name, and the small numeric columns hold 0, 1, -12 and
        // 99 for the digit rows further down.
        test::execNative(fixture_, QStringLiteral(
            "CREATE TABLE public.pessoa (id numeric(8) PRIMARY KEY, nome varchar(40), ativo numeric(1),"
            " nivel numeric(2));"
            "INSERT INTO public.pessoa VALUES (1, 'Ana', 1, -12), (2, 'Bruno', 0, 99), (3, NULL, 1, NULL);"
            "GRANT SELECT ON public.pessoa TO korva_user"));
    }

    void cleanupTestCase()
    {
        session_.reset();
    }

    // The key stays a parameter, and the extra condition goes in parentheses: given "A = 1 OR B =
    // 1", the OR could otherwise let in rows with another key.
    void buscaValorCampoStatement()
    {
        QCOMPARE(buscaValorCampoSql(QStringLiteral("T"), QStringLiteral("C"), QStringLiteral("K"), QString()),
                 QStringLiteral("SELECT C FROM T WHERE K = :1"));
        QCOMPARE(buscaValorCampoSql(QStringLiteral("T"), QStringLiteral("C"), QStringLiteral("K"), QStringLiteral("ATIVO = 1")),
                 QStringLiteral("SELECT C FROM T WHERE K = :1\nAND (ATIVO = 1)"));
    }

    // The key may arrive as integer, floating point or text and must find the same row. A null
    // expected value means that no row is left, either because the key is unknown or because the
    // condition excludes it.
    void buscaValorCampo_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("key");
        QTest::addColumn<QString>("condition");
        QTest::addColumn<QVariant>("expected");
        const QString nome = QStringLiteral("NOME");
        const QVariant ana(QStringLiteral("Ana")), bruno(QStringLiteral("Bruno"));
        QTest::newRow("found") << nome << QVariant(1) << QString() << ana;
        QTest::newRow("double key") << nome << QVariant(2.0) << QString() << bruno;
        QTest::newRow("text key") << nome << QVariant(QStringLiteral("2")) << QString() << bruno;
        QTest::newRow("condition keeps") << nome << QVariant(1) << QStringLiteral("ATIVO = 1") << ana;
        QTest::newRow("condition drops") << nome << QVariant(2) << QStringLiteral("ATIVO = 1") << QVariant();
        QTest::newRow("no row") << nome << QVariant(99) << QString() << QVariant();
        // 8-bit columns: their digits, not the character of that code.
        QTest::newRow("NUMBER(1) 1") << "ATIVO" << QVariant(1) << QString() << QVariant(QStringLiteral("1"));
        QTest::newRow("NUMBER(1) 0") << "ATIVO" << QVariant(2) << QString() << QVariant(QStringLiteral("0"));
        QTest::newRow("NUMBER(2) -12") << "NIVEL" << QVariant(1) << QString() << QVariant(QStringLiteral("-12"));
        QTest::newRow("NUMBER(2) 99") << "NIVEL" << QVariant(2) << QString() << QVariant(QStringLiteral("99"));
    }
    void buscaValorCampo()
    {
        QFETCH(QString, column);
        QFETCH(QVariant, key);
        QFETCH(QString, condition);
        QFETCH(QVariant, expected);
        const QVariant v =
            BuscaValorCampo(QStringLiteral("public.pessoa"), column, QStringLiteral("ID"), key, condition);
        // Null is compared first because a null and an empty text would both read as "" in the
        // last check.
        QCOMPARE(v.isNull(), expected.isNull());
        if (!expected.isNull()) {
            // The result is text even for a numeric column, so callers get "-12" and not a number.
            QCOMPARE(v.metaType(), QMetaType(QMetaType::QString));
            QCOMPARE(v.toString(), expected.toString());
        }
    }

    // Row 3 exists but its name is NULL, and the caller gets the same null as for a missing row.
    void buscaValorCampoNullColumnIsNull()
    {
        QVERIFY(BuscaValorCampo(QStringLiteral("public.pessoa"), QStringLiteral("NOME"), QStringLiteral("ID"), 3,
                                QString()).isNull());
    }

    // The steps build on each other: first no row at all, then one row with a filled and a NULL
    // column. Both absences give null, while a column that does not exist is an error.
    void valorConfiguracao()
    {
        test::execNative(fixture_, QStringLiteral("DELETE FROM korva.config_korva"));
        QVERIFY(ValorConfiguracao(QStringLiteral("TIPO_SEQUENCIA_ABATE")).isNull()); // no row
        test::execNative(fixture_, QStringLiteral(
            "INSERT INTO korva.config_korva (tipo_sequencia_abate, codigo_pais_empresa) VALUES ('E', NULL)"));
        QCOMPARE(ValorConfiguracao(QStringLiteral("TIPO_SEQUENCIA_ABATE")).toString(), QStringLiteral("E"));
        QVERIFY(ValorConfiguracao(QStringLiteral("codigo_pais_empresa")).isNull());
        QVERIFY_THROWS_EXCEPTION(std::exception, ValorConfiguracao(QStringLiteral("NO_SUCH_COLUMN")));
    }

    // Two different companies in turn, so a value left from an earlier test cannot satisfy both
    // checks.
    void empresaAtualFollowsSetEmpresa()
    {
        session_->library().SetEmpresa(2);
        QCOMPARE(EmpresaAtual(), 2);
        session_->library().SetEmpresa(1);
        QCOMPARE(EmpresaAtual(), 1);
    }

    void proximoValorSequence()
    {
        // Blanks around the name are dropped; both spellings must draw from the same sequence,
        // which the step of one below confirms.
        const double a = ProximoValorSequence(QStringLiteral("  KORVA_PEC.SQ_REGISTRO_ABATE  "));
        const double b = ProximoValorSequence(QStringLiteral("KORVA_PEC.SQ_REGISTRO_ABATE"));
        QCOMPARE(b, a + 1);
        try {
            ProximoValorSequence(QStringLiteral("  KORVA_PEC.SQ_NAO_HA  "));
            QFAIL("a missing sequence must fail");
        } catch (const std::exception &e) {
            // The message shows the name already trimmed.
            QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("Sequence KORVA_PEC.SQ_NAO_HA não existe!"));
        }
        // The session gone (the server ended it): the sequence exists, and
        // the error says what happened to the session instead.
        db::Query pid(DBXConnection(), QStringLiteral("SELECT pg_backend_pid() PID FROM DUAL"));
        pid.open();
        // The second argument makes the server wait up to 10000 ms for the process to be gone, so
        // the next call meets a session that has really ended.
        test::execNative(fixture_, QStringLiteral("SELECT pg_terminate_backend(%1, 10000)")
                                       .arg(pid.value(QStringLiteral("PID")).toLongLong()));
        try {
            ProximoValorSequence(QStringLiteral("KORVA_PEC.SQ_REGISTRO_ABATE"));
            QFAIL("a lost session must fail");
        } catch (const std::exception &e) {
            QVERIFY2(!QString::fromUtf8(e.what()).contains(QStringLiteral("não existe")), e.what());
        }
        session_->library().reconecta();
        // The sequence outlives the session, and neither failed call used up a number, so the next
        // value follows b directly.
        QCOMPARE(ProximoValorSequence(QStringLiteral("KORVA_PEC.SQ_REGISTRO_ABATE")), b + 1);
    }

    // The time must come from the server: moving its clock by five hours has to move the result by
    // the same amount. The limit of five seconds allows for the time the calls take.
    void dataHoraServidorFollowsTheServerClock()
    {
        const QDateTime before = DataHoraServidor();
        QVERIFY(qAbs(before.secsTo(QDateTime::currentDateTime())) < 5);
        test::execNative(fixture_, QStringLiteral("UPDATE standin.settings SET clock_shift = interval '5 hours'"));
        const QDateTime shifted = DataHoraServidor();
        // Put back before the comparison, so a failing check does not leave the shifted clock to
        // later tests.
        test::execNative(fixture_, QStringLiteral("UPDATE standin.settings SET clock_shift = interval '0'"));
        QVERIFY(qAbs(shifted.secsTo(QDateTime::currentDateTime().addSecs(5 * 3600))) < 5);
        // The result carries whole seconds, like an Oracle DATE.
        QCOMPARE(shifted.time().msec(), 0);
    }

    // The column names where a value of that type must be stored; an empty one means the type is
    // refused. Being a number is not enough: 8 bits are accepted unsigned but refused signed, and
    // 64 bits are refused. So is a null that has a number type.
    void clausulaInByType_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("column");
        QTest::newRow("16-bit") << QVariant::fromValue<qint16>(16) << "NUMERO";
        QTest::newRow("32-bit") << QVariant(32) << "NUMERO";
        QTest::newRow("single") << QVariant(1.5f) << "NUMERO";
        QTest::newRow("double") << QVariant(2.25) << "NUMERO";
        QTest::newRow("unsigned 8-bit") << QVariant::fromValue<quint8>(200) << "NUMERO";
        QTest::newRow("date") << QVariant(QDate(2024, 3, 15)) << "DATA";
        QTest::newRow("date-time") << QVariant(QDateTime(QDate(2024, 3, 15), QTime(8, 0))) << "DATA";
        QTest::newRow("text") << QVariant(QStringLiteral("ação")) << "CARACTER";
        QTest::newRow("8-bit text") << QVariant(QByteArray("abc")) << "CARACTER";
        QTest::newRow("empty") << QVariant() << "";
        QTest::newRow("null number") << QVariant(QMetaType(QMetaType::Int)) << "";
        QTest::newRow("64-bit") << QVariant(qlonglong(5)) << "";
        QTest::newRow("signed 8-bit") << QVariant::fromValue<qint8>(5) << "";
        QTest::newRow("Boolean") << QVariant(true) << "";
        QTest::newRow("array") << QVariant(QVariantList{1, 2}) << "";
    }
    void clausulaInByType()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, column);
        // The rows share key 7, so what the previous one stored has to go first.
        LimpaClausulaIn(7);
        if (column.isEmpty()) {
            try {
                InsereClausulaIn(7, value);
                QFAIL("must refuse the type");
            } catch (const std::exception &e) {
                QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("Tipo de dado inválido!"));
            }
            // The refusal must come before anything is written, not after a row with empty
            // columns.
            QCOMPARE(clausulaIn(7, "CHAVE").size(), 0);
            return;
        }
        InsereClausulaIn(7, value);
        // One insert makes one row with exactly one of the three columns filled; for a date,
        // NUMERO and CARACTER must be NULL.
        for (const char *c : {"NUMERO", "DATA", "CARACTER"}) {
            const QVariantList got = clausulaIn(7, c);
            QCOMPARE(got.size(), 1);
            QCOMPARE(got.first().isNull(), column != QLatin1String(c));
        }
        const QVariant stored = clausulaIn(7, column.toLatin1().constData()).first();
        // Only the day is compared for dates, which serves both the plain date and the one with
        // 08:00.
        if (column == QLatin1String("NUMERO")) QCOMPARE(stored.toDouble(), value.toDouble());
        else if (column == QLatin1String("DATA")) QCOMPARE(stored.toDateTime().date(), QDate(2024, 3, 15));
        else QCOMPARE(stored.toString(), value.toString());
    }

    // Keys 1 and 10 share their first digit, so a deletion that compared only the start of the key
    // would also remove the row with 13.
    void limpaClausulaInClearsOnlyItsKey()
    {
        LimpaClausulaIn(1);
        LimpaClausulaIn(10);
        InsereClausulaIn(1, 11.0);
        InsereClausulaIn(1, 12.0);
        InsereClausulaIn(10, 13.0);
        QCOMPARE(clausulaIn(1, "NUMERO").size(), 2);
        LimpaClausulaIn(1);
        QCOMPARE(clausulaIn(1, "NUMERO").size(), 0);
        QCOMPARE(clausulaIn(10, "NUMERO"), QVariantList{13.0});
    }

    // Both names come in capitals and fall back to the computer when the client name has fewer
    // than four characters or is exactly "Console" or "MS Sans Serif". They differ in two ways:
    // nome is cut to 15 characters, so "caixa-abate-0012345" ends in 001, and identificacao also
    // falls back on a "?" or "ÿ". Only unaccented letters are raised, so "ç" stays small.
    void nomeEstacao_data()
    {
        QTest::addColumn<QVariant>("clientName"); // invalid = unset
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("identificacao");
        const QString pc = QStringLiteral("MAQUINA-01");
        QTest::newRow("unset") << QVariant() << pc << pc;
        QTest::newRow("empty") << QVariant(QString()) << pc << pc;
        QTest::newRow("blanks") << QVariant(QStringLiteral("   ")) << pc << pc;
        QTest::newRow("three letters") << QVariant(QStringLiteral("abc")) << pc << pc;
        QTest::newRow("four letters") << QVariant(QStringLiteral("abcd")) << "ABCD" << "ABCD";
        QTest::newRow("Console") << QVariant(QStringLiteral("Console")) << pc << pc;
        QTest::newRow("console, lower case") << QVariant(QStringLiteral("console")) << "CONSOLE" << "CONSOLE";
        QTest::newRow("MS Sans Serif") << QVariant(QStringLiteral("MS Sans Serif")) << pc << pc;
        QTest::newRow("15 characters") << QVariant(QStringLiteral("caixa-abate-001")) << "CAIXA-ABATE-001"
                                       << "CAIXA-ABATE-001";
        QTest::newRow("longer than 15") << QVariant(QStringLiteral("caixa-abate-0012345")) << "CAIXA-ABATE-001"
                                        << "CAIXA-ABATE-0012345";
        QTest::newRow("with ?") << QVariant(QStringLiteral("est?01")) << "EST?01" << pc;
        QTest::newRow("with ÿ") << QVariant(QStringLiteral("estÿ01")) << "ESTÿ01" << pc;
        QTest::newRow("accents stay") << QVariant(QStringLiteral("balança")) << "BALANçA" << "BALANçA";
    }
    void nomeEstacao()
    {
        QFETCH(QVariant, clientName);
        // A variable that is not set stays apart from one set to empty text, though both lead to
        // the computer name.
        const std::optional<QString> env =
            clientName.isValid() ? std::optional<QString>(clientName.toString()) : std::nullopt;
        // Given in small letters so that the rows show the fallback name is capitalised as well.
        const QString computer = QStringLiteral("maquina-01");
        QTEST(nomeEstacaoFrom(env, computer), "nome");
        QTEST(identificacaoEstacaoFrom(env, computer), "identificacao");
    }

    // The environment is read at each call: after the variable is removed, the next call already
    // returns the computer name.
    void nomeEstacaoReadsTheEnvironment()
    {
        qputenv("ClientName", "term-07");
        QCOMPARE(NomeEstacao(), QStringLiteral("TERM-07"));
        qunsetenv("ClientName");
        QCOMPARE(NomeEstacao(), nomeEstacaoFrom(std::nullopt, QSysInfo::machineHostName()));
    }

    // Only 0 to 9 count as digits. A sign, a blank or the Arabic digits of the last row make the
    // result true, and an empty text contains nothing to object to.
    void contemNaoNumerico_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("expected");
        QTest::newRow("empty") << "" << false;
        QTest::newRow("digits") << "0012345" << false;
        QTest::newRow("blank between") << "12 34" << true;
        QTest::newRow("letter") << "12A" << true;
        QTest::newRow("sign") << "-12" << true;
        QTest::newRow("other digits") << "١٢" << true;
    }
    void contemNaoNumerico()
    {
        QFETCH(QString, text);
        QTEST(ContemNaoNumerico(text), "expected");
    }

    // Four digits make one character, low byte first: "4100" is 0x0041, the letter A, and "E100"
    // is á. Reading stops at the first incomplete or invalid group and keeps what came before, so
    // "410042" gives "A" and the lone 42 is dropped.
    void hexParaTexto_data()
    {
        QTest::addColumn<QString>("hex");
        QTest::addColumn<QString>("text");
        QTest::newRow("ABCD") << "4100420043004400" << "ABCD";
        QTest::newRow("odd bytes") << "410042" << "A";
        QTest::newRow("odd digit") << "41004" << "A";
        QTest::newRow("lower case") << "e900" << "é";
        QTest::newRow("Olá") << "4F006C00E100" << "Olá";
        QTest::newRow("stops at non-hex") << "41004G0043004400" << "A";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("sign is not a digit") << "+1004100" << "";
    }
    void hexParaTexto()
    {
        QFETCH(QString, hex);
        QTEST(HexParaTexto(hex), "text");
    }

    // Callers can append a file name directly, so the path must end in a separator and the folder
    // must exist.
    void pastaTemporariaEndsWithSeparator()
    {
        QVERIFY(PastaTemporaria().endsWith(u'/'));
        QVERIFY(QDir(PastaTemporaria()).exists());
    }

    // Buttons are placed from left to right by Tag, each starting where the previous one ends. The
    // starting positions are deliberately out of order, so a button that was not moved can be
    // recognised by its x.
    void ordenaBarraFerramentas()
    {
        QWidget strip;
        // Creates a child of the strip with the "Tag" property the routine sorts by, at height 2
        // so that an unwanted vertical move would show.
        auto button = [&](int tag, int width, int x) {
            auto *w = new QLabel(&strip);
            w->setProperty("Tag", tag);
            w->setGeometry(x, 2, width, 26);
            return w;
        };
        QWidget *b3 = button(3, 50, 500);
        QWidget *b1 = button(1, 60, 300);
        QWidget *b2 = button(2, 70, 10);
        QWidget *b0 = button(0, 40, 200);
        QWidget *b1bis = button(1, 30, 777);   // second with the same Tag: not moved
        QWidget *b9 = button(9, 30, 888);      // Tag beyond the count: not moved
        // Hidden by its own call, whereas the others are merely off screen because the strip is
        // never shown.
        b2->hide();
        OrdenaBarraFerramentas(&strip);
        QCOMPARE(b0->x(), 0);
        // Tag 0 is 40 wide, so Tag 1 starts at 40; adding its width of 60 puts the next visible
        // button at 100.
        QCOMPARE(b1->x(), 40);
        QCOMPARE(b3->x(), 100); // right after Tag 1: the hidden Tag 2 takes no room
        QCOMPARE(b2->x(), 10);
        QCOMPARE(b1bis->x(), 777);
        QCOMPARE(b9->x(), 888);
        // Only the horizontal position changes.
        QCOMPARE(b3->y(), 2);
    }
};

// The toolbar test creates widgets, so this program needs the full application object and not the
// one without a GUI.
QTEST_MAIN(TestRotinasComuns)
#include "tst_rotinas_comuns.moc"
