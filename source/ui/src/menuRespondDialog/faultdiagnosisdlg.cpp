/*
 * Shows the controller's error registers as table rows and its state as lamps, and offers run,
 * stop, memory clear and clock setting. In full mode the readings come from the diagnosis job, or
 * from the simulator through a timer; beside the program they come from the online monitor. Each
 * source hands a list of texts to updateErrorInfoTable, which matches them to the registers by
 * position. The flag monitorMode selects the source, and running tells whether a diagnosis is on,
 * also while it is paused for another operation. Code that talks to the controller for something
 * else stops the reading first and starts it again afterwards.
 */
#include "faultdiagnosisdlg.h"

#include "clockdlg.h"
#include "faulthelp.h"
#include "faultlevel.h"
#include "globalstate.h"
#include "plc.h"
#include "plcclockjob.h"
#include "plcdiagnosisjob.h"
#include "plcstorageoperationdlg.h"
#include "simthread.h"
#include "simulateplcstatedlg.h"
#include "userinteraction.h"
#include "textroom.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Level 1 is serious and 2 moderate; any other value gets the icon for minor errors.
QString iconOfLevel(int level)
{
    if (level == 1)
        return QStringLiteral(":/images/error.png");
    if (level == 2)
        return QStringLiteral(":/images/waring.png");
    return QStringLiteral(":/images/promptmessage.png");
}

// Text that is no integer counts as 0, which updateErrorInfoTable takes as no error, so a missing
// or garbled element adds no row of its own.
int number(const QString &text)
{
    bool ok = false;
    const int v = text.toInt(&ok);
    return ok ? v : 0;
}

QLabel *lamp(QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setFixedSize(25, 12);
    return label;
}

} // namespace

QString faultDiagnosisDlg::greenStyle()
{
    return QStringLiteral(
        "QLabel {border:1px solid gray;border-radius:4px;background-color: rgb(204,253,167)}");
}

QString faultDiagnosisDlg::darkStyle()
{
    return QStringLiteral(
        "QLabel {border:1px solid gray;border-radius:4px;background-color: rgb(73,81,74)}");
}

QString faultDiagnosisDlg::redStyle()
{
    return QStringLiteral(
        "QLabel {border:1px solid gray;border-radius:4px;background-color: rgb(250,39,34)}");
}

