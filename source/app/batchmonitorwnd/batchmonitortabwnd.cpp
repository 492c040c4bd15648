/*
 * Shows a run of PLC devices as a fixed page of grid rows and refreshes them by polling. Enter or
 * a point button applies the text of the combo box: it is checked, the columns are laid out, the
 * scroll bar is moved to the start row and the row labels are written. Those labels are the shared
 * state of all that follows, since the link list, each polling pass and the hand-over to the write
 * dialog read the device numbers back from them. Scrolling therefore rewrites the labels first and
 * relinks afterwards.
 */
#include "batchmonitortabwnd.h"

#include "batchranges.h"
#include "globalstate.h"
#include "middlewin.h"
#include "monitordevices.h"
#include "userinteraction.h"
#include "writeregdlg.h"
#include "wscrollbar.h"
#include "vl408/vl408variable.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QStyle>
#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRegExpValidator>
#include <QScrollArea>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <cstring>

using namespace tvmonitor::batch;

namespace {

// Delays in milliseconds: from startMonitor() to the first pass, from the end of one pass to the
// next, and the wait used both after a scroll step and after a relink.
int s_firstMs = 400;
int s_nextMs = 1;
int s_relinkMs = 100;

const QColor kShaded(Qt::lightGray);

Kind kindOfInt(int k)
{
    return static_cast<Kind>(k);
}

} // namespace

// The values are shared by all windows of this class and read when a timer is started, so a change
// leaves a timer already running as it is.
void BatchMonitorTabWnd::setIntervals(int firstMs, int nextMs, int relinkMs)
{
    s_firstMs = firstMs;
    s_nextMs = nextMs;
    s_relinkMs = relinkMs;
}

BatchMonitorTabWnd::BatchMonitorTabWnd(const QString &name, QWidget *parent)
    : MdiWindowBase(name, parent)
{
    setWindowTitle(name);
    initWnd();
}

BatchMonitorTabWnd::~BatchMonitorTabWnd()
{
    // The link must not read rows of a window that is gone.
    if (m_batchTimer)
        m_batchTimer->stop();
    if (m_scrollTimer)
        m_scrollTimer->stop();
}

QScrollBar *BatchMonitorTabWnd::scrollBar() const
{
    return m_scrollBar;
}

