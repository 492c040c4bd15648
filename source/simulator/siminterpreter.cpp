/*
 * Runs a ladder program line by line on the simulated devices. Texts are first prepared into a
 * SimProgram; runLines() then walks its operations, executes plain lines itself and hands loops,
 * branch blocks, calls and step ladders to helpers that tell it where to go on. The helpers run
 * the lines inside their blocks through dispatchAt(). The logic accumulator, the pulse memory and
 * the step output records are shared by these walks. Subroutine names have to be set before
 * checkProgramStructure(), which stores the whole program that named calls search. A walk returns
 * false after a fault that ends it, and true when it finishes or is stopped.
 */
#include "siminterpreter.h"

#include "simdevicememory.h"
#include "simerrors.h"
#include "siminstructionframe.h"
#include "simoperands.h"
#include "simtimer.h"

#include <QMap>
#include <atomic>
#include <limits>
#include <vector>

namespace {

// Read whenever a SimProgram is built, so a change of names does not alter programs that are
// already prepared.
QStringList g_subroutineNames;
std::shared_ptr<const SimProgram> g_wholeProgram;
QMap<QString, int> g_flowPulse;
// Calls push the accumulator before the callee runs and pop it afterwards, so the caller's
// condition survives and nested calls unwind in order.
std::vector<std::uint8_t> g_accumulatorSaveStack;
int g_subroutineCallDepth = 0;
// Pointer subroutines running inside one another (a function calling a function).
int g_pointerCallDepth = 0;
constexpr int kMaxPointerCallDepth = 16;
// OUT lines that ran inside an active step, kept across scans so that their outputs can be reset
// once the step is left.
QList<StepOutputRecord> g_stepOutputRecords;
// Atomic, so that another thread can ask for the stop while a scan is running.
std::atomic<bool> g_scanAbort{false};

constexpr int kMaxMpsDepth = 12;
// The outer loop counts as the first level, so a seventh FOR nested inside the others is refused.
constexpr int kMaxForDepth = 6;
constexpr int kMaxCallDepth = 5;

const QString kMpp = QStringLiteral("MPP");
const QString kMps = QStringLiteral("MPS");
const QString kMc = QStringLiteral("MC");
const QString kMcr = QStringLiteral("MCR");
const QString kP63 = QStringLiteral("P63");

// The flow mnemonics are tested before the subroutine names, so a subroutine that shares one of
// these words is still treated as the flow instruction.
SimLineKind kindOf(const QString &m, const QStringList &names)
{
    struct Entry
    {
        const char *mnemonic;
        SimLineKind kind;
    };
    static const Entry kFlow[] = {
        {"NEXT", SimLineKind::Next},      {"MPP", SimLineKind::BranchRead},
        {"MRD", SimLineKind::BranchRead}, {"MCR", SimLineKind::Mcr},
        {"FOR", SimLineKind::For},        {"CJ", SimLineKind::Cj},
        {"CJP", SimLineKind::Cjp},        {"CALL", SimLineKind::Call},
        {"CALLP", SimLineKind::Callp},    {"MPS", SimLineKind::Mps},
        {"MC", SimLineKind::Mc},          {"STL", SimLineKind::Stl},
    };
    for (const Entry &e : kFlow) {
        if (m == QLatin1String(e.mnemonic))
            return e.kind;
    }
    if (names.contains(m, Qt::CaseInsensitive))
        return SimLineKind::SubroutineName;
    // Both tests look at the beginning of the word, so any interrupt section header and any
    // mnemonic that starts with FEND ends the walk.
    if (m.startsWith(QLatin1String("INT_")) || m.startsWith(QLatin1String("FEND")))
        return SimLineKind::ProgramEnd;
    return SimLineKind::Dispatch;
}

// Dispatching one line: its handler with a copy of its operands, or its fast form.
inline void dispatchAt(const SimProgram &p, int at, int key)
{
    // Uses act, whereas runLines() uses code. Inside a block or loop a flow line is therefore run
    // by its own instruction and does not open a new walk.
    const SimOp &o = p.ops()[at];
    switch (o.act) {
    case SimOpCode::Nothing: break;
    case SimOpCode::Handler: {
        const SimLine &l = p.at(at);
        l.handler(l.operands, key);
        break;
    }
    case SimOpCode::Resolved: {
        const SimLine &l = p.at(at);
        runBasicResolvedOp(l.resolved, l.operands, key);
        break;
    }
    default:
        // The two enumerations are converted by their distance from LD, which works only while
        // their members stand in the same order.
        runBasicFastOp(BasicFastOp(int(o.act) - int(SimOpCode::LD) + int(BasicFastOp::LD)),
                       o.element, o.stepRelay);
        break;
    }
}

// Between two lines: true when the walk has to end (a stop request).
inline bool stopBetweenLines()
{
    // A cleared run flag ends one walk and is set again at once, so the next walk can start.
    if (!interpreterRunFlag()) {
        setInterpreterRunFlag(true);
        return true;
    }
    // The abort flag is not reset here. It stays set while nested walks return, so the outer ones
    // end as well.
    if (g_scanAbort.load(std::memory_order_relaxed))
        return true;
    deviceMemoryYieldPoint();
    return false;
}

inline bool aborted()
{
    return g_scanAbort.load(std::memory_order_relaxed);
}

bool runLines(const SimProgram &p, int first, int end, int base, const QString &name);
bool runStepLadder(const SimProgram &p, int first, int end, int stl, int base, int &ret);

// The LBL line after index i (and, when asked, before it) that the operand names.
int findLabel(const SimProgram &p, int first, int end, int i, const QString &operand, bool backward)
{
    const auto matches = [&](int j) {
        const SimLine &l = p.at(first + j);
        if (!l.isLabel || l.operands.isEmpty())
            return false;
        QString jump = operand;
        QString label = l.operands.at(0);
        return jumpTargetMatches(jump, label);
    };
    // Indices count from first. Lines after i are searched before those ahead of it, so with
    // duplicate labels the nearest following one wins; an i of -1 searches the whole range.
    const int n = end - first;
    for (int j = i + 1; j < n; ++j) {
        if (matches(j))
            return j;
    }
    if (backward) {
        for (int j = 0; j < i; ++j) {
            if (matches(j))
                return j;
        }
    }
    return -1;
}

// The NEXT that closes the FOR at index i; reports the loop's structure faults.
bool collectFor(const SimProgram &p, int first, int end, int i, int &next)
{
    // Looks ahead without running anything, so a structure fault is reported before the first
    // round. A nested FOR raises the depth and its NEXT lowers it again, so the result is the NEXT
    // of this loop and not of an inner one.
    int depth = 1;
    for (int j = i + 1; j < end - first; ++j) {
        const SimLine &l = p.at(first + j);
        if (l.kind == SimLineKind::For) {
            if (++depth > kMaxForDepth) {
                reportProgramError(6620);
                return false;
            }
        } else if (l.forbiddenInFor) {
            reportProgramError(6619);
            return false;
        } else if (l.kind == SimLineKind::Next) {
            if (--depth == 0) {
                next = j;
                return true;
            }
        }
    }
    reportProgramError(6622);
    return false;
}

// Runs the body between the FOR line at forAt and the NEXT line at nextAt.
void runForBlock(const SimProgram &p, int forAt, int nextAt, int base)
{
    if (p.ops()[forAt].code != SimOpCode::For)
        return;
    const SimLine &head = p.at(forAt);
    QString operand = head.operands.value(0);
    unsigned char b[4] = {0, 0, 0, 0};
    int count = 0;
    if (parseConstantOperand(operand, 2, b)) {
        count = int(std::uint32_t(b[0]) | (std::uint32_t(b[1]) << 8) | (std::uint32_t(b[2]) << 16) |
                    (std::uint32_t(b[3]) << 24));
    } else {
        operand = head.operands.value(0);
        readOperandValue(operand, 2, 1, b);
        // A count from a device is a signed 16-bit number: 0xFFFF is -1 and is raised to 1 below.
        // A count of zero or less therefore still runs the body once.
        count = std::int16_t(std::uint16_t(b[0] | (b[1] << 8)));
    }
    if (count < 1)
        count = 1;
    const int last = nextAt - forAt;
    for (int round = 0; round < count; ++round) {
        int nesting = 0;
        int nestedAt = 0;
        // Starts at 1 and stops before last, so neither the FOR nor the NEXT line itself is
        // dispatched.
        for (int k = 1; k < last; ++k) {
            if (aborted())
                return;
            const SimOpCode code = p.ops()[forAt + k].code;
            setErrorStepIndex(base + k);
            // A nested loop is passed over until its NEXT brings nesting back to 0 and is then run
            // as a whole by recursion. Its lines must not be dispatched on the way, or they would
            // run one extra time.
            if (nesting == 0) {
                if (code == SimOpCode::For) {
                    nesting = 1;
                    nestedAt = k;
                } else {
                    dispatchAt(p, forAt + k, base + k);
                }
            } else {
                if (code == SimOpCode::For)
                    ++nesting;
                else if (code == SimOpCode::Next)
                    --nesting;
                if (nesting == 0)
                    runForBlock(p, forAt + nestedAt, forAt + k, nestedAt);
            }
            deviceMemoryYieldPoint();
        }
    }
}

// An MPS..MPP or MC..MCR block from index i: every line dispatched; next gets the index
// after the closing line.
bool runBlock(const SimProgram &p, int first, int end, int i, int base, SimBlockMark open,
              SimBlockMark close, int limit, int tooDeep, int unclosed, int &next)
{
    // Goes up at each opening line and down at each closing one. MPS, MPS, MPP, MPP gives 1, 2, 1,
    // 0, and the block ends after the last line has been dispatched.
    int depth = 0;
    const SimOp *ops = p.ops() + first;
    for (int j = i; j < end - first; ++j) {
        const SimBlockMark mark = ops[j].mark;
        if (mark == open) {
            if (++depth > limit) {
                reportProgramError(tooDeep);
                return false;
            }
        } else if (mark == close) {
            --depth;
        }
        dispatchAt(p, first + j, base + j);
        if (depth == 0) {
            next = j + 1;
            return true;
        }
        if (aborted()) {
            // Pointing past the last line makes runLines() finish normally, so an abort is not
            // mistaken for an unclosed block.
            next = end - first;
            return true;
        }
        deviceMemoryYieldPoint();
    }
    reportProgramError(unclosed);
    return false;
}

bool conditionFor(bool pulse, const QString &name, int i)
{
    const int condition = logicAccumulator & 1;
    if (!pulse)
        return condition == 1;
    const QString key = QStringLiteral("%1_%2").arg(name).arg(i);
    // The read has to come first, because it registers an unknown key and returns 0 for it; the
    // write changes known keys only. A condition that is already on at its first evaluation
    // therefore counts as an edge.
    const int previous = readFlowPulse(key, condition);
    writeFlowPulse(key, condition);
    return condition == 1 && previous != 1;
}

bool callPointer(const SimProgram &p, int first, int end, int i, const QString &operand,
                 const QString &name)
{
    int k = findLabel(p, first, end, i, operand, false);
    if (k < 0 && (first > 0 || end < p.size())) {
        // A subroutine calling another one: the callee lies outside the caller's own lines.
        k = findLabel(p, 0, p.size(), -1, operand, false);
        // The label index now counts from the start of the program, so the bounds have to change
        // with it before they are used for the SRET search and the run.
        if (k >= 0) {
            first = 0;
            end = p.size();
        }
    }
    if (k >= 0) {
        // Pointer subroutines may call each other or themselves; without this limit such a cycle
        // would recurse until the native stack ran out.
        if (g_pointerCallDepth >= kMaxPointerCallDepth) {
            reportOperationError(6702);
            return false;
        }
        int s = -1;
        // The first SRET from the label on closes the subroutine. If there is none, nothing is run
        // and no fault is reported at this place.
        for (int j = k; j < end - first && s < 0; ++j) {
            if (p.at(first + j).isSret)
                s = j;
        }
        if (s >= 0) {
            g_accumulatorSaveStack.push_back(logicAccumulator);
            ++g_pointerCallDepth;
            runLines(p, first + k, first + s + 1, k, name);
            --g_pointerCallDepth;
            logicAccumulator = g_accumulatorSaveStack.back();
            g_accumulatorSaveStack.pop_back();
        }
    }
    // P63 is reported even when a label was found and run. Any other pointer without a label is
    // passed over, and the caller goes on with its next line.
    if (operand == kP63) {
        reportOperationError(6701);
        return false;
    }
    return true;
}

bool callNamed(const QString &operand)
{
    g_accumulatorSaveStack.push_back(logicAccumulator);
    // The depth is raised before the callee runs and lowered after it, also when it fails, so a
    // refused call does not use up a level for later ones.
    const bool ok = executeNamedSubroutine(operand, ++g_subroutineCallDepth);
    logicAccumulator = g_accumulatorSaveStack.back();
    g_accumulatorSaveStack.pop_back();
    --g_subroutineCallDepth;
    return ok;
}

bool runLines(const SimProgram &p, int first, int end, int base, const QString &name)
{
    const int n = end - first;
    // Has to come before the loop, which reads its first operation without a bounds check.
    if (n <= 0)
        return true;
    if (!interpreterRunFlag()) {
        setInterpreterRunFlag(true);
        return true;
    }
    const SimOp *ops = p.ops() + first;
    int i = 0;
    for (;;) {
        const SimOp &o = ops[i];
        // Set before the line runs, so a fault reported while it runs is attributed to it.
        setErrorStepIndex(base + i);
        int next = i + 1;
        switch (o.code) {
        case SimOpCode::Nothing: break;
        case SimOpCode::Handler: {
            const SimLine &l = p.at(first + i);
            l.handler(l.operands, base + i);
            break;
        }
        case SimOpCode::Resolved: {
            const SimLine &l = p.at(first + i);
            runBasicResolvedOp(l.resolved, l.operands, base + i);
            break;
        }
        case SimOpCode::LD: simacc::load(*o.element); break;
        case SimOpCode::LDI: simacc::load(!*o.element); break;
        case SimOpCode::AND: simacc::andBit(*o.element); break;
        case SimOpCode::ANI: simacc::andBit(!*o.element); break;
        case SimOpCode::OR: simacc::orBit(*o.element); break;
        case SimOpCode::ORI: simacc::orBit(!*o.element); break;
        case SimOpCode::OUT: fastOut(o.element, o.stepRelay); break;
        case SimOpCode::SET: fastSet(o.element, o.stepRelay); break;
        case SimOpCode::RST: fastRst(o.element, o.stepRelay); break;
        case SimOpCode::ANB: simacc::andBlock(); break;
        case SimOpCode::ORB: simacc::orBlock(); break;
        case SimOpCode::MPS: simacc::pushBranch(); break;
        case SimOpCode::MRD: simacc::readBranch(); break;
        case SimOpCode::MPP: simacc::popBranch(); break;
        case SimOpCode::INV: simacc::invert(); break;
        // The helpers for loops and blocks consume the closing lines that belong to them, so a
        // NEXT, MPP, MRD or MCR that arrives here has no opening line.
        case SimOpCode::Next: reportProgramError(6621); return false;
        case SimOpCode::BranchRead: reportProgramError(6614); return false;
        case SimOpCode::Mcr: reportProgramError(6623); return false;
        case SimOpCode::For: {
            int at = 0;
            if (!collectFor(p, first, end, i, at))
                return false;
            runForBlock(p, first + i, first + at, base + i);
            next = at + 1;
            break;
        }
        case SimOpCode::Cj:
        case SimOpCode::Cjp: {
            if (!conditionFor(o.code == SimOpCode::Cjp, name, i))
                break;
            const QString operand = p.at(first + i).operands.value(0);
            // A jump may also go backwards. The walk continues after the label line; without a
            // matching label it simply goes on with the next line.
            const int target = findLabel(p, first, end, i, operand, true);
            if (target >= 0)
                next = target + 1;
            if (operand == kP63) {
                reportOperationError(6701);
                return false;
            }
            break;
        }
        case SimOpCode::Call:
        case SimOpCode::Callp: {
            if (!conditionFor(o.code == SimOpCode::Callp, name, i))
                break;
            const QString operand = p.at(first + i).operands.value(0);
            if (operand.startsWith(QLatin1Char('P'))) {
                if (!callPointer(p, first, end, i, operand, name))
                    return false;
            } else if (!callNamed(operand)) {
                return false;
            }
            break;
        }
        case SimOpCode::MpsBlock:
            if (!runBlock(p, first, end, i, base, SimBlockMark::Mps, SimBlockMark::Mpp,
                          kMaxMpsDepth, 6613, 6615, next))
                return false;
            break;
        case SimOpCode::McBlock:
            // MC blocks have no practical nesting limit, so the 0 given as the code for too deep a
            // nesting is not reported.
            if (!runBlock(p, first, end, i, base, SimBlockMark::Mc, SimBlockMark::Mcr,
                          std::numeric_limits<int>::max(), 0, 6624, next))
                return false;
            break;
        case SimOpCode::Stl: {
            int ret = 0;
            if (!runStepLadder(p, first, end, i, base, ret))
                return false;
            // Resumes after the RET line. An aborted ladder returns its last index, which puts
            // next at the end of the range.
            next = ret + 1;
            break;
        }
        case SimOpCode::End: return true;
        }
        i = next;
        // The end is tested first, so a stop request that arrives during the last line is left for
        // the next walk.
        if (i >= n || stopBetweenLines())
            return true;
    }
}

// --- step ladders -------------------------------------------------------------------

bool runStepLadder(const SimProgram &p, int first, int end, int stl, int base, int &ret)
{
    setInsideStepLadder(true);
    // Holds the active steps of the latest group of consecutive STL lines, and stlCount the length
    // of that group. If S20 is on and S21 is off, STL S20 followed by STL S21 gives one active
    // step out of two, so allActive is false and the lines that follow are skipped.
    QList<int> steps;
    int stlCount = 0;
    bool allActive = false;
    bool switchOffPending = false;
    bool resetSeen = false;
    int lastStep = 0;
    // Every way out of the ladder has to clear the inside flag, and this one does it for the
    // faults reported here.
    const auto fail = [](int code) {
        reportProgramError(code);
        setInsideStepLadder(false);
        return false;
    };
    const int n = end - first;
    for (int j = stl; j < n; ++j) {
        const SimLine &l = p.at(first + j);
        const SimStepRole role = l.stepRole;
        if (l.kind == SimLineKind::Stl) {
            if (l.operands.size() != 1 || !l.operands.at(0).startsWith(QLatin1Char('S')))
                continue;
            // The outputs of a step that was left are switched off at the next STL or RET, so the
            // remaining lines of its branch still run in this scan. This has to precede the
            // clearing of steps, which still names the old group.
            if (switchOffPending)
                switchOffStepOutputs(steps);
            if (++stlCount == 1)
                steps.clear();
            if (readStepState(l.operands.at(0), lastStep)) {
                logicAccumulator |= 1;
                steps.append(lastStep);
            } else {
                logicAccumulator = 0;
                if (stlCount == 1) {
                    // A step left other than by a transfer: its timers stop, keeping values.
                    for (const StepOutputRecord &r : qAsConst(g_stepOutputRecords)) {
                        if (r.step == lastStep)
                            resetStepOutput(r.operands, r.key, false);
                    }
                }
            }
            switchOffPending = false;
            allActive = steps.size() == stlCount;
            continue;
        }
        if (l.kind == SimLineKind::For) {
            int at = 0;
            if (!collectFor(p, first, end, j, at)) {
                setInsideStepLadder(false);
                return false;
            }
            runForBlock(p, first + j, first + at, j);
            // Continues with the line after the NEXT, since runForBlock() has already handled the
            // body.
            j = at;
            continue;
        }
        if (role == SimStepRole::Refused)
            return fail(6626);
        if (role == SimStepRole::Ret) {
            if (switchOffPending)
                switchOffStepOutputs(steps);
            setInsideStepLadder(false);
            ret = j;
            return true;
        }
        // Any other line ends the group, so the next STL starts a new one.
        stlCount = 0;
        if (allActive) {
            dispatchAt(p, first + j, base + j);
            const bool transfer =
                role == SimStepRole::Out || role == SimStepRole::Set || role == SimStepRole::Rst;
            // Handles a transfer: an OUT, SET or RST whose one operand is a step relay, taken up
            // only when a transfer was requested while the line ran.
            if (l.operands.size() == 1 && l.firstOperandIsStep && transfer &&
                stepTransferRequested()) {
                if (role == SimStepRole::Rst)
                    resetSeen = true;
                // lastStep now becomes the step named by this line. For SET S21 inside STL S20,
                // steps holds 20 and lastStep is 21, so S20 is written 0 and S21 stays on. After
                // an RST the whole group is cleared, the named step included.
                const int on = readStepState(l.operands.at(0), lastStep);
                if (on || resetSeen) {
                    const unsigned char zero[4] = {0, 0, 0, 0};
                    for (int s : qAsConst(steps)) {
                        if (resetSeen || s != lastStep)
                            simulatorWriteDevice(QStringLiteral("S"), s, 1, zero);
                    }
                    resetSeen = false;
                    switchOffPending = true;
                }
            }
            if (role == SimStepRole::Out && !l.operands.isEmpty() && !l.firstOperandIsStep) {
                bool known = false;
                // The same line runs on every scan while its step is active; without this search
                // the list would grow by one record each time.
                for (const StepOutputRecord &r : qAsConst(g_stepOutputRecords)) {
                    if (r.step == lastStep && r.line == j && r.operands == l.operands) {
                        known = true;
                        break;
                    }
                }
                // The key is the one the line was dispatched with, so a later reset reaches the
                // state that belongs to this line.
                if (!known)
                    g_stepOutputRecords.append({lastStep, j, l.operands, base + j});
            }
        }
        if (aborted()) {
            setInsideStepLadder(false);
            // Makes the caller's next index the end of the range, so its walk stops too.
            ret = n - 1;
            return true;
        }
        deviceMemoryYieldPoint();
    }
    // The lines ran out before a RET was found.
    return fail(6627);
}

} // namespace

