// The station's view as the Designer form builds it: every control the
// station finds by name, with its first text and hint; nothing overlapping
// or cut off; captions and codes that fit. The live screen of each plant,
// with its rows and messages, is tests/station/tst_station_tela's. With
// RASTRO_SCREENSHOT_DIR set it also saves a picture of the view there.

#include "ui_U_PontoControleRastreabilidade1.h"

#include <QDir>
#include <QScrollBar>
#include <QTextBlock>
#include <QStyleOptionFrame>
#include <QtTest>

#include <memory>

namespace {
// Controls drawn over another on purpose.
const QList<QPair<QString, QString>> kCovers = {
    {"pnlAguardandoBrinco", "edtBrinco"},
    {"pnlAvisoPontoCracha", "pnlCracha"},
};

// Accepts the two names in either order, because the overlap test meets each pair both ways round.
bool isCover(const QString &a, const QString &b)
{
    for (const auto &c : kCovers)
        if ((c.first == a && c.second == b) || (c.first == b && c.second == a)) return true;
    return false;
}

// Widgets the form places itself (not the insides of combos, edits and
// scroll areas).
bool placedByForm(const QWidget *w, const QWidget *view)
{
    // The widget must be a descendant of view, so that it has a parent here. Names starting with
    // qt_ belong to Qt's own inner widgets, such as a scroll area's viewport.
    const QWidget *p = w->parentWidget();
    if (w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_"))) return false;
    if (p == view) return true;
    // className() is the exact class, not a base class. A text edit is also a QFrame by
    // inheritance, but its children are still left out because its class name differs.
    const QByteArray cls = p->metaObject()->className();
    return cls == "QFrame" || cls == "QWidget";
}

// Long messages for the two labels whose first texts, "--" and an empty one, say nothing about the
// room needed. An empty result tells captionsFit() to measure the label's own text.
QString sampleText(const QString &name)
{
    if (name == QLatin1String("lblMensagem")) return QStringLiteral("Identificado mais de um brinco com o número informado.");
    if (name == QLatin1String("lblMensagemTecnica"))
        return QStringLiteral("Mensagem Técnica: ERROR: duplicate key value violates unique constraint "
                              "\"registro_abate_pk\" DETAIL: Key (id_registro_abate)=(123456) already exists.");
    return {};
}
} // namespace

// One view is built in initTestCase() and shared by all tests, which Qt Test runs in the order
// they are declared. The order matters: controls() checks the first texts, captionsFit() fills the
// age legend and empties it again, and screenshot() leaves sample values behind and so stays last.
class TestStationView : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QWidget> view_;
    // Holds only pointers to the controls; view_ owns the widgets themselves.
    Ui::PontoControleRastreabilidade1View ui_;

    // Finds a control by name at any depth. A missing name, or one whose class is not T, ends the
    // whole run through qFatal(), so callers use the result without a null check. It therefore
    // also checks the type of the control.
    template <typename T = QWidget>
    T *w(const QString &name) const
    {
        T *found = view_->findChild<T *>(name);
        if (!found) qFatal("no control %s", qPrintable(name));
        return found;
    }

private slots:
    void initTestCase()
    {
        view_ = std::make_unique<QWidget>();
        ui_.setupUi(view_.get());
        view_->show();
        // Showing the view polishes its widgets and applies any layouts, and later tests measure
        // geometry and fonts, so they must not run before this.
        QVERIFY(QTest::qWaitForWindowExposed(view_.get()));
    }
    // Deletes the controls together with the view; the pointers in ui_ must not be used after
    // this.
    void cleanupTestCase() { view_.reset(); }

    void controls_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");     // "*": not checked
        // The hint is compared in every row, also where the text is "*". Thus row("pnlLote")
        // ignores the text but demands an empty tooltip.
        QTest::addColumn<QString>("hint");

