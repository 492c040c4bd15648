/*
 * Keeps the project's library of device descriptions: a tree dialog that imports, removes and
 * exports ESI files, and static loaders the network dialog calls as well. An import parses the
 * picked file, asks through checkRepeatSig whether its devices are already known, copies it into
 * the library folder and the project's own place, and then writes an ini group named after the
 * file. fillEsiTree builds the tree from those groups and the network dialog its device list, so
 * index, tree and files have to change together, with updateEsi emitted last. loadEsiFile parses
 * first, then expands array objects, then splits slots.
 */
#include "esimanager.h"

#include "appdataroot.h"
#include "ecathelpers.h"
#include "esireader.h"
#include "userinteraction.h"

#include <QBrush>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QProgressDialog>
#include <QPushButton>
#include <QSaveFile>
#include <QSettings>
#include <QTreeWidget>

#include <spdlog/spdlog.h>

namespace {

const QColor DeviceColour(QStringLiteral("#546892"));
// The vendor whose modular devices list one slot per module place.
const QString SlotVendor = QStringLiteral("#x00000922");

// Takes the name at index 1 of vendorNames and gives an empty string when the list is shorter than
// two.
QString vendorNameOf(const EtherCATInfo &info)
{
    return info.vendorNames.size() > 1 ? info.vendorNames.at(1).text : QString();
}

// Animates the progress bar between from and to; false when the user cancelled.
bool stepProgress(QProgressDialog &progress, int from, int to)
{
    // Some eight steps whatever the span: 0 to 80000 goes by 10000. qMax keeps the step at 1 for a
    // span under 8, where a step of 0 would loop forever.
    const int step = qMax(1, (to - from) / 8);
    for (int v = from; v < to; v += step) {
        // On a modal progress dialog setValue also processes events, which is how a click on
        // Cancel reaches the check after it.
        progress.setValue(v);
        if (progress.wasCanceled())
            return false;
    }
    return !progress.wasCanceled();
}

// Appends renamed copies of a module's PDOs to a slot's list. The flag is shared by the calls for
// one slot and direction: the first PDO with sync manager sm keeps it and sets the flag, and
// whatever is taken afterwards has its sm cleared. With sm "2", three PDOs of sm 2, 2 and 3 end up
// with 2, empty and empty.
template <typename Pdo>
void takeSlotPdos(const QList<Pdo> &from, QList<Pdo> &to, bool &flag, const QString &sm,
                  const QString &prefix)
{
    for (const Pdo &pdo : from) {
        if (pdo.index.isEmpty() || pdo.name.isEmpty())
            continue;
        Pdo copy = pdo;
        if (flag)
            copy.sm.clear();
        else if (copy.sm == sm)
            flag = true;
        copy.name = prefix + pdo.name;
        to.append(copy);
    }
}

// Delete and Export act on a file entry: the node under a vendor node.
bool isFileNode(const QTreeWidgetItem *item)
{
    // Depth decides: a vendor node has no parent, a file node has one, a device node has a
    // grandparent too. Null gives false, so currentItem() can be passed unchecked.
    return item && item->parent() && !item->parent()->parent();
}

} // namespace

esimanager::esimanager(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("esimanager"));
    auto *grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    auto *box = new QGroupBox(tr("ESI File"), this);
    box->setObjectName(QStringLiteral("groupBox"));
    auto *boxGrid = new QGridLayout(box);
    boxGrid->setObjectName(QStringLiteral("gridLayout_2"));
    m_tree = new QTreeWidget(box);
    m_tree->setObjectName(QStringLiteral("esi_treewidget"));
    m_tree->setColumnCount(1);
    m_tree->headerItem()->setText(0, QStringLiteral("1"));
    m_tree->setHeaderHidden(true);
    boxGrid->addWidget(m_tree, 0, 0);
    grid->addWidget(box, 0, 0);
    auto *buttons = new QHBoxLayout();
    buttons->setObjectName(QStringLiteral("horizontalLayout"));
    m_add = new QPushButton(tr("Add File"), this);
    m_add->setObjectName(QStringLiteral("esi_push_addfile"));
    m_delete = new QPushButton(tr("Delete"), this);
    m_delete->setObjectName(QStringLiteral("esi_push_delete"));
    m_export = new QPushButton(tr("Export"), this);
    m_export->setObjectName(QStringLiteral("esi_push_export"));
    buttons->addWidget(m_add);
    buttons->addWidget(m_delete);
    buttons->addWidget(m_export);
    grid->addLayout(buttons, 1, 0);
    // Binds the on_..._clicked slots to the buttons by object name. The buttons must exist and
    // carry their names by now; a renamed button would do nothing when clicked.
    QMetaObject::connectSlotsByName(this);

    setWindowTitle(tr("ESI Manager"));
    resize(400, 300);
    fillEsiTree();
    connect(m_tree, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *item, int) { esiTreeNodeActive(item); });
    // The keys move the current node without a click: the buttons follow it all the same.
    connect(m_tree, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *item) { esiTreeNodeActive(item); });
}

