// The tick list and the lamp on real widgets: ticks and their text, the
// codes given as text, the open list (rows, Space, clicks), the screen keys
// it leaves alone, the focus colours, the lamp's two looks.

#include "forms/Lamp.h"
#include "forms/TickListCombo.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

using namespace rastro::forms;

namespace {
// A key event that a child widget ignores goes on to its parent, so as host of the controls this
// widget plays the part of the screen: keys holds, in order, just the keys the list did not keep
// for itself. Accepting the event ends its journey here.
class KeySink : public QWidget {
public:
    QList<int> keys;

protected:
    void keyPressEvent(QKeyEvent *e) override
    {
        keys << e->key();
        e->accept();
    }
};

// Counts the pixels for which test holds. QRect's bottom() and right() are the last row and column
// inside the area, hence <= in both loops: a 200 by 30 area gives 6000 tests. The area must lie
// within the image, as pixelColor() has no valid colour outside it.
int countPixels(const QImage &image, const QRect &area, const std::function<bool(QColor)> &test)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (test(image.pixelColor(x, y))) ++n;
    return n;
}
} // namespace

// Qt Test runs init() and cleanup() around each test function and each data row, so a test starts
// with new widgets, no ticks, and DEF, HEM, CON, ABC in rows 0 to 3. The tests refer to items by
// these row numbers, so a change to the order in init() changes what they expect.
class TestStationControls : public QObject {
    Q_OBJECT

private:
    KeySink *host_ = nullptr;
    TCheckListComboBox *list_ = nullptr;
    QLineEdit *other_ = nullptr;

    void addCodes(const QStringList &codes)
    {
        for (const QString &c : codes) list_->addItem(c);
    }

private slots:
    void init()
    {
        host_ = new KeySink;
        auto *layout = new QVBoxLayout(host_);
        list_ = new TCheckListComboBox(host_);
        other_ = new QLineEdit(host_);
        layout->addWidget(list_);
        layout->addWidget(other_);
        host_->resize(300, 100);
        host_->show();
        // A widget has keyboard focus only while its window is the active one. Without this and
        // the wait below, setFocus() would not yet give the list the focus that the colour test
        // looks for.
        QApplication::setActiveWindow(host_);
        QVERIFY(QTest::qWaitForWindowActive(host_));
        addCodes({"DEF", "HEM", "CON", "ABC"});
        list_->setFocus();
    }

    void cleanup()
    {
        // Deletes list_ and other_ too, as they are children of the host. Those two pointers stay
        // stale until the next init() sets them again.
        delete host_;
        host_ = nullptr;
    }

    void ticksInListOrder()
    {
        QSignalSpy changed(list_, &TCheckListComboBox::ticksChanged);
        QCOMPARE(list_->count(), 4);
        QCOMPARE(list_->itemText(3), QStringLiteral("ABC"));
        QCOMPARE(list_->text(), QString());
        // Row 3 is ticked before row 1, yet the text must read HEM,ABC: the order comes from the
        // list, not from the order of ticking.
        list_->setChecked(3, true);
        list_->setChecked(1, true);
        QVERIFY(list_->isChecked(1) && !list_->isChecked(0));
        QCOMPARE(list_->checkedItems(), QStringList({"HEM", "ABC"}));
        QCOMPARE(list_->text(), QStringLiteral("HEM,ABC"));
        QCOMPARE(list_->displayText(), QStringLiteral("HEM,ABC"));
        QCOMPARE(changed.count(), 2);
        list_->setChecked(1, true);   // already ticked
        list_->setChecked(9, true);   // no such item
        // Still 2: the signal tells of real changes only, so neither a repeated tick nor row 9 of
        // a list of four may add to it.
        QCOMPARE(changed.count(), 2);

        list_->checkAll();
        QCOMPARE(list_->text(), QStringLiteral("DEF,HEM,CON,ABC"));
        list_->uncheckAll();
        QCOMPARE(list_->text(), QString());
        QCOMPARE(list_->displayText(), QString());

        list_->setChecked(0, true);
        list_->clear();
        QCOMPARE(list_->count(), 0);
        QCOMPARE(list_->text(), QString());
        QCOMPARE(list_->displayText(), QString());
        // Row 0 was ticked when the list was cleared. The new item takes the same row number, so a
        // tick remembered by row would show up here.
        list_->addItem(QStringLiteral("NEW"));
        QVERIFY(!list_->isChecked(0));
    }

