// What the tests of the EtherCAT network dialog from the running program share: the
// emulated shell, the scripted answers, opening the dialog from the project tree and
// driving it as a user does (file menu, ESI import, device list, tree and its menus).
#pragma once

#include "../monitor/emulatedshell.h"

#include "scriptedinteraction.h"
#include "treepoint.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <type_traits>

class EtherCatDlg;
class ProjectTreeView;
class QStandardItem;
class QTreeWidgetItem;

namespace ecattest {

// A fixture file of the dialog tests, else the one of the EtherCAT library tests.
QString fixture(const QString &name);
QStandardItem *findItem(QStandardItem *from, const QString &text);
// "column 0|column 1" per slave node, "  column 1" per module node.
QStringList nodeTexts(QTreeWidgetItem *master);

// The base of the test classes; it has no slots of its own, so QTest runs only theirs.
class EtherCatDialogFixture : public QObject
{
protected:
    std::unique_ptr<monitortest::EmulatedShell> m_env;
    std::unique_ptr<tvtest::ScriptedInteraction> m_ui;

    // The shell of an RZ60 project "ecat" on the emulator, and the scripted answers; the
    // test classes' init and cleanup.
    void startShell();
    void stopShell();
    ProjectTreeView *projectTree();

    // Opens "EtherCat Config" from the project tree; body drives the modal dialog, which
    // is shown first.
    bool runDialog(const std::function<void(EtherCatDlg *)> &body);
    void fileMenu(EtherCatDlg *dlg, const QString &entry);
    // The files through "Esi Manager", each added with its button.
    void importEsi(EtherCatDlg *dlg, const QStringList &files);
    void importEsi(const QStringList &files, EtherCatDlg *dlg) { importEsi(dlg, files); }
    // Double-clicks the first device whose text starts so; the network gains a slave.
    void addDevice(EtherCatDlg *dlg, const QString &startsWith);
    void clickNode(EtherCatDlg *dlg, QTreeWidgetItem *node);
    // The download button, its window's "DownLoad", the running PLC stopped; the
    // download completes.
    void download(EtherCatDlg *dlg);
    // The entry of the node's context menu; then answers queues what the entry asks.
    void contextMenu(EtherCatDlg *dlg, QTreeWidgetItem *node, const QString &entry,
                     const std::function<void()> &answers = {});
    // confirm: the question that follows the entry is answered Yes. Only a bool picks
    // this one, so a lambda without captures still goes to the one above.
    template <typename Bool, std::enable_if_t<std::is_same_v<Bool, bool>, int> = 0>
    void contextMenu(EtherCatDlg *dlg, QTreeWidgetItem *node, const QString &entry, Bool confirm)
    {
        contextMenu(dlg, node, entry,
                    confirm
                        ? std::function<void()>([this] { m_ui->answerButton(QMessageBox::Yes); })
                        : std::function<void()>());
    }
};

} // namespace ecattest
