/*
 * Edits the IP address, subnet mask and gateway of one PLC net port, and saves them to and loads
 * them from the project's section file. The editors start from the stored settings and can be
 * refilled from the controller with the read button. A read changes the editors alone; onOkBtnSlot
 * checks them, copies them to the members, stores them and marks the project as modified. Cancel
 * therefore drops whatever was read or typed.
 */
#include "ethernetconfigdlg.h"

#include "globalstate.h"
#include "ipsettings.h"
#include "plc.h"
#include "project.h"
#include "qiplineedit.h"
#include "userinteraction.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The controller listens here on every net port; the field only shows it.
constexpr int ListenPort = 2019;
} // namespace

// The widgets must exist before setTexts and the editors are used, so buildForm runs first.
EthernetConfigDlg::EthernetConfigDlg(const QString &title, QWidget *parent)
    : baseDlg(title, parent)
{
    buildForm();
    setTexts();
    m_ipEdit->focusLastField();
    // The net port is taken from the last character of the title, so a changed or translated title
    // must keep its final "2". It has to be set before the stored settings are fetched, as they
    // are looked up by port.
    if (title.endsWith(QLatin1Char('2')))
        m_netPort = QStringLiteral("2");
    const QStringList stored = tvcomm::storedIpSettings(m_netPort);
    // value() gives an empty string when the list is too short, so missing settings count as never
    // made.
    m_ip = stored.value(0);
    m_mask = stored.value(1);
    m_gateway = stored.value(2);
    // A setting never made stays empty without a warning; a damaged one is refused
    // with the editor's warning.
    if (!m_ip.isEmpty())
        m_ipEdit->setText(m_ip);
    if (!m_mask.isEmpty())
        m_maskEdit->setText(m_mask);
    if (!m_gateway.isEmpty())
        m_gatewayEdit->setText(m_gateway);
    m_listenPort = ListenPort;
}

EthernetConfigDlg::~EthernetConfigDlg() = default;

void EthernetConfigDlg::buildForm()
{
    setFixedSize(310, 300);
    auto *layout = new QVBoxLayout(this);
    m_ipGroup = new QGroupBox(this);
    auto *grid = new QGridLayout(m_ipGroup);
    m_ipLabel = new QLabel(m_ipGroup);
    m_maskLabel = new QLabel(m_ipGroup);
    m_gatewayLabel = new QLabel(m_ipGroup);
    m_ipEdit = new QIPLineEdit(m_ipGroup);
    m_maskEdit = new QIPLineEdit(m_ipGroup);
    m_gatewayEdit = new QIPLineEdit(m_ipGroup);
    grid->addWidget(m_ipLabel, 0, 0);
    grid->addWidget(m_maskLabel, 1, 0);
    grid->addWidget(m_gatewayLabel, 2, 0);
    grid->addWidget(m_ipEdit, 0, 1);
    grid->addWidget(m_maskEdit, 1, 1);
    grid->addWidget(m_gatewayEdit, 2, 1);

    m_portGroup = new QGroupBox(this);
    auto *portLayout = new QHBoxLayout(m_portGroup);
    m_listenPortLabel = new QLabel(m_portGroup);
    m_listenPortEdit = new QLineEdit(QString::number(ListenPort), m_portGroup);
    // The field cannot be edited, so the number read back in onOkBtnSlot is the one shown here.
    m_listenPortEdit->setEnabled(false);
    portLayout->addWidget(m_listenPortLabel);
    portLayout->addWidget(m_listenPortEdit);
    portLayout->addSpacing(100);

    auto *buttons = new QHBoxLayout;
    m_readButton = new QPushButton(this);
    m_confirmButton = new QPushButton(this);
    m_cancelButton = new QPushButton(this);
    for (QPushButton *b : {m_readButton, m_confirmButton, m_cancelButton}) {
        b->setFixedSize(80, 26);
        buttons->addWidget(b);
    }
    layout->addWidget(m_ipGroup);
    layout->addWidget(m_portGroup);
    layout->addSpacing(10);
    layout->addLayout(buttons);
    layout->setSpacing(10);

    connect(m_readButton, &QPushButton::clicked, this, &EthernetConfigDlg::onReadBtnSlot);
    connect(m_confirmButton, &QPushButton::clicked, this, &EthernetConfigDlg::onOkBtnSlot);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::close);
    m_read = new IpSettingsRead(this);
    // Turns the outcome into the list form onReadIpInfo expects: a tag followed by the settings.
    // Any other failure than a broken link is passed on as an empty list, which brings up the
    // failure message there.
    connect(m_read, &IpSettingsRead::finished, this,
            [this](IpSettingsRead::Outcome outcome, const QStringList &settings) {
                if (outcome == IpSettingsRead::LinkFailed)
                    return; // the link has told the user
                onReadIpInfo(outcome == IpSettingsRead::Read
                                 ? QStringList{QStringLiteral("Read IP Info")} + settings
                                 : QStringList());
            });
}

