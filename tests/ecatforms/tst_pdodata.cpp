// The PDO Data tables while the network dialog monitors: rows of the assigned PDOs or of
// a module, the monitor request's bit lengths, received values per type and scale, the
// scale editor over the "Scale" column and the shared column widths.
#include "ecatformsutil.h"
#include "ecatstate.h"
#include "pagetest.h"
#include "testregistry.h"
#include "vl408/vl408pdo.h"

#include <QComboBox>
#include <QHeaderView>
#include <QTableWidget>
#include <QTest>

using namespace pagetest;

namespace {
// A drive in the advanced form, where one PDO per direction is assigned: here "Inputs 1A00" and
// "Outputs 1600", with two entries each.
EtherCATInfo monitoredDrive()
{
    EtherCATInfo s = ecatforms::slave(QStringLiteral("cia402_drive.xml"), 1, 8);
    s.expertMode = 1;
    return s;
}

// A shown page in monitoring state over one drive whose assigned TxPDO holds one entry of
// the given type; the node's tables are shown.
std::unique_ptr<slaveparam> monitoredPage(const QString &type)
{
    EtherCATInfo slave = monitoredDrive();
    // Index 1 is the first real PDO and the first real entry, which becomes table row 0. The type
    // is set before shownPage() because the page works on a copy of this slave.
    slave.devices[1].txPdos[1].entries[1].dataType = type;
    auto page = shownPage({slave}, 0);
    page->setMonitoring(true);
    // The order matters: clearMonitor(false) drops the old rows, the drive's rows are added, and
    // clearMonitor(true) then resets the display but keeps those rows for showMonitorTables().
    page->clearMonitor(false);
    page->addSlaveMonitorRows(0);
    page->clearMonitor(true);
    if (!page->showMonitorTables(0))
        qFatal("no rows to monitor");
    return page;
}

// Presses a cell as a user would. visualItemRect() gives viewport coordinates, so the click goes
// to the viewport and not to the table itself. The cell must hold an item.
void pressCell(QTableWidget *table, int row, int column)
{
    const QRect r = table->visualItemRect(table->item(row, column));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, r.center());
}
} // namespace

class TestPdoData : public QObject
{
    Q_OBJECT

private slots:
    void init() { tv::ecat::resetEditingState(); }
    void cleanup() { tv::ecat::resetEditingState(); }

    void rowsAndRequest()
    {
        auto page = shownPage({monitoredDrive()}, 0);
        page->clearMonitor(false);
        page->addSlaveMonitorRows(0);
        // No module matches "none", yet the call still adds a node with empty rows, so node
        // numbers keep in step with the order of the add calls.
        page->addModuleMonitorRows(QStringLiteral("none"), QStringLiteral("none"), 0);
        QCOMPARE(page->monitoredRows().size(), 2);
        const auto &rows = page->monitoredRows().at(0);
        QCOMPARE(rows.first.size(), 2);  // "Inputs 1A00": the assigned TxPDO
        QCOMPARE(rows.second.size(), 2); // "Outputs 1600"
        QCOMPARE(rows.first.at(1).name, QStringLiteral("Position actual value"));
        QCOMPARE(rows.first.at(1).scale, QStringLiteral("Decimal"));

        PDOWriteData request;
        page->fillMonitorRequest(request);
        // The count covers nodes, not just drives: one drive and one module make 2.
        QCOMPARE(request.slaveCount, 2);
        QCOMPARE(request.pdoTable.size(), 2);
        QCOMPARE(request.pdoTable.at(0).txEntries.size(), 2);
        // In the request an entry's value field carries its bit length: 32 for the position, 16
        // for the control word.
        QCOMPARE(request.pdoTable.at(0).txEntries.at(1).value, 32u);
        QCOMPARE(request.pdoTable.at(0).rxEntries.at(0).value, 16u);
        QVERIFY(request.pdoTable.at(1).txEntries.isEmpty());

        page->clearMonitor(false);
        QVERIFY(page->monitoredRows().isEmpty());
    }

    // A node whose assigned TxPDO has no entries and which has no RxPDO assigned shows no
    // tables; so does a module node that matches no module.
    void nothingToShow()
    {
        EtherCATInfo slave = monitoredDrive();
        // Just the placeholder entry is left, so the PDO is still assigned but gives no rows.
        slave.devices[1].txPdos[1].entries = {EsiEntry()};
        // Clearing sm is what takes away an assignment; the loop starts at 1 because slot 0 is the
        // placeholder.
        for (int p = 1; p < slave.devices[1].rxPdos.size(); ++p)
            slave.devices[1].rxPdos[p].sm.clear();
        auto page = shownPage({slave}, 0);
        page->clearMonitor(false);
        page->addSlaveMonitorRows(0);
        page->addModuleMonitorRows(QStringLiteral("AI"), QStringLiteral("AI-4"), 0);
        QVERIFY(!page->showMonitorTables(0));
        QVERIFY(!page->showMonitorTables(1));
        // Two nodes exist, so 5 is out of range and must be refused like a node without rows.
        QVERIFY(!page->showMonitorTables(5));
    }

