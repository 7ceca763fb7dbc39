-- KORVA: session set-up and the session company.

-- Every session of the suite calls this right after connecting. Dates given
-- as text are read day first, as the plants write them; output stays ISO,
-- the form the ODBC driver reads.
CREATE PROCEDURE korva.set_nls_parameters()
LANGUAGE plpgsql AS $$
BEGIN
    PERFORM pg_catalog.set_config('datestyle', 'ISO, DMY', false);
END
$$;

-- The session company lives in a session setting: unset and null read back
-- as null. Like every setting it is undone when the transaction that set it
-- rolls back.
CREATE PROCEDURE korva.pkg_korva__set_empresa(p_codigo_empresa double precision)
LANGUAGE plpgsql AS $$
BEGIN
    PERFORM pg_catalog.set_config('korva.empresa',
                                  COALESCE(p_codigo_empresa::numeric::text, ''), false);
END
$$;

CREATE FUNCTION korva.pkg_korva__get_empresa() RETURNS numeric
LANGUAGE sql STABLE AS $$
    SELECT NULLIF(pg_catalog.current_setting('korva.empresa', true), '')::numeric
$$;
