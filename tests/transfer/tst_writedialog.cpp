// The PLC Write dialog without a link: which items each model gets, how the check boxes
// pull each other, the selection buttons, the capacity checks and the password and
// address slots.
#include "commonfunctions.h"
#include "parametersections.h"
#include "menuplcwritedialog.h"
#include "plc.h"
#include "project.h"
#include "scriptedinteraction.h"
#include "systemparameterrules.h"
#include "testregistry.h"
#include "transferprogressdlg.h"
#include "transfersources.h"
#include "transfertest.h"
#include "verifyresultdlg.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDataStream>
#include <QFile>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTreeWidget>

using transfertest::ProjectScope;
using W = MenuPLCWriteDialog;

namespace {

// Texts of the items under "PLC Data" that carry a check box, depth first.
QStringList boxTexts(const W &dlg)
{
    // Collects in pre-order: an item's text goes in before the walk enters its children, so a
    // group such as "COM0 Config" stands directly ahead of its leaves. A child without a widget in
    // column 2 is left out, but its children are still visited. The top-level item is only the
    // starting point and never appears in the list.
    QStringList out;
    std::function<void(QTreeWidgetItem *)> walk = [&](QTreeWidgetItem *item) {
        for (int i = 0; i < item->childCount(); ++i) {
            QTreeWidgetItem *c = item->child(i);
            if (dlg.tree()->itemWidget(c, 2))
                out << c->text(0);
            walk(c);
        }
    };
    walk(dlg.tree()->topLevelItem(0));
    return out;
}

// Packs several boxes into one string so that one comparison covers a whole group: "x" is ticked,
// "o" unticked, "-" a box the model does not have. A ticked, an unticked and an absent box in that
// order give "xo-", and the characters follow the order of the arguments.
QString states(const W &dlg, std::initializer_list<W::Box> boxes)
{
    QString s;
    for (W::Box b : boxes) {
        QCheckBox *c = dlg.checkBox(b);
        s += !c ? QLatin1Char('-') : c->isChecked() ? QLatin1Char('x') : QLatin1Char('o');
    }
    return s;
}

} // namespace

