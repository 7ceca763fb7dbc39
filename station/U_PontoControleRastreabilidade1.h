#pragma once
// The station screen of the first traceability control point. One class; its
// member functions live in files split by concern:
//
//   U_PontoControleRastreabilidade1.cpp                 creation, the one error path, events
//   U_PontoControleRastreabilidade1_Parametros.cpp      showing, parameters, layout, closing
//   U_PontoControleRastreabilidade1_Tela.cpp            screen state, highlights, messages, reset
//   U_PontoControleRastreabilidade1_Lote.cpp            lot selection and slaughter sequence
//   U_PontoControleRastreabilidade1_Listas.cpp          attribute lists and lookup fields
//   U_PontoControleRastreabilidade1_Atalhos.cpp         the step machine and the keys
//   U_PontoControleRastreabilidade1_Identificacao.cpp   read codes, ear tags, badges, readers
//   U_PontoControleRastreabilidade1_Classificacao.cpp   attribute checks and the result
//   U_PontoControleRastreabilidade1_Confirmacao.cpp     the slaughter record
//   U_PontoControleRastreabilidade1_Etiqueta.cpp        labels
//   U_PontoControleRastreabilidade1_EcoTrace.cpp        the EcoTrace report
//
// The rules that need neither widgets nor the database are free functions
// (U_PontoControleRastreabilidade1_Regras.h); the records are plain values
// (U_PontoControleRastreabilidade1_Registros.h); the statements are named
// constants (U_PontoControleRastreabilidade1_Sql.h).
//
// Every event (key, reader packet, timer, click, showing) runs through one
// guard: an error becomes the technical message line, EAbort ends the
// operation silently, and reader packets and timer ticks that arrive while an
// operation runs (inside a notice or a dialog) wait and run, in order, when it
// ends. Nothing processes pending events in the middle of an operation.

#include "ecotrace/UFMXAutenticacao.h"
#include "ecotrace/UFMXRecursosAPI.h"
#include "forms/C_Single_Form.h"
#include "peripherals/U_Rotinas7.h"
#include "printing/U_EtiquetaZPLD7.h"
#include "platform/db/query.h"
#include "station/U_PontoControleRastreabilidade1_Cache.h"
#include "station/U_PontoControleRastreabilidade1_Registros.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

class QFile;
class QLabel;
class QTimer;
class QToolButton;

namespace Ui {
class PontoControleRastreabilidade1View;
}

namespace rastro::forms {
class TComLed;
class TDBLookupComboBox;
class TDataSetColumnsModel;
} // namespace rastro::forms

namespace rastro::serial {
class PacketReader;
class SerialPort;
} // namespace rastro::serial

namespace rastro::ecotrace {
class TFMXEcoTrace;
} // namespace rastro::ecotrace

namespace rastro::station {

class TF_PontoControleRastreabilidade1 : public forms::TCF_Single_Form7 {
    Q_OBJECT

public:
    explicit TF_PontoControleRastreabilidade1(QWidget *parent = nullptr);
    ~TF_PontoControleRastreabilidade1() override;

    // ---------------------------------------------------------------- records
    TParametros Parametros;
    TSiglaRastreabilidade SiglaRastreabilidade;
    TRegistroAbate RegistroAbate;
    TOperacao operacaoTela;
    bool segundaVia = false;
    bool ultimaEtiqueta = false;
    QString vDIAOld;                   // identification of the last confirmed animal
    qint32 vAlturaForm = 0;
    QString vCodigoBarraUSB;           // keyboard-wedge capture
    qint32 LoteCorrelacionamentoEcoTrace = 0;
    double FLayout_EXP_GRF = 0;
    peripherals::TParametrizacaoPeriferico parametroPeriferico;

