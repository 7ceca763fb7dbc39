-- Plant 6 prints labels without a layout chosen in its parameters.
UPDATE korva_pec.parametros SET id_layout_etq_identifica_abate = NULL WHERE codigo_empresa = 6;
