// The PDO editor and the add-entry dialog, run through the interaction seam as the
// slave page runs them, and the module dialog of a modular slave.
#include "addpdoentry.h"
#include "ecatformsutil.h"
#include "ecatrecordaccess.h"
#include "ecatstate.h"
#include "moduledlg.h"
#include "pagetest.h"
#include "pdoeditor.h"
#include "scriptedinteraction.h"
#include "testregistry.h"
#include "userinteraction.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>

using namespace pagetest;

namespace {
// Comes back by value, so a test can change its copy before putting it into ecatSlaveList. The
// tests look for the drive's data at devices.at(1), because index 0 of these lists is not a real
// record.
EtherCATInfo editedDrive()
{
    EtherCATInfo s = ecatforms::slave(QStringLiteral("cia402_drive.xml"), 1, 8);
    s.expertMode = 1;
    return s;
}

// Gives one text per row, in row order. A cell without an item becomes an empty string, so the
// list stays as long as the table and a missing cell shows up in a comparison.
QStringList tableColumn(const QTableWidget *table, int column)
{
    QStringList texts;
    for (int r = 0; r < table->rowCount(); ++r)
        texts << (table->item(r, column) ? table->item(r, column)->text() : QString());
    return texts;
}

// Searches column 0 of the top level, because findItems does not descend without
// Qt::MatchRecursive. The result is null when nothing matches, so callers must test it before
// clicking.
QTreeWidgetItem *node(QTreeWidget *tree, const QString &index)
{
    const QList<QTreeWidgetItem *> found = tree->findItems(index, Qt::MatchExactly, 0);
    return found.isEmpty() ? nullptr : found.first();
}

// The add-entry dialog's answer: click the dictionary node, then "Determine".
std::function<int(QDialog *)> chooseNode(const QString &object, const QString &subIdx = QString())
{
    // Both strings are captured by value: the answer runs later, when a dialog opens, and by then
    // the caller's temporaries are gone.
    return [object, subIdx](QDialog *dialog) {
        dialog->show(); // the seam runs it unshown; the user's clicks need it laid out
        if (!QTest::qWaitForWindowExposed(dialog))
            return int(QDialog::Rejected);
        auto *tree = dialog->findChild<QTreeWidget *>(QStringLiteral("dictionaryTree"));
        QTreeWidgetItem *item = node(tree, object);
        if (!item)
            return int(QDialog::Rejected);
        // A sub-item needs its parent expanded first, or it has no rectangle to click. The search
        // compares column 0 of the children, and an unknown sub-index leaves item null, which the
        // check below turns into Rejected.
        if (!subIdx.isEmpty()) {
            item->setExpanded(true);
            QTreeWidgetItem *sub = nullptr;
            for (int i = 0; i < item->childCount(); ++i)
                if (item->child(i)->text(0) == subIdx)
                    sub = item->child(i);
            item = sub;
        }
        if (!item)
            return int(QDialog::Rejected);
        clickItem(tree, item);
        // The click is what closes the dialog. Returning dialog->result() hands on the dialog's
        // own verdict, so a click that accepts nothing is not reported as Accepted.
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("okButton")),
                          Qt::LeftButton);
        return dialog->result();
    };
}

// Position 0 is the head record, so tree row r of the page is position r + 1. The reference points
// into the global ecatSlaveList and must not be kept across a reassignment of that list.
const EsiPdoMembers &txPdo(int position)
{
    return ecatSlaveList.at(0).devices.at(1).txPdos.at(position);
}

// The add-entry dialog on its own, shown, for the PDO at position of a direction.
struct AddEntryRun
{
    addpdoentry dialog;
    // ecatSlaveList, and ecatCurrentModule for a module, must be set before this runs, because the
    // tree is filled here. Direction 1 stands for the TxPDOs and 2 for the RxPDOs.
    AddEntryRun(int direction, int position)
    {
        pdoEditPosition = position;
        dialog.setPdoDirection(direction);
        dialog.fillDictionaryTree();
        dialog.show();
        // QVERIFY would merely return from the constructor and let the test go on with an unshown
        // dialog, so a failure here ends the program instead.
        if (!QTest::qWaitForWindowExposed(&dialog))
            qFatal("the add-entry dialog is not shown");
    }
    QTreeWidget *tree()
    {
        return dialog.findChild<QTreeWidget *>(QStringLiteral("dictionaryTree"));
    }
    QPushButton *ok() { return dialog.findChild<QPushButton *>(QStringLiteral("okButton")); }
};
} // namespace

