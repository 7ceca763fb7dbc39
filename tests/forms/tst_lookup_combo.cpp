// The lookup list over rows read from the stand-in: keys of every numeric
// kind, the choice across reloads, other columns, type-ahead with real key
// presses, the screen keys it leaves alone and the drop-down.

#include "forms/LookupCombo.h"
#include "tests/support/test_database.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

using namespace rastro;
using namespace rastro::forms;

namespace {
// A parent that records the keys its children leave to it, as the screen
// receives them.
class KeySink : public QWidget {
public:
    // Filled by keys that a child ignored, which Qt then offers to its parent. An empty list means
    // the child consumed them.
    QList<int> keys;

protected:
    void keyPressEvent(QKeyEvent *e) override
    {
        keys << e->key();
        // Accepting ends the propagation here.
        e->accept();
    }
};

// Two names share the start NELORE, one is in mixed case with a non-ASCII letter, and one begins
// with a digit; the type-ahead rows need these. The flag is 0 for keys 3 and 6.
const char *kRacas =
    "CREATE TABLE public.lookup_raca (id_raca numeric, descricao varchar(40), ativo numeric(1));"
    "INSERT INTO public.lookup_raca VALUES"
    " (1, 'ANGUS', 1), (2, 'NELORE', 1), (3, 'NELORE CRUZADO', 0), (4, 'BRAHMAN', 1),"
    " (5, 'Mestiço', 1), (6, '1/2 SANGUE', 0), (7, 'GIR', 1)";

// Ordered by key, so a row's index is its key less one: GIR, key 7, is at index 6.
const QString kAll = QStringLiteral("SELECT ID_RACA, DESCRICAO, ATIVO FROM public.lookup_raca ORDER BY ID_RACA");

QStringList itemTexts(const QComboBox *c)
{
    QStringList out;
    for (int i = 0; i < c->count(); ++i) out << c->itemText(i);
    return out;
}
} // namespace

class TestLookupCombo : public QObject {
    Q_OBJECT

private:
    db::Connection conn_;
    // Owns the list and the edit, so deleting it in cleanup() frees all three.
    KeySink *host_ = nullptr;
    TDBLookupComboBox *combo_ = nullptr;
    QLineEdit *other_ = nullptr;

    // The query ends with this call, while the tests read rows and columns afterwards, so the list
    // has to hold its own data.
    void load(const QString &sql)
    {
        db::Query q(conn_, sql);
        q.open();
        combo_->loadFrom(q);
    }

private slots:
    void initTestCase()
    {
        // The connection and the table serve the whole class; the widgets are built anew for each
        // test.
        test::openTestDatabase(conn_);
        test::execNative(conn_, QString::fromUtf8(kRacas));
    }
    void cleanupTestCase() { conn_.close(); }

    void init()
    {
        host_ = new KeySink;
        auto *layout = new QVBoxLayout(host_);
        combo_ = new TDBLookupComboBox(host_);
        // Both field names differ in case from the result's columns, so every load also tests that
        // columns are found regardless of case.
        combo_->setKeyField(QStringLiteral("id_raca"));
        combo_->setListField(QStringLiteral("Descricao"));
        other_ = new QLineEdit(host_);
        layout->addWidget(combo_);
        layout->addWidget(other_);
        host_->resize(300, 100);
        host_->show();
        // Keys and focus work only in the active window, so this comes before setFocus().
        QApplication::setActiveWindow(host_);
        QVERIFY(QTest::qWaitForWindowActive(host_));
        load(kAll);
        combo_->setFocus();
    }

    void cleanup()
    {
        // The children go with their parent; init() sets combo_ and other_ again before the next
        // test uses them.
        delete host_;
        host_ = nullptr;
    }

    void loadListsTheRowsWithoutAChoice()
    {
        QCOMPARE(itemTexts(combo_), QStringList({"ANGUS", "NELORE", "NELORE CRUZADO", "BRAHMAN", "Mestiço",
                                                 "1/2 SANGUE", "GIR"}));
        QCOMPARE(combo_->recordCount(), 7);
        QCOMPARE(combo_->dataSet().fieldNames(), QStringList({"ID_RACA", "DESCRICAO", "ATIVO"}));
        // Keys arrive as doubles: the key tests below cross kinds.
        QCOMPARE(combo_->dataSet().value(0, 0).metaType(), QMetaType(QMetaType::Double));
        // A plain QComboBox selects its first item when filled from empty, so a load has to leave
        // the index at -1 explicitly.
        QCOMPARE(combo_->currentIndex(), -1);
        QVERIFY(combo_->keyValue().isNull());
        QCOMPARE(combo_->text(), QString());
        // With no choice, a known column gives null and does not throw.
        QVERIFY(combo_->fieldValue(QStringLiteral("DESCRICAO")).isNull());
    }

