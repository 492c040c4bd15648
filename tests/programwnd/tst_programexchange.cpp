// The program export file in the running program, reached from the project tree's
// Program Block menu: a refused file says why and changes nothing; a long import or
// export shows its progress, and Cancel leaves the project and the file as they were.
#include "../shell/shellfixture.h"

#include "actionedit.h"
#include "actionfile.h"
#include "actionladdertool.h"
#include "actionplc.h"
#include "actiongroups.h"
#include "insdialogs.h"
#include "instructionbaseclass.h"
#include "instructiondefinition.h"
#include "mainwindow.h"
#include "middlewin.h"
#include "outputdock.h"
#include "listtoladder.h"
#include "mdiwindowbase.h"
#include "programtableview.h"
#include "programtextedit.h"
#include "programwnd.h"
#include "projecttreedock.h"
#include "projecttreemodel.h"
#include "projecttreeview.h"
#include "scriptedinteraction.h"
#include "scriptedwaitprogress.h"
#include "temphome.h"
#include "testregistry.h"
#include "waitprogress.h"
#include "useraction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QShortcutEvent>
#include <QStandardItem>
#include <QTest>
#include <QTimer>

class TestProgramExchange : public QObject
{
    Q_OBJECT
    std::unique_ptr<shelltest::Shell> m_shell;
    int m_delay = 0;

    MainWindow &window() { return m_shell->window(); }
    ProjectTreeView &tree() { return *window().projectTreeDock()->getTreeView(); }
    programWnd *mainProgram()
    {
        return qobject_cast<programWnd *>(
            window().middleWin()->findWnd(WND_PROGRAM, QStringLiteral("MAIN")));
    }
    // The list lines of MAIN's ladder.
    QStringList mainLines() { return programLines(QStringLiteral("MAIN")); }
    // The list lines of a program's ladder.
    QStringList programLines(const QString &name)
    {
        QStringList lines;
        auto *p = qobject_cast<programWnd *>(window().middleWin()->findWnd(WND_PROGRAM, name));
        if (!p || !p->getTableView()->convertToStl(lines, false))
            return {QStringLiteral("<not convertible>")};
        QStringList instructions;
        for (const QString &line : qAsConst(lines))
            if (!line.startsWith(QLatin1String("//")))
                instructions << line.simplified();
        return instructions;
    }
    // Right click on Program Block with entry chosen from its menu and path from the
    // file dialog that follows.
    void chooseOnProgramBlock(tvtest::ScriptedInteraction &ui, const QString &entry,
                              const QString &path)
    {
        auto *model = qobject_cast<ProjectTreeModel *>(tree().model());
        QVERIFY(model);
        QStandardItem *root = model->rootItem();
        QModelIndex index;
        for (int r = 0; root && r < root->rowCount() && !index.isValid(); ++r)
            if (root->child(r)->text() == QLatin1String("Program Block"))
                index = root->child(r)->index();
        QVERIFY(index.isValid());
        ui.answerMenu(entry);
        ui.answerText(path);
        tree().setCurrentIndex(index);
        emit tree().customContextMenuRequested(tree().visualRect(index).center());
    }
    QString writeFile(const QString &name, const QByteArray &content)
    {
        const QString path = m_shell->home().path(QStringLiteral("source/") + name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(content) != content.size())
            return QString();
        return path;
    }
    // An export file of MAIN holding these instruction lines.
    static QByteArray exportOfMain(const QByteArray &body)
    {
        return "AllProgram\nProgram Title\nMAIN\nModeType:0\nrowCount:1\nNetwork Stl Start\n" +
               body + "Program Stl End\n";
    }
    // An export file of MAIN with rungs rungs, each "LD Xn" and "OUT Yn".
    static QByteArray exportFile(int rungs)
    {
        QByteArray body;
        for (int i = 0; i < rungs; ++i)
            body += QStringLiteral("LD X%1\nOUT Y%1\n").arg(i % 8).toLatin1();
        return exportOfMain(body);
    }

