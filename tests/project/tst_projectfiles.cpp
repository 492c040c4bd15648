// The project index and container: reading, writing, the password prompt, real
// 7-Zip round trips, hostile containers and failed saves.
#include "commonfunctions.h"
#include "datacenterinterface.h"
#include "ecathelpers.h"
#include "elementfile.h"
#include "logcapture.h"
#include "project.h"
#include "projecthost.h"
#include "scramble.h"
#include "scriptedinteraction.h"
#include "sevenzip.h"
#include "temphome.h"
#include "testregistry.h"
#include "translationscope.h"
#include "testtiming.h"

#include <QBuffer>
#include <QDirIterator>
#include <QProcess>
#include <QTest>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/resource.h>

namespace {

// Stands in for the main window: names as the project tree shows them, and element
// windows that write a small element file each.
class FakeHost : public ProjectHost
{
public:
    // What the getters below hand out; a test may change them between two saves. lockStates goes
    // with programs by position, one state for each name.
    QStringList programs, blocks, monitors, symbols, cams, axes, lockStates;
    // Records each window the project asks for, in order and including one that then fails, so a
    // test can check both the set and the sequence.
    QStringList saved; // "kind:name"
    QString failOn;    // a window that fails to save
    // Each file stays below the size limit used in failedSaveNamesTheSystemCause, while two of
    // them together exceed it.
    int bigFiles = 0;  // extra section files of 300 KB each

    void getProgramFileNames(QStringList &n) override { n = programs; }
    void getMainChildNames(QStringList &n) override { n = blocks; }
    void getMonitorTableNames(QStringList &n) override { n = monitors; }
    void getSymbolTableNames(QStringList &n) override { n = symbols; }
    void getCamTableNames(QStringList &n) override { n = cams; }
    void getAxisNames(QStringList &n) override { n = axes; }
    void getWndLockStates(int, QStringList &s) override { s = lockStates; }
    // The element file is written as a MonitorTable whatever kind was asked for, so a test reading
    // it back must open it as that kind. Its first field is the window's name, which identifies
    // the file after a round trip. It is written under the project's current password.
    bool saveElementWindow(int kind, const QString &name, const QString &folder) override
    {
        saved << QString("%1:%2").arg(kind).arg(name);
        if (name == failOn)
            return false;
        return elementfile::writeFile(folder + "/" + name + ".el", elementfile::Kind::MonitorTable,
                                      project::instance() ? project::instance()->password() : "",
                                      [&](QDataStream &o) { o << name << kind; });
    }
    // A short write counts as a failure, so a full disk or a size limit met here would show up as
    // a failed save.
    bool saveSectionFiles(const QString &folder) override
    {
        for (int i = 0; i < bigFiles; ++i) {
            QFile big(folder + QString("/Big%1.syc").arg(i));
            if (!big.open(QIODevice::WriteOnly) ||
                big.write(QByteArray(300 * 1024, 'b')) != 300 * 1024)
                return false;
        }
        QFile f(folder + "/SystemParameter.syc");
        return f.open(QIODevice::WriteOnly) && f.write("params") == 6;
    }
    bool compileCurrentWindow(const QString &) override { return false; }
};

// Creates missing parent folders and replaces an existing file. A failed QVERIFY leaves only this
// helper, not the test that called it.
void writeFile(const QString &path, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// Returns "<missing>" for a file that cannot be opened, so that it differs from an empty one in
// comparisons.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// One entry of a project container: a QString name followed by a QByteArray, in QDataStream form.
// A container is just a row of such pairs.
struct Member
{
    QString name;
    QByteArray data;
};

// Reads pairs up to the end of the file and keeps their order, which the tests compare. A
// container that cannot be opened gives an empty list.
QList<Member> members(const QString &container)
{
    QList<Member> out;
    QFile f(container);
    if (!f.open(QIODevice::ReadOnly))
        return out;
    QDataStream in(&f);
    while (!in.atEnd()) {
        Member m;
        in >> m.name >> m.data;
        out << m;
    }
    return out;
}

// The names a container's member list gives, as its own stream holds them.
QStringList listedMembers(const QByteArray &list)
{
    QDataStream in(list);
    quint32 magic = 0;
    qint32 count = 0;
    in >> magic >> count;
    QStringList names;
    // The count comes from the file, so the loop also stops as soon as the stream fails and not
    // only when the count is reached.
    for (qint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        QString n;
        in >> n;
        names << n;
    }
    // A wrong magic, a failed read or bytes left over give a marker entry. An empty result
    // therefore means a valid list without names.
    if (magic != 0x544D4C53 || in.status() != QDataStream::Ok || !in.atEnd())
        return {QStringLiteral("<no member list>")};
    return names;
}

// Writes exactly the given members in the given order and adds no member list in front, unlike the
// project's own save. That lets a test build containers the program would not write itself.
void writeContainer(const QString &path, const QList<Member> &list)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QDataStream out(&f);
    for (const Member &m : list)
        out << m.name << m.data;
}

// Puts the magic in front and lets the caller stream the rest. The QBuffer writes directly into
// the array, so it is complete when returned although the buffer is still open.
QByteArray indexBytes(const std::function<void(QDataStream &)> &body)
{
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    QDataStream out(&buf);
    out << elementfile::kMagic;
    body(out);
    return b;
}

// An archive made by 7za itself with the given extra switches.
bool make7z(const QString &archive, const QString &workDir, const QStringList &args)
{
    QProcess p;
    // Relative names in the arguments are resolved from this folder, which decides the paths
    // stored in the archive.
    p.setWorkingDirectory(workDir);
    p.start(compiled::SevenZip::program(), QStringList{"a", "-t7z", archive} + args);
    // A timeout, a failed start or a non-zero exit code gives false. The wait is scaled for slow
    // machines.
    return p.waitForFinished(tvtest::scaledMs(30000)) && p.exitCode() == 0;
}

// Calls one of the project's list getters on the current instance, which must exist, and returns
// the list so that it fits into a QCOMPARE.
QStringList listOf(void (project::*get)(QStringList &) const)
{
    QStringList l;
    (project::instance()->*get)(l);
    return l;
}

} // namespace

