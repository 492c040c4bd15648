/*
 * Lets the user choose serial, USB or Ethernet for the controller link, and passes the choice to
 * the communication object and its serial manager. Edits stay in the widgets until Confirm or Test
 * runs applyLinkSettings, which stores the address, updates the target that ethernetTarget hands
 * out, and records the port and baud choice that reject restores. One dialog can be registered as
 * the link store; other instances copy its target when built and push an applied Ethernet address
 * back to it. The target pair is guarded by a mutex, while the remaining state belongs to the GUI
 * thread.
 */
#include "commconfigdlg.h"

#include "commonfunctions.h"
#include "communication.h"
#include "connectiontest.h"
#include "globalstate.h"
#include "ipv4.h"
#include "plc.h"
#include "project.h"
#include "qiplineedit.h"
#include "searchdevicedlg.h"
#include "serialportmanager.h"
#include "userinteraction.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMutexLocker>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {
constexpr int SerialLink = 1;
constexpr int EthernetLink = 4;

// Text that is not a decimal int gives 0 instead of an error; used for the port and the timeout.
int decimal(const QString &text)
{
    bool ok = false;
    const int v = text.toInt(&ok, 10);
    return ok ? v : 0;
}

// The QPointer turns null when the registered dialog is destroyed, so callers must test it at each
// use.
QPointer<commConfigDlg> &linkStore()
{
    static QPointer<commConfigDlg> store;
    return store;
}

// Without a communication object or serial manager the arguments stay as they were, which for the
// callers here means empty strings.
void serialSettings(QString &name, QString &baud, QString &dataBits, QString &parity,
                    QString &stopBits)
{
    const communication *link = communication::instance();
    if (serialportManager *serial = link ? link->serialManager() : nullptr)
        serial->settings(name, baud, dataBits, parity, stopBits);
}
} // namespace

namespace {
QStringList currentSerialPorts()
{
    QStringList ports;
    serialPortNames(ports);
    return ports;
}
} // namespace

commConfigDlg::commConfigDlg(QWidget *parent)
    : commConfigDlg(currentSerialPorts(), parent)
{}

// The target members are initialised from m_startingIp and m_port, so those two must be declared
// before them in the class: members are initialised in declaration order, whatever this list says.
commConfigDlg::commConfigDlg(const QStringList &serialPorts, QWidget *parent)
    : baseDlg(tr("Communication Config"), parent)
    , m_startingIp(QStringLiteral("192.168.1.1"))
    , m_endingIp(QStringLiteral("192.168.1.255"))
    , m_port(tvcomm::controllerTcpPort())
    , m_targetIp(m_startingIp)
    , m_targetPort(m_port)
{
    // The widgets must exist before the other two calls fill and label them.
    initUi(serialPorts);
    loadSerialSettings();
    retranslateUi();
    // A second instance (the navigation wizard's) shows what the link uses.
    if (commConfigDlg *store = linkStore()) {
        QString ip;
        int port = 0;
        store->ethernetTarget(ip, port);
        takeAddress(ip, port);
    }
}

commConfigDlg::~commConfigDlg() = default;

// The store is the dialog whose target the link connects to. Ownership stays with the caller; the
// registration ends by itself when the dialog is destroyed.
void commConfigDlg::setLinkStore(commConfigDlg *store)
{
    linkStore() = store;
}

// Takes over an address already in use elsewhere, with its port, into the fields, the target and
// the editors at once. An invalid address changes nothing, not even the port.
void commConfigDlg::takeAddress(const QString &ip, int port)
{
    if (!tvcomm::isValidIp(ip))
        return;
    m_startingIp = ip;
    m_port = port;
    setTarget(ip, port);
    {
        // Blocked so that no signal from the edit can start the range slots, which might put a
        // question to the user.
        const QSignalBlocker block(m_startEdit);
        m_startEdit->setText(ip);
    }
    m_portEdit->setText(QString::number(port));
    // An empty result means no end could be derived; the previous end then stays.
    const QString end = tvcomm::rangeEndFor(ip);
    if (!end.isEmpty()) {
        m_endingIp = end;
        const QSignalBlocker block(m_endEdit);
        m_endEdit->setText(end);
    }
}

