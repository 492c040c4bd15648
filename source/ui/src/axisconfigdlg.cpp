/*
 * Edits the motion parameters of a project's axes in one reusable table dialog and owns the list
 * of axis records behind it. The list comes from the axis file or from defaults; showAxis() puts
 * one record into the table, Confirm parses the table back into the list, and saveSycFile() writes
 * the list out as a separate step. The window title carries the axis number, which decides the
 * rows shown and, on paste, whether the axis is real. Changes to the list are reported to m_kept,
 * which guards a file that could not be read against being replaced by the defaults shown instead.
 * The hooks pass changes of axis kind, count and naming to the tree.
 */
#include "axisconfigdlg.h"

#include "globalstate.h"
#include "plc.h"
#include "project.h"
#include "safefile.h"
#include "userinteraction.h"

#include <QBuffer>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QRegExp>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The context must stay "QObject", the one the QT_TRANSLATE_NOOP entries of kRows are marked with;
// under another context their translations would not be found.
QString axisTr(const char *text)
{
    return QCoreApplication::translate("QObject", text);
}

// One row of the parameter table: its description and the four information cells;
// trMask bit n set when information cell n (unit, initial, minimum, maximum) is
// translated.
struct ParamRow
{
    const char *description;
    const char *info[4];
    int trMask;
};

// The row order is shared by the whole dialog: buildTable(), showRecord() and readTable() address
// rows by number, so a row inserted here shifts all of them. A mask of 2 has bit 1 set and
// translates the initial value, such as "Linear axis"; a mask of 1 has bit 0 set and translates
// the unit, "Degree". The minimum and maximum are display text, and readTable() makes its own
// checks.
const ParamRow kRows[] = {
    {QT_TRANSLATE_NOOP("QObject", "Axis mindset setting"), {"-", "-", "-", "_"}, 0},
    {QT_TRANSLATE_NOOP("QObject", "Axis style settings"),
     {"-", QT_TRANSLATE_NOOP("QObject", "Linear axis"), "-", "_"},
     2},
    {QT_TRANSLATE_NOOP("QObject",
                       "Number of pulses required for one revolution of electric machinery"),
     {"Pulse", "10000", "1", "99999999"},
     0},
    {QT_TRANSLATE_NOOP("QObject", "Moving distance of electric machinery rotating for one circle"),
     {"User Unit", "10.0", "1.0", "1000000.0"},
     0},
    {QT_TRANSLATE_NOOP("QObject", "Maximum shaft speed setting"),
     {"User Unit/s", "200", "0", "2147483647"},
     0},
    {QT_TRANSLATE_NOOP("QObject", "Maximum acceleration setting"),
     {"User Unit/s^2", "10000", "0", "2147483647"},
     0},
    {QT_TRANSLATE_NOOP("QObject", "Maximum deceleration setting"),
     {"User Unit/s^2", "10000", "0", "2147483647"},
     0},
    {QT_TRANSLATE_NOOP("QObject", "Maximum canadian plus speed seting"),
     {"User Unit/s^3", "10000", "0", "2147483647"},
     0},
    {QT_TRANSLATE_NOOP("QObject", "Acceleration and deceleration mode selection"),
     {"-", QT_TRANSLATE_NOOP("QObject", "T Mode"), "-", "-"},
     2},
    {QT_TRANSLATE_NOOP("QObject", "Maximum position setting of rotation axis"),
     {QT_TRANSLATE_NOOP("QObject", "Degree"), "360", "0", "2147483647"},
     1},
    {QT_TRANSLATE_NOOP("QObject", "Minimum position setting of rotation axis"),
     {QT_TRANSLATE_NOOP("QObject", "Degree"), "0", "0", "0"},
     1},
    {QT_TRANSLATE_NOOP("QObject", "Axis forward limit sign"), {"M/S/SM/X", "M0", "-", "-"}, 0},
    {QT_TRANSLATE_NOOP("QObject", "Axis reverse limit sign"), {"M/S/SM/X", "M0", "-", "-"}, 0},
    {QT_TRANSLATE_NOOP("QObject", "Axis forward limit reversal"),
     {"-", QT_TRANSLATE_NOOP("QObject", "Invalid"), "-", "-"},
     2},
    {QT_TRANSLATE_NOOP("QObject", "Axis reverse limit reversal"),
     {"-", QT_TRANSLATE_NOOP("QObject", "Invalid"), "-", "-"},
     2},
    {QT_TRANSLATE_NOOP("QObject", "Axis origin signal / reference signal reversal"),
     {"-", QT_TRANSLATE_NOOP("QObject", "Invalid"), "-", "-"},
     2},
    {QT_TRANSLATE_NOOP("QObject", "Axis near point signal / dog signal reversal"),
     {"-", QT_TRANSLATE_NOOP("QObject", "Invalid"), "-", "-"},
     2},
    {QT_TRANSLATE_NOOP("QObject", "Origin regression model"), {"", "1", "1", "35"}, 0},
    {QT_TRANSLATE_NOOP("QObject", "The first velocity of origin regression"),
     {"User Unit/s", "20", "0", "2147483647"},
     0},
    {QT_TRANSLATE_NOOP("QObject", "The second velocity of origin regression"),
     {"User Unit/s", "10", "0", "2147483647"},
     0},
    {QT_TRANSLATE_NOOP("QObject", "Origin return acceleration"),
     {"User Unit/s^2", "10000", "0", "2147483647"},
     0},
    {QT_TRANSLATE_NOOP("QObject", "Origin encoder value"), {"Pulse", "0", "-", "-"}, 0},
    {QT_TRANSLATE_NOOP("QObject", "Target position arrival signal"),
     {"-", QT_TRANSLATE_NOOP("QObject", "Invalid"), "-", "-"},
     2},
};

