#pragma once
// The station on a fresh copy of the demo day, as a workstation runs it: the
// module's data session on its own database, the workstation chosen by
// "ClientName", the screen shown and driven with real key presses; readers
// are socat ptys mapped in the module's settings. A second connection (the
// login user's) reads what the station wrote.

#include "platform/db/connection.h"
#include "station/U_PontoControleRastreabilidade1.h"
#include "tests/support/module_session.h"

#include <QApplication>
#include <QLabel>
#include <QStringList>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <QVariant>

#include <functional>
#include <memory>

namespace rastro::test {

// One serial reader: a pty pair, the station's end mapped to a port name.
class LeitorVirtual {
public:
    explicit LeitorVirtual(const QString &pasta);
    ~LeitorVirtual();
    QString dispositivo() const { return pasta_ + QStringLiteral("/port"); }
    // One reading: the text and the stop string "\r".
    void envia(const QString &texto, const QByteArray &fim = "\r");
    // The reader unplugged (the pty pair gone) and plugged back (a new pair
    // under the same name).
    void desliga();
    void liga();

private:
    QString pasta_;
};

// Answers the notices and message boxes the station opens while it lives:
// keeps their texts and presses OK; a dialog of another kind gets the
// handler given, when there is one.
class CapturaAvisos : public QObject {
public:
    CapturaAvisos();
    QStringList textos;
    std::function<void(QWidget *)> outroDialogo;

private:
    void verifica();
    QTimer timer_;
    QPointer<QWidget> visto_;
};

struct OpcoesEstacao {
    QString estacao = QStringLiteral("ABATE02");   // the workstation (ClientName)
    double empresa = 1;
    QString template_ = QStringLiteral("rastro_demo");
    QStringList chaves;                             // demo switches (plantdb/demo-db switch) applied first
    QStringList sqlAntes;                           // run (as the administrator) before the station opens
    bool leitor1 = false;                           // a pty for reader 1, mapped to the workstation's port
    bool leitor2 = false;                           // and for reader 2 (RFID)
    QString portaLeitor1 = QStringLiteral("COM3");
    QString portaLeitor2 = QStringLiteral("COM4");
    QString iniExtra;                               // more lines for the module's settings
    int portaBanco = 0;                             // above 0: the module's session connects to this loopback
                                                    // port (a delaying proxy in front of the cluster)
    bool bancoComum = false;                        // the database the process was given (RASTRO_TEST_DB), as it
                                                    // is and kept: workstations of several processes share it

    // The keyboard workstation of a plant (ABATE02): after F3 the ear-tag field has the keys.
    static OpcoesEstacao teclado(double empresa, QStringList chaves = {});
    // Its serial workstation (ABATE01) with both readers on ptys: after F3 the
    // station waits for reader 1 and computes the next sequence at once.
    static OpcoesEstacao comLeitores(double empresa, QStringList chaves = {});
};

class EstacaoFixture {
public:
    explicit EstacaoFixture(OpcoesEstacao opcoes = {});
    ~EstacaoFixture();
    EstacaoFixture(const EstacaoFixture &) = delete;
    EstacaoFixture &operator=(const EstacaoFixture &) = delete;

    station::TF_PontoControleRastreabilidade1 &tela() { return *tela_; }
    LeitorVirtual *leitor1() { return leitor1_.get(); }
    LeitorVirtual *leitor2() { return leitor2_.get(); }
    QString pasta() const { return dir_.path(); }
    QString banco() const { return banco_; }

    // A key press as the operator's keyboard gives it: to the focused
    // widget (the screen when none has the focus).
    void tecla(int key, Qt::KeyboardModifiers mods = Qt::NoModifier);
    void digita(const QString &texto);
    QWidget *foco() const;

    template <class T = QWidget>
    T *w(const char *nome) const
    {
        T *widget = tela_->findChild<T *>(QString::fromLatin1(nome));
        if (!widget) qFatal("no widget %s", nome);
        return widget;
    }
    QString texto(const char *label) const { return w<QLabel>(label)->text(); }
    QString mensagem() const { return texto("lblMensagem"); }
    QString tecnica() const { return texto("lblMensagemTecnica"); }
    QColor corMensagem() const;
    QColor fundo(const char *nome) const;

    // The server process of the station's database session.
    qint64 pidDaSessao();
    // The server ends that session (as a restart or a dropped network does);
    // returns once it is gone.
    void encerraSessao(qint64 pid);

    // Runs SQL as the administrator on the station's database.
    void sql(const QString &texto);
    // The first column of the first row (null when none), as the login user.
    QVariant valor(const QString &select);
    QList<QList<QVariant>> linhas(const QString &select);
    int contagem(const QString &select) { return valor(select).toInt(); }

    // The ear tag typed in the ear-tag field (it has the focus at F2) and Enter.
    void digitaBrinco(const QString &brinco);
    // Readings on reader 1, each taken by the station before the next is sent.
    void leituras(const QStringList &codigos);
    // A code typed by the keyboard-wedge reader: X, the code, Enter, with no field focused.
    void cunha(const QString &codigo);

    // A lot chosen in the search dialog (F3) with the arrow keys and Enter,
    // by its id (the demo's lot "1001").
    void escolheLote(int idLote);
    // Runs `abre`, and answers the modal dialog of type T it opens with
    // `responde` (keys and clicks on its controls); ends the test run when
    // none opened.
    template <typename T>
    void respondeDialogo(const std::function<void()> &abre, const std::function<void(T *)> &responde);

private:
    OpcoesEstacao opcoes_;
    QTemporaryDir dir_;
    QString banco_;
    std::unique_ptr<LeitorVirtual> leitor1_;
    std::unique_ptr<LeitorVirtual> leitor2_;
    std::unique_ptr<ModuleSession> sessao_;
    std::unique_ptr<db::Connection> leitura_;
    std::unique_ptr<station::TF_PontoControleRastreabilidade1> tela_;
};

template <typename T>
void EstacaoFixture::respondeDialogo(const std::function<void()> &abre, const std::function<void(T *)> &responde)
{
    bool respondeu = false;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto *dialogo = qobject_cast<T *>(QApplication::activeModalWidget());
        if (!dialogo || respondeu) return;
        respondeu = true;
        responde(dialogo);
    });
    timer.start();
    abre();
    if (!respondeu) qFatal("the %s dialog did not open", T::staticMetaObject.className());
}

} // namespace rastro::test
