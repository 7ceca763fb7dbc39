#pragma once
// The module's one data module: the database connection every statement
// runs on, the session set-up after connecting, the company switch and the
// daily text log.

#include "platform/db/connection.h"
#include "platform/host/settings.h"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <optional>

namespace rastro::data {

class TGlobal_Library : public QObject {
    Q_OBJECT

public:
    // FormCreate: the settings are read and the second connection stays closed.
    explicit TGlobal_Library(host::ModuleSettings settings, QObject *parent = nullptr);
    ~TGlobal_Library() override;

    db::Connection &DBXConnection() { return dbx_; }
    db::Connection &SQLconectionThreads() { return threads_; }
    const host::ModuleSettings &settings() const { return settings_; }

    void setConnectionParams(const QString &database, const QString &user, const QString &password);
    // An empty value removes the parameter.
    void setDefaultCompany(const QString &value);
    std::optional<QString> defaultCompany() const { return defaultCompany_; }

    // Opens DBXConnection and runs DBXConnectionAfterConnect; a failure of
    // either leaves the connection closed and reaches the caller.
    void openConnection();

    void DBXConnectionAfterConnect();
    void SetEmpresa(double codigo_empresa);

    // After the session was lost (the server ended it, the network dropped):
    // opens DBXConnection again with the same parameters, its after-connect
    // steps, and the company last set. Throws what opening throws.
    void reconecta();

    // Appends msg to the day's log under "LogPDV/" (logFolder).
    void SaveLog(const QString &msg, const QString &Nome);

private:
    host::ModuleSettings settings_;
    db::Connection dbx_;
    db::Connection threads_;
    QString database_;
    QString user_;
    QString password_;
    std::optional<QString> defaultCompany_;
    std::optional<double> empresa_;   // the last SetEmpresa
};

// Created at library load, freed by LibExit.
extern TGlobal_Library *Global_Library;

// The connection every statement of the module runs on. Throws when the
// module is not loaded.
db::Connection &DBXConnection();

// "DEFAULT COMPANY" as the session company: empty or not a number gives 0.
double companyFromText(const QString &text);

// The log entry of SaveLog written into folder at the time now (folder ends
// with '/'). A folder that cannot be created: nothing happens. A file that
// cannot be written: std::runtime_error.
void saveLogAt(const QString &folder, const QDateTime &now, const QString &msg, const QString &Nome);

// Where SaveLog writes: beside the program when that folder can be made and
// written, else the user's own (an installed program's folder belongs to root).
QString logFolder(const QString &besideProgram, const QString &userFolder);

} // namespace rastro::data