// Slots that need a project open a ProjectScope before they construct the dialog, as the tree
// depends on model and firmware version. Qt Test runs a slot ending in _data first and then calls
// its partner once for each row.
class TestWriteDialog : public QObject
{
    Q_OBJECT
private slots:
    void itemTree_data()
    {
        // The capacity is kept as text because it is compared with the label. The greyed column
        // drives three expectations at once: the Data Block and COM boxes are disabled, Select All
        // leaves them unticked, and the password item is hidden.
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QString>("capacity");
        QTest::addColumn<bool>("greyed");
        // These ten items open the list of every model here. The lists are compared whole and in
        // order, so the spelling has to be the one the tree shows, letter for letter.
        const QStringList head{"PLC PassWord", "PLC PassWord Login/Modify",
                               "Program",      "MAIN",
                               "Paramter",     "PLC Paramter",
                               "Annotation",   "COMMENT",
                               "Data Block",   "Data Storage"};
        // The two leaves repeated under each COM group; a row adds one "COMn Config" plus this
        // pair for each port of its model.
        const QStringList com{"Comm. Protocol", "MobusRtu Config"};
        QTest::newRow("RZ15") << "RZ15"
                              << "v1.07"
                              << head + QStringList{"COM0 Config"} + com +
                                     QStringList{"COM1 Config"} + com
                              << "8000" << false;
        // The one greyed row: the boxes still exist and are listed, they are only disabled. The
        // other tests use this model with v1.40, where the COM boxes react; a click() on a
        // disabled box would do nothing.
        QTest::newRow("RZ30 old firmware")
            << "RZ30"
            << "v1.20"
            << head + QStringList{"COM0 Config"} + com + QStringList{"COM1 Config"} + com +
                   QStringList{"COM2 Config"} + com +
                   QStringList{"Ethernet Config", "IP Config", "Ethernet TCP Config",
                               "Module Config", "Module Offline Config"}
            << "8000" << true;
        // The ports the model's own table lists: QV20 has COM0 and COM1.
        QTest::newRow("QV20") << "QV20"
                              << "v1.10"
                              << head + QStringList{"COM0 Config"} + com +
                                     QStringList{"COM1 Config"} + com +
                                     QStringList{"Ethernet Config", "IP Config",
                                                 "Ethernet TCP Config", "Module Config",
                                                 "Module Offline Config"}
                              << "8000" << false;
        QTest::newRow("RZ52") << "RZ52"
                              << "v1.10"
                              << head + QStringList{"COM0 Config"} + com +
                                     QStringList{"COM1 Config"} + com + QStringList{"COM2 Config"} +
                                     com +
                                     QStringList{
                                         "Ethernet Config",      "IP Config", "Ethernet TCP Config",
                                         "Axis Config",          "Note Info", "Module Config",
                                         "Module Offline Config"}
                              << "1024000" << false;
        // One COM port but two Ethernet groups, whose names carry the port number; models with a
        // single Ethernet port have names without one.
        QTest::newRow("RZ60") << "RZ60"
                              << "v1.10"
                              << head + QStringList{"COM0 Config"} + com +
                                     QStringList{"Ethernet Config1",
                                                 "IP Config1",
                                                 "Ethernet TCP Config1",
                                                 "Ethernet Config2",
                                                 "IP Config2",
                                                 "Ethernet TCP Config2",
                                                 "ECAM",
                                                 "ECAM Curve",
                                                 "Axis Config",
                                                 "Note Info",
                                                 "Module Config",
                                                 "Module Offline Config"}
                              << "4096000" << false;
    }
    void itemTree()
    {
        QFETCH(QString, model);
        QFETCH(QString, version);
        QFETCH(QStringList, items);
        QFETCH(QString, capacity);
        QFETCH(bool, greyed);
        ProjectScope scope(model, version);
        // The parameters must be in place before the dialog is built and its capacity label read.
        // The same 8000 is set for each row, yet RZ52 and RZ60 expect 1024000 and 4096000, so on
        // those models the label does not simply repeat this field.
        SystemParameter p;
        p.capacity = 8000;
        p.chunkCount = 2;
        p.commentPoints = 0;
        p.programSteps = 7000;
        specificPLC::instance()->setSystemParameter(p);
        W dlg(QStringLiteral("PLC Programma Write"), nullptr);
        // Compares order as well as content, so an item that moves to another group fails just
        // like a missing one.
        QCOMPARE(boxTexts(dlg), items);
        // Every name shows whole in the first column, the deepest ones with their indent.
        const QAbstractItemView *view = dlg.tree();
        // The hint is asked for through the base class pointer because QTreeView redeclares
        // sizeHintForColumn as protected, while it is public in QAbstractItemView.
        QVERIFY2(dlg.tree()->columnWidth(0) >= view->sizeHintForColumn(0),
                 qPrintable(QStringLiteral("%1 < %2")
                                .arg(dlg.tree()->columnWidth(0))
                                .arg(view->sizeHintForColumn(0))));
        QCOMPARE(dlg.capacityLabel()->text(), capacity);
        QCOMPARE(dlg.checkBox(W::DataBlockBox)->isEnabled(), !greyed);
        QCOMPARE(dlg.checkBox(W::Com0Modbus)->isEnabled(), !greyed);
        // No cam tables in the project: the cam boxes are greyed out.
        if (dlg.checkBox(W::CamBox))
            QVERIFY(!dlg.checkBox(W::CamBox)->isEnabled());
        // With 0 and an empty text the password item is still shown on current firmware; only the
        // greyed model hides it. The call comes before the selection modes, so they run with the
        // item in its final state.
        dlg.setPasswordInfo(0, QString());
        QCOMPARE(dlg.treeItem(W::PasswordBox)->isHidden(), greyed);

        // Mode 2 is Select All. It passes over disabled boxes, which is why the expectations below
        // depend on greyed and why the cam boxes stay "oo".
        dlg.applySelectionMode(2);
        QCOMPARE(dlg.selectionMode(), 2);
        QCOMPARE(states(dlg, {W::ProgramBox, W::MainBox, W::ParamBox, W::ParamLeaf,
                              W::AnnotationBox, W::AnnotationLeaf}),
                 QString("xxxxxx"));
        QCOMPARE(dlg.checkBox(W::DataBlockBox)->isChecked(), !greyed);
        QCOMPARE(dlg.checkBox(W::Com0Protocol)->isChecked(), !greyed);
        // Select All never includes the password: sending one has to be a choice of its own.
        QVERIFY(!dlg.checkBox(W::PasswordBox)->isChecked());
        if (dlg.checkBox(W::Ethernet1Box))
            QCOMPARE(states(dlg, {W::Ethernet1Box, W::Ip1Box, W::Modbus1Box}), QString("xxx"));
        if (dlg.checkBox(W::CamBox))
            QCOMPARE(states(dlg, {W::CamBox, W::CamLeaf}), QString("oo"));
        if (dlg.checkBox(W::ModuleBox))
            QCOMPARE(states(dlg, {W::ModuleBox, W::ModuleLeaf}), QString("xx"));

        // Mode 1 keeps program and parameters only. Run straight after mode 2, it also shows that
        // a mode replaces the selection and does not add to it: annotation and COM0 were eligible
        // for ticking before and must now be off.
        dlg.applySelectionMode(1);
        QCOMPARE(states(dlg, {W::ProgramBox, W::ParamBox, W::AnnotationBox, W::Com0Box}),
                 QString("xxoo"));
        // Mode 0 clears the boxes that both earlier modes had ticked.
        dlg.applySelectionMode(0);
        QCOMPARE(states(dlg, {W::ProgramBox, W::MainBox, W::ParamBox}), QString("ooo"));
    }

