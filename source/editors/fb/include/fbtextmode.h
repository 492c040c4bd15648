#pragma once

#include "codearea.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>

namespace fbbody {
struct Network;
}
class CodeAreaModel;

class fbParamaterTable;
class instructionBaseClass;
struct CrossRefEntry;

// One function-block network as instruction-list text: the line forms the editor keeps
// (canonical, stored and compiled) and shows (display, tabs and symbol:address), the
// conversions between a network's grid and its lines, its check and its size. Works on
// the body's networks, not on their widgets, so a network that has no widget yet is
// converted like any other.
namespace fbtext {

struct Tr
{
    Q_DECLARE_TR_FUNCTIONS(fbCodeArea)
};

// Rewrites line into its canonical form; false (line unchanged, except for a missing
// EtherCAT name) when it is no valid line of a function-block network.
bool checkInstructionLine(QString &line, const fbParamaterTable *table);
// Rewrites line into its display form; false when invalid.
bool formatInstructionLine(QString &line, const fbParamaterTable *table);
// The same for a line that may already show symbol:address operands (checked as their
// addresses): the form a typed line takes when the cursor leaves it.
bool formatShownLine(QString &line, const fbParamaterTable *table);
// A network's text with every line that passes that check in its display form; the
// others, comments among them, as they stand.
QString shownText(const QString &text, const fbParamaterTable *table);
// Every operand replaced by its address (a symbol's, or a declared variable's local one).
QString resolveOperands(const QString &line, const fbParamaterTable *table);

// Program memory of one element, and of one line, in bytes (0: no instruction).
int elementByteSize(const instructionBaseClass *element);
int lineByteSize(const QString &line);
// 0 with error when an element is refused, 1 when the grid holds no instruction, 2 else.
int checkNetwork(const CodeAreaModel &grid, QString &error);
// The network's program memory in bytes in the given code mode.
int byteSize(const fbbody::Network &network, int codeMode);

// Whether a counted element (ladder) or line (instruction list) of the network has the
// mnemonic.
bool holdsMnemonic(const fbbody::Network &network, int codeMode, const QString &mnemonic);
// Where a byte offset inside the network lies: the element's row and column (ladder), or
// the text line (row; column 0). False when no element or line holds it.
bool positionOfOffset(const fbbody::Network &network, int codeMode, int offset, int &row,
                      int &column);

// The separator line the compile writes ahead of the network, with its title and note.
QString separatorLine(const fbbody::Network &network);

// The body's list as the program export file holds it, one text line per element: a
// separator's note lines follow it as comment lines that begin with noteLineMark, which
// the body's list loader puts back into the note (other readers skip them as comments).
QStringList exchangeLines(const QStringList &list);
extern const char noteLineMark[];

// The network prefix of conversion messages.
QString networkPrefix(int number);

// The lines of an instruction-list text in canonical form, comments and FEND left out;
// an error text for the first line that fails its check, empty when all pass.
QString collectInstructionLines(const QString &text, int number, const fbParamaterTable *table,
                                QStringList &lines);
// Rows laid out from lines by the converter (one empty row for none), the operands that
// name declared variables typed as the variables; false with the
// converter's errors, rows then one empty row. The caller owns the rows.
bool buildRows(const QStringList &lines, QList<codeAreaCells *> &rows, QStringList &errors,
               const fbParamaterTable *table = nullptr);
// The grid laid out from lines: no lines leave one empty row. False with the
// converter's errors (the grid then has one empty row).
bool layoutFromLines(CodeAreaModel &grid, const QStringList &lines, QStringList &errors,
                     const fbParamaterTable *table = nullptr);
// The grid's lines through the converter (tabs kept); false with its errors.
bool gridToLines(const CodeAreaModel &grid, QStringList &lines, QStringList &errors);
// The converter's errors as reported for network number.
QStringList converterErrors(const QStringList &errors, int number);

// Display text of canonical lines: tabs between tokens, symbol:address operands.
QString displayText(const QStringList &lines, const fbParamaterTable *table);
// Heights of a network's code area.
int ladderHeight(int rows);
int textHeight(int lines);

// How many consecutive devices operand k (from 0) of an instruction of type typeCode with
// count operands takes: 1, 2, 3 or 7.
int usageCode(int typeCode, int k, int count);
// The operand uses of a network's grid, one per operand of every element.
QList<CrossRefEntry> ladderReferences(const CodeAreaModel &grid);
// The operand uses of a network's instruction-list text: the line (from 0) as row, column 0.
// False when a line of two or more words names no instruction: the network
// then reports nothing.
bool textReferences(const QString &text, QList<CrossRefEntry> &uses);

// One network compiled: its lines with resolved operands appended to out; the grid is
// laid out again from them (ladder) or rebuilt from the text (instruction list). With a
// block name its operand uses go to the cross reference.
bool compileNetwork(fbbody::Network &network, int codeMode, int number,
                    const fbParamaterTable *table, QStringList &out, QStringList &errors,
                    const QString &block = QString());
// Ladder to instruction list: the network's text takes the display form of its lines.
bool convertToInstructionList(fbbody::Network &network, int number, const fbParamaterTable *table,
                              QStringList &errors);
// Instruction list to ladder: the grid is rebuilt from the text.
bool convertToLadder(fbbody::Network &network, int number, const fbParamaterTable *table,
                     QStringList &errors);
// Lines from outside (an upload, an import): the grid or the text takes them.
void setInstructionLines(fbbody::Network &network, int codeMode, const QStringList &lines,
                         QStringList &errors, const fbParamaterTable *table = nullptr);

} // namespace fbtext
