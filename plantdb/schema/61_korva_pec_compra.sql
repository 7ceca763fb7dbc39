-- KORVA_PEC purchase and reception: orders, receivings, producer invoices,
-- animal transit guides (GTA) and animal identification documents (DIA)
-- with their pre-slaughter anomaly history, slaughter lots and their pens.

CREATE TABLE korva_pec.ordem_compra_gado (
    id_ordem_compra_gado        numeric(10)   NOT NULL,
    codigo_empresa              numeric(4)    NOT NULL,
    data_compra                 timestamp(0)  NOT NULL,
    data_abate                  timestamp(0),
    id_entidade_proprietario    numeric(10),            -- cattle owner
    id_entidade_acessor         numeric(10),            -- broker
    id_propriedade_rural        numeric(10),
    observacao                  varchar(400),
    CONSTRAINT pk_ordem_compra_gado PRIMARY KEY (id_ordem_compra_gado),
    CONSTRAINT fk_ordem_compra_gado_empresa FOREIGN KEY (codigo_empresa)
        REFERENCES korva_fis.empresa (codigo_empresa),
    CONSTRAINT fk_ordem_compra_gado_prop FOREIGN KEY (id_entidade_proprietario)
        REFERENCES korva_ven.entidade (id_entidade),
    CONSTRAINT fk_ordem_compra_gado_acessor FOREIGN KEY (id_entidade_acessor)
        REFERENCES korva_ven.entidade (id_entidade),
    CONSTRAINT fk_ordem_compra_gado_propried FOREIGN KEY (id_propriedade_rural)
        REFERENCES korva_pec.propriedade_rural (id_propriedade_rural)
);
CREATE INDEX ix_ordem_compra_gado_abate ON korva_pec.ordem_compra_gado (codigo_empresa, data_abate);

CREATE TABLE korva_pec.item_ordem_compra_gado (
    id_item_ordem_compra_gado   numeric(10)   NOT NULL,
    id_ordem_compra_gado        numeric(10)   NOT NULL,
    id_especie_gado             numeric(10)   NOT NULL,
    quantidade                  numeric(6)    NOT NULL,
    valor_arroba                numeric(12,2),
    CONSTRAINT pk_item_ordem_compra_gado PRIMARY KEY (id_item_ordem_compra_gado),
    CONSTRAINT fk_item_ordem_compra_gado_oc FOREIGN KEY (id_ordem_compra_gado)
        REFERENCES korva_pec.ordem_compra_gado (id_ordem_compra_gado),
    CONSTRAINT fk_item_ordem_compra_gado_esp FOREIGN KEY (id_especie_gado)
        REFERENCES korva_pec.especie_gado (id_especie_gado)
);

-- A receiving is one truck load. The owner and property of a receiving are
-- set when they differ from the order's (cattle of a partner farm).
CREATE TABLE korva_pec.recebimento_gado (
    id_recebimento_gado         numeric(10)   NOT NULL,
    id_ordem_compra_gado        numeric(10)   NOT NULL,
    data_recebimento            timestamp(0)  NOT NULL,
    equipamento_codigo          numeric(8),
    id_entidade_proprietario    numeric(10),
    id_propriedade_rural        numeric(10),
    CONSTRAINT pk_recebimento_gado PRIMARY KEY (id_recebimento_gado),
    CONSTRAINT fk_recebimento_gado_oc FOREIGN KEY (id_ordem_compra_gado)
        REFERENCES korva_pec.ordem_compra_gado (id_ordem_compra_gado),
    CONSTRAINT fk_recebimento_gado_equip FOREIGN KEY (equipamento_codigo)
        REFERENCES korva_fro.equipamento (codigo_equipamento),
    CONSTRAINT fk_recebimento_gado_prop FOREIGN KEY (id_entidade_proprietario)
        REFERENCES korva_ven.entidade (id_entidade),
    CONSTRAINT fk_recebimento_gado_propried FOREIGN KEY (id_propriedade_rural)
        REFERENCES korva_pec.propriedade_rural (id_propriedade_rural)
);
CREATE INDEX ix_recebimento_gado_oc ON korva_pec.recebimento_gado (id_ordem_compra_gado);

