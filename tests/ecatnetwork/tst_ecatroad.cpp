// The EtherCAT network dialog from the running program: opened from the project tree of an
// RZ60 project, ESI files imported, slaves added, saved and rebuilt on reopening, the tree
// operations, and the transfers against the controller emulator over TCP.
#include "ecatdialogfixture.h"

#include "communication.h"
#include "controller.h"
#include "ecathelpers.h"
#include "ecatstate.h"
#include "enireader.h"
#include "esimanager.h"
#include "ethercatdlg.h"
#include "linktest.h"
#include "masterparam.h"
#include "mainwindow.h"
#include "moduledlg.h"
#include "motionaxisparam.h"
#include "plc.h"
#include "projecttreedock.h"
#include "projecttreemodel.h"
#include "projecttreeview.h"
#include "scriptedinteraction.h"
#include "slaveparam.h"
#include "temphome.h"
#include "testregistry.h"
#include "testtiming.h"
#include "treepoint.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QFileInfo>
#include <QMessageBox>
#include <QScreen>
#include <QScrollArea>
#include <QSettings>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <functional>
#include <memory>

using ecattest::nodeTexts;
using tvemu::Fault;

namespace {

// The PDO the slave page shows checked in one of its assignment trees.
QStringList checkedPdos(slaveparam *page, const char *tree)
{
    QStringList out;
    // A wrong tree name gives a null view, and the loop condition then yields an empty list. The
    // caller's comparison fails with a readable message instead of a crash.
    auto *view = page->findChild<QTreeWidget *>(tree);
    for (int i = 0; view && i < view->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = view->topLevelItem(i);
        if (item->checkState(0) == Qt::Checked)
            out << item->text(0);
    }
    return out;
}

// The PDO names the slave page keeps per slave follow the network: one per slave, the
// device's own assigned PDO.
void checkPageNameLists(slaveparam *page)
{
    // The sizes are compared before any index is used. QCOMPARE returns from this helper on a
    // mismatch, so the at(i) calls below are not reached with lists that are too short. A failure
    // here does not stop the caller, which goes on after the call.
    QCOMPARE(page->txPdoNameLists().size(), ecatSlaveList.size());
    QCOMPARE(page->rxPdoNameLists().size(), ecatSlaveList.size());
    for (int i = 0; i < ecatSlaveList.size(); ++i) {
        // The type holds the whole node label, such as "Slave_2  AI-2", so the analog device is
        // recognised by its ending. It has no output PDO to compare, hence the condition on the
        // output check.
        const bool analog = ecatSlaveList.at(i).devices.at(1).type.endsWith("AI-2");
        // value(0) gives an empty string for an empty inner list, so a slave without a kept name
        // fails the comparison rather than hitting an index assertion.
        QCOMPARE(page->txPdoNameLists().at(i).value(0),
                 QString(analog ? "AI Inputs" : "Digital Inputs"));
        if (!analog)
            QCOMPARE(page->rxPdoNameLists().at(i).value(0), QString("Digital Outputs"));
    }
}

// Gives the texts of the rows that are not hidden, in list order. The vendor filter is judged by
// what the user sees, while deviceList()->count() would count filtered rows too.
QStringList visibleRows(QListWidget *list)
{
    QStringList out;
    for (int r = 0; r < list->count(); ++r)
        if (!list->item(r)->isHidden())
            out << list->item(r)->text();
    return out;
}

// Collects the PLC addresses of one slave's inputs (tx) or outputs, PDO by PDO and entry by entry.
// Both loops begin at 1: the device, PDO and entry lists used here carry their real elements from
// index 1 on. The slave index counts from 0, in network order, and must exist.
QStringList entryAddresses(int slave, bool tx)
{
    QStringList out;
    const EsiDevice &d = ecatSlaveList.at(slave).devices.at(1);
    if (tx) {
        for (int p = 1; p < d.txPdos.size(); ++p)
            for (int e = 1; e < d.txPdos.at(p).entries.size(); ++e)
                out << d.txPdos.at(p).entries.at(e).plcAddress;
    } else {
        for (int p = 1; p < d.rxPdos.size(); ++p)
            for (int e = 1; e < d.rxPdos.at(p).entries.size(); ++e)
                out << d.rxPdos.at(p).entries.at(e).plcAddress;
    }
    return out;
}

// Builds count consecutive addresses with the number written in octal. octal('X', 0400, 8) counts
// from 256 to 263 and gives X400 to X407. A longer run would go on with X410, because the digits 8
// and 9 do not occur.
QStringList octal(QChar area, int first, int count)
{
    QStringList out;
    for (int i = 0; i < count; ++i)
        out << QString(area) + QString::number(first + i, 8);
    return out;
}

} // namespace

// Each test opens the dialog through runDialog and works on it inside the lambda passed in.
// Answers to menus, questions and modal dialogs are queued on m_ui before the action that raises
// them. Qt Test macros return only from the function or lambda they stand in, so results that must
// outlive a dialog are kept in locals outside the lambda, and helpers that can fail are followed
// by a check where going on would make no sense.
class TestEtherCatRoad : public ecattest::EtherCatDialogFixture
{
    Q_OBJECT

    // Imports the fixtures and adds DIO-8, DIO-8, AI-2.
    void buildNetwork(EtherCatDlg *dlg)
    {
        // The dialog must be exposed before devices are added, since the tests drive it with
        // clicks whose positions come from the laid-out widgets.
        dlg->show();
        QVERIFY(QTest::qWaitForWindowExposed(dlg));
        // The order of the steps fixes what the tests expect later: the two DIO-8 become Slave_0
        // and Slave_1 with inputs from X400 and X440, and AI-2 becomes Slave_2 with the words W0
        // and W1.
        importEsi(dlg, {"dio_pair.xml", "modular.xml"});
        addDevice(dlg, "DIO-8");
        addDevice(dlg, "DIO-8");
        addDevice(dlg, "AI-2");
    }

private slots:
    // Qt Test calls init and cleanup around each test function and around each data row, so the
    // four rows of treeOperations each start from a shell of their own.
    void init() { startShell(); }
    void cleanup()
    {
        stopShell();
        // The offset is a global that outlives the shell. modularSlaveAndReferenceSlave leaves it
        // at 25, which would otherwise be the starting value of the next test.
        ecatCycleOffset = 50;
    }

