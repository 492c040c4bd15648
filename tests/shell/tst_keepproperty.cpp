// The property of every save: from a project with programs, monitor and symbol tables, a
// carried element file and a damaged member, random sequences of renames and imports (with
// hostile names and names that begin with a dot), new tables and damaged members, each
// followed by File > Save, leave a project that opens again with every member it had, a
// refused member reported and kept; an EtherCAT network goes with the file through
// copies, renames and a second instance.
#include "keepfixture.h"

#include "actionfile.h"
#include "camdiagram.h"
#include "camwnd.h"
#include "datablockwnd.h"
#include "monitortableview.h"
#include "tablecsv.h"
#include "mainwindow.h"
#include "middlewin.h"
#include "newprojectdlg.h"
#include "monitortablewnd.h"
#include "programwnd.h"
#include "symbolwnd.h"

#include "project.h"
#include "sevenzip.h"
#include "testregistry.h"
#include "testtiming.h"
#include "useraction.h"

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdio>

namespace keepprop {

const QStringList kHostile{"A:B",   "x/y",  "..",          QString("TAB\tX"),
                           "CR\rX", "\x01", "back\\slash", QString(300, 'L')};

struct Expected
{
    QStringList programs{"MAIN", "SUB1", "SUB2"};
    QStringList monitors{"MonitorTable_1"};
    QStringList symbols{"SymbolTable_1", "GlobalSymbol"};
    // Refused members by name, with the bytes the container must keep.
    QMap<QString, QByteArray> refused;
};

QStringList memberNames(const QString &container)
{
    QStringList out;
    for (const shelltest::Member &m : shelltest::members(container))
        out << m.name;
    return out;
}

QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

// The EtherCAT network a project file holds: its network and settings members, named
// after the index, and the device description in its archive.
const QByteArray kNetwork("<EtherCATConfig><Config/></EtherCATConfig>\n");
const QByteArray kNetworkIni("[Dev.xml]\nVENDOR_ID=#x1\n");
const QByteArray kDevice("<EtherCATInfo><Vendor/></EtherCATInfo>\n");

bool addNetwork(const QString &container, const QString &stage)
{
    const QString base = project::indexMemberBase(container);
    QString error;
    if (!shelltest::putFile(stage + "/EtherCat/Dev.xml", kDevice) ||
        !compiled::SevenZip::pack(stage, stage + "/EtherCat.7z", {"EtherCat"}, &error))
        return false;
    return keeptest::replaceMember(container, base + ".xml", kNetwork) &&
           keeptest::replaceMember(container, base + ".ini", kNetworkIni) &&
           keeptest::replaceMember(container, "EtherCat.7z",
                                   shelltest::bytesOf(stage + "/EtherCat.7z"));
}

// Why the file does not hold that network under its own name (and nothing of it under
// another); empty when it does.
QString networkFault(const QString &container)
{
    const QString base = project::indexMemberBase(container);
    const QStringList names = memberNames(container);
    for (const QString &n : names)
        if ((n.endsWith(".xml") || n.endsWith(".ini")) && n != base + ".xml" && n != base + ".ini")
            return n + " is held beside " + base + ".xml";
    if (shelltest::memberData(container, base + ".xml") != kNetwork)
        return base + ".xml differs";
    if (shelltest::memberData(container, base + ".ini") != kNetworkIni)
        return base + ".ini differs";
    QTemporaryDir dir;
    QString error;
    if (!shelltest::putFile(dir.filePath("EtherCat.7z"),
                            shelltest::memberData(container, "EtherCat.7z")) ||
        !compiled::SevenZip::extract(dir.filePath("EtherCat.7z"), dir.path(), &error) ||
        shelltest::bytesOf(dir.filePath("EtherCat/Dev.xml")) != kDevice)
        return "the device description differs " + error;
    return QString();
}

} // namespace keepprop

// The imported tables' draws: monitor table files with and without a final line break
// (LF or CR LF) and CAM node files at their edges.
namespace keeptables {

// Every setting and key node field of a cam in full: two cams are the same when these
// texts are.
QString camState(const CamModel &m)
{
    const auto d = [](double v) { return QString::number(v, 'g', 17); };
    QStringList out{d(m.masterMax),
                    d(m.slaveMin),
                    d(m.slaveMax),
                    d(m.pitch),
                    d(m.initialVelocity),
                    d(m.initialAcceleration),
                    d(m.cycleTime),
                    QString::number(m.masterUnit),
                    QString::number(m.slaveUnit)};
    for (const _sMC_CamNode &n : m.nodes().mid(1))
        out << QStringList{d(n.masterPos), d(n.slavePos), QString::number(n.curveType), d(n.pitch)}
                   .join(',');
    return out.join(' ');
}

QStringList monitorRows(MonitorTableView *view)
{
    QStringList out;
    for (int r = 0; r < view->rowCount(); ++r) {
        const MONITOR_ROW_TEXTS t = view->rowTexts(r);
        out << t.reg + ' ' + t.type + ' ' + t.scale;
    }
    return out;
}

} // namespace keeptables

using namespace keepprop;
using namespace keeptables;

class KeepPropertyCase : public QObject
{
    Q_OBJECT

protected:
    std::unique_ptr<keeptest::Fixture> m_fx;
    Expected m_expected;
    QRandomGenerator m_random;
    int m_fresh = 0;
    QStringList m_steps;
    // The project holds an EtherCAT network, which every save must keep.
    bool m_network = false;

