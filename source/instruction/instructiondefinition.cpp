/*
 * Turns one row of instruction-table cells plus an operand spec string into an instruction's
 * properties and a list of operandDefinition objects it owns, then answers queries about them.
 * Both table layouts go through parseRow, which reads the shared leading cells, then the later
 * ones at a shifted offset, and rebuilds the operand list. Most per-operand queries fetch their
 * operand through operand(), whose range check lets them give a neutral result for a missing one.
 * Texts with language variants are picked at call time from currentLanguage(), and the source of
 * library names is one setting shared by all definitions.
 */
#include "instructiondefinition.h"

#include "globalstate.h"
#include "workbookcells.h"

#include <QtGlobal>

namespace {

// A function-local static is built on first use, so the source can be set or read from other
// static initialisers. It is returned by reference because the setter assigns through it.
instructionDefinition::LibraryNamesSource &librarySource()
{
    static instructionDefinition::LibraryNamesSource source;
    return source;
}

bool isChineseUi()
{
    return currentLanguage() == 1;
}

QString cellAt(const QStringList &cells, int i)
{
    // QStringList::value gives an empty string past the end, so a short row reads as empty text
    // here, as 0 in intCell and as false in flagCell.
    return cells.value(i);
}

int intCell(const QStringList &cells, int i)
{
    return cells.value(i).toInt();
}

bool flagCell(const QStringList &cells, int i)
{
    // Only the number 1 sets a flag; an empty cell, "2" or "true" all read as false.
    return cells.value(i).toInt() == 1;
}

// The text between two positions (exclusive); empty when they do not enclose anything.
QString between(const QString &item, int from, int to)
{
    // A marker that indexOf did not find arrives as -1 and ends here. For "2|D$2#1", from 1 and to
    // 3 give mid(2, 1), which is "D".
    if (from < 0 || to <= from)
        return QString();
    return item.mid(from + 1, to - from - 1);
}

} // namespace

// Copies each operand into a new object, because the destructor deletes the list and shared
// pointers would be deleted twice. The member list is written by hand, so a new field must be
// added here or copies will not carry it.
instructionDefinition::instructionDefinition(const instructionDefinition &other)
    : m_groupId(other.m_groupId)
    , m_typeCode(other.m_typeCode)
    , m_stepCount(other.m_stepCount)
    , m_hasVariableOpcode(other.m_hasVariableOpcode)
    , m_is32Bit(other.m_is32Bit)
    , m_englishName(other.m_englishName)
    , m_chineseName(other.m_chineseName)
    , m_mnemonic(other.m_mnemonic)
    , m_opcode(other.m_opcode)
    , m_englishDescription(other.m_englishDescription)
    , m_chineseDescription(other.m_chineseDescription)
    , m_picturePath1(other.m_picturePath1)
    , m_picturePath2(other.m_picturePath2)
    , m_symbolText(other.m_symbolText)
    , m_displayType(other.m_displayType)
    , m_needsLogicPrefix(other.m_needsLogicPrefix)
    , m_isAvailable(other.m_isAvailable)
    , m_width(other.m_width)
    , m_boxLineCount(other.m_boxLineCount)
    , m_connectsToRail(other.m_connectsToRail)
    , m_allowsPreceding(other.m_allowsPreceding)
    , m_allowsFollowing(other.m_allowsFollowing)
    , m_hasPulseForm(other.m_hasPulseForm)
    , m_operandCount(other.m_operandCount)
    , m_inputLineCount(other.m_inputLineCount)
    , m_outputLineCount(other.m_outputLineCount)
{
    for (const operandDefinition *op : other.m_operands)
        m_operands.append(new operandDefinition(*op));
}

instructionDefinition::~instructionDefinition()
{
    clearOperands();
}

void instructionDefinition::clearOperands()
{
    // qDeleteAll frees the objects but leaves their pointers in the list, so the clear must
    // follow. Pointers handed out earlier by operand() are invalid from here on.
    qDeleteAll(m_operands);
    m_operands.clear();
}

void instructionDefinition::parseCommonCells(const QStringList &cells)
{
    m_groupId = intCell(cells, 0);
    m_typeCode = intCell(cells, 1);
    m_stepCount = intCell(cells, 2);
    m_hasVariableOpcode = flagCell(cells, 3);
    m_is32Bit = flagCell(cells, 4);
    m_englishName = cellAt(cells, 5);
    m_chineseName = cellAt(cells, 6);
    m_mnemonic = cellAt(cells, 7);
    // This cell is hexadecimal text; toInt in base 10 would yield 0 as soon as it held a letter.
    m_opcode = static_cast<int>(wbcell::hexText(cellAt(cells, 8)));
    m_englishDescription = cellAt(cells, 9);
    m_chineseDescription = cellAt(cells, 10);
    m_picturePath1 = cellAt(cells, 11);
    m_picturePath2 = cellAt(cells, 12);
    m_symbolText = cellAt(cells, 13);
}

