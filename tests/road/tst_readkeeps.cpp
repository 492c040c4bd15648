// PLC Read and Verify into an open project keep what the controller did not send back,
// from the main window against the controller emulator over TCP: extension programs
// (an upload carries none), cam tables beyond the eighth on the RZ60, the axes when one
// axis block comes back short, and the protocol connections when their answer is spoiled.
#include "roadshell.h"

#include "actionplc.h"
#include "axisconfigdlg.h"
#include "axisrecord.h"
#include "communication.h"
#include "fbprogramwnd.h"
#include "ladderdata.h"
#include "mainwindow.h"
#include "middlewin.h"
#include "outputdock.h"
#include "plc.h"
#include "programtableview.h"
#include "programwnd.h"
#include "project.h"
#include "projecttreedock.h"
#include "projecttreemodel.h"
#include "projecttreeview.h"
#include "readprojectdlg.h"
#include "symbolwnd.h"
#include "tcpemulator.h"
#include "testregistry.h"
#include "testtiming.h"
#include "useraction.h"
#include "verifyprojectdlg.h"
#include "verifyresultdlg.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QRandomGenerator>
#include <QTableWidget>
#include <QStandardItemModel>
#include <QTest>

#include <cstring>

using roadtest::programList;
using roadtest::RoadShell;
using roadtest::transferThroughMenu;
using tvemu::Controller;
using tvemu::ControllerConfig;
using tvemu::Fault;

// PLC > Verify of parameters and program: the program's and the parameters' outcome.
QStringList verifyThroughMenu(MainWindow &w);

