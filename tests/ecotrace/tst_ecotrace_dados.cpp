// Request bodies from datasets, the string helpers, the resource look-up and
// the client's rules that need no service: on the stand-in (the plant's
// schemas, no rows), with fixture tables of every kind of column.

#include "ecotrace/FMXUtils.h"
#include "ecotrace/UFMXAutenticacao.h"
#include "ecotrace/UFMXRecursosAPI.h"
#include "ecotrace/UMapeamentoDadosParaJSON.h"
#include "ecotrace/UMetodosECOTRACE.h"
#include "platform/db/query.h"
#include "platform/host/formats.h"
#include "platform/json/json_reader.h"
#include "tests/support/test_database.h"

#include <QtTest>

using namespace rastro;
using namespace rastro::ecotrace;

namespace {
// Plain literals only in this file: moc misreads raw strings that hold quotes.
QString S(const char *utf8)
{
    return QString::fromUtf8(utf8);
}
} // namespace

// Checks the converters and helpers through Qt Test, which calls each private slot by itself:
// initTestCase once before the others, then the test slots. Where a slot has a twin ending in
// _data, that twin fills a table first and the test runs once per row of it. The tests share one
// connection and the fixture tables made at the start. They only read those tables, so their order
// does not matter; resourceLookUp alone rewrites rows, and it does so before each of its own
// cases.
class TestEcoTraceDados : public QObject {
    Q_OBJECT

private:
    // Opened in initTestCase and then used by every query here, so it must outlive them; as a
    // member of the test object it does.
    db::Connection conn_;

    // The fixture row of that id, open and on its row.
    std::unique_ptr<db::Query> tipos(int id)
    {
        // The id is bound before open because the statement needs its value to run. An id that is
        // not in the table still gives an open query, only without a row, and the case with id 99
        // relies on that. The caller owns the query and must keep it alive while a converter reads
        // through the bare pointer.
        auto q = std::make_unique<db::Query>(conn_, QStringLiteral("SELECT * FROM public.tipos WHERE ID = :ID"));
        q->bind(QStringLiteral("ID"), id, db::ParamType::Integer);
        q->open();
        return q;
    }

private slots:
    void initTestCase()
    {
        // Set before any case runs, because cases below expect dates as text with the day first,
        // such as 15/03/2024 for a date-time column, and read the text column data_texto in the
        // same order.
        host::setShortDateFormat(QStringLiteral("dd/MM/yyyy"));
        test::openTestDatabase(conn_);
        // The adjacent literals join into one script, so each piece must bring its own blanks,
        // commas and semicolons. In tipos the column widths matter, since the cases tell an 8-bit,
        // a small and a wide integer column apart by them. Row 1 holds ordinary values; row 2 a
        // negative number, a value to round, a midnight and a text that is no date; row 3 blanks
        // and zeros; row 4 nothing but NULL after its id. A changed value here changes expected
        // texts in several tests.
        test::execNative(conn_, QStringLiteral(
            "CREATE TABLE public.tipos (id numeric(4) PRIMARY KEY, texto varchar(40), decimal numeric(10,3),"
            " inteiro numeric(6), grande numeric(12), data timestamp(0), dia date, data_texto varchar(20),"
            " logico boolean, pequeno numeric(2));"
            "INSERT INTO public.tipos VALUES"
            " (1, 'São Paulo', 245.5, 12, 900000000001, '2024-03-15 08:30:05', '2024-03-15', '15/03/2024', true, 7),"
            " (2, '1234, 5678', 0.756, -7, NULL, '2024-03-15 00:00:00', NULL, 'amanhã', false, -3),"
            " (3, ' ', -3, 0, NULL, NULL, NULL, '  ', NULL, 0),"
            " (4, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL);"
            "CREATE TABLE public.correlacao (data_abate timestamp(0), st_forn_cpf_cnpj varchar(18),"
            " st_forn_ie varchar(20), forn_nfs varchar(100), nr_lote_abate varchar(30), nr_sequencial numeric(6),"
            " nr_sequencial_final numeric(6), id_escala_abate numeric(4));"
            "INSERT INTO public.correlacao VALUES"
            " ('2024-03-15', '12345678000195', '123456', '1234, 5678', '4321-2', 12, 40, 2);"
            "CREATE TABLE public.escala (numero_ordem_producao varchar(20), data_abate timestamp(0),"
            " propriedade_cidade varchar(40), quantidade numeric(4), sequencia numeric(10));"
            "INSERT INTO public.escala VALUES ('OP-1', '2024-03-15', 'Três Lagoas', 30, 2),"
            " ('OP-2', NULL, NULL, NULL, NULL);"
            "CREATE TABLE public.notas (chave_acesso varchar(44), numero_nota_fiscal_produtor varchar(10),"
            " serie varchar(3));"
            "INSERT INTO public.notas VALUES ('3524', 'NF 10', '1'), ('3525', '11', NULL);"
            // Every column of the classification and schedule lists, of the
            // kinds the plant's tables have.
            "CREATE TABLE public.classificacao_completa (id_acabamento numeric(2), id_conformacao numeric(2),"
            " id_contusao numeric(1), data_abate timestamp(0), id_destino_abate numeric(4),"
            " id_destino_mercado numeric(4), st_genero_animal varchar(1), st_forn_cpf_cnpj varchar(18),"
            " id_escala_abate numeric(6), id_empresa_abate numeric(4), st_forn_ie varchar(20),"
            " id_status_integracao numeric(2), nr_banda numeric(1), id_maturidade numeric(2),"
            " nr_lote_abate varchar(30), id_raca numeric(4), nr_sequencial numeric(6), nr_sequencial_final numeric(6),"
            " st_sisbov varchar(15), st_chip varchar(20), peso numeric(8,2), in_dif varchar(5),"
            " cod_barra_ind varchar(30));"
            "INSERT INTO public.classificacao_completa VALUES (3, 4, 1, '2024-03-15 07:45:00', 12, 5, 'M',"
            " '12.345.678/0001-95', 2, 1, 'ISENTO/MS', 0, 2, 4, '4321-2', 17, 12, 40, '105350012345678',"
            " '982 000123456789', 250.5, 'Não', '7891234567890');"
            "CREATE TABLE public.escala_completa (numero_ordem_producao varchar(20), data_abate timestamp(0),"
            " cnpj_frigorifico varchar(18), propriedade_rural varchar(60), numero_car varchar(60), incra varchar(20),"
            " nirf varchar(20), propriedade_endereco varchar(60), propriedade_cidade varchar(40),"
            " propriedade_estado varchar(2), propriedade_cep varchar(9), id_lote_ecotrace varchar(20),"
            " sequencia numeric(10), sequencia_inicial_lote numeric(6), currais varchar(20), sigla varchar(5),"
            " quantidade numeric(4), especie varchar(20), gtas varchar(60), nome_produtor varchar(60),"
            " cnpj_propriedade varchar(18), inscricao_produtor varchar(20), numero_rg varchar(15),"
            " rg_orgao_emissor varchar(10), data_nascimento_fornecedor date, endereco varchar(60), cidade varchar(40),"
            " uf varchar(2), cep varchar(9), e_mail varchar(60), numero_monitoramento_tac varchar(20));"
            "INSERT INTO public.escala_completa VALUES ('OP-2024/031', '2024-03-15 00:00:00', '98.765.432/0001-10',"
            " 'Fazenda São João', 'MS-5003207-0A1B', '950.041.123.456-7', '1.234.567-8', 'Rod. BR-262, km 40',"
            " 'Três Lagoas', 'MS', '79600-000', '4321-2', 2, 101, '3, 4', 'UE', 30, 'BOVINO',"
            " '123456/MS; 123457/MS', 'José \"Zé\" da Conceição', '123.456.789-09', '28.123.456-7', '1234567',"
            " 'SSP/MS', '1970-07-20', 'Rua 14 de Julho, 1200', 'Campo Grande', 'MS', '79002-000',"
            " 'jose@fazenda.com.br', 'TAC-77')"));
    }

