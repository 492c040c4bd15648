#pragma once

#include "simerrors.h"
#include "simoperands.h"

#include <QStringList>
#include <cstdint>

// The bit logic of the simulator. Bit 0 of the accumulator is the result of the rung
// being evaluated; bits 1-7 hold earlier block results waiting for ANB or ORB, the most
// recent in bit 1. The branch stack holds the MPS branch points, its top in bit 0.
// Only the scan thread touches these.
extern std::uint8_t logicAccumulator;
extern std::uint8_t branchStack;

// Accumulator operations shared by the handlers and the interpreter's fast paths.
namespace simacc {
inline void load(bool v)
{
    logicAccumulator = std::uint8_t((logicAccumulator << 1) | (v ? 1 : 0));
}
inline void andBit(bool v)
{
    if (!v)
        logicAccumulator &= 0xFE;
}
inline void orBit(bool v)
{
    if (v)
        logicAccumulator |= 1;
}
inline bool bit0()
{
    return logicAccumulator & 1;
}
// ANB and ORB: bit 0 combined with the block result waiting in bit 1, which is dropped.
inline void andBlock()
{
    const std::uint8_t a = logicAccumulator;
    logicAccumulator = std::uint8_t(((a >> 1) & 0x7E) | (a & (a >> 1) & 1));
}
inline void orBlock()
{
    const std::uint8_t a = logicAccumulator;
    logicAccumulator = std::uint8_t(((a >> 1) & 0x7E) | ((a | (a >> 1)) & 1));
}
// MPS, MRD and MPP.
inline void pushBranch()
{
    branchStack = std::uint8_t((branchStack << 1) | (logicAccumulator & 1));
}
inline void readBranch()
{
    logicAccumulator = std::uint8_t((logicAccumulator & 0xFE) | (branchStack & 1));
}
inline void popBranch()
{
    logicAccumulator = std::uint8_t((logicAccumulator & 0xFE) | (branchStack & 1));
    branchStack = std::uint8_t(branchStack >> 1);
}
inline void invert()
{
    logicAccumulator = (logicAccumulator & 1) ? 0 : 1;
}
} // namespace simacc

// Handlers of the basic mnemonics (operand list, instruction key).
void basicLD(QStringList operands, int key);
void basicAND(QStringList operands, int key);
void basicOR(QStringList operands, int key);
void basicLDI(QStringList operands, int key);
void basicANI(QStringList operands, int key);
void basicORI(QStringList operands, int key);
void basicLDP(QStringList operands, int key);
void basicANDP(QStringList operands, int key);
void basicORP(QStringList operands, int key);
void basicLDF(QStringList operands, int key);
void basicANDF(QStringList operands, int key);
void basicORF(QStringList operands, int key);
void basicOUT(QStringList operands, int key);
void basicINV(QStringList operands, int key);
void basicSET(QStringList operands, int key);
void basicRST(QStringList operands, int key);
void basicPLS(QStringList operands, int key);
void basicPLF(QStringList operands, int key);
void basicMC(QStringList operands, int key);
void basicMCR(QStringList operands, int key);
void basicWDT(QStringList operands, int key);
void basicWDTP(QStringList operands, int key);
void basicANB(QStringList operands, int key);
void basicORB(QStringList operands, int key);
void basicMPS(QStringList operands, int key);
void basicMRD(QStringList operands, int key);
void basicMPP(QStringList operands, int key);

// Edge memory of the basic family: the last value seen per instruction key.
bool basicPulseTestAndSet(int key, bool value);
void basicPulseStore(int key, bool value);
void clearBasicPulseState();

// Step-ladder support.
bool stepTransferRequested();
void setStepTransferFlag(bool on);
void setInsideStepLadder(bool inside);
bool isInsideStepLadder();
void resetStepOutput(const QStringList &operands, int key, bool clear);

// True for an operand naming a step relay (S, not SM).
bool isStepRelayOperand(const QString &operand);

