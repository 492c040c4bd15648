// Function-block networks as instruction-list text: line forms, conversions, check and
// size of one network.
#include "fbtextmode.h"

#include "codeareamodel.h"
#include "commonfunctions.h"
#include "ethercatpdolist.h"
#include "fbbody.h"
#include "fbparamatertable.h"
#include "globalstate.h"
#include "insmodule.h"
#include "instructionbaseclass.h"
#include "instructiondefinition.h"
#include "networkconversion.h"

#include <QRegularExpression>

namespace fbtext {

namespace {

// Null for an unknown mnemonic and also while there is no instruction module; each caller tests
// for it.
const instructionDefinition *definitionOf(const QString &mnemonic)
{
    const insModule *ins = insModule::instance();
    return ins ? ins->definitionByName(mnemonic) : nullptr;
}

// Expects upper case and compares the whole text, so a word followed by an operand is no match.
bool isKeyword(const QString &upper)
{
    static const QStringList words{QStringLiteral("ANB"), QStringLiteral("ORB"),
                                   QStringLiteral("MPS"), QStringLiteral("MRD"),
                                   QStringLiteral("MPP"), QStringLiteral("END")};
    return words.contains(upper);
}

// Tokens of a simplified line: a double-quoted text stays one token.
bool tokensOf(const QString &s, QStringList &tokens)
{
    tokens.clear();
    // Only a line with a quote can fail here; plain splitting at spaces has no error case.
    if (s.contains(QLatin1Char('"')))
        return splitInstructionLine(s, tokens);
    tokens = s.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return true;
}

// Operand i of def: a declared variable kept as typed, else a symbol's address, a quoted
// text as typed, anything else upper-cased; checked against the definition.
bool resolveOperand(const instructionDefinition *def, const QStringList &operands, int i,
                    const fbParamaterTable *table, QString &resolved, bool &isVariable)
{
    const QString typed = operands.at(i);
    QString name = typed;
    isVariable = false;
    if (table) {
        const QString type = fbParamaterTable::variableDataType(table, name);
        // A variable of the table wins over a symbol of the same name, and it is judged by its
        // type instead of by the address check below.
        if (!type.isEmpty()) {
            isVariable = true;
            resolved = typed;
            return def->acceptsVariableType(i, type);
        }
    }
    const QString address = symbolToAddress(typed);
    if (!address.isEmpty())
        resolved = address;
    else if (typed.startsWith(QLatin1Char('"')))
        resolved = typed;
    else
        resolved = typed.toUpper();
    QStringList all = operands;
    // The definition sees the whole operand list with this one resolved, the others still as
    // typed. The text passed beside it is a scratch copy, so the result stays what was resolved
    // above.
    all[i] = resolved;
    QString text = resolved;
    return def->checkOperands(all, i, text);
}

// The common part of the check and the display form.
bool checkLine(QString &line, const fbParamaterTable *table, bool display)
{
    // Works on a copy with single spaces. The line itself is rewritten on success, so after a
    // failure it still holds what was typed, except for the message of a missing PDO operand.
    QString s = line.simplified();
    if (s.isEmpty()) {
        // The check empties a line of blanks, which lets collectInstructionLines drop it by
        // isEmpty; the display form leaves it alone.
        if (!display)
            line.clear();
        return true;
    }
    if (line.startsWith(QLatin1String("//")))
        return true;
    QString comment;
    const int slashes = s.indexOf(QLatin1String("//"));
    if (slashes >= 0) {
        // Cut from the line as typed, so the spacing inside the comment survives the simplifying.
        comment = line.mid(line.indexOf(QLatin1String("//")));
        s = s.left(slashes).trimmed();
    }
    const QString upper = s.toUpper();
    if (upper == QLatin1String("TRAN"))
        return false;
    // These words take no operands, so the program form and the display form are the same.
    if (isKeyword(upper)) {
        line = upper;
        return true;
    }
    if (upper.startsWith(QLatin1String("FB_CALL"))) {
        QStringList parts;
        if (!tokensOf(s, parts))
            return false;
        QString checked;
        // The operands of a call are judged together, with the mnemonic as first part, not one by
        // one against a definition.
        if (!instructionBaseClass::checkFbCallOperands(checked, parts))
            return false;
        line = display ? QString(s).replace(QLatin1Char(' '), QLatin1Char('\t')) : s;
        return true;
    }
    const bool quoted = s.contains(QLatin1Char('"'));
    if (!quoted && (s.contains(QLatin1Char('[')) || s.contains(QLatin1Char(',')))) {
        static const QRegularExpression commas(QStringLiteral("\\s*,\\s*"));
        // Closing the spaces around commas keeps a list in one token: "D0 , D1" becomes "D0,D1". A
        // quoted line is left alone, since its commas may belong to the text.
        s.replace(commas, QStringLiteral(","));
    }
    QStringList tokens;
    if (!tokensOf(s, tokens) || tokens.isEmpty())
        return false;
    const instructionDefinition *def = definitionOf(tokens.first());
    if (!def)
        return false;
    QStringList out{tokens.first().toUpper()};
    const QStringList operands = tokens.mid(1);
    const int type = def->typeCode();
    int first = 0;
    if (!display && (type == 2100 || type == 2101)) {
        if (operands.size() <= 3) {
            first = operands.size();
        } else {
            // With more than three operands the first three are looked up as a group in the PDO
            // list and then taken as typed; only those after them go through the loop.
            const QString missing = EtherCatPdoList().unresolvedPdoOperand(operands);
            if (!missing.isEmpty()) {
                // The message leaves through the line itself, and collectInstructionLines prints
                // the line in its error.
                line = QStringLiteral("%1 %2 does not exist").arg(out.first(), missing);
                return false;
            }
            out << operands.mid(0, 3);
            first = 3;
        }
    }
    for (int i = first; i < operands.size(); ++i) {
        QString resolved;
        bool variable = false;
        if (!resolveOperand(def, operands, i, table, resolved, variable))
            return false;
        if (display && !variable) {
            // Types 2000 to 2099 pass the operand's help text along to the symbol search; the
            // others pass an empty scope.
            const QString scope = type >= 2000 && type <= 2099 ? def->operandHelp(i) : QString();
            const QString symbol = addressToSymbol(resolved, scope);
            // Gives the form "Start:X0". formatShownLine cuts it back to the part after the colon
            // before the next check.
            if (!symbol.isEmpty())
                resolved = symbol + QLatin1Char(':') + resolved;
        }
        out << resolved;
    }
    QString result;
    // Commas were closed up above, so an operand with one is a list; it goes back into brackets
    // with a space after each comma, as "[D0, D1]".
    if (!quoted && out.join(QLatin1Char(' ')).contains(QLatin1Char(','))) {
        result = out.first();
        const QChar sep = display ? QLatin1Char('\t') : QLatin1Char(' ');
        for (int i = 1; i < out.size(); ++i) {
            const QString &op = out.at(i);
            result +=
                sep +
                (op.contains(QLatin1Char(',')) ? QLatin1Char('[') + op + QLatin1Char(']') : op);
        }
        result.replace(QLatin1Char(','), QLatin1String(", "));
    } else if (display) {
        result = out.join(QLatin1Char(' '));
        // A blind replacement would put tabs inside the quoted text too.
        if (quoted)
            tabifyLine(result);
        else
            result.replace(QLatin1Char(' '), QLatin1Char('\t'));
    } else {
        result = out.join(QLatin1Char(' '));
    }
    if (!comment.isEmpty())
        result += display ? QLatin1Char('\t') + comment : comment;
    line = result;
    return true;
}

} // namespace

// On success the line holds the program form: single spaces, symbols replaced by addresses, and
// declared variables kept as typed.
bool checkInstructionLine(QString &line, const fbParamaterTable *table)
{
    return checkLine(line, table, false);
}

bool formatInstructionLine(QString &line, const fbParamaterTable *table)
{
    return checkLine(line, table, true);
}

// Makes formatting repeatable: a shown "Start:X0" is first cut to "X0" and then gets its symbol
// again from the current tables. The line may already have lost its symbols when this returns
// false, so a caller that wants the old text works on a copy.
bool formatShownLine(QString &line, const fbParamaterTable *table)
{
    if (line.contains(QLatin1Char(':')) && !line.contains(QLatin1Char('"'))) {
        QStringList tokens = line.simplified().split(QLatin1Char(' '));
        for (QString &t : tokens) {
            // A trailing comment's words are no operands: a colon there stays.
            if (t.startsWith(QLatin1String("//")))
                break;
            if (t.contains(QLatin1Char(':')))
                t = t.mid(t.lastIndexOf(QLatin1Char(':')) + 1);
        }
        line = tokens.join(QLatin1Char('\t'));
    }
    return formatInstructionLine(line, table);
}

// Refreshes the symbols of a whole text line by line. A line that fails its check stays exactly as
// it was, so nothing typed is lost, and the number of lines does not change.
QString shownText(const QString &text, const fbParamaterTable *table)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString &line : lines) {
        QString shown = line;
        if (!line.simplified().startsWith(QLatin1String("//")) && formatShownLine(shown, table))
            line = shown;
    }
    return lines.join(QLatin1Char('\n'));
}

