-- Every switch back to the demo's settings.
UPDATE korva.config_korva
   SET buscar_seq_rastreabilidade = 0, tipo_sequencia_abate = 'E', codigo_pais_empresa = '1058';
UPDATE korva_mat.integracao_api SET nome = 'ECOTRACE' WHERE id_integracao_api = 1;
UPDATE korva_pec.parametros SET id_layout_etq_identifica_abate = 1 WHERE codigo_empresa = 6;