    // What MAIN's grid shows, a line per row: kind, network, note, visibility and each
    // cell's element and layout.
    QStringList layoutOfMain()
    {
        QStringList out;
        for (const ladderRow *row : mainProgram()->getTableView()->getNetworkData()->rows()) {
            QString line = QStringLiteral("%1 %2 %3 %4 |")
                               .arg(row->kind())
                               .arg(row->networkNumber())
                               .arg(row->note())
                               .arg(row->isVisible());
            for (int c = 0; c < ladderRow::kColumns; ++c) {
                const ladderCell *cell = row->cell(c);
                const instructionBaseClass *e = cell->element();
                line += QStringLiteral(" %1,%2,%3,%4")
                            .arg(cell->width())
                            .arg(cell->height())
                            .arg(cell->links())
                            .arg(cell->isCovered());
                if (e)
                    line += QStringLiteral(",%1:%2")
                                .arg(e->typeCode())
                                .arg(e->operands().join(QLatin1Char(' ')));
            }
            out << line;
        }
        return out;
    }
    // X5 typed with Ctrl+1 over the first contact of network 1, and Edit > Undo.
    void typeContact(bool undo)
    {
        programTableView *view = mainProgram()->getTableView();
        const int row = view->getNetworkData()->headerRowOf(1) + 1;
        const ladderCell *cell = view->getNetworkData()->cellAt(row, 1);
        QVERIFY(cell && cell->element());
        const QStringList was = cell->element()->operands();
        view->selectCell(row, 1);
        QCOMPARE(view->currentDataRow(), row);
        tvtest::ScriptedInteraction ui;
        ui.answerDialog([](QDialog *d) {
            auto *dlg = qobject_cast<addTouchSpotDlg *>(d);
            if (!dlg)
                return int(QDialog::Rejected);
            dlg->setText(QStringLiteral("X5"));
            return dlg->acceptLine() ? int(QDialog::Accepted) : int(QDialog::Rejected);
        });
        QAction *contact = window().actionLadder()->action(actionLadderTool::NormalOpen);
        QVERIFY(contact->isEnabled());
        QShortcutEvent press(contact->shortcut(), 0);
        QCoreApplication::sendEvent(contact, &press);
        QCOMPARE(ui.shown().size(), 1);
        cell = view->getNetworkData()->cellAt(row, 1);
        QVERIFY(cell && cell->element());
        QCOMPARE(cell->element()->operands(), QStringList{"X5"});
        if (undo) {
            TV_TRIGGER(window().actionEdit()->undoAction);
            cell = view->getNetworkData()->cellAt(row, 1);
            QVERIFY(cell && cell->element());
            QCOMPARE(cell->element()->operands(), was);
        }
    }
    // PLC > Compile All; MAIN's step list and count.
    void compileAll(QStringList &stl, int &steps)
    {
        tvtest::ScriptedInteraction ui;
        ui.answerButton(QMessageBox::No);
        TV_TRIGGER(window().actionPlc()->compileAllAction);
        QVERIFY2(window().outputDock()->messages().contains(QStringLiteral("Compile succeed .")),
                 qPrintable(window().outputDock()->messages().join(QLatin1Char('|'))));
        stl.clear();
        steps = 0;
        mainProgram()->getStlList(stl, steps);
    }

private slots:
    void initTestCase() { registerProgramWindow(); }
    void cleanupTestCase() { MiddleWin::setWndFactory(WND_PROGRAM, {}); }
    void init()
    {
        m_delay = tv::GuiWorkProgress::delayMs();
        m_shell = std::make_unique<shelltest::Shell>();
        const QString project = m_shell->home().path("projects/Line.tvp");
        QVERIFY(shelltest::makeProject(project));
        window().show();
        QVERIFY(m_shell->openThroughFileMenu(project));
        QVERIFY(mainProgram());
        mainProgram()->importProgram(1, QString(),
                                     {QStringLiteral("LD X7"), QStringLiteral("OUT Y7")});
        QCOMPARE(mainLines(), (QStringList{"LD X7", "OUT Y7"}));
    }
    void cleanup()
    {
        tv::GuiWorkProgress::setDelayMs(m_delay);
        {
            tvtest::ScriptedInteraction ui;
            ui.answerButton(QMessageBox::No);
            TV_TRIGGER(window().actionFile()->closeAction());
        }
        m_shell.reset();
    }

