// The report search dialog on the stand-in: ticked rows in result order,
// the single-row accept, the activity filter and its message, row colours,
// the tick buttons, cancel and reset, and errors kept from the caller.

#include "forms/C_PesquisaGlobal7Report.h"
#include "tests/forms/search_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>

using namespace rastro;
using namespace rastro::forms;
using rastro::test::whileModal;

namespace {
// Checks the report search dialog, which can return several ticked rows at once and can filter by
// an activity column. A test fills parametrosPesquisa, hands whileModal a callback that works the
// dialog, and calls Open, which blocks until the dialog closes. Open gives a list of result
// values, or no list at all after a cancel or an error. Its parameters go back to their defaults
// afterwards, so they must be set before each call. What the callback sees is copied into locals
// and compared once Open has returned.
const QString kTicks = QStringLiteral("SELECT 0 SEL, ID, NOME FROM public.pesquisa_pessoa WHERE ID <= 5 ORDER BY ID");
// Having ATIVO among its columns switches the activity filter on. The statement above has no such
// column but begins with SEL, which supplies the initial ticks.
const QString kActivity = QStringLiteral("SELECT ID, NOME, ATIVO FROM public.pesquisa_pessoa ORDER BY ID");
} // namespace

class TestPesquisaReport : public QObject {
    Q_OBJECT

private:
    test::SearchDatabase db_;
    std::unique_ptr<test::MessageWatch> messages_;
    std::unique_ptr<TF_PesquisaGlobal7Report> d_;

    // Fetched from the dialog on each call, because every test has a new dialog.
    ReportGridModel *model() const { return d_->gridModel; }
    // The first data column: the ID in every statement here.
    QString ids() const { return test::columnTexts(model(), 1); }
    // One mark per row in row order: "0,1,0,1,0" means that the second and fourth rows are ticked.
    QString ticks() const
    {
        QStringList out;
        for (int r = 0; r < model()->rowCount(); ++r)
            out << (model()->index(r, ReportGridModel::grdColunSelecionado).data(Qt::CheckStateRole).toInt()
                            == Qt::Checked
                        ? "1"
                        : "0");
        return out.join(u',');
    }
    // Sets the tick through the model's check state. Rows count from zero, so tick(3) marks ID 4
    // in the kTicks list. A failing QVERIFY leaves only this helper, not the test.
    void tick(int row)
    {
        QVERIFY(model()->setData(model()->index(row, ReportGridModel::grdColunSelecionado), Qt::Checked,
                                 Qt::CheckStateRole));
    }
    QStringList offered() const
    {
        QStringList out;
        for (int i = 0; i < d_->ComboBox1->count(); ++i) out << d_->ComboBox1->itemText(i);
        return out;
    }
    // Lists the IDs drawn in red. A row without a colour of its own yields an invalid QColor,
    // which does not equal red and is therefore left out.
    QString redRows() const
    {
        QStringList out;
        for (int r = 0; r < model()->rowCount(); ++r)
            if (model()->index(r, 1).data(Qt::ForegroundRole).value<QColor>() == QColor(Qt::red))
                out << model()->index(r, 1).data().toString();
        return out.join(u',');
    }

private slots:
    void initTestCase() { db_.open(); }
    void cleanupTestCase() { db_.close(); }

    void init()
    {
        messages_ = std::make_unique<test::MessageWatch>();
        d_ = std::make_unique<TF_PesquisaGlobal7Report>();
    }
    void cleanup()
    {
        // The watch has to outlast the dialog, so the dialog is destroyed first.
        d_.reset();
        messages_.reset();
    }

