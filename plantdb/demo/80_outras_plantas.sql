-- Demo: four more plants of the group, each set up for station cases that
-- plants 1 and 2 do not reach, with lots of today (orders, receivings, GTAs,
-- DIAs, pens) so that the station can record animals in them.
--
--   3  BARRA DO GARÇAS  no station parameters (no PARAMETROS row) and no
--                       workstation rows. Its lot 1301 exists, but the lot
--                       search joins the parameters and lists nothing.
--   4  ARAGUAÍNA        badge read at control point 2 (method 'C'), genus
--                       only (every active species), follows the schedule,
--                       mode 2 without age tolerance. Lots of 10, 5 and 20
--                       heads in schedule positions 1 to 3 (blocks 1-10,
--                       11-15, 16-35); sequences 1-10 recorded in the first
--                       (closed) and 11-12 in the second.
--   5  ANÁPOLIS         label printed here with the old-style layout 2,
--                       stamp only, mode 2 with 1 month of tolerance. Lot
--                       1501 came on two trucks (two stamps), lot 1502 in
--                       two receivings of one truck (one stamp), lot 1503
--                       has one head left.
--   6  JUÍNA            no badge point (0), label method with layout 1,
--                       neither genus nor stamp, toggling mode, chronology
--                       judged at another control point. Lot 1601 goes to
--                       HL; lot 1602 (CH) received 4 males, its GTA lists 3
--                       and all 3 are recorded.

INSERT INTO korva_fis.empresa
       (codigo_empresa, razao_social, nome_fantasia, cgc, inscricao_estadual, numero_sif, municipio, uf)
VALUES (3, 'FRIGORÍFICO SERRA AZUL LTDA', 'SERRA AZUL - BARRA DO GARÇAS', '12.345.678/0003-57', '13.334.902-1', '4121', 'BARRA DO GARÇAS', 'MT'),
       (4, 'FRIGORÍFICO SERRA AZUL LTDA', 'SERRA AZUL - ARAGUAÍNA',       '12.345.678/0004-38', '29.442.118-6', '4409', 'ARAGUAÍNA',       'TO'),
       (5, 'FRIGORÍFICO SERRA AZUL LTDA', 'SERRA AZUL - ANÁPOLIS',        '12.345.678/0005-19', '10.778.231-5', '2876', 'ANÁPOLIS',        'GO'),
       (6, 'FRIGORÍFICO SERRA AZUL LTDA', 'SERRA AZUL - JUÍNA',           '12.345.678/0006-08', '13.601.775-3', '4587', 'JUÍNA',           'MT');

-- Station parameters (none for plant 3).
INSERT INTO korva_pec.parametros
       (codigo_empresa, utiliza_seq_escala_abate, permite_alterar_seq_abate, ponto_leitura_cracha_rastreab,
        metodo_identifica_animal_abate, id_layout_etq_identifica_abate, modo_desclassificacao_rastreab,
        motivo_desclassifica_canaleta, limpa_brinco_primeiro_ponto, obriga_raca_primeiro_ponto,
        informa_genero_primeiro_ponto, tolerancia_mes, utiliza_tolerancia_descl_idade, informar_veiculo_ponto1,
        exibir_quadro_ponto1, ponto_desclass_cronologia, nao_altera_classif_ponto_ant, cadastrar_gta_lote_abate,
        abate_genero_nao_negociado)
VALUES (4, 1, 0, 2, 'C', NULL, 2, 'HEMATO', 0, 0, 1, NULL, 0, 0, 1, 'CAL', 0, 0, 1),
       (5, 0, 0, 1, 'E', 2,    2, 'CONTUS', 1, 1, 0, 1,    1, 1, 0, 'CAL', 0, 0, 0),
       (6, 0, 1, 0, 'E', 1,    1, 'ABSCES', 0, 0, 0, NULL, 0, 0, 1, 'CUR', 1, 1, 0);

-- Workstations. ABATE01 (serial readers) and ABATE02 (keyboard reader, no
-- serial port) as at plant 1; two more at plants 1, 4, 5 and 6:
--   ABATE04  serial reader 1 on COM3; reader 2 in use but a keyboard one
--            ('L'), so the RFID area shows and no port opens for it
--   ABATE05  serial readers 1 and 2, but the terminal has no serial port
CREATE TEMP TABLE estacao AS
SELECT * FROM korva_pcp.parametro_balanca WHERE codigo_empresa = 1 AND estacao = 'ABATE01';
UPDATE estacao SET estacao = 'ABATE04', ativa_leitor_2 = 1, porta_leitor_2 = NULL, tipo_leitor_2 = 'L',
                   string_fim_leitor_2 = NULL;
