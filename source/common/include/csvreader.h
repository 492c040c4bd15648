#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class QTextCodec;

// The one reader of comma-separated table files. A record ends at a line break outside
// quotes (a line feed, a carriage return and line feed, or a carriage return alone) and
// at the end of the text, so a last line without a line break is a record like the
// others; a field ends at a separator outside quotes. A field that starts with a double quote runs
// to the closing quote, separators and line breaks included, with "" standing for one quote. What
// cannot be read faithfully is refused, with the line where it starts: a quote that is never closed
// (it would swallow the rest of the file) and a NUL character.
namespace tv::csv {

struct ReadResult
{
    QList<QStringList> records;
    QList<int> lines;            // the 1-based line where each record starts
    QString error;               // empty when the text was read
    int errorLine = 0;           // 1-based line of the refusal
    bool tooManyRecords = false; // refused for holding more records than allowed
    int recordCount = 0;         // with tooManyRecords: the records the text holds
    bool ok() const { return error.isEmpty(); }
};

// Splits text into records of fields. With maxRecords at 0 or more, a text of more
// records is refused as soon as the one past the limit ends, without reading on.
ReadResult parseText(const QString &text, QChar separator = QLatin1Char(','), int maxRecords = -1);

// The longest text a table cell's editor takes.
constexpr int kMaxCellLength = 32767;

// Whether a cell read from a file could be typed into a table cell: no longer than a
// cell's editor takes and, for a name (one line of text), without a line break.
bool isTypeableCell(const QString &cell, bool name);

// The codec of 8-bit text in this system's files: GB2312 (UTF-8 where it is missing).
QTextCodec *eightBitCodec();

// A table file's bytes for text: the 8-bit codec's, as peers read them, when it has a code
// for every character and decodeBytes reads them back as the same text; else UTF-8 after
// its byte-order mark, so that nothing is written as "?" or read back as another text.
QByteArray encodeText(const QString &text);

// The text of a file's bytes: the encoding their byte-order mark names (UTF-8, UTF-16 or
// UTF-32; the mark is dropped); else UTF-8 when they are valid UTF-8 holding a sequence
// the fallback codec does not read as one character (a sequence of three or four bytes,
// or a pair that is no character of it); else the fallback codec (UTF-8 when there is
// none). So 8-bit text of characters whose codes happen to be UTF-8 pairs (停止) stays
// the fallback's.
QString decodeBytes(const QByteArray &bytes, QTextCodec *fallback);

// decodeBytes, then parseText; bytes that are no text in that encoding are refused with
// their line rather than read as garbage characters.
ReadResult parseBytes(const QByteArray &bytes, QTextCodec *fallback,
                      QChar separator = QLatin1Char(','), int maxRecords = -1);

// Reads the table file at path (relative to the current folder) with parseBytes and the
// 8-bit codec. It is refused, with error saying why, when it cannot be opened or read,
// is larger than maxBytes, or holds more than maxRecords records (with maxRecords at 0
// or more; a line break after the last record adds none, so a file of as many rows as a
// table takes, ended by a line break as the exports end, is taken).
ReadResult readCsvFile(const QString &path, qint64 maxBytes, int maxRecords = -1);

// The one message of an import that refused a file: the file and why (a ReadResult's
// error).
QString refusalText(const QString &path, const QString &why);

} // namespace tv::csv
