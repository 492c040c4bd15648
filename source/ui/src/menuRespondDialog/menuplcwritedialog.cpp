/*
 * Lets the user tick which parts of the project go to the connected controller, then runs the
 * download. Check boxes and tree items are found by their Box value, and the selection slots keep
 * groups and leaves in step. Execute enters writeProgramSlot, which checks the selection and,
 * where a password check is needed, waits for its answer; ValidationSlot then hands a snapshot of
 * the selection to m_job and shows the progress window. jobFinished leads to endOfDownload, which
 * may still run m_passwordJob before the dialog closes. The shared flag m_runEnded makes the job
 * slots ignore signals that arrive after a run is over.
 */
#include "resourceicon.h"
#include "menuplcwritedialog.h"

#include "commonfunctions.h"
#include "globalstate.h"
#include "machinecode.h"
#include "modelports.h"
#include "plc.h"
#include "plcpassworddialogs.h"
#include "plcpasswordjob.h"
#include "project.h"
#include "scramble.h"
#include "transferprogressdlg.h"
#include "transfersources.h"
#include "userinteraction.h"
#include "vl408/vl408types.h"
#include "textroom.h"

#include <QCheckBox>
#include <QDataStream>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The register ranges stand outside tr(), so they read the same in each language while the
// sentences around them are translated.
QString guardedRegistersText()
{
    return QObject::tr("There are encrypted registers, Read and write operations are prohibited. "
                       "The encryption software components are as follows:") +
           QStringLiteral("\n  1. SD8013 ~ SD8019") + QStringLiteral("\n  2. R30000 ~ R32767\n") +
           QObject::tr("To read and write, clear the password first.");
}

} // namespace

MenuPLCWriteDialog::MenuPLCWriteDialog(const QString &title, QWidget *parent)
    : baseDlg(title, parent)
    , m_job(new PlcWriteJob(this))
{
    // The delegate and the signals are set before anything can start the job, so its questions and
    // its result find the dialog from the first run on.
    m_job->setDelegate(this);
    connect(m_job, &PlcJob::progressed, this, &MenuPLCWriteDialog::jobProgressed);
    connect(m_job, &PlcJob::finished, this, &MenuPLCWriteDialog::jobFinished);
    connect(m_job, &PlcWriteJob::plcAddressWritten, this, [] { applyPlcIpToCommConfig(); });
    m_passwordJob = new PlcPasswordJob(this);
    connect(m_passwordJob, &PlcJob::finished, this, &MenuPLCWriteDialog::passwordFinished);
    // The order matters: initCapacity writes into the capacity label and connectSignals connects
    // the check boxes, and buildItemTree creates both.
    buildItemTree();
    initCapacity();
    connectSignals();
}

MenuPLCWriteDialog::~MenuPLCWriteDialog() = default;

// Adds one row and, unless box is BoxCount, a centred check box in the third column, filed under
// its Box value. BoxCount serves as the mark for a row without a box. Boxes of rows that are not
// built for a model are never filed, which is why the code that looks them up tests for null.
QTreeWidgetItem *MenuPLCWriteDialog::addItem(QTreeWidgetItem *parent, const QString &text,
                                             const QString &icon, Box box)
{
    auto *item = new QTreeWidgetItem(parent);
    item->setText(0, text);
    if (!icon.isEmpty())
        item->setIcon(0, tv::resourceIcon(icon));
    if (box == BoxCount)
        return item;
    auto *holder = new QWidget(m_tree);
    auto *layout = new QHBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *check = new QCheckBox(holder);
    layout->addWidget(check, 0, Qt::AlignCenter);
    // The item has to be in the tree already for this call, which holds because its parent is. The
    // tree takes over the holder and, with it, the check box.
    m_tree->setItemWidget(item, 2, holder);
    m_boxes[size_t(box)] = check;
    m_items[size_t(box)] = item;
    return item;
}

