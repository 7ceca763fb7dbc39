#pragma once
// Statements of the station screen, as the plant's Oracle runs them.

#include "platform/db/statement_catalog.h"

namespace rastro::station {

// Every statement of the station folder (this screen and the lot search dialog).
const db::StatementList &stationStatements();

} // namespace rastro::station

namespace rastro::station::sql {

// Age legend shown beside the age band field, one line per band.
inline constexpr const char SQL_LegendaIdade[] = R"SQL(
SELECT (I.CODIGO_IDADE || ' - ' || I.DESCRICAO) LEGENDA
  FROM KORVA_PEC.IDADE I
 ORDER BY I.MESES_INICIO
)SQL";

// Station parameters of the company (EMPRESA), with the label layout's state.
inline constexpr const char SQL_CarregaParametros[] = R"SQL(
SELECT UTILIZA_SEQ_ESCALA_ABATE, PERMITE_ALTERAR_SEQ_ABATE,
       PONTO_LEITURA_CRACHA_RASTREAB, METODO_IDENTIFICA_ANIMAL_ABATE,
       ID_LAYOUT_ETQ_IDENTIFICA_ABATE, MODO_DESCLASSIFICACAO_RASTREAB,
       MOTIVO_DESCLASSIFICA_CANALETA, LIMPA_BRINCO_PRIMEIRO_PONTO,
       OBRIGA_RACA_PRIMEIRO_PONTO, INFORMA_GENERO_PRIMEIRO_PONTO,
       nvl(TOLERANCIA_MES,0) TOLERANCIA_MES, UTILIZA_TOLERANCIA_DESCL_IDADE,
       L.ATIVO LAYOUT_ATIVO, L.NOVO_LAYOUT, P.INFORMAR_VEICULO_PONTO1,
       P.EXIBIR_QUADRO_PONTO1, P.PONTO_DESCLASS_CRONOLOGIA,
       nvl(P.NAO_ALTERA_CLASSIF_PONTO_ANT,0) NAO_ALTERA_CLASSIF_PONTO_ANT
  FROM KORVA_PEC.PARAMETROS P, KORVA_VEN.LAYOUT_EXP L
 WHERE P.ID_LAYOUT_ETQ_IDENTIFICA_ABATE = L.ID_LAYOUT_EXP(+)
   AND P.CODIGO_EMPRESA = :EMPRESA
)SQL";

// Reader type of this workstation's peripheral row.
inline constexpr const char SQL_TipoLeitor[] =
    " SELECT tipo_leitor    FROM korva_pcp.parametro_balanca   WHERE estacao        = :estacao     AND codigo_empresa = :codigo_empresa ";

// Figures of one lot; QUANTIDADE_CABECAS_ABATIDAS counts its records of every date.
inline constexpr const char Q_LoteAbate[] = R"SQL(
SELECT
      L.ID_LOTE_ABATE,
      L.SEQUENCIA SEQUENCIA_LOTE,
      L.NUMERO_LOTE,
      L.ID_ORDEM_COMPRA_GADO,
      DL.SIGLA  SIGLA_DESTINO,
      NVL(d_rebaixa.sigla,DL.SIGLA)  SIGLA_DESTINO_REBAIXADA ,
      DL.UTILIZA_CRONOLOGIA   DESTINO_UTILIZA_CRONOLOGIA,
      DL.FORMA_CLASSIFICACAO_CRONOLOGIA FORMA_CLASSIFICACAO_CRONOLOGIA ,
      DL.EXIGENCIA_CRONOLOGIA  EXIGENCIA_CRONOLOGIA ,
      DL.MES_MININO_CRONOLOGIA  MES_MININO_CRONOLOGIA  ,
      DL.MES_MAXIMO_CRONOLOGIA  MES_MAXIMO_CRONOLOGIA ,
      DL.MOTIVO_DESCLASS_CRONOLOGIA  MOTIVO_DESCLASS_CRONOLOGIA  ,
      SUM(C.QUANTIDADE) OVER (PARTITION BY L.SEQUENCIA) QUANTIDADE_CABECAS,
      (SELECT COUNT(RA.SEQUENCIA_ABATE)
         FROM KORVA_PEC.REGISTRO_ABATE RA
        WHERE RA.ID_LOTE_ABATE = L.ID_LOTE_ABATE) QUANTIDADE_CABECAS_ABATIDAS ,
      sum(DECODE(E.SEXO , 'M' , C.QUANTIDADE ,0 )) over (partition by l.id_lote_abate) QTDE_MACHO ,
      sum(DECODE(E.SEXO , 'F' , C.QUANTIDADE ,0 )) over (partition by l.id_lote_abate) QTDE_FEMEA
 FROM KORVA_PEC.DESTINO_ABATE DL,
      KORVA_PEC.LOTE_ABATE_CURRAL C,
      KORVA_PEC.LOTE_ABATE L ,
      KORVA_PEC.ITEM_RECEBIMENTO_GADO IT ,
      KORVA_PEC.ESPECIE_GADO E ,
      (SELECT :ID_LOTE_ABATE id_lote_abate ,
              D.SIGLA ,
              D.UTILIZA_CRONOLOGIA ,
              D.FORMA_CLASSIFICACAO_CRONOLOGIA,
              D.EXIGENCIA_CRONOLOGIA ,
              D.MES_MININO_CRONOLOGIA ,
              D.MES_MAXIMO_CRONOLOGIA ,
              D.MOTIVO_DESCLASS_CRONOLOGIA
        FROM korva_pec.destino_abate D
        WHERE id_destino_abate = korva_pec.pkg_historico_anomalia_dia.retorna_proxima_procedencia(0,
                                                                               0,
                                                                               :ID_LOTE_ABATE)  ) d_rebaixa
