/*
 * Edits the controller's system parameters: memory capacity and its comment share, latch ranges
 * and the run input. The record lives in specificPLC; loadRecord copies it into m_synced and the
 * controls, while shown() and storeParameters take the controls' values back to it. Saving,
 * comparing and the latch getters read the controls, not the record, so the controls have to match
 * it whenever no edit is in progress; exec, reject and followStoredRecord see to that. Setting a
 * control from code runs the same slots as typing, which makes the order of the assignments
 * matter.
 */
#include "systemparameterdlg.h"

#include "ui_systemparameterdlg.h"

#include "controllerversion.h"
#include "globalstate.h"
#include "plc.h"
#include "project.h"
#include "softcomponentarea.h"
#include "userinteraction.h"

#include <QMessageBox>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QValidator>

#include <spdlog/spdlog.h>

namespace {

// A widget placed by coordinates grows to what its text needs; the placed widgets holding
// it grow with it, and the page a tab widget shows asks for the room as its minimum.
void growPlaced(QWidget *w)
{
    // Sizes only grow here: expandedTo keeps the larger of the present and the needed extent.
    w->resize(w->size().expandedTo(w->sizeHint()));
    QWidget *child = w;
    // The climb ends at the first parent that has a layout, since that layout sets the sizes of
    // its children itself.
    for (QWidget *p = w->parentWidget(); p && !p->layout(); child = p, p = p->parentWidget()) {
        // Leaves a margin of 10 at the right and 6 at the bottom: a child ending at 190 and 94
        // asks for 200 by 100.
        const QSize need(child->geometry().right() + 10, child->geometry().bottom() + 6);
        // A stacked widget sizes its pages itself and would undo a resize, so the page states its
        // need as a minimum size and the climb stops.
        if (qobject_cast<QStackedWidget *>(p->parentWidget())) {
            p->setMinimumSize(p->minimumSize().expandedTo(need));
            break;
        }
        p->resize(p->size().expandedTo(need));
    }
}

// Indexed by the position of the capacity in the combo box. The macro only marks the texts for
// translation; tr() translates them where they are used.
const char *const kChunkLabels[sysparam::kCapacityStepCount] = {
    QT_TRANSLATE_NOOP("SystemParameterDlg", "Chunk (0~3)Chunk"),
    QT_TRANSLATE_NOOP("SystemParameterDlg", "Chunk (0~7)Chunk"),
    QT_TRANSLATE_NOOP("SystemParameterDlg", "Chunk (0~15)Chunk"),
    QT_TRANSLATE_NOOP("SystemParameterDlg", "Chunk (0~31)Chunk"),
    QT_TRANSLATE_NOOP("SystemParameterDlg", "Chunk (0~63)Chunk"),
    QT_TRANSLATE_NOOP("SystemParameterDlg", "Chunk (0~127)Chunk"),
    QT_TRANSLATE_NOOP("SystemParameterDlg", "Chunk (0~255)Chunk")};

// Whole numbers from 0 to the capacity step's maximum of comment blocks: a digit that
// would go beyond it is refused as it is typed.
class ChunkValidator : public QValidator
{
public:
    ChunkValidator(int maximum, QObject *parent)
        : QValidator(parent)
        , m_maximum(maximum)
    {}
    State validate(QString &input, int &) const override
    {
        // An empty field has to be tolerated, or the last digit could not be deleted to type
        // another number.
        if (input.isEmpty())
            return Intermediate;
        bool ok = false;
        const int value = input.toInt(&ok);
        // toInt also accepts a sign or surrounding spaces, so "+5" is turned away by this check
        // and not by the conversion.
        for (const QChar c : qAsConst(input))
            if (!c.isDigit())
                return Invalid;
        // With a maximum of 15, "1" is accepted and "16" is refused, so the 6 never appears. A
        // number too large for int leaves ok false and is refused as well.
        return ok && value <= m_maximum ? Acceptable : Invalid;
    }

private:
    int m_maximum;
};

// Gives an empty code when there is no controller object, so callers need no null check of their
// own.
QString modelCode()
{
    const specificPLC *plc = specificPLC::instance();
    return plc ? plc->getModel() : QString();
}

} // namespace

