/*
 * Loads the PDO entries of the open project's network file into two global lists and answers the
 * program editors' questions about PDO variables from them. One loading pass fills both: the
 * completion, check and existence calls search completionSlaves, while the address calculation
 * sums bit lengths over addressSlaves. The lists belong to no accessor object, so loadFromProject
 * or setLists has to run before any question is asked.
 */
#include "ethercatpdolist.h"

#include "ecathelpers.h"
#include "enireader.h"

#include <spdlog/spdlog.h>

QList<SlavePdoNames> completionSlaves;
QList<SlavePdoNames> addressSlaves;

namespace {

// Both prefixes are three characters long; pdoVariableAddress relies on that when it cuts the
// index out with mid(3).
const QString kTx = QStringLiteral("TX_");
const QString kRx = QStringLiteral("RX_");

// Appends behind what the list already holds, which lets loadFromProject put module entries after
// the slave's own. A bit length that is not a decimal number becomes 0: the entry can still be
// found, but it moves no later offset.
void appendPdoEntries(QList<SlavePdoEntry> &to, const QList<entry_eni_t> &from)
{
    for (const entry_eni_t &e : from) {
        bool ok = false;
        const int bits = e.bitLen.toInt(&ok, 10);
        to.append(SlavePdoEntry{e.index, e.subIndex, ok ? bits : 0});
    }
}

// The first entry whose prefixed index is the variable (and, when given, whose
// subindex matches), transmitted entries first unless rxOnly.
const SlavePdoEntry *findPdoEntry(const SlavePdoNames &slave, const QString &variable,
                                  const QString *subIndex, bool rxOnly)
{
    // With rxOnly a "TX_" variable finds nothing. The returned pointer leads into the slave's own
    // list and is good only until that list changes.
    if (!rxOnly) {
        for (const SlavePdoEntry &e : slave.txEntries) {
            if (kTx + e.index == variable && (!subIndex || e.subIndex == *subIndex))
                return &e;
        }
    }
    for (const SlavePdoEntry &e : slave.rxEntries) {
        if (kRx + e.index == variable && (!subIndex || e.subIndex == *subIndex))
            return &e;
    }
    return nullptr;
}

} // namespace

void EtherCatPdoList::clear()
{
    completionSlaves.clear();
    addressSlaves.clear();
}

// Replaces both lists without comparing them. The addresses must come in process-image order,
// because pdoVariableAddress derives offsets from their sequence.
void EtherCatPdoList::setLists(QList<SlavePdoNames> completion, QList<SlavePdoNames> addresses)
{
    completionSlaves = std::move(completion);
    addressSlaves = std::move(addresses);
}

void EtherCatPdoList::loadFromProject()
{
    // Clearing first means that a missing project or an unreadable file leaves both lists empty
    // instead of showing the previous project's slaves.
    clear();
    const QString base = ecatproject::appProjectPath();
    if (base.isEmpty())
        return;
    EtherCATInfo_RENI config;
    EniReader reader;
    if (!reader.read(base + QStringLiteral(".xml"), config))
        return;
    for (const slave_eni_t &slave : qAsConst(config.slaves)) {
        SlavePdoNames names;
        const QString &fullName = slave.info.name;
        // The slave is known by the text before the first blank, so "Drive A 2" becomes "Drive"; a
        // name without a blank is kept whole.
        const int blank = fullName.indexOf(QLatin1Char(' '));
        names.name = blank < 0 ? fullName : fullName.left(blank);
        bool ok = false;
        int type = slave.info.slaveType.toInt(&ok, 10);
        // An unreadable type counts as 0 and therefore takes the completion branch below.
        if (!ok)
            type = 0;
        appendPdoEntries(names.txEntries, slave.txPdo.entries);
        appendPdoEntries(names.rxEntries, slave.rxPdo.entries);
        if (type <= 2) {
            completionSlaves.append(names);
        } else {
            for (const module_eni_t &module : slave.modules) {
                appendPdoEntries(names.txEntries, module.txPdo.entries);
                appendPdoEntries(names.rxEntries, module.rxPdo.entries);
            }
        }
        // Every slave goes in, even one not offered in the editors, since its bits shift the
        // offsets of the slaves after it.
        addressSlaves.append(names);
    }
}

