// Common utilities: tokenizer, tabifier, pointer-label test, folders and ports.
#include "commonfunctions.h"
#include "temphome.h"
#include "testregistry.h"
#include "testtiming.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSerialPortInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

// Checks free helper functions for instruction lines, files and folders, the per-process work
// folder and serial port names, mostly by their return value plus the text or disk state they
// leave. Four QObject classes hold the tests as private slots. In the first class, most slots take
// their rows from the slot of the same name ending in _data, which Qt Test runs beforehand. The
// disk tests create a TempHome before anything else and build their paths below home.temp(). Slots
// share no fields, so each one sets up what it needs.
class TestInstructionLine : public QObject
{
    Q_OBJECT
private slots:
    // The ok column is the expected return value and tokens the expected list. Both are checked in
    // failing rows too, because a malformed line still hands back its pieces.
    void split_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QStringList>("tokens");
        QTest::newRow("blanks") << "LD  X0" << true << QStringList{"LD", "X0"};
        QTest::newRow("tab") << "LD\tX0" << true << QStringList{"LD", "X0"};
        QTest::newRow("tabs") << "OUT\tT0\tK10" << true << QStringList{"OUT", "T0", "K10"};
        // A line without content gives one empty token, not an empty list, so a caller may read
        // the first token without a size check.
        QTest::newRow("empty") << "" << true << QStringList{""};
        QTest::newRow("only blanks") << "   \t " << true << QStringList{""};
        QTest::newRow("surrounding white space") << "  \tMOV K1 D0 \n"
                                                 << true << QStringList{"MOV", "K1", "D0"};
        QTest::newRow("quoted with inner blanks")
            << "ASC  \"AB  C\"  D0" << true << QStringList{"ASC", "\"AB  C\"", "D0"};
        QTest::newRow("quoted with tab inside")
            << "ASC \"A\tB\" D0" << true << QStringList{"ASC", "\"A\tB\"", "D0"};
        QTest::newRow("two quoted texts") << "$MOV  \"a  b\"\t\"c d  e\" D0" << true
                                          << QStringList{"$MOV", "\"a  b\"", "\"c d  e\"", "D0"};
        // Only a quote at the start of a token opens a text. Here A"B has its quote in the middle,
        // so the blank after it still separates and the line counts as well formed.
        QTest::newRow("quote inside tokens starts no merge")
            << "X A\"B C\"" << true << QStringList{"X", "A\"B", "C\""};
        QTest::newRow("quoted without blanks")
            << "MOV \"AB\" D0" << true << QStringList{"MOV", "\"AB\"", "D0"};
        QTest::newRow("closing quote at the end")
            << "ASC D0 \"A B\"" << true << QStringList{"ASC", "D0", "\"A B\""};
        // The token starts with a quote but does not end with one, so the split reports failure
        // and leaves the token in one piece.
        QTest::newRow("text glued after closing quote")
            << "MOV \"AB\"D0" << false << QStringList{"MOV", "\"AB\"D0"};
        // With no closing quote, the pieces stay separated at the blanks: "AB and D0 come back as
        // two tokens beside the false result.
        QTest::newRow("unclosed quote")
            << "MOV \"AB D0" << false << QStringList{"MOV", "\"AB", "D0"};
        // Cut at blanks, this text begins with a token that is a single quote character. It both
        // starts and ends with a quote, yet it must open a text and not pass as a complete one.
        QTest::newRow("lone quote opens a text")
            << "ASC \" X \" D0" << true << QStringList{"ASC", "\" X \"", "D0"};
    }
    void split()
    {
        QFETCH(QString, line);
        QFETCH(bool, ok);
        QFETCH(QStringList, tokens);
        // The list starts with an old entry to prove that the split replaces the content and does
        // not append to it.
        QStringList out{"stale"};
        QCOMPARE(splitInstructionLine(line, out), ok);
        QCOMPARE(out, tokens);
    }

    // Renaming an operand in a stored instruction line, and reading the line as a use:
    // whole operand tokens only, any letter case, a symbol's address kept, quoted texts
    // and comment lines left alone.
    void operandInLine_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("renamed"); // empty: unchanged
        QTest::addColumn<QString>("use");     // the line as a use of "lamp"
        // The use column shows the form in which a use is reported: the tab becomes a blank and an
        // address after the colon is dropped, while the letter case of the line stays. An empty
        // use means the line does not use the operand.
        QTest::newRow("operand") << "OUT\tlamp"
                                 << "OUT\tlight"
                                 << "OUT lamp";
        QTest::newRow("other case") << "LD LAMP"
                                    << "LD light"
                                    << "LD LAMP";
        QTest::newRow("with its address") << "OUT\tlamp:Y0"
                                          << "OUT\tlight:Y0"
                                          << "OUT lamp";
        QTest::newRow("inside a longer name") << "OUT\tlamps" << QString() << QString();
        QTest::newRow("the mnemonic") << "lamp\tX0" << QString() << QString();
        QTest::newRow("comment") << "// lamp on" << QString() << QString();
        QTest::newRow("quoted text") << "ASC \"lamp\" D0" << QString() << QString();
        QTest::newRow("two operands") << "MOV lamp lamp"
                                      << "MOV light light"
                                      << "MOV lamp lamp";
    }

    // What a rename changes in a line: the operand words in their places and nothing else;
    // a program's name only where a call names it.
    void renameInLine_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("program");    // renaming the program MOTOR, not a symbol
        QTest::addColumn<QString>("renamed"); // empty: unchanged
        QTest::newRow("comment line") << "// MOTOR starts first" << false << QString();
        QTest::newRow("indented comment line") << "  //MOTOR" << false << QString();
        QTest::newRow("trailing comment") << "LD X0 // then MOTOR" << false << QString();
        QTest::newRow("operand and trailing comment")
            << "OUT  MOTOR   // then MOTOR" << false << "OUT  PUMP   // then MOTOR";
        QTest::newRow("comment without a blank")
            << "OUT MOTOR//MOTOR" << false << "OUT PUMP//MOTOR";
        QTest::newRow("quoted slashes") << "ASC \"a//b\" MOTOR" << false << "ASC \"a//b\" PUMP";
        QTest::newRow("shown with its address") << "LD\tMOTOR:X0" << false << "LD\tPUMP:X0";
        QTest::newRow("a call of the program") << "CALL\tmotor" << true << "CALL\tPUMP";
        QTest::newRow("a pulsed call") << "CALLP MOTOR // MOTOR" << true << "CALLP PUMP // MOTOR";
        // Only the first operand of the call names the program. The later MOTOR is an argument and
        // keeps its name, even though the text is the same.
        QTest::newRow("a function-block call")
            << "FB_CALL MOTOR X4 MOTOR" << true << "FB_CALL PUMP X4 MOTOR";
        QTest::newRow("a device of that name") << "OUT MOTOR" << true << QString();
        QTest::newRow("a constant of that name") << "MOV MOTOR D0" << true << QString();
    }
    // Runs each row through the rename twice, once on the stored text and once on a list of
    // operands, so that both functions are held to the same expected result.
    void renameInLine()
    {
        QFETCH(QString, line);
        QFETCH(bool, program);
        QFETCH(QString, renamed);
        const OperandRename rename{QStringLiteral("MOTOR"), QStringLiteral("PUMP"), program};
        QString edited = line;
        // The return value tells whether anything changed, so an empty renamed column also stands
        // for an expected false.
        QCOMPARE(renameOperandInLine(edited, rename), !renamed.isEmpty());
        QCOMPARE(edited, renamed.isEmpty() ? line : renamed);
        // The same rule over an element's operands.
        QStringList words = line.section(QStringLiteral("//"), 0, 0).simplified().split(' ');
        // The list form has no notion of comments or quoted texts. Comment lines have no mnemonic
        // to take off, and splitting at blanks could cut a quoted text apart, so such rows end
        // after the text check.
        if (line.trimmed().startsWith(QLatin1String("//")) || words.first().startsWith('"') ||
            line.contains('"'))
            return;
        const QString mnemonic = words.takeFirst();
        QStringList operands = words;
        QCOMPARE(renameOperandList(mnemonic, operands, rename), !renamed.isEmpty());
        // The expected operands come from the expected line: cut the comment, collapse the blanks,
        // drop the mnemonic. "OUT  PUMP   // then MOTOR" becomes "OUT PUMP" and then "PUMP", which
        // must equal the joined list.
        QCOMPARE(operands.join(' '), (renamed.isEmpty() ? line : renamed)
                                         .section(QStringLiteral("//"), 0, 0)
                                         .simplified()
                                         .section(' ', 1));
    }
    void operandInLine()
    {
        QFETCH(QString, line);
        QFETCH(QString, renamed);
        QFETCH(QString, use);
        QCOMPARE(operandUseInLine(line, QStringLiteral("lamp")), use);
        QString edited = line;
        // This overload takes the two names directly and has no program flag. The rows show that
        // it matches the old name in any letter case and writes the new one exactly as given.
        QCOMPARE(renameOperandInLine(edited, QStringLiteral("lamp"), QStringLiteral("light")),
                 !renamed.isEmpty());
        QCOMPARE(edited, renamed.isEmpty() ? line : renamed);
    }

    void tabify_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << "LD X0"
                               << "LD\tX0";
        QTest::newRow("quoted blanks stay") << "ASC \"A B\" D0"
                                            << "ASC\t\"A B\"\tD0";
        QTest::newRow("two quoted texts") << "X \"a b\" \"c d\""
                                          << "X\t\"a b\"\t\"c d\"";
        QTest::newRow("no blanks") << "END"
                                   << "END";
    }
    void tabify()
    {
        QFETCH(QString, line);
        QFETCH(QString, expected);
        // Taken before the call because tabifyLine edits the line in place. The equal length
        // afterwards shows that each separating blank is exchanged for one tab, so character
        // positions in the line stay valid.
        const int length = line.size();
        tabifyLine(line);
        QCOMPARE(line, expected);
        QCOMPARE(line.size(), length);
    }

    // False is expected for P followed by a number, optionally with V or Z and a second number, in
    // either letter case. Everything else counts as a label.
    void pointerLabel_data()
    {
        QTest::addColumn<QString>("operand");
        QTest::addColumn<bool>("isLabel");
        for (const char *p : {"P12", "P12V3", "p7z0", "P-1", "P0", "P 5"})
            QTest::newRow(p) << QString(p) << false;
        // An index letter without a number after it makes a label: P12V is one, P12V3 is not. The
        // empty operand also gives true, so callers that need a real name must test for empty
        // themselves. It gets the row name "empty" because its own text would leave the row
        // nameless in the log.
        for (const char *l : {"P", "PV", "P1V", "PZ10", "PMAIN", "SUB", "P12V", "P12VA", ""})
            QTest::newRow(*l ? l : "empty") << QString(l) << true;
    }
    void pointerLabel()
    {
        QFETCH(QString, operand);
        QFETCH(bool, isLabel);
        QCOMPARE(checkPointerLabel(operand), isLabel);
    }

    void whitespace()
    {
        // Blanks inside the text go as well as those around it, unlike with QString::trimmed().
        QCOMPARE(removeWhitespace(" \t a b\t\tc \n"), QString("abc"));
        QCOMPARE(removeWhitespace(""), QString());
    }
};
TV_TEST_CLASS(TestInstructionLine)