    // The query layer gives ids as doubles; the station compares them with
    // flags (8-bit), counts (64-bit) and plain ints.
    void keyOfAnyNumericKind_data()
    {
        QTest::addColumn<QVariant>("key");
        QTest::addColumn<QString>("expected");   // shown text, empty for no choice

        QTest::newRow("8-bit") << QVariant::fromValue<qint8>(2) << "NELORE";
        QTest::newRow("int") << QVariant(2) << "NELORE";
        QTest::newRow("unsigned") << QVariant(2u) << "NELORE";
        QTest::newRow("64-bit") << QVariant(qlonglong(2)) << "NELORE";
        QTest::newRow("double") << QVariant(2.0) << "NELORE";
        QTest::newRow("float") << QVariant(2.0f) << "NELORE";
        QTest::newRow("16-bit, last row") << QVariant::fromValue<qint16>(7) << "GIR";
        QTest::newRow("a text is no number") << QVariant(QStringLiteral("2")) << "";
        // 2.5 must not be rounded or cut to 2, which would choose NELORE.
        QTest::newRow("a fraction matches nothing") << QVariant(2.5) << "";
        QTest::newRow("absent key") << QVariant(99) << "";
        QTest::newRow("null") << QVariant() << "";
        // A null that carries a type clears the choice just like an empty variant.
        QTest::newRow("typed null") << QVariant(QMetaType(QMetaType::Double)) << "";
    }
    void keyOfAnyNumericKind()
    {
        QFETCH(QVariant, key);
        QFETCH(QString, expected);
        combo_->setKeyValue(4);   // a choice the call must replace
        QCOMPARE(combo_->text(), QStringLiteral("BRAHMAN"));
        combo_->setKeyValue(key);
        QCOMPARE(combo_->text(), expected);
        if (expected.isEmpty()) {
            QCOMPARE(combo_->currentIndex(), -1);
            QVERIFY(combo_->keyValue().isNull());
        } else {
            // The two may be of different kinds, such as a double from the row and an 8-bit key,
            // so they are compared by value.
            QVERIFY(sameFieldValue(combo_->keyValue(), key));
        }
    }

    void sameFieldValueRules_data()
    {
        QTest::addColumn<QVariant>("a");
        QTest::addColumn<QVariant>("b");
        QTest::addColumn<bool>("equal");

        QTest::newRow("8-bit and double") << QVariant::fromValue<qint8>(1) << QVariant(1.0) << true;
        QTest::newRow("negative 8-bit and int") << QVariant::fromValue<qint8>(-3) << QVariant(-3) << true;
        // 9007199254740993 is 2^53 + 1, which a double rounds to 2^53. Comparing the two through
        // doubles would call them equal.
        QTest::newRow("64-bit beyond double precision")
            << QVariant(qlonglong(9007199254740993LL)) << QVariant(qlonglong(9007199254740992LL)) << false;
        // quint64(-1) is 18446744073709551615; a cast to signed would turn it into -1 and give a
        // false match.
        QTest::newRow("unsigned and negative") << QVariant(quint64(-1)) << QVariant(-1) << false;
        QTest::newRow("texts by case") << QVariant(QStringLiteral("ab")) << QVariant(QStringLiteral("AB")) << false;
        QTest::newRow("same text") << QVariant(QStringLiteral("ab")) << QVariant(QStringLiteral("ab")) << true;
        QTest::newRow("number and its text") << QVariant(1) << QVariant(QStringLiteral("1")) << false;
        QTest::newRow("null and null of a kind") << QVariant() << QVariant(QMetaType(QMetaType::Int)) << true;
        QTest::newRow("null and zero") << QVariant() << QVariant(0) << false;
        QTest::newRow("dates") << QVariant(QDate(2024, 3, 1)) << QVariant(QDate(2024, 3, 1)) << true;
    }
    void sameFieldValueRules()
    {
        QFETCH(QVariant, a);
        QFETCH(QVariant, b);
        QFETCH(bool, equal);
        QCOMPARE(sameFieldValue(a, b), equal);
        // The rule is symmetric, so each pair is tried both ways round.
        QCOMPARE(sameFieldValue(b, a), equal);
    }