    keeptest::Fixture &fx() { return *m_fx; }
    QString trail() const { return m_steps.join(" / "); }

    QStringList programsOf(const QStringList &names)
    {
        QStringList out;
        for (const QString &n : names)
            out << "LD X" + QString::number(n.size() % 8) << "OUT Y" + QString::number(m_fresh % 8);
        return out;
    }

    void checkSaved()
    {
        QVERIFY2(fx().save(), qPrintable(trail()));
        QVERIFY2(fx().ui().messageTexts().isEmpty(),
                 qPrintable(trail() + ": " + fx().ui().messageTexts().join('|')));
        const QStringList names = memberNames(fx().path());
        for (const QString &p : qAsConst(m_expected.programs))
            QVERIFY2(names.contains(p + ".pgm"), qPrintable(trail() + ": " + p));
        for (const QString &m : qAsConst(m_expected.monitors))
            QVERIFY2(names.contains(m + ".mnt"), qPrintable(trail() + ": " + m));
        for (const QString &s : qAsConst(m_expected.symbols))
            QVERIFY2(names.contains(s + ".smb"), qPrintable(trail() + ": " + s));
        QVERIFY2(names.contains(shelltest::kCarriedName), qPrintable(trail()));
        for (auto it = m_expected.refused.cbegin(); it != m_expected.refused.cend(); ++it)
            QVERIFY2(shelltest::memberData(fx().path(), it.key()) == it.value(),
                     qPrintable(trail() + ": " + it.key()));
        if (m_network) {
            const QString fault = networkFault(fx().path());
            QVERIFY2(fault.isEmpty(), qPrintable(trail() + ": " + fault));
        }
    }

    // Renames an element of one of the three lists through the tree.
    void renameStep()
    {
        const int which = m_random.bounded(3);
        QStringList &list = which == 0   ? m_expected.programs
                            : which == 1 ? m_expected.monitors
                                         : m_expected.symbols;
        const QString node = which == 0   ? "Program Block"
                             : which == 1 ? "Component Monitoring Table"
                                          : "Symbol Table";
        const QString suffix = which == 0 ? ".pgm" : which == 1 ? ".mnt" : ".smb";
        QStringList renamable = list;
        renamable.removeAll("MAIN");
        renamable.removeAll("GlobalSymbol");
        if (renamable.isEmpty())
            return;
        const QString old = renamable.at(m_random.bounded(renamable.size()));
        const bool hostile = m_random.bounded(2) == 0;
        // Half of them names a listing of the project's folder would hide.
        static const char *const kPlain[] = {"N%1", ".N%1", "N%1", ".N%1.tvp"};
        const QString name = hostile ? kHostile.at(m_random.bounded(kHostile.size()))
                                     : QString(kPlain[m_random.bounded(4)]).arg(++m_fresh);
        m_steps << QString("rename %1 to %2")
                       .arg(old, QString::fromLatin1(name.toUtf8().toPercentEncoding()));
        const QStringList before = fx().childTexts({node});
        fx().choose({node, old}, "Rename", {}, [&] { fx().typeName(name); });
        if (hostile) {
            QVERIFY2(!fx().ui().messageTexts().isEmpty(), qPrintable(trail()));
            QCOMPARE(fx().childTexts({node}), before);
            fx().ui().clear();
            return;
        }
        QVERIFY2(fx().ui().messageTexts().isEmpty(), qPrintable(trail()));
        list[list.indexOf(old)] = name;
        if (m_expected.refused.contains(old + suffix))
            m_expected.refused.insert(name + suffix, m_expected.refused.take(old + suffix));
    }

    // An AllProgram file with every program and a new one.
    void importStep()
    {
        QList<QPair<QString, QStringList>> programs;
        // Half of them named as a listing of the project's folder would hide.
        const QString added = QString(m_random.bounded(2) ? ".P%1" : "P%1").arg(++m_fresh);
        m_steps << "import with " + added;
        for (const QString &p : qAsConst(m_expected.programs) + QStringList{added})
            programs << qMakePair(p, programsOf({p}));
        fx().importPrograms(keeptest::exchangeFile("AllProgram", programs));
        QVERIFY2(fx().output().last() == "Import succeed .",
                 qPrintable(trail() + "\n" + fx().output().join(QLatin1Char('\n'))));
        m_expected.programs << added;
    }

    void insertMonitorStep()
    {
        m_steps << "insert monitor table";
        const QStringList before = fx().childTexts({"Component Monitoring Table"});
        fx().choose({"Component Monitoring Table"}, "Insert Monitor Table");
        const QStringList after = fx().childTexts({"Component Monitoring Table"});
        QCOMPARE(after.size(), before.size() + 1);
        for (const QString &t : after)
            if (!before.contains(t))
                m_expected.monitors << t;
    }

    // Closes the project, damages a table's file in the container and opens it again:
    // the table is reported.
    void damageStep()
    {
        QStringList members;
        for (const QString &m : qAsConst(m_expected.monitors))
            members << m + ".mnt";
        for (const QString &s : qAsConst(m_expected.symbols))
            members << s + ".smb";
        for (const QString &r : m_expected.refused.keys())
            members.removeAll(r);
        if (members.isEmpty())
            return;
        const QString member = members.at(m_random.bounded(members.size()));
        m_steps << "damage " + member;
        TV_TRIGGER(fx().file().closeAction());
        QVERIFY2(!project::instance(), qPrintable(trail()));
        QByteArray bytes = shelltest::memberData(fx().path(), member);
        if (m_random.bounded(2) == 0)
            bytes[0] = char(bytes[0] ^ 0x5A);
        else
            bytes.chop(bytes.size() / 3);
        QVERIFY(keeptest::replaceMember(fx().path(), member, bytes));
        m_expected.refused.insert(member, bytes);
        QVERIFY2(fx().reopen(fx().path()), qPrintable(trail()));
        const QString table = member.chopped(4);
        QVERIFY2(fx().output().filter(" " + table + " could not be read").size() == 1,
                 qPrintable(trail()));
    }

