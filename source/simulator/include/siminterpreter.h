#pragma once

#include "simbasic.h"
#include "simregistry.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>
#include <memory>
#include <vector>

// One scan of the compiled instruction list: program flow (jumps, calls, FOR..NEXT,
// MPS..MPP and MC..MCR blocks, step-ladder regions) is executed here, every other line
// goes to the handler registry. Lines are simplified and split once, when a program is
// prepared, not at every execution; the result of every scan is the same as walking the
// texts.

// How the walk treats one line.
enum class SimLineKind : std::uint8_t {
    Dispatch,
    Next,
    BranchRead,
    Mcr,
    For,
    Cj,
    Cjp,
    Call,
    Callp,
    Mps,
    Mc,
    Stl,
    SubroutineName,
    ProgramEnd
};

// What the walk does with a line, in one byte: for an ordinary line what dispatching it
// does (nothing, the handler, or one of the basic fast forms, in the order of
// BasicFastOp), else the program-flow kind.
enum class SimOpCode : std::uint8_t {
    Nothing,
    Handler,
    Resolved, // a basic bit instruction with its operand resolved at load
    LD,
    LDI,
    AND,
    ANI,
    OR,
    ORI,
    OUT,
    SET,
    RST,
    ANB,
    ORB,
    MPS,
    MRD,
    MPP,
    INV,
    Next,
    BranchRead,
    Mcr,
    For,
    Cj,
    Cjp,
    Call,
    Callp,
    MpsBlock,
    McBlock,
    Stl,
    End
};

// Which block a line opens or closes (MPS..MPP, MC..MCR).
enum class SimBlockMark : std::uint8_t { None, Mps, Mpp, Mc, Mcr };

// The decoded form of a line that the scan reads: operands resolved once at load.
struct SimOp
{
    SimOpCode code = SimOpCode::Nothing; // the walk
    SimOpCode act = SimOpCode::Nothing;  // dispatching the line (a block's lines, loop bodies)
    SimBlockMark mark = SimBlockMark::None;
    bool stepRelay = false;
    std::uint8_t *element = nullptr;
};

// What a line means to a step-ladder region.
enum class SimStepRole : std::uint8_t { Other, Out, Set, Rst, Ret, Refused };

struct SimLine
{
    QString text;       // as stored
    QString simplified; // white space collapsed
    QString mnemonic;
    QStringList operands;
    SimLineKind kind = SimLineKind::Dispatch;
    bool forbiddenInFor = false;       // STL, RET, MC, MCR, IRET, INT_...
    bool textIsSubroutineName = false; // the simplified line names a subroutine
    bool isLabel = false;              // LBL
    bool isSret = false;               // the simplified line is SRET
    SimStepRole stepRole = SimStepRole::Other;
    bool firstOperandIsStep = false; // the first operand names a step relay
    SimInstructionHandler handler = nullptr;
    BasicResolvedLine resolved;
};

// A prepared program: the lines in order, made with the subroutine names of the run.
class SimProgram
{
public:
    SimProgram(const QStringList &lines, const QStringList &subroutineNames);
    const QVector<SimLine> &lines() const { return m_lines; }
    int size() const { return m_lines.size(); }
    const SimLine &at(int i) const { return m_lines.at(i); }
    const SimOp *ops() const { return m_ops.data(); }

private:
    QVector<SimLine> m_lines;
    std::vector<SimOp> m_ops; // one per line
};

// The subroutine names of the project, handed over before a run (the scan thread never
// asks the workspace for them).
void setSimulatorSubroutineNames(const QStringList &names);
QStringList simulatorSubroutineNames();

// Stores the program (for named subroutine calls and the error step) and checks its
// structure; a fault reports program error 6630. The scan runs all the same.
void checkProgramStructure(const QStringList &lines);
// The program stored by the last structure check, prepared.
std::shared_ptr<const SimProgram> simulatorProgram();

bool executeProgram(const QStringList &lines, int base, const QString &name);
bool executeProgram(const SimProgram &program, int base, const QString &name);
void executeForNextBlock(const QList<QStringList> &body, int base);
bool executeNamedSubroutine(const QString &name, int depth);
int readFlowPulse(const QString &key, int condition);
void writeFlowPulse(const QString &key, int condition);
void resetSimulatorState();

// Step-ladder regions: from the STL line at index first to the RET that closes it;
// retIndex receives the RET's index.
bool executeStepLadderRegion(const QStringList &lines, int first, int base, int &retIndex);
void switchOffStepOutputs(const QList<int> &steps);
struct StepOutputRecord
{
    int step;
    int line; // index in the list being executed
    QStringList operands;
    int key; // instruction key of the OUT line
};
QList<StepOutputRecord> stepOutputRecords();

// A stop of the simulated controller: every walk, loop and call returns at the next
// line, however deeply nested. Cleared when the controller runs again.
void requestScanAbort(bool abort);
bool scanAbortRequested();
