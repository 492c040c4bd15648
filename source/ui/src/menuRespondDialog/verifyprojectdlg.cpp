/*
 * Lets the user tick program, parameters or both, reads them from the controller with a
 * PlcVerifyJob and ends accepted or rejected with the outcome. Two trees show the same selection:
 * m_boxes holds four check boxes per tree and setGroup writes a change to both. Execute goes
 * through onConfirmSlot, which settles the password first when the program is wanted, then
 * startVerify prepares and starts the job and waits in a modal progress window. The job's signals
 * feed that window and finally close it together with this dialog. m_runEnded makes jobFinished
 * ignore a finish that comes after the run is already over.
 */
#include "verifyprojectdlg.h"

#include "commonfunctions.h"
#include "plc.h"
#include "plcpassworddialogs.h"
#include "plcreadjob.h"
#include "textroom.h"
#include "transferprogressdlg.h"
#include "userinteraction.h"
#include "vl408/vl408types.h"

#include <QCheckBox>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

verifyProjectDlg::verifyProjectDlg(QWidget *parent)
    : baseDlg(tr("Verify"), parent)
    , m_job(new PlcVerifyJob(this))
{
    connect(m_job, &PlcJob::progressed, this, &verifyProjectDlg::jobProgressed);
    connect(m_job, &PlcJob::finished, this, &verifyProjectDlg::jobFinished);
    resize(630, 340);
    // The picture is wider than its place: it is shown whole, scaled down, rather than
    // cut off under the button beside it.
    auto *picture = new QLabel(this);
    picture->setFixedSize(120, 40);
    picture->setPixmap(QPixmap(QStringLiteral(":/images/read_project.png"))
                           .scaled(picture->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    auto *paramAndProgram = new QPushButton(tr("Parameter and Program"), this);
    tv::ui::setFittingWidth(paramAndProgram, 160);
    auto *selectAll = new QPushButton(tr("Select All"), this);
    tv::ui::setFittingWidth(selectAll, 120);
    auto *cancel = new QPushButton(tr("Selection Cancel"), this);
    tv::ui::setFittingWidth(cancel, 120);
    auto *topRow = new QHBoxLayout;
    topRow->setSpacing(20);
    topRow->addWidget(picture);
    topRow->addWidget(paramAndProgram);
    topRow->addWidget(selectAll);
    topRow->addWidget(cancel);
    topRow->addStretch();

    auto *trees = new QHBoxLayout;
    for (int t = 0; t < 2; ++t) {
        auto *tree = new QTreeWidget(this);
        tree->setColumnCount(3);
        tree->setHeaderLabels({tr("Module Names"), tr("Object"), tr("Detail")});
        tree->header()->resizeSection(0, 180);
        tree->header()->resizeSection(1, 50);
        tree->header()->resizeSection(2, 50);
        tv::ui::widenSectionsToTexts(tree->header());
        tree->setRootIsDecorated(true);
        tree->setFrameShape(QFrame::StyledPanel);
        auto *top = new QTreeWidgetItem(tree, {tr("PLC Project Name")});
        auto *data = new QTreeWidgetItem(top, {tr("PLC Data")});
        auto *program = new QTreeWidgetItem(data, {tr("Program")});
        auto *main = new QTreeWidgetItem(program, {tr("MAIN")});
        auto *param = new QTreeWidgetItem(data, {tr("Paramter")});
        auto *paramLeaf = new QTreeWidgetItem(param, {tr("PLC Paramter")});
        // Four boxes per tree, stored in this order; the parameter leaf of the second tree lands
        // at 1 * 4 + 3 = 7. Positions 0 and 1 form the program group, 2 and 3 the parameter group,
        // which the choice of slot below relies on.
        QTreeWidgetItem *items[4] = {program, main, param, paramLeaf};
        for (int b = 0; b < 4; ++b) {
            // An item widget fills its cell, so the box sits in a holder whose layout centres it.
            auto *holder = new QWidget(tree);
            auto *l = new QHBoxLayout(holder);
            l->setContentsMargins(0, 0, 0, 0);
            auto *check = new QCheckBox(holder);
            l->addWidget(check, 0, Qt::AlignCenter);
            tree->setItemWidget(items[b], 1, holder);
            m_boxes[size_t(t * 4 + b)] = check;
            // clicked is used rather than toggled: setChecked in setGroup does not emit it, so
            // mirroring a click to the other boxes does not call the slots again.
            connect(check, &QCheckBox::clicked, this,
                    b < 2 ? &verifyProjectDlg::programSlot : &verifyProjectDlg::paramSlot);
        }
        tree->expandAll();
        trees->addWidget(tree);
    }

    m_execute = new QPushButton(tr("Execute"), this);
    auto *close = new QPushButton(tr("Close"), this);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(m_execute);
    bottom->addWidget(close);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(topRow);
    layout->addLayout(trees);
    layout->addLayout(bottom);

    connect(paramAndProgram, &QPushButton::clicked, this, &verifyProjectDlg::paramAndProgramSlot);
    connect(selectAll, &QPushButton::clicked, this, &verifyProjectDlg::selectAllSlot);
    connect(cancel, &QPushButton::clicked, this, &verifyProjectDlg::selectionCancelSlot);
    connect(m_execute, &QPushButton::clicked, this, &verifyProjectDlg::onConfirmSlot);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    // jobFinished reports success through this signal, and the slot closes both windows.
    connect(this, &verifyProjectDlg::closeWidget, this, &verifyProjectDlg::closeWidgetSlot);
    // Made once and shown again for each run.
    m_progress = new readProjectChildDlg(tr("PLC Read"), this);
}

verifyProjectDlg::~verifyProjectDlg() = default;

// Bit 1 stands for the program and bit 2 for the parameters, so both give 3;
// verifyResultDlg::writeRows tests the same bits. Reading the first tree is enough because
// setGroup keeps the two trees alike.
int verifyProjectDlg::verifyScope() const
{
    return (checkBox(0, Program)->isChecked() ? 1 : 0) |
           (checkBox(0, ParamLeaf)->isChecked() ? 2 : 0);
}

// Sets the two boxes of one group in both trees, four boxes in one call, so a group and its leaf
// never differ through a click.
void verifyProjectDlg::setGroup(Box a, Box b, bool on)
{
    for (int t = 0; t < 2; ++t) {
        checkBox(t, a)->setChecked(on);
        checkBox(t, b)->setChecked(on);
    }
}

void verifyProjectDlg::paramAndProgramSlot()
{
    setGroup(Program, Main, true);
    setGroup(Param, ParamLeaf, true);
}

// The two groups are the whole selection, so this equals the parameter and program button.
void verifyProjectDlg::selectAllSlot()
{
    paramAndProgramSlot();
}

void verifyProjectDlg::selectionCancelSlot()
{
    setGroup(Program, Main, false);
    setGroup(Param, ParamLeaf, false);
}

void verifyProjectDlg::programSlot(bool checked)
{
    setGroup(Program, Main, checked);
}

void verifyProjectDlg::paramSlot(bool checked)
{
    setGroup(Param, ParamLeaf, checked);
}

// There are three ways on. Without the program no password is asked and the run starts at once.
// With new firmware the checker answers later through onPasswordReslutSLot, which starts the run.
// With older firmware the password is settled before the call returns, and false ends the attempt.
// Without a PLC instance nothing happens.
void verifyProjectDlg::onConfirmSlot()
{
    specificPLC *plc = specificPLC::instance();
    if (!plc)
        return;
    if (!checkBox(0, Program)->isChecked()) {
        startVerify();
        return;
    }
    if (plc->isNewPLCFirmware()) {
        // A checker still there from an earlier press is dropped, so that just one can report;
        // deleting null does nothing.
        delete m_check;
        m_check = new PLCPassWordCheckLog(PLCPassWordCheckLog::Read, this);
        connect(m_check, &PLCPassWordCheckLog::statusReturnSig, this,
                &verifyProjectDlg::onPasswordReslutSLot);
        m_check->startCheck(2);
        return;
    }
    if (!prepareOldFirmwarePassword(this))
        return;
    startVerify();
}

// A result of 0 ends the attempt without a message, 2 tells the user about encrypted blocks, and
// any other value starts the run.
void verifyProjectDlg::onPasswordReslutSLot(int result)
{
    // The checker emitted this from its own slot: let it return before it goes.
    if (m_check)
        m_check->deleteLater();
    m_check = nullptr;
    if (result == 0)
        return;
    if (result == 2) {
        tv::ui::information(this, tr("Tip"),
                            tr("The PLC holds encrypted extension program blocks; they cannot "
                               "be read."));
        return;
    }
    startVerify();
}

int verifyProjectDlg::stepCount() const
{
    return m_job->remainingSteps();
}

int verifyProjectDlg::readPattern() const
{
    return int(m_job->pattern());
}

void verifyProjectDlg::startVerify()
{
    // Built afresh for each run from the first tree. Param and ParamLeaf are set together, so
    // testing Param here agrees with verifyScope, which tests ParamLeaf.
    PlcReadParameters parameters;
    parameters.folder = workFolder();
    if (checkBox(0, Program)->isChecked())
        parameters.parts |= vl408::ProgramBit;
    if (checkBox(0, Param)->isChecked())
        parameters.parts |= vl408::ParameterBit;
    m_job->setParameters(parameters);
    // The parameters must be set before this call. A refusal with an empty message ends the
    // attempt silently, and the dialog stays open.
    const PlcJobResult prepared = m_job->prepare();
    if (!prepared.isOk()) {
        if (!prepared.message().isEmpty())
            tv::ui::information(this, prepared.title(), prepared.message());
        return;
    }
    if (!PlcJob::linkAvailable())
        return;
    // A failed exchange ends the job failed, which closes the progress window and this
    // dialog before the link shows the failure.
    m_runEnded = false;
    // The flag is cleared ahead of this call because the job can fail inside start(), and
    // jobFinished then sets it before start() returns.
    m_job->start();
    m_progress->setTotalSteps(m_job->totalSteps());
    // A run that failed as it started has nothing to show progress of.
    if (!m_runEnded)
        tv::ui::execDialog(m_progress);
    // A window closed before the end stops the upload; the dialog stays for another try.
    m_runEnded = m_runEnded || m_job->isRunning();
    // If the job was still running when its window closed, m_runEnded is true by now, so a finish
    // reported during the release is ignored and does not close the dialog.
    m_job->release();
}

// Each report may carry just part of the news: a negative number or an empty line means no change.
// A result line takes precedence over a current line in the same report.
void verifyProjectDlg::jobProgressed(const PlcJobProgress &progress)
{
    if (progress.subProgress >= 0)
        m_progress->setSubProgress(QString(), progress.subProgress);
    if (!progress.resultLine.isEmpty())
        m_progress->appendResultLine(progress.resultLine);
    else if (!progress.currentLine.isEmpty())
        m_progress->setCurrentLine(progress.currentLine);
    if (progress.remainingSteps >= 0)
        m_progress->setRemainingSteps(progress.remainingSteps);
}

// Comes from the job's finished signal. Success accepts the dialog through closeWidget, anything
// else rejects it.
void verifyProjectDlg::jobFinished(const PlcJobResult &result)
{
    if (m_runEnded)
        return;
    if (result.isOk())
        emit closeWidget();
    else
        exchangeFailedSlot();
}

// Closing the progress window ends the modal loop startVerify waits in; startVerify then goes on
// and releases the job after this dialog has been accepted.
void verifyProjectDlg::closeWidgetSlot()
{
    m_progress->close();
    accept();
}

void verifyProjectDlg::exchangeFailedSlot()
{
    // The link tells the user why; the dialog closes with its progress window rather than
    // stay over a run that has ended.
    m_runEnded = true;
    m_progress->close();
    reject();
}