QStringList commConfigDlg::baudList()
{
    QStringList rates;
    if (const specificPLC *plc = specificPLC::instance())
        plc->supportedBaudRates(rates);
    // With no PLC instance, or one that lists no rates, the box still offers these two.
    if (rates.isEmpty())
        rates << QStringLiteral("9600") << QStringLiteral("19200");
    return rates;
}

void commConfigDlg::fillPortCombo(const QStringList &serialPorts)
{
    const specificPLC *plc = specificPLC::instance();
    // A bit mask: 1 adds the serial ports, 2 adds USB, 4 adds Ethernet. A value of 5 gives the
    // serial ports followed by Ethernet.
    const int kinds = plc ? plc->linkTypes() : 0;
    // The serial ports must come first and Ethernet last: initPortSettings uses a position in the
    // port list as a combo index and picks the last entry for Ethernet.
    if (kinds & 1)
        m_portCombo->addItems(serialPorts);
    if (kinds & 2)
        m_portCombo->addItem(QStringLiteral("USB"));
    if (kinds & 4)
        m_portCombo->addItem(tr("Ethernet"));
}

void commConfigDlg::initUi(const QStringList &serialPorts)
{
    m_waitLabel = new QLabel(this);
    m_waitLabel->setWordWrap(true);
    m_waitLabel->hide();
    m_linkGroup = new QGroupBox(this);
    m_linkGroup->setFixedHeight(65);
    m_linkGroup->setMaximumWidth(320);
    auto *linkLayout = new QHBoxLayout(m_linkGroup);
    linkLayout->setContentsMargins(0, 0, 0, 0);
    m_portCombo = new QComboBox(m_linkGroup);
    m_portCombo->setFixedSize(150, 26);
    linkLayout->addWidget(m_portCombo, 1, Qt::AlignCenter);
    // Filled before the signal is connected below, so connectTypeChange cannot run while the rows
    // it shows and hides are not yet created.
    fillPortCombo(serialPorts);

    m_paramGroup = new QGroupBox(this);
    // As high as the rows shown: the serial and the Ethernet rows differ in number.
    m_paramGroup->setMinimumWidth(320);
    auto *grid = new QGridLayout(m_paramGroup);
    // The references let the lambda store the new widgets straight into the members passed to it.
    auto serialRow = [&](int row, QLabel *&label, QComboBox *&combo) {
        label = new QLabel(m_paramGroup);
        combo = new QComboBox(m_paramGroup);
        combo->setFixedSize(120, 26);
        grid->addWidget(label, row, 0, 1, 4, Qt::AlignCenter);
        grid->addWidget(combo, row, 4, 1, 5);
    };
    // Serial settings take grid rows 0 to 3 and Ethernet settings rows 4 to 8. Both sets stay in
    // the grid, and setEthernetRowsVisible shows one of them at a time.
    serialRow(0, m_baudLabel, m_baudCombo);
    serialRow(1, m_dataBitsLabel, m_dataBitsCombo);
    serialRow(2, m_checkBitLabel, m_checkBitCombo);
    serialRow(3, m_stopBitLabel, m_stopBitCombo);

    auto label = [&](int row) {
        auto *l = new QLabel(m_paramGroup);
        l->setFixedHeight(24);
        grid->addWidget(l, row, 0, 1, 3, Qt::AlignCenter);
        return l;
    };
    m_startLabel = label(4);
    m_startEdit = new QIPLineEdit(m_paramGroup);
    m_startEdit->setFixedHeight(24);
    m_startEdit->setText(m_startingIp);
    grid->addWidget(m_startEdit, 4, 3, 1, 5, Qt::AlignLeft);
    m_endLabel = label(5);
    m_endEdit = new QIPLineEdit(m_paramGroup);
    m_endEdit->setFixedHeight(24);
    m_endEdit->setText(m_endingIp);
    grid->addWidget(m_endEdit, 5, 3, 1, 5, Qt::AlignLeft);
    m_portLabel = label(6);
    m_portEdit = new QLineEdit(m_paramGroup);
    m_portEdit->setFixedSize(100, 24);
    m_portEdit->setText(QString::number(m_port));
    // The port is shown but cannot be typed; it changes through takeAddress.
    m_portEdit->setEnabled(false);
    grid->addWidget(m_portEdit, 6, 3, 1, 3, Qt::AlignLeft);
    m_timeoutLabel = label(7);
    m_timeoutEdit = new QLineEdit(m_paramGroup);
    m_timeoutEdit->setFixedSize(100, 24);
    // The timeout is in milliseconds, from 5 to 3000, and starts at 10.
    m_timeoutEdit->setValidator(new QIntValidator(5, 3000, m_timeoutEdit));
    m_timeoutEdit->setText(QStringLiteral("10"));
    grid->addWidget(m_timeoutEdit, 7, 3, 1, 3, Qt::AlignLeft);
    m_unitLabel = new QLabel(m_paramGroup);
    m_unitLabel->setFixedHeight(24);
    m_unitLabel->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    grid->addWidget(m_unitLabel, 7, 6, 1, 2, Qt::AlignLeft);
    m_searchButton = new QPushButton(m_paramGroup);
    m_searchButton->setFixedSize(100, 26);
    grid->addWidget(m_searchButton, 8, 3, 1, 3);

    m_tipLabel = new QLabel(this);
    m_tipLabel->setMinimumHeight(34);

    auto *box = new QDialogButtonBox(Qt::Horizontal, this);
    for (QPushButton **b : {&m_testButton, &m_confirmButton, &m_cancelButton}) {
        *b = new QPushButton(box);
        (*b)->setFixedHeight(26);
        (*b)->setMinimumWidth(80);
        // The three buttons share one role, and the box's own accepted signal is not connected:
        // what a button does is decided by its clicked connection below.
        box->addButton(*b, QDialogButtonBox::AcceptRole);
    }

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(5);
    layout->addWidget(m_waitLabel);
    layout->addWidget(m_linkGroup);
    layout->addSpacing(10);
    layout->addWidget(m_paramGroup);
    layout->addSpacing(5);
    layout->addWidget(m_tipLabel);
    layout->addSpacing(8);
    layout->addWidget(box);

    connect(m_portCombo, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &commConfigDlg::connectTypeChange);
    connect(m_testButton, &QPushButton::clicked, this, &commConfigDlg::communicationTest);
    // QDialog's close handling leads to reject, which puts the applied port and baud rate back.
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::close);
    connect(m_confirmButton, &QPushButton::clicked, this, &commConfigDlg::confirmClicked_slot);
    connect(m_searchButton, &QPushButton::clicked, this, &commConfigDlg::searchServerIp);
    // The range follows an edit once it is finished: the digits typed on the way (".2" of
    // ".200") must not move the other address.
    connect(m_startEdit, &QIPLineEdit::addressEdited, this, &commConfigDlg::onStartingIpChanged);
    connect(m_endEdit, &QIPLineEdit::addressEdited, this, &commConfigDlg::onEndingIpChanged);
    // The rows follow the current choice from the start.
    connectTypeChange();
}

