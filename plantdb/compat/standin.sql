-- What every stand-in database needs before the plant's own objects:
-- orafce, and the Oracle behaviours orafce does not give.
CREATE EXTENSION IF NOT EXISTS orafce;

CREATE SCHEMA standin;
GRANT USAGE ON SCHEMA standin TO PUBLIC;

-- One row of per-database settings. clock_shift moves SYSDATE away from the
-- real clock, so tests can put the server hours away from the workstation.
CREATE TABLE standin.settings (
    only_row    boolean PRIMARY KEY DEFAULT true CHECK (only_row),
    clock_shift interval NOT NULL DEFAULT interval '0'
);
INSERT INTO standin.settings DEFAULT VALUES;
GRANT SELECT ON standin.settings TO PUBLIC;
-- The database's owner (tests, demo) may move the clock.
GRANT UPDATE ON standin.settings TO :"db_user";

-- SYSDATE: local date-time to the second, taken at the statement.
CREATE FUNCTION standin.sysdate() RETURNS timestamp(0)
LANGUAGE sql STABLE AS $$
    SELECT (pg_catalog.date_trunc('second', pg_catalog.statement_timestamp()::timestamp)
            + (SELECT s.clock_shift FROM standin.settings s))::timestamp(0)
$$;

-- Oracle has no empty text: a || b gives the other side when one is null,
-- and null only when both are. These shadow pg_catalog's operators with the
-- same argument types, since the session puts this schema ahead of it.
CREATE FUNCTION standin.textcat(text, text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$ SELECT NULLIF(pg_catalog.concat($1, $2), '') $$;
CREATE FUNCTION standin.anytextcat(anynonarray, text) RETURNS text
LANGUAGE sql STABLE AS $$ SELECT NULLIF(pg_catalog.concat($1, $2), '') $$;
CREATE FUNCTION standin.textanycat(text, anynonarray) RETURNS text
LANGUAGE sql STABLE AS $$ SELECT NULLIF(pg_catalog.concat($1, $2), '') $$;

CREATE OPERATOR standin.|| (LEFTARG = text, RIGHTARG = text, FUNCTION = standin.textcat);
CREATE OPERATOR standin.|| (LEFTARG = anynonarray, RIGHTARG = text, FUNCTION = standin.anytextcat);
CREATE OPERATOR standin.|| (LEFTARG = text, RIGHTARG = anynonarray, FUNCTION = standin.textanycat);

-- Oracle divides numbers exactly: 30 / 12 is 2.5 there, 2 in PostgreSQL's
-- integer division. Integer operands divide as numeric here, shadowing
-- pg_catalog's operators the same way as || above.
DO $$
DECLARE
    l text;
    r text;
BEGIN
    FOREACH l IN ARRAY ARRAY['smallint', 'integer', 'bigint'] LOOP
        FOREACH r IN ARRAY ARRAY['smallint', 'integer', 'bigint'] LOOP
            EXECUTE format('CREATE FUNCTION standin.oracle_div(%s, %s) RETURNS numeric LANGUAGE sql IMMUTABLE '
                           'AS $f$ SELECT $1::numeric / $2::numeric $f$', l, r);
            EXECUTE format('CREATE OPERATOR standin./ (LEFTARG = %s, RIGHTARG = %s, '
                           'FUNCTION = standin.oracle_div)', l, r);
        END LOOP;
    END LOOP;
END
$$;