faultDiagnosisDlg::faultDiagnosisDlg(QWidget *parent)
    : baseDlg(QString(), parent)
{
    setFixedSize(710, 400);
    setWindowTitle(tr("PLC Diagnosis"));

    auto *errorBox = new QGroupBox(tr("Error Info"), this);
    errorBox->setFixedHeight(183);
    auto *currentButton = new QPushButton(tr("Current Error"), errorBox);
    auto *jumpButton = new QPushButton(tr("Error JUMP"), errorBox);
    auto *helpButton = new QPushButton(tr("Error Help"), errorBox);
    auto *buttonRow = new QHBoxLayout;
    buttonRow->addWidget(currentButton);
    buttonRow->addWidget(jumpButton);
    buttonRow->addSpacing(250);
    buttonRow->addWidget(helpButton);

    m_table = new QTableWidget(kRows, 4, errorBox);
    m_table->setFixedSize(520, 118);
    m_table->setHorizontalHeaderLabels(
        {tr("Status"), tr("No."), tr("Error Step"), tr("Current Error")});
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setColumnWidth(0, 55);
    m_table->setColumnWidth(1, 70);
    m_table->setColumnWidth(2, 90);
    tv::ui::widenSectionsToTexts(m_table->horizontalHeader());
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->horizontalHeader()->setFixedHeight(28);
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setDefaultSectionSize(18);
    m_table->setStyleSheet(QStringLiteral(
        "QTableWidget{ background-color: rgb(220, 220, 220); gridline-color : rgb(216, 216, "
        "216);}QTableWidget::item{background-color: rgb(255, 255, 255);}"
        "QTableWidget::item:selected { color: rgb(0, 0, 0); background-color: lightblue;}"));

    auto *iconBox = new QGroupBox(tr("Error Status Icon"), errorBox);
    auto *iconGrid = new QGridLayout(iconBox);
    iconGrid->setContentsMargins(5, 5, 5, 5);
    const QString iconTexts[3] = {tr("Serious error"), tr("Moderate error"), tr("Minor error")};
    for (int i = 0; i < 3; ++i) {
        auto *icon = new QLabel(iconBox);
        icon->setFixedSize(20, 20);
        icon->setScaledContents(true);
        // The legend texts stand in the order of the levels: index 0 belongs to level 1.
        icon->setPixmap(QPixmap(iconOfLevel(i + 1)));
        iconGrid->addWidget(icon, i, 0);
        iconGrid->addWidget(new QLabel(iconTexts[i], iconBox), i, 1);
    }
    // 140 px wide where its title and texts fit, else as wide as they ask.
    iconBox->setFixedSize(qMax(140, iconBox->minimumSizeHint().width()), 120);
    auto *tableRow = new QHBoxLayout;
    tableRow->addWidget(m_table);
    tableRow->addWidget(iconBox);
    auto *errorLayout = new QVBoxLayout(errorBox);
    errorLayout->addLayout(buttonRow);
    errorLayout->addLayout(tableRow);

    // The lamps and action buttons share one parent widget, so that showDiagnosis can hide them
    // together.
    m_controlPanel = new QWidget(this);
    auto *ledBox = new QGroupBox(tr("LED State"), m_controlPanel);
    auto *ledGrid = new QGridLayout(ledBox);
    m_powerLamp = lamp(ledBox);
    m_runLamp = lamp(ledBox);
    m_battLamp = lamp(ledBox);
    m_errorLamp = lamp(ledBox);
    QLabel *lamps[4] = {m_powerLamp, m_runLamp, m_battLamp, m_errorLamp};
    const char *lampNames[4] = {"POWER", "RUN", "BATT", "ERROR"};
    for (int i = 0; i < 4; ++i) {
        ledGrid->addWidget(lamps[i], i, 0);
        ledGrid->addWidget(new QLabel(QLatin1String(lampNames[i]), ledBox), i, 1);
    }
    auto *picture = new QLabel(m_controlPanel);
    picture->setPixmap(QPixmap(QStringLiteral(":/images/PLC_Diagnosis.png")));
    auto *runButton = new QPushButton(tr("Running program"), m_controlPanel);
    auto *stopButton = new QPushButton(tr("Stop program"), m_controlPanel);
    m_ramClearButton = new QPushButton(tr("PLC RAM clear"), m_controlPanel);
    m_timeSetButton = new QPushButton(tr("Time set"), m_controlPanel);
    auto *actions = new QVBoxLayout;
    actions->addWidget(runButton);
    actions->addWidget(stopButton);
    actions->addWidget(m_ramClearButton);
    actions->addWidget(m_timeSetButton);
    auto *panelLayout = new QHBoxLayout(m_controlPanel);
    panelLayout->addWidget(ledBox);
    panelLayout->addWidget(picture);
    panelLayout->addLayout(actions);

    m_startStopButton = new QPushButton(tr("Diagnosis Stop"), this);
    auto *closeButton = new QPushButton(tr("Close"), this);
    auto *bottom = new QHBoxLayout;
    bottom->addSpacing(400);
    bottom->addWidget(m_startStopButton);
    bottom->addWidget(closeButton);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(errorBox);
    layout->addSpacing(8);
    layout->addWidget(m_controlPanel);
    layout->addSpacing(10);
    layout->addLayout(bottom);

    m_powerLamp->setStyleSheet(greenStyle());
    m_runLamp->setStyleSheet(darkStyle());
    m_battLamp->setStyleSheet(darkStyle());
    m_errorLamp->setStyleSheet(darkStyle());

    m_pollTimer = new QTimer(this);
    m_job = new PlcDiagnosisJob(this);
    connect(currentButton, &QPushButton::clicked, this, &faultDiagnosisDlg::onCurBtnSlot);
    connect(jumpButton, &QPushButton::clicked, this, &faultDiagnosisDlg::onJumpBtnSlot);
    connect(helpButton, &QPushButton::clicked, this, &faultDiagnosisDlg::onHelpBtnSlot);
    connect(runButton, &QPushButton::clicked, this, &faultDiagnosisDlg::onRunBtnSlot);
    connect(stopButton, &QPushButton::clicked, this, &faultDiagnosisDlg::onStopBtnSlot);
    connect(m_ramClearButton, &QPushButton::clicked, this, &faultDiagnosisDlg::onRAMClearBtnSlot);
    connect(m_timeSetButton, &QPushButton::clicked, this, &faultDiagnosisDlg::onTimeSetBtnSlot);
    connect(m_pollTimer, &QTimer::timeout, this, &faultDiagnosisDlg::simulaterFaultDiagnosisSlot);
    connect(m_startStopButton, &QPushButton::clicked, this,
            &faultDiagnosisDlg::onDgsStartOrStopBtnSlot);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    connect(m_job, &PlcDiagnosisJob::errorsRead, this, &faultDiagnosisDlg::updateErrorInfoTable);
    // Beside the program the online monitor reads the registers.
    if (specificPLC *plc = specificPLC::instance())
        connect(plc, &PLC::faultDiagnosisData, this, [this](const QStringList &list) {
            // Checked on each arrival, not when connecting, because the same dialog can change
            // between the two modes.
            if (monitorMode)
                updateErrorInfoTable(list);
        });

    if (simulaterThread *sim = simulaterThread::instance()) {
        // Looked up once, while the dialog is built: a simulation started later does not disable
        // these two buttons.
        if (sim->isRunning()) {
            m_ramClearButton->setEnabled(false);
            m_timeSetButton->setEnabled(false);
        }
    }
    initErrorRegisters();
}

