/*
 * Edits a project's EtherCAT network in a tree of master, slaves and modules, beside a page for
 * the master or the current slave. The network lives in globals: child i of the master node
 * belongs to element i of ecatSlaveList, and the slave page's PDO name lists run parallel to both,
 * so adding, moving or removing a slave must change all three. loadConfig, importEni and
 * rebuildFromUpload fill the network through addSlavesOne, and saveConfig writes it back.
 * Download, upload and monitoring run over communication and specificPLC; monitoring needs a
 * configuration identifier and a network equal to the fingerprinted file.
 */
#include "resourceicon.h"
#include "ethercatdlg.h"

#include "communication.h"
#include "downethercatconfigdlg.h"
#include "ecathelpers.h"
#include "ecatnetworkops.h"
#include "ecatstate.h"
#include "enireader.h"
#include "eniwriter.h"
#include "esimanager.h"
#include "ethercatpdolist.h"
#include "globalstate.h"
#include "masterparam.h"
#include "moduledlg.h"
#include "motionaxisparam.h"
#include "plc.h"
#include "slaveparam.h"
#include "ui_ethercatdlg.h"
#include "userinteraction.h"
#include "vl408/vl408pdo.h"
#include "vl408/vl408types.h"
#include "writealias.h"

#include <QAction>
#include <QCloseEvent>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QSettings>
#include <QStackedWidget>
#include <QStyleFactory>
#include <QTreeWidget>
#include <QUuid>

#include <spdlog/spdlog.h>

using UI = tv::UserInteraction;
using namespace tv::ecat;

namespace {

const QString ModuleIcon = QStringLiteral(":/images/dialog_module.png");

// An identity number of the ESI library: hexadecimal after "#x", else decimal.
qulonglong esiNumber(const QString &text)
{
    // "#x101" and "257" both give 257. Text that is no number gives 0.
    if (text.startsWith(QLatin1String("#x"), Qt::CaseInsensitive))
        return text.mid(2).toULongLong(nullptr, 16);
    return text.toULongLong(nullptr, 10);
}

// The controller keeps a module ident in 16 bits and gives it back in decimal; the device
// description writes it in hexadecimal ("#x...").
bool sameModuleIdent(const QString &described, const QString &uploaded)
{
    // Both sides are cut to 16 bits: "#x00012345" becomes 0x2345, which is 9029 and matches an
    // uploaded "9029".
    return quint16(esiNumber(described)) == quint16(esiNumber(uploaded));
}

// Depth tells the kind of node: the master is at the top, slaves are its children, modules the
// children of slaves. Null gives false.
bool isSlaveNode(const QTreeWidgetItem *node)
{
    return node && node->parent() && !node->parent()->parent();
}

bool isModuleNode(const QTreeWidgetItem *node)
{
    return node && node->parent() && node->parent()->parent();
}

// Hex digest used to tell whether a file's content changed. A file that cannot be opened gives an
// empty result, the same value saveConfig uses for a file that did not exist before.
QByteArray md5Of(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Md5).toHex();
}

template <typename Pdo>
void appendEntries(const Pdo &pdo, QList<SlavePdoEntry> &out)
{
    // Entry 0 is passed over, and a bit length that is no number goes in as 0.
    for (int e = 1; e < pdo.entries.size(); ++e) {
        const EsiEntry &entry = pdo.entries.at(e);
        out.append({entry.index, entry.subIndex, entry.bitLen.toInt()});
    }
}

// Takes the PDOs assigned to sync manager sm, or all from element 1 on when sm is empty, as is
// done for the PDOs of modules.
template <typename Pdo>
void appendSmEntries(const QList<Pdo> &pdos, const QString &sm, QList<SlavePdoEntry> &out)
{
    for (int p = 1; p < pdos.size(); ++p) {
        if (sm.isEmpty() || pdos.at(p).sm == sm)
            appendEntries(pdos.at(p), out);
    }
}

} // namespace

EtherCatDlg::EtherCatDlg(QWidget *parent)
    : baseDlg(tr("EtherCat"), parent)
    , m_parent(parent)
    , ui(new Ui_EtherCatDlg)
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint);
    // The pages come before the configuration: loading matches saved slaves against the device
    // list and hangs them under the master node, and setupPages makes both.
    setupPages();
    loadConfig();
}

EtherCatDlg::~EtherCatDlg()
{
    delete ui;
    // The network's globals outlive the dialog. Left filled, they would stand in front of the
    // slaves the next dialog loads, and list and tree would no longer match.
    ecatSlaveList.clear();
    ecatCurrentSlave = 0;
    ecatSlaveCount = 0;
    ecatReferSlave = 0;
    ecatModified = false;
}

QTreeWidget *EtherCatDlg::tree() const
{
    return ui->tree_widget_classic;
}

QListWidget *EtherCatDlg::deviceList() const
{
    return ui->list_widget_devices;
}

QListWidget *EtherCatDlg::vendorList() const
{
    return ui->list_widget_vendor;
}

QPushButton *EtherCatDlg::fileButton() const
{
    return ui->fileButton;
}

QPushButton *EtherCatDlg::upButton() const
{
    return ui->upButton;
}

QPushButton *EtherCatDlg::downButton() const
{
    return ui->downButton;
}

QPushButton *EtherCatDlg::monitorButton() const
{
    return ui->monitorButton;
}

QStackedWidget *EtherCatDlg::pages() const
{
    return ui->stackedWidget;
}

void EtherCatDlg::setupPages()
{
    setWindowState(windowState() | Qt::WindowMaximized);
    m_masterPage = new masterparam(this);
    m_slavePage = new slaveparam(this);
    // An edited station address renames the slave at once; the next address pass sets
    // the address back to the slave's position.
    connect(m_slavePage, &slaveparam::updateStation, this, &EtherCatDlg::updateSlaveName);
    // A changed DC mode may make or unmake the reference clock.
    connect(m_slavePage, &slaveparam::slaveModeSelect, this, &EtherCatDlg::updateReferSlave);
    connect(m_slavePage, &slaveparam::pdoeditSig, this, &EtherCatDlg::pdoeditSlot);
    m_esiManager = new esimanager(this);
    m_axisParam = new motionaxisparam(this);
    m_axisParam->hide();
    m_writeAlias = new writealias(this);
    m_writeAlias->hide();

    auto *menu = new QMenu(this);
    m_saveAction = menu->addAction(tr("Save Config"));
    QAction *esi = menu->addAction(tr("Esi Manager"));
    QAction *eni = menu->addAction(tr("Output ENI File"));
    QAction *axes = menu->addAction(tr("Axis Parameters"));
    connect(axes, &QAction::triggered, this, &EtherCatDlg::axisParamSlot);
    ui->fileButton->setMenu(menu);
    // Return in a field of a page finishes the field; it neither opens this menu nor
    // starts an upload, a download or monitoring.
    for (QPushButton *button : {ui->fileButton, ui->upButton, ui->downButton, ui->monitorButton})
        button->setAutoDefault(false);
    ui->fileButton->installEventFilter(this);
    // The keys open the menu without a mouse press: the entry follows the network there too.
    connect(menu, &QMenu::aboutToShow, this, [this] { m_saveAction->setEnabled(ecatModified); });
    connect(m_saveAction, &QAction::triggered, this, &EtherCatDlg::saveConfigSlot);
    connect(esi, &QAction::triggered, this, &EtherCatDlg::esiManagerSlot);
    connect(eni, &QAction::triggered, this, &EtherCatDlg::eniExportSlot);
    ui->tree_widget_classic->headerItem()->setText(1, QString());
    // create gives null for a style that is not available. setStyle does not take ownership, so
    // the dialog is made the style's parent and frees it.
    if (QStyle *style = QStyleFactory::create(QStringLiteral("windows"))) {
        style->setParent(this);
        setStyle(style);
    }
    // Connected by hand because downSlot does not follow the on_..._clicked pattern that the
    // upload and monitor slots use.
    connect(ui->downButton, &QPushButton::clicked, this, &EtherCatDlg::downSlot);
    // The keys change the current vendor without a click: the devices follow it too.
    connect(ui->list_widget_vendor, &QListWidget::currentRowChanged, this,
            [this] { on_list_widget_vendor_clicked(QModelIndex()); });
    ui->stackedWidget->addWidget(m_masterPage);
    ui->stackedWidget->addWidget(m_slavePage);
    ui->stackedWidget->setCurrentWidget(m_masterPage);
    // Filled once here; from then on updateEsi refills the lists after an import or a deletion in
    // the library.
    updateDevicesWidget();
    connect(m_esiManager, &esimanager::updateEsi, this, &EtherCatDlg::updateDevicesWidget);
    connect(m_esiManager, &esimanager::checkRepeatSig, this, &EtherCatDlg::checkRepeat,
            Qt::DirectConnection);
    connect(ui->tree_widget_classic, &QTreeWidget::itemDoubleClicked, this,
            &EtherCatDlg::classicSlot);
    createMasterNode(tr("Master Device"));
}

