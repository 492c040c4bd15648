// Programs drawn over every device kind of the models' rows (bits, words, the low and high
// SM and SD rows, bit groups, bits of words, X and Y to the last model's end) and run on
// every model: in the simulator, and written and monitored on the controller emulator of
// that model. The values agree, or the model's operand check refuses the program and
// names the operand it refuses.
#include "communication.h"
#include "controller.h"
#include "globalstate.h"
#include "insmodule.h"
#include "linksettings.h"
#include "linktest.h"
#include "plc.h"
#include "simdevicememory.h"
#include "siminterpreter.h"
#include "simoperands.h"
#include "simregistry.h"
#include "tcpemulator.h"
#include "testregistry.h"
#include "testtiming.h"
#include "vl408/vl408types.h"
#include "vl408/vl408variable.h"

#include <QRandomGenerator>
#include <QSet>
#include <QTest>

using linktest::FastTimings;
using linktest::PlcScope;
using tvemu::Controller;
using tvemu::ControllerConfig;

namespace modelproperty {

class MonitoringOn : public GlobalStateProvider
{
public:
    MonitoringOn()
        : m_previous(setGlobalStateProvider(this))
    {}
    ~MonitoringOn() override { setGlobalStateProvider(m_previous); }
    bool isMonitoring() const override { return true; }
    bool isMonitoringOrSimulating() const override { return true; }

private:
    GlobalStateProvider *m_previous;
};

enum class Kind { Bit, Word, Group, WordBit };

// One drawn device element and the value the program gives it.
struct Element
{
    Kind kind = Kind::Bit;
    QString letter; // "Y", "M", "S", "SM", "D", "SD", "R"
    int number = 0; // element number (X and Y: the value of the octal number)
    int bits = 16;  // a group's bits
    int bit = 0;    // a word bit
    quint32 value = 0;

    QString operand() const
    {
        const bool octal = letter == QLatin1String("Y") || letter == QLatin1String("X");
        const QString n = QString::number(number, octal ? 8 : 10);
        switch (kind) {
        case Kind::Group: return QStringLiteral("K%1%2%3").arg(bits / 4).arg(letter, n);
        case Kind::WordBit:
            return letter + n + QLatin1Char('.') + QString::number(bit, 16).toUpper();
        default: return letter + n;
        }
    }
    // The program line that gives the element its value.
    QString line() const
    {
        switch (kind) {
        case Kind::Bit:
        case Kind::WordBit:
            return (value ? QStringLiteral("SET ") : QStringLiteral("RST ")) + operand();
        case Kind::Word: return QStringLiteral("MOV K%1 %2").arg(qint16(value)).arg(operand());
        case Kind::Group: return QStringLiteral("MOV K%1 %2").arg(qint16(value)).arg(operand());
        }
        return {};
    }
};

// Draws elements over the rows of every model, none overlapping another.
QList<Element> draw(QRandomGenerator &rng, int count)
{
    struct Range
    {
        Kind kind;
        const char *letter;
        int first, last;
    };
    // The union of the models' rows; SM8000 to SM8099 and the registers the simulator
    // keeps its own state in (errors, index registers) stay out.
    static const Range ranges[] = {
        {Kind::Bit, "Y", 0, 1023},     {Kind::Bit, "M", 0, 7679},
        {Kind::Bit, "S", 0, 4095},     {Kind::Bit, "SM", 0, 4095},
        {Kind::Bit, "SM", 8100, 8199}, {Kind::Word, "D", 0, 7999},
        {Kind::Word, "SD", 0, 4095},   {Kind::Word, "SD", 8100, 8179},
        {Kind::Word, "R", 0, 32767},   {Kind::Group, "M", 0, 7600},
        {Kind::Group, "Y", 0, 1000},   {Kind::Group, "S", 0, 4000},
        {Kind::WordBit, "D", 0, 7999}, {Kind::WordBit, "SD", 8100, 8179},
    };
    QSet<QString> used; // letter:number of every bit and word taken
    QList<Element> out;
    while (out.size() < count) {
        const Range &r = ranges[rng.bounded(int(std::size(ranges)))];
        Element e;
        e.kind = r.kind;
        e.letter = QString::fromLatin1(r.letter);
        e.number = r.first + int(rng.bounded(r.last - r.first + 1));
        e.bits = rng.bounded(2) ? 16 : 8;
        e.bit = int(rng.bounded(16));
        const int span = e.kind == Kind::Group ? e.bits : 1;
        QStringList keys;
        for (int i = 0; i < span; ++i)
            keys << e.letter + QLatin1Char(':') + QString::number(e.number + i);
        bool clash = false;
        for (const QString &k : keys)
            clash = clash || used.contains(k);
        if (clash)
            continue;
        for (const QString &k : keys)
            used.insert(k);
        e.value = e.kind == Kind::Bit || e.kind == Kind::WordBit ? rng.bounded(2)
                                                                 : rng.bounded(1u << e.bits);
        out << e;
    }
    return out;
}

quint32 simulated(const Element &e)
{
    QString op = e.kind == Kind::WordBit ? e.letter + QString::number(e.number) : e.operand();
    const bool bit = e.kind == Kind::Bit;
    unsigned char b[4] = {0, 0, 0, 0};
    readOperandValue(op, bit ? 1 : 2, 1, b);
    return quint32(b[0]) | (quint32(b[1]) << 8);
}

// The element's value in the emulator's own memory (a word bit: its whole word).
quint32 emulated(const Controller &c, const Element &e)
{
    if (e.kind == Kind::Group) {
        quint32 v = 0;
        for (int i = 0; i < e.bits; ++i)
            v |= quint32(c.device(e.letter, e.number + i) & 1) << i;
        return v;
    }
    return quint32(c.device(e.letter, e.number)) & 0xFFFF;
}

// The element of the same number in the area a wrong map would put it in (SM and M, SD
// and D below 8000): it must keep its 0 unless it was drawn itself.
bool aliasOf(const Element &e, Element &alias)
{
    static const QHash<QString, QString> other{{"M", "SM"}, {"SM", "M"}, {"D", "SD"}, {"SD", "D"}};
    if (e.number >= 8000 || !other.contains(e.letter) || e.kind == Kind::Group)
        return false;
    alias = e;
    alias.kind = e.kind == Kind::WordBit ? Kind::Word : e.kind;
    alias.letter = other.value(e.letter);
    return true;
}

} // namespace modelproperty