    // Imported tables by name: monitor rows as "reg type scale", cam states.
    QMap<QString, QStringList> m_monitorRows;
    QMap<QString, QString> m_camStates;

    // A monitor table file of random rows through Multiple Import: with a final line
    // break or without, LF or CR LF.
    void csvImportStep()
    {
        const QString name = QString(m_random.bounded(2) ? ".Csv%1" : "Csv%1").arg(++m_fresh);
        const int count = 1 + m_random.bounded(40);
        QList<QStringList> rows{tablecsv::monitorColumns()};
        QStringList expected;
        for (int i = 0; i < count; ++i) {
            const bool bit = m_random.bounded(3) == 0;
            // Registers of every model's ranges: the import refuses one the model lacks.
            const QString reg = bit ? QString("M%1").arg(m_random.bounded(4000))
                                    : QString("D%1").arg(2 * m_random.bounded(4000));
            const QString type = bit ? "BIT" : m_random.bounded(2) ? "WORD" : "DWORD";
            const QString scale = bit ? "Binary" : m_random.bounded(2) ? "Decimal" : "Hexadecimal";
            rows << QStringList{reg, type, scale, "0"};
            expected << reg + ' ' + type + ' ' + scale;
        }
        const QString file = fx().shell().home().path("csv/" + name + ".csv");
        QVERIFY(QDir().mkpath(QFileInfo(file).absolutePath()));
        QVERIFY(writeCsvTable(tablecsv::kMonitorType, file, rows));
        QByteArray bytes = keeptest::bytesOf(file);
        const bool crlf = m_random.bounded(2) == 0;
        const bool finalBreak = m_random.bounded(2) == 0;
        if (crlf)
            bytes.replace("\n", "\r\n");
        if (!finalBreak)
            bytes.chop(crlf ? 2 : 1);
        QVERIFY(keeptest::putFile(file, bytes));
        m_steps << QString("import %1 rows as %2%3%4")
                       .arg(count)
                       .arg(name, crlf ? " crlf" : "", finalBreak ? "" : " no final break");
        fx().choose({"Component Monitoring Table"}, "Multiple Import", {},
                    [&] { fx().ui().answerFiles({file}); });
        QVERIFY2(fx().ui().messageTexts().isEmpty(),
                 qPrintable(trail() + ": " + fx().ui().messageTexts().join('|')));
        m_monitorRows.insert(name, expected);
    }

    // A CAM node file at its edges through Import Node: one key node or as many as a cam
    // holds, ranges from tiny to the largest master position, values of every digit.
    void camImportStep(const QString &table)
    {
        const int edge = m_random.bounded(4);
        const int count = edge == 0 ? 1 : edge == 1 ? 127 : 1 + m_random.bounded(126);
        const double masterMaxes[] = {360, 999999.9, 0.001, 2147483647, 12.345678901234567};
        const double masterMax = masterMaxes[m_random.bounded(5)];
        const double pitch = masterMax / (count + m_random.bounded(5000));
        const double slaveMin = m_random.bounded(2) ? 0 : -m_random.generateDouble() * 1e6;
        const double slaveMax = slaveMin + 1e-3 + m_random.generateDouble() * 1e7;
        const auto t = [](double v) { return QString::number(v, 'g', 17); };
        const QStringList units{"Millimeter", "Degree", "Inch", "Pulse"};
        QStringList lines{"CAM Chart",
                          "MasterMax," + t(masterMax),
                          "SlaveMin," + t(slaveMin),
                          "MasterMax," + t(slaveMax),
                          "Pitch," + t(pitch),
                          "InitialVelocityCondition," + t(m_random.generateDouble() * 100),
                          "InitialAccelerationCondition," + t(-m_random.generateDouble()),
                          "MasterUnit," + units.at(m_random.bounded(4)),
                          "SlaveUnit," + units.at(m_random.bounded(4)),
                          "TimeUnit,Second",
                          "CycleTime," + t(0.001 + m_random.generateDouble() * 50),
                          "Segments"};
        for (int k = 1; k <= count; ++k) {
            // Straight lines stay inside the slave range between nodes that do.
            const double master = k == count ? masterMax : masterMax * k / (count + 1);
            const int at = m_random.bounded(3);
            const double slave = at == 0 ? slaveMin
                                 : at == 1
                                     ? slaveMax
                                     : slaveMin + (slaveMax - slaveMin) * m_random.generateDouble();
            lines << t(master) + "," + t(slave) + ",,,StraightLine," + t(pitch);
        }
        const bool finalBreak = m_random.bounded(2) == 0;
        const QString file = fx().shell().home().path("cam/" + table + ".csv");
        QVERIFY(keeptest::putFile(file, lines.join("\r\n").toUtf8() + (finalBreak ? "\r\n" : "")));
        m_steps << QString("import %1 cam nodes up to %2%3")
                       .arg(count)
                       .arg(t(masterMax), finalBreak ? "" : " no final break");
        fx().openFromTree({"E-CAM Chart", table});
        auto *wnd = qobject_cast<camTableWnd *>(fx().area().findWnd(WND_CAM, table));
        QVERIFY2(wnd, qPrintable(trail()));
        fx().choose({"E-CAM Chart", table}, "Import Node", {}, [&] { fx().ui().answerText(file); });
        QVERIFY2(fx().ui().messageTexts().isEmpty(),
                 qPrintable(trail() + ": " + fx().ui().messageTexts().join('|')));
        const CamModel &m = wnd->diagram()->model();
        QCOMPARE(m.nodes().size(), count + 1);
        QCOMPARE(t(m.masterMax), t(masterMax));
        QCOMPARE(t(m.pitch), t(pitch));
        m_camStates.insert(table, camState(m));
    }

