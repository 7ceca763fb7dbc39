#pragma once
// A long day's lots added to the demo day: `lotes` copies of lot 1001's
// chain, each with its own order, truck, pen and GTA, `cabecas` head each,
// ids from `primeiro` on. Run as the administrator before the station opens.

#include <QString>

namespace rastro::bench {

inline QString lotesDoDia(int lotes, int cabecas, int primeiro) {
  // Each row of lot 1001's chain copied once per new lot k, with the keys
  // and head counts the copy takes.
  struct Copia {
    const char *tabela, *origem, *valores;
  };
  const Copia copias[] = {
      {"ordem_compra_gado", "id_ordem_compra_gado = 5001",
       "'id_ordem_compra_gado', 60000 + k"},
      {"item_ordem_compra_gado", "id_item_ordem_compra_gado = 9501",
       "'id_item_ordem_compra_gado', 60000 + k, 'id_ordem_compra_gado', 60000 "
       "+ k, 'quantidade', :cabecas"},
      {"recebimento_gado", "id_recebimento_gado = 6001",
       "'id_recebimento_gado', 60000 + k, 'id_ordem_compra_gado', 60000 + k"},
      {"item_recebimento_gado", "id_item_recebimento_gado = 7001",
       "'id_item_recebimento_gado', 60000 + k, 'id_recebimento_gado', 60000 + "
       "k, 'quantidade', :cabecas"},
      {"nota_fiscal_produtor", "id_nota_fiscal_produtor = 1",
       "'id_nota_fiscal_produtor', 60000 + k, 'id_ordem_compra_gado', 60000 + "
       "k, 'id_recebimento_gado', 60000 + k, "
       "'quantidade', :cabecas"},
      {"lote_abate", "id_lote_abate = 1001",
       "'id_lote_abate', :primeiro - 1 + k, 'id_ordem_compra_gado', 60000 + k, "
       "'sequencia', 6 + k, "
       "'numero_lote', 6 + k"},
      {"lote_abate_curral", "id_lote_abate_curral = 8001",
       "'id_lote_abate_curral', 60000 + k, 'id_lote_abate', :primeiro - 1 + k, "
       "'id_item_recebimento_gado', "
       "60000 + k, 'quantidade', :cabecas"},
      {"gta", "id_gta = 9001",
       "'id_gta', 60000 + k, 'numero_gta', (300000 + k)::text, "
       "'id_recebimento_gado', 60000 + k, "
       "'faixa2_m', 0, 'faixa3_m', :cabecas, 'faixa4_m', 0"},
  };
  QString sql;
  for (const Copia &c : copias)
    sql += QStringLiteral("INSERT INTO korva_pec.%1 SELECT "
                          "(jsonb_populate_record(o, to_jsonb(o) || "
                          "jsonb_build_object(%2))).* FROM korva_pec.%1 o, "
                          "generate_series(1, %3) k WHERE %4;\n")
               .arg(QLatin1String(c.tabela), QLatin1String(c.valores))
               .arg(lotes)
               .arg(QLatin1String(c.origem));
  sql.replace(QLatin1String(":cabecas"), QString::number(cabecas));
  sql.replace(QLatin1String(":primeiro"), QString::number(primeiro));
  return sql;
}

} // namespace rastro::bench