CREATE TABLE korva_pec.item_recebimento_gado (
    id_item_recebimento_gado    numeric(10)   NOT NULL,
    id_recebimento_gado         numeric(10)   NOT NULL,
    id_especie_gado             numeric(10)   NOT NULL,
    quantidade                  numeric(6)    NOT NULL,
    CONSTRAINT pk_item_recebimento_gado PRIMARY KEY (id_item_recebimento_gado),
    CONSTRAINT fk_item_recebimento_gado_rec FOREIGN KEY (id_recebimento_gado)
        REFERENCES korva_pec.recebimento_gado (id_recebimento_gado),
    CONSTRAINT fk_item_recebimento_gado_esp FOREIGN KEY (id_especie_gado)
        REFERENCES korva_pec.especie_gado (id_especie_gado)
);
CREATE INDEX ix_item_recebimento_gado_rec ON korva_pec.item_recebimento_gado (id_recebimento_gado);

CREATE TABLE korva_pec.nota_fiscal_produtor (
    id_nota_fiscal_produtor     numeric(10)   NOT NULL,
    id_ordem_compra_gado        numeric(10)   NOT NULL,
    id_recebimento_gado         numeric(10),
    numero_nota                 numeric(9)    NOT NULL,
    serie                       varchar(3),
    data_emissao                timestamp(0),
    quantidade                  numeric(6),
    valor                       numeric(14,2),
    CONSTRAINT pk_nota_fiscal_produtor PRIMARY KEY (id_nota_fiscal_produtor),
    CONSTRAINT fk_nota_fiscal_produtor_oc FOREIGN KEY (id_ordem_compra_gado)
        REFERENCES korva_pec.ordem_compra_gado (id_ordem_compra_gado),
    CONSTRAINT fk_nota_fiscal_produtor_rec FOREIGN KEY (id_recebimento_gado)
        REFERENCES korva_pec.recebimento_gado (id_recebimento_gado)
);
CREATE INDEX ix_nota_fiscal_produtor_oc ON korva_pec.nota_fiscal_produtor (id_ordem_compra_gado);

CREATE TABLE korva_pec.lote_abate (
    id_lote_abate           numeric(10)   NOT NULL,
    id_ordem_compra_gado    numeric(10)   NOT NULL,
    data                    timestamp(0)  NOT NULL,     -- slaughter date
    sequencia               numeric(4)    NOT NULL,     -- place in the day's schedule
    numero_lote             numeric(8)    NOT NULL,
    id_destino_abate        numeric(10),
    rastreado               numeric(1)    DEFAULT 0 NOT NULL,
    rebaixado               numeric(1)    DEFAULT 0 NOT NULL,  -- downgraded at the pens
    CONSTRAINT pk_lote_abate PRIMARY KEY (id_lote_abate),
    CONSTRAINT fk_lote_abate_oc FOREIGN KEY (id_ordem_compra_gado)
        REFERENCES korva_pec.ordem_compra_gado (id_ordem_compra_gado),
    CONSTRAINT fk_lote_abate_destino FOREIGN KEY (id_destino_abate)
        REFERENCES korva_pec.destino_abate (id_destino_abate)
);
CREATE INDEX ix_lote_abate_data ON korva_pec.lote_abate (data, sequencia);
CREATE INDEX ix_lote_abate_oc ON korva_pec.lote_abate (id_ordem_compra_gado);

-- Heads of a receiving item penned for a lot.
CREATE TABLE korva_pec.lote_abate_curral (
    id_lote_abate_curral        numeric(10)   NOT NULL,
    id_lote_abate               numeric(10)   NOT NULL,
    id_item_recebimento_gado    numeric(10)   NOT NULL,
    id_curral                   numeric(10)   NOT NULL,
    quantidade                  numeric(6)    NOT NULL,
    CONSTRAINT pk_lote_abate_curral PRIMARY KEY (id_lote_abate_curral),
    CONSTRAINT fk_lote_abate_curral_lote FOREIGN KEY (id_lote_abate)
        REFERENCES korva_pec.lote_abate (id_lote_abate),
    CONSTRAINT fk_lote_abate_curral_item FOREIGN KEY (id_item_recebimento_gado)
        REFERENCES korva_pec.item_recebimento_gado (id_item_recebimento_gado),
    CONSTRAINT fk_lote_abate_curral_curral FOREIGN KEY (id_curral)
        REFERENCES korva_pec.curral (id_curral),
    CONSTRAINT ck_lote_abate_curral_qtd CHECK (quantidade > 0)
);
CREATE INDEX ix_lote_abate_curral_lote ON korva_pec.lote_abate_curral (id_lote_abate);
CREATE INDEX ix_lote_abate_curral_item ON korva_pec.lote_abate_curral (id_item_recebimento_gado);

