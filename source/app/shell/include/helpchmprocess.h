#pragma once

#include <QObject>
#include <QString>

class QProcess;

// Starts the help viewer on a help file. The viewer command comes from the settings;
// the file name is its last argument. Opening again closes the viewer started before.
class helpCHMProcess : public QObject
{
    Q_OBJECT
public:
    explicit helpCHMProcess(QObject *parent = nullptr);
    ~helpCHMProcess() override;

    void setHelpFile(const QString &file) { m_file = file; }
    QString helpFile() const { return m_file; }
    // The viewer's command line (program and arguments); empty: none configured.
    void setViewerCommand(const QString &command) { m_viewer = command; }
    // False when no viewer is configured or it could not be started.
    bool openHelp();
    void closeHelp();
    QProcess *process() const { return m_process; }

private:
    QString m_file;
    QString m_viewer;
    QProcess *m_process = nullptr;
};