    // Every imported table as it was imported, after the project opened again.
    void checkImportedTables()
    {
        QVERIFY2(fx().output().filter("lacks").isEmpty(),
                 qPrintable(trail() + ": " + fx().output().join('|')));
        for (auto it = m_monitorRows.cbegin(); it != m_monitorRows.cend(); ++it) {
            auto *wnd = qobject_cast<monitorTableWnd *>(fx().area().findWnd(WND_MONITOR, it.key()));
            QVERIFY2(wnd, qPrintable(trail() + ": " + it.key()));
            QCOMPARE(monitorRows(wnd->view()), it.value());
        }
        for (auto it = m_camStates.cbegin(); it != m_camStates.cend(); ++it) {
            fx().openFromTree({"E-CAM Chart", it.key()});
            auto *wnd = qobject_cast<camTableWnd *>(fx().area().findWnd(WND_CAM, it.key()));
            QVERIFY2(wnd, qPrintable(trail() + ": " + it.key()));
            QCOMPARE(camState(wnd->diagram()->model()), it.value());
        }
    }

    // ---- names of the project file, index markers, members twice

    // Every member of the saved file is one of the project's: its elements, the carried
    // and refused files, the index and what the project carries beside them.
    void checkExactMembers()
    {
        QStringList elements;
        for (const QString &p : qAsConst(m_expected.programs))
            elements << p + ".pgm";
        for (const QString &m : qAsConst(m_expected.monitors))
            elements << m + ".mnt";
        for (const QString &s : qAsConst(m_expected.symbols))
            elements << s + ".smb";
        QStringList names = memberNames(fx().path());
        for (const QString &n : qAsConst(names))
            if (n.endsWith(".pgm") || n.endsWith(".mnt") || n.endsWith(".smb"))
                QVERIFY2(elements.contains(n) || m_expected.refused.contains(n),
                         qPrintable(trail() + ": " + n + " is no element of the project"));
        for (const QString &n : qAsConst(names))
            QVERIFY2(names.count(n) == 1, qPrintable(trail() + ": " + n + " twice"));
    }

    // Save As under a drawn file name the container would refuse as a member name: the
    // copy opens again whole; the project goes on from its own file.
    void fileNameStep()
    {
        static const QStringList files{"A:B",  "TAB\tX", "A\\B", "",
                                       ".dot", "x###y",  "C:z",  QString(200, 'F')};
        const QString file = files.at(m_random.bounded(files.size())) + ".tvp";
        const QString path = fx().shell().home().path("names/") + file;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile::remove(path);
        m_steps << "save as " + QString::fromLatin1(file.toUtf8().toPercentEncoding());
        fx().ui().answerText(path);
        TV_TRIGGER(fx().file().saveAsAction());
        QVERIFY2(fx().ui().messageTexts().isEmpty(),
                 qPrintable(trail() + ": " + fx().ui().messageTexts().join('|')));
        QVERIFY2(project::instance() && project::instance()->path() == path, qPrintable(trail()));
        QVERIFY2(fx().reopen(path),
                 qPrintable(trail() + ": " + fx().ui().messageTexts().join('|')));
        QCOMPARE(fx().childTexts({"Program Block"}), m_expected.programs);
        QCOMPARE(fx().childTexts({"Component Monitoring Table"}), m_expected.monitors);
        if (m_network) {
            const QString fault = networkFault(path);
            QVERIFY2(fault.isEmpty(), qPrintable(trail() + ": " + fault));
        }
        QVERIFY2(fx().reopen(fx().path()), qPrintable(trail()));
    }

    // The file copied under a drawn name (the file manager's copy, a rename) and opened:
    // its save holds the network under the copy's own name.
    void copyStep()
    {
        static const QStringList names{"Line2", "Plant - copy", "plant", "Plant (2)"};
        const QString path =
            fx().shell().home().path("copies/") + names.at(m_random.bounded(names.size())) + ".tvp";
        m_steps << "copy to " + QFileInfo(path).fileName();
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile::remove(path);
        QVERIFY2(QFile::copy(fx().path(), path), qPrintable(trail()));
        QVERIFY2(fx().reopen(path), qPrintable(trail()));
        QVERIFY2(fx().save(), qPrintable(trail()));
        if (m_network) {
            const QString fault = networkFault(path);
            QVERIFY2(fault.isEmpty(), qPrintable(trail() + ": " + fault));
        }
        QVERIFY2(fx().reopen(fx().path()), qPrintable(trail()));
    }

