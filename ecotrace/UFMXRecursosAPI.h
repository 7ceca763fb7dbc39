#pragma once
// Where each EcoTrace operation's resource lives, looked up by resource name
// for one API (by its name when the id is 0, else by its id).

#include "ecotrace/UFMXRecursosAPI_Sql.h"

#include <QHash>
#include <QPair>
#include <QString>

#include <memory>

namespace rastro::db {
class Connection;
class Query;
} // namespace rastro::db

namespace rastro::ecotrace {

// The lookup statement with the API's name (a quoted literal) and id
// (decimal) written into it.
QString BuscaRecursoSql(const QString &ANomeAPI, int AIDAPI);

class TFMXRecursosAPI {
public:
    TFMXRecursosAPI(db::Connection *ASQLConnection, const QString &ANomeAPI, int AIDAPI);
    TFMXRecursosAPI(const QString &ADBNAME, const QString &ANomeAPI, int AIDAPI);
    ~TFMXRecursosAPI();
    TFMXRecursosAPI(const TFMXRecursosAPI &) = delete;
    TFMXRecursosAPI &operator=(const TFMXRecursosAPI &) = delete;

    db::Connection *SQLConnection() const { return FSQLConnection; }
    bool IsDBX() const { return FIsDBX; }
    QString DBNAME() const { return FDBNAME; }
    QString NOMEAPI() const { return FNOMEAPI; }
    // The resource id of the last lookup; 0 when it found nothing.
    int ULTIMOIDINTEGRACAO() const { return FULTIMOIDINTEGRACAO; }

    // Resources found before, by name (id, address), kept by a caller that
    // looks them up again and again: a lookup answered there reads nothing.
    using TMemoria = QHash<QString, QPair<int, QString>>;
    void setMemoria(TMemoria *AMemoria) { FMemoria = AMemoria; }

    // Each returns its resource's address or raises "<name> , Recurso não
    // encontrado/não cadastrado"; database errors reach the caller.
    QString EnviaCorrelacionamentoAbate();
    QString EnviaClassificacaoAbate();
    QString SolicitaCodigoBarras();
    QString EscalaAbate();
    QString CancelaPeso();
    QString CancelaPesoMorto();
    QString AtualizaPesoResgate();
    QString AtualizaPeso();
    QString ConsultaSequencialIA();

private:
    QString BuscaCaminhoRecurso(const QString &ANomeRecurso);
    db::Query &Consulta();

    db::Connection *FSQLConnection = nullptr;
    std::unique_ptr<db::Query> FBuscaRecursoDBX;
    bool FIsDBX = false;
    QString FDBNAME;
    QString FNOMEAPI;
    int FULTIMOIDINTEGRACAO = 0;
    std::unique_ptr<db::Query> FBuscaRecurso;
    db::Connection *FConexaoDaBusca = nullptr;   // where FBuscaRecurso was made
    TMemoria *FMemoria = nullptr;
    QString FSql;
};

} // namespace rastro::ecotrace
