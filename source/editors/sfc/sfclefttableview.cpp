#include "sfclefttableview.h"

#include "sfcchartmodel.h"
#include "sfclefttableitemdelegate.h"
#include "sfcrightwidget.h"

#include "globalstate.h"
#include "insdialogs.h"
#include "plc.h"
#include "simthread.h"
#include "userinteraction.h"
#include "vl408/vl408variable.h"

#include <QHeaderView>
#include <QMessageBox>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>
#include <QUndoStack>

namespace {

int g_startMs = 300;
int g_repeatMs = 1;

std::function<int(int)> &stepReader()
{
    static std::function<int(int)> reader;
    return reader;
}

int readStep(int number)
{
    if (stepReader())
        return stepReader()(number);
    unsigned char value[4] = {0, 0, 0, 0};
    if (isMonitoring()) {
        if (specificPLC *plc = specificPLC::instance())
            plc->getData(QStringLiteral("S"), number, 1, value);
    } else if (simulaterThread *sim = simulaterThread::instance()) {
        sim->readDevice(QStringLiteral("S"), number, 1, value);
    }
    return value[0] & 1;
}

const char *const kHeaderStyle =
    "QHeaderView::section{border: none; background-color:rgb(255,255,255)}";

} // namespace

SFCLeftTableView::SFCLeftTableView(const QString &title, bool newBlock,
                                   std::shared_ptr<SfcNumberTables> tables, QWidget *parent)
    : QTableView(parent)
    , m_chart(std::make_unique<SfcChart>(std::move(tables), newBlock))
    , m_model(new SFCLeftTableViewModel(this))
    , m_undoStack(new QUndoStack(this))
    , m_monitorTimer(new QTimer(this))
{
    setTitle(title);
    verticalHeader()->setDefaultSectionSize(27);
    verticalHeader()->setSectionsClickable(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setStyleSheet(QLatin1String(kHeaderStyle));
    horizontalHeader()->setDefaultSectionSize(72);
    horizontalHeader()->setStyleSheet(QLatin1String(kHeaderStyle));
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setShowGrid(false);
    setStyleSheet(
        QStringLiteral("QTableView{border-top:1px solid #828790; border-left:1px solid transparent;"
                       " border-right:1px solid transparent; border-bottom:1px solid transparent;"
                       " selection-background-color:rgb(230,245,255); background-color:white;}"
                       " QTableCornerButton::section{background-color:white; border:none;}"));
    m_model->setRows(m_chart.get());
    setModel(m_model);
    setCurrentIndex(m_model->index(0, 0));
    m_delegate = new SFCLeftTableItemDelegate(selectionModel(), this);
    setItemDelegate(m_delegate);
    connect(m_undoStack, &QUndoStack::canUndoChanged, this, &SFCLeftTableView::onCanUndoSlot);
    connect(m_undoStack, &QUndoStack::canRedoChanged, this, &SFCLeftTableView::onCanRedoSlot);
    m_monitorTimer->setSingleShot(true);
    connect(m_monitorTimer, &QTimer::timeout, this, &SFCLeftTableView::onTimeOut);
}

SFCLeftTableView::~SFCLeftTableView()
{
    setModel(nullptr);
}

void SFCLeftTableView::setTitle(const QString &title)
{
    m_chart->setTitle(title);
    setWindowTitle(title);
}

void SFCLeftTableView::setRightWidget(SFCRightWidget *right)
{
    m_rightWidget = right;
    if (m_rightWidget) {
        SFCChartCell *cell = m_chart->cellAt(0, 0);
        m_rightWidget->showCell(cell->kind(), cell->number(), &cell->lines(), false);
    }
}

void SFCLeftTableView::setBlockMode(int mode)
{
    m_chart->setBlockMode(mode);
    m_model->resetModel();
}

int SFCLeftTableView::kindAt(const QModelIndex &index) const
{
    return index.isValid() ? m_chart->kindAt(index.row(), index.column()) : 0;
}

void SFCLeftTableView::gotoCell(int row, int column)
{
    const QModelIndex at = m_model->index(row, column);
    if (!at.isValid())
        return;
    scrollTo(at, QAbstractItemView::PositionAtCenter);
    setCurrentIndex(at);
}

void SFCLeftTableView::showInCodeArea(int row, int column, bool live)
{
    SFCChartCell *cell = m_chart->cellAt(row, column);
    if (!m_rightWidget || !cell)
        return;
    m_rightWidget->setEnabled(true);
    m_codeRow = row;
    m_codeColumn = column;
    m_rightWidget->showCell(cell->kind(), cell->number(), &cell->lines(), live);
}

void SFCLeftTableView::selectCell(int row, int column, bool toTop)
{
    if (toTop) {
        scrollToTop();
        row = 0;
        column = 0;
    }
    const QModelIndex target = m_model->index(row, column);
    if (!target.isValid())
        return;
    if (target == currentIndex() && isMonitoring())
        return;
    const int kind = kindAt(target);
    if (kind == Step || kind == Transition) {
        if (m_rightWidget && m_rightWidget->isDirty())
            return;
        setCurrentIndex(target);
        showInCodeArea(row, column, true);
    } else {
        setCurrentIndex(target);
    }
    updateTitle(currentIndex());
}

void SFCLeftTableView::updateTitle(const QModelIndex &index)
{
    const int row = index.isValid() ? index.row() : 0;
    const int column = index.isValid() ? index.column() : 0;
    const SFCChartCell *cell = m_chart->cellAt(row, column);
    if (!cell)
        return;
    if (cell->kind() == Step)
        emit changeWndTitleSignal(QStringLiteral("(Step: %1)").arg(cell->number()));
    else if (cell->kind() == Transition)
        emit changeWndTitleSignal(QStringLiteral("(TR: %1)").arg(cell->number()));
}

void SFCLeftTableView::showCurrentBlock()
{
    if (blockMode() == 2) {
        setCurrentIndex(m_model->index(0, 0));
        if (m_rightWidget)
            m_rightWidget->showCell(LadderBlockMark, 0, &m_chart->stlLines(), false);
    } else {
        QModelIndex at = currentIndex();
        if (!at.isValid())
            at = m_model->index(0, 0);
        SFCChartCell *cell = m_chart->cellAt(at.row(), at.column());
        if (cell && cell->kind() != Step && cell->kind() != Transition)
            cell->lines().clear();
        if (cell && m_rightWidget)
            m_rightWidget->showCell(cell->kind(), cell->number(), &cell->lines(), false);
    }
    show();
}

void SFCLeftTableView::clearAll()
{
    m_chart->clearAll();
    m_model->resetModel();
}

void SFCLeftTableView::initFirstStep()
{
    m_chart->initFirstStep();
    m_model->resetModel();
}

void SFCLeftTableView::undo()
{
    m_undoStack->undo();
}

void SFCLeftTableView::redo()
{
    m_undoStack->redo();
}

void SFCLeftTableView::editProperty()
{
    editPropertyDlg dlg(tr("Property"), this);
    dlg.setComment(m_chart->comment());
    dlg.setDataName(title());
    dlg.setBlockType(blockMode() == 2 ? tr("LD") : QStringLiteral("SFC"));
    dlg.setLanguageType(tr("SFC"));
    if (tv::ui::execDialog(&dlg) != QDialog::Accepted)
        return;
    QString comment = dlg.comment();
    comment.remove(QLatin1Char('\r'));
    comment.remove(QLatin1Char('\n'));
    if (comment != m_chart->comment()) {
        m_chart->setComment(comment);
        setProjectModified();
    }
}

void SFCLeftTableView::appendStepMonitorItems(QList<VARIABLE> &list) const
{
    for (const QPoint &p : m_chart->stepCells()) {
        VARIABLE v;
        v.name = QStringLiteral("S");
        v.number = m_chart->cellAt(p.y(), p.x())->number();
        v.count = 1;
        list << v;
    }
}

void SFCLeftTableView::resetMonitor()
{
    m_chart->resetMonitor();
}

void SFCLeftTableView::startMonitor()
{
    m_monitorTimer->start(g_startMs);
}

void SFCLeftTableView::stopMonitor()
{
    m_monitorTimer->stop();
    viewport()->update();
}

bool SFCLeftTableView::monitorRunning() const
{
    return m_monitorTimer->isActive();
}

void SFCLeftTableView::onTimeOut()
{
    std::vector<QPoint> changed;
    m_chart->monitorPass(readStep, changed);
    for (const QPoint &p : changed)
        m_model->cellChanged(p.y(), p.x());
    m_monitorTimer->start(g_repeatMs);
}

bool SFCLeftTableView::saveToFile(const QString &folder, const QString &password, QString *error)
{
    return sfc::saveBlockFile(folder, *m_chart, password, error);
}

sfc::BlockReadResult SFCLeftTableView::loadFromFile(const QString &folder, const QString &name,
                                                    const QString &password, QString *error)
{
    const sfc::BlockReadResult r = sfc::loadBlockFile(folder, name, password, *m_chart, error);
    setWindowTitle(m_chart->title());
    m_model->resetModel();
    return r;
}

bool SFCLeftTableView::lineMatchesAny(int index, const QStringList &texts) const
{
    const QStringList &lines = m_chart->stlLines();
    return index >= 0 && index < lines.size() && texts.contains(lines.at(index));
}

void SFCLeftTableView::setStepReader(std::function<int(int)> reader)
{
    stepReader() = std::move(reader);
}

void SFCLeftTableView::setMonitorIntervals(int startMs, int repeatMs)
{
    g_startMs = startMs;
    g_repeatMs = repeatMs;
}

void SFCLeftTableView::onCanUndoSlot(bool canUndo)
{
    Q_UNUSED(canUndo)
    setProjectModified();
}

void SFCLeftTableView::onCanRedoSlot(bool canRedo)
{
    Q_UNUSED(canRedo)
}

void SFCLeftTableView::showPosition(const QModelIndex &index)
{
    if (index.isValid())
        showEditPosition(index.row() + 1, index.column() + 1, 0, 0);
}

void SFCLeftTableView::mousePressEvent(QMouseEvent *event)
{
    if (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)) {
        event->ignore();
        return;
    }
    const QModelIndex index = indexAt(event->localPos().toPoint());
    if (!index.isValid())
        return;
    const QModelIndex previous = currentIndex();
    const int kind = kindAt(index);
    const bool online = isMonitoringOrSimulating();
    disableEditingWhileOnline();
    if (event->button() == Qt::RightButton && blockMode() == 1 &&
        !(m_rightWidget && m_rightWidget->isDirty()) && !online) {
        if (!selectionModel()->isSelected(index))
            setCurrentIndex(index);
        return;
    }
    if (index != previous || !online) {
        if (kind == Step || kind == Transition) {
            if (m_rightWidget && m_rightWidget->isDirty()) {
                const int answer = tv::ui::information(
                    this, tr("Warning"),
                    tr("There is an unconverted ladder diagram in the program, so it is not "
                       "possible to continue processing.\nDo you want to give up the unconverted "
                       "ladder diagram and proceed with it ? \n\nIf you give up the unconverted "
                       "ladder diagram, the ladder diagram will return to the pre edit state. \n"
                       "If you do not give up the unconverted ladder diagram, please change the "
                       "ladder diagram first and then perform the operation."),
                    QMessageBox::Yes | QMessageBox::No);
                if (answer != QMessageBox::Yes)
                    return;
                m_rightWidget->setDirty(false);
            }
            setCurrentIndex(index);
            showInCodeArea(index.row(), index.column(), true);
            showPosition(index);
        } else {
            setCurrentIndex(index);
        }
        updateTitle(currentIndex());
    }
}

void SFCLeftTableView::mouseMoveEvent(QMouseEvent *event)
{
    QTableView::mouseMoveEvent(event);
    if (m_current.isValid())
        scrollTo(m_current);
}

void SFCLeftTableView::keyPressEvent(QKeyEvent *event)
{
    QTableView::keyPressEvent(event);
    if (m_current.isValid())
        scrollTo(m_current);
}

void SFCLeftTableView::focusInEvent(QFocusEvent *event)
{
    QTableView::focusInEvent(event);
    showPosition(m_current);
}

void SFCLeftTableView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    m_current = current;
    showPosition(current);
}
