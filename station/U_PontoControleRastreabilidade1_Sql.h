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

// The day's records of the company with ids above :desde, as the grid's
// window of recent ids sees them: how many and the sum of their ids up to
// :ate and above :novo, and the newest id; the grid compares these with the
// last look to tell whether rows it shows were committed late or removed.
// On each row of the grid's records above :ate, which come with them in one
// look; a single row with no record when there are none.
inline constexpr const char Q_SequenciaGeradaJanela[] = R"SQL(
SELECT TMP.*, J.QTDE_ATE, J.SOMA_ATE, J.QTDE_NOVO, J.SOMA_NOVO, J.MAXIMO
  FROM (
      SELECT COUNT(CASE WHEN R.ID_REGISTRO_ABATE <= :ate THEN 1 END) QTDE_ATE,
             NVL(SUM(CASE WHEN R.ID_REGISTRO_ABATE <= :ate THEN R.ID_REGISTRO_ABATE END), 0) SOMA_ATE,
             COUNT(CASE WHEN R.ID_REGISTRO_ABATE > :novo THEN 1 END) QTDE_NOVO,
             NVL(SUM(CASE WHEN R.ID_REGISTRO_ABATE > :novo THEN R.ID_REGISTRO_ABATE END), 0) SOMA_NOVO,
             MAX(R.ID_REGISTRO_ABATE) MAXIMO
        FROM KORVA_PEC.REGISTRO_ABATE R
       WHERE R.DATA_ABATE = :data_abate
         AND R.CODIGO_EMPRESA = :codigo_empresa
         AND R.ID_REGISTRO_ABATE > :desde
      ) J
  LEFT JOIN (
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
         AND r.id_registro_abate > :ate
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
         AND r.id_registro_abate > :ate
      ) TMP ON 1 = 1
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

// Q_14Digitos up to the date being worked: asked when Q_14Digitos found
// its short number on a later day's order only.
inline constexpr const char Q_14DigitosAteData[] = R"SQL(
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
         AND DATA_ABATE <= :DATA_ABATE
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


// ------------------------------------------------------------ lists

// Breeds for the breed list, with the code the breed command card carries.
inline constexpr const char Q_Raca[] = R"SQL(
SELECT R.ID_RACA, R.CODIGO_RACA, R.DESCRICAO
  FROM KORVA_PEC.RACA R
 ORDER BY R.DESCRICAO
)SQL";

// Motives offered for manual disqualification on the line.
inline constexpr const char Q_MotivoDesclassificacao[] = R"SQL(
SELECT M.SIGLA, substr(M.DESCRICAO , 1,20) DESCRICAO
  FROM KORVA_PEC.MOTIVO_DESCLASSIFICACAO M
 WHERE M.VISIB_CALHA = 1
   AND NVL(M.ATIVO,1) = 1
 ORDER BY M.SIGLA
)SQL";

// Active species whose genus is in scratch list 10, of the sex asked ("X":
// any); only those bought on the lot's order unless the lot's company
// slaughters genera it did not buy.
inline constexpr const char Q_Genero[] = R"SQL(
SELECT E.ID_ESPECIE_GADO, E.DESCRICAO
  FROM KORVA_PEC.ESPECIE_GADO E
 WHERE E.ATIVO = 1
   AND E.ID_GENERO IN (SELECT C.NUMERO FROM KORVA.CLAUSULA_IN C WHERE C.CHAVE = 10)
   AND (E.SEXO = :SEXO OR :SEXO = 'X')
   AND (EXISTS (SELECT 1
                  FROM KORVA_PEC.LOTE_ABATE L
                  JOIN KORVA_PEC.ORDEM_COMPRA_GADO O ON O.ID_ORDEM_COMPRA_GADO = L.ID_ORDEM_COMPRA_GADO
                  JOIN KORVA_PEC.PARAMETROS P ON P.CODIGO_EMPRESA = O.CODIGO_EMPRESA
                 WHERE L.ID_LOTE_ABATE = :ID_LOTE_ABATE
                   AND P.ABATE_GENERO_NAO_NEGOCIADO = 1)
        OR EXISTS (SELECT 1
                     FROM KORVA_PEC.LOTE_ABATE L
                     JOIN KORVA_PEC.ITEM_ORDEM_COMPRA_GADO IO ON IO.ID_ORDEM_COMPRA_GADO = L.ID_ORDEM_COMPRA_GADO
                    WHERE L.ID_LOTE_ABATE = :ID_LOTE_ABATE
                      AND IO.ID_ESPECIE_GADO = E.ID_ESPECIE_GADO))
 ORDER BY E.DESCRICAO
)SQL";