        // The names the station finds its controls by, and their captions
        // and hints: what an operator reads.
        auto row = [](const char *name, const char *text = "*", const char *hint = "") {
            // The control's name is also the row's label, so a failure names the control. The
            // strings are read as UTF-8 because many captions have accents.
            QTest::newRow(name) << QString::fromUtf8(name) << QString::fromUtf8(text) << QString::fromUtf8(hint);
        };

        row("pnlAtalhoLote", "F3", "Escolha o Lote");
        row("lblLote", "Lote");
        row("pnlLote");
        row("lblTituloSeqLote", "Seq. Lote");
        row("lblTituloQuantidade", "Quantidade");
        row("lblTituloHabilitacao", "Habilitação");
        row("lblDescricaoLote", "?");
        row("lblDescricaoQtd", "?");
        row("lblDescricaoDestino", "?");
        row("lblDataAbate", "Data Abate");
        row("edtDataAbate");
        row("pnlAtalhoBrinco", "F2", "Informa o Brinco");
        row("lblBrinco", "Brinco");
        row("pnlBrinco");
        row("pnlEdtBrinco");
        row("edtBrinco", "?");
        row("pnlAguardandoBrinco", "Aguardando Leitura de Brinco ...");
        row("pnlAtalhoConfirma", "F12");
        row("btnConfirma", "Confirma");
        row("pnlMensagem");
        row("lblMensagem", "--");
        // An empty text is not the same as "*": this label must start out empty, and a leftover
        // caption fails.
        row("lblMensagemTecnica", "");
        row("pnlAtalhoCracha", "F4", "Ler Crachá");
        // The doubled backslash is C++ escaping; the caption has a single one.
        row("lblTopoCracha", "Crachá\\Etiqueta");
        row("pnlCracha");
        row("pnlEdtCracha");
        row("edtCracha", "?");
        row("pnlAvisoPontoCracha", "Exec no Ponto de Ctrl #2");
        row("pnlIdentificadorRFIDContainer");
        row("lblIdentificadorRFID", "Identificador RFID");
        row("pnlEdtIdentificadorRFID");
        row("edtIdentificadorRFID", "?");
        row("pnlAtalhoSexo", "F5", "Informar Sexo");
        row("lblSexo", "Sexo");
        row("pnlSexo");
        row("pnlEdtSexo");
        row("edtSexo", "");
        // toPlainText() puts \n between lines, so this also fixes how the legend is split.
        row("mmLegendaSexo", "M - Macho\nF - Fêmea");
        row("lblIdadeMeses", "Idade Meses");
        row("lblDescricaoIdadeMeses", "-");
        row("pnlAtalhoIdade", "F6", "Informar a Idade");
        row("lblIdadeFaixa", "Idade Faixa");
        row("pnlIdade");
        row("pnlEdtIdade");
        row("edtIdade", "");
        row("mmLegendaIdade", "");
        row("lblSeqAbate", "Seq. Abate");
        row("lblDescricaoSeqAbate", "?");
        row("PanelSequenciaAbate");
        row("edtSequenciaAbate");
        row("pnlAtalhoRaca", "F7", "Informar a Raça");
        row("lblRaca", "Raça");
        row("pnlRaca");
        row("pnlEdtRaca");
        row("dblkRaca");
        row("pnlAtalhoDesclassificacao", "F8", "Desclassificação Manual");
        row("lblDesclassificacao", "Desclassificação Manual");
        row("pnlDesclassificacao");
        row("pnlEdtDesclassificacao");
        row("dblkDesclassificacao");
        row("pnlGeneroCarimbo");
        row("pnlGeneroContainer");
        row("pnlAtalhoGenero", "F9", "Informar o Gênero");
        row("lblGenero", "Gênero");
        row("pnlGenero");
        row("pnlEdtGenero");
        row("DBLkGenero");
        row("pnlCarimboContainer");
        row("pnlAtalhoCarimbo", "F10", "Informar o Carimbo");
        row("lblCarimbo", "Carimbo");
        row("pnlCarimbo");
        row("pnlEdtCarimbo");
        row("dblkCarimbo");
        row("pnlTipificacaoQualidade");
        row("pnlTipificacaoContainer");
        row("pnlAtalhoTipificacao", "F1", "Informar o Tipificação");
        row("lblTipificacao", "Tipificação");
        row("pnlTipificacao");
        row("pnlEdtTipificacao");
        row("DBLkTipificacao");
        row("pnlQualidadeContainer");
        row("pnlAtalhoQualidade", "F11", "Informar a Qualidade");
        row("lblQualidade", "Qualidade");
        row("pnlQualidade");
        row("pnlEdtQualidade");
        row("DBLkQualidade");
        row("pnlSequenciaGerada");
        row("lblSequenciasGeradas", "Sequências Geradas");
        row("gridSequenciaGerada");
    }
    void controls()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(QString, hint);

        // Asks for all matches and not just the first, since a name used twice would otherwise go
        // unnoticed and the station could get the wrong control.
        const QList<QWidget *> all = view_->findChildren<QWidget *>(name);
        QCOMPARE(all.size(), 1);
        QWidget *c = all.first();
        QCOMPARE(c->toolTip(), hint);
        if (text == QLatin1String("*")) return;
        QString actual;
        // A control of none of these four classes leaves actual empty, and so fails a row that
        // expects words.
        if (auto *l = qobject_cast<QLabel *>(c)) actual = l->text();
        else if (auto *e = qobject_cast<QLineEdit *>(c)) actual = e->text();
        else if (auto *b = qobject_cast<QPushButton *>(c)) actual = b->text();
        else if (auto *m = qobject_cast<QPlainTextEdit *>(c)) actual = m->toPlainText();
        QCOMPARE(actual, text);
    }

    void fieldProperties()
    {
        auto *date = w<QDateEdit>("edtDataAbate");
        QCOMPARE(date->displayFormat(), QStringLiteral("dd/MM/yyyy"));
        QVERIFY(date->isReadOnly());
        QCOMPARE(date->buttonSymbols(), QAbstractSpinBox::NoButtons);
        QVERIFY(!w("btnConfirma")->isEnabled());
        auto *rfid = w<QLineEdit>("edtIdentificadorRFID");
        QVERIFY(rfid->isReadOnly());
        // Fifteen characters is just the length of the RFID code that captionsFit() measures in
        // this field.
        QCOMPARE(rfid->maxLength(), 15);
        QCOMPARE(w<QLineEdit>("edtSexo")->maxLength(), 1);
        for (const char *memo : {"mmLegendaSexo", "mmLegendaIdade"}) {
            auto *m = w<QPlainTextEdit>(memo);
            QVERIFY(m->isReadOnly());
            QCOMPARE(m->frameShape(), QFrame::NoFrame);
        }
        auto *grid = w<QTableView>("gridSequenciaGerada");
        QCOMPARE(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
        QCOMPARE(grid->selectionBehavior(), QAbstractItemView::SelectRows);
        QVERIFY(!grid->isSortingEnabled());
        QCOMPARE(w<rastro::forms::TCheckListComboBox>("dblkDesclassificacao")->dropDownRows(), 6);
        // isHidden() is true only for a widget hidden itself. Checking visibility instead would
        // also pass for one that is out of sight merely because its parent is.
        for (const char *hidden : {"pnlAguardandoBrinco", "pnlAvisoPontoCracha", "PanelSequenciaAbate"})
            QVERIFY2(w(hidden)->isHidden(), hidden);
    }

    void coversLieExactlyOverWhatTheyCover()
    {
        for (const auto &[cover, covered] : kCovers) {
            QWidget *a = w(cover);
            QWidget *b = w(covered);
            // geometry() is relative to the parent, so equal rectangles mean the same place only
            // when both have the same parent.
            QCOMPARE(a->parentWidget(), b->parentWidget());
            QCOMPARE(a->geometry(), b->geometry());
            const QObjectList siblings = a->parentWidget()->children();
            // Later siblings are drawn on top.
            QVERIFY(siblings.indexOf(a) > siblings.indexOf(b));
        }
    }

    void nothingOverlapsOrIsCutOff()
    {
        const QList<QWidget *> all = view_->findChildren<QWidget *>();
        QList<QWidget *> placed;
        for (QWidget *c : all)
            if (placedByForm(c, view_.get())) placed << c;
        // Guards the loops below: if placedByForm() stopped matching, they would have nothing to
        // check and the test would pass empty.
        QVERIFY(placed.size() > 80);
        for (QWidget *c : placed) {
            // With each widget inside its parent, it is enough to compare siblings below: widgets
            // in separate panels cannot meet unless the panels do. Hidden widgets are included, as
            // findChildren() returns them too.
            QVERIFY2(c->parentWidget()->rect().contains(c->geometry()), qPrintable(c->objectName()));
            for (QWidget *o : placed) {
                // Widgets with different parents are skipped because their coordinates have
                // different origins. Pairs in kCovers overlap by design and have their own test.
                if (o == c || o->parentWidget() != c->parentWidget() || isCover(c->objectName(), o->objectName()))
                    continue;
                // Touching edges are allowed: a widget covering columns 0 to 9 and its neighbour
                // starting at column 10 share no pixel.
                QVERIFY2(!c->geometry().intersects(o->geometry()),
                         qPrintable(c->objectName() + QLatin1String(" / ") + o->objectName()));
            }
        }
    }

    void captionsFit()
    {
        for (QLabel *l : view_->findChildren<QLabel *>()) {
            if (!placedByForm(l, view_.get())) continue;
            QString text = l->text();
            // The sample only replaces the text being measured; the label itself keeps its first
            // text for the other tests.
            if (const QString sample = sampleText(l->objectName()); !sample.isEmpty()) text = sample;
            if (text.isEmpty()) continue;
            const QFontMetrics fm(l->font());
            const QRect room = l->contentsRect();
            // With word wrap the text is broken to the width of the room, so text that is too long
            // shows as too much height; without it, as too much width. The wrap flag has to follow
            // the label's own setting or the wrong side would be tested.
            const QRect need = fm.boundingRect(room, int(l->alignment()) | (l->wordWrap() ? Qt::TextWordWrap : 0), text);
            QVERIFY2(need.width() <= room.width() && need.height() <= room.height(),
                     qPrintable(QStringLiteral("%1: %2x%3 in %4x%5").arg(l->objectName()).arg(need.width())
                                    .arg(need.height()).arg(room.width()).arg(room.height())));
        }
        auto *button = w<QPushButton>("btnConfirma");
        // Leaves 16 pixels of the width for the button's border and padding. At a width of 100 the
        // caption must stay under 84.
        QVERIFY(QFontMetrics(button->font()).horizontalAdvance(button->text()) < button->width() - 16);

        // Whole codes are readable in their fields.
        const QList<QPair<const char *, QString>> codes = {
            {"edtBrinco", QStringLiteral("105350012345678")},
            {"edtCracha", QStringLiteral("0012345678")},
            {"edtIdentificadorRFID", QStringLiteral("982000123456789")},
        };
        for (const auto &[name, code] : codes) {
            auto *e = w<QLineEdit>(name);
            // Filled in by hand because QLineEdit's own initStyleOption() is protected. The style
            // needs the rectangle and the frame width to work out the area left for text inside
            // the frame.
            QStyleOptionFrame opt;
            opt.initFrom(e);
            opt.rect = e->rect();
            opt.lineWidth = e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e);
            const QRect room = e->style()->subElementRect(QStyle::SE_LineEditContents, &opt, e);
            // Asks for 4 pixels more than the code itself, so that a code that only just fits the
            // area does not pass.
            QVERIFY2(QFontMetrics(e->font()).horizontalAdvance(code) + 4 <= room.width(), name);
        }

        // The age legend shows five bands without scrolling.
        auto *legend = w<QPlainTextEdit>("mmLegendaIdade");
        // The form leaves this legend empty, so there is nothing to measure until lines are added.
        for (const char *line : {"1 - ATÉ 12 MESES", "2 - 13 A 24 MESES", "3 - 25 A 36 MESES", "4 - 37 A 48 MESES",
                                 "5 - ACIMA DE 48 MESES"})
            legend->appendPlainText(QString::fromUtf8(line));
        for (auto *memo : {legend, w<QPlainTextEdit>("mmLegendaSexo")}) {
            // The first appended line fills the empty block that a blank document already has, so
            // five lines give 5 blocks and not 6.
            QCOMPARE(memo->document()->blockCount(), memo == legend ? 5 : 2);
            // Appending can scroll the legend down. cursorRect() is relative to the viewport, so
            // the top must be in place, and pending events handled, before the first and last
            // lines are measured.
            memo->verticalScrollBar()->setValue(0);
            QApplication::processEvents();
            const QRect first = memo->cursorRect(QTextCursor(memo->document()->firstBlock()));
            const QRect last = memo->cursorRect(QTextCursor(memo->document()->lastBlock()));
            // Both ends are measured at one scroll position, so passing means they are visible
            // together. In a viewport 80 pixels high, the last line may reach pixel 79.
            QVERIFY2(first.top() >= 0 && last.bottom() < memo->viewport()->height(), qPrintable(memo->objectName()));
        }
        // Puts back the empty legend. screenshot() appends the same five lines, and without this
        // the picture would show ten.
        legend->clear();
    }

    // Runs only on request: without the variable it is reported as skipped, not passed. It checks
    // nothing about the look, only that the picture could be saved.
    void screenshot()
    {
        const QString dir = qEnvironmentVariable("RASTRO_SCREENSHOT_DIR");
        if (dir.isEmpty()) QSKIP("RASTRO_SCREENSHOT_DIR not set");
        w<QLabel>("lblDescricaoLote")->setText(QStringLiteral("3"));
        w<QLabel>("lblDescricaoQtd")->setText(QStringLiteral("12 / 40"));
        w<QLabel>("lblDescricaoDestino")->setText(QStringLiteral("UE"));
        // The field is read-only for the operator, but code can still set it. Its format shows
        // this date as 15/03/2024.
        w<QDateEdit>("edtDataAbate")->setDate(QDate(2024, 3, 15));
        w<QLineEdit>("edtBrinco")->setText(QStringLiteral("105350012345678"));
        w<QLineEdit>("edtIdentificadorRFID")->setText(QStringLiteral("982000123456789"));
        w<QLabel>("lblMensagem")->setText(sampleText(QStringLiteral("lblMensagem")));
        w<QLabel>("lblMensagemTecnica")->setText(sampleText(QStringLiteral("lblMensagemTecnica")));
        auto *legend = w<QPlainTextEdit>("mmLegendaIdade");
        for (const char *line : {"1 - ATÉ 12 MESES", "2 - 13 A 24 MESES", "3 - 25 A 36 MESES", "4 - 37 A 48 MESES",
                                 "5 - ACIMA DE 48 MESES"})
            legend->appendPlainText(QString::fromUtf8(line));
        auto *ticks = w<rastro::forms::TCheckListComboBox>("dblkDesclassificacao");
        // The items have to be there before setText(), which ticks only codes found in the list.
        ticks->addItem(QStringLiteral("HEM"));
        ticks->addItem(QStringLiteral("CON"));
        ticks->setText(QStringLiteral("HEM,CON"));
        legend->verticalScrollBar()->setValue(0);
        QApplication::processEvents();
        // save() does not create folders. If the directory is missing or cannot be written, it
        // returns false and the test fails.
        QVERIFY(view_->grab().save(QDir(dir).filePath(QStringLiteral("station-view.png"))));
    }
};

QTEST_MAIN(TestStationView)
#include "tst_station_view.moc"