// Builds the rows the connected model offers. Without a specificPLC the model flags are all false,
// which gives the plain layout: one Ethernet group, no cam, axis or module rows, and the data
// block and COM rows disabled.
void MenuPLCWriteDialog::buildItemTree()
{
    specificPLC *plc = specificPLC::instance();
    const bool rz15 = plc && plc->isRZ15();
    const bool rz60 = plc && plc->isRZ60();
    const bool rz50Series = plc && plc->isRZ50Series();
    const bool newFirmware = plc && plc->isNewPLCFirmware();

    resize(880, 500);
    auto *picture = new QLabel(this);
    picture->setPixmap(QPixmap(QStringLiteral(":/images/write_project.png")));

    // The buttons keep their widths, widened where the text needs more.
    const auto sized = [this](const QString &text, int width) {
        auto *b = new QPushButton(text, this);
        b->setFixedWidth(qMax(width, b->sizeHint().width()));
        return b;
    };
    m_paramAndProgram = sized(tr("Parameter and Program"), 120);
    m_selectAll = sized(tr("Select All"), 80);
    m_selectionCancel = sized(tr("Selection Cancel"), 80);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_paramAndProgram, 1, Qt::AlignLeft);
    buttons->addWidget(m_selectAll, 1, Qt::AlignCenter);
    buttons->addWidget(m_selectionCancel, 1, Qt::AlignCenter);
    // Room that gives way where the screen is narrow.
    buttons->addStretch(4);

    m_tree = new QTreeWidget(this);
    m_tree->setColumnCount(7);
    m_tree->setHeaderLabels({tr("Module Names"), tr("Title"), tr("Object"), tr("Detail"),
                             tr("Update Time"), tr("Object Storage"), tr("Capacity")});
    m_tree->setRootIsDecorated(true);
    m_tree->setFrameShape(QFrame::StyledPanel);
    m_tree->setFixedHeight(310);
    m_tree->setColumnWidth(0, 220);
    tv::ui::widenSectionsToTexts(m_tree->header());
    m_tree->setStyleSheet(QStringLiteral(
        "QTreeWidget{background-color:rgb(255,248,220);}"
        "QTreeWidget::item{border:1px solid #d9d9d9;background-color:rgb(255,248,220);}"
        "QTreeWidget::item:selected{background-color:rgb(37,44,50);color:rgb(81,162,253);}"));

    auto *top = new QTreeWidgetItem(m_tree);
    top->setText(0, tr("PLC Project Name"));
    top->setIcon(0, tv::resourceIcon(QStringLiteral(":/images/dialog_icon_projectName.png")));
    QTreeWidgetItem *data =
        addItem(top, tr("PLC Data"), QStringLiteral(":/images/dialog_icon_data.png"), BoxCount);

    const QString img = QStringLiteral(":/images/");
    QTreeWidgetItem *g = addItem(data, tr("PLC PassWord"), QString(), PasswordBox);
    addItem(g, tr("PLC PassWord Login/Modify"), QString(), PasswordLeaf);
    g = addItem(data, tr("Program"), img + "dialog_icon_program.png", ProgramBox);
    addItem(g, tr("MAIN"), img + "dialog_icon_mainProgram.png", MainBox);
    g = addItem(data, tr("Paramter"), img + "dialog_icon_paramter.png", ParamBox);
    addItem(g, tr("PLC Paramter"), img + "dialog_icon_PLCParam.png", ParamLeaf);
    g = addItem(data, tr("Annotation"), img + "dialog_icon_anntation.png", AnnotationBox);
    addItem(g, tr("COMMENT"), img + "dialog_icon_PLCAnnotation.png", AnnotationLeaf);
    g = addItem(data, tr("Data Block"), img + "tree_icon_left_datablock.png", DataBlockBox);
    addItem(g, tr("Data Storage"), img + "dialog_icon_datablock.png", DataBlockLeaf);
    // The number n only makes the caption; the Box values come from group. The protocol and Modbus
    // leaves must directly follow their group in the Box enumeration, because they are addressed
    // here and in setGroup, setLeaf and connectGroup as group + 1 and group + 2.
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
    // Same layout rule as for the COM groups: the IP leaf is group + 1 and the TCP leaf group + 2.
    auto addEthernet = [&](const QString &suffix, Box group) {
        QTreeWidgetItem *e =
            addItem(data, tr("Ethernet Config") + suffix, img + "dialog_icon_ethernet.png", group);
        addItem(e, tr("IP Config") + suffix, img + "dialog_icon_ip.png", Box(group + 1));
        addItem(e, tr("Ethernet TCP Config") + suffix, img + "dialog_icon_protocol.png",
                Box(group + 2));
    };
    // Three cases: an RZ15 gets no Ethernet group, an RZ60 gets two with the suffixes 1 and 2, and
    // the other models get one without a suffix.
    if (!rz15)
        addEthernet(rz60 ? QStringLiteral("1") : QString(), Ethernet1Box);
    if (rz60)
        addEthernet(QStringLiteral("2"), Ethernet2Box);
    if (plc && plc->isRZ50OrRZ60()) {
        g = addItem(data, tr("ECAM"), img + "dialog_icon_cam.png", CamBox);
        addItem(g, tr("ECAM Curve"), img + "dialog_icon_camCurves.png", CamLeaf);
    }
    if (rz50Series) {
        g = addItem(data, tr("Axis Config"), img + "dialog_icon_axis.png", AxisBox);
        addItem(g, tr("Note Info"), img + "dialog_icon_node.png", AxisLeaf);
    }
    if (plc && !plc->isRZ10Series() && !plc->isQVSeries_35_16()) {
        g = addItem(data, tr("Module Config"), img + "dialog_module_type.png", ModuleBox);
        addItem(g, tr("Module Offline Config"), img + "dialog_module.png", ModuleLeaf);
    }
    m_tree->expandAll();
    // The deepest names, indented under their groups with their icons, keep their room.
    tv::ui::widenFirstColumnToItems(m_tree);

    // This runs over a range of Box values, so the data block and COM entries must stay together
    // in the enumeration. The null test covers COM groups that the model does not show.
    if (!newFirmware) {
        for (int b = DataBlockBox; b <= Com2Modbus; ++b)
            if (m_boxes[size_t(b)])
                m_boxes[size_t(b)]->setEnabled(false);
    }
    // With no cam table in the project there is nothing to send, so the boxes are disabled;
    // selectALLSlot looks at that state before it ticks them.
    QStringList camTables;
    getCamTableNames(camTables);
    if (camTables.isEmpty()) {
        for (Box b : {CamBox, CamLeaf})
            if (m_boxes[size_t(b)])
                m_boxes[size_t(b)]->setEnabled(false);
    }

    const QString unit = rz50Series ? QStringLiteral("(Byte)") : QStringLiteral("(Step)");
    auto *sizes = new QGridLayout;
    // The column headers stand apart: each a column of its own, with room between.
    sizes->setVerticalSpacing(0);
    sizes->setHorizontalSpacing(24);
    // Centred over the figures below them.
    const auto header = [this](const QString &text) {
        auto *l = new QLabel(text, this);
        l->setAlignment(Qt::AlignCenter);
        return l;
    };
    sizes->addWidget(header(rz50Series ? tr("Program Size (Byte)") : tr("Program Size (Step)")), 0,
                     1);
    sizes->addWidget(
        header(rz50Series ? tr("MAX Program Size (Byte)") : tr("MAX Program Size (Step)")), 0, 2);
    sizes->addWidget(new QLabel(rz50Series ? tr("Reality Program Size (Byte)")
                                           : tr("Reality Program Size (Step)"),
                                this),
                     1, 0);
    Q_UNUSED(unit);
    m_sizeLabel = new QLabel(QStringLiteral("0"), this);
    m_sizeLabel->setAlignment(Qt::AlignCenter);
    m_capacityLabel = new QLabel(this);
    m_capacityLabel->setAlignment(Qt::AlignCenter);
    sizes->addWidget(m_sizeLabel, 1, 1);
    sizes->addWidget(m_capacityLabel, 1, 2);
    // The empty widget takes the fourth column over both rows and keeps the two prompt boxes apart
    // from the figures.
    sizes->addWidget(new QWidget(this), 0, 3, 2, 1);
    m_runToStop = new QCheckBox(tr("Prompt from RUN to STOP"), this);
    m_stopToRun = new QCheckBox(tr("Prompt from STOP to RUN"), this);
    sizes->addWidget(m_runToStop, 0, 4, 1, 2);
    sizes->addWidget(m_stopToRun, 1, 4, 1, 2);

    m_execute = sized(tr("Execute"), 120);
    m_close = sized(tr("Close"), 120);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(m_execute);
    bottom->addWidget(m_close);

    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(10);
    layout->addWidget(picture);
    layout->addLayout(buttons);
    layout->addWidget(m_tree);
    layout->addLayout(sizes);
    layout->addLayout(bottom);
}

