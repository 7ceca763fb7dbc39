#pragma once
// The station's records: the optional value every member is made of, the
// station parameters, the animal being recorded and the operation flags.
// Plain values: no widget and no database here.

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

#include <compare>
#include <optional>
#include <stdexcept>

namespace rastro::station {

// A value that may be unset, or holds a number, a text or a date-time.
//
// Unset equals only unset and orders below every set value. Numbers compare
// as numbers whatever width the database delivered them in (an 8-bit flag,
// a 64-bit count and a double id: 1 = 1.0 = qint8(1)). A number and a text
// compare as numbers when the text reads as one, else as texts; texts
// compare exactly (letter case counts); date-times compare in time.
class TVariante {
public:
    enum class Tipo { Vazio, Numero, Texto, Data };

    TVariante() = default;
    TVariante(double v) : tipo_(Tipo::Numero), numero_(v) {}
    TVariante(int v) : tipo_(Tipo::Numero), numero_(v) {}
    TVariante(qint64 v) : tipo_(Tipo::Numero), numero_(double(v)) {}
    TVariante(const QString &v) : tipo_(Tipo::Texto), texto_(v) {}
    TVariante(const char *v) : tipo_(Tipo::Texto), texto_(QString::fromUtf8(v)) {}
    TVariante(const QDateTime &v) : tipo_(v.isValid() ? Tipo::Data : Tipo::Vazio), data_(v) {}

    // A database value: null (or invalid) is unset; integers of every width,
    // reals and Booleans are numbers; texts stay texts; dates become
    // date-times at midnight.
    static TVariante deVariant(const QVariant &v);
    // Unset gives a null QVariant, for binding as a typed null.
    QVariant paraVariant() const;

    Tipo tipo() const { return tipo_; }
    bool definido() const { return tipo_ != Tipo::Vazio; }
    bool vazio() const { return tipo_ == Tipo::Vazio; }
    // Unset, or a text that is empty after trimming.
    bool vazioOuBranco() const { return vazio() || (tipo_ == Tipo::Texto && texto_.trimmed().isEmpty()); }

    // 0 when unset or when a text does not read as a number.
    double numero() const;
    // The number cut to a whole one.
    qint64 inteiro() const { return qint64(numero()); }
    // Empty when unset; a whole number without decimals, other numbers with
    // up to 15 significant digits and a point; a date as dd/MM/yyyy (with
    // hh:mm:ss when it has a time of day).
    QString texto() const;
    QDateTime data() const { return tipo_ == Tipo::Data ? data_ : QDateTime(); }

