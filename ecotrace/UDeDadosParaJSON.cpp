/*
 * Builds the ordered member lists that describe request bodies: the initializer-list constructor
 * feeds each entry through Add, so both ways of filling a list keep insertion order, which IndexOf
 * then searches.
 */
#include "ecotrace/UDeDadosParaJSON.h"

namespace rastro::ecotrace {

TDeDadosParaJSON::TDeDadosParaJSON(const QString &ANomeColunaDataSet, const QString &ANomeColunaAPI,
                                   TJSONTipoCampo ATipoDoCampoJSon)
    : FNomeColunaDataSet(ANomeColunaDataSet), FNomeColunaAPI(ANomeColunaAPI), FTipoDoCampoJSON(ATipoDoCampoJSon)
{
}

TListaMapeamento::TListaMapeamento(std::initializer_list<Item> items)
{
    for (const Item &i : items) Add(QString::fromUtf8(i.coluna), QString::fromUtf8(i.chave), i.tipo);
}

void TListaMapeamento::Add(const QString &ANomeColunaDataSet, const QString &ANomeColunaAPI, TJSONTipoCampo ATipo)
{
    items_.push_back(std::make_unique<TDeDadosParaJSON>(ANomeColunaDataSet, ANomeColunaAPI, ATipo));
}

// A linear scan from the front, so of several items filed under one name, such as " ", the lowest
// position wins.
int TListaMapeamento::IndexOf(const QString &ANomeColunaDataSet) const
{
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (items_[i]->NomeColunaDataSet().compare(ANomeColunaDataSet, Qt::CaseInsensitive) == 0) return int(i);
    return -1;
}

} // namespace rastro::ecotrace