// Sets the capacity shown before any box is ticked. RZ60 and RZ50 series have fixed figures; for
// the others it comes from the system parameters. isCheckParamSlot may replace it later.
void MenuPLCWriteDialog::initCapacity()
{
    m_progress = new WriteProjectChildDlg(tr("PLC Write"), this);
    specificPLC *plc = specificPLC::instance();
    if (plc && plc->isRZ60()) {
        setCapacity(4096000);
    } else if (plc && plc->isRZ50Series()) {
        setCapacity(1024000);
    } else {
        SystemParameter p;
        if (plc)
            plc->getSystemParameter(p);
        setCapacity(p.capacity);
    }
}

// The number and its label change together here. m_capacity is also the limit for
// checkProgramCapacity and goes into the write parameters, so it should not be set past this
// method.
void MenuPLCWriteDialog::setCapacity(int capacity)
{
    m_capacity = capacity;
    m_capacityLabel->setText(QString::number(capacity));
}

// Connects both boxes of a pair to one slot, so that a change of either one sets the other. Boxes
// the tree does not have are skipped.
void MenuPLCWriteDialog::connectPair(Box a, Box b, void (MenuPLCWriteDialog::*slot)(int))
{
    for (Box x : {a, b})
        if (QCheckBox *c = checkBox(x))
            connect(c, &QCheckBox::stateChanged, this, slot);
}

void MenuPLCWriteDialog::connectGroup(Box group, void (MenuPLCWriteDialog::*groupSlot)(int),
                                      void (MenuPLCWriteDialog::*firstSlot)(int),
                                      void (MenuPLCWriteDialog::*secondSlot)(int))
{
    // Testing the group box is enough, because the two leaves are always built along with their
    // group.
    if (!checkBox(group))
        return;
    connect(checkBox(group), &QCheckBox::stateChanged, this, groupSlot);
    connect(checkBox(Box(group + 1)), &QCheckBox::stateChanged, this, firstSlot);
    connect(checkBox(Box(group + 2)), &QCheckBox::stateChanged, this, secondSlot);
}

void MenuPLCWriteDialog::connectSignals()
{
    // These two use clicked, which fires for the user and not for setChecked. Code that ticks the
    // program therefore has to set both boxes itself, as the selection slots do. The size label
    // hangs on stateChanged below, so it follows both ways.
    connect(checkBox(ProgramBox), &QCheckBox::clicked, this,
            &MenuPLCWriteDialog::isCheckProgramSlot);
    connect(checkBox(MainBox), &QCheckBox::clicked, this, &MenuPLCWriteDialog::isCheckProgramSlot);
    connect(checkBox(ProgramBox), &QCheckBox::stateChanged, this,
            &MenuPLCWriteDialog::onStateProgranSlot);
    connectPair(PasswordBox, PasswordLeaf, &MenuPLCWriteDialog::isCheckPassWordSlot);
    connectPair(ParamBox, ParamLeaf, &MenuPLCWriteDialog::isCheckParamSlot);
    connectPair(AnnotationBox, AnnotationLeaf, &MenuPLCWriteDialog::isCheckAnnotationSlot);
    connectPair(DataBlockBox, DataBlockLeaf, &MenuPLCWriteDialog::isCheckDataBlockSlot);
    connectPair(CamBox, CamLeaf, &MenuPLCWriteDialog::onECAMSlot);
    connectPair(AxisBox, AxisLeaf, &MenuPLCWriteDialog::onAxisSlot);
    connectPair(ModuleBox, ModuleLeaf, &MenuPLCWriteDialog::onModuleSlot);
    connectGroup(Com0Box, &MenuPLCWriteDialog::onCheckCom0ConfigSlot,
                 &MenuPLCWriteDialog::onCheckCom0ProtocolSlot,
                 &MenuPLCWriteDialog::onCheckCom0ModbusRtuSlot);
    connectGroup(Com1Box, &MenuPLCWriteDialog::onCheckCom1ConfigSlot,
                 &MenuPLCWriteDialog::onCheckCom1ProtocolSlot,
                 &MenuPLCWriteDialog::onCheckCom1ModbusRtuSlot);
    connectGroup(Com2Box, &MenuPLCWriteDialog::onCheckCom2ConfigSlot,
                 &MenuPLCWriteDialog::onCheckCom2ProtocolSlot,
                 &MenuPLCWriteDialog::onCheckCom2ModbusRtuSlot);
    connectGroup(Ethernet1Box, &MenuPLCWriteDialog::onCheckEthernetSlot,
                 &MenuPLCWriteDialog::onCheckIpSlot, &MenuPLCWriteDialog::onCheckModbusSlot);
    connectGroup(Ethernet2Box, &MenuPLCWriteDialog::onCheckEthernetSlot2,
                 &MenuPLCWriteDialog::onCheckIpSlot2, &MenuPLCWriteDialog::onCheckModbusSlot2);
    connect(m_paramAndProgram, &QPushButton::clicked, this,
            &MenuPLCWriteDialog::selectParameAndProgramSlot);
    connect(m_selectAll, &QPushButton::clicked, this, &MenuPLCWriteDialog::selectALLSlot);
    connect(m_selectionCancel, &QPushButton::clicked, this,
            &MenuPLCWriteDialog::selectionCancelSlot);
    connect(m_close, &QPushButton::clicked, this, &QWidget::close);
    connect(m_execute, &QPushButton::clicked, this, &MenuPLCWriteDialog::writeProgramSlot);
    // Code that ends a run well emits closeWidget instead of calling the slot, so listeners
    // outside the dialog can hear the same signal.
    connect(this, &MenuPLCWriteDialog::closeWidget, this, &MenuPLCWriteDialog::closeWidgetSlot);
}

// --- selection ---------------------------------------------------------------------------

bool MenuPLCWriteDialog::isChecked(Box box) const
{
    QCheckBox *c = checkBox(box);
    return c && c->isChecked();
}

// A box the tree does not have is passed over, so callers may name any Box value. A disabled box
// is still ticked by this call; callers that must respect the disabled state have to test it
// first.
void MenuPLCWriteDialog::setChecked(Box box, bool on)
{
    if (QCheckBox *c = checkBox(box))
        c->setChecked(on);
}

// Setting a box to the state it already has emits nothing, which ends the recursion. Ticking
// ParamLeaf calls the slot, the slot ticks ParamBox, that calls the slot a second time, and there
// both boxes already agree.
void MenuPLCWriteDialog::setPair(Box a, Box b, int state)
{
    setChecked(a, state == Qt::Checked);
    setChecked(b, state == Qt::Checked);
}