WHERE C.ID_LOTE_ABATE            = L.ID_LOTE_ABATE
  AND L.ID_DESTINO_ABATE         = DL.ID_DESTINO_ABATE (+)
  AND d_rebaixa.id_lote_abate (+) = l.id_lote_abate
  AND IT.ID_ITEM_RECEBIMENTO_GADO = C.ID_ITEM_RECEBIMENTO_GADO
  AND IT.ID_ESPECIE_GADO          = E.ID_ESPECIE_GADO
  AND L.ID_LOTE_ABATE            = :ID_LOTE_ABATE
)SQL";

// The lot of the day whose sequence block holds the next slaughter sequence.
inline constexpr const char Q_LoteAbateAutomaticoEscala[] = R"SQL(
SELECT
       V.*,
       (SELECT COUNT(RA.SEQUENCIA_ABATE)
          FROM KORVA_PEC.REGISTRO_ABATE RA
         WHERE RA.DATA_ABATE    = :DATA_ABATE
           AND RA.ID_LOTE_ABATE = V.ID_LOTE_ABATE) QUANTIDADE_CABECAS_ABATIDAS
  FROM(
       SELECT V.*,
              (V.MAXIMA_SEQ_LOTE - V.QUANTIDADE_CABECAS + 1) MINIMA_SEQ,
              (CASE WHEN V.SEQUENCIA_LIDA BETWEEN (V.MAXIMA_SEQ_LOTE - V.QUANTIDADE_CABECAS + 1) AND V.MAXIMA_SEQ_LOTE THEN 1 ELSE 0 END) ACHOU
         FROM(
               SELECT V.ID_LOTE_ABATE,
                      V.SEQUENCIA_LOTE,
                      V.NUMERO_LOTE,
                      V.QUANTIDADE_CABECAS,
                      V.ID_ORDEM_COMPRA_GADO,
                      V.SIGLA_DESTINO SIGLA_DESTINO ,
                      NVL(D.SIGLA, V.SIGLA_DESTINO) SIGLA_DESTINO_REBAIXADA ,
                      V.DESTINO_UTILIZA_CRONOLOGIA DESTINO_UTILIZA_CRONOLOGIA ,
                      V.FORMA_CLASSIFICACAO_CRONOLOGIA  FORMA_CLASSIFICACAO_CRONOLOGIA  ,
                      V.EXIGENCIA_CRONOLOGIA EXIGENCIA_CRONOLOGIA   ,
                      V.MES_MININO_CRONOLOGIA  MES_MININO_CRONOLOGIA   ,
                      V.MES_MAXIMO_CRONOLOGIA  MES_MAXIMO_CRONOLOGIA   ,
                      V.MOTIVO_DESCLASS_CRONOLOGIA  MOTIVO_DESCLASS_CRONOLOGIA ,
                      SUM(V.QUANTIDADE_CABECAS) OVER (ORDER BY V.SEQUENCIA_LOTE rows unbounded preceding ) MAXIMA_SEQ_LOTE,
                      (SELECT NVL(MAX(SEQUENCIA_ABATE),0) + 1
                         FROM KORVA_PEC.REGISTRO_ABATE R
                        WHERE R.DATA_ABATE         = :DATA_ABATE
                          AND R.CODIGO_EMPRESA     = DECODE(:EMPRESA_SEQUENCIA,0,R.CODIGO_EMPRESA, :EMPRESA_SEQUENCIA) ) SEQUENCIA_LIDA,
                      V.QTDE_MACHO ,
                      V.QTDE_FEMEA
                 FROM(
                       SELECT DISTINCT
                              L.ID_LOTE_ABATE,
                              L.SEQUENCIA SEQUENCIA_LOTE,
                              L.NUMERO_LOTE,
                              SUM(C.QUANTIDADE) OVER (PARTITION BY L.ID_LOTE_ABATE) QUANTIDADE_CABECAS,
                              L.ID_ORDEM_COMPRA_GADO,
                              DL.SIGLA SIGLA_DESTINO,
                              DL.UTILIZA_CRONOLOGIA DESTINO_UTILIZA_CRONOLOGIA,
                              DL.FORMA_CLASSIFICACAO_CRONOLOGIA ,
                              dL.EXIGENCIA_CRONOLOGIA  ,
                              dL.MES_MININO_CRONOLOGIA   ,
                              DL.MES_MAXIMO_CRONOLOGIA  ,
                              dL.MOTIVO_DESCLASS_CRONOLOGIA ,
                              (KORVA_PEC.PKG_HISTORICO_ANOMALIA_DIA.RETORNA_PROXIMA_PROCEDENCIA( 0, 0, L.ID_LOTE_ABATE ) ) ID_DESTINO_ABATE_REBAIXADO  ,
                              sum(DECODE(E.SEXO , 'M' , C.QUANTIDADE ,0 )) over(partition by l.id_lote_abate ) QTDE_MACHO ,
                              sum(DECODE(E.SEXO , 'F' , C.QUANTIDADE ,0 )) over(partition by l.id_lote_abate )  QTDE_FEMEA
                         FROM KORVA_PEC.RECEBIMENTO_GADO R,
                              KORVA_PEC.ITEM_RECEBIMENTO_GADO I,
                              KORVA_PEC.LOTE_ABATE_CURRAL C,
                              KORVA_PEC.LOTE_ABATE L,
                              KORVA_PEC.ORDEM_COMPRA_GADO O,
                              KORVA_PEC.DESTINO_ABATE DL  ,
                              KORVA_PEC.ESPECIE_GADO E
                        WHERE R.ID_RECEBIMENTO_GADO      = I.ID_RECEBIMENTO_GADO
                          AND I.ID_ITEM_RECEBIMENTO_GADO = C.ID_ITEM_RECEBIMENTO_GADO
                          AND C.ID_LOTE_ABATE            = L.ID_LOTE_ABATE
                          AND R.ID_ORDEM_COMPRA_GADO     = O.ID_ORDEM_COMPRA_GADO
                          AND L.ID_DESTINO_ABATE         = DL.ID_DESTINO_ABATE (+)
                          AND I.ID_ESPECIE_GADO          = E.ID_ESPECIE_GADO
                          AND O.CODIGO_EMPRESA           = :EMPRESA
                          AND L.DATA                     = :DATA_ABATE
                     )V ,
                   KORVA_PEC.DESTINO_ABATE D
                  WHERE D.ID_DESTINO_ABATE (+)  = V.ID_DESTINO_ABATE_REBAIXADO
             )V
      )V  WHERE V.ACHOU = 1
)SQL";

