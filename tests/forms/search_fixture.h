#pragma once
// What the search dialog tests share: the module's connection on the test
// database, a small table of people made through a plain connection, a
// driver for modal dialogs and a watch that answers message boxes.

#include "data/U_Global_Library.h"
#include "tests/support/module_session.h"
#include "tests/support/test_database.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

namespace rastro::test {

// ID, NOME, CIDADE, ATIVO. Rows come back in ID order without an ORDER BY
// on this small fresh table, and in another order by NOME.
inline const char *kPessoas =
    "CREATE TABLE public.pesquisa_pessoa (id numeric(8) PRIMARY KEY, nome varchar(60), cidade varchar(40),"
    " ativo numeric(1));"
    "INSERT INTO public.pesquisa_pessoa VALUES"
    " (1, 'Pedro Maria', 'Curitiba', 0),"
    " (2, 'Mariana Souza', 'Londrina', 1),"
    " (3, 'Ana D''Ávila', 'Maringá', 0),"
    " (4, 'JOÃO PEREIRA', 'Cascavel', 1),"
    " (5, 'MARIA DA SILVA', 'Curitiba', 1),"
    " (6, 'Bruno 50% Lima', 'Toledo', 1),"
    " (7, 'Carla Moura', 'Apucarana', 1);"
    "GRANT SELECT ON public.pesquisa_pessoa TO korva_user";

class SearchDatabase {
public:
    void open()
    {
        session_ = std::make_unique<test::ModuleSession>(host::ModuleSettings());
        session_->open();
        // The module's session runs as KORVA_USER: fixtures go through the
        // login user.
        openTestDatabase(fixture_);
        execNative(fixture_, QString::fromUtf8(kPessoas));
    }
    void close()
    {
        session_.reset();
        fixture_.close();
    }

private:
    std::unique_ptr<test::ModuleSession> session_;
    db::Connection fixture_;
};

// Answers every message box that comes up (OK) and keeps its text.
class MessageWatch : public QObject {
public:
    QStringList texts;

    MessageWatch()
    {
        timer_.setInterval(20);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                texts << box->text();
                box->accept();
            }
        });
        timer_.start();
    }

private:
    QTimer timer_;
};

// Runs steps once dialog is up modally and active (keys and shortcuts go
// to the active window); closes it afterwards (cancel) if the steps left it
// open, so a failed check never hangs the test.
inline void whileModal(QDialog *dialog, std::function<void()> steps)
{
    QTimer::singleShot(0, dialog, [dialog, steps] {
        if (QApplication::activeModalWidget() != dialog || QApplication::activeWindow() != dialog) {
            whileModal(dialog, steps);
            return;
        }
        steps();
        if (dialog->isVisible()) dialog->reject();
    });
}

// The values of one column of a grid's model, in row order, as texts.
inline QString columnTexts(const QAbstractItemModel *model, int column)
{
    QStringList out;
    for (int r = 0; r < model->rowCount(); ++r) out << model->index(r, column).data().toString();
    return out.join(u',');
}

} // namespace rastro::test
