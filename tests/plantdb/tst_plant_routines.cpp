// The stand-in's stored routines, called as the module's statements call
// them, on the demo day's data.

#include "data/RotinasComuns_Sql.h"
#include "ecotrace/UMetodosECOTRACE_Sql.h"
#include "tests/plantdb/plant_fixture.h"

#include <QtTest>

using namespace rastro::db;
using rastro::test::scalar;

namespace {
// A routine call in a SELECT, arguments bound as floats (nulls untyped).
QVariant callWithFloats(Connection &conn, const QString &call, const QVariantList &args)
{
    // The call text carries its own named placeholders, so one helper serves routines with
    // different parameter lists. The single result column is aliased R, so it can be read by name
    // whatever the call was.
    Query q(conn, QStringLiteral("SELECT %1 R FROM DUAL").arg(call));
    const QStringList names = q.paramNames();
    // Arguments are matched to placeholders by position, so a test row must list them in the order
    // paramNames gives them. A list that is too short does not fail: value(i) past the end yields
    // an invalid QVariant, the same thing the rows use for null.
    for (int i = 0; i < names.size(); ++i) q.bind(names.at(i), args.value(i), ParamType::Float);
    q.open();
    return q.value(QStringLiteral("R"));
}
} // namespace

// Calls the stored routines through plain SELECTs and runs two of the module's writing statements,
// then reads the tables back. Most tests come in pairs: Qt Test runs the function once per row
// built by its _data partner. The expected values are tied to the ids in the loaded data, so a
// change to that data must be carried into the rows here.
class TestPlantRoutines : public QObject {
    Q_OBJECT

private:
    // All test functions share this session, so what one of them writes can be seen by those that
    // run after it.
    Connection conn_;

private slots:
    // Qt Test runs this slot once before the first test function, which is why the others can use
    // conn_ without opening it.
    void initTestCase() { rastro::test::openStationSession(conn_, 1); }

    void downgradedDestinationOfALot_data()
    {
        QTest::addColumn<QVariantList>("args");   // DIA id, GTA id, lot id
        QTest::addColumn<QVariant>("expected");   // destination id or null
        QTest::newRow("lot downgraded at the pens: UE -> CN") << QVariantList{0, 0, 1003} << QVariant(2);
        QTest::newRow("lot not downgraded") << QVariantList{0, 0, 1001} << QVariant();
        QTest::newRow("lot without destination") << QVariantList{0, 0, 1006} << QVariant();
        QTest::newRow("destination with nowhere to go") << QVariantList{0, 0, 1005} << QVariant();
        QTest::newRow("no such lot") << QVariantList{0, 0, 999999} << QVariant();
        // Lot 1001 gives null above with a DIA id of 0, so the answer 2 here comes from DIA 20004
        // and not from the lot. The next row keeps the lot and swaps in DIA 20001, which brings
        // the result back to null.
        QTest::newRow("disqualified DIA of a UE lot") << QVariantList{20004, 0, 1001} << QVariant(2);
        QTest::newRow("DIA that is not disqualified") << QVariantList{20001, 0, 1001} << QVariant();
        // Here the GTA id decides: lot 1004 gives 4 with GTA 9005, while the lot search further
        // down calls the routine for the same lot with zeros and expects null.
        QTest::newRow("disqualified GTA of a CH lot") << QVariantList{0, 9005, 1004} << QVariant(4);
        QTest::newRow("null lot") << QVariantList{0, 0, QVariant()} << QVariant();
    }
    void downgradedDestinationOfALot()
    {
        QFETCH(QVariantList, args);
        QFETCH(QVariant, expected);
        const QVariant got = callWithFloats(conn_,
            QStringLiteral("KORVA_PEC.PKG_HISTORICO_ANOMALIA_DIA.RETORNA_PROXIMA_PROCEDENCIA(:DIA, :GTA, :LOTE)"), args);
        // Nullness is compared first because toInt turns a null into 0, and a comparison of
        // numbers alone could not tell a missing destination from one with id 0.
        QCOMPARE(got.isNull(), expected.isNull());
        if (!expected.isNull()) QCOMPARE(got.toInt(), expected.toInt());
    }