// Unlike the check, this validates nothing: tokens that resolve to no address stay, and the
// mnemonic in front is never looked up. With a table the lookup goes through it, without one
// straight to the symbols.
QString resolveOperands(const QString &line, const fbParamaterTable *table)
{
    const QString s = line.simplified();
    QStringList tokens;
    if (!tokensOf(s, tokens) || tokens.isEmpty())
        return s;
    for (int i = 1; i < tokens.size(); ++i) {
        const QString address = table ? fbParamaterTable::localAddressOf(table, tokens.at(i))
                                      : symbolToAddress(tokens.at(i));
        if (!address.isEmpty())
            tokens[i] = address;
    }
    return tokens.join(QLatin1Char(' '));
}

int elementByteSize(const instructionBaseClass *element)
{
    const instructionDefinition *d = element ? element->definition() : nullptr;
    if (!d)
        return 0;
    // Two bytes a step. For types 20 and 120 the steps already cover one operand and each further
    // one adds 8 bytes: three operands add 3 * 8 - 8 = 16.
    int size = d->stepCount() * 2;
    if (d->typeCode() == 20 || d->typeCode() == 120)
        size += int(element->operands().size()) * 8 - 8;
    return size;
}

// The text counterpart of elementByteSize. The result 0 means the line counts nothing, be it
// empty, a comment or an unknown mnemonic, and callers skip it on that value.
int lineByteSize(const QString &line)
{
    QString s = line.simplified();
    if (s.isEmpty() || s.startsWith(QLatin1String("//")))
        return 0;
    const int slashes = s.indexOf(QLatin1String("//"));
    if (slashes >= 0)
        s.truncate(slashes);
    const QStringList words = s.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const instructionDefinition *d = words.isEmpty() ? nullptr : definitionOf(words.first());
    if (!d)
        return 0;
    int size = d->stepCount() * 2;
    // The words include the mnemonic, hence 16 where elementByteSize takes 8: a mnemonic with
    // three operands is 4 * 8 - 16 = 16 as well.
    if ((d->typeCode() == 20 || d->typeCode() == 120) && words.size() > 2)
        size += words.size() * 8 - 16;
    return size;
}

