/*
 * Turns a controller model's configuration workbook into the register list and lookup tables held
 * in the members. loadFile checks that the workbook exists in the resource folder, then
 * openWorkbook opens it and hands each sheet to the readers whose keyword its name contains.
 * Callers collect the register, code, type, double-word and application results afterwards through
 * copyTableA and the take methods, which empty the members, so a load has to come first and each
 * result can be collected once per load.
 */
#include "confighelper.h"

#include "project.h"
#include "registerofplc.h"
#include "workbookcells.h"
#include "xlsworkbook.h"

#include <QFile>
#include <spdlog/spdlog.h>

using wbcell::hex;
using wbcell::integer;
using wbcell::integer64;
using wbcell::text;

configHelper::configHelper(QObject *parent)
    : QObject(parent)
{}

configHelper::~configHelper()
{
    // Only registers that copyTableA has not handed over are still in the list and freed here.
    qDeleteAll(m_registers);
}

void configHelper::copyTableA(QList<registerOfPLC *> &out)
{
    // A move despite the name: the pointers are added after whatever out already holds and the own
    // list is emptied, so the caller must delete them. Without the clear, the destructor would
    // free them a second time.
    out.append(m_registers);
    m_registers.clear();
}

MachineCodeTable configHelper::takeMachineCodeTable()
{
    return std::exchange(m_machineCodeTable, {});
}

InstructionTypeTable configHelper::takeInstructionTypeTable()
{
    return std::exchange(m_instructionTypeTable, {});
}

DoubleWordTable configHelper::takeDoubleWordTable()
{
    return std::exchange(m_doubleWordTable, {});
}

ApplicationTable configHelper::takeApplicationTable()
{
    return std::exchange(m_applicationTable, {});
}

void configHelper::loadFile(const QString &workbookName)
{
    // The workbook is read straight from the resources; no working copy is needed.
    const QString path = workbookFolder() + workbookName;
    // Reset before the checks, so a failed load never keeps the success of an earlier one. The
    // tables are not touched on failure.
    m_loaded = false;
    m_error.clear();
    if (!QFile::exists(path)) {
        m_error = QStringLiteral("There is no configuration workbook %1 for this model.")
                      .arg(workbookName);
        SPDLOG_WARN("loadFile: {}", m_error.toStdString());
        return;
    }
    openWorkbook(path);
}

void configHelper::openWorkbook(const QString &path)
{
    tv::XlsWorkbook book;
    if (!book.open(path)) {
        m_error = book.errorString();
        SPDLOG_WARN("loadFile db open failed! {}", m_error.toStdString());
        return;
    }
    // Tells that the workbook opened; it is set before any sheet is looked at.
    m_loaded = true;

    using Reader = void (configHelper::*)(const tv::XlsSheet &);
    static const struct
    {
        const char *keyword;
        Reader read;
    } readers[] = {
        {"Register", &configHelper::readRegisterSheet},
        {"Communication", &configHelper::readCommunicationSheet},
        {"INS_Machine_Code", &configHelper::readInstructionCodeSheet},
        {"INS_Type", &configHelper::readInstructionTypeSheet},
        {"Double_Word_INS", &configHelper::readDoubleWordSheet},
        {"Application_INS", &configHelper::readApplicationSheet},
        {"Protocol", &configHelper::readProtocolSheet},
    };
    const QStringList names = book.sheetNames();
    for (int s = 0; s < names.size(); ++s) {
        const tv::XlsSheet *sheet = book.sheetAt(s);
        // The search does not stop at the first hit: a sheet goes to every reader whose keyword
        // occurs in its name, in any case, so "register_2" reaches readRegisterSheet. A sheet
        // matching none is ignored.
        for (const auto &r : readers) {
            if (names.at(s).contains(QLatin1String(r.keyword), Qt::CaseInsensitive))
                (this->*r.read)(*sheet);
        }
    }
}

// Sheet row 0 holds the field names; data rows are read from row 1 on.
void configHelper::readRegisterSheet(const tv::XlsSheet &sheet)
{
    qDeleteAll(m_registers);
    m_registers.clear();
    if (sheet.columnCount() == 0)
        return;

    const project *prj = project::instance();
    // Without a project instance the ranges stay as the sheet gives them.
    const bool narrowSystemDevices = prj && prj->plcType() == QLatin1String("RZ50") &&
                                     prj->pointCount() == QLatin1String("32TD");

    // Row 1 holds the column titles.
    for (int row = 2; row < sheet.rowCount(); ++row) {
        const QString name = text(sheet, row, 0);
        if (name.isEmpty())
            break;
        QStringList line{name};
        // The name and columns 1 to 17 make the 18 comma-separated fields registerOfPLC is built
        // from. Column 15 is read as hex but written out in base ten like the others.
        for (int col = 1; col <= 17; ++col) {
            const qint64 v = col == 15 ? hex(sheet, row, col) : integer64(sheet, row, col);
            // A negative column 1 ends the whole sheet; the rows already added stay.
            if (col == 1 && v < 0)
                return;
            line.append(QString::number(v));
        }
        auto *reg = new registerOfPLC(line.join(QLatin1Char(',')));
        // The 32-point TD variant of the RZ50 has fewer system devices.
        if (narrowSystemDevices &&
            (reg->name() == QLatin1String("SM") || reg->name() == QLatin1String("SD")) &&
            reg->last() == 1359)
            reg->setRange(1023, 1024);
        m_registers.append(reg);
    }
}

