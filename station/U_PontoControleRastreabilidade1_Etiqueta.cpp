// Labels: the identification label of a confirmed animal, a second copy of
// any label of the day, the last label, the printer port and the graphics
// the layout needs in the printer.
#include "station/U_PontoControleRastreabilidade1.h"

#include "data/RotinasComuns.h"
#include "data/U_Global_Library.h"
#include "forms/NumEdit.h"
#include "forms/U_Aviso.h"
#include "printing/U_EtiquetaZPLD7.h"
#include "printing/U_ImpressaoGRF7.h"
#include "printing/U_Impressora.h"
#include "printing/U_Impressora_Form.h"
#include "platform/host/formats.h"
#include "station/U_PontoControleRastreabilidade1_Regras.h"
#include "station/U_PontoControleRastreabilidade1_Sql.h"
#include "ui_U_PontoControleRastreabilidade1.h"

#include <QDateEdit>
#include <QMessageBox>
#include <QScopeGuard>
#include <QtDebug>

#include <stdexcept>

namespace rastro::station {

namespace {
const QString kCaminhoLayout = QStringLiteral(
    "\"Parâmetros Compra de Gado\" - Aba \"Abate\" - \"Rastreabilidade\" - \"Ponto de Controle\" - "
    "Campo \"Layout Etiqueta Identificação!");

// Maps a column's kind to the kind montaColunaLayout works with. Kinds not listed become Outro,
// which is also what a field not read from a column gets.
TTipoColuna tipoDaColuna(db::FieldKind kind)
{
    switch (kind) {
    case db::FieldKind::Int32: return TTipoColuna::Inteiro32;
    case db::FieldKind::Double: return TTipoColuna::Real;
    case db::FieldKind::DateTime: return TTipoColuna::DataHora;
    case db::FieldKind::String: return TTipoColuna::Texto;
    default: return TTipoColuna::Outro;
    }
}
} // namespace

// Chooses the record to print, checks the layout and prints through the new or the old layout
// code. A failed layout check shows a warning and leaves by exception, which gravaRegistro reports
// as a label still to be printed. The three sources are tried in order and a later one replaces an
// earlier: the confirmed record, the last label, then the sequence typed for a second copy.
void TF_PontoControleRastreabilidade1::ImprimeEtiqueta()
{
    const TParametros &p = Parametros;
    // However the print ends (printed, refused, cancelled or failed), the
    // request ends with it: a second copy or a reprint asked for once never
    // decides what the next confirmation prints.
    const auto encerra = qScopeGuard([this] {
        // Tested before the flag is cleared below: the sequence panel is tidied only when a second
        // copy was what opened it.
        if (segundaVia) {
            ui->edtSequenciaAbate->clear();
            ui->PanelSequenciaAbate->hide();
        }
        segundaVia = false;
        ultimaEtiqueta = false;
    });
    // Warns and then throws, so nothing after a failed check runs and the label is not sent.
    const auto cancela = [](const QString &aviso) {
        forms::MostraAviso(aviso, 15, false);
        throw EAbort();
    };

    // The record just confirmed, unless a reprint names another.
    TOrigemEtiqueta origem{RegistroAbate.idRegistroAbate.paraVariant(), crachaGravado_.paraVariant()};
    const auto daLinha = [](const db::Query &q) {
        return TOrigemEtiqueta{q.value(QStringLiteral("ID_REGISTRO_ABATE")), q.value(QStringLiteral("CRACHA"))};
    };
    if (ultimaEtiqueta) {
        // This workstation's last record: the day's highest sequence may be
        // another workstation's animal.
        if (ultimoGravado_) {
            origem = *ultimoGravado_;
        } else {
            // With no record remembered by gravaRegistro, the last label is looked up by slaughter
            // date and company.
            db::Query &q = consulta(Q_UltimaEtiqueta, sql::Q_UltimaEtiqueta);
            q.close();
            q.bind(QStringLiteral("DATA_ABATE"), dataAbate(), db::ParamType::Date);
            q.bind(QStringLiteral("CODIGO_EMPRESA"), p.defaultCompany.numero(), db::ParamType::Float);
            q.open();
            origem = daLinha(q);
        }
    }
    if (segundaVia) {
        db::Query &q = consulta(Q_SegundaVia, sql::Q_SegundaVia);
        q.close();
        q.bind(QStringLiteral("DATA_ABATE"), dataAbate(), db::ParamType::Date);
        q.bind(QStringLiteral("SEQUENCIA_ABATE"), ui->edtSequenciaAbate->Value(), db::ParamType::Float);
        q.bind(QStringLiteral("CODIGO_EMPRESA"), p.defaultCompany.numero(), db::ParamType::Float);
        q.open();
        // An unknown sequence ends the request without an exception; the guard above still hides
        // the panel and clears both flags.
        if (q.isEmpty()) {
            QMessageBox::information(this, windowTitle(), QStringLiteral("Etiqueta não encontrada"));
            return;
        }
        origem = daLinha(q);
    }

    const TVariante &idLayout = p.idLayoutEtqIdentificaAbate;
    if (idLayout.vazioOuBranco())
        cancela(QStringLiteral("É necessário informar o layout a ser impresso no programa ") + kCaminhoLayout);
    if (p.layout_etiqueta_ativo == 0)
        cancela(QStringLiteral("O Layout (") + idLayout.texto() +
                QStringLiteral(") parametrizado nos Parâmetros de Compra Gado, encontrasse \"Inativo\", alterar o "
                               "Layout no cadastro de Parâmetros de Compra Gado!"));
    TCacheDoLote &lote = doLote();
    // The layout's SQL is read once and kept in the lot's cache. An empty result is kept too, so
    // the check below repeats its warning without another query.
    if (!lote.sqlDoLayout)
        lote.sqlDoLayout = data::BuscaValorCampo(QStringLiteral("KORVA_VEN.LAYOUT_EXP"), QStringLiteral("SQL"),
                                                 QStringLiteral("ID_LAYOUT_EXP"), idLayout.numero(),
                                                 QStringLiteral("ATIVO = 1"))
                               .toString();
    const QString sqlLayout = *lote.sqlDoLayout;
    if (sqlLayout.trimmed().isEmpty())
        cancela(QStringLiteral("É necessário informar o SQL para o Layout ") + QString::number(idLayout.inteiro()) +
                QStringLiteral(", informado em: ") + kCaminhoLayout);

    // The statement comes from the layout's registration, so its parameters are not known in
    // advance; bindParametrosEtiqueta binds those it finds.
    db::Query Q_SQL(data::DBXConnection(), sqlLayout);
    bindParametrosEtiqueta(Q_SQL, origem);
    if (p.novo_layout == 1) {
        // ImprimeEtiquetaLayout receives layoutLido_ by pointer so that what was read can serve
        // the next labels. A new lot generation empties it first, or a label could be printed from
        // the previous lot's layout.
        if (layoutLidoGeracao_ != lote.geracao()) {
            layoutLido_ = {};
            layoutLidoGeracao_ = lote.geracao();
        }
        printing::ImprimeEtiquetaLayout(Q_SQL, p.portaImpressora, QString(), idLayout.numero(), &layoutLido_);
    }
    else
        imprimeLayoutAntigo(Q_SQL, idLayout.numero(), origem);
}

// Fills whatever parameters a layout's SQL declares. All are set to null first, so one this code
// does not know is still bound; the four known names then get their values, whatever their letter
// case. A layout asking for cracha and OBS, for example, gets the badge and a null.
void TF_PontoControleRastreabilidade1::bindParametrosEtiqueta(db::Query &q, const TOrigemEtiqueta &origem)
{
    const QStringList nomes = q.paramNames();
    const auto tem = [&nomes](const QString &nome) { return nomes.contains(nome, Qt::CaseInsensitive); };
    for (const QString &nome : nomes) q.bindNull(nome, db::ParamType::String);
    if (tem(QStringLiteral("ID_REGISTRO_ABATE")))
        q.bind(QStringLiteral("ID_REGISTRO_ABATE"), origem.idRegistro, db::ParamType::Float);
    // The badge the record holds, as the reprints bind it.
    if (tem(QStringLiteral("CRACHA"))) q.bind(QStringLiteral("CRACHA"), origem.cracha, db::ParamType::String);
    if (tem(QStringLiteral("DATA_ABATE"))) q.bind(QStringLiteral("DATA_ABATE"), dataAbate(), db::ParamType::DateTime);
    if (tem(QStringLiteral("EMPRESA")))
        q.bind(QStringLiteral("EMPRESA"), Parametros.defaultCompany.numero(), db::ParamType::Float);
}

// Prints in two passes over the layout's SQL. The first opens it as registered, only to learn the
// kind of each column; the second wraps it in a select that formats the columns and reads the rows
// to print.
void TF_PontoControleRastreabilidade1::imprimeLayoutAntigo(db::Query &Q_SQL, double idLayout,
                                                          const TOrigemEtiqueta &origem)
{
    Q_SQL.open();
    db::Query campos(data::DBXConnection(), QString::fromUtf8(sql::Q_Campos));
    campos.bind(QStringLiteral("ID_LAYOUT_EXP"), idLayout, db::ParamType::Float);
    campos.open();
    QStringList colunas;
    // Starts on the row that the opened query stands on and advances at the end of each pass, so
    // the first field is not skipped and an empty list runs no pass.
    for (bool ok = !campos.isEmpty(); ok; ok = campos.next()) {
        const auto col = [&campos](const char *c) { return TVariante::deVariant(campos.value(QString::fromLatin1(c))); };
        TCampoLayout campo{col("TIPO").texto(), col("FORMATO").texto(), col("TAMANHO"), col("CONTEUDO").texto(),
                           int(col("ORDEM_REGISTRO").inteiro())};
        TTipoColuna tipo = TTipoColuna::Outro;
        // Only fields of type "V" name a column of the layout's SQL, so only they need a kind. A
        // column missing from the result stops the print here, with an error naming both the
        // layout and the column.
        if (campo.tipo == QLatin1String("V")) {
            const int i = Q_SQL.fieldIndex(campo.conteudo);
            if (i < 0)
                throw std::runtime_error(QStringLiteral("O SQL do Layout %1 não retorna a coluna %2!")
                                             .arg(printing::textoIdLayout(idLayout), campo.conteudo)
                                             .toStdString());
            tipo = tipoDaColuna(Q_SQL.fieldKind(i));
        }
        QString expressao;
        try {
            expressao = montaColunaLayout(campo, tipo);
        } catch (const std::invalid_argument &) {
            // A size that montaColunaLayout rejects is a registration mistake, so the operator is
            // shown the layout and the offending value before the print is abandoned.
            forms::MostraAviso(QStringLiteral("O Layout (") + printing::textoIdLayout(idLayout) +
                                   QStringLiteral(") tem um campo com TAMANHO inválido (\"") + col("TAMANHO").texto() +
                                   QStringLiteral("\"), alterar o Layout no cadastro de Layouts!"),
                               15, false);
            throw EAbort();
        }
        // A field that yields no expression adds no column to the label's select.
        if (!expressao.isEmpty()) colunas << expressao;
    }
    // The registered text is copied before setSql replaces it, because the new select is built
    // around it.
    const QString layout = Q_SQL.sql();
    Q_SQL.close();
    Q_SQL.setSql(montaSelectLayout(colunas, layout));
    // The statement has changed, so the parameters are bound again, from the same record as in the
    // first pass.
    bindParametrosEtiqueta(Q_SQL, origem);
    Q_SQL.open();

    // Names and values are collected by the same column index, so linhasDaEtiqueta can pair them
    // by position.
    QStringList nomes;
    for (int i = 0; i < Q_SQL.fieldCount(); ++i) nomes << Q_SQL.fieldName(i);
    QStringList linhas;
    for (bool ok = !Q_SQL.isEmpty(); ok; ok = Q_SQL.next()) {
        QStringList valores;
        for (int i = 0; i < Q_SQL.fieldCount(); ++i) valores << host::valueText(Q_SQL.value(i));
        linhas << linhasDaEtiqueta(nomes, valores);
    }
    // Recorded as used even when the port failed: the layout was printed
    // from. A failure to record it is told, never allowed to end the host
    // (or to hide the port's own error).
    try {
        // The lines of all the rows go out in one call after the reading has ended, so an error
        // while reading leaves the printer with nothing.
        printing::EnviaLinhasImpressora(linhas, Parametros.portaImpressora);
    } catch (...) {
        registraUsoLayout(idLayout);
        throw;
    }
    registraUsoLayout(idLayout);
}

// Called whether or not the port accepted the label. The flag is set only after the recording
// succeeds, so a failed attempt is made again with the next label of the lot.
void TF_PontoControleRastreabilidade1::registraUsoLayout(double idLayout)
{
    // Once per lot: the date of the layout's last use, not a count.
    TCacheDoLote &lote = doLote();
    if (lote.usoDoLayoutRegistrado) return;
    try {
        data::RegistraUsoLayout(idLayout);
        lote.usoDoLayoutRegistrado = true;
    } catch (const std::exception &e) {
        qWarning("station: recording the use of layout %s: %s", qPrintable(printing::textoIdLayout(idLayout)),
                 e.what());
        // Kept in the member for gravaRegistro, which adds it to its closing technical message.
        // The direct call below serves the reprints, which have no such closing message.
        avisoEtiqueta_ =
            QStringLiteral("Etiqueta impressa; o uso do layout não foi registrado: ") + QString::fromUtf8(e.what());
        MensagemTecnica(avisoEtiqueta_, 11);
    }
}

// Applies only to method "E", the one that prints identification labels. The flag set here is
// cleared by ImprimeEtiqueta on each of its exits.
void TF_PontoControleRastreabilidade1::B_UltimaEtiquetaClick()
{
    if (Parametros.metodoIdentificaAnimalAbate != "E") return;
    ultimaEtiqueta = true;
    ImprimeEtiqueta();
}

// Only asks for the sequence and prints nothing yet: segundaVia stays set until ImprimeEtiqueta
// runs and reads the number typed in the panel.
void TF_PontoControleRastreabilidade1::B_SegundaViaClick()
{
    if (Parametros.metodoIdentificaAnimalAbate != "E") return;
    segundaVia = true;
    ui->PanelSequenciaAbate->show();
    QPalette azul = ui->edtSequenciaAbate->palette();
    azul.setColor(QPalette::Text, Qt::blue);
    ui->edtSequenciaAbate->setPalette(azul);
    ui->edtSequenciaAbate->setFocus(Qt::OtherFocusReason);
}

// The port handled here is the one that both the new and the old layout printing use.
void TF_PontoControleRastreabilidade1::B_ImpressoraClick()
{
    printing::EscolhePortaImpressora(Parametros.portaImpressora, this);
}

void TF_PontoControleRastreabilidade1::B_CarregarGRFClick()
{
    // The list is emptied before the insert, so that it holds just the current layout when the
    // dialog opens and no id from an earlier use.
    data::LimpaClausulaIn(99);
    data::InsereClausulaIn(99, FLayout_EXP_GRF);
    printing::TF_ImpressaoGRF7 dialogo(this);
    dialogo.exec();
}

// Sets the layout whose graphics are wanted; it has to be called before the graphics dialog or
// query is opened, since both use the stored id.
void TF_PontoControleRastreabilidade1::SetLayout_EXP_GRF(double valor)
{
    FLayout_EXP_GRF = valor;
}

void TF_PontoControleRastreabilidade1::Q_GrfBeforeOpen()
{
    db::Query q(data::DBXConnection(), QString::fromUtf8(sql::Q_Grf));
    q.bind(QStringLiteral("ID_LAYOUT_EXP"), FLayout_EXP_GRF, db::ParamType::Float);
    q.open();
}

} // namespace rastro::station
