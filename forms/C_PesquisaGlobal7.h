#pragma once
// The generic lookup: a caller hands it a SELECT and gets back one column's
// value of the row the operator picks. The operator may filter by a typed
// text and sort by clicking a column title; every search and sort reads the
// whole result again on the module's connection.

#include "forms/C_Global_Form7_DataSet.h"
#include "forms/C_PesquisaGlobal7_Statement.h"

#include <QDialog>
#include <QStringList>
#include <QVariant>

class QAbstractItemView;
class QComboBox;
class QFrame;
class QKeyEvent;
class QLineEdit;
class QMenu;
class QRadioButton;
class QTableView;
class QToolButton;
class QVBoxLayout;

namespace rastro::forms {

enum pgStyle { pgSingle = 0, pgWordSearch = 1 };

// What both search dialogs share: the button strip, the search panel, the
// context menus and the keys (Enter in the search box searches, elsewhere
// it accepts; F3 searches; Esc cancels).
class PesquisaDialog : public QDialog {
    Q_OBJECT

public:
    QFrame *ToolBar1 = nullptr;
    QToolButton *B_OK = nullptr;
    QToolButton *B_Cancela = nullptr;
    QToolButton *B_Localiza = nullptr;
    QToolButton *B_Tabela = nullptr;
    QFrame *Panel1 = nullptr;
    QLineEdit *Word_Search = nullptr;
    QComboBox *ComboBox1 = nullptr;
    QComboBox *ComboBox2 = nullptr;
    QRadioButton *RadioMaiuscula = nullptr;
    QRadioButton *RadioMinuscula = nullptr;
    QRadioButton *RadioIdentico = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *Localizar1 = nullptr;
    QAction *OK1 = nullptr;
    QAction *Cancela1 = nullptr;
    QMenu *PopupMenuWord = nullptr;
    QAction *LocalizarWord = nullptr;

    // The statement as lines (see C_PesquisaGlobal7_Statement.h).
    QStringList SQL;
    bool WordSearch = false;

    static QString Predicado(const QString &operador, const QString &valor)
    {
        return forms::Predicado(operador, valor);
    }

    // The filter line the search controls stand for.
    QString currentFilterLine() const;

    // The search: the button, F3 and Enter in the search box (fromEnter).
    virtual void B_LocalizaClick(bool fromEnter = false) = 0;
    virtual void B_OKClick();
    virtual void B_CancelaClick();

protected:
    explicit PesquisaDialog(QWidget *parent = nullptr);
    // Lays out the strip and the search panel at the top of layout; the
    // grid goes after them.
    void buildSearchControls(QVBoxLayout *layout);
    // Wires the grid's context menu and finishes the key handling; call
    // once the grid exists.
    void attachGrid(QAbstractItemView *grid);
    // Reads SQL into dataSet on the module's connection, with the busy
    // pointer; throws the database's error.
    void readResult(TDataSetModel &model);

private:
    bool previewKey(QWidget *receiver, QKeyEvent *event);
};

class TF_PesquisaGlobal7 : public PesquisaDialog {
    Q_OBJECT

public:
    explicit TF_PesquisaGlobal7(QWidget *parent = nullptr);

    QTableView *DBGrid1 = nullptr;
    // The rows as last read (a client-side copy).
    TDataSet Resultado;

    // Modal. Positions count the result's columns from 1, a ROWID column
    // included. Returns column ResultField of the accepted row, or null on
    // cancel. A statement that fails throws before the dialog shows; a
    // ResultField beyond the columns throws when accepted.
    QVariant Open(const QString &SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style,
                  const QString &OrderField);

    void B_LocalizaClick(bool fromEnter = false) override;
    // A click on a column title: order by that column, keep the filter.
    void DBGrid1TitleClick(int column);
    // The grid's current row, or -1 without rows.
    int currentRow() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void reread();
    void closeResult();

    TDataSetModel *model_ = nullptr;
};

// The shared instance: created at library load, freed by LibExit.
extern TF_PesquisaGlobal7 *F_PesquisaGlobal7;

} // namespace rastro::forms