    // A second instance of the program opens a copy of the file elsewhere (a project of
    // the same name), saves it and quits while this one holds the project open.
    void secondInstanceStep()
    {
        const QString other =
            fx().shell().home().path("elsewhere/") + QFileInfo(fx().path()).fileName();
        m_steps << "second instance";
        QDir().mkpath(QFileInfo(other).absolutePath());
        QFile::remove(other);
        QVERIFY2(QFile::copy(fx().path(), other), qPrintable(trail()));
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(QDir::tempPath());
        p.start(QStringLiteral(TOLVEX_STARTUP_PROBE), {other});
        const bool finished = p.waitForFinished(tvtest::scaledMs(60000));
        if (!finished) {
            p.kill();
            p.waitForFinished();
        }
        QVERIFY2(finished && p.exitCode() == 0 &&
                     p.readAllStandardOutput().contains("\nclosed yes\n"),
                 qPrintable(trail()));
    }

    // A rename to a name with the index's markers is refused with its reason.
    void markerRenameStep()
    {
        static const QStringList markers{"###EXT_1###", "####FunctionBlock###", "X###EXT_3###",
                                         "L$$$2", "RZ30###60TD"};
        const QString name = markers.at(m_random.bounded(markers.size()));
        const bool program = m_random.bounded(2) == 0;
        const QString node = program ? "Program Block" : "Component Monitoring Table";
        QStringList renamable = program ? m_expected.programs : m_expected.monitors;
        renamable.removeAll("MAIN");
        if (renamable.isEmpty())
            return;
        const QString old = renamable.at(m_random.bounded(renamable.size()));
        m_steps << QString("rename %1 to %2").arg(old, name);
        const QStringList before = fx().childTexts({node});
        fx().choose({node, old}, "Rename", {}, [&] { fx().typeName(name); });
        QVERIFY2(fx().ui().messageTexts().size() == 1 &&
                     fx().ui().messageTexts().first().contains("marks the project index"),
                 qPrintable(trail() + ": " + fx().ui().messageTexts().join('|')));
        QCOMPARE(fx().childTexts({node}), before);
        fx().ui().clear();
    }

    // The container gets a member twice (the same bytes) or a member whose name differs
    // from an element's only in case: the open reports the first, and every save keeps
    // one copy of each.
    void duplicateMemberStep()
    {
        const QStringList names = memberNames(fx().path());
        QStringList elements;
        for (const QString &n : names)
            if (n.endsWith(".pgm") || n.endsWith(".mnt"))
                elements << n;
        if (elements.isEmpty())
            return;
        const QString member = elements.at(m_random.bounded(elements.size()));
        const bool twin = m_random.bounded(2) == 0;
        const QString lower = member.toLower();
        const QString added = !twin ? member : lower == member ? member.toUpper() : lower;
        if (twin && names.contains(added))
            return;
        m_steps << (twin ? "case twin " + added : "twice " + member);
        TV_TRIGGER(fx().file().closeAction());
        QVERIFY2(!project::instance(), qPrintable(trail()));
        QList<shelltest::Member> all = shelltest::members(fx().path());
        const QByteArray bytes = shelltest::memberData(fx().path(), member);
        all << shelltest::Member{added, bytes};
        QVERIFY(keeptest::writeMembers(fx().path(), all));
        // Not an element of the index: carried as it came.
        if (twin)
            m_expected.refused.insert(added, bytes);
        QVERIFY2(fx().reopen(fx().path()), qPrintable(trail()));
        if (!twin)
            QVERIFY2(fx().output().filter("holds " + member + " twice").size() == 1,
                     qPrintable(trail()));
    }

    // ---- autosave, older builds, index folders, the close question

    // An edit, an autosave, and the program ended without saving (the copy stays); the file
    // perhaps opened and saved again later; then the copy opened: it asks before replacing
    // a file saved after it (No keeps the file, Yes recovers the copy's project), and
    // recovers at once over the file it was made from.
    void autosaveRecoveryStep()
    {
        const QString copy = fx().path() + ".autosave";
        if (QFileInfo::exists(copy))
            return;
        m_steps << "autosave";
        importStep();
        if (QTest::currentTestFailed())
            return;
        MainWindow &w = fx().window();
        // The countdown of this step alone is short.
        w.setAutoSaveArmed(false);
        MainWindow::setAutoSaveInterval(100);
        QSignalSpy fired(w.autoSaveTimer(), &QTimer::timeout);
        w.setProjectModified();
        w.setAutoSaveArmed(true);
        TV_TRY_COMPARE(fired.count(), 1);
        MainWindow::setAutoSaveInterval(MainWindow::kDefaultAutoSaveMs);
        QVERIFY2(QFileInfo(copy).isFile(), qPrintable(trail() + ": " + fx().output().join('|')));
        const Expected inCopy = m_expected;
        // Ended without saving: the edit is only in the copy.
        m_steps << "end without saving";
        fx().ui().clear();
        fx().ui().answerButton(QMessageBox::No);
        QVERIFY2(fx().reopen(fx().path()), qPrintable(trail()));
        fx().ui().clear();
        m_expected.programs.removeLast();
        const bool later = m_random.bounded(2) == 0;
        if (later) {
            m_steps << "later save";
            importStep();
            if (QTest::currentTestFailed())
                return;
            checkSaved();
            if (QTest::currentTestFailed())
                return;
        }
        const QByteArray file = shelltest::bytesOf(fx().path());
        const bool recover = m_random.bounded(2) == 0;
        m_steps << QString("open the copy, %1")
                       .arg(!later    ? "recover at once"
                            : recover ? "recover"
                                      : "keep the file");
        TV_TRIGGER(fx().file().closeAction());
        fx().ui().clear();
        fx().ui().answerText(copy);
        if (later)
            fx().ui().answerButton(recover ? QMessageBox::Yes : QMessageBox::No);
        TV_TRIGGER(fx().file().openAction());
        const QStringList asked = fx().ui().messageTexts().filter("was changed after the copy");
        QVERIFY2(asked.size() == (later ? 1 : 0),
                 qPrintable(trail() + ": " + fx().ui().messageTexts().join('|')));
        QCOMPARE(shelltest::bytesOf(fx().path()), file);
        if (later && !recover) {
            QVERIFY2(!project::instance(), qPrintable(trail()));
            fx().ui().clear();
            QVERIFY2(fx().reopen(fx().path()), qPrintable(trail()));
            QVERIFY(QFile::remove(copy));
            return;
        }
        QVERIFY2(project::instance() && project::instance()->path() == fx().path(),
                 qPrintable(trail() + ": " + fx().ui().messageTexts().join('|')));
        QVERIFY2(fx().file().saveAction()->isEnabled(), qPrintable(trail()));
        m_expected = inCopy;
        fx().ui().clear();
    }