// The 23-column layout inserts the display type at column 14, shifts the later columns
// by one and has a box-line count where the classic layout has the width.
void instructionDefinition::parseRow(const QStringList &cells, const QString &spec, bool rz50)
{
    // With the offset, the logic-prefix flag is read from cell 14 or 15 and the operand count from
    // cell 21 or 22, the latter being the last of the 23 columns.
    const int o = rz50 ? 1 : 0;
    parseCommonCells(cells);
    if (rz50)
        m_displayType = intCell(cells, 14);
    m_needsLogicPrefix = flagCell(cells, 14 + o);
    m_isAvailable = flagCell(cells, 15 + o);
    m_width = rz50 ? 1 : intCell(cells, 16);
    m_boxLineCount = rz50 ? intCell(cells, 17) : 1;
    m_connectsToRail = flagCell(cells, 17 + o);
    m_allowsPreceding = flagCell(cells, 18 + o);
    m_allowsFollowing = flagCell(cells, 19 + o);
    m_hasPulseForm = flagCell(cells, 20 + o);
    m_operandCount = intCell(cells, 21 + o);
    // Runs after parseCommonCells because the warning for a malformed item prints m_mnemonic. For
    // type code 20 the list may then hold more operands than m_operandCount says: operand(1) can
    // still return one while acceptsVariableType(1, ...) refuses it.
    parseOperandItems(spec, rz50);
    // OUT lists the coil and the set value, but takes one operand unless given a second.
    if (m_typeCode == 20)
        m_operandCount = 1;
}

void instructionDefinition::parseDefinitionRow(const QStringList &cells, const QString &spec)
{
    parseRow(cells, spec, false);
}

void instructionDefinition::parseDefinitionRowRZ50(const QStringList &cells, const QString &spec)
{
    parseRow(cells, spec, true);
}

// Replaces only the operand list; m_operandCount keeps the value read from the row.
void instructionDefinition::parseOperandSpec(const QString &spec)
{
    parseOperandItems(spec, false);
}

void instructionDefinition::parseOperandSpecRZ50(const QString &spec)
{
    parseOperandItems(spec, true);
}

// Items "kind|devices$dataType#indexable"; the 23-column layout may end an item with
// "<" and an input pin label or ">" and an output pin label.
void instructionDefinition::parseOperandItems(const QString &spec, bool rz50)
{
    clearOperands();
    // Pin labels exist only in this layout, and the loop below increments the counts, so they must
    // start from zero on each parse.
    if (rz50) {
        m_inputLineCount = 0;
        m_outputLineCount = 0;
    }
    // Splitting an empty string with KeepEmptyParts would yield one empty item, and so a warning
    // and a bogus operand.
    if (spec.isEmpty())
        return;
    const QStringList items = spec.split(QLatin1Char('&'), Qt::KeepEmptyParts);
    for (const QString &item : items) {
        // For "2|D$2#1" the markers sit at 1, 3 and 5 and the size is 7, which equals both d + 4
        // and h + 2, so the item is well formed in the classic layout.
        const int p = item.indexOf(QLatin1Char('|'));
        const int d = item.indexOf(QLatin1Char('$'));
        const int h = item.indexOf(QLatin1Char('#'));
        // Kind of one or two digits; the classic layout also wants one-character type
        // and flag, the 23-column one only both markers.
        const bool badKind = p != 1 && p != 2;
        const bool malformed = rz50 ? (badKind || d < 0 || h < 0)
                                    : (badKind || item.size() != d + 4 || item.size() != h + 2);
        // A malformed item is logged but still appended with whatever could be read, so the
        // operands after it keep their index.
        if (malformed)
            qWarning("%s", qPrintable(m_mnemonic + QLatin1String("  ") + item));
        const int kind = item.left(p).toInt();
        const QString devices = between(item, p, d);
        const int dataType = between(item, d, h).toInt();
        const int l = rz50 ? item.indexOf(QLatin1Char('<')) : -1;
        const int g = rz50 ? item.indexOf(QLatin1Char('>')) : -1;
        QString flagText;
        QString hint;
        // In "2|D$2#1<EN" the "<" is at 7, so the flag is the "1" between 5 and 7 and the hint is
        // "EN". When both markers occur, "<" wins.
        if (l >= 1) {
            flagText = between(item, h, l);
            hint = item.mid(l + 1);
            ++m_inputLineCount;
        } else if (g >= 1) {
            flagText = between(item, h, g);
            hint = item.mid(g + 1);
            ++m_outputLineCount;
        } else if (h >= 0) {
            flagText = item.mid(h + 1);
        }
        m_operands.append(
            new operandDefinition(kind, devices, dataType, flagText.toInt() == 1, hint));
    }
}