    // Each row carries the call itself, so one test function covers seven routine expressions. The
    // argument list follows the placeholders of that call: one id for most, and order, receiving
    // and lot for the species.
    void textsOfLotsAndOrders_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<QVariantList>("args");
        QTest::addColumn<QString>("expected");   // empty: null
        const QString currais = QStringLiteral("KORVA_PEC.PKG_LOTE_ABATE.CURRAIS(:ID)");
        const QString donoLote = QStringLiteral("KORVA_PEC.PKG_LOTE_ABATE.NOME_PECUARISTA_LOTE(:ID)");
        const QString donoOrdem = QStringLiteral("KORVA_PEC.PKG_LOTE_ABATE.NOME_PECUARISTA(:ID)");
        const QString fazendaLote = QStringLiteral("KORVA_PEC.PKG_LOTE_ABATE.PROPRIEDADE_RURAL_LOTE(:ID)");
        const QString fazendaOrdem = QStringLiteral("KORVA_PEC.PKG_LOTE_ABATE.PROPRIEDADE_RURAL(:ID)");
        const QString especie = QStringLiteral("KORVA_PEC.PKG_ESPECIE_GADO.ESPECIE_GADO(:OC, :REC, :LOTE)");
        const QString notas = QStringLiteral("korva_pec.pkg_nota_fiscal_produtor.CONCATENA_NOTA_PRODUTOR(:OC)");

