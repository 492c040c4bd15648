/*
 * Builds and maintains the item tree of a project: a root, fixed nodes with the keys 100 to 112,
 * and below them programs, tables, ports, axes and modules. The constructor fills the node table
 * and then the tree from the project, with the PLC model deciding what is shown. Lists of item
 * pointers run beside the rows; a removed row deletes its item, so the lists must drop the pointer
 * too. Item texts double as data: axis numbers, block numbers and interrupt events are read back
 * from them, so their format must not change on one side alone.
 */
#include "resourceicon.h"
#include "projecttreemodel.h"
#include "symboltablenames.h"

#include "datacenterinterface.h"
#include "domain.h"
#include "globalstate.h"
#include "plc.h"
#include "project.h"
#include "treekinds.h"

#include <QCoreApplication>
#include <QVariant>

#include <algorithm>

namespace {

const QString kProgramIcon = QStringLiteral(":/images/tree_icon_program.png");
const QString kSubroutineIcon = QStringLiteral(":/images/tree_icon_left_subroutine.png");
const QString kInterruptIcon = QStringLiteral(":/images/tree_icon_left_interrupt.png");
const QString kFunctionBlockIcon = QStringLiteral(":/images/tree_icon_left_funblock.png");
const QString kFolderIcon = QStringLiteral(":/images/tree_icon_left_programblock.png");
// Twenty characters long; initProgramBlock() cuts exactly that many off the end to get the name
// shown.
const QLatin1String kFunctionBlockMarker("####FunctionBlock###");

QString trq(const char *text)
{
    // Titles are marked with QT_TRANSLATE_NOOP under the same QObject context. Both sides must
    // name the same context, or the lookup falls back to the English text.
    return QCoreApplication::translate("QObject", text);
}

bool hasExtensionMarker(const QString &name)
{
    // The marker decides by itself: even a name that starts with INT_ is an extension program when
    // it ends this way, outside the RZ50 series.
    return name.endsWith(QLatin1String("###EXT_1###")) ||
           name.endsWith(QLatin1String("###EXT_2###")) ||
           name.endsWith(QLatin1String("###EXT_3###"));
}

// "INT_5" -> "INT_5(I005)": the number is read from the fifth character on.
QString withEventName(const QString &name)
{
    // A rest that is no plain number reads as 0, so INT_ABC becomes INT_ABC(I000).
    const int number = name.mid(4).toInt();
    return QStringLiteral("%1(I%2)").arg(name).arg(number, 3, 10, QLatin1Char('0'));
}

// The number of the last character of a name; 0 when it is no digit.
int lastDigit(const QString &name)
{
    return !name.isEmpty() && name.back().isDigit() ? name.back().digitValue() : 0;
}

// An item that owns the actions its roles point to, so they go exactly with it.
class ActionItem : public QStandardItem
{
public:
    using QStandardItem::QStandardItem;
    void setAction(int role, ProjectTreeModel::ItemAction action)
    {
        auto &slot = role == ProjectTreeModel::ClickActionRole ? m_click : m_doubleClick;
        // The role holds a bare pointer into this slot. Setting the action again frees the old
        // one, so the role data has to be written anew right after, as the next line does.
        slot = std::make_unique<ProjectTreeModel::ItemAction>(std::move(action));
        setData(QVariant::fromValue(static_cast<void *>(slot.get())), role);
    }

private:
    std::unique_ptr<ProjectTreeModel::ItemAction> m_click;
    std::unique_ptr<ProjectTreeModel::ItemAction> m_doubleClick;
};

} // namespace

ProjectTreeModel::ProjectTreeModel(const QString &projectName)
    : QStandardItemModel(nullptr)
    , m_projectName(projectName)
    , m_axisPieces(axisPieces())
{
    // The table has to be filled first, since initProjectTree() makes one node per entry.
    // m_axisPieces already holds the axis words of the current language; retextAxisItems() needs
    // them later to read back the names made now.
    initNodeTable();
    initProjectTree();
}

// A node the PLC model does not show has no parent and sits in no model, so the base class would
// not free it. Attached nodes are left alone here, because the base class deletes them with the
// tree after this body has run.
ProjectTreeModel::~ProjectTreeModel()
{
    // Nodes that were never attached belong to the model alone.
    for (QStandardItem *node : qAsConst(m_nodeItems))
        if (!node->parent() && node->model() != this)
            delete node;
}

int ProjectTreeModel::columnCount(const QModelIndex &) const
{
    return 1;
}

QVariant ProjectTreeModel::data(const QModelIndex &index, int role) const
{
    return QStandardItemModel::data(index, role);
}

QStandardItem *ProjectTreeModel::nodeItem(int key) const
{
    // Works by position: initProjectTree() must append the nodes in ascending key order without
    // gaps. With 100 as the first key, 109 is found at position 9. A key outside the list gives
    // nullptr, while a node that was made but not attached is still returned.
    return m_nodeItems.value(key - NewFeaturesNode, nullptr);
}

QStandardItem *ProjectTreeModel::mainProgramItem() const
{
    // MAIN has to stay in row 0 of the program block; this is why the other programs are inserted
    // from row 1 on.
    QStandardItem *node = programBlockNode();
    return node ? node->child(0) : nullptr;
}

void ProjectTreeModel::initNodeTable()
{
    // Runs again on a language change. The keys stay the same and only the titles differ, so the
    // entries still line up with the nodes made at the start.
    m_nodeTable.clear();
    const struct
    {
        int key;
        const char *title;
        const char *icon;
    } nodes[] = {
        {100, QT_TRANSLATE_NOOP("QObject", "New Features"), ":/images/new features.png"},
        {101, QT_TRANSLATE_NOOP("QObject", "Program Block"),
         ":/images/tree_icon_left_programblock.png"},
        {102, QT_TRANSLATE_NOOP("QObject", "Symbol Table"), ":/images/tree_icon_left_symbol.png"},
        {103, QT_TRANSLATE_NOOP("QObject", "Component Monitoring Table"),
         ":/images/tree_icon_left_statuschart.png"},
        {104, QT_TRANSLATE_NOOP("QObject", "Batch Monitoring Tables"),
         ":/images/tree_icon_left_batch_monitor.png"},
        {105, QT_TRANSLATE_NOOP("QObject", "Cross Reference Table"),
         ":/images/tree_icon_left_crossreference.png"},
        {106, QT_TRANSLATE_NOOP("QObject", "System Parameter"),
         ":/images/tree_icon_left_systemblock.png"},
        {107, QT_TRANSLATE_NOOP("QObject", "Data Block"), ":/images/tree_icon_left_datablock.png"},
        {108, QT_TRANSLATE_NOOP("QObject", "E-CAM Chart"), ":/images/tree_icon_left_cam.png"},
        {109, QT_TRANSLATE_NOOP("QObject", "Axis config"), ":/images/dialog_icon_axis.png"},
        {110, QT_TRANSLATE_NOOP("QObject", "Module Config"), ":/images/dialog_module.png"},
        {111, QT_TRANSLATE_NOOP("QObject", "EtherCat Config"), ":/images/tree_icon_ethercat.png"},
        {112, QT_TRANSLATE_NOOP("QObject", "Communication Config"),
         ":/images/tree_icon_left_communication.png"},
    };
    for (const auto &n : nodes)
        m_nodeTable.insert(n.key, NodeInfo{trq(n.title), QString::fromLatin1(n.icon)});
}

