#pragma once

#include "basedlg.h"

#include <QStringList>

class QTextEdit;
class PlcRecoverJob;

// "PLC Forced Clearance": starts the link's forced clearance of a controller that is
// abnormal or cannot be restarted, and shows its progress and outcome as lines.
class PLCRecoverDlg : public baseDlg
{
    Q_OBJECT
public:
    explicit PLCRecoverDlg(QWidget *parent);
    ~PLCRecoverDlg() override;

    QTextEdit *messages() const { return m_text; }

public slots:
    void monitorSlot();
    // A status list of the controller model object.
    void currentStatusSlot(QStringList list);

private:
    QTextEdit *m_text;
    PlcRecoverJob *m_job;
};
