#pragma once
// What the station reads once per lot instead of once per animal: the
// answers of the statements that do not depend on the animal (the motive
// rules of the destination, the age bands, the genera of a band and the
// genus lists, the slaughter lines of the breeds, the weighing classes and
// sexes of the species, the GTA totals, the country, the label layout's SQL;
// the layout's use is recorded once). Each is read the first
// time it is needed in the lot. A change made in the database during a lot is
// seen when another lot is chosen (or the schedule moves to one), when the
// slaughter date or the company changes, and at F8.

#include "platform/db/type_mapping.h"
#include "station/U_PontoControleRastreabilidade1_Registros.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>
#include <utility>

namespace rastro::station {

// One statement's answers, by the key of what it was asked.
template <class Chave, class Valor>
class TLembranca {
public:
    // The answer kept for the key, or le()'s, which is kept. An answer that
    // failed (le() threw) is not kept.
    template <class Leitura>
    const Valor &valor(const Chave &chave, Leitura &&le)
    {
        auto it = valores_.constFind(chave);
        if (it == valores_.constEnd()) it = valores_.insert(chave, le());
        return *it;
    }
    bool contem(const Chave &chave) const { return valores_.contains(chave); }

private:
    QHash<Chave, Valor> valores_;
};

// Rows of a result as read: column names and kinds, then the values.
struct TLinhasLidas {
    QStringList campos;
    QList<db::FieldKind> tipos;
    QList<QList<QVariant>> linhas;
};

// A row of KORVA_PEC.IDADE.
struct TFaixaIdade {
    TVariante idIdade;
    TVariante codigo;
    TVariante mesesInicio;
    TVariante mesesFim;
    bool operator==(const TFaixaIdade &) const = default;
};

// The band whose months hold the age (the first by start month), as Q_Idade
// with MES = 1 gives it; none when the months are unset or no band holds them.
std::optional<TFaixaIdade> faixaDosMeses(const QList<TFaixaIdade> &faixas, const TVariante &meses);
// The band of a code (the first by start month), as Q_Idade with MES = 0
// gives it; none for a code that is no whole number or names no band.
std::optional<TFaixaIdade> faixaDoCodigo(const QList<TFaixaIdade> &faixas, const QString &codigo);

class TCacheDoLote {
public:
    // The lot, its slaughter day and the company the answers belong to.
    struct De {
        TVariante lote;
        QDate dia;
        TVariante empresa;
        bool operator==(const De &) const = default;
    };

    // The answers of this lot, day and company: those of another are forgotten.
    TCacheDoLote &para(const De &de)
    {
        if (!de_ || !(*de_ == de)) {
            esquece();
            de_ = de;
        }
        return *this;
    }
    // Everything read again from the next use on (F8's refresh).
    void esquece()
    {
        const quint64 seguinte = geracao_ + 1;
        *this = TCacheDoLote();
        geracao_ = seguinte;
    }
    // Changes whenever the answers are forgotten: what is kept elsewhere
    // for the lot goes with them.
    quint64 geracao() const { return geracao_; }

    // DESCLASSIFICA of a motive for a destination; none when the destination
    // has no row for it. Keyed by destination and motive.
    TLembranca<QPair<QString, QString>, std::optional<int>> motivos;
    std::optional<QList<TFaixaIdade>> faixas;
    // Genera of a band (0: any band).
    TLembranca<double, QList<double>> generosDaFaixa;
    // Whether a species' genus suits a band (0: any band): (band, species).
    TLembranca<QPair<double, double>, bool> generoDaFaixa;
    // The genus list for the genera of a band ("": none) and a sex ("X": any).
    TLembranca<QPair<QString, QString>, TLinhasLidas> listaDeGeneros;
    // The slaughter line of a breed (0: none), unset when there is none.
    TLembranca<double, TVariante> linhas;
    TLembranca<qint32, bool> classificacaoPesagem;
    // SEXO of a species; none when the species has no row.
    TLembranca<qint32, std::optional<QString>> sexoDoGenero;
    std::optional<TGta> gta;
    std::optional<TVariante> pais;
    // The label layout's SQL, and whether its use was recorded in the lot.
    std::optional<QString> sqlDoLayout;
    bool usoDoLayoutRegistrado = false;

private:
    std::optional<De> de_;
    quint64 geracao_ = 0;
};

} // namespace rastro::station
