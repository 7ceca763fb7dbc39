#pragma once
// The module's data session in a test: Global_Library, with the given
// settings, on the test's database; released (and the global cleared) at the
// end. The session runs as the role KORVA_USER, so fixtures go through a
// plain connection of the login user (test_database.h).

#include "data/U_Global_Library.h"
#include "platform/host/settings.h"

#include <memory>

namespace rastro::test {

class ModuleSession {
public:
    explicit ModuleSession(host::ModuleSettings settings = {});
    ~ModuleSession();
    ModuleSession(const ModuleSession &) = delete;
    ModuleSession &operator=(const ModuleSession &) = delete;

    // Connects Global_Library to the test's database, or to the one an ODBC
    // text names (after-connect steps included, with a test role password).
    void open(const QString &odbc = {});
    data::TGlobal_Library &library() { return *lib_; }

private:
    std::unique_ptr<data::TGlobal_Library> lib_;
};

} // namespace rastro::test