    void tickedRowsComeBackInResultOrder()
    {
        QString shown;
        QStringList columns;
        // Starting values are the reverse of the expected ones, so a callback that did not run
        // cannot pass.
        bool tickColumnShown = false, buttonsShown = false, activityShown = true;
        whileModal(d_.get(), [&] {
            shown = ids();
            columns = offered();
            tickColumnShown = !d_->cxGrid1DBTableView1->isColumnHidden(ReportGridModel::grdColunSelecionado);
            buttonsShown = d_->pnlMultiplasSelecao->isVisible();
            activityShown = d_->pnlAtivo->isVisible();
            // The lower row is ticked first on purpose: the result must still be 2,4, in row order
            // and not in the order of ticking.
            tick(3);
            tick(1);
            d_->B_OK->click();
        });
        d_->parametrosPesquisa.Sql = kTicks;
        d_->parametrosPesquisa.utilizaMultiplasSelecao = true;
        const std::optional<QStringList> chosen = d_->Open();
        QCOMPARE(shown, QStringLiteral("1,2,3,4,5"));
        QCOMPARE(columns, (QStringList{"ID", "NOME"}));
        QVERIFY(tickColumnShown);
        QVERIFY(buttonsShown);
        QVERIFY(!activityShown);
        QVERIFY(chosen.has_value());
        QCOMPARE(*chosen, (QStringList{"2", "4"}));
        QCOMPARE(messages_->texts, QStringList());
    }

    // Restored from minimised: no new search, the ticks stay.
    void restoredKeepsTheTicks()
    {
        QString before, after;
        whileModal(d_.get(), [&] {
            tick(3);
            tick(1);
            before = ticks();
            d_->showMinimized();
            // A new search on showing would read SEL as 0 again for every row, and the marks would
            // come back as 0,0,0,0,0.
            d_->showNormal();
            after = ticks();
            d_->B_OK->click();
        });
        d_->parametrosPesquisa.Sql = kTicks;
        d_->parametrosPesquisa.utilizaMultiplasSelecao = true;
        const std::optional<QStringList> chosen = d_->Open();
        QCOMPARE(before, QStringLiteral("0,1,0,1,0"));
        QCOMPARE(after, before);
        QVERIFY(chosen.has_value());
        QCOMPARE(*chosen, (QStringList{"2", "4"}));
    }

    // No row is ticked here. A search started by the operator that leaves one row accepts it at
    // once, so the list holds that row's result field even with multiple selection on.
    void aSearchLeavingOneRowReturnsItWhateverItsTick()
    {
        whileModal(d_.get(), [&] {
            d_->RadioIdentico->setChecked(true);
            d_->ComboBox2->setCurrentIndex(d_->ComboBox2->findText("Contendo"));
            d_->Word_Search->setText("JOÃO");
            QTest::keyClick(d_->Word_Search, Qt::Key_Return);
        });
        d_->parametrosPesquisa.Sql = kTicks;
        d_->parametrosPesquisa.utilizaMultiplasSelecao = true;
        d_->ResultField = 1;   // NOME
        const std::optional<QStringList> chosen = d_->Open();
        QVERIFY(chosen.has_value());
        QCOMPARE(*chosen, (QStringList{"JOÃO PEREIRA"}));
    }

    // The dialog opens with active rows only. Ticking the inactive box lists all seven, and
    // unticking the active box then leaves 1 and 3. Unticking the last box too is answered with a
    // message, and the list stays as it was.
    void activityFilter()
    {
        QString active, both, inactive, afterMessage, redBoth;
        QStringList columns;
        bool ativoColumnHidden = false, stillOpen = false;
        whileModal(d_.get(), [&] {
            active = ids();
            columns = offered();
            // The tick column comes first in the grid even when it is hidden, so ID is 1, NOME is
            // 2 and ATIVO is 3.
            ativoColumnHidden = d_->cxGrid1DBTableView1->isColumnHidden(3);
            QTest::mouseClick(d_->chkInativos, Qt::LeftButton);
            both = ids();
            redBoth = redRows();
            QTest::mouseClick(d_->chkAtivos, Qt::LeftButton);
            inactive = ids();
            QTest::mouseClick(d_->chkInativos, Qt::LeftButton);
            afterMessage = ids();
            stillOpen = d_->isVisible();
        });
        d_->parametrosPesquisa.Sql = kActivity;
        QVERIFY(!d_->Open().has_value());
        QCOMPARE(active, QStringLiteral("2,4,5,6,7"));
        QCOMPARE(columns, (QStringList{"ID", "NOME"}));
        QVERIFY(ativoColumnHidden);
        QCOMPARE(both, QStringLiteral("1,2,3,4,5,6,7"));
        // Exactly the inactive rows are red; this is the same pair that the inactive filter lists
        // alone.
        QCOMPARE(redBoth, QStringLiteral("1,3"));
        QCOMPARE(inactive, QStringLiteral("1,3"));
        QCOMPARE(messages_->texts,
                 QStringList{QStringLiteral("Informe uma das situações, \"Ativo\" ou \"Inativo\" !")});
        QCOMPARE(afterMessage, QStringLiteral("1,3"));
        QVERIFY(stillOpen);
    }