// --- prepared programs --------------------------------------------------------------

namespace {
// Checks the distance between the first and last fast form only. An exchange of two members in
// between passes unnoticed and would run the wrong instruction.
static_assert(int(SimOpCode::INV) - int(SimOpCode::LD) ==
                  int(BasicFastOp::INV) - int(BasicFastOp::LD),
              "the fast forms keep their order");

SimStepRole stepRoleOf(const QString &m)
{
    if (m == QLatin1String("OUT"))
        return SimStepRole::Out;
    if (m == QLatin1String("SET"))
        return SimStepRole::Set;
    if (m == QLatin1String("RST"))
        return SimStepRole::Rst;
    if (m == QLatin1String("RET"))
        return SimStepRole::Ret;
    // These lines cannot stand inside a step ladder; runStepLadder() ends with a fault when it
    // meets one, even in a branch that is not active.
    if (m == QLatin1String("IRET") || m == kMc || m == kMcr || m.startsWith(QLatin1String("INT_")))
        return SimStepRole::Refused;
    return SimStepRole::Other;
}

// Gives the code that runLines() switches on: a plain line keeps its act, while a flow line gets a
// code of its own. Its act stays in the operation for dispatchAt().
SimOpCode walkCode(SimLineKind kind, SimOpCode act)
{
    switch (kind) {
    case SimLineKind::Dispatch: return act;
    case SimLineKind::Next: return SimOpCode::Next;
    case SimLineKind::BranchRead: return SimOpCode::BranchRead;
    case SimLineKind::Mcr: return SimOpCode::Mcr;
    case SimLineKind::For: return SimOpCode::For;
    case SimLineKind::Cj: return SimOpCode::Cj;
    case SimLineKind::Cjp: return SimOpCode::Cjp;
    case SimLineKind::Call: return SimOpCode::Call;
    case SimLineKind::Callp: return SimOpCode::Callp;
    case SimLineKind::Mps: return SimOpCode::MpsBlock;
    case SimLineKind::Mc: return SimOpCode::McBlock;
    case SimLineKind::Stl: return SimOpCode::Stl;
    case SimLineKind::SubroutineName:
    case SimLineKind::ProgramEnd: return SimOpCode::End;
    }
    return act;
}
} // namespace