// Genera valid for an age band (0: any band) among the species asked (0: any):
// those linked to the band and those linked to no band at all.
inline constexpr const char Q_ValidaIdadeGenero[] = R"SQL(
SELECT DISTINCT G.ID_GENERO
  FROM KORVA_PEC.GENERO G
  JOIN KORVA_PEC.ESPECIE_GADO E ON E.ID_GENERO = G.ID_GENERO
 WHERE (E.ID_ESPECIE_GADO = :ID_ESPECIE_GADO OR :ID_ESPECIE_GADO = 0)
   AND (EXISTS (SELECT 1
                  FROM KORVA_PEC.GENERO_IDADE GI
                 WHERE GI.ID_GENERO = G.ID_GENERO
                   AND (GI.ID_IDADE = :ID_IDADE OR :ID_IDADE = 0))
        OR NOT EXISTS (SELECT 1 FROM KORVA_PEC.GENERO_IDADE GI WHERE GI.ID_GENERO = G.ID_GENERO))
)SQL";

inline constexpr const char Q_Tipificacao[] = R"SQL(
SELECT T.ID_TIPIFICACAO_CARCACA, T.DESCRICAO
  FROM KORVA_PEC.TIPIFICACAO_CARCACA T
 WHERE T.ATIVO = 1
 ORDER BY T.DESCRICAO
)SQL";

inline constexpr const char Q_Qualidade[] = R"SQL(
SELECT Q.ID_QUALIDADE_CARCACA, Q.DESCRICAO
  FROM KORVA_PEC.QUALIDADE_CARCACA Q
 ORDER BY Q.DESCRICAO
)SQL";

// Reception stamps of the trucks that brought the lot's cattle, each with the
// first receiving that carries it.
inline constexpr const char Q_Carimbo[] = R"SQL(
SELECT EQ.CARIMBO_RECEPCAO, C.ID_LOTE_ABATE, MIN(R.ID_RECEBIMENTO_GADO) ID_RECEBIMENTO_GADO
  FROM KORVA_PEC.RECEBIMENTO_GADO R
  JOIN KORVA_PEC.ITEM_RECEBIMENTO_GADO I ON I.ID_RECEBIMENTO_GADO = R.ID_RECEBIMENTO_GADO
  JOIN KORVA_PEC.LOTE_ABATE_CURRAL C ON C.ID_ITEM_RECEBIMENTO_GADO = I.ID_ITEM_RECEBIMENTO_GADO
  JOIN KORVA_FRO.EQUIPAMENTO EQ ON EQ.CODIGO_EQUIPAMENTO = R.EQUIPAMENTO_CODIGO
 WHERE C.ID_LOTE_ABATE = :ID_LOTE_ABATE
 GROUP BY EQ.CARIMBO_RECEPCAO, C.ID_LOTE_ABATE
 ORDER BY EQ.CARIMBO_RECEPCAO
)SQL";

// Whether the company weighs the species.
inline constexpr const char SQL_ExisteClassificacaoPesagem[] = R"SQL(
SELECT 1
  FROM KORVA_PEC.CLASSIFICACAO_PESAGEM CP
 WHERE CP.CODIGO_EMPRESA = :CODIGO_EMPRESA
   AND CP.ID_ESPECIE_GADO = :ID_ESPECIE_GADO
)SQL";

inline constexpr const char SQL_SexoGenero[] = R"SQL(
SELECT E.SEXO SEXO_GENERO
  FROM KORVA_PEC.ESPECIE_GADO E
 WHERE E.ID_ESPECIE_GADO = :ID_ESPECIE_GADO
)SQL";


