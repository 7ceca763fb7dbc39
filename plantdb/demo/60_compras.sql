-- Demo purchases: orders, receivings, producer invoices, GTAs and DIAs,
-- slaughter lots and their pens, for today and three past days. Dates are
-- relative to the day the demo is loaded.
--
-- Plant 1, today (the operator picks the lot):
--   lot 1001  seq 1  UE  traced ("RASTR.")  10 BOI GORDO   pens C-01, C-02   16-digit DIAs
--   lot 1002  seq 2  CN                       5 VACA GORDA  pen C-03          14-digit DIAs
--   lot 1003  seq 3  UE, downgraded to CN     12 BOI GORDO + 8 VACA GORDA, pens C-04, C-05;
--             its receivings belong to another owner and farm than its order's
--   lot 1004  seq 4  CH  GTA disqualified      5 NOVILHA + 3 NOVILHO, pens C-06, C-07;
--             the order names no owner (the broker shows)
--   lot 1005  seq 5  MI  not traced            3 TOURO, one DIA (15 digits), pen C-08
--   lot 1006  seq 6  no destination           15 BOI GORDO, pens C-09, C-10
-- Plant 2, today (follows the schedule): lots 1101 (MI, 4, all recorded),
-- 1102 (CH, 6), 1103 (UE, 12).
-- Past days: lots 904 (day -3), 903 and 952 (day -2), 901, 902 and 951 (day -1).

-- SISBOV numbers. The station's short number is characters 10 to 15 of a
-- 16- or 15-digit number and characters 8 to 13 of a 14-digit one.
CREATE FUNCTION pg_temp.digito(p text) RETURNS text LANGUAGE sql IMMUTABLE AS $$
    SELECT (SELECT sum(substr(p, i, 1)::int) FROM generate_series(1, length(p)) i) % 10 || ''
$$;
CREATE FUNCTION pg_temp.dia16(p_uf text, p_serie text, p_curto text) RETURNS text LANGUAGE sql IMMUTABLE AS $$
    SELECT '0105' || p_uf || p_serie || p_curto || pg_temp.digito('105' || p_uf || p_serie || p_curto)
$$;
CREATE FUNCTION pg_temp.dia14(p_prefixo text, p_curto text) RETURNS text LANGUAGE sql IMMUTABLE AS $$
    SELECT p_prefixo || p_curto || pg_temp.digito(p_prefixo || p_curto)
$$;
CREATE FUNCTION pg_temp.dia15(p_prefixo text, p_curto text) RETURNS text LANGUAGE sql IMMUTABLE AS $$
    SELECT p_prefixo || p_curto
$$;
CREATE FUNCTION pg_temp.dia(p_dias int) RETURNS timestamp LANGUAGE sql STABLE AS $$
    SELECT (current_date + p_dias)::timestamp
$$;

-- Purchase orders -----------------------------------------------------------------
INSERT INTO korva_pec.ordem_compra_gado
       (id_ordem_compra_gado, codigo_empresa, data_compra, data_abate, id_entidade_proprietario,
        id_entidade_acessor, id_propriedade_rural, observacao) VALUES
  (5001, 1, pg_temp.dia(-10), pg_temp.dia(0), 101,  201, 301, NULL),
  (5002, 1, pg_temp.dia(-9),  pg_temp.dia(0), 103,  202, 303, NULL),
  (5003, 1, pg_temp.dia(-9),  pg_temp.dia(0), 101,  201, 301, 'GADO DE PARCERIA - FAZENDA SANTA FÉ'),
  (5004, 1, pg_temp.dia(-8),  pg_temp.dia(0), NULL, 201, 304, 'COMPRA INTERMEDIADA PELO CORRETOR'),
  (5005, 1, pg_temp.dia(-7),  pg_temp.dia(0), 105,  NULL, 305, 'TOUROS DE DESCARTE'),
  (5006, 1, pg_temp.dia(-7),  pg_temp.dia(0), 106,  202, 306, NULL),
  (5101, 2, pg_temp.dia(-12), pg_temp.dia(0), 104,  202, 304, NULL),
  (5102, 2, pg_temp.dia(-11), pg_temp.dia(0), 105,  NULL, 305, NULL),
  (5103, 2, pg_temp.dia(-11), pg_temp.dia(0), 102,  201, 302, NULL),
  (4901, 1, pg_temp.dia(-12), pg_temp.dia(-1), 104, 201, 304, NULL),
  (4902, 1, pg_temp.dia(-12), pg_temp.dia(-1), 106, 202, 306, NULL),
  (4951, 2, pg_temp.dia(-13), pg_temp.dia(-1), 103, 202, 303, NULL),
  (4903, 1, pg_temp.dia(-14), pg_temp.dia(-2), 101, 201, 301, NULL),
  (4952, 2, pg_temp.dia(-14), pg_temp.dia(-2), 105, NULL, 305, NULL),
  (4904, 1, pg_temp.dia(-15), pg_temp.dia(-3), 102, 201, 302, NULL);

