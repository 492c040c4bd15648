/*
 * Offers to switch a project between ladder and SFC, enabling only the direction that leads away
 * from its current language. The constructor builds the layout and sets the choice from the
 * project, then retranslate() supplies the texts, including the title.
 */
#include "projecttypemodifydlg.h"

#include "project.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

projectTypeModifyDlg::projectTypeModifyDlg(QWidget *parent)
    : baseDlg(QString(), parent)
    , m_toSfc(new QRadioButton(this))
    , m_toLadder(new QRadioButton(this))
    , m_modify(new QPushButton(this))
    , m_cancel(new QPushButton(this))
{
    m_box = new QGroupBox(this);
    auto *choices = new QVBoxLayout(m_box);
    choices->addWidget(m_toSfc);
    choices->addWidget(m_toLadder);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_box);
    layout->addSpacing(10);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_modify);
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);
    const project *p = project::instance();
    // Code mode 2 is treated as SFC. Any other mode, or no open project, counts as ladder, so the
    // change to SFC is then preselected.
    const bool sfc = p && p->codeMode() == 2;
    m_toLadder->setChecked(sfc);
    m_toSfc->setEnabled(!sfc);
    m_toSfc->setChecked(!sfc);
    m_toLadder->setEnabled(sfc);
    connect(m_modify, &QPushButton::clicked, this, &projectTypeModifyDlg::onConfirm);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::close);
    retranslate();
}

void projectTypeModifyDlg::retranslate()
{
    setWindowTitle(tr("Project Type Modify"));
    m_toSfc->setText(tr("Change from ladder language to SFC language"));
    m_toLadder->setText(tr("Change from SFC language to ladder language"));
    m_box->setTitle(tr("Modify Type"));
    m_modify->setText(tr("OK"));
    m_cancel->setText(tr("Cancel"));
}

// Only reports acceptance to the caller; no project data changes here.
void projectTypeModifyDlg::onConfirm()
{
    accept();
}
