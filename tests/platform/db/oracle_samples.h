/*
 * Collects Oracle statements as compile-time text and pairs each with a name, so that a test can
 * walk the whole set in one loop. Most constants are views of the text the module itself sends, so
 * a change there reaches the samples without an edit here. The others are written out, either
 * because a routine puts them together at run time or because a search wraps a caller's statement.
 * They all end up in one table at the bottom, and a new statement needs both its constant and a
 * row there.
 */
#pragma once
// The module's Oracle statements for the translation's tests and benchmark:
// the module's own constants, plus the texts routines build at run time and
// a few statements the framework wraps around a caller's.

#include "data/RotinasComuns_Sql.h"
#include "data/U_Global_Library_Sql.h"
#include "ecotrace/UFMXAutenticacao_Sql.h"
#include "ecotrace/UMetodosECOTRACE_Sql.h"
#include "peripherals/U_Rotinas7_Sql.h"
#include "printing/U_EtiquetaZPLD7_Sql.h"
#include "station/U_PontoControlePesquisaLote_Sql.h"
#include "station/U_PontoControleRastreabilidade1_Sql.h"

#include <string_view>

namespace rastro::db::samples {

// A string_view copies nothing: it points at the module's constant, which lives as long as the
// program. The alias also lets the sample have a name that differs from the module's.
inline constexpr std::string_view AgeLegend = station::sql::SQL_LegendaIdade;

inline constexpr std::string_view CarregaParametros = station::sql::SQL_CarregaParametros;

inline constexpr std::string_view Q_LoteAbate = station::sql::Q_LoteAbate;

inline constexpr std::string_view Q_LoteAbateAutomaticoEscala = station::sql::Q_LoteAbateAutomaticoEscala;

inline constexpr std::string_view Q_SeqLote = station::sql::Q_SeqLote;

inline constexpr std::string_view Q_SeqGlobal = station::sql::Q_SeqGlobal;

inline constexpr std::string_view Q_SiglaRastreabilidade = station::sql::Q_SiglaRastreabilidade;

inline constexpr std::string_view Q_SequenciaGerada = station::sql::Q_SequenciaGerada;

inline constexpr std::string_view Q_PesquisaLote = station::sql::Q_PesquisaLote;

inline constexpr std::string_view Q_14Digitos = station::sql::Q_14Digitos;

inline constexpr std::string_view Q_SISBOV = station::sql::Q_SISBOV;

inline constexpr std::string_view Q_SISBOVLote = station::sql::Q_SISBOVLote;

inline constexpr std::string_view Q_VerificaCracha = station::sql::Q_VerificaCracha;

// One-line statements of the data module, the common routines, the label,
// peripheral and EcoTrace code.
inline constexpr std::string_view SetNlsParameters = data::sql::SQL_SetNlsParameters;
// This statement and the next belong together: the first sets the session's company and the second
// reads it back.
inline constexpr std::string_view SetEmpresa = data::sql::SQL_SetEmpresa;
inline constexpr std::string_view EmpresaAtual = data::sql::SQL_EmpresaAtual;
// The sequence's name is part of the text and cannot be bound, so the sample stands for a family
// of statements that differ in that name.
inline constexpr std::string_view ProximoValorSequence =
    "SELECT KORVA_PEC.SQ_REGISTRO_ABATE.NEXTVAL SEQUENCIAL FROM DUAL";
inline constexpr std::string_view DataHoraServidor = data::sql::SQL_DataHoraServidor;
inline constexpr std::string_view LimpaClausulaIn = data::sql::SQL_LimpaClausulaIn;
// The three inserts share the parameter names CHAVE and DADOS and differ in the column that takes
// the value: NUMERO, DATA or CARACTER. The line breaks and stray blanks inside the text belong to
// the sample, so do not tidy them.
inline constexpr std::string_view InsereClausulaInNumero =
    "INSERT INTO KORVA.CLAUSULA_IN ( CHAVE , \r\nNUMERO ) \r\nVALUES ( :CHAVE , :DADOS )";
inline constexpr std::string_view InsereClausulaInData =
    "INSERT INTO KORVA.CLAUSULA_IN ( CHAVE , \r\nDATA )\r\nVALUES ( :CHAVE , :DADOS )";
inline constexpr std::string_view InsereClausulaInCaracter =
    "INSERT INTO KORVA.CLAUSULA_IN ( CHAVE , \r\nCARACTER ) \r\nVALUES ( :CHAVE , :DADOS )";
inline constexpr std::string_view RegistraUsoLayout = data::sql::SQL_RegistraUsoLayout;
// The parameter is a number, :1, where the other texts written out here use names, so this sample
// covers placeholders that begin with a digit.
inline constexpr std::string_view BuscaValorCampo =
    "SELECT SQL FROM KORVA_VEN.LAYOUT_EXP WHERE ID_LAYOUT_EXP = :1\r\nAND (ATIVO = 1)";
// The column read is part of the text, as a column name cannot be bound. There is no WHERE clause,
// so the statement returns as many rows as the table has.
inline constexpr std::string_view ValorConfiguracao =
    "SELECT BUSCAR_SEQ_RASTREABILIDADE FROM KORVA.CONFIG_KORVA";
inline constexpr std::string_view TipoLeitor = station::sql::SQL_TipoLeitor;
inline constexpr std::string_view Q_TestaMetodo = station::sql::Q_TestaMetodo;
// From here on several samples have names unlike the module's constants, such as this one for
// SQL_ResolucaoImpressora. Look for the module's name on the right-hand side.
inline constexpr std::string_view ResolucaoZebra = printing::sql::SQL_ResolucaoImpressora;
inline constexpr std::string_view LayoutEtiqueta = printing::sql::SQL_LayoutEtiqueta;
inline constexpr std::string_view ParametroBalanca = peripherals::sql::SQL_CarregaParametrizacaoPeriferico;
inline constexpr std::string_view EmpresaCnpj = ecotrace::sql::SQL_CnpjEmpresa;
inline constexpr std::string_view CredenciaisApi = ecotrace::sql::SQL_CredenciaisAPI;
inline constexpr std::string_view InsereLogEcotrace = ecotrace::sql::SQL_InserirLogEcotrace;
inline constexpr std::string_view GravaCarcacaPesagem = ecotrace::sql::SQL_GravaCarcacaPesagem;

// Statements the framework builds around a caller's statement. The caller
// statements here are examples over tables of the module.
inline constexpr std::string_view PesquisaGlobalBusca =
    "SELECT * FROM (\r\n"
    "SELECT I.CODIGO_IDADE, I.DESCRICAO FROM KORVA_PEC.IDADE I\r\n"
    ")\r\n"
    "/* Clausula WHERE */\r\n"
    "WHERE UPPER(\"DESCRICAO\") LIKE 'DENTE%' \r\n"
    "/* Clausula ORDER BY */\r\n"
    "ORDER BY \"CODIGO_IDADE\"";
// The caller's statement becomes the derived table T. A block comment does not end a clause, so
// the AND after the ORDER BY remark still continues the WHERE, and a row must pass both
// conditions. The quoted "DESCRICAO" matches the unquoted column inside because Oracle folds
// unquoted names to upper case.
inline constexpr std::string_view PesquisaReportBusca =
    "SELECT T.*  FROM (\r\n"
    "SELECT M.SIGLA, M.DESCRICAO, M.ATIVO FROM KORVA_PEC.MOTIVO_DESCLASSIFICACAO M\r\n"
    ") T \r\n"
    "/* Clausula WHERE */\r\n"
    "WHERE UPPER(\"DESCRICAO\") LIKE '%IDADE%' \r\n"
    "/* Clausula ORDER BY */\r\n"
    "AND ATIVO = 1";
// An old-style label layout (two fields of register 1, a constant of register 2).
inline constexpr std::string_view EtiquetaLayoutAntigo =
    "SELECT RPAD(TRIM(TO_CHAR(\"SEQUENCIA_ABATE\", '0000', 'NLS_NUMERIC_CHARACTERS='',.''')), 6) AS X1, "
    "RPAD(\"NUMERO_BRINCO\", 15) AS X1, RPAD('LOTE', 5) AS X2   FROM ("
    "SELECT R.SEQUENCIA_ABATE, R.NUMERO_BRINCO FROM KORVA_PEC.REGISTRO_ABATE R "
    "WHERE R.ID_REGISTRO_ABATE = :ID_REGISTRO_ABATE)";
// A layout without fields: the outer SELECT yields one null column named LINHA for each row of the
// inner query and uses none of its columns. The record id is still a parameter to bind.
inline constexpr std::string_view EtiquetaLayoutVazio =
    "SELECT NULL LINHA FROM (SELECT R.SEQUENCIA_ABATE FROM KORVA_PEC.REGISTRO_ABATE R "
    "WHERE R.ID_REGISTRO_ABATE = :ID_REGISTRO_ABATE)";

// Both members are views and own no text, so a Sample must be built from literals or constants
// that outlive it, as the rows below are.
struct Sample {
    // Repeats the constant's identifier, so a sample named in a test's output can be found here by
    // a plain search.
    std::string_view name;
    std::string_view sql;
};

// Every statement above, in the order of the code that sends them.
inline constexpr Sample all[] = {
    {"SetNlsParameters", SetNlsParameters},
    {"SetEmpresa", SetEmpresa},
    {"EmpresaAtual", EmpresaAtual},
    {"ProximoValorSequence", ProximoValorSequence},
    {"DataHoraServidor", DataHoraServidor},
    {"LimpaClausulaIn", LimpaClausulaIn},
    {"InsereClausulaInNumero", InsereClausulaInNumero},
    {"InsereClausulaInData", InsereClausulaInData},
    {"InsereClausulaInCaracter", InsereClausulaInCaracter},
    {"RegistraUsoLayout", RegistraUsoLayout},
    {"BuscaValorCampo", BuscaValorCampo},
    {"ValorConfiguracao", ValorConfiguracao},
    {"AgeLegend", AgeLegend},
    {"CarregaParametros", CarregaParametros},
    {"TipoLeitor", TipoLeitor},
    {"Q_LoteAbate", Q_LoteAbate},
    {"Q_LoteAbateAutomaticoEscala", Q_LoteAbateAutomaticoEscala},
    {"Q_SeqLote", Q_SeqLote},
    {"Q_SeqGlobal", Q_SeqGlobal},
    {"Q_SiglaRastreabilidade", Q_SiglaRastreabilidade},
    {"Q_SequenciaGerada", Q_SequenciaGerada},
    {"Q_PesquisaLote", Q_PesquisaLote},
    {"Q_14Digitos", Q_14Digitos},
    {"Q_SISBOV", Q_SISBOV},
    {"Q_SISBOVLote", Q_SISBOVLote},
    {"Q_VerificaCracha", Q_VerificaCracha},
    {"Q_TestaMetodo", Q_TestaMetodo},
    {"ResolucaoZebra", ResolucaoZebra},
    {"LayoutEtiqueta", LayoutEtiqueta},
    {"EtiquetaLayoutAntigo", EtiquetaLayoutAntigo},
    {"EtiquetaLayoutVazio", EtiquetaLayoutVazio},
    {"ParametroBalanca", ParametroBalanca},
    {"EmpresaCnpj", EmpresaCnpj},
    {"CredenciaisApi", CredenciaisApi},
    {"InsereLogEcotrace", InsereLogEcotrace},
    {"GravaCarcacaPesagem", GravaCarcacaPesagem},
    {"PesquisaGlobalBusca", PesquisaGlobalBusca},
    {"PesquisaReportBusca", PesquisaReportBusca},
};

} // namespace rastro::db::samples
