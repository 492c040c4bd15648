#pragma once

// What the transfer dialogs take from the project's windows and settings: symbols with
// notes, cam tables, axis and module records, data blocks, the link's Ethernet target.
// The editors that own these register their sources here; until they do, each source is
// empty.
#include "menuplcwriteimages.h"
#include "plcreadjob.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

struct TransferSources
{
    // Symbols with both an address and a note: their notes and addresses, in order.
    std::function<void(QStringList &notes, QStringList &addresses)> localSymbols;
    std::function<QList<MenuPLCWriteImages::CamTable>()> camTables;
    // False, with the table's name, when a cam table's sampled curve is longer than the
    // controller takes, or cannot be downloaded at all (why then gets the reason).
    // Without it the key node count stands in.
    std::function<bool(QString &failedTable, QString &why)> camLengthCheck;
    std::function<QList<MenuPLCWriteImages::AxisRecord>()> axisRecords;
    std::function<QList<MenuPLCWriteImages::ModuleRecord>()> moduleRecords;
    std::function<QList<MenuPLCWriteImages::DataBlockRecord>()> dataBlocks;
    // The registers a read asks for: every valid row, its value checked or not. Without
    // it the read asks for the download's registers.
    std::function<QList<DataBlockReadRange>()> dataBlockRanges;
    // Data block rows the download leaves out, "name (value)".
    std::function<QStringList()> refusedDataBlockRows;
    // Copies the controller's new port-1 address into the communication settings.
    std::function<void()> applyPlcIp;
};

// Installs the sources (a default-constructed set empties them all).
void setTransferSources(const TransferSources &sources);

void collectLocalSymbols(QStringList &notes, QStringList &addresses);
int annotatedSymbolCount();
QList<MenuPLCWriteImages::CamTable> getCamDownloadData();
// False, with the name of the first table whose curve points exceed 1024, or whose curve
// cannot be downloaded (why, when given, then gets the reason).
bool checkCamTables(QString &failedTable, QString *why = nullptr);
// The cam tables of the project area's three download lists: eight properties per table,
// and per table a "Number: n" marker followed by eight texts per node and five per
// tappet.
QList<MenuPLCWriteImages::CamTable> camTablesFromLists(const QStringList &properties,
                                                       const QStringList &nodes,
                                                       const QStringList &tappets);
QList<MenuPLCWriteImages::AxisRecord> getAxisRecords();
QList<MenuPLCWriteImages::ModuleRecord> getModuleRecords();
// The data-block records to download; guarded is set when one covers SD8013-SD8019 or
// R30000-R32767.
void buildDataBlockDownload(QList<MenuPLCWriteImages::DataBlockRecord> &records, bool &guarded);
QStringList refusedDataBlockRows();
// The register ranges of the data blocks to upload, with the same guard.
void loadDataBlockUpload(QList<DataBlockReadRange> &ranges, bool &guarded);
bool rangeIsGuarded(const QString &device, int first, int last);
// The address the Ethernet link connects to.
QString getEthernetTarget();
void applyPlcIpToCommConfig();