void BatchMonitorTabWnd::initWnd()
{
    // The grid doubles as the mark that the window is built; a second call would otherwise create
    // and connect everything again.
    if (m_grid)
        return;
    m_scrollArea = new QScrollArea(this);
    m_scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The frame fills the window; the grid below the top box takes what the box leaves.
    m_scrollArea->setWidgetResizable(true);
    m_frame = new QFrame(m_scrollArea);
    m_frame->setFrameShape(QFrame::Box);
    m_frame->setFrameShadow(QFrame::Sunken);
    auto *frameLayout = new QVBoxLayout(m_frame);

    m_topBox = new QGroupBox(m_frame);
    m_topBox->setFixedSize(500, 160);
    m_compLabel = new QLabel(m_topBox);
    m_compLabel->setFixedSize(110, 25);
    m_compLabel->move(30, 10);
    m_compCombo = new QComboBox(m_topBox);
    m_compCombo->setEditable(true);
    m_compCombo->setFixedSize(120, 25);
    m_compCombo->move(170, 10);
    // Letters and digits only, so a sign, a blank or a dot cannot be typed. Whether the text names
    // a real device is decided later in applyComponentText().
    m_compCombo->setValidator(new QRegExpValidator(
        QRegExp(QStringLiteral("[a-zA-Z0-9]+$"), Qt::CaseSensitive), m_compCombo));
    m_formatBox = new QGroupBox(m_topBox);
    m_formatBox->setFixedSize(450, 115);
    m_formatBox->move(20, 40);
    auto *formats = new QGridLayout(m_formatBox);
    formats->setContentsMargins(10, 2, 10, 2);
    formats->setSpacing(5);
    m_viewLabel = new QLabel(m_formatBox);
    m_baseLabel = new QLabel(m_formatBox);
    m_pointLabel = new QLabel(m_formatBox);
    for (QLabel *l : {m_viewLabel, m_baseLabel, m_pointLabel})
        l->setMinimumWidth(100);
    formats->addWidget(m_viewLabel, 0, 0);
    formats->addWidget(m_baseLabel, 1, 0);
    formats->addWidget(m_pointLabel, 2, 0);
    const auto button = [this](int row, int column) {
        auto *b = new QPushButton(m_formatBox);
        b->setCheckable(true);
        b->setFixedSize(60, 25);
        static_cast<QGridLayout *>(m_formatBox->layout())->addWidget(b, row, column);
        return b;
    };
    m_viewGroup = new QButtonGroup(this);
    m_baseGroup = new QButtonGroup(this);
    m_pointGroup = new QButtonGroup(this);
    // The index of a button is its view number: checkedView() returns it as such, so the buttons
    // and their texts must stay in the order of the view constants.
    for (int i = 0; i < 4; ++i) {
        m_viewButtons[i] = button(0, i + 1);
        m_viewGroup->addButton(m_viewButtons[i]);
    }
    m_decButton = button(1, 1);
    m_hexButton = button(1, 2);
    m_baseGroup->addButton(m_decButton);
    m_baseGroup->addButton(m_hexButton);
    for (int i = 0; i < 3; ++i) {
        m_pointButtons[i] = button(2, i + 1);
        m_pointGroup->addButton(m_pointButtons[i]);
    }
    // Set once: a language change leaves these as they are.
    m_viewLabel->setText(tr("View:"));
    m_baseLabel->setText(tr("Base Number:"));
    m_pointLabel->setText(tr("Point Switching:"));
    static const char *const views[] = {"16Int", "32Int", "32Float", "ASCII"};
    for (int i = 0; i < 4; ++i)
        m_viewButtons[i]->setText(QLatin1String(views[i]));
    m_viewButtons[View16Int]->setChecked(true);
    m_decButton->setChecked(true);
    m_pointButtons[1]->setChecked(true);
    setStyleSheet(QStringLiteral("QPushButton{font-size:%1px}").arg(12));

    m_scrollBar = new WScrollBar(this);
    m_scrollBar->setFixedWidth(20);

    m_grid = new QTableWidget(kShownRows, kColumns, m_frame);
    m_grid->setMinimumSize(650, 465);
    m_grid->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // The columns are spread over the width of the viewport, so its resize events are watched in
    // eventFilter() rather than those of the window.
    m_grid->viewport()->installEventFilter(this);
    QHeaderView *header = m_grid->horizontalHeader();
    header->setFixedHeight(20);
    QFont bold = header->font();
    bold.setWeight(75);
    header->setFont(bold);
    header->setSectionsClickable(false);
    header->setStretchLastSection(false);
    // The digit columns are 20 px; the style's own minimum would widen them.
    header->setMinimumSectionSize(20);
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setDefaultSectionSize(18);
    // The 24 rows share the grid's height, none lower than 18.
    m_grid->verticalHeader()->setMinimumSectionSize(18);
    m_grid->verticalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_grid->setStyleSheet(QStringLiteral(
        "QTableWidget::item::selected{background: lightblue;}QHeaderView::section{background: "
        "white; padding-bottom: 0; padding-top: 0; padding-left: 2;}"));
    // Every cell gets its item here and none is removed later. The rest of the class uses
    // item(row, column) without a null check and depends on this.
    for (int r = 0; r < kShownRows; ++r)
        for (int c = 0; c < kColumns; ++c)
            m_grid->setItem(r, c, new QTableWidgetItem);

    // Only a layout to start with. m_compText stays empty until a component is accepted, and that
    // is what the scrolling, polling and hand-over code tests.
    m_compKind = X;
    m_pointsPerRow = 8;
    setupColumns();

    auto *gridRow = new QHBoxLayout;
    gridRow->setContentsMargins(0, 0, 0, 0);
    gridRow->setSpacing(5);
    gridRow->addWidget(m_grid);
    gridRow->addWidget(m_scrollBar);
    frameLayout->addWidget(m_topBox);
    frameLayout->addLayout(gridRow, 1);
    frameLayout->setContentsMargins(10, 10, 10, 10);
    m_frame->adjustSize();
    m_scrollArea->setWidget(m_frame);
    setWidget(m_scrollArea);

    // Both timers are single shot. A polling pass starts the timer again at its own end, so a slow
    // read delays the next pass instead of letting passes pile up.
    m_batchTimer = new QTimer(this);
    m_batchTimer->setSingleShot(true);
    m_scrollTimer = new QTimer(this);
    m_scrollTimer->setSingleShot(true);
    connect(m_batchTimer, &QTimer::timeout, this, &BatchMonitorTabWnd::batchMonitorOut);
    connect(m_scrollTimer, &QTimer::timeout, this, &BatchMonitorTabWnd::srcTimtOut);
    connect(m_grid, &QTableWidget::clicked, this, &BatchMonitorTabWnd::updateOnLineRegAddrSlot);
    connect(m_scrollBar, &QScrollBar::valueChanged, this,
            &BatchMonitorTabWnd::updateBatchScrollSlot);
    connect(this, &BatchMonitorTabWnd::compNumChanged, this,
            &BatchMonitorTabWnd::updateBatchMonTabSlot);
    connect(m_grid, &QTableWidget::doubleClicked, this, &BatchMonitorTabWnd::onItemDoubleClicked);
    connect(m_viewGroup, QOverload<QAbstractButton *>::of(&QButtonGroup::buttonClicked), this,
            &BatchMonitorTabWnd::onGroupBtn1Clicked);
    connect(m_pointGroup, QOverload<QAbstractButton *>::of(&QButtonGroup::buttonClicked), this,
            &BatchMonitorTabWnd::onGroupBtn3Clicked);
    retranslateUi();
    // retranslateUi() has just set the general title; this puts the window's own name back.
    setWindowTitle(getWndName());
}

void BatchMonitorTabWnd::retranslateUi()
{
    setWindowTitle(tr("Batch Monitoring"));
    m_compLabel->setText(tr("Soft Component:"));
    m_formatBox->setTitle(tr("Display Format:"));
    m_decButton->setText(tr("DEC"));
    m_hexButton->setText(tr("HEX"));
    m_pointButtons[0]->setText(tr("8") + tr("Point"));
    m_pointButtons[1]->setText(tr("10") + tr("Point"));
    m_pointButtons[2]->setText(tr("16") + tr("Point"));
    const Kind k = kindOfInt(m_compKind);
    QStringList labels{tr("Soft Component")};
    // Digits run from the highest on the left to 0 on the right, written in hexadecimal: column 1
    // is F and column 16 is 0. showBits() fills the cells in the same order.
    if (isWordKind(k)) {
        for (int d = 15; d >= 0; --d)
            labels << tr("%1").arg(QString::number(d, 16).toUpper());
        labels << tr("Value");
    } else if (k == T || k == C) {
        labels << tr("Contactor") << tr("Coil") << tr("Current Value");
    } else {
        for (int d = m_pointsPerRow - 1; d >= 0; --d)
            labels << tr("%1").arg(QString::number(d, 16).toUpper());
    }
    // Existing header items are reused and only their text changes. The column bound guards
    // against a label list longer than the grid.
    for (int c = 0; c < labels.size() && c < kColumns; ++c) {
        QTableWidgetItem *h = m_grid->horizontalHeaderItem(c);
        if (!h)
            m_grid->setHorizontalHeaderItem(c, h = new QTableWidgetItem);
        h->setText(labels.at(c));
    }
}

// ---- the shown component

int BatchMonitorTabWnd::checkedView() const
{
    for (int i = 0; i < 4; ++i)
        if (m_viewButtons[i]->isChecked())
            return i;
    return View16Int;
}