SystemParameterDlg::SystemParameterDlg(QWidget *parent)
    : baseDlg(tr("System Parameter"), parent)
    , ui(new Ui_SystemParameterDlg)
{
    ui->setupUi(this);
    retranslateUi();
    // The areas have to be fetched before initControls, whose call of restoreDefaultsSlot looks
    // them up for the latch ranges.
    if (const specificPLC *plc = specificPLC::instance())
        plc->latchAreas(latchAreaList);
    initControls();
    resize(533, 434);
    ui->enterPushButton->setFixedSize(80, 30);
    ui->cancelPushButton->setFixedSize(80, 30);
    ui->defaultPushButton->setFixedHeight(30);
}

SystemParameterDlg::~SystemParameterDlg()
{
    // Only the form object is freed here; the areas in latchAreaList are not deleted by the
    // dialog.
    delete ui;
}

bool SystemParameterDlg::isRZ50Series() const
{
    return tv::ControllerModel(modelCode()).isRZ50Series();
}

void SystemParameterDlg::initControls()
{
    const tv::ControllerModel model(modelCode());
    // The capacities are added before the index signal is connected, so filling the list does not
    // run currentPitchOnSlot.
    if (const specificPLC *plc = specificPLC::instance()) {
        for (qint32 capacity : plc->capacityChoices())
            ui->capacityComboBox->addItem(QString::number(capacity));
    }
    ui->stepLineEdit->setEnabled(false);
    const bool largeMemory = model.is("RZ60") || model.isRZ50Series();
    // On these models the comment share does not apply: its fields are hidden, the step count is a
    // fixed text and the two slots that would recalculate it are not connected.
    if (largeMemory) {
        for (QWidget *w :
             {static_cast<QWidget *>(ui->chunkLineEdit), static_cast<QWidget *>(ui->chunkLabel),
              static_cast<QWidget *>(ui->dotLineEdit), static_cast<QWidget *>(ui->dotLabel)})
            w->hide();
        ui->stepLineEdit->setText(model.is("RZ60") ? QStringLiteral("4096000")
                                                   : QStringLiteral("1024000"));
        ui->annLabel->move(20, 30);
    } else {
        connect(ui->capacityComboBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
                &SystemParameterDlg::currentPitchOnSlot);
        connect(ui->chunkLineEdit, &QLineEdit::textChanged, this,
                &SystemParameterDlg::currentChunkSlot);
        ui->chunkLineEdit->setText(QStringLiteral("0"));
    }
    // The latch grid needs more room than the other pages in English.
    if (currentLanguage() != 1)
        connect(ui->tabWidget, &QTabWidget::currentChanged, this,
                &SystemParameterDlg::onTabChanged);
    connect(ui->defaultPushButton, &QPushButton::clicked, this,
            &SystemParameterDlg::restoreDefaultsSlot);
    ui->runInComboBox->addItems(sysparam::runInputItems());
    connect(ui->cancelPushButton, &QPushButton::clicked, this, &SystemParameterDlg::reject);
    connect(ui->enterPushButton, &QPushButton::clicked, this, &SystemParameterDlg::confirmSlot);
    ui->tabWidget->setCurrentIndex(0);
    // The ranges and defaults of the model, then the record the project holds (its
    // section file, or the defaults when there is none).
    restoreDefaultsSlot();
    // A spin box clamps a value to its range, so the record can only be shown after
    // restoreDefaultsSlot has set the model's ranges.
    loadRecord();
    ui->fixKeepRang_2->setText(QStringLiteral("1024~7679"));
    ui->fixKeepRang_3->setText(QStringLiteral("1000~4095"));
    ui->fixKeepRang_4->setText(QStringLiteral("246~255"));
    ui->fixKeepRang_5->setText(QStringLiteral("512~7999"));
    // As wide as its longest capacity drawn unshortened: the drop-down shortens by the
    // text's advance, wider than the ink its own hint measures.
    QComboBox *capacity = ui->capacityComboBox;
    int widest = 0;
    for (int i = 0; i < capacity->count(); ++i)
        widest = qMax(widest, capacity->fontMetrics().horizontalAdvance(capacity->itemText(i)));
    QStyleOptionComboBox opt;
    opt.initFrom(capacity);
    const QSize room = capacity->style()->sizeFromContents(
        QStyle::CT_ComboBox, &opt, QSize(widest, capacity->fontMetrics().height()), capacity);
    // Never narrower than the form made it; growPlaced then widens the containers around it.
    capacity->resize(qMax(capacity->width(), room.width()), capacity->height());
    growPlaced(capacity);
}

