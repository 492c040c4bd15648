#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class registerOfPLC;

namespace mcutil {

// Register lookups of the current model: by letters and kind; by kind and number;
// by number whatever the kind. Null without a controller model object or an entry.
registerOfPLC *reg(const QString &name, int kind);
registerOfPLC *regAt(const QString &name, int kind, qint64 number);
registerOfPLC *regInRange(const QString &name, qint64 number);

// The tokens of an instruction-list line: split at single blanks (empty parts kept), or
// by the tokenizer when the line holds a quoted text; an ASC with one operand gets an
// operand of eight blanks first.
QStringList lineTokens(const QString &line);

// A word as upper-case hexadecimal, at least four digits.
QString hex4(qint64 value);
// Text in the local 8-bit code page (GB2312).
QByteArray toLocal8(const QString &text);
QString fromLocal8(const QByteArray &bytes);

} // namespace mcutil
