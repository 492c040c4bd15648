#pragma once

#include "basedlg.h"

#include <QList>
#include <QStringList>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class instructionGroup;

// Picks one motion-control instruction and takes its operands in a form drawn like the
// instruction's function block: inputs on the left, outputs on the right. Operands are
// checked as they are left and coloured dark red when the table refuses them; "Confirm"
// never refuses, the caller gets the texts as typed.
class addMotionControlInsDlg : public baseDlg
{
    Q_OBJECT
public:
    static constexpr int kSide = 15;

    addMotionControlInsDlg(int typeCode, QWidget *parent);
    ~addMotionControlInsDlg() override;

    // The type code shown and the operand texts, inputs first (appended to operands).
    void getInstruction(int &typeCode, QStringList &operands) const;

    QComboBox *groupBox() const { return m_group; }
    QComboBox *instructionBox() const { return m_instruction; }
    QPushButton *confirmButton() const { return m_confirm; }
    QLabel *titleLabel() const { return m_title; }
    QLineEdit *inputEdit(int i) const { return m_inputEdits.value(i); }
    QLineEdit *outputEdit(int i) const { return m_outputEdits.value(i); }
    QLabel *inputLabel(int i) const { return m_inputLabels.value(i); }
    QLabel *outputLabel(int i) const { return m_outputLabels.value(i); }
    int inputCount() const { return m_inputCount; }
    int outputCount() const { return m_outputCount; }

private slots:
    void insGroupChange(int index);
    void insTypeChange(int index);
    void onEditDown();
    void onTextChanged(QString text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void fillInstructions(const instructionGroup *group);
    void checkEdit(QLineEdit *edit, int operand);
    QStringList operandTexts() const;

    int m_typeCode;
    int m_inputCount = 0;
    int m_outputCount = 0;
    QComboBox *m_group = nullptr;
    QComboBox *m_instruction = nullptr;
    QPushButton *m_confirm = nullptr;
    QPushButton *m_cancel = nullptr;
    QLabel *m_title = nullptr;
    QList<QLineEdit *> m_inputEdits;
    QList<QLabel *> m_inputLabels;
    QList<QLineEdit *> m_outputEdits;
    QList<QLabel *> m_outputLabels;
};
