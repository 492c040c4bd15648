#include "csvreader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTextCodec>

#include <algorithm>
#include <array>

namespace tv::csv {

namespace {

QString text(const char *source)
{
    return QCoreApplication::translate("CsvReader", source);
}

} // namespace

namespace {

// The records from position at to the end, counted without being read: a line break
// outside quotes ends one, and so does the end after a started one.
int countRecords(const QString &text, int at)
{
    int count = 0;
    bool inQuotes = false;
    bool started = false;
    const int n = text.size();
    for (int i = at; i < n; ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('"')) {
            inQuotes = !inQuotes;
            started = true;
        } else if (!inQuotes && (c == QLatin1Char('\n') ||
                                 (c == QLatin1Char('\r') &&
                                  (i + 1 >= n || text.at(i + 1) != QLatin1Char('\n'))))) {
            ++count;
            started = false;
        } else if (c != QLatin1Char('\r')) {
            started = true;
        }
    }
    return count + (started ? 1 : 0);
}

} // namespace

ReadResult parseText(const QString &text, QChar separator, int maxRecords)
{
    ReadResult result;
    QStringList fields;
    QString field;
    bool inQuotes = false;
    bool recordStarted = false;
    int line = 1;
    int recordLine = 1;
    int quoteLine = 0;
    const int n = text.size();
    const auto refuse = [&result](int at, const QString &why) {
        result.records.clear();
        result.lines.clear();
        result.errorLine = at;
        result.error = why;
        return result;
    };
    // i is the position where the last record ended.
    int i = 0;
    const auto tooMany = [&] {
        if (maxRecords < 0 || result.records.size() <= maxRecords)
            return false;
        const int count = result.records.size() + countRecords(text, i + 1);
        refuse(line, tv::csv::text(QT_TRANSLATE_NOOP("CsvReader", "The text holds more than %1 "
                                                                  "lines."))
                         .arg(maxRecords));
        result.tooManyRecords = true;
        result.recordCount = count;
        return true;
    };
    // Ends the record at a line end; true when the text holds more records than asked for.
    const auto endRecord = [&] {
        fields << field;
        field.clear();
        result.records << fields;
        result.lines << recordLine;
        fields.clear();
        recordStarted = false;
        ++line;
        recordLine = line;
        return tooMany();
    };
    for (; i < n; ++i) {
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
                if (c == QLatin1Char('\n') ||
                    (c == QLatin1Char('\r') && (i + 1 >= n || text.at(i + 1) != QLatin1Char('\n'))))
                    ++line;
                field += c;
            }
            continue;
        }
        // Outside quotes a carriage return ends the line, alone (old Mac files) or before a
        // line feed; a cell never keeps it. One inside quotes is the cell's own.
        if (c == QLatin1Char('\r')) {
            if (i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
                continue;
            if (endRecord())
                return result;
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
            if (endRecord())
                return result;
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
        fields << field;
        result.records << fields;
        result.lines << recordLine;
        if (tooMany())
            return result;
    }
    return result;
}