    // The file as an older build saves it after opening one of this build's: no list in
    // front, the list it unpacked carried as a plain member among the others, naming what
    // the file held before this save.
    // The same bytes put back in place of the open project's file (a touch, a sync
    // client's copy renamed over it) are no other writer's change: the next save asks
    // nothing (checked by checkSaved after the step).
    void touchStep()
    {
        const bool renamed = m_random.bounded(2);
        m_steps << (renamed ? "same bytes renamed over the file" : "file touched");
        const QByteArray bytes = shelltest::bytesOf(fx().path());
        QVERIFY2(!bytes.isEmpty(), qPrintable(trail()));
        if (renamed) {
            const QString copy = fx().path() + QStringLiteral(".sync");
            QVERIFY2(shelltest::putFile(copy, bytes), qPrintable(trail()));
            QVERIFY2(std::rename(QFile::encodeName(copy).constData(),
                                 QFile::encodeName(fx().path()).constData()) == 0,
                     qPrintable(trail()));
        } else {
            QFile f(fx().path());
            QVERIFY2(f.open(QIODevice::ReadWrite), qPrintable(trail()));
            QVERIFY2(f.setFileTime(QDateTime::currentDateTime().addSecs(7),
                                   QFileDevice::FileModificationTime),
                     qPrintable(trail()));
        }
        fx().ui().clear();
    }

    void olderBuildStep()
    {
        m_steps << "older build's save";
        TV_TRIGGER(fx().file().closeAction());
        QVERIFY2(!project::instance(), qPrintable(trail()));
        QList<shelltest::Member> all = shelltest::members(fx().path());
        QVERIFY2(!all.isEmpty() && all.first().name == "ProjectMembers.lst", qPrintable(trail()));
        shelltest::Member list = all.takeFirst();
        int at = 0;
        while (at < all.size() && all.at(at).name.compare(list.name, Qt::CaseInsensitive) < 0)
            ++at;
        all.insert(at,
                   shelltest::Member{list.name, m_staleList.isEmpty() ? list.data : m_staleList});
        m_staleList = list.data;
        QVERIFY(keeptest::writeMembers(fx().path(), all));
        QVERIFY2(fx().reopen(fx().path()), qPrintable(trail()));
        QVERIFY2(fx().output().filter("lacks").isEmpty(),
                 qPrintable(trail() + ": " + fx().output().join('|')));
    }
    QByteArray m_staleList;

    // The file unpacked into a folder of the user's beside files of their own, and opened
    // through its index: the save writes the container beside the index with exactly the
    // project, none of those files.
    void indexFolderStep()
    {
        const QString folder = fx().shell().home().path(QString("unpacked%1").arg(++m_fresh));
        m_steps << "index folder " + QFileInfo(folder).fileName();
        TV_TRIGGER(fx().file().closeAction());
        QVERIFY2(QDir().mkpath(folder), qPrintable(trail()));
        const QString index = folder + "/" + QFileInfo(fx().path()).completeBaseName() + ".tvm";
        for (const shelltest::Member &m : shelltest::members(fx().path()))
            QVERIFY(shelltest::putFile(folder + "/" + m.name, m.data));
        const QStringList foreign{".netrc", "firmware.img", "notes.txt", "xml.7z",
                                  QFileInfo(fx().path()).fileName() + ".autosave.bak"};
        for (const QString &f : foreign)
            QVERIFY(shelltest::putFile(folder + "/" + f, "the user's own " + f.toUtf8()));
        QVERIFY2(fx().reopen(index), qPrintable(trail()));
        QVERIFY2(fx().save(), qPrintable(trail() + ": " + fx().ui().messageTexts().join('|')));
        QVERIFY2(fx().ui().messageTexts().isEmpty(),
                 qPrintable(trail() + ": " + fx().ui().messageTexts().join('|')));
        const QString container = index.chopped(4) + ".tvp";
        const QStringList names = memberNames(container);
        for (const QString &f : foreign)
            QVERIFY2(!names.contains(f), qPrintable(trail() + ": " + f + " packed"));
        for (const QString &p : qAsConst(m_expected.programs))
            QVERIFY2(names.contains(p + ".pgm"), qPrintable(trail() + ": " + p));
        QVERIFY2(names.contains(shelltest::kCarriedName), qPrintable(trail()));
        if (m_network) {
            const QString fault = networkFault(container);
            QVERIFY2(fault.isEmpty(), qPrintable(trail() + ": " + fault));
        }
        QVERIFY2(fx().reopen(fx().path()), qPrintable(trail()));
    }

