/*
 * Takes operand texts apart by position and leading letter, without asking whether a device
 * exists. The group tests build on isKForm and hasGroupLetter, the split and index helpers cut a
 * text into parts, and readsAsDeviceOrConstant combines several of them to judge a name in any
 * letter case. Nothing here reports an error by itself, so a caller has to look at the -1, the
 * empty text or *ok that comes back.
 */
#include "operandtext.h"

#include <QRegExp>

namespace tv::operand {

bool isKForm(const QString &text)
{
    return text.startsWith(QLatin1Char('K'));
}

bool hasGroupLetter(const QString &text, const char *letters)
{
    if (!isKForm(text) || !letters)
        return false;
    for (const char *l = letters; *l; ++l) {
        if (text.contains(QLatin1Char(*l)))
            return true;
    }
    return false;
}

bool isBitGroup(const QString &text)
{
    return hasGroupLetter(text, BitGroupLetters);
}

bool isWordGroup(const QString &text)
{
    // The bit letters win when both kinds occur: K4D0M1 holds D and M, so it counts as a bit group
    // and not as a word group.
    return !isBitGroup(text) && hasGroupLetter(text, WordGroupLetters);
}

bool hasGroupShape(const QString &text)
{
    return text.size() >= 3 && isKForm(text) && text.at(1).isDigit() && text.at(2).isLetter();
}

int groupDigit(const QString &text)
{
    if (text.size() < 2)
        return -1;
    return text.at(1).digitValue();
}

bool startsGroupOf(const QString &text, int n)
{
    return n >= 0 && n <= 9 && text.size() >= 2 && text.at(0) == QLatin1Char('K') &&
           text.at(1) == QLatin1Char(char('0' + n));
}

DigitGroup splitDigitGroup(const QString &text)
{
    DigitGroup g;
    g.digit = groupDigit(text);
    g.prefix = text.left(2);
    g.body = text.mid(2);
    return g;
}

QString withoutGroupPrefix(const QString &text)
{
    // Two characters go whatever the second one is: K4M0 gives M0, but the constant K10 gives 0,
    // so the caller must know that it holds a group.
    return isKForm(text) ? text.mid(2) : text;
}

int indexStart(const QString &text, int from)
{
    // The default start of 1 skips the first letter, so the devices V0 and Z0 are not taken for
    // suffixes.
    for (int p = qMax(0, from); p < text.size(); ++p) {
        const QChar c = text.at(p);
        if (c == QLatin1Char('V') || c == QLatin1Char('Z'))
            return p;
    }
    return -1;
}

QString takeIndexSuffix(QString &text, int from)
{
    const int p = indexStart(text, from);
    if (p < 0)
        return QString();
    // The suffix is copied before the text is cut: D10Z0 returns Z0 and leaves D10.
    const QString suffix = text.mid(p);
    text.truncate(p);
    return suffix;
}

Constant constantKind(const QString &text)
{
    if (text.isEmpty())
        return Constant::None;
    switch (text.at(0).unicode()) {
    case 'K': return Constant::Decimal;
    case 'H': return Constant::Hex;
    case 'E': return Constant::Float;
    default: return Constant::None;
    }
}

qint64 decimalValue(const QString &text, bool *ok)
{
    return text.mid(1).toLongLong(ok, 10);
}

quint64 hexValue(const QString &text, bool *ok)
{
    return text.mid(1).toULongLong(ok, 16);
}

double floatValue(const QString &text, bool *ok)
{
    return text.mid(1).toDouble(ok);
}

bool isOctalDevice(const QString &letters)
{
    return letters == QLatin1String("X") || letters == QLatin1String("Y");
}

int deviceRadix(const QString &letters)
{
    return isOctalDevice(letters) ? 8 : 10;
}

DeviceText splitDevice(const QString &text)
{
    int letters = 0;
    while (letters < text.size() && text.at(letters).isLetter())
        ++letters;
    return {text.left(letters), text.mid(letters)};
}

bool readsAsDeviceOrConstant(const QString &text)
{
    const QString upper = text.trimmed().toUpper();
    if (upper.isEmpty())
        return false;
    if (upper.at(0).isDigit())
        return true;
    const auto isNumber = [](const QString &rest) {
        bool ok = false;
        rest.toInt(&ok);
        if (!ok)
            rest.toDouble(&ok);
        return ok && !rest.trimmed().isEmpty();
    };
    // Two-letter devices come first, since taking S alone off SM10 would leave M10, which is no
    // number.
    if (upper.startsWith(QLatin1String("SM")) || upper.startsWith(QLatin1String("SD")) ||
        upper.startsWith(QLatin1String("FB"))) {
        if (isNumber(upper.mid(2)))
            return true;
    } else if (QStringLiteral("XYMSTCDVZRKHNPIE").contains(upper.at(0)) && isNumber(upper.mid(1))) {
        return true;
    }
    bool hex = false;
    // Plain words made of hexadecimal digits count too: HEAD reads as H with the number EAD.
    if (upper.size() > 1 && upper.at(0) == QLatin1Char('H'))
        hexValue(upper, &hex);
    static const QRegExp indexed(QStringLiteral("(X|Y|S|M|SM|SD|C|T|D|R|V|Z|K)[0-9]+[VZ][0-9]+"));
    static const QRegExp wordBit(QStringLiteral("(D|SD)[0-9]+[.][0-9A-F]+"));
    return hex || hasGroupShape(upper) || indexed.exactMatch(upper) || wordBit.exactMatch(upper);
}

} // namespace tv::operand
