#pragma once

#include "basedlg.h"

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTextEdit;

// What the download and upload progress windows share: a picture, the parts done out of
// the total, the progress of the current part, the library's current action and a log
// of the finished parts. The owner feeds it from its status slot while it runs modally.
class TransferProgressDlg : public baseDlg
{
    Q_OBJECT
public:
    TransferProgressDlg(const QString &title, const QString &picture, QWidget *parent);

    void setTotalSteps(float count);
    void clearProgress();
    void setRemainingSteps(float remaining);
    void setSubProgress(const QString &text, float value);
    void setCurrentLine(const QString &line);
    void appendResultLine(const QString &line);

    int totalSteps() const { return m_totalSteps; }
    QProgressBar *stepBar() const { return m_stepBar; }
    QProgressBar *subStepBar() const { return m_subStepBar; }
    QLabel *stepLabel() const { return m_stepLabel; }
    QLineEdit *currentLineField() const { return m_currentLine; }
    QTextEdit *resultArea() const { return m_result; }
    QPushButton *closeButton() const { return m_closeButton; }

private:
    void buildUi(const QString &picture);

    QLabel *m_picture = nullptr;
    QProgressBar *m_stepBar = nullptr;
    QLabel *m_stepLabel = nullptr;
    QProgressBar *m_subStepBar = nullptr;
    QLabel *m_subStepLabel = nullptr;
    QLineEdit *m_currentLine = nullptr;
    QTextEdit *m_result = nullptr;
    QPushButton *m_closeButton = nullptr;
    int m_totalSteps = 0;
};

// The download progress window; closing it before every part is done asks first.
class WriteProjectChildDlg : public TransferProgressDlg
{
    Q_OBJECT
public:
    WriteProjectChildDlg(const QString &title, QWidget *parent);

public slots:
    void closeChildSlot();

protected:
    // Escape and the title bar's close button ask as the Close button does.
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // True when every part is done or the user agrees to end the download.
    bool mayClose();
};

// The upload and verify progress window; its Close button closes it at once.
class readProjectChildDlg : public TransferProgressDlg
{
    Q_OBJECT
public:
    readProjectChildDlg(const QString &title, QWidget *parent);
};
