-- KORVA_PEC slaughter: the station parameters per company, the slaughter
-- records with their anomaly history, and carcass data returned by EcoTrace.

-- Cattle purchase parameters of a company; the columns the first
-- traceability control point reads.
CREATE TABLE korva_pec.parametros (
    codigo_empresa                  numeric(4)    NOT NULL,
    utiliza_seq_escala_abate        numeric(1)    DEFAULT 0,
    permite_alterar_seq_abate       numeric(1)    DEFAULT 0,
    ponto_leitura_cracha_rastreab   numeric(1),             -- 1 here, 2 at control point 2
    metodo_identifica_animal_abate  varchar(1),             -- 'C' badge, 'E' printed label
    id_layout_etq_identifica_abate  numeric(10),
    modo_desclassificacao_rastreab  numeric(1),             -- 2 compares with the DIA
    motivo_desclassifica_canaleta   varchar(10),
    limpa_brinco_primeiro_ponto     numeric(1)    DEFAULT 0,
    obriga_raca_primeiro_ponto      numeric(1)    DEFAULT 0,
    informa_genero_primeiro_ponto   numeric(1)    DEFAULT 0,
    tolerancia_mes                  numeric(2),
    utiliza_tolerancia_descl_idade  numeric(1)    DEFAULT 0,
    informar_veiculo_ponto1         numeric(1)    DEFAULT 0,
    exibir_quadro_ponto1            numeric(1)    DEFAULT 0,
    ponto_desclass_cronologia       varchar(3),             -- control point that applies chronology
    nao_altera_classif_ponto_ant    numeric(1),
    cadastrar_gta_lote_abate        numeric(1)    DEFAULT 0 NOT NULL,
    abate_genero_nao_negociado      numeric(1)    DEFAULT 0 NOT NULL,
    CONSTRAINT pk_parametros PRIMARY KEY (codigo_empresa),
    CONSTRAINT fk_parametros_empresa FOREIGN KEY (codigo_empresa)
        REFERENCES korva_fis.empresa (codigo_empresa),
    CONSTRAINT fk_parametros_layout FOREIGN KEY (id_layout_etq_identifica_abate)
        REFERENCES korva_ven.layout_exp (id_layout_exp),
    CONSTRAINT fk_parametros_motivo_canaleta FOREIGN KEY (motivo_desclassifica_canaleta)
        REFERENCES korva_pec.motivo_desclassificacao (sigla)
);

CREATE SEQUENCE korva_pec.sq_registro_abate;
CREATE SEQUENCE korva_pec.sq_historico_anomalia;

CREATE TABLE korva_pec.registro_abate (
    id_registro_abate           numeric(12)   NOT NULL,
    data_abate                  timestamp(0)  NOT NULL,
    codigo_empresa              numeric(4)    NOT NULL,
    cracha                      varchar(30),
    numero_brinco               varchar(30),
    id_dia                      numeric(10),
    id_lote_abate               numeric(10)   NOT NULL,
    sequencia_abate             numeric(6),
    sexo                        varchar(1),
    id_idade                    numeric(10),
    idade_meses                 numeric(4),
    id_raca                     numeric(10),
    resultado_classificacao     varchar(2),
    manual                      numeric(1),             -- 1: ear tag typed by hand
    id_linha_abate              numeric(10),
    id_especie                  numeric(10),
    id_recebimento_gado         numeric(10),            -- through the reception stamp
    tag_rfid                    varchar(15),
    id_tipificacao              numeric(10),
    id_qualidade                numeric(10),
    procedencia_calha           numeric(10),            -- destination changed on the line
    data_cadastro               timestamp(0)  DEFAULT standin.sysdate() NOT NULL,
    CONSTRAINT pk_registro_abate PRIMARY KEY (id_registro_abate),
    CONSTRAINT fk_registro_abate_empresa FOREIGN KEY (codigo_empresa)
        REFERENCES korva_fis.empresa (codigo_empresa),
    CONSTRAINT fk_registro_abate_dia FOREIGN KEY (id_dia) REFERENCES korva_pec.dia (id_dia),
    CONSTRAINT fk_registro_abate_lote FOREIGN KEY (id_lote_abate)
        REFERENCES korva_pec.lote_abate (id_lote_abate),
    CONSTRAINT fk_registro_abate_idade FOREIGN KEY (id_idade) REFERENCES korva_pec.idade (id_idade),
    CONSTRAINT fk_registro_abate_raca FOREIGN KEY (id_raca) REFERENCES korva_pec.raca (id_raca),
    CONSTRAINT fk_registro_abate_linha FOREIGN KEY (id_linha_abate)
        REFERENCES korva_pec.linha_abate (id_linha_abate),
    CONSTRAINT fk_registro_abate_especie FOREIGN KEY (id_especie)
        REFERENCES korva_pec.especie_gado (id_especie_gado),
    CONSTRAINT fk_registro_abate_recebimento FOREIGN KEY (id_recebimento_gado)
        REFERENCES korva_pec.recebimento_gado (id_recebimento_gado),
    CONSTRAINT fk_registro_abate_tipificacao FOREIGN KEY (id_tipificacao)
        REFERENCES korva_pec.tipificacao_carcaca (id_tipificacao_carcaca),
    CONSTRAINT fk_registro_abate_qualidade FOREIGN KEY (id_qualidade)
        REFERENCES korva_pec.qualidade_carcaca (id_qualidade_carcaca),
    CONSTRAINT fk_registro_abate_proc_calha FOREIGN KEY (procedencia_calha)
        REFERENCES korva_pec.destino_abate (id_destino_abate),
    CONSTRAINT ck_registro_abate_sexo CHECK (sexo IN ('M', 'F')),
    CONSTRAINT ck_registro_abate_resultado CHECK (resultado_classificacao IN ('NR', 'EX', 'NE'))
);
CREATE INDEX ix_registro_abate_data ON korva_pec.registro_abate (data_abate, codigo_empresa, sequencia_abate);
-- The day's newest records of a company (the generated-sequences grid after
-- each record) and the day's highest sequence over every company: both read
-- a few rows at the top of the day instead of the whole day.
CREATE INDEX ix_registro_abate_data_id ON korva_pec.registro_abate (data_abate, codigo_empresa, id_registro_abate);
CREATE INDEX ix_registro_abate_data_seq ON korva_pec.registro_abate (data_abate, sequencia_abate);
CREATE INDEX ix_registro_abate_lote ON korva_pec.registro_abate (id_lote_abate);
CREATE INDEX ix_registro_abate_dia ON korva_pec.registro_abate (id_dia);

