// The simulator's device memory: area transfers, range faults, index registers and
// the range, clear and latch services.
#include "simdevicememory.h"
#include "simtest.h"
#include "testregistry.h"

#include <QTest>
#include <cstring>

using namespace simtest;

// Checks the simulator's device memory directly, without running any instruction lines. Values go
// in through the set helpers or the area functions and are read back by letter and number, and the
// error state shows whether a refusal was also reported as 6706. Several letters reach the same
// storage: SM continues the M numbers, and index registers live among the SD words. The later
// tests cover the services built on this memory, which check ranges, clear them and apply the
// latch settings.
class TestSimDeviceMemory : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this before each test function and each data row, so every row starts from a
    // reset memory and error state.
    void init() { resetSimulator(); }
    void cleanup() { resetSimulator(); }

    // Each row: letter, index, count; whether it succeeds; whether it raises 6706.
    void transferLimits_data()
    {
        QTest::addColumn<QString>("letter");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<bool>("fault");
        // There are two kinds of refusal. An unsupported count, such as 33 bits or 3 words, or an
        // unknown letter returns false without an error. A range that leaves the area returns
        // false and raises 6706.
        QTest::newRow("X 0 bits") << "X" << 0 << 0 << true << false;
        QTest::newRow("X 33 bits") << "X" << 0 << 33 << false << false;
        // X has 256 elements, so 224 + 32 just fits and the next row, from 225, does not.
        QTest::newRow("X last 32") << "X" << 224 << 32 << true << false;
        QTest::newRow("X past end") << "X" << 225 << 32 << false << true;
        QTest::newRow("M 16 at 8496") << "M" << 8496 << 16 << true << false;
        QTest::newRow("M 16 at 8497") << "M" << 8497 << 16 << false << true;
        QTest::newRow("SM is M") << "SM" << 8511 << 1 << true << false;
        QTest::newRow("S end") << "S" << 4095 << 1 << true << false;
        QTest::newRow("S past") << "S" << 4096 << 1 << false << true;
        QTest::newRow("T past") << "T" << 512 << 1 << false << true;
        QTest::newRow("TO past") << "TO" << 511 << 2 << false << true;
        QTest::newRow("C past") << "C" << 256 << 1 << false << true;
        QTest::newRow("CO end") << "CO" << 255 << 1 << true << false;
        QTest::newRow("D 3 words") << "D" << 0 << 3 << false << false;
        // D ends at 7999. D8000 is not reached by running on from D7999; the special words have
        // their own letter SD, which ends at 8511.
        QTest::newRow("D7998 2 words") << "D" << 7998 << 2 << true << false;
        QTest::newRow("D7999 2 words") << "D" << 7999 << 2 << false << true;
        QTest::newRow("SD8000 2 words") << "SD" << 8000 << 2 << true << false;
        QTest::newRow("SD8511 2 words") << "SD" << 8511 << 2 << false << true;
        // Counters change width at 200: CV covers 0 to 199 with one word each, 32CV covers 200 to
        // 255 with two words each. Two words from CV199 would cross into the 32-bit counters,
        // while two words at 32CV 255 are just that one counter.
        QTest::newRow("CV199 2 words") << "CV" << 199 << 2 << false << true;
        QTest::newRow("32CV C199") << "32CV" << 199 << 2 << false << true;
        QTest::newRow("32CV C255") << "32CV" << 255 << 2 << true << false;
        QTest::newRow("TV 511") << "TV" << 511 << 1 << true << false;
        QTest::newRow("R end") << "R" << 32767 << 1 << true << false;
        QTest::newRow("R past") << "R" << 32767 << 2 << false << true;
        QTest::newRow("negative index") << "M" << -1 << 1 << false << true;
        QTest::newRow("unknown letter") << "Q" << 0 << 1 << false << false;
        QTest::newRow("lower case") << "m" << 0 << 1 << false << false;
    }
    void transferLimits()
    {
        QFETCH(QString, letter);
        QFETCH(int, index);
        QFETCH(int, count);
        QFETCH(bool, ok);
        QFETCH(bool, fault);
        // The 0xAA pattern shows whether a refused read touched the buffer.
        unsigned char b[4] = {0xAA, 0xAA, 0xAA, 0xAA};
        QCOMPARE(readSoftComponent(letter, index, count, b), ok);
        QCOMPARE(errorState(), fault ? k6706 : kNoError);
        if (!ok) // a refused read leaves the buffer alone
            QCOMPARE(int(b[0]), 0xAA);
        // Clears the error left by the read, so that the check below sees only what the write
        // raises.
        resetSimulator();
        // writeSoftComponent can change the letter it is given, so it gets a copy.
        QString l = letter;
        QCOMPARE(writeSoftComponent(l, index, count, b), ok);
        QCOMPARE(errorState(), fault ? k6706 : kNoError);
    }

    void bitPackingAndWordOrder()
    {
        // 0x80000005 has bits 0, 2 and 31 set, which land on M10, M12 and M41.
        setBits("M", 10, 0x80000005u, 32);
        QCOMPARE(bits("M", 10), 1u);
        QCOMPARE(bits("M", 11), 0u);
        QCOMPARE(bits("M", 12), 1u);
        QCOMPARE(bits("M", 41), 1u);
        QCOMPARE(bits("M", 10, 32), 0x80000005u);
        // Only bit 0 of each source bit lands: elements hold 0 or 1.
        setBits("Y", 0, 0xFF, 3);
        QCOMPARE(bits("Y", 0, 8), 0x07u);
        // Two words: lower-numbered element is the low half.
        setWord("D", 7998, 0x1234);
        setWord("D", 7999, 0x5678);
        QCOMPARE(dword("D", 7998), 0x56781234);
        setDword("32CV", 210, -70000);
        QCOMPARE(dword("32CV", 210), -70000);
        // Count 1 of a 32-bit counter moves nothing and succeeds.
        unsigned char b[4] = {9, 9, 9, 9};
        QVERIFY(read32CVArea(210, 1, b));
        QCOMPARE(int(b[0]), 9);
        QCOMPARE(errorState(), kNoError);
    }

    // Switching a timer or counter contact off also zeroes its current value, for each element of
    // a multi-bit write. From C200 up it is the 32-bit value that goes. Code that restores
    // contacts and values must write the values last.
    void contactsZeroTheirValues()
    {
        setWord("CV", 5, 7);
        setDword("32CV", 210, 99);
        setWord("TV", 7, 12);
        setWord("TV", 8, 13);
        setBits("C", 5, 1); // writing 1 leaves the value
        QCOMPARE(word("CV", 5), 7);
        setBits("C", 5, 0);
        QCOMPARE(word("CV", 5), 0);
        setBits("C", 210, 0);
        QCOMPARE(dword("32CV", 210), 0);
        setBits("T", 7, 0b10, 2); // T7 off, T8 on
        QCOMPARE(word("TV", 7), 0);
        QCOMPARE(word("TV", 8), 13);
    }

    void indexRegisters()
    {
        // Z0 and V0 are SD8028 and SD8029. The higher registers come in Z, V pairs from SD8182, so
        // Z3 is 8182 + 2 * 2 = SD8186, V3 is the word after it, and V7 is SD8195.
        setWord("SD", 8028, 11);
        setWord("SD", 8029, 22);
        setWord("SD", 8186, 33);
        setWord("SD", 8187, 44);
        unsigned char b[4] = {0, 0, 0, 0};
        QVERIFY(readIndexRegister("Z", 0, 2, b));
        QCOMPARE(b[0] | (b[2] << 16), 11 | (22 << 16));
        QCOMPARE(word("Z", 3), 33);
        QCOMPARE(word("V", 3), 44);
        QCOMPARE(word("V", 0), 22);
        // A 32-bit read of Z takes the V of the same number as its high half.
        QCOMPARE(dword("Z", 3), 33 | (44 << 16));
        const unsigned char w[4] = {5, 0, 0, 0};
        QVERIFY(writeIndexRegister("V", 7, 1, w));
        QCOMPARE(word("SD", 8195), 5);
        QVERIFY(!readIndexRegister("Z", 0, 3, b));
        QVERIFY(!readIndexRegister("Z", -1, 1, b));
        // Z200 lies past the SD area.
        QVERIFY(!readIndexRegister("Z", 200, 1, b));
        QCOMPARE(errorState(), k6706);
    }

    void letterForms()
    {
        // writeSoftComponent strips the digit prefix and hands the bare letter back through its
        // argument. readSoftComponent refuses the prefixed form, and simulatorWriteDevice accepts
        // it but leaves the caller's string as it was.
        QString letter = QStringLiteral("K4M");
        const unsigned char b[4] = {1, 0, 0, 0};
        QVERIFY(writeSoftComponent(letter, 3, 1, b));
        QCOMPARE(letter, QStringLiteral("M"));
        QCOMPARE(bits("M", 3), 1u);
        unsigned char r[4] = {0, 0, 0, 0};
        QVERIFY(!readSoftComponent(QStringLiteral("K4M"), 3, 1, r));
        QString byValue = QStringLiteral("K2Y");
        QVERIFY(simulatorWriteDevice(byValue, 1, 1, b));
        QCOMPARE(byValue, QStringLiteral("K2Y"));
        QCOMPARE(bits("Y", 1), 1u);
    }

    void areaSizes()
    {
        // A size of 0 does not mean that the letter is unusable: transfers through SM, CO and CV
        // work.
        QCOMPARE(softComponentAreaSize("SM"), 0);
        QCOMPARE(softComponentAreaSize("CO"), 0);
        QCOMPARE(softComponentAreaSize("CV"), 0);
        QCOMPARE(softComponentAreaSize("R"), 32768);
        QCOMPARE(softComponentAreaSize("SD"), 8512);
        QCOMPARE(softComponentAreaSize("T"), 512);
    }

    void rangeValidity_data()
    {
        QTest::addColumn<QString>("letter");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("valid");
        // This check is stricter than the transfers: M ends at 7679 here, although a transfer
        // accepts M8496.
        QTest::newRow("M7679") << "M" << 7679 << 1 << true;
        QTest::newRow("M7680") << "M" << 7680 << 1 << false;
        QTest::newRow("SM8511") << "SM" << 8511 << 1 << true;
        QTest::newRow("D7999x2") << "D" << 7999 << 2 << false;
        QTest::newRow("SD8000x512") << "SD" << 8000 << 512 << true;
        QTest::newRow("SD8000x513") << "SD" << 8000 << 513 << false;
        QTest::newRow("C199x2") << "C" << 199 << 2 << false;
        QTest::newRow("32CV255") << "32CV" << 255 << 1 << true;
        QTest::newRow("CV200") << "CV" << 200 << 56 << true;
        QTest::newRow("T511x2") << "T" << 511 << 2 << false;
        QTest::newRow("X255") << "X" << 255 << 1 << true;
        QTest::newRow("R") << "R" << 32760 << 9 << false;
        // CO passes whatever its range, so a caller cannot rely on this check for it.
        QTest::newRow("CO any") << "CO" << 100000 << 5 << true;
        QTest::newRow("negative start") << "D" << -1 << 1 << false;
    }
    void rangeValidity()
    {
        QFETCH(QString, letter);
        QFETCH(int, start);
        QFETCH(int, count);
        QFETCH(bool, valid);
        QCOMPARE(isSoftComponentRangeValid(letter, start, count), valid);
    }

    void clearRange()
    {
        // Each value encodes its own number, so a wrongly cleared neighbour shows up at once.
        for (int n = 0; n < 12; ++n) {
            setBits("T", n, 1);
            setWord("TV", n, 100 + n);
            setBits("C", n, 1);
            setWord("CV", n, 50 + n);
        }
        clearSoftComponentRange("T", 10, 3); // end not above start: only T10
        QCOMPARE(bits("T", 10), 0u);
        QCOMPARE(word("TV", 10), 0);
        QCOMPARE(bits("T", 9), 1u);
        QCOMPARE(word("TV", 3), 103);
        // Both ends are cleared. The check reads C4 to C8, of which only the outer two stay on,
        // hence 0b10001.
        clearSoftComponentRange("C", 5, 7);
        QCOMPARE(bits("C", 4, 5), 0b10001u);
        QCOMPARE(word("CV", 6), 0);
        QCOMPARE(word("CV", 8), 58);
        setDword("32CV", 220, 5);
        setBits("C", 220, 1);
        // Clearing the 32-bit value also switches off the counter's contact.
        clearSoftComponentRange("32CV", 220, 220);
        QCOMPARE(dword("32CV", 220), 0);
        QCOMPARE(bits("C", 220), 0u);
        // A range beyond the area touches nothing outside it.
        setBits("Y", 255, 1);
        // The end is cut to the area: Y255 is cleared and no error is raised.
        clearSoftComponentRange("Y", 250, 100000);
        QCOMPARE(bits("Y", 255), 0u);
        QCOMPARE(errorState(), kNoError);
    }

    // Latch ranges: M 500-1023, S 500-999, C 100-199, C 220-255, D 200-511.
    void latchedClears_data()
    {
        QTest::addColumn<int>("which"); // 0 latched, 1 non-latched, 2 at stop
        QTest::addColumn<QString>("expected");
        // Probes: M499 M500 M1023 M1024 M7999 SM8000 S499 S500 CV99 CV100 32CV219
        // 32CV220 CO99 CO100 CO220 D199 D200 D7999 SD8000 X0 T0 TV0 R0 C100
        QTest::newRow("SM8032 latched") << 0 << "1 0 0 1 1 1 1 0 1 0 1 0 1 0 0 1 0 1 1 1 1 1 1 1";
        // In these strings 1 means kept and 0 cleared. SM and SD survive here although no latch
        // range covers them. Contact C100 is cleared while its value CV100 stays, so the latch
        // protects the value and the coil but not the contact.
        QTest::newRow("SM8031 non-latched")
            << 1 << "0 1 1 0 0 1 0 1 0 1 0 1 0 1 1 0 1 0 1 0 0 0 0 0";
        // Stopping clears more than the row above: SM8000, SD8000 and the coils CO100 and CO220 go
        // as well, although those counters lie in the latch ranges.
        QTest::newRow("STOP") << 2 << "0 1 1 0 0 0 0 1 0 1 0 1 0 0 0 0 1 0 0 0 0 0 0 0";
    }
    void latchedClears()
    {
        QFETCH(int, which);
        QFETCH(QString, expected);
        struct Probe
        {
            const char *letter;
            int n;
        };
        const Probe probes[] = {
            {"M", 499},   {"M", 500},  {"M", 1023}, {"M", 1024}, {"M", 7999},   {"SM", 8000},
            {"S", 499},   {"S", 500},  {"CV", 99},  {"CV", 100}, {"32CV", 219}, {"32CV", 220},
            {"CO", 99},   {"CO", 100}, {"CO", 220}, {"D", 199},  {"D", 200},    {"D", 7999},
            {"SD", 8000}, {"X", 0},    {"T", 0},    {"TV", 0},   {"R", 0},      {"C", 100}};
        // Every probe starts at 1, written in the width its letter needs, so a later 0 can only
        // come from the clear.
        for (const Probe &p : probes) {
            const QString l = QLatin1String(p.letter);
            if (l == "32CV")
                setDword(l, p.n, 1);
            else if (l == "CV" || l == "D" || l == "SD" || l == "TV" || l == "R")
                setWord(l, p.n, 1);
            else
                setBits(l, p.n, 1);
        }
        // Five first and last pairs in a fixed order: M, S, 16-bit counters, 32-bit counters and
        // D.
        const QVector<int> latch{500, 1023, 500, 999, 100, 199, 220, 255, 200, 511};
        if (which == 0)
            clearLatchedDevices(latch);
        else if (which == 1)
            clearNonLatchedDevices(latch);
        else
            clearNonLatchedAtStop(latch);
        QStringList got;
        for (const Probe &p : probes) {
            const QString l = QLatin1String(p.letter);
            const int v = l == "32CV" ? dword(l, p.n)
                          : (l == "CV" || l == "D" || l == "SD" || l == "TV" || l == "R")
                              ? word(l, p.n)
                              : int(bits(l, p.n));
            got << QString::number(v);
        }
        QCOMPARE(got.join(' '), expected);
    }

    void latchToAreaEnd()
    {
        setBits("SM", 8511, 1);
        setBits("S", 4095, 1);
        // M latched up to SM8511, S up to S4095: nothing after the ranges is cleared.
        const QVector<int> latch{100, 8511, 10, 4095, 0, 0, 200, 200, 0, 0};
        setBits("M", 99, 1);
        setBits("M", 100, 1);
        clearNonLatchedDevices(latch);
        QCOMPARE(bits("SM", 8511), 1u);
        QCOMPARE(bits("S", 4095), 1u);
        QCOMPARE(bits("M", 100), 1u);
        QCOMPARE(bits("M", 99), 0u);
        // The stop clear normally takes SM too, but the M range here runs up to 8511 and so
        // protects SM8511.
        clearNonLatchedAtStop(latch);
        QCOMPARE(bits("SM", 8511), 1u);
        // A reversed or missing pair latches nothing.
        clearNonLatchedAtStop(QVector<int>{300, 200});
        QCOMPARE(bits("SM", 8511), 0u);
        QCOMPARE(bits("S", 4095), 0u);
    }

    void runFlag()
    {
        // The flag is expected to be on at the start, and the test leaves it on again.
        QVERIFY(interpreterRunFlag());
        setInterpreterRunFlag(false);
        QVERIFY(!interpreterRunFlag());
        setInterpreterRunFlag(true);
        QVERIFY(interpreterRunFlag());
    }
};

TV_TEST_CLASS(TestSimDeviceMemory)
#include "tst_devicememory.moc"
