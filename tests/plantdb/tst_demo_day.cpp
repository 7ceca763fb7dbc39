// The demo slaughter day: what the station finds on it, through the
// station's own statements, and the rows every path of the station relies on.

#include "tests/plantdb/plant_fixture.h"
#include "data/RotinasComuns_Sql.h"
#include "ecotrace/UFMXAutenticacao_Sql.h"
#include "peripherals/U_Rotinas7_Sql.h"
#include "printing/U_EtiquetaZPLD7_Sql.h"
#include "station/U_PontoControlePesquisaLote_Sql.h"
#include "station/U_PontoControleRastreabilidade1_Sql.h"

#include <QRegularExpression>
#include <QtTest>

using namespace rastro::db;
using rastro::test::scalar;
namespace sql = rastro::station::sql;

// Qt Test runs the private slots in the order they are declared and calls each slot once per row
// of the _data slot with the same name. All slots read through one connection and compare with
// fixed ids and counts, so the demo data must be loaded before the run and hold nothing else for
// the days in question. Several tables describe the same lots from different sides; a change to
// the demo data usually has to be followed through more than one of them.
class TestDemoDay : public QObject {
    Q_OBJECT

private:
    // Stays unopened until initTestCase; every query of the class runs in this one session.
    Connection conn_;
    // Taken from the server's clock, because the demo day is dated by it and the machine that runs
    // the test may stand on another date.
    QDate today_;

    // Opens the plant's lot search of the day on that lot's row; false when
    // the lot is not listed.
    bool onLotSearchRow(Query &q, double empresa, int lote)
    {
        // The query passed in must hold Q_PesquisaLote or a statement with the same two
        // parameters, since they are bound here and not by the caller.
        q.bind(QStringLiteral("DATA_ABATE"), today_, ParamType::Date);
        q.bind(QStringLiteral("EMPRESA"), empresa, ParamType::Float);
        q.open();
        // On true the query is left standing on the matching row, and the callers depend on that:
        // they read the other columns straight afterwards. On false it has run past the last row
        // and has nothing to read.
        for (bool more = q.first(); more; more = q.next())
            if (q.value(QStringLiteral("ID_LOTE_ABATE")).toInt() == lote) return true;
        return false;
    }

    QString diaNumber(int idDia)
    {
        // Lets the tables name animals by row id while the comparison uses the stored number, so
        // the long numbers are not repeated in the test. The row is read without a check for an
        // empty result, so the id has to be one that the demo data contains.
        Query q(conn_, QStringLiteral("SELECT NUMERO_DIA FROM KORVA_PEC.DIA WHERE ID_DIA = :ID"));
        q.bind(QStringLiteral("ID"), idDia, ParamType::Integer);
        q.open();
        return q.value(0).toString();
    }

private slots:
    void initTestCase()
    {
        // Qt Test calls this slot before all others and skips them if it fails, so no test runs on
        // a half-prepared session. The session is set to company 1 for the whole run; the tests
        // for other plants bind their own company.
        rastro::test::openStationSession(conn_, 1);
        today_ = rastro::test::serverToday(conn_);
        QVERIFY(today_.isValid());
    }

    // Each plant's lot search of the day: its lots in schedule order, heads
    // and heads recorded.
    void lotSearchListsEachPlantsDay_data()
    {
        // The three lists run in parallel: position i in each belongs to the same lot. In plant
        // 1's row, lot 1001 has 10 heads with 3 recorded, and lot 1002 has 5 with none.
        QTest::addColumn<double>("empresa");
        QTest::addColumn<QList<int>>("lotes");
        QTest::addColumn<QList<int>>("cabecas");
        QTest::addColumn<QList<int>>("abatidas");
        // The head counts also fix the sequence block of each lot, because the blocks follow one
        // another. Here 10, 5, 20, 8, 3 and 15 give 1-10, 11-15, 16-35, 36-43, 44-46 and 47-61,
        // and lotBasedSequenceStartsAtTheLotsBlock expects the starts 1, 16 and 47 that result.
        QTest::newRow("plant 1: sequences 1-3 recorded in lot 1001")
            << 1.0 << QList<int>{1001, 1002, 1003, 1004, 1005, 1006} << QList<int>{10, 5, 20, 8, 3, 15}
            << QList<int>{3, 0, 0, 0, 0, 0};
        // Plant 3 has lot 1301 today, but the search joins the parameters.
        QTest::newRow("plant 3: no parameters, empty grid") << 3.0 << QList<int>{} << QList<int>{} << QList<int>{};
        QTest::newRow("plant 4: blocks 1-10, 11-15, 16-35")
            << 4.0 << QList<int>{1401, 1402, 1403} << QList<int>{10, 5, 20} << QList<int>{10, 2, 0};
        // Heads 6, 3 and 2 give the blocks 1-6, 7-9 and 10-11. The single record is in the last
        // lot and has sequence 10, which slaughterSequencesOfTheDemoDays expects as plant 5's
        // highest, although the two lots before it have no records.
        QTest::newRow("plant 5: the last lot has one head left")
            << 5.0 << QList<int>{1501, 1502, 1503} << QList<int>{6, 3, 2} << QList<int>{0, 0, 1};
        // Lot 1602 starts after the 5 heads of lot 1601, so its three records are sequences 6 to
        // 8, in line with the highest sequence 8 expected for plant 6 further down.
        QTest::newRow("plant 6") << 6.0 << QList<int>{1601, 1602} << QList<int>{5, 6} << QList<int>{0, 3};
    }
    void lotSearchListsEachPlantsDay()
    {
        QFETCH(double, empresa);
        QFETCH(QList<int>, lotes);
        QFETCH(QList<int>, cabecas);
        QFETCH(QList<int>, abatidas);
        Query q(conn_, QString::fromUtf8(sql::Q_PesquisaLote));
        q.bind(QStringLiteral("DATA_ABATE"), today_, ParamType::Date);
        q.bind(QStringLiteral("EMPRESA"), empresa, ParamType::Float);
        q.open();
        QList<int> gotLotes, gotCabecas, gotAbatidas, gotSequencias, sequencias;
        for (bool more = q.first(); more; more = q.next()) {
            gotLotes << q.value(QStringLiteral("ID_LOTE_ABATE")).toInt();
            gotCabecas << q.value(QStringLiteral("QUANTIDADE_CABECAS")).toInt();
            gotAbatidas << q.value(QStringLiteral("QUANTIDADE_CABECAS_ABATIDAS")).toInt();
            gotSequencias << q.value(QStringLiteral("SEQUENCIA_LOTE")).toInt();
            // The expected order numbers grow with the rows: the first row adds 0 + 1 = 1, the
            // sixth adds 6. Comparing them with SEQUENCIA_LOTE therefore fails on a gap, a repeat,
            // a wrong start or rows out of order, without a further column in the table.
            sequencias << int(sequencias.size() + 1);
        }
        // The lots come first because QCOMPARE leaves the slot at the first difference: a missing
        // or extra lot is then reported as such and not as a wrong head count.
        QCOMPARE(gotLotes, lotes);
        QCOMPARE(gotCabecas, cabecas);
        QCOMPARE(gotAbatidas, abatidas);
        QCOMPARE(gotSequencias, sequencias);
        // An empty grid would also appear if the plant had no lot at all. This count goes to the
        // lots and their purchase orders directly, without the parameters, and must find exactly
        // one, which shows that the search drops a lot that does exist.
        if (lotes.isEmpty()) {
            Query dia(conn_, QStringLiteral("SELECT COUNT(*) FROM KORVA_PEC.LOTE_ABATE L, KORVA_PEC.ORDEM_COMPRA_GADO O "
                                            "WHERE O.ID_ORDEM_COMPRA_GADO = L.ID_ORDEM_COMPRA_GADO "
                                            "AND O.CODIGO_EMPRESA = :EMPRESA AND L.DATA = :DATA_ABATE"));
            dia.bind(QStringLiteral("EMPRESA"), empresa, ParamType::Float);
            dia.bind(QStringLiteral("DATA_ABATE"), today_, ParamType::Date);
            dia.open();
            QCOMPARE(dia.value(0).toInt(), 1);
        }
    }

    // What the lot search shows of each of plant 1's lots, the case each
    // stands for.
    void lotSearchShowsEachLotsCase_data()
    {
        QTest::addColumn<int>("lote");
        QTest::addColumn<QString>("curral");
        QTest::addColumn<QString>("especie");
        QTest::addColumn<QString>("rastreado");
        QTest::addColumn<QString>("habilitacao");   // SIGLA_DESTINO_REBAIXADA
        QTest::addColumn<int>("machos");
        QTest::addColumn<int>("femeas");
        // Males plus females make up the heads that lotSearchListsEachPlantsDay expects for the
        // same lot, such as 12 + 8 = 20 for lot 1003 and 3 + 5 = 8 for lot 1004. A change to a
        // lot's size has to be made in both tables.
        QTest::newRow("1001 traced UE") << 1001 << "C-01, C-02" << "BOI GORDO" << "RASTR." << "UE" << 10 << 0;
        QTest::newRow("1002 CN cows") << 1002 << "C-03" << "VACA GORDA" << "" << "CN" << 0 << 5;
        QTest::newRow("1003 downgraded UE to CN") << 1003 << "C-04, C-05" << "BOI GORDO, VACA GORDA" << "" << "CN"
                                                 << 12 << 8;
        QTest::newRow("1004 CH") << 1004 << "C-06, C-07" << "NOVILHA PRECOCE, NOVILHO PRECOCE" << "" << "CH" << 3 << 5;
        QTest::newRow("1005 MI bulls") << 1005 << "C-08" << "TOURO REPRODUTOR" << "" << "MI" << 3 << 0;
        QTest::newRow("1006 without destination") << 1006 << "C-09, C-10" << "BOI GORDO" << "" << "" << 15 << 0;
    }
    void lotSearchShowsEachLotsCase()
    {
        QFETCH(int, lote);
        QFETCH(QString, curral);
        QFETCH(QString, especie);
        QFETCH(QString, rastreado);
        QFETCH(QString, habilitacao);
        QFETCH(int, machos);
        QFETCH(int, femeas);
        Query q(conn_, QString::fromUtf8(sql::Q_PesquisaLote));
        // The call finds the lot and also leaves q on its row, so it has to come before the reads
        // below. QVERIFY ends the slot when the lot is not listed, and no column is then read from
        // a query past its end.
        QVERIFY(onLotSearchRow(q, 1.0, lote));
        // Pens and genera arrive as one joined text. The comparison is on the whole string, so the
        // order of the parts and the comma with its space are checked as well, as in "C-04, C-05".
        QCOMPARE(q.value(QStringLiteral("CURRAL")).toString(), curral);
        QCOMPARE(q.value(QStringLiteral("ESPECIE")).toString(), especie);
        QCOMPARE(q.value(QStringLiteral("DESCRICAO_RASTREADO")).toString(), rastreado);
        // For a lot without destination the expected text is empty. A null value reads as a null
        // QString, which Qt compares as equal to an empty one, so lot 1006 passes with either.
        QCOMPARE(q.value(QStringLiteral("SIGLA_DESTINO_REBAIXADA")).toString(), habilitacao);
        QCOMPARE(q.value(QStringLiteral("QTDE_MACHO")).toInt(), machos);
        QCOMPARE(q.value(QStringLiteral("QTDE_FEMEA")).toInt(), femeas);
        // Exactly one lot of the day is downgraded, and only lot 1003 is.
        QCOMPARE(q.value(QStringLiteral("ID_DESTINO_ABATE_REBAIXADO")).isNull(), lote != 1003);
    }

