/*
 * Restarts the controller when Execute is pressed and shows the outcome in a label. The restart
 * runs inside the button's slot and polls a callback that tells it to give up once the time limit
 * is flagged or the dialog is hidden.
 */
#include "warmstartdlg.h"

#include "plcadminjobs.h"
#include "ui_warmstartdlg.h"

#include <QCoreApplication>

WarmStartDlg::WarmStartDlg(QWidget *parent)
    : QDialog(parent, Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
    , ui(new Ui_WarmStartDlg)
{
    ui->setupUi(this);
    setFixedSize(520, 300);
    ui->widget->setStyleSheet(QStringLiteral("#widget{border-top: 1px solid gray;border-left: 1px "
                                             "solid gray; background-color: white}"));
    QFont bold = ui->label->font();
    bold.setWeight(75);
    ui->label->setFont(bold);
    ui->label_3->setPixmap(QPixmap(QStringLiteral(":/images/Exclamationpoints.png")));
    ui->m_GroupOptions->setStyleSheet(QStringLiteral("#m_GroupOptions{font-weight:bold}"));
    connect(ui->m_BtnExecute, &QPushButton::clicked, this, &WarmStartDlg::onBtnExecuteClicked);
    connect(ui->m_BtnClose, &QPushButton::clicked, this, &WarmStartDlg::onBtnCloseClicked);
}

WarmStartDlg::~WarmStartDlg()
{
    delete ui;
}

void WarmStartDlg::onBtnExecuteClicked()
{
    // One sequence at a time: a second press while the controller restarts waits for
    // nothing new.
    if (m_running)
        return;
    m_running = true;
    // The old message is cleared and painted away before the restart keeps this slot busy.
    // processEvents may already deliver another press, which is why m_running is set first.
    ui->label_4->clear();
    ui->label_4->repaint();
    QCoreApplication::processEvents();
    // A limit flagged in an earlier attempt would end this one at its first poll.
    m_timedOut = false;
    // The reconnection gives up at its limit, when the dialog is closed, or when told so.
    const PlcJobResult result =
        PlcWarmStart::restart([this] { return m_timedOut || !isVisible(); });
    m_running = false;
    // Just a Failed result with a text is shown; other unsuccessful outcomes leave the label
    // empty.
    if (result.code() == PlcJobResult::Failed && !result.message().isEmpty())
        ui->label_4->setText(result.message());
    if (!result.isOk())
        return;
    ui->label_4->setText(tr("Power on reset successful"));
    if (ui->m_CheckClose->isChecked())
        accept();
}

void WarmStartDlg::onBtnCloseClicked()
{
    close();
}

void WarmStartDlg::onTimeOut()
{
    m_timedOut = true;
}
