// The Oracle-to-PostgreSQL rewriting, statement by statement, without a database.

#include "platform/db/oracle_dialect.h"
#include "tests/platform/db/oracle_samples.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QtTest>

#include <string>

using rastro::db::Translation;
using rastro::db::TranslationError;
using rastro::db::translateOracleToPostgres;
namespace samples = rastro::db::samples;

namespace {

// Output spacing is free: compare with runs of blanks collapsed and no blank
// inside parentheses or before a comma.
QString normalized(const QString &sql)
{
    // simplified() also collapses blanks inside string literals, so a difference in spacing within
    // a literal goes unnoticed here.
    QString s = sql.simplified();
    // With the next line this turns "( A , B )" into "(A, B)". A blank before an opening
    // parenthesis is kept, so "F (A)" and "F(A)" still count as different.
    s.replace(QRegularExpression(QStringLiteral("\\(\\s+")), QStringLiteral("("));
    s.replace(QRegularExpression(QStringLiteral("\\s+([),])")), QStringLiteral("\\1"));
    return s;
}

Translation translate(const QString &oracle)
{
    // toStdString() gives UTF-8, so accented text reaches the translator as bytes.
    return translateOracleToPostgres(oracle.toStdString());
}

// The message of the TranslationError, or a null string when it translates.
QString errorOf(const QString &oracle)
{
    try {
        translate(oracle);
    } catch (const TranslationError &e) {
        // Even an empty message gives a non-null string here, so isNull() on the result separates
        // translated from refused.
        return QString::fromUtf8(e.what());
    }
    return {};
}

// Literals and quoted names may hold any text.
QString withoutStrings(QString sql)
{
    // A doubled quote belongs to the text, so 'it''s' is removed as one literal and not as two
    // with something between them.
    static const QRegularExpression literal(QStringLiteral("'([^']|'')*'|\"([^\"]|\"\")*\""));
    return sql.remove(literal);
}

// The bind parameters of a statement in order of appearance, literals and
// quoted names aside ("::" casts are not parameters).
QStringList bindParameters(const QString &sql)
{
    // In "x::text" the first colon is not followed by a name and the second is ruled out by the
    // look-behind, so neither counts; in "= :P1" the result is ":P1".
    static const QRegularExpression parameter(QStringLiteral("(?<!:):[A-Za-z0-9_]+"));
    QStringList found;
    for (const QRegularExpressionMatch &m : parameter.globalMatch(withoutStrings(sql))) found << m.captured();
    return found;
}

// The Oracle constructs no PostgreSQL text may keep (string literals aside).
QStringList oracleLeftovers(const QString &sql)
{
    // Upper case lets the patterns below be written in one case.
    QString s = withoutStrings(sql).toUpper();
    // The replacement function itself contains the word SYSDATE, so it is taken out before the
    // bare word is searched for.
    s.remove(QStringLiteral("STANDIN.SYSDATE()"));
    QStringList found;
    // NVL and DECODE count only when followed by a parenthesis, so a column of that name passes.
    // NEXTVAL needs a dot before it, which nextval('...') does not have, and BEGIN is looked for
    // just at the start.
    static const QRegularExpression patterns[] = {
        QRegularExpression(QStringLiteral("\\(\\s*\\+\\s*\\)")),
        QRegularExpression(QStringLiteral("\\bNVL\\s*\\(")),
        QRegularExpression(QStringLiteral("\\bDECODE\\s*\\(")),
        QRegularExpression(QStringLiteral("\\bSYSDATE\\b")),
        QRegularExpression(QStringLiteral("\\bROWNUM\\b")),
        QRegularExpression(QStringLiteral("\\.\\s*(NEXTVAL|CURRVAL)\\b")),
        QRegularExpression(QStringLiteral("^\\s*(BEGIN|DECLARE)\\b")),
        QRegularExpression(QStringLiteral("\\bIDENTIFIED\\b")),
    };
    for (const QRegularExpression &re : patterns)
        if (re.match(s).hasMatch())
            found << re.pattern();
    // Returns the patterns that matched, so a failure message shows which construct was left.
    return found;
}

} // namespace

// Table-driven tests: QtTest calls each _data method first and then runs the method of the same
// name once per row. rewrites() fixes the resulting text, refusals() the reason given, and the
// module tests apply general rules to the sample statements, whose full translation is not written
// down here. The mangled input checks that a bad statement ends in a TranslationError and in no
// other way.
class TestOracleDialect : public QObject {
    Q_OBJECT

private slots:
    void rewrites_data();
    void rewrites();
    void refusals_data();
    void refusals();
    void setRoleNeverShowsThePassword_data();
    void setRoleNeverShowsThePassword();
    void moduleStatementsTranslate_data();
    void moduleStatementsTranslate();
    void moduleStatementsKeepTheirShape_data();
    void moduleStatementsKeepTheirShape();
    void mangledStatementsNeverCrash();
    void rewritingAddsNoParameter_data();
    void rewritingAddsNoParameter();
};

