// The demo's switches (plantdb/demo-db switch): each one changes what the
// station reads through its own statements, and "default" undoes them all.

#include "data/RotinasComuns_Sql.h"
#include "station/U_PontoControleRastreabilidade1_Sql.h"
#include "tests/plantdb/plant_fixture.h"

#include <QtTest>

using namespace rastro::db;
using rastro::test::adminSql;
using rastro::test::scalar;
namespace common = rastro::data::sql;
namespace sql = rastro::station::sql;

namespace {
// What the switches touch, as the administrator sees it.
QString settingsSnapshot()
{
    // Three scalar subqueries pack the settings into one row, so a single string comparison covers
    // them all. The ORDER BY inside each string_agg keeps the text independent of row order. The
    // coalesce matters: without it a company with no layout would concatenate to NULL, and
    // string_agg would silently skip it.
    return adminSql(QStringLiteral(
        "SELECT (SELECT row(c.*)::text FROM korva.config_korva c), "
        "       (SELECT string_agg(nome, ',' ORDER BY id_integracao_api) FROM korva_mat.integracao_api), "
        "       (SELECT string_agg(codigo_empresa || ':' || coalesce(id_layout_etq_identifica_abate::text, '-'), ',' "
        "                          ORDER BY codigo_empresa) FROM korva_pec.parametros)"));
}
} // namespace

class TestDemoSwitches : public QObject {
    Q_OBJECT

private:
    Connection conn_;
    QString demo_;   // the settings as the demo day leaves them

    // QVERIFY2 returns only from this helper. A failed switch marks the running test as failed,
    // with the tool's error text, but the caller carries on with its next statement.
    void apply(const QString &name)
    {
        QString err;
        const int rc = rastro::test::demoDb({QStringLiteral("switch"), name, qEnvironmentVariable("RASTRO_TEST_DB")}, &err);
        QVERIFY2(rc == 0, qPrintable(name + QStringLiteral(": ") + err));
    }

private slots:
    void initTestCase()
    {
        rastro::test::openStationSession(conn_, 6);
        // Taken before any switch runs, because defaultUndoesEverySwitch compares against it. The
        // database therefore has to be in its default state when the program starts.
        demo_ = settingsSnapshot();
    }

    void configurationSwitches_data()
    {
        QTest::addColumn<QString>("chave");
        QTest::addColumn<int>("buscarSeq");
        QTest::addColumn<QString>("tipoSeq");
        QTest::addColumn<QString>("pais");
        QTest::newRow("per lot") << "lot-sequence" << 1 << "E" << "1058";
        QTest::newRow("per day, every company") << "day-sequence-all" << 0 << "G" << "1058";
        QTest::newRow("per day and company") << "day-sequence" << 0 << "E" << "1058";
        QTest::newRow("country 5860") << "country-5860" << 0 << "E" << "5860";
        QTest::newRow("country 1058") << "country-1058" << 0 << "E" << "1058";
    }
    void configurationSwitches()
    {
        QFETCH(QString, chave);
        QFETCH(int, buscarSeq);
        QFETCH(QString, tipoSeq);
        QFETCH(QString, pais);
        // Resetting first makes each row independent of the one before it, so a row can also be
        // run alone. All three values are then checked: "country-5860" must give 5860 and still
        // read 0 and "E" for the sequence.
        apply(QStringLiteral("default"));
        apply(chave);
        QCOMPARE(scalar(conn_, QString::fromUtf8(common::SQL_ValorConfiguracao_BuscarSeqRastreabilidade.data())).toInt(),
                 buscarSeq);
        QCOMPARE(scalar(conn_, QString::fromUtf8(common::SQL_ValorConfiguracao_TipoSequenciaAbate.data())).toString(),
                 tipoSeq);
        QCOMPARE(scalar(conn_, QString::fromUtf8(common::SQL_ValorConfiguracao_CodigoPaisEmpresa.data())).toString(), pais);
    }

    void ecotraceSwitches()
    {
        apply(QStringLiteral("ecotrace-off"));
        Query q(conn_, QString::fromUtf8(sql::Q_TestaMetodo));
        q.open();
        QVERIFY(q.isEmpty());
        apply(QStringLiteral("ecotrace-on"));
        // The same Query object is opened again and has to run its statement afresh: the first
        // open found no row, this one must find exactly one.
        q.open();
        QCOMPARE(q.recordCount(), 1);
    }

