// The spin box for numbers in a chosen base and the byte-limited line editor.
#include "inputwidgets.h"

#include "testregistry.h"

#include <QSignalSpy>
#include <QTest>

// QFETCH reads the state column out of a QVariant, which needs this registration of the type. The
// spin box tests are table driven: a _data slot fills the rows and the slot of the same name runs
// once per row on a fresh box, which is given its base and mode before its range and value. The
// line editor tests drive the widget through its own calls, key clicks and a focus event, and read
// its text and signals.
Q_DECLARE_METATYPE(QValidator::State)

class TestInputWidgets : public QObject
{
    Q_OBJECT
private slots:
    // The stored base is held within 2 to 36: 1 and 0 become 2, and 40 becomes 36. The warning is
    // a separate matter: 12 is kept as it is and still warned about, since only 8, 10 and 16 pass
    // silently in these rows.
    void baseIsClamped_data()
    {
        QTest::addColumn<int>("base");
        QTest::addColumn<int>("stored");
        QTest::addColumn<bool>("warned");
        QTest::newRow("16") << 16 << 16 << false;
        QTest::newRow("8") << 8 << 8 << false;
        QTest::newRow("12") << 12 << 12 << true;
        QTest::newRow("1") << 1 << 2 << true;
        QTest::newRow("0") << 0 << 2 << true;
        QTest::newRow("40") << 40 << 36 << true;
    }
    void baseIsClamped()
    {
        QFETCH(int, base);
        QFETCH(int, stored);
        QFETCH(bool, warned);
        WSpinBox box;
        // The expected warning must be announced before the call that prints it. QTest also fails
        // the row if the announced message never comes, so this checks that the warning is given.
        if (warned)
            QTest::ignoreMessage(QtWarningMsg, "base be 8 , 10 or 16");
        box.setDisplayIntegerBase(base);
        QCOMPARE(box.displayIntegerBase(), stored);
    }