// Runs at start and again from removeSlaveALL. The select action is made once and reused, and the
// unique connections keep a repeated run from calling a slot twice per signal.
void EtherCatDlg::createMasterNode(const QString &title)
{
    ui->tree_widget_classic->setColumnCount(2);
    ui->tree_widget_classic->setColumnWidth(0, 120);
    QPalette pal = ui->tree_widget_classic->palette();
    pal.setBrush(QPalette::All, QPalette::Base, QBrush(QColor(QStringLiteral("#ced9e6"))));
    ui->tree_widget_classic->setPalette(pal);
    m_master = new QTreeWidgetItem(ui->tree_widget_classic, QStringList{title, QString()});
    // addSlavesOne finds the master by climbing from the current item and refuses to add without
    // one, so the new master node is made current at once.
    ui->tree_widget_classic->setCurrentItem(m_master);
    m_master->setData(0, Qt::BackgroundRole, QBrush(QColor(QStringLiteral("#e5ebf4"))));
    ui->tree_widget_classic->expandAll();
    ui->tree_widget_classic->setContextMenuPolicy(Qt::CustomContextMenu);
    if (!m_selectAction) {
        m_selectAction = new QAction(tr("Select the slave to delete"), this);
        connect(m_selectAction, &QAction::triggered, this, &EtherCatDlg::selectSlavesSlot);
    }
    m_selectAction->setCheckable(false);
    connect(ui->tree_widget_classic, &QTreeWidget::customContextMenuRequested, this,
            &EtherCatDlg::onWidgetContextMeun, Qt::UniqueConnection);
    connect(ui->tree_widget_classic, &QTreeWidget::itemClicked, this,
            &EtherCatDlg::onTreeWidgetPressed, Qt::UniqueConnection);
}

// Counts tree nodes, not records, and gives 0 while there is no master node.
int EtherCatDlg::slaveCount() const
{
    return m_master ? m_master->childCount() : 0;
}

void EtherCatDlg::appendSlavePageSlots()
{
    // The slave page keeps per-slave PDO name lists parallel to ecatSlaveList; a new
    // slave opens in the advanced form.
    m_slavePage->appendPdoNameSlots({QStringLiteral(" ")}, {QStringLiteral(" ")});
    m_slavePage->easyModeChosen = false;
}

// Operation 0 removes a slot, as in the deletion of a slave. Taking position 0 each time empties
// the lists, which are appended to in pairs.
void EtherCatDlg::clearPageNameLists()
{
    while (!m_slavePage->txPdoNameLists().isEmpty())
        m_slavePage->editPdoNameLists(0, 0);
}

// Appends ".xml" to the project path, or "_tmp.xml" for the comparison copy of configUnchanged: a
// base of "demo" gives "demo.xml" and "demo_tmp.xml". Empty without a project path, and callers
// take that as nothing to read or write.
QString EtherCatDlg::savedConfigPath(bool temporary)
{
    const QString base = ecatproject::appProjectPath();
    if (base.isEmpty())
        return QString();
    return base + (temporary ? QStringLiteral("_tmp.xml") : QStringLiteral(".xml"));
}

QString EtherCatDlg::downloadFilePath()
{
    return ecatproject::downloadFilePath();
}

// Rebuilds both lists from the ini. Each device row carries its esiInfo_s under Qt::UserRole, and
// that record, not the row's text, is what adding and matching work with.
void EtherCatDlg::updateDevicesWidget()
{
    ui->list_widget_devices->clear();
    ui->list_widget_vendor->clear();
    QStringList vendors{tr("Show all")};
    const QString iniPath = projectEtherCatIniPath();
    if (!iniPath.isEmpty()) {
        QSettings index(iniPath, QSettings::IniFormat);
        const QStringList groups = index.childGroups();
        for (const QString &group : groups) {
            // The group name becomes a path in the library folder.
            if (!isPlainFileName(group)) {
                SPDLOG_WARN("ESI library entry '{}' is not a plain file name; skipped",
                            group.toStdString());
                continue;
            }
            index.beginGroup(group);
            vendors << index.value(QStringLiteral("VENDOR_NAME")).toString() + QLatin1Char('(') +
                           group + QLatin1Char(')');
            const QString vendorId = index.value(QStringLiteral("VENDOR_ID")).toString();
            const QStringList keys = index.allKeys();
            for (const QString &key : keys) {
                if (key.left(11) != QLatin1String("DEVICE_NAME"))
                    continue;
                // What follows DEVICE_NAME, up to three characters, is the device's number:
                // DEVICE_NAME12 gives "12", which leads to PRODUCT_CODE12 and the other values of
                // the same device.
                const QString n = key.mid(11, 3);
                esiInfo_s esi;
                esi.fileName = group;
                esi.type = index.value(QStringLiteral("DEVICE_NAME") + n).toString();
                esi.productCode = index.value(QStringLiteral("PRODUCT_CODE") + n).toString();
                esi.vendorId = vendorId;
                esi.revisionNo = index.value(QStringLiteral("REVISION_NUMBER") + n).toString();
                m_slotScratch = index.value(QStringLiteral("Slot_NUMBER") + n).toString();
                esi.slotNumber = m_slotScratch;
                QString text = index.value(key).toString();
                if (!esi.slotNumber.isEmpty())
                    text += QLatin1Char('(') + esi.slotNumber + QLatin1Char(')');
                // Device MD in slot 2 with revision #x1 from dev.xml reads "MD(2)(#x1)(dev.xml)".
                // The file name has to come last, because the vendor filter takes the last pair of
                // parentheses.
                text += QLatin1Char('(') + esi.revisionNo + QLatin1Char(')');
                text += QLatin1Char('(') + group + QLatin1Char(')');
                auto *row = new QListWidgetItem(text, ui->list_widget_devices);
                row->setData(Qt::UserRole, QVariant::fromValue(esi));
            }
            index.endGroup();
        }
    }
    ui->list_widget_vendor->addItems(vendors);
}

void EtherCatDlg::on_list_widget_vendor_clicked(const QModelIndex &)
{
    // Clearing the vendor list also changes its row and leads here; there is no current vendor
    // then.
    const QListWidgetItem *vendor = ui->list_widget_vendor->currentItem();
    if (!vendor)
        return;
    // Gives the text between the last "(" and the ")" after it: "Name(A)(dev.xml)" yields
    // "dev.xml". Without "(" the result is empty.
    const auto lastGroup = [](const QString &text) {
        const int open = text.lastIndexOf(QLatin1Char('('));
        if (open < 0)
            return QString();
        const int close = text.indexOf(QLatin1Char(')'), open);
        return text.mid(open + 1, close < 0 ? -1 : close - open - 1);
    };
    // The first row is "Show all" in whatever language it is shown.
    const bool all = ui->list_widget_vendor->row(vendor) == 0;
    const QString key = lastGroup(vendor->text());
    for (int r = 0; r < ui->list_widget_devices->count(); ++r) {
        QListWidgetItem *row = ui->list_widget_devices->item(r);
        // Rows are hidden, not removed: importing and uploading go through the whole list and
        // still find devices of a vendor not shown.
        row->setHidden(!all && lastGroup(row->text()) != key);
    }
}

void EtherCatDlg::on_list_widget_devices_doubleClicked(const QModelIndex &)
{
    // A running monitor relies on tree positions and rows taken when it started, so no slave may
    // be added meanwhile.
    if (m_monitoring)
        return;
    const QListWidgetItem *row = ui->list_widget_devices->currentItem();
    if (!row)
        return;
    // A device that could not be loaded added nothing: the network is as it was.
    if (addSlavesOne(false, row->data(Qt::UserRole).value<esiInfo_s>(), 0))
        ecatModified = true;
}