class TestFileHelpers : public QObject
{
    Q_OBJECT
private slots:
    void folderAndFileTests()
    {
        tvtest::TempHome home;
        const QString deep = home.temp() + "/a/b/c";
        QVERIFY(!isDir(deep));
        QVERIFY(ensurePath(deep));
        QVERIFY(ensurePath(deep)); // existing folder
        QVERIFY(isDir(deep));
        // A backslash is a character of a name here, never a separator.
        QVERIFY(!isDir(home.temp() + "/a\\b\\c"));
        // The call must create one folder whose name contains the backslash. The check that no x
        // exists would fail if the path had been split there.
        QVERIFY(ensurePath(home.temp() + "/x\\y"));
        QVERIFY(QFileInfo(home.temp() + "/x\\y").isDir());
        QVERIFY(!QFileInfo::exists(home.temp() + "/x"));
        QFile f(deep + "/x.txt");
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        QVERIFY(isFile(deep + "/x.txt"));
        QVERIFY(!isFile(deep));
        QVERIFY(!isDir(deep + "/x.txt"));
        // A file in the way of a folder cannot be made a folder.
        QVERIFY(!ensurePath(deep + "/x.txt/sub"));
    }

    // A true result does not prove that the path is gone: a missing file and a folder both give
    // true, and the folder stays in place.
    void removeFileCases()
    {
        tvtest::TempHome home;
        const QString file = home.temp() + "/f.txt";
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        QVERIFY(removeFile(file));
        QVERIFY(!QFile::exists(file));
        QVERIFY(removeFile(file)); // missing is no failure
        QVERIFY(QDir().mkpath(home.temp() + "/folder"));
        QVERIFY(removeFile(home.temp() + "/folder"));
        QVERIFY(isDir(home.temp() + "/folder"));
    }

