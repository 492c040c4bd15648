/*
 * Builds the update server's query address and turns its JSON reply into an UpdateReply. The reply
 * is not parsed as a tree: it is flattened into a list of "key:value" items, and the sections are
 * then found by their marker items in a fixed order. Each missing piece ends the evaluation early,
 * and NewVersion is set only after everything needed has been found.
 */
#include "updatecheck.h"

namespace {

bool startsWith(const QString &item, const char *key)
{
    return item.startsWith(QLatin1String(key), Qt::CaseInsensitive);
}

QString after(const QString &item, const char *key)
{
    // Cuts by length alone, so the item must already have passed startsWith() with the same key;
    // later colons in the value survive.
    return item.mid(int(qstrlen(key)));
}

QString afterColon(const QString &item)
{
    return item.mid(item.indexOf(QLatin1Char(':')) + 1);
}

// The last value of a list keeps the list's closing brackets after the cut.
QString stripListEnd(QString value)
{
    // A last path arriving as "a.zip]]" becomes "a.zip".
    while (value.endsWith(QLatin1Char(']')))
        value.chop(1);
    return value;
}

} // namespace

QString updateQueryUrl(const QString &serverAddress, const QString &currentVersion)
{
    QString version = currentVersion;
    // "1.0.25" becomes "1.25", which the cut to four characters leaves whole.
    version.replace(QLatin1String(".0."), QLatin1String("."));
    version = version.left(4);
    return QLatin1String("http://") + serverAddress +
           QLatin1String("/VudAdevoviz/software/version/download?softwarePath=pc/tolvex"
                         "&softwareVersion=") +
           version + QLatin1String("&queryType=NEW&usePage=false&currPage=0&perPage=6");
}

UpdateReply evaluateUpdateReply(const QByteArray &body)
{
    UpdateReply r;
    QString text = QString::fromUtf8(body);
    text.remove(QLatin1Char('}'));
    text.remove(QLatin1Char('"'));
    // An opening brace becomes a separator, so {"meta":{"success":true}} yields an empty item,
    // "meta:" and "success:true"; a key whose value is an object thus stands alone and can be
    // found by exact match.
    text.replace(QLatin1Char('{'), QLatin1Char(','));
    const QStringList items = text.split(QLatin1Char(','));
    const int n = items.size();

    const int meta = items.indexOf(QStringLiteral("meta:"));
    if (meta < 0 || meta == n - 1) {
        r.outcome = UpdateReply::ServerOff;
        return r;
    }
    const QString success = items.at(meta + 1);
    if (!startsWith(success, "success:") ||
        afterColon(success).compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) {
        r.outcome = UpdateReply::ConnectionFailed;
        return r;
    }
    const int query = items.indexOf(QStringLiteral("queryResponse:"));
    if (query < 0 || query == n - 1)
        return r;
    const QString total = items.at(query + 1);
    // toInt() gives 0 for text that is no number, so that also counts as no new version.
    if (!startsWith(total, "total:") || afterColon(total).toInt() < 1) {
        r.outcome = UpdateReply::NoNewVersion;
        return r;
    }
    // Walks back from the query section, so of several ip or port items the earliest in the reply
    // wins.
    for (int i = query; i >= 0; --i) {
        const QString &item = items.at(i);
        if (startsWith(item, "ip:"))
            r.host = after(item, "ip:").simplified();
        else if (startsWith(item, "port:"))
            r.port = after(item, "port:").simplified();
    }
    if (r.host.isEmpty() || r.port.isEmpty())
        return r;
    const int rows = items.indexOf(QStringLiteral("rows:["));
    if (rows < 0 || rows == n - 1)
        return r;
    // Stays -1 without a fileNum item, which the check after the loop rejects just like 0.
    int fileCount = -1;
    for (int i = rows; i < n; ++i) {
        const QString &item = items.at(i);
        if (startsWith(item, "fileNum:")) {
            fileCount = after(item, "fileNum:").toInt();
        } else if (startsWith(item, "softwareVersion:")) {
            r.version = after(item, "softwareVersion:").simplified();
        } else if (startsWith(item, "updateContent:")) {
            r.content = after(item, "updateContent:");
            // Commas inside the release text split it too, so the pieces are joined again until
            // the next known key.
            for (int j = i + 1; j < n; ++j) {
                const QString &next = items.at(j);
                if (next.startsWith(QLatin1String("fileSize:")) ||
                    next.startsWith(QLatin1String("updateTime:")))
                    break;
                r.content += QLatin1Char(',') + next;
            }
        } else if (startsWith(item, "updateTime:")) {
            r.time = after(item, "updateTime:").simplified();
        }
    }
    if (fileCount <= 0 || r.version.isEmpty())
        return r;
    const int fileList = items.indexOf(QStringLiteral("fileList:["));
    if (fileList < 0 || fileList == n - 1)
        return r;
    for (int i = fileList; i < n; ++i)
        if (startsWith(items.at(i), "filePath:"))
            r.filePaths << stripListEnd(after(items.at(i), "filePath:"));
    // The JSON escape is still a backslash and an n here; it becomes a real line break.
    r.content.replace(QLatin1String("\\n"), QLatin1String("\n"));
    r.outcome = UpdateReply::NewVersion;
    return r;
}