    // Whom and where from the lot search names: the order's owner and farm,
    // the lot's own when its cattle came from a partner, the broker when the
    // order has no owner.
    void lotSearchNamesOwnerAndFarm_data()
    {
        QTest::addColumn<int>("lote");
        QTest::addColumn<QString>("pecuarista");
        QTest::addColumn<QString>("procedencia");
        // Qt Test turns a plain literal into a QString through UTF-8, so the accented names need
        // the source file to stay in UTF-8. They also show that such letters survive the way from
        // the database.
        QTest::newRow("the order's") << 1001 << "JOÃO BATISTA FERREIRA" << "FAZENDA SÃO JOÃO - RIO VERDE/GO";
        QTest::newRow("the lot's, a partner's cattle")
            << 1003 << "AGROPECUÁRIA SANTA FÉ LTDA" << "FAZENDA SANTA FÉ - JATAÍ/GO";
        QTest::newRow("order without owner: the broker")
            << 1004 << "PAULO HENRIQUE COSTA" << "FAZENDA ESTRELA DO SUL - MINEIROS/GO";
    }
    void lotSearchNamesOwnerAndFarm()
    {
        QFETCH(int, lote);
        QFETCH(QString, pecuarista);
        QFETCH(QString, procedencia);
        Query q(conn_, QString::fromUtf8(sql::Q_PesquisaLote));
        QVERIFY(onLotSearchRow(q, 1.0, lote));
        QCOMPARE(q.value(QStringLiteral("PECUARISTA")).toString(), pecuarista);
        QCOMPARE(q.value(QStringLiteral("PROCEDENCIA")).toString(), procedencia);
    }

    // The next sequence is the highest one recorded at the plant plus one, and the lot follows
    // from the block it falls in. At plant 4 the highest is 12, so the next is 13; lot 1401 covers
    // 1-10 and lot 1402 covers 11-15, so 1402 is taken. Lots are recorded without gaps here, which
    // is why the first sequence of the block plus the heads recorded gives the next one: 11 + 2 =
    // 13.
    void scheduleTakesTheLotWhoseBlockHoldsTheNextSequence_data()
    {
        QTest::addColumn<double>("empresa");
        QTest::addColumn<int>("lote");
        QTest::addColumn<int>("proxima");
        QTest::addColumn<int>("minima");
        QTest::addColumn<int>("maxima");
        QTest::addColumn<int>("abatidas");
        QTest::newRow("plant 1: sequences 1-3 recorded in lot 1001 (1-10)") << 1.0 << 1001 << 4 << 1 << 10 << 3;
        // A closed lot must not be offered again: with sequences 1-4 used up, the next is 5, the
        // first of the following block, and the new lot has 0 heads recorded.
        QTest::newRow("plant 2: lot 1101 (1-4) closed, next is 1102 (5-10)") << 2.0 << 1102 << 5 << 5 << 10 << 0;
        QTest::newRow("plant 4: 1-10 and 11-12 recorded, lot 1402 (11-15)") << 4.0 << 1402 << 13 << 11 << 15 << 2;
    }
    void scheduleTakesTheLotWhoseBlockHoldsTheNextSequence()
    {
        QFETCH(double, empresa);
        QFETCH(int, lote);
        QFETCH(int, proxima);
        QFETCH(int, minima);
        QFETCH(int, maxima);
        QFETCH(int, abatidas);
        Query q(conn_, QString::fromUtf8(sql::Q_LoteAbateAutomaticoEscala));
        q.bind(QStringLiteral("DATA_ABATE"), today_, ParamType::Date);
        q.bind(QStringLiteral("EMPRESA"), empresa, ParamType::Float);
        // The statement takes the company under two names. Both get the same value here; with two
        // different ones the lot and the highest sequence could come from different plants.
        q.bind(QStringLiteral("EMPRESA_SEQUENCIA"), empresa, ParamType::Float);
        q.open();
        // The reads below see only the first row, so a second lot in the result would pass
        // unnoticed without this count.
        QCOMPARE(q.recordCount(), 1);
        QCOMPARE(q.value(QStringLiteral("ID_LOTE_ABATE")).toInt(), lote);
        QCOMPARE(q.value(QStringLiteral("SEQUENCIA_LIDA")).toInt(), proxima);
        QCOMPARE(q.value(QStringLiteral("MINIMA_SEQ")).toInt(), minima);
        QCOMPARE(q.value(QStringLiteral("MAXIMA_SEQ_LOTE")).toInt(), maxima);
        QCOMPARE(q.value(QStringLiteral("QUANTIDADE_CABECAS_ABATIDAS")).toInt(), abatidas);
    }

    // SIGLA_DESTINO keeps the destination the lot was bought for, and SIGLA_DESTINO_REBAIXADA the
    // one in force. They differ only for a downgraded lot: 1003 gives UE and CN, while 1001 gives
    // UE twice. A lot without destination leaves both empty, so a reader of the second column
    // needs no fallback to the first.
    void lotFiguresCarryTheDowngrade_data()
    {
        QTest::addColumn<int>("lote");
        QTest::addColumn<QString>("destino");
        QTest::addColumn<QString>("rebaixada");
        QTest::addColumn<int>("cabecas");
        QTest::addColumn<int>("abatidas");
        QTest::addColumn<QString>("motivoCronologia");
        QTest::addColumn<int>("machos");
        QTest::addColumn<int>("femeas");
        QTest::newRow("downgraded") << 1003 << "UE" << "CN" << 20 << 0 << "CRONOL" << 12 << 8;
        QTest::newRow("traced, with records") << 1001 << "UE" << "UE" << 10 << 3 << "CRONOL" << 10 << 0;
        // The chronology motive depends on the destination: the UE and HL lots in this table carry
        // CRONOL, while the CH lots and the one without destination have an empty text.
        QTest::newRow("without chronology") << 1004 << "CH" << "CH" << 8 << 0 << "" << 3 << 5;
        QTest::newRow("without destination") << 1006 << "" << "" << 15 << 0 << "" << 15 << 0;
        QTest::newRow("plant 4, closed") << 1401 << "UE" << "UE" << 10 << 10 << "CRONOL" << 10 << 0;
        QTest::newRow("plant 6, HL") << 1601 << "HL" << "HL" << 5 << 0 << "CRONOL" << 5 << 0;
        // Lot 1602 received 4 males; its GTA lists 3 (malesOfLot1602).
        QTest::newRow("plant 6, CH with its males recorded") << 1602 << "CH" << "CH" << 6 << 3 << "" << 4 << 2;
    }
    void lotFiguresCarryTheDowngrade()
    {
        QFETCH(int, lote);
        QFETCH(QString, destino);
        QFETCH(QString, rebaixada);
        QFETCH(int, cabecas);
        QFETCH(int, abatidas);
        QFETCH(QString, motivoCronologia);
        QFETCH(int, machos);
        QFETCH(int, femeas);
        Query q(conn_, QString::fromUtf8(sql::Q_LoteAbate));
        q.bind(QStringLiteral("ID_LOTE_ABATE"), lote, ParamType::Float);
        q.open();
        // Needed for lot 1006 above all: its expected texts are empty, and this makes sure that
        // they come from a row that was found and not from an empty result.
        QVERIFY(!q.isEmpty());
        QCOMPARE(q.value(QStringLiteral("SIGLA_DESTINO")).toString(), destino);
        QCOMPARE(q.value(QStringLiteral("SIGLA_DESTINO_REBAIXADA")).toString(), rebaixada);
        QCOMPARE(q.value(QStringLiteral("QUANTIDADE_CABECAS")).toInt(), cabecas);
        QCOMPARE(q.value(QStringLiteral("QUANTIDADE_CABECAS_ABATIDAS")).toInt(), abatidas);
        QCOMPARE(q.value(QStringLiteral("MOTIVO_DESCLASS_CRONOLOGIA")).toString(), motivoCronologia);
        QCOMPARE(q.value(QStringLiteral("QTDE_MACHO")).toInt(), machos);
        QCOMPARE(q.value(QStringLiteral("QTDE_FEMEA")).toInt(), femeas);
    }

