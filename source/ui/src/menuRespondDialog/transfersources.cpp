/*
 * Supplies transfer code with project data through a replaceable set of callbacks.
 * setTransferSources stores the set, and the functions call into it whenever data is needed,
 * without caching results. A callback that is not set leads to an empty result, no action or a
 * fallback. Cam table texts are also split into records here, and data block ranges are tested
 * against two guarded areas.
 */
#include "transfersources.h"

#include "globalstate.h"
#include "linksettings.h"

namespace {

TransferSources &sources()
{
    // Built on first use, so it is ready even if called while other static objects are being set
    // up.
    static TransferSources s;
    return s;
}

} // namespace

// Replaces the whole set: a callback left empty in s is gone afterwards, even if it was set
// before.
void setTransferSources(const TransferSources &s)
{
    sources() = s;
}

void collectLocalSymbols(QStringList &notes, QStringList &addresses)
{
    if (sources().localSymbols)
        sources().localSymbols(notes, addresses);
}

int annotatedSymbolCount()
{
    QStringList notes, addresses;
    collectLocalSymbols(notes, addresses);
    int n = 0;
    // Notes and addresses are paired by index and the surplus of the longer list is ignored. Notes
    // "a", "", "c" with addresses "M0", "M1" count as 1.
    for (int i = 0; i < notes.size() && i < addresses.size(); ++i)
        if (!notes.at(i).isEmpty() && !addresses.at(i).isEmpty())
            ++n;
    return n;
}

QList<MenuPLCWriteImages::CamTable> getCamDownloadData()
{
    return sources().camTables ? sources().camTables() : QList<MenuPLCWriteImages::CamTable>();
}

bool checkCamTables(QString &failedTable, QString *why)
{
    // A set callback decides alone, and only this path writes to why.
    if (sources().camLengthCheck) {
        QString reason;
        const bool fits = sources().camLengthCheck(failedTable, reason);
        if (why)
            *why = reason;
        return fits;
    }
    const QList<MenuPLCWriteImages::CamTable> tables = getCamDownloadData();
    QStringList names;
    getCamTableNames(names);
    for (int i = 0; i < tables.size(); ++i) {
        // 1024 nodes still pass, 1025 fail. A table without a name is reported by its number,
        // counted from 1.
        if (tables.at(i).nodes.size() > 1024) {
            failedTable = names.value(i, QString::number(i + 1));
            return false;
        }
    }
    return true;
}

QList<MenuPLCWriteImages::CamTable> camTablesFromLists(const QStringList &properties,
                                                       const QStringList &nodes,
                                                       const QStringList &tappets)
{
    QList<MenuPLCWriteImages::CamTable> out;
    // Each table takes eight property texts; 17 texts make two tables and the last one is dropped.
    // The tables must exist before split fills them.
    for (int i = 0; i + 8 <= properties.size(); i += 8)
        out.append({properties.mid(i, 8), {}, {}});
    // Each table's records follow its marker; a short record at the end is dropped.
    const auto split = [&out](const QStringList &texts, int width, bool tappetList) {
        int table = -1;
        QStringList record;
        for (const QString &t : texts) {
            if (t.startsWith(QLatin1String("Number: "))) {
                ++table;
                record.clear();
                continue;
            }
            // Texts before the first marker, or after a marker beyond the last table, belong to no
            // table.
            if (table < 0 || table >= out.size())
                continue;
            record << t;
            if (record.size() == width) {
                (tappetList ? out[table].tappets : out[table].nodes).append(record);
                record.clear();
            }
        }
    };
    split(nodes, 8, false);
    split(tappets, 5, true);
    return out;
}

QList<MenuPLCWriteImages::AxisRecord> getAxisRecords()
{
    return sources().axisRecords ? sources().axisRecords()
                                 : QList<MenuPLCWriteImages::AxisRecord>();
}

QList<MenuPLCWriteImages::ModuleRecord> getModuleRecords()
{
    return sources().moduleRecords ? sources().moduleRecords()
                                   : QList<MenuPLCWriteImages::ModuleRecord>();
}

// True when the range overlaps SD 8013 to 8019 or R 30000 to 32767, ends included. SD 8000 to 8013
// is guarded, SD 8020 to 8030 is not. Expects first not to be above last.
bool rangeIsGuarded(const QString &device, int first, int last)
{
    if (device == QLatin1String("SD"))
        return first < 8020 && last >= 8013;
    if (device == QLatin1String("R"))
        return first < 32768 && last >= 30000;
    return false;
}

// guarded is only ever raised, so the caller has to start it at false. Without a callback the
// records passed in are kept and still tested.
void buildDataBlockDownload(QList<MenuPLCWriteImages::DataBlockRecord> &records, bool &guarded)
{
    if (sources().dataBlocks)
        records = sources().dataBlocks();
    for (const auto &r : qAsConst(records))
        guarded = guarded || rangeIsGuarded(r.device, r.first, r.last);
}

QStringList refusedDataBlockRows()
{
    return sources().refusedDataBlockRows ? sources().refusedDataBlockRows() : QStringList();
}

void loadDataBlockUpload(QList<DataBlockReadRange> &ranges, bool &guarded)
{
    if (sources().dataBlockRanges) {
        for (const auto &r : sources().dataBlockRanges()) {
            ranges.append(r);
            guarded = guarded || rangeIsGuarded(r.device, r.start, r.end);
        }
        // A set range callback is final: even an empty answer does not fall back to the download
        // records below.
        return;
    }
    if (!sources().dataBlocks)
        return;
    for (const auto &r : sources().dataBlocks()) {
        ranges.append(DataBlockReadRange{r.device, r.first, r.last});
        guarded = guarded || rangeIsGuarded(r.device, r.first, r.last);
    }
}

QString getEthernetTarget()
{
    QString ip;
    int port = 0;
    tvlink::ethernetTarget(ip, port);
    // Only the address is handed on; the port is dropped.
    return ip;
}

void applyPlcIpToCommConfig()
{
    if (sources().applyPlcIp)
        sources().applyPlcIp();
}
