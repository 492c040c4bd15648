// The instruction and function table loader, its error texts and the table
// shipped with the library.
#include "coretables.h"
#include "functiontable.h"
#include "testregistry.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace tvcc;

namespace {

// The path comes back even when the open fails, so the failure shows up in the test that loads it.
// WriteOnly truncates, which lets a test reuse a name: a shorter body leaves no tail of the one
// before. The "unclosed" row of failures_data() looks for the default name table.xml in the error
// text.
QString writeTable(const QTemporaryDir& dir, const QByteArray& body, const char* name = "table.xml")
{
    const QString path = dir.filePath(name);
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(body);
    return path;
}

// The groups are spliced in as raw markup without escaping, so a test can pass bad attribute
// values, or put an entry after the closing group tag and have it land directly below
// functionTable.
QByteArray inTable(const QByteArray& groups)
{
    return "<?xml version=\"1.0\"?>\n<functionTable>" + groups + "</functionTable>\n";
}

// Loads and returns the error text, empty on success.
QString load(FunctionTable& table, const QString& path)
{
    try {
        // Just FunctionTableError becomes text. Another exception type leaves the helper and fails
        // the test, so XML and number errors have to arrive wrapped in that type.
        loadFunctionTable(table, path.toStdString());
    } catch (const FunctionTableError& e) {
        return QString::fromUtf8(e.what());
    }
    return QString();
}

}  // namespace