// Whether the RFID tag was already recorded in the lot.
inline constexpr const char Q_VerificaIdentificadorRFIDLote[] = R"SQL(
SELECT 1
  FROM KORVA_PEC.REGISTRO_ABATE R
 WHERE R.ID_LOTE_ABATE = :LOTE
   AND R.TAG_RFID = :TAG_RFID
)SQL";

// ------------------------------------------------------------ classification

// Whether a motive disqualifies for a destination (no row: it does not count).
inline constexpr const char Q_MotivoDesclassifica[] = R"SQL(
SELECT DM.DESCLASSIFICA
  FROM KORVA_PEC.DESTINO_ABATE_MOTIVO DM
  JOIN KORVA_PEC.DESTINO_ABATE D ON D.ID_DESTINO_ABATE = DM.ID_DESTINO_ABATE
  JOIN KORVA_PEC.MOTIVO_DESCLASSIFICACAO M ON M.SIGLA = DM.MOTIVO_DESCLASSIFICACAO
 WHERE D.SIGLA = :SIGLA_DESTINO
   AND M.SIGLA = :SIGLA_MOTIVO
   AND NVL(M.ATIVO,1) = 1
)SQL";

// Heads per sex and age band on the GTAs of the lot's receivings, and how many
// DIAs those GTAs carry.
inline constexpr const char Q_Gta[] = R"SQL(
SELECT SUM(NVL(G.FAIXA1_M,0) + NVL(G.FAIXA2_M,0) + NVL(G.FAIXA3_M,0) + NVL(G.FAIXA4_M,0) + NVL(G.FAIXA5_M,0)) QTD_MACHO,
       SUM(NVL(G.FAIXA1_F,0) + NVL(G.FAIXA2_F,0) + NVL(G.FAIXA3_F,0) + NVL(G.FAIXA4_F,0) + NVL(G.FAIXA5_F,0)) QTD_FEMEA,
       SUM(G.FAIXA1_M) FAIXA1_M, SUM(G.FAIXA1_F) FAIXA1_F,
       SUM(G.FAIXA2_M) FAIXA2_M, SUM(G.FAIXA2_F) FAIXA2_F,
       SUM(G.FAIXA3_M) FAIXA3_M, SUM(G.FAIXA3_F) FAIXA3_F,
       SUM(G.FAIXA4_M) FAIXA4_M, SUM(G.FAIXA4_F) FAIXA4_F,
       SUM(G.FAIXA5_M) FAIXA5_M, SUM(G.FAIXA5_F) FAIXA5_F,
       NVL(SUM(G.QUANTIDADE_DIA),0) QUANTIDADE_DIA
  FROM (SELECT GT.FAIXA1_M, GT.FAIXA1_F, GT.FAIXA2_M, GT.FAIXA2_F, GT.FAIXA3_M, GT.FAIXA3_F,
               GT.FAIXA4_M, GT.FAIXA4_F, GT.FAIXA5_M, GT.FAIXA5_F,
               (SELECT COUNT(*) FROM KORVA_PEC.DIA D WHERE D.ID_GTA = GT.ID_GTA) QUANTIDADE_DIA
          FROM KORVA_PEC.GTA GT
         WHERE GT.ID_RECEBIMENTO_GADO IN (SELECT I.ID_RECEBIMENTO_GADO
                                            FROM KORVA_PEC.ITEM_RECEBIMENTO_GADO I
                                            JOIN KORVA_PEC.LOTE_ABATE_CURRAL C
                                              ON C.ID_ITEM_RECEBIMENTO_GADO = I.ID_ITEM_RECEBIMENTO_GADO
                                           WHERE C.ID_LOTE_ABATE = :ID_LOTE_ABATE)) G
)SQL";