// Runs the real project class against files in a temporary home. Each test starts with a new home
// and project instance, builds an index or container by hand or saves one through a FakeHost, and
// opens it again. Several tests also check that the work folder below the temporary path is empty
// afterwards. Tests that need 7za are skipped without it.
class TestProjectFiles : public QObject
{
    Q_OBJECT
private slots:
    // The home comes first, so that the project already finds its folders there when it is
    // created.
    void init()
    {
        m_home = std::make_unique<tvtest::TempHome>();
        project::createInstance();
    }
    // Runs after failed tests too, so it cannot rely on what a test reset itself. The order
    // matters: the host goes first, the project is closed and destroyed next, and the home is
    // removed last because an open project still holds files in it.
    void cleanup()
    {
        // A FakeHost is a local of its test and no longer exists at this point, so closing the
        // project must not reach it.
        setProjectHost(nullptr);
        // The program override and the limits apply to the whole process and would carry over to
        // the next test.
        compiled::SevenZip::setProgramOverride({});
        compiled::SevenZip::setLimits(compiled::SevenZip::defaultLimits());
        if (project::instance())
            project::instance()->close();
        project::destroyInstance();
        compiled::DataCenterInterface::onDBEvent(compiled::InitAPP, {});
        m_home.reset();
    }

    // Reads a hand-made index section by section: model and point count, version, then Program,
    // Monitor, Symbol and the rest. An index is opened where it lies, so the work folder is the
    // folder of the file.
    void indexEntries()
    {
        const QString path = m_home->path("p/a.tvm");
        writeFile(path, indexBytes([](QDataStream &o) {
                      o << QString("RZ30###") << qint32(0) << QString("Tolvex Version")
                        << QString("1.60") << QString("Program") << qint32(5) << QString("MAIN$$$2")
                        << QString("AB$$$9") << QString("ABCD") << QString("X$$$x")
                        << QString("SUB###EXT_1###$$$3") << QString("Monitor") << qint32(1)
                        << QString("m1") << QString("Symbol") << qint32(1)
                        << QString("GlobalSymbol") << QString("CAMTable") << qint32(1)
                        << QString("ignoredForRZ30") << QString("AxisConfig") << qint32(1)
                        << QString("Axis1") << QString("EXTENSION") << QString("e1") << QString("")
                        << QString("e3") << QString("r1") << QString("r2") << QString("r3");
                  }));
        project *p = project::instance();
        QVERIFY(p->open(path));
        // The first string holds the model, then "###", then the point count. "RZ30###" gives RZ30
        // and an empty count.
        QCOMPARE(p->plcType(), QString("RZ30"));
        QCOMPARE(p->pointCount(), QString(""));
        // The index has no "Tolvex UID" entry, so the identifier is built from the model.
        QCOMPARE(p->plcUID(), QString("RZ series/RZ30"));
        QCOMPARE(p->fileVersion(), QString("1.60"));
        QCOMPARE(p->workDir(), m_home->path("p"));
        // A "$$$" ending with a lock state is cut from the name, but "AB$$$9" is kept whole as a
        // name. "###" parts stay in the name as stored.
        QCOMPARE(listOf(&project::programNames),
                 QStringList({"MAIN", "AB$$$9", "ABCD", "X", "SUB###EXT_1###"}));
        // Three states for five names: "AB$$$9" and "ABCD" bring none. The 2 stored for MAIN reads
        // as 0 because this index has no password; compare passwordPrompt, where a locked project
        // keeps the 2. The two lists therefore cannot be matched by position here.
        QCOMPARE(listOf(&project::programLockStates), QStringList({"0", "0", "3"}));
        QCOMPARE(listOf(&project::monitorTableNames), QStringList{"m1"});
        // The paths are given with backslashes, also on a system that uses slashes.
        QCOMPARE(listOf(&project::monitorTablePaths),
                 QStringList{QString(m_home->path("p")).replace('/', '\\') + "\\m1"});
        // The CAMTable section is read only for the RZ50 family; here the tag after
        // Symbol is not AxisConfig, so the rest is skipped by the tag comparisons.
        QCOMPARE(listOf(&project::symbolTableNames), QStringList{"GlobalSymbol"});
        QVERIFY(compiled::DataCenterInterface::axisConfig()); // InitProject was sent
    }

    // The global table is known by the name it was made with in either language, whatever
    // language is shown at the open: no second, empty one is added beside it.
    void globalTableKnownInEitherLanguage_data()
    {
        // The rows pair the stored name with the language shown, including a name from the other
        // language.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("shown");
        QTest::newRow("made in Chinese, opened in English") << QString::fromUtf8("全局符号表") << 0;
        QTest::newRow("made in English, opened in Chinese") << QString("GlobalSymbol") << 1;
        QTest::newRow("made in Chinese, opened in Chinese") << QString::fromUtf8("全局符号表") << 1;
    }
    void globalTableKnownInEitherLanguage()
    {
        QFETCH(QString, stored);
        QFETCH(int, shown);
        // The language holds for as long as this object lives. The check below stops the test if
        // the translation was not loaded, since the lookup of the other language's name would not
        // be exercised then.
        const tvtest::TranslationScope language(shown);
        QVERIFY(language.loaded());
        const QString path = m_home->path("p/g.tvm");
        writeFile(path, indexBytes([&stored](QDataStream &o) {
                      o << QString("RZ30###") << qint32(0) << QString("Tolvex Version")
                        << QString("1.60") << QString("Program") << qint32(1) << QString("MAIN")
                        << QString("Monitor") << qint32(0) << QString("Symbol") << qint32(2)
                        << QString("SymbolTable_1") << stored;
                  }));
        project *p = project::instance();
        QVERIFY(p->open(path));
        // Exactly the two stored names in their stored order; a third entry would be a global
        // table added beside the known one.
        QCOMPARE(listOf(&project::symbolTableNames), QStringList({"SymbolTable_1", stored}));
    }

