#include "menuplcwritedialog.h"

#include "commonfunctions.h"
#include "communication.h"
#include "globalstate.h"
#include "machinecode.h"
#include "plc.h"
#include "plcpassworddialogs.h"
#include "project.h"
#include "scramble.h"
#include "transferprogressdlg.h"
#include "transfersources.h"
#include "userinteraction.h"

#include <QCheckBox>
#include <QDataStream>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QMutexLocker>
#include <QPixmap>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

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
{
    buildItemTree();
    initCapacity();
    connectSignals();
}

MenuPLCWriteDialog::~MenuPLCWriteDialog() = default;

QTreeWidgetItem *MenuPLCWriteDialog::addItem(QTreeWidgetItem *parent, const QString &text,
                                             const QString &icon, Box box)
{
    auto *item = new QTreeWidgetItem(parent);
    item->setText(0, text);
    if (!icon.isEmpty())
        item->setIcon(0, QIcon(icon));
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
    buttons->addSpacing(400);

    m_tree = new QTreeWidget(this);
    m_tree->setColumnCount(7);
    m_tree->setHeaderLabels({tr("Module Names"), tr("Title"), tr("Object"), tr("Detail"),
                             tr("Update Time"), tr("Object Storage"), tr("Capacity")});
    m_tree->setRootIsDecorated(true);
    m_tree->setFrameShape(QFrame::StyledPanel);
    m_tree->setFixedHeight(310);
    m_tree->setColumnWidth(0, 220);
    m_tree->setStyleSheet(QStringLiteral(
        "QTreeWidget{background-color:rgb(255,248,220);}"
        "QTreeWidget::item{border:1px solid #d9d9d9;background-color:rgb(255,248,220);}"
        "QTreeWidget::item:selected{background-color:rgb(37,44,50);color:rgb(81,162,253);}"));

    auto *top = new QTreeWidgetItem(m_tree);
    top->setText(0, tr("PLC Project Name"));
    top->setIcon(0, QIcon(QStringLiteral(":/images/dialog_icon_projectName.png")));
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
    auto addCom = [&](int n, Box group) {
        QTreeWidgetItem *c = addItem(data, QStringLiteral("COM%1").arg(n) + tr(" Config"),
                                     img + "dialog_icon_com.png", group);
        addItem(c, tr("Comm. Protocol"), img + "tree_icon_communication.png", Box(group + 1));
        addItem(c, QStringLiteral("MobusRtu") + tr(" Config"), img + "dialog_icon_protocol.png",
                Box(group + 2));
    };
    addCom(0, Com0Box);
    if (!rz60)
        addCom(1, Com1Box);
    if (!rz15 && !rz60)
        addCom(2, Com2Box);
    auto addEthernet = [&](const QString &suffix, Box group) {
        QTreeWidgetItem *e =
            addItem(data, tr("Ethernet Config") + suffix, img + "dialog_icon_ethernet.png", group);
        addItem(e, tr("IP Config") + suffix, img + "dialog_icon_ip.png", Box(group + 1));
        addItem(e, tr("Ethernet TCP Config") + suffix, img + "dialog_icon_protocol.png",
                Box(group + 2));
    };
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

    if (!newFirmware) {
        for (int b = DataBlockBox; b <= Com2Modbus; ++b)
            if (m_boxes[size_t(b)])
                m_boxes[size_t(b)]->setEnabled(false);
    }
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
    sizes->addWidget(new QWidget(this), 0, 3, 2, 1);
    m_runToStop = new QCheckBox(tr("Prompt from RUN to STOP"), this);
    m_stopToRun = new QCheckBox(tr("Prompt from STOP to RUN"), this);
    sizes->addWidget(m_runToStop, 0, 4, 1, 2);
    sizes->addWidget(m_stopToRun, 1, 4, 1, 2);

    m_execute = sized(tr("Execute"), 120);
    m_close = sized(tr("Close"), 120);
    auto *bottom = new QHBoxLayout;
    bottom->addSpacing(550);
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

void MenuPLCWriteDialog::initCapacity()
{
    m_progress = new WriteProjectChildDlg(tr("PLC Write"), this);
    specificPLC *plc = specificPLC::instance();
    if (plc && plc->isRZ60()) {
        m_capacityLabel->setText(QStringLiteral("4096000"));
    } else if (plc && plc->isRZ50Series()) {
        m_capacityLabel->setText(QStringLiteral("1024000"));
    } else {
        SystemParameter p;
        if (plc)
            plc->getSystemParameter(p);
        m_capacityLabel->setText(QString::number(p.programCapacity()));
    }
}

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
    if (!checkBox(group))
        return;
    connect(checkBox(group), &QCheckBox::stateChanged, this, groupSlot);
    connect(checkBox(Box(group + 1)), &QCheckBox::stateChanged, this, firstSlot);
    connect(checkBox(Box(group + 2)), &QCheckBox::stateChanged, this, secondSlot);
}