void MenuPLCWriteDialog::setGroup(Box group, int state)
{
    // While the group box moves its leaves, their slots leave the group box alone.
    const bool outer = !m_groupSync;
    m_groupSync = true;
    setChecked(group, state == Qt::Checked);
    setChecked(Box(group + 1), state == Qt::Checked);
    setChecked(Box(group + 2), state == Qt::Checked);
    if (outer)
        m_groupSync = false;
}

// Handles a change of one leaf. Outside a group change the group box is set from both leaves: with
// only the protocol leaf ticked it stays clear, and ticking the Modbus leaf as well ticks it.
void MenuPLCWriteDialog::setLeaf(Box group, Box leaf, int state)
{
    setChecked(leaf, state == Qt::Checked);
    // Setting the group box may emit its own change and so run setGroup for the same group; the
    // flag raised there keeps that from coming back to this line.
    if (!m_groupSync)
        setChecked(group, isChecked(Box(group + 1)) && isChecked(Box(group + 2)));
}

void MenuPLCWriteDialog::isCheckProgramSlot(bool check)
{
    setChecked(ProgramBox, check);
    setChecked(MainBox, check);
}

void MenuPLCWriteDialog::onStateProgranSlot(int state)
{
    showProgramSize(state == Qt::Checked);
}

// Besides keeping the pair in step, this picks the limit for the program. With the parameters
// ticked the download brings its own setting, so programSteps counts; without them the first
// figure of getPLCCapacity does. The RZ50 series keeps the fixed figure from initCapacity. Ticking
// by code, as Select All does, comes through here too.
void MenuPLCWriteDialog::isCheckParamSlot(int state)
{
    setPair(ParamBox, ParamLeaf, state);
    specificPLC *plc = specificPLC::instance();
    if (!plc || plc->isRZ50Series())
        return;
    if (state == Qt::Checked) {
        SystemParameter p;
        plc->getSystemParameter(p);
        setCapacity(p.programSteps);
    } else {
        int first = 0, second = 0;
        plc->getPLCCapacity(first, second);
        setCapacity(first);
    }
}

void MenuPLCWriteDialog::isCheckPassWordSlot(int state)
{
    setPair(PasswordBox, PasswordLeaf, state);
}
void MenuPLCWriteDialog::isCheckAnnotationSlot(int state)
{
    setPair(AnnotationBox, AnnotationLeaf, state);
}
void MenuPLCWriteDialog::isCheckDataBlockSlot(int state)
{
    setPair(DataBlockBox, DataBlockLeaf, state);
}
void MenuPLCWriteDialog::onECAMSlot(int state)
{
    setPair(CamBox, CamLeaf, state);
}
void MenuPLCWriteDialog::onAxisSlot(int state)
{
    setPair(AxisBox, AxisLeaf, state);
}
void MenuPLCWriteDialog::onModuleSlot(int state)
{
    setPair(ModuleBox, ModuleLeaf, state);
}
void MenuPLCWriteDialog::onCheckCom0ConfigSlot(int state)
{
    setGroup(Com0Box, state);
}
void MenuPLCWriteDialog::onCheckCom0ProtocolSlot(int state)
{
    setLeaf(Com0Box, Com0Protocol, state);
}
void MenuPLCWriteDialog::onCheckCom0ModbusRtuSlot(int state)
{
    setLeaf(Com0Box, Com0Modbus, state);
}
void MenuPLCWriteDialog::onCheckCom1ConfigSlot(int state)
{
    setGroup(Com1Box, state);
}
void MenuPLCWriteDialog::onCheckCom1ProtocolSlot(int state)
{
    setLeaf(Com1Box, Com1Protocol, state);
}
void MenuPLCWriteDialog::onCheckCom1ModbusRtuSlot(int state)
{
    setLeaf(Com1Box, Com1Modbus, state);
}
void MenuPLCWriteDialog::onCheckCom2ConfigSlot(int state)
{
    setGroup(Com2Box, state);
}
void MenuPLCWriteDialog::onCheckCom2ProtocolSlot(int state)
{
    setLeaf(Com2Box, Com2Protocol, state);
}
void MenuPLCWriteDialog::onCheckCom2ModbusRtuSlot(int state)
{
    setLeaf(Com2Box, Com2Modbus, state);
}
void MenuPLCWriteDialog::onCheckEthernetSlot(int state)
{
    setGroup(Ethernet1Box, state);
}
void MenuPLCWriteDialog::onCheckIpSlot(int state)
{
    setLeaf(Ethernet1Box, Ip1Box, state);
}
void MenuPLCWriteDialog::onCheckModbusSlot(int state)
{
    setLeaf(Ethernet1Box, Modbus1Box, state);
}
void MenuPLCWriteDialog::onCheckEthernetSlot2(int state)
{
    setGroup(Ethernet2Box, state);
}
void MenuPLCWriteDialog::onCheckIpSlot2(int state)
{
    setLeaf(Ethernet2Box, Ip2Box, state);
}
void MenuPLCWriteDialog::onCheckModbusSlot2(int state)
{
    setLeaf(Ethernet2Box, Modbus2Box, state);
}

void MenuPLCWriteDialog::selectParameAndProgramSlot()
{
    m_selectionMode = 1;
    for (Box b : {MainBox, ProgramBox, ParamBox, ParamLeaf})
        setChecked(b, true);
    // Clears each box from AnnotationBox to the end of the enumeration. A new Box value placed
    // after it is cleared here without further work; one placed before it is not.
    for (int b = AnnotationBox; b < BoxCount; ++b)
        setChecked(Box(b), false);
}

// Ticks what the model and the project can send. The password pair is left alone, since it is a
// choice of its own.
void MenuPLCWriteDialog::selectALLSlot()
{
    m_selectionMode = 2;
    specificPLC *plc = specificPLC::instance();
    const bool newFirmware = plc && plc->isNewPLCFirmware();
    for (Box b : {MainBox, ProgramBox, ParamBox, ParamLeaf, AnnotationBox, AnnotationLeaf})
        setChecked(b, true);
    auto group = [this](Box g) {
        for (int k = 0; k < 3; ++k)
            setChecked(Box(g + k), true);
    };
    // The firmware is asked again because setChecked would tick these boxes even though
    // buildItemTree has disabled them for older firmware.
    if (newFirmware) {
        setChecked(DataBlockBox, true);
        setChecked(DataBlockLeaf, true);
        group(Com0Box);
        group(Com1Box);
        group(Com2Box);
    }
    // Neither Ethernet group is tested for, because setChecked passes over the boxes a model
    // lacks. The same goes for the axis and module pairs below.
    group(Ethernet1Box);
    group(Ethernet2Box);
    if (checkBox(CamBox) && checkBox(CamBox)->isEnabled()) {
        setChecked(CamBox, true);
        setChecked(CamLeaf, true);
    }
    for (Box b : {AxisBox, AxisLeaf, ModuleBox, ModuleLeaf})
        setChecked(b, true);
}

