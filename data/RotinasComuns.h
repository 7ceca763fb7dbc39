#pragma once
// Routines the screens and the label routines share. Each database routine
// runs on the global connection through a statement of its own, freed
// whatever happens.

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <optional>

class QWidget;

namespace rastro::data {

// Text of the first column of the row whose keyColumn equals key (bound with
// the key's own type), restricted by extraCondition when it is not empty;
// null when no row matches.
QVariant BuscaValorCampo(const QString &table, const QString &column, const QString &keyColumn,
                         const QVariant &key, const QString &extraCondition);
// The statement BuscaValorCampo sends.
QString buscaValorCampoSql(const QString &table, const QString &column, const QString &keyColumn,
                           const QString &extraCondition);

// A column of the suite's configuration row, with its own type; null when
// there is no row. A column that does not exist is the database's error.
QVariant ValorConfiguracao(const QString &column);

// The session company (0 when the session has none).
qint32 EmpresaAtual();

// Next value of a sequence; any failure becomes "Sequence <name> não existe!".
double ProximoValorSequence(const QString &sequence);

QDateTime DataHoraServidor();

void LimpaClausulaIn(qint32 chave);
// Numbers, dates and texts only: anything else is "Tipo de dado inválido!".
void InsereClausulaIn(qint32 chave, const QVariant &valor);

// The workstation's name: "ClientName" (up to 15 characters) unless absent,
// empty, "Console", "MS Sans Serif" or shorter than 4 characters; otherwise
// the computer's name. Upper case (a to z only).
QString NomeEstacao();
// As NomeEstacao, with "ClientName" whole and also absent when it holds "?"
// or "ÿ".
QString IdentificacaoEstacao();
// The rules, given the variable (nullopt when unset) and the computer's name.
QString nomeEstacaoFrom(const std::optional<QString> &clientName, const QString &computerName);
QString identificacaoEstacaoFrom(const std::optional<QString> &clientName, const QString &computerName);

bool ContemNaoNumerico(const QString &text);

// Records that a label or export layout was used now.
void RegistraUsoLayout(double idLayoutExp);

// Hexadecimal digits, two per byte, read as UTF-16 little-endian text;
// decoding stops at the first pair that is not hexadecimal.
QString HexParaTexto(const QString &hex);

QString PastaTemporaria();

// Places the strip's visible controls left to right in the order of their
// "Tag" property (0, 1, 2 ...), closing the gaps of hidden ones.
void OrdenaBarraFerramentas(QWidget *strip);

} // namespace rastro::data
