// The numeric field on real widgets under a Brazilian Portuguese number
// format (decimal comma, thousands full stop): typing rules, reading and
// writing the value, the formatted text, the range check.

#include "forms/NumEdit.h"
#include "forms/U_Aviso.h"

#include <QHBoxLayout>
#include <QLocale>
#include <QtTest>

using namespace rastro::forms;

// Drives a numeric line edit with real key, mouse and focus events, and checks the text, caret,
// beeps and value that result. The Brazilian locale and a counting beep handler are installed
// once, before the first test. After that, every test and every table row gets a fresh window with
// the field and a plain line edit, which gives the focus somewhere else to go. The beep counter is
// shared by all tests and zeroed in init, so a count belongs to the current row alone.
class TestNumEdit : public QObject {
    Q_OBJECT

private:
    int beeps_ = 0;
    QWidget *host_ = nullptr;
    TNumEdit *edit_ = nullptr;
    QLineEdit *other_ = nullptr;

private slots:
    void initTestCase()
    {
        // The expected texts use a comma for decimals and a full stop for thousands, so they must
        // not depend on the locale of the machine running the tests.
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        // Counting beeps tells a refused key from one that is accepted without effect: "letter
        // refused" and "minus on zero does nothing" both leave the text alone, but only the first
        // expects a beep.
        setBeepHandler([this] { ++beeps_; });
    }

    void init()
    {
        host_ = new QWidget;
        auto *layout = new QHBoxLayout(host_);
        edit_ = new TNumEdit(host_);
        edit_->setMinimumWidth(220);
        other_ = new QLineEdit(host_);
        layout->addWidget(edit_);
        layout->addWidget(other_);
        host_->show();
        // A widget reports hasFocus only while its window is the active one, so the focus checks
        // below need this activation and the wait after it.
        QApplication::setActiveWindow(host_);
        QVERIFY(QTest::qWaitForWindowActive(host_));
        beeps_ = 0;
    }

    void cleanup()
    {
        // edit_ and other_ are children of the host and are deleted with it; init points them at
        // new widgets before the next test.
        delete host_;
        host_ = nullptr;
    }

