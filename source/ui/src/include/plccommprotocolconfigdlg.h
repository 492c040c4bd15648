/*
 * Declares the dialog that edits one serial port through two separate sets of editors, Modbus and
 * free port, held in a page stack. Stored records enter by showModbus and showFreePort, one per
 * protocol family, while modbusShown and freePortShown carry the entries the other way as
 * portproto values.
 */
#pragma once

#include "basedlg.h"
#include "portprotocolrules.h"

#include <QList>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

// The protocol of one serial port (COM0, COM1, COM2): Modbus RTU slave or master, or
// the free port, with their settings. Nothing is stored before Confirm; entries outside
// their ranges are refused there.
class PLCCommProtocolConfigDlg : public baseDlg
{
    Q_OBJECT
public:
    PLCCommProtocolConfigDlg(const QString &portName, QWidget *parent);

    QComboBox *protocolCombo() const { return m_protocol; }
    QComboBox *hwTypeCombo() const { return m_hwType; }
    QStackedWidget *pageStack() const { return m_pages; }
    QComboBox *frameFormatCombo() const { return m_frameFormat; }

public slots:
    void protocolSelectionSlot(int index);
    void confirmSlot();
    void resumeSlot();
    void frameFormatChangeSlot(const QString &text);

private:
    void buildForm();
    void loadSettings();
    // Enabling and resetting are separate flags for each half, so a caller can switch the header
    // or tail off without also asking for its reset.
    void setHeaderTailEnabled(bool header, bool tail, bool resetHeader, bool resetTail);
    void showModbus(const ModbusComConfig &record);
    void showFreePort(const RS2ComConfig &record);
    portproto::ModbusShown modbusShown() const;
    portproto::FreePortShown freePortShown() const;
    int portIndex() const;
    bool qvSeries() const;

    QString m_portName;
    // Null until assigned, and protocolCombo() returns the pointer as it stands.
    QComboBox *m_protocol = nullptr;
    QComboBox *m_hwType = nullptr;
    QStackedWidget *m_pages = nullptr;
    // Modbus page.
    QComboBox *m_mbBaud = nullptr;
    QComboBox *m_mbDataBits = nullptr;
    QComboBox *m_mbParity = nullptr;
    QComboBox *m_mbStop = nullptr;
    QLineEdit *m_station = nullptr;
    QLineEdit *m_timeout = nullptr;
    QLineEdit *m_delay = nullptr;
    QLineEdit *m_retries = nullptr;
    QList<QWidget *> m_stationRow;
    QList<QWidget *> m_masterRows;
    // Free-port page.
    QComboBox *m_fpBaud = nullptr;
    QComboBox *m_fpDataBits = nullptr;
    QComboBox *m_fpParity = nullptr;
    QComboBox *m_fpStop = nullptr;
    QComboBox *m_frameFormat = nullptr;
    QLineEdit *m_fpTimeout = nullptr;
    // The empty braces null every element; valid indexes run from 0 to portproto::kHeaderTailBytes
    // - 1, so the array follows that constant.
    QLineEdit *m_bytes[portproto::kHeaderTailBytes] = {};
};