void SystemParameterDlg::retranslateUi()
{
    setWindowTitle(tr("System Parameter"));
    ui->tabWidget->setTabText(0, tr("Memory Capacity Setting"));
    ui->tabWidget->setTabText(1, tr("Drop the power saving range"));
    ui->tabWidget->setTabText(2, tr("System"));
    ui->groupBox->setTitle(tr("Memory Capacity"));
    ui->groupBox_2->setTitle(tr("Annotation Capacity"));
    ui->groupBox_3->setTitle(tr("Pargram Capacity"));
    ui->groupBox_5->setTitle(tr("RunInput"));
    ui->dotLabel->setText(tr("Dot"));
    const bool rz50 = isRZ50Series();
    ui->stepLabel->setText(rz50 ? tr("Byte") : tr("Step"));
    ui->annLabel->setText(
        rz50 ? tr("[Note]\nThe maximum annotation capacity is 320KB\n(component annotation "
                  "download length < = 32 bytes, \nmore than partial automatic truncation)")
             : tr("[Note]\n1 piece = 500 steps = 50 points = 25 component comments\n(component "
                  "annotation download length < = 32 bytes, \nmore than partial automatic "
                  "truncation)"));
    // The index is -1 while the box is empty, as on the first call from the constructor when no
    // capacity has been added; the first label then stands in.
    const int index = ui->capacityComboBox->currentIndex();
    ui->chunkLabel->setText(
        tr(kChunkLabels[index >= 0 && index < sysparam::kCapacityStepCount ? index : 0]));
    ui->titleLabel->setText(tr("Element Type"));
    ui->lacthesStartLabel->setText(tr("Lock Starting Address"));
    ui->latchesEndLabel->setText(tr("Lock End Address"));
    ui->setRangLabel->setText(tr("Set Rang"));
    ui->fixKeepRang->setText(tr("Fix drop the power saving range"));
    ui->regMLabel->setText(tr("Auxiliary register M element"));
    ui->regSLabel->setText(tr("Status register S element"));
    ui->regTLabel->setText(tr("Timer T element"));
    ui->regC16Label->setText(tr("The timer C(16Bit)"));
    ui->regC32Label->setText(tr("The timer C(32Bit)"));
    ui->regDLabel->setText(tr("Data register D element"));
    ui->defaultPushButton->setText(tr("Restore Defaults"));
    ui->enterPushButton->setText(tr("Confirm"));
    ui->cancelPushButton->setText(tr("Cancel"));
    // These labels are placed by coordinates, so a longer text in another language would be cut
    // off if they did not grow.
    for (QWidget *w : {static_cast<QWidget *>(ui->annLabel), static_cast<QWidget *>(ui->chunkLabel),
                       static_cast<QWidget *>(ui->dotLabel), static_cast<QWidget *>(ui->stepLabel)})
        growPlaced(w);
}

// Start and end boxes alternate in the order M, S, C16, C32, D: row 2 has its start at index 4 and
// its end at 5. Latch values, rows and range labels are used in the same order elsewhere in this
// class. The index is not checked, so callers stay below 2 * kLatchRowCount.
QSpinBox *SystemParameterDlg::latchBox(int index) const
{
    QSpinBox *const boxes[2 * sysparam::kLatchRowCount] = {
        ui->regMStartSpinBox,   ui->regMEndSpinBox,   ui->regSStartSpinBox,   ui->regSEndSpinBox,
        ui->regC16StartSpinBox, ui->regC16EndSpinBox, ui->regC32StartSpinBox, ui->regC32EndSpinBox,
        ui->regDStartSpinBox,   ui->regDEndSpinBox};
    return boxes[index];
}

// Name and first address both have to match, which tells apart areas of the same name that start
// at different addresses. A null result means the model has no such area.
SoftComponentArea *SystemParameterDlg::findLatchArea(const QString &area, qint64 firstAddress) const
{
    for (SoftComponentArea *a : latchAreaList) {
        if (a->areaName() == area && a->firstAddress() == firstAddress)
            return a;
    }
    return nullptr;
}

