// The slaughter lot: picked by the operator or taken from the day's
// schedule, its figures reloaded after each record, its special
// identification texts, the next slaughter sequence and the panel of the
// day's generated sequences.
#include "station/U_PontoControleRastreabilidade1.h"

#include "data/RotinasComuns.h"
#include "data/U_Global_Library.h"
#include "forms/DataSetColumns.h"
#include "forms/LookupCombo.h"
#include "station/U_PontoControlePesquisaLote.h"
#include "station/U_PontoControleRastreabilidade1_Regras.h"
#include "station/U_PontoControleRastreabilidade1_Sql.h"
#include "ui_U_PontoControleRastreabilidade1.h"

#include <QDateEdit>
#include <QHeaderView>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace rastro::station {

namespace {
// Recent ids the generated-sequences grid looks at again after a record.
constexpr double kIdsRelidos = 200;

// The lot search's own query failed: nothing was picked, and the lot chosen
// before (if any) is still whole.
class FalhaDaPesquisa : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Every column of the grid shows inside it: widths from the rows in view and,
// when they do not fit, the captions give way before the values, and the
// descriptive values (elided) before the ear tag.
void colunasNoQuadro(QTableView *grade)
{
    QHeaderView *cabecalho = grade->horizontalHeader();
    // The last column fills what is left, once the others fit.
    cabecalho->setStretchLastSection(false);
    grade->resizeColumnsToContents();
    // The values' own widths (captions aside), among the rows in view.
    QStyleOptionViewItem opcao;
    opcao.initFrom(grade);
    opcao.font = grade->font();
    const int primeira = qMax(0, grade->rowAt(0));
    const int ultima = grade->rowAt(grade->viewport()->height() - 1);
    QList<int> valores;
    for (int coluna = 0; coluna < cabecalho->count(); ++coluna) {
        int largura = 0;
        for (int linha = primeira; linha < grade->model()->rowCount() && (ultima < 0 || linha <= ultima); ++linha)
            largura = qMax(largura, grade->itemDelegate()->sizeHint(opcao, grade->model()->index(linha, coluna)).width());
        valores << largura + (grade->showGrid() ? 1 : 0);
    }
    const int barra = grade->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, grade);
    int excesso = cabecalho->length() - (grade->width() - 2 * grade->frameWidth() - barra);
    constexpr int kMinima = 28;
    const auto cede = [&](int coluna, int ate) {
        if (excesso <= 0 || coluna >= cabecalho->count()) return;
        const int largura = cabecalho->sectionSize(coluna);
        const int menos = qMin(excesso, qMax(0, largura - qMax(ate, kMinima)));
        cabecalho->resizeSection(coluna, largura - menos);
        excesso -= menos;
    };
    // Seq., Lote, Brinco, Habilitação, Idade, Sexo: a caption wider than its
    // values first, then the values.
    for (int coluna : {3, 5, 0, 1, 4, 2}) cede(coluna, valores.value(coluna));
    for (int coluna : {4, 3, 1, 0, 5, 2}) cede(coluna, 0);
    cabecalho->setStretchLastSection(true);
    // A caption that gave way ends in "…": the header's style would cut a
    // centred one at both sides.
    const int margem = 2 * grade->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, cabecalho);
    for (int coluna = 0; coluna < cabecalho->count(); ++coluna)
        grade->model()->setHeaderData(
            coluna, Qt::Horizontal,
            cabecalho->fontMetrics().elidedText(grade->model()->headerData(coluna, Qt::Horizontal, Qt::ToolTipRole).toString(),
                                                Qt::ElideRight, cabecalho->sectionSize(coluna) - margem),
            Qt::DisplayRole);
}

// The company and day of the generated-sequences statements.
void ligaDia(db::Query &q, const QPair<double, QDateTime> &de)
{
    q.close();
    q.bind(QStringLiteral("codigo_empresa"), de.first, db::ParamType::Float);
    q.bind(QStringLiteral("data_abate"), de.second, db::ParamType::Date);
}