faultDiagnosisDlg::~faultDiagnosisDlg() = default;

void faultDiagnosisDlg::initErrorRegisters()
{
    // Kept as a member because it decides both the texts here and how updateErrorInfoTable reads a
    // list.
    m_rz50 = isRZ50Series();
    const bool rz60 = isRZ60();
    struct Entry
    {
        const char *reg;
        int level;
        const char *en;
        const char *zh;
    };
    const char *grammarEn = "Grammar, circuit, arithmetic error";
    const char *grammarZh = "语法、回路、运算错误";
    const Entry entries[] = {
        {"8060", 3, "I/O constitutes an error", "I/O构成错误"},
        {"8061", 1, "PLC hardware error", "PLC硬件错误"},
        {"8062", 3, m_rz50 ? grammarEn : "PC/PP communication error",
         m_rz50 ? grammarZh : "PC/PP通信错误"},
        {"8063", 3, m_rz50 ? grammarEn : "Parallel link, communication adapter error",
         m_rz50 ? grammarZh : "并联链接，通信适配器错误"},
        {"8064", 2, "Parameter error", "参数错误"},
        {"8065", 2, "Syntax error", "语法错误"},
        {"8066", 2, "Ladder diagram error", "回路错误"},
        {"8067", 3, "Operation error", "运算出错"},
        {"8068", 3, "Operation error latch", "运算出错(锁存)"},
        {"8069", 3, "I/O bus check", "I/O 总线检查"},
        {"8070", 3, "The step number (latch) where the operation error occurred",
         "发生运算出错的步编号(锁存)"},
        {"8071", 3, "The step number (latch) where the operation error occurred",
         "发生运算出错的步编号(锁存)"},
        {"8301", 3, "[COM0]Serial communication error", "[COM0]串行通信错误"},
        {"8321", 3, "[COM1]Serial communication error", "[COM1]串行通信错误"},
        {"8341", 3, "[COM2]Serial communication error", "[COM2]串行通信错误"},
        {"8420", 3, "Module bus error", "模块总线错误"},
        {"8461", 3, "EtherCAT error", "EtherCAT错误"},
    };
    registers.clear();
    // Each model takes the first entries of the one table: 17 reach 8461, 16 end at 8420 and 10
    // end at 8069. The index of an entry is also its place in the reading, so an entry inserted in
    // the middle would shift the meaning of those behind it.
    const int count = rz60 ? 17 : (m_rz50 ? 16 : 10);
    for (int i = 0; i < count; ++i) {
        faultRegisterInfo info;
        info.reg = QLatin1String(entries[i].reg);
        info.level = entries[i].level;
        info.textEn = QString::fromUtf8(entries[i].en);
        info.textZh = QString::fromUtf8(entries[i].zh);
        registers.append(info);
    }
}

QString faultDiagnosisDlg::registerText(int index) const
{
    // An index outside the current model's registers gives an empty text. Language 0 is English,
    // any other number Chinese.
    if (index < 0 || index >= registers.size())
        return QString();
    const faultRegisterInfo &r = registers.at(index);
    return currentLanguage() != 0 ? r.textZh : r.textEn;
}

QString faultDiagnosisDlg::runLampStyle() const
{
    // The lamp's state is held only in its style sheet; comparing this text with greenStyle or
    // darkStyle tells whether it is lit.
    return m_runLamp->styleSheet();
}

