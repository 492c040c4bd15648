/*
 * Two read-only dialogs that show what a controller reports about itself. In lookMessageDlg the
 * data runs from readPlcInfo, which asks a PlcInformationJob, through onReadData, which checks the
 * shape of the answer, to setValue, which decodes it into the fields. The fields are found by
 * position, so the order in which the constructor builds them is part of that path. BDBoardInfoDlg
 * reads nothing itself: its caller hands showBoardInfo the texts to display.
 */
#include "lookmessagedlg.h"

#include "plcadminjobs.h"
#include "userinteraction.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

lookMessageDlg::lookMessageDlg(QWidget *parent)
    : baseDlg(QObject::tr("LookMessage"), parent)
{
    auto *grid = new QGridLayout(this);
    // The macro only marks the texts for translation; tr() in the loop translates them. setValue
    // addresses the fields by index, so a label that is moved or inserted here needs the same
    // change there.
    const char *const labels[] = {QT_TRANSLATE_NOOP("QObject", "PLC Type:"),
                                  QT_TRANSLATE_NOOP("QObject", "Points:"),
                                  QT_TRANSLATE_NOOP("QObject", "X Input:"),
                                  QT_TRANSLATE_NOOP("QObject", "Y Output:"),
                                  QT_TRANSLATE_NOOP("QObject", "System Version:"),
                                  QT_TRANSLATE_NOOP("QObject", "Memory Capacity:"),
                                  QT_TRANSLATE_NOOP("QObject", "TF Card Size:"),
                                  QT_TRANSLATE_NOOP("QObject", "Company:"),
                                  QT_TRANSLATE_NOOP("QObject", "Series:")};
    int row = 0;
    for (const char *label : labels) {
        auto *field = new QLineEdit(this);
        field->setReadOnly(true);
        field->setEnabled(false);
        field->setFixedHeight(20);
        grid->addWidget(new QLabel(QObject::tr(label), this), row, 0);
        grid->addWidget(field, row, 1);
        m_fields << field;
        ++row;
    }
}

lookMessageDlg::~lookMessageDlg() = default;

void lookMessageDlg::readPlcInfo()
{
    // The job is made on the first read and kept, so answered is connected once and a repeated
    // read does not fill the fields twice.
    if (!m_job) {
        m_job = new PlcInformationJob(this);
        connect(m_job, &PlcInformationJob::answered, this, &lookMessageDlg::onReadData);
    }
    m_job->read();
}

void lookMessageDlg::onReadData(QStringList list)
{
    // The entry in front is not part of the values and is dropped, so an answer of seven entries
    // passes the check below and one of six is refused. removeFirst must not run on an empty list.
    if (!list.isEmpty())
        list.removeFirst();
    if (list.size() != 6) {
        tv::ui::warning(this, QObject::tr("Warnning"), QObject::tr("Read Failed."),
                        tv::UserInteraction::Yes);
        return;
    }
    setValue(list);
}

void lookMessageDlg::setValue(const QStringList &values)
{
    PlcInformation info;
    // Values that do not decode leave the fields as they were.
    if (!PlcInformationJob::decode(values, info))
        return;
    m_fields.at(0)->setText(info.model);
    m_fields.at(1)->setText(QString::number(info.points));
    m_fields.at(2)->setText(QString::number(info.inputs));
    m_fields.at(3)->setText(QString::number(info.outputs));
    m_fields.at(4)->setText(info.version);
    m_fields.at(5)->setText(info.memory);
}

// ---- board information

BDBoardInfoDlg::BDBoardInfoDlg(QWidget *parent)
    : baseDlg(QObject::tr("BD Board Info"), parent)
    , m_type(new QLineEdit(this))
    , m_version(new QLineEdit(this))
{
    m_type->setEnabled(false);
    m_version->setEnabled(false);
    auto *layout = new QVBoxLayout(this);
    auto *typeRow = new QHBoxLayout;
    typeRow->addWidget(new QLabel(QObject::tr("Type"), this));
    typeRow->addWidget(m_type);
    auto *versionRow = new QHBoxLayout;
    versionRow->addWidget(new QLabel(QObject::tr("Version"), this));
    versionRow->addWidget(m_version);
    layout->addLayout(typeRow);
    layout->addLayout(versionRow);
    layout->addWidget(new QGroupBox(QObject::tr("Detailed"), this));
}

BDBoardInfoDlg::~BDBoardInfoDlg() = default;

void BDBoardInfoDlg::showBoardInfo(const QStringList &info)
{
    static const char *const types[] = {
        QT_TRANSLATE_NOOP("QObject", "IO expansion board"),
        QT_TRANSLATE_NOOP("QObject", "Analog expansion plate"),
        QT_TRANSLATE_NOOP("QObject", "CAN expansion board"),
        QT_TRANSLATE_NOOP("QObject", "SPI expansion board"),
        QT_TRANSLATE_NOOP("QObject", "Communication extension board")};
    bool ok = false;
    const uint code = info.value(0).toUInt(&ok);
    // Codes count from 1 and the table from 0: "3" picks types[2], the CAN expansion board. A
    // missing entry, a text that is no number, 0 or 6 shows an empty type.
    m_type->setText(ok && code >= 1 && code <= 5 ? QObject::tr(types[code - 1]) : QString());
    m_version->setText(info.value(1));
}