// A lot row as the search dialog and the schedule give it, into the record.
// numeros: the receiving heads as numbers (null as 0), else as read.
template <class Coluna>
void copiaLote(TRegistroAbate &r, const Coluna &col, bool numeros)
{
    r.idOrdemCompraGado = col("ID_ORDEM_COMPRA_GADO");
    r.idLoteAbate = col("ID_LOTE_ABATE");
    r.numeroLoteAbate = col("NUMERO_LOTE");
    r.quantidadeCbLote = col("QUANTIDADE_CABECAS");
    r.quantidadeCbAbatidaLote = col("QUANTIDADE_CABECAS_ABATIDAS");
    r.sequenciaLote = col("SEQUENCIA_LOTE");
    r.destino.siglaDestinoAbate = col("SIGLA_DESTINO_REBAIXADA");
    r.destino.siglaDestinoRebaixada = col("SIGLA_DESTINO_REBAIXADA");
    r.destino.exigenciaCronologia = col("EXIGENCIA_CRONOLOGIA");
    r.destino.mesMinimoCronologia = col("MES_MININO_CRONOLOGIA");
    r.destino.mesMaximoCronologia = col("MES_MAXIMO_CRONOLOGIA");
    r.destino.motivoDesclassCronologia = col("MOTIVO_DESCLASS_CRONOLOGIA");
    r.qtdeFemeaRecebimento = col("QTDE_FEMEA");
    r.qtdeMachoRecebimento = col("QTDE_MACHO");
    if (numeros) {
        r.qtdeFemeaRecebimento = r.qtdeFemeaRecebimento.numero();
        r.qtdeMachoRecebimento = r.qtdeMachoRecebimento.numero();
    }
}
} // namespace

void TF_PontoControleRastreabilidade1::mostraLote()
{
    const TRegistroAbate &r = RegistroAbate;
    ui->lblDescricaoLote->setText(r.sequenciaLote.texto());
    ui->lblDescricaoQtd->setText(r.quantidadeCbAbatidaLote.texto() + QStringLiteral(" - ") + r.quantidadeCbLote.texto());
    ui->lblDescricaoDestino->setText(r.destino.siglaDestinoRebaixada.texto());
}

void TF_PontoControleRastreabilidade1::PesquisaLoteAbate()
{
    LimpaRegistro();
    LimpaTagRFID();
    TF_PontoControlePesquisaLote dialogo(this);
    const auto depois = [this] {
        const TVariante &lote = RegistroAbate.idLoteAbate;
        operacaoTela.selecionouLoteAbate = lote.definido() && !lote.vazioOuBranco();
        if (Parametros.tipo_leitor == "L") {
            operacaoTela.atalhoAcionado = atF2;
            AcionaAtalho();
        }
    };
    const auto recarrega = [this] {
        CarregaQuantidadesGta();
        ValidaMotivosDestino();
        CarregaGeneros();
        AtualizaSequenciasGeradas(true);
    };
    try {
        dialogo.abre(Parametros.defaultCompany.numero(), ui->edtDataAbate->date());
    } catch (const std::exception &e) {
        // A session the server ended while the screen was idle (a restart):
        // the search only reads, so it runs again once the session is back.
        const QString sessao = verificaConexao();
        if (sessao != kSessaoRestabelecida) throw FalhaDaPesquisa(e.what());
        MensagemTecnica(sessao, 11);
        try {
            dialogo.abre(Parametros.defaultCompany.numero(), ui->edtDataAbate->date());
        } catch (const std::exception &denovo) {
            throw FalhaDaPesquisa(denovo.what());
        }
    }
    try {
        // OK on an empty grid picks nothing: it counts as Cancel.
        if (dialogo.exec() == QDialog::Accepted && dialogo.quantidadeLotes() > 0) {
            copiaLote(RegistroAbate, [&dialogo](const char *c) { return TVariante::deVariant(dialogo.valor(QString::fromLatin1(c))); },
                      true);
            if (RegistroAbate.idLoteAbate.vazio()) RegistroAbate.idLoteAbate = 0;
            CarregaSiglasRastreabilidade(RegistroAbate.idLoteAbate);
        }
    } catch (...) {
        depois();
        recarrega();
        throw;
    }
    depois();
    recarrega();
}

void TF_PontoControleRastreabilidade1::SelecionaLoteEscala()
{
    LimpaRegistro();
    LimpaTagRFID();
    db::Query q(data::DBXConnection(), QString::fromUtf8(sql::Q_LoteAbateAutomaticoEscala));
    q.bind(QStringLiteral("EMPRESA"), Parametros.defaultCompany.numero(), db::ParamType::Float);
    q.bind(QStringLiteral("DATA_ABATE"), dataAbate(), db::ParamType::Date);
    q.bind(QStringLiteral("EMPRESA_SEQUENCIA"),
           Parametros.tipo_sequencia_abate == "E" ? Parametros.defaultCompany.numero() : 0.0, db::ParamType::Float);
    q.open();
    if (!q.isEmpty()) {
        copiaLote(RegistroAbate, [&q](const char *c) { return TVariante::deVariant(q.value(QString::fromLatin1(c))); },
                  false);
        CarregaSiglasRastreabilidade(RegistroAbate.idLoteAbate);
    } else {
        copiaLote(RegistroAbate, [](const char *) { return TVariante(); }, false);
    }
    q.close();
    const TVariante &lote = RegistroAbate.idLoteAbate;
    operacaoTela.selecionouLoteAbate = lote.definido() && !lote.vazioOuBranco();
    if (lote.definido()) {
        CarregaQuantidadesGta();
        CarregaGeneros();
        ValidaMotivosDestino();
    }
}