// Each row pairs an Oracle statement with the exact text expected, apart from spacing. Letter case
// counts: generated words such as LEFT JOIN or COALESCE are in upper case, while copied text keeps
// its own spelling.
void TestOracleDialect::rewrites_data()
{
    QTest::addColumn<QString>("oracle");
    QTest::addColumn<QString>("postgres");
    QTest::addColumn<bool>("commitAfter");

    // commit defaults to false, so just the row whose block contains a COMMIT has to state it.
    auto row = [](const char *name, const char *oracle, const char *postgres, bool commit = false) {
        QTest::newRow(name) << QString::fromUtf8(oracle) << QString::fromUtf8(postgres) << commit;
    };

    // Outer joins.
    row("(+) on the right: LEFT JOIN, WHERE dropped",
        "SELECT A.X, B.Y FROM T1 A, T2 B WHERE A.ID = B.ID(+)",
        "SELECT A.X, B.Y FROM T1 A LEFT JOIN T2 B ON A.ID = B.ID");
    // The mark may contain blanks, and the two sides of the comparison keep their places. The
    // condition without a mark remains in the WHERE.
    row("(+) on the left, spaced, other conjuncts stay",
        "SELECT A.X FROM T1 A, T2 B WHERE B.ID ( + ) = A.ID AND A.K = 1",
        "SELECT A.X FROM T1 A LEFT JOIN T2 B ON B.ID = A.ID WHERE A.K = 1");
    // B.ATIVO = 1 has to go into the ON: in the WHERE it would reject the rows where B is missing
    // and undo the outer join.
    row("(+) against a constant stays a join condition",
        "SELECT A.X FROM T1 A, T2 B WHERE A.ID = B.ID(+) AND B.ATIVO(+) = 1 AND A.K = 2",
        "SELECT A.X FROM T1 A LEFT JOIN T2 B ON A.ID = B.ID AND B.ATIVO = 1 WHERE A.K = 2");
    row("(+) against a bind parameter stays a join condition",
        "SELECT A.X FROM T1 A, T2 B WHERE A.ID = B.ID(+) AND B.DATA(+) = :DATA",
        "SELECT A.X FROM T1 A LEFT JOIN T2 B ON A.ID = B.ID AND B.DATA = :DATA");
    // T2 is listed first but has to follow the tables its ON refers to. The required ones are
    // linked with CROSS JOIN and not a comma, because JOIN binds tighter than a comma and the ON
    // could then not see A.
    row("required tables cross joined, optional ones last",
        "SELECT * FROM T2 B, T1 A, T3 C WHERE A.ID = B.ID(+) AND C.ID = A.ID",
        "SELECT * FROM T1 A CROSS JOIN T3 C LEFT JOIN T2 B ON A.ID = B.ID WHERE C.ID = A.ID");
    // Both conditions on B are gathered into one ON, so A and C must already be joined when it is
    // reached.
    row("ON naming two required tables",
        "SELECT * FROM T1 A, T2 B, T3 C WHERE B.ID(+) = A.ID AND B.CID(+) = C.ID",
        "SELECT * FROM T1 A CROSS JOIN T3 C LEFT JOIN T2 B ON B.ID = A.ID AND B.CID = C.ID");
    // The order follows the dependencies and not the FROM list: C needs B and B needs A, so C, B,
    // A becomes A, B, C.
    row("optional table joined to another optional table comes after it",
        "SELECT * FROM K.C C, K.B B, K.A A WHERE C.BID(+) = B.ID AND A.ID = B.ID(+)",
        "SELECT * FROM K.A A LEFT JOIN K.B B ON A.ID = B.ID LEFT JOIN K.C C ON C.BID = B.ID");
    row("optional sub-query",
        "SELECT * FROM T1 A, (SELECT ID, V FROM T2) S WHERE S.ID(+) = A.ID",
        "SELECT * FROM T1 A LEFT JOIN (SELECT ID, V FROM T2) S ON S.ID = A.ID");
    // Without an alias a table is known by the last part of its name, so T2.ID(+) finds KORVA.T2.
    row("tables without alias, named by their table name",
        "SELECT * FROM KORVA.T1, KORVA.T2 WHERE T1.ID = T2.ID(+) AND T1.K = 3",
        "SELECT * FROM KORVA.T1 LEFT JOIN KORVA.T2 ON T1.ID = T2.ID WHERE T1.K = 3");
    // A mark anywhere inside a condition makes the whole condition part of the join, even within a
    // function call.
    row("(+) on a column inside a function",
        "SELECT * FROM T1 A, T2 B WHERE UPPER(B.NOME(+)) = A.NOME",
        "SELECT * FROM T1 A LEFT JOIN T2 B ON UPPER(B.NOME) = A.NOME");
    // Unless the parentheses are opened, A.K = 1 would travel into the ON with the join condition
    // and stop filtering rows of A.
    row("parenthesised AND of conjuncts is opened",
        "SELECT * FROM T1 A, T2 B WHERE (A.ID = B.ID(+) AND A.K = 1)",
        "SELECT * FROM T1 A LEFT JOIN T2 B ON A.ID = B.ID WHERE A.K = 1");
    // Splitting at that AND would leave "A.N BETWEEN 1" and a lone "5" as conditions.
    row("the AND of BETWEEN is not a conjunct",
        "SELECT * FROM T1 A, T2 B WHERE A.N BETWEEN 1 AND 5 AND A.ID = B.ID(+)",
        "SELECT * FROM T1 A LEFT JOIN T2 B ON A.ID = B.ID WHERE A.N BETWEEN 1 AND 5");
    // The inner statement is complete in itself, and the outer one then treats the result as its
    // required table V.
    row("each FROM level on its own",
        "SELECT * FROM (SELECT A.ID, B.V FROM T1 A, T2 B WHERE A.ID = B.ID(+)) V, T3 C WHERE C.ID(+) = V.ID",
        "SELECT * FROM (SELECT A.ID, B.V FROM T1 A LEFT JOIN T2 B ON A.ID = B.ID) V LEFT JOIN T3 C ON C.ID = V.ID");
    // B.A = A.ID reaches out to the outer statement but has no mark, so it stays in the inner
    // WHERE. The outer level has no (+) and keeps its comma.
    row("sub-query in WHERE on its own, comma list outside untouched",
        "SELECT * FROM T1 A, T4 D WHERE A.ID = D.ID AND EXISTS (SELECT 1 FROM T2 B, T3 C WHERE B.ID = C.ID(+) AND B.A = A.ID)",
        "SELECT * FROM T1 A, T4 D WHERE A.ID = D.ID AND EXISTS (SELECT 1 FROM T2 B LEFT JOIN T3 C ON B.ID = C.ID WHERE B.A = A.ID)");
    row("sub-query in the select list on its own",
        "SELECT (SELECT MAX(C.Z) FROM T2 B, T3 C WHERE B.ID = C.ID(+) AND B.A = A.ID) M FROM T1 A",
        "SELECT (SELECT MAX(C.Z) FROM T2 B LEFT JOIN T3 C ON B.ID = C.ID WHERE B.A = A.ID) M FROM T1 A");
    // Each branch has its own FROM and WHERE, so a mark in one must not pull in tables of the
    // other.
    row("each UNION ALL branch on its own",
        "SELECT A.X FROM T1 A, T2 B WHERE A.ID = B.ID(+) UNION ALL SELECT C.X FROM T3 C, T4 D WHERE D.ID(+) = C.ID AND C.K = 1",
        "SELECT A.X FROM T1 A LEFT JOIN T2 B ON A.ID = B.ID UNION ALL SELECT C.X FROM T3 C LEFT JOIN T4 D ON D.ID = C.ID WHERE C.K = 1");
    row("GROUP BY and ORDER BY after the rewritten WHERE",
        "SELECT A.X, COUNT(B.ID) FROM T1 A, T2 B WHERE A.ID = B.ID(+) GROUP BY A.X ORDER BY A.X",
        "SELECT A.X, COUNT(B.ID) FROM T1 A LEFT JOIN T2 B ON A.ID = B.ID GROUP BY A.X ORDER BY A.X");
    row("comma list without (+) untouched",
        "SELECT * FROM T1 A, T2 B WHERE A.ID = B.ID",
        "SELECT * FROM T1 A, T2 B WHERE A.ID = B.ID");

    // NVL and DECODE.
    row("NVL", "SELECT NVL(A.X, 0) FROM T A", "SELECT COALESCE(A.X, 0) FROM T A");
    // Calls are translated from the inside as well as the outside. The null here is the result for
    // 1, not a value to match, so it follows THEN.
    row("nvl in lower case around decode",
        "select nvl(decode(a.x, 1, null, a.x), 0) from t a",
        "select COALESCE(CASE WHEN (a.x) IS NOT DISTINCT FROM (1) THEN null ELSE a.x END, 0) from t a");
    // DECODE treats two nulls as equal, which = does not, hence IS NOT DISTINCT FROM. The
    // parentheses keep each argument together when it is an expression with operators of its own.
    row("DECODE with default",
        "SELECT DECODE(E.SEXO, 'M', C.Q, 0) FROM T",
        "SELECT CASE WHEN (E.SEXO) IS NOT DISTINCT FROM ('M') THEN C.Q ELSE 0 END FROM T");
    // After the first argument the rest are read in pairs, and one left over is the default. Here
    // 1, 'um' and 2, 'dois' use up all of them, so the CASE gives null when nothing matches.
    row("DECODE without default has no ELSE",
        "SELECT DECODE(X, 1, 'um', 2, 'dois') FROM T",
        "SELECT CASE WHEN (X) IS NOT DISTINCT FROM (1) THEN 'um' WHEN (X) IS NOT DISTINCT FROM (2) THEN 'dois' END FROM T");
    // An inner DECODE in a result position is translated in place and needs no parentheses between
    // THEN and ELSE.
    row("DECODE matching null, nested DECODE in a result",
        "SELECT DECODE(A, NULL, DECODE(B, NULL, 'x', B), A) FROM T",
        "SELECT CASE WHEN (A) IS NOT DISTINCT FROM (NULL) THEN CASE WHEN (B) IS NOT DISTINCT FROM (NULL) THEN 'x' "
        "ELSE B END ELSE A END FROM T");
    // :E is written twice in the source and must be there twice afterwards, once as the tested
    // value and once as the default.
    row("DECODE in WHERE with bind parameters",
        "SELECT 1 FROM T WHERE C = DECODE(:E, 0, C, :E)",
        "SELECT 1 FROM T WHERE C = CASE WHEN (:E) IS NOT DISTINCT FROM (0) THEN C ELSE :E END");

    // SYSDATE.
    row("SYSDATE", "SELECT SYSDATE \"Data\" FROM DUAL", "SELECT standin.sysdate() \"Data\" FROM DUAL");
    // The name is recognised in any case, and the arithmetic around it is left alone.
    row("sysdate in any case, in expressions",
        "SELECT TRUNC(SysDate) FROM T WHERE D < sysdate - 1",
        "SELECT TRUNC(standin.sysdate()) FROM T WHERE D < standin.sysdate() - 1");
    // The qualifier before the dot marks it as a column.
    row("a column named SYSDATE is not the function",
        "SELECT T.SYSDATE FROM T", "SELECT T.SYSDATE FROM T");

    // Sequences.
    row("schema.SEQ.NEXTVAL",
        "SELECT KORVA_PEC.SQ_REGISTRO_ABATE.NEXTVAL SEQUENCIAL FROM DUAL",
        "SELECT nextval('korva_pec.sq_registro_abate') SEQUENCIAL FROM DUAL");
    // The name moves into a lower-case string, matching how PostgreSQL stores unquoted names.
    // Without a schema the string holds the sequence name alone.
    row("CURRVAL and a sequence without schema",
        "SELECT Korva.Sq_A.CurrVal, SQ_B.nextval FROM DUAL",
        "SELECT currval('korva.sq_a'), nextval('sq_b') FROM DUAL");
    row("NEXTVAL in INSERT values",
        "INSERT INTO K.T (ID, V) VALUES (K.SQ_T.NEXTVAL, :V)",
        "INSERT INTO K.T (ID, V) VALUES (nextval('k.sq_t'), :V)");

    // ROWNUM.
    row("WHERE ROWNUM = 1 alone", "SELECT A FROM T WHERE ROWNUM = 1", "SELECT A FROM T LIMIT 1");
    // The condition leaves the WHERE and LIMIT goes to the very end, since PostgreSQL does not
    // accept it before ORDER BY.
    row("rownum = 1 among other conjuncts, after ORDER BY",
        "SELECT A FROM T WHERE A > 1 AND rownum = 1 ORDER BY A",
        "SELECT A FROM T WHERE A > 1 ORDER BY A LIMIT 1");
    // The parentheses make the OR a single operand of the top-level AND, so ROWNUM = 1 still
    // applies to the whole condition and can be taken out.
    row("ROWNUM = 1 beside an OR in parentheses",
        "SELECT A FROM T WHERE ROWNUM = 1 AND (A = 1 OR B = 2)",
        "SELECT A FROM T WHERE (A = 1 OR B = 2) LIMIT 1");
    // An OR between CASE and END belongs to the CASE and does not split the WHERE.
    row("ROWNUM = 1 beside an OR inside CASE",
        "SELECT A FROM T WHERE CASE WHEN A = 1 OR B = 2 THEN 1 END = 1 AND ROWNUM = 1",
        "SELECT A FROM T WHERE CASE WHEN A = 1 OR B = 2 THEN 1 END = 1 LIMIT 1");

    // Sub-queries in FROM without alias.
    row("alias for a sub-query", "SELECT * FROM (SELECT 1 X FROM DUAL)", "SELECT * FROM (SELECT 1 X FROM DUAL) sq1");
    // Numbers are given from the inside out: the inner sub-query gets sq1, the one around it sq2.
    row("aliases unique, inner level first",
        "SELECT * FROM (SELECT * FROM (SELECT 1 X FROM DUAL)) WHERE X = 1",
        "SELECT * FROM (SELECT * FROM (SELECT 1 X FROM DUAL) sq1) sq2 WHERE X = 1");
    // SQ1 is already used and PostgreSQL folds it to sq1, so the comparison must ignore case and
    // the next number is taken.
    row("generated alias avoids names of the statement",
        "SELECT SQ1.X FROM (SELECT 1 X FROM DUAL) SQ1, (SELECT 2 Y FROM DUAL)",
        "SELECT SQ1.X FROM (SELECT 1 X FROM DUAL) SQ1, (SELECT 2 Y FROM DUAL) sq2");
    row("sub-query with alias untouched",
        "SELECT * FROM (SELECT 1 X FROM DUAL) V", "SELECT * FROM (SELECT 1 X FROM DUAL) V");
    // JOIN after the closing parenthesis is a keyword; read as an alias, it would leave the
    // sub-query without one.
    row("sub-query before an ANSI JOIN",
        "SELECT * FROM (SELECT 1 X FROM DUAL) JOIN T ON T.X = 1",
        "SELECT * FROM (SELECT 1 X FROM DUAL) sq1 JOIN T ON T.X = 1");
    row("IN sub-query is not a FROM item",
        "SELECT * FROM T WHERE X IN (SELECT X FROM U)", "SELECT * FROM T WHERE X IN (SELECT X FROM U)");

    // Package routines.
    row("package function without parentheses",
        "select KORVA.PKG_KORVA.Get_Empresa EMPRESA from dual",
        "select korva.pkg_korva__get_empresa() EMPRESA from dual");
    // The schema stays in front, while package and routine are joined by two underscores and put
    // in lower case. Arguments are translated too, and SUBSTR, having no qualifier, is left alone.
    row("package function with arguments, nested",
        "SELECT SUBSTR(K.PKG_A.F(K.Pkg_B.G(L.ID), 0), 0, 40) FROM T L",
        "SELECT SUBSTR(k.pkg_a__f(k.pkg_b__g(L.ID), 0), 0, 40) FROM T L");
    // An empty argument list has to be added wherever the name is used as a value, not just in the
    // select list.
    row("package function in WHERE",
        "SELECT 1 FROM T B WHERE B.E = KORVA.PKG_KORVA.Get_Empresa AND B.S = :S",
        "SELECT 1 FROM T B WHERE B.E = korva.pkg_korva__get_empresa() AND B.S = :S");

    // PL/SQL blocks.
    row("block calling a package procedure",
        "BEGIN KORVA.PKG_KORVA.SET_EMPRESA(:empresa); END;", "CALL korva.pkg_korva__set_empresa(:empresa)");
    // A two-part name is schema and procedure, so it keeps its spelling; CALL needs the
    // parentheses even when there is nothing to pass.
    row("block calling a procedure without parentheses",
        "BEGIN KORVA.SET_NLS_PARAMETERS; END;", "CALL KORVA.SET_NLS_PARAMETERS()");
    // Line endings with a carriage return count as blanks, also before END and after the last
    // semicolon.
    row("block in lower case over several lines",
        " begin \r\n   korva_ven.pkg_layout_exp.setar_data_utilizacao(:id_layout_exp); \r\n end; ",
        "CALL korva_ven.pkg_layout_exp__setar_data_utilizacao(:id_layout_exp)");
    // The arguments of the call go through the same rewriting as any other expression.
    row("block calling with translated arguments",
        "BEGIN K.P(NVL(:A, SYSDATE)); END;", "CALL K.P(COALESCE(:A, standin.sysdate()))");
    row("block with one DML",
        "BEGIN INSERT INTO K.T (A) VALUES (NVL(:A, 0)); END;", "INSERT INTO K.T (A) VALUES (COALESCE(:A, 0))");
    // COMMIT vanishes from the text and comes back as commitAfter, which leaves the committing to
    // whoever runs the statement.
    row("block with DML and COMMIT",
        "begin\n  update k.t set a = 1 where b = :b;\n  commit;\nend;", "update k.t set a = 1 where b = :b", true);
    // END is accepted without its semicolon, and the DELETE inside a block gets its FROM just as
    // one outside does.
    row("block with DELETE without FROM",
        "BEGIN DELETE K.T WHERE A = :A; END", "DELETE FROM K.T WHERE A = :A");

    // Other statements.
    row("DELETE without FROM",
        "DELETE KORVA.CLAUSULA_IN WHERE CHAVE = :Chave", "DELETE FROM KORVA.CLAUSULA_IN WHERE CHAVE = :Chave");
    // FROM must not be added a second time.
    row("DELETE FROM untouched", "DELETE FROM K.T WHERE A = 1", "DELETE FROM K.T WHERE A = 1");
    // PostgreSQL's SET ROLE takes no password, so the clause is cut; the role name stays as
    // written.
    row("SET ROLE drops the password",
        "SET ROLE KORVA_USER IDENTIFIED BY abc123", "SET ROLE KORVA_USER");
    row("SET ROLE without password", "set role korva_user;", "SET ROLE korva_user");
    row("trailing semicolon dropped", "SELECT 1 FROM DUAL;", "SELECT 1 FROM DUAL");

    // Quoted identifiers.
    row("quoted name in upper case is lowered",
        "SELECT \"NOME\", \"NOME_2\" FROM T ORDER BY \"NOME\"", "SELECT \"nome\", \"nome_2\" FROM T ORDER BY \"nome\"");
    // A name with a lower-case letter was chosen with its exact spelling, such as the alias "Data"
    // that a caller looks a column up by, so lowering it would change the result's column name.
    row("quoted name with a lower-case letter stays",
        "SELECT X \"Data\", Y \"A b\" FROM T", "SELECT X \"Data\", Y \"A b\" FROM T");

    // What stays as it is.
    row("|| unchanged", "SELECT (A || ' - ' || NULL) L FROM T", "SELECT (A || ' - ' || NULL) L FROM T");
    row("orafce functions, analytic functions, CASE, EXISTS, BETWEEN unchanged",
        "SELECT SUBSTR(X, 0, 3), MONTHS_BETWEEN(A, B), TRUNC(D), WM_CONCAT(N), COUNT(*) OVER() Q, "
        "CASE WHEN X BETWEEN 1 AND 2 THEN 1 ELSE 0 END C FROM T WHERE EXISTS (SELECT 1 FROM DUAL)",
        "SELECT SUBSTR(X, 0, 3), MONTHS_BETWEEN(A, B), TRUNC(D), WM_CONCAT(N), COUNT(*) OVER() Q, "
        "CASE WHEN X BETWEEN 1 AND 2 THEN 1 ELSE 0 END C FROM T WHERE EXISTS (SELECT 1 FROM DUAL)");
    // Names, digits and names with underscores all pass unchanged, in the select list as in the
    // conditions.
    row("bind parameters untouched anywhere",
        "SELECT :P1, :1 FROM T WHERE A = :NOME_2 AND B IN (:X, :Y)",
        "SELECT :P1, :1 FROM T WHERE A = :NOME_2 AND B IN (:X, :Y)");
    // The literal holds one example of several constructs, plus a doubled quote that must not end
    // it early.
    row("nothing rewritten inside strings",
        "SELECT 'it''s NVL(a, b) (+) SYSDATE ROWNUM :P \"NOME\"' FROM DUAL",
        "SELECT 'it''s NVL(a, b) (+) SYSDATE ROWNUM :P \"NOME\"' FROM DUAL");
    // The second comment contains a lone quote, which must not open a string. The line comment
    // ends at the line break, so the FROM after it is still read.
    row("comments dropped, never rewritten",
        "SELECT /* DECODE(x) (+) */ A -- NVL(x, y) ROWNUM\nFROM T /* 'x */",
        "SELECT A FROM T");
    row("comment markers inside strings are text",
        "SELECT '--x', '/*y*/' FROM T", "SELECT '--x', '/*y*/' FROM T");
}

