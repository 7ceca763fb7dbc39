-- KORVA_PEC packages the slaughter statements call.
-- Numbers arrive as double precision (the driver's float); ids are compared
-- as numeric so the tables' indexes serve. Each routine runs with pg_catalog
-- alone on its path: the sessions' Oracle-style || must not reach in here.

-- PKG_LOTE_ABATE ----------------------------------------------------------

-- Pens of a lot: their codes in order, e.g. 'C-03, C-04'.
CREATE FUNCTION korva_pec.pkg_lote_abate__currais(p_id_lote_abate double precision) RETURNS varchar
LANGUAGE sql STABLE SET search_path = pg_catalog AS $$
    SELECT pg_catalog.string_agg(v.codigo, ', ' ORDER BY v.codigo)
      FROM (SELECT DISTINCT c.codigo
              FROM korva_pec.lote_abate_curral lc
              JOIN korva_pec.curral c ON c.id_curral = lc.id_curral
             WHERE lc.id_lote_abate = p_id_lote_abate::numeric) v
$$;

-- Cattle owner of a lot: the owners named on the receivings penned for it
-- (set when the cattle are not the order owner's); null when none is.
CREATE FUNCTION korva_pec.pkg_lote_abate__nome_pecuarista_lote(p_id_lote_abate double precision) RETURNS varchar
LANGUAGE sql STABLE SET search_path = pg_catalog AS $$
    SELECT pg_catalog.string_agg(v.nome, ', ' ORDER BY v.nome)
      FROM (SELECT DISTINCT e.nome
              FROM korva_pec.lote_abate_curral lc
              JOIN korva_pec.item_recebimento_gado i ON i.id_item_recebimento_gado = lc.id_item_recebimento_gado
              JOIN korva_pec.recebimento_gado r ON r.id_recebimento_gado = i.id_recebimento_gado
              JOIN korva_ven.entidade e ON e.id_entidade = r.id_entidade_proprietario
             WHERE lc.id_lote_abate = p_id_lote_abate::numeric) v
$$;

-- Cattle owner of a purchase order; null when the order names none.
CREATE FUNCTION korva_pec.pkg_lote_abate__nome_pecuarista(p_id_ordem_compra_gado double precision) RETURNS varchar
LANGUAGE sql STABLE SET search_path = pg_catalog AS $$
    SELECT e.nome
      FROM korva_pec.ordem_compra_gado o
      JOIN korva_ven.entidade e ON e.id_entidade = o.id_entidade_proprietario
     WHERE o.id_ordem_compra_gado = p_id_ordem_compra_gado::numeric
$$;

-- A rural property as the lot search shows it: 'name - city/UF'.
CREATE FUNCTION korva_pec.pkg_lote_abate__descreve_propriedade(p_id_propriedade_rural numeric) RETURNS varchar
LANGUAGE sql STABLE SET search_path = pg_catalog AS $$
    SELECT p.descricao
           || CASE WHEN p.municipio IS NULL THEN ''
                   ELSE ' - ' || p.municipio || COALESCE('/' || p.uf, '') END
      FROM korva_pec.propriedade_rural p
     WHERE p.id_propriedade_rural = p_id_propriedade_rural
$$;

-- Rural property of a lot: the properties named on its receivings; null
-- when none is (the order's property applies).
CREATE FUNCTION korva_pec.pkg_lote_abate__propriedade_rural_lote(p_id_lote_abate double precision) RETURNS varchar
LANGUAGE sql STABLE SET search_path = pg_catalog AS $$
    SELECT pg_catalog.string_agg(korva_pec.pkg_lote_abate__descreve_propriedade(v.id_propriedade_rural),
                                 '; ' ORDER BY v.id_propriedade_rural)
      FROM (SELECT DISTINCT r.id_propriedade_rural
              FROM korva_pec.lote_abate_curral lc
              JOIN korva_pec.item_recebimento_gado i ON i.id_item_recebimento_gado = lc.id_item_recebimento_gado
              JOIN korva_pec.recebimento_gado r ON r.id_recebimento_gado = i.id_recebimento_gado
             WHERE lc.id_lote_abate = p_id_lote_abate::numeric
               AND r.id_propriedade_rural IS NOT NULL) v
$$;

-- Rural property of a purchase order.
CREATE FUNCTION korva_pec.pkg_lote_abate__propriedade_rural(p_id_ordem_compra_gado double precision) RETURNS varchar
LANGUAGE sql STABLE SET search_path = pg_catalog AS $$
    SELECT korva_pec.pkg_lote_abate__descreve_propriedade(o.id_propriedade_rural)
      FROM korva_pec.ordem_compra_gado o
     WHERE o.id_ordem_compra_gado = p_id_ordem_compra_gado::numeric
$$;

-- PKG_ESPECIE_GADO --------------------------------------------------------

-- Species of cattle, descriptions in order joined by ', ': of the lot when a
-- lot is given (only those of the receiving when one is given too), else of
-- the receiving, else of the purchase order's items.
CREATE FUNCTION korva_pec.pkg_especie_gado__especie_gado(
    p_id_ordem_compra_gado double precision,
    p_id_recebimento_gado  double precision,
    p_id_lote_abate        double precision) RETURNS varchar
LANGUAGE sql STABLE SET search_path = pg_catalog AS $$
    SELECT pg_catalog.string_agg(v.descricao, ', ' ORDER BY v.descricao)
      FROM (SELECT DISTINCT e.descricao
              FROM korva_pec.lote_abate_curral lc
              JOIN korva_pec.item_recebimento_gado i ON i.id_item_recebimento_gado = lc.id_item_recebimento_gado
              JOIN korva_pec.especie_gado e ON e.id_especie_gado = i.id_especie_gado
             WHERE NULLIF(p_id_lote_abate, 0) IS NOT NULL
               AND lc.id_lote_abate = p_id_lote_abate::numeric
               AND (NULLIF(p_id_recebimento_gado, 0) IS NULL
                    OR i.id_recebimento_gado = p_id_recebimento_gado::numeric)
            UNION
            SELECT e.descricao
              FROM korva_pec.item_recebimento_gado i
              JOIN korva_pec.especie_gado e ON e.id_especie_gado = i.id_especie_gado
             WHERE NULLIF(p_id_lote_abate, 0) IS NULL
               AND NULLIF(p_id_recebimento_gado, 0) IS NOT NULL
               AND i.id_recebimento_gado = p_id_recebimento_gado::numeric
            UNION
            SELECT e.descricao
              FROM korva_pec.item_ordem_compra_gado i
              JOIN korva_pec.especie_gado e ON e.id_especie_gado = i.id_especie_gado
             WHERE NULLIF(p_id_lote_abate, 0) IS NULL
               AND NULLIF(p_id_recebimento_gado, 0) IS NULL
               AND i.id_ordem_compra_gado = p_id_ordem_compra_gado::numeric) v
$$;

-- PKG_HISTORICO_ANOMALIA_DIA ----------------------------------------------

-- The destination a lot is downgraded to: the lot's destination's
-- ID_DESTINO_REBAIXAMENTO when the lot was downgraded at the pens, or when
-- the DIA or GTA given (ids above 0) is disqualified. Null otherwise.
CREATE FUNCTION korva_pec.pkg_historico_anomalia_dia__retorna_proxima_procedencia(
    p_id_dia        double precision,
    p_id_gta        double precision,
    p_id_lote_abate double precision) RETURNS numeric
LANGUAGE sql STABLE SET search_path = pg_catalog AS $$
    SELECT d.id_destino_rebaixamento
      FROM korva_pec.lote_abate l
      JOIN korva_pec.destino_abate d ON d.id_destino_abate = l.id_destino_abate
     WHERE l.id_lote_abate = p_id_lote_abate::numeric
       AND (l.rebaixado = 1
            OR EXISTS (SELECT 1 FROM korva_pec.dia x
                        WHERE p_id_dia > 0 AND x.id_dia = p_id_dia::numeric AND x.desclassificado = 1)
            OR EXISTS (SELECT 1 FROM korva_pec.gta g
                        WHERE p_id_gta > 0 AND g.id_gta = p_id_gta::numeric AND g.desclassificado = 1))
$$;

-- PKG_NOTA_FISCAL_PRODUTOR ------------------------------------------------

-- The producer invoice numbers of a purchase order, ascending, joined by ','.
CREATE FUNCTION korva_pec.pkg_nota_fiscal_produtor__concatena_nota_produtor(
    p_id_ordem_compra_gado double precision) RETURNS varchar
LANGUAGE sql STABLE SET search_path = pg_catalog AS $$
    SELECT pg_catalog.string_agg(v.numero_nota::text, ',' ORDER BY v.numero_nota)
      FROM (SELECT DISTINCT n.numero_nota
              FROM korva_pec.nota_fiscal_produtor n
             WHERE n.id_ordem_compra_gado = p_id_ordem_compra_gado::numeric) v
$$;