bool BatchMonitorTabWnd::hexChecked() const
{
    return m_hexButton->isChecked();
}

// 10 is also the answer when neither the 8 nor the 16 button is checked.
int BatchMonitorTabWnd::checkedPoints() const
{
    if (m_pointButtons[2]->isChecked())
        return 16;
    return m_pointButtons[0]->isChecked() ? 8 : 10;
}

// Checks the typed component and takes it over. The members that describe the shown component are
// written together at the end, after the last check, so a refused text leaves the rows, labels and
// polling of the previous component valid. The buttons, however, have already changed by then.
bool BatchMonitorTabWnd::applyComponentText()
{
    const QString text = m_compCombo->currentText();
    // The entry typed is kept in upper case; the current entry is another one when the
    // text shows a scrolled first row.
    const int current = m_compCombo->currentIndex();
    if (current >= 0 && m_compCombo->itemText(current).compare(text, Qt::CaseInsensitive) == 0)
        m_compCombo->setItemText(current, text.toUpper());
    const Kind k = kindOf(text);
    // The buttons follow the kind typed, accepted or not.
    switch (k) {
    case X:
    case Y:
        m_pointButtons[1]->setEnabled(false);
        // X and Y rows hold 8 or 16 points. A checked 16 is kept and anything else becomes 8, so
        // the disabled 10 is never left checked. setChecked() does not raise buttonClicked, so
        // this cannot start another round through onGroupBtn3Clicked().
        if (!m_pointButtons[2]->isChecked())
            m_pointButtons[0]->setChecked(true);
        m_pointButtons[0]->setEnabled(true);
        m_pointButtons[2]->setEnabled(true);
        // Each time a point component is applied the view falls back to 16 bits; a 32-bit view has
        // to be chosen again afterwards.
        m_viewButtons[View16Int]->setChecked(true);
        break;
    case M:
    case S:
    case SM:
        m_pointButtons[0]->setEnabled(false);
        // The same rule with 10 in place of 8: M, S and SM rows keep a checked 16, and otherwise
        // get 10.
        if (!m_pointButtons[2]->isChecked())
            m_pointButtons[1]->setChecked(true);
        m_pointButtons[1]->setEnabled(true);
        m_pointButtons[2]->setEnabled(true);
        m_viewButtons[View16Int]->setChecked(true);
        break;
    case T:
    case C:
        for (QPushButton *b : m_pointButtons)
            b->setEnabled(false);
        break;
    default:
        for (QPushButton *b : m_pointButtons)
            b->setEnabled(false);
        for (QPushButton *b : m_viewButtons)
            b->setEnabled(true);
        break;
    }
    if (k == Invalid)
        return false;
    const Model m = Model::current();
    // These locals depend on each other in this order: the points per row and the count of devices
    // give the number of rows, and the count goes into the validity check.
    const int points = tvmonitor::batch::pointsPerRow(k, checkedPoints());
    const int count = maxCountOf(k, m);
    const int rows = rowCountOf(k, count, points, m);
    const int index = componentNumber(text, k, m);
    if (!isValidComponent(text, k, count, index, m))
        return false;
    m_compText = text;
    m_compKind = k;
    m_startNumber = index;
    m_pointsPerRow = points;
    m_totalRows = rows;
    m_maxCount = count;
    return true;
}

// In a 32-bit view two rows form one value, written in the upper row. The value cell of the lower
// row is emptied and shaded to show that it belongs to the row above. Rows past the end of the
// range are left alone.
void BatchMonitorTabWnd::shadeOddValueCells()
{
    const int below = qMin(m_totalRows, int(kShownRows));
    for (int r = 1; r < below; r += 2) {
        QTableWidgetItem *item = m_grid->item(r, kValueColumn);
        item->setText(QString());
        item->setBackground(kShaded);
    }
}

// Applies the text in the combo box from start to finish. The order matters: the columns and the
// scroll range need the accepted component, the scroll position needs the range, the labels need
// the scroll position, and the new link list needs the labels.
void BatchMonitorTabWnd::updateBatchMonTabSlot()
{
    if (!applyComponentText()) {
        tv::ui::warning(this, tr("Tip"), tr("Component Number Error!"));
        return;
    }
    for (int r = 0; r < kShownRows; ++r) {
        for (int c = 0; c < kColumns; ++c)
            m_grid->item(r, c)->setText(QString());
        m_grid->item(r, kValueColumn)->setBackground(Qt::white);
    }
    const int view = checkedView();
    // Comes after the loop above, which turned all value cells white and would wipe out the
    // shading.
    if (view == View32Int || view == View32Float)
        shadeOddValueCells();
    else
        for (int r = 1; r < kShownRows; r += 2)
            m_grid->item(r, kValueColumn)->setBackground(Qt::white);
    setupColumns();
    // setupColumns() has left the bar at 0 with its new maximum; now it moves to the row that
    // holds the typed device.
    setVerticalScrollBar(m_scrollBar);
    // The scroll slot also writes labels, but valueChanged is silent when the bar was at this
    // position already, for instance at 0. This call covers that case, and it is the one that
    // records the component in the list.
    fillRowLabels(true);
    for (int r = 0; r < kShownRows; ++r)
        for (int c = 1; c < kColumns; ++c)
            alignCell(r, c);
    selectStartCell();
    if (isMonitoring())
        restartOnlineMonitor();
}

