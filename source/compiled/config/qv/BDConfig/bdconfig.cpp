/*
 * Shows the controller's expansion slot and the setting page of the board in it, and exchanges
 * that board with the controller. XML descriptions give the slot addresses and board types; the
 * project database holds one row per installed board and its settings as key/value rows. List
 * items carry the slot number and module id, and m_moduleViews maps that id to the page, which a
 * tab shows on demand. A read replaces the database rows in one transaction and then rebuilds the
 * list from them; a write packs the rows into records and hands them to the runner.
 */
#include "bdconfig.h"

#include "bdrecord.h"
#include "xmlutils.h"

#include "datacenterinterface.h"
#include "domain.h"
#include "userinteraction.h"

#include <QCursor>
#include <QDir>
#include <QFile>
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

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace qv {

using namespace BD;

namespace {

// The two roles tie a list item to its data: the slot number is set once, while the module id is
// present only as long as a board is installed. An invalid kModuleRole value is the mark of an
// empty slot.
constexpr int kSlotRole = Qt::UserRole + 1;
constexpr int kModuleRole = Qt::UserRole;
// The one slot the list shows, and the slot under which a board read from the controller is
// stored.
constexpr int kBoardSlot = 1;

void logWarn(const char *function, const std::string &text)
{
    // The text goes in as an argument, not as the format string, so braces in an error message are
    // printed as they are.
    spdlog::default_logger()->log(
        spdlog::source_loc{"compiled\\config\\qv\\BDConfig\\BDConfig", 0, function},
        spdlog::level::warn, "exception: {0}", text);
}

QString setTable()
{
    return QString::fromLatin1(compiled::ConfigBDDomain::TB_module_set);
}

QString configTable()
{
    return QString::fromLatin1(compiled::ConfigBDDomain::TB_module_config);
}

// Turns a failed statement into an exception, so that one catch block per operation can log it,
// roll back or report it.
[[noreturn]] void throwSql(const QSqlQuery &q)
{
    throw std::runtime_error(q.lastError().text().toStdString());
}

QSqlDatabase boardDatabase()
{
    compiled::ConfigBDDomain *domain = compiled::DataCenterInterface::configBD();
    if (!domain)
        return QSqlDatabase();
    // The second argument opens the connection if it is not open yet.
    return QSqlDatabase::database(domain->connectionName(), true);
}

// The (key -> trimmed text) entries of the "./val" children.
QMap<QString, QString> valuesOf(const pugi::xml_node &node)
{
    QMap<QString, QString> values;
    // insert replaces an existing entry, so of two children with the same key the later one
    // counts. A child without a key attribute ends up under the empty key.
    for (const pugi::xml_node &val : commons::XmlUtils::nodes(node, "./val"))
        values.insert(QString::fromUtf8(val.attribute("key").value()),
                      QString::fromUtf8(val.text().get()).trimmed());
    return values;
}

// Address letter and hexadecimal start of a slot entry such as "XA0".
void startOf(const QString &value, QString &letter, int &start)
{
    // "XA0" splits into the letter "X" and the digits "A0", which give 160. An empty value has no
    // digits, so it takes the warning branch and starts at 0.
    letter = value.left(1);
    const QString digits = value.mid(1);
    bool ok = false;
    start = digits.toInt(&ok, 16);
    if (!ok) {
        spdlog::warn("convert '{0}' to int base 16 failed.", digits.toStdString());
        start = 0;
    }
}

// The end is inclusive, hence the minus one: letter "X", start 160 and 6 points give 165 as the
// last address and the text "Xa0-Xa5". The hexadecimal digits come out in lower case.
QString range(const QString &letter, int start, int points)
{
    return QStringLiteral("%1%2-%3%4")
        .arg(letter, QString::number(start, 16), letter, QString::number(start + points - 1, 16));
}

} // namespace

QString BDConfig::descriptionFolder()
{
    return compiled::DataCenterInterface::dataRoot() + QStringLiteral("/xml/config/BD/QV35");
}

// The order of the steps matters: the database and the definitions have to be there before the
// slot list is loaded, because loading builds the board's page with address ranges taken from the
// slot definitions.
BDConfig::BDConfig(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("BDConfig"));
    m_db = boardDatabase();
    readDefinitions();

    plcexchange::connectOutcome(m_readFromPLC, this, &BDConfig::readFromPLCSuccess,
                                &BDConfig::readFromPLCErrorOccurred);
    plcexchange::connectOutcome(m_writeToPLC, this, &BDConfig::writeToPLCSuccess,
                                &BDConfig::writeToPLCErrorOccurred);

    auto *toolBar = new QToolBar(this);
    const auto button = [this, toolBar](const QString &text, void (BDConfig::*slot)(bool)) {
        auto *b = new QToolButton(this);
        b->setText(text);
        b->setToolTip(text);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        b->setIconSize(QSize(30, 30));
        connect(b, &QToolButton::clicked, this, slot);
        toolBar->addWidget(b);
    };
    button(tr("read from PLC"), &BDConfig::onReadFromPLC);
    button(tr("write to PLC"), &BDConfig::onWriteToPLC);

    auto *splitter = new QSplitter(this);
    m_slotListWidget = new QListWidget(this);
    m_slotListWidget->setMinimumWidth(100);
    m_slotListWidget->setMaximumWidth(200);
    connect(m_slotListWidget, &QListWidget::currentItemChanged, this,
            [this](QListWidgetItem *current, QListWidgetItem *) {
                if (current)
                    showSlotModuleWidget(current);
            });
    // A double click is needed besides the change of the current item: after the user closes a tab
    // its slot is still current, so a plain click on it signals no change and would not bring the
    // page back.
    connect(m_slotListWidget, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) {
        if (item)
            showSlotModuleWidget(item);
    });
    m_slotListWidget->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_slotListWidget, &QWidget::customContextMenuRequested, this,
            &BDConfig::showContextMenu);
    // Runs before the tab widget exists, which is why the methods reached from here and from the
    // list's signals test m_tabWidget for null.
    loadSlotListFromDB();

    m_tabWidget = new QTabWidget(this);
    m_tabWidget->setTabsClosable(true);
    // removeTab takes the page out without deleting it. The page stays in m_moduleViews, so
    // opening the slot again shows the same widget.
    connect(m_tabWidget, &QTabWidget::tabCloseRequested, m_tabWidget, &QTabWidget::removeTab);
    splitter->addWidget(m_slotListWidget);
    splitter->addWidget(m_tabWidget);
    splitter->setChildrenCollapsible(false);
    splitter->setStyleSheet(QStringLiteral("QSplitter::handle{background:lightgray;}"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(toolBar);
    layout->addWidget(splitter);
}

// This body runs before QWidget deletes the children. Deleting a page that sits in a tab also
// detaches it from its parent, so it is not deleted a second time with the tab widget.
BDConfig::~BDConfig()
{
    // Pages are built without a parent; those never shown in a tab are ours to delete.
    for (QWidget *page : qAsConst(m_moduleViews))
        delete page;
    m_moduleViews.clear();
}

// Both transfers start through this runner. While it is empty, a press on the write button is only
// logged and no message is shown.
void BDConfig::setCommTaskRunner(CommTaskRunner runner)
{
    m_commTaskRunner = std::move(runner);
}

// Each description is parsed in its own try block, so a broken slots.xml still leaves the board
// types usable and the other way round. Entries read before an error are kept.
void BDConfig::readDefinitions()
{
    const QString folder = descriptionFolder();
    QDir().mkpath(folder);
    for (const char *name : {"slots.xml", "modules.xml"}) {
        // The shipped descriptions are put in place the first time; a user's own file
        // is never replaced.
        const QString target = folder + QLatin1Char('/') + QLatin1String(name);
        // Files copied out of Qt resources are read-only, so owner write permission is added to
        // let the user edit the copy. The order of the conditions restricts this to a file that
        // was copied just now.
        if (!QFile::exists(target) &&
            QFile::copy(QStringLiteral(":/modboard/BD/QV35/") + QLatin1String(name), target))
            QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::WriteOwner);
    }
    try {
        pugi::xml_document doc =
            commons::XmlUtils::loadXML((folder + QStringLiteral("/slots.xml")).toStdString());
        for (const pugi::xml_node &node : commons::XmlUtils::nodes(doc, "/profile/slot")) {
            SlotInfo info;
            // An index that is missing or not a number becomes 0 and so never matches slot 1.
            info.index = QString::fromUtf8(node.attribute("index").value()).toInt();
            info.values = valuesOf(node);
            m_slotInfoList.append(info);
        }
    } catch (const std::exception &e) {
        logWarn("BDConfig", e.what());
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
        logWarn("BDConfig", e.what());
    }
}

