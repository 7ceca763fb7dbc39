// The station's view as the Designer form builds it: every control the
// station finds by name, with its kind, place, first text and hint; the
// rows within the two window heights; captions that fit; the colours and
// fonts; the tab order. With RASTRO_SCREENSHOT_DIR set it also saves a
// picture of the view there.

#include "ui_U_PontoControleRastreabilidade1.h"

#include <QDir>
#include <QScrollBar>
#include <QTextBlock>
#include <QStyleOptionFrame>
#include <QtTest>

#include <memory>

namespace {
const int kBodyShort = 664 - 37;   // below the tool strip, without the typification row
const int kBodyTall = 742 - 37;

const QColor kSilver(0xC0, 0xC0, 0xC0);
const QColor kFace(0xF0, 0xF0, 0xF0);
const QColor kGrey(0x80, 0x80, 0x80);

// The rows of the main area, top to bottom, by the controls they hold.
const QList<QStringList> kRows = {
    {"pnlAtalhoLote", "lblLote", "pnlLote"},
    {"lblDataAbate", "edtDataAbate"},
    {"pnlAtalhoBrinco", "lblBrinco", "pnlBrinco", "pnlAtalhoConfirma", "btnConfirma"},
    {"pnlMensagem"},
    {"pnlAtalhoCracha", "lblTopoCracha", "pnlCracha", "pnlAvisoPontoCracha", "pnlIdentificadorRFIDContainer"},
    {"pnlAtalhoSexo", "lblSexo", "pnlSexo", "mmLegendaSexo"},
    {"lblIdadeMeses", "lblDescricaoIdadeMeses"},
    {"pnlAtalhoIdade", "lblIdadeFaixa", "pnlIdade", "mmLegendaIdade"},
    {"lblSeqAbate", "lblDescricaoSeqAbate", "PanelSequenciaAbate"},
    {"pnlAtalhoRaca", "lblRaca", "pnlRaca"},
    {"pnlAtalhoDesclassificacao", "lblDesclassificacao", "pnlDesclassificacao"},
    {"pnlGeneroCarimbo"},
    {"pnlTipificacaoQualidade"},
};

// Controls drawn over another on purpose.
const QList<QPair<QString, QString>> kCovers = {
    {"pnlAguardandoBrinco", "edtBrinco"},
    {"pnlAvisoPontoCracha", "pnlCracha"},
};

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
    const QWidget *p = w->parentWidget();
    if (w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_"))) return false;
    if (p == view) return true;
    const QByteArray cls = p->metaObject()->className();
    return cls == "QFrame" || cls == "QWidget";
}

QString sampleText(const QString &name)
{
    if (name == QLatin1String("lblMensagem")) return QStringLiteral("Identificado mais de um brinco com o número informado.");
    if (name == QLatin1String("lblMensagemTecnica"))
        return QStringLiteral("Mensagem Técnica: ERROR: duplicate key value violates unique constraint "
                              "\"registro_abate_pk\" DETAIL: Key (id_registro_abate)=(123456) already exists.");
    return {};
}
} // namespace

class TestStationView : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QWidget> view_;
    Ui::PontoControleRastreabilidade1View ui_;

    template <typename T = QWidget>
    T *w(const QString &name) const
    {
        T *found = view_->findChild<T *>(name);
        if (!found) qFatal("no control %s", qPrintable(name));
        return found;
    }
    QRect inView(const QWidget *widget) const
    {
        return QRect(widget->mapTo(view_.get(), QPoint(0, 0)), widget->size());
    }
    QRect rowRect(const QStringList &names) const
    {
        QRect r;
        for (const QString &n : names) r |= inView(w(n));
        return r;
    }