INSERT INTO korva_pec.item_ordem_compra_gado
       (id_item_ordem_compra_gado, id_ordem_compra_gado, id_especie_gado, quantidade, valor_arroba) VALUES
  (9501, 5001, 41, 10, 312.50), (9502, 5002, 42, 5, 289.00),
  (9503, 5003, 41, 12, 312.50), (9504, 5003, 42, 8, 289.00),
  (9505, 5004, 43, 5, 305.00),  (9506, 5004, 44, 3, 318.00),
  (9507, 5005, 45, 3, 270.00),  (9508, 5006, 41, 15, 310.00),
  (9601, 5101, 41, 4, 298.00),  (9602, 5102, 42, 6, 280.00),  (9603, 5103, 41, 12, 300.00),
  (9401, 4901, 41, 8, 312.50),  (9402, 4902, 42, 6, 285.00),  (9451, 4951, 41, 4, 298.00),
  (9403, 4903, 41, 10, 311.00), (9452, 4952, 42, 5, 281.00),  (9404, 4904, 44, 6, 316.00);

-- Receivings (truck loads). Lot 1003's cattle come from the partner's farm.
INSERT INTO korva_pec.recebimento_gado
       (id_recebimento_gado, id_ordem_compra_gado, data_recebimento, equipamento_codigo,
        id_entidade_proprietario, id_propriedade_rural) VALUES
  (6001, 5001, pg_temp.dia(-1) + interval '13 hours 40 minutes', 401, NULL, NULL),
  (6002, 5002, pg_temp.dia(-1) + interval '15 hours 05 minutes', 402, NULL, NULL),
  (6003, 5003, pg_temp.dia(-1) + interval '16 hours 20 minutes', 403, 102,  302),
  (6004, 5003, pg_temp.dia(-1) + interval '16 hours 55 minutes', 404, 102,  302),
  (6005, 5004, pg_temp.dia(-1) + interval '18 hours 10 minutes', 405, NULL, NULL),
  (6006, 5005, pg_temp.dia(-1) + interval '19 hours 30 minutes', 406, NULL, NULL),
  (6007, 5006, pg_temp.dia(-1) + interval '21 hours 15 minutes', 401, NULL, NULL),
  (6101, 5101, pg_temp.dia(-1) + interval '14 hours',             402, NULL, NULL),
  (6102, 5102, pg_temp.dia(-1) + interval '15 hours',             403, NULL, NULL),
  (6103, 5103, pg_temp.dia(-1) + interval '17 hours',             405, NULL, NULL),
  (6901, 4901, pg_temp.dia(-2) + interval '14 hours',             401, NULL, NULL),
  (6902, 4902, pg_temp.dia(-2) + interval '16 hours',             404, NULL, NULL),
  (6951, 4951, pg_temp.dia(-2) + interval '15 hours',             406, NULL, NULL),
  (6903, 4903, pg_temp.dia(-3) + interval '14 hours',             402, NULL, NULL),
  (6952, 4952, pg_temp.dia(-3) + interval '16 hours',             403, NULL, NULL),
  (6904, 4904, pg_temp.dia(-4) + interval '15 hours',             405, NULL, NULL);

