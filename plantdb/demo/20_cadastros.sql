-- Demo reference data. Ids differ from codes on purpose (age band id 23 is
-- code 3, breed id 11 is code 1), so a mix-up of the two shows.

-- Disqualification motives ------------------------------------------------
INSERT INTO korva_pec.motivo_desclassificacao (id_motivo_desclassificacao, sigla, descricao, ativo, visib_calha) VALUES
  -- the five the station checks itself
  ( 1, 'B#D.I.A.', 'ANIMAL SEM D.I.A.',                               1, 0),
  ( 2, 'S#D.I.A.', 'SEXO DIFERENTE DO D.I.A.',                        1, 0),
  ( 3, 'I#D.I.A.', 'IDADE DIFERENTE DO D.I.A.',                       1, 0),
  ( 4, 'R#D.I.A.', 'RAÇA DIFERENTE DO D.I.A.',                        1, 0),
  ( 5, 'S#RECEB',  'SEXO EXCEDE O RECEBIDO NO LOTE',                  1, 0),
  -- chronology and animals without ear tag
  ( 6, 'CRONOL',   'CRONOLOGIA DENTÁRIA ACIMA DO PERMITIDO',          1, 0),
  ( 7, 'SB',       'ANIMAL SEM BRINCO',                               1, 0),
  ( 8, 'SB-UE',    'ANIMAL SEM BRINCO - UNIÃO EUROPÉIA',              1, 0),
  ( 9, 'SB-CN',    'ANIMAL SEM BRINCO - CHINA',                       1, 0),
  -- pre-slaughter (pens, documents)
  (10, 'VAC',      'VACINAÇÃO CONTRA AFTOSA VENCIDA',                 1, 0),
  (11, 'TRANSIT',  'PERMANÊNCIA NA PROPRIEDADE INFERIOR A 90 DIAS',   1, 0),
  (12, 'PROP',     'PROPRIEDADE DE ORIGEM NÃO HABILITADA',            1, 0),
  (13, 'CARENC',   'CARÊNCIA DE MEDICAMENTO NÃO CUMPRIDA',            1, 0),
  -- offered on the line for manual disqualification
  (14, 'CONTUS',   'CONTUSÃO',                                        1, 1),
  (15, 'ABSCES',   'ABSCESSO',                                        1, 1),
  (16, 'CISTIC',   'CISTICERCOSE',                                    1, 1),
  (17, 'TUBERC',   'TUBERCULOSE',                                     1, 1),
  (18, 'HEMATO',   'HEMATOMA',                                        1, 1),
  (19, 'FRATUR',   'FRATURA',                                         1, 1),
  (20, 'GORD',     'ACABAMENTO DE GORDURA INSUFICIENTE',           NULL, 1),
  (21, 'ICTER',    'ICTERÍCIA (DESATIVADO)',                          0, 1),
  -- more than 8 on the line, so that a motive card empties a filled list
  (22, 'ARTRIT',   'ARTRITE',                                         1, 1),
  (23, 'PNEUMO',   'PNEUMONIA',                                       1, 1),
  (24, 'LINFAD',   'LINFADENITE',                                     1, 1);

-- Destinations --------------------------------------------------------------
INSERT INTO korva_pec.destino_abate
       (id_destino_abate, sigla, descricao, utiliza_cronologia, forma_classificacao_cronologia,
        exigencia_cronologia, mes_minino_cronologia, mes_maximo_cronologia,
        motivo_desclass_cronologia, id_destino_rebaixamento) VALUES
  (4, 'MI', 'MERCADO INTERNO',  0, NULL, 0, NULL, NULL, NULL,     NULL),
  (3, 'CH', 'CHILE',            0, NULL, 0, NULL, NULL, NULL,     4),
  (2, 'CN', 'CHINA',            1, 'D',  1, 0,    30,   'CRONOL', 4),
  (1, 'UE', 'UNIÃO EUROPÉIA',   1, 'D',  1, 0,    30,   'CRONOL', 2),
  (5, 'HL', 'COTA HILTON',      1, 'D',  1, 0,    24,   'CRONOL', 1),
  (6, 'RU', 'RÚSSIA',           1, 'I',  0, 0,    36,   NULL,     4);

