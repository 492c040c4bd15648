/*
 * Fills the slave page from the record of the current slave and writes the user's edits back into
 * that record. Showing a node runs in a fixed order: fillIdentity empties the trees and the DC
 * box, then the dictionary, clock and PDO trees are filled, and syncModeButtons comes last. The
 * lists read here start at element 1. The names of the assigned PDOs are kept beside the slave
 * list in txPdoNames and rxPdoNames, so these must be appended, removed and moved together with
 * the slaves. Edits raise ecatModified.
 */
#include "slaveparam.h"

#include "ecatrecordaccess.h"
#include "ecatstate.h"
#include "pdoeditor.h"
#include "textroom.h"
#include "ui_slaveparam.h"
#include "userinteraction.h"

#include <QBrush>
#include <QColor>
#include <QComboBox>
#include <QTableWidget>
#include <QTreeWidget>

namespace {
const QString listedRx = ecatrec::customRxName();
const QString listedTx = ecatrec::customTxName();

// A drive whose lists end in the ready-made pair was put in the easy form by the user.
bool holdsReadyMadePdos(EtherCATInfo *slave)
{
    // Only the last PDO of each list is tested. A size above 1 means that there is a PDO besides
    // element 0, so last() is never that element.
    const EsiDevice *d = ecatrec::device(slave);
    return d && ((d->rxPdos.size() > 1 && d->rxPdos.last().name == listedRx) ||
                 (d->txPdos.size() > 1 && d->txPdos.last().name == listedTx));
}

template <typename Pdo>
QTreeWidgetItem *pdoItem(QTreeWidget *tree, const Pdo &pdo, int position, bool expert)
{
    // Advanced form has four columns: the third stays empty on a PDO row, so that plcAddress
    // stands in the same column as the addresses of its entries.
    QStringList texts{pdo.name, pdo.index};
    if (expert)
        texts << QString() << pdo.plcAddress;
    auto *item = new QTreeWidgetItem(tree, texts);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    // The tree can leave PDOs out, so a row number doesn't tell the place in the record. The list
    // position is stored with the item for that reason.
    item->setData(0, ecatrec::PdoPositionRole, position);
    return item;
}

void entryItems(QTreeWidgetItem *parent, const EsiPdoMembers &pdo, bool withAddress)
{
    for (int e = 1; e < pdo.entries.size(); ++e) {
        const EsiEntry &entry = pdo.entries.at(e);
        // The subindex is padded to two decimal digits, so "1" is shown as "01" after the index
        // and the colon.
        QStringList texts{
            entry.name,
            entry.index + QStringLiteral(" : ") +
                QStringLiteral("%1").arg(entry.subIndex.toInt(), 2, 10, QLatin1Char('0')),
            entry.bitLen};
        if (withAddress)
            texts << entry.plcAddress;
        auto *child = new QTreeWidgetItem(parent, texts);
        for (int c = 0; c < texts.size(); ++c)
            child->setForeground(c, QBrush(QColor(QStringLiteral("#546892"))));
    }
}

// Leaves at most one PDO assigned: every PDO after the first with sm == assigned loses it.
template <typename L>
void keepFirstAssigned(L &pdos, const QString &assigned)
{
    // With assigned "2" and sm values "", "2", "3", "2" from element 1 on, the result is "", "2",
    // "", "": once the first match is found, whatever the later ones hold is cleared. This changes
    // the record, not just the view.
    bool found = false;
    for (int p = 1; p < pdos.size(); ++p) {
        if (found)
            pdos[p].sm.clear();
        else if (pdos.at(p).sm == assigned)
            found = true;
    }
}

} // namespace

slaveparam::slaveparam(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui_slaveparam)
{
    ui->setupUi(this);
    // The editor is created once with the page as its parent, so Qt deletes it; ui is a plain
    // object and is deleted in the destructor.
    pdoEditor = new pdoeditor(this);
    ui->radioButton_expertMode->setChecked(true);
    ui->radio_posMode->setChecked(true);
    setEditingTabs();
    for (QTreeWidget *t : {ui->treeWidget_Rxpdo, ui->treeWidget_Txpdo})
        tv::ui::fitHeaderTexts(t, t->header());
}

