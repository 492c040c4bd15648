/*
 * Converts between a typed device, its index and its place in a grid of rows and point columns.
 * kindOf and componentNumber turn the text into a kind and an index, isValidComponent checks them,
 * and rangeRow and pointColumn find the cell; rowLabel and labelNumber go between a row and its
 * shown number. The functions keep no state and take the controller model as an argument. On
 * RZ50-series models SM and SD skip a gap in their numbers, and blocksOf supplies the offsets that
 * close it.
 */
#include "batchranges.h"

#include "plc.h"
#include "project.h"

#include <QRegularExpression>

namespace tvmonitor {
namespace batch {

namespace {

// SM and SD on RZ50-series models: a low block, a gap, and 8000 to 8511. The offsets
// that join the block from 8000 onto the low block's rows.
struct Blocks
{
    int lowEnd;     // first number of the gap
    int smRowBase;  // SM number - smRowBase = 10 x range row, from 8000
    int sdRowBase;  // SD number - sdRowBase = range row, from 8000
    int smLabelTop; // SM labels above it belong to the block from 8000
};

// The figures of one model belong together and must agree with rowCountOf. On RZ60, SM8000 lands
// on row (8000 - 3900) / 10 = 410, and 52 more rows for 512 points make the 462 returned there.
Blocks blocksOf(const Model &m)
{
    if (m.rz60)
        return {4096, 3900, 3904, 4099};
    if (m.td60)
        return {1360, 6640, 6640, 1359};
    return {1024, 6970, 6976, 1029};
}

} // namespace

Model Model::current()
{
    Model m;
    m.rz60 = isRZ60();
    m.td60 = isRZ50Model60TD();
    m.rz50Series = isRZ50Series();
    m.rz30Class = isRZ30Class();
    return m;
}

Kind kindOf(const QString &text)
{
    if (text.isEmpty())
        return Invalid;
    switch (text.at(0).toUpper().unicode()) {
    case 'X': return X;
    case 'Y': return Y;
    case 'M': return M;
    case 'T': return T;
    case 'C': return C;
    case 'D': return D;
    case 'R': return R;
    case 'W': return W;
    case 'S':
        // An S followed by anything but M or D stays kind S, so S10 and a bare S are both S.
        if (text.size() > 1) {
            const QChar second = text.at(1).toUpper();
            if (second == QLatin1Char('M'))
                return SM;
            if (second == QLatin1Char('D'))
                return SD;
        }
        return S;
    default: return Invalid;
    }
}

bool isPointKind(Kind k)
{
    return k == X || k == Y || k == M || k == S || k == SM;
}

bool isWordKind(Kind k)
{
    return k == D || k == R || k == SD || k == W;
}

bool isOctal(Kind k)
{
    return k == X || k == Y;
}

int letterCount(Kind k)
{
    return k == SM || k == SD ? 2 : 1;
}

int pointsPerRow(Kind k, int checkedPoints)
{
    switch (k) {
    case X:
    case Y: return checkedPoints == 16 ? 16 : 8;
    case M:
    case S: return checkedPoints == 16 ? 16 : 10;
    case SM: return 10;
    default: return 1;
    }
}

int maxCountOf(Kind k, const Model &m)
{
    switch (k) {
    case X:
    case Y: return m.rz60 ? 1024 : 256;
    case M: return 7680;
    case S: return 4096;
    case SM:
    // On the series this bounds the device number, gap included; on other models it counts devices
    // from 8000.
    case SD: return m.rz50Series ? 8512 : 512;
    case T: return 512;
    case C: return 256;
    case D: return 8000;
    case R: return 32768;
    case W: return 65536;
    default: return 0;
    }
}

int rowCountOf(Kind k, int count, int points, const Model &m)
{
    // SM and SD rows are fixed per model and ignore count and points, since count would include
    // the gap.
    if (k == SM) {
        if (m.rz60)
            return 462;
        if (m.td60)
            return 188;
        return m.rz50Series ? 155 : 52;
    }
    if (k == SD) {
        if (m.rz60)
            return 4608;
        if (m.td60)
            return 1872;
        return m.rz50Series ? 1536 : 512;
    }
    // Rounds up so that a partly filled last row counts: 4096 S points at 10 per row need 410
    // rows.
    if (isPointKind(k))
        return points > 0 ? (count + points - 1) / points : 0;
    return count;
}

int componentNumber(const QString &text, Kind k, const Model &m)
{
    if (text.isEmpty())
        return -1;
    if (k == SM || k == SD) {
        if (text.size() == 2)
            return 0;
        // Off the series the index starts at 8000, so SM8013 gives 13. Digits that do not parse
        // count as 0, which is why isValidComponent tests the text itself.
        const int n = text.mid(2).toInt(nullptr, 10);
        return m.rz50Series ? n : n - 8000;
    }
    return text.mid(1).toInt(nullptr, isOctal(k) ? 8 : 10);
}

bool isValidComponent(const QString &text, Kind k, int count, int index, const Model &m)
{
    if (text.isEmpty() || k == Invalid || index < 0 || index >= count)
        return false;
    // Numbers in the gap are below count but name no device: SM2000 fails on every series model
    // except RZ60.
    if ((k == SM || k == SD) && m.rz50Series && index >= blocksOf(m).lowEnd && index <= 7999)
        return false;
    const QString digits = text.mid(letterCount(k));
    // Bare letters are accepted; componentNumber reads them as index 0.
    if (digits.isEmpty())
        return true;
    static const QRegularExpression octal(QStringLiteral("^[0-7]+$"));
    static const QRegularExpression decimal(QStringLiteral("^[0-9]+$"));
    return (isOctal(k) ? octal : decimal).match(digits).hasMatch();
}

int rangeRow(Kind k, int index, int points, const Model &m)
{
    switch (k) {
    case T:
    case C:
    case D:
    case R:
    case W: return index;
    case SD:
        if (m.rz50Series && index > 7999)
            return index - blocksOf(m).sdRowBase;
        return index;
    // SM always uses ten points per row, whatever points says. With base 6970, SM8015 is on row
    // 1045 / 10 = 104.
    case SM:
        if (m.rz50Series && index >= 8000)
            return (index - blocksOf(m).smRowBase) / 10;
        return index / 10;
    default: return points > 0 ? index / points : 0;
    }
}

int pointColumn(Kind k, int index, int points, const Model &m)
{
    if (points <= 0)
        return 0;
    int n = index;
    if (k == SM && m.rz50Series && index >= 8000)
        n = index - blocksOf(m).smRowBase;
    // Columns run backwards: with 10 points M0 is in column 10 and M9 in column 1.
    return points - n % points;
}

QString rowLabel(Kind k, const QString &prefix, int i, int points, int totalRows, const Model &m)
{
    switch (k) {
    case X:
    case Y:
        if (i >= totalRows)
            return QString();
        // The row start is written in octal: row 1 of 8 points is X10, of 16 points X20.
        return prefix + QString::number(points * i, 8).toUpper();
    case M:
    case S: return prefix + QString::number(points * i);
    case SM: {
        // Undoes rangeRow: with base 6970, row 102 stays 1020 and row 103 becomes 1030 + 6970 =
        // 8000. The limit is the end of the last low row, 1029, not the last device, 1023.
        int n = 10 * i;
        if (m.rz50Series) {
            const Blocks b = blocksOf(m);
            if (n > b.smLabelTop)
                n += b.smRowBase;
        } else {
            n += 8000;
        }
        return prefix + QString::number(n);
    }
    case SD: {
        int n = i;
        if (m.rz50Series) {
            const Blocks b = blocksOf(m);
            if (i >= b.lowEnd)
                n = i + b.sdRowBase;
        } else {
            n = i + 8000;
        }
        return prefix + QString::number(n);
    }
    default: return prefix + QString::number(i);
    }
}

QString labelPrefix(const QString &text)
{
    const QString two = text.left(2).toUpper();
    if (two == QLatin1String("SM") || two == QLatin1String("SD"))
        return two;
    return text.left(1).toUpper();
}

// Returns the number as shown, so SM8010 gives 8010 even on models where componentNumber gives 10.
int labelNumber(Kind k, const QString &label)
{
    const QString digits = label.mid(letterCount(k));
    bool ok = false;
    const int n = digits.toInt(&ok, isOctal(k) ? 8 : 10);
    return ok ? n : -1;
}

} // namespace batch
} // namespace tvmonitor
