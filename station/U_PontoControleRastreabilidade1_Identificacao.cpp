// Identification input: what reader 1, the keyboard wedge and the manual
// dialog deliver, the ear tag with its SISBOV short numbers, the badge, the
// RFID tag of reader 2, and the readers' set-up buttons.
#include "station/U_PontoControleRastreabilidade1.h"

#include "data/U_Global_Library.h"
#include "forms/Lamp.h"
#include "forms/LookupCombo.h"
#include "forms/U_Aviso.h"
#include "platform/serial/serial_port.h"
#include "platform/serial/serial_setup_dialog.h"
#include "station/U_PontoControleRastreabilidade1_Regras.h"
#include "station/U_PontoControleRastreabilidade1_Sql.h"
#include "ui_U_PontoControleRastreabilidade1.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTimer>
#include <QtDebug>

#include <optional>

namespace rastro::station {

// Routes each reading to the step it belongs to: a command card moves the step and fills that
// step's field, while other text counts as ear tag or badge according to
// operacaoTela.atalhoAcionado. Typed input and packets of the first reader both end in
// ProcessaCodigoLido, which normalises the text, hands it to LeBrinco or LeCracha and then settles
// the next step. What is accepted goes into RegistroAbate. RFID readings take their own path
// through LeTagRFID. A reader that drops out is put on a list that a timer works through until its
// port opens again.
void TF_PontoControleRastreabilidade1::ProcessaCodigoLido(const QString &codigo)
{
    LimpaMensagens();
    const TCodigoLido c = interpretaCodigo(codigo);
    TOperacao &op = operacaoTela;
    const auto passo = [this, &op](int atalho) {
        op.atalhoAcionado = atalho;
        AcionaAtalho();
    };
    // A sex, age or breed card activates its field without the step's own
    // evaluation: the card's value is evaluated once, so a card flips a flag
    // once (mode other than 2) and "S3" leaves the sex as it was. A motive
    // card keeps the ticks the list has and adds its own.
    const auto passoDoCartao = [this, &passo](int atalho) {
        cartaoEmCurso_ = true;
        const auto fim = qScopeGuard([this] { cartaoEmCurso_ = false; });
        passo(atalho);
    };
    // Reads the flags through op when it is called, so it has to run after LeBrinco; called
    // earlier it would pick the next step from the previous reading.
    const auto regraCracha = [this, &op] {
        op.atalhoAcionado = atalhoAposBrinco(op.atalhoAcionado, op.leuBrinco, op.leuCracha, Parametros);
    };

    switch (c.comando) {
    case TComando::Atalho:
        passo(c.atalho);
        break;
    case TComando::Sexo:
        passoDoCartao(c.atalho);
        if (c.numero == 1.0)
            ui->edtSexo->setText(QStringLiteral("M"));
        else if (c.numero == 2.0)
            ui->edtSexo->setText(QStringLiteral("F"));
        AvaliaSexo();
        break;
    case TComando::Idade:
        passoDoCartao(c.atalho);
        // A card without a number opens the field and leaves its text alone, so AvaliaIdade then
        // judges whatever is already there. The breed, typification, quality and genus cards treat
        // a missing number the same way.
        if (c.numero) ui->edtIdade->setText(TVariante(*c.numero).texto());
        AvaliaIdade();
        break;
    case TComando::Raca:
        passoDoCartao(c.atalho);
        if (c.numero) ui->dblkRaca->locate(QStringLiteral("CODIGO_RACA"), *c.numero);
        AvaliaRaca();
        break;
    case TComando::Tipificacao:
        passo(c.atalho);
        if (c.numero) ui->DBLkTipificacao->locate(QStringLiteral("ID_TIPIFICACAO_CARCACA"), *c.numero);
        ConfirmaTipificacao();
        break;
    case TComando::Qualidade:
        passo(c.atalho);
        if (c.numero) ui->DBLkQualidade->locate(QStringLiteral("ID_QUALIDADE_CARCACA"), *c.numero);
        ConfirmaQualidade();
        break;
    case TComando::Genero:
        // The list has to be loaded before locate looks for the card's key in it, since the valid
        // genera depend on the sex and age band of the current animal.
        CarregaGeneros();
        passo(c.atalho);
        if (c.numero) ui->DBLkGenero->locate(QStringLiteral("ID_ESPECIE_GADO"), *c.numero);
        ConfirmaGenero();
        break;
    case TComando::Motivo:
        passoDoCartao(c.atalho);
        AdicionaMotivoLido(c.resto);
        MarcaDesclassificacaoManual();
        break;
    case TComando::BrincoCartao:
        passo(c.atalho);
        ui->edtBrinco->setText(c.resto);
        LeBrinco(c.resto);
        regraCracha();
        break;
    case TComando::Outro: {
        // An ambiguous short number leaves here as EAbort, before the field or the record is
        // touched and before the screen refresh at the end. In steps other than F2 and F4 the
        // normalised text is simply dropped.
        const QString t = NormalizaBrinco(c.codigo);
        if (t.trimmed().isEmpty()) break;
        if (op.atalhoAcionado == atF2) {
            ui->edtBrinco->setText(t);
            LeBrinco(t);
            regraCracha();
        } else if (op.atalhoAcionado == atF4) {
            ui->edtCracha->setText(t);
            LeCracha(t);
            // A refused badge leaves leuCracha false and the step at F4, so the next reading is
            // tried as a badge again. Under method "E" the flag stays false too, but LeCracha has
            // already moved to F5 itself.
            if (op.leuCracha) op.atalhoAcionado = atF5;
        }
        break;
    }
    }
    ResetaTela();
    PintaAnomalias();
    HabilitaConfirma();
}

// Resolves a short number in widening steps: by the number alone, then by date and company, then
// by the lot when that still gives several animals. If no look-up finds a row, the short number
// itself goes on to completaDezesseisDigitos.
QString TF_PontoControleRastreabilidade1::NormalizaBrinco(const QString &codigo)
{
    const TBrincoNormalizado n = normalizaBrinco(codigo, operacaoTela.atalhoAcionado, SiglaRastreabilidade);
    if (!n.precisaSisbov) return n.texto;
    // A short number that stands for several animals is never guessed.
    const auto ambiguo = [] {
        forms::MostraAviso(QStringLiteral("Operação não permitida! ") + QLatin1Char('\n') +
                               QStringLiteral("Identificado mais de um brinco com o número informado.") +
                               QLatin1Char('\n') + QStringLiteral("Informe o brinco inteiro."),
                           15, false);
        throw EAbort();
    };
    QString resultado = n.texto;
    // Q_14Digitos ranks every date, the latest first: a DIA of a later day's
    // order is never the animal on the line, so the look-up is asked again
    // up to the date being worked.
    db::Query q14(data::DBXConnection(), QString::fromUtf8(sql::Q_14Digitos));
    q14.bind(QStringLiteral("SISBOV"), n.texto, db::ParamType::String);
    q14.open();
    // Declared outside the if because curto may point into it and is read further down; inside the
    // block it would be destroyed first.
    std::optional<db::Query> ateData;
    db::Query *curto = &q14;
    // With 10 March being worked and a first row of 12 March, the second query runs and replaces
    // the first result, even if it comes back empty. A first row of 10 March or earlier is used as
    // it is.
    if (!q14.isEmpty() && q14.value(QStringLiteral("DATA_ABATE")).toDateTime().date() > ui->edtDataAbate->date()) {
        ateData.emplace(data::DBXConnection(), QString::fromUtf8(sql::Q_14DigitosAteData));
        ateData->bind(QStringLiteral("SISBOV"), n.texto, db::ParamType::String);
        ateData->bind(QStringLiteral("DATA_ABATE"), dataAbate(), db::ParamType::Date);
        ateData->open();
        curto = &*ateData;
    }
    if (!curto->isEmpty()) {
        if (TVariante::deVariant(curto->value(QStringLiteral("QTDE_DATA"))) > TVariante(1)) ambiguo();
        resultado = curto->value(QStringLiteral("NUMERO_DIA")).toString();
    } else {
        // Reached also when the first query had rows but the one limited to the working date had
        // none.
        db::Query qs(data::DBXConnection(), QString::fromUtf8(sql::Q_SISBOV));
        qs.bind(QStringLiteral("DATA_ABATE"), dataAbate(), db::ParamType::Date);
        qs.bind(QStringLiteral("EMPRESA"), Parametros.defaultCompany.numero(), db::ParamType::Float);
        qs.bind(QStringLiteral("SISBOV"), n.texto, db::ParamType::String);
        qs.open();
        if (!qs.isEmpty()) {
            resultado = qs.value(QStringLiteral("NUMERO_DIA")).toString();
            if (TVariante::deVariant(qs.value(QStringLiteral("QUANTIDADE"))) > TVariante(1)) {
                db::Query ql(data::DBXConnection(), QString::fromUtf8(sql::Q_SISBOVLote));
                ql.bind(QStringLiteral("LOTE"), RegistroAbate.idLoteAbate.paraVariant(), db::ParamType::Float);
                ql.bind(QStringLiteral("SISBOV"), n.texto, db::ParamType::String);
                ql.open();
                // None of them in the lot, or several: either way a guess. A
                // DIA shows once per item of its receiving in the lot's pens.
                QStringList noLote;
                for (bool ok = !ql.isEmpty(); ok; ok = ql.next()) {
                    const QString numero = ql.value(QStringLiteral("NUMERO_DIA")).toString();
                    if (!noLote.contains(numero)) noLote << numero;
                }
                // Lot rows A, A leave one number and pass; A, B or no rows at all end in ambiguo,
                // which throws, so first() is reached with exactly one entry.
                if (noLote.size() != 1) ambiguo();
                resultado = noLote.first();
            }
        }
    }
    return completaDezesseisDigitos(resultado);
}

// The checks go from the lot to the text, and only a tag that passes them all reaches
// CarregaDadosDIA. The two lot refusals leave the step as it is, while an empty, "?" or overlong
// tag sets it to F2 for a new reading.
void TF_PontoControleRastreabilidade1::LeBrinco(const QString &brinco)
{
    LimpaRegistro();
    ui->pnlAguardandoBrinco->hide();
    const QString t = brinco.trimmed();
    if (!operacaoTela.selecionouLoteAbate) {
        Mensagem(QStringLiteral("Selecione o Lote para informar o Brinco!"), Cor::Vermelho);
    } else if (loteEncerrado(RegistroAbate)) {
        Mensagem(QStringLiteral("Lote Esgotado !"), Cor::Vermelho);
    } else if (t.isEmpty() || t == QLatin1String("?")) {
        operacaoTela.atalhoAcionado = atF2;
        Mensagem(QStringLiteral("Informe o Número do BRINCO antes!"), Cor::Branco);
    } else if (t.size() > kTamanhoMaximoBrinco) {
        // No ear tag is that long: noise on the line, or two readings glued.
        operacaoTela.atalhoAcionado = atF2;
        Mensagem(QStringLiteral("NÚMERO DO BRINCO INVÁLIDO!"), Cor::Branco);
    } else {
        // Gets the text as it was passed in; the trimmed copy serves the checks only.
        CarregaDadosDIA(brinco);
    }
    PintaAnomalias();
    HabilitaConfirma();
    BuscaLinhaAbate();
    repaint();
}

void TF_PontoControleRastreabilidade1::LeCracha(const QString &cracha)
{
    TOperacao &op = operacaoTela;
    // Starts from false, so the flag ends true only on the branch where no row for the working
    // date has this badge.
    op.leuCracha = false;
    if (!op.leuBrinco) {
        ResetaTela();
        PintaAnomalias();
        op.atalhoAcionado = atF2;
        Mensagem(QStringLiteral("Informe o BRINCO para poder continuar!"), Cor::Branco);
    } else if (Parametros.metodoIdentificaAnimalAbate == "E") {
        ResetaTela();
        PintaAnomalias();
        op.atalhoAcionado = atF5;
    } else {
        db::Query q(data::DBXConnection(), QString::fromUtf8(sql::Q_VerificaCracha));
        q.bind(QStringLiteral("BRINCO"), cracha, db::ParamType::String);
        q.bind(QStringLiteral("DATA"), dataAbate(), db::ParamType::Date);
        q.open();
        if (q.isEmpty()) {
            op.leuCracha = true;
            RegistroAbate.numeroCracha = cracha;
            ResetaTela();
            PintaAnomalias();
            op.atalhoAcionado = atF5;
        } else {
            // A badge already used on this date is taken out of the record, so it cannot stay
            // there from an earlier reading. The step is not changed.
            RegistroAbate.numeroCracha = {};
            Mensagem(QStringLiteral("Crachá já lido nesta data de abate (") +
                         ui->edtDataAbate->date().toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(") !"),
                     Cor::Atual);
        }
    }
    HabilitaConfirma();
    repaint();
}

// Typed text is checked here and then follows the same route as a reader's packet. Steps other
// than F2 and F4 have nothing to validate.
void TF_PontoControleRastreabilidade1::ValidaDigitacao()
{
    TOperacao &op = operacaoTela;
    if (op.atalhoAcionado == atF2) {
        if (!brincoDigitadoValido(ui->edtBrinco->text(), SiglaRastreabilidade)) {
            op.atalhoAcionado = atF2;
            Mensagem(QStringLiteral("NÚMERO DO BRINCO INVÁLIDO!"), Cor::Branco);
            return;
        }
        ProcessaCodigoLido(ui->edtBrinco->text());
    } else if (op.atalhoAcionado == atF4) {
        const QString t = ui->edtCracha->text().trimmed();
        if (t.isEmpty() || t == QLatin1String("?")) {
            op.atalhoAcionado = atF4;
            Mensagem(QStringLiteral("NÚMERO DO CRACHÁ INVÁLIDO!"), Cor::Branco);
            return;
        }
        ProcessaCodigoLido(ui->edtCracha->text());
    }
}

void TF_PontoControleRastreabilidade1::LeTagRFID(const QString &leitura)
{
    if (operacaoTela.atalhoAcionado == atF2) {
        KeyPreview = true;
        AcionaAtalho();
    }
    ui->edtIdentificadorRFID->setText(NormalizaTagRFID(leitura).toUpper());
    // Taken from the field, so screen and record hold the same upper-case tag. It must be set
    // before ValidaTagRFID, which checks the record and not the field.
    RegistroAbate.tagRFID = ui->edtIdentificadorRFID->text();
    ValidaTagRFID();
}

void TF_PontoControleRastreabilidade1::ComDataPacketPacket(const QString &pacote)
{
    // Must come before the reading is processed, because processing may move the step away from F2
    // and the test would then miss an ear tag that came from the reader.
    if (operacaoTela.atalhoAcionado == atF2) operacaoTela.brincoManual = 0;
    ProcessaCodigoLido(pacote);
}

void TF_PontoControleRastreabilidade1::ComDataPacketRFIDPacket(const QString &pacote)
{
    LeTagRFID(pacote);
}

namespace {
// Close, set up, store in PORT.INI and open again; a reader that fails stays
// closed and says why in the log only, as the station never stops for it.
void configuraLeitor(serial::SerialPort *porta, QWidget *pai)
{
    try {
        if (porta->isOpen()) porta->close();
        serial::showSetupDialog(porta, pai);
        // Stored before the port is opened, so the chosen settings are kept even when opening
        // fails.
        porta->storeSettings(peripherals::PastaConfiguracaoPorta() + QStringLiteral("PORT.INI"));
        porta->open();
        porta->clearBuffers();
    } catch (const std::exception &e) {
        qWarning("station: reader %s: %s", qPrintable(porta->objectName()), e.what());
    }
}
} // namespace

QString TF_PontoControleRastreabilidade1::nomeDoLeitor(const serial::SerialPort *porta) const
{
    return porta == ComPortRFID ? QStringLiteral("Leitor RFID") : QStringLiteral("Leitor de código de barras");
}

void TF_PontoControleRastreabilidade1::leitorPerdido(serial::SerialPort *porta, const QString &motivo)
{
    ComLed1->setLit(ComPort->isOpen());
    ComLedRFID->setLit(ComPortRFID->isOpen());
    // Once the screen is closed the lamps are still updated, but no reconnection is started.
    if (fechado_) return;
    // A port reported lost twice stays on the list once, so each round tries it once.
    if (!leitoresPerdidos_.contains(porta)) leitoresPerdidos_ << porta;
    MensagemTecnica(QStringLiteral("%1 desconectado (%2): reconectando...").arg(nomeDoLeitor(porta), motivo), 11);
    timerReabreLeitores_->start();
}

void TF_PontoControleRastreabilidade1::reabreLeitores()
{
    // Walks a copy, because a port that comes back is removed from the member list inside the
    // loop.
    for (serial::SerialPort *porta : QList<serial::SerialPort *>(leitoresPerdidos_)) {
        try {
            porta->open();
            porta->clearBuffers();
        } catch (const serial::SerialError &) {
            continue;   // not back yet
        }
        leitoresPerdidos_.removeAll(porta);
        MensagemTecnica(QStringLiteral("%1 reconectado.").arg(nomeDoLeitor(porta)), 11);
    }
    ComLed1->setLit(ComPort->isOpen());
    ComLedRFID->setLit(ComPortRFID->isOpen());
    // With both readers lost and one back, the list is not empty and the timer goes on for the
    // other.
    if (leitoresPerdidos_.isEmpty() || fechado_) timerReabreLeitores_->stop();
}

void TF_PontoControleRastreabilidade1::B_PortaClick()
{
    configuraLeitor(ComPort, this);
    // configuraLeitor swallows its failures, so the lamp is set from the port's actual state.
    ComLed1->setLit(ComPort->isOpen());
}

void TF_PontoControleRastreabilidade1::btnLeitorRFIDClick()
{
    configuraLeitor(ComPortRFID, this);
    ComLedRFID->setLit(ComPortRFID->isOpen());
}

} // namespace rastro::station
