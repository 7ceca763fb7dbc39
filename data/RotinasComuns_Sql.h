#pragma once
// Statements of the common routines. Several are built at run time from a
// table, column or sequence name: their fixed pieces are here, and every text
// the module builds from them is here whole, joined from the same pieces, so
// the catalog tries exactly what is sent.

#include "platform/db/statement_catalog.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace rastro::data {

const db::StatementList &rotinasComunsStatements();

} // namespace rastro::data

namespace rastro::data::sql {

namespace detail {
// Joins string literals at compile time; the result ends in '\0'.
template <std::size_t... N>
constexpr auto junta(const char (&...partes)[N])
{
    std::array<char, (N + ...) - sizeof...(N) + 1> texto{};
    std::size_t i = 0;
    ((std::copy_n(partes, N - 1, texto.begin() + i), i += N - 1), ...);
    return texto;
}
} // namespace detail

inline constexpr const char SQL_EmpresaAtual[] = "select KORVA.PKG_KORVA.Get_Empresa EMPRESA from dual";

inline constexpr const char SQL_DataHoraServidor[] = "SELECT SYSDATE \"Data\" FROM DUAL";

inline constexpr const char SQL_LimpaClausulaIn[] = "DELETE KORVA.CLAUSULA_IN WHERE CHAVE = :Chave";

// Three lines joined with line breaks, as the routine adds them one by one.
inline constexpr const char SQL_RegistraUsoLayout[] =
    " begin \n"
    "   korva_ven.pkg_layout_exp.setar_data_utilizacao(:id_layout_exp); \n"
    " end; ";

// InsereClausulaIn: the first line, one column line chosen by the value's
// type, the last line.
inline constexpr const char SQL_InsereClausulaIn_Inicio[] = "INSERT INTO KORVA.CLAUSULA_IN ( CHAVE , ";
inline constexpr const char SQL_InsereClausulaIn_ColunaNumero[] = "NUMERO ) ";
inline constexpr const char SQL_InsereClausulaIn_ColunaData[] = "DATA )";
inline constexpr const char SQL_InsereClausulaIn_ColunaCaracter[] = "CARACTER ) ";
inline constexpr const char SQL_InsereClausulaIn_Valores[] = "VALUES ( :CHAVE , :DADOS )";

inline constexpr auto SQL_InsereClausulaIn_Numero = detail::junta(
    SQL_InsereClausulaIn_Inicio, "\n", SQL_InsereClausulaIn_ColunaNumero, "\n", SQL_InsereClausulaIn_Valores);
inline constexpr auto SQL_InsereClausulaIn_Data = detail::junta(
    SQL_InsereClausulaIn_Inicio, "\n", SQL_InsereClausulaIn_ColunaData, "\n", SQL_InsereClausulaIn_Valores);
inline constexpr auto SQL_InsereClausulaIn_Caracter = detail::junta(
    SQL_InsereClausulaIn_Inicio, "\n", SQL_InsereClausulaIn_ColunaCaracter, "\n", SQL_InsereClausulaIn_Valores);

// ValorConfiguracao: "SELECT " + column + the end below. The columns read.
inline constexpr const char SQL_ValorConfiguracao_Fim[] = " FROM KORVA.CONFIG_KORVA";

inline constexpr auto SQL_ValorConfiguracao_BuscarSeqRastreabilidade =
    detail::junta("SELECT ", "BUSCAR_SEQ_RASTREABILIDADE", SQL_ValorConfiguracao_Fim);
inline constexpr auto SQL_ValorConfiguracao_TipoSequenciaAbate =
    detail::junta("SELECT ", "TIPO_SEQUENCIA_ABATE", SQL_ValorConfiguracao_Fim);
inline constexpr auto SQL_ValorConfiguracao_CodigoPaisEmpresa =
    detail::junta("SELECT ", "codigo_pais_empresa", SQL_ValorConfiguracao_Fim);

// ProximoValorSequence: "SELECT " + trimmed sequence name + the end below.
// The plant's sequences.
inline constexpr const char SQL_ProximoValorSequence_Fim[] = ".NEXTVAL SEQUENCIAL FROM DUAL";

inline constexpr auto SQL_ProximoValorSequence_RegistroAbate =
    detail::junta("SELECT ", "KORVA_PEC.SQ_REGISTRO_ABATE", SQL_ProximoValorSequence_Fim);
inline constexpr auto SQL_ProximoValorSequence_HistoricoAnomalia =
    detail::junta("SELECT ", "KORVA_PEC.SQ_HISTORICO_ANOMALIA", SQL_ProximoValorSequence_Fim);
inline constexpr auto SQL_ProximoValorSequence_ArquivosGrfImpressao =
    detail::junta("SELECT ", "korva_pcp.sq_arquivos_grf_impressao", SQL_ProximoValorSequence_Fim);

// BuscaValorCampo: "SELECT " + column + " FROM " + table + " WHERE " + key
// column + " = :1" and, with a condition, a second line "AND (" + condition +
// ")"; the key binds with its own type. The look-up the module makes: the
// label layout's SQL by the layout id given as text, active layouts only.
inline constexpr auto SQL_BuscaValorCampo_SqlLayoutExp = detail::junta(
    "SELECT ", "SQL", " FROM ", "KORVA_VEN.LAYOUT_EXP", " WHERE ", "ID_LAYOUT_EXP", " = :1", "\n",
    "AND (", "ATIVO = 1", ")");

} // namespace rastro::data::sql