// The item joins the list before the query runs, so any failure, including the plain case of no
// stored board, still leaves a visible slot. It then carries no module id, which lets the context
// menu offer to add a board.
void BDConfig::loadSlotListFromDB()
{
    auto *item = new QListWidgetItem;
    item->setData(kSlotRole, kBoardSlot);
    m_slotListWidget->addItem(item);
    try {
        QSqlQuery q(m_db);
        q.prepare(QStringLiteral("SELECT * FROM \"%1\" WHERE slot=? ;").arg(setTable()));
        q.addBindValue(kBoardSlot);
        if (!q.exec())
            throwSql(q);
        if (!q.next())
            throw std::runtime_error("Module for slot '" + std::to_string(kBoardSlot) +
                                     "' not exist");
        const int id = q.value(QStringLiteral("id")).toInt();
        const QString type = q.value(QStringLiteral("type")).toString();
        const QString name = q.value(QStringLiteral("name")).toString();
        // The three values are copied out beforehand because the row can no longer be read after
        // finish.
        q.finish();
        attachModuleView(item, id, type, name);
    } catch (const std::exception &e) {
        logWarn("loadSlotListFromDB", e.what());
        item->setText(QStringLiteral("#%1 %2").arg(kBoardSlot).arg(tr("no module")));
    }
}

