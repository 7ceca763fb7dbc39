/*
 * Rewrites :NAME parameters into the placeholders a driver or server accepts, in a single pass
 * from left to right. At each step convert either copies a stretch that cannot hold a parameter,
 * replaces a parameter, or copies one character. Both public functions share that scan, so they
 * agree on what counts as a parameter and differ only in the placeholder written.
 */
#include "platform/db/sql_params.h"

namespace rastro::db {

namespace {
// A digit may also come first, so :1 is a parameter named "1".
bool isNameChar(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

PositionalSql convert(const QString &sql, bool numbered, const QStringList &numeric = {})
{
    PositionalSql out;
    out.sql.reserve(sql.size());
    const qsizetype n = sql.size();
    qsizetype i = 0;
    // Copies from i up to end and moves i there, so the text and the scan position cannot drift
    // apart.
    auto copyUntil = [&](qsizetype end) {
        out.sql += QStringView(sql).mid(i, end - i);
        i = end;
    };
    while (i < n) {
        const QChar c = sql[i];
        if (c == u'\'' || c == u'"') {
            // A doubled quote inside stays inside; an unterminated one runs to the end.
            qsizetype j = i + 1;
            while (j < n) {
                if (sql[j] == c) {
                    if (j + 1 < n && sql[j + 1] == c) { j += 2; continue; }
                    break;
                }
                ++j;
            }
            // For an unterminated quote j equals n, and qMin keeps the end inside the text.
            copyUntil(qMin(j + 1, n));
        } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            qsizetype j = sql.indexOf(u'\n', i);
            copyUntil(j < 0 ? n : j);
        } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            qsizetype j = sql.indexOf(QStringLiteral("*/"), i + 2);
            copyUntil(j < 0 ? n : j + 2);
        } else if (c == u':' && i + 1 < n && (sql[i + 1] == u':' || sql[i + 1] == u'=')) {
            // Both characters are taken at once; otherwise the second colon of "x::text" would
            // start a parameter.
            copyUntil(i + 2);
        } else if (c == u':' && i + 1 < n && isNameChar(sql[i + 1])
                   && !(i > 0 && sql[i - 1] == u':')) {
            qsizetype j = i + 1;
            while (j < n && isNameChar(sql[j])) ++j;
            const QString name = sql.mid(i + 1, j - i - 1);
            const QString key = name.toUpper();
            out.positions << key;
            // For ":x, :Y, :X" the names are x, Y and the positions X, Y, X; numbered output is
            // $1, $2, $1, while the positional form has three separate marks.
            qsizetype number = -1;
            for (qsizetype k = 0; k < out.names.size(); ++k)
                if (out.names.at(k).compare(name, Qt::CaseInsensitive) == 0) { number = k; break; }
            if (number < 0) {
                number = out.names.size();
                out.names << name;
            }
            if (numbered)
                out.sql += u'$' + QString::number(number + 1);
            else if (numeric.contains(key))
                out.sql += QStringLiteral("CAST(? AS NUMERIC)");
            else
                out.sql += u'?';
            i = j;
        } else {
            out.sql += c;
            ++i;
        }
    }
    return out;
}
} // namespace

PositionalSql toPositional(const QString &sql, const QStringList &numeric)
{
    return convert(sql, false, numeric);
}

PositionalSql toNumbered(const QString &sql)
{
    return convert(sql, true);
}

} // namespace rastro::db
