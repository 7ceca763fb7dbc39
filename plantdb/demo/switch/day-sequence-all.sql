-- Slaughter sequence per day across all companies (any type other than 'E').
UPDATE korva.config_korva SET buscar_seq_rastreabilidade = 0, tipo_sequencia_abate = 'G';