bool ProjectTreeModel::moduleConfigOffered()
{
    return !isRZ10Series() && !isQVSeries_35_16();
}

namespace {

// The module nodes of a QV20 project are switched on from the environment.
bool moduleConfigVisible()
{
    const QByteArray raw = qgetenv("ui.projectTree.moduleConfig.visible");
    // Cuts the value at the first zero byte. An unset or empty variable, "0" and "false" hide the
    // module nodes; other text shows them.
    const QString text =
        QString::fromLocal8Bit(raw.left(raw.indexOf('\0') < 0 ? raw.size() : raw.indexOf('\0')));
    return !text.isEmpty() && QVariant(text).toBool();
}

bool nodeAttached(int key)
{
    // Decides by PLC model whether a node hangs in the tree. A node turned down here is still
    // created and kept in m_nodeItems. The numbers must match the keys in initNodeTable().
    switch (key) {
    case 108: return isRZ50OrRZ60();
    case 109: return isRZ50Series();
    case 110: return ProjectTreeModel::moduleConfigOffered();
    case 111: return isRZ60();
    default: return true;
    }
}

} // namespace

void ProjectTreeModel::initProjectTree()
{
    m_rootItem = new QStandardItem(m_projectName);
    m_rootItem->setData(RootKind, ItemTypeRole);
    appendRow(m_rootItem);
    for (auto it = m_nodeTable.cbegin(); it != m_nodeTable.cend(); ++it) {
        auto *node = makeItem(it->title, it->icon);
        node->setData(it.key(), ItemTypeRole);
        if (it.key() != NewFeaturesNode && nodeAttached(it.key())) {
            m_rootItem->appendRow(node);
            if (it.key() == ModuleConfigNode && isQVSeries_20() && moduleConfigVisible())
                initModuleConfigForQVFromProject(node);
        }
        // Nodes go into the list whether attached or not; leaving one out would shift the
        // positions nodeItem() counts on and the titles retranslate() hands out.
        m_nodeItems.append(node);
    }
    // The release notes close the list: appended after every other node, they shift no
    // node's row.
    m_rootItem->appendRow(nodeItem(NewFeaturesNode));
    // Has to come before the SFC blocks, which are hung below the MAIN item made here.
    initProgramBlock();
    initSfcBlocksFromProject();
    initMonitorTables();
    initCommunication();
    initSymbolTables();
    if (isRZ50Series())
        initAxes();
    if (isRZ50OrRZ60())
        initCamTables();
}

QStandardItem *ProjectTreeModel::makeItem(const QString &text, const QString &icon) const
{
    // Callers that set actions cast the result back to ActionItem, so this must go on creating
    // that type even though the signature only promises a QStandardItem.
    auto *item = new ActionItem(text);
    item->setIcon(tv::resourceIcon(icon));
    item->setEditable(false);
    return item;
}

void ProjectTreeModel::removeItemRow(QStandardItem *item)
{
    // removeRow() deletes the item together with its children, so a caller must not touch the
    // pointer afterwards. An item without a parent stays where it is.
    if (QStandardItem *parent = item->parent())
        parent->removeRow(item->row());
}

void ProjectTreeModel::setProjectTitle(const QString &name)
{
    m_projectName = name;
    if (m_rootItem)
        m_rootItem->setText(name);
}

QString ProjectTreeModel::ethernetTitle(int port) const
{
    // Only RZ60 has two ports to tell apart: its titles end in 1 and 2 ("Ethernet Config2"), while
    // on other models the number is left out.
    return isRZ60() ? trq(QT_TRANSLATE_NOOP("QObject", "Ethernet Config")) + QString::number(port)
                    : trq(QT_TRANSLATE_NOOP("QObject", "Ethernet Config"));
}

void ProjectTreeModel::retranslate()
{
    m_rootItem->setText(m_projectName);
    initNodeTable();
    // Titles and nodes are paired by position, which holds because m_nodeItems was filled by
    // walking the same table.
    int i = 0;
    for (const NodeInfo &info : qAsConst(m_nodeTable))
        if (i < m_nodeItems.size())
            m_nodeItems.at(i++)->setText(info.title);
    for (QStandardItem *item : qAsConst(m_modbusRtuItems))
        item->setText(QStringLiteral("ModbusRtu") + trq(QT_TRANSLATE_NOOP("QObject", " Config")));
    // A port the model lacks is null and is skipped. Child 0 is the IP node and child 1 the TCP
    // node, in the order initCommunication() appended them.
    const QList<QStandardItem *> ports{m_ethernetPort1Item, m_ethernetPort2Item};
    for (int p = 0; p < ports.size(); ++p) {
        QStandardItem *port = ports.at(p);
        if (!port)
            continue;
        port->setText(ethernetTitle(p + 1));
        if (port->child(0))
            port->child(0)->setText(trq(QT_TRANSLATE_NOOP("QObject", "IP Config")));
        if (port->child(1))
            port->child(1)->setText(trq(QT_TRANSLATE_NOOP("QObject", "Ethernet TCP Config")));
    }
    if (m_motionSymbolItem)
        m_motionSymbolItem->setText(tv::motionSymbolTableName());
    // The module windows follow the language under the same names (see the MDI area).
    if (m_extensionModuleItem)
        m_extensionModuleItem->setText(
            QCoreApplication::translate("ProjectTreeModel", "extension module"));
    if (m_boardModuleItem)
        m_boardModuleItem->setText(QCoreApplication::translate("ProjectTreeModel", "BD module"));
    retextAxisItems();
}

QStringList ProjectTreeModel::axisPieces()
{
    // The order is a contract with retextAxisItems(): 0 is the head, 1 and 2 are the localities, 3
    // is real and 4 imaginary. The English list there must follow it.
    return {trq(QT_TRANSLATE_NOOP("QObject", "Node:")), trq(QT_TRANSLATE_NOOP("QObject", "Local ")),
            trq(QT_TRANSLATE_NOOP("QObject", "Remote ")),
            trq(QT_TRANSLATE_NOOP("QObject", "Real axis")),
            trq(QT_TRANSLATE_NOOP("QObject", "Imaginary axis"))};
}