esimanager::~esimanager() = default;

QString esimanager::esiFolder()
{
    return tv::appDataPath(QStringLiteral("xml"));
}

QString esimanager::esiFile(const QString &name)
{
    if (!isPlainFileName(name))
        return QString();
    const QString own = ecatproject::descriptionPath(name);
    // The project's copy wins only while it is there as a regular file. The library path is
    // returned without a look at the disk, so a caller must cope with a file that cannot be
    // opened.
    return QFileInfo(own).isFile() ? own : esiFolder() + QLatin1Char('/') + name;
}

// Adds one vendor node with one file node per ini group, even when two groups share a vendor; the
// delete slot relies on that pairing. The tree is not cleared first, so a second call would double
// its rows.
void esimanager::fillEsiTree()
{
    m_tree->setColumnCount(1);
    const QString iniPath = projectEtherCatIniPath();
    if (iniPath.isEmpty())
        return;
    QSettings index(iniPath, QSettings::IniFormat);
    const QStringList groups = index.childGroups();
    for (const QString &group : groups) {
        index.beginGroup(group);
        auto *vendor = new QTreeWidgetItem(m_tree);
        vendor->setText(0, index.value(QStringLiteral("VENDOR_NAME")).toString());
        auto *file = new QTreeWidgetItem(vendor);
        file->setText(0, group);
        const QStringList keys = index.allKeys();
        for (const QString &key : keys) {
            // DEVICE_NAME has 11 characters, so DEVICE_NAME1 and DEVICE_NAME12 pass while
            // PRODUCT_CODE1 does not.
            if (key.left(11) != QLatin1String("DEVICE_NAME"))
                continue;
            auto *device = new QTreeWidgetItem(file);
            device->setText(0, index.value(key).toString());
            device->setForeground(0, QBrush(DeviceColour));
        }
        index.endGroup();
    }
}

// Looks at vendor and device nodes as well as files, and compares case-sensitively.
bool esimanager::treeHasText(const QString &text) const
{
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it) {
        if ((*it)->text(0) == text)
            return true;
    }
    return false;
}

bool esimanager::writeEsiSetting(const QString &group, const QString &key, const QString &value)
{
    const QString iniPath = projectEtherCatIniPath();
    if (iniPath.isEmpty())
        return false;
    QSettings index(iniPath, QSettings::IniFormat);
    index.setValue(group + QLatin1Char('/') + key, value);
    // Written out at once, so that status() tells whether this value reached the file instead of
    // leaving the write to the destructor.
    index.sync();
    return index.status() == QSettings::NoError;
}