class TestPdoEditor : public QObject
{
    Q_OBJECT

private slots:
    // The tests share globals such as ecatSlaveList, pdoEditPosition and ecatModified. QTest calls
    // init before and cleanup after each test function and data row, even a failed one, so that no
    // test builds on what another left behind.
    void init() { tv::ecat::resetEditingState(); }
    void cleanup() { tv::ecat::resetEditingState(); }

    // From the page's Edit button: the editor shows the PDO, an object is added through
    // the add-entry dialog and the PDO's own entry deleted.
    void editFromThePage()
    {
        auto page = shownPage({editedDrive()}, 0);
        auto *txTree = child<QTreeWidget>(page.get(), "treeWidget_Txpdo");
        auto *edit = child<QPushButton>(page.get(), "pushButton_PdoEdit");
        // Selects the entry below the second TxPDO first, then the PDO itself, to show that the
        // button follows the kind of node selected.
        clickItem(txTree, txTree->topLevelItem(1)->child(0));
        QVERIFY(!edit->isEnabled()); // an entry is no PDO
        clickItem(txTree, txTree->topLevelItem(1));
        QVERIFY(edit->isEnabled());

        tvtest::ScriptedInteraction seam;
        QStringList shownRows;
        QStringList rowsAfterAdd;
        // Answers are used in the order they are queued. This one serves the editor, and the one
        // queued after it serves the add-entry dialog, which opens while this lambda is still
        // running. Capturing by reference works because the click on Edit returns after the
        // dialogs have ended and the locals are still alive.
        seam.answerDialog([&](QDialog *dialog) {
            dialog->show();
            if (!QTest::qWaitForWindowExposed(dialog))
                return int(QDialog::Rejected);
            auto *table = dialog->findChild<QTableWidget *>(QStringLiteral("entryTable"));
            shownRows = tableColumn(table, 1);
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("addButton")),
                              Qt::LeftButton);
            // The click on Add runs the nested dialog to its end before it returns, so the table
            // can be read at once and already holds the new row.
            rowsAfterAdd = tableColumn(table, 0);
            // Delete acts on the selected row. Row 0 is the PDO's own "Torque actual value", so
            // the added "Controlword" is what remains.
            table->selectRow(0);
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("deleteButton")),
                              Qt::LeftButton);
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("okButton")),
                              Qt::LeftButton);
            return dialog->result();
        });
        // Must be queued before the click on Edit below, since that click runs both dialogs.
        seam.answerDialog(chooseNode(QStringLiteral("#x6040")));
        QSignalSpy pdoEdit(page.get(), &slaveparam::pdoeditSig);
        QTest::mouseClick(edit, Qt::LeftButton);

        // Zero left over proves that both dialogs really opened; otherwise an answer would still
        // be waiting.
        QCOMPARE(seam.pendingAnswers(), 0);
        // Tree row 1 became position 2, because position 0 of the list is the head record.
        QCOMPARE(pdoEditPosition, 2);
        QCOMPARE(shownRows, QStringList{"#x6077 : 0"});
        QCOMPARE(rowsAfterAdd, (QStringList{"Torque actual value", "Controlword"}));
        QCOMPARE(entryNames(txPdo(2)), QStringList{"Controlword"});
        // With the original entry deleted, the added one has moved up to index 1, right behind the
        // head record at index 0.
        const EsiEntry &added = txPdo(2).entries.at(1);
        QCOMPARE(added.subIndex, QStringLiteral("0"));
        QCOMPARE(added.comment, QStringLiteral("#x6040:0"));
        QCOMPARE(added.bitLen, QStringLiteral("16"));
        QCOMPARE(added.dataType, QStringLiteral("UINT"));
        QCOMPARE(pdoEdit.count(), 0); // a drive: the dialog needs no new addresses
        QVERIFY(!edit->isEnabled());
        // The page's own tree must follow the edit, not just the configuration behind it.
        QCOMPARE(childTexts(txTree->topLevelItem(1)), QStringList{"Controlword"});
    }

    // Mappable objects only: an object whose sub-items are none mappable, and one neither
    // mappable nor with sub-items, are left out.
    void dictionaryTreeListsMappableObjects()
    {
        ecatSlaveList = {editedDrive()};
        AddEntryRun run(1, 1);
        // The slave page's test of the object dictionary lists #x1c12 and #x1000 for the same
        // drive file as well; those are the two left out here.
        QCOMPARE(topTexts(run.tree()), (QStringList{"#x6040", "#x6077", "#x2000"}));
        QCOMPARE(run.tree()->topLevelItem(0)->childCount(), 0);
        QCOMPARE(childTexts(run.tree()->topLevelItem(2), 1),
                 (QStringList{"Gain P", "Gain I", "Gain D"}));
        // Nothing is selected yet, so there is no object that could be determined.
        QVERIFY(!run.ok()->isEnabled());
    }

    // The sub-index written must be that of the chosen sub-item. "Gain D" is the third child of
    // #x2000 after "Gain P" and "Gain I", so the entry gets sub-index 3 and the comment
    // "#x2000:3".
    void thirdSubItemGivesSubIndexThree()
    {
        ecatSlaveList = {editedDrive()};
        AddEntryRun run(2, 2); // RxPDO "Outputs 1601"
        tvtest::ScriptedInteraction seam;
        seam.answerDialog(chooseNode(QStringLiteral("#x2000"), QStringLiteral("3")));
        QCOMPARE(tv::ui::execDialog(&run.dialog), int(QDialog::Accepted));
        const EsiPdoMembers &pdo = ecatSlaveList.at(0).devices.at(1).rxPdos.at(2);
        // The new entry goes behind the existing "Target torque", which is why it is read with
        // last() below.
        QCOMPARE(entryNames(pdo), (QStringList{"Target torque", "Gain D"}));
        const EsiEntry &added = pdo.entries.last();
        QCOMPARE(added.index, QStringLiteral("#x2000"));
        QCOMPARE(added.subIndex, QStringLiteral("3"));
        QCOMPARE(added.dataType, QStringLiteral("INT"));
        QCOMPARE(added.comment, QStringLiteral("#x2000:3"));
    }

    // Typed in: the texts go in as they are, empty ones too; a PDO without entries gets
    // its head record first, and the editor then shows one row.
    void customizedEntryIntoAnEmptyPdo()
    {
        EtherCATInfo slave = editedDrive();
        // Clears the head record too, so the list is truly empty and the add has to create entry 0
        // before the typed one.
        slave.devices[1].txPdos[2].entries.clear();
        ecatSlaveList = {slave};
        pdoeditor editor;
        // Position and direction together pick the PDO, so both are set before the table is
        // filled.
        pdoEditPosition = 2;
        editor.setPdoDirection(1);
        editor.fillEntryTable();
        auto *table = editor.findChild<QTableWidget *>(QStringLiteral("entryTable"));
        QCOMPARE(table->rowCount(), 0);
        QTest::mouseClick(editor.findChild<QPushButton *>(QStringLiteral("deleteButton")),
                          Qt::LeftButton);
        QVERIFY(txPdo(2).entries.isEmpty());
        QVERIFY(!ecatModified); // nothing deleted, nothing to save

        {
            // The block ends the life of this seam before the next one is created, so the two
            // scripts do not overlap.
            tvtest::ScriptedInteraction cancelled;
            cancelled.answerDialog([](QDialog *dialog) {
                auto *box = dialog->findChild<QGroupBox *>(QStringLiteral("customizeBox"));
                box->setChecked(true);
                QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("cancelButton")),
                                  Qt::LeftButton);
                box->setChecked(false); // the box keeps its state for the next run
                return dialog->result();
            });
            QTest::mouseClick(editor.findChild<QPushButton *>(QStringLiteral("addButton")),
                              Qt::LeftButton);
            QVERIFY(txPdo(2).entries.isEmpty());
            QVERIFY(!ecatModified);
        }

        tvtest::ScriptedInteraction seam;
        seam.answerDialog([](QDialog *dialog) {
            auto *box = dialog->findChild<QGroupBox *>(QStringLiteral("customizeBox"));
            box->setChecked(true);
            // Ticking the custom box must lock the dictionary. If it does not, the answer leaves
            // without clicking OK, nothing is added and the size check below fails.
            if (dialog->findChild<QGroupBox *>(QStringLiteral("dictionaryBox"))->isEnabled())
                return int(QDialog::Rejected);
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("okButton")),
                              Qt::LeftButton);
            return dialog->result();
        });
        QTest::mouseClick(editor.findChild<QPushButton *>(QStringLiteral("addButton")),
                          Qt::LeftButton);
        // Two records: the head at index 0 and the typed entry at index 1. The table shows one row
        // because the head is not listed.
        QCOMPARE(txPdo(2).entries.size(), 2);
        QVERIFY(ecatModified); // the added entry is a change the network's close asks about
        const EsiEntry &typed = txPdo(2).entries.at(1);
        QVERIFY(typed.index.isEmpty() && typed.name.isEmpty() && typed.bitLen.isEmpty());
        QCOMPARE(table->rowCount(), 1);
        // The cell joins index and sub-index with " : ", as in "#x6077 : 0"; with both texts
        // empty, just the separator is left.
        QCOMPARE(table->item(0, 1)->text(), QStringLiteral(" : "));
    }

    // Direction 0 has its own row because it must behave like 2: it shows the RxPDO's
    // "Controlword".
    void directionChoosesTheList_data()
    {
        QTest::addColumn<int>("direction");
        QTest::addColumn<QString>("firstEntry");
        QTest::newRow("1 TxPDO") << 1 << "Statusword";
        QTest::newRow("2 RxPDO") << 2 << "Controlword";
        QTest::newRow("0 RxPDO") << 0 << "Controlword";
    }

    void directionChoosesTheList()
    {
        QFETCH(int, direction);
        QFETCH(QString, firstEntry);
        ecatSlaveList = {editedDrive()};
        pdoeditor editor;
        pdoEditPosition = 1;
        editor.setPdoDirection(direction);
        // The editor hands its direction on to the add-entry dialog unchanged, 0 included, so both
        // work on the same list.
        QCOMPARE(editor.addDialog()->direction(), direction);
        editor.fillEntryTable();
        auto *table = editor.findChild<QTableWidget *>(QStringLiteral("entryTable"));
        QCOMPARE(table->item(0, 0)->text(), firstEntry);
    }

    // Deleting row 1 removes entry 2; positions outside the lists change nothing.
    void deletesTheRowsEntry()
    {
        ecatSlaveList = {editedDrive()};
        pdoeditor editor;
        pdoEditPosition = 1;
        editor.setPdoDirection(1);
        editor.fillEntryTable();
        auto *table = editor.findChild<QTableWidget *>(QStringLiteral("entryTable"));
        // Row 1 is entry 2, as the head record takes index 0. Removing it leaves "Statusword" at
        // entry 1.
        table->selectRow(1);
        QVERIFY(!ecatModified);
        QTest::mouseClick(editor.findChild<QPushButton *>(QStringLiteral("deleteButton")),
                          Qt::LeftButton);
        QCOMPARE(entryNames(txPdo(1)), QStringList{"Statusword"});
        QVERIFY(ecatModified); // the deletion is a change the network's close asks about
        // The deleted row was the last one, so the selection falls back to the row above it.
        QCOMPARE(table->currentRow(), 0);

        pdoEditPosition = 9;
        editor.fillEntryTable();
        QCOMPARE(table->rowCount(), 0);
        // The list holds a single slave, so index 4 lies past its end; the refill has to leave the
        // table empty.
        ecatCurrentSlave = 4;
        editor.fillEntryTable();
        QCOMPARE(table->rowCount(), 0);
    }

    // With slaveType 4 and ecatCurrentModule 1 the entry must land in modules.at(1).rxPdos.at(1).
    // The device has a PDO at the same position, which makes a mix-up visible.
    void moduleNodeEditsTheModulesPdo()
    {
        EtherCATInfo slave = editedDrive();
        slave.slaveType = 4;
        EsiModule module;
        module.name = QStringLiteral("Gains");
        // The module gets the drive's profile, so that #x2000 and its gains are there to be
        // chosen.
        module.profile = slave.devices.at(1).profile;
        EsiRxPdo pdo;
        pdo.name = QStringLiteral("Module outputs");
        // Blank first elements stand in for the head records and put the real PDO and the real
        // module at index 1.
        module.rxPdos = {EsiRxPdo(), pdo};
        slave.modules = {EsiModule(), module};
        ecatSlaveList = {slave};
        // Has to come before AddEntryRun, whose constructor already fills the tree.
        ecatCurrentModule = 1;
        AddEntryRun run(2, 1);
        tvtest::ScriptedInteraction seam;
        seam.answerDialog(chooseNode(QStringLiteral("#x2000"), QStringLiteral("1")));
        tv::ui::execDialog(&run.dialog);
        QCOMPARE(entryNames(ecatSlaveList.at(0).modules.at(1).rxPdos.at(1)), QStringList{"Gain P"});
        QCOMPARE(entryNames(ecatSlaveList.at(0).devices.at(1).rxPdos.at(1)),
                 (QStringList{"Controlword", "Target position"}));
    }

    // The module dialog reports the double-clicked row, in either column, each time;
    // a row without a name reports nothing.
    void moduleDialogReportsTheModule()
    {
        moduleDlg dlg(QStringLiteral("Slave_1 (IO-8)"));
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Module Property"));
        dlg.addModule(QStringLiteral("DI-8"), QStringLiteral("Digital in"));
        dlg.addModule(QString(), QStringLiteral("Unnamed"));
        dlg.addModule(QStringLiteral("DO-8"), QStringLiteral("Digital out"));
        QSignalSpy chosen(&dlg, &moduleDlg::moduleSig);
        tvtest::ScriptedInteraction seam;
        seam.answerDialog([](QDialog *dialog) {
            auto *tree = static_cast<moduleDlg *>(dialog)->tree();
            // Pairs of row and column: "DO-8" in both columns, then the unnamed row, then "DI-8"
            // in its second column. That makes four double clicks and three expected reports.
            for (const auto &[row, column] :
                 {std::pair{2, 0}, std::pair{2, 1}, std::pair{1, 0}, std::pair{0, 1}}) {
                QTreeWidgetItem *item = tree->topLevelItem(row);
                QRect r = tree->visualItemRect(item);
                // The section position is the column's left edge, so 10 pixels more lands inside
                // the column. The height comes from the row's rectangle.
                const int x = tree->header()->sectionViewportPosition(column) + 10;
                QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, QPoint(x, r.center().y()));
                QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, QPoint(x, r.center().y()));
            }
            return int(QDialog::Rejected);
        });
        // This answer does not show the dialog itself, and its click positions need a finished
        // layout, so the dialog is shown before it is run.
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        tv::ui::execDialog(&dlg);
        QCOMPARE(chosen.count(), 3);
        // Argument 0 of the i-th report, unpacked from the QVariant in which QSignalSpy stores it.
        const auto name = [&](int i) { return chosen.at(i).at(0).value<moduleNameType>().name; };
        QCOMPARE(name(0), QStringLiteral("DO-8"));
        QCOMPARE(name(1), QStringLiteral("DO-8"));
        QCOMPARE(name(2), QStringLiteral("DI-8"));
        QCOMPARE(chosen.at(2).at(0).value<moduleNameType>().type, QStringLiteral("Digital in"));
    }
};

// The .moc include below is needed because a class with Q_OBJECT is defined in this source file
// rather than in a header.
TV_TEST_CLASS(TestPdoEditor)
#include "tst_pdoeditor.moc"
