// The slave page's PDO assignment: the easy form's ready-made CiA 402 PDOs and their
// operation-mode entries, the advanced form's assignment and PDO editor, and restoring
// the assignment from a saved or uploaded configuration.
#include "ecatrecordaccess.h"
#include "ecatstate.h"
#include "pdoeditor.h"
#include "slaveparam.h"
#include "ui_slaveparam.h"
#include "userinteraction.h"

namespace {
// Edits the PDO assignment held in a slave's record and redraws the page from it. Position 0 of
// the PDO, entry, object, module and mode lists is a placeholder, so real items start at 1. The
// easy form appends one ready-made PDO to the end of each direction's list, and the mode buttons
// add or remove one entry there. The advanced form takes that pair away and marks the assigned PDO
// through its sm text, "2" for Rx and "3" for Tx. The added-entry flags and positions in the
// record link the steps, so they must change together with the entry lists. Restoring a
// configuration either replays the easy-form clicks or rewrites the matching PDOs.
const QString customRx = ecatrec::customRxName();
const QString customTx = ecatrec::customTxName();

// Builds an entry at subindex 0. Index texts carry a two-character prefix such as "#x", which
// later comparisons cut off with mid(2), so a new index needs a prefix of that length.
EsiEntry modeEntry(const char *name, const char *index, const char *bitLen, const char *comment,
                   const char *dataType)
{
    EsiEntry e;
    e.name = QString::fromLatin1(name);
    e.index = QString::fromLatin1(index);
    e.subIndex = QStringLiteral("0");
    e.bitLen = QString::fromLatin1(bitLen);
    e.comment = QString::fromLatin1(comment);
    e.dataType = QString::fromLatin1(dataType);
    return e;
}

// A mode other than 9 gives the torque entry; the calls here pass 9 or 10. restoreFromSaved
// recognises the mode by the exact names "Target Velocity" and "Target Torque", so renaming an
// entry here means changing the comparison there.
EsiEntry modeRxEntry(int mode)
{
    return mode == 9 ? modeEntry("Target Velocity", "#x60FF", "32", "0x60FF:0", "DINT")
                     : modeEntry("Target Torque", "#x6071", "16", "0x6071:0", "INT");
}

// Tx counterpart of modeRxEntry. The pair must be chosen with the same mode, because
// restoreFromSaved accepts a mode only when the Rx and Tx names at the same position agree.
EsiEntry modeTxEntry(int mode)
{
    return mode == 9 ? modeEntry("Actual Velocity", "#x606C", "32", "0x606C:0", "DINT")
                     : modeEntry("Actual Torque", "#x6077", "16", "0x6077:0", "INT");
}

// True only if position is the last one in the list and holds the PDO of that name. The bounds
// come first so that at() is never reached with a bad position: an empty list gives -1, and a list
// with just the placeholder gives 0, both refused by position >= 1. It is a template because the
// Rx and Tx lists have different element types.
template <typename L>
bool lastIsReadyMade(const L &pdos, int position, const QString &name)
{
    return position >= 1 && position == pdos.size() - 1 && pdos.at(position).name == name;
}

// Builds a PDO with the placeholder at position 0 and three fixed entries at 1 to 3, which makes
// 16 + 32 + 8 = 56 mapped bits. A mode entry appended afterwards therefore lands at position 4.
template <typename Pdo>
Pdo readyMadePdo(const char *sm, const char *index, const QString &name, bool tx)
{
    Pdo pdo;
    pdo.sm = QString::fromLatin1(sm);
    pdo.index = QString::fromLatin1(index);
    pdo.name = name;
    pdo.entries.append(EsiEntry());
    if (tx) {
        pdo.entries << modeEntry("Status Word", "#x6041", "16", "object 0x6041:0", "UINT")
                    << modeEntry("Actual Position", "#x6064", "32", "object 0x6064:0", "DINT")
                    << modeEntry("ModeOfOperationDisplay", "#x6061", "8", "object 0x6061:0",
                                 "SINT");
    } else {
        pdo.entries << modeEntry("Control Word", "#x6040", "16", "object 0x6040:0", "UINT")
                    << modeEntry("Target Position", "#x607A", "32", "object 0x607A:0", "DINT")
                    << modeEntry("ModeOfOperation", "#x6060", "8", "object 0x6060:0", "SINT");
    }
    return pdo;
}
} // namespace

