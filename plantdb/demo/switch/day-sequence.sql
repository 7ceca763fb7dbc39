-- Slaughter sequence per day and company (the demo's setting).
UPDATE korva.config_korva SET buscar_seq_rastreabilidade = 0, tipo_sequencia_abate = 'E';