-- Animal transit guide, with its heads per age band (1 to 5) and sex.
CREATE TABLE korva_pec.gta (
    id_gta                  numeric(10)   NOT NULL,
    numero_gta              varchar(20)   NOT NULL,
    serie                   varchar(3),
    uf                      varchar(2),
    data_emissao            timestamp(0),
    id_recebimento_gado     numeric(10)   NOT NULL,
    id_lote_abate           numeric(10),
    desclassificado         numeric(1)    DEFAULT 0 NOT NULL,
    faixa1_m                numeric(4),
    faixa1_f                numeric(4),
    faixa2_m                numeric(4),
    faixa2_f                numeric(4),
    faixa3_m                numeric(4),
    faixa3_f                numeric(4),
    faixa4_m                numeric(4),
    faixa4_f                numeric(4),
    faixa5_m                numeric(4),
    faixa5_f                numeric(4),
    CONSTRAINT pk_gta PRIMARY KEY (id_gta),
    CONSTRAINT fk_gta_recebimento FOREIGN KEY (id_recebimento_gado)
        REFERENCES korva_pec.recebimento_gado (id_recebimento_gado),
    CONSTRAINT fk_gta_lote_abate FOREIGN KEY (id_lote_abate)
        REFERENCES korva_pec.lote_abate (id_lote_abate)
);
CREATE INDEX ix_gta_recebimento ON korva_pec.gta (id_recebimento_gado);

-- The SISBOV number of a DIA: 14 or 16 digits, or 15 when the plant's
-- database kept a 16-digit number as a number and its leading zero was lost.
-- The station pads such a number back to 16 digits and looks the DIA up by
-- that text, which the plant's database finds because it compares the
-- column as a number. Here the column stays text (LENGTH and SUBSTR see the
-- digits as stored) and only = and <> between two numbers of this type, or
-- a number and an untyped value (every bound text), read a 15-digit number
-- as the 16-digit one with its zero. A comparison with a typed text, IN,
-- DECODE, GROUP BY and the unique index use plain text equality.
CREATE DOMAIN korva_pec.numero_sisbov AS varchar(20);

CREATE FUNCTION standin.numero_sisbov_16(korva_pec.numero_sisbov) RETURNS text
LANGUAGE sql IMMUTABLE STRICT AS $$
    SELECT CASE WHEN $1::text ~ '^[0-9]{15}$' THEN '0' || $1::text ELSE $1::text END
$$;
CREATE FUNCTION standin.numero_sisbov_eq(korva_pec.numero_sisbov, korva_pec.numero_sisbov) RETURNS boolean
LANGUAGE sql IMMUTABLE STRICT AS $$
    SELECT standin.numero_sisbov_16($1) = standin.numero_sisbov_16($2)
$$;
CREATE FUNCTION standin.numero_sisbov_ne(korva_pec.numero_sisbov, korva_pec.numero_sisbov) RETURNS boolean
LANGUAGE sql IMMUTABLE STRICT AS $$
    SELECT standin.numero_sisbov_16($1) <> standin.numero_sisbov_16($2)
$$;
-- In schema standin, which the session's search path holds: an untyped
-- value takes the column's type, and these are then the exact match.
CREATE OPERATOR standin.= (LEFTARG = korva_pec.numero_sisbov, RIGHTARG = korva_pec.numero_sisbov,
                           FUNCTION = standin.numero_sisbov_eq, COMMUTATOR = =, NEGATOR = <>);
CREATE OPERATOR standin.<> (LEFTARG = korva_pec.numero_sisbov, RIGHTARG = korva_pec.numero_sisbov,
                            FUNCTION = standin.numero_sisbov_ne, COMMUTATOR = <>, NEGATOR = =);

