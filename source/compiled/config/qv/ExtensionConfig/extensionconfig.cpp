/*
 * Shows the expansion slots of a controller as a list with one settings page per module, and keeps
 * that list, the project's database and the PLC in step. The slot list holds the database ids,
 * m_moduleViews maps those ids to pages, and pages move into tabs when a slot is selected. Slot
 * and module descriptions come from XML and must be read before the list is filled, since page
 * addresses are derived from them. A read from the PLC checks the whole answer, then replaces the
 * stored modules and rebuilds the list; a write packs the stored rows in slot order and sends them
 * through the task runner.
 */
#include "extensionconfig.h"

#include "extensiondialogs.h"
#include "modulepages.h"
#include "modulestore.h"
#include "xmlutils.h"

#include "datacenterinterface.h"
#include "domain.h"
#include "globalstate.h"
#include "userinteraction.h"

#include <QCursor>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QSplitter>
#include <QSqlError>
#include <QSqlQuery>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <spdlog/spdlog.h>

#include <memory>
#include <stdexcept>

namespace qv {

using namespace extension;

namespace {

// Item data holding the slot number, counted from 1.
constexpr int kSlotRole = Qt::UserRole + 1;
// Item data holding the module's id in the set table. An invalid QVariant here marks the slot as
// empty, which delModule and the context menu test.
constexpr int kModuleRole = Qt::UserRole;
// Number of rows in the slot list, and also the upper limit of records taken over from a PLC read.
constexpr int kSlotCount = 8;
constexpr char kStartAddressKey[] = "startAddress";

// The exception text is passed as an argument and not as the format string, so braces in an SQL or
// XML message are not parsed as placeholders.
void logWarn(const char *function, const std::string &text)
{
    spdlog::default_logger()->log(
        spdlog::source_loc{"compiled\\config\\qv\\ExtensionConfig\\ExtensionConfig", 0, function},
        spdlog::level::warn, "exception: {0}", text);
}

QString setTable()
{
    return QString::fromLatin1(compiled::ExtensionConfigDomain::TB_module_set);
}

QString configTable()
{
    return QString::fromLatin1(compiled::ExtensionConfigDomain::TB_module_config);
}

// Turns the query's last error into an exception, so that an SQL failure ends up in the same catch
// block as the other failures of the calling method.
[[noreturn]] void throwSql(const QSqlQuery &q)
{
    throw std::runtime_error(q.lastError().text().toStdString());
}

QSqlDatabase extensionDatabase()
{
    compiled::ExtensionConfigDomain *domain = compiled::DataCenterInterface::extensionConfig();
    if (!domain)
        return QSqlDatabase();
    // The second argument opens the connection if it is not open yet.
    return QSqlDatabase::database(domain->connectionName(), true);
}

// A record of the controller that does not unpack: the read names the module and keeps
// the project's modules.
struct UnreadableModule : std::runtime_error
{
    // Keeps the translated QString beside the what() text, so that readFromPLCSuccess can show it
    // to the user without converting it back.
    explicit UnreadableModule(const QString &why)
        : std::runtime_error(why.toStdString())
        , text(why)
    {}
    QString text;
};

// Writes nothing: finds out whether a record unpacks before the project is touched.
class DryRunVisitor : public INKVVisitor
{
public:
    // Reports no stored key and drops what is set, so unpackModule can be run just to see whether
    // it throws.
    bool has(QString) override { return false; }
    bool get(QString, QString &) override { return false; }
    void set(QString, QString) override {}
};

// Picks the types whose unpack errors reloadSlotList handles differently: for these two the
// exception is passed on as it is, in the check as well as in the takeover.
bool isTemperature(const QString &type)
{
    return type == QLatin1String("QV90-4TM4TC") || type == QLatin1String("QV90-4TM4PT");
}

// The (key -> trimmed text) entries of the "./val" children.
QMap<QString, QString> valuesOf(const pugi::xml_node &node)
{
    // If a key occurs twice, the later entry replaces the earlier one.
    QMap<QString, QString> values;
    for (const pugi::xml_node &val : commons::XmlUtils::nodes(node, "./val"))
        values.insert(QString::fromUtf8(val.attribute("key").value()),
                      QString::fromUtf8(val.text().get()).trimmed());
    return values;
}

} // namespace

QString ExtensionConfig::descriptionFolder()
{
    return compiled::DataCenterInterface::dataRoot() + QStringLiteral("/xml/config/extension/QV35");
}

// The order matters: the definitions are read before the slot list is loaded, because
// attachModuleView looks up register addresses in them, and the start address is settled before
// its label is made.
ExtensionConfig::ExtensionConfig(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ExtensionConfig"));
    m_db = extensionDatabase();
    readDefinitions();

    plcexchange::connectOutcome(m_readFromPLC, this, &ExtensionConfig::readFromPLCSuccess,
                                &ExtensionConfig::readFromPLCErrorOccurred);
    plcexchange::connectOutcome(m_writeToPLC, this, &ExtensionConfig::writeToPLCSuccess,
                                &ExtensionConfig::writeToPLCErrorOccurred);
    // Stays in force when the project has no stored address or one that does not convert.
    m_startAddress = 1;
    // The start address travels with the modules of the project.
    if (auto *domain = compiled::DataCenterInterface::extensionConfig()) {
        bool ok = false;
        // toUShort also fails for text above 65535, so an oversized number falls back to 1 instead
        // of being cut to 16 bits.
        const quint16 stored = domain->storedValue(QLatin1String(kStartAddressKey)).toUShort(&ok);
        if (ok)
            m_startAddress = stored;
    }

    auto *toolBar = new QToolBar(this);
    // Builds one text button per action. The slots take a bool because QToolButton::clicked
    // delivers the checked state.
    const auto button = [this, toolBar](const QString &text, void (ExtensionConfig::*slot)(bool)) {
        auto *b = new QToolButton(toolBar);
        b->setText(text);
        b->setToolTip(text);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        b->setIconSize(QSize(30, 30));
        connect(b, &QToolButton::clicked, this, slot);
        toolBar->addWidget(b);
    };
    button(tr("read from PLC"), &ExtensionConfig::onReadFromPLC);
    button(tr("write to PLC"), &ExtensionConfig::onWriteToPLC);
    button(tr("set start address"), &ExtensionConfig::onSetStartAddress);
    m_startAddressLabel = new QLabel(toolBar);
    m_startAddressLabel->setText(startAddressText());
    toolBar->addWidget(m_startAddressLabel);

    auto *splitter = new QSplitter(this);
    m_slotList = new QListWidget(splitter);
    m_slotList->setMinimumWidth(100);
    m_slotList->setMaximumWidth(200);
    // Moving the selection opens the page at once. The current item can be null, for instance when
    // the list is emptied.
    connect(m_slotList, &QListWidget::currentItemChanged, this,
            [this](QListWidgetItem *current, QListWidgetItem *) {
                if (current)
                    showSlotModuleWidget(current);
            });
    // Double click is needed besides the selection signal: if the tab of the current slot was
    // closed, clicking that slot again does not change the current item, but a double click brings
    // the page back.
    connect(m_slotList, &QListWidget::itemDoubleClicked, this,
            &ExtensionConfig::showSlotModuleWidget);
    m_slotList->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_slotList, &QWidget::customContextMenuRequested, this,
            &ExtensionConfig::showContextMenu);
    // Builds the pages but opens no tab; a page enters the tab widget later, through
    // showSlotModuleWidget.
    loadSlotListFromDB();