// Males and females already recorded in the lot, every date.
inline constexpr const char Q_FaixaAnimaisAbatidos[] = R"SQL(
SELECT NVL(SUM(DECODE(R.SEXO, 'M', 1, 0)),0) QTD_MACHO,
       NVL(SUM(DECODE(R.SEXO, 'F', 1, 0)),0) QTD_FEMEA
  FROM KORVA_PEC.REGISTRO_ABATE R
 WHERE R.ID_LOTE_ABATE = :ID_LOTE_ABATE
)SQL";

// The age bands, read once per lot: the band holding an age in months, the
// band of a code and whether a code exists are answered from them.
inline constexpr const char SQL_Idades[] = R"SQL(
SELECT I.ID_IDADE, I.CODIGO_IDADE, I.MESES_INICIO, I.MESES_FIM
  FROM KORVA_PEC.IDADE I
 ORDER BY I.MESES_INICIO
)SQL";

// The breed's slaughter line, or the default lines when it has none.
inline constexpr const char Q_LinhaAbate[] = R"SQL(
SELECT L.ID_LINHA_ABATE
  FROM KORVA_PEC.RACA R
  JOIN KORVA_PEC.LINHA_ABATE L ON L.ID_LINHA_ABATE = R.ID_LINHA_ABATE
 WHERE R.ID_RACA = :ID_RACA
UNION ALL
SELECT L.ID_LINHA_ABATE
  FROM KORVA_PEC.LINHA_ABATE L
 WHERE L.PADRAO = 1
   AND NOT EXISTS (SELECT 1
                     FROM KORVA_PEC.RACA R
                     JOIN KORVA_PEC.LINHA_ABATE L2 ON L2.ID_LINHA_ABATE = R.ID_LINHA_ABATE
                    WHERE R.ID_RACA = :ID_RACA)
)SQL";