    void choiceStaysOnReloadWhileItsKeyRemains()
    {
        QSignalSpy changed(combo_, &TDBLookupComboBox::choiceChanged);
        combo_->setKeyValue(3.0);
        QCOMPARE(changed.count(), 1);

        // Another order, and the key as another kind: the same choice.
        load(QStringLiteral("SELECT CAST(ID_RACA AS numeric(8)) ID_RACA, DESCRICAO FROM public.lookup_raca "
                            "ORDER BY DESCRICAO DESC"));
        QVERIFY(combo_->dataSet().value(0, 0).metaType() != QMetaType(QMetaType::Double));
        QCOMPARE(combo_->text(), QStringLiteral("NELORE CRUZADO"));
        // The place under DESCRICAO DESC is looked up in the list itself, as it depends on the
        // database's sort order.
        QCOMPARE(combo_->currentIndex(), itemTexts(combo_).indexOf(QStringLiteral("NELORE CRUZADO")));
        // Index 2 was its place before the reload, so the choice followed the key and not the row
        // number.
        QVERIFY(combo_->currentIndex() != 2);
        QCOMPARE(changed.count(), 1);

        // The row with the chosen key is gone, so the choice is dropped and reported as the second
        // change.
        load(QStringLiteral("SELECT ID_RACA, DESCRICAO FROM public.lookup_raca WHERE ID_RACA <> 3"));
        QCOMPARE(combo_->recordCount(), 6);
        QCOMPARE(combo_->currentIndex(), -1);
        QVERIFY(combo_->keyValue().isNull());
        QCOMPARE(changed.count(), 2);

        // Choosing key 1 is the third change, and losing it in clearRows() is the fourth.
        combo_->setKeyValue(1);
        combo_->clearRows();
        QCOMPARE(combo_->count(), 0);
        QVERIFY(combo_->keyValue().isNull());
        QCOMPARE(changed.count(), 4);
        // Same key again: no change to report.
        combo_->setKeyValue(1);
        QCOMPARE(changed.count(), 4);
    }

    void otherColumnsOfTheChoice()
    {
        combo_->setKeyValue(5);
        QCOMPARE(combo_->fieldValue(QStringLiteral("descricao")).toString(), QStringLiteral("Mestiço"));
        QVERIFY(sameFieldValue(combo_->fieldValue(QStringLiteral("ATIVO")), 1));
        // An unknown column is an error and not a null, which tells it apart from having no
        // choice.
        QVERIFY_THROWS_EXCEPTION(db::DbError, combo_->fieldValue(QStringLiteral("NOME")));

        // First row with the flag off.
        QVERIFY(combo_->locate(QStringLiteral("ativo"), QVariant::fromValue<qint8>(0)));
        QCOMPARE(combo_->text(), QStringLiteral("NELORE CRUZADO"));
        QVERIFY(combo_->locate(QStringLiteral("DESCRICAO"), QStringLiteral("GIR")));
        QVERIFY(sameFieldValue(combo_->keyValue(), 7));
        // Texts compare exactly; a miss keeps the choice.
        QVERIFY(!combo_->locate(QStringLiteral("DESCRICAO"), QStringLiteral("gir")));
        QCOMPARE(combo_->text(), QStringLiteral("GIR"));
        // A missing column throws, while a value that is not found just returns false.
        QVERIFY_THROWS_EXCEPTION(db::DbError, combo_->locate(QStringLiteral("NOME"), 1));

        combo_->clearChoice();
        QVERIFY(combo_->fieldValue(QStringLiteral("ATIVO")).isNull());
        QCOMPARE(combo_->text(), QString());
    }

    void aResultWithoutTheListColumnIsRefused()
    {
        combo_->setKeyValue(2);
        bool thrown = false;
        // Caught by hand to look at the message, which must name the list field as it was set.
        try {
            load(QStringLiteral("SELECT ID_RACA, ATIVO FROM public.lookup_raca"));
        } catch (const db::DbError &e) {
            thrown = true;
            QVERIFY(QString::fromUtf8(e.what()).contains(QStringLiteral("Descricao")));
        }
        QVERIFY(thrown);
        // The refusal comes before anything is replaced: the seven rows and the choice of key 2
        // are still there.
        QCOMPARE(combo_->count(), 7);
        QCOMPARE(combo_->text(), QStringLiteral("NELORE"));
        // A list column that exists shows at once.
        combo_->setListField(QStringLiteral("ATIVO"));
        // The choice stays on key 2 and only its text changes, to that row's ATIVO, 1.
        QCOMPARE(combo_->text(), QStringLiteral("1"));
        QVERIFY_THROWS_EXCEPTION(db::DbError, combo_->setListField(QStringLiteral("NOME")));
    }