// Runs in a fixed order: name checks, parse, repeat check, copies, index. Nothing is written
// before the first three have passed, and the tree node made along with the index entries is taken
// back if one of them fails.
void esimanager::on_esi_push_addfile_clicked()
{
    const QString path = tv::ui::getOpenFileName(this, tr("open esi file"), QStringLiteral("./"),
                                                 tr("esi files (*.xml)"));
    if (path.isEmpty()) {
        tv::ui::warning(this, tr("Warning"), tr("open file failure"));
        return;
    }
    const QString fileName = QFileInfo(path).fileName();
    if (treeHasText(fileName)) {
        tv::ui::warning(this, tr("Warning"), tr("Add duplicate ESI files"));
        return;
    }
    // Without an open project there is no index to record the file in.
    if (!isPlainFileName(fileName) || projectEtherCatIniPath().isEmpty()) {
        tv::ui::critical(this, tr("Error"), tr("ESI file format error"));
        return;
    }

    QProgressDialog progress(tr("Load ESI file...."), tr("Cancel"), 0, 200000, this);
    progress.setWindowModality(Qt::WindowModal);
    if (!stepProgress(progress, 0, 80000))
        return;

    EtherCATInfo info;
    // A failed parse leaves the library folder as it was: a file of that name there may
    // belong to a device already in use.
    if (!loadEsiFile(path, &info, 0, esiInfo_s())) {
        progress.cancel();
        tv::ui::critical(this, tr("Error"), tr("ESI file format error"));
        return;
    }
    // Starts true because checkRepeat only ever turns it false; with no slot connected the import
    // goes ahead.
    bool fresh = true;
    emit checkRepeatSig(fresh, info);
    if (!fresh) {
        progress.cancel();
        tv::ui::information(this, tr("Warning"),
                            tr("There are slave stations in the currently imported file that are "
                               "the same as the existing slave stations!"),
                            tv::UserInteraction::Yes);
        return;
    }
    // The last point where Cancel counts: nothing has been copied yet, and the progress dialog is
    // not asked again after this.
    if (!stepProgress(progress, 111111, 200000))
        return;

    // Into the library, and into the project's own copies, which the network dialog
    // reads first and the project saves.
    const QString library = esiFolder() + QLatin1Char('/') + fileName;
    const QString own = ecatproject::descriptionPath(fileName);
    QDir().mkpath(esiFolder());
    // The folders are made first because QSaveFile, which copyEsiFile writes through, does not
    // create them. The second copy is skipped when both paths are the same.
    if (!copyEsiFile(path, library, true) ||
        (own != library &&
         (!QDir().mkpath(QFileInfo(own).absolutePath()) || !copyEsiFile(path, own, true)))) {
        progress.cancel();
        tv::ui::critical(this, tr("Error"), tr("Failed to import ESI file"));
        return;
    }

    m_tree->setColumnCount(1);
    const QString vendorName = vendorNameOf(info);
    auto *vendor = new QTreeWidgetItem(m_tree);
    vendor->setText(0, vendorName);
    auto *file = new QTreeWidgetItem(vendor);
    file->setText(0, fileName);
    bool indexed = writeEsiSetting(fileName, QStringLiteral("VENDOR_ID"), info.vendorId);
    // The write stands left of the && so that it still runs after an earlier one failed, while
    // indexed stays false from then on.
    indexed = writeEsiSetting(fileName, QStringLiteral("VENDOR_NAME"), vendorName) && indexed;
    // Element 0 of devices is passed over, and d doubles as the key suffix: device 2 is stored as
    // DEVICE_NAME2, PRODUCT_CODE2 and REVISION_NUMBER2.
    for (int d = 1; d < info.devices.size(); ++d) {
        const EsiDevice &device = info.devices.at(d);
        const QString n = QString::number(d);
        auto *node = new QTreeWidgetItem(file);
        node->setText(0, device.type);
        node->setForeground(0, QBrush(DeviceColour));
        indexed =
            writeEsiSetting(fileName, QStringLiteral("DEVICE_NAME") + n, device.type) && indexed;
        indexed =
            writeEsiSetting(fileName, QStringLiteral("PRODUCT_CODE") + n, device.productCode) &&
            indexed;
        indexed =
            writeEsiSetting(fileName, QStringLiteral("REVISION_NUMBER") + n, device.revisionNo) &&
            indexed;
        // splitSlots ends the name of a split device with "@" and its slot, so a name ending in
        // "@3" stores Slot_NUMBER 3. A device without "@" gets no such key.
        const int at = device.name.indexOf(QLatin1Char('@'));
        if (at >= 0)
            indexed = writeEsiSetting(fileName, QStringLiteral("Slot_NUMBER") + n,
                                      device.name.mid(at + 1)) &&
                      indexed;
    }
    // The device list is read from the index: a file the index does not hold whole was
    // not imported, whatever was copied.
    if (!indexed) {
        // Deleting the vendor node takes its file and device nodes with it. The group is removed
        // as well, or the values that did get written would show up as an entry the next time the
        // index is read.
        delete vendor;
        QSettings index(projectEtherCatIniPath(), QSettings::IniFormat);
        index.remove(fileName);
        progress.cancel();
        tv::ui::critical(this, tr("Error"), tr("Failed to import ESI file"));
        return;
    }
    emit updateEsi();
    progress.setValue(200000);
    tv::ui::information(this, tr("Notice"), tr("Successfully imported ESI file!"));
    progress.close();
}

