#pragma once
// New-style label layouts: a layout's SQL fetches the labels' data, and one
// ZPL template per printer resolution receives each row's values in its
// tags, "<<COLUMN>>" and "<<UNICODE COLUMN>>" (hexadecimal UTF-16 LE).

#include "platform/db/query.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <stdexcept>
#include <vector>

class QProgressBar;

namespace rastro::printing {

class EEtiqueta : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct TParametrosEtiqueta {
    QString nome;
    QVariant valor;
    db::ParamType tipoDados = db::ParamType::String;
};
using PParametrosEtiqueta = TParametrosEtiqueta *;

// Owns its items.
class TParametrosEtiquetaList {
public:
    TParametrosEtiquetaList() = default;
    TParametrosEtiquetaList(const TParametrosEtiquetaList &) = delete;
    TParametrosEtiquetaList &operator=(const TParametrosEtiquetaList &) = delete;

    // Takes the item; returns its index.
    int Add(PParametrosEtiqueta Value);
    // Throws std::out_of_range for an index outside the list.
    PParametrosEtiqueta Get(int Index) const;
    // The first item whose name equals ParamName ignoring case; null if none.
    PParametrosEtiqueta GetParam(const QString &ParamName) const;
    int Count() const { return int(items_.size()); }

private:
    std::vector<std::unique_ptr<TParametrosEtiqueta>> items_;
};

// What a caller printing many labels of one layout may keep between them:
// the layout's SQL and the template of the workstation's resolution, read
// by the first print, and whether the layout's use was recorded since.
struct TLayoutLido {
    bool lido = false;
    QString comando;
    QString modelo;
    bool usoRegistrado = false;
};

// Prints one label per row of the layout's SQL (ASQL instead when not
// empty) on APorta. The gauge, when given, is shown while printing and
// hidden at the end. Errors are raised; true when every label was sent.
// ALido, when given, spares the reads and the use record it already holds.
bool ImprimeEtiquetaZPL(TParametrosEtiquetaList *AParametros, const QString &APorta, const QString &ASQL,
                        QProgressBar *AProgresso, double AIdLayout, TLayoutLido *ALido = nullptr);
// The same, with the parameters (names, types, values) of AQuery.
bool ImprimeEtiquetaLayout(const db::Query &AQuery, const QString &APorta, const QString &ASQL, double AIdLayout,
                           TLayoutLido *ALido = nullptr);

// The template of one resolution ("1" 203, "2" 300, "3" 600 dpi); any other
// resolution has none.
enum class ColunaModelo { Nenhuma, Dpi203, Dpi300, Dpi600 };
ColunaModelo colunaDaResolucao(const QString &resolucao);

// One label: each column's tags replaced in column order. A tag is looked
// for as written (upper-case names stay upper case) and then replaced
// wherever it occurs in any letter case.
QString PreencheEtiqueta(const QString &modelo, const QStringList &colunas, const QStringList &valores);

// The layout id as the messages write it: no decimals when whole.
QString textoIdLayout(double id);

// The type a value was bound with (String for one never bound).
db::ParamType tipoDoValor(const QVariant &valor);

} // namespace rastro::printing
