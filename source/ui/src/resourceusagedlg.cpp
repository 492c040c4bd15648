/*
 * Lets the user edit a two-column table of remarks and device ranges for one numbered block, kept
 * in resource.ini in the project's work directory. The constructor fills the table through
 * loadTable; onConfirmBtnSlot joins the cells of a column into one "/"-separated string and writes
 * it back. storedCellText and cellTextOf undo each other around that separator, so a change to one
 * needs the matching change in the other. The context menu changes rows in the table only; nothing
 * reaches the file before Confirm.
 */
#include "resourceusagedlg.h"

#include "project.h"
#include "userinteraction.h"

#include <QCoreApplication>
#include <QCursor>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QDir>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Looks the text up in the "QObject" translation context rather than one named after the class, so
// a translation is found only under that context.
QString usageTr(const char *text)
{
    return QCoreApplication::translate("QObject", text);
}

// Block 2 with "REMARK" gives "EXTENSION_2/REMARK", which QSettings keeps as key REMARK in section
// [EXTENSION_2].
QString usageKey(int block, const char *name)
{
    return QStringLiteral("EXTENSION_%1/").arg(block) + QLatin1String(name);
}

} // namespace

ResourceUsageDlg::ResourceUsageDlg(int blockNumber, QWidget *parent)
    : baseDlg(usageTr("Resource Usage Table"), parent)
    , m_blockNumber(blockNumber)
{
    setFixedSize(440, 320);
    m_table = new QTableWidget(this);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The columns have to exist before the labels and widths are set and before loadTable places
    // items in them.
    m_table->setColumnCount(2);
    m_table->horizontalHeader()->setFixedHeight(28);
    m_table->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_table->verticalHeader()->setDefaultSectionSize(25);
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->setHorizontalHeaderLabels({usageTr("Remarks"), usageTr("Device Range")});
    m_table->setColumnWidth(0, 70);
    m_table->setColumnWidth(1, 280);
    // Without a file the table starts with 8 empty rows. A file that lacks this block gives one
    // empty row, since splitting an empty string yields one empty part.
    if (!loadTable())
        m_table->setRowCount(8);

    m_menu = new QMenu(this);
    connect(m_menu->addAction(usageTr("Insert Row")), &QAction::triggered, this,
            &ResourceUsageDlg::addRow);
    connect(m_menu->addAction(usageTr("Delete Row")), &QAction::triggered, this,
            &ResourceUsageDlg::deleteRow);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &ResourceUsageDlg::showContextMenu);
    // The table's own requests reach the same menu.
    m_table->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_table, &QWidget::customContextMenuRequested, this,
            &ResourceUsageDlg::showContextMenu);

    m_confirm = new QPushButton(usageTr("Confirm"), this);
    m_cancel = new QPushButton(usageTr("Cancel"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addSpacing(200);
    buttons->addWidget(m_confirm);
    buttons->addWidget(m_cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_table);
    layout->addSpacing(20);
    layout->addLayout(buttons);
    connect(m_confirm, &QPushButton::clicked, this, &ResourceUsageDlg::onConfirmBtnSlot);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::close);
}

ResourceUsageDlg::~ResourceUsageDlg() = default;

QString ResourceUsageDlg::filePath()
{
    const project *p = project::instance();
    return (p ? p->workDir() : QString()) + QStringLiteral("/resource.ini");
}

namespace {

// A cell's text in the file, where "/" separates the rows: a "/" of the text is written
// "#", as files have always had it; a "#" of the text is written "%23" and a "%" "%25",
// so that both come back as typed.
QString storedCellText(const QString &text)
{
    // Escaping "%" as well keeps a typed "%23" apart from an escaped "#": it is stored as "%2523"
    // and read back as "%23". "A/B#1" becomes "A#B%231".
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == QLatin1Char('/'))
            out += QLatin1Char('#');
        else if (c == QLatin1Char('#'))
            out += QLatin1String("%23");
        else if (c == QLatin1Char('%'))
            out += QLatin1String("%25");
        else
            out += c;
    }
    return out;
}

