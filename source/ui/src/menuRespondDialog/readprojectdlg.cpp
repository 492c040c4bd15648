/*
 * Shows the parts that can be read from the PLC as a tree of check boxes and runs a PlcReadJob for
 * the ticked ones. m_boxes, indexed by Box, is the shared state: the constructor fills it for the
 * model, the slots keep related boxes in step, and validationSlot() turns the ticks into part
 * bits. Execute goes through readProgramSlot(), which handles the password checks, then
 * validationSlot(), which prepares and starts the job and shows the progress window. The job's
 * signals drive that window, and its end closes the window and the dialog together.
 */
#include "resourceicon.h"
#include "readprojectdlg.h"

#include "commonfunctions.h"
#include "modelports.h"
#include "plc.h"
#include "plcpasswordjob.h"
#include "plcreadjob.h"
#include "project.h"
#include "textroom.h"
#include "transferprogressdlg.h"
#include "userinteraction.h"
#include "vl408/vl408types.h"

#include <QCheckBox>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

readProjectDlg::readProjectDlg(const QString &title, QWidget *parent)
    : baseDlg(title, parent)
    , m_job(new PlcReadJob(this))
{
    connect(m_job, &PlcJob::progressed, this, &readProjectDlg::jobProgressed);
    connect(m_job, &PlcJob::finished, this, &readProjectDlg::jobFinished);
    m_progress = new readProjectChildDlg(tr("PLC Read"), this);
    specificPLC *plc = specificPLC::instance();
    // Without a PLC object all three flags are false: the tree then gets one Ethernet group, and
    // the boxes from DataBlockBox to Com2Modbus are disabled as for old firmware.
    const bool rz15 = plc && plc->isRZ15();
    const bool rz60 = plc && plc->isRZ60();
    const bool newFirmware = plc && plc->isNewPLCFirmware();

    resize(880, 450);
    auto *content = new QWidget(this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(content);
    auto *picture = new QLabel(content);
    picture->setPixmap(QPixmap(QStringLiteral(":/images/read_project.png")));
    m_paramAndProgram = new QPushButton(tr("Parameter and Program"), content);
    tv::ui::setFittingWidth(m_paramAndProgram, 120);
    m_selectAll = new QPushButton(tr("Select All"), content);
    tv::ui::setFittingWidth(m_selectAll, 80);
    m_selectionCancel = new QPushButton(tr("Selection Cancel"), content);
    tv::ui::setFittingWidth(m_selectionCancel, 80);
    m_execute = new QPushButton(tr("Execute"), content);
    tv::ui::setFittingWidth(m_execute, 120);
    m_close = new QPushButton(tr("Close"), content);
    tv::ui::setFittingWidth(m_close, 120);

    m_tree = new QTreeWidget(content);
    m_tree->setColumnCount(7);
    m_tree->setHeaderLabels({tr("Module Names"), tr("Title"), tr("Object"), tr("Detail"),
                             tr("Update Time"), tr("Object Storage"), tr("Capacity")});
    m_tree->setRootIsDecorated(true);
    m_tree->setFrameShape(QFrame::StyledPanel);
    const QString img = QStringLiteral(":/images/");
    auto *top = new QTreeWidgetItem(m_tree);
    top->setText(0, tr("PLC Project Name"));
    top->setIcon(0, tv::resourceIcon(img + "dialog_icon_projectName.png"));
    // BoxCount is no real box; addItem() takes it to mean a row without a check box.
    QTreeWidgetItem *data = addItem(top, tr("PLC Data"), img + "dialog_icon_data.png", BoxCount);
    QTreeWidgetItem *g = addItem(data, tr("Program"), img + "dialog_icon_program.png", ProgramBox);
    addItem(g, tr("MAIN"), img + "dialog_icon_mainProgram.png", MainBox);
    g = addItem(data, tr("Paramter"), img + "dialog_icon_paramter.png", ParamBox);
    addItem(g, tr("PLC Paramter"), img + "dialog_icon_PLCParam.png", ParamLeaf);
    g = addItem(data, tr("Anntation"), img + "dialog_icon_anntation.png", AnnotationBox);
    addItem(g, tr("COMMENT"), img + "dialog_icon_PLCAnnotation.png", AnnotationLeaf);
    g = addItem(data, tr("Data Block"), img + "tree_icon_left_datablock.png", DataBlockBox);
    addItem(g, tr("Data Storage"), img + "dialog_icon_datablock.png", DataBlockLeaf);
    // Relies on the order of the Box enum: the protocol and Modbus boxes must follow their group
    // directly, at group + 1 and group + 2. setGroup(), setLeaf() and the connections below count
    // on the same order.
    auto addCom = [&](int n, Box group) {
        QTreeWidgetItem *c = addItem(data, QStringLiteral("COM%1").arg(n) + tr(" Config"),
                                     img + "dialog_icon_com.png", group);
        addItem(c, tr("Comm. Protocol"), img + "tree_icon_communication.png", Box(group + 1));
        addItem(c, QStringLiteral("MobusRtu") + tr(" Config"), img + "dialog_icon_protocol.png",
                Box(group + 2));
    };
    addCom(0, Com0Box);
    if (modelShowsCom(plc, 1))
        addCom(1, Com1Box);
    if (modelShowsCom(plc, 2))
        addCom(2, Com2Box);
    // The RZ15 gets no Ethernet rows here. The RZ60 gets two groups whose names end in 1 and 2;
    // other models show one group without a number.
    if (!rz15) {
        const QString suffix = rz60 ? QStringLiteral("1") : QString();
        g = addItem(data, tr("Ethernet Config") + suffix, img + "dialog_icon_ethernet.png",
                    Ethernet1Box);
        addItem(g, tr("Ethernet TCP Config") + suffix, img + "dialog_icon_protocol.png",
                Modbus1Box);
    }
    if (rz60) {
        g = addItem(data, tr("Ethernet Config") + QStringLiteral("2"),
                    img + "dialog_icon_ethernet.png", Ethernet2Box);
        addItem(g, tr("Ethernet TCP Config") + QStringLiteral("2"),
                img + "dialog_icon_protocol.png", Modbus2Box);
    }
    if (plc && plc->isRZ50OrRZ60()) {
        g = addItem(data, tr("ECAM"), img + "dialog_icon_cam.png", CamBox);
        addItem(g, tr("ECAM Curve"), img + "dialog_icon_camCurves.png", CamLeaf);
    }
    if (plc && plc->isRZ50Series()) {
        g = addItem(data, tr("Axis Config"), img + "dialog_icon_axis.png", AxisBox);
        addItem(g, tr("Note Info"), img + "dialog_icon_node.png", AxisLeaf);
    }
    // Old firmware shows these parts greyed out. The null test is needed because a COM port the
    // model lacks has no boxes. selectALLSlot() repeats the firmware check, because setChecked()
    // also works on a disabled box.
    if (!newFirmware)
        for (int b = DataBlockBox; b <= Com2Modbus; ++b)
            if (m_boxes[size_t(b)])
                m_boxes[size_t(b)]->setEnabled(false);
    m_tree->setColumnWidth(0, 200);
    tv::ui::widenSectionsToTexts(m_tree->header());
    m_tree->expandAll();
    m_tree->setStyleSheet(QStringLiteral(
        "QTreeWidget{background-color:rgb(255,248,220);}"
        "QTreeWidget::item{border:1px solid #d9d9d9;background-color:rgb(255,248,220);}"
        "QTreeWidget::item:selected{show-decoration-selected:1;"
        "selection-background-color:rgb(37,44,50);color:rgb(81,162,253)};"));
    // The deepest names, indented under their groups with their icons, keep their room.
    tv::ui::widenFirstColumnToItems(m_tree);

    auto *grid = new QGridLayout(content);
    grid->addWidget(picture, 0, 0, 1, 1);
    grid->addWidget(m_paramAndProgram, 1, 0);
    grid->addWidget(m_selectAll, 1, 1);
    grid->addWidget(m_selectionCancel, 1, 2);
    grid->addWidget(m_tree, 3, 0, 1, 8);
    grid->addWidget(m_execute, 11, 6);
    grid->addWidget(m_close, 11, 7);
    grid->setContentsMargins(5, 5, 5, 5);
    grid->setVerticalSpacing(15);
    grid->setHorizontalSpacing(20);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(6, 1);

    // Ties two boxes so that they stay equal. Ticking MainBox calls the slot with Checked, which
    // ticks ProgramBox; that calls the slot again, but both boxes now match, no stateChanged is
    // emitted and the chain ends. Pairs the model does not show are skipped.
    auto pair = [this](Box a, Box b, void (readProjectDlg::*slot)(int)) {
        for (Box x : {a, b})
            if (QCheckBox *c = checkBox(x))
                connect(c, &QCheckBox::stateChanged, this, slot);
    };
    pair(ProgramBox, MainBox, &readProjectDlg::isCheckProgramSlot);
    pair(ParamBox, ParamLeaf, &readProjectDlg::isCheckParamSlot);
    pair(AnnotationBox, AnnotationLeaf, &readProjectDlg::isCheckStorageSlot);
    pair(DataBlockBox, DataBlockLeaf, &readProjectDlg::isCheckDataBlockSlot);
    pair(CamBox, CamLeaf, &readProjectDlg::onECAMSlot);
    pair(AxisBox, AxisLeaf, &readProjectDlg::onAxisSlot);
    // The Ethernet and Modbus boxes have separate slots, but both slots set the same pair, so
    // these boxes stay equal too.
    if (checkBox(Ethernet1Box)) {
        connect(checkBox(Ethernet1Box), &QCheckBox::stateChanged, this,
                &readProjectDlg::onCheckEthernetSlot);
        connect(checkBox(Modbus1Box), &QCheckBox::stateChanged, this,
                &readProjectDlg::onCheckModbusSlot);
    }
    if (checkBox(Ethernet2Box)) {
        connect(checkBox(Ethernet2Box), &QCheckBox::stateChanged, this,
                &readProjectDlg::onCheckEthernetSlot2);
        connect(checkBox(Modbus2Box), &QCheckBox::stateChanged, this,
                &readProjectDlg::onCheckModbusSlot2);
    }
    // Unlike a pair, each COM box needs its own slot, since the group box drives its ports while a
    // port only recomputes the group. The early return covers a COM port that the model does not
    // show.
    auto group = [this](Box g, void (readProjectDlg::*gs)(int), void (readProjectDlg::*a)(int),
                        void (readProjectDlg::*b)(int)) {
        if (!checkBox(g))
            return;
        connect(checkBox(g), &QCheckBox::stateChanged, this, gs);
        connect(checkBox(Box(g + 1)), &QCheckBox::stateChanged, this, a);
        connect(checkBox(Box(g + 2)), &QCheckBox::stateChanged, this, b);
    };
    group(Com0Box, &readProjectDlg::onCheckCom0ConfigSlot, &readProjectDlg::onCheckCom0ProtocolSlot,
          &readProjectDlg::onCheckCom0ModbusRtuSlot);
    group(Com1Box, &readProjectDlg::onCheckCom1ConfigSlot, &readProjectDlg::onCheckCom1ProtocolSlot,
          &readProjectDlg::onCheckCom1ModbusRtuSlot);
    group(Com2Box, &readProjectDlg::onCheckCom2ConfigSlot, &readProjectDlg::onCheckCom2ProtocolSlot,
          &readProjectDlg::onCheckCom2ModbusRtuSlot);
    connect(m_paramAndProgram, &QPushButton::clicked, this,
            &readProjectDlg::selectParameAndProgramSlot);
    connect(m_selectAll, &QPushButton::clicked, this, &readProjectDlg::selectALLSlot);
    connect(m_selectionCancel, &QPushButton::clicked, this, &readProjectDlg::selectionCancelSlot);
    connect(m_close, &QPushButton::clicked, this, &QWidget::close);
    connect(m_execute, &QPushButton::clicked, this, &readProjectDlg::readProgramSlot);
    connect(this, &readProjectDlg::closeWidget, this, &readProjectDlg::closeWidgetSlot);
}

readProjectDlg::~readProjectDlg() = default;

// Adds a row and, unless box is BoxCount, a check box in column 2. The holder centres the box in
// the cell, and setItemWidget() gives the holder to the tree. Use a Box value for one row only: a
// second use would replace the pointer in m_boxes and put the first box out of reach of the slots.
QTreeWidgetItem *readProjectDlg::addItem(QTreeWidgetItem *parent, const QString &text,
                                         const QString &icon, Box box)
{
    auto *item = new QTreeWidgetItem(parent);
    item->setText(0, text);
    item->setIcon(0, tv::resourceIcon(icon));
    if (box == BoxCount)
        return item;
    auto *holder = new QWidget(m_tree);
    auto *layout = new QHBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *check = new QCheckBox(holder);
    layout->addWidget(check, 0, Qt::AlignCenter);
    m_tree->setItemWidget(item, 2, holder);
    m_boxes[size_t(box)] = check;
    m_items[size_t(box)] = item;
    return item;
}

// A box that was not made for this model counts as unticked, so callers need not know the model.
bool readProjectDlg::isChecked(Box box) const
{
    QCheckBox *c = checkBox(box);
    return c && c->isChecked();
}

void readProjectDlg::setChecked(Box box, bool on)
{
    if (QCheckBox *c = checkBox(box))
        c->setChecked(on);
}

void readProjectDlg::setPair(Box a, Box b, int state)
{
    setChecked(a, state == Qt::Checked);
    setChecked(b, state == Qt::Checked);
}

// Sets both ports to the group's state. Each port change runs setLeaf() on the way: ticking an
// empty Com0Box first ticks Com0Protocol, and as Com0Modbus is still off, the group drops to
// unticked; ticking Com0Modbus then finds both on and ticks the group again. m_groupSync keeps
// those group changes from re-entering here, where the drop would untick the ports.
void readProjectDlg::setGroup(Box group, int state)
{
    // A group box set by one of its ports follows them and moves nothing back.
    if (m_groupSync)
        return;
    setChecked(Box(group + 1), state == Qt::Checked);
    setChecked(Box(group + 2), state == Qt::Checked);
    setChecked(group, state == Qt::Checked);
}

// The group is ticked only while both ports are. With both on, unticking Com0Modbus unticks
// Com0Box but leaves Com0Protocol on, so that part can still be read alone. The flag is up just
// for the setChecked() call, since stateChanged is handled before that call returns.
void readProjectDlg::setLeaf(Box group, Box, int)
{
    if (m_groupSync)
        return;
    m_groupSync = true;
    setChecked(group, isChecked(Box(group + 1)) && isChecked(Box(group + 2)));
    m_groupSync = false;
}

void readProjectDlg::isCheckProgramSlot(int state)
{
    setPair(ProgramBox, MainBox, state);
}
void readProjectDlg::isCheckParamSlot(int state)
{
    setPair(ParamBox, ParamLeaf, state);
}
void readProjectDlg::isCheckStorageSlot(int state)
{
    setPair(AnnotationBox, AnnotationLeaf, state);
}
void readProjectDlg::isCheckDataBlockSlot(int state)
{
    setPair(DataBlockBox, DataBlockLeaf, state);
}
void readProjectDlg::onECAMSlot(int state)
{
    setPair(CamBox, CamLeaf, state);
}
void readProjectDlg::onAxisSlot(int state)
{
    setPair(AxisBox, AxisLeaf, state);
}
void readProjectDlg::onCheckEthernetSlot(int state)
{
    setPair(Ethernet1Box, Modbus1Box, state);
}
void readProjectDlg::onCheckModbusSlot(int state)
{
    setPair(Ethernet1Box, Modbus1Box, state);
}
void readProjectDlg::onCheckEthernetSlot2(int state)
{
    setPair(Ethernet2Box, Modbus2Box, state);
}
void readProjectDlg::onCheckModbusSlot2(int state)
{
    setPair(Ethernet2Box, Modbus2Box, state);
}
void readProjectDlg::onCheckCom0ConfigSlot(int state)
{
    setGroup(Com0Box, state);
}
void readProjectDlg::onCheckCom0ProtocolSlot(int state)
{
    setLeaf(Com0Box, Com0Protocol, state);
}
void readProjectDlg::onCheckCom0ModbusRtuSlot(int state)
{
    setLeaf(Com0Box, Com0Modbus, state);
}
void readProjectDlg::onCheckCom1ConfigSlot(int state)
{
    setGroup(Com1Box, state);
}
void readProjectDlg::onCheckCom1ProtocolSlot(int state)
{
    setLeaf(Com1Box, Com1Protocol, state);
}
void readProjectDlg::onCheckCom1ModbusRtuSlot(int state)
{
    setLeaf(Com1Box, Com1Modbus, state);
}
void readProjectDlg::onCheckCom2ConfigSlot(int state)
{
    setGroup(Com2Box, state);
}
void readProjectDlg::onCheckCom2ProtocolSlot(int state)
{
    setLeaf(Com2Box, Com2Protocol, state);
}
void readProjectDlg::onCheckCom2ModbusRtuSlot(int state)
{
    setLeaf(Com2Box, Com2Modbus, state);
}

// m_selectionMode records the last selection made as a whole, in the numbers that
// applySelectionMode() takes: 1 here, 2 for all, 0 for none. Ticking boxes by hand does not change
// it.
void readProjectDlg::selectParameAndProgramSlot()
{
    for (Box b : {MainBox, ProgramBox, ParamBox, ParamLeaf})
        setChecked(b, true);
    // Depends on the enum order: the boxes from AnnotationBox to CamLeaf are cleared, and
    // setChecked() skips those the model does not have.
    for (int b = AnnotationBox; b <= CamLeaf; ++b)
        setChecked(Box(b), false);
    m_selectionMode = 1;
}

void readProjectDlg::selectALLSlot()
{
    specificPLC *plc = specificPLC::instance();
    for (Box b : {MainBox, ProgramBox, ParamBox, ParamLeaf, AnnotationBox, AnnotationLeaf})
        setChecked(b, true);
    if (plc && plc->isNewPLCFirmware())
        for (int b = DataBlockBox; b <= Com2Modbus; ++b)
            setChecked(Box(b), true);
    for (int b = Ethernet1Box; b < BoxCount; ++b)
        setChecked(Box(b), true);
    m_selectionMode = 2;
}

void readProjectDlg::selectionCancelSlot()
{
    for (int b = 0; b < BoxCount; ++b)
        setChecked(Box(b), false);
    m_selectionMode = 0;
}

// Values other than 1 and 2 clear the selection.
void readProjectDlg::applySelectionMode(int mode)
{
    if (mode == 1)
        selectParameAndProgramSlot();
    else if (mode == 2)
        selectALLSlot();
    else
        selectionCancelSlot();
}

int readProjectDlg::readPattern() const
{
    return int(m_job->pattern());
}

int readProjectDlg::partCount() const
{
    return m_job->remainingSteps();
}

void readProjectDlg::readProgramSlot()
{
    specificPLC *plc = specificPLC::instance();
    project *p = project::instance();
    // Without a PLC, a link or a project the click does nothing.
    if (!plc || !PlcJob::linkAvailable() || !p)
        return;
    // Reset on each click that reads data blocks, so that ranges and a guard flag left by an
    // earlier click do not take part in this one.
    if (isChecked(DataBlockBox)) {
        m_ranges.clear();
        m_guarded = false;
        loadDataBlockUpload(m_ranges, m_guarded);
    }
    const bool programOrNotes = isChecked(ProgramBox) || isChecked(AnnotationBox);
    if (plc->isNewPLCFirmware()) {
        // Two things must hold to refuse: m_guarded was set while the ranges were loaded, and the
        // password job still counts the registers as guarded. Nothing is read then, not even the
        // other ticked parts.
        if (isChecked(DataBlockBox) && m_guarded) {
            if (PlcPasswordJob::registersGuarded()) {
                tv::ui::warning(
                    this, tr("Warning"),
                    tr("There are encrypted registers, Read and write operations are prohibited. "
                       "The encryption software components are as follows:") +
                        QStringLiteral("\n  1. SD8013 ~ SD8019") +
                        QStringLiteral("\n  2. R30000 ~ R32767\n") +
                        tr("To read and write, clear the password first."),
                    QMessageBox::Yes);
                return;
            }
        }
        if (programOrNotes) {
            // A check object serves one click. Deleting the previous one also cuts its
            // connections, so a late answer to an earlier click cannot start a second read.
            delete m_check;
            m_check = new PLCPassWordCheckLog(PLCPassWordCheckLog::Read, this);
            PLCPassWordCheckLog *check = m_check;
            // Connected before startCheck(), so an answer given during that call is not lost.
            // Status 2 stops here with a notice, and the other values go to validationSlot(),
            // where 0 ends the attempt.
            connect(check, &PLCPassWordCheckLog::statusReturnSig, this, [this](int status) {
                // Encrypted extension blocks cannot be read back.
                if (status == 2) {
                    tv::ui::information(this, tr("Tip"),
                                        tr("The PLC holds encrypted extension program blocks; "
                                           "they cannot be read."));
                    return;
                }
                validationSlot(status);
            });
            check->startCheck(2);
            connect(check, &PLCPassWordCheckLog::sendShield, this, &readProjectDlg::sendShield);
            return;
        }
        // With neither program nor comments ticked no password check is made; 1 lets
        // validationSlot() go on.
        validationSlot(1);
        return;
    }
    // Old firmware settles its password within this call: false ends the click, otherwise the read
    // follows at once.
    if (programOrNotes && !prepareOldFirmwarePassword(this))
        return;
    validationSlot(1);
}

void readProjectDlg::validationSlot(int result)
{
    specificPLC *plc = specificPLC::instance();
    if (result == 0 || !plc)
        return;
    using namespace vl408;
    // Each ticked box adds its bit, so ProgramBox with Com0Modbus gives ProgramBit | Com0RtuBit.
    // Of a pair one box is enough, because both are equal. For COM ports the two leaves are listed
    // and not the group, which is unticked when only one of them is chosen.
    const std::pair<Box, quint32> parts[] = {{ParamBox, ParameterBit},
                                             {ProgramBox, ProgramBit},
                                             {AnnotationBox, AnnotationBit},
                                             {Modbus1Box, Eth1ModbusBit},
                                             {Modbus2Box, Eth2ModbusBit},
                                             {CamBox, CamBit},
                                             {AxisBox, AxisBit},
                                             {DataBlockBox, DataBlockBit},
                                             {Com0Protocol, Com0ProtocolBit},
                                             {Com0Modbus, Com0RtuBit},
                                             {Com1Protocol, Com1ProtocolBit},
                                             {Com1Modbus, Com1RtuBit},
                                             {Com2Protocol, Com2ProtocolBit},
                                             {Com2Modbus, Com2RtuBit}};
    PlcReadParameters parameters;
    parameters.folder = workFolder();
    for (const auto &part : parts)
        if (isChecked(part.first))
            parameters.parts |= part.second;
    parameters.dataBlockRanges = m_ranges;
    m_job->setParameters(parameters);
    const PlcJobResult prepared = m_job->prepare();
    if (!prepared.isOk()) {
        if (prepared.message().isEmpty())
            return;
        if (prepared.severity() == PlcJobResult::Information)
            tv::ui::information(this, prepared.title(), prepared.message());
        else
            tv::ui::warning(this, prepared.title(), prepared.message());
        return;
    }
    // Looked at again, since the password check may have answered long after readProgramSlot()
    // tested the link.
    if (!PlcJob::linkAvailable())
        return;
    emit startRead();
    // A failed exchange ends the job failed, which closes the progress window and this
    // dialog before the link shows the failure.
    m_runEnded = false;
    // m_runEnded has to be reset before this call, because jobFinished() ignores results while it
    // is true and a failure inside start() sets it.
    m_job->start();
    m_progress->setTotalSteps(m_job->totalSteps());
    m_progress->clearProgress();
    // A run that failed as it started has nothing to show progress of.
    if (!m_runEnded)
        tv::ui::execDialog(m_progress);
    // A window closed before the end stops the upload; the dialog stays for another try.
    m_runEnded = m_runEnded || m_job->isRunning();
    // Closing the window in mid-run leaves m_runEnded set by the line above, so a finished signal
    // that comes with the release is dropped by jobFinished() and the dialog is neither accepted
    // nor rejected.
    m_job->release();
}

// Each field is optional: a negative number or an empty line means no change, while 0 is passed
// on. A result line takes precedence, and a current line sent with it is not shown.
void readProjectDlg::jobProgressed(const PlcJobProgress &progress)
{
    if (progress.subProgress >= 0)
        m_progress->setSubProgress(QString(), progress.subProgress);
    if (!progress.resultLine.isEmpty())
        m_progress->appendResultLine(progress.resultLine);
    else if (!progress.currentLine.isEmpty())
        m_progress->setCurrentLine(progress.currentLine);
    if (progress.remainingSteps >= 0)
        m_progress->setRemainingSteps(progress.remainingSteps);
}

void readProjectDlg::jobFinished(const PlcJobResult &result)
{
    // True after a failure or after the user closed the progress window; a further result must not
    // show a message or close the dialog.
    if (m_runEnded)
        return;
    if (!result.isOk()) {
        exchangeFailedSlot();
        return;
    }
    tv::ui::information(this, tr("Tip"), tr("Upload complete ."), QMessageBox::Ok);
    emit closeWidget();
}

// Closing the progress window lets execDialog() return in validationSlot(), which then still uses
// m_runEnded and m_job; the dialog must therefore not be deleted directly in answer to accept().
void readProjectDlg::closeWidgetSlot()
{
    m_progress->close();
    accept();
}

void readProjectDlg::exchangeFailedSlot()
{
    // The link tells the user why; the dialog closes with its progress window rather than
    // stay over a run that has ended.
    m_runEnded = true;
    m_progress->close();
    reject();
}
