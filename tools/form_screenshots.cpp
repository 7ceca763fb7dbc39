// rastro-form-screenshots DIR: shows each dialog of the form framework the
// way the module does (the search dialogs through Open on the demo
// database) and saves a PNG of each into DIR. Run it through
// tools/form-screenshots, which provides the display and the database.

#include "data/U_Global_Library.h"
#include "forms/C_PesquisaGlobal7.h"
#include "forms/C_PesquisaGlobal7Report.h"
#include "forms/C_Single_Form.h"
#include "forms/NumEdit.h"
#include "forms/U_Aviso.h"
#include "platform/host/settings.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTimer>

#include <cstdio>
#include <functional>

using namespace rastro;

namespace {
// Opens four dialogs in turn and writes a picture of each into one directory. Because a modal
// dialog holds up the code that opens it, each function calls grabModal before opening its dialog;
// the timers then fire inside the dialog's event loop, prepare it, save it and reject it, which
// lets the next one start. main has to open the database connection first, since the two search
// dialogs run queries. Pictures that cannot be written are counted in failures and decide the exit
// code at the end, so one bad picture does not stop the rest.
QString outDir;
int failures = 0;

void save(QWidget *w, const QString &name)
{
    const QString path = QDir(outDir).filePath(name + QStringLiteral(".png"));
    if (w->grab().save(path)) {
        std::printf("%s\n", qPrintable(path));
    } else {
        std::fprintf(stderr, "form-screenshots: cannot write %s\n", qPrintable(path));
        ++failures;
    }
}

// Once a modal window of the given class is up, prepares it, grabs it and
// closes it.
template <class Dialog>
void grabModal(const QString &name, std::function<void(Dialog *)> prepare = {})
{
    // The timer fires once, so the lambda schedules grabModal again as long as no modal window of
    // the class is active. A dialog that is slow to open is therefore still caught, at the next
    // 100 ms try.
    QTimer::singleShot(100, [name, prepare] {
        auto *d = qobject_cast<Dialog *>(QApplication::activeModalWidget());
        if (!d) {
            grabModal<Dialog>(name, prepare);
            return;
        }
        if (prepare) prepare(d);
        // The 150 ms let the event loop paint what prepare changed before the grab. With d as the
        // context object, the timer is dropped if the dialog is destroyed first.
        QTimer::singleShot(150, d, [d, name] {
            save(d, name);
            d->reject();
        });
    });
}

void baseScreen()
{
    forms::TCF_Single_Form7 screen;
    screen.setWindowTitle(QStringLiteral("Tela de exemplo"));
    screen.AddToolButton(QStringLiteral("btnConfirma"), QStringLiteral("&Confirma"), QStringLiteral("Confirma"));
    auto *form = new QFormLayout(screen.body());
    auto *lote = new QLineEdit(QStringLiteral("Lote 12"), screen.body());
    auto *sequencia = new forms::TNumEdit(screen.body());
    sequencia->SetDecimals(0);
    sequencia->SetValue(1234);
    auto *peso = new forms::TNumEdit(screen.body());
    peso->SetValue(-98765.4);
    auto *foco = new forms::TNumEdit(screen.body());
    foco->SetValue(1234.5);
    form->addRow(QStringLiteral("Lote"), lote);
    form->addRow(QStringLiteral("Sequência (sem foco)"), sequencia);
    form->addRow(QStringLiteral("Peso (sem foco)"), peso);
    form->addRow(QStringLiteral("Valor (com foco)"), foco);
    screen.resize(460, 240);
    // A zero timer runs once exec() is processing events, so the focus is set after the window
    // exists on screen. The other two number fields stay unfocused for comparison.
    QTimer::singleShot(0, foco, [foco] { foco->setFocus(); });
    grabModal<forms::TCF_Single_Form7>(QStringLiteral("base_screen"));
    screen.exec();
}

void notice()
{
    grabModal<forms::TF_Aviso>(QStringLiteral("aviso"));
    forms::MostraAviso(QStringLiteral("  Lote de abate não selecionado! Pressione F3 para escolher o lote.  "), 15, false);
}

void globalSearch()
{
    forms::TF_PesquisaGlobal7 dialog;
    grabModal<forms::TF_PesquisaGlobal7>(QStringLiteral("pesquisa_global"), [](forms::TF_PesquisaGlobal7 *d) {
        // The text has to be in place before the click handler is called, because setting it
        // stands in for the user's typing.
        d->Word_Search->setText(QStringLiteral("n"));
        d->B_LocalizaClick(false);
    });
    dialog.Open(QStringLiteral("SELECT ID_RACA, CODIGO_RACA, DESCRICAO FROM KORVA_PEC.RACA"), 1, 3, 3, forms::pgWordSearch,
                QStringLiteral("DESCRICAO"));
}

void reportSearch()
{
    forms::TF_PesquisaGlobal7Report dialog;
    grabModal<forms::TF_PesquisaGlobal7Report>(QStringLiteral("pesquisa_report"),
                                               [](forms::TF_PesquisaGlobal7Report *d) {
                                                   // click() rather than setChecked(), so the clicked
                                                   // signal goes out as it would for a user.
                                                   d->chkInativos->click();
                                                   auto *m = d->gridModel;
                                                   // Ticks the first and third rows and makes the
                                                   // second current, so the picture shows both states.
                                                   // The row count tests let a shorter result pass.
                                                   for (int r : {0, 2})
                                                       if (r < m->rowCount())
                                                           m->setData(m->index(r, 0), Qt::Checked, Qt::CheckStateRole);
                                                   if (m->rowCount() > 1)
                                                       d->cxGrid1DBTableView1->setCurrentIndex(m->index(1, 1));
                                               });
    // The query and the multiple selection flag are set before Open, which takes no arguments.
    dialog.parametrosPesquisa.Sql = QStringLiteral(
        "SELECT 0 SEL, SIGLA, DESCRICAO, ATIVO FROM KORVA_PEC.MOTIVO_DESCLASSIFICACAO ORDER BY SIGLA");
    dialog.parametrosPesquisa.utilizaMultiplasSelecao = true;
    dialog.Open();
}
} // namespace

int main(int argc, char **argv)
{
    // QApplication removes the options it knows from argc and argv, so the argument count is
    // tested after it is built.
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: rastro-form-screenshots DIR (run through tools/form-screenshots)\n");
        return 2;
    }
    outDir = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(outDir)) {
        std::fprintf(stderr, "form-screenshots: cannot create %s\n", argv[1]);
        return 1;
    }
    try {
        data::TGlobal_Library lib(host::ModuleSettings::load());
        data::Global_Library = &lib;
        lib.setConnectionParams(qEnvironmentVariable("RASTRO_TEST_ODBC"), qEnvironmentVariable("RASTRO_DB_USER"),
                                qEnvironmentVariable("RASTRO_DB_PASSWORD"));
        lib.openConnection();
        baseScreen();
        notice();
        globalSearch();
        reportSearch();
        // lib is destroyed at the end of this block, so the global pointer to it is cleared first.
        data::Global_Library = nullptr;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "form-screenshots: %s\n", e.what());
        return 1;
    }
    return failures == 0 ? 0 : 1;
}
