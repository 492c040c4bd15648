/*
 * Finds register entries of the current controller model, splits instruction lines into tokens and
 * turns numbers and text into hexadecimal words and 8-bit bytes. The lookups ask
 * specificPLC::instance() at each call and keep no pointer, so callers must expect null. Text
 * conversion in both directions goes through one shared codec.
 */
#include "mcutil.h"

#include "commonfunctions.h"
#include "machinecode.h"
#include "plc.h"

#include <QTextCodec>

namespace mcutil {

registerOfPLC *reg(const QString &name, int kind)
{
    specificPLC *plc = specificPLC::instance();
    return plc ? plc->findRegister(name, kind) : nullptr;
}

registerOfPLC *regAt(const QString &name, int kind, qint64 number)
{
    specificPLC *plc = specificPLC::instance();
    // Tested before the narrowing to int, so that a number beyond its range finds nothing instead
    // of wrapping round to some other register.
    if (!plc || number < std::numeric_limits<int>::min() ||
        number > std::numeric_limits<int>::max())
        return nullptr;
    return plc->findRegisterInRange(name, kind, int(number));
}

registerOfPLC *regInRange(const QString &name, qint64 number)
{
    specificPLC *plc = specificPLC::instance();
    if (!plc || number < std::numeric_limits<int>::min() ||
        number > std::numeric_limits<int>::max())
        return nullptr;
    return plc->findRegisterAt(name, int(number));
}

QStringList lineTokens(const QString &line)
{
    QStringList tokens;
    if (line.contains(QLatin1Char('"')))
        splitInstructionLine(line, tokens);
    else
        tokens = line.split(QLatin1Char(' '));
    if (tokens.size() == 2 && tokens.first() == QLatin1String("ASC"))
        tokens.insert(1, QString(8, QLatin1Char(' ')));
    return tokens;
}

QString hex4(qint64 value)
{
    // Keeps the low 32 bits, and 4 is only a minimum width: 26 gives "001A" but -1 gives
    // "FFFFFFFF". A caller that needs a single word masks with 0xFFFF first.
    return QStringLiteral("%1")
        .arg(quint64(value) & 0xFFFFFFFFull, 4, 16, QLatin1Char('0'))
        .toUpper();
}

static QTextCodec *localCodec()
{
    static QTextCodec *codec = QTextCodec::codecForName("GB2312");
    return codec;
}

QByteArray toLocal8(const QString &text)
{
    QTextCodec *codec = localCodec();
    // Without the codec the text falls back to Latin-1, as it does in fromLocal8.
    return codec ? codec->fromUnicode(text) : text.toLatin1();
}

QString fromLocal8(const QByteArray &bytes)
{
    QTextCodec *codec = localCodec();
    return codec ? codec->toUnicode(bytes) : QString::fromLatin1(bytes);
}

} // namespace mcutil

QString prependZero(const QString &text)
{
    return QLatin1Char('0') + text;
}

void padLeftWithZeros(const QString &text, int length, QString &out)
{
    QString t = text;
    while (t.size() < length)
        t.prepend(QLatin1Char('0'));
    out = t;
}

void machineCode::appendPadded(const QStringList &words, QStringList &out)
{
    for (const QString &w : words) {
        QString padded;
        padLeftWithZeros(w, 4, padded);
        out << padded;
    }
}