void TestOracleDialect::rewrites()
{
    QFETCH(QString, oracle);
    QFETCH(QString, postgres);
    QFETCH(bool, commitAfter);
    Translation t;
    try {
        t = translate(oracle);
    } catch (const TranslationError &e) {
        // Turns a refusal into a failure that shows the translator's message instead of an
        // exception that escapes.
        QFAIL(e.what());
    }
    QCOMPARE(normalized(QString::fromStdString(t.sql)), normalized(postgres));
    QCOMPARE(t.commitAfter, commitAfter);
}

// Each row gives a part of the message that must appear, so a statement refused for another reason
// fails too. This matters where several rules could reject the same text.
void TestOracleDialect::refusals_data()
{
    QTest::addColumn<QString>("oracle");
    QTest::addColumn<QString>("messagePart");

    auto row = [](const char *name, const QString &oracle, const char *part) {
        QTest::newRow(name) << oracle << QString::fromUtf8(part);
    };

    // Text that cannot be read.
    row("')' without '('", "SELECT (1)) FROM DUAL", "unbalanced parentheses");
    row("'(' never closed", "SELECT ((1) FROM DUAL", "never closed");
    row("unterminated string", "SELECT 'abc FROM DUAL", "unterminated string");
    // The doubled quote stands for one quote inside the text, so the string is still open when the
    // statement ends.
    row("unterminated string after doubled quote", "SELECT 'it''", "unterminated string");
    row("unterminated quoted identifier", "SELECT \"NOME FROM T", "unterminated quoted identifier");
    row("unterminated comment", "SELECT 1 /* note FROM DUAL", "unterminated comment");
    row("empty text", "  \n ", "empty statement");
    row("only a comment", "-- nothing", "empty statement");
    // The parentheses balance, so it is the limit on depth that must refuse this and not the
    // count. The limit keeps hostile or broken nesting from using up the stack.
    row("nesting too deep", "SELECT " + QString(300, u'(') + "1" + QString(300, u')') + " FROM DUAL",
        "nested too deeply");
    // A semicolon at the very end is accepted in rewrites(); what is refused is text after it.
    row("two statements", "SELECT 1 FROM DUAL; SELECT 2 FROM DUAL", "more than one statement");
    row("empty WHERE", "SELECT 1 FROM T WHERE", "empty WHERE");

    // Outer joins of shapes the rewriting does not know.
    row("(+) inside OR", "SELECT * FROM A, B WHERE A.ID = B.ID(+) OR A.K = 1", "(+) inside OR");
    // To the outer AND the parenthesised OR is one condition, so the mark has to be found within
    // it.
    row("(+) inside OR in parentheses", "SELECT * FROM A, B WHERE (A.ID = B.ID(+) OR A.K = 1) AND A.Z = 2",
        "(+) inside OR");
    // AND binds tighter: the (+) condition is inside an operand of the OR.
    row("(+) beside an OR at the top level", "SELECT * FROM A, B WHERE A.ID = B.ID(+) AND A.K = 1 OR A.Z = 2",
        "OR at its top level");
    // The mark comes after the OR here, so the whole WHERE has to be read before a condition is
    // moved.
    row("(+) after an OR at the top level", "SELECT * FROM A, B WHERE A.Z = 2 OR A.K = 1 AND A.ID = B.ID(+)",
        "OR at its top level");
    // A LEFT JOIN has one optional side, and this condition asks for two.
    row("(+) on both sides", "SELECT * FROM A, B WHERE A.ID(+) = B.ID(+)", "both sides");
    row("(+) on two optional tables", "SELECT * FROM A, B, C WHERE B.X(+) + C.Y(+) = A.Z",
        "two different optional tables");
    row("(+) with ANSI joins", "SELECT * FROM A JOIN B ON A.ID = B.ID, C WHERE C.ID(+) = A.ID", "ANSI joins");
    // Without a qualifier the text alone does not say which table X belongs to, and the translator
    // is given no schema to look it up in.
    row("(+) on an unqualified column", "SELECT * FROM A, B WHERE A.ID = X(+)", "unqualified column");
    row("(+) on a table not in FROM", "SELECT * FROM A, B WHERE A.ID = Z.ID(+)", "not in the FROM list");
    // K.T and L.T are both known as T, so the mark could mean either.
    row("(+) naming two tables", "SELECT * FROM K.T, L.T WHERE T.ID(+) = 1", "more than one table");
    row("(+) after no column", "SELECT * FROM A, B WHERE A.ID = (B.ID)(+)", "does not follow a column");
    row("(+) in the select list", "SELECT B.X(+) FROM A, B", "outside the WHERE");
    row("(+) in an UPDATE", "UPDATE A SET X = 1 WHERE A.ID = B.ID(+)", "outside the WHERE");
    row("(+) without FROM", "SELECT 1 WHERE A.X(+) = 1", "without FROM");
    // A depends on B and B on A, which leaves no required table to start the join from.
    row("every table optional", "SELECT * FROM A, B WHERE A.X(+) = B.X AND B.Y(+) = A.Y", "every table");
    // A is required, but B waits for C and C waits for B, so no order puts each table after those
    // its ON names.
    row("optional tables in a cycle", "SELECT * FROM A, B, C WHERE B.X(+) = C.X AND C.Y(+) = B.Y AND B.Z(+) = A.Z",
        "cycle");

    // ROWNUM anywhere but WHERE ROWNUM = 1 of the outermost SELECT.
    row("ROWNUM other comparison", "SELECT A FROM T WHERE ROWNUM <= 5", "ROWNUM");
    row("ROWNUM = 2", "SELECT A FROM T WHERE ROWNUM = 2", "ROWNUM");
    row("ROWNUM in the select list", "SELECT ROWNUM, A FROM T", "ROWNUM");
    // Only the outermost level may be limited, so even the exact form ROWNUM = 1 is refused
    // further in.
    row("ROWNUM = 1 at an inner level", "SELECT * FROM (SELECT A FROM T WHERE ROWNUM = 1) V", "ROWNUM");
    // A LIMIT at the end would cut the whole union down to one row, not just the first branch.
    row("ROWNUM = 1 in a UNION branch", "SELECT A FROM T WHERE ROWNUM = 1 UNION ALL SELECT B FROM U", "ROWNUM");
    row("ROWNUM = 1 inside OR", "SELECT A FROM T WHERE (ROWNUM = 1 OR A = 2)", "ROWNUM");
    // Oracle reads "(ROWNUM = 1 AND A = 1) OR B = 2": every B = 2 row, not one.
    row("ROWNUM = 1 beside an OR at the top level", "SELECT A FROM T WHERE ROWNUM = 1 AND A = 1 OR B = 2",
        "ROWNUM at offset 22 beside OR at the top level");
    // The OR comes first here, so looking only at what follows ROWNUM would miss it.
    row("ROWNUM = 1 after an OR at the top level", "SELECT A FROM T WHERE B = 2 OR A = 1 AND ROWNUM = 1",
        "beside OR at the top level");
    // Oracle limits the rows before counting them, so the count is at most 1. LIMIT 1 works after
    // the aggregate and would return the count of the whole table.
    row("ROWNUM = 1 with an aggregate", "SELECT COUNT(*) FROM T WHERE ROWNUM = 1", "ROWNUM = 1 in a SELECT with");
    // The analytic count has the same problem: it would be taken over all the rows before LIMIT
    // keeps one.
    row("ROWNUM = 1 with an analytic function", "SELECT A, COUNT(*) OVER () N FROM T WHERE ROWNUM = 1",
        "ROWNUM = 1 in a SELECT with");
    row("ROWNUM = 1 with DISTINCT", "SELECT DISTINCT A FROM T WHERE ROWNUM = 1", "ROWNUM = 1 in a SELECT with");
    row("ROWNUM = 1 with GROUP BY", "SELECT A FROM T WHERE ROWNUM = 1 GROUP BY A", "ROWNUM = 1 in a SELECT with");

    // Names and functions.
    row("three-part name not a package", "SELECT KORVA.T.COL FROM KORVA.T", "three-part name KORVA.T.COL");
    row("three-part column with (+)", "SELECT * FROM KORVA.T1, KORVA.T2 WHERE T1.ID = KORVA.T2.ID(+)",
        "three-part name");
    row("four-part name", "SELECT A.B.C.D FROM T", "more than three parts");
    // The joined name would have 44 + 2 + 28 = 74 characters. PostgreSQL cuts longer names at 63
    // bytes by default, so two different routines could end up with the same name.
    row("package routine name too long",
        "SELECT K.PKG_" + QString(40, u'A') + ".ROUTINE_" + QString(20, u'B') + " FROM DUAL", "longer than 63");
    row("DECODE with two arguments", "SELECT DECODE(A, 1) FROM T", "DECODE");
    row("DECODE with an empty argument", "SELECT DECODE(A, , 1) FROM T", "empty argument");
    // COALESCE would accept three arguments, so the count has to be checked before the name is
    // replaced.
    row("NVL with three arguments", "SELECT NVL(A, B, C) FROM T", "NVL");
    row("ROWID", "SELECT ROWID, A FROM T", "ROWID");
    row("MINUS", "SELECT A FROM T MINUS SELECT A FROM U", "MINUS");
    row("MERGE", "MERGE INTO T USING U ON (T.ID = U.ID) WHEN MATCHED THEN UPDATE SET T.A = U.A", "MERGE");

    // PL/SQL beyond one call or one DML.
    row("block with IF", "BEGIN IF :A = 1 THEN K.P; END IF; END;", "PL/SQL block");
    row("block with two DML", "BEGIN DELETE T; DELETE U; END;", "PL/SQL block");
    // COMMIT is accepted after a single INSERT, UPDATE or DELETE, but not after a call.
    row("block with a call and COMMIT", "BEGIN K.P; COMMIT; END;", "PL/SQL block");
    row("block with NULL", "BEGIN NULL; END;", "PL/SQL block");
    row("block with SELECT INTO", "BEGIN SELECT 1 INTO :X FROM DUAL; END;", "PL/SQL block");
    // The block holds one statement with one function call, yet its result goes to a parameter,
    // which a CALL does not express.
    row("block with an assignment", "BEGIN :X := K.F(1); END;", "PL/SQL block");
    row("block without END", "BEGIN K.P;", "without END");
    row("block without ';' before END", "BEGIN K.P END;", "no ';'");
    row("DECLARE block", "DECLARE X NUMBER; BEGIN K.P(X); END;", "DECLARE");
}

