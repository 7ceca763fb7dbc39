// The global search dialog on the stand-in: filters for every comparison
// and case option, typed quotes and wildcards, ordering by a title, the
// single-row accept, cancel, ROWID, the single-list style and errors.

#include "forms/C_PesquisaGlobal7.h"
#include "tests/forms/search_fixture.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>

using namespace rastro;
using namespace rastro::forms;
using rastro::test::columnTexts;
using rastro::test::whileModal;

namespace {
// Opens the search dialog modally on a test database, operates it from inside, and checks the rows
// listed, the value returned and the messages shown. Open blocks until the dialog closes, so a
// test first hands whileModal a callback that works the visible dialog and copies what it sees
// into locals; these are compared after Open returns. Most tests use this statement, whose columns
// count as fields 1, 2 and 3 in the arguments of Open. The dialog and the message watch are new
// for each test, while the database stays open for the whole class.
const QString kSql = QStringLiteral("SELECT ID, NOME, CIDADE FROM public.pesquisa_pessoa");
} // namespace

class TestPesquisaGlobal : public QObject {
    Q_OBJECT

private:
    // Opened before the first test and closed after the last, so it outlives every dialog that
    // reads from it.
    test::SearchDatabase db_;
    // Collects the texts of messages shown during a test; comparing them with an empty list proves
    // that a search raised no error.
    std::unique_ptr<test::MessageWatch> messages_;
    std::unique_ptr<TF_PesquisaGlobal7> d_;

    // Gives the first column in row order, so comparing the string checks the sorting as well as
    // the set of rows found.
    QString ids() const { return columnTexts(d_->DBGrid1->model(), 0); }

    // Fills in the search controls as an operator would but does not start the search; the caller
    // does that. Column and operator must match the combo box entries exactly, because findText
    // gives -1 for an unknown text and that clears the choice. Any case option other than M or m
    // means the text is used as typed.
    void choose(const QString &column, const QString &operador, const QString &caseOption, const QString &typed)
    {
        d_->ComboBox1->setCurrentIndex(d_->ComboBox1->findText(column));
        d_->ComboBox2->setCurrentIndex(d_->ComboBox2->findText(operador));
        if (caseOption == QLatin1String("M")) d_->RadioMaiuscula->setChecked(true);
        else if (caseOption == QLatin1String("m")) d_->RadioMinuscula->setChecked(true);
        else d_->RadioIdentico->setChecked(true);
        d_->Word_Search->setText(typed);
    }

private slots:
    void initTestCase() { db_.open(); }
    void cleanupTestCase() { db_.close(); }

    void init()
    {
        messages_ = std::make_unique<test::MessageWatch>();
        d_ = std::make_unique<TF_PesquisaGlobal7>();
    }
    void cleanup()
    {
        // The dialog goes first, so the message watch is still in place while it is destroyed.
        d_.reset();
        messages_.reset();
    }

    // A search that leaves a single row closes the dialog and returns that row, so the last column
    // is set exactly where the expected list holds one ID.
    void search_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("operador");
        QTest::addColumn<QString>("caseOption");   // M upper, m lower, I as typed
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected");     // IDs found, in order
        QTest::addColumn<QVariant>("returned");    // the single row's ID, or null

