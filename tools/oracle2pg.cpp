// oracle2pg: prints the PostgreSQL text of the Oracle statement on stdin.

#include "platform/db/oracle_dialect.h"

#include <exception>
#include <iostream>
#include <iterator>
#include <string>

// Reads standard input to its end, translates it as one statement and prints the result, with an
// extra SQL comment line when a commit must follow. Exit code 1 means the translator refused the
// statement, 2 another exception.
int main()
{
    const std::string input{std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
    try {
        const rastro::db::Translation t = rastro::db::translateOracleToPostgres(input);
        std::cout << t.sql << '\n';
        if (t.commitAfter)
            std::cout << "-- commit after\n";
        return 0;
    } catch (const rastro::db::TranslationError &e) {
        std::cerr << "oracle2pg: " << e.what() << '\n';
        return 1;
    } catch (const std::exception &e) {
        std::cerr << "oracle2pg: internal error: " << e.what() << '\n';
        return 2;
    }
}