    void shortSisbovNumbersFindTheDemoDias_data()
    {
        // The short number has six digits and sits at a place that depends on the length of the
        // full number: characters 10 to 15 with 16 digits, characters 8 to 13 with 14.
        // diaNumberIsTextForLengthAndSubstr shows both, with 110001 and 120001.
        QTest::addColumn<QString>("curto");
        QTest::addColumn<int>("dia");        // 0: no row
        QTest::addColumn<int>("naData");     // qtde_data
        // With two candidates the statement may return either, so the id 20010 is not compared.
        // Here it only says that a row is expected, because 0 would mean none; the count of 2 is
        // what matters.
        QTest::newRow("shared by two animals of today") << "654321" << 20010 << 2;
        QTest::newRow("one animal, 16 digits") << "110005" << 20005 << 1;
        QTest::newRow("one animal, 14 digits") << "120002" << 20102 << 1;
        QTest::newRow("today's 14 digits before yesterday's 16") << "120003" << 20103 << 1;
        // An animal that already has a record is no longer a candidate. The same holds for plant
        // 4's closed lot below, where all 10 heads are recorded, while an open lot of that plant
        // still finds its animal.
        QTest::newRow("already recorded today") << "110001" << 0 << 0;
        QTest::newRow("plant 4, a lot without records") << "430001" << 24301 << 1;
        QTest::newRow("plant 4, its closed lot") << "410001" << 0 << 0;
        QTest::newRow("plant 5, the second truck of lot 1501") << "510004" << 25201 << 1;
        QTest::newRow("only 15-digit DIAs have it") << "150015" << 0 << 0;
    }
    void shortSisbovNumbersFindTheDemoDias()
    {
        QFETCH(QString, curto);
        QFETCH(int, dia);
        QFETCH(int, naData);
        Query q(conn_, QString::fromUtf8(sql::Q_14Digitos));
        q.bind(QStringLiteral("SISBOV"), curto, ParamType::String);
        q.open();
        // The remaining columns of the table have no meaning without a row, so the slot ends here
        // before anything is read from an empty query.
        if (dia == 0) {
            QVERIFY(q.isEmpty());
            return;
        }
        QCOMPARE(q.recordCount(), 1);
        QCOMPARE(q.value(QStringLiteral("QTDE_DATA")).toInt(), naData);
        // No date is bound to this statement, so it has to find the day by itself. This check
        // would catch an animal of another day being returned for the same short number.
        QCOMPARE(q.value(QStringLiteral("DATA_ABATE")).toDate(), today_);
        // Only a number that belongs to one animal points to a definite row. For 654321, shared by
        // two, the full number is left unchecked.
        if (naData == 1) QCOMPARE(q.value(QStringLiteral("NUMERO_DIA")).toString(), diaNumber(dia));
        QCOMPARE(q.value(QStringLiteral("SISBOV")).toString(), curto);
    }

    void shortNumberOfFifteenDigitDiasGoesThroughTheLot()
    {
        // Short number 150015 belongs to two animals of the day, both with 15-digit numbers. The
        // search over the day therefore returns two rows and cannot decide; the search within lot
        // 1005 leaves one. The table above expects no row for the same number from Q_14Digitos,
        // which is why this second way is needed.
        Query day(conn_, QString::fromUtf8(sql::Q_SISBOV));
        day.bind(QStringLiteral("DATA_ABATE"), today_, ParamType::Date);
        day.bind(QStringLiteral("EMPRESA"), 1.0, ParamType::Float);
        day.bind(QStringLiteral("SISBOV"), QStringLiteral("150015"), ParamType::String);
        day.open();
        QCOMPARE(day.recordCount(), 2);
        // QUANTIDADE repeats the number of matches on the row itself, so the caller can see from
        // the first row that the short number is shared.
        QCOMPARE(day.value(QStringLiteral("QUANTIDADE")).toInt(), 2);
        QCOMPARE(day.value(QStringLiteral("NUMERO_DIA")).toString().size(), 15);

        Query lot(conn_, QString::fromUtf8(sql::Q_SISBOVLote));
        lot.bind(QStringLiteral("LOTE"), 1005.0, ParamType::Float);
        lot.bind(QStringLiteral("SISBOV"), QStringLiteral("150015"), ParamType::String);
        lot.open();
        QCOMPARE(lot.recordCount(), 1);
        QCOMPARE(lot.value(QStringLiteral("NUMERO_DIA")).toString(), diaNumber(20501));

        // Only the company changes before the query is opened again; the date and the short number
        // are expected to stay bound from the first run. Plant 2 has no such animal, so the two
        // rows found before belong to plant 1's day and not to every plant's.
        day.bind(QStringLiteral("EMPRESA"), 2.0, ParamType::Float);
        day.open();
        QVERIFY(day.isEmpty());
    }

    // The comparison the DIA look-up makes: the whole number or characters
    // 10 to 15, against one bound text.
    void diaNumberComparedAsTheLookUpCompares_data()
    {
        QTest::addColumn<QString>("dia");
        QTest::addColumn<QList<int>>("encontrados");
        // The numbers are read from the database and the variants are built from them, so the
        // cases keep their meaning if the demo data gets other numbers of the same length. The row
        // id and the length are what has to stay.
        const QString quinze = diaNumber(20408);
        const QString dezesseis = diaNumber(20001);
        const QString catorze = diaNumber(20101);
        // As plain text, a 16-character value could never equal a stored one of 15. A match here
        // shows that the comparison ignores a leading zero between these two lengths, and the
        // station depends on it once it has padded the number.
        QTest::newRow("15 digits padded as the station pads them") << u'0' + quinze << QList<int>{20408};
        QTest::newRow("the other 15-digit DIA, padded") << u'0' + diaNumber(20501) << QList<int>{20501};
        QTest::newRow("15 digits as stored") << quinze << QList<int>{20408};
        // The last digit is replaced by 9 and the zero is still put in front, so the length is
        // right and only the value is wrong. The match on padded text must not be so loose that
        // this one passes.
        QTest::newRow("15 digits, a wrong digit in the padded text") << u'0' + quinze.left(14) + u'9' << QList<int>{};
        QTest::newRow("16 digits as stored") << dezesseis << QList<int>{20001};
        // Ignoring the zero is limited to 15 against 16 digits. A 17-character text finds no
        // 16-digit number, and further down a 14-digit number with a zero in front finds nothing
        // either.
        QTest::newRow("16 digits with one more zero") << u'0' + dezesseis << QList<int>{};
        QTest::newRow("16 digits less the last") << dezesseis.left(15) << QList<int>{};
        // The lost zero read back: the same number for the stand-in.
        QTest::newRow("16 digits less the leading zero") << dezesseis.mid(1) << QList<int>{20001};
        QTest::newRow("14 digits as stored") << catorze << QList<int>{20101};
        QTest::newRow("14 digits with a zero in front") << u'0' + catorze << QList<int>{};
        // These two go through the second half of the condition, characters 10 to 15. The number
        // is shared by two animals, so both ids are expected, in ascending order as the statement
        // sorts them.
        QTest::newRow("short number of the two 15-digit DIAs") << "150015" << QList<int>{20408, 20501};
        QTest::newRow("short number of a 16-digit DIA") << "110005" << QList<int>{20005};
    }
    void diaNumberComparedAsTheLookUpCompares()
    {
        QFETCH(QString, dia);
        QFETCH(QList<int>, encontrados);
        Query q(conn_, QStringLiteral("SELECT D.ID_DIA FROM KORVA_PEC.DIA D "
                                      "WHERE D.NUMERO_DIA = :DIA OR SUBSTR(D.NUMERO_DIA, 10,6) = :DIA ORDER BY D.ID_DIA"));
        // The name occurs twice in the statement but is bound once, so both halves of the
        // condition are tested against the same text.
        q.bind(QStringLiteral("DIA"), dia, ParamType::String);
        q.open();
        QList<int> got;
        for (bool more = q.first(); more; more = q.next()) got << q.value(0).toInt();
        QCOMPARE(got, encontrados);
    }

    // LENGTH and SUBSTR see the digits as stored, whatever the comparison does.
    void diaNumberIsTextForLengthAndSubstr_data()
    {
        // The two cuts overlap in characters 10 to 13, so the last four digits of de8 must be the
        // first four of de10: 501500 and 150015 share 1500, and 031100 and 110001 share 1100. This
        // helps when a row has to be replaced.
        QTest::addColumn<int>("idDia");
        QTest::addColumn<int>("tamanho");
        QTest::addColumn<QString>("de10");
        QTest::addColumn<QString>("de8");
        QTest::newRow("15 digits") << 20408 << 15 << "150015" << "501500";
        QTest::newRow("16 digits") << 20001 << 16 << "110001" << "031100";
        // A 14-digit number ends before the six characters are complete: from position 10 only
        // five are left, 00018. Its short number is found from position 8 instead, as 120001.
        QTest::newRow("14 digits") << 20101 << 14 << "00018" << "120001";
    }
    void diaNumberIsTextForLengthAndSubstr()
    {
        QFETCH(int, idDia);
        QFETCH(int, tamanho);
        QFETCH(QString, de10);
        QFETCH(QString, de8);
        Query q(conn_, QStringLiteral("SELECT D.NUMERO_DIA, LENGTH(D.NUMERO_DIA) TAMANHO, SUBSTR(D.NUMERO_DIA, 10,6) DE10, "
                                      "SUBSTR(D.NUMERO_DIA, 8,6) DE8 FROM KORVA_PEC.DIA D WHERE D.ID_DIA = :ID"));
        q.bind(QStringLiteral("ID"), idDia, ParamType::Integer);
        q.open();
        // The column has to arrive as text. As a number it would lose its leading zero, and the
        // length, on which the choice between the two cuts depends, would be wrong.
        QCOMPARE(q.fieldKind(QStringLiteral("NUMERO_DIA")), FieldKind::String);
        QCOMPARE(q.value(QStringLiteral("NUMERO_DIA")).toString().size(), tamanho);
        QCOMPARE(q.value(QStringLiteral("TAMANHO")).toInt(), tamanho);
        QCOMPARE(q.value(QStringLiteral("DE10")).toString(), de10);
        QCOMPARE(q.value(QStringLiteral("DE8")).toString(), de8);
    }

