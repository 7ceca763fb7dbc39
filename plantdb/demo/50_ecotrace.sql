-- Demo EcoTrace integration. The service address is a loopback one; tests
-- point it (and the resources below) at their own fake service.
-- The first HTTP client requests a resource's address as stored, so those
-- are whole URLs; the sequence query runs on the REST client, which appends
-- its path to the API's URL.
INSERT INTO korva_mat.integracao_api (id_integracao_api, nome, usuario, senha, url) VALUES
  (1, 'ECOTRACE', 'integracao@serraazul.com.br', 'demo-ecotrace', 'http://127.0.0.1:8085');

INSERT INTO korva_mat.integracao_recurso (id_integracao_recurso, id_integracao_api, nome_recurso, stored_procedure) VALUES
  (11, 1, 'EnviaCorrelacionamentoAbate', 'http://127.0.0.1:8085/Ecotrace/CorrelacionamentoAbate'),
  (12, 1, 'EnviaClassificacaoAbate',     'http://127.0.0.1:8085/Ecotrace/ClassificacaoAbate'),
  (13, 1, 'SolicitaCodigoBarras',        'http://127.0.0.1:8085/Ecotrace/CodigoBarras'),
  (14, 1, 'EscalaAbate',                 'http://127.0.0.1:8085/Ecotrace/EscalaAbate'),
  (15, 1, 'CancelaPeso',                 'http://127.0.0.1:8085/Ecotrace/CancelaPeso'),
  (16, 1, 'CancelaPesoMorto',            'http://127.0.0.1:8085/Ecotrace/CancelaPesoMorto'),
  (17, 1, 'AtualizaPesoResgate',         'http://127.0.0.1:8085/Ecotrace/AtualizaPesoResgate'),
  (18, 1, 'AtualizaPeso',                'http://127.0.0.1:8085/Ecotrace/AtualizaPeso'),
  (19, 1, 'ConsultaSequencial',          '/ia/consulta-sequencial');
