// The Oracle-to-PostgreSQL translation: any text is translated or refused
// with TranslationError, never anything else. A translation is readable text
// (quotes closed, parentheses balanced, no comment opened by joining tokens),
// keeps every :NAME parameter and adds none, and is the same every time. A
// refused SET ROLE never quotes the statement (it carries a password).

#include "fuzz/fuzz_support.h"
#include "platform/db/oracle_dialect.h"

#include <set>
#include <string>
#include <string_view>

using namespace rastro;

namespace {

bool identStart(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c >= 0x80;
}
bool identChar(unsigned char c)
{
    return identStart(c) || (c >= '0' && c <= '9') || c == '$' || c == '#';
}
bool paramChar(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}
bool blank(unsigned char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// The parameters of a statement, outside literals, quoted names and
// comments; false when a literal, quoted name or comment is left open or a
// parenthesis unmatched.
bool scan(std::string_view s, std::set<std::string> &params)
{
    int depth = 0;
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        const char next = i + 1 < s.size() ? s[i + 1] : '\0';
        if (c == '-' && next == '-') {
            const std::size_t eol = s.find('\n', i);
            i = eol == std::string_view::npos ? s.size() : eol + 1;
        } else if (c == '/' && next == '*') {
            const std::size_t end = s.find("*/", i + 2);
            if (end == std::string_view::npos) return false;
            i = end + 2;
        } else if (c == '\'' || c == '"') {
            std::size_t j = i + 1;
            for (;;) {
                j = s.find(char(c), j);
                if (j == std::string_view::npos) return false;
                if (j + 1 < s.size() && s[j + 1] == char(c)) {
                    j += 2;
                    continue;
                }
                break;
            }
            i = j + 1;
        } else if (identStart(c) || (c >= '0' && c <= '9')) {
            // Names and numbers: a ':' inside them would be read after them.
            while (i < s.size() && (identChar(static_cast<unsigned char>(s[i])))) ++i;
        } else if (c == ':' && paramChar(static_cast<unsigned char>(next))) {
            std::size_t j = i + 1;
            while (j < s.size() && paramChar(static_cast<unsigned char>(s[j]))) ++j;
            params.insert(std::string(s.substr(i, j - i)));
            i = j;
        } else {
            if (c == '(') ++depth;
            if (c == ')' && --depth < 0) return false;
            ++i;
        }
    }
    return depth == 0;
}

bool isSetRole(std::string_view s)
{
    std::size_t i = 0;
    const auto skip = [&] {
        const std::size_t before = i;
        while (i < s.size() && blank(static_cast<unsigned char>(s[i]))) ++i;
        return i > before;
    };
    const auto word = [&](std::string_view w) {
        if (s.size() - i < w.size()) return false;
        for (std::size_t k = 0; k < w.size(); ++k)
            if ((s[i + k] & ~0x20) != w[k]) return false;
        i += w.size();
        return i == s.size() || !identChar(static_cast<unsigned char>(s[i]));
    };
    skip();
    return word("SET") && skip() && word("ROLE");
}

QString shownSql(std::string_view s)
{
    return fuzz::shown(QString::fromLatin1(s.data(), qsizetype(s.size())));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string_view sql(reinterpret_cast<const char *>(data), size);
    db::Translation t;
    try {
        t = db::translateOracleToPostgres(sql);
    } catch (const db::TranslationError &e) {
        if (isSetRole(sql)) {
            const std::string m = e.what();
            fuzz::require(m.rfind("SET ROLE: ", 0) == 0 && m.find(':', 10) == std::string::npos &&
                              m.find('\'') == std::string::npos && m.find('"') == std::string::npos,
                          "a refused SET ROLE names no part of the statement",
                          shownSql(sql) + "\n" + QString::fromStdString(m));
        }
        return 0;
    }
    std::set<std::string> in, out;
    const bool inReadable = scan(sql, in);
    fuzz::require(scan(t.sql, out), "the translation is readable text", shownSql(sql) + "\n-> " + shownSql(t.sql));
    if (inReadable)
        fuzz::require(in == out, "the translation keeps the parameters, adds none",
                      shownSql(sql) + "\n-> " + shownSql(t.sql));
    const db::Translation again = db::translateOracleToPostgres(sql);
    fuzz::require(again.sql == t.sql && again.commitAfter == t.commitAfter, "the same text translates the same",
                  shownSql(sql));
    return 0;
}
