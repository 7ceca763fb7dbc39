-- Demo slaughter records: three past days and what has already been
-- recorded today, with their anomaly history.
--
-- Sequences are per company and day (TIPO_SEQUENCIA_ABATE 'E'):
--   day -3  plant 1  lot 904  seq 1-6            ids  1-6
--   day -2  plant 1  lot 903  seq 1-10           ids  7-16
--           plant 2  lot 952  seq 1-5            ids 17-21
--   day -1  plant 1  lot 901  seq 1-8 (8: SB-UE)  ids 22-29
--                    lot 902  seq 9-13           ids 30-34
--           plant 2  lot 951  seq 1-4            ids 35-38
--   today   plant 1  lot 1001 seq 1-3            ids 39-41
--           plant 2  lot 1101 seq 1-4 (closed)   ids 42-45
-- Plant 1 prints labels: its badge column holds the zero-padded sequence.
-- Plant 2 reads badges numbered 5001 upwards.

-- Records for the first p_qtd DIAs of a lot (in DIA order).
CREATE FUNCTION pg_temp.abate(p_lote numeric, p_primeira_seq int, p_qtd int, p_primeiro_id int)
RETURNS void LANGUAGE sql AS $$
    INSERT INTO korva_pec.registro_abate
           (id_registro_abate, data_abate, codigo_empresa, cracha, numero_brinco, id_dia, id_lote_abate,
            sequencia_abate, sexo, id_idade, idade_meses, id_raca, resultado_classificacao, manual,
            id_linha_abate, id_especie, id_recebimento_gado, tag_rfid, id_tipificacao, id_qualidade, data_cadastro)
    SELECT p_primeiro_id + v.n - 1,
           l.data,
           o.codigo_empresa,
           CASE o.codigo_empresa WHEN 1 THEN lpad((p_primeira_seq + v.n - 1)::text, 4, '0')
                                 ELSE (5000 + p_primeira_seq + v.n - 1)::text END,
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
           (SELECT min(it.id_especie_gado) FROM korva_pec.item_recebimento_gado it
             WHERE it.id_recebimento_gado = v.id_recebimento_gado),
           v.id_recebimento_gado,
           CASE o.codigo_empresa WHEN 1 THEN '9820001' || lpad(v.id_dia::text, 8, '0') END,
           CASE o.codigo_empresa WHEN 1 THEN CASE v.sexo WHEN 'F' THEN 53 ELSE 52 END END,
           CASE o.codigo_empresa WHEN 1 THEN 63 END,
           l.data + interval '6 hours 30 minutes' + (p_primeira_seq + v.n - 1) * interval '2 minutes'
      FROM (SELECT d.*, g.id_recebimento_gado, row_number() OVER (ORDER BY d.id_dia) n
              FROM korva_pec.dia d
              JOIN korva_pec.gta g ON g.id_gta = d.id_gta
             WHERE g.id_recebimento_gado IN
                   (SELECT it.id_recebimento_gado
                      FROM korva_pec.item_recebimento_gado it
                      JOIN korva_pec.lote_abate_curral lc ON lc.id_item_recebimento_gado = it.id_item_recebimento_gado
                     WHERE lc.id_lote_abate = p_lote)) v
      JOIN korva_pec.lote_abate l ON l.id_lote_abate = p_lote
      JOIN korva_pec.ordem_compra_gado o ON o.id_ordem_compra_gado = l.id_ordem_compra_gado
      LEFT JOIN korva_pec.idade i ON v.idade_meses BETWEEN i.meses_inicio AND i.meses_fim
      LEFT JOIN korva_pec.raca r ON r.id_raca = v.id_raca
     WHERE v.n <= p_qtd
$$;

SELECT pg_temp.abate(904,  1,  6,  1);
SELECT pg_temp.abate(903,  1, 10,  7);
SELECT pg_temp.abate(952,  1,  5, 17);
SELECT pg_temp.abate(901,  1,  7, 22);
SELECT pg_temp.abate(902,  9,  5, 30);
SELECT pg_temp.abate(951,  1,  4, 35);
SELECT pg_temp.abate(1001, 1,  3, 39);
SELECT pg_temp.abate(1101, 1,  4, 42);

-- Lot 901's eighth animal had no ear tag: recorded under UE's SB text.
INSERT INTO korva_pec.registro_abate
       (id_registro_abate, data_abate, codigo_empresa, cracha, numero_brinco, id_dia, id_lote_abate,
        sequencia_abate, sexo, id_idade, idade_meses, id_raca, resultado_classificacao, manual,
        id_linha_abate, id_especie, id_recebimento_gado, tag_rfid, id_tipificacao, id_qualidade, data_cadastro)
VALUES (29, current_date - 1, 1, '0008', 'SB-UE', NULL, 901,
        8, 'M', 23, NULL, 16, 'NR', 1,
        1, 41, 6901, NULL, 52, 62, current_date - 1 + interval '6 hours 46 minutes');

-- Results and changes the line made.
UPDATE korva_pec.registro_abate SET resultado_classificacao = 'NE' WHERE id_registro_abate IN (10, 13);
UPDATE korva_pec.registro_abate SET procedencia_calha = 4 WHERE id_registro_abate = 13;   -- sent to MI on the line
UPDATE korva_pec.registro_abate SET manual = 1 WHERE id_registro_abate = 24;               -- ear tag typed by hand
UPDATE korva_pec.registro_abate SET procedencia_calha = 2 WHERE id_registro_abate = 41;   -- today: UE animal sent to CN

SELECT setval('korva_pec.sq_registro_abate', 45);

INSERT INTO korva_pec.historico_anomalia
       (id_historico_anomalia, id_registro_abate, motivo_desclassificacao, ponto_controle, resultado_classificacao, data_cadastro) VALUES
  (1, 3,  'PROP',     'CUR', 'NE', current_date - 3 + interval '6 hours 40 minutes'),
  (2, 10, 'I#D.I.A.', 'CAL', 'NE', current_date - 2 + interval '6 hours 38 minutes'),
  (3, 13, 'CRONOL',   'CAL', NULL, current_date - 2 + interval '6 hours 44 minutes'),
  (4, 23, 'HEMATO',   'CAL', 'EX', current_date - 1 + interval '6 hours 34 minutes'),
  (5, 29, 'SB-UE',    'CAL', 'NE', current_date - 1 + interval '6 hours 46 minutes');

SELECT setval('korva_pec.sq_historico_anomalia', 5);