void EthernetConfigDlg::setTexts()
{
    m_ipGroup->setTitle(tr("IP address"));
    m_ipLabel->setText(tr("IP address"));
    m_maskLabel->setText(tr("Subnet mask"));
    m_gatewayLabel->setText(tr("Gateway address"));
    m_portGroup->setTitle(tr("Port"));
    m_listenPortLabel->setText(tr("Listen port"));
    m_readButton->setText(tr("Reading"));
    m_confirmButton->setText(tr("Confirm"));
    m_cancelButton->setText(tr("Cancel"));
}

int EthernetConfigDlg::exec()
{
    // Reading is blocked while monitoring runs. The state is looked up here, at each opening, and
    // not in the constructor, because it can differ from one opening to the next.
    m_readButton->setEnabled(!isMonitoring());
    return baseDlg::exec();
}

void EthernetConfigDlg::onReadBtnSlot()
{
    m_read->start(m_netPort);
}

// Takes exactly four entries: the tag, then address, mask and gateway. The size is tested first,
// so first() and at() are not reached with a short list.
void EthernetConfigDlg::onReadIpInfo(QStringList list)
{
    if (list.size() != 4 || list.first() != QLatin1String("Read IP Info")) {
        tv::ui::information(this, tr("Failed"), tr("PLC IP read failed!"), tv::ui::UI::Yes);
        return;
    }
    // The first address refused stops the rest; its editor has warned.
    if (!m_ipEdit->setText(list.at(1)) || !m_maskEdit->setText(list.at(2)) ||
        !m_gatewayEdit->setText(list.at(3)))
        return;
    if (!isRZ60())
        emit controllerIpRead(list.at(1));
    tv::ui::information(this, tr("Tip"), tr("PLC IP read success!"), tv::ui::UI::Yes);
}

void EthernetConfigDlg::onOkBtnSlot()
{
    const QStringList settings{m_ipEdit->text(), m_maskEdit->text(), m_gatewayEdit->text()};
    // A half-filled or damaged address would be downloaded and cut the controller off.
    const int bad = tvcomm::firstInvalidSetting(settings);
    // The index follows the order of the settings list, and both arrays below must keep that
    // order. An index of 1, for example, names the subnet mask and puts the focus in its editor.
    if (bad >= 0) {
        const QLabel *labels[] = {m_ipLabel, m_maskLabel, m_gatewayLabel};
        QIPLineEdit *edits[] = {m_ipEdit, m_maskEdit, m_gatewayEdit};
        tv::ui::warning(this, tr("Warning"),
                        tr("%1 is not a valid address: enter four numbers from 0 to 255.")
                            .arg(labels[bad]->text()),
                        tv::ui::UI::Ok);
        edits[bad]->focusLastField();
        return;
    }
    // Reached only with three valid addresses, so the members and the stored settings change
    // together or not at all.
    m_ip = settings.at(0);
    m_mask = settings.at(1);
    m_gateway = settings.at(2);
    m_listenPort = m_listenPortEdit->text().toInt();
    tvcomm::storeIpSettings(m_netPort, settings);
    setProjectModified();
    close();
}

bool EthernetConfigDlg::saveSectionFile(const QString &folder)
{
    const project *p = project::instance();
    return tvcomm::writeIpSection(folder, p ? p->password() : QString(), ipSettings());
}

// On failure the members keep their former values. On success the members alone are replaced; the
// editors are not refilled here.
bool EthernetConfigDlg::loadSectionFile()
{
    const project *p = project::instance();
    QStringList settings;
    // The null test comes first because the folder and the password are both taken from the
    // project.
    if (!p || !tvcomm::readIpSection(p->workDir(), p->password(), settings))
        return false;
    m_ip = settings.at(0);
    m_mask = settings.at(1);
    m_gateway = settings.at(2);
    return true;
}
