-- KORVA_FIS: the companies (plants) of the group.
CREATE TABLE korva_fis.empresa (
    codigo_empresa      numeric(4)    NOT NULL,
    razao_social        varchar(100)  NOT NULL,
    nome_fantasia       varchar(60),
    cgc                 varchar(18),              -- CNPJ, printed form
    inscricao_estadual  varchar(20),
    numero_sif          varchar(10),              -- federal inspection number
    municipio           varchar(60),
    uf                  varchar(2),
    ativo               numeric(1)    DEFAULT 1 NOT NULL,
    CONSTRAINT pk_empresa PRIMARY KEY (codigo_empresa)
);
