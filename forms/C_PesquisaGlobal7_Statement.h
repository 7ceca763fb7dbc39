#pragma once
// The search dialogs' statement, kept as lines: the caller's SELECT wrapped
// in an outer SELECT, then two marker comments after which the filter and
// the ordering go. The typed value always enters as a string literal with
// its quotes doubled, and column names as quoted identifiers, so nothing
// typed can change the statement.

#include <QString>
#include <QStringList>

namespace rastro::forms {

inline constexpr char kMarcadorWhere[] = "/* Clausula WHERE */";
inline constexpr char kMarcadorOrderBy[] = "/* Clausula ORDER BY */";

// The comparisons of the search, in the order the list offers them.
QStringList operadoresPesquisa();

enum class CaseOption { Maiusculas, Minusculas, Identico };

// 'text' with every single quote doubled.
QString quotedLiteral(const QString &text);
// "name" with every double quote doubled.
QString quotedIdentifier(const QString &name);

// The comparison that follows the column expression, ending in a blank;
// the value is trimmed first. LIKE wildcards typed stay wildcards.
QString Predicado(const QString &operador, const QString &valor);

// The column as compared: UPPER("C"), LOWER("C") or "C".
QString columnExpression(const QString &column, CaseOption option);
// The typed text as compared: only the letters a-z (A-Z) change case.
QString searchValue(const QString &typed, CaseOption option);
// "WHERE <column expression> <predicate>".
QString filterLine(const QString &column, CaseOption option, const QString &operador, const QString &typed);

// The global search dialog's statement; an order column adds its line.
QStringList statementLines(const QString &sql, const QString &orderField);
// The report dialog's statement (AbreConsultaBase).
QStringList reportStatementLines(const QString &sql);

// Replaces whatever follows the last WHERE marker up to the last ORDER BY
// marker with the filter line; the ordering stays.
void putFilter(QStringList &lines, const QString &filter);
// Replaces everything from the last ORDER BY marker on with the marker and
// an ORDER BY on the column; the filter stays.
void putOrder(QStringList &lines, const QString &column);
// The activity line of the report dialog: AND <column> = 1, = 0, or empty
// when both kinds of rows are wanted.
QString activityLine(const QString &column, bool ativos, bool inativos);

} // namespace rastro::forms