namespace {

// Whether the 2-byte UTF-8 sequence of lead and trail is, read by codec, one character
// of the GB2312 rows (both bytes from A1): such a pair reads either way (停 is the UTF-8
// of "ֹ"). The codec reads the GBK extension too, but this system writes none of it.
bool readsAsOnePair(QTextCodec *codec, uchar lead, uchar trail)
{
    if (lead < 0xA1 || trail < 0xA1)
        return false;
    const char pair[2] = {char(lead), char(trail)};
    QTextCodec::ConverterState state;
    const QString c = codec->toUnicode(pair, 2, &state);
    return state.invalidChars == 0 && state.remainingChars == 0 && c.size() == 1 &&
           c.at(0) != QChar(QChar::ReplacementCharacter) &&
           !(c.at(0).unicode() >= 0xE000 && c.at(0).unicode() <= 0xF8FF);
}

// Whether bytes, valid UTF-8, hold a sequence that is not also one character of codec:
// a sequence of three or four bytes, or a pair the codec does not read as a character.
// Without one, every non-ASCII character could as well be the codec's, and its reading
// is taken (the 8-bit text of this system's own files).
bool holdsUtf8Only(const QByteArray &bytes, QTextCodec *codec)
{
    // The 2-byte sequences: leads C2 to DF, trails 80 to BF.
    using Table = std::array<bool, 32 * 64>;
    const auto tableOf = [](QTextCodec *c) {
        Table t{};
        for (int lead = 0xC2; lead <= 0xDF; ++lead)
            for (int trail = 0x80; trail <= 0xBF; ++trail)
                t[size_t((lead - 0xC0) * 64 + (trail - 0x80))] =
                    readsAsOnePair(c, uchar(lead), uchar(trail));
        return t;
    };
    static const Table eightBit = tableOf(eightBitCodec());
    const Table other = codec == eightBitCodec() ? Table{} : tableOf(codec);
    const Table &pairs = codec == eightBitCodec() ? eightBit : other;
    const int n = bytes.size();
    for (int i = 0; i < n; ++i) {
        const uchar b = uchar(bytes.at(i));
        if (b < 0x80)
            continue;
        if (b < 0xC2 || b > 0xDF || i + 1 >= n)
            return true;
        const uchar t = uchar(bytes.at(i + 1));
        if (t < 0x80 || t > 0xBF || !pairs[size_t((b - 0xC0) * 64 + (t - 0x80))])
            return true;
        ++i;
    }
    return false;
}

// The text of bytes and the number of bytes no character stands for; eightBit is set
// when the fallback codec read them.
QString decodeCounting(const QByteArray &bytes, QTextCodec *fallback, int &invalid, bool &eightBit)
{
    invalid = 0;
    eightBit = false;
    static const QByteArray bom("\xEF\xBB\xBF");
    QTextCodec *utf8 = QTextCodec::codecForName("UTF-8");
    QTextCodec *codec = fallback ? fallback : utf8;
    int skip = 0;
    if (bytes.startsWith(bom)) {
        codec = utf8;
        skip = bom.size();
    } else if (QTextCodec *utf = QTextCodec::codecForUtfText(bytes, nullptr)) {
        // A UTF-16 or UTF-32 file says so by its byte-order mark.
        codec = utf;
    } else if (fallback && fallback != utf8) {
        // A file without the mark is UTF-8 when its bytes are valid UTF-8 and hold a
        // sequence the 8-bit codec does not read as one character. GB2312 text of
        // characters such as 停, 水 or 位 alone is valid UTF-8 too (of Hebrew, Greek and
        // Latin letters): it stays GB2312.
        QTextCodec::ConverterState state;
        const QString asUtf8 = utf8->toUnicode(bytes.constData(), bytes.size(), &state);
        if (state.invalidChars == 0 && state.remainingChars == 0 && holdsUtf8Only(bytes, fallback))
            return asUtf8;
    }
    eightBit = codec == fallback && codec != utf8;
    QTextCodec::ConverterState state;
    // With the size: the QByteArray overload would stop at a NUL, hiding it.
    QString text = codec->toUnicode(bytes.constData() + skip, bytes.size() - skip, &state);
    invalid = state.invalidChars + state.remainingChars;
    // The UTF-16 and UTF-32 codecs keep the mark as the first character: it is no part
    // of the first cell.
    if (text.startsWith(QChar(QChar::ByteOrderMark)))
        text.remove(0, 1);
    return text;
}

} // namespace

bool isTypeableCell(const QString &cell, bool name)
{
    if (cell.size() > kMaxCellLength)
        return false;
    return !name || std::none_of(cell.cbegin(), cell.cend(), [](QChar c) {
        return c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QLatin1Char('\v') ||
               c == QLatin1Char('\f') || c == QChar(QChar::LineSeparator) ||
               c == QChar(QChar::ParagraphSeparator);
    });
}

