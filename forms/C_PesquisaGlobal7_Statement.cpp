/*
 * Builds the search statement as a list of lines that can be edited again and again.
 * statementLines or reportStatementLines lays down the wrapped SELECT and two marker lines;
 * filterLine composes a condition from the column, the operator and the typed text; putFilter and
 * putOrder then find the markers and swap what follows them. The markers are the only state kept
 * between edits, so each edit puts back the ones it removes.
 */
#include "forms/C_PesquisaGlobal7_Statement.h"

namespace rastro::forms {

// Predicado compares the first three texts literally and emits the others as SQL operators, so a
// word renamed here alone would land in the statement as an operator. Callers also count
// positions: the third entry is the default.
QStringList operadoresPesquisa()
{
    return {QStringLiteral("Iniciado"), QStringLiteral("Finalizado"), QStringLiteral("Contendo"),
            QStringLiteral("="),        QStringLiteral("<"),          QStringLiteral("<="),
            QStringLiteral(">"),        QStringLiteral(">="),         QStringLiteral("<>")};
}

QString quotedLiteral(const QString &text)
{
    QString s = text;
    s.replace(u'\'', QStringLiteral("''"));
    return u'\'' + s + u'\'';
}

QString quotedIdentifier(const QString &name)
{
    QString s = name;
    s.replace(u'"', QStringLiteral("\"\""));
    return u'"' + s + u'"';
}

// Contendo with " ab " gives LIKE '%ab%' and a blank. An empty value gives LIKE '%%', which
// matches every non-null text. The other operators quote the value too, even a number: = '5'.
QString Predicado(const QString &operador, const QString &valor)
{
    const QString v = valor.trimmed();
    if (operador == QLatin1String("Contendo")) return QStringLiteral("LIKE ") + quotedLiteral(u'%' + v + u'%') + u' ';
    if (operador == QLatin1String("Iniciado")) return QStringLiteral("LIKE ") + quotedLiteral(v + u'%') + u' ';
    if (operador == QLatin1String("Finalizado")) return QStringLiteral("LIKE ") + quotedLiteral(u'%' + v) + u' ';
    return operador + u' ' + quotedLiteral(v) + u' ';
}

QString columnExpression(const QString &column, CaseOption option)
{
    switch (option) {
    case CaseOption::Maiusculas: return QStringLiteral("UPPER(") + quotedIdentifier(column) + u')';
    case CaseOption::Minusculas: return QStringLiteral("LOWER(") + quotedIdentifier(column) + u')';
    case CaseOption::Identico: break;
    }
    return quotedIdentifier(column);
}

QString searchValue(const QString &typed, CaseOption option)
{
    QString s = typed;
    for (QChar &c : s) {
        if (option == CaseOption::Maiusculas && c >= u'a' && c <= u'z') c = QChar(c.unicode() - 'a' + 'A');
        else if (option == CaseOption::Minusculas && c >= u'A' && c <= u'Z') c = QChar(c.unicode() - 'A' + 'a');
    }
    return s;
}

// The same option goes to both sides so that they are compared in the same case: Nome, Maiusculas,
// Iniciado and d'a give WHERE UPPER("Nome") LIKE 'D''A%'.
QString filterLine(const QString &column, CaseOption option, const QString &operador, const QString &typed)
{
    return QStringLiteral("WHERE ") + columnExpression(column, option) + u' '
           + Predicado(operador, searchValue(typed, option));
}

QStringList statementLines(const QString &sql, const QString &orderField)
{
    QStringList lines{QStringLiteral("SELECT * FROM (")};
    lines += sql.split(u'\n');
    lines << QStringLiteral(")") << QLatin1String(kMarcadorWhere) << QLatin1String(kMarcadorOrderBy);
    if (!orderField.trimmed().isEmpty())
        lines << QStringLiteral("ORDER BY ") + quotedIdentifier(orderField.trimmed());
    return lines;
}

QStringList reportStatementLines(const QString &sql)
{
    QStringList lines{QStringLiteral("SELECT T.*  FROM (")};
    lines += sql.split(u'\n');
    lines << QStringLiteral(") T ") << QLatin1String(kMarcadorWhere) << QLatin1String(kMarcadorOrderBy);
    return lines;
}

namespace {
// Searches from the end because the caller's own SELECT comes first and may hold the same marker
// text.
qsizetype lastLineHolding(const QStringList &lines, const char *marker)
{
    for (qsizetype i = lines.size() - 1; i >= 0; --i)
        if (lines.at(i).contains(QLatin1String(marker))) return i;
    return -1;
}
} // namespace

void putFilter(QStringList &lines, const QString &filter)
{
    qsizetype where = lastLineHolding(lines, kMarcadorWhere);
    qsizetype order = lastLineHolding(lines, kMarcadorOrderBy);
    if (where < 0 || order < where) {
        // Not a statement of ours; the markers go back at its end.
        where = lines.size();
        lines << QLatin1String(kMarcadorWhere) << QLatin1String(kMarcadorOrderBy);
        order = where + 1;
    }
    lines.remove(where, order - where);
    lines.insert(where, QLatin1String(kMarcadorWhere));
    lines.insert(where + 1, filter);
}

void putOrder(QStringList &lines, const QString &column)
{
    // Without a marker nothing is cut, and the marker and ordering are simply appended.
    const qsizetype order = lastLineHolding(lines, kMarcadorOrderBy);
    if (order >= 0) lines.resize(order);
    lines << QLatin1String(kMarcadorOrderBy) << QStringLiteral("ORDER BY ") + quotedIdentifier(column);
}

// Begins with AND, so it has to come after a filter line that has already opened the WHERE.
QString activityLine(const QString &column, bool ativos, bool inativos)
{
    if (ativos && inativos) return QString();
    return QStringLiteral("AND ") + column + (ativos ? QStringLiteral(" = 1") : QStringLiteral(" = 0"));
}

} // namespace rastro::forms
