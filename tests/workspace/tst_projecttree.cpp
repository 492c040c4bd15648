// The project tree: its nodes per controller model, program rows and default names,
// SFC blocks, module events, the view's clicks and selection, and the name lists the
// project index is saved from.
#include "workspacefixture.h"
#include "../shell/shellfixture.h"

#include "mainwindow.h"
#include "projecttreedock.h"
#include "projecttreemodel.h"
#include "projecttreeview.h"
#include "treekinds.h"
#include "wndkindprovider.h"

#include "communication.h"
#include "globalstate.h"
#include "plc.h"
#include "project.h"
#include "temphome.h"
#include "testregistry.h"
#include "testtiming.h"
#include "translationscope.h"

#include <QCoreApplication>
#include <QDir>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using wstest::ProjectSpec;

namespace {

// A null item gives an empty list, so a missing node shows up as a failed comparison and not as a
// crash.
QStringList childTexts(const QStandardItem *item)
{
    QStringList out;
    for (int r = 0; item && r < item->rowCount(); ++r)
        out << item->child(r)->text();
    return out;
}

// Follows the order of the given list, which the model keeps apart from the rows; comparing with
// childTexts() shows whether the two agree.
QStringList textsOf(const QList<QStandardItem *> &items)
{
    QStringList out;
    for (const QStandardItem *i : items)
        out << i->text();
    return out;
}

// The item reached from the root through the texts of path.
QStandardItem *itemAt(ProjectTreeModel &model, const QStringList &path)
{
    // An empty path returns the root. Once a text isn't found the item is null and stays null for
    // the rest of the path; among equal texts the first row wins.
    QStandardItem *item = model.rootItem();
    for (const QString &text : path) {
        QStandardItem *next = nullptr;
        for (int r = 0; item && r < item->rowCount() && !next; ++r)
            if (item->child(r)->text() == text)
                next = item->child(r);
        item = next;
    }
    return item;
}

// Restores an environment variable when the test ends.
class EnvGuard
{
public:
    // qgetenv() gives the same empty array for unset and empty, so the presence is remembered
    // apart from the value.
    explicit EnvGuard(const char *name)
        : m_name(name)
        , m_had(qEnvironmentVariableIsSet(name))
        , m_old(qgetenv(name))
    {}
    ~EnvGuard()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    // Only the pointer is kept, so the name has to outlive the guard; the tests pass the constants
    // below.
    const char *m_name;
    bool m_had;
    QByteArray m_old;
};

const char *const kVisible = "ui.projectTree.moduleConfig.visible";
const char *const kSlot = "plc.ui.interactive.ExtensionModule.slot";

} // namespace

class TestProjectTree : public QObject
{
    Q_OBJECT
    std::unique_ptr<tvtest::TempHome> m_home;

    // Makes spec the open project, with the controller model object of its model (and
    // the QV unit uid when given).
    bool open(const ProjectSpec &spec, const QString &uid = QString())
    {
        // The same path each time, inside the temporary home, so a second open() in a test writes
        // to the first one's file.
        const QString path = m_home->path(QStringLiteral("projects/Tree.tvp"));
        if (!wstest::writeProject(path, spec))
            return false;
        project::createInstance();
        if (!project::instance()->open(path))
            return false;
        // A model object may be left from an earlier open(), so it is removed before the one for
        // this spec is created.
        specificPLC::destroyInstance();
        specificPLC *plc = specificPLC::createInstance(spec.model);
        // The uid refines the model: the QV rows keep "RZ30" as model and differ in the uid alone.
        if (plc && !uid.isEmpty())
            plc->setModel(spec.model, uid);
        return plc != nullptr;
    }
    // Fills in model and programs only; symbol tables, code mode and the rest keep the defaults of
    // ProjectSpec.
    ProjectSpec programs(const QString &model, const QStringList &names)
    {
        ProjectSpec spec;
        spec.model = model;
        spec.programs = names;
        return spec;
    }

private slots:
    // The tree's windows are of the kinds the application registers; a tree shown
    // without the MDI area asks them all the same.
    void init()
    {
        m_home = std::make_unique<tvtest::TempHome>();
        tv::treekinds::setSource(tv::wndkinds::treeSource());
    }
    void cleanup()
    {
        // Detached first, then the project is closed while its folder still exists; the temporary
        // home goes last.
        tv::treekinds::setSource(nullptr);
        // A test may fail before open() has created a project, so there may be none to close.
        if (project *p = project::instance()) {
            p->close();
            project::destroyInstance();
        }
        specificPLC::destroyInstance();
        m_home.reset();
    }