QTextCodec *eightBitCodec()
{
    QTextCodec *codec = QTextCodec::codecForName("GB2312");
    return codec ? codec : QTextCodec::codecForName("UTF-8");
}

QByteArray encodeText(const QString &text)
{
    QTextCodec *codec = eightBitCodec();
    // GB2312 only where the reader takes it back as GB2312: its bytes may also be valid
    // UTF-8 of another text (a rare run of characters), and the mark then says which.
    if (codec->canEncode(text)) {
        const QByteArray bytes = codec->fromUnicode(text);
        if (decodeBytes(bytes, codec) == text)
            return bytes;
    }
    return QByteArrayLiteral("\xEF\xBB\xBF") + text.toUtf8();
}

QString decodeBytes(const QByteArray &bytes, QTextCodec *fallback)
{
    int invalid = 0;
    bool eightBit = false;
    return decodeCounting(bytes, fallback, invalid, eightBit);
}

ReadResult parseBytes(const QByteArray &bytes, QTextCodec *fallback, QChar separator,
                      int maxRecords)
{
    int invalid = 0;
    bool eightBit = false;
    const QString decoded = decodeCounting(bytes, fallback, invalid, eightBit);
    // Bytes no character stands for come out as the replacement character, or (from the
    // 8-bit Chinese codecs) as characters of the private use area.
    const auto garbage = [eightBit](QChar c) {
        return c == QChar(QChar::ReplacementCharacter) ||
               (eightBit && c.unicode() >= 0xE000 && c.unicode() <= 0xF8FF);
    };
    const auto bad = std::find_if(decoded.cbegin(), decoded.cend(), garbage);
    if (invalid > 0 || bad != decoded.cend()) {
        // Garbage characters would go into the cells: the file is refused, naming the
        // first line holding bytes that are no text.
        const int line = int(std::count(decoded.cbegin(), bad, QLatin1Char('\n'))) + 1;
        ReadResult result;
        result.errorLine = line;
        result.error =
            text(QT_TRANSLATE_NOOP("CsvReader", "Line %1 holds bytes that are not text."))
                .arg(line);
        return result;
    }
    return parseText(decoded, separator, maxRecords);
}

ReadResult readCsvFile(const QString &path, qint64 maxBytes, int maxRecords)
{
    const auto refuse = [](const QString &why) {
        ReadResult result;
        result.error = why;
        return result;
    };
    QFile file(QDir::current().absoluteFilePath(path));
    if (!file.open(QIODevice::ReadOnly))
        return refuse(text(QT_TRANSLATE_NOOP("CsvReader", "It cannot be opened: %1"))
                          .arg(file.errorString()));
    const auto tooLarge = [maxBytes] {
        constexpr qint64 mb = 1024 * 1024;
        return maxBytes % mb == 0
                   ? text(QT_TRANSLATE_NOOP("CsvReader", "The file is larger than %1 MB."))
                         .arg(maxBytes / mb)
                   : text(QT_TRANSLATE_NOOP("CsvReader", "The file is larger than %1 KB."))
                         .arg((maxBytes + 1023) / 1024);
    };
    maxBytes = qMax<qint64>(maxBytes, 0);
    if (file.size() > maxBytes)
        return refuse(tooLarge());
    // One byte past the limit tells a file that grew, or one of no stated size, from one
    // at the limit.
    const QByteArray bytes = file.read(maxBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return refuse(
            text(QT_TRANSLATE_NOOP("CsvReader", "It cannot be read: %1")).arg(file.errorString()));
    if (bytes.size() > maxBytes)
        return refuse(tooLarge());
    return parseBytes(bytes, eightBitCodec(), QLatin1Char(','), maxRecords);
}

QString refusalText(const QString &path, const QString &why)
{
    return text(QT_TRANSLATE_NOOP("CsvReader", "The file %1 could not be read."))
               .arg(QDir::toNativeSeparators(path)) +
           QLatin1Char('\n') + why;
}

} // namespace tv::csv
