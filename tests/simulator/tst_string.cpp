// The string family. Texts are written in the row lists as ':t' items, two characters a
// word, '_' a space and '~' a 0 byte.
#include "simbasic.h"
#include "siminterpreter.h"
#include "simlinecase.h"
#include "simregistry.h"
#include "simtest.h"
#include "testregistry.h"

#include <QTest>

using namespace simtest;

// Most tests are row tables run by checkLineRow(), one row per call; the last two are written out
// because they need thousands of words or several runs in sequence. In many error rows the
// destination starts at 7 and is expected to stay 7: a refused instruction reports 6706 and writes
// nothing.
class TestSimString : public QObject
{
    Q_OBJECT
private slots:
    void cleanupTestCase() { releaseCatalogueModel(); }

    // For STR, D0 is the total length and D1 the number of decimals, and the sign and the point
    // count towards the total: 8 and 2 turn 1234 into three spaces and 12.34. The sign keeps the
    // first place, with any padding after it. The total must be at least 3 and the decimals below
    // the total less 2, so 5 and 2 work while 4 and 2 fail.
    void integerTexts_data()
    {
        // VAL is the way back and returns the total, the decimals and the digits without the
        // point: _12.34 gives 6, 2 and 1234. It keeps the same limits, so _.5 is refused, having 3
        // characters and 1 decimal, while -__.5 passes with 5 and 1. Only a space or a minus can
        // be the sign. An even-length result is followed by a whole 0 word, which is why eight
        // characters from D7997 do not fit: they need five words.
        addLineRows({
            {"STR with decimals", "D0=8 D1=2 D10=1234", "STR D0 D10 D20", "D20:t=___12.34~~", 0},
            {"STR negative leading zeros", "D0=5 D1=2", "STR D0 K-5 D20", "D20:t=-0.05~", 0},
            {"STR all decimals", "D0=8 D1=5", "STR D0 K32767 D20", "D20:t=_0.32767~~", 0},
            {"STR too long", "D0=5 D1=0 D20=7", "STR D0 K12345 D20", "D20=7", 6706},
            {"STR total 2", "D0=2 D1=0 D20=7", "STR D0 K1 D20", "D20=7", 6706},
            {"STR decimals not below total-2", "D0=4 D1=2 D20=7", "STR D0 K1 D20", "D20=7", 6706},
            {"STR zero", "D0=3 D1=0", "STR D0 K0 D20", "D20:t=__0~", 0},
            {"STR zero with decimals", "D0=6 D1=2", "STR D0 K0 D20", "D20:t=__0.00~~", 0},
            {"STR does not fit below D8000", "D0=8 D1=0 D7997=7", "STR D0 K1 D7997", "D7997=7",
             6706},
            {"DSTR", "D0=13 D1=0", "DSTR D0 K-2147483648 D20", "D20:t=-__2147483648~", 0},
            {"DSTR wide", "D0=12 D1=3", "DSTR D0 K-2147483648 D20", "D20:t=-2147483.648~~", 0},
            {"VAL", "D0:t=_12.34", "VAL D0 D10 D12", "D10=6 D11=2 D12=1234", 0},
            {"VAL spaces after the sign", "D0:t=-__.5", "VAL D0 D10 D12", "D10=5 D11=1 D12=-5", 0},
            {"VAL point last", "D0:t=_12.", "VAL D0 D10 D12", "D10=4 D11=0 D12=12", 0},
            {"VAL too many decimals", "D0:t=_.5 D12=7", "VAL D0 D10 D12", "D12=7", 6706},
            {"VAL lone sign", "D0:t=-__ D12=7", "VAL D0 D10 D12", "D10=3 D11=0 D12=0", 0},
            {"VAL space after a digit", "D0:t=_1_2 D12=7", "VAL D0 D10 D12", "D12=7", 6706},
            {"VAL plus sign", "D0:t=+12 D12=7", "VAL D0 D10 D12", "D12=7", 6706},
            {"VAL two characters", "D0:t=_1 D12=7", "VAL D0 D10 D12", "D12=7", 6706},
            {"VAL out of range", "D0:t=_32768 D12=7", "VAL D0 D10 D12", "D12=7", 6706},
            {"DVAL", "D0:t=-2147483648", "DVAL D0 D10 D12", "D10=11 D11=0 D12:d=-2147483648", 0},
        });
    }
    void integerTexts() { checkLineRow(); }

