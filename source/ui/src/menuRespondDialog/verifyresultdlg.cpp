/*
 * Shows the last verify outcome in a small table, with one row for the program and one for the
 * configuration, under the project name and the controller model. setResults keeps the flags and
 * texts and has writeRows fill the table. A language change runs retranslateUi, which writes the
 * rows again from what was kept, so the outcome is held both as shown and, where it is recognised,
 * as source text.
 */
#include "verifyresultdlg.h"

#include "project.h"
#include "textroom.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

verifyResultDlg::verifyResultDlg(const QString &title, QWidget *parent)
    : baseDlg(title, parent)
{
    resize(600, 400);
    m_project = new QLineEdit(this);
    m_project->setEnabled(false);
    m_model = new QLineEdit(this);
    m_model->setEnabled(false);
    // Three rows are made; writeRows fills two at most.
    m_table = new QTableWidget(3, 5, this);
    m_pcLabel = new QLabel(this);
    m_plcLabel = new QLabel(this);
    auto *grid = new QGridLayout(this);
    grid->addWidget(m_pcLabel, 0, 0);
    grid->addWidget(m_project, 0, 1);
    grid->addWidget(m_plcLabel, 0, 2);
    grid->addWidget(m_model, 0, 3);
    grid->addWidget(m_table, 1, 0, 2, 4);

    QFont bold = m_table->horizontalHeader()->font();
    bold.setBold(true);
    m_table->horizontalHeader()->setFont(bold);
    m_table->horizontalHeader()->setSectionsClickable(false);
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_table->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    m_table->horizontalHeader()->setSectionResizeMode(3, QHeaderView::ResizeToContents);
    m_table->verticalHeader()->setVisible(false);
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_table->verticalHeader()->setDefaultSectionSize(10);
    m_table->setFrameShape(QFrame::NoFrame);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Comes last because it writes into the labels and the table made above.
    retranslateUi();
}

verifyResultDlg::~verifyResultDlg() = default;

// Also replaces the title given to the constructor. The rows are rewritten just when results are
// held, since writeRows would otherwise put a NULL row into an empty table.
void verifyResultDlg::retranslateUi()
{
    setWindowTitle(tr("Last Verify result"));
    m_pcLabel->setText(tr("PC Project"));
    m_plcLabel->setText(tr("PLC Project"));
    m_table->setHorizontalHeaderLabels({tr("No."), tr("Type"), tr("Data Name(PC)"),
                                        tr("Data Name(PLC)"), tr("Comparative Result")});
    tv::ui::fitHeaderTexts(m_table, m_table->horizontalHeader());
    if (m_hasResults)
        writeRows();
}

void verifyResultDlg::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    baseDlg::changeEvent(event);
}

// Headers and row count stay. The flag is dropped too, or the next language change would bring the
// old rows back.
void verifyResultDlg::clearResults()
{
    m_table->clearContents();
    m_hasResults = false;
}

// The table owns the items, and setItem deletes the one that was in the cell, so rows can be
// written over and over.
void verifyResultDlg::setRow(int row, const QStringList &texts)
{
    for (int c = 0; c < texts.size(); ++c) {
        auto *item = new QTableWidgetItem(texts.at(c));
        item->setTextAlignment(Qt::AlignCenter);
        m_table->setItem(row, c, item);
    }
}

namespace {

// The verify action passes its outcome translated; the source text is kept where it is
// one of those outcomes, so that the row follows a later change of language.
QString outcomeSource(const QString &shown)
{
    // Compares with the translation in force now, so it must run before the language changes. An
    // unknown text gives an empty source, and outcomeText then shows it as it came.
    for (const char *source :
         {QT_TRANSLATE_NOOP("QObject", "fit"), QT_TRANSLATE_NOOP("QObject", "inconformity")})
        if (shown == QCoreApplication::translate("QObject", source))
            return QString::fromLatin1(source);
    return QString();
}

QString outcomeText(const QString &source, const QString &shown)
{
    return source.isEmpty() ? shown
                            : QCoreApplication::translate("QObject", source.toLatin1().constData());
}

} // namespace

void verifyResultDlg::setResults(int flags, const QString &programResult,
                                 const QString &configResult)
{
    m_flags = flags;
    m_programResult = programResult;
    m_configResult = configResult;
    // The sources are found here, while the language the texts were made in is still the current
    // one.
    m_programSource = outcomeSource(programResult);
    m_configSource = outcomeSource(configResult);
    m_hasResults = true;
    writeRows();
}

// Flags 3 put the program in row 0 and the configuration in row 1; flags 2 alone put the
// configuration in row 0, numbered 0. Flags 0 give a single row of NULL texts.
void verifyResultDlg::writeRows()
{
    if (m_flags == 0) {
        setRow(0, {QStringLiteral("0"), tr("NULL"), tr("NULL"), tr("NULL"), tr("NULL")});
        return;
    }
    int row = 0;
    if (m_flags & 1) {
        setRow(row++, {QStringLiteral("0"), tr("Program File"), tr("Main"), tr("Main"),
                       outcomeText(m_programSource, m_programResult)});
    }
    if (m_flags & 2) {
        setRow(row, {QString::number(row), tr("Config File"), tr("Config"), tr("Config"),
                     outcomeText(m_configSource, m_configResult)});
    }
}

// The model is what follows the first slash of the UID, so "A/B" shows "B"; a UID without a slash
// is shown whole. With no project open the fields keep their texts and the dialog is shown all the
// same.
void verifyResultDlg::showForCurrentProject()
{
    if (project *p = project::instance()) {
        m_project->setText(p->name());
        const QString uid = p->plcUID();
        const int slash = uid.indexOf(QLatin1Char('/'));
        m_model->setText(slash < 0 ? uid : uid.mid(slash + 1));
    }
    show();
}