// Last sequence used in a lot and the first number of its block.
inline constexpr const char Q_SeqLote[] = R"SQL(
SELECT  SEQ_LIDA_LOTE,
       (MAXIMA_SEQ_LOTE - QUANTIDADE + 1) MINIMA_SEQ
FROM(
SELECT V.*,
       SUM(QUANTIDADE) OVER (ORDER BY V.SEQUENCIA rows unbounded preceding ) MAXIMA_SEQ_LOTE,
       (SELECT NVL(MAX(SEQUENCIA_ABATE),0)
          FROM KORVA_PEC.REGISTRO_ABATE R
         WHERE R.ID_LOTE_ABATE = V.ID_LOTE_ABATE) SEQ_LIDA_LOTE
FROM(
       SELECT DISTINCT
              L.SEQUENCIA,
              L.ID_LOTE_ABATE,
              R.ID_ORDEM_COMPRA_GADO,
              SUM(C.QUANTIDADE) OVER (PARTITION BY L.ID_LOTE_ABATE) QUANTIDADE
         FROM KORVA_PEC.RECEBIMENTO_GADO R,
              KORVA_PEC.ITEM_RECEBIMENTO_GADO I,
              KORVA_PEC.LOTE_ABATE_CURRAL C,
              KORVA_PEC.LOTE_ABATE L,
              KORVA_PEC.ORDEM_COMPRA_GADO O
        WHERE R.ID_RECEBIMENTO_GADO      = I.ID_RECEBIMENTO_GADO
          AND I.ID_ITEM_RECEBIMENTO_GADO = C.ID_ITEM_RECEBIMENTO_GADO
          AND C.ID_LOTE_ABATE            = L.ID_LOTE_ABATE
          AND R.ID_ORDEM_COMPRA_GADO     = O.ID_ORDEM_COMPRA_GADO
          AND O.CODIGO_EMPRESA           = :CODIGO_EMPRESA
          AND O.DATA_ABATE               = :DATA
)V
ORDER BY V.SEQUENCIA
)WHERE ID_LOTE_ABATE = :ID_LOTE_ABATE
)SQL";

