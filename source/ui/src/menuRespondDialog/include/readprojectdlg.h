#pragma once

#include "basedlg.h"
#include "plcpassworddialogs.h"
#include "transfersources.h"

#include <QList>
#include <QPointer>

#include <array>

class QCheckBox;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class readProjectChildDlg;
class PlcJobResult;
struct PlcJobProgress;
class PlcReadJob;

// "Read Program": the user picks the parts to read back from the controller; Execute
// checks the password, starts the upload and follows it. Accepted means the protocol
// library has written the upload result file.
class readProjectDlg : public baseDlg
{
    Q_OBJECT
public:
    enum Box {
        ProgramBox,
        MainBox,
        ParamBox,
        ParamLeaf,
        AnnotationBox,
        AnnotationLeaf,
        DataBlockBox,
        DataBlockLeaf,
        Com0Box,
        Com0Protocol,
        Com0Modbus,
        Com1Box,
        Com1Protocol,
        Com1Modbus,
        Com2Box,
        Com2Protocol,
        Com2Modbus,
        Ethernet1Box,
        Modbus1Box,
        Ethernet2Box,
        Modbus2Box,
        CamBox,
        CamLeaf,
        AxisBox,
        AxisLeaf,
        BoxCount
    };

    readProjectDlg(const QString &title, QWidget *parent);
    ~readProjectDlg() override;

    void applySelectionMode(int mode);
    int selectionMode() const { return m_selectionMode; }
    PlcReadJob *job() const { return m_job; }

    QCheckBox *checkBox(Box box) const { return m_boxes[size_t(box)]; }
    QTreeWidgetItem *treeItem(Box box) const { return m_items[size_t(box)]; }
    readProjectChildDlg *progressWindow() const { return m_progress; }
    QPushButton *executeButton() const { return m_execute; }
    int readPattern() const;
    int partCount() const;

signals:
    void closeWidget();
    void startRead();
    void sendShield(SHEID_RESULT result);

public slots:
    void readProgramSlot();
    void validationSlot(int result);
    void closeWidgetSlot();
    // A failed exchange ends the run: neither the progress window nor the dialog waits for
    // an end that will not come.
    void exchangeFailedSlot();
    void selectParameAndProgramSlot();
    void selectALLSlot();
    void selectionCancelSlot();

    void isCheckProgramSlot(int state);
    void isCheckParamSlot(int state);
    void isCheckStorageSlot(int state);
    void isCheckDataBlockSlot(int state);
    void onCheckCom0ConfigSlot(int state);
    void onCheckCom0ProtocolSlot(int state);
    void onCheckCom0ModbusRtuSlot(int state);
    void onCheckCom1ConfigSlot(int state);
    void onCheckCom1ProtocolSlot(int state);
    void onCheckCom1ModbusRtuSlot(int state);
    void onCheckCom2ConfigSlot(int state);
    void onCheckCom2ProtocolSlot(int state);
    void onCheckCom2ModbusRtuSlot(int state);
    void onCheckEthernetSlot(int state);
    void onCheckModbusSlot(int state);
    void onCheckEthernetSlot2(int state);
    void onCheckModbusSlot2(int state);
    void onECAMSlot(int state);
    void onAxisSlot(int state);

private:
    QTreeWidgetItem *addItem(QTreeWidgetItem *parent, const QString &text, const QString &icon,
                             Box box);
    bool isChecked(Box box) const;
    void setChecked(Box box, bool on);
    void setPair(Box a, Box b, int state);
    void setGroup(Box group, int state);
    void setLeaf(Box group, Box leaf, int state);
    void jobProgressed(const PlcJobProgress &progress);
    void jobFinished(const PlcJobResult &result);

    std::array<QCheckBox *, BoxCount> m_boxes{};
    std::array<QTreeWidgetItem *, BoxCount> m_items{};
    QPushButton *m_paramAndProgram = nullptr;
    QPushButton *m_selectAll = nullptr;
    QPushButton *m_selectionCancel = nullptr;
    QPushButton *m_close = nullptr;
    QPushButton *m_execute = nullptr;
    QTreeWidget *m_tree = nullptr;
    readProjectChildDlg *m_progress = nullptr;
    int m_selectionMode = 0;
    // The run ended (failed, or its window closed): what the job still reports is past.
    bool m_runEnded = false;
    QPointer<PLCPassWordCheckLog> m_check;
    bool m_guarded = false;
    bool m_groupSync = false;
    QList<DataBlockReadRange> m_ranges;
    PlcReadJob *m_job = nullptr;
};
