#pragma once
// The one catalog of the module's statements, gathered from every folder.

#include "platform/db/statement_catalog.h"

namespace rastro {

db::StatementList allStatements();

} // namespace rastro