// Fast forms of the plain contacts and of OUT, SET and RST on a bit element resolved
// once (X, Y, M/SM, S; T and C for contacts), and of the block and branch instructions
// and INV: the same effect as their handlers, chosen only while the registry holds them.
enum class BasicFastOp : std::uint8_t {
    None,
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
    INV
};
BasicFastOp basicFastOpFor(const QString &mnemonic, const QStringList &operands,
                           std::uint8_t *&element, bool &stepRelay);

// The handler forms of the bit instructions with their operand resolved once, for the
// lines the element forms above do not take (indexed or group operands, edges, PLS and
// PLF): the handler's effect without reading the operand text at each execution. Chosen
// only while the registry holds the basic handler and the operand resolves.
enum class BasicResolvedOp : std::uint8_t {
    None,
    LD,
    LDI,
    AND,
    ANI,
    OR,
    ORI,
    LDP,
    LDF,
    ANDP,
    ANDF,
    ORP,
    ORF,
    OUT,
    SET,
    RST,
    PLS,
    PLF,
    OUTTimer,    // OUT Tn sv
    OUTCounter,  // OUT Cn sv, 16-bit counter
    OUTCounter32 // OUT Cn sv, 32-bit counter
};
struct BasicResolvedLine
{
    BasicResolvedOp op = BasicResolvedOp::None;
    bool stepRelay = false; // the operand names a step relay
    bool operandResolved = false;
    SimOperand operand; // the bit (for a timer or counter coil: its contact)
    // Timer and counter coils: the number and the set value, a constant or a device.
    int number = 0;
    bool setIsConstant = false;
    bool setResolved = false;
    std::int32_t setConstant = 0;
    SimOperand setOperand;
};
BasicResolvedLine basicResolvedOpFor(const QString &mnemonic, const QStringList &operands);
// operands: the line's own (timer coils hand them to the timer).
void runBasicResolvedOp(const BasicResolvedLine &line, const QStringList &operands, int key);

namespace simdetail {
extern bool stepTransferFlag;
extern bool insideStepLadder;
} // namespace simdetail

// The coil forms on a resolved element (stepRelay: the element is a step relay).
inline void fastOut(std::uint8_t *element, bool stepRelay)
{
    if (!mcConditionOn()) {
        *element = 0;
    } else if (simacc::bit0()) {
        *element = 1;
        simdetail::stepTransferFlag = true;
    } else if (stepRelay && simdetail::insideStepLadder) {
        simdetail::stepTransferFlag = false;
    } else {
        *element = 0;
    }
}
inline void fastSet(std::uint8_t *element, bool stepRelay)
{
    if (simacc::bit0()) {
        *element = 1;
        simdetail::stepTransferFlag = true;
    } else if (stepRelay) {
        simdetail::stepTransferFlag = false;
    }
}
inline void fastRst(std::uint8_t *element, bool stepRelay)
{
    if (simacc::bit0()) {
        *element = 0;
        if (stepRelay)
            simdetail::stepTransferFlag = true;
    } else if (stepRelay) {
        simdetail::stepTransferFlag = false;
    }
}

inline void runBasicFastOp(BasicFastOp op, std::uint8_t *element, bool stepRelay)
{
    switch (op) {
    case BasicFastOp::LD: simacc::load(*element); break;
    case BasicFastOp::LDI: simacc::load(!*element); break;
    case BasicFastOp::AND: simacc::andBit(*element); break;
    case BasicFastOp::ANI: simacc::andBit(!*element); break;
    case BasicFastOp::OR: simacc::orBit(*element); break;
    case BasicFastOp::ORI: simacc::orBit(!*element); break;
    case BasicFastOp::OUT: fastOut(element, stepRelay); break;
    case BasicFastOp::SET: fastSet(element, stepRelay); break;
    case BasicFastOp::RST: fastRst(element, stepRelay); break;
    case BasicFastOp::ANB: simacc::andBlock(); break;
    case BasicFastOp::ORB: simacc::orBlock(); break;
    case BasicFastOp::MPS: simacc::pushBranch(); break;
    case BasicFastOp::MRD: simacc::readBranch(); break;
    case BasicFastOp::MPP: simacc::popBranch(); break;
    case BasicFastOp::INV: simacc::invert(); break;
    case BasicFastOp::None: break;
    }
}
