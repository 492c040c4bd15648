#pragma once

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

// A firmware version text ("v1.08") as a number (108); 0 when it is none.
int firmwareNumber(const QString &version);
// The 21 registers of the online read: seven type registers, then two settings
// registers per slot.
QStringList onlineRegisterNames(bool rz50Series, int firmware);
// Takes a register-read reply (a header entry, then the values); false, the table
// untouched, unless it holds exactly the 21 values of the online read. A slot's words
// are taken whenever its type was found; a type value "0" ends the slots.
bool applyOnlineReply(const QStringList &reply, const TypeNameOf &typeName, ModuleTable &table);

// The controller's module data: per module the type code (hex), the word count
// (decimal) and the words (hex). At most seven records, eight words each; a count
// above eight keeps eight words, one beyond the list keeps the words there, and a
// negative count ends the data.
QList<paramsections::ModuleRecord> parseOfflineReply(const QStringList &texts);
// The table as the records give it: every row emptied, then each record's row named
// from the catalogue with the record's words; a code the catalogue lacks leaves the
// row empty.
void applyOfflineRecords(const QList<paramsections::ModuleRecord> &records,
                         const TypeNameOf &typeName, ModuleTable &table);

// The CSV form: four header lines, then one line per slot (number, type, words in
// lower-case hex), CR LF line ends, GB2312 text.
QByteArray exportCsv(const ModuleTable &table, const QString &plcType, const QString &projectName,
                     const QDateTime &written);
// Reads an exported file (or one of the same shape) into the table: the rows of the
// first line indexes (seven at most) are emptied first, each line "slot,type[,words...]" with a
// slot of 1 to 7 fills its row; at most eight words are kept per row. Returns the slots filled.
QList<int> importCsv(const QByteArray &data, ModuleTable &table);

} // namespace moduleio