void MenuPLCWriteDialog::selectionCancelSlot()
{
    m_selectionMode = 0;
    // Starts at ProgramBox, so a box with a lower value in the enumeration keeps its state.
    for (int b = ProgramBox; b < BoxCount; ++b)
        setChecked(Box(b), false);
}

// Restores a selection by its number: 1 is parameters and program, 2 is everything, and any other
// value clears the selection. Each slot called stores its own number in m_selectionMode.
void MenuPLCWriteDialog::applySelectionMode(int mode)
{
    if (mode == 1)
        selectParameAndProgramSlot();
    else if (mode == 2)
        selectALLSlot();
    else
        selectionCancelSlot();
}

// Takes the program listing. It has to come before setProgramSize, which encodes the listing held
// here to find the size; in the other order the size would belong to the earlier listing.
void MenuPLCWriteDialog::setExtensionBlockList(const QStringList &program)
{
    if (&program == &m_program)
        return;
    m_program = program;
}

void MenuPLCWriteDialog::setProgramSize(int size)
{
    m_programSize = size;
    // The size shown is the count the download sends: the listing encoded as the write
    // encodes it. A listing that does not encode keeps the caller's count; the write
    // reports it.
    int sent = 0;
    // For example, a caller's count of 500 gives way to 620 if the listing encodes to 620. The
    // label shows the figure only while Program is ticked, otherwise 0.
    if (downloadSize(sent))
        m_programSize = sent;
    showProgramSize(isChecked(ProgramBox));
}

// Returns false when there is no listing or it does not encode; callers then keep the count they
// have.
bool MenuPLCWriteDialog::downloadSize(int &size) const
{
    return !m_program.isEmpty() && MenuPLCWriteImages::programSize(m_program, size);
}

void MenuPLCWriteDialog::showProgramSize(bool programSelected)
{
    m_sizeLabel->setText(programSelected ? QString::number(m_programSize) : QStringLiteral("0"));
}

// Stores the password setting for the next write; mode 0 or an empty text counts as no password
// there. It also decides whether the password row is visible: for a locked project it is unticked
// and hidden, because writeProgramSlot uses the project's own password, and otherwise it shows
// only on newer firmware.
void MenuPLCWriteDialog::setPasswordInfo(int mode, const QString &scrambledPassword)
{
    m_passwordMode = mode;
    m_scrambledPassword = scrambledPassword;
    project *p = project::instance();
    specificPLC *plc = specificPLC::instance();
    bool hidden = false;
    if (p && p->isPasswordLocked()) {
        setChecked(PasswordBox, false);
        setChecked(PasswordLeaf, false);
        hidden = true;
    } else {
        hidden = !(plc && plc->isNewPLCFirmware());
    }
    if (QTreeWidgetItem *item = treeItem(PasswordBox))
        item->setHidden(hidden);
}

// The rule itself lives in PlcWriteJob; this method only feeds it the current size and limit and
// tells the user its refusal. m_programSize and m_capacity must be up to date before the call.
bool MenuPLCWriteDialog::checkProgramCapacity()
{
    const PlcJobResult fits = PlcWriteJob::checkProgramCapacity(m_programSize, m_capacity);
    if (!fits.isOk())
        tv::ui::warning(this, fits.title(), fits.message());
    return fits.isOk();
}

bool MenuPLCWriteDialog::checkAnnotationCapacity(bool parametersSelected)
{
    const PlcJobResult fits =
        PlcWriteJob::checkAnnotationCapacity(parametersSelected, annotatedSymbolCount());
    if (!fits.isOk())
        tv::ui::warning(this, fits.title(), fits.message());
    return fits.isOk();
}

// Receives the texts of a password check. One with the fixed prefix only raises m_hasPassword,
// which makes endOfDownload choose Change over TakeEffect for a locked project; any other text is
// kept and later handed to m_passwordJob.
void MenuPLCWriteDialog::passWordChange(const QString &password)
{
    if (password.startsWith(QLatin1String("Urv_ViixXumo")))
        m_hasPassword = true;
    else
        m_newPassword = password;
}

// Connected only when the password is written alone. The flag makes ValidationSlot start
// TakeEffect instead of Change and selects the closing message in passwordFinished.
void MenuPLCWriteDialog::passWordDownLoadStatus()
{
    m_passwordConfirmed = true;
}

void MenuPLCWriteDialog::onReadIpInfo(const QStringList &list)
{
    m_job->takeIpInfo(list);
}

// --- images ------------------------------------------------------------------------------

void MenuPLCWriteDialog::refusedImage(const QString &file, const QString &reason)
{
    tv::ui::warning(this, tr("Warning"),
                    tr("The download image %1 could not be written: %2").arg(file, reason));
}

void MenuPLCWriteDialog::showGateWarning(const MenuPLCWriteImages::GateRefusal &refusal)
{
    tv::ui::warning(this, tr("Warning"), MenuPLCWriteImages::gateWarning(refusal),
                    QMessageBox::Yes);
}

// Builds the program image in the work folder. The caller must pass a valid pointer: refused
// becomes true only when the gate turned the program down, so that case can be told from a failed
// build or write, which also return false. The user has been told in each of these cases.
bool MenuPLCWriteDialog::writeProgramImage(bool *refused)
{
    *refused = false;
    MenuPLCWriteImages images(workFolder());
    if (m_program.isEmpty()) {
        refusedImage(QStringLiteral("MachineCode.tmp"), tr("there is no compiled program."));
        return false;
    }
    QStringList texts;
    int size = 0;
    MenuPLCWriteImages::GateRefusal refusal;
    switch (images.buildProgramImage(m_program, texts, size, &refusal)) {
    case MenuPLCWriteImages::ProgramImage::Refused:
        showGateWarning(refusal);
        // A refused program must not leave an image behind in the work folder.
        images.clearProgramImage();
        *refused = true;
        return false;
    case MenuPLCWriteImages::ProgramImage::Failed:
        refusedImage(QStringLiteral("MachineCode.tmp"), images.lastError());
        return false;
    case MenuPLCWriteImages::ProgramImage::Built: break;
    }
    if (!images.writeProgramTexts(texts, size)) {
        refusedImage(QStringLiteral("MachineCode.tmp"), images.lastError());
        return false;
    }
    // The size is taken over only after the texts are written, so a failure keeps the earlier
    // figure.
    m_programSize = size;
    return true;
}