    // The user's clicks on one COM group: group box, first leaf, second leaf.
    void groupRules_data()
    {
        // The number is an offset from the group box, so a row reads as a sequence of clicks. The
        // result lists group, first leaf and second leaf after the last click.
        QTest::addColumn<QList<int>>("clicks"); // 0 group, 1 first leaf, 2 second leaf
        QTest::addColumn<QString>("result");
        QTest::newRow("group on") << QList<int>{0} << "xxx";
        QTest::newRow("group on, off") << QList<int>{0, 0} << "ooo";
        // A single leaf does not tick its group: the group box means that both leaves are chosen.
        QTest::newRow("one leaf") << QList<int>{1} << "oxo";
        QTest::newRow("both leaves") << QList<int>{1, 2} << "xxx";
        // The rule is not symmetric. The second click completes the group and ticks it; the third
        // unticks one leaf, which takes the group off, and the other leaf goes with it. So the
        // result is "ooo" and not "oox".
        QTest::newRow("both, then one off") << QList<int>{1, 2, 1} << "ooo";
        QTest::newRow("group on, second off") << QList<int>{0, 2} << "ooo";
    }
    void groupRules()
    {
        QFETCH(QList<int>, clicks);
        QFETCH(QString, result);
        ProjectScope scope(QStringLiteral("RZ30"), QStringLiteral("v1.40"));
        W dlg(QStringLiteral("PLC Programma Write"), nullptr);
        // Adding the offset relies on Com1Box, Com1Protocol and Com1Modbus being consecutive in
        // the enum; a value inserted between them would send the clicks to the wrong box. click()
        // is used because the boxes pull each other on a user's click, which setChecked() would
        // not imitate.
        for (int c : clicks)
            dlg.checkBox(W::Box(W::Com1Box + c))->click();
        QCOMPARE(states(dlg, {W::Com1Box, W::Com1Protocol, W::Com1Modbus}), result);
        // Clicks on one group leave the others alone.
        QCOMPARE(states(dlg, {W::Com0Box, W::Com2Box}), QString("oo"));
    }

    void pairsAndProgramSize()
    {
        ProjectScope scope(QStringLiteral("RZ30"), QStringLiteral("v1.40"));
        W dlg(QStringLiteral("PLC Programma Write"), nullptr);
        // The size is remembered but not shown yet: the label stays "0" as long as "Program" is
        // unticked, and 1234 appears once the click on MAIN has pulled "Program" on.
        dlg.setProgramSize(1234);
        QCOMPARE(dlg.programSizeLabel()->text(), QString("0"));
        dlg.checkBox(W::MainBox)->click();
        QCOMPARE(states(dlg, {W::ProgramBox, W::MainBox}), QString("xx"));
        QCOMPARE(dlg.programSizeLabel()->text(), QString("1234"));
        // Set from code, "Program" alone moves; the size follows it.
        dlg.checkBox(W::ProgramBox)->setChecked(false);
        // "MAIN" stays ticked, so the pulling hangs on the click, whereas the size label hangs on
        // the checked state of "Program" and drops back to "0".
        QCOMPARE(states(dlg, {W::ProgramBox, W::MainBox}), QString("ox"));
        QCOMPARE(dlg.programSizeLabel()->text(), QString("0"));
        dlg.checkBox(W::AnnotationLeaf)->click();
        QCOMPARE(states(dlg, {W::AnnotationBox, W::AnnotationLeaf}), QString("xx"));
        // From "xx" a click on the parent unticks both; the pair works in either direction, from
        // the leaf up and from the parent down.
        dlg.checkBox(W::AnnotationBox)->click();
        QCOMPARE(states(dlg, {W::AnnotationBox, W::AnnotationLeaf}), QString("oo"));
    }

