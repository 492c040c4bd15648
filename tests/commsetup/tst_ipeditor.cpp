// The IPv4 address editor as the user types into it: the octet validator, the cursor
// moving on by itself, Backspace, Left and Right between the fields, and setText.
#include "qiplineedit.h"
#include "scriptedinteraction.h"
#include "testregistry.h"
#include "testtiming.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

// Drives a QIPLineEdit with simulated keys and mouse clicks and compares its text, the field with
// the focus and the cursor position with the expected values. A data-driven test takes its rows
// from the slot of the same name ending in _data, which Qt Test runs first. Where the focus
// matters, the window is shown and active before a field is used, because the focus is read
// through QApplication::focusWidget(). The setText test needs no focus and shows no window. Two
// tests also check which message boxes appeared, through ScriptedInteraction.
Q_DECLARE_METATYPE(QList<int>)

class TestIpEditor : public QObject
{
    Q_OBJECT

    static int focusedField(const QIPLineEdit &e)
    {
        // Gives the index 0 to 3 of the focused field, or -1 when the focus is outside this
        // editor; settingMovesNoFocus uses the -1 for its second editor.
        return e.fieldIndex(QApplication::focusWidget());
    }

    // QApplication::focusWidget() follows the active window, so a test that went on before
    // activation could read no focused field. The result is false if the window does not become
    // active within Qt's default wait; callers wrap it in QVERIFY.
    static bool showActive(QWidget &w)
    {
        w.show();
        QApplication::setActiveWindow(&w);
        return QTest::qWaitForWindowActive(&w);
    }

private slots:
    // The rows follow one idea: the cursor moves on when the octet can take no further digit,
    // either after three digits or after two that would pass 255 with a third.
    void typing_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("text");   // the field's text afterwards
        QTest::addColumn<int>("focusAfter"); // the field with the focus afterwards
        // 25 can still become 250 to 255, so the cursor waits. The 6 would make 256, so it is
        // dropped and the focus stays in field 0.
        QTest::newRow("2 5 6: 25 stays, 6 refused") << 0 << "256"
                                                    << "25" << 0;
        // A third digit would give at least 260, so 26 is already complete.
        QTest::newRow("2 6: on after the second digit") << 0 << "26"
                                                        << "26" << 1;
        // 10 can still become 100 to 109, so two digits are not enough here; the next row adds the
        // third.
        QTest::newRow("1 0: stays") << 1 << "10"
                                    << "10" << 1;
        QTest::newRow("1 0 0: on after the third") << 1 << "100"
                                                   << "100" << 2;
        QTest::newRow("3 0: on after the 0") << 2 << "30"
                                             << "30" << 3;
        // A single 0 does not count as a finished octet, unlike 26 or 30.
        QTest::newRow("0 never moves on") << 0 << "0"
                                          << "0" << 0;
        // No field follows field 3, so a full octet leaves the focus where it is.
        QTest::newRow("field 3 never moves") << 3 << "255"
                                             << "255" << 3;
        QTest::newRow("a dot moves on") << 0 << "1."
                                        << "1" << 1;
        // The 2 has already moved the focus to field 1. The dot that follows must not push it on
        // to field 2, or an octet would be skipped.
        QTest::newRow("a dot after a full octet stays") << 0 << "192."
                                                        << "192" << 1;
        QTest::newRow("a dot in an empty field stays") << 2 << "."
                                                       << "" << 2;
    }
    void typing()
    {
        QFETCH(int, field);
        QFETCH(QString, keys);
        QWidget w;
        QIPLineEdit edit(&w);
        QVERIFY(showActive(w));
        edit.field(field)->setFocus();
        // The focus is confirmed before typing because the keys are sent to whatever widget holds
        // it.
        TV_TRY_COMPARE(focusedField(edit), field);
        // The receiver is looked up once, so all the keys go to the starting field even after the
        // cursor has moved on. typingAWholeAddress sends its keys through the window to follow the
        // focus instead.
        QTest::keyClicks(QApplication::focusWidget(), keys);
        QTEST(edit.field(field)->text(), "text");
        QTEST(focusedField(edit), "focusAfter");
    }

    // A dotted address typed in one go fills the editor, whichever field the cursor was in
    // and whatever the fields held; the keys go where the focus is as each one arrives.
    void typingAWholeAddress_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("field");
        QTest::addColumn<bool>("selected"); // the field's text selected before typing
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("textAfter");
        QTest::newRow("first field, selected") << "192.168.1.1" << 0 << true << "127.0.0.1"
                                               << "127.0.0.1";
        // Field 0 already holds the three digits 192 with nothing selected, yet the 1 must start a
        // new octet instead of being refused as a fourth digit.
        QTest::newRow("first field, cursor at the end")
            << "192.168.1.1" << 0 << false << "10.20.30.40"
            << "10.20.30.40";
        // Typing starts in field 1, but four octets make a whole address, so 10 has to end up in
        // field 0 and not stay in field 1.
        QTest::newRow("second field") << "192.168.1.1" << 1 << true << "10.20.30.40"
                                      << "10.20.30.40";
        QTest::newRow("third field") << "192.168.1.1" << 2 << true << "127.0.0.1"
                                     << "127.0.0.1";
        QTest::newRow("last field, cursor at the end") << "192.168.1.1" << 3 << false << "127.0.0.1"
                                                       << "127.0.0.1";
        QTest::newRow("empty editor, last field") << "" << 3 << false << "172.16.5.200"
                                                  << "172.16.5.200";
        // 192 and 168 each move the cursor on at their third digit. The first dot then meets the
        // empty field 2 and is absorbed, the 1 goes in there, and the second dot leads to field 3.
        QTest::newRow("octets ended by the cursor moving on") << "" << 0 << false << "192168.1.1"
                                                              << "192.168.1.1";
        // 30 moves on by itself, and since nothing more is typed, the last field keeps its old 1.
        QTest::newRow("three octets, no last dot, from the first field")
            << "192.168.1.1" << 0 << true << "10.20.30"
            << "10.20.30.1";
        // Two octets are not a whole address, so they stay where they were typed: 7 in field 2 and
        // 9 in field 3, with 192.168 kept in front.
        QTest::newRow("two octets from the third field") << "192.168.1.1" << 2 << true << "7.9"
                                                         << "192.168.7.9";
        // The first octet moves the cursor on by itself: the dot after it ends that octet
        // and the next one goes into the field the cursor is already in.
        QTest::newRow("two octets, the first moving on by itself")
            << "10.20.30.40" << 0 << true << "192.168"
            << "192.168.30.40";
    }
    void typingAWholeAddress()
    {
        QFETCH(QString, before);
        QFETCH(int, field);
        QFETCH(bool, selected);
        QFETCH(QString, keys);
        tvtest::ScriptedInteraction ui;
        QWidget w;
        QIPLineEdit edit(&w);
        // setText refuses an empty address and shows a message, so a row with an empty "before"
        // uses the new editor as it is.
        if (!before.isEmpty())
            QVERIFY(edit.setText(before));
        QVERIFY(showActive(w));
        QTest::mouseClick(edit.field(field), Qt::LeftButton);
        TV_TRY_COMPARE(focusedField(edit), field);
        // The click leaves the cursor wherever it landed, so the starting state is fixed here: the
        // whole text selected, or the cursor behind the last digit.
        if (selected)
            edit.field(field)->selectAll();
        else
            edit.field(field)->end(false);
        // A key sent to the window is handed by Qt to the widget with the focus at that moment, so
        // the digits follow the cursor from field to field as they do for a user.
        for (const QChar c : keys)
            QTest::keyClick(w.windowHandle(), c.toLatin1());
        QTEST(edit.text(), "textAfter");
        QVERIFY(ui.shown().isEmpty());
    }

    // Setting an address moves no focus, in this editor or in another one: a dialog keeps
    // a second editor in step while the user types in the first.
    void settingMovesNoFocus()
    {
        tvtest::ScriptedInteraction ui;
        QWidget w;
        QIPLineEdit typed(&w);
        QIPLineEdit kept(&w);
        QVERIFY(typed.setText(QStringLiteral("192.168.1.1")));
        QVERIFY(kept.setText(QStringLiteral("192.168.1.255")));
        connect(&typed, &QIPLineEdit::textChanged, &kept, [&] {
            const QString t = typed.text();
            kept.setText(t.left(t.lastIndexOf(QLatin1Char('.'))) + QStringLiteral(".255"));
        });
        QVERIFY(showActive(w));
        // The double click selects the old 192, so that 127 replaces it.
        QTest::mouseDClick(typed.field(0), Qt::LeftButton);
        TV_TRY_COMPARE(focusedField(typed), 0);
        for (const QChar c : QStringLiteral("127"))
            QTest::keyClick(w.windowHandle(), c.toLatin1());
        // The third digit completes 127 and moves the cursor on; this is the one focus change
        // expected.
        QCOMPARE(focusedField(typed), 1);
        QCOMPARE(kept.text(), QStringLiteral("127.168.1.255"));
        // Repeats the check with a direct call from outside, when no key is being handled.
        QVERIFY(kept.setText(QStringLiteral("10.20.30.255")));
        QCOMPARE(focusedField(typed), 1);
        QCOMPARE(focusedField(kept), -1);
    }

    // The next field gets its text selected, so typing there replaces it.
    void movingOnSelectsTheNextField()
    {
        QWidget w;
        QIPLineEdit edit(&w);
        QVERIFY(showActive(w));
        // Written through the field itself, because the editor's own setText takes whole addresses
        // and the other fields are to stay empty.
        edit.field(1)->setText(QStringLiteral("168"));
        edit.field(0)->setFocus();
        TV_TRY_COMPARE(focusedField(edit), 0);
        // 26 is complete after two digits, which triggers the move.
        QTest::keyClicks(edit.field(0), QStringLiteral("26"));
        QCOMPARE(focusedField(edit), 1);
        QCOMPARE(edit.field(1)->selectedText(), QStringLiteral("168"));
    }

    void keys_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("focusAfter");
        QTest::addColumn<int>("cursorAfter");   // in the field with the focus
        QTest::addColumn<QString>("textAfter"); // the whole address
        // At the start of a field Backspace only moves: the cursor lands behind the 8 of 168, at
        // position 3, and no digit is deleted.
        QTest::newRow("Backspace at 0 of field 2")
            << 2 << 0 << int(Qt::Key_Backspace) << 1 << 3 << "192.168.1.7";
        // The cursor stands behind the 1, so the digit goes and the field is left empty. Emptying
        // a field does not move the focus back.
        QTest::newRow("Backspace inside field 2")
            << 2 << 1 << int(Qt::Key_Backspace) << 2 << 0 << "192.168..7";
        // There is no field before field 0, so nothing changes.
        QTest::newRow("Backspace at 0 of field 0")
            << 0 << 0 << int(Qt::Key_Backspace) << 0 << 0 << "192.168.1.7";
        QTest::newRow("Left at 0 of field 1")
            << 1 << 0 << int(Qt::Key_Left) << 0 << 3 << "192.168.1.7";
        QTest::newRow("Left inside field 1")
            << 1 << 2 << int(Qt::Key_Left) << 1 << 1 << "192.168.1.7";
        QTest::newRow("Right at the end of field 1")
            << 1 << 3 << int(Qt::Key_Right) << 2 << 0 << "192.168.1.7";
        // The 7 is one digit long, so position 1 is its end, and no field follows to move to.
        QTest::newRow("Right at the end of field 3")
            << 3 << 1 << int(Qt::Key_Right) << 3 << 1 << "192.168.1.7";
    }
    void keys()
    {
        QFETCH(int, field);
        QFETCH(int, cursor);
        QFETCH(int, key);
        tvtest::ScriptedInteraction ui;
        QWidget w;
        QIPLineEdit edit(&w);
        QVERIFY(edit.setText(QStringLiteral("192.168.1.7")));
        QVERIFY(showActive(w));
        edit.field(field)->setFocus();
        TV_TRY_COMPARE(focusedField(edit), field);
        // Placed after the focus has arrived, so that a cursor move or selection made on gaining
        // the focus cannot upset the starting position.
        edit.field(field)->setCursorPosition(cursor);
        QTest::keyClick(edit.field(field), Qt::Key(key));
        QTEST(focusedField(edit), "focusAfter");
        // Needed as a variable because it picks the field whose cursor is read: for Left at 0 of
        // field 1 that is field 0, with the cursor at 3.
        QFETCH(int, focusAfter);
        QTEST(edit.field(focusAfter)->cursorPosition(), "cursorAfter");
        QTEST(edit.text(), "textAfter");
    }

    void setText_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<QString>("textAfter");
        QTest::addColumn<int>("signals"); // textChanged() emitted
        QTest::newRow("into an empty editor") << ""
                                              << "10.0.0.1" << true << "10.0.0.1" << 1;
        QTest::newRow("one field differs") << "10.0.0.1"
                                           << "10.0.0.2" << true << "10.0.0.2" << 1;
        QTest::newRow("three fields differ") << "10.0.0.1"
                                             << "192.168.1.1" << true << "192.168.1.1" << 3;
        QTest::newRow("the same address") << "10.0.0.1"
                                          << "10.0.0.1" << true << "10.0.0.1" << 0;
        // The zeros are kept as given, not reduced to 10.1.0.255.
        QTest::newRow("leading zeros") << ""
                                       << "010.001.000.255" << true << "010.001.000.255" << 1;
        // A refused address leaves the old one in place and emits nothing.
        QTest::newRow("empty text") << "10.0.0.1"
                                    << "" << false << "10.0.0.1" << 0;
        QTest::newRow("three parts") << "10.0.0.1"
                                     << "10.0.0" << false << "10.0.0.1" << 0;
    }
    void setText()
    {
        QFETCH(QString, before);
        QFETCH(QString, address);
        tvtest::ScriptedInteraction ui;
        QIPLineEdit edit;
        // Four empty fields read as the three dots between them, not as an empty string.
        QCOMPARE(edit.text(), QStringLiteral("..."));
        if (!before.isEmpty())
            QVERIFY(edit.setText(before));
        // Created after the starting address is set, so that its signals are not counted.
        QSignalSpy changed(&edit, &QIPLineEdit::textChanged);
        QTEST(edit.setText(address), "taken");
        QTEST(edit.text(), "textAfter");
        QTEST(int(changed.count()), "signals");
        QFETCH(bool, taken);
        // An accepted address shows no message, and a refused one shows exactly one.
        QCOMPARE(ui.messageTexts(),
                 taken ? QStringList()
                       : QStringList{QStringLiteral("Your IP Address is Invalid!")});
        if (!taken)
            QCOMPARE(ui.shown().last().title, QStringLiteral("Attention"));
    }

    // A whole address pasted into one field never brings its dots: the field keeps at
    // most one octet and the other fields stay as they were.
    void pastingAnAddressKeepsOneOctet()
    {
        QWidget w;
        QIPLineEdit edit(&w);
        QVERIFY(showActive(w));
        edit.field(0)->setFocus();
        TV_TRY_COMPARE(focusedField(edit), 0);
        edit.field(0)->insert(QStringLiteral("192.168.1.1"));
        QCOMPARE(edit.text(), QStringLiteral("192..."));
    }
};

TV_TEST_CLASS(TestIpEditor)
#include "tst_ipeditor.moc"