// Rebuilds the serial boxes from the manager's settings. Data bits, check bit and stop bit offer a
// single entry each, matching the fixed values applySerialSettings sends.
void commConfigDlg::loadSerialSettings()
{
    QString name, baud, dataBits, parity, stopBits;
    serialSettings(name, baud, dataBits, parity, stopBits);
    m_baudCombo->clear();
    m_dataBitsCombo->clear();
    m_checkBitCombo->clear();
    m_stopBitCombo->clear();
    m_baudCombo->addItems(baudList());
    // A rate missing from the list gives index -1, which leaves the box without a selection.
    m_baudCombo->setCurrentIndex(m_baudCombo->findText(baud));
    m_dataBitsCombo->addItem(QStringLiteral("7"));
    m_checkBitCombo->addItem(QStringLiteral("EVEN"));
    m_stopBitCombo->addItem(QStringLiteral("1"));
}

// Reloads the rates the PLC instance supports and keeps the selected one. If that rate is no
// longer offered, nothing is selected.
void commConfigDlg::updateBaudRates()
{
    const QStringList rates = baudList();
    const QString current = m_baudCombo->currentText();
    m_baudCombo->clear();
    m_baudCombo->addItems(rates);
    m_baudCombo->setCurrentIndex(m_baudCombo->findText(current));
}