    void typing_data()
    {
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("caret");      // selection start when selected > 0
        QTest::addColumn<int>("selected");
        QTest::addColumn<QString>("key");    // one character, or "BS"
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("expectedCaret");
        QTest::addColumn<int>("expectedBeeps");

        QTest::newRow("digit") << 2 << "12" << 2 << 0 << "3" << "123" << 3 << 0;
        QTest::newRow("letter refused") << 2 << "12" << 2 << 0 << "a" << "12" << 2 << 1;
        QTest::newRow("blank refused") << 2 << "12" << 1 << 0 << " " << "12" << 1 << 1;
        QTest::newRow("comma with no decimals refused") << 0 << "1234" << 4 << 0 << "," << "1234" << 4 << 1;
        QTest::newRow("full stop with no decimals refused") << 0 << "1234" << 2 << 0 << "." << "1234" << 2 << 1;
        QTest::newRow("full stop types a comma") << 2 << "12" << 2 << 0 << "." << "12," << 3 << 0;
        // At the end of the text the new digit would itself be the surplus decimal, so it is
        // refused with a beep.
        QTest::newRow("full decimals, caret at end: refused") << 2 << "12,34" << 5 << 0 << "5" << "12,34" << 5 << 1;
        // The caret stands between 3 and 4. The 5 goes in there, giving 12,354, and the last digit
        // is dropped to keep two decimals: 12,35.
        QTest::newRow("full decimals, caret inside: last dropped")
            << 2 << "12,34" << 4 << 0 << "5" << "12,35" << 5 << 0;
        QTest::newRow("full decimals, caret after comma") << 2 << "12,34" << 3 << 0 << "9" << "12,93" << 4 << 0;
        QTest::newRow("decimals not full") << 2 << "1,5" << 3 << 0 << "7" << "1,57" << 4 << 0;
        QTest::newRow("backspace inside full decimals") << 2 << "12,34" << 4 << 0 << "BS" << "12,4" << 3 << 0;
        QTest::newRow("backspace at end of full decimals") << 2 << "12,34" << 5 << 0 << "BS" << "12,3" << 4 << 0;
        QTest::newRow("digit in the integer part of a full value") << 2 << "12,34" << 1 << 0 << "7" << "172,34" << 2 << 0;
        // A value holds one comma. The caret moves from 0 to 3, just behind the comma at index 2,
        // and the text stays as it was.
        QTest::newRow("second comma jumps past the first") << 2 << "12,34" << 0 << 0 << "," << "12,34" << 3 << 0;
        // A comma after the 1 would give 1,2345. Two decimals are allowed, so 45 is cut.
        QTest::newRow("comma cuts what does not fit") << 2 << "12345" << 1 << 0 << "," << "1,23" << 2 << 0;
        QTest::newRow("comma that fits cuts nothing") << 2 << "12345" << 3 << 0 << "," << "123,45" << 4 << 0;
        QTest::newRow("comma over the whole text") << 2 << "12,34" << 0 << 5 << "," << "," << 1 << 0;
        // The sign goes to the front wherever the caret is; the caret moves from 1 to 2 and so
        // stays between the 2 and the 5.
        QTest::newRow("minus makes it negative") << 2 << "25" << 1 << 0 << "-" << "-25" << 2 << 0;
        QTest::newRow("minus again makes it positive") << 2 << "-25" << 3 << 0 << "-" << "25" << 2 << 0;
        QTest::newRow("minus on zero does nothing") << 2 << "0" << 1 << 0 << "-" << "0" << 1 << 0;
        // With everything selected the minus replaces the text, while with only a part selected,
        // two rows down, it toggles the sign and the selected digit survives.
        QTest::newRow("minus over the whole text is typed") << 2 << "25" << 0 << 2 << "-" << "-" << 1 << 0;
        QTest::newRow("minus in an empty field is typed") << 2 << "" << 0 << 0 << "-" << "-" << 1 << 0;
        QTest::newRow("minus with part selected toggles") << 2 << "125" << 1 << 1 << "-" << "-125" << 2 << 0;
        // Nothing but the sign key is accepted in front of an existing minus; a digit there would
        // give 1-25.
        QTest::newRow("digit before the minus refused") << 2 << "-25" << 0 << 0 << "1" << "-25" << 0 << 1;
        QTest::newRow("minus before the minus toggles") << 2 << "-25" << 0 << 0 << "-" << "25" << 0 << 0;
        QTest::newRow("digit replaces a selection") << 2 << "12,34" << 0 << 2 << "9" << "9,34" << 1 << 0;
    }
    void typing()
    {
        QFETCH(int, decimals);
        QFETCH(QString, text);
        QFETCH(int, caret);
        QFETCH(int, selected);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        QFETCH(int, expectedCaret);
        QFETCH(int, expectedBeeps);

        // The order matters. SetDecimals and gaining the focus both rewrite the text, so the row's
        // text goes in after them; otherwise "1,5" would already be "1,50" when the key arrives.
        edit_->SetDecimals(decimals);
        edit_->setFocus();
        QVERIFY(edit_->hasFocus());
        edit_->setText(text);
        // setSelection also places the caret, and a setCursorPosition after it would drop the
        // selection, so only one of the two is called.
        if (selected > 0) edit_->setSelection(caret, selected);
        else edit_->setCursorPosition(caret);
        beeps_ = 0;
        if (key == QLatin1String("BS")) QTest::keyClick(edit_, Qt::Key_Backspace);
        else QTest::keyClick(edit_, key.at(0).toLatin1());
        QCOMPARE(edit_->text(), expected);
        QCOMPARE(edit_->cursorPosition(), expectedCaret);
        QCOMPARE(beeps_, expectedBeeps);
    }