void ProjectTreeModel::retextAxisItems()
{
    // Each axis keeps its number, kind and locality (a local axis of RZ60, the real fifth
    // axis of a 60TD model): they are read back from the names in the language before,
    // or in English for names a project file brought, and said in the new language. A
    // name read in neither stays as it is.
    const QStringList english{QStringLiteral("Node:"), QStringLiteral("Local "),
                              QStringLiteral("Remote "), QStringLiteral("Real axis"),
                              QStringLiteral("Imaginary axis")};
    const QStringList now = axisPieces();
    for (QStandardItem *item : qAsConst(m_axisItems)) {
        const QString text = item->text();
        for (const QStringList &was : {m_axisPieces, english}) {
            // "Node:Axis_5(Local Real axis)" is taken apart like this: the head is "Node:Axis_",
            // the text up to the bracket gives 5, and the bracket holds "Local Real axis", from
            // which the locality is split off to leave "Real axis".
            const QString head = was.at(0) + QLatin1String("Axis_");
            const int open = text.indexOf(QLatin1Char('('), head.size());
            if (!text.startsWith(head) || open < 0 || !text.endsWith(QLatin1Char(')')))
                continue;
            bool ok = false;
            const int number = text.mid(head.size(), open - head.size()).toInt(&ok);
            QString kind = text.mid(open + 1, text.size() - open - 2);
            QString locality;
            for (int p : {1, 2})
                if (kind.startsWith(was.at(p))) {
                    locality = now.at(p);
                    kind.remove(0, was.at(p).size());
                    break;
                }
            // What is left must be exactly one of the two kinds. Otherwise the words of the other
            // language get their turn, and failing both the text is not touched.
            if (!ok || (kind != was.at(3) && kind != was.at(4)))
                continue;
            item->setText(axisName(number, kind == was.at(3), locality));
            break;
        }
    }
    // Must wait until the loop is done: the old words are needed to read the names, and from now
    // on the names are written in the new ones.
    m_axisPieces = now;
}

// ---- tables -------------------------------------------------------------------------

void ProjectTreeModel::initMonitorTables()
{
    QStringList names;
    if (project *p = project::instance())
        p->monitorTableNames(names);
    for (const QString &name : qAsConst(names))
        addMonitorTableItem(name);
}

void ProjectTreeModel::initSymbolTables()
{
    QStringList names;
    if (project *p = project::instance())
        p->symbolTableNames(names);
    // A project without symbol tables still shows one, named SymbolTable_1 with the word in the
    // current language.
    if (names.isEmpty())
        names << QStringLiteral("%1_1").arg(trq(QT_TRANSLATE_NOOP("QObject", "SymbolTable")));
    if (isRZ50Series())
        names << tv::motionSymbolTableName();
    appendSymbolTableItems(names);
    // The motion table was put at the end of names, so the item appended last is the one to
    // remember. retranslate() renames it through this pointer.
    if (isRZ50Series())
        m_motionSymbolItem = m_symbolTableItems.last();
}

void ProjectTreeModel::initCamTables()
{
    QStringList names;
    if (project *p = project::instance())
        p->camTableNames(names);
    for (const QString &name : qAsConst(names))
        addCamTableItem(name);
}

void ProjectTreeModel::initAxes()
{
    QStringList names;
    project *p = project::instance();
    if (p)
        p->axisNames(names);
    if (names.isEmpty()) {
        // A new project: four real axes (local on RZ60), six with the 60TD point count.
        const bool rz60 = isRZ60();
        const int real = !rz60 && p && p->pointCount() == QLatin1String("60TD") ? 6 : 4;
        for (int k = 1; k <= real; ++k)
            names << axisName(k, true,
                              rz60 ? trq(QT_TRANSLATE_NOOP("QObject", "Local ")) : QString());
    }
    for (const QString &name : qAsConst(names))
        addAxisItem(name);
}

QString ProjectTreeModel::axisName(int number, bool real, const QString &locality)
{
    // axisName(5, false, "Local ") gives "Node:Axis_5(Local Imaginary axis)" in English. The
    // locality brings its own trailing space. axisNumber() and retextAxisItems() parse this form,
    // so a change here has to be made there as well.
    return trq(QT_TRANSLATE_NOOP("QObject", "Node:")) + QStringLiteral("Axis_%1(").arg(number) +
           locality +
           (real ? trq(QT_TRANSLATE_NOOP("QObject", "Real axis"))
                 : trq(QT_TRANSLATE_NOOP("QObject", "Imaginary axis"))) +
           QLatin1Char(')');
}

int ProjectTreeModel::axisNumber(const QString &name)
{
    const int underscore = name.indexOf(QLatin1Char('_'));
    const int open = name.indexOf(QLatin1Char('('));
    if (underscore < 0 || open <= underscore)
        return 0;
    // Reads what stands between the first underscore and the first bracket: "Node:Axis_12(Real
    // axis)" gives 12. The translated head must contain neither sign. A name of another form gives
    // 0.
    return name.mid(underscore + 1, open - underscore - 1).toInt();
}

bool ProjectTreeModel::insertAxisItem(int row, const QString &name)
{
    // Clamped so that an index past the end appends. Tree row and list index are the same number
    // for an axis, and both inserts below must use it.
    row = qBound(0, row, m_axisItems.size());
    auto *item = makeItem(name, kProgramIcon);
    nodeItem(AxisConfigNode)->insertRow(row, item);
    m_axisItems.insert(row, item);
    return true;
}

bool ProjectTreeModel::isRemovableAxis(int index) const
{
    if (index < 0 || index >= m_axisItems.size())
        return false;
    const project *p = project::instance();
    const bool td60 = !isRZ60() && p && p->pointCount() == QLatin1String("60TD");
    // The default axes are fixed: indexes 0 to 3, or 0 to 5 with the 60TD point count outside
    // RZ60. The fifth or seventh axis is the first that can go.
    return index > (td60 ? 5 : 3);
}

void ProjectTreeModel::removeAxisItem(int index)
{
    if (!isRemovableAxis(index))
        return;
    if (!isRZ60()) {
        // The names count from 1 in list order, so the last name is the one to drop.
        removeItemRow(m_axisItems.takeLast());
        return;
    }
    removeItemRow(m_axisItems.takeAt(index));
    if (m_axisItems.size() <= 4)
        return;
    // Close the gap the removed number left.
    int prev = 4, gap = -1, b = 0;
    // Numbers should run on from 4, and a jump to 9 is accepted, so the run up to 8 may end early.
    // Example: axes 1 to 9 without 6 leave 1, 2, 3, 4, 5, 7, 8, 9; at index 5 b is 7 while prev is
    // 5, so gap becomes 5.
    for (int i = 4; i < m_axisItems.size(); ++i) {
        b = axisNumber(m_axisItems.at(i)->text());
        if (b != 9 && b != prev + 1) {
            gap = i;
            break;
        }
        prev = b;
    }
    if (gap < 0)
        return;
    for (int i = gap; i < m_axisItems.size(); ++i) {
        QStandardItem *item = m_axisItems.at(i);
        const int e = axisNumber(item->text());
        // b still holds the number found at the gap. With b at 7, axes 7 and 8 become 6 and 7, and
        // 9 ends the loop, so the numbers from 9 on are not moved by a gap below them. With 9 and
        // 11 left, b is 11 and that axis becomes 10.
        if (b <= 8 && e > 8)
            break;
        QString text = item->text();
        text.replace(QString::number(e), QString::number(e - 1));
        item->setText(text);
    }
}