// Everything an ear tag is looked up for, in one round trip (one row):
// - the lot's DIA with this number (or short number, characters 10 to 15),
//   the first by id: the GTA reaches the lot through the receiving's pens, or
//   directly when the company registers GTAs on lots;
// - how many records of the slaughter date carry that DIA (LIDOS_DIA), and
//   how many of the lot carry this ear tag where it is not an identification
//   text of the lot's destination (LIDOS_BRINCO);
// - what the pen crew recorded for the lot's animal with this DIA number, the
//   first by id (ID_REGISTRO_CURRAL unset when nothing).
inline constexpr const char SQL_LeituraDoBrinco[] = R"SQL(
SELECT D.ID_DIA,
       D.SEXO,
       NVL(D.IDADE_MESES, TRUNC(months_between(sysdate, D.DATA_NASCIMENTO))) IDADE_MESES,
       D.ID_RACA,
       RA.DESCRICAO DESCRICAO_RACA,
       (SELECT COUNT(*)
          FROM KORVA_PEC.REGISTRO_ABATE R
         WHERE R.DATA_ABATE = :DATA_ABATE
           AND R.ID_DIA = D.ID_DIA) LIDOS_DIA,
       (SELECT COUNT(*)
          FROM KORVA_PEC.REGISTRO_ABATE R
         WHERE R.DATA_ABATE = :DATA_ABATE
           AND R.NUMERO_BRINCO = :DIA
           AND R.ID_LOTE_ABATE = :LOTE
           AND NOT EXISTS (SELECT 1
                             FROM KORVA_PEC.V_SIGLA_IDENT_RASTREABILIDADE V
                             JOIN KORVA_PEC.LOTE_ABATE LO ON LO.ID_DESTINO_ABATE = V.ID_DESTINO_PROCEDENCIA
                            WHERE LO.ID_LOTE_ABATE = R.ID_LOTE_ABATE
                              AND V.IDENTIFICACAO_SIGLA = R.NUMERO_BRINCO)) LIDOS_BRINCO,
       RC.ID_REGISTRO_CURRAL,
       RC.SEXO SEXO_CURRAL,
       RC.ID_IDADE ID_IDADE_CURRAL,
       IC.CODIGO_IDADE CODIGO_IDADE_CURRAL,
       RC.ID_RACA ID_RACA_CURRAL
  FROM (SELECT (SELECT MIN(D.ID_DIA)
                  FROM KORVA_PEC.DIA D
                  JOIN KORVA_PEC.GTA G ON G.ID_GTA = D.ID_GTA
                  JOIN KORVA_PEC.LOTE_ABATE L ON L.ID_LOTE_ABATE = :LOTE
                  JOIN KORVA_PEC.ORDEM_COMPRA_GADO O ON O.ID_ORDEM_COMPRA_GADO = L.ID_ORDEM_COMPRA_GADO
                  LEFT JOIN KORVA_PEC.PARAMETROS P ON P.CODIGO_EMPRESA = O.CODIGO_EMPRESA
                 WHERE (D.NUMERO_DIA = :DIA OR SUBSTR(D.NUMERO_DIA, 10,6) = :DIA)
                   AND ((NVL(P.CADASTRAR_GTA_LOTE_ABATE,0) = 0
                         AND EXISTS (SELECT 1
                                       FROM KORVA_PEC.ITEM_RECEBIMENTO_GADO I
                                       JOIN KORVA_PEC.LOTE_ABATE_CURRAL C
                                         ON C.ID_ITEM_RECEBIMENTO_GADO = I.ID_ITEM_RECEBIMENTO_GADO
                                      WHERE I.ID_RECEBIMENTO_GADO = G.ID_RECEBIMENTO_GADO
                                        AND C.ID_LOTE_ABATE = L.ID_LOTE_ABATE))
                        OR (P.CADASTRAR_GTA_LOTE_ABATE = 1 AND G.ID_LOTE_ABATE = L.ID_LOTE_ABATE))) ID_DIA,
               (SELECT MIN(RC.ID_REGISTRO_CURRAL)
                  FROM KORVA_PEC.REGISTRO_CURRAL RC
                  JOIN KORVA_PEC.DIA D ON D.ID_DIA = RC.ID_DIA
                  JOIN KORVA_PEC.IDADE I ON I.ID_IDADE = RC.ID_IDADE
                 WHERE RC.ID_LOTE_ABATE = :LOTE
                   AND (D.NUMERO_DIA = :DIA OR SUBSTR(D.NUMERO_DIA, 10,6) = :DIA)) ID_REGISTRO_CURRAL
          FROM DUAL) X
  LEFT JOIN KORVA_PEC.DIA D ON D.ID_DIA = X.ID_DIA
  LEFT JOIN KORVA_PEC.RACA RA ON RA.ID_RACA = D.ID_RACA
  LEFT JOIN KORVA_PEC.REGISTRO_CURRAL RC ON RC.ID_REGISTRO_CURRAL = X.ID_REGISTRO_CURRAL
  LEFT JOIN KORVA_PEC.IDADE IC ON IC.ID_IDADE = RC.ID_IDADE
)SQL";