    // A damaged axis file met from the EtherCAT dialog's File menu: the user is told, an
    // untouched "Sure" and a No keep it byte for byte, a Yes replaces it with the axes
    // shown.
    void damagedAxisFileIsKeptUntilReplaced()
    {
        const QString path = motionaxisparam::axisConfigFilePath();
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        // A readable section and key are followed by control bytes, so part of the file looks
        // usable. The space after \x02 is needed: a hex escape takes in every hex digit that
        // follows, and the c of "cut" would become part of it.
        const QByteArray damaged("[MC_AXIS000]\naxisName=Spindle\n\x01\x02 cut here");
        {
            // The inner block ends the life of the QFile, which flushes and closes it before the
            // dialog reads the path.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(damaged);
        }
        // Opens the file anew on each call, so it sees what the last click left there. The word
        // "missing" tells a deleted file from an empty one in the comparison output.
        const auto onDisk = [&path] {
            QFile f(path);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("missing");
        };
        QVERIFY(runDialog([&](EtherCatDlg *dlg) {
            // Set only inside the handler. If the menu entry opened no axis dialog, none of the
            // checks in the handler would run and the test would pass without them; the QVERIFY
            // after fileMenu prevents that.
            bool ran = false;
            // Messages from opening the EtherCAT dialog are dropped, so the count of exactly one
            // below belongs to the axis dialog alone.
            m_ui->clear();
            m_ui->answerDialog([&](QDialog *d) {
                auto *axes = qobject_cast<motionaxisparam *>(d);
                if (!axes)
                    return int(QDialog::Rejected);
                ran = true;
                axes->resize(1200, 800);
                axes->show();
                if (!QTest::qWaitForWindowExposed(axes))
                    return int(QDialog::Rejected);
                auto *tree = axes->findChild<QTreeWidget *>();
                QPushButton *sure = nullptr;
                for (QPushButton *b : axes->findChildren<QPushButton *>())
                    if (b->text() == QLatin1String("Sure"))
                        sure = b;
                if (!tree || !sure)
                    return int(QDialog::Rejected);
                // QCOMPARE and QVERIFY expand to a plain return on failure, which does not compile
                // in a handler that returns int. The inner lambda returns void and is called at
                // once, so a failed check leaves only it and the handler still closes the dialog
                // with Rejected.
                [&] {
                    // Two columns mean no axes: the first holds the parameter names and the last
                    // is the section that adds an axis. Nothing of the damaged section was taken
                    // over.
                    QCOMPARE(tree->columnCount(), 2);
                    QCOMPARE(m_ui->messageTexts().size(), 1);
                    QVERIFY(m_ui->messageTexts().at(0).contains("could not be read"));
                    QTest::mouseClick(sure, Qt::LeftButton);
                    // No answer is queued for this click. The message says that the axis file is
                    // not completed, and the bytes on disk are compared right after it.
                    QCOMPARE(m_ui->messageTexts().last(), QString("轴配置文件未完成"));
                    QCOMPARE(onDisk(), damaged);
                    // An axis added with a click on the header's last section.
                    QHeaderView *header = tree->header();
                    const int add = tree->columnCount() - 1;
                    // The click goes to the header's viewport at the middle of the section. With a
                    // section starting at 300 and 100 wide, x is 350. The section positions are
                    // already viewport coordinates, so they need no mapping.
                    QTest::mouseClick(
                        header->viewport(), Qt::LeftButton, {},
                        QPoint(header->sectionViewportPosition(add) + header->sectionSize(add) / 2,
                               header->height() / 2));
                    QCOMPARE(tree->columnCount(), 3);
                    // The answer has to be queued before the click, because the question is raised
                    // and answered while mouseClick runs. An empty queue afterwards proves that
                    // the question was asked; an unasked one would leave the No waiting.
                    m_ui->answerButton(QMessageBox::No);
                    QTest::mouseClick(sure, Qt::LeftButton);
                    QCOMPARE(m_ui->pendingAnswers(), 0);
                    QCOMPARE(onDisk(), damaged);
                    m_ui->answerButton(QMessageBox::Yes);
                    QTest::mouseClick(sure, Qt::LeftButton);
                    QCOMPARE(m_ui->pendingAnswers(), 0);
                    QCOMPARE(m_ui->messageTexts().last(), QString("轴配置文件已完成"));
                }();
                return int(QDialog::Rejected);
            });
            fileMenu(dlg, "Axis Parameters");
            QVERIFY(ran);
        }));
        // The name Spindle from the damaged file is gone: the total counts the one axis added by
        // the click, and that axis carries the same name as its section.
        QSettings ini(path, QSettings::IniFormat);
        QCOMPARE(ini.value("AXIS_INFO/AxisTotal").toInt(), 1);
        QCOMPARE(ini.value("MC_AXIS000/axisName").toString(), QString("MC_AXIS000"));
    }

    // The axes "Sure" wrote are the table of the next opening from the File menu, and its
    // "Sure" keeps them; an axis made by "Add axis and paste" keeps a name of its own.
    void axesComeBackAtTheNextOpening()
    {
        const QString path = motionaxisparam::axisConfigFilePath();
        // The File menu's Axis Parameters, its dialog shown and handed to body.
        const auto openAxes =
            [&](EtherCatDlg *dlg,
                const std::function<void(motionaxisparam *, QTreeWidget *)> &body) {
                bool ran = false;
                m_ui->answerDialog([&](QDialog *d) {
                    auto *axes = qobject_cast<motionaxisparam *>(d);
                    if (!axes)
                        return int(QDialog::Rejected);
                    ran = true;
                    axes->resize(1600, 1000);
                    axes->show();
                    if (QTest::qWaitForWindowExposed(axes))
                        body(axes, axes->findChild<QTreeWidget *>());
                    return int(QDialog::Rejected);
                });
                fileMenu(dlg, "Axis Parameters");
                QVERIFY(ran);
            };
        const auto headers = [](QTreeWidget *tree) {
            QStringList out;
            for (int c = 0; c < tree->columnCount(); ++c)
                out << tree->headerItem()->text(c);
            return out;
        };
        // Gives the middle of a header section in viewport coordinates. The scrolling must come
        // first, since sectionViewportPosition depends on the current scroll offset; a section
        // scrolled out of view would otherwise get a point outside the viewport.
        const auto sectionPoint = [](QTreeWidget *tree, int column) {
            QHeaderView *h = tree->header();
            tree->scrollTo(tree->model()->index(0, column));
            return QPoint(h->sectionViewportPosition(column) + h->sectionSize(column) / 2,
                          h->height() / 2);
        };
        const auto clickHeader = [&](QTreeWidget *tree, int column) {
            QTest::mouseClick(tree->header()->viewport(), Qt::LeftButton, {},
                              sectionPoint(tree, column));
        };
        // Chooses an entry from the context menu of a header section. The answer is queued first
        // because sendEvent delivers the event at once, and the menu is opened and answered before
        // it returns. The event carries the same point twice, local to the viewport and global, so
        // both must come from pos.
        const auto headerMenu = [&](QTreeWidget *tree, int column, const QString &entry) {
            m_ui->answerMenu(entry);
            const QPoint pos = sectionPoint(tree, column);
            QContextMenuEvent event(QContextMenuEvent::Mouse, pos,
                                    tree->header()->viewport()->mapToGlobal(pos));
            QApplication::sendEvent(tree->header()->viewport(), &event);
        };
        // Clicks the first button labelled "Sure" and stops there. Reaching the end of the loop
        // records a failure, but QFAIL leaves only this lambda.
        const auto clickSure = [](motionaxisparam *axes) {
            for (QPushButton *b : axes->findChildren<QPushButton *>())
                if (b->text() == QLatin1String("Sure"))
                    return QTest::mouseClick(b, Qt::LeftButton);
            QFAIL("no Sure button");
        };
        const auto onDisk = [&path] {
            QFile f(path);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("missing");
        };

        // Both are declared outside the runDialog calls, because the second configuration is
        // compared with what the first one showed and wrote.
        QStringList made;
        QByteArray written;
        QVERIFY(runDialog([&](EtherCatDlg *dlg) {
            openAxes(dlg, [&](motionaxisparam *axes, QTreeWidget *tree) {
                // The column count is read anew for each click, since the adding section moves
                // right with every axis. From 2 columns the first click hits column 1 and makes 3,
                // the second hits column 2 and makes 4.
                clickHeader(tree, tree->columnCount() - 1);
                clickHeader(tree, tree->columnCount() - 1);
                // Column 1 is now the first axis and no longer the adding section, so this click
                // adds nothing. Its copy is then pasted from the menu of column 2, which brings
                // the table to 5 columns.
                clickHeader(tree, 1);
                headerMenu(tree, 1, "&复制");
                clickHeader(tree, 2);
                headerMenu(tree, 2, "&添加轴并粘贴");
                QCOMPARE(m_ui->pendingAnswers(), 0);
                // The headers are noted before "Sure", so the next opening is compared with the
                // table the user saw and not with what writing may have made of it.
                made = headers(tree);
                clickSure(axes);
                QCOMPARE(m_ui->messageTexts().last(), QString("轴配置文件已完成"));
            });
            written = onDisk();
            // The next opening, in the same configuration.
            openAxes(dlg,
                     [&](motionaxisparam *, QTreeWidget *tree) { QCOMPARE(headers(tree), made); });
        }));
        // The third axis was pasted from MC_AXIS000 but is called MC_AXIS002: the paste takes the
        // values and not the name. Sections are numbered from 000, so a total of 3 ends at
        // MC_AXIS002.
        QCOMPARE(made, (QStringList{"轴名称", "MC_AXIS000", "MC_AXIS001", "MC_AXIS002", "添加轴"}));
        QSettings ini(path, QSettings::IniFormat);
        QCOMPARE(ini.value("AXIS_INFO/AxisTotal").toInt(), 3);
        QCOMPARE(ini.value("MC_AXIS002/axisName").toString(), QString("MC_AXIS002"));

        // The next EtherCAT configuration: the same axes, and its "Sure" writes them again.
        QVERIFY(runDialog([&](EtherCatDlg *dlg) {
            openAxes(dlg, [&](motionaxisparam *axes, QTreeWidget *tree) {
                QCOMPARE(headers(tree), made);
                clickSure(axes);
            });
        }));
        // Byte for byte the same file: reading the axes and writing them unchanged loses nothing
        // and reorders nothing.
        QCOMPARE(onDisk(), written);
    }

