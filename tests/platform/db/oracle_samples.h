#pragma once
// The module's Oracle statements, as it sends them to the database: tests
// translate every one, database-backed tests can run them, benchmarks time
// them. The multi-line statements are the screens' text exactly as written;
// the one-line ones are spelled the way the routines that send them build them.

#include <string_view>

namespace rastro::db::samples {

inline constexpr std::string_view AgeLegend = R"SQL(SELECT (I.CODIGO_IDADE || ' - ' || I.DESCRICAO) LEGENDA
  FROM KORVA_PEC.IDADE I
 ORDER BY I.MESES_INICIO)SQL";

inline constexpr std::string_view CarregaParametros = R"SQL(SELECT UTILIZA_SEQ_ESCALA_ABATE, PERMITE_ALTERAR_SEQ_ABATE,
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
   AND P.CODIGO_EMPRESA = :EMPRESA)SQL";

inline constexpr std::string_view Q_LoteAbate = R"SQL(SELECT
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
  AND L.ID_LOTE_ABATE            = :ID_LOTE_ABATE)SQL";

inline constexpr std::string_view Q_LoteAbateAutomaticoEscala = R"SQL(SELECT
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
      )V  WHERE V.ACHOU = 1)SQL";

inline constexpr std::string_view Q_SeqLote = R"SQL(SELECT  SEQ_LIDA_LOTE,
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
)WHERE ID_LOTE_ABATE = :ID_LOTE_ABATE)SQL";

inline constexpr std::string_view Q_SeqGlobal = R"SQL(SELECT
       NVL(MAX(RA.SEQUENCIA_ABATE),0) SEQUENCIAL_ABATE
  FROM KORVA_PEC.REGISTRO_ABATE RA
 WHERE DATA_ABATE     = :DATA
   AND CODIGO_EMPRESA =  DECODE(:CODIGO_EMPRESA,0, CODIGO_EMPRESA, :CODIGO_EMPRESA))SQL";

inline constexpr std::string_view Q_SiglaRastreabilidade = R"SQL(SELECT V.SIGLA ,
       V.IDENTIFICACAO_SIGLA
  FROM KORVA_PEC.V_SIGLA_IDENT_RASTREABILIDADE V ,
       KORVA_PEC.LOTE_ABATE LO
 WHERE V.ID_DESTINO_PROCEDENCIA = LO.ID_DESTINO_ABATE
   AND LO.ID_LOTE_ABATE         = :ID_LOTE_ABATE)SQL";

inline constexpr std::string_view Q_SequenciaGerada = R"SQL(SELECT TMP.*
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
 ORDER BY TMP.id_registro_abate desc)SQL";