    // ---------------------------------------------------------------- tool strip and devices
    QToolButton *btnLeitorRFID = nullptr;
    QToolButton *SpeedButton1 = nullptr;      // reader 1 set-up
    QToolButton *SpeedButton2 = nullptr;      // second copy
    QToolButton *B_UltimaEtiqueta = nullptr;
    QToolButton *B_Impressora = nullptr;
    QToolButton *B_CarregarGRF = nullptr;
    forms::TComLed *ComLed1 = nullptr;
    forms::TComLed *ComLedRFID = nullptr;
    QTimer *TimerLimpaMensagem = nullptr;
    serial::SerialPort *ComPort = nullptr;
    serial::PacketReader *ComDataPacket = nullptr;
    serial::SerialPort *ComPortRFID = nullptr;
    serial::PacketReader *ComDataPacketRFID = nullptr;

    // ---------------------------------------------------------------- showing, parameters, layout
    void FormShow();
    void CarregaParametros();
    void AjustaLayoutTela();
    void FormClose();

    // ---------------------------------------------------------------- screen state and messages
    void ResetaTela();
    void FechaListas();
    void DestacaAtalho();
    void HabilitaConfirma();
    void LimpaRegistro();
    void LimpaTagRFID();
    void DesmarcaMotivos();
    void TimerLimpaMensagemTimer();

    enum class Cor { Branco, Vermelho, Atual };
    // The main line: the text, and its colour first (Atual keeps the colour).
    void Mensagem(const QString &texto, Cor cor);
    // The technical line, white, at the given size in points.
    void MensagemTecnica(const QString &texto, int tamanhoPontos);
    void LimpaMensagens();
    void LimpaMensagemTecnica();
    // The message of an operation that failed, as the technical line shows it,
    // with what became of the database session.
    void MostraErro(const QString &mensagem);

    // ---------------------------------------------------------------- lot and sequence
    void PesquisaLoteAbate();
    void SelecionaLoteEscala();
    void AtualizaLoteAbate();
    void CarregaSiglasRastreabilidade(const TVariante &idLoteAbate);
    void CalculaSequenciaAbate();
    void ExibeQuadroSequencias();
    // The whole day again, or (after a record) only the newest rows.
    void AtualizaSequenciasGeradas(bool completa = false);
    // The F3 step and the step after a confirmed record.
    void PassoLote();
    void PassoAposConfirmacao();
    // A lot whose data did not all load is no lot: the operator picks it again.
    void esqueceLote();
    // The stamps of the lot now chosen, none of them chosen yet.
    void carimbosDoLote();

    // ---------------------------------------------------------------- lists
    void CarregaGenerosIdade(double idEspecie, double idFaixa);
    void CarregaGeneros();
    void ConfirmaGenero();
    void ValidaGeneroIdade();
    void GuardaRaca();
    void GuardaTipificacao();
    void GuardaQualidade();
    void ConfirmaTipificacao();
    void ConfirmaQualidade();
    void CarregaCarimbos(const TVariante &idLoteAbate);
    void ConfirmaCarimbo();
    bool ExisteClassificacaoPesagem(qint32 codigoEmpresa, qint32 idEspecie);
    bool SexoConfereGenero(qint32 idEspecie, const QString &sexo);
    bool ExisteIdade(const QString &codigo);
    QString NormalizaTagRFID(const QString &leitura);
    bool ValidaTagRFID();
    void AtualizaMotivosDesclassificacao();
    void AdicionaMotivoLido(const QString &motivo);

    // ---------------------------------------------------------------- identification
    void AcionaAtalho();
    void ProcessaCodigoLido(const QString &codigo);
    // Throws EAbort after the ambiguity notice of a SISBOV short number.
    QString NormalizaBrinco(const QString &codigo);
    void LeBrinco(const QString &brinco);
    void LeCracha(const QString &cracha);
    void ValidaDigitacao();
    void LeTagRFID(const QString &leitura);
    void ComDataPacketPacket(const QString &pacote);
    void ComDataPacketRFIDPacket(const QString &pacote);
    void B_PortaClick();
    void btnLeitorRFIDClick();

