-- Plant 6 prints labels with layout 4, which has no SQL.
UPDATE korva_pec.parametros SET id_layout_etq_identifica_abate = 4 WHERE codigo_empresa = 6;