void ProjectTreeModel::restoreAxisItems()
{
    const project *p = project::instance();
    // Goes back to the default number of axes by dropping the surplus from the end. A list that is
    // already shorter is not filled up.
    const int keep = p && p->isRZ50Family() && p->pointCount() == QLatin1String("60TD") ? 6 : 4;
    while (m_axisItems.size() > keep)
        removeItemRow(m_axisItems.takeLast());
}

int ProjectTreeModel::setAxisItems(const QStringList &names)
{
    // Replaces the whole list and takes the names as they are, without renumbering them.
    while (!m_axisItems.isEmpty())
        removeItemRow(m_axisItems.takeLast());
    for (const QString &name : names)
        addAxisItem(name);
    return names.size();
}

int ProjectTreeModel::setAxisCount(int count)
{
    // qMax turns a negative count into 0, which empties the list; without it the loop would go on
    // with nothing left to take.
    while (m_axisItems.size() > qMax(0, count))
        removeItemRow(m_axisItems.takeLast());
    while (m_axisItems.size() < count)
        addAxisItem(axisName(m_axisItems.size() + 1, false));
    return m_axisItems.size();
}

void ProjectTreeModel::rebuildAxisItems(const QString &oldPlcType, const QString &oldPointCount)
{
    // A tree built for a model without axes has none to adapt: the reopened project
    // gets the new model's default axes.
    if (!nodeItem(AxisConfigNode))
        return;
    const auto trimTo = [this](int count) {
        while (m_axisItems.size() > count)
            removeItemRow(m_axisItems.takeLast());
    };
    // First the extras of the old model go, then the list is fitted to the new one. Coming from
    // 60TD only the first four axes survive; coming from RZ60 the axes marked as remote are
    // dropped.
    if (oldPointCount == QLatin1String("60TD")) {
        trimTo(4);
    } else if (oldPlcType == QLatin1String("RZ60")) {
        const QString remote = trq(QT_TRANSLATE_NOOP("QObject", "Remote "));
        // Counts down because takeAt() moves the later items up by one.
        for (int i = m_axisItems.size() - 1; i >= 0; --i)
            if (m_axisItems.at(i)->text().contains(remote))
                removeItemRow(m_axisItems.takeAt(i));
    }
    const project *p = project::instance();
    // Without a project the type is empty and matches neither branch below, so p is used there
    // only when it is set.
    const QString type = p ? p->plcType() : QString();
    QString locality;
    bool allReal = false;
    if (type == QLatin1String("RZ60")) {
        trimTo(8);
        locality = trq(QT_TRANSLATE_NOOP("QObject", "Local "));
    } else if (type == QLatin1String("RZ50") && p->pointCount() == QLatin1String("60TD")) {
        trimTo(4);
        // The names stay empty for the moment; the loop at the end names the axes anew by
        // position.
        addAxisItem(QString());
        addAxisItem(QString());
        allReal = true;
    }
    // Numbers are given out afresh from 1. The first four axes are real and the rest imaginary,
    // except on the 60TD model, where all six are real.
    for (int i = 0; i < m_axisItems.size(); ++i)
        m_axisItems.at(i)->setText(axisName(i + 1, allReal || i < 4, locality));
}

bool ProjectTreeModel::addAxisItem(const QString &name)
{
    auto *item = makeItem(name, kProgramIcon);
    nodeItem(AxisConfigNode)->appendRow(item);
    m_axisItems.append(item);
    return true;
}

void ProjectTreeModel::initCommunication()
{
    // Reset before the early return, so that without a PLC the port pointers are null and
    // retranslate() passes over them.
    m_modbusRtuItems.clear();
    m_ethernetPort1Item = m_ipConfig1Item = m_tcpConfig1Item = nullptr;
    m_ethernetPort2Item = m_ipConfig2Item = m_tcpConfig2Item = nullptr;
    specificPLC *plc = specificPLC::instance();
    if (!plc)
        return;
    QStandardItem *node = nodeItem(CommunicationNode);
    // A bit set: bit 1 brings the serial ports and bit 4 the Ethernet ports, so a value of 5 shows
    // both groups.
    const int links = plc->linkTypes();
    if (links & 1) {
        QStringList ports;
        plc->modelSerialPorts(ports);
        for (const QString &port : qAsConst(ports)) {
            auto *portItem = makeItem(port, kProgramIcon);
            auto *rtu =
                makeItem(QStringLiteral("ModbusRtu") + trq(QT_TRANSLATE_NOOP("QObject", " Config")),
                         kProgramIcon);
            portItem->appendRow(rtu);
            node->appendRow(portItem);
            // Only the ModbusRtu node is remembered, because its text is translated again later;
            // the port above it keeps the name the PLC model gave.
            m_modbusRtuItems.append(rtu);
        }
    }
    if (links & 4) {
        const int count = isRZ60() ? 2 : 1;
        for (int p = 1; p <= count; ++p) {
            auto *port = makeItem(ethernetTitle(p), kProgramIcon);
            auto *ip = makeItem(trq(QT_TRANSLATE_NOOP("QObject", "IP Config")), kProgramIcon);
            auto *tcp =
                makeItem(trq(QT_TRANSLATE_NOOP("QObject", "Ethernet TCP Config")), kProgramIcon);
            port->appendRow(ip);
            port->appendRow(tcp);
            node->appendRow(port);
            (p == 1 ? m_ethernetPort1Item : m_ethernetPort2Item) = port;
            (p == 1 ? m_ipConfig1Item : m_ipConfig2Item) = ip;
            (p == 1 ? m_tcpConfig1Item : m_tcpConfig2Item) = tcp;
        }
    }
}

bool ProjectTreeModel::addMonitorTableItem(const QString &name)
{
    auto *item = makeItem(name, kProgramIcon);
    monitorTableNode()->appendRow(item);
    m_monitorTableItems.append(item);
    return true;
}

bool ProjectTreeModel::addCamTableItem(const QString &name)
{
    auto *item = makeItem(name, kProgramIcon);
    nodeItem(CamChartNode)->appendRow(item);
    m_camTableItems.append(item);
    return true;
}

void ProjectTreeModel::appendSymbolTableItems(const QStringList &names)
{
    for (const QString &name : names) {
        auto *item = makeItem(name, kProgramIcon);
        nodeItem(SymbolTableNode)->appendRow(item);
        m_symbolTableItems.append(item);
    }
}

bool ProjectTreeModel::insertSymbolTableItem(const QString &name)
{
    // Finds the place behind the last user table, or the end when there is none. With user tables
    // at 0 and 1 and another kind at 2, the new table goes to 2 and the other one moves down. Row
    // and list index must stay equal.
    int p = m_symbolTableItems.size();
    for (int i = m_symbolTableItems.size() - 1; i >= 0; --i) {
        if (!tv::isUserSymbolTableName(m_symbolTableItems.at(i)->text()))
            continue;
        p = i + 1;
        break;
    }
    auto *item = makeItem(name, kProgramIcon);
    nodeItem(SymbolTableNode)->insertRow(p, item);
    m_symbolTableItems.insert(p, item);
    return true;
}