-- Which motives count for each destination. MI has none: nothing is
-- validated there. UE lists breed and some manual motives as not disqualifying.
INSERT INTO korva_pec.destino_abate_motivo (id_destino_abate, motivo_desclassificacao, desclassifica) VALUES
  (1, 'B#D.I.A.', 1), (1, 'S#D.I.A.', 1), (1, 'I#D.I.A.', 1), (1, 'R#D.I.A.', 0), (1, 'S#RECEB', 1),
  (1, 'CRONOL', 1), (1, 'SB-UE', 1), (1, 'VAC', 1), (1, 'TRANSIT', 1), (1, 'PROP', 1), (1, 'CARENC', 1),
  (1, 'CONTUS', 0), (1, 'ABSCES', 1), (1, 'CISTIC', 1), (1, 'TUBERC', 1), (1, 'HEMATO', 0), (1, 'GORD', 0),
  (2, 'B#D.I.A.', 1), (2, 'S#D.I.A.', 1), (2, 'I#D.I.A.', 0), (2, 'R#D.I.A.', 0), (2, 'CRONOL', 1),
  (2, 'SB-CN', 1), (2, 'VAC', 1), (2, 'PROP', 0), (2, 'CISTIC', 1), (2, 'TUBERC', 1),
  (3, 'S#D.I.A.', 1), (3, 'I#D.I.A.', 1), (3, 'S#RECEB', 1), (3, 'PROP', 1), (3, 'TUBERC', 1), (3, 'CONTUS', 0),
  (5, 'B#D.I.A.', 1), (5, 'S#D.I.A.', 1), (5, 'I#D.I.A.', 1), (5, 'R#D.I.A.', 1), (5, 'S#RECEB', 1),
  (5, 'CRONOL', 1), (5, 'SB', 1), (5, 'VAC', 1), (5, 'TRANSIT', 1), (5, 'PROP', 1),
  (6, 'B#D.I.A.', 1), (6, 'S#D.I.A.', 0);

-- Texts that stand in for an ear tag: UE has all three, CN only SB, the
-- others keep the defaults NR, SB and SB-EX.
INSERT INTO korva_pec.sigla_rastreabilidade (id_sigla_rastreabilidade, id_destino_abate, sigla, identificacao, ativo) VALUES
  (1, 1, 'NR',    'NR',    1),
  (2, 1, 'SB',    'SB-UE', 1),
  (3, 1, 'SB-EX', 'SBXUE', 1),
  (4, 2, 'SB',    'SB-CN', 1),
  (5, 2, 'NR',    'NR-CN', 0);   -- inactive: not in the view

-- Age bands, breeds, slaughter lines ----------------------------------------
INSERT INTO korva_pec.idade (id_idade, codigo_idade, descricao, meses_inicio, meses_fim) VALUES
  (21, 1, 'ATÉ 12 MESES',       0,  12),
  (22, 2, 'DE 13 A 24 MESES',  13,  24),
  (23, 3, 'DE 25 A 36 MESES',  25,  36),
  (24, 4, 'DE 37 A 48 MESES',  37,  48),
  (25, 5, 'ACIMA DE 48 MESES', 49, 999);

INSERT INTO korva_pec.linha_abate (id_linha_abate, descricao, padrao) VALUES
  (1, 'LINHA 1 - ZEBUÍNOS',            1),
  (2, 'LINHA 2 - TAURINOS E CRUZADOS', 0);

