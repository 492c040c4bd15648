/*
 * Compiles Structured Text with tvcc in a temporary directory and executes the resulting listing
 * in the simulator, so that a test can compare device values with what it expects. Compact label
 * strings are turned into the project XML, which is written out next to the sources; the
 * compiler's listings are then read back and joined into one program. Devices live in the
 * simulator, not in a Project, so the order matters: reset, presets, scans, then reading. Presets
 * and expected values share one notation, such as D10:d=70000 for a DWORD or M1=1 for a bit.
 */
#include "stsimharness.h"

#include "diagnostics.h"
#include "siminterpreter.h"
#include "simtest.h"
#include "tvcc.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include <cstring>
#include <iostream>
#include <sstream>

namespace stsim {

namespace {

// Names are in upper case because labelsXml compares them with type.toUpper(). A new structure in
// kStructXml or a new FB in kLibrary needs its name here too, otherwise its labels are written
// without a TypeClass.
const QStringList kStructs{QStringLiteral("AXIS")};
const QStringList kBlocks{QStringLiteral("CTR"), QStringLiteral("FLAG"), QStringLiteral("HOLD"),
                          QStringLiteral("MIXB")};

// The fixed library: functions (one with IF, one with FOR, one calling another, one
// without RESULT), function blocks keeping state across scans, and a structure with a
// BOOL, a WORD and a DWORD member.
struct LibraryPou
{
    // Used as the XML element name. "FB" puts the element in the FBList, and "Function" also has
    // the compiled listing of that name joined into the program.
    const char *kind;
    const char *name;
    const char *labels;
    const char *source;
};

// Function labels sit at fixed addresses from D7000 up, with no overlap between functions, so test
// labels should stay out of that range. Block labels hold offsets instead, counted separately for
// bits and words: in CTR both en and cnt are at 0. POLY goes through SQ, so POLY(3) is 9 + 6 + 1 =
// 16.
const LibraryPou kLibrary[] = {
    {"Function", "SQ", "VAR_INPUT/n:WORD@D7000 RESULT/r:WORD@D7001", "r := n * n;"},
    {"Function", "POLY", "VAR_INPUT/x:WORD@D7010 RESULT/r:WORD@D7011", "r := SQ(x) + x * 2 + 1;"},
    {"Function", "SIGN3", "VAR_INPUT/v:WORD@D7020 RESULT/r:WORD@D7021",
     "IF v < 0 THEN r := -1; ELSIF v = 0 THEN r := 0; ELSE r := 1; END_IF;"},
    {"Function", "SUMTO", "VAR_INPUT/n:WORD@D7030 VAR/i:WORD@D7031 RESULT/r:WORD@D7032",
     "r := 0; FOR i := 1 TO n DO r := r + i; END_FOR;"},
    {"Function", "NORES", "VAR_INPUT/n:WORD@D7040 VAR/k:WORD@D7041", "k := n;"},
    {"Function", "DSQ", "VAR_INPUT/n:DWORD@D7050 RESULT/r:DWORD@D7052", "r := n * n;"},
    {"Function", "HALF", "VAR_INPUT/x:REAL@D7060 RESULT/r:REAL@D7062", "r := x / 2.0;"},
    // Inputs told apart by their place in the result: MIX3(1, 2, 3) is 123.
    {"Function", "ADDW", "VAR_INPUT/a:WORD@D7070 VAR_INPUT/b:WORD@D7071 RESULT/r:WORD@D7072",
     "r := a + b;"},
    {"Function", "MIX3",
     "VAR_INPUT/a:WORD@D7080 VAR_INPUT/b:WORD@D7081 VAR_INPUT/c:WORD@D7082 RESULT/r:WORD@D7083",
     "r := a * 100 + b * 10 + c;"},
    // Counts rising edges of en: its state lives in the instance between scans.
    {"FB", "CTR", "VAR_INPUT/en:BOOL@0 VAR/last:BOOL@1 VAR_OUTPUT/cnt:WORD@0",
     "IF en AND NOT last THEN cnt := cnt + 1; END_IF; last := en;"},
    // A body ending in a BOOL assignment.
    {"FB", "FLAG", "VAR_INPUT/a:WORD@0 VAR_INPUT/b:WORD@1 VAR_OUTPUT/q:BOOL@0", "q := a > b;"},
    // Keeps the largest value it was given.
    {"FB", "HOLD", "VAR_INPUT/v:WORD@0 VAR_OUTPUT/top:WORD@1", "IF v > top THEN top := v; END_IF;"},
    {"FB", "MIXB", "VAR_INPUT/a:WORD@0 VAR_INPUT/b:WORD@1 VAR_INPUT/c:WORD@2 VAR_OUTPUT/r:WORD@3",
     "r := a * 100 + b * 10 + c;"},
};

// Bit and word offsets are counted apart, which is why pos and on are both at 0. The size "1,3"
// matches one BOOL plus three words: pos takes one and spd the two from offset 1.
const char kStructXml[] =
    "<StructList><Struct Name=\"Axis\" Size=\"1,3\"><MemberList>"
    "<Member Name=\"pos\" Type=\"WORD\" Off=\"0\"/><Member Name=\"on\" Type=\"BOOL\" Off=\"0\"/>"
    "<Member Name=\"spd\" Type=\"DWORD\" Off=\"1\"/></MemberList></Struct></StructList>";

// The file is closed when f goes out of scope, so the text is on disk before the compiler is
// started. An existing file of the same name is replaced.
bool writeFile(const QString &path, const QString &text)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(text.toUtf8());
    return true;
}

// A file that can't be opened gives an empty list, the same as an empty file. Blank lines are
// dropped, but tabs and spaces inside the kept lines stay, since tabs separate the fields.
QStringList readLines(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList lines;
    for (const QString &line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
        const QString l = QString(line).remove(QLatin1Char('\r'));
        if (!l.trimmed().isEmpty())
            lines << l;
    }
    return lines;
}

// What Simulate does to each line of the project's listing: the tab-separated fields
// are kept (the symbols of an ST listing are device addresses already), LIB lines do
// not occur, and the list ends at END.
QStringList simulatorListing(const QStringList &combined)
{
    QStringList stl;
    for (const QString &line : combined) {
        stl << line.split(QLatin1Char('\t')).join(QLatin1Char('\t'));
        // Tested after the append, so END itself is part of the result.
        if (line == QLatin1String("END"))
            break;
    }
    return stl;
}

// Writes one preset. A spec that doesn't match fails the running test, but QVERIFY2 returns from
// this function only, so applyPresets still goes on to the next spec.
void setDevice(const QString &spec)
{
    // Digits in front of the letters belong to the device name: 4M0=5 gives the letter "4M" and
    // index 0. A fraction needs the :r suffix, because toInt() yields 0 for "1.5".
    const QRegularExpression re(QStringLiteral("^(\\d*[A-Z]+)(\\d+)(?::([dr]))?=(-?[0-9.eE+-]+)$"));
    const QRegularExpressionMatch m = re.match(spec);
    QVERIFY2(m.hasMatch(), qPrintable(spec));
    const QString letter = m.captured(1);
    const int index = m.captured(2).toInt();
    const QString kind = m.captured(3);
    // The suffix is looked at before the letter, so D10:d=70000 is stored as a DWORD and not as a
    // word. For :r the bits of the float are copied unchanged; a cast would turn 1.5 into 1.
    if (kind == QLatin1String("r")) {
        const float f = m.captured(4).toFloat();
        std::int32_t v;
        std::memcpy(&v, &f, 4);
        simtest::setDword(letter, index, v);
    } else if (kind == QLatin1String("d")) {
        simtest::setDword(letter, index, m.captured(4).toInt());
    } else if (letter == QLatin1String("D") || letter == QLatin1String("W") ||
               letter == QLatin1String("R")) {
        simtest::setWord(letter, index, m.captured(4).toInt());
    } else {
        simtest::setBits(letter, index, m.captured(4).toUInt());
    }
}

} // namespace