void configHelper::readCommunicationSheet(const tv::XlsSheet &sheet)
{
    // Cleared ahead of the size check, so a sheet without a data row leaves no values from an
    // earlier workbook.
    m_linkTypes = 0;
    m_baudRates.clear();
    m_serialDefaults.clear();
    if (sheet.columnCount() == 0 || sheet.rowCount() < 2)
        return;
    m_linkTypes = integer(sheet, 1, 0);
    // Empty parts are kept: "9600//19200" gives three entries, and an empty cell gives one empty
    // entry, not an empty list.
    m_baudRates = text(sheet, 1, 1).split(QLatin1Char('/'), Qt::KeepEmptyParts);
    for (int col = 2; col <= 5; ++col)
        m_serialDefaults.append(text(sheet, 1, col));
}

namespace {
// Rows of the two per-mnemonic code sheets: one record per device row and mnemonic.
template <typename Entry, typename Value>
void readMnemonicTable(const tv::XlsSheet &sheet, QList<Entry> &table, Value value)
{
    table.clear();
    if (sheet.columnCount() == 0)
        return;
    // Titles are taken from column 0 on, so that a sheet column indexes its own title directly;
    // the first three are not used.
    QStringList titles;
    for (int col = 0; col < sheet.columnCount(); ++col)
        titles.append(text(sheet, 1, col));
    for (int row = 2; row < sheet.rowCount(); ++row) {
        const QString device = text(sheet, row, 0);
        const int min = integer(sheet, row, 1);
        if (device.isEmpty() || min < 0)
            break;
        const int max = integer(sheet, row, 2);
        // Mnemonics start at column 3. Two device rows on a sheet of five columns give 2 x 2 = 4
        // entries, empty cells included.
        for (int col = 3; col < sheet.columnCount(); ++col) {
            Entry e;
            e.device = device;
            e.min = min;
            e.max = max;
            e.mnemonic = titles.at(col);
            value(e, text(sheet, row, col));
            table.append(e);
        }
    }
}
} // namespace

void configHelper::readInstructionCodeSheet(const tv::XlsSheet &sheet)
{
    readMnemonicTable(sheet, m_machineCodeTable,
                      [](MachineCodeEntry &e, const QString &cell) { e.code = cell; });
}

void configHelper::readInstructionTypeSheet(const tv::XlsSheet &sheet)
{
    // Cells read like "1#": the kind is the leading digit.
    readMnemonicTable(
        sheet, m_instructionTypeTable, [](InstructionTypeEntry &e, const QString &cell) {
            // "1#" gives 1 and "12#" also gives 1; an empty cell or "#1" gives 0.
            e.kind = (!cell.isEmpty() && cell.at(0).isDigit()) ? cell.at(0).digitValue() : 0;
        });
}

void configHelper::readDoubleWordSheet(const tv::XlsSheet &sheet)
{
    m_doubleWordTable.clear();
    if (sheet.columnCount() == 0)
        return;
    // Data starts one row earlier than in the register and mnemonic sheets, as no title row is
    // skipped.
    for (int row = 1; row < sheet.rowCount(); ++row) {
        DoubleWordEntry e;
        e.device = text(sheet, row, 0);
        e.min = integer(sheet, row, 1);
        if (e.device.isEmpty() || e.min < 0)
            break;
        e.max = integer(sheet, row, 2);
        e.offset = static_cast<int>(hex(sheet, row, 3));
        m_doubleWordTable.append(e);
    }
}

void configHelper::readApplicationSheet(const tv::XlsSheet &sheet)
{
    m_applicationTable.clear();
    if (sheet.columnCount() == 0)
        return;
    for (int row = 1; row < sheet.rowCount(); ++row) {
        ApplicationEntry e;
        e.device = text(sheet, row, 0);
        const int bit = integer(sheet, row, 1);
        if (e.device.isEmpty() || bit < 0)
            break;
        // Only 1 means a bit device; 0 or 2 gives false, while a negative value has already ended
        // the table.
        e.isBit = bit == 1;
        e.rangeDependent = integer(sheet, row, 2) == 1;
        e.min = integer(sheet, row, 3);
        e.max = integer(sheet, row, 4);
        e.typeFlag1 = static_cast<int>(hex(sheet, row, 5));
        e.typeFlag2 = static_cast<int>(hex(sheet, row, 6));
        e.typeFlag3 = static_cast<int>(hex(sheet, row, 7));
        e.typeFlag4 = static_cast<int>(hex(sheet, row, 8));
        m_applicationTable.append(e);
    }
}

void configHelper::readProtocolSheet(const tv::XlsSheet &sheet)
{
    if (sheet.columnCount() < 2)
        return;
    // Row 1 holds the column titles.
    for (int row = 2; row < sheet.rowCount(); ++row) {
        const QString port = text(sheet, row, 0);
        if (port.isEmpty() || port == QLatin1String("-1"))
            break;
        // A flat list of pairs: row k of the data puts its port at an even position and the text
        // of column 1 right after it, so both appends must stay together and in this order.
        m_protocolPairs.append(port);
        m_protocolPairs.append(text(sheet, row, 1));
    }
}
