-- Demo station parameters of each plant and the workstations' peripherals.
--
-- Plant 1 identifies carcasses by a printed label (method 'E', new-style
-- layout 1), compares attributes with the DIA (mode 2) with 2 months of age
-- tolerance, asks for genus, reception stamp, typification and quality, and
-- lets the operator pick the lot.
-- Plant 2 reads a badge at this point (method 'C'), follows the slaughter
-- schedule, toggles flags (mode 1), links GTAs to lots directly and shows
-- every genus.
INSERT INTO korva_pec.parametros
       (codigo_empresa, utiliza_seq_escala_abate, permite_alterar_seq_abate, ponto_leitura_cracha_rastreab,
        metodo_identifica_animal_abate, id_layout_etq_identifica_abate, modo_desclassificacao_rastreab,
        motivo_desclassifica_canaleta, limpa_brinco_primeiro_ponto, obriga_raca_primeiro_ponto,
        informa_genero_primeiro_ponto, tolerancia_mes, utiliza_tolerancia_descl_idade, informar_veiculo_ponto1,
        exibir_quadro_ponto1, ponto_desclass_cronologia, nao_altera_classif_ponto_ant, cadastrar_gta_lote_abate,
        abate_genero_nao_negociado)
VALUES (1, 0, 1, 1, 'E', 1, 2, 'CONTUS', 0, 1, 1, 2,    1, 1, 1, 'CAL', 1,    0, 0),
       (2, 1, 0, 1, 'C', 2, 1, 'HEMATO', 1, 0, 0, NULL, 0, 0, 0, 'CAL', NULL, 1, 1);

-- Workstations (the name is the ClientName the station runs under):
--   ABATE01  serial reader 1 on COM3, RFID reader 2 on COM4, 203 dpi printer
--   ABATE02  no serial port, keyboard reader ('L'), 300 dpi printer
--   ABATE03  serial reader with odd parity, 600 dpi printer
INSERT INTO korva_pcp.parametro_balanca
       (estacao, codigo_empresa, armazena_buffer, balanca, porta, sleep, caracter_estab, caracter_zerada,
        mascara_string_peso, utiliza_estabilizacao_balanca, utiliza_estabilizacao_balancao, tamanho_string,
        numero_decimais, inicio_string, fim_string, posicoes_peso, posicoes_estab, quantidade_verificacao_peso,
        variacao_verificacao_peso, bits_segundos, bits_dados, bits_parada, paridade, controle_fluxo,
        porta_leitor, tipo_leitor, string_inicio_leitor, string_fim_leitor, bits_segundos_leitor,
        bits_dados_leitor, bits_parada_leitor, paridade_leitor, controle_fluxo_leitor, enviar_feedback_leitor_serial,
        ativa_leitor_2, porta_leitor_2, tipo_leitor_2, string_inicio_leitor_2, string_fim_leitor_2,
        bits_segundos_leitor_2, bits_dados_leitor_2, bits_parada_leitor_2, paridade_leitor_2,
        controle_fluxo_leitor_2, env_feedback_leitor_serial_2, porta_leitor_ph, tipo_leitor_ph,
        bits_segundos_leitor_ph, bits_dados_leitor_ph, bits_parada_leitor_ph, paridade_leitor_ph,
        controle_fluxo_leitor_ph, utiliza_leitor_ph, string_inicio_leitor_ph, string_fim_leitor_ph,
        tamanho_medicao_ph, posicao_inicio_medicao_ph, numero_decimais_medicao_ph, usa_spool_impressao_etiqueta,
        terminal_sem_porta_serial, terminal_dif, resolucao_impressora_zebra)
VALUES
  ('ABATE01', 1, 0, 'BALANÇA PLATAFORMA 01', 'COM1', 200, 'E', 'O',
   '###0.0', 1, 1, 18, 1, 2, 13, 4, 2, 3,
   0.500, 9600, 8, 1.0, 'Nenhum', 'Nenhum',
   'COM3', 'S', NULL, E'\r', 9600,
   8, 1.0, 'Nenhum', 'Nenhum', 0,
   1, 'COM4', 'S', NULL, E'\r',
   9600, 8, 1.0, 'Nenhum',
   'Nenhum', 0, NULL, NULL,
   NULL, NULL, NULL, NULL,
   NULL, 0, NULL, NULL,
   NULL, NULL, NULL, 0,
   0, 0, '1'),
  ('ABATE02', 1, 0, NULL, NULL, NULL, NULL, NULL,
   NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,
   NULL, NULL, NULL, NULL, NULL, NULL,
   NULL, 'L', NULL, NULL, NULL,
   NULL, NULL, NULL, NULL, 0,
   0, NULL, NULL, NULL, NULL,
   NULL, NULL, NULL, NULL,
   NULL, 0, NULL, NULL,
   NULL, NULL, NULL, NULL,
   NULL, 0, NULL, NULL,
   NULL, NULL, NULL, 1,
   1, 0, '2'),
  ('ABATE03', 1, 1, 'BALANÇA AÉREA 02', 'COM2', 150, 'E', 'M',
   '####0.0', 1, 0, 16, 1, 2, 3, 3, 1, 5,
   1.250, 4800, 7, 2.0, 'Par', 'Hardware',
   'COM5', 'S', E'\x02', E'\x03', 19200,
   7, 1.5, 'Ímpar', 'Software', 1,
   0, NULL, NULL, NULL, NULL,
   NULL, NULL, NULL, NULL,
   NULL, 0, 'COM6', 'S',
   2400, 8, 1.0, 'Nenhum',
   'Nenhum', 1, NULL, E'\r',
   5, 3, 2, 0,
   0, 1, '3'),
  ('ABATE01', 2, 0, NULL, NULL, NULL, NULL, NULL,
   NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,
   NULL, NULL, NULL, NULL, NULL, NULL,
   'COM1', 'S', NULL, E'\r', 9600,
   8, 1.0, 'Nenhum', 'Nenhum', 0,
   0, NULL, NULL, NULL, NULL,
   NULL, NULL, NULL, NULL,
   NULL, 0, NULL, NULL,
   NULL, NULL, NULL, NULL,
   NULL, 0, NULL, NULL,
   NULL, NULL, NULL, 0,
   0, 0, '1'),
  ('ABATE02', 2, 0, NULL, NULL, NULL, NULL, NULL,
   NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,
   NULL, NULL, NULL, NULL, NULL, NULL,
   NULL, 'L', NULL, NULL, NULL,
   NULL, NULL, NULL, NULL, 0,
   0, NULL, NULL, NULL, NULL,
   NULL, NULL, NULL, NULL,
   NULL, 0, NULL, NULL,
   NULL, NULL, NULL, NULL,
   NULL, 0, NULL, NULL,
   NULL, NULL, NULL, 0,
   1, 0, '2');
