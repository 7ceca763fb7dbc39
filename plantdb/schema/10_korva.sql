-- KORVA: suite configuration and the scratch list table.

CREATE TABLE korva.config_korva (
    id_config_korva             numeric(1)  DEFAULT 1 NOT NULL,
    buscar_seq_rastreabilidade  numeric(1)  DEFAULT 0 NOT NULL,
    tipo_sequencia_abate        varchar(1),            -- 'E': sequences per company
    codigo_pais_empresa         varchar(4),            -- '1058' Brazil, '5860' Paraguay
    nome_grupo_empresarial      varchar(60),
    CONSTRAINT pk_config_korva PRIMARY KEY (id_config_korva),
    CONSTRAINT ck_config_korva_linha_unica CHECK (id_config_korva = 1)
);

-- CLAUSULA_IN behaves as Oracle's global temporary table did: each session
-- sees only its own rows. Rows live in a base table keyed by the session;
-- korva.clausula_in is the view the module reads and writes.
--
-- A backend pid alone is reused by later sessions, so the key is the pid
-- with the backend's start time. After SET ROLE KORVA_USER the start time of
-- the session's own backend is hidden from it, hence SECURITY DEFINER.
CREATE FUNCTION korva.chave_sessao() RETURNS varchar
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog AS $$
    SELECT a.pid::text || '@' || to_char(a.backend_start AT TIME ZONE 'UTC', 'YYYYMMDDHH24MISSUS')
      FROM pg_stat_get_activity(pg_backend_pid()) a
$$;

CREATE TABLE korva.clausula_in_sessao (
    sessao      varchar(40)  DEFAULT korva.chave_sessao() NOT NULL,
    chave       numeric(5)   NOT NULL,
    numero      numeric,
    data        timestamp(0),
    caracter    varchar(4000),
    CONSTRAINT ck_clausula_in_um_valor CHECK (num_nonnulls(numero, data, caracter) <= 1)
);
CREATE INDEX ix_clausula_in_sessao ON korva.clausula_in_sessao (sessao, chave);

CREATE VIEW korva.clausula_in AS
    SELECT chave, numero, data, caracter
      FROM korva.clausula_in_sessao
     WHERE sessao = korva.chave_sessao()
      WITH LOCAL CHECK OPTION;

-- Rows of sessions that have ended are removed whenever a session empties
-- one of its keys (every writer does that before filling a key).
CREATE FUNCTION korva.clausula_in_expurga() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
BEGIN
    IF pg_trigger_depth() > 1 THEN
        RETURN NULL;
    END IF;
    DELETE FROM korva.clausula_in_sessao s
     WHERE NOT EXISTS (
           SELECT 1
             FROM pg_stat_get_activity(NULL) a
            WHERE a.pid::text || '@' || to_char(a.backend_start AT TIME ZONE 'UTC', 'YYYYMMDDHH24MISSUS')
                  = s.sessao);
    RETURN NULL;
END
$$;

CREATE TRIGGER tg_clausula_in_expurga
    AFTER DELETE ON korva.clausula_in_sessao
    FOR EACH STATEMENT EXECUTE FUNCTION korva.clausula_in_expurga();