void TF_PontoControleRastreabilidade1::AtualizaLoteAbate()
{
    if (operacaoTela.selecionouLoteAbate) {
        db::Query q(data::DBXConnection(), QString::fromUtf8(sql::Q_LoteAbate));
        q.bind(QStringLiteral("ID_LOTE_ABATE"), RegistroAbate.idLoteAbate.numero(), db::ParamType::Float);
        q.open();
        CarregaGeneros();
        if (!q.isEmpty()) {
            const auto col = [&q](const char *c) { return TVariante::deVariant(q.value(QString::fromLatin1(c))); };
            const auto num = [&col](const char *c) { return TVariante(col(c).numero()); };
            TRegistroAbate &r = RegistroAbate;
            r.idOrdemCompraGado = col("ID_ORDEM_COMPRA_GADO");
            r.numeroLoteAbate = col("NUMERO_LOTE");
            r.quantidadeCbLote = num("QUANTIDADE_CABECAS");
            r.quantidadeCbAbatidaLote = num("QUANTIDADE_CABECAS_ABATIDAS");
            r.sequenciaLote = col("SEQUENCIA_LOTE");
            r.destino.siglaDestinoAbate = col("SIGLA_DESTINO_REBAIXADA");
            r.destino.siglaDestinoRebaixada = col("SIGLA_DESTINO_REBAIXADA").texto();
            r.destino.exigenciaCronologia = col("EXIGENCIA_CRONOLOGIA");
            r.destino.mesMinimoCronologia = col("MES_MININO_CRONOLOGIA");
            r.destino.mesMaximoCronologia = col("MES_MAXIMO_CRONOLOGIA");
            r.destino.motivoDesclassCronologia = col("MOTIVO_DESCLASS_CRONOLOGIA");
            r.qtdeFemeaRecebimento = num("QTDE_FEMEA");
            r.qtdeMachoRecebimento = num("QTDE_MACHO");
        }
        mostraLote();
    }
    CarregaQuantidadesGta();
    ValidaMotivosDestino();
}

void TF_PontoControleRastreabilidade1::CarregaSiglasRastreabilidade(const TVariante &idLoteAbate)
{
    db::Query q(data::DBXConnection(), QString::fromUtf8(sql::Q_SiglaRastreabilidade));
    q.bind(QStringLiteral("ID_LOTE_ABATE"), idLoteAbate.numero(), db::ParamType::Float);
    q.open();
    // A kind that no row of this lot carries takes its default: the texts of
    // the lot before are not special identifications here.
    TSiglaRastreabilidade &s = SiglaRastreabilidade;
    s.NR = QStringLiteral("NR");
    s.SB = QStringLiteral("SB");
    s.SB_EX = QStringLiteral("SB-EX");
    for (bool ok = !q.isEmpty(); ok; ok = q.next()) {
        const QString sigla = q.value(QStringLiteral("SIGLA")).toString();
        const QString texto = q.value(QStringLiteral("IDENTIFICACAO_SIGLA")).toString();
        if (sigla == QLatin1String("NR"))
            s.NR = texto;
        else if (sigla == QLatin1String("SB"))
            s.SB = texto;
        else if (sigla == QLatin1String("SB-EX"))
            s.SB_EX = texto;
    }
}