namespace readkeeps {

// Flat list of the text of every item in the tree, at any depth, so a test can ask for one entry
// or filter by a prefix such as "ECAM_".
QStringList treeTexts(MainWindow &w)
{
    QStringList texts;
    QStandardItemModel *model = w.projectTreeDock()->getTreeView()->getModel();
    // The recursive flag is what reaches items below the top level; without it a program or cam
    // table under its folder would be missing.
    const QList<QStandardItem *> all =
        model->findItems(QStringLiteral("*"), Qt::MatchWildcard | Qt::MatchRecursive);
    for (const QStandardItem *i : all)
        texts << i->text();
    return texts;
}

// The entry of the project tree's context menu on the item of that text.
bool chooseInTree(MainWindow &w, const QString &item, const QString &entry)
{
    ProjectTreeView *tree = w.projectTreeDock()->getTreeView();
    const QList<QStandardItem *> found =
        tree->getModel()->findItems(item, Qt::MatchExactly | Qt::MatchRecursive);
    // Leaves before a menu answer is queued, so a missing item is told apart from a menu that
    // opened.
    if (found.isEmpty())
        return false;
    // The answer has to be queued before the signal is emitted, because the menu is opened by the
    // handler of that signal.
    tvtest::ScriptedInteraction ui;
    ui.answerMenu(entry);
    const QModelIndex index = found.first()->index();
    // Scrolling opens the parents of the item and brings it into view; visualRect of an item under
    // a closed parent would be empty, and its centre would point elsewhere.
    tree->scrollTo(index);
    tree->setCurrentIndex(index);
    emit tree->customContextMenuRequested(tree->visualRect(index).center());
    // An answer still pending means that no menu took the entry, and the caller sees that as
    // false.
    return ui.pendingAnswers() == 0;
}

// The lines typed into the ladder view of the program window of that name.
bool typeInto(MainWindow &w, const QString &name, const QStringList &lines)
{
    // The cast gives null both for a name without a window and for a window of another class;
    // either way the function returns false.
    auto *program = qobject_cast<programWnd *>(w.middleWin()->findWnd(WND_PROGRAM, name));
    programTableView *table = program ? program->getTableView() : nullptr;
    if (!table)
        return false;
    // The window is brought up before setFocus, since a hidden table would not take the keyboard.
    w.middleWin()->showWindow(WND_PROGRAM, name, 0);
    tvtest::ScriptedInteraction ui;
    table->setFocus();
    for (const QString &line : lines) {
        RoadShell::typeLine(ui, table, line);
        // An answer left over means the line did not go in as scripted; typing on would put the
        // remaining lines in the wrong place.
        if (ui.pendingAnswers() != 0)
            return false;
        // In these programs OUT closes a rung, so the cursor moves on after OUT and stays where it
        // is after a contact such as "LD X1".
        if (!line.startsWith(QLatin1String("OUT")))
            continue;
        // Goes down from the rung just typed until the cursor is on another data row that is not a
        // header, as header rows take no instructions.
        const int rung = table->currentDataRow();
        while (table->currentDataRow() == rung ||
               table->getNetworkData()->rowAt(table->currentDataRow())->kind() ==
                   ladderRow::Header) {
            const int before = table->currentDataRow();
            QTest::keyClick(table, Qt::Key_Down);
            // A key press that leaves the row unchanged means the table has ended; without this
            // check the loop would run forever.
            if (table->currentDataRow() == before)
                return false;
        }
        // The cursor is still in the column of the output; the contact of the next rung has to
        // start at column 1.
        while (table->currentDataColumn() > 1)
            QTest::keyClick(table, Qt::Key_Left);
    }
    return true;
}

// The program of that name as plain instruction lines, without blank and comment lines and with
// runs of spaces folded to one, so that lists can be compared directly. A missing window or a
// failed conversion gives a marker line instead of an empty list, which could pass for an empty
// program.
QStringList linesOf(MainWindow &w, const QString &name)
{
    auto *program = qobject_cast<programWnd *>(w.middleWin()->findWnd(WND_PROGRAM, name));
    QStringList lines;
    if (!program || !program->getTableView()->convertToStl(lines, false))
        return {QStringLiteral("<no program %1>").arg(name)};
    QStringList out;
    for (const QString &line : qAsConst(lines))
        if (!line.simplified().isEmpty() && !line.simplified().startsWith(QLatin1String("//")))
            out << line.simplified();
    return out;
}

// PLC Read of parameters and program and the parts of boxes through the menu; true on
// "Upload succeed .".
bool readParts(MainWindow &w, const QList<readProjectDlg::Box> &boxes, QStringList *shown = nullptr)
{
    // Cleared first, so that the "Upload succeed ." looked for at the end comes from this read and
    // not from an earlier one.
    w.outputDock()->clearMessages();
    transferThroughMenu<readProjectDlg>(
        w.actionPlc()->readAction,
        [&boxes](readProjectDlg *d) {
            // Boxes are ticked but not unticked: what the dialog has checked by itself stays, and
            // an empty list reads with the dialog's own choice. A box the dialog does not have is
            // passed over.
            for (readProjectDlg::Box b : boxes)
                if (QCheckBox *c = d->checkBox(b))
                    if (!c->isChecked())
                        c->click();
        },
        shown);
    return w.outputDock()->messages().contains(QStringLiteral("Upload succeed ."));
}

// Two bytes, low byte first: 500 is 0x01F4 and gives F4 01. Higher bits are dropped.
QByteArray le16(int v)
{
    return QByteArray(1, char(v & 0xFF)) + char((v >> 8) & 0xFF);
}

// Four bytes, low word first: 1000 gives E8 03 00 00. The masks keep this right for negative
// values too.
QByteArray le32(qint32 v)
{
    return le16(v & 0xFFFF) + le16((v >> 16) & 0xFFFF);
}

// An RZ50 axis block as the controller keeps it: 47 bytes, ten values then seven flags.
QByteArray axisBlock(qint32 pulses, qint32 maxSpeed)
{
    // Layout: pulses at byte 0, a float at 4, maximum speed at 8, zeros up to byte 40, then the
    // seven flag bytes. The 47 bytes are also the step between two axes in the controller's
    // memory, so a change of length must be made there too.
    QByteArray b = le32(pulses);
    float distance = 1.5f;
    quint32 bits = 0;
    // Copies the bit pattern and not the number: 1.5 is 0x3FC00000 and goes out as 00 00 C0 3F.
    std::memcpy(&bits, &distance, sizeof bits);
    b += le32(qint32(bits));
    b += le32(maxSpeed);
    while (b.size() < 40)
        b += le32(0);
    b += QByteArray::fromHex("01000000000000");
    return b;
}

// The project's axes as "number:pulses:speed", for example "1:1000:500", read through the axis
// dialog. Without a dialog the list is empty.
QStringList axesOf(MainWindow &w)
{
    QList<AxisRecord> records;
    if (axisConfigDlg *d = w.axisConfigDialog())
        d->axisRecords(records);
    QStringList out;
    for (const AxisRecord &a : qAsConst(records))
        out << QStringLiteral("%1:%2:%3")
                   .arg(a.axisNumber)
                   .arg(a.pulsesPerRevolution)
                   .arg(a.maxSpeed);
    return out;
}

// The project's connection counts in one string, in the order master, slave, monitor, freeport.
// The Modbus rows that come with them are left out of the comparison.
QString connectionsOf()
{
    ProtocolConnections c;
    QList<ModbusInfo> rows;
    if (specificPLC *plc = specificPLC::instance())
        plc->getProtocolConnections1(c, rows);
    return QStringLiteral("%1 %2 %3 %4").arg(c.master).arg(c.slave).arg(c.monitor).arg(c.freeport);
}

} // namespace readkeeps

