/*
 * Builds a progress window for transfers and derives a writing and a reading dialog from it. The
 * caller sets the total number of steps first, then reports the steps that remain, the progress
 * within a step and result lines. The writing dialog asks before the Close button, Escape or the
 * window system closes it while the step bar is short of its maximum. The reading dialog closes
 * without asking.
 */
#include "transferprogressdlg.h"

#include "userinteraction.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

TransferProgressDlg::TransferProgressDlg(const QString &title, const QString &picture,
                                         QWidget *parent)
    : baseDlg(title, parent)
{
    // Runs in the base constructor, so closeButton() exists by the time a derived constructor
    // connects it.
    buildUi(picture);
}

void TransferProgressDlg::buildUi(const QString &picture)
{
    auto *content = new QWidget(this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(content);

    m_picture = new QLabel(content);
    m_picture->setPixmap(QPixmap(picture));
    m_stepBar = new QProgressBar(content);
    m_stepLabel = new QLabel(content);
    m_stepLabel->setAlignment(Qt::AlignCenter);
    m_subStepBar = new QProgressBar(content);
    // Progress within a step is counted from 0 to 10; QProgressBar ignores a value outside its
    // range.
    m_subStepBar->setMaximum(10);
    m_subStepLabel = new QLabel(content);
    m_subStepLabel->setAlignment(Qt::AlignCenter);
    m_currentLine = new QLineEdit(content);
    m_currentLine->setFocusPolicy(Qt::NoFocus);
    m_currentLine->setEnabled(false);
    m_result = new QTextEdit(content);
    m_result->setReadOnly(true);
    m_closeButton = new QPushButton(tr("Close"), content);

    auto *grid = new QGridLayout(content);
    grid->addWidget(m_picture, 1, 0, 3, 5);
    grid->addWidget(m_stepBar, 4, 0, 1, 4);
    grid->addWidget(m_stepLabel, 4, 4, 1, 1);
    grid->addWidget(m_subStepBar, 5, 0, 1, 4);
    grid->addWidget(m_subStepLabel, 5, 4, 1, 1);
    grid->addWidget(m_currentLine, 6, 0, 1, 5);
    grid->addWidget(m_result, 7, 0, 3, 5);
    grid->addWidget(m_closeButton, 11, 2, 1, 1);
    grid->setAlignment(Qt::AlignVCenter);
    grid->setVerticalSpacing(5);
    grid->setHorizontalSpacing(5);
}

void TransferProgressDlg::setTotalSteps(float count)
{
    m_totalSteps = int(count);
    m_stepBar->setMaximum(m_totalSteps);
}

// Leaves the total, the step label and the current line as they are; the label changes with the
// next setRemainingSteps.
void TransferProgressDlg::clearProgress()
{
    m_subStepLabel->clear();
    m_subStepBar->setValue(0);
    m_stepBar->setValue(0);
    m_result->clear();
}

void TransferProgressDlg::setRemainingSteps(float remaining)
{
    // A total of 5 with 2 remaining gives 3, shown as 3/5. setTotalSteps has to come first, and
    // fractions are cut off.
    const int done = int(float(m_totalSteps) - remaining);
    m_stepLabel->setText(QStringLiteral("%1/%2").arg(done).arg(m_totalSteps));
    m_stepBar->setValue(done);
}

void TransferProgressDlg::setSubProgress(const QString &text, float value)
{
    m_subStepLabel->setText(text);
    m_subStepBar->setValue(int(value));
}

void TransferProgressDlg::setCurrentLine(const QString &line)
{
    m_currentLine->setText(line);
}

void TransferProgressDlg::appendResultLine(const QString &line)
{
    // textCursor() returns a copy, so it is set back at the end to leave the edit's cursor behind
    // the new line. The black foreground is forced so that the line does not take over a colour
    // from the text before it.
    QTextCursor cursor = m_result->textCursor();
    QTextCharFormat format = cursor.charFormat();
    format.setForeground(Qt::black);
    cursor.setCharFormat(format);
    m_result->setCurrentCharFormat(format);
    cursor.insertText(line + QLatin1Char('\n'));
    m_result->setTextCursor(cursor);
}

WriteProjectChildDlg::WriteProjectChildDlg(const QString &title, QWidget *parent)
    : TransferProgressDlg(title, QStringLiteral(":/images/PLC_writting.png"), parent)
{
    connect(closeButton(), &QPushButton::clicked, this, &WriteProjectChildDlg::closeChildSlot);
}

// Asks only while the bar is short of its maximum; with 5 steps, a value of 5 closes without a
// question. Yes is the preset answer.
bool WriteProjectChildDlg::mayClose()
{
    return stepBar()->value() == stepBar()->maximum() ||
           tv::ui::question(this, tr("Tip"),
                            tr("The write process is not completed yet. Does it close the write "
                               "process?"),
                            QMessageBox::Yes | QMessageBox::No,
                            QMessageBox::Yes) == QMessageBox::Yes;
}

void WriteProjectChildDlg::closeChildSlot()
{
    // A close() made by the program is not spontaneous, so closeEvent does not ask a second time.
    if (mayClose())
        close();
}

void WriteProjectChildDlg::keyPressEvent(QKeyEvent *event)
{
    // mayClose stands last so that the question appears only for Escape without modifiers. After
    // No the key is swallowed; after Yes it goes on to the base handler.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && !mayClose()) {
        event->accept();
        return;
    }
    TransferProgressDlg::keyPressEvent(event);
}

void WriteProjectChildDlg::closeEvent(QCloseEvent *event)
{
    // A close by the program ends a run that is over; only the user's close asks.
    if (event->spontaneous() && !mayClose()) {
        // Ignoring the event keeps the window open.
        event->ignore();
        return;
    }
    TransferProgressDlg::closeEvent(event);
}

readProjectChildDlg::readProjectChildDlg(const QString &title, QWidget *parent)
    : TransferProgressDlg(title, QStringLiteral(":/images/PLC_reading.png"), parent)
{
    connect(closeButton(), &QPushButton::clicked, this, &QWidget::close);
}
