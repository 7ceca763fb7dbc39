// rastro-host: loads the module and drives it the way the suite's host does.

#include "library/exports.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <dlfcn.h>

#include <exception>
#include <stdexcept>
#include <string>

namespace {
// The exports' own types, calling convention included.
using DBSyncXEFn = decltype(&DBSyncXE);
using SetEmpresaFn = decltype(&SetEmpresa);
using ShowStationFn = decltype(&Ex_F_PontoControleRastreabilidade1);
using LibExitFn = decltype(&LibExit);

// The cast is unchecked: Fn and name must be paired correctly by the caller. Throws when dlsym
// finds nothing, so a returned pointer is never null.
template <typename Fn> Fn symbol(void *handle, const char *name)
{
    void *p = dlsym(handle, name);
    if (!p) throw std::runtime_error(std::string("the module lacks the export ") + name);
    return reinterpret_cast<Fn>(p);
}

// Returns the first candidate that exists, with links and ".." resolved. Needs a live application
// object, because applicationDirPath depends on it.
QString defaultModulePath()
{
    const QString here = QCoreApplication::applicationDirPath();
    // Beside the host, the build tree's library/, then where the package puts
    // it (relative, so an unpacked root works as well as the installed one).
    for (const QString &candidate : {here + QStringLiteral("/librastro.so"),
                                     here + QStringLiteral("/../library/librastro.so"),
                                     here + QStringLiteral("/" RASTRO_INSTALLED_MODULE_DIR "/librastro.so")})
        if (QFileInfo::exists(candidate)) return QFileInfo(candidate).canonicalFilePath();
    // With no candidate found, the path beside the host is returned all the same, so that dlopen
    // fails on it and run reports the error.
    return here + QStringLiteral("/librastro.so");
}

void printError(const QString &text)
{
    QTextStream(stderr) << "rastro-host: " << text << Qt::endl;
}

// The same option objects register with a parser and later look up its values, so names and
// defaults are written once.
struct Options {
    QCommandLineOption module{QStringLiteral("module"), QStringLiteral("Path of librastro.so (default: beside "
                                                                       "this program, the build's library/, or "
                                                                       "the installed module)."),
                              QStringLiteral("path")};
    QCommandLineOption server{QStringLiteral("server"),
                              QStringLiteral("SERVER NAME: the database (ODBC connection text or DSN)."),
                              QStringLiteral("text")};
    QCommandLineOption user{QStringLiteral("user"), QStringLiteral("USER NAME of the database session."),
                            QStringLiteral("name")};
    QCommandLineOption password{QStringLiteral("password"),
                                QStringLiteral("PASSWORD of that user (RASTRO_HOST_PASSWORD keeps it out of the "
                                               "process list)."),
                                QStringLiteral("password")};
    QCommandLineOption company{QStringLiteral("company"),
                               QStringLiteral("DEFAULT COMPANY, then passed to SetEmpresa (default 1)."),
                               QStringLiteral("code"), QStringLiteral("1")};
    QCommandLineOption nonModal{QStringLiteral("non-modal"),
                                QStringLiteral("Show the station non-modally and run the host's own event loop "
                                               "until its last window closes.")};

