/*
 * Checks the Modbus RTU and TCP table dialogs and the text rules behind them on an RZ30 project,
 * without a main window. The PLC and project singletons are built before each test and destroyed
 * after it, so a list stored by Confirm cannot reach the next test. The rule tests call plain
 * functions, while the table tests drive real dialogs by cell edits and button slots. They then
 * look at the cell texts, the messages recorded by ScriptedInteraction and the lists held by
 * specificPLC. Answers to file and question boxes have to be queued before the call that opens
 * them.
 */
#include "modbustabledlg.h"
#include "plc.h"
#include "project.h"
#include "scriptedinteraction.h"
#include "testregistry.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The dialogs store into specificPLC::instance(), so the PLC object has to exist before a test
// creates one. It is made first and the project second, both for the same model.
void fixture()
{
    specificPLC::createInstance(QStringLiteral("RZ30"));
    specificPLC::instance()->setModel(QStringLiteral("RZ30"), QStringLiteral("RZ series/RZ30"));
    project::createInstance();
    project::instance()->initProject(QString(), QStringLiteral("RZ30"), 0, QStringLiteral("32"),
                                     QString());
}

// Destroys the two singletons in the reverse order of fixture. The dialogs are locals of the test
// functions, so they are already gone when this runs.
void teardown()
{
    project::destroyInstance();
    specificPLC::destroyInstance();
}

// Types into a cell as the user does: the cell-changed rule runs.
void type(QTableWidget *t, int row, int column, const QString &text)
{
    // The row must have been added before, since item() returns null for a cell without an item.
    // The text has to differ from the present one, because Qt reports no change for an equal text
    // and the rule would not run.
    t->setCurrentCell(row, column);
    t->item(row, column)->setText(text);
}

// Looks for the exact text among the messages shown since ui was created. Messages are not used up
// by a match, so a second check for the same text in one test would find the first message again.
bool warned(const tvtest::ScriptedInteraction &ui, const QString &text)
{
    for (const auto &s : ui.shown())
        if (s.call == QLatin1String("message") && s.text == text)
            return true;
    return false;
}

} // namespace

class TestModbusRules : public QObject
{
    Q_OBJECT
private slots:
    void init() { fixture(); }
    void cleanup() { teardown(); }

