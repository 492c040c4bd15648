// The ESI library: import into the index and the library folder, deletion, export, and
// the preparation of a read file (array objects, per-slot devices).
#include "ecathelpers.h"
#include "esimanager.h"
#include "scriptedinteraction.h"
#include "temphome.h"
#include "testregistry.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>

namespace {

QString fixturePath(const QString &name)
{
    return tvtest::testDataPath(QStringLiteral("fixtures/") + name);
}

// A file that cannot be opened reads as an empty array, just like an empty file, so equal contents
// alone do not prove that a file exists.
QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Walks the tree in preorder and marks depth with leading spaces: none at the top level, one for a
// child, two for anything deeper. A vendor, its file and a device come out as "Pair IO", "
// dio_pair.xml", "  DIO-8", so one list comparison checks texts, order and nesting.
QStringList treeTexts(QTreeWidget *tree)
{
    QStringList out;
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        out << QString((*it)->parent() ? ((*it)->parent()->parent() ? "  " : " ") : "") +
                   (*it)->text(0);
    return out;
}

} // namespace

// Qt Test calls init() and cleanup() around each test function and each data row, so no index,
// library folder or export target carries over from one case to the next.
class TestEsiManager : public QObject
{
    Q_OBJECT
    std::unique_ptr<tvtest::TempHome> m_home;

    // The base name must match the one handed out by the name source set in init(); with "proj"
    // there, the index is read from ini/proj.ini.
    QString iniPath() const { return m_home->path("ini/proj.ini"); }

private slots:
    void init()
    {
        m_home = std::make_unique<tvtest::TempHome>();
        ecatproject::setNameSource([] { return QStringLiteral("proj"); });
    }
    void cleanup()
    {
        // The source is set through a free function rather than on an object, so it would outlive
        // the test unless it is cleared here.
        ecatproject::setNameSource(nullptr);
        m_home.reset();
    }

    void importRecordsDevicesAndCopiesTheFile()
    {
        tvtest::ScriptedInteraction ui;
        esimanager dlg;
        QSignalSpy updated(&dlg, &esimanager::updateEsi);
        // The signal hands over its bool by reference, so a slot can answer the emitter, which
        // works because the call is direct within one thread. This slot leaves the value as it
        // came, and the import is expected to go through.
        connect(&dlg, &esimanager::checkRepeatSig, this, [](bool &, EtherCATInfo) {});
        // The answer has to be queued before the click, because mouseClick() runs the button's
        // handler to its end before it returns.
        ui.answerText(fixturePath("dio_pair.xml"));
        QTest::mouseClick(dlg.findChild<QPushButton *>("esi_push_addfile"), Qt::LeftButton);
        QCOMPARE(ui.messageTexts(), QStringList{"Successfully imported ESI file!"});
        QCOMPARE(updated.count(), 1);
        QCOMPARE(bytesOf(m_home->path("xml/dio_pair.xml")), bytesOf(fixturePath("dio_pair.xml")));
        QSettings index(iniPath(), QSettings::IniFormat);
        index.beginGroup("dio_pair.xml");
        // The whole key list is compared, so an extra key would fail too. Device keys end in a
        // number that counts from 1, and a file without slots gets no Slot_NUMBER keys.
        QCOMPARE(index.allKeys(),
                 QStringList({"DEVICE_NAME1", "DEVICE_NAME2", "PRODUCT_CODE1", "PRODUCT_CODE2",
                              "REVISION_NUMBER1", "REVISION_NUMBER2", "VENDOR_ID", "VENDOR_NAME"}));
        QCOMPARE(index.value("VENDOR_ID").toString(), QString("#x00000C01"));
        QCOMPARE(index.value("DEVICE_NAME2").toString(), QString("AI-2"));
        QCOMPARE(index.value("PRODUCT_CODE2").toString(), QString("#x00000102"));
        QCOMPARE(treeTexts(dlg.tree()),
                 QStringList({"Pair IO", " dio_pair.xml", "  DIO-8", "  AI-2"}));

        // A second manager builds the same tree from the index.
        esimanager again;
        QCOMPARE(treeTexts(again.tree()), treeTexts(dlg.tree()));
    }