// Rows 0 to 16 are common to all axes. Rows 17 to 22, from the origin regression model to the
// arrival signal, exist only in the RZ60 table and are shown there for axes 9 and up.
constexpr int kLocalRows = 17;
constexpr int kRz60Rows = 23;

// Asks the controller model, and without one the answer is no. The file format follows
// isRZ60Project() instead.
bool rz60Model()
{
    const specificPLC *plc = specificPLC::instance();
    return plc && plc->isRZ60();
}

QString axisPointCount()
{
    const project *p = project::instance();
    return p ? p->pointCount() : QString();
}

// Untranslated, a real axis 9 gives "Node:Axis_9(Remote Real axis)". axisNumberOf() finds the
// number between the underscore and the bracket, so both marks must survive any change of wording.
QString axisTreeText(const AxisRecord &r)
{
    return axisTr("Node:") + QStringLiteral("Axis_%1(").arg(r.axisNumber) +
           (r.axisNumber <= 8 ? axisTr("Local ") : axisTr("Remote ")) +
           (r.isRealAxis ? axisTr("Real axis") : axisTr("Imaginary axis")) + QLatin1Char(')');
}

} // namespace

axisConfigDlg::axisConfigDlg(const QString &title, QWidget *parent, TreeHooks hooks)
    : baseDlg(title, parent)
    , m_hooks(std::move(hooks))
{
    // Set first: buildLayout() picks the dialog height by it and buildTable() the number of rows.
    // buildLayout() in turn creates the table that buildTable() fills.
    m_rz60 = rz60Model();
    buildLayout();
    buildTable();
    // A negative index means nothing has been copied yet, and both paste methods refuse it.
    m_copiedIndex = -1;
}

// In "Node:Axis_12(Remote Real axis)" the underscore is at 9 and the bracket at 12, so two
// characters from position 10 are taken, giving 12. The result is 0 when the marks are missing or
// out of order, or when the text between them is no number.
int axisConfigDlg::axisNumberOf(const QString &title)
{
    const int from = title.indexOf(QLatin1Char('_'));
    const int to = title.indexOf(QLatin1Char('('));
    if (from < 0 || to <= from)
        return 0;
    return title.mid(from + 1, to - from - 1).toInt();
}

void axisConfigDlg::buildLayout()
{
    setFixedSize(800, m_rz60 ? 545 : 425);
    m_paramTable = new QTableWidget(this);
    m_confirmButton = new QPushButton(axisTr("Confirm"), this);
    m_cancelButton = new QPushButton(axisTr("Cancel"), this);
    m_confirmButton->setFixedSize(180, 26);
    m_cancelButton->setFixedSize(180, 26);
    auto *buttons = new QHBoxLayout;
    buttons->addSpacing(400);
    buttons->addWidget(m_confirmButton);
    buttons->addWidget(m_cancelButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_paramTable);
    layout->addLayout(buttons);
    connect(m_confirmButton, &QPushButton::clicked, this, &axisConfigDlg::onConfirm);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::close);
}

// The table takes ownership of the new item and deletes the one it replaces, so pointers to
// earlier items of the cell must not be kept.
void axisConfigDlg::setFixed(int row, int column, const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    item->setBackground(QColor(220, 220, 220));
    m_paramTable->setItem(row, column, item);
}

// The combo is returned so that the caller can connect it afterwards; no slot runs while it is
// being filled.
QComboBox *axisConfigDlg::addCombo(int row, const QStringList &items)
{
    auto *combo = new QComboBox(this);
    combo->addItems(items);
    combo->setCurrentIndex(0);
    m_paramTable->setCellWidget(row, 1, combo);
    return combo;
}

// Gives null when the cell holds no combo box. For row 0 that is a normal answer: it tells a fixed
// axis kind from one the user may choose.
QComboBox *axisConfigDlg::comboAt(int row) const
{
    return qobject_cast<QComboBox *>(m_paramTable->cellWidget(row, 1));
}