// Builds the same texts as writeProgramImage but puts them into the caller's stream. On a refusal
// or a failure nothing has been written to the stream.
bool MenuPLCWriteDialog::exportMachineCode(QDataStream &stream)
{
    MenuPLCWriteImages images(workFolder());
    QStringList texts;
    int size = 0;
    MenuPLCWriteImages::GateRefusal refusal;
    switch (images.buildProgramImage(m_program, texts, size, &refusal)) {
    case MenuPLCWriteImages::ProgramImage::Refused: showGateWarning(refusal); return false;
    case MenuPLCWriteImages::ProgramImage::Failed:
        refusedImage(QStringLiteral("MachineCode.tmp"), images.lastError());
        return false;
    case MenuPLCWriteImages::ProgramImage::Built: break;
    }
    // The texts follow one another with no count in front, so a reader has to know by other means
    // where they end.
    for (const QString &t : qAsConst(texts))
        stream << t;
    m_programSize = size;
    return true;
}

bool MenuPLCWriteDialog::writeEthernetImage()
{
    // The sections follow the checked items, not only the bits that count as steps.
    const quint32 sections = chosenParts() & vl408::EthernetBits;
    MenuPLCWriteImages images(workFolder());
    if (!images.writeEthernetImage(sections, connectPort())) {
        refusedImage(QStringLiteral("EthernetConfig.tmp"), images.lastError());
        return false;
    }
    return true;
}

// --- the run -----------------------------------------------------------------------------

PLCPassWordCheckLog *MenuPLCWriteDialog::newCheck()
{
    delete m_check;
    m_check = new PLCPassWordCheckLog(PLCPassWordCheckLog::Write, this);
    return m_check;
}