// DWORD and REAL labels take two D devices each, so da at D10 is followed by db at D12, and dwa[3]
// fills D160 to D165 right before dwb at D166. Structures and blocks get a bit base and a word
// base: s.on is M200, s.pos is D200 and s.spd starts at D201. Keep the ranges apart when adding a
// label.
QString standardLabels()
{
    return QStringLiteral(
        "a:WORD@D0 b:WORD@D1 x:WORD@D2 y:WORD@D3 i:WORD@D4 p:WORD@D5 q:WORD@D6 k:WORD@D7 "
        "c:BOOL@M0 f0:BOOL@M1 f1:BOOL@M2 f2:BOOL@M3 "
        "da:DWORD@D10 db:DWORD@D12 dc:DWORD@D14 "
        "r:REAL@D20 m:REAL@D22 n:REAL@D24 "
        "arr:WORD[8]@D100 darr:DWORD[4]@D120 rarr:REAL[4]@D130 flags:BOOL[8]@M100 "
        "s:Axis@M200,D200 s2:Axis@M210,D210 "
        "ctr:Ctr@M300,D300 fl:Flag@M310,D310 hd:Hold@M320,D320 "
        "dd:DWORD@D16 wa:WORD[3]@D150 wb:WORD[3]@D153 dwa:DWORD[3]@D160 dwb:DWORD[3]@D166 "
        "ra:REAL[3]@D172 rb:REAL[3]@D178 sa:Axis[2]@M220,D220 sb:Axis[2]@M230,D230 "
        "mb:MixB@M330,D330");
}