-- Anomalies of a slaughter record: 'CAL' found at this control point, 'CUR'
-- carried over from the pens (pre-slaughter). Once per record, motive, point.
CREATE TABLE korva_pec.historico_anomalia (
    id_historico_anomalia       numeric(12)   NOT NULL,
    id_registro_abate           numeric(12)   NOT NULL,
    motivo_desclassificacao     varchar(10)   NOT NULL,
    ponto_controle              varchar(3)    NOT NULL,
    resultado_classificacao     varchar(2),
    data_cadastro               timestamp(0)  DEFAULT standin.sysdate() NOT NULL,
    CONSTRAINT pk_historico_anomalia PRIMARY KEY (id_historico_anomalia),
    CONSTRAINT fk_historico_anomalia_registro FOREIGN KEY (id_registro_abate)
        REFERENCES korva_pec.registro_abate (id_registro_abate),
    CONSTRAINT fk_historico_anomalia_motivo FOREIGN KEY (motivo_desclassificacao)
        REFERENCES korva_pec.motivo_desclassificacao (sigla),
    CONSTRAINT uk_historico_anomalia UNIQUE (id_registro_abate, motivo_desclassificacao, ponto_controle),
    CONSTRAINT ck_historico_anomalia_resultado CHECK (resultado_classificacao IN ('NR', 'EX', 'NE'))
);

CREATE SEQUENCE korva_pec.sq_carcaca_pesagem_ecotrace;

-- Barcode data EcoTrace returns for a weighed carcass side.
CREATE TABLE korva_pec.carcaca_pesagem_ecotrace (
    id_carcaca_pesagem_ecotrace numeric(12)   DEFAULT nextval('korva_pec.sq_carcaca_pesagem_ecotrace') NOT NULL,
    id_carcaca_pesagem          numeric(12)   NOT NULL,
    codigo_barra                varchar(60),
    data_abate                  timestamp(0),
    sequencial                  numeric(6),
    numero_lote_abate           varchar(30),
    tipo_selo                   varchar(20),
    peso_vivo                   numeric(12,3),
    peso_carcaca                numeric(12,3),
    peso_pagadoria              numeric(12,3),
    numero_lado                 numeric(1),
    data_cadastro               timestamp(0)  DEFAULT standin.sysdate() NOT NULL,
    CONSTRAINT pk_carcaca_pesagem_ecotrace PRIMARY KEY (id_carcaca_pesagem_ecotrace)
);
CREATE INDEX ix_carcaca_pesagem_ecotrace ON korva_pec.carcaca_pesagem_ecotrace (id_carcaca_pesagem);
