#pragma once

#include "moduleconfigio.h"
#include "parametersections.h"

#include <QList>
#include <QString>
#include <QStringList>

// The expansion-module table apart from its widgets: the module catalogue, the register
// areas of a slot, the chain rule ("--" ends the chain of modules), the row operations,
// and the committed records the table opens from and confirms into.
namespace moduletable {

struct ModuleTypeInfo
{
    QString name;
    qint32 code;
    int inputs;
    int outputs;
};

constexpr qint32 kNoModuleCode = 0xFFFF; // an empty slot, or a name the catalogue lacks
extern const char *const kChainEnd;      // "--"

// Every type the program knows, in catalogue order; a lookup takes the first match.
const QList<ModuleTypeInfo> &catalogue();
// The types the user may pick, in the order offered (the empty name first).
QStringList pickableTypes();
const ModuleTypeInfo *typeNamed(const QString &name);
const ModuleTypeInfo *typeOfCode(qint32 code);
// The catalogue's name of a code, a null text when the catalogue lacks it.
QString nameOfCode(int code);

// The register areas of a slot: the counts and the first D register of each area, 0
// when the type has no such area or the catalogue lacks the name.
struct IoAreas
{
    int inputs = 0;
    int inputStart = 0;
    int outputs = 0;
    int outputStart = 0;
};
IoAreas ioAreas(const QString &type, int row);

// Row operations on the working table; each keeps the chain rule. A row index outside
// the table changes nothing.
void setType(moduleio::ModuleTable &table, int row, const QString &type);
void moveUp(moduleio::ModuleTable &table, int row);
void moveDown(moduleio::ModuleTable &table, int row);
void clearRow(moduleio::ModuleTable &table, int row);
void clearAll(moduleio::ModuleTable &table);

// The table as the records give it (a record of type -1 or of an unknown code leaves its
// row empty), and the records the table confirms into (an empty or unknown name is
// 0xFFFF with no words; at most eight words per slot).
moduleio::ModuleTable tableOf(const paramsections::ModuleRecords &records);
paramsections::ModuleRecords recordsOf(const moduleio::ModuleTable &table);

} // namespace moduletable