INSERT INTO estacao SELECT * FROM korva_pcp.parametro_balanca WHERE codigo_empresa = 1 AND estacao = 'ABATE01';
UPDATE estacao SET estacao = 'ABATE05', terminal_sem_porta_serial = 1, resolucao_impressora_zebra = '2'
 WHERE estacao = 'ABATE01';
INSERT INTO korva_pcp.parametro_balanca SELECT * FROM estacao;
INSERT INTO estacao
SELECT * FROM korva_pcp.parametro_balanca WHERE codigo_empresa = 1 AND estacao IN ('ABATE01', 'ABATE02');
DO $$
DECLARE
    c int;
BEGIN
    FOREACH c IN ARRAY ARRAY[4, 5, 6] LOOP
        UPDATE estacao SET codigo_empresa = c;
        INSERT INTO korva_pcp.parametro_balanca SELECT * FROM estacao;
    END LOOP;
END
$$;

-- Weighing classes: as plant 1's, none for TOURO REPRODUTOR.
INSERT INTO korva_pec.classificacao_pesagem
       (id_classificacao_pesagem, codigo_empresa, id_especie_gado, descricao, peso_minimo, peso_maximo)
SELECT c.id_classificacao_pesagem + 10 * e.codigo_empresa, e.codigo_empresa, c.id_especie_gado, c.descricao,
       c.peso_minimo, c.peso_maximo
  FROM korva_pec.classificacao_pesagem c, (VALUES (4), (5), (6)) e(codigo_empresa)
 WHERE c.codigo_empresa = 1;

-- Pens.
INSERT INTO korva_pec.curral (id_curral, codigo_empresa, codigo, descricao, capacidade) VALUES
  (91, 3, 'B-01', 'CURRAL DE ESPERA 1', 30),
  (101, 4, 'A-01', 'CURRAL DE ESPERA 1', 40), (102, 4, 'A-02', 'CURRAL DE ESPERA 2', 40),
  (103, 4, 'A-03', 'CURRAL DE ESPERA 3', 40),
  (111, 5, 'N-01', 'CURRAL DE ESPERA 1', 30), (112, 5, 'N-02', 'CURRAL DE ESPERA 2', 30),
  (113, 5, 'N-03', 'CURRAL DE ESPERA 3', 30),
  (121, 6, 'J-01', 'PIQUETE 1', 20), (122, 6, 'J-02', 'PIQUETE 2', 20);

CREATE FUNCTION pg_temp.digito(p text) RETURNS text LANGUAGE sql IMMUTABLE AS $$
    SELECT (SELECT sum(substr(p, i, 1)::int) FROM generate_series(1, length(p)) i) % 10 || ''
$$;
CREATE FUNCTION pg_temp.dia16(p_uf text, p_serie text, p_curto text) RETURNS text LANGUAGE sql IMMUTABLE AS $$
    SELECT '0105' || p_uf || p_serie || p_curto || pg_temp.digito('105' || p_uf || p_serie || p_curto)
$$;
CREATE FUNCTION pg_temp.dia(p_dias int) RETURNS timestamp LANGUAGE sql STABLE AS $$
    SELECT (current_date + p_dias)::timestamp
$$;

-- Purchase orders, their items, receivings and invoices ---------------------------
INSERT INTO korva_pec.ordem_compra_gado
       (id_ordem_compra_gado, codigo_empresa, data_compra, data_abate, id_entidade_proprietario,
        id_entidade_acessor, id_propriedade_rural, observacao) VALUES
  (5301, 3, pg_temp.dia(-8), pg_temp.dia(0), 104, 202, 304, NULL),
  (5401, 4, pg_temp.dia(-9), pg_temp.dia(0), 101, 201, 301, NULL),
  (5402, 4, pg_temp.dia(-9), pg_temp.dia(0), 103, 202, 303, NULL),
  (5403, 4, pg_temp.dia(-8), pg_temp.dia(0), 105, NULL, 305, NULL),
  (5501, 5, pg_temp.dia(-7), pg_temp.dia(0), 106, 201, 306, NULL),
  (5502, 5, pg_temp.dia(-7), pg_temp.dia(0), 102, 201, 302, NULL),
  (5503, 5, pg_temp.dia(-6), pg_temp.dia(0), 104, NULL, 304, NULL),
  (5601, 6, pg_temp.dia(-10), pg_temp.dia(0), 105, 202, 305, NULL),
  (5602, 6, pg_temp.dia(-10), pg_temp.dia(0), 104, 202, 304, 'NOVILHOS DE RECRIA');

