#pragma once
// Oracle SQL as the module writes it, rewritten for the PostgreSQL stand-in.

#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>

namespace rastro::db {

// A construct the rewriting does not know, or text it cannot read
// (unbalanced parentheses, an unterminated string). The message names it.
class TranslationError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Translation {
    std::string sql;            // PostgreSQL text; :NAME parameters kept as they were
    bool commitAfter = false;   // the Oracle block ended in COMMIT: the caller commits
};

// Throws TranslationError. Pure: no database, no state.
Translation translateOracleToPostgres(std::string_view oracleSql);

// Each distinct text translated once. Not thread-safe: one per connection.
class DialectCache {
public:
    const Translation &translate(const std::string &oracleSql);
    std::size_t size() const { return cache_.size(); }

private:
    std::unordered_map<std::string, Translation> cache_;
};

} // namespace rastro::db