    // ---------------------------------------------------------------- classification
    void ValidaMotivosDestino();
    void CarregaQuantidadesGta();
    bool ExcedeQuantidadeGta(const QString &ATipo);
    void CarregaDadosDIA(const QString &ABrinco);
    void BuscaFaixaIdade();
    void AvaliaIdade();
    void AvaliaSexo();
    void AvaliaRaca();
    void BuscaLinhaAbate();
    void MarcaDesclassificacaoManual();
    void ClassificaRegistro();
    void PintaAnomalias();

    // ---------------------------------------------------------------- confirmation, label, EcoTrace
    void btnConfirmaClick();
    void ImprimeEtiqueta();
    void B_UltimaEtiquetaClick();
    void B_SegundaViaClick();
    void B_ImpressoraClick();
    void B_CarregarGRFClick();
    void SetLayout_EXP_GRF(double valor);
    void Q_GrfBeforeOpen();
    // Reports the record; returns the reason when the record is stored but
    // not reported (the integration's configuration), throws when the
    // report failed (the confirmation then rolls back).
    QString EnviaCorrelacionamentoEcoTrace();

    // The window height the layout rule gives.
    static constexpr int kAlturaComClassificacao = 742;
    static constexpr int kAlturaSemClassificacao = 664;

protected:
    void FormKeyDown(QObject *Sender, int &Key, Qt::KeyboardModifiers Shift) override;
    void FormKeyPress(QObject *Sender, QChar &Key) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // ---------------------------------------------------------------- the one error path
    // Runs an operation of the screen: inside another one it simply runs (its
    // errors reach the outer one); otherwise an error becomes the technical
    // message line and the open transaction is rolled back.
    // A showing that failed refuses every operation but closing.
    void Executa(const std::function<void()> &operacao);
    void executaGuardado(const std::function<void()> &operacao);
    void recusaTelaIncompleta();
    QString falhaAoMostrar_;          // why the showing failed; empty when it did not
    // Reader packets and timer ticks: run now, or when the running operation ends.
    void Agenda(std::function<void()> operacao);
    int profundidade_ = 0;
    QList<std::function<void()>> pendentes_;

    // ---------------------------------------------------------------- view
    void montaBarraFerramentas();
    void ligaEventos();
    void campoEntrou(QWidget *campo);
    void campoSaiu(QWidget *campo);
    // Enter or F1-F12 in a field; false when the key is not the field's.
    bool teclaNoCampo(QWidget *campo, int tecla);
    bool ehCampo(const QObject *objeto) const;
    void estacionaFoco();
    void pintaCampo(QWidget *painel, QWidget *controle, bool anomalia);
    void limpaCamposAnimalAnterior(bool incluiIdadeMeses);
    void mostraLote();
    QWidget *painelAtalho(int atalho) const;
    void setPainelAtalho(int atalho, const QColor &cor);
    QDateTime dataAbate() const;
    void setAlturaJanela(int altura);
    void abreLeitores();
    // A reader's device went away: closed, the operator told, tried again
    // every two seconds until it opens.
    void leitorPerdido(serial::SerialPort *porta, const QString &motivo);
    void reabreLeitores();
    QString nomeDoLeitor(const serial::SerialPort *porta) const;
    QTimer *timerReabreLeitores_ = nullptr;
    QList<serial::SerialPort *> leitoresPerdidos_;
    // After a database failure: whether the session is still there; when it
    // is not, opens it again. Returns what the operator should read (empty
    // when the session was there, kSessaoRestabelecida when it is back).
    QString verificaConexao();
    static inline const QString kSessaoRestabelecida = QStringLiteral("Conexão com o banco de dados restabelecida.");