    // Lists the root's nodes per model in display order, without the closing "New Features", which
    // the test adds itself. "moduleChildren" stays empty for a model that has a module node
    // without children as well as for one that has no such node.
    void nodesPerModel_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("uid");
        QTest::addColumn<QString>("env"); // "-" leaves the variable unset
        QTest::addColumn<QStringList>("nodes");
        QTest::addColumn<QStringList>("moduleChildren");
        const QStringList common{"Program Block",
                                 "Symbol Table",
                                 "Component Monitoring Table",
                                 "Batch Monitoring Tables",
                                 "Cross Reference Table",
                                 "System Parameter",
                                 "Data Block"};
        const QStringList withModule =
            common + QStringList{"Module Config", "Communication Config"};
        const QStringList noModule = common + QStringList{"Communication Config"};
        QTest::newRow("RZ10") << "RZ10"
                              << ""
                              << "1" << noModule << QStringList();
        QTest::newRow("RZ20") << "RZ20"
                              << ""
                              << "1" << withModule << QStringList();
        // The extra nodes stand between "Data Block" and "Communication Config": RZ52 gets the
        // axis node, RZ60 the cam and EtherCat nodes too.
        QTest::newRow("RZ52") << "RZ52"
                              << ""
                              << "-"
                              << common + QStringList{"Axis config", "Module Config",
                                                      "Communication Config"}
                              << QStringList();
        QTest::newRow("RZ60") << "RZ60"
                              << ""
                              << "-"
                              << common + QStringList{"E-CAM Chart", "Axis config", "Module Config",
                                                      "EtherCat Config", "Communication Config"}
                              << QStringList();
        // The variable is set to "1" here and yet no children are expected: the uid has to be a
        // QV20-32 as well.
        QTest::newRow("QV30") << "RZ30"
                              << "QV series QV30-32"
                              << "1" << withModule << QStringList();
        // This uid loses the module node altogether, although the model is still RZ30.
        QTest::newRow("QV35-16") << "RZ30"
                                 << "QV series QV35-16"
                                 << "1" << noModule << QStringList();
        // The four QV20-32 rows differ in the variable only. Unset, "false" and "0" keep the
        // module node but leave it empty; "1" gives it both children.
        QTest::newRow("QV20-32 unset") << "RZ30"
                                       << "QV series QV20-32"
                                       << "-" << withModule << QStringList();
        QTest::newRow("QV20-32 1")
            << "RZ30"
            << "QV series QV20-32"
            << "1" << withModule << QStringList{"extension module", "BD module"};
        QTest::newRow("QV20-32 false") << "RZ30"
                                       << "QV series QV20-32"
                                       << "false" << withModule << QStringList();
        QTest::newRow("QV20-32 0") << "RZ30"
                                   << "QV series QV20-32"
                                   << "0" << withModule << QStringList();
    }
    // Sets the environment, opens a project and compares the nodes that the model has right after
    // its construction.
    void nodesPerModel()
    {
        QFETCH(QString, model);
        QFETCH(QString, uid);
        QFETCH(QString, env);
        QFETCH(QStringList, nodes);
        QFETCH(QStringList, moduleChildren);
        // Declared before the variable is touched, so that the old value comes back even when a
        // check leaves the function early.
        EnvGuard guard(kVisible);
        if (env == QLatin1String("-"))
            qunsetenv(kVisible);
        else
            qputenv(kVisible, env.toLatin1());
        // The variable has to be in place by now, since the nodes are compared without any later
        // refresh.
        QVERIFY(open(programs(model, {"MAIN"}), uid));
        ProjectTreeModel tree(QStringLiteral("Tree"));
        QCOMPARE(tree.rowCount(), 1);
        QCOMPARE(tree.columnCount(), 1);
        QCOMPARE(tree.rootItem()->text(), QStringLiteral("Tree"));
        // The release notes close the list on every model.
        QCOMPARE(childTexts(tree.rootItem()), nodes + QStringList{"New Features"});
        // All thirteen nodes exist, attached or not.
        for (int key = 100; key <= 112; ++key) {
            QVERIFY(tree.nodeItem(key));
            QCOMPARE(tree.nodeItem(key)->data(ProjectTreeModel::ItemTypeRole).toInt(), key);
        }
        QCOMPARE(childTexts(tree.nodeItem(ProjectTreeModel::ModuleConfigNode)), moduleChildren);
        // The extension item exists exactly where the module node has children, so code using it
        // has to expect null elsewhere.
        QCOMPARE(tree.extensionModuleItem() != nullptr, !moduleChildren.isEmpty());
    }

    // The stored order is mixed on purpose for the sorting: MAIN comes first, then the extensions
    // by number, the subroutines and the interrupts. "fileNames" is what goes back into the
    // project index.
    void programRows_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QStringList>("functionBlocks");
        QTest::addColumn<QStringList>("fileNames"); // as the project index gets them back
        const QStringList mixed{"MAIN", "INT_1", "SBR_0", "Extension_2", "Extension_1"};
        // RZ30 shows an interrupt with its event, so INT_1 becomes "INT_1(I001)" in the tree and
        // also in the names handed back.
        QTest::newRow("RZ30") << "RZ30" << mixed
                              << QStringList{"MAIN", "Extension_1", "Extension_2", "SBR_0",
                                             "INT_1(I001)"}
                              << QStringList()
                              << QStringList{"MAIN", "Extension_1", "Extension_2", "SBR_0",
                                             "INT_1(I001)"};
        // RZ50 shows interrupts without an event. The function block's suffix is taken off for
        // display, where it sits in a folder of its own, and is put back for the index.
        QTest::newRow("RZ50") << "RZ50" << mixed + QStringList{"FB_1####FunctionBlock###"}
                              << QStringList{"MAIN",  "Extension_1", "Extension_2",
                                             "SBR_0", "INT_1",       "Function Block"}
                              << QStringList{"FB_1"}
                              << QStringList{"MAIN",  "Extension_1", "Extension_2",
                                             "SBR_0", "INT_1",       "FB_1####FunctionBlock###"};
        // A name carrying the extension marker is left as it is: it gets no event name, although
        // it starts with "INT_", and it stands before the subroutines, where extension programs
        // go.
        QTest::newRow("RZ30 extension marker")
            << "RZ30" << QStringList{"MAIN", "INT_2###EXT_1###", "SBR_3"}
            << QStringList{"MAIN", "INT_2###EXT_1###", "SBR_3"} << QStringList()
            << QStringList{"MAIN", "INT_2###EXT_1###", "SBR_3"};
    }
    // Goes through the view, as the names for the index are asked from it, and checks the rows,
    // the function block list and the returned names of one loaded project.
    void programRows()
    {
        QFETCH(QString, model);
        QFETCH(QStringList, stored);
        QFETCH(QStringList, rows);
        QFETCH(QStringList, functionBlocks);
        QFETCH(QStringList, fileNames);
        QVERIFY(open(programs(model, stored)));
        ProjectTreeView view;
        view.loadProject(QStringLiteral("Tree"));
        ProjectTreeModel *tree = view.getModel();
        QCOMPARE(childTexts(tree->programBlockNode()), rows);
        // Function blocks are compared apart from the rows, because the program block shows only
        // their folder.
        QCOMPARE(textsOf(tree->functionBlockItems()), functionBlocks);
        QCOMPARE(tree->mainProgramItem()->data(ProjectTreeModel::ItemTypeRole).toInt(), 10100);
        QStringList files;
        view.getProgramFileNames(files);
        QCOMPARE(files, fileNames);
    }

    // Checks the proposed default names and the name checks on an RZ30 and then on an RZ50
    // project, whose interrupt names differ.
    void defaultNamesAndRepeats()
    {
        QVERIFY(open(programs("RZ30", {"MAIN", "SBR_0", "SBR_2", "INT_0", "INT_5"})));
        ProjectTreeModel rz30(QStringLiteral("Tree"));
        QCOMPARE(rz30.nextSubroutineName(), QStringLiteral("SBR_1")); // the gap
        // 0 and 5 are taken, so the lowest free number is 1; RZ30 adds the event, padded to three
        // digits.
        QCOMPARE(rz30.nextInterruptName(), QStringLiteral("INT_1(I001)"));
        // Extension programs count from 1 while subroutines and function blocks count from 0.
        QCOMPARE(rz30.nextExtensionName(), QStringLiteral("Extension_1"));
        QCOMPARE(rz30.nextFunctionBlockName(), QStringLiteral("FB_0"));
        bool repeat = false;
        // The first argument says what kind of name is checked and the result comes back through
        // the pointer. "main" matches MAIN, so case doesn't count.
        rz30.checkRepeatName(1, QStringLiteral("main"), &repeat);
        QVERIFY(repeat);
        rz30.checkRepeatName(1, QStringLiteral("sbr_2"), &repeat);
        QVERIFY(repeat);
        // repeat is still true from the check before, so this also shows that a free name writes
        // false.
        rz30.checkRepeatName(1, QStringLiteral("SBR_1"), &repeat);
        QVERIFY(!repeat);
        // I005 is the event name of INT_5(I005); INT_5 its short name.
        repeat = false;
        // On RZ30 an interrupt is found by either half of its text: "I005" and "INT_5" both hit
        // "INT_5(I005)".
        rz30.checkRepeatName(2, QStringLiteral("I005"), &repeat);
        QVERIFY(repeat);
        rz30.checkRepeatName(2, QStringLiteral("INT_5"), &repeat);
        QVERIFY(repeat);
        rz30.checkRepeatName(2, QStringLiteral("INT_6"), &repeat);
        QVERIFY(!repeat);
        // The spec names no symbol table, yet this one is taken; the project brings it along.
        rz30.checkRepeatName(5, QStringLiteral("symboltable_1"), &repeat);
        QVERIFY(repeat);
        // The same name counts as taken for kind 1 above, so the answer depends on the kind asked
        // for.
        rz30.checkRepeatName(7, QStringLiteral("MAIN"), &repeat);
        QVERIFY(!repeat);
        bool legal = false;
        rz30.checkLegal(QStringLiteral("Motor"), &legal);
        QVERIFY(!legal);
        // An interrupt is added by its number alone: "7" becomes "INT_7(I007)".
        rz30.addProgramItem(ProjectTreeModel::InterruptKind, QStringLiteral("7"));
        QCOMPARE(rz30.interruptItems().last()->text(), QStringLiteral("INT_7(I007)"));
        // Added in reverse order, so the row check below also covers the sorting.
        rz30.addProgramItem(ProjectTreeModel::ExtensionKind, QStringLiteral("Extension_2"));
        rz30.addProgramItem(ProjectTreeModel::ExtensionKind, QStringLiteral("Extension_1"));
        QCOMPARE(rz30.nextExtensionName(), QStringLiteral("Extension_3"));
        // A subroutine may not take an extension program's name, in any case, nor may an
        // extension be renamed to another's.
        for (const char *taken : {"Extension_1", "EXTENSION_2"}) {
            // Reset in each round, or the true of the first name would hide a miss on the second.
            repeat = false;
            rz30.checkRepeatName(1, QString::fromLatin1(taken), &repeat);
            QVERIFY2(repeat, taken);
        }
        rz30.checkRepeatName(1, QStringLiteral("Extension_3"), &repeat);
        QVERIFY(!repeat);
        QCOMPARE(childTexts(rz30.programBlockNode()).mid(0, 4),
                 QStringList({"MAIN", "Extension_1", "Extension_2", "SBR_0"}));
        QVERIFY(!rz30.isMainLastProgram());
        // The extension with the highest number counts as last, even though Extension_1 was added
        // after it.
        QVERIFY(rz30.isLastExtension(QStringLiteral("Extension_2")));
        QVERIFY(!rz30.isLastExtension(QStringLiteral("Extension_1")));
        // Called by hand to swap the project, the model object and the temporary home in mid-test.
        // cleanup() has to come first, because init() replaces the home that the open project lies
        // in.
        cleanup();
        init();

        QVERIFY(open(programs("RZ50", {"MAIN", "INT_0"})));
        ProjectTreeModel rz50(QStringLiteral("Tree"));
        QCOMPARE(rz50.nextInterruptName(), QStringLiteral("INT_1"));
        rz50.addProgramItem(ProjectTreeModel::InterruptKind, QStringLiteral("5"));
        QCOMPARE(rz50.interruptItems().last()->text(), QStringLiteral("INT_5"));
        // A bare number is enough for the check: "0" meets INT_0.
        rz50.checkRepeatName(2, QStringLiteral("0"), &repeat);
        QVERIFY(repeat);
        // The project has no function block yet; the next free name moving on to FB_1 shows that
        // the item was taken in.
        rz50.addProgramItem(ProjectTreeModel::FunctionBlockKind, QStringLiteral("FB_0"));
        QCOMPARE(rz50.nextFunctionBlockName(), QStringLiteral("FB_1"));
        rz50.checkRepeatName(9, QStringLiteral("fb_0"), &repeat);
        QVERIFY(repeat);
    }

    void symbolTablesAndInsertPosition()
    {
        ProjectSpec spec = programs("RZ60", {"MAIN"});
        spec.symbols = QStringList{"A", "GlobalSymbol"};
        QVERIFY(open(spec));
        ProjectTreeModel tree(QStringLiteral("Tree"));
        // MotContSymbol is not in the spec: the RZ60 tree adds it behind the stored tables.
        QCOMPARE(textsOf(tree.symbolTableItems()),
                 QStringList({"A", "GlobalSymbol", "MotContSymbol"}));
        tree.insertSymbolTableItem(QStringLiteral("B"));
        // B is put in behind A and ahead of GlobalSymbol, not at the end.
        QCOMPARE(childTexts(tree.nodeItem(ProjectTreeModel::SymbolTableNode)),
                 QStringList({"A", "B", "GlobalSymbol", "MotContSymbol"}));
        // The tracked list must take the new table at the same place as the rows, since both are
        // used to find tables.
        QCOMPARE(textsOf(tree.symbolTableItems()),
                 QStringList({"A", "B", "GlobalSymbol", "MotContSymbol"}));
        QVERIFY(tree.ethernetPort2Item()); // RZ60 has both Ethernet ports
        tree.retranslate();
        // No translation is loaded, so the text has to come back in English with its port number.
        QCOMPARE(tree.ethernetPort1Item()->text(), QStringLiteral("Ethernet Config1"));
    }

    // Builds, renames, removes and resets the blocks of an SFC project, which hang below MAIN as
    // "number:title" with three digits.
    void sfcBlocks()
    {
        ProjectSpec spec = programs("RZ30", {"MAIN"});
        spec.codeMode = 2;
        QVERIFY(open(spec));
        ProjectTreeModel tree(QStringLiteral("Tree"));
        // The spec lists no blocks, and the tree still has block 000.
        QCOMPARE(childTexts(tree.mainProgramItem()), QStringList({"000:Block"}));
        // Added as 3, 1, 2 to show that a block is placed by its number and not by the order of
        // the calls.
        tree.addSfcBlockItem(QStringLiteral("C"), 3);
        tree.addSfcBlockItem(QStringLiteral("A"), 1);
        tree.addSfcBlockItem(QStringLiteral("B"), 2);
        QCOMPARE(childTexts(tree.mainProgramItem()),
                 QStringList({"000:Block", "001:A", "002:B", "003:C"}));
        QCOMPARE(tree.nextSfcBlockNumber(), 4);
        // Renaming a block to its own name is no repeat; to another block's title it is.
        tree.setMenuIndex(tree.sfcBlockItems().at(1)->index());
        // Starts as true, so the check after it proves that the call writes false.
        bool repeat = true;
        tree.checkRepeatName(4, QStringLiteral("001:A"), &repeat);
        QVERIFY(!repeat);
        // Only the title counts: "009:B" collides with "002:B" in spite of the other number.
        tree.checkRepeatName(4, QStringLiteral("009:B"), &repeat);
        QVERIFY(repeat);
        // Given the program's index and not a block's, the call removes the blocks below it except
        // 000.
        tree.removeSfcBlock(tree.mainProgramItem()->index());
        QCOMPARE(childTexts(tree.mainProgramItem()), QStringList({"000:Block"}));
        QCOMPARE(tree.sfcBlockCount(), 1);
        tree.resetProgramItems(QStringList{"X", "Y"});
        // In an SFC project the names become blocks: 000 stays and X and Y are numbered from 001.
        QCOMPARE(childTexts(tree.mainProgramItem()), QStringList({"000:Block", "001:X", "002:Y"}));
        tree.removeAllSfcBlocks();
        // Unlike the removal above, this takes block 000 as well.
        QCOMPARE(tree.sfcBlockCount(), 0);
        QCOMPARE(tree.mainProgramItem()->rowCount(), 0);
    }

    // Syncing replaces the programs by a given list while MAIN and the function block folder stay;
    // a reset to an empty list leaves MAIN alone.
    void syncAndResetPrograms()
    {
        QVERIFY(open(programs("RZ50", {"MAIN", "Extension_1", "SBR_0", "SBR_1", "SBR_2", "INT_0",
                                       "FB_0####FunctionBlock###"})));
        ProjectTreeModel tree(QStringLiteral("Tree"));
        // The programs of an imported file: its extension program is no subroutine, and
        // the extension program it lacks (its window is gone) leaves the tree too.
        tree.syncProgramItems(QStringList{"MAIN", "Extension_2", "SBR_A", "INT_4", "INT_5"});
        QCOMPARE(textsOf(tree.subroutineItems()), QStringList({"SBR_A"}));
        QCOMPARE(textsOf(tree.interruptItems()), QStringList({"INT_4", "INT_5"}));
        QCOMPARE(textsOf(tree.extensionItems()), QStringList({"Extension_2"}));
        // The list names no function block, yet the folder remains; only a reset removes it.
        QCOMPARE(childTexts(tree.programBlockNode()),
                 QStringList({"MAIN", "Extension_2", "SBR_A", "INT_4", "INT_5", "Function Block"}));
        tree.syncProgramItems(QStringList{"MAIN", "Extension_1", "Extension_2", "SBR_A"});
        // INT_4 and INT_5 are gone because the new list lacks them, and Extension_1 comes in ahead
        // of the Extension_2 already there.
        QCOMPARE(childTexts(tree.programBlockNode()),
                 QStringList({"MAIN", "Extension_1", "Extension_2", "SBR_A", "Function Block"}));
        // A reset forgets the folder and the extension programs it removes.
        tree.resetProgramItems(QStringList());
        QCOMPARE(childTexts(tree.programBlockNode()), QStringList({"MAIN"}));
        QVERIFY(!tree.functionBlockFolder());
        QVERIFY(tree.extensionItems().isEmpty());
        QVERIFY(tree.functionBlockItems().isEmpty());
        // Without its folder a function block has no place to go, so the call adds nothing.
        tree.addProgramItem(ProjectTreeModel::FunctionBlockKind, QStringLiteral("FB_9"));
        QVERIFY(tree.functionBlockItems().isEmpty());
        // Numbering starts over at 1, so the removed extension programs no longer count.
        QCOMPARE(tree.nextExtensionName(), QStringLiteral("Extension_1"));
    }

    // Sends module events through the view's signal and checks the rows below the extension node,
    // then what clicks on the node and on a module open.
    void moduleEvents()
    {
        EnvGuard visible(kVisible);
        // A double click on a module writes this variable, so it needs restoring just like the one
        // that makes the nodes visible.
        EnvGuard slot(kSlot);
        qputenv(kVisible, "1");
        qunsetenv(kSlot);
        // Both the uid and the variable set above are needed for the extension node to exist.
        QVERIFY(open(programs("RZ30", {"MAIN"}), QStringLiteral("QV series QV20-32")));
        ProjectTreeView view;
        view.loadProject(QStringLiteral("Tree"));
        ProjectTreeModel *tree = view.getModel();
        QStandardItem *node = tree->extensionModuleItem();
        QVERIFY(node);
        // The checks below count from here, so they hold whatever rows the node starts with.
        const int before = node->rowCount();
        // A module row keeps its slot number in ItemTypeRole, where other items keep their kind.
        const auto slotsOf = [node] {
            QList<int> out;
            for (int r = 0; r < node->rowCount(); ++r)
                out << node->child(r)->data(ProjectTreeModel::ItemTypeRole).toInt();
            return out;
        };
        // Event 0 adds a module. The order 5, 1, 2 and then 3 puts rows at the end, at the front
        // and in the middle.
        for (int s : {5, 1, 2})
            emit view.extensionModuleModified(0, s, QStringLiteral("M%1").arg(s));
        emit view.extensionModuleModified(0, 3, QStringLiteral("M3"));
        QCOMPARE(node->rowCount(), before + 4);
        QCOMPARE(slotsOf().mid(before), QList<int>({1, 2, 3, 5}));
        // Slot 2 is already there, so the same event changes its text and adds no row.
        emit view.extensionModuleModified(0, 2, QStringLiteral("Renamed"));
        QCOMPARE(node->rowCount(), before + 4);
        QCOMPARE(childTexts(node).mid(before), QStringList({"M1", "Renamed", "M3", "M5"}));
        // Event 1 removes the module by its slot; the name isn't needed.
        emit view.extensionModuleModified(1, 3, QString());
        emit view.extensionModuleModified(1, 9, QString()); // no such slot
        emit view.extensionModuleModified(7, 1, QString()); // unknown event
        QCOMPARE(childTexts(node).mid(before), QStringList({"M1", "Renamed", "M5"}));

        QSignalSpy shows(&view, &ProjectTreeView::showMiddleWnd);
        // The rows are sorted by slot, so the last one is slot 5.
        QStandardItem *m5 = node->child(node->rowCount() - 1);
        view.onDoubleClick(m5->index());
        QCOMPARE(shows.count(), 1);
        // The window is asked for by the node's name and not by the module's "M5"; which module
        // was meant travels in the environment variable.
        QCOMPARE(shows.at(0).at(0).toString(), QStringLiteral("extension module"));
        QCOMPARE(shows.at(0).at(1).toInt(), 10);
        QCOMPARE(qgetenv(kSlot), QByteArray("5"));
        // A disabled item neither sets the slot nor opens a window.
        qunsetenv(kSlot);
        m5->setEnabled(false);
        view.onDoubleClick(m5->index());
        QCOMPARE(shows.count(), 1);
        QVERIFY(!qEnvironmentVariableIsSet(kSlot));
        // The nodes open their windows by a single click.
        view.onClick(node->index());
        // Child 1 of the module node is the BD module; child 0 is the extension module clicked
        // just before.
        view.onClick(tree->nodeItem(ProjectTreeModel::ModuleConfigNode)->child(1)->index());
        QCOMPARE(shows.count(), 3);
        QCOMPARE(shows.at(2).at(0).toString(), QStringLiteral("BD module"));
        QCOMPARE(shows.at(2).at(1).toInt(), 11);
        node->setEnabled(false);
        view.onClick(node->index());
        // Still the one double click and two single clicks from above: a disabled node adds none.
        QCOMPARE(shows.count(), 3);
    }

    // After a language change the module nodes say their names in the new language, and
    // every action opens its window by the name the node shows then: the node itself,
    // a module item made before the change and one made after it.
    void moduleNodesFollowTheLanguage()
    {
        EnvGuard visible(kVisible);
        EnvGuard slot(kSlot);
        qputenv(kVisible, "1");
        QVERIFY(open(programs("RZ30", {"MAIN"}), QStringLiteral("QV series QV20-32")));
        ProjectTreeView view;
        view.loadProject(QStringLiteral("Tree"));
        ProjectTreeModel *tree = view.getModel();
        QStandardItem *node = tree->extensionModuleItem();
        QVERIFY(node);
        QStandardItem *board = tree->nodeItem(ProjectTreeModel::ModuleConfigNode)->child(1);
        QVERIFY(board);
        // Made while the texts are English, so a name stored in the item now would be out of date
        // after the switch.
        emit view.extensionModuleModified(0, 1, QStringLiteral("M1"));
        // The module just added is the last row; taking it from the end leaves open how many rows
        // were there before.
        QStandardItem *before = node->child(node->rowCount() - 1);
        QSignalSpy shows(&view, &ProjectTreeView::showMiddleWnd);
        {
            tvtest::TranslationScope zh(1);
            QVERIFY(zh.loaded());
            const QString extension =
                QCoreApplication::translate("ProjectTreeModel", "extension module");
            const QString boards = QCoreApplication::translate("ProjectTreeModel", "BD module");
            // Were both texts equal, the checks below could not tell a translated name from an old
            // one.
            QVERIFY(extension != QLatin1String("extension module"));
            view.retranslate();
            QCOMPARE(node->text(), extension);
            QCOMPARE(board->text(), boards);
            // Made under the other language, as the counterpart of the item above; its own text is
            // the module name and isn't translated.
            emit view.extensionModuleModified(0, 2, QStringLiteral("M2"));
            QStandardItem *after = node->child(node->rowCount() - 1);
            QCOMPARE(after->text(), QStringLiteral("M2"));
            view.onClick(node->index());
            view.onDoubleClick(before->index());
            view.onDoubleClick(after->index());
            view.onClick(board->index());
            QCOMPARE(shows.count(), 4);
            // The first three requests come from the node and the two module items and carry the
            // extension name; the fourth comes from the board node.
            for (int i = 0; i < 3; ++i)
                QCOMPARE(shows.at(i).at(0).toString(), extension);
            QCOMPARE(shows.at(3).at(0).toString(), boards);
        }
        view.retranslate();
        QCOMPARE(node->text(), QStringLiteral("extension module"));
        // The item has lived through both switches and gives the English name again, so the name
        // is found at the time of the click.
        view.onDoubleClick(before->index());
        QCOMPARE(shows.last().at(0).toString(), QStringLiteral("extension module"));
    }

    // Each row names a node by the texts leading to it and the one signal a single click must
    // send. The arguments of showMiddleWnd are the title, the window kind and a third number that
    // is 0 except for function blocks.
    void clicks_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("codeMode");
        QTest::addColumn<QStringList>("path");
        QTest::addColumn<QString>("expected"); // "signal(args)" or "" for nothing
        const QStringList programsRz{"MAIN", "SBR_0", "Extension_1", "FB_1####FunctionBlock###"};
        // The empty path makes itemAt() return the root item.
        QTest::newRow("root") << "RZ30" << 0 << QStringList() << "";
        QTest::newRow("program RZ30")
            << "RZ30" << 0 << QStringList{"Program Block", "SBR_0"} << "showMiddleWnd(SBR_0,0,0)";
        // The same kind of node asks for window kind 8 here and for 0 on RZ30.
        QTest::newRow("program RZ50")
            << "RZ50" << 0 << QStringList{"Program Block", "MAIN"} << "showMiddleWnd(MAIN,8,0)";
        // In an SFC project MAIN only holds the blocks, so a click on it opens nothing; the block
        // below it does.
        QTest::newRow("program SFC") << "RZ30" << 2 << QStringList{"Program Block", "MAIN"} << "";
        QTest::newRow("sfc block")
            << "RZ30" << 2 << QStringList{"Program Block", "MAIN", "000:Block"}
            << "showMiddleWnd(000:Block,6,0)";
        QTest::newRow("folder") << "RZ50" << 0 << QStringList{"Program Block", "Function Block"}
                                << "";
        // The title is the shown "FB_1", without the suffix of the stored name.
        QTest::newRow("function block")
            << "RZ50" << 0 << QStringList{"Program Block", "Function Block", "FB_1"}
            << "showMiddleWnd(FB_1,8,10003)";
        QTest::newRow("node") << "RZ30" << 0 << QStringList{"Program Block"} << "";
        QTest::newRow("symbol") << "RZ30" << 0 << QStringList{"Symbol Table", "GlobalSymbol"}
                                << "showMiddleWnd(GlobalSymbol,1,0)";
        QTest::newRow("monitor") << "RZ30" << 0
                                 << QStringList{"Component Monitoring Table", "Watch"}
                                 << "showMiddleWnd(Watch,2,0)";
        QTest::newRow("cam") << "RZ60" << 0 << QStringList{"E-CAM Chart", "Cam1"}
                             << "showMiddleWnd(Cam1,7,0)";
        // The title sent is not the node's text: "Batch Monitoring Tables" asks for "Batch
        // Monitoring".
        QTest::newRow("batch") << "RZ30" << 0 << QStringList{"Batch Monitoring Tables"}
                               << "showMiddleWnd(Batch Monitoring,3,0)";
        QTest::newRow("cross") << "RZ30" << 0 << QStringList{"Cross Reference Table"}
                               << "showMiddleWnd(Cross Reference Table,4,0)";
        QTest::newRow("data block")
            << "RZ30" << 0 << QStringList{"Data Block"} << "showMiddleWnd(Data Block,5,0)";
        QTest::newRow("system parameter")
            << "RZ30" << 0 << QStringList{"System Parameter"} << "showSystemParameterDlg()";
        QTest::newRow("module config")
            << "RZ20" << 0 << QStringList{"Module Config"} << "showModuleConfigDlg()";
        QTest::newRow("ethercat") << "RZ60" << 0 << QStringList{"EtherCat Config"}
                                  << "showEtherCatConfigDlg()";
        QTest::newRow("new features")
            << "RZ30" << 0 << QStringList{"New Features"} << "showNewFeaturesDlg()";
        // The two port nodes differ: the first sends nothing, the second opens the dialog under
        // its own name.
        QTest::newRow("ethernet 1 RZ60")
            << "RZ60" << 0 << QStringList{"Communication Config", "Ethernet Config1"} << "";
        QTest::newRow("ethernet 2 RZ60")
            << "RZ60" << 0 << QStringList{"Communication Config", "Ethernet Config2"}
            << "showCommunicateConfigDlg(Ethernet Config2)";
        // Both ports have a child called "IP Config", so the signal adds the port number to tell
        // them apart.
        QTest::newRow("ip 2 RZ60")
            << "RZ60" << 0 << QStringList{"Communication Config", "Ethernet Config2", "IP Config"}
            << "showCommunicateConfigDlg(IP Config2)";
        QTest::newRow("ip 1 RZ60")
            << "RZ60" << 0 << QStringList{"Communication Config", "Ethernet Config1", "IP Config"}
            << "showCommunicateConfigDlg(IP Config1)";
    }
    // Opens one project that has the nodes of all rows, clicks the item and compares the text made
    // from the signals with the expected one.
    void clicks()
    {
        QFETCH(QString, model);
        QFETCH(int, codeMode);
        QFETCH(QStringList, path);
        QFETCH(QString, expected);
        ProjectSpec spec =
            programs(model, {"MAIN", "SBR_0", "Extension_1", "FB_1####FunctionBlock###"});
        spec.codeMode = codeMode;
        spec.monitors = QStringList{"Watch"};
        spec.cams = QStringList{"Cam1"};
        QVERIFY(open(spec));
        ProjectTreeView view;
        view.loadProject(QStringLiteral("Tree"));
        QStandardItem *item = itemAt(*view.getModel(), path);
        QVERIFY2(item, qPrintable(path.join('/')));
        // All signals write into this one list, so a wrong signal or an additional one fails the
        // comparison just like a missing one.
        QStringList got;
        connect(&view, &ProjectTreeView::showMiddleWnd, this, [&](QString t, int w, int p) {
            got << QStringLiteral("showMiddleWnd(%1,%2,%3)").arg(t).arg(w).arg(p);
        });
        connect(&view, &ProjectTreeView::showSystemParameterDlg, this,
                [&] { got << "showSystemParameterDlg()"; });
        connect(&view, &ProjectTreeView::showModuleConfigDlg, this,
                [&] { got << "showModuleConfigDlg()"; });
        connect(&view, &ProjectTreeView::showEtherCatConfigDlg, this,
                [&] { got << "showEtherCatConfigDlg()"; });
        connect(&view, &ProjectTreeView::showNewFeaturesDlg, this,
                [&] { got << "showNewFeaturesDlg()"; });
        connect(&view, &ProjectTreeView::showCommunicateConfigDlg, this,
                [&](QString t) { got << QStringLiteral("showCommunicateConfigDlg(%1)").arg(t); });
        // No row expects this signal; it is connected so that an unexpected one is noticed.
        connect(&view, &ProjectTreeView::showAxisConfigDlg, this, [&](QString t, int i) {
            got << QStringLiteral("showAxisConfigDlg(%1,%2)").arg(t).arg(i);
        });
        view.onClick(item->index());
        QCOMPARE(got, expected.isEmpty() ? QStringList() : QStringList{expected});
    }

    // Sends real mouse events to the viewport, unlike the other tests, which call onClick()
    // directly and so skip the choice of the button.
    void onlyTheLeftButtonClicks()
    {
        QVERIFY(open(programs("RZ30", {"MAIN", "SBR_0"})));
        ProjectTreeView view;
        view.resize(300, 500);
        view.loadProject(QStringLiteral("Tree"));
        view.show();
        // The item's place on the screen is only settled once the view is shown and laid out.
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QSignalSpy shows(&view, &ProjectTreeView::showMiddleWnd);
        const QModelIndex sbr = view.getModel()->subroutineItems().first()->index();
        // Scrolled first, because visualRect() depends on the scroll position and the click has to
        // land inside the viewport.
        view.scrollTo(sbr);
        const QPoint at = view.visualRect(sbr).center();
        QTest::mouseClick(view.viewport(), Qt::RightButton, {}, at);
        QTest::mouseClick(view.viewport(), Qt::MiddleButton, {}, at);
        QCOMPARE(shows.count(), 0);
        // The same point now counts, so the zero above was due to the buttons and not to a missed
        // item.
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(shows.count(), 1);
        QCOMPARE(shows.at(0).at(0).toString(), QStringLiteral("SBR_0"));
    }

    // Where nothing matches, the selection stays on MAIN, the item that is current after loading.
    void selection_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("selected"); // text of the current item afterwards
        QTest::newRow("program") << 0 << "SBR_0"
                                 << "SBR_0";
        // Kind 8 finds an ordinary program too, by its full text including the event.
        QTest::newRow("function-block kind, program") << 8 << "INT_1(I001)"
                                                      << "INT_1(I001)";
        QTest::newRow("monitor table") << 2 << "Watch"
                                       << "Watch";
        // Selecting compares case, unlike checkRepeatName().
        QTest::newRow("case matters") << 0 << "sbr_0"
                                      << "MAIN";
        // The table exists in the tree, but this kind doesn't move the selection.
        QTest::newRow("other kind") << 1 << "GlobalSymbol"
                                    << "MAIN";
        // Kind 6 looks for SFC blocks, and this project has none, so the program with that name
        // isn't taken instead.
        QTest::newRow("sfc kind without blocks") << 6 << "SBR_0"
                                                 << "MAIN";
    }
    void selection()
    {
        QFETCH(int, type);
        QFETCH(QString, title);
        QFETCH(QString, selected);
        ProjectSpec spec = programs("RZ30", {"MAIN", "SBR_0", "INT_1"});
        spec.monitors = QStringList{"Watch"};
        QVERIFY(open(spec));
        ProjectTreeView view;
        view.loadProject(QStringLiteral("Tree"));
        // Checked before the call, or the rows that expect MAIN afterwards would prove nothing.
        QCOMPARE(view.currentIndex().data().toString(), QStringLiteral("MAIN"));
        view.setItemSeled(type, 0, title);
        QCOMPARE(view.currentIndex().data().toString(), selected);
    }
};