    void networkIsBuiltSavedAndRebuilt()
    {
        QStringList built;
        QVERIFY(runDialog([&](EtherCatDlg *dlg) {
            buildNetwork(dlg);
            // A row is made of the device name, a code in the #x notation of ESI files, and the
            // file the device came from.
            QCOMPARE(
                visibleRows(dlg->deviceList()),
                QStringList({"DIO-8(#x00000001)(dio_pair.xml)", "AI-2(#x00000002)(dio_pair.xml)",
                             "MC-300(#x00000003)(modular.xml)"}));
            // Imported files lie in the library folder; a second import of one is refused.
            QVERIFY(QFile::exists(m_env->shell().home().path("xml/modular.xml")));
            // Cleared so that the comparison with a list of exactly one message sees only what the
            // repeated import reports.
            m_ui->clear();
            importEsi(dlg, {"dio_pair.xml"});
            QCOMPARE(m_ui->messageTexts(), QStringList{"Add duplicate ESI files"});

            // Vendor filter.
            QListWidget *vendors = dlg->vendorList();
            // Row 0 is the entry for all vendors, so real vendors begin at row 1. Row 1 has the
            // two devices of dio_pair.xml, and row 2 has the single one of modular.xml.
            QCOMPARE(vendors->item(0)->text(), QString("Show all"));
            vendors->setCurrentRow(2);
            QTest::mouseClick(vendors->viewport(), Qt::LeftButton, {},
                              vendors->visualItemRect(vendors->item(2)).center());
            QCOMPARE(visibleRows(dlg->deviceList()),
                     QStringList({"MC-300(#x00000003)(modular.xml)"}));
            QTest::mouseClick(vendors->viewport(), Qt::LeftButton, {},
                              vendors->visualItemRect(vendors->item(0)).center());
            QCOMPARE(visibleRows(dlg->deviceList()).size(), 3);
            // The keys move through the vendors as well: the devices follow the one shown
            // current, never the one clicked last.
            vendors->setFocus();
            // The last click was on row 0, so Down leads to row 1. A filter tied to clicks alone
            // would still show three devices here instead of two.
            QTest::keyClick(vendors, Qt::Key_Down);
            QCOMPARE(vendors->currentRow(), 1);
            QCOMPARE(
                visibleRows(dlg->deviceList()),
                QStringList({"DIO-8(#x00000001)(dio_pair.xml)", "AI-2(#x00000002)(dio_pair.xml)"}));
            QTest::keyClick(vendors, Qt::Key_Up);
            QCOMPARE(vendors->currentRow(), 0);
            QCOMPARE(visibleRows(dlg->deviceList()).size(), 3);

            // In a node text the part before the bar is the position in the network and the number
            // after Slave_ is the station address. They agree while slaves are only appended and
            // part once slaves are moved or removed. The list is kept for comparison with the
            // reopened dialog.
            built = nodeTexts(dlg->masterNode());
            QCOMPARE(built,
                     QStringList({"0|Slave_0  DIO-8", "1|Slave_1  DIO-8", "2|Slave_2  AI-2"}));
            // The leading 0 makes the literals octal, matching the address notation. The second
            // slave begins 040 octal, that is 32 bits, after the first, although each uses only 8.
            // The analog slave takes words instead of bits.
            QCOMPARE(entryAddresses(0, true), octal('X', 0400, 8));
            QCOMPARE(entryAddresses(0, false), octal('Y', 0400, 8));
            QCOMPARE(entryAddresses(1, true), octal('X', 0440, 8));
            QCOMPARE(entryAddresses(2, true), QStringList({"W0", "W1"}));
            // Building the network marks it as modified and saving clears the mark. After
            // reopening it must be clear as well, since rebuilding from the file is not an edit.
            QVERIFY(ecatModified);
            fileMenu(dlg, "Save Config");
            QVERIFY(!ecatModified);

            QTest::qWait(tvtest::scaledMs(50)); // only for the picture
            const QString file =
                QDir(QCoreApplication::applicationDirPath()).filePath("ecatnetwork.png");
            QVERIFY(dlg->grab().save(file));
        }));
        QVERIFY(QFile::exists(ecatproject::appProjectPath() + ".xml"));
        // The dialog leaves nothing of the network behind in the editing state.
        QVERIFY(ecatSlaveList.isEmpty());

        // A library entry whose name would leave the library folder is not offered.
        {
            // The block ends the life of the QSettings object, which writes its pending changes to
            // the ini file. They have to be on disk before the dialog opens and reads the library
            // index.
            QSettings index(projectEtherCatIniPath(), QSettings::IniFormat);
            index.setValue("../escape.xml/VENDOR_NAME", "Evil");
            index.setValue("../escape.xml/DEVICE_NAME1", "EV");
        }
        QVERIFY(runDialog([&](EtherCatDlg *dlg) {
            QCOMPARE(nodeTexts(dlg->masterNode()), built);
            QCOMPARE(entryAddresses(1, true), octal('X', 0440, 8));
            QCOMPARE(entryAddresses(2, true), QStringList({"W0", "W1"}));
            QVERIFY(!ecatModified);
            // count() includes hidden rows, so the additional entry has not merely been filtered
            // from view.
            QCOMPARE(dlg->deviceList()->count(), 3);
            QVERIFY(!dlg->savedFingerprint().isEmpty());
            QVERIFY(dlg->axisParameters());
        }));
    }

