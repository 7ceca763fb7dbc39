-- The ECOTRACE integration in place (the demo's setting).
UPDATE korva_mat.integracao_api SET nome = 'ECOTRACE' WHERE id_integracao_api = 1;