    // ---- one member per type ----

    void memberPerType_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("column");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("expected");   // the object's text; "!" for a conversion error
        // The enumeration travels through the table as a plain int, which Qt Test stores without
        // any registration, and memberPerType casts it back. A new type needs its constant here
        // before a row can use it.
        const int tpString = int(TJSONTipoCampo::tpString), tpNumeric = int(TJSONTipoCampo::tpNumeric),
                  tpInteger = int(TJSONTipoCampo::tpInteger), tpBoolean = int(TJSONTipoCampo::tpBoolean),
                  tpDate = int(TJSONTipoCampo::tpDate), tpDateTime = int(TJSONTipoCampo::tpDateTime),
                  tpMoney = int(TJSONTipoCampo::tpMoney);
        QTest::newRow("string São Paulo") << 1 << QStringLiteral("texto") << tpString << S("{\"k\":\"S\\u00E3o\\u0020Paulo\"}");
        // NULL in a text member is an empty text, not null; only the date types below write null.
        QTest::newRow("string NULL") << 4 << QStringLiteral("texto") << tpString << S("{\"k\":\"\"}");
        QTest::newRow("string of a date-time column") << 1 << QStringLiteral("data") << tpString << S("{\"k\":\"15/03/2024\\u002008\\u003A30\\u003A05\"}");
        // At exactly midnight the time is left out altogether, so the same column gives either a
        // date or a date with time, depending on the row.
        QTest::newRow("string of a midnight date-time") << 2 << QStringLiteral("data") << tpString << S("{\"k\":\"15/03/2024\"}");
        // As text the decimal keeps its own digits, without being padded to the three places of
        // the column. Compare the numeric type, which makes 245.50 of the same value.
        QTest::newRow("string of a decimal column") << 1 << QStringLiteral("decimal") << tpString << S("{\"k\":\"245.5\"}");
        QTest::newRow("string of an integer column") << 2 << QStringLiteral("inteiro") << tpString << S("{\"k\":\"-7\"}");
        // An 8-bit column: a number, not the character of that code.
        QTest::newRow("string of an 8-bit column") << 1 << QStringLiteral("pequeno") << tpString << S("{\"k\":\"7\"}");
        // A decimal column asked as numeric is written as a quoted text with exactly two places
        // and a dot, not as a bare JSON number.
        QTest::newRow("real 245.5") << 1 << QStringLiteral("decimal") << tpNumeric << S("{\"k\":\"245.50\"}");
        // The third place is rounded, not cut: 0.756 gives 0.76, where cutting would give 0.75.
        QTest::newRow("real 0.756") << 2 << QStringLiteral("decimal") << tpNumeric << S("{\"k\":\"0.76\"}");
        QTest::newRow("real -3") << 3 << QStringLiteral("decimal") << tpNumeric << S("{\"k\":\"-3.00\"}");
        QTest::newRow("real NULL") << 4 << QStringLiteral("decimal") << tpNumeric << S("{\"k\":\"0.00\"}");
        // The form of a numeric member depends on the column as well as on the type asked for: a
        // small integer column gives the bare number 12, without quotes or decimals. Changing the
        // width of the column can therefore change the request.
        QTest::newRow("numeric of a small integer column") << 1 << QStringLiteral("inteiro") << tpNumeric << S("{\"k\":12}");
        QTest::newRow("numeric of a NULL small integer") << 4 << QStringLiteral("inteiro") << tpNumeric << S("{\"k\":0}");
        // An integer column too wide for the small kind is treated like a decimal one, hence the
        // quotes and the two zeros after 900000000001.
        QTest::newRow("numeric of a wide integer column") << 1 << QStringLiteral("grande") << tpNumeric << S("{\"k\":\"900000000001.00\"}");
        QTest::newRow("numeric of a text") << 1 << QStringLiteral("texto") << tpNumeric << S("!");
        QTest::newRow("integer") << 2 << QStringLiteral("inteiro") << tpInteger << S("{\"k\":-7}");
        QTest::newRow("integer NULL") << 4 << QStringLiteral("inteiro") << tpInteger << S("{\"k\":0}");
        // The integer type rounds to the nearest: 0.756 becomes 1, where dropping the fraction
        // would give 0.
        QTest::newRow("integer of a decimal column") << 2 << QStringLiteral("decimal") << tpInteger << S("{\"k\":1}");
        // 900000000001 is beyond 2147483647, the largest 32-bit integer, and must end in an error
        // rather than go out as a wrapped number.
        QTest::newRow("integer beyond 32 bits") << 1 << QStringLiteral("grande") << tpInteger << S("!");
        QTest::newRow("integer of a text") << 1 << QStringLiteral("texto") << tpInteger << S("!");
        QTest::newRow("boolean true") << 1 << QStringLiteral("logico") << tpBoolean << S("{\"k\":true}");
        QTest::newRow("boolean false") << 2 << QStringLiteral("logico") << tpBoolean << S("{\"k\":false}");
        // A boolean member has no third state: NULL goes out as false, the same as a stored false.
        QTest::newRow("boolean NULL") << 4 << QStringLiteral("logico") << tpBoolean << S("{\"k\":false}");
        // A number counts as true when it is not zero; here the column holds 12.
        QTest::newRow("boolean of a number") << 1 << QStringLiteral("inteiro") << tpBoolean << S("{\"k\":true}");
        QTest::newRow("date of a date-time") << 1 << QStringLiteral("data") << tpDate << S("{\"k\":\"2024-03-15\"}");
        QTest::newRow("date of a date") << 1 << QStringLiteral("dia") << tpDate << S("{\"k\":\"2024-03-15\"}");
        // A date without a value is null, not an empty text and not some earliest date.
        QTest::newRow("date NULL is null") << 4 << QStringLiteral("data") << tpDate << S("{\"k\":null}");
        // A text column is accepted when its content reads as a date: 15/03/2024 is turned into
        // the year-first form 2024-03-15.
        QTest::newRow("date of a text") << 1 << QStringLiteral("data_texto") << tpDate << S("{\"k\":\"2024-03-15\"}");
        // Row 3 holds two blanks. Blank text counts as no date and gives null, while the word in
        // row 2 of the next case is an error.
        QTest::newRow("date of a blank text is null") << 3 << QStringLiteral("data_texto") << tpDate << S("{\"k\":null}");
        QTest::newRow("date of a text that is no date") << 2 << QStringLiteral("data_texto") << tpDate << S("!");
        // A decimal is refused, so 245.5 is not taken as a count of days.
        QTest::newRow("date of a number") << 1 << QStringLiteral("decimal") << tpDate << S("!");
        // The full form has a T between date and time and three places of milliseconds, even
        // though the column stores none. The colons are escaped here too, because the value passes
        // through the same rules as other texts.
        QTest::newRow("date-time") << 1 << QStringLiteral("data") << tpDateTime << S("{\"k\":\"2024-03-15T08\\u003A30\\u003A05.000\"}");
        QTest::newRow("date-time NULL is null") << 4 << QStringLiteral("data") << tpDateTime << S("{\"k\":null}");
        // The money type adds no member at all, so a list made only of it gives an empty object.
        QTest::newRow("money writes nothing") << 1 << QStringLiteral("decimal") << tpMoney << S("{}");
        // From here on the column does not exist in the dataset. That is no error: the member is
        // still written, with the default of the type asked for, so a list can name columns that a
        // query does not bring.
        QTest::newRow("missing string") << 1 << QStringLiteral("nao_ha") << tpString << S("{\"k\":\"\"}");
        // With no column there is no decimal kind to follow, so the default is a bare 0. A decimal
        // column that is there but NULL gives the quoted 0.00 instead.
        QTest::newRow("missing numeric") << 1 << QStringLiteral("nao_ha") << tpNumeric << S("{\"k\":0}");
        QTest::newRow("missing integer") << 1 << QStringLiteral("nao_ha") << tpInteger << S("{\"k\":0}");
        QTest::newRow("missing boolean") << 1 << QStringLiteral("nao_ha") << tpBoolean << S("{\"k\":false}");
        QTest::newRow("missing date") << 1 << QStringLiteral("nao_ha") << tpDate << S("{\"k\":null}");
        QTest::newRow("missing date-time") << 1 << QStringLiteral("nao_ha") << tpDateTime << S("{\"k\":null}");
        QTest::newRow("missing money") << 1 << QStringLiteral("nao_ha") << tpMoney << S("{}");
        // The column is found whatever its letter case, so a list may spell names differently from
        // the table.
        QTest::newRow("column in other letter case") << 1 << QStringLiteral("TEXTO") << tpString << S("{\"k\":\"S\\u00E3o\\u0020Paulo\"}");
        // Id 99 matches nothing, so the query is open but has no current row. The column is still
        // known, which is why the result is the quoted 0.00 of a NULL decimal and not the bare 0
        // of a missing column.
        QTest::newRow("no row: as NULL") << 99 << QStringLiteral("decimal") << tpNumeric << S("{\"k\":\"0.00\"}");
    }
    void memberPerType()
    {
        QFETCH(int, row);
        QFETCH(QString, column);
        QFETCH(int, type);
        QFETCH(QString, expected);
        TListaMapeamento lista;
        // A list of one entry: the source column, the member name k and the type. With a single
        // member, the whole object text shows exactly what that type wrote.
        lista.Add(column, QStringLiteral("k"), TJSONTipoCampo(type));
        auto q = tipos(row);
        // The mark "!" stands for a case that must throw. No converter result can be mistaken for
        // it, since an object text begins with a brace.
        if (expected == QLatin1String("!")) {
            QVERIFY_THROWS_EXCEPTION(EConvertError, DataSetParaJSONObjeto(q.get(), lista));
        } else {
            QCOMPARE(DataSetParaJSONObjeto(q.get(), lista), expected);
        }
    }

    void keyAddedTwiceIsReplacedInPlace()
    {
        TListaMapeamento lista;
        lista.Add(QStringLiteral("texto"), QStringLiteral("cidade"), TJSONTipoCampo::tpString);
        lista.Add(QStringLiteral("inteiro"), QStringLiteral("qtde"), TJSONTipoCampo::tpInteger);
        // CIDADE and cidade count as the same key. The second entry takes over column and type but
        // keeps the place and the spelling of the first: the result starts with "cidade" and holds
        // 245.50 from decimal, ahead of qtde, instead of São Paulo or a third member.
        lista.Add(QStringLiteral("decimal"), QStringLiteral("CIDADE"), TJSONTipoCampo::tpNumeric);
        auto q = tipos(1);
        QCOMPARE(DataSetParaJSONObjeto(q.get(), lista), S("{\"cidade\":\"245.50\",\"qtde\":12}"));
    }

    // ---- the operations' lists ----

    void correlationRowOfTheExample()
    {
        db::Query q(conn_, QStringLiteral("SELECT * FROM public.correlacao"));
        q.open();
        const QString text = DataSetParaJSONObjeto(&q, MapeamentoCorrelacionamento);
        QCOMPARE(text, S("{\"v_dt_abate\":\"2024-03-15\",\"v_forn_cpf_cnpj\":\"12345678000195\","
                         "\"v_forn_ie\":\"123456\",\"v_forn_nfes\":\"1234\\u002C\\u00205678\","
                         "\"v_nr_lote_abate\":\"4321-2\",\"v_nr_sequencial\":12,\"v_nr_sequencial_final\":40,"
                         "\"v_nr_escala_abate\":2}"));
        // The text must hold no blank at all: those in the data are escaped, and none is put after
        // a colon or a comma. The fixture has a blank in forn_nfs so that this line has something
        // to prove.
        QVERIFY(!text.contains(QLatin1Char(' ')));
    }

    // The expected texts are written out from the list tables and the text
    // rules, member by member, not taken from a run.
    void classificationRowExactly()
    {
        db::Query q(conn_, QStringLiteral("SELECT * FROM public.classificacao_completa"));
        q.open();
        // The list, not the column, decides how a number goes out. Both id_escala_abate and
        // id_empresa_abate are numeric columns, yet the first gives a bare 2 and the second a
        // quoted "1", because that member is asked as text. The weight 250.5 becomes "250.50", and
        // the slaughter time 07:45 is dropped from in_dt_abate.
        QCOMPARE(DataSetParaJSONObjeto(&q, MapeamentoClassificacaoAbate),
                 S("{\"in_id_acabamento\":3,"
                   "\"in_id_conformacao\":4,"
                   "\"in_flag_contusao\":1,"
                   "\"in_dt_abate\":\"2024-03-15\","
                   "\"in_id_destino_abate\":12,"
                   "\"in_id_destino_mercado\":5,"
                   "\"in_st_genero_animal\":\"M\","
                   "\"in_st_forn_cpf_cnpj\":\"12.345.678/0001-95\","
                   "\"in_nr_escala_abate\":2,"
                   "\"in_id_empresa_abate\":\"1\","
                   "\"in_st_forn_ie\":\"ISENTO/MS\","
                   "\"in_id_status_integracao\":0,"
                   "\"in_nr_banda\":2,"
                   "\"in_id_maturidade\":4,"
                   "\"in_nr_lote_abate\":\"4321-2\","
                   "\"in_id_raca\":17,"
                   "\"in_nr_sequencial\":12,"
                   "\"in_nr_sequencial_final\":40,"
                   "\"in_st_sisbov\":\"105350012345678\","
                   "\"in_st_chip\":\"982\\u0020000123456789\","
                   "\"in_peso\":\"250.50\","
                   "\"in_dif\":\"N\\u00E3o\","
                   "\"in_cod_barra_ind\":\"7891234567890\"}"));
    }

    void scheduleRowExactly()
    {
        db::Query lotes(conn_, QStringLiteral("SELECT * FROM public.escala_completa"));
        lotes.open();
        db::Query notas(conn_, QStringLiteral("SELECT * FROM public.notas ORDER BY 1"));
        notas.open();
        // The invoices are converted first, because the schedule converter takes them as a
        // finished JSON text and not as a dataset.
        const QString notasTexto = DataSetParaJSONArray(&notas, MapeamentoNotaFiscal);
        // The invoice array is placed unchanged as the last member, notas_fiscais, so its escapes
        // are not escaped a second time. Members such as faz_num_lar_lau have no column in the
        // fixture and still appear, empty, while dt_alteracao_escala, a date, appears as null. A
        // quote inside a name is written with a backslash, not as a four-digit escape. The second
        // invoice has a NULL series, which gives an empty text.
        QCOMPARE(DataSetParaJSONObjeto(&lotes, MapeamentoEscalaAbate, notasTexto, true),
                 S("{\"nr_op\":\"OP-2024/031\","
                   "\"dt_abate\":\"2024-03-15\","
                   "\"cnpj_emp_destino\":\"98.765.432/0001-10\","
                   "\"faz_nome\":\"Fazenda\\u0020S\\u00E3o\\u0020Jo\\u00E3o\","
                   "\"faz_num_car\":\"MS-5003207-0A1B\","
                   "\"faz_num_incra\":\"950.041.123.456-7\","
                   "\"faz_num_lar_lau\":\"\","
                   "\"faz_num_licenca_ambiental\":\"\","
                   "\"faz_num_licenca_operacao\":\"\","
                   "\"faz_num_nirf\":\"1.234.567-8\","
                   "\"faz_num_sisbov\":\"\","
                   "\"faz_endereco\":\"Rod.\\u0020BR-262\\u002C\\u0020km\\u002040\","
                   "\"faz_cidade\":\"Tr\\u00EAs\\u0020Lagoas\","
                   "\"faz_estado\":\"MS\","
                   "\"faz_cep\":\"79600-000\","
                   "\"nr_lote_abate\":\"4321-2\","
                   "\"nr_escala_abate\":\"2\","
                   "\"nr_seq_abate\":\"101\","
                   "\"nr_currais\":\"3\\u002C\\u00204\","
                   "\"mercado\":\"UE\","
                   "\"qtde\":30,"
                   "\"tipo_animal\":\"BOVINO\","
                   "\"gtas\":\"123456/MS\\u003B\\u0020123457/MS\","
                   "\"prod_nome_razaosocial\":\"Jos\\u00E9\\u0020\\\"Z\\u00E9\\\"\\u0020da"
                   "\\u0020Concei\\u00E7\\u00E3o\","
                   "\"prod_cpf_cnpj\":\"123.456.789-09\","
                   "\"prod_num_ie\":\"28.123.456-7\","
                   "\"prod_rg\":\"1234567\","
                   "\"prod_rg_orgaoemissor\":\"SSP/MS\","
                   "\"prod_dt_nascimento\":\"1970-07-20\","
                   "\"prod_endereco\":\"Rua\\u002014\\u0020de\\u0020Julho\\u002C\\u00201200\","
                   "\"prod_cidade\":\"Campo\\u0020Grande\","
                   "\"prod_estado\":\"MS\","
                   "\"prod_cep\":\"79002-000\","
                   "\"prod_email\":\"jose@fazenda.com.br\","
                   "\"dt_alteracao_escala\":null,"
                   "\"id_monitoramento\":\"TAC-77\","
                   "\"notas_fiscais\":[{\"chave\":\"3524\",\"numero\":\"NF\\u002010\",\"serie\":\"1\"},"
                   "{\"chave\":\"3525\",\"numero\":\"11\",\"serie\":\"\"}]}"));
    }

    void scheduleNoneKeys()
    {
        db::Query lotes(conn_, QStringLiteral("SELECT * FROM public.escala ORDER BY 1"));
        lotes.open();
        // Here the result is read back by the JSON reader, so the values are compared and not
        // their spelling. The table escala has only five columns, and the rest of the list falls
        // back on its defaults.
        const json::Parsed o =
            json::parseObject(DataSetParaJSONObjeto(&lotes, MapeamentoEscalaAbate, QStringLiteral("[]"), true));
        for (const char *key : {"faz_num_lar_lau", "faz_num_licenca_ambiental", "faz_num_licenca_operacao",
                                "faz_num_sisbov"})
            QCOMPARE(json::member(o, key), json::Parsed(""));
        QVERIFY(json::member(o, "dt_alteracao_escala").is_null());
        // Reading undoes the escapes, so the city comes back with its real accent and blank. This
        // shows that the escaped form loses nothing.
        QCOMPARE(json::member(o, "faz_cidade"), json::Parsed("Três Lagoas"));
        QCOMPARE(json::member(o, "qtde"), json::Parsed(30));
        QCOMPARE(json::member(o, "nr_escala_abate"), json::Parsed("2"));
        // The 37 members are the whole list plus notas_fiscais. Columns that the small table lacks
        // do not shorten the object; a member added to the list must be counted here.
        QCOMPARE(o.size(), std::size_t(37));
        // The invoices must be the last member, which also holds when there are none: the empty
        // array given above stays an array and is not left out.
        QCOMPARE(o.back(), json::Parsed::array());
    }

    void arrayOfRows()
    {
        db::Query notas(conn_, QStringLiteral("SELECT * FROM public.notas ORDER BY 1"));
        notas.open();
        // The cursor is put on the last row on purpose. Both invoices must still come out, so the
        // array converter has to go back to the first row by itself, whatever position it is
        // given.
        notas.last();
        QCOMPARE(DataSetParaJSONArray(&notas, MapeamentoNotaFiscal),
                 S("[{\"chave\":\"3524\",\"numero\":\"NF\\u002010\",\"serie\":\"1\"},"
                   "{\"chave\":\"3525\",\"numero\":\"11\",\"serie\":\"\"}]"));
        // The array converter leaves the dataset past its last row. A caller that needs a row
        // afterwards has to move the cursor again.
        QVERIFY(notas.eof());

        // An open dataset without rows gives an empty array, which is a valid value for
        // notas_fiscais.
        db::Query vazio(conn_, QStringLiteral("SELECT * FROM public.notas WHERE 1 = 0"));
        vazio.open();
        QCOMPARE(DataSetParaJSONArray(&vazio, MapeamentoNotaFiscal), QStringLiteral("[]"));
        // No rows: the object converter writes every member as for NULL.
        QCOMPARE(DataSetParaJSONObjeto(&vazio, MapeamentoNotaFiscal),
                 S("{\"chave\":\"\",\"numero\":\"\",\"serie\":\"\"}"));
    }

    void absentDatasetGivesEmptyText()
    {
        // No dataset at all gives an empty text, which is not the same as a dataset without rows:
        // that one gives an object of defaults or "[]". The empty text is no JSON, and
        // invoicesText shows that it is refused as an invoice list.
        QCOMPARE(DataSetParaJSONObjeto(nullptr, MapeamentoCorrelacionamento), QString());
        QCOMPARE(DataSetParaJSONArray(nullptr, MapeamentoNotaFiscal), QString());
    }

    void objectDoesNotMoveTheDataset()
    {
        db::Query notas(conn_, QStringLiteral("SELECT * FROM public.notas ORDER BY 1"));
        notas.open();
        // Opening leaves the query on invoice 3524, and this step moves it to 3525. The object
        // converter must read that row and stay on it, so that a caller can convert row after row
        // in its own loop.
        notas.next();
        DataSetParaJSONObjeto(&notas, MapeamentoNotaFiscal);
        QCOMPARE(notas.value(QStringLiteral("CHAVE_ACESSO")).toString(), QStringLiteral("3525"));
    }

    void invoicesText_data()
    {
        QTest::addColumn<QString>("notas");
        QTest::addColumn<bool>("ok");
        // Only a JSON array is taken for the invoices. An object is refused although it is valid
        // JSON, and so is the empty text; a schedule without invoices has to pass "[]".
        QTest::newRow("array") << S("[{\"chave\":\"1\"}]") << true;
        QTest::newRow("empty array") << QStringLiteral("[]") << true;
        QTest::newRow("empty text") << QString() << false;
        QTest::newRow("object") << QStringLiteral("{}") << false;
        QTest::newRow("not JSON") << QStringLiteral("[1,") << false;
    }
    void invoicesText()
    {
        QFETCH(QString, notas);
        QFETCH(bool, ok);
        db::Query lotes(conn_, QStringLiteral("SELECT * FROM public.escala ORDER BY 1"));
        lotes.open();
        // An accepted text must stand at the end exactly as given, followed only by the closing
        // brace. A refused one throws the JSON reader's ParseError, not the EConvertError that bad
        // column values give.
        if (ok)
            QVERIFY(DataSetParaJSONObjeto(&lotes, MapeamentoEscalaAbate, notas, true)
                        .endsWith(QStringLiteral("\"notas_fiscais\":") + notas + QLatin1Char('}')));
        else
            QVERIFY_THROWS_EXCEPTION(json::ParseError, DataSetParaJSONObjeto(&lotes, MapeamentoEscalaAbate, notas, true));
    }

    // ---- TFMXUtils ----

    void stringToHex_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("hex");
        QTest::newRow("letters") << QStringLiteral("AB") << QStringLiteral("4142");
        // A code below 16 is padded to two digits: a line feed, code 10, gives 0A and not A.
        QTest::newRow("small code, two digits") << QStringLiteral("\n") << QStringLiteral("0A");
        QTest::newRow("accented") << QStringLiteral("é") << QStringLiteral("E9");
        // A character above 255 takes four digits while the others take two, so the length of the
        // result is not always twice that of the text.
        QTest::newRow("above 255") << QStringLiteral("€") << QStringLiteral("20AC");
        QTest::newRow("empty") << QString() << QString();
    }
    void stringToHex()
    {
        QFETCH(QString, text);
        QFETCH(QString, hex);
        QCOMPARE(TFMXUtils::StringToHex(text), hex);
    }

    void hexToString_data()
    {
        QTest::addColumn<QString>("hex");
        QTest::addColumn<QString>("text");   // "!" for a conversion error
        // The digits are read in pairs, one character per pair, and the first character is then
        // dropped. From 00E9 come the codes 00 and E9, and only the second is kept.
        QTest::newRow("00E9 gives é") << QStringLiteral("00E9") << QStringLiteral("é");
        // The first character goes whatever it is, not just when its code is zero: 41, 42 and 43
        // give A, B and C, and the A is lost.
        QTest::newRow("first character dropped") << QStringLiteral("414243") << QStringLiteral("BC");
        QTest::newRow("lower-case digits") << QStringLiteral("00e9") << QStringLiteral("é");
        // A digit left without a partner is passed over without an error: 00, 41 and a lone 0 give
        // just A.
        QTest::newRow("odd last digit ignored") << QStringLiteral("00410") << QStringLiteral("A");
        // 102 pairs are one more than needed to reach the limit: the first is dropped, 101 remain
        // and 100 are kept.
        QTest::newRow("at most 100 kept") << QStringLiteral("41").repeated(102) << QStringLiteral("A").repeated(100);
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("not hexadecimal") << QStringLiteral("00G1") << QStringLiteral("!");
    }
    void hexToString()
    {
        QFETCH(QString, hex);
        QFETCH(QString, text);
        if (text == QLatin1String("!"))
            QVERIFY_THROWS_EXCEPTION(EConvertError, TFMXUtils::HexToString(hex));
        else
            QCOMPARE(TFMXUtils::HexToString(hex), text);
    }

    void replaceHexToString_data()
    {
        QTest::addColumn<QString>("escaped");
        QTest::addColumn<QString>("plain");   // "!" for a conversion error
        QTest::newRow("spaces and accents") << S("\"S\\u00E3o\\u0020Paulo\\u002C\\u0020Tr\\u00EAs\"")
                                            << S("\"São Paulo, Três\"");
        // Each occurrence of an escape is replaced, not only the first one found.
        QTest::newRow("the same escape everywhere") << S("a\\u0020b\\u0020c") << S("a b c");
        // Escaped quotes and backslashes are left alone, since turning them into bare characters
        // would end the JSON text early or change its meaning.
        QTest::newRow("quote and backslash stay") << S("\"a\\\"b\\\\c\"") << S("\"a\\\"b\\\\c\"");
        QTest::newRow("short control escapes stay") << S("a\\nb\\tc") << S("a\\nb\\tc");
        // A four-digit escape of a control character also stays, because JSON does not allow such
        // a character bare inside a text.
        QTest::newRow("other control escapes stay") << S("a\\u0001b") << S("a\\u0001b");
        QTest::newRow("code above 255") << S("\\u20AC\\u0020") << S("€ ");
        // A character beyond the 16-bit range is written as two escapes. Both halves have to be
        // turned and kept side by side to give the one character, which is four bytes in UTF-8.
        QTest::newRow("pair of surrogate escapes") << S("\\uD83D\\uDC02") << QString::fromUtf8("\xF0\x9F\x90\x82");
        QTest::newRow("nothing to replace") << S("{\"a\":1}") << S("{\"a\":1}");
        QTest::newRow("data backslash followed by u") << S("C:\\\\users") << S("!");
        QTest::newRow("bad digits") << S("\\u00ZZ") << S("!");
        // An escape needs four digits. One that the end of the text cuts short is an error, just
        // like one with wrong digits, and is not left in place.
        QTest::newRow("cut short") << S("a\\u00") << S("!");
    }
    void replaceHexToString()
    {
        QFETCH(QString, escaped);
        QFETCH(QString, plain);
        if (plain == QLatin1String("!"))
            QVERIFY_THROWS_EXCEPTION(EConvertError, TFMXUtils::ReplaceHexToString(escaped));
        else
            QCOMPARE(TFMXUtils::ReplaceHexToString(escaped), plain);
    }

    void replaceCommaTextAndRemoveAcento()
    {
        // The quotes go and the commas stay, so a quoted list becomes a plain one.
        QCOMPARE(TFMXUtils::ReplaceCommaText(S("\"a\",\"b\"")), QStringLiteral("a,b"));
        QCOMPARE(TFMXUtils::RemoveAcento(QStringLiteral("São Paulo, Ação Ç ü")), QStringLiteral("Sao Paulo, Acao C u"));
        // A character with no unaccented counterpart becomes a question mark, so the length stays
        // the same but the character is lost.
        QCOMPARE(TFMXUtils::RemoveAcento(QStringLiteral("5€")), QStringLiteral("5?"));
    }

    // ---- rules of the client ----

    void communicationMessage_data()
    {
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("message");
        const QString located = QStringLiteral("Socket Error - Servidor não Localizado");
        // The words are looked for anywhere in the error and in any letter case. When found, the
        // whole text is replaced, so the number and the reason given by the transport do not reach
        // the message.
        QTest::newRow("transport text") << QStringLiteral("Socket Error # 111 Connection refused") << located;
        QTest::newRow("lower case") << QStringLiteral("socket error: reset") << located;
        QTest::newRow("upper case") << QStringLiteral("SOCKET ERROR") << located;
        QTest::newRow("mixed case inside") << QStringLiteral("falha: SoCkEt ErRoR 10061") << located;
        QTest::newRow("timeout stays") << QStringLiteral("Read timed out.") << QStringLiteral("Read timed out.");
        // The two words must stand together with one blank between them; the colon here is enough
        // to leave the text as it came.
        QTest::newRow("words apart stay") << QStringLiteral("Socket: Error") << QStringLiteral("Socket: Error");
    }
    void communicationMessage()
    {
        QFETCH(QString, error);
        QFETCH(QString, message);
        QCOMPARE(MensagemErroComunicacao(error), message);
    }

    void logTimeHasTwoBlanks()
    {
        // Day, month and hour are padded to two digits and the clock has 24 hours. The fifth of
        // March is used because swapping day and month would show: 05/03 against 03/05.
        QCOMPARE(DataHoraLog(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9))), QStringLiteral("05/03/2024  14:07:09"));
        QCOMPARE(DataHoraLog(QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59))), QStringLiteral("31/12/2024  23:59:59"));
    }

    void logEntry_data()
    {
        QTest::addColumn<QString>("response");
        // The column named tells which rule applies to an answer without msg, and barcode picks
        // the kind of integration. When writes is false no log entry is made, and the columns
        // after it are left blank because they are not compared.
        QTest::addColumn<bool>("named");
        QTest::addColumn<bool>("barcode");
        QTest::addColumn<bool>("writes");
        QTest::addColumn<QString>("situacao");
        QTest::addColumn<bool>("keepsJson");
        QTest::addColumn<QString>("mensagem");
        const QString ok = QStringLiteral("Executada"), falhou = QStringLiteral("Falha na Execução");
        QTest::newRow("empty") << QString() << false << false << false << QString() << false << QString();
        QTest::newRow("blank") << QStringLiteral("  ") << false << false << false << QString() << false << QString();
        QTest::newRow("success") << S("{\"msg\":\"OK\",\"success\":true}") << false << false << true << ok << true << S("OK");
        QTest::newRow("false") << S("{\"msg\":\"x\",\"success\":false}") << false << false << true << falhou << true << S("x");
        // The member success may be a text: "false" counts as a failure, as the boolean does, and
        // so does the empty text in the next case.
        QTest::newRow("text false") << S("{\"msg\":\"x\",\"success\":\"false\"}") << false << false << true << falhou << true << S("x");
        QTest::newRow("empty success") << S("{\"msg\":\"x\",\"success\":\"\"}") << false << false << true << falhou << true << S("x");
        // Without success the outcome is unknown, and nothing is logged even though there is a
        // message.
        QTest::newRow("no success member") << S("{\"msg\":\"x\"}") << false << false << false << QString() << false << QString();
        // With success but no msg, the two modes differ. The connection case logs the whole answer
        // as its message; the named case takes the error member, and if that is missing too it
        // logs nothing.
        QTest::newRow("no msg, connection: whole text") << S("{\"success\":true,\"error\":\"e\"}") << false << false
                                                         << true << ok << true << S("{\"success\":true,\"error\":\"e\"}");
        QTest::newRow("no msg, named: error member") << S("{\"success\":true,\"error\":\"e\"}") << true << false
                                                      << true << ok << true << S("e");
        QTest::newRow("no msg nor error, named") << S("{\"success\":true}") << true << false << false << QString() << false << QString();
        // An answer that cannot be read as a JSON object is still logged, as a failure. Its text
        // goes to the message and the JSON field stays empty, so that field holds only answers
        // that could be read.
        QTest::newRow("not JSON") << S("Erro interno") << false << false << true << falhou << false << S("Erro interno");
        QTest::newRow("array is not an object") << S("[1]") << false << false << true << falhou << false << S("[1]");
        QTest::newRow("quote in message") << S("{\"msg\":\"Lote \"X\"\",\"success\":false}") << false << false << true
                                          << falhou << false << S("{\"msg\":\"Lote \"X\"\",\"success\":false}");
        // For a bar code that succeeded, the message is a fixed text in place of msg. On failure
        // the next case keeps msg, since that is where the reason stands.
        QTest::newRow("barcode success") << S("{\"msg\":\"{}\",\"success\":true}") << false << true << true << ok << true
                                         << S("Código Solicitado com Sucesso");
        QTest::newRow("barcode failure") << S("{\"msg\":\"x\",\"success\":false}") << false << true << true << falhou << true << S("x");
        // A msg that is a number is logged as its JSON form, two places within quotes, so the
        // quotes become part of the message. The number 1 in success counts as true.
        QTest::newRow("real message") << S("{\"msg\":12.5,\"success\":1}") << false << false << true << ok << true << S("\"12.50\"");
        // Too deep to read: kept as a text that is not JSON, the process intact.
        const QString profundo = S("{\"success\":true,\"msg\":") + QStringLiteral("[").repeated(20000)
                                 + QStringLiteral("]").repeated(20000) + QLatin1Char('}');
        QTest::newRow("msg nested 20000 deep") << profundo << false << false << true << falhou << false << profundo;
    }
    void logEntry()
    {
        QFETCH(QString, response);
        QFETCH(bool, named);
        QFETCH(bool, barcode);
        QFETCH(bool, writes);
        QFETCH(QString, situacao);
        QFETCH(bool, keepsJson);
        QFETCH(QString, mensagem);
        const auto e = MontaEntradaLog(response, named,
                                       barcode ? TIntegracao::tiCodigoDeBarra : TIntegracao::tiCorrelacionamento);
        // Whether there is an entry is compared first. The return after it keeps the later lines
        // from reading through an empty optional when no entry was expected.
        QCOMPARE(e.has_value(), writes);
        if (!e) return;
        QCOMPARE(e->situacao, situacao);
        // The JSON field holds either the answer exactly as received or nothing; it is never a
        // rewritten form of it.
        QCOMPARE(e->jsonRetorno, keepsJson ? response : QString());
        QCOMPARE(e->mensagemRetorno, mensagem);
    }

    void failureJson()
    {
        // A failure of the transport is given the same msg and success members that a service
        // answer has, so it can be logged by the same rules: success false gives the failed
        // status, and msg the message.
        QCOMPARE(TFMXEcoTrace::MontaJSONFalha(QStringLiteral("Read timed out.")),
                 S("{\"msg\":\"Read timed out.\",\"success\":false}"));
        QCOMPARE(TFMXEcoTrace::MontaJSONFalha(S("Lote \"X\"")), S("{\"msg\":\"Lote \"X\"\",\"success\":false}"));
    }

    void hostAndPort_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("porta");
        QTest::newRow("host and port") << S("https://ecotrace.local:8443") << S("ecotrace.local") << S("8443");
        QTest::newRow("port and path") << S("https://ecotrace.local:8443/api") << S("ecotrace.local") << S("8443/api");
        // The port is whatever follows the colon after the host, up to ten characters, with the
        // path included: "8443/api/v1/x" is cut to "8443/api/v". It is text, not a number.
        QTest::newRow("port text cut at 10") << S("http://h:8443/api/v1/x") << S("h") << S("8443/api/v");
        // Without a port there is no colon to end the host, so the path stays with the host and
        // the port is empty.
        QTest::newRow("no port, path kept") << S("https://ecotrace.local/api") << S("ecotrace.local/api") << QString();
        QTest::newRow("no //") << S("xh:80") << S("h") << S("80");
        QTest::newRow("empty") << QString() << QString() << QString();
    }
    void hostAndPort()
    {
        QFETCH(QString, url);
        QFETCH(QString, host);
        QFETCH(QString, porta);
        const auto [h, p] = HostEPortaDaURL(url);
        QCOMPARE(h, host);
        QCOMPARE(p, porta);
    }

    void cnpjAndSlaughterDate()
    {
        // Dots, slash and hyphen are removed and the 14 digits remain. Blanks are not punctuation
        // here, as the next line shows.
        QCOMPARE(CnpjSemPontuacao(QStringLiteral("12.345.678/0001-95")), QStringLiteral("12345678000195"));
        QCOMPARE(CnpjSemPontuacao(QStringLiteral("12 345")), QStringLiteral("12 345"));
        // The date comes in with the year first and goes out with the day first, both with
        // slashes.
        QCOMPARE(FormataDataAbate(QStringLiteral("2024/03/15")), QStringLiteral("15/03/2024"));
    }

    // What the resource look-up finds on the server: the API by its name in
    // any letter case when no id is given, by the id alone otherwise; the
    // name is taken as a literal, whatever quotes or "%2" it holds. The
    // catalogued EcoTrace statement finds what the built one does.
    void resourceLookUp_data()
    {
        QTest::addColumn<bool>("catalogada");   // the catalog's statement instead of a built one
        QTest::addColumn<QString>("api");
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("recurso");
        QTest::addColumn<QStringList>("linhas");   // resource id|API id|resource|address
        // Each expected row is its four values joined by a bar, so a single comparison covers the
        // number of rows and their contents.
        const QStringList ecotrace{S("11|1|EscalaAbate|/e/1")};
        QTest::newRow("by name") << false << S("ECOTRACE") << 0 << S("EscalaAbate") << ecotrace;
        QTest::newRow("the catalog's statement") << true << QString() << 0 << S("EscalaAbate") << ecotrace;
        QTest::newRow("name in another case") << false << S("ecoTrace") << 0 << S("EscalaAbate") << ecotrace;
        // The name holds the two things that could upset building the statement: a quote, which
        // ends an SQL literal unless doubled, and %2, which a chained QString::arg would take for
        // a place to fill.
        QTest::newRow("name with a quote and %2") << false << S("O'Brien %2") << 0 << S("EscalaAbate")
                                                  << QStringList{S("71|7|EscalaAbate|/e/7")};
        // If the quote ended the literal, the OR would hold for every API and rows would come
        // back. As a literal it is just a name that no API has, so the list is empty.
        QTest::newRow("a quote cannot widen the search") << false << S("x') OR ('a' = 'a") << 0 << S("EscalaAbate")
                                                         << QStringList{};
        // Name and id point to different APIs here, 1 and 8. The id wins, and the name is not used
        // as a second condition, or nothing would be found.
        QTest::newRow("the id, whatever the name") << false << S("ECOTRACE") << 8 << S("EscalaAbate")
                                                   << QStringList{S("81|8|EscalaAbate|/e/8")};
        QTest::newRow("an unknown id") << false << S("ECOTRACE") << 99 << S("EscalaAbate") << QStringList{};
        // CancelaPeso exists, but only under API 8. The resource must belong to the API that was
        // found, not merely have the right name.
        QTest::newRow("a resource of another API") << false << S("ECOTRACE") << 0 << S("CancelaPeso")
                                                   << QStringList{};
        // The whole name must match; the beginning of ECOTRACE is not enough.
        QTest::newRow("no API of that name") << false << S("ECO") << 0 << S("EscalaAbate") << QStringList{};
    }
    void resourceLookUp()
    {
        QFETCH(bool, catalogada);
        QFETCH(QString, api);
        QFETCH(int, id);
        QFETCH(QString, recurso);
        QFETCH(QStringList, linhas);
        // This runs again for each case, so both tables are emptied first and the ids can be
        // inserted anew. Resources are deleted before the APIs they point to and inserted after
        // them, an order that also holds under a foreign key. The doubled quote in O''Brien is how
        // SQL writes one quote. EscalaAbate is given to all three APIs so that a wrong API shows
        // in the result.
        test::execNative(conn_, QStringLiteral(
            "DELETE FROM korva_mat.integracao_recurso; DELETE FROM korva_mat.integracao_api;"
            "INSERT INTO korva_mat.integracao_api (id_integracao_api, nome) VALUES"
            " (1, 'ECOTRACE'), (7, 'O''Brien %2'), (8, 'OUTRA');"
            "INSERT INTO korva_mat.integracao_recurso (id_integracao_recurso, id_integracao_api, nome_recurso,"
            " stored_procedure) VALUES (11, 1, 'EscalaAbate', '/e/1'), (71, 7, 'EscalaAbate', '/e/7'),"
            " (81, 8, 'EscalaAbate', '/e/8'), (82, 8, 'CancelaPeso', '/c/8')"));
        // The catalogued statement already names its API, so api and id play no part in that case.
        // Either statement takes the resource name as the parameter bound below, and they must
        // return the same columns for the loop to read.
        db::Query q(conn_, catalogada ? QString::fromUtf8(sql::SQL_BuscaRecurso_ECOTRACE) : BuscaRecursoSql(api, id));
        q.bind(QStringLiteral("NOME_RECURSO"), recurso, db::ParamType::String);
        q.open();
        QStringList got;
        // Both first and next tell whether there is a row, so a search that finds nothing skips
        // the loop and leaves an empty list, which the cases without a match expect.
        for (bool more = q.first(); more; more = q.next())
            got << QStringList{q.value(QStringLiteral("ID_INTEGRACAO_RECURSO")).toString(),
                               q.value(QStringLiteral("ID_INTEGRACAO_API")).toString(),
                               q.value(QStringLiteral("NOME_RECURSO")).toString(),
                               q.value(QStringLiteral("STORED_PROCEDURE")).toString()}
                       .join(u'|');
        QCOMPARE(got, linhas);
    }
};

// Supplies a main function with a core application only, so the test runs without a display. The
// class is declared in a source file and not in a header, which is why the generated moc file has
// to be included after it.
QTEST_GUILESS_MAIN(TestEcoTraceDados)
#include "tst_ecotrace_dados.moc"
