/*
 * Asks for a value, or for an operator with an operand, to be applied to several rows in decimal
 * or hexadecimal. The two check box pairs choose mode and scale, and switching either one rewrites
 * the text in the edit so that it stays meaningful. onConfirm accepts the dialog only when the
 * text parses in the chosen mode and scale; the caller then reads getEquation together with
 * isCopyType and isDecimal.
 */
#include "batchsetvaluedlg.h"

#include "userinteraction.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegExpValidator>
#include <QVBoxLayout>

batchSetValueDlg::batchSetValueDlg(const QString &value, bool decimal, QWidget *parent)
    : baseDlg(QObject::tr("Batch settings value"), parent)
{
    bool ok = false;
    // The text is read in the scale the caller shows it in; one that is no int counts as 0 when
    // the label is converted later.
    m_baseValue = value.toInt(&ok, decimal ? 10 : 16);
    if (!ok)
        m_baseValue = 0;

    auto *layout = new QVBoxLayout(this);
    auto *box = new QGroupBox(QObject::tr("Setting mode"), this);
    auto *boxLayout = new QVBoxLayout(box);
    m_label = new QLabel(QObject::tr("Basic value : ") + value, box);
    boxLayout->addWidget(m_label);
    auto *modeRow = new QHBoxLayout;
    m_copy = new QCheckBox(QObject::tr("Copy type"), box);
    m_equation = new QCheckBox(QObject::tr("Equation type"), box);
    modeRow->addWidget(m_copy);
    modeRow->addWidget(m_equation);
    modeRow->addStretch();
    boxLayout->addLayout(modeRow);
    auto *scaleRow = new QHBoxLayout;
    m_dec = new QCheckBox(QObject::tr("DEC"), box);
    m_hex = new QCheckBox(QObject::tr("HEX"), box);
    scaleRow->addWidget(m_dec);
    scaleRow->addWidget(m_hex);
    scaleRow->addStretch();
    boxLayout->addLayout(scaleRow);
    m_edit = new QLineEdit(box);
    boxLayout->addWidget(m_edit);
    layout->addWidget(box);
    layout->addSpacing(10);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    auto *confirm = new QPushButton(QObject::tr("Confirm"), this);
    auto *cancel = new QPushButton(QObject::tr("Cancel"), this);
    bottom->addWidget(confirm);
    bottom->addWidget(cancel);
    layout->addLayout(bottom);

    m_modes = new QButtonGroup(this);
    m_modes->addButton(m_copy, 0);
    m_modes->addButton(m_equation, 1);
    // Exclusive groups make the check boxes behave like radio buttons: one of each pair stays
    // checked.
    m_modes->setExclusive(true);
    m_scales = new QButtonGroup(this);
    m_scales->addButton(m_dec, 0);
    m_scales->addButton(m_hex, 1);
    m_scales->setExclusive(true);
    m_copy->setChecked(true);
    // Records the scale the text is in, so that onScaleChanged can tell a real switch from a click
    // on the box already checked.
    m_decChecked = decimal;
    (decimal ? m_dec : m_hex)->setChecked(true);
    setValidatorFor(decimal);
    m_edit->setText(value);

    // idClicked reports user clicks, not setChecked, so the initial choices above convert nothing.
    connect(m_modes, &QButtonGroup::idClicked, this, &batchSetValueDlg::onSetModeChanged);
    connect(m_scales, &QButtonGroup::idClicked, this, &batchSetValueDlg::onScaleChanged);
    connect(confirm, &QPushButton::clicked, this, &batchSetValueDlg::onConfirm);
    connect(cancel, &QPushButton::clicked, this, &QDialog::close);
}

batchSetValueDlg::~batchSetValueDlg() = default;

// In equation mode the operator is the first character, as in "+5"; the digits are in the scale
// isDecimal reports.
QString batchSetValueDlg::getEquation() const
{
    return m_edit->text();
}

bool batchSetValueDlg::isCopyType() const
{
    return m_copy->isChecked();
}

bool batchSetValueDlg::isDecimal() const
{
    return m_dec->isChecked();
}

bool batchSetValueDlg::isOperator(QChar c)
{
    return c == QLatin1Char('+') || c == QLatin1Char('-') || c == QLatin1Char('*') ||
           c == QLatin1Char('/');
}

void batchSetValueDlg::setValidatorFor(bool decimal)
{
    // This limits the characters, not their order: "5+3" can be typed, and onConfirm has to refuse
    // it.
    const QString pattern =
        decimal ? QStringLiteral("[0-9\\-+*/]+$") : QStringLiteral("[0-9a-fA-F\\-+*/]+$");
    m_edit->setValidator(new QRegExpValidator(QRegExp(pattern), m_edit));
}

void batchSetValueDlg::showBaseValue(int base)
{
    m_label->setText(QObject::tr("Basic value : ") + QString::number(qlonglong(m_baseValue), base));
}

void batchSetValueDlg::onSetModeChanged(int)
{
    const bool copy = m_copy->isChecked();
    // Clicking the checked box again also arrives here and must leave the text alone.
    if (copy == m_copyChecked)
        return;
    m_copyChecked = copy;
    QString text = m_edit->text();
    const bool hasOperator = !text.isEmpty() && isOperator(text.at(0));
    // The operator is kept while copy mode is on: "+5" becomes "5", and going back gives "+5"
    // again. Text that already starts with an operator, such as "-5", is not given a second one.
    if (copy && hasOperator) {
        m_operator = text.left(1);
        text.remove(0, 1);
    } else if (!copy && !hasOperator) {
        text.prepend(m_operator);
    }
    m_edit->setText(text);
}

void batchSetValueDlg::onScaleChanged(int)
{
    const bool decimal = m_dec->isChecked();
    // Without this, clicking DEC again would read decimal "10" as hexadecimal and turn it into
    // "16".
    if (decimal == m_decChecked)
        return;
    m_decChecked = decimal;
    const int from = decimal ? 16 : 10;
    const int to = decimal ? 10 : 16;
    QString text = m_edit->text();
    QString op;
    // The operator is set aside so that just the operand is converted: "+255" becomes "+ff" when
    // going to HEX.
    if (!text.isEmpty() && isOperator(text.at(0))) {
        op = text.left(1);
        text.remove(0, 1);
    }
    bool ok = false;
    int v = text.toInt(&ok, from);
    // An operand that is not one number, such as "5+3", becomes 0.
    if (!ok)
        v = 0;
    // The validator of the new scale must take the converted text.
    setValidatorFor(decimal);
    m_edit->setText(op + QString::number(qlonglong(v), to));
    showBaseValue(to);
}

void batchSetValueDlg::onConfirm()
{
    const int base = m_dec->isChecked() ? 10 : 16;
    const QString text = m_edit->text();
    bool ok = false;
    if (m_copy->isChecked()) {
        // Only ok matters here; the caller gets the text itself. A leading minus is part of the
        // number in this mode.
        text.toInt(&ok, base);
    } else {
        if (text.isEmpty() || !isOperator(text.at(0))) {
            tv::ui::warning(this, QObject::tr("Warning"),
                            QObject::tr("The equation set is incorrect !"), QMessageBox::Yes);
            return;
        }
        // A division by 0 makes no series: confirmed, it would change no row without a word.
        const int operand = text.mid(1).toInt(&ok, base);
        ok = ok && !(text.at(0) == QLatin1Char('/') && operand == 0);
    }
    if (!ok) {
        tv::ui::warning(this, QObject::tr("Warning"), QObject::tr("The value set is incorrect !"),
                        QMessageBox::Yes);
        return;
    }
    accept();
}
