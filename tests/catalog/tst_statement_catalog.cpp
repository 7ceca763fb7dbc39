// Every statement of the catalog, translated and prepared on the stand-in.
// PREPARE makes the server resolve every table, column, function and type
// without running anything; procedures are looked up by name and arity.

#include "library/statement_catalog.h"
#include "platform/db/sql_params.h"
#include "tests/support/test_database.h"

#include <QRegularExpression>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

using namespace rastro::db;

namespace {
// Gives the type name written into the parameter list of PREPARE. Names are appended in
// placeholder order, so a text followed by a whole number becomes "(unknown, integer)".
QString pgType(ParamType t)
{
    switch (t) {
    case ParamType::Float: return QStringLiteral("double precision");
    case ParamType::Integer: return QStringLiteral("integer");
    // The driver sends texts untyped, so the server infers their type from
    // the context as Oracle converts them: the same here.
    case ParamType::String: return QStringLiteral("unknown");
    case ParamType::Date: return QStringLiteral("date");
    case ParamType::DateTime: return QStringLiteral("timestamp");
    }
    // Reached only by a value outside the cases above. The null string would leave a gap in the
    // PREPARE type list, so a new ParamType needs its own case.
    return {};
}

// Top-level arguments of "CALL name(args)".
int countArguments(const QString &args)
{
    // The count below starts at one, so an empty list has to be answered here.
    if (args.trimmed().isEmpty()) return 0;
    // Counts commas outside parentheses and quotes, plus one: "$1, f(a, b), 'x,y'" has two such
    // commas and gives 3.
    int depth = 0, count = 1;
    bool quoted = false;
    for (QChar c : args) {
        // A doubled quote inside a literal flips the flag twice, so the scan is still inside the
        // literal after it.
        if (c == u'\'') quoted = !quoted;
        else if (quoted) continue;
        else if (c == u'(') ++depth;
        else if (c == u')') --depth;
        else if (c == u',' && depth == 0) ++count;
    }
    return count;
}
} // namespace

// Checks the whole catalog over one connection. The single test walks the statements and hands
// each to tryStatement, which picks one of three checks by the form of the translated text: a
// look-up for CALL, a rolled-back run for SET, and PREPARE for the rest.
class TestStatementCatalog : public QObject {
    Q_OBJECT

private:
    Connection conn_;

