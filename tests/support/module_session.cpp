/*
 * Publishes one library as the global for the session's lifetime and connects it on request.
 */
#include "tests/support/module_session.h"

#include "tests/support/test_database.h"

namespace rastro::test {

ModuleSession::ModuleSession(host::ModuleSettings settings)
    : lib_(std::make_unique<data::TGlobal_Library>(std::move(settings)))
{
    data::Global_Library = lib_.get();
}

ModuleSession::~ModuleSession()
{
    // Another session may have replaced the global since, so only this session's own pointer is
    // cleared.
    if (data::Global_Library == lib_.get()) data::Global_Library = nullptr;
}

void ModuleSession::open(const QString &odbc)
{
    qputenv("RASTRO_ROLE_PASSWORD", "demo1");
    lib_->setConnectionParams(odbc.isEmpty() ? odbcText() : odbc, dbUser(), dbPassword());
    lib_->openConnection();
}

} // namespace rastro::test
