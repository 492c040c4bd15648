// The project description: POUs, labels, groups, structs and libraries.
#include "projectmodel.h"
#include "testregistry.h"
#include "tvcctestutil.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace tvcc;
using tvcctest::CoutCapture;

namespace {

// Creates the parent folders first, so a test can name a nested path such as
// proj/StructProject.xml inside an empty temporary folder. WriteOnly truncates an existing file,
// which lets failures() and truncatedDescriptions() write the same path again and again.
void writeFile(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(data);
}

// The tests address this text by position: labels_data() counts Main's labels from 0, and other
// tests use places such as pous[4] for Ton2. An entry added in the middle of a list shifts them,
// and any added entry can change the expected counts. Entries such as Off="1,2,3", Size="x" and
// "../evil" pin down how malformed values are read.
const char* const kModelProject = R"(<?xml version="1.0"?>
<StructProject>
  <FBList><FB Name="Ton2"><LabelList><Label Name="q" Class="VAR_OUTPUT" Type="BOOL" Off="1" Addr="M5"/></LabelList></FB></FBList>
  <ProgramList>
    <Program Name="Main">
      <LabelList>
        <Label Name="a" Class="VAR" Type="WORD" ArraySize="10" Off="17" UserAddr="D100" Addr="D7"/>
        <Label Name="flag" Class="VAR_CONSTANT" Type="BOOL" Addr="TRUE"/>
        <Label Name="on" Class="VAR_CONSTANT" Type="BOOL" Addr="true"/>
        <Label Name="n" Class="VAR_GLOBAL_CONSTANT" Type="WORD" UserAddr="12" Addr="34"/>
        <Label Name="r" Class="VAR_CONSTANT" Type="REAL" Addr="1.5"/>
        <Label Name="x" Class="VAR" Type="REAL" UserAddr="D200"/>
        <Label Name="c" Class="VAR" Type="Color" TypeClass="E" Addr="D300"/>
        <Label Name="s" Class="VAR" Type="Axis" TypeClass="T" Off=",5" Addr="M10,D400"/>
        <Label Name="t" Class="VAR" Type="Ton2" TypeClass="F" Mode="257" Off="3,">
          <MemberList>
            <Member Name="A" Addr="M1"/>
            <Member Name="B"><MemberList><Member Name="C" UserAddr="D9" Addr="D8"/></MemberList></Member>
          </MemberList>
        </Label>
        <Label Name="three" Class="VAR" Type="Axis" TypeClass="T" Off="1,2,3" Addr="M1,D1"/>
        <Label Name="bad" Class="var_input" Type="DWORD" TypeClass="TT" Off="x"/>
      </LabelList>
    </Program>
    <Other Name="skipped"/>
  </ProgramList>
  <SubProgramList><SubProgram Name="Sub1" Lang="il"/></SubProgramList>
  <IntProgramList><SubProgram Name="I5" Lang="PIL"/></IntProgramList>
  <FunctionList><Function Name="F1" Lang="ST"/><Function Name="../evil"/></FunctionList>
  <EnumerateList>
    <Enumerate Name="Color" Type="DWORD"><MemberList><Member Name="Red" Value="1"/><Member Name="Blue"/></MemberList></Enumerate>
    <Enumerate Name="Empty"/>
  </EnumerateList>
  <GlobalList>
    <Global><LabelList><Label Name="g" Class="VAR_GLOBAL" Type="DWORD" Addr="D500"/></LabelList></Global>
    <Global Name="none"/>
  </GlobalList>
  <StructList>
    <Struct Name="Axis" Size="3,4" Align="2"><MemberList>
      <Member Name="pos" Type="DWORD" Off="0"/><Member Name="on" Type="BOOL" Off="2"/><Member Name="arr" Type="WORD" ArraySize="2" Off="2"/>
    </MemberList></Struct>
    <Struct Name="Pt" Size=",3"/><Struct Name="PT" Size="x"/>
    <Struct Name="Half" Size="5,"/>
  </StructList>
  <ReferenceList><Reference Name="Lib"/><Reference Name="Missing"/><Reference Name="../up"/></ReferenceList>
</StructProject>
)";

