#include "library/statement_catalog.h"

namespace rastro {

db::StatementList allStatements()
{
    db::StatementList all;
    // Each folder's list is appended here.
    return all;
}

} // namespace rastro
