/*
 * Asks for the name, number and type of a program block, either new or to be renamed. For a rename
 * the caller first passes the present values through setOldName and setBlockNumber, which also
 * remember them for comparison. comfirSlot runs the checks in turn and leaves the dialog open at
 * the first failure. Whether a block is already taken is decided outside, by whoever answers the
 * checkRepeatName signal.
 */
#include "newblockdlg.h"

#include "plainname.h"
#include "userinteraction.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegExpValidator>
#include <QVBoxLayout>

newBlockDlg::newBlockDlg(const QString &title, QWidget *parent)
    : baseDlg(title, parent)
{
    setFixedSize(240, 150);
    m_name = new QLineEdit(this);
    // Block names become part of file names: letters, digits and "_" only.
    m_name->setValidator(
        new QRegExpValidator(QRegExp(QStringLiteral("[a-zA-Z0-9_]+$"), Qt::CaseSensitive), m_name));
    m_name->setMaxLength(20);
    m_number = new QLineEdit(this);
    m_number->setFixedWidth(90);
    // 0 to 30: a larger number cannot even be typed.
    m_number->setValidator(new QRegExpValidator(
        QRegExp(QStringLiteral("[0-9]|[12][0-9]|30"), Qt::CaseSensitive), m_number));
    m_type = new QComboBox(this);
    m_type->setFixedWidth(90);
    // The item data, not the position or the translated text, is what blockType returns.
    m_type->addItem(tr("SFC Block"), 1);
    m_type->addItem(tr("Ladder Block"), 2);

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(10);
    grid->setContentsMargins(0, 0, 0, 10);
    grid->addWidget(new QLabel(tr("Block name"), this), 0, 0);
    grid->addWidget(m_name, 0, 1);
    grid->addWidget(new QLabel(tr("Block number"), this), 1, 0);
    grid->addWidget(m_number, 1, 1);
    grid->addWidget(new QLabel(tr("Block Type"), this), 2, 0);
    grid->addWidget(m_type, 2, 1);
    auto *ok = new QPushButton(tr("OK"), this);
    auto *cancel = new QPushButton(tr("Cancel"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addSpacing(100);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &newBlockDlg::comfirSlot);
    connect(cancel, &QPushButton::clicked, this, &QDialog::close);
}

// Pads the number to three digits: 7 and "Main" give "007:Main". The name is put in last, so a
// percent sign in it could not be mistaken for a placeholder.
QString newBlockDlg::blockKey(int number, const QString &name)
{
    return QStringLiteral("%1:%2").arg(number, 3, 10, QLatin1Char('0')).arg(name);
}

void newBlockDlg::setOldName(const QString &name)
{
    m_oldName = name;
    m_name->setText(name);
}

// Remembers the number as well as showing it, so comfirSlot can tell an unchanged block from a
// renamed one.
void newBlockDlg::setBlockNumber(int number)
{
    m_oldNumber = number;
    m_number->setText(QString::number(number));
}

void newBlockDlg::setTypeEnabled(bool enabled)
{
    m_type->setEnabled(enabled);
}

QString newBlockDlg::blockName() const
{
    return m_name->text();
}

// Blank text also gives 0, which is a valid number, so comfirSlot tests for blank text before it
// calls this.
int newBlockDlg::blockNumber() const
{
    return m_number->text().toInt();
}

int newBlockDlg::blockType() const
{
    return m_type->currentData().toInt();
}

void newBlockDlg::comfirSlot()
{
    const QString name = m_name->text();
    if (name.isEmpty()) {
        tv::ui::warning(this, tr("Warning"), tr("Block name cannot be blank"), tv::ui::UI::Yes);
        m_name->setFocus();
        return;
    }
    if (name.size() > 32) {
        tv::ui::warning(this, tr("Warning"), tr("Block name is too long(>32)"), tv::ui::UI::Yes);
        m_name->setFocus();
        m_name->selectAll();
        return;
    }
    // The block's file takes its name: the container's rule holds for it.
    const QString refusal = tv::givenNameRefusal(name);
    if (!refusal.isEmpty()) {
        tv::ui::warning(this, tr("Warning"), refusal, tv::ui::UI::Yes);
        m_name->setFocus();
        return;
    }
    if (m_number->text().isEmpty()) {
        tv::ui::warning(this, tr("Warning"), tr("Block number cannot be blank"), tv::ui::UI::Yes);
        m_number->setFocus();
        return;
    }
    const int n = blockNumber();
    // Both must match: the same name under another number still goes through the repeat check.
    // With no old name set this cannot hold, since a blank name was refused above.
    if (name == m_oldName && n == m_oldNumber) {
        QDialog::accept(); // a rename that changes nothing
        return;
    }
    bool repeat = false;
    // The receiver answers through the pointer to a local variable, so the connection has to be
    // direct. If nobody answers, repeat stays false and the block is accepted.
    emit checkRepeatName(4, blockKey(n, name), &repeat);
    if (repeat) {
        tv::ui::warning(this, tr("Repeat Name or Number"),
                        tr("Unable to enter a duplicate name or number"), tv::ui::UI::Yes);
        return;
    }
    QDialog::accept();
}