void ProjectTreeModel::renameCamTableItem(const QString &newName, const QString &oldName)
{
    // Stops at the first match, so of two tables with the same text only the upper one is renamed.
    for (QStandardItem *item : qAsConst(m_camTableItems))
        if (item->text() == oldName) {
            item->setText(newName);
            return;
        }
}

void ProjectTreeModel::removeMonitorTableItem(const QModelIndex &index)
{
    QStandardItem *item = itemFromIndex(index);
    if (!item)
        return;
    // The pointer leaves the list before the row goes, because removing the row deletes the item.
    m_monitorTableItems.removeOne(item);
    removeItemRow(item);
}

void ProjectTreeModel::removeSymbolTableItem(const QModelIndex &index)
{
    QStandardItem *item = itemFromIndex(index);
    if (!item)
        return;
    m_symbolTableItems.removeOne(item);
    // Without this, retranslate() would write to the deleted item on the next language change.
    if (item == m_motionSymbolItem)
        m_motionSymbolItem = nullptr;
    removeItemRow(item);
}

void ProjectTreeModel::removeCamTableItem(const QModelIndex &index)
{
    QStandardItem *item = itemFromIndex(index);
    if (!item)
        return;
    m_camTableItems.removeOne(item);
    removeItemRow(item);
}

void ProjectTreeModel::removeAllCamTableItems()
{
    // A copy, since removeCamTableItem() takes entries out of the member list while the loop runs.
    const auto items = m_camTableItems;
    for (QStandardItem *item : items)
        removeCamTableItem(item->index());
    m_camTableItems.clear();
}

// ---- programs -----------------------------------------------------------------------

void ProjectTreeModel::initProgramBlock()
{
    m_mainItem = makeItem(QStringLiteral("MAIN"), kProgramIcon);
    m_mainItem->setData(MainKind, ItemTypeRole);
    programBlockNode()->appendRow(m_mainItem);
    if (isRZ50Series()) {
        // Programs are later inserted in front of this folder, at rows counted from the lists, so
        // it stays the last child of the program block. addProgramItem() needs it in place before
        // the names are read.
        m_functionBlockFolder =
            makeItem(trq(QT_TRANSLATE_NOOP("QObject", "Function Block")), kFolderIcon);
        m_functionBlockFolder->setData(FunctionBlockKind, ItemTypeRole);
        programBlockNode()->appendRow(m_functionBlockFolder);
    }
    QStringList names;
    if (project *p = project::instance())
        p->programNames(names);
    const bool rz50 = isRZ50Series();
    for (const QString &name : qAsConst(names)) {
        // The first matching test wins. INT_ comes before the function block marker, so a name
        // with both is an interrupt here. MAIN is passed over because its item already exists.
        if (rz50) {
            if (name.startsWith(QLatin1String("INT_")))
                addProgramItem(InterruptKind, name);
            else if (name.endsWith(kFunctionBlockMarker))
                addProgramItem(FunctionBlockKind, name.left(name.size() - 20));
            else if (name.startsWith(QLatin1String("Extension_")))
                addProgramItem(ExtensionKind, name);
            else if (name != QLatin1String("MAIN"))
                addProgramItem(SubroutineKind, name);
        } else if (name.startsWith(QLatin1String("INT_"))) {
            // Outside RZ50 the marker is looked at before the name is taken for an interrupt. A
            // name that already has a bracket keeps it; INT_5 alone is shown as INT_5(I005).
            if (hasExtensionMarker(name))
                addProgramItem(ExtensionKind, name);
            else
                addProgramItem(InterruptKind,
                               name.contains(QLatin1Char('(')) ? name : withEventName(name));
        } else if (name.startsWith(QLatin1String("Extension_"))) {
            addProgramItem(ExtensionKind, name);
        } else if (name != QLatin1String("MAIN")) {
            addProgramItem(hasExtensionMarker(name) ? ExtensionKind : SubroutineKind, name);
        }
    }
}

bool ProjectTreeModel::addProgramItem(int type, const QString &name)
{
    QStandardItem *node = programBlockNode();
    switch (type) {
    case SubroutineKind: {
        auto *item = makeItem(name, kSubroutineIcon);
        item->setData(type, ItemTypeRole);
        // The rows below MAIN are ordered as extension programs, subroutines, interrupts. With one
        // extension and two subroutines present, a new subroutine goes to row 4. The count is only
        // right while the lists match the rows.
        node->insertRow(1 + m_extensionItems.size() + m_subroutineItems.size(), item);
        m_subroutineItems.append(item);
        break;
    }
    case InterruptKind: {
        // A bare number is accepted too: outside RZ50, "5" becomes INT_5 and then INT_5(I005).
        QString text =
            name.startsWith(QLatin1String("INT_")) ? name : QStringLiteral("INT_") + name;
        if (!isRZ50Series() && !text.contains(QLatin1Char('(')))
            text = withEventName(text);
        auto *item = makeItem(text, kInterruptIcon);
        item->setData(type, ItemTypeRole);
        node->insertRow(
            1 + m_extensionItems.size() + m_subroutineItems.size() + m_interruptItems.size(), item);
        m_interruptItems.append(item);
        break;
    }
    case FunctionBlockKind: {
        // Without the folder, as on models outside RZ50, there is no place for a function block
        // and none is made.
        if (!m_functionBlockFolder)
            break;
        auto *item = makeItem(name, kFunctionBlockIcon);
        item->setData(type, ItemTypeRole);
        m_functionBlockFolder->appendRow(item);
        m_functionBlockItems.append(item);
        break;
    }
    case ExtensionKind: {
        auto *item = makeItem(name, kFunctionBlockIcon);
        item->setData(type, ItemTypeRole);
        const int digit = lastDigit(name);
        // Rows are sorted by the last digit of the name: with Extension_1 and Extension_3 shown,
        // Extension_2 goes to row 2. The list below keeps the order of arrival, so its index is
        // not the row.
        int row = 1;
        for (QStandardItem *ext : qAsConst(m_extensionItems))
            if (lastDigit(ext->text()) < digit)
                ++row;
        node->insertRow(row, item);
        m_extensionItems.append(item);
        break;
    }
    default: break;
    }
    return true;
}