// Chooses one of three layouts: sixteen digits and a value (words, or points by sixteen), three
// columns for T and C, or just the digits for 8 or 10 points. It gathers least widths, the last
// visible column and the columns that may grow, then applies them together.
void BatchMonitorTabWnd::setupColumns()
{
    const Kind k = kindOfInt(m_compKind);
    QHeaderView *header = m_grid->horizontalHeader();
    QStringList labels{tr("Soft Component")};
    const bool sixteen = (k == X || k == Y || k == M || k == S) && m_pointButtons[2]->isChecked();
    int lastShown = 17;
    // Column numbers that share spare width in spreadColumns(): the name and the value here, the
    // name alone for short point rows.
    m_stretching = {0, 17};
    // The name column as wide as its header asks, so that names and values show
    // together without scrolling the window sideways.
    const QFontMetrics fm(header->font());
    const int nameWidth =
        qMax(fm.horizontalAdvance(tr("Soft Component")) +
                 4 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header),
             fm.horizontalAdvance(QStringLiteral("SD8000")) + 20);
    QList<int> widths;
    if (sixteen || isWordKind(k)) {
        for (int d = 15; d >= 0; --d)
            labels << tr("%1").arg(QString::number(d, 16).toUpper());
        labels << tr("Value");
        widths << nameWidth;
        for (int c = 1; c <= 16; ++c)
            widths << 20;
        widths << 95;
    } else if (k == T || k == C) {
        labels << tr("Contactor") << tr("Coil") << tr("Current Value");
        lastShown = 3;
        m_stretching = {0, 3};
        widths << nameWidth << 80 << 80 << 120;
    } else {
        const int p = m_pointsPerRow;
        for (int d = p - 1; d >= 0; --d)
            labels << tr("%1").arg(QString::number(d, 16).toUpper());
        lastShown = p;
        m_stretching = {0};
        widths << nameWidth;
        for (int c = 1; c <= p; ++c)
            widths << 20;
    }
    int gridWidth = 2 * m_grid->frameWidth();
    for (const int w : qAsConst(widths))
        gridWidth += w;
    // Grid, spacing and scroll bar, or the top box, within the frame's margins.
    const int frameWidth = qMax(gridWidth + 5 + m_scrollBar->width(), m_topBox->width()) + 2 * 10 +
                           2 * m_frame->frameWidth();
    for (int c = 1; c < kColumns; ++c)
        m_grid->setColumnHidden(c, c > 3 && c > lastShown);
    // The widths as laid out are the least the columns get; room beyond them goes to the
    // stretching columns, so the grid is filled at any width.
    header->setSectionResizeMode(QHeaderView::Interactive);
    m_columnWidths = widths;
    m_grid->setMinimumWidth(gridWidth);
    m_frame->setMinimumWidth(frameWidth);
    spreadColumns();
    m_grid->setHorizontalHeaderLabels(labels);
    m_scrollBar->show();
    // The bar's value is the number of the first row shown. With 100 rows and 24 on the page the
    // maximum is 76, so the last page ends with row 99; a range that fits on the page gives 0.
    m_scrollBar->setMaximum(qMax(0, m_totalRows - kShownRows));
    m_scrollBar->setValue(0);
}

void BatchMonitorTabWnd::setVerticalScrollBar(QScrollBar *scrollbar)
{
    if (!scrollbar)
        return;
    const int r = rangeRow(kindOfInt(m_compKind), m_startNumber, m_pointsPerRow, Model::current());
    // A start row near the end cannot become the top row. With a maximum of 76, row 90 puts the
    // bar at 76 and selectStartCell() finds it further down the page.
    scrollbar->setValue(qMin(r + scrollbar->minimum(), scrollbar->maximum()));
}

// Writes the names of the rows now in view, puts the first of them in the combo box and marks the
// cells of the bottom row that lie past the end of the range.
void BatchMonitorTabWnd::fillRowLabels(bool remember)
{
    const Kind k = kindOfInt(m_compKind);
    const Model m = Model::current();
    const int v = m_scrollBar->value();
    const QString prefix = labelPrefix(m_compText);
    for (int r = 0; r < kShownRows; ++r)
        m_grid->item(r, 0)->setText(rowLabel(k, prefix, v + r, m_pointsPerRow, m_totalRows, m));
    {
        // The box names the first row shown. A scroll step only shows it; a component
        // applied is remembered once, so the list holds what was asked for, not every
        // step of the scroll bar.
        const QSignalBlocker quiet(this);
        const QString first = m_grid->item(0, 0)->text();
        if (remember) {
            // The search is for the exact text, so applying the same component again selects its
            // entry instead of adding a duplicate.
            int at = m_compCombo->findText(first, Qt::MatchFixedString | Qt::MatchCaseSensitive);
            if (at < 0) {
                m_compCombo->addItem(first);
                at = m_compCombo->count() - 1;
            }
            m_compCombo->setCurrentIndex(at);
        }
        // Setting the edit text leaves the list alone, which is why a scroll step changes what is
        // shown but not what is remembered.
        m_compCombo->setEditText(first);
    }
    const int p = m_pointsPerRow;
    const bool checked =
        k == X || k == Y || k == M || k == S || (k == SM && (m.rz30Class || m.rz50Series));
    const int pointColumns = isPointKind(k) ? p : (k == T || k == C ? 3 : 16);
    // The first device of the bottom row, or -1 when there is nothing to check or the label has no
    // number.
    int s = checked ? labelNumber(k, m_grid->item(kShownRows - 1, 0)->text()) : -1;
    // For this class the SM number less 8000 is what has to be compared with the device count.
    if (checked && k == SM && m.rz30Class && s >= 0)
        s -= 8000;
    for (int j = 1; j <= pointColumns; ++j) {
        QTableWidgetItem *item = m_grid->item(kShownRows - 1, j);
        // Column j stands for device s + p - j. With M992 in the bottom row, 16 points and a count
        // of 1000, column 8 is device 1000 and is shaded, while column 9 is 999 and stays. The
        // other branch takes old shading away again after scrolling.
        if (checked && s >= 0 && s + p - j >= m_maxCount) {
            item->setText(QString());
            item->setBackground(kShaded);
        } else {
            item->setBackground(Qt::white);
        }
    }
}