// Puts a fresh pair at the ends of the lists and switches the record to easy form. An operation
// mode already stored as 9 or 10 gets its entry at once, while any other mode leaves the three
// fixed entries.
void slaveparam::addReadyMadePdos(int slave)
{
    EtherCATInfo *record = ecatrec::slave(slave);
    EsiDevice *d = ecatrec::device(record);
    if (!d)
        return;
    // Never two pairs: ready-made PDOs still at the ends are replaced.
    removeReadyMadePdos(slave);
    auto rx = readyMadePdo<EsiRxPdo>("2", "#x1600", customRx, false);
    auto tx = readyMadePdo<EsiTxPdo>("3", "#x1a00", customTx, true);
    // The pair is built anew, so flags describing an entry of an earlier pair must not survive.
    record->velEntriesAdded = false;
    record->torEntriesAdded = false;
    if (record->operationMode == 9 || record->operationMode == 10) {
        rx.entries.append(modeRxEntry(record->operationMode));
        tx.entries.append(modeTxEntry(record->operationMode));
        if (record->operationMode == 9) {
            // Position 4 is the fourth real entry, after the placeholder and the three fixed ones.
            // The remove methods delete by this number, so it has to change if readyMadePdo gains
            // or loses an entry.
            record->velRxEntry = record->velTxEntry = 4;
            record->velEntriesAdded = true;
        } else {
            record->torRxEntry = record->torTxEntry = 4;
            record->torEntriesAdded = true;
        }
    }
    // Without a placeholder the ready-made PDO would sit at position 0, where lastIsReadyMade and
    // assignPdo refuse to see it.
    if (d->rxPdos.isEmpty())
        d->rxPdos.append(EsiRxPdo());
    if (d->txPdos.isEmpty())
        d->txPdos.append(EsiTxPdo());
    d->rxPdos.append(rx);
    d->txPdos.append(tx);
    record->expertMode = 0;
}

void slaveparam::removeReadyMadePdos(int slave)
{
    EtherCATInfo *record = ecatrec::slave(slave);
    EsiDevice *d = ecatrec::device(record);
    if (!d)
        return;
    // Only the ready-made PDOs go: a drive that was never in easy form keeps the
    // device's own last PDOs.
    if (lastIsReadyMade(d->rxPdos, d->rxPdos.size() - 1, customRx))
        d->rxPdos.removeLast();
    if (lastIsReadyMade(d->txPdos, d->txPdos.size() - 1, customTx))
        d->txPdos.removeLast();
    // The mode entries went away with their PDOs. The stored positions keep their old values, but
    // they are read only while the matching flag is true.
    record->velEntriesAdded = false;
    record->torEntriesAdded = false;
}

// Takes the velocity entry out of the current slave's ready-made PDOs at the given list positions.
// Each direction is checked separately for the ready-made name and a valid entry position, so a
// device's own PDO never loses an entry. The flag makes a second call do nothing.
void slaveparam::removeVelocityEntries(short rx, short tx)
{
    EtherCATInfo *record = ecatrec::currentSlave();
    EsiDevice *d = ecatrec::device(record);
    if (!d || !record->velEntriesAdded)
        return;
    if (lastIsReadyMade(d->rxPdos, rx, customRx) && record->velRxEntry >= 0 &&
        record->velRxEntry < d->rxPdos.at(rx).entries.size())
        d->rxPdos[rx].entries.removeAt(record->velRxEntry);
    if (lastIsReadyMade(d->txPdos, tx, customTx) && record->velTxEntry >= 0 &&
        record->velTxEntry < d->txPdos.at(tx).entries.size())
        d->txPdos[tx].entries.removeAt(record->velTxEntry);
    record->velEntriesAdded = false;
}

// Torque counterpart of removeVelocityEntries, with its own flag and positions; callers run both
// because either entry may be present.
void slaveparam::removeTorqueEntries(short rx, short tx)
{
    EtherCATInfo *record = ecatrec::currentSlave();
    EsiDevice *d = ecatrec::device(record);
    if (!d || !record->torEntriesAdded)
        return;
    if (lastIsReadyMade(d->rxPdos, rx, customRx) && record->torRxEntry >= 0 &&
        record->torRxEntry < d->rxPdos.at(rx).entries.size())
        d->rxPdos[rx].entries.removeAt(record->torRxEntry);
    if (lastIsReadyMade(d->txPdos, tx, customTx) && record->torTxEntry >= 0 &&
        record->torTxEntry < d->txPdos.at(tx).entries.size())
        d->txPdos[tx].entries.removeAt(record->torTxEntry);
    record->torEntriesAdded = false;
}