// Unlike reloadSlotList, which only drops the pages, this goes through delModule and therefore
// also deletes the boards and their settings from the database. The items must still exist for
// that, so the list is cleared last.
void BDConfig::clearSlotList()
{
    for (int i = 0; i < m_slotListWidget->count(); ++i)
        delModule(m_slotListWidget->item(i));
    m_slotListWidget->clear();
}

// Expects the slot number in the item already. It builds the page that fits the board type, stores
// the module id in the item and registers the page under that id, but opens no tab;
// showSlotModuleWidget does that.
void BDConfig::attachModuleView(QListWidgetItem *item, int moduleId, QString moduleType,
                                QString moduleName)
{
    const int slot = item->data(kSlotRole).toInt();
    QString inLetter;
    QString outLetter;
    int inStart = 0;
    int outStart = 0;
    const auto slotInfo = std::find_if(m_slotInfoList.cbegin(), m_slotInfoList.cend(),
                                       [slot](const SlotInfo &info) { return info.index == slot; });
    // Without a definition for the slot the ranges have no letter and start at 0.
    if (slotInfo != m_slotInfoList.cend()) {
        startOf(slotInfo->values.value(QStringLiteral("inputStartAddress")), inLetter, inStart);
        startOf(slotInfo->values.value(QStringLiteral("outputStartAddress")), outLetter, outStart);
    }
    const QString t = QStringLiteral("true");
    const QString f = QStringLiteral("false");
    QWidget *page = nullptr;
    // The address ranges depend on slot and point count. With an input start of "XA0" the six
    // inputs here read "Xa0-Xa5", while the mixed board below gets "Xa0-Xa2" for its three.
    if (moduleType == QLatin1String("QV05-6DI")) {
        page = new IO_Module({{"isInput", t},
                              {"isOutput", f},
                              {"input", "6"},
                              {"inputAddress", range(inLetter, inStart, 6)}},
                             QStringLiteral("6DI"), moduleId);
    } else if (moduleType == QLatin1String("QV05-6DO")) {
        page = new IO_Module({{"isInput", f},
                              {"isOutput", t},
                              {"output", "6"},
                              {"outputAddress", range(outLetter, outStart, 6)}},
                             QStringLiteral("6DO"), moduleId);
    } else if (moduleType == QLatin1String("QV05-3DI3DO")) {
        page = new IO_Module({{"isInput", t},
                              {"isOutput", t},
                              {"input", "3"},
                              {"inputAddress", range(inLetter, inStart, 3)},
                              {"output", "3"},
                              {"outputAddress", range(outLetter, outStart, 3)}},
                             QStringLiteral("3DI3DO"), moduleId);
    } else if (moduleType == QLatin1String("QV05-2AD")) {
        page = new AD_Module(QStringLiteral("2AD"), moduleId);
    } else if (moduleType == QLatin1String("QV05-2DA")) {
        page = new AD_Module(QStringLiteral("2DA"), moduleId);
    } else if (moduleType == QLatin1String("QV05-2PT")) {
        page = new PT_Module(moduleId);
    } else {
        // An unknown type gets a blank page, so the slot still counts as installed and its board
        // can be deleted from the menu.
        page = new QWidget;
    }
    item->setData(kModuleRole, moduleId);
    item->setText(QStringLiteral("#%1 %2").arg(slot).arg(moduleName));
    // These properties are read back later: the name becomes the tab title, and the type picks out
    // the temperature pages after a successful write.
    page->setProperty("moduleName", moduleName);
    page->setProperty("moduleType", moduleType);
    // A page already registered under this id is replaced. It leaves its tab first and is deleted
    // through the event loop, so a handler of the old page that is still running can finish.
    if (QWidget *old = m_moduleViews.value(moduleId, nullptr)) {
        const int tab = m_tabWidget ? m_tabWidget->indexOf(old) : -1;
        if (tab >= 0)
            m_tabWidget->removeTab(tab);
        old->deleteLater();
    }
    m_moduleViews.insert(moduleId, page);
}

