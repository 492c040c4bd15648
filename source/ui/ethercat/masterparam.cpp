#include "masterparam.h"

#include "ecatstate.h"
#include "textroom.h"
#include "ui_masterparam.h"

#include <QIntValidator>

namespace {
// 0 to 100: QIntValidator lets "150" through as intermediate input, and every keystroke
// of the offset is applied at once, so a value above the range is refused outright.
class PercentValidator : public QIntValidator
{
public:
    explicit PercentValidator(QObject *parent)
        : QIntValidator(0, 100, parent)
    {}
    State validate(QString &input, int &pos) const override
    {
        const State state = QIntValidator::validate(input, pos);
        bool ok = false;
        const int value = input.toInt(&ok);
        if (state == Intermediate && ok && value > top())
            return Invalid;
        return state;
    }
};

// AssignActivate #x300 and #x330 are the DC-synchronous modes; the text after "#x"
// is read as a decimal number, so "#x0300" counts as well.
bool isDcSynchronous(const EsiOpMode &mode)
{
    const int value = mode.assignActivate.mid(2).toInt();
    return value == 300 || value == 330;
}

template <typename Write>
void forEachDcOpMode(Write write)
{
    for (EtherCATInfo &slave : ecatSlaveList) {
        if (slave.devices.size() < 2)
            continue;
        QList<EsiOpMode> &modes = slave.devices[1].opModes;
        for (int m = 1; m < modes.size(); ++m) {
            if (isDcSynchronous(modes.at(m)))
                write(modes[m]);
        }
    }
}
} // namespace

masterparam::masterparam(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui_masterparam)
{
    ui->setupUi(this);
    ui->lineEdit->setValidator(new PercentValidator(ui->lineEdit));
    // The clock choices are long sentences: the page never squeezes them.
    tv::ui::setFittingMinimumWidth(ui->radioButton_dcMasterShift, 0);
    tv::ui::setFittingMinimumWidth(ui->radioButton_dcBusShift, 0);
    setWindowFlags(Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    hide();
}

masterparam::~masterparam()
{
    delete ui;
    ecatCycleTime = 1000;
}

void masterparam::showMaster(const QString &masterName, const QString &referDcSlave)
{
    ui->lineEdit_masterName->setText(masterName);
    ui->lineEdit_masterName->setCursorPosition(1);
    ui->lineEdit_referDcSlave->setText(referDcSlave);
    ui->lineEdit_referDcSlave->setCursorPosition(1);
    ui->lineEdit_macAddress->setText(QStringLiteral("FF:FF:FF:FF:FF:FF"));
    ui->lineEdit->setText(QString::number(ecatCycleOffset));
    showClockMode();
}

void masterparam::showClockMode()
{
    // The buttons show the mode the network holds, not the form's default.
    ui->radioButton_dcMasterShift->setChecked(ecatDcMode == 1);
    ui->radioButton_dcBusShift->setChecked(ecatDcMode != 1);
}

void masterparam::loadClockMode(const QString &cmd)
{
    bool ok = false;
    const int mode = cmd.trimmed().toInt(&ok);
    if (ok && (mode == 1 || mode == 2))
        ecatDcMode = mode;
    showClockMode();
}

void masterparam::loadMasterSettings(const EtherCATInfo_RENI &saved)
{
    // A period the list does not offer (a file written elsewhere) is added and shown:
    // selecting nothing would push a cycle of 0 into every drive. A text that is no
    // period keeps the current one.
    QComboBox *periods = ui->comboBox_cyclicTime;
    bool ok = false;
    const int cycle = saved.cycleTime.trimmed().toInt(&ok);
    if (ok && cycle > 0) {
        const QString text = QString::number(cycle);
        int index = periods->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (index < 0) {
            periods->addItem(text);
            index = periods->count() - 1;
        }
        periods->setCurrentIndex(index);
    }
    // An offset missing or out of range keeps the current one: an empty field would
    // push an offset of 0 into every drive.
    const int offset = saved.cycleOffset.trimmed().toInt(&ok);
    if (ok && offset >= 0 && offset <= 100)
        ui->lineEdit->setText(QString::number(offset));
}

void masterparam::updateSlavesCycleTime()
{
    const QString cycle = QString::number(ecatCycleTime);
    forEachDcOpMode([&](EsiOpMode &mode) { mode.cycleTimeSync0 = cycle; });
}

void masterparam::updateSlavesCycleOffset()
{
    const QString offset = QString::number(ecatCycleOffset);
    forEachDcOpMode([&](EsiOpMode &mode) { mode.shiftTimeSync0 = offset; });
}

void masterparam::on_comboBox_cyclicTime_currentIndexChanged(const QString &text)
{
    ecatCycleTime = text.toInt();
    updateSlavesCycleTime();
    ecatModified = true;
}

void masterparam::on_radioButton_dcMasterShift_clicked()
{
    // Either choice is a change of the network that a save must keep.
    ecatDcMode = 1;
    ecatModified = true;
}

void masterparam::on_radioButton_dcBusShift_clicked()
{
    ecatDcMode = 2;
    ecatModified = true;
}

void masterparam::on_lineEdit_textChanged(const QString &text)
{
    ecatCycleOffset = text.toInt();
    updateSlavesCycleOffset();
    ecatModified = true;
}