    // Only row 1 matches pedro, and it is inactive, so the search finds nothing until the inactive
    // box is ticked. That leaves one row, but a change of filter must not accept it as the search
    // button would.
    void anActivityClickLeavingOneRowDoesNotClose()
    {
        QString found;
        bool stillOpen = false;
        whileModal(d_.get(), [&] {
            d_->RadioMaiuscula->setChecked(true);
            d_->ComboBox2->setCurrentIndex(d_->ComboBox2->findText("Contendo"));
            d_->Word_Search->setText("pedro");
            d_->B_Localiza->click();   // active only: none
            QTest::mouseClick(d_->chkInativos, Qt::LeftButton);
            found = ids();
            stillOpen = d_->isVisible();
        });
        d_->parametrosPesquisa.Sql = kActivity;
        d_->Open();
        QCOMPARE(found, QStringLiteral("1"));
        QVERIFY(stillOpen);
    }

    // The opening search uses whatever text is already in the box. If it accepted a single row
    // like a search by the operator, the dialog would be gone before anyone could look at it.
    void theFirstSearchOnShowingDoesNotCloseOnOneRow()
    {
        // The search text of the previous use finds a single row at once.
        d_->Word_Search->setText("Carla");
        QString found;
        bool stillOpen = false;
        whileModal(d_.get(), [&] {
            found = ids();
            stillOpen = d_->isVisible();
        });
        d_->parametrosPesquisa.Sql = kActivity;
        d_->Open();
        QCOMPARE(found, QStringLiteral("7"));
        QVERIFY(stillOpen);
    }

    // ATIVO appears in this statement only inside the literal 'INATIVO', and that is enough to
    // show the panel and add the condition. The filter works because SELECT * brings the column
    // along.
    void inativoInAConditionSwitchesTheFilterOn()
    {
        bool shown = false;
        QStringList statement;
        QString rows;
        whileModal(d_.get(), [&] {
            shown = d_->pnlAtivo->isVisible();
            statement = d_->SQL;
            rows = ids();
        });
        d_->parametrosPesquisa.Sql = QStringLiteral("SELECT * FROM public.pesquisa_pessoa WHERE NOME <> 'INATIVO' ORDER BY ID");
        d_->Open();
        QVERIFY(shown);
        // The condition is the last line of the statement and removes the inactive rows 1 and 3.
        QCOMPARE(statement.last(), QStringLiteral("AND ATIVO = 1"));
        QCOMPARE(rows, QStringLiteral("2,4,5,6,7"));
    }

    void withoutAnActivityColumnNothingIsRed()
    {
        bool shown = true;
        QStringList statement;
        QString red;
        whileModal(d_.get(), [&] {
            shown = d_->pnlAtivo->isVisible();
            statement = d_->SQL;
            red = redRows();
        });
        d_->parametrosPesquisa.Sql = QStringLiteral("SELECT ID, NOME FROM public.pesquisa_pessoa ORDER BY ID");
        d_->Open();
        QVERIFY(!shown);
        // The patterns are anchored to the start of a line: one WHERE is expected even with no
        // search text, and no AND, since there is no activity condition to add.
        QCOMPARE(statement.filter(QRegularExpression("^WHERE ")).size(), 1);
        QCOMPARE(statement.filter(QRegularExpression("^AND ")).size(), 0);
        QCOMPARE(red, QString());
    }