// Information cell i goes to column 2 + i, so the unit is in column 2 and the maximum in column 5.
// Column 1 is left to buildTable(), which puts the editable value there.
void axisConfigDlg::setRowTexts(int row)
{
    const ParamRow &r = kRows[row];
    setFixed(row, 0, axisTr(r.description));
    for (int i = 0; i < 4; ++i) {
        const QString text = QLatin1String(r.info[i]);
        setFixed(row, 2 + i, (r.trMask & (1 << i)) ? axisTr(r.info[i]) : text);
    }
}

void axisConfigDlg::buildTable()
{
    QTableWidget *t = m_paramTable;
    t->setColumnCount(6);
    t->setHorizontalHeaderLabels({axisTr("Parameter description"), axisTr("Set value"),
                                  axisTr("Unit"), axisTr("Initial value"), axisTr("Minimum value"),
                                  axisTr("Maximum value")});
    const int widths[] = {170, 120, 120, 120, 120, 120};
    for (int c = 0; c < 6; ++c)
        t->setColumnWidth(c, widths[c]);
    t->horizontalHeader()->setStretchLastSection(true);
    t->horizontalHeader()->setFixedHeight(20);
    t->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    t->horizontalHeader()->setSectionsClickable(false);
    t->verticalHeader()->setVisible(false);
    t->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    t->verticalHeader()->setDefaultSectionSize(20);
    t->verticalHeader()->setSectionsClickable(false);
    t->verticalHeader()->setStyleSheet(QStringLiteral("QHeaderView::section{margin: 1px;}"));
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    setStyleSheet(QStringLiteral("QComboBox{border-style:none;}"));
    const int rows = m_rz60 ? kRz60Rows : kLocalRows;
    t->setRowCount(rows);
    for (int row = 0; row < rows; ++row)
        setRowTexts(row);
    // Descriptions are read whole: their column takes their width and the table scrolls.
    t->resizeColumnToContents(0);
    // resizeColumnToContents() may also shrink the column, so 170 is kept as its least width.
    t->setColumnWidth(0, qMax(widths[0], t->columnWidth(0)));

    // For values the user may not type over: the axis kind in row 0 and the minimum position in
    // row 10. They still need an item, because showRecord() sets its text without testing for
    // null.
    auto shown = [t](int row, const QString &text) {
        auto *item = new QTableWidgetItem(text);
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        t->setItem(row, 1, item);
    };
    auto value = [t](int row, const QString &text) {
        t->setItem(row, 1, new QTableWidgetItem(text));
    };
    shown(0, axisTr("Real axis"));
    // The connected slot writes into rows 3 and 4, whose items are created only further down.
    // Connecting after addCombo() has chosen the first entry keeps the slot from running before
    // they exist.
    QComboBox *style = addCombo(1, {axisTr("Linear axis"), axisTr("Rotation axis")});
    connect(style, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &axisConfigDlg::onAxisStyleSettingChanged);
    value(2, QStringLiteral("10000"));
    value(3, QStringLiteral("10.0"));
    value(4, QStringLiteral("200"));
    for (int row = 5; row <= 7; ++row)
        value(row, QStringLiteral("10000"));
    addCombo(8, {axisTr("T Mode"), axisTr("S Mode")});
    value(9, QStringLiteral("360"));
    shown(10, QStringLiteral("0"));
    value(11, QStringLiteral("M0"));
    value(12, QStringLiteral("M0"));
    const QStringList validity{axisTr("Invalid"), axisTr("Valid")};
    for (int row = 13; row <= 16; ++row)
        addCombo(row, validity);
    // Without an RZ60 these rows have neither items nor combos, so code that touches rows 17 to 22
    // must test m_rz60 first.
    if (m_rz60) {
        value(17, QStringLiteral("1"));
        value(18, QStringLiteral("20"));
        value(19, QStringLiteral("10"));
        value(20, QStringLiteral("10000"));
        value(21, QStringLiteral("0"));
        addCombo(22, validity);
    }

    // Defaults stand in for every kind of failure: no project, no file, or a file that was
    // refused. Only the last makes m_kept hold on to the file.
    if (!loadSycFile())
        m_axes = defaultAxisSet(axisPointCount());
    // What is shown over a refused file, told from what the user makes of it.
    if (m_kept.keeps())
        m_kept.setShownContent(axesContent());
}

// Reads into a local list and replaces m_axes only on success, so a damaged file leaves no
// half-read axes behind. False covers a missing file as well as a refused one.
bool axisConfigDlg::loadSycFile()
{
    m_kept.release();
    const project *p = project::instance();
    if (!p || p->workDir().isEmpty())
        return false;
    QFile file(axisfile::path(p->workDir()));
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return false;
    QList<AxisRecord> read;
    // Which fields the file holds follows the project's type, as when it was written.
    const axisfile::ReadResult result =
        axisfile::read(file, p->password(), p->fileVersion(), isRZ60Project(), read);
    if (result != axisfile::ReadResult::Ok) {
        // Missing and unopenable files have already returned above, so only a file that was opened
        // but not understood is kept.
        m_kept.keep(file.fileName(), QStringLiteral("not an axis configuration file"));
        return false;
    }
    m_axes = read;
    return true;
}