    void validation_data()
    {
        QTest::addColumn<int>("base");
        QTest::addColumn<bool>("floatMode");
        QTest::addColumn<double>("minimum");
        QTest::addColumn<double>("maximum");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QValidator::State>("state");
        QTest::addColumn<double>("value");
        using S = QValidator;
        QTest::newRow("hex ff") << 16 << false << 0.0 << 4095.0 << ""
                                << "ff"
                                << "FF" << S::Acceptable << 255.0;
        // Read in base 16, 1000 is 4096, one above the maximum of 4095. The same digits read as
        // decimal would fit, so the row also shows that the limit is checked in the display base.
        QTest::newRow("hex 1000") << 16 << false << 0.0 << 4095.0 << ""
                                  << "1000"
                                  << "1000" << S::Invalid << 0.0;
        QTest::newRow("empty") << 16 << false << 0.0 << 4095.0 << ""
                               << ""
                               << "" << S::Intermediate << 0.0;
        // A value under the minimum is only Intermediate, because more typing can still bring it
        // into range: 5 can become 50. Above the maximum, as with 500 in the next row, more digits
        // cannot help, so that is Invalid.
        QTest::newRow("below min") << 10 << false << 10.0 << 100.0 << ""
                                   << "5"
                                   << "5" << S::Intermediate << 5.0;
        QTest::newRow("above max") << 10 << false << 10.0 << 100.0 << ""
                                   << "500"
                                   << "500" << S::Invalid << 0.0;
        // A minus sign alone may be the start of a number, so it stays Intermediate. Its value
        // reads as -100, the minimum of this row.
        QTest::newRow("lone minus") << 10 << false << -100.0 << 100.0 << ""
                                    << "-"
                                    << "-" << S::Intermediate << -100.0;
        QTest::newRow("below negative") << 10 << false << -100.0 << 100.0 << ""
                                        << "-200"
                                        << "-200" << S::Invalid << 0.0;
        QTest::newRow("not a number") << 10 << false << 0.0 << 100.0 << ""
                                      << "1x"
                                      << "1X" << S::Invalid << 0.0;
        // The prefix is K but the text begins with Z, and the value is still 42: the leading
        // character is skipped without having to match the prefix.
        QTest::newRow("prefix dropped") << 10 << false << 0.0 << 100.0 << "K"
                                        << "Z42"
                                        << "Z42" << S::Acceptable << 42.0;
        // The limits lose their fraction before the comparison, so 0.5 to 9.5 acts as 0 to 9. That
        // makes 9.2 Invalid here, and in the next row 0.2 Acceptable.
        QTest::newRow("float truncated max") << 10 << true << 0.5 << 9.5 << ""
                                             << "9.2"
                                             << "9.2" << S::Invalid << 0.0;
        QTest::newRow("float truncated min") << 10 << true << 0.5 << 9.5 << ""
                                             << "0.2"
                                             << "0.2" << S::Acceptable << 0.2;
    }
    void validation()
    {
        QFETCH(int, base);
        QFETCH(bool, floatMode);
        QFETCH(double, minimum);
        QFETCH(double, maximum);
        QFETCH(QString, prefix);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QValidator::State, state);
        QFETCH(double, value);
        WSpinBox box;
        box.setDisplayIntegerBase(base);
        box.setFloatMode(floatMode);
        box.setDecimals(floatMode ? 3 : 0);
        box.setRange(minimum, maximum);
        box.setPrefix(prefix);
        // validate() takes the text by reference and may rewrite it, as when ff becomes FF, so it
        // works on a copy and the result is compared with the shown column.
        QString text = typed;
        int pos = text.size();
        QCOMPARE(box.validate(text, pos), state);
        QCOMPARE(text, shown);
        // For Invalid rows the value column is only a filler and is not compared.
        if (state != QValidator::Invalid)
            QCOMPARE(box.valueFromText(text), value);
    }

    void valuesAreWrittenInTheBase_data()
    {
        QTest::addColumn<int>("base");
        QTest::addColumn<bool>("floatMode");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("8 in base 8") << 8 << false << 8.0 << "10";
        QTest::newRow("8 in base 10") << 10 << false << 8.0 << "8";
        QTest::newRow("8 in float mode") << 10 << true << 8.0 << "8";
        // A value set in float mode keeps every digit: no rounding to a few decimals.
        QTest::newRow("7 digits in float mode") << 10 << true << 1.234567 << "1.234567";
        QTest::newRow("9 digits in float mode") << 10 << true << 0.123456791 << "0.123456791";
        // The exponent is written with a capital E and two digits.
        QTest::newRow("small in float mode") << 10 << true << 1.25e-7 << "1.25E-07";
        QTest::newRow("255 in base 16") << 16 << false << 255.0 << "FF";
        QTest::newRow("15 in base 8") << 8 << false << 15.0 << "17";
        // 23 is 1 * 12 + 11, and the digit for 11 is B, hence 1B. The base is outside 8, 10 and 16
        // and so brings the warning, which the test announces for this row alone.
        QTest::newRow("12 in base 12") << 12 << false << 23.0 << "1B";
    }
    void valuesAreWrittenInTheBase()
    {
        QFETCH(int, base);
        QFETCH(bool, floatMode);
        QFETCH(double, value);
        QFETCH(QString, text);
        WSpinBox box;
        if (base == 12)
            QTest::ignoreMessage(QtWarningMsg, "base be 8 , 10 or 16");
        box.setDisplayIntegerBase(base);
        box.setFloatMode(floatMode);
        box.setRange(0, 4095);
        box.setValue(value);
        // The conversion called directly and the text the box displays after setValue() must
        // agree.
        QCOMPARE(box.textFromValue(value), text);
        QCOMPARE(box.text(), text);
    }

    void fixupWritesTheValue()
    {
        WSpinBox box;
        box.setDisplayIntegerBase(16);
        box.setRange(0, 4095);
        box.setPrefix("0x");
        // The text holds the prefix and no digits. The box still has its value 0, so fixup()
        // writes the prefix followed by that value in base 16.
        QString text = "0x";
        box.fixup(text);
        QCOMPARE(text, QString("0x0"));
    }

    // A Chinese character takes two bytes: it does not fit where one ASCII byte does.
    void byteLimit()
    {
        WLineEdit edit;
        QVERIFY(!edit.isVisible());
        // 24 letters leave one byte free under the limit of 25. The Chinese character is refused
        // whole, b fills the last byte, and c is refused because nothing is left.
        edit.setByteLimit(25);
        edit.setText(QString(24, QLatin1Char('a')));
        // The cursor goes to the end without selecting, so the inserts below append and do not
        // replace text.
        edit.end(false);
        edit.insert(QString::fromUtf8("\xe4\xb8\xad"));
        QCOMPARE(edit.text(), QString(24, QLatin1Char('a')));
        edit.insert("b");
        QCOMPARE(edit.text(), QString(24, QLatin1Char('a')) + "b");
        edit.insert("c");
        QCOMPARE(edit.text().size(), 25);

        // Without a byte limit, setting text that is not ASCII must leave maxLength() as it was.
        WLineEdit unlimited;
        const int before = unlimited.maxLength();
        unlimited.setText(QString::fromUtf8("\xe4\xb8\xad\xe6\x96\x87"));
        QCOMPARE(unlimited.maxLength(), before);
    }

    void keysAndFocus()
    {
        WLineEdit edit;
        QSignalSpy down(&edit, &WLineEdit::editDown);
        QSignalSpy paste(&edit, &WLineEdit::pasteSet);
        QSignalSpy hide(&edit, &WLineEdit::editHide);
        // Return and the keypad's Enter are different key codes, and both must emit editDown.
        QTest::keyClick(&edit, Qt::Key_Return);
        QTest::keyClick(&edit, Qt::Key_Enter);
        QCOMPARE(down.count(), 2);
        edit.setText("x");
        QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(paste.count(), 0);
        QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(paste.count(), 1);
        // The signal carries the text after the paste. It is compared with the editor and not with
        // a literal, because the test does not set the clipboard.
        QCOMPARE(paste.at(0).at(0).toString(), edit.text());
        // The editor is never shown here and so has no real focus to lose; the event is sent to it
        // directly.
        QFocusEvent out(QEvent::FocusOut);
        QCoreApplication::sendEvent(&edit, &out);
        QCOMPARE(hide.count(), 1);
    }
};

TV_TEST_CLASS(TestInputWidgets)
#include "tst_inputwidgets.moc"
