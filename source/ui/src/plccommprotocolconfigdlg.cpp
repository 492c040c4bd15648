/*
 * Lets the user set the protocol and serial settings of one controller port, chosen by the port
 * name given to the constructor. buildForm() creates three stacked pages (Modbus, free port,
 * placeholder), loadSettings() fills them from the shared specificPLC instance, and the protocol
 * combo decides which page shows. Edits stay in the widgets until confirmSlot(), which gathers
 * them through modbusShown() or freePortShown(), has portproto check and convert them, and writes
 * the result to the same instance. Combo indexes travel as the setting values, so the order of the
 * combo items is part of the data.
 */
#include "plccommprotocolconfigdlg.h"

#include "controllerversion.h"
#include "plc.h"
#include "project.h"
#include "userinteraction.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// The position in this array is the frame format number: the combo is filled in this order, and
// its index goes to portproto and back. "Header+Data", for example, is format 6. QT_TRANSLATE_NOOP
// only marks the texts for translation; buildForm() translates them with tr() when it fills the
// combo.
const char *const kFrameFormats[portproto::kFrameFormatCount] = {
    QT_TRANSLATE_NOOP("PLCCommProtocolConfigDlg", "Data"),
    QT_TRANSLATE_NOOP("PLCCommProtocolConfigDlg", "Data+CR+CF"),
    QT_TRANSLATE_NOOP("PLCCommProtocolConfigDlg", "Data+Tail"),
    QT_TRANSLATE_NOOP("PLCCommProtocolConfigDlg", "Data+Tail+CR+LF"),
    QT_TRANSLATE_NOOP("PLCCommProtocolConfigDlg", "Data+Tail+SumCheck"),
    QT_TRANSLATE_NOOP("PLCCommProtocolConfigDlg", "Data+Tail+SumCheck+CR+LF"),
    QT_TRANSLATE_NOOP("PLCCommProtocolConfigDlg", "Header+Data"),
    QT_TRANSLATE_NOOP("PLCCommProtocolConfigDlg", "Header+Data+CR+CF"),
    QT_TRANSLATE_NOOP("PLCCommProtocolConfigDlg", "Header+Data+Tail"),
    QT_TRANSLATE_NOOP("PLCCommProtocolConfigDlg", "Header+Data+Tail+CR+LF"),
    QT_TRANSLATE_NOOP("PLCCommProtocolConfigDlg", "Header+Data+Tail+SumCheck"),
    QT_TRANSLATE_NOOP("PLCCommProtocolConfigDlg", "Header+Data+Tail+SumCheck+CR+LF")};

// The validator belongs to the edit and is deleted with it. It restrains typing only: an empty
// field, or 0 where the range starts at 1, counts as unfinished input and can stay, and setText()
// bypasses it. That is why confirmSlot() checks the values again.
QLineEdit *numberEdit(QWidget *parent, const QString &text, int low, int high, int width)
{
    auto *edit = new QLineEdit(text, parent);
    edit->setValidator(new QIntValidator(low, high, edit));
    edit->setFixedWidth(width);
    return edit;
}

} // namespace

PLCCommProtocolConfigDlg::PLCCommProtocolConfigDlg(const QString &portName, QWidget *parent)
    : baseDlg(portName + tr("Communication protocol configuration"), parent)
    , m_portName(portName)
{
    // The order matters: the protocol combo gets its first item before its signal is connected, so
    // the slot is called by hand to hide the master rows. loadSettings() comes last because it
    // needs the widgets, and it may return early and leave this initial state on show.
    buildForm();
    protocolSelectionSlot(0);
    loadSettings();
}

// Gives 0, 1 or 2 for an exact match and -1 for any other name. loadSettings() and confirmSlot()
// test for -1 first, since their port choices treat whatever is not 0 or 1 as COM2.
int PLCCommProtocolConfigDlg::portIndex() const
{
    static const QStringList ports{QStringLiteral("COM0"), QStringLiteral("COM1"),
                                   QStringLiteral("COM2")};
    return ports.indexOf(m_portName);
}

// False when there is no controller instance. The answer sets the fixed H/W type on COM0 and
// selects the default records stored when no protocol is chosen.
bool PLCCommProtocolConfigDlg::qvSeries() const
{
    const specificPLC *plc = specificPLC::instance();
    return plc && (plc->isQV20OrQV35_16() || plc->isQVSeries_30() || plc->isQVSeries_35());
}