// The target lies in the folder passed in, which need not be the project's working folder. The
// decision whether to ask and write is left to m_kept, which gets both steps as callbacks.
bool axisConfigDlg::saveSycFile(const QString &dir)
{
    const project *p = project::instance();
    const QString target = axisfile::path(dir);
    // A refused file is kept until the user changes the axes and agrees: the defaults
    // shown in its place are no reason to overwrite it.
    if (m_kept.keeps())
        m_kept.compareContent(axesContent());
    // The project is looked up again when the question is put. With no project open the answer is
    // no.
    const auto ask = [this] {
        const project *open = project::instance();
        return open && open->asksToReplace(nullptr, m_kept.question());
    };
    // The fields written follow isRZ60Project(), the same test loadSycFile() uses, because the
    // file itself does not say which layout it has. Without a project the password is empty and
    // none is stored.
    const auto write = [&] {
        tv::SafeFile file(target);
        if (!file.open())
            return false;
        axisfile::write(file, m_axes, p ? p->password() : QString(), isRZ60Project());
        return file.commit();
    };
    return m_kept.save(target, ask, write);
}

// Serialises the list in memory so that two states can be compared as bytes. The password is left
// out, so a new password alone does not look like a change of the axes.
QByteArray axisConfigDlg::axesContent() const
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    axisfile::write(buffer, m_axes, QString(), isRZ60Project());
    return buffer.data();
}

// Has to follow every user change to m_axes, otherwise m_kept may take the list for the untouched
// defaults. It does not mark the project as modified; onConfirm() does that itself.
void axisConfigDlg::changed()
{
    m_kept.markEdited();
}

// The index is a position in m_axes, not an axis number; the two can differ on an RZ60, where
// remote axes start at 9 however few local ones there are.
void axisConfigDlg::showAxis(const QString &title, int index)
{
    if (index < 0 || index >= m_axes.size())
        return;
    m_shownIndex = index;
    // Must come before fillTable(): showRecord() takes the axis number from the title.
    setWindowTitle(title);
    fillTable();
    tv::ui::execDialog(this);
}

namespace {

// The distance as the table shows it: three decimals without trailing zeros (10, 2.5), or
// as many more as it takes to read back as the same number, since Confirm stores what the
// cell shows.
QString distanceText(float distance)
{
    QString text;
    // 2.5 prints as 2.500, reads back equal at once and ends as 2.5. 0.0001 prints as 0.000 with
    // three decimals, which reads back as 0, so the loop goes on to four.
    for (int decimals = 3; decimals <= 50; ++decimals) {
        text = QString::number(double(distance), 'f', decimals);
        if (text.toFloat() == distance)
            break;
    }
    // Trailing zeros go together with a point left bare: 10.000 becomes 10 and 2.500 becomes 2.5.
    // The test for a point protects the zeros of a whole number.
    if (text.contains(QLatin1Char('.')))
        text.remove(QRegExp(QStringLiteral("(\\.){0,1}0+$")));
    return text;
}

} // namespace

void axisConfigDlg::fillTable()
{
    if (m_shownIndex < 0 || m_shownIndex >= m_axes.size())
        return;
    const AxisRecord &r = m_axes.at(m_shownIndex);
    showRecord(r, r.isRealAxis);
}

