/*
 * Finds the address of an EcoTrace operation by its resource name. The public methods each pass a
 * fixed name to BuscaCaminhoRecurso, which first asks the optional memory supplied by the caller
 * and otherwise runs the query that Consulta hands it. The statement text is built once in the
 * constructor, so only the resource name changes between lookups. Every successful lookup,
 * remembered or read, also updates the last resource id.
 */
#include "ecotrace/UFMXRecursosAPI.h"

#include "ecotrace/UFMXAutenticacao.h"
#include "platform/db/query.h"

#include <stdexcept>

namespace rastro::ecotrace {

QString BuscaRecursoSql(const QString &ANomeAPI, int AIDAPI)
{
    QString literal = ANomeAPI;
    // Doubling keeps an apostrophe inside the quoted literal: D'X is written as 'D''X'.
    literal.replace(QLatin1Char('\''), QLatin1String("''"));
    literal = QLatin1Char('\'') + literal + QLatin1Char('\'');
    // The two-argument arg() fills both markers in a single pass, so a "%2" inside the API name
    // stays as it is; two chained arg() calls would replace it.
    return QStringLiteral(R"SQL(
SELECT R.ID_INTEGRACAO_RECURSO, A.ID_INTEGRACAO_API, R.NOME_RECURSO, R.STORED_PROCEDURE
  FROM KORVA_MAT.INTEGRACAO_RECURSO R
 INNER JOIN KORVA_MAT.INTEGRACAO_API A ON R.ID_INTEGRACAO_API = A.ID_INTEGRACAO_API
 WHERE Upper(A.NOME) = Upper(%1)
   AND R.NOME_RECURSO = :NOME_RECURSO
   AND 0 = %2
UNION ALL
SELECT R.ID_INTEGRACAO_RECURSO, A.ID_INTEGRACAO_API, R.NOME_RECURSO, R.STORED_PROCEDURE
  FROM KORVA_MAT.INTEGRACAO_RECURSO R
 INNER JOIN KORVA_MAT.INTEGRACAO_API A ON R.ID_INTEGRACAO_API = A.ID_INTEGRACAO_API
 WHERE A.ID_INTEGRACAO_API = %2
   AND R.NOME_RECURSO = :NOME_RECURSO
)SQL")
        .arg(literal, QString::number(AIDAPI));
}

TFMXRecursosAPI::TFMXRecursosAPI(db::Connection *ASQLConnection, const QString &ANomeAPI, int AIDAPI)
    : FSQLConnection(ASQLConnection), FIsDBX(true), FNOMEAPI(ANomeAPI), FSql(BuscaRecursoSql(ANomeAPI, AIDAPI))
{
    if (!ASQLConnection) throw std::invalid_argument("TFMXRecursosAPI: no connection");
    FBuscaRecursoDBX = std::make_unique<db::Query>(*ASQLConnection, FSql);
}

TFMXRecursosAPI::TFMXRecursosAPI(const QString &ADBNAME, const QString &ANomeAPI, int AIDAPI)
    : FIsDBX(false), FDBNAME(ADBNAME), FNOMEAPI(ANomeAPI), FSql(BuscaRecursoSql(ANomeAPI, AIDAPI))
{
}

TFMXRecursosAPI::~TFMXRecursosAPI() = default;

db::Query &TFMXRecursosAPI::Consulta()
{
    if (FIsDBX) return *FBuscaRecursoDBX;
    // The name is resolved at each lookup: the caller may register the
    // database after binding, or replace it.
    db::Connection &c = ConexaoNomeada(FDBNAME);
    // The query belongs to one connection, so it is made again when the name now leads to another
    // connection object and reused otherwise.
    if (!FBuscaRecurso || FConexaoDaBusca != &c) {
        FBuscaRecurso = std::make_unique<db::Query>(c, FSql);
        FConexaoDaBusca = &c;
    }
    return *FBuscaRecurso;
}

QString TFMXRecursosAPI::BuscaCaminhoRecurso(const QString &ANomeRecurso)
{
    if (FMemoria) {
        const auto lido = FMemoria->constFind(ANomeRecurso);
        if (lido != FMemoria->constEnd()) {
            // A remembered answer restores the id too, so ULTIMOIDINTEGRACAO fits this lookup
            // although no query ran.
            FULTIMOIDINTEGRACAO = lido->first;
            return lido->second;
        }
    }
    db::Query &q = Consulta();
    // An exception during an earlier lookup can skip the close further down, so the query is
    // closed here before it is bound again.
    q.close();
    q.bind(QStringLiteral("NOME_RECURSO"), ANomeRecurso, db::ParamType::String);
    q.open();
    QString endereco;
    if (q.isEmpty()) {
        FULTIMOIDINTEGRACAO = 0;
    } else {
        FULTIMOIDINTEGRACAO = q.value(QStringLiteral("ID_INTEGRACAO_RECURSO")).toInt();
        endereco = q.value(QStringLiteral("STORED_PROCEDURE")).toString().trimmed();
    }
    q.close();
    // A missing row and a row with a blank address raise the same error; in the second case the id
    // keeps that row's value.
    if (endereco.isEmpty())
        throw std::runtime_error(
            QStringLiteral("%1 , Recurso não encontrado/não cadastrado").arg(ANomeRecurso).toStdString());
    // Failures are not remembered, so a resource registered later is found on the next try.
    if (FMemoria) FMemoria->insert(ANomeRecurso, {FULTIMOIDINTEGRACAO, endereco});
    return endereco;
}

QString TFMXRecursosAPI::EnviaCorrelacionamentoAbate() { return BuscaCaminhoRecurso(QStringLiteral("EnviaCorrelacionamentoAbate")); }
QString TFMXRecursosAPI::EnviaClassificacaoAbate() { return BuscaCaminhoRecurso(QStringLiteral("EnviaClassificacaoAbate")); }
QString TFMXRecursosAPI::SolicitaCodigoBarras() { return BuscaCaminhoRecurso(QStringLiteral("SolicitaCodigoBarras")); }
QString TFMXRecursosAPI::EscalaAbate() { return BuscaCaminhoRecurso(QStringLiteral("EscalaAbate")); }
QString TFMXRecursosAPI::CancelaPeso() { return BuscaCaminhoRecurso(QStringLiteral("CancelaPeso")); }
QString TFMXRecursosAPI::CancelaPesoMorto() { return BuscaCaminhoRecurso(QStringLiteral("CancelaPesoMorto")); }
QString TFMXRecursosAPI::AtualizaPesoResgate() { return BuscaCaminhoRecurso(QStringLiteral("AtualizaPesoResgate")); }
QString TFMXRecursosAPI::AtualizaPeso() { return BuscaCaminhoRecurso(QStringLiteral("AtualizaPeso")); }
// The resource is looked up without the method's IA suffix.
QString TFMXRecursosAPI::ConsultaSequencialIA() { return BuscaCaminhoRecurso(QStringLiteral("ConsultaSequencial")); }

} // namespace rastro::ecotrace
