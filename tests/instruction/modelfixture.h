#pragma once

#include "globalstate.h"
#include "insmodule.h"
#include "plc.h"

#include <QFile>
#include <QHash>
#include <QString>
#include <QStringList>

namespace tvtest {

// Switches the controller model object and the instruction facade to a shipped
// model (its real configuration and instruction workbooks). False when the model's
// workbooks are not built into the resources.
inline bool loadShippedModel(const QString &model)
{
    if (!QFile::exists(QStringLiteral(":/configs/INS_%1.xls").arg(model)))
        return false;
    insModule::destroy();
    specificPLC::destroyInstance();
    specificPLC *plc = specificPLC::createInstance(model);
    if (!plc)
        return false;
    plc->setModel(model, QStringLiteral("RZ series/") + model);
    insModule::create();
    insModule::instance()->loadInstructionTable();
    return !insModule::instance()->definitions().isEmpty();
}

inline void unloadModel()
{
    insModule::destroy();
    specificPLC::destroyInstance();
}

// What the main window would answer: symbols, tree names, library entries and the
// variable tables of function blocks. Installed for the lifetime of the object.
class FakeGlobalState : public GlobalStateProvider
{
public:
    FakeGlobalState() { m_previous = setGlobalStateProvider(this); }
    ~FakeGlobalState() override { setGlobalStateProvider(m_previous); }

    QHash<QString, QString> symbols; // symbol -> address
    QStringList subroutines;
    QStringList functionBlocks;
    QStringList library;
    QHash<QString, QStringList> fbParams;
    bool monitoring = false;

    bool isMonitoring() const override { return monitoring; }
    QString symbolToAddress(const QString &text) const override { return symbols.value(text); }
    QString addressToSymbol(const QString &address, const QString &) const override
    {
        return symbols.key(address);
    }
    void getSubroutineNames(QStringList &names) const override { names << subroutines; }
    void getFunctionBlockNames(QStringList &names) const override { names << functionBlocks; }
    void getProgramLibraryNames(QStringList &names) const override { names << library; }
    void getFbParamTable(const QString &fbName, QStringList &rows) const override
    {
        rows << fbParams.value(fbName);
    }

private:
    GlobalStateProvider *m_previous = nullptr;
};

} // namespace tvtest