void TestOracleDialect::refusals()
{
    QFETCH(QString, oracle);
    QFETCH(QString, messagePart);
    const QString message = errorOf(oracle);
    // A null message means the statement translated, which is a failure of its own and reported
    // with the Oracle text.
    QVERIFY2(!message.isNull(), qPrintable("translated instead of refused: " + oracle));
    QVERIFY2(message.contains(messagePart, Qt::CaseInsensitive), qPrintable(message));
}

void TestOracleDialect::setRoleNeverShowsThePassword_data()
{
    QTest::addColumn<QString>("oracle");
    QTest::addColumn<QString>("postgres");   // empty: refused

    // All the rows use the same marker as the password, so one search at the end of the test fits
    // every case.
    QTest::newRow("plain") << "SET ROLE KORVA_USER IDENTIFIED BY Segr3do" << "SET ROLE KORVA_USER";
    QTest::newRow("quoted, lower case, semicolon")
        << "set   role korva_user\nidentified by \"Segr3do\";" << "SET ROLE korva_user";
    // Text after the password is refused rather than dropped, and the message must not quote the
    // part it could not read.
    QTest::newRow("trailing word") << "SET ROLE R IDENTIFIED BY Segr3do EXTRA" << "";
    // The tokenizer fails before SET ROLE has been understood as a whole, so its error needs the
    // same care as a later one.
    QTest::newRow("unterminated quote") << "SET ROLE R IDENTIFIED BY \"Segr3do" << "";
    QTest::newRow("unterminated string") << "SET ROLE R IDENTIFIED BY 'Segr3do" << "";
    QTest::newRow("BY missing") << "SET ROLE R IDENTIFIED Segr3do" << "";
    // There is no IDENTIFIED here; the marker stands where a second role would, so the message
    // must not repeat unexpected text either.
    QTest::newRow("two roles") << "SET ROLE R, Segr3do" << "";
    QTest::newRow("password with symbols") << "SET ROLE R IDENTIFIED BY Segr3do-x(" << "";
}