void esimanager::on_esi_push_delete_clicked()
{
    if (tv::ui::warning(this, tr("Warning"),
                        tr("This deletion will also delete the files in the corresponding path. "
                           "Do you want to delete it?"),
                        tv::UserInteraction::Yes | tv::UserInteraction::No,
                        tv::UserInteraction::No) != tv::UserInteraction::Yes)
        return;
    QTreeWidgetItem *current = m_tree->currentItem();
    // Tested here too, because both buttons start out enabled, before a node has been chosen.
    if (!isFileNode(current))
        return;
    QTreeWidgetItem *parent = current->parent();
    const QString iniPath = projectEtherCatIniPath();
    if (iniPath.isEmpty() || !QFileInfo::exists(iniPath))
        return;
    {
        // Scoped so that the change is on disk and this QSettings gone before updateEsi makes the
        // network dialog read the same ini.
        QSettings index(iniPath, QSettings::IniFormat);
        // Only a group of that exact name goes; the ESI file stays (a saved network of
        // another project may still name it).
        if (index.childGroups().contains(current->text(0)))
            index.remove(current->text(0));
        index.sync();
    }
    // removeChild only detaches the node, so it is deleted by hand. The vendor node goes with it
    // because it holds just this one file.
    parent->removeChild(current);
    delete current;
    delete parent;
    // Whatever node became current with the removal, the buttons wait for a click.
    m_delete->setEnabled(false);
    m_export->setEnabled(false);
    emit updateEsi();
}

void esimanager::esiTreeNodeActive(QTreeWidgetItem *cur_item)
{
    // A null item, as when the tree loses its current node, disables both buttons.
    const bool fileNode = isFileNode(cur_item);
    m_delete->setEnabled(fileNode);
    m_export->setEnabled(fileNode);
}

void esimanager::on_esi_push_export_clicked()
{
    QTreeWidgetItem *current = m_tree->currentItem();
    if (!isFileNode(current))
        return;
    const QString folder =
        tv::ui::getExistingDirectory(this, tr("export esi file"), QStringLiteral("./"));
    if (folder.isEmpty())
        return;
    const QString name = current->text(0);
    // esiFile prefers the project's own copy, so the exported file is the one the network dialog
    // loads.
    if (!isPlainFileName(name) ||
        !copyEsiFile(esiFile(name), folder + QLatin1Char('/') + name, true))
        tv::ui::critical(this, tr("Error"), tr("Failed to export ESI file"));
}

// Fails on a null info, a file that cannot be opened or a parse error. The reason goes only to the
// debug log, so telling the user is up to the caller.
bool esimanager::loadEsiFile(const QString &path, EtherCATInfo *info, int mode, esiInfo_s identity)
{
    if (!info)
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        SPDLOG_DEBUG(
            "{}",
            QStringLiteral("Cannot read file %1(%2).").arg(path, file.errorString()).toStdString());
        return false;
    }
    EsiReader reader;
    if (!reader.read(&file, *info, mode, identity)) {
        SPDLOG_DEBUG("{}", QStringLiteral("Parse error in file %1(%2).")
                               .arg(path, reader.errorString())
                               .toStdString());
        return false;
    }
    // Comes before the split, which copies whole devices: the slots made from devices[1] then all
    // carry its expanded objects.
    expandArrayObjects(*info);
    if (info->vendorId == SlotVendor)
        splitSlots(*info);
    return true;
}

