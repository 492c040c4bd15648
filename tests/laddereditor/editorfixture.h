/*
 * Drives a real ladder program view with mouse and key events and reads the outcome back as
 * strings that tests can compare. Tests name cells by data row and column; the helpers turn these
 * into view rows and pixel positions. Results come from the view's own grid, as the converted
 * instruction list or as a dump taken before and after an action. Dialog answers are queued ahead
 * of the event that opens the dialog. A model has to be loaded first, because instruction codes
 * are looked up in the shared instruction module.
 */
#pragma once

#include "appsettings.h"
#include "appshell.h"
#include "temphome.h"
#include "insdialogs.h"
#include "insmodule.h"
#include "instructiondefinition.h"
#include "laddertestutil.h"
#include "modelfixture.h"
#include "networkconversion.h"
#include "programtableview.h"
#include "programtableviewmodel.h"
#include "scriptedinteraction.h"
#include "theapp.h"
#include "wscrollbar.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <QUndoStack>
#include <memory>

namespace editortest {

// The code belongs to the model loaded at the time of the call, so look it up again after a model
// change. -1 means that no definition was found.
inline int typeOf(const char *mnemonic)
{
    const instructionDefinition *d = insModule::instance()->definitionByName(mnemonic);
    return d ? d->typeCode() : -1;
}

// A ladder view as the program window shows it: 1280 x 800 beside its scroll bar.
struct Editor
{
    explicit Editor(const QString &title = QStringLiteral("MAIN"))
        : view(new programTableView(&bar, title))
    {
        // The view is sized and shown before cell positions are asked for, since the mouse helpers
        // aim at visualRect(). A timeout of the wait does not fail here; it only leaves exposed
        // false.
        view->resize(1280, 800);
        view->show();
        exposed = QTest::qWaitForWindowExposed(view.get());
    }
    ~Editor() { view.reset(); }

    // Stands before view so that it exists when its address is passed to the view, and outlives
    // the view.
    WScrollBar bar;
    bool exposed = false;
    std::unique_ptr<programTableView> view;

    // A live reference, not a copy. Elements written through it bypass the undo stack, and the
    // tests call refreshRows() after placing them.
    ladderData &grid() const { return *view->getNetworkData(); }
    QModelIndex index(int row, int column) const
    {
        // The model counts view rows, so the data row is translated here; centre() and click()
        // rely on this.
        return view->tableModel()->index(view->viewRowOfDataRow(row), column);
    }
    QPoint centre(int row, int column) const
    {
        return view->visualRect(index(row, column)).center();
    }
    void click(int row, int column, Qt::KeyboardModifiers mods = Qt::NoModifier,
               Qt::MouseButton button = Qt::LeftButton) const
    {
        // visualRect() gives viewport coordinates, so mouse events go to the viewport, while key()
        // sends to the view itself.
        QTest::mouseClick(view->viewport(), button, mods, centre(row, column));
    }
    void key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) const
    {
        QTest::keyClick(view.get(), Qt::Key(key), mods);
    }
    // Moves the pointer with the left button held.
    void dragTo(const QPoint &pos) const
    {
        // A move has no button of its own, hence NoButton; the held one goes into the buttons
        // argument.
        QMouseEvent move(QEvent::MouseMove, pos, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &move);
    }
    QPair<int, int> cursor() const { return {view->currentDataRow(), view->currentDataColumn()}; }
    // The instruction list of the program, as the converter makes it.
    QStringList instructionList() const
    {
        ladderNetwork net;
        net.initLists();
        // A failed conversion yields one marker line, so it cannot be mistaken for a program
        // without instructions.
        if (!net.networksToList(grid().rows(), false))
            return {QStringLiteral("<conversion failed>")};
        QStringList lines, out;
        net.takeLines(lines);
        // Copied by value because replace() edits the string in place. LD, a tab and X0 come out
        // as "LD X0".
        for (QString l : lines) {
            if (l.startsWith(QLatin1String("//")))
                continue;
            out << l.replace(QLatin1Char('\t'), QLatin1Char(' ')).simplified();
        }
        return out;
    }
    // Every record of the program: rows with number, visibility, collapse and note;
    // the cells of the top rows of lines with links, cover, width and element.
    QStringList dump() const
    {
        QStringList out;
        int offset = 0;
        for (const ladderRow *row : grid().rows()) {
            const bool header = row->kind() == ladderRow::Header;
            // Counts rows within a network: 0 for the header, then 1, 2 and so on. A line takes
            // two rows, so odd offsets are the top rows whose cells are printed.
            offset = header ? 0 : offset + 1;
            QString line = QStringLiteral("%1 n%2 v%3 f%4 [%5]")
                               .arg(row->kind())
                               .arg(row->networkNumber())
                               .arg(row->isVisible())
                               .arg(row->isCollapsed())
                               .arg(row->note());
            if (!header && offset % 2 == 1) {
                for (int c = 1; c < ladderRow::kColumns; ++c) {
                    const ladderCell *cell = row->cellAt(c);
                    // Cells in their default state are left out to keep the dump short. An element
                    // with type code 5 and operand X0 at column 2, width 1 and no links, adds
                    // "|2:l0w1 t5 X0".
                    if (!cell->element() && !cell->links() && !cell->isCovered() &&
                        cell->width() == 1)
                        continue;
                    line += QStringLiteral(" |%1:l%2%3w%4")
                                .arg(c)
                                .arg(cell->links())
                                .arg(cell->isCovered() ? "c" : "")
                                .arg(cell->width());
                    if (const instructionBaseClass *e = cell->element())
                        line += QStringLiteral(" t%1 %2")
                                    .arg(e->typeCode())
                                    .arg(e->operands().join(','));
                }
            }
            out << line;
        }
        return out;
    }
};

