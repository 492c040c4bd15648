#pragma once

#include <QString>
#include <QStringList>

// The global state facade: what the instruction, program and editor layers ask of the
// main window (monitoring state, symbol tables, project tree, program library, function
// block variable tables). The main window installs a provider; until it does, every
// question has its empty answer (not monitoring, no symbols, no names, no rows).
class GlobalStateProvider
{
public:
    virtual ~GlobalStateProvider() = default;
    virtual bool isMonitoring() const { return false; }
    virtual QString symbolToAddress(const QString &text) const { return QString(); }
    virtual QString addressToSymbol(const QString &address, const QString &scope) const
    {
        return QString();
    }
    virtual void getSubroutineNames(QStringList &names) const {}
    virtual void getFunctionBlockNames(QStringList &names) const {}
    virtual void getProgramLibraryNames(QStringList &names) const {}
    virtual void getFbParamTable(const QString &fbName, QStringList &rows) const {}
};

// Installs provider (not owned; null restores the empty answers). Returns the one
// installed before, so that a test can put it back.
GlobalStateProvider *setGlobalStateProvider(GlobalStateProvider *provider);
GlobalStateProvider *globalStateProvider();

bool isMonitoring();
// The device address of a symbol name; empty when the text is no known symbol.
QString symbolToAddress(const QString &text);
// The symbol of an address as the symbol table stores it; empty when there is none.
QString addressToSymbol(const QString &address, const QString &scope);
// Appends the subroutine names of the project tree, in tree order.
void getSubroutineNames(QStringList &names);
// Appends the function-block names of the project tree.
void getFunctionBlockNames(QStringList &names);
// Fills names with the entries of the program library, in the dock's order.
void getProgramLibraryNames(QStringList &names);
// Appends the rows "name#direction#type" of the variable table of the open function
// block window fbName (TEMP rows left out); nothing when no such window is open.
void getFbParamTable(const QString &fbName, QStringList &rows);