void MenuPLCWriteDialog::connectSignals()
{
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
    if (specificPLC *plc = specificPLC::instance())
        connect(plc, &specificPLC::currentStatus, this, &MenuPLCWriteDialog::currentStatusSlot);
    connect(this, &MenuPLCWriteDialog::closeWidget, this, &MenuPLCWriteDialog::closeWidgetSlot);
}

// --- selection ---------------------------------------------------------------------------

bool MenuPLCWriteDialog::isChecked(Box box) const
{
    QCheckBox *c = checkBox(box);
    return c && c->isChecked();
}

void MenuPLCWriteDialog::setChecked(Box box, bool on)
{
    if (QCheckBox *c = checkBox(box))
        c->setChecked(on);
}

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

void MenuPLCWriteDialog::setLeaf(Box group, Box leaf, int state)
{
    setChecked(leaf, state == Qt::Checked);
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

void MenuPLCWriteDialog::isCheckParamSlot(int state)
{
    setPair(ParamBox, ParamLeaf, state);
    specificPLC *plc = specificPLC::instance();
    if (!plc || plc->isRZ50Series())
        return;
    if (state == Qt::Checked) {
        SystemParameter p;
        plc->getSystemParameter(p);
        m_capacityLabel->setText(QString::number(p.programSteps()));
    } else {
        int first = 0, second = 0;
        plc->getPLCCapacity(first, second);
        m_capacityLabel->setText(QString::number(first));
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
    for (int b = AnnotationBox; b < BoxCount; ++b)
        setChecked(Box(b), false);
}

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
    if (newFirmware) {
        setChecked(DataBlockBox, true);
        setChecked(DataBlockLeaf, true);
        group(Com0Box);
        group(Com1Box);
        group(Com2Box);
    }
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
    for (int b = ProgramBox; b < BoxCount; ++b)
        setChecked(Box(b), false);
}

void MenuPLCWriteDialog::applySelectionMode(int mode)
{
    if (mode == 1)
        selectParameAndProgramSlot();
    else if (mode == 2)
        selectALLSlot();
    else
        selectionCancelSlot();
}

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
    if (downloadSize(sent))
        m_programSize = sent;
    showProgramSize(isChecked(ProgramBox));
}

bool MenuPLCWriteDialog::downloadSize(int &size) const
{
    if (m_program.isEmpty())
        return false;
    QStringList program = m_program, texts;
    MenuPLCWriteImages images(workFolder());
    const bool built = images.buildProgramImage(program, texts, size, nullptr) ==
                       MenuPLCWriteImages::ProgramImage::Built;
    // The write encodes from an empty constant pool again.
    specificPLC *plc = specificPLC::instance();
    if (plc && plc->capabilities().constantPool)
        if (ConstantPool *pool = plc->constantPool())
            pool->reset();
    return built;
}

void MenuPLCWriteDialog::showProgramSize(bool programSelected)
{
    m_sizeLabel->setText(programSelected ? QString::number(m_programSize) : QStringLiteral("0"));
}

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

bool MenuPLCWriteDialog::checkProgramCapacity()
{
    const int capacity = m_capacityLabel->text().toInt();
    if (m_programSize > capacity) {
        tv::ui::warning(this, tr("Tip"),
                        tr("Beyond the process capacity\nPlease add the program capacity or "
                           "delete some instructions"));
        return false;
    }
    return true;
}

