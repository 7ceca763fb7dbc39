-- Plant 6 prints labels with layout 5, which has no 300 dpi template (ABATE02, ABATE05).
UPDATE korva_pec.parametros SET id_layout_etq_identifica_abate = 5 WHERE codigo_empresa = 6;