void ProjectTreeModel::syncProgramItems(const QStringList &names)
{
    // Extension programs are told apart as the loader does: they are no subroutines.
    QStringList subroutines, interrupts, extensions;
    // The extension test has to come first, or a marked name starting with INT_ would land among
    // the interrupts.
    for (const QString &name : names) {
        if (name.startsWith(QLatin1String("Extension_")) || hasExtensionMarker(name))
            extensions << name;
        else if (name.startsWith(QLatin1String("INT_")))
            interrupts << name;
        else if (name != QLatin1String("MAIN"))
            subroutines << name;
    }
    QStandardItem *node = programBlockNode();
    // Extension items are matched by name and keep their identity. The loop runs over a copy
    // because it shortens the member list.
    for (QStandardItem *ext : QList<QStandardItem *>(m_extensionItems))
        if (!extensions.contains(ext->text())) {
            m_extensionItems.removeOne(ext);
            removeItemRow(ext);
        }
    for (const QString &name : qAsConst(extensions)) {
        const bool shown = std::any_of(m_extensionItems.cbegin(), m_extensionItems.cend(),
                                       [&](const QStandardItem *i) { return i->text() == name; });
        if (!shown)
            addProgramItem(ExtensionKind, name);
    }
    // Subroutines are matched by position: the number of items is adjusted and then the texts are
    // rewritten. If SBR_0 and SBR_1 are shown and only SBR_1 remains, the second item goes and the
    // first takes its name. An item pointer therefore does not stand for a fixed program.
    while (m_subroutineItems.size() < subroutines.size()) {
        auto *item = makeItem(QString(), kSubroutineIcon);
        item->setData(SubroutineKind, ItemTypeRole);
        // Behind the extension programs, so rows and list stay in the same order.
        node->insertRow(1 + m_extensionItems.size() + m_subroutineItems.size(), item);
        m_subroutineItems.append(item);
    }
    while (m_subroutineItems.size() > subroutines.size())
        removeItemRow(m_subroutineItems.takeLast());
    for (int i = 0; i < subroutines.size(); ++i)
        m_subroutineItems.at(i)->setText(subroutines.at(i));
    // Comes after the subroutines have reached their final number, because the row of an interrupt
    // is counted from theirs.
    while (m_interruptItems.size() < interrupts.size()) {
        auto *item = makeItem(QString(), kInterruptIcon);
        item->setData(InterruptKind, ItemTypeRole);
        node->insertRow(
            1 + m_extensionItems.size() + m_subroutineItems.size() + m_interruptItems.size(), item);
        m_interruptItems.append(item);
    }
    while (m_interruptItems.size() > interrupts.size())
        removeItemRow(m_interruptItems.takeLast());
    for (int i = 0; i < interrupts.size(); ++i)
        m_interruptItems.at(i)->setText(interrupts.at(i));
}

void ProjectTreeModel::removeProgramItem(const QModelIndex &index)
{
    QStandardItem *item = itemFromIndex(index);
    if (!item)
        return;
    // The kind of the item is not asked for: removeOne() does nothing on a list that lacks it, so
    // trying the four lists is enough.
    m_functionBlockItems.removeOne(item);
    m_interruptItems.removeOne(item);
    m_extensionItems.removeOne(item);
    m_subroutineItems.removeOne(item);
    // The blocks are deleted along with their folder, so their list must not keep the pointers.
    // The null folder also makes addProgramItem() turn function blocks away.
    if (item == m_functionBlockFolder) {
        m_functionBlockItems.clear();
        m_functionBlockFolder = nullptr;
    }
    removeItemRow(item);
}

void ProjectTreeModel::removeAllExtensionItems()
{
    // removeProgramItem() changes the member list, hence the copy to loop over.
    const auto items = m_extensionItems;
    for (QStandardItem *item : items)
        removeProgramItem(item->index());
    m_extensionItems.clear();
}

void ProjectTreeModel::removeAllSubroutineItems()
{
    const auto items = m_subroutineItems;
    for (QStandardItem *item : items)
        removeProgramItem(item->index());
    m_subroutineItems.clear();
}

void ProjectTreeModel::removeAllInterruptItems()
{
    const auto items = m_interruptItems;
    for (QStandardItem *item : items)
        removeProgramItem(item->index());
    m_interruptItems.clear();
}

void ProjectTreeModel::removeAllFunctionBlockItems()
{
    const auto items = m_functionBlockItems;
    for (QStandardItem *item : items)
        removeProgramItem(item->index());
    m_functionBlockItems.clear();
}

bool ProjectTreeModel::isMainLastProgram() const
{
    // Looks only at the row right behind MAIN, where the extension programs begin. A subroutine in
    // that row still gives true.
    QStandardItem *second = programBlockNode()->child(1);
    return !second || !second->text().startsWith(QLatin1String("Extension_"));
}

bool ProjectTreeModel::isLastExtension(const QString &name) const
{
    // Compares last digits, and an equal digit does not count as later, so the program itself is
    // no obstacle. With no extension programs the answer is true.
    const int n = lastDigit(name);
    for (QStandardItem *item : m_extensionItems)
        if (lastDigit(item->text()) > n)
            return false;
    return true;
}

// ---- SFC blocks ---------------------------------------------------------------------

bool ProjectTreeModel::addSfcBlockItem(const QString &name, int number)
{
    // Block 7 named Pump is shown as "007:Pump". The number is read back from the first three
    // characters, so it has to stay between 0 and 999.
    const QString text = QStringLiteral("%1:%2").arg(number, 3, 10, QLatin1Char('0')).arg(name);
    int p = m_sfcBlockItems.size();
    // Keeps the blocks sorted by number: with 000, 001 and 003 present, number 2 gets position 2.
    // An equal number goes behind the one already there.
    for (int i = 0; i < m_sfcBlockItems.size(); ++i)
        if (m_sfcBlockItems.at(i)->text().left(3).toInt() > number) {
            p = i;
            break;
        }
    auto *item = makeItem(text, kProgramIcon);
    mainProgramItem()->insertRow(p, item);
    m_sfcBlockItems.insert(p, item);
    return true;
}

void ProjectTreeModel::loadSfcBlocks(const QStringList &names)
{
    // Number 0 is the block made here, so the given names are numbered from 1: the first becomes
    // 001.
    addSfcBlockItem(QStringLiteral("Block"), 0);
    for (int i = 0; i < names.size(); ++i)
        addSfcBlockItem(names.at(i), i + 1);
}

void ProjectTreeModel::initSfcBlocksFromProject()
{
    project *p = project::instance();
    QStringList names;
    if (p)
        p->sfcBlockNames(names);
    if (names.isEmpty()) {
        // Only a project with code mode 2 gets the starting block 000:Block; in other modes MAIN
        // has no children.
        if (p && p->codeMode() == 2)
            addSfcBlockItem(QStringLiteral("Block"), 0);
        return;
    }
    // These names are shown unchanged and in the given order, so they must already begin with the
    // three-digit number that the other block methods read back.
    for (const QString &name : qAsConst(names)) {
        auto *item = makeItem(name, kProgramIcon);
        mainProgramItem()->appendRow(item);
        m_sfcBlockItems.append(item);
    }
}

int ProjectTreeModel::nextSfcBlockNumber() const
{
    // Takes the last block for the one with the highest number, which the sorted insert provides
    // for. After 000, 001 and 003 the answer is 4; gaps are not filled.
    return m_sfcBlockItems.isEmpty() ? 0 : m_sfcBlockItems.last()->text().left(3).toInt() + 1;
}