// Pre-slaughter anomalies of the DIA that disqualify for the destination:
// those of its disqualified GTA among the lot's receivings and its own when
// the DIA is disqualified. Every row also carries the descriptions and motives
// joined in the order they were recorded (the GTA's, then the DIA's), and how
// many rows were joined. LISTAGG as a window function (Oracle 11gR2 on):
// WM_CONCAT is gone from the Oracle versions plants run.
inline constexpr const char Q_Desclassificacao[] = R"SQL(
SELECT DISTINCT V.MOTIVO,
       V.RESULTADO_CLASSIFICACAO,
       SUBSTR(LISTAGG(V.DESCRICAO, ',') WITHIN GROUP (ORDER BY V.ORIGEM, V.ID_HISTORICO) OVER (), 1, 100) DESCRICAO,
       SUBSTR(LISTAGG(V.MOTIVO, ',') WITHIN GROUP (ORDER BY V.ORIGEM, V.ID_HISTORICO) OVER (), 1, 40) MOTIVOS_AB,
       COUNT(*) OVER () QTDE_LINHAS
  FROM (SELECT HG.MOTIVO_DESCLASSIFICACAO MOTIVO, HG.RESULTADO_CLASSIFICACAO, M.DESCRICAO,
               0 ORIGEM, HG.ID_HISTORICO_ANOMALIA_GTA ID_HISTORICO
          FROM KORVA_PEC.DIA D
          JOIN KORVA_PEC.GTA G ON G.ID_GTA = D.ID_GTA
          JOIN KORVA_PEC.HISTORICO_ANOMALIA_GTA HG ON HG.ID_GTA = G.ID_GTA
          JOIN KORVA_PEC.MOTIVO_DESCLASSIFICACAO M ON M.SIGLA = HG.MOTIVO_DESCLASSIFICACAO
          JOIN KORVA_PEC.DESTINO_ABATE_MOTIVO DM ON DM.MOTIVO_DESCLASSIFICACAO = M.SIGLA
          JOIN KORVA_PEC.DESTINO_ABATE DA ON DA.ID_DESTINO_ABATE = DM.ID_DESTINO_ABATE
         WHERE D.ID_DIA = :DIA
           AND G.DESCLASSIFICADO = 1
           AND DA.SIGLA = :SIGLA_DESTINO
           AND DM.DESCLASSIFICA = 1
           AND G.ID_RECEBIMENTO_GADO IN (SELECT I.ID_RECEBIMENTO_GADO
                                           FROM KORVA_PEC.ITEM_RECEBIMENTO_GADO I
                                           JOIN KORVA_PEC.LOTE_ABATE_CURRAL C
                                             ON C.ID_ITEM_RECEBIMENTO_GADO = I.ID_ITEM_RECEBIMENTO_GADO
                                          WHERE C.ID_LOTE_ABATE = :ID_LOTE_ABATE)
        UNION ALL
        SELECT HD.MOTIVO_DESCLASSIFICACAO MOTIVO, HD.RESULTADO_CLASSIFICACAO, M.DESCRICAO,
               1 ORIGEM, HD.ID_HISTORICO_ANOMALIA_DIA ID_HISTORICO
          FROM KORVA_PEC.DIA D
          JOIN KORVA_PEC.HISTORICO_ANOMALIA_DIA HD ON HD.ID_DIA = D.ID_DIA
          JOIN KORVA_PEC.MOTIVO_DESCLASSIFICACAO M ON M.SIGLA = HD.MOTIVO_DESCLASSIFICACAO
          JOIN KORVA_PEC.DESTINO_ABATE_MOTIVO DM ON DM.MOTIVO_DESCLASSIFICACAO = M.SIGLA
          JOIN KORVA_PEC.DESTINO_ABATE DA ON DA.ID_DESTINO_ABATE = DM.ID_DESTINO_ABATE
         WHERE D.ID_DIA = :DIA
           AND D.DESCLASSIFICADO = 1
           AND DA.SIGLA = :SIGLA_DESTINO
           AND DM.DESCLASSIFICA = 1) V
 ORDER BY V.MOTIVO, V.RESULTADO_CLASSIFICACAO
)SQL";

// ------------------------------------------------------------ confirmation

inline constexpr const char Q_InsereRegistro[] = R"SQL(
BEGIN
  INSERT INTO KORVA_PEC.REGISTRO_ABATE
         (ID_REGISTRO_ABATE, DATA_ABATE, CODIGO_EMPRESA, CRACHA, NUMERO_BRINCO, ID_DIA, ID_LOTE_ABATE,
          SEQUENCIA_ABATE, SEXO, ID_IDADE, IDADE_MESES, ID_RACA, RESULTADO_CLASSIFICACAO, MANUAL,
          ID_LINHA_ABATE, ID_ESPECIE, ID_RECEBIMENTO_GADO, TAG_RFID, ID_TIPIFICACAO, ID_QUALIDADE)
  VALUES (:ID_REGISTRO_ABATE, :DATA_ABATE, :CODIGO_EMPRESA, :CRACHA, :NUMERO_BRINCO, :ID_DIA, :ID_LOTE_ABATE,
          :SEQUENCIA_ABATE, :SEXO, :ID_IDADE, :IDADE_MESES, :ID_RACA, :RESULTADO_CLASSIFICACAO, :MANUAL,
          :ID_LINHA_ABATE, :ID_ESPECIE, :ID_RECEBIMENTO_GADO, :TAG_RFID, :ID_TIPIFICACAO, :ID_QUALIDADE);