// Returns 0 with an error text at the first bad element, 1 for a grid without instructions and 2
// for one that can be converted. Callers depend on telling 1 from 2, because an empty network is
// no failure.
int checkNetwork(const CodeAreaModel &grid, QString &error)
{
    QStringList blocks, subroutines;
    // The name lists are fetched at most once a call, and only when an element needs them.
    bool blocksRead = false, subroutinesRead = false;
    bool instructions = false;
    for (int r = 0; r < grid.rowCount(); ++r) {
        for (int c = 0; c < CodeAreaModel::kColumns; ++c) {
            const codeAreaCell *cell = grid.cellAt(r, c);
            const instructionBaseClass *e = cell ? cell->element() : nullptr;
            if (!e)
                continue;
            const QString mnemonic = e->definition() ? e->definition()->mnemonic() : QString();
            // Returns 0 so that a refusal is a single statement. The texts are only marked for
            // translation where they stand and are translated here; row and column count from 0.
            const auto refuse = [&](const char *text) {
                error = Tr::tr(text).arg(r).arg(c).arg(mnemonic);
                return 0;
            };
            if (!e->isAllOperandsValid())
                return refuse(QT_TRANSLATE_NOOP(
                    "fbCodeArea", "Row [%1] column [%2] error: %3 instruction soft element "
                                  "error."));
            const int type = e->typeCode();
            const QStringList operands = e->operands();
            if (type == 120) {
                if (operands.isEmpty())
                    return refuse(QT_TRANSLATE_NOOP(
                        "fbCodeArea",
                        "Row [%1] column [%2] error: %3 instruction soft element error."));
                if (!blocksRead) {
                    getFunctionBlockNames(blocks);
                    blocksRead = true;
                }
                if (!blocks.contains(operands.first()))
                    return refuse(QT_TRANSLATE_NOOP(
                        "fbCodeArea", "Row [%1] column [%2] error: %3 function block is missing."));
            } else if (type == 100 || type == 101) {
                if (operands.isEmpty())
                    return refuse(QT_TRANSLATE_NOOP(
                        "fbCodeArea",
                        "Row [%1] column [%2] error: %3 instruction soft element error."));
                if (!subroutinesRead) {
                    getSubroutineNames(subroutines);
                    subroutinesRead = true;
                }
                // Only an operand that passes as a pointer label is looked up among the
                // subroutines.
                if (checkPointerLabel(operands.first()) && !subroutines.contains(operands.first()))
                    return refuse(QT_TRANSLATE_NOOP(
                        "fbCodeArea", "Row [%1] column [%2] error: %3 Subroutine is missing."));
            }
            // Elements with a type code of 0 or less are checked but do not make the network one
            // with instructions.
            if (type > 0)
                instructions = true;
        }
    }
    return instructions ? 2 : 1;
}