// Fills the table only and leaves m_axes alone, so the same code serves a stored axis and a pasted
// one. The kind is passed apart from the record because a paste may have to override it.
void axisConfigDlg::showRecord(const AxisRecord &r, bool isReal)
{
    QTableWidget *t = m_paramTable;
    const int n = axisNumberOf(windowTitle());
    const QString realText = isReal ? axisTr("Real axis") : axisTr("Imaginary axis");
    if (!m_rz60) {
        t->item(0, 1)->setText(realText);
    } else if (n <= 8) {
        setFixedSize(800, 425);
        // Hidden rows are still filled below, since readTable() reads and checks them for local
        // axes too.
        for (int row = kLocalRows; row < kRz60Rows; ++row)
            t->setRowHidden(row, true);
        // The dialog is reused, so the combo of a remote axis may still sit here when a local one
        // is shown. It is replaced by a read-only item, after which comboAt(0) is null and
        // readTable() derives the kind from the list position.
        if (QComboBox *combo = comboAt(0)) {
            combo->hide();
            t->removeCellWidget(0, 1);
            auto *item = new QTableWidgetItem;
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            t->setItem(0, 1, item);
        }
        t->item(0, 1)->setText(realText);
    } else {
        setFixedSize(800, 545);
        for (int row = kLocalRows; row < kRz60Rows; ++row)
            t->setRowHidden(row, false);
        QComboBox *combo = comboAt(0);
        if (!combo) {
            combo = new QComboBox(this);
            combo->addItems({axisTr("Imaginary axis"), axisTr("Real axis")});
            // Entry 0 is imaginary and entry 1 real; readTable() and onAxisTypeChanged() rely on
            // that order.
            combo->setCurrentIndex(isReal ? 1 : 0);
            connect(combo, qOverload<int>(&QComboBox::currentIndexChanged), this,
                    &axisConfigDlg::onAxisTypeChanged);
            t->setCellWidget(0, 1, combo);
        } else {
            combo->setCurrentIndex(isReal ? 1 : 0);
        }
    }
    // Before the numbers: the style combo's slot rewrites rows 3 and 4.
    comboAt(1)->setCurrentIndex(r.isRotationAxis ? 1 : 0);
    t->item(2, 1)->setText(QString::number(r.pulsesPerRevolution));
    t->item(3, 1)->setText(distanceText(r.distancePerRevolution));
    t->item(4, 1)->setText(QString::number(r.maxSpeed));
    t->item(5, 1)->setText(QString::number(r.maxAcceleration));
    t->item(6, 1)->setText(QString::number(r.maxDeceleration));
    t->item(7, 1)->setText(QString::number(r.maxJerk));
    comboAt(8)->setCurrentIndex(r.isSCurve ? 1 : 0);
    t->item(9, 1)->setText(QString::number(r.maxRotationPosition));
    t->item(10, 1)->setText(QString::number(r.minRotationPosition));
    t->item(11, 1)->setText(axisdevice::formatDeviceRef(r.forwardLimitDevice));
    t->item(12, 1)->setText(axisdevice::formatDeviceRef(r.reverseLimitDevice));
    comboAt(13)->setCurrentIndex(r.forwardLimitInverted ? 1 : 0);
    comboAt(14)->setCurrentIndex(r.reverseLimitInverted ? 1 : 0);
    comboAt(15)->setCurrentIndex(r.originSignalInverted ? 1 : 0);
    comboAt(16)->setCurrentIndex(r.nearPointSignalInverted ? 1 : 0);
    if (m_rz60) {
        t->item(17, 1)->setText(QString::number(r.originReturnMode));
        t->item(18, 1)->setText(QString::number(r.originReturnFirstSpeed));
        t->item(19, 1)->setText(QString::number(r.originReturnSecondSpeed));
        t->item(20, 1)->setText(QString::number(r.originReturnAcceleration));
        t->item(21, 1)->setText(QString::number(r.originEncoderValue));
        comboAt(22)->setCurrentIndex(r.targetArrivalSignalValid ? 1 : 0);
        // The type combo's slot runs only when its index changes after it was connected. A new
        // combo, or one already at the right entry, would leave the arrival signal's state stale,
        // so it is set here as well.
        if (QComboBox *type = comboAt(0))
            comboAt(22)->setEnabled(type->currentIndex() == 1);
    }
}

// Ctrl+V in the dialog: only the cells change, and the axis itself is stored by Confirm. The
// values come from the clipboard record, so later edits of the source axis do not show up, but the
// paste is refused once the copied index is beyond the end of the list.
void axisConfigDlg::pasteIntoTable()
{
    if (m_copiedIndex < 0 || m_copiedIndex >= m_axes.size() || m_shownIndex < 0 ||
        m_shownIndex >= m_axes.size())
        return;
    const int n = axisNumberOf(windowTitle());
    // Axes up to 4 are real and 5 to 8 imaginary whatever was copied; from 9 on the copied kind is
    // kept. A real axis pasted onto axis 6 thus becomes imaginary. pasteAxis() applies the same
    // rule.
    const bool real = n <= 4 ? true : n <= 8 ? false : m_clipboardRecord.isRealAxis;
    showRecord(m_clipboardRecord, real);
}

// Takes the row counted from 0 and names it counted from 1, so row 3 is reported as row 4. It
// returns false so that readTable() can warn and fail in one statement.
bool axisConfigDlg::rowWarning(int row)
{
    tv::ui::warning(this, axisTr("Warning:"), axisTr("Row %1 value is invalid").arg(row + 1),
                    QMessageBox::Ok);
    return false;
}

