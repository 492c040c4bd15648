#include "moduleconfigio.h"

#include <QCoreApplication>
#include <QTextCodec>

namespace moduleio {

namespace {

QTextCodec *gb2312()
{
    return QTextCodec::codecForName("GB2312");
}

} // namespace

int firmwareNumber(const QString &version)
{
    QString digits = version;
    digits.remove(QLatin1Char('v')).remove(QLatin1Char('.'));
    bool ok = false;
    const int n = digits.toInt(&ok);
    return ok ? n : 0;
}

QStringList onlineRegisterNames(bool rz50Series, int firmware)
{
    QStringList names;
    const int typeBase = rz50Series ? 8421 : 8260;
    for (int slot = 0; slot < paramsections::kModuleSlots; ++slot)
        names << QStringLiteral("SD%1").arg(typeBase + slot);
    // Newer firmware moved the settings words two registers up.
    const int offset = rz50Series || firmware > 128 ? 8 : 6;
    for (int slot = 1; slot <= paramsections::kModuleSlots; ++slot) {
        const int area = 7451 + 50 * slot;
        names << QStringLiteral("D%1").arg(area + offset)
              << QStringLiteral("D%1").arg(area + offset + 1);
    }
    return names;
}

bool applyOnlineReply(const QStringList &reply, const TypeNameOf &typeName, ModuleTable &table)
{
    // Replies of register reads made elsewhere reach the dialog too; their length
    // tells them apart.
    if (reply.size() != kOnlineValueCount + 1)
        return false;
    const QStringList values = reply.mid(1);
    table = ModuleTable();
    for (int k = 0; k < paramsections::kModuleSlots; ++k) {
        if (values.at(k) == QLatin1String("0"))
            break;
        const QString name = typeName(values.at(k).toInt());
        if (name.isNull())
            continue;
        ModuleRow &row = table[size_t(k)];
        row.type = name;
        row.words = {values.at(7 + 2 * k).toInt(), values.at(8 + 2 * k).toInt()};
    }
    return true;
}

QList<paramsections::ModuleRecord> parseOfflineReply(const QStringList &texts)
{
    QList<paramsections::ModuleRecord> records;
    int i = 0;
    while (texts.size() - i >= 2 && records.size() < paramsections::kModuleSlots) {
        paramsections::ModuleRecord r;
        r.type = texts.at(i).toInt(nullptr, 16);
        const int count = texts.at(i + 1).toInt();
        i += 2;
        if (count < 0)
            break;
        int read = 0;
        while (read < count && i < texts.size()) {
            const qint32 word = qint32(texts.at(i).toUInt(nullptr, 16));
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
    return gb2312()->fromUnicode(text);
}

QList<int> importCsv(const QByteArray &data, ModuleTable &table)
{
    const QStringList lines = gb2312()->toUnicode(data).split(QLatin1Char('\n'));
    QList<int> filled;
    // The rows of the first line indexes are emptied before any line fills one, so that
    // a file whose lines are out of slot order loses none of them.
    for (int i = 0; i < lines.size() && i < paramsections::kModuleSlots; ++i)
        table[size_t(i)] = ModuleRow();
    for (int i = 0; i < lines.size(); ++i) {
        const QStringList fields = lines.at(i).trimmed().split(QLatin1Char(','));
        // A slot with a type and no words has two fields; header lines have no slot.
        if (fields.size() < 2)
            continue;
        bool ok = false;
        const int n = fields.at(0).trimmed().toInt(&ok);
        if (!ok || n < 1 || n > paramsections::kModuleSlots)
            continue;
        ModuleRow &row = table[size_t(n - 1)];
        row = ModuleRow();
        row.type = fields.at(1).trimmed();
        for (int f = 2; f < fields.size() && row.words.size() < paramsections::kModuleWords; ++f)
            row.words << qint32(fields.at(f).trimmed().toUInt(nullptr, 16));
        if (!filled.contains(n))
            filled << n;
    }
    return filled;
}

} // namespace moduleio