// Swaps the mode entry of the ready-made pair. Going from velocity to torque, for example, the
// entry list shrinks from 5 to 4 and grows to 5 again, and torRxEntry becomes 4.
void slaveparam::appendModeEntries(int mode)
{
    EtherCATInfo *record = ecatrec::currentSlave();
    EsiDevice *d = ecatrec::device(record);
    if (!d)
        return;
    // An empty list gives -1, which lastIsReadyMade refuses. The positions stay valid across the
    // removals below, since those delete entries and not PDOs.
    const short rx = short(d->rxPdos.size() - 1);
    const short tx = short(d->txPdos.size() - 1);
    // Both pairs go first, the mode's own too: a second click on the checked button
    // would otherwise map the same object twice.
    removeVelocityEntries(rx, tx);
    removeTorqueEntries(rx, tx);
    // Both directions must be ready-made before either is touched, so that Rx and Tx never end up
    // with different modes.
    if (!lastIsReadyMade(d->rxPdos, rx, customRx) || !lastIsReadyMade(d->txPdos, tx, customTx))
        return;
    QList<EsiEntry> &rxEntries = d->rxPdos[rx].entries;
    QList<EsiEntry> &txEntries = d->txPdos[tx].entries;
    if (rxEntries.isEmpty())
        rxEntries.append(EsiEntry());
    if (txEntries.isEmpty())
        txEntries.append(EsiEntry());
    rxEntries.append(modeRxEntry(mode));
    txEntries.append(modeTxEntry(mode));
    if (mode == 9) {
        // The position is taken from the list after the append, and the qint8 field limits it to
        // 127.
        record->velRxEntry = qint8(rxEntries.size() - 1);
        record->velTxEntry = qint8(txEntries.size() - 1);
        record->velEntriesAdded = true;
    } else {
        record->torRxEntry = qint8(rxEntries.size() - 1);
        record->torTxEntry = qint8(txEntries.size() - 1);
        record->torEntriesAdded = true;
    }
}

void slaveparam::on_radio_torMode_clicked()
{
    EtherCATInfo *record = ecatrec::currentSlave();
    if (!record)
        return;
    ecatModified = true;
    record->operationMode = 10;
    // In the advanced form the user's own assignment stands, so only the mode number is stored.
    if (record->expertMode == 1)
        return;
    appendModeEntries(10);
    showSlaveNormal();
    // Set again after the redraw, so the change is still marked whatever the redraw did to the
    // flag.
    ecatModified = true;
}

void slaveparam::on_radio_velMode_clicked()
{
    EtherCATInfo *record = ecatrec::currentSlave();
    if (!record)
        return;
    ecatModified = true;
    record->operationMode = 9;
    if (record->expertMode == 1)
        return;
    appendModeEntries(9);
    showSlaveNormal();
    ecatModified = true;
}

// Position mode needs only the three fixed entries, so both mode entries are removed and none is
// added. The removal runs in the advanced form too, where it leaves PDOs without the ready-made
// name alone.
void slaveparam::on_radio_posMode_clicked()
{
    EtherCATInfo *record = ecatrec::currentSlave();
    if (!record)
        return;
    record->operationMode = 8;
    ecatModified = true;
    if (EsiDevice *d = ecatrec::device(record)) {
        const short rx = short(d->rxPdos.size() - 1);
        const short tx = short(d->txPdos.size() - 1);
        removeVelocityEntries(rx, tx);
        removeTorqueEntries(rx, tx);
    }
    if (record->expertMode == 0) {
        showSlaveNormal();
        ecatModified = true;
    }
}

// The choice is noted even if the form is already easy; the rest runs only on a real switch, so
// repeated clicks don't rebuild the PDOs. restoreFromSaved calls this slot directly and relies on
// that check.
void slaveparam::on_radioButton_normalMode_clicked()
{
    easyModeChosen = true;
    EtherCATInfo *record = ecatrec::currentSlave();
    if (!record || record->expertMode == 0)
        return;
    ui->groupBox_PdoMode->show();
    setEditingTabs();
    // addReadyMadePdos sets this as well, but it returns early when the record has no device.
    record->expertMode = 0;
    addReadyMadePdos(ecatCurrentSlave);
    showSlaveNormal();
    ecatModified = true;
}