    // Typed letters add up, in upper case, to a search for the first row that starts with them.
    void typeAhead_data()
    {
        QTest::addColumn<int>("startKey");     // 0: no choice before typing
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("search");

        QTest::newRow("first letter") << 0 << "n" << "NELORE" << "N";
        QTest::newRow("upper case typed") << 0 << "N" << "NELORE" << "N";
        // "NELORE" stops at key 2; the space makes it "NELORE ", which only NELORE CRUZADO starts
        // with.
        QTest::newRow("with a space") << 0 << "nelore c" << "NELORE CRUZADO" << "NELORE C";
        QTest::newRow("ignoring case of the rows") << 0 << "mes" << "Mestiço" << "MES";
        QTest::newRow("digit and slash") << 0 << "1/" << "1/2 SANGUE" << "1/";
        QTest::newRow("nothing found: no choice stays") << 0 << "x" << "" << "X";
        QTest::newRow("nothing found: choice stays") << 4 << "q" << "BRAHMAN" << "Q";
        // "G" finds GIR and "GX" finds nothing. The miss keeps the choice but stays in the search
        // text.
        QTest::newRow("found, then a miss keeps it") << 0 << "gx" << "GIR" << "GX";
    }
    void typeAhead()
    {
        QFETCH(int, startKey);
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        QFETCH(QString, search);
        if (startKey) combo_->setKeyValue(startKey);
        QTest::keyClicks(combo_, typed);
        QCOMPARE(combo_->text(), expected);
        QCOMPARE(combo_->searchText(), search);
        QVERIFY(!combo_->isDroppedDown());
        // The list consumes the characters it searches with, so none reaches the screen.
        QVERIFY(host_->keys.isEmpty());
    }

    void arrowsAndFocusStartANewSearch()
    {
        QTest::keyClicks(combo_, QStringLiteral("ne"));
        QCOMPARE(combo_->text(), QStringLiteral("NELORE"));
        // Down moves from NELORE to the next row and ends the search, so the following A searches
        // for "A" and not "NEA".
        QTest::keyClick(combo_, Qt::Key_Down);
        QCOMPARE(combo_->searchText(), QString());
        QCOMPARE(combo_->text(), QStringLiteral("NELORE CRUZADO"));
        QTest::keyClick(combo_, Qt::Key_A);
        QCOMPARE(combo_->text(), QStringLiteral("ANGUS"));
        QCOMPARE(combo_->searchText(), QStringLiteral("A"));

        // Leaving the field and coming back also clears the search, which was "A"; otherwise B
        // would look for "AB".
        other_->setFocus();
        combo_->setFocus();
        QTRY_VERIFY(combo_->hasFocus());
        QCOMPARE(combo_->searchText(), QString());
        QTest::keyClick(combo_, Qt::Key_B);
        QCOMPARE(combo_->text(), QStringLiteral("BRAHMAN"));
    }