// Size of the elements alone; the separator is added by the callers. Text is summed by line, while
// a ladder also takes the step addresses into account.
int byteSize(const fbbody::Network &network, int codeMode)
{
    if (codeMode != 0) {
        int sum = 0;
        for (const QString &line : network.text.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            sum += lineByteSize(line);
        return sum;
    }
    if (!network.grid)
        return 0;
    const CodeAreaModel &grid = *network.grid;
    int sum = 0, end = 0;
    for (int r = 0; r < grid.rowCount(); ++r)
        for (int c = 0; c < CodeAreaModel::kColumns; ++c) {
            const codeAreaCell *cell = grid.cellAt(r, c);
            const instructionBaseClass *e = cell ? cell->element() : nullptr;
            if (!e || e->typeCode() <= 0)
                continue;
            const int size = elementByteSize(e);
            sum += size;
            // Follows the end of the element placed furthest. Elements of 4 and 6 bytes at steps 0
            // and 10 sum to 10 but end at 16, and 16 is returned; with both addresses still 0 the
            // sum of 10 wins.
            if (e->stepAddress >= end)
                end = e->stepAddress + size;
        }
    return std::max(sum, end);
}

namespace {

// The mnemonic of a counted instruction-list line, empty for a line that counts nothing.
QString lineMnemonic(const QString &line)
{
    const QString s = line.simplified();
    if (s.isEmpty() || s.startsWith(QLatin1String("//")))
        return QString();
    const QString word = s.section(QLatin1Char(' '), 0, 0);
    // Without slashes indexOf gives -1, and left(-1) returns the whole word. With them, a comment
    // written directly behind the mnemonic is cut off.
    const instructionDefinition *d = definitionOf(word.left(word.indexOf(QLatin1String("//"))));
    return d ? d->mnemonic() : QString();
}

} // namespace

// Compares the mnemonic of the definition found, not the word as typed. Only lines and elements
// with a definition can match, so comments that mention the mnemonic do not.
bool holdsMnemonic(const fbbody::Network &network, int codeMode, const QString &mnemonic)
{
    if (codeMode != 0) {
        for (const QString &line : network.text.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            if (lineByteSize(line) > 0 && lineMnemonic(line) == mnemonic)
                return true;
        return false;
    }
    if (!network.grid)
        return false;
    const CodeAreaModel &grid = *network.grid;
    for (int r = 0; r < grid.rowCount(); ++r)
        for (int c = 0; c < CodeAreaModel::kColumns; ++c) {
            const codeAreaCell *cell = grid.cellAt(r, c);
            const instructionBaseClass *e = cell ? cell->element() : nullptr;
            if (e && e->typeCode() > 0 && e->definition() &&
                e->definition()->mnemonic() == mnemonic)
                return true;
        }
    return false;
}

// The offset counts from the network's first element, after the separator. Row and column are
// written only when true is returned.
bool positionOfOffset(const fbbody::Network &network, int codeMode, int offset, int &row,
                      int &column)
{
    if (offset < 0)
        return false;
    if (codeMode != 0) {
        // Line numbers are those of the text: empty lines and comments count no bytes
        // but keep their place.
        const QStringList lines = network.text.split(QLatin1Char('\n'));
        int left = offset;
        for (int i = 0; i < lines.size(); ++i) {
            const int size = lineByteSize(lines.at(i));
            if (size <= 0)
                continue;
            if (left < size) {
                row = i;
                column = 0;
                return true;
            }
            left -= size;
        }
        return false;
    }
    if (!network.grid)
        return false;
    const CodeAreaModel &grid = *network.grid;
    for (int r = 0; r < grid.rowCount(); ++r)
        for (int c = 0; c < CodeAreaModel::kColumns; ++c) {
            const codeAreaCell *cell = grid.cellAt(r, c);
            const instructionBaseClass *e = cell ? cell->element() : nullptr;
            if (!e || e->typeCode() <= 0)
                continue;
            // Goes by the step address and not by a running sum, because the order of the cells
            // need not be the order of the program. An element of size 0 can never match.
            if (e->stepAddress <= offset && offset < e->stepAddress + elementByteSize(e)) {
                row = r;
                column = c;
                return true;
            }
        }
    return false;
}

// The title stays on the separator's own line and the note follows the line feed. A network with a
// title alone still ends in that line feed, which exchangeLines relies on.
QString separatorLine(const fbbody::Network &network)
{
    if (network.title.isEmpty() && network.note.isEmpty())
        return QStringLiteral("NET_DIV");
    return QStringLiteral("NET_DIV //") + network.title + QLatin1Char('\n') + network.note;
}

const char noteLineMark[] = "//NET_NOTE:";

// Splits each separator that carries a note into single lines: "NET_DIV //Pump" with a note of two
// lines becomes that first line and two lines starting with the note mark. Every other element
// passes unchanged.
QStringList exchangeLines(const QStringList &list)
{
    QStringList out;
    out.reserve(list.size());
    for (const QString &element : list) {
        if (!element.startsWith(QLatin1String("NET_DIV")) || !element.contains(QLatin1Char('\n'))) {
            out << element;
            continue;
        }
        const QStringList parts = element.split(QLatin1Char('\n'));
        out << parts.first();
        // A title-only network's separator ends in its line feed: no note line then.
        if (parts.size() == 2 && parts.last().isEmpty())
            continue;
        for (int i = 1; i < parts.size(); ++i)
            out << QLatin1String(noteLineMark) + parts.at(i);
    }
    return out;
}

QString networkPrefix(int number)
{
    return QStringLiteral("Network%1").arg(number);
}

// Appends the lines the converter can take and returns an empty string, or returns the message for
// the first bad line. Lines ahead of that one are then already in the list, so a caller must not
// use it after an error.
QString collectInstructionLines(const QString &text, int number, const fbParamaterTable *table,
                                QStringList &lines)
{
    const QStringList all = text.split(QLatin1Char('\n'));
    for (int i = 0; i < all.size(); ++i) {
        QString line = all.at(i);
        // Captures the line by reference, so the message shows it as it stands at the failure,
        // including a text that the check wrote into it.
        const auto invalid = [&] {
            return networkPrefix(number) + QStringLiteral(", ") +
                   Tr::tr("Invalid ins: Line [%1] %2").arg(i + 1).arg(line);
        };
        // Reduces the shown "symbol:address" to the address, since the check resolves plain
        // operands; quoted texts keep their colons.
        if (line.contains(QLatin1Char(':'))) {
            QStringList tokens;
            if (!tokensOf(line.simplified(), tokens))
                return invalid();
            for (QString &t : tokens)
                if (t.contains(QLatin1Char(':')) && !t.startsWith(QLatin1Char('"')) &&
                    !t.startsWith(QLatin1String("//")))
                    t = t.mid(t.lastIndexOf(QLatin1Char(':')) + 1);
            line = tokens.join(QLatin1Char('\t'));
        }
        // An end instruction typed alone on a line is passed over, so it reaches neither the grid
        // nor the compiled lines.
        if (line.simplified().toUpper() == QLatin1String("FEND"))
            continue;
        if (!checkInstructionLine(line, table))
            return invalid();
        // Comments and empty lines pass the check but are no input for the converter.
        if (!line.isEmpty() && !line.startsWith(QLatin1String("//")))
            lines << line;
    }
    return QString();
}

namespace {

// An operand that names a variable of the table takes the variable's type.
void typeVariables(const QList<codeAreaCells *> &rows, const fbParamaterTable *table)
{
    if (!table)
        return;
    for (const codeAreaCells *row : rows)
        for (codeAreaCell *cell : *row) {
            instructionBaseClass *e = cell ? cell->element() : nullptr;
            // Elements of type 120 keep their operands untouched.
            if (!e || e->typeCode() == 120)
                continue;
            const QStringList operands = e->operands();
            for (int i = 0; i < operands.size(); ++i) {
                QString name = operands.at(i);
                const QString type = fbParamaterTable::variableDataType(table, name);
                if (!type.isEmpty())
                    e->setParamOperand(i, name, type);
            }
        }
}

} // namespace

// The rows belong to the caller afterwards, on failure too, when one fresh empty row is left. The
// list is cleared without deleting what it held, so it has to come in empty or with rows owned
// elsewhere.
bool buildRows(const QStringList &lines, QList<codeAreaCells *> &rows, QStringList &errors,
               const fbParamaterTable *table)
{
    rows.clear();
    // The converter gets one row to start from, and a network without lines keeps it as its whole
    // grid.
    rows << codeAreaGridKind::newRow();
    if (lines.isEmpty())
        return true;
    codeAreaGrid in(&rows);
    QStringList spaced = lines;
    for (QString &line : spaced)
        line.replace(QLatin1Char('\t'), QLatin1Char(' '));
    if (!in.listToNetwork(spaced, errors)) {
        // Rows the converter filled before it failed are freed here, so no half-built network gets
        // out.
        for (codeAreaCells *row : qAsConst(rows))
            codeAreaGridKind::deleteRow(row);
        rows.clear();
        rows << codeAreaGridKind::newRow();
        return false;
    }
    // The converter leaves empty rows after an empty result.
    while (rows.size() > 1) {
        bool empty = true;
        for (const codeAreaCell *cell : qAsConst(*rows.last()))
            empty = empty && !cell->element() && cell->links() == 0;
        if (!empty)
            break;
        codeAreaGridKind::deleteRow(rows.takeLast());
    }
    // Needs the finished rows, since the types are set on the elements the converter made.
    typeVariables(rows, table);
    return true;
}

// The grid takes over the new rows whatever the result, so after a failure it holds a single empty
// row. A caller that must keep the old network on failure builds the rows aside, as
// convertToLadder does.
bool layoutFromLines(CodeAreaModel &grid, const QStringList &lines, QStringList &errors,
                     const fbParamaterTable *table)
{
    QList<codeAreaCells *> rows;
    const bool ok = buildRows(lines, rows, errors, table);
    grid.adoptRows(rows);
    // A box on the last rows reaches below them (the PID wizard's box ends a network):
    // the rows it covers are added, or the network is laid out shorter than the box and
    // its lower inputs are not drawn.
    const int built = grid.rowCount();
    int needed = built;
    for (int r = 0; r < built; ++r)
        for (int c = 0; c < CodeAreaModel::kColumns; ++c)
            needed = std::max(needed, r + CodeAreaModel::spanOf(grid.cellAt(r, c)->element()));
    while (grid.rowCount() < needed)
        grid.appendRow();
    for (int r = 0; r < built; ++r)
        for (int c = 0; c < CodeAreaModel::kColumns; ++c) {
            const int span = CodeAreaModel::spanOf(grid.cellAt(r, c)->element());
            // Starts at the first added row: for that box at row 3 of 4, k runs from 1 to 4 and
            // covers rows 4 to 7. Built rows stay as the converter left them.
            for (int k = std::max(1, built - r); k < span; ++k)
                grid.cellAt(r + k, c)->setCovered(true);
        }
    return ok;
}

bool gridToLines(const CodeAreaModel &grid, QStringList &lines, QStringList &errors)
{
    codeAreaGrid out;
    const bool listed = out.networkToList(grid.rows());
    QStringList converted;
    // takeLines comes first in the test so that it runs in either case: it delivers the lines
    // after a success and the messages after a failure.
    if (!out.takeLines(converted) || !listed) {
        errors = converted;
        return false;
    }
    lines = converted;
    return true;
}

QStringList converterErrors(const QStringList &errors, int number)
{
    // Even without any message from the converter the caller gets one line, so a failure is never
    // reported as an empty list.
    if (errors.isEmpty())
        return {networkPrefix(number)};
    QStringList out = errors;
    out[0] = networkPrefix(number) + QLatin1Char(',') + out.first();
    return out;
}

// Writes both directions the same way: a symbol gets its address behind it, an address its symbol
// in front, both as "symbol:address". Variables of the table, quoted texts and tokens that start a
// comment stay as they are.
QString displayText(const QStringList &lines, const fbParamaterTable *table)
{
    QStringList shown;
    for (const QString &line : lines) {
        QStringList tokens = line.split(QLatin1Char('\t'));
        // A line that came without tabs is split at spaces, unless it is quoted, where a space may
        // belong to the text.
        if (tokens.size() == 1 && !line.contains(QLatin1Char('"')))
            tokens = line.split(QLatin1Char(' '));
        const instructionDefinition *d = tokens.isEmpty() ? nullptr : definitionOf(tokens.first());
        const bool motion = d && d->typeCode() >= 2000 && d->typeCode() <= 2099;
        for (int i = 1; i < tokens.size(); ++i) {
            const QString t = tokens.at(i);
            if (t.startsWith(QLatin1String("//")) || t.startsWith(QLatin1Char('"')))
                continue;
            QString name = t;
            if (table && !fbParamaterTable::variableDataType(table, name).isEmpty())
                continue;
            const QString address = symbolToAddress(t);
            if (!address.isEmpty()) {
                tokens[i] = t + QLatin1Char(':') + address;
                continue;
            }
            const QString symbol =
                addressToSymbol(t, motion && d ? d->operandHelp(i - 1) : QString());
            if (!symbol.isEmpty())
                tokens[i] = symbol + QLatin1Char(':') + t;
        }
        shown << tokens.join(QLatin1Char('\t'));
    }
    return shown.join(QLatin1Char('\n'));
}

int ladderHeight(int rows)
{
    // Two rows give 2 * 72 + 37 = 181; the lower bound holds for a count of 0.
    return std::max(36, rows * 72 + 36 + 1);
}

int textHeight(int lines)
{
    // Three lines give 3 * 18 + 22 = 76; no lines would give 22 and are raised to 36.
    return std::max(36, lines * 18 + 22);
}

// Chooses the code by type t, operand index k and number of operands: type 300 with three operands
// gives 1, 1 and 3, while type 1000 gives 3 from the fourth operand on. Both the ladder and the
// text references use it, so a network reports the same codes in either mode.
int usageCode(int t, int k, int count)
{
    const bool last = k == count - 1;
    if (((t >= 300 && t <= 307) || (t >= 600 && t <= 603)) && last)
        return 3;
    if (t >= 412 && t <= 415 && last)
        return 2;
    if (((t == 1000 || t == 1001) && k > 2) || (t >= 1002 && t <= 1007) ||
        (t >= 1008 && t <= 1011 && k == 0) || (t >= 1012 && t <= 1015 && k == 1))
        return 3;
    if (t >= 1016 && t <= 1019)
        return 7;
    if ((t == 1020 || t == 1021) && k == 1)
        return 2;
    return 1;
}

QList<CrossRefEntry> ladderReferences(const CodeAreaModel &grid)
{
    return grid.crossReferences(usageCode);
}

// Gathers one entry per operand. An operand-bearing line with an unknown mnemonic empties the list
// and returns false, so a caller never gets part of the uses.
bool textReferences(const QString &text, QList<CrossRefEntry> &uses)
{
    static const QRegularExpression commas(QStringLiteral("\\s*,\\s*"));
    uses.clear();
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        QString s = lines.at(i).simplified();
        // A comment line holds no uses, whatever its words.
        if (s.startsWith(QLatin1String("//")))
            continue;
        s.replace(commas, QStringLiteral(","));
        const QStringList tokens = s.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // A mnemonic alone uses nothing and is not even looked up, so it cannot make the call
        // fail.
        if (tokens.size() < 2)
            continue;
        const instructionDefinition *d = definitionOf(tokens.first());
        if (!d) {
            uses.clear();
            return false;
        }
        // A trailing comment holds no operands.
        int count = 0;
        // The count stops at the comment because usageCode treats the last operand specially;
        // counting comment words would shift which one is last.
        while (count + 1 < tokens.size() && !tokens.at(count + 1).startsWith(QLatin1String("//")))
            ++count;
        for (int k = 0; k < count; ++k) {
            QString operand = tokens.at(k + 1);
            // The view shows symbol:address; a symbol typed alone counts as its address.
            if (operand.contains(QLatin1Char(':')) && !operand.startsWith(QLatin1Char('"')))
                operand = operand.mid(operand.lastIndexOf(QLatin1Char(':')) + 1);
            else if (const QString address = symbolToAddress(operand); !address.isEmpty())
                operand = address;
            CrossRefEntry use;
            // Lists were closed up to survive the split at spaces and get the space after the
            // comma back.
            use.operand = operand.replace(QLatin1Char(','), QLatin1String(", "));
            use.typeCode = d->typeCode();
            // The line's start, where a double click puts the cursor; shown as the status
            // bar counts it.
            use.row = i;
            use.column = 0;
            use.shownFromOne = true;
            use.operandKind = d->operandKind(k);
            use.deviceCount = usageCode(d->typeCode(), k, count);
            uses << use;
        }
    }
    return true;
}

// Appends the network's program lines to out. Text is checked, laid out as a test and sent from
// its own lines; a ladder is checked, converted to lines and laid out again from them. References
// are fed only when a block name is given.
bool compileNetwork(fbbody::Network &network, int codeMode, int number,
                    const fbParamaterTable *table, QStringList &out, QStringList &errors,
                    const QString &block)
{
    if (!network.grid)
        network.grid = std::make_unique<CodeAreaModel>();
    CodeAreaModel &grid = *network.grid;
    if (codeMode != 0) {
        QStringList lines;
        const QString error = collectInstructionLines(network.text, number, table, lines);
        if (!error.isEmpty()) {
            errors << error;
            return false;
        }
        QStringList found;
        // Lines can be valid one by one and still form no network. Nothing is added to out before
        // this succeeds.
        if (!layoutFromLines(grid, lines, found, table)) {
            errors << converterErrors(found, number);
            return false;
        }
        for (const QString &line : qAsConst(lines))
            out << resolveOperands(line, table);
        QList<CrossRefEntry> uses;
        if (!block.isEmpty() && textReferences(network.text, uses))
            feedCrossReference(block, uses, true, number);
        return true;
    }
    QString error;
    const int check = checkNetwork(grid, error);
    if (check == 0) {
        errors << networkPrefix(number) + QStringLiteral(", ") + error;
        return false;
    }
    // A ladder without instructions is no error: it adds no lines and its grid is reduced to one
    // empty row.
    if (check == 1) {
        QStringList none;
        layoutFromLines(grid, {}, none);
        network.height = ladderHeight(grid.rowCount());
        return true;
    }
    QStringList lines, found;
    if (!gridToLines(grid, lines, found)) {
        errors << converterErrors(found, number);
        return false;
    }
    // Works on copies, as the unresolved lines are still needed for the layout, which has to show
    // operands as they were entered.
    for (const QString &line : qAsConst(lines))
        out << resolveOperands(QString(line).replace(QLatin1Char('\t'), QLatin1Char(' ')), table);
    // The grid is replaced by the layout of its own lines, which can change the number of rows, so
    // the height is set after it.
    if (!layoutFromLines(grid, lines, found, table)) {
        errors << networkPrefix(number) << found;
        return false;
    }
    network.height = ladderHeight(grid.rowCount());
    if (!block.isEmpty())
        feedCrossReference(block, ladderReferences(grid), true, number);
    return true;
}

// Sets the text and height from the grid and leaves the grid in place. On an error neither has
// been touched yet.
bool convertToInstructionList(fbbody::Network &network, int number, const fbParamaterTable *table,
                              QStringList &errors)
{
    if (!network.grid)
        network.grid = std::make_unique<CodeAreaModel>();
    QString error;
    const int check = checkNetwork(*network.grid, error);
    if (check == 0) {
        errors << networkPrefix(number) + QLatin1Char(',') + error;
        return false;
    }
    QStringList lines;
    // An empty ladder skips the conversion and becomes an empty text with the least height, 36.
    if (check == 2) {
        QStringList found;
        if (!gridToLines(*network.grid, lines, found)) {
            errors << converterErrors(found, number);
            return false;
        }
    }
    network.text = displayText(lines, table);
    network.height = textHeight(lines.size());
    return true;
}

// The reverse of convertToInstructionList. Comments and empty lines are not collected, so they do
// not come back from the ladder.
bool convertToLadder(fbbody::Network &network, int number, const fbParamaterTable *table,
                     QStringList &errors)
{
    if (!network.grid)
        network.grid = std::make_unique<CodeAreaModel>();
    QStringList lines;
    const QString error = collectInstructionLines(network.text, number, table, lines);
    if (!error.isEmpty()) {
        errors << error;
        return false;
    }
    // The grid is rebuilt aside so that a failure leaves the network as it was.
    QList<codeAreaCells *> rows;
    QStringList found;
    if (!buildRows(lines, rows, found, table)) {
        // buildRows leaves a fresh row even on failure, and without adoptRows no grid would free
        // it.
        for (codeAreaCells *row : qAsConst(rows))
            codeAreaGridKind::deleteRow(row);
        errors << converterErrors(found, number);
        return false;
    }
    // From here on the grid owns the rows; the text is given up only now that the ladder is
    // complete.
    network.grid->adoptRows(rows);
    network.text.clear();
    network.height = ladderHeight(network.grid->rowCount());
    return true;
}

// Fills a network from program lines in either mode. In ladder mode a failed layout is reported
// through errors, yet the grid, text and height are still set, leaving an empty network.
void setInstructionLines(fbbody::Network &network, int codeMode, const QStringList &lines,
                         QStringList &errors, const fbParamaterTable *table)
{
    if (!network.grid)
        network.grid = std::make_unique<CodeAreaModel>();
    if (codeMode == 0) {
        QStringList found;
        if (!layoutFromLines(*network.grid, lines, found, table))
            errors << found;
        network.text.clear();
        network.height = ladderHeight(network.grid->rowCount());
        return;
    }
    QStringList shown;
    // Iterates over copies, since each line is changed to tabs. The lines are taken without a
    // check and get no symbols here.
    for (QString line : lines) {
        if (line.contains(QLatin1Char('"')))
            tabifyLine(line);
        else
            line.replace(QLatin1Char(' '), QLatin1Char('\t'));
        shown << line;
    }
    network.text = shown.join(QLatin1Char('\n'));
    network.height = textHeight(shown.size());
}

} // namespace fbtext
