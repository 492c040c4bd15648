#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The version server's answer to the update query, cut into key:value items the way
// the server's replies have always been read.
struct UpdateReply
{
    enum Outcome { ServerOff, ConnectionFailed, DataException, NoNewVersion, NewVersion };
    Outcome outcome = DataException;
    QString host;
    QString port;
    QString version;
    QString content; // with "\n" escapes turned into line breaks
    QString time;
    QStringList filePaths;
};

// The query of the current version against the server address ("host:port").
QString updateQueryUrl(const QString &serverAddress, const QString &currentVersion);
UpdateReply evaluateUpdateReply(const QByteArray &body);
