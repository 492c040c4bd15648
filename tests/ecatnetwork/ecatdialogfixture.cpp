/*
 * Drives the EtherCAT dialog through synthetic mouse events against a shell running on an emulated
 * controller. Modal windows block the call that opens them, so each helper first queues its
 * answers in m_ui or arms a timer, and only then sends the click. A test brackets its work with
 * startShell and stopShell, and passes the dialog steps as a callback to runDialog, which opens
 * the dialog from the project tree. The editing state, such as ecatSlaveList and ecatConfigUid, is
 * global and is read here directly.
 */
#include "ecatdialogfixture.h"

#include "ecatstate.h"
#include "ethercatdlg.h"
#include "mainwindow.h"
#include "projecttreedock.h"
#include "projecttreemodel.h"
#include "projecttreeview.h"
#include "temphome.h"
#include "testtiming.h"
#include "useraction.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

namespace ecattest {

QString fixture(const QString &name)
{
    // The second path is returned without an existence check, so a misspelt name only shows up
    // where the file is opened.
    const QString own = tvtest::testDataPath(QStringLiteral("fixtures/") + name);
    return QFile::exists(own)
               ? own
               : tvtest::testDataPath(QStringLiteral("../ethercat/fixtures/") + name);
}

QStandardItem *findItem(QStandardItem *from, const QString &text)
{
    // Depth first: a child's whole subtree is searched before its next sibling, and the first
    // exact match wins. A null start gives null.
    for (int r = 0; from && r < from->rowCount(); ++r) {
        QStandardItem *child = from->child(r);
        if (child->text() == text)
            return child;
        if (QStandardItem *deeper = findItem(child, text))
            return deeper;
    }
    return nullptr;
}

QStringList nodeTexts(QTreeWidgetItem *master)
{
    QStringList out;
    for (int s = 0; s < master->childCount(); ++s) {
        out << master->child(s)->text(0) + '|' + master->child(s)->text(1);
        for (int m = 0; m < master->child(s)->childCount(); ++m)
            out << "  " + master->child(s)->child(m)->text(1);
    }
    return out;
}

void EtherCatDialogFixture::startShell()
{
    m_env = std::make_unique<monitortest::EmulatedShell>();
    QVERIFY(m_env->start("ecat", 900, "RZ60"));
    m_ui = std::make_unique<tvtest::ScriptedInteraction>();
}

void EtherCatDialogFixture::stopShell()
{
    m_ui.reset();
    m_env.reset();
    // This global outlives the shell; left set, it would carry one test's configuration identifier
    // into the next.
    ecatConfigUid.clear();
}

ProjectTreeView *EtherCatDialogFixture::projectTree()
{
    return m_env->window().projectTreeDock()->getTreeView();
}

bool EtherCatDialogFixture::runDialog(const std::function<void(EtherCatDlg *)> &body)
{
    bool ran = false;
    // Queued before the double click, because the dialog runs modally and body has to execute
    // inside it.
    m_ui->answerDialog([&](QDialog *d) {
        auto *dlg = qobject_cast<EtherCatDlg *>(d);
        if (dlg) {
            ran = true;
            dlg->show();
            if (QTest::qWaitForWindowExposed(dlg))
                body(dlg);
        }
        return int(QDialog::Rejected);
    });
    QStandardItem *item =
        findItem(projectTree()->getModel()->invisibleRootItem(), "EtherCat Config");
    if (!item)
        return false;
    // A row under a collapsed parent has no visual rectangle, so every ancestor is opened before
    // the position is asked for.
    for (QStandardItem *p = item->parent(); p; p = p->parent())
        projectTree()->expand(p->index());
    projectTree()->scrollTo(item->index());
    QTest::qWaitFor([&] { return projectTree()->visualRect(item->index()).isValid(); },
                    tvtest::scaledMs(2000));
    const QPoint at = projectTree()->visualRect(item->index()).center();
    QTest::mousePress(projectTree()->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(projectTree()->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(projectTree()->viewport(), Qt::LeftButton, {}, at);
    QTest::qWaitFor([&] { return ran; }, tvtest::scaledMs(5000));
    // A failed QVERIFY in body leaves only that lambda, so the test's failure flag is checked as
    // well.
    return ran && !QTest::currentTestFailed();
}

void EtherCatDialogFixture::fileMenu(EtherCatDlg *dlg, const QString &entry)
{
    // The press pops the menu up (modal); the entry is chosen once it is shown.
    QMenu *menu = dlg->fileButton()->menu();
    // Runs from the menu's own event loop while the press below is still blocked. The entry is
    // captured by value, and the menu as context cancels the timer if it is destroyed.
    QTimer::singleShot(0, menu, [menu, entry] {
        for (QAction *a : menu->actions())
            if (a->text() == entry) {
                // Closed before triggering, so the popup is gone when the entry opens a dialog of
                // its own.
                menu->close();
                QString why;
                if (!tvtest::triggerAsUserIn(a, menu, &why))
                    qWarning("%s", qPrintable(why));
                return;
            }
        // Without a matching entry the menu must still close, or the press would not return.
        menu->close();
    });
    QTest::mousePress(dlg->fileButton(), Qt::LeftButton);
    QTest::mouseRelease(dlg->fileButton(), Qt::LeftButton);
}

void EtherCatDialogFixture::importEsi(EtherCatDlg *dlg, const QStringList &files)
{
    m_ui->answerDialog([this, files](QDialog *d) {
        for (const QString &f : files) {
            // Each path is queued just before the click that asks for it, which keeps answers and
            // files paired.
            m_ui->answerText(fixture(f));
            QTest::mouseClick(d->findChild<QPushButton *>("esi_push_addfile"), Qt::LeftButton);
        }
        return int(QDialog::Rejected);
    });
    fileMenu(dlg, "Esi Manager");
}

void EtherCatDialogFixture::addDevice(EtherCatDlg *dlg, const QString &startsWith)
{
    QListWidget *list = dlg->deviceList();
    for (int r = 0; r < list->count(); ++r) {
        if (!list->item(r)->text().startsWith(startsWith))
            continue;
        list->setCurrentRow(r);
        list->scrollToItem(list->item(r));
        const QPoint at = list->visualItemRect(list->item(r)).center();
        // With two slaves present, before is 2 and the double click must leave 3; a device that
        // fails to load leaves 2 and fails the test.
        const int before = ecatSlaveList.size();
        // Press, release and the second press as a mouse delivers them.
        QTest::mousePress(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(ecatSlaveList.size(), before + 1);
        return;
    }
    QFAIL(qPrintable("no device " + startsWith));
}

void EtherCatDialogFixture::download(EtherCatDlg *dlg)
{
    // The three answers are queued in the order the download asks for them: its window, the stop
    // question, the final message.
    m_ui->answerDialog([](QDialog *d) {
        d->show();
        QTest::mouseClick(shelltest::buttonOf(d, "DownLoad"), Qt::LeftButton);
        return int(QDialog::Accepted);
    });
    m_ui->answerButton(QMessageBox::Yes); // stop the running PLC
    m_ui->answerButton(QMessageBox::Ok);  // "Download complete ."
    QTest::mouseClick(dlg->downButton(), Qt::LeftButton);
    QVERIFY(m_ui->messageTexts().contains("Download complete ."));
}

void EtherCatDialogFixture::clickNode(EtherCatDlg *dlg, QTreeWidgetItem *node)
{
    dlg->tree()->scrollToItem(node);
    QTest::mouseClick(dlg->tree()->viewport(), Qt::LeftButton, {}, nodePoint(dlg->tree(), node));
}

void EtherCatDialogFixture::contextMenu(EtherCatDlg *dlg, QTreeWidgetItem *node,
                                        const QString &entry, const std::function<void()> &answers)
{
    // The context menu event sent below carries no mouse press, so this click is what selects the
    // node first.
    clickNode(dlg, node);
    m_ui->answerMenu(entry);
    // Follow-up answers are queued behind the menu entry, since sendEvent returns only after the
    // entry's questions are done.
    if (answers)
        answers();
    // Taken after the click, which may have scrolled the tree.
    const QPoint at = nodePoint(dlg->tree(), node);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, dlg->tree()->viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(dlg->tree()->viewport(), &event);
}

} // namespace ecattest