    // Plant 6 prints labels; each switch gives it one of the layouts the
    // station must refuse or the one without a 300 dpi template (each sets
    // the layout whatever it was).
    void labelSwitches_data()
    {
        QTest::addColumn<QString>("chave");
        QTest::addColumn<int>("layout");       // 0: none
        QTest::addColumn<int>("ativo");        // -1: no layout row
        QTest::addColumn<bool>("temSql");
        QTest::addColumn<bool>("tem300dpi");
        QTest::newRow("no layout") << "label-no-layout" << 0 << -1 << false << false;
        // Layout 3 has a 300 dpi template but is inactive, so temSql is false while tem300dpi is
        // true: the SQL lookup sees active layouts only, the template lookup below has no such
        // filter.
        QTest::newRow("inactive") << "label-inactive" << 3 << 0 << false << true;
        QTest::newRow("no SQL") << "label-no-sql" << 4 << 1 << false << false;
        QTest::newRow("no 300 dpi template") << "label-no-300dpi" << 5 << 1 << true << false;
        QTest::newRow("new style") << "label-new-style" << 1 << 1 << true << true;
    }
    void labelSwitches()
    {
        QFETCH(QString, chave);
        QFETCH(int, layout);
        QFETCH(int, ativo);
        QFETCH(bool, temSql);
        QFETCH(bool, tem300dpi);
        apply(chave);
        Query p(conn_, QString::fromUtf8(sql::SQL_CarregaParametros));
        p.bind(QStringLiteral("EMPRESA"), 6.0, ParamType::Float);
        p.open();
        // toInt() turns NULL into 0, so the "no layout" row matches with layout 0.
        QCOMPARE(p.value(QStringLiteral("ID_LAYOUT_ETQ_IDENTIFICA_ABATE")).toInt(), layout);
        // Nullness is checked apart from the value because toInt() would read NULL as 0, the same
        // as an inactive layout. With ativo -1 the column must be NULL; with 0 or 1 it must not
        // be.
        QCOMPARE(p.value(QStringLiteral("LAYOUT_ATIVO")).isNull(), ativo < 0);
        if (ativo >= 0) QCOMPARE(p.value(QStringLiteral("LAYOUT_ATIVO")).toInt(), ativo);

        // The layout's SQL as the label step reads it (active layouts only).
        Query s(conn_, QString::fromUtf8(common::SQL_BuscaValorCampo_SqlLayoutExp.data()));
        s.bind(QStringLiteral("1"), QString::number(layout), ParamType::String);
        s.open();
        // No row, a NULL and blank text all count as having no SQL.
        QCOMPARE(!s.isEmpty() && !s.value(0).toString().trimmed().isEmpty(), temSql);

        Query t(conn_, QStringLiteral("SELECT LAYOUT_ETIQUETA_300DPI FROM KORVA_VEN.LAYOUT_EXP WHERE ID_LAYOUT_EXP = :ID"));
        t.bind(QStringLiteral("ID"), layout, ParamType::Float);
        t.open();
        QCOMPARE(!t.isEmpty() && !t.value(0).toString().trimmed().isEmpty(), tem300dpi);
    }

    void defaultUndoesEverySwitch()
    {
        for (const char *chave : {"lot-sequence", "day-sequence-all", "country-5860", "ecotrace-off", "label-no-sql"})
            apply(QString::fromLatin1(chave));
        // Shows that the snapshot notices the switches; otherwise the comparison after "default"
        // could pass without anything having been undone.
        QVERIFY(settingsSnapshot() != demo_);
        apply(QStringLiteral("default"));
        QCOMPARE(settingsSnapshot(), demo_);
    }

    void refusesTemplatesAndUnknownSwitches_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("a template") << QStringList{"switch", "default", "rastro_demo"} << "is a template";
        // Uses the real test database so that only the switch name can be at fault; the other two
        // rows pair a valid switch with a bad database name.
        QTest::newRow("no such switch") << QStringList{"switch", "no-such-switch", qEnvironmentVariable("RASTRO_TEST_DB")}
                                        << "no switch 'no-such-switch'";
        QTest::newRow("no such database") << QStringList{"switch", "default", "rastro_no_such_db"} << "no database";
    }
    void refusesTemplatesAndUnknownSwitches()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, mensagem);
        QString err;
        // Only a positive exit code counts as a refusal, and the message must also contain the
        // expected fragment, so failing for another reason does not pass.
        QVERIFY(rastro::test::demoDb(args, &err) > 0);
        QVERIFY2(err.contains(mensagem), qPrintable(err));
    }
};

// Runs the tests under QCoreApplication, without a display. The .moc include below is needed
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestDemoSwitches)
#include "tst_demo_switches.moc"