    void codesGivenAsText_data()
    {
        QTest::addColumn<QString>("codes");
        QTest::addColumn<QString>("ticked");

        QTest::newRow("one") << "CON" << "CON";
        QTest::newRow("given out of order") << "ABC,DEF" << "DEF,ABC";
        QTest::newRow("unknown codes ignored") << "HEM,ZZZ" << "HEM";
        QTest::newRow("spaces around codes") << " CON , HEM " << "HEM,CON";
        QTest::newRow("codes compare exactly") << "hem" << "";
        QTest::newRow("empty unticks all") << "" << "";
    }
    // Two texts are kept apart: text() gives the codes that were recognised, in list order, while
    // displayText() keeps the string as it was handed in. For "HEM,ZZZ" they are "HEM" and
    // "HEM,ZZZ".
    void codesGivenAsText()
    {
        QFETCH(QString, codes);
        QFETCH(QString, ticked);
        list_->setChecked(0, true);   // ticks the codes do not name go
        list_->setText(codes);
        QCOMPARE(list_->text(), ticked);
        QCOMPARE(list_->displayText(), codes);
        // The next tick shows the ticks again.
        list_->setChecked(2, !list_->isChecked(2));
        // Row 2 is CON. After "HEM,ZZZ" it becomes ticked and both texts read "HEM,CON"; after
        // "CON" it is unticked and both are empty.
        QCOMPARE(list_->displayText(), list_->text());
    }

    void openListShowsSixRows()
    {
        QCOMPARE(list_->dropDownRows(), 6);
        // Makes ten items, more than the six rows allowed, so the row limit decides the height and
        // not the number of items.
        addCodes({"A1", "A2", "A3", "A4", "A5", "A6"});
        list_->showPopup();
        QTRY_VERIFY(list_->isDroppedDown());
        QAbstractItemView *view = list_->view();
        // Counts only rows whose whole rectangle lies in the viewport. A row cut off at the edge
        // does not count, so a popup slightly too low gives 5 and fails.
        int whole = 0;
        for (int r = 0; r < list_->count(); ++r)
            if (view->viewport()->rect().contains(view->visualRect(view->model()->index(r, 0)))) ++whole;
        QCOMPARE(whole, 6);
        // The list is closed first so that the second count measures a new opening with the new
        // limit.
        list_->hidePopup();

        list_->setDropDownRows(3);
        list_->showPopup();
        QTRY_VERIFY(list_->isDroppedDown());
        whole = 0;
        for (int r = 0; r < list_->count(); ++r)
            if (view->viewport()->rect().contains(view->visualRect(view->model()->index(r, 0)))) ++whole;
        QCOMPARE(whole, 3);
    }

