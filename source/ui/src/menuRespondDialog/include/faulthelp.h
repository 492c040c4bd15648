#pragma once

#include "basedlg.h"
#include "faulthelptable.h"

class QLabel;

// "Fault Help": the code and short text of one error row, what the error means and
// what to do about it, in the interface language.
class faultHelp : public baseDlg
{
    Q_OBJECT
public:
    faultHelp(const QString &reg, const QString &text, int code, QWidget *parent = nullptr);

    QString faultText() const;
    QString explainText() const;
    QString diagnosisText() const;
    int tableSize() const { return m_table.size(); }

private:
    QLabel *m_fault;
    QLabel *m_explain;
    QLabel *m_diagnosis;
    QList<faultHelpInfo> m_table;
};