// Each word reads [CLASS/]name:type[size]@address, with class, size and address optional and VAR
// as the default class. For example, sa:Axis[2]@M220,D220 becomes a Label with Type="Axis",
// TypeClass="T", ArraySize="2" and Addr="M220,D220". Words are split at spaces, so a declaration
// can't contain one. A malformed word is reported and left out while the rest is still converted.
QString labelsXml(const QString &compact)
{
    QString xml;
    const QRegularExpression re(
        QStringLiteral("^(?:([A-Z_]+)/)?(\\w+):(\\w+)(?:\\[(\\d+)\\])?(?:@([^ ]+))?$"));
    for (const QString &word : compact.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QRegularExpressionMatch m = re.match(word);
        if (!m.hasMatch()) {
            qWarning("bad label declaration %s", qPrintable(word));
            continue;
        }
        const QString cls = m.captured(1).isEmpty() ? QStringLiteral("VAR") : m.captured(1);
        const QString type = m.captured(3);
        QString attrs =
            QStringLiteral("Name=\"%1\" Class=\"%2\" Type=\"%3\"").arg(m.captured(2), cls, type);
        if (kStructs.contains(type.toUpper()))
            attrs += QStringLiteral(" TypeClass=\"T\"");
        else if (kBlocks.contains(type.toUpper()))
            attrs += QStringLiteral(" TypeClass=\"F\"");
        if (!m.captured(4).isEmpty())
            attrs += QStringLiteral(" ArraySize=\"%1\"").arg(m.captured(4));
        const QString at = m.captured(5);
        if (!at.isEmpty()) {
            // A bare number is a member offset inside a function block.
            if (at.at(0).isDigit())
                attrs += QStringLiteral(" Off=\"%1\"").arg(at);
            else
                attrs += QStringLiteral(" Addr=\"%1\"").arg(at);
        }
        xml += QStringLiteral("<Label %1/>").arg(attrs);
    }
    return xml;
}

Project::Project(const QString &mainLabels, const QString &mainSource)
    : m_labels(mainLabels)
    , m_source(mainSource)
{}

// Only stores the function; it is written and compiled by the next compileAndLink(). The name must
// differ from those in kLibrary, whose sources are written later under the same naming scheme and
// would replace it.
void Project::addFunction(const QString &name, const QString &labels, const QString &source)
{
    m_functions.append({name, labels, source});
}

