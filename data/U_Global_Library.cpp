/*
 * Owns the module's database session and writes its daily text log. Connection parameters and the
 * default company are stored first; openConnection then opens the session and prepares it with the
 * role, the NLS settings and the company, in that order. SetEmpresa changes the company later and
 * remembers it, so that reconecta can restore it in a new session. Other code reaches the
 * connection through the free function DBXConnection, which depends on the Global_Library pointer.
 */
#include "data/U_Global_Library.h"

#include "data/U_Global_Library_Sql.h"
#include "platform/db/query.h"
#include "platform/host/workstation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>

namespace rastro::data {

TGlobal_Library *Global_Library = nullptr;

db::Connection &DBXConnection()
{
    if (!Global_Library) throw std::runtime_error("O módulo não está carregado");
    return Global_Library->DBXConnection();
}

// Reads the number by the default QLocale, so the decimal and group separators accepted depend on
// it. " 12 " gives 12 and "abc" gives 0.
double companyFromText(const QString &text)
{
    bool ok = false;
    const double value = QLocale().toDouble(text.trimmed(), &ok);
    return ok ? value : 0.0;
}

// Members are initialised in the order the class declares them, so settings_ must stay declared
// before the two connections, which read the driver from it.
TGlobal_Library::TGlobal_Library(host::ModuleSettings settings, QObject *parent)
    : QObject(parent),
      settings_(std::move(settings)),
      dbx_(QStringLiteral("OracleConnection"), settings_.databaseDriver()),
      threads_(QStringLiteral("OracleConnectionThreads"), settings_.databaseDriver())
{
    // Meant for background work; this module never opens it.
    threads_.close();
}

TGlobal_Library::~TGlobal_Library()
{
    threads_.close();
    dbx_.close();
}

void TGlobal_Library::setConnectionParams(const QString &database, const QString &user, const QString &password)
{
    database_ = database;
    user_ = user;
    password_ = password;
}

void TGlobal_Library::setDefaultCompany(const QString &value)
{
    if (value.isEmpty()) defaultCompany_.reset();
    else defaultCompany_ = value;
}

// Closing on failure keeps a session without its role, NLS settings or company from being used as
// if it were ready. The original exception goes on to the caller.
void TGlobal_Library::openConnection()
{
    dbx_.open(database_, user_, password_);
    try {
        DBXConnectionAfterConnect();
    } catch (...) {
        dbx_.close();
        throw;
    }
}

void TGlobal_Library::DBXConnectionAfterConnect()
{
    {
        // The password joins the statement text, so the settings admit only
        // letters and digits; it never appears in an error.
        const QString role = QString::fromUtf8(sql::SQL_SetRolePrefixo) + settings_.rolePassword();
        // A driver's message may quote the statement, password included, so the error is rebuilt
        // as a DbError with the password masked.
        try {
            dbx_.execute(role);
        } catch (const std::exception &e) {
            QString text = QString::fromUtf8(e.what());
            text.replace(settings_.rolePassword(), QStringLiteral("***"));
            throw db::DbError(text.toStdString());
        }
    }
    dbx_.execute(QString::fromUtf8(sql::SQL_SetNlsParameters));
    db::Query q(dbx_, QString::fromUtf8(sql::SQL_SetEmpresa));
    q.bind(QStringLiteral("empresa"), companyFromText(defaultCompany_.value_or(QString())), db::ParamType::Float);
    q.execute();
}

// The company is remembered only after the server has accepted it; if execute throws, empresa_
// keeps the previous one for reconecta.
void TGlobal_Library::SetEmpresa(double codigo_empresa)
{
    db::Query q(dbx_, QString::fromUtf8(sql::SQL_SetEmpresa));
    q.bind(QStringLiteral("empresa"), codigo_empresa, db::ParamType::Float);
    q.execute();
    empresa_ = codigo_empresa;
}

// openConnection sets the default company again, so the remembered one must be applied after it.
// Without an earlier SetEmpresa the default stays.
void TGlobal_Library::reconecta()
{
    openConnection();
    if (empresa_) SetEmpresa(*empresa_);
}

void TGlobal_Library::SaveLog(const QString &msg, const QString &Nome)
{
    const QString folder =
        logFolder(host::hostExecutableFolder() + QStringLiteral("LogPDV/"),
                  QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/rastro/LogPDV/"));
    saveLogAt(folder, QDateTime::currentDateTime(), msg, Nome);
}

// mkpath also succeeds when the folder already exists, so the separate write test is needed. The
// folder beside the program may be created even when the other is returned.
QString logFolder(const QString &besideProgram, const QString &userFolder)
{
    return QDir().mkpath(besideProgram) && QFileInfo(besideProgram).isWritable() ? besideProgram : userFolder;
}

void saveLogAt(const QString &folder, const QDateTime &now, const QString &msg, const QString &Nome)
{
    const QString name = (Nome.isEmpty() ? QStringLiteral("Notificacoes_") : Nome)
                         + now.toString(QStringLiteral("yyMMdd")) + QStringLiteral(".txt");
    if (!QDir().mkpath(folder)) return;
    QFile file(folder + name);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        throw std::runtime_error(QStringLiteral("Erro de E/S ao abrir %1: %2")
                                     .arg(file.fileName(), file.errorString()).toStdString());
    QByteArray text;
    // INICIO is tested first, so a message holding both words ends in a single line break. Either
    // word counts anywhere in the text, in capitals only, and leaves out the time stamp; FIM adds
    // a blank line that separates one block from the next.
    if (msg.contains(QLatin1String("INICIO"))) {
        text = msg.toLocal8Bit() + "\r\n";
    } else if (msg.contains(QLatin1String("FIM"))) {
        text = msg.toLocal8Bit() + "\r\n\r\n";
    } else {
        text = (now.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")) + QStringLiteral(" - ") + msg).toLocal8Bit()
               + "\r\n";
    }
    // QFile buffers its writes, so a full disk may show only at the flush; testing both reports it
    // here.
    if (file.write(text) != text.size() || !file.flush())
        throw std::runtime_error(QStringLiteral("Erro de E/S ao gravar %1: %2")
                                     .arg(file.fileName(), file.errorString()).toStdString());
}

} // namespace rastro::data