    friend bool operator==(const TVariante &a, const TVariante &b);
    friend std::weak_ordering operator<=>(const TVariante &a, const TVariante &b);

private:
    Tipo tipo_ = Tipo::Vazio;
    double numero_ = 0;
    QString texto_;
    QDateTime data_;
};

// A text as a number when it is one (blanks around it allowed, a point or a
// comma as decimal sign).
std::optional<double> numeroDoTexto(const QString &texto);

// The operator cancelled after a notice: the operation stops and nothing is
// reported, except where the confirmation shows what stopped it.
class EAbort : public std::runtime_error {
public:
    EAbort() : std::runtime_error("Operation aborted") {}
};

// Key codes of the shortcuts F1 to F12, which name the station's steps.
enum TAtalho : int {
    atNenhum = 0,          // screen just shown
    atConfirmado = 1,      // record just confirmed
    atEnter = -1,          // Enter pressed in a field
    atF1 = 112, atF2, atF3, atF4, atF5, atF6, atF7, atF8, atF9, atF10, atF11, atF12,
};

// Texts that stand in for an ear tag: not traced, no ear tag but exportable,
// no ear tag. Loaded per lot.
struct TSiglaRastreabilidade {
    QString NR;
    QString SB_EX;
    QString SB;
    bool operator==(const TSiglaRastreabilidade &) const = default;
};

struct TParametros {
    TVariante defaultCompany;
    TVariante pontoLeituraCracha;
    TVariante metodoIdentificaAnimalAbate;
    TVariante idLayoutEtqIdentificaAbate;
    QString portaImpressora = QStringLiteral("TSPRN");
    TVariante modoDesclassificacaoRastreab;
    TVariante motivoDesclassificacaoCanaleta;
    TVariante utilizaSeqLoteAutomatica;
    TVariante buscaSequenciaRastreabilidade;
    TVariante permiteAlterarSeq;
    TVariante limpa_brinco_primeiro_ponto;
    TVariante tipo_leitor;
    TVariante estacao;
    TVariante tipo_sequencia_abate;
    TVariante obriga_raca_primeiro_ponto;
    TVariante informa_genero_primeiro_ponto;
    TVariante tolerancia_mes;
    TVariante utiliza_tolerancia_descl_idade;
    TVariante layout_etiqueta_ativo;
    TVariante exibi_quadro_sequencia_gerada;
    TVariante informar_veiculo_ponto1;
    TVariante ponto_desclass_cronologia;
    TVariante novo_layout;
    TVariante NaoAlteraClassifPontoAnt;
    bool operator==(const TParametros &) const = default;
};

struct TDestino {
    TVariante siglaDestinoAbate;       // in force, after any downgrade
    TVariante exigenciaCronologia;
    TVariante mesMinimoCronologia;
    TVariante mesMaximoCronologia;
    TVariante motivoDesclassCronologia;
    TVariante siglaDestinoRebaixada;   // held as text
    bool operator==(const TDestino &) const = default;
};

struct TSexo {
    TVariante value;                   // "M" or "F"
    bool operator==(const TSexo &) const = default;
};

struct TIdade {
    TVariante idFaixa;
    TVariante codigoFaixa;
    TVariante meses;
    TVariante faixaInicial;
    TVariante faixaFinal;
    bool operator==(const TIdade &) const = default;
};

struct TRaca {
    TVariante idRaca;
    TVariante descricao;
    bool operator==(const TRaca &) const = default;
};

struct TEspecieGado {
    TVariante idEspecieGado;
    TVariante descricao;
    bool operator==(const TEspecieGado &) const = default;
};

struct TDia {
    TVariante idDIA;
    TSexo sexo;
    TIdade idade;
    TRaca Raca;
    bool operator==(const TDia &) const = default;
};

struct TGta {
    qint32 qtdMacho = 0;
    qint32 qtdFemea = 0;
    TVariante faixa1_m, faixa1_f, faixa2_m, faixa2_f, faixa3_m, faixa3_f, faixa4_m, faixa4_f, faixa5_m, faixa5_f;
    double qtdDIAGTA = 0;
    bool operator==(const TGta &) const = default;
};

struct TAnomaliaItem {
    QString siglaMotivo;
    bool validar = false;              // counts for the lot's destination
    bool desclassificado = false;      // the check found the animal disqualified
    QString resultadoClassificacao;
    bool operator==(const TAnomaliaItem &) const = default;
};

using TListaPreAbate = QList<TAnomaliaItem>;

struct TAnomalia {
    QString formaClassificacao;        // "DIA" or "GTA"
    TListaPreAbate preAbate;
    TAnomaliaItem DIA;
    TAnomaliaItem sexo;
    TAnomaliaItem idade;
    TAnomaliaItem raca;
    TAnomaliaItem cronologia;
    bool validarPreAbate = false;
    bool desclassificadoPreAbate = false;
    bool desclassificadoCanaleta = false;
    TAnomaliaItem sexoRecebimento;
    bool operator==(const TAnomalia &) const = default;
};

struct TTipificacao {
    TVariante idTipificacao;
    TVariante descricao;
    bool operator==(const TTipificacao &) const = default;
};

struct TQualidade {
    TVariante idQualidade;
    TVariante descricao;
    bool operator==(const TQualidade &) const = default;
};

struct TRegistroAbate {
    TVariante idRegistroAbate;
    TVariante idOrdemCompraGado;
    TVariante idLoteAbate;
    TDestino destino;
    TVariante numeroLoteAbate;
    TVariante quantidadeCbLote;
    TVariante quantidadeCbAbatidaLote;
    TVariante sequenciaLote;
    TVariante sequenciaAbate;
    TVariante numeroCracha;
    TVariante numeroBrinco;
    TVariante resultadoClassificacao;
    TSexo sexo;
    TIdade idade;
    TRaca raca;
    TEspecieGado especie;
    TDia DIA;
    TGta Gta;
    TAnomalia anomalias;
    TVariante idLinhaAbate;
    TVariante id_recebimento_gado;
    TVariante qtdeMachoRecebimento;
    TVariante qtdeFemeaRecebimento;
    TVariante tagRFID;
    TTipificacao Tipificacao;
    TQualidade Qualidade;
    bool operator==(const TRegistroAbate &) const = default;
};

struct TOperacao {
    qint32 atalhoAcionado = atNenhum;  // pending step: a TAtalho
    bool selecionouLoteAbate = false;
    qint32 brincoManual = 0;           // 1: the ear tag was typed by hand
    bool leuBrinco = false;
    bool leuCracha = false;
    bool erroLeituraRFID = false;
    bool operator==(const TOperacao &) const = default;
};

} // namespace rastro::station
