/*
 * Shows the program library folder as a flat list in a dock and lets an entry be removed or
 * exported from a context menu. A scan turns ".plb" files into rows; on a right click the view
 * hands the row and its file path to the menu object, whose slots work on that stored pair and
 * then call reloadProgramLibrary(). The view owns both the model and the menu object. The menu
 * object only borrows the model, so createModel() and clearModel() must update its pointer too.
 */
#include "prolibdock.h"

#include "globalstate.h"
#include "safefile.h"
#include "userinteraction.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenu>

namespace {

// Library entries are small; a larger file is not copied into memory.
constexpr qint64 kMaxEntryBytes = 64 * 1024 * 1024;

QWidget *mainWindowOf()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow *>(w))
            return w;
    return nullptr;
}

QString entryPath(const QString &name)
{
    return programLibraryPath() + QLatin1Char('/') + name + QStringLiteral(".plb");
}

} // namespace

// ---- model

ProLibModel::ProLibModel(QObject *parent)
    : QStandardItemModel(parent)
{
    scanFolder();
}

int ProLibModel::columnCount(const QModelIndex &) const
{
    return 1;
}

void ProLibModel::scanFolder()
{
    // The raw listing is compared with the last one, so an unchanged folder keeps its rows.
    // m_scanned lets the first call through even for an empty listing, which would equal the still
    // empty m_lastEntries.
    const QStringList entries = QDir(programLibraryPath()).entryList();
    if (m_scanned && entries == m_lastEntries)
        return;
    m_scanned = true;
    m_lastEntries = entries;
    clear();
    // clear() has just deleted the items, so the pointers kept here must go before the list is
    // refilled.
    m_items.clear();
    for (const QString &entry : entries) {
        if (!entry.endsWith(QLatin1String(".plb")))
            continue;
        const QString name = entry.section(QLatin1Char('.'), 0, 0);
        if (name.isEmpty())
            continue; // ".plb" alone names no program
        auto *item = new QStandardItem(name);
        item->setData(name, NameRole);
        appendRow(item);
        m_items.append(item);
    }
}

// ---- context menu

ProLibRButtonMenu::ProLibRButtonMenu(QObject *parent)
    : QObject(parent)
{}

void ProLibRButtonMenu::setEntry(const QModelIndex &index, const QString &path)
{
    m_index = index;
    m_path = path;
}

void ProLibRButtonMenu::removeFile()
{
    const QString fileName = QFileInfo(m_path).fileName();
    if (tv::ui::warning(mainWindowOf(), tr("Warning"), tr("Remove file (%1) ?").arg(fileName),
                        tv::ui::UI::Yes | tv::ui::UI::No, tv::ui::UI::No) != tv::ui::UI::Yes)
        return;
    // A file that is already gone counts as removed and its row still goes; only a failed deletion
    // stops here.
    if (QFileInfo::exists(m_path) && !QFile::remove(m_path)) {
        tv::ui::warning(
            mainWindowOf(), tr("Warning"),
            tr("The file %1 could not be removed.").arg(QDir::toNativeSeparators(m_path)));
        reloadProgramLibrary();
        return;
    }
    m_path.clear();
    if (m_model && m_index.isValid()) {
        // removeRow() deletes the item, so forgetItem() must be given its pointer before that.
        m_model->forgetItem(m_model->itemFromIndex(m_index));
        m_model->removeRow(m_index.row());
    }
    m_index = QPersistentModelIndex();
    reloadProgramLibrary();
}