class TestFunctionTable : public QObject
{
    Q_OBJECT
    QTemporaryDir dir_;

private slots:
    void valueTypes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("code");
        QTest::newRow("BOOL") << "BOOL" << 1;
        QTest::newRow("WORD") << "WORD" << 2;
        QTest::newRow("DWORD") << "DWORD" << 3;
        // Codes go by exact spelling: REAL and FLOAT share 4, while Real gives 0, the same as an
        // empty or unknown name.
        QTest::newRow("REAL") << "REAL" << 4;
        QTest::newRow("FLOAT") << "FLOAT" << 4;
        QTest::newRow("ANY") << "ANY" << 5;
        QTest::newRow("Real") << "Real" << 0;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("<NONE>") << "<NONE>" << 0;
    }
    void valueTypes()
    {
        QFETCH(QString, name);
        QFETCH(int, code);
        QCOMPARE(parseValueType(name.toStdString()), code);
    }

    // Four function elements sit directly in the top group: mov, MOV and two without a name. They
    // become two entries, since names compare without regard to case, a later entry takes the
    // place of an earlier one, and nameless ones share the key @@unknow@@. A function in a nested
    // group or outside a group is left out.
    void readsEntries()
    {
        const QString path = writeTable(
            dir_, inTable("<group>"
                          "<function name=\"mov\" realName=\"X\"><parameters><p name=\"S\" "
                          "type=\"WORD\"/></parameters></function>"
                          "<function name=\"MOV\" ret=\"DWORD\" en=\"1\" fmt=\"1\" realName=\"MOVR\">"
                          "  <parameters>"
                          "    <!-- enable first -->"
                          "    <en name=\"EN\" type=\"BOOL\" alwaysTrue=\"2\"/>"
                          "    <s name=\"S\" type=\"FLOAT\" arraySize=\"+4\" replace=\"2\"/>"
                          "    <d name=\"D\" type=\"Real\" isConst=\"1\" isTmrCoil=\"1\" arraySize=\"65537\"/>"
                          "  </parameters>"
                          "</function>"
                          "<function><parameters/></function>"
                          "<function realName=\"second\"/>"
                          "<other name=\"IGNORED\"/>"
                          "<group><function name=\"NESTED\"/></group>"
                          "</group>"
                          "<function name=\"TOPLEVEL\"/>"));
        FunctionTable table;
        QCOMPARE(load(table, path), QString());
        QCOMPARE(table.size(), std::size_t(2));
        QVERIFY(!table.find("NESTED"));
        QVERIFY(!table.find("TOPLEVEL"));
        const FunctionInfo* mov = table.find("Mov");
        QVERIFY(mov);
        QCOMPARE(QString::fromStdString(mov->name), QString("MOV"));
        // X and the single WORD parameter belong to the earlier mov entry, so MOVR here and three
        // parameters below prove replacement rather than merging.
        QCOMPARE(QString::fromStdString(mov->realName), QString("MOVR"));
        QCOMPARE(mov->ret, int(ValueDWord));
        QVERIFY(mov->en);
        QCOMPARE(mov->fmt, 1);
        QCOMPARE(mov->parameters.size(), std::size_t(3));  // the comment is no parameter
        QCOMPARE(mov->operandCount(), std::size_t(2));
        QCOMPARE(mov->parameters[0].kind, int(FlagAlwaysTrue));
        // An absent replace reads as -1, which keeps it apart from a given value such as the 2 of
        // the next parameter.
        QCOMPARE(mov->parameters[0].replace, -1);
        QCOMPARE(mov->parameters[1].type, int(ValueReal));
        // A leading plus sign is accepted here, whereas the leading blank in failures_data() is a
        // cast error.
        QCOMPARE(int(mov->parameters[1].arraySize), 4);
        QCOMPARE(mov->parameters[1].replace, 2);
        // An unknown type name gives 0 and the load goes on, unlike a malformed number, which
        // fails it.
        QCOMPARE(mov->parameters[2].type, 0);
        QCOMPARE(mov->parameters[2].kind, int(FlagTmrCoil));  // the last set kind wins
        QCOMPARE(int(mov->parameters[2].arraySize), 1);       // low 16 bits only
        const FunctionInfo* unknown = table.find("@@unknow@@");
        QVERIFY(unknown);
        QCOMPARE(QString::fromStdString(unknown->realName), QString("second"));
        QVERIFY(unknown->parameters.empty());
        QVERIFY(!unknown->en);
        QCOMPARE(unknown->ret, 0);
    }

    void emptyTable()
    {
        FunctionTable table;
        // The entry put in beforehand gives the size check its meaning: loading a table without
        // functions has to clear what was there.
        table.insert(FunctionInfo{"OLD", "", {}, false, 0, 0});
        QCOMPARE(load(table, writeTable(dir_, inTable(""), "empty.xml")), QString());
        QCOMPARE(table.size(), std::size_t(0));
    }

    void failures_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("detail");
        const QByteArray fn = "<group><function name=\"F\" ";
        QTest::newRow("blank in arraySize")
            << inTable(fn + "><parameters><p arraySize=\" 4\"/></parameters></function></group>") << "bad lexical cast";
        QTest::newRow("empty en") << inTable(fn + "en=\"\"/></group>") << "bad lexical cast";
        QTest::newRow("fmt x") << inTable(fn + "fmt=\"x\"/></group>") << "bad lexical cast";
        // 4294967296 is 2 to the power of 32, one more than 32 unsigned bits hold. It is refused,
        // where the 65537 of arraySize in readsEntries() is cut down instead.
        QTest::newRow("out of range") << inTable(fn + "fmt=\"4294967296\"/></group>") << "bad lexical cast";
        QTest::newRow("no functionTable") << QByteArray("<table/>") << "No such node";
        QTest::newRow("not xml") << QByteArray("functionTable") << "expected <";
        QTest::newRow("unclosed") << QByteArray("<functionTable><group>") << "table.xml";
        // 200000 open groups go far past the limit of 64, so the depth error has to come before
        // the missing end tags matter.
        QTest::newRow("nested without end")
            << QByteArray("<functionTable>") + QByteArray("<group>").repeated(200000) << "nested deeper than 64 levels";
    }
    void failures()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, detail);
        FunctionTable table;
        table.insert(FunctionInfo{"OLD", "", {}, false, 0, 0});
        const QString error = load(table, writeTable(dir_, body));
        QVERIFY2(error.startsWith(QString::fromUtf8("Error: 指令表格式错误\r\n")), qPrintable(error));
        QVERIFY2(error.contains(detail), qPrintable(error));
        // OLD is gone after a failure as well: a failed load leaves an empty table, not the
        // previous one.
        QCOMPARE(table.size(), std::size_t(0));
    }

    // A table replaced at the same path (a new library) is read again; the same bytes
    // at another path are that path's table.
    void tableChangedAtSamePathIsReadAgain()
    {
        const QByteArray first = inTable("<group><function name=\"FIRST\"/></group>");
        const QString path = writeTable(dir_, first, "library.xml");
        FunctionTable table;
        QCOMPARE(load(table, path), QString());
        QVERIFY(table.find("FIRST"));

        writeTable(dir_, inTable("<group><function name=\"SECOND\"/><function name=\"THIRD\"/></group>"),
                   "library.xml");
        QCOMPARE(load(table, path), QString());
        QVERIFY(!table.find("FIRST"));
        QVERIFY(table.find("SECOND"));
        QCOMPARE(table.size(), std::size_t(2));

        // The same length as the table before it, one letter apart.
        writeTable(dir_, inTable("<group><function name=\"SECONE\"/><function name=\"THIRD\"/></group>"),
                   "library.xml");
        // A cache keyed on path and file size would still answer SECOND here, so a change has to
        // be noticed by something finer than length.
        QCOMPARE(load(table, path), QString());
        QVERIFY(table.find("SECONE"));
        QVERIFY(!table.find("SECOND"));

        const QString other = writeTable(dir_, inTable("<group><function name=\"OTHER\"/></group>"), "other.xml");
        QCOMPARE(load(table, other), QString());
        QVERIFY(table.find("OTHER"));
        QVERIFY(!table.find("SECONE"));
        // Going back to the first path must give the last content written there, SECONE, and not
        // the table loaded in between.
        QCOMPARE(load(table, path), QString());
        QVERIFY(table.find("SECONE"));
    }

    void missingFile()
    {
        FunctionTable table;
        // Here the whole text is compared: a missing file gives one line with no detail after it.
        QCOMPARE(load(table, dir_.filePath("nothing.xml")), QString::fromUtf8("Error: 找不到指令表"));
        // A folder exists, so it is a format failure rather than a missing table.
        QVERIFY(load(table, dir_.path()).startsWith(QString::fromUtf8("Error: 指令表格式错误")));
    }

    void shippedTableCoversCatalogue()
    {
        FunctionTable table;
        QCOMPARE(load(table, TVCC_TABLE_PATH), QString());
        QFile list(QFINDTESTDATA("data/rz50_mnemonics.txt"));
        QVERIFY(list.open(QIODevice::ReadOnly));
        const QStringList mnemonics =
            QString::fromUtf8(list.readAll()).split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
        // A list cut short or empty would let the loop below pass with little checked, so a
        // minimum is asked for first.
        QVERIFY(mnemonics.size() > 550);
        // Missing names are gathered and reported together, so one run shows the whole gap.
        QStringList missing;
        for (const QString& m : mnemonics)
            if (!table.find(m.toStdString()))
                missing << m;
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(' ')));
        // What the generators rely on.
        for (const char* name : {"WORD_TO_DWORD", "WORD_TO_DWORD2", "DWORD_TO_WORD", "BOOL_TO_WORD", "WORD_TO_BOOL",
                                 "WORD_TO_REAL", "REAL_TO_WORD", "REAL_TO_DWORD", "DWORD_TO_REAL", "BOOL_TO_DWORD",
                                 "DWORD_TO_BOOL", "POWER", "DPOWER", "DEPOWER", "XMOV"})
            QVERIFY2(table.find(name), name);
        // The loop above has found WORD_TO_REAL and lookup ignores case, so this pointer isn't
        // null.
        const FunctionInfo* toReal = table.find("word_to_real");
        QCOMPARE(toReal->ret, int(ValueReal));
        QCOMPARE(toReal->parameters.size(), std::size_t(1));
        QCOMPARE(toReal->parameters[0].type, int(ValueWord));
        const FunctionInfo* dadd = table.find("DEADDP");
        QCOMPARE(dadd->parameters.size(), std::size_t(3));
        QCOMPARE(dadd->parameters[2].type, int(ValueReal));
        QCOMPARE(table.find("LDD<=")->parameters[0].type, int(ValueDWord));
        QCOMPARE(table.find("MOV")->parameters.size(), std::size_t(2));
        QCOMPARE(table.find("CALL")->parameters[0].kind, int(FlagPLabel));
        QVERIFY(table.find("FEND")->parameters.empty());
    }
};
TV_TEST_CLASS(TestFunctionTable)

#include "tst_functiontable.moc"