    // DESTR takes the form from D0 (0 plain, 1 with exponent), the total from D1 and the decimals
    // from D2. Unlike STR it accepts a total of 2, giving _2, but 123 in three places fails
    // because the sign needs one as well. Infinity and NaN are refused.
    void floatTexts_data()
    {
        // DEVAL accepts a number too large for a float: 1e300 becomes infinity and sets SM8022. A
        // result of 0 sets SM8020 and SM8021, also when the text is not zero but vanishes in
        // single precision, as 1e-50 does. Other results leave flags that were on as they are. The
        // row with 25 characters writes to D100 because its text fills D0 to D12 and would cover
        // D10.
        addLineRows({
            {"DESTR form 0", "D0=0 D1=8 D2=2", "DESTR E1.5 D0 D20", "D20:t=____1.50~~", 0},
            {"DESTR form 1", "D0=1 D1=10 D2=2", "DESTR E-1.5 D0 D20", "D20:t=-_1.50e+00~~", 0},
            {"DESTR total 2", "D0=0 D1=2 D2=0", "DESTR E2.0 D0 D20", "D20:t=_2~~", 0},
            {"DESTR zero", "D0=0 D1=6 D2=2", "DESTR E0 D0 D20", "D20:t=__0.00~~", 0},
            {"DESTR of a device", "D0=0 D1=4 D2=0 D10:f=-12", "DESTR D10 D0 D20", "D20:t=-_12~~",
             0},
            {"DESTR too long", "D0=0 D1=3 D2=0 D20=7", "DESTR E123.0 D0 D20", "D20=7", 6706},
            {"DESTR form 2", "D0=2 D1=8 D2=2 D20=7", "DESTR E1.5 D0 D20", "D20=7", 6706},
            {"DESTR infinity", "D0=0 D1=8 D2=2 D10:f=inf D20=7", "DESTR D10 D0 D20", "D20=7", 6706},
            {"DESTR minus infinity", "D0=0 D1=8 D2=2 D10:f=-inf D20=7", "DESTR D10 D0 D20", "D20=7",
             6706},
            {"DESTR NaN", "D0=0 D1=8 D2=2 D10:f=nan D20=7", "DESTR D10 D0 D20", "D20=7", 6706},
            {"DEVAL", "D0:t=-1.25", "DEVAL D0 D10", "D10:f=-1.25", 0},
            {"DEVAL huge sets carry", "D0:t=1e300", "DEVAL D0 D10", "D10:f=inf SM8022=1", 0},
            {"DEVAL minus huge", "D0:t=-1e300", "DEVAL D0 D10", "D10:f=-inf", 0},
            {"DEVAL zero", "D0:t=_0.0", "DEVAL D0 D10", "D10:f=0 SM8020=1 SM8021=1", 0},
            {"DEVAL zero in single precision", "D0:t=1e-50", "DEVAL D0 D10",
             "D10:f=0 SM8020=1 SM8021=1", 0},
            {"DEVAL keeps flags", "D0:t=2 SM8020=1 SM8021=1 SM8022=1", "DEVAL D0 D10",
             "D10:f=2 SM8020=1 SM8021=1 SM8022=1", 0},
            {"DEVAL not a number", "D0:t=abc D10=7", "DEVAL D0 D10", "D10=7", 6706},
            {"DEVAL over 24 characters", "D0:t=1234567890123456789012345 D100=7", "DEVAL D0 D100",
             "D100=7", 6706},
        });
    }
    void floatTexts() { checkLineRow(); }

