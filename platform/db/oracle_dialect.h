#pragma once
// Oracle SQL as the module writes it, rewritten for the PostgreSQL stand-in.

#include <stdexcept>
#include <string>
#include <string_view>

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

// Throws TranslationError. Pure: no database, no state. Connection keeps
// each text's translation, so a statement is translated once.
Translation translateOracleToPostgres(std::string_view oracleSql);

} // namespace rastro::db
