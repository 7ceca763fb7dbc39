/*
 * Gathers the login data of one company and one API and derives host and port from the stored URL.
 * Both constructors go through Carrega, which runs two queries on the connection it is given; they
 * differ in how that connection is found and in whether a blank URL is refused. After that the
 * object is bound either to a connection pointer or to a registered name, and a setter that
 * changes one clears the other.
 */
#include "ecotrace/UFMXAutenticacao.h"

#include "platform/db/query.h"

#include <stdexcept>

namespace rastro::ecotrace {

db::Connection &ConexaoNomeada(const QString &ADBNAME)
{
    db::Connection *c = db::Connection::registered(ADBNAME);
    // A connection that is registered but closed is refused with the same message as an unknown
    // name.
    if (!c || !c->isOpen())
        throw std::runtime_error(QStringLiteral("Banco de dados \"%1\" não encontrado").arg(ADBNAME).toStdString());
    return *c;
}

std::pair<QString, QString> HostEPortaDaURL(const QString &AURL)
{
    const qsizetype slashes = AURL.indexOf(QLatin1String("//"));
    const QString rest = slashes >= 0 ? AURL.mid(slashes + 2) : AURL.mid(1);
    const qsizetype colon = rest.indexOf(QLatin1Char(':'));
    if (colon < 0) return {rest, QString()};
    return {rest.left(colon), rest.mid(colon + 1, 10)};
}

QString CnpjSemPontuacao(const QString &ACGC)
{
    QString out = ACGC;
    out.remove(QLatin1Char('/'));
    out.remove(QLatin1Char('-'));
    out.remove(QLatin1Char('.'));
    return out;
}

TFMXAutenticacao::TFMXAutenticacao(db::Connection *ASQLConnection, int ACodigoEmpresa, const QString &ANomeAPI,
                                   int AIDAPI)
{
    // Must come before Carrega, which takes a reference and so needs a real object.
    if (!ASQLConnection) throw std::invalid_argument("TFMXAutenticacao: no connection");
    Carrega(*ASQLConnection, ACodigoEmpresa, ANomeAPI, AIDAPI, false);
    FSQLConnection = ASQLConnection;
    FIsDBX = true;
    FDBNAME.clear();
}

TFMXAutenticacao::TFMXAutenticacao(const QString &ADBNAME, int ACodigoEmpresa, const QString &ANomeAPI, int AIDAPI)
{
    Carrega(ConexaoNomeada(ADBNAME), ACodigoEmpresa, ANomeAPI, AIDAPI, true);
    FDBNAME = ADBNAME;
    FIsDBX = false;
    FSQLConnection = nullptr;
}

void TFMXAutenticacao::Carrega(db::Connection &AConexao, int ACodigoEmpresa, const QString &ANomeAPI, int AIDAPI,
                               bool AExigeURL)
{
    db::Query cnpj(AConexao, QString::fromUtf8(sql::SQL_CnpjEmpresa));
    cnpj.bind(QStringLiteral("CODIGO_EMPRESA"), ACodigoEmpresa, db::ParamType::Integer);
    cnpj.open();
    FCNPJ = cnpj.isEmpty() ? QString() : CnpjSemPontuacao(cnpj.value(QStringLiteral("CGC")).toString());

    db::Query api(AConexao, QString::fromUtf8(sql::SQL_CredenciaisAPI));
    api.bind(QStringLiteral("NOME"), ANomeAPI, db::ParamType::String);
    api.bind(QStringLiteral("ID_INTEGRACAO_API"), AIDAPI, db::ParamType::Integer);
    api.open();
    // Without a row the three fields stay empty, so the named binding stops at the URL check
    // below, while the connection binding goes on with empty values.
    if (!api.isEmpty()) {
        FEMAIL = api.value(QStringLiteral("USUARIO")).toString();
        FSENHA = api.value(QStringLiteral("SENHA")).toString();
        FBASEURL = api.value(QStringLiteral("URL")).toString();
    }
    if (AExigeURL && FBASEURL.trimmed().isEmpty())
        throw std::runtime_error("Atenção! URL não informada na API ECOTRACE");
    // Comes last because it splits the URL just loaded; a later setBASEURL does not repeat it.
    std::tie(FHOST, FPORTA) = HostEPortaDaURL(FBASEURL);
}

void TFMXAutenticacao::setDBNAME(const QString &ADBNAME)
{
    if (ADBNAME == FDBNAME) return;
    FSQLConnection = nullptr;
    FIsDBX = false;
    FDBNAME = ADBNAME;
}

void TFMXAutenticacao::setSQLCONNECTION(db::Connection *ASQLConnection)
{
    if (ASQLConnection == FSQLConnection) return;
    FSQLConnection = ASQLConnection;
    FIsDBX = true;
    FDBNAME.clear();
}

} // namespace rastro::ecotrace