bool MenuPLCWriteDialog::checkAnnotationCapacity(bool parametersSelected)
{
    specificPLC *plc = specificPLC::instance();
    int capacity = 0;
    if (parametersSelected) {
        SystemParameter p;
        if (plc)
            plc->getSystemParameter(p);
        capacity = 50 * p.annotationCapacity();
    } else if (plc) {
        int first = 0;
        plc->getPLCCapacity(first, capacity);
    }
    if (capacity < annotatedSymbolCount()) {
        tv::ui::warning(this, tr("Tip"),
                        tr("Unable to write is greater than the memory card capacity data. "
                           "\nPlease make sure the storage capacity of PLC parameter Settings."));
        return false;
    }
    return true;
}

void MenuPLCWriteDialog::passWordChange(const QString &password)
{
    if (password.startsWith(QLatin1String("Urv_ViixXumo")))
        m_hasPassword = true;
    else
        m_newPassword = password;
}

void MenuPLCWriteDialog::passWordDownLoadStatus()
{
    m_passwordConfirmed = true;
}

void MenuPLCWriteDialog::onReadIpInfo(const QStringList &list)
{
    // Runs on the communication thread while the GUI thread waits for this very
    // exchange: only plain members are touched here, never a widget.
    QMutexLocker lock(&m_ipMutex);
    if (list.size() == 4 && list.at(0) == QLatin1String("Read IP Info")) {
        if (m_ipRead)
            m_port1Address = list.at(1);
        else
            m_port2Address = list.at(1);
        m_ipRead = false;
        m_connectPort = getEthernetTarget() == m_port1Address ? 1 : 2;
        return;
    }
    m_ipRead = false;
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
    m_programSize = size;
    return true;
}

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
    for (const QString &t : qAsConst(texts))
        stream << t;
    m_programSize = size;
    return true;
}

bool MenuPLCWriteDialog::writeParameterImage()
{
    MenuPLCWriteImages images(workFolder());
    if (!images.writeParameterImage()) {
        refusedImage(QStringLiteral("ParamCode.tmp"), images.lastError());
        return false;
    }
    return true;
}

bool MenuPLCWriteDialog::writeAnnotationImage()
{
    QStringList notes, addresses, texts;
    collectLocalSymbols(notes, addresses);
    specificPLC *plc = specificPLC::instance();
    if (machineCode *generator = plc ? plc->machineCodeGenerator() : nullptr)
        generator->generateNoteCode(notes, addresses, texts);
    MenuPLCWriteImages images(workFolder());
    if (!images.writeAnnotationImage(texts)) {
        refusedImage(QStringLiteral("NoteCode.tmp"), images.lastError());
        return false;
    }
    return true;
}

bool MenuPLCWriteDialog::writeComImage()
{
    MenuPLCWriteImages images(workFolder());
    if (!images.writeComImage(quint32(m_writePattern))) {
        refusedImage(QStringLiteral("COMConfig.tmp"), images.lastError());
        return false;
    }
    return true;
}

bool MenuPLCWriteDialog::writeEthernetImage()
{
    // The sections follow the checked items, not only the bits that count as steps.
    quint32 sections = 0;
    if (isChecked(Ip1Box))
        sections |= 0x10;
    if (isChecked(Modbus1Box))
        sections |= 0x20;
    if (isChecked(Ip2Box))
        sections |= 0x400;
    if (isChecked(Modbus2Box))
        sections |= 0x800;
    MenuPLCWriteImages images(workFolder());
    if (!images.writeEthernetImage(sections, connectPort())) {
        refusedImage(QStringLiteral("EthernetConfig.tmp"), images.lastError());
        return false;
    }
    return true;
}

bool MenuPLCWriteDialog::writeCamImage()
{
    MenuPLCWriteImages images(workFolder());
    if (!images.writeCamImage(getCamDownloadData())) {
        refusedImage(QStringLiteral("CamMachineCode.tmp"), images.lastError());
        return false;
    }
    return true;
}

bool MenuPLCWriteDialog::writeAxisImage()
{
    MenuPLCWriteImages images(workFolder());
    if (!images.writeAxisImage(getAxisRecords())) {
        refusedImage(QStringLiteral("AxisConfig.tmp"), images.lastError());
        return false;
    }
    return true;
}