void commConfigDlg::initPortSettings()
{
    m_portCombo->setMaximumWidth(160);
    for (QComboBox *c : {m_baudCombo, m_dataBitsCombo, m_checkBitCombo, m_stopBitCombo})
        c->setMaximumWidth(120);
    // Read again at every showing: an adapter may have come or gone since.
    const QStringList ports = currentSerialPorts();
    // Clearing and refilling emit index changes, so the visible rows may switch on the way; the
    // selection made below settles them.
    m_portCombo->clear();
    fillPortCombo(ports);
    const communication *link = communication::instance();
    const int type = link ? link->linkType() : 0;
    if (type == SerialLink) {
        QString name, baud, dataBits, parity, stopBits;
        serialSettings(name, baud, dataBits, parity, stopBits);
        // The position in ports equals the combo index because serial ports are added first. A
        // port that has gone gives -1, so nothing is selected.
        m_portCombo->setCurrentIndex(ports.indexOf(name));
        const int b = m_baudCombo->findText(baud);
        // Unlike the port, an unlisted rate leaves the current selection in place.
        if (b >= 0)
            m_baudCombo->setCurrentIndex(b);
    } else if (type == 2 || type == EthernetLink) {
        m_portCombo->setCurrentIndex(m_portCombo->count() - 1);
    }
}

// Sets the texts again and then resizes, since a translation can need more room. It can be called
// repeatedly, but not before initUi.
void commConfigDlg::retranslateUi()
{
    setWindowTitle(tr("Communication Config"));
    m_linkGroup->setTitle(tr("Conncet Type"));
    m_paramGroup->setTitle(tr("Parameter Setting"));
    m_baudLabel->setText(tr("Baud Rate:"));
    m_dataBitsLabel->setText(tr("Data Bits:"));
    m_checkBitLabel->setText(tr("Check Bit:"));
    m_stopBitLabel->setText(tr("Stop Bit:"));
    m_startLabel->setText(tr("Starting IP address"));
    m_endLabel->setText(tr("Ending IP address"));
    m_portLabel->setText(tr("Port"));
    m_timeoutLabel->setText(tr("Timeout time"));
    m_unitLabel->setText(QStringLiteral("ms"));
    m_searchButton->setText(tr("Serach"));
    m_tipLabel->setText(
        tr("Tip: please enter the segment you want to search\nin the IP field. The default is 1."));
    m_testButton->setText(tr("Test"));
    m_confirmButton->setText(tr("Confirm"));
    m_cancelButton->setText(tr("Cancel"));
    // Labels centred in their cells keep the whole width of their text.
    for (QLabel *l : {m_baudLabel, m_dataBitsLabel, m_checkBitLabel, m_stopBitLabel, m_startLabel,
                      m_endLabel, m_portLabel, m_timeoutLabel})
        l->setMinimumWidth(l->fontMetrics().horizontalAdvance(l->text()));
    fitSize();
}

// The two sets are exact opposites. The tip belongs to the Ethernet set although it sits outside
// the parameter group.
void commConfigDlg::setEthernetRowsVisible(bool on)
{
    for (QWidget *w : std::initializer_list<QWidget *>{
             m_startLabel, m_startEdit, m_endLabel, m_endEdit, m_portLabel, m_portEdit,
             m_timeoutLabel, m_timeoutEdit, m_unitLabel, m_searchButton, m_tipLabel})
        w->setVisible(on);
    for (QWidget *w : std::initializer_list<QWidget *>{
             m_baudLabel, m_baudCombo, m_dataBitsLabel, m_dataBitsCombo, m_checkBitLabel,
             m_checkBitCombo, m_stopBitLabel, m_stopBitCombo})
        w->setVisible(!on);
    // The dialog has a fixed size, so it does not follow the rows by itself.
    fitSize();
}

// The dialog is as high as the rows shown ask, and keeps its usual width unless they need
// more room in this language.
void commConfigDlg::fitSize()
{
    // Rows shown or hidden inside the parameter group reach the dialog's layout only when
    // the group's own layout has run; asked before, the dialog would keep the room of the
    // rows just hidden.
    m_paramGroup->updateGeometry();
    QLayout *rows = layout();
    if (!rows)
        return;
    // A hint of 300 gives 340, while a hint of 410 is taken as it is.
    const int width = qMax(340, rows->totalSizeHint().width());
    // The waiting label wraps its text, so the height needed depends on the width chosen above.
    const int height = rows->hasHeightForWidth() ? rows->totalHeightForWidth(width)
                                                 : rows->totalSizeHint().height();
    setFixedSize(width, height);
}

