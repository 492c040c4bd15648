#pragma once

#include "basedlg.h"

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTimer;

// "PLC State": the front of the simulated controller while a program runs in the
// simulator: POWER, RUN and ERROR lamps, the RUN/STOP switch and the "Fault Diagnosis"
// button that lights up when the simulated controller reports an error.
class simulatePLCStateDlg : public baseDlg
{
    Q_OBJECT
public:
    explicit simulatePLCStateDlg(QWidget *parent = nullptr);
    ~simulatePLCStateDlg() override;

    // The panel of the shown project; null when there is none.
    static simulatePLCStateDlg *current();

    void startRunning();
    void checkRunStopButton(bool run);
    void retranslateUi();

    // Lamp looks, for the callers that show them.
    QString powerLampStyle() const;
    QString runLampStyle() const;
    QString errorLampStyle() const;
    bool faultButtonEnabled() const;
    bool isRunChecked() const;

    static QString litStyle();
    static QString offStyle();
    static QString errorStyle();

signals:
    void dlgClose();
    void showFaultDiagnosis();
    // The switch took the simulated controller to RUN (true) or STOP.
    void runStateChanged(bool run);

public slots:
    void runOrStopPLCSlot(bool flag);
    void errorStateSlot();
    void faultDiagnosisSlot();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void showErrorFree(bool errorFree);

    QRadioButton *m_runButton;
    QRadioButton *m_stopButton;
    QLabel *m_powerLamp;
    QLabel *m_runLamp;
    QLabel *m_errorLamp;
    QTimer *m_errorTimer;
    QPushButton *m_faultButton;
    QGroupBox *m_switchBox;
};
