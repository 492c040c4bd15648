#pragma once

#include <QString>
#include <QStringList>

class QWidget;
class instructionBaseClass;
class writeRegDlg;

// What the ladder editor needs of the application around it, beyond the global state
// functions: display settings, the symbol table's operand notes, the View menu's
// show-notes option and the shared write-register dialog. The application installs
// its implementation at start-up; until then the defaults below answer.
class ladderEditorHost
{
public:
    virtual ~ladderEditorHost();
    virtual void cellSize(int &width, int &height) const;
    virtual void programFonts(QString &registerFamily, int &registerSize, QString &noteFamily,
                              int &noteSize) const;
    virtual bool showNotesOnLadder() const { return true; }
    // The note of an operand in the project's global symbol table.
    virtual QString noteOf(const QString &operand) const { return QString(); }
    virtual void setAddressNote(const QString &address, const QString &note) {}
    // The global symbol table's names: the symbol of an address, the address of a
    // symbol, whether a name is acceptable, and writing one. Without a project nothing is
    // known, every name is refused and nothing is written.
    virtual QString symbolOf(const QString &address) const { return QString(); }
    virtual QString addressOfSymbol(const QString &symbol) const { return QString(); }
    virtual bool isValidSymbol(const QString &symbol) const { return false; }
    // Why isValidSymbol refuses a name, for the user; empty when no reason is known.
    virtual QString symbolRefusal(const QString &symbol) const { return QString(); }
    virtual void writeSymbol(const QString &address, const QString &symbol) {}
    // The motion-control symbols offered for a motion instruction's operand whose pin is
    // named parameter: names and their values, pairwise; none without a project.
    virtual void motionSymbols(const QString &parameter, QStringList &names,
                               QStringList &values) const
    {}
    // The symbol and note of an address for a tooltip; parameter names a motion
    // parameter whose enumeration answers first. False when no table knows the address.
    virtual bool symbolInfo(const QString &address, QString &symbol, QString &note,
                            const QString &parameter) const
    {
        symbol = symbolOf(address);
        note = noteOf(address);
        return !symbol.isEmpty() || !note.isEmpty();
    }
    // The MDI area's write-register dialog; null when there is none.
    virtual writeRegDlg *writeRegisterDialog() const { return nullptr; }
    // Parent of the contact dialog (the main window); null lets the view parent it.
    virtual QWidget *dialogParent() const { return nullptr; }

    static ladderEditorHost &current();
    // Installs host (not owned); null restores the defaults.
    static void install(ladderEditorHost *host);
};

// "Change current value" at an editor's cursor: shows the shared write-register dialog,
// aimed at the element's devices when the cell holds an instruction (an empty cell or a
// line shows it as it stands). Nothing without a dialog.
void showRegisterWriteFor(const instructionBaseClass *element);