void SystemParameterDlg::currentPitchOnSlot(int index)
{
    // The old count may exceed the new capacity's maximum, so the comment share starts again from
    // 0.
    ui->chunkLineEdit->setText(QStringLiteral("0"));
    ui->dotLineEdit->setText(QStringLiteral("0"));
    // A negative maximum marks an index without a capacity step, such as -1 after the box was
    // cleared.
    const int maximum = sysparam::chunkMaximum(index);
    if (maximum < 0)
        return;
    ui->chunkLabel->setText(tr(kChunkLabels[index]));
    growPlaced(ui->chunkLabel);
    // The previous validator belongs to the dialog and would otherwise stay in memory until the
    // dialog goes.
    delete m_chunkValidator;
    m_chunkValidator = new ChunkValidator(maximum, this);
    ui->chunkLineEdit->setValidator(m_chunkValidator);
    // Set explicitly because a count that was already 0 emits no textChanged, and currentChunkSlot
    // would not have updated the steps.
    ui->stepLineEdit->setText(QString::number(sysparam::capacityOfIndex(index)));
}

// Divides the chosen capacity between comments and program. It runs for changes made by code too,
// so a caller that wants other points or steps has to set them after the count.
void SystemParameterDlg::currentChunkSlot(const QString &text)
{
    const int index = ui->capacityComboBox->currentIndex();
    if (sysparam::chunkMaximum(index) < 0)
        return;
    // An empty field converts to 0 and so counts as no comment blocks.
    const sysparam::ChunkShare share = sysparam::chunkShare(
        index, ui->capacityComboBox->currentText().toInt(), text.trimmed().toInt());
    ui->dotLineEdit->setText(QString::number(share.points));
    ui->stepLineEdit->setText(QString::number(share.steps));
}

void SystemParameterDlg::restoreDefaultsSlot()
{
    const int count = ui->capacityComboBox->count();
    // The default is the first capacity for the RZ50 series and the last one for other models.
    // With an empty list count - 1 is -1, which selects nothing.
    ui->capacityComboBox->setCurrentIndex(isRZ50Series() ? 0 : count - 1);
    QLabel *const rangeLabels[sysparam::kLatchRowCount] = {
        ui->mRangLabel, ui->sRangLabel, ui->c16RangLabel, ui->c32RangLabel, ui->dRangLabel};
    for (int row = 0; row < sysparam::kLatchRowCount; ++row) {
        const sysparam::LatchRow &r = sysparam::latchRow(row);
        const SoftComponentArea *area = findLatchArea(QLatin1String(r.area), r.first);
        // A row whose area the model lacks keeps its boxes and label unchanged.
        if (!area)
            continue;
        QSpinBox *start = latchBox(2 * row);
        QSpinBox *end = latchBox(2 * row + 1);
        // The range goes in before the value, which would otherwise be clamped to the old range.
        for (QSpinBox *box : {start, end})
            box->setRange(area->latchMinimum(), area->latchMaximum());
        start->setValue(area->defaultLatchStart());
        end->setValue(area->defaultLatchEnd());
        rangeLabels[row]->setText(
            QStringLiteral("%1~%2").arg(area->latchMinimum()).arg(area->latchMaximum()));
    }
}

void SystemParameterDlg::onTabChanged(int index)
{
    const bool wide = index == 1;
    // Only the tab at index 1, with the latch ranges, gets the wide form; the fixed widths of
    // dialog, tabs and group box change together so that they keep fitting into each other.
    setFixedWidth(wide ? 750 : 520);
    ui->tabWidget->setFixedWidth(wide ? 730 : 500);
    ui->groupBox_4->setFixedWidth(wide ? 720 : 490);
}