    void addTo(QCommandLineParser &parser) const
    {
        parser.setApplicationDescription(QStringLiteral(
            "Loads the rastro module, opens its database session (DBSyncXE), sets the company (SetEmpresa), shows "
            "the station of the first traceability control point (Ex_F_PontoControleRastreabilidade1), then calls "
            "LibExit and unloads the module. Exits non-zero when an export fails."));
        parser.addHelpOption();
        parser.addOptions({module, server, user, password, company, nonModal});
    }
};

// Returns 2 for a bad company, 1 when loading or an export fails, otherwise 0 or, in non-modal
// use, the event loop's exit code.
int run(QApplication &app, const QCommandLineParser &parser, const Options &o)
{
    QString password = parser.value(o.password);
    // Asks isSet, not whether the text is empty: an explicitly empty --password stays empty and
    // the environment is not read.
    if (!parser.isSet(o.password)) password = qEnvironmentVariable("RASTRO_HOST_PASSWORD");
    bool companyOk = false;
    const double company = parser.value(o.company).toDouble(&companyOk);
    if (!companyOk) {
        printError(QStringLiteral("--company must be a number"));
        return 2;
    }
    // One NAME=value per line, parted by CR LF, with none after the last. The company goes in as
    // typed, while SetEmpresa gets the converted number. The array is a named local, so the
    // pointer given to DBSyncXE stays valid through the call.
    const QByteArray params = (QStringLiteral("SERVER NAME=") + parser.value(o.server) + QStringLiteral("\r\n")
                               + QStringLiteral("USER NAME=") + parser.value(o.user) + QStringLiteral("\r\n")
                               + QStringLiteral("PASSWORD=") + password + QStringLiteral("\r\n")
                               + QStringLiteral("DEFAULT COMPANY=") + parser.value(o.company))
                                  .toLocal8Bit();

    const QString modulePath = parser.isSet(o.module) ? parser.value(o.module) : defaultModulePath();
    // RTLD_NOW resolves the module's undefined functions at once, so a missing one fails here with
    // a dlerror text and not in the middle of a session. RTLD_LOCAL keeps its symbols from
    // resolving those of libraries loaded later.
    void *handle = dlopen(QFile::encodeName(modulePath).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        printError(QStringLiteral("cannot load the module: ") + QString::fromLocal8Bit(dlerror()));
        return 1;
    }
    int status = 0;
    try {
        // All four exports are looked up before the first is called: a missing one goes to the
        // outer catch with no session opened and LibExit not called.
        const auto dbSync = symbol<DBSyncXEFn>(handle, "DBSyncXE");
        const auto setEmpresa = symbol<SetEmpresaFn>(handle, "SetEmpresa");
        const auto showStation = symbol<ShowStationFn>(handle, "Ex_F_PontoControleRastreabilidade1");
        const auto libExit = symbol<LibExitFn>(handle, "LibExit");
        try {
            // The session comes first, then the company, then the station. An exception from one
            // skips the rest and lands in the inner catch.
            dbSync(nullptr, nullptr, params.constData());
            setEmpresa(company);
            const bool modal = !parser.isSet(o.nonModal);
            showStation(nullptr, modal ? 1 : 0);
            if (!modal) status = app.exec();
        } catch (const std::exception &e) {
            // Decodes with the local 8-bit encoding that params was written in, so the password
            // can be found in the text. An empty password is left out below because an empty
            // search text matches at every position.
            QString text = QString::fromLocal8Bit(e.what());
            // The module never puts the password in a message; make sure.
            if (!password.isEmpty()) text.replace(password, QStringLiteral("***"));
            printError(text);
            status = 1;
        }
        // Reached after a normal end and also after a std::exception from the calls above, since
        // the inner catch only records the status.
        libExit();
    } catch (const std::exception &e) {
        printError(QString::fromLocal8Bit(e.what()));
        status = 1;
    }
    // Comes after both catch blocks: an exception thrown by the module may need the module's code
    // for what() and for its destruction, so it must be gone before unloading.
    dlclose(handle);
    return status;
}
} // namespace

int main(int argc, char **argv)
{
    const Options options;
    // --help needs no display: answered before the GUI application exists.
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], "--help") == 0 || qstrcmp(argv[i], "-h") == 0) {
            // A core application is enough for the parser's help text. It lives only in this
            // block, which returns, so it never coexists with the QApplication below.
            QCoreApplication core(argc, argv);
            QCoreApplication::setApplicationName(QStringLiteral("rastro-host"));
            QCommandLineParser parser;
            options.addTo(parser);
            QTextStream(stdout) << parser.helpText();
            return 0;
        }
    }
    // Built before parsing, because QApplication takes Qt's own arguments such as -platform out of
    // the list and the parser would refuse them as unknown.
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("rastro-host"));
    QCommandLineParser parser;
    options.addTo(parser);
    // Ends the program itself on an unknown option or a missing value, so run sees only a command
    // line that parsed.
    parser.process(app);
    return run(app, parser, options);
}