    // ---------------------------------------------------------------- read once per lot
    TCacheDoLote cacheLote_;
    // The answers of the lot, day and company in use.
    TCacheDoLote &doLote();
    const QList<TFaixaIdade> &faixas();
    // The genus list is next read for the genera of this band (0: any band;
    // none: no genus), as the scratch list's key 10 would hold them.
    std::optional<double> faixaDaLista_;
    // What key 10 of the session's scratch list holds; unknown after a
    // failure or a new session.
    struct Clausula10 {
        bool conhecida = false;
        std::optional<double> faixa;
        quint64 geracao = 0;
    } clausula10_;
    void sincronizaClausula10();
    // The EcoTrace credentials as the lot's first report read them.
    std::optional<ecotrace::TFMXAutenticacao> credenciais_;
    ecotrace::TFMXRecursosAPI::TMemoria recursosLidos_;
    quint64 credenciaisGeracao_ = 0;
    std::unique_ptr<ecotrace::TFMXEcoTrace> clienteEcoTrace();
    // After a report failed, the next confirmation asks the service (one
    // login, which throws when it fails) before the sequence lock: a dead
    // service then keeps the other workstations waiting once, not at every
    // animal of this one.
    bool ecoTraceFalhou_ = false;
    void sondaEcoTrace();
    // The label layout as the lot's first label read it.
    printing::TLayoutLido layoutLido_;
    quint64 layoutLidoGeracao_ = 0;

    // ---------------------------------------------------------------- lists kept by the screen
    db::Query &consulta(std::unique_ptr<db::Query> &q, const char *sql);
    void AtualizaJanelaSequencias(const QPair<double, QDateTime> &de);
    QStringList motivosMarcados() const;
    bool motivoExiste(const QString &motivo);
    // The motive query, opened if it is not.
    db::Query &motivos();

    // ---------------------------------------------------------------- confirmation steps
    void gravaRegistro();
    void travaSequencia();
    void gravaHistorico();
    std::optional<int> desclassificaMotivo(const QString &motivo);
    // The record a label is printed for: its id and the badge it holds.
    struct TOrigemEtiqueta {
        QVariant idRegistro;
        QVariant cracha;
    };
    void bindParametrosEtiqueta(db::Query &q, const TOrigemEtiqueta &origem);
    void imprimeLayoutAntigo(db::Query &q, double idLayout, const TOrigemEtiqueta &origem);
    // Records the layout's use; a failure is told, never thrown.
    void registraUsoLayout(double idLayout);
    QString avisoEtiqueta_;           // what the last label's recording could not do
    // This workstation's last record since the screen opened: "Ultima Etiqueta".
    std::optional<TOrigemEtiqueta> ultimoGravado_;

    std::unique_ptr<Ui::PontoControleRastreabilidade1View> ui;
    QWidget *focoNeutro_ = nullptr;   // takes the focus while every field is disabled
    TVariante crachaGravado_;         // CRACHA of the record just written, for its label
    bool cartaoEmCurso_ = false;      // a sex, age, breed or motive card is activating its field
    QString mensagemRFID_;            // the RFID refusal its timer clears, if still shown
    qreal pontosMensagem_ = 0;        // the main line's own font size

    std::unique_ptr<db::Query> Q_TestaMetodo;
    std::unique_ptr<db::Query> Q_MotivoDesclassificacao;
    std::unique_ptr<db::Query> Q_SequenciaGerada;
    std::unique_ptr<db::Query> Q_SequenciaGeradaJanela;
    QPair<double, QDateTime> sequenciasDe_;   // the company and day the grid holds
    // The recent ids the grid last looked at, (desde, ate]: how many records
    // and the sum of their ids. Unset after the whole day is read.
    struct JanelaDeSequencias {
        double desde = 0, ate = 0, quantidade = 0, soma = 0;
    };
    std::optional<JanelaDeSequencias> janelaSequencias_;
    std::unique_ptr<db::Query> Q_UltimaEtiqueta;
    std::unique_ptr<db::Query> Q_SegundaVia;
    std::unique_ptr<db::Query> Q_Correlacionamento;
    std::unique_ptr<forms::TDataSetColumnsModel> modeloSequencias_;
    // The message lines as they change and the readings as they are taken,
    // when the settings name a file ([station] message_log): for replays and
    // audits of a day.
    std::unique_ptr<QFile> registroMensagens_;
    void registraMensagem(const QString &linha, const QLabel *label);
    void registra(const QString &linha, const QString &cor, QString texto);
    bool mostrado_ = false;
    bool fechado_ = false;
};

} // namespace rastro::station