void SystemParameterDlg::confirmSlot()
{
    // The typed values pass the check a stored file passes at project open.
    const sysparam::Shown values = shown();
    const specificPLC *plc = specificPLC::instance();
    // Without a controller object there are no bounds to check against, and only the order of the
    // latch ranges below is tested.
    const QList<sysparam::Problem> problems =
        plc ? sysparam::problemsOf(sysparam::sectionTexts(sysparam::recordOf(values),
                                                          ui->capacityComboBox->count() > 0),
                                   plc->systemParameterBounds())
            : QList<sysparam::Problem>();
    // Reported ahead of the other problems, so that a start above its end gets this specific
    // message. Start 600 with end 500 stops here and nothing is stored.
    if (sysparam::firstInvertedLatchRow(values.latch) >= 0) {
        tv::ui::warning(this, tr("Warning"),
                        tr("The end value of the latch range is set to a value\n less than the "
                           "starting value.\nPlease keep the start value <= end value."),
                        QMessageBox::Yes);
        return;
    }
    if (!problems.isEmpty()) {
        tv::ui::warning(this, tr("Warning"), problems.first().message, QMessageBox::Yes);
        return;
    }
    storeParameters();
    accept();
}

sysparam::Shown SystemParameterDlg::shown() const
{
    sysparam::Shown s;
    s.capacity = ui->capacityComboBox->currentText();
    s.chunks = ui->chunkLineEdit->text();
    s.points = ui->dotLineEdit->text();
    s.steps = ui->stepLineEdit->text();
    for (int i = 0; i < 2 * sysparam::kLatchRowCount; ++i)
        s.latch[size_t(i)] = latchBox(i)->value();
    s.runInput = ui->runInComboBox->currentText();
    return s;
}

void SystemParameterDlg::storeParameters()
{
    // m_synced is updated together with the controller's record; followStoredRecord compares the
    // two to notice a change made elsewhere.
    m_synced = sysparam::recordOf(shown());
    if (specificPLC *plc = specificPLC::instance())
        plc->setSystemParameter(m_synced);
}

// Order matters: choosing the capacity resets the comment share and setting the count recalculates
// points and steps, so those two are written after both.
void SystemParameterDlg::showRecord(const SystemParameter &p)
{
    const int capacity = ui->capacityComboBox->findText(QString::number(p.capacity));
    // A capacity missing from the list leaves the current choice in place.
    if (capacity >= 0)
        ui->capacityComboBox->setCurrentIndex(capacity);
    // Each text runs the comment rules; the record's own texts stand at the end.
    ui->chunkLineEdit->setText(QString::number(p.chunkCount));
    ui->dotLineEdit->setText(QString::number(p.commentPoints));
    ui->stepLineEdit->setText(QString::number(p.programSteps));
    for (int row = 0; row < LatchRangeTable::EntryCount; ++row) {
        latchBox(2 * row)->setValue(p.latchRanges[row].latchStart);
        latchBox(2 * row + 1)->setValue(p.latchRanges[row].latchEnd);
    }
    const int run = ui->runInComboBox->findText(p.runInput);
    if (run >= 0)
        ui->runInComboBox->setCurrentIndex(run);
}

void SystemParameterDlg::loadRecord()
{
    const specificPLC *plc = specificPLC::instance();
    if (!plc)
        return;
    plc->getSystemParameter(m_synced);
    showRecord(m_synced);
}

// The record may have changed since the dialog was last shown, so the controls are refilled before
// it opens.
int SystemParameterDlg::exec()
{
    loadRecord();
    return baseDlg::exec();
}

// Puts the stored record back into the controls before closing; sectionTexts and latchRangeValues
// would otherwise pick up the cancelled edit.
void SystemParameterDlg::reject()
{
    loadRecord();
    baseDlg::reject();
}

QString SystemParameterDlg::capacityText() const
{
    return ui->capacityComboBox->currentText();
}

QList<int> SystemParameterDlg::latchRangeValues() const
{
    QList<int> values;
    for (int i = 0; i < 2 * sysparam::kLatchRowCount; ++i)
        values << latchBox(i)->value();
    return values;
}

void SystemParameterDlg::setParameterList(const QStringList &list)
{
    // The present values serve as the base into which takeControllerList puts the controller's
    // list.
    SystemParameter p = sysparam::recordOf(shown());
    QList<qint32> choices;
    for (int i = 0; i < ui->capacityComboBox->count(); ++i)
        choices << ui->capacityComboBox->itemText(i).toInt();
    sysparam::takeControllerList(p, list, choices, isRZ50Series());
    showRecord(p);
    // Stores what the controls hold after showing the record, so a latch value outside its box's
    // range is stored as clamped.
    storeParameters();
}