// Writes moduleId only on success; on failure it logs and returns false. It opens no transaction
// of its own, so when reloadSlotList calls it, the new row is undone by that method's rollback.
bool BDConfig::newModuleInstalment(QString moduleType, QString moduleName, int slot, int &moduleId)
{
    try {
        QSqlQuery q(m_db);
        q.prepare(
            QStringLiteral("INSERT INTO \"%1\" (\"type\",\"name\",\"slot\") VALUES (?, ?, ?);")
                .arg(setTable()));
        q.addBindValue(moduleType);
        q.addBindValue(moduleName);
        q.addBindValue(slot);
        if (!q.exec())
            throwSql(q);
        // The id has to be asked of the same query object that did the insert.
        const QVariant id = q.lastInsertId();
        if (!id.isValid())
            throw std::runtime_error("SELECT last_insert_rowid execute failed");
        moduleId = id.toInt();
        return true;
    } catch (const std::exception &e) {
        logWarn("newModuleInstalment", e.what());
        return false;
    }
}

// The type also serves as the board's first name. If the insert fails, the item keeps showing an
// empty slot and no page is built.
bool BDConfig::addModule(QListWidgetItem *item, QString moduleType)
{
    const int slot = item->data(kSlotRole).toInt();
    int moduleId = 0;
    const bool ok = newModuleInstalment(moduleType, moduleType, slot, moduleId);
    if (ok)
        attachModuleView(item, moduleId, moduleType, moduleType);
    return ok;
}

// Takes the item's page out of the window and shows the slot empty.
void BDConfig::dropPage(QListWidgetItem *item)
{
    const int moduleId = item->data(kModuleRole).toInt();
    // Callers check that m_moduleViews holds the id, because the page is used below without a null
    // test. Taking it out of the map also keeps the destructor from deleting it again.
    QWidget *page = m_moduleViews.take(moduleId);
    const int slot = item->data(kSlotRole).toInt();
    // The invalid value marks the slot as empty, which enables "add module" in the context menu.
    item->setData(kModuleRole, QVariant());
    item->setText(QStringLiteral("#%1 %2").arg(slot).arg(tr("no module")));
    const int tab = m_tabWidget ? m_tabWidget->indexOf(page) : -1;
    if (tab >= 0)
        m_tabWidget->removeTab(tab);
    // The page is never shown again.
    page->deleteLater();
}