    // The model here has no "###" part, the following number is 2 instead of 0, and the index
    // brings its own identifier.
    void indexWithoutSymbolTablesAndHeaderForms()
    {
        const QString path = m_home->path("p/b.tvm");
        writeFile(path, indexBytes([](QDataStream &o) {
                      o << QString("RZ50") << qint32(2) << QString("Tolvex UID")
                        << QString("QV series/QV20-16") << QString("Program") << qint32(1)
                        << QString("Block1") << QString("Monitor") << qint32(0) << QString("Symbol")
                        << qint32(0);
                  }));
        project *p = project::instance();
        QVERIFY(p->open(path));
        QCOMPARE(p->plcType(), QString("RZ50"));
        // The stored QV20-16 is reported as QV35-16: an identifier is translated on reading, not
        // taken over as it stands.
        QCOMPARE(p->plcUID(), QString("QV series/QV35-16"));
        // In this index the entry of the Program section is handed out by sfcBlockNames.
        QCOMPARE(listOf(&project::sfcBlockNames), QStringList{"Block1"});
        // A project has at least one ordinary and one global table; an index that lists none gets
        // both on opening.
        QCOMPARE(listOf(&project::symbolTableNames),
                 QStringList({"SymbolTable_1", "GlobalSymbol"}));
    }