    void spaceAndClicksTickInTheOpenList()
    {
        list_->showPopup();
        QTRY_VERIFY(list_->isDroppedDown());
        QAbstractItemView *view = list_->view();
        // Space acts on the current row, so the test sets it to HEM. Down then moves to CON, where
        // the first Space ticks and the second unticks.
        view->setCurrentIndex(view->model()->index(1, 0));
        QTest::keyClick(view, Qt::Key_Space);
        QCOMPARE(list_->text(), QStringLiteral("HEM"));
        QTest::keyClick(view, Qt::Key_Down);
        QTest::keyClick(view, Qt::Key_Space);
        QCOMPARE(list_->text(), QStringLiteral("HEM,CON"));
        QTest::keyClick(view, Qt::Key_Space);
        QCOMPARE(list_->text(), QStringLiteral("HEM"));
        QVERIFY(list_->isDroppedDown());

        const QRect last = view->visualRect(view->model()->index(3, 0));
        // visualRect() is in viewport coordinates and the viewport is what receives mouse events,
        // so the click goes there and not to the view itself.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, last.center());
        QCOMPARE(list_->text(), QStringLiteral("HEM,ABC"));
        QVERIFY(list_->isDroppedDown());
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, last.center());
        QCOMPARE(list_->text(), QStringLiteral("HEM"));
        // Space and Down were used up by the open list; none of them may also reach the screen.
        QVERIFY(host_->keys.isEmpty());
    }

    void screenKeysReachTheScreen_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("F4") << int(Qt::Key_F4);
        QTest::newRow("F8") << int(Qt::Key_F8);
        QTest::newRow("F12") << int(Qt::Key_F12);
    }
    // Tries each key twice, with the list closed and then open. QComboBox by itself opens on F4,
    // and Enter in an open list picks a row; here the key must reach the host exactly once, leave
    // the ticks alone, and leave the list closed.
    void screenKeysReachTheScreen()
    {
        QFETCH(int, key);
        list_->setText(QStringLiteral("CON"));
        QTest::keyClick(list_, Qt::Key(key));
        QCOMPARE(host_->keys, QList<int>({key}));
        QVERIFY(!list_->isDroppedDown());

        // Forgets the first key, so the comparison below counts only the one sent to the open
        // list.
        host_->keys.clear();
        list_->showPopup();
        QTRY_VERIFY(list_->isDroppedDown());
        QTest::keyClick(list_->view(), Qt::Key(key));
        QVERIFY(!list_->isDroppedDown());
        QCOMPARE(host_->keys, QList<int>({key}));
        QCOMPARE(list_->text(), QStringLiteral("CON"));
    }

    // Painted, not only set: the screen repaints its fields between steps.
    void redWithWhiteTextWhileFocused()
    {
        list_->resize(200, 30);
        list_->setText(QStringLiteral("DEF,HEM,CON"));
        QPalette p = list_->palette();
        // Gives the unfocused look colours of its own, so that blue text can be told from the
        // white text of the focused look.
        p.setColor(QPalette::Button, QColor(0xF0, 0xF0, 0xF0));
        p.setColor(QPalette::ButtonText, Qt::blue);
        list_->setPalette(p);

        auto red = [](QColor c) { return c == QColor(Qt::red); };
        // Red is compared exactly because it is a flat fill. White and blue are ranges, since
        // smoothed letter edges blend with what is behind them.
        auto white = [](QColor c) { return c.red() > 230 && c.green() > 230 && c.blue() > 230; };
        auto blueish = [](QColor c) { return c.blue() > 150 && c.red() < 100 && c.green() < 100; };

        QTRY_VERIFY(list_->hasFocus());
        QImage focused = list_->grab().toImage();
        const QRect all = focused.rect();
        // More than half of the picture must be red: for 200 by 30 pixels, over 3000 of 6000. The
        // text and frame may take the rest.
        QVERIFY(countPixels(focused, all, red) > all.width() * all.height() / 2);
        QVERIFY(countPixels(focused, all, white) > 20);
        QCOMPARE(countPixels(focused, all, blueish), 0);

        other_->setFocus();
        QTRY_VERIFY(!list_->hasFocus());
        QImage plain = list_->grab().toImage();
        // Losing focus must bring the palette set above back in full: no red left, and blue
        // letters again.
        QCOMPARE(countPixels(plain, all, red), 0);
        QVERIFY(countPixels(plain, all, blueish) > 20);
    }

    void lampLitAndDark()
    {
        // A local object with a parent: it is destroyed at the end of this function and leaves the
        // host's children then, so cleanup() does not delete it a second time. It is never shown;
        // grab() paints it all the same.
        TComLed lamp(host_);
        lamp.setToolTip(QStringLiteral("Leitor Ativado"));
        lamp.resize(18, 18);
        QVERIFY(!lamp.isLit());
        const QPoint centre(9, 9);
        QCOMPARE(lamp.grab().toImage().pixelColor(centre), TComLed::darkColor());
        lamp.setLit(true);
        QVERIFY(lamp.isLit());
        QCOMPARE(lamp.grab().toImage().pixelColor(centre), TComLed::litColor());
        // Round: the corners stay the background.
        QVERIFY(lamp.grab().toImage().pixelColor(0, 0) != TComLed::litColor());
        lamp.setLit(false);
        QCOMPARE(lamp.grab().toImage().pixelColor(centre), TComLed::darkColor());
    }
};

QTEST_MAIN(TestStationControls)
#include "tst_station_controls.moc"