bool SystemParameterDlg::compareWithList(const QStringList &list) const
{
    // Compares the values on display, which during an edit may differ from the stored record.
    return sysparam::matchesControllerList(sysparam::recordOf(shown()), list, isRZ50Series());
}

// Sets the capacity choices by the project's model: one fixed capacity for the large models,
// otherwise the list made by adaptSmallCapacityChoices.
void SystemParameterDlg::addLargeCapacityChoice()
{
    QString only;
    if (isRZ60Project())
        only = QStringLiteral("4096000");
    else if (isRZ50FamilyProject())
        only = QStringLiteral("1024000");
    else
        return adaptSmallCapacityChoices();
    ui->capacityComboBox->clear();
    ui->capacityComboBox->addItem(only);
    ui->capacityComboBox->setCurrentIndex(0);
}

void SystemParameterDlg::adaptSmallCapacityChoices()
{
    const project *p = project::instance();
    if (!p)
        return;
    const QList<qint32> choices = specificPLC::capacityChoicesOf(p->plcType());
    // Both texts are saved before the box is cleared, because clearing it can run
    // currentPitchOnSlot, which sets the comment count to 0.
    const QString capacity = ui->capacityComboBox->currentText();
    const QString chunks = ui->chunkLineEdit->text();
    QStringList texts;
    for (qint32 c : choices)
        texts << QString::number(c);
    ui->capacityComboBox->clear();
    ui->capacityComboBox->addItems(texts);
    // A capacity the new model lacks takes its last choice with no comment share.
    const int kept = texts.indexOf(capacity);
    // Choosing the index may reset the count again, so the saved count is put back only
    // afterwards, and only if its capacity was kept.
    ui->capacityComboBox->setCurrentIndex(kept >= 0 ? kept : texts.size() - 1);
    if (kept >= 0)
        ui->chunkLineEdit->setText(chunks);
}

void SystemParameterDlg::followStoredRecord()
{
    SystemParameter stored;
    if (const specificPLC *plc = specificPLC::instance())
        plc->getSystemParameter(stored);
    // A difference means the record was set by something other than this dialog, and the controls
    // take it over. If the two are equal, the controls are left alone.
    if (stored != m_synced)
        loadRecord();
}

QStringList SystemParameterDlg::sectionTexts()
{
    // The controls are brought up to date first, since the texts are built from them; this
    // possible reload is why the method is not const.
    followStoredRecord();
    return sysparam::sectionTexts(sysparam::recordOf(shown()), ui->capacityComboBox->count() > 0);
}

bool SystemParameterDlg::applySectionTexts(const QStringList &texts)
{
    specificPLC *plc = specificPLC::instance();
    // If the texts are refused the controls stay as they were; if accepted, they are refilled from
    // the record the controller object now holds.
    if (!plc || !plc->applySystemParameterSectionTexts(texts))
        return false;
    loadRecord();
    return true;
}

bool SystemParameterDlg::saveSycFile(const QString &folder)
{
    specificPLC *plc = specificPLC::instance();
    // With no controller object there is nothing to save, which counts as success.
    if (!plc)
        return true;
    const project *p = project::instance();
    // The controls hold the stored record or a newer one set elsewhere; a cancelled edit
    // went back with the Cancel.
    const QStringList texts = sectionTexts();
    QString error;
    if (plc->saveSystemParameterSection(folder, p ? p->password() : QString(), &error, &texts))
        return true;
    // The reason goes to the log only; the caller learns of the failure from the return value.
    SPDLOG_ERROR("{}", error.toStdString());
    return false;
}

bool SystemParameterDlg::loadSycFile()
{
    specificPLC *plc = specificPLC::instance();
    const project *p = project::instance();
    QStringList texts;
    // A project not saved yet has no folder of its own.
    if (plc && p && !p->workDir().isEmpty() &&
        plc->readSystemParameterSection(p->workDir(), p->password(), texts) ==
            paramsections::ReadResult::Ok &&
        applySectionTexts(texts))
        return true;
    // Whichever step failed, the controls end up showing the record the controller object holds.
    loadRecord();
    return false;
}