    // Each row names the rule to call, its input and the expected verdict. The function column
    // matters for the length rule alone, and the out column of a refused address or device is left
    // empty because it is not compared.
    void checks_data()
    {
        QTest::addColumn<QString>("check");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("function");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("out");
        // Leading zeros are dropped part by part: 01 and 001 both become 1.
        QTest::newRow("ip normalised") << "ip"
                                       << "192.168.01.001"
                                       << "" << true << "192.168.1.1";
        // One above 255, the highest value a part of an address can have.
        QTest::newRow("ip 256") << "ip"
                                << "192.168.1.256"
                                << "" << false << "";
        QTest::newRow("ip three parts") << "ip"
                                        << "192.168.1"
                                        << "" << false << "";
        QTest::newRow("ip empty part") << "ip"
                                       << "192.168..1"
                                       << "" << false << "";
        QTest::newRow("ip letters") << "ip"
                                    << "a.b.c.d"
                                    << "" << false << "";
        QTest::newRow("ip negative") << "ip"
                                     << "-1.2.3.4"
                                     << "" << false << "";
        // Lower case is accepted and the device comes back in upper case.
        QTest::newRow("bit m5") << "bit"
                                << "m5"
                                << "" << true << "M5";
        QTest::newRow("bit X0") << "bit"
                                << "X0"
                                << "" << false << "";
        QTest::newRow("bit D100") << "bit"
                                  << "D100"
                                  << "" << false << "";
        QTest::newRow("bit lone M") << "bit"
                                    << "M"
                                    << "" << false << "";
        // The letter is valid for a bit device here and only the number is out of range, so this
        // row tests the range and not the letter.
        QTest::newRow("bit S beyond") << "bit"
                                      << "S999999"
                                      << "" << false << "";
        // Both corrections at once: the letter is raised and the leading zero dropped, d0200 to
        // D200.
        QTest::newRow("word d0200") << "word"
                                    << "d0200"
                                    << "" << true << "D200";
        QTest::newRow("word M0") << "word"
                                 << "M0"
                                 << "" << false << "";
        // The length limit depends on the function. 2000 is the last length accepted for coils and
        // 2001 falls back to 1; for registers the same border lies between 125 and 126.
        QTest::newRow("len coil 2000") << "len"
                                       << "2000"
                                       << "Coil readout" << true << "2000";
        QTest::newRow("len coil 2001") << "len"
                                       << "2001"
                                       << "Coil readout" << false << "1";
        QTest::newRow("len keep 125") << "len"
                                      << "125"
                                      << "Keep register readout" << true << "125";
        QTest::newRow("len keep 126") << "len"
                                      << "126"
                                      << "Keep register readout" << false << "1";
        QTest::newRow("len batch coil 1968") << "len"
                                             << "1968"
                                             << "Batch coil writing" << true << "1968";
        QTest::newRow("len batch reg 124") << "len"
                                           << "124"
                                           << "Batch Register Writing" << false << "1";
        // The single writes take no length, so 0 is the accepted value and also the fallback: 5
        // and the text x both turn into 0, where the other functions fall back to 1.
        QTest::newRow("len single 0") << "len"
                                      << "0"
                                      << "Single coil writing" << true << "0";
        QTest::newRow("len single 5") << "len"
                                      << "5"
                                      << "Single coil writing" << false << "0";
        QTest::newRow("len single text") << "len"
                                         << "x"
                                         << "Single register write" << false << "0";
        // The function may be given by its Chinese name too. It has the same limit as the English
        // register readout, so 126 is refused again.
        QTest::newRow("len chinese function") << "len"
                                              << "126"
                                              << "读保持寄存器" << false << "1";
    }
    void checks()
    {
        QFETCH(QString, check);
        QFETCH(QString, text);
        QFETCH(QString, function);
        QFETCH(bool, ok);
        QFETCH(QString, out);
        QString got;
        bool result = false;
        if (check == QLatin1String("ip"))
            result = modbusrules::checkIpAddress(text, got);
        else if (check == QLatin1String("bit"))
            result = modbusrules::checkBitDevice(text, got);
        else if (check == QLatin1String("word"))
            result = modbusrules::checkWordDevice(text, got);
        else
            result = modbusrules::checkDataLength(function, text, got);
        // The output is compared after success, and for the length rule after a refusal as well,
        // because that rule then still delivers the fallback the cell will show.
        QCOMPARE(result, ok);
        if (ok || check == QLatin1String("len"))
            QCOMPARE(got, out);
    }

    void comboIndexBothLanguages()
    {
        QCOMPARE(modbusrules::comboIndexOfText("trigger"), 1);
        // This index is the position in the function list; the single register write that
        // cellRulesAndFallbacks selects stands at 5 in the same list.
        QCOMPARE(modbusrules::comboIndexOfText("Batch Register Writing"), 7);
        QCOMPARE(modbusrules::comboIndexOfText(QString::fromUtf8("写多个线圈")), 6);
        // Unknown text gives 0 and not -1, so the result can be used as a combo index without a
        // check.
        QCOMPARE(modbusrules::comboIndexOfText("other"), 0);
    }

    // Rows ending .10, .2, .2 with triggers empty, S1, M3 sort as .2 M3, .2 S1, .10.
    void sortModbusList()
    {
        QList<ModbusInfo> list;
        for (const auto &[ip, trigger] : {std::pair<const char *, const char *>{"192.168.1.10", ""},
                                          {"192.168.1.2", "S1"},
                                          {"192.168.1.2", "M3"}}) {
            ModbusInfo m;
            m.slaveIp = QLatin1String(ip);
            m.trigger = QLatin1String(trigger);
            list << m;
        }
        // Sorts in place. Compared as text, .10 would come before .2, so the address order here is
        // numeric; rows of one address are then ordered by trigger, M3 before S1.
        modbusTcpConfigDlg::sortModbusList(list);
        QCOMPARE(list.at(0).trigger, QStringLiteral("M3"));
        QCOMPARE(list.at(1).trigger, QStringLiteral("S1"));
        QCOMPARE(list.at(2).slaveIp, QStringLiteral("192.168.1.10"));
    }
};