// Checks the rows from top to bottom and stops with a warning at the first bad one. The record is
// then only partly filled, so callers must drop it on false. axisNumber is not in the table and is
// left for the caller to set.
bool axisConfigDlg::readTable(AxisRecord &r)
{
    QTableWidget *t = m_paramTable;
    const int n = axisNumberOf(windowTitle());
    if (QComboBox *type = m_rz60 ? comboAt(0) : nullptr) {
        // The tree item is relabelled by Confirm, once the choice is stored.
        r.isRealAxis = type->currentIndex() != 0;
    } else {
        // With no type combo the kind follows the list position: entries 0 to 3 are real, later
        // ones imaginary.
        r.isRealAxis = m_shownIndex <= 3;
    }
    r.isRotationAxis = comboAt(1)->currentIndex() != 0;
    // toInt() also fails on values beyond 32 bits: 2147483647 passes and 2147483648 does not. On
    // failure the field has already been set to 0.
    auto integer = [t](int row, qint32 &out) {
        bool ok = false;
        out = t->item(row, 1)->text().toInt(&ok);
        return ok;
    };
    for (const auto &[row, field] : {std::pair<int, qint32 *>{2, &r.pulsesPerRevolution},
                                     {4, &r.maxSpeed},
                                     {5, &r.maxAcceleration},
                                     {6, &r.maxDeceleration},
                                     {7, &r.maxJerk}}) {
        // Row 3 is a float and does not fit the list of integer fields. It is read just ahead of
        // row 4 so that the topmost bad row is still the one reported.
        if (row == 4) {
            bool ok = false;
            r.distancePerRevolution = t->item(3, 1)->text().toFloat(&ok);
            if (!ok)
                return rowWarning(3);
        }
        if (!integer(row, *field))
            return rowWarning(row);
    }
    r.isSCurve = comboAt(8)->currentIndex() != 0;
    if (!integer(9, r.maxRotationPosition))
        return rowWarning(9);
    if (!integer(10, r.minRotationPosition))
        return rowWarning(10);
    // The speed limit applies to real axes, except RZ60 axes from 9 up.
    if (!(m_rz60 && n >= 9) && r.isRealAxis) {
        // The pulses per user unit cap the speed so that it stays within 200000 pulses per second.
        // With 10000 pulses and a distance of 10 there are 1000 pulses per unit, so the limit is
        // 200 units per second: 200 passes, 201 is refused.
        const double limit =
            200000.0 / (double(r.pulsesPerRevolution) / double(r.distancePerRevolution));
        if (r.maxSpeed < 0 || double(r.maxSpeed) > limit) {
            tv::ui::warning(this, axisTr("Warning:"),
                            axisTr("Row %1 value is invalid").arg(5) + QStringLiteral(",\n") +
                                QStringLiteral("0 < ") + axisTr("Maximum shaft speed setting") +
                                QStringLiteral(" <= ") + QStringLiteral("\n") +
                                QStringLiteral("200K / (") +
                                axisTr("Number of pulses required for one revolution of "
                                       "electric machinery") +
                                QStringLiteral(" / ") +
                                axisTr("Moving distance of electric machinery rotating for one "
                                       "circle") +
                                QStringLiteral(")."),
                            QMessageBox::Ok);
            return false;
        }
    }
    int kind = 0;
    int number = 0;
    if (!axisdevice::parseDeviceRef(t->item(11, 1)->text(), kind, number))
        return rowWarning(11);
    r.forwardLimitDevice = axisdevice::ref(kind, number);
    if (!axisdevice::parseDeviceRef(t->item(12, 1)->text(), kind, number))
        return rowWarning(12);
    r.reverseLimitDevice = axisdevice::ref(kind, number);
    r.forwardLimitInverted = comboAt(13)->currentIndex() != 0;
    r.reverseLimitInverted = comboAt(14)->currentIndex() != 0;
    r.originSignalInverted = comboAt(15)->currentIndex() != 0;
    r.nearPointSignalInverted = comboAt(16)->currentIndex() != 0;
    // There are no origin return rows to read here. axisfile::read() fills these fields with the
    // same call, so a loaded axis confirmed without edits still compares equal in onConfirm().
    if (!m_rz60) {
        r.resetOriginReturn();
        return true;
    }
    if (!integer(17, r.originReturnMode) || r.originReturnMode < 1 || r.originReturnMode > 35)
        return rowWarning(17);
    if (!integer(18, r.originReturnFirstSpeed) || r.originReturnFirstSpeed < 0)
        return rowWarning(18);
    if (!integer(19, r.originReturnSecondSpeed) || r.originReturnSecondSpeed < 0)
        return rowWarning(19);
    if (!integer(20, r.originReturnAcceleration) || r.originReturnAcceleration < 0)
        return rowWarning(20);
    // Unlike the speeds and the acceleration above, the encoder value may be negative.
    if (!integer(21, r.originEncoderValue))
        return rowWarning(21);
    r.targetArrivalSignalValid = comboAt(22)->currentIndex() != 0;
    return true;
}

