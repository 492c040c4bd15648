// Call frames, call instructions with their results and inlined bodies.
#include "calls.h"
#include "functiontable.h"
#include "symbols.h"
#include "testregistry.h"
#include "tvcctestutil.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace tvcc;

namespace {

// Checks how names become call frames, how a frame turns into call lines with a result temporary,
// and how an inlined body merges into its caller. Each test builds its own fixture, which writes
// this project to a temporary folder, loads it and makes its first POU current. Names are then
// pushed on the context's call stack, and the frames returned are handed to the functions that
// append code. Temporaries are numbered per context, so a fresh fixture is what makes %%8 the
// first result name.
const char* const kCallsProject = R"(<StructProject>
  <ProgramList><Program Name="Main"><LabelList>
    <Label Name="tmr1" Class="VAR" Type="Ton" TypeClass="F" Addr="M0,D0"/>
    <Label Name="f1" Class="VAR" Type="Add3" TypeClass="F" Addr="M0,D0"/>
  </LabelList></Program></ProgramList>
  <SubProgramList><SubProgram Name="Sub1"/></SubProgramList>
  <FunctionList><Function Name="Add3"><LabelList>
    <Label Name="in1" Class="VAR_INPUT" Type="WORD"/><Label Name="x" Class="VAR" Type="WORD"/>
    <Label Name="in2" Class="VAR_INPUT" Type="WORD"/><Label Name="r" Class="RESULT" Type="WORD"/>
  </LabelList></Function></FunctionList>
  <FBList><FB Name="Ton"><LabelList>
    <Label Name="et" Class="VAR_OUTPUT" Type="WORD"/><Label Name="a" Class="VAR" Type="WORD" ArraySize="4"/>
    <Label Name="n" Class="VAR" Type="WORD"/>
  </LabelList></FB></FBList>
</StructProject>)";

// Member order matters: the context keeps a pointer to the table, so the table is declared first
// and destroyed after it.
struct CallsFixture
{
    QTemporaryDir dir;
    std::ostringstream sink;
    FunctionTable table;
    std::unique_ptr<CompileContext> context;

    CallsFixture()
    {
        resetDiagnostics(sink);
        QFile f(dir.filePath("StructProject.xml"));
        if (f.open(QIODevice::WriteOnly))
            f.write(kCallsProject);
        // Closing flushes the text to disk, which must happen before loadProject reads the file.
        f.close();
        table.insert(
            FunctionInfo{"ADDW", "", {{"S1", ValueWord, 0, 0, -1}, {"S2", ValueWord, 0, 0, -1}}, false, ValueWord, 0});
        // The true flag is what hasEnable() returns for CMPB. It also decides the result form:
        // appendCall gives CMPB a separate OUT line, while ADDW, with false, gets its result as a
        // last operand.
        table.insert(FunctionInfo{"CMPB", "", {{"S1", ValueWord, 0, 0, -1}}, true, ValueBool, 1});
        context = std::make_unique<CompileContext>(dir.path().toStdString(), std::string(), &table);
        loadProject(context->project, context->projectPath, "");
        // TMR1 and F1 are labels of Main, so pushing them by name depends on Main being the
        // current POU.
        context->project.currentPou = &context->project.pous[0];
        context->registers.reset();
        context->temporaries.reset(32768);
    }
    // Runs before the members are destroyed, so diagnostics stop pointing at sink while it still
    // exists.
    ~CallsFixture() { resetDiagnostics(std::cout); }
};

// Joins the parts of a line with single spaces. An empty operand therefore shows as two spaces, as
// in "LD $5  %%3".
QStringList linesOf(const CodeBuffer& b)
{
    QStringList out;
    for (const auto& line : b.lines()) {
        QStringList t;
        for (const auto& s : line)
            t << QString::fromStdString(s);
        out << t.join(' ');
    }
    return out;
}

}  // namespace