TV_TEST_CLASS(TestModbusRules)

class TestModbusTcpTable : public QObject
{
    Q_OBJECT
private slots:
    void init() { fixture(); }
    void cleanup() { teardown(); }

    // The whole excess comes off one count: 5,2,3,1 -> 5,0,0,0 and 4,4,1,1 -> 4,2,1,0.
    void updateConnectionCounts_data()
    {
        QTest::addColumn<int>("masters");
        QTest::addColumn<QList<int>>("fields");
        QTest::addColumn<QList<int>>("expected");
        // The first field is given as 0 because the number of masters is taken from the table.
        // Five masters make 5 + 2 + 3 + 1 = 11, three over the limit of 8, and the other three
        // counts end at 0.
        QTest::newRow("5,2,3,1") << 5 << QList<int>{0, 2, 3, 1} << QList<int>{5, 0, 0, 0};
        // Here the total is 10, two too many: the last count drops from 1 to 0, the second from 4
        // to 2, and the third keeps its 1.
        QTest::newRow("4,4,1,1") << 4 << QList<int>{0, 4, 1, 1} << QList<int>{4, 2, 1, 0};
        // Again two too many, but the last count is already 0, so only the second changes, from 4
        // to 2, and the total is exactly 8.
        QTest::newRow("3,4,3,0") << 3 << QList<int>{0, 4, 3, 0} << QList<int>{3, 2, 3, 0};
    }
    void updateConnectionCounts()
    {
        QFETCH(int, masters);
        QFETCH(QList<int>, fields);
        QFETCH(QList<int>, expected);
        modbusTcpConfigDlg dlg(QStringLiteral("Ethernet TCP Config"), nullptr);
        // A title without a digit at its end stands for port 1.
        QCOMPARE(dlg.portNumber(), QStringLiteral("1"));
        for (int i = 0; i < masters; ++i)
            dlg.onAddButtonClicked();
        for (int i = 0; i < masters; ++i)
            dlg.table()->item(i, 2)->setText(QStringLiteral("10.0.0.%1").arg(i + 1));
        // The counts are filled in after the rows, because adding a row already updates the master
        // field by itself.
        for (int i = 0; i < 4; ++i)
            dlg.countField(i)->setText(QString::number(fields.at(i)));
        dlg.updateConnectionCounts();
        for (int i = 0; i < 4; ++i)
            QCOMPARE(dlg.countField(i)->text().toInt(), expected.at(i));
    }

