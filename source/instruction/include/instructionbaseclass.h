#pragma once

#include <QList>
#include <QObject>
#include <QRegExp>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <functional>
#include <memory>

class QTimer;
class instructionDefinition;
struct VARIABLE;

// The addressed device or constant of one operand, or its index register.
struct DeviceAddr
{
    QString name;     // device letters ("M", "SD", "K", "E", "V"), or a text operand
    int number = 0;   // in the register's radix
    int kind = 0;     // register kind mask the operand is used with
    double value = 0; // value of an E constant
    int bit = 0;      // bit of a Dxy or SDxy operand
};

// The resolved form of one operand. Copies share device and index; the owner of the
// list deletes them together with the record.
struct OperandAddr
{
    QString form;
    QString text;
    DeviceAddr *device = nullptr;
    DeviceAddr *index = nullptr;
    int deviceSize = 0;
    int indexSize = 0;
};

// The object that stands in a ladder or code-area cell: one catalogue instruction with
// the operand texts of this use, one validity flag per operand, the data of a
// function-block call and the monitoring state. Made and destroyed only by the element
// factory of insModule; the subclasses only write the instruction-list line. Not a
// QObject: a project holds hundreds of thousands of them, and a QObject's private part
// is one more allocation for each to make, touch and free.
class instructionBaseClass
{
public:
    virtual ~instructionBaseClass();
    instructionBaseClass(const instructionBaseClass &) = delete;
    instructionBaseClass &operator=(const instructionBaseClass &) = delete;

    // A new element of the same definition with a copy of the operands (checked).
    instructionBaseClass *clone() const;
    instructionDefinition *definition() const { return m_definition; }
    int typeCode() const;

    // Instruction-list text. link 0: series form, 1: parallel form, other: load form.
    virtual QString getILText() const = 0;
    virtual QString getILTextByLink(int link) const = 0;
    QString makeILText(const QString &head) const;
    QString getOperandText() const;
    static QString blockText(int code);

    // Operands.
    QStringList operands() const { return m_operands; }
    virtual void setOperands(const QStringList &list);
    virtual void resetOperands(const QStringList &list);
    virtual void setOperand(int i, const QString &text);
    virtual void assignOperandFlags(const QList<bool> &flags);
    virtual void setParamOperand(int i, const QString &text, const QString &typeName);
    virtual void getOperands(QStringList &out) const;
    virtual QString getOperand(int i) const;
    virtual QString getSuggestedOperand(int i) const;
    virtual void getOperandFlags(QList<bool> &out) const;
    virtual bool isOperandValid(int i) const;
    virtual bool isAllOperandsValid() const;
    virtual void getResolvedOperands(QStringList &out) const;
    void setOperandFlags(bool a, bool b, bool c);
    void revalidateOperands();
    bool checkOperand(const QStringList &operands, int i, QString &text);

    // Function-block call (FB_CALL on the RZ50 family).
    QString paramName(int k) const;
    int operandTypes(int i) const;
    int paramDataType(int i) const;
    int boxLineCount() const;
    int inputLineCount() const;
    int outputLineCount() const;
    QString fbName() const;
    static bool checkFbCallOperands(QString &line, const QStringList &parts);

    // Device operands and program steps.
    static bool checkDeviceOperand(QString &text, int kindMask);
    static bool lookupInsType(const QString &operand, int &insType, const QString &mnemonic);
    static bool lookupInsType(QStringView operand, int &insType, const QString &mnemonic);
    int stepCount() const;

    // Monitoring: the devices an element reads, the variables the link polls and the
    // texts shown beside the operands.
    virtual void resetMonitor();
    virtual void getMonitorDevices(QList<DeviceAddr *> &out) const;
    virtual void getMonitorDevicesAndTexts(QList<DeviceAddr *> &out, QStringList &texts) const;
    virtual void getMonitorList(QList<VARIABLE> &out) const;
    virtual bool updateMonitor();
    virtual bool updateMonitorState();
    virtual void getOperandDevices(QList<DeviceAddr *> &out) const;
    virtual void getOperandDevicesAt(QList<DeviceAddr *> &out, int i) const;
    QString monitorText(int i, const OperandAddr &address) const;
    QString monitorTextForState(int i, const OperandAddr &address) const;
    void clearMonitorRecords();
    // Reads count values of a device area into a 4-byte buffer: from the controller
    // link while monitoring online, else from the simulator's device memory.
    static void readDeviceValue(const QString &letters, int number, int count, void *buffer);
    // Where offline values come from (the simulator registers its device memory).
    using DeviceReader = std::function<bool(const QString &, int, int, void *)>;
    static void setSimulatorDeviceReader(DeviceReader reader);
    // How long an edge contact shows its edge (200 ms; tests shorten it).
    static void setEdgePulseInterval(int ms);
    static int edgePulseInterval();

    // Shown monitor value texts, one per operand address.
    void getMonitorValues(QStringList &out) const;
    // Owned records built by the encoder for monitoring.
    QList<OperandAddr *> &operandAddrs();
    QTimer *pulseTimer() const;
    bool pulseExpired() const;

    // The note shown beside the element; few elements have one, so it lives in the
    // rarely used part.
    QString comment() const;
    void setComment(const QString &text);

    // Read and written directly by the grids, converters and painters. The step address,
    // the flag and the operand flags share one 8-byte word: a project holds millions of
    // elements, each a 32-byte block of the element pool.
    int stepAddress = 0;
    bool energised = false;

    // The rarely used part, known to the element's own sources only.
    struct Extra;

    // Elements come from the element pool (see elementpool_p.h).
    static void *operator new(std::size_t size);
    static void operator delete(void *block, std::size_t size);

private:
    // Beside the flag, in the same word (see flagCount), and whether the rarely used part
    // was made.
    quint8 m_flagCount : 7;
    quint8 m_hasExtra : 1;
    quint16 m_flagBits = 0;

public:
    // The edge pulse ran out (the pulse timer's timeout).
    void onTimtOut();

protected:
    // ops may be null (the horizontal line); check asks for each operand to be checked.
    instructionBaseClass(instructionDefinition *definition, const QStringList *ops, bool check);

    // The line of a contact of the given relation forms, and of a symbol element.
    QString relationText(int link, const char *load, const char *series,
                         const char *parallel) const;
    QString symbolILText(int link) const;

    instructionDefinition *m_definition;

private:
    QString monitorTextImpl(int i, const OperandAddr &address, bool forState) const;
    bool updateMonitorImpl(bool forState);
    void loadFbParams();
    bool isFbCall() const;

    // One validity flag per operand as the element filled them (none where it never
    // did): up to 16 inline, more (a function-block call) in the rarely used part.
    int flagCount() const;
    bool flagAt(int i) const;
    void setFlagAt(int i, bool valid);
    void appendFlag(bool valid);
    void removeLastFlag();
    void clearFlags();
    QList<bool> flagList() const;
    void setFlagList(const QList<bool> &flags);
    bool flagsApart() const { return m_flagCount == kFlagsApart; }

    QStringList m_operands;
    // What only monitoring, edge contacts, function-block calls and notes use lives apart,
    // in a table by element, made when first written: most elements never need it.
    Extra &ex();
    const Extra &ex() const;

    static const int kInlineFlags = 16;
    static const quint8 kFlagsApart = 0x7f;
};