void commConfigDlg::showSerialRows()
{
    setEthernetRowsVisible(false);
}

void commConfigDlg::showEthernetRows()
{
    setEthernetRowsVisible(true);
    m_startEdit->focusLastField();
}

// Shows the rows that suit the port box. Anything that is neither USB nor Ethernet counts as
// serial, including the empty text of a box without a selection.
void commConfigDlg::connectTypeChange()
{
    const QString text = m_portCombo->currentText();
    // USB has no settings here, so the rows shown before remain.
    if (text == QLatin1String("USB"))
        return;
    if (text == tr("Ethernet"))
        showEthernetRows();
    else
        showSerialRows();
}

// Both values change under one lock, so ethernetTarget cannot return a new address with an old
// port.
void commConfigDlg::setTarget(const QString &ip, int port)
{
    QMutexLocker lock(&m_targetMutex);
    m_targetIp = ip;
    m_targetPort = port;
}

// Port name and baud rate come from the boxes; 7 data bits, even parity and 1 stop bit are fixed.
void commConfigDlg::applySerialSettings()
{
    const communication *link = communication::instance();
    if (serialportManager *serial = link ? link->serialManager() : nullptr)
        serial->configure(m_portCombo->currentText(), m_baudCombo->currentText(),
                          QStringLiteral("7"), QStringLiteral("EVEN"), QStringLiteral("1"), true);
}

// Shared by Confirm and Test. Returns false only for an invalid Ethernet address, and then before
// anything has been changed, so the caller can leave the dialog open for a correction.
bool commConfigDlg::applyLinkSettings()
{
    communication *link = communication::instance();
    const QString text = m_portCombo->currentText();
    if (text == QLatin1String("USB")) {
        // For USB the choice is just recorded; link type, target and status text are left alone.
        keepAppliedChoice();
        return true;
    }
    if (text == tr("Ethernet")) {
        // A half-filled address would become the link's target.
        if (!m_startEdit->isValidIp(m_startEdit->text())) {
            tv::ui::warning(this, tr("Attention"), tr("Your IP Address is Invalid!"),
                            tv::ui::UI::Ok);
            return false;
        }
        if (link)
            link->setLinkType(EthernetLink);
        m_startingIp = m_startEdit->text();
        // The end address is stored without a check; showEvent tests it before showing it again.
        m_endingIp = m_endEdit->text();
        m_port = decimal(m_portEdit->text());
        setTarget(m_startingIp, m_port);
        // The link connects to the store's target: one setting, shown and used alike.
        if (commConfigDlg *store = linkStore(); store && store != this)
            store->takeAddress(m_startingIp, m_port);
        setCommStatusText(m_startingIp);
        keepAppliedChoice();
        return true;
    }
    // The link type is switched before the port is configured.
    if (link)
        link->setLinkType(SerialLink);
    applySerialSettings();
    setCommStatusText(text);
    keepAppliedChoice();
    return true;
}

// Records what reject goes back to. It must run after each successful apply, or Cancel would
// restore an older choice.
void commConfigDlg::keepAppliedChoice()
{
    m_appliedPort = m_portCombo->currentText();
    m_appliedBaud = m_baudCombo->currentText();
}

// Undoes port and baud choices that were not applied. The address editors are not touched here;
// showEvent resets them at the next showing.
void commConfigDlg::reject()
{
    // Looked up by text, because the lists may have been refilled and the positions moved. An
    // entry that no longer exists leaves the current selection.
    const int port = m_portCombo->findText(m_appliedPort);
    if (port >= 0)
        m_portCombo->setCurrentIndex(port);
    const int baud = m_baudCombo->findText(m_appliedBaud);
    if (baud >= 0)
        m_baudCombo->setCurrentIndex(baud);
    baseDlg::reject();
}

// After an invalid address the dialog stays open with the text as typed.
void commConfigDlg::confirmClicked_slot()
{
    if (applyLinkSettings())
        accept();
}