    // The window stays on the screen it opens on while slaves are added and their pages
    // shown: the Device List keeps its place beside the pages.
    void windowStaysOnTheScreen()
    {
        QVERIFY(runDialog([&](EtherCatDlg *dlg) {
            const QRect screen = dlg->screen()->availableGeometry();
            // Checks the dialog's size against the usable screen area and the place of the Device
            // List within the dialog. Pending events are processed first so that layout changes
            // caused by the previous step have taken effect before the geometry is read.
            const auto onScreen = [&](const QString &when) {
                QApplication::processEvents();
                auto *right = dlg->findChild<QDockWidget *>("dockWidget_3");
                const QRect devices(right->mapToGlobal(QPoint(0, 0)), right->size());
                QVERIFY2(dlg->width() <= screen.width() && dlg->height() <= screen.height(),
                         qPrintable(QStringLiteral("%1: %2 x %3 on a screen of %4 x %5")
                                        .arg(when)
                                        .arg(dlg->width())
                                        .arg(dlg->height())
                                        .arg(screen.width())
                                        .arg(screen.height())));
                // Both rectangles are in global coordinates, and contains demands the whole dock.
                // In a dialog 1200 wide at x 0, a dock from 1000 with a width of 250 would reach
                // 1250 and fail, though most of it is visible.
                QVERIFY2(QRect(dlg->mapToGlobal(QPoint(0, 0)), dlg->size()).contains(devices),
                         qPrintable(when + QStringLiteral(": the Device List is outside")));
            };
            onScreen(QStringLiteral("opened"));
            buildNetwork(dlg);
            onScreen(QStringLiteral("slaves added"));
            // Every slave's page is shown once, since a page with other contents can ask for
            // another minimum size and push the docks outwards.
            for (int i = 0; i < dlg->masterNode()->childCount(); ++i) {
                clickNode(dlg, dlg->masterNode()->child(i));
                onScreen(QStringLiteral("slave %1 shown").arg(i));
            }
        }));
    }

    // The dialog the project tree opens is built on its form: the form's objects, where they
    // sit, and the pages after the form's two empty ones.
    void dialogIsBuiltOnItsForm()
    {
        QVERIFY(runDialog([&](EtherCatDlg *dlg) {
            dlg->show();
            QVERIFY(QTest::qWaitForWindowExposed(dlg));
            QCOMPARE(dlg->objectName(), QString("etherCatCongfig"));
            QCOMPARE(dlg->windowTitle(), QString("etherCatCongfig"));

            // Object, its class, the object it is placed in.
            const struct
            {
                const char *name;
                const char *kind;
                // This is the object name of the direct parent. The stacked widget sits in
                // qt_scrollarea_viewport because QScrollArea moves its widget into its viewport,
                // to which Qt gives that name.
                const char *in;
            } objects[] = {
                {"fileButton", "QPushButton", "etherCatCongfig"},
                {"upButton", "QPushButton", "etherCatCongfig"},
                {"downButton", "QPushButton", "etherCatCongfig"},
                {"monitorButton", "QPushButton", "etherCatCongfig"},
                {"dockWidget_2", "QDockWidget", "etherCatCongfig"},
                {"dockWidgetContents_2", "QWidget", "dockWidget_2"},
                {"tree_widget_classic", "QTreeWidget", "dockWidgetContents_2"},
                {"pageScroll", "QScrollArea", "etherCatCongfig"},
                {"stackedWidget", "QStackedWidget", "qt_scrollarea_viewport"},
                {"dockWidget_3", "QDockWidget", "etherCatCongfig"},
                {"dockWidgetContents_4", "QWidget", "dockWidget_3"},
                {"list_widget_vendor", "QListWidget", "dockWidgetContents_4"},
                {"list_widget_devices", "QListWidget", "dockWidgetContents_4"},
            };
            for (const auto &o : objects) {
                // Exactly one match is required, so a second object of the same name fails as much
                // as an absent one. The class name is compared as text and must be the class
                // itself; a subclass with its own meta-object would not pass.
                const QList<QWidget *> found = dlg->findChildren<QWidget *>(o.name);
                QVERIFY2(found.size() == 1, o.name);
                QCOMPARE(found.at(0)->metaObject()->className(), o.kind);
                QVERIFY2(found.at(0)->parentWidget(), o.name);
                QCOMPARE(found.at(0)->parentWidget()->objectName(), QString(o.in));
            }
            // Pointers are compared, so the accessors the other tests use lead to the form's own
            // widgets and not to equal-looking ones created beside them.
            QCOMPARE(dlg->findChild<QPushButton *>("fileButton"), dlg->fileButton());
            QCOMPARE(dlg->findChild<QPushButton *>("upButton"), dlg->upButton());
            QCOMPARE(dlg->findChild<QPushButton *>("downButton"), dlg->downButton());
            QCOMPARE(dlg->findChild<QPushButton *>("monitorButton"), dlg->monitorButton());
            QCOMPARE(dlg->findChild<QTreeWidget *>("tree_widget_classic"), dlg->tree());
            QCOMPARE(dlg->findChild<QStackedWidget *>("stackedWidget"), dlg->pages());
            QCOMPARE(dlg->findChild<QListWidget *>("list_widget_vendor"), dlg->vendorList());
            QCOMPARE(dlg->findChild<QListWidget *>("list_widget_devices"), dlg->deviceList());

            // Buttons in a row above; the tree on the left, the pages in the middle, the
            // vendors above the devices on the right.
            auto at = [dlg](QWidget *w) { return w->mapTo(dlg, QPoint(0, 0)); };
            auto *left = dlg->findChild<QDockWidget *>("dockWidget_2");
            auto *right = dlg->findChild<QDockWidget *>("dockWidget_3");
            QVERIFY(at(dlg->fileButton()).x() < at(dlg->upButton()).x());
            QVERIFY(at(dlg->upButton()).x() < at(dlg->downButton()).x());
            QVERIFY(at(dlg->downButton()).x() < at(dlg->monitorButton()).x());
            // The lower edge may touch the dock but not overlap it: a button at y 5 with a height
            // of 25 allows the dock to begin at 30, but not at 29.
            QVERIFY(at(dlg->fileButton()).y() + dlg->fileButton()->height() <= at(left).y());
            // The pages show in their scroll area.
            auto *pageArea = dlg->findChild<QScrollArea *>("pageScroll");
            QVERIFY(at(left).x() + left->width() <= at(pageArea).x());
            QVERIFY(at(pageArea).x() + pageArea->width() <= at(right).x());
            QVERIFY(at(dlg->vendorList()).y() + dlg->vendorList()->height() <=
                    at(dlg->deviceList()).y());
            // The docks stay where they are.
            QCOMPARE(left->features(), QDockWidget::NoDockWidgetFeatures);
            QCOMPARE(right->features(), QDockWidget::NoDockWidgetFeatures);
            QCOMPARE(left->windowTitle(), QString("Classic view"));
            QCOMPARE(right->windowTitle(), QString("Device List"));

            QVERIFY(dlg->tree()->header()->isHidden());
            QCOMPARE(dlg->tree()->columnCount(), 2);
            QCOMPARE(dlg->tree()->headerItem()->text(0), QString("Ethercat Device"));
            QCOMPARE(dlg->tree()->topLevelItemCount(), 1);
            QCOMPARE(dlg->tree()->topLevelItem(0), dlg->masterNode());

            // The pages follow the form's two and the master page shows.
            QStackedWidget *pages = dlg->pages();
            // Two pages come from the form, and the master and slave pages are appended, so they
            // have the indexes 2 and 3. The casts are needed because QCOMPARE wants both arguments
            // of one type.
            QCOMPARE(pages->count(), 4);
            QCOMPARE(pages->widget(0)->objectName(), QString("page_3"));
            QCOMPARE(pages->widget(1)->objectName(), QString("page_4"));
            QCOMPARE(pages->widget(2), static_cast<QWidget *>(dlg->masterPage()));
            QCOMPARE(pages->widget(3), static_cast<QWidget *>(dlg->slavePage()));
            QCOMPARE(pages->currentWidget(), static_cast<QWidget *>(dlg->masterPage()));
            QVERIFY(dlg->masterPage()->isVisible());
        }));
    }