    void cellRulesAndFallbacks()
    {
        tvtest::ScriptedInteraction ui;
        modbusTcpConfigDlg dlg(QStringLiteral("Ethernet TCP Config2"), nullptr);
        QCOMPARE(dlg.portNumber(), QStringLiteral("2"));
        QTableWidget *t = dlg.table();
        // The button is found by its caption and clicked, so its connection is tested along with
        // the row it adds.
        QTest::mouseClick(dlg.button(QStringLiteral("Newly added")), Qt::LeftButton);
        // The column numbers used below follow this row: 2 address, 3 mode, 4 function, 5 trigger,
        // 6 register, 7 length, 8 buffer, 9 port, 10 station.
        QCOMPARE(dlg.rowTexts(0),
                 (QStringList{"slave", "Modbus TCP", "192.168.1.1", "trigger", "Coil readout", "M0",
                              "0", "1", "D200", "502", "255"}));
        QCOMPARE(dlg.countField(0)->text(), QStringLiteral("1"));
        type(t, 0, 2, QStringLiteral("192.168.1.256"));
        QVERIFY(warned(ui, QStringLiteral("Invalid input !")));
        QCOMPARE(t->item(0, 2)->text(), QStringLiteral("192.168.1.1"));
        // 65536 is one more than a 16-bit port number can hold, so the cell returns to 502. The
        // station below is treated alike: 256 does not fit into a byte and gives 255.
        type(t, 0, 9, QStringLiteral("65536"));
        QCOMPARE(t->item(0, 9)->text(), QStringLiteral("502"));
        type(t, 0, 10, QStringLiteral("256"));
        QCOMPARE(t->item(0, 10)->text(), QStringLiteral("255"));
        // The function editor over column 4: single register write turns the length to 0.
        type(t, 0, 7, QStringLiteral("10"));
        // The editor acts on the current cell, so that has to be set before the index changes.
        t->setCurrentCell(0, 4);
        dlg.functionEditor()->setCurrentIndex(5);
        QCOMPARE(t->item(0, 7)->text(), QStringLiteral("0"));
        // Back to the first function, where a length of 0 is not allowed. The cell gets the
        // fallback 1 and not the 10 typed earlier, since the old length is not kept.
        dlg.functionEditor()->setCurrentIndex(0);
        QCOMPARE(t->item(0, 7)->text(), QStringLiteral("1"));
        t->setCurrentCell(0, 3);
        // Index 0 is the mode without a trigger, so the trigger cell is emptied. A device typed
        // there afterwards is discarded for as long as that mode is set.
        dlg.modeEditor()->setCurrentIndex(0);
        QCOMPARE(t->item(0, 5)->text(), QString());
        type(t, 0, 5, QStringLiteral("M1"));
        QCOMPARE(t->item(0, 5)->text(), QString());
    }

    // The five Confirm steps, each stopping with its message; the last one stores.
    void confirmSteps()
    {
        tvtest::ScriptedInteraction ui;
        modbusTcpConfigDlg dlg(QStringLiteral("Ethernet TCP Config"), nullptr);
        QTableWidget *t = dlg.table();
        dlg.onAddButtonClicked();
        dlg.onAddButtonClicked();
        // Only the address changes. Both rows keep the default trigger M0, which is what the first
        // Confirm objects to.
        type(t, 1, 2, QStringLiteral("192.168.1.6"));
        // 1: both rows triggered by M0 under different addresses.
        dlg.onOkButtonClicked();
        QVERIFY(warned(ui, "No 1 and No 2, Different slave stations cannot \nuse the same "
                           "trigger element !"));
        type(t, 1, 5, QStringLiteral("M1"));
        // 3: the master field is not the number of addresses.
        dlg.countField(0)->setText(QStringLiteral("5"));
        dlg.onOkButtonClicked();
        QVERIFY(warned(ui, QStringLiteral("The master station number is error !")));
        // 4: more than 8 connections.
        dlg.countField(0)->setText(QStringLiteral("2"));
        // With the two masters this makes 2 + 4 + 3 = 9, one above the limit.
        dlg.countField(1)->setText(QStringLiteral("4"));
        dlg.countField(2)->setText(QStringLiteral("3"));
        dlg.onOkButtonClicked();
        QVERIFY(warned(ui, QStringLiteral("The maximum number of connections is 8 !")));
        // 5: no monitoring connection, answered No.
        dlg.countField(2)->setText(QStringLiteral("0"));
        // Queued before Confirm, which asks the question while it runs. No has to leave the dialog
        // unconfirmed.
        ui.answerButton(QMessageBox::No);
        dlg.onOkButtonClicked();
        // The dialog was never executed, and QDialog starts with a result equal to Rejected. The
        // check therefore means that Confirm has not accepted it, and the empty list below shows
        // that nothing was stored either.
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
        ProtocolConnections counts;
        QList<ModbusInfo> rows;
        specificPLC::instance()->getProtocolConnections1(counts, rows);
        QVERIFY(rows.isEmpty());
        // 2 + 4 + 2 = 8 is exactly the limit and passes, and with monitoring connections present
        // no question comes up.
        dlg.countField(2)->setText(QStringLiteral("2"));
        dlg.onOkButtonClicked();
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        specificPLC::instance()->getProtocolConnections1(counts, rows);
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(1).slaveIp, QStringLiteral("192.168.1.6"));
        // The second count field is stored as slave and the third as monitor.
        QCOMPARE(counts.slave, 4);
        QCOMPARE(counts.monitor, 2);
    }

    void nineRowsOfOneAddressFail()
    {
        tvtest::ScriptedInteraction ui;
        modbusTcpConfigDlg dlg(QStringLiteral("Ethernet TCP Config"), nullptr);
        for (int i = 0; i < 9; ++i)
            dlg.onAddButtonClicked();
        int master = -1;
        // The check is called directly, so the message can only come from this step of Confirm.
        // The argument is an output whose value does not matter after a refusal.
        QVERIFY(!dlg.checkMasterConnections(master));
        QVERIFY(
            warned(ui, QStringLiteral("The number of 192.168.1.1 connections is greater than 8!")));
    }
};