    void removeTree()
    {
        tvtest::TempHome home;
        // An empty path is refused, while a missing folder counts as already removed. Callers can
        // therefore repeat a removal without handling the second call specially.
        QVERIFY(!removeDirRecursively(""));
        QVERIFY(removeDirRecursively(home.temp() + "/missing"));

        const QString root = home.temp() + "/tree";
        QVERIFY(QDir().mkpath(root + "/sub/deeper"));
        for (const QString &p : {root + "/a.txt", root + "/sub/b.txt", root + "/sub/deeper/c"}) {
            QFile f(p);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        // A link to a folder outside the tree is removed as a link, never followed.
        const QString outside = home.temp() + "/outside";
        QVERIFY(QDir().mkpath(outside));
        QFile keep(outside + "/keep.txt");
        QVERIFY(keep.open(QIODevice::WriteOnly));
        keep.close();
        QVERIFY(QFile::link(outside, root + "/sub/link"));
        QVERIFY(removeDirRecursively(root));
        QVERIFY(!QFileInfo::exists(root));
        // The kept file is the real proof, since removing the tree through the link would have
        // emptied the outside folder as well.
        QVERIFY(QFile::exists(outside + "/keep.txt"));

        // Hidden entries are left, and so is their folder.
        const QString hidden = home.temp() + "/hidden";
        QVERIFY(QDir().mkpath(hidden));
        QFile h(hidden + "/.secret");
        QVERIFY(h.open(QIODevice::WriteOnly));
        h.close();
        QFile v(hidden + "/visible");
        QVERIFY(v.open(QIODevice::WriteOnly));
        v.close();
        // The result is false although part of the work was done: the visible file is gone, the
        // hidden one and the folder remain. A failed removal is therefore not undone.
        QVERIFY(!removeDirRecursively(hidden));
        QVERIFY(QFile::exists(hidden + "/.secret"));
        QVERIFY(!QFile::exists(hidden + "/visible"));
    }

    void randomNames()
    {
        // Zero and negative lengths give an empty string.
        QVERIFY(randomString(0).isEmpty());
        QVERIFY(randomString(-3).isEmpty());
        const QRegularExpression alphabet("^[A-Z0-9]{10}$");
        QSet<QString> seen;
        for (int i = 0; i < 20; ++i) {
            const QString s = randomString(10);
            QVERIFY2(alphabet.match(s).hasMatch(), qPrintable(s));
            seen.insert(s);
        }
        // Names made in one millisecond must still differ (staging folders).
        QVERIFY(seen.size() > 15);
    }
};
TV_TEST_CLASS(TestFileHelpers)

class TestWorkFolder : public QObject
{
    Q_OBJECT
private slots:
    void privatePerUserAndPerProcess()
    {
        tvtest::TempHome home;
        const QString work = workFolder();
        const QString user = userWorkFolder();
        QVERIFY(work.endsWith('/'));
        QVERIFY(user.endsWith('/'));
        QCOMPARE(user, home.temp() + "/Tolvex-" + QString::number(getuid()) + "/");
        // The process folder lies inside the user folder and is named after the process id. Both
        // paths end with a slash, so callers append a file name directly, as done below with
        // temp.xls.
        QCOMPARE(work, user + QString::number(QCoreApplication::applicationPid()) + "/");
        for (const QString &dir : {user, work}) {
            struct stat st;
            QCOMPARE(::lstat(QFile::encodeName(dir).constData(), &st), 0);
            QVERIFY(S_ISDIR(st.st_mode));
            // The mask drops the file type bits from st_mode and leaves the permissions, which
            // must grant access to the owner alone.
            QCOMPARE(st.st_mode & 0777, mode_t(0700));
            QCOMPARE(st.st_uid, getuid());
        }
        QCOMPARE(workFolder(), work); // stable
        // Puts a file into the folder so that the removal is tested on one that is not empty.
        QFile f(work + "temp.xls");
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        QVERIFY(removeWorkFolder());
        QVERIFY(!QFileInfo::exists(work));
    }

