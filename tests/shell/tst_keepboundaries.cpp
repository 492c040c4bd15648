// A project file cut at any member boundary: opened through File > Open, every member it
// lost is told, whatever kind it is, and so is nothing else; Save asks before writing the
// project without them. A file the program wrote before it listed its members opens as
// it did.
#include "keepfixture.h"

#include "actionfile.h"
#include "datablockwnd.h"
#include "mainwindow.h"
#include "middlewin.h"
#include "monitortablewnd.h"
#include "programwnd.h"
#include "sfcproject.h"
#include "sfcwnd.h"
#include "symbolwnd.h"

#include "project.h"
#include "testregistry.h"
#include "useraction.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QTest>

namespace keepcut {

const QStringList kMain{"LD X0", "OUT Y0"};
const QStringList kSub1{"LD X1", "OUT Y1"};
const QStringList kSub2{"LD X2", "OUT Y2"};
// The member the program's save writes first: the names of all that follow.
const QString kList("ProjectMembers.lst");

// What the open says of a lost member: the element it belongs to, or the file itself.
QString lossText(const QString &member)
{
    const QString stem = member.chopped(4);
    if (member.endsWith(".pgm"))
        return "names the program " + stem + ",";
    if (member.endsWith(".mnt"))
        return "names the monitor table " + stem + ",";
    if (member.endsWith(".smb"))
        return "names the symbol table " + stem + ",";
    if (member.endsWith(".syc"))
        return "lacks its settings file " + member + ",";
    return "lacks " + member + ",";
}

} // namespace keepcut

class TestKeepCutAtEveryBoundary : public QObject
{
    Q_OBJECT

    // The project saved once for the class: named so that its index comes right after
    // the list, so that a cut after any later member leaves a file that opens.
    QList<shelltest::Member> m_saved;
    std::unique_ptr<keeptest::Fixture> m_fx;

    keeptest::Fixture &fx() { return *m_fx; }
    QString path() const { return m_fx->shell().home().path("projects/Aa.tvp"); }

private slots:
    void initTestCase()
    {
        registerProgramWindow();
        registerSymbolWindow();
        registerMonitorTableWindow();
        registerDataBlockWindow();
        registerSfcWindow();
        m_fx = std::make_unique<keeptest::Fixture>();
        fx().window().show();
        QVERIFY(shelltest::makeProject(path()));
        QVERIFY(fx().shell().openThroughFileMenu(path()));
        fx().importPrograms(keeptest::exchangeFile(
            "AllProgram",
            {{"MAIN", keepcut::kMain}, {"SUB1", keepcut::kSub1}, {"SUB2", keepcut::kSub2}}));
        fx().choose({"Symbol Table"}, "Insert Symbol Table");
        fx().choose({"Component Monitoring Table"}, "Insert Monitor Table");
        QVERIFY(fx().save());
        QCOMPARE(fx().ui().messageTexts(), QStringList());
        m_saved = shelltest::members(path());
        m_fx.reset();
        QStringList names;
        for (const shelltest::Member &m : qAsConst(m_saved))
            names << m.name;
        // Every kind of member a save writes is there to be lost.
        for (const char *member :
             {"ProjectMembers.lst", "Aa.tvm", "SUB1.pgm", "SymbolTable_1.smb", "GlobalSymbol.smb",
              "MonitorTable_1.mnt", "Data Block.dbt", "SystemParamter.syc", "MonitorDock.syc",
              "EtherCat.7z", shelltest::kCarriedName})
            QVERIFY2(names.contains(member), qPrintable(QString(member) + ": " + names.join('|')));
        QCOMPARE(names.mid(0, 2), (QStringList{keepcut::kList, "Aa.tvm"}));
    }
    void cleanupTestCase()
    {
        for (WND_TYPE kind : {WND_PROGRAM, WND_SYMBOL, WND_MONITOR, WND_DATA_BLOCK, WND_SFC})
            MiddleWin::setWndFactory(kind, {});
    }
    void init()
    {
        m_fx = std::make_unique<keeptest::Fixture>();
        fx().window().show();
        QVERIFY(QDir().mkpath(QFileInfo(path()).absolutePath()));
    }
    void cleanup() { m_fx.reset(); }