slaveparam::~slaveparam()
{
    monitoring = false;
    // ecatCycleTime is shared state that outlives the page; it goes back to 1000 when the page is
    // destroyed.
    ecatCycleTime = 1000;
    delete ui;
}

void slaveparam::setEditingTabs()
{
    // Tab 4 is the one setMonitoring switches to; it stays disabled while the slave is being
    // edited.
    for (int t = 1; t <= 3; ++t)
        ui->tabWidget_slaveEdit->setTabEnabled(t, true);
    ui->tabWidget_slaveEdit->setTabEnabled(4, false);
}

void slaveparam::fillIdentity(bool fromModule)
{
    // Everything is emptied before the test for a slave, so without a current slave the page keeps
    // no rows of the node shown before.
    ui->treeWidget_CoeObject->clearSelection();
    ui->treeWidget_CoeObject->clear();
    ui->comboBox_DcMode->clear();
    ui->treeWidget_Rxpdo->clear();
    ui->treeWidget_Txpdo->clear();
    EtherCATInfo *slave = ecatrec::currentSlave();
    const bool drive = slave && slave->slaveType == 1;
    // These two groups can be used only for slave type 1; for other types, or without a slave,
    // they are disabled.
    ui->groupBox_2->setEnabled(drive);
    ui->groupBox_13->setEnabled(drive);
    if (!slave)
        return;
    // A type 4 node takes its texts from the current module, but only when the caller asks for it,
    // as showSlaveExpert does. Otherwise the texts are those of the device. The address and vendor
    // below belong to the slave in both cases.
    if (fromModule && slave->slaveType == 4) {
        if (const EsiModule *m = ecatrec::currentModule(slave)) {
            ui->lineEdit_DeviceName->setText(m->type);
            ui->label_DeviceProduct->setText(m->productCode);
            ui->label_DeviceRevision->setText(m->revisionNo);
            ui->label_DeviceDscri->setText(m->name);
        }
    } else if (const EsiDevice *d = ecatrec::device(slave)) {
        ui->lineEdit_DeviceName->setText(d->type);
        ui->label_DeviceProduct->setText(d->productCode);
        ui->label_DeviceRevision->setText(d->revisionNo);
        ui->label_DeviceDscri->setText(d->name);
    }
    // setValue does not emit editingFinished, so showing a slave does not run the handler that
    // stores the address.
    ui->spinBox_stationAddress->setValue(slave->stationAddress);
    // Element 0 is passed over here too: a vendor text is shown only if the list has at least two
    // elements.
    ui->label_DeviceVendor->setText(slave->vendorNames.size() > 1 ? slave->vendorNames.at(1).text
                                                                  : QString());
    ui->treeWidget_CoeObject->setColumnWidth(1, 250);
    ui->treeWidget_Rxpdo->setColumnWidth(0, 200);
    ui->treeWidget_Txpdo->setColumnWidth(0, 200);
    for (QTreeWidget *t : {ui->treeWidget_Rxpdo, ui->treeWidget_Txpdo})
        tv::ui::fitHeaderTexts(t, t->header());
}

void slaveparam::fillCoeTree(const EsiProfile &profile)
{
    // Objects and sub-items both count from 1. Each sub-item becomes a child row using the same
    // seven columns, with its bitOffs in the column where the object shows defaultData.
    for (int o = 1; o < profile.objects.size(); ++o) {
        const EsiObject &object = profile.objects.at(o);
        auto *item = new QTreeWidgetItem(
            ui->treeWidget_CoeObject, {object.index, object.name, object.defaultData, object.type,
                                       object.bitSize, object.access, object.pdoMapping});
        for (int s = 1; s < object.subItems.size(); ++s) {
            const EsiObjectItem &sub = object.subItems.at(s);
            new QTreeWidgetItem(item, {sub.subIdx, sub.name, sub.bitOffs, sub.type, sub.bitSize,
                                       sub.access, sub.pdoMapping});
        }
    }
}

