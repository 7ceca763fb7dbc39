// The confirmation: the checks that refuse an animal, then the slaughter
// record, its anomaly history and its EcoTrace report in one transaction,
// the label, and the screen made ready for the next animal.
#include "station/U_PontoControleRastreabilidade1.h"

#include "data/RotinasComuns.h"
#include "data/U_Global_Library.h"
#include "forms/TickListCombo.h"
#include "station/U_PontoControleRastreabilidade1_Regras.h"
#include "station/U_PontoControleRastreabilidade1_Sql.h"
#include "ui_U_PontoControleRastreabilidade1.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QtDebug>

namespace rastro::station {

namespace {
// Turns a screen value into what the query binds as the given column type. An empty value becomes
// an invalid QVariant before the type is looked at, so a field the operator left blank is not
// bound as 0 or as an empty text.
QVariant valor(const TVariante &v, db::ParamType tipo)
{
    if (v.vazio()) return {};
    switch (tipo) {
    case db::ParamType::Integer: return v.inteiro();
    case db::ParamType::Float: return v.numero();
    case db::ParamType::String: return v.texto();
    case db::ParamType::Date:
    case db::ParamType::DateTime: return v.data();
    }
    // Reached only by a parameter type with no case above; such a value is bound as empty.
    return {};
}

// Binds one field of the record under its parameter name. The type goes along even when the value
// is empty, because an invalid QVariant carries none.
void liga(db::Query &q, const char *nome, const TVariante &v, db::ParamType tipo)
{
    q.bind(QString::fromLatin1(nome), valor(v, tipo), tipo);
}
} // namespace

// Runs the checks in a fixed order and stops at the first that fails, so the operator is told of
// one missing item at a time. gravaRegistro is reached only when confere returns true.
void TF_PontoControleRastreabilidade1::btnConfirmaClick()
{
    TRegistroAbate &r = RegistroAbate;
    TOperacao &op = operacaoTela;
    const TParametros &p = Parametros;

    // A tag already in the record wins over the text in the field, which only fills a blank one.
    if (r.numeroBrinco.vazioOuBranco()) r.numeroBrinco = ui->edtBrinco->text();
    // Kept before the checks run, so a refused confirmation updates it as well.
    vDIAOld = r.numeroBrinco.texto();

    // Each refusal: its message, the step the operator must go to, nothing written.
    const auto recusa = [this, &op](const QString &mensagem, Cor cor, int atalho) {
        Mensagem(mensagem, cor);
        op.atalhoAcionado = atalho;
        DestacaAtalho();
        return false;
    };
    const auto confere = [&]() -> bool {
        // This refusal bypasses recusa: no message or shortcut is set here, and DestacaAtalho
        // highlights the one already in operacaoTela.
        if (!ValidaTagRFID()) {
            DestacaAtalho();
            return false;
        }
        if (!op.selecionouLoteAbate)
            return recusa(QStringLiteral("Selecione o LOTE para poder CONFIRMAR!"), Cor::Branco, atF3);
        // Text copied from the field above is not enough by itself: leuBrinco must be set too. The
        // length is taken after trimming, so " 7 " counts as one character and is refused, while
        // "07" passes.
        if (!op.leuBrinco || r.numeroBrinco.texto().trimmed().size() < 2)
            return recusa(QStringLiteral("Informe o BRINCO para poder CONFIRMAR!"), Cor::Branco, atF2);
        // The badge, sex and age are demanded only when this point reads the badge; with another
        // value of pontoLeituraCracha those three checks are skipped.
        const bool pontoAqui = p.pontoLeituraCracha == 1;
        if (pontoAqui && p.metodoIdentificaAnimalAbate == "C" &&
            (!op.leuCracha || r.numeroCracha == "?" || r.numeroCracha.vazioOuBranco()))
            return recusa(QStringLiteral("Informe o CRACHÁ para poder CONFIRMAR!"), Cor::Branco, atF4);
        if (pontoAqui && r.sexo.value.vazio())
            return recusa(QStringLiteral("Informe o SEXO para poder CONFIRMAR!"), Cor::Branco, atF5);
        // An empty age band ends in a refusal on each of the three paths below. A blank field and
        // an unregistered age get a message; a registered age whose band is still unset only sends
        // the operator to F6.
        if (pontoAqui && r.idade.idFaixa.vazio()) {
            if (ui->edtIdade->text().trimmed().isEmpty())
                return recusa(QStringLiteral("Informe a IDADE para poder CONFIRMAR!"), Cor::Branco, atF6);
            if (!ExisteIdade(ui->edtIdade->text()))
                return recusa(QStringLiteral("IDADE informada não cadastrada!!"), Cor::Branco, atF6);
            op.atalhoAcionado = atF6;
            DestacaAtalho();
            return false;
        }
        if (p.obriga_raca_primeiro_ponto == 1 && r.raca.idRaca.vazio())
            return recusa(QStringLiteral("Informe a RAÇA para poder CONFIRMAR!"), Cor::Branco, atF7);
        // The order matters: the classification and the sex are looked up by the species id, so an
        // empty id has to be refused first.
        if (p.informa_genero_primeiro_ponto == 1) {
            if (r.especie.idEspecieGado.vazio())
                return recusa(QStringLiteral("Informe o GÊNERO para poder CONFIRMAR!"), Cor::Branco, atF9);
            const auto especie = qint32(r.especie.idEspecieGado.inteiro());
            if (!ExisteClassificacaoPesagem(qint32(p.defaultCompany.inteiro()), especie))
                return recusa(QStringLiteral("Não existe Classificação Pesagem para o Gênero Selecionado!"),
                              Cor::Vermelho, atF9);
            // The genus is kept and the sex is what must be corrected, hence F5 here and F9 for
            // the two refusals before it.
            if (!SexoConfereGenero(especie, r.sexo.value.texto()))
                return recusa(QStringLiteral("Sexo informado difere do Sexo do Gênero Selecionado!"), Cor::Vermelho,
                              atF5);
        }
        if (p.informar_veiculo_ponto1 == 1 && r.id_recebimento_gado.vazio())
            return recusa(QStringLiteral("Informe o CARIMBO para poder CONFIRMAR!"), Cor::Vermelho, atF10);
        return true;
    };

    // gravaRegistro handles its own database errors and messages and returns nothing, so the lines
    // below run after a failed write as well.
    if (confere()) gravaRegistro();

    // With reader type "L" the F2 step is fired after a refusal as well as after a write, and
    // replaces the shortcut that either of them left.
    if (p.tipo_leitor == "L") {
        op.atalhoAcionado = atF2;
        AcionaAtalho();
    }
}

// Writes the animal that btnConfirmaClick has checked. Up to the commit, an exception undoes the
// record, its history and the EcoTrace log rows together. After the commit nothing can be undone,
// so failures of the label or the screen only change what the operator is told.
void TF_PontoControleRastreabilidade1::gravaRegistro()
{
    TRegistroAbate &r = RegistroAbate;
    TOperacao &op = operacaoTela;
    const TParametros &p = Parametros;
    db::Connection &conexao = data::DBXConnection();

    // This method clears the flag only after the commit, so a failed write does not itself make
    // the tag count as unread.
    op.leuBrinco = true;
    if (p.modoDesclassificacaoRastreab == 2)
        AvaliaIdade();
    else
        BuscaFaixaIdade();

    // The report can end without success in two ways. An exception rolls the animal back; a reason
    // returned as text is kept here, lets the commit go ahead and is shown at the end.
    QString naoReportado;
    const auto falhaEcoTrace = [this, &op, &conexao] {
        // The EcoTrace step also reads and writes the database: a session
        // lost there is the database's failure, told as such by MostraErro.
        if (!conexao.isAlive()) return;
        // Makes the next confirmation probe the service before it opens its transaction.
        ecoTraceFalhou_ = true;
        Mensagem(QStringLiteral("Falha na Integração Ecotrace - Correlacionamento"), Cor::Vermelho);
        op.atalhoAcionado = atF12;
        DestacaAtalho();
    };
    try {
        // The query is opened once and stays open, so later confirmations reuse its result. Its
        // rows only answer whether to report: no query object or no row means that EcoTrace is
        // left out.
        if (Q_TestaMetodo && !Q_TestaMetodo->isOpen()) Q_TestaMetodo->open();
        const bool reporta = Q_TestaMetodo && !Q_TestaMetodo->isEmpty();
        // After a failed report the service is tried first, outside the transaction. While it is
        // still down, no sequence is locked and no record is inserted only to be rolled back.
        if (reporta && ecoTraceFalhou_) {
            try {
                sondaEcoTrace();
            } catch (...) {
                falhaEcoTrace();
                throw;
            }
            // Cleared only once the probe has passed; a probe that throws leaves the flag set for
            // the next attempt.
            ecoTraceFalhou_ = false;
        }
        conexao.restartTransaction();
        // The id is needed ahead of the insert, because the history rows, the EcoTrace query and
        // the label all find the record by it.
        r.idRegistroAbate = data::ProximoValorSequence(QStringLiteral("KORVA_PEC.SQ_REGISTRO_ABATE"));
        // Another workstation drawing the same sequence waits for this commit.
        travaSequencia();
        // Must follow the lock. Calculated before it, two workstations could arrive at the same
        // number.
        CalculaSequenciaAbate();
        ClassificaRegistro();
        // A second attempt, made after the classification, for a sequence that came out as 0. If
        // it is still 0 or empty, the confirmation is given up below.
        if (r.sequenciaAbate == 0) CalculaSequenciaAbate();
        if (r.sequenciaAbate == 0 || r.sequenciaAbate.vazio()) {
            // The rollback also releases the sequence lock. This exit is a refusal and not an
            // error, so it returns with its own message and does not pass through MostraErro.
            conexao.rollback();
            Mensagem(QStringLiteral("Sequência de abate não encontrada para o lote! Confira a escala de abate."),
                     Cor::Vermelho);
            op.atalhoAcionado = atF3;
            DestacaAtalho();
            AtualizaSequenciasGeradas();
            return;
        }
        // With method "E" the badge is derived from the slaughter sequence, so this has to wait
        // until the sequence is final. It is kept in a member because the label binds the same
        // badge after the commit.
        crachaGravado_ = p.metodoIdentificaAnimalAbate == "E" && p.pontoLeituraCracha == 1
                             ? TVariante(crachaDaSequencia(r.sequenciaAbate))
                             : r.numeroCracha;

        db::Query insere(conexao, QString::fromUtf8(sql::Q_InsereRegistro));
        using T = db::ParamType;
        liga(insere, "ID_REGISTRO_ABATE", r.idRegistroAbate, T::Float);
        // The date and the manual flag are not TVariante values, so they are bound directly and
        // not through liga.
        insere.bind(QStringLiteral("DATA_ABATE"), dataAbate(), T::Date);
        insere.bind(QStringLiteral("MANUAL"), op.brincoManual, T::Integer);
        liga(insere, "CODIGO_EMPRESA", p.defaultCompany, T::Float);
        liga(insere, "NUMERO_BRINCO", r.numeroBrinco, T::String);
        liga(insere, "CRACHA", crachaGravado_, T::String);
        liga(insere, "ID_DIA", r.DIA.idDIA, T::Integer);
        liga(insere, "ID_LOTE_ABATE", r.idLoteAbate, T::Float);
        liga(insere, "SEQUENCIA_ABATE", r.sequenciaAbate, T::Float);
        liga(insere, "SEXO", r.sexo.value, T::String);
        liga(insere, "ID_IDADE", r.idade.idFaixa, T::Float);
        liga(insere, "IDADE_MESES", r.idade.meses, T::Integer);
        liga(insere, "ID_RACA", r.raca.idRaca, T::Integer);
        liga(insere, "RESULTADO_CLASSIFICACAO", r.resultadoClassificacao, T::String);
        liga(insere, "ID_LINHA_ABATE", r.idLinhaAbate, T::Float);
        liga(insere, "ID_ESPECIE", r.especie.idEspecieGado, T::Float);
        liga(insere, "ID_RECEBIMENTO_GADO", r.id_recebimento_gado, T::Float);
        liga(insere, "TAG_RFID", r.tagRFID, T::String);
        liga(insere, "ID_TIPIFICACAO", r.Tipificacao.idTipificacao, T::Float);
        liga(insere, "ID_QUALIDADE", r.Qualidade.idQualidade, T::Float);
        insere.execute();

        // Runs after the insert, since each history row carries the id of the record just written.
        gravaHistorico();

        // Last step before the commit, so that a failed report can still take the record and its
        // history back. The transaction, and the sequence lock with it, stays open until the
        // service has answered.
        if (reporta) {
            try {
                naoReportado = EnviaCorrelacionamentoEcoTrace();
            } catch (...) {
                falhaEcoTrace();
                // Rethrown so that the outer handler does the rollback; falhaEcoTrace only informs
                // and marks the failure.
                throw;
            }
        }
        conexao.commit();
    } catch (const std::exception &e) {
        try {
            // The probe can fail before a transaction exists, so there may be nothing to roll
            // back. A rollback that fails is only logged, which leaves the original error as the
            // one shown below.
            if (conexao.inTransaction()) conexao.rollback();
        } catch (const std::exception &falha) {
            qWarning("station: rollback of the confirmation failed: %s", falha.what());
        }
        MostraErro(QString::fromUtf8(e.what()));
        AtualizaSequenciasGeradas();
        return;
    }

    // Committed: this animal can never be written again, whatever follows.
    op.leuBrinco = false;
    // Remembered for the "last label" button, which can then reprint this record without searching
    // the database.
    ultimoGravado_ = TOrigemEtiqueta{r.idRegistroAbate.paraVariant(), crachaGravado_.paraVariant()};
    QStringList tecnica;
    bool semEtiqueta = false;
    // Drops a warning left by an earlier print, such as a reprint, so that it is not attributed to
    // this label.
    avisoEtiqueta_.clear();
    if (p.metodoIdentificaAnimalAbate == "E") {
        try {
            ImprimeEtiqueta();
        } catch (const std::exception &e) {
            // The record is already committed, so a failed label is only noted here and asked for
            // again in the message below.
            semEtiqueta = true;
            tecnica << QStringLiteral("Mensagem Técnica: ") + QString::fromUtf8(e.what()).simplified();
        }
        if (!avisoEtiqueta_.isEmpty()) tecnica << avisoEtiqueta_;
    }
    const QString reimprima = QStringLiteral("Etiqueta NÃO impressa: imprima com \"Ultima Etiqueta\".");
    try {
        // The screen is made ready first and the messages come after it, so that the result of
        // this animal is what stays in view.
        op.atalhoAcionado = atConfirmado;
        AcionaAtalho();
        LimpaTagRFID();
        // A carcass without its label must not go by unnoticed; the record
        // that closes its lot leaves "LOTE ENCERRADO!" in view.
        if (semEtiqueta)
            Mensagem(QStringLiteral("CONFIRMADO! ") + reimprima +
                         (loteEncerrado(RegistroAbate) ? QStringLiteral("\nLOTE ENCERRADO!") : QString()),
                     Cor::Vermelho);
        else if (!loteEncerrado(RegistroAbate))
            Mensagem(QStringLiteral("CONFIRMADO!"), Cor::Atual);
    } catch (const std::exception &e) {
        tecnica << QStringLiteral("Mensagem Técnica: ") + QString::fromUtf8(e.what()).simplified();
        const QString sessao = verificaConexao();
        if (!sessao.isEmpty()) tecnica << sessao.simplified();
        // The record is in: the main line says so whatever failed after it,
        // or the operator reads the animal again; and a label that did not
        // print is said here too, or nothing asks for its reprint.
        if (!op.selecionouLoteAbate)
            Mensagem(QStringLiteral("Registro gravado. Selecione o Lote para informar o Brinco!") +
                         (semEtiqueta ? u'\n' + reimprima : QString()),
                     Cor::Vermelho);
        else if (semEtiqueta)
            Mensagem(QStringLiteral("CONFIRMADO! ") + reimprima, Cor::Vermelho);
        else
            Mensagem(QStringLiteral("CONFIRMADO!"), Cor::Atual);
    }
    if (!naoReportado.isEmpty())
        tecnica << QStringLiteral("Registro gravado, mas não enviado ao EcoTrace: ") + naoReportado;
    // Notes from the label, the screen and EcoTrace are gathered and shown in one call, one per
    // line, so that none replaces another.
    if (!tecnica.isEmpty()) MensagemTecnica(tecnica.join(QLatin1Char('\n')), 11);
    AtualizaSequenciasGeradas();
}

// Takes the lock that makes other workstations wait before they number an animal. Type "E" with a
// non-zero buscaSequenciaRastreabilidade locks the lot, "E" with 0 locks the company, and another
// type locks globally whatever the first parameter holds. It must run inside the transaction of
// gravaRegistro, because the commit or rollback is what releases it.
void TF_PontoControleRastreabilidade1::travaSequencia()
{
    const TParametros &p = Parametros;
    const bool porLote = p.buscaSequenciaRastreabilidade.numero() != 0 && p.tipo_sequencia_abate == "E";
    db::Connection &conexao = data::DBXConnection();
    if (porLote) {
        db::Query q(conexao, QString::fromUtf8(sql::SQL_TravaSequenciaLote));
        q.bind(QStringLiteral("ID_LOTE_ABATE"), RegistroAbate.idLoteAbate.numero(), db::ParamType::Float);
        q.open();
    } else if (p.tipo_sequencia_abate == "E") {
        db::Query q(conexao, QString::fromUtf8(sql::SQL_TravaSequenciaEmpresa));
        q.bind(QStringLiteral("CODIGO_EMPRESA"), p.defaultCompany.numero(), db::ParamType::Float);
        q.open();
    } else {
        db::Query q(conexao, QString::fromUtf8(sql::SQL_TravaSequenciaGlobal));
        q.open();
    }
}

// Writes the rows that linhasHistorico derives from the record, the marked reasons and the test of
// which reasons disqualify. It opens no transaction and catches nothing, so a failing row makes
// gravaRegistro undo the whole confirmation.
void TF_PontoControleRastreabilidade1::gravaHistorico()
{
    const QList<TLinhaHistorico> linhas =
        linhasHistorico(RegistroAbate, SiglaRastreabilidade, motivosMarcados(),
                        [this](const QString &motivo) { return desclassificaMotivo(motivo); });
    if (linhas.isEmpty()) return;
    db::Query q(data::DBXConnection(), QString::fromUtf8(sql::Q_AuxiliarUpd));
    // One query serves all the rows: each pass binds the four parameters again, so no value of the
    // previous row is carried over.
    for (const TLinhaHistorico &l : linhas) {
        q.bind(QStringLiteral("ID_REGISTRO_ABATE"), RegistroAbate.idRegistroAbate.numero(), db::ParamType::Float);
        q.bind(QStringLiteral("RESULTADO_CLASSIFICACAO"), l.resultado, db::ParamType::String);
        q.bind(QStringLiteral("MOTIVO_DESCLASSIFICACAO"), l.motivo, db::ParamType::String);
        q.bind(QStringLiteral("PONTO_CONTROLE"), l.ponto, db::ParamType::String);
        q.execute();
    }
}

} // namespace rastro::station