using namespace readkeeps;

// Fixed cases, each on a shell of its own: the controller is set up first, then a project of the
// same model is made, then transfers run through the menus. Where a read is spoiled by a fault,
// the fault is cleared and the same read repeated, which shows that the failure left nothing
// behind that blocks the next one.
class TestReadKeeps : public QObject
{
    Q_OBJECT
    std::unique_ptr<RoadShell> m_road;

    // Usable between init and cleanup, while m_road holds a shell.
    MainWindow &window() { return m_road->window(); }

    // Resets the emulator to a given model with 32 points. Tests call it before they fill the
    // controller's memory, and the project made afterwards has to name the same model.
    void startController(const QString &model)
    {
        ControllerConfig cfg;
        cfg.model = model;
        cfg.points = 32;
        m_road->controller().reset(cfg);
    }

private slots:
    // MiddleWin needs a factory for each kind of window the tests open; the kinds registered here
    // must match those emptied in cleanupTestCase.
    void initTestCase()
    {
        registerProgramWindow();
        registerFbProgramWindow();
        registerSymbolWindow();
    }
    void cleanupTestCase()
    {
        // Empty factories take back the registration, so another test class run in the same
        // process starts from its own.
        for (WND_TYPE k : {WND_PROGRAM, WND_FUNCTION_BLOCK, WND_SYMBOL})
            MiddleWin::setWndFactory(k, {});
    }
    // QTest calls this before each test function and each data row, so no project or controller
    // content passes from one to the next.
    void init() { m_road = std::make_unique<RoadShell>(); }
    void cleanup() { m_road.reset(); }

    // An RZ30 project with MAIN and an extension program, written whole; what the
    // extension program holds.
    QStringList writeWithExtension()
    {
        // A helper although it stands among the slots: QTest runs slots that return void, and this
        // one returns a list. On failure it returns a marker without "OUT Y1", which is what its
        // callers check for first.
        startController(QStringLiteral("RZ30"));
        MainWindow &w = window();
        // The order matters: the extension program exists after the tree's menu entry has run, and
        // text can be typed into it from then on. The first step that fails ends the chain.
        if (!m_road->newProject(QStringLiteral("Ext"), QStringLiteral("RZ30")) ||
            !m_road->typeProgram({"LD X0", "OUT Y0"}) ||
            !chooseInTree(w, QStringLiteral("Program Block"), QStringLiteral("Insert Extension")) ||
            !treeTexts(w).contains(QStringLiteral("Extension_1")) ||
            !typeInto(w, QStringLiteral("Extension_1"), {"LD X1", "OUT Y1"}))
            return {QStringLiteral("<not made>")};
        const QStringList extension = linesOf(w, QStringLiteral("Extension_1"));
        // A successful write alone is not enough; the emulator must also have received frames of
        // the extension program, or the tests built on this would prove nothing.
        if (!roadtest::writeThroughMenu(w) || m_road->controller().extensionFrames().isEmpty())
            return {QStringLiteral("<not written>")};
        return extension;
    }

    // Verify right after the write finds the program conforming and says how the
    // extension program was compared.
    void verifyComparesExtensionPrograms()
    {
        const QStringList extension = writeWithExtension();
        QVERIFY2(extension.contains(QStringLiteral("OUT Y1")), qPrintable(extension.join(',')));
        MainWindow &w = window();
        // The write has left its own messages; once they are gone, the note on the extension
        // program must come from Verify.
        w.outputDock()->clearMessages();
        QCOMPARE(verifyThroughMenu(w), QStringList({"fit", "fit"}));
        QVERIFY2(w.outputDock()->messages().contains(
                     QStringLiteral("The PLC does not mark extension programs: Extension_1 "
                                    "compared as part of the main program .")),
                 qPrintable(w.outputDock()->messages().join('\n')));
        // A changed extension program is found out.
        QVERIFY(typeInto(w, QStringLiteral("Extension_1"), {"LD X2", "OUT Y2"}));
        // Just the project changed since the write, so the program row differs while the
        // parameters row still fits.
        QCOMPARE(verifyThroughMenu(w), QStringList({"inconformity", "fit"}));
    }