TV_TEST_CLASS(TestModbusTcpTable)

class TestModbusRtuTable : public QObject
{
    Q_OBJECT
private slots:
    void init() { fixture(); }
    void cleanup() { teardown(); }

    void rowsAndRules()
    {
        tvtest::ScriptedInteraction ui;
        modbusRtuConfigDlg dlg(QStringLiteral("COM1 Modbus RTU"), nullptr);
        // The port digit is taken from the title and reappears in column 9 of the rows added
        // below.
        QCOMPARE(dlg.portDigit(), QStringLiteral("1"));
        QTableWidget *t = dlg.table();
        dlg.onAddButtonClicked();
        type(t, 0, 2, QStringLiteral("007"));
        QCOMPARE(t->item(0, 2)->text(), QStringLiteral("7"));
        dlg.onAddButtonClicked();
        // A row added at the end takes over the station of the row already there, 7 here, and not
        // the default 1.
        QCOMPARE(t->item(1, 2)->text(), QStringLiteral("7"));
        QCOMPARE(t->item(1, 9)->text(), QStringLiteral("1"));
        // Modbus stations end at 247. The refused cell falls back to the default 1, not to the 7
        // it held before.
        type(t, 1, 2, QStringLiteral("248"));
        QCOMPARE(t->item(1, 2)->text(), QStringLiteral("1"));
        // Blanks around a number are removed, not refused.
        type(t, 1, 6, QStringLiteral(" 12 "));
        QCOMPARE(t->item(1, 6)->text(), QStringLiteral("12"));
        // The host buffer needs a word device. M0 is a bit device, so the default D200 replaces
        // it.
        type(t, 1, 8, QStringLiteral("M0"));
        QCOMPARE(t->item(1, 8)->text(), QStringLiteral("D200"));
        type(t, 1, 5, QStringLiteral("m10"));
        QCOMPARE(t->item(1, 5)->text(), QStringLiteral("M10"));
        // Insert works at the current row, so the new row becomes row 0. It has the default
        // station 1, where Add took over the 7.
        t->setCurrentCell(0, 0);
        dlg.onInsertButtonClicked();
        QCOMPARE(t->item(0, 2)->text(), QStringLiteral("1"));
        // Up on the first row changes nothing; Down swaps texts.
        const QStringList first = dlg.rowTexts(0);
        dlg.onUpButtonClicked();
        QCOMPARE(dlg.rowTexts(0), first);
        dlg.onDownButtonClicked();
        QCOMPARE(dlg.rowTexts(1), first);
        // 100 rows at most.
        while (t->rowCount() < 100)
            dlg.onAddButtonClicked();
        // Add and Insert are both tried at the limit, and neither may bring row 101.
        dlg.onAddButtonClicked();
        dlg.onInsertButtonClicked();
        QCOMPARE(t->rowCount(), 100);
        QVERIFY(warned(ui, QStringLiteral("The maximum number of config is 100.")));
    }

