/*
 * Lets the user decide what happens to an imported monitor file whose name is already taken, and
 * keeps the answer in members. The radio buttons set m_choice, the check box sets m_applyToAll,
 * and the button box sets m_accepted and m_cancelled. ask() resets only the last two, so the
 * choice and the check box state carry over to the next question. setFileInfo() reads m_remaining,
 * so that count has to be current before the call.
 */
#include "monitorfilerepeatdlg.h"

#include "ui_monitorfilerepeatdlg.h"
#include "userinteraction.h"

#include <QCloseEvent>
#include <QPushButton>

MonitorFileRepeatDlg::MonitorFileRepeatDlg(QWidget *parent)
    : baseDlg(tr("Monitor File Repeat"), parent)
    , m_ui(std::make_unique<Ui_MonitorFileRepeatDlg>())
{
    m_ui->setupUi(this);
    retranslate();
    connect(m_ui->radioButton, &QRadioButton::clicked, this,
            &MonitorFileRepeatDlg::CopyAndInsteadSlot);
    connect(m_ui->radioButton_2, &QRadioButton::clicked, this, &MonitorFileRepeatDlg::CopyAddSlot);
    // setChecked() emits no clicked signal, so CopyAndInsteadSlot does not run here and m_choice
    // keeps its initial value.
    m_ui->radioButton->setChecked(true);
    m_ui->checkBox->setChecked(false);
}

MonitorFileRepeatDlg::~MonitorFileRepeatDlg() = default;

void MonitorFileRepeatDlg::retranslate()
{
    setWindowTitle(tr("Monitor File Already Exist:"));
    m_ui->retranslateUi(this);
    // retranslateUi() has just put the form's own text back on the check box, so the count is
    // written again.
    if (m_remaining >= 1)
        m_ui->checkBox->setText(tr("The following %1 files do the same").arg(m_remaining));
}

void MonitorFileRepeatDlg::setFileInfo(const QString &importPath, const QString &existingPath,
                                       const QString &fileName)
{
    m_ui->label_2->setText(importPath);
    m_ui->label_4->setText(existingPath);
    m_ui->label_10->setText(fileName);
    if (m_remaining < 1) {
        m_ui->checkBox->hide();
    } else {
        m_ui->checkBox->setText(tr("The following %1 files do the same").arg(m_remaining));
        m_ui->checkBox->show();
    }
}

void MonitorFileRepeatDlg::ask()
{
    // Only OK accepts: Escape or a closed window is a cancel, whatever the last answer was.
    m_accepted = false;
    m_cancelled = true;
    tv::ui::execDialog(this);
}

void MonitorFileRepeatDlg::CopyAndInsteadSlot()
{
    m_choice = CopyAndInstead;
}

void MonitorFileRepeatDlg::CopyAddSlot()
{
    m_choice = CopyAndAdd;
}

void MonitorFileRepeatDlg::on_radioButton_3_clicked()
{
    m_choice = Skip;
}

void MonitorFileRepeatDlg::on_checkBox_clicked()
{
    // Flips the flag instead of reading the box. Code that sets one of the two must set the other
    // as well, because setChecked() does not lead here.
    m_applyToAll = !m_applyToAll;
}

void MonitorFileRepeatDlg::on_buttonBox_clicked(QAbstractButton *button)
{
    if (m_ui->buttonBox->standardButton(button) == QDialogButtonBox::Ok) {
        m_accepted = true;
        m_cancelled = false;
        accept();
    } else {
        m_accepted = false;
        m_cancelled = true;
        reject();
    }
}

void MonitorFileRepeatDlg::closeEvent(QCloseEvent *event)
{
    m_accepted = false;
    m_cancelled = true;
    baseDlg::closeEvent(event);
}