    // The station's road for short number 150015 in lot 1005: two DIAs of the
    // day, the lot's one, padded to 16 digits, then looked up in the lot.
    void paddedFifteenDigitNumberFindsItsDiaInTheLot()
    {
        Query lot(conn_, QString::fromUtf8(sql::Q_SISBOVLote));
        lot.bind(QStringLiteral("LOTE"), 1005.0, ParamType::Float);
        lot.bind(QStringLiteral("SISBOV"), QStringLiteral("150015"), ParamType::String);
        lot.open();
        // Over the whole day the short number has two owners; the padding below is only right
        // because the lot narrows it to one.
        QCOMPARE(lot.recordCount(), 1);
        const QString numero = lot.value(QStringLiteral("NUMERO_DIA")).toString();
        QCOMPARE(numero.size(), 15);
        // The stored 15 digits become 16 characters. The look-up below must still find the row
        // that holds 15, which works only through the comparison checked in
        // diaNumberComparedAsTheLookUpCompares.
        const QString brinco = u'0' + numero;

        // The animal is tied to the lot through its transport document and receiving, then through
        // the pens assigned to the lot. The receiving is tested with IN and not joined, so a
        // receiving with several pens in the lot does not repeat the animal. The outer join keeps
        // an animal whose breed is unknown, and the age is counted in whole months from the birth
        // date when none is stored.
        Query dia(conn_, QStringLiteral(
            "SELECT D.ID_DIA, D.SEXO, NVL(D.IDADE_MESES, TRUNC(months_between(sysdate, D.DATA_NASCIMENTO))) IDADE_MESES, "
            "       D.ID_RACA, R.DESCRICAO DESCRICAO_RACA "
            "  FROM KORVA_PEC.DIA D, KORVA_PEC.GTA G, KORVA_PEC.RACA R "
            " WHERE D.ID_GTA = G.ID_GTA "
            "   AND D.ID_RACA = R.ID_RACA (+) "
            "   AND (D.NUMERO_DIA = :DIA OR SUBSTR(D.NUMERO_DIA, 10,6) = :DIA) "
            "   AND G.ID_RECEBIMENTO_GADO IN (SELECT I.ID_RECEBIMENTO_GADO "
            "                                   FROM KORVA_PEC.ITEM_RECEBIMENTO_GADO I, KORVA_PEC.LOTE_ABATE_CURRAL C "
            "                                  WHERE C.ID_ITEM_RECEBIMENTO_GADO = I.ID_ITEM_RECEBIMENTO_GADO "
            "                                    AND C.ID_LOTE_ABATE = :LOTE)"));
        dia.bind(QStringLiteral("DIA"), brinco, ParamType::String);
        dia.bind(QStringLiteral("LOTE"), 1005.0, ParamType::Float);
        dia.open();
        // One row also shows that the comparison on the padded number does not pick up a second
        // animal of the same lot.
        QCOMPARE(dia.recordCount(), 1);
        QCOMPARE(dia.value(QStringLiteral("ID_DIA")).toInt(), 20501);
        QCOMPARE(dia.value(QStringLiteral("SEXO")).toString(), QStringLiteral("M"));
        QCOMPARE(dia.value(QStringLiteral("IDADE_MESES")).toInt(), 60);
        QCOMPARE(dia.value(QStringLiteral("DESCRICAO_RACA")).toString(), QStringLiteral("GUZERÁ"));

        // Lot 1004 holds the other 15-digit DIA, not this one.
        dia.bind(QStringLiteral("LOTE"), 1004.0, ParamType::Float);
        // Only the lot was bound anew, so the padded number is the one from above. No row here
        // means that the lot condition filters, and that the match in lot 1005 did not come from
        // the number alone.
        dia.open();
        QVERIFY(dia.isEmpty());
    }

    // A genus the station offers must have a weighing class at the plant to
    // be confirmed.
    void weighingClassesOfThePlants_data()
    {
        QTest::addColumn<int>("empresa");
        QTest::addColumn<int>("especie");
        QTest::addColumn<bool>("existe");
        QTest::newRow("plant 1, BOI GORDO") << 1 << 41 << true;
        // Lot 1005 of plant 1 holds this genus on the demo day, so the case of a genus without
        // weighing class can be met there with a real lot.
        QTest::newRow("plant 1, TOURO REPRODUTOR") << 1 << 45 << false;
        QTest::newRow("plant 4 (genus only), BOI GORDO") << 4 << 41 << true;
        QTest::newRow("plant 4, VACA DE DESCARTE") << 4 << 47 << true;
        QTest::newRow("plant 4, TOURO REPRODUTOR") << 4 << 45 << false;
        QTest::newRow("plant 2, NOVILHA PRECOCE") << 2 << 43 << false;
    }
    void weighingClassesOfThePlants()
    {
        QFETCH(int, empresa);
        QFETCH(int, especie);
        QFETCH(bool, existe);
        // The statement asks only whether a class exists. Several classes for one genus give
        // several rows, and these count the same as one.
        Query q(conn_, QStringLiteral("SELECT 1 FROM korva_pec.classificacao_pesagem "
                                      "WHERE codigo_empresa = :codigo_empresa AND id_especie_gado = :id_especie_gado"));
        q.bind(QStringLiteral("codigo_empresa"), empresa, ParamType::Integer);
        q.bind(QStringLiteral("id_especie_gado"), especie, ParamType::Integer);
        q.open();
        QCOMPARE(!q.isEmpty(), existe);
    }

    // Reception stamps: one per truck, with the lot's first receiving of it.
    void receptionStampsOfTheLots_data()
    {
        QTest::addColumn<int>("lote");
        QTest::addColumn<QStringList>("carimbos");   // stamp=receiving
        QTest::newRow("two trucks") << 1501 << QStringList{"C-0215=6501", "C-0519=6502"};
        // Both receivings came on the same truck, so grouping by stamp leaves one line, and MIN
        // keeps the lower receiving id, 6503. The two lots around it have two stamps and keep two
        // lines.
        QTest::newRow("two receivings of one truck") << 1502 << QStringList{"C-0623=6503"};
        QTest::newRow("plant 1, two receivings") << 1003 << QStringList{"C-0388=6003", "C-0402=6004"};
    }
    void receptionStampsOfTheLots()
    {
        QFETCH(int, lote);
        QFETCH(QStringList, carimbos);
        Query q(conn_, QStringLiteral(
            "SELECT E.CARIMBO_RECEPCAO, MIN(R.ID_RECEBIMENTO_GADO) ID_RECEBIMENTO_GADO "
            "  FROM KORVA_PEC.RECEBIMENTO_GADO R, KORVA_PEC.ITEM_RECEBIMENTO_GADO I, "
            "       KORVA_PEC.LOTE_ABATE_CURRAL C, KORVA_FRO.EQUIPAMENTO E "
            " WHERE I.ID_RECEBIMENTO_GADO = R.ID_RECEBIMENTO_GADO "
            "   AND C.ID_ITEM_RECEBIMENTO_GADO = I.ID_ITEM_RECEBIMENTO_GADO "
            "   AND E.CODIGO_EQUIPAMENTO = R.EQUIPAMENTO_CODIGO "
            "   AND C.ID_LOTE_ABATE = :ID_LOTE_ABATE "
            " GROUP BY E.CARIMBO_RECEPCAO ORDER BY 1"));
        q.bind(QStringLiteral("ID_LOTE_ABATE"), lote, ParamType::Float);
        q.open();
        QStringList got;
        // Stamp and receiving are joined into one text such as C-0623=6503, so a stamp paired with
        // the wrong receiving fails even when both values occur in the result.
        for (bool more = q.first(); more; more = q.next())
            got << q.value(0).toString() + u'=' + q.value(1).toString();
        QCOMPARE(got, carimbos);
    }

    // Lot 1602 (CH, judged by the GTA): 4 males received (lotFiguresCarryTheDowngrade),
    // 3 on its GTA, 3 recorded, so the next male exceeds the GTA.
    void malesOfLot1602()
    {
        // The five bands are added within each row before SUM runs over the rows. A NULL in one
        // band would make that row's sum NULL and leave the whole document out of the total, so
        // the demo data needs a number in each band, zero included.
        QCOMPARE(scalar(conn_, QStringLiteral("SELECT SUM(G.FAIXA1_M + G.FAIXA2_M + G.FAIXA3_M + G.FAIXA4_M + G.FAIXA5_M) "
                                              "FROM KORVA_PEC.GTA G WHERE G.ID_LOTE_ABATE = 1602")).toInt(), 3);
        QCOMPARE(scalar(conn_, QStringLiteral("SELECT COUNT(*) FROM KORVA_PEC.REGISTRO_ABATE R "
                                              "WHERE R.ID_LOTE_ABATE = 1602 AND R.SEXO = 'M'")).toInt(), 3);
    }

    // The texts printed for special identification depend on the lot's destination, so the lots
    // stand for destinations here: 1001 for UE, 1002 for CN, 1004 for CH and 1006 for none. An
    // empty list is a valid outcome and must not be treated as a failed look-up.
    void specialIdentificationTextsPerDestination_data()
    {
        QTest::addColumn<int>("lote");
        QTest::addColumn<QStringList>("pares");   // SIGLA=IDENTIFICACAO_SIGLA, sorted
        QTest::newRow("UE: all three") << 1001 << QStringList{"NR=NR", "SB-EX=SBXUE", "SB=SB-UE"};
        QTest::newRow("CN: SB only (NR row inactive)") << 1002 << QStringList{"SB=SB-CN"};
        QTest::newRow("CH: none") << 1004 << QStringList{};
        QTest::newRow("no destination: none") << 1006 << QStringList{};
    }
    void specialIdentificationTextsPerDestination()
    {
        QFETCH(int, lote);
        QFETCH(QStringList, pares);
        Query q(conn_, QString::fromUtf8(sql::Q_SiglaRastreabilidade));
        q.bind(QStringLiteral("ID_LOTE_ABATE"), lote, ParamType::Float);
        q.open();
        QStringList got;
        for (bool more = q.first(); more; more = q.next())
            got << q.value(QStringLiteral("SIGLA")).toString() + u'=' + q.value(QStringLiteral("IDENTIFICACAO_SIGLA")).toString();
        // The statement's order is not part of the check, so the result is sorted. QString sorts
        // by character code, and the hyphen comes before the equals sign; this is why SB-EX=SBXUE
        // stands before SB=SB-UE in the expected list.
        got.sort();
        QCOMPARE(got, pares);
    }