void slaveparam::on_radioButton_expertMode_clicked()
{
    EtherCATInfo *record = ecatrec::currentSlave();
    if (!record || record->expertMode == 1)
        return;
    setEditingTabs();
    record->expertMode = 1;
    // The ready-made pair must be gone before the page is drawn, so that the advanced form lists
    // only the device's own PDOs.
    removeReadyMadePdos(ecatCurrentSlave);
    showSlaveExpert();
    ecatModified = true;
}

void slaveparam::on_treeWidget_Txpdo_itemClicked(QTreeWidgetItem *item, int column)
{
    assignPdo(item, column, true);
}

void slaveparam::on_treeWidget_Rxpdo_itemClicked(QTreeWidgetItem *item, int column)
{
    assignPdo(item, column, false);
}

// Makes the clicked PDO the only checked one of its direction's tree and writes that to the record
// through sm. Child rows are refused, because only top-level rows stand for PDOs.
void slaveparam::assignPdo(QTreeWidgetItem *item, int column, bool tx)
{
    if (!item || item->parent())
        return;
    const bool checked = item->checkState(column) == Qt::Checked;
    // Only a click on the check box can take the mark away.
    if (!checked && column != 0)
        return;
    EtherCATInfo *record = ecatrec::currentSlave();
    if (!record)
        return;
    const bool moduleNode = record->slaveType == 4;
    QList<EsiPdoMembers *> pdos; // list positions 0.., placeholder included
    // Gathers pointers into the record's own lists, so writing through them changes the record.
    // They hold only as long as no PDO is added to or removed from those lists.
    auto collect = [&](auto &list) {
        for (auto &pdo : list)
            pdos.append(&pdo);
    };
    if (moduleNode) {
        EsiModule *m = ecatrec::currentModule(record);
        if (!m)
            return;
        if (tx)
            collect(m->txPdos);
        else
            collect(m->rxPdos);
    } else {
        EsiDevice *d = ecatrec::device(record);
        if (!d)
            return;
        if (tx)
            collect(d->txPdos);
        else
            collect(d->rxPdos);
    }
    const QString assignedSm = tx ? QStringLiteral("3") : QStringLiteral("2");
    // A row without a stored position reads as 0 and yields null, just like the placeholder, so
    // callers must test the result.
    const auto pdoOf = [&pdos](const QTreeWidgetItem *node) -> EsiPdoMembers * {
        const int position = node->data(0, ecatrec::PdoPositionRole).toInt();
        return position >= 1 && position < pdos.size() ? pdos.at(position) : nullptr;
    };
    if (!checked) {
        // Unchecking assigns nothing else and keeps the record: the mark stays on the PDO
        // the configuration maps, so that the page shows what a save writes.
        const EsiPdoMembers *pdo = pdoOf(item);
        // Setting the check state from code doesn't emit itemClicked, so this doesn't call the
        // method again.
        if (pdo && pdo->sm == assignedSm)
            item->setCheckState(0, Qt::Checked);
        return;
    }
    ecatModified = true;
    QTreeWidget *tree = tx ? ui->treeWidget_Txpdo : ui->treeWidget_Rxpdo;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem *other = tree->topLevelItem(i);
        // The item knows its PDO's list position: in easy form the tree lists only the
        // ready-made PDO, which is not the first of the list.
        EsiPdoMembers *pdo = pdoOf(other);
        if (other != item) {
            other->setCheckState(column, Qt::Unchecked);
            if (pdo)
                pdo->sm.clear();
            continue;
        }
        if (pdo)
            pdo->sm = assignedSm;
        if (!moduleNode)
            recordPdoName(tx, item->text(column));
    }
}

// Enables the edit button for a PDO row in the advanced form. Clearing the other tree's selection
// leaves one direction selected, which is how on_pushButton_PdoEdit_clicked tells Rx from Tx.
void slaveparam::TreeWidgetEditEnable(QTreeWidgetItem *item)
{
    EtherCATInfo *record = ecatrec::currentSlave();
    if (!record || record->expertMode == 0 || !item)
        return;
    if (item->parent()) {
        ui->pushButton_PdoEdit->setEnabled(false);
        return;
    }
    ui->pushButton_PdoEdit->setEnabled(true);
    if (item == ui->treeWidget_Rxpdo->currentItem())
        ui->treeWidget_Txpdo->clearSelection();
    else if (item == ui->treeWidget_Txpdo->currentItem())
        ui->treeWidget_Rxpdo->clearSelection();
}

