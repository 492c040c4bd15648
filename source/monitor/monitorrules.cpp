#include "monitorrules.h"

#include "plc.h"
#include "registerofplc.h"
#include "vl408/vl408variable.h"

MonitorRegisterLookup::~MonitorRegisterLookup() = default;

namespace {

class ModelRegisters : public MonitorRegisterLookup
{
public:
    static bool fill(const registerOfPLC *r, MonitorArea &area)
    {
        if (!r)
            return false;
        area.name = r->name();
        area.radix = r->radix() > 1 ? r->radix() : 10;
        area.first = r->first();
        area.last = r->last();
        return true;
    }
    bool findInRange(const QString &name, int kinds, qint64 number,
                     MonitorArea &area) const override
    {
        const specificPLC *plc = specificPLC::instance();
        if (!plc || number < std::numeric_limits<int>::min() ||
            number > std::numeric_limits<int>::max())
            return false;
        return fill(plc->findRegisterInRange(name, kinds, int(number)), area);
    }
    bool findByKind(const QString &name, int kind, MonitorArea &area) const override
    {
        const specificPLC *plc = specificPLC::instance();
        return plc && fill(plc->findRegister(name, kind), area);
    }
};

// A number of digits of the base only (no sign, no blanks); at most 18 digits so that it
// fits 64 bits.
bool readNumber(const QString &text, int base, qint64 &n)
{
    if (text.isEmpty() || text.size() > 18)
        return false;
    qint64 v = 0;
    for (const QChar c : text) {
        const int d = c.isDigit()                                        ? c.digitValue()
                      : (c >= QLatin1Char('A') && c <= QLatin1Char('F')) ? c.unicode() - 'A' + 10
                      : (c >= QLatin1Char('a') && c <= QLatin1Char('f')) ? c.unicode() - 'a' + 10
                                                                         : 99;
        if (d < 0 || d >= base)
            return false;
        v = v * base + d;
    }
    n = v;
    return true;
}

qint64 numberOr0(const QString &text, int base)
{
    qint64 n = 0;
    return readNumber(text, base, n) ? n : 0;
}

int extentOf(const QString &letters, qint64 n, int type)
{
    if (type != tvmonitor::DWord && type != tvmonitor::Float)
        return 0;
    if (letters == QLatin1String("Z"))
        return 0;
    if (letters == QLatin1String("C") && n >= 200)
        return 0;
    return 1;
}

bool isBitLetter(const QString &l)
{
    return l == QLatin1String("S") || l == QLatin1String("M") || l == QLatin1String("X") ||
           l == QLatin1String("Y");
}

// Steps 3 to 8 of the check: the area, letters and number of text r for type, the
// search kind turned to BIT for a bit group.
bool resolve(const QString &r, int type, bool bitGroup, const MonitorRegisterLookup &lookup,
             QString &letters, qint64 &number, MonitorArea &area, int &extent)
{
    QString l = r.left(2);
    QString digits = r.mid(2);
    bool found =
        r.size() >= 2 && lookup.findInRange(l.toUpper(), type, numberOr0(digits, 10), area);
    if (!found) {
        l = r.left(1);
        digits = r.mid(1);
        const QString upper = l.toUpper();
        int kind = type;
        if (upper == QLatin1String("C") && type == tvmonitor::DWord) {
            qint64 n = 0;
            if (readNumber(digits, 10, n) && n <= 199)
                kind = tvmonitor::Word;
        }
        if (bitGroup)
            kind = tvmonitor::Bit;
        if (isBitLetter(upper)) {
            const int base = (upper == QLatin1String("X") || upper == QLatin1String("Y")) ? 8 : 10;
            found = lookup.findInRange(upper, kind, numberOr0(digits, base), area);
        } else {
            found = lookup.findByKind(upper, kind, area);
        }
        if (!found)
            return false;
    }
    if (digits.isEmpty())
        return false;
    qint64 n = 0;
    if (!readNumber(digits, area.radix, n))
        return false;
    const QString upper = l.toUpper();
    if ((upper == QLatin1String("C") || upper == QLatin1String("T")) && type == tvmonitor::Float)
        return false;
    const int e = extentOf(upper, n, type);
    if (n < area.first || n + e > area.last)
        return false;
    letters = l;
    number = n;
    extent = e;
    return true;
}

} // namespace

