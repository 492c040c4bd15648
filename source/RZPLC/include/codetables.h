#pragma once

#include <QList>
#include <QString>

// The records of the four code tables of a configuration workbook. The workbook loader
// fills them; the machine-code generator (machineCode) holds and reads them.

// Kind of instruction word a basic instruction forms with an operand (INS_Type sheet).
enum InstructionKind {
    Not_Allowed_Ins = 0,
    Single_Word_Ins = 1,
    Double_Word_Ins = 2,
    Far_Word_Ins = 3,
    Application_Ins = 4,
};

// The code of a basic instruction for an operand of this device and number range.
struct MachineCodeEntry
{
    QString device;
    int min = 0;
    int max = 0;
    QString mnemonic;
    QString code; // as written in the sheet, e.g. "0x2000"; may be empty
};

struct InstructionTypeEntry
{
    QString device;
    int min = 0;
    int max = 0;
    QString mnemonic;
    int kind = 0; // InstructionKind
};

// Address offset of a device range in double-word instructions.
struct DoubleWordEntry
{
    QString device;
    int min = 0;
    int max = 0;
    int offset = 0;
};

// Operand type flags of an application-instruction operand of one device form.
struct ApplicationEntry
{
    QString device;
    bool isBit = false;
    bool rangeDependent = false; // min and max apply only when set
    int min = 0;
    int max = 0;
    int typeFlag1 = 0;
    int typeFlag2 = 0;
    int typeFlag3 = 0;
    int typeFlag4 = 0;
};

using MachineCodeTable = QList<MachineCodeEntry>;
using InstructionTypeTable = QList<InstructionTypeEntry>;
using DoubleWordTable = QList<DoubleWordEntry>;
using ApplicationTable = QList<ApplicationEntry>;
