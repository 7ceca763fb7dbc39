-- Country code 1058 (the demo's setting).
UPDATE korva.config_korva SET codigo_pais_empresa = '1058';