    void tickButtons()
    {
        QString all, none, inverted;
        int currentAfterInvert = -1;
        whileModal(d_.get(), [&] {
            // Makes a row in the middle current, to check later that inverting the ticks leaves
            // the operator's place in the grid alone.
            d_->cxGrid1DBTableView1->setCurrentIndex(model()->index(2, 1));
            d_->b_SelecionarTodos->click();
            all = ticks();
            d_->b_DesmarcarTodos->click();
            none = ticks();
            tick(0);
            tick(3);
            // The ticks stand at 1,0,0,1,0 before the click and must be 0,1,1,0,1 after it.
            d_->b_InverterSelecao->click();
            inverted = ticks();
            currentAfterInvert = d_->currentRow();
        });
        d_->parametrosPesquisa.Sql = kTicks;
        d_->parametrosPesquisa.utilizaMultiplasSelecao = true;
        d_->Open();
        QCOMPARE(all, QStringLiteral("1,1,1,1,1"));
        QCOMPARE(none, QStringLiteral("0,0,0,0,0"));
        QCOMPARE(inverted, QStringLiteral("0,1,1,0,1"));
        QCOMPARE(currentAfterInvert, 2);
    }

    // With an empty result the tick buttons have no row to work on; they must neither fail nor
    // show a message.
    void invertWithNoRowsDoesNothing()
    {
        int rows = -1;
        whileModal(d_.get(), [&] {
            d_->Word_Search->setText("ninguém");
            d_->B_Localiza->click();
            d_->b_InverterSelecao->click();
            d_->b_SelecionarTodos->click();
            rows = model()->rowCount();
        });
        d_->parametrosPesquisa.Sql = kTicks;
        d_->parametrosPesquisa.utilizaMultiplasSelecao = true;
        QVERIFY(!d_->Open().has_value());
        QCOMPARE(rows, 0);
        QCOMPARE(messages_->texts, QStringList());
    }