void slaveparam::fillDcClock(const QList<EsiOpMode> &modes)
{
    // Box index i stands for modes[i + 1] right after filling. This holds only until
    // on_comboBox_DcMode_activated swaps modes, because the box keeps its order.
    for (int m = 1; m < modes.size(); ++m)
        ui->comboBox_DcMode->addItem(modes.at(m).desc);
    const QString cycle = QString::number(ecatCycleTime);
    ui->lineEdit_SyncCycle->setText(cycle);
    ui->label_syncUnitCycle->setText(cycle);
    ui->lineEdit_userDefineCycle->setText(cycle);
    // The box shows the op mode the configuration is written with: the first one. (Showing
    // a DC mode further down as chosen let a free-run slave pass for a synchronised one.)
    if (ui->comboBox_DcMode->count() > 0)
        ui->comboBox_DcMode->setCurrentIndex(0);
}

void slaveparam::recordPdoName(bool tx, const QString &name)
{
    QList<QStringList> &names = tx ? txPdoNames : rxPdoNames;
    // Without a slot for the current slave the name is dropped; slots are created by
    // appendPdoNameSlots alone.
    if (ecatCurrentSlave < 0 || ecatCurrentSlave >= names.size())
        return;
    QStringList &list = names[ecatCurrentSlave];
    // Only the first name of a slot counts, and addSlaveMonitorRows reads just that one to choose
    // the PDO to monitor.
    if (list.isEmpty())
        list.append(name);
    else
        list[0] = name;
}

void slaveparam::fillPdoTreesNormal()
{
    EsiDevice *d = ecatrec::device(ecatrec::currentSlave());
    if (!d)
        return;
    for (int p = 1; p < d->txPdos.size(); ++p) {
        const EsiTxPdo &pdo = d->txPdos.at(p);
        // The easy form lists the ready-made PDOs only; the position p still counts the hidden
        // ones, so the item leads back to the right record.
        if (pdo.name != listedTx)
            continue;
        QTreeWidgetItem *item = pdoItem(ui->treeWidget_Txpdo, pdo, p, false);
        // A Tx PDO counts as assigned when its sm is 3, an Rx PDO when it is 2. An empty sm
        // converts to 0 and leaves the box unchecked.
        const bool assigned = pdo.sm.toInt() == 3;
        item->setCheckState(0, assigned ? Qt::Checked : Qt::Unchecked);
        if (assigned)
            recordPdoName(true, pdo.name);
        entryItems(item, pdo, false);
    }
    for (int p = 1; p < d->rxPdos.size(); ++p) {
        const EsiRxPdo &pdo = d->rxPdos.at(p);
        if (pdo.name != listedRx)
            continue;
        QTreeWidgetItem *item = pdoItem(ui->treeWidget_Rxpdo, pdo, p, false);
        const bool assigned = pdo.sm.toInt() == 2;
        item->setCheckState(0, assigned ? Qt::Checked : Qt::Unchecked);
        if (assigned)
            recordPdoName(false, pdo.name);
        entryItems(item, pdo, false);
    }
}

