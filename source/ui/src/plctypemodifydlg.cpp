#include "plctypemodifydlg.h"

#include "userinteraction.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QMessageBox>
#include <QVBoxLayout>

namespace {

const char *const kTypes[] = {"RZ10",    "RZ12",    "RZ15",    "RZ20",    "RZ30",    "RZ50",
                              "RZ52",    "RZ60",    "QV20-32", "QV20-60", "QV30-16", "QV30-32",
                              "QV30-60", "QV35-16", "QV35-32", "QV35-60"};

bool hasPoints(const QString &type)
{
    return type == QLatin1String("RZ50") || type == QLatin1String("RZ60");
}

} // namespace

PLCTypeModifyDlg::PLCTypeModifyDlg(QWidget *parent)
    : baseDlg(tr("PLC Type Modify"), parent)
    , m_type(new QComboBox(this))
    , m_points(new QComboBox(this))
{
    for (const char *t : kTypes)
        m_type->addItem(QLatin1String(t));
    auto *form = new QFormLayout;
    form->addRow(tr("PLC type:"), m_type);
    form->addRow(tr("Points:"), m_points);
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(tr("Confirm"), QDialogButtonBox::AcceptRole);
    buttons->addButton(tr("Cancel"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &PLCTypeModifyDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &PLCTypeModifyDlg::reject);
    connect(m_type, &QComboBox::currentTextChanged, this, &PLCTypeModifyDlg::fillPoints);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    fillPoints();
}

void PLCTypeModifyDlg::fillPoints()
{
    m_points->clear();
    if (hasPoints(m_type->currentText()))
        m_points->addItems({QStringLiteral("16"), QStringLiteral("32"), QStringLiteral("60")});
    m_points->setEnabled(m_points->count() > 0);
}

void PLCTypeModifyDlg::preselect(const QString &type, const QString &points)
{
    const int t = m_type->findText(type);
    if (t >= 0)
        m_type->setCurrentIndex(t);
    const int p = m_points->findText(points);
    if (p >= 0)
        m_points->setCurrentIndex(p);
}

void PLCTypeModifyDlg::selection(QString &type, QString &points) const
{
    type = m_type->currentText();
    points = m_points->currentText();
}

void PLCTypeModifyDlg::accept()
{
    QString model = m_type->currentText();
    if (!m_points->currentText().isEmpty())
        model += QLatin1Char('-') + m_points->currentText();
    const QString text =
        tr("The project will be changed to %1.\nThis changes the axis configuration, the "
           "program capacity of the system parameters and the instruction check of every "
           "program, and saves the project.\nContinue?")
            .arg(model);
    if (tv::ui::warning(this, tr("Type Modify"), text, QMessageBox::Yes | QMessageBox::No,
                        QMessageBox::No) == QMessageBox::Yes)
        baseDlg::accept();
}