// The main window saves the index lists from the tree: an unchanged project keeps them.
class TestProjectTreeSave : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { wstest::unregisterTestWindows(); }

    // The names are written in the form the tree hands back, with event and function block suffix,
    // since a plain "INT_1" on RZ30 would come back changed.
    void savesUnchanged_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("codeMode");
        QTest::addColumn<QStringList>("programs");
        QTest::addColumn<QStringList>("blocks");
        QTest::newRow("RZ30") << "RZ30" << 0
                              << QStringList{"MAIN", "Extension_1", "SBR_0", "SBR_3", "INT_1(I001)"}
                              << QStringList();
        QTest::newRow("RZ50") << "RZ50" << 0
                              << QStringList{"MAIN", "SBR_0", "INT_2", "FB_0####FunctionBlock###"}
                              << QStringList();
        // An SFC project keeps its blocks instead of programs.
        QTest::newRow("SFC") << "RZ30" << 2 << QStringList()
                             << QStringList{"000:Block", "001:Fill", "002:Drain"};
    }
    // Opens a project in the main window, saves it, opens it again and expects the five name lists
    // to be the same as at first.
    void savesUnchanged()
    {
        QFETCH(QString, model);
        QFETCH(int, codeMode);
        QFETCH(QStringList, programs);
        QFETCH(QStringList, blocks);
        shelltest::Shell shell;
        // The handler does nothing, so a failed connection is simply ignored during the test.
        communication::setConnectFailHandler([](int) {});
        wstest::registerTestWindows();
        MainWindow &w = shell.window();
        ProjectSpec spec;
        spec.model = model;
        spec.codeMode = codeMode;
        // The SFC row lists no programs, but the written file still gets MAIN; the opened project
        // must report none all the same.
        spec.programs = programs.isEmpty() ? QStringList{"MAIN"} : programs;
        spec.sfcBlocks = blocks;
        spec.monitors = QStringList{"Watch", "Pumps"};
        spec.symbols = QStringList{"SymbolTable_1", "Valves"};
        spec.cams = model == QLatin1String("RZ50") ? QStringList{"Cam1"} : QStringList();
        const QString path = shell.home().path("projects/Cell.tvp");
        QVERIFY(wstest::writeProject(path, spec));
        // Asks for project::instance() on each call and doesn't keep the pointer, because the
        // project is closed and opened between the two uses.
        const auto lists = [] {
            QStringList p, b, m, s, c;
            project *pr = project::instance();
            pr->programNames(p);
            pr->sfcBlockNames(b);
            pr->monitorTableNames(m);
            pr->symbolTableNames(s);
            pr->camTableNames(c);
            return QList<QStringList>{p, b, m, s, c};
        };
        QVERIFY(wstest::openProject(w, path));
        const QList<QStringList> opened = lists();
        // Compared with the row's own data first; two equal but wrong readings would satisfy the
        // later check alone.
        QCOMPARE(opened.at(0), programs);
        QCOMPARE(opened.at(1), blocks);
        QVERIFY(project::instance()->save());
        wstest::closeProject(w);
        // Reopening makes the second reading come from the saved file and not from lists still in
        // memory.
        QVERIFY(wstest::openProject(w, path));
        QCOMPARE(lists(), opened);
        // The tree answers the subroutine names that new blocks are counted by.
        QStringList subroutines;
        getSubroutineNames(subroutines);
        // Keeps the order of the row, so the order of the answer is checked too; the SFC row
        // expects an empty list.
        QStringList expected;
        for (const QString &p : programs)
            if (p.startsWith(QLatin1String("SBR_")))
                expected << p;
        QCOMPARE(subroutines, expected);
        wstest::closeProject(w);
    }

    // Draws a fully expanded RZ60 tree into a picture for looking at. It checks only that a file
    // was written, not what it shows.
    void projectTreePng()
    {
        shelltest::Shell shell;
        communication::setConnectFailHandler([](int) {});
        wstest::registerTestWindows();
        MainWindow &w = shell.window();
        w.resize(1024, 900);
        w.show();
        ProjectSpec spec;
        spec.model = QStringLiteral("RZ60");
        spec.programs =
            QStringList{"MAIN", "Extension_1", "SBR_0", "INT_0", "FB_0####FunctionBlock###"};
        spec.monitors = QStringList{"Watch"};
        spec.cams = QStringList{"Cam1"};
        const QString path = shell.home().path("projects/Cell.tvp");
        QVERIFY(wstest::writeProject(path, spec));
        QVERIFY(wstest::openProject(w, path));
        ProjectTreeView *view = w.projectTreeDock()->getTreeView();
        view->expandAll();
        QVERIFY(view->getModel());
        // Only for the picture: queued layout and paint settle (no check follows).
        QTest::qWait(tvtest::scaledMs(50));
        // Lies beside the test program and not in the temporary home, so it is still there after
        // the run; the next run overwrites it.
        const QString file =
            QDir(QCoreApplication::applicationDirPath()).filePath("project-tree.png");
        QVERIFY(w.projectTreeDock()->grab().save(file));
        QVERIFY(QFileInfo(file).size() > 0);
        wstest::closeProject(w);
    }
};

// Both classes are declared in this source file, so the moc file included below has to carry the
// meta-objects of both.
TV_TEST_CLASS(TestProjectTree)
TV_TEST_CLASS(TestProjectTreeSave)
#include "tst_projecttree.moc"