// Reached through the reference Lib. Its function block, enumeration and struct end up in the
// model but its program does not, which pouOrderKindsAndSources() checks by looking for NotRead.
const char* const kModelLibrary = R"(<StructProject>
  <ProgramList><Program Name="NotRead"/></ProgramList>
  <FBList><FB Name="LibFb"><LabelList><Label Name="i" Class="VAR_INPUT" Type="WORD" Addr="D1"/></LabelList></FB></FBList>
  <EnumerateList><Enumerate Name="Mode"><MemberList><Member Name="Auto" Value="3"/></MemberList></Enumerate></EnumerateList>
  <StructList><Struct Name="LibS" Size="1,1"/></StructList>
</StructProject>
)";

}  // namespace

// initTestCase() loads one project, and the tests up to structs() only read it. The later ones
// build a ProjectModel of their own, so a refused load cannot disturb the shared one. A test that
// sends diagnostics to a local stream switches back to sink_ at its end, because the local stream
// dies with the function.
class TestProjectModel : public QObject
{
    Q_OBJECT
    QTemporaryDir dir_;
    ProjectModel model_;
    // Has to live as long as diagnostics may be written to it, hence a member. cleanupTestCase()
    // switches to std::cout before it is destroyed.
    std::ostringstream sink_;

private slots:
    void initTestCase()
    {
        resetDiagnostics(sink_);
        writeFile(dir_.filePath("proj/StructProject.xml"), kModelProject);
        writeFile(dir_.filePath("base/Lib/StructProject.xml"), kModelLibrary);
        CoutCapture log;
        // The second folder is where references are looked up: Lib is found as
        // base/Lib/StructProject.xml, beside the project folder and not inside it.
        QVERIFY(loadProject(model_, dir_.filePath("proj").toStdString(), dir_.filePath("base").toStdString()));
        // The whole log is compared, so silence counts as well: the reference Missing has no
        // folder under base and yet adds no line. The two names with ../ are refused with a line
        // each, and the load still succeeds.
        QCOMPARE(QString::fromStdString(log.text()),
                 QString("label addr align error!\nPOU name '../evil' is no file name; POU skipped\n"
                         "reference '../up' is no folder name; skipped\n"));
    }
    void cleanupTestCase() { resetDiagnostics(std::cout); }

    void pouOrderKindsAndSources()
    {
        QStringList names;
        for (const auto& p : model_.pous)
            names << QString("%1:%2:%3").arg(QString::fromStdString(p.name)).arg(int(p.kind)).arg(int(p.language));
        // Programs come first, then subprograms, interrupts, functions, function blocks and the
        // library's function block, although FBList opens the file. Sub1 and I5 share kind 1.
        // Language 0 comes from Lang "il" as well as "PIL"; a POU without Lang, such as Main, gets
        // 1 like ST.
        QCOMPARE(names, QStringList({"Main:0:1", "Sub1:1:0", "I5:1:0", "F1:2:1", "Ton2:3:1", "LibFb:3:1"}));
        // The language picks the extension, .st for 1 and .pil for 0. A library's POU has its
        // source in the library's own folder.
        QCOMPARE(QString::fromStdString(model_.pous[0].sourcePath), dir_.filePath("proj/Main.st"));
        QCOMPARE(QString::fromStdString(model_.pous[1].sourcePath), dir_.filePath("proj/Sub1.pil"));
        QCOMPARE(QString::fromStdString(model_.pous[5].sourcePath), dir_.filePath("base/Lib/LibFb.st"));
        // Compares addresses: the search ignores letter case and returns the element inside pous,
        // not a copy.
        QCOMPARE(findPou(model_, "main"), &model_.pous[0]);
        QVERIFY(!findPou(model_, "NotRead"));
        // Loading draws no entry label; the counter still has its starting value.
        QCOMPARE(*model_.labelCounter, 1024);
    }