void TF_PontoControleRastreabilidade1::CalculaSequenciaAbate()
{
    const TParametros &p = Parametros;
    TVariante &sequencia = RegistroAbate.sequenciaAbate;
    const bool porLote = p.buscaSequenciaRastreabilidade.numero() != 0 && p.tipo_sequencia_abate == "E";
    if (porLote) {
        db::Query q(data::DBXConnection(), QString::fromUtf8(sql::Q_SeqLote));
        q.bind(QStringLiteral("DATA"), dataAbate(), db::ParamType::Date);
        q.bind(QStringLiteral("CODIGO_EMPRESA"), p.defaultCompany.numero(), db::ParamType::Float);
        q.bind(QStringLiteral("ID_LOTE_ABATE"), RegistroAbate.idLoteAbate.numero(), db::ParamType::Float);
        q.open();
        const double lida = q.isEmpty() ? 0 : TVariante::deVariant(q.value(QStringLiteral("SEQ_LIDA_LOTE"))).numero();
        const double minima = q.isEmpty() ? 0 : TVariante::deVariant(q.value(QStringLiteral("MINIMA_SEQ"))).numero();
        sequencia = lida != 0 ? lida + 1 : minima;
    } else {
        db::Query q(data::DBXConnection(), QString::fromUtf8(sql::Q_SeqGlobal));
        q.bind(QStringLiteral("DATA"), dataAbate(), db::ParamType::Date);
        q.bind(QStringLiteral("CODIGO_EMPRESA"), p.tipo_sequencia_abate == "E" ? p.defaultCompany.numero() : 0.0,
               db::ParamType::Float);
        q.open();
        sequencia = q.isEmpty() ? 1.0 : TVariante::deVariant(q.value(QStringLiteral("SEQUENCIAL_ABATE"))).numero() + 1;
    }
    TCacheDoLote &lote = doLote();
    if (!lote.pais) lote.pais = TVariante::deVariant(data::ValorConfiguracao(QStringLiteral("codigo_pais_empresa")));
    if (*lote.pais == "5860") RegistroAbate.numeroBrinco = sequencia.texto();
    ui->lblDescricaoSeqAbate->setText(sequencia.texto());
}

void TF_PontoControleRastreabilidade1::ExibeQuadroSequencias()
{
    QWidget *painel = ui->pnlSequenciaGerada;
    const int semPainel = width() - (painel->isVisibleTo(this) ? painel->width() : 0);
    if (Parametros.exibi_quadro_sequencia_gerada == 1) {
        painel->show();
        resize(semPainel + painel->width(), height());
        AtualizaSequenciasGeradas(true);
    } else {
        painel->hide();
        resize(semPainel, height());
    }
}

void TF_PontoControleRastreabilidade1::AtualizaSequenciasGeradas(bool completa)
{
    if (!ui->pnlSequenciaGerada->isVisibleTo(this)) return;
    if (!modeloSequencias_) {
        modeloSequencias_ = std::make_unique<forms::TDataSetColumnsModel>(QList<forms::TColunaGrade>{
            {QStringLiteral("Seq."), QStringLiteral("SEQUENCIA_ABATE")},
            {QStringLiteral("Lote"), QStringLiteral("NUMERO_LOTE")},
            {QStringLiteral("Brinco"), QStringLiteral("NUMERO_BRINCO")},
            {QStringLiteral("Habilitação"), QStringLiteral("SIGLA")},
            {QStringLiteral("Idade"), QStringLiteral("IDADE_DESCRICAO")},
            {QStringLiteral("Sexo"), QStringLiteral("SEXO")},
        });
        ui->gridSequenciaGerada->setModel(modeloSequencias_.get());
        // Widths from the rows in view (the newest), not from a thousand of
        // the day's: the cost stays flat as the day grows.
        ui->gridSequenciaGerada->horizontalHeader()->setResizeContentsPrecision(0);
    }
    const QPair<double, QDateTime> de(Parametros.defaultCompany.numero(), dataAbate());
    if (completa || de != sequenciasDe_ || modeloSequencias_->rowCount() == 0) {
        db::Query &q = consulta(Q_SequenciaGerada, sql::Q_SequenciaGerada);
        ligaDia(q, de);
        q.open();
        modeloSequencias_->carrega(q);
        sequenciasDe_ = de;
        janelaSequencias_.reset();
    } else {
        AtualizaJanelaSequencias(de);
    }
    colunasNoQuadro(ui->gridSequenciaGerada);
}