    void treeOperations_data()
    {
        // The entry is the text of the context menu action, node is the child index it is opened
        // on, and after is the complete list of node texts expected from the network of
        // buildNetwork.
        QTest::addColumn<QString>("entry");
        QTest::addColumn<int>("node");
        QTest::addColumn<QStringList>("after");
        // A slave keeps its station address wherever it moves.
        QTest::newRow("node up") << "Node up" << 2
                                 << QStringList{"0|Slave_0  DIO-8", "1|Slave_2  AI-2",
                                                "2|Slave_1  DIO-8"};
        // Moving node 1 down and moving node 2 up both exchange positions 1 and 2, so the two rows
        // expect the same list.
        QTest::newRow("node down")
            << "Node down" << 1
            << QStringList{"0|Slave_0  DIO-8", "1|Slave_2  AI-2", "2|Slave_1  DIO-8"};
        // The remaining slaves move up to the positions 0 and 1 but stay Slave_1 and Slave_2,
        // because removal does not renumber station addresses.
        QTest::newRow("remove slave")
            << "Remove slave" << 0 << QStringList{"0|Slave_1  DIO-8", "1|Slave_2  AI-2"};
        QTest::newRow("copy new") << "Copy new" << 2
                                  << QStringList{"0|Slave_0  DIO-8", "1|Slave_1  DIO-8",
                                                 "2|Slave_2  AI-2", "3|Slave_3  AI-2"};
    }
    void treeOperations()
    {
        QFETCH(QString, entry);
        QFETCH(int, node);
        QFETCH(QStringList, after);
        QVERIFY(runDialog([&](EtherCatDlg *dlg) {
            buildNetwork(dlg);
            contextMenu(dlg, dlg->masterNode()->child(node), entry, true);
            QCOMPARE(nodeTexts(dlg->masterNode()), after);
            QCOMPARE(ecatSlaveList.size(), after.size());
            for (int i = 0; i < after.size(); ++i) {
                // The expected text is taken apart for the data behind the tree. From "1|Slave_2
                // AI-2" the part after the bar is "Slave_2  AI-2"; its first word is "Slave_2",
                // and mid(6) drops "Slave_" and leaves the station address 2.
                const QString text = after.at(i).section('|', 1);
                QCOMPARE(ecatSlaveList.at(i).stationAddress,
                         text.section(' ', 0, 0).mid(6).toInt());
                QCOMPARE(ecatSlaveList.at(i).devices.at(1).type, text);
            }
            // The page's name lists are kept apart from ecatSlaveList and must be moved, removed
            // or copied along with the slaves. Otherwise the analog slave would show the names of
            // a digital one after a move.
            checkPageNameLists(dlg->slavePage());
            // The analog slave in between takes no bits: the moved digital one follows on.
            if (entry == "Node up")
                QCOMPARE(entryAddresses(2, true), octal('X', 0440, 8));
            // A copy takes process-image words of its own, next to its original's.
            if (entry == "Copy new") {
                QCOMPARE(entryAddresses(2, true), QStringList({"W0", "W1"}));
                QCOMPARE(entryAddresses(3, true), QStringList({"W8", "W9"}));
            }
        }));
    }

    void pagesFollowTheTree()
    {
        QVERIFY(runDialog([&](EtherCatDlg *dlg) {
            buildNetwork(dlg);
            checkPageNameLists(dlg->slavePage());
            clickNode(dlg, dlg->masterNode());
            QCOMPARE(dlg->pages()->currentWidget(), static_cast<QWidget *>(dlg->masterPage()));
            auto *name = dlg->masterPage()->findChild<QLineEdit *>("lineEdit_masterName");
            auto *refer = dlg->masterPage()->findChild<QLineEdit *>("lineEdit_referDcSlave");
            QVERIFY(name && refer);
            QCOMPARE(name->text(), QString("Master Device"));
            QCOMPARE(refer->text(), QString("No refer slave."));

            // One slave page serves all slaves and is refilled on each click. The same assignment
            // tree is therefore read for the analog and then for the digital slave, to show that
            // nothing of the former stays. ecatCurrentSlave counts from 0.
            clickNode(dlg, dlg->masterNode()->child(2));
            QCOMPARE(dlg->pages()->currentWidget(), static_cast<QWidget *>(dlg->slavePage()));
            QCOMPARE(ecatCurrentSlave, 2);
            QCOMPARE(checkedPdos(dlg->slavePage(), "treeWidget_Txpdo"), QStringList{"AI Inputs"});
            clickNode(dlg, dlg->masterNode()->child(0));
            QCOMPARE(checkedPdos(dlg->slavePage(), "treeWidget_Txpdo"),
                     QStringList{"Digital Inputs"});
            QCOMPARE(checkedPdos(dlg->slavePage(), "treeWidget_Rxpdo"),
                     QStringList{"Digital Outputs"});
            fileMenu(dlg, "Save Config");
        }));
        // Reopened from the saved file: the pages know every slave again.
        QVERIFY(runDialog([&](EtherCatDlg *dlg) {
            // No node has been clicked yet, so the lists must have been filled by the rebuilding
            // itself and not by showing a slave.
            QCOMPARE(ecatSlaveList.size(), 3);
            checkPageNameLists(dlg->slavePage());
        }));
    }

    // Return in the slave page's station address box finishes the entry: no menu opens.
    void returnInTheStationAddressOpensNothing()
    {
        QVERIFY(runDialog([&](EtherCatDlg *dlg) {
            buildNetwork(dlg);
            clickNode(dlg, dlg->masterNode()->child(1));
            QCOMPARE(dlg->pages()->currentWidget(), static_cast<QWidget *>(dlg->slavePage()));
            auto *station = dlg->slavePage()->findChild<QSpinBox *>("spinBox_stationAddress");
            QVERIFY(station);
            auto *file = dlg->findChild<QPushButton *>("fileButton");
            QVERIFY(file && file->menu());
            bool menuShown = false;
            // aboutToShow is emitted before the menu is visible, so the closing is posted to the
            // event loop instead of being done at once. Without it an opened menu could hold up
            // the test rather than let it fail at the check.
            QObject::connect(file->menu(), &QMenu::aboutToShow, file->menu(), [&] {
                menuShown = true;
                QTimer::singleShot(0, file->menu(), &QMenu::close);
            });
            station->setFocus();
            m_ui->clear();
            // In a QDialog, a Return that the focused widget lets through can press a button, as
            // push buttons there are auto-default. The key event therefore has to end in the spin
            // box.
            QTest::keyClick(station, Qt::Key_Return);
            QCoreApplication::processEvents();
            QVERIFY(!menuShown);
            // Nor does it press another of the dialog's buttons (an upload asks first).
            QCOMPARE(m_ui->messageTexts(), QStringList());
            QVERIFY(dlg->isVisible());
        }));
    }