// Adds one slave from a library device and makes it current. With method true, stationAddress is a
// saved address, kept if free; otherwise the next free one is used. Failures are reported here and
// return false before tree or list has changed. On success the new slave is the last of
// ecatSlaveList and its node the current item, which importEni and rebuildFromUpload build on.
bool EtherCatDlg::addSlavesOne(bool method, esiInfo_s esiInfoGet, int stationAddress)
{
    QString name = esiInfoGet.type;
    if (!esiInfoGet.slotNumber.isEmpty())
        name += QLatin1Char('(') + esiInfoGet.slotNumber + QLatin1Char(')');
    QTreeWidgetItem *current = ui->tree_widget_classic->currentItem();
    if (!current) {
        tv::ui::critical(this, tr("Error"), tr("Please add the main device first"));
        return false;
    }
    // Climbs from whatever is current to the master: two levels from a module, one from a slave,
    // none from the master itself.
    QTreeWidgetItem *master =
        current->parent()
            ? (current->parent()->parent() ? current->parent()->parent() : current->parent())
            : current;
    // A given address is kept when it is free (a saved network reopened); a new slave
    // never takes the address of another.
    int address = stationAddress;
    if (!method || !tv::ecat::stationAddressFree(ecatSlaveList, address))
        address = tv::ecat::nextStationAddress(ecatSlaveList);
    if (address < 0) {
        tv::ui::critical(this, tr("Error"), tr("Every station address is in use."));
        return false;
    }

    EtherCATInfo record;
    // Mode 1 reduces the file to the device of this identity, which then stands at devices[1]. A
    // list shorter than two means the file does not hold that device.
    const bool plain = isPlainFileName(esiInfoGet.fileName);
    if (!plain ||
        !esimanager::loadEsiFile(esimanager::esiFile(esiInfoGet.fileName), &record, 1,
                                 esiInfoGet) ||
        record.devices.size() < 2) {
        tv::ui::critical(this, tr("Error"),
                         tr("Please check whether the loaded file is in the xml folder of the "
                            "current project path."));
        return false;
    }
    record.stationAddress = address;
    m_axisParam->setConfigComplete(false);
    // The count is taken before the node joins the master, so it is the node's own position,
    // counted from 0.
    auto *node = new QTreeWidgetItem(
        master, QStringList{QString::number(master->childCount()), slaveNodeText(address, name)});
    ui->tree_widget_classic->setCurrentItem(node);
    // An invalid check state leaves the node without a check box; selectSlavesSlot adds the boxes
    // when slaves are to be picked for deletion.
    node->setData(0, Qt::CheckStateRole, QVariant());
    record.slotNumber = esiInfoGet.slotNumber;
    ecatSlaveList.append(record);

    EtherCATInfo &added = ecatSlaveList.last();
    added.operationMode = added.slaveType == 1 ? 8 : 10;
    // Must equal the node's text: updateReferSlave, called just below, finds a slave's device by
    // comparing the two.
    added.devices[1].type = node->text(1);
    appendSlavePageSlots();
    updateReferSlave();
    assignAddresses();
    // Called as if the node had been clicked, so ecatCurrentSlave is the new slave when its flags
    // are reset below.
    onTreeWidgetPressed(ui->tree_widget_classic->currentItem());
    ecatSlaveCount = slaveCount();
    m_masterPage->updateSlavesCycleTime();
    m_masterPage->updateSlavesCycleOffset();
    if (ecatCurrentSlave >= 0 && ecatCurrentSlave < ecatSlaveList.size()) {
        ecatSlaveList[ecatCurrentSlave].velEntriesAdded = false;
        ecatSlaveList[ecatCurrentSlave].torEntriesAdded = false;
    }
    return true;
}

void EtherCatDlg::showSlavePage()
{
    ui->stackedWidget->setCurrentWidget(m_slavePage);
}

void EtherCatDlg::showMasterPage()
{
    ui->stackedWidget->setCurrentWidget(m_masterPage);
}

// Serves clicks and is also called directly once code has changed the current node. A slave or
// module node makes its slave current, sets the slave type by the kind of node and opens the
// matching form; the master node opens the master page.
void EtherCatDlg::onTreeWidgetPressed(QTreeWidgetItem *node)
{
    if (!node)
        return;
    if (isSlaveNode(node) || isModuleNode(node)) {
        QTreeWidgetItem *slaveNode = isModuleNode(node) ? node->parent() : node;
        // The tree position is the list index as well. A node without a record is ignored.
        const int position = m_master->indexOfChild(slaveNode);
        if (position < 0 || position >= ecatSlaveList.size())
            return;
        showSlavePage();
        ecatCurrentSlave = position;
        EtherCATInfo &record = ecatSlaveList[position];
        QString text;
        if (isModuleNode(node)) {
            text = node->text(1);
            // Type 4 says that a module is selected, so that the editors work on that module and
            // not on the device. A click on the slave's own node sets it back to 3 while it has
            // modules.
            record.slaveType = 4;
        } else {
            text = deviceNameOf(node->text(1));
            if (node->childCount() > 0)
                record.slaveType = 3;
        }
        if (record.slaveType == 4) {
            const moduleNameType nt = splitModuleText(text);
            // An instance is identified by name and type together, and its index becomes
            // ecatCurrentModule.
            for (int m = 1; m < record.modules.size(); ++m) {
                if (record.modules.at(m).name == nt.name && record.modules.at(m).type == nt.type) {
                    ecatCurrentModule = m;
                    break;
                }
            }
            record.expertMode = 1;
        } else if (record.slaveType != 1) {
            // Only type 1 keeps its choice between the two forms; the other types are put into the
            // expert form.
            record.expertMode = 1;
        }
        if (record.expertMode == 1)
            m_slavePage->showSlaveExpert();
        else
            m_slavePage->showSlaveNormal();
        // A running monitor follows the click to the rows of the new node.
        if (m_monitoring)
            showMonitoredNode();
        return;
    }
    // The master has no monitor rows, so while monitoring a click on it leaves the page as it is.
    if (m_monitoring)
        return;
    QString refer = updateReferSlave();
    if (refer.isEmpty())
        refer = tr("No refer slave.");
    m_masterPage->showMaster(node->text(0), refer);
    showMasterPage();
}

void EtherCatDlg::saveConfigSlot()
{
    if (saveConfig(false))
        ecatModified = false;
}

void EtherCatDlg::esiManagerSlot()
{
    tv::ui::execDialog(m_esiManager);
}

// True at once when the saved file was shown whole. Otherwise the user decides, with No as the
// default, and a refusal stops the save before anything is written.
bool EtherCatDlg::replacesKeptConfig()
{
    if (!m_keepSavedConfig)
        return true;
    const QString text =
        m_unshownSlaves > 0
            ? tr("%1 slaves of the saved configuration have no device description here and "
                 "are not shown. Saving writes the network shown, without them, over the "
                 "saved configuration. Save it?")
                  .arg(m_unshownSlaves)
            : tr("The saved configuration could not be read. Saving writes the network shown "
                 "over it. Save it?");
    if (tv::ui::question(this, tr("Tip"), text, UI::Yes | UI::No, UI::No) != UI::Yes)
        return false;
    // The consent holds for the rest of the dialog: later saves do not ask again, and confirmClose
    // again asks about the saved file when the network is empty.
    m_keepSavedConfig = false;
    m_unshownSlaves = 0;
    return true;
}

// With temporary set, it writes just the comparison copy: no question, no message, no lists
// published and the project not marked. Returns whether the file was written. ecatModified is left
// to the callers, which clear it after a successful save.
bool EtherCatDlg::saveConfig(bool temporary)
{
    const QString path = savedConfigPath(temporary);
    if (path.isEmpty())
        return false;
    // A saved network this dialog cannot show whole is replaced only once the user agrees.
    if (!temporary && !replacesKeptConfig())
        return false;
    QDir().mkpath(QFileInfo(path).absolutePath());
    // Digest of the old file, empty when there is none, so a first save counts as a change. Saving
    // an unchanged network again leaves the project unmarked.
    const QByteArray before = temporary || !QFileInfo::exists(path) ? QByteArray() : md5Of(path);
    ecatSlaveCount = slaveCount();
    // The writer replaces the file only once the new one is complete: on failure the
    // old configuration stays and the network stays marked as changed.
    EniWriter writer;
    const bool written = writer.writeAll(path);
    if (!written) {
        SPDLOG_ERROR("EtherCAT configuration {} not written: {}", path.toStdString(),
                     writer.errorString().toStdString());
        if (!temporary)
            reportWriteFailure(path, writer.errorString());
    }
    // The editors check and compile against the network on file: a comparison copy or a
    // refused write leaves them at the saved one.
    if (written && !temporary)
        publishPdoLists();
    // The network is the project's: a changed one is saved with the project, and the
    // project's close asks for it.
    if (written && !temporary && md5Of(path) != before)
        setProjectModified();
    return written;
}

// Hands the editors two lists. The second gets a record for each slave, an empty one if need be;
// the first gets only slaves in the easy form and expert ones of type 1 or 2. Records are named by
// station address, such as Slave_1001.
void EtherCatDlg::publishPdoLists()
{
    QList<SlavePdoNames> names;
    QList<SlavePdoNames> addresses;
    for (const EtherCATInfo &slave : qAsConst(ecatSlaveList)) {
        SlavePdoNames record;
        record.name = QStringLiteral("Slave_%1").arg(slave.stationAddress);
        if (slave.devices.size() < 2) {
            addresses.append(record);
            continue;
        }
        const EsiDevice &device = slave.devices.at(1);
        if (slave.expertMode == 0) {
            // The easy form uses the last PDO of each list. A list of one holds nothing but
            // element 0 and gives no entries.
            if (device.txPdos.size() > 1)
                appendEntries(device.txPdos.last(), record.txEntries);
            if (device.rxPdos.size() > 1)
                appendEntries(device.rxPdos.last(), record.rxEntries);
            names.append(record);
            addresses.append(record);
        } else if (slave.expertMode == 1 && (slave.slaveType == 1 || slave.slaveType == 2)) {
            // In the expert form a PDO counts only while it is assigned: sync manager 3 carries
            // the TxPDOs, sync manager 2 the RxPDOs.
            appendSmEntries(device.txPdos, QStringLiteral("3"), record.txEntries);
            appendSmEntries(device.rxPdos, QStringLiteral("2"), record.rxEntries);
            names.append(record);
            addresses.append(record);
        } else if (slave.expertMode == 1) {
            appendSmEntries(device.txPdos, QStringLiteral("3"), record.txEntries);
            appendSmEntries(device.rxPdos, QStringLiteral("2"), record.rxEntries);
            // The slave's own entries come first, then those of its modules in the order of their
            // assignment, as in the process image. The break lets one assignment bring in one
            // module.
            for (const moduleNameType &a : slave.moduleAssignments) {
                for (int m = 0; m < slave.modules.size(); ++m) {
                    const EsiModule &module = slave.modules.at(m);
                    if (module.name == a.name && module.type == a.type) {
                        appendSmEntries(module.txPdos, QString(), record.txEntries);
                        appendSmEntries(module.rxPdos, QString(), record.rxEntries);
                        break;
                    }
                }
            }
            addresses.append(record);
        } else {
            addresses.append(record);
        }
    }
    EtherCatPdoList().setLists(names, addresses);
}

