-- Demo label layouts and GRF graphics.
--   1  new style, ZPL for 203/300/600 dpi (the 203 dpi one decodes the
--      plant's name from a UNICODE tag); plant 1's identification label
--   2  old style, registers and fields of every kind; plant 2's label
--   3  new style, inactive
--   4  old style, active, without SQL
--   5  new style without its 300 dpi template

-- GRF packages and files -------------------------------------------------------
INSERT INTO korva_pcp.pacote_grf (id_pacote_grf, descricao) VALUES
  (1, 'LOGOTIPO SERRA AZUL'),
  (2, 'CARIMBO S.I.F.'),
  (3, 'SELOS EXPORTAÇÃO UNIÃO EUROPÉIA'),
  (4, 'SELOS CHINA'),
  (5, 'FONTES ESPECIAIS');               -- no files yet

INSERT INTO korva_pcp.arquivos_grf (id_arquivos_grf, id_pacote_grf, nome_arquivo, arquivo) VALUES
  (1, 1, 'LOGO.GRF',   '~DGR:LOGO.GRF,32,4,FFFFFFFF80000001BFFFFFFDA0000005A7FFFFE5A4000025A5FFFFA5FFFFFFFF'),
  (2, 2, 'SIF.GRF',    '~DGR:SIF.GRF,16,2,FFFF8001BFFDA005A5A5A005BFFDFFFF'),
  (3, 3, 'UE.GRF',     '~DGR:UE.GRF,16,2,07E01818200440028001800140022004'),
  (4, 3, 'TRACES.GRF', '~DGR:TRACES.GRF,8,1,FF818181818181FF'),
  (5, 4, 'CN.GRF',     '~DGR:CN.GRF,8,1,18183C3C7E7EFFFF');

-- 1: new style ------------------------------------------------------------------
INSERT INTO korva_ven.layout_exp
       (id_layout_exp, descricao, ativo, novo_layout, sql, layout_etiqueta, layout_etiqueta_300dpi, layout_etiqueta_600dpi)
VALUES (1, 'ETIQUETA IDENTIFICAÇÃO DE CARCAÇA - ZPL', 1, 1,
$sql$SELECT R.ID_REGISTRO_ABATE,
       R.SEQUENCIA_ABATE,
       R.NUMERO_BRINCO,
       R.CRACHA,
       R.DATA_ABATE,
       R.SEXO,
       I.DESCRICAO IDADE,
       NVL(RC.DESCRICAO, 'NAO INFORMADA') RACA,
       L.SEQUENCIA SEQUENCIA_LOTE,
       L.NUMERO_LOTE,
       NVL(D.SIGLA, 'MI') HABILITACAO,
       DECODE(R.RESULTADO_CLASSIFICACAO, 'EX', 'EXPORTAVEL', 'NE', 'NAO EXPORTAVEL', 'NR', 'NAO RASTREADO', '') CLASSIFICACAO,
       E.NOME_FANTASIA NOME_EMPRESA,
       E.NUMERO_SIF,
       '46007200690067006F007200ED006600690063006F00200053006500720072006100200041007A0075006C00' TEXTO_EMPRESA
  FROM KORVA_PEC.REGISTRO_ABATE R,
       KORVA_PEC.LOTE_ABATE L,
       KORVA_PEC.DESTINO_ABATE D,
       KORVA_PEC.IDADE I,
       KORVA_PEC.RACA RC,
       KORVA_FIS.EMPRESA E
 WHERE R.ID_LOTE_ABATE    = L.ID_LOTE_ABATE
   AND L.ID_DESTINO_ABATE = D.ID_DESTINO_ABATE (+)
   AND R.ID_IDADE         = I.ID_IDADE (+)
   AND R.ID_RACA          = RC.ID_RACA (+)
   AND E.CODIGO_EMPRESA   = R.CODIGO_EMPRESA
   AND R.ID_REGISTRO_ABATE = :ID_REGISTRO_ABATE$sql$,
$zpl$^XA
^CI28
^PW812
^LL609
^FO30,30^A0N,34,34^FD<<UNICODE TEXTO_EMPRESA>>^FS
^FO30,72^A0N,24,24^FDS.I.F. <<NUMERO_SIF>>^FS
^FO600,20^XGR:LOGO.GRF,1,1^FS
^FO30,115^A0N,64,64^FDSEQ <<SEQUENCIA_ABATE>>^FS
^FO470,115^A0N,64,64^FD<<HABILITACAO>>^FS
^FO30,200^A0N,28,28^FDBrinco: <<NUMERO_BRINCO>>^FS
^FO30,238^A0N,28,28^FDLote: <<SEQUENCIA_LOTE>> / <<NUMERO_LOTE>>  Abate: <<DATA_ABATE>>^FS
^FO30,276^A0N,28,28^FDSexo: <<SEXO>>  Idade: <<IDADE>>^FS
^FO30,314^A0N,28,28^FDRaça: <<RACA>>^FS
^FO30,352^A0N,28,28^FD<<CLASSIFICACAO>>^FS
^FO30,400^BY3^BCN,120,Y,N,N^FD<<CRACHA>>^FS
^FO620,470^XGR:SIF.GRF,2,2^FS
^XZ$zpl$,
$zpl$^XA
^CI28
^PW1218
^LL913
^FO45,45^A0N,51,51^FD<<NOME_EMPRESA>>^FS
^FO45,108^A0N,36,36^FDS.I.F. <<NUMERO_SIF>>^FS
^FO900,30^XGR:LOGO.GRF,2,2^FS
^FO45,172^A0N,96,96^FDSEQ <<SEQUENCIA_ABATE>>^FS
^FO705,172^A0N,96,96^FD<<HABILITACAO>>^FS
^FO45,300^A0N,42,42^FDBrinco: <<NUMERO_BRINCO>>^FS
^FO45,357^A0N,42,42^FDLote: <<SEQUENCIA_LOTE>> / <<NUMERO_LOTE>>  Abate: <<DATA_ABATE>>^FS
^FO45,414^A0N,42,42^FDSexo: <<SEXO>>  Idade: <<IDADE>>^FS
^FO45,471^A0N,42,42^FDRaça: <<RACA>>^FS
^FO45,528^A0N,42,42^FD<<CLASSIFICACAO>>^FS
^FO45,600^BY4^BCN,180,Y,N,N^FD<<CRACHA>>^FS
^FO930,705^XGR:SIF.GRF,3,3^FS
^XZ$zpl$,
$zpl$^XA
^CI28
^PW2436
^LL1827
^FO90,90^A0N,102,102^FD<<NOME_EMPRESA>>^FS
^FO90,216^A0N,72,72^FDS.I.F. <<NUMERO_SIF>>^FS
^FO1800,60^XGR:LOGO.GRF,4,4^FS
^FO90,345^A0N,192,192^FDSEQ <<SEQUENCIA_ABATE>>^FS
^FO1410,345^A0N,192,192^FD<<HABILITACAO>>^FS
^FO90,600^A0N,84,84^FDBrinco: <<NUMERO_BRINCO>>^FS
^FO90,714^A0N,84,84^FDLote: <<SEQUENCIA_LOTE>> / <<NUMERO_LOTE>>  Abate: <<DATA_ABATE>>^FS
^FO90,828^A0N,84,84^FDSexo: <<SEXO>>  Idade: <<IDADE>>^FS
^FO90,942^A0N,84,84^FDRaça: <<RACA>>^FS
^FO90,1056^A0N,84,84^FD<<CLASSIFICACAO>>^FS
^FO90,1200^BY8^BCN,360,Y,N,N^FD<<CRACHA>>^FS
^FO1860,1410^XGR:SIF.GRF,6,6^FS
^XZ$zpl$);

-- 2: old style ------------------------------------------------------------------
-- Column kinds of its SQL: NUMERO_BRINCO text, SEQUENCIA_ABATE and
-- NUMERO_LOTE 32-bit integers, IDADE_ANOS a double, DATA_CADASTRO a
-- date-time, MANUAL an 8-bit integer (a kind that prints nothing).
INSERT INTO korva_ven.layout_exp (id_layout_exp, descricao, ativo, novo_layout, sql)
VALUES (2, 'ETIQUETA IDENTIFICAÇÃO DE CARCAÇA - TEXTO', 1, 0,
$sql$SELECT R.NUMERO_BRINCO,
       R.SEQUENCIA_ABATE,
       L.NUMERO_LOTE,
       R.DATA_CADASTRO,
       R.IDADE_MESES / 12 IDADE_ANOS,
       R.MANUAL,
       R.CRACHA
  FROM KORVA_PEC.REGISTRO_ABATE R,
       KORVA_PEC.LOTE_ABATE L
 WHERE L.ID_LOTE_ABATE     = R.ID_LOTE_ABATE
   AND R.ID_REGISTRO_ABATE = :ID_REGISTRO_ABATE$sql$);

INSERT INTO korva_ven.layout_exp_registro (id_layout_exp_registro, id_layout_exp, ordem, descricao) VALUES
  (21, 2, 1, 'BRINCO'),
  (22, 2, 2, 'SEQUENCIA E LOTE'),
  (23, 2, 3, 'DATA DO ABATE'),
  (24, 2, 4, 'IDADE');

INSERT INTO korva_ven.layout_exp_campo
       (id_layout_exp_campo, id_layout_exp_registro, ordem, tipo, formato, tamanho, conteudo, nome) VALUES
  (211, 21, 1, 'C', NULL,                 8, 'BRINCO:',         'ROTULO BRINCO'),
  (212, 21, 2, 'V', NULL,                17, 'NUMERO_BRINCO',   'NUMERO DO BRINCO'),
  (221, 22, 1, 'C', NULL,                 5, 'SEQ.',            'ROTULO SEQUENCIA'),
  (222, 22, 2, 'V', '000000',             6, 'SEQUENCIA_ABATE', 'SEQUENCIA DE ABATE'),
  (223, 22, 3, 'C', NULL,                 7, ' LOTE ',          'ROTULO LOTE'),
  (224, 22, 4, 'V', '9990',               5, 'NUMERO_LOTE',     'NUMERO DO LOTE'),
  (231, 23, 1, 'C', NULL,                 7, 'ABATE:',          'ROTULO ABATE'),
  (232, 23, 2, 'V', 'DD/MM/YYYY HH24:MI', 16, 'DATA_CADASTRO',  'DATA E HORA DO ABATE'),
  (241, 24, 1, 'C', NULL,                14, 'IDADE (ANOS):',   'ROTULO IDADE'),
  (242, 24, 2, 'V', '990D00',             6, 'IDADE_ANOS',      'IDADE EM ANOS'),
  (243, 24, 3, 'V', '0',                  1, 'MANUAL',          'BRINCO DIGITADO');

-- 3 to 5: layouts that the station must refuse ----------------------------------
INSERT INTO korva_ven.layout_exp
       (id_layout_exp, descricao, ativo, novo_layout, sql, layout_etiqueta, layout_etiqueta_300dpi, layout_etiqueta_600dpi)
SELECT 3, 'ETIQUETA IDENTIFICAÇÃO DE CARCAÇA - ZPL (ANTIGA)', 0, 1,
       sql, layout_etiqueta, layout_etiqueta_300dpi, layout_etiqueta_600dpi
  FROM korva_ven.layout_exp WHERE id_layout_exp = 1;

INSERT INTO korva_ven.layout_exp (id_layout_exp, descricao, ativo, novo_layout, sql)
VALUES (4, 'ETIQUETA EM CONSTRUÇÃO', 1, 0, NULL);

INSERT INTO korva_ven.layout_exp
       (id_layout_exp, descricao, ativo, novo_layout, sql, layout_etiqueta, layout_etiqueta_300dpi, layout_etiqueta_600dpi)
SELECT 5, 'ETIQUETA IDENTIFICAÇÃO DE CARCAÇA - ZPL 203 DPI', 1, 1,
       sql, layout_etiqueta, NULL, NULL
  FROM korva_ven.layout_exp WHERE id_layout_exp = 1;

-- Graphics each layout needs in the printer.
INSERT INTO korva_ven.layout_exp_grf (id_layout_exp, id_pacote_grf) VALUES
  (1, 1), (1, 2),
  (2, 1), (2, 3),
  (5, 1), (5, 2);