inline constexpr std::string_view Q_PesquisaLote = R"SQL(SELECT TMP.ID_LOTE_ABATE,
       TMP.SEQUENCIA_LOTE,
       TMP.NUMERO_LOTE,
       TMP.RASTREADO,
       TMP.DESCRICAO_RASTREADO,
       TMP.CURRAL,
       TMP.QUANTIDADE_CABECAS,
       TMP.QUANTIDADE_CABECAS_ABATIDAS,
       TMP.ID_ORDEM_COMPRA_GADO,
       TMP.PECUARISTA,
       TMP.PROCEDENCIA,
       TMP.PROPRIEDADE_RURAL,
       TMP.SIGLA_DESTINO  SIGLA_DESTINO ,
       TMP.DESTINO_UTILIZA_CRONOLOGIA  DESTINO_UTILIZA_CRONOLOGIA ,
       TMP.FORMA_CLASSIFICACAO_CRONOLOGIA  FORMA_CLASSIFICACAO_CRONOLOGIA ,
       TMP.QUANTIDADE_ESPECIE,
       TMP.ESPECIE ,
       TMP.ID_DESTINO_ABATE_REBAIXADO ,
       TMP.EXIGENCIA_CRONOLOGIA  EXIGENCIA_CRONOLOGIA ,
       TMP.MES_MININO_CRONOLOGIA MES_MININO_CRONOLOGIA  ,
       TMP.MES_MAXIMO_CRONOLOGIA  MES_MAXIMO_CRONOLOGIA ,
       TMP.MOTIVO_DESCLASS_CRONOLOGIA MOTIVO_DESCLASS_CRONOLOGIA  ,
       NVL(D.SIGLA, TMP.SIGLA_DESTINO) SIGLA_DESTINO_REBAIXADA ,
       NVL(TMP.QTDE_MACHO,0) QTDE_MACHO  ,
       NVL(TMP.QTDE_FEMEA,0) QTDE_FEMEA
  FROM(
    SELECT
           L.ID_LOTE_ABATE,
           L.SEQUENCIA SEQUENCIA_LOTE,
           L.NUMERO_LOTE,
           L.RASTREADO,
           DECODE(L.RASTREADO,1,'RASTR.','') DESCRICAO_RASTREADO,
           SUBSTR(KORVA_PEC.PKG_LOTE_ABATE.CURRAIS(L.ID_LOTE_ABATE),0,40) CURRAL,
           (SELECT SUM((SELECT SUM(LC.QUANTIDADE) FROM KORVA_PEC.LOTE_ABATE_CURRAL LC
                         WHERE LC.ID_ITEM_RECEBIMENTO_GADO = IR.ID_ITEM_RECEBIMENTO_GADO
                          AND LC.ID_LOTE_ABATE = L.ID_LOTE_ABATE))
              FROM KORVA_PEC.ITEM_RECEBIMENTO_GADO IR,
                   KORVA_PEC.RECEBIMENTO_GADO RE
             WHERE IR.ID_RECEBIMENTO_GADO = RE.ID_RECEBIMENTO_GADO
               AND RE.ID_ORDEM_COMPRA_GADO = O.ID_ORDEM_COMPRA_GADO) QUANTIDADE_CABECAS,
           (SELECT SUM((SELECT SUM(LC.QUANTIDADE) FROM KORVA_PEC.LOTE_ABATE_CURRAL LC
                                                 WHERE LC.ID_ITEM_RECEBIMENTO_GADO = IR.ID_ITEM_RECEBIMENTO_GADO
                                                  AND LC.ID_LOTE_ABATE = L.ID_LOTE_ABATE))
              FROM KORVA_PEC.ITEM_RECEBIMENTO_GADO IR,
                   KORVA_PEC.RECEBIMENTO_GADO RE ,
                   KORVA_PEC.ESPECIE_GADO E
             WHERE IR.ID_RECEBIMENTO_GADO = RE.ID_RECEBIMENTO_GADO
               AND E.ID_ESPECIE_GADO      = IR.ID_ESPECIE_GADO
               AND RE.ID_ORDEM_COMPRA_GADO = O.ID_ORDEM_COMPRA_GADO
               AND E.SEXO = 'M') QTDE_MACHO ,
           (SELECT SUM((SELECT SUM(LC.QUANTIDADE) FROM KORVA_PEC.LOTE_ABATE_CURRAL LC
                                                 WHERE LC.ID_ITEM_RECEBIMENTO_GADO = IR.ID_ITEM_RECEBIMENTO_GADO
                                                  AND LC.ID_LOTE_ABATE = L.ID_LOTE_ABATE))
              FROM KORVA_PEC.ITEM_RECEBIMENTO_GADO IR,
                   KORVA_PEC.RECEBIMENTO_GADO RE ,
                   KORVA_PEC.ESPECIE_GADO E
             WHERE IR.ID_RECEBIMENTO_GADO = RE.ID_RECEBIMENTO_GADO
               AND E.ID_ESPECIE_GADO      = IR.ID_ESPECIE_GADO
               AND RE.ID_ORDEM_COMPRA_GADO = O.ID_ORDEM_COMPRA_GADO
               AND E.SEXO = 'F')  QTDE_FEMEA ,
           (SELECT COUNT(RA.SEQUENCIA_ABATE)
              FROM KORVA_PEC.REGISTRO_ABATE RA
             WHERE RA.DATA_ABATE    = :DATA_ABATE
               AND RA.ID_LOTE_ABATE = L.ID_LOTE_ABATE) QUANTIDADE_CABECAS_ABATIDAS,
           L.ID_ORDEM_COMPRA_GADO,
           NVL(DECODE(SUBSTR(KORVA_PEC.PKG_LOTE_ABATE.NOME_PECUARISTA_LOTE(L.ID_LOTE_ABATE),0,200),NULL,DECODE(O.ID_ENTIDADE_PROPRIETARIO,NULL,A.NOME,NULL),SUBSTR(KORVA_PEC.PKG_LOTE_ABATE.NOME_PECUARISTA_LOTE(L.ID_LOTE_ABATE),0,200)),
           DECODE(SUBSTR(KORVA_PEC.PKG_LOTE_ABATE.NOME_PECUARISTA(O.ID_ORDEM_COMPRA_GADO),0,200),NULL,DECODE(O.ID_ENTIDADE_PROPRIETARIO,NULL,A.NOME,NULL),SUBSTR(KORVA_PEC.PKG_LOTE_ABATE.NOME_PECUARISTA(O.ID_ORDEM_COMPRA_GADO),0,200))) PECUARISTA,
           NVL(SUBSTR(KORVA_PEC.PKG_LOTE_ABATE.PROPRIEDADE_RURAL_LOTE(L.ID_LOTE_ABATE),0,200),SUBSTR(KORVA_PEC.PKG_LOTE_ABATE.PROPRIEDADE_RURAL(O.ID_ORDEM_COMPRA_GADO),0,200)) PROCEDENCIA,
           PR.DESCRICAO PROPRIEDADE_RURAL,
           DL.SIGLA SIGLA_DESTINO,
           DL.UTILIZA_CRONOLOGIA DESTINO_UTILIZA_CRONOLOGIA,
           DL.FORMA_CLASSIFICACAO_CRONOLOGIA,
           (SELECT COUNT(DISTINCT IR.ID_ESPECIE_GADO)
              FROM KORVA_PEC.ITEM_RECEBIMENTO_GADO IR,
                   KORVA_PEC.RECEBIMENTO_GADO RE,
                   KORVA_PEC.LOTE_ABATE_CURRAL LC
             WHERE IR.ID_RECEBIMENTO_GADO = RE.ID_RECEBIMENTO_GADO
               AND RE.ID_ORDEM_COMPRA_GADO = O.ID_ORDEM_COMPRA_GADO
               AND LC.ID_ITEM_RECEBIMENTO_GADO = IR.ID_ITEM_RECEBIMENTO_GADO
               AND LC.ID_LOTE_ABATE = L.ID_LOTE_ABATE) QUANTIDADE_ESPECIE,
           SUBSTR(KORVA_PEC.PKG_ESPECIE_GADO.ESPECIE_GADO(O.ID_ORDEM_COMPRA_GADO, NULL, L.ID_LOTE_ABATE),0,200) ESPECIE ,
           (KORVA_PEC.PKG_HISTORICO_ANOMALIA_DIA.RETORNA_PROXIMA_PROCEDENCIA( 0, 0, L.ID_LOTE_ABATE ) ) ID_DESTINO_ABATE_REBAIXADO ,
           L.SEQUENCIA ,
           dL.EXIGENCIA_CRONOLOGIA  ,
           dL.MES_MININO_CRONOLOGIA   ,
           DL.MES_MAXIMO_CRONOLOGIA  ,
           dL.MOTIVO_DESCLASS_CRONOLOGIA
      FROM KORVA_PEC.LOTE_ABATE L,
           KORVA_PEC.ORDEM_COMPRA_GADO O,
           KORVA_VEN.ENTIDADE A,
           KORVA_PEC.PROPRIEDADE_RURAL PR,
           KORVA_PEC.DESTINO_ABATE DL ,
           KORVA_PEC.PARAMETROS P
     WHERE O.ID_ORDEM_COMPRA_GADO = L.ID_ORDEM_COMPRA_GADO
       AND O.ID_ENTIDADE_ACESSOR  = A.ID_ENTIDADE(+)
       AND O.ID_PROPRIEDADE_RURAL = PR.ID_PROPRIEDADE_RURAL (+)
       AND L.ID_DESTINO_ABATE     = DL.ID_DESTINO_ABATE (+)
       AND P.CODIGO_EMPRESA       = O.CODIGO_EMPRESA
       AND L.DATA                 = :DATA_ABATE
       AND O.CODIGO_EMPRESA       = :EMPRESA
   ) TMP ,
   KORVA_PEC.DESTINO_ABATE D