    // Positions count from 1. MIDR and MIDW take the position from D10 and the count from D11,
    // where -1 means up to the end; a position or count of 0 does nothing and is no error, but -2
    // is. MIDR from 5 for 3 needs seven characters of six and fails. MIDW does not lengthen its
    // target either: XYZ fits abcdef at 4 but not at 5.
    void textWork_data()
    {
        // $+ refuses a destination written like its first source, and the test is on the spelling:
        // D0Z0 names the same word while Z0 is 0, yet passes and gives abcd. $MOV from R32766
        // fails because abcd fills the last two R words and no 0 byte follows. INSTR returns a
        // position counted from the start of the text even when the search begins later: bc in
        // abcabc is 5 when searched from 3.
        addLineRows({
            {"$MOV constant", "", "$MOV \"abc\" D20", "D20:t=abc~", 0},
            {"$MOV empty text", "D0=0 D20=7", "$MOV D0 D20", "D20=0", 0},
            {"$MOV even text gets a 0 word", "D0:t=abcd~~", "$MOV D0 D20", "D20:t=abcd~~", 0},
            {"$MOV without end", "R32766:t=abcd D0=7", "$MOV R32766 D0", "D0=7", 6706},
            {"$+", "D0:t=ab D10:t=cde", "$+ D0 D10 D20", "D20:t=abcde~", 0},
            {"$+ with a constant", "D0:t=ab", "$+ D0 \"xy\" D20", "D20:t=abxy~~", 0},
            {"$+ D as S1", "D0:t=ab D10:t=cd", "$+ D0 D10 D0", "D0:t=ab~~", 6706},
            {"$+ overlapping D written differently", "D0:t=ab D10:t=cd", "$+ D0 D10 D0Z0",
             "D0:t=abcd~~", 0},
            {"LEN", "D0:t=hello", "LEN D0 D10", "D10=5", 0},
            {"LEN empty", "D10=7", "LEN D0 D10", "D10=0", 0},
            {"RIGHT", "D0:t=hello", "RIGHT D0 D20 K3", "D20:t=llo~", 0},
            {"LEFT", "D0:t=hello", "LEFT D0 D20 K2", "D20:t=he~~", 0},
            {"LEFT n 0", "D0:t=hello D20=7", "LEFT D0 D20 K0", "D20=0", 0},
            {"RIGHT n the whole text", "D0:t=hello", "RIGHT D0 D20 K5", "D20:t=hello~", 0},
            {"LEFT n the whole text", "D0:t=hello", "LEFT D0 D20 K5", "D20:t=hello~", 0},
            {"RIGHT n too large", "D0:t=hello D20=7", "RIGHT D0 D20 K6", "D20=7", 6706},
            {"RIGHT n negative", "D0:t=hello D20=7", "RIGHT D0 D20 K-1", "D20=7", 6706},
            {"MIDR", "D0:t=abcdef D10=2 D11=3", "MIDR D0 D20 D10", "D20:t=bcd~", 0},
            {"MIDR rest", "D0:t=abcdef D10=4 D11=-1", "MIDR D0 D20 D10", "D20:t=def~", 0},
            {"MIDR up to the end", "D0:t=abcdef D10=4 D11=3", "MIDR D0 D20 D10", "D20:t=def~", 0},
            {"MIDR p 0", "D0:t=abcdef D10=0 D11=3 D20=7", "MIDR D0 D20 D10", "D20=7", 0},
            {"MIDR c 0", "D0:t=abcdef D10=1 D11=0 D20=7", "MIDR D0 D20 D10", "D20=7", 0},
            {"MIDR past the end", "D0:t=abcdef D10=5 D11=3 D20=7", "MIDR D0 D20 D10", "D20=7",
             6706},
            {"MIDR c -2", "D0:t=abcdef D10=1 D11=-2 D20=7", "MIDR D0 D20 D10", "D20=7", 6706},
            {"MIDW", "D0:t=XY D20:t=abcdef D10=2 D11=2", "MIDW D0 D20 D10", "D20:t=aXYdef~~", 0},
            {"MIDW all of S1", "D0:t=XYZ D20:t=abcdef D10=4 D11=-1", "MIDW D0 D20 D10",
             "D20:t=abcXYZ~~", 0},
            {"MIDW does not fit", "D0:t=XYZ D20:t=abcdef D10=5 D11=-1", "MIDW D0 D20 D10",
             "D20:t=abcdef~~", 6706},
            {"MIDW p 0", "D0:t=XY D20:t=abcdef D10=0 D11=2", "MIDW D0 D20 D10", "D20:t=abcdef~~",
             0},
            {"INSTR", "D0:t=abcabc", "INSTR \"bc\" D0 D10 K1", "D10=2", 0},
            {"INSTR from n", "D0:t=abcabc", "INSTR \"bc\" D0 D10 K3", "D10=5", 0},
            {"INSTR case counts", "D0:t=abcabc D10=7", "INSTR \"BC\" D0 D10 K1", "D10=0", 0},
            {"INSTR empty text gives n", "D0:t=abcabc", "INSTR \"\" D0 D10 K4", "D10=4", 0},
            {"INSTR n 0", "D0:t=abc D10=7", "INSTR \"b\" D0 D10 K0", "D10=7", 0},
            {"INSTR n beyond", "D0:t=abc D10=7", "INSTR \"b\" D0 D10 K4", "D10=7", 6706},
            {"INSTR device text", "D0:t=abcabc D20:t=ca", "INSTR D20 D0 D10 K1", "D10=3", 0},
        });
    }
    void textWork() { checkLineRow(); }

