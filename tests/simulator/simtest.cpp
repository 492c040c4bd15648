/*
 * Gives tests a controller model, a cleared simulator and typed access to its devices. A
 * ModelScope creates the model and resets the simulator around a test, while the free functions
 * work on whichever controller is current. Values pass through four-byte buffers, low byte first,
 * which the readers join and the writers split. Everything here is global state, so tests using it
 * must run one after another.
 */
#include "simtest.h"

#include "plc.h"
#include "simbasic.h"
#include "simdevicememory.h"
#include "simerrors.h"
#include "siminstructionframe.h"
#include "simregistry.h"
#include "simtimer.h"

#include <QTest>

namespace simtest {

ModelScope::ModelScope(const QString &model)
{
    // There is a single controller instance, so scopes must not overlap: a second one destroys the
    // controller the first still points to.
    specificPLC::destroyInstance();
    m_plc = specificPLC::createInstance(model);
    m_plc->setModel(model, QString());
    resetSimulator();
}

ModelScope::~ModelScope()
{
    resetSimulator();
    specificPLC::destroyInstance();
}

void resetSimulator()
{
    clearAllSoftComponents();
    clearMcStack();
    clearBasicPulseState();
    clearFamilyPulseStates();
    // Needed after a model change, since operands resolved against one register table may not fit
    // the next.
    simframe::invalidateResolvedOperands();
    logicAccumulator = 0;
    branchStack = 0;
    setStepTransferFlag(false);
    setInsideStepLadder(false);
    simulaterTimer::instance()->clearTimedInstructions();
    // An empty program leaves no line for a later error to be located in; runLinesWithCondition()
    // supplies one.
    setErrorStepProgram(QStringList());
    setErrorStepIndex(0);
}

std::uint32_t bits(const QString &letter, int index, int count)
{
    unsigned char b[4] = {0, 0, 0, 0};
    readSoftComponent(letter, index, count, b);
    return std::uint32_t(b[0]) | (std::uint32_t(b[1]) << 8) | (std::uint32_t(b[2]) << 16) |
           (std::uint32_t(b[3]) << 24);
}

int word(const QString &letter, int index)
{
    unsigned char b[4] = {0, 0, 0, 0};
    readSoftComponent(letter, index, 1, b);
    // The 16-bit cast restores the sign: bytes FF FF give -1, not 65535.
    return std::int16_t(std::uint16_t(b[0] | (b[1] << 8)));
}

std::int32_t dword(const QString &letter, int index)
{
    unsigned char b[4] = {0, 0, 0, 0};
    readSoftComponent(letter, index, 2, b);
    return std::int32_t(std::uint32_t(b[0]) | (std::uint32_t(b[1]) << 8) |
                        (std::uint32_t(b[2]) << 16) | (std::uint32_t(b[3]) << 24));
}

void setBits(const QString &letter, int index, std::uint32_t value, int count)
{
    const unsigned char b[4] = {static_cast<unsigned char>(value & 0xFF),
                                static_cast<unsigned char>((value >> 8) & 0xFF),
                                static_cast<unsigned char>((value >> 16) & 0xFF),
                                static_cast<unsigned char>((value >> 24) & 0xFF)};
    QString l = letter;
    // On a refused write the check fails and returns from this helper, not from the calling test.
    QVERIFY(writeSoftComponent(l, index, count, b));
}

void setWord(const QString &letter, int index, int value)
{
    const unsigned char b[4] = {static_cast<unsigned char>(value & 0xFF),
                                static_cast<unsigned char>((value >> 8) & 0xFF), 0, 0};
    QString l = letter;
    QVERIFY(writeSoftComponent(l, index, 1, b));
}

void setDword(const QString &letter, int index, std::int32_t value)
{
    const auto u = std::uint32_t(value);
    const unsigned char b[4] = {
        static_cast<unsigned char>(u & 0xFF), static_cast<unsigned char>((u >> 8) & 0xFF),
        static_cast<unsigned char>((u >> 16) & 0xFF), static_cast<unsigned char>((u >> 24) & 0xFF)};
    QString l = letter;
    QVERIFY(writeSoftComponent(l, index, 2, b));
}

// Special bits are read under the letter M and special registers under D, in the fixed order that
// kNoError and k6706 spell out.
QString errorState()
{
    return QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
        .arg(bits("M", 8004))
        .arg(word("D", 8004))
        .arg(bits("M", 8066))
        .arg(word("D", 8066))
        .arg(bits("M", 8067))
        .arg(word("D", 8067))
        .arg(word("D", 8069));
}

QString errorCodes()
{
    return QStringLiteral("%1/%2").arg(word("D", 8066)).arg(word("D", 8067));
}

// Unlike runLinesWithCondition(), leaves the accumulator, the MC stack and the error step as they
// are. A test can thus set the accumulator to 0 and play a scan with the condition off.
void dispatchLines(const QStringList &lines, int base)
{
    for (int i = 0; i < lines.size(); ++i) {
        QStringList words = lines.at(i).simplified().split(QLatin1Char(' '));
        const QString m = words.takeFirst();
        dispatchInstruction(m, words, base + i);
    }
}

} // namespace simtest
