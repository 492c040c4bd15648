// The Information Output dock: error lines and where a double click on them leads.
#include "outputdock.h"

#include "plc.h"
#include "testregistry.h"

#include <QListWidget>
#include <QMainWindow>
#include <QSignalSpy>
#include <QTest>

class TestOutputDock : public QObject
{
    Q_OBJECT
private slots:
    // The controller model object is global; removing it lets the next row create one for its own
    // model.
    void cleanup() { specificPLC::destroyInstance(); }

    void errorLinePositions_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QStringList>("lines"); // "!" marks an error line
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("title");
        QTest::newRow("brackets") << "RZ30"
                                  << QStringList{"SBR_1.pgm", "!Row [12] column [3] error:"} << 12
                                  << 3 << "SBR_1";
        // The misspelt word changes nothing: the position comes from the brackets.
        QTest::newRow("cloumn spelling")
            << "RZ30" << QStringList{"head", "MAIN.pgm", "!Row [4] cloumn [7] error: "} << 4 << 7
            << "MAIN";
        // The search goes upwards from the error line, so SBR_2.pgm is met before MAIN.pgm, and
        // the plain line between is passed over.
        QTest::newRow("nearest program line")
            << "RZ30"
            << QStringList{"MAIN.pgm", "!x", "SBR_2.pgm", "plain", "!Row [1] column [2] error:"}
            << 1 << 2 << "SBR_2";
        // With no ".pgm" line above, the text of the top line becomes the title.
        QTest::newRow("no program line: first row")
            << "RZ30" << QStringList{"Compile message", "other", "!Row [5] column [6] error:"} << 5
            << 6 << "Compile message";
        QTest::newRow("brackets without numbers")
            << "RZ30" << QStringList{"A.pgm", "!Row [x] column [y] error:"} << -1 << 1 << "A";
        QTest::newRow("one bracket pair")
            << "RZ30" << QStringList{"A.pgm", "!Row [9] error"} << 9 << 1 << "A";
        // The digits of the second comma field are joined: "a1b2c" gives 12.
        QTest::newRow("comma form")
            << "RZ30" << QStringList{"A.pgm", "!Line, a1b2c, rest"} << 12 << -1 << "A";
        QTest::newRow("comma form without digits")
            << "RZ30" << QStringList{"A.pgm", "!Line, none"} << 0 << -1 << "A";
        QTest::newRow("neither brackets nor comma")
            << "RZ30" << QStringList{"A.pgm", "!Subroutine X is missing ."} << -1 << 1 << "A";
        // Nothing stands above the error, so the title is empty.
        QTest::newRow("first row")
            << "RZ30" << QStringList{"!Row [2] column [3] error:"} << 2 << 3 << "";
        // On RZ50 the title is put together from model, program and network: "RZ50", "MAIN" and 3
        // give "RZ50_MAIN_3".
        QTest::newRow("RZ50 network")
            << "RZ50" << QStringList{"MAIN.pgm", "Network 3, LD", "!Row [2] column [4] error:"} << 2
            << 4 << "RZ50_MAIN_3";
        // The network may stand on the error line itself, and its digits are joined as well: "1x2"
        // gives 12.
        QTest::newRow("RZ50 network on the error line")
            << "RZ50" << QStringList{"FB_1.pgm", "!Network 1x2, Row [0] column [1]"} << 0 << 1
            << "RZ50_FB_1_12";
        QTest::newRow("RZ50 without network")
            << "RZ50" << QStringList{"MAIN.pgm", "!Row [2] column [4] error:"} << 2 << 4 << "MAIN";
        // The same lines as in the RZ50 network row, but on another model the network is left out
        // of the title.
        QTest::newRow("network outside RZ50")
            << "RZ30" << QStringList{"MAIN.pgm", "Network 3, LD", "!Row [2] column [4] error:"} << 2
            << 4 << "MAIN";
    }
    void errorLinePositions()
    {
        QFETCH(QString, model);
        QFETCH(QStringList, lines);
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QString, title);
        // Has to exist before the line is selected, because the model decides the form of the
        // title.
        specificPLC::createInstance(model);
        QMainWindow window;
        OutputDock dock(&window);
        for (const QString &l : lines) {
            // The mark only chooses the method and is cut off, so it is not part of the line's
            // text.
            if (l.startsWith('!'))
                dock.appendError(l.mid(1));
            else
                dock.appendMessage(l);
        }
        QSignalSpy spy(&dock, &OutputDock::convertErrorItemSelect);
        QListWidget *list = dock.listWidget();
        // The error line is the last one in every row. The slot is called directly, without a real
        // double click.
        dock.itemSelected(list->item(list->count() - 1));
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.first().at(0).toInt(), row);
        QCOMPARE(spy.first().at(1).toInt(), column);
        QCOMPARE(spy.first().at(2).toString(), title);
    }

    void linesAndClearing()
    {
        QMainWindow window;
        OutputDock dock(&window);
        QCOMPARE(dock.windowTitle(), QString("Information Output"));
        // With no line to extend, the call does nothing and adds no line either.
        dock.appendToLastLine("(5 Step)");
        QVERIFY(dock.messages().isEmpty());
        dock.appendMessage("Check MAIN");
        dock.appendToLastLine("(5 Step)");
        dock.appendErrors({"e1", "e2"});
        // The appended text is set off by two spaces.
        QCOMPARE(dock.messages(), QStringList({"Check MAIN  (5 Step)", "e1", "e2"}));
        QListWidget *list = dock.listWidget();
        // 0 is the default type of a list item, so plain lines are told from error lines by the
        // type.
        QCOMPARE(list->item(0)->type(), 0);
        QCOMPARE(list->item(1)->type(), int(OutputDock::ErrorLine));
        QCOMPARE(list->item(1)->background().color(), QColor(128, 0, 0));
        QCOMPARE(list->item(1)->foreground().color(), QColor(Qt::white));

        // A plain line leads nowhere.
        QSignalSpy spy(&dock, &OutputDock::convertErrorItemSelect);
        dock.itemSelected(list->item(0));
        QCOMPARE(spy.count(), 0);

        dock.showMessages(false, {"more"});
        // False as first argument keeps the three lines and adds one; true, as below, clears the
        // list first.
        QCOMPARE(dock.messages().size(), 4);
        dock.showMessages(true, {"fresh"});
        QCOMPARE(dock.messages(), QStringList{"fresh"});
        dock.onRightMenuClicked();
        QVERIFY(dock.messages().isEmpty());
        dock.appendMessage("x");
        // A language change empties the dock as well, so old lines do not stay in the former
        // language.
        dock.retranslate();
        QVERIFY(dock.messages().isEmpty());
    }
};

TV_TEST_CLASS(TestOutputDock)
#include "tst_outputdock.moc"