INSERT INTO korva_pec.item_recebimento_gado
       (id_item_recebimento_gado, id_recebimento_gado, id_especie_gado, quantidade) VALUES
  (7001, 6001, 41, 10), (7002, 6002, 42, 5),
  (7003, 6003, 41, 12), (7004, 6004, 42, 8),
  (7005, 6005, 43, 5),  (7006, 6005, 44, 3),
  (7007, 6006, 45, 3),  (7008, 6007, 41, 15),
  (7101, 6101, 41, 4),  (7102, 6102, 42, 6),  (7103, 6103, 41, 12),
  (7901, 6901, 41, 8),  (7902, 6902, 42, 6),  (7951, 6951, 41, 4),
  (7903, 6903, 41, 10), (7952, 6952, 42, 5),  (7904, 6904, 44, 6);

INSERT INTO korva_pec.nota_fiscal_produtor
       (id_nota_fiscal_produtor, id_ordem_compra_gado, id_recebimento_gado, numero_nota, serie,
        data_emissao, quantidade, valor) VALUES
  (1, 5001, 6001, 4521, '1', pg_temp.dia(-2), 5, 27812.50),
  (2, 5001, 6001, 4522, '1', pg_temp.dia(-2), 5, 27950.00),
  (3, 5002, 6002, 3310, '1', pg_temp.dia(-2), 5, 21675.00),
  (4, 5003, 6003, 7788, '2', pg_temp.dia(-2), 12, 67500.00),
  (5, 5003, 6004, 7789, '2', pg_temp.dia(-2), 8, 34680.00),
  (6, 5003, NULL, 7790, '2', pg_temp.dia(-2), NULL, 1200.00),
  (7, 5004, 6005, 1201, '1', pg_temp.dia(-2), 8, 37400.00),
  (8, 5006, 6007, 99001, '1', pg_temp.dia(-2), 8, 44640.00),
  (9, 5006, 6007, 99002, '1', pg_temp.dia(-2), 7, 39060.00),
  (10, 5101, 6101, 555, '1', pg_temp.dia(-2), 4, 21456.00),
  (11, 5102, 6102, 556, '1', pg_temp.dia(-2), 6, 25200.00),
  (12, 5103, 6103, 557, '1', pg_temp.dia(-2), 6, 32400.00),
  (13, 5103, 6103, 558, '1', pg_temp.dia(-2), 6, 32400.00),
  (14, 4901, 6901, 4490, '1', pg_temp.dia(-3), 8, 45000.00),
  (15, 4902, 6902, 4491, '1', pg_temp.dia(-3), 6, 25650.00),
  (16, 4951, 6951, 550, '1', pg_temp.dia(-3), 4, 21456.00),
  (17, 4903, 6903, 4410, '1', pg_temp.dia(-4), 10, 55980.00),
  (18, 4952, 6952, 540, '1', pg_temp.dia(-4), 5, 21075.00),
  (19, 4904, 6904, 4388, '1', pg_temp.dia(-5), 6, 30336.00);