void slaveparam::fillPdoTreesExpert()
{
    EtherCATInfo *slave = ecatrec::currentSlave();
    EsiDevice *d = ecatrec::device(slave);
    if (d) {
        // Runs before the trees are filled, so that a device list shows at most one checked PDO
        // per direction and recordPdoName is not overwritten by a second one.
        keepFirstAssigned(d->rxPdos, QStringLiteral("2"));
        keepFirstAssigned(d->txPdos, QStringLiteral("3"));
    }
    const bool moduleNode = slave && slave->slaveType == 4;
    // Entry rows get an address for slave types 2 and 4 only, whereas the PDO rows have one for
    // every type.
    const bool withAddress = moduleNode || (slave && slave->slaveType == 2);
    // The lambda is generic because the Tx and Rx lists hold different types. Ready-made PDOs are
    // left out for a device but not for a module.
    auto fill = [&](auto &pdos, QTreeWidget *tree, const QString &readyMade, int assignedSm,
                    bool tx) {
        for (int p = 1; p < pdos.size(); ++p) {
            const auto &pdo = pdos.at(p);
            if (!moduleNode && pdo.name == readyMade)
                continue;
            QTreeWidgetItem *item = pdoItem(tree, pdo, p, true);
            const bool assigned = pdo.sm.toInt() == assignedSm;
            item->setCheckState(0, assigned ? Qt::Checked : Qt::Unchecked);
            // The name slots belong to slaves, not modules, so a module's PDO must not replace the
            // name recorded for its slave. Module rows for monitoring are built without these
            // names.
            if (assigned && !moduleNode)
                recordPdoName(tx, pdo.name);
            entryItems(item, pdo, withAddress);
        }
    };
    if (moduleNode) {
        if (EsiModule *m = ecatrec::currentModule(slave)) {
            fill(m->txPdos, ui->treeWidget_Txpdo, listedTx, 3, true);
            fill(m->rxPdos, ui->treeWidget_Rxpdo, listedRx, 2, false);
        }
    } else if (d) {
        fill(d->txPdos, ui->treeWidget_Txpdo, listedTx, 3, true);
        fill(d->rxPdos, ui->treeWidget_Rxpdo, listedRx, 2, false);
    }
    // This runs each time a node is shown. Without UniqueConnection the slot would be connected
    // again each time, and one click would call it several times.
    connect(ui->treeWidget_Txpdo, &QTreeWidget::itemClicked, this,
            &slaveparam::TreeWidgetEditEnable, Qt::UniqueConnection);
    connect(ui->treeWidget_Rxpdo, &QTreeWidget::itemClicked, this,
            &slaveparam::TreeWidgetEditEnable, Qt::UniqueConnection);
}

void slaveparam::showSlaveNormal()
{
    fillIdentity(false);
    EtherCATInfo *slave = ecatrec::currentSlave();
    if (EsiDevice *d = ecatrec::device(slave))
        fillCoeTree(d->profile);
    // The trees were emptied by fillIdentity, so the PDO rows can simply be added. The DC box
    // stays empty in this form, as no op modes are filled in.
    fillPdoTreesNormal();
    syncModeButtons();
}

void slaveparam::showSlaveExpert()
{
    fillIdentity(true);
    EtherCATInfo *slave = ecatrec::currentSlave();
    if (slave && slave->slaveType == 4) {
        if (EsiModule *m = ecatrec::currentModule(slave)) {
            // For a type 4 node the op modes and dictionary come from the module, for other nodes
            // from the device.
            fillDcClock(m->opModes);
            fillCoeTree(m->profile);
        }
    } else if (EsiDevice *d = ecatrec::device(slave)) {
        fillDcClock(d->opModes);
        fillCoeTree(d->profile);
    }
    fillPdoTreesExpert();
    syncModeButtons();
}

void slaveparam::syncModeButtons()
{
    EtherCATInfo *slave = ecatrec::currentSlave();
    if (!slave)
        return;
    // setChecked does not emit clicked, so setting the buttons from the record does not start the
    // handlers meant for the user's choice. Any mode other than 8 or 9 shows the third button.
    if (slave->operationMode == 8)
        ui->radio_posMode->setChecked(true);
    else if (slave->operationMode == 9)
        ui->radio_velMode->setChecked(true);
    else
        ui->radio_torMode->setChecked(true);
    if (slave->expertMode == 1) {
        ui->radioButton_expertMode->setChecked(true);
    } else if (!easyModeChosen && slave->slaveType == 1 && !holdsReadyMadePdos(slave)) {
        // Only a drive never put in the easy form goes to the advanced one: showing a
        // drive the user set up in the easy form must not take its ready-made PDOs away.
        on_radioButton_expertMode_clicked();
        return;
    } else {
        ui->radioButton_normalMode->setChecked(true);
    }
    // While monitoring, tab 4 must stay the only enabled one, also when another node is shown.
    if (!monitoring)
        setEditingTabs();
}

