/*
 * Rewrites one Oracle statement as PostgreSQL text, or throws TranslationError for a construct it
 * refuses. The text becomes tokens, the tokens a tree of parenthesised groups, and the tree is
 * printed back after rewriting. On a SELECT level, (+) conditions become LEFT JOINs and an
 * outermost ROWNUM = 1 becomes LIMIT 1; functions, sequences and package routines follow. SET ROLE
 * and BEGIN blocks take their own paths from the entry function. Nodes are often moved from one
 * step to the next, so a sequence that was handed on must not be read again.
 */
#include "platform/db/oracle_dialect.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

// The rewriting works on tokens grouped by parentheses: each parenthesised
// group is handled on its own, inner groups first, so every SELECT level sees
// its sub-queries already translated. Output keeps the input's tokens and
// spacing (one blank wherever the input had any blank or comment).

namespace rastro::db {
namespace {

// Param covers a ':' name with its colon, and OuterJoin the whole "(+)" marker, which tokenize()
// assembles from three operator tokens.
enum class Kind { Word, Quoted, String, Number, Param, Op, OuterJoin };

// Either a token or a parenthesised group. A group keeps the default kind Op, so group has to be
// tested before kind means anything; isWord(), isOp() and isName() do so.
struct Node {
    Kind kind = Kind::Op;
    std::string text;          // empty for a group
    bool space = false;        // a blank before it in the output
    bool group = false;        // "( kids )"
    bool closeSpace = false;   // a blank before the group's ')'
    std::size_t pos = 0;       // offset in the input, for messages
    // A vector may be declared on the still incomplete Node since C++17, which lets the tree own
    // its children by value.
    std::vector<Node> kids;
};
using Seq = std::vector<Node>;

// Deeper nesting than any real statement; keeps recursion off the stack limit.
constexpr std::size_t kMaxDepth = 200;
// PostgreSQL truncates longer names; two routines could then collide.
constexpr std::size_t kMaxIdentifier = 63;

[[noreturn]] void fail(const std::string &message)
{
    throw TranslationError(message);
}

bool isAsciiAlpha(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }
// Bytes from 0x80 up count as letters, so an accented name in UTF-8 stays one token without being
// decoded.
bool isIdentStart(unsigned char c) { return isAsciiAlpha(c) || c == '_' || c >= 0x80; }
bool isIdentChar(unsigned char c) { return isIdentStart(c) || isDigit(c) || c == '$' || c == '#'; }
bool isSpace(unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// Changes ASCII letters only and ignores the locale, so the bytes of an accented letter pass
// through untouched.
std::string upper(std::string_view s)
{
    std::string r(s);
    for (char &c : r)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return r;
}

std::string lower(std::string_view s)
{
    std::string r(s);
    for (char &c : r)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return r;
}

bool equalsNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
        if (x != y)
            return false;
    }
    return true;
}

// Keywords are matched here by spelling alone. A quoted name or a string with the same letters has
// another kind and does not match.
bool isWord(const Node &n, std::string_view w)
{
    return !n.group && n.kind == Kind::Word && equalsNoCase(n.text, w);
}

bool isOp(const Node &n, std::string_view op)
{
    return !n.group && n.kind == Kind::Op && n.text == op;
}

bool isName(const Node &n)
{
    return !n.group && (n.kind == Kind::Word || n.kind == Kind::Quoted);
}

Node makeWord(std::string text, bool space = true)
{
    Node n;
    n.kind = Kind::Word;
    n.text = std::move(text);
    n.space = space;
    return n;
}

Node makeOp(std::string text, bool space)
{
    Node n;
    n.kind = Kind::Op;
    n.text = std::move(text);
    n.space = space;
    return n;
}

// The first child loses its blank so that "(" is followed directly by it, whatever spacing the
// node had where it came from.
Node makeGroup(Seq kids, bool space)
{
    Node n;
    n.group = true;
    n.space = space;
    n.kids = std::move(kids);
    if (!n.kids.empty())
        n.kids.front().space = false;
    return n;
}

std::string at(std::size_t pos)
{
    return " at offset " + std::to_string(pos);
}

// ---------------------------------------------------------------- tokens

// Oracle stores unquoted names in upper case, PostgreSQL in lower case: a
// quoted name in Oracle's canonical case means the plain name. Only ASCII
// letters change, as PostgreSQL folds only those in unquoted names.
std::string foldQuotedName(std::string quoted)
{
    // The loop skips the surrounding quotes. "CLIENTE" has capitals only and becomes "cliente";
    // "Cliente" mixes cases and stays, because its case is part of the name.
    bool hasLower = false, hasUpper = false;
    for (std::size_t i = 1; i + 1 < quoted.size(); ++i) {
        const char c = quoted[i];
        hasLower = hasLower || (c >= 'a' && c <= 'z');
        hasUpper = hasUpper || (c >= 'A' && c <= 'Z');
    }
    return (hasUpper && !hasLower) ? lower(quoted) : quoted;
}

// Splits the text into flat tokens. Blanks and comments make no token: they set a flag that the
// next token takes as its space. Literals are copied whole, so a parenthesis, semicolon or keyword
// inside one cannot be taken for syntax.
Seq tokenize(std::string_view s)
{
    Seq out;
    bool space = false;
    std::size_t i = 0;
    const std::size_t n = s.size();
    auto push = [&](Kind kind, std::size_t start, std::size_t end) {
        Node t;
        t.kind = kind;
        t.text = std::string(s.substr(start, end - start));
        t.space = space;
        t.pos = start;
        out.push_back(std::move(t));
        // The blank belongs to the token just pushed; without the reset each later token would
        // claim one too.
        space = false;
    };
    while (i < n) {
        const auto c = static_cast<unsigned char>(s[i]);
        const auto next = i + 1 < n ? static_cast<unsigned char>(s[i + 1]) : '\0';
        if (isSpace(c)) {
            space = true;
            ++i;
        } else if (c == '-' && next == '-') {
            const std::size_t eol = s.find('\n', i);
            i = eol == std::string_view::npos ? n : eol + 1;
            space = true;
        } else if (c == '/' && next == '*') {
            const std::size_t end = s.find("*/", i + 2);
            if (end == std::string_view::npos)
                fail("unterminated comment: '/*'" + at(i) + " has no '*/'");
            i = end + 2;
            space = true;
        } else if (c == '\'') {
            // A doubled quote is an escaped one, so the search steps over both and goes on:
            // 'D''Oeste' is one token. A lone quote ends the literal.
            std::size_t j = i + 1;
            for (;;) {
                j = s.find('\'', j);
                if (j == std::string_view::npos)
                    fail("unterminated string literal starting" + at(i));
                if (j + 1 < n && s[j + 1] == '\'') {
                    j += 2;
                    continue;
                }
                break;
            }
            push(Kind::String, i, j + 1);
            i = j + 1;
        } else if (c == '"') {
            std::size_t j = i + 1;
            for (;;) {
                j = s.find('"', j);
                if (j == std::string_view::npos)
                    fail("unterminated quoted identifier starting" + at(i));
                if (j + 1 < n && s[j + 1] == '"') {
                    j += 2;
                    continue;
                }
                break;
            }
            push(Kind::Quoted, i, j + 1);
            // Folded at once, so that the later steps and the output see the PostgreSQL spelling.
            out.back().text = foldQuotedName(std::move(out.back().text));
            i = j + 1;
        } else if (isDigit(c) || (c == '.' && isDigit(next))) {
            std::size_t j = i;
            while (j < n && isDigit(static_cast<unsigned char>(s[j])))
                ++j;
            if (j < n && s[j] == '.') {
                ++j;
                while (j < n && isDigit(static_cast<unsigned char>(s[j])))
                    ++j;
            }
            // The exponent is taken only when digits follow it: 1.5e-3 is one number, while 1e
            // gives the number 1 and the word e.
            if (j < n && (s[j] == 'e' || s[j] == 'E')) {
                std::size_t k = j + 1;
                if (k < n && (s[k] == '+' || s[k] == '-'))
                    ++k;
                if (k < n && isDigit(static_cast<unsigned char>(s[k]))) {
                    while (k < n && isDigit(static_cast<unsigned char>(s[k])))
                        ++k;
                    j = k;
                }
            }
            push(Kind::Number, i, j);
            i = j;
        } else if (isIdentStart(c)) {
            std::size_t j = i + 1;
            while (j < n && isIdentChar(static_cast<unsigned char>(s[j])))
                ++j;
            push(Kind::Word, i, j);
            i = j;
        } else if (c == ':' && (isAsciiAlpha(next) || isDigit(next) || next == '_')) {
            // Parameter names take only ASCII letters, digits and underscores. A ':' before
            // anything else, as in ":=", falls through to the operators.
            std::size_t j = i + 1;
            while (j < n) {
                const auto d = static_cast<unsigned char>(s[j]);
                if (!(isAsciiAlpha(d) || isDigit(d) || d == '_'))
                    break;
                ++j;
            }
            push(Kind::Param, i, j);
            i = j;
        } else {
            // Two-character operators must stay whole: split in two, "<=" would leave a lone "="
            // for the later steps that look for comparisons.
            static constexpr std::string_view twoChar[] = {"||", "<>", "!=", "^=", "<=", ">=", ":=", "=>"};
            std::size_t len = 1;
            for (std::string_view op : twoChar)
                if (s.substr(i, 2) == op)
                    len = 2;
            push(Kind::Op, i, i + len);
            i += len;
        }
    }

    // "( + )" in any spacing is the outer-join marker.
    Seq merged;
    // Done before buildTree(), which would otherwise make the marker a group holding a plus sign.
    // The blank and offset come from the opening parenthesis.
    merged.reserve(out.size());
    for (std::size_t k = 0; k < out.size(); ++k) {
        if (k + 2 < out.size() && isOp(out[k], "(") && isOp(out[k + 1], "+") && isOp(out[k + 2], ")")) {
            Node m;
            m.kind = Kind::OuterJoin;
            m.text = "(+)";
            m.space = out[k].space;
            m.pos = out[k].pos;
            merged.push_back(std::move(m));
            k += 2;
        } else {
            merged.push_back(std::move(out[k]));
        }
    }
    return merged;
}

// Nests the flat tokens by parentheses, keeping a stack of the groups still open. The parenthesis
// tokens themselves disappear; a group node stands for the pair, and emit() writes both back.
Seq buildTree(Seq tokens)
{
    Seq root;
    std::vector<Node *> open;
    for (Node &t : tokens) {
        Seq &target = open.empty() ? root : open.back()->kids;
        if (isOp(t, "(")) {
            if (open.size() >= kMaxDepth)
                fail("parentheses nested too deeply" + at(t.pos));
            Node g;
            g.group = true;
            g.space = t.space;
            g.pos = t.pos;
            target.push_back(std::move(g));
            // The pointer stays valid while the group is open: new nodes then go into the
            // innermost group, so the vector holding this one does not grow until it is closed.
            open.push_back(&target.back());
        } else if (isOp(t, ")")) {
            if (open.empty())
                fail("unbalanced parentheses: ')'" + at(t.pos) + " has no matching '('");
            open.back()->closeSpace = t.space;
            open.pop_back();
        } else {
            target.push_back(std::move(t));
        }
    }
    // The innermost open group is the one reported, as it is on top of the stack.
    if (!open.empty())
        fail("unbalanced parentheses: '('" + at(open.back()->pos) + " is never closed");
    return root;
}

// ---------------------------------------------------------------- output

bool wordish(char c)
{
    // Quotes count as well: two literals written without a blank, 'a' and 'b', would read as one
    // literal with an escaped quote in the middle.
    const auto u = static_cast<unsigned char>(c);
    return isIdentChar(u) || c == '"' || c == '\'';
}

// Appends one token, with a blank where the node asks for it or where the neighbours would
// otherwise run together. Nothing precedes the first token, so its blank is dropped.
void put(std::string &out, std::string_view text, bool space)
{
    if (text.empty())
        return;
    if (!out.empty()) {
        const char a = out.back(), b = text.front();
        // Never glue two names together, open a comment or make a bind
        // parameter (a ':' before a name rewritten to start in ASCII) by accident.
        const bool glue = (wordish(a) && (wordish(b) || b == ':')) || (a == '-' && b == '-')
                          || (a == '/' && b == '*') || (a == '*' && b == '/')
                          || (a == ':' && (isAsciiAlpha(static_cast<unsigned char>(b))
                                           || isDigit(static_cast<unsigned char>(b)) || b == '_'));
        if (space || glue)
            out += ' ';
    }
    out += text;
}

void emit(const Seq &seq, std::string &out)
{
    for (const Node &n : seq) {
        if (n.group) {
            put(out, "(", n.space);
            emit(n.kids, out);
            put(out, ")", n.closeSpace);
        } else {
            put(out, n.text, n.space);
        }
    }
}

std::string text(const Seq &seq)
{
    std::string out;
    emit(seq, out);
    return out;
}

// ---------------------------------------------------------------- helpers

std::vector<Seq> splitTopLevel(const Seq &seq, std::string_view op)
{
    // The result has one part more than there are separators, and at least one: "a, b" gives two
    // parts, and an empty list gives one empty part. Separators inside groups are not seen.
    std::vector<Seq> parts(1);
    for (const Node &n : seq) {
        if (isOp(n, op))
            parts.emplace_back();
        else
            parts.back().push_back(n);
    }
    return parts;
}

bool containsKind(const Seq &seq, Kind kind)
{
    for (const Node &n : seq) {
        if (n.group ? containsKind(n.kids, kind) : n.kind == kind)
            return true;
    }
    return false;
}

// The recursion looks through extra parentheses, so "((SELECT ...))" counts as a query too.
bool isQueryGroup(const Node &n)
{
    if (!n.group || n.kids.empty())
        return false;
    const Node &first = n.kids.front();
    return isWord(first, "SELECT") || isWord(first, "WITH") || isQueryGroup(first);
}

// Groups are not entered, so a SELECT inside a sub-query is not found from the level around it.
// The result is npos when the word is absent.
std::size_t findTopLevelWord(const Seq &seq, std::string_view word, std::size_t from = 0)
{
    for (std::size_t i = from; i < seq.size(); ++i)
        if (isWord(seq[i], word))
            return i;
    return std::string::npos;
}

// Gathers the unquoted words of all depths in upper case, the form in which newAlias() looks up
// its candidates.
void collectWords(const Seq &seq, std::unordered_set<std::string> &words)
{
    for (const Node &n : seq) {
        if (n.group)
            collectWords(n.kids, words);
        else if (n.kind == Kind::Word)
            words.insert(upper(n.text));
    }
}

// The dotted name that starts at seq[i]: the indexes of its parts.
std::vector<std::size_t> dottedName(const Seq &seq, std::size_t i)
{
    // For KORVA.PKG_X.GRAVA the indexes are 0, 2 and 4, the dots lying between. Only unquoted
    // words continue a name, so it stops before a quoted part.
    std::vector<std::size_t> parts{i};
    while (parts.back() + 2 < seq.size() && isOp(seq[parts.back() + 1], ".")
           && seq[parts.back() + 2].kind == Kind::Word && !seq[parts.back() + 2].group)
        parts.push_back(parts.back() + 2);
    return parts;
}

// The count lets a caller leave out the last part, as the sequence rewrite does with NEXTVAL.
std::string joinParts(const Seq &seq, const std::vector<std::size_t> &parts, std::size_t count)
{
    std::string r;
    for (std::size_t k = 0; k < count; ++k) {
        if (k)
            r += '.';
        r += seq[parts[k]].text;
    }
    return r;
}

// Shared by the levels of one statement, so that aliases made in different sub-queries differ from
// each other too.
struct Context {
    std::unordered_set<std::string> usedWords;   // upper case
    int aliasCounter = 0;

