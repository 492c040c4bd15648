/*
 * Builds a window that lists the entries of one PDO in a three-column table and changes them in
 * the slave record itself. The table is only a view: fillEntryTable rebuilds it from the PDO that
 * ecatrec::currentPdo finds for pdoDirection and pdoEditPosition, and pdoEntryDelete looks the PDO
 * up by the same two values. Both must therefore be set before the table is filled. Element 0 of
 * the entry list has no row, so table row r stands for list position r + 1.
 */
#include "pdoeditor.h"

#include "addpdoentry.h"
#include "ecatrecordaccess.h"
#include "ecatstate.h"
#include "userinteraction.h"

#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>

namespace {
// %1 takes the thickness of the bar, a height for the horizontal bar and a width for the vertical
// one; the rest of the style is shared.
const char scrollBarStyle[] =
    "QScrollBar{background:transparent; %1}QScrollBar::handle{background:lightgray; border:2px "
    "solid transparent; border-radius:5px;}QScrollBar::handle:hover{background:gray;}"
    "QScrollBar::sub-line{background:transparent;}QScrollBar::add-line{background:transparent;}";
}

pdoeditor::pdoeditor(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(tr("Pdo Edit"));
    setWindowFlags(Qt::Window);
    resize(600, 300);

    mainLayout = new QGridLayout(this);
    // The two rows have no parent yet; addLayout below hands them to mainLayout. The widgets get
    // this window as parent, so Qt deletes them with it.
    tableRow = new QHBoxLayout();
    buttonRow = new QHBoxLayout();
    entryTable = new QTableWidget(this);
    entryTable->setObjectName(QStringLiteral("entryTable"));
    addButton = new QPushButton(tr("Add"), this);
    addButton->setObjectName(QStringLiteral("addButton"));
    okButton = new QPushButton(tr("Determine"), this);
    okButton->setObjectName(QStringLiteral("okButton"));
    deleteButton = new QPushButton(tr("Delete"), this);
    deleteButton->setObjectName(QStringLiteral("deleteButton"));
    addEntryDialog = new addpdoentry(this);

    entryTable->setColumnCount(3);
    entryTable->setHorizontalHeaderLabels({tr("Name"), tr("Index"), tr("Word length")});
    QHeaderView *header = entryTable->horizontalHeader();
    header->setSectionsClickable(false);
    header->setDefaultSectionSize(150);
    QFont bold = header->font();
    bold.setWeight(75);
    header->setFont(bold);
    header->setSectionResizeMode(QHeaderView::Stretch);
    header->setStretchLastSection(true);
    header->setFixedHeight(25);
    entryTable->verticalHeader()->setFixedWidth(20);
    entryTable->verticalHeader()->setDefaultSectionSize(20);
    entryTable->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Text typed into a cell would change the table but not the record, so in-place editing is
    // off.
    entryTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    entryTable->setFrameShape(QFrame::NoFrame);
    entryTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    entryTable->setStyleSheet(QStringLiteral("selection-background-color:lightblue;"));
    header->setStyleSheet(QStringLiteral("QHeaderView::section{background:skyblue;}"));
    entryTable->horizontalScrollBar()->setStyleSheet(
        QString::fromLatin1(scrollBarStyle).arg(QStringLiteral("height:10px;")));
    entryTable->verticalScrollBar()->setStyleSheet(
        QString::fromLatin1(scrollBarStyle).arg(QStringLiteral("width: 10px;")));

    tableRow->addWidget(entryTable);
    buttonRow->addStretch();
    buttonRow->addWidget(addButton);
    buttonRow->addWidget(okButton);
    buttonRow->addWidget(deleteButton);
    buttonRow->addStretch();
    mainLayout->addLayout(tableRow, 0, 0);
    mainLayout->addLayout(buttonRow, 1, 0);

    connect(addButton, &QPushButton::clicked, this, &pdoeditor::pdoEntryAdd);
    connect(okButton, &QPushButton::clicked, this, &pdoeditor::pdoEntryOk);
    connect(deleteButton, &QPushButton::clicked, this, &pdoeditor::pdoEntryDelete);
}

void pdoeditor::setPdoDirection(int direction)
{
    pdoDirection = direction;
    // The add dialog is told the same direction, so that both windows work on the same PDO list.
    addEntryDialog->setPdoDirection(direction);
}

void pdoeditor::fillEntryTable()
{
    // clear() also removes the header texts, which is why the labels are set again.
    entryTable->clear();
    entryTable->setHorizontalHeaderLabels({tr("Name"), tr("Index"), tr("Word length")});
    entryTable->setRowCount(0);
    if (const EsiPdoMembers *pdo = ecatrec::currentPdo(pdoDirection, pdoEditPosition)) {
        // Starts at 1 to pass over element 0: a list of size 4 gives rows 0 to 2, a list of size 1
        // an empty table.
        for (int e = 1; e < pdo->entries.size(); ++e) {
            const EsiEntry &entry = pdo->entries.at(e);
            const int row = entryTable->rowCount();
            entryTable->insertRow(row);
            entryTable->setItem(row, 0, new QTableWidgetItem(entry.name));
            entryTable->setItem(
                row, 1, new QTableWidgetItem(entry.index + QStringLiteral(" : ") + entry.subIndex));
            entryTable->setItem(row, 2, new QTableWidgetItem(entry.bitLen));
        }
    }
    entryTable->selectRow(0);
    entryTable->setFocus();
}

void pdoeditor::pdoEntryAdd()
{
    addEntryDialog->fillDictionaryTree();
    tv::ui::execDialog(addEntryDialog);
    // The rows are read anew from the record, which may have gained entries while the dialog was
    // open.
    entryTable->clearContents();
    entryTable->setRowCount(0);
    fillEntryTable();
}

void pdoeditor::pdoEntryOk()
{
    accept();
}

void pdoeditor::pdoEntryDelete()
{
    if (entryTable->rowCount() == 0)
        return;
    // The row is -1 while no cell is current. It is read before removeRow and selectRow, since
    // both can move the current cell.
    const int row = entryTable->currentRow();
    if (row < 0)
        return;
    entryTable->removeRow(row);
    entryTable->selectRow(0);
    entryTable->setFocus();
    if (EsiPdoMembers *pdo = ecatrec::currentPdo(pdoDirection, pdoEditPosition)) {
        // Deleting table row 2 removes entries[3]. The size test keeps removeAt inside the list,
        // and ecatModified is raised only when an entry was really removed.
        if (row + 1 < pdo->entries.size()) {
            pdo->entries.removeAt(row + 1);
            ecatModified = true; // the record changed: closing the network asks to save it
        }
    }
}