using namespace modelproperty;

class TestModelProperty : public QObject
{
    Q_OBJECT
    Controller m_controller;
    tvemu::TcpEmulator m_server{&m_controller};

private slots:
    void initTestCase() { QVERIFY(m_server.start()); }
    void cleanupTestCase()
    {
        insModule::destroy();
        tvlink::setEthernetTargetProvider({});
    }

    void valuesAgreeOrTheModelRefuses_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<quint32>("seed");
        for (const char *model : {"RZ10", "RZ30", "RZ50", "RZ52", "RZ60", "QV30"})
            for (quint32 seed : {1u, 2u, 3u, 4u, 5u})
                QTest::addRow("%s seed %u", model, seed) << QString::fromLatin1(model) << seed;
    }
    void valuesAgreeOrTheModelRefuses()
    {
        QFETCH(QString, model);
        QFETCH(quint32, seed);
        ControllerConfig cfg;
        cfg.model = model;
        cfg.points = 32;
        cfg.running = true; // RZ60: firmware v1.35, the 32-bit map
        m_controller.reset(cfg);
        FastTimings fast;
        // A QV controller is an RZ30 told apart by its UID.
        const bool qv = model.startsWith(QLatin1String("QV"));
        const QString code = qv ? QStringLiteral("RZ30") : model;
        PlcScope scope(linktest::realLibraryFolder(), code);
        specificPLC *plc = scope.plc();
        QVERIFY(plc);
        plc->setModel(code, qv ? QStringLiteral("QV series/%1-32").arg(model)
                               : QStringLiteral("RZ series/") + model);
        insModule::destroy();
        insModule::create();
        insModule::instance()->loadInstructionTable();
        registerAllInstructionHandlers();
        clearAllSoftComponents();

        QRandomGenerator rng(seed);
        const QList<Element> drawn = draw(rng, 24);
        // The simulator: each element's line checked, then the program of the accepted ones.
        QList<Element> accepted;
        QStringList plain, wordBits;
        for (const Element &e : drawn) {
            QString line = e.line();
            int code = 21, pos = -1;
            if (!insModule::instance()->checkInstructionText(line, &code, &pos)) {
                // Refused: the check names the operand, a device this model's rows lack.
                QVERIFY2(pos >= 0, qPrintable(e.line() + QStringLiteral(": code %1").arg(code)));
                continue;
            }
            accepted << e;
            (e.kind == Kind::WordBit ? wordBits : plain) << e.line();
        }
        QVERIFY2(!accepted.isEmpty(), "a model refuses every device");
        QStringList program{QStringLiteral("LD SM8000")};
        program << plain << wordBits;
        unsigned char on[4] = {1, 0, 0, 0};
        QVERIFY(simulatorWriteDevice(QStringLiteral("SM"), 8000, 1, on));
        checkProgramStructure(program);
        QVERIFY(executeProgram(program, 0, QStringLiteral("MAIN")));
        for (const Element &e : accepted) {
            const quint32 v = simulated(e);
            if (e.kind != Kind::WordBit)
                QVERIFY2(v == e.value, qPrintable(e.line() + QStringLiteral(" gives %1").arg(v)));
            else
                QVERIFY2(((v >> e.bit) & 1) == e.value, qPrintable(e.line()));
        }

        // The emulator: the same values written while monitoring, as the write dialog
        // hands them on, the plain writes first, then the bits of words.
        communication *link = communication::createInstance();
        const quint16 port = m_server.port();
        tvlink::setEthernetTargetProvider([port](QString &ip, int &p) {
            ip = QStringLiteral("127.0.0.1");
            p = port;
        });
        link->setLinkType(4);
        QVERIFY(link->testConnection());
        MonitoringOn state;
        plc->setCommunicateType(COMM_MONITOR);
        QList<VARIABLE> list;
        for (const Element &e : accepted) {
            VARIABLE v;
            v.name = e.letter;
            v.number = e.number;
            v.count = qint8(e.kind == Kind::Group ? e.bits : 1);
            v.indexNumber = -1;
            list << v;
        }
        plc->addrMerge(list);
        link->monitorOnLine();
        const auto write = [plc](const Element &e) {
            unsigned char b[4] = {uchar(e.value & 0xFF), uchar((e.value >> 8) & 0xFF), 0, 0};
            switch (e.kind) {
            case Kind::Bit: plc->setData(e.letter, e.number, 1, b); break;
            case Kind::Word: plc->setData(e.letter, e.number, 1, b); break;
            case Kind::Group:
                plc->setData(QStringLiteral("K%1%2").arg(e.bits / 4).arg(e.letter), e.number,
                             e.bits, b);
                break;
            case Kind::WordBit:
                plc->setData(e.letter + QStringLiteral("xy"), e.number * 16 + e.bit, 1, b);
                break;
            }
        };
        // The controller holds what the simulator computed (with the word bits or not yet).
        const auto agree = [&](bool withWordBits) {
            for (const Element &e : accepted) {
                if (e.kind == Kind::WordBit && !withWordBits)
                    continue;
                if (emulated(m_controller, e) != simulated(e))
                    return false;
            }
            return true;
        };
        // The word bits merge into the words the plain writes left in the controller.
        for (const Element &e : accepted)
            if (e.kind == Kind::WordBit)
                m_controller.setDevice(e.letter, e.number,
                                       qint64(simulated(e) ^ (1u << e.bit)) & 0xFFFF);
        for (const Element &e : accepted)
            if (e.kind != Kind::WordBit)
                write(e);
        TV_TRY_VERIFY(agree(false));
        for (const Element &e : accepted)
            if (e.kind == Kind::WordBit)
                write(e);
        TV_TRY_VERIFY(agree(true));
        // And what the monitor reads back is what the simulator holds.
        const auto monitored = [&]() {
            for (const Element &e : accepted) {
                unsigned char b[4] = {0, 0, 0, 0};
                const bool bits = e.kind == Kind::Bit || e.kind == Kind::Group;
                plc->getData(e.letter, e.number, bits ? (e.kind == Kind::Group ? e.bits : 1) : 1,
                             b);
                const quint32 v = quint32(b[0]) | (quint32(b[1]) << 8);
                if (v != simulated(e))
                    return false;
            }
            return true;
        };
        TV_TRY_VERIFY(monitored());
        link->stopThread();
        // Nothing else changed: the same number in the neighbouring area is still 0 on
        // both sides where this model has it.
        QSet<QString> drawnKeys;
        for (const Element &e : accepted)
            drawnKeys.insert(e.letter + QLatin1Char(':') + QString::number(e.number));
        for (const Element &e : accepted) {
            Element alias;
            if (!aliasOf(e, alias) ||
                drawnKeys.contains(alias.letter + QLatin1Char(':') + QString::number(alias.number)))
                continue;
            QString op = alias.operand(), line = QStringLiteral("LD ") + op;
            int code = 21, pos = -1;
            if (alias.kind == Kind::Word)
                line = QStringLiteral("MOV ") + op + QStringLiteral(" D0");
            if (!insModule::instance()->checkInstructionText(line, &code, &pos))
                continue; // not a device of this model
            QVERIFY2(simulated(alias) == 0,
                     qPrintable(e.line() + QStringLiteral(" changed ") + op));
            QVERIFY2(emulated(m_controller, alias) == 0,
                     qPrintable(e.line() + QStringLiteral(" changed the controller's ") + op));
        }
    }
};

TV_TEST_CLASS(TestModelProperty)
#include "tst_modelproperty.moc"