    // An index that cannot be written is no import: the user is told, the tree and the
    // device list stay as they were.
    void unwritableIndexIsNoImport()
    {
        QVERIFY(QDir().mkpath(iniPath())); // a folder where the index file would go
        tvtest::ScriptedInteraction ui;
        esimanager dlg;
        QSignalSpy updated(&dlg, &esimanager::updateEsi);
        connect(&dlg, &esimanager::checkRepeatSig, this, [](bool &, EtherCATInfo) {});
        // Taken from the freshly built dialog, so the comparison at the end shows that the failed
        // import added no node.
        const QStringList before = treeTexts(dlg.tree());
        ui.answerText(fixturePath("dio_pair.xml"));
        QTest::mouseClick(dlg.findChild<QPushButton *>("esi_push_addfile"), Qt::LeftButton);
        QCOMPARE(ui.messageTexts(), QStringList{"Failed to import ESI file"});
        QCOMPARE(updated.count(), 0);
        QCOMPARE(treeTexts(dlg.tree()), before);
    }

    void refusedImports_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("known");
        QTest::addColumn<QString>("message");
        QTest::newRow("cancelled") << QString() << false << "open file failure";
        QTest::newRow("same file name") << "dio_pair.xml" << false << "Add duplicate ESI files";
        // This file name equals the text of the vendor node created by the first import, so the
        // duplicate check has to cover vendor texts as well as file entries.
        QTest::newRow("name of a vendor node") << "Pair IO" << false << "Add duplicate ESI files";
        QTest::newRow("device already known")
            << "slotted.xml" << true
            << "There are slave stations in the currently imported file that are the same as "
               "the existing slave stations!";
        QTest::newRow("not an ESI file") << "broken.xml" << false << "ESI file format error";
    }
    void refusedImports()
    {
        QFETCH(QString, file);
        QFETCH(bool, known);
        QFETCH(QString, message);
        tvtest::ScriptedInteraction ui;
        esimanager dlg;
        // The slot writes its verdict back through the reference: known = true gives res = false,
        // which refuses the import, and known = false lets the other checks decide.
        connect(&dlg, &esimanager::checkRepeatSig, this,
                [known](bool &res, EtherCATInfo) { res = !known; });
        ui.answerText(fixturePath("dio_pair.xml"));
        QTest::mouseClick(dlg.findChild<QPushButton *>("esi_push_addfile"), Qt::LeftButton);
        // A file of that name already in the library folder: the refusal leaves it alone.
        const QString kept = m_home->path("xml/") + (file.isEmpty() ? "x.xml" : file);
        QVERIFY(QDir().mkpath(m_home->path("xml")));
        QFile f(kept);
        // WriteOnly truncates. In the "same file name" row this replaces whatever dio_pair.xml the
        // library holds with the marker text, so a second copy of the same fixture would show up
        // as changed bytes.
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("kept");
        // Closing flushes the marker to disk before the dialog gets to work on the folder.
        f.close();
        QString path = file;
        if (file == "broken.xml") {
            // The broken file is written beside the library folder, not in it, and its elements
            // are left unclosed so that parsing fails.
            path = m_home->path("broken.xml");
            QFile b(path);
            QVERIFY(b.open(QIODevice::WriteOnly));
            b.write("<EtherCATInfo><Vendor>");
        } else if (!file.isEmpty() && file != "dio_pair.xml") {
            // A name that exists as a fixture is used from there, as with slotted.xml. "Pair IO"
            // is no fixture, so a copy of dio_pair.xml is made under that name in the temporary
            // home: valid content, with just the name in conflict.
            path = QFile::exists(fixturePath(file)) ? fixturePath(file) : m_home->path(file);
            if (!QFile::exists(path))
                QFile::copy(fixturePath("dio_pair.xml"), path);
        }
        const QByteArray indexBefore = bytesOf(iniPath());
        // Drops the messages of the first import, so that the list checked below holds just the
        // refusal.
        ui.clear();
        if (path.isEmpty())
            ui.answerCancel();
        else
            ui.answerText(path);
        QTest::mouseClick(dlg.findChild<QPushButton *>("esi_push_addfile"), Qt::LeftButton);
        QCOMPARE(ui.messageTexts(), QStringList{message});
        QCOMPARE(bytesOf(iniPath()), indexBefore);
        QCOMPARE(bytesOf(kept), QByteArray("kept"));
    }

    void deleteDropsTheEntryButKeepsTheFile()
    {
        tvtest::ScriptedInteraction ui;
        esimanager dlg;
        ui.answerText(fixturePath("dio_pair.xml"));
        QTest::mouseClick(dlg.findChild<QPushButton *>("esi_push_addfile"), Qt::LeftButton);
        ui.answerText(fixturePath("slotted.xml"));
        QTest::mouseClick(dlg.findChild<QPushButton *>("esi_push_addfile"), Qt::LeftButton);
        // Created after both imports, so the count of 1 further down belongs to the confirmed
        // deletion alone; the one answered with No adds nothing.
        QSignalSpy updated(&dlg, &esimanager::updateEsi);
        // The click needs a real item position, so the window must be exposed and the branches
        // expanded before visualItemRect() is asked for the file's row.
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        dlg.tree()->expandAll();
        QTreeWidgetItem *file = dlg.tree()->topLevelItem(0)->child(0);
        dlg.tree()->setCurrentItem(file);
        // Item rectangles are in viewport coordinates, which is why the click goes to the viewport
        // and not to the tree widget.
        QTest::mouseClick(dlg.tree()->viewport(), Qt::LeftButton, {},
                          dlg.tree()->visualItemRect(file).center());
        auto *del = dlg.findChild<QPushButton *>("esi_push_delete");
        QVERIFY(del->isEnabled());
        ui.answerButton(QMessageBox::No);
        QTest::mouseClick(del, Qt::LeftButton);
        QCOMPARE(dlg.tree()->topLevelItemCount(), 2);
        ui.answerButton(QMessageBox::Yes);
        QTest::mouseClick(del, Qt::LeftButton);
        QCOMPARE(updated.count(), 1);
        // The deleted file was the sole one under "Pair IO", so the vendor node goes with it and
        // the other vendor moves up to first place.
        QCOMPARE(treeTexts(dlg.tree()).first(), QString("Slot Drives"));
        QCOMPARE(dlg.tree()->topLevelItemCount(), 1);
        QVERIFY(!del->isEnabled());
        QVERIFY(!dlg.findChild<QPushButton *>("esi_push_export")->isEnabled());
        QSettings index(iniPath(), QSettings::IniFormat);
        QCOMPARE(index.childGroups(), QStringList{"slotted.xml"});
        QVERIFY(QFile::exists(m_home->path("xml/dio_pair.xml")));
    }

    // Delete and Export act on a file entry. Moving to a vendor or device node with the
    // keys (no click) must not leave them enabled: a delete there dropped the entry's
    // nodes from the tree while its index group, and its devices in the network dialog,
    // stayed.
    void deleteAndExportFollowTheCurrentNodeByKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("node");
        // The file row sits between its vendor and its first device once the tree is expanded, so
        // one key press in either direction leaves it.
        QTest::newRow("down to a device") << int(Qt::Key_Down) << "  DIO-8";
        QTest::newRow("up to the vendor") << int(Qt::Key_Up) << "Pair IO";
    }
    void deleteAndExportFollowTheCurrentNodeByKeys()
    {
        QFETCH(int, key);
        QFETCH(QString, node);
        tvtest::ScriptedInteraction ui;
        esimanager dlg;
        ui.answerText(fixturePath("dio_pair.xml"));
        QTest::mouseClick(dlg.findChild<QPushButton *>("esi_push_addfile"), Qt::LeftButton);
        ui.answerText(fixturePath("slotted.xml"));
        QTest::mouseClick(dlg.findChild<QPushButton *>("esi_push_addfile"), Qt::LeftButton);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QTreeWidget *tree = dlg.tree();
        tree->expandAll();
        QTreeWidgetItem *file = tree->topLevelItem(0)->child(0);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                          tree->visualItemRect(file).center());
        auto *del = dlg.findChild<QPushButton *>("esi_push_delete");
        auto *exp = dlg.findChild<QPushButton *>("esi_push_export");
        QVERIFY(del->isEnabled() && exp->isEnabled());
        const QStringList before = treeTexts(tree);

        tree->setFocus();
        QTest::keyClick(tree, Qt::Key(key));
        QTreeWidgetItem *current = tree->currentItem();
        QVERIFY(current && current != file);
        // The prefix here is two spaces for any node with a parent, simpler than in treeTexts(),
        // and matches the texts in the data rows.
        QCOMPARE(QString(current->parent() ? "  " : "") + current->text(0), node);
        QVERIFY(!del->isEnabled());
        QVERIFY(!exp->isEnabled());
        ui.clear();
        // Yes is queued on purpose: if the click did reach the delete handler, the deletion would
        // be confirmed and the tree and index comparisons would fail.
        ui.answerButton(QMessageBox::Yes);
        QTest::mouseClick(del, Qt::LeftButton);
        QCOMPARE(treeTexts(tree), before);
        QSettings index(iniPath(), QSettings::IniFormat);
        QCOMPARE(index.childGroups(), QStringList({"dio_pair.xml", "slotted.xml"}));

        // Back on the file node by the keys, both come back.
        QTest::keyClick(tree, Qt::Key(key == Qt::Key_Down ? Qt::Key_Up : Qt::Key_Down));
        QCOMPARE(tree->currentItem(), file);
        QVERIFY(del->isEnabled() && exp->isEnabled());
    }

    void exportCopiesFromTheLibrary()
    {
        tvtest::ScriptedInteraction ui;
        esimanager dlg;
        ui.answerText(fixturePath("dio_pair.xml"));
        QTest::mouseClick(dlg.findChild<QPushButton *>("esi_push_addfile"), Qt::LeftButton);
        QTreeWidgetItem *file = dlg.tree()->topLevelItem(0)->child(0);
        // Making the file node current from code, without a click or a shown window, is enough to
        // enable Export.
        dlg.tree()->setCurrentItem(file);
        const QString target = m_home->path("out");
        QVERIFY(QDir().mkpath(target));
        ui.clear();
        ui.answerText(target);
        QTest::mouseClick(dlg.findChild<QPushButton *>("esi_push_export"), Qt::LeftButton);
        // A successful export shows no message, unlike a successful import.
        QVERIFY(ui.messageTexts().isEmpty());
        QCOMPARE(bytesOf(target + "/dio_pair.xml"), bytesOf(fixturePath("dio_pair.xml")));

        // With the library copy gone the export has no source. The target from the first export
        // must survive this, so it may not be removed before the source is known to be readable.
        QVERIFY(QFile::remove(m_home->path("xml/dio_pair.xml")));
        ui.answerText(target);
        QTest::mouseClick(dlg.findChild<QPushButton *>("esi_push_export"), Qt::LeftButton);
        QCOMPARE(ui.messageTexts(), QStringList{"Failed to export ESI file"});
        // The earlier export is not lost to the failed one.
        QCOMPARE(bytesOf(target + "/dio_pair.xml"), bytesOf(fixturePath("dio_pair.xml")));
    }

    void copyToItself()
    {
        const QString path = m_home->path("same.xml");
        // Equal paths succeed before the source is looked at, whereas a missing source with a
        // different target fails on the next line. Removing a file that is not there counts as
        // success.
        QVERIFY(copyEsiFile(path, path, true)); // not even there: nothing to do
        QVERIFY(!copyEsiFile(m_home->path("missing.xml"), m_home->path("t.xml"), true));
        QVERIFY(removeEsiFileIfExists(m_home->path("missing.xml")));
    }

    void slotVendorDevicesSplitPerSlot()
    {
        EtherCATInfo info;
        QVERIFY(esimanager::loadEsiFile(fixturePath("slotted.xml"), &info, 0, esiInfo_s()));
        QStringList names;
        // The devices of the file start at position 1, the same count as the number at the end of
        // the index keys.
        for (int d = 1; d < info.devices.size(); ++d)
            names << info.devices.at(d).name;
        // A device with three slots becomes three entries named with "@" and the slot number from
        // 0; one without slots keeps its plain name.
        QCOMPARE(names, QStringList({"Triple drive@0", "Triple drive@1", "Triple drive@2",
                                     "Single drive"}));
        const EsiDevice &slot0 = info.devices.at(1);
        QStringList rx;
        for (const EsiRxPdo &p : slot0.rxPdos)
            rx << p.name + '|' + p.sm;
        // Only the slot's first Sm "2" PDO keeps it; PDOs without an index are not taken.
        QCOMPARE(rx, QStringList({"|", "CSP x00000010 Outputs|2", "EXT x00000011 More outputs|"}));
        QCOMPARE(info.devices.at(3).txPdos.size(), 2); // unknown ident skipped
        QCOMPARE(info.devices.at(4).rxPdos.size(), 0);

        // The index gets the slot numbers.
        tvtest::ScriptedInteraction ui;
        esimanager dlg;
        ui.answerText(fixturePath("slotted.xml"));
        QTest::mouseClick(dlg.findChild<QPushButton *>("esi_push_addfile"), Qt::LeftButton);
        QSettings index(iniPath(), QSettings::IniFormat);
        index.beginGroup("slotted.xml");
        // Key numbers count devices from 1 while slot values count from 0, so device 3 has slot 2.
        // Device 4 has no slot, and its key is left out rather than written with a default.
        QCOMPARE(index.value("Slot_NUMBER1").toString(), QString("0"));
        QCOMPARE(index.value("Slot_NUMBER3").toString(), QString("2"));
        QVERIFY(!index.contains("Slot_NUMBER4"));
        // The index stores a different text from the device's name field, which reads "Single
        // drive" for this same device.
        QCOMPARE(index.value("DEVICE_NAME4").toString(), QString("SD-1"));
    }

    void arrayObjectsAreExpanded()
    {
        EtherCATInfo info;
        QVERIFY(esimanager::loadEsiFile(tvtest::testDataPath("../ethercat/fixtures/arrays.xml"),
                                        &info, 0, esiInfo_s()));
        // Points into info, so it stays valid as long as info lives and its lists are not
        // modified. It remains null if the object is absent, which the check after the loop
        // catches before it is used.
        const EsiObject *assign = nullptr;
        for (const EsiObject &o : info.devices.at(1).profile.objects)
            if (o.index == "#x1C12")
                assign = &o;
        QVERIFY(assign);
        QCOMPARE(assign->type, QString("USINT"));
        QCOMPARE(assign->bitSize, QString("8"));
        // Five entries are subindex 0 plus four array elements, so position and subindex agree.
        // Element 4 is named with three digits, "SubIndex 004", but its subIdx is the plain "4".
        // The elements are UINT with 16 bits, while the object itself reports USINT with 8.
        QCOMPARE(assign->subItems.size(), 5);
        QCOMPARE(assign->subItems.at(1).name, QString("SubIndex 001"));
        QCOMPARE(assign->subItems.at(4).name, QString("SubIndex 004"));
        QCOMPARE(assign->subItems.at(4).subIdx, QString("4"));
        QCOMPARE(assign->subItems.at(4).type, QString("UINT"));
        QCOMPARE(assign->subItems.at(4).bitSize, QString("16"));
        QCOMPARE(assign->subItems.at(2).access, QString("rw"));
    }
};
TV_TEST_CLASS(TestEsiManager)

#include "tst_esimanager.moc"