    void groupsAndEnumerations()
    {
        QStringList groups;
        for (const auto& g : model_.labelGroups)
            groups << QString("%1|%2|%3|%4")
                          .arg(QString::fromStdString(g.name), QString::fromStdString(g.owner))
                          .arg(g.code)
                          .arg(g.labels.size());
        // Written as name|owner|code|label count. The enumeration Empty and the Global without a
        // LabelList leave no group. The project's enumerations come before its global labels, and
        // the library's group follows with Lib as its owner. Code 3 goes with Type DWORD, while
        // Mode, which has no Type, gets 2.
        QCOMPARE(groups,
                 QStringList({"@@enum@@Color|@@local@@|3|2", "global_label|@@local@@|0|1", "@@enum@@Mode|Lib|2|1"}));
        const Label& red = model_.labelGroups[0].labels[0];
        // Names are put in capitals on loading; the description says Red.
        QCOMPARE(QString::fromStdString(red.name), QString("RED"));
        QCOMPARE(red.declClass, int(DeclVarGlobalConstant));
        QCOMPARE(QString::fromStdString(red.type.toString()), QString(""));
        QCOMPARE(red.type.typeClass, int(ClassEnum));
        QCOMPARE(red.type.type, int(ValueDWord));
        QCOMPARE(red.type.flags, int(FlagConst));
        QCOMPARE(QString::fromStdString(red.initialText()), QString("K1"));
        // Blue has no Value and becomes 0; it does not count on from Red's 1.
        QCOMPARE(QString::fromStdString(model_.labelGroups[0].labels[1].initialText()), QString("K0"));
        QCOMPARE(QString::fromStdString(model_.labelGroups[1].labels[0].initialText()), QString("D500"));
    }

