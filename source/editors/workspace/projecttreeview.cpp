#include "projecttreeview.h"

#include "project.h"

#include <QHeaderView>
#include <QStandardItemModel>

namespace {

// A program entry carries its kind after the name ("MAIN", "SUB1###EXT_1###", ...).
QString programDisplayName(const QString &entry)
{
    const int marker = entry.indexOf(QLatin1String("###"));
    return marker < 0 ? entry : entry.left(marker);
}

} // namespace

ProjectTreeView::ProjectTreeView(QWidget *parent)
    : QTreeView(parent), m_model(new QStandardItemModel(this))
{
    setModel(m_model);
    header()->hide();
    setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void ProjectTreeView::loadProject(const QString &name)
{
    clearNames();
    m_title = name;
    if (const project *p = project::instance()) {
        p->programNames(m_programs);
        p->sfcBlockNames(m_sfcBlocks);
        p->monitorTableNames(m_monitorTables);
        p->symbolTableNames(m_symbolTables);
        p->camTableNames(m_camTables);
        p->axisNames(m_axes);
    }
    rebuild();
}

void ProjectTreeView::closeProject()
{
    clearNames();
    m_model->clear();
}

void ProjectTreeView::clearNames()
{
    m_title.clear();
    for (QStringList *list : {&m_programs, &m_sfcBlocks, &m_monitorTables, &m_symbolTables,
                              &m_camTables, &m_axes})
        list->clear();
}

void ProjectTreeView::setProjectTitle(const QString &name)
{
    m_title = name;
    if (QStandardItem *root = m_model->item(0))
        root->setText(name);
}

void ProjectTreeView::retranslate()
{
    if (m_model->rowCount() > 0)
        rebuild();
}

void ProjectTreeView::getProgramNames(QStringList &names) const
{
    for (const QString &p : m_programs)
        names << programDisplayName(p);
}

QStandardItem *ProjectTreeView::addGroup(QStandardItem *root, const QString &text,
                                         const QStringList &names)
{
    auto *group = new QStandardItem(text);
    for (const QString &n : names)
        group->appendRow(new QStandardItem(programDisplayName(n)));
    root->appendRow(group);
    return group;
}

void ProjectTreeView::rebuild()
{
    m_model->clear();
    auto *root = new QStandardItem(m_title);
    m_model->appendRow(root);
    const project *p = project::instance();
    if (p && p->codeMode() == 2)
        addGroup(root, tr("SFC Block"), m_sfcBlocks);
    else
        addGroup(root, tr("Program"), m_programs);
    addGroup(root, tr("Symbol Table"), m_symbolTables);
    addGroup(root, tr("Monitor Table"), m_monitorTables);
    if (!m_camTables.isEmpty())
        addGroup(root, tr("CAM Table"), m_camTables);
    if (!m_axes.isEmpty())
        addGroup(root, tr("Axis"), m_axes);
    expandAll();
}