bool MenuPLCWriteDialog::writeModuleImage()
{
    MenuPLCWriteImages images(workFolder());
    if (!images.writeModuleImage(getModuleRecords())) {
        refusedImage(QStringLiteral("ModuleConfig.tmp"), images.lastError());
        return false;
    }
    return true;
}

bool MenuPLCWriteDialog::writeDataBlockImage()
{
    MenuPLCWriteImages images(workFolder());
    if (!images.writeDataBlockImage(m_dataBlocks)) {
        refusedImage(QStringLiteral("DataBlock.tmp"), images.lastError());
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

void MenuPLCWriteDialog::writeProgramSlot()
{
    m_passwordOnly = false;
    m_runEnded = false;
    specificPLC *plc = specificPLC::instance();
    communication *link = communication::instance();
    project *p = project::instance();
    if (!plc || !link || !p)
        return;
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
        m_dataBlocks.clear();
        m_guarded = false;
        buildDataBlockDownload(m_dataBlocks, m_guarded);
    }
    if (plc->isNewPLCFirmware()) {
        delete m_check;
        if (isChecked(DataBlockBox) && m_guarded) {
            link->passwordCheckZeroLen();
            link->wait();
            if (plc->pwdFlag() == 1) {
                tv::ui::warning(this, tr("Warning"), guardedRegistersText());
                return;
            }
        }
        PLCPassWordCheckLog *check = newCheck();
        if (p->isPasswordLocked()) {
            if (!program) {
                ValidationSlot(1);
                return;
            }
            plc->setTypePassword(3, p->password());
            connect(check, &PLCPassWordCheckLog::sendPassword, this,
                    &MenuPLCWriteDialog::passWordChange);
            connect(check, &PLCPassWordCheckLog::statusReturnSig, this,
                    &MenuPLCWriteDialog::ValidationSlot);
            check->startCheck(0);
            return;
        }
        const bool noPassword = m_passwordMode == 0 || m_scrambledPassword.isEmpty();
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
    plc->setPasswordToWrite(noPasswordMarker());
    if ((program || isChecked(AnnotationBox)) && !prepareOldFirmwarePassword(this))
        return;
    ValidationSlot(1);
}

void MenuPLCWriteDialog::ValidationSlot(int result)
{
    if (result == 0)
        return;
    specificPLC *plc = specificPLC::instance();
    communication *link = communication::instance();
    if (!plc || !link)
        return;
    if (m_passwordOnly) {
        if (m_passwordConfirmed) {
            link->passwordTakesEffect();
        } else {
            plc->setTypePassword(1, m_newPassword);
            link->wait();
            link->passwordChange();
        }
        return;
    }
    m_remainingSteps = 0;
    m_writePattern = 0;
    if (isChecked(ParamBox)) {
        if (!writeParameterImage())
            return;
        ++m_remainingSteps;
        m_writePattern |= 0x1;
    }
    if (isChecked(ProgramBox)) {
        bool refused = false;
        if (writeProgramImage(&refused)) {
            if (!checkProgramCapacity())
                return;
            ++m_remainingSteps;
            m_writePattern |= 0x2;
        } else if (!refused) {
            return;
        }
    }
    if (isChecked(AnnotationBox)) {
        if (plc->capabilities().annotationsInProgramCapacity &&
            !checkAnnotationCapacity(isChecked(ParamBox)))
            return;
        if (!writeAnnotationImage())
            return;
        ++m_remainingSteps;
        m_writePattern |= 0x4;
    }
    const bool hasPort1 = checkBox(Ip1Box) != nullptr;
    if (hasPort1) {
        if (isChecked(Ip1Box)) {
            ++m_remainingSteps;
            m_writePattern |= 0x10;
        }
        if (isChecked(Modbus1Box)) {
            m_remainingSteps += 2;
            m_writePattern |= 0x20;
        }
    }
    {
        QMutexLocker lock(&m_ipMutex);
        m_connectPort = 0;
    }
    const bool anyEthernet =
        isChecked(Ip1Box) || isChecked(Modbus1Box) || isChecked(Ip2Box) || isChecked(Modbus2Box);
    if (plc->capabilities().ethernetPorts > 1) {
        if (isChecked(Ip2Box)) {
            ++m_remainingSteps;
            m_writePattern |= 0x400;
        }
        if (isChecked(Modbus2Box)) {
            m_remainingSteps += 2;
            m_writePattern |= 0x800;
        }
        if (link->linkType() == 4 && anyEthernet) {
            {
                QMutexLocker lock(&m_ipMutex);
                m_port1Address.clear();
                m_port2Address.clear();
                m_ipRead = true;
            }
            const QMetaObject::Connection c =
                connect(plc, &specificPLC::readIpInfo, this, &MenuPLCWriteDialog::onReadIpInfo,
                        Qt::DirectConnection);
            link->readIPInfo(QStringLiteral("1"));
            link->wait();
            link->readIPInfo(QStringLiteral("2"));
            link->wait();
            disconnect(c);
        }
    }
    if (hasPort1 && anyEthernet && !writeEthernetImage())
        return;
    if (plc->capabilities().camTables && isChecked(CamBox)) {
        QString failed;
        if (!checkCamTables(failed)) {
            tv::ui::warning(
                this, tr("warnning"),
                tr("The total number of curve points of cam table %1 exceeds 1024.").arg(failed));
            return;
        }
        if (!writeCamImage())
            return;
        ++m_remainingSteps;
        m_writePattern |= 0x40;
    }
    if (plc->capabilities().axisConfig && isChecked(AxisBox)) {
        if (!writeAxisImage())
            return;
        ++m_remainingSteps;
        m_writePattern |= 0x80;
    }
    if (plc->capabilities().moduleConfig && isChecked(ModuleBox)) {
        if (!writeModuleImage())
            return;
        ++m_remainingSteps;
        m_writePattern |= 0x100;
    }
    if (isChecked(DataBlockBox)) {
        if (!writeDataBlockImage())
            return;
        ++m_remainingSteps;
        m_writePattern |= 0x200;
    }
    if (m_runToStop->isChecked())
        m_writePattern |= 0x1000;
    if (m_stopToRun->isChecked())
        m_writePattern |= 0x2000;
    const Box comBoxes[6] = {Com0Protocol, Com0Modbus,   Com1Protocol,
                             Com1Modbus,   Com2Protocol, Com2Modbus};
    bool anyCom = false;
    for (int i = 0; i < 6; ++i) {
        if (isChecked(comBoxes[i])) {
            ++m_remainingSteps;
            m_writePattern |= 0x4000 << i;
            anyCom = true;
        }
    }
    if (anyCom && !writeComImage())
        return;
    if (m_remainingSteps == 0) {
        tv::ui::information(this, tr("Warning"), tr("No Settings are selected!"));
        return;
    }
    emit startWrite();
    plc->setDownloadFile(m_writePattern,
                         QDir(workFolder()).filePath(QStringLiteral("MachineCode.tmp")));
    connect(link, &communication::exchangeFailed, this, &MenuPLCWriteDialog::exchangeFailedSlot,
            Qt::UniqueConnection);
    link->writeProgram();
    m_progress->setTotalSteps(m_remainingSteps);
    m_progress->clearProgress();
    tv::ui::execDialog(m_progress);
    link->stopThread();
}

void MenuPLCWriteDialog::currentStatusSlot(const QStringList &list)
{
    if (list.isEmpty() ||
        deferWhileLinkWaits(this, list, [this](const QStringList &l) { currentStatusSlot(l); }))
        return;
    specificPLC *plc = specificPLC::instance();
    communication *link = communication::instance();
    // A run ended by an answer may still hear the library's last words.
    if (!plc || !link || m_runEnded)
        return;
    const QString first = list.first();
    // The library's end word, in the language it was given in.
    if (list.contains(tr("OVER")) || list.contains(QLatin1String("OVER"))) {
        m_progress->setSubProgress(QString(), 10);
        endOfDownload(false);
    } else if (first == QLatin1String("PLC_CHANGE_PASSWORD_SUCCESS")) {
        tv::ui::information(this, tr("Tip"), tr("Download complete ."));
        emit closeWidget();
    } else if (first == QLatin1String("PLC_CHANGE_PASSWORD_FAILED")) {
        if (tv::ui::information(this, tr("Tip"), tr("Downloaded password change failed"),
                                QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes) {
            PassInputDlg input(this);
            if (tv::ui::execDialog(&input) == QDialog::Accepted) {
                plc->setTypePassword(1, scramblePassword(input.passwordEdit->text()));
                link->wait();
                link->passwordChange();
            }
        }
    } else if (first == QLatin1String("PLC_PASSWORD_TAKES_EFFECT")) {
        tv::ui::information(this, tr("Tip"),
                            m_passwordConfirmed ? tr("PassWord Download complete!")
                                                : tr("Download complete ."));
        emit closeWidget();
    } else if (first == QLatin1String("PLC_PASSWORD_TAKES_FAILED")) {
        tv::ui::information(this, tr("Tip"), tr("PassWord Download failed!"));
    } else if (first == QLatin1String("PLC run to stop")) {
        if (!m_runToStop->isChecked())
            return;
        link->lockThread();
        if (tv::ui::information(this, tr("Tip"), tr("Are you sure you set the PLC to STOP mode?"),
                                QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes) {
            link->unlockThread(false);
        } else {
            link->unlockThread(true);
            tv::ui::information(this, tr("Tip"), tr("Download cancel ."));
            // A cancelled download is not a successful one.
            m_runEnded = true;
            m_progress->close();
            reject();
        }
    } else if (first == QLatin1String("PLC stop to run")) {
        if (!m_stopToRun->isChecked())
            return;
        link->lockThread();
        if (tv::ui::information(this, tr("Tip"), tr("Are you sure you set the PLC to RUN mode?"),
                                QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes) {
            link->unlockThread(false);
        } else {
            link->unlockThread(true);
            m_progress->setSubProgress(QString(), 10);
            endOfDownload(true);
        }
    } else if (list.size() >= 2 && !first.startsWith(QLatin1String("PLC"))) {
        m_progress->setSubProgress(QString(), list.at(1).toFloat() * 10);
        const bool translatedEnd = first.contains(tr("successful")) || first.contains(tr("fails"));
        if (translatedEnd || first.contains(QLatin1String("successful")) ||
            first.contains(QLatin1String("fails")))
            --m_remainingSteps;
        if (translatedEnd)
            m_progress->appendResultLine(first);
        else
            m_progress->setCurrentLine(first);
        m_progress->setRemainingSteps(m_remainingSteps);
        if (first == tr(" IP adress  write successful!") &&
            !plc->capabilities().ipChangeNeedsRestart)
            applyPlcIpToCommConfig();
        if (list.contains(QLatin1String("Modbus end")) && link->linkType() == 4) {
            tv::ui::information(this, tr("Tip"),
                                tr("Because the monitoring connection protocol of Modbus "
                                   "\nconfiguration is 0, the host computer will not be able\nto "
                                   "connect to ethernet. If you want RUN PLC, please \noperate "
                                   "through serial port."));
            emit closeWidget();
        }
    }
}

void MenuPLCWriteDialog::endOfDownload(bool afterRunQuestion)
{
    specificPLC *plc = specificPLC::instance();
    communication *link = communication::instance();
    project *p = project::instance();
    if (p && p->isPasswordLocked()) {
        plc->setTypePassword(1, m_newPassword);
        link->wait();
        if (m_hasPassword)
            link->passwordChange();
        else
            link->passwordTakesEffect();
        return;
    }
    if (isChecked(PasswordBox)) {
        plc->setTypePassword(1, m_newPassword);
        if (m_hasPassword) {
            link->wait();
            link->passwordChange();
        } else if (m_passwordMode != 0 && !m_scrambledPassword.isEmpty()) {
            link->wait();
            link->passwordTakesEffect();
        } else {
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
    QStringList address;
    plc->getIPAddress1(address);
    if (!address.isEmpty())
        setCommStatusText(address.first());
    emit closeWidget();
}

void MenuPLCWriteDialog::closeWidgetSlot()
{
    m_runEnded = true;
    m_progress->close();
    accept();
}

void MenuPLCWriteDialog::exchangeFailedSlot()
{
    if (!m_progress->isVisible())
        return;
    // Whatever the library still says belongs to the failed run.
    m_runEnded = true;
    m_progress->close();
}
