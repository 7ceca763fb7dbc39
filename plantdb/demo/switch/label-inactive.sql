-- Plant 6 prints labels with the inactive layout 3.
UPDATE korva_pec.parametros SET id_layout_etq_identifica_abate = 3 WHERE codigo_empresa = 6;