    void moduleRows()
    {
        EtherCATInfo slave = monitoredDrive();
        slave.slaveType = 3;
        EsiModule module;
        module.name = QStringLiteral("AI");
        module.type = QStringLiteral("AI-4");
        EsiRxPdo pdo;
        EsiEntry entry;
        entry.name = QStringLiteral("Channel");
        entry.bitLen = QStringLiteral("16");
        // Entries, PDOs and modules all follow the rule that slot 0 is a placeholder. The two real
        // entries give two rows; the empty PDO at the end of rxPdos adds none.
        pdo.entries = {EsiEntry(), entry, entry};
        module.rxPdos = {EsiRxPdo(), pdo, EsiRxPdo()};
        slave.modules = {EsiModule(), module};
        auto page = shownPage({slave}, 0);
        page->clearMonitor(false);
        page->addModuleMonitorRows(QStringLiteral("AI"), QStringLiteral("AI-4"), 0);
        // The name matches but the type does not, and both have to: this node stays empty.
        page->addModuleMonitorRows(QStringLiteral("AI"), QStringLiteral("AO-4"), 0);
        QCOMPARE(page->monitoredRows().at(0).second.size(), 2);
        QVERIFY(page->monitoredRows().at(0).first.isEmpty());
        QVERIFY(page->monitoredRows().at(1).second.isEmpty());
        QVERIFY(page->showMonitorTables(0));
        // Without TxPDO rows the RxPDO table shows its own header.
        QVERIFY(
            child<QTableWidget>(page.get(), "tableWidget_txpdo")->horizontalHeader()->isHidden());
        QVERIFY(
            !child<QTableWidget>(page.get(), "tableWidget_rxpdo")->horizontalHeader()->isHidden());
    }