QString faultDiagnosisDlg::errorLampStyle() const
{
    return m_errorLamp->styleSheet();
}

QString faultDiagnosisDlg::powerLampStyle() const
{
    return m_powerLamp->styleSheet();
}

void faultDiagnosisDlg::beginFullMode()
{
    m_controlPanel->show();
    setFixedHeight(400);
    // Has to be cleared before startDiagnosis, which picks the source by it. Emptying lastList
    // lets the first list be drawn even if it equals the last one seen, for startDiagnosis has
    // cleared the table by then.
    monitorMode = false;
    lastList.clear();
    startDiagnosis();
}

int faultDiagnosisDlg::exec()
{
    // A caller may have begun the full mode already (to run the dialog through the
    // interaction seam); a dialog last shown beside the program switches over here.
    if (!running || monitorMode)
        beginFullMode();
    return baseDlg::exec();
}

void faultDiagnosisDlg::clearTable()
{
    for (int r = 0; r < m_table->rowCount(); ++r)
        m_table->removeCellWidget(r, 0);
    // Clears the cells but keeps the number of rows, which addErrorRow relies on.
    m_table->clearContents();
}

void faultDiagnosisDlg::showDiagnosis()
{
    m_controlPanel->hide();
    setFixedHeight(250);
    // Set before startDiagnosis, so that the online monitor is asked for the registers and neither
    // the job nor the timer is started.
    monitorMode = true;
    lastList.clear();
    startDiagnosis();
    show();
}

void faultDiagnosisDlg::startDiagnosis()
{
    clearTable();
    // The help button finds a register by its stored value, so values from an earlier run must not
    // remain.
    for (faultRegisterInfo &r : registers)
        r.value = 0;
    // Beside the program the dialog starts no reading of its own; it only tells the controller
    // object that the registers are wanted. The lists then arrive through the connection made in
    // the constructor.
    if (monitorMode) {
        running = true;
        if (specificPLC *plc = specificPLC::instance())
            plc->setDiagnosis(true);
        return;
    }
    if (isSimulating()) {
        m_pollTimer->start(1000);
        running = true;
        return;
    }
    m_job->start();
    running = true;
}

void faultDiagnosisDlg::stopDiagnosis()
{
    // Stops the source but leaves running as it is. Callers that only pause test running
    // afterwards to know whether to start again; callers that end the diagnosis clear it
    // themselves.
    if (monitorMode) {
        if (specificPLC *plc = specificPLC::instance())
            plc->setDiagnosis(false);
        lastList.clear();
        return;
    }
    if (isSimulating()) {
        m_pollTimer->stop();
        return;
    }
    m_job->stop();
}

void faultDiagnosisDlg::simulaterFaultDiagnosisSlot()
{
    simulaterThread *sim = simulaterThread::instance();
    if (!sim)
        return;
    QStringList list;
    sim->faultDiagnosisData(list);
    // A list the simulator leaves empty is ignored there, and the table keeps its rows.
    updateErrorInfoTable(list);
}

