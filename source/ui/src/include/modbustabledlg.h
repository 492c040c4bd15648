// The Modbus master tables of the controller's ports: the RTU table of a serial port
// (with CSV import and export) and the TCP table of a net port with its connection
// allocation. Both edit their rows in a table whose mode and function cells change
// only through a combo box laid over the current cell.
#pragma once

#include "basedlg.h"
#include "plcparameters.h"

#include <QList>
#include <QStringList>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QVBoxLayout;

namespace modbusrules {
// Editor index of a mode or function text, in either language; 0 for other texts.
int comboIndexOfText(const QString &text);
QStringList modeTexts();
QStringList functionTexts();
bool checkIpAddress(const QString &text, QString &out);
// Letters M, S (bit) or D, R (word) of the controller model's register table.
bool checkBitDevice(const QString &text, QString &out);
bool checkWordDevice(const QString &text, QString &out);
// The length range of the function; out is the normalised length or the fallback.
bool checkDataLength(const QString &function, const QString &text, QString &out);
// Decimal in low..high, written back in plain decimal.
bool checkNumber(const QString &text, int low, int high, QString &out);
bool isCircle(const QString &mode);
} // namespace modbusrules

class modbusTableDlg : public baseDlg
{
    Q_OBJECT
public:
    QTableWidget *table() const { return m_table; }
    QComboBox *modeEditor() const { return m_modeEditor; }
    QComboBox *functionEditor() const { return m_functionEditor; }
    QPushButton *button(const QString &text) const;
    // Texts of a row, in column order.
    QStringList rowTexts(int row) const;
    // First pair of rows of different slaves sharing a trigger element.
    bool checkTriggerConflict(int &first, int &second) const;

public slots:
    void tableCurrentCellChanged(int currentRow, int currentColumn, int, int);
    void tableCellChanged(int row, int column);
    void onAddButtonClicked();
    void onInsertButtonClicked();
    void onDeleteButtonClicked();
    void onUpButtonClicked();
    void onDownButtonClicked();
    virtual void onClearButtonClicked();
    virtual void onOkButtonClicked() = 0;
    void onComboxIndexChanged(const QString &text);
    void onTableHorHeadSeceionResize(int, int, int);
    void onHoriScrollValueChanged(int);
    void onVerScrollValueChanged(int);

protected:
    modbusTableDlg(const QString &title, QWidget *parent);
    // Builds the table and the side buttons inside the group box; extra buttons follow
    // the six row buttons after a gap.
    void initTable(const QString &groupTitle, const QStringList &labels, const QList<int> &widths,
                   const QStringList &extraButtons);
    void setDefaultRow(int row);
    void setRowTexts(int row, const QStringList &texts);
    virtual QStringList defaultRow(int row) const = 0;
    // The rule of one cell; true when it was handled here.
    virtual void applyRule(int row, int column) = 0;
    virtual int maxRows() const = 0;
    virtual QString maxRowsText() const = 0;
    virtual void rowsChanged() {}
    void invalid(int row, int column, const QString &fallback);
    QString cell(int row, int column) const;
    void setCell(int row, int column, const QString &text);
    bool confirmTriggers();
    // The rules of the mode, function, trigger, length and host buffer cells.
    void sharedRule(int row, int column);
    // Column of the first of a row's texts that its cell's rule refuses, -1 when all
    // pass; the texts that pass take the form the rule gives a typed text ("007" is 7).
    virtual int firstInvalidField(QStringList &texts) const;
    // The same of a row of the table (loaded texts never went through a rule).
    int firstInvalidCell(int row) const;
    // Reports the first invalid cell and makes it current.
    bool confirmCells();

    QTableWidget *m_table = nullptr;
    QGroupBox *m_group = nullptr;
    QVBoxLayout *m_sideButtons = nullptr;
    QPushButton *m_confirm = nullptr;
    QPushButton *m_cancel = nullptr;
    QComboBox *m_modeEditor = nullptr;
    QComboBox *m_functionEditor = nullptr;
    QList<QPushButton *> m_buttons;
    // Off while the dialog writes cells itself: only the user's edits run the rules.
    bool m_checking = true;
    QList<int> m_readOnlyColumns{1, 3, 4};
};

class modbusRtuConfigDlg : public modbusTableDlg
{
    Q_OBJECT
public:
    modbusRtuConfigDlg(QString title, QWidget *parent);
    ~modbusRtuConfigDlg() override;

    QString portDigit() const { return m_port; }

public slots:
    void onOkButtonClicked() override;
    void onImportButtonClicked();
    void onExportButtonClicked();

protected:
    QStringList defaultRow(int row) const override;
    void applyRule(int row, int column) override;
    int maxRows() const override { return 100; }
    QString maxRowsText() const override;
    int firstInvalidField(QStringList &texts) const override;

private:
    void loadRows();
    QList<ModbusRtuItem> tableRows() const;

    QString m_port;
};

class modbusTcpConfigDlg : public modbusTableDlg
{
    Q_OBJECT
public:
    modbusTcpConfigDlg(QString title, QWidget *parent);

    QString portNumber() const { return m_portNumber; }
    QLineEdit *countField(int i) const { return m_counts[i]; }
    void updateConnectionCounts();
    bool checkMasterConnections(int &masterCount);
    static void sortModbusList(QList<ModbusInfo> &list);

public slots:
    void onOkButtonClicked() override;
    void onClearButtonClicked() override;

protected:
    QStringList defaultRow(int row) const override;
    void applyRule(int row, int column) override;
    int maxRows() const override { return 64; }
    QString maxRowsText() const override;
    void rowsChanged() override { updateConnectionCounts(); }
    int firstInvalidField(QStringList &texts) const override;

private:
    void loadRows();
    int countValue(int i) const;

    QString m_portNumber;
    QLineEdit *m_counts[4] = {};
    bool m_freeportShown = false;
    QList<ModbusInfo> m_modbusList;
    ProtocolConnections m_connections;
};
