#pragma once

#include <QString>
#include <QStringList>

#include <type_traits>

// Free helpers shared by nearly every subsystem. They keep no state of their own
// (the work folder excepted, see workFolder) and run on the calling thread.

// File system; paths may use "/" or "\" separators.
bool ensurePath(const QString &path);
bool isDir(const QString &path);
bool isFile(const QString &path);
bool removeFile(const QString &path);
bool removeDirRecursively(const QString &path);

class QFileDevice;
// Writes all of data, retrying after a short write, so that a failure leaves the
// system's reason in the device's error. Files the user keeps are written through
// tv::SafeFile (safefile.h) instead.
bool writeFully(QFileDevice &file, const QByteArray &data);

// The folder for this process's temporary files, ending in "/". It lies in a private
// per-user folder ("Tolvex-<uid>" under the temporary location, mode 0700, owned by
// the user) and is a per-process subfolder of it, so that files with fixed names
// ("temp.xls", "MachineCode.tmp", ...) never meet another process's files. Created
// on demand; a failed creation is not reported here (writers then fail).
QString workFolder();
// The private per-user folder that holds the per-process work folders, ending in "/".
QString userWorkFolder();
// Removes this process's work folder with everything in it (called at shutdown).
bool removeWorkFolder();
// Removes the work folders that processes no longer running left behind (a save
// killed half-way leaves its staging files there); entries that are not such a
// folder are left alone. Called at start-up; returns how many were removed.
int removeAbandonedWorkFolders();

// count characters of "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"; empty for count <= 0.
QString randomString(int count);

// Instruction-list tokenizer: mnemonic first, then the operands; a double-quoted text
// stays one token with its inner spacing. False on an unpaired quote or a closing
// quote followed by anything but a blank; tokens then hold the state reached.
bool splitInstructionLine(const QString &line, QStringList &tokens);
// One rename of the programs' operands: a symbol or address (every operand that names it)
// or a program, whose name an operand holds only as the called name of CALL, CALLP and
// FB_CALL; a device or constant written alike is no use of the program.
struct OperandRename
{
    QString oldText;
    QString newText;
    bool programName = false;

    bool isNoop() const { return oldText.isEmpty() || newText.isEmpty() || oldText == newText; }
    // True when operand i of an instruction with that mnemonic is a use of the old name.
    bool covers(const QString &mnemonic, int i) const;
};
// The rename over an element's operand list (index 0 the first operand): the texts that
// name the old name (any letter case; "lamp:Y0" by its name) take the new one. False,
// with the list unchanged, when none does.
bool renameOperandList(const QString &mnemonic, QStringList &operands, const OperandRename &rename);
// The rename over an instruction line. Only the operand words change, each in its place:
// the line's spacing, a comment line and a trailing "//" comment stay as written.
bool renameOperandInLine(QString &line, const OperandRename &rename);
// Every operand that names oldText, as a symbol rename does.
bool renameOperandInLine(QString &line, const QString &oldText, const QString &newText);
// The records an undo command keeps follow a rename of the programs, so that neither its
// undo nor its redo writes the old name back.
class OperandRecords
{
public:
    virtual void renameOperands(const OperandRename &rename) = 0;

protected:
    ~OperandRecords() = default;
};
// Every command of an undo stack (and of its macros) that keeps operand records.
template <class Stack>
void renameUndoRecords(const Stack &stack, const OperandRename &rename)
{
    using Command = std::remove_cv_t<std::remove_pointer_t<decltype(stack.command(0))>>;
    const auto visit = [&rename](const Command *c, const auto &self) -> void {
        if (auto *r = dynamic_cast<OperandRecords *>(const_cast<Command *>(c)))
            r->renameOperands(rename);
        for (int i = 0; i < c->childCount(); ++i)
            self(c->child(i), self);
    };
    for (int i = 0; i < stack.count(); ++i)
        visit(stack.command(i), visit);
}
// The line as a use of operand text (tokens one blank apart, symbols without their
// address), or empty when no operand of the line names it.
QString operandUseInLine(const QString &line, const QString &text);
// Searching an instruction line in its normalized form (tokens one blank apart). With
// wholeTokens a hit begins and ends at a token's edge (a blank, or the colon between a
// symbol and its address), so that device X1 is not found inside X10 nor MOV inside
// MOVP; a comment line ("//...") is free text and matches
// anywhere. The next hit at or after from, the last one starting at or before from
// (-1 from the end), -1 when there is none or the text is empty.
int indexOfInstructionText(const QString &normalizedLine, const QString &text, int from,
                           Qt::CaseSensitivity cs, bool wholeTokens);
int lastIndexOfInstructionText(const QString &normalizedLine, const QString &text, int from,
                               Qt::CaseSensitivity cs, bool wholeTokens);
// The normalized line with every hit (as above) replaced, left to right, each once.
QString replaceInstructionText(const QString &normalizedLine, const QString &text,
                               const QString &replacement, Qt::CaseSensitivity cs,
                               bool wholeTokens);
// Every blank outside double quotes becomes a tab; the length is kept.
void tabifyLine(QString &line);
// True when the operand is a label name, false when it is a pointer number (P12, P12V3).
bool checkPointerLabel(const QString &operand);
// The text with all white space removed.
QString removeWhitespace(const QString &text);

// Serial ports of the computer, in the platform's enumeration order, names as the
// system gives them; appended to ports (nothing is removed or sorted).
void serialPortNames(QStringList &ports);
// The name of the port with that enumeration index; false beyond the last port.
bool serialPortAt(int index, QString &name);
