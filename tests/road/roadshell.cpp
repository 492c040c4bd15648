/*
 * Drives the real main window against an emulator on a local port: it creates a project, types
 * ladder lines with key events, transfers the program through the menu and reads MAIN back as
 * text. A RoadShell has to exist first, because its constructor starts the emulator and points the
 * link at it; newProject then supplies the MAIN window that the typing and reading helpers look
 * up. MAIN can be a program window or a function block window, and the helpers choose their path
 * by which one is found.
 */
#include "roadshell.h"

#include "actionfile.h"
#include "actiongroups.h"
#include "actionplc.h"
#include "communication.h"
#include "fbcodearea.h"
#include "fbcontentframe.h"
#include "fblistitem.h"
#include "fbprogramwnd.h"
#include "codeareamodel.h"
#include "instructionbaseclass.h"
#include "instructiondefinition.h"
#include "ladderdata.h"
#include "linksettings.h"
#include "mainwindow.h"
#include "menuplcwritedialog.h"
#include "middlewin.h"
#include "newprojectdlg.h"
#include "optionsetdlg.h"
#include "outputdock.h"
#include "plc.h"
#include "programtableview.h"
#include "programwnd.h"
#include "project.h"
#include "readprojectdlg.h"
#include "tcpemulator.h"
#include "temphome.h"
#include "useraction.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTest>

using shelltest::buttonOf;
using shelltest::waitClosed;