    void modularSlaveAndReferenceSlave()
    {
        QVERIFY(runDialog([&](EtherCatDlg *dlg) {
            dlg->show();
            QVERIFY(QTest::qWaitForWindowExposed(dlg));
            importEsi(dlg, {"modular.xml", "simple_drive.xml"});
            // Without a DC slave there is no reference.
            addDevice(dlg, "MC-300");
            // The value counts slaves from 1, so 0 is free to mean that there is no reference. The
            // drive added later is at list index 1 and makes it 2.
            QCOMPARE(ecatReferSlave, 0);
            QTreeWidgetItem *coupler = dlg->masterNode()->child(0);
            // A double click on the modular slave offers its module definitions; each
            // double click on one adds it.
            m_ui->answerDialog([](QDialog *d) {
                // The chooser must offer both module definitions. If it does not, the handler
                // leaves without adding anything and the node texts compared below show the
                // failure.
                auto *chooser = qobject_cast<moduleDlg *>(d);
                if (!chooser || chooser->tree()->topLevelItemCount() != 2)
                    return int(QDialog::Rejected);
                d->show();
                QTreeWidgetItem *row = chooser->tree()->topLevelItem(0);
                const QPoint at = chooser->tree()->visualItemRect(row).center();
                QWidget *view = chooser->tree()->viewport();
                for (int i = 0; i < 3; ++i) {
                    // Press, release and the second press as a mouse delivers them.
                    QTest::mousePress(view, Qt::LeftButton, {}, at);
                    QTest::mouseRelease(view, Qt::LeftButton, {}, at);
                    QTest::mouseDClick(view, Qt::LeftButton, {}, at);
                    QTest::mouseRelease(view, Qt::LeftButton, {}, at);
                }
                return int(QDialog::Rejected);
            });
            clickNode(dlg, coupler);
            QTest::mouseDClick(dlg->tree()->viewport(), Qt::LeftButton, {},
                               nodePoint(dlg->tree(), coupler));
            // Module nodes are indented by two spaces and carry a running number per slave,
            // followed by the type after the semicolon.
            QCOMPARE(nodeTexts(dlg->masterNode()),
                     QStringList({"0|Slave_0  MC-300", "  16 digital inputs_0;DI16",
                                  "  16 digital inputs_1;DI16", "  16 digital inputs_2;DI16"}));
            // The middle one of three modules is removed. The last one, numbered 2 before, becomes
            // number 1, so the numbering has no gap.
            contextMenu(dlg, coupler->child(1), "Remove Module", true);
            QCOMPARE(nodeTexts(dlg->masterNode()).mid(1),
                     QStringList({"  16 digital inputs_0;DI16", "  16 digital inputs_1;DI16"}));
            // A drive whose first DC mode activates 300h becomes the reference slave.
            addDevice(dlg, "SD-100");
            clickNode(dlg, dlg->masterNode());
            QCOMPARE(ecatReferSlave, 2);

            // The master page names it; a new cycle period and offset go into the DC
            // synchronous op mode of every slave, the free-run mode keeps its times.
            QCOMPARE(dlg->pages()->currentWidget(), static_cast<QWidget *>(dlg->masterPage()));
            QCOMPARE(dlg->masterPage()->findChild<QLineEdit *>("lineEdit_referDcSlave")->text(),
                     QString("Slave_1  SD-100"));
            auto *cycle = dlg->masterPage()->findChild<QComboBox *>("comboBox_cyclicTime");
            auto *offset = dlg->masterPage()->findChild<QLineEdit *>("lineEdit");
            QVERIFY(cycle && offset);
            QCOMPARE(cycle->currentText(), QString("1000"));
            cycle->setFocus();
            QTest::keyClick(cycle, Qt::Key_Down);
            QCOMPARE(cycle->currentText(), QString("2000"));
            offset->setFocus();
            // Everything is selected first so that the typed digits replace the old offset; with
            // 50 in the box they would otherwise be added to it. The op modes are checked without
            // a Return or a change of focus, so the edit has to act as it is typed.
            QTest::keyClick(offset, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(offset, "25");
            // As with devices and PDOs, the real op modes begin at index 1: a size of 3 means two
            // modes, the DC synchronous one at 1 and the free-run one at 2. This is a reference
            // into the global list and must not be used after slaves are added or removed.
            const QList<EsiOpMode> &modes = ecatSlaveList.at(1).devices.at(1).opModes;
            QCOMPARE(modes.size(), 3);
            QCOMPARE(modes.at(1).assignActivate, QString("#x0300"));
            QCOMPARE(modes.at(1).cycleTimeSync0, QString("2000"));
            QCOMPARE(modes.at(1).shiftTimeSync0, QString("25"));
            QVERIFY(modes.at(2).cycleTimeSync0 != "2000");
            QVERIFY(modes.at(2).shiftTimeSync0 != "25");
            QVERIFY(ecatModified);

            // The drive's DC Clock tab: choosing the free-run mode puts it first, so the
            // network has no reference clock any more; choosing again brings it back.
            for (const int refer : {0, 2}) {
                clickNode(dlg, dlg->masterNode()->child(1));
                QCOMPARE(dlg->pages()->currentWidget(), static_cast<QWidget *>(dlg->slavePage()));
                auto *tabs = dlg->slavePage()->findChild<QTabWidget *>("tabWidget_slaveEdit");
                auto *dcMode = dlg->slavePage()->findChild<QComboBox *>("comboBox_DcMode");
                QVERIFY(tabs && dcMode);
                tabs->setCurrentIndex(2);
                QCOMPARE(dcMode->count(), 2);
                dcMode->setFocus();
                // With two entries, the key always leads to the one not chosen, wherever the
                // current one stands in the box. The first pass turns to free run and expects 0,
                // and the second turns back and expects 2.
                QTest::keyClick(dcMode, dcMode->currentIndex() == 0 ? Qt::Key_Down : Qt::Key_Up);
                QCOMPARE(ecatReferSlave, refer);
            }
            // An edited station address renames the drive at once and stays.
            dlg->slavePage()->findChild<QTabWidget *>("tabWidget_slaveEdit")->setCurrentIndex(0);
            auto *address = dlg->slavePage()->findChild<QSpinBox *>("spinBox_stationAddress");
            QVERIFY(address && address->isEnabled());
            address->setFocus();
            // The old address is selected so that 5 replaces it, and Return commits the entry.
            // Only the station address changes: the drive stays the second slave and its node now
            // reads Slave_5.
            address->selectAll();
            QTest::keyClicks(address, "5");
            QTest::keyClick(address, Qt::Key_Return);
            QCOMPARE(ecatSlaveList.at(1).stationAddress, 5);
            QCOMPARE(dlg->masterNode()->child(1)->text(1), QString("Slave_5  SD-100"));
            fileMenu(dlg, "Save Config");

            // The motion axes open from the File menu, offering the drive.
            QDialog *opened = nullptr;
            // The handler only notes which dialog was opened. The comparison after the menu call
            // shows that it is the object behind axisParameters() and not another one made for the
            // occasion.
            m_ui->answerDialog([&opened](QDialog *d) {
                opened = d;
                return int(QDialog::Rejected);
            });
            fileMenu(dlg, "Axis Parameters");
            QCOMPARE(opened, static_cast<QDialog *>(dlg->axisParameters()));
        }));
        // Reopened: the modules come back under their slave.
        QVERIFY(runDialog([&](EtherCatDlg *dlg) {
            QCOMPARE(nodeTexts(dlg->masterNode()),
                     QStringList({"0|Slave_0  MC-300", "  16 digital inputs_0;DI16",
                                  "  16 digital inputs_1;DI16", "1|Slave_5  SD-100"}));
            // The coupler first has no DC mode: the master's settings come back all the
            // same, and the drive takes them.
            auto *cycle = dlg->masterPage()->findChild<QComboBox *>("comboBox_cyclicTime");
            // These are the values saved by the first dialog. They are checked in the box, in the
            // globals and in the drive's DC mode, since each could fall back to a default by
            // itself.
            QCOMPARE(cycle->currentText(), QString("2000"));
            QCOMPARE(ecatCycleTime, 2000);
            QCOMPARE(ecatCycleOffset, 25);
            const EsiOpMode &dc = ecatSlaveList.at(1).devices.at(1).opModes.at(1);
            QCOMPARE(dc.cycleTimeSync0, QString("2000"));
            QCOMPARE(dc.shiftTimeSync0, QString("25"));
        }));
    }

    void downloadUploadAgainstTheEmulator()
    {
        QVERIFY(runDialog([&](EtherCatDlg *dlg) {
            buildNetwork(dlg);
            dlg->moduleNode({}); // no current slave with modules: nothing happens
            addDevice(dlg, "MC-300");
            // The coupler just added is now the current slave, so both modules go under it. The
            // list passed holds the module's name and its type.
            dlg->moduleNode({"16 digital inputs", "DI16"});
            dlg->moduleNode({"16 digital outputs", "DO16"});
            const QStringList built = nodeTexts(dlg->masterNode());

            // Download: the dialog sends the written file and waits for the end.
            download(dlg);
            // A failed check inside download returns only from that helper. Without this test the
            // code would go on to compare identifiers that were never transferred.
            if (QTest::currentTestFailed())
                return;
            // The identifier of 32 characters is followed through three places: the global, the
            // file written for the download and the controller's memory. Monitoring later relies
            // on these agreeing.
            QCOMPARE(ecatConfigUid.size(), 32);
            QVERIFY(!ecatModified);
            EtherCATInfo_RENI sent;
            QVERIFY(EniReader().read(EtherCatDlg::downloadFilePath(), sent));
            QCOMPARE(sent.uid, ecatConfigUid);
            const QByteArray uid =
                m_env->controller().readMemory(tvemu::Controller::Rz60, 0x602FFE00, 32);
            QCOMPARE(QString::fromLatin1(uid), ecatConfigUid);

            // Upload rebuilds the same network from the controller.
            const QString downloaded = ecatConfigUid;
            m_ui->clear();
            QTest::mouseClick(dlg->upButton(), Qt::LeftButton);
            // The slaves come back (their modules: tst_ecatfiles.cpp).
            const auto slavesOf = [](QStringList texts) {
                // Module texts begin with a space through their indentation, whereas slave texts
                // begin with their position. The list is taken by value, so the caller's copy
                // keeps its modules.
                texts.erase(std::remove_if(texts.begin(), texts.end(),
                                           [](const QString &t) { return t.startsWith(' '); }),
                            texts.end());
                return texts;
            };
            QCOMPARE(slavesOf(nodeTexts(dlg->masterNode())), slavesOf(built));
            QCOMPARE(ecatConfigUid, downloaded);
            QVERIFY(m_ui->messageTexts().contains("Upload complete ."));

            // A controller that drops the link or answers garbage leaves the network.
            for (Fault::Kind kind : {Fault::Drop, Fault::Garbage}) {
                m_env->controller().addFault(Fault(kind, "u6020", -1));
                // Cleared in each round, so that the completion message of the earlier successful
                // upload is not mistaken for one of this attempt.
                m_ui->clear();
                QTest::mouseClick(dlg->upButton(), Qt::LeftButton);
                QCOMPARE(slavesOf(nodeTexts(dlg->masterNode())), slavesOf(built));
                QVERIFY(!m_ui->messageTexts().contains("Upload complete ."));
                // The faults are removed before the next round, so that the garbage case does not
                // also meet the dropped link. The link must be idle again even after a failed
                // transfer.
                m_env->controller().clearFaults();
                QVERIFY(linktest::linkIdle());
            }
        }));
    }

    void monitorAgainstTheEmulator()
    {
        QVERIFY(runDialog([&](EtherCatDlg *dlg) {
            buildNetwork(dlg);
            // Not downloaded yet.
            m_ui->clear();
            QTest::mouseClick(dlg->monitorButton(), Qt::LeftButton);
            QCOMPARE(m_ui->messageTexts(),
                     QStringList{"The current configuration has not been downloaded,please "
                                 "download it before monitoring."});
            // Both answers are queued before the button is clicked, because the whole download
            // with its dialog and question runs within that click. The identifier is checked
            // immediately afterwards.
            m_ui->answerDialog([](QDialog *d) {
                d->show();
                QTest::mouseClick(shelltest::buttonOf(d, "DownLoad"), Qt::LeftButton);
                return int(QDialog::Accepted);
            });
            m_ui->answerButton(QMessageBox::Yes); // stop the running PLC
            QTest::mouseClick(dlg->downButton(), Qt::LeftButton);
            QVERIFY(!ecatConfigUid.isEmpty());
            m_env->controller().setEtherCatMaster(true);
            m_env->controller().setPdoImage(true, 0, QByteArray::fromHex("A5"));

            QStringList values;
            // Connected before monitoring starts, so the first values are not missed. Each
            // emission becomes one text such as "Tx:1,0,1", which keeps inputs and outputs apart.
            connect(dlg, &EtherCatDlg::monitorValues, dlg, [&values](bool tx, QStringList v) {
                values << (tx ? "Tx:" : "Rx:") + v.join(',');
            });
            clickNode(dlg, dlg->masterNode()->child(0));
            m_ui->clear();
            m_ui->answerButton(QMessageBox::Yes); // RUN the PLC
            QTest::mouseClick(dlg->monitorButton(), Qt::LeftButton);
            QVERIFY(dlg->isMonitoringPdo());
            QVERIFY(!dlg->downButton()->isEnabled());
            // Values come in some time after the click has returned, so the check is repeated
            // until they are there or the time is up.
            TV_TRY_VERIFY(!values.isEmpty() && values.join(';').contains("Tx:"));
            // One value per input entry of the monitored slave.
            QVERIFY2(values.join(';').contains(QRegularExpression("Tx:(\\d+,){7}\\d+")),
                     qPrintable(values.join(';')));
            // The slave page's input table shows the monitored slave's entries with the
            // values received.
            QCOMPARE(dlg->pages()->currentWidget(), static_cast<QWidget *>(dlg->slavePage()));
            auto *table = dlg->slavePage()->findChild<QTableWidget *>("tableWidget_txpdo");
            QVERIFY(table);
            QCOMPARE(table->rowCount(), 8);
            QCOMPARE(table->item(0, 1)->text(), QString("In1"));
            QCOMPARE(table->item(7, 1)->text(), QString("In8"));
            // Compares column 5 of the table with the latest input values received. The list is
            // searched anew on each call because further values keep arriving while the check is
            // repeated. An empty list does not count as a match.
            const auto tableShowsLastValues = [&] {
                QString last;
                for (const QString &v : values) {
                    if (v.startsWith("Tx:"))
                        last = v.mid(3);
                }
                QStringList shown;
                for (int r = 0; r < table->rowCount(); ++r)
                    shown << table->item(r, 5)->text();
                return !last.isEmpty() && shown.join(',') == last;
            };
            TV_TRY_VERIFY(tableShowsLastValues());

            // A scale chosen on a row stays with it while the monitor follows another node.
            table->scrollToItem(table->item(0, 4));
            QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                              table->visualItemRect(table->item(0, 4)).center());
            QComboBox *scale = nullptr;
            // The table can own several combo boxes, so the visible one is taken as the editor
            // just opened.
            for (QComboBox *box : table->findChildren<QComboBox *>()) {
                if (box->isVisible())
                    scale = box;
            }
            QVERIFY(scale);
            scale->setFocus();
            QTest::keyClick(scale, Qt::Key_Down);
            QCOMPARE(table->item(0, 4)->text(), QString("Hexadecimal"));
            // Both slaves fill the same table row. Decimal here and Hexadecimal on return show
            // that the scale belongs to the slave's entry and not to the row. The monitor must run
            // on through both changes.
            clickNode(dlg, dlg->masterNode()->child(1));
            QCOMPARE(table->item(0, 4)->text(), QString("Decimal"));
            clickNode(dlg, dlg->masterNode()->child(0));
            QCOMPARE(table->item(0, 4)->text(), QString("Hexadecimal"));
            QVERIFY(dlg->isMonitoringPdo());
            // The same button ends the monitor. The download button, locked while monitoring, is
            // released and the link is free for the next request.
            QTest::mouseClick(dlg->monitorButton(), Qt::LeftButton);
            QVERIFY(!dlg->isMonitoringPdo());
            QVERIFY(dlg->downButton()->isEnabled());
            QVERIFY(linktest::linkIdle());

            // A changed configuration is refused before anything is sent.
            const QString downloaded = ecatConfigUid;
            // Any value other than the downloaded one will do. It is put back afterwards, because
            // the next step needs the local check to pass so that the comparison with the
            // controller is what fails.
            ecatConfigUid = QString(32, 'f');
            m_ui->clear();
            QTest::mouseClick(dlg->monitorButton(), Qt::LeftButton);
            QCOMPARE(m_ui->messageTexts(),
                     QStringList{"The current configuration has been changed,please download or "
                                 "restore before monitoring."});
            ecatConfigUid = downloaded;

            // The controller holds another configuration: the mismatch ends the monitor.
            m_env->controller().writeMemory(tvemu::Controller::Rz60, 0x602FFE00,
                                            QByteArray(32, 'e'));
            m_ui->clear();
            QTest::mouseClick(dlg->monitorButton(), Qt::LeftButton);
            // The mismatch is found only after an answer from the controller, so the end of the
            // monitor is waited for and not expected when the click returns.
            TV_TRY_VERIFY(!dlg->isMonitoringPdo());
            QVERIFY2(m_ui->messageTexts().contains(
                         "The current EtherCat configuration does not match the configuration in "
                         "the PLC, please download it before monitoring."),
                     qPrintable(m_ui->messageTexts().join(';')));
            QVERIFY(dlg->upButton()->isEnabled());
        }));
    }