// Adds to out without clearing it; an unknown kind or slave leaves it as it was.
void EtherCatPdoList::pdoVariableNames(const QString &kind, const QString &slave,
                                       const QString &variable, QStringList &out, bool rxOnly)
{
    if (kind == QLatin1String("SlaveId")) {
        for (const SlavePdoNames &s : qAsConst(completionSlaves))
            out.append(s.name);
    } else if (kind == QLatin1String("Index")) {
        for (const SlavePdoNames &s : qAsConst(completionSlaves)) {
            if (s.name != slave)
                continue;
            if (!rxOnly) {
                for (const SlavePdoEntry &e : s.txEntries)
                    out.append(kTx + e.index);
            }
            for (const SlavePdoEntry &e : s.rxEntries)
                out.append(kRx + e.index);
        }
    } else if (kind == QLatin1String("SubIndex")) {
        for (const SlavePdoNames &s : qAsConst(completionSlaves)) {
            if (s.name != slave)
                continue;
            if (const SlavePdoEntry *e = findPdoEntry(s, variable, nullptr, rxOnly)) {
                out.append(e->subIndex);
                return;
            }
        }
    }
}

QString EtherCatPdoList::unresolvedPdoOperand(const QStringList &operands)
{
    if (completionSlaves.isEmpty())
        return QStringLiteral("Slave_null");
    if (operands.size() < 3)
        return operands.value(0);
    const QString &s = operands.at(0);
    const QString &v = operands.at(1);
    const QString &x = operands.at(2);
    // The suspect moves from slave to variable to subindex as each part matches, so the operand
    // returned is the one where matching stopped.
    QString result = s;
    for (const SlavePdoNames &slave : qAsConst(completionSlaves)) {
        if (slave.name != s)
            continue;
        result = v;
        // A matching variable makes the subindex the suspect until one fits.
        const auto scan = [&](const QList<SlavePdoEntry> &entries, const QString &prefix) {
            for (const SlavePdoEntry &e : entries) {
                if (prefix + e.index != v)
                    continue;
                result = x;
                if (e.subIndex == x)
                    return true;
            }
            return false;
        };
        if (scan(slave.txEntries, kTx) || scan(slave.rxEntries, kRx))
            return QString();
    }
    return result;
}

// Sums the bits of one direction across the slaves until slave, index and subindex all match.
// Transmitted and received entries are counted separately, each from 0.
QString EtherCatPdoList::pdoVariableAddress(const QStringList &operands)
{
    if (operands.size() < 3)
        return QString();
    const QString &s = operands.at(0);
    const QString &v = operands.at(1);
    const QString &x = operands.at(2);
    const bool tx = v.startsWith(kTx);
    if (!tx && !v.startsWith(kRx))
        return QString();
    const QString key = v.mid(3);
    // Bits of every entry of the same direction before the wanted one; unsigned
    // so that a damaged file wraps instead of overflowing.
    quint32 bits = 0;
    for (const SlavePdoNames &slave : qAsConst(addressSlaves)) {
        for (const SlavePdoEntry &e : tx ? slave.txEntries : slave.rxEntries) {
            if (slave.name == s && e.index == key && e.subIndex == x) {
                // The entry's own bits are not yet counted here. With 16 and 32 bits before an
                // 8-bit entry, bits is 48, the offset 6 and the result (8 << 24) | 6 = 134217734.
                // The signed conversion makes lengths from 128 to 255 print as negative numbers.
                const quint32 value = (quint32(e.bitLength) << 24) | (bits / 8);
                return QString::number(qint32(value));
            }
            bits += quint32(e.bitLength);
        }
    }
    return QString();
}

bool EtherCatPdoList::hasSlave(const QString &slave)
{
    for (const SlavePdoNames &s : qAsConst(completionSlaves)) {
        if (s.name == slave)
            return true;
    }
    return false;
}

// Several slaves may share a shortened name, so the search goes on past one that lacks the
// variable.
bool EtherCatPdoList::hasPdoVariable(const QString &slave, const QString &variable)
{
    for (const SlavePdoNames &s : qAsConst(completionSlaves)) {
        if (s.name == slave && findPdoEntry(s, variable, nullptr, false))
            return true;
    }
    return false;
}

bool EtherCatPdoList::hasPdoSubIndex(const QString &slave, const QString &variable,
                                     const QString &subIndex)
{
    for (const SlavePdoNames &s : qAsConst(completionSlaves)) {
        if (s.name == slave && findPdoEntry(s, variable, &subIndex, false))
            return true;
    }
    return false;
}