namespace tvmonitor {

const MonitorRegisterLookup &modelRegisters()
{
    static const ModelRegisters lookup;
    return lookup;
}

int typeCode(const QString &text)
{
    if (text == QLatin1String("BIT"))
        return Bit;
    if (text == QLatin1String("WORD"))
        return Word;
    if (text == QLatin1String("DWORD"))
        return DWord;
    if (text == QLatin1String("FLOAT"))
        return Float;
    return 0;
}

int typeIndex(const QString &text)
{
    static const char *const kNames[] = {"BIT", "WORD", "DWORD", "FLOAT"};
    for (int i = 0; i < 4; ++i)
        if (text == QLatin1String(kNames[i]))
            return i;
    return -1;
}

QString typeText(int code)
{
    switch (code) {
    case Bit: return QStringLiteral("BIT");
    case Word: return QStringLiteral("WORD");
    case DWord: return QStringLiteral("DWORD");
    case Float: return QStringLiteral("FLOAT");
    default: return QString();
    }
}

bool checkRegister(MonitorRowFields &row, const MonitorRegisterLookup &lookup)
{
    const QString t = row.reg;
    const int d = row.type;
    if (t.size() < 2)
        return false;
    QString prefix;
    QString r = t;
    if (t.startsWith(QLatin1Char('K')) && t.size() > 2 &&
        (t.contains(QLatin1Char('S')) || t.contains(QLatin1Char('M')) ||
         t.contains(QLatin1Char('X')) || t.contains(QLatin1Char('Y')))) {
        prefix = t.left(2);
        r = t.mid(2);
        const int digit = t.at(1).isDigit() ? t.at(1).digitValue() : 0;
        if (digit < 1 || digit > 8 || (d != Word && d != DWord) || (digit >= 5 && d != DWord))
            return false;
    }
    QString letters;
    qint64 n = 0;
    MonitorArea area;
    int extent = 0;
    if (!resolve(r, d, !prefix.isEmpty(), lookup, letters, n, area, extent))
        return false;
    row.reg = letters;
    row.addr = qint32(n);
    row.kPrefix = prefix;
    return true;
}

bool nextRegister(QString &text, int type, const MonitorRegisterLookup &lookup)
{
    if (text.size() < 2)
        return false;
    QString letters;
    qint64 n = 0;
    MonitorArea area;
    int e = 0;
    if (!resolve(text, type, false, lookup, letters, n, area, e))
        return false;
    const qint64 next = n + e + 1;
    const bool counterStep =
        letters.toUpper() == QLatin1String("C") && (next == 200 || next == 201);
    if (next + e > area.last && !counterStep)
        return false;
    text = letters + QString::number(next, area.radix).toUpper();
    return true;
}

namespace {
bool isWordStart(const QString &t)
{
    return t.startsWith(QLatin1Char('D')) || t.startsWith(QLatin1Char('V')) ||
           t.startsWith(QLatin1Char('Z')) || t.startsWith(QLatin1Char('R')) ||
           t.startsWith(QLatin1String("SD"));
}
bool isBitStart(const QString &t)
{
    return (t.startsWith(QLatin1Char('X')) || t.startsWith(QLatin1Char('Y')) ||
            t.startsWith(QLatin1Char('M')) || t.startsWith(QLatin1Char('S'))) &&
           !t.startsWith(QLatin1String("SD"));
}
// 1..4 for "K1".."K4", 5..8 for "K5".."K8", 0 otherwise.
int groupDigit(const QString &t)
{
    if (t.size() < 2 || !t.startsWith(QLatin1Char('K')))
        return 0;
    const QChar c = t.at(1);
    return c >= QLatin1Char('1') && c <= QLatin1Char('8') ? c.digitValue() : 0;
}
} // namespace

QString tableForcedType(const QString &text, const QString &current, bool *forcesBinary)
{
    if (forcesBinary)
        *forcesBinary = false;
    if (isWordStart(text))
        return current == QLatin1String("BIT") ? QStringLiteral("WORD") : current;
    const int g = groupDigit(text);
    if (g >= 1 && g <= 4)
        return QStringLiteral("WORD");
    if (g >= 5)
        return QStringLiteral("DWORD");
    if (isBitStart(text)) {
        if (forcesBinary)
            *forcesBinary = true;
        return QStringLiteral("BIT");
    }
    return current;
}

QString dockImposedType(const QString &text, const QString &current)
{
    if (isWordStart(text))
        return current == QLatin1String("WORD") || current == QLatin1String("DWORD")
                   ? current
                   : QStringLiteral("WORD");
    const int g = groupDigit(text);
    if (g >= 1 && g <= 4)
        return QStringLiteral("WORD");
    if (g >= 5)
        return QStringLiteral("DWORD");
    if (isBitStart(text))
        return QStringLiteral("BIT");
    if (text.startsWith(QLatin1Char('C')) || text.startsWith(QLatin1Char('T')))
        return current.isEmpty() ? QStringLiteral("WORD") : current;
    return current;
}

QString canonicalName(const MonitorRowFields &row)
{
    const QString l = row.reg.toUpper();
    const int base = (l == QLatin1String("X") || l == QLatin1String("Y")) ? 8 : 10;
    return l + QString::number(row.addr, base).toUpper();
}

void readSpec(const MonitorRowFields &row, QString &name, int &count)
{
    const QString l = row.reg.toUpper();
    const bool wide = row.type == DWord || row.type == Float;
    name = l;
    count = wide ? 2 : 1;
    if (!row.kPrefix.isEmpty()) {
        // A bit group reads its bits under the bare letters.
        count = 4 * row.kPrefix.mid(1).toInt();
        return;
    }
    if (l == QLatin1String("C") && row.type != Bit) {
        if (row.addr >= 200) {
            name = QStringLiteral("32CV");
            count = 2;
        } else {
            name = QStringLiteral("CV");
        }
    } else if (l == QLatin1String("T") && row.type != Bit) {
        name = QStringLiteral("TV");
    }
}

VARIABLE monitorVariable(const MonitorRowFields &row)
{
    VARIABLE v;
    v.name = row.reg.toUpper();
    v.number = row.addr;
    if (!row.kPrefix.isEmpty())
        v.count = qint8(4 * row.kPrefix.mid(1).toInt());
    else
        v.count = qint8(row.type == DWord || row.type == Float ? 2 : 1);
    v.indexNumber = -1;
    return v;
}

} // namespace tvmonitor
