#pragma once

// The reference the simulator's basic scan is measured against: a bare interpreter over
// compact instruction words (an opcode and a byte of device memory), with the same
// accumulator rules as the simulator and nothing else: no error step, no stop request,
// no master control. Compiled twice, once with the switch as a jump table and once as
// compare chains, since which one is faster depends on the machine.

#include <cstdint>
#include <vector>

enum class BareOp : std::uint8_t {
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

struct BareWord
{
    BareOp op;
    std::uint16_t element;
};

struct BareMachine
{
    std::uint8_t accumulator = 0;
    std::uint8_t branches = 0;
    std::vector<std::uint8_t> memory;
};

void runBareJumpTable(const std::vector<BareWord> &words, BareMachine &m);
void runBareCompareChain(const std::vector<BareWord> &words, BareMachine &m);

// The body both forms compile.
#define TV_BARE_INTERPRETER_BODY(words, m)                                                         \
    std::uint8_t a = m.accumulator;                                                                \
    std::uint8_t s = m.branches;                                                                   \
    std::uint8_t *mem = m.memory.data();                                                           \
    for (const BareWord &w : words) {                                                              \
        std::uint8_t &e = mem[w.element];                                                          \
        switch (w.op) {                                                                            \
        case BareOp::LD: a = std::uint8_t((a << 1) | e); break;                                    \
        case BareOp::LDI: a = std::uint8_t((a << 1) | (e ^ 1)); break;                             \
        case BareOp::AND: a &= std::uint8_t(0xFE | e); break;                                      \
        case BareOp::ANI: a &= std::uint8_t(0xFE | (e ^ 1)); break;                                \
        case BareOp::OR: a |= e; break;                                                            \
        case BareOp::ORI: a |= std::uint8_t(e ^ 1); break;                                         \
        case BareOp::OUT: e = a & 1; break;                                                        \
        case BareOp::SET: e |= a & 1; break;                                                       \
        case BareOp::RST: e &= std::uint8_t(~a & 1); break;                                        \
        case BareOp::ANB: a = std::uint8_t(((a >> 1) & 0x7E) | (a & (a >> 1) & 1)); break;         \
        case BareOp::ORB: a = std::uint8_t(((a >> 1) & 0x7E) | ((a | (a >> 1)) & 1)); break;       \
        case BareOp::MPS: s = std::uint8_t((s << 1) | (a & 1)); break;                             \
        case BareOp::MRD: a = std::uint8_t((a & 0xFE) | (s & 1)); break;                           \
        case BareOp::MPP:                                                                          \
            a = std::uint8_t((a & 0xFE) | (s & 1));                                                \
            s = std::uint8_t(s >> 1);                                                              \
            break;                                                                                 \
        case BareOp::INV: a = (a & 1) ? 0 : 1; break;                                              \
        }                                                                                          \
    }                                                                                              \
    m.accumulator = a;                                                                             \
    m.branches = s;
