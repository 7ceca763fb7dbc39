// The attribute lists (genus, breed, typification, quality, reception stamp),
// the manual disqualification motives, the RFID tag, and the small look-ups
// the confirmation checks with.
#include "station/U_PontoControleRastreabilidade1.h"

#include "data/RotinasComuns.h"
#include "data/U_Global_Library.h"
#include "forms/C_Global_Form7_DataSet.h"
#include "forms/LookupCombo.h"
#include "forms/TickListCombo.h"
#include "station/U_PontoControleRastreabilidade1_Regras.h"
#include "station/U_PontoControleRastreabilidade1_Sql.h"
#include "ui_U_PontoControleRastreabilidade1.h"

#include <QLineEdit>
#include <QTimer>

namespace rastro::station {

namespace {
// Fills the choice lists, copies the operator's choices into RegistroAbate and answers the small
// checks on them. Answers that repeat from animal to animal are kept in the cache doLote gives for
// the current lot, date and company. The genus list also depends on scratch rows under key 10 in
// the database, and clausula10_ remembers which age band they hold. Station parameters decide
// whether genus, typification, quality and stamp are in use; when one is off, its Confirma method
// empties the record's value instead of copying the choice.
db::Query abre(const char *sql)
{
    return db::Query(data::DBXConnection(), QString::fromUtf8(sql));
}

TVariante chave(const forms::TDBLookupComboBox *lista)
{
    return TVariante::deVariant(lista->keyValue());
}

// Without a key the result is an empty value, whatever text the box shows, so key and description
// in the record are empty together.
TVariante texto(const forms::TDBLookupComboBox *lista)
{
    return lista->keyValue().isNull() ? TVariante() : TVariante(lista->text());
}

bool contemChave(const forms::TDBLookupComboBox *lista, const QString &campo, const TVariante &valor)
{
    const forms::TDataSet &dados = lista->dataSet();
    const int i = dados.indexOf(campo);
    // An unknown column gives a negative index, so the loop never runs and the answer is false.
    for (int linha = 0; i >= 0 && linha < dados.RecordCount(); ++linha)
        if (TVariante::deVariant(dados.value(linha, i)) == valor) return true;
    return false;
}
} // namespace

// The key is built at each call from the record, the date field and the company. Ask for the cache
// again after any of them may have changed, and do not hold on to the reference.
TCacheDoLote &TF_PontoControleRastreabilidade1::doLote()
{
    return cacheLote_.para({RegistroAbate.idLoteAbate, ui->edtDataAbate->date(), Parametros.defaultCompany});
}

void TF_PontoControleRastreabilidade1::CarregaGenerosIdade(double idEspecie, double idFaixa)
{
    const auto le = [&] {
        db::Query q = abre(sql::Q_ValidaIdadeGenero);
        q.bind(QStringLiteral("ID_ESPECIE_GADO"), idEspecie, db::ParamType::Float);
        q.bind(QStringLiteral("ID_IDADE"), idFaixa, db::ParamType::Float);
        q.open();
        QList<double> generos;
        for (bool ok = !q.isEmpty(); ok; ok = q.next())
            generos << TVariante::deVariant(q.value(QStringLiteral("ID_GENERO"))).numero();
        return generos;
    };
    // The cache is keyed by band alone, so only the question for all species (idEspecie 0) may use
    // it; a question about one species goes to the database each time.
    const QList<double> generos = idEspecie == 0 ? doLote().generosDaFaixa.valor(idFaixa, le) : le();
    for (double genero : generos) data::InsereClausulaIn(10, genero);
}

void TF_PontoControleRastreabilidade1::sincronizaClausula10()
{
    // Read before the rows are written: if the connection is renewed meanwhile, the older number
    // is what gets remembered, and the next call writes the rows again.
    const quint64 geracao = data::DBXConnection().generation();
    if (clausula10_.conhecida && clausula10_.geracao == geracao && clausula10_.faixa == faixaDaLista_) return;
    // Unknown until every row is in: a failure halfway leaves it to be redone.
    clausula10_.conhecida = false;
    data::LimpaClausulaIn(10);
    // Without a band, key 10 stays empty after the clearing, and that state is remembered as well.
    if (faixaDaLista_) CarregaGenerosIdade(0, *faixaDaLista_);
    clausula10_ = {true, faixaDaLista_, geracao};
}

void TF_PontoControleRastreabilidade1::CarregaGeneros()
{
    if (Parametros.informa_genero_primeiro_ponto != 1) return;
    ui->pnlGeneroContainer->show();
    // An empty sex is asked for as "X", which also serves as its cache key, so the list for an
    // unknown sex is kept apart from those of "M" and "F".
    const QString sexo = ui->edtSexo->text().trimmed().isEmpty() ? QStringLiteral("X") : ui->edtSexo->text().trimmed();
    // No band gives an empty text and band 0 gives "0", so the two do not share a cached list.
    const QString faixa = faixaDaLista_ ? QString::number(*faixaDaLista_) : QString();
    // The genus list of a band and sex is the same for every animal of the
    // lot: read once, with key 10 of the scratch list made to hold the band's
    // genera first.
    const TLinhasLidas &lista = doLote().listaDeGeneros.valor({faixa, sexo}, [&] {
        // Runs only when the list is not cached. After bands 3, 5 and 3 again, the third list
        // comes from the cache while key 10 still holds band 5; code that needs those rows must
        // call this first and not trust the band on screen.
        sincronizaClausula10();
        db::Query q = abre(sql::Q_Genero);
        q.bind(QStringLiteral("SEXO"), sexo, db::ParamType::String);
        q.bind(QStringLiteral("ID_LOTE_ABATE"), RegistroAbate.idLoteAbate.paraVariant(), db::ParamType::Float);
        q.open();
        TLinhasLidas lidas;
        for (int i = 0; i < q.fieldCount(); ++i) {
            lidas.campos << q.fieldName(i);
            lidas.tipos << q.fieldKind(i);
        }
        lidas.linhas = forms::TDataSet::readRows(q);
        return lidas;
    });
    forms::TDataSet dados;
    for (int i = 0; i < lista.campos.size(); ++i) dados.addField(lista.campos.at(i), lista.tipos.at(i));
    for (const QList<QVariant> &linha : lista.linhas) dados.appendRow(linha);
    ui->DBLkGenero->loadFrom(std::move(dados));
    TEspecieGado &especie = RegistroAbate.especie;
    // No genus chosen yet, so there is no choice to restore in the reloaded list.
    if (especie.idEspecieGado.inteiro() <= 0) return;
    if (contemChave(ui->DBLkGenero, QStringLiteral("ID_ESPECIE_GADO"), especie.idEspecieGado)) {
        ui->DBLkGenero->setKeyValue(especie.idEspecieGado.paraVariant());
    } else {
        // The genus is no longer valid: it goes, and the field shows it gone.
        especie.idEspecieGado = {};
        ui->DBLkGenero->clearChoice();
    }
}

void TF_PontoControleRastreabilidade1::ConfirmaGenero()
{
    if (Parametros.informa_genero_primeiro_ponto != 1) {
        RegistroAbate.especie = {};
        return;
    }
    RegistroAbate.especie.idEspecieGado = chave(ui->DBLkGenero);
    RegistroAbate.especie.descricao = texto(ui->DBLkGenero);
}

// Checks the chosen genus against the animal's age band. When they do not go together the genus
// stays and the age goes, from the screen and from the record, so it has to be entered again.
void TF_PontoControleRastreabilidade1::ValidaGeneroIdade()
{
    const TVariante faixa = RegistroAbate.idade.idFaixa;
    // A record without a band is asked about as band 0, and that answer is cached like the others.
    const double idFaixa = faixa.vazio() ? 0.0 : faixa.numero();
    const double especie = chave(ui->DBLkGenero).numero();
    const bool valido = doLote().generoDaFaixa.valor({idFaixa, especie}, [&] {
        db::Query q = abre(sql::Q_ValidaIdadeGenero);
        q.bind(QStringLiteral("ID_IDADE"), idFaixa, db::ParamType::Float);
        q.bind(QStringLiteral("ID_ESPECIE_GADO"), especie, db::ParamType::Float);
        q.open();
        return !q.isEmpty();
    });
    if (valido) return;
    ui->edtIdade->clear();
    ui->lblDescricaoIdadeMeses->clear();
    RegistroAbate.idade.codigoFaixa = {};
    RegistroAbate.idade.idFaixa = {};
}

void TF_PontoControleRastreabilidade1::GuardaRaca()
{
    RegistroAbate.raca.idRaca = chave(ui->dblkRaca);
    RegistroAbate.raca.descricao = texto(ui->dblkRaca);
}

void TF_PontoControleRastreabilidade1::GuardaTipificacao()
{
    RegistroAbate.Tipificacao.idTipificacao = chave(ui->DBLkTipificacao);
    RegistroAbate.Tipificacao.descricao = texto(ui->DBLkTipificacao);
}

void TF_PontoControleRastreabilidade1::GuardaQualidade()
{
    RegistroAbate.Qualidade.idQualidade = chave(ui->DBLkQualidade);
    RegistroAbate.Qualidade.descricao = texto(ui->DBLkQualidade);
}

// GuardaTipificacao copies the choice unconditionally; this one copies only when the parameter is
// 1 and otherwise empties the record, so a choice left in the box does not get through.
// ConfirmaQualidade follows the same rule.
void TF_PontoControleRastreabilidade1::ConfirmaTipificacao()
{
    if (Parametros.NaoAlteraClassifPontoAnt == 1)
        GuardaTipificacao();
    else
        RegistroAbate.Tipificacao = {};
}

void TF_PontoControleRastreabilidade1::ConfirmaQualidade()
{
    if (Parametros.NaoAlteraClassifPontoAnt == 1)
        GuardaQualidade();
    else
        RegistroAbate.Qualidade = {};
}

void TF_PontoControleRastreabilidade1::CarregaCarimbos(const TVariante &idLoteAbate)
{
    // With the parameter off the list is neither queried nor changed, and ConfirmaCarimbo then
    // ignores it.
    if (Parametros.informar_veiculo_ponto1 != 1) return;
    db::Query q = abre(sql::Q_Carimbo);
    q.bind(QStringLiteral("ID_LOTE_ABATE"), idLoteAbate.numero(), db::ParamType::Float);
    q.open();
    ui->dblkCarimbo->loadFrom(q);
}

void TF_PontoControleRastreabilidade1::ConfirmaCarimbo()
{
    RegistroAbate.id_recebimento_gado =
        Parametros.informar_veiculo_ponto1 == 1 ? chave(ui->dblkCarimbo) : TVariante();
}

bool TF_PontoControleRastreabilidade1::ExisteClassificacaoPesagem(qint32 codigoEmpresa, qint32 idEspecie)
{
    // The answer is kept by species only, within a cache already tied to the default company, so
    // codigoEmpresa is expected to be that same company.
    return doLote().classificacaoPesagem.valor(idEspecie, [&] {
        db::Query q = abre(sql::SQL_ExisteClassificacaoPesagem);
        q.bind(QStringLiteral("CODIGO_EMPRESA"), codigoEmpresa, db::ParamType::Integer);
        q.bind(QStringLiteral("ID_ESPECIE_GADO"), idEspecie, db::ParamType::Integer);
        q.open();
        return !q.isEmpty();
    });
}

bool TF_PontoControleRastreabilidade1::SexoConfereGenero(qint32 idEspecie, const QString &sexo)
{
    // A genus without a row is cached as nullopt, so its absence is not queried again for each
    // animal.
    const std::optional<QString> doGenero = doLote().sexoDoGenero.valor(idEspecie, [&]() -> std::optional<QString> {
        db::Query q = abre(sql::SQL_SexoGenero);
        q.bind(QStringLiteral("ID_ESPECIE_GADO"), idEspecie, db::ParamType::Integer);
        q.open();
        if (q.isEmpty()) return std::nullopt;
        return q.value(QStringLiteral("SEXO_GENERO")).toString();
    });
    // A genus that is not found contradicts nothing and passes. A genus of sex "F" refuses "M" and
    // accepts "F"; the comparison is exact.
    return !doGenero || *doGenero == sexo;
}

bool TF_PontoControleRastreabilidade1::ExisteIdade(const QString &codigo)
{
    // Age codes are whole numbers: any other text names no band.
    return faixaDoCodigo(faixas(), codigo).has_value();
}

QString TF_PontoControleRastreabilidade1::NormalizaTagRFID(const QString &leitura)
{
    return normalizaTagRFID(leitura);
}

bool TF_PontoControleRastreabilidade1::ValidaTagRFID()
{
    // A refusal pending is over: its timer must not empty this reading.
    operacaoTela.erroLeituraRFID = false;
    TimerLimpaMensagem->stop();
    pintaCampo(ui->pnlEdtIdentificadorRFID, ui->edtIdentificadorRFID, false);
    // The clean-up above comes first, so a refusal left on screen is cleared even when the second
    // reader is not in use.
    if (parametroPeriferico.AtivaLeitor2 != 1) return true;
    // No tag read: no record of the lot has it (TAG_RFID = null is never true).
    if (RegistroAbate.tagRFID.vazioOuBranco()) return true;
    db::Query q = abre(sql::Q_VerificaIdentificadorRFIDLote);
    q.bind(QStringLiteral("LOTE"), RegistroAbate.idLoteAbate.paraVariant(), db::ParamType::Float);
    q.bind(QStringLiteral("TAG_RFID"), RegistroAbate.tagRFID.paraVariant(), db::ParamType::String);
    q.open();
    if (q.isEmpty()) return true;
    mensagemRFID_ = QStringLiteral("O Identificador RFID já foi lido neste lote!");
    Mensagem(mensagemRFID_, Cor::Branco);
    operacaoTela.erroLeituraRFID = true;
    pintaCampo(ui->pnlEdtIdentificadorRFID, ui->edtIdentificadorRFID, true);
    // The record loses the tag at once so that it cannot be saved, while the field keeps the
    // refused text, marked as an error, for the operator to see.
    RegistroAbate.tagRFID = {};
    TimerLimpaMensagem->start();
    // Called after the error flag and the record are final, so the button is judged on the refused
    // state.
    HabilitaConfirma();
    return false;
}

void TF_PontoControleRastreabilidade1::AtualizaMotivosDesclassificacao()
{
    forms::TCheckListComboBox *lista = ui->dblkDesclassificacao;
    lista->clear();
    db::Query &q = motivos();
    // The query object is shared and may stand on any row, hence first() and not a continued
    // reading. Every motive goes in, and all of them end unticked.
    for (bool ok = q.first(); ok; ok = q.next()) lista->addItem(q.value(QStringLiteral("SIGLA")).toString());
    lista->uncheckAll();
}

db::Query &TF_PontoControleRastreabilidade1::motivos()
{
    // Opened when the screen is shown; a showing that failed before it left
    // none, and the list is read now rather than never.
    db::Query &q = consulta(Q_MotivoDesclassificacao, sql::Q_MotivoDesclassificacao);
    if (!q.isOpen()) q.open();
    return q;
}

// Moves the cursor of the shared query, so it must not be called from inside a loop over
// motivos(). The motive has to match exactly, including case.
bool TF_PontoControleRastreabilidade1::motivoExiste(const QString &motivo)
{
    db::Query &q = motivos();
    for (bool ok = q.first(); ok; ok = q.next())
        if (q.value(QStringLiteral("SIGLA")).toString() == motivo) return true;
    return false;
}

void TF_PontoControleRastreabilidade1::AdicionaMotivoLido(const QString &motivo)
{
    forms::TCheckListComboBox *lista = ui->dblkDesclassificacao;
    if (lista->count() > 8) {
        lista->hide();
        lista->clear();
        lista->show();
    }
    // A motive the database does not know is ignored without a message, and nothing is ticked for
    // it.
    if (!motivoExiste(motivo)) return;
    // The card ticks its own motive: every motive ticked goes to the anomaly
    // history, and the list may hold the whole set F8 filled in.
    int item = lista->findText(motivo, Qt::MatchExactly);
    // A motive missing from the list is appended and so takes the last index: in a list of three
    // it becomes item 3. One already there is only ticked, so reading the same card twice adds no
    // second entry.
    if (item < 0) {
        lista->addItem(motivo);
        item = lista->count() - 1;
    }
    lista->setChecked(item, true);
}

QStringList TF_PontoControleRastreabilidade1::motivosMarcados() const
{
    return ui->dblkDesclassificacao->checkedItems();
}

} // namespace rastro::station
