-- Country code 5860: the ear tag of each record becomes its slaughter sequence.
UPDATE korva.config_korva SET codigo_pais_empresa = '5860';
