-- KORVA_VEN.PKG_LAYOUT_EXP

-- Records that a label or export layout was just used (printed).
CREATE PROCEDURE korva_ven.pkg_layout_exp__setar_data_utilizacao(p_id_layout_exp double precision)
LANGUAGE plpgsql SET search_path = pg_catalog AS $$
BEGIN
    UPDATE korva_ven.layout_exp
       SET data_utilizacao = standin.sysdate()
     WHERE id_layout_exp = p_id_layout_exp::numeric;
END
$$;
