#include "csvreader.h"

#include <QCoreApplication>
#include <QTextCodec>

namespace tv::csv {

namespace {

QString text(const char *source)
{
    return QCoreApplication::translate("CsvReader", source);
}

} // namespace

ReadResult parseText(const QString &text, QChar separator)
{
    ReadResult result;
    QStringList fields;
    QString field;
    bool inQuotes = false;
    bool recordStarted = false;
    int line = 1;
    int quoteLine = 0;
    const int n = text.size();
    const auto refuse = [&result](int at, const QString &why) {
        result.records.clear();
        result.errorLine = at;
        result.error = why;
        return result;
    };
    for (int i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c.isNull())
            return refuse(line, tv::csv::text(QT_TRANSLATE_NOOP("CsvReader",
                                                                "Line %1 holds a NUL character."))
                                    .arg(line));
        if (inQuotes) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < n && text.at(i + 1) == QLatin1Char('"')) {
                    field += c;
                    ++i;
                } else {
                    inQuotes = false;
                }
            } else {
                if (c == QLatin1Char('\n'))
                    ++line;
                field += c;
            }
            continue;
        }
        if (c == QLatin1Char('"') && field.isEmpty()) {
            inQuotes = true;
            quoteLine = line;
            recordStarted = true;
        } else if (c == separator) {
            fields << field;
            field.clear();
            recordStarted = true;
        } else if (c == QLatin1Char('\n')) {
            if (field.endsWith(QLatin1Char('\r')))
                field.chop(1);
            fields << field;
            field.clear();
            result.records << fields;
            fields.clear();
            recordStarted = false;
            ++line;
        } else {
            field += c;
            recordStarted = true;
        }
    }
    if (inQuotes)
        return refuse(
            quoteLine,
            tv::csv::text(
                QT_TRANSLATE_NOOP("CsvReader", "Line %1 opens a quoted cell that is never closed."))
                .arg(quoteLine));
    // The last line counts whether or not a line break ends it.
    if (recordStarted) {
        if (field.endsWith(QLatin1Char('\r')))
            field.chop(1);
        fields << field;
        result.records << fields;
    }
    return result;
}

QString decodeBytes(const QByteArray &bytes, QTextCodec *fallback)
{
    static const QByteArray bom("\xEF\xBB\xBF");
    if (bytes.startsWith(bom))
        return QString::fromUtf8(bytes.constData() + bom.size(), bytes.size() - bom.size());
    // With the size: the QByteArray overload would stop at a NUL, hiding it.
    return fallback ? fallback->toUnicode(bytes)
                    : QString::fromUtf8(bytes.constData(), bytes.size());
}

ReadResult parseBytes(const QByteArray &bytes, QTextCodec *fallback, QChar separator)
{
    return parseText(decodeBytes(bytes, fallback), separator);
}

} // namespace tv::csv