    // The value is the highest sequence of the day, not a count of the animals. Plant 4 reaches 12
    // through the 10 heads of its first lot and two of the second, while plant 5 reaches 10 with a
    // single record in its last lot.
    void slaughterSequencesOfTheDemoDays_data()
    {
        QTest::addColumn<int>("diasAtras");
        QTest::addColumn<double>("empresa");
        QTest::addColumn<int>("maior");
        QTest::newRow("today, plant 1") << 0 << 1.0 << 3;
        QTest::newRow("today, plant 2") << 0 << 2.0 << 4;
        QTest::newRow("today, plant 4: the first lot and two of the second") << 0 << 4.0 << 12;
        QTest::newRow("today, plant 5") << 0 << 5.0 << 10;
        QTest::newRow("today, plant 6") << 0 << 6.0 << 8;
        QTest::newRow("today, plant 3: nothing recorded") << 0 << 3.0 << 0;
        // Company 0 stands for all plants together. The result is the highest of the single values
        // 3, 4, 12, 10, 8 and 0, so it is 12 and not their sum.
        QTest::newRow("today, every plant") << 0 << 0.0 << 12;
        QTest::newRow("yesterday, plant 1") << 1 << 1.0 << 13;
        QTest::newRow("two days ago, plant 2") << 2 << 2.0 << 5;
        QTest::newRow("three days ago, plant 1") << 3 << 1.0 << 6;
        QTest::newRow("a week ago, nothing") << 7 << 0.0 << 0;
    }
    void slaughterSequencesOfTheDemoDays()
    {
        QFETCH(int, diasAtras);
        QFETCH(double, empresa);
        QFETCH(int, maior);
        Query q(conn_, QString::fromUtf8(sql::Q_SeqGlobal));
        // The table counts days backwards, so 1 is yesterday and 7 a week ago. The dates move with
        // the server's day, and the demo data has to be dated from that same day.
        q.bind(QStringLiteral("DATA"), today_.addDays(-diasAtras), ParamType::Date);
        q.bind(QStringLiteral("CODIGO_EMPRESA"), empresa, ParamType::Float);
        q.open();
        // A NULL maximum and a stored zero both read as 0 through toInt(), so a day without
        // records gives 0 and the next sequence is 1.
        QCOMPARE(q.value(QStringLiteral("SEQUENCIAL_ABATE")).toInt(), maior);
    }

    // The highest sequence recorded in a lot and the first of its block.
    void lotBasedSequenceStartsAtTheLotsBlock_data()
    {
        // The first sequence of a block is one more than the heads of the lots before it: 10 + 5 +
        // 1 = 16 for lot 1003, and 10 + 5 + 20 + 8 + 3 + 1 = 47 for lot 1006.
        QTest::addColumn<double>("empresa");
        QTest::addColumn<int>("lote");
        QTest::addColumn<int>("lida");
        QTest::addColumn<int>("minima");
        QTest::newRow("plant 1, lot with records") << 1.0 << 1001 << 3 << 1;
        // A lot without records gives 0 as its highest sequence, which is below its first one, 16.
        // Code that continues a lot has to start at the block's first sequence in this case and
        // not at 0 + 1.
        QTest::newRow("plant 1, third lot, none yet") << 1.0 << 1003 << 0 << 16;
        QTest::newRow("plant 1, last lot") << 1.0 << 1006 << 0 << 47;
        QTest::newRow("plant 4, closed lot") << 4.0 << 1401 << 10 << 1;
        // The highest sequence is that of the plant's day, so lot 1402 shows 12 although only two
        // of its heads are recorded.
        QTest::newRow("plant 4, the schedule's lot") << 4.0 << 1402 << 12 << 11;
        QTest::newRow("plant 4, third lot, none yet") << 4.0 << 1403 << 0 << 16;
    }
    void lotBasedSequenceStartsAtTheLotsBlock()
    {
        QFETCH(double, empresa);
        QFETCH(int, lote);
        QFETCH(int, lida);
        QFETCH(int, minima);
        Query q(conn_, QString::fromUtf8(sql::Q_SeqLote));
        q.bind(QStringLiteral("CODIGO_EMPRESA"), empresa, ParamType::Float);
        q.bind(QStringLiteral("DATA"), today_, ParamType::Date);
        q.bind(QStringLiteral("ID_LOTE_ABATE"), lote, ParamType::Float);
        q.open();
        QCOMPARE(q.recordCount(), 1);
        QCOMPARE(q.value(QStringLiteral("SEQ_LIDA_LOTE")).toInt(), lida);
        QCOMPARE(q.value(QStringLiteral("MINIMA_SEQ")).toInt(), minima);
    }

    // The list the operator sees of the animals already recorded, one row for each sequence. All
    // three belong to lot 1001, which is bound for UE, so the CN in the first row shows that the
    // destination comes from the animal's own record and not from the lot.
    void generatedSequencesOfToday()
    {
        Query q(conn_, QString::fromUtf8(sql::Q_SequenciaGerada));
        q.bind(QStringLiteral("data_abate"), today_, ParamType::Date);
        q.bind(QStringLiteral("codigo_empresa"), 1.0, ParamType::Float);
        q.open();
        // The loop below takes exactly three steps and does not ask whether a row is left, so the
        // count has to be right before it starts.
        QCOMPARE(q.recordCount(), 3);
        // Newest first; the third animal was sent to CN on the line.
        const QList<int> seq{3, 2, 1};
        const QStringList sigla{QStringLiteral("CN"), QStringLiteral("UE"), QStringLiteral("UE")};
        // The query already stands on the first row after open(), so next() belongs in the step of
        // the loop and not before the first read.
        for (int i = 0; i < 3; ++i, q.next()) {
            QCOMPARE(q.value(QStringLiteral("SEQUENCIA_ABATE")).toInt(), seq.at(i));
            QCOMPARE(q.value(QStringLiteral("SIGLA")).toString(), sigla.at(i));
            // This is the lot's number within the day, 1, and not its id, 1001.
            QCOMPARE(q.value(QStringLiteral("NUMERO_LOTE")).toInt(), 1);
            QVERIFY(!q.value(QStringLiteral("IDADE_DESCRICAO")).toString().isEmpty());
        }
    }

    // A number counts as used only for the day it was read on. Plant 1 reached sequence 3 today,
    // so 0002 is taken and 0004 is free; yesterday it reached 13, so 0013 is taken for that date
    // and free again today.
    void badgesAlreadyReadToday_data()
    {
        QTest::addColumn<QString>("cracha");
        QTest::addColumn<int>("diasAtras");
        QTest::addColumn<bool>("lido");
        QTest::newRow("label number of plant 1") << "0002" << 0 << true;
        // The statement gets no company. A badge of plant 2 is found from this session, which was
        // opened for company 1.
        QTest::newRow("badge of plant 2") << "5004" << 0 << true;
        QTest::newRow("label not printed yet") << "0004" << 0 << false;
        QTest::newRow("yesterday's label 13") << "0013" << 1 << true;
        QTest::newRow("13 is free today") << "0013" << 0 << false;
    }
    void badgesAlreadyReadToday()
    {
        QFETCH(QString, cracha);
        QFETCH(int, diasAtras);
        QFETCH(bool, lido);
        Query q(conn_, QString::fromUtf8(sql::Q_VerificaCracha));
        q.bind(QStringLiteral("BRINCO"), cracha, ParamType::String);
        q.bind(QStringLiteral("DATA"), today_.addDays(-diasAtras), ParamType::Date);
        q.open();
        QCOMPARE(!q.isEmpty(), lido);
    }

