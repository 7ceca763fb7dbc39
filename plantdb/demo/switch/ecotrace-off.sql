-- No ECOTRACE integration: the station records without reporting to EcoTrace.
UPDATE korva_mat.integracao_api SET nome = 'ECOTRACE (DESLIGADA)' WHERE id_integracao_api = 1;
