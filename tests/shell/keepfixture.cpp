#include "keepfixture.h"

#include "actionfile.h"
#include "mainwindow.h"
#include "mdiwindowbase.h"
#include "middlewin.h"
#include "newfilenamedlg.h"
#include "outputdock.h"
#include "projecttreedock.h"
#include "projecttreemodel.h"
#include "projecttreeview.h"

#include "elementfile.h"
#include "project.h"
#include "temphome.h"
#include "useraction.h"

#include <QAction>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QStandardItem>
#include <QTest>

namespace keeptest {

bool writeMembers(const QString &container, const QList<shelltest::Member> &members)
{
    // Opening with WriteOnly truncates, so the old contents are gone even if a later write fails.
    // Members follow one another as name and data pairs, with no count in front.
    QFile f(container);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    QDataStream out(&f);
    for (const shelltest::Member &m : members)
        out << m.name << m.data;
    return out.status() == QDataStream::Ok;
}

bool replaceMember(const QString &container, const QString &name, const QByteArray &data)
{
    // Everything is read into memory before writeMembers truncates the same file. Each member with
    // a matching name gets the new data, and an unknown name is appended at the end.
    QList<shelltest::Member> all = shelltest::members(container);
    bool found = false;
    for (shelltest::Member &m : all)
        if (m.name == name) {
            m.data = data;
            found = true;
        }
    if (!found)
        all << shelltest::Member{name, data};
    return writeMembers(container, all);
}

QByteArray indexBytes(const QString &head, int codeMode, const QStringList &programs,
                      const QStringList &monitors, const QStringList &symbols)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // Literals are wrapped in QString because QDataStream encodes a bare char pointer differently,
    // and counts are cast to qint32 to fix their width at four bytes.
    out << elementfile::kMagic << (head.contains("###") ? head : head + "###") << qint32(codeMode)
        << QString("Tolvex Version") << QString("1.60") << QString("Program")
        << qint32(programs.size());
    // Outside mode 2 a name needs "$$$" plus one character at its end: "MAIN" becomes "MAIN$$$0",
    // while "MAIN$$$1" is kept because its last four characters are "$$$1".
    for (const QString &p : programs)
        out << (codeMode == 2 || p.right(4).startsWith("$$$") ? p : p + "$$$0");
    out << QString("Monitor") << qint32(monitors.size());
    for (const QString &m : monitors)
        out << m;
    out << QString("Symbol") << qint32(symbols.size());
    for (const QString &s : symbols)
        out << s;
    out << QString("AxisConfig") << qint32(0) << QString("EXTENSION");
    for (int i = 0; i < 6; ++i)
        out << QString("");
    return bytes;
}

Fixture::Fixture()
    : m_shell(std::make_unique<shelltest::Shell>())
{
    m_path = m_shell->home().path("projects/Plant.tvp");
    m_ui = std::make_unique<tvtest::ScriptedInteraction>();
}

Fixture::~Fixture()
{
    // The script goes first, the reverse of construction, whatever order the members are declared
    // in.
    m_ui.reset();
    m_shell.reset();
}

ActionFile &Fixture::file()
{
    return *window().actionFile();
}

MiddleWin &Fixture::area()
{
    return *window().middleWin();
}

ProjectTreeView &Fixture::tree()
{
    return *window().projectTreeDock()->getTreeView();
}

ProjectTreeModel &Fixture::model()
{
    return *qobject_cast<ProjectTreeModel *>(tree().model());
}

QStringList Fixture::output()
{
    return window().outputDock()->messages();
}

QModelIndex Fixture::indexAt(const QStringList &path)
{
    // The search starts below the root item, so the root's own text is not part of a path. The
    // first child with a matching text wins, and a failed level leaves item null, which ends in an
    // invalid index.
    QStandardItem *item = model().rootItem();
    for (const QString &text : path) {
        QStandardItem *next = nullptr;
        for (int r = 0; item && r < item->rowCount() && !next; ++r)
            if (item->child(r)->text() == text)
                next = item->child(r);
        item = next;
    }
    return item ? item->index() : QModelIndex();
}

QStringList Fixture::childTexts(const QStringList &path)
{
    QStringList out;
    const QModelIndex parent = indexAt(path);
    for (int r = 0; parent.isValid() && r < model().rowCount(parent); ++r)
        out << model().index(r, 0, parent).data().toString();
    return out;
}

void Fixture::choose(const QStringList &path, const QString &entry,
                     const QList<QMessageBox::StandardButton> &buttons,
                     const std::function<void()> &then)
{
    // Queue order is menu entry, then whatever the callback adds, then buttons. All of it precedes
    // the signal, whose handler may ask at once.
    m_ui->answerMenu(entry);
    if (then)
        then();
    for (QMessageBox::StandardButton b : buttons)
        m_ui->answerButton(b);
    const QModelIndex index = indexAt(path);
    if (!index.isValid())
        return;
    tree().scrollTo(index);
    tree().setCurrentIndex(index);
    emit tree().customContextMenuRequested(tree().visualRect(index).center());
}

void Fixture::openFromTree(const QStringList &path)
{
    const QModelIndex index = indexAt(path);
    if (!index.isValid())
        return;
    // A row under a collapsed parent has an empty visualRect, so the click would miss it.
    tree().expand(index.parent());
    tree().scrollTo(index);
    QTest::mouseClick(tree().viewport(), Qt::LeftButton, {}, tree().visualRect(index).center());
}

void Fixture::typeName(const QString &name)
{
    // The handler runs later, when a dialog appears, hence the copy of name. A dialog of another
    // type is rejected.
    m_ui->answerDialog([name](QDialog *d) {
        auto *dlg = qobject_cast<newFileNameDlg *>(d);
        if (!dlg)
            return int(QDialog::Rejected);
        // Typed or pasted as it stands: the line edit's validator sees nothing of it.
        dlg->nameEdit()->setText(name);
        dlg->accept();
        // Reading the result back, rather than assuming Accepted, lets a refused name show.
        return dlg->result();
    });
}

void Fixture::importPrograms(const QByteArray &content)
{
    const QString source = m_shell->home().path("source/in.pgm");
    putFile(source, content);
    choose({"Program Block"}, "Import", {}, [&] { m_ui->answerText(source); });
}

QStringList Fixture::programBody(const QString &name)
{
    auto *ops = dynamic_cast<ProgramExchangeOps *>(area().findWnd(WND_PROGRAM, name));
    QStringList lines;
    if (!ops || !ops->exportProgram(lines))
        return {"<no program " + name + ">"};
    const int start = lines.indexOf("Network Stl Start");
    const int end = lines.indexOf("Program Stl End");
    QStringList body;
    for (const QString &l : lines.mid(start + 1, end - start - 1))
        if (!l.isEmpty() && !l.startsWith("//") && l != "FEND" && l != "END")
            body << l.simplified();
    return body;
}

bool Fixture::save()
{
    // Marking the project modified first gives the save something to do; success also requires the
    // action to be disabled afterwards.
    window().setProjectModified();
    return tvtest::triggerAsUserOrWarn(file().saveAction()) && !file().saveAction()->isEnabled();
}

bool Fixture::reopen(const QString &path)
{
    if (project::instance()) {
        if (!tvtest::triggerAsUserOrWarn(file().closeAction()) || project::instance())
            return false;
    }
    // Queued only after closing, so that a prompt during the close cannot consume the path.
    m_ui->answerText(path);
    return tvtest::triggerAsUserOrWarn(file().openAction()) && project::instance() != nullptr;
}

} // namespace keeptest