        QTest::newRow("pens of a lot in two pens") << currais << QVariantList{1001} << "C-01, C-02";
        QTest::newRow("pens of a lot in one pen") << currais << QVariantList{1002} << "C-03";
        QTest::newRow("pens of no lot") << currais << QVariantList{999999} << "";
        QTest::newRow("owner of a lot from a partner") << donoLote << QVariantList{1003} << "AGROPECUÁRIA SANTA FÉ LTDA";
        // The lot routines answer null when the lot belongs to the order's own owner or farm, and
        // a name only when it comes from a partner. The name for the order is read with the
        // separate routines that take the order id.
        QTest::newRow("owner of a lot of the order's owner") << donoLote << QVariantList{1001} << "";
        QTest::newRow("owner of an order") << donoOrdem << QVariantList{5003} << "JOÃO BATISTA FERREIRA";
        QTest::newRow("order without owner") << donoOrdem << QVariantList{5004} << "";
        QTest::newRow("farm of a lot from a partner") << fazendaLote << QVariantList{1003} << "FAZENDA SANTA FÉ - JATAÍ/GO";
        QTest::newRow("farm of a lot of the order's farm") << fazendaLote << QVariantList{1001} << "";
        QTest::newRow("farm of an order") << fazendaOrdem << QVariantList{5001} << "FAZENDA SÃO JOÃO - RIO VERDE/GO";
        QTest::newRow("species of a lot, two of them") << especie << QVariantList{5003, QVariant(), 1003}
                                                       << "BOI GORDO, VACA GORDA";
        // Same order and lot as the row before, which lists two species. Naming receiving 6004
        // narrows the text to the one species that came with it.
        QTest::newRow("species of a lot, one receiving") << especie << QVariantList{5003, 6004, 1003} << "VACA GORDA";
        QTest::newRow("species of a receiving") << especie << QVariantList{QVariant(), 6005, QVariant()}
                                                << "NOVILHA PRECOCE, NOVILHO PRECOCE";
        QTest::newRow("species of an order's items") << especie << QVariantList{5005, QVariant(), QVariant()}
                                                     << "TOURO REPRODUTOR";
        QTest::newRow("species of nothing") << especie << QVariantList{QVariant(), QVariant(), QVariant()} << "";
        // Invoice numbers are joined by a bare comma, whereas pens and species are joined by a
        // comma and a blank. The comparison is exact, so the separator is part of what is tested.
        QTest::newRow("invoices of an order, ascending") << notas << QVariantList{5003} << "7788,7789,7790";
        QTest::newRow("invoices of an order, one") << notas << QVariantList{5002} << "3310";
        QTest::newRow("order without invoices") << notas << QVariantList{5005} << "";
    }
    void textsOfLotsAndOrders()
    {
        QFETCH(QString, call);
        QFETCH(QVariantList, args);
        QFETCH(QString, expected);
        const QVariant got = callWithFloats(conn_, call, args);
        // An empty expected text stands for null, as Oracle does not tell the two apart. The check
        // is on isNull, so an empty string that is not null fails, and the message shows what came
        // back.
        if (expected.isEmpty())
            QVERIFY2(got.isNull(), qPrintable(got.toString()));
        else
            QCOMPARE(got.toString(), expected);
    }

    void routinesTakeUntypedNullsAndColumnsAsArguments()
    {
        // The other tests bind floats, while here the arguments are integer literals and a bare
        // NULL. PostgreSQL picks a function by its argument types, so this shows that the routine
        // is also found for such a call.
        QVERIFY(scalar(conn_, QStringLiteral("SELECT KORVA_PEC.PKG_ESPECIE_GADO.ESPECIE_GADO(1, NULL, 2) E FROM DUAL")).isNull());
        // The lot search passes numeric columns and cuts the texts with Oracle's SUBSTR.
        Query q(conn_, QStringLiteral(
            "SELECT SUBSTR(KORVA_PEC.PKG_LOTE_ABATE.CURRAIS(L.ID_LOTE_ABATE),0,40) CURRAL, "
            "SUBSTR(KORVA_PEC.PKG_ESPECIE_GADO.ESPECIE_GADO(O.ID_ORDEM_COMPRA_GADO, NULL, L.ID_LOTE_ABATE),0,200) ESPECIE, "
            "KORVA_PEC.PKG_HISTORICO_ANOMALIA_DIA.RETORNA_PROXIMA_PROCEDENCIA( 0, 0, L.ID_LOTE_ABATE ) REBAIXADO "
            "FROM KORVA_PEC.LOTE_ABATE L, KORVA_PEC.ORDEM_COMPRA_GADO O "
            "WHERE O.ID_ORDEM_COMPRA_GADO = L.ID_ORDEM_COMPRA_GADO AND L.ID_LOTE_ABATE = 1004"));
        q.open();
        // Both texts are shorter than their cut, 10 characters of 40 and 32 of 200, so they must
        // come back whole. Oracle's SUBSTR treats a start of 0 like 1.
        QCOMPARE(q.value(QStringLiteral("CURRAL")).toString(), QStringLiteral("C-06, C-07"));
        QCOMPARE(q.value(QStringLiteral("ESPECIE")).toString(), QStringLiteral("NOVILHA PRECOCE, NOVILHO PRECOCE"));
        QVERIFY(q.value(QStringLiteral("REBAIXADO")).isNull());
    }

    void layoutUseIsStampedWithTheServerTime()
    {
        Query before(conn_, QStringLiteral("SELECT ID_LAYOUT_EXP, DATA_UTILIZACAO FROM KORVA_VEN.LAYOUT_EXP ORDER BY 1"));
        before.open();
        // Layout 2 is the one to be stamped, so at least one more row is needed to show that other
        // layouts keep their time.
        QVERIFY(before.recordCount() >= 2);
        // The stamps as they were before the update, keyed by layout id, so that the second pass
        // can compare row by row.
        QHash<int, QVariant> stamps;
        for (bool more = before.first(); more; more = before.next())
            stamps.insert(before.value(0).toInt(), before.value(1));

        Query use(conn_, QString::fromUtf8(rastro::data::sql::SQL_RegistraUsoLayout));
        use.bind(QStringLiteral("ID_LAYOUT_EXP"), 2.0, ParamType::Float);
        use.execute();
        // The time is taken from the server and not from this machine, because the stamp is the
        // server's and the two clocks may differ.
        const QDateTime now = rastro::test::serverNow(conn_);

        // Opening the same query again runs it anew, so the loop reads the rows as they are after
        // the update.
        before.open();
        for (bool more = before.first(); more; more = before.next()) {
            const int id = before.value(0).toInt();
            if (id == 2) {
                const QDateTime stamp = before.value(1).toDateTime();
                // Two seconds of slack cover the time between the update and the reading of the
                // clock, as well as the cut to whole seconds.
                QVERIFY2(qAbs(stamp.secsTo(now)) <= 2, qPrintable(stamp.toString(Qt::ISODate)));
            } else {
                QCOMPARE(before.value(1), stamps.value(id));
            }
        }
        // An unknown layout is no error.
        use.bind(QStringLiteral("ID_LAYOUT_EXP"), 424242.0, ParamType::Float);
        // No assertion follows: the test passes when execute returns without throwing.
        use.execute();
    }

    void integrationLogEntryKeepsItsEightValues_data()
    {
        QTest::addColumn<QString>("datahora");
        QTest::addColumn<QDateTime>("expectedTime");   // invalid: the server's time
        QTest::addColumn<QString>("situacao");
        QTest::addColumn<QString>("retorno");          // empty: null
        // The text has the day first and two blanks before the time. 05/03/2024 must be read as 5
        // March, and a reading with the month first would give 3 May and fail.
        QTest::newRow("executed") << "05/03/2024  14:07:09" << QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9))
                                  << "Executada" << "{\"msg\":\"ok\",\"success\":true}";
        QTest::newRow("failed, no JSON returned") << "31/12/2023  23:59:59" << QDateTime(QDate(2023, 12, 31), QTime(23, 59, 59))
                                                  << "Falha na Execução" << "";
        // The text cannot be read as a date, and the statement must still write the row. The
        // invalid QDateTime sends the check to the branch that compares with the server's clock.
        QTest::newRow("time that is no time") << "ontem" << QDateTime() << "Falha na Execução" << "";
    }
    void integrationLogEntryKeepsItsEightValues()
    {
        QFETCH(QString, datahora);
        QFETCH(QDateTime, expectedTime);
        QFETCH(QString, situacao);
        QFETCH(QString, retorno);
        // The row's tag makes the identifier different for each data row, so the SELECT below
        // finds the entry of this run alone.
        const QString identificador = QStringLiteral("Lote 5001-1 - Sequêncial %1").arg(QTest::currentDataTag());
        const QString envio = QStringLiteral("{\"v_nr_lote_abate\":\"5001-1\",\"v_nr_sequencial\":4}");

        Query log(conn_, QString::fromUtf8(rastro::ecotrace::sql::SQL_InserirLogEcotrace));
        log.bind(QStringLiteral("id_integracao_recurso"), 11, ParamType::Integer);
        log.bind(QStringLiteral("datahora"), datahora, ParamType::String);
        log.bind(QStringLiteral("identificador"), identificador, ParamType::String);
        log.bind(QStringLiteral("chave"), 11, ParamType::Integer);
        log.bind(QStringLiteral("situacao"), situacao, ParamType::String);
        log.bind(QStringLiteral("json_envio"), envio, ParamType::String);
        // A missing answer is bound as an invalid QVariant and not as an empty string, so the
        // column is expected to be null.
        log.bind(QStringLiteral("json_retorno"), retorno.isEmpty() ? QVariant() : QVariant(retorno), ParamType::String);
        log.bind(QStringLiteral("mensagem_retorno"), QStringLiteral("mensagem de %1").arg(situacao), ParamType::String);
        log.execute();
        const QDateTime now = rastro::test::serverNow(conn_);

        Query q(conn_, QStringLiteral("SELECT ID_INTEGRACAO_RECURSO, DATAHORA, CHAVE, SITUACAO, JSON_ENVIO, JSON_RETORNO, "
                                      "MENSAGEM_RETORNO FROM KORVA_MAT.INTEGRACAO_LOG WHERE IDENTIFICADOR = :IDENT"));
        q.bind(QStringLiteral("IDENT"), identificador, ParamType::String);
        q.open();
        // Seven of the eight values are compared column by column. The eighth, the identifier, is
        // proved by the WHERE clause having found exactly one row. An earlier entry with the same
        // identifier would break this count.
        QCOMPARE(q.recordCount(), 1);
        QCOMPARE(q.value(QStringLiteral("ID_INTEGRACAO_RECURSO")).toInt(), 11);
        QCOMPARE(q.value(QStringLiteral("CHAVE")).toInt(), 11);
        const QDateTime logged = q.value(QStringLiteral("DATAHORA")).toDateTime();
        if (expectedTime.isValid())
            QCOMPARE(logged, expectedTime);
        else
            QVERIFY2(qAbs(logged.secsTo(now)) <= 2, qPrintable(logged.toString(Qt::ISODate)));
        QCOMPARE(q.value(QStringLiteral("SITUACAO")).toString(), situacao);
        QCOMPARE(q.value(QStringLiteral("JSON_ENVIO")).toString(), envio);
        QCOMPARE(q.value(QStringLiteral("JSON_RETORNO")).isNull(), retorno.isEmpty());
        if (!retorno.isEmpty()) QCOMPARE(q.value(QStringLiteral("JSON_RETORNO")).toString(), retorno);
        QCOMPARE(q.value(QStringLiteral("MENSAGEM_RETORNO")).toString(), QStringLiteral("mensagem de %1").arg(situacao));
    }

    void integrationLogTakesLongTexts()
    {
        // The text is 20026 characters long: 8 before the filler, 20000 of filler and 18 after it.
        // That is well past the 4000 bytes an Oracle VARCHAR2 column traditionally holds.
        const QString big = QStringLiteral("{\"msg\":\"%1\",\"success\":false}").arg(QString(20000, u'x'));
        Query log(conn_, QString::fromUtf8(rastro::ecotrace::sql::SQL_InserirLogEcotrace));
        log.bind(QStringLiteral("id_integracao_recurso"), 0, ParamType::Integer);
        log.bind(QStringLiteral("datahora"), QStringLiteral("01/02/2024  08:00:00"), ParamType::String);
        log.bind(QStringLiteral("identificador"), QStringLiteral("texto longo"), ParamType::String);
        log.bind(QStringLiteral("chave"), 0, ParamType::Integer);
        log.bind(QStringLiteral("situacao"), QStringLiteral("Falha na Execução"), ParamType::String);
        log.bind(QStringLiteral("json_envio"), big, ParamType::String);
        log.bind(QStringLiteral("json_retorno"), big, ParamType::String);
        log.bind(QStringLiteral("mensagem_retorno"), big, ParamType::String);
        log.execute();
        // LENGTH counts characters and size() counts UTF-16 units. The two agree here because the
        // text is plain ASCII.
        QCOMPARE(scalar(conn_, QStringLiteral("SELECT LENGTH(JSON_RETORNO) N FROM KORVA_MAT.INTEGRACAO_LOG "
                                              "WHERE IDENTIFICADOR = 'texto longo'")).toInt(), big.size());
    }

    void numberToTextWithNumericCharacters_data()
    {
        QTest::addColumn<QVariant>("number");
        // The parameter type travels as an int, which QTest can hold without registering the enum,
        // and is turned back into ParamType at the bind.
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("nls");
        QTest::addColumn<QString>("expected");  // as Oracle writes it, sign position included
        const int f = int(ParamType::Float), i = int(ParamType::Integer);
        // The first NLS character is the decimal mark and the second the group mark. The format
        // has six places and Oracle adds one for the sign, so 12.5 gives seven characters: a blank
        // for the sign, a blank for the unused 9, then 12,50.
        QTest::newRow("decimal comma") << QVariant(12.5) << f << "990D00" << "NLS_NUMERIC_CHARACTERS=',.'" << "  12,50";
        QTest::newRow("decimal point") << QVariant(12.5) << f << "990D00" << "NLS_NUMERIC_CHARACTERS='.,'" << "  12.50";
        QTest::newRow("groups, decimal comma") << QVariant(1234567.5) << f << "9G999G990D00"
                                               << "NLS_NUMERIC_CHARACTERS=',.'" << " 1.234.567,50";
        QTest::newRow("groups, decimal point") << QVariant(1234567.5) << f << "9G999G990D00"
                                               << "NLS_NUMERIC_CHARACTERS='.,'" << " 1,234,567.50";
        // The minus sign stands next to the first digit and not at the left edge, so the width
        // stays at seven: two blanks, then -3,25.
        QTest::newRow("negative") << QVariant(-3.25) << f << "990D00" << "NLS_NUMERIC_CHARACTERS=',.'" << "  -3,25";
        QTest::newRow("zero padded integer") << QVariant(7) << i << "000000" << "NLS_NUMERIC_CHARACTERS=',.'" << " 000007";
        QTest::newRow("rounded") << QVariant(2.166666) << f << "990D00" << "NLS_NUMERIC_CHARACTERS=',.'" << "   2,17";
        // FM drops the leading blanks and the sign's place. The zeros after the D still force both
        // decimals, so 12.5 gives 12,50 and not 12,5.
        QTest::newRow("fill mode") << QVariant(12.5) << f << "FM990D00" << "NLS_NUMERIC_CHARACTERS=',.'" << "12,50";
        QTest::newRow("blanks and lower case") << QVariant(0.5) << f << "990D00" << " nls_numeric_characters = ',.' "
                                               << "   0,50";
        QTest::newRow("null number") << QVariant() << f << "990D00" << "NLS_NUMERIC_CHARACTERS=',.'" << "";
    }
    void numberToTextWithNumericCharacters()
    {
        QFETCH(QVariant, number);
        QFETCH(int, type);
        QFETCH(QString, format);
        QFETCH(QString, nls);
        QFETCH(QString, expected);
        // Each name appears twice in the statement but is bound once, so one bind has to serve
        // both places.
        Query q(conn_, QStringLiteral("SELECT TO_CHAR(:N, :F, :NLS) T, TRIM(TO_CHAR(:N, :F, :NLS)) TT FROM DUAL"));
        q.bind(QStringLiteral("N"), number, ParamType(type));
        q.bind(QStringLiteral("F"), format, ParamType::String);
        q.bind(QStringLiteral("NLS"), nls, ParamType::String);
        q.open();
        if (expected.isEmpty()) {
            QVERIFY(q.value(QStringLiteral("T")).isNull());
        } else {
            QCOMPARE(q.value(QStringLiteral("T")).toString(), expected);
            QCOMPARE(q.value(QStringLiteral("TT")).toString(), expected.trimmed());
        }
    }

    void numberToTextAsTheOldLabelsWriteIt()
    {
        // The old-style label layout's column expression over a numeric column
        // (record 41: 30 months).
        Query q(conn_, QStringLiteral(
            "SELECT RPAD(TRIM(TO_CHAR(\"IDADE_ANOS\", '990D00', 'NLS_NUMERIC_CHARACTERS='',.''')), 6) AS X4 "
            "FROM (SELECT R.IDADE_MESES / 12 IDADE_ANOS FROM KORVA_PEC.REGISTRO_ABATE R WHERE R.ID_REGISTRO_ABATE = 41)"));
        q.open();
        // 30 months divided by 12 is 2.5, which the format writes as three blanks and 2,50. TRIM
        // leaves four characters and RPAD fills them up to six, hence the two blanks at the end.
        QCOMPARE(q.value(QStringLiteral("X4")).toString(), QStringLiteral("2,50  "));
    }

    void numberToTextRefusesABadNlsText_data()
    {
        QTest::addColumn<QString>("nls");
        QTest::newRow("other parameter") << "NLS_CURRENCY='R$'";
        QTest::newRow("one character") << "NLS_NUMERIC_CHARACTERS=','";
        // With the same character for both marks a reader could not tell decimals from groups, so
        // the text is refused although it has the right length.
        QTest::newRow("same characters") << "NLS_NUMERIC_CHARACTERS=',,'";
    }
    void numberToTextRefusesABadNlsText()
    {
        QFETCH(QString, nls);
        Query q(conn_, QStringLiteral("SELECT TO_CHAR(12.5, '990D00', :NLS) T FROM DUAL"));
        q.bind(QStringLiteral("NLS"), nls, ParamType::String);
        // The NLS text is bound and not written into the statement, so the refusal is expected
        // when the query is opened.
        QVERIFY_THROWS_EXCEPTION(DbError, q.open());
    }
};

QTEST_GUILESS_MAIN(TestPlantRoutines)
#include "tst_plant_routines.moc"