-- Animal identification document: one animal.
CREATE TABLE korva_pec.dia (
    id_dia              numeric(10)   NOT NULL,
    numero_dia          korva_pec.numero_sisbov NOT NULL,
    id_gta              numeric(10)   NOT NULL,
    sexo                varchar(1),
    idade_meses         numeric(4),
    data_nascimento     timestamp(0),
    id_raca             numeric(10),
    desclassificado     numeric(1)    DEFAULT 0 NOT NULL,
    CONSTRAINT pk_dia PRIMARY KEY (id_dia),
    CONSTRAINT uk_dia_numero UNIQUE (numero_dia),
    CONSTRAINT fk_dia_gta FOREIGN KEY (id_gta) REFERENCES korva_pec.gta (id_gta),
    CONSTRAINT fk_dia_raca FOREIGN KEY (id_raca) REFERENCES korva_pec.raca (id_raca),
    CONSTRAINT ck_dia_sexo CHECK (sexo IN ('M', 'F'))
);
CREATE INDEX ix_dia_gta ON korva_pec.dia (id_gta);

CREATE TABLE korva_pec.historico_anomalia_gta (
    id_historico_anomalia_gta   numeric(10)   NOT NULL,
    id_gta                      numeric(10)   NOT NULL,
    motivo_desclassificacao     varchar(10)   NOT NULL,
    resultado_classificacao     varchar(2),
    data_anomalia               timestamp(0)  NOT NULL,
    observacao                  varchar(400),
    CONSTRAINT pk_historico_anomalia_gta PRIMARY KEY (id_historico_anomalia_gta),
    CONSTRAINT fk_historico_anomalia_gta_gta FOREIGN KEY (id_gta) REFERENCES korva_pec.gta (id_gta),
    CONSTRAINT fk_historico_anomalia_gta_mot FOREIGN KEY (motivo_desclassificacao)
        REFERENCES korva_pec.motivo_desclassificacao (sigla),
    CONSTRAINT ck_historico_anomalia_gta_res CHECK (resultado_classificacao IN ('NR', 'EX', 'NE'))
);
CREATE INDEX ix_historico_anomalia_gta_gta ON korva_pec.historico_anomalia_gta (id_gta);

CREATE TABLE korva_pec.historico_anomalia_dia (
    id_historico_anomalia_dia   numeric(10)   NOT NULL,
    id_dia                      numeric(10)   NOT NULL,
    motivo_desclassificacao     varchar(10)   NOT NULL,
    resultado_classificacao     varchar(2),
    data_anomalia               timestamp(0)  NOT NULL,
    observacao                  varchar(400),
    CONSTRAINT pk_historico_anomalia_dia PRIMARY KEY (id_historico_anomalia_dia),
    CONSTRAINT fk_historico_anomalia_dia_dia FOREIGN KEY (id_dia) REFERENCES korva_pec.dia (id_dia),
    CONSTRAINT fk_historico_anomalia_dia_mot FOREIGN KEY (motivo_desclassificacao)
        REFERENCES korva_pec.motivo_desclassificacao (sigla),
    CONSTRAINT ck_historico_anomalia_dia_res CHECK (resultado_classificacao IN ('NR', 'EX', 'NE'))
);
CREATE INDEX ix_historico_anomalia_dia_dia ON korva_pec.historico_anomalia_dia (id_dia);

-- What the pen crew recorded for an animal of a lot; it corrects the DIA's
-- sex, age band or breed at the first control point.
CREATE TABLE korva_pec.registro_curral (
    id_registro_curral  numeric(10)   NOT NULL,
    id_lote_abate       numeric(10)   NOT NULL,
    id_dia              numeric(10)   NOT NULL,
    sexo                varchar(1),
    id_idade            numeric(10),
    id_raca             numeric(10),
    data_registro       timestamp(0)  NOT NULL,
    CONSTRAINT pk_registro_curral PRIMARY KEY (id_registro_curral),
    CONSTRAINT fk_registro_curral_lote FOREIGN KEY (id_lote_abate)
        REFERENCES korva_pec.lote_abate (id_lote_abate),
    CONSTRAINT fk_registro_curral_dia FOREIGN KEY (id_dia) REFERENCES korva_pec.dia (id_dia),
    CONSTRAINT fk_registro_curral_idade FOREIGN KEY (id_idade) REFERENCES korva_pec.idade (id_idade),
    CONSTRAINT fk_registro_curral_raca FOREIGN KEY (id_raca) REFERENCES korva_pec.raca (id_raca),
    CONSTRAINT ck_registro_curral_sexo CHECK (sexo IN ('M', 'F'))
);
CREATE INDEX ix_registro_curral_lote ON korva_pec.registro_curral (id_lote_abate);