private slots:
    void initTestCase()
    {
        view_ = std::make_unique<QWidget>();
        ui_.setupUi(view_.get());
        view_->show();
        QVERIFY(QTest::qWaitForWindowExposed(view_.get()));
    }
    void cleanupTestCase() { view_.reset(); }

    void controls_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("cls");
        QTest::addColumn<QString>("parent");   // empty: the view itself
        QTest::addColumn<QString>("text");     // "*": not checked
        QTest::addColumn<QString>("hint");

        auto row = [](const char *name, const char *cls, const char *parent, const char *text = "*",
                      const char *hint = "") {
            QTest::newRow(name) << QString::fromUtf8(name) << QString::fromUtf8(cls) << QString::fromUtf8(parent)
                                << QString::fromUtf8(text) << QString::fromUtf8(hint);
        };
        const char *lookup = "rastro::forms::TDBLookupComboBox";

        row("pnlAtalhoLote", "QLabel", "", "F3", "Escolha o Lote");
        row("lblLote", "QLabel", "", "Lote");
        row("pnlLote", "QFrame", "");
        row("lblTituloSeqLote", "QLabel", "pnlLote", "Seq. Lote");
        row("lblTituloQuantidade", "QLabel", "pnlLote", "Quantidade");
        row("lblTituloHabilitacao", "QLabel", "pnlLote", "Habilitação");
        row("lblDescricaoLote", "QLabel", "pnlLote", "?");
        row("lblDescricaoQtd", "QLabel", "pnlLote", "?");
        row("lblDescricaoDestino", "QLabel", "pnlLote", "?");
        row("lblDataAbate", "QLabel", "", "Data Abate");
        row("edtDataAbate", "QDateEdit", "");
        row("pnlAtalhoBrinco", "QLabel", "", "F2", "Informa o Brinco");
        row("lblBrinco", "QLabel", "", "Brinco");
        row("pnlBrinco", "QFrame", "");
        row("pnlEdtBrinco", "QFrame", "pnlBrinco");
        row("edtBrinco", "QLineEdit", "pnlEdtBrinco", "?");
        row("pnlAguardandoBrinco", "QLabel", "pnlEdtBrinco", "Aguardando Leitura de Brinco ...");
        row("pnlAtalhoConfirma", "QLabel", "", "F12");
        row("btnConfirma", "QPushButton", "", "Confirma");
        row("pnlMensagem", "QFrame", "");
        row("lblMensagem", "QLabel", "pnlMensagem", "--");
        row("lblMensagemTecnica", "QLabel", "pnlMensagem", "");
        row("pnlAtalhoCracha", "QLabel", "", "F4", "Ler Crachá");
        row("lblTopoCracha", "QLabel", "", "Crachá\\Etiqueta");
        row("pnlCracha", "QFrame", "");
        row("pnlEdtCracha", "QFrame", "pnlCracha");
        row("edtCracha", "QLineEdit", "pnlEdtCracha", "?");
        row("pnlAvisoPontoCracha", "QLabel", "", "Exec no Ponto de Ctrl #2");
        row("pnlIdentificadorRFIDContainer", "QFrame", "");
        row("lblIdentificadorRFID", "QLabel", "pnlIdentificadorRFIDContainer", "Identificador RFID");
        row("pnlEdtIdentificadorRFID", "QFrame", "pnlIdentificadorRFIDContainer");
        row("edtIdentificadorRFID", "QLineEdit", "pnlEdtIdentificadorRFID", "?");
        row("pnlAtalhoSexo", "QLabel", "", "F5", "Informar Sexo");
        row("lblSexo", "QLabel", "", "Sexo");
        row("pnlSexo", "QFrame", "");
        row("pnlEdtSexo", "QFrame", "pnlSexo");
        row("edtSexo", "QLineEdit", "pnlEdtSexo", "");
        row("mmLegendaSexo", "QPlainTextEdit", "", "M - Macho\nF - Fêmea");
        row("lblIdadeMeses", "QLabel", "", "Idade Meses");
        row("lblDescricaoIdadeMeses", "QLabel", "", "-");
        row("pnlAtalhoIdade", "QLabel", "", "F6", "Informar a Idade");
        row("lblIdadeFaixa", "QLabel", "", "Idade Faixa");
        row("pnlIdade", "QFrame", "");
        row("pnlEdtIdade", "QFrame", "pnlIdade");
        row("edtIdade", "QLineEdit", "pnlEdtIdade", "");
        row("mmLegendaIdade", "QPlainTextEdit", "", "");
        row("lblSeqAbate", "QLabel", "", "Seq. Abate");
        row("lblDescricaoSeqAbate", "QLabel", "", "?");
        row("PanelSequenciaAbate", "QFrame", "");
        row("edtSequenciaAbate", "rastro::forms::TNumEdit", "PanelSequenciaAbate");
        row("pnlAtalhoRaca", "QLabel", "", "F7", "Informar a Raça");
        row("lblRaca", "QLabel", "", "Raça");
        row("pnlRaca", "QFrame", "");
        row("pnlEdtRaca", "QFrame", "pnlRaca");
        row("dblkRaca", lookup, "pnlEdtRaca");
        row("pnlAtalhoDesclassificacao", "QLabel", "", "F8", "Desclassificação Manual");
        row("lblDesclassificacao", "QLabel", "", "Desclassificação Manual");
        row("pnlDesclassificacao", "QFrame", "");
        row("pnlEdtDesclassificacao", "QFrame", "pnlDesclassificacao");
        row("dblkDesclassificacao", "rastro::forms::TCheckListComboBox", "pnlEdtDesclassificacao");
        row("pnlGeneroCarimbo", "QFrame", "");
        row("pnlGeneroContainer", "QFrame", "pnlGeneroCarimbo");
        row("pnlAtalhoGenero", "QLabel", "pnlGeneroContainer", "F9", "Informar o Gênero");
        row("lblGenero", "QLabel", "pnlGeneroContainer", "Gênero");
        row("pnlGenero", "QFrame", "pnlGeneroContainer");
        row("pnlEdtGenero", "QFrame", "pnlGenero");
        row("DBLkGenero", lookup, "pnlEdtGenero");
        row("pnlCarimboContainer", "QFrame", "pnlGeneroCarimbo");
        row("pnlAtalhoCarimbo", "QLabel", "pnlCarimboContainer", "F10", "Informar o Carimbo");
        row("lblCarimbo", "QLabel", "pnlCarimboContainer", "Carimbo");
        row("pnlCarimbo", "QFrame", "pnlCarimboContainer");
        row("pnlEdtCarimbo", "QFrame", "pnlCarimbo");
        row("dblkCarimbo", lookup, "pnlEdtCarimbo");
        row("pnlTipificacaoQualidade", "QFrame", "");
        row("pnlTipificacaoContainer", "QFrame", "pnlTipificacaoQualidade");
        row("pnlAtalhoTipificacao", "QLabel", "pnlTipificacaoContainer", "F1", "Informar o Tipificação");
        row("lblTipificacao", "QLabel", "pnlTipificacaoContainer", "Tipificação");
        row("pnlTipificacao", "QFrame", "pnlTipificacaoContainer");
        row("pnlEdtTipificacao", "QFrame", "pnlTipificacao");
        row("DBLkTipificacao", lookup, "pnlEdtTipificacao");
        row("pnlQualidadeContainer", "QFrame", "pnlTipificacaoQualidade");
        row("pnlAtalhoQualidade", "QLabel", "pnlQualidadeContainer", "F11", "Informar a Qualidade");
        row("lblQualidade", "QLabel", "pnlQualidadeContainer", "Qualidade");
        row("pnlQualidade", "QFrame", "pnlQualidadeContainer");
        row("pnlEdtQualidade", "QFrame", "pnlQualidade");
        row("DBLkQualidade", lookup, "pnlEdtQualidade");
        row("pnlSequenciaGerada", "QFrame", "");
        row("lblSequenciasGeradas", "QLabel", "pnlSequenciaGerada", "Sequências Geradas");
        row("gridSequenciaGerada", "QTableView", "pnlSequenciaGerada");
    }
    void controls()
    {
        QFETCH(QString, name);
        QFETCH(QString, cls);
        QFETCH(QString, parent);
        QFETCH(QString, text);
        QFETCH(QString, hint);

        const QList<QWidget *> all = view_->findChildren<QWidget *>(name);
        QCOMPARE(all.size(), 1);
        QWidget *c = all.first();
        QCOMPARE(QString::fromLatin1(c->metaObject()->className()), cls);
        QCOMPARE(c->parentWidget(), parent.isEmpty() ? view_.get() : w(parent));
        QCOMPARE(c->toolTip(), hint);
        if (text == QLatin1String("*")) return;
        QString actual;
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
        for (const char *hidden : {"pnlAguardandoBrinco", "pnlAvisoPontoCracha", "PanelSequenciaAbate"})
            QVERIFY2(w(hidden)->isHidden(), hidden);
    }

    void coversLieExactlyOverWhatTheyCover()
    {
        for (const auto &[cover, covered] : kCovers) {
            QWidget *a = w(cover);
            QWidget *b = w(covered);
            QCOMPARE(a->parentWidget(), b->parentWidget());
            QCOMPARE(a->geometry(), b->geometry());
            const QObjectList siblings = a->parentWidget()->children();
            // Later siblings are drawn on top.
            QVERIFY(siblings.indexOf(a) > siblings.indexOf(b));
        }
    }

    void rowsFitBothWindowHeights()
    {
        QCOMPARE(view_->size(), QSize(1194, 676));
        for (int i = 0; i < kRows.size(); ++i) {
            const QRect r = rowRect(kRows.at(i));
            const QString row = kRows.at(i).first();
            if (i < kRows.size() - 1) {
                QVERIFY2(r.top() >= 0 && r.bottom() < kBodyShort, qPrintable(row));
            } else {
                QVERIFY2(r.top() >= kBodyShort && r.bottom() < kBodyTall, qPrintable(row));
            }
            // Top to bottom in the stated order, without overlapping.
            if (i > 0) QVERIFY2(rowRect(kRows.at(i - 1)).bottom() < r.top(), qPrintable(row));
        }
        const QRect right = inView(w("pnlSequenciaGerada"));
        QCOMPARE(right.right(), view_->width() - 1);
        QVERIFY(right.width() >= 380 && right.width() <= 420);
        QVERIFY(right.bottom() < kBodyShort);
        for (const QStringList &names : kRows) QVERIFY2(rowRect(names).right() < right.left(), qPrintable(names.first()));
    }

    void nothingOverlapsOrIsCutOff()
    {
        const QList<QWidget *> all = view_->findChildren<QWidget *>();
        QList<QWidget *> placed;
        for (QWidget *c : all)
            if (placedByForm(c, view_.get())) placed << c;
        QVERIFY(placed.size() > 80);
        for (QWidget *c : placed) {
            QVERIFY2(c->parentWidget()->rect().contains(c->geometry()), qPrintable(c->objectName()));
            for (QWidget *o : placed) {
                if (o == c || o->parentWidget() != c->parentWidget() || isCover(c->objectName(), o->objectName()))
                    continue;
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
            if (const QString sample = sampleText(l->objectName()); !sample.isEmpty()) text = sample;
            if (text.isEmpty()) continue;
            const QFontMetrics fm(l->font());
            const QRect room = l->contentsRect();
            const QRect need = fm.boundingRect(room, int(l->alignment()) | (l->wordWrap() ? Qt::TextWordWrap : 0), text);
            QVERIFY2(need.width() <= room.width() && need.height() <= room.height(),
                     qPrintable(QStringLiteral("%1: %2x%3 in %4x%5").arg(l->objectName()).arg(need.width())
                                    .arg(need.height()).arg(room.width()).arg(room.height())));
        }
        auto *button = w<QPushButton>("btnConfirma");
        QVERIFY(QFontMetrics(button->font()).horizontalAdvance(button->text()) < button->width() - 16);

        // Whole codes are readable in their fields.
        const QList<QPair<const char *, QString>> codes = {
            {"edtBrinco", QStringLiteral("105350012345678")},
            {"edtCracha", QStringLiteral("0012345678")},
            {"edtIdentificadorRFID", QStringLiteral("982000123456789")},
        };
        for (const auto &[name, code] : codes) {
            auto *e = w<QLineEdit>(name);
            QStyleOptionFrame opt;
            opt.initFrom(e);
            opt.rect = e->rect();
            opt.lineWidth = e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e);
            const QRect room = e->style()->subElementRect(QStyle::SE_LineEditContents, &opt, e);
            QVERIFY2(QFontMetrics(e->font()).horizontalAdvance(code) + 4 <= room.width(), name);
        }

        // The age legend shows five bands without scrolling.
        auto *legend = w<QPlainTextEdit>("mmLegendaIdade");
        for (const char *line : {"1 - ATÉ 12 MESES", "2 - 13 A 24 MESES", "3 - 25 A 36 MESES", "4 - 37 A 48 MESES",
                                 "5 - ACIMA DE 48 MESES"})
            legend->appendPlainText(QString::fromUtf8(line));
        for (auto *memo : {legend, w<QPlainTextEdit>("mmLegendaSexo")}) {
            QCOMPARE(memo->document()->blockCount(), memo == legend ? 5 : 2);
            memo->verticalScrollBar()->setValue(0);
            QApplication::processEvents();
            const QRect first = memo->cursorRect(QTextCursor(memo->document()->firstBlock()));
            const QRect last = memo->cursorRect(QTextCursor(memo->document()->lastBlock()));
            QVERIFY2(first.top() >= 0 && last.bottom() < memo->viewport()->height(), qPrintable(memo->objectName()));
        }
        legend->clear();
    }

    void coloursAndFonts()
    {
        for (QLabel *l : view_->findChildren<QLabel *>()) {
            if (!l->objectName().startsWith(QLatin1String("pnlAtalho"))) continue;
            QVERIFY2(l->autoFillBackground(), qPrintable(l->objectName()));
            QCOMPARE(l->palette().color(QPalette::Window), kSilver);
            QVERIFY(l->font().bold());
            QVERIFY(QFontInfo(l->font()).pixelSize() >= 20);
        }
        for (const char *panel : {"pnlLote", "pnlBrinco", "pnlEdtBrinco", "pnlCracha", "pnlEdtCracha",
                                  "pnlEdtIdentificadorRFID", "pnlSexo", "pnlIdade", "pnlRaca", "pnlDesclassificacao",
                                  "pnlGenero", "pnlCarimbo", "pnlTipificacao", "pnlQualidade"}) {
            QVERIFY2(w(panel)->autoFillBackground(), panel);
            QCOMPARE(w(panel)->palette().color(QPalette::Window), kFace);
        }
        for (const char *field : {"edtBrinco", "edtCracha", "edtIdentificadorRFID", "edtSexo", "edtIdade",
                                  "edtDataAbate"}) {
            QCOMPARE(w(field)->palette().color(QPalette::Base), kFace);
            QCOMPARE(w(field)->palette().color(QPalette::Text), QColor(Qt::blue));
        }
        for (const char *list : {"dblkRaca", "dblkDesclassificacao", "DBLkGenero", "dblkCarimbo", "DBLkTipificacao",
                                 "DBLkQualidade"}) {
            QCOMPARE(w(list)->palette().color(QPalette::Button), kFace);
            QCOMPARE(w(list)->palette().color(QPalette::ButtonText), QColor(Qt::blue));
        }
        for (const char *value : {"lblDescricaoLote", "lblDescricaoQtd", "lblDescricaoDestino", "lblDescricaoIdadeMeses",
                                  "lblDescricaoSeqAbate"})
            QCOMPARE(w(value)->palette().color(QPalette::WindowText), QColor(Qt::blue));

        QVERIFY(w("pnlMensagem")->autoFillBackground());
        QCOMPARE(w("pnlMensagem")->palette().color(QPalette::Window), kGrey);
        const QList<QPair<const char *, int>> lines = {{"lblMensagem", 29}, {"lblMensagemTecnica", 15}};
        for (const auto &[name, pixels] : lines) {
            auto *l = w<QLabel>(name);
            QCOMPARE(l->font().family(), QStringLiteral("Arial"));
            QVERIFY(l->font().bold());
            QCOMPARE(qRound(l->font().pointSizeF() * l->logicalDpiY() / 72.0), pixels);
            QCOMPARE(l->palette().color(QPalette::WindowText), QColor(Qt::white));
            QVERIFY(l->wordWrap());
            QCOMPARE(l->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        }
        QVERIFY(inView(w("lblMensagem")).bottom() < inView(w("lblMensagemTecnica")).top());
    }

    // AjustaLayoutTela moves the stamp area to the breed's place and widens
    // the badge by the RFID area's room.
    void columnsForTheRunTimeLayout()
    {
        const QRect breed = inView(w("pnlRaca"));
        for (const char *panel : {"pnlBrinco", "pnlCracha", "pnlSexo", "pnlIdade", "pnlDesclassificacao"}) {
            QCOMPARE(inView(w(panel)).left(), breed.left());
            QCOMPARE(w(panel)->width(), breed.width());
        }
        for (const char *area : {"pnlGeneroContainer", "pnlTipificacaoContainer"}) QCOMPARE(inView(w(area)).left(), 0);
        QCOMPARE(inView(w("pnlGenero")).left(), breed.left());
        QCOMPARE(inView(w("pnlTipificacao")).left(), breed.left());
        QCOMPARE(inView(w("pnlAtalhoGenero")).left(), inView(w("pnlAtalhoRaca")).left());
        // The right-hand areas are laid out as the left-hand ones.
        const QList<QPair<const char *, const char *>> same = {
            {"pnlAtalhoCarimbo", "pnlAtalhoGenero"}, {"pnlCarimbo", "pnlGenero"}, {"lblCarimbo", "lblGenero"},
            {"pnlAtalhoQualidade", "pnlAtalhoTipificacao"}, {"pnlQualidade", "pnlTipificacao"},
            {"pnlCarimboContainer", "pnlGeneroContainer"}, {"pnlQualidadeContainer", "pnlTipificacaoContainer"}};
        for (const auto &[right, left] : same) QCOMPARE(w(right)->size(), w(left)->size());
        QCOMPARE(w("pnlCarimbo")->pos(), w("pnlGenero")->pos());
        QCOMPARE(w("pnlQualidade")->pos(), w("pnlTipificacao")->pos());
        QVERIFY(inView(w("pnlCarimboContainer")).right() < inView(w("pnlSequenciaGerada")).left());

        const QRect wide = inView(w("pnlCracha")).adjusted(0, 0, 128, 0);
        QVERIFY(wide.right() < inView(w("pnlSequenciaGerada")).left());
        for (QWidget *c : view_->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            const QString n = c->objectName();
            if (n == QLatin1String("pnlCracha") || n == QLatin1String("pnlAvisoPontoCracha")
                || n == QLatin1String("pnlIdentificadorRFIDContainer"))
                continue;
            QVERIFY2(!wide.intersects(c->geometry()), qPrintable(n));
        }
        QVERIFY(inView(w("pnlIdentificadorRFIDContainer")).left() > inView(w("pnlCracha")).right());
    }

    void tabOrderFollowsTheRows()
    {
        const QStringList expected = {"edtDataAbate", "edtBrinco", "btnConfirma", "edtCracha", "edtIdentificadorRFID",
                                      "edtSexo", "edtIdade", "edtSequenciaAbate", "dblkRaca", "dblkDesclassificacao",
                                      "DBLkGenero", "dblkCarimbo", "DBLkTipificacao", "DBLkQualidade"};
        QStringList chain;
        QWidget *start = w(expected.first());
        QWidget *c = start;
        do {
            if ((c->focusPolicy() & Qt::TabFocus) && placedByForm(c, view_.get())) chain << c->objectName();
            c = c->nextInFocusChain();
        } while (c != start);
        QCOMPARE(chain, expected);
    }

    void screenshot()
    {
        const QString dir = qEnvironmentVariable("RASTRO_SCREENSHOT_DIR");
        if (dir.isEmpty()) QSKIP("RASTRO_SCREENSHOT_DIR not set");
        w<QLabel>("lblDescricaoLote")->setText(QStringLiteral("3"));
        w<QLabel>("lblDescricaoQtd")->setText(QStringLiteral("12 / 40"));
        w<QLabel>("lblDescricaoDestino")->setText(QStringLiteral("UE"));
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
        ticks->addItem(QStringLiteral("HEM"));
        ticks->addItem(QStringLiteral("CON"));
        ticks->setText(QStringLiteral("HEM,CON"));
        legend->verticalScrollBar()->setValue(0);
        QApplication::processEvents();
        QVERIFY(view_->grab().save(QDir(dir).filePath(QStringLiteral("station-view.png"))));
    }
};

QTEST_MAIN(TestStationView)
#include "tst_station_view.moc"