    // What the station reads from each plant's parameters, the cases the
    // plants are set up for (plant 3 has no row).
    void stationParametersOfEachPlant_data()
    {
        // Qt Test assigns the values of a row by position, and most columns here are int, so two
        // swapped values raise no complaint. The order is the one of these calls; for plant 1 the
        // run after the method is 1, 1, 1, 1, 1, 0, 2, 1.
        QTest::addColumn<double>("empresa");
        QTest::addColumn<QString>("metodo");      // empty: no row
        QTest::addColumn<int>("pontoCracha");
        QTest::addColumn<int>("layout");          // 0: none
        QTest::addColumn<int>("novoLayout");      // -1: none
        QTest::addColumn<int>("genero");
        QTest::addColumn<int>("carimbo");
        QTest::addColumn<int>("escala");
        QTest::addColumn<int>("modo");
        QTest::addColumn<int>("tolerancia");      // UTILIZA_TOLERANCIA_DESCL_IDADE
        QTest::addColumn<QString>("cronologia");
        QTest::addColumn<int>("classifica");      // NAO_ALTERA_CLASSIF_PONTO_ANT
        QTest::newRow("plant 1: label, picks lots")
            << 1.0 << "E" << 1 << 1 << 1 << 1 << 1 << 0 << 2 << 1 << "CAL" << 1;
        QTest::newRow("plant 2: badge, schedule")
            << 2.0 << "C" << 1 << 2 << 0 << 0 << 0 << 1 << 1 << 0 << "CAL" << 0;
        // Only the company and the empty method are used for this plant; the zeros are there
        // because each column needs a value in every row.
        QTest::newRow("plant 3: no parameters") << 3.0 << "" << 0 << 0 << 0 << 0 << 0 << 0 << 0 << 0 << "" << 0;
        // The only plant with a row but no layout: the layout id reads as 0 and NOVO_LAYOUT is
        // null. Plant 2 is different, with an old-style layout whose NOVO_LAYOUT is a real 0,
        // which is why the table needs -1 besides 0.
        QTest::newRow("plant 4: badge at point 2, genus only, schedule")
            << 4.0 << "C" << 2 << 0 << -1 << 1 << 0 << 1 << 2 << 0 << "CAL" << 0;
        QTest::newRow("plant 5: label with an old-style layout, stamp only")
            << 5.0 << "E" << 1 << 2 << 0 << 0 << 1 << 0 << 2 << 1 << "CAL" << 0;
        QTest::newRow("plant 6: badge point 0, label, chronology elsewhere")
            << 6.0 << "E" << 0 << 1 << 1 << 0 << 0 << 0 << 1 << 0 << "CUR" << 1;
    }
    void stationParametersOfEachPlant()
    {
        QFETCH(double, empresa);
        QFETCH(QString, metodo);
        QFETCH(int, pontoCracha);
        QFETCH(int, layout);
        QFETCH(int, novoLayout);
        QFETCH(int, genero);
        QFETCH(int, carimbo);
        QFETCH(int, escala);
        QFETCH(int, modo);
        QFETCH(int, tolerancia);
        QFETCH(QString, cronologia);
        QFETCH(int, classifica);
        Query q(conn_, QString::fromUtf8(sql::SQL_CarregaParametros));
        q.bind(QStringLiteral("EMPRESA"), empresa, ParamType::Float);
        q.open();
        if (metodo.isEmpty()) {
            QVERIFY(q.isEmpty());
            return;
        }
        QCOMPARE(q.recordCount(), 1);
        QCOMPARE(q.value(QStringLiteral("METODO_IDENTIFICA_ANIMAL_ABATE")).toString(), metodo);
        QCOMPARE(q.value(QStringLiteral("PONTO_LEITURA_CRACHA_RASTREAB")).toInt(), pontoCracha);
        QCOMPARE(q.value(QStringLiteral("ID_LAYOUT_ETQ_IDENTIFICA_ABATE")).toInt(), layout);
        // toInt() would turn null into 0 and make a plant without layout look like one with an
        // old-style layout, so null is compared on its own first.
        QCOMPARE(q.value(QStringLiteral("NOVO_LAYOUT")).isNull(), novoLayout < 0);
        if (novoLayout >= 0) {
            QCOMPARE(q.value(QStringLiteral("NOVO_LAYOUT")).toInt(), novoLayout);
            // The layout has to be active as well, but there is such a flag to check only where
            // the plant has a layout.
            QCOMPARE(q.value(QStringLiteral("LAYOUT_ATIVO")).toInt(), 1);
        }
        QCOMPARE(q.value(QStringLiteral("INFORMA_GENERO_PRIMEIRO_PONTO")).toInt(), genero);
        QCOMPARE(q.value(QStringLiteral("INFORMAR_VEICULO_PONTO1")).toInt(), carimbo);
        QCOMPARE(q.value(QStringLiteral("UTILIZA_SEQ_ESCALA_ABATE")).toInt(), escala);
        QCOMPARE(q.value(QStringLiteral("MODO_DESCLASSIFICACAO_RASTREAB")).toInt(), modo);
        QCOMPARE(q.value(QStringLiteral("UTILIZA_TOLERANCIA_DESCL_IDADE")).toInt(), tolerancia);
        QCOMPARE(q.value(QStringLiteral("PONTO_DESCLASS_CRONOLOGIA")).toString(), cronologia);
        QCOMPARE(q.value(QStringLiteral("NAO_ALTERA_CLASSIF_PONTO_ANT")).toInt(), classifica);
        // Flags are one-digit numbers: they arrive as 8-bit integers.
        QCOMPARE(q.fieldKind(QStringLiteral("PONTO_LEITURA_CRACHA_RASTREAB")), FieldKind::Int8);
        QCOMPARE(q.fieldKind(QStringLiteral("UTILIZA_SEQ_ESCALA_ABATE")), FieldKind::Int8);
    }

    // The texts are compared as an ordered list. Each begins with the number of its band, so the
    // order shown to the operator is the order of the numbers, and the bands join without gap or
    // overlap: 12 is followed by 13, 24 by 25.
    void ageLegendListsTheBands()
    {
        Query q(conn_, QString::fromUtf8(sql::SQL_LegendaIdade));
        q.open();
        QStringList got;
        for (bool more = q.first(); more; more = q.next()) got << q.value(QStringLiteral("LEGENDA")).toString();
        QCOMPARE(got, QStringList({QStringLiteral("1 - ATÉ 12 MESES"), QStringLiteral("2 - DE 13 A 24 MESES"),
                                   QStringLiteral("3 - DE 25 A 36 MESES"), QStringLiteral("4 - DE 37 A 48 MESES"),
                                   QStringLiteral("5 - ACIMA DE 48 MESES")}));
    }

    void configurationForTheSequences()
    {
        namespace common = rastro::data::sql;
        // Only the pointer from data() is passed on, so the length is found from the terminating
        // zero and these constants must end in one.
        QCOMPARE(scalar(conn_, QString::fromUtf8(common::SQL_ValorConfiguracao_TipoSequenciaAbate.data())).toString(),
                 QStringLiteral("E"));
        // A missing row would read as 0 too, so for this setting absent and switched off come to
        // the same.
        QCOMPARE(scalar(conn_, QString::fromUtf8(common::SQL_ValorConfiguracao_BuscarSeqRastreabilidade.data())).toInt(), 0);
        QCOMPARE(scalar(conn_, QString::fromUtf8(common::SQL_ValorConfiguracao_CodigoPaisEmpresa.data())).toString(),
                 QStringLiteral("1058"));
    }

    void companiesHaveTheirCnpj_data()
    {
        QTest::addColumn<int>("empresa");
        QTest::addColumn<QString>("cnpj");
        QTest::newRow("plant 1") << 1 << "12345678000195";
        QTest::newRow("plant 2") << 2 << "12345678000276";
    }
    void companiesHaveTheirCnpj()
    {
        QFETCH(int, empresa);
        QFETCH(QString, cnpj);
        Query q(conn_, QString::fromUtf8(rastro::ecotrace::sql::SQL_CnpjEmpresa));
        q.bind(QStringLiteral("CODIGO_EMPRESA"), empresa, ParamType::Integer);
        q.open();
        // Dots, slash and hyphen are removed before comparing, so 12.345.678/0001-95 and the bare
        // 14 digits are both accepted. The table holds digits only.
        QCOMPARE(q.value(0).toString().remove(QRegularExpression(QStringLiteral("[./-]"))), cnpj);
    }

    void ecotraceIsConfiguredOnLoopback()
    {
        Query api(conn_, QString::fromUtf8(rastro::ecotrace::sql::SQL_CredenciaisAPI));
        api.bind(QStringLiteral("NOME"), QStringLiteral("ECOTRACE"), ParamType::String);
        api.bind(QStringLiteral("ID_INTEGRACAO_API"), 0, ParamType::Integer);
        api.open();
        QCOMPARE(api.recordCount(), 1);
        // A loopback URL keeps whatever the station sends during a test on this machine, so the
        // demo data must never carry the address of a real service.
        QCOMPARE(api.value(QStringLiteral("URL")).toString(), QStringLiteral("http://127.0.0.1:8085"));
        QVERIFY(!api.value(QStringLiteral("USUARIO")).toString().isEmpty());

        Query res(conn_, QStringLiteral("SELECT R.NOME_RECURSO, R.STORED_PROCEDURE FROM KORVA_MAT.INTEGRACAO_RECURSO R "
                                        "INNER JOIN KORVA_MAT.INTEGRACAO_API A ON R.ID_INTEGRACAO_API = A.ID_INTEGRACAO_API "
                                        "WHERE Upper(A.NOME) = Upper('ECOTRACE') ORDER BY R.NOME_RECURSO"));
        res.open();
        QStringList names;
        for (bool more = res.first(); more; more = res.next()) {
            names << res.value(0).toString();
            // The name of a resource alone is not enough: each one also has to name the stored
            // procedure that belongs to it, and a text of blanks counts as missing.
            QVERIFY(!res.value(1).toString().trimmed().isEmpty());
        }
        // The list is complete and in the order of the names, so a resource added to the demo data
        // has to be added here as well.
        QCOMPARE(names, QStringList({"AtualizaPeso", "AtualizaPesoResgate", "CancelaPeso", "CancelaPesoMorto",
                                     "ConsultaSequencial", "EnviaClassificacaoAbate", "EnviaCorrelacionamentoAbate",
                                     "EscalaAbate", "SolicitaCodigoBarras"}));
        QCOMPARE(scalar(conn_, QString::fromUtf8(sql::Q_TestaMetodo)).toInt(), 1);
    }