    // PLC Read keeps the extension program, takes its code out of what the controller
    // sends behind MAIN, says so, and brings MAIN back as it was written.
    void readKeepsExtensionPrograms()
    {
        const QStringList extension = writeWithExtension();
        QVERIFY2(extension.contains(QStringLiteral("OUT Y1")), qPrintable(extension.join(',')));
        MainWindow &w = window();
        // MAIN is changed without being written, so finding "LD X0", "OUT Y0" afterwards shows
        // that the read really replaced it.
        QVERIFY(m_road->typeProgram({"LD X2", "OUT Y2"}));
        QVERIFY(readParts(w, {}));
        // An exact comparison: extension code left behind MAIN would show up as extra lines here.
        QCOMPARE(programList(w), (QStringList{"LD X0", "OUT Y0"}));
        QVERIFY(treeTexts(w).contains(QStringLiteral("Extension_1")));
        QCOMPARE(linesOf(w, QStringLiteral("Extension_1")), extension);
        QVERIFY2(w.outputDock()->messages().contains(
                     QStringLiteral("The PLC does not mark extension programs: Extension_1 found "
                                    "behind its main program and kept as the project's .")),
                 qPrintable(w.outputDock()->messages().join('\n')));
        // Written again, the controller holds the same program as before the read.
        QVERIFY(roadtest::writeThroughMenu(w));
        // The verify result below compares the project after the read with what the second write
        // put into the controller.
        w.outputDock()->clearMessages();
        QCOMPARE(verifyThroughMenu(w), QStringList({"fit", "fit"}));
    }

    // An RZ60 holding ten cam tables: PLC Read brings all ten, not the first eight.
    void allCamTablesOfTheRz60Read()
    {
        startController(QStringLiteral("RZ60"));
        Controller &c = m_road->controller();
        const int tables = 10;
        QByteArray properties;
        for (int t = 0; t < tables; ++t) {
            // One 24-byte record per table: the number of tables, the table's id, a 16-bit 2 that
            // agrees with the two nodes written below, and 20 zero bytes. The total is repeated in
            // every record.
            properties += char(tables);
            properties += char(t + 1);
            properties += le16(2);
            properties += QByteArray(20, '\0');
            QByteArray nodes;
            for (int n = 0; n < 2; ++n)
                nodes += char(n) + QByteArray(19, '\0');
            // Tables lie 0x1000 apart, so the tenth, with t = 9, starts at 0x6050B000. Each holds
            // two nodes of 20 bytes, the first byte being the node's index.
            c.writeMemory(Controller::Rz60, 0x60502000u + 0x1000u * quint32(t), nodes);
        }
        c.writeMemory(Controller::Rz60, 0x60500000u, properties);
        MainWindow &w = window();
        QVERIFY(m_road->newProject(QStringLiteral("Cams"), QStringLiteral("RZ60")));
        QVERIFY2(readParts(w, {readProjectDlg::CamBox}),
                 qPrintable(w.outputDock()->messages().join('\n')));
        const QStringList cams = treeTexts(w).filter(QStringLiteral("ECAM_"));
        QCOMPARE(cams.size(), tables);
        // The count alone would accept ten wrong entries; the name shows that the last table came
        // with its own id, 10.
        QVERIFY2(cams.contains(QStringLiteral("ECAM_10(10)")), qPrintable(cams.join(',')));
    }

    // An RZ50 whose second axis block comes back short: the read fails, says so, and the
    // project keeps the axes of the read before, none shifted and no axis of zeros added.
    void shortAxisBlockFailsTheRead()
    {
        startController(QStringLiteral("RZ50"));
        Controller &c = m_road->controller();
        // Writes the number of axes as a 16-bit value at 0x4FE00 and axis i at 0x40000 + 47 * i,
        // so the second axis is at 0x4002F.
        const auto keepAxes = [&c](const QList<QPair<int, int>> &axes) {
            c.writeMemory(Controller::Motion, 0x4FE00u, le16(axes.size()));
            for (int i = 0; i < axes.size(); ++i)
                c.writeMemory(Controller::Motion, 0x40000u + 47u * quint32(i),
                              axisBlock(axes.at(i).first, axes.at(i).second));
        };
        // The first read, without a fault, gives the project known axes that the failed read must
        // leave alone.
        keepAxes({{1000, 500}, {2000, 700}, {3000, 900}, {4000, 1100}});
        MainWindow &w = window();
        QVERIFY(m_road->newProject(QStringLiteral("Axes"), QStringLiteral("RZ50")));
        QVERIFY2(readParts(w, {readProjectDlg::AxisBox}),
                 qPrintable(w.outputDock()->messages().join('\n')));
        const QStringList read{"1:1000:500", "2:2000:700", "3:3000:900", "4:4000:1100"};
        QCOMPARE(axesOf(w), read);

        // Every value differs from the first set, so even one axis taken over from the failed read
        // would be seen.
        keepAxes({{1111, 555}, {2222, 777}, {3333, 999}, {4444, 1111}});
        Fault f;
        // The address picks the request for the second axis (0x40000 + 47 = 0x4002F); the first
        // block arrives whole, which is the case where a half-finished read could leak into the
        // project.
        QVERIFY(tvemu::parseFault(QStringLiteral("short:#0004002F"), f));
        c.addFault(f);
        QStringList shown;
        QVERIFY(!readParts(w, {readProjectDlg::AxisBox}, &shown));
        c.clearFaults();
        QVERIFY2(w.outputDock()->messages().contains(QStringLiteral("Upload failed .")),
                 qPrintable(w.outputDock()->messages().join('\n')));
        QVERIFY2(shown.contains(QStringLiteral("Connection Fail")), qPrintable(shown.join('\n')));
        QCOMPARE(axesOf(w), read);
        // The transfer runs apart from the menu call, so the test waits until it has ended before
        // it starts the next read.
        TV_TRY_VERIFY(!communication::instance()->isRunning());
        // Fault-free, the same read takes the controller's axes.
        QVERIFY(readParts(w, {readProjectDlg::AxisBox}));
        QCOMPARE(axesOf(w), (QStringList{"1:1111:555", "2:2222:777", "3:3333:999", "4:4444:1111"}));
    }

