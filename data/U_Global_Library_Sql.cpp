#include "data/U_Global_Library_Sql.h"

#include "data/RotinasComuns_Sql.h"

#include <QByteArray>

namespace rastro::data {

using db::ParamType;

namespace {
constexpr const char *kOwner = "data/U_Global_Library";
} // namespace

const db::StatementList &globalLibraryStatements()
{
    // The catalog needs a whole statement: "x" stands in for the configured
    // password, which the translation drops anyway.
    static const QByteArray setRole = QByteArray(sql::SQL_SetRolePrefixo) + "x";
    static const db::StatementList list{
        {"SQL_SetRole", kOwner, setRole.constData(), {}},
        {"SQL_SetNlsParameters", kOwner, sql::SQL_SetNlsParameters, {}},
        {"SQL_SetEmpresa", kOwner, sql::SQL_SetEmpresa, {{"empresa", ParamType::Float}}},
    };
    return list;
}

const db::StatementList &dataStatements()
{
    static const db::StatementList list = globalLibraryStatements() + rotinasComunsStatements();
    return list;
}

} // namespace rastro::data
