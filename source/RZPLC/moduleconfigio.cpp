#include "moduleconfigio.h"

#include "moduletablerules.h"

#include "controllerversion.h"
#include "csvreader.h"

#include <QCoreApplication>

namespace moduleio {

QStringList onlineRegisterNames(bool rz50Series, const QString &firmware)
{
    QStringList names;
    const int typeBase = rz50Series ? 8421 : 8260;
    for (int slot = 0; slot < paramsections::kModuleSlots; ++slot)
        names << QStringLiteral("SD%1").arg(typeBase + slot);
    // Newer firmware moved the settings words two registers up.
    const bool newer = tv::ControllerModel(QString(), tv::FirmwareVersion::fromText(firmware))
                           .firmwareAfter(1, 28);
    const int offset = rz50Series || newer ? 8 : 6;
    for (int slot = 1; slot <= paramsections::kModuleSlots; ++slot) {
        const int area = 7451 + 50 * slot;
        names << QStringLiteral("D%1").arg(area + offset)
              << QStringLiteral("D%1").arg(area + offset + 1);
    }
    return names;
}

ReplyUse applyOnlineReply(const QStringList &reply, const TypeNameOf &typeName, ModuleTable &table)
{
    // Replies of register reads made elsewhere reach the dialog too; their length
    // tells them apart.
    if (reply.size() != kOnlineValueCount + 1)
        return ReplyUse::Foreign;
    QList<int> words;
    for (int k = 1; k < reply.size(); ++k) {
        bool ok = false;
        const int v = reply.at(k).toInt(&ok);
        if (!ok)
            return ReplyUse::Malformed;
        // The link reports a word as a signed 16-bit number; codes and settings are
        // unsigned words (0xFFFF, a unipolar channel 4).
        words << (v & 0xFFFF);
    }
    table = ModuleTable();
    for (int k = 0; k < paramsections::kModuleSlots; ++k) {
        if (reply.at(1 + k) == QLatin1String("0"))
            break;
        const QString name = typeName(words.at(k));
        if (name.isNull())
            continue;
        ModuleRow &row = table[size_t(k)];
        row.type = name;
        row.words = {words.at(7 + 2 * k), words.at(8 + 2 * k)};
    }
    return ReplyUse::Taken;
}

QList<paramsections::ModuleRecord> parseOfflineReply(const QStringList &texts, bool *wellFormed)
{
    bool good = true;
    QList<paramsections::ModuleRecord> records;
    int i = 0;
    while (texts.size() - i >= 2 && records.size() < paramsections::kModuleSlots) {
        paramsections::ModuleRecord r;
        bool typeOk = false, countOk = false;
        r.type = texts.at(i).toInt(&typeOk, 16);
        const int count = texts.at(i + 1).toInt(&countOk);
        good = good && typeOk && countOk;
        i += 2;
        if (count < 0) {
            good = false;
            break;
        }
        int read = 0;
        while (read < count && i < texts.size()) {
            bool wordOk = false;
            const qint32 word = qint32(texts.at(i).toUInt(&wordOk, 16));
            good = good && wordOk;
            if (read < paramsections::kModuleWords)
                r.words[size_t(read)] = word;
            ++read;
            ++i;
        }
        // The table receives only the words that arrived, eight at most.
        r.count = qMin(read, paramsections::kModuleWords);
        records << r;
        if (read >= 7)
            break;
    }
    if (wellFormed)
        *wellFormed = good;
    return records;
}

void applyOfflineRecords(const QList<paramsections::ModuleRecord> &records,
                         const TypeNameOf &typeName, ModuleTable &table)
{
    table = ModuleTable();
    for (int j = 0; j < records.size() && j < paramsections::kModuleSlots; ++j) {
        const paramsections::ModuleRecord &r = records.at(j);
        if (r.type < 0)
            continue;
        const QString name = typeName(r.type);
        if (name.isNull())
            continue;
        ModuleRow &row = table[size_t(j)];
        row.type = name;
        for (int w = 0; w < qBound(0, r.count, paramsections::kModuleWords); ++w)
            row.words << r.words[size_t(w)];
    }
}

QByteArray exportCsv(const ModuleTable &table, const QString &plcType, const QString &projectName,
                     const QDateTime &written)
{
    QStringList lines;
    lines << QCoreApplication::translate("moduleConfigDlg", "PLCType:") + QLatin1Char(',') +
                 plcType;
    lines << QCoreApplication::translate("moduleConfigDlg", "projectName:") + QLatin1Char(',') +
                 projectName;
    lines << QCoreApplication::translate("moduleConfigDlg", "writeTime:") + QLatin1Char(',') +
                 written.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss ddd"));
    lines << QCoreApplication::translate("moduleConfigDlg", "Module Config:");
    for (int slot = 0; slot < paramsections::kModuleSlots; ++slot) {
        const ModuleRow &row = table[size_t(slot)];
        QStringList fields{QString::number(slot + 1), row.type};
        for (qint32 w : row.words)
            fields << QString::number(quint32(w), 16);
        lines << fields.join(QLatin1Char(','));
    }
    QString text;
    for (const QString &line : qAsConst(lines))
        text += line + QLatin1String("\r\n");
    return tv::csv::encodeText(text);
}

QList<int> importCsv(const QByteArray &data, ModuleTable &table, QString *error)
{
    const auto refuse = [error](const QString &why) {
        if (error)
            *error = why;
        return QList<int>();
    };
    if (data.size() > kMaxCsvBytes)
        return refuse(
            QCoreApplication::translate("moduleConfigDlg", "The file is larger than %1 KB.")
                .arg(kMaxCsvBytes / 1024));
    // The one reader of table files: the encoding by its mark, else UTF-8, else GB2312;
    // any line end; quoted cells.
    const tv::csv::ReadResult read =
        tv::csv::parseBytes(data, tv::csv::eightBitCodec(), QLatin1Char(','), kMaxCsvLines);
    if (!read.ok()) {
        // A zero character in the text: the bytes of another kind of file.
        if (tv::csv::decodeBytes(data, tv::csv::eightBitCodec()).contains(QChar()))
            return refuse(QCoreApplication::translate("moduleConfigDlg", "It is not a text file."));
        return refuse(read.error);
    }
    return importRecords(read, table, error);
}

QList<int> importRecords(const tv::csv::ReadResult &read, ModuleTable &table, QString *error)
{
    const auto refuse = [error](const QString &why) {
        if (error)
            *error = why;
        return QList<int>();
    };
    const QList<QStringList> &lines = read.records;

    // Read into a copy: a damaged file leaves the table as it was.
    ModuleTable result = table;
    QList<int> filled;
    // The rows of the first line indexes are emptied before any line fills one, so that
    // a file whose lines are out of slot order loses none of them.
    for (int i = 0; i < lines.size() && i < paramsections::kModuleSlots; ++i)
        result[size_t(i)] = ModuleRow();
    for (int i = 0; i < lines.size(); ++i) {
        const QStringList &fields = lines.at(i);
        const int line = read.lines.value(i, i + 1);
        // A slot with a type and no words has two fields; header lines have no slot.
        if (fields.size() < 2)
            continue;
        bool ok = false;
        const int n = fields.at(0).trimmed().toInt(&ok);
        if (!ok || n < 1 || n > paramsections::kModuleSlots)
            continue;
        ModuleRow &row = result[size_t(n - 1)];
        row = ModuleRow();
        row.type = fields.at(1).trimmed();
        // A type the catalogue lacks would be dropped at the next confirm (a line break
        // inside a quoted cell makes no name of it).
        if (!moduletable::typeNamed(row.type))
            return refuse(QCoreApplication::translate(
                              "moduleConfigDlg", "Line %1: the module type \"%2\" is not known.")
                              .arg(line)
                              .arg(row.type));
        // A spreadsheet pads its lines with empty fields.
        int end = fields.size();
        while (end > 2 && fields.at(end - 1).trimmed().isEmpty())
            --end;
        for (int f = 2; f < end; ++f) {
            const QString field = fields.at(f).trimmed();
            bool hex = false;
            const quint32 word = field.toUInt(&hex, 16);
            if (!hex || field.size() > 8 || field.startsWith(QLatin1Char('+')))
                return refuse(QCoreApplication::translate(
                                  "moduleConfigDlg",
                                  "Line %1: the settings word \"%2\" is no hexadecimal number.")
                                  .arg(line)
                                  .arg(field));
            if (row.words.size() < paramsections::kModuleWords)
                row.words << qint32(word);
        }
        if (!filled.contains(n))
            filled << n;
    }
    if (filled.isEmpty())
        return refuse(
            QCoreApplication::translate("moduleConfigDlg", "It holds no line of a module slot."));
    table = result;
    if (error)
        error->clear();
    return filled;
}

} // namespace moduleio
