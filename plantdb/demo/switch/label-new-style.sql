-- Plant 6 prints labels with the new-style layout 1 (the demo's setting).
UPDATE korva_pec.parametros SET id_layout_etq_identifica_abate = 1 WHERE codigo_empresa = 6;