    // Export then import: 5 + n CR LF lines, a comma kept by quoting, the same texts
    // back; another port's file asks first; a 4-line file is refused.
    void csvRoundTrip()
    {
        QTemporaryDir dir;
        const QString path = dir.path() + QStringLiteral("/com.csv");
        tvtest::ScriptedInteraction ui;
        QStringList exported;
        {
            // This dialog lives only inside the block and is never confirmed, so its rows can
            // reach the later dialogs through the file alone.
            modbusRtuConfigDlg dlg(QStringLiteral("COM2 Modbus RTU"), nullptr);
            dlg.onAddButtonClicked();
            dlg.onAddButtonClicked();
            dlg.onAddButtonClicked();
            dlg.table()->item(1, 0)->setText(QStringLiteral("pump, left"));
            for (int r = 0; r < 3; ++r)
                exported << dlg.rowTexts(r).join(QLatin1Char('|'));
            // The path answers the file dialog and has to be queued before Export opens it.
            ui.answerText(path);
            dlg.onExportButtonClicked();
        }
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        f.close();
        // Five head lines and three rows, each ended by CR LF, so the last row has its line end
        // too.
        QCOMPARE(bytes.count("\r\n"), 5 + 3);
        QVERIFY(bytes.endsWith("\r\n"));
        QVERIFY(bytes.contains("\"pump, left\""));

        modbusRtuConfigDlg same(QStringLiteral("COM2 Modbus RTU"), nullptr);
        ui.answerText(path);
        // The file was written for the same port, so no question is queued here and none is
        // expected.
        same.onImportButtonClicked();
        QCOMPARE(same.table()->rowCount(), 3);
        for (int r = 0; r < 3; ++r)
            QCOMPARE(same.rowTexts(r).join(QLatin1Char('|')), exported.at(r));

        // Another port's dialog asks; No keeps its table, Yes takes the rows as its own.
        modbusRtuConfigDlg other(QStringLiteral("COM1 Modbus RTU"), nullptr);
        ui.answerText(path);
        ui.answerButton(QMessageBox::No);
        other.onImportButtonClicked();
        QCOMPARE(other.table()->rowCount(), 0);
        ui.answerText(path);
        ui.answerButton(QMessageBox::Yes);
        other.onImportButtonClicked();
        QCOMPARE(other.table()->rowCount(), 3);
        // The file holds the digit 2 of its own port in this column. After Yes the rows belong to
        // COM1, so the column has to say 1.
        QCOMPARE(other.table()->item(2, 9)->text(), QStringLiteral("1"));

        // Exporting again gives the same bytes but for the time line.
        const QString path2 = dir.path() + QStringLiteral("/com2.csv");
        ui.answerText(path2);
        same.onExportButtonClicked();
        QFile again(path2);
        QVERIFY(again.open(QIODevice::ReadOnly));
        const QList<QByteArray> a = bytes.split('\n');
        const QList<QByteArray> b = again.readAll().split('\n');
        // Equal line counts are required first, so the index below is valid for both lists.
        QCOMPARE(a.size(), b.size());
        for (int i = 0; i < a.size(); ++i)
            if (i != 3)
                QCOMPARE(b.at(i), a.at(i));

        QFile four(dir.path() + QStringLiteral("/four.csv"));
        QVERIFY(four.open(QIODevice::WriteOnly));
        // Splitting these three CR LF lines gives four parts, the last one empty, which is still
        // less than the five head lines of an export.
        four.write("COM2\r\nPLCType:,RZ30\r\nprojectName:,x\r\n");
        four.close();
        ui.answerText(four.fileName());
        same.onImportButtonClicked();
        QVERIFY(warned(ui, QStringLiteral("Incorrect contents of imported files !")));
        // The refused file must leave the table as it was, with the three rows imported before.
        QCOMPARE(same.table()->rowCount(), 3);
    }