void ProjectTreeModel::removeSfcBlock(const QModelIndex &index)
{
    QStandardItem *item = itemFromIndex(index);
    if (!item || !item->parent())
        return;
    QStandardItem *parent = item->parent();
    // Two cases: for a program right under the program block its blocks are cleared, and for an
    // item one level deeper that item alone goes.
    if (parent->data(ItemTypeRole).toInt() == ProgramBlockNode) {
        // Stops at row 1, so the first block stays. Counting down keeps the numbers of the rows
        // still to come valid.
        for (int r = item->rowCount() - 1; r >= 1; --r) {
            QStandardItem *child = item->child(r);
            const int at = m_sfcBlockItems.lastIndexOf(child);
            if (at >= 0)
                m_sfcBlockItems.removeAt(at);
            item->removeRow(r);
        }
    } else if (parent->parent() &&
               parent->parent()->data(ItemTypeRole).toInt() == ProgramBlockNode) {
        m_sfcBlockItems.removeOne(item);
        parent->removeRow(item->row());
    }
}

void ProjectTreeModel::removeAllSfcBlocks()
{
    const auto items = m_sfcBlockItems;
    for (QStandardItem *item : items)
        removeSfcBlock(item->index());
    m_sfcBlockItems.clear();
}

void ProjectTreeModel::resetProgramItems(const QStringList &blocks)
{
    QStandardItem *node = programBlockNode();
    // MAIN itself survives and only loses its children, so m_mainItem stays valid. Counting down
    // is needed because rows are removed on the way.
    for (int r = node->rowCount() - 1; r >= 0; --r) {
        QStandardItem *child = node->child(r);
        child->removeRows(0, child->rowCount());
        if (child != m_mainItem)
            node->removeRow(r);
    }
    // The items are deleted by now, so the lists must be emptied before loadSfcBlocks() reads
    // texts through them.
    m_sfcBlockItems.clear();
    m_subroutineItems.clear();
    m_interruptItems.clear();
    // The folder and the extension programs went with their rows.
    m_functionBlockItems.clear();
    m_extensionItems.clear();
    m_functionBlockFolder = nullptr;
    if (project *p = project::instance(); p && p->codeMode() == 2)
        loadSfcBlocks(blocks);
}

// ---- names --------------------------------------------------------------------------

namespace {

template <typename Taken>
QString firstFree(int from, const QString &pattern, Taken taken, bool threeDigits = false)
{
    // Tries the numbers in order up to 999 and gives an empty string when all are taken, which a
    // caller has to expect. With threeDigits the number fills both places of the pattern: 7 turns
    // INT_%1(I%2) into INT_7(I007).
    for (int n = from; n <= 999; ++n) {
        const QString candidate =
            threeDigits ? pattern.arg(n).arg(n, 3, 10, QLatin1Char('0')) : pattern.arg(n);
        if (!taken(n, candidate))
            return candidate;
    }
    return QString();
}

bool anyText(const QList<QStandardItem *> &items, const std::function<bool(const QString &)> &test)
{
    for (QStandardItem *item : items)
        if (test(item->text()))
            return true;
    return false;
}

} // namespace

QString ProjectTreeModel::nextSubroutineName() const
{
    // Gaps are filled first: with SBR_0 and SBR_2 present the result is SBR_1. The comparison
    // minds upper and lower case.
    return firstFree(0, QStringLiteral("SBR_%1"), [this](int, const QString &c) {
        return anyText(m_subroutineItems, [&](const QString &t) { return t == c; });
    });
}

QString ProjectTreeModel::nextInterruptName() const
{
    if (isRZ50Series())
        return firstFree(0, QStringLiteral("INT_%1"), [this](int n, const QString &) {
            // The underscore belongs to the test: with the number alone, INT_11 would also count
            // as taking 1.
            const QString end = QStringLiteral("_%1").arg(n);
            return anyText(m_interruptItems, [&](const QString &t) { return t.endsWith(end); });
        });
    return firstFree(
        0, QStringLiteral("INT_%1(I%2)"),
        [this](int n, const QString &) {
            // Here the event number in the bracket decides, not the name: INT_X(I003) keeps 3 from
            // being offered again.
            const QString end = QStringLiteral("(I%1)").arg(n, 3, 10, QLatin1Char('0'));
            return anyText(m_interruptItems, [&](const QString &t) { return t.endsWith(end); });
        },
        true);
}

QString ProjectTreeModel::nextFunctionBlockName() const
{
    return firstFree(0, QStringLiteral("FB_%1"), [this](int n, const QString &c) {
        const QString end = QStringLiteral("_%1").arg(n);
        return anyText(m_functionBlockItems, [&](const QString &t) { return t.endsWith(end); }) ||
               anyText(m_sfcBlockItems, [&](const QString &t) {
                   // Compares the part behind the colon, so the block 002:FB_1 blocks FB_1.
                   // Without a colon indexOf() gives -1 and the whole text is compared.
                   return t.mid(t.indexOf(':') + 1).compare(c, Qt::CaseInsensitive) == 0;
               });
    });
}

QString ProjectTreeModel::nextExtensionName() const
{
    // Starts at 1, unlike the other name searches, which begin at 0.
    return firstFree(1, QStringLiteral("Extension_%1"), [this](int n, const QString &) {
        const QString end = QStringLiteral("_%1").arg(n);
        return anyText(m_extensionItems, [&](const QString &t) { return t.endsWith(end); });
    });
}

void ProjectTreeModel::checkRepeatName(int type, QString name, bool *repeat)
{
    if (!repeat)
        return;
    const auto same = [](const QString &a, const QString &b) {
        return a.compare(b, Qt::CaseInsensitive) == 0;
    };
    const auto anySame = [&](const QList<QStandardItem *> &items) {
        return anyText(items, [&](const QString &t) { return same(t, name); });
    };
    bool hit = false;
    // The type picks the lists the name is held against, ignoring upper and lower case. A type not
    // handled here reports no repeat.
    switch (type) {
    case 1:
    case 9:
        // Extension programs are programs too: one name would give two programs one file.
        // So are an SFC project's blocks, each saved under the name after its number.
        hit = same(name, QStringLiteral("MAIN")) || anySame(m_subroutineItems) ||
              anySame(m_functionBlockItems) || anySame(m_extensionItems) ||
              anyText(m_sfcBlockItems,
                      [&](const QString &t) { return same(t.mid(t.indexOf(':') + 1), name); });
        break;
    case 2: {
        // The prefix is added where it is missing, so that "5" and "INT_5" are compared with the
        // shown names alike.
        const QString normal =
            name.startsWith(QLatin1String("INT_")) ? name : QStringLiteral("INT_") + name;
        if (isRZ50Series()) {
            hit = anyText(m_interruptItems, [&](const QString &t) { return same(t, normal); });
        } else {
            hit = anyText(m_interruptItems, [&](const QString &t) {
                const int c = t.indexOf(QLatin1Char('('));
                if (c < 0)
                    return same(t, normal);
                // Both halves of the text count: INT_5(I005) collides with INT_5 by its name and
                // with INT_I005, or plain I005, by the four characters behind the bracket.
                return same(t.left(c), normal) ||
                       same(QStringLiteral("INT_") + t.mid(c + 1, 4), normal);
            });
        }
        break;
    }
    case 3: hit = anySame(m_monitorTableItems); break;
    case 5: hit = anySame(m_symbolTableItems); break;
    case 8:
        hit = anyText(m_camTableItems, [&](const QString &t) {
            // Compares only what stands before the last bracket, so a suffix in brackets does not
            // make two charts different.
            const int c = t.lastIndexOf(QLatin1Char('('));
            return same(c < 0 ? t : t.left(c), name);
        });
        break;
    case 4: {
        // The item the menu was opened on is left out below, so a block does not collide with
        // itself.
        QStandardItem *menuItem = itemFromIndex(m_menuIndex);
        const QString head = name.left(3).toUpper();
        // The colon stays in front: "003:Abc" gives ":ABC". This is why the function block test
        // further down puts a colon before the block's name.
        const QString rest = name.mid(3).toUpper();
        for (QStandardItem *item : qAsConst(m_sfcBlockItems)) {
            if (item == menuItem)
                continue;
            const QString t = item->text();
            // One equal half is enough for a repeat: a number already in use, or the same name
            // under another number.
            if (t.left(3).toUpper() == head || t.mid(3).toUpper() == rest) {
                hit = true;
                break;
            }
        }
        // A function block beside the chart is saved under its name as well.
        hit = hit || anyText(m_functionBlockItems, [&](const QString &t) {
                  return same(QLatin1Char(':') + t, name.mid(3));
              });
        break;
    }
    default: break;
    }
    *repeat = hit;
}