void TestOracleDialect::setRoleNeverShowsThePassword()
{
    QFETCH(QString, oracle);
    QFETCH(QString, postgres);
    // Holds the translated text or the error message, so the check at the end covers whichever of
    // them the caller would see.
    QString seen;
    try {
        seen = QString::fromStdString(translate(oracle).sql);
        // Where a refusal is expected postgres is empty, so a statement that translates after all
        // fails here.
        QCOMPARE(seen, postgres);
    } catch (const TranslationError &e) {
        seen = QString::fromUtf8(e.what());
        QVERIFY2(postgres.isEmpty(), qPrintable("refused: " + seen));
        QVERIFY(seen.contains("SET ROLE"));
    }
    // Ignores case, because a message might show the text in upper or lower case.
    QVERIFY2(!seen.contains("Segr3do", Qt::CaseInsensitive), qPrintable(seen));
}

void TestOracleDialect::moduleStatementsTranslate_data()
{
    QTest::addColumn<QString>("oracle");
    // newRow() wants a zero-terminated name, which the std::string provides until the end of the
    // statement; the SQL is passed by pointer and length and needs no terminator.
    for (const samples::Sample &s : samples::all)
        QTest::newRow(std::string(s.name).c_str()) << QString::fromUtf8(s.sql.data(), qsizetype(s.sql.size()));
}