void BatchMonitorTabWnd::alignCell(int row, int column)
{
    const Kind k = kindOfInt(m_compKind);
    const bool right =
        (isWordKind(k) && column == kValueColumn) || ((k == T || k == C) && column == 3);
    m_grid->item(row, column)
        ->setTextAlignment(right ? int(Qt::AlignRight | Qt::AlignVCenter) : int(Qt::AlignCenter));
}

void BatchMonitorTabWnd::selectStartCell()
{
    m_grid->setFocus();
    const Kind k = kindOfInt(m_compKind);
    const Model m = Model::current();
    // Turns the row within the range into a row of the page: range row 90 with the bar at 76 is
    // grid row 14. The bounds check below drops a result outside the page.
    const int row = rangeRow(k, m_startNumber, m_pointsPerRow, m) - m_scrollBar->value();
    int column = kValueColumn;
    if (k == T || k == C)
        column = 3;
    else if (isPointKind(k))
        column = pointColumn(k, m_startNumber, m_pointsPerRow, m);
    if (row >= 0 && row < kShownRows && column >= 0 && column < kColumns)
        m_grid->setCurrentCell(row, column);
}

// Runs for each step of the bar, whether moved by the user or by code. The labels follow at once,
// while the link is renewed only after the movement has paused.
void BatchMonitorTabWnd::updateBatchScrollSlot(int)
{
    if (m_compText.isEmpty())
        return;
    fillRowLabels(false);
    if (isMonitoring()) {
        // The link still carries the old rows, so reading stops until the new list is registered.
        // Each step starts the scroll timer afresh, so dragging the bar ends in one relink and not
        // in one per step.
        tvmonitor::deviceAccess().stopLink();
        m_batchTimer->stop();
        m_scrollTimer->start(s_relinkMs);
    }
}

// Adjusts only the shading of the value column. The values themselves change with the next polling
// pass, since each pass asks for the checked view.
void BatchMonitorTabWnd::onGroupBtn1Clicked(QAbstractButton *button)
{
    if (button == m_viewButtons[View32Int] || button == m_viewButtons[View32Float]) {
        if (m_totalRows > 1)
            shadeOddValueCells();
        return;
    }
    for (int r = 1; r < kShownRows; r += 2)
        m_grid->item(r, kValueColumn)->setBackground(Qt::white);
}

// Another number of points moves devices to other rows, so the whole component is applied again.
// The box holds the first row shown, which makes that row the new start even after scrolling.
void BatchMonitorTabWnd::onGroupBtn3Clicked(QAbstractButton *button)
{
    button->setChecked(true);
    if (!m_compCombo->currentText().isEmpty())
        updateBatchMonTabSlot();
}

// ---- positions

void BatchMonitorTabWnd::toStartPosRow()
{
    m_grid->setCurrentCell(m_grid->currentRow(), 0);
}

void BatchMonitorTabWnd::toEndPosRow()
{
    // Hidden columns form one block at the right, so the column before the first hidden one is the
    // last visible: 8 for rows of 8 points. With none hidden it is the last column of the grid.
    int last = kColumns - 1;
    for (int c = 1; c < kColumns; ++c)
        if (m_grid->isColumnHidden(c)) {
            last = c - 1;
            break;
        }
    m_grid->setCurrentCell(m_grid->currentRow(), last);
}

void BatchMonitorTabWnd::toStartPosAll()
{
    m_grid->clearSelection();
    m_grid->setCurrentCell(0, 0);
}

void BatchMonitorTabWnd::toEndPosAll()
{
    m_grid->clearSelection();
    m_grid->setCurrentCell(kShownRows - 1, 0);
}

// ---- events

void BatchMonitorTabWnd::keyPressEvent(QKeyEvent *event)
{
    // Enter applies the component through the signal connected in initWnd().
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        emit compNumChanged();
}

void BatchMonitorTabWnd::wheelEvent(QWheelEvent *event)
{
    const QPoint at = m_grid->mapFromGlobal(event->globalPosition().toPoint());
    // The grid always holds one page and has no scroll bar in use, so a wheel turn over it is
    // passed to the separate bar, whose valueChanged moves the rows.
    if (m_grid->rect().contains(at))
        QCoreApplication::sendEvent(m_scrollBar, event);
}

void BatchMonitorTabWnd::showEvent(QShowEvent *event)
{
    MdiWindowBase::showEvent(event);
    const int needed = m_grid->minimumWidth() + m_scrollBar->width() + 20;
    if (m_frame->minimumWidth() < needed)
        m_frame->setMinimumWidth(needed);
}

bool BatchMonitorTabWnd::eventFilter(QObject *watched, QEvent *event)
{
    if (m_grid && watched == m_grid->viewport() && event->type() == QEvent::Resize)
        spreadColumns();
    // The event goes on to the base class, so the grid still handles its own resize.
    return MdiWindowBase::eventFilter(watched, event);
}

// Gives each column its least width and shares what is left of the viewport among the stretching
// ones. It runs after a new layout and after each viewport resize.
void BatchMonitorTabWnd::spreadColumns()
{
    QHeaderView *header = m_grid->horizontalHeader();
    int used = 0;
    for (int c = 0; c < m_columnWidths.size(); ++c)
        if (!m_grid->isColumnHidden(c))
            used += m_columnWidths.at(c);
    // Never below zero: a viewport that is too narrow keeps the least widths.
    const int extra = qMax(0, m_grid->viewport()->width() - used);
    const int share = m_stretching.isEmpty() ? 0 : extra / m_stretching.size();
    for (int c = 0; c < m_columnWidths.size(); ++c) {
        int width = m_columnWidths.at(c);
        // The last stretching column also takes the remainder of the division. With 101 spare
        // pixels and two columns, one grows by 50 and the other by 51, so no gap is left at the
        // right edge.
        if (m_stretching.contains(c))
            width += c == m_stretching.last() ? extra - share * (m_stretching.size() - 1) : share;
        header->resizeSection(c, width);
    }
}

