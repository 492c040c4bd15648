#pragma once

#include "basedlg.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class QLineEdit;
class QProgressBar;
class QPushButton;
class QTextEdit;
class QTimer;
class PlcFirmwareJob;

// "Update ROM": what a firmware image's header says, compared with the connected
// controller, the transfer with its progress, and the restart that makes the new
// firmware take effect.
class updateRomDlg : public baseDlg
{
    Q_OBJECT
public:
    // header: the image's 64 bytes; body: one character per byte.
    updateRomDlg(const QByteArray &header, const QString &body, QWidget *parent);
    ~updateRomDlg() override;

    QString romModel() const { return m_romModel; }
    QString romVersion() const { return m_romVersion; }
    QByteArray header() const { return m_header; }
    // The read-only fields: file type, download time, made time, version information,
    // memory type, ROM length.
    QList<QLineEdit *> fields() const { return m_fields; }
    QProgressBar *progressBar() const { return m_progress; }
    QTextEdit *log() const { return m_log; }
    QPushButton *downloadButton() const { return m_download; }

public slots:
    void onProgressChanged(QStringList list);
    void onClose();
    void onDownload();
    void onUpdateTime();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void initWidget();
    void addLine(const QString &line);

    QLineEdit *m_downloadTime = nullptr;
    QString m_romModel;
    QString m_romVersion;
    bool m_restartRequested = false;
    QProgressBar *m_progress = nullptr;
    QTextEdit *m_log = nullptr;
    QPushButton *m_download = nullptr;
    QPushButton *m_cancel = nullptr;
    QByteArray m_header;
    QString m_body;
    QTimer *m_clock = nullptr;
    QList<QLineEdit *> m_fields;
    PlcFirmwareJob *m_job = nullptr;
};
