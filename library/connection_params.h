#pragma once
// The host's connection text: lines "NAME=value" separated by CR LF, LF or CR.

#include <QString>

namespace rastro::library {

// The value of the first line whose name (the text before its first '=')
// equals name without regard to case and without trimming; empty when no
// line has it.
QString connectionParam(const QString &text, const QString &name);

struct ConnectionParams {
    QString serverName;      // "SERVER NAME"
    QString userName;        // "USER NAME"
    QString password;        // "PASSWORD"
    QString defaultCompany;  // "DEFAULT COMPANY"
};

ConnectionParams parseConnectionParams(const QString &text);

} // namespace rastro::library
