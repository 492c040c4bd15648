/*
 * Builds a fixed-size dialog that explains one controller error: the code with the caller's text,
 * an explanation and a remedy. The constructor does the whole job: it builds the help table for
 * the current controller type, looks up the register and code once and fills three labels. The
 * accessors read the texts back from those labels.
 */
#include "faulthelp.h"

#include "globalstate.h"
#include "plc.h"

#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

faultHelp::faultHelp(const QString &reg, const QString &text, int code, QWidget *parent)
    : baseDlg(QString(), parent)
{
    setFixedSize(400, 450);
    setWindowTitle(tr("Fault Help"));
    auto *layout = new QVBoxLayout(this);
    auto *faultBox = new QGroupBox(tr("Fault"), this);
    auto *explainBox = new QGroupBox(tr("Explain"), this);
    auto *diagnosisBox = new QGroupBox(tr("Diagnosis"), this);
    m_fault = new QLabel(faultBox);
    m_explain = new QLabel(explainBox);
    m_explain->setWordWrap(true);
    m_diagnosis = new QLabel(diagnosisBox);
    m_diagnosis->setWordWrap(true);
    auto *faultLayout = new QVBoxLayout(faultBox);
    faultLayout->addWidget(m_fault);
    auto *explainLayout = new QVBoxLayout(explainBox);
    explainLayout->addStretch(1);
    explainLayout->addWidget(m_explain);
    explainLayout->addStretch(10);
    auto *diagnosisLayout = new QVBoxLayout(diagnosisBox);
    diagnosisLayout->addStretch(1);
    diagnosisLayout->addWidget(m_diagnosis);
    diagnosisLayout->addStretch(12);
    layout->addWidget(faultBox, 1);
    layout->addWidget(explainBox, 3);
    layout->addWidget(diagnosisBox, 4);

    m_table = buildFaultHelpTable(isRZ50Series(), isRZ60());
    m_fault->setText(QString::number(code) + QStringLiteral(":  ") + text);
    QString error;
    QString remedy;
    // A nonzero language picks the Chinese texts. If no row matches, both strings come back empty,
    // so the two lower boxes stay blank while the fault line still shows the code.
    lookupFaultHelp(m_table, reg, code, currentLanguage() != 0, error, remedy);
    m_explain->setText(error);
    m_diagnosis->setText(remedy);
}

QString faultHelp::faultText() const
{
    return m_fault->text();
}

QString faultHelp::explainText() const
{
    return m_explain->text();
}

QString faultHelp::diagnosisText() const
{
    return m_diagnosis->text();
}