void TestOracleDialect::moduleStatementsTranslate()
{
    QFETCH(QString, oracle);
    QString sql;
    try {
        sql = QString::fromStdString(translate(oracle).sql);
    } catch (const TranslationError &e) {
        QFAIL(e.what());
    }
    // Works on the translated text without its literals, so an Oracle word inside a string does
    // not count as a leftover.
    const QStringList left = oracleLeftovers(sql);
    QVERIFY2(left.isEmpty(), qPrintable(left.join(", ") + " left in: " + sql));
    // Every parameter the caller binds is still there, as often, wherever
    // the rewriting moved it.
    QStringList before = bindParameters(oracle), after = bindParameters(sql);
    // Moving conditions into an ON changes the order of the parameters, so both lists are sorted.
    // Duplicates remain: :A, :B, :A becomes :A, :A, :B, and a lost or doubled one still shows.
    before.sort();
    after.sort();
    QCOMPARE(after, before);
    // Translated text needs no further translation.
    QCOMPARE(normalized(QString::fromStdString(translate(sql).sql)), normalized(sql));
}

// One module statement per construct the rewriting handles: the Oracle form
// is gone and the PostgreSQL one is there. What the rewritten statements
// give is proven on the server (tst_dialect_on_server, and the module's
// statements on the demo day), so the rest of the text is left free.
void TestOracleDialect::moduleStatementsKeepTheirShape_data()
{
    QTest::addColumn<QString>("oracle");
    QTest::addColumn<QString>("gone");        // a pattern the translation must not match; empty: none
    QTest::addColumn<QString>("rewritten");   // a pattern it must match

    // Takes the samples as string views and passes on their length, as they need not end in a zero
    // byte.
    auto row = [](const char *name, std::string_view oracle, const char *gone, const char *rewritten) {
        QTest::newRow(name) << QString::fromUtf8(oracle.data(), qsizetype(oracle.size())) << QString::fromUtf8(gone)
                            << QString::fromUtf8(rewritten);
    };

    // OUTER is optional in the pattern because both spellings mean the same join.
    row("(+): the optional table is joined left", samples::CarregaParametros, "\\(\\s*\\+\\s*\\)",
        "(?i)\\bLEFT (OUTER )?JOIN KORVA_VEN\\.LAYOUT_EXP L ON\\b");
    row("NVL", samples::CarregaParametros, "(?i)\\bNVL\\s*\\(",
        "(?i)\\bCOALESCE\\s*\\(");
    row("DECODE matches null as Oracle does", samples::Q_LoteAbate, "(?i)\\bDECODE\\s*\\(",
        "(?i)\\bCASE WHEN\\b.*\\bIS NOT DISTINCT FROM\\b");
    // LIMIT 1 must be the last thing in the statement, hence the $.
    row("ROWNUM = 1", samples::Q_14Digitos, "(?i)\\bROWNUM\\b",
        "(?i)\\bLIMIT 1$");
    // The Oracle form is the absence of an alias, which no pattern can show as gone, so only the
    // generated name is looked for.
    row("sub-query in FROM without alias", samples::Q_SISBOV, "",
        "\\)\\s*sq[0-9]+\\b");
    row("package function without parentheses", samples::EmpresaAtual, "(?i)\\bPKG_KORVA\\s*\\.",
        "\\bkorva\\.pkg_korva__get_empresa\\(\\)");
    // Anchored to both ends of the text: an END further in may belong to a CASE and is allowed.
    row("block calling a package procedure", samples::SetEmpresa, "(?i)^BEGIN\\b|\\bEND\\s*;?$",
        "^CALL korva\\.pkg_korva__set_empresa\\(");
    row("block calling a procedure without parentheses", samples::SetNlsParameters, "(?i)^BEGIN\\b|\\bEND\\s*;?$",
        "(?i)^CALL KORVA\\.SET_NLS_PARAMETERS\\(\\)$");
    row("block with one DML", samples::GravaCarcacaPesagem, "(?i)^BEGIN\\b|\\bEND\\s*;?$",
        "^INSERT INTO KORVA_PEC\\.CARCACA_PESAGEM_ECOTRACE\\b");
    row("sequence NEXTVAL", samples::ProximoValorSequence, "(?i)\\.\\s*NEXTVAL\\b",
        "\\bnextval\\('korva_pec\\.sq_registro_abate'\\)");
    // The look-behind lets standin.sysdate through, as with (?i) the bare word would match there
    // as well.
    row("SYSDATE", samples::DataHoraServidor, "(?i)(?<!standin\\.)\\bSYSDATE\\b",
        "\\bstandin\\.sysdate\\(\\)");
    row("DELETE without FROM", samples::LimpaClausulaIn, "",
        "(?i)^DELETE FROM KORVA\\.CLAUSULA_IN\\b");
    // These patterns respect case, since the point is that "DESCRICAO" has become "descricao".
    row("quoted names in upper case", samples::PesquisaGlobalBusca, "\"DESCRICAO\"|\"CODIGO_IDADE\"",
        "UPPER\\(\"descricao\"\\).*ORDER BY \"codigo_idade\"");
}