    // A killed run leaves its "<pid>" folder; start-up removes those of ended
    // processes and nothing else.
    void abandonedFoldersAreRemoved()
    {
        tvtest::TempHome home;
        const QString user = userWorkFolder();
        // This process must outlive the cleanup call, because its folder stands for that of
        // another running instance.
        QProcess sleeper;
        sleeper.start("/bin/sleep", {"30"});
        QVERIFY(sleeper.waitForStarted(tvtest::waitMs()));
        const QString alive = user + QString::number(sleeper.processId());
        QProcess quick;
        quick.start("/bin/true", QStringList());
        QVERIFY(quick.waitForStarted(tvtest::waitMs()));
        // The id has to be read before waitForFinished(), since QProcess returns 0 once the
        // process has ended. The wait is needed too: a child that has not been reaped still
        // occupies its id and could pass for running.
        const QString gone = user + QString::number(quick.processId());
        QVERIFY(quick.waitForFinished(tvtest::waitMs()));

        const QString own = workFolder();
        // Each folder gets a subfolder, so the cleanup must delete whole trees. The name 007 reads
        // as the number 7, but a process id is never written with leading zeros, so it must be
        // kept.
        for (const QString &dir : {gone, alive, user + "notapid", user + "007"})
            QVERIFY(QDir().mkpath(dir + "/staging"));
        // A plain file with a purely numeric name: the cleanup may only take folders, whatever the
        // name looks like.
        QFile plain(user + "4194000");
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        QFile staged(gone + "/staging/k.tvm");
        QVERIFY(staged.open(QIODevice::WriteOnly));
        staged.close();

        // The result counts removed folders. Of all the entries set up here only the one of the
        // ended process qualifies.
        QCOMPARE(removeAbandonedWorkFolders(), 1);
        QVERIFY(!QFileInfo::exists(gone));
        QVERIFY(QFileInfo::exists(alive + "/staging"));
        QVERIFY(QFileInfo::exists(own));
        QVERIFY(QFileInfo::exists(user + "notapid/staging"));
        QVERIFY(QFileInfo::exists(user + "007/staging")); // not a name this program gives
        QVERIFY(QFileInfo::exists(user + "4194000"));
        // Stopped only after the checks, as its folder would otherwise count as abandoned.
        sleeper.kill();
        sleeper.waitForFinished(tvtest::waitMs());
        QVERIFY(removeWorkFolder());
    }

