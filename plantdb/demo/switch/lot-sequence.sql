-- Slaughter sequence per lot: the next number of the lot, or the first of its block.
UPDATE korva.config_korva SET buscar_seq_rastreabilidade = 1, tipo_sequencia_abate = 'E';
