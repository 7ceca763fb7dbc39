/*
 * Finds an age band by months or by code in the list passed in; both scans return the first match,
 * so the list's order decides between overlapping bands.
 */
#include "station/U_PontoControleRastreabilidade1_Cache.h"

namespace rastro::station {

std::optional<TFaixaIdade> faixaDosMeses(const QList<TFaixaIdade> &faixas, const TVariante &meses)
{
    if (meses.vazio()) return std::nullopt;
    // Both ends belong to the band: 24 months still matches 13 to 24.
    for (const TFaixaIdade &f : faixas)
        if (f.mesesInicio.definido() && f.mesesFim.definido() && meses >= f.mesesInicio && meses <= f.mesesFim)
            return f;
    return std::nullopt;
}

std::optional<TFaixaIdade> faixaDoCodigo(const QList<TFaixaIdade> &faixas, const QString &codigo)
{
    bool ok = false;
    const int numero = codigo.trimmed().toInt(&ok);
    if (!ok) return std::nullopt;
    for (const TFaixaIdade &f : faixas)
        if (f.codigo == TVariante(numero)) return f;
    return std::nullopt;
}

} // namespace rastro::station
