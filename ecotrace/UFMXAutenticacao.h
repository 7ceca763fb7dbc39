#pragma once
// The credentials the EcoTrace client authenticates with: the company's
// CNPJ and the API's user, password and URL, read once at construction from
// a connection (connection binding) or from the database registered under a
// name (named binding).

#include "ecotrace/UFMXAutenticacao_Sql.h"

#include <QString>

#include <utility>

namespace rastro::db {
class Connection;
}

namespace rastro::ecotrace {

// The open connection registered under a Qt SQL connection name; throws
// std::runtime_error when there is none.
db::Connection &ConexaoNomeada(const QString &ADBNAME);

// Host and port text of a URL: after the first "//" (without it, after the
// first character), split at the first ":" with up to 10 characters of port;
// a path is not removed ("h:8443/api" gives "h" and "8443/api").
std::pair<QString, QString> HostEPortaDaURL(const QString &AURL);

// The CNPJ without "/", "-" and ".".
QString CnpjSemPontuacao(const QString &ACGC);

class TFMXAutenticacao {
public:
    // Connection binding.
    TFMXAutenticacao(db::Connection *ASQLConnection, int ACodigoEmpresa, const QString &ANomeAPI, int AIDAPI);
    // Named binding: also refuses an API without URL.
    TFMXAutenticacao(const QString &ADBNAME, int ACodigoEmpresa, const QString &ANomeAPI, int AIDAPI);

    QString EMAIL() const { return FEMAIL; }
    void setEMAIL(const QString &v) { FEMAIL = v; }
    QString SENHA() const { return FSENHA; }
    void setSENHA(const QString &v) { FSENHA = v; }
    QString CNPJ() const { return FCNPJ; }
    void setCNPJ(const QString &v) { FCNPJ = v; }
    QString PORTA() const { return FPORTA; }
    void setPORTA(const QString &v) { FPORTA = v; }
    QString HOST() const { return FHOST; }
    void setHOST(const QString &v) { FHOST = v; }
    QString BASEURL() const { return FBASEURL; }
    void setBASEURL(const QString &v) { FBASEURL = v; }

    // Changing the binding reloads nothing.
    QString DBNAME() const { return FDBNAME; }
    void setDBNAME(const QString &ADBNAME);
    db::Connection *SQLCONNECTION() const { return FSQLConnection; }
    void setSQLCONNECTION(db::Connection *ASQLConnection);
    bool IsDBX() const { return FIsDBX; }

private:
    void Carrega(db::Connection &AConexao, int ACodigoEmpresa, const QString &ANomeAPI, int AIDAPI,
                 bool AExigeURL);

    QString FEMAIL;
    QString FSENHA;
    QString FCNPJ;
    QString FDBNAME;
    QString FPORTA;
    QString FHOST;
    QString FBASEURL;
    db::Connection *FSQLConnection = nullptr;
    bool FIsDBX = false;
};

} // namespace rastro::ecotrace