INSERT INTO korva_pec.item_ordem_compra_gado
       (id_item_ordem_compra_gado, id_ordem_compra_gado, id_especie_gado, quantidade, valor_arroba) VALUES
  (9701, 5301, 41, 4, 296.00),
  (9702, 5401, 41, 10, 301.00), (9703, 5402, 42, 5, 278.00),
  (9704, 5403, 41, 12, 301.00), (9705, 5403, 42, 8, 278.00),
  (9706, 5501, 41, 6, 309.00),  (9707, 5502, 42, 3, 287.00), (9708, 5503, 41, 2, 309.00),
  (9709, 5601, 41, 5, 299.00),  (9710, 5602, 44, 4, 315.00), (9711, 5602, 43, 2, 304.00);

INSERT INTO korva_pec.recebimento_gado
       (id_recebimento_gado, id_ordem_compra_gado, data_recebimento, equipamento_codigo,
        id_entidade_proprietario, id_propriedade_rural) VALUES
  (6301, 5301, pg_temp.dia(-1) + interval '15 hours', 406, NULL, NULL),
  (6401, 5401, pg_temp.dia(-1) + interval '13 hours', 401, NULL, NULL),
  (6402, 5402, pg_temp.dia(-1) + interval '14 hours', 404, NULL, NULL),
  (6403, 5403, pg_temp.dia(-1) + interval '16 hours', 403, NULL, NULL),
  (6501, 5501, pg_temp.dia(-1) + interval '12 hours', 402, NULL, NULL),
  (6502, 5501, pg_temp.dia(-1) + interval '13 hours 30 minutes', 405, NULL, NULL),
  (6503, 5502, pg_temp.dia(-1) + interval '15 hours', 406, NULL, NULL),
  (6504, 5502, pg_temp.dia(-1) + interval '18 hours', 406, NULL, NULL),
  (6505, 5503, pg_temp.dia(-1) + interval '19 hours', 403, NULL, NULL),
  (6601, 5601, pg_temp.dia(-1) + interval '11 hours', 401, NULL, NULL),
  (6602, 5602, pg_temp.dia(-1) + interval '12 hours', 402, NULL, NULL);

INSERT INTO korva_pec.item_recebimento_gado
       (id_item_recebimento_gado, id_recebimento_gado, id_especie_gado, quantidade) VALUES
  (7301, 6301, 41, 4),
  (7401, 6401, 41, 10), (7402, 6402, 42, 5), (7403, 6403, 41, 12), (7404, 6403, 42, 8),
  (7501, 6501, 41, 3),  (7502, 6502, 41, 3), (7503, 6503, 42, 2),  (7504, 6504, 42, 1), (7505, 6505, 41, 2),
  (7601, 6601, 41, 5),  (7602, 6602, 44, 4), (7603, 6602, 43, 2);

INSERT INTO korva_pec.nota_fiscal_produtor
       (id_nota_fiscal_produtor, id_ordem_compra_gado, id_recebimento_gado, numero_nota, serie,
        data_emissao, quantidade, valor) VALUES
  (20, 5301, 6301, 812, '1', pg_temp.dia(-2), 4, 21312.00),
  (21, 5401, 6401, 3101, '1', pg_temp.dia(-2), 10, 54180.00),
  (22, 5402, 6402, 3102, '1', pg_temp.dia(-2), 5, 20850.00),
  (23, 5403, 6403, 3103, '1', pg_temp.dia(-2), 20, 98916.00),
  (24, 5501, 6501, 1550, '1', pg_temp.dia(-2), 3, 16686.00),
  (25, 5501, 6502, 1551, '1', pg_temp.dia(-2), 3, 16686.00),
  (26, 5502, 6503, 1552, '1', pg_temp.dia(-2), 3, 12915.00),
  (27, 5503, 6505, 1553, '1', pg_temp.dia(-2), 2, 11124.00),
  (28, 5601, 6601, 7001, '1', pg_temp.dia(-2), 5, 26910.00),
  (29, 5602, 6602, 7002, '1', pg_temp.dia(-2), 6, 27702.00);

