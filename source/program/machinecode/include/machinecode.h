#pragma once

#include "codetables.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class configHelper;
class instructionBaseClass;
class instructionDefinition;
struct OperandAddr;

// Holder of the four code tables of the current model's configuration workbook and
// the object of the machine-code encoding operations. One per process, owned by the
// controller model object.
class machineCode : public QObject
{
    Q_OBJECT
public:
    explicit machineCode(QObject *parent = nullptr);

    // Drops the tables held so far and takes over those of the load.
    void setConfigTables(configHelper *helper);

    const InstructionTypeTable &codeTable() const { return m_instructionTypes; }
    const InstructionTypeTable &instructionTypes() const { return m_instructionTypes; }
    const MachineCodeTable &machineCodes() const { return m_machineCodes; }
    const DoubleWordTable &doubleWordOffsets() const { return m_doubleWordOffsets; }
    const ApplicationTable &applicationTypes() const { return m_applicationTypes; }

    // Encoding. Each line encoder returns false, with the reason naming the line in
    // error, when the line cannot be encoded; the words of a failed line are not
    // appended.

    // One instruction-list line of a classic model.
    bool generateLine(const QString &line, QStringList &words, int &steps,
                      QString *error = nullptr) const;
    // One line of an RZ50-family model; constants go to the controller model object's pool.
    bool generateLineRZ50(const QString &line, QStringList &words, int &steps, QStringList &notes,
                          QString *error = nullptr) const;
    bool encodeOperandsRZ50(const instructionDefinition *definition, const QStringList &operands,
                            QStringList &words, QString *error = nullptr) const;

    QString basicCode(const instructionBaseClass *element, const QString &form, int number,
                      bool *found = nullptr) const;
    int instructionKind(const instructionBaseClass *element,
                        const QList<OperandAddr *> &operands) const;
    bool encodeWords(const instructionBaseClass *element, const QString &code,
                     const QList<OperandAddr *> &operands, QStringList &out,
                     QString *error = nullptr) const;
    bool bitAddressWord(const OperandAddr &operand, const QString &code, int kind,
                        QStringList &out) const;
    bool doubleWordAddressWord(const OperandAddr &operand, int kind, QStringList &out) const;
    bool wordAddressWord(const OperandAddr &operand, int kind, QString &out) const;
    int doubleWordOffset(const QString &device, int number) const;
    bool applicationOperandWords(const OperandAddr &operand, int kind, bool wide,
                                 QStringList &out) const;
    bool applicationTypeWords(const QString &form, int number, int kind, QList<qint32> &out) const;
    static void appendPadded(const QStringList &words, QStringList &out);

    // Annotation image: one text per address, its device code and 16 comment bytes.
    // The addresses whose comment is longer than 16 bytes, and so cut, go to cut.
    void generateNoteCode(const QStringList &comments, const QStringList &addresses,
                          QStringList &out, QStringList *cut = nullptr) const;
    static void noteDeviceCode(const QString &device, const QString &number, QString &out);

protected:
    InstructionTypeTable m_instructionTypes;
    MachineCodeTable m_machineCodes;
    DoubleWordTable m_doubleWordOffsets;
    ApplicationTable m_applicationTypes;
};

// "0" followed by the text.
QString prependZero(const QString &text);
// The text prefixed with "0" up to length characters (never cut), stored in out.
void padLeftWithZeros(const QString &text, int length, QString &out);
// The parameter image of the controller model object's system parameters: the words
// (lower-case hexadecimal, unpadded) and the three decimal capacity values.
void generateParameterCode(QStringList &words, QStringList &values);