// Answers the next "Edit Instruction" dialog with a typed line.
inline void typeLine(tvtest::ScriptedInteraction &ui, const QString &text)
{
    // The callback runs when the dialog opens, so text is captured by value. Another dialog class
    // or a line that acceptLine() refuses ends as Rejected.
    ui.answerDialog([text](QDialog *d) {
        auto *dlg = qobject_cast<editInsDlg *>(d);
        if (!dlg)
            return int(QDialog::Rejected);
        dlg->setText(text);
        return dlg->acceptLine() ? int(QDialog::Accepted) : int(QDialog::Rejected);
    });
}

// Both ends of every vertical link are recorded.
inline bool linksPaired(const ladderData &grid, QString *where = nullptr)
{
    for (int r = 0; r < grid.rowCount(); ++r) {
        for (int c = 0; c < ladderRow::kColumns; ++c) {
            const int bits = grid.cellAt(r, c)->links();
            // Bit 2 links down and bit 1 links up, to the line two rows away: bit 2 at (1, 6)
            // needs bit 1 at (3, 6). An absent partner cell counts as unpaired.
            if ((bits & 2) && !(grid.cellAt(r + 2, c) && (grid.cellAt(r + 2, c)->links() & 1))) {
                if (where)
                    *where = QStringLiteral("down at %1,%2").arg(r).arg(c);
                return false;
            }
            if ((bits & 1) && !(grid.cellAt(r - 2, c) && (grid.cellAt(r - 2, c)->links() & 2))) {
                if (where)
                    *where = QStringLiteral("up at %1,%2").arg(r).arg(c);
                return false;
            }
        }
    }
    return true;
}

// The online state of the main window's Debug actions.
class FakeShell : public AppShell
{
public:
    FakeShell()
    {
        // The settings are constructed before theApp receives their address; the destructor
        // withdraws both pointers while the members still exist.
        m_settings.construct();
        m_settings.installTranslators(0); // tests read the English texts
        theApp::useSettings(&m_settings);
        theApp::setShell(this);
    }
    ~FakeShell() override
    {
        theApp::setShell(nullptr);
        theApp::useSettings(nullptr);
    }
    bool isProjectShown() const override { return true; }
    // Leaves the arguments as they came, so the caller's own display values stand.
    void applyProgramDisplay(int &, int &, QString &, int &, QString &, int &) override {}
    bool isOnlineActionChecked(OnlineAction a) const override
    {
        return (a == OnlineAction::Monitoring && monitoring) ||
               (a == OnlineAction::Simulation && simulating);
    }
    void showEditPosition(int row, int column, int step, int steps) override
    {
        lastPosition = {row, column, step, steps};
    }
    bool monitoring = false;
    bool simulating = false;
    // Row, column, step and steps of the latest showEditPosition() call; empty until the first
    // one.
    QList<int> lastPosition;

private:
    // Declared before m_settings so that it is there for the whole life of the settings.
    tvtest::TempHome m_home;
    AppSettings m_settings;
};

} // namespace editortest