    // The screen runs its step machine on these; F4 would otherwise open the
    // list and Enter would be eaten.
    void screenKeysReachTheScreen_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
        QTest::newRow("F1") << int(Qt::Key_F1);
        QTest::newRow("F4") << int(Qt::Key_F4);
        QTest::newRow("F12") << int(Qt::Key_F12);
    }
    void screenKeysReachTheScreen()
    {
        QFETCH(int, key);
        combo_->setKeyValue(2);
        QTest::keyClick(combo_, Qt::Key(key));
        // The screen gets the key exactly once, and the choice is unchanged.
        QCOMPARE(host_->keys, QList<int>({key}));
        QVERIFY(!combo_->isDroppedDown());
        QCOMPARE(combo_->text(), QStringLiteral("NELORE"));

        // With the list open: it closes on the entry under the cursor, then
        // the key goes on to the screen.
        host_->keys.clear();
        combo_->showPopup();
        QTRY_VERIFY(combo_->isDroppedDown());
        // The open list has the keyboard, so keys go to its view. Down moves its cursor from key 2
        // to key 3.
        QTest::keyClick(combo_->view(), Qt::Key_Down);
        QTest::keyClick(combo_->view(), Qt::Key(key));
        QVERIFY(!combo_->isDroppedDown());
        QCOMPARE(combo_->text(), QStringLiteral("NELORE CRUZADO"));
        // Only the screen key arrives: the Down was used up by the list.
        QCOMPARE(host_->keys, QList<int>({key}));
    }

    void closingTheListKeepsTheEntryUnderTheCursor()
    {
        QSignalSpy changed(combo_, &TDBLookupComboBox::choiceChanged);
        combo_->setKeyValue(1);
        combo_->showPopup();
        QTRY_VERIFY(combo_->isDroppedDown());
        QTest::keyClick(combo_->view(), Qt::Key_Down);
        QTest::keyClick(combo_->view(), Qt::Key_Down);
        // Moving in the open list is no choice yet.
        QCOMPARE(combo_->text(), QStringLiteral("ANGUS"));
        combo_->closeUp();
        QVERIFY(!combo_->isDroppedDown());
        QCOMPARE(combo_->text(), QStringLiteral("NELORE CRUZADO"));
        // setKeyValue() is the first change and closeUp() the second; the two cursor moves report
        // nothing.
        QCOMPARE(changed.count(), 2);
    }

    void escapeClosesWithoutChoosing()
    {
        combo_->setKeyValue(1);
        combo_->showPopup();
        QTRY_VERIFY(combo_->isDroppedDown());
        QTest::keyClick(combo_->view(), Qt::Key_Down);
        // Esc is the one way of closing here that drops the entry under the cursor, where
        // closeUp() would take it.
        QTest::keyClick(combo_->view(), Qt::Key_Escape);
        QTRY_VERIFY(!combo_->isDroppedDown());
        QCOMPARE(combo_->text(), QStringLiteral("ANGUS"));
        QVERIFY(host_->keys.isEmpty());

        // The next opening is not cancelled.
        combo_->showPopup();
        QTRY_VERIFY(combo_->isDroppedDown());
        QTest::keyClick(combo_->view(), Qt::Key_Down);
        // The earlier Esc must not carry over: this closing takes NELORE, one row below ANGUS.
        combo_->closeUp();
        QCOMPARE(combo_->text(), QStringLiteral("NELORE"));
    }

    void clickOutsideKeepsTheEntryUnderTheCursor()
    {
        combo_->setKeyValue(1);
        combo_->showPopup();
        QTRY_VERIFY(combo_->isDroppedDown());
        QTest::keyClick(combo_->view(), Qt::Key_Down);
        // The view sits inside the popup window, and the popup is what receives mouse presses
        // while it is open.
        QWidget *popup = combo_->view()->parentWidget();
        // A press outside the popup's area reaches the popup first, as with a
        // real mouse.
        QTest::mouseClick(popup, Qt::LeftButton, {}, QPoint(-20, -20));
        QTRY_VERIFY(!combo_->isDroppedDown());
        QCOMPARE(combo_->text(), QStringLiteral("NELORE"));
    }

    // Nothing is highlighted in a list opened without a choice: closing it
    // chooses nothing.
    void openingWithoutAChoiceChoosesNothing()
    {
        combo_->showPopup();
        QTRY_VERIFY(combo_->isDroppedDown());
        combo_->closeUp();
        QVERIFY(!combo_->isDroppedDown());
        QCOMPARE(combo_->currentIndex(), -1);
        QVERIFY(combo_->keyValue().isNull());
    }

    void typingInTheOpenList()
    {
        combo_->showPopup();
        QTRY_VERIFY(combo_->isDroppedDown());
        QTest::keyClicks(combo_->view(), QStringLiteral("gi"));
        QVERIFY(combo_->isDroppedDown());
        // Typing chooses at once even while the list is open, unlike the arrow keys, and moves the
        // cursor to the same row.
        QCOMPARE(combo_->text(), QStringLiteral("GIR"));
        QCOMPARE(combo_->view()->currentIndex().row(), 6);
        QCOMPARE(combo_->searchText(), QStringLiteral("GI"));
        // Up goes from row 6 to row 5 and ends the search; the move becomes the choice only when
        // closeUp() runs.
        QTest::keyClick(combo_->view(), Qt::Key_Up);
        QCOMPARE(combo_->searchText(), QString());
        combo_->closeUp();
        QCOMPARE(combo_->text(), QStringLiteral("1/2 SANGUE"));
        QCOMPARE(combo_->searchText(), QString());
    }
};

QTEST_MAIN(TestLookupCombo)
#include "tst_lookup_combo.moc"