    // Two couplers with the same module: each module node monitors its own inputs, whether
    // the monitor starts on it or follows a click to it, and the coupler's own output
    // keeps its place before its modules.
    void monitorShowsTheClickedModule()
    {
        QVERIFY(runDialog([&](EtherCatDlg *dlg) {
            dlg->show();
            QVERIFY(QTest::qWaitForWindowExposed(dlg));
            importEsi(dlg, {"modular.xml"});
            // The module goes to the current slave, which is the coupler added just before it.
            // Adding both couplers first would put both modules under the second.
            for (int k = 0; k < 2; ++k) {
                addDevice(dlg, "MC-300");
                dlg->moduleNode({"16 digital inputs", "DI16"});
            }
            QTreeWidgetItem *first = dlg->masterNode()->child(0)->child(0);
            QTreeWidgetItem *second = dlg->masterNode()->child(1)->child(0);
            QVERIFY(first && second);
            // The two nodes have the same text, so a search by module name would find the first
            // one for either click. Only the node's place under its coupler tells them apart.
            QCOMPARE(first->text(1), second->text(1));
            download(dlg);
            if (QTest::currentTestFailed())
                return;
            m_env->controller().setEtherCatMaster(true);
            // The modules' inputs, one word each, in network order.
            m_env->controller().setPdoImage(true, 0, QByteArray::fromHex("34127856"));
            auto *table = dlg->slavePage()->findChild<QTableWidget *>("tableWidget_txpdo");
            QVERIFY(table);
            // The row count is tested first, so the items are not touched while the table is empty
            // or being refilled for another node.
            const auto shows = [table](const QString &value) {
                return table->rowCount() == 1 && table->item(0, 1)->text() == "Inputs" &&
                       table->item(0, 5)->text() == value;
            };
            // Each module is once the node the monitor starts on and once the node clicked while
            // it runs, with the two expected values exchanged.
            for (QTreeWidgetItem *start : {first, second}) {
                clickNode(dlg, start);
                m_ui->clear();
                m_ui->answerButton(QMessageBox::Yes); // RUN the PLC
                QTest::mouseClick(dlg->monitorButton(), Qt::LeftButton);
                QVERIFY2(dlg->isMonitoringPdo(), qPrintable(m_ui->messageTexts().join(';')));
                TV_TRY_VERIFY(shows(start == first ? "4660" : "22136"));
                clickNode(dlg, start == first ? second : first);
                TV_TRY_VERIFY(shows(start == first ? "22136" : "4660"));
                // The coupler's own output byte.
                clickNode(dlg, dlg->masterNode()->child(1));
                auto *rx = dlg->slavePage()->findChild<QTableWidget *>("tableWidget_rxpdo");
                // The coupler has no inputs of its own, so the input table must become empty; a
                // row left there would be the module's. The output table shows the coupler's
                // single entry.
                TV_TRY_VERIFY(table->rowCount() == 0 && rx->rowCount() == 1 &&
                              rx->item(0, 1)->text() == "Control");
                // The monitor is ended before the next round. The button toggles, so a monitor
                // left running would be stopped by the click that should start it.
                QTest::mouseClick(dlg->monitorButton(), Qt::LeftButton);
                QVERIFY(!dlg->isMonitoringPdo());
                QVERIFY(linktest::linkIdle());
            }
        }));
    }
};
// Registers the class with the test program. The moc file is included after it because a class
// with Q_OBJECT defined in a .cpp needs its generated code in the same translation unit, below the
// complete class.
TV_TEST_CLASS(TestEtherCatRoad)

#include "tst_ecatroad.moc"
