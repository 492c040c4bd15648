#pragma once

#include <QString>
#include <QStringList>

// What the program remembers from one run to the next ("filepath.ini"): the recent
// project files, the model and code mode of the last closed project and the last
// connection settings.
class LastSessionSettings
{
public:
    static constexpr int kMaxRecentFiles = 5;

    LastSessionSettings();

    void setFilePath(const QString &path) { m_filePath = path; }
    QString filePath() const { return m_filePath; }
    void load();
    void save();

    void setLastProject(const QString &plcMode, int codeMode);
    void lastProject(QString &plcMode, int &codeMode) const;
    void setConnection(const QString &connectType, const QString &ipAddress,
                       const QString &serialPort);
    void connection(QString &connectType, QString &ipAddress, QString &serialPort) const;

    const QStringList &recentFiles() const { return m_recentFiles; }
    void addRecentFile(const QString &path);
    void removeRecentFile(const QString &path);
    void clearRecentFiles();

private:
    bool ensureFile() const;
    void persist();

    QString m_filePath;
    QString m_plcMode;
    int m_codeMode = 0;
    QString m_connectType;
    QString m_ipAddress;
    QString m_serialPort;
    QStringList m_recentFiles;
};