SimProgram::SimProgram(const QStringList &lines, const QStringList &subroutineNames)
{
    m_lines.reserve(lines.size());
    m_ops.reserve(size_t(lines.size()));
    for (const QString &text : lines) {
        SimLine l;
        l.text = text;
        // Runs of white space shrink to one blank, so the split yields no empty operands. An empty
        // line still yields one empty word, which takeFirst() needs.
        l.simplified = text.simplified();
        QStringList words = l.simplified.split(QLatin1Char(' '));
        l.mnemonic = words.takeFirst();
        l.operands = words;
        const QString &m = l.mnemonic;
        l.kind = kindOf(m, subroutineNames);
        l.forbiddenInFor = m == QLatin1String("STL") || m == QLatin1String("RET") || m == kMc ||
                           m == kMcr || m == QLatin1String("IRET") ||
                           m.startsWith(QLatin1String("INT_"));
        // Compares the whole line, while the kind above depends on its first word alone.
        // executeNamedSubroutine() uses this flag to see where the next subroutine begins.
        l.textIsSubroutineName = subroutineNames.contains(l.simplified, Qt::CaseInsensitive);
        l.isLabel = m == QLatin1String("LBL");
        l.isSret = l.simplified == QLatin1String("SRET");
        l.stepRole = stepRoleOf(m);
        l.firstOperandIsStep = isStepRelayOperand(l.operands.value(0));
        l.handler = instructionHandler(m);
        SimOp o;
        const BasicFastOp fast = basicFastOpFor(m, l.operands, o.element, o.stepRelay);
        // The quickest form wins: direct access to the element, then operands resolved in advance,
        // and last the general handler, which gets the operand texts on each run.
        if (fast != BasicFastOp::None) {
            o.act = SimOpCode(int(fast) - int(BasicFastOp::LD) + int(SimOpCode::LD));
        } else if (l.handler) {
            l.resolved = basicResolvedOpFor(m, l.operands);
            o.act =
                l.resolved.op != BasicResolvedOp::None ? SimOpCode::Resolved : SimOpCode::Handler;
        }
        o.code = walkCode(l.kind, o.act);
        if (m == kMps)
            o.mark = SimBlockMark::Mps;
        else if (m == kMpp)
            o.mark = SimBlockMark::Mpp;
        else if (m == kMc)
            o.mark = SimBlockMark::Mc;
        else if (m == kMcr)
            o.mark = SimBlockMark::Mcr;
        // Both containers get one entry per line in the same order, so one index serves for the
        // line and its operation.
        m_lines.append(l);
        m_ops.push_back(o);
    }
}

