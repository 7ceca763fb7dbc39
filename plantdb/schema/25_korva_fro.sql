-- KORVA_FRO: trucks that bring the cattle; each carries its reception stamp.
CREATE TABLE korva_fro.equipamento (
    codigo_equipamento  numeric(8)    NOT NULL,
    descricao           varchar(60)   NOT NULL,
    placa               varchar(8),
    carimbo_recepcao    varchar(20),
    ativo               numeric(1)    DEFAULT 1 NOT NULL,
    CONSTRAINT pk_equipamento PRIMARY KEY (codigo_equipamento)
);