void slaveparam::on_pushButton_PdoEdit_clicked()
{
    auto topOf = [](QTreeWidgetItem *item) {
        while (item && item->parent())
            item = item->parent();
        return item;
    };
    QTreeWidgetItem *rxItem = ui->treeWidget_Rxpdo->currentItem();
    QTreeWidgetItem *chosen = nullptr;
    int direction = 1;
    // Clearing a selection leaves the tree's current item in place, so currentItem alone would
    // still report an Rx row after the user moved to Tx.
    if (rxItem && rxItem->isSelected()) {
        chosen = topOf(rxItem);
        direction = 2;
    } else {
        chosen = topOf(ui->treeWidget_Txpdo->currentItem());
    }
    if (!chosen)
        return; // no PDO chosen: the placeholder is never edited
    pdoEditPosition = chosen->data(0, ecatrec::PdoPositionRole).toInt();
    pdoEditor->setPdoDirection(direction);
    pdoEditor->fillEntryTable();
    // The dialog's result isn't looked at; the signal and the redraw follow however it ended.
    tv::ui::execDialog(pdoEditor);
    EtherCATInfo *record = ecatrec::currentSlave();
    if (record && record->slaveType != 1)
        emit pdoeditSig();
    showSlaveExpert();
    ui->pushButton_PdoEdit->setEnabled(false);
}

namespace {
// Source 1 demands the exact name and index. Other sources compare the index alone, ignoring
// prefix and case: "#x1a00" and "0x1A00" both reduce to "1A00".
bool pdoMatches(const EsiPdoMembers &pdo, const pdo_eni_t &saved, int source)
{
    if (source == 1)
        return pdo.name == saved.name && pdo.index == saved.index;
    return pdo.index == saved.index || pdo.index.mid(2).toUpper() == saved.index.mid(2).toUpper();
}
} // namespace

// Looks up the source's index in the device's object dictionary and copies name, type and index
// spelling to the target. The first match wins, and without a match the target stays as it was.
void slaveparam::fillEntryFromDictionary(const EsiEntry &source, EsiEntry &target)
{
    const EsiDevice *d = ecatrec::device(ecatrec::currentSlave());
    if (!d)
        return;
    const QString wanted = source.index.mid(2).toUpper();
    for (int o = 1; o < d->profile.objects.size(); ++o) {
        const EsiObject &object = d->profile.objects.at(o);
        if (object.pdoMapping.isEmpty() && object.subItems.isEmpty())
            continue;
        if (object.index.mid(2).toUpper() != wanted)
            continue;
        target.index = object.index;
        // Text that isn't a number reads as 0. Subindex 0, or one beyond the list, takes the
        // object's own name and type.
        const int n = source.subIndex.toInt();
        if (n >= 1 && n < object.subItems.size()) {
            target.name = object.subItems.at(n).name;
            target.dataType = object.subItems.at(n).type;
        } else {
            target.name = object.name;
            target.dataType = object.type;
        }
        return;
    }
}

