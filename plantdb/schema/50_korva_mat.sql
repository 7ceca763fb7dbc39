-- KORVA_MAT: external APIs, their resources and the integration log.

CREATE TABLE korva_mat.integracao_api (
    id_integracao_api   numeric(10)   NOT NULL,
    nome                varchar(60)   NOT NULL,
    usuario             varchar(100),
    senha               varchar(100),
    url                 varchar(400),
    ativo               numeric(1)    DEFAULT 1 NOT NULL,
    CONSTRAINT pk_integracao_api PRIMARY KEY (id_integracao_api)
);

CREATE TABLE korva_mat.integracao_recurso (
    id_integracao_recurso   numeric(10)   NOT NULL,
    id_integracao_api       numeric(10)   NOT NULL,
    nome_recurso            varchar(60)   NOT NULL,
    stored_procedure        varchar(400),          -- address of the resource
    CONSTRAINT pk_integracao_recurso PRIMARY KEY (id_integracao_recurso),
    CONSTRAINT fk_integracao_recurso_api FOREIGN KEY (id_integracao_api)
        REFERENCES korva_mat.integracao_api (id_integracao_api),
    CONSTRAINT uk_integracao_recurso_nome UNIQUE (id_integracao_api, nome_recurso)
);

CREATE SEQUENCE korva_mat.sq_integracao_log;

-- One row per call of an integration. No foreign key on the resource: a
-- failed lookup logs resource 0, and the log must never refuse a row.
CREATE TABLE korva_mat.integracao_log (
    id_integracao_log       numeric(12)   DEFAULT nextval('korva_mat.sq_integracao_log') NOT NULL,
    id_integracao_recurso   numeric(10),
    datahora                timestamp(0)  NOT NULL,   -- workstation's time of the call
    identificador           varchar(400),
    chave                   numeric(12),
    situacao                varchar(30),
    json_envio              text,
    json_retorno            text,
    mensagem_retorno        text,
    usuario                 varchar(60)   DEFAULT session_user NOT NULL,
    data_cadastro           timestamp(0)  DEFAULT standin.sysdate() NOT NULL,
    CONSTRAINT pk_integracao_log PRIMARY KEY (id_integracao_log)
);
CREATE INDEX ix_integracao_log_recurso ON korva_mat.integracao_log (id_integracao_recurso, datahora);
