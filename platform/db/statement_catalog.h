#pragma once
// Every statement of the module is a named constant next to the code that
// runs it, and each folder lists its constants here, so a test can translate
// and prepare all of them against the stand-in before any reaches a user.

#include "platform/db/query.h"

#include <QList>
#include <QPair>
#include <QString>

namespace rastro::db {

struct CatalogParam {
    const char *name;
    ParamType type;
};

struct CatalogStatement {
    const char *name;               // the constant's name, e.g. "Q_LoteAbate"
    const char *owner;              // the unit that runs it, e.g. "station/U_PontoControleRastreabilidade1"
    const char *sql;                // the module's own (Oracle) text
    QList<CatalogParam> params;     // every :NAME of the text with its bind type
};

using StatementList = QList<CatalogStatement>;

} // namespace rastro::db
