#pragma once
// The station's rules that need neither widgets nor the database: reading
// command codes, normalising ear tags and RFID readings, judging age, sex
// and chronology, deciding the classification result, enabling the
// confirmation, highlighting the pending step, the anomaly history of a
// record and the pieces of an old-style label. The screen reads its fields,
// calls these and paints the result.

#include "station/U_PontoControleRastreabilidade1_Registros.h"

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace rastro::station {

// ------------------------------------------------------------ shortcuts

// The step of an F-key (Qt key code), or 0 for any other key.
int atalhoDaTecla(int qtKey);
// The Qt key code of a step F1..F12, or 0.
int teclaDoAtalho(int atalho);
// The step whose shortcut panel is highlighted for a pending step; 0 when
// none. F12 stands for 119, 123 and -1 only when the pending step is 123 or
// the confirm button is enabled.
int atalhoDestacado(int atalhoAcionado, bool confirmaHabilitado);
// The steps highlighted as well when the animal is ready: F12, F5, F6, F7,
// F9, F1 and F11.
const QList<int> &atalhosProntos();

// The confirm button's rule: no RFID error, a lot, an ear tag, room left in
// the lot, and a badge when badges are read here with the badge method.
bool confirmaHabilitado(const TOperacao &op, const TRegistroAbate &reg, const TParametros &par);
// The "ready" highlight's rule: a lot, an ear tag, room left in the lot, a
// badge whenever badges are read at this point, and no RFID error when
// reader 2 is active.
bool registroPronto(const TOperacao &op, const TRegistroAbate &reg, const TParametros &par, qint32 ativaLeitor2);

// Heads recorded >= heads of the lot (unset counts below any number).
bool loteEncerrado(const TRegistroAbate &reg);

// The pending step after an ear tag: F4 when the badge is read here with
// the badge method and none was read yet, F5 otherwise; unchanged when no
// ear tag was read or badges are not read at this point.
int atalhoAposBrinco(int atalhoAcionado, bool leuBrinco, bool leuCracha, const TParametros &par);

// ------------------------------------------------------------ read codes

enum class TComando {
    Atalho,        // a whole word: "900000", "F1".."F9", "F11"
    Sexo,          // "S" + number ("SB..." is not one)
    Idade,         // "I" + number
    Raca,          // "R" + breed code
    Tipificacao,   // "T" + id
    Qualidade,     // "Q" + id
    Genero,        // "G" + id
    Motivo,        // "DM" + motive code
    BrincoCartao,  // "BC" + ear tag
    Outro,         // an ear tag or badge number, by the pending step
};

struct TCodigoLido {
    TComando comando = TComando::Outro;
    int atalho = 0;                  // the step the command moves to
    QString codigo;                  // the trimmed code
    QString resto;                   // what follows the command letters
    std::optional<double> numero;    // resto as a number, when it reads as one
    bool operator==(const TCodigoLido &) const = default;
};

// Reads a code from reader 1, the keyboard wedge or the manual dialog, in the
// order of the command table: whole words, then the one-letter commands,
// then "DM" and "BC". The number is read in the process's number format.
TCodigoLido interpretaCodigo(const QString &codigo);

// ------------------------------------------------------------ ear tags

bool ehIdentificacaoEspecial(const TVariante &brinco, const TSiglaRastreabilidade &siglas);

// NormalizaBrinco without its look-ups. With F2 pending: "SB " gives SB,
// the first five characters equal to SB_EX give SB_EX, the first two equal to
// NR give NR; a code of six characters asks for the SISBOV look-ups
// (precisaSisbov); any other code is itself, with a leading "0" when it has
// exactly 15 characters. Any other pending step: the trimmed code.
struct TBrincoNormalizado {
    QString texto;
    bool precisaSisbov = false;
    bool operator==(const TBrincoNormalizado &) const = default;
};
TBrincoNormalizado normalizaBrinco(const QString &codigo, int atalhoAcionado, const TSiglaRastreabilidade &siglas);
// A DIA number of 15 characters (a number that lost its leading zero) as 16.
QString completaDezesseisDigitos(const QString &numeroDia);

// The longest ear tag: a DIA number has at most 16 digits, and the DIA
// number's column, which every ear tag is looked up in, holds 20.
inline constexpr qsizetype kTamanhoMaximoBrinco = 20;

// What was typed in the ear-tag field is acceptable: not "?" or blank, no
// longer than kTamanhoMaximoBrinco, and digits only unless it is one of the
// special identifications.
bool brincoDigitadoValido(const QString &texto, const TSiglaRastreabilidade &siglas);

// The RFID tag of a reading of reader 2: 34 or more characters give the 15
// from the eighth, 16 to 33 the first 15, shorter ones stay whole.
QString normalizaTagRFID(const QString &leitura);

// ------------------------------------------------------------ attributes

// The sex field: upper case, "M", "F" and Backspace only (null: refused).
QChar teclaSexo(QChar tecla);
// The age band field refuses the letters A to Z in either case.
bool teclaIdadeAceita(QChar tecla);

// Mode 2 with tolerance: the band widened by T months each side holds the
// DIA's age in months; an unset age counts as below the band. Disqualified
// otherwise, when the DIA has a band.
bool idadeDesclassificadaComTolerancia(const TIdade &idade, const TVariante &tolerancia, const TVariante &faixaDia);
// Mode 2 without tolerance: the band differs from the DIA's, which is set.
bool idadeDesclassificadaSemTolerancia(const TIdade &idade, const TVariante &faixaDia);
// The chronology at this control point ("CAL"), when the destination demands
// it and names a motive: a band starting at or after the maximum month
// disqualifies with the destination's motive. Unchanged otherwise.
TAnomaliaItem avaliaCronologia(TAnomaliaItem atual, const TIdade &idade, const TDestino &destino,
                               const TVariante &pontoDesclassCronologia);
// Recording one more animal of this sex exceeds the count (of the GTAs or of
// the receivings): count < recorded + 1. Other or unset sexes never do.
bool excedeQuantidade(const TVariante &sexo, const TVariante &qtdMacho, const TVariante &qtdFemea,
                      qint64 abatidosMacho, qint64 abatidosFemea);

// "NR" for SB and NR, "EX" for SB_EX, otherwise "NE" when a validated item
// (pre-slaughter, DIA, sex, age, breed, chronology) is disqualified, else
// "EX". The receiving-sex item and the manual flag never count.
QString classificaRegistro(const TRegistroAbate &reg, const TSiglaRastreabilidade &siglas);

// ------------------------------------------------------------ record reset

// LimpaRegistro on the record: clears what goes for the next animal and
// returns whether the previous animal's identification and attributes went
// (they stay after a special identification unless the parameter is 1). The
// genus goes with them; the stamp, typification and quality stay.
bool limpaRegistro(TRegistroAbate &reg, TOperacao &op, const QString &vDIAOld, const TSiglaRastreabilidade &siglas,
                   const TVariante &limpaBrincoPrimeiroPonto);
// Whether the last confirmed identification was a special one.
bool ultimoFoiEspecial(const QString &vDIAOld, const TSiglaRastreabilidade &siglas);

// ------------------------------------------------------------ confirmation

// CRACHA of a record identified by a printed label: the sequence with at
// least four digits.
QString crachaDaSequencia(const TVariante &sequenciaAbate);

// One anomaly history row.
struct TLinhaHistorico {
    QString resultado;
    QString motivo;
    QString ponto;         // "CAL" or "CUR"
    bool operator==(const TLinhaHistorico &) const = default;
};
// DESCLASSIFICA of a motive for the lot's destination; nullopt when the
// destination has no row for it.
using TConsultaMotivo = std::function<std::optional<int>(const QString &motivo)>;
// The history rows a to i of a record, in order. motivosMarcados are the
// ticked manual motives in list order.
QList<TLinhaHistorico> linhasHistorico(const TRegistroAbate &reg, const TSiglaRastreabilidade &siglas,
                                       const QStringList &motivosMarcados, const TConsultaMotivo &desclassifica);

// ------------------------------------------------------------ EcoTrace

// "Lote <lot> - Sequêncial <sequence>".
QString identificadorCorrelacionamento(const QString &nrLoteAbate, qint64 nrSequencial);
// The integration's port text as a number; a text that is not a whole number
// counts as 0.
int portaEcoTrace(const QString &texto);

// ------------------------------------------------------------ old-style labels

// One field of an old-style layout (a row of Q_Campos).
struct TCampoLayout {
    QString tipo;          // "V": a column of the layout SQL; else a constant
    QString formato;       // TO_CHAR format
    TVariante tamanho;     // width the value is padded to
    QString conteudo;      // column name or constant text
    int ordemRegistro = 0; // the output line
};
enum class TTipoColuna { Inteiro32, Real, DataHora, Texto, Outro };

// The column expression of one field, or an empty text when the column's
// kind prints nothing. Identifiers are double-quoted with embedded quotes
// doubled; a width that is not a whole number from 0 up is refused with
// std::invalid_argument.
QString montaColunaLayout(const TCampoLayout &campo, TTipoColuna tipo);
// The SELECT around the layout SQL, given the column expressions.
QString montaSelectLayout(const QStringList &colunas, const QString &sqlLayout);
// The lines of one result row: a column's register is its name up to the
// first "_"; a new register starts a new line; each line is trimmed.
QStringList linhasDaEtiqueta(const QStringList &nomesColunas, const QStringList &valores);

} // namespace rastro::station
