-- Demo: the two plants of the group and the suite configuration.

INSERT INTO korva_fis.empresa
       (codigo_empresa, razao_social, nome_fantasia, cgc, inscricao_estadual, numero_sif, municipio, uf)
VALUES (1, 'FRIGORÍFICO SERRA AZUL LTDA', 'SERRA AZUL - RIO VERDE', '12.345.678/0001-95', '10.456.789-1', '2417', 'RIO VERDE', 'GO'),
       (2, 'FRIGORÍFICO SERRA AZUL LTDA', 'SERRA AZUL - PONTES', '12.345.678/0002-76', '13.201.554-0', '3108', 'PONTES E LACERDA', 'MT');

-- Slaughter sequences counted per company; traceability sequence by day.
INSERT INTO korva.config_korva
       (id_config_korva, buscar_seq_rastreabilidade, tipo_sequencia_abate, codigo_pais_empresa, nome_grupo_empresarial)
VALUES (1, 0, 'E', '1058', 'GRUPO SERRA AZUL');