WHERE TMP.ID_DESTINO_ABATE_REBAIXADO = D.ID_DESTINO_ABATE (+)
 ORDER BY TMP.SEQUENCIA, TMP.NUMERO_LOTE)SQL";

inline constexpr std::string_view Q_14Digitos = R"SQL(select t.*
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
where rownum = 1)SQL";

inline constexpr std::string_view Q_SISBOV = R"SQL(SELECT  NUMERO_DIA,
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
 WHERE SISBOV = :SISBOV)SQL";

inline constexpr std::string_view Q_SISBOVLote = R"SQL(SELECT  NUMERO_DIA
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
 WHERE SISBOV = :SISBOV)SQL";

inline constexpr std::string_view Q_VerificaCracha = R"SQL(SELECT 1
  FROM KORVA_PEC.REGISTRO_ABATE R
 WHERE R.CRACHA     = :BRINCO
   AND R.DATA_ABATE = :DATA)SQL";

// One-line statements of the data module, the common routines, the label,
// peripheral and EcoTrace code.
inline constexpr std::string_view SetNlsParameters =
    "BEGIN KORVA.SET_NLS_PARAMETERS; END;";
inline constexpr std::string_view SetEmpresa =
    "BEGIN KORVA.PKG_KORVA.SET_EMPRESA(:empresa); END;";
inline constexpr std::string_view EmpresaAtual =
    "select KORVA.PKG_KORVA.Get_Empresa EMPRESA from dual";
inline constexpr std::string_view ProximoValorSequence =
    "SELECT KORVA_PEC.SQ_REGISTRO_ABATE.NEXTVAL SEQUENCIAL FROM DUAL";
inline constexpr std::string_view DataHoraServidor =
    "SELECT SYSDATE \"Data\" FROM DUAL";
