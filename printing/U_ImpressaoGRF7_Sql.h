#pragma once
// Statements of the GRF graphics loading dialog.

#include "platform/db/statement_catalog.h"

namespace rastro::printing {

const db::StatementList &impressaoGRF7Statements();

} // namespace rastro::printing

namespace rastro::printing::sql {

// Every package, unticked; the ticks live only in the dialog.
inline constexpr const char Q_Grf[] = R"SQL(
SELECT 0 SELECIONADO, P.*
  FROM KORVA_PCP.PACOTE_GRF P
 ORDER BY P.ID_PACOTE_GRF
)SQL";

// The layouts handed over under scratch key 99.
inline constexpr const char Q_Layout[] = R"SQL(
SELECT L.ID_LAYOUT_EXP, L.DESCRICAO
  FROM KORVA_VEN.LAYOUT_EXP L
 WHERE L.ID_LAYOUT_EXP IN (SELECT C.NUMERO FROM KORVA.CLAUSULA_IN C WHERE C.CHAVE = 99)
 ORDER BY L.ID_LAYOUT_EXP
)SQL";

// The packages those layouts need.
inline constexpr const char Q_ExpGRF[] = R"SQL(
SELECT G.ID_PACOTE_GRF
  FROM KORVA_VEN.LAYOUT_EXP_GRF G
 WHERE G.ID_LAYOUT_EXP IN (SELECT C.NUMERO FROM KORVA.CLAUSULA_IN C WHERE C.CHAVE = 99)
 ORDER BY G.ID_PACOTE_GRF
)SQL";

// The files of the packages chosen under scratch key 1, in a stable order.
inline constexpr const char Q_GrfItem[] = R"SQL(
SELECT A.*, P.DESCRICAO DESCRICAO_PACOTE
  FROM KORVA_PCP.ARQUIVOS_GRF A
  JOIN KORVA_PCP.PACOTE_GRF P ON P.ID_PACOTE_GRF = A.ID_PACOTE_GRF
 WHERE A.ID_PACOTE_GRF IN (SELECT C.NUMERO FROM KORVA.CLAUSULA_IN C WHERE C.CHAVE = 1)
 ORDER BY A.ID_PACOTE_GRF, A.ID_ARQUIVOS_GRF
)SQL";

// One row per file sent, committed at once.
inline constexpr const char Q_InsereLogGrf[] = R"SQL(
BEGIN
  INSERT INTO korva_pcp.arquivos_grf_impressao
         (id_arquivos_grf_impressao, id_arquivos_grf, descricao_pacote, nome_arquivo,
          data_impressao, usuario_impressao, estacao_trabalho, porta_impressao)
  VALUES (korva_pcp.sq_arquivos_grf_impressao.NEXTVAL, :id_arquivos_grf, :descricao_pacote, :nome_arquivo,
          SYSDATE, :usuario_impressao, :estacao_trabalho, :porta_impressao);
  COMMIT;
END;
)SQL";

} // namespace rastro::printing::sql