    // Returns an empty string when the server accepts the statement, otherwise the reason it does
    // not. It may also throw, which the caller turns into a reason.
    QString tryStatement(const CatalogStatement &st)
    {
        const DriverStatement &driver = conn_.driverStatement(QString::fromUtf8(st.sql));
        Q_UNUSED(driver); // translation errors throw from here
        const Translation t = translateOracleToPostgres(st.sql);
        const PositionalSql numbered = toNumbered(QString::fromStdString(t.sql));

        // Keys are upper-cased here and on look-up, so :id in the text matches a parameter
        // declared as ID.
        QHash<QString, ParamType> declared;
        for (const CatalogParam &p : st.params) declared.insert(QString::fromUtf8(p.name).toUpper(), p.type);
        QStringList types;
        // One type is added for each name in the order of numbered.names, because PREPARE assigns
        // its types by position: the first to $1, the second to $2.
        for (const QString &name : numbered.names) {
            auto it = declared.constFind(name.toUpper());
            if (it == declared.constEnd()) return QStringLiteral("parameter %1 has no declared type").arg(name);
            types << pgType(*it);
        }
        // The reverse check: a declaration the text never uses is an error too, since PREPARE
        // alone would not notice it.
        for (auto it = declared.constBegin(); it != declared.constEnd(); ++it) {
            bool used = false;
            for (const QString &name : numbered.names) used = used || name.toUpper() == it.key();
            if (!used) return QStringLiteral("declared parameter %1 is not in the text").arg(it.key());
        }

        const QString text = numbered.sql.trimmed();
        QSqlQuery q(conn_.database());
        // The first group takes the name with its schema, the second the raw argument list. The
        // dot has to match line breaks because a call may span several lines.
        static const QRegularExpression callRe(QStringLiteral("^CALL\\s+([\\w.]+)\\s*\\((.*)\\)\\s*;?$"),
                                               QRegularExpression::CaseInsensitiveOption
                                                   | QRegularExpression::DotMatchesEverythingOption);
        const QRegularExpressionMatch call = callRe.match(text);
        if (call.hasMatch()) {
            // PostgreSQL folds unquoted names to lower case and stores them so in pg_proc.
            const QString name = call.captured(1).toLower();
            const int nargs = countArguments(call.captured(2));
            // Trailing parameters with defaults may be left out: five parameters of which two have
            // defaults accept three to five arguments.
            q.prepare(QStringLiteral("SELECT COUNT(*) FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace "
                                     "WHERE n.nspname || '.' || p.proname = ? AND p.prokind = 'p' "
                                     "AND ? BETWEEN p.pronargs - p.pronargdefaults AND p.pronargs"));
            q.addBindValue(name);
            q.addBindValue(nargs);
            if (!q.exec() || !q.next()) return q.lastError().text();
            // Exactly one match is required, so two overloads that both accept this number of
            // arguments fail as well.
            if (q.value(0).toInt() != 1)
                return QStringLiteral("no procedure %1 taking %2 arguments").arg(name).arg(nargs);
            return {};
        }
        // PREPARE does not take SET, so the statement really runs. The rollback undoes it, and
        // later statements still see the session's earlier settings.
        if (text.startsWith(QLatin1String("SET "), Qt::CaseInsensitive)) {
            conn_.startTransaction();
            const bool ok = q.exec(text);
            const QString err = q.lastError().text();
            conn_.rollback();
            return ok ? QString() : err;
        }
        // The two-value form of arg() fills both places in one pass, so a "%1" within the
        // statement's own text stays as it is. Without parameters the parentheses go too, as
        // PostgreSQL rejects an empty type list.
        const QString prepare = QStringLiteral("PREPARE catalog_check%1 AS %2")
                                    .arg(types.isEmpty() ? QString() : u'(' + types.join(u", ") + u')', text);
        // A failed PREPARE leaves no prepared statement behind, so there is nothing to release on
        // this path.
        if (!q.exec(prepare)) return q.lastError().databaseText();
        // The same name serves the next statement, whose PREPARE would fail if this one still held
        // it.
        q.exec(QStringLiteral("DEALLOCATE catalog_check"));
        return {};
    }

private slots:
    void initTestCase()
    {
        rastro::test::openTestDatabase(conn_);
    }

    // Gathers all failures before judging, so one run shows every statement that needs attention.
    void everyStatementPrepares()
    {
        const StatementList all = rastro::allStatements();
        // With no statements the loop would find no failure and the test would pass without
        // checking anything.
        QVERIFY2(!all.isEmpty(), "the catalog is empty");
        QSet<QString> names;
        QStringList failures;
        int prepared = 0;
        for (const CatalogStatement &st : all) {
            const QString id = QString::fromUtf8(st.owner) + u'/' + QString::fromUtf8(st.name);
            // A duplicate is noted but still tried, so one entry can add two failures, or one
            // failure and still count as prepared.
            if (names.contains(id)) failures << id + QStringLiteral(": registered twice");
            names.insert(id);
            QString error;
            // Catching inside the loop keeps a statement that cannot be translated from ending the
            // walk.
            try {
                error = tryStatement(st);
            } catch (const std::exception &e) {
                error = QString::fromUtf8(e.what());
            }
            if (error.isEmpty()) {
                ++prepared;
            } else {
                failures << id + QStringLiteral(": ") + error;
                qWarning("%s", qPrintable(failures.last()));
            }
        }
        qInfo("prepared %d of %d statements of the catalog", prepared, int(all.size()));
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u'\n')));
    }
};

QTEST_GUILESS_MAIN(TestStatementCatalog)
#include "tst_statement_catalog.moc"