// Nothing is stored until the whole table has been read. On a bad row the dialog stays open and
// the list is as before.
void axisConfigDlg::onConfirm()
{
    AxisRecord r;
    if (!readTable(r))
        return;
    // The table does not hold the number, and the comparison below includes it, so it has to be
    // filled in first.
    r.axisNumber = m_axes.at(m_shownIndex).axisNumber;
    // Compared with the stored record while that still holds the old kind; the assignment further
    // down would hide the change.
    if (r.isRealAxis != m_axes.at(m_shownIndex).isRealAxis && m_hooks.relabel)
        m_hooks.relabel(m_shownIndex, r.isRealAxis);
    // Confirmed as it was shown, the axis is no edit of a refused file.
    const bool same = r == m_axes.at(m_shownIndex);
    m_axes[m_shownIndex] = r;
    if (!same)
        changed();
    setProjectModified();
    accept();
}

void axisConfigDlg::keyPressEvent(QKeyEvent *event)
{
    // The base class sees every key first. The modifiers must then be exactly Ctrl, so
    // Ctrl+Shift+C does nothing here.
    baseDlg::keyPressEvent(event);
    if (event->modifiers() != Qt::ControlModifier)
        return;
    if (event->key() == Qt::Key_C) {
        AxisRecord r;
        // Copies what the table shows, including edits not yet confirmed. If a row is invalid the
        // user is warned and the earlier clipboard content stays.
        if (readTable(r)) {
            m_copiedIndex = m_shownIndex;
            m_clipboardRecord = r;
        }
    } else if (event->key() == Qt::Key_V) {
        pasteIntoTable();
    }
}

// The arrival signal can be chosen only for a real axis, entry 1. Disabling the combo keeps its
// choice, and readTable() still reads it.
void axisConfigDlg::onAxisTypeChanged(int index)
{
    if (QComboBox *arrival = m_rz60 ? comboAt(22) : nullptr)
        arrival->setEnabled(index == 1);
}

// Runs on any change of style, including the one showRecord() makes. With 10000 pulses, a distance
// of 360 allows speeds up to 200000 / (10000 / 360) = 7200, while a distance of 10 allows only
// 200. Going back to linear therefore resets the speed along with the distance.
void axisConfigDlg::onAxisStyleSettingChanged(int index)
{
    if (index == 1) {
        m_paramTable->item(3, 1)->setText(QStringLiteral("360"));
    } else {
        m_paramTable->item(3, 1)->setText(QStringLiteral("10"));
        m_paramTable->item(4, 1)->setText(QStringLiteral("200"));
    }
}

// Takes the stored record and shares its clipboard with Ctrl+C in the dialog, so an axis copied in
// either place can be pasted in the other.
void axisConfigDlg::copyAxis(int index)
{
    if (index < 0 || index >= m_axes.size())
        return;
    m_copiedIndex = index;
    m_clipboardRecord = m_axes.at(index);
}

// Writes straight into the list, with no Confirm step. The name is the axis's label, from which
// the number is parsed. False means that nothing was copied or an index is out of range, and the
// list is unchanged.
bool axisConfigDlg::pasteAxis(int index, const QString &name)
{
    if (m_copiedIndex < 0 || m_copiedIndex >= m_axes.size() || index < 0 || index >= m_axes.size())
        return false;
    const int n = axisNumberOf(name);
    AxisRecord copy = m_clipboardRecord;
    copy.isRealAxis = n <= 4 ? true : n <= 8 ? false : m_clipboardRecord.isRealAxis;
    if (copy.isRealAxis != m_axes.at(index).isRealAxis && m_hooks.relabel)
        m_hooks.relabel(index, copy.isRealAxis);
    // The target keeps its own number; taking the copied one would leave two axes with the same
    // number.
    copy.axisNumber = m_axes.at(index).axisNumber;
    m_axes[index] = copy;
    changed();
    return true;
}

void axisConfigDlg::addAxis(int number)
{
    AxisRecord r = defaultAxisRecord(number);
    // New axes start out imaginary, with a maximum speed of 500 from axis 9 up and 200 below.
    r.maxSpeed = number >= 9 ? 500 : 200;
    r.isRealAxis = false;
    // An RZ60 keeps its local axes ahead of the remote ones. With axes 1 to 4 and 9 in the list,
    // axis 5 goes to position 4, in front of 9. The bound puts a first remote axis 9 behind four
    // local ones instead of at position 8.
    if (!m_rz60)
        m_axes.append(r);
    else
        m_axes.insert(qBound(0, number - 1, m_axes.size()), r);
    changed();
}

// Closes the gap in the numbering. On an RZ60, removing axis 5 from 1 to 6 and 9 turns 6 into 5
// and leaves 9 alone, since remote numbers do not depend on the local ones.
void axisConfigDlg::removeAxis(int index)
{
    if (index < 0 || index >= m_axes.size())
        return;
    const int m = m_axes.at(index).axisNumber;
    m_axes.removeAt(index);
    const bool localOnly = m_rz60 && m <= 8;
    for (int i = index; i < m_axes.size(); ++i) {
        AxisRecord &r = m_axes[i];
        // Stopping at the first remote axis is enough because the local ones come before it in the
        // list.
        if (localOnly && r.axisNumber > 8)
            break;
        r.axisNumber -= 1;
        // The limit relays follow the new number: an axis that becomes 5 gets SM504 and SM505,
        // replacing whatever devices were set before.
        r.forwardLimitDevice = axisdevice::ref(axisdevice::SM, r.axisNumber * 100 + 4);
        r.reverseLimitDevice = axisdevice::ref(axisdevice::SM, r.axisNumber * 100 + 5);
    }
    changed();
}