void slaveparam::restoreFromSaved(const EtherCATInfo_RENI &saved, int slave, int source)
{
    EtherCATInfo *record = ecatrec::currentSlave();
    if (!record || slave < 0 || slave >= saved.slaves.size())
        return;
    const slave_eni_t &s = saved.slaves.at(slave);
    // Must come before the easy-form branch: the slot called there returns at once if the record
    // is already in easy form, and no ready-made PDOs would be added.
    record->expertMode = 1;

    if (s.txPdo.name == customTx && s.rxPdo.name == customRx) {
        on_radioButton_normalMode_clicked();
        const QList<entry_eni_t> &tx = s.txPdo.entries;
        const QList<entry_eni_t> &rx = s.rxPdo.entries;
        // Saved entries have no placeholder, so the mode entry at position 4 of the record is
        // expected at 3 here.
        for (int i = 2; i < tx.size() && i < rx.size(); ++i) {
            if (tx.at(i).name == QLatin1String("Actual Velocity") &&
                rx.at(i).name == QLatin1String("Target Velocity")) {
                // setChecked doesn't emit clicked, so the slot has to be called by hand to add the
                // entries.
                ui->radio_velMode->setChecked(true);
                on_radio_velMode_clicked();
            } else if (tx.at(i).name == QLatin1String("Actual Torque") &&
                       rx.at(i).name == QLatin1String("Target Torque")) {
                ui->radio_torMode->setChecked(true);
                on_radio_torMode_clicked();
            }
        }
        return;
    }

    // Brings one PDO list in line with one saved PDO. PDOs that don't match lose their sm and so
    // their assignment; a matching one takes over the saved entries.
    auto restore = [&](auto &pdos, const pdo_eni_t &savedPdo, const QString &assigned) {
        for (int p = 1; p < pdos.size(); ++p) {
            auto &pdo = pdos[p];
            if (!pdoMatches(pdo, savedPdo, source)) {
                pdo.sm.clear();
                continue;
            }
            pdo.sm = source == 2 ? assigned : savedPdo.sm;
            if (pdo.entries.isEmpty())
                pdo.entries.append(EsiEntry());
            // Together with the append below, this leaves one placeholder plus the saved entries.
            // With 3 saved entries, a PDO holding 6 is cut to 4, while one holding 2 grows to 4.
            while (pdo.entries.size() - 1 > savedPdo.entries.size())
                pdo.entries.removeLast();
            for (int k = 0; k < savedPdo.entries.size(); ++k) {
                const entry_eni_t &from = savedPdo.entries.at(k);
                if (k + 1 >= pdo.entries.size())
                    pdo.entries.append(EsiEntry());
                EsiEntry &to = pdo.entries[k + 1];
                to.subIndex = from.subIndex;
                to.bitLen = from.bitLen;
                if (source == 1) {
                    to.index = from.index;
                    to.name = from.name;
                    to.comment = from.comment;
                    to.dataType = from.dataType;
                } else {
                    EsiEntry uploaded;
                    uploaded.index = from.index;
                    uploaded.subIndex = from.subIndex;
                    // What the controller sent stands where the dictionary knows nothing.
                    if (!from.index.isEmpty())
                        to.index = from.index;
                    if (!from.name.isEmpty())
                        to.name = from.name;
                    if (!from.dataType.isEmpty())
                        to.dataType = from.dataType;
                    // Runs last, so a dictionary match overrides the uploaded name, type and
                    // index.
                    fillEntryFromDictionary(uploaded, to);
                }
            }
        }
    };

    if (EsiDevice *d = ecatrec::device(record)) {
        restore(d->txPdos, s.txPdo, QStringLiteral("3"));
        restore(d->rxPdos, s.rxPdo, QStringLiteral("2"));
    }
    if (record->slaveType != 1 && record->slaveType != 2) {
        for (int m = 1; m < record->modules.size(); ++m) {
            EsiModule &module = record->modules[m];
            for (const module_eni_t &savedModule : s.modules) {
                // Modules are paired by name, not by position, so the saved order may differ from
                // the record's.
                if (savedModule.name != module.name)
                    continue;
                restore(module.txPdos, savedModule.txPdo, QStringLiteral("3"));
                restore(module.rxPdos, savedModule.rxPdo, QStringLiteral("2"));
            }
        }
    }
    if (record->slaveType != 1)
        emit pdoeditSig();

    const int wanted = (!s.cycleTime0.isEmpty() || !s.cycleTime1.isEmpty()) ? 2 : 1;
    if (record->slaveType != 3) {
        if (EsiDevice *d = ecatrec::device(record)) {
            int current = 1;
            if (d->opModes.size() > 1) {
                QString aa = d->opModes.at(1).assignActivate;
                if (aa.startsWith(QLatin1String("#x")))
                    aa = aa.mid(2);
                // The digits are read as a decimal number: "#x300" becomes 300 and is compared
                // with 300, not with 0x300. Unreadable text gives 0 and counts as mode 1.
                const int value = aa.toInt();
                current = (value == 300 || value == 330) ? 2 : 1;
            }
            // The mode in use is kept at position 1. If a saved cycle time asks for 2 while
            // position 1 counts as 1, the first two real modes change places; more than 2 items
            // are needed because position 0 is the placeholder.
            if (wanted != current && d->opModes.size() > 2)
                d->opModes.swapItemsAt(1, 2);
        }
    }

    record->operationMode = s.info.operationMode.toInt();
    // Checking a button from code runs no click slot, so the entries restored above stay
    // untouched.
    if (record->operationMode == 8)
        ui->radio_posMode->setChecked(true);
    else if (record->operationMode == 9)
        ui->radio_velMode->setChecked(true);
    else
        ui->radio_torMode->setChecked(true);
    emit slaveModeSelect();
    if (record->expertMode == 1)
        showSlaveExpert();
}
