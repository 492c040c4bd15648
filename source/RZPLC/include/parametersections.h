#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <array>

// The "SystemParamter" and "ModuleConfig" section files of a project folder: the element
// file header (magic, optional password block), a tag, then the section's payload. Both
// are written through write-then-replace, so a failed save leaves the previous file.
namespace paramsections {

// The file name keeps the historical misspelling; projects carry it under this name.
extern const char *const kSystemParameterName;    // "SystemParamter"
extern const char *const kSystemParameterTmpName; // "SystemParamter_tmp"
extern const char *const kModuleConfigName;       // "ModuleConfig"
extern const char *const kModuleConfigTag;        // "Module Config"
constexpr int kSystemParameterTextCount = 15;
constexpr int kModuleSlots = 7;
constexpr int kModuleWords = 8;

enum class ReadResult {
    Ok,
    Missing, // no such file: the caller starts from its defaults
    Refused, // a file that is not this section, of another password, or damaged
};

QString systemParameterPath(const QString &folder);
QString moduleConfigPath(const QString &folder);

// Writes the 15 texts of the system parameter section; false with the reason in error
// when the list is not complete or the file could not be written. A temporary file
// left by an interrupted save of older versions is removed.
bool writeSystemParameterSection(const QString &folder, const QString &password,
                                 const QStringList &texts, QString *error = nullptr);
// Reads the section; texts is set only when the result is Ok.
ReadResult readSystemParameterSection(const QString &folder, const QString &password,
                                      QStringList &texts, QString *error = nullptr);

// One expansion-module slot: the module type code (-1 for a slot never configured),
// the number of settings words in use and the words, those beyond count zero.
struct ModuleRecord
{
    qint32 type = -1;
    qint32 count = 0;
    std::array<qint32, kModuleWords> words{};

    bool operator==(const ModuleRecord &o) const
    {
        return type == o.type && count == o.count && words == o.words;
    }
};
using ModuleRecords = std::array<ModuleRecord, kModuleSlots>;

bool writeModuleConfigSection(const QString &folder, const QString &password,
                              const ModuleRecords &records, QString *error = nullptr);
// Reads the seven records; a count above eight keeps the first eight words, a negative
// count refuses the file. records is set only when the result is Ok.
ReadResult readModuleConfigSection(const QString &folder, const QString &password,
                                   ModuleRecords &records, QString *error = nullptr);

} // namespace paramsections