-- Slaughter lots -------------------------------------------------------------------
INSERT INTO korva_pec.lote_abate
       (id_lote_abate, id_ordem_compra_gado, data, sequencia, numero_lote, id_destino_abate, rastreado, rebaixado) VALUES
  (1001, 5001, pg_temp.dia(0),  1, 1, 1,    1, 0),
  (1002, 5002, pg_temp.dia(0),  2, 2, 2,    0, 0),
  (1003, 5003, pg_temp.dia(0),  3, 3, 1,    0, 1),
  (1004, 5004, pg_temp.dia(0),  4, 4, 3,    0, 0),
  (1005, 5005, pg_temp.dia(0),  5, 5, 4,    0, 0),
  (1006, 5006, pg_temp.dia(0),  6, 6, NULL, 0, 0),
  (1101, 5101, pg_temp.dia(0),  1, 1, 4,    0, 0),
  (1102, 5102, pg_temp.dia(0),  2, 2, 3,    0, 0),
  (1103, 5103, pg_temp.dia(0),  3, 3, 1,    1, 0),
  (901,  4901, pg_temp.dia(-1), 1, 1, 1,    1, 0),
  (902,  4902, pg_temp.dia(-1), 2, 2, 4,    0, 0),
  (951,  4951, pg_temp.dia(-1), 1, 1, 4,    0, 0),
  (903,  4903, pg_temp.dia(-2), 1, 1, 2,    0, 0),
  (952,  4952, pg_temp.dia(-2), 1, 1, 3,    0, 0),
  (904,  4904, pg_temp.dia(-3), 1, 1, 3,    0, 0);

INSERT INTO korva_pec.lote_abate_curral
       (id_lote_abate_curral, id_lote_abate, id_item_recebimento_gado, id_curral, quantidade) VALUES
  (8001, 1001, 7001, 71, 6),  (8002, 1001, 7001, 72, 4),
  (8003, 1002, 7002, 73, 5),
  (8004, 1003, 7003, 74, 12), (8005, 1003, 7004, 75, 8),
  (8006, 1004, 7005, 76, 5),  (8007, 1004, 7006, 77, 3),
  (8008, 1005, 7007, 78, 3),
  (8009, 1006, 7008, 79, 8),  (8010, 1006, 7008, 80, 7),
  (8101, 1101, 7101, 81, 4),
  (8102, 1102, 7102, 82, 6),
  (8103, 1103, 7103, 83, 6),  (8104, 1103, 7103, 84, 6),
  (8901, 901, 7901, 71, 8),   (8902, 902, 7902, 72, 6),   (8951, 951, 7951, 81, 4),
  (8903, 903, 7903, 73, 10),  (8952, 952, 7952, 82, 5),   (8904, 904, 7904, 74, 6);

-- GTAs: heads per age band (1 to 5) and sex. Plant 2 registers the GTA on
-- the lot itself (CADASTRAR_GTA_LOTE_ABATE = 1).
INSERT INTO korva_pec.gta
       (id_gta, numero_gta, serie, uf, data_emissao, id_recebimento_gado, id_lote_abate, desclassificado,
        faixa1_m, faixa1_f, faixa2_m, faixa2_f, faixa3_m, faixa3_f, faixa4_m, faixa4_f, faixa5_m, faixa5_f) VALUES
  (9001, '183456', 'A', 'GO', pg_temp.dia(-2), 6001, NULL, 0, 0, 0, 1, 0, 8, 0, 1, 0, 0, 0),
  (9002, '183457', 'A', 'GO', pg_temp.dia(-2), 6002, NULL, 0, 0, 0, 0, 0, 0, 3, 0, 2, 0, 0),
  (9003, '183460', 'A', 'GO', pg_temp.dia(-2), 6003, NULL, 0, 0, 0, 0, 0, 8, 0, 4, 0, 0, 0),
  (9004, '183461', 'A', 'GO', pg_temp.dia(-2), 6004, NULL, 0, 0, 0, 0, 0, 0, 5, 0, 0, 0, 3),
  (9005, '183470', 'A', 'GO', pg_temp.dia(-2), 6005, NULL, 1, 0, 0, 3, 5, 0, 0, 0, 0, 0, 0),
  (9006, '183475', 'A', 'GO', pg_temp.dia(-2), 6006, NULL, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0),
  (9007, '183480', 'A', 'GO', pg_temp.dia(-2), 6007, NULL, 0, 0, 0, 0, 0, 10, 0, 5, 0, 0, 0),
  (9101, '510001', 'B', 'MT', pg_temp.dia(-2), 6101, 1101, 0, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0),
  (9102, '510002', 'B', 'MT', pg_temp.dia(-2), 6102, 1102, 0, 0, 0, 0, 0, 0, 4, 0, 2, 0, 0),
  (9103, '510003', 'B', 'MT', pg_temp.dia(-2), 6103, 1103, 0, 0, 0, 0, 0, 12, 0, 0, 0, 0, 0),
  (9901, '182901', 'A', 'GO', pg_temp.dia(-3), 6901, NULL, 0, 0, 0, 0, 0, 8, 0, 0, 0, 0, 0),
  (9902, '182902', 'A', 'GO', pg_temp.dia(-3), 6902, NULL, 0, 0, 0, 0, 0, 0, 0, 0, 6, 0, 0),
  (9951, '509951', 'B', 'MT', pg_temp.dia(-3), 6951, 951,  0, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0),
  (9903, '182903', 'A', 'GO', pg_temp.dia(-4), 6903, NULL, 0, 0, 0, 0, 0, 9, 0, 1, 0, 0, 0),
  (9952, '509952', 'B', 'MT', pg_temp.dia(-4), 6952, 952,  0, 0, 0, 0, 0, 0, 5, 0, 0, 0, 0),
  (9904, '182904', 'A', 'GO', pg_temp.dia(-5), 6904, NULL, 0, 0, 0, 6, 0, 0, 0, 0, 0, 0, 0);