// Highest sequence of the day; CODIGO_EMPRESA 0 counts every company.
inline constexpr const char Q_SeqGlobal[] = R"SQL(
SELECT
       NVL(MAX(RA.SEQUENCIA_ABATE),0) SEQUENCIAL_ABATE
  FROM KORVA_PEC.REGISTRO_ABATE RA
 WHERE DATA_ABATE     = :DATA
   AND CODIGO_EMPRESA =  DECODE(:CODIGO_EMPRESA,0, CODIGO_EMPRESA, :CODIGO_EMPRESA)
)SQL";

// Special identification texts of the lot's destination.
inline constexpr const char Q_SiglaRastreabilidade[] = R"SQL(
SELECT V.SIGLA ,
       V.IDENTIFICACAO_SIGLA
  FROM KORVA_PEC.V_SIGLA_IDENT_RASTREABILIDADE V ,
       KORVA_PEC.LOTE_ABATE LO
 WHERE V.ID_DESTINO_PROCEDENCIA = LO.ID_DESTINO_ABATE
   AND LO.ID_LOTE_ABATE         = :ID_LOTE_ABATE
)SQL";

// The day's records for the generated-sequences grid, newest first.
inline constexpr const char Q_SequenciaGerada[] = R"SQL(
SELECT TMP.*
  FROM(
      SELECT r.sequencia_abate,
             la.Sequencia numero_lote,
             r.numero_brinco ,
             d.sigla ,
             r.id_registro_abate,
             la.id_lote_abate,
             r.idade_meses,
             i.descricao idade_descricao,
             r.sexo
        FROM korva_pec.registro_abate r,
             korva_pec.lote_abate la ,
             korva_pec.destino_abate d,
             korva_pec.idade i
       WHERE i.id_idade = r.id_idade
         and r.data_abate = :data_abate
         AND r.codigo_empresa = :codigo_empresa
         AND r.id_lote_abate = la.id_lote_abate
         and nvl(r.PROCEDENCIA_CALHA, la.id_destino_abate)  = d.id_destino_abate
         AND la.id_destino_abate IS NOT NULL
        UNION ALL
       SELECT r.sequencia_abate,
             la.Sequencia numero_lote,
             r.numero_brinco ,
             '' sigla ,
             r.id_registro_abate,
             la.id_lote_abate,
             r.idade_meses,
             i.descricao idade_descricao,
             r.sexo
        FROM korva_pec.registro_abate r,
             korva_pec.lote_abate la,
             korva_pec.idade i
       WHERE i.id_idade = r.id_idade
         and r.data_abate = :data_abate
         AND r.codigo_empresa = :codigo_empresa
         AND r.id_lote_abate = la.id_lote_abate
         AND la.id_destino_abate IS  NULL
      ) TMP
 ORDER BY TMP.id_registro_abate desc
)SQL";