-- Slaughter lots and their pens ---------------------------------------------------
INSERT INTO korva_pec.lote_abate
       (id_lote_abate, id_ordem_compra_gado, data, sequencia, numero_lote, id_destino_abate, rastreado, rebaixado) VALUES
  (1301, 5301, pg_temp.dia(0), 1, 1, 4, 0, 0),
  (1401, 5401, pg_temp.dia(0), 1, 1, 1, 1, 0),
  (1402, 5402, pg_temp.dia(0), 2, 2, 2, 0, 0),
  (1403, 5403, pg_temp.dia(0), 3, 3, 3, 0, 0),
  (1501, 5501, pg_temp.dia(0), 1, 1, 1, 1, 0),
  (1502, 5502, pg_temp.dia(0), 2, 2, 2, 0, 0),
  (1503, 5503, pg_temp.dia(0), 3, 3, 4, 0, 0),
  (1601, 5601, pg_temp.dia(0), 1, 1, 5, 1, 0),
  (1602, 5602, pg_temp.dia(0), 2, 2, 3, 0, 0);

INSERT INTO korva_pec.lote_abate_curral
       (id_lote_abate_curral, id_lote_abate, id_item_recebimento_gado, id_curral, quantidade) VALUES
  (8301, 1301, 7301, 91, 4),
  (8401, 1401, 7401, 101, 10), (8402, 1402, 7402, 102, 5),
  (8403, 1403, 7403, 103, 12), (8404, 1403, 7404, 103, 8),
  (8501, 1501, 7501, 111, 3),  (8502, 1501, 7502, 111, 3),
  (8503, 1502, 7503, 112, 2),  (8504, 1502, 7504, 112, 1),
  (8505, 1503, 7505, 113, 2),
  (8601, 1601, 7601, 121, 5),
  (8602, 1602, 7602, 122, 4),  (8603, 1602, 7603, 122, 2);

-- GTAs, one per receiving; registered on the lot too (plant 6 links them so).
INSERT INTO korva_pec.gta
       (id_gta, numero_gta, serie, uf, data_emissao, id_recebimento_gado, id_lote_abate, desclassificado,
        faixa1_m, faixa1_f, faixa2_m, faixa2_f, faixa3_m, faixa3_f, faixa4_m, faixa4_f, faixa5_m, faixa5_f) VALUES
  (9311, '513301', 'C', 'MT', pg_temp.dia(-2), 6301, 1301, 0, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0),
  (9411, '170401', 'A', 'TO', pg_temp.dia(-2), 6401, 1401, 0, 0, 0, 4, 0, 6, 0, 0, 0, 0, 0),
  (9412, '170402', 'A', 'TO', pg_temp.dia(-2), 6402, 1402, 0, 0, 0, 0, 0, 0, 2, 0, 3, 0, 0),
  (9413, '170403', 'A', 'TO', pg_temp.dia(-2), 6403, 1403, 0, 0, 0, 0, 0, 12, 8, 0, 0, 0, 0),
  (9511, '185501', 'A', 'GO', pg_temp.dia(-2), 6501, 1501, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0),
  (9512, '185502', 'A', 'GO', pg_temp.dia(-2), 6502, 1501, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0),
  (9513, '185503', 'A', 'GO', pg_temp.dia(-2), 6503, 1502, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0),
  (9514, '185504', 'A', 'GO', pg_temp.dia(-2), 6504, 1502, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0),
  (9515, '185505', 'A', 'GO', pg_temp.dia(-2), 6505, 1503, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0),
  (9611, '516601', 'C', 'MT', pg_temp.dia(-2), 6601, 1601, 0, 0, 0, 2, 0, 3, 0, 0, 0, 0, 0),
  (9612, '516602', 'C', 'MT', pg_temp.dia(-2), 6602, 1602, 0, 0, 0, 3, 3, 0, 0, 0, 0, 0, 0);

