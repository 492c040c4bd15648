#pragma once

#include <QString>

struct VARIABLE;

// The fields a monitored row shares between the monitor tables and the monitor dock.
// reg holds the typed text (upper case) until a check succeeds, then only the device
// letters; addr and kPrefix are set by a successful check only.
struct MonitorRowFields
{
    QString reg;
    qint32 addr = 0;
    qint32 type = 0; // 1 BIT, 2 WORD, 4 DWORD, 7 FLOAT, 0 none
    QString kPrefix; // "K1" to "K8" of a bit group, else empty
    bool valid = false;
};

// A monitor table row: a fresh one is WORD shown in decimal.
struct MONITOR_ROW : MonitorRowFields
{
    MONITOR_ROW() { type = 2; }
    qint32 radix = 10; // 2 Binary, 10 Decimal, 16 Hexadecimal, 20 ASCII, 0 other
};

// A monitor dock row: a fresh one has no type.
struct MONITOR_DOCK_ROW : MonitorRowFields
{};

// One register area of the model's register table, as the checks need it.
struct MonitorArea
{
    QString name;
    int radix = 10;
    qint64 first = 0;
    qint64 last = -1;
};

// Where the checks look registers up: the controller model's register table.
class MonitorRegisterLookup
{
public:
    virtual ~MonitorRegisterLookup();
    // The area named name whose kind bits meet kinds and that holds number.
    virtual bool findInRange(const QString &name, int kinds, qint64 number,
                             MonitorArea &area) const = 0;
    // The area named name of that kind, whatever its range.
    virtual bool findByKind(const QString &name, int kind, MonitorArea &area) const = 0;
};

namespace tvmonitor {

enum TypeCode { Bit = 1, Word = 2, DWord = 4, Float = 7 };

// The lookup over the process's controller model object (none: every lookup fails).
const MonitorRegisterLookup &modelRegisters();

// "BIT" 1, "WORD" 2, "DWORD" 4, "FLOAT" 7, anything else 0 (compared exactly).
int typeCode(const QString &text);
// "BIT" 0, "WORD" 1, "DWORD" 2, "FLOAT" 3, anything else -1.
int typeIndex(const QString &text);
QString typeText(int code);

// The check of a row: on success reg becomes the device letters and addr and kPrefix
// are set; on failure addr and kPrefix stay. valid is never touched.
bool checkRegister(MonitorRowFields &row, const MonitorRegisterLookup &lookup = modelRegisters());
// The register after text for a value of the type; false leaves text alone.
bool nextRegister(QString &text, int type, const MonitorRegisterLookup &lookup = modelRegisters());

// The type text a monitor table row takes when text is typed into it while its Type cell
// reads current; forcesBinary is set when the scale becomes "Binary" too. Returns current
// when the text forces nothing.
QString tableForcedType(const QString &text, const QString &current, bool *forcesBinary = nullptr);
// The data type text the monitor dock imposes when text is typed while the cell reads
// current (current when nothing changes).
QString dockImposedType(const QString &text, const QString &current);

// The name under which the register's canonical number is written: D100, Y17 (octal for
// X and Y), a bit group by its device and first number.
QString canonicalName(const MonitorRowFields &row);

// The device name and element count of a read of a valid row: counters and timers
// read their current values (CV, 32CV, TV) unless the row is a contact.
void readSpec(const MonitorRowFields &row, QString &name, int &count);
// The record that asks online monitoring for the row.
VARIABLE monitorVariable(const MonitorRowFields &row);

} // namespace tvmonitor