    void valueFormats_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("hexadecimal");
        QTest::addColumn<QString>("received");
        QTest::addColumn<QString>("shown");
        QTest::newRow("INT -1") << "INT" << false << "65535"
                                << "-1";
        // Hexadecimal shows the bits at the type's width without a sign, so 65535 reads ffff where
        // decimal shows -1.
        QTest::newRow("INT in hex") << "INT" << true << "65535"
                                    << "ffff";
        // 200 does not fit a signed byte, so it wraps: 200 - 256 = -56.
        QTest::newRow("SINT") << "SINT" << false << "200"
                              << "-56";
        QTest::newRow("USINT") << "USINT" << false << "200"
                               << "200";
        // 513 is 0x201; a one-byte type keeps the low byte, 0x01.
        QTest::newRow("USINT low byte") << "USINT" << false << "513"
                                        << "1";
        // 131071 is 0x1ffff, and its low 16 bits are 0xffff, or 65535.
        QTest::newRow("UINT low word") << "UINT" << false << "131071"
                                       << "65535";
        // Read as signed 32 bits, 4294967294 is 2 below 2^32, hence -2.
        QTest::newRow("DINT") << "DINT" << false << "4294967294"
                              << "-2";
        QTest::newRow("UDINT") << "UDINT" << false << "4294967294"
                               << "4294967294";
        // This is 2^64 - 1, the largest unsigned 64-bit value. It is beyond the signed range, so
        // parsing it as signed would fail; the signed 64-bit types below show the same bits as -1.
        QTest::newRow("ULINT") << "ULINT" << false << "18446744073709551615"
                               << "18446744073709551615";
        QTest::newRow("DLINT") << "DLINT" << false << "18446744073709551615"
                               << "-1";
        QTest::newRow("LINT") << "LINT" << false << "18446744073709551615"
                              << "-1";
        QTest::newRow("BOOL as received") << "BOOL" << false << "1"
                                          << "1";
        // Text that cannot be parsed is shown as 0, not left blank or passed through.
        QTest::newRow("not a number") << "INT" << false << "abc"
                                      << "0";
        QTest::newRow("DINT in hex") << "DINT" << true << "4294967295"
                                     << "ffffffff";
    }

    void valueFormats()
    {
        QFETCH(QString, type);
        QFETCH(bool, hexadecimal);
        QFETCH(QString, received);
        QFETCH(QString, shown);
        auto page = monitoredPage(type);
        auto *tx = child<QTableWidget>(page.get(), "tableWidget_txpdo");
        if (hexadecimal) {
            // Column 4 is "Scale". Pressing it opens the editor on Decimal, and one step down
            // picks Hexadecimal, which must reach both the cell and the stored row.
            pressCell(tx, 0, 4);
            auto *box = child<QComboBox>(page.get(), "txScaleBox");
            QVERIFY(box && box->isVisible());
            box->setFocus();
            QTest::keyClick(box, Qt::Key_Down);
            QCOMPARE(tx->item(0, 4)->text(), QStringLiteral("Hexadecimal"));
            QCOMPARE(page->monitoredRows().at(0).first.at(0).scale, QStringLiteral("Hexadecimal"));
        }
        // The assigned TxPDO has two rows, so two values are needed; a list of another length
        // would be ignored. The 7 is filler for row 1.
        page->showTxMonitorValues({received, QStringLiteral("7")});
        QCOMPARE(tx->item(0, 5)->text(), shown);
        // The stored rows keep no values.
        QVERIFY(page->monitoredRows().at(0).first.at(0).value.isEmpty());
    }

    void valuesOfTheWrongCountAreIgnored()
    {
        auto page = monitoredPage(QStringLiteral("UINT"));
        auto *tx = child<QTableWidget>(page.get(), "tableWidget_txpdo");
        // One value for two rows: the whole list is dropped, and not even row 0 is filled.
        page->showTxMonitorValues({QStringLiteral("5")});
        QVERIFY(tx->item(0, 5)->text().isEmpty());
        page->showRxMonitorValues({QStringLiteral("1"), QStringLiteral("2")});
        auto *rx = child<QTableWidget>(page.get(), "tableWidget_rxpdo");
        QCOMPARE(rx->item(1, 5)->text(), QStringLiteral("2"));
    }

    // The scale editor sits over the pressed "Scale" cell only; the RxPDO table has no
    // header of its own and follows the TxPDO table's column widths.
    void scaleEditorAndSharedColumns()
    {
        auto page = monitoredPage(QStringLiteral("UINT"));
        auto *tx = child<QTableWidget>(page.get(), "tableWidget_txpdo");
        auto *rx = child<QTableWidget>(page.get(), "tableWidget_rxpdo");
        QVERIFY(rx->horizontalHeader()->isHidden());
        QVERIFY(!tx->horizontalHeader()->isHidden());
        pressCell(tx, 1, 4);
        auto *txBox = child<QComboBox>(page.get(), "txScaleBox");
        QVERIFY(txBox->isVisible());
        QCOMPARE(txBox->currentIndex(), 0);
        QCOMPARE(txBox->width(), tx->columnWidth(4));
        // rowViewportPosition() counts from below the header while the box's y counts from the top
        // of the table, so the header height is added.
        QCOMPARE(txBox->y(), tx->rowViewportPosition(1) + tx->horizontalHeader()->height());
        pressCell(tx, 1, 3);
        QVERIFY(!txBox->isVisible());
        pressCell(rx, 0, 4);
        auto *rxBox = child<QComboBox>(page.get(), "rxScaleBox");
        QVERIFY(rxBox->isVisible());
        // Pressing a cell in one table closes the other table's editor, so the two are not open
        // together.
        pressCell(tx, 0, 4);
        QVERIFY(!rxBox->isVisible());

        tx->horizontalHeader()->resizeSection(2, 133);
        QCOMPARE(rx->columnWidth(2), 133);
        // The press above had opened this editor; resizing a column hides it, since it was placed
        // for the old widths.
        QVERIFY(!txBox->isVisible());

        page->setMonitoring(false);
        // Leaving monitoring removes the boxes, so they are looked up again by name; txBox and
        // rxBox must not be used from here on.
        QVERIFY(!child<QComboBox>(page.get(), "txScaleBox"));
        QVERIFY(!child<QComboBox>(page.get(), "rxScaleBox"));
    }

    // A chosen scale stays with the node until monitoring restarts.
    void scaleIsKeptPerNode()
    {
        auto page = monitoredPage(QStringLiteral("UINT"));
        auto *tx = child<QTableWidget>(page.get(), "tableWidget_txpdo");
        pressCell(tx, 0, 4);
        auto *box = child<QComboBox>(page.get(), "txScaleBox");
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Down);
        // Passing true keeps the rows, and the chosen scale is stored in them, so the tables come
        // back with it.
        page->clearMonitor(true);
        QVERIFY(page->showMonitorTables(0));
        QCOMPARE(tx->item(0, 4)->text(), QStringLiteral("Hexadecimal"));
        page->showTxMonitorValues({QStringLiteral("255"), QStringLiteral("255")});
        // The scale belongs to a single row: 255 shows as ff in row 0 and stays 255 in row 1.
        QCOMPARE(tx->item(0, 5)->text(), QStringLiteral("ff"));
        QCOMPARE(tx->item(1, 5)->text(), QStringLiteral("255"));
    }
};

// Q_OBJECT in a .cpp file needs its moc output included after the class, which the line below
// does.
TV_TEST_CLASS(TestPdoData)
#include "tst_pdodata.moc"