INSERT INTO korva_pec.raca (id_raca, codigo_raca, descricao, id_linha_abate) VALUES
  (11, 1, 'NELORE',            1),
  (12, 2, 'ANGUS',             2),
  (13, 3, 'BRANGUS',           2),
  (14, 4, 'GUZERÁ',            NULL),
  (15, 5, 'TABAPUÃ',           NULL),
  (16, 6, 'CRUZADO (MESTIÇO)', NULL),
  (17, 7, 'SENEPOL',           2);

-- Genera and species ---------------------------------------------------------
INSERT INTO korva_pec.genero (id_genero, descricao) VALUES
  (31, 'BOI'), (32, 'VACA'), (33, 'NOVILHA'), (34, 'NOVILHO'), (35, 'TOURO'), (36, 'BÚFALO');

-- TOURO and BÚFALO have no age links: valid for any band.
INSERT INTO korva_pec.genero_idade (id_genero, id_idade) VALUES
  (31, 23), (31, 24), (31, 25),
  (32, 23), (32, 24), (32, 25),
  (33, 21), (33, 22),
  (34, 21), (34, 22);

INSERT INTO korva_pec.especie_gado (id_especie_gado, descricao, sexo, id_genero, ativo) VALUES
  (41, 'BOI GORDO',        'M', 31, 1),
  (42, 'VACA GORDA',       'F', 32, 1),
  (43, 'NOVILHA PRECOCE',  'F', 33, 1),
  (44, 'NOVILHO PRECOCE',  'M', 34, 1),
  (45, 'TOURO REPRODUTOR', 'M', 35, 1),
  (46, 'BÚFALO',           'M', 36, 0),
  (47, 'VACA DE DESCARTE', 'F', 32, 1);

INSERT INTO korva_pec.tipificacao_carcaca (id_tipificacao_carcaca, descricao, ativo) VALUES
  (51, 'MACHO INTEIRO',  1),
  (52, 'MACHO CASTRADO', 1),
  (53, 'FÊMEA',          1),
  (54, 'MACHO JOVEM',    0);

INSERT INTO korva_pec.qualidade_carcaca (id_qualidade_carcaca, descricao) VALUES
  (61, '1 - MAGRA'),
  (62, '2 - GORDURA ESCASSA'),
  (63, '3 - GORDURA MEDIANA'),
  (64, '4 - GORDURA UNIFORME'),
  (65, '5 - GORDURA EXCESSIVA');

-- Weighing classes: plant 1 has none for TOURO REPRODUTOR, plant 2 none for
-- the heifers.
INSERT INTO korva_pec.classificacao_pesagem
       (id_classificacao_pesagem, codigo_empresa, id_especie_gado, descricao, peso_minimo, peso_maximo) VALUES
  (1, 1, 41, 'BOI - CARCAÇA PADRÃO',       240.000, 420.000),
  (2, 1, 42, 'VACA - CARCAÇA PADRÃO',      180.000, 330.000),
  (3, 1, 43, 'NOVILHA - CARCAÇA PRECOCE',  170.000, 280.000),
  (4, 1, 44, 'NOVILHO - CARCAÇA PRECOCE',  200.000, 320.000),
  (5, 1, 47, 'VACA - DESCARTE',            150.000, 300.000),
  (6, 2, 41, 'BOI - CARCAÇA PADRÃO',       240.000, 420.000),
  (7, 2, 42, 'VACA - CARCAÇA PADRÃO',      180.000, 330.000),
  (8, 2, 45, 'TOURO - CARCAÇA PESADA',     300.000, 520.000);

-- Pens --------------------------------------------------------------------------
INSERT INTO korva_pec.curral (id_curral, codigo_empresa, codigo, descricao, capacidade)
SELECT 70 + n, 1, 'C-' || lpad(n::text, 2, '0'), 'CURRAL DE ESPERA ' || n, 40
  FROM generate_series(1, 10) n;