    // A text is read word by word: from D it runs on into SD8000, and the length is
    // stored as 16 bits.
    void longTexts()
    {
        useCatalogueModel(QStringLiteral("RZ30"));
        // Each word holds two 'a', so 16384 words make 32768 characters, which reads as -32768 in
        // 16 bits.
        for (int i = 0; i < 16384; ++i)
            setWord("R", i, 0x6161);
        setWord("R", 16384, 0);
        runLinesWithCondition({"LEN R0 D10"});
        QCOMPARE(word("D", 10), -32768);
        // One more 'a' and a 0 byte make 32769 characters, read as -32767. This is the longest
        // text accepted here: a full word in this place is refused below and D10 keeps its 7.
        setWord("R", 16384, 0x0061);
        runLinesWithCondition({"LEN R0 D10"});
        QCOMPARE(word("D", 10), -32767);
        QCOMPARE(errorState(), kNoError);
        setWord("R", 16384, 0x6161);
        setWord("D", 10, 7);
        runLinesWithCondition({"LEN R0 D10"});
        QCOMPARE(word("D", 10), 7);
        QCOMPARE(errorCodes(), QStringLiteral("0/6706"));

        // The 6706 from the refused text is still set; without this reset the last check for no
        // error would fail.
        resetSimulator();
        // The low byte comes first, so D7999 holds ab and SD8000 holds c and the end, which makes
        // the length 3.
        setWord("D", 7999, 0x6261);
        setWord("SD", 8000, 0x0063);
        runLinesWithCondition({"LEN D7999 D10"});
        QCOMPARE(word("D", 10), 3);
        QCOMPARE(errorState(), kNoError);
    }

    // A P form runs once per rising edge, and the end of a simulation run forgets the
    // edge: a condition already on at the first scan of the next run is a rising edge.
    void pulseMemoryClearedByReset()
    {
        useCatalogueModel(QStringLiteral("RZ30"));
        // The line number 30 is the same in all the calls below, so that they count as one program
        // line with one remembered edge.
        runLinesWithCondition({"$MOVP \"ab\" D20"}, 30);
        QCOMPARE(word("D", 20), 0x6261);
        // Cleared after each write, since a second run would store the same text and could not be
        // told from no run.
        setWord("D", 20, 0);
        runLinesWithCondition({"$MOVP \"ab\" D20"}, 30);
        QCOMPARE(word("D", 20), 0); // held on: no edge
        resetSimulatorState();
        runLinesWithCondition({"$MOVP \"ab\" D20"}, 30);
        QCOMPARE(word("D", 20), 0x6261);
        setWord("D", 20, 0);
        logicAccumulator = 0;
        // Running the line with the condition off writes nothing but lets go of the edge, so the
        // next call with it on stores the text again without a reset.
        dispatchLines({"$MOVP \"ab\" D20"}, 30);
        QCOMPARE(word("D", 20), 0);
        runLinesWithCondition({"$MOVP \"ab\" D20"}, 30);
        QCOMPARE(word("D", 20), 0x6261);
    }
};

TV_TEST_CLASS(TestSimString)
#include "tst_string.moc"
