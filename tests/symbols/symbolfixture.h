#pragma once

#include "symboltable.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace tvtest {

// Symbol tables built from rows given as "symbol|address|note"; they leave the global
// symbol list empty again when they go.
class SymbolTables
{
public:
    SymbolTable &add(const QString &title, const QStringList &rows = {})
    {
        m_tables.push_back(std::make_unique<SymbolTable>(title));
        SymbolTable &t = *m_tables.back();
        for (const QString &r : rows) {
            const QStringList f = r.split(QLatin1Char('|'));
            t.model()->appendRow(f.value(0), f.value(1), f.value(2));
        }
        return t;
    }
    void clear() { m_tables.clear(); }

private:
    std::vector<std::unique_ptr<SymbolTable>> m_tables;
};

} // namespace tvtest