// Tests the link with the settings now shown. They are applied first and stay applied whatever the
// verdict, even if the user then cancels.
void commConfigDlg::communicationTest()
{
    if (!applyLinkSettings())
        return;
    const tvcomm::ConnectionTestVerdict verdict =
        tvcomm::runConnectionTest(project::instance() != nullptr);
    const QString title = tr("Communication test");
    switch (verdict.kind) {
    case tvcomm::ConnectionTestVerdict::Failed: return; // the link has reported it
    case tvcomm::ConnectionTestVerdict::Successful:
        tv::ui::information(this, title, tr("Successful communication test!"), tv::ui::UI::Yes);
        return;
    case tvcomm::ConnectionTestVerdict::Unsupported:
        tv::ui::information(this, title, tr("PLC model does not support"), tv::ui::UI::Yes);
        return;
    case tvcomm::ConnectionTestVerdict::Found: break;
    }
    // Reached only for Found: the user decides whether the project of the detected model is to be
    // read.
    const int answer =
        tv::ui::information(this, title, tr("Successful connection to %1.").arg(verdict.typeName),
                            tv::ui::UI::Yes | tv::ui::UI::No);
    if (answer != tv::ui::UI::Yes)
        return;
    // The dialog is closed before the signal, so directly connected slots run with it out of the
    // way. An answer other than Yes leaves it open.
    accept();
    QMap<QString, QString> info;
    info.insert(QStringLiteral("origVersion"), verdict.typeName);
    info.insert(QStringLiteral("point"), verdict.points);
    emit readPlcProject(verdict.model, info);
}

// Searches the range as typed, applied or not. The address picked goes to the editor alone; the
// link gets it at Confirm or Test.
void commConfigDlg::searchServerIp()
{
    searchDeviceDlg dlg(this);
    dlg.setSearchRange(m_startEdit->text(), m_endEdit->text(), decimal(m_timeoutEdit->text()));
    // The range slot is called directly so that the end address follows the picked one.
    if (tv::ui::execDialog(&dlg) == QDialog::Accepted && m_startEdit->setText(dlg.selectedIp()))
        onStartingIpChanged();
}

// Moves the end address when endFollowingStart supplies a new one for this start. An incomplete
// start leaves the end alone.
void commConfigDlg::onStartingIpChanged()
{
    QString newEnd;
    if (!tvcomm::isValidIp(m_startEdit->text()) ||
        !tvcomm::endFollowingStart(m_startEdit->text(), m_endEdit->text(), newEnd))
        return;
    // The end is set by code here, so it must not set off onEndingIpChanged and its question.
    const QSignalBlocker block(m_endEdit);
    m_endEdit->setText(newEnd);
}

// Acts only when both addresses are valid and the new end calls for a different start; otherwise
// the edit stands without a question.
void commConfigDlg::onEndingIpChanged()
{
    const QString start = m_startEdit->text();
    QString newStart;
    if (!tvcomm::isValidIp(start) || !tvcomm::isValidIp(m_endEdit->text()) ||
        !tvcomm::startFollowingEnd(start, m_endEdit->text(), newStart) || newStart == start)
        return;
    // The starting address is the controller's: the range's end moves it only when the
    // user says so; otherwise the end goes back to one that covers the starting address.
    // Only the editors move: the address is taken at Confirm or Test, never at Cancel.
    const int answer = tv::ui::question(
        this, tr("Communication Config"),
        tr("The search range ending at %1 does not cover the starting IP address %2, which is "
           "the controller's address.\nMove the starting IP address to %3?")
            .arg(m_endEdit->text(), start, newStart));
    if (answer == tv::ui::UI::Yes) {
        const QSignalBlocker block(m_startEdit);
        m_startEdit->setText(newStart);
        return;
    }
    const QString end = tvcomm::rangeEndFor(start);
    if (!end.isEmpty()) {
        const QSignalBlocker block(m_endEdit);
        m_endEdit->setText(end);
    }
}

// Sets a new controller address but keeps the current port, unlike takeAddress. The target changes
// at once, without waiting for Confirm.
void commConfigDlg::setIpRange(const QString &ip)
{
    // Only a whole address becomes the link's target: a damaged one would cut the link.
    if (!tvcomm::isValidIp(ip)) {
        m_startEdit->setText(ip); // warns
        return;
    }
    m_startingIp = ip;
    setTarget(m_startingIp, m_port);
    m_startEdit->setText(ip);
    const QString end = tvcomm::rangeEndFor(ip);
    // Without a derived end the old one stays, both in the field and in the editor.
    if (!end.isEmpty()) {
        m_endingIp = end;
        m_endEdit->setText(end);
    }
}