    // A spoiled protocol-connections answer fails the read; the project keeps its counts,
    // and the next fault-free read takes the controller's.
    void spoiledConnectionsFailTheRead_data()
    {
        // Two ways to spoil the same answer, one too few and one too many bytes; both must be
        // refused.
        QTest::addColumn<QString>("fault");
        QTest::newRow("short") << "short:C08";
        QTest::newRow("long") << "oversized:C08";
    }
    void spoiledConnectionsFailTheRead()
    {
        QFETCH(QString, fault);
        startController(QStringLiteral("RZ30"));
        Controller &c = m_road->controller();
        // The low digits of 12 34 05 are 2, 4 and 5, which gives the "2 4 5 0" expected at the
        // end.
        c.setUploadBlock(Controller::EthConnections, 0, QByteArray::fromHex("123405"));
        MainWindow &w = window();
        QVERIFY(m_road->newProject(QStringLiteral("Conn"), QStringLiteral("RZ30")));
        const QString before = connectionsOf();
        // If a new project already held these counts, the test could not tell a kept value from
        // one that was read.
        QVERIFY(before != QStringLiteral("2 4 5 0"));
        Fault f;
        QVERIFY(tvemu::parseFault(fault, f));
        c.addFault(f);
        QVERIFY(!readParts(w, {readProjectDlg::Modbus1Box}));
        c.clearFaults();
        QCOMPARE(connectionsOf(), before);
        TV_TRY_VERIFY(!communication::instance()->isRunning());
        QVERIFY(readParts(w, {readProjectDlg::Modbus1Box}));
        QCOMPARE(connectionsOf(), QStringLiteral("2 4 5 0"));
    }
};

TV_TEST_CLASS(TestReadKeeps)

// Read operations drawn at random with a fault of the emulator on some request, against
// a controller whose axes, cam tables and protocol connections change between them: each
// either succeeds with the project holding what a fault-free run of it gives and what the
// controller holds, or is told as failed with the project as it was.
class TestReadProperty : public QObject
{
    Q_OBJECT
    std::unique_ptr<RoadShell> m_road;

    MainWindow &window() { return m_road->window(); }

    // What a read may change in the project.
    struct State
    {
        // Everything is kept as text, in the form the helper functions return, so that states
        // compare by value and a failure message can print them.
        QStringList program, tree, axes;
        QString connections;
        bool operator==(const State &o) const
        {
            return program == o.program && tree == o.tree && axes == o.axes &&
                   connections == o.connections;
        }
        QString text() const
        {
            // One call with four arguments fills all places at once, so a percent sign inside a
            // program line or tree text is not taken for a place to fill.
            return QStringLiteral("program %1; tree %2; axes %3; connections %4")
                .arg(program.join(','), tree.join(','), axes.join(','), connections);
        }
    };
    State snapshot()
    {
        // The values are given by position and must follow the order of the members of State.
        MainWindow &w = window();
        return {programList(w), treeTexts(w), axesOf(w), connectionsOf()};
    }

    // OpCount stays last, as it is the upper bound of the random draw. The names in opName follow
    // the same order, and reordering changes which operation a given seed draws.
    enum Op { ReadProgram, ReadAll, ReadConnections, ReadCam, ReadAxes, Verify, OpCount };
    static QString opName(int op)
    {
        static const char *const names[] = {"read program", "read all",  "read connections",
                                            "read cams",    "read axes", "verify"};
        return QLatin1String(names[op]);
    }