inline constexpr std::string_view LimpaClausulaIn =
    "DELETE KORVA.CLAUSULA_IN WHERE CHAVE = :Chave";
inline constexpr std::string_view InsereClausulaInNumero =
    "INSERT INTO KORVA.CLAUSULA_IN ( CHAVE , \r\nNUMERO ) \r\nVALUES ( :CHAVE , :DADOS )";
inline constexpr std::string_view InsereClausulaInData =
    "INSERT INTO KORVA.CLAUSULA_IN ( CHAVE , \r\nDATA )\r\nVALUES ( :CHAVE , :DADOS )";
inline constexpr std::string_view InsereClausulaInCaracter =
    "INSERT INTO KORVA.CLAUSULA_IN ( CHAVE , \r\nCARACTER ) \r\nVALUES ( :CHAVE , :DADOS )";
inline constexpr std::string_view RegistraUsoLayout =
    " begin \r\n   korva_ven.pkg_layout_exp.setar_data_utilizacao(:id_layout_exp); \r\n end; ";
inline constexpr std::string_view BuscaValorCampo =
    "SELECT SQL FROM KORVA_VEN.LAYOUT_EXP WHERE ID_LAYOUT_EXP = :1\r\nAND (ATIVO = 1)";
inline constexpr std::string_view ValorConfiguracao =
    "SELECT BUSCAR_SEQ_RASTREABILIDADE FROM KORVA.CONFIG_KORVA";
inline constexpr std::string_view TipoLeitor =
    " SELECT tipo_leitor    FROM korva_pcp.parametro_balanca   WHERE estacao        = :estacao     AND codigo_empresa = :codigo_empresa ";
inline constexpr std::string_view Q_TestaMetodo =
    "select id_integracao_api from korva_mat.integracao_api where nome = 'ECOTRACE'";
inline constexpr std::string_view ResolucaoZebra =
    " select B.RESOLUCAO_IMPRESSORA_ZEBRA \r\n   from korva_pcp.parametro_balanca b \r\n  where b.codigo_empresa = KORVA.PKG_KORVA.Get_Empresa \r\n    and b.estacao = :estacao ";
inline constexpr std::string_view LayoutEtiqueta =
    "SELECT L.SQL, L.LAYOUT_ETIQUETA, L.LAYOUT_ETIQUETA_300dpi, L.LAYOUT_ETIQUETA_600dpi \r\n  FROM KORVA_VEN.LAYOUT_EXP L \r\n WHERE L.ID_LAYOUT_EXP = :ID_LAYOUT_EXP \r\n   AND L.NOVO_LAYOUT = 1 ";
inline constexpr std::string_view ParametroBalanca =
    "select /*RotinasBalanca*/ p.* from korva_pcp.parametro_balanca p where estacao = :nomeEstacao and codigo_empresa = :codigoEmpresa";
inline constexpr std::string_view EmpresaCnpj =
    "SELECT CGC FROM KORVA_FIS.EMPRESA WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA";
inline constexpr std::string_view CredenciaisApi =
    "SELECT USUARIO, SENHA, URL FROM KORVA_MAT.INTEGRACAO_API WHERE Upper(NOME) = :NOME AND :ID_INTEGRACAO_API = 0 UNION ALL SELECT USUARIO, SENHA, URL FROM KORVA_MAT.INTEGRACAO_API WHERE ID_INTEGRACAO_API = :ID_INTEGRACAO_API";
inline constexpr std::string_view InsereLogEcotrace =
    "begin korva_mat.pkg_integracao_log.inserir_log_ecotrace(:id_integracao_recurso, :datahora, :identificador, :chave, :situacao, :json_envio, :json_retorno, :mensagem_retorno); end;";
inline constexpr std::string_view GravaCarcacaPesagem =
    "BEGIN INSERT INTO KORVA_PEC.CARCACA_PESAGEM_ECOTRACE(ID_CARCACA_PESAGEM, CODIGO_BARRA, DATA_ABATE, SEQUENCIAL, NUMERO_LOTE_ABATE, TIPO_SELO,PESO_VIVO, PESO_CARCACA, PESO_PAGADORIA, NUMERO_LADO) VALUES (:ID_CARCACA_PESAGEM, :CODIGO_BARRA, :DATA_ABATE, :SEQUENCIAL, :NUMERO_LOTE_ABATE, :TIPO_SELO,:PESO_VIVO, :PESO_CARCACA, :PESO_PAGADORIA, :NUMERO_LADO); END;";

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
inline constexpr std::string_view EtiquetaLayoutVazio =
    "SELECT NULL LINHA FROM (SELECT R.SEQUENCIA_ABATE FROM KORVA_PEC.REGISTRO_ABATE R "
    "WHERE R.ID_REGISTRO_ABATE = :ID_REGISTRO_ABATE)";

struct Sample {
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