QString instructionDefinition::displayName() const
{
    return isChineseUi() ? m_chineseName : m_englishDescription;
}

QString instructionDefinition::helpText() const
{
    return isChineseUi() ? m_chineseDescription : m_englishDescription;
}

void instructionDefinition::picturePaths(QStringList &out) const
{
    // Appends both paths even when empty, so that a caller can rely on two entries in the order
    // setPicturePaths reads them.
    out.append(m_picturePath1);
    out.append(m_picturePath2);
}

void instructionDefinition::setPicturePaths(const QStringList &paths)
{
    m_picturePath1 = paths.value(0);
    m_picturePath2 = paths.value(1);
}

// The definition keeps ownership; the pointer lasts until the next parse or the destructor.
const operandDefinition *instructionDefinition::operand(int i) const
{
    return (i >= 0 && i < m_operands.size()) ? m_operands.at(i) : nullptr;
}

int instructionDefinition::operandKind(int i) const
{
    const operandDefinition *op = operand(i);
    return op ? op->kind() : 0;
}

int instructionDefinition::operandType(int i) const
{
    const operandDefinition *op = operand(i);
    return op ? op->dataType() : 0;
}

bool instructionDefinition::isOperandIndexable(int i) const
{
    const operandDefinition *op = operand(i);
    return op && op->indexable();
}

QString instructionDefinition::operandHelp(int i) const
{
    const operandDefinition *op = operand(i);
    return op ? op->hint() : QString();
}

QString instructionDefinition::operandTypeName(int i) const
{
    const operandDefinition *op = operand(i);
    if (!op)
        return QString();
    switch (op->dataType()) {
    case 1: return QStringLiteral("BIT");
    case 2: return QStringLiteral("WORD");
    case 3: return QStringLiteral("DWORD");
    case 4: return QStringLiteral("FLOAT");
    case 5: return QStringLiteral("STRING");
    case 6: return QStringLiteral("FLOAT ARR");
    // Reached when the data type is not 1 to 6. The first operand of type codes 100 and 101 still
    // gets a label of its own.
    default:
        if (i == 0 && (m_typeCode == 100 || m_typeCode == 101))
            return QStringLiteral("SBR name");
        return QString();
    }
}

// Bounded by m_operandCount, not by the list size. Kind 1 takes only BOOL and kind 2 only WORD;
// any other kind, or an index without a parsed operand, takes everything except those two, so kind
// 4 accepts DWORD.
bool instructionDefinition::acceptsVariableType(int i, const QString &typeName) const
{
    if (i < 0 || i >= m_operandCount)
        return false;
    const bool isBool = typeName == QLatin1String("BOOL");
    const bool isWord = typeName == QLatin1String("WORD");
    if (const operandDefinition *op = operand(i)) {
        if (op->kind() == 1)
            return isBool;
        if (op->kind() == 2)
            return isWord;
    }
    return !isBool && !isWord;
}

bool instructionDefinition::isLibraryOperand(int operandIndex, const QString &text) const
{
    // The cheap prefix test comes first so that the name list is built only for likely candidates.
    // The final match is case-sensitive.
    if (operandIndex != 0 || !text.startsWith(QLatin1String("LIB_")))
        return false;
    QStringList names;
    if (const LibraryNamesSource &source = librarySource())
        source(names);
    else
        getProgramLibraryNames(names);
    return names.contains(text);
}

void instructionDefinition::setProgramLibraryNamesSource(LibraryNamesSource source)
{
    // Affects every definition at once. A source that tests false brings back
    // getProgramLibraryNames.
    librarySource() = std::move(source);
}

bool instructionDefinition::isBasicInstruction() const
{
    switch (m_typeCode) {
    case 100:
    case 101:
    case 106:
    case 107:
    case 108:
    case 109: return false;
    // The codes listed above are exceptions inside the range: 105 and 115 count as basic, 106 and
    // 116 do not.
    default: return m_typeCode <= 115;
    }
}

bool instructionDefinition::isMasterControl() const
{
    return m_typeCode == 25 || m_typeCode == 26;
}

QString instructionGroup::name() const
{
    return isChineseUi() ? m_chineseName : m_englishName;
}