QString cellTextOf(const QString &stored)
{
    QString out;
    out.reserve(stored.size());
    for (int i = 0; i < stored.size(); ++i) {
        const QChar c = stored.at(i);
        // Near the end midRef gives fewer than three characters, which match neither code, so a
        // lone "%" stays as it is.
        const QStringRef code = stored.midRef(i, 3);
        if (c == QLatin1Char('#')) {
            out += QLatin1Char('/');
        } else if (code == QLatin1String("%23")) {
            out += QLatin1Char('#');
            // Skips the two digits of the code; the loop's own step passes the "%".
            i += 2;
        } else if (code == QLatin1String("%25")) {
            out += QLatin1Char('%');
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace

bool ResourceUsageDlg::loadTable()
{
    const QString path = filePath();
    if (!QFileInfo::exists(path))
        return false;
    QSettings settings(path, QSettings::IniFormat);
    const QString lists[] = {settings.value(usageKey(m_blockNumber, "REMARK")).toString(),
                             settings.value(usageKey(m_blockNumber, "DERANGE")).toString()};
    for (int column = 0; column < 2; ++column) {
        const QStringList parts = lists[column].split(QLatin1Char('/'));
        for (int i = 0; i < parts.size(); ++i) {
            // The longer list sets the height: "a/b/c" and "1/2" give an empty table three rows,
            // the last without an item in column 1.
            if (i == m_table->rowCount())
                m_table->insertRow(i);
            m_table->setItem(i, column, new QTableWidgetItem(cellTextOf(parts.at(i))));
        }
    }
    return true;
}

void ResourceUsageDlg::onConfirmBtnSlot()
{
    QString texts[2];
    for (int row = 0; row < m_table->rowCount(); ++row) {
        for (int column = 0; column < 2; ++column) {
            const QTableWidgetItem *item = m_table->item(row, column);
            // A cell without an item is written as empty, so both strings keep the same number of
            // parts.
            texts[column] += storedCellText(item ? item->text() : QString()) + QLatin1Char('/');
        }
    }
    // Drops the separator after the last row: "a/b/" becomes "a/b". Left in, it would come back as
    // an extra empty row.
    for (QString &t : texts)
        t.chop(1);
    QSettings settings(filePath(), QSettings::IniFormat);
    settings.setValue(usageKey(m_blockNumber, "REMARK"), texts[0]);
    settings.setValue(usageKey(m_blockNumber, "DERANGE"), texts[1]);
    // Writes the file now, so that status() below tells whether this save worked.
    settings.sync();
    // The table is the only copy of the edits: keep the dialog open when they did not
    // reach the file.
    if (settings.status() != QSettings::NoError) {
        tv::ui::warning(this, usageTr("Resource Usage Table"),
                        usageTr("The resource usage table could not be saved in %1.")
                            .arg(QDir::toNativeSeparators(filePath())),
                        QMessageBox::Ok);
        return;
    }
    accept();
}

void ResourceUsageDlg::showContextMenu(const QPoint &)
{
    // The signal's position is relative to whichever widget sent it, the dialog or the table, so
    // the cursor's screen position is used instead.
    tv::ui::execMenu(m_menu, QCursor::pos());
}

void ResourceUsageDlg::addRow()
{
    const int row = m_table->currentRow();
    if (row < 0)
        return;
    // The new row goes above the current one and its cells have no items until they are edited.
    m_table->insertRow(row);
}

void ResourceUsageDlg::deleteRow()
{
    const QList<QTableWidgetSelectionRange> ranges = m_table->selectedRanges();
    if (ranges.isEmpty())
        return;
    const QTableWidgetSelectionRange &range = ranges.first();
    if (range.leftColumn() != 0 || range.rightColumn() != 1) {
        tv::ui::warning(this, usageTr("Resource Usage Table"),
                        usageTr("Please select the entire row before deleting"), QMessageBox::Yes);
        return;
    }
    // Going from the bottom up keeps the numbers of the rows still to be removed valid. One row is
    // left in any case: with rows 0 to 2 selected in a table of three, 2 and 1 go and 0 stays.
    for (int row = range.bottomRow(); row >= range.topRow(); --row) {
        if (m_table->rowCount() <= 1)
            break;
        m_table->removeRow(row);
    }
}