    // The double click adds a tick to its own row and keeps the ones already set, so rows 0 and 2
    // give the IDs 1 and 3.
    void doubleClickTicksThatRowAndAccepts()
    {
        whileModal(d_.get(), [&] {
            tick(0);
            QTableView *g = d_->cxGrid1DBTableView1;
            // Column 2 is the name, not the tick column, so the tick on this row comes from the
            // double click and not from clicking a check box.
            const QRect cell = g->visualRect(model()->index(2, 2));
            QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cell.center());
            QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, cell.center());
        });
        d_->parametrosPesquisa.Sql = kTicks;
        d_->parametrosPesquisa.utilizaMultiplasSelecao = true;
        const std::optional<QStringList> chosen = d_->Open();
        QVERIFY(chosen.has_value());
        QCOMPARE(*chosen, (QStringList{"1", "3"}));
    }

    void singleSelectionReturnsTheCurrentRow()
    {
        whileModal(d_.get(), [&] {
            // Without multiple selection the current row counts instead of ticks: row 3 is ID 4,
            // and the list has a single entry.
            d_->cxGrid1DBTableView1->setCurrentIndex(model()->index(3, 1));
            QTest::keyClick(d_->cxGrid1DBTableView1, Qt::Key_Return);
        });
        d_->parametrosPesquisa.Sql = QStringLiteral("SELECT ID, NOME FROM public.pesquisa_pessoa ORDER BY ID");
        // This field counts from zero over the data columns, so 1 is NOME. In a statement with
        // ticks the SEL column is not counted, which is why 1 gives the name there as well.
        d_->ResultField = 1;
        const std::optional<QStringList> chosen = d_->Open();
        QVERIFY(chosen.has_value());
        QCOMPARE(*chosen, QStringList{"JOÃO PEREIRA"});
    }

    void cancelReturnsNoListAndTheNextOpenStartsFromTheDefaults()
    {
        whileModal(d_.get(), [&] { QTest::keyClick(d_->Word_Search, Qt::Key_Escape); });
        d_->parametrosPesquisa.Sql = kTicks;
        d_->parametrosPesquisa.utilizaMultiplasSelecao = true;
        d_->parametrosPesquisa.DefaultOperator = 1;
        d_->parametrosPesquisa.nomeCampoAtivo = QStringLiteral("SITUACAO");
        QVERIFY(!d_->Open().has_value());
        // A cancelled Open also resets the parameters: the two values set above, DefaultOperator 1
        // and the activity field name, are gone along with the statement.
        const TParametrosPesquisa &p = d_->parametrosPesquisa;
        QCOMPARE(p.Sql, QString());
        QCOMPARE(p.ResultField.toInt(), 1);
        QCOMPARE(p.DefaultField.toInt(), 2);
        QCOMPARE(p.DefaultOperator.toInt(), 3);
        QCOMPARE(p.nomeCampoAtivo, QString());
        QCOMPARE(p.Style, pgWordSearch);
        QVERIFY(!p.utilizaMultiplasSelecao);

        bool buttons = true, tickColumn = true;
        QString operador;
        whileModal(d_.get(), [&] {
            buttons = d_->pnlMultiplasSelecao->isVisible();
            tickColumn = !d_->cxGrid1DBTableView1->isColumnHidden(ReportGridModel::grdColunSelecionado);
            operador = d_->ComboBox2->currentText();
        });
        // Only the statement is set for the second use, so anything left from the first would show
        // up as tick buttons, a tick column or another operator than Contendo.
        d_->parametrosPesquisa.Sql = QStringLiteral("SELECT ID, NOME FROM public.pesquisa_pessoa");
        d_->Open();
        QVERIFY(!buttons);
        QVERIFY(!tickColumn);
        QCOMPARE(operador, QStringLiteral("Contendo"));
    }

    void errorsNeverReachTheCaller_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("multi");
        // This failure comes from the database, while the two rows below run as statements but
        // bring eleven data columns where the grid has places for ten.
        QTest::newRow("statement fails") << "SELECT NADA FROM public.pesquisa_pessoa" << false;
        QTest::newRow("more columns than the grid has places")
            << "SELECT 0 SEL, 1 A, 2 B, 3 C, 4 D, 5 E, 6 F, 7 G, 8 H, 9 I, 10 J, 11 K FROM DUAL" << true;
        QTest::newRow("more columns without ticks")
            << "SELECT 1 A, 2 B, 3 C, 4 D, 5 E, 6 F, 7 G, 8 H, 9 I, 10 J, 11 K FROM DUAL" << false;
    }
    void errorsNeverReachTheCaller()
    {
        QFETCH(QString, sql);
        QFETCH(bool, multi);
        bool shown = false;
        whileModal(d_.get(), [&] { shown = true; });
        d_->parametrosPesquisa.Sql = sql;
        d_->parametrosPesquisa.utilizaMultiplasSelecao = multi;
        std::optional<QStringList> chosen;
        // The test fails if this warning does not appear, so it proves that the error is logged as
        // well as kept from the caller.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^TF_PesquisaGlobal7Report::Open: "));
        chosen = d_->Open();
        QVERIFY(!chosen.has_value());
        QVERIFY(!shown);
        // The parameters are reset after a failure just as after a normal use, so a bad statement
        // cannot leak into the next Open.
        QCOMPARE(d_->parametrosPesquisa.Sql, QString());
        QVERIFY(!d_->parametrosPesquisa.utilizaMultiplasSelecao);
    }

    // The upper limit that still works: SEL plus ten data columns. All ten are offered for
    // searching, and SEL is not among them.
    void elevenColumnsFitWithTicks()
    {
        QStringList columns;
        whileModal(d_.get(), [&] { columns = offered(); });
        d_->parametrosPesquisa.Sql =
            QStringLiteral("SELECT 0 SEL, 1 A, 2 B, 3 C, 4 D, 5 E, 6 F, 7 G, 8 H, 9 I, 10 J FROM DUAL");
        d_->parametrosPesquisa.utilizaMultiplasSelecao = true;
        d_->Open();
        QCOMPARE(columns.size(), 10);
    }
};

QTEST_MAIN(TestPesquisaReport)
#include "tst_pesquisa_report.moc"
