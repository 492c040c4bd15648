#pragma once

// The main window over a saved project, with the steps of the keep tests: tree commands,
// saves, reopening and members of the container changed on disk.
#include "shellfixture.h"

#include "scriptedinteraction.h"

#include <QMessageBox>
#include <QModelIndex>
#include <QObject>

#include <functional>
#include <memory>

class ActionFile;
class MainWindow;
class MiddleWin;
class ProjectTreeModel;
class ProjectTreeView;

namespace keeptest {

using shelltest::bytesOf;
using shelltest::putFile;
// Writes the members back as the container holds them.
bool writeMembers(const QString &container, const QList<shelltest::Member> &members);
// Replaces (or adds) one member of the container.
bool replaceMember(const QString &container, const QString &name, const QByteArray &data);

// A project index: the model ("RZ30", "RZ50###60TD"), code mode and the names of its
// sections; a program without its lock suffix ("SUB1$$$1") is written unlocked.
QByteArray indexBytes(const QString &head, int codeMode, const QStringList &programs,
                      const QStringList &monitors, const QStringList &symbols);

using shelltest::exchangeFile;

class Fixture
{
public:
    Fixture();
    ~Fixture();

    MainWindow &window() { return m_shell->window(); }
    ActionFile &file();
    MiddleWin &area();
    ProjectTreeView &tree();
    ProjectTreeModel &model();
    tvtest::ScriptedInteraction &ui() { return *m_ui; }
    shelltest::Shell &shell() { return *m_shell; }
    QString path() const { return m_path; }
    // The Information Output dock's lines.
    QStringList output();

    QModelIndex indexAt(const QStringList &path);
    QStringList childTexts(const QStringList &path);
    // A right click on the tree item with the entry chosen; then() scripts the dialogs
    // that follow, the boxes get buttons.
    void choose(const QStringList &path, const QString &entry,
                const QList<QMessageBox::StandardButton> &buttons = {},
                const std::function<void()> &then = {});
    // A click on the tree item, which opens its window.
    void openFromTree(const QStringList &path);
    // The name dialog filled in with name and confirmed (as OK does).
    void typeName(const QString &name);
    // The tree's Import on the program block with the file's content.
    void importPrograms(const QByteArray &content);
    // The program's lines as its export block holds them.
    QStringList programBody(const QString &name);
    // File > Save with the project marked changed; true when it went through.
    bool save();
    // File > Close, then File > Open of path; true when a project opened.
    bool reopen(const QString &path);

private:
    std::unique_ptr<shelltest::Shell> m_shell;
    std::unique_ptr<tvtest::ScriptedInteraction> m_ui;
    QString m_path;
};

} // namespace keeptest
