#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <QRegExp>

class excelReader;
class instructionBaseClass;
class instructionDefinition;
class instructionGroup;
struct OperandRename;

// The one place through which the rest of the system reaches the instruction catalogue
// of the current controller model. Lookups are linear scans in reading order; the first
// match wins and a failed lookup returns null. The element factory (the only maker and
// destroyer of ladder element objects) joins this facade.
class insModule
{
public:
    static void create();
    static insModule *instance();
    static void destroy();

    // Replaces the catalogue with that of the controller model object's current model.
    // No element, grid or dialog may hold a definition across this call.
    void loadInstructionTable();

    instructionDefinition *definitionByType(int typeCode) const;
    instructionDefinition *definitionByOpcode(int opcode) const;
    instructionDefinition *definitionByName(const QString &mnemonic) const; // case-insensitive
    instructionDefinition *definitionByName(QStringView mnemonic) const;
    void appendGroups(QList<instructionGroup *> &out) const;
    instructionGroup *groupById(int id) const;
    // Offered mnemonics (isAvailable) starting with prefix, case-insensitively.
    void mnemonicsStartingWith(const QString &prefix, QStringList &out) const;

    // Element factory: the only maker and destroyer of ladder element objects. The
    // caller owns what it gets until it hands it back to deleteElement.
    instructionBaseClass *createElement(instructionDefinition *definition,
                                        const QStringList &operands) const;
    instructionBaseClass *createElementByType(int typeCode, const QStringList &operands) const;
    instructionBaseClass *createElementUnchecked(instructionDefinition *definition,
                                                 const QStringList &operands) const;
    // The element with operandCount placeholders "????".
    instructionBaseClass *createPlaceholderElement(instructionDefinition *definition) const;
    void deleteElement(instructionBaseClass *&element) const;

    // Checks a typed instruction-list line and turns it into its normal form. On failure
    // errorCode (and, for a failing operand, errorPos) tell why; the callers preset
    // them to 21 and -1.
    bool checkInstructionText(QString &line, int *errorCode, int *errorPos) const;
    // The error code of a quoted text longer than 32 characters.
    static constexpr int TextTooLongError = 22;
    // The error code of an ASC text longer than its 8 characters.
    static constexpr int AsciiTooLongError = 23;
    // A normal form without its trailing comment: the instruction and operands an element
    // is made of.
    static QString instructionPart(const QString &checkedLine);
    // The first operand of a compiled line written as a name that is neither a device
    // the instruction takes nor a symbol of any table (a symbol renamed or removed after
    // the line was made); empty when every operand resolves. locals are names the
    // program declares itself (a function block's variables).
    QString unresolvedOperand(const QString &line, const QStringList &locals = {}) const;
    // The bit-group rule of the line check; tokenIndex is the one-based operand number.
    static bool checkBitGroupOperand(QString &operand, int *errorCode, int tokenIndex,
                                     int *errorPos, QRegExp indexPattern,
                                     const instructionDefinition *definition);

    const QList<instructionDefinition *> &definitions() const;
    // Why the catalogue is empty after the last load; empty when it loaded.
    QString lastLoadError() const;

private:
    insModule();
    ~insModule();
    insModule(const insModule &) = delete;
    insModule &operator=(const insModule &) = delete;

    bool checkZrstLine(const QStringList &tokens, int *errorCode) const;
    bool checkPrunLine(QString &line, const QStringList &tokens, int *errorCode,
                       int *errorPos) const;
    bool checkCallLine(QString &line, const QStringList &tokens, int *errorCode,
                       int *errorPos) const;
    bool checkLibLine(QString &line, const QStringList &tokens, int *errorCode) const;

    excelReader *m_reader;
};

// The rename over the operands of an element kept by its type code (an undo record, a
// clipboard copy): renameOperandList with the mnemonic of that type.
bool renameElementOperands(int typeCode, QStringList &operands, const OperandRename &rename);
