/*
 * Fills the reader's catalogue of instruction groups and definitions from the workbook named by
 * the current PLC model. loadInstructionTable empties the old catalogue, picks the column layout
 * and passes the path to readWorkbook. That copies from a process-wide store when a built-in
 * workbook has been read before, and otherwise parses the sheets and stores the result. Both ways
 * end in addDefinition, which builds the name lookups and attaches definitions to groups, so the
 * groups must be in place before the definitions.
 */
#include "excelreader.h"

#include "instructiondefinition.h"
#include "plc.h"
#include "workbookcells.h"
#include "xlsworkbook.h"

#include <QFile>
#include <QHash>
#include <QMutex>
#include <QVector>
#include <memory>
#include <spdlog/spdlog.h>
#include <vector>

namespace {
// A built-in workbook's catalogue, read once per run: every project shown loads the
// catalogue again, and reading the rows was a good part of showing one. Each load takes
// copies, so the catalogue a reader owns is its own as before.
struct BuiltInCatalogue
{
    // Keeps just the plain values of a group. An instructionGroup also collects pointers to
    // definitions, and those belong to one reader.
    struct Group
    {
        int id;
        QString englishName, chineseName, iconPath;
    };
    QVector<Group> groups;
    // A std::vector because unique_ptr cannot be copied, which Qt's containers require of their
    // elements.
    std::vector<std::unique_ptr<const instructionDefinition>> definitions;
    QVector<int> groupIds; // per definition
};

// Guards g_builtIn alone. The stored catalogues are const, so they are read without it.
QMutex g_builtInLock;
QHash<QString, std::shared_ptr<const BuiltInCatalogue>> g_builtIn; // path + layout
} // namespace

excelReader::~excelReader()
{
    clear();
}

// Deletes the definitions and groups, which the reader owns. The name lookups point at the same
// definitions, so they are emptied too and must not be used for deleting. Pointers handed out
// earlier are invalid afterwards.
void excelReader::clear()
{
    qDeleteAll(m_definitions);
    m_definitions.clear();
    m_byName.clear();
    m_byText.clear();
    m_texts.clear();
    qDeleteAll(m_groups);
    m_groups.clear();
}

// Clears before it looks for the workbook, so a model without one ends up with an empty catalogue
// and an error text, not with the previous model's instructions.
void excelReader::loadInstructionTable()
{
    clear();
    m_lastError.clear();
    const specificPLC *plc = specificPLC::instance();
    const QString name = plc ? plc->instructionWorkbookName() : QString();
    const QString path = workbookFolder() + name;
    // Read straight from the resources: no working copy is needed.
    if (!plc || !QFile::exists(path)) {
        const QString model = plc ? plc->getModel() : QStringLiteral("NONE");
        m_lastError = QStringLiteral("There is no instruction workbook for the model %1: "
                                     "no instructions are available.")
                          .arg(model);
        SPDLOG_WARN("loadInstructionTable: {}", m_lastError.toStdString());
        return;
    }
    if (controllerCapabilities().functionBlockInstructionWorkbook)
        loadInsFile_RZ50(path);
    else
        loadInsFile(path);
}

void excelReader::loadInsFile(const QString &path)
{
    readWorkbook(path, false);
}

void excelReader::loadInsFile_RZ50(const QString &path)
{
    readWorkbook(path, true);
}

// Expects an empty reader: the copy for the store takes all of m_definitions, while groupIds
// covers only the rows parsed in this call, and the two are matched by position.
void excelReader::readWorkbook(const QString &path, bool rz50Layout)
{
    // The layout is part of the key because the same path gives different definitions when read
    // with 22 or 23 fixed columns.
    const QString key = path + (rz50Layout ? QLatin1String("|23") : QLatin1String("|22"));
    const bool builtIn = tv::XlsWorkbook::isResource(path);
    if (builtIn) {
        // Holding a shared pointer lets the lock go before the copying starts, and keeps the
        // catalogue alive even if another thread replaces the entry meanwhile.
        std::shared_ptr<const BuiltInCatalogue> known;
        {
            QMutexLocker lock(&g_builtInLock);
            known = g_builtIn.value(key);
        }
        if (known) {
            for (const BuiltInCatalogue::Group &g : known->groups)
                m_groups.append(
                    new instructionGroup(g.id, g.englishName, g.chineseName, g.iconPath));
            for (size_t i = 0; i < known->definitions.size(); ++i)
                addDefinition(new instructionDefinition(*known->definitions[i]),
                              known->groupIds.at(int(i)));
            return;
        }
    }
    QVector<int> groupIds;
    parseWorkbook(path, rz50Layout, groupIds);
    // Files outside the resources may change between loads, so they are parsed each time. A failed
    // read is not stored either, so the next load tries again.
    if (!builtIn || !m_lastError.isEmpty())
        return;
    auto read = std::make_shared<BuiltInCatalogue>();
    for (const instructionGroup *g : qAsConst(m_groups))
        read->groups.append({g->id(), g->englishName(), g->chineseName(), g->iconPath()});
    for (const instructionDefinition *d : qAsConst(m_definitions))
        read->definitions.push_back(std::make_unique<const instructionDefinition>(*d));
    read->groupIds = groupIds;
    // Taken only for the insertion, not for the parsing. Two threads may thus both parse the same
    // workbook; the later insertion replaces the earlier one.
    QMutexLocker lock(&g_builtInLock);
    g_builtIn.insert(key, std::move(read));
}

