// The animal against its documents and its lot's destination: which anomaly
// kinds count for the destination, the DIA of an ear tag with its
// pre-slaughter anomalies, the sex, age and breed checks, the result, and the
// fields painted red.
#include "station/U_PontoControleRastreabilidade1.h"

#include "data/RotinasComuns.h"
#include "data/U_Global_Library.h"
#include "forms/LookupCombo.h"
#include "forms/TickListCombo.h"
#include "station/U_PontoControleRastreabilidade1_Regras.h"
#include "station/U_PontoControleRastreabilidade1_Sql.h"
#include "ui_U_PontoControleRastreabilidade1.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>

namespace rastro::station {

namespace {
db::Query abre(const char *sql)
{
    return db::Query(data::DBXConnection(), QString::fromUtf8(sql));
}

TVariante coluna(const db::Query &q, const char *nome)
{
    return TVariante::deVariant(q.value(QString::fromLatin1(nome)));
}
} // namespace

// There are three outcomes: no row for the pair, DESCLASSIFICA 1, or another number. The lambda
// runs only when the lot's cache has no answer for this destination and motive. "No row" is an
// answer too and is kept, so a missing rule is not asked for again.
std::optional<int> TF_PontoControleRastreabilidade1::desclassificaMotivo(const QString &motivo)
{
    const QString destino = RegistroAbate.destino.siglaDestinoAbate.texto();
    return doLote().motivos.valor({destino, motivo}, [&]() -> std::optional<int> {
        db::Query q = abre(sql::Q_MotivoDesclassifica);
        q.bind(QStringLiteral("SIGLA_DESTINO"), destino, db::ParamType::String);
        q.bind(QStringLiteral("SIGLA_MOTIVO"), motivo, db::ParamType::String);
        q.open();
        if (q.isEmpty()) return std::nullopt;
        return int(coluna(q, "DESCLASSIFICA").inteiro());
    });
}

// The reference points into the lot's cache and is lost when the cache is forgotten (another lot,
// day or company, or F8), so use it at once and do not keep it.
const QList<TFaixaIdade> &TF_PontoControleRastreabilidade1::faixas()
{
    TCacheDoLote &lote = doLote();
    if (!lote.faixas) {
        db::Query q = abre(sql::SQL_Idades);
        q.open();
        QList<TFaixaIdade> lidas;
        for (bool ok = !q.isEmpty(); ok; ok = q.next())
            lidas << TFaixaIdade{coluna(q, "ID_IDADE"), coluna(q, "CODIGO_IDADE"), coluna(q, "MESES_INICIO"),
                                 coluna(q, "MESES_FIM")};
        lote.faixas = lidas;
    }
    return *lote.faixas;
}

// Sets which anomaly kinds count (validar), not whether the animal has them (desclassificado). All
// six are lowered first, so a kind with no rule for the destination does not count, and without a
// lot or a destination none of them does. DESCLASSIFICA 1 makes a kind count; 0 does not.
void TF_PontoControleRastreabilidade1::ValidaMotivosDestino()
{
    TAnomalia &a = RegistroAbate.anomalias;
    a.validarPreAbate = true;
    for (TAnomaliaItem *i : {&a.DIA, &a.sexo, &a.idade, &a.raca, &a.cronologia, &a.sexoRecebimento}) i->validar = false;
    if (RegistroAbate.idLoteAbate.vazio() || RegistroAbate.destino.siglaDestinoAbate.vazioOuBranco()) return;
    for (TAnomaliaItem *i : {&a.DIA, &a.sexo, &a.sexoRecebimento, &a.idade, &a.raca})
        if (const std::optional<int> d = desclassificaMotivo(i->siglaMotivo)) i->validar = *d == 1;
    // The motive for the chronology is the destination's own, not the item's siglaMotivo. It may
    // be unset, and then the chronology does not count.
    const TVariante &cronologia = RegistroAbate.destino.motivoDesclassCronologia;
    if (cronologia.definido())
        if (const std::optional<int> d = desclassificaMotivo(cronologia.texto())) a.cronologia.validar = *d == 1;
    // AvaliaSexo goes by this: "DIA" judges the sex by the document, "GTA" counts the animals
    // against the lot's totals.
    a.formaClassificacao = a.DIA.validar ? QStringLiteral("DIA") : QStringLiteral("GTA");
}

void TF_PontoControleRastreabilidade1::CarregaQuantidadesGta()
{
    TCacheDoLote &lote = doLote();
    if (!lote.gta) {
        db::Query q = abre(sql::Q_Gta);
        q.bind(QStringLiteral("ID_LOTE_ABATE"), RegistroAbate.idLoteAbate.paraVariant(), db::ParamType::Float);
        q.open();
        // An empty result is kept as well, as a TGta with its initial values, so the statement is
        // not repeated for the lot.
        TGta g;
        if (!q.isEmpty()) {
            g.qtdMacho = qint32(coluna(q, "QTD_MACHO").inteiro());
            g.qtdFemea = qint32(coluna(q, "QTD_FEMEA").inteiro());
            g.faixa1_m = coluna(q, "FAIXA1_M");
            g.faixa1_f = coluna(q, "FAIXA1_F");
            g.faixa2_m = coluna(q, "FAIXA2_M");
            g.faixa2_f = coluna(q, "FAIXA2_F");
            g.faixa3_m = coluna(q, "FAIXA3_M");
            g.faixa3_f = coluna(q, "FAIXA3_F");
            g.faixa4_m = coluna(q, "FAIXA4_M");
            g.faixa4_f = coluna(q, "FAIXA4_F");
            g.faixa5_m = coluna(q, "FAIXA5_M");
            g.faixa5_f = coluna(q, "FAIXA5_F");
            g.qtdDIAGTA = coluna(q, "QUANTIDADE_DIA").numero();
        }
        lote.gta = g;
    }
    RegistroAbate.Gta = *lote.gta;
}

bool TF_PontoControleRastreabilidade1::ExcedeQuantidadeGta(const QString &ATipo)
{
    if (ATipo != QLatin1String("SEXO")) return false;
    // The number slaughtered grows during the lot, so it is read every time. The totals it is held
    // against come from RegistroAbate.Gta, which CarregaQuantidadesGta must have filled before.
    db::Query q = abre(sql::Q_FaixaAnimaisAbatidos);
    q.bind(QStringLiteral("ID_LOTE_ABATE"), RegistroAbate.idLoteAbate.paraVariant(), db::ParamType::Float);
    q.open();
    const TGta &g = RegistroAbate.Gta;
    return excedeQuantidade(RegistroAbate.sexo.value, g.qtdMacho, g.qtdFemea, coluna(q, "QTD_MACHO").inteiro(),
                            coluna(q, "QTD_FEMEA").inteiro());
}

// The order matters: the DIA's values go to the record and the fields, then the tag is accepted or
// refused (leuBrinco), then the pen record replaces what differs, and the sex is evaluated last,
// from the field that results. A refused tag does not end the method, but AvaliaIdade and
// BuscaFaixaIdade return at once while leuBrinco is false.
void TF_PontoControleRastreabilidade1::CarregaDadosDIA(const QString &ABrinco)
{
    TRegistroAbate &r = RegistroAbate;
    TAnomalia &a = r.anomalias;
    TOperacao &op = operacaoTela;
    const TVariante lote = r.idLoteAbate;

    // The DIA, whether it or the ear tag was recorded already, and the pen
    // record: one statement, one round trip.
    db::Query dia = abre(sql::SQL_LeituraDoBrinco);
    dia.bind(QStringLiteral("LOTE"), lote.paraVariant(), db::ParamType::Float);
    dia.bind(QStringLiteral("DIA"), ABrinco, db::ParamType::String);
    dia.bind(QStringLiteral("DATA_ABATE"), dataAbate(), db::ParamType::Date);
    dia.open();
    // The row can come without a DIA, since it also carries the tag's readings and the pen record;
    // ID_DIA tells. With none, these DIA fields are unset, so the last animal's values do not
    // stay.
    const bool achou = !dia.isEmpty() && coluna(dia, "ID_DIA").definido();
    r.DIA.idDIA = achou ? coluna(dia, "ID_DIA") : TVariante();
    r.DIA.sexo.value = achou ? coluna(dia, "SEXO") : TVariante();
    r.DIA.idade.meses = achou ? coluna(dia, "IDADE_MESES") : TVariante();
    r.DIA.Raca.idRaca = achou ? coluna(dia, "ID_RACA") : TVariante();
    r.DIA.Raca.descricao = achou ? coluna(dia, "DESCRICAO_RACA") : TVariante();

    if (r.DIA.idade.meses.definido()) {
        // Turns months into a band: 30 months with a band from 25 to 36 gives that band's id and
        // code. An age that no band holds leaves both unset.
        const std::optional<TFaixaIdade> faixa = faixaDosMeses(faixas(), TVariante(r.DIA.idade.meses.inteiro()));
        r.DIA.idade.idFaixa = faixa ? faixa->idIdade : TVariante();
        r.DIA.idade.codigoFaixa = faixa ? faixa->codigo : TVariante();
        // The genera of the DIA's band (of any band when it has none).
        faixaDaLista_ = r.DIA.idade.idFaixa.numero();
        CarregaGeneros();
    }

    r.numeroBrinco = ABrinco;
    // A special identification takes no sex, age or breed from the DIA: the record and the fields
    // keep what they have.
    const bool especial = ehIdentificacaoEspecial(r.numeroBrinco, SiglaRastreabilidade);
    if (!especial) {
        r.sexo = r.DIA.sexo;
        r.idade.idFaixa = r.DIA.idade.idFaixa;
        r.idade.codigoFaixa = r.DIA.idade.codigoFaixa;
        r.idade.meses = r.DIA.idade.meses;
        r.raca = r.DIA.Raca;
        ui->edtIdade->setText(r.idade.codigoFaixa.texto());
        ui->lblDescricaoIdadeMeses->setText(r.idade.meses.texto());
        // AvaliaSexo reads the sex back from this field, so the text must be set before it runs.
        ui->edtSexo->setText(r.sexo.value.texto());
        ui->dblkRaca->setKeyValue(r.raca.idRaca.paraVariant());
        ui->DBLkGenero->setKeyValue(r.especie.idEspecieGado.paraVariant());
    }

    if (achou) {
        if (coluna(dia, "LIDOS_DIA").numero() > 0) {
            op.leuBrinco = false;
            Mensagem(QStringLiteral("Brinco já foi lido"), Cor::Vermelho);
        } else {
            op.leuBrinco = true;
            db::Query pre = abre(sql::Q_Desclassificacao);
            pre.bind(QStringLiteral("ID_LOTE_ABATE"), lote.paraVariant(), db::ParamType::Float);
            pre.bind(QStringLiteral("DIA"), r.DIA.idDIA.paraVariant(), db::ParamType::Float);
            pre.bind(QStringLiteral("SIGLA_DESTINO"), r.destino.siglaDestinoAbate.texto(), db::ParamType::String);
            pre.open();
            if (!pre.isEmpty()) {
                Mensagem(pre.value(QStringLiteral("DESCRICAO")).toString(), Cor::Vermelho);
                a.desclassificadoPreAbate = true;
                // The size comes from QTDE_LINHAS in the first row, and the loop ends at the
                // shorter of size and rows: 3 announced and 2 read leave the third entry at its
                // initial value.
                a.preAbate = TListaPreAbate(qsizetype(coluna(pre, "QTDE_LINHAS").inteiro()));
                int i = 0;
                for (bool ok = true; ok && i < a.preAbate.size(); ok = pre.next(), ++i) {
                    a.preAbate[i].siglaMotivo = pre.value(QStringLiteral("MOTIVO")).toString();
                    a.preAbate[i].resultadoClassificacao = pre.value(QStringLiteral("RESULTADO_CLASSIFICACAO")).toString();
                }
            } else {
                Mensagem(QStringLiteral("Brinco OK"), Cor::Branco);
            }
        }
    } else {
        // Marked whatever the destination asks for: PintaAnomalias shows such a mark only where
        // validar is set too.
        for (TAnomaliaItem *i : {&a.DIA, &a.sexo, &a.idade, &a.raca}) i->desclassificado = true;
        // A special identification stands for many animals: it is never
        // "already read", whether or not the destination lists its text.
        if (!especial && coluna(dia, "LIDOS_BRINCO").numero() > 0) {
            op.leuBrinco = false;
            Mensagem(QStringLiteral("Brinco já foi lido"), Cor::Vermelho);
        } else {
            op.leuBrinco = true;
            const TSiglaRastreabilidade &s = SiglaRastreabilidade;
            if (!especial)
                Mensagem(QStringLiteral("D.I.A. Não Localizado!"), Cor::Atual);
            else if (r.numeroBrinco == TVariante(s.SB_EX))
                Mensagem(QStringLiteral("Animal sem Brinco - Exportável!"), Cor::Branco);
            else if (r.numeroBrinco == TVariante(s.SB))
                Mensagem(QStringLiteral("Animal Sem Brinco!"), Cor::Branco);
            else
                Mensagem(QStringLiteral("Animal Não Rastreado!"), Cor::Branco);
        }
    }

    // Each pen value is compared with the DIA's, and only a different one replaces the field. Age
    // and breed are evaluated on the spot, while the sex waits for the AvaliaSexo below.
    // AcionaAtalho runs whatever step is pending in atalhoAcionado; none is chosen here.
    if (coluna(dia, "ID_REGISTRO_CURRAL").definido()) {
        const TVariante sexo = coluna(dia, "SEXO_CURRAL");
        const TVariante faixa = coluna(dia, "ID_IDADE_CURRAL");
        const TVariante raca = coluna(dia, "ID_RACA_CURRAL");
        const QString codigoFaixa = coluna(dia, "CODIGO_IDADE_CURRAL").texto();
        if (r.DIA.sexo.value != sexo) {
            ui->edtSexo->setText(sexo.texto());
            AcionaAtalho();
        }
        if (r.DIA.idade.idFaixa != faixa) {
            ui->edtIdade->setText(codigoFaixa);
            AvaliaIdade();
            AcionaAtalho();
        }
        if (r.DIA.Raca.idRaca != raca) {
            ui->dblkRaca->setKeyValue(raca.paraVariant());
            AvaliaRaca();
            AcionaAtalho();
        }
    }

    AvaliaSexo();
    ConfirmaGenero();
}

void TF_PontoControleRastreabilidade1::BuscaFaixaIdade()
{
    if (!operacaoTela.leuBrinco) return;
    TIdade &idade = RegistroAbate.idade;
    const QString codigo = ui->edtIdade->text().trimmed();
    idade.codigoFaixa = codigo.isEmpty() ? TVariante() : TVariante(codigo);
    // A code such as "7x" keeps its text in codigoFaixa but finds no band, so the id and both
    // limits are unset and nothing of the previous band is left.
    const std::optional<TFaixaIdade> faixa = faixaDoCodigo(faixas(), codigo);
    idade.idFaixa = faixa ? faixa->idIdade : TVariante();
    idade.faixaInicial = faixa ? faixa->mesesInicio : TVariante();
    idade.faixaFinal = faixa ? faixa->mesesFim : TVariante();
    // The genera of the band; none for a code that names no band.
    faixaDaLista_ = faixa ? std::optional<double>(faixa->idIdade.numero()) : std::nullopt;
    CarregaGeneros();
}

void TF_PontoControleRastreabilidade1::AvaliaIdade()
{
    if (!operacaoTela.leuBrinco) return;
    // Comes first, because the comparisons below use the band it puts in the record.
    BuscaFaixaIdade();
    TRegistroAbate &r = RegistroAbate;
    TAnomaliaItem &item = r.anomalias.idade;
    const TParametros &p = Parametros;
    // Outside mode 2 each call flips the mark, so two calls cancel out. In mode 2 the mark comes
    // from a comparison with the DIA's band, and tolerancia_mes takes part only when
    // utiliza_tolerancia_descl_idade is not 0.
    if (p.modoDesclassificacaoRastreab != 2)
        item.desclassificado = !item.desclassificado;
    else if (p.utiliza_tolerancia_descl_idade == 0)
        item.desclassificado = idadeDesclassificadaSemTolerancia(r.idade, r.DIA.idade.idFaixa);
    else
        item.desclassificado = idadeDesclassificadaComTolerancia(r.idade, p.tolerancia_mes, r.DIA.idade.idFaixa);
    r.anomalias.cronologia = avaliaCronologia(r.anomalias.cronologia, r.idade, r.destino, p.ponto_desclass_cronologia);
    PintaAnomalias();
}

void TF_PontoControleRastreabilidade1::AvaliaSexo()
{
    TRegistroAbate &r = RegistroAbate;
    TAnomalia &a = r.anomalias;
    const QString sexo = ui->edtSexo->text().trimmed();
    // An empty field is no sex at all (Oracle has no empty text).
    r.sexo.value = sexo.isEmpty() ? TVariante() : TVariante(sexo);
    // With "GTA" the mark comes from the counts. With "DIA" in mode 2, M in the field against F in
    // the DIA sets it, and a DIA without a sex leaves it lowered. With "DIA" in the other modes
    // each call flips it.
    if (a.formaClassificacao != QLatin1String("DIA"))
        a.sexo.desclassificado = ExcedeQuantidadeGta(QStringLiteral("SEXO"));
    else if (Parametros.modoDesclassificacaoRastreab == 2)
        a.sexo.desclassificado = r.sexo.value != r.DIA.sexo.value && r.DIA.sexo.value.definido();
    else
        a.sexo.desclassificado = !a.sexo.desclassificado;

    // With no DIA the sex is also counted against the reception totals, but only for M or F, the
    // two that have a total. Otherwise sexoRecebimento keeps its value.
    if (r.DIA.idDIA.vazio() && (r.sexo.value == "M" || r.sexo.value == "F")) {
        db::Query q = abre(sql::Q_FaixaAnimaisAbatidos);
        q.bind(QStringLiteral("ID_LOTE_ABATE"), r.idLoteAbate.paraVariant(), db::ParamType::Float);
        q.open();
        a.sexoRecebimento.desclassificado = excedeQuantidade(r.sexo.value, r.qtdeMachoRecebimento,
                                                             r.qtdeFemeaRecebimento, coluna(q, "QTD_MACHO").inteiro(),
                                                             coluna(q, "QTD_FEMEA").inteiro());
    }
    PintaAnomalias();
}

void TF_PontoControleRastreabilidade1::AvaliaRaca()
{
    TRegistroAbate &r = RegistroAbate;
    r.raca.idRaca = TVariante::deVariant(ui->dblkRaca->keyValue());
    r.raca.descricao = r.raca.idRaca.vazio() ? TVariante() : TVariante(ui->dblkRaca->text());
    TAnomaliaItem &item = r.anomalias.raca;
    // In mode 2, breed 5 against 3 in the DIA sets the mark, and a DIA with no breed lowers it. In
    // the other modes each call flips it.
    if (Parametros.modoDesclassificacaoRastreab == 2)
        item.desclassificado = r.raca.idRaca != r.DIA.Raca.idRaca && r.DIA.Raca.idRaca.definido();
    else
        item.desclassificado = !item.desclassificado;
    PintaAnomalias();
    BuscaLinhaAbate();
}

void TF_PontoControleRastreabilidade1::BuscaLinhaAbate()
{
    const double raca = RegistroAbate.raca.idRaca.numero();
    const TVariante linha = doLote().linhas.valor(raca, [&] {
        db::Query q = abre(sql::Q_LinhaAbate);
        q.bind(QStringLiteral("ID_RACA"), raca, db::ParamType::Float);
        q.open();
        return q.isEmpty() ? TVariante() : coluna(q, "ID_LINHA_ABATE");
    });
    // A breed with no slaughter line leaves the record's line as it was.
    if (linha.definido()) RegistroAbate.idLinhaAbate = linha;
}

void TF_PontoControleRastreabilidade1::MarcaDesclassificacaoManual()
{
    RegistroAbate.anomalias.desclassificadoCanaleta = true;
    PintaAnomalias();
}

void TF_PontoControleRastreabilidade1::ClassificaRegistro()
{
    // Judges the record as it stands, so the checks must have run before; the result is stored,
    // not shown.
    RegistroAbate.resultadoClassificacao = classificaRegistro(RegistroAbate, SiglaRastreabilidade);
}

void TF_PontoControleRastreabilidade1::PintaAnomalias()
{
    const TAnomalia &a = RegistroAbate.anomalias;
    // An anomaly found is not enough, the destination must ask for it: desclassificado true with
    // validar false stays unpainted.
    const auto conta = [](const TAnomaliaItem &i) { return i.validar && i.desclassificado; };
    pintaCampo(ui->pnlEdtBrinco, ui->edtBrinco, conta(a.DIA));
    // Two checks share one field: either the sex itself or the reception totals turn it red, as
    // the band and the chronology do for the age below.
    pintaCampo(ui->pnlEdtSexo, ui->edtSexo, conta(a.sexo) || conta(a.sexoRecebimento));
    pintaCampo(ui->pnlEdtIdade, ui->edtIdade, conta(a.idade) || conta(a.cronologia));
    pintaCampo(ui->pnlEdtRaca, ui->dblkRaca, conta(a.raca));
    pintaCampo(ui->pnlEdtDesclassificacao, ui->dblkDesclassificacao, a.desclassificadoCanaleta);
    // Painted at once; pending events (reader packets among them) wait.
    repaint();
}

} // namespace rastro::station
