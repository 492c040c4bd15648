#pragma once

#include "basedlg.h"

#include <QList>
#include <QString>
#include <QStringList>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QRegExpValidator;
class QTableWidget;
class QWidget;
class registerOfPLC;

// One device an element's operands name: device letters, number, type code (1 bit,
// 2 word, 4 double word, 8 float; other codes occur) and, for a bit of a word, the bit.
struct operandDevice
{
    QString name;
    int number = 0;
    int type = 0;
    int bit = 0;
};

// The value-range texts of the write dialog: row WORD, DWORD, FLOAT; column decimal or
// hexadecimal. Not translated.
extern const QString valueRangeTexts[3][2];

// "Reg value write": writes one bit, word, double word, float, bit group or bit of a
// data word into the connected controller while monitoring, otherwise into the
// simulator. One per open project, shown and hidden, never modal.
class writeRegDlg : public baseDlg
{
    Q_OBJECT
public:
    // What one write hands on: device area, address, element count, 4 value bytes.
    struct Request
    {
        QString area;
        int address = 0;
        int count = 1;
        unsigned char value[4] = {0, 0, 0, 0};
    };

    explicit writeRegDlg(QWidget *parent = nullptr);
    ~writeRegDlg() override;

    // Fills the name list from the devices of an element's operands (the first ends on
    // top); constants, texts and type 64 are left out. The records stay the caller's.
    void setOperands(const QList<operandDevice *> &devices);
    // The same from operand texts ("D10", "M5", "K100", "D100.A", "K4M0").
    void setOperands(const QStringList &operands);
    void setRegister(const QString &name, const QString &dataType, int radix);
    void retranslateUi();

    // The names of the list, top first.
    QStringList registers() const;

public slots:
    void onButtonClicked();
    void offButtonClicked();
    void setButtonClicked();
    void decimalBtnClicked(bool checked);
    void hexadeciBtnClicked(bool checked);
    void dataTypeIndexChanged(const QString &type);
    void regNameIndexChanged(int index);
    void clearButtonClicked();
    void regNameEditTextChanged(const QString &text);
    void onTableCurrentChange(int row, int column);
    void onInputValueChanged(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Hands an accepted write to the controller (monitoring) or to the simulator.
    virtual void writeValue(const Request &request);
    // A write while monitoring that the controller refused: told, and left out of the
    // history.
    void writeRefused(const QString &area, int address);

private:
    void createWidgets();
    void initContents();
    bool checkRegister(Request &request);
    bool checkGroupRegister(Request &request);
    bool readValue(int typeCode, const QString &device, Request &request);
    bool refuse(const QString &text);
    // The data type follows the name typed (a bit name BIT, any other WORD); true when it
    // changed.
    bool typeFollowsName();
    void rememberRegName();
    void addHistoryRow(const QString &value);
    void addRegName(const QString &name, int typeIndex);
    void selectHistoryName(const QString &name, int typeIndex);
    void selectDataType(const QString &type);
    int typeCode() const;

    QLabel *m_nameLabel;
    QComboBox *m_nameList;
    QLabel *m_typeLabel;
    QComboBox *m_typeList;
    QPushButton *m_onButton;
    QPushButton *m_offButton;
    QLabel *m_valueLabel;
    QLineEdit *m_valueEdit;
    QRadioButton *m_decButton;
    QRadioButton *m_hexButton;
    QPushButton *m_setButton;
    QGroupBox *m_rangeBox;
    QLabel *m_rangeText;
    QWidget *m_valueRow;
    QWidget *m_bitRow;
    QTableWidget *m_history;
    QString m_sentWrite; // "area:address" of the write just queued while monitoring
    QPushButton *m_clearButton;
    QPushButton *m_closeButton;
    // One filter per radix, made once and swapped.
    QRegExpValidator *m_decValidator = nullptr;
    QRegExpValidator *m_hexValidator = nullptr;
};
