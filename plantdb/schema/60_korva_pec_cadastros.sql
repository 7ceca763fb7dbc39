-- KORVA_PEC reference data: destinations and their rules, disqualification
-- motives, age bands, breeds, genera and species, carcass classifications.

CREATE TABLE korva_pec.motivo_desclassificacao (
    id_motivo_desclassificacao  numeric(10)   NOT NULL,
    sigla                       varchar(10)   NOT NULL,
    descricao                   varchar(100)  NOT NULL,
    ativo                       numeric(1)    DEFAULT 1,
    visib_calha                 numeric(1)    DEFAULT 0 NOT NULL,  -- offered for manual disqualification
    CONSTRAINT pk_motivo_desclassificacao PRIMARY KEY (id_motivo_desclassificacao),
    CONSTRAINT uk_motivo_desclassificacao_sigla UNIQUE (sigla)
);

-- Slaughter destination (market qualification). A downgraded lot goes to
-- the destination named by ID_DESTINO_REBAIXAMENTO.
CREATE TABLE korva_pec.destino_abate (
    id_destino_abate                numeric(10)   NOT NULL,
    sigla                           varchar(10)   NOT NULL,
    descricao                       varchar(60)   NOT NULL,
    utiliza_cronologia              numeric(1)    DEFAULT 0 NOT NULL,
    forma_classificacao_cronologia  varchar(1),              -- 'D' dentition, 'I' DIA age
    exigencia_cronologia            numeric(1)    DEFAULT 0 NOT NULL,
    mes_minino_cronologia           numeric(3),
    mes_maximo_cronologia           numeric(3),
    motivo_desclass_cronologia      varchar(10),
    id_destino_rebaixamento         numeric(10),
    ativo                           numeric(1)    DEFAULT 1 NOT NULL,
    CONSTRAINT pk_destino_abate PRIMARY KEY (id_destino_abate),
    CONSTRAINT uk_destino_abate_sigla UNIQUE (sigla),
    CONSTRAINT fk_destino_abate_motivo_cron FOREIGN KEY (motivo_desclass_cronologia)
        REFERENCES korva_pec.motivo_desclassificacao (sigla),
    CONSTRAINT fk_destino_abate_rebaixamento FOREIGN KEY (id_destino_rebaixamento)
        REFERENCES korva_pec.destino_abate (id_destino_abate),
    CONSTRAINT ck_destino_abate_rebaixamento CHECK (id_destino_rebaixamento <> id_destino_abate)
);

-- Which motives count for a destination, and whether they disqualify.
CREATE TABLE korva_pec.destino_abate_motivo (
    id_destino_abate            numeric(10)   NOT NULL,
    motivo_desclassificacao     varchar(10)   NOT NULL,
    desclassifica               numeric(1)    DEFAULT 1 NOT NULL,
    CONSTRAINT pk_destino_abate_motivo PRIMARY KEY (id_destino_abate, motivo_desclassificacao),
    CONSTRAINT fk_destino_abate_motivo_dest FOREIGN KEY (id_destino_abate)
        REFERENCES korva_pec.destino_abate (id_destino_abate),
    CONSTRAINT fk_destino_abate_motivo_mot FOREIGN KEY (motivo_desclassificacao)
        REFERENCES korva_pec.motivo_desclassificacao (sigla)
);

-- Texts that stand in for an ear tag, per destination: SIGLA 'NR' (not
-- traced), 'SB' (no ear tag), 'SB-EX' (no ear tag, exportable).
CREATE TABLE korva_pec.sigla_rastreabilidade (
    id_sigla_rastreabilidade    numeric(10)   NOT NULL,
    id_destino_abate            numeric(10)   NOT NULL,
    sigla                       varchar(5)    NOT NULL,
    identificacao               varchar(30)   NOT NULL,
    ativo                       numeric(1)    DEFAULT 1 NOT NULL,
    CONSTRAINT pk_sigla_rastreabilidade PRIMARY KEY (id_sigla_rastreabilidade),
    CONSTRAINT fk_sigla_rastreabilidade_dest FOREIGN KEY (id_destino_abate)
        REFERENCES korva_pec.destino_abate (id_destino_abate),
    CONSTRAINT uk_sigla_rastreabilidade UNIQUE (id_destino_abate, sigla),
    CONSTRAINT ck_sigla_rastreabilidade_sigla CHECK (sigla IN ('NR', 'SB', 'SB-EX'))
);

CREATE VIEW korva_pec.v_sigla_ident_rastreabilidade AS
    SELECT s.id_sigla_rastreabilidade,
           s.id_destino_abate   AS id_destino_procedencia,
           d.sigla              AS sigla_destino,
           s.sigla,
           s.identificacao      AS identificacao_sigla
      FROM korva_pec.sigla_rastreabilidade s
      JOIN korva_pec.destino_abate d ON d.id_destino_abate = s.id_destino_abate
     WHERE s.ativo = 1;

CREATE TABLE korva_pec.idade (
    id_idade        numeric(10)   NOT NULL,
    codigo_idade    numeric(2)    NOT NULL,
    descricao       varchar(40)   NOT NULL,
    meses_inicio    numeric(4)    NOT NULL,
    meses_fim       numeric(4)    NOT NULL,
    CONSTRAINT pk_idade PRIMARY KEY (id_idade),
    CONSTRAINT uk_idade_codigo UNIQUE (codigo_idade),
    CONSTRAINT ck_idade_faixa CHECK (meses_inicio <= meses_fim)
);