void EtherCatDlg::reportWriteFailure(const QString &path, const QString &cause)
{
    tv::ui::warning(this, tr("Warning"),
                    tr("The file %1 could not be written.").arg(path) + QLatin1Char('\n') + cause);
}

void EtherCatDlg::reportReadFailure(const QString &path, const QString &cause)
{
    tv::ui::warning(this, tr("Warning"),
                    tr("The file %1 could not be read.").arg(path) + QLatin1Char('\n') + cause);
}

// Called once, by the constructor, while the network is still empty. A project without a saved
// file stays with an empty network and the reset master settings.
void EtherCatDlg::loadConfig()
{
    m_fingerprint.clear();
    m_keepSavedConfig = false;
    // The master settings outlive a dialog: an offset refused at the last close, or the
    // settings of another project's network, must not come back with this one.
    tv::ecat::resetMasterSettings();
    const QString path = savedConfigPath();
    if (path.isEmpty() || !QFileInfo::exists(path))
        return;
    updateSavedFingerprint();
    // A damaged configuration opens as an empty network: the user is told before a
    // save could replace it, and an empty network does not delete it.
    QString error;
    if (!importEni(path, &error)) {
        m_keepSavedConfig = true;
        reportReadFailure(path, error);
    } else if (m_unshownSlaves > 0) {
        m_keepSavedConfig = true;
        reportReadFailure(path, tr("%1 of its %2 slaves have no device description here and "
                                   "are not shown; the saved configuration is kept. A save "
                                   "asks first, then writes the network without them.")
                                    .arg(m_unshownSlaves)
                                    .arg(m_unshownSlaves + slaveCount()));
    }
    // Loading is not a change by the user, whatever the steps above have set.
    ecatModified = false;
}

bool EtherCatDlg::matchesDevice(const esiInfo_s &candidate, const info_eni_t &slave,
                                bool compareName) const
{
    // Drops the first two words of the saved name: "A B MD-1" leaves "MD-1", which must contain
    // the candidate's type.
    if (compareName && !slave.name.section(QLatin1Char(' '), 2).contains(candidate.type))
        return false;
    // The library side may be hexadecimal and goes through esiNumber, while the slave's numbers
    // are read as decimal: "#x101" matches "257".
    if (esiNumber(candidate.productCode) != slave.productCode.toULongLong() ||
        esiNumber(candidate.vendorId) != slave.vendorId.toULongLong() ||
        esiNumber(candidate.revisionNo) != slave.revisionNo.toULongLong())
        return false;
    // Slots split from one device share the three numbers above, so the slot number has to tell
    // them apart. A candidate without one fits any slot.
    return candidate.slotNumber.isEmpty() || candidate.slotNumber == slave.slotNumber;
}

// Expects texts in the form "name;type", which splitModuleText takes apart again when a node is
// clicked, moved or removed.
void EtherCatDlg::addModuleNodes(QTreeWidgetItem *slaveNode, const QStringList &texts)
{
    for (const QString &text : texts) {
        auto *node = new QTreeWidgetItem(slaveNode, QStringList{QStringLiteral(" "), text});
        node->setData(0, Qt::DecorationRole, tv::resourceIcon(ModuleIcon));
    }
}

// Adds the file's slaves behind those already shown, which serves both the loading of a project
// and the import entry of the menu. True means that the file was read; slaves for which no device
// was found are only counted, in m_unshownSlaves.
bool EtherCatDlg::importEni(const QString &path, QString *error)
{
    if (path.isEmpty())
        return false;
    EtherCATInfo_RENI record;
    EniReader reader;
    const bool read = reader.read(path, record);
    if (read) {
        ecatConfigUid = record.uid;
    } else {
        SPDLOG_WARN("EtherCAT configuration {} not read: {}", path.toStdString(),
                    reader.errorString().toStdString());
        if (error)
            *error = reader.errorString();
        // Without an identifier monitoring is refused until a download sets a new one.
        ecatConfigUid.clear();
        ecatSlaveCount = slaveCount();
        return false;
    }
    int shown = 0;
    m_unshownSlaves = 0;
    for (int s = 0; s < record.slaves.size(); ++s) {
        const slave_eni_t &slave = record.slaves.at(s);
        for (int r = 0; r < ui->list_widget_devices->count(); ++r) {
            const esiInfo_s candidate =
                ui->list_widget_devices->item(r)->data(Qt::UserRole).value<esiInfo_s>();
            if (!matchesDevice(candidate, slave.info, true))
                continue;
            // A saved address that reads as a number is offered for keeping; otherwise numbered
            // stays false and addSlavesOne takes the next free address.
            bool numbered = false;
            const int saved = slave.info.physAddr.trimmed().toInt(&numbered);
            if (!addSlavesOne(numbered, candidate, saved))
                continue;
            ++shown;
            if (slave.info.slaveType == QLatin1String("3")) {
                EtherCATInfo &added = ecatSlaveList.last();
                // Emptied so that the saved modules alone decide which are assigned and in what
                // order.
                added.moduleAssignments.clear();
                QStringList texts;
                for (const module_eni_t &module : slave.modules) {
                    const moduleNameType nt{module.name, module.type};
                    added.moduleAssignments.append(nt);
                    // Cuts the name at its last underscore to get the base name: "DI16_2" is
                    // looked up as "DI16". A name without one is used whole.
                    const int cut = module.name.lastIndexOf(QLatin1Char('_'));
                    addModuleInstance(added, cut < 0 ? module.name : module.name.left(cut), nt);
                    texts << module.name + QLatin1Char(';') + module.type;
                }
                addModuleNodes(ui->tree_widget_classic->currentItem(), texts);
            }
            // addSlavesOne left the new slave current; its module instances exist now, so
            // their saved assignment finds them.
            m_slavePage->restoreFromSaved(record, s, 1);
            // One saved slave is one slave: a library holding its device twice must not
            // double it.
            break;
        }
    }
    ecatSlaveCount = slaveCount();
    loadMasterSettings(record);
    // Five saved slaves of which three were placed give 2; loadConfig then keeps the saved file
    // until the user agrees to replace it.
    m_unshownSlaves = record.slaves.size() - shown;
    return true;
}

void EtherCatDlg::loadMasterSettings(const EtherCATInfo_RENI &record)
{
    // A file without the cycle (an unreadable one, or one written before the master's
    // settings were kept whatever the first slave) would select no cycle item and push
    // a cycle of 0 into every drive: keep the current settings.
    if (!record.cycleTime.isEmpty())
        m_masterPage->loadMasterSettings(record);
    // The clock adjustment is in every saved file, whatever its slaves.
    m_masterPage->loadClockMode(record.cmd);
}

void EtherCatDlg::assignAddresses()
{
    tv::ecat::assignAddresses(m_master, ecatSlaveList);
}

// An edited PDO may be longer or shorter than before, so the process-image addresses are handed
// out afresh.
void EtherCatDlg::pdoeditSlot()
{
    assignAddresses();
}

void EtherCatDlg::closeEvent(QCloseEvent *event)
{
    if (confirmClose())
        event->accept();
    else
        event->ignore();
}

void EtherCatDlg::reject()
{
    // Escape closes the dialog as well: it must not pass the save question by.
    if (confirmClose())
        baseDlg::reject();
}

// Decides for both the close event and Escape; true lets the dialog close. With slaves in the tree
// the question is about unsaved changes, with none about the saved file that is still there. No
// closes without saving.
bool EtherCatDlg::confirmClose()
{
    const QString saved = savedConfigPath();
    const bool empty = slaveCount() == 0;
    // An empty network raises no question about a saved file that could not be shown whole:
    // nothing here gives a reason to remove it.
    const bool ask = empty ? !saved.isEmpty() && QFileInfo::exists(saved) && !m_keepSavedConfig
                           : bool(ecatModified);
    if (ask) {
        // Cancel (and Escape on the question) keeps the dialog open with its changes.
        const int answer = tv::ui::warning(this, tr("Close EtherCat"),
                                           tr("Whether to save the current EtherCat Config?"),
                                           UI::Yes | UI::No | UI::Cancel);
        if (answer != UI::Yes && answer != UI::No)
            return false;
        if (answer == UI::Yes) {
            // A configuration that could not be saved keeps the dialog open.
            if (empty) {
                if (ecatproject::removeNetwork(saved)) {
                    // The slave list is empty here, so this clears the names the editors offered
                    // for the removed network.
                    publishPdoLists();
                    setProjectModified();
                }
            } else if (!saveConfig(false))
                return false;
        }
    }
    // Reached only once closing is settled, so a cancelled close leaves a running monitor alone.
    communication *link = communication::instance();
    if (link && link->isRunning())
        link->stopThread();
    return true;
}

