#pragma once

#include "basedlg.h"
#include "menuplcwriteimages.h"
#include "plcwritejob.h"

#include <QPointer>
#include <QStringList>

#include <array>

class QCheckBox;
class QDataStream;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class PLCPassWordCheckLog;
class WriteProjectChildDlg;

// "PLC Write": the user picks the parts of the compiled project to download, and Execute
// checks the controller password and runs the download job, following it in the progress
// window. Accepted means the download succeeded.
class MenuPLCWriteDialog : public baseDlg, private PlcJobDelegate
{
    Q_OBJECT
public:
    // Every check box of the item tree; a box the model does not get stays null.
    enum Box {
        PasswordBox,
        PasswordLeaf,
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
        Ip1Box,
        Modbus1Box,
        Ethernet2Box,
        Ip2Box,
        Modbus2Box,
        CamBox,
        CamLeaf,
        AxisBox,
        AxisLeaf,
        ModuleBox,
        ModuleLeaf,
        BoxCount
    };

    MenuPLCWriteDialog(const QString &title, QWidget *parent);
    ~MenuPLCWriteDialog() override;

    void setExtensionBlockList(const QStringList &program);
    QStringList extensionBlockList() const { return m_program; }
    // Shows the count the download sends for the listing (size when it does not encode).
    void setProgramSize(int size);
    int programSize() const { return m_programSize; }
    // The count the download sends for the listing; false when it does not encode.
    bool downloadSize(int &size) const;
    void applySelectionMode(int mode);
    int selectionMode() const { return m_selectionMode; }
    void setPasswordInfo(int mode, const QString &scrambledPassword);
    void showProgramSize(bool programSelected);
    bool checkProgramCapacity();
    bool checkAnnotationCapacity(bool parametersSelected);
    // The program image into a caller's stream; false when a gate refused the program.
    bool exportMachineCode(QDataStream &stream);

    // The program and Ethernet download images as the download writes them; each
    // returns false after telling the user when its image could not be written.
    bool writeProgramImage(bool *refused);
    bool writeEthernetImage();
    // The vl408::PatternBit of the checked items.
    quint32 chosenParts() const;
    // The download's parameters from the checked items and the project.
    PlcWriteParameters writeParameters();
    PlcWriteJob *job() const { return m_job; }

    QCheckBox *checkBox(Box box) const { return m_boxes[size_t(box)]; }
    QTreeWidgetItem *treeItem(Box box) const { return m_items[size_t(box)]; }
    QTreeWidget *tree() const { return m_tree; }
    QLabel *programSizeLabel() const { return m_sizeLabel; }
    QLabel *capacityLabel() const { return m_capacityLabel; }
    QPushButton *executeButton() const { return m_execute; }
    QCheckBox *runToStopPrompt() const { return m_runToStop; }
    QCheckBox *stopToRunPrompt() const { return m_stopToRun; }
    WriteProjectChildDlg *progressWindow() const { return m_progress; }
    int writePattern() const { return int(m_job->pattern()); }
    int remainingSteps() const { return m_job->remainingSteps(); }
    int connectPort() const { return m_job->connectPort(); }
    QString port1Address() const { return m_job->port1Address(); }
    QString port2Address() const { return m_job->port2Address(); }
    QString newControllerPassword() const { return m_newPassword; }
    bool hasPassword() const { return m_hasPassword; }
    bool passwordConfirmed() const { return m_passwordConfirmed; }
    // The IP-read flag as the download run sets it before it asks the controller.
    void setIpReadPending(bool on) { m_job->setIpReadPending(on); }

signals:
    void startWrite();
    void closeWidget();
    void resetDeviceAfterSetIp();

public slots:
    void writeProgramSlot();
    void ValidationSlot(int result);
    void closeWidgetSlot();
    // A failed exchange ends the run: the progress window does not wait for an end
    // that will not come.
    void exchangeFailedSlot();
    void passWordChange(const QString &password);
    void passWordDownLoadStatus();
    void onReadIpInfo(const QStringList &list);

    void isCheckProgramSlot(bool check);
    void onStateProgranSlot(int state);
    void isCheckParamSlot(int state);
    void isCheckPassWordSlot(int state);
    void isCheckAnnotationSlot(int state);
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
    void onCheckIpSlot(int state);
    void onCheckModbusSlot(int state);
    void onCheckEthernetSlot2(int state);
    void onCheckIpSlot2(int state);
    void onCheckModbusSlot2(int state);
    void onECAMSlot(int state);
    void onAxisSlot(int state);
    void onModuleSlot(int state);
    void selectParameAndProgramSlot();
    void selectALLSlot();
    void selectionCancelSlot();

private:
    void buildItemTree();
    void initCapacity();
    void setCapacity(int capacity);
    void connectSignals();
    QTreeWidgetItem *addItem(QTreeWidgetItem *parent, const QString &text, const QString &icon,
                             Box box);
    bool isChecked(Box box) const;
    void setChecked(Box box, bool on);
    void setPair(Box a, Box b, int state);
    void setGroup(Box group, int state);
    void setLeaf(Box group, Box leaf, int state);
    void connectPair(Box a, Box b, void (MenuPLCWriteDialog::*slot)(int));
    void connectGroup(Box group, void (MenuPLCWriteDialog::*groupSlot)(int),
                      void (MenuPLCWriteDialog::*firstSlot)(int),
                      void (MenuPLCWriteDialog::*secondSlot)(int));
    void jobProgressed(const PlcJobProgress &progress);
    void jobFinished(const PlcJobResult &result);
    void passwordFinished(const PlcJobResult &result);
    void warn(const QString &title, const QString &text) override;
    bool confirm(Question question) override;
    void endOfDownload(bool afterRunQuestion);
    void refusedImage(const QString &file, const QString &reason);
    void showGateWarning(const MenuPLCWriteImages::GateRefusal &refusal);
    PLCPassWordCheckLog *newCheck();

    std::array<QCheckBox *, BoxCount> m_boxes{};
    std::array<QTreeWidgetItem *, BoxCount> m_items{};
    QTreeWidget *m_tree = nullptr;
    QPushButton *m_paramAndProgram = nullptr;
    QPushButton *m_selectAll = nullptr;
    QPushButton *m_selectionCancel = nullptr;
    QPushButton *m_execute = nullptr;
    QPushButton *m_close = nullptr;
    QCheckBox *m_runToStop = nullptr;
    QCheckBox *m_stopToRun = nullptr;
    QLabel *m_sizeLabel = nullptr;
    QLabel *m_capacityLabel = nullptr;
    WriteProjectChildDlg *m_progress = nullptr;

    QStringList m_program;
    int m_programSize = 0;
    // The capacity the size is checked against and the download is given; the label
    // only shows it.
    int m_capacity = 0;
    int m_selectionMode = 0;
    int m_passwordMode = 0;
    QString m_scrambledPassword;
    QString m_newPassword;
    bool m_hasPassword = false;
    bool m_passwordConfirmed = false;
    bool m_passwordOnly = false;
    bool m_groupSync = false;
    bool m_runEnded = false;
    QPointer<PLCPassWordCheckLog> m_check;
    QList<MenuPLCWriteImages::DataBlockRecord> m_dataBlocks;
    bool m_guarded = false;
    PlcWriteJob *m_job = nullptr;
    class PlcPasswordJob *m_passwordJob = nullptr;
};