namespace roadtest {

// Gives null when MAIN is not a programWnd, which callers use to tell the two kinds of project
// apart.
programWnd *mainProgram(MainWindow &w)
{
    return qobject_cast<programWnd *>(w.middleWin()->findWnd(WND_PROGRAM, QStringLiteral("MAIN")));
}

fbProgramWnd *mainBlock(MainWindow &w)
{
    return qobject_cast<fbProgramWnd *>(
        w.middleWin()->findWnd(WND_FUNCTION_BLOCK, QStringLiteral("MAIN")));
}

namespace {

// The instructions of MAIN's networks, as the compile lists them.
QStringList blockList(fbProgramWnd *b)
{
    QStringList lines;
    // A failed conversion yields a marker line, so it can't be mistaken for an empty program.
    if (!b->contentFrame()->toInstructionList(lines))
        return {QStringLiteral("<does not convert>")};
    QStringList out;
    // The NET_DIV lines are left out and runs of spaces collapsed, so "LD   X0" becomes "LD X0",
    // the same form programList gives for a ladder window.
    for (const QString &line : qAsConst(lines))
        if (!line.startsWith(QLatin1String("NET_DIV")))
            out << line.simplified();
    return out;
}

} // namespace

QStringList programList(MainWindow &w)
{
    programWnd *p = mainProgram(w);
    if (!p && mainBlock(w))
        return blockList(mainBlock(w));
    // A missing window and a code mode other than 0 both give this marker.
    if (!p || p->getCodeMode() != 0)
        return {QStringLiteral("<not ladder>")};
    QStringList lines;
    if (!p->getTableView()->convertToStl(lines, false))
        return {QStringLiteral("<does not convert>")};
    QStringList out;
    for (const QString &line : lines) {
        const QString simple = line.simplified();
        if (!simple.isEmpty() && !simple.startsWith(QLatin1String("//")))
            out << simple;
    }
    return out;
}

// Compares the mnemonic and operands joined by single spaces, so the line has to be written in
// that exact form, such as "LD X0". The match is case-sensitive.
static bool isLine(const instructionBaseClass *e, const QString &line)
{
    return e && e->definition() &&
           (QStringList{e->definition()->mnemonic()} + e->operands()).join(' ') == line;
}

// Searches row by row, left to right, and returns the first match, so of two equal instructions
// the upper one is found. Null means that no element matches or that there is no grid.
instructionBaseClass *elementOf(MainWindow &w, const QString &line)
{
    if (fbProgramWnd *b = mainBlock(w)) {
        for (const auto &n : b->contentFrame()->body().networks)
            for (int r = 0; r < n->grid->rowCount(); ++r)
                for (int c = 0; c < CodeAreaModel::kColumns; ++c)
                    if (const codeAreaCell *cell = n->grid->cellAt(r, c))
                        if (isLine(cell->element(), line))
                            return cell->element();
        return nullptr;
    }
    programWnd *p = mainProgram(w);
    ladderData *grid = p && p->getTableView() ? p->getTableView()->getNetworkData() : nullptr;
    if (!grid)
        return nullptr;
    for (int r = 0; r < grid->rowCount(); ++r)
        for (int c = 0; c < ladderRow::kColumns; ++c)
            if (const ladderCell *cell = grid->cellAt(r, c))
                if (instructionBaseClass *e = cell->element())
                    if (e->definition() &&
                        (QStringList{e->definition()->mnemonic()} + e->operands()).join(' ') ==
                            line)
                        return e;
    return nullptr;
}

// Success is read from the output dock's messages. The size label is copied while the write dialog
// is still there, and shownSize may be null when the caller doesn't need it.
bool writeThroughMenu(MainWindow &w, QString *shownSize)
{
    transferThroughMenu<MenuPLCWriteDialog>(w.actionPlc()->writeAction,
                                            [shownSize](MenuPLCWriteDialog *write) {
                                                if (shownSize)
                                                    *shownSize = write->programSizeLabel()->text();
                                            });
    return w.outputDock()->messages().contains(QStringLiteral("Download succeed ."));
}

bool readThroughMenu(MainWindow &w)
{
    transferThroughMenu<readProjectDlg>(w.actionPlc()->readAction);
    return w.outputDock()->messages().contains(QStringLiteral("Upload succeed ."));
}

RoadShell::RoadShell()
    : m_fast(std::make_unique<linktest::FastTimings>())
    , m_controller(std::make_unique<tvemu::Controller>())
    , m_server(std::make_unique<tvemu::TcpEmulator>(m_controller.get()))
{
    // The server has to be started before its port is read below for the link's target.
    m_server->start();
    PLC::setLibraryFolder(linktest::realLibraryFolder());
    m_shell = std::make_unique<shelltest::Shell>();
    // On screen, as the user has it.
    m_shell->window().resize(1280, 800);
    m_shell->window().show();
    const quint16 port = m_server->port();
    // The provider captures the port by value, so it holds no reference to this object.
    tvlink::setEthernetTargetProvider([port](QString &ip, int &p) {
        ip = QStringLiteral("127.0.0.1");
        p = port;
    });
}

RoadShell::~RoadShell()
{
    // The window goes first, while the link target and the server still exist. The provider and
    // the library folder are global settings that would outlast this object, so they are put back,
    // and the server is destroyed before the controller it points to.
    m_shell.reset();
    tvlink::setEthernetTargetProvider({});
    PLC::setLibraryFolder(QString());
    m_server.reset();
}

// True only when the menu action ran, the dialog accepted the model and points, and the resulting
// project reports them.
bool RoadShell::newProject(const QString &name, const QString &model, const QString &points)
{
    const bool qv = model.startsWith(QLatin1String("QV"));
    // The QV30 models are offered where the installation's environment shows them.
    QString shownVariable = QStringLiteral("ui.PLCType.QV.PLC_%1.visible").arg(model);
    // Dashes become underscores: a model called QV30-A would give
    // ui.PLCType.QV.PLC_QV30_A.visible.
    shownVariable.replace(QLatin1Char('-'), QLatin1Char('_'));
    const QByteArray variable = shownVariable.toLatin1();
    // Remembered separately from the value, so that a variable set to empty is not confused with
    // an unset one.
    const bool wasSet = qEnvironmentVariableIsSet(variable.constData());
    const QByteArray was = qgetenv(variable.constData());
    if (qv)
        qputenv(variable.constData(), "1");
    // Restores the environment on leaving the function, after the dialog has been handled.
    const auto restore = qScopeGuard([&] {
        if (!qv)
            return;
        if (wasSet)
            qputenv(variable.constData(), was);
        else
            qunsetenv(variable.constData());
    });
    tvtest::ScriptedInteraction ui;
    const QString folder = m_shell->home().path("projects");
    QDir().mkpath(folder);
    bool filled = false;
    // The answer is queued before the action is triggered below, since the dialog is filled in
    // while that call runs.
    ui.answerDialog([&](QDialog *d) {
        if (!qobject_cast<newProjectDlg *>(d))
            return int(QDialog::Rejected);
        // The dialog has to be shown, because the search for the points box below skips boxes that
        // aren't visible.
        d->show();
        // The fields are told apart by position alone: the first edit is the name and the second
        // the folder, and likewise the first box is the family and the second the type.
        const QList<QLineEdit *> edits = d->findChildren<QLineEdit *>();
        QLineEdit *nameEdit = edits.value(0);
        QLineEdit *folderEdit = edits.value(1);
        nameEdit->clear();
        QTest::keyClicks(nameEdit, name);
        folderEdit->setText(folder);
        const QList<QComboBox *> boxes = d->findChildren<QComboBox *>();
        QComboBox *family = boxes.value(0), *type = boxes.value(1);
        family->setCurrentIndex(
            family->findText(qv ? QStringLiteral("QV series") : QStringLiteral("RZ series")));
        bool pointsPicked = points.isEmpty();
        if (!points.isEmpty()) {
            // The points are picked while RZ50 is selected, in whichever visible box lists them;
            // the requested model is selected afterwards.
            type->setCurrentIndex(type->findText(QStringLiteral("RZ50")));
            for (QComboBox *box : boxes)
                if (box->isVisible() && box->findText(points) >= 0) {
                    box->setCurrentIndex(box->findText(points));
                    pointsPicked = box->currentText() == points;
                }
        }
        type->setCurrentIndex(type->findText(model));
        // A model that isn't listed gives index -1, which clears the selection and makes this
        // comparison fail.
        filled = type->currentText() == model && pointsPicked;
        buttonOf(d, QStringLiteral("Confirm"))->click();
        return d->result();
    });
    const bool triggered = tvtest::triggerAsUserOrWarn(window().actionFile()->newAction());
    QCoreApplication::processEvents();
    if (communication *link = communication::instance())
        link->setLinkType(4);
    // A QV project runs on the type code of its RZ counterpart; its model is in its UID.
    const project *made = project::instance();
    const bool ofModel = made && (qv ? made->plcUID() == QStringLiteral("QV series/") + model
                                     : made->plcType() == model);
    return triggered && filled && ofModel &&
           (points.isEmpty() || project::instance()->pointCount() == points);
}

// The first character is sent to the view to open the input dialog, and the queued answer types
// the rest and presses Return. The line must not be empty.
void RoadShell::typeLine(tvtest::ScriptedInteraction &ui, QWidget *view, const QString &line)
{
    ui.answerDialog([line](QDialog *d) {
        d->show();
        QLineEdit *edit = d->findChild<QLineEdit *>();
        if (!edit)
            return int(QDialog::Rejected);
        // Skips what the edit already holds: with "L" in it, the line "LD X0" needs only "D X0".
        QTest::keyClicks(edit, line.mid(edit->text().size()));
        QTest::keyClick(edit, Qt::Key_Return);
        return waitClosed(d, 2000);
    });
    // Qt's letter key codes equal the upper-case character codes, hence toUpper().
    QTest::keyClick(view, Qt::Key(line.at(0).toUpper().unicode()));
}

bool RoadShell::typeProgram(const QStringList &lines)
{
    if (fbProgramWnd *block = mainBlock(window()))
        return typeIntoNetwork(block, lines);
    programWnd *main = mainProgram(window());
    programTableView *table = main ? main->getTableView() : nullptr;
    if (!table)
        return false;
    tvtest::ScriptedInteraction ui;
    table->setFocus();
    for (const QString &line : lines) {
        typeLine(ui, table, line);
        // An answer still pending means that the key opened no dialog, so the line was not
        // entered.
        if (ui.pendingAnswers() != 0)
            return false;
        if (!line.startsWith(QLatin1String("OUT")))
            continue;
        const int rung = table->currentDataRow();
        // Moves down past the finished rung and any header row: from row 2, with a header at row
        // 3, it stops at row 4. This also runs after the last OUT, so a row below is needed even
        // then.
        while (table->currentDataRow() == rung ||
               table->getNetworkData()->rowAt(table->currentDataRow())->kind() ==
                   ladderRow::Header) {
            const int before = table->currentDataRow();
            QTest::keyClick(table, Qt::Key_Down);
            // At the end of the table Down no longer moves the cursor; without this check the loop
            // would never finish.
            if (table->currentDataRow() == before)
                return false;
        }
        // Typing resumes at column 1 here, while typeIntoNetwork goes back to column 0.
        while (table->currentDataColumn() > 1)
            QTest::keyClick(table, Qt::Key_Left);
    }
    return true;
}

bool RoadShell::typeIntoNetwork(fbProgramWnd *block, const QStringList &lines, int network)
{
    fbListItem *item = block->contentFrame()->item(network);
    fbCodeArea *area = item ? item->codeArea() : nullptr;
    if (!area)
        return false;
    tvtest::ScriptedInteraction ui;
    // Clicks half a cell in from the left edge, aiming at the first column, before any key is
    // sent.
    QTest::mouseClick(area->viewport(), Qt::LeftButton, {},
                      QPoint(area->cellWidth() / 2, fbCodeArea::kLineHeight + 20));
    for (const QString &line : lines) {
        typeLine(ui, area, line);
        if (ui.pendingAnswers() != 0)
            return false;
        if (!line.startsWith(QLatin1String("OUT")))
            continue;
        const int row = area->cursorRow();
        QTest::keyClick(area, Qt::Key_Down);
        // Down has to move exactly one row, or the next line would be typed in the wrong place.
        if (area->cursorRow() != row + 1)
            return false;
        while (area->cursorColumn() > 0)
            QTest::keyClick(area, Qt::Key_Left);
    }
    return true;
}

} // namespace roadtest