    m_tabWidget = new QTabWidget(splitter);
    m_tabWidget->setTabsClosable(true);
    // Closing a tab takes the page out without deleting it. It stays in m_moduleViews with its
    // state and can be shown again.
    connect(m_tabWidget, &QTabWidget::tabCloseRequested, m_tabWidget, &QTabWidget::removeTab);
    splitter->addWidget(m_slotList);
    splitter->addWidget(m_tabWidget);
    splitter->setChildrenCollapsible(false);
    splitter->setStyleSheet(QStringLiteral("QSplitter::handle{background:lightgray;}"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(toolBar);
    layout->addWidget(splitter);
}

// The destructor body runs before QWidget deletes its children, so pages that sit in tabs are
// deleted here too and have left the tab widget by the time that one goes.
ExtensionConfig::~ExtensionConfig()
{
    // Pages are built without a parent; those never shown in a tab are ours to delete.
    for (QWidget *page : qAsConst(m_moduleViews))
        delete page;
    m_moduleViews.clear();
}

// Both directions of the exchange use this runner. While it is empty, onWriteToPLC stops before it
// collects anything.
void ExtensionConfig::setCommTaskRunner(CommTaskRunner runner)
{
    m_commTaskRunner = std::move(runner);
}

void ExtensionConfig::setNotifier(Notifier notifier)
{
    m_notifier = std::move(notifier);
}

// Tells the host about one slot: kind 0 means the slot holds a module and text is its caption,
// kind 1 means the slot is now empty and text is empty. Without a notifier nothing happens.
void ExtensionConfig::notify(int kind, int slot, const QString &text)
{
    if (m_notifier)
        m_notifier(kind, slot, text);
}

// Fills m_slotInfoList and m_moduleInfoList. Both lists are appended to and not cleared first, so
// a second call would double the entries.
void ExtensionConfig::readDefinitions()
{
    const QString folder = descriptionFolder();
    // QFile::copy does not create missing folders, so the path has to exist before the loop.
    QDir().mkpath(folder);
    for (const char *name : {"slots.xml", "modules.xml"}) {
        // The shipped descriptions are put in place the first time; a user's own file
        // is never replaced.
        const QString target = folder + QLatin1Char('/') + QLatin1String(name);
        // A file copied out of the Qt resources is read-only, hence the write permission added
        // after a successful copy.
        if (!QFile::exists(target) &&
            QFile::copy(QStringLiteral(":/modext/extension/QV35/") + QLatin1String(name), target))
            QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::WriteOwner);
    }
    // Each description has its own try block: a broken slots.xml is logged and modules.xml is
    // still read.
    try {
        pugi::xml_document doc =
            commons::XmlUtils::loadXML((folder + QStringLiteral("/slots.xml")).toStdString());
        for (const pugi::xml_node &node : commons::XmlUtils::nodes(doc, "/profile/slot")) {
            SlotInfo info;
            bool ok = false;
            info.index = QString::fromUtf8(node.attribute("index").value()).toInt(&ok);
            // Index 0 matches no slot, since slots count from 1, so an entry with an unreadable
            // index is kept but has no effect.
            if (!ok)
                info.index = 0;
            info.values = valuesOf(node);
            m_slotInfoList.append(info);
        }
    } catch (const std::exception &e) {
        logWarn("readDefinitions", e.what());
    }
    try {
        pugi::xml_document doc =
            commons::XmlUtils::loadXML((folder + QStringLiteral("/modules.xml")).toStdString());
        for (const pugi::xml_node &node : commons::XmlUtils::nodes(doc, "/profile/module")) {
            ModuleInfo info;
            info.type = QString::fromUtf8(node.attribute("type").value());
            info.values = valuesOf(node);
            m_moduleInfoList.append(info);
        }
    } catch (const std::exception &e) {
        logWarn("readDefinitions", e.what());
    }
}

QString ExtensionConfig::startAddressText() const
{
    return QStringLiteral("  ") + tr("start address: ") + QString::number(m_startAddress);
}

// Appends one item per slot and expects an empty list; it does not clear old items. The host is
// not notified from here, so a caller that changes modules has to do that itself.
void ExtensionConfig::loadSlotListFromDB()
{
    for (int slot = 1; slot <= kSlotCount; ++slot) {
        auto *item = new QListWidgetItem;
        item->setData(kSlotRole, slot);
        m_slotList->addItem(item);
        try {
            QSqlQuery q(m_db);
            q.prepare(QStringLiteral("SELECT * FROM \"%1\" WHERE slot=? ;").arg(setTable()));
            q.addBindValue(slot);
            if (!q.exec())
                throwSql(q);
            // A slot without a row is an ordinary empty slot. The exception is just the way to the
            // catch block below, which sets the caption.
            if (!q.next())
                throw std::runtime_error("Module for slot '" + std::to_string(slot) +
                                         "' not exist");
            const int id = q.value(QStringLiteral("id")).toInt();
            const QString type = q.value(QStringLiteral("type")).toString();
            const QString name = q.value(QStringLiteral("name")).toString();
            // The result was not read to its end, so the statement is released explicitly before
            // the page is built.
            q.finish();
            attachModuleView(item, id, type, name, false);
        } catch (const std::exception &e) {
            logWarn("loadSlotListFromDB", e.what());
            // The module role is left unset, which is what marks the slot as empty for the other
            // methods.
            item->setText(QStringLiteral("#%1 %2").arg(slot).arg(tr("no module")));
        }
    }
}

// Removes the modules from the project as well as from the view, because delModule deletes their
// database rows.
void ExtensionConfig::clearSlotList()
{
    for (int i = 0; i < m_slotList->count(); ++i)
        delModule(m_slotList->item(i));
    m_slotList->clear();
}

// Creates the page that fits the type, writes id and caption into the list item and registers the
// page under the module id. The row must already exist in the set table, because the pages are
// built with its id.
void ExtensionConfig::attachModuleView(QListWidgetItem *item, int moduleId, QString type,
                                       QString name, bool notifyHost)
{
    const int slot = item->data(kSlotRole).toInt();
    QString prefix;
    int base = 0;
    for (const SlotInfo &info : qAsConst(m_slotInfoList)) {
        if (info.index != slot)
            continue;
        // The first character is the register prefix and the rest a hexadecimal number. For
        // example, "X10" gives prefix "X" and base 16.
        const QString reg = info.values.value(QStringLiteral("statusRegister"));
        prefix = reg.left(1);
        bool ok = false;
        base = reg.mid(1).toInt(&ok, 16);
        // Text that is not hexadecimal, or a missing statusRegister, leads to base 0. The page is
        // still built.
        if (!ok) {
            spdlog::warn("convert '{0}' to int base 16 failed.", reg.mid(1).toStdString());
            base = 0;
        }
        // The first description for a slot counts; later ones with the same index are ignored.
        break;
    }
    // Puts the prefix back before the number in lowercase hexadecimal without padding: with prefix
    // "X", 26 becomes "X1a".
    const auto address = [&prefix](int n) { return prefix + QString::number(n, 16); };
    const QString t = QStringLiteral("true");
    const QString f = QStringLiteral("false");
    QWidget *page = nullptr;
    if (type == QLatin1String("QV90-16DI")) {
        page = new IO_Module(
            {{"isInput", t}, {"isOutput", f}, {"input", "16"}, {"inputAddress", address(base)}},
            type, moduleId);
    } else if (type == QLatin1String("QV90-16DO")) {
        page = new IO_Module(
            {{"isInput", f}, {"isOutput", t}, {"output", "16"}, {"outputAddress", address(base)}},
            type, moduleId);
    } else if (type == QLatin1String("QV90-8DI8DO") || type == QLatin1String("QV90-8DI8RO")) {
        // Inputs and outputs share the slot's range, with the outputs starting eight after the
        // inputs: for "X10" the inputs begin at "X10" and the outputs at "X18".
        page = new IO_Module({{"isInput", t},
                              {"isOutput", t},
                              {"input", "8"},
                              {"inputAddress", address(base)},
                              {"output", "8"},
                              {"outputAddress", address(base + 8)}},
                             type, moduleId);
    } else if (type == QLatin1String("QV90-4TM4TC")) {
        page = new TC_Module(moduleId);
    } else if (type == QLatin1String("QV90-4TM4PT")) {
        page = new PT_Module(moduleId);
    } else if (type == QLatin1String("QV90-8AD")) {
        page = new AD_Module(
            {{"isInput", t}, {"isOutput", f}, {"input", "8"}, {"inputAddress", address(base)}},
            type, moduleId);
    } else if (type == QLatin1String("QV90-8DA")) {
        page = new AD_Module(
            {{"isInput", f}, {"isOutput", t}, {"output", "8"}, {"outputAddress", address(base)}},
            type, moduleId);
    } else if (type == QLatin1String("QV90-4AD4DA")) {
        page = new AD_Module({{"isInput", t},
                              {"isOutput", t},
                              {"input", "4"},
                              {"inputAddress", address(base)},
                              {"output", "4"},
                              {"outputAddress", address(base + 8)}},
                             type, moduleId);
    } else {
        // An unknown type gets a blank page instead of none. delModule and showSlotModuleWidget
        // look the module up in m_moduleViews, so without a page it could be neither opened nor
        // deleted.
        page = new QWidget;
    }
    const QString text = QStringLiteral("#%1 %2").arg(slot).arg(name);
    // From here on the slot counts as occupied.
    item->setData(kModuleRole, moduleId);
    item->setText(text);
    if (notifyHost)
        notify(0, slot, text);
    // Kept on the page because showSlotModuleWidget needs the bare name for the tab title, and the
    // item holds just the full caption.
    page->setProperty("moduleName", name);
    // A page already registered under this id would be lost when the map entry is replaced. It is
    // deleted here unless it sits in a tab, where the tab widget owns it.
    if (QWidget *old = m_moduleViews.value(moduleId, nullptr))
        if (old != page && m_tabWidget && m_tabWidget->indexOf(old) < 0)
            delete old;
    m_moduleViews.insert(moduleId, page);
}

// Inserts the module row and hands back its new id. On failure the error is logged, false is
// returned and moduleId keeps the caller's value.
bool ExtensionConfig::newModuleInstalment(QString type, QString name, int slot, int &moduleId)
{
    try {
        QSqlQuery q(m_db);
        q.prepare(
            QStringLiteral("INSERT INTO \"%1\" (\"type\",\"name\",\"slot\") VALUES (?, ?, ?);")
                .arg(setTable()));
        q.addBindValue(type);
        q.addBindValue(name);
        q.addBindValue(slot);
        if (!q.exec())
            throwSql(q);
        // last_insert_rowid belongs to the connection, so it has to be asked on m_db before any
        // other insert. The result is used as the id column, which therefore must be the table's
        // rowid.
        QSqlQuery id(m_db);
        if (!id.exec(QStringLiteral("SELECT last_insert_rowid() FROM \"%1\";").arg(setTable())))
            throwSql(id);
        if (!id.next())
            throw std::runtime_error("SELECT last_insert_rowid execute failed");
        moduleId = id.value(0).toInt();
        return true;
    } catch (const std::exception &e) {
        logWarn("newModuleInstalment", e.what());
        return false;
    }
}

// The type doubles as the module's name. The row is inserted first, because the page needs the id
// the database assigns; if that fails, the slot stays empty.
bool ExtensionConfig::addModule(QListWidgetItem *item, QString type)
{
    const int slot = item->data(kSlotRole).toInt();
    int moduleId = 0;
    const bool ok = newModuleInstalment(type, type, slot, moduleId);
    if (ok)
        attachModuleView(item, moduleId, type, type, true);
    return ok;
}

// Empties a slot in the view, at the host and in the database. Calling it for an empty slot or a
// null item does nothing, so callers can run it over the whole list.
void ExtensionConfig::delModule(QListWidgetItem *item)
{
    if (!item || !item->data(kModuleRole).isValid())
        return;
    const int moduleId = item->data(kModuleRole).toInt();
    if (!m_moduleViews.contains(moduleId))
        return;
    // Taken out of the map first, so that neither the destructor nor a later lookup meets a page
    // that is about to be deleted.
    QWidget *page = m_moduleViews.take(moduleId);
    const int slot = item->data(kSlotRole).toInt();
    // An invalid value, not 0, since the emptiness tests ask isValid().
    item->setData(kModuleRole, QVariant());
    item->setText(QStringLiteral("#%1 %2").arg(slot).arg(tr("no module")));
    notify(1, slot, QString());
    const int tab = m_tabWidget ? m_tabWidget->indexOf(page) : -1;
    if (tab >= 0)
        m_tabWidget->removeTab(tab);
    // The page is never shown again.
    page->deleteLater();
    try {
        QSqlQuery q(m_db);
        // The settings go before the module row they refer to. If this statement fails, the second
        // is not run.
        q.prepare(QStringLiteral("DELETE FROM \"%1\" WHERE moduleId=? ;").arg(configTable()));
        q.addBindValue(moduleId);
        if (!q.exec())
            throwSql(q);
        q.prepare(QStringLiteral("DELETE FROM \"%1\" WHERE id=? ;").arg(setTable()));
        q.addBindValue(moduleId);
        if (!q.exec())
            throwSql(q);
    } catch (const std::exception &e) {
        logWarn("delModule", e.what());
    }
}

// Opens the module's page, adding it as a tab if it is not in one, and brings it to the front.
// Empty slots are ignored.
void ExtensionConfig::showSlotModuleWidget(QListWidgetItem *item)
{
    if (!item || !m_tabWidget)
        return;
    // An empty slot yields 0 here, for which no page is found, as SQLite numbers rows from 1 by
    // default.
    const int moduleId = item->data(kModuleRole).toInt();
    QWidget *page = m_moduleViews.value(moduleId, nullptr);
    if (!page)
        return;
    if (m_tabWidget->indexOf(page) < 0)
        m_tabWidget->addTab(page, QStringLiteral("#%1 %2")
                                      .arg(item->data(kSlotRole).toInt())
                                      .arg(page->property("moduleName").toString()));
    m_tabWidget->setCurrentWidget(page);
}

// Selecting the item fires currentItemChanged, which in turn opens the module's page. A slot
// number that is not in the list changes nothing.
void ExtensionConfig::setCurrentSlot(int slot)
{
    for (int i = 0; i < m_slotList->count(); ++i)
        if (m_slotList->item(i)->data(kSlotRole).toInt() == slot)
            m_slotList->setCurrentItem(m_slotList->item(i));
}

// The position is relative to the list's viewport, which is what itemAt expects, while the menu
// itself is placed at the global cursor position.
void ExtensionConfig::showContextMenu(const QPoint &pos)
{
    QListWidgetItem *item = m_slotList->itemAt(pos);
    if (!item)
        return;
    // Decides which action is offered: adding for an empty slot, deleting for an occupied one. A
    // slot has to be emptied before another type can be installed in it.
    const bool installed = item->data(kModuleRole).isValid();
    QMenu menu(this);
    QAction *add = menu.addAction(tr("add module"));
    add->setShortcut(QKeySequence());
    add->setEnabled(!installed);
    QAction *del = menu.addAction(tr("delete"));
    del->setShortcut(QKeySequence());
    del->setEnabled(installed);
    QAction *chosen = tv::UserInteraction::current().execMenu(&menu, QCursor::pos());
    if (chosen == add) {
        spdlog::debug("add module");
        auto *chooser = new AddExtensionModuleDlg(this);
        QList<QString> types;
        for (const ModuleInfo &info : qAsConst(m_moduleInfoList))
            types << info.type;
        chooser->setModuleTypeList(types);
        // On the heap: the window may be taken down while the chooser runs, deleting it
        // with its other children.
        QPointer<AddExtensionModuleDlg> guard(chooser);
        const int result = tv::UserInteraction::current().execDialog(chooser);
        if (!guard)
            return;
        // Ownership is taken after the guard check. Taken before the dialog ran, a window closed
        // meanwhile would have deleted the chooser already and it would be deleted twice.
        const std::unique_ptr<AddExtensionModuleDlg> dlg(chooser);
        if (result == QDialog::Accepted) {
            const QString type = dlg->getModuleType();
            // Without a chosen type there is nothing to install.
            if (!type.isEmpty() && addModule(item, type))
                showSlotModuleWidget(item);
        }
    } else if (chosen == del) {
        spdlog::debug("delete");
        delModule(item);
    }
}

// Lets the user edit the start address and passes a changed value to keepStartAddress, which
// updates member, label and store.
void ExtensionConfig::onSetStartAddress(bool)
{
    auto *edit = new SetStartAddressDlg(this);
    edit->setAddress(m_startAddress);
    // On the heap: the window may be taken down while the dialog runs, deleting it with
    // its other children.
    QPointer<SetStartAddressDlg> guard(edit);
    const int result = tv::UserInteraction::current().execDialog(edit);
    if (!guard)
        return;
    const std::unique_ptr<SetStartAddressDlg> dlg(edit);
    // An unchanged OK keeps the address, also one the dialog could only show limited.
    if (result != QDialog::Accepted || !dlg->addressChanged())
        return;
    spdlog::info("address: {0}", dlg->getAddress());
    keepStartAddress(dlg->getAddress());
}

// Takes over an address from the dialog or from a PLC read. It is written to the store when the
// text there differs, and the project is marked as modified when the address in use changed as
// well.
void ExtensionConfig::keepStartAddress(quint16 address)
{
    // Compared before the member is overwritten. With the default 1 in use and nothing stored,
    // keeping 1 writes "1" to the store but does not mark the project as modified.
    const bool changed = address != m_startAddress;
    m_startAddress = address;
    m_startAddressLabel->setText(startAddressText());
    auto *domain = compiled::DataCenterInterface::extensionConfig();
    const QString text = QString::number(address);
    if (!domain || domain->storedValue(QLatin1String(kStartAddressKey)) == text)
        return;
    if (domain->storeValue(QLatin1String(kStartAddressKey), text) && changed)
        setProjectModified();
}

// Starts the read and returns nothing itself; the outcome arrives in readFromPLCSuccess or
// readFromPLCErrorOccurred, as connected in the constructor.
void ExtensionConfig::onReadFromPLC(bool)
{
    m_readFromPLC.runWith(m_commTaskRunner);
}

// Finds the module type for a numeric code from the PLC. The ids in the description are
// hexadecimal text, so "0102" matches code 258. The first match wins and false means no entry
// fits.
bool ExtensionConfig::typeOfCode(quint16 code, QString &type) const
{
    for (const ModuleInfo &info : m_moduleInfoList) {
        const QString id = info.values.value(QStringLiteral("id"));
        bool ok = false;
        const int value = id.toInt(&ok, 16);
        // A malformed id is an error of the description and not a missing type, so it throws.
        // Entries behind a match are not looked at.
        if (!ok)
            throw std::runtime_error("convert '" + id.toStdString() +
                                     "' to int with base 16 failed.");
        if (value == code) {
            type = info.type;
            return true;
        }
    }
    return false;
}

// Replaces the project's modules with those read from the PLC, in three stages: check all records,
// swap the rows inside a transaction, rebuild the list from the database. Failures leave as
// exceptions for readFromPLCSuccess to report.
void ExtensionConfig::reloadSlotList(QList<md_cfg_t> &moduleList)
{
    // Every record is checked before the project is touched: a read that cannot be
    // taken over leaves the modules as they were.
    QList<QString> types;
    // The position in the list decides the slot: record 0 belongs to slot 1. Records beyond the
    // eighth are ignored.
    for (int n = 0; n < moduleList.size() && n < kSlotCount; ++n) {
        const md_cfg_t &record = moduleList.at(n);
        spdlog::info(
            "module id: {0}",
            QStringLiteral("%1").arg(record.type, 4, 16, QLatin1Char('0')).toUpper().toStdString());
        QString type;
        if (!typeOfCode(record.type, type))
            throw std::runtime_error("get module type with id '" + std::to_string(record.type) +
                                     "' failed.");
        DryRunVisitor dry;
        // An exception for a temperature module leaves unchanged and ends in the general error
        // message; for the other types it is replaced by one that names the module.
        if (isTemperature(type)) {
            unpackModule(record, type, dry);
        } else {
            try {
                unpackModule(record, type, dry);
            } catch (const std::exception &e) {
                logWarn("reloadSlotList", e.what());
                throw UnreadableModule(
                    tr("The settings of module #%1 %2 could not be read from the PLC (its "
                       "record is too short): the project keeps its modules as they were.")
                        .arg(n + 1)
                        .arg(type));
            }
        }
        // The types found here are reused below, so the takeover needs no second lookup that could
        // fail halfway.
        types << type;
    }

    // Remembers whether a transaction really began, because commit and rollback apply just in that
    // case.
    const bool transaction = m_db.transaction();
    try {
        // delModule also tells the host that the slots are empty and deletes the settings rows,
        // which clearing the list alone would not do.
        for (int i = 0; i < m_slotList->count(); ++i)
            delModule(m_slotList->item(i));
        m_slotList->clear();
        spdlog::info("moduleList.size: {0}", moduleList.size());
        for (int n = 0; n < types.size(); ++n) {
            const QString &type = types.at(n);
            const int slot = n + 1;
            int moduleId = 0;
            if (!newModuleInstalment(type, type, slot, moduleId))
                throw std::runtime_error("new module Instalment of '" + type.toStdString() +
                                         "' failed.");
            // Bound to the id just inserted, so the settings can be unpacked only after the module
            // row exists.
            ModuleKVVisitor visitor(moduleId);
            if (isTemperature(type)) {
                unpackModule(moduleList.at(n), type, visitor);
            } else {
                // The same record already passed the dry run. An error at this point is logged and
                // the module stays, whereas one from a temperature module goes to the outer catch.
                try {
                    unpackModule(moduleList.at(n), type, visitor);
                } catch (const std::exception &e) {
                    logWarn("reloadSlotList", e.what());
                }
            }
            // The reload at the end does not notify the host, so each new module is announced
            // here.
            notify(0, slot, QStringLiteral("#%1 %2").arg(slot).arg(type));
        }
        if (transaction && !m_db.commit())
            throw std::runtime_error(m_db.lastError().text().toStdString());
    } catch (...) {
        if (transaction) {
            // Back to the modules of before: the list and the host's tree show them again.
            m_db.rollback();
            // New modules may already have been announced for some slots, so all of them are
            // reported empty before the restored ones are announced.
            for (int i = 0; i < kSlotCount; ++i)
                notify(1, i + 1, QString());
            m_slotList->clear();
            loadSlotListFromDB();
            // Items were added in slot order, so item i stands for slot i + 1.
            for (int i = 0; i < m_slotList->count(); ++i)
                if (m_slotList->item(i)->data(kModuleRole).isValid())
                    notify(0, i + 1, m_slotList->item(i)->text());
        }
        // The caller still has to learn of the failure, whether or not the old modules were
        // restored.
        throw;
    }
    // Builds items and pages from the committed rows; until here the list is empty.
    loadSlotListFromDB();
}

// Takes over modules first and the start address second, so that a refused module list leaves the
// address as it was too. The catch for UnreadableModule has to stand before the one for
// std::exception, its base class, or its specific message would be lost.
void ExtensionConfig::readFromPLCSuccess()
{
    try {
        spdlog::info("readFromPLCSuccess");
        QList<md_cfg_t> list = m_readFromPLC.getModuleList();
        const quint16 address = m_readFromPLC.getStartAddress();
        spdlog::info("this->m_startAddress: {0}", address);
        reloadSlotList(list);
        keepStartAddress(address);
        // What was read is the project's now, in place of a file that was refused.
        if (auto *domain = compiled::DataCenterInterface::extensionConfig())
            domain->contentReplaced();
        plcexchange::tellOutcome(this, true, tr("read from PLC finished!"));
    } catch (const UnreadableModule &e) {
        plcexchange::tellOutcome(this, false, e.text);
    } catch (const std::exception &e) {
        logWarn("readFromPLCSuccess", e.what());
        plcexchange::tellOutcome(this, false, tr("read from PLC error!"));
    }
}

// Nothing has been taken over at this point, so modules and start address stay as they were.
void ExtensionConfig::readFromPLCErrorOccurred()
{
    spdlog::info("readFromPLCErrorOccurred");
    plcexchange::tellOutcome(this, false, tr("read from PLC error!"));
}

// Collects and packs all modules from the database before anything is sent. Inner errors are
// logged with their details and replaced by a shorter one on the way out; the user sees a single
// general message.
void ExtensionConfig::onWriteToPLC(bool)
{
    try {
        if (!m_commTaskRunner)
            throw std::runtime_error("m_commTaskRunner invalid.");
        QList<md_cfg_t> list;
        // Slots count from 1, so 0 means that no gap was found.
        int emptySlot = 0;
        int behindSlot = 0;
        try {
            struct Row
            {
                int id;
                QString type;
                QString name;
                int slot;
            };
            // The rows are copied out first, so the query over the set table is finished before
            // the settings of each module are queried.
            QList<Row> rows;
            {
                QSqlQuery q(m_db);
                if (!q.exec(
                        QStringLiteral("SELECT * FROM \"%1\" ORDER BY slot ASC;").arg(setTable())))
                    throwSql(q);
                while (q.next())
                    rows.append({q.value(QStringLiteral("id")).toInt(),
                                 q.value(QStringLiteral("type")).toString(),
                                 q.value(QStringLiteral("name")).toString(),
                                 q.value(QStringLiteral("slot")).toInt()});
            }
            // The controller takes the modules one after another from slot 1: a module
            // behind an empty slot would be configured as the one of that slot.
            for (int i = 0; i < rows.size() && !emptySlot; ++i)
                if (rows.at(i).slot != i + 1) {
                    // With modules in slots 1 and 3, the second row should be in slot 2 but is in
                    // 3: emptySlot becomes 2 and behindSlot 3, and the loop stops at this first
                    // gap.
                    emptySlot = i + 1;
                    behindSlot = rows.at(i).slot;
                }
            for (const Row &row : qAsConst(rows)) {
                try {
                    QSqlQuery q(m_db);
                    q.prepare(QStringLiteral("SELECT * FROM \"%1\" WHERE moduleId=? ;")
                                  .arg(configTable()));
                    q.addBindValue(row.id);
                    if (!q.exec())
                        throwSql(q);
                    QMap<QString, QString> settings;
                    while (q.next())
                        settings.insert(q.value(QStringLiteral("key")).toString(),
                                        q.value(QStringLiteral("value")).toString());
                    // Rows come sorted by slot, so the position in this list is the module's place
                    // at the controller.
                    list.append(packModule(row.type, settings, m_moduleInfoList));
                } catch (const std::exception &e) {
                    logWarn("onWriteToPLC", e.what());
                    // One module that cannot be packed stops the whole write; skipping it would
                    // move the modules behind it forward by one place.
                    throw std::runtime_error("getModuleData for moduleId '" +
                                             std::to_string(row.id) + "' of moduleType '" +
                                             row.type.toStdString() + "' failed.");
                }
            }
        } catch (const std::exception &e) {
            logWarn("onWriteToPLC", e.what());
            throw std::runtime_error("getModuleList failed.");
        }
        // Checked after packing, so a module that fails to pack is reported before a gap is. A
        // project without modules has no gap and goes on with an empty list.
        if (emptySlot) {
            spdlog::warn("onWriteToPLC: slot {0} is empty, slot {1} is not", emptySlot, behindSlot);
            plcexchange::tellOutcome(
                this, false,
                tr("Slot %1 has no module, but slot %2 has one. The controller takes the "
                   "modules one after another from slot 1, so nothing was written: install "
                   "the modules from slot 1 on without a gap.")
                    .arg(emptySlot)
                    .arg(behindSlot));
            return;
        }
        // Address and modules have to be set before runWith, which starts the exchange.
        m_writeToPLC.setStartAddress(m_startAddress);
        m_writeToPLC.setModuleList(list);
        m_writeToPLC.runWith(m_commTaskRunner);
    } catch (const std::exception &e) {
        logWarn("onWriteToPLC", e.what());
        // Nothing was sent: the user who pressed the button is told (without a runner
        // there is no link to write to, as for a read).
        if (m_commTaskRunner)
            plcexchange::tellOutcome(this, false, tr("write to PLC error!"));
    }
}

// Goes over m_moduleViews and not over the tabs, so pages that are not open are told as well. The
// cast gives null for pages of other types.
void ExtensionConfig::writeToPLCSuccess()
{
    spdlog::info("writeToPLCSuccess");
    // A written adjustment is done: the RTD pages clear their adjust flags.
    for (QWidget *page : qAsConst(m_moduleViews))
        if (auto *pt = qobject_cast<PT_Module *>(page))
            emit pt->onWriteToPLCSuccess();
    plcexchange::tellOutcome(this, true, tr("write to PLC finished!"));
}

// The PT_Module pages get no signal here, since the adjustment was not confirmed as written.
void ExtensionConfig::writeToPLCErrorOccurred()
{
    spdlog::info("writeToPLCErrorOccurred");
    plcexchange::tellOutcome(this, false, tr("write to PLC error!"));
}

} // namespace qv