    void damagedIndexesAreRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // The header after the number is well formed, so the leading magic alone must be the
        // reason to refuse this row.
        QByteArray old;
        {
            QBuffer b(&old);
            b.open(QIODevice::WriteOnly);
            QDataStream o(&b);
            o << qint32(0x0ACA1785) << QString("RZ10###");
        }
        QTest::newRow("old element magic") << old;
        // A hundred million entries are announced and none follows. The open has to fail on the
        // missing data rather than trust the count.
        QTest::newRow("huge count") << indexBytes([](QDataStream &o) {
            o << QString("RZ10###") << qint32(0) << QString("Program") << qint32(100000000);
        });
        QTest::newRow("negative count") << indexBytes([](QDataStream &o) {
            o << QString("RZ10###") << qint32(0) << QString("Program") << qint32(-1);
        });
        QByteArray cut = indexBytes([](QDataStream &o) {
            o << QString("RZ10###") << qint32(0) << QString("Program") << qint32(2)
              << QString("MAIN$$$0") << QString("SECOND$$$0");
        });
        // QDataStream stores text as two bytes per character, so six bytes less cut the last three
        // characters of "SECOND$$$0" while its stored length still promises them.
        cut.chop(6);
        QTest::newRow("cut inside a section") << cut;
        QTest::newRow("empty") << QByteArray();
    }
    // Besides returning false, the open must leave a message that can be shown to the user.
    void damagedIndexesAreRefused()
    {
        QFETCH(QByteArray, bytes);
        const QString path = m_home->path("p/bad.tvm");
        writeFile(path, bytes);
        QVERIFY(!project::instance()->open(path));
        QVERIFY(!project::instance()->errorString().isEmpty());
    }

    // Opens a project with a password twice: first with an empty, a wrong and the right answer,
    // then with a cancelled prompt. Cancelling does not fail the open; the project is there but
    // locked.
    void passwordPrompt()
    {
        // The index holds the scrambled form, and password() returns that form too, never the
        // typed text.
        const QString stored = scramblePassword("secret");
        const QString path = m_home->path("p/pw.tvm");
        writeFile(path, indexBytes([&](QDataStream &o) {
                      o << QString("RZ10###") << qint32(0) << QString("Tolvex Version")
                        << QString("1.60") << QString("###Wkellabi###") << stored
                        << QString("Program") << qint32(1) << QString("MAIN$$$2");
                  }));
        // Everything logged while the project opens, to check no password shows.
        QString log;
        {
            tvtest::LogCapture logged;
            // Answers are queued before the open and used up in order: text for a prompt, a button
            // for the warning that follows a bad one.
            tvtest::ScriptedInteraction ui;
            ui.answerText(""); // empty: warned, asked again
            ui.answerButton(QMessageBox::Ok);
            ui.answerText("wrong"); // wrong: warned, asked again
            ui.answerButton(QMessageBox::Ok);
            ui.answerText("secret");
            QVERIFY(project::instance()->open(path));
            QCOMPARE(ui.shown().at(0).title, QString("Enter Project Password"));
            QCOMPARE(ui.messageTexts(),
                     QStringList({"Password cannot be empty !", "Incorrect password !"}));
            // No answer left over means the prompt came exactly three times and stopped after the
            // right password.
            QCOMPARE(ui.pendingAnswers(), 0);
            // Taken here because the capture ends with this block, while the checks come after it.
            log = logged.text();
        }
        // Shows first that the capture received the lines of the open; without that, the search
        // for the passwords below would prove nothing.
        QVERIFY2(log.contains("initProject set PLCUID"), qPrintable(log));
        QVERIFY(!log.contains("secret") && !log.contains("wrong") && !log.contains(stored));
        QVERIFY(!project::instance()->isPasswordLocked());
        QCOMPARE(project::instance()->password(), stored);
        // With the password given, the stored state 2 turns into 0. After the cancelled prompt
        // below it stays 2.
        QCOMPARE(listOf(&project::programLockStates), QStringList{"0"});

        project::instance()->close();
        // A new instance has no password remembered from the first open, so the prompt must appear
        // again.
        project::destroyInstance();
        project::createInstance();
        tvtest::ScriptedInteraction ui;
        ui.answerCancel();
        QVERIFY(project::instance()->open(path));
        QVERIFY(project::instance()->isPasswordLocked());
        QCOMPARE(listOf(&project::programLockStates), QStringList{"2"});
    }

    // Saves a complete RZ50 project through a FakeHost, checks the members of the container, then
    // opens it in a new instance and compares each list with what the host supplied. Autosave and
    // the removal of the work folder at close come last.
    void containerRoundTrip()
    {
        if (compiled::SevenZip::program().isEmpty())
            QSKIP("7za is not installed");
        // The device file of the project's network in the library folder.
        writeFile(m_home->path("xml/drive.xml"), "<EtherCATInfo/>");
        // Lies one level above the library folder, where a device group named ".." would lead.
        writeFile(m_home->path("secret.xml"), "outside");

        FakeHost host;
        // The second name carries "###" parts. Its window is saved as "FB1", the part before them,
        // while the index keeps the full text.
        host.programs = QStringList({"MAIN", "FB1####FunctionBlock###"});
        host.lockStates = QStringList({"0", "1"});
        host.monitors = QStringList{"Watch"};
        host.symbols = QStringList({"SymbolTable_1", "GlobalSymbol"});
        host.cams = QStringList{"Cam1"};
        host.axes = QStringList{"Axis1"};
        // Must be set before the save, which asks the host for the names and has it write the
        // element files.
        setProjectHost(&host);

        project *p = project::instance();
        const QString dir = m_home->path("work");
        QDir().mkpath(dir);
        p->initProject(dir + "/pump.tvp", "RZ50", 0, "60TD", "");
        // The network of the project "pump" in its own folder; its ini names two EtherCAT
        // device files, one of them a hostile group name.
        QVERIFY(p->appProjectPath().startsWith(workFolder()));
        writeFile(p->appProjectPath() + ".xml", "<network/>");
        writeFile(p->etherCatIniPath(), "[drive.xml]\nslave=1\n[..]\nx=1\n");
        p->setPassword(scramblePassword("pw"));
        // Slot 2 rather than the first, so that a value restored into the wrong position is
        // noticed after the reopening.
        p->setExtensionPassword(2, "ext2");
        // A file of the autosave copy's name that this open project did not write stays.
        writeFile(dir + "/pump.tvp.autosave", "old autosave");
        QVERIFY2(p->save(), qPrintable(p->errorString()));
        QCOMPARE(readFile(dir + "/pump.tvp.autosave"), QByteArray("old autosave"));
        QVERIFY(QFile::remove(dir + "/pump.tvp.autosave"));
        // The sequence is programs, monitor tables, symbol tables, cam tables. "Data Block" comes
        // from the save itself, not from a list of the host, and the axis has no window to save.
        QCOMPARE(host.saved, QStringList({"8:MAIN", "8:FB1", "2:Watch", "1:SymbolTable_1",
                                          "1:GlobalSymbol", "7:Cam1", "5:Data Block"}));

        QStringList names;
        for (const Member &m : members(dir + "/pump.tvp"))
            names << m.name;
        // The order is alphabetical without regard to case: "pump.xml" stands between "MAIN.el"
        // and "SymbolTable_1.el". A plain byte order would put the lower-case names last.
        const QStringList written{"Cam1.el",
                                  "Data Block.el",
                                  "EtherCat.7z",
                                  "FB1.el",
                                  "GlobalSymbol.el",
                                  "MAIN.el",
                                  "pump.ini",
                                  "pump.tvm",
                                  "pump.xml",
                                  "SymbolTable_1.el",
                                  "SystemParameter.syc",
                                  "Watch.el"};
        // First the list of the members that follow, then the members.
        QCOMPARE(names, QStringList{"ProjectMembers.lst"} + written);
        QCOMPARE(listedMembers(members(dir + "/pump.tvp").first().data), written);
        // The save collects its files in a folder of its own below the temporary path; that folder
        // has to be gone once the container is written.
        const QStringList work =
            QDir(QDir::tempPath() + "/Tolvex").entryList(QDir::NoDotAndDotDot | QDir::AllEntries);
        QVERIFY2(work.isEmpty(), qPrintable(work.join(','))); // staging removed

        // Open again in a fresh process state: the side files come back from the container.
        p->close();
        project::destroyInstance();
        setProjectHost(nullptr);
        // Without the library's copy, the description can only come from the container.
        QFile::remove(m_home->path("xml/drive.xml"));
        project::createInstance();
        p = project::instance();
        tvtest::ScriptedInteraction ui;
        // Queued before the open because the save stored a password and the open asks for it.
        ui.answerText("pw");
        QVERIFY2(p->open(dir + "/pump.tvp"), qPrintable(p->errorString()));
        // The project keeps the container's path as its own although its files now lie in the work
        // folder.
        QCOMPARE(p->path(), dir + "/pump.tvp");
        QCOMPARE(p->plcType(), QString("RZ50"));
        QCOMPARE(p->pointCount(), QString("60TD"));
        QCOMPARE(listOf(&project::programNames), host.programs);
        QCOMPARE(listOf(&project::programLockStates), host.lockStates);
        QCOMPARE(listOf(&project::monitorTableNames), host.monitors);
        QCOMPARE(listOf(&project::symbolTableNames), host.symbols);
        QCOMPARE(listOf(&project::camTableNames), host.cams);
        QCOMPARE(listOf(&project::axisNames), host.axes);
        QCOMPARE(p->extensionPassword(2), QString("ext2"));
        QCOMPARE(p->password(), scramblePassword("pw"));
        QVERIFY(p->workDir().startsWith(workFolder()));
        QCOMPARE(readFile(p->workDir() + "/EtherCat/drive.xml"), QByteArray("<EtherCATInfo/>"));
        // The inner archive is deleted once its contents have been unpacked.
        QVERIFY(!QFileInfo::exists(p->workDir() + "/EtherCat.7z"));
        QCOMPARE(
            QDir(p->workDir() + "/EtherCat").entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
            QStringList{"drive.xml"}); // the group ".." was ignored
        // The description beside the project's network, the library left without it.
        QCOMPARE(readFile(ecatproject::descriptionPath(p->etherCatFolder(), "drive.xml")),
                 QByteArray("<EtherCATInfo/>"));
        QVERIFY(!QFileInfo::exists(m_home->path("xml/drive.xml")));
        QCOMPARE(readFile(p->appProjectPath() + ".xml"), QByteArray("<network/>"));

        elementfile::Reader r;
        // Opened as MonitorTable because FakeHost writes its element files as that kind. The
        // password and version restored from the container are the ones needed to read it.
        QCOMPARE(r.open(p->workDir() + "/MAIN.el", elementfile::Kind::MonitorTable, p->password(),
                        p->fileVersion()),
                 elementfile::Reader::Ok);
        QCOMPARE(r.firstField(), QString("MAIN"));

        // Autosave writes the side container and keeps the project's own.
        const QByteArray saved = readFile(dir + "/pump.tvp");
        QVERIFY(p->autoSave());
        QVERIFY(QFileInfo::exists(dir + "/pump.tvp.autosave"));
        QCOMPARE(readFile(dir + "/pump.tvp"), saved);
        // The copy it wrote goes with the next save.
        QVERIFY2(p->save(), qPrintable(p->errorString()));
        QVERIFY(!QFileInfo::exists(dir + "/pump.tvp.autosave"));
        // Read before the close, since the path is needed afterwards to check that the folder has
        // been removed.
        const QString workDir = p->workDir();
        p->close();
        QVERIFY(!QFileInfo::exists(workDir));
    }

    // A device description imported while the project is open replaces the project's own
    // copy beside its network (the ESI manager writes it there and into the library): the
    // save packs that copy, not the one the file came with, nor the library's.
    void descriptionImportedWhileOpenIsSaved()
    {
        if (compiled::SevenZip::program().isEmpty())
            QSKIP("7za is not installed");
        // The two versions differ in one digit only, enough to tell which copy was packed.
        const QByteArray first("<EtherCATInfo revision=\"1\"/>");
        const QByteArray second("<EtherCATInfo revision=\"2\"/>");
        writeFile(m_home->path("xml/drive.xml"), first);
        project *p = project::instance();
        const QString dir = m_home->path("work");
        QDir().mkpath(dir);
        p->initProject(dir + "/pump.tvp", "RZ50", 0, "60TD", "");
        writeFile(p->appProjectPath() + ".xml", "<network/>");
        writeFile(p->etherCatIniPath(), "[drive.xml]\nslave=1\n");
        QVERIFY2(p->save(), qPrintable(p->errorString()));
        // Closes the project and opens the container in a new instance. It captures by reference
        // and assigns p again, because the earlier pointer is dead after destroyInstance; the code
        // below relies on that.
        const auto reopen = [&] {
            p->close();
            project::destroyInstance();
            project::createInstance();
            p = project::instance();
            return p->open(dir + "/pump.tvp");
        };
        QVERIFY2(reopen(), qPrintable(p->errorString()));
        QCOMPARE(readFile(p->workDir() + "/EtherCat/drive.xml"), first);
        // The import: the library's copy and the project's own.
        writeFile(m_home->path("xml/drive.xml"), second);
        writeFile(ecatproject::descriptionPath(p->etherCatFolder(), "drive.xml"), second);
        QVERIFY2(p->save(), qPrintable(p->errorString()));
        // Read back from the file alone.
        QVERIFY(QFile::remove(m_home->path("xml/drive.xml")));
        QVERIFY2(reopen(), qPrintable(p->errorString()));
        QCOMPARE(readFile(p->workDir() + "/EtherCat/drive.xml"), second);
        QCOMPARE(readFile(ecatproject::descriptionPath(p->etherCatFolder(), "drive.xml")), second);
    }

    // An index opened on its own has no container yet. Saving creates one beside it under the same
    // base name, a.tvp for a.tvm, and the index stays in place.
    void indexProjectSavesBesideIt()
    {
        if (compiled::SevenZip::program().isEmpty())
            QSKIP("7za is not installed");
        const QString path = m_home->path("p/a.tvm");
        writeFile(path, indexBytes([](QDataStream &o) {
                      o << QString("RZ10###") << qint32(0) << QString("Program") << qint32(1)
                        << QString("MAIN$$$0") << QString("Monitor") << qint32(0)
                        << QString("Symbol") << qint32(0) << QString("AxisConfig") << qint32(0)
                        << QString("EXTENSION");
                      // The EXTENSION tag is followed by six strings, one for each extension
                      // password; they are empty here.
                      for (int i = 0; i < 6; ++i)
                          o << QString();
                  }));
        project *p = project::instance();
        QVERIFY(p->open(path));
        QVERIFY2(p->save(), qPrintable(p->errorString()));
        QVERIFY(QFileInfo::exists(m_home->path("p/a.tvp")));
        QCOMPARE(readFile(path).left(4), QByteArray::fromHex("ACA12385"));
        // A second project object next to the current instance reads the new container, so the
        // result comes from the file and not from what the first one holds in memory.
        project q;
        QVERIFY(q.open(m_home->path("p/a.tvp")));
        QStringList programs;
        q.programNames(programs);
        QCOMPARE(programs, QStringList{"MAIN"});
        q.close();
    }

    // Reading and writing follow different rules for the CAMTable section: an RZ52 index that has
    // one is read with it, but the saved container omits it.
    void camTablesOnlyForRZ50AndRZ60()
    {
        if (compiled::SevenZip::program().isEmpty())
            QSKIP("7za is not installed");
        // An RZ52 index with a CAMTable section is read, but RZ52 is written without it.
        const QString path = m_home->path("c/r.tvm");
        writeFile(path, indexBytes([](QDataStream &o) {
                      o << QString("RZ52###60") << qint32(0) << QString("Program") << qint32(0)
                        << QString("Monitor") << qint32(0) << QString("Symbol") << qint32(0)
                        << QString("CAMTable") << qint32(1) << QString("Cam1")
                        << QString("AxisConfig") << qint32(1) << QString("Axis1")
                        << QString("EXTENSION");
                      for (int i = 0; i < 6; ++i)
                          o << QString();
                  }));
        // The table's file beside it: a file the index names and the project lacks would
        // be asked about at the save.
        writeFile(m_home->path("c/Cam1.cam"), QByteArray("cam"));
        project *p = project::instance();
        QVERIFY(p->open(path));
        QCOMPARE(listOf(&project::camTableNames), QStringList{"Cam1"});
        QCOMPARE(listOf(&project::axisNames), QStringList{"Axis1"});
        QVERIFY(p->save());
        project q;
        QVERIFY(q.open(m_home->path("c/r.tvp")));
        QStringList cams, axes;
        q.camTableNames(cams);
        q.axisNames(axes);
        QVERIFY(cams.isEmpty());
        // The axis is still found, so an index without the CAMTable section stays readable past
        // the place where it would stand.
        QCOMPARE(axes, QStringList{"Axis1"});
        q.close();
    }

    // Only the ending ".tvp" is dropped when the index is named. For copy.bak the whole file name
    // is kept, giving "copy.bak.tvm".
    void saveAsWithoutTvpExtension()
    {
        if (compiled::SevenZip::program().isEmpty())
            QSKIP("7za is not installed");
        project *p = project::instance();
        QDir().mkpath(m_home->path("q"));
        p->initProject(m_home->path("q/a.tvp"), "RZ10", 0, "", "");
        QVERIFY(p->saveAs(m_home->path("q/copy.bak")));
        QStringList names;
        for (const Member &m : members(m_home->path("q/copy.bak")))
            names << m.name;
        // No host is set and the project has no network, so just these members remain. The
        // EtherCAT archive is written even when there is nothing to put into it.
        QCOMPARE(names, QStringList({"ProjectMembers.lst", "copy.bak.tvm", "EtherCat.7z"}));
    }

    // Members unpacked before the index turned out damaged do not stay in the work folder.
    void containerWithDamagedIndexLeavesNothing()
    {
        const QString path = m_home->path("p/cut.tvp");
        QDir().mkpath(m_home->path("p"));
        const QByteArray index = indexBytes([](QDataStream &o) {
            o << QString("RZ10###") << qint32(0) << QString("Program") << qint32(100000000);
        });
        // The element file stands before the index and is unpacked before the damage is found; a
        // member after the index is included as well.
        writeContainer(path, {{"MAIN.el", "element"}, {"cut.tvm", index}, {"cut.ini", "[a]"}});
        QVERIFY(!project::instance()->open(path));
        QVERIFY(project::instance()->errorString().contains("damaged"));
        // After a failed open the project must not point to a work folder any more.
        QVERIFY(project::instance()->workDir().isEmpty());
        const QStringList left =
            QDir(workFolder()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries);
        QVERIFY2(left.isEmpty(), qPrintable(left.join(',')));
    }

    // A container cut short or claiming more bytes than it holds is refused as damaged,
    // by the open and by the probe, before a member's bytes are taken, and leaves nothing.
    void cutContainersAreRefused_data()
    {
        QTest::addColumn<QByteArray>("tail");
        // Writes a name and a length but no content. QDataStream stores a byte array as a 32-bit
        // length followed by the bytes, so a tail can claim any length the test wants.
        const auto head = [](const QString &name, quint32 length) {
            QByteArray b;
            QDataStream out(&b, QIODevice::WriteOnly);
            out << name << length;
            return b;
        };
        QTest::newRow("a member longer than the file")
            << head("MAIN.el", 1000) + QByteArray(10, 'x');
        // 0xFFFFFFF0 is 4294967280 bytes. It stays below 0xFFFFFFFF, which QDataStream uses for a
        // null array, so it counts as a real length.
        QTest::newRow("a member that claims nearly 4 GB")
            << head("MAIN.el", 0xFFFFFFF0u) + QByteArray(10, 'x');
        QTest::newRow("cut inside a member's name") << QByteArray::fromHex("00000028004d0041");
        // The name takes 4 bytes of length and 7 times 2 bytes of text, 18 in all. Cutting there
        // leaves a complete name with nothing of the member's length after it.
        QTest::newRow("cut inside a member's length") << head("MAIN.el", 7).left(18);
        QTest::newRow("the index cut short") << head("cut.tvm", 500) + QByteArray(20, 'i');
    }
    void cutContainersAreRefused()
    {
        QFETCH(QByteArray, tail);
        const QString path = m_home->path("p/cut.tvp");
        QDir().mkpath(m_home->path("p"));
        // A whole member comes first, so the damage lies behind data that reads well; the tail is
        // then appended to it.
        writeContainer(path, {{"a.ini", "[a]"}});
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::Append));
            QCOMPARE(f.write(tail), qint64(tail.size()));
        }
        QString why;
        // probe needs no open project and gives its reason through the pointer. It must reach the
        // same verdict as the open below.
        QVERIFY(!project::probe(path, &why));
        QVERIFY2(why.contains("damaged"), qPrintable(why));
        QVERIFY(!project::instance()->open(path));
        QVERIFY2(project::instance()->errorString().contains("damaged"),
                 qPrintable(project::instance()->errorString()));
        QVERIFY(project::instance()->workDir().isEmpty());
        const QStringList left =
            QDir(workFolder()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries);
        QVERIFY2(left.isEmpty(), qPrintable(left.join(',')));
    }

    // The rows cover both kinds of slash, an absolute path, a drive letter and names that are no
    // file name at all. Windows forms are refused on this system too.
    void hostileMembersAreRefused_data()
    {
        QTest::addColumn<QString>("member");
        QTest::newRow("slash") << "sub/evil.tvm";
        QTest::newRow("parent") << "../evil.tvm";
        QTest::newRow("backslash") << "..\\evil.tvm";
        QTest::newRow("absolute") << "/tmp/evil.tvm";
        QTest::newRow("drive letter") << "C:evil.tvm";
        QTest::newRow("dot-dot") << "..";
        QTest::newRow("empty") << "";
    }
    void hostileMembersAreRefused()
    {
        QFETCH(QString, member);
        const QString path = m_home->path("p/evil.tvp");
        QDir().mkpath(m_home->path("p"));
        // One bad name refuses the whole container, although the member before it has an
        // acceptable one.
        writeContainer(path, {{"a.tvm", "x"}, {member, "payload"}});
        QVERIFY(!project::instance()->open(path));
        QVERIFY(project::instance()->errorString().contains("unsafe"));
        // The places where the payload would land if a name were joined to the work folder or used
        // as it stands.
        QVERIFY(!QFileInfo::exists(QDir::tempPath() + "/evil.tvm"));
        QVERIFY(!QFileInfo::exists("/tmp/evil.tvm"));
        QVERIFY(QDir(QDir::tempPath() + "/Tolvex")
                    .entryList(QDir::NoDotAndDotDot | QDir::AllEntries)
                    .isEmpty());
    }

    void hostileEtherCatArchivesAreRefused_data()
    {
        // The word selects the branch in the test that builds the matching archive.
        QTest::addColumn<QString>("kind");
        QTest::newRow("parent path") << "parent";
        QTest::newRow("absolute path") << "absolute";
        QTest::newRow("link") << "link";
        QTest::newRow("outside the EtherCat folder") << "member";
        QTest::newRow("sibling folder sharing the prefix") << "sibling";
    }
    void hostileEtherCatArchivesAreRefused()
    {
        if (compiled::SevenZip::program().isEmpty())
            QSKIP("7za is not installed");
        QFETCH(QString, kind);
        const QString src = m_home->path("src");
        writeFile(src + "/sub/outside.xml", "evil");
        writeFile(src + "/EtherCat/ok.xml", "fine");
        const QString archive = src + "/EtherCat.7z";
        // The switch -spf makes 7-Zip keep the path as given. Without it the leading "../" or "/"
        // would be dropped and the archive would be harmless.
        if (kind == "parent")
            QVERIFY(make7z(archive, src + "/sub", {"-spf", "../EtherCat/ok.xml"}));
        else if (kind == "absolute")
            QVERIFY(make7z(archive, src, {"-spf", src + "/sub/outside.xml"}));
        else if (kind == "member")
            QVERIFY(make7z(archive, src + "/sub", {"outside.xml"}));
        else if (kind == "sibling") {
            // "EtherCatX" begins with the same letters as the permitted folder, so comparing the
            // start of the path without its separator would let it through.
            writeFile(src + "/EtherCatX/x.xml", "evil");
            QVERIFY(make7z(archive, src, {"EtherCat", "EtherCatX"}));
        } else {
            // A symbolic link inside the permitted folder: its own path is acceptable, but it
            // leads outside.
            QVERIFY(QFile::link("/etc/hostname", src + "/EtherCat/link.xml"));
            QVERIFY(make7z(archive, src, {"EtherCat"}));
        }
        const QString path = m_home->path("p/e.tvp");
        QDir().mkpath(m_home->path("p"));
        // The bare index is enough, since the archive is to be refused before the index matters.
        // The check for "EtherCAT" in the message confirms that this was the reason.
        writeContainer(
            path,
            {{"e.tvm", indexBytes([](QDataStream &o) { o << QString("RZ10###") << qint32(0); })},
             {"EtherCat.7z", readFile(archive)}});
        QVERIFY(!project::instance()->open(path));
        QVERIFY2(project::instance()->errorString().contains("EtherCAT"),
                 qPrintable(project::instance()->errorString()));
        QVERIFY(QDir(QDir::tempPath() + "/Tolvex")
                    .entryList(QDir::NoDotAndDotDot | QDir::AllEntries)
                    .isEmpty());
    }

    // An archive that would unpack far beyond any project: the bounds are lowered so a
    // few megabytes of zeros stand for gigabytes.
    void archiveBombsAreRefused_data()
    {
        QTest::addColumn<int>("files");
        QTest::addColumn<int>("fileBytes");
        QTest::addColumn<QString>("message");
        // The inner parentheses are needed: without them the shift would be read as two more
        // columns of the row. 3 << 20 is 3145728 bytes, more than either size bound set in the
        // test.
        QTest::newRow("one huge file") << 1 << (3 << 20) << "allowed for one file";
        // One file has 716800 bytes and stays under both size bounds; the six together have
        // 4300800 and exceed both, so only the sum can be the cause.
        QTest::newRow("total size") << 6 << (700 << 10) << "unpacks to more than";
        QTest::newRow("file count") << 40 << 10 << "more than 30 entries";
    }
    void archiveBombsAreRefused()
    {
        if (compiled::SevenZip::program().isEmpty())
            QSKIP("7za is not installed");
        QFETCH(int, files);
        QFETCH(int, fileBytes);
        QFETCH(QString, message);
        const QString src = m_home->path("src");
        for (int i = 0; i < files; ++i)
            writeFile(src + QString("/EtherCat/zero%1.xml").arg(i), QByteArray(fileBytes, '\0'));
        const QString archive = src + "/EtherCat.7z";
        QVERIFY(make7z(archive, src, {"EtherCat"}));
        // Zeros compress to almost nothing, so the size of the archive itself gives no hint of
        // what it unpacks to.
        QVERIFY(QFileInfo(archive).size() < 64 * 1024);
        QDir().mkpath(m_home->path("p"));
        const QString path = m_home->path("p/bomb.tvp");
        writeContainer(
            path,
            {{"bomb.tvm", indexBytes([](QDataStream &o) { o << QString("RZ10###") << qint32(0); })},
             {"EtherCat.7z", readFile(archive)}});
        // Removed so that the source files do not appear in the file lists compared below.
        QDir(src).removeRecursively();

        // Lists the files under the home, hidden ones included. Taken before and after the refused
        // open, the two lists show whether anything was left behind.
        auto allFiles = [&]() {
            QStringList l;
            QDirIterator it(m_home->root(), QDir::Files | QDir::Hidden,
                            QDirIterator::Subdirectories);
            while (it.hasNext()) {
                // Opening any project takes the data center's instance lock.
                const QString f = it.next();
                if (!f.endsWith("/.instance.lock"))
                    l << f;
            }
            l.sort();
            return l;
        };
        const QStringList before = allFiles();
        // Lowered bounds: one and two megabytes for the sizes and 30 for the number of entries,
        // the 30 that the last row's message names. Set only now, after the archive has been made.
        compiled::SevenZip::setLimits({1 << 20, 2 << 20, 30});
        QVERIFY(!project::instance()->open(path));
        const QString error = project::instance()->errorString();
        QVERIFY2(error.contains("EtherCAT") && error.contains(message) &&
                     error.contains("not unpacked"),
                 qPrintable(error));
        // Joined into one text so that a failure prints the names and not just a differing index.
        QCOMPARE(allFiles().join("\n"), before.join("\n"));
        QVERIFY(QDir(QDir::tempPath() + "/Tolvex")
                    .entryList(QDir::NoDotAndDotDot | QDir::AllEntries)
                    .isEmpty());

        // Under the real bounds the archive unpacks; the bare index is what stops it then.
        compiled::SevenZip::setLimits(compiled::SevenZip::defaultLimits());
        // The same container fails again but with another message, which proves that the lowered
        // bounds and not the archive's form caused the first refusal.
        QVERIFY(!project::instance()->open(path));
        QVERIFY2(project::instance()->errorString().contains("index"),
                 qPrintable(project::instance()->errorString()));
    }

    // Makes a good container, then lets two saves fail at different stages. Each time the file
    // must keep its former bytes and no staging may remain.
    void failedSaveKeepsPreviousContainer()
    {
        if (compiled::SevenZip::program().isEmpty())
            QSKIP("7za is not installed");
        FakeHost host;
        host.programs = QStringList{"MAIN"};
        setProjectHost(&host);
        project *p = project::instance();
        const QString dir = m_home->path("w");
        QDir().mkpath(dir);
        p->initProject(dir + "/k.tvp", "RZ10", 0, "", "");
        QVERIFY(p->save());
        const QByteArray before = readFile(dir + "/k.tvp");

        // 7-Zip fails while the EtherCat folder is packed.
        writeFile(m_home->path("fail7z.sh"), "#!/bin/sh\nexit 2\n");
        // The script needs the execute bit to be started at all; otherwise the failure would be
        // one of starting and not of 7-Zip's exit code.
        QFile::setPermissions(m_home->path("fail7z.sh"), QFile::ReadOwner | QFile::ExeOwner);
        compiled::SevenZip::setProgramOverride(m_home->path("fail7z.sh"));
        // A changed list, so that a save which did get through would alter the container and be
        // noticed.
        host.programs << "SECOND";
        QVERIFY(!p->save());
        QVERIFY(p->errorString().contains("7-Zip"));
        QCOMPARE(readFile(dir + "/k.tvp"), before);
        // Back to the real 7-Zip, so that the next failure can only come from the element window.
        compiled::SevenZip::setProgramOverride({});

        // An element window that cannot write its file.
        host.failOn = "SECOND";
        QVERIFY(!p->save());
        QCOMPARE(readFile(dir + "/k.tvp"), before);
        // No partly written file remains beside the container either.
        QCOMPARE(QDir(dir).entryList(QDir::Files), QStringList{"k.tvp"});
        QVERIFY(QDir(QDir::tempPath() + "/Tolvex")
                    .entryList(QDir::NoDotAndDotDot | QDir::AllEntries)
                    .isEmpty());
    }

    // The file-size limit stands in for a full disk: every staged file fits, the
    // container does not. The message gives the system's reason.
    void failedSaveNamesTheSystemCause()
    {
        if (compiled::SevenZip::program().isEmpty())
            QSKIP("7za is not installed");
        FakeHost host;
        host.programs = QStringList{"MAIN"};
        setProjectHost(&host);
        project *p = project::instance();
        const QString dir = m_home->path("w");
        QDir().mkpath(dir);
        p->initProject(dir + "/k.tvp", "RZ10", 0, "", "");
        QVERIFY(p->save());
        const QByteArray before = readFile(dir + "/k.tvp");

        // Two files of 307200 bytes each pass the limit of 524288 bytes, but the container that
        // holds both needs more than 600000.
        host.bigFiles = 2;
        struct rlimit old;
        QCOMPARE(::getrlimit(RLIMIT_FSIZE, &old), 0);
        struct rlimit small = old;
        // Only the soft limit is lowered. The hard limit stays, which allows the old value to be
        // set again without special rights.
        small.rlim_cur = 512 * 1024;
        // By default the signal ends the process when a write passes the limit. Ignored, the write
        // fails with EFBIG instead, which is the error the save has to report.
        const auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &small), 0);
        // The result is only stored here. A failed check would return at once and leave the low
        // limit and the ignored signal in force for the rest of the run.
        const bool saved = p->save();
        ::setrlimit(RLIMIT_FSIZE, &old);
        ::signal(SIGXFSZ, oldHandler);

        QVERIFY(!saved);
        // The expected text comes from strerror, so it matches whatever wording the system uses.
        QVERIFY2(p->errorString().contains(QString::fromLocal8Bit(std::strerror(EFBIG))),
                 qPrintable(p->errorString()));
        QVERIFY(!p->errorString().contains("Unknown error"));
        // The earlier container survives because the failed write did not go into it directly.
        QCOMPARE(readFile(dir + "/k.tvp"), before);
        // Beside the file only its lock, which the open project holds.
        QCOMPARE(QDir(dir).entryList(QDir::Files | QDir::Hidden),
                 (QStringList{".k.tvp.lock", "k.tvp"}));
        QVERIFY(QDir(QDir::tempPath() + "/Tolvex")
                    .entryList(QDir::NoDotAndDotDot | QDir::AllEntries)
                    .isEmpty());
    }

private:
    // Created in init and reset in cleanup, so no file of one test is visible to the next.
    std::unique_ptr<tvtest::TempHome> m_home;
};
TV_TEST_CLASS(TestProjectFiles)

#include "tst_projectfiles.moc"