void setSimulatorSubroutineNames(const QStringList &names)
{
    g_subroutineNames = names;
}

QStringList simulatorSubroutineNames()
{
    return g_subroutineNames;
}

// --- structure check ----------------------------------------------------------------

namespace {
// Sections that open and close by line (subroutines, interrupt programs) must not
// nest and must be closed; visit sees every line before it is looked at.
template <typename Visit, typename Opens, typename Closes>
bool sectionsBalanced(const QStringList &lines, Visit visit, Opens opens, Closes closes)
{
    // Fails on an opening line inside an open section, on a closing line outside of one, and on a
    // section still open at the end.
    bool inside = false;
    for (int i = 0; i < lines.size(); ++i) {
        visit(i);
        const QString &t = lines.at(i);
        if (opens(t)) {
            if (inside)
                return false;
            inside = true;
        } else if (closes(t)) {
            if (!inside)
                return false;
            inside = false;
        }
    }
    return !inside;
}
} // namespace

void checkProgramStructure(const QStringList &lines)
{
    // Operand texts resolved for an earlier program (or model) are not used again.
    simframe::invalidateResolvedOperands();
    // The program is kept even if the check below reports a fault.
    g_wholeProgram = std::make_shared<const SimProgram>(lines, g_subroutineNames);
    setErrorStepProgram(lines);
    // A LBL after FEND begins a pointer subroutine; inside a subroutine it is one of the
    // subroutine's own jump labels (a compiled function with IF or FOR has them).
    bool fendSeen = false;
    bool inside = false;
    bool subroutines = true;
    for (int i = 0; i < lines.size() && subroutines; ++i) {
        setErrorStepIndex(i);
        const QString &t = lines.at(i);
        fendSeen = fendSeen || t.startsWith(QLatin1String("FEND"));
        const bool named = g_subroutineNames.contains(t, Qt::CaseInsensitive);
        // In FEND, LBL P1, LBL P2, SRET the first label opens the subroutine and the second, met
        // inside it, is left alone. A label before FEND belongs to the main program and opens
        // nothing.
        const bool pointer = fendSeen && !inside && t.startsWith(QLatin1String("LBL"));
        if (named || pointer) {
            // A named subroutine that starts before the previous SRET is a fault, which ends the
            // loop.
            subroutines = !inside;
            inside = true;
        } else if (t.simplified() == QLatin1String("SRET")) {
            subroutines = inside;
            inside = false;
        }
    }
    subroutines = subroutines && !inside;
    const bool ok =
        subroutines &&
        sectionsBalanced(
            lines, [](int) {}, [](const QString &t) { return t.startsWith(QLatin1String("INT_")); },
            [](const QString &t) { return t.simplified() == QLatin1String("IRET"); });
    if (!ok)
        reportProgramError(6630);
}