INSERT INTO korva_pec.curral (id_curral, codigo_empresa, codigo, descricao, capacidade)
SELECT 80 + n, 2, 'P-' || lpad(n::text, 2, '0'), 'PIQUETE ' || n, 30
  FROM generate_series(1, 4) n;

-- Cattle owners, brokers, farms, trucks ----------------------------------------
INSERT INTO korva_ven.entidade (id_entidade, nome, tipo_pessoa, cpf_cnpj, rg_inscricao, municipio, uf) VALUES
  (101, 'JOÃO BATISTA FERREIRA',              'F', '123.456.789-09',     '3.456.789 SSP/GO', 'RIO VERDE',             'GO'),
  (102, 'AGROPECUÁRIA SANTA FÉ LTDA',         'J', '23.456.789/0001-95', '10.234.567-8',     'JATAÍ',                 'GO'),
  (103, 'MARIA APARECIDA DOS SANTOS',         'F', '987.654.321-00',     '4.567.890 SSP/GO', 'MONTIVIDIU',            'GO'),
  (104, 'ANTÔNIO CARLOS PEREIRA',             'F', '456.123.789-55',     '1.234.567 SSP/MT', 'MINEIROS',              'GO'),
  (105, 'FAZENDAS REUNIDAS BOA ESPERANÇA S/A','J', '34.567.890/0001-30', '13.556.210-4',     'QUIRINÓPOLIS',          'GO'),
  (106, 'JOSÉ ROBERTO ALMEIDA',               'F', '321.654.987-91',     '2.345.678 SSP/GO', 'SANTA HELENA DE GOIÁS', 'GO'),
  (201, 'PAULO HENRIQUE COSTA',               'F', '147.258.369-82',     '5.678.901 SSP/GO', 'RIO VERDE',             'GO'),
  (202, 'ROBERTO NUNES DE OLIVEIRA',          'F', '963.852.741-28',     '6.789.012 SSP/MT', 'CÁCERES',               'MT');

-- Only some farms have a CNPJ of their own (the owner's CPF serves otherwise).
INSERT INTO korva_pec.propriedade_rural
       (id_propriedade_rural, descricao, id_entidade, cnpj_propriedade, inscricao_produtor, municipio, uf) VALUES
  (301, 'FAZENDA SÃO JOÃO',        101, NULL,                 '11.031.552-7', 'RIO VERDE',             'GO'),
  (302, 'FAZENDA SANTA FÉ',        102, '23.456.789/0002-76', '11.208.443-0', 'JATAÍ',                 'GO'),
  (303, 'SÍTIO BOA VISTA',         103, NULL,                 '11.377.120-2', 'MONTIVIDIU',            'GO'),
  (304, 'FAZENDA ESTRELA DO SUL',  104, NULL,                 '13.440.918-6', 'MINEIROS',              'GO'),
  (305, 'FAZENDA BOA ESPERANÇA',   105, '34.567.890/0001-30', '13.556.210-4', 'QUIRINÓPOLIS',          'GO'),
  (306, 'FAZENDA ÁGUA LIMPA',      106, '45.678.901/0001-75', NULL,           'SANTA HELENA DE GOIÁS', 'GO');

INSERT INTO korva_fro.equipamento (codigo_equipamento, descricao, placa, carimbo_recepcao) VALUES
  (401, 'CAMINHÃO BOIADEIRO TRUCADO 01', 'ABC1D23', 'C-0147'),
  (402, 'CAMINHÃO BOIADEIRO TRUCADO 02', 'QWE2F34', 'C-0215'),
  (403, 'CARRETA BOIADEIRA 01',          'RTY3G45', 'C-0388'),
  (404, 'CAMINHÃO BOIADEIRO TOCO 01',    'UIO4H56', 'C-0402'),
  (405, 'CARRETA BOIADEIRA 02',          'PAS5J67', 'C-0519'),
  (406, 'CAMINHÃO BOIADEIRO TOCO 02',    'DFG6K78', 'C-0623');