void TestOracleDialect::moduleStatementsKeepTheirShape()
{
    QFETCH(QString, oracle);
    QFETCH(QString, gone);
    QFETCH(QString, rewritten);
    QString postgres;
    try {
        // Normalized to a single line, so .* in a pattern can run across former line breaks and $
        // means the end of the statement.
        postgres = normalized(QString::fromStdString(translate(oracle).sql));
    } catch (const TranslationError &e) {
        QFAIL(e.what());
    }
    const QRegularExpression goneRe(gone), rewrittenRe(rewritten);
    // An invalid expression never matches, so a typo in gone would make its check pass without
    // testing anything.
    QVERIFY2(goneRe.isValid() && rewrittenRe.isValid(), qPrintable(goneRe.errorString() + rewrittenRe.errorString()));
    // An empty pattern matches any text, so rows without one must skip this check.
    if (!gone.isEmpty()) QVERIFY2(!goneRe.match(postgres).hasMatch(), qPrintable("kept: " + postgres));
    QVERIFY2(rewrittenRe.match(postgres).hasMatch(), qPrintable("not rewritten: " + postgres));
}

// Statements cut short or shuffled: each one translates or is refused with a
// TranslationError, nothing else (the sanitizers watch the rest).
void TestOracleDialect::mangledStatementsNeverCrash()
{
    std::vector<std::string> inputs;
    // Every cut of the short statements, an odd stride through the long ones
    // (all cuts of all of them take too long under the sanitizers).
    for (const samples::Sample &s : samples::all) {
        // Keeps the number of cuts near 600 at most: a statement of 500 bytes has stride 1 and is
        // cut at each byte, one of 3000 bytes has stride 6 and gives 501 cuts.
        const std::size_t stride = 1 + s.sql.size() / 600;
        // Starts at 0, the empty statement. Cuts are made by bytes, so one may fall in the middle
        // of a UTF-8 character.
        for (std::size_t n = 0; n <= s.sql.size(); n += stride)
            inputs.emplace_back(s.sql.substr(0, n));
    }

    // Includes quotes and comment marks without their partners, so that a string or comment can
    // swallow whatever follows, and one letter that is not ASCII.
    static const char *const pieces[] = {
        "SELECT", "FROM", "WHERE", "AND", "OR", "(", ")", "(+)", ",", ".", "A", "B.X", "C.Y", "=", "1",
        "'s'", "\"Q\"", ":P", "NVL", "DECODE", "ROWNUM", "SYSDATE", "K.PKG_A.F", "S.SQ.NEXTVAL", "BEGIN",
        "END", ";", "COMMIT", "UNION", "ALL", "BETWEEN", "CASE", "WHEN", "THEN", "ELSE", "JOIN", "ON",
        "--", "/*", "*/", "'", "\"", "SET", "ROLE", "IDENTIFIED", "BY", "DELETE", "INSERT", "\n", "\xc3\xa7"};
    // The fixed seed gives the same texts on each run, so a failure can be repeated.
    QRandomGenerator random(20240124);
    for (int i = 0; i < 4000; ++i) {
        std::string text;
        // The upper bound is excluded: a text has 1 to 39 pieces.
        const int length = random.bounded(1, 40);
        for (int k = 0; k < length; ++k) {
            text += pieces[random.bounded(int(std::size(pieces)))];
            // A blank follows in about two cases out of three. Otherwise the pieces run together,
            // as in "SELECTFROM" or "A.", which tests where one token ends and the next begins.
            if (random.bounded(3))
                text += ' ';
        }
        inputs.push_back(std::move(text));
    }

    int translated = 0, refused = 0;
    for (const std::string &input : inputs) {
        try {
            const QString sql = QString::fromStdString(translateOracleToPostgres(input).sql);
            // A (+) inside a literal may stay, so the strings are removed first. Any exception
            // other than TranslationError leaves the loop and fails the test.
            QVERIFY2(!withoutStrings(sql).contains(QStringLiteral("(+)")), qPrintable(sql));
            ++translated;
        } catch (const TranslationError &e) {
            // A refusal without a message would tell the caller nothing.
            QVERIFY(std::string(e.what()).size() > 0);
            ++refused;
        }
    }
    // Both outcomes occur, so the inputs do reach past the tokenizer.
    QVERIFY(translated > 0);
    QVERIFY(refused > 0);
}

