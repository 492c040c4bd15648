#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

class specificPLC;

namespace simtest {

// A controller model with the shipped register table of the model, and a simulator
// state cleared before and after the test.
class ModelScope
{
public:
    explicit ModelScope(const QString &model = QStringLiteral("RZ30"));
    ~ModelScope();
    specificPLC *plc() const { return m_plc; }

private:
    specificPLC *m_plc;
};

// Clears device memory, MC stack, accumulator, edge memories, resolved operand texts,
// timed lists and error step.
void resetSimulator();

// Device access by letter for checks.
std::uint32_t bits(const QString &letter, int index, int count = 1);
int word(const QString &letter, int index); // signed 16-bit
std::int32_t dword(const QString &letter, int index);
void setBits(const QString &letter, int index, std::uint32_t value, int count = 1);
void setWord(const QString &letter, int index, int value);
void setDword(const QString &letter, int index, std::int32_t value);

// The error state: "SM8004 D8004 SM8066 D8066 SM8067 D8067 D8069".
QString errorState();
// The latest program and operation error codes: "D8066/D8067".
QString errorCodes();
inline const QString kNoError = QStringLiteral("0 0 0 0 0 0 0");
inline const QString k6706 = QStringLiteral("1 6706 0 0 1 6706 0");

// Runs instruction lines through the registry, keys base + index (no program flow).
void dispatchLines(const QStringList &lines, int base = 0);

} // namespace simtest
