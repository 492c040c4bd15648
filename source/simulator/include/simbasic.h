#pragma once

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
// once (X, Y, M/SM, S; T and C for contacts): the same effect as their handlers.
enum class BasicFastOp : std::uint8_t { None, LD, LDI, AND, ANI, OR, ORI, OUT, SET, RST };
BasicFastOp basicFastOpFor(const QString &mnemonic, const QStringList &operands,
                           std::uint8_t *&element, bool &stepRelay);
void runBasicFastOp(BasicFastOp op, std::uint8_t *element, bool stepRelay);
