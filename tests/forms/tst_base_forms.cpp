// The base screens on real widgets: the tool strip's named parts, the Enter
// rule, Esc left alone, every way out through the exit step, the hidden
// F9/F10 items and the flag helpers.

#include "forms/C_Single_Form.h"

#include <QFrame>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>
#include <QtTest>

using namespace rastro::forms;

namespace {
// Lists the keys that get as far as the field itself, so a key the screen swallows is absent here.
class RecordingEdit : public QLineEdit {
public:
    using QLineEdit::QLineEdit;
    QList<int> keys;

protected:
    void keyPressEvent(QKeyEvent *e) override
    {
        keys << e->key();
        // The base call keeps normal typing working, which the tests on text() need.
        QLineEdit::keyPressEvent(e);
    }
};

// The same record for a grid, which should receive Enter even though the screen also acts on it.
class RecordingGrid : public QTableView {
public:
    using QTableView::QTableView;
    QList<int> keys;

protected:
    void keyPressEvent(QKeyEvent *e) override
    {
        keys << e->key();
        QTableView::keyPressEvent(e);
    }
};

// A descendant as the station is one: its handlers run the base first.
class Screen : public TCF_Single_Form7 {
public:
    // The body owns these widgets, so the pointers are good as long as the screen lives.
    RecordingEdit *e1, *e2, *e3;
    RecordingGrid *grid;
    // Four columns, 0 to 3, give the column test its wrap from 3 to 0. The view does not own its
    // model.
    QStandardItemModel model{3, 4};
    QList<QChar> pressed;   // what FormKeyPress saw after the base ran
    // Key codes as they stand after the base handler, so a key the base cleared would not show
    // under its own code.
    QList<int> downs;
    int exits = 0;
    QChar replaceWith;      // when set, FormKeyPress types this instead of 'x'
    bool staysOpen = false; // the exit step declines to close the screen
    bool escExits = false;  // Esc presses the exit button, as the lot search does

    // Qt's focus chain follows the order of construction, so building e1, e2, grid, e3 fixes where
    // Enter goes next. The object names are what the data rows look up.
    Screen()
    {
        auto *layout = new QVBoxLayout(body());
        e1 = new RecordingEdit(body());
        e1->setObjectName("e1");
        e2 = new RecordingEdit(body());
        e2->setObjectName("e2");
        grid = new RecordingGrid(body());
        grid->setObjectName("grid");
        grid->setModel(&model);
        e3 = new RecordingEdit(body());
        e3->setObjectName("e3");
        // The casts give the braced list a single element type, without which the loop would not
        // compile.
        for (QWidget *w : {static_cast<QWidget *>(e1), static_cast<QWidget *>(e2), static_cast<QWidget *>(grid),
                           static_cast<QWidget *>(e3)})
            layout->addWidget(w);
        resize(400, 400);
    }

protected:
    void FormKeyDown(QObject *Sender, int &Key, Qt::KeyboardModifiers Shift) override
    {
        TCF_Single_Form7::FormKeyDown(Sender, Key, Shift);
        downs << Key;
        // Key is tested after the base ran, so this works only while the base leaves Esc
        // unchanged.
        if (escExits && Key == Qt::Key_Escape && B_Sair->isEnabled()) B_Sair->click();
    }
    void FormKeyPress(QObject *Sender, QChar &Key) override
    {
        TCF_Single_Form7::FormKeyPress(Sender, Key);
        // Recorded before the replacement below, so the list holds the 'x' and not what is typed
        // in its place.
        pressed << Key;
        // Key is a reference: the new value goes back to the caller, which types it into the
        // field.
        if (!replaceWith.isNull() && Key == u'x') Key = replaceWith;
    }
    void B_SairClick(QObject *Sender) override
    {
        // Counted before the choice to close, so a declined exit counts too.
        ++exits;
        if (!staysOpen) TCF_Single_Form7::B_SairClick(Sender);
    }
};

// Focus and focusWidget() depend on the active window, so the tests call this before setFocus(). A
// failure in here returns only from this helper, not from the test.
void showActive(QWidget &w)
{
    w.show();
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
}
} // namespace