void BatchMonitorTabWnd::changeEvent(QEvent *event)
{
    MdiWindowBase::changeEvent(event);
    // The event may arrive before initWnd() has made the labels, hence the test of the grid.
    if (event->type() == QEvent::LanguageChange && m_grid)
        retranslateUi();
}

// ---- polling

void BatchMonitorTabWnd::getMonitorList(QList<VARIABLE> &list)
{
    list.clear();
    // Nothing to register before a component was accepted.
    if (m_compText.isEmpty())
        return;
    const Kind k = kindOfInt(m_compKind);
    // X and Y stop at the end of their range when it is shorter than the page; the other kinds
    // list the full page.
    const int rows = (k == X || k == Y) ? qMin(m_totalRows, int(kShownRows)) : int(kShownRows);
    const QString first = m_grid->item(0, 0)->text();
    // SM and SD are the names with two letters; one letter alone would turn both into S.
    const QString area = (k == SM || k == SD) ? first.left(2) : first.left(1);
    for (int r = 0; r < rows; ++r) {
        VARIABLE v;
        v.name = area;
        // A label without a number counts as device 0 instead of passing a negative number on.
        v.number = qMax(0, labelNumber(k, m_grid->item(r, 0)->text()));
        // A point row asks for all its points, a word, timer or counter row for one device.
        v.count = qint8(isPointKind(k) ? m_pointsPerRow : 1);
        v.indexNumber = -1;
        list.append(v);
    }
}

// Only the polling starts here; the link itself is not renewed.
void BatchMonitorTabWnd::startMonitor()
{
    m_batchTimer->start(s_firstMs);
}

void BatchMonitorTabWnd::stopMonitor()
{
    m_batchTimer->stop();
    // Column 0 is spared, because the labels are still needed when monitoring starts again.
    for (int r = 0; r < kShownRows; ++r)
        for (int c = 1; c < kColumns; ++c)
            m_grid->item(r, c)->setText(QString());
}

void BatchMonitorTabWnd::srcTimtOut()
{
    restartOnlineMonitor();
}

// Replaces the list of devices on the link with the rows now shown, then waits a moment before
// polling.
void BatchMonitorTabWnd::restartOnlineMonitor()
{
    QList<VARIABLE> list;
    getMonitorList(list);
    // The monitor dock's and the trace's variables stay on the link beside the rows.
    if (auto *area = qobject_cast<MiddleWin *>(mdiArea()))
        area->collectMonitorSources(list);
    tvmonitor::deviceAccess().relink(list);
    m_batchTimer->start(s_relinkMs);
}

void BatchMonitorTabWnd::readDeviceValues(const QString &area, int start, int count, void *buffer)
{
    tvmonitor::deviceAccess().read(area, start, count, buffer);
}

// Writes a cell only when its text or colour differs, which spares repaints when a pass brings the
// same values, as passes may follow each other closely.
void BatchMonitorTabWnd::setCellValue(int row, int column, const QString &text)
{
    QTableWidgetItem *item = m_grid->item(row, column);
    if (item->text() != text)
        item->setText(text);
    // The value column keeps its colour: a value of 1 there is a number, not a bit that is on.
    if (column == kValueColumn)
        return;
    const Kind k = kindOfInt(m_compKind);
    bool blue = false;
    if (isPointKind(k))
        blue = text == QLatin1String("1") && column >= 1;
    else if (isWordKind(k))
        blue = text == QLatin1String("1") && column >= 1 && column <= 16;
    const QColor colour = blue ? QColor(Qt::blue) : QColor(Qt::black);
    if (item->foreground().color() != colour)
        item->setForeground(colour);
}

// Spreads bits over columns 1 to points, highest bit on the left. Column j takes bit shift +
// points - j: for 8 points and shift 0, column 1 is bit 7 and column 8 is bit 0; with 16 points
// and shift 16, column 1 is bit 31.
void BatchMonitorTabWnd::showBits(int row, quint32 value, int points, int shift)
{
    // A 32-bit pair also asks for the row after its own, which must not go past the page.
    if (row >= kShownRows)
        return;
    for (int j = 1; j <= points; ++j)
        setCellValue(row, j,
                     (value >> (shift + points - j)) & 1u ? QStringLiteral("1")
                                                          : QStringLiteral("0"));
}

// Turns raw bits into text by view and number base. The float and character views come first and
// ignore the base; wide chooses between 32 and 16 bits for the integer views.
QString BatchMonitorTabWnd::valueText(quint32 value, bool wide) const
{
    const int view = checkedView();
    if (view == View32Float) {
        float f = 0;
        // The bits are copied, not converted: they already are a float, and a cast would turn the
        // integer into a different number.
        std::memcpy(&f, &value, sizeof f);
        return QString::number(double(f), 'g', 7);
    }
    if (view == ViewAscii) {
        QString text;
        // The low byte comes first, so 0x4241 reads "AB". A byte outside 0x21 to 0x7E, a blank
        // included, becomes two spaces.
        for (int shift : {0, 8}) {
            const uint byte = (value >> shift) & 0xFFu;
            text += byte >= 0x21 && byte <= 0x7E ? QString(QChar(byte)) : QStringLiteral("  ");
        }
        return text;
    }
    if (wide)
        return hexChecked() ? QString::number(value, 16).toUpper() : QString::number(qint32(value));
    // Decimal is signed and hexadecimal is not: 0xFFFF shows as -1 or as FFFF.
    return hexChecked() ? QString::number(value & 0xFFFFu, 16).toUpper()
                        : QString::number(qint16(value & 0xFFFFu));
}