void faultDiagnosisDlg::updateErrorInfoTable(const QStringList &list)
{
    // A repeated list is skipped, so the rows and the user's selection stay in place while nothing
    // changes. The test of running turns away a list that arrives after the diagnosis has ended.
    if (list.isEmpty() || !running || list == lastList)
        return;
    lastList = list;
    clearTable();
    // Reads any position without a bounds check by the caller; beyond the list it gives an empty
    // text, which number turns into 0.
    const auto element = [&list](int j) {
        return j >= 0 && j < list.size() ? list.at(j) : QString();
    };
    bool error = false;
    // The list may be longer or shorter than the register table; only positions present in both
    // are examined.
    const int end = qMin(registers.size(), list.size());
    for (int j = 0; j < end; ++j) {
        const int v = number(list.at(j));
        faultRegisterInfo &record = registers[j];
        if (!m_rz50) {
            // These two positions are stored without a row. Position 9 serves as the step for the
            // errors at 5 to 7: with 5 at position 7 and 120 at position 9, the row shows code 5,
            // step 120 and the text of 8067.
            if (j == 8 || j == 9) {
                record.value = v;
                continue;
            }
            if (v == 0)
                continue;
            // Comes before the test for a positive value, so a negative one can light the error
            // lamp although it gets no row.
            if (tv::fault::isErrorLevel(record.level))
                error = true;
            if (v > 0) {
                record.value = v;
                const QString step = (j >= 5 && j <= 7) ? element(9) : QString();
                addErrorRow(record.level, v, step, registerText(j));
            }
            continue;
        }
        if (v == 0)
            continue;
        if (tv::fault::isErrorLevel(record.level))
            error = true;
        if (v <= 0)
            continue;
        record.value = v;
        if (j == 0) {
            // In this layout position 0 names the register that holds the error. "8066" selects k
            // = 6, so the level, code and text are those of position 6. A name other than these
            // three adds no row.
            const QString which = element(0);
            int k = -1;
            if (which == QLatin1String("8065"))
                k = 5;
            else if (which == QLatin1String("8066"))
                k = 6;
            else if (which == QLatin1String("8067"))
                k = 7;
            if (k > 0 && k < registers.size()) {
                // The step is split into a low word at position 2 and a high word at 3: 34464 and
                // 1 give 34464 + 65536 = 100000. The sum is done in 64 bits because a high word of
                // 32768 or more would overflow an int.
                const qint64 step = qint64(number(element(2))) + qint64(number(element(3))) * 65536;
                addErrorRow(registers.at(k).level, number(element(k)), QString::number(step),
                            registerText(k));
            }
        } else if (j == 8) {
            // Position 8 has its step in positions 10 and 11, low word first, put together in the
            // same way.
            const qint64 step = qint64(number(element(10))) + qint64(number(element(11))) * 65536;
            addErrorRow(record.level, number(element(8)), QString::number(step), registerText(8));
        } else if (j == 2 || j == 3 || (j >= 5 && j <= 7) || (j >= 9 && j <= 11)) {
            // Positions 2, 3, 10 and 11 are parts of a step and 5 to 7 are shown through position
            // 0, so a row here would repeat them or list a step as an error; 9 gets no row either.
            // Their values were stored above, which lets the help button find the register behind
            // a code.
            continue;
        } else {
            addErrorRow(record.level, v, QString(), registerText(j));
        }
    }
    // The run state is the last but one element, whatever the length of the list. Any text but
    // "1", or a list too short to hold it, leaves the lamp dark.
    const QString runFlag = list.size() >= 2 ? list.at(list.size() - 2) : QString();
    m_runLamp->setStyleSheet(runFlag == QLatin1String("1") ? greenStyle() : darkStyle());
    m_errorLamp->setStyleSheet(error ? redStyle() : darkStyle());
}

void faultDiagnosisDlg::addErrorRow(int level, int code, const QString &step, const QString &text)
{
    // The new row goes on top and the last one is dropped, so the table keeps its size. Registers
    // are visited in rising order, so the highest position ends up first, and when there are more
    // errors than rows the lowest ones fall out.
    m_table->insertRow(0);
    m_table->removeRow(m_table->rowCount() - 1);
    auto *icon = new QLabel;
    icon->setPixmap(QPixmap(iconOfLevel(level)));
    icon->setAlignment(Qt::AlignCenter);
    // The table takes ownership of the widget, and of the items set below, so they need no parent
    // here.
    m_table->setCellWidget(0, 0, icon);
    const auto centred = [](const QString &t) {
        auto *item = new QTableWidgetItem(t);
        item->setTextAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        return item;
    };
    m_table->setItem(0, 1, centred(QString::number(code)));
    bool ok = false;
    const qint64 stepValue = step.isEmpty() ? 0 : step.toLongLong(&ok);
    // An empty step still gets an empty cell, while a negative or unreadable one gets no item at
    // all. onJumpBtnSlot does nothing in either case.
    if (step.isEmpty() || (ok && stepValue >= 0))
        m_table->setItem(0, 2, centred(step));
    m_table->setItem(0, 3, centred(text));
}

void faultDiagnosisDlg::onCurBtnSlot() {}

void faultDiagnosisDlg::onJumpBtnSlot()
{
    // Without a selected row the top one is used, here and in onHelpBtnSlot.
    const int row = m_table->currentRow() < 0 ? 0 : m_table->currentRow();
    const QTableWidgetItem *item = m_table->item(row, 2);
    if (!item || item->text().isEmpty())
        return;
    bool ok = false;
    // A step above 2147483647 does not fit an int; toInt then reports failure and no jump is sent.
    const int step = item->text().toInt(&ok);
    if (ok && step >= 0)
        emit jumpToFault(step);
}