void slaveparam::setMonitoring(bool on)
{
    monitoring = on;
    QTabWidget *tabs = ui->tabWidget_slaveEdit;
    if (on) {
        // The page moves to tab 4 before the others are disabled; otherwise Qt would pick another
        // current tab itself as soon as the current one is disabled.
        tabs->setCurrentIndex(4);
        for (int t = 0; t <= 3; ++t)
            tabs->setTabEnabled(t, false);
        tabs->setTabEnabled(4, true);
        return;
    }
    // Tabs 0 to 3 come back before tab 4 is disabled, so that Qt has an enabled tab to move to.
    for (int t = 0; t <= 3; ++t)
        tabs->setTabEnabled(t, true);
    // The scale boxes belong to the shown monitor tables. The pointers are set to null because the
    // header handlers stay connected and test them.
    delete txScaleBox;
    txScaleBox = nullptr;
    delete rxScaleBox;
    rxScaleBox = nullptr;
    disconnect(ui->tableWidget_txpdo, &QTableWidget::cellPressed, this,
               &slaveparam::txCurrentCellPressed);
    disconnect(ui->tableWidget_rxpdo, &QTableWidget::cellPressed, this,
               &slaveparam::rxCurrentCellPressed);
    tabs->setTabEnabled(4, false);
}

void slaveparam::appendPdoNameSlots(const QStringList &tx, const QStringList &rx)
{
    txPdoNames.append(tx);
    rxPdoNames.append(rx);
}

void slaveparam::editPdoNameLists(int kind, int position)
{
    auto edit = [&](QList<QStringList> &names) {
        // The same step is applied to both lists, each with its own range check. Position is the
        // place before the move: kind 1 at position 2 swaps elements 2 and 1, while moving the
        // first up or the last down does nothing.
        if (position < 0 || position >= names.size())
            return;
        if (kind == 0)
            names.removeAt(position);
        else if (kind == 1 && position >= 1)
            names.swapItemsAt(position, position - 1);
        else if (kind == 2 && position + 1 < names.size())
            names.swapItemsAt(position, position + 1);
    };
    edit(txPdoNames);
    edit(rxPdoNames);
}

// ---- Basic and DC Clock tabs ----

void slaveparam::on_spinBox_stationAddress_editingFinished()
{
    EtherCATInfo *slave = ecatrec::currentSlave();
    if (!slave)
        return;
    // Addresses are kept, so two slaves of one address would stay so: it is refused.
    const int wanted = ui->spinBox_stationAddress->text().toInt();
    // The slave is told apart by its address in memory, so the list must not be copied during the
    // loop. qAsConst prevents a detach, which could move the elements away from the pointer taken
    // above.
    for (const EtherCATInfo &other : qAsConst(ecatSlaveList)) {
        if (&other != slave && other.stationAddress == wanted) {
            // The old address is put back before the warning opens. If the message takes the focus
            // and editingFinished comes again, the handler no longer sees the refused number.
            ui->spinBox_stationAddress->setValue(slave->stationAddress);
            tv::ui::warning(this, tr("Warning"),
                            tr("The station address %1 is used by another slave.").arg(wanted));
            return;
        }
    }
    slave->stationAddress = wanted;
    emit updateStation();
    // The device is looked up anew, since slots connected to updateStation may have run before
    // emit returned.
    if (const EsiDevice *d = ecatrec::device(ecatrec::currentSlave()))
        ui->lineEdit_DeviceName->setText(d->type);
    ecatModified = true;
}

void slaveparam::button_ok_clicked() {}

void slaveparam::on_comboBox_DcMode_activated(int index)
{
    // With fewer than two modes there is nothing to choose.
    if (ui->comboBox_DcMode->count() < 2)
        return;
    EsiDevice *d = ecatrec::device(ecatrec::currentSlave());
    if (!d)
        return;
    // The configuration is written with the op mode in first place: the chosen one goes
    // there, whatever the list's order after earlier choices, so that choosing the shown
    // item again, or the third of three, never writes another than the one shown.
    const QString chosen = ui->comboBox_DcMode->itemText(index);
    // The search goes by text because the box keeps its order while the modes are swapped. With A,
    // B, C, choosing C gives C, B, A; choosing A at box index 0 then finds it at position 3 and
    // swaps it back to the front. If two modes have the same text, the first is taken.
    int at = -1;
    for (int m = 1; m < d->opModes.size() && at < 0; ++m)
        if (d->opModes.at(m).desc == chosen)
            at = m;
    if (at < 1)
        return;
    if (at != 1)
        d->opModes.swapItemsAt(1, at);
    ecatModified = true;
    emit slaveModeSelect();
}

