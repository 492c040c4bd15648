/*
 * Reads and writes the two parameter section files of a project folder, one for the system
 * parameters and one for the module configuration. Each is an element file of the same kind whose
 * first field is a tag, followed by plain stream values. Both readers go through openSection,
 * which checks existence, header and tag and leaves the stream at the payload. They then read into
 * a local copy and hand it over only when it is complete, so a Missing or Refused result leaves
 * the caller's data as it was.
 */
#include "parametersections.h"

#include "elementfile.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace paramsections {

// This text is both the file name and the tag stored inside, so its spelling must stay: with
// another one, existing projects' files would no longer be found or accepted. The module section
// uses separate texts for name and tag.
const char *const kSystemParameterName = "SystemParamter";
const char *const kSystemParameterTmpName = "SystemParamter_tmp";
const char *const kModuleConfigName = "ModuleConfig";
const char *const kModuleConfigTag = "Module Config";

namespace {

const QLatin1String kExtension(".syc");

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

// Opens a section file and checks its header and tag; the stream is left at the payload.
ReadResult openSection(elementfile::Reader &reader, const QString &path, const QString &password,
                       const QLatin1String &tag, QString *error)
{
    // Checked before opening so that callers can tell an absent section (Missing) from one that
    // exists but cannot be used (Refused).
    if (!QFileInfo::exists(path)) {
        setError(error, QStringLiteral("%1 does not exist").arg(QDir::toNativeSeparators(path)));
        return ReadResult::Missing;
    }
    const auto result = reader.open(path, elementfile::Kind::ParameterSection, password, QString());
    if (result != elementfile::Reader::Ok) {
        setError(error, QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path),
                                                     reader.errorString()));
        return ReadResult::Refused;
    }
    // Both sections share one element file kind, so the header check cannot tell them apart; the
    // tag catches a section stored under the other's name.
    if (reader.firstField() != tag) {
        setError(
            error,
            QStringLiteral("%1: not a \"%2\" section").arg(QDir::toNativeSeparators(path), tag));
        return ReadResult::Refused;
    }
    return ReadResult::Ok;
}

} // namespace

QString systemParameterPath(const QString &folder)
{
    return QDir(folder).filePath(QLatin1String(kSystemParameterName) + kExtension);
}

QString moduleConfigPath(const QString &folder)
{
    return QDir(folder).filePath(QLatin1String(kModuleConfigName) + kExtension);
}

bool writeSystemParameterSection(const QString &folder, const QString &password,
                                 const QStringList &texts, QString *error)
{
    // Refused before the folder is touched: an incomplete list leaves the existing section file in
    // place.
    if (texts.size() != kSystemParameterTextCount) {
        setError(error, QStringLiteral("The system parameters are incomplete (%1 of %2 values)")
                            .arg(texts.size())
                            .arg(kSystemParameterTextCount));
        return false;
    }
    // Older saves went through this temporary name; one left by an interrupted save is
    // stale and would otherwise travel with the project.
    const QString stale =
        QDir(folder).filePath(QLatin1String(kSystemParameterTmpName) + kExtension);
    if (QFileInfo::exists(stale))
        QFile::remove(stale);
    return elementfile::writeFile(
        systemParameterPath(folder), elementfile::Kind::ParameterSection, password,
        [&](QDataStream &out) {
            // The tag goes first because openSection compares it. No count follows; the reader
            // takes texts until the stream ends, so their number and order are the format.
            out << QString::fromLatin1(kSystemParameterName);
            for (const QString &t : texts)
                out << t;
        },
        error);
}

ReadResult readSystemParameterSection(const QString &folder, const QString &password,
                                      QStringList &texts, QString *error)
{
    const QString path = systemParameterPath(folder);
    elementfile::Reader reader;
    const ReadResult opened =
        openSection(reader, path, password, QLatin1String(kSystemParameterName), error);
    if (opened != ReadResult::Ok)
        return opened;
    QDataStream &in = reader.stream();
    QStringList read;
    // One text more than the section holds is enough to refuse it.
    while (!in.atEnd() && read.size() <= kSystemParameterTextCount) {
        QString t;
        in >> t;
        // Checked before the text is appended, so a file cut off inside a text is reported as
        // damaged and not as a wrong number of values.
        if (in.status() != QDataStream::Ok) {
            setError(error,
                     QStringLiteral("%1: the file is damaged").arg(QDir::toNativeSeparators(path)));
            return ReadResult::Refused;
        }
        read << t;
    }
    // Too few and too many both end here. The loop stops one text past the limit, so a longer file
    // is reported as "more" when data is still left, since its full count is not known.
    if (read.size() != kSystemParameterTextCount) {
        setError(error, QStringLiteral("%1: %2 values where %3 belong")
                            .arg(QDir::toNativeSeparators(path))
                            .arg(in.atEnd() ? QString::number(read.size()) : QStringLiteral("more"))
                            .arg(kSystemParameterTextCount));
        return ReadResult::Refused;
    }
    texts = read;
    return ReadResult::Ok;
}

bool writeModuleConfigSection(const QString &folder, const QString &password,
                              const ModuleRecords &records, QString *error)
{
    return elementfile::writeFile(
        moduleConfigPath(folder), elementfile::Kind::ParameterSection, password,
        [&](QDataStream &out) {
            out << QString::fromLatin1(kModuleConfigTag);
            for (const ModuleRecord &r : records) {
                // The count written must equal the number of words that follow, or the reader
                // would start the next slot in the wrong place. A count of -1 is written as 0, one
                // above kModuleWords as kModuleWords.
                const qint32 count = qBound(0, r.count, kModuleWords);
                out << r.type << count;
                for (int i = 0; i < count; ++i)
                    out << r.words[size_t(i)];
            }
        },
        error);
}

ReadResult readModuleConfigSection(const QString &folder, const QString &password,
                                   ModuleRecords &records, QString *error)
{
    const QString path = moduleConfigPath(folder);
    elementfile::Reader reader;
    const ReadResult opened =
        openSection(reader, path, password, QLatin1String(kModuleConfigTag), error);
    if (opened != ReadResult::Ok)
        return opened;
    QDataStream &in = reader.stream();
    const auto damaged = [&](const QString &why) {
        setError(error, QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), why));
        return ReadResult::Refused;
    };
    ModuleRecords read;
    for (int slot = 0; slot < kModuleSlots; ++slot) {
        ModuleRecord &r = read[size_t(slot)];
        in >> r.type >> r.count;
        // The stream status comes before the count: after a failed read the count says nothing
        // about the file.
        if (in.status() != QDataStream::Ok)
            return damaged(QStringLiteral("the file ends before slot %1").arg(slot + 1));
        if (r.count < 0)
            return damaged(
                QStringLiteral("slot %1 has %2 settings words").arg(slot + 1).arg(r.count));
        // A record holds eight words; further words of a foreign file are read past so
        // that the next slot starts in place. The stream runs dry long before a damaged
        // count could make this loop long.
        for (qint32 i = 0; i < r.count; ++i) {
            qint32 word = 0;
            in >> word;
            if (in.status() != QDataStream::Ok)
                return damaged(QStringLiteral("the file ends in slot %1").arg(slot + 1));
            if (i < kModuleWords)
                r.words[size_t(i)] = word;
        }
        // Lowered only after the loop, which needs the file's own count to get past the extra
        // words. A count of 10 reads ten words, keeps the first eight and ends as 8.
        r.count = qMin(r.count, kModuleWords);
    }
    records = read;
    return ReadResult::Ok;
}

} // namespace paramsections
