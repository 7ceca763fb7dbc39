-- KORVA_VEN: entities (cattle owners, brokers) and label/export layouts.

CREATE TABLE korva_ven.entidade (
    id_entidade     numeric(10)   NOT NULL,
    nome            varchar(100)  NOT NULL,
    tipo_pessoa     varchar(1)    NOT NULL,         -- 'F' person, 'J' company
    cpf_cnpj        varchar(18),
    rg_inscricao    varchar(20),
    municipio       varchar(60),
    uf              varchar(2),
    ativo           numeric(1)    DEFAULT 1 NOT NULL,
    CONSTRAINT pk_entidade PRIMARY KEY (id_entidade),
    CONSTRAINT ck_entidade_tipo_pessoa CHECK (tipo_pessoa IN ('F', 'J'))
);

-- A layout is either new style (NOVO_LAYOUT = 1: SQL plus one ZPL template per
-- printer resolution) or old style (registers and fields below).
CREATE TABLE korva_ven.layout_exp (
    id_layout_exp           numeric(10)   NOT NULL,
    descricao               varchar(100)  NOT NULL,
    sql                     text,
    ativo                   numeric(1)    DEFAULT 1 NOT NULL,
    novo_layout             numeric(1)    DEFAULT 0 NOT NULL,
    layout_etiqueta         text,                   -- ZPL, 203 dpi
    layout_etiqueta_300dpi  text,
    layout_etiqueta_600dpi  text,
    data_utilizacao         timestamp(0),           -- last print with the layout
    CONSTRAINT pk_layout_exp PRIMARY KEY (id_layout_exp)
);

CREATE TABLE korva_ven.layout_exp_registro (
    id_layout_exp_registro  numeric(10)   NOT NULL,
    id_layout_exp           numeric(10)   NOT NULL,
    ordem                   numeric(4)    NOT NULL,  -- output line
    descricao               varchar(60),
    CONSTRAINT pk_layout_exp_registro PRIMARY KEY (id_layout_exp_registro),
    CONSTRAINT fk_layout_exp_registro_layout FOREIGN KEY (id_layout_exp)
        REFERENCES korva_ven.layout_exp (id_layout_exp),
    CONSTRAINT uk_layout_exp_registro_ordem UNIQUE (id_layout_exp, ordem)
);

CREATE TABLE korva_ven.layout_exp_campo (
    id_layout_exp_campo     numeric(10)   NOT NULL,
    id_layout_exp_registro  numeric(10)   NOT NULL,
    ordem                   numeric(4)    NOT NULL,
    tipo                    varchar(1)    NOT NULL,  -- 'V' column of the SQL, else constant
    formato                 varchar(40),              -- Oracle TO_CHAR format
    tamanho                 numeric(4)    NOT NULL,
    conteudo                varchar(200),             -- column name or constant text
    nome                    varchar(60),
    CONSTRAINT pk_layout_exp_campo PRIMARY KEY (id_layout_exp_campo),
    CONSTRAINT fk_layout_exp_campo_registro FOREIGN KEY (id_layout_exp_registro)
        REFERENCES korva_ven.layout_exp_registro (id_layout_exp_registro),
    CONSTRAINT uk_layout_exp_campo_ordem UNIQUE (id_layout_exp_registro, ordem)
);

-- GRF packages a layout needs loaded in the printer.
CREATE TABLE korva_ven.layout_exp_grf (
    id_layout_exp   numeric(10)   NOT NULL,
    id_pacote_grf   numeric(10)   NOT NULL,
    CONSTRAINT pk_layout_exp_grf PRIMARY KEY (id_layout_exp, id_pacote_grf),
    CONSTRAINT fk_layout_exp_grf_layout FOREIGN KEY (id_layout_exp)
        REFERENCES korva_ven.layout_exp (id_layout_exp),
    CONSTRAINT fk_layout_exp_grf_pacote FOREIGN KEY (id_pacote_grf)
        REFERENCES korva_pcp.pacote_grf (id_pacote_grf)
);