void faultDiagnosisDlg::onHelpBtnSlot()
{
    const int row = m_table->currentRow() < 0 ? 0 : m_table->currentRow();
    const QTableWidgetItem *codeItem = m_table->item(row, 1);
    if (!codeItem)
        return;
    const int code = codeItem->text().toInt();
    const QTableWidgetItem *textItem = m_table->item(row, 3);
    const QString text = textItem ? textItem->text() : QString();
    QString reg;
    for (const faultRegisterInfo &r : qAsConst(registers)) {
        // The table holds only the code, so the register is found by its stored value, and the
        // first match in register order is taken. Without a match the help opens with an empty
        // register name.
        if (r.value == code) {
            reg = r.reg;
            break;
        }
    }
    faultHelp help(reg, text, code, this);
    tv::ui::execDialog(&help);
}

void faultDiagnosisDlg::runOrStop(bool run)
{
    // Paused before the question, so that the mode change does not run beside the reading.
    if (running)
        stopDiagnosis();
    const QString question =
        run ? tr("Perform the Run operations?") : tr("Perform the Stop operations?");
    // No is the default button, so pressing Enter by habit does not change the controller's mode.
    const int answer = tv::ui::warning(this, tr("Tip"), question,
                                       tv::UserInteraction::Yes | tv::UserInteraction::No,
                                       tv::UserInteraction::No);
    if (answer == tv::UserInteraction::Yes) {
        // In a simulation the change goes through the simulator's panel, if one is open, and the
        // controller is not addressed.
        if (isSimulating()) {
            if (simulatePLCStateDlg *panel = simulatePLCStateDlg::current())
                panel->checkRunStopButton(run);
        } else if (PlcModeJob::switchTo(run).isOk()) {
            tv::ui::information(this, tr("Success"), tr("Operation execution success!"),
                                tv::UserInteraction::Yes);
        }
    } else {
        // Declined: the reading stays paused while the diagnosis counts as running.
        return;
    }
    if (running)
        startDiagnosis();
}

void faultDiagnosisDlg::onRunBtnSlot()
{
    runOrStop(true);
}

void faultDiagnosisDlg::onStopBtnSlot()
{
    runOrStop(false);
}

void faultDiagnosisDlg::onRAMClearBtnSlot()
{
    if (running)
        stopDiagnosis();
    {
        // The inner block destroys the storage dialog before the reading starts again.
        PLCStorageOperationDlg dlg(this);
        tv::ui::execDialog(&dlg);
    }
    if (running)
        startDiagnosis();
}

void faultDiagnosisDlg::onTimeSetBtnSlot()
{
    if (running)
        stopDiagnosis();
    // Asked before the clock dialog is created, because its constructor already sends a read to
    // the controller. The reading resumes below whether or not access was given.
    const PlcJobResult access = PlcClockJob::checkClockAccess();
    if (!access.isOk()) {
        tv::ui::warning(this, access.title(), access.message(), tv::UserInteraction::Yes);
    } else {
        clockDlg dlg(this);
        tv::ui::execDialog(&dlg);
    }
    if (running)
        startDiagnosis();
}

void faultDiagnosisDlg::onDgsStartOrStopBtnSlot()
{
    if (running) {
        stopDiagnosis();
        // Cleared only after stopDiagnosis, which does not do it; from here on a list that still
        // arrives is turned away and cannot refill the emptied table or light the lamps.
        running = false;
        m_startStopButton->setText(tr("Diagnosis Start"));
        clearTable();
        for (QLabel *l : {m_powerLamp, m_runLamp, m_battLamp, m_errorLamp})
            l->setStyleSheet(darkStyle());
        return;
    }
    startDiagnosis();
    m_startStopButton->setText(tr("Diagnosis Stop"));
    m_powerLamp->setStyleSheet(greenStyle());
}

void faultDiagnosisDlg::done(int result)
{
    if (running)
        stopDiagnosis();
    // With the flag cleared, a close event that follows does not stop the reading a second time.
    running = false;
    baseDlg::done(result);
}

void faultDiagnosisDlg::closeEvent(QCloseEvent *event)
{
    // This handler accepts the event itself and does not pass it to baseDlg, so it cannot count on
    // done being called and has to end the reading here too.
    if (running)
        stopDiagnosis();
    running = false;
    event->accept();
}