    // Cut after each member the file holds (the index stays): every member after the cut
    // is told once, each by its element or its own name, and nothing else; Save asks
    // naming them all, No leaves the file as it is, Yes writes what the project holds and
    // that opens with nothing lacking.
    void everyLossTold_data()
    {
        QTest::addColumn<int>("kept");
        for (int i = 1; i + 1 < m_saved.size(); ++i)
            QTest::addRow("cut after %s", qPrintable(m_saved.at(i).name)) << i + 1;
    }
    void everyLossTold()
    {
        QFETCH(int, kept);
        QVERIFY(keeptest::writeMembers(path(), m_saved.mid(0, kept)));
        QStringList lost;
        for (const shelltest::Member &m : m_saved.mid(kept))
            lost << m.name;
        const QByteArray cut = keeptest::bytesOf(path());

        fx().ui().answerText(path());
        TV_TRIGGER(fx().file().openAction());
        QVERIFY2(project::instance(), qPrintable(fx().ui().messageTexts().join('|')));
        const QStringList output = fx().output();
        for (const QString &member : qAsConst(lost))
            QVERIFY2(output.filter(keepcut::lossText(member)).size() == 1,
                     qPrintable(member + " not told in:\n" + output.join('\n')));
        QCOMPARE(output.filter("lacks").size(), lost.size());

        fx().ui().clear();
        fx().ui().answerButton(QMessageBox::No);
        fx().window().setProjectModified();
        TV_TRIGGER(fx().file().saveAction());
        const QStringList asked = fx().ui().messageTexts();
        QVERIFY2(!asked.isEmpty(), "Save asked nothing");
        for (const QString &member : qAsConst(lost))
            QVERIFY2(asked.first().contains(member), qPrintable(member + ": " + asked.first()));
        QCOMPARE(keeptest::bytesOf(path()), cut);
        QVERIFY(fx().file().saveAction()->isEnabled());

        fx().ui().clear();
        fx().ui().answerButton(QMessageBox::Yes);
        QVERIFY(fx().save());
        QCOMPARE(fx().ui().messageTexts().size(), 1); // the question, answered Yes
        QVERIFY(fx().reopen(path()));
        QCOMPARE(fx().output().filter("lacks"), QStringList());
        // What the cut left is there; what it took the user agreed to write without.
        QCOMPARE(fx().programBody("MAIN"),
                 lost.contains("MAIN.pgm") ? QStringList() : keepcut::kMain);
        fx().ui().clear();
        QVERIFY(fx().save());
        QCOMPARE(fx().ui().messageTexts(), QStringList());
    }

    // An SFC project's file cut after its index: each block it lost is told as a block.
    void sfcBlocksTold()
    {
        const auto chart = [](const QString &title, int number) {
            sfctest::FileSpec spec;
            spec.header = title;
            spec.number = number;
            return sfctest::fileBytes(spec);
        };
        QVERIFY(sfctest::makeSfcProject(
            path(), {{"000:Block", chart("Block", 0)}, {"001:Second", chart("Second", 1)}}));
        QVERIFY(fx().shell().openThroughFileMenu(path()));
        QVERIFY(fx().save());
        QList<shelltest::Member> saved = shelltest::members(path());
        int index = -1;
        for (int i = 0; i < saved.size(); ++i)
            if (saved.at(i).name == "Aa.tvm")
                index = i;
        QVERIFY(index > 0);
        QStringList lost;
        for (const shelltest::Member &m : saved.mid(index + 1))
            lost << m.name;
        QVERIFY2(lost.contains("Block.pgm") && lost.contains("Second.pgm"),
                 qPrintable(lost.join('|')));
        TV_TRIGGER(fx().file().closeAction());
        QVERIFY(!project::instance());
        QVERIFY(keeptest::writeMembers(path(), saved.mid(0, index + 1)));
        QVERIFY(fx().reopen(path()));
        const QStringList output = fx().output();
        for (const char *block : {"Block", "Second"})
            QVERIFY2(output.filter(QString("names the SFC block %1,").arg(block)).size() == 1,
                     qPrintable(output.join('\n')));
        QCOMPARE(output.filter("lacks").size(), lost.size());
    }

    // A file without the list (an earlier version's, another program's) or with one that
    // cannot be read: whole, it opens with nothing lacking and saves without a question;
    // cut, it opens all the same.
    void fileWithoutListOpens_data()
    {
        QTest::addColumn<QString>("last");
        QTest::addColumn<bool>("damaged");
        QTest::newRow("whole") << QString() << false;
        QTest::newRow("cut after the index") << "Aa.tvm" << false;
        QTest::newRow("cut after MonitorDock.syc") << "MonitorDock.syc" << false;
        // A list that cannot be read is said to be so, and the file read by its index.
        QTest::newRow("whole, the list damaged") << QString() << true;
    }
    void fileWithoutListOpens()
    {
        QFETCH(QString, last);
        QFETCH(bool, damaged);
        QList<shelltest::Member> members;
        for (const shelltest::Member &m : qAsConst(m_saved)) {
            if (m.name != keepcut::kList)
                members << m;
            else if (damaged)
                members << shelltest::Member{m.name, m.data.left(m.data.size() - 3)};
            if (m.name == last)
                break;
        }
        QVERIFY(keeptest::writeMembers(path(), members));
        fx().ui().answerText(path());
        TV_TRIGGER(fx().file().openAction());
        QVERIFY2(project::instance(), qPrintable(fx().ui().messageTexts().join('|')));
        QCOMPARE(fx().childTexts({"Program Block"}), (QStringList{"MAIN", "SUB1", "SUB2"}));
        if (!last.isEmpty())
            return;
        QCOMPARE(fx().output().filter("list of members"),
                 damaged ? QStringList{"The list of members in the project file Aa.tvp could not "
                                       "be read; the members are checked against the index "
                                       "instead."}
                         : QStringList());
        QCOMPARE(fx().output().filter("lacks"), QStringList());
        QCOMPARE(fx().programBody("SUB2"), keepcut::kSub2);
        QVERIFY(fx().save());
        QCOMPARE(fx().ui().messageTexts(), QStringList());
        // Saved again, the file holds its list.
        QCOMPARE(shelltest::members(path()).value(0).name, keepcut::kList);
    }
};

TV_TEST_CLASS(TestKeepCutAtEveryBoundary)
#include "tst_keepboundaries.moc"