class TestBaseForms : public QObject {
    Q_OBJECT

private slots:
    void namedPartsOfTheStrip()
    {
        Screen s;
        // The name is passed as the message too, so a failure tells which part is absent.
        for (const char *name : {"Panel_ToolBar", "Panel_TopToolBar", "ToolBar1", "Template_Separator1",
                                 "Panel_Separator_1", "Bevel_Panel", "B_Sair"})
            QVERIFY2(s.findChild<QWidget *>(name), name);
        for (const char *name : {"Localizar", "LimparFiltro", "N2", "Sair1"})
            QVERIFY2(s.findChild<QAction *>(name), name);
        QVERIFY(s.findChild<QMenu *>("Main_PopupMenu"));
        QCOMPARE(s.B_Sair->parentWidget(), static_cast<QWidget *>(s.ToolBar1));
        QCOMPARE(s.B_Sair->text(), QStringLiteral("&Sair"));
        // First button of the strip, right after the template separator.
        QCOMPARE(s.B_Sair->x(), s.Template_Separator1->geometry().right() + 1);
        QToolButton *added = s.AddToolButton("btnNovo", "Novo");
        QVERIFY(added->x() > s.B_Sair->geometry().right());
        QCOMPARE(s.Panel_ToolBar->height(), 37);
    }