    void looseModeIsTightened()
    {
        tvtest::TempHome home;
        const QString user = home.temp() + "/Tolvex-" + QString::number(getuid());
        QVERIFY(QDir().mkpath(user));
        // An explicit chmod is needed because the mode that mkpath() gives depends on the umask,
        // while chmod ignores it.
        QVERIFY(::chmod(QFile::encodeName(user).constData(), 0777) == 0);
        // An existing folder of the same user is kept under its usual name and only its
        // permissions are corrected to 0700.
        QCOMPARE(userWorkFolder(), user + "/");
        struct stat st;
        QCOMPARE(::stat(QFile::encodeName(user).constData(), &st), 0);
        QCOMPARE(st.st_mode & 0777, mode_t(0700));
    }

    void plantedLinkIsNotFollowed()
    {
        tvtest::TempHome home;
        const QString target = home.temp() + "/elsewhere";
        QVERIFY(QDir().mkpath(target));
        const QString user = home.temp() + "/Tolvex-" + QString::number(getuid());
        QVERIFY(QFile::link(target, user));
        const QString work = workFolder();
        // The slash matters in this comparison. A fallback name may itself begin with the usual
        // name plus a suffix, and only a path inside the planted link has to be ruled out.
        QVERIFY2(!work.startsWith(user + "/"), qPrintable(work));
        QVERIFY(work.startsWith(home.temp() + "/Tolvex-"));
        // An empty target shows that nothing was created through the link before the fallback was
        // chosen.
        QVERIFY(QDir(target).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
        struct stat st;
        QCOMPARE(::lstat(QFile::encodeName(userWorkFolder()).constData(), &st), 0);
        QVERIFY(S_ISDIR(st.st_mode));
        QCOMPARE(st.st_mode & 0777, mode_t(0700));
        QCOMPARE(workFolder(), work); // the same fallback for the whole process
    }
};
TV_TEST_CLASS(TestWorkFolder)

class TestSerialPorts : public QObject
{
    Q_OBJECT
private slots:
    void listFollowsTheSystem()
    {
        // Two equal entries stand in the list beforehand. They show that serialPortNames()
        // appends, neither clearing the list nor dropping duplicates, and they shift the port
        // names by two positions.
        QStringList expected{"kept", "kept"};
        for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts())
            expected.append(info.portName()); // as the system names them, never upper-cased
        QStringList ports{"kept", "kept"};
        serialPortNames(ports);
        QCOMPARE(ports, expected);

        QString name = "unchanged";
        QVERIFY(!serialPortAt(-1, name));
        // The size less the two kept entries is the number of ports, hence the first index past
        // the end. With three ports the size is 5, index 3 is refused, and 0 to 2 match entries 2
        // to 4. Without ports, index 0 is refused and the loop below does not run.
        QVERIFY(!serialPortAt(expected.size() - 2, name));
        // A refused index leaves the caller's string as it was, so the return value has to be
        // checked before the name is used.
        QCOMPARE(name, QString("unchanged"));
        for (int i = 0; i + 2 < expected.size(); ++i) {
            QVERIFY(serialPortAt(i, name));
            QCOMPARE(name, expected.at(i + 2));
        }
    }
};
TV_TEST_CLASS(TestSerialPorts)

#include "tst_commonutils.moc"