    // Before Execute the dialog shows the count the download sends, the figure the write
    // itself checks against the capacity, not the number of listing lines.
    void programSizeIsTheDownloadCount_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("version");
        QTest::newRow("RZ30") << "RZ30"
                              << "v1.40";
        QTest::newRow("RZ52") << "RZ52"
                              << "v1.10";
    }
    // Reads the label first, then writes the program image and compares the label with what the
    // write arrived at. The order matters: read after the write, the label would no longer prove
    // what the user sees before Execute.
    void programSizeIsTheDownloadCount()
    {
        QFETCH(QString, model);
        QFETCH(QString, version);
        ProjectScope scope(model, version);
        tvtest::ScriptedInteraction ui;
        const QStringList listing{"LD X0", "OUT Y0", "LD X1", "MOV K5 D10", "FEND", "END"};
        // The constant pool hangs on the specificPLC singleton and is not tied to this dialog. It
        // is reset so that the listing, which has a constant of its own in K5, is counted from a
        // fresh start.
        specificPLC::instance()->constantPool()->reset();
        W dlg(QStringLiteral("PLC Programma Write"), nullptr);
        dlg.setExtensionBlockList(listing);
        // Passes 6, the number of lines. The label must not take this figure over once the listing
        // itself is known, which the last comparison with "6" checks.
        dlg.setProgramSize(int(listing.size())); // what the caller counts: lines
        // Mode 1 ticks "Program"; without it the label would read "0" whatever the size.
        dlg.applySelectionMode(1);
        const QString shown = dlg.programSizeLabel()->text();
        bool refused = true;
        QVERIFY(dlg.writeProgramImage(&refused));
        // writeProgramImage leaves its result in the work folder. The stream starts with two
        // strings, the key and the count, so the count can be compared with the label as text,
        // without conversion.
        QFile file(QDir(workFolder()).filePath(QStringLiteral("MachineCode.tmp")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QDataStream in(&file);
        QString key, count;
        in >> key >> count;
        QCOMPARE(key, QString("StartProgram"));
        // The write's own figure: steps, or on the RZ50 series the bytes of code, constants
        // and notes; on the other models it is the image's program count.
        QCOMPARE(shown, QString::number(dlg.programSize()));
        if (model == QLatin1String("RZ30"))
            QCOMPARE(shown, count);
        QVERIFY(shown != QString::number(listing.size()));
        // The program is well within the capacity, so the write must not have raised a message
        // box.
        QVERIFY(ui.messageTexts().isEmpty());
    }

    // The size headers stand apart and the buttons show their whole texts.
    void sizeHeadersAndButtonsReadable()
    {
        // Measures real geometry, so the dialog has to be shown and exposed first; before that the
        // layout has not given the labels and buttons their final sizes.
        ProjectScope scope(QStringLiteral("RZ30"), QStringLiteral("v1.40"));
        W dlg(QStringLiteral("PLC Programma Write"), nullptr);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QLabel *size = nullptr, *max = nullptr;
        // The labels are found by their text, so a change of wording in the dialog ends in the
        // check for null below and not in a crash.
        for (QLabel *l : dlg.findChildren<QLabel *>()) {
            if (l->text() == QLatin1String("Program Size (Step)"))
                size = l;
            else if (l->text() == QLatin1String("MAX Program Size (Step)"))
                max = l;
        }
        QVERIFY(size && max);
        const QFontMetrics fm(size->font());
        const int sizeText = fm.horizontalAdvance(size->text());
        const int maxText = fm.horizontalAdvance(max->text());
        // Where each text starts as drawn: centred or at the left of its label.
        const auto textStart = [](const QLabel *l, int text) {
            // A centred text starts after half of the free width: a label at x 100, 200 wide, with
            // a text of 80 starts at 100 + (200 - 80) / 2 = 160. Otherwise the text is taken to
            // start at the label's own x.
            return l->alignment() & Qt::AlignHCenter ? l->x() + (l->width() - text) / 2 : l->x();
        };
        const int sizeEnd = textStart(size, sizeText) + sizeText;
        const int maxStart = textStart(max, maxText);
        // Comparing label edges would not do, as a wide label may hold a short text. The gap
        // between the drawn texts has to be at least two spaces of the header's font.
        QVERIFY2(maxStart - sizeEnd >= fm.horizontalAdvance(QLatin1Char(' ')) * 2,
                 qPrintable(QStringLiteral("%1 %2").arg(sizeEnd).arg(maxStart)));
        // Hidden buttons are skipped because a layout gives them no space, so their width says
        // nothing. For the rest the size hint is the width needed for the whole text, and a
        // failure prints the text of the button concerned.
        for (QPushButton *b : dlg.findChildren<QPushButton *>()) {
            if (!b->isVisible())
                continue;
            QVERIFY2(b->width() >= b->sizeHint().width(), qPrintable(b->text()));
        }
    }

    void capacityChecks_data()
    {
        QTest::addColumn<int>("programSize");
        QTest::addColumn<int>("symbols");
        QTest::addColumn<bool>("programFits");
        QTest::addColumn<bool>("notesFit");
        // Both limits are inclusive: 8000 of 8000 steps and 50 notes still pass with a chunkCount
        // of 1, and one more of either is refused.
        QTest::newRow("equal") << 8000 << 50 << true << true;
        QTest::newRow("one over") << 8001 << 51 << false << false;
    }
    void capacityChecks()
    {
        QFETCH(int, programSize);
        QFETCH(int, symbols);
        QFETCH(bool, programFits);
        QFETCH(bool, notesFit);
        ProjectScope scope(QStringLiteral("RZ30"), QStringLiteral("v1.40"));
        SystemParameter p;
        p.capacity = 8000;
        p.chunkCount = 1;
        p.commentPoints = 0;
        p.programSteps = 8000;
        specificPLC::instance()->setSystemParameter(p);
        TransferSources sources;
        // Delivers one entry more than it counts: with symbols at 50 the lists hold 51 entries, n0
        // to n49 and an empty note. If empty notes counted, the "equal" row would be refused.
        sources.localSymbols = [symbols](QStringList &notes, QStringList &addresses) {
            for (int i = 0; i < symbols; ++i) {
                notes << QStringLiteral("n%1").arg(i);
                addresses << QStringLiteral("D%1").arg(i);
            }
            notes << QString(); // a symbol without a note does not count
            addresses << QStringLiteral("D999");
        };
        // Installed before the checks, as checkAnnotationCapacity counts what localSymbols
        // delivers.
        setTransferSources(sources);
        tvtest::ScriptedInteraction ui;
        W dlg(QStringLiteral("PLC Programma Write"), nullptr);
        // With System Parameter ticked, the project's own parameters decide, so the 8000 set above
        // is the limit; the argument true given to checkAnnotationCapacity matches this state.
        dlg.checkBox(W::ParamBox)->click();
        QCOMPARE(dlg.capacityLabel()->text(), QString("8000"));
        dlg.setProgramSize(programSize);
        QCOMPARE(dlg.checkProgramCapacity(), programFits);
        QCOMPARE(dlg.checkAnnotationCapacity(true), notesFit);
        // Built in the order in which the two checks ran. In the "equal" row the list stays empty,
        // so the comparison also proves that a passing check shows no message.
        QStringList expected;
        if (!programFits)
            expected << "Beyond the process capacity\nPlease add the program capacity or "
                        "delete some instructions";
        if (!notesFit)
            expected << "Unable to write is greater than the memory card capacity data. \nPlease "
                        "make sure the storage capacity of PLC parameter Settings.";
        QCOMPARE(ui.messageTexts(), expected);
    }

    // A project whose system parameter file was refused (the defaults apply): notes beyond
    // the capacity name that file only when System Parameter is ticked, as the
    // parameters that go down with the program are then the defaults; unticked, the
    // capacity is the controller's and the refusal is the plain one. A program beyond the
    // defaults' capacity names the file too.
    void annotationRefusalNamesRefusedParametersOnlyWhenTicked_data()
    {
        // The three flags are independent inputs, but the file is named in the message only if
        // System Parameter is ticked and the parameters were not set again; program merely selects
        // which check and which plain text are used.
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<bool>("program");
        QTest::addColumn<bool>("setSince"); // the parameters set again since the refusal
        QTest::newRow("System Parameter ticked") << true << false << false;
        QTest::newRow("System Parameter not ticked") << false << false << false;
        // The capacity shown is the defaults' too: a program beyond it is refused for them.
        QTest::newRow("program beyond the capacity") << true << true << false;
        // Set again, the parameters are the user's: a refusal no longer names the file.
        QTest::newRow("parameters set again") << true << false << true;
    }
    // Saves a damaged parameter section, has the PLC object refuse it, and then provokes a refusal
    // for capacity to see whether its text mentions that file.
    void annotationRefusalNamesRefusedParametersOnlyWhenTicked()
    {
        QFETCH(bool, ticked);
        QFETCH(bool, program);
        QFETCH(bool, setSince);
        ProjectScope scope(QStringLiteral("RZ30"), QStringLiteral("v1.40"));
        specificPLC *plc = specificPLC::instance();
        SystemParameter p;
        p.capacity = 8000;
        p.chunkCount = 1;
        p.commentPoints = 0;
        p.programSteps = 8000;
        plc->setSystemParameter(p);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        // Starts from a complete, valid list of texts and spoils one entry with letters, so the
        // refusal comes from that value and not from a missing or short file.
        QStringList texts = sysparam::sectionTexts(p, true);
        texts[12] = QStringLiteral("abc");
        QVERIFY(paramsections::writeSystemParameterSection(folder.path(), QString(), texts));
        QStringList read;
        QCOMPARE(plc->readSystemParameterSection(folder.path(), QString(), read),
                 paramsections::ReadResult::Refused);
        // The refusal is remembered by the PLC object beyond the read itself; the dialog's message
        // depends on this state, so the test stops here if it was not kept.
        QVERIFY(plc->keepsRefusedSystemParameters());
        if (setSince) {
            SystemParameter set;
            plc->getSystemParameter(set);
            set.chunkCount = 1;
            // Flips the value, 0 to 1 and anything else to 0, so the parameters set differ from
            // those just read whatever they held.
            set.commentPoints = set.commentPoints == 0 ? 1 : 0;
            plc->setSystemParameter(set);
        }
        int steps = 0, notes = 0;
        // Asked only after the refusal and the optional new setting, because both change which
        // capacity applies.
        plc->getPLCCapacity(steps, notes);
        // One above the larger of the two limits: a capacity of 50 gives 51 notes, one of 200
        // gives 201. The same symbols are therefore refused whether or not System Parameter is
        // ticked.
        const int symbols = qMax(notes, 50) + 1; // over either capacity
        TransferSources sources;
        sources.localSymbols = [symbols](QStringList &n, QStringList &addresses) {
            for (int i = 0; i < symbols; ++i) {
                n << QStringLiteral("n%1").arg(i);
                addresses << QStringLiteral("D%1").arg(i);
            }
        };
        setTransferSources(sources);
        tvtest::ScriptedInteraction ui;
        W dlg(QStringLiteral("PLC Programma Write"), nullptr);
        if (ticked)
            dlg.checkBox(W::ParamBox)->click();
        QCOMPARE(dlg.checkBox(W::ParamBox)->isChecked(), ticked);
        if (program) {
            // Takes the limit from the label so as not to assume the defaults' figure; a label of
            // 8000 leads to a program of 8001.
            dlg.setProgramSize(dlg.capacityLabel()->text().toInt() + 1);
            QVERIFY(!dlg.checkProgramCapacity());
        } else {
            QVERIFY(!dlg.checkAnnotationCapacity(ticked));
        }
        const QString plain =
            program ? QStringLiteral("Beyond the process capacity\nPlease add the program "
                                     "capacity or delete some instructions")
                    : QStringLiteral("Unable to write is greater than the memory card capacity "
                                     "data. \nPlease make sure the storage capacity of PLC "
                                     "parameter Settings.");
        // The lead carries the reason the PLC object kept, so the user reads why the file was
        // refused ahead of the plain message.
        const QString lead =
            QStringLiteral("The system parameters of this project could not be read when "
                           "it was opened (%1); the defaults apply in their place.\nPlease "
                           "set them again in System Parameter.\n")
                .arg(plc->systemParameterRefusal());
        // Exactly one message is expected: lead and plain text are joined in a single box and not
        // shown as two.
        QCOMPARE(ui.messageTexts(), QStringList{ticked && !setSince ? lead + plain : plain});
    }

    // Port 1's Modbus item alone: the connect port, the connection counts and the rows,
    // and no address section.
    void ethernetSections()
    {
        ProjectScope scope(QStringLiteral("RZ30"), QStringLiteral("v1.40"));
        specificPLC *plc = specificPLC::instance();
        // An address is set on purpose. Its absence from the file then follows from the unticked
        // box and not from there being nothing to write.
        plc->setIPAddress1({"192.168.1.10", "255.255.255.0", "192.168.1.1"});
        ModbusInfo row;
        row.slaveIp = QStringLiteral("192.168.1.20");
        row.mode = QStringLiteral("circle");
        row.function = QStringLiteral("Coil readout");
        row.trigger = QStringLiteral("M1");
        row.slaveRegister = QStringLiteral("7");
        row.dataLength = QStringLiteral("2");
        row.hostBuffer = QStringLiteral("D3");
        row.station = QStringLiteral("5");
        ProtocolConnections counts;
        // Four different counts, so that two swapped fields would show in the file.
        counts.master = 1;
        counts.slave = 2;
        counts.monitor = 3;
        counts.freeport = 4;
        plc->setProtocolConnections1(counts, {row});
        W dlg(QStringLiteral("PLC Programma Write"), nullptr);
        dlg.checkBox(W::Modbus1Box)->click();
        // One leaf alone leaves its group unticked, as with the COM groups, so the image has to go
        // by the leaves and not by the group box.
        QVERIFY(!dlg.checkBox(W::Ethernet1Box)->isChecked());
        QVERIFY(dlg.writeEthernetImage());
        QFile file(QDir(workFolder()).filePath(QStringLiteral("EthernetConfig.tmp")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QDataStream in(&file);
        QString key;
        // The port is stored as a 32-bit integer while everything after it is a string; reading in
        // another type or order would shift the rest of the stream.
        qint32 port = -1;
        in >> key >> port;
        QCOMPARE(key, QString("ConnectPort"));
        QCOMPARE(port, 0);
        QStringList texts;
        // Reads to the end without looking for particular keys, so an address section that slipped
        // in would turn up in the list and fail the comparison.
        while (!in.atEnd()) {
            QString t;
            in >> t;
            texts << t;
        }
        // The counts follow in the order master, slave, monitor, freeport. In the Modbus row the
        // words "circle" and "Coil readout" are written as the numbers "0" and "1", between the
        // slave's address and the trigger.
        QCOMPARE(texts,
                 QStringList({"Protocol connections info 1", "1", "2", "3", "4", "Modbus info 1",
                              "1", "192.168.1.20", "0", "1", "M1", "7", "2", "D3", "5"}));
    }

    void passwordAndAddressSlots()
    {
        ProjectScope scope(QStringLiteral("RZ60"), QStringLiteral("v1.10"));
        W dlg(QStringLiteral("PLC Programma Write"), nullptr);
        // This text marks the project as having a password but is not taken as a new controller
        // password; the ordinary text "abc" after it is.
        dlg.passWordChange(QStringLiteral("Urv_ViixXumo1"));
        QVERIFY(dlg.hasPassword());
        QVERIFY(dlg.newControllerPassword().isEmpty());
        dlg.passWordChange(QStringLiteral("abc"));
        QCOMPARE(dlg.newControllerPassword(), QString("abc"));

        // Stands in for the configured link, so the dialog can compare a reported address with the
        // one in use without a connection.
        tvlink::setEthernetTargetProvider([](QString &ip, int &port) {
            ip = QStringLiteral("192.168.1.2");
            port = 502;
        });
        // The flag is raised once for two replies. The first reply, with the flag up, fills port
        // 1; the second arrives without it being raised again and fills port 2. Since the first
        // address equals the link's target, the connect port becomes 1 and the second reply leaves
        // it so.
        dlg.setIpReadPending(true);
        dlg.onReadIpInfo({"Read IP Info", "192.168.1.2", "255.255.255.0", "192.168.1.1"});
        QCOMPARE(dlg.port1Address(), QString("192.168.1.2"));
        QCOMPARE(dlg.connectPort(), 1);
        dlg.onReadIpInfo({"Read IP Info", "10.0.0.7", "255.255.255.0", "10.0.0.1"});
        QCOMPARE(dlg.port2Address(), QString("10.0.0.7"));
        QCOMPARE(dlg.connectPort(), 1);
        // A reply of another form changes nothing but the flag.
        dlg.setIpReadPending(true);
        // Two entries where a full reply has four, so the address in it must not replace the one
        // already held for port 1.
        dlg.onReadIpInfo({"Read IP Info", "1.2.3.4"});
        QCOMPARE(dlg.port1Address(), QString("192.168.1.2"));
        // The provider is set for the whole process; an empty one takes the fixed address away
        // again for the tests that follow.
        tvlink::setEthernetTargetProvider({});

        // A project opened without its password never shows the password item.
        project::instance()->setPasswordLocked(true);
        dlg.setPasswordInfo(1, QStringLiteral("x"));
        QVERIFY(dlg.treeItem(W::PasswordBox)->isHidden());
    }

    // Artefact for review: the RZ60 dialog after Select All ("plc-write-rz60.png" beside
    // the test program; tests/transfer/screenshot.sh takes it under Xvfb).
    void screenshotRz60()
    {
        ProjectScope scope(QStringLiteral("RZ60"), QStringLiteral("v1.10"));
        W dlg(QStringLiteral("PLC Programma Write"), nullptr);
        // Shows in the picture only because Select All below ticks "Program"; the label would
        // otherwise stay at "0".
        dlg.setProgramSize(5120);
        dlg.applySelectionMode(2);
        dlg.setPasswordInfo(1, QStringLiteral("x"));
        dlg.show();
        // Waiting for exposure lets the layout settle before the picture is taken.
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QCOMPARE(dlg.programSizeLabel()->text(), QString("5120"));
        const QImage shot = dlg.grab().toImage();
        QVERIFY(shot.width() >= 800);
        const QString path = QDir(QCoreApplication::applicationDirPath())
                                 .filePath(QStringLiteral("plc-write-rz60.png"));
        QVERIFY(shot.save(path));
    }

    void progressWindow()
    {
        tvtest::ScriptedInteraction ui;
        WriteProjectChildDlg w(QStringLiteral("PLC Write"), nullptr);
        // The window counts what remains and shows what is done: total 1 with 1 remaining reads
        // "0/1", and 0 remaining reads "1/1".
        w.setTotalSteps(1);
        w.clearProgress();
        w.setRemainingSteps(1);
        QCOMPARE(w.stepLabel()->text(), QString("0/1"));
        // The value is about 5.5 and the bar shows 5: fractions are cut off, not rounded.
        w.setSubProgress(QString(), 0.55f * 10);
        QCOMPARE(w.subStepBar()->value(), 5);
        w.appendResultLine(QStringLiteral("a"));
        w.appendResultLine(QStringLiteral("b"));
        QCOMPARE(w.resultArea()->toPlainText(), QString("a\nb\n"));
        // Close in the middle asks; No keeps the window.
        w.show();
        // The answer is laid down before the call that asks, since the question is answered from
        // inside closeChildSlot.
        ui.answerButton(QMessageBox::No);
        w.closeChildSlot();
        QVERIFY(w.isVisible());
        QCOMPARE(ui.messageTexts(),
                 QStringList{"The write process is not completed yet. Does it close the write "
                             "process?"});
        // With no step left, closing asks nothing; the message count stays at the one question
        // from before.
        w.setRemainingSteps(0);
        QCOMPARE(w.stepLabel()->text(), QString("1/1"));
        w.closeChildSlot();
        QVERIFY(!w.isVisible());
        QCOMPARE(ui.messageTexts().size(), 1);
    }

    // Escape and the title bar's close button end a download as the Close button does:
    // in the middle they ask first, and No keeps the window and the download. A close by
    // the program (the run's end) asks nothing.
    void progressWindowClosedOtherwiseAsks_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Escape") << true;
        QTest::newRow("title bar") << false;
    }
    void progressWindowClosedOtherwiseAsks()
    {
        QFETCH(bool, escape);
        tvtest::ScriptedInteraction ui;
        WriteProjectChildDlg w(QStringLiteral("PLC Write"), nullptr);
        // One of two steps remains throughout this test, so each close happens in the middle of a
        // run and only the way of closing differs.
        w.setTotalSteps(2);
        w.clearProgress();
        w.setRemainingSteps(1);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Needs the window to have been shown: the title bar case uses windowHandle(), which
        // exists only once the native window has been created.
        const auto closeAsUser = [&w, escape] {
            if (escape) {
                QTest::keyClick(&w, Qt::Key_Escape);
                return;
            }
            // What the title bar's button does: a close event to the window.
            QCloseEvent close;
            // Sent to the window handle and not to the widget, which is the way a close from the
            // window system arrives. w.close() further down is the program's own close, and the
            // window has to tell the two apart.
            QCoreApplication::sendEvent(w.windowHandle(), &close);
        };
        ui.answerButton(QMessageBox::No);
        closeAsUser();
        QVERIFY(w.isVisible());
        QCOMPARE(ui.messageTexts(),
                 QStringList{"The write process is not completed yet. Does it close the write "
                             "process?"});
        ui.answerButton(QMessageBox::Yes);
        closeAsUser();
        QVERIFY(!w.isVisible());
        QCOMPARE(ui.messageTexts().size(), 2);
        // The window is shown again with a step still open, so the missing question is due to who
        // closes it and not to the run being finished. The count stays at 2.
        w.show();
        w.close();
        QVERIFY(!w.isVisible());
        QCOMPARE(ui.messageTexts().size(), 2);
    }
};

// The last verification's outcome table.
class TestVerifyResult : public QObject
{
    Q_OBJECT
private slots:
    void rows_data()
    {
        // The flags are bits: 1 for the program, 2 for the configuration, 3 for both. An empty
        // row1 means that the second table row has no cells filled.
        QTest::addColumn<int>("flags");
        QTest::addColumn<QStringList>("row0");
        QTest::addColumn<QStringList>("row1");
        // Without anything compared the table is not left blank: row 0 gets its number and "NULL"
        // in the other four columns.
        QTest::newRow("nothing compared")
            << 0 << QStringList{"0", "NULL", "NULL", "NULL", "NULL"} << QStringList();
        QTest::newRow("program") << 1 << QStringList{"0", "Program File", "Main", "Main", "fit"}
                                 << QStringList();
        // Rows are filled from the top: the configuration alone takes row 0 with number 0, and
        // moves to row 1 only if the program is there as well.
        QTest::newRow("configuration only")
            << 2 << QStringList{"0", "Config File", "Config", "Config", "inconformity"}
            << QStringList();
        QTest::newRow("both") << 3 << QStringList{"0", "Program File", "Main", "Main", "fit"}
                              << QStringList{"1", "Config File", "Config", "Config",
                                             "inconformity"};
    }
    void rows()
    {
        QFETCH(int, flags);
        QFETCH(QStringList, row0);
        QFETCH(QStringList, row1);
        verifyResultDlg dlg(QStringLiteral("Last Verify result"), nullptr);
        // Fills both rows with other texts first, so that clearResults has something to remove and
        // any leftover would show up in the comparisons below.
        dlg.setResults(3, QStringLiteral("x"), QStringLiteral("y"));
        dlg.clearResults();
        // Clearing removes the cells but keeps the three rows, so item() returns null while the
        // row count is unchanged.
        QCOMPARE(dlg.table()->rowCount(), 3);
        QVERIFY(!dlg.table()->item(0, 0));
        dlg.setResults(flags, QStringLiteral("fit"), QStringLiteral("inconformity"));
        // Stops at the first missing cell, so an unfilled row gives an empty list, which is what
        // the data rows expect for row1.
        auto row = [&](int r) {
            QStringList out;
            for (int c = 0; c < 5 && dlg.table()->item(r, c); ++c)
                out << dlg.table()->item(r, c)->text();
            return out;
        };
        QCOMPARE(row(0), row0);
        QCOMPARE(row(1), row1);
        // Row 0 is filled for each value of the flags, so its outcome cell can be read here
        // without a check for null.
        QCOMPARE(dlg.table()->item(0, 4)->textAlignment(), int(Qt::AlignCenter));
    }

    void modelField_data()
    {
        // The field shows what follows the slash in the identifier, "QV35-16" for "QV
        // series/QV35-16"; without a slash the whole text is shown.
        QTest::addColumn<QString>("uid");
        QTest::addColumn<QString>("shown");
        QTest::newRow("QV") << "QV series/QV35-16"
                            << "QV35-16";
        QTest::newRow("no slash") << "RZ30"
                                  << "RZ30";
    }
    void modelField()
    {
        QFETCH(QString, uid);
        QFETCH(QString, shown);
        ProjectScope scope(QStringLiteral("RZ30"), QStringLiteral("v1.40"));
        // Runs after the ProjectScope so that this path and identifier replace those of the scope.
        // The project field is expected to show the file name without folder and suffix, hence
        // "Sample".
        project::instance()->initProject(QStringLiteral("/tmp/x/Sample.tvp"),
                                         QStringLiteral("RZ30"), 0, QStringLiteral("32"), uid);
        verifyResultDlg dlg(QStringLiteral("Last Verify result"), nullptr);
        // Takes its texts from the current project and shows the window itself, so the project has
        // to be initialised before this call.
        dlg.showForCurrentProject();
        QVERIFY(dlg.isVisible());
        QCOMPARE(dlg.modelField()->text(), shown);
        QCOMPARE(dlg.projectField()->text(), QString("Sample"));
    }
};

// The classes are declared with Q_OBJECT in a .cpp file, so their moc output has to be included
// here, after both definitions; without it their meta-objects would be missing at link time.
TV_TEST_CLASS(TestWriteDialog)
TV_TEST_CLASS(TestVerifyResult)
#include "tst_writedialog.moc"