    std::string newAlias()
    {
        for (;;) {
            // insert() reports false for a word already taken, so a statement that uses sq1 gets
            // sq2 instead. The insertion also reserves the new alias.
            std::string alias = "sq" + std::to_string(++aliasCounter);
            if (usedWords.insert(upper(alias)).second)
                return alias;
        }
    }
};

// ---------------------------------------------------------------- expressions

Seq buildCaseFromDecode(const Node &decodeWord, const Node &args)
{
    // The nested groups were rewritten before this runs, so the arguments go into the CASE as they
    // are.
    std::vector<Seq> a = splitTopLevel(args.kids, ",");
    if (a.size() < 3)
        fail("DECODE" + at(decodeWord.pos) + " needs at least three arguments");
    for (const Seq &arg : a)
        if (arg.empty())
            fail("DECODE" + at(decodeWord.pos) + " has an empty argument");
    Seq out;
    out.push_back(makeWord("CASE", decodeWord.space));
    // A value starts behind THEN or ELSE, so its first node gets a blank. The callers pass
    // arguments already checked to be non-empty, which front() needs.
    auto appendValue = [&out](Seq value) {
        value.front().space = true;
        for (Node &n : value)
            out.push_back(std::move(n));
    };
    // Oracle's DECODE takes two nulls as equal.
    std::size_t k = 1;
    // Takes search and result in pairs. DECODE(x, 1, 'A', 2, 'B', 'C') has six arguments: k = 1
    // and k = 3 give two WHENs, and k stops at 5 with one argument left over.
    for (; k + 1 < a.size(); k += 2) {
        out.push_back(makeWord("WHEN"));
        // The tested expression is copied into each WHEN, so a bind parameter in it appears once
        // per pair. The parentheses keep its operators from mixing with IS NOT DISTINCT FROM.
        out.push_back(makeGroup(a[0], true));
        for (const char *w : {"IS", "NOT", "DISTINCT", "FROM"})
            out.push_back(makeWord(w));
        out.push_back(makeGroup(a[k], true));
        out.push_back(makeWord("THEN"));
        appendValue(a[k + 1]);
    }
    // An odd argument out is the default. Without one there is no ELSE, and CASE gives null just
    // as DECODE does.
    if (k < a.size()) {
        out.push_back(makeWord("ELSE"));
        appendValue(a[k]);
    }
    out.push_back(makeWord("END"));
    return out;
}

// LISTAGG(x[, sep]) WITHIN GROUP (ORDER BY k) [OVER (PARTITION BY p)] is
// STRING_AGG: as an aggregate, ordered inside its arguments; as a window
// function (where PostgreSQL has no ordered aggregates), ordered by the
// window over the whole partition, which feeds it the rows in that order.
// seq[i] is LISTAGG; returns the index after the construct.
std::size_t rewriteListagg(Seq &seq, std::size_t i, Seq &out)
{
    const Node &listagg = seq[i];
    const std::string where = "LISTAGG" + at(listagg.pos);
    // The argument group sits at i + 1, so WITHIN, GROUP and the ordering group are expected at i
    // + 2, i + 3 and i + 4.
    std::size_t j = i + 2;
    if (!(j + 2 < seq.size() && isWord(seq[j], "WITHIN") && isWord(seq[j + 1], "GROUP") && seq[j + 2].group))
        fail(where + " needs WITHIN GROUP (ORDER BY ...)");
    const Seq &order = seq[j + 2].kids;
    if (order.size() < 3 || !isWord(order[0], "ORDER") || !isWord(order[1], "BY"))
        fail(where + " needs WITHIN GROUP (ORDER BY ...)");
    std::vector<Seq> args = splitTopLevel(seq[i + 1].kids, ",");
    if (args.size() > 2 || args.front().empty() || (args.size() == 2 && args.back().empty()))
        fail(where + " takes a value and at most a separator");

    // Oracle turns numbers and dates into text for it; PostgreSQL wants text.
    Seq cast = std::move(args.front());
    cast.push_back(makeWord("AS"));
    cast.push_back(makeWord("TEXT"));
    // Leads to, for LISTAGG(NOME, ';') WITHIN GROUP (ORDER BY NOME), STRING_AGG(CAST(NOME AS
    // TEXT), ';' ORDER BY NOME).
    Seq aggArgs;
    aggArgs.push_back(makeWord("CAST", false));
    aggArgs.push_back(makeGroup(std::move(cast), false));
    aggArgs.push_back(makeOp(",", false));
    if (args.size() == 2) {
        Seq sep = std::move(args.back());
        sep.front().space = true;
        for (Node &k : sep)
            aggArgs.push_back(std::move(k));
    } else {
        // LISTAGG may leave the separator out, STRING_AGG may not: an empty literal keeps the
        // values joined with nothing between them.
        Node empty;
        empty.kind = Kind::String;
        empty.text = "''";
        empty.space = true;
        aggArgs.push_back(std::move(empty));
    }
    j += 3;
    // j now points past the ordering group, where an OVER clause can follow.
    const bool window = j + 1 < seq.size() && isWord(seq[j], "OVER") && seq[j + 1].group;
    if (!window) {
        for (const Node &k : order) {
            aggArgs.push_back(k);
        }
        // The ordering goes straight behind the separator, without a comma. Its first node sits
        // order.size() places from the end and needs a blank before it.
        aggArgs[aggArgs.size() - order.size()].space = true;
    }
    out.push_back(makeWord("STRING_AGG", listagg.space));
    out.push_back(makeGroup(std::move(aggArgs), false));
    if (!window)
        return j;

    // The ordering is added to this copy of the partition clause, so one that already has an ORDER
    // BY is refused below.
    Seq frame = seq[j + 1].kids;
    if (findTopLevelWord(frame, "ORDER") != std::string::npos)
        fail(where + ": its OVER clause may only partition");
    for (const Node &k : order)
        frame.push_back(k);
    frame[frame.size() - order.size()].space = true;
    // With an ORDER BY a window normally ends at the current row, which would give running lists.
    // This frame makes each row see its whole partition, as LISTAGG does.
    for (const char *w : {"ROWS", "BETWEEN", "UNBOUNDED", "PRECEDING", "AND", "UNBOUNDED", "FOLLOWING"})
        frame.push_back(makeWord(w));
    out.push_back(makeWord("OVER", seq[j].space));
    out.push_back(makeGroup(std::move(frame), seq[j + 1].space));
    // Skips OVER and its group too, which the new ones replace.
    return j + 2;
}

// Rewrites the names of this level only, into a new sequence; groups are carried over as they are,
// because processSeq() has already been through their contents.
void rewriteExpressions(Seq &seq)
{
    Seq out;
    out.reserve(seq.size());
    std::size_t i = 0;
    while (i < seq.size()) {
        Node &n = seq[i];
        // A word behind a dot can still turn up here, when the part before it was quoted. It names
        // a column or member, so "T".SYSDATE must not become a function call.
        const bool afterDot = !out.empty() && isOp(out.back(), ".");
        if (n.group || n.kind != Kind::Word || afterDot) {
            out.push_back(std::move(n));
            ++i;
            continue;
        }
        const std::vector<std::size_t> parts = dottedName(seq, i);
        const std::size_t last = parts.back();
        const bool hasArgs = last + 1 < seq.size() && seq[last + 1].group;
        const std::string &lastPart = seq[last].text;

        // Tested before the count of parts, because SCHEMA.SEQ.NEXTVAL has three parts and would
        // be taken for a package routine. KORVA.SEQ_NOTA.NEXTVAL becomes
        // nextval('korva.seq_nota').
        if (parts.size() >= 2 && (equalsNoCase(lastPart, "NEXTVAL") || equalsNoCase(lastPart, "CURRVAL"))) {
            Node literal;
            literal.kind = Kind::String;
            literal.text = "'" + lower(joinParts(seq, parts, parts.size() - 1)) + "'";
            out.push_back(makeWord(lower(lastPart), n.space));
            out.push_back(makeGroup(Seq{std::move(literal)}, false));
            i = last + 1;
            continue;
        }
        if (parts.size() > 3)
            fail("dotted name " + joinParts(seq, parts, parts.size()) + at(n.pos) + " has more than three parts");
        if (parts.size() == 3) {
            const std::string full = joinParts(seq, parts, 3);
            const std::string &pkg = seq[parts[1]].text;
            if (!(pkg.size() > 4 && equalsNoCase(pkg.substr(0, 4), "PKG_")))
                fail("three-part name " + full + at(n.pos)
                     + " is neither a package routine (schema.PKG_NAME.ROUTINE) nor a sequence NEXTVAL/CURRVAL");
            // PostgreSQL has no packages, so package and routine are joined into one function
            // name: KORVA.PKG_NOTA.GRAVA becomes korva.pkg_nota__grava.
            const std::string routine = lower(pkg) + "__" + lower(lastPart);
            // The limit applies to the joined name alone, without the schema. Refusing here is
            // better than letting the server shorten the name without an error.
            if (routine.size() > kMaxIdentifier)
                fail("package routine " + full + " gives the name " + routine + ", longer than "
                     + std::to_string(kMaxIdentifier) + " characters");
            out.push_back(makeWord(lower(seq[parts[0]].text) + "." + routine, n.space));
            i = last + 1;
            if (hasArgs) {
                seq[i].space = false;
                out.push_back(std::move(seq[i]));
                ++i;
            } else {
                // Oracle can call a routine without parentheses; PostgreSQL would read the bare
                // name as a column, so an empty list is added.
                out.push_back(makeGroup({}, false));
            }
            continue;
        }
        if (parts.size() == 1 && hasArgs && equalsNoCase(n.text, "NVL")) {
            // COALESCE takes any number of arguments, so a miscounted NVL would slip through if it
            // were not counted here.
            if (splitTopLevel(seq[i + 1].kids, ",").size() != 2)
                fail("NVL" + at(n.pos) + " needs exactly two arguments");
            out.push_back(makeWord("COALESCE", n.space));
            out.push_back(std::move(seq[i + 1]));
            i += 2;
            continue;
        }
        if (parts.size() == 1 && hasArgs && equalsNoCase(n.text, "LISTAGG")) {
            // rewriteListagg() writes to out itself and returns the position after the whole
            // construct, which may include an OVER clause.
            i = rewriteListagg(seq, i, out);
            continue;
        }
        if (parts.size() == 1 && hasArgs && equalsNoCase(n.text, "DECODE")) {
            for (Node &c : buildCaseFromDecode(n, seq[i + 1]))
                out.push_back(std::move(c));
            i += 2;
            continue;
        }
        // Only the bare name is the clock: in T.SYSDATE it is a column and stays. The call is
        // qualified with its schema, so it does not depend on the search path.
        if (parts.size() == 1 && equalsNoCase(n.text, "SYSDATE")) {
            out.push_back(makeWord("standin", n.space));
            out.push_back(makeOp(".", false));
            out.push_back(makeWord("sysdate", false));
            out.push_back(makeGroup({}, false));
            ++i;
            continue;
        }
        // Any other name is copied with its dots. Its argument group, if there is one, is picked
        // up by the next turn of the loop.
        for (std::size_t k = i; k <= last; ++k)
            out.push_back(std::move(seq[k]));
        i = last + 1;
    }
    seq = std::move(out);
}

// ---------------------------------------------------------------- SELECT levels

bool isClauseStart(const Seq &b, std::size_t i)
{
    // Most of these words count only as a pair, so a lone START or FOR does not cut the FROM or
    // WHERE part short.
    auto followedBy = [&](std::string_view w) { return i + 1 < b.size() && isWord(b[i + 1], w); };
    return ((isWord(b[i], "GROUP") || isWord(b[i], "ORDER") || isWord(b[i], "CONNECT")) && followedBy("BY"))
           || (isWord(b[i], "START") && followedBy("WITH")) || (isWord(b[i], "FOR") && followedBy("UPDATE"))
           || isWord(b[i], "HAVING");
}

bool isJoinWord(const Node &n)
{
    static constexpr std::string_view words[] = {"JOIN", "ON", "USING", "NATURAL", "CROSS",
                                                 "INNER", "LEFT", "RIGHT", "FULL", "OUTER"};
    return std::any_of(std::begin(words), std::end(words), [&](std::string_view w) { return isWord(n, w); });
}

// AND-conjuncts of a condition; the AND of BETWEEN and those inside CASE stay.
std::vector<Seq> splitConjuncts(Seq cond)
{
    // "A BETWEEN 1 AND 5 AND B = 2" gives two parts: the first AND belongs to BETWEEN and clears
    // the flag, the second separates. Parentheses are not entered, and an AND with nothing on one
    // side is refused.
    std::vector<Seq> parts(1);
    int caseDepth = 0;
    bool between = false;
    for (Node &n : cond) {
        if (isWord(n, "CASE"))
            ++caseDepth;
        else if (isWord(n, "END") && caseDepth > 0)
            --caseDepth;
        else if (isWord(n, "BETWEEN"))
            between = true;
        else if (isWord(n, "AND") && caseDepth == 0) {
            if (between) {
                between = false;
            } else {
                parts.emplace_back();
                continue;
            }
        }
        parts.back().push_back(std::move(n));
    }
    for (const Seq &p : parts)
        if (p.empty())
            fail("empty condition around AND");
    return parts;
}

bool hasTopLevelOr(const Seq &seq)
{
    return findTopLevelWord(seq, "OR") != std::string::npos;
}

// AND binds tighter than OR: "ROWNUM = 1 AND A = 1 OR B = 2" is
// "(ROWNUM = 1 AND A = 1) OR B = 2", so neither ROWNUM = 1 nor (+) is a
// conjunct of the whole WHERE clause, and taking it out as one (LIMIT 1, a
// join condition) would change the rows. Oracle refuses (+) there itself.
void checkNoTopLevelOr(const Seq &cond)
{
    // Looks at the top level only, and an OR within CASE ... END does not count. An OR in
    // parentheses is harmless here, since it is one conjunct as a whole.
    int caseDepth = 0;
    bool orFound = false;
    for (const Node &n : cond) {
        if (isWord(n, "CASE"))
            ++caseDepth;
        else if (isWord(n, "END") && caseDepth > 0)
            --caseDepth;
        else if (isWord(n, "OR") && caseDepth == 0)
            orFound = true;
    }
    if (!orFound)
        return;
    for (const Node &n : cond)
        if (isWord(n, "ROWNUM"))
            fail("ROWNUM" + at(n.pos) + " beside OR at the top level of the WHERE clause is not supported: "
                 "put the OR conditions in parentheses");
    // The caller comes here only for a clause with ROWNUM at this level or with (+), so without
    // ROWNUM it must be the marker.
    fail("(+) inside OR is not supported: the WHERE clause has OR at its top level");
}

// "(a (+) AND b)" as a whole conjunct: its parts are conjuncts of the level.
void flattenConjunct(Seq conj, std::vector<Seq> &out)
{
    // Opened only when there is a marker inside and no OR beside it; other parentheses keep their
    // meaning as one condition. Sub-queries stay closed, because their conditions belong to their
    // own level.
    if (conj.size() == 1 && conj[0].group && !isQueryGroup(conj[0]) && containsKind(conj[0].kids, Kind::OuterJoin)
        && !hasTopLevelOr(conj[0].kids)) {
        for (Seq &part : splitConjuncts(std::move(conj[0].kids)))
            flattenConjunct(std::move(part), out);
        return;
    }
    out.push_back(std::move(conj));
}

// One entry of the FROM list and how columns can refer to it: by alias if it has one, otherwise by
// its table name. A sub-query without an alias has neither and cannot be matched.
struct FromItem {
    Seq nodes;
    std::string alias;                // upper case for plain names
    std::vector<std::string> name;    // parts, when there is no alias
};

// Unquoted names are compared in upper case, so that c.id and C.ID lead to the same table.
std::string nameKey(const Node &n)
{
    return n.kind == Kind::Word ? upper(n.text) : n.text;
}

FromItem describeItem(Seq nodes)
{
    FromItem item;
    item.nodes = std::move(nodes);
    const Seq &s = item.nodes;
    // A final name that does not follow a dot is an alias. In KORVA.CLIENTE C that is C; in
    // KORVA.CLIENTE the last name follows a dot, so both parts are kept as the table name.
    if (s.size() >= 2 && isName(s.back()) && !isOp(s[s.size() - 2], ".")) {
        item.alias = nameKey(s.back());
    } else {
        for (std::size_t k = 0; k < s.size(); k += 2) {
            if (!isName(s[k]) || (k + 1 < s.size() && !isOp(s[k + 1], ".")))
                return item;   // not a plain table name: reachable only by alias
            item.name.push_back(nameKey(s[k]));
        }
    }
    return item;
}

// Finds the table a column qualifier stands for, as an index, or npos when none matches. Two
// matches throw, since the join would have to guess between them.
std::size_t findItem(const std::vector<FromItem> &items, const std::vector<std::string> &qualifier)
{
    std::size_t found = std::string::npos;
    for (std::size_t k = 0; k < items.size(); ++k) {
        const FromItem &it = items[k];
        // An alias hides the table name, as in SQL itself. Without an alias, KORVA.CLIENTE can be
        // named in full or as CLIENTE alone.
        const bool match = !it.alias.empty()
                               ? qualifier.size() == 1 && qualifier[0] == it.alias
                               : !it.name.empty()
                                     && (qualifier == it.name
                                         || (qualifier.size() == 1 && qualifier[0] == it.name.back()));
        if (match) {
            if (found != std::string::npos)
                fail("(+) on " + qualifier.back() + ", which names more than one table of the FROM list");
            found = k;
        }
    }
    return found;
}

// Every FROM item that a qualified column in seq names.
void referencedItems(const Seq &seq, const std::vector<FromItem> &items, std::vector<bool> &refs)
{
    for (std::size_t i = 0; i < seq.size(); ++i) {
        const Node &n = seq[i];
        if (n.group) {
            referencedItems(n.kids, items, refs);
            continue;
        }
        // Later parts of a dotted name were already read with its first part, so they are not
        // taken as the start of another.
        if (!isName(n) || (i > 0 && isOp(seq[i - 1], ".")))
            continue;
        std::vector<std::string> parts{nameKey(n)};
        std::size_t j = i;
        while (j + 2 < seq.size() && isOp(seq[j + 1], ".") && isName(seq[j + 2])) {
            j += 2;
            parts.push_back(nameKey(seq[j]));
        }
        // The last part is the column, so only shorter prefixes are tried: KORVA.CLIENTE.ID tries
        // KORVA, then KORVA.CLIENTE.
        for (std::size_t len = 1; len < parts.size(); ++len) {
            std::vector<std::string> qual(parts.begin(), parts.begin() + static_cast<std::ptrdiff_t>(len));
            std::size_t k = std::string::npos;
            try {
                k = findItem(items, qual);
            } catch (const TranslationError &) {
                // an ambiguous name only matters where it carries (+)
            }
            if (k != std::string::npos)
                refs[k] = true;
        }
    }
}

// The FROM item whose column carries each (+) of seq; all must agree.
void markerTargets(const Seq &seq, const std::vector<FromItem> &items, std::vector<std::size_t> &targets)
{
    for (std::size_t i = 0; i < seq.size(); ++i) {
        const Node &n = seq[i];
        if (n.group) {
            markerTargets(n.kids, items, targets);
            continue;
        }
        if (n.kind != Kind::OuterJoin)
            continue;
        // The marker is read backwards, so a name has to stand directly before it; on an
        // expression such as (A + B) (+) there is no column to trace.
        if (i == 0 || !isName(seq[i - 1]))
            fail("(+)" + at(n.pos) + " does not follow a column name");
        std::vector<std::string> parts{nameKey(seq[i - 1])};
        // Walks back over the dots. In C.ID (+) it starts at ID and adds C in front, which gives
        // the parts C and ID.
        std::size_t j = i - 1;
        while (j >= 2 && isOp(seq[j - 1], ".") && isName(seq[j - 2])) {
            j -= 2;
            parts.insert(parts.begin(), nameKey(seq[j]));
        }
        if (parts.size() < 2)
            fail("(+)" + at(n.pos) + " on the unqualified column " + seq[i - 1].text
                 + ": write the table alias before the column");
        // Dropping the column leaves the qualifier, the form that findItem() compares.
        parts.pop_back();
        const std::size_t k = findItem(items, parts);
        if (k == std::string::npos)
            fail("(+)" + at(n.pos) + " on a column of " + parts.back() + ", which is not in the FROM list");
        targets.push_back(k);
    }
}

// Works down into the groups, but only along those that hold a marker. An OR in parentheses
// without one, beside a marked column, is allowed.
void checkNoOrAroundMarker(const Seq &seq)
{
    if (!containsKind(seq, Kind::OuterJoin))
        return;
    if (hasTopLevelOr(seq))
        fail("(+) inside OR is not supported");
    for (const Node &n : seq)
        if (n.group)
            checkNoOrAroundMarker(n.kids);
}

void checkOneSide(const Seq &conj)
{
    static constexpr std::string_view comparisons[] = {"=", "<>", "!=", "^=", "<", ">", "<=", ">="};
    for (std::size_t i = 0; i < conj.size(); ++i) {
        const bool cmp = std::any_of(std::begin(comparisons), std::end(comparisons),
                                     [&](std::string_view op) { return isOp(conj[i], op); })
                         || isWord(conj[i], "LIKE");
        if (!cmp)
            continue;
        const Seq left(conj.begin(), conj.begin() + static_cast<std::ptrdiff_t>(i));
        const Seq right(conj.begin() + static_cast<std::ptrdiff_t>(i) + 1, conj.end());
        if (containsKind(left, Kind::OuterJoin) && containsKind(right, Kind::OuterJoin))
            fail("(+) on both sides of a condition is not supported");
        return;
    }
}

// Once a condition stands in an ON clause the join itself says which side is optional, and "(+)"
// would be a syntax error in PostgreSQL.
void removeMarkers(Seq &seq)
{
    std::erase_if(seq, [](const Node &n) { return !n.group && n.kind == Kind::OuterJoin; });
    for (Node &n : seq)
        if (n.group)
            removeMarkers(n.kids);
}

bool hasAggregation(const Seq &seq)
{
    static constexpr std::string_view aggregates[] = {"COUNT",  "SUM",      "MIN",       "MAX",
                                                      "AVG",    "LISTAGG",  "WM_CONCAT", "STDDEV",
                                                      "MEDIAN", "VARIANCE", "XMLAGG"};
    for (std::size_t i = 0; i < seq.size(); ++i) {
        const Node &n = seq[i];
        if (n.group) {
            // Other groups are entered, so an aggregate inside a function's arguments is found. An
            // aggregate in a sub-query belongs to that query and does not group this level.
            if (!isQueryGroup(n) && hasAggregation(n.kids))
                return true;
            continue;
        }
        // A function computed over a window has OVER beside it, whatever its name, so the word
        // alone is enough.
        if (isWord(n, "OVER"))
            return true;
        if (i + 1 < seq.size() && seq[i + 1].group
            && std::any_of(std::begin(aggregates), std::end(aggregates),
                           [&](std::string_view a) { return isWord(n, a); }))
            return true;
    }
    return false;
}

// Matches exactly these three nodes. ROWNUM <= 1 or 1 = ROWNUM is not recognised, stays in the
// condition and is refused later by checkLeftovers().
bool isRownumEqualsOne(const Seq &conj)
{
    return conj.size() == 3 && isWord(conj[0], "ROWNUM") && isOp(conj[1], "=") && !conj[2].group
           && conj[2].kind == Kind::Number && conj[2].text == "1";
}

void appendWithSpace(Seq &out, Seq part)
{
    if (part.empty())
        return;
    part.front().space = true;
    for (Node &n : part)
        out.push_back(std::move(n));
}

void appendJoined(Seq &out, std::vector<Seq> parts, std::string_view word)
{
    for (std::size_t k = 0; k < parts.size(); ++k) {
        if (k)
            out.push_back(makeWord(std::string(word)));
        appendWithSpace(out, std::move(parts[k]));
    }
}

// Optional tables go after all required ones (an ON may name any of those),
// and after every optional table their ON names.
std::vector<std::size_t> leftJoinOrder(const std::vector<FromItem> &items,
                                       const std::vector<std::vector<Seq>> &onConds)
{
    // deps[k][d] says that the ON of table k names table d. Required tables count as placed from
    // the start, which satisfies any dependency on them.
    const std::size_t n = items.size();
    std::vector<std::vector<bool>> deps(n, std::vector<bool>(n, false));
    std::vector<bool> placed(n, true);
    std::size_t pending = 0;
    for (std::size_t k = 0; k < n; ++k) {
        if (onConds[k].empty())
            continue;
        placed[k] = false;
        ++pending;
        for (const Seq &c : onConds[k])
            referencedItems(c, items, deps[k]);
        // A table naturally names itself in its own ON; left in, that would make it wait for
        // itself forever.
        deps[k][k] = false;
    }
    // Without a required table there would be nothing for the first LEFT JOIN to attach to.
    if (pending == n)
        fail("(+) makes every table of the FROM list optional");
    std::vector<std::size_t> order;
    while (order.size() < pending) {
        std::size_t next = n;
        // Takes the first ready table and then starts over. With A required and FROM A, C, B,
        // where C's ON names B and B's names A, C has to wait, B is placed, then C.
        for (std::size_t k = 0; k < n && next == n; ++k) {
            if (placed[k])
                continue;
            bool ready = true;
            for (std::size_t d = 0; d < n; ++d)
                ready = ready && (!deps[k][d] || placed[d]);
            if (ready)
                next = k;
        }
        // Tables are left but none is ready, as when B's ON names C and C's names B.
        if (next == n)
            fail("(+) conditions make optional tables depend on each other in a cycle");
        placed[next] = true;
        order.push_back(next);
    }
    return order;
}

// The FROM clause of a level whose WHERE has (+): required items CROSS JOINed,
// then each optional one LEFT JOINed ON its (+) conditions, which leave conjuncts.
Seq joinOptionalItems(std::vector<Seq> itemNodes, std::vector<Seq> &conjuncts)
{
    // Turns FROM A, B, C WHERE A.ID = B.ID (+) AND A.X = C.X into FROM A CROSS JOIN C LEFT JOIN B
    // ON A.ID = B.ID, and leaves A.X = C.X for WHERE. Commas would not do between the required
    // tables: JOIN binds tighter than a comma, so the ON could not name A.
    std::vector<FromItem> items;
    for (Seq &nodes : itemNodes)
        items.push_back(describeItem(std::move(nodes)));

    std::vector<Seq> flat;
    for (Seq &c : conjuncts)
        flattenConjunct(std::move(c), flat);
    std::vector<Seq> kept;
    // One list of conditions per table, at the same index as items. A table whose list stays empty
    // is a required one.
    std::vector<std::vector<Seq>> onConds(items.size());
    for (Seq &c : flat) {
        if (!containsKind(c, Kind::OuterJoin)) {
            kept.push_back(std::move(c));
            continue;
        }
        checkNoOrAroundMarker(c);
        checkOneSide(c);
        // Not empty after the call: the condition has a marker, and markerTargets() either finds
        // its table or throws. front() below relies on this.
        std::vector<std::size_t> targets;
        markerTargets(c, items, targets);
        for (std::size_t t : targets)
            if (t != targets.front())
                fail("(+) on two different optional tables in one condition is not supported");
        removeMarkers(c);
        // A filter such as B.TIPO (+) = 'X' goes to ON as well. In WHERE it would discard the rows
        // for which B has no match.
        onConds[targets.front()].push_back(std::move(c));
    }
    const std::vector<std::size_t> order = leftJoinOrder(items, onConds);

    Seq from;
    bool first = true;
    for (std::size_t k = 0; k < items.size(); ++k) {
        if (!onConds[k].empty())
            continue;
        if (!first) {
            from.push_back(makeWord("CROSS"));
            from.push_back(makeWord("JOIN"));
        }
        appendWithSpace(from, std::move(items[k].nodes));
        first = false;
    }
    // The order comes from leftJoinOrder(), so each ON names only tables already written or its
    // own.
    for (std::size_t k : order) {
        from.push_back(makeWord("LEFT"));
        from.push_back(makeWord("JOIN"));
        appendWithSpace(from, std::move(items[k].nodes));
        from.push_back(makeWord("ON"));
        appendJoined(from, std::move(onConds[k]), "AND");
    }
    // Gives the caller the conditions that stay in WHERE. This may be none, and the clause then
    // disappears.
    conjuncts = std::move(kept);
    return from;
}

// LIMIT acts after grouping, DISTINCT and analytic functions, ROWNUM before
// them: with any of those the rows would differ.
void checkRownumLevel(const Seq &b, std::size_t from)
{
    // b[0] is SELECT, so this is the text between it and FROM, where DISTINCT stands first if it
    // is there.
    const Seq selectList(b.begin() + 1, b.begin() + static_cast<std::ptrdiff_t>(from));
    bool grouped = findTopLevelWord(b, "HAVING") != std::string::npos
                   || (!selectList.empty() && (isWord(selectList[0], "DISTINCT") || isWord(selectList[0], "UNIQUE")));
    for (std::size_t i = 0; i + 1 < b.size(); ++i)
        grouped = grouped || (isWord(b[i], "GROUP") && isWord(b[i + 1], "BY"));
    if (grouped || hasAggregation(selectList))
        fail("ROWNUM = 1 in a SELECT with DISTINCT, GROUP BY, aggregate or analytic functions is not "
             "supported: put the ROWNUM condition in an inner SELECT");
}

// One SELECT of a query (a UNION branch or the whole of it).
void processSelectLevel(Seq &b, Context &ctx, bool rownumAllowed, bool &wantLimit)
{
    // The value b.size() also means "end not found yet", which is how the tests below tell whether
    // a part is still open.
    const std::size_t npos = std::string::npos;
    std::size_t from = npos, where = npos;
    std::size_t fromEnd = b.size(), whereEnd = b.size();
    for (std::size_t i = 1; i < b.size(); ++i) {
        // "IS [NOT] DISTINCT FROM" is a comparison, not the FROM clause.
        const bool distinctFrom = i >= 2 && isWord(b[i - 1], "DISTINCT")
                                  && (isWord(b[i - 2], "IS") || isWord(b[i - 2], "NOT"));
        if (from == npos && isWord(b[i], "FROM") && !distinctFrom) {
            from = i;
        } else if (from != npos && where == npos && fromEnd == b.size() && isWord(b[i], "WHERE")) {
            where = i;
            // WHERE begins where the FROM list ends, so one position serves for both.
            fromEnd = i;
        } else if (isClauseStart(b, i)) {
            if (from != npos && where == npos && fromEnd == b.size())
                fromEnd = i;
            if (where != npos && whereEnd == b.size())
                whereEnd = i;
        }
    }
    // A SELECT without FROM has no tables to join, so it is left as it stands.
    if (from == npos) {
        if (containsKind(b, Kind::OuterJoin))
            fail("(+) in a SELECT without FROM");
        return;
    }

    // FROM items, each with its sub-queries given an alias where Oracle let them go without.
    std::vector<Seq> itemNodes;
    // The original commas are kept for their spacing, in case the FROM list goes back unchanged.
    std::vector<Node> commas;
    itemNodes.emplace_back();
    for (std::size_t i = from + 1; i < fromEnd; ++i) {
        if (isOp(b[i], ",")) {
            commas.push_back(b[i]);
            itemNodes.emplace_back();
        } else {
            itemNodes.back().push_back(std::move(b[i]));   // the FROM clause is rebuilt from the items
        }
    }
    bool ansiJoins = false;
    for (Seq &item : itemNodes) {
        if (item.empty())
            fail("empty item in a FROM list");
        for (std::size_t k = 0; k < item.size(); ++k) {
            ansiJoins = ansiJoins || isJoinWord(item[k]);
            if (!isQueryGroup(item[k]))
                continue;
            // A sub-query counts as a table only at the start of an item or behind JOIN or
            // LATERAL; elsewhere, as in an ON condition, an alias would be an error. FROM (SELECT
            // ...) becomes FROM (SELECT ...) sq1.
            const bool atStart = k == 0 || isWord(item[k - 1], "JOIN") || isWord(item[k - 1], "LATERAL");
            const bool noAlias = k + 1 == item.size() || isJoinWord(item[k + 1]);
            if (atStart && noAlias)
                item.insert(item.begin() + static_cast<std::ptrdiff_t>(k) + 1, makeWord(ctx.newAlias()));
        }
    }

    std::vector<Seq> conjuncts;
    if (where != npos && where + 1 == whereEnd)
        fail("empty WHERE clause" + at(b[where].pos));
    // Most levels have neither (+) nor ROWNUM: their WHERE stays as it is.
    bool whereNeedsWork = false;
    for (std::size_t i = where + 1; where != npos && i < whereEnd; ++i)
        whereNeedsWork = whereNeedsWork || isWord(b[i], "ROWNUM")
                         || (b[i].group ? containsKind(b[i].kids, Kind::OuterJoin) : b[i].kind == Kind::OuterJoin);
    if (whereNeedsWork) {
        // A copy, because the original nodes are still written out if no condition turns out to be
        // taken from the clause.
        Seq cond(b.begin() + static_cast<std::ptrdiff_t>(where) + 1, b.begin() + static_cast<std::ptrdiff_t>(whereEnd));
        checkNoTopLevelOr(cond);
        conjuncts = splitConjuncts(std::move(cond));
    }
    bool whereChanged = false;

    if (rownumAllowed) {
        const std::size_t before = conjuncts.size();
        // Repeated ROWNUM = 1 conditions go together and still make a single LIMIT. Where it is
        // not allowed, the condition stays for checkLeftovers() to refuse.
        std::erase_if(conjuncts, isRownumEqualsOne);
        if (conjuncts.size() != before) {
            checkRownumLevel(b, from);
            wantLimit = true;
            whereChanged = true;
        }
    }

    Seq fromPart;
    const bool hasMarkers = std::any_of(conjuncts.begin(), conjuncts.end(),
                                        [](const Seq &c) { return containsKind(c, Kind::OuterJoin); });
    if (hasMarkers) {
        // The rebuild treats an item as one table, with a name or alias for (+) to refer to, and
        // an item with joins of its own has several.
        if (ansiJoins)
            fail("(+) in a FROM list that already has ANSI joins is not supported");
        fromPart = joinOptionalItems(std::move(itemNodes), conjuncts);
        whereChanged = true;
    } else {
        // Without (+) the list goes back as it came, apart from the aliases added above.
        for (std::size_t k = 0; k < itemNodes.size(); ++k) {
            if (k)
                fromPart.push_back(std::move(commas[k - 1]));
            for (Node &n : itemNodes[k])
                fromPart.push_back(std::move(n));
        }
    }

    // Everything up to and including FROM is taken over; the nodes behind it have been moved into
    // the items.
    Seq out(std::make_move_iterator(b.begin()),
            std::make_move_iterator(b.begin() + static_cast<std::ptrdiff_t>(from) + 1));
    for (Node &n : fromPart)
        out.push_back(std::move(n));
    if (where != npos) {
        if (!whereChanged) {
            out.insert(out.end(), std::make_move_iterator(b.begin() + static_cast<std::ptrdiff_t>(where)),
                       std::make_move_iterator(b.begin() + static_cast<std::ptrdiff_t>(whereEnd)));
        } else if (!conjuncts.empty()) {
            out.push_back(std::move(b[where]));
            out.back().space = true;
            appendJoined(out, std::move(conjuncts), "AND");
        }
    }
    // What follows FROM and WHERE, such as GROUP BY or ORDER BY, is copied unchanged, with a blank
    // in front because the part before it may be new.
    const std::size_t restStart = where != npos ? whereEnd : fromEnd;
    for (std::size_t i = restStart; i < b.size(); ++i) {
        out.push_back(std::move(b[i]));
        if (i == restStart)
            out.back().space = true;
    }
    b = std::move(out);
}

// The query part of seq (from its first SELECT), branch by branch.
void processQuery(Seq &seq, std::size_t selectAt, Context &ctx, bool outermost, bool &wantLimit)
{
    // What stands before the first SELECT is kept as it is, for example INSERT INTO T (A, B) or
    // the WITH list, whose groups processSeq() has already handled.
    Seq out(std::make_move_iterator(seq.begin()),
            std::make_move_iterator(seq.begin() + static_cast<std::ptrdiff_t>(selectAt)));
    std::vector<Seq> branches(1);
    std::vector<Seq> separators;
    for (std::size_t i = selectAt; i < seq.size(); ++i) {
        Node &n = seq[i];
        // Refused explicitly, since PostgreSQL does not know the word as a set operator.
        if (isWord(n, "MINUS"))
            fail("MINUS is not supported");
        if (isWord(n, "UNION") || isWord(n, "INTERSECT") || isWord(n, "EXCEPT")) {
            Seq sep{std::move(n)};
            if (i + 1 < seq.size() && (isWord(seq[i + 1], "ALL") || isWord(seq[i + 1], "DISTINCT")))
                sep.push_back(std::move(seq[++i]));
            separators.push_back(std::move(sep));
            branches.emplace_back();
            continue;
        }
        branches.back().push_back(std::move(n));
    }
    for (std::size_t k = 0; k < branches.size(); ++k) {
        Seq &br = branches[k];
        // A branch in parentheses starts with a group, not SELECT, and was already processed as
        // one. ROWNUM = 1 is allowed only for a lone branch, because the LIMIT at the statement's
        // end would cut the whole union.
        if (!br.empty() && isWord(br.front(), "SELECT"))
            processSelectLevel(br, ctx, outermost && branches.size() == 1, wantLimit);
        if (k)
            for (Node &n : separators[k - 1])
                out.push_back(std::move(n));
        for (Node &n : br)
            out.push_back(std::move(n));
    }
    seq = std::move(out);
}

// Handles one nesting level after the levels inside it. The flag outermost is true only for the
// call from translateStatement(), and wantLimit carries a ROWNUM = 1 found there back to it.
void processSeq(Seq &seq, Context &ctx, bool outermost, bool &wantLimit)
{
    for (Node &n : seq) {
        if (n.group) {
            // Only there to fill the parameter: with outermost false no level sets it.
            bool innerLimit = false;
            processSeq(n.kids, ctx, false, innerLimit);
        }
    }
    // Joins and ROWNUM are settled on the level as Oracle wrote it, before
    // its functions are rewritten.
    const std::size_t select = findTopLevelWord(seq, "SELECT");
    if (select != std::string::npos)
        processQuery(seq, select, ctx, outermost, wantLimit);
    rewriteExpressions(seq);
}

// Runs last, so whatever it finds is something no earlier step took over. Refusing it here names
// the construct and its position instead of leaving the server to report a syntax error.
void checkLeftovers(const Seq &seq)
{
    for (const Node &n : seq) {
        if (n.group) {
            checkLeftovers(n.kids);
        } else if (n.kind == Kind::OuterJoin) {
            fail("(+)" + at(n.pos)
                 + " outside the WHERE clause of a SELECT with a comma-separated FROM list is not supported");
        } else if (isWord(n, "ROWID")) {
            fail("ROWID" + at(n.pos) + " has no PostgreSQL counterpart and is not supported");
        } else if (isWord(n, "ROWNUM")) {
            fail("ROWNUM" + at(n.pos)
                 + " is only supported as the condition ROWNUM = 1 in the WHERE clause of the outermost SELECT");
        }
    }
}

// ---------------------------------------------------------------- statements

std::string translateStatement(Seq stmt)
{
    if (stmt.empty())
        fail("empty statement");
    if (isWord(stmt[0], "MERGE"))
        fail("MERGE is not supported");
    // Oracle lets DELETE go without FROM.
    if (isWord(stmt[0], "DELETE") && (stmt.size() < 2 || !isWord(stmt[1], "FROM")))
        stmt.insert(stmt.begin() + 1, makeWord("FROM"));
    Context ctx;
    // Gathered before any rewriting, so that a new alias cannot coincide with a word already used
    // anywhere in the statement.
    collectWords(stmt, ctx.usedWords);
    bool wantLimit = false;
    processSeq(stmt, ctx, true, wantLimit);
    checkLeftovers(stmt);
    // Written at the very end, behind any ORDER BY: SELECT NOME FROM CLIENTE WHERE ROWNUM = 1
    // becomes SELECT NOME FROM CLIENTE LIMIT 1.
    if (wantLimit) {
        stmt.push_back(makeWord("LIMIT"));
        Node one;
        one.kind = Kind::Number;
        one.text = "1";
        one.space = true;
        stmt.push_back(std::move(one));
    }
    return text(stmt);
}

bool isDml(const Seq &s)
{
    return !s.empty() && (isWord(s[0], "INSERT") || isWord(s[0], "UPDATE") || isWord(s[0], "DELETE"));
}

// "name", "a.b", "a.b.c", each with or without one argument list.
bool isProcedureCall(const Seq &s)
{
    // These begin a PL/SQL or SQL statement, so COMMIT or NULL alone in a block is not mistaken
    // for a procedure without arguments.
    static constexpr std::string_view plsqlWords[] = {
        "NULL", "IF", "LOOP", "FOR", "WHILE", "RETURN", "RAISE", "EXECUTE", "COMMIT", "ROLLBACK",
        "SAVEPOINT", "SELECT", "DECLARE", "BEGIN", "END", "GOTO", "EXIT", "CASE", "OPEN", "CLOSE",
        "FETCH", "LOCK", "MERGE", "SET", "WITH", "CALL"};
    if (s.empty() || s[0].group || s[0].kind != Kind::Word)
        return false;
    if (std::any_of(std::begin(plsqlWords), std::end(plsqlWords), [&](std::string_view w) { return isWord(s[0], w); }))
        return false;
    const std::size_t last = dottedName(s, 0).back();
    // Nothing may follow the name except one group; an assignment such as X := 1 therefore does
    // not pass.
    return last + 1 == s.size() || (last + 2 == s.size() && s[last + 1].group);
}

Translation translateBlock(const Seq &root)
{
    static const std::string unsupported =
        "PL/SQL block not supported: only BEGIN <procedure call>; END;, BEGIN <INSERT/UPDATE/DELETE>; END; "
        "and BEGIN <INSERT/UPDATE/DELETE>; COMMIT; END; are";
    // For BEGIN P(1); END; the six nodes lose the last ';', END is then at index 4, and the body
    // is P, its arguments and a ';'.
    std::size_t end = root.size();
    if (end > 0 && isOp(root[end - 1], ";"))
        --end;
    if (end < 2 || !isWord(root[end - 1], "END"))
        fail("PL/SQL block without END");
    const Seq body(root.begin() + 1, root.begin() + static_cast<std::ptrdiff_t>(end) - 1);
    std::vector<Seq> stmts = splitTopLevel(body, ";");
    // Splitting after a final ';' leaves one empty part, which is how the missing semicolon is
    // noticed. That part is then dropped; an empty one elsewhere is an error.
    if (!stmts.back().empty())
        fail("PL/SQL block: the last statement before END has no ';'");
    stmts.pop_back();
    for (const Seq &s : stmts)
        if (s.empty())
            fail(unsupported);
    // The COMMIT is not sent as SQL. It becomes the second member of the result, which the
    // connection reads as commitAfter and acts on once the statement has run.
    const bool withCommit = stmts.size() == 2 && stmts[1].size() == 1 && isWord(stmts[1][0], "COMMIT");
    if (stmts.size() == 1 || withCommit) {
        Seq s = stmts[0];
        if (isDml(s))
            return {translateStatement(std::move(s)), withCommit};
        if (!withCommit && isProcedureCall(s)) {
            // CALL requires parentheses, even for a procedure without arguments.
            if (!s.back().group)
                s.push_back(makeGroup({}, false));
            s.front().space = true;
            // With CALL in front, the ordinary translation can rename a package routine: BEGIN
            // KORVA.PKG_NOTA.GRAVA(1); END; gives CALL korva.pkg_nota__grava(1).
            s.insert(s.begin(), makeWord("CALL", false));
            return {translateStatement(std::move(s)), false};
        }
    }
    fail(unsupported);
}

// Works on the raw text, before tokens exist, so that a SET ROLE goes to the translator whose
// messages hold nothing of the input, even if its quotes are broken.
bool startsWithSetRole(std::string_view sql)
{
    std::size_t i = 0;
    auto skipSpace = [&] {
        while (i < sql.size() && isSpace(static_cast<unsigned char>(sql[i])))
            ++i;
    };
    auto word = [&](std::string_view w) {
        if (sql.size() - i < w.size() || !equalsNoCase(sql.substr(i, w.size()), w))
            return false;
        i += w.size();
        // The character after the match must not continue a name, so SETTING is not read as SET.
        return i == sql.size() || !isIdentChar(static_cast<unsigned char>(sql[i]));
    };
    skipSpace();
    if (!word("SET"))
        return false;
    const std::size_t afterSet = i;
    skipSpace();
    // At least one blank has to separate the two words.
    return i > afterSet && word("ROLE");
}

// Messages here never quote the input: it carries the role's password.
Translation translateSetRole(std::string_view sql)
{
    static const std::string shape = "SET ROLE: only SET ROLE <role> [IDENTIFIED BY <password>] is supported";
    Seq t;
    // The tokenizer's message is replaced by a fixed one, which keeps to the rule above.
    try {
        t = tokenize(sql);
    } catch (const TranslationError &) {
        fail("SET ROLE: the statement cannot be read (unterminated quote or comment)");
    }
    if (!t.empty() && isOp(t.back(), ";"))
        t.pop_back();
    // Counted in tokens: SET ROLE NAME is three, and IDENTIFIED BY with its password makes six.
    // Checking the count first also makes reading t[2] valid.
    const bool roleOnly = t.size() == 3;
    const bool withPassword = t.size() == 6 && isWord(t[3], "IDENTIFIED") && isWord(t[4], "BY")
                              && (isName(t[5]) || t[5].kind == Kind::String || t[5].kind == Kind::Number);
    if (!(roleOnly || withPassword) || !isName(t[2]))
        fail(shape);
    // The password is left out, as PostgreSQL's SET ROLE has no place for one.
    return {"SET ROLE " + t[2].text, false};
}

} // namespace

// Translates exactly one statement. The second member of the result is true only for a block that
// ends in COMMIT.
Translation translateOracleToPostgres(std::string_view oracleSql)
{
    // Decided before tokenizing, since an error from the general path could show parts of the
    // text.
    if (startsWithSetRole(oracleSql))
        return translateSetRole(oracleSql);
    Seq root = buildTree(tokenize(oracleSql));
    if (root.empty())
        fail("empty statement");
    if (isWord(root[0], "DECLARE"))
        fail("PL/SQL block with DECLARE is not supported");
    if (isWord(root[0], "BEGIN"))
        return translateBlock(root);
    // A client's final semicolon is dropped, because a LIMIT may still have to follow. A block has
    // gone its own way by now and handles its own.
    if (isOp(root.back(), ";"))
        root.pop_back();
    // Any other semicolon at the top level means a second statement; those inside literals are
    // part of a string token and do not count.
    for (const Node &n : root)
        if (isOp(n, ";"))
            fail("more than one statement: ';'" + at(n.pos));
    return {translateStatement(std::move(root)), false};
}

} // namespace rastro::db