        const QVariant none;
        QTest::newRow("Iniciado, upper case") << "NOME" << "Iniciado" << "M" << "maria" << "2,5" << none;
        QTest::newRow("Contendo, upper case") << "NOME" << "Contendo" << "M" << "maria" << "1,2,5" << none;
        QTest::newRow("Finalizado: one row closes") << "NOME" << "Finalizado" << "M" << "maria" << "1" << QVariant(1);
        // Row 5 is stored as MARIA DA SILVA, so finding it in lower case needs the column
        // converted as well as the typed text.
        QTest::newRow("lower case") << "NOME" << "Iniciado" << "m" << "MARIA" << "2,5" << none;
        QTest::newRow("identical") << "NOME" << "Contendo" << "I" << "Maria" << "1,2" << none;
        QTest::newRow("identical misses another case") << "NOME" << "Contendo" << "I" << "maria" << "" << none;
        QTest::newRow("= upper case") << "CIDADE" << "=" << "M" << "curitiba" << "1,5" << none;
        QTest::newRow("= one row") << "ID" << "=" << "I" << "4" << "4" << QVariant(4);
        QTest::newRow("<") << "ID" << "<" << "I" << "3" << "1,2" << none;
        QTest::newRow("<=") << "ID" << "<=" << "I" << "3" << "1,2,3" << none;
        QTest::newRow(">") << "ID" << ">" << "I" << "5" << "6,7" << none;
        QTest::newRow(">=") << "ID" << ">=" << "I" << "6" << "6,7" << none;
        QTest::newRow("<>") << "ID" << "<>" << "I" << "4" << "1,2,3,5,6,7" << none;
        QTest::newRow("typed value trimmed") << "NOME" << "Iniciado" << "M" << "  maria  " << "2,5" << none;
        // Changing the case affects only unaccented letters: joão becomes JOãO, which does not
        // match the stored JOÃO. The next row types the accented capital and finds it.
        QTest::newRow("accented small letter stays small") << "NOME" << "Iniciado" << "M" << "joão" << "" << none;
        QTest::newRow("accented capital found") << "NOME" << "Iniciado" << "M" << "JOÃO" << "4" << QVariant(4);
        QTest::newRow("single quote found") << "NOME" << "Contendo" << "I" << "D'Á" << "3" << QVariant(3);
        // Were the typed quote to end the literal, the OR part would match every name. The empty
        // result shows that the whole text is searched for as it stands.
        QTest::newRow("quote cannot end the literal") << "NOME" << "Contendo" << "I" << "zz' OR NOME LIKE '%" << ""
                                                      << none;
        QTest::newRow("quote then comment") << "NOME" << "Iniciado" << "I" << "'; --" << "" << none;
        QTest::newRow("quote in a comparison") << "CIDADE" << "=" << "I" << "x' OR '1'='1" << "" << none;
        QTest::newRow("markers and parameters stay text") << "NOME" << "Contendo" << "I" << "?:X /* */" << ""
                                                          << none;
        // Percent and underscore keep their LIKE meaning when typed, so P%Maria matches Pedro
        // Maria, the name in row 1.
        QTest::newRow("percent is a wildcard") << "NOME" << "Iniciado" << "I" << "P%Maria" << "1" << QVariant(1);
        QTest::newRow("underscore is a wildcard") << "NOME" << "Iniciado" << "M" << "MARIA_" << "2,5" << none;
    }
    void search()
    {
        QFETCH(QString, column);
        QFETCH(QString, operador);
        QFETCH(QString, caseOption);
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        QFETCH(QVariant, returned);
        QString found;
        bool closedBySearch = false;
        whileModal(d_.get(), [&] {
            choose(column, operador, caseOption, typed);
            d_->B_Localiza->click();
            // The rows must be copied here, since the result is closed by the time Open returns.
            found = ids();
            // A dialog no longer visible straight after the click means that the search itself
            // accepted the single row.
            closedBySearch = !d_->isVisible();
        });
        const QVariant result = d_->Open(kSql, 1, 2, 1, pgWordSearch, QString());
        QCOMPARE(messages_->texts, QStringList());
        QCOMPARE(found, expected);
        QCOMPARE(closedBySearch, !returned.isNull());
        QCOMPARE(result.isNull(), returned.isNull());
        if (!returned.isNull()) QCOMPARE(result.toInt(), returned.toInt());
    }

    // Restored from minimised: the focus and the typed text stay as the
    // operator left them.
    void restoredKeepsTheFocusAndTheText()
    {
        // Each flag starts at the opposite of what is expected, so the test also fails if the
        // callback never runs.
        bool gridFocused = false, textSelected = true;
        QString typed;
        whileModal(d_.get(), [&] {
            d_->Word_Search->setText(QStringLiteral("mar"));
            // Opening the dialog selects the search text and focuses the search box. Undoing both
            // first makes it visible if restoring the window were to repeat those steps.
            d_->Word_Search->deselect();
            d_->DBGrid1->setFocus();
            d_->showMinimized();
            d_->showNormal();
            QApplication::setActiveWindow(d_.get());
            // The dialog's own focusWidget remembers its focus child even if the window is not
            // active at this moment, which QApplication::focusWidget would not.
            gridFocused = d_->focusWidget() == d_->DBGrid1;
            textSelected = d_->Word_Search->hasSelectedText();
            typed = d_->Word_Search->text();
        });
        d_->Open(kSql, 1, 2, 1, pgWordSearch, QString());
        QVERIFY(gridFocused);
        QVERIFY(!textSelected);
        QCOMPARE(typed, QStringLiteral("mar"));
    }

    // The title click turns 1,2,5 into 5,2,1, the name order that orderFieldOrdersTheFirstReading
    // lists in full. The second search also finds row 7 and must keep that order, giving 7,5,2,1,
    // without another click.
    void searchAfterTitleClickKeepsTheOrderAndTheReverse()
    {
        QString filtered, sortedFiltered, searchedSorted;
        whileModal(d_.get(), [&] {
            choose("NOME", "Contendo", "M", "maria");
            d_->B_Localiza->click();
            filtered = ids();
            QHeaderView *header = d_->DBGrid1->horizontalHeader();
            // Header sections take their mouse events on the viewport; the point lies five pixels
            // inside section 1, the NOME column.
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                              QPoint(header->sectionViewportPosition(1) + 5, header->height() / 2));
            sortedFiltered = ids();
            choose("NOME", "Contendo", "M", "ar");
            d_->B_Localiza->click();
            searchedSorted = ids();
        });
        QVERIFY(d_->Open(kSql, 1, 2, 1, pgWordSearch, QString()).isNull());
        QCOMPARE(filtered, QStringLiteral("1,2,5"));
        QCOMPARE(sortedFiltered, QStringLiteral("5,2,1"));
        QCOMPARE(searchedSorted, QStringLiteral("7,5,2,1"));
        QCOMPARE(messages_->texts, QStringList());
    }

    void orderFieldOrdersTheFirstReading()
    {
        QString first;
        whileModal(d_.get(), [&] { first = ids(); });
        // Blanks around the order field are tolerated: the rows come in name order instead of ID
        // order.
        d_->Open(kSql, 1, 2, 1, pgWordSearch, QStringLiteral("  NOME "));
        QCOMPARE(first, QStringLiteral("3,6,7,4,5,2,1"));
    }

    void enterInTheSearchBoxSearchesThenEnterInTheGridAccepts()
    {
        QString found;
        QWidget *focusAfterSearch = nullptr;
        whileModal(d_.get(), [&] {
            // A failing QCOMPARE in the callback returns only from the callback, so Open and the
            // checks after it still run.
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(d_->Word_Search));
            d_->Word_Search->clear();
            QTest::keyClicks(d_->Word_Search, "maria");
            QTest::keyClick(d_->Word_Search, Qt::Key_Return);
            found = ids();
            focusAfterSearch = QApplication::focusWidget();
            // The third row of 1,2,5 is ID 5. With result field 2 Open returns its name and not
            // its ID.
            d_->DBGrid1->setCurrentIndex(d_->DBGrid1->model()->index(2, 1));
            QTest::keyClick(d_->DBGrid1, Qt::Key_Return);
        });
        // The third number selects the operator. With 3 the search finds 1,2,5 as Contendo does,
        // where Iniciado would find only 2,5.
        const QVariant v = d_->Open(kSql, 2, 2, 3, pgWordSearch, QString());
        QCOMPARE(found, QStringLiteral("1,2,5"));
        QCOMPARE(focusAfterSearch, static_cast<QWidget *>(d_->DBGrid1));
        QCOMPARE(v.toString(), QStringLiteral("MARIA DA SILVA"));
    }

    // The search button is disabled while the text is empty, but F3 still works then and drops the
    // filter, so all seven rows come back.
    void f3SearchesEvenWithAnEmptyText()
    {
        QString narrowed, all;
        bool enabledWithText = false, enabledEmpty = true;
        whileModal(d_.get(), [&] {
            choose("NOME", "Contendo", "M", "maria");
            enabledWithText = d_->B_Localiza->isEnabled();
            QTest::keyClick(d_->Word_Search, Qt::Key_F3);
            narrowed = ids();
            d_->Word_Search->clear();
            enabledEmpty = d_->B_Localiza->isEnabled();
            QTest::keyClick(d_->Word_Search, Qt::Key_F3);
            all = ids();
        });
        d_->Open(kSql, 1, 2, 1, pgWordSearch, QString());
        QVERIFY(enabledWithText);
        QVERIFY(!enabledEmpty);
        QCOMPARE(narrowed, QStringLiteral("1,2,5"));
        QCOMPARE(all, QStringLiteral("1,2,3,4,5,6,7"));
    }

    void cancelReturnsNullEvenWithRows_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Esc") << true;
        QTest::newRow("Cancela") << false;
    }
    // Both ways out return null although seven rows were listed and one could have been accepted.
    void cancelReturnsNullEvenWithRows()
    {
        QFETCH(bool, escape);
        int rows = 0;
        whileModal(d_.get(), [&] {
            rows = d_->DBGrid1->model()->rowCount();
            if (escape) QTest::keyClick(d_->DBGrid1, Qt::Key_Escape);
            else d_->B_Cancela->click();
        });
        QVERIFY(d_->Open(kSql, 1, 2, 1, pgWordSearch, QString()).isNull());
        QCOMPARE(rows, 7);
        // The result is closed when Open returns.
        QCOMPARE(d_->DBGrid1->model()->rowCount(), 0);
    }

    void doubleClickAcceptsThatRow()
    {
        whileModal(d_.get(), [&] {
            QTableView *g = d_->DBGrid1;
            // Index 3 in the unfiltered list is ID 4, the value Open has to return. The clicks go
            // to the viewport because that is where the cells receive them.
            const QRect cell = g->visualRect(g->model()->index(3, 1));
            QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cell.center());
            QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, cell.center());
        });
        QCOMPARE(d_->Open(kSql, 1, 2, 1, pgWordSearch, QString()).toInt(), 4);
    }

    // A column called ROWID is hidden in the grid and not offered for searching, yet it keeps its
    // place in the field numbers. Counting ROWID as 1 and ID as 2, field 3 is NOME, both as the
    // preselected search column and as the result.
    void rowidIsHiddenButCounts()
    {
        QStringList offered;
        QString selected;
        whileModal(d_.get(), [&] {
            for (int i = 0; i < d_->ComboBox1->count(); ++i) offered << d_->ComboBox1->itemText(i);
            selected = d_->ComboBox1->currentText();
            QVERIFY(d_->DBGrid1->isColumnHidden(0));
            QVERIFY(!d_->DBGrid1->isColumnHidden(1));
            d_->B_OK->click();
        });
        const QVariant v = d_->Open(QStringLiteral("SELECT ID AS \"ROWID\", ID, NOME FROM public.pesquisa_pessoa"), 3, 3,
                                    1, pgWordSearch, QStringLiteral("ID"));
        QCOMPARE(offered, (QStringList{"ID", "NOME"}));
        QCOMPARE(selected, QStringLiteral("NOME"));
        QCOMPARE(v.toString(), QStringLiteral("Pedro Maria"));
    }

    // In this style the dialog is a plain list: no search panel or button, the menu entry
    // disabled, and the focus in the grid from the start. Enter still accepts the current row,
    // here the first one.
    void listOnlyStyle()
    {
        bool panel = true, localiza = true, menu = true;
        QWidget *focus = nullptr;
        int rowsAfterF3 = 0;
        whileModal(d_.get(), [&] {
            panel = d_->Panel1->isVisible();
            localiza = d_->B_Localiza->isVisible();
            menu = d_->Localizar1->isEnabled();
            focus = QApplication::focusWidget();
            // This text is meant to match nothing, so if F3 did search in this style the count
            // would fall from seven to zero.
            d_->Word_Search->setText("zzz");
            QTest::keyClick(d_->DBGrid1, Qt::Key_F3);
            rowsAfterF3 = d_->DBGrid1->model()->rowCount();
            QTest::keyClick(d_->DBGrid1, Qt::Key_Return);
        });
        const QVariant v = d_->Open(kSql, 2, 1, 1, pgSingle, QStringLiteral("ID"));
        QVERIFY(!panel);
        QVERIFY(!localiza);
        QVERIFY(!menu);
        QCOMPARE(focus, static_cast<QWidget *>(d_->DBGrid1));
        QCOMPARE(rowsAfterF3, 7);
        QCOMPARE(v.toString(), QStringLiteral("Pedro Maria"));
    }

    // One dialog object is opened twice. Text and case option survive even a cancelled use, and
    // the text comes up selected so that typing replaces it.
    void textsAndOptionsCarryOver()
    {
        whileModal(d_.get(), [&] {
            choose("NOME", "Contendo", "m", "souza");
            d_->B_Cancela->click();
        });
        d_->Open(kSql, 1, 2, 1, pgWordSearch, QString());
        QString selectedText;
        bool lower = false;
        whileModal(d_.get(), [&] {
            selectedText = d_->Word_Search->selectedText();
            lower = d_->RadioMinuscula->isChecked();
        });
        d_->Open(kSql, 1, 2, 1, pgWordSearch, QString());
        QCOMPARE(selectedText, QStringLiteral("souza"));
        QVERIFY(lower);
    }

    void aRejectedSearchShowsTheErrorAndNoRows()
    {
        int rowsAfterError = -1, rowsAfterSort = -1;
        QStringList statement;
        QString recovered;
        whileModal(d_.get(), [&] {
            // ID is numeric and abc is not a number, so the database rejects the comparison and
            // the grid is left without rows.
            choose("ID", "=", "I", "abc");
            d_->B_Localiza->click();
            rowsAfterError = d_->DBGrid1->model()->rowCount();
            statement = d_->SQL;
            // Sorting by NOME runs the rejected statement again, which gives the second of the two
            // messages. The chosen order is still remembered: the next valid search lists 5,2,1
            // and not 1,2,5.
            d_->DBGrid1TitleClick(1);
            rowsAfterSort = d_->DBGrid1->model()->rowCount();
            choose("NOME", "Contendo", "M", "maria");
            d_->B_Localiza->click();
            recovered = ids();
        });
        d_->Open(kSql, 1, 2, 1, pgWordSearch, QString());
        QCOMPARE(messages_->texts.size(), 2);
        QVERIFY(!messages_->texts.first().isEmpty());
        QCOMPARE(rowsAfterError, 0);
        // contains compares whole list entries, so this line has to match exactly, including the
        // blank at its end.
        QVERIFY(statement.contains(QStringLiteral("WHERE \"ID\" = 'abc' ")));
        QCOMPARE(rowsAfterSort, 0);
        QCOMPARE(recovered, QStringLiteral("5,2,1"));
    }

    // The statement runs before the dialog is shown, so its error leaves Open as an exception and
    // the callback never gets to set the flag.
    void aFailingStatementFailsBeforeShowing()
    {
        bool shown = false;
        whileModal(d_.get(), [&] { shown = true; });
        QVERIFY_THROWS_EXCEPTION(db::DbError, d_->Open(QStringLiteral("SELECT NADA FROM public.pesquisa_pessoa"), 1, 1,
                                                       1, pgWordSearch, QString()));
        QVERIFY(!d_->isVisible());
        QVERIFY(!shown);
    }

    // The statement has three columns and field 4 is requested. The number is not checked on
    // opening, only when OK reads the value, and the error then comes out of Open to the caller.
    void aResultFieldBeyondTheColumnsFailsOnOk()
    {
        whileModal(d_.get(), [&] { d_->B_OK->click(); });
        QVERIFY_THROWS_EXCEPTION(db::DbError, d_->Open(kSql, 4, 1, 1, pgWordSearch, QString()));
    }
};

QTEST_MAIN(TestPesquisaGlobal)
#include "tst_pesquisa_global.moc"