// The applied address, not the text being edited. portName differs: it returns the current
// selection, confirmed or not.
QString commConfigDlg::startingIp() const
{
    return m_startingIp;
}

QString commConfigDlg::endingIp() const
{
    return m_endingIp;
}

int commConfigDlg::port() const
{
    return m_port;
}

QString commConfigDlg::portName() const
{
    return m_portCombo->currentText();
}

// Built from the serial manager's settings, not from the boxes, for example "COM3_19200_7_EVEN_1".
// applySavedSettings reads this format, so order and separator must stay the same in both.
QString commConfigDlg::serialParameterString() const
{
    QString name, baud, dataBits, parity, stopBits;
    serialSettings(name, baud, dataBits, parity, stopBits);
    return QStringList{name, baud, dataBits, parity, stopBits}.join(QLatin1Char('_'));
}

// Restores saved choices without asking or warning. Address and baud rate are taken whatever the
// link type, so they are ready if the user changes it later.
void commConfigDlg::applySavedSettings(QString portText, const QString &ip,
                                       const QString &serialParameters)
{
    communication *link = communication::instance();
    // The link type is stored as the port box showed it, in either language.
    if (portText == QLatin1String("Ethernet") || portText == QStringLiteral("以太网"))
        portText = tr("Ethernet");
    const int found = m_portCombo->findText(portText);
    if (found >= 0)
        m_portCombo->setCurrentIndex(found);
    if (portText == tr("Ethernet")) {
        if (link)
            link->setLinkType(EthernetLink);
        setCommStatusText(ip);
    } else {
        // If the saved port is not in the list, the status shows the first entry instead.
        if (found < 0 && m_portCombo->count() > 0)
            portText = m_portCombo->itemText(0);
        if (link)
            link->setLinkType(SerialLink);
        setCommStatusText(portText);
    }
    // An invalid saved address leaves target, fields and editors as they are.
    if (tvcomm::isValidIp(ip)) {
        m_startEdit->setText(ip);
        m_startingIp = ip;
        setTarget(m_startingIp, m_port);
        const QString end = tvcomm::rangeEndFor(ip);
        if (!end.isEmpty()) {
            m_endingIp = end;
            m_endEdit->setText(end);
        }
    }
    const QStringList parts = serialParameters.split(QLatin1Char('_'));
    // Five parts are needed, but only the second, the baud rate, is used. With
    // "COM3_19200_7_EVEN_1" that is 19200; an empty or unlisted rate changes nothing.
    if (parts.size() == 5) {
        const int b = m_baudCombo->findText(parts.at(1));
        if (b >= 0)
            m_baudCombo->setCurrentIndex(b);
    }
    // Makes the restored choice the one that Cancel returns to.
    keepAppliedChoice();
}

// Shows a message above the settings; an empty text hides it. The fixed size has to be
// recalculated either way.
void commConfigDlg::setWaitingFor(const QString &text)
{
    m_waitLabel->setText(text);
    m_waitLabel->setVisible(!text.isEmpty());
    fitSize();
}

// Gives address and port as one consistent pair, even if another thread is calling setTarget.
void commConfigDlg::ethernetTarget(QString &ip, int &port) const
{
    QMutexLocker lock(&m_targetMutex);
    ip = m_targetIp;
    port = m_targetPort;
}

// Resets the address editors to the applied values, so edits dropped by Cancel do not come back.
// The signals are blocked because this is no user edit.
void commConfigDlg::showEvent(QShowEvent *event)
{
    {
        const QSignalBlocker block(m_startEdit);
        if (tvcomm::isValidIp(m_startingIp))
            m_startEdit->setText(m_startingIp);
    }
    {
        // A range edited and cancelled last time is not shown again.
        const QSignalBlocker block(m_endEdit);
        if (tvcomm::isValidIp(m_endingIp))
            m_endEdit->setText(m_endingIp);
    }
    m_portEdit->setText(QString::number(m_port));
    // A spontaneous show comes from the window system, such as restoring a minimised window.
    // Recording then would make an unconfirmed choice the one Cancel returns to.
    if (!event->spontaneous())
        keepAppliedChoice();
    baseDlg::showEvent(event);
}
