#pragma once

#include "basedlg.h"

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;

// "Batch settings value": one value for several data block rows (copy type) or a series
// from the first row's value by one operator and operand (equation type, "+5").
class batchSetValueDlg : public baseDlg
{
    Q_OBJECT
public:
    batchSetValueDlg(const QString &value, bool decimal, QWidget *parent);
    ~batchSetValueDlg() override;

    QString getEquation() const;
    int getBaseValue() const { return m_baseValue; }
    bool isCopyType() const;
    bool isDecimal() const;

public slots:
    void onSetModeChanged(int id);
    void onScaleChanged(int id);
    void onConfirm();

private:
    static bool isOperator(QChar c);
    void showBaseValue(int base);
    void setValidatorFor(bool decimal);

    int m_baseValue = 0;
    QString m_operator = QStringLiteral("+");
    QLabel *m_label = nullptr;
    QCheckBox *m_copy = nullptr;
    QCheckBox *m_equation = nullptr;
    QCheckBox *m_dec = nullptr;
    QCheckBox *m_hex = nullptr;
    QButtonGroup *m_modes = nullptr;
    QButtonGroup *m_scales = nullptr;
    QLineEdit *m_edit = nullptr;
    bool m_copyChecked = true;
    bool m_decChecked = true;
};