bool EtherCatDlg::eventFilter(QObject *watched, QEvent *event)
{
    // The press is only watched, not taken: the base class still gets it and the button opens its
    // menu.
    if (watched == ui->fileButton && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
        m_saveAction->setEnabled(ecatModified);
    return baseDlg::eventFilter(watched, event);
}

// ---- slave and module operations

void EtherCatDlg::onWidgetContextMeun(const QPoint &pos)
{
    // The entries of this menu change the network, which has to stay as it is while it is
    // monitored.
    if (m_monitoring)
        return;
    QTreeWidgetItem *node = ui->tree_widget_classic->itemAt(pos);
    if (!node)
        return;
    // A right click needs no left click first: the entries act on the current slave, so
    // the node of the menu becomes current and shown as a click makes it.
    ui->tree_widget_classic->setCurrentItem(node);
    onTreeWidgetPressed(node);
    QMenu menu(this);
    // Adds an entry that calls the given slot and returns it, so that the caller can disable it in
    // the same line.
    const auto add = [&menu, this](const QString &text, void (EtherCatDlg::*slot)()) {
        QAction *a = menu.addAction(text);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    QTreeWidgetItem *parent = node->parent();
    const int position = parent ? parent->indexOfChild(node) : 0;
    const bool first = parent && position == 0;
    const bool last = parent && position == parent->childCount() - 1;
    if (isModuleNode(node)) {
        // The slots for moving and removing serve modules and slaves alike; they look at the depth
        // of the current node.
        add(tr("Node up"), &EtherCatDlg::moveSlaveUpSlot)->setEnabled(!first);
        add(tr("Node down"), &EtherCatDlg::moveSlaveDownSlot)->setEnabled(!last);
        add(tr("Remove Module"), &EtherCatDlg::removeSlaveOne);
    } else if (isSlaveNode(node)) {
        add(tr("Export slave"), &EtherCatDlg::exportSlavesOne);
        add(tr("Import slave"), &EtherCatDlg::importSlavesOne);
        add(tr("Copy new"), &EtherCatDlg::copyAddSlaveOne);
        menu.addSeparator();
        add(tr("Node up"), &EtherCatDlg::moveSlaveUpSlot)->setEnabled(!first);
        add(tr("Node down"), &EtherCatDlg::moveSlaveDownSlot)->setEnabled(!last);
        menu.addSeparator();
        add(tr("Remove slave"), &EtherCatDlg::removeSlaveOne);
    } else {
        add(tr("Export slave"), &EtherCatDlg::exportSlavesAll)->setEnabled(node->childCount() > 0);
        add(tr("Import slave"), &EtherCatDlg::importSlavesAll);
        // A member, unlike the other entries, because its text and check state have to last from
        // one menu to the next.
        menu.addAction(m_selectAction);
        add(tr("Delete selected slave"), &EtherCatDlg::delSlavesSlot);
    }
    tv::ui::execMenu(&menu, ui->tree_widget_classic->viewport()->mapToGlobal(pos));
}

void EtherCatDlg::selectSlavesSlot()
{
    ecatSlaveCount = slaveCount();
    if (ecatSlaveCount == 0)
        return;
    // Triggering a checkable action has already toggled it: its state before is the
    // opposite of what it shows now.
    const bool selecting = m_selectAction->isCheckable() && !m_selectAction->isChecked();
    // Here selecting means that the boxes are already shown, and this second use takes them off.
    // The first use puts them on unticked and sets the action checked, so the next trigger toggles
    // it to unchecked and is recognised.
    if (selecting) {
        for (int i = 0; i < m_master->childCount(); ++i)
            m_master->child(i)->setData(0, Qt::CheckStateRole, QVariant());
        m_selectAction->setText(tr("Select the slave to delete"));
        m_selectAction->setCheckable(false);
    } else {
        for (int i = 0; i < m_master->childCount(); ++i)
            m_master->child(i)->setCheckState(0, Qt::Unchecked);
        m_selectAction->setText(tr("cancel selection"));
        m_selectAction->setCheckable(true);
        m_selectAction->setChecked(true);
    }
}

// With three slaves, removing number 1 turns number 2 into 1 while its address stays. deviceNameOf
// takes the bare name out of the old text before the new one is put together.
void EtherCatDlg::renumberSlaves()
{
    // The slaves left take their new positions and keep their addresses.
    for (int i = 0; i < m_master->childCount() && i < ecatSlaveList.size(); ++i) {
        QTreeWidgetItem *node = m_master->child(i);
        node->setText(0, QString::number(i));
        node->setText(
            1, slaveNodeText(ecatSlaveList.at(i).stationAddress, deviceNameOf(node->text(1))));
    }
}

void EtherCatDlg::delSlavesSlot()
{
    bool deleted = false;
    // The index moves on only past a slave that is kept: after a deletion the next slave has
    // already moved to i.
    for (int i = 0; i < m_master->childCount();) {
        QTreeWidgetItem *node = m_master->child(i);
        if (node->data(0, Qt::CheckStateRole).toInt() == Qt::Checked &&
            node->data(0, Qt::CheckStateRole).isValid()) {
            const bool hadSlaves = !ecatSlaveList.isEmpty();
            // The record, the page's name lists and the node of one position go together; leaving
            // one out would shift the slaves behind it against each other.
            if (i < ecatSlaveList.size())
                ecatSlaveList.removeAt(i);
            m_slavePage->editPdoNameLists(0, i);
            delete node;
            if (hadSlaves)
                renumberSlaves();
            // Deleting the node has made another one current, so its page and ecatCurrentSlave are
            // brought in line.
            onTreeWidgetPressed(ui->tree_widget_classic->currentItem());
            ecatSlaveCount = slaveCount();
            ecatModified = true;
            deleted = true;
            continue;
        }
        // A slave that stays loses its box, and the menu entry goes back to its first text, so one
        // deletion ends the selection.
        node->setData(0, Qt::CheckStateRole, QVariant());
        m_selectAction->setText(tr("Select the slave to delete"));
        m_selectAction->setCheckable(false);
        ++i;
    }
    if (!deleted) {
        tv::ui::information(this, tr("Warning"), tr("Slaves not selected or deleted."));
        return;
    }
    // The slaves left move up: their process-image addresses and device texts follow, as
    // after any other removal.
    assignAddresses();
}

void EtherCatDlg::removeSlaveOne()
{
    QTreeWidgetItem *node = ui->tree_widget_classic->currentItem();
    if (!isSlaveNode(node) && !isModuleNode(node))
        return;
    if (tv::ui::warning(this, tr("Remove"), tr("Whether to remove the current item?"),
                        UI::Yes | UI::No) != UI::Yes)
        return;
    // Parent and position are taken while the node exists, since both are needed after its
    // deletion.
    QTreeWidgetItem *parent = node->parent();
    const int p = parent->indexOfChild(node);
    if (isSlaveNode(node)) {
        const bool hadSlaves = !ecatSlaveList.isEmpty();
        if (p < ecatSlaveList.size())
            ecatSlaveList.removeAt(p);
        m_slavePage->editPdoNameLists(0, p);
        delete node;
        if (hadSlaves)
            renumberSlaves();
    } else {
        const int s = m_master->indexOfChild(parent);
        if (s >= 0 && s < ecatSlaveList.size()) {
            EtherCATInfo &slave = ecatSlaveList[s];
            // Needs the node's text to find the instance, so it runs before the node is deleted.
            removeModuleInstance(slave, splitModuleText(node->text(1)));
            delete node;
            // With its last module gone no module can be selected, so the type goes back from 4 to
            // 3.
            if (parent->childCount() == 0)
                slave.slaveType = 3;
            // The remaining nodes are labelled again from moduleAssignments, whose order they
            // follow, so that a click still finds its instance by name and type.
            for (int k = 0; k < parent->childCount() && k < slave.moduleAssignments.size(); ++k)
                parent->child(k)->setText(1, slave.moduleAssignments.at(k).name + QLatin1Char(';') +
                                                 slave.moduleAssignments.at(k).type);
        }
    }
    // Runs before the node is shown again, so the page opens on addresses that already fit the
    // shorter network.
    assignAddresses();
    onTreeWidgetPressed(ui->tree_widget_classic->currentItem());
    ecatModified = true;
    ecatSlaveCount = slaveCount();
}

void EtherCatDlg::removeSlaveALL()
{
    // The tree's signals are cut while list and tree are emptied, so no slot sees nodes whose
    // records are gone. createMasterNode connects them again.
    disconnect(ui->tree_widget_classic, &QTreeWidget::customContextMenuRequested, this,
               &EtherCatDlg::onWidgetContextMeun);
    disconnect(ui->tree_widget_classic, &QTreeWidget::itemClicked, this,
               &EtherCatDlg::onTreeWidgetPressed);
    ecatSlaveList.clear();
    clearPageNameLists();
    ui->tree_widget_classic->clear();
    // clear() has deleted the node this pointed to.
    m_master = nullptr;
    createMasterNode(tr("Master Device"));
}

// Appends a copy of the current slave at the end of the network, with a station address of its
// own. The current slave stays selected.
void EtherCatDlg::copyAddSlaveOne()
{
    QTreeWidgetItem *current = ui->tree_widget_classic->currentItem();
    if (!isSlaveNode(current) || ecatCurrentSlave < 0 || ecatCurrentSlave >= ecatSlaveList.size())
        return;
    EtherCATInfo copy = ecatSlaveList.at(ecatCurrentSlave);
    copy.stationAddress = tv::ecat::nextStationAddress(ecatSlaveList);
    if (copy.stationAddress < 0) {
        tv::ui::critical(this, tr("Error"), tr("Every station address is in use."));
        return;
    }
    const QString text = slaveNodeText(copy.stationAddress, deviceNameOf(current->text(1)));
    // Keeps the device's type equal to the node's text, as updateReferSlave expects.
    if (copy.devices.size() > 1)
        copy.devices[1].type = text;
    auto *node = new QTreeWidgetItem(QStringList{QString::number(m_master->childCount()), text});
    node->setData(0, Qt::CheckStateRole, QVariant());
    m_master->addChild(node);
    ecatSlaveList.append(copy);
    // The copy carries the assignment of its original.
    const QStringList none{QStringLiteral(" ")};
    // value() falls back to a single blank name when the original has no slot, so the lists still
    // grow by one and stay parallel to ecatSlaveList.
    m_slavePage->appendPdoNameSlots(m_slavePage->txPdoNameLists().value(ecatCurrentSlave, none),
                                    m_slavePage->rxPdoNameLists().value(ecatCurrentSlave, none));
    m_slavePage->easyModeChosen = false;
    // The copy gets process-image addresses of its own, never its original's.
    assignAddresses();
    ecatSlaveCount = slaveCount();
    ecatModified = true;
}

// Swaps the current slave or module with its neighbour, in the records and in the tree. Does
// nothing for the master or when the neighbour would lie outside the parent.
void EtherCatDlg::moveNode(bool up)
{
    QTreeWidgetItem *node = ui->tree_widget_classic->currentItem();
    if (!isSlaveNode(node) && !isModuleNode(node))
        return;
    QTreeWidgetItem *parent = node->parent();
    const int p = parent->indexOfChild(node);
    const int other = up ? p - 1 : p + 1;
    if (other < 0 || other >= parent->childCount())
        return;
    if (isSlaveNode(node)) {
        if (p >= ecatSlaveList.size() || other >= ecatSlaveList.size())
            return;
        // Records, name lists and nodes swap the same two positions. In editPdoNameLists operation
        // 1 moves a slot up and 2 moves it down.
        ecatSlaveList.swapItemsAt(p, other);
        m_slavePage->editPdoNameLists(up ? 1 : 2, p);
        // The number in column 0 belongs to the place, not to the slave. It is exchanged here so
        // that it is right again once the nodes have changed places.
        const QString text = node->text(0);
        node->setText(0, parent->child(other)->text(0));
        parent->child(other)->setText(0, text);
    } else {
        const int s = m_master->indexOfChild(parent);
        if (s < 0 || s >= ecatSlaveList.size())
            return;
        EtherCATInfo &slave = ecatSlaveList[s];
        moveModuleInstance(slave, splitModuleText(node->text(1)), up);
    }
    // All children are taken out, swapped and put back. That loses the expansion and the current
    // node, which are both restored below.
    QList<QTreeWidgetItem *> children = parent->takeChildren();
    children.swapItemsAt(p, other);
    parent->addChildren(children);
    if (isModuleNode(node)) {
        const EtherCATInfo &slave = ecatSlaveList.at(m_master->indexOfChild(parent));
        // Only the two swapped places get new texts, read from the assignment that
        // moveModuleInstance has reordered.
        for (int k : {p, other}) {
            if (k < slave.moduleAssignments.size())
                parent->child(k)->setText(1, slave.moduleAssignments.at(k).name + QLatin1Char(';') +
                                                 slave.moduleAssignments.at(k).type);
        }
    }
    parent->setExpanded(true);
    ui->tree_widget_classic->setCurrentItem(node);
    assignAddresses();
    ecatModified = true;
}

void EtherCatDlg::moveSlaveUpSlot()
{
    moveNode(true);
}

void EtherCatDlg::moveSlaveDownSlot()
{
    moveNode(false);
}

void EtherCatDlg::updateSlaveName()
{
    QTreeWidgetItem *node = ui->tree_widget_classic->currentItem();
    if (!isSlaveNode(node) || ecatCurrentSlave < 0 || ecatCurrentSlave >= ecatSlaveList.size())
        return;
    EtherCATInfo &record = ecatSlaveList[ecatCurrentSlave];
    if (record.devices.size() < 2)
        return;
    const QString stored = record.devices.at(1).type;
    // The stored type may be a bare device name or a whole node text beginning with "Slave_". The
    // name is taken out of the latter, or the old address would end up inside the new text.
    const QString name = stored.startsWith(QLatin1String("Slave_")) ? deviceNameOf(stored) : stored;
    const QString text = slaveNodeText(record.stationAddress, name);
    node->setText(1, text);
    record.devices[1].type = text;
}

// Looks for the first slave whose DC mode makes it the reference clock. Stores its position
// counted from 1 in ecatReferSlave, with 0 for none, and returns its node text, empty for none.
QString EtherCatDlg::updateReferSlave()
{
    QTreeWidgetItem *current = ui->tree_widget_classic->currentItem();
    QTreeWidgetItem *set = current ? (current->parent() ? current->parent() : current) : nullptr;
    if (set) {
        for (int i = 0; i < set->childCount() && i < ecatSlaveList.size(); ++i) {
            const QString t = set->child(i)->text(1);
            const EtherCATInfo &record = ecatSlaveList.at(i);
            bool reference = false;
            if (record.slaveType == 4) {
                for (int m = 1; m < record.modules.size() && !reference; ++m)
                    reference = record.modules.at(m).type == t;
            } else {
                for (int d = 1; d < record.devices.size(); ++d) {
                    const EsiDevice &device = record.devices.at(d);
                    if (device.type != t)
                        continue;
                    if (device.opModes.size() > 1) {
                        // Drops the "#x" and reads the digits as they are written: "#x0300" gives
                        // 300, not 768. The values compared below therefore stand for hexadecimal
                        // 0x300 and 0x330.
                        const int activate = device.opModes.at(1).assignActivate.mid(2).toInt();
                        reference = activate == 300 || activate == 330;
                    }
                    break;
                }
            }
            if (reference) {
                ecatReferSlave = i + 1;
                return t;
            }
        }
    }
    ecatReferSlave = 0;
    return QString();
}

void EtherCatDlg::classicSlot(QTreeWidgetItem *node, int)
{
    if (!isSlaveNode(node))
        return;
    ecatCurrentSlave = m_master->indexOfChild(node);
    // Only a slave of type 3, the one that takes modules, opens the chooser. Its moduleSig reaches
    // moduleNode, which adds to the current slave.
    if (ecatCurrentSlave < 0 || ecatCurrentSlave >= ecatSlaveList.size() ||
        ecatSlaveList.at(ecatCurrentSlave).slaveType != 3)
        return;
    const EtherCATInfo &slave = ecatSlaveList.at(ecatCurrentSlave);
    moduleDlg dlg(deviceNameOf(node->text(1)), this);
    for (int m = 1; m < slave.modules.size(); ++m)
        dlg.addModule(slave.modules.at(m).name, slave.modules.at(m).type);
    connect(&dlg, &moduleDlg::moduleSig, this, &EtherCatDlg::moduleNode);
    tv::ui::execDialog(&dlg);
}

void EtherCatDlg::moduleNode(moduleNameType nameType)
{
    QTreeWidgetItem *current = ui->tree_widget_classic->currentItem();
    if (!isSlaveNode(current) || ecatCurrentSlave < 0 || ecatCurrentSlave >= ecatSlaveList.size())
        return;
    const QString text = uniqueModuleName(ecatSlaveList[ecatCurrentSlave], nameType);
    addModuleNodes(current, {text});
    current->setExpanded(true);
    // A new module brings process data of its own, so the addresses behind it move.
    assignAddresses();
    ecatModified = true;
}

// Turns res to false at the first device whose vendor, product and revision are already in the
// index. It never sets it to true, so the caller has to start with true.
void EtherCatDlg::checkRepeat(bool &res, EtherCATInfo info)
{
    const QString iniPath = projectEtherCatIniPath();
    if (iniPath.isEmpty())
        return;
    QSettings index(iniPath, QSettings::IniFormat);
    // Identities are numbers, whichever notation a file writes them in ("#x101" or 257):
    // the device list and a saved network's slaves are matched the same way.
    const qulonglong vendor = esiNumber(info.vendorId);
    for (const QString &group : index.childGroups()) {
        index.beginGroup(group);
        const qulonglong groupVendor =
            esiNumber(index.value(QStringLiteral("VENDOR_ID")).toString());
        for (const QString &key : index.allKeys()) {
            if (key.left(11) != QLatin1String("DEVICE_NAME") || groupVendor != vendor)
                continue;
            const QString n = key.mid(11, 3);
            const qulonglong revision =
                esiNumber(index.value(QStringLiteral("REVISION_NUMBER") + n).toString());
            const qulonglong product =
                esiNumber(index.value(QStringLiteral("PRODUCT_CODE") + n).toString());
            for (int d = 1; d < info.devices.size(); ++d) {
                if (esiNumber(info.devices.at(d).productCode) == product &&
                    esiNumber(info.devices.at(d).revisionNo) == revision) {
                    res = false;
                    return;
                }
            }
        }
        index.endGroup();
    }
}

void EtherCatDlg::exportSlavesOne()
{
    const QString path =
        tv::ui::getSaveFileName(this, tr("export slave file"), QStringLiteral("./"), tr("*.xml"));
    EniWriter writer;
    // Writes the current slave only; opening the context menu has made the clicked one current.
    if (!path.isEmpty() && !writer.writeSlave(path, ecatCurrentSlave))
        reportWriteFailure(path, writer.errorString());
}

void EtherCatDlg::exportSlavesAll()
{
    const QString path =
        tv::ui::getSaveFileName(this, tr("export slave file"), QStringLiteral("./"), tr("*.xml"));
    exportNetwork(path);
}

// Shared by the export of all slaves and the ENI export. An empty path comes from a cancelled file
// dialog. ecatModified stays set, because an exported file is not the project's saved
// configuration.
void EtherCatDlg::exportNetwork(const QString &path)
{
    if (path.isEmpty())
        return;
    ecatSlaveCount = slaveCount();
    EniWriter writer;
    if (!writer.writeAll(path))
        reportWriteFailure(path, writer.errorString());
}

void EtherCatDlg::importSlavesOne()
{
    const QString path =
        tv::ui::getOpenFileName(this, tr("Import Esi File"), QString(), tr("*.xml"));
    if (path.isEmpty())
        return;
    QString error;
    if (!importEni(path, &error)) {
        reportReadFailure(path, error);
        return;
    }
    ecatModified = true;
}

void EtherCatDlg::importSlavesAll()
{
    importSlavesOne();
}

void EtherCatDlg::eniExportSlot()
{
    if (slaveCount() == 0) {
        tv::ui::critical(this, tr("Error"), tr("No slave added"));
        return;
    }
    const QString path =
        tv::ui::getSaveFileName(this, tr("Open"), QStringLiteral("eni"), tr("eni Files (*.xml)"));
    exportNetwork(path);
}

void EtherCatDlg::axisParamSlot()
{
    QStringList drives;
    // Collected again at each opening, so the axis dialog follows slaves added, moved or removed
    // since. Only slaves of type 1 are offered.
    for (int s = 0; s < slaveCount() && s < ecatSlaveList.size(); ++s) {
        if (ecatSlaveList.at(s).slaveType == 1)
            drives << m_master->child(s)->text(1);
    }
    m_axisParam->setBusServoDevices(drives);
    tv::ui::execDialog(m_axisParam);
}

// ---- transfers

void EtherCatDlg::downSlot()
{
    ecatSlaveCount = slaveCount();
    // The controller keeps the configuration it last received: the new identifier is
    // the network's only once its download has finished.
    const QString before = ecatConfigUid;
    QString path;
    // An empty network can be downloaded too, after a question; the path stays empty then and the
    // identifier unchanged.
    if (ecatSlaveCount == 0) {
        if (tv::ui::warning(this, tr("Warning"),
                            tr("No slave device added,Whether to continue downloading?"),
                            UI::Yes | UI::No) != UI::Yes)
            return;
    } else {
        // Set before the file is written and put back on each way out without a finished download.
        // Id128 gives 32 hexadecimal digits without braces or dashes.
        ecatConfigUid = QUuid::createUuid().toString(QUuid::Id128);
        path = downloadFilePath();
        QDir().mkpath(QFileInfo(path).absolutePath());
        // An old file must never pass for the new one.
        QFile::remove(path);
        if (!EniWriter().writeAll(path) || !QFileInfo::exists(path)) {
            ecatConfigUid = before;
            tv::ui::critical(this, tr("Error"), tr("File does not exist"));
            return;
        }
    }
    downEtherCatConfigDlg dlg(path, m_parent);
    bool downloaded = false;
    // Remembers a success once it was reported: a later false does not undo it.
    connect(&dlg, &downEtherCatConfigDlg::sigDownStatus, this,
            [&downloaded](bool res) { downloaded = downloaded || res; });
    connect(&dlg, &downEtherCatConfigDlg::sigDownStatus, this, &EtherCatDlg::downStatusSlot);
    tv::ui::execDialog(&dlg);
    if (!downloaded)
        ecatConfigUid = before;
}

// A finished download is saved as well. The fingerprint is then that of the network the controller
// has, and configUnchanged compares with it before monitoring.
void EtherCatDlg::downStatusSlot(bool res)
{
    if (!res || !saveConfig(false))
        return;
    ecatModified = false;
    updateSavedFingerprint();
}

void EtherCatDlg::on_upButton_clicked()
{
    // The upload rebuilds the network from the controller's: changes not yet saved go
    // only when the user agrees, as closing asks for them.
    if (ecatModified &&
        tv::ui::question(this, tr("Tip"),
                         tr("The network shown has changes that are not saved. The upload "
                            "replaces it with the controller's network. Upload it?"),
                         UI::Yes | UI::No, UI::No) != UI::Yes)
        return;
    communication *link = communication::instance();
    specificPLC *plc = specificPLC::instance();
    if (!link || !plc || !link->testConnection())
        return;
    m_uploadDlg = new EtherCatChildDlg(tr("UpLoad"), this);
    m_uploadOver = false;
    // The handle is kept so that currentStatusSlot can cut the connection at the end of the
    // transfer. The second disconnect further down then does nothing.
    m_uploadConnection = connect(plc, &PLC::currentStatus, this, &EtherCatDlg::currentStatusSlot);
    plc->etherCatConfigData(QStringLiteral("UpLoad"), EtherCATInfo_RENI());
    link->etherCatConfigWrite();
    // The end may have been handled while the link was waited for, and a failed exchange
    // was reported by the link: no window is left to wait on then.
    if (!m_uploadOver && link->lastResult() == COMM_OK)
        tv::ui::execDialog(m_uploadDlg);
    link->stopThread();
    // A late status must not rebuild the network once the window has gone.
    disconnect(m_uploadConnection);
    delete m_uploadDlg;
    // Null means that no upload is running; currentStatusSlot returns early on it.
    m_uploadDlg = nullptr;
}

void EtherCatDlg::currentStatusSlot(QStringList list)
{
    if (list.isEmpty() || !m_uploadDlg)
        return;
    if (list.contains(QStringLiteral("OVER"))) {
        m_uploadOver = true;
        // Cut before the message is shown, because its event loop could deliver another status and
        // run this part twice.
        disconnect(m_uploadConnection);
        m_uploadDlg->setProgress(100);
        tv::ui::information(this, tr("Tip"), tr("Upload complete ."));
        m_uploadDlg->close();
        EtherCATInfo_RENI record;
        if (specificPLC *plc = specificPLC::instance())
            plc->getEtherCatData(&record);
        rebuildFromUpload(record);
        return;
    }
    bool ok = false;
    const float value = list.first().toFloat(&ok);
    // The progress value is scaled by 30: 0.5 shows as 15. Text that is no number shows 0, and
    // only "OVER" brings the bar to 100.
    m_uploadDlg->setProgress(ok ? value * 30.0f : 0.0f);
}

// Works like importEni with three differences: the old network is removed first, devices are
// matched without their names, and modules are found by their ident.
void EtherCatDlg::rebuildFromUpload(const EtherCATInfo_RENI &record)
{
    removeSlaveALL();
    // A controller without slaves leaves the bare master node; nothing is saved over the project's
    // file.
    if (record.slaves.isEmpty())
        return;
    int placed = 0;
    for (int s = 0; s < record.slaves.size(); ++s) {
        const slave_eni_t &slave = record.slaves.at(s);
        bool found = false;
        for (int r = 0; r < ui->list_widget_devices->count(); ++r) {
            const esiInfo_s candidate =
                ui->list_widget_devices->item(r)->data(Qt::UserRole).value<esiInfo_s>();
            if (!matchesDevice(candidate, slave.info, false))
                continue;
            bool numbered = false;
            const int saved = slave.info.physAddr.trimmed().toInt(&numbered);
            if (!addSlavesOne(numbered, candidate, saved))
                continue;
            found = true;
            // The network takes over the controller's identifier, which a monitor request sends
            // along.
            ecatConfigUid = record.uid;
            if (slave.info.slaveType == QLatin1String("3")) {
                EtherCATInfo &added = ecatSlaveList.last();
                added.moduleAssignments.clear();
                QStringList texts;
                for (const module_eni_t &module : slave.modules) {
                    // The first described module with the same 16-bit ident is used, and the break
                    // keeps one uploaded module from becoming several.
                    for (int m = 1; m < added.modules.size(); ++m) {
                        if (!sameModuleIdent(added.modules.at(m).moduleIdent, module.moduleIdent))
                            continue;
                        moduleNameType nt{added.modules.at(m).name, added.modules.at(m).type};
                        texts << uniqueModuleName(added, nt);
                        break;
                    }
                }
                addModuleNodes(ui->tree_widget_classic->currentItem(), texts);
                // The modules came in after addSlavesOne had handed out addresses, so this is done
                // again with them counted.
                assignAddresses();
            }
            m_slavePage->restoreFromSaved(record, s, 2);
            break; // one slave of the controller is one slave here
        }
        placed += found ? 1 : 0;
    }
    loadMasterSettings(record);
    // A slave without its device description here is left out of the rebuilt network;
    // saving that network would replace a complete saved one. It stays changed, and
    // closing asks.
    if (placed < record.slaves.size()) {
        ecatModified = true;
        tv::ui::warning(this, tr("Warning"),
                        tr("The controller's network has %1 slaves; %2 of them have no device "
                           "description (ESI file) here and were left out. The uploaded "
                           "network was not saved.")
                            .arg(record.slaves.size())
                            .arg(record.slaves.size() - placed));
        return;
    }
    // A network rebuilt whole is saved at once. File, fingerprint and controller then agree, and
    // monitoring can start without a download.
    if (!saveConfig(false))
        return;
    ecatModified = false;
    updateSavedFingerprint();
}

void EtherCatDlg::updateSavedFingerprint()
{
    const QString path = savedConfigPath();
    if (!path.isEmpty() && QFileInfo::exists(path))
        m_fingerprint = QString::fromLatin1(md5Of(path));
}

// Writes the network shown to the comparison copy and compares its digest with the one taken at
// the last load, download or upload. Without a fingerprint there is nothing to compare, and the
// network counts as unchanged. With no copy to read the digest is empty, which counts as changed.
bool EtherCatDlg::configUnchanged()
{
    if (m_fingerprint.isEmpty())
        return true;
    saveConfig(true);
    const QString copy = savedConfigPath(true);
    const bool same = QString::fromLatin1(md5Of(copy)) == m_fingerprint;
    QFile::remove(copy);
    return same;
}

// Counts slaves and modules in one row, in tree order: slave A with two modules, then slave B,
// gives A 0, its modules 1 and 2, and B 3. The master or no current node gives -1.
int EtherCatDlg::monitorPosition() const
{
    QTreeWidgetItem *current = ui->tree_widget_classic->currentItem();
    if (!current || current == m_master)
        return -1;
    // The node itself, not the first with its text: module nodes of two slaves read
    // alike, and each has its own rows and its own place in the process image.
    int position = 0;
    for (int s = 0; s < m_master->childCount(); ++s) {
        QTreeWidgetItem *slave = m_master->child(s);
        if (slave == current)
            return position;
        ++position;
        for (int m = 0; m < slave->childCount(); ++m) {
            if (slave->child(m) == current)
                return position;
            ++position;
        }
    }
    return -1;
}

void EtherCatDlg::prepareMonitorTables()
{
    // One row set per node, slave and module, in tree order, as the positions count them:
    // the request's bit lengths come from these rows, so the values that come back line
    // up with them; a coupler's own process data precede its modules' in the image.
    int owner = 0;
    for (int s = 0; s < m_master->childCount() && s < ecatSlaveList.size(); ++s) {
        QTreeWidgetItem *node = m_master->child(s);
        m_slavePage->addSlaveMonitorRows(s);
        if (node->childCount() == 0)
            continue;
        // The modules' rows are tied to the slave they sit on by its index in ecatSlaveList, not
        // by their position in the tree.
        owner = s;
        for (int m = 0; m < node->childCount(); ++m) {
            const moduleNameType nt = splitModuleText(node->child(m)->text(1));
            m_slavePage->addModuleMonitorRows(nt.name, nt.type, owner);
        }
    }
}

// The request is reset first, so nothing from an earlier node is left in it. Its currentSlave is
// the position from monitorPosition, with modules counted, and not an index into ecatSlaveList.
void EtherCatDlg::monitorRequest(int position, PDOWriteData &request) const
{
    request = PDOWriteData();
    request.currentSlave = position;
    request.uid = ecatConfigUid;
    m_slavePage->fillMonitorRequest(request);
}

void EtherCatDlg::on_monitorButton_clicked(bool checked)
{
    // While idle the button is not checkable and a click arrives as false. Once monitoring runs it
    // is checkable and unticked, so the next click arrives as true and stops it.
    if (checked || m_monitoring) {
        stopMonitor();
        return;
    }
    // This is the monitoring of the program, while m_monitoring stands for the one in this dialog;
    // the two exclude each other here.
    if (isMonitoring()) {
        tv::ui::information(this, tr("Warning"),
                            tr("The current project is in the monitoring state, please end the "
                               "monitoring of the program before proceeding to the monitoring of "
                               "the EtherCat configuration."));
        return;
    }
    if (slaveCount() == 0) {
        tv::ui::information(this, tr("Warning"),
                            tr("No slave device, currently unable to monitor."));
        return;
    }
    communication *link = communication::instance();
    specificPLC *plc = specificPLC::instance();
    if (!link || !plc || !link->testConnection())
        return;
    if (!plc->isPLCRun()) {
        if (tv::ui::question(this, tr("Warning"),
                             tr("The current PLC status is STOP. Ensure that the status of the PLC "
                                "is RUN before monitoring."),
                             UI::Yes | UI::No) != UI::Yes)
            return;
        link->runPLC();
    }
    if (ecatConfigUid.isEmpty()) {
        tv::ui::warning(this, tr("Warning"),
                        tr("The current configuration has not been downloaded,please download it "
                           "before monitoring."));
        return;
    }
    // The values come back in the order of the downloaded network. Rows built from a changed one
    // would not line up with them.
    if (!configUnchanged()) {
        tv::ui::warning(this, tr("Warning"),
                        tr("The current configuration has been changed,please download or restore "
                           "before monitoring."));
        return;
    }
    // The page is cleared with false before the rows are built and with true after, which leaves
    // the rows in place, as when showMonitoredNode changes the node.
    m_slavePage->clearMonitor(false);
    prepareMonitorTables();
    const int position = monitorPosition();
    m_slavePage->clearMonitor(true);
    if (position < 0 || !m_slavePage->showMonitorTables(position)) {
        tv::ui::warning(this, tr("Warning"), tr("The monitored pdo data does not exist"));
        return;
    }
    m_slavePage->setMonitoring(true);
    PDOWriteData request;
    monitorRequest(position, request);
    // Download, upload and the file menu are locked because each could change or replace the
    // network whose rows are being filled.
    ui->downButton->setEnabled(false);
    ui->upButton->setEnabled(false);
    ui->fileButton->setEnabled(false);
    ui->monitorButton->setCheckable(true);
    ui->monitorButton->setChecked(false);
    m_monitoring = true;
    // Connected before the link starts, so the first values already find their slot.
    m_monitorConnection =
        connect(plc, &PLC::monitorPdoData, this, &EtherCatDlg::dealMonitorDataSlot);
    plc->PDOMonitorData(false, request);
    link->monitorPDO();
}

void EtherCatDlg::dealMonitorDataSlot(QStringList list)
{
    // The first element tells what a list is. "TxPDO" or "RxPDO" is followed by values in row
    // order; "Flag:" with any ending stops the monitor, after a message for the endings Master and
    // UID. Other lists are ignored.
    if (list.isEmpty())
        return;
    const QString first = list.first();
    if (first == QLatin1String("TxPDO") || first == QLatin1String("RxPDO")) {
        list.removeFirst();
        if (first == QLatin1String("TxPDO"))
            m_slavePage->showTxMonitorValues(list);
        else
            m_slavePage->showRxMonitorValues(list);
        emit monitorValues(first == QLatin1String("TxPDO"), list);
        return;
    }
    if (!first.startsWith(QLatin1String("Flag:")))
        return;
    if (first.endsWith(QLatin1String("Master")))
        tv::ui::warning(this, tr("Warning"),
                        tr("The master station is not running and cannot be monitored."));
    else if (first.endsWith(QLatin1String("UID")))
        tv::ui::warning(this, tr("Warning"),
                        tr("The current EtherCat configuration does not match the configuration "
                           "in the PLC, please download it before monitoring."));
    stopMonitor();
}

void EtherCatDlg::showMonitoredNode()
{
    // Follow the clicked node with the running monitor; its rows, and the scales chosen
    // on them, stay as they were built when the monitor started.
    const int position = monitorPosition();
    if (position < 0)
        return;
    m_slavePage->clearMonitor(true);
    if (m_slavePage->showMonitorTables(position)) {
        PDOWriteData request;
        monitorRequest(position, request);
        // Only the request is replaced and the link keeps running; true marks this change, where
        // the start of the monitor passes false.
        if (specificPLC *plc = specificPLC::instance())
            plc->PDOMonitorData(true, request);
    } else {
        tv::ui::warning(this, tr("Warning"), tr("The monitored pdo data does not exist"));
    }
}

// Ends monitoring both for a click on the button and for a flag from the controller. The link's
// thread is stopped first, then the values' connection is cut, and the buttons are released after
// that.
void EtherCatDlg::stopMonitor()
{
    if (communication *link = communication::instance())
        link->stopThread();
    disconnect(m_monitorConnection);
    ui->downButton->setEnabled(true);
    ui->upButton->setEnabled(true);
    ui->fileButton->setEnabled(true);
    ui->monitorButton->setChecked(false);
    // Not checkable again, so the next click arrives as false and counts as a start.
    ui->monitorButton->setCheckable(false);
    m_monitoring = false;
    m_slavePage->setMonitoring(false);
}