class TestCalls : public QObject
{
    Q_OBJECT
private slots:
    void frames()
    {
        CallsFixture f;
        CallStack& calls = f.context->calls;
        CallFrame* instance = calls.push("TMR1");
        QVERIFY(instance);
        QCOMPARE(QString::fromStdString(instance->callee->name), QString("Ton"));
        QCOMPARE(QString::fromStdString(instance->instanceName), QString("TMR1"));
        // One rename for each label of Ton: et, a and n. Pushing the type name below gives the
        // same three, but no instance name.
        QCOMPARE(instance->renames.size(), std::size_t(3));
        QCOMPARE(QString::fromStdString(instance->calleeName()), QString("Ton"));
        CallFrame* type = calls.push("TON");
        QVERIFY(type && type->instanceName.empty() && type->renames.size() == 3);
        // A push that fails returns null and leaves no frame, which the size of 6 further down
        // confirms.
        QVERIFY(!calls.push("MAIN"));
        QVERIFY(!calls.push("NOTHING"));
        // A variable whose type is no function block resolves by its own name.
        QVERIFY(!calls.push("F1"));
        CallFrame* fn = calls.push("ADD3");
        QVERIFY(fn && fn->renames.empty());
        QCOMPARE(QString::fromStdString(fn->calleeName()), QString("P1024"));
        // The index counts inputs only. The labels run in1, x, in2, so index 1 is IN2 because x is
        // a plain VAR, and index 2 is past the end and gives <NONE>.
        QCOMPARE(QString::fromStdString(fn->inputName(1)), QString("/Add3/IN2"));
        QCOMPARE(QString::fromStdString(fn->inputName(2)), QString("<NONE>"));
        QCOMPARE(QString::fromStdString(fn->resultName()), QString("/Add3/R"));
        QCOMPARE(QString::fromStdString(calls.push("SUB1")->calleeName()), QString("Sub1"));
        CallFrame* ins = calls.push("addw");
        QVERIFY(ins && !ins->callee && !ins->hasEnable());
        QCOMPARE(QString::fromStdString(ins->calleeName()), QString("ADDW"));
        // An instruction has no result name until appendCall has made a temporary for it.
        QCOMPARE(QString::fromStdString(ins->resultName()), QString("<NONE>"));
        QVERIFY(calls.push("CMPB")->hasEnable());
        QCOMPARE(calls.size(), std::size_t(6));
        calls.pop();
        // The pointer was taken before CMPB was pushed, so this also requires a frame to keep its
        // address while the stack grows and shrinks.
        QCOMPARE(calls.top(), ins);
        QCOMPARE(QString::fromStdString(resultType(f.table.entries().at("CMPB")).toString()), QString("BOOL"));
    }

    void callInstructions()
    {
        CallsFixture f;
        CodeBuffer b(*f.context, &f.table);
        b.append({"LD", "X0"});
        CallFrame* ins = f.context->calls.push("ADDW");
        appendCall(b, *ins, {"ADDW", "D0", "D1"});
        // appendCall stores the new temporary in the frame, which is how later code finds the
        // result. The next two results become %%9 and %%10, and Sub1, which has none, takes no
        // number.
        QCOMPARE(QString::fromStdString(ins->resultName()), QString("%%8"));
        QCOMPARE(QString::fromStdString(f.context->typeOf("%%8").toString()), QString("WORD"));
        CallFrame* cmp = f.context->calls.push("CMPB");
        appendCall(b, *cmp, {"CMPB", "D0"});
        CallFrame* fn = f.context->calls.push("ADD3");
        appendCall(b, *fn, {"CALL", fn->calleeName()});
        CallFrame* sub = f.context->calls.push("SUB1");
        appendCall(b, *sub, {"CALL", "Sub1"});
        QCOMPARE(linesOf(b),
                 QStringList({"LD X0", "ADDW D0 D1 %%8", "CMPB D0", "OUT %%9", "CALL P1024 %%10", "CALL Sub1"}));
        QCOMPARE(QString::fromStdString(f.context->typeOf("%%10").toString()), QString("NONE"));
    }

    void inlinedBodies()
    {
        CallsFixture f;
        CallFrame* frame = f.context->calls.push("TMR1");
        CodeBuffer body(*f.context, &f.table);
        // Assigned directly instead of through append, so A[N] is still raw here and its index
        // code first appears when the body is added to the caller.
        body.lines() = {{"FEND"}, {"// body ET"}, {"MOV", "ET", "D0"}, {"MOV", "A[N]", "D0"}, {"LD", "$5", "", "%%3"}};
        CodeBuffer caller(*f.context, &f.table);
        caller.append({"FEND"});
        appendInlined(caller, body, frame->renames, frame->instanceName);
        // The repeated FEND is dropped; the renamed index gets its index-register code in the caller.
        QCOMPARE(linesOf(caller), QStringList({"FEND", "// body ET", "LD $5", "MOV TMR1.ET D0", "MOV TMR1.N $7",
                                               "MOV TMR1.A[$7] D0", "LD $5  %%3"}));
        QCOMPARE(f.context->findTemp("%%3")->useCount, 1);
        // The match is on the leading name: A[3].B is found through A, whatever index or member
        // follows.
        QVERIFY(renameOf(frame->renames, "A[3].B"));
        QVERIFY(!renameOf(frame->renames, "$5"));
    }
};
TV_TEST_CLASS(TestCalls)

#include "tst_calls.moc"