std::shared_ptr<const SimProgram> simulatorProgram()
{
    return g_wholeProgram;
}

// --- execution ----------------------------------------------------------------------

bool executeProgram(const QStringList &lines, int base, const QString &name)
{
    // Prepares the texts on every call; a caller that repeats the same lines saves that work by
    // keeping a SimProgram and using the other overload.
    const SimProgram program(lines, g_subroutineNames);
    return executeProgram(program, base, name);
}

bool executeProgram(const SimProgram &program, int base, const QString &name)
{
    const SimScanClock scanClock;
    return runLines(program, 0, program.size(), base, name);
}

void executeForNextBlock(const QList<QStringList> &body, int base)
{
    QStringList lines;
    // The words are joined to texts again so that the body goes through the same preparation as a
    // program. The first line has to be the FOR, and the last one is taken as its NEXT.
    for (const QStringList &words : body)
        lines << words.join(QLatin1Char(' '));
    const SimProgram program(lines, g_subroutineNames);
    if (program.size() < 2)
        return;
    runForBlock(program, 0, program.size() - 1, base);
}

bool executeNamedSubroutine(const QString &name, int depth)
{
    if (depth > kMaxCallDepth) {
        reportOperationError(6702);
        return false;
    }
    // This copy of the pointer keeps the program alive for the whole run, even if a new one is
    // stored meanwhile.
    const std::shared_ptr<const SimProgram> whole = g_wholeProgram;
    const int n = whole ? whole->size() : 0;
    int start = -1;
    for (int j = 0; j < n && start < 0; ++j) {
        if (whole->at(j).simplified == name)
            start = j;
    }
    if (start >= 0) {
        // The whole body is examined before any of it runs. An STL, MC or MCR line ahead of the
        // SRET refuses the call, and another subroutine name means that the SRET is lacking.
        for (int k = start + 1; k < n; ++k) {
            const SimLine &l = whole->at(k);
            if (l.textIsSubroutineName)
                break;
            if (l.isSret) {
                runLines(*whole, start + 1, k, k, name);
                return true;
            }
            if (l.kind == SimLineKind::Stl || l.mnemonic == kMc || l.mnemonic == kMcr) {
                reportProgramError(6618);
                return false;
            }
        }
    }
    reportProgramError(6630);
    return false;
}

