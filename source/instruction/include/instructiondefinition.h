#pragma once

#include <QList>
#include <QRegExp>
#include <QString>
#include <QStringList>
#include <functional>

// One operand of an instruction, parsed from one item of the operand specification
// ("kind|devices$dataType#indexable", optionally "<pin" or ">pin" in the 23-column layout).
class operandDefinition
{
public:
    operandDefinition() = default;
    operandDefinition(int kind, const QString &devices, int dataType, bool indexable,
                      const QString &hint)
        : m_kind(kind)
        , m_devices(devices)
        , m_dataType(dataType)
        , m_indexable(indexable)
        , m_hint(hint)
    {}

    int kind() const { return m_kind; }           // register kind mask
    QString devices() const { return m_devices; } // accepted letters, "/"-separated
    int dataType() const { return m_dataType; }   // 0 none ... 6 FLOAT ARR
    bool indexable() const { return m_indexable; }
    QString hint() const { return m_hint; } // pin label (23-column layout)

private:
    int m_kind = 0;
    QString m_devices;
    int m_dataType = 0;
    bool m_indexable = false;
    QString m_hint;
};

// One instruction of the catalogue, filled from one row of a group sheet.
class instructionDefinition
{
public:
    instructionDefinition() = default;
    instructionDefinition(const instructionDefinition &other); // deep copy (OUT elements)
    instructionDefinition &operator=(const instructionDefinition &) = delete;
    ~instructionDefinition();

    // cells: the 22 (23) texts of columns 0..21 (0..22); spec: the operand items joined by "&".
    void parseDefinitionRow(const QStringList &cells, const QString &spec);
    void parseDefinitionRowRZ50(const QStringList &cells, const QString &spec);
    void parseOperandSpec(const QString &spec);
    void parseOperandSpecRZ50(const QString &spec);

    int groupId() const { return m_groupId; }
    int typeCode() const { return m_typeCode; }
    int stepCount() const { return m_stepCount; }
    int opcode() const { return m_opcode; }
    int width() const { return m_width; }
    int boxLineCount() const { return m_boxLineCount; }
    int operandCount() const { return m_operandCount; }
    int displayType() const { return m_displayType; }
    bool hasVariableOpcode() const { return m_hasVariableOpcode; }
    bool is32Bit() const { return m_is32Bit; }
    bool needsLogicPrefix() const { return m_needsLogicPrefix; }
    bool isAvailable() const { return m_isAvailable; }
    bool connectsToRail() const { return m_connectsToRail; }
    bool allowsPreceding() const { return m_allowsPreceding; }
    bool allowsFollowing() const { return m_allowsFollowing; }
    bool hasPulseForm() const { return m_hasPulseForm; }
    bool isOutputInstruction() const { return !m_allowsFollowing; }
    qint16 inputLineCount() const { return m_inputLineCount; }
    qint16 outputLineCount() const { return m_outputLineCount; }
    QString mnemonic() const { return m_mnemonic; }
    QString symbolText() const { return m_symbolText; }
    QString englishName() const { return m_englishName; }
    QString chineseName() const { return m_chineseName; }
    QString englishDescription() const { return m_englishDescription; }
    QString chineseDescription() const { return m_chineseDescription; }

    // Texts in the user's language at the time of the call.
    QString displayName() const;
    QString helpText() const;
    void picturePaths(QStringList &out) const;

    int operandListSize() const { return m_operands.size(); }
    const operandDefinition *operand(int i) const;
    int operandKind(int i) const;
    int operandType(int i) const;
    bool isOperandIndexable(int i) const;
    QString operandHelp(int i) const;
    QString operandTypeName(int i) const;
    bool acceptsVariableType(int i, const QString &typeName) const;
    bool isLibraryOperand(int operandIndex, const QString &text) const;
    bool isBasicInstruction() const;
    bool isMasterControl() const;

    // Operand checking of a ladder element: whether text is valid for operand index of
    // an element holding operands (a symbol already replaced by its address); a valid
    // text is rewritten to its normal form.
    bool checkOperands(const QStringList &operands, int index, QString &text) const;
    // The bit-group rule (K4M0) for operand index; rewrites text on success.
    bool checkBitGroupOperand(QString &text, const QRegExp &indexPattern, int index = 0) const;
    // The operand rule of CALL and CALLP: a subroutine name or a label.
    bool checkCallOperand(int index, QString &text) const;
    // The device letters of operand i ("/"-separated devices, empty parts kept).
    void operandRangeList(int i, QStringList &out) const;
    // One tooltip line per operand, by display type.
    void operandTooltips(QStringList &out) const;

    // Only for the private copies that OUT elements keep.
    void setPicturePaths(const QStringList &paths);
    void setWidth(int n) { m_width = n; }
    void setOperandCount(int n) { m_operandCount = n; }

    // Where the names of the program library come from (the program library dock
    // registers itself); without a source no text is a library entry.
    using LibraryNamesSource = std::function<void(QStringList &)>;
    static void setProgramLibraryNamesSource(LibraryNamesSource source);

private:
    void parseCommonCells(const QStringList &cells);
    void parseRow(const QStringList &cells, const QString &spec, bool rz50);
    void parseOperandItems(const QString &spec, bool rz50);
    void clearOperands();

    int m_groupId = 0;
    int m_typeCode = 0;
    int m_stepCount = 0;
    bool m_hasVariableOpcode = false;
    bool m_is32Bit = false;
    QString m_englishName;
    QString m_chineseName;
    QString m_mnemonic;
    int m_opcode = 0;
    QString m_englishDescription;
    QString m_chineseDescription;
    QString m_picturePath1;
    QString m_picturePath2;
    QString m_symbolText;
    int m_displayType = 0;
    bool m_needsLogicPrefix = false;
    bool m_isAvailable = false;
    int m_width = 1;
    int m_boxLineCount = 1;
    bool m_connectsToRail = false;
    bool m_allowsPreceding = false;
    bool m_allowsFollowing = false;
    bool m_hasPulseForm = false;
    int m_operandCount = 0;
    qint16 m_inputLineCount = 0;
    qint16 m_outputLineCount = 0;
    QList<operandDefinition *> m_operands; // owned
};

// One group of the catalogue (a folder of the instruction tree).
class instructionGroup
{
public:
    instructionGroup(int id, const QString &englishName, const QString &chineseName,
                     const QString &iconPath)
        : m_id(id)
        , m_englishName(englishName)
        , m_chineseName(chineseName)
        , m_iconPath(iconPath)
    {}

    int id() const { return m_id; }
    QString name() const; // in the user's language
    QString englishName() const { return m_englishName; }
    QString chineseName() const { return m_chineseName; }
    QString iconPath() const { return m_iconPath; }
    void appendDefinitions(QList<instructionDefinition *> &out) const { out.append(m_definitions); }
    const QList<instructionDefinition *> &definitions() const { return m_definitions; }
    void appendDefinition(instructionDefinition *definition) { m_definitions.append(definition); }

private:
    int m_id;
    QList<instructionDefinition *> m_definitions; // not owned
    QString m_englishName;
    QString m_chineseName;
    QString m_iconPath;
};
