/*
 * Turns dataset rows into JSON request bodies, driven by the mapping lists at the top.
 * DataSetParaJSONObjeto converts the current row and DataSetParaJSONArray walks all rows; both
 * rely on ObjetoDaLinha, which asks memberOf for the value of each list entry. memberOf looks the
 * column up by name and picks the converter for the entry's JSON type, and that converter then
 * branches on the column's database type. A column the dataset lacks gives an empty value of the
 * right type, while a value that cannot be converted raises EConvertError and ends the whole body.
 */
#include "ecotrace/UMapeamentoDadosParaJSON.h"

#include "ecotrace/FMXUtils.h"
#include "platform/db/query.h"
#include "platform/host/formats.h"
#include "platform/json/json_reader.h"

#include <QDateTime>

#include <cmath>
#include <limits>
#include <optional>

namespace rastro::ecotrace {

using T = TJSONTipoCampo;

// Entry order matters: ObjetoDaLinha adds the members to the object in this sequence.
const TListaMapeamento MapeamentoCorrelacionamento{
    {"data_abate", "v_dt_abate", T::tpDate},
    {"st_forn_cpf_cnpj", "v_forn_cpf_cnpj", T::tpString},
    {"st_forn_ie", "v_forn_ie", T::tpString},
    {"forn_nfs", "v_forn_nfes", T::tpString},
    {"nr_lote_abate", "v_nr_lote_abate", T::tpString},
    {"nr_sequencial", "v_nr_sequencial", T::tpInteger},
    {"nr_sequencial_final", "v_nr_sequencial_final", T::tpInteger},
    {"id_escala_abate", "v_nr_escala_abate", T::tpInteger},
};

// peso and id_destino_mercado are tpNumeric and so can keep a fraction; a tpInteger entry rounds a
// Double column to a whole number.
const TListaMapeamento MapeamentoClassificacaoAbate{
    {"id_acabamento", "in_id_acabamento", T::tpInteger},
    {"id_conformacao", "in_id_conformacao", T::tpInteger},
    {"id_contusao", "in_flag_contusao", T::tpInteger},
    {"data_abate", "in_dt_abate", T::tpDate},
    {"id_destino_abate", "in_id_destino_abate", T::tpInteger},
    {"id_destino_mercado", "in_id_destino_mercado", T::tpNumeric},
    {"st_genero_animal", "in_st_genero_animal", T::tpString},
    {"st_forn_cpf_cnpj", "in_st_forn_cpf_cnpj", T::tpString},
    {"id_escala_abate", "in_nr_escala_abate", T::tpInteger},
    {"id_empresa_abate", "in_id_empresa_abate", T::tpString},
    {"st_forn_ie", "in_st_forn_ie", T::tpString},
    {"id_status_integracao", "in_id_status_integracao", T::tpInteger},
    {"nr_banda", "in_nr_banda", T::tpInteger},
    {"id_maturidade", "in_id_maturidade", T::tpInteger},
    {"nr_lote_abate", "in_nr_lote_abate", T::tpString},
    {"id_raca", "in_id_raca", T::tpInteger},
    {"nr_sequencial", "in_nr_sequencial", T::tpInteger},
    {"nr_sequencial_final", "in_nr_sequencial_final", T::tpInteger},
    {"st_sisbov", "in_st_sisbov", T::tpString},
    {"st_chip", "in_st_chip", T::tpString},
    {"peso", "in_peso", T::tpNumeric},
    {"in_dif", "in_dif", T::tpString},
    {"cod_barra_ind", "in_cod_barra_ind", T::tpString},
};

// The date column is dt_abate here, not data_abate as in the two lists above; a dataset that
// offers only data_abate would send a null date.
const TListaMapeamento MapeamentoCodigoBarras{
    {"dt_abate", "in_dt_abate", T::tpDate},
    {"nr_sequencial", "in_nr_sequencial", T::tpInteger},
    {"nr_lote_abate", "in_nr_lote_abate", T::tpString},
    {"nr_lado", "in_nr_lado", T::tpInteger},
};

// " " is a column no dataset has: its key always carries the empty value.
const TListaMapeamento MapeamentoEscalaAbate{
    {"NUMERO_ORDEM_PRODUCAO", "nr_op", T::tpString},
    {"DATA_ABATE", "dt_abate", T::tpDate},
    {"CNPJ_FRIGORIFICO", "cnpj_emp_destino", T::tpString},
    {"PROPRIEDADE_RURAL", "faz_nome", T::tpString},
    {"NUMERO_CAR", "faz_num_car", T::tpString},
    {"INCRA", "faz_num_incra", T::tpString},
    {" ", "faz_num_lar_lau", T::tpString},
    {" ", "faz_num_licenca_ambiental", T::tpString},
    {" ", "faz_num_licenca_operacao", T::tpString},
    {"NIRF", "faz_num_nirf", T::tpString},
    {" ", "faz_num_sisbov", T::tpString},
    {"PROPRIEDADE_ENDERECO", "faz_endereco", T::tpString},
    {"PROPRIEDADE_CIDADE", "faz_cidade", T::tpString},
    {"PROPRIEDADE_ESTADO", "faz_estado", T::tpString},
    {"PROPRIEDADE_CEP", "faz_cep", T::tpString},
    {"ID_LOTE_ECOTRACE", "nr_lote_abate", T::tpString},
    {"SEQUENCIA", "nr_escala_abate", T::tpString},
    {"SEQUENCIA_INICIAL_LOTE", "nr_seq_abate", T::tpString},
    {"CURRAIS", "nr_currais", T::tpString},
    {"SIGLA", "mercado", T::tpString},
    {"QUANTIDADE", "qtde", T::tpInteger},
    {"ESPECIE", "tipo_animal", T::tpString},
    {"GTAS", "gtas", T::tpString},
    {"NOME_PRODUTOR", "prod_nome_razaosocial", T::tpString},
    {"CNPJ_PROPRIEDADE", "prod_cpf_cnpj", T::tpString},
    {"INSCRICAO_PRODUTOR", "prod_num_ie", T::tpString},
    {"NUMERO_RG", "prod_rg", T::tpString},
    {"RG_ORGAO_EMISSOR", "prod_rg_orgaoemissor", T::tpString},
    {"DATA_NASCIMENTO_FORNECEDOR", "prod_dt_nascimento", T::tpDate},
    {"ENDERECO", "prod_endereco", T::tpString},
    {"CIDADE", "prod_cidade", T::tpString},
    {"UF", "prod_estado", T::tpString},
    {"CEP", "prod_cep", T::tpString},
    {"E_MAIL", "prod_email", T::tpString},
    {" ", "dt_alteracao_escala", T::tpDate},
    {"NUMERO_MONITORAMENTO_TAC", "id_monitoramento", T::tpString},
};

// CHAVE_ACESSO is written as text, so a long run of digits does not have to fit a 32-bit integer
// or a double.
const TListaMapeamento MapeamentoNotaFiscal{
    {"CHAVE_ACESSO", "chave", T::tpString},
    {"NUMERO_NOTA_FISCAL_PRODUTOR", "numero", T::tpString},
    {"SERIE", "serie", T::tpString},
};

// A wrong column name raises no error: without a CARCACA column, for example, the body still goes
// out with in_nr_banda as 0.
const TListaMapeamento MapeamentoCancelaPeso{
    {"DATA_ABATE", "in_dt_abate", T::tpDate},
    {"SEQUENCIA", "in_nr_sequencial", T::tpInteger},
    {"CARCACA", "in_nr_banda", T::tpInteger},
    {"ID_LOTE_ECOTRACE", "in_nr_lote_abate", T::tpString},
};

const TListaMapeamento MapeamentoAtualizaPesoResgate{
    {"DATA_ABATE", "in_dt_abate", T::tpDate},
    {"SEQUENCIA", "in_nr_sequencial", T::tpInteger},
    {"CARCACA", "in_nr_banda", T::tpInteger},
    {"PESO", "in_peso", T::tpNumeric},
    {"ID_LOTE_ECOTRACE", "in_nr_lote_abate", T::tpString},
};

// Has no lot entry, so the body lacks the in_nr_lote_abate key altogether instead of carrying it
// empty.
const TListaMapeamento MapeamentoAtualizaPeso{
    {"DATA_ABATE", "in_dt_abate", T::tpDate},
    {"SEQUENCIA", "in_nr_sequencial", T::tpInteger},
    {"CARCACA", "in_nr_banda", T::tpInteger},
    {"PESO", "in_peso", T::tpNumeric},
};

namespace {
using db::FieldKind;

// Int64 is left out, which sends it down numericOf's path for real numbers.
bool isSmallInteger(FieldKind k)
{
    return k == FieldKind::Int8 || k == FieldKind::Int16 || k == FieldKind::Int32;
}

// Being noreturn, it lets the converters below end a branch here without returning a value.
[[noreturn]] void conversionError(const char *what, const QString &text)
{
    throw EConvertError(QStringLiteral("'%1' não é %2").arg(text, QString::fromUtf8(what)).toStdString());
}

// Tries the date with seconds, then with minutes, then alone, which gives the start of that day.
// The pattern comes from the host's short date format, so whether a text is accepted depends on
// that setting.
QDateTime dateTimeFromText(const QString &raw)
{
    const QString text = raw.trimmed();
    const QString date = host::shortDateFormat();
    for (const QString &format : {date + QStringLiteral(" HH:mm:ss"), date + QStringLiteral(" HH:mm")}) {
        const QDateTime dt = QDateTime::fromString(text, format);
        if (dt.isValid()) return dt;
    }
    const QDate d = QDate::fromString(text, date);
    if (d.isValid()) return d.startOfDay();
    conversionError("uma data válida", raw);
}

QDateTime dateTimeOf(const db::Query &ds, int col)
{
    const QVariant v = ds.value(col);
    switch (ds.fieldKind(col)) {
    case FieldKind::Date: return v.toDate().startOfDay();
    case FieldKind::DateTime: return v.toDateTime();
    case FieldKind::String: return dateTimeFromText(v.toString());
    // Numeric and other kinds are refused; a number is not taken as a count of days.
    default: conversionError("uma data válida", TextoDaColuna(ds, col));
    }
}

qint32 int32Of(const db::Query &ds, int col)
{
    const QVariant v = ds.value(col);
    // A null counts as 0 whatever the column's type, whereas a non-null empty text is refused
    // further down.
    if (v.isNull()) return 0;
    qint64 n = 0;
    switch (ds.fieldKind(col)) {
    case FieldKind::Int8:
    case FieldKind::Int16:
    case FieldKind::Int32:
    case FieldKind::Int64: n = v.toLongLong(); break;
    case FieldKind::Bool: n = v.toBool() ? 1 : 0; break;
    case FieldKind::Double: {
        // With the default rounding mode, halves go to the even neighbour: 2.5 becomes 2 and 3.5
        // becomes 4.
        const double d = std::nearbyint(v.toDouble());
        // This wide limit only keeps the cast to qint64 defined and stops NaN and infinity; the
        // exact range is checked at the end. 3000000000.0 passes here and is refused there.
        if (!std::isfinite(d) || std::fabs(d) > 4.0e9) conversionError("um valor inteiro válido", TextoDaColuna(ds, col));
        n = qint64(d);
        break;
    }
    case FieldKind::String: {
        bool ok = false;
        // The whole trimmed text must be an integer: " 12 " gives 12, while "12.0" is refused.
        n = v.toString().trimmed().toLongLong(&ok);
        if (!ok) conversionError("um valor inteiro válido", v.toString());
        break;
    }
    default: conversionError("um valor inteiro válido", TextoDaColuna(ds, col));
    }
    // Checked for every branch, so an Int64 or text value too large for 32 bits raises an error
    // instead of wrapping round.
    if (n < std::numeric_limits<qint32>::min() || n > std::numeric_limits<qint32>::max())
        conversionError("um valor inteiro válido", TextoDaColuna(ds, col));
    return qint32(n);
}

json::Value numericOf(const db::Query &ds, int col)
{
    const FieldKind kind = ds.fieldKind(col);
    const QVariant v = ds.value(col);
    // Small integer columns stay JSON integers, their nulls included; the remaining kinds yield
    // reals, so a null there becomes a real 0.
    if (isSmallInteger(kind)) return json::Value::integer(v.isNull() ? 0 : v.toLongLong());
    if (v.isNull()) return json::Value::real(0);
    switch (kind) {
    case FieldKind::Double: return json::Value::real(v.toDouble());
    case FieldKind::Int64: return json::Value::real(double(v.toLongLong()));
    case FieldKind::String: {
        QString text = v.toString().trimmed();
        // A comma counts as the decimal mark only when the text has no point: "12,5" becomes 12.5,
        // but "1.234,5" keeps its comma and is refused.
        if (!text.contains(QLatin1Char('.'))) text.replace(QLatin1Char(','), QLatin1Char('.'));
        bool ok = false;
        const double d = text.toDouble(&ok);
        if (!ok) conversionError("um número válido", v.toString());
        return json::Value::real(d);
    }
    default: conversionError("um número válido", TextoDaColuna(ds, col));
    }
}

bool booleanOf(const db::Query &ds, int col)
{
    const QVariant v = ds.value(col);
    if (v.isNull()) return false;
    switch (ds.fieldKind(col)) {
    case FieldKind::Bool: return v.toBool();
    case FieldKind::Int8:
    case FieldKind::Int16:
    case FieldKind::Int32:
    case FieldKind::Int64: return v.toLongLong() != 0;
    case FieldKind::Double: return v.toDouble() != 0;
    case FieldKind::String: {
        const QString t = v.toString().trimmed();
        // Blank text is false like null, and returning here also protects the t.at(0) below, which
        // needs at least one character.
        if (t.isEmpty()) return false;
        bool numero = false;
        const double d = t.toDouble(&numero);
        // Numbers are tried before letters, so "0" is false and "2" is true. Otherwise the first
        // letter decides in either case: "Sim" and "true" give true, "Não" gives false, and "X"
        // raises an error.
        if (numero) return d != 0;
        const QChar c = t.at(0).toUpper();
        if (c == u'T' || c == u'Y' || c == u'S') return true;
        if (c == u'F' || c == u'N') return false;
        conversionError("um valor lógico válido", t);
    }
    default: conversionError("um valor lógico válido", TextoDaColuna(ds, col));
    }
}

// The member of one item, or nothing for tpMoney.
std::optional<json::Value> memberOf(const db::Query &ds, const TDeDadosParaJSON &item)
{
    const int col = ds.fieldIndex(item.NomeColunaDataSet());
    const TJSONTipoCampo type = item.TipoDoCampoJSON();
    // The key is kept with a neutral value when the column is absent, which is how the " " entries
    // get their empty text or null date. Only tpMoney yields no member at all.
    if (col < 0) {
        switch (type) {
        case T::tpString: return json::Value::string(QString());
        case T::tpNumeric:
        case T::tpInteger: return json::Value::integer(0);
        case T::tpBoolean: return json::Value::boolean(false);
        case T::tpDate:
        case T::tpDateTime: return json::Value::null();
        case T::tpMoney: return std::nullopt;
        }
        // Reached only by a type value outside the enumerators, since each of them returns above.
        return std::nullopt;
    }
    switch (type) {
    case T::tpString: return json::Value::string(TextoDaColuna(ds, col));
    case T::tpNumeric: return numericOf(ds, col);
    case T::tpInteger: return json::Value::integer(int32Of(ds, col));
    case T::tpBoolean: return json::Value::boolean(booleanOf(ds, col));
    case T::tpDate:
        // Tested on the text before any date conversion, because dateTimeFromText raises an error
        // for blank text; a blank date is thus sent as null.
        if (TextoDaColuna(ds, col).trimmed().isEmpty()) return json::Value::null();
        return json::Value::string(dateTimeOf(ds, col).toString(QStringLiteral("yyyy-MM-dd")));
    case T::tpDateTime:
        if (TextoDaColuna(ds, col).trimmed().isEmpty()) return json::Value::null();
        // Writes milliseconds but no zone offset, so the text alone does not say which zone it is
        // in.
        return json::Value::string(dateTimeOf(ds, col).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")));
    case T::tpMoney: return std::nullopt;
    }
    return std::nullopt;
}
} // namespace

QString TextoDaColuna(const db::Query &ADataSet, int AColuna)
{
    // The peer reads numbers with a decimal point, whatever the workstation's.
    return host::valueText(ADataSet.value(AColuna), QLocale::c());
}

// Reads the row the dataset stands on and does not move it, so the caller must position it first.
json::Object ObjetoDaLinha(const db::Query &ADataSet, const TListaMapeamento &AMapeamento)
{
    json::Object object;
    for (int i = 0; i < AMapeamento.Count(); ++i) {
        const TDeDadosParaJSON &item = AMapeamento.Items(i);
        // An entry without a value is skipped together with its key.
        if (std::optional<json::Value> v = memberOf(ADataSet, item)) object.add(item.NomeColunaAPI(), *v);
    }
    return object;
}

QString DataSetParaJSONObjeto(db::Query *ADataSet, const TListaMapeamento &AMapeamento,
                              const QString &ANotasFiscais, bool AAdicionaNotas)
{
    // No dataset gives an empty string, not an empty JSON object, so a caller can tell the two
    // apart.
    if (!ADataSet) return QString();
    json::Object object = ObjetoDaLinha(*ADataSet, AMapeamento);
    // The notes are parsed so that they nest as an array instead of appearing as one quoted
    // string. The text is read only when AAdicionaNotas is set, and the key comes after the mapped
    // members.
    if (AAdicionaNotas) object.add(QStringLiteral("notas_fiscais"), json::fromParsed(json::parseArray(ANotasFiscais)));
    return object.text();
}

QString DataSetParaJSONArray(db::Query *ADataSet, const TListaMapeamento &AMapeamento)
{
    if (!ADataSet) return QString();
    json::Array array;
    // Starts from the first row wherever the dataset stood and leaves it at the end. A dataset
    // without rows gives an array without elements, and one bad value in any row abandons the
    // whole array.
    for (ADataSet->first(); !ADataSet->eof(); ADataSet->next()) array.append(ObjetoDaLinha(*ADataSet, AMapeamento));
    return array.text();
}

} // namespace rastro::ecotrace