void BDConfig::delModule(QListWidgetItem *item)
{
    if (!item || !item->data(kModuleRole).isValid())
        return;
    // Read before dropPage, which clears the id from the item; the two statements below still need
    // it.
    const int moduleId = item->data(kModuleRole).toInt();
    if (!m_moduleViews.contains(moduleId))
        return;
    dropPage(item);
    try {
        QSqlQuery q(m_db);
        // The settings go before the board row, since they refer to it through moduleId.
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

// Safe to call for a slot without a board: no page is found and nothing changes.
void BDConfig::showSlotModuleWidget(QListWidgetItem *item)
{
    if (!item || !m_tabWidget)
        return;
    const int moduleId = item->data(kModuleRole).toInt();
    QWidget *page = m_moduleViews.value(moduleId, nullptr);
    if (!page)
        return;
    // A page gets a tab only if it has none, so selecting a slot twice does not open it twice.
    // indexOf gives -1 both for a page never shown and for one whose tab was closed.
    if (m_tabWidget->indexOf(page) < 0)
        m_tabWidget->addTab(page, QStringLiteral("#%1 %2")
                                      .arg(item->data(kSlotRole).toInt())
                                      .arg(page->property("moduleName").toString()));
    m_tabWidget->setCurrentWidget(page);
}

void BDConfig::showContextMenu(const QPoint &pos)
{
    QListWidgetItem *item = m_slotListWidget->itemAt(pos);
    if (!item)
        return;
    // A slot holds at most one board, so exactly one of the two actions is enabled.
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
        auto *chooser = new AddModuleDlg(this);
        QList<QString> types;
        for (const ModuleInfo &info : qAsConst(m_moduleInfoList))
            types << info.type;
        chooser->setModuleTypeList(types);
        // On the heap: the window may be taken down while the chooser runs, deleting it
        // with its other children.
        QPointer<AddModuleDlg> guard(chooser);
        const int result = tv::UserInteraction::current().execDialog(chooser);
        // When the chooser is gone, this object may be gone with it, so the method returns without
        // touching the item or any member.
        if (!guard)
            return;
        // Takes ownership only after the check above. Deleting the dialog here also removes it
        // from its parent, so it does not pile up as a child of the page.
        const std::unique_ptr<AddModuleDlg> dlg(chooser);
        if (result == QDialog::Accepted) {
            const QString type = dlg->getModuleType();
            // Without a chosen type there is no board to install.
            if (!type.isEmpty() && addModule(item, type))
                showSlotModuleWidget(item);
        }
    } else if (chosen == del) {
        spdlog::debug("delete");
        delModule(item);
    }
}

void BDConfig::onReadFromPLC(bool)
{
    // Only starts the exchange; the result arrives through the outcome slots connected in the
    // constructor.
    m_readFromPLC.runWith(m_commTaskRunner);
}

// Replaces the project's board with the first record and throws on any failure. An empty list or a
// record of type 0 is valid and leaves the project without a board.
void BDConfig::reloadSlotList(QList<md_cfg_t> &records)
{
    // The whole record is checked before the project is touched: a reply that cannot
    // become a board leaves board and settings as they were.
    spdlog::info("moduleList.size: {0}", records.size());
    QString type;
    QList<QPair<QString, QString>> settings;
    if (!records.isEmpty()) {
        const md_cfg_t &record = records.first();
        // The cast to quint16 keeps the logged code at four digits: 0x1A is shown as "001A", and a
        // negative type such as -2 as "FFFE".
        spdlog::info("module id: {0}", QStringLiteral("%1")
                                           .arg(quint16(record.type), 4, 16, QLatin1Char('0'))
                                           .toUpper()
                                           .toStdString());
        if (record.type == 0) {
            spdlog::info("first module is empty, there is no module");
        } else {
            type = boardTypeOfCode(record.type, m_moduleInfoList);
            settings = unpackBoard(record, type);
        }
    }

    // The deletions and the inserts belong together: without the transaction, a failure halfway
    // would leave the project with its old board gone and the new one incomplete.
    if (!m_db.transaction())
        throw std::runtime_error(m_db.lastError().text().toStdString());
    try {
        QSqlQuery q(m_db);
        // The controller has one board: the project's boards and their settings go.
        if (!q.exec(QStringLiteral("DELETE FROM \"%1\";").arg(configTable())))
            throwSql(q);
        if (!q.exec(QStringLiteral("DELETE FROM \"%1\";").arg(setTable())))
            throwSql(q);
        if (!type.isEmpty()) {
            int moduleId = 0;
            // newModuleInstalment reports failure by its return value, which is turned into an
            // exception here so that the rollback below is reached.
            if (!newModuleInstalment(type, type, kBoardSlot, moduleId))
                throw std::runtime_error("new module Instalment of '" + type.toStdString() +
                                         "' failed.");
            for (const auto &setting : qAsConst(settings)) {
                q.prepare(QStringLiteral("INSERT INTO \"%1\" (\"moduleId\", \"key\", \"value\") "
                                         "VALUES (?, ?, ?);")
                              .arg(configTable()));
                q.addBindValue(moduleId);
                q.addBindValue(setting.first);
                q.addBindValue(setting.second);
                if (!q.exec())
                    throwSql(q);
            }
        }
        if (!m_db.commit())
            throw std::runtime_error(m_db.lastError().text().toStdString());
    } catch (...) {
        // The query lives inside the try block, so it is already destroyed when the rollback runs.
        // The exception goes on to the caller, which tells the user.
        m_db.rollback();
        throw;
    }
    // The window is touched only after the commit, so a failed read leaves the shown pages alone.
    // dropPage is used instead of delModule because the old rows are already deleted, and a new
    // row could carry an id that was in use before.
    for (int i = 0; i < m_slotListWidget->count(); ++i) {
        QListWidgetItem *item = m_slotListWidget->item(i);
        if (item->data(kModuleRole).isValid() &&
            m_moduleViews.contains(item->data(kModuleRole).toInt()))
            dropPage(item);
    }
    m_slotListWidget->clear();
    // Reading the list back from the database makes the window show exactly what was committed.
    loadSlotListFromDB();
}

void BDConfig::readFromPLCSuccess()
{
    try {
        spdlog::info("readFromPLCSuccess");
        // A named copy is needed because reloadSlotList takes a non-const reference.
        QList<md_cfg_t> list = m_readFromPLC.getModuleList();
        reloadSlotList(list);
        // What was read is the project's now, in place of a file that was refused.
        if (auto *domain = compiled::DataCenterInterface::configBD())
            domain->contentReplaced();
        plcexchange::tellOutcome(this, true, tr("read from PLC finished!"));
    } catch (const std::exception &e) {
        logWarn("readFromPLCSuccess", e.what());
        plcexchange::tellOutcome(this, false, tr("read from PLC error!"));
    }
}

void BDConfig::readFromPLCErrorOccurred()
{
    spdlog::info("readFromPLCErrorOccurred");
    plcexchange::tellOutcome(this, false, tr("read from PLC error!"));
}

// Collects a record for every board row, stores the list in the write task and starts it. A single
// board that cannot be packed stops the whole write, so no partial configuration is sent.
void BDConfig::onWriteToPLC(bool)
{
    try {
        if (!m_commTaskRunner)
            throw std::runtime_error("m_commTaskRunner invalid.");
        QList<md_cfg_t> list;
        try {
            // The rows are gathered first and the inner block ends their query, so no outer SELECT
            // is open while the settings of each board are queried.
            QList<QPair<int, QString>> rows;
            {
                QSqlQuery q(m_db);
                // The order decides what is sent: the write task transmits only the first record,
                // so the lowest slot comes first.
                if (!q.exec(
                        QStringLiteral("SELECT * FROM \"%1\" ORDER BY slot ASC;").arg(setTable())))
                    throwSql(q);
                while (q.next())
                    rows.append({q.value(QStringLiteral("id")).toInt(),
                                 q.value(QStringLiteral("type")).toString()});
            }
            for (const auto &row : qAsConst(rows)) {
                try {
                    QSqlQuery q(m_db);
                    q.prepare(QStringLiteral("SELECT * FROM \"%1\" WHERE moduleId=? ;")
                                  .arg(configTable()));
                    q.addBindValue(row.first);
                    if (!q.exec())
                        throwSql(q);
                    QMap<QString, QString> settings;
                    while (q.next())
                        settings.insert(q.value(QStringLiteral("key")).toString(),
                                        q.value(QStringLiteral("value")).toString());
                    list.append(packBoard(row.second, settings, m_moduleInfoList));
                } catch (const std::exception &e) {
                    // Each level logs the cause it caught and throws a more general error, so the
                    // log leads from the failing detail up to the failed list.
                    logWarn("onWriteToPLC", e.what());
                    throw std::runtime_error("getModuleData for moduleId '" +
                                             std::to_string(row.first) + "' of moduleType '" +
                                             row.second.toStdString() + "' failed.");
                }
            }
        } catch (const std::exception &e) {
            logWarn("onWriteToPLC", e.what());
            throw std::runtime_error("getModuleList failed.");
        }
        // The list must be in place before the task is started, because getSendData builds the
        // frame from it.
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

void BDConfig::writeToPLCSuccess()
{
    spdlog::info("writeToPLCSuccess");
    plcexchange::tellOutcome(this, true, tr("write to PLC finished!"));
    // A written adjustment is done: the temperature pages clear their adjust flags.
    for (QWidget *page : qAsConst(m_moduleViews))
        if (page->property("moduleType").toString() == QLatin1String("QV05-2PT"))
            if (auto *pt = qobject_cast<PT_Module *>(page))
                emit pt->onWriteToPLCSuccess();
}

void BDConfig::writeToPLCErrorOccurred()
{
    spdlog::info("writeToPLCErrorOccurred");
    plcexchange::tellOutcome(this, false, tr("write to PLC error!"));
}

} // namespace qv