// The unrecorded DIA with this SISBOV short number, most recent slaughter date first.
inline constexpr const char Q_14Digitos[] = R"SQL(
select t.*
  from(
      SELECT  NUMERO_DIA,
             SISBOV ,
             DATA_ABATE ,
             count(*) over(partition by data_abate) qtde_data
        FROM (
              SELECT NUMERO_DIA,
                     SUBSTR(D.NUMERO_DIA, 8,6) SISBOV,
                     O.DATA_ABATE
                FROM KORVA_PEC.DIA D ,
                     KORVA_PEC.GTA GTA,
                     KORVA_PEC.RECEBIMENTO_GADO R,
                     KORVA_PEC.ORDEM_COMPRA_GADO O
               WHERE D.ID_GTA                    = GTA.ID_GTA
                 AND GTA.ID_RECEBIMENTO_GADO     = R.ID_RECEBIMENTO_GADO
                 AND R.ID_ORDEM_COMPRA_GADO      = O.ID_ORDEM_COMPRA_GADO
                 AND NOT EXISTS (SELECT 1
                                   FROM KORVA_PEC.REGISTRO_ABATE R
                                  WHERE R.ID_DIA  = D.ID_DIA)
                 AND LENGTH(D.NUMERO_DIA) = 14
               union all
               SELECT NUMERO_DIA,
                     SUBSTR(D.NUMERO_DIA,10,6) SISBOV ,
                     O.DATA_ABATE
                FROM KORVA_PEC.DIA D ,
                     KORVA_PEC.GTA GTA,
                     KORVA_PEC.RECEBIMENTO_GADO R,
                     KORVA_PEC.ORDEM_COMPRA_GADO O
               WHERE D.ID_GTA                    = GTA.ID_GTA
                 AND GTA.ID_RECEBIMENTO_GADO     = R.ID_RECEBIMENTO_GADO
                 AND R.ID_ORDEM_COMPRA_GADO      = O.ID_ORDEM_COMPRA_GADO
                 AND NOT EXISTS (SELECT 1
                                   FROM KORVA_PEC.REGISTRO_ABATE R
                                  WHERE R.ID_DIA  = D.ID_DIA)
                 AND LENGTH(NUMERO_DIA) = 16
             )
       WHERE SISBOV = :SISBOV
       order by data_abate desc
      )t
where rownum = 1
)SQL";

// Unrecorded DIAs with this short number on the company's orders of the day.
inline constexpr const char Q_SISBOV[] = R"SQL(
SELECT  NUMERO_DIA,
       SISBOV,
       COUNT(NUMERO_DIA) OVER() QUANTIDADE
  FROM (
        SELECT NUMERO_DIA,
               SUBSTR(D.NUMERO_DIA, 10,6) SISBOV
          FROM KORVA_PEC.DIA D
         WHERE NOT EXISTS (SELECT 1 FROM KORVA_PEC.REGISTRO_ABATE R
                                   WHERE R.ID_DIA = D.ID_DIA)
           AND D.ID_GTA IN (SELECT G.ID_GTA
                              FROM KORVA_PEC.GTA G,
                                    KORVA_PEC.RECEBIMENTO_GADO R,
                                    KORVA_PEC.ORDEM_COMPRA_GADO O
                              WHERE G.ID_RECEBIMENTO_GADO  = R.ID_RECEBIMENTO_GADO
                                AND R.ID_ORDEM_COMPRA_GADO = O.ID_ORDEM_COMPRA_GADO
                                AND O.DATA_ABATE           = :DATA_ABATE
                                AND O.CODIGO_EMPRESA       = :EMPRESA)
       )
 WHERE SISBOV = :SISBOV
)SQL";

// The same short number among the DIAs of the lot's receivings.
inline constexpr const char Q_SISBOVLote[] = R"SQL(
SELECT  NUMERO_DIA
  FROM (
        SELECT NUMERO_DIA,
               SUBSTR(D.NUMERO_DIA, 10,6) SISBOV
          FROM KORVA_PEC.DIA D,
               KORVA_PEC.GTA G,
               KORVA_PEC.RECEBIMENTO_GADO R,
               KORVA_PEC.ITEM_RECEBIMENTO_GADO I,
               KORVA_PEC.LOTE_ABATE_CURRAL C
         WHERE NOT EXISTS (SELECT 1 FROM KORVA_PEC.REGISTRO_ABATE R
                                   WHERE R.ID_DIA = D.ID_DIA)
           AND D.ID_GTA                   = G.ID_GTA
           AND G.ID_RECEBIMENTO_GADO      = R.ID_RECEBIMENTO_GADO
           AND R.ID_RECEBIMENTO_GADO      = I.ID_RECEBIMENTO_GADO
           AND I.ID_ITEM_RECEBIMENTO_GADO = C.ID_ITEM_RECEBIMENTO_GADO
           AND C.ID_LOTE_ABATE            = :LOTE
       )
 WHERE SISBOV = :SISBOV
)SQL";

// Whether a badge number was already recorded on the slaughter date.
inline constexpr const char Q_VerificaCracha[] = R"SQL(
SELECT 1
  FROM KORVA_PEC.REGISTRO_ABATE R
 WHERE R.CRACHA     = :BRINCO
   AND R.DATA_ABATE = :DATA
)SQL";

// Presence of the EcoTrace integration: opened when the screen is shown.
inline constexpr const char Q_TestaMetodo[] =
    "select id_integracao_api from korva_mat.integracao_api where nome = 'ECOTRACE'";

} // namespace rastro::station::sql