// Takes ownership of the definition. Where several share a name apart from case, the first one
// wins: after "MOV" and then "mov", both texts are listed and both lead to the first definition,
// though m_definitions holds the two.
void excelReader::addDefinition(instructionDefinition *def, int groupId)
{
    m_definitions.append(def);
    const QString text = def->mnemonic();
    const QString key = text.toCaseFolded();
    if (!m_byName.contains(key))
        m_byName.insert(key, def);
    if (!m_byText.contains(text)) {
        m_texts.append(text);
        m_byText.insert(m_texts.constLast(), m_byName.value(key));
    }
    // Without a group of that id the definition stays in the catalogue and can be found by name,
    // but belongs to no group.
    for (instructionGroup *g : qAsConst(m_groups)) {
        if (g->id() == groupId) {
            g->appendDefinition(def);
            break;
        }
    }
}

void excelReader::parseWorkbook(const QString &path, bool rz50Layout, QVector<int> &groupIds)
{
    const char *const function = rz50Layout ? "loadInsFile_RZ50" : "loadInsFile";
    tv::XlsWorkbook book;
    if (!book.open(path)) {
        m_lastError = book.errorString();
        SPDLOG_WARN("{} db open failed! {}", function, m_lastError.toStdString());
        return;
    }
    const QStringList sheets = book.sheetNames();

    // Groups: the first sheet named like All_Groups; rows from sheet row 1.
    for (int s = 0; s < sheets.size(); ++s) {
        if (!sheets.at(s).contains(QLatin1String("All_Groups"), Qt::CaseInsensitive))
            continue;
        const tv::XlsSheet &sheet = *book.sheetAt(s);
        if (sheet.columnCount() < 1)
            break;
        for (int row = 1; row < sheet.rowCount(); ++row) {
            const int id = wbcell::integer(sheet, row, 0);
            const QString english = wbcell::text(sheet, row, 1);
            // The first row without an English name or with a negative id ends the table; rows
            // after it are not read.
            if (english.isEmpty() || id < 0)
                break;
            m_groups.append(new instructionGroup(id, english, wbcell::text(sheet, row, 2),
                                                 wbcell::text(sheet, row, 3)));
        }
        break;
    }

    // Instructions: every GroupN sheet, in workbook order.
    const int fixedColumns = rz50Layout ? 23 : 22;
    const int countColumn = fixedColumns - 1;
    for (int s = 0; s < sheets.size(); ++s) {
        const QString &sheetName = sheets.at(s);
        // "All_Groups" itself contains "Group", so it has to be ruled out by name or its rows
        // would be read as instructions.
        if (!sheetName.contains(QLatin1String("Group"), Qt::CaseInsensitive) ||
            sheetName.contains(QLatin1String("All_Groups"), Qt::CaseInsensitive))
            continue;
        const tv::XlsSheet &sheet = *book.sheetAt(s);
        if (sheet.columnCount() < 2)
            continue;
        // Row 0 holds the column numbers, row 1 the headings.
        for (int row = 2; row < sheet.rowCount(); ++row) {
            if (wbcell::integer(sheet, row, 0) < 0)
                break;
            QStringList cells;
            cells.reserve(fixedColumns);
            for (int col = 0; col < fixedColumns; ++col) {
                // Columns 5 to 13 are kept as text. The others pass through an integer and back,
                // so the row parser receives plain whole numbers.
                if (col >= 5 && col <= 13)
                    cells.append(wbcell::text(sheet, row, col));
                else
                    cells.append(QString::number(wbcell::integer(sheet, row, col)));
            }
            if (cells.at(5).isEmpty())
                break;
            // Columns beyond the sheet hold nothing: a larger count is damage, bounded here.
            const int n = qMin(cells.at(countColumn).toInt(), sheet.columnCount() - fixedColumns);
            // With 22 fixed columns, a sheet of 25 columns and a stated count of 5, n is 3. On a
            // sheet narrower than the fixed part n is negative, and the list stays empty.
            QStringList items;
            for (int k = 0; k < n; ++k)
                items.append(wbcell::text(sheet, row, fixedColumns + k));
            auto *def = new instructionDefinition;
            if (rz50Layout)
                def->parseDefinitionRowRZ50(cells, items.join(QLatin1Char('&')));
            else
                def->parseDefinitionRow(cells, items.join(QLatin1Char('&')));
            const int groupId = cells.at(0).toInt();
            // Appended once for each definition and in the same order, since a later load pairs
            // the two lists by position.
            groupIds.append(groupId);
            addDefinition(def, groupId);
        }
    }
}
