#pragma once

#include "csvreader.h"

#include "parametersections.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

// How the expansion-module table is filled from a controller and exchanged with CSV
// files. The table here is the dialog's working copy: per slot the type name and the
// settings words; the register columns follow from the type and are the dialog's.
namespace moduleio {

struct ModuleRow
{
    QString type;
    QList<qint32> words;
    bool operator==(const ModuleRow &o) const { return type == o.type && words == o.words; }
};
using ModuleTable = std::array<ModuleRow, paramsections::kModuleSlots>;

// The catalogue's name of a type code, a null text when the catalogue lacks the code.
using TypeNameOf = std::function<QString(int code)>;

constexpr int kOnlineValueCount = 21;

// The 21 registers of the online read: seven type registers, then two settings
// registers per slot. firmware is the controller's version text ("v1.29").
QStringList onlineRegisterNames(bool rz50Series, const QString &firmware);
// What became of a register-read reply offered to the table.
enum class ReplyUse {
    Taken,     // the 21 values of the online read, in the table now
    Foreign,   // another length: the reply of a read made elsewhere, passed over
    Malformed, // 21 entries, not all of them numbers: refused, the table untouched
};
// Takes a register-read reply (a header entry, then the values). A slot's words are
// taken whenever its type was found; a type value "0" ends the slots. The registers
// hold 16-bit words: a value read as negative is taken as its unsigned word.
ReplyUse applyOnlineReply(const QStringList &reply, const TypeNameOf &typeName, ModuleTable &table);

// The controller's module data: per module the type code (hex), the word count
// (decimal) and the words (hex). At most seven records, eight words each; a count
// above eight keeps eight words, one beyond the list keeps the words there, and a
// negative count ends the data. wellFormed, when given, tells whether every text read
// was a number of its kind and no count negative.
QList<paramsections::ModuleRecord> parseOfflineReply(const QStringList &texts,
                                                     bool *wellFormed = nullptr);
// The table as the records give it: every row emptied, then each record's row named
// from the catalogue with the record's words; a code the catalogue lacks leaves the
// row empty.
void applyOfflineRecords(const QList<paramsections::ModuleRecord> &records,
                         const TypeNameOf &typeName, ModuleTable &table);

// The CSV form: four header lines, then one line per slot (number, type, words in
// lower-case hex), CR LF line ends, GB2312 text.
QByteArray exportCsv(const ModuleTable &table, const QString &plcType, const QString &projectName,
                     const QDateTime &written);
// The largest module file read, and the most lines it may hold: far more than an
// exported file's eleven, for a file a spreadsheet padded.
constexpr int kMaxCsvBytes = 1024 * 1024;
constexpr int kMaxCsvLines = 10000;
// Reads an exported file (or one of the same shape, in any encoding and with any line
// ends the table files' reader takes) into the table: the rows of the first line indexes
// (seven at most) are emptied first, each line "slot,type[,words...]" with a slot of 1 to
// 7 fills its row; at most eight words are kept per row. Returns the slots filled. A
// damaged file (larger than kMaxCsvBytes, not text, more than kMaxCsvLines lines, a quote
// never closed, no slot line at all, a type the module catalogue lacks, or a settings word
// that is no hexadecimal number of at most eight digits) leaves the table untouched,
// returns nothing and says why in error.
QList<int> importCsv(const QByteArray &data, ModuleTable &table, QString *error = nullptr);
// The same for the records of a file the reader took (tv::csv::readCsvFile with the
// limits above).
QList<int> importRecords(const tv::csv::ReadResult &read, ModuleTable &table,
                         QString *error = nullptr);

} // namespace moduleio