    void typingASequence()
    {
        edit_->SetDecimals(2);
        edit_->setFocus();
        edit_->setText(QString());
        // The full stop is taken as a comma, 5 and 6 fill the two decimals, and the 7 is refused
        // at the end of the text, which is the one beep.
        QTest::keyClicks(edit_, "1234.567");
        QCOMPARE(edit_->text(), QStringLiteral("1234,56"));
        QCOMPARE(beeps_, 1);
        QCOMPARE(edit_->Value(), 1234.56);
    }

    // A digit that no longer fits the width of the field is dropped silently, unlike a key that
    // breaks a typing rule.
    void typingStopsWhenTheFieldIsFull()
    {
        edit_->setMinimumWidth(0);
        edit_->setFixedWidth(60);
        edit_->SetDecimals(0);
        edit_->setFocus();
        edit_->setText(QString());
        QTest::keyClicks(edit_, QString(40, u'9'));
        // How many nines fit depends on the font, so the test checks bounds and the measured width
        // instead of an exact count.
        const qsizetype typed = edit_->text().size();
        QVERIFY2(typed > 0 && typed < 40, qPrintable(edit_->text()));
        QVERIFY(edit_->fontMetrics().horizontalAdvance(edit_->text()) < 60);
        QCOMPARE(beeps_, 0);
    }

    void theFieldsOwnKeyEventRunsFirst()
    {
        // The handler gets the character by reference before the typing rules see it. Here x
        // becomes 7, and a null character swallows the y, so neither letter causes a beep.
        edit_->OnKeyPress = [](QObject *, QChar &k) {
            if (k == u'x') k = u'7';
            else if (k == u'y') k = QChar();
        };
        edit_->setFocus();
        edit_->setText(QString());
        QTest::keyClicks(edit_, "1x2y");
        QCOMPARE(edit_->text(), QStringLiteral("172"));
        QCOMPARE(beeps_, 0);
    }