int readFlowPulse(const QString &key, int condition)
{
    const auto it = g_flowPulse.constFind(key);
    if (it != g_flowPulse.constEnd())
        return it.value();
    // Remembers the condition but returns 0 as the previous one, so a first evaluation with the
    // condition on is seen as an edge.
    g_flowPulse.insert(key, condition);
    return 0;
}

void writeFlowPulse(const QString &key, int condition)
{
    const auto it = g_flowPulse.find(key);
    if (it != g_flowPulse.end())
        it.value() = condition;
}

void resetSimulatorState()
{
    {
        // The inner braces release the guard as soon as the devices are cleared; the resets below
        // run without it.
        DeviceMemoryGuard guard;
        clearAllSoftComponents();
    }
    // With the pulse memory empty, a condition that is on counts as a new edge in the next scan.
    g_flowPulse.clear();
    clearBasicPulseState();
    clearFamilyPulseStates();
    clearMcStack();
    simframe::invalidateResolvedOperands();
}

// first is the index of the STL line within lines, and retIndex receives the index of the matching
// RET, or of the last line after an abort.
bool executeStepLadderRegion(const QStringList &lines, int first, int base, int &retIndex)
{
    const SimProgram program(lines, g_subroutineNames);
    return runStepLadder(program, 0, program.size(), first, base, retIndex);
}

void switchOffStepOutputs(const QList<int> &steps)
{
    for (int step : steps) {
        for (int i = 0; i < g_stepOutputRecords.size();) {
            // A copy, since the entry is removed below. After the removal the next record moves to
            // index i, so i is raised only for records that stay.
            const StepOutputRecord r = g_stepOutputRecords.at(i);
            if (r.step != step) {
                ++i;
                continue;
            }
            resetStepOutput(r.operands, r.key, true);
            g_stepOutputRecords.removeAt(i);
        }
    }
}

QList<StepOutputRecord> stepOutputRecords()
{
    return g_stepOutputRecords;
}

void requestScanAbort(bool abort)
{
    // The request stays in force until this is called with false; until then a new walk ends after
    // its first line or block.
    g_scanAbort.store(abort);
}

bool scanAbortRequested()
{
    return g_scanAbort.load();
}