void ProLibRButtonMenu::exportFile()
{
    if (!QFileInfo::exists(m_path)) {
        reloadProgramLibrary();
        return;
    }
    QWidget *parent = mainWindowOf();
    const QString target =
        tv::ui::getSaveFileName(parent, tr("Export File (%1)").arg(m_path), QStringLiteral("/"),
                                tr("Program library (*.plb)"));
    // Nothing is written unless the target ends in ".plb", so an empty target does nothing either.
    if (target.endsWith(QLatin1String(".plb"))) {
        // The library file itself as the target: nothing to copy, and nothing may be lost.
        const QFileInfo from(m_path), to(target);
        // canonicalFilePath() resolves links and "..", so the same file is recognised under
        // another spelling. It is empty for a missing file, hence the test of exists() first.
        if (to.exists() && from.canonicalFilePath() == to.canonicalFilePath()) {
            tv::ui::warning(parent, tr("Warning"),
                            tr("A library file cannot be exported onto itself."));
        } else {
            QFile in(m_path);
            QString cause;
            bool ok = in.open(QIODevice::ReadOnly);
            if (!ok)
                cause = in.errorString();
            else if (in.size() > kMaxEntryBytes) {
                ok = false;
                cause = tr("The file is too large.");
            }
            // Through a temporary file: a failed copy leaves an existing target as it was.
            if (ok)
                ok = tv::writeFileSafely(target, in.readAll(), &cause);
            if (!ok)
                tv::ui::warning(parent, tr("Warning"),
                                tr("The file could not be exported to %1: %2")
                                    .arg(QDir::toNativeSeparators(target), cause));
        }
    }
    reloadProgramLibrary();
}

// ---- view

ProLibView::ProLibView(QWidget *parent)
    : QTreeView(parent)
    , m_menu(new ProLibRButtonMenu)
{
    setHeaderHidden(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &ProLibView::OnMenuShow);
}

ProLibView::~ProLibView()
{
    // The view lets go of the model before it is deleted; the menu object was created without a
    // parent, so it is deleted here by hand.
    setModel(nullptr);
    delete m_model;
    delete m_menu;
}

void ProLibView::createModel()
{
    auto *model = new ProLibModel;
    // The view switches to the new model before the old one is deleted, so it does not hold a
    // freed model in between.
    setModel(model);
    delete m_model;
    m_model = model;
    expandAll();
    m_menu->setModel(model);
}

void ProLibView::clearModel()
{
    setModel(nullptr);
    m_menu->setModel(nullptr);
    m_menu->setEntry(QModelIndex(), QString());
    delete m_model;
    m_model = nullptr;
}

void ProLibView::reloadLibrary()
{
    if (m_model)
        m_model->scanFolder();
}

QList<QStandardItem *> ProLibView::libraryItems() const
{
    return m_model ? m_model->libraryItems() : QList<QStandardItem *>();
}

void ProLibView::OnMenuShow(QPoint point)
{
    const QModelIndex index = indexAt(point);
    if (!index.isValid() || !m_model)
        return;
    const QString name = index.data(ProLibModel::NameRole).toString();
    if (name.isEmpty())
        return;
    // The entry is stored before the menu runs, because removeFile() and exportFile() take no
    // arguments and read it from there.
    m_menu->setEntry(index, entryPath(name));
    QMenu menu(this);
    connect(menu.addAction(tr("Remove")), &QAction::triggered, m_menu,
            &ProLibRButtonMenu::removeFile);
    connect(menu.addAction(tr("Export")), &QAction::triggered, m_menu,
            &ProLibRButtonMenu::exportFile);
    tv::ui::execMenu(&menu, QCursor::pos());
}

// ---- dock

ProLibDock::ProLibDock(QMainWindow *window)
    : QDockWidget(window)
    , m_view(new ProLibView(this))
{
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                QDockWidget::DockWidgetFloatable);
    // QMainWindow::saveState() and restoreState() find a dock by its object name, so a changed
    // name loses the saved position.
    setObjectName(QStringLiteral("m_proLibDock"));
    setStyleSheet(QStringLiteral(
        "QDockWidget::title {text-align: left; background-color: rgb(165,165,165); color: "
        "#aca899; border: 1px solid rgb(72,72,72);}"));
    window->addDockWidget(Qt::LeftDockWidgetArea, this, Qt::Vertical);
    setMinimumSize(200, 200);
    setWidget(m_view);
    retranslate();
}

void ProLibDock::retranslate()
{
    setWindowTitle(tr("Programe library"));
    toggleViewAction()->setText(tr("Programe library"));
}

void ProLibDock::reloadLibrary()
{
    // This builds a new model, while ProLibView::reloadLibrary() rescans the present one and does
    // nothing without one.
    m_view->createModel();
}

void ProLibDock::clearLibrary()
{
    m_view->clearModel();
}