void PLCCommProtocolConfigDlg::buildForm()
{
    const QStringList parities{tr("Nothing"), tr("Odd"), tr("Even")};
    const QStringList dataBits{tr("7Bit"), tr("8Bit")};
    const QStringList stopBits{tr("1Bit"), tr("2Bit")};

    auto *protocolBox = new QGroupBox(tr("Protocol selection"), this);
    m_protocol = new QComboBox(protocolBox);
    m_protocol->addItems({tr("MODBUS-RTU Slave Station"), tr("MODBUS-RTU Master Station"),
                          tr("RS2 Freeport Protocol")});
    (new QHBoxLayout(protocolBox))->addWidget(m_protocol);
    auto *hwBox = new QGroupBox(tr("H/W Type"), this);
    m_hwType = new QComboBox(hwBox);
    m_hwType->addItems({QStringLiteral("RS232"), QStringLiteral("RS485")});
    m_hwType->setEnabled(false);
    m_hwType->setMinimumWidth(m_hwType->sizeHint().width());
    (new QHBoxLayout(hwBox))->addWidget(m_hwType);
    auto *top = new QHBoxLayout;
    top->addWidget(protocolBox);
    top->addSpacing(30);
    top->addWidget(hwBox);
    top->addStretch();

    m_pages = new QStackedWidget(this);
    // Modbus page.
    auto *modbus = new QGroupBox(tr("Protocol Configuration"));
    auto *mg = new QGridLayout(modbus);
    m_mbBaud = new QComboBox(modbus);
    // modbusShown() passes on the index, not the speed, so a new or moved entry changes what
    // stored settings mean. Index 1, the initial choice, is 9600.
    m_mbBaud->addItems({"4800", "9600", "19200", "38400", "57600", "115200"});
    m_mbBaud->setCurrentIndex(1);
    m_mbDataBits = new QComboBox(modbus);
    m_mbDataBits->addItems(dataBits);
    m_mbDataBits->setCurrentIndex(1);
    // Shown for information at 8 bits: modbusShown() does not read this combo, so a different
    // choice here would not reach the record.
    m_mbDataBits->setEnabled(false);
    m_mbParity = new QComboBox(modbus);
    m_mbParity->addItems(parities);
    m_mbStop = new QComboBox(modbus);
    m_mbStop->addItems(stopBits);
    m_mbStop->setCurrentIndex(1);
    m_station = numberEdit(modbus, QStringLiteral("1"), 1, 247, 80);
    m_timeout = numberEdit(modbus, QStringLiteral("3000"), 0, 32767, 80);
    m_delay = numberEdit(modbus, QStringLiteral("0"), 0, 3000, 80);
    m_retries = numberEdit(modbus, QStringLiteral("3"), 0, 20, 80);
    const QString rangeTexts[4] = {QStringLiteral("(1~247)"), QStringLiteral("ms(0~32767)"),
                                   QStringLiteral("ms(0~3000)"),
                                   tr("times") + QStringLiteral("(0~20)")};
    const QString labels[4] = {tr("No.:"), tr("Comm. timeout:"), tr("Interframe delay:"),
                               tr("Retry count:")};
    QLineEdit *edits[4] = {m_station, m_timeout, m_delay, m_retries};
    const QString left[4] = {tr("Baud Rate:"), tr("Data Bits:"), tr("Check Bit:"), tr("Stop Bit:")};
    QComboBox *combos[4] = {m_mbBaud, m_mbDataBits, m_mbParity, m_mbStop};
    auto *gap = new QWidget(modbus);
    gap->setFixedWidth(20);
    mg->addWidget(gap, 0, 2);
    // The four arrays above run in parallel, one entry per grid row. Row 0 holds the station
    // number, used by a slave, and rows 1 to 3 hold the timeout, delay and retries, used by a
    // master. Keeping the widgets in two lists lets protocolSelectionSlot() show one group and
    // hide the other.
    for (int row = 0; row < 4; ++row) {
        mg->addWidget(new QLabel(left[row], modbus), row, 0);
        mg->addWidget(combos[row], row, 1);
        auto *label = new QLabel(labels[row], modbus);
        auto *range = new QLabel(rangeTexts[row], modbus);
        mg->addWidget(label, row, 3);
        mg->addWidget(edits[row], row, 4);
        mg->addWidget(range, row, 5);
        (row == 0 ? m_stationRow : m_masterRows) << label << edits[row] << range;
    }
    // The pages are addressed by number elsewhere, so they must be added in this order: 0 Modbus,
    // 1 free port, 2 placeholder. The stack takes ownership of each page, which is why they are
    // created without a parent.
    m_pages->addWidget(modbus);

    // Free-port page.
    auto *freePort = new QGroupBox(tr("Protocol Configuration"));
    auto *fg = new QGridLayout(freePort);
    m_fpBaud = new QComboBox(freePort);
    m_fpBaud->addItems({"4800", "9600", "19200", "38400"});
    m_fpBaud->setCurrentIndex(1);
    m_fpDataBits = new QComboBox(freePort);
    m_fpDataBits->addItems(dataBits);
    m_fpDataBits->setCurrentIndex(1);
    m_fpParity = new QComboBox(freePort);
    m_fpParity->addItems(parities);
    m_fpStop = new QComboBox(freePort);
    m_fpStop->addItems(stopBits);
    m_fpStop->setCurrentIndex(1);
    m_frameFormat = new QComboBox(freePort);
    for (const char *format : kFrameFormats)
        m_frameFormat->addItem(tr(format));
    m_fpTimeout = numberEdit(freePort, QStringLiteral("10"), 1, 255, 50);
    auto *fgap = new QWidget(freePort);
    fgap->setFixedWidth(10);
    fg->addWidget(fgap, 0, 2);
    const QString fpLeft[5] = {tr("Baud Rate:"), tr("Data Bits:"), tr("Check Bit:"),
                               tr("Stop Bit:"), tr("Frame Format:")};
    QComboBox *fpCombos[5] = {m_fpBaud, m_fpDataBits, m_fpParity, m_fpStop, m_frameFormat};
    for (int row = 0; row < 5; ++row) {
        fg->addWidget(new QLabel(fpLeft[row], freePort), row, 0);
        fg->addWidget(fpCombos[row], row, 1);
    }
    fg->addWidget(new QLabel(tr("Comm. timeout:"), freePort), 0, 3);
    fg->addWidget(m_fpTimeout, 0, 4);
    fg->addWidget(new QLabel(QStringLiteral("x10ms (1~255)"), freePort), 0, 5, 1, 2);
    const QString byteLabels[4] = {tr("Header1,2"), tr("Header3,4"), tr("Tail1,2"), tr("Tail3,4")};
    // Two hex digits are complete input. A single digit, such as the initial "0", is unfinished
    // but may remain in the field.
    const QRegularExpression hex(QStringLiteral("[a-fA-F0-9]{2}"));
    for (int row = 0; row < 4; ++row) {
        fg->addWidget(new QLabel(byteLabels[row], freePort), row + 1, 3);
        for (int k = 0; k < 2; ++k) {
            auto *edit = new QLineEdit(QStringLiteral("0"), freePort);
            edit->setValidator(new QRegularExpressionValidator(hex, edit));
            edit->setFixedWidth(50);
            edit->setEnabled(false);
            // Bytes 0 to 3 are the header and 4 to 7 the tail, an order that
            // setHeaderTailEnabled() and the records share. Row 2 with k = 1 gives index 5, the
            // second field beside "Tail1,2". The grid row is one lower because row 0 holds the
            // timeout.
            m_bytes[2 * row + k] = edit;
            fg->addWidget(edit, row + 1, 4 + 2 * k);
            fg->addWidget(new QLabel(QStringLiteral("(00~FF)"), freePort), row + 1, 5 + 2 * k);
        }
    }
    m_pages->addWidget(freePort);

    auto *placeholder = new QGroupBox(tr("Protocol Configuration"));
    auto *pg = new QGridLayout(placeholder);
    auto *pgap = new QWidget(placeholder);
    pgap->setFixedWidth(120);
    pg->addWidget(pgap, 3, 0);
    pg->addWidget(new QLabel(tr("Configuration can be done after protocol selection"), placeholder),
                  3, 1);
    m_pages->addWidget(placeholder);

    auto *confirm = new QPushButton(tr("Confirm"), this);
    auto *cancel = new QPushButton(tr("Cancel"), this);
    auto *restore = new QPushButton(tr("Restore default"), this);
    confirm->setObjectName(QStringLiteral("confirmButton"));
    cancel->setObjectName(QStringLiteral("cancelButton"));
    restore->setObjectName(QStringLiteral("restoreButton"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *b : {confirm, cancel, restore}) {
        b->setFixedHeight(26);
        buttons->addWidget(b);
    }

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->addLayout(top);
    layout->addSpacing(10);
    layout->addWidget(m_pages, 0, Qt::AlignHCenter);
    layout->addSpacing(15);
    layout->addLayout(buttons);

    // Connected only after the combos are filled, so that adding the first items does not run the
    // slots while widgets they use are still missing.
    connect(m_protocol, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &PLCCommProtocolConfigDlg::protocolSelectionSlot);
    connect(m_frameFormat, &QComboBox::currentTextChanged, this,
            &PLCCommProtocolConfigDlg::frameFormatChangeSlot);
    connect(confirm, &QPushButton::clicked, this, &PLCCommProtocolConfigDlg::confirmSlot);
    connect(cancel, &QPushButton::clicked, this, &PLCCommProtocolConfigDlg::reject);
    connect(restore, &QPushButton::clicked, this, &PLCCommProtocolConfigDlg::resumeSlot);
}

// Index 0 (slave) and 1 (master) share the Modbus page and differ only in the visible rows. Index
// 2 opens the free-port page, and anything else, including -1 for no selection, opens the
// placeholder.
void PLCCommProtocolConfigDlg::protocolSelectionSlot(int index)
{
    if (index == 0 || index == 1) {
        m_pages->setCurrentIndex(0);
        for (QWidget *w : qAsConst(m_stationRow))
            w->setVisible(index == 0);
        for (QWidget *w : qAsConst(m_masterRows))
            w->setVisible(index == 1);
    } else {
        m_pages->setCurrentIndex(index == 2 ? 1 : 2);
    }
}

// The signal's text is ignored, as it is translated; the index identifies the format. Parts the
// format does not use are both disabled and reset.
void PLCCommProtocolConfigDlg::frameFormatChangeSlot(const QString &)
{
    const int format = m_frameFormat->currentIndex();
    const bool header = portproto::frameHasHeader(format);
    const bool tail = portproto::frameHasTail(format);
    setHeaderTailEnabled(header, tail, !header, !tail);
}

// With only the tail in use, bytes 0 to 3 are disabled and set to "0", while bytes 4 to 7 become
// editable and keep their text.
void PLCCommProtocolConfigDlg::setHeaderTailEnabled(bool header, bool tail, bool resetHeader,
                                                    bool resetTail)
{
    for (int i = 0; i < portproto::kHeaderTailBytes; ++i) {
        const bool isHeader = i < 4;
        m_bytes[i]->setEnabled(isHeader ? header : tail);
        if (isHeader ? resetHeader : resetTail)
            m_bytes[i]->setText(QStringLiteral("0"));
    }
}

void PLCCommProtocolConfigDlg::showModbus(const ModbusComConfig &record)
{
    const portproto::ModbusShown s = portproto::modbusShown(record);
    m_protocol->setCurrentIndex(0);
    m_mbParity->setCurrentIndex(s.parity);
    m_mbStop->setCurrentIndex(s.stopBits);
    m_mbBaud->setCurrentIndex(s.baud);
    // Selecting the role last settles which rows are visible. Going from 0 to 1 signals and brings
    // up the master rows; for a slave the index stays 0 and the rows are already right.
    m_protocol->setCurrentIndex(s.role);
    m_station->setText(s.station);
    m_timeout->setText(s.timeout);
    m_delay->setText(s.delay);
    m_retries->setText(s.retries);
}

void PLCCommProtocolConfigDlg::showFreePort(const RS2ComConfig &record)
{
    const portproto::FreePortShown s = portproto::freePortShown(record);
    m_protocol->setCurrentIndex(2);
    m_fpBaud->setCurrentIndex(s.baud);
    m_fpDataBits->setCurrentIndex(s.dataBits);
    m_fpParity->setCurrentIndex(s.parity);
    m_fpStop->setCurrentIndex(s.stopBits);
    // The format must be set before the bytes. A change of format runs frameFormatChangeSlot(),
    // which writes "0" into unused fields and would overwrite stored bytes shown earlier.
    m_frameFormat->setCurrentIndex(s.frameFormat);
    m_fpTimeout->setText(s.timeout);
    for (int i = 0; i < portproto::kHeaderTailBytes; ++i)
        m_bytes[i]->setText(s.bytes[size_t(i)]);
}

// Without a controller instance or a known port the form keeps the values from buildForm().
// Otherwise both records are read, whatever the protocol, and the stored kind decides which of
// them are shown.
void PLCCommProtocolConfigDlg::loadSettings()
{
    const specificPLC *plc = specificPLC::instance();
    const int port = portIndex();
    if (!plc || port < 0)
        return;
    const int kind = port == 0   ? plc->getCom0ProtocolType()
                     : port == 1 ? plc->getCom1ProtocolType()
                                 : plc->getCom2ProtocolType();
    const ModbusComConfig modbus = port == 0   ? plc->getCom0ModbusConfig()
                                   : port == 1 ? plc->getCom1ModbusConfig()
                                               : plc->getCom2ModbusConfig();
    const RS2ComConfig rs2 = port == 0   ? plc->getCom0RS2Config()
                             : port == 1 ? plc->getCom1RS2Config()
                                         : plc->getCom2RS2Config();
    // The two flags are not opposites. A Modbus kind sets only the first and the free-port kind
    // only the second, but any other kind sets both, so that each page holds its stored values
    // before a protocol is picked.
    const bool loadModbus = kind != ComRS2Freeport;
    const bool loadRS2 = kind != ComModbusSlave && kind != ComModbusMaster;

    // The H/W type: RS485 on COM1 and COM2; on COM0 by the model, chosen by the user on
    // the RZ10 series.
    int hw = 1;
    bool choosable = false;
    if (port == 0) {
        const project *p = project::instance();
        choosable = p && tv::ControllerModel(p->plcType()).isRZ10Series() && !plc->isQVSeries_35();
        // On COM0 the model gives RS485 (1) for RZ60, RZ15 and the QV models tested by qvSeries(),
        // and RS232 (0) otherwise. Where the user may choose, the stored format replaces this;
        // with no protocol set, the Modbus record supplies it.
        hw = plc->isRZ60() || plc->isRZ15() || qvSeries() ? 1 : 0;
        if (choosable)
            hw = portproto::hwTypeOf(loadModbus ? modbus.format : rs2.format);
    }
    m_hwType->setCurrentIndex(hw);
    m_hwType->setEnabled(choosable);

    if (loadModbus)
        showModbus(modbus);
    if (loadRS2)
        showFreePort(rs2);
    // showFreePort() has just selected the free-port protocol. Clearing the selection afterwards
    // shows that none is set, while the filled pages wait behind the placeholder.
    if (loadModbus && loadRS2) {
        m_protocol->setCurrentIndex(-1);
        m_pages->setCurrentIndex(2);
    }
}

// Takes the widgets as they stand, numbers still as text. confirmSlot() calls it once to check the
// fields and again to build the record, so it must stay free of side effects.
portproto::ModbusShown PLCCommProtocolConfigDlg::modbusShown() const
{
    portproto::ModbusShown s;
    s.hwType = m_hwType->currentIndex();
    s.role = m_protocol->currentIndex();
    s.baud = m_mbBaud->currentIndex();
    s.parity = m_mbParity->currentIndex();
    s.stopBits = m_mbStop->currentIndex();
    s.station = m_station->text();
    s.timeout = m_timeout->text();
    s.delay = m_delay->text();
    s.retries = m_retries->text();
    return s;
}

portproto::FreePortShown PLCCommProtocolConfigDlg::freePortShown() const
{
    portproto::FreePortShown s;
    s.hwType = m_hwType->currentIndex();
    s.frameFormat = m_frameFormat->currentIndex();
    s.baud = m_fpBaud->currentIndex();
    s.dataBits = m_fpDataBits->currentIndex();
    s.parity = m_fpParity->currentIndex();
    s.stopBits = m_fpStop->currentIndex();
    s.timeout = m_fpTimeout->text();
    for (int i = 0; i < portproto::kHeaderTailBytes; ++i)
        s.bytes[size_t(i)] = m_bytes[i]->text();
    return s;
}

// Nothing is written until the shown values pass the check. A bad value keeps the dialog open with
// that field selected; a missing controller or unknown port closes it as cancelled.
void PLCCommProtocolConfigDlg::confirmSlot()
{
    specificPLC *plc = specificPLC::instance();
    const int port = portIndex();
    if (!plc || port < 0) {
        reject();
        return;
    }
    // The combo index is compared directly with the protocol constants and stored as the kind, so
    // the items added in buildForm() must keep the order of those constants.
    const int kind = m_protocol->currentIndex();
    // A value outside its range would go to the controller as it stands: refused here.
    QLineEdit *bad = nullptr;
    if (kind == ComModbusSlave || kind == ComModbusMaster) {
        // The order must match the field numbers that firstBadModbusField() returns, where a
        // negative number means that all are in range.
        QLineEdit *const fields[4] = {m_station, m_timeout, m_delay, m_retries};
        const int field = portproto::firstBadModbusField(modbusShown());
        bad = field >= 0 ? fields[field] : nullptr;
    } else if (kind == ComRS2Freeport) {
        const int field =
            portproto::firstBadFreePortField(freePortShown(), m_frameFormat->currentIndex());
        // Field 0 is the timeout and the bytes follow from 1, hence the minus one: field 5 leads
        // to m_bytes[4], the first tail byte.
        bad = field < 0 ? nullptr : field == 0 ? m_fpTimeout : m_bytes[field - 1];
    }
    if (bad) {
        tv::ui::warning(this, tr("Warning"), tr("The value is outside the range shown beside it."),
                        QMessageBox::Yes);
        bad->setFocus();
        bad->selectAll();
        return;
    }
    // These three helpers pick the setter for the port. The last branch stands for COM2, which
    // holds because negative ports have already returned.
    const auto setKind = [&](int k) {
        port == 0   ? plc->setCom0ProtocolType(k)
        : port == 1 ? plc->setCom1ProtocolType(k)
                    : plc->setCom2ProtocolType(k);
    };
    const auto setModbus = [&](const ModbusComConfig &c) {
        port == 0   ? plc->setCom0ModbusConfig(c)
        : port == 1 ? plc->setCom1ModbusConfig(c)
                    : plc->setCom2ModbusConfig(c);
    };
    const auto setRS2 = [&](const RS2ComConfig &c) {
        port == 0   ? plc->setCom0RS2Config(c)
        : port == 1 ? plc->setCom1RS2Config(c)
                    : plc->setCom2RS2Config(c);
    };
    if (kind == ComModbusSlave || kind == ComModbusMaster) {
        // Only the record of the chosen protocol is written; the other protocol's record for this
        // port is left as it was.
        setKind(kind);
        setModbus(portproto::modbusRecord(modbusShown()));
    } else if (kind == ComRS2Freeport) {
        setKind(kind);
        setRS2(portproto::freePortRecord(freePortShown()));
    } else {
        // No protocol is selected, so the fields are ignored and both records return to the
        // portproto defaults for this port and model.
        setKind(ComNoProtocol);
        setModbus(portproto::defaultModbus(port, qvSeries()));
        setRS2(portproto::defaultFreePort(port, qvSeries()));
    }
    accept();
}

// Changes the widgets only; the controller settings stay until Confirm. As the protocol is cleared
// too, confirming straight away takes the no-protocol branch of confirmSlot(). The values set here
// matter once the user picks a protocol again.
void PLCCommProtocolConfigDlg::resumeSlot()
{
    m_protocol->setCurrentIndex(-1);
    m_mbBaud->setCurrentIndex(1);
    m_mbDataBits->setCurrentIndex(1);
    m_mbParity->setCurrentIndex(0);
    m_mbStop->setCurrentIndex(1);
    m_station->setText(QStringLiteral("1"));
    m_timeout->setText(QStringLiteral("0"));
    m_delay->setText(QStringLiteral("0"));
    m_retries->setText(QStringLiteral("3"));
    m_fpBaud->setCurrentIndex(1);
    m_fpDataBits->setCurrentIndex(1);
    m_fpParity->setCurrentIndex(0);
    m_fpStop->setCurrentIndex(1);
    // If format 0 is already selected, no signal comes and frameFormatChangeSlot() does not run,
    // so the loop below resets the bytes itself.
    m_frameFormat->setCurrentIndex(0);
    m_fpTimeout->setText(QStringLiteral("10"));
    for (QLineEdit *edit : m_bytes)
        edit->setText(QStringLiteral("0"));
}