    void labels_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("declClass");
        QTest::addColumn<int>("bitOffset");
        QTest::addColumn<int>("wordOffset");
        QTest::addColumn<QString>("initial");
        // UserAddr wins over Addr, so D100 and not D7. ArraySize 10 becomes the range 0..9, and
        // the single number in Off is a word offset for a WORD.
        QTest::newRow("word array") << 0 << "WORD[0..9]" << 3 << 0 << 17 << "D100";
        // Constants are turned into operands: TRUE in either spelling gives SM8000, the word 12
        // gives K12 and the real 1.5 gives E1.5. Variables keep their address as it stands.
        QTest::newRow("TRUE constant") << 1 << "BOOL" << 4 << 0 << 0 << "SM8000";
        QTest::newRow("lower true") << 2 << "BOOL" << 4 << 0 << 0 << "SM8000";
        QTest::newRow("word constant") << 3 << "WORD" << 2 << 0 << 0 << "K12";
        QTest::newRow("real constant") << 4 << "REAL" << 4 << 0 << 0 << "E1.5";
        QTest::newRow("real variable") << 5 << "REAL" << 3 << 0 << 0 << "D200";
        QTest::newRow("enumeration") << 6 << "" << 3 << 0 << 0 << "D300";
        // Off is split at the comma into bits and words: ",5" gives 0 and 5, "3," in the next row
        // gives 3 and 0. The initial text is empty because the value is a pair here and a map
        // there; structuredInitialValues() looks into both.
        QTest::newRow("struct") << 7 << "%STRUCT.AXIS" << 3 << 0 << 5 << "";
        QTest::newRow("fb instance") << 8 << "%FB.TON2" << 3 << 3 << 0 << "";
        // Three numbers do not fit the form, so both offsets stay 0 instead of taking the first
        // two.
        QTest::newRow("three offsets") << 9 << "%STRUCT.AXIS" << 3 << 0 << 0 << "";
        // Lower-case var_input gives class 0, TypeClass "TT" falls back to the plain value type,
        // and Off "x" reads as 0. The label is kept all the same.
        QTest::newRow("unknown class and type class") << 10 << "DWORD" << 0 << 0 << 0 << "";
    }
    void labels()
    {
        QFETCH(int, index);
        QFETCH(QString, type);
        QFETCH(int, declClass);
        QFETCH(int, bitOffset);
        QFETCH(int, wordOffset);
        QFETCH(QString, initial);
        // at() throws when the index lies past the end, so a shortened label list fails here
        // instead of reading stray memory.
        const Label& l = model_.pous[0].labels.at(std::size_t(index));
        QCOMPARE(QString::fromStdString(l.type.toString()), type);
        QCOMPARE(l.declClass, declClass);
        QCOMPARE(l.bitOffset, bitOffset);
        QCOMPARE(l.wordOffset, wordOffset);
        QCOMPARE(QString::fromStdString(l.initialText()), initial);
    }

    void structuredInitialValues()
    {
        const auto& labels = model_.pous[0].labels;
        QCOMPARE(labels[6].type.type, int(ValueDWord));  // the enumeration's code
        // get_if returns null when the variant holds another alternative, hence the check before
        // the pointer is used. The address "M10,D400" is split at its comma, like Off.
        const auto* pair = std::get_if<std::pair<std::string, std::string>>(&labels[7].initialValue);
        QVERIFY(pair);
        QCOMPARE(QString::fromStdString(pair->first + "|" + pair->second), QString("M10|D400"));
        QCOMPARE(labels[8].mode, 1);  // low 8 bits of 257
        const auto* map = std::get_if<std::map<std::string, std::string>>(&labels[8].initialValue);
        QVERIFY(map);
        // There are two entries, since B has members and gets none of its own. C is stored under
        // its path B.C, and there too UserAddr D9 beats Addr D8.
        QCOMPARE(map->size(), std::size_t(2));
        QCOMPARE(QString::fromStdString(map->at("A")), QString("M1"));
        QCOMPARE(QString::fromStdString(map->at("B.C")), QString("D9"));
        // Function-block labels get no initial values.
        QCOMPARE(QString::fromStdString(model_.pous[4].labels[0].initialText()), QString(""));
        // For a BOOL the single number in Off counts bits, unlike the 17 of the word array in
        // labels_data().
        QCOMPARE(model_.pous[4].labels[0].bitOffset, 1);
    }

    void structs()
    {
        // Keys are in capitals, so Pt and PT share one entry and AXIS, PT, HALF and LIBS remain.
        QCOMPARE(model_.structs.size(), std::size_t(4));
        const StructInfo& axis = model_.structs.at("AXIS");
        QCOMPARE(axis.bitSize, 3);
        QCOMPARE(axis.wordSize, 4);
        QCOMPARE(axis.align, 2);
        QCOMPARE(QString::fromStdString(axis.members.at("ARR").type.toString()), QString("WORD[0..1]"));
        QCOMPARE(axis.members.at("ON").offset, 2);
        const StructInfo& pt = model_.structs.at("PT");
        QCOMPARE(QString::fromStdString(pt.name), QString("PT"));  // the later one
        // The sizes show which definition stayed: Pt with ",3" would add up to 3, PT with "x"
        // gives 0.
        QCOMPARE(pt.bitSize + pt.wordSize, 0);
        QCOMPARE(model_.structs.at("HALF").bitSize, 5);
        QVERIFY(model_.structs.count("LIBS"));
    }

    void entryLabels()
    {
        ProjectModel m;
        PouInfo a, i5, i1000, i0999;
        a.name = "MAIN";
        i5.name = "I5";
        i1000.name = "I1000";
        i0999.name = "I0999";
        // The four share the model's counter, so the numbers drawn below are distinct and depend
        // on the order of the calls.
        for (PouInfo* p : {&a, &i5, &i1000, &i0999})
            p->labelCounter = m.labelCounter;
        QCOMPARE(QString::fromStdString(pouLabel(i5)), QString("I5"));
        // I0999 keeps its name and I1000 does not, although both have four digits: the value
        // decides, not the length.
        QCOMPARE(QString::fromStdString(pouLabel(i0999)), QString("I0999"));
        QCOMPARE(QString::fromStdString(pouLabel(i1000)), QString("P1024"));
        QCOMPARE(QString::fromStdString(pouLabel(a)), QString("P1025"));
        // A second call returns the number given before and does not draw a new one.
        QCOMPARE(QString::fromStdString(pouLabel(i1000)), QString("P1024"));
    }

    void failures()
    {
        QTemporaryDir dir;
        // One model goes through the four loads, so anything left over from one load would show
        // after the next.
        ProjectModel m;
        CoutCapture log;
        QVERIFY(!loadProject(m, dir.path().toStdString(), ""));  // no file, nothing said
        QVERIFY(log.text().empty());
        writeFile(dir.filePath("StructProject.xml"),
                  "<StructProject><ProgramList><Program Name=\"P\"/></ProgramList>"
                  "<StructList><Struct Name=\"S\" Align=\"-\"/></StructList></StructProject>");
        QVERIFY(!loadProject(m, dir.path().toStdString(), ""));
        // What was read before the failure stays: P is already in the model when Align "-" stops
        // the load.
        QCOMPARE(m.pous.size(), std::size_t(1));
        QVERIFY(log.text().find("bad lexical cast: source type value could not be interpreted as target") !=
                std::string::npos);
        writeFile(dir.filePath("StructProject.xml"), "<Project/>");
        QVERIFY(!loadProject(m, dir.path().toStdString(), ""));
        QVERIFY(log.text().find("No such node") != std::string::npos);
        // P from the previous load is gone, so a load empties the model even when it then fails.
        QVERIFY(m.pous.empty());
        writeFile(dir.filePath("StructProject.xml"), "<StructProject/>");
        QVERIFY(loadProject(m, dir.path().toStdString(), ""));
    }

    // The XML reader recurses per element level: a description nested without end
    // is refused before it is read.
    void deepNesting()
    {
        QTemporaryDir dir;
        ProjectModel m;
        CoutCapture log;
        const auto description = [](int levels) {
            // Six elements lead down to the outer MemberList, each level adds a Member and a
            // MemberList, and C is one more.
            QByteArray x = "<StructProject><GlobalList><Global><LabelList>"
                           "<Label Class=\"VAR_GLOBAL\" Name=\"A\" TypeClass=\"T\" Type=\"S\" Mode=\"1\"><MemberList>";
            for (int i = 0; i < levels; ++i)
                x += "<Member Name=\"B\"><MemberList>";
            x += "<Member Name=\"C\" Addr=\"D0\"/>";
            for (int i = 0; i < levels; ++i)
                x += "</MemberList></Member>";
            return x + "</MemberList></Label></LabelList></Global></GlobalList></StructProject>";
        };
        // 120 levels make 6 + 240 + 1 = 247 nested elements, within the limit of 256; the 200000
        // further down make 400007.
        writeFile(dir.filePath("StructProject.xml"), description(120));
        QVERIFY(loadProject(m, dir.path().toStdString(), ""));
        QCOMPARE(m.labelGroups.size(), std::size_t(1));
        writeFile(dir.filePath("StructProject.xml"), description(200000));
        QVERIFY(!loadProject(m, dir.path().toStdString(), ""));
        QVERIFY(log.text().find("nested deeper than 256 levels") != std::string::npos);
        QVERIFY(m.labelGroups.empty());
    }

    // Damaged descriptions: every truncation loads or is refused, never crashes.
    void truncatedDescriptions()
    {
        QTemporaryDir dir;
        std::ostringstream sink;
        resetDiagnostics(sink);
        CoutCapture log;
        const QByteArray full(kModelProject);
        int refused = 0;
        // Cuts at every fifth byte, starting with an empty file; the complete text is not among
        // them.
        for (int n = 0; n < full.size(); n += 5) {
            writeFile(dir.filePath("StructProject.xml"), full.left(n));
            ProjectModel m;
            if (!loadProject(m, dir.path().toStdString(), dir.path().toStdString()))
                ++refused;
        }
        // There are about size / 5 cuts, so more than size / 10 refusals means that over half of
        // them were refused.
        QVERIFY(refused > full.size() / 10);
        resetDiagnostics(sink_);
    }

    void structAddressDiagnostic()
    {
        QTemporaryDir dir;
        std::ostringstream sink;
        resetDiagnostics(sink);
        writeFile(dir.filePath("StructProject.xml"),
                  "<StructProject><GlobalList><Global><LabelList>"
                  "<Label Name=\"s\" Class=\"VAR_GLOBAL\" Type=\"Axis\" TypeClass=\"T\"/>"
                  "</LabelList></Global></GlobalList></StructProject>");
        ProjectModel m;
        // The struct label has no address. That is reported as an error in the diagnostics and
        // does not make the load fail, so both are checked.
        QVERIFY(loadProject(m, dir.path().toStdString(), ""));
        QCOMPARE(errorCount(), 1);
        QCOMPARE(tvcctest::drainText(), QStringList{"21901 0:0 address align error"});
        resetDiagnostics(sink_);
    }
};
TV_TEST_CLASS(TestProjectModel)

#include "tst_project.moc"