END;
)SQL";

// One anomaly history row, written at most once per record, motive and point.
inline constexpr const char Q_AuxiliarUpd[] = R"SQL(
BEGIN
  INSERT INTO KORVA_PEC.HISTORICO_ANOMALIA
         (ID_HISTORICO_ANOMALIA, ID_REGISTRO_ABATE, RESULTADO_CLASSIFICACAO, MOTIVO_DESCLASSIFICACAO, PONTO_CONTROLE)
  SELECT KORVA_PEC.SQ_HISTORICO_ANOMALIA.NEXTVAL, R.ID_REGISTRO_ABATE, :RESULTADO_CLASSIFICACAO, M.SIGLA,
         NVL(:PONTO_CONTROLE, 'CAL')
    FROM KORVA_PEC.REGISTRO_ABATE R, KORVA_PEC.MOTIVO_DESCLASSIFICACAO M
   WHERE R.ID_REGISTRO_ABATE = :ID_REGISTRO_ABATE
     AND M.SIGLA = :MOTIVO_DESCLASSIFICACAO
     AND NOT EXISTS (SELECT 1
                       FROM KORVA_PEC.HISTORICO_ANOMALIA H
                      WHERE H.ID_REGISTRO_ABATE = R.ID_REGISTRO_ABATE
                        AND H.MOTIVO_DESCLASSIFICACAO = M.SIGLA
                        AND H.PONTO_CONTROLE = NVL(:PONTO_CONTROLE, 'CAL'));
END;
)SQL";

// The rows that scope a slaughter sequence, locked until the confirmation's
// transaction ends, so that two workstations never draw the same number:
// the lot (lot-based), the company (per company and day) or the suite's
// configuration row (one sequence for every company).
inline constexpr const char SQL_TravaSequenciaLote[] = R"SQL(
SELECT L.ID_LOTE_ABATE FROM KORVA_PEC.LOTE_ABATE L WHERE L.ID_LOTE_ABATE = :ID_LOTE_ABATE FOR UPDATE
)SQL";
inline constexpr const char SQL_TravaSequenciaEmpresa[] = R"SQL(
SELECT E.CODIGO_EMPRESA FROM KORVA_FIS.EMPRESA E WHERE E.CODIGO_EMPRESA = :CODIGO_EMPRESA FOR UPDATE
)SQL";
inline constexpr const char SQL_TravaSequenciaGlobal[] = R"SQL(
SELECT C.ID_CONFIG_KORVA FROM KORVA.CONFIG_KORVA C FOR UPDATE
)SQL";

// ------------------------------------------------------------ labels

// The records of the date and company with the day's highest sequence.
inline constexpr const char Q_UltimaEtiqueta[] = R"SQL(
SELECT R.*
  FROM KORVA_PEC.REGISTRO_ABATE R
 WHERE R.DATA_ABATE = :DATA_ABATE
   AND R.CODIGO_EMPRESA = :CODIGO_EMPRESA
   AND R.SEQUENCIA_ABATE = (SELECT MAX(R2.SEQUENCIA_ABATE)
                              FROM KORVA_PEC.REGISTRO_ABATE R2
                             WHERE R2.DATA_ABATE = :DATA_ABATE
                               AND R2.CODIGO_EMPRESA = :CODIGO_EMPRESA)
)SQL";

inline constexpr const char Q_SegundaVia[] = R"SQL(
SELECT R.*
  FROM KORVA_PEC.REGISTRO_ABATE R
 WHERE R.DATA_ABATE = :DATA_ABATE
   AND R.SEQUENCIA_ABATE = :SEQUENCIA_ABATE
   AND R.CODIGO_EMPRESA = :CODIGO_EMPRESA
)SQL";

