-- KORVA_MAT.PKG_INTEGRACAO_LOG

-- One entry of the EcoTrace integration log. The client sends its local
-- time as text, 'dd/mm/yyyy  hh24:mi:ss'; a text that is not such a time is
-- logged at the server's time instead of losing the entry.
CREATE PROCEDURE korva_mat.pkg_integracao_log__inserir_log_ecotrace(
    p_id_integracao_recurso double precision,
    p_datahora              text,
    p_identificador         text,
    p_chave                 double precision,
    p_situacao              text,
    p_json_envio            text,
    p_json_retorno          text,
    p_mensagem_retorno      text)
LANGUAGE plpgsql SET search_path = pg_catalog AS $$
DECLARE
    v_datahora timestamp(0);
BEGIN
    BEGIN
        IF p_datahora ~ '^\s*\d{2}/\d{2}/\d{4}\s+\d{2}:\d{2}:\d{2}\s*$' THEN
            v_datahora := pg_catalog.to_timestamp(pg_catalog.btrim(p_datahora),
                                                  'DD/MM/YYYY HH24:MI:SS')::timestamp(0);
        END IF;
    EXCEPTION WHEN datetime_field_overflow OR invalid_datetime_format THEN
        v_datahora := NULL;
    END;
    INSERT INTO korva_mat.integracao_log
           (id_integracao_recurso, datahora, identificador, chave, situacao,
            json_envio, json_retorno, mensagem_retorno)
    VALUES (p_id_integracao_recurso::numeric,
            COALESCE(v_datahora, standin.sysdate()),
            pg_catalog.left(p_identificador, 400),
            p_chave::numeric,
            pg_catalog.left(p_situacao, 30),
            p_json_envio, p_json_retorno, p_mensagem_retorno);
END
$$;