INSERT INTO korva_pec.historico_anomalia_gta
       (id_historico_anomalia_gta, id_gta, motivo_desclassificacao, resultado_classificacao, data_anomalia, observacao) VALUES
  (1, 9005, 'PROP', 'NE', pg_temp.dia(-1) + interval '18 hours 30 minutes',
   'PROPRIEDADE DE ORIGEM FORA DA LISTA DE HABILITADAS');

-- DIAs ----------------------------------------------------------------------------
-- Lot 1001: short numbers 110001 to 110009 and 654321 (shared with lot
-- 1003). 20004 has pre-slaughter anomalies, 20005 is a female on the DIA
-- (the pens recorded a male), 20006 is 20 months old on the DIA (the pens
-- recorded band 3), 20007 is ANGUS on the DIA (the pens recorded NELORE),
-- 20008 is 38 months old (over UE's chronology), 20009 has only a birth date.
INSERT INTO korva_pec.dia (id_dia, numero_dia, id_gta, sexo, idade_meses, data_nascimento, id_raca, desclassificado)
SELECT 20000 + n,
       CASE WHEN n = 10 THEN pg_temp.dia16('52', '003', '654321')
            ELSE pg_temp.dia16('52', '003', '11000' || n) END,
       9001,
       CASE WHEN n = 5 THEN 'F' ELSE 'M' END,
       NULLIF((ARRAY[26, 28, 30, 27, 29, 20, 32, 38, 0, 31])[n], 0),
       (current_date - make_interval(months => (ARRAY[26, 28, 30, 27, 29, 20, 32, 38, 30, 31])[n], days => 5))::timestamp,
       (ARRAY[11, 13, 11, 11, 11, 11, 12, 11, 11, 11])[n],
       CASE WHEN n = 4 THEN 1 ELSE 0 END
  FROM generate_series(1, 10) n;

-- Lot 1002: 14-digit numbers, short numbers 120001 to 120005.
INSERT INTO korva_pec.dia (id_dia, numero_dia, id_gta, sexo, idade_meses, data_nascimento, id_raca)
SELECT 20100 + n, pg_temp.dia14('1055201', '12000' || n), 9002, 'F',
       (ARRAY[30, 34, 27, 40, 44])[n],
       (current_date - make_interval(months => (ARRAY[30, 34, 27, 40, 44])[n]))::timestamp,
       (ARRAY[11, 11, 16, 16, 11])[n]
  FROM generate_series(1, 5) n;

-- Lot 1003: 12 males (130001 to 130012), 8 females (130013 to 130019 and the
-- shared 654321).
INSERT INTO korva_pec.dia (id_dia, numero_dia, id_gta, sexo, idade_meses, data_nascimento, id_raca)
SELECT 20300 + n, pg_temp.dia16('52', '004', (130000 + n)::text), 9003, 'M',
       25 + (n % 12), (current_date - make_interval(months => 25 + (n % 12)))::timestamp,
       CASE WHEN n % 4 = 0 THEN 16 ELSE 11 END
  FROM generate_series(1, 12) n;
INSERT INTO korva_pec.dia (id_dia, numero_dia, id_gta, sexo, idade_meses, data_nascimento, id_raca)
SELECT 20300 + n,
       CASE WHEN n = 20 THEN pg_temp.dia16('51', '007', '654321')
            ELSE pg_temp.dia16('52', '004', (130000 + n)::text) END,
       9004, 'F',
       CASE WHEN n > 17 THEN 50 + n ELSE 26 + n % 10 END,
       (current_date - make_interval(months => CASE WHEN n > 17 THEN 50 + n ELSE 26 + n % 10 END))::timestamp,
       11
  FROM generate_series(13, 20) n;

-- Lot 1004: 5 heifers and 3 young males; 20408 has a 15-digit number whose
-- short number 150015 lot 1005's DIA shares.
INSERT INTO korva_pec.dia (id_dia, numero_dia, id_gta, sexo, idade_meses, data_nascimento, id_raca)
SELECT 20400 + n,
       CASE WHEN n = 8 THEN pg_temp.dia15('105520050', '150015')
            ELSE pg_temp.dia16('52', '005', '14000' || n) END,
       9005,
       CASE WHEN n <= 5 THEN 'F' ELSE 'M' END,
       14 + n, (current_date - make_interval(months => 14 + n))::timestamp,
       CASE WHEN n <= 5 THEN 12 ELSE 13 END
  FROM generate_series(1, 8) n;

-- Lot 1005: one DIA for three bulls.
INSERT INTO korva_pec.dia (id_dia, numero_dia, id_gta, sexo, idade_meses, data_nascimento, id_raca)
VALUES (20501, pg_temp.dia15('105520060', '150015'), 9006, 'M', 60,
        (current_date - interval '60 months')::timestamp, 14);

-- Lot 1006: DIAs for 5 of its 15 heads.
INSERT INTO korva_pec.dia (id_dia, numero_dia, id_gta, sexo, idade_meses, data_nascimento, id_raca)
SELECT 20600 + n, pg_temp.dia16('52', '006', '16000' || n), 9007, 'M',
       30 + n, (current_date - make_interval(months => 30 + n))::timestamp, 11
  FROM generate_series(1, 5) n;

-- Plant 2, today.
INSERT INTO korva_pec.dia (id_dia, numero_dia, id_gta, sexo, idade_meses, data_nascimento, id_raca)
SELECT 21100 + n, pg_temp.dia16('51', '021', '21000' || n), 9101, 'M',
       30 + n, (current_date - make_interval(months => 30 + n))::timestamp, 11
  FROM generate_series(1, 4) n;
INSERT INTO korva_pec.dia (id_dia, numero_dia, id_gta, sexo, idade_meses, data_nascimento, id_raca)
SELECT 21200 + n, pg_temp.dia16('51', '022', '22000' || n), 9102, 'F',
       (ARRAY[28, 30, 33, 35, 40, 44])[n],
       (current_date - make_interval(months => (ARRAY[28, 30, 33, 35, 40, 44])[n]))::timestamp, 16
  FROM generate_series(1, 6) n;
INSERT INTO korva_pec.dia (id_dia, numero_dia, id_gta, sexo, idade_meses, data_nascimento, id_raca)
SELECT 21300 + n, pg_temp.dia16('51', '023', (230000 + n)::text), 9103, 'M',
       24 + n, (current_date - make_interval(months => 24 + n))::timestamp, 11
  FROM generate_series(1, 12) n;

-- Past days. Lot 901 had 8 heads and 7 DIAs (one animal went as SB-UE); lot
-- 902's sixth DIA was never slaughtered and shares its short number 120003
-- with lot 1002's third DIA (a 14-digit one).
INSERT INTO korva_pec.dia (id_dia, numero_dia, id_gta, sexo, idade_meses, data_nascimento, id_raca)
SELECT 29100 + n, pg_temp.dia16('52', '091', '91000' || n), 9901, 'M', 26 + n,
       (current_date - make_interval(months => 27 + n))::timestamp, 11
  FROM generate_series(1, 7) n;
INSERT INTO korva_pec.dia (id_dia, numero_dia, id_gta, sexo, idade_meses, data_nascimento, id_raca)
SELECT 29200 + n,
       CASE WHEN n = 6 THEN pg_temp.dia16('52', '092', '120003')
            ELSE pg_temp.dia16('52', '092', '92000' || n) END,
       9902, 'F', 40 + n, (current_date - make_interval(months => 41 + n))::timestamp, 16
  FROM generate_series(1, 6) n;
INSERT INTO korva_pec.dia (id_dia, numero_dia, id_gta, sexo, idade_meses, data_nascimento, id_raca)
SELECT 29500 + n, pg_temp.dia16('51', '095', '95100' || n), 9951, 'M', 28 + n,
       (current_date - make_interval(months => 29 + n))::timestamp, 11
  FROM generate_series(1, 4) n;
INSERT INTO korva_pec.dia (id_dia, numero_dia, id_gta, sexo, idade_meses, data_nascimento, id_raca)
SELECT 29300 + n, pg_temp.dia16('52', '093', (930000 + n)::text), 9903, 'M',
       CASE WHEN n = 7 THEN 39 ELSE 25 + n END,
       (current_date - make_interval(months => CASE WHEN n = 7 THEN 41 ELSE 27 + n END))::timestamp, 11
  FROM generate_series(1, 10) n;
INSERT INTO korva_pec.dia (id_dia, numero_dia, id_gta, sexo, idade_meses, data_nascimento, id_raca)
SELECT 29600 + n, pg_temp.dia16('51', '096', '95200' || n), 9952, 'F', 30 + n,
       (current_date - make_interval(months => 32 + n))::timestamp, 16
  FROM generate_series(1, 5) n;
INSERT INTO korva_pec.dia (id_dia, numero_dia, id_gta, sexo, idade_meses, data_nascimento, id_raca)
SELECT 29400 + n, pg_temp.dia16('52', '094', '94000' || n), 9904, 'M', 16 + n,
       (current_date - make_interval(months => 19 + n))::timestamp, 12
  FROM generate_series(1, 6) n;

-- Pre-slaughter anomalies of DIA 20004 (two motives that disqualify for UE).
INSERT INTO korva_pec.historico_anomalia_dia
       (id_historico_anomalia_dia, id_dia, motivo_desclassificacao, resultado_classificacao, data_anomalia, observacao) VALUES
  (1, 20004, 'VAC',     'NE', pg_temp.dia(-1) + interval '14 hours', 'ÚLTIMA VACINAÇÃO HÁ 14 MESES'),
  (2, 20004, 'TRANSIT', 'NE', pg_temp.dia(-1) + interval '14 hours', 'ENTRADA NA PROPRIEDADE HÁ 61 DIAS');

-- What the pen crew recorded for three animals of lot 1001.
INSERT INTO korva_pec.registro_curral
       (id_registro_curral, id_lote_abate, id_dia, sexo, id_idade, id_raca, data_registro) VALUES
  (1, 1001, 20005, 'M', 23, 11, pg_temp.dia(0) + interval '5 hours 10 minutes'),
  (2, 1001, 20006, 'M', 23, 11, pg_temp.dia(0) + interval '5 hours 12 minutes'),
  (3, 1001, 20007, 'M', 23, 11, pg_temp.dia(0) + interval '5 hours 15 minutes');