    // A changed project, and a command that asks whether to save it answered with Escape:
    // the command ends, the project stays open and changed, its file as it was.
    void escapeStep()
    {
        static const char *const paths[] = {"close", "open", "new", "recent", "window"};
        const QString path = paths[m_random.bounded(5)];
        m_steps << "escape at " + path;
        // Another project, in the recent list.
        const QString other = fx().shell().home().path("other/Other.tvp");
        if (!QFileInfo::exists(other)) {
            TV_TRIGGER(fx().file().closeAction());
            QVERIFY(shelltest::makeProject(other));
            QVERIFY2(fx().reopen(fx().path()), qPrintable(trail()));
        }
        auto recentSlot = [&] {
            for (int i = 0; i < ActionFile::kRecentCount; ++i)
                if (fx().file().recentAction(i)->isVisible() &&
                    fx().file().recentAction(i)->data().toString() == other)
                    return i;
            return -1;
        };
        if (recentSlot() < 0) {
            QVERIFY2(fx().reopen(other), qPrintable(trail()));
            QVERIFY2(fx().reopen(fx().path()), qPrintable(trail()));
        }
        const int slot = recentSlot();
        QVERIFY2(slot >= 0, qPrintable(trail()));
        fx().window().setProjectModified();
        const QByteArray file = shelltest::bytesOf(fx().path());
        fx().ui().clear();
        if (path == "open")
            fx().ui().answerText(other);
        else if (path == "new")
            fx().ui().answerDialog([&](QDialog *d) {
                auto *dlg = static_cast<newProjectDlg *>(d);
                dlg->setSaveFolder(fx().shell().home().path("new"));
                dlg->setProjectName("Fresh");
                dlg->accept();
                return dlg->result();
            });
        fx().ui().answerEscape();
        if (path == "close")
            TV_TRIGGER(fx().file().closeAction());
        else if (path == "open")
            TV_TRIGGER(fx().file().openAction());
        else if (path == "new")
            TV_TRIGGER(fx().file().newAction());
        else if (path == "recent")
            TV_TRIGGER(fx().file().recentAction(slot));
        else
            QVERIFY2(!fx().window().close(), qPrintable(trail()));
        QVERIFY2(fx().ui().messageTexts() == QStringList{"Whether to save the current project?"},
                 qPrintable(trail() + ": " + fx().ui().messageTexts().join('|')));
        QVERIFY2(project::instance() && project::instance()->path() == fx().path(),
                 qPrintable(trail()));
        QVERIFY2(fx().file().saveAction()->isEnabled(), qPrintable(trail()));
        QCOMPARE(shelltest::bytesOf(fx().path()), file);
        fx().ui().clear();
    }

private slots:
    void initTestCase()
    {
        registerProgramWindow();
        registerSymbolWindow();
        registerMonitorTableWindow();
        registerCamWindow();
        // Every project the program shows writes its data block.
        registerDataBlockWindow();
    }
    void cleanupTestCase()
    {
        for (WND_TYPE kind : {WND_PROGRAM, WND_SYMBOL, WND_MONITOR, WND_CAM, WND_DATA_BLOCK})
            MiddleWin::setWndFactory(kind, {});
    }
};

class TestKeepImportedTables : public KeepPropertyCase
{
    Q_OBJECT

private slots:
    // Imported monitor table files (every row, whatever ends the last) and CAM node files
    // at their edges, each followed by File > Save and opening again, come back as they
    // were imported.
    void importedTablesOpenAgain_data()
    {
        QTest::addColumn<quint32>("seed");
        for (quint32 seed : {11u, 2027u, 90001u})
            QTest::addRow("seed %u", seed) << seed;
    }
    void importedTablesOpenAgain()
    {
        QFETCH(quint32, seed);
        m_fx = std::make_unique<keeptest::Fixture>();
        fx().window().show();
        m_random.seed(seed);
        m_steps.clear();
        m_monitorRows.clear();
        m_camStates.clear();
        QVERIFY(shelltest::makeProject(fx().path(), QString(), QStringLiteral("0"),
                                       QStringList{QStringLiteral("MAIN")},
                                       QStringLiteral("RZ50")));
        QVERIFY(fx().shell().openThroughFileMenu(fx().path()));
        fx().choose({"E-CAM Chart"}, "Insert CAM Table");
        fx().choose({"E-CAM Chart"}, "Insert CAM Table");
        const QStringList cams = fx().childTexts({"E-CAM Chart"});
        QCOMPARE(cams.size(), 2);

        for (int step = 0; step < 6 && !QTest::currentTestFailed(); ++step) {
            if (m_random.bounded(2) == 0)
                csvImportStep();
            else
                camImportStep(cams.at(m_random.bounded(cams.size())));
            if (QTest::currentTestFailed())
                break;
            QVERIFY2(fx().save(), qPrintable(trail()));
            QVERIFY2(fx().reopen(fx().path()), qPrintable(trail()));
            checkImportedTables();
        }
        m_fx.reset();
    }
};

