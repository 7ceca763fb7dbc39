#pragma once
// One member of an EcoTrace request body: which dataset column it reads,
// under which key and as which JSON type it is written; and the ordered
// list of such members that describes a whole body.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

namespace rastro::ecotrace {

enum class TJSONTipoCampo : std::uint8_t {
    tpString,
    tpNumeric,
    tpInteger,
    tpBoolean,
    tpDate,
    tpDateTime,
    tpMoney,
};

class TDeDadosParaJSON {
public:
    TDeDadosParaJSON(const QString &ANomeColunaDataSet, const QString &ANomeColunaAPI,
                     TJSONTipoCampo ATipoDoCampoJSon);

    QString NomeColunaDataSet() const { return FNomeColunaDataSet; }
    void setNomeColunaDataSet(const QString &value) { FNomeColunaDataSet = value; }
    QString NomeColunaAPI() const { return FNomeColunaAPI; }
    void setNomeColunaAPI(const QString &value) { FNomeColunaAPI = value; }
    TJSONTipoCampo TipoDoCampoJSON() const { return FTipoDoCampoJSON; }
    void setTipoDoCampoJSON(TJSONTipoCampo value) { FTipoDoCampoJSON = value; }

private:
    QString FNomeColunaDataSet;
    QString FNomeColunaAPI;
    TJSONTipoCampo FTipoDoCampoJSON;
};

// The items in order, each filed under its dataset column name; the list
// owns them.
class TListaMapeamento {
public:
    struct Item {
        const char *coluna;   // " " for a key that no dataset supplies
        const char *chave;
        TJSONTipoCampo tipo;
    };

    TListaMapeamento() = default;
    TListaMapeamento(std::initializer_list<Item> items);
    TListaMapeamento(const TListaMapeamento &) = delete;
    TListaMapeamento &operator=(const TListaMapeamento &) = delete;

    void Add(const QString &ANomeColunaDataSet, const QString &ANomeColunaAPI, TJSONTipoCampo ATipo);
    int Count() const { return int(items_.size()); }
    const TDeDadosParaJSON &Items(int i) const { return *items_.at(std::size_t(i)); }
    QString Names(int i) const { return Items(i).NomeColunaDataSet(); }
    // The first item filed under that column name (any letter case), or -1.
    int IndexOf(const QString &ANomeColunaDataSet) const;

private:
    std::vector<std::unique_ptr<TDeDadosParaJSON>> items_;
};

} // namespace rastro::ecotrace
