/*
 * Numbers the slaves of a network, gives their PDO entries PLC addresses and keeps the names of
 * module instances in order. assignAddresses walks the tree and the slave list side by side and
 * carries one Counters object along, so each address depends on the slaves before it. The module
 * functions change two lists of a slave, modules and moduleAssignments, which have to agree on
 * names because name and type are the key that links them to the tree nodes. Texts of tree nodes
 * are parsed back, so their format matters.
 */
#include "ecatnetworkops.h"

#include <algorithm>

#include <QRegularExpression>
#include <QTreeWidgetItem>

namespace tv::ecat {

namespace {

// The counters of one pass. 16-bit like the controller's process image numbering.
struct Counters
{
    // The first digital entry gets bit 256, which is octal 400: "X400" or "Y400".
    quint16 bitBase = 256;
    quint16 inWordBase = 0;
    quint16 outWordBase = 1000;
    quint16 inBits = 0;
    quint16 outBits = 0;
    quint16 inWords = 0;
    quint16 outWords = 0;

    // Steps past what the previous slave used: bits rounded up to 32, words to 8. The larger of
    // inputs and outputs counts for both, so X and Y keep a common base and output words stay 1000
    // above input words. With 16 input and 8 output bits bitBase goes from 256 to 288, and the
    // next slave starts at X440; 9 words move both word bases by 16.
    void moveBases()
    {
        const quint16 bits = qMax(inBits, outBits);
        bitBase = quint16(bitBase + ((bits + 31) / 32) * 32);
        const quint16 words = qMax(inWords, outWords);
        const quint16 step = quint16(((words + 7) / 8) * 8);
        inWordBase = quint16(inWordBase + step);
        outWordBase = quint16(outWordBase + step);
    }
    // Has to follow moveBases; counts that stayed would be added to the bases again for the next
    // slave.
    void reset() { inBits = outBits = inWords = outWords = 0; }
};

QString bitAddress(QChar area, quint16 bit)
{
    return QString(area) + QString::number(bit, 8);
}

template <typename Pdo>
void addressPdos(QList<Pdo> &pdos, bool digital, QChar area, quint16 bitBase, quint16 &bits,
                 quint16 wordBase, quint16 &words)
{
    // Element 0 of both lists is a placeholder and gets no address.
    for (int p = 1; p < pdos.size(); ++p) {
        Pdo &pdo = pdos[p];
        for (int e = 1; e < pdo.entries.size(); ++e) {
            EsiEntry &entry = pdo.entries[e];
            // Text that is no number gives 0: the entry still gets an address, but the next one
            // gets the same.
            const quint16 len = quint16(entry.bitLen.toUInt());
            if (digital) {
                entry.plcAddress = bitAddress(area, quint16(bitBase + bits));
                bits = quint16(bits + len);
            } else {
                entry.plcAddress = QLatin1Char('W') + QString::number(quint16(wordBase + words));
                // Words are taken whole: 8 bits use one word, 32 bits use two. The counts are
                // references, so they run on over all PDOs of an owner and from one module to the
                // next.
                words = quint16(words + (len + 15) / 16);
            }
            // The PDO shows the address of its first real entry.
            if (e == 1)
                pdo.plcAddress = entry.plcAddress;
        }
    }
}

// Inputs and outputs of word type both start with "W" and differ just by their base; bit addresses
// differ by the letter.
template <typename Owner>
void addressOwner(Owner &owner, bool digital, Counters &c)
{
    addressPdos(owner.txPdos, digital, QLatin1Char('X'), c.bitBase, c.inBits, c.inWordBase,
                c.inWords);
    addressPdos(owner.rxPdos, digital, QLatin1Char('Y'), c.bitBase, c.outBits, c.outWordBase,
                c.outWords);
}

template <typename Pdo>
bool anyPdoName(const QList<Pdo> &pdos, bool (*test)(const QString &))
{
    for (int p = 1; p < pdos.size(); ++p) {
        if (test(pdos.at(p).name.toUpper()))
            return true;
    }
    return false;
}

bool containsDigital(const QString &upper)
{
    return upper.contains(QLatin1String("DIGITAL"));
}

bool startsWithDig(const QString &upper)
{
    return upper.startsWith(QLatin1String("DIG"));
}

// Compares name and type exactly and returns the first match or -1. Starting from 1 leaves out the
// placeholder.
int findModule(const QList<EsiModule> &modules, const QString &name, const QString &type, int from)
{
    for (int m = from; m < modules.size(); ++m) {
        if (modules.at(m).name == name && modules.at(m).type == type)
            return m;
    }
    return -1;
}

int findAssignment(const QList<moduleNameType> &list, const QString &name, const QString &type)
{
    for (int m = 0; m < list.size(); ++m) {
        if (list.at(m).name == name && list.at(m).type == type)
            return m;
    }
    return -1;
}

// Cuts at the last underscore, so "DI_16_3" gives "DI_16" and numberOf gives 3. Without an
// underscore the whole name is the stem and the number is 0.
QString stemOf(const QString &name)
{
    const int cut = name.lastIndexOf(QLatin1Char('_'));
    return cut < 0 ? name : name.left(cut);
}

int numberOf(const QString &name)
{
    const int cut = name.lastIndexOf(QLatin1Char('_'));
    return cut < 0 ? 0 : name.mid(cut + 1).toInt();
}

// Removes element at index and renames the later ones of the same stem and type so that
// their numbers follow the removed one's without a gap.
template <typename L>
void removeAndRenumber(L &list, int index)
{
    // Stem, type and number are read before removeAt, which destroys the element.
    const QString stem = stemOf(list.at(index).name);
    const QString type = list.at(index).type;
    int n = numberOf(list.at(index).name);
    list.removeAt(index);
    // Removing "DI16_1" from "DI16_0", "DI16_1", "DI16_2" starts n at 1, so "DI16_2" becomes
    // "DI16_1". Elements before the removed one keep their names.
    for (int k = index; k < list.size(); ++k) {
        auto &item = list[k];
        if (item.type == type && stemOf(item.name) == stem)
            item.name = stem + QLatin1Char('_') + QString::number(n++);
    }
}

template <typename L>
void swapWithNeighbour(L &list, int index, int other)
{
    // A move past the end of the list is ignored here.
    if (index < 0 || other < 0 || other >= list.size())
        return;
    auto &a = list[index];
    auto &b = list[other];
    // Swapping names first and elements second leaves the names where they were and exchanges the
    // contents: after the move the front one is still "DI16_0".
    if (a.type == b.type && stemOf(a.name) == stemOf(b.name))
        std::swap(a.name, b.name);
    list.swapItemsAt(index, other);
}

} // namespace

QString slaveNodeText(int stationAddress, const QString &deviceName)
{
    return QStringLiteral("Slave_%1  ").arg(stationAddress) + deviceName;
}

bool stationAddressFree(const QList<EtherCATInfo> &slaves, int address)
{
    if (address < 0 || address > MaxStationAddress)
        return false;
    return std::none_of(slaves.cbegin(), slaves.cend(), [address](const EtherCATInfo &slave) {
        return slave.stationAddress == address;
    });
}

int nextStationAddress(const QList<EtherCATInfo> &slaves)
{
    int highest = -1;
    for (const EtherCATInfo &slave : slaves)
        highest = std::max(highest, slave.stationAddress);
    if (highest < MaxStationAddress && stationAddressFree(slaves, highest + 1))
        return highest + 1;
    // Reached when the top address is taken: 3 and 10000 in use give 0, while 0 and 5 give 6
    // above.
    for (int address = 0; address <= MaxStationAddress; ++address) {
        if (stationAddressFree(slaves, address))
            return address;
    }
    return -1;
}

// Relies on the two blanks slaveNodeText writes: "Slave_5  Drive A" splits into "Slave_5", an
// empty part, "Drive" and "A", and everything from the third part on is the name, blanks included.
QString deviceNameOf(const QString &slaveText)
{
    return slaveText.section(QLatin1Char(' '), 2);
}

// Without a ";" the whole text is the name and the type is empty.
moduleNameType splitModuleText(const QString &text)
{
    const int cut = text.indexOf(QLatin1Char(';'));
    if (cut < 0)
        return {text, QString()};
    return {text.left(cut), text.mid(cut + 1)};
}

// The first device is element 1, so a list shorter than two has none. The word may stand anywhere
// in a PDO name, in either case; moduleIsDigital wants its shorter form at the start.
bool hasDigitalPdo(const EtherCATInfo &slave)
{
    if (slave.devices.size() < 2)
        return false;
    const EsiDevice &device = slave.devices.at(1);
    return anyPdoName(device.txPdos, containsDigital) || anyPdoName(device.rxPdos, containsDigital);
}

bool moduleIsDigital(const QString &name, const QString &type, const EtherCATInfo &slave)
{
    for (int m = 1; m < slave.modules.size(); ++m) {
        const EsiModule &module = slave.modules.at(m);
        if (module.name == name && module.type == type)
            return anyPdoName(module.txPdos, startsWithDig) ||
                   anyPdoName(module.rxPdos, startsWithDig);
    }
    // An unknown module counts as not digital.
    return false;
}

void assignAddresses(QTreeWidgetItem *master, QList<EtherCATInfo> &slaves)
{
    if (!master)
        return;
    Counters c;
    int next = 0;
    int owner = 0;
    for (int s = 0; s < master->childCount(); ++s) {
        QTreeWidgetItem *node = master->child(s);
        if (next >= slaves.size())
            break; // a tree longer than the list: nothing to pair the rest with
        const int i = next;
        EtherCATInfo &slave = slaves[i];
        // The device name is taken from the old node text and the station address from the record,
        // so a changed address shows up after this pass.
        const QString text = slaveNodeText(slave.stationAddress, deviceNameOf(node->text(1)));
        node->setText(0, QString::number(i));
        node->setText(1, text);
        if (slave.devices.size() > 1)
            slave.devices[1].type = text;
        // This type is numbered but leaves the counters alone, so the next addressed slave still
        // steps over the one before it.
        if (slave.slaveType == 1) {
            if (next < slaves.size())
                ++next;
            continue;
        }
        c.moveBases();
        if (node->childCount() > 0) {
            owner = i;
            ++next;
            c.reset();
            // The order of the module nodes decides the order of addresses. A node whose module is
            // not in the record uses none.
            for (int k = 0; k < node->childCount(); ++k) {
                EtherCATInfo &ownerSlave = slaves[owner];
                const moduleNameType nt = splitModuleText(node->child(k)->text(1));
                const bool digital = moduleIsDigital(nt.name, nt.type, ownerSlave);
                const int m = findModule(ownerSlave.modules, nt.name, nt.type, 1);
                if (m > 0)
                    addressOwner(ownerSlave.modules[m], digital, c);
            }
            continue;
        }
        if (slave.slaveType == 3) {
            // Its bases have moved already, so the counts are cleared to keep the next slave from
            // stepping over the same use twice.
            ++next;
            c.reset();
            continue;
        }
        const bool digital = hasDigitalPdo(slave);
        if (slave.devices.size() > 1) {
            c.inBits = c.inWords = 0;
            c.outBits = c.outWords = 0;
            addressOwner(slave.devices[1], digital, c);
        }
        if (next < slaves.size())
            ++next;
    }
}

QString uniqueModuleName(EtherCATInfo &slave, moduleNameType &nameType)
{
    static const QRegularExpression suffix(QStringLiteral("_[\\d+$]*"));
    int highest = -1;
    for (const EsiModule &module : slave.modules) {
        if (module.type != nameType.type)
            continue;
        const QRegularExpressionMatch match = suffix.match(module.name);
        if (!match.hasMatch())
            continue;
        const QString captured = match.captured(0);
        const int m = captured.mid(1).toInt();
        if (module.name.left(module.name.size() - captured.size()) == nameType.name)
            highest = m;
    }
    // nameType is changed in place, but addModuleInstance still needs the name without a number to
    // find the definition. With no instance yet, highest is -1 and the first one becomes "_0".
    const QString definition = nameType.name;
    nameType.name = definition + QLatin1Char('_') + QString::number(highest + 1);
    slave.moduleAssignments.append(nameType);
    addModuleInstance(slave, definition, nameType);
    return nameType.name + QLatin1Char(';') + nameType.type;
}

void addModuleInstance(EtherCATInfo &slave, const QString &definitionName,
                       const moduleNameType &nameType)
{
    const int m = findModule(slave.modules, definitionName, nameType.type, 0);
    if (m < 0)
        return;
    // Working on a copy leaves the definition's own name as it is, ready for further instances.
    EsiModule copy = slave.modules.at(m);
    copy.name = nameType.name;
    slave.modules.append(copy);
}

// The two lists are searched separately, because modules also holds the definitions and positions
// differ. Both are renumbered by the same rule so that their names still match.
void removeModuleInstance(EtherCATInfo &slave, const moduleNameType &nameType)
{
    const int m = findModule(slave.modules, nameType.name, nameType.type, 0);
    if (m >= 0)
        removeAndRenumber(slave.modules, m);
    const int a = findAssignment(slave.moduleAssignments, nameType.name, nameType.type);
    if (a >= 0)
        removeAndRenumber(slave.moduleAssignments, a);
}

// The tree is not changed here. assignAddresses takes names and order from the nodes, so they have
// to be brought in line before the next pass.
void moveModuleInstance(EtherCATInfo &slave, const moduleNameType &nameType, bool up)
{
    const int step = up ? -1 : 1;
    const int m = findModule(slave.modules, nameType.name, nameType.type, 0);
    // Never swap with the reader's placeholder at 0.
    if (m >= 0 && m + step >= 1)
        swapWithNeighbour(slave.modules, m, m + step);
    const int a = findAssignment(slave.moduleAssignments, nameType.name, nameType.type);
    // Assignments have no placeholder, so position 0 may take part in a swap.
    if (a >= 0 && a + step >= 0)
        swapWithNeighbour(slave.moduleAssignments, a, a + step);
}

} // namespace tv::ecat