// Polls X, Y, M and S. In a 32-bit view one read covers two rows: the low p bits go to the row
// whose label was read and the next p bits to the row below. The value column is filled only when
// a row holds 16 points.
void BatchMonitorTabWnd::monitorBitRows(int rows)
{
    const Kind k = kindOfInt(m_compKind);
    const int p = m_pointsPerRow;
    const int view = checkedView();
    const bool valueShown = p == 16;
    int r = 0;
    while (r < rows) {
        const QString label = m_grid->item(r, 0)->text();
        const QString area = label.left(1);
        const int s = labelNumber(k, label);
        // Zero before each read, so a row without a number shows zeros and not the bits of the row
        // before.
        quint32 buffer = 0;
        if (view == View32Int || view == View32Float) {
            if (s >= 0)
                readDeviceValues(area, s, 2 * p, &buffer);
            showBits(r, buffer, p, 0);
            showBits(r + 1, buffer, p, p);
            if (valueShown)
                setCellValue(r, kValueColumn, valueText(buffer, true));
            r += 2;
            continue;
        }
        if (s >= 0)
            readDeviceValues(area, s, p, &buffer);
        showBits(r, buffer, p, 0);
        if (valueShown)
            setCellValue(r, kValueColumn, valueText(buffer, false));
        ++r;
    }
}

void BatchMonitorTabWnd::monitorSmRows()
{
    quint32 buffer = 0; // once a pass: a failed read repeats the row before
    // SM rows are read ten points at a time, whichever point button is checked.
    for (int r = 0; r < kShownRows; ++r) {
        const int n = labelNumber(SM, m_grid->item(r, 0)->text());
        if (n >= 0)
            readDeviceValues(QStringLiteral("SM"), n, 10, &buffer);
        for (int j = 10; j >= 1; --j) {
            // Columns are filled from the right, from low numbers to high. Once a shaded cell is
            // met, those further left are past the range too, so the row is finished.
            if (m_grid->item(r, j)->background().color() == kShaded)
                break;
            setCellValue(r, j,
                         (buffer >> (10 - j)) & 1u ? QStringLiteral("1") : QStringLiteral("0"));
        }
    }
}

// Each T or C row takes three reads: the contact under the plain letter, the coil under the letter
// with O, and the current value under the letter with V. The value follows the number base only;
// the view buttons have no effect on it.
void BatchMonitorTabWnd::monitorTimerRows()
{
    const Kind k = kindOfInt(m_compKind);
    for (int r = 0; r < kShownRows; ++r) {
        const QString label = m_grid->item(r, 0)->text();
        const QString area = label.left(1);
        const int n = labelNumber(k, label);
        // A row without a number keeps whatever its cells show.
        if (n < 0)
            continue;
        quint32 buffer = 0;
        readDeviceValues(area, n, 1, &buffer);
        setCellValue(r, 1, QString::number(buffer));
        // The buffer is shared by the three reads, and a shorter read may leave part of it
        // untouched, so it is cleared before each.
        buffer = 0;
        readDeviceValues(area + QLatin1Char('O'), n, 1, &buffer);
        setCellValue(r, 2, QString::number(buffer));
        buffer = 0;
        // Counters 200 to 255 hold 32 bits and are read under a name of their own with a count of
        // 2; the others show 16 bits.
        const bool wide = k == C && n >= 200 && n <= 255;
        if (wide)
            readDeviceValues(QStringLiteral("32CV"), n, 2, &buffer);
        else
            readDeviceValues(area + QLatin1Char('V'), n, 1, &buffer);
        QString text;
        if (wide)
            text = hexChecked() ? QString::number(buffer, 16).toUpper()
                                : QString::number(qint32(buffer));
        else
            text = hexChecked() ? QString::number(buffer & 0xFFFFu, 16).toUpper()
                                : QString::number(qint16(buffer & 0xFFFFu));
        setCellValue(r, 3, text);
    }
}

// Polls D, R, SD and W, one word per row. In a 32-bit view the pairs start from the top row shown,
// so scrolling by one step pairs the words differently: D0 with D1 before, D1 with D2 after.
void BatchMonitorTabWnd::monitorWordRows()
{
    const Kind k = kindOfInt(m_compKind);
    const int view = checkedView();
    int r = 0;
    while (r < kShownRows) {
        const QString label = m_grid->item(r, 0)->text();
        const QString area = k == SD ? label.left(2) : label.left(1);
        const int n = labelNumber(k, label);
        quint32 buffer = 0;
        if (view == View32Int || view == View32Float) {
            if (n >= 0)
                readDeviceValues(area, n, 2, &buffer);
            showBits(r, buffer, 16, 0);
            showBits(r + 1, buffer, 16, 16);
            setCellValue(r, kValueColumn, valueText(buffer, true));
            r += 2;
            continue;
        }
        if (n >= 0)
            readDeviceValues(area, n, 1, &buffer);
        showBits(r, buffer, 16, 0);
        setCellValue(r, kValueColumn, valueText(buffer, false));
        ++r;
    }
}

void BatchMonitorTabWnd::batchMonitorOut()
{
    if (!m_compText.isEmpty()) {
        const Kind k = kindOfInt(m_compKind);
        switch (k) {
        case X:
        case Y: monitorBitRows(qMin(m_totalRows, int(kShownRows))); break;
        case M:
        case S: monitorBitRows(kShownRows); break;
        case SM: monitorSmRows(); break;
        case T:
        case C: monitorTimerRows(); break;
        case D:
        case R:
        case SD:
        case W: monitorWordRows(); break;
        default: break;
        }
    }
    // The timer is started again even when no component has been accepted, so one applied later is
    // picked up without a new startMonitor().
    m_batchTimer->start(s_nextMs);
}

// ---- register hand-over

writeRegDlg *BatchMonitorTabWnd::writeDialog() const
{
    auto *area = qobject_cast<MiddleWin *>(mdiArea());
    return area ? qobject_cast<writeRegDlg *>(area->getWriteRegDlg()) : nullptr;
}