Outcome Project::compileAndLink()
{
    Outcome out;
    // Each call starts in a fresh directory, so no output of an earlier compile can be read by
    // mistake. The listing is returned in memory and doesn't depend on the directory afterwards.
    m_dir = std::make_unique<QTemporaryDir>();
    const QDir dir(m_dir->path());
    QString functions, blocks;
    QStringList functionNames;
    auto addPou = [&](const QString &kind, const QString &name, const QString &labels,
                      const QString &source) {
        const QString element = QStringLiteral("<%1 Name=\"%2\"><LabelList>%3</LabelList></%1>")
                                    .arg(kind, name, labelsXml(labels));
        (kind == QLatin1String("FB") ? blocks : functions) += element;
        // Block names are not collected, so no separate listing is read for them when the program
        // is joined.
        if (kind == QLatin1String("Function"))
            functionNames << name;
        writeFile(dir.filePath(name + QStringLiteral(".st")), source);
    };
    for (const Extra &e : qAsConst(m_functions))
        addPou(QStringLiteral("Function"), e.name, e.labels, e.source);
    for (const LibraryPou &p : kLibrary)
        addPou(QString::fromLatin1(p.kind), QString::fromLatin1(p.name),
               QString::fromLatin1(p.labels), QString::fromLatin1(p.source));
    const QString xml =
        QStringLiteral("<?xml version=\"1.0\"?>\n<StructProject><ProgramList><Program "
                       "Name=\"Main\"><LabelList>%1</LabelList></Program></ProgramList>"
                       "<FunctionList>%2</FunctionList><FBList>%3</FBList>%4</StructProject>\n")
            .arg(labelsXml(m_labels), functions, blocks, QString::fromLatin1(kStructXml));
    writeFile(dir.filePath(QStringLiteral("StructProject.xml")), xml);
    writeFile(dir.filePath(QStringLiteral("Main.st")), m_source);

    // Both std::cout and the diagnostics are sent to this local stream while the compiler runs.
    // They must be put back before the function returns, or they would refer to a destroyed
    // stream; so keep any early return below the restoring lines.
    std::ostringstream sink;
    std::streambuf *old = std::cout.rdbuf(sink.rdbuf());
    tvcc::resetDiagnostics(sink);
    // When initialisation fails, nothing is compiled and its code becomes rc, which marks the
    // outcome as not compiled.
    const int init = tvccInit(TVCC_TABLE_PATH, qPrintable(dir.filePath(QStringLiteral("base"))));
    const int rc = init == 0 ? tvccComileAll(qPrintable(dir.path())) : init;
    char message[4096], file[512];
    int code = 0, line = 0, column = 0;
    // Events are fetched before the result is checked, so a failed compile still delivers its
    // messages. Both lists grow together: positions[i] belongs to diagnostics[i].
    while (tvccAquireEvent(message, &code, file, &line, &column) == 1) {
        out.diagnostics << QStringLiteral("%1 %2").arg(code).arg(QString::fromUtf8(message));
        out.positions << QStringLiteral("%1:%2").arg(line).arg(column);
    }
    tvcc::resetDiagnostics(std::cout);
    std::cout.rdbuf(old);
    out.log = QString::fromStdString(sink.str());
    out.compiled = rc == 0;
    if (!out.compiled)
        return out;

    // Programs first, then one FEND, then the functions' pointer subroutines.
    QStringList combined;
    // Any FENDs at the end of the main listing are removed so that exactly one separates it from
    // the functions. A missing or empty listing simply leaves the program starting at FEND.
    QStringList main = readLines(dir.filePath(QStringLiteral("out/Main.til")));
    while (!main.isEmpty() && main.last().trimmed() == QLatin1String("FEND"))
        main.removeLast();
    combined += main;
    combined << QStringLiteral("FEND");
    for (const QString &name : qAsConst(functionNames))
        combined += readLines(dir.filePath(QStringLiteral("out/%1.til").arg(name)));
    combined << QStringLiteral("END");
    out.listing = simulatorListing(combined);
    return out;
}

