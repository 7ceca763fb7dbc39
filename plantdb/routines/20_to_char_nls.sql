-- Oracle's TO_CHAR(number, format, 'NLS_NUMERIC_CHARACTERS=''dg''') : the
-- format's D and G print as the decimal sign d and the group sign g. The
-- old-style label layouts print numbers this way.
--
-- PostgreSQL prints D and G with the server locale's signs ('.' and ',' in
-- the stand-in's C locale); those are swapped for the requested ones. A
-- format without D or G keeps its literal '.' and ','.
CREATE FUNCTION standin.to_char(p_numero numeric, p_formato text, p_nls text) RETURNS text
LANGUAGE plpgsql IMMUTABLE SET search_path = pg_catalog AS $$
DECLARE
    v_sinais text[];
    v_texto  text;
BEGIN
    IF p_numero IS NULL OR p_formato IS NULL OR p_nls IS NULL THEN
        RETURN NULL;
    END IF;
    v_sinais := pg_catalog.regexp_match(p_nls,
                    '^\s*NLS_NUMERIC_CHARACTERS\s*=\s*''(.)(.)''\s*$', 'i');
    IF v_sinais IS NULL THEN
        RAISE EXCEPTION 'ORA-12702: invalid NLS parameter string used in SQL function: %', p_nls
              USING ERRCODE = '22023';
    END IF;
    IF v_sinais[1] = v_sinais[2] THEN
        RAISE EXCEPTION 'ORA-12705: decimal and group signs must differ: %', p_nls
              USING ERRCODE = '22023';
    END IF;
    v_texto := pg_catalog.to_char(p_numero, p_formato);
    IF p_formato ~* '[DG]' THEN
        v_texto := pg_catalog.translate(v_texto, '.,', v_sinais[1] || v_sinais[2]);
    END IF;
    RETURN v_texto;
END
$$;

CREATE FUNCTION standin.to_char(p_numero double precision, p_formato text, p_nls text) RETURNS text
LANGUAGE sql IMMUTABLE SET search_path = pg_catalog AS $$
    SELECT standin.to_char(p_numero::numeric, p_formato, p_nls)
$$;
