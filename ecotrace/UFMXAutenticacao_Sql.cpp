/*
 * Lists the two credential statements with their bind parameters and types in a function-local
 * static, built on the first call and returned by reference from then on.
 */
#include "ecotrace/UFMXAutenticacao_Sql.h"

namespace rastro::ecotrace {

using db::ParamType;

namespace {
constexpr const char *kOwner = "ecotrace/UFMXAutenticacao";
}

const db::StatementList &fmxAutenticacaoStatements()
{
    static const db::StatementList list{
        {"SQL_CnpjEmpresa", kOwner, sql::SQL_CnpjEmpresa, {{"CODIGO_EMPRESA", ParamType::Integer}}},
        {"SQL_CredenciaisAPI", kOwner, sql::SQL_CredenciaisAPI,
         {{"NOME", ParamType::String}, {"ID_INTEGRACAO_API", ParamType::Integer}}},
    };
    return list;
}

} // namespace rastro::ecotrace
