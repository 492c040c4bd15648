#pragma once

#include "basedlg.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The chart's answer to an entry: 0 it fits, 1 the number is used, 2 the position is not
// correct, 3 the entry would overwrite the cell's program (ask first).
using SFC_INPUT_RESULT = int;

// "SFC symbol input": what one cell of a step chart holds, with its number, a jump's
// reset flag and a step's note. The ranges are checked here; the chart answers whether
// the entry fits through sigInputBlockCheck while the dialog is open.
class SFCSymbolInputDlg : public baseDlg
{
    Q_OBJECT
public:
    explicit SFCSymbolInputDlg(QWidget *parent);

    // For editing a cell of the row (step rows offer STEP, JUMP and |; the other rows
    // TR, the four branch lines and |).
    void prepareFromCell(int row, int kind, int number, bool reset, const QString &note,
                         int jumpTarget);
    void setTargetCell(int row, int column);
    // Only JUMP, the reset box preset.
    void prepareJump(bool reset);
    int number() const;
    int symbolKind() const { return m_kind; }
    bool isResetJump() const;
    QString note() const;
    void retranslate();

    QComboBox *symbolBox() const { return m_symbol; }
    QLineEdit *numberEdit() const { return m_number; }
    QLineEdit *noteEdit() const { return m_note; }
    QCheckBox *resetBox() const { return m_reset; }
    QPushButton *okButton() const { return m_ok; }

signals:
    void sigInputBlockCheck(SFC_INPUT_RESULT &res);

public slots:
    void onConfirm();
    void onSymbolChanged(const QString &text);

protected:
    void changeEvent(QEvent *event) override;

private:
    QLabel *m_symbolLabel;
    QComboBox *m_symbol;
    QLineEdit *m_number;
    QLabel *m_resetLabel;
    QCheckBox *m_reset;
    QLabel *m_noteLabel;
    QLineEdit *m_note;
    QPushButton *m_ok;
    QPushButton *m_cancel;
    int m_kind = 0;
    int m_cellKind = 0;
    int m_cellNumber = 0;
    int m_jumpTarget = -1;
    int m_targetRow = 0;
    int m_targetColumn = 0;
};