// Ids are drawn before the commit: another workstation's record may land
// below the newest shown, and records may be removed. The window of the last
// kIdsRelidos ids is looked at by count and sum of ids, and the records above
// it come with that look: when the window is as it was, they are all the grid
// lacks; else the same statement reads the whole window again.
void TF_PontoControleRastreabilidade1::AtualizaJanelaSequencias(const QPair<double, QDateTime> &de)
{
    const QString id = QStringLiteral("ID_REGISTRO_ABATE");
    // Unset until the grid holds what it looked at, should a statement fail.
    const std::optional<JanelaDeSequencias> antes = std::exchange(janelaSequencias_, std::nullopt);
    const double desde = antes ? antes->desde : modeloSequencias_->valor(0, id).toDouble() - kIdsRelidos;
    const double novo = std::max(desde, (antes ? antes->ate : desde) - kIdsRelidos);
    db::Query &janela = consulta(Q_SequenciaGeradaJanela, sql::Q_SequenciaGeradaJanela);
    const auto numero = [&janela](const char *campo) {
        return TVariante::deVariant(janela.value(QString::fromLatin1(campo))).numero();
    };
    // A window that changed is looked at again from its start: the rows
    // above :desde are then the whole window.
    for (double ate = antes ? antes->ate : desde;; ate = desde) {
        ligaDia(janela, de);
        janela.bind(QStringLiteral("desde"), desde, db::ParamType::Float);
        janela.bind(QStringLiteral("ate"), ate, db::ParamType::Float);
        janela.bind(QStringLiteral("novo"), novo, db::ParamType::Float);
        janela.open();
        const bool intacta = antes && numero("QTDE_ATE") == antes->quantidade && numero("SOMA_ATE") == antes->soma;
        if (!intacta && ate != desde) continue;
        const TVariante maximo = TVariante::deVariant(janela.value(QStringLiteral("MAXIMO")));
        const JanelaDeSequencias agora{novo, maximo.vazio() ? desde : maximo.numero(), numero("QTDE_NOVO"),
                                       numero("SOMA_NOVO")};
        const int colunas = modeloSequencias_->dataSet().FieldCount();
        QList<QList<QVariant>> novas;
        for (bool mais = janela.first(); mais; mais = janela.next()) {
            if (janela.isNull(id)) continue;
            QList<QVariant> linha;
            linha.reserve(colunas);
            for (int c = 0; c < colunas; ++c) linha << janela.value(c);
            novas << std::move(linha);
        }
        modeloSequencias_->renovaAcimaDe(std::move(novas), id, ate);
        janelaSequencias_ = agora;
        return;
    }
}

void TF_PontoControleRastreabilidade1::esqueceLote()
{
    operacaoTela.selecionouLoteAbate = false;
    operacaoTela.atalhoAcionado = atF3;
    DestacaAtalho();
}

void TF_PontoControleRastreabilidade1::carimbosDoLote()
{
    if (RegistroAbate.idLoteAbate.definido()) CarregaCarimbos(RegistroAbate.idLoteAbate);
    RegistroAbate.id_recebimento_gado = {};
    ui->dblkCarimbo->clearChoice();
}

void TF_PontoControleRastreabilidade1::PassoLote()
{
    LimpaMensagens();
    const bool escala = Parametros.utilizaSeqLoteAutomatica == 1;
    try {
        if (escala) {
            SelecionaLoteEscala();
            Mensagem(QStringLiteral("Está parametrizado para seguir a sequência da ESCALA DE ABATE."), Cor::Branco);
        } else {
            PesquisaLoteAbate();
        }
    } catch (const FalhaDaPesquisa &) {
        throw;
    } catch (...) {
        esqueceLote();
        throw;
    }
    if (operacaoTela.selecionouLoteAbate && Parametros.tipo_leitor != "L") {
        operacaoTela.atalhoAcionado = atF2;
        ui->pnlAguardandoBrinco->show();
        CalculaSequenciaAbate();
        ui->edtBrinco->setText(QStringLiteral("?"));
        limpaCamposAnimalAnterior(false);
    } else if (operacaoTela.selecionouLoteAbate && escala) {
        // A keyboard workstation waits for the ear tag once the schedule has
        // picked the lot, as it does after the lot search.
        operacaoTela.atalhoAcionado = atF2;
        AcionaAtalho();
    }
    mostraLote();
    carimbosDoLote();
}

void TF_PontoControleRastreabilidade1::PassoAposConfirmacao()
{
    const TVariante loteAntes = RegistroAbate.idLoteAbate;
    try {
        if (Parametros.utilizaSeqLoteAutomatica == 1)
            SelecionaLoteEscala();
        else
            AtualizaLoteAbate();
        // The schedule moved on to another lot: its stamps, as F3 loads
        // them; a record never carries a receiving of another lot.
        if (RegistroAbate.idLoteAbate != loteAntes) carimbosDoLote();
    } catch (...) {
        esqueceLote();
        throw;
    }
    mostraLote();
    CalculaSequenciaAbate();
    if (loteEncerrado(RegistroAbate))
        Mensagem(QStringLiteral("LOTE ENCERRADO!"), Cor::Vermelho);
    else if (operacaoTela.selecionouLoteAbate)
        Mensagem(QStringLiteral("Aguardando Leitura do BRINCO!"), Cor::Branco);
}

} // namespace rastro::station