    // Runs the operation through the menu; true when it reported success. outcome: what
    // Verify found.
    bool run(int op, QStringList *shown, QStringList *outcome)
    {
        MainWindow &w = window();
        if (op == Verify) {
            w.outputDock()->clearMessages();
            // A result dialog left open by an earlier Verify would count as this one's result in
            // the visibility check below.
            if (auto *old = w.findChild<verifyResultDlg *>())
                old->hide();
            const int result =
                transferThroughMenu<verifyProjectDlg>(w.actionPlc()->verifyAction, {}, shown);
            auto *results = w.findChild<verifyResultDlg *>();
            // A cancelled or failed transfer is reported as no success, with outcome left empty.
            if (result != int(QDialog::Accepted) || !results)
                return false;
            if (!QTest::qWaitFor([results] { return results->isVisible(); }, tvtest::waitMs()))
                return false;
            // Column 4 of the two rows, program first and then parameters. A missing cell adds an
            // empty string, so the list has two entries whenever this point is reached.
            for (int r = 0; r < 2; ++r)
                *outcome << (results->table()->item(r, 4) ? results->table()->item(r, 4)->text()
                                                          : QString());
            results->hide();
            return true;
        }
        // Stays empty for ReadProgram, which then reads with what the dialog has checked by
        // itself.
        QList<readProjectDlg::Box> boxes;
        if (op == ReadAll)
            boxes = {readProjectDlg::Modbus1Box, readProjectDlg::CamBox, readProjectDlg::AxisBox};
        else if (op == ReadConnections)
            boxes = {readProjectDlg::Modbus1Box};
        else if (op == ReadCam)
            boxes = {readProjectDlg::CamBox};
        else if (op == ReadAxes)
            boxes = {readProjectDlg::AxisBox};
        return readParts(w, boxes, shown);
    }

    // What the controller holds: the plain model a read is held against.
    QStringList m_axes, m_cams;
    // Has the same form as the result of connectionsOf, so the two can be compared as strings.
    QString m_connections;

    // New axes, cam tables and protocol connections in the controller.
    void vary(QRandomGenerator &g, bool rz60)
    {
        // Fills the controller and notes the same content in m_axes, m_cams and m_connections, in
        // the text form a snapshot uses. Each draw moves the generator on, so a draw added or
        // moved here changes what the listed seeds lead to.
        Controller &c = m_road->controller();
        m_axes.clear();
        m_cams.clear();
        for (int i = 0; i < 4; ++i) {
            const int pulses = g.bounded(1, 10000);
            const int speed = g.bounded(1, 10000);
            m_axes << QStringLiteral("%1:%2:%3").arg(i + 1).arg(pulses).arg(speed);
            if (rz60) {
                // The RZ60 block starts with the axis number and two zero bytes, then pulses at
                // byte 4, zero at 8 and speed at 12, padded to 73 bytes. Axes lie 0x200 apart.
                QByteArray b =
                    le16(i + 1) + QByteArray(2, '\0') + le32(pulses) + le32(0) + le32(speed);
                c.writeMemory(Controller::Rz60, 0x60400000u + 0x200u * quint32(i),
                              b + QByteArray(73 - b.size(), '\0'));
            } else {
                c.writeMemory(Controller::Motion, 0x40000u + 47u * quint32(i),
                              axisBlock(pulses, speed));
            }
        }
        // The count goes with the 47-byte blocks; the RZ60 blocks carry their axis number
        // themselves.
        if (!rz60)
            c.writeMemory(Controller::Motion, 0x4FE00u, le16(4));
        // The upper bound is excluded: 1 to 12 tables on the RZ60, 1 to 8 on the RZ50.
        const int tables = g.bounded(1, rz60 ? 13 : 9);
        QByteArray properties;
        for (int t = 0; t < tables; ++t) {
            // Ids run from 1 to 199, fit in one byte and may repeat. The tree entry also holds the
            // position, so the third table with id 150 is "ECAM_3(150)".
            const int id = g.bounded(1, 200);
            m_cams << QStringLiteral("ECAM_%1(%2)").arg(t + 1).arg(id);
            properties += char(tables);
            properties += char(id);
            properties += le16(2);
            properties += QByteArray(20, '\0');
            QByteArray nodes;
            // An index byte followed by 19 copies of one random byte, drawn anew for each node.
            for (int n = 0; n < 2; ++n)
                nodes += char(n) + QByteArray(19, char(g.bounded(0, 256)));
            if (rz60)
                c.writeMemory(Controller::Rz60, 0x60502000u + 0x1000u * quint32(t), nodes);
            else
                c.setCamTable(t, nodes, QByteArray());
        }
        // Zeros up to 16 records, 384 bytes, overwrite records left from a round with more tables.
        // Twelve tables take 288 bytes, so the length of the padding stays positive.
        properties += QByteArray(24 * 16 - properties.size(), '\0');
        if (rz60)
            c.writeMemory(Controller::Rz60, 0x60500000u, properties);
        else
            c.setUploadBlock(Controller::CamProperties, 0, properties);
        QByteArray counts;
        int low[3];
        for (int i = 0; i < 3; ++i) {
            // Only the low digit of each byte counts.
            const int high = rz60 ? 0 : g.bounded(0, 10);
            // A digit from 0 to 9; with a high digit of 7 and a low one of 4 the byte is 0x74 and
            // the expected count is 4.
            low[i] = g.bounded(0, 10);
            counts += char(high << 4 | low[i]);
        }
        // The RZ60 holds the three counts in the opposite order: bytes with the low digits 3, 5, 7
        // mean "7 5 3 0" there and "3 5 7 0" on the RZ50.
        m_connections = rz60 ? QStringLiteral("%1 %2 %3 0").arg(low[2]).arg(low[1]).arg(low[0])
                             : QStringLiteral("%1 %2 %3 0").arg(low[0]).arg(low[1]).arg(low[2]);
        if (rz60)
            c.writeMemory(Controller::Rz60, 0x60102000u, counts);
        else
            c.setUploadBlock(Controller::EthConnections, 0, counts);
    }

private slots:
    void initTestCase()
    {
        registerProgramWindow();
        registerFbProgramWindow();
        registerSymbolWindow();
    }
    void cleanupTestCase()
    {
        for (WND_TYPE k : {WND_PROGRAM, WND_FUNCTION_BLOCK, WND_SYMBOL})
            MiddleWin::setWndFactory(k, {});
    }
    void init() { m_road = std::make_unique<RoadShell>(); }
    void cleanup() { m_road.reset(); }