    void refusedImportSaysWhy_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("larger than the limit")
            << "large"
            << "The file %1 is 1024 MB, larger than the 32 MB a program export file may have.";
        const QString instructions("The file %1 holds more than 64000 instructions: the largest "
                                   "RZ30 program has 64000 steps, and every instruction takes "
                                   "one at least.");
        QTest::newRow("more lines than any controller takes") << "lines" << instructions;
        // Far beyond what this project's controller takes, though another model takes it.
        QTest::newRow("more lines than this project's controller takes")
            << "model lines" << instructions;
        // One instruction past the capacity, though fewer lines than twice as many.
        QTest::newRow("one instruction more than the controller takes")
            << "one step more" << instructions;
        QTest::newRow("more notes than an import takes")
            << "notes"
            << "The file %1 holds more than 128000 lines of text, more than an import into "
               "this project takes (twice the 64000 steps of the largest RZ30 program).";
        // The last line counts though no line break ends it.
        QTest::newRow("more notes than an import takes, no last line break")
            << "notes, no last line break"
            << "The file %1 holds more than 128000 lines of text, more than an import into "
               "this project takes (twice the 64000 steps of the largest RZ30 program).";
        QTest::newRow("missing") << "missing"
                                 << "The file %1 does not exist.";
        QTest::newRow("not an export file")
            << "garbage"
            << "The file is not a program export file, or it is damaged.";
        QTest::newRow("damaged block")
            << "damaged"
            << "The file is not a program export file, or it is damaged.";
    }
    void refusedImportSaysWhy()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        QString path;
        if (kind == QLatin1String("large")) {
            // A valid file grown to 1 GB (sparse: nothing is written).
            path = writeFile(QStringLiteral("large.pgm"), exportFile(2));
            QFile f(path);
            QVERIFY(f.resize(qint64(1024) * 1024 * 1024));
        } else if (kind == QLatin1String("lines")) {
            // Short lines, under the size limit; the empty ones and the line breaks of
            // DOS text are no program lines.
            const QByteArray body =
                QByteArray(1000, '\n') + "\r\n" + QByteArray("X\n").repeated(8192000);
            path = writeFile(QStringLiteral("lines.pgm"), exportOfMain(body));
        } else if (kind == QLatin1String("model lines")) {
            path = writeFile(QStringLiteral("model.pgm"),
                             exportOfMain(QByteArray("LD X0\n").repeated(128000)));
        } else if (kind == QLatin1String("one step more")) {
            path = writeFile(
                QStringLiteral("steps.pgm"),
                exportOfMain("// notes take no step\n" + QByteArray("LD X0\n").repeated(64001)));
        } else if (kind == QLatin1String("notes")) {
            path = writeFile(QStringLiteral("notes.pgm"),
                             exportOfMain(QByteArray("// a note\n").repeated(128001)));
        } else if (kind == QLatin1String("notes, no last line break")) {
            // 6 lines before the notes and the closing one: 128001 lines.
            path = writeFile(QStringLiteral("notes.pgm"),
                             exportOfMain(QByteArray("// a note\n").repeated(127994)).chopped(1));
        } else if (kind == QLatin1String("missing")) {
            path = m_shell->home().path("source/none.pgm");
        } else if (kind == QLatin1String("garbage")) {
            path = writeFile(QStringLiteral("garbage.pgm"), QByteArray("\x01\x02 not a program\n"));
        } else {
            path = writeFile(QStringLiteral("damaged.pgm"),
                             "AllProgram\nProgram Title\nMAIN\nNetwork Stl Start\nLD X0\n");
        }
        QVERIFY(!path.isEmpty());
        tvtest::ScriptedInteraction ui;
        chooseOnProgramBlock(ui, QStringLiteral("Import"), path);
        QCOMPARE(window().outputDock()->messages(),
                 (QStringList{"Import failed .", reason.contains("%1")
                                                     ? reason.arg(QDir::toNativeSeparators(path))
                                                     : reason}));
        QCOMPARE(mainLines(), (QStringList{"LD X7", "OUT Y7"}));
    }

    // A file right at the bounds is taken: as many instructions as the project's
    // controller has steps, counted over every program of the file (the lines between
    // two programs are none), or as many lines as an import takes.
    void largestImportTaken_data()
    {
        QTest::addColumn<int>("mainInstructions");
        QTest::addColumn<int>("subInstructions");
        QTest::addColumn<int>("notes");
        // RZ30: 64000 steps. The file's other lines: its first, and 5 before and 1 after the
        // lines of each program.
        QTest::newRow("as many instructions as steps, in two programs") << 32000 << 32000 << 0;
        QTest::newRow("as many lines as an import takes") << 2 << 0 << 128000 - 2 - 7;
    }
    void largestImportTaken()
    {
        QFETCH(int, mainInstructions);
        QFETCH(int, subInstructions);
        QFETCH(int, notes);
        const auto rungs = [](int instructions) {
            QStringList lines;
            for (int i = 0; i < instructions / 2; ++i)
                lines << QStringLiteral("LD X%1").arg(i % 8)
                      << QStringLiteral("OUT Y%1").arg(i % 8);
            return lines;
        };
        QList<QPair<QString, QStringList>> programs{
            {QStringLiteral("MAIN"), rungs(mainInstructions)}};
        for (int i = 0; i < notes; ++i)
            programs.first().second << QStringLiteral("// a note");
        if (subInstructions > 0)
            programs << qMakePair(QStringLiteral("SUB1"), rungs(subInstructions));
        const QByteArray content = shelltest::exchangeFile(QStringLiteral("AllProgram"), programs);
        QCOMPARE(content.count('\n'), notes ? 128000 : 64000 + 6 * 2 + 1);
        const QString path = writeFile(QStringLiteral("largest.pgm"), content);
        QVERIFY(!path.isEmpty());
        tvtest::ScriptedInteraction ui;
        chooseOnProgramBlock(ui, QStringLiteral("Import"), path);
        QCOMPARE(window().outputDock()->messages(), QStringList{"Import succeed ."});
        QCOMPARE(mainLines().mid(0, 2), (QStringList{"LD X0", "OUT Y0"}));
    }

    // Shown from the start here; Cancel pressed as soon as the box is up, or never.
    void importShowsProgress_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::newRow("runs to the end") << false;
        QTest::newRow("cancelled") << true;
    }
    void importShowsProgress()
    {
        QFETCH(bool, cancel);
        const QString path = writeFile(QStringLiteral("in.pgm"), exportFile(200));
        QVERIFY(!path.isEmpty());
        tv::GuiWorkProgress::setDelayMs(0);
        tvtest::ScriptedWaitProgress progress(cancel ? 0 : -1);
        tvtest::ScriptedInteraction ui;
        chooseOnProgramBlock(ui, QStringLiteral("Import"), path);
        QCOMPARE(progress.begins, QStringList{"Importing programs ..."});
        QCOMPARE(progress.ends, 1);
        if (cancel) {
            QCOMPARE(window().outputDock()->messages(), QStringList{"Import cancelled ."});
            QCOMPARE(mainLines(), (QStringList{"LD X7", "OUT Y7"}));
        } else {
            QCOMPARE(window().outputDock()->messages(), QStringList{"Import succeed ."});
            const QStringList lines = mainLines();
            QCOMPARE(lines.size(), 400);
            QCOMPARE(lines.mid(0, 4), (QStringList{"LD X0", "OUT Y0", "LD X1", "OUT Y1"}));
        }
    }

    // Lines written in any case and spacing become the same instruction each time they
    // come, however often one form repeats; a line that is no instruction keeps the
    // program as list and names its line.
    void importedLinesNormalized_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("kept");
        QTest::newRow("forms repeated")
            << QByteArray("ld x0\nout y0\nLD  X0\nOUT\tY0\nld x0\nout y0\nld x1\nout y0\n")
            << QStringList{"LD X0", "OUT Y0", "LD X0", "OUT Y0",
                           "LD X0", "OUT Y0", "LD X1", "OUT Y0"}
            << QString();
        QTest::newRow("bad line after repeats")
            << QByteArray("ld x0\nout y0\nld x0\nout y0\nOUTT Y4\nld x0\nout y0\n")
            << QStringList{"LD X7", "OUT Y7"}
            << "The program MAIN was kept as instruction list: Invalid ins: Line [5] OUTT Y4";
    }
    void importedLinesNormalized()
    {
        QFETCH(QByteArray, body);
        QFETCH(QStringList, lines);
        QFETCH(QString, kept);
        const QString path = writeFile(QStringLiteral("forms.pgm"), exportOfMain(body));
        QVERIFY(!path.isEmpty());
        tvtest::ScriptedInteraction ui;
        chooseOnProgramBlock(ui, QStringLiteral("Import"), path);
        const QStringList messages = window().outputDock()->messages();
        if (kept.isEmpty())
            QCOMPARE(messages, QStringList{"Import succeed ."});
        else
            QVERIFY2(messages.contains(kept), qPrintable(messages.join(QLatin1Char('|'))));
        // Kept as list, the ladder still holds the program it had.
        QCOMPARE(mainLines(), lines);
    }

    // A grid laid out from lines and not changed since keeps its rows through Compile All
    // when the lines come back the same; any change since (one undone too) lays it out
    // again. Either way the position stays, and the grid, the step list and the count are
    // those a new layout from the lines gives.
    void compileAllKeepsTheLayoutOfItsLines_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("kept");
        const QByteArray plain("LD X0\nAND M1\nLD X1\nAND M2\nORB\nOUT Y0\nLD X2\nOUT Y1\n"
                               "LD X3\nOR X4\nANI M5\nOUT Y2\n");
        const QByteArray noted("//first\nLD X0\nOUT Y0\n//second\nLD X1\nOR X2\nOUT Y1\n"
                               "//third\nLD X3\nAND X4\nOUT Y3\n");
        QTest::newRow("imported, no notes") << plain << "none" << true;
        QTest::newRow("imported, notes") << noted << "none" << true;
        QTest::newRow("typed") << noted << "typed" << false;
        QTest::newRow("typed and undone") << plain << "typed and undone" << false;
        QTest::newRow("notes, typed and undone") << noted << "typed and undone" << false;
        QTest::newRow("typed, compiled twice") << noted << "typed, compiled" << true;
    }
    void compileAllKeepsTheLayoutOfItsLines()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, change);
        QFETCH(bool, kept);
        const QString path = writeFile(QStringLiteral("lines.pgm"), exportOfMain(body));
        QVERIFY(!path.isEmpty());
        {
            tvtest::ScriptedInteraction ui;
            chooseOnProgramBlock(ui, QStringLiteral("Import"), path);
            QCOMPARE(window().outputDock()->messages(), QStringList{"Import succeed ."});
        }
        programTableView *view = mainProgram()->getTableView();
        QStringList stl;
        int steps = 0;
        if (change.startsWith(QLatin1String("typed"))) {
            typeContact(change == QLatin1String("typed and undone"));
            if (change == QLatin1String("typed, compiled"))
                compileAll(stl, steps);
        }
        const int row = view->getNetworkData()->headerRowOf(1) + 1;
        view->selectCell(row, 2);
        const QList<ladderRow *> before = view->getNetworkData()->rows();
        const QStringList layout = layoutOfMain();
        compileAll(stl, steps);
        QCOMPARE(view->getNetworkData()->rows() == before, kept);
        const QStringList compiled = layoutOfMain();
        if (kept)
            QCOMPARE(compiled, layout);
        QCOMPARE(view->currentDataRow(), row);
        QCOMPARE(view->currentDataColumn(), 2);
        QVERIFY(steps > 0);

        // Laid out anew from its lines after a change undone: the same grid, list and
        // count.
        const QList<ladderRow *> shown = view->getNetworkData()->rows();
        typeContact(true);
        QStringList again;
        int againSteps = 0;
        compileAll(again, againSteps);
        QVERIFY(view->getNetworkData()->rows() != shown);
        QCOMPARE(layoutOfMain(), compiled);
        QCOMPARE(again, stl);
        QCOMPARE(againSteps, steps);
    }

    // Cancel pressed while the programs are loaded, once the first of three is in: the
    // loaded one stays, the others are not made, and the dock says how many came in.
    void cancelWhileLoadingKeepsTheLoaded()
    {
        QByteArray file = "AllProgram\n";
        const char *const programs[] = {"MAIN", "SUB1", "SUB2"};
        for (int i = 0; i < 3; ++i)
            file += QStringLiteral("Program Title\n%1\nModeType:0\nrowCount:1\n"
                                   "Network Stl Start\nLD X%2\nOUT Y%2\nProgram Stl End\n")
                        .arg(QLatin1String(programs[i]))
                        .arg(i)
                        .toLatin1();
        const QString path = writeFile(QStringLiteral("three.pgm"), file);
        QVERIFY(!path.isEmpty());
        tv::GuiWorkProgress::setDelayMs(0);
        tvtest::ScriptedWaitProgress progress;
        progress.cancelAtProgress(1);
        tvtest::ScriptedInteraction ui;
        chooseOnProgramBlock(ui, QStringLiteral("Import"), path);
        using Report = QPair<int, int>;
        QCOMPARE(progress.reports, (QList<Report>{Report(0, 3), Report(1, 3)}));
        QCOMPARE(progress.ends, 1);
        QCOMPARE(window().outputDock()->messages(),
                 QStringList{"Import cancelled : 1 of 3 programs were imported ."});
        QCOMPARE(mainLines(), (QStringList{"LD X0", "OUT Y0"}));
        QVERIFY(!window().middleWin()->findWnd(WND_PROGRAM, QStringLiteral("SUB1")));
        QVERIFY(!window().middleWin()->findWnd(WND_PROGRAM, QStringLiteral("SUB2")));
    }

    // A large program keeps the event loop running while its ladder is laid out: Cancel
    // pressed then, by an event the loop delivers, leaves the program as it was.
    void cancelWhileLayingOutKeepsTheProgram()
    {
        const QString path = writeFile(QStringLiteral("large.pgm"), exportFile(20000));
        QVERIFY(!path.isEmpty());
        tv::GuiWorkProgress::setDelayMs(0);
        tvtest::ScriptedWaitProgress progress;
        // The networks are converted and their rows are being taken into the ladder: the
        // first network gave its rows, the list is not released yet.
        const auto layingOut = [this] {
            programWnd *p = mainProgram();
            QList<ladderBlock *> *networks = p ? p->getTextEdit()->convertedNetworks() : nullptr;
            return networks && networks->size() > 1 && networks->first()->rows.isEmpty();
        };
        int eventsWhileLayingOut = 0;
        QTimer probe;
        probe.setInterval(0);
        connect(&probe, &QTimer::timeout, this, [&] {
            if (!layingOut())
                return;
            ++eventsWhileLayingOut;
            progress.pressCancel();
        });
        probe.start();
        tvtest::ScriptedInteraction ui;
        chooseOnProgramBlock(ui, QStringLiteral("Import"), path);
        probe.stop();
        QVERIFY(eventsWhileLayingOut > 0);
        QCOMPARE(progress.ends, 1);
        QCOMPARE(window().outputDock()->messages(),
                 QStringList{"Import cancelled : 0 of 1 programs were imported ."});
        QCOMPARE(mainLines(), (QStringList{"LD X7", "OUT Y7"}));
        QVERIFY(mainProgram()->getTextEdit()->convertedNetworks()->isEmpty());
    }

    // A program without network lines converts all its rungs in one go: the event loop
    // keeps running then, and Cancel pressed while the lines convert stops it before any
    // network is made; the program stays as it was.
    void cancelWhileConvertingKeepsTheProgram()
    {
        const QString path = writeFile(QStringLiteral("rungs.pgm"), exportFile(20000));
        QVERIFY(!path.isEmpty());
        tv::GuiWorkProgress::setDelayMs(0);
        tvtest::ScriptedWaitProgress progress;
        const auto networks = [this]() -> QList<ladderBlock *> * {
            programWnd *p = mainProgram();
            return p ? p->getTextEdit()->convertedNetworks() : nullptr;
        };
        // The file is read and MAIN is being loaded: its lines are parsed and converted.
        // The event that shows MAIN's part begun is the one before: Cancel is looked at
        // right after it.
        int loading = 0;
        bool pressed = false;
        bool convertedAfterCancel = false;
        QTimer probe;
        probe.setInterval(0);
        connect(&probe, &QTimer::timeout, this, [&] {
            QList<ladderBlock *> *converted = networks();
            if (pressed) {
                convertedAfterCancel = convertedAfterCancel || (converted && !converted->isEmpty());
                return;
            }
            if (progress.reports.isEmpty() || !converted || !converted->isEmpty() || ++loading < 2)
                return;
            pressed = true;
            progress.pressCancel();
        });
        probe.start();
        tvtest::ScriptedInteraction ui;
        chooseOnProgramBlock(ui, QStringLiteral("Import"), path);
        probe.stop();
        QVERIFY(pressed);
        QVERIFY(!convertedAfterCancel);
        QCOMPARE(progress.ends, 1);
        QCOMPARE(window().outputDock()->messages(),
                 QStringList{"Import cancelled : 0 of 1 programs were imported ."});
        QCOMPARE(mainLines(), (QStringList{"LD X7", "OUT Y7"}));
        QVERIFY(networks()->isEmpty());
    }

    // Cancel pressed while a program new to the project is loaded takes it out again:
    // the tree, the project's programs and the windows are as before the import.
    void cancelRemovesTheProgramTheImportMade()
    {
        QStringList before;
        tree().getProgramNames(before);
        QVERIFY(!before.contains(QStringLiteral("SUB1")));
        QByteArray body;
        for (int i = 0; i < 20000; ++i)
            body += QStringLiteral("LD X%1\nOUT Y%1\n").arg(i % 8).toLatin1();
        const QString path = writeFile(QStringLiteral("sub.pgm"),
                                       "AllProgram\nProgram Title\nSUB1\nModeType:0\nrowCount:1\n"
                                       "Network Stl Start\n" +
                                           body + "Program Stl End\n");
        QVERIFY(!path.isEmpty());
        tv::GuiWorkProgress::setDelayMs(0);
        tvtest::ScriptedWaitProgress progress;
        // SUB1 is made and its lines are being loaded.
        bool pressed = false;
        QTimer probe;
        probe.setInterval(0);
        connect(&probe, &QTimer::timeout, this, [&] {
            if (pressed || !window().middleWin()->findWnd(WND_PROGRAM, QStringLiteral("SUB1")))
                return;
            pressed = true;
            progress.pressCancel();
        });
        probe.start();
        tvtest::ScriptedInteraction ui;
        chooseOnProgramBlock(ui, QStringLiteral("Import"), path);
        probe.stop();
        QVERIFY(pressed);
        QCOMPARE(window().outputDock()->messages(),
                 QStringList{"Import cancelled : 0 of 1 programs were imported ."});
        QStringList after;
        tree().getProgramNames(after);
        QCOMPARE(after, before);
        QVERIFY(!window().middleWin()->findWnd(WND_PROGRAM, QStringLiteral("SUB1")));
        QCOMPARE(mainLines(), (QStringList{"LD X7", "OUT Y7"}));
    }

    // A cancelled export writes nothing: the file keeps what it held. Cancel comes while
    // the programs are checked, or once they are written out.
    void cancelledExportKeepsTheFile_data()
    {
        QTest::addColumn<bool>("whileChecking");
        QTest::addColumn<QStringList>("boxes");
        QTest::newRow("while checking") << true << QStringList{"Compiling programs ..."};
        QTest::newRow("while exporting")
            << false << QStringList{"Compiling programs ...", "Exporting programs ..."};
    }
    void cancelledExportKeepsTheFile()
    {
        QFETCH(bool, whileChecking);
        QFETCH(QStringList, boxes);
        const QByteArray before("kept as it was\n");
        const QString path = writeFile(QStringLiteral("out.pgm"), before);
        QVERIFY(!path.isEmpty());
        tv::GuiWorkProgress::setDelayMs(0);
        tvtest::ScriptedWaitProgress progress;
        progress.cancelAtProgress(0, boxes.last());
        tvtest::ScriptedInteraction ui;
        chooseOnProgramBlock(ui, QStringLiteral("Export"), path);
        QCOMPARE(progress.begins, boxes);
        QCOMPARE(progress.ends, boxes.size());
        QCOMPARE(window().outputDock()->messages().last(), QString("Export cancelled ."));
        // The menu, then the file dialog only after the check.
        QCOMPARE(ui.shown().size(), whileChecking ? 1 : 2);
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), before);
    }

    // A blocked program's content is withheld from the export file, as its window
    // withholds it, and the dock names it; importing the file back, or another one,
    // neither removes nor replaces the blocked program.
    void blockedProgramStaysOutOfTheExchange_data()
    {
        QTest::addColumn<QString>("blocked");
        QTest::addColumn<QString>("open");
        QTest::newRow("subroutine") << "SUB1"
                                    << "MAIN";
        QTest::newRow("main program") << "MAIN"
                                      << "SUB1";
    }
    void blockedProgramStaysOutOfTheExchange()
    {
        QFETCH(QString, blocked);
        QFETCH(QString, open);
        const QString in =
            writeFile(QStringLiteral("in.pgm"),
                      shelltest::exchangeFile(QStringLiteral("AllProgram"),
                                              {{QStringLiteral("MAIN"), {"LD X7", "OUT Y7"}},
                                               {QStringLiteral("SUB1"), {"LD X1", "OUT Y1"}}}));
        QVERIFY(!in.isEmpty());
        tvtest::ScriptedInteraction ui;
        chooseOnProgramBlock(ui, QStringLiteral("Import"), in);
        QCOMPARE(window().outputDock()->messages(), QStringList{"Import succeed ."});
        const QStringList blockedLines = programLines(blocked);
        const QStringList openLines = programLines(open);
        QCOMPARE(blockedLines.size(), 2);
        QCOMPARE(openLines.size(), 2);
        ProgramWndOps *ops = programOps(window().middleWin()->findWnd(WND_PROGRAM, blocked));
        QVERIFY(ops);
        ops->setLockState(1);

        const QString out = m_shell->home().path(QStringLiteral("source/out.pgm"));
        chooseOnProgramBlock(ui, QStringLiteral("Export"), out);
        QStringList written;
        for (const QString &line : QString::fromLatin1(shelltest::bytesOf(out)).split('\n'))
            written << line.simplified();
        QVERIFY(written.contains(open));
        QVERIFY2(!written.contains(blocked), qPrintable(written.join(QLatin1Char('|'))));
        for (const QString &line : blockedLines)
            QVERIFY2(!written.contains(line), qPrintable(line));
        const QStringList dock = window().outputDock()->messages();
        QVERIFY2(dock.contains(
                     QStringLiteral("The program %1 is blocked and was left out of the export .")
                         .arg(blocked)),
                 qPrintable(dock.join(QLatin1Char('|'))));
        QCOMPARE(dock.last(), QStringLiteral("Export succeed ."));

        // The file back: the blocked program and its tree item stay.
        chooseOnProgramBlock(ui, QStringLiteral("Import"), out);
        QCOMPARE(window().outputDock()->messages(), QStringList{"Import succeed ."});
        QVERIFY(window().middleWin()->findWnd(WND_PROGRAM, blocked));
        QCOMPARE(programLines(blocked), blockedLines);
        QStringList names;
        tree().getProgramNames(names);
        QVERIFY2(names.contains(blocked), qPrintable(names.join(QLatin1Char('|'))));

        // Another file with both: the open program takes its block, the blocked one not.
        const QString other =
            writeFile(QStringLiteral("other.pgm"),
                      shelltest::exchangeFile(QStringLiteral("AllProgram"),
                                              {{QStringLiteral("MAIN"), {"LD X2", "OUT Y2"}},
                                               {QStringLiteral("SUB1"), {"LD X2", "OUT Y2"}}}));
        QVERIFY(!other.isEmpty());
        chooseOnProgramBlock(ui, QStringLiteral("Import"), other);
        QCOMPARE(
            window().outputDock()->messages(),
            (QStringList{
                "Import succeed .",
                QStringLiteral("The program %1 is blocked and was not imported .").arg(blocked)}));
        QCOMPARE(programLines(blocked), blockedLines);
        QCOMPARE(programLines(open), (QStringList{"LD X2", "OUT Y2"}));
    }

    // A program comment holding "||" comes back whole from the program's own export.
    void commentWithBarsComesBack()
    {
        const QString comment = QStringLiteral("Pump || valve|| line");
        mainProgram()->importProgram(1, comment,
                                     {QStringLiteral("LD X7"), QStringLiteral("OUT Y7")});
        QCOMPARE(mainProgram()->getTableView()->programComment(), comment);
        const QString path = m_shell->home().path(QStringLiteral("source/bars.pgm"));
        QDir().mkpath(QFileInfo(path).absolutePath());
        tvtest::ScriptedInteraction ui;
        chooseOnProgramBlock(ui, QStringLiteral("Export"), path);
        QCOMPARE(window().outputDock()->messages().last(), QString("Export succeed ."));
        mainProgram()->importProgram(1, QStringLiteral("other"),
                                     {QStringLiteral("LD X7"), QStringLiteral("OUT Y7")});
        chooseOnProgramBlock(ui, QStringLiteral("Import"), path);
        QCOMPARE(window().outputDock()->messages(), QStringList{"Import succeed ."});
        QCOMPARE(mainProgram()->getTableView()->programComment(), comment);
    }
};

TV_TEST_CLASS(TestProgramExchange)
#include "tst_programexchange.moc"
