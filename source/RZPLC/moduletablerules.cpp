/*
 * Keeps the module table of the expansion slots consistent and translates it to and from the
 * stored records. The catalogue ties a type name to its code and its input and output counts, and
 * the lookups, the register areas and both conversions rest on it. Editing goes through setType,
 * moveUp and moveDown, which hold one rule: once a slot is "--", the slots after it are "--" too.
 * An empty slot inside the chain is a different thing, with an empty name and a code of its own.
 */
#include "moduletablerules.h"

namespace moduletable {

const char *const kChainEnd = "--";

namespace {

using moduleio::ModuleRow;
using moduleio::ModuleTable;

bool inTable(int row)
{
    return row >= 0 && row < paramsections::kModuleSlots;
}

bool isChainEnd(const ModuleRow &row)
{
    return row.type == QLatin1String(kChainEnd);
}

void setChainEnd(ModuleRow &row)
{
    row.type = QLatin1String(kChainEnd);
    row.words.clear();
}

} // namespace

const QList<ModuleTypeInfo> &catalogue()
{
    // Both lookups scan from the top and return the first hit, so names and codes must stay
    // unique. The list lives for the whole run, which keeps the pointers they hand out valid.
    static const QList<ModuleTypeInfo> types{
        {QStringLiteral("--"), 0x0000, 0, 0},     {QString(), 0xFFFF, 0, 0},
        {QStringLiteral("8DI"), 0x0120, 8, 0},    {QStringLiteral("16DI"), 0x0130, 16, 0},
        {QStringLiteral("32DI"), 0x0140, 32, 0},  {QStringLiteral("8DO"), 0x0102, 0, 8},
        {QStringLiteral("16DO"), 0x0103, 0, 16},  {QStringLiteral("32DO"), 0x0104, 0, 32},
        {QStringLiteral("2AI"), 0x0220, 2, 0},    {QStringLiteral("4AI"), 0x0230, 4, 0},
        {QStringLiteral("8AI"), 0x0240, 8, 0},    {QStringLiteral("2AO"), 0x0202, 0, 2},
        {QStringLiteral("4AO"), 0x0203, 0, 4},    {QStringLiteral("8AO"), 0x0204, 0, 8},
        {QStringLiteral("8DI8DO"), 0x0122, 8, 8}, {QStringLiteral("16DI16DO"), 0x0133, 16, 16},
        {QStringLiteral("4AI2AO"), 0x0232, 4, 2}, {QStringLiteral("4RTD"), 0x1230, 4, 0},
        {QStringLiteral("8TC"), 0x2240, 8, 0},    {QStringLiteral("4TC"), 0x2230, 8, 0}};
    return types;
}

QStringList pickableTypes()
{
    return {QString(),
            QStringLiteral("--"),
            QStringLiteral("16DI"),
            QStringLiteral("32DI"),
            QStringLiteral("16DO"),
            QStringLiteral("32DO"),
            QStringLiteral("4AI"),
            QStringLiteral("8AI"),
            QStringLiteral("4AO"),
            QStringLiteral("8DI8DO"),
            QStringLiteral("16DI16DO"),
            QStringLiteral("4AI2AO"),
            QStringLiteral("4RTD"),
            QStringLiteral("8TC"),
            QStringLiteral("4TC")};
}

const ModuleTypeInfo *typeNamed(const QString &name)
{
    for (const ModuleTypeInfo &t : catalogue()) {
        // The empty name matches a null text too.
        if (t.name == name || (t.name.isEmpty() && name.isEmpty()))
            return &t;
    }
    return nullptr;
}

const ModuleTypeInfo *typeOfCode(qint32 code)
{
    for (const ModuleTypeInfo &t : catalogue()) {
        if (t.code == code)
            return &t;
    }
    return nullptr;
}

QString nameOfCode(int code)
{
    const ModuleTypeInfo *t = typeOfCode(code);
    // An empty slot gives an empty but non-null text, an unknown code a null one. moduleio tests
    // isNull to skip unknown codes, so the two must not be merged.
    return t ? (t->name.isEmpty() ? QStringLiteral("") : t->name) : QString();
}

IoAreas ioAreas(const QString &type, int row)
{
    IoAreas a;
    const ModuleTypeInfo *t = typeNamed(type);
    if (!t || !inTable(row))
        return a;
    // Each slot owns 50 registers from 7501 on, outputs directly behind inputs. Type 8DI8DO in row
    // 1 has base 7551: inputs start at 7551, outputs at 7551 + 8 = 7559.
    const int base = 7501 + 50 * row;
    if (t->inputs > 0) {
        a.inputs = t->inputs;
        a.inputStart = base;
    }
    if (t->outputs > 0) {
        a.outputs = t->outputs;
        a.outputStart = base + t->inputs;
    }
    return a;
}

void setType(ModuleTable &table, int row, const QString &type)
{
    if (!inTable(row))
        return;
    ModuleRow &r = table[size_t(row)];
    // Settings words belong to a type: picking the same type again keeps them, another type drops
    // them.
    if (r.type != type)
        r.words.clear();
    r.type = type;
    if (type == QLatin1String(kChainEnd)) {
        // Ending the chain here ends it for all later slots, and modules placed there are lost
        // with their words.
        for (int later = row + 1; later < paramsections::kModuleSlots; ++later) {
            if (!isChainEnd(table[size_t(later)]))
                setChainEnd(table[size_t(later)]);
        }
        return;
    }
    // A module after the chain's end: the ends before it become empty slots.
    for (int earlier = row - 1; earlier >= 0; --earlier) {
        if (isChainEnd(table[size_t(earlier)]))
            clearRow(table, earlier);
    }
}

void moveUp(ModuleTable &table, int row)
{
    if (!inTable(row) || row == 0)
        return;
    // Swap first, then repair. With a module in row 1 and "--" in row 2, moving row 2 up puts "--"
    // in row 1 and the module in row 2, where the check turns it into "--" as well.
    std::swap(table[size_t(row - 1)], table[size_t(row)]);
    // Moving "--" above a module removes that module.
    if (isChainEnd(table[size_t(row - 1)]) && !isChainEnd(table[size_t(row)]))
        setChainEnd(table[size_t(row)]);
}

void moveDown(ModuleTable &table, int row)
{
    if (!inTable(row) || row == paramsections::kModuleSlots - 1)
        return;
    std::swap(table[size_t(row)], table[size_t(row + 1)]);
    // The opposite of moveUp: a module moved down past "--" survives, and the "--" now above it
    // becomes an empty slot so that the chain reaches the module.
    if (!isChainEnd(table[size_t(row + 1)]) && isChainEnd(table[size_t(row)]))
        clearRow(table, row);
}

void clearRow(ModuleTable &table, int row)
{
    if (inTable(row))
        table[size_t(row)] = ModuleRow{QString(), {}};
}

void clearAll(ModuleTable &table)
{
    for (int row = 0; row < paramsections::kModuleSlots; ++row)
        clearRow(table, row);
}

ModuleTable tableOf(const paramsections::ModuleRecords &records)
{
    ModuleTable table;
    clearAll(table);
    for (int slot = 0; slot < paramsections::kModuleSlots; ++slot) {
        const paramsections::ModuleRecord &r = records[size_t(slot)];
        // A negative code is never looked up. Such a record, like one with an unknown code, leaves
        // its slot empty and its words are dropped.
        const ModuleTypeInfo *t = r.type >= 0 ? typeOfCode(r.type) : nullptr;
        if (!t)
            continue;
        ModuleRow &row = table[size_t(slot)];
        row.type = t->name;
        for (int i = 0; i < qBound(0, r.count, paramsections::kModuleWords); ++i)
            row.words << r.words[size_t(i)];
    }
    return table;
}

paramsections::ModuleRecords recordsOf(const ModuleTable &table)
{
    paramsections::ModuleRecords records;
    for (int slot = 0; slot < paramsections::kModuleSlots; ++slot) {
        const ModuleRow &row = table[size_t(slot)];
        paramsections::ModuleRecord &r = records[size_t(slot)];
        // Zeroed before the type is checked, so an unknown type stores no words and unused places
        // hold 0.
        r.count = 0;
        r.words.fill(0);
        const ModuleTypeInfo *t = typeNamed(row.type);
        r.type = t ? t->code : kNoModuleCode;
        if (!t)
            continue;
        for (int i = 0; i < row.words.size() && i < paramsections::kModuleWords; ++i)
            r.words[size_t(i)] = row.words.at(i);
        // The count matches the words copied above: ten words in a row are stored as the first
        // kModuleWords of them.
        r.count = qMin(row.words.size(), paramsections::kModuleWords);
    }
    return records;
}

} // namespace moduletable