    // A line the import cannot take is skipped and named; the rows after it still come in
    // in order, and a spreadsheet's trailing separator costs no row.
    void importSkipsAndNamesLines()
    {
        QTemporaryDir dir;
        const QString path = dir.path() + QStringLiteral("/com.csv");
        tvtest::ScriptedInteraction ui;
        QStringList exported;
        {
            modbusRtuConfigDlg dlg(QStringLiteral("COM2 Modbus RTU"), nullptr);
            for (int r = 0; r < 3; ++r) {
                dlg.onAddButtonClicked();
                // Each row gets its own name, so a lost or exchanged row shows in the comparison
                // below.
                dlg.table()->item(r, 0)->setText(QStringLiteral("dev%1").arg(r));
                exported << dlg.rowTexts(r).join(QLatin1Char('|'));
            }
            ui.answerText(path);
            dlg.onExportButtonClicked();
        }
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Splitting at the line feed leaves the carriage return at the end of each line, which the
        // edits below have to keep in place.
        QList<QByteArray> lines = f.readAll().split('\n');
        f.close();
        // The extra one is the empty part after the last line feed.
        QCOMPARE(lines.size(), 5 + 3 + 1);
        // Line 7 gets a trailing separator, a short line 8 goes in before the last row.
        lines[6].replace("\r", ",\r");
        lines.insert(7, "dev9,1\r");
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(lines.join('\n'));
        f.close();

        modbusRtuConfigDlg same(QStringLiteral("COM2 Modbus RTU"), nullptr);
        // The table is filled beforehand to show that an import replaces the rows: three remain,
        // not eight.
        for (int r = 0; r < 5; ++r)
            same.onAddButtonClicked();
        ui.answerText(path);
        same.onImportButtonClicked();
        QCOMPARE(same.table()->rowCount(), 3);
        for (int r = 0; r < 3; ++r)
            QCOMPARE(same.rowTexts(r).join(QLatin1Char('|')), exported.at(r));
        QVERIFY2(warned(ui, QStringLiteral("These lines of %1 do not hold the 10 fields of a row "
                                           "and were skipped: 8.")
                                .arg(path)),
                 qPrintable(ui.messageTexts().join('\n')));
    }

    // Confirm checks imported texts too, then triggers, then stores the port's list.
    void confirmStores()
    {
        tvtest::ScriptedInteraction ui;
        modbusRtuConfigDlg dlg(QStringLiteral("COM0 Modbus RTU"), nullptr);
        QTableWidget *t = dlg.table();
        // The five rows begin with the same station and the same trigger M0. The edits below leave
        // M0 only in the second and the fifth row, which get stations 3 and 4 and so clash.
        for (int i = 0; i < 5; ++i)
            dlg.onAddButtonClicked();
        type(t, 1, 2, QStringLiteral("3"));
        type(t, 4, 2, QStringLiteral("4"));
        for (int r : {0, 2, 3})
            type(t, r, 5, QStringLiteral("M%1").arg(r + 10));
        dlg.onOkButtonClicked();
        // The message counts rows from 1, so indexes 1 and 4 appear as No 2 and No 5.
        QVERIFY(warned(ui, "No 2 and No 5, Different slave stations cannot \nuse the same "
                           "trigger element !"));
        // Now both rows with M0 address station 3, and one station may use a trigger more than
        // once.
        type(t, 4, 2, QStringLiteral("3"));
        {
            // A text no rule saw, as an import leaves it.
            QSignalBlocker block(t);
            // Typed normally, 300 would be corrected at once. With the table's signals blocked it
            // stays in the cell, and only Confirm's own check can find it.
            t->item(2, 2)->setText(QStringLiteral("300"));
        }
        dlg.onOkButtonClicked();
        // The dialog has not been accepted, so the invalid station was caught before anything else
        // could finish.
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
        type(t, 2, 2, QStringLiteral("3"));
        dlg.onOkButtonClicked();
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QList<ModbusRtuItem> rows;
        // The title names COM0, so the list has to appear in that port's store.
        specificPLC::instance()->getCom0ModbusRtuList(rows);
        QCOMPARE(rows.size(), 5);
        // Index 2 of the stored fields is the station column, here with the 3 typed last into the
        // fifth row.
        QCOMPARE(rows.at(4).fields[2], QStringLiteral("3"));
    }
};

TV_TEST_CLASS(TestModbusRtuTable)

#include "tst_modbustables.moc"