void ProjectTreeModel::checkLegal(QString text, bool *legal)
{
    // Only ever sets the flag to true. The caller must start with false, or an illegal text would
    // go unnoticed.
    if (legal && !symbolToAddress(text).isEmpty())
        *legal = true;
}

// ---- module nodes -------------------------------------------------------------------

ProjectTreeModel::ItemAction *ProjectTreeModel::itemAction(const QModelIndex &index, int role)
{
    // The counterpart of setAction(), which stored the pointer as void *. An index without an
    // action gives nullptr. The action belongs to the item, so the pointer must not be kept beyond
    // the item's life.
    return static_cast<ItemAction *>(index.data(role).value<void *>());
}

QStandardItem *ProjectTreeModel::makeModuleItem(const QString &name, int slot, const QString &title)
{
    auto *item = static_cast<ActionItem *>(makeItem(name, kProgramIcon));
    // For a module this role holds the slot number instead of a kind; reloadExtensionModules() and
    // onExtensionModuleModified() find the module by it.
    item->setData(slot, ItemTypeRole);
    item->setAction(DoubleClickActionRole, [this, title, slot](const QModelIndex &index) {
        QStandardItem *clicked = itemFromIndex(index);
        if (!clicked || !clicked->isEnabled())
            return;
        // The signal has no argument for the slot, so it is passed through the environment and has
        // to be set before the signal is sent.
        qputenv("plc.ui.interactive.ExtensionModule.slot", QByteArray::number(slot));
        // The window goes by the node's name as it is now, also after a language change.
        emit showMiddleWnd(m_extensionModuleItem ? m_extensionModuleItem->text() : title,
                           tv::treekinds::wndKind(TreeElement::ExtensionModule), 0);
    });
    return item;
}

void ProjectTreeModel::initModuleConfigForQVFromProject(QStandardItem *moduleConfigNode)
{
    // A node's window goes by the node's name as it is when clicked: the language may
    // have changed since the node was made.
    const auto windowAction = [this](TreeElement element) {
        return [this, element](const QModelIndex &index) {
            QStandardItem *clicked = itemFromIndex(index);
            if (clicked && clicked->isEnabled())
                emit showMiddleWnd(clicked->text(), tv::treekinds::wndKind(element), 0);
        };
    };
    auto *node = static_cast<ActionItem *>(makeItem(
        QCoreApplication::translate("ProjectTreeModel", "extension module"), kProgramIcon));
    moduleConfigNode->appendRow(node);
    // The other module methods work through this pointer and do nothing while it is null.
    m_extensionModuleItem = node;
    node->setAction(ClickActionRole, windowAction(TreeElement::ExtensionModule));
    if (compiled::ExtensionConfigDomain *domain =
            compiled::DataCenterInterface::extensionConfig()) {
        const auto modules = domain->getInstalledModuleList();
        for (const auto &module : modules)
            node->appendRow(makeModuleItem(module.value(QStringLiteral("name")).toString(),
                                           module.value(QStringLiteral("slot")).toInt(),
                                           node->text()));
    }
    // Only these two QV20 models get the second node, and it has no module list of its own.
    if (isQVSeries_20_32() || isQVSeries_20_60()) {
        auto *board = static_cast<ActionItem *>(
            makeItem(QCoreApplication::translate("ProjectTreeModel", "BD module"), kProgramIcon));
        moduleConfigNode->appendRow(board);
        m_boardModuleItem = board;
        board->setAction(ClickActionRole, windowAction(TreeElement::BoardModule));
    }
}

void ProjectTreeModel::reloadExtensionModules()
{
    QStandardItem *node = m_extensionModuleItem;
    if (!node)
        return;
    // Only rows with a slot in the role are module rows; others are kept. Counting down keeps the
    // remaining row numbers valid during removal.
    for (int r = node->rowCount() - 1; r >= 0; --r)
        if (node->child(r)->data(ItemTypeRole).isValid())
            node->removeRow(r);
    if (compiled::ExtensionConfigDomain *domain =
            compiled::DataCenterInterface::extensionConfig()) {
        const auto modules = domain->getInstalledModuleList();
        for (const auto &module : modules)
            node->appendRow(makeModuleItem(module.value(QStringLiteral("name")).toString(),
                                           module.value(QStringLiteral("slot")).toInt(),
                                           node->text()));
    }
}

void ProjectTreeModel::onExtensionModuleModified(int type, int slot, QString name)
{
    QStandardItem *node = m_extensionModuleItem;
    if (!node)
        return;
    // Type 0 sets the module of a slot: a slot already shown just gets the new name and keeps its
    // item and actions; otherwise a row is added.
    if (type == 0) {
        for (int r = 0; r < node->rowCount(); ++r) {
            QStandardItem *child = node->child(r);
            const QVariant v = child->data(ItemTypeRole);
            if (v.isValid() && v.toInt() == slot) {
                child->setText(name);
                return;
            }
        }
        // Counts the modules with a lower slot to find the row: with slots 1, 2 and 4 shown, slot
        // 3 gets row 2. This needs the rows to be in ascending slot order.
        int p = 0;
        for (int r = 0; r < node->rowCount(); ++r) {
            const QVariant v = node->child(r)->data(ItemTypeRole);
            if (!v.isValid())
                continue;
            if (v.toInt() > slot)
                break;
            ++p;
        }
        node->insertRow(
            p, makeModuleItem(name, slot,
                              QCoreApplication::translate("ProjectTreeModel", "extension module")));
    } else if (type == 1) {
        // Type 1 removes the module of the slot. A slot that is not shown changes nothing, and
        // returning right after the removal avoids going on with shifted rows.
        for (int r = 0; r < node->rowCount(); ++r) {
            const QVariant v = node->child(r)->data(ItemTypeRole);
            if (v.isValid() && v.toInt() == slot) {
                node->removeRow(r);
                return;
            }
        }
    }
}
