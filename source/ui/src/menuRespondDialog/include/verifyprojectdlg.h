#pragma once

#include "basedlg.h"

#include <QPointer>

#include <array>

class QCheckBox;
class QPushButton;
class PLCPassWordCheckLog;
class PlcJobResult;
struct PlcJobProgress;
class PlcVerifyJob;
class readProjectChildDlg;

// "Verify": uploads the program, the parameters or both from the controller into the
// upload result file; the verify request compares it with the project once the dialog
// is accepted.
class verifyProjectDlg : public baseDlg
{
    Q_OBJECT
public:
    // Per tree: Program, MAIN, Paramter, PLC Paramter.
    enum Box { Program, Main, Param, ParamLeaf };

    explicit verifyProjectDlg(QWidget *parent);
    ~verifyProjectDlg() override;

    // Bit 0 the program, bit 1 the parameters.
    int verifyScope() const;
    // The parts still to come.
    int stepCount() const;
    PlcVerifyJob *job() const { return m_job; }

    QCheckBox *checkBox(int tree, Box box) const { return m_boxes[size_t(tree * 4 + box)]; }
    QPushButton *executeButton() const { return m_execute; }
    readProjectChildDlg *progressWindow() const { return m_progress; }
    int readPattern() const;
    void startVerify();

signals:
    void closeWidget();

public slots:
    void paramAndProgramSlot();
    void selectAllSlot();
    void selectionCancelSlot();
    void programSlot(bool checked);
    void paramSlot(bool checked);
    void onConfirmSlot();
    void closeWidgetSlot();
    // A failed exchange ends the run: neither the progress window nor the dialog waits for
    // an end that will not come.
    void exchangeFailedSlot();
    void onPasswordReslutSLot(int result);

private:
    void setGroup(Box a, Box b, bool on);
    void jobProgressed(const PlcJobProgress &progress);
    void jobFinished(const PlcJobResult &result);

    std::array<QCheckBox *, 8> m_boxes{};
    QPushButton *m_execute = nullptr;
    readProjectChildDlg *m_progress = nullptr;
    QPointer<PLCPassWordCheckLog> m_check;
    PlcVerifyJob *m_job = nullptr;
    // The run ended (failed, or its window closed): what the job still reports is past.
    bool m_runEnded = false;
};