    void valueFromText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::newRow("thousands and decimals") << "1.234,56" << 1234.56;
        QTest::newRow("negative") << "-7" << -7.0;
        QTest::newRow("lone minus") << "-" << 0.0;
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("letters skipped") << "1a2b3" << 123.0;
        // The second comma is skipped but the digit behind it still counts, so the text reads as
        // 1,23.
        QTest::newRow("only the first comma") << "1,2,3" << 1.23;
        QTest::newRow("minus not first is no sign") << "5-" << 5.0;
        QTest::newRow("leading comma") << ",5" << 0.5;
    }
    void valueFromText()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        edit_->setText(text);
        // QCOMPARE compares doubles approximately, so the parsed value need not be identical to
        // the last bit.
        QCOMPARE(edit_->Value(), value);
    }

    // Each value has two texts: a plain one for editing while the field has the focus, and one
    // with thousands separators for display while it does not.
    void formattedWhenNotFocused_data()
    {
        QTest::addColumn<int>("decimals");
        QTest::addColumn<bool>("separators");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("focused");
        QTest::addColumn<QString>("shown");
        QTest::newRow("sequence field") << 0 << true << 1234.0 << "1234" << "1.234";
        QTest::newRow("no separators") << 0 << false << 1234.0 << "1234" << "1234";
        QTest::newRow("two decimals") << 2 << true << 1234.5 << "1234,50" << "1.234,50";
        QTest::newRow("negative millions") << 2 << true << -1234567.891 << "-1234567,89" << "-1.234.567,89";
        // -0.01 rounds to zero at one decimal, and the minus is dropped with it instead of showing
        // -0,0.
        QTest::newRow("rounds to zero unsigned") << 1 << true << -0.01 << "0,0" << "0,0";
    }
    void formattedWhenNotFocused()
    {
        QFETCH(int, decimals);
        QFETCH(bool, separators);
        QFETCH(double, value);
        QFETCH(QString, focused);
        QFETCH(QString, shown);
        edit_->SetDecimals(decimals);
        edit_->SetShowSeparator(separators);
        edit_->SetValue(value);
        // The focus must be elsewhere first, both for DisplayText to give the unfocused form and
        // for the later setFocus to be a real gain of focus that selects the text.
        other_->setFocus();
        QCOMPARE(edit_->DisplayText(), shown);
        edit_->setFocus();
        QCOMPARE(edit_->text(), focused);
        QCOMPARE(edit_->selectedText(), focused);
    }

    // The text is read and written back on entry: in "1.2,3" the full stop is skipped wherever it
    // stands, giving 12.3, which two decimals turn into 12,30.
    void gainingFocusRewritesTheText()
    {
        edit_->SetDecimals(2);
        other_->setFocus();
        edit_->setText(QStringLiteral("1.2,3"));
        edit_->setFocus();
        QCOMPARE(edit_->text(), QStringLiteral("12,30"));
        QCOMPARE(edit_->selectedText(), QStringLiteral("12,30"));
    }

    void aClickIntoTheFieldSelectsAll()
    {
        edit_->SetDecimals(0);
        edit_->SetValue(4321);
        other_->setFocus();
        // A click in a plain line edit leaves the caret at the mouse position with nothing
        // selected; here the selection made on gaining the focus has to outlast both press and
        // release.
        QTest::mouseClick(edit_, Qt::LeftButton, {}, QPoint(5, edit_->height() / 2));
        QVERIFY(edit_->hasFocus());
        QCOMPARE(edit_->selectedText(), QStringLiteral("4321"));
    }

    void writingValueAndDecimals()
    {
        edit_->SetDecimals(2);
        edit_->SetValue(1234.5);
        QCOMPARE(edit_->text(), QStringLiteral("1234,50"));
        edit_->setText(QStringLiteral("1234,56"));
        // Lowering the decimals rounds the text itself, 1234,56 to 1235. The lost digits do not
        // return when the decimals go up again, hence 1235,000.
        edit_->SetDecimals(0);
        QCOMPARE(edit_->text(), QStringLiteral("1235"));
        edit_->SetDecimals(3);
        QCOMPARE(edit_->text(), QStringLiteral("1235,000"));
    }

    void rangeCheckOnLeaving_data()
    {
        QTest::addColumn<double>("min");
        QTest::addColumn<double>("max");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("withHandler");
        QTest::addColumn<bool>("keepsFocus");
        QTest::newRow("below range, beep") << 1.0 << 10.0 << "0" << false << true;
        QTest::newRow("above range, handler") << 1.0 << 10.0 << "11" << true << true;
        QTest::newRow("inside") << 1.0 << 10.0 << "5" << false << false;
        QTest::newRow("bounds included") << 1.0 << 10.0 << "10" << false << false;
        // Both limits at zero mean that no range is checked, so -99 may leave the field.
        QTest::newRow("no range") << 0.0 << 0.0 << "-99" << false << false;
    }
    void rangeCheckOnLeaving()
    {
        QFETCH(double, min);
        QFETCH(double, max);
        QFETCH(QString, text);
        QFETCH(bool, withHandler);
        QFETCH(bool, keepsFocus);
        edit_->SetDecimals(0);
        edit_->MinValue = min;
        edit_->MaxValue = max;
        int handled = 0;
        if (withHandler) connect(edit_, &TNumEdit::OnOutOfRange, this, [&handled] { ++handled; });
        edit_->setFocus();
        edit_->setText(text);
        // Tab tries to leave the field. A value out of range keeps the focus and the text, and
        // selects it so that the next key replaces it.
        QTest::keyClick(edit_, Qt::Key_Tab);
        QCOMPARE(edit_->hasFocus(), keepsFocus);
        QCOMPARE(edit_->text(), text);
        // An out-of-range value causes exactly one reaction: the signal when something is
        // connected to it, otherwise the beep.
        QCOMPARE(handled, withHandler && keepsFocus ? 1 : 0);
        QCOMPARE(beeps_, !withHandler && keepsFocus ? 1 : 0);
        if (keepsFocus) QCOMPARE(edit_->selectedText(), text);
        else QVERIFY(other_->hasFocus());
    }
};

QTEST_MAIN(TestNumEdit)
#include "tst_num_edit.moc"
