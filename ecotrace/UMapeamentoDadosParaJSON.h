#pragma once
// The bodies of the EcoTrace requests: one mapping list per operation and
// the converters that turn a dataset's rows into JSON text with a list.
//
// The eight lists live in the module's static storage: built when the
// module is loaded, never changed, freed with their items when it unloads.

#include "ecotrace/UDeDadosParaJSON.h"
#include "platform/json/json_writer.h"

#include <QString>

namespace rastro::db {
class Query;
}

namespace rastro::ecotrace {

extern const TListaMapeamento MapeamentoCorrelacionamento;
extern const TListaMapeamento MapeamentoClassificacaoAbate;
extern const TListaMapeamento MapeamentoCodigoBarras;
extern const TListaMapeamento MapeamentoEscalaAbate;
extern const TListaMapeamento MapeamentoNotaFiscal;
extern const TListaMapeamento MapeamentoCancelaPeso;
extern const TListaMapeamento MapeamentoAtualizaPesoResgate;
extern const TListaMapeamento MapeamentoAtualizaPeso;

// The object of the dataset's current row (the dataset does not move); with
// AAdicionaNotas, ANotasFiscais parsed as a JSON array is added as
// "notas_fiscais" (a text that is not an array, the empty one included,
// raises json::ParseError). An absent dataset gives the empty text.
// Conversion errors of a column raise EConvertError.
QString DataSetParaJSONObjeto(db::Query *ADataSet, const TListaMapeamento &AMapeamento,
                              const QString &ANotasFiscais = QString(), bool AAdicionaNotas = false);

// The array of the objects of every row, from the first; "[]" for no rows,
// the empty text for an absent dataset. Leaves the dataset past its end.
QString DataSetParaJSONArray(db::Query *ADataSet, const TListaMapeamento &AMapeamento);

// The object of the current row as a value (used by both converters).
json::Object ObjetoDaLinha(const db::Query &ADataSet, const TListaMapeamento &AMapeamento);

// A column's value as its text: numbers in full with a point, dates in the
// module's short date format (with the time when it is not midnight);
// NULL gives the empty text.
QString TextoDaColuna(const db::Query &ADataSet, int AColuna);

} // namespace rastro::ecotrace