    // Both columns hold object names from Screen, in its construction order e1, e2, grid, e3.
    void enterMovesToTheNextField_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("edit to edit") << "e1" << "e2" << int(Qt::NoModifier);
        QTest::newRow("edit to grid") << "e2" << "grid" << int(Qt::NoModifier);
        QTest::newRow("last wraps to first") << "e3" << "e1" << int(Qt::NoModifier);
        QTest::newRow("shift+enter also forward") << "e2" << "grid" << int(Qt::ShiftModifier);
    }
    void enterMovesToTheNextField()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(int, modifiers);
        Screen s;
        showActive(s);
        auto *edit = s.findChild<RecordingEdit *>(from);
        edit->setFocus();
        // The key is sent to the field, but the screen previews it and moves the focus before the
        // field would handle it.
        QTest::keyClick(edit, Qt::Key_Return, Qt::KeyboardModifiers(modifiers));
        QCOMPARE(QApplication::focusWidget()->objectName(), to);
        QVERIFY2(!edit->keys.contains(Qt::Key_Return), "the field received the Enter");
        // The descendant's handler, run after the base, sees it swallowed.
        QCOMPARE(s.pressed.size(), 1);
        QCOMPARE(s.pressed.last(), QChar());
    }

    // Column 3 is the last of the model's four, so the next one is 0.
    void enterInAGridMovesTheColumn_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("expected");
        QTest::newRow("first to second") << 0 << 1;
        QTest::newRow("last wraps to first") << 3 << 0;
    }
    void enterInAGridMovesTheColumn()
    {
        QFETCH(int, column);
        QFETCH(int, expected);
        Screen s;
        showActive(s);
        s.grid->setFocus();
        // Row 1 is the middle of three, so a move up or down would show in the row check below.
        s.grid->setCurrentIndex(s.model.index(1, column));
        QTest::keyClick(s.grid, Qt::Key_Return);
        QCOMPARE(s.grid->currentIndex().column(), expected);
        QCOMPARE(s.grid->currentIndex().row(), 1);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(s.grid));
        QVERIFY2(s.grid->keys.contains(Qt::Key_Return), "the grid must still get the Enter");
        // In a grid the character stays 13 after the base ran, while in an edit it is cleared.
        // That is why the grid still receives the key.
        QCOMPARE(s.pressed.last(), QChar(13));
    }

    void otherKeysReachTheField()
    {
        Screen s;
        showActive(s);
        s.e1->setFocus();
        QTest::keyClicks(s.e1, "ab");
        QCOMPARE(s.e1->text(), QStringLiteral("ab"));
        // The extra parentheses keep the comma in the braces from splitting the macro's arguments.
        QCOMPARE(s.pressed, (QList<QChar>{u'a', u'b'}));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(s.e1));
    }

    // Typing "axb" gives "ayb": only the 'x' is exchanged in FormKeyPress, and its neighbours pass
    // unchanged.
    void aChangedCharacterIsTypedInstead()
    {
        Screen s;
        s.replaceWith = u'y';
        showActive(s);
        s.e1->setFocus();
        QTest::keyClicks(s.e1, "axb");
        QCOMPARE(s.e1->text(), QStringLiteral("ayb"));
    }

    void withoutKeyPreviewTheFieldKeepsEnter()
    {
        Screen s;
        // With the preview off the key goes straight to the field, so FormKeyPress does not run
        // and the focus stays.
        s.KeyPreview = false;
        showActive(s);
        s.e1->setFocus();
        QTest::keyClick(s.e1, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(s.e1));
        QVERIFY(s.e1->keys.contains(Qt::Key_Return));
        QVERIFY(s.pressed.isEmpty());
    }

    void ctrlF4PressesTheExitButton()
    {
        Screen s;
        showActive(s);
        s.e1->setFocus();
        QTest::keyClick(s.e1, Qt::Key_F4, Qt::ControlModifier);
        // One exit shows that the shortcut runs the overridden B_SairClick, and runs it once.
        QCOMPARE(s.exits, 1);
        QVERIFY(!s.isVisible());
    }

    void ctrlF4DoesNothingWhenTheScreenRemovedIt()
    {
        Screen s;
        // Ctrl+F4 belongs to this menu action, so clearing its shortcut is enough to turn the key
        // off. The exit button itself is untouched.
        s.Sair1->setShortcut(QKeySequence());
        showActive(s);
        s.e1->setFocus();
        QTest::keyClick(s.e1, Qt::Key_F4, Qt::ControlModifier);
        QCOMPARE(s.exits, 0);
        QVERIFY(s.isVisible());
    }

    void menuExitRunsTheScreensOwnExit()
    {
        Screen s;
        showActive(s);
        // The action has to reach the virtual B_SairClick: a direct close in the base would leave
        // exits at 0.
        s.Sair1->trigger();
        QCOMPARE(s.exits, 1);
        QVERIFY(!s.isVisible());
    }

    // QDialog by default answers Esc with reject(). The last row shows that the block does not
    // depend on KeyPreview.
    void escapeClosesNothing_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<bool>("keyPreview");
        QTest::newRow("in a field") << "e1" << true;
        QTest::newRow("in a grid") << "grid" << true;
        QTest::newRow("without key preview") << "e1" << false;
    }
    void escapeClosesNothing()
    {
        QFETCH(QString, focus);
        QFETCH(bool, keyPreview);
        Screen s;
        s.KeyPreview = keyPreview;
        showActive(s);
        // The spy catches a reject() that visibility alone might not reveal.
        QSignalSpy rejected(&s, &QDialog::rejected);
        auto *w = s.findChild<QWidget *>(focus);
        w->setFocus();
        QTest::keyClick(w, Qt::Key_Escape);
        QVERIFY(s.isVisible());
        QCOMPARE(rejected.count(), 0);
        QCOMPARE(s.exits, 0);
        // Enter is the only key the base handles: Esc passes untouched.
        if (keyPreview) QCOMPARE(s.pressed, QList<QChar>{QChar(27)});
    }

    void escapeOnAScreenWithoutExitButton()
    {
        // The base class on its own, with none of Screen's handlers: the Esc rule has to hold
        // there already.
        TCF_Global_Form7 s;
        auto *edit = new QLineEdit(s.body());
        s.resize(200, 120);
        showActive(s);
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_Escape);
        QVERIFY(s.isVisible());
    }

    // The screen maps Esc itself in FormKeyDown. A disabled button means no exit step, and the
    // screen stays open.
    void aDescendantMapsEscapeToItsExitButton_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::newRow("exit enabled") << true;
        QTest::newRow("exit disabled") << false;
    }
    void aDescendantMapsEscapeToItsExitButton()
    {
        QFETCH(bool, enabled);
        Screen s;
        s.escExits = true;
        s.B_Sair->setEnabled(enabled);
        showActive(s);
        s.e1->setFocus();
        QTest::keyClick(s.e1, Qt::Key_Escape);
        QCOMPARE(s.exits, enabled ? 1 : 0);
        QCOMPARE(s.isVisible(), !enabled);
    }

    // The window manager's close (title bar, Alt+F4) and close() from code
    // leave through the screen's own exit step, never around it.
    void aCloseRequestRunsTheExitStep_data()
    {
        QTest::addColumn<bool>("fromWindow");
        QTest::addColumn<bool>("staysOpen");
        QTest::newRow("window close") << true << false;
        QTest::newRow("close()") << false << false;
        QTest::newRow("window close, exit declines") << true << true;
        QTest::newRow("close(), exit declines") << false << true;
    }
    void aCloseRequestRunsTheExitStep()
    {
        QFETCH(bool, fromWindow);
        QFETCH(bool, staysOpen);
        Screen s;
        s.staysOpen = staysOpen;
        showActive(s);
        // windowHandle() exists only once the native window is created, hence after showActive().
        // Closing it sends the request from the window side, while s.close() starts at the widget.
        const bool closed = fromWindow ? s.windowHandle()->close() : s.close();
        // One request gives one exit step in all four rows; a step run again during its own close
        // would make it 2.
        QCOMPARE(s.exits, 1);
        QCOMPARE(closed, !staysOpen);
        QCOMPARE(s.isVisible(), staysOpen);
        // The next request goes through the exit step again.
        s.staysOpen = false;
        s.close();
        // If the first request was declined, this is the second exit. If it closed the screen,
        // closing the hidden screen adds none and the count stays 1.
        QCOMPARE(s.exits, staysOpen ? 2 : 1);
        QVERIFY(!s.isVisible());
    }

    void aModalScreenEndsOnlyThroughItsExit()
    {
        Screen s;
        bool openAfterEsc = false;
        // Queued before exec(), so it runs inside the modal loop. Passing &s as context drops the
        // timer if the screen is destroyed first.
        QTimer::singleShot(0, &s, [&] {
            QApplication::setActiveWindow(&s);
            s.e1->setFocus();
            QTest::keyClick(s.e1, Qt::Key_Escape);
            // Saved here because the screen is closed by the time exec() returns.
            openAfterEsc = s.isVisible();
            s.windowHandle()->close();
            if (s.isVisible()) s.reject();   // never hang on a failed check
        });
        QCOMPARE(s.exec(), int(QDialog::Rejected));
        QVERIFY(openAfterEsc);
        QCOMPARE(s.exits, 1);
    }

    void f9AndF10RunNothingAndReachTheScreen()
    {
        Screen s;
        showActive(s);
        // Qt does not fire the shortcut of an action that is not visible, which leaves F9 and F10
        // to the key handlers.
        QVERIFY(!s.Localizar->isVisible());
        QVERIFY(!s.LimparFiltro->isVisible());
        QSignalSpy localizar(s.Localizar, &QAction::triggered);
        QSignalSpy limpar(s.LimparFiltro, &QAction::triggered);
        s.e1->setFocus();
        QTest::keyClick(s.e1, Qt::Key_F9);
        QTest::keyClick(s.e1, Qt::Key_F10);
        QCOMPARE(localizar.count(), 0);
        QCOMPARE(limpar.count(), 0);
        QCOMPARE(s.exits, 0);
        // The hidden items do not eat the keys: the screen's own F-key
        // handling still gets them.
        QVERIFY(s.downs.contains(Qt::Key_F9));
        QVERIFY(s.downs.contains(Qt::Key_F10));
        QVERIFY(s.isVisible());
    }

    void setFlagKey()
    {
        TDataSet ds;
        ds.addField("ID", rastro::db::FieldKind::Int32);
        ds.addField("SERIE", rastro::db::FieldKind::String);
        ds.addField("NOME", rastro::db::FieldKind::String);
        // The hidden flag is set beforehand to show that SetFlagKey keeps flags it does not deal
        // with.
        ds.Fields(2).ProviderFlags = TProviderFlags(pfInUpdate) | pfInWhere | pfHidden;
        // Each named field gains pfInKey and keeps pfInWhere; a field that is not named loses
        // pfInWhere.
        TCF_Global_Form7::SetFlagKey(ds, {"ID", "SERIE", "nome"});
        const TProviderFlags key = TProviderFlags(pfInUpdate) | pfInWhere | pfInKey;
        QCOMPARE(ds.Fields(0).ProviderFlags, key);
        QCOMPARE(ds.Fields(1).ProviderFlags, key);
        // Key names compare exactly: "nome" is not NOME, which only loses pfInWhere.
        QCOMPARE(ds.Fields(2).ProviderFlags, TProviderFlags(pfInUpdate) | pfHidden);
    }

    void setFlagField()
    {
        TDataSet ds;
        ds.addField("ID", rastro::db::FieldKind::Int32, true);
        ds.addField("NOME", rastro::db::FieldKind::String, true);
        // Here "nome" does find NOME, unlike in SetFlagKey. The given flags replace the old ones
        // whole, so update and where are gone, and Required is cleared as well.
        TCF_Global_Form7::SetFlagField(ds, {"nome"}, TProviderFlags(pfHidden));
        QCOMPARE(ds.Fields(1).ProviderFlags, TProviderFlags(pfHidden));
        QVERIFY(!ds.Fields(1).Required);
        QVERIFY(ds.Fields(0).Required);
        // A field that is not named keeps its starting flags and stays required.
        QCOMPARE(ds.Fields(0).ProviderFlags, TProviderFlags(pfInUpdate) | pfInWhere);
        // An unknown name raises DbError instead of being skipped.
        QVERIFY_THROWS_EXCEPTION(rastro::db::DbError, TCF_Global_Form7::SetFlagField(ds, {"FALTA"}, {}));
    }
};

QTEST_MAIN(TestBaseForms)
#include "tst_base_forms.moc"