    // A new-style layout is a printer template with tags, together with a statement stored beside
    // it that supplies their values. The test follows the same path as a print: read the layout,
    // run its statement for one slaughter record, then look up each tag of all three templates
    // among the columns. A tag without a column would leave a label with a gap.
    void newStyleLayoutFillsEveryTagOfItsTemplates()
    {
        Query lay(conn_, QString::fromUtf8(rastro::printing::sql::SQL_LayoutEtiqueta));
        lay.bind(QStringLiteral("ID_LAYOUT_EXP"), 1.0, ParamType::Float);
        lay.open();
        QCOMPARE(lay.recordCount(), 1);

        Query data(conn_, lay.value(QStringLiteral("SQL")).toString());
        // The stored statement may ask for the slaughter record and nothing else. A further
        // parameter would have no value, because only this one is bound before the statement runs.
        QCOMPARE(data.paramNames(), QStringList({QStringLiteral("ID_REGISTRO_ABATE")}));
        // Record 41 has to exist in the demo data; the old-style layout is tested with the same
        // one.
        data.bind(QStringLiteral("ID_REGISTRO_ABATE"), 41.0, ParamType::Float);
        data.open();
        QCOMPARE(data.recordCount(), 1);

        // The first group is filled only for a tag with the word UNICODE, the second always holds
        // the column name. The tag <<UNICODE NOME>> gives "UNICODE " and NOME, and <<NOME>> gives
        // an empty first group and the same name.
        const QRegularExpression tag(QStringLiteral("<<(UNICODE )?([A-Z0-9_]+)>>"));
        int unicodeTags = 0;
        for (const char *column : {"LAYOUT_ETIQUETA", "LAYOUT_ETIQUETA_300DPI", "LAYOUT_ETIQUETA_600DPI"}) {
            const QString zpl = lay.value(QString::fromLatin1(column)).toString();
            // A ZPL label begins with ^XA and ends with ^XZ. Blanks or line ends are allowed after
            // the last command but not before the first.
            QVERIFY2(zpl.startsWith(QLatin1String("^XA")) && zpl.trimmed().endsWith(QLatin1String("^XZ")), column);
            for (auto m = tag.globalMatch(zpl); m.hasNext();) {
                const auto found = m.next();
                // A negative index means that the statement has no such column; the message then
                // shows the whole tag as it stands in the template.
                QVERIFY2(data.fieldIndex(found.captured(2)) >= 0, qPrintable(found.captured(0)));
                if (!found.captured(1).isEmpty()) {
                    ++unicodeTags;
                    const QString hex = data.value(found.captured(2)).toString();
                    // The value of such a tag is text written as hexadecimal UTF-16, four digits
                    // for each character. Without a byte order mark fromUtf16 takes the machine's
                    // own order, so on a little-endian machine the letter F has to be stored as
                    // 4600. The division by two turns bytes into 16-bit units.
                    const QByteArray bytes = QByteArray::fromHex(hex.toLatin1());
                    QCOMPARE(QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData()), bytes.size() / 2),
                             QStringLiteral("Frigorífico Serra Azul"));
                }
            }
        }
        // Without this count the Unicode branch could be skipped altogether and the test would
        // still pass. The single tag is counted over all three templates together.
        QCOMPARE(unicodeTags, 1);
    }

    void oldStyleLayoutHasFieldsOfEveryKind_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<int>("kind");
        // One column for each kind that is printed in its own way, and the last for a kind that
        // prints nothing. The record chosen below has to deliver these kinds, because the kind
        // comes from the result and not from the layout.
        QTest::newRow("text") << "NUMERO_BRINCO" << int(FieldKind::String);
        QTest::newRow("32-bit integer") << "SEQUENCIA_ABATE" << int(FieldKind::Int32);
        QTest::newRow("double") << "IDADE_ANOS" << int(FieldKind::Double);
        QTest::newRow("date-time") << "DATA_CADASTRO" << int(FieldKind::DateTime);
        QTest::newRow("a kind that prints nothing") << "MANUAL" << int(FieldKind::Int8);
    }
    void oldStyleLayoutHasFieldsOfEveryKind()
    {
        QFETCH(QString, column);
        QFETCH(int, kind);
        Query layoutSql(conn_, QString::fromUtf8(rastro::data::sql::SQL_BuscaValorCampo_SqlLayoutExp.data()));
        // The parameter's name is the digit 1, so it is bound by that name as text. The value "2"
        // is the id of the old-style layout, which the field query below uses as a plain number.
        layoutSql.bind(QStringLiteral("1"), QStringLiteral("2"), ParamType::String);
        layoutSql.open();
        // The first query returns the text of a second one, as with the new-style layout, and the
        // columns to print come only from running that text for a slaughter record.
        Query data(conn_, layoutSql.value(0).toString());
        data.bind(QStringLiteral("ID_REGISTRO_ABATE"), 41.0, ParamType::Float);
        data.open();
        QCOMPARE(int(data.fieldKind(column)), kind);

        // In an old-style layout each field is a row of its own. TIPO V marks a field whose
        // CONTEUDO is a column name, so searching CONTEUDO for the column finds the field that
        // prints it; other types are the constants counted at the end.
        Query field(conn_, QStringLiteral("SELECT R.ORDEM ORDEM_REGISTRO, C.TIPO, C.FORMATO, C.TAMANHO FROM KORVA_VEN.LAYOUT_EXP_REGISTRO R "
                                          "JOIN KORVA_VEN.LAYOUT_EXP_CAMPO C ON C.ID_LAYOUT_EXP_REGISTRO = R.ID_LAYOUT_EXP_REGISTRO "
                                          "WHERE R.ID_LAYOUT_EXP = 2 AND C.CONTEUDO = :C"));
        field.bind(QStringLiteral("C"), column, ParamType::String);
        field.open();
        // The column must be printed by exactly one field, otherwise the type and length read
        // below could belong to another one.
        QCOMPARE(field.recordCount(), 1);
        QCOMPARE(field.value(QStringLiteral("TIPO")).toString(), QStringLiteral("V"));
        QVERIFY(field.value(QStringLiteral("TAMANHO")).toInt() > 0);
        // Constant fields exist next to the column fields.
        QVERIFY(scalar(conn_, QStringLiteral("SELECT COUNT(*) FROM KORVA_VEN.LAYOUT_EXP_REGISTRO R JOIN KORVA_VEN.LAYOUT_EXP_CAMPO C "
                                             "ON C.ID_LAYOUT_EXP_REGISTRO = R.ID_LAYOUT_EXP_REGISTRO "
                                             "WHERE R.ID_LAYOUT_EXP = 2 AND C.TIPO <> 'V'")).toInt() >= 4);
    }

    // Each of the three layouts has one defect on purpose, so that each reason for refusing a
    // layout can be tried alone: 3 is inactive, 4 has no statement and 5 lacks the template for
    // one printer resolution. Repairing one of them in the demo data takes away the case.
    void layoutsTheStationMustRefuse()
    {
        Query q(conn_, QStringLiteral("SELECT ID_LAYOUT_EXP, ATIVO, NOVO_LAYOUT, SQL, LAYOUT_ETIQUETA_300dpi FROM KORVA_VEN.LAYOUT_EXP "
                                      "WHERE ID_LAYOUT_EXP IN (3, 4, 5) ORDER BY 1"));
        q.open();
        // The checks below step from row to row without testing for the end. They rely on this
        // count and on the order by id to meet layouts 3, 4 and 5 in turn.
        QCOMPARE(q.recordCount(), 3);
        QCOMPARE(q.value(QStringLiteral("ATIVO")).toInt(), 0);                     // 3: inactive
        q.next();
        // Trimming makes NULL, an empty text and mere blanks count alike as no statement.
        QVERIFY(q.value(QStringLiteral("SQL")).toString().trimmed().isEmpty());    // 4: no SQL
        q.next();
        QCOMPARE(q.value(QStringLiteral("NOVO_LAYOUT")).toInt(), 1);               // 5: no 300 dpi template
        QVERIFY(q.value(QStringLiteral("LAYOUT_ETIQUETA_300DPI")).toString().trimmed().isEmpty());
    }

    void labelGraphicsOfTheLayouts_data()
    {
        // The last column counts the graphic files of all packages of a layout together. Both
        // styles share package 1 and differ in the second one, with 2 files in total for packages
        // 1 and 2, and 3 for packages 1 and 3.
        QTest::addColumn<int>("layout");
        QTest::addColumn<QList<int>>("pacotes");
        QTest::addColumn<int>("arquivos");
        QTest::newRow("new style") << 1 << QList<int>{1, 2} << 2;
        QTest::newRow("old style") << 2 << QList<int>{1, 3} << 3;
        QTest::newRow("inactive") << 3 << QList<int>{} << 0;
    }
    void labelGraphicsOfTheLayouts()
    {
        QFETCH(int, layout);
        QFETCH(QList<int>, pacotes);
        QFETCH(int, arquivos);
        Query q(conn_, QStringLiteral("SELECT G.ID_PACOTE_GRF FROM KORVA_VEN.LAYOUT_EXP_GRF G, KORVA_PCP.PACOTE_GRF P "
                                      "WHERE P.ID_PACOTE_GRF = G.ID_PACOTE_GRF AND G.ID_LAYOUT_EXP = :ID_LAYOUT_EXP ORDER BY 1"));
        q.bind(QStringLiteral("ID_LAYOUT_EXP"), layout, ParamType::Float);
        q.open();
        QList<int> got;
        for (bool more = q.first(); more; more = q.next()) got << q.value(0).toInt();
        QCOMPARE(got, pacotes);
        Query files(conn_, QStringLiteral("SELECT A.NOME_ARQUIVO, A.ARQUIVO FROM KORVA_PCP.ARQUIVOS_GRF A, KORVA_VEN.LAYOUT_EXP_GRF G "
                                          "WHERE A.ID_PACOTE_GRF = G.ID_PACOTE_GRF AND G.ID_LAYOUT_EXP = :ID_LAYOUT_EXP"));
        files.bind(QStringLiteral("ID_LAYOUT_EXP"), layout, ParamType::Float);
        files.open();
        // For the inactive layout the count is 0 and the loop below has no row to check, so this
        // line carries the whole case.
        QCOMPARE(files.recordCount(), arquivos);
        // ~DG is the ZPL command that stores a graphic in the printer, and R: is the printer's
        // memory. The name inside the command has to be the one in the file's own column: for
        // X.GRF the text must begin with ~DGR:X.GRF and a comma. If they differed, the graphic
        // would be stored under a name that the other column does not tell.
        for (bool more = files.first(); more; more = files.next())
            QVERIFY(files.value(1).toString().startsWith(QLatin1String("~DGR:") + files.value(0).toString() + u','));
    }

    void workstationsOfTheDemo_data()
    {
        // A workstation is known by its name together with its plant: ABATE01 exists at plants 1,
        // 2 and 4, with its own settings at each. Neither value identifies a row alone.
        QTest::addColumn<QString>("estacao");
        QTest::addColumn<int>("empresa");
        QTest::addColumn<QString>("tipoLeitor");
        QTest::addColumn<int>("semSerial");
        QTest::addColumn<int>("leitor2");
        QTest::addColumn<QString>("tipoLeitor2");
        QTest::addColumn<QString>("resolucao");
        QTest::newRow("ABATE01, plant 1") << "ABATE01" << 1 << "S" << 0 << 1 << "S" << "1";
        // Without a second reader its type is expected as an empty text, which a NULL in the
        // column satisfies too.
        QTest::newRow("ABATE02, plant 1") << "ABATE02" << 1 << "L" << 1 << 0 << "" << "2";
        QTest::newRow("ABATE03, plant 1") << "ABATE03" << 1 << "S" << 0 << 0 << "" << "3";
        QTest::newRow("ABATE01, plant 2") << "ABATE01" << 2 << "S" << 0 << 0 << "" << "1";
        QTest::newRow("ABATE04: reader 2 in use, not serial") << "ABATE04" << 1 << "S" << 0 << 1 << "L" << "1";
        QTest::newRow("ABATE05: serial readers, no serial port") << "ABATE05" << 1 << "S" << 1 << 1 << "S" << "2";
        QTest::newRow("ABATE01, plant 4") << "ABATE01" << 4 << "S" << 0 << 1 << "S" << "1";
        QTest::newRow("ABATE02, plant 5") << "ABATE02" << 5 << "L" << 1 << 0 << "" << "2";
        QTest::newRow("ABATE04, plant 6") << "ABATE04" << 6 << "S" << 0 << 1 << "L" << "1";
        QTest::newRow("ABATE05, plant 5") << "ABATE05" << 5 << "S" << 1 << 1 << "S" << "2";
    }
    void workstationsOfTheDemo()
    {
        QFETCH(QString, estacao);
        QFETCH(int, empresa);
        QFETCH(QString, tipoLeitor);
        QFETCH(int, semSerial);
        QFETCH(int, leitor2);
        QFETCH(QString, tipoLeitor2);
        QFETCH(QString, resolucao);
        Query q(conn_, QString::fromUtf8(rastro::peripherals::sql::SQL_CarregaParametrizacaoPeriferico));
        q.bind(QStringLiteral("nomeEstacao"), estacao, ParamType::String);
        q.bind(QStringLiteral("codigoEmpresa"), empresa, ParamType::Integer);
        q.open();
        // Exactly one row for name and plant, since the settings are read from the first row and a
        // second would go unseen.
        QCOMPARE(q.recordCount(), 1);
        QCOMPARE(q.value(QStringLiteral("TIPO_LEITOR")).toString(), tipoLeitor);
        QCOMPARE(q.value(QStringLiteral("TERMINAL_SEM_PORTA_SERIAL")).toInt(), semSerial);
        QCOMPARE(q.value(QStringLiteral("ATIVA_LEITOR_2")).toInt(), leitor2);
        QCOMPARE(q.value(QStringLiteral("TIPO_LEITOR_2")).toString(), tipoLeitor2);
        QCOMPARE(q.value(QStringLiteral("RESOLUCAO_IMPRESSORA_ZEBRA")).toString(), resolucao);
        // Every column the peripheral loader reads is there.
        for (const char *c : {"ARMAZENA_BUFFER", "BALANCA", "PORTA", "SLEEP", "CARACTER_ESTAB", "CARACTER_ZERADA",
                              "MASCARA_STRING_PESO", "UTILIZA_ESTABILIZACAO_BALANCA", "UTILIZA_ESTABILIZACAO_BALANCAO",
                              "TAMANHO_STRING", "NUMERO_DECIMAIS", "INICIO_STRING", "FIM_STRING", "POSICOES_PESO",
                              "POSICOES_ESTAB", "QUANTIDADE_VERIFICACAO_PESO", "VARIACAO_VERIFICACAO_PESO", "BITS_SEGUNDOS",
                              "BITS_DADOS", "BITS_PARADA", "Paridade", "Controle_Fluxo", "PORTA_LEITOR", "TIPO_LEITOR",
                              "STRING_INICIO_LEITOR", "STRING_FIM_LEITOR", "BITS_SEGUNDOS_LEITOR", "BITS_DADOS_LEITOR",
                              "BITS_PARADA_LEITOR", "Paridade_Leitor", "Controle_Fluxo_Leitor",
                              "ENVIAR_FEEDBACK_LEITOR_SERIAL", "ATIVA_LEITOR_2", "PORTA_LEITOR_2", "TIPO_LEITOR_2",
                              "STRING_INICIO_LEITOR_2", "STRING_FIM_LEITOR_2", "BITS_SEGUNDOS_LEITOR_2",
                              "BITS_DADOS_LEITOR_2", "BITS_PARADA_LEITOR_2", "Paridade_Leitor_2", "Controle_Fluxo_Leitor_2",
                              "ENV_FEEDBACK_LEITOR_SERIAL_2", "PORTA_LEITOR_PH", "TIPO_LEITOR_PH", "BITS_SEGUNDOS_LEITOR_PH",
                              "BITS_DADOS_LEITOR_PH", "BITS_PARADA_LEITOR_PH", "Paridade_Leitor_PH",
                              "Controle_Fluxo_Leitor_PH", "UTILIZA_LEITOR_PH", "STRING_INICIO_LEITOR_PH",
                              "STRING_FIM_LEITOR_PH", "TAMANHO_MEDICAO_PH", "POSICAO_INICIO_MEDICAO_PH",
                              "NUMERO_DECIMAIS_MEDICAO_PH", "USA_SPOOL_IMPRESSAO_ETIQUETA", "TERMINAL_SEM_PORTA_SERIAL",
                              "TERMINAL_DIF", "RESOLUCAO_IMPRESSORA_ZEBRA"})
            QVERIFY2(q.fieldIndex(QString::fromLatin1(c)) >= 0, c);
        // Stop bits may be 1.5, so this column must keep fractions, while the speed below is a
        // whole number that can exceed the 16-bit range, 115200 for instance.
        QCOMPARE(q.fieldKind(QStringLiteral("BITS_PARADA_LEITOR")), FieldKind::Double);
        QCOMPARE(q.fieldKind(QStringLiteral("BITS_SEGUNDOS_LEITOR")), FieldKind::Int32);
    }

    void fixedMotivesAndWhatEachDestinationValidates_data()
    {
        QTest::addColumn<QString>("destino");
        QTest::addColumn<QString>("motivo");
        // Three outcomes have to be kept apart: 1 disqualifies the animal, 0 means the motive is
        // listed for the destination but does not disqualify, and -1 means that it is not listed,
        // or not active, and no row is found.
        QTest::addColumn<int>("desclassifica");   // -1: no row, the motive does not count
        QTest::newRow("UE: no DIA") << "UE" << "B#D.I.A." << 1;
        QTest::newRow("UE: breed does not disqualify") << "UE" << "R#D.I.A." << 0;
        // The same short texts appear in other tests: CRONOL is the chronology motive of the lot
        // figures, and SB-UE is the identification text of a UE lot. The spelling has to agree
        // across those tables.
        QTest::newRow("UE: chronology") << "UE" << "CRONOL" << 1;
        QTest::newRow("UE: its SB text") << "UE" << "SB-UE" << 1;
        QTest::newRow("UE: manual, not disqualifying") << "UE" << "CONTUS" << 0;
        QTest::newRow("UE: manual, not listed") << "UE" << "FRATUR" << -1;
        QTest::newRow("CH: no DIA does not count") << "CH" << "B#D.I.A." << -1;
        QTest::newRow("CH: receiving sex") << "CH" << "S#RECEB" << 1;
        QTest::newRow("MI: nothing counts") << "MI" << "S#D.I.A." << -1;
        // The inactive motive ends in the same -1 as one that is not listed, because the statement
        // filters it out before its flag is read.
        QTest::newRow("inactive motive is left out") << "UE" << "ICTER" << -1;
    }
    void fixedMotivesAndWhatEachDestinationValidates()
    {
        QFETCH(QString, destino);
        QFETCH(QString, motivo);
        QFETCH(int, desclassifica);
        // Destinations are joined by id, but motives by their short text, so a renamed motive
        // loses its link unless both tables change. A motive whose ATIVO is NULL counts as active.
        Query q(conn_, QStringLiteral(
            "SELECT DM.DESCLASSIFICA FROM KORVA_PEC.DESTINO_ABATE_MOTIVO DM "
            "JOIN KORVA_PEC.DESTINO_ABATE D ON D.ID_DESTINO_ABATE = DM.ID_DESTINO_ABATE "
            "JOIN KORVA_PEC.MOTIVO_DESCLASSIFICACAO M ON M.SIGLA = DM.MOTIVO_DESCLASSIFICACAO "
            "WHERE D.SIGLA = :sigla_destino AND M.SIGLA = :sigla_motivo AND NVL(M.ATIVO,1) = 1"));
        q.bind(QStringLiteral("sigla_destino"), destino, ParamType::String);
        q.bind(QStringLiteral("sigla_motivo"), motivo, ParamType::String);
        q.open();
        // An empty result is tested by itself because reading it as a number could give 0, the
        // value for a motive that is listed and does not disqualify.
        if (desclassifica < 0)
            QVERIFY(q.isEmpty());
        else
            QCOMPARE(q.value(0).toInt(), desclassifica);
    }

    // These are the motives an operator can choose by hand. The choice does not depend on the
    // destination: FRATUR is offered here although it is not listed for UE in the test before.
    void manualMotivesOfferedOnTheLine()
    {
        Query q(conn_, QStringLiteral("SELECT M.SIGLA, substr(M.DESCRICAO , 1,20) DESCRICAO FROM KORVA_PEC.MOTIVO_DESCLASSIFICACAO M "
                                      "WHERE M.VISIB_CALHA = 1 AND NVL(M.ATIVO,1) = 1 ORDER BY M.SIGLA"));
        q.open();
        QStringList got;
        for (bool more = q.first(); more; more = q.next()) got << q.value(0).toString();
        // The whole list is compared in the order of the short texts, so a new visible motive in
        // the demo data has to be entered here. Descriptions are selected but not checked.
        QCOMPARE(got, QStringList({"ABSCES", "ARTRIT", "CISTIC", "CONTUS", "FRATUR", "GORD", "HEMATO", "LINFAD",
                                   "PNEUMO", "TUBERC"}));
        // A motive card empties the list only when it holds more than 8.
        QVERIFY(got.size() > 8);
    }
};

// Runs the class under a QCoreApplication, so no display is needed. The class is declared in a
// .cpp file with Q_OBJECT, and its generated code therefore has to be included below, after the
// class is complete.
QTEST_GUILESS_MAIN(TestDemoDay)
#include "tst_demo_day.moc"