class TestKeepProperty : public KeepPropertyCase
{
    Q_OBJECT

private slots:
    void everySaveOpensAgain_data()
    {
        QTest::addColumn<quint32>("seed");
        for (quint32 seed : {7u, 1931u, 40417u})
            QTest::addRow("seed %u", seed) << seed;
    }
    void everySaveOpensAgain()
    {
        QFETCH(quint32, seed);
        m_fx = std::make_unique<keeptest::Fixture>();
        fx().window().show();
        m_network = false;
        m_expected = Expected();
        m_random.seed(seed);
        m_steps.clear();
        QVERIFY(shelltest::makeProject(fx().path()));
        QVERIFY(fx().shell().openThroughFileMenu(fx().path()));
        fx().importPrograms(keeptest::exchangeFile("AllProgram", {{"MAIN", programsOf({"MAIN"})},
                                                                  {"SUB1", programsOf({"SUB1"})},
                                                                  {"SUB2", programsOf({"SUB2"})}}));
        fx().choose({"Component Monitoring Table"}, "Insert Monitor Table");
        fx().choose({"Symbol Table"}, "Insert Symbol Table");
        checkSaved();

        for (int step = 0; step < 7 && !QTest::currentTestFailed(); ++step) {
            switch (m_random.bounded(4)) {
            case 0: renameStep(); break;
            case 1: importStep(); break;
            case 2: insertMonitorStep(); break;
            default: damageStep(); break;
            }
            if (QTest::currentTestFailed())
                break;
            checkSaved();
        }
        if (QTest::currentTestFailed()) {
            m_fx.reset();
            return;
        }

        // Opens again with every element, each refused table reported, and a save of what
        // opened loses no member.
        const QStringList saved = memberNames(fx().path());
        QVERIFY2(fx().reopen(fx().path()), qPrintable(trail()));
        QCOMPARE(fx().output().filter("lacks"), QStringList());
        QCOMPARE(fx().childTexts({"Program Block"}), m_expected.programs);
        QCOMPARE(fx().childTexts({"Component Monitoring Table"}), m_expected.monitors);
        QCOMPARE(sorted(fx().childTexts({"Symbol Table"})), sorted(m_expected.symbols));
        for (const QString &member : m_expected.refused.keys())
            QVERIFY2(fx().output().filter(" " + member.chopped(4) + " could not be read").size() ==
                         1,
                     qPrintable(trail() + ": " + member));
        checkSaved();
        QCOMPARE(sorted(memberNames(fx().path())), sorted(saved));
        m_fx.reset();
    }
};

class TestKeepPropertyAnyName : public KeepPropertyCase
{
    Q_OBJECT

private slots:
    // The same property with the project saved under hostile file names, renames to names
    // with the index's markers, members twice or differing only in case, copies of the
    // file under other names, a second instance on a project of the same name, autosaves
    // followed by an end without saving, later saves and the copy's recovery, an older
    // build's save, the file opened through its index among the user's own files, and
    // every close question answered with Escape, the project holding an EtherCAT network:
    // every save opens again and holds exactly the project's members, the network under
    // the file's own name, and no older content replaces newer without a question.
    void everySaveOpensAgainUnderAnyName_data()
    {
        QTest::addColumn<quint32>("seed");
        for (quint32 seed : {11u, 2027u, 60413u})
            QTest::addRow("seed %u", seed) << seed;
    }
    void everySaveOpensAgainUnderAnyName()
    {
        QFETCH(quint32, seed);
        m_fx = std::make_unique<keeptest::Fixture>();
        fx().window().show();
        m_network = false;
        m_expected = Expected();
        m_random.seed(seed);
        m_steps.clear();
        QVERIFY(shelltest::makeProject(fx().path()));
        QVERIFY(addNetwork(fx().path(), fx().shell().home().path("stage")));
        m_network = true;
        QVERIFY(fx().shell().openThroughFileMenu(fx().path()));
        fx().importPrograms(keeptest::exchangeFile("AllProgram", {{"MAIN", programsOf({"MAIN"})},
                                                                  {"SUB1", programsOf({"SUB1"})},
                                                                  {"SUB2", programsOf({"SUB2"})}}));
        fx().choose({"Component Monitoring Table"}, "Insert Monitor Table");
        fx().choose({"Symbol Table"}, "Insert Symbol Table");
        checkSaved();
        for (int step = 0; step < 14 && !QTest::currentTestFailed(); ++step) {
            switch (m_random.bounded(12)) {
            case 0: renameStep(); break;
            case 1: fileNameStep(); break;
            case 2: markerRenameStep(); break;
            case 3: duplicateMemberStep(); break;
            case 4: copyStep(); break;
            case 5: secondInstanceStep(); break;
            case 6: autosaveRecoveryStep(); break;
            case 7: olderBuildStep(); break;
            case 8: indexFolderStep(); break;
            case 9: escapeStep(); break;
            case 10: touchStep(); break;
            default: importStep(); break;
            }
            if (QTest::currentTestFailed())
                break;
            checkSaved();
            if (QTest::currentTestFailed())
                break;
            checkExactMembers();
        }
        if (QTest::currentTestFailed()) {
            m_fx.reset();
            return;
        }
        QVERIFY2(fx().reopen(fx().path()), qPrintable(trail()));
        QCOMPARE(fx().output().filter("lacks"), QStringList());
        QCOMPARE(fx().childTexts({"Program Block"}), m_expected.programs);
        QCOMPARE(fx().childTexts({"Component Monitoring Table"}), m_expected.monitors);
        checkSaved();
        checkExactMembers();
        m_fx.reset();
    }
};

TV_TEST_CLASS(TestKeepImportedTables)
TV_TEST_CLASS(TestKeepProperty)
TV_TEST_CLASS(TestKeepPropertyAnyName)
#include "tst_keepproperty.moc"