EsiOpMode *slaveparam::unit0OpMode()
{
    // Element 1 is the mode that on_comboBox_DcMode_activated puts in first place, so sync edits
    // go to the chosen mode. The pointer leads into the list and must not be kept across changes
    // to it.
    EsiDevice *d = ecatrec::device(ecatrec::currentSlave());
    if (!d || d->opModes.size() < 2)
        return nullptr;
    return &d->opModes[1];
}

void slaveparam::on_comboBox_syncCycleSelect_currentIndexChanged(const QString &text)
{
    // With ecatCycleTime 1000, "/4" gives 250, "/3" gives 333 by integer division, and "x2" gives
    // 2000. A divisor of 0 or one that is no number gives 0, as does a text with neither prefix.
    int cycle = 0;
    if (text.startsWith(QLatin1Char('/'))) {
        const int divisor = text.mid(1).toInt();
        cycle = divisor != 0 ? ecatCycleTime / divisor : 0;
    } else if (text.startsWith(QLatin1Char('x'))) {
        cycle = text.mid(1).toInt() * ecatCycleTime;
    }
    const QString value = QString::number(cycle);
    // Both cycle fields follow the selection, so the user-defined field starts from this value
    // when it is enabled later.
    ui->label_syncUnitCycle->setText(value);
    ui->lineEdit_userDefineCycle->setText(value);
    if (EsiOpMode *mode = unit0OpMode())
        mode->cycleTimeSync0 = value;
    ecatModified = true;
}

void slaveparam::on_lineEdit_userDefineCycle_editingFinished()
{
    // toInt accepts whole numbers only: "0250" becomes "250", while "250.5" becomes "0".
    const QString value = QString::number(ui->lineEdit_userDefineCycle->text().toInt());
    // The field shows what the configuration now holds: a text that is no number is 0.
    ui->lineEdit_userDefineCycle->setText(value);
    ui->label_syncUnitCycle->setText(value);
    if (EsiOpMode *mode = unit0OpMode())
        mode->cycleTimeSync0 = value;
    ecatModified = true;
}

void slaveparam::on_lineEdit_shiftTime_editingFinished()
{
    ecatModified = true;
    const QString value = QString::number(ui->lineEdit_shiftTime->text().toInt());
    // The field is rewritten with the number that is stored; setText does not emit
    // editingFinished, so the handler is not started again.
    ui->lineEdit_shiftTime->setText(value);
    if (EsiOpMode *mode = unit0OpMode())
        mode->shiftTimeSync0 = value;
}

void slaveparam::on_radioButton_cycleSelect_clicked()
{
    // The selection box and the free field exclude each other. Only their enabled state changes
    // here; the cycle time stays until one of them is edited.
    if (ui->radioButton_cycleSelect->isChecked()) {
        ui->comboBox_syncCycleSelect->setEnabled(true);
        ui->lineEdit_userDefineCycle->setEnabled(false);
    }
    ecatModified = true;
}

void slaveparam::on_radioButton_userDefine_clicked()
{
    if (ui->radioButton_userDefine->isChecked()) {
        ui->lineEdit_userDefineCycle->setEnabled(true);
        ui->comboBox_syncCycleSelect->setEnabled(false);
    }
    ecatModified = true;
}

void slaveparam::on_checkBox_ResetLock_clicked()
{
    // The check box controls whether the sync unit group can be used; the values stored in the op
    // mode are not touched.
    if (ui->checkBox_ResetLock->isChecked()) {
        ui->groupBox_SyncUnit->setEnabled(true);
        ui->lineEdit_userDefineCycle->setEnabled(false);
    } else {
        ui->groupBox_SyncUnit->setEnabled(false);
    }
    ecatModified = true;
}