// Devices are not reset here, so values from presets or an earlier run carry into the first scan,
// and from one scan to the next. That is what lets CTR count edges: with en held at 1 for three
// scans from a cleared state, cnt ends at 1. SM8000 and SM8001 are set last, overriding any preset
// for them. errorCodes may be null.
void Project::run(const QStringList &listing, int scans, QString *errorCodes)
{
    setSimulatorSubroutineNames({});
    simtest::setBits(QStringLiteral("SM"), 8000, 1);
    simtest::setBits(QStringLiteral("SM"), 8001, 0);
    checkProgramStructure(listing);
    for (int i = 0; i < scans; ++i)
        executeProgram(listing, 0, QStringLiteral("MAIN"));
    if (errorCodes)
        *errorCodes = simtest::errorCodes();
}

// If compilation fails, this returns before the simulator is reset, so the devices still hold
// values from an earlier run. Check compiled before reading any of them.
Outcome compileAndRun(const QString &labels, const QString &source, int scans,
                      const QString &presets)
{
    Project project(labels, source);
    Outcome out = project.compileAndLink();
    if (!out.compiled)
        return out;
    simtest::resetSimulator();
    // Must follow the reset, which would otherwise wipe the presets, and precede the first scan.
    applyPresets(presets);
    Project::run(out.listing, scans, &out.errorCodes);
    return out;
}

// Specs are applied from left to right, so a later one wins where two cover the same device. An
// empty string changes nothing.
void applyPresets(const QString &presets)
{
    for (const QString &spec : presets.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        setDevice(spec);
}

std::int32_t dword(const QString &letter, int index)
{
    return simtest::dword(letter, index);
}

// Reverses the :r case of setDevice: the DWORD's bits are reinterpreted as a float, not converted.
float real(const QString &letter, int index)
{
    const std::int32_t v = simtest::dword(letter, index);
    float f;
    std::memcpy(&f, &v, 4);
    return f;
}

// Rebuilds the expected string with the values the devices really hold, ignoring those given after
// the equals sign. If D0 holds 7, "D0=5 M1=1" comes back as "D0=7 M1=1" when M1 is set, so one
// string comparison shows every difference. The expected text has to be in the form produced here:
// single spaces and plain decimal numbers.
QString readDevices(const QString &expected)
{
    QStringList out;
    const QRegularExpression re(QStringLiteral("^(\\d*[A-Z]+)(\\d+)(?::([dr]))?=(.*)$"));
    for (const QString &spec : expected.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QRegularExpressionMatch m = re.match(spec);
        if (!m.hasMatch()) {
            // The added question mark keeps a mistyped spec from comparing equal to itself.
            out << spec + QStringLiteral("?");
            continue;
        }
        const QString letter = m.captured(1);
        const int index = m.captured(2).toInt();
        const QString kind = m.captured(3);
        QString value;
        // Seven significant digits without trailing zeros: 1.0 is written as 1, and a third as
        // 0.3333333. Expected REAL values must be spelled that way.
        if (kind == QLatin1String("r"))
            value = QString::number(double(real(letter, index)), 'g', 7);
        else if (kind == QLatin1String("d"))
            value = QString::number(simtest::dword(letter, index));
        else if (letter == QLatin1String("D") || letter == QLatin1String("W") ||
                 letter == QLatin1String("R") || letter == QLatin1String("SD"))
            value = QString::number(simtest::word(letter, index));
        else
            value = QString::number(simtest::bits(letter, index));
        out << QStringLiteral("%1%2%3=%4")
                   .arg(letter)
                   .arg(index)
                   .arg(kind.isEmpty() ? QString() : QLatin1Char(':') + kind)
                   .arg(value);
    }
    return out.join(QLatin1Char(' '));
}

} // namespace stsim