CREATE TABLE korva_pec.linha_abate (
    id_linha_abate  numeric(10)   NOT NULL,
    descricao       varchar(60)   NOT NULL,
    padrao          numeric(1)    DEFAULT 0 NOT NULL,
    CONSTRAINT pk_linha_abate PRIMARY KEY (id_linha_abate)
);

CREATE TABLE korva_pec.raca (
    id_raca         numeric(10)   NOT NULL,
    codigo_raca     numeric(4)    NOT NULL,
    descricao       varchar(60)   NOT NULL,
    id_linha_abate  numeric(10),
    CONSTRAINT pk_raca PRIMARY KEY (id_raca),
    CONSTRAINT uk_raca_codigo UNIQUE (codigo_raca),
    CONSTRAINT fk_raca_linha_abate FOREIGN KEY (id_linha_abate)
        REFERENCES korva_pec.linha_abate (id_linha_abate)
);

CREATE TABLE korva_pec.genero (
    id_genero   numeric(10)   NOT NULL,
    descricao   varchar(60)   NOT NULL,
    CONSTRAINT pk_genero PRIMARY KEY (id_genero)
);

-- Age bands a genus is valid for; a genus without rows is valid for any.
CREATE TABLE korva_pec.genero_idade (
    id_genero   numeric(10)   NOT NULL,
    id_idade    numeric(10)   NOT NULL,
    CONSTRAINT pk_genero_idade PRIMARY KEY (id_genero, id_idade),
    CONSTRAINT fk_genero_idade_genero FOREIGN KEY (id_genero) REFERENCES korva_pec.genero (id_genero),
    CONSTRAINT fk_genero_idade_idade FOREIGN KEY (id_idade) REFERENCES korva_pec.idade (id_idade)
);

-- Species of cattle as bought and slaughtered ("genus" on the station screen).
CREATE TABLE korva_pec.especie_gado (
    id_especie_gado numeric(10)   NOT NULL,
    descricao       varchar(60)   NOT NULL,
    sexo            varchar(1)    NOT NULL,
    id_genero       numeric(10)   NOT NULL,
    ativo           numeric(1)    DEFAULT 1 NOT NULL,
    CONSTRAINT pk_especie_gado PRIMARY KEY (id_especie_gado),
    CONSTRAINT fk_especie_gado_genero FOREIGN KEY (id_genero) REFERENCES korva_pec.genero (id_genero),
    CONSTRAINT ck_especie_gado_sexo CHECK (sexo IN ('M', 'F'))
);

CREATE TABLE korva_pec.tipificacao_carcaca (
    id_tipificacao_carcaca  numeric(10)   NOT NULL,
    descricao               varchar(60)   NOT NULL,
    ativo                   numeric(1)    DEFAULT 1 NOT NULL,
    CONSTRAINT pk_tipificacao_carcaca PRIMARY KEY (id_tipificacao_carcaca)
);

CREATE TABLE korva_pec.qualidade_carcaca (
    id_qualidade_carcaca    numeric(10)   NOT NULL,
    descricao               varchar(60)   NOT NULL,
    CONSTRAINT pk_qualidade_carcaca PRIMARY KEY (id_qualidade_carcaca)
);

-- Weighing classes per company and species; a species without a class
-- cannot be slaughtered at that plant.
CREATE TABLE korva_pec.classificacao_pesagem (
    id_classificacao_pesagem    numeric(10)   NOT NULL,
    codigo_empresa              numeric(4)    NOT NULL,
    id_especie_gado             numeric(10)   NOT NULL,
    descricao                   varchar(60)   NOT NULL,
    peso_minimo                 numeric(12,3),
    peso_maximo                 numeric(12,3),
    CONSTRAINT pk_classificacao_pesagem PRIMARY KEY (id_classificacao_pesagem),
    CONSTRAINT fk_classificacao_pesagem_emp FOREIGN KEY (codigo_empresa)
        REFERENCES korva_fis.empresa (codigo_empresa),
    CONSTRAINT fk_classificacao_pesagem_esp FOREIGN KEY (id_especie_gado)
        REFERENCES korva_pec.especie_gado (id_especie_gado)
);

CREATE TABLE korva_pec.curral (
    id_curral       numeric(10)   NOT NULL,
    codigo_empresa  numeric(4)    NOT NULL,
    codigo          varchar(10)   NOT NULL,
    descricao       varchar(60),
    capacidade      numeric(4),
    CONSTRAINT pk_curral PRIMARY KEY (id_curral),
    CONSTRAINT uk_curral_codigo UNIQUE (codigo_empresa, codigo),
    CONSTRAINT fk_curral_empresa FOREIGN KEY (codigo_empresa)
        REFERENCES korva_fis.empresa (codigo_empresa)
);

CREATE TABLE korva_pec.propriedade_rural (
    id_propriedade_rural    numeric(10)   NOT NULL,
    descricao               varchar(100)  NOT NULL,
    id_entidade             numeric(10),                -- owner
    cnpj_propriedade        varchar(18),
    inscricao_produtor      varchar(20),
    municipio               varchar(60),
    uf                      varchar(2),
    CONSTRAINT pk_propriedade_rural PRIMARY KEY (id_propriedade_rural),
    CONSTRAINT fk_propriedade_rural_entidade FOREIGN KEY (id_entidade)
        REFERENCES korva_ven.entidade (id_entidade)
);