// Fields of an old-style layout, register by register.
inline constexpr const char Q_Campos[] = R"SQL(
SELECT R.ORDEM ORDEM_REGISTRO,
       C.ID_LAYOUT_EXP_CAMPO,
       C.ID_LAYOUT_EXP_REGISTRO,
       C.ORDEM,
       C.TIPO,
       C.FORMATO,
       C.TAMANHO,
       C.CONTEUDO,
       C.NOME
  FROM KORVA_VEN.LAYOUT_EXP_REGISTRO R
  JOIN KORVA_VEN.LAYOUT_EXP_CAMPO C ON C.ID_LAYOUT_EXP_REGISTRO = R.ID_LAYOUT_EXP_REGISTRO
 WHERE R.ID_LAYOUT_EXP = :ID_LAYOUT_EXP
 ORDER BY R.ORDEM, C.ORDEM
)SQL";

// GRF packages the label layout needs.
inline constexpr const char Q_Grf[] = R"SQL(
SELECT G.ID_PACOTE_GRF
  FROM KORVA_VEN.LAYOUT_EXP_GRF G
  JOIN KORVA_PCP.PACOTE_GRF P ON P.ID_PACOTE_GRF = G.ID_PACOTE_GRF
 WHERE G.ID_LAYOUT_EXP = :ID_LAYOUT_EXP
)SQL";

// ------------------------------------------------------------ EcoTrace

// The record as EcoTrace's slaughter correlation needs it: lot, supplier and
// sequences. Inner joins: without species, property or owner there is no row.
inline constexpr const char Q_Correlacionamento[] = R"SQL(
SELECT RA.DATA_ABATE data_abate,
       NVL(PR.CNPJ_PROPRIEDADE, EN.CPF_CNPJ) st_forn_cpf_cnpj,
       NVL(PR.INSCRICAO_PRODUTOR, EN.RG_INSCRICAO) st_forn_ie,
       korva_pec.pkg_nota_fiscal_produtor.CONCATENA_NOTA_PRODUTOR(OC.ID_ORDEM_COMPRA_GADO) forn_nfs,
       OC.ID_ORDEM_COMPRA_GADO || '-' || LT.SEQUENCIA nr_lote_abate,
       RA.SEQUENCIA_ABATE nr_sequencial,
       (SELECT MIN(R2.SEQUENCIA_ABATE)
          FROM KORVA_PEC.REGISTRO_ABATE R2
         WHERE R2.ID_LOTE_ABATE = :id_lote_abate_2) + LT.QUANTIDADE - 1 nr_sequencial_final,
       LT.SEQUENCIA id_escala_abate,
       RA.ID_REGISTRO_ABATE id_registro_abate
  FROM (SELECT L.ID_LOTE_ABATE, L.ID_ORDEM_COMPRA_GADO, L.NUMERO_LOTE, L.SEQUENCIA, SUM(C.QUANTIDADE) QUANTIDADE
          FROM KORVA_PEC.LOTE_ABATE L
          JOIN KORVA_PEC.LOTE_ABATE_CURRAL C ON C.ID_LOTE_ABATE = L.ID_LOTE_ABATE
         WHERE L.ID_LOTE_ABATE = :id_lote_abate_1
         GROUP BY L.ID_LOTE_ABATE, L.ID_ORDEM_COMPRA_GADO, L.NUMERO_LOTE, L.SEQUENCIA) LT
  JOIN KORVA_PEC.REGISTRO_ABATE RA ON RA.ID_LOTE_ABATE = LT.ID_LOTE_ABATE
  JOIN KORVA_PEC.ESPECIE_GADO E ON E.ID_ESPECIE_GADO = RA.ID_ESPECIE
  JOIN KORVA_PEC.ORDEM_COMPRA_GADO OC ON OC.ID_ORDEM_COMPRA_GADO = LT.ID_ORDEM_COMPRA_GADO
  JOIN KORVA_PEC.PROPRIEDADE_RURAL PR ON PR.ID_PROPRIEDADE_RURAL = OC.ID_PROPRIEDADE_RURAL
  JOIN KORVA_VEN.ENTIDADE EN ON EN.ID_ENTIDADE = OC.ID_ENTIDADE_PROPRIETARIO
 WHERE RA.ID_REGISTRO_ABATE = :id_registro_abate
)SQL";

} // namespace rastro::station::sql