void BatchMonitorTabWnd::onItemDoubleClicked(QModelIndex index)
{
    if (!isOnlineOrSimulating() || !index.isValid())
        return;
    const Kind k = kindOfInt(m_compKind);
    const QTableWidgetItem *item = m_grid->item(index.row(), index.column());
    // For timers and counters the name and coil columns are refused; the contact and the current
    // value can be handed over.
    const bool timerSide = (k == T || k == C) && (index.column() == 0 || index.column() == 2);
    if (item && !item->text().isEmpty() && !timerSide) {
        if (writeRegDlg *dialog = writeDialog()) {
            // The dialog has to be shown first, because the slot called below does nothing while
            // it is hidden.
            dialog->show();
            dialog->raise();
        }
        updateOnLineRegAddrSlot(index);
        return;
    }
    tv::ui::warning(this, tr("Warning"),
                    tr("The selected content is incorrect. Please select the displayed "
                       "monitoring data content."),
                    tv::UserInteraction::Yes);
}

// Hands the clicked cell to the write dialog. Single clicks arrive here too, so with the dialog
// closed the click has no effect. The name column passes the label itself, a value column a word
// or a wider type, and the other cells a single operand.
void BatchMonitorTabWnd::updateOnLineRegAddrSlot(QModelIndex index)
{
    writeRegDlg *dialog = writeDialog();
    if (m_compText.isEmpty() || !dialog || !dialog->isVisible() || index.row() < 0 ||
        index.column() < 0)
        return;
    const Kind k = kindOfInt(m_compKind);
    const Model m = Model::current();
    const QString label = m_grid->item(index.row(), 0)->text();
    if (label.isEmpty())
        return;
    const int c = index.column();
    const int p = m_pointsPerRow;
    if (c == 0) {
        const bool word =
            label.startsWith(QLatin1Char('R')) || label.startsWith(QLatin1Char('D')) ||
            label.startsWith(QLatin1String("SD")) || label.startsWith(QLatin1Char('W'));
        dialog->setRegister(label, word ? QStringLiteral("WORD") : QStringLiteral("BIT"), 10);
        return;
    }
    // A column past the points is the value of a 16-point row. It is passed as a group starting at
    // the row's first point: for M0 that is K4M0 as a word, or K8M0 in a 32-bit view.
    if ((k == X || k == Y || k == M || k == S) && c > p) {
        const int view = checkedView();
        if (view == View32Int)
            dialog->setRegister(QStringLiteral("K8") + label, QStringLiteral("DWORD"), 10);
        else if (view == View32Float)
            dialog->setRegister(QStringLiteral("K8") + label, QStringLiteral("FLOAT"), 10);
        else
            dialog->setRegister(QStringLiteral("K4") + label, QStringLiteral("WORD"), 10);
        return;
    }
    // A word row's value in a 32-bit view is the double word or float shown there, as a
    // point row's value is.
    if ((k == D || k == W || k == SD || k == R) && c == kValueColumn) {
        const int view = checkedView();
        if (view == View32Int || view == View32Float) {
            dialog->setRegister(
                label, view == View32Int ? QStringLiteral("DWORD") : QStringLiteral("FLOAT"), 10);
            return;
        }
    }
    const int digits = labelNumber(k, label);
    operandDevice d;
    switch (k) {
    case X:
    case Y:
        d.name = k == X ? QStringLiteral("X") : QStringLiteral("Y");
        // Counts back from the right edge: in a row that starts at M100 with 10 points, column 3
        // is 100 + 10 - 3 = 107. M and S use the same sum.
        d.number = digits + p - c;
        d.type = 1;
        break;
    case M:
    case S:
        // A shaded cell past the range shows no device: it hands none (it handed the
        // range's last one, which a Set would then write).
        if (digits + p - c >= m_maxCount)
            return;
        d.name = k == M ? QStringLiteral("M") : QStringLiteral("S");
        d.number = digits + p - c;
        d.type = 1;
        break;
    case SM: {
        const int n = digits + 10 - c;
        if (n > 8511)
            return;
        if (m.rz50Series) {
            // Numbers from the start of the gap up to 7999 are not handed over on this series.
            // With a gap from 1024, SM1023 and SM8000 pass and everything between is dropped.
            const int gapStart = m.rz60 ? 4096 : (m.td60 ? 1360 : 1024);
            if (n >= gapStart && n <= 7999)
                return;
        }
        d.name = QStringLiteral("SM");
        d.number = n;
        d.type = 1;
        break;
    }
    case T:
        d.name = QStringLiteral("T");
        d.number = digits;
        d.type = c == 3 ? 2 : 1;
        break;
    case C:
        d.name = QStringLiteral("C");
        d.number = digits;
        // The current value of a counter from 200 up gets a type of its own, the same border at
        // which monitorTimerRows() begins its 32-bit read.
        d.type = c == 3 ? (digits >= 200 ? 4 : 2) : 1;
        break;
    case D:
    case W:
    case SD:
        d.name =
            k == D ? QStringLiteral("D") : (k == W ? QStringLiteral("W") : QStringLiteral("SD"));
        d.number = k == SD ? qMin(digits, 8511) : digits;
        // A digit cell names one bit of the word: column 1 is bit 15 and column 16 is bit 0. The
        // column after them stands for the whole word.
        if (c <= 16) {
            d.type = 1;
            d.bit = 16 - c;
        } else {
            d.type = 2;
        }
        break;
    case R:
        d.name = QStringLiteral("R");
        d.number = digits;
        // An R row hands over the whole register even when one of its digit cells was clicked.
        d.type = 2;
        break;
    default: return;
    }
    // The list points at a local variable, so the pointer is good only until this function
    // returns.
    dialog->setOperands(QList<operandDevice *>{&d});
}

void registerBatchMonitorWindow()
{
    // The window is created without a parent, so whoever calls the factory becomes responsible for
    // it.
    MiddleWin::setWndFactory(WND_BATCH_MONITOR, [](const WndRequest &r) -> MdiWindowBase * {
        return new BatchMonitorTabWnd(r.name, nullptr);
    });
}
