#pragma once

#include "basedlg.h"

class QButtonGroup;
class QComboBox;
class QLineEdit;
class QRadioButton;

// "Soft Component Input": one register kind, a range of its numbers, a type, a scale and
// one value for many data block rows. It only collects and checks the input; the data
// block window writes the rows.
class dataBlockEditDlg : public baseDlg
{
    Q_OBJECT
public:
    explicit dataBlockEditDlg(QWidget *parent);
    ~dataBlockEditDlg() override;

    // The accepted input: kind, "BIT"/"WORD"/"DWORD"/"FLOAT", the scale button's text,
    // the range and the value as typed.
    void getInputData(QString &registerKind, QString &dataType, QString &scale, int &start,
                      int &end, QString &value) const;

    // The last number of a kind when "All" is chosen; -1 for an unknown kind.
    static int lastNumberOf(const QString &kind);

public slots:
    void onRegTypeChanged(const QString &sReg);
    void onAllRadioButtonChanged(bool checked);
    void onConfirm();
    void onBitButtonToggled(bool checked);
    void onWordButtonToggled(bool checked);
    void onDwordButtonToggled(bool checked);
    void onFloatButtonToggled(bool checked);
    void on10ButtonToggled(bool checked);
    void on16ButtonToggled(bool checked);

private:
    void refuse(const QString &message);
    void setScaleEnabled(bool enabled);

    QComboBox *m_kind = nullptr;
    QRadioButton *m_all = nullptr;
    QRadioButton *m_address = nullptr;
    QLineEdit *m_start = nullptr;
    QLineEdit *m_end = nullptr;
    QLineEdit *m_value = nullptr;
    QRadioButton *m_bit = nullptr;
    QRadioButton *m_word = nullptr;
    QRadioButton *m_dword = nullptr;
    QRadioButton *m_float = nullptr;
    QRadioButton *m_decimal = nullptr;
    QRadioButton *m_hexadecimal = nullptr;
    int m_startNumber = 0;
    int m_endNumber = 0;
};