// A ':' before a name the rewriting turns into plain ASCII (a sequence
// whose schema starts with a non-ASCII letter) must not become a bind
// parameter the caller never bound.
void TestOracleDialect::rewritingAddsNoParameter_data()
{
    // Bytes rather than a QString, so the test hands the translator exactly the UTF-8 sequence
    // written below.
    QTest::addColumn<QByteArray>("oracle");
    QTest::newRow("NEXTVAL after ':'") << QByteArray("SELECT :\xc3\xa7S.SEQ_A.NEXTVAL FROM DUAL");
    // The expected list is :B alone; a result such as ":currval(...)" would add a second name to
    // it.
    QTest::newRow("CURRVAL after ':', beside a parameter")
        << QByteArray("INSERT INTO T (A, B) VALUES (:\xc3\xa7S.SEQ_A.CURRVAL, :B)");
}

void TestOracleDialect::rewritingAddsNoParameter()
{
    QFETCH(QByteArray, oracle);
    // Unlike bindParameters() this makes no exception for "::", so a colon directly before a name
    // counts even when another colon precedes it.
    static const QRegularExpression parameter(QStringLiteral(":[A-Za-z0-9_]+"));
    const auto parameters = [](const QString &sql) {
        QStringList found;
        for (const QRegularExpressionMatch &m : parameter.globalMatch(withoutStrings(sql))) found << m.captured();
        return found;
    };
    const QString sql = QString::fromStdString(translateOracleToPostgres(oracle.toStdString()).sql);
    // Makes sure the sequence was rewritten; if it had been left as it was, the comparison below
    // would hold without proving anything.
    QVERIFY2(sql.contains(QStringLiteral("nextval")) || sql.contains(QStringLiteral("currval")), qPrintable(sql));
    // The lists are compared unsorted, so the parameters must also keep their order.
    QCOMPARE(parameters(sql), parameters(QString::fromUtf8(oracle)));
}

// Runs without an application object, as these tests do nothing but work on text.
QTEST_APPLESS_MAIN(TestOracleDialect)
#include "tst_oracle_dialect.moc"