    // One row per model and seed. The lists name requests that the reads of that model can send,
    // so that a drawn fault has a chance to hit.
    void readsTellTheTruth_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QStringList>("requests");
        QTest::addColumn<quint32>("seed");
        // The requests a fault may hit; an empty one: any frame.
        const QStringList rz50{"",          "C08",       "C07",       "D03",       "D04",
                               "#0004FE00", "#00040000", "#0004002F", "#0004005E", "E01"};
        // The addresses are those vary writes to: connections, cam properties, the first two cam
        // tables and the first two axes. 0x60400800 lies one step behind the fourth axis.
        const QStringList rz60{"",          "u60102000", "u60103000", "u60500000", "u60502000",
                               "u60503000", "u60400000", "u60400200", "u60400800", "u0"};
        // Seeds that drew each fault found so far: a short axis block, a spoiled
        // connections answer, another request's answer to a memory read.
        for (const quint32 seed : {1u, 8u})
            QTest::addRow("RZ50, seed %u", seed) << "RZ50" << rz50 << seed;
        for (const quint32 seed : {2u, 8u})
            QTest::addRow("RZ60, seed %u", seed) << "RZ60" << rz60 << seed;
    }
    void readsTellTheTruth()
    {
        QFETCH(QString, model);
        QFETCH(QStringList, requests);
        QFETCH(quint32, seed);
        // A seed from the environment replaces the one of every row, to repeat or widen a run. The
        // row's name keeps the old number; the messages built below show the seed in use. Text
        // that is not a number gives 0.
        const QByteArray given = qgetenv("TOLVEX_PROPERTY_SEED");
        if (!given.isEmpty())
            seed = given.toUInt();
        // The same seed gives the same sequence, so a failure can be repeated from the seed in its
        // message.
        QRandomGenerator g(seed);
        const bool rz60 = model == QLatin1String("RZ60");
        ControllerConfig cfg;
        cfg.model = model;
        cfg.points = 32;
        m_road->controller().reset(cfg);
        Controller &c = m_road->controller();
        MainWindow &w = window();
        QVERIFY(m_road->newProject(QStringLiteral("Property"), model));
        QVERIFY(m_road->typeProgram({"LD X0", "OUT Y0"}));
        // The project and the controller start with the same program, so a read should leave it
        // unchanged and Verify has something to compare.
        QVERIFY(roadtest::writeThroughMenu(w));
        static const char *const kinds[] = {"silence",   "nak",       "checksum", "short",
                                            "truncated", "oversized", "garbage",  "drop",
                                            "split",     "foreign",   "huge",     "misdirected"};
        const int rounds = 14;
        // The rounds share one project and one controller, so each starts from what the one before
        // left in the project.
        for (int i = 0; i < rounds; ++i) {
            vary(g, rz60);
            const int op = g.bounded(int(OpCount));
            // Built as kind:request:number:number, for example "short:C08:2:1". The last field is
            // -1 in one draw of four and 1 otherwise.
            const QString fault = QStringLiteral("%1:%2:%3:%4")
                                      .arg(QLatin1String(kinds[g.bounded(int(std::size(kinds)))]))
                                      .arg(requests.at(g.bounded(requests.size())))
                                      .arg(g.bounded(3))
                                      .arg(g.bounded(4) == 0 ? -1 : 1);
            const QString what = QStringLiteral("seed %1, round %2: %3 with %4")
                                     .arg(seed)
                                     .arg(i)
                                     .arg(opName(op), fault);
            Fault f;
            QVERIFY(tvemu::parseFault(fault, f));
            // Taken after vary, which changes the controller but not the project, and before the
            // fault is set.
            const State before = snapshot();
            c.addFault(f);
            QStringList shown, outcome;
            const bool succeeded = run(op, &shown, &outcome);
            // Cleared even if the fault was not hit, since the comparison run below must be free
            // of it.
            c.clearFaults();
            TV_TRY_VERIFY(!communication::instance()->isRunning());
            {
                // A failed connection test tells it once the menu's handler has returned.
                tvtest::ScriptedInteraction late;
                // Events are handled while the script object is alive, so that a late message box
                // is answered by it and its title still counts as something the user was told.
                QCoreApplication::processEvents();
                for (const tvtest::ScriptedInteraction::Shown &t : late.shown())
                    shown << t.title;
            }
            const State after = snapshot();
            if (!succeeded) {
                // The whole state is compared, not just the parts the operation asked for, so a
                // part taken over before the failure is found.
                QVERIFY2(after == before, qPrintable(what + "\nbefore " + before.text() +
                                                     "\nafter " + after.text()));
                const QStringList messages = w.outputDock()->messages();
                QVERIFY2(!messages.contains(QStringLiteral("Upload succeed .")), qPrintable(what));
                // A dialog or the line in the output dock will do, but a failure must be told in
                // one of the two ways.
                QVERIFY2(!shown.isEmpty() || messages.contains(QStringLiteral("Upload failed .")),
                         qPrintable(what + ": failed without a word: " + messages.join('\n')));
                // A failed round has no result to compare; the next one starts from the unchanged
                // project.
                continue;
            }
            // What the same operation gives without the fault.
            QStringList refShown, refOutcome;
            // Runs against the same controller content, as vary is not called in between. If it
            // fails, the cause is not the fault drawn for this round.
            QVERIFY2(run(op, &refShown, &refOutcome),
                     qPrintable(what + ": fails without the fault: " + refShown.join('\n')));
            const State reference = snapshot();
            QVERIFY2(after == reference, qPrintable(what + "\ngot " + after.text() +
                                                    "\nfault-free " + reference.text()));
            // And what the controller holds, for the parts the read asked for.
            const bool all = op == ReadAll;
            // The comparison with the controller catches what the one above cannot: a wrong result
            // that both runs share.
            if (all || op == ReadAxes)
                QVERIFY2(after.axes == m_axes, qPrintable(what + ": axes " + after.axes.join(',') +
                                                          " against " + m_axes.join(',')));
            // The lists are compared in order, so tables that arrive swapped fail as well.
            if (all || op == ReadCam)
                QVERIFY2(after.tree.filter(QStringLiteral("ECAM_")) == m_cams,
                         qPrintable(what + ": cams " +
                                    after.tree.filter(QStringLiteral("ECAM_")).join(',') +
                                    " against " + m_cams.join(',')));
            if (all || op == ReadConnections)
                QVERIFY2(after.connections == m_connections,
                         qPrintable(what + ": connections " + after.connections + " against " +
                                    m_connections));
            if (op == Verify) {
                // Verify may look at the project but must leave it as it was, and the fault must
                // not change its verdict once it reports success.
                QVERIFY2(after == before, qPrintable(what + ": Verify changed the project"));
                QVERIFY2(outcome == refOutcome, qPrintable(what + ": " + outcome.join(',') +
                                                           " against " + refOutcome.join(',')));
            }
        }
    }
};

TV_TEST_CLASS(TestReadProperty)
#include "tst_readkeeps.moc"