// Works on devices[1] alone. An object whose type starts with "DT" is looked up among the data
// types, and the sub-items of the type found become sub-items of the object.
void esimanager::expandArrayObjects(EtherCATInfo &info)
{
    if (info.devices.size() < 2)
        return;
    EsiProfile &profile = info.devices[1].profile;
    const QList<EsiDataType> &types = profile.dataTypes;
    for (int o = 1; o < profile.objects.size(); ++o) {
        EsiObject &object = profile.objects[o];
        if (!object.type.startsWith(QLatin1String("DT")))
            continue;
        // Kept aside because object.type is overwritten below while the loop still compares the
        // remaining types with the original name.
        const QString objectType = object.type;
        for (int t = 1; t < types.size(); ++t) {
            const EsiDataType &type = types.at(t);
            if (type.name != objectType || type.subItems.isEmpty())
                continue;
            object.type = QStringLiteral("USINT");
            object.bitSize = QStringLiteral("8");
            for (int s = 2; s < type.subItems.size(); ++s) {
                const EsiSubItem &sub = type.subItems.at(s);
                // A blank element goes in first, so the items that follow count from 1. Sub-items
                // 0 and 1 of the data type give no item.
                if (object.subItems.isEmpty())
                    object.subItems.append(EsiObjectItem());
                // Inside a type DT8010, a sub-item of type DT8010ARR is an array. Its element
                // count, base type and total size are in the data type of that name; without one
                // the sub-item is skipped.
                if (sub.type == type.name + QLatin1String("ARR")) {
                    const EsiDataType *array = nullptr;
                    for (int a = 1; a < types.size() && !array; ++a) {
                        if (types.at(a).name == sub.type)
                            array = &types.at(a);
                    }
                    if (!array)
                        continue;
                    const int elements = array->elements.toInt();
                    // A bad element count must not blow the list up.
                    if (elements <= 0 || elements > 0xFF)
                        continue;
                    // The array's bits are shared out evenly: 128 bits over 8 elements give 16
                    // each. The check above rules out a division by zero.
                    const int bits = array->bitSize.toInt() / elements;
                    for (int n = 1; n <= elements; ++n) {
                        EsiObjectItem item;
                        item.subIdx = QString::number(n);
                        // Padded to three digits: element 7 becomes "SubIndex 007".
                        item.name = QStringLiteral("SubIndex %1").arg(n, 3, 10, QLatin1Char('0'));
                        item.type = array->baseType;
                        item.bitSize = QString::number(bits);
                        item.access = sub.access;
                        item.pdoMapping = sub.pdoMapping;
                        object.subItems.append(item);
                    }
                } else {
                    EsiObjectItem item;
                    item.subIdx = sub.subIdx;
                    item.name = sub.name;
                    item.type = sub.type;
                    item.bitSize = sub.bitSize;
                    item.access = sub.access;
                    item.pdoMapping = sub.pdoMapping;
                    object.subItems.append(item);
                }
            }
        }
    }
}

// Replaces a device with two or more slots by one copy per slot, numbered from 0: X with three
// slots becomes X@0, X@1 and X@2, in the old device's place. Other devices pass through unchanged.
void esimanager::splitSlots(EtherCATInfo &info)
{
    const QList<EsiDevice> old = info.devices;
    info.devices.clear();
    for (const EsiDevice &device : old) {
        if (device.slotList.size() < 2) {
            info.devices.append(device);
            continue;
        }
        for (int k = 0; k < device.slotList.size(); ++k) {
            EsiDevice copy = device;
            // When the device has no PDOs of its own, this blank becomes element 0, which the
            // network dialog skips when it collects entries.
            copy.rxPdos.append(EsiRxPdo());
            copy.txPdos.append(EsiTxPdo());
            bool rxFlag = false;
            bool txFlag = false;
            for (const EsiSlotModule &ident : device.slotList.at(k).modules) {
                const EsiModule *module = nullptr;
                // The first module with the same ident text is taken; an ident that matches none
                // adds nothing to the slot.
                for (const EsiModule &m : info.modules) {
                    if (m.moduleIdent == ident.moduleIdent) {
                        module = &m;
                        break;
                    }
                }
                if (!module)
                    continue;
                QString id = module->moduleIdent;
                if (id.startsWith(QLatin1Char('#')))
                    id.remove(0, 1);
                // Type T with ident "#x00001234" gives the prefix "T x00001234 ", which tells the
                // PDOs of different modules in one slot apart.
                const QString prefix = module->type + QLatin1Char(' ') + id + QLatin1Char(' ');
                takeSlotPdos(module->rxPdos, copy.rxPdos, rxFlag, QStringLiteral("2"), prefix);
                takeSlotPdos(module->txPdos, copy.txPdos, txFlag, QStringLiteral("3"), prefix);
            }
            copy.name += QLatin1Char('@') + QString::number(k);
            info.devices.append(copy);
        }
    }
}

bool copyEsiFile(const QString &source, QString target, bool overwrite)
{
    target.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (source == target)
        return true;
    QFile in(source);
    if (!in.exists() || !in.open(QIODevice::ReadOnly))
        return false;
    if (!overwrite && QFileInfo::exists(target))
        return false;
    // Write-then-replace: a failed copy never leaves the old target removed.
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    const QByteArray data = in.readAll();
    // readAll reports trouble only through error(), and a short write shows in the count.
    // Returning before commit() makes QSaveFile drop its temporary file.
    if (in.error() != QFileDevice::NoError || out.write(data) != data.size())
        return false;
    return out.commit();
}

bool removeEsiFileIfExists(const QString &path)
{
    return !QFileInfo::exists(path) || QFile::remove(path);
}