void axisConfigDlg::restoreDefaultAxes()
{
    m_axes = defaultAxisSet(axisPointCount());
    changed();
}

// Fits the list to a new controller in two steps: first axes the old model had beyond the common
// ones are dropped, then the list is cut or extended for the new one. The old type and point count
// are passed in because the project must already hold the new ones when this is called.
void axisConfigDlg::adaptToPlcType(const QString &oldType, const QString &oldPoints)
{
    if (oldPoints == QLatin1String("60TD")) {
        while (m_axes.size() > 4)
            m_axes.removeLast();
    } else if (oldType == QLatin1String("RZ60")) {
        // Runs backwards so that a removal does not shift entries still to be visited.
        for (int i = m_axes.size() - 1; i >= 0; --i)
            if (m_axes.at(i).axisNumber > 8)
                m_axes.removeAt(i);
    }
    const project *p = project::instance();
    const QString type = p ? p->plcType() : QString();
    if (type == QLatin1String("RZ60")) {
        while (m_axes.size() > 8)
            m_axes.removeLast();
    } else if (type == QLatin1String("RZ50") && p->pointCount() == QLatin1String("60TD")) {
        while (m_axes.size() > 4)
            m_axes.removeLast();
        if (!m_axes.isEmpty()) {
            for (int number : {5, 6}) {
                // The first pass copies the last remaining axis, the second the axis 5 just
                // appended, so 5 and 6 both start with the same parameters.
                AxisRecord copy = m_axes.last();
                copy.axisNumber = number;
                // Its own limit relays, as every other way to an axis of that number
                // gives it: axis 4's would stop the new axis at axis 4's limits.
                const AxisRecord own = defaultAxisRecord(number);
                copy.forwardLimitDevice = own.forwardLimitDevice;
                copy.reverseLimitDevice = own.reverseLimitDevice;
                m_axes.append(copy);
            }
        }
    }
    m_rz60 = rz60Model();
    changed();
}

// A list of fewer than four axes is replaced by the default set. The tree is then brought into
// line: outside the RZ60 a count is enough, while an RZ60 passes full labels, since its remote
// axes have a selectable kind.
void axisConfigDlg::setAxisRecords(const QList<AxisRecord> &list)
{
    m_axes = list.size() < 4 ? defaultAxisSet(axisPointCount()) : list;
    changed();
    if (!m_rz60) {
        if (m_hooks.setAxisCount)
            m_hooks.setAxisCount(m_axes.size());
        return;
    }
    QStringList texts;
    for (const AxisRecord &r : qAsConst(m_axes))
        texts << axisTreeText(r);
    if (m_hooks.setAxisNames)
        m_hooks.setAxisNames(texts);
}

// Appends to the caller's list without clearing it.
void axisConfigDlg::axisRecords(QList<AxisRecord> &list) const
{
    list.append(m_axes);
}

void axisConfigDlg::retranslateUi()
{
    QTableWidget *t = m_paramTable;
    t->setHorizontalHeaderLabels({axisTr("Parameter description"), axisTr("Set value"),
                                  axisTr("Unit"), axisTr("Initial value"), axisTr("Minimum value"),
                                  axisTr("Maximum value")});
    for (int row = 0; row < kLocalRows; ++row)
        t->item(row, 0)->setText(axisTr(kRows[row].description));
    if (!comboAt(0))
        t->item(0, 1)->setText(axisTr("Real axis"));
    t->item(1, 3)->setText(axisTr("Linear axis"));
    t->item(8, 3)->setText(axisTr("T Mode"));
    t->item(9, 2)->setText(axisTr("Degree"));
    t->item(10, 2)->setText(axisTr("Degree"));
    m_confirmButton->setText(axisTr("Confirm"));
    m_cancelButton->setText(axisTr("Cancel"));
    const std::pair<int, QStringList> combos[] = {
        {1, {axisTr("Linear axis"), axisTr("Rotation axis")}},
        {8, {axisTr("T Mode"), axisTr("S Mode")}}};
    for (const auto &[row, items] : combos) {
        QComboBox *combo = comboAt(row);
        // clear() loses the selection, so the index is saved and set again. It stands for the same
        // choice only as long as the entries keep the order used in buildTable().
        const int index = combo->currentIndex();
        combo->clear();
        combo->addItems(items);
        combo->setCurrentIndex(index);
    }
}