-- DIAs, one per head, 16 digits. Short numbers: 3100nn (plant 3), 4100nn,
-- 4200nn, 4300nn (plant 4), 5100nn, 5200nn, 5300nn (plant 5), 6100nn,
-- 6200nn (plant 6), nn being the head's place in its lot.
INSERT INTO korva_pec.dia (id_dia, numero_dia, id_gta, sexo, idade_meses, data_nascimento, id_raca)
SELECT d.id_base + n,
       pg_temp.dia16(d.uf, d.serie, d.prefixo || lpad((d.desde + n - 1)::text, 4, '0')),
       d.id_gta,
       CASE WHEN n <= d.machos THEN 'M' ELSE 'F' END,
       d.meses + (n * 7) % d.faixa,
       (current_date - make_interval(months => d.meses + (n * 7) % d.faixa, days => 3))::timestamp,
       CASE WHEN n % 5 = 0 THEN 16 ELSE 11 END
  FROM (VALUES (23100, '51', '031', '31', 9311, 1, 4,  4,  30, 6),
               (24100, '17', '041', '41', 9411, 1, 10, 10, 20, 12),
               (24200, '17', '042', '42', 9412, 1, 5,  0,  30, 12),
               (24300, '17', '043', '43', 9413, 1, 20, 12, 26, 10),
               (25100, '52', '051', '51', 9511, 1, 3,  3,  26, 8),
               (25200, '52', '051', '51', 9512, 4, 3,  3,  26, 8),
               (25300, '52', '052', '52', 9513, 1, 2,  0,  28, 8),
               (25400, '52', '052', '52', 9514, 3, 1,  0,  28, 8),
               (25500, '52', '053', '53', 9515, 1, 2,  2,  28, 6),
               (26100, '51', '061', '61', 9611, 1, 5,  5,  18, 12),
               (26200, '51', '062', '62', 9612, 1, 6,  4,  14, 9))
       AS d(id_base, uf, serie, prefixo, id_gta, desde, cabecas, machos, meses, faixa),
       generate_series(1, d.cabecas) n;

-- Records of today -------------------------------------------------------------------
-- Plant 4: lot 1401 whole (sequences 1-10), lot 1402's first two (11-12);
-- the badge is read at control point 2, so none here. Plant 5: lot 1503's
-- first head (10), the label number is the sequence. Plant 6: lot 1602's
-- three males (6-8), with typification and quality.
CREATE FUNCTION pg_temp.abate(p_lote numeric, p_primeira_seq int, p_qtd int, p_primeiro_id int)
RETURNS void LANGUAGE sql AS $$
    INSERT INTO korva_pec.registro_abate
           (id_registro_abate, data_abate, codigo_empresa, cracha, numero_brinco, id_dia, id_lote_abate,
            sequencia_abate, sexo, id_idade, idade_meses, id_raca, resultado_classificacao, manual,
            id_linha_abate, id_especie, id_recebimento_gado, tag_rfid, id_tipificacao, id_qualidade, data_cadastro)
    SELECT p_primeiro_id + v.n - 1,
           l.data,
           o.codigo_empresa,
           CASE o.codigo_empresa WHEN 5 THEN lpad((p_primeira_seq + v.n - 1)::text, 4, '0') END,
           v.numero_dia,
           v.id_dia,
           l.id_lote_abate,
           p_primeira_seq + v.n - 1,
           v.sexo,
           i.id_idade,
           v.idade_meses,
           v.id_raca,
           'EX',
           0,
           COALESCE(r.id_linha_abate, 1),
           (SELECT min(it.id_especie_gado)
              FROM korva_pec.item_recebimento_gado it
              JOIN korva_pec.especie_gado e ON e.id_especie_gado = it.id_especie_gado
             WHERE it.id_recebimento_gado = v.id_recebimento_gado AND e.sexo = v.sexo),
           v.id_recebimento_gado,
           NULL,
           CASE o.codigo_empresa WHEN 6 THEN CASE v.sexo WHEN 'F' THEN 53 ELSE 51 END END,
           CASE o.codigo_empresa WHEN 6 THEN 62 END,
           l.data + interval '6 hours' + (p_primeira_seq + v.n - 1) * interval '3 minutes'
      FROM (SELECT d.*, g.id_recebimento_gado, row_number() OVER (ORDER BY d.id_dia) n
              FROM korva_pec.dia d
              JOIN korva_pec.gta g ON g.id_gta = d.id_gta
             WHERE g.id_lote_abate = p_lote) v
      JOIN korva_pec.lote_abate l ON l.id_lote_abate = p_lote
      JOIN korva_pec.ordem_compra_gado o ON o.id_ordem_compra_gado = l.id_ordem_compra_gado
      LEFT JOIN korva_pec.idade i ON v.idade_meses BETWEEN i.meses_inicio AND i.meses_fim
      LEFT JOIN korva_pec.raca r ON r.id_raca = v.id_raca
     WHERE v.n <= p_qtd
$$;

SELECT pg_temp.abate(1401,  1, 10, 46);
SELECT pg_temp.abate(1402, 11,  2, 56);
SELECT pg_temp.abate(1503, 10,  1, 58);
SELECT pg_temp.abate(1602,  6,  3, 59);

SELECT setval('korva_pec.sq_registro_abate', 61);