// Start of a write. Whatever can be refused locally is refused first: the system parameters, the
// program size, the data block rows. After that the firmware and the selection decide whether a
// password check runs before ValidationSlot or ValidationSlot is called directly with 1. Without a
// controller object, a link or a project it does nothing.
void MenuPLCWriteDialog::writeProgramSlot()
{
    // Both flags belong to one run. A leftover m_runEnded would make the job slots ignore the new
    // run, and a leftover m_passwordOnly would make ValidationSlot skip the download.
    m_passwordOnly = false;
    m_runEnded = false;
    specificPLC *plc = specificPLC::instance();
    project *p = project::instance();
    if (!plc || !PlcJob::linkAvailable() || !p)
        return;
    if (isChecked(ParamBox)) {
        const PlcJobResult fits = PlcWriteJob::checkSystemParameters();
        if (!fits.isOk()) {
            tv::ui::warning(this, fits.title(), fits.message());
            return;
        }
    }
    const bool program = isChecked(ProgramBox);
    // A program the capacity cannot hold is refused before the first frame: the
    // controller would take it and keep nothing.
    if (program) {
        int sent = 0;
        if (downloadSize(sent))
            m_programSize = sent;
        if (!checkProgramCapacity())
            return;
    }
    if (isChecked(DataBlockBox)) {
        // The list is rebuilt at each Execute and kept in the member, because writeParameters
        // picks it up later, possibly only after the password check has answered. m_guarded tells
        // the firmware branch below whether guarded registers are among the rows.
        m_dataBlocks.clear();
        m_guarded = false;
        buildDataBlockDownload(m_dataBlocks, m_guarded);
        // Rows the checks refused would be left out without a word: the user decides.
        const QStringList refused = refusedDataBlockRows();
        if (!refused.isEmpty() &&
            tv::ui::question(this, tr("Tip"),
                             tr("These data block rows are refused and will not be written:\n%1\n"
                                "Write the other settings without them?")
                                 .arg(refused.join(QLatin1Char('\n'))),
                             QMessageBox::Yes | QMessageBox::No,
                             QMessageBox::No) != QMessageBox::Yes)
            return;
    }
    if (plc->isNewPLCFirmware()) {
        delete m_check;
        if (isChecked(DataBlockBox) && m_guarded && PlcPasswordJob::registersGuarded()) {
            tv::ui::warning(this, tr("Warning"), guardedRegistersText());
            return;
        }
        PLCPassWordCheckLog *check = newCheck();
        // A locked project always brings its own password, so the password row plays no part here.
        // Without the program there is nothing to check and the write goes on at once.
        if (p->isPasswordLocked()) {
            if (!program) {
                ValidationSlot(1);
                return;
            }
            plc->setTypePassword(3, p->password());
            // In each branch the signals are connected and the password set before startCheck, so
            // an answer that comes during the call is not missed.
            connect(check, &PLCPassWordCheckLog::sendPassword, this,
                    &MenuPLCWriteDialog::passWordChange);
            connect(check, &PLCPassWordCheckLog::statusReturnSig, this,
                    &MenuPLCWriteDialog::ValidationSlot);
            check->startCheck(0);
            return;
        }
        // Either sign is enough: a mode other than 0 with an empty text still counts as no
        // password.
        const bool noPassword = m_passwordMode == 0 || m_scrambledPassword.isEmpty();
        // Password and program together. Without a usable password the user may still go on, and
        // the check then starts with 2, as for a program alone; with one it starts with 1.
        if (isChecked(PasswordBox) && program) {
            if (noPassword) {
                if (tv::ui::question(this, tr("Tip"),
                                     tr("The download password is emptyor the encryption area is "
                                        "not selected,Whether to continue downloading"),
                                     QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
                    return;
                connect(check, &PLCPassWordCheckLog::statusReturnSig, this,
                        &MenuPLCWriteDialog::ValidationSlot);
                check->startCheck(2);
                return;
            }
            plc->setTypePassword(m_passwordMode, m_scrambledPassword);
            connect(check, &PLCPassWordCheckLog::sendPassword, this,
                    &MenuPLCWriteDialog::passWordChange);
            connect(check, &PLCPassWordCheckLog::statusReturnSig, this,
                    &MenuPLCWriteDialog::ValidationSlot);
            check->startCheck(1);
            return;
        }
        // Password ticked without the program. There is no download to fall back on, so a missing
        // password ends the attempt with a notice. Otherwise m_passwordOnly makes ValidationSlot
        // start the password job in place of the write job.
        if (isChecked(PasswordBox)) {
            if (noPassword) {
                tv::ui::information(this, tr("Tip"),
                                    tr("The download password is empty or the encryption area "
                                       "is not selected"));
                return;
            }
            plc->setTypePassword(m_passwordMode, m_scrambledPassword);
            m_passwordOnly = true;
            connect(check, &PLCPassWordCheckLog::sendPassword, this,
                    &MenuPLCWriteDialog::passWordChange);
            connect(check, &PLCPassWordCheckLog::passWordStatus, this,
                    &MenuPLCWriteDialog::passWordDownLoadStatus);
            connect(check, &PLCPassWordCheckLog::statusReturnSig, this,
                    &MenuPLCWriteDialog::ValidationSlot);
            check->startCheck(1);
            return;
        }
        if (program) {
            connect(check, &PLCPassWordCheckLog::statusReturnSig, this,
                    &MenuPLCWriteDialog::ValidationSlot);
            check->startCheck(2);
            return;
        }
        // Neither the program nor the password is ticked, so no check is run.
        ValidationSlot(1);
        return;
    }
    // Older firmware.
    if ((program || isChecked(AnnotationBox)) && p->isPasswordLocked()) {
        tv::ui::warning(this, tr("Warning"),
                        tr("The current PLC firmware version is low, and the encrypted project "
                           "does not support downloading. Please upgrade the PLC firmware "
                           "version."));
        return;
    }
    // Older firmware has no check object. The marker for no password is set first, and
    // prepareOldFirmwarePassword is asked only when the program or the annotation is to be
    // written; if it returns false the write is dropped.
    plc->setPasswordToWrite(noPasswordMarker());
    if ((program || isChecked(AnnotationBox)) && !prepareOldFirmwarePassword(this))
        return;
    ValidationSlot(1);
}

// Turns the ticks into the bit set the write job works with. COM and Ethernet groups do not
// appear, only their leaves: with Param, Program and the COM0 protocol leaf ticked the result is
// ParameterBit | ProgramBit | Com0ProtocolBit. A box the tree lacks counts as not ticked.
quint32 MenuPLCWriteDialog::chosenParts() const
{
    using namespace vl408;
    quint32 chosen = 0;
    const std::pair<Box, quint32> parts[] = {{ParamBox, ParameterBit},
                                             {ProgramBox, ProgramBit},
                                             {AnnotationBox, AnnotationBit},
                                             {Ip1Box, Eth1AddressBit},
                                             {Modbus1Box, Eth1ModbusBit},
                                             {Ip2Box, Eth2AddressBit},
                                             {Modbus2Box, Eth2ModbusBit},
                                             {CamBox, CamBit},
                                             {AxisBox, AxisBit},
                                             {ModuleBox, ModuleBit},
                                             {DataBlockBox, DataBlockBit},
                                             {Com0Protocol, Com0ProtocolBit},
                                             {Com0Modbus, Com0RtuBit},
                                             {Com1Protocol, Com1ProtocolBit},
                                             {Com1Modbus, Com1RtuBit},
                                             {Com2Protocol, Com2ProtocolBit},
                                             {Com2Modbus, Com2RtuBit}};
    for (const auto &part : parts)
        if (isChecked(part.first))
            chosen |= part.second;
    return chosen;
}

// Takes a snapshot of the selection and the project data for the job. Data is collected only for
// chosen parts, so the other lists stay empty.
PlcWriteParameters MenuPLCWriteDialog::writeParameters()
{
    using namespace vl408;
    PlcWriteParameters w;
    w.folder = workFolder();
    w.parts = chosenParts();
    w.askRunToStop = m_runToStop->isChecked();
    w.askStopToRun = m_stopToRun->isChecked();
    w.program = m_program;
    w.programCapacity = m_capacity;
    if (w.parts & AnnotationBit)
        collectLocalSymbols(w.annotationNotes, w.annotationAddresses);
    if (w.parts & CamBit) {
        QString failed, why;
        // If a table fails its check, its name and the reason travel in place of the tables, and
        // no cam data is collected.
        if (!checkCamTables(failed, &why)) {
            w.camTableOverLimit = failed;
            w.camTableProblem = why;
        } else
            w.camTables = getCamDownloadData();
    }
    if (w.parts & AxisBit)
        w.axisRecords = getAxisRecords();
    if (w.parts & ModuleBit)
        w.moduleRecords = getModuleRecords();
    if (w.parts & DataBlockBit)
        w.dataBlocks = m_dataBlocks;
    return w;
}

// Continues a write once the password question is settled: 0 means stop, any other value go on. It
// is called directly or by the check's statusReturnSig.
void MenuPLCWriteDialog::ValidationSlot(int result)
{
    if (result == 0)
        return;
    // Asked again because the password check may have taken a while and the link may have gone in
    // between.
    if (!specificPLC::instance() || !PlcJob::linkAvailable())
        return;
    // A password written alone needs no write job and no progress window; passwordFinished ends
    // this run.
    if (m_passwordOnly) {
        if (m_passwordConfirmed)
            m_passwordJob->start(PlcPasswordJob::TakeEffect);
        else
            m_passwordJob->start(PlcPasswordJob::Change, m_newPassword);
        return;
    }
    m_job->setParameters(writeParameters());
    const PlcJobResult prepared = m_job->prepare();
    if (isChecked(ProgramBox)) {
        // The job's listing and size are taken back after prepare, so the dialog holds what the
        // job will send. A size of 0 leaves the earlier figure in place.
        m_program = m_job->parameters().program;
        if (m_job->programSize() > 0)
            m_programSize = m_job->programSize();
    }
    if (!prepared.isOk()) {
        // An empty message means there is nothing to tell, so the attempt ends in silence.
        if (prepared.message().isEmpty())
            return;
        if (prepared.severity() == PlcJobResult::Information)
            tv::ui::information(this, prepared.title(), prepared.message());
        else
            tv::ui::warning(this, prepared.title(), prepared.message());
        return;
    }
    // Sent only after prepare has accepted the parameters, so listeners do not hear of attempts
    // that were turned down.
    emit startWrite();
    // A failed exchange ends the job failed, which closes the progress window before the
    // link shows the failure.
    m_job->start();
    m_progress->setTotalSteps(m_job->totalSteps());
    m_progress->clearProgress();
    // A run that failed as it started has nothing to show progress of.
    if (!m_runEnded)
        tv::ui::execDialog(m_progress);
    // A window closed before the end stops the download; the user knows.
    m_runEnded = m_runEnded || m_job->isRunning();
    m_job->release();
}

void MenuPLCWriteDialog::warn(const QString &title, const QString &text)
{
    tv::ui::warning(this, title, text, QMessageBox::Yes);
}

// Anything but Yes counts as a refusal.
bool MenuPLCWriteDialog::confirm(Question question)
{
    const QString text = question == RunToStop ? tr("Are you sure you set the PLC to STOP mode?")
                                               : tr("Are you sure you set the PLC to RUN mode?");
    return tv::ui::information(this, tr("Tip"), text, QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
}

// A report may carry only some of its values. A negative number means not given, so 0 is still
// shown, and a result line takes precedence over a current line in the same report.
void MenuPLCWriteDialog::jobProgressed(const PlcJobProgress &progress)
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

// Ends the run by the result of the write job. A success is divided further by how the job ended,
// and only then is endOfDownload reached.
void MenuPLCWriteDialog::jobFinished(const PlcJobResult &result)
{
    if (m_runEnded)
        return;
    switch (result.code()) {
    case PlcJobResult::Failed:
        // Items the library refused on the way; a failed link tells its own failure.
        if (!result.message().isEmpty())
            tv::ui::warning(this, result.title(), result.message());
        exchangeFailedSlot();
        return;
    case PlcJobResult::Cancelled:
        tv::ui::information(this, tr("Tip"), tr("Download cancel ."));
        // A cancelled download is not a successful one.
        m_runEnded = true;
        m_progress->close();
        reject();
        return;
    case PlcJobResult::Succeeded: break;
    }
    switch (m_job->ending()) {
    case PlcWriteJob::Completed: endOfDownload(false); break;
    // The user chose not to set the controller to RUN; the data is written all the same, so this
    // counts as a completed download.
    case PlcWriteJob::RunDeclined: endOfDownload(true); break;
    case PlcWriteJob::EthernetModbusCut:
        tv::ui::information(this, tr("Tip"),
                            tr("Because the monitoring connection protocol of Modbus "
                               "\nconfiguration is 0, the host computer will not be able\nto "
                               "connect to ethernet. If you want RUN PLC, please \noperate "
                               "through serial port."));
        // This ending closes at once and bypasses endOfDownload, so no password job and no restart
        // question follow.
        emit closeWidget();
        break;
    }
}

// Ends a run whose last step was the password job. A refusal by the controller is handled here;
// other failures are passed over.
void MenuPLCWriteDialog::passwordFinished(const PlcJobResult &result)
{
    // A run ended by an answer may still hear the library's last words.
    if (m_runEnded || (!result.isOk() && !m_passwordJob->refusedByController()))
        return;
    if (m_passwordJob->action() == PlcPasswordJob::Change) {
        if (result.isOk()) {
            tv::ui::information(this, tr("Tip"), tr("Download complete ."));
            emit closeWidget();
        } else if (tv::ui::information(this, tr("Tip"), tr("Downloaded password change failed"),
                                       QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes) {
            // After a refused change the user may enter another password, which is scrambled and
            // sent by the same job. Its result comes back to this slot, so the question repeats
            // until a change succeeds or the user gives up.
            PassInputDlg input(this);
            if (tv::ui::execDialog(&input) == QDialog::Accepted)
                m_passwordJob->start(PlcPasswordJob::Change,
                                     scramblePassword(input.passwordEdit->text()));
        }
    } else if (result.isOk()) {
        tv::ui::information(this, tr("Tip"),
                            m_passwordConfirmed ? tr("PassWord Download complete!")
                                                : tr("Download complete ."));
        emit closeWidget();
    } else {
        tv::ui::information(this, tr("Tip"), tr("PassWord Download failed!"));
    }
}

// Closing steps of a successful download, in order of precedence: the password of a locked
// project, the ticked password, the end after a declined RUN, then the restart question. Where a
// password job is started the method returns without a message; the progress window stays open and
// passwordFinished tells the result and closes the dialog.
void MenuPLCWriteDialog::endOfDownload(bool afterRunQuestion)
{
    specificPLC *plc = specificPLC::instance();
    project *p = project::instance();
    // The password the controller asked for goes to it with the download's end.
    if (p && p->isPasswordLocked()) {
        m_passwordJob->start(m_hasPassword ? PlcPasswordJob::Change : PlcPasswordJob::TakeEffect,
                             m_newPassword);
        return;
    }
    if (isChecked(PasswordBox)) {
        // Three cases: m_hasPassword asks for a change, a usable password setting is put into
        // effect, and with neither there is nothing left to send, so the dialog reports success
        // and closes.
        if (m_hasPassword) {
            m_passwordJob->start(PlcPasswordJob::Change, m_newPassword);
        } else if (m_passwordMode != 0 && !m_scrambledPassword.isEmpty()) {
            m_passwordJob->start(PlcPasswordJob::TakeEffect, m_newPassword);
        } else {
            plc->setTypePassword(1, m_newPassword);
            tv::ui::information(this, tr("Tip"), tr("Download complete ."));
            emit closeWidget();
        }
        return;
    }
    if (afterRunQuestion) {
        tv::ui::information(this, tr("Tip"), tr("Download complete ."));
        emit closeWidget();
        return;
    }
    // The restart is offered only when the controller needs one for a new address and an IP leaf
    // was part of this download. An Ethernet TCP leaf alone does not bring up the question, and No
    // is the default.
    if (plc->capabilities().ipChangeNeedsRestart && (isChecked(Ip1Box) || isChecked(Ip2Box))) {
        if (tv::ui::information(nullptr, tr("Tip"),
                                tr("Download complete . Restart PLC now ? The new IP will not "
                                   "take \neffect until the PLC is restarted ."),
                                QMessageBox::Yes | QMessageBox::No,
                                QMessageBox::No) == QMessageBox::Yes)
            emit resetDeviceAfterSetIp();
    } else {
        tv::ui::information(this, tr("Tip"), tr("Download complete ."));
    }
    // The link label keeps the address the link uses: the project's address setting is
    // the controller's after a restart, and the link follows it only when it is applied.
    emit closeWidget();
}

// Successful end of a run. The flag goes up first so that late signals are ignored, then closing
// the progress window lets ValidationSlot return from its event loop. The dialog ends as accepted,
// where exchangeFailedSlot ends it as rejected.
void MenuPLCWriteDialog::closeWidgetSlot()
{
    m_runEnded = true;
    m_progress->close();
    accept();
}

void MenuPLCWriteDialog::exchangeFailedSlot()
{
    // Whatever the library still says belongs to the failed run. The link tells the user
    // why; the dialog closes with its progress window rather than stay over a run that
    // has ended.
    m_runEnded = true;
    m_progress->close();
    reject();
}
