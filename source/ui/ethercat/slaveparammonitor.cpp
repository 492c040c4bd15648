// The slave page's PDO Data tables: rows per monitored node, the bit lengths of the
// monitor request, the received values in the row's type or in hexadecimal, and the
// scale editor over the "Scale" column.
#include "ecatrecordaccess.h"
#include "slaveparam.h"
#include "ui_slaveparam.h"
#include "vl408/vl408pdo.h"

#include <QComboBox>
#include <QHeaderView>
#include <QListView>
#include <QTableWidget>

namespace {
// The QComboBox rule is here because the scale box is a child of the table and takes over its
// style sheet.
const char monitorTableStyle[] =
    "QTableWidget{ background-color: rgb(240, 240, 240); gridline-color : rgb(216, 216, 216)}"
    "QTableWidget::item:selected { color: rgb(0, 0, 0); background-color: lightblue}"
    "QHeaderView{background-color: rgb(240, 240, 240);}"
    "QHeaderView::section{background-color: white;}QComboBox{border:1px solid grey;}";

// The order must match the texts array in buildMonitorTable, since cells are written there by
// number and read elsewhere by these names.
enum MonitorColumn { ColIndex, ColName, ColType, ColLength, ColScale, ColValue };

template <typename Pdo>
void appendRows(QList<slaveparamRow> &rows, const Pdo &pdo, const QString &scale)
{
    // Element 0 is passed over. The value starts empty and is filled in the table by
    // showMonitorValues.
    for (int e = 1; e < pdo.entries.size(); ++e) {
        const EsiEntry &entry = pdo.entries.at(e);
        rows.append(
            slaveparamRow{entry.index, entry.name, entry.dataType, entry.bitLen, scale, QString()});
    }
}

// The received raw value (unsigned, decimal) shown in the entry's own type.
QString typedValue(const QString &type, const QString &received)
{
    // The number is cut to the width of the type and then read with or without a sign: "65535" is
    // 65535 as UINT but -1 as INT, and "255" is -1 as SINT. A text that is no unsigned number
    // becomes 0 for the types listed here.
    const quint64 raw = received.toULongLong();
    if (type == QLatin1String("USINT"))
        return QString::number(quint8(raw));
    if (type == QLatin1String("SINT"))
        return QString::number(qint8(quint8(raw)));
    if (type == QLatin1String("UINT"))
        return QString::number(quint16(raw));
    if (type == QLatin1String("INT"))
        return QString::number(qint16(quint16(raw)));
    if (type == QLatin1String("UDINT"))
        return QString::number(quint32(raw));
    if (type == QLatin1String("DINT"))
        return QString::number(qint32(quint32(raw)));
    if (type == QLatin1String("ULINT"))
        return QString::number(raw);
    if (type == QLatin1String("DLINT") || type == QLatin1String("LINT"))
        return QString::number(qint64(raw));
    // For other types the text is shown just as it was received.
    return received;
}
} // namespace

void slaveparam::clearMonitor(bool deleteScaleBoxes)
{
    // The flag chooses one of two separate jobs: true removes the scale boxes of the shown node
    // and keeps the rows, false empties the rows of all nodes and leaves the boxes alone.
    if (deleteScaleBoxes) {
        delete txScaleBox;
        txScaleBox = nullptr;
        delete rxScaleBox;
        rxScaleBox = nullptr;
    } else {
        monitorRows.clear();
    }
}

void slaveparam::addSlaveMonitorRows(int slave)
{
    QList<slaveparamRow> txRows;
    QList<slaveparamRow> rxRows;
    const QString decimal = tr("Decimal");
    if (EsiDevice *d = ecatrec::device(ecatrec::slave(slave))) {
        // The PDO to monitor is found by the name that recordPdoName stored when the page was
        // filled. A slave without a slot, or with an empty one, gets an empty name.
        const QString txName = slave < txPdoNames.size() && !txPdoNames.at(slave).isEmpty()
                                   ? txPdoNames.at(slave).first()
                                   : QString();
        const QString rxName = slave < rxPdoNames.size() && !rxPdoNames.at(slave).isEmpty()
                                   ? rxPdoNames.at(slave).first()
                                   : QString();
        for (int p = 1; p < d->txPdos.size(); ++p) {
            // The size test leaves out PDOs that hold nothing beyond element 0.
            if (d->txPdos.at(p).name == txName && d->txPdos.at(p).entries.size() > 1)
                appendRows(txRows, d->txPdos.at(p), decimal);
        }
        for (int p = 1; p < d->rxPdos.size(); ++p) {
            if (d->rxPdos.at(p).name == rxName && d->rxPdos.at(p).entries.size() > 1)
                appendRows(rxRows, d->rxPdos.at(p), decimal);
        }
    }
    // A pair is appended even when the slave is not found or has no rows. Positions in monitorRows
    // must keep step with the nodes, because showMonitorTables picks a node by position.
    monitorRows.append(qMakePair(txRows, rxRows));
}

void slaveparam::addModuleMonitorRows(const QString &moduleName, const QString &moduleType,
                                      int slave)
{
    QList<slaveparamRow> txRows;
    QList<slaveparamRow> rxRows;
    const QString decimal = tr("Decimal");
    if (EtherCATInfo *record = ecatrec::slave(slave)) {
        for (int m = 1; m < record->modules.size(); ++m) {
            const EsiModule &module = record->modules.at(m);
            // Both name and type must match. Unlike a slave node, a module gives the rows of all
            // its PDOs, with no regard to sm or recorded names.
            if (module.name != moduleName || module.type != moduleType)
                continue;
            for (int p = 1; p < module.txPdos.size(); ++p)
                appendRows(txRows, module.txPdos.at(p), decimal);
            for (int p = 1; p < module.rxPdos.size(); ++p)
                appendRows(rxRows, module.rxPdos.at(p), decimal);
        }
    }
    // Appended also when empty, to keep the positions in step with the nodes.
    monitorRows.append(qMakePair(txRows, rxRows));
}

void slaveparam::fillMonitorRequest(PDOWriteData &r)
{
    // This counts monitored nodes, so a slave and its modules count separately if each was added
    // as a node.
    r.slaveCount = monitorRows.size();
    for (const auto &node : monitorRows) {
        slave_pdo pdo;
        // The lengths go out in row order, and showMonitorValues puts value r into row r, so this
        // order must not change. A length of "16" is sent as 16, a text that is no number as 0.
        for (const slaveparamRow &row : node.first)
            pdo.txEntries.append(eni{quint32(row.length.toInt())});
        for (const slaveparamRow &row : node.second)
            pdo.rxEntries.append(eni{quint32(row.length.toInt())});
        // The table is appended to, not replaced, so r has to come in with an empty pdoTable to
        // agree with slaveCount.
        r.pdoTable.append(pdo);
    }
}

void slaveparam::buildMonitorTable(bool tx, const QList<slaveparamRow> &rows)
{
    QTableWidget *table = tx ? ui->tableWidget_txpdo : ui->tableWidget_rxpdo;
    // Without rows the table is left empty and no scale box is made; the box pointer stays null,
    // as showMonitorTables set it.
    table->setRowCount(rows.size());
    if (rows.isEmpty())
        return;
    table->setStyleSheet(QString::fromLatin1(monitorTableStyle));
    if (tx)
        table->horizontalHeader()->setFixedHeight(30);
    table->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    table->verticalHeader()->setFixedWidth(25);
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->setColumnWidth(1, 170);
    for (int r = 0; r < rows.size(); ++r) {
        const slaveparamRow &row = rows.at(r);
        const QString texts[6] = {row.index, row.name, row.type, row.length, row.scale, row.value};
        for (int c = 0; c < 6; ++c)
            table->setItem(r, c, new QTableWidgetItem(texts[c]));
    }
    // The box is a child of the table rather than of its viewport, so cellPressed has to add the
    // header sizes to its position.
    auto *box = new QComboBox(table);
    box->setObjectName(tx ? QStringLiteral("txScaleBox") : QStringLiteral("rxScaleBox"));
    box->setView(new QListView(box));
    box->setFixedSize(120, 31);
    // cellPressed relies on this order, index 0 for decimal and 1 for hexadecimal. The items are
    // added before the signal is connected, so filling the box does not call the scale handler.
    box->addItems({tr("Decimal"), tr("Hexadecimal")});
    box->hide();
    if (tx) {
        txScaleBox = box;
        // The text form of the signal, as the form's own combo boxes are bound.
        connect(box, SIGNAL(currentIndexChanged(QString)), this, SLOT(TxScaleChanged(QString)));
        // The table outlives the box and is built again for each shown node, so UniqueConnection
        // keeps one press from being handled several times. The box is new each time, and its own
        // connection ends when it is deleted.
        connect(table, &QTableWidget::cellPressed, this, &slaveparam::txCurrentCellPressed,
                Qt::UniqueConnection);
        connect(table->horizontalHeader(), &QHeaderView::sectionResized, this,
                &slaveparam::onTxHeaderClicked, Qt::UniqueConnection);
    } else {
        rxScaleBox = box;
        connect(box, SIGNAL(currentIndexChanged(QString)), this, SLOT(RxScaleChanged(QString)));
        connect(table, &QTableWidget::cellPressed, this, &slaveparam::rxCurrentCellPressed,
                Qt::UniqueConnection);
        connect(table->horizontalHeader(), &QHeaderView::sectionResized, this,
                &slaveparam::onRxHeaderClicked, Qt::UniqueConnection);
    }
}

bool slaveparam::showMonitorTables(int position)
{
    // The dialog deletes the boxes before; a box it left behind goes now.
    delete txScaleBox;
    txScaleBox = nullptr;
    delete rxScaleBox;
    rxScaleBox = nullptr;
    ui->tableWidget_txpdo->clearContents();
    ui->tableWidget_rxpdo->clearContents();
    // An unknown position empties both tables and leaves monitorSlave as it was.
    if (position < 0 || position >= monitorRows.size()) {
        ui->tableWidget_txpdo->setRowCount(0);
        ui->tableWidget_rxpdo->setRowCount(0);
        return false;
    }
    // Scale changes and header resizing use this position to find the rows of the shown node.
    monitorSlave = position;
    const QList<slaveparamRow> txRows = monitorRows.at(position).first;
    const QList<slaveparamRow> rxRows = monitorRows.at(position).second;
    buildMonitorTable(true, txRows);
    buildMonitorTable(false, rxRows);
    // When there are Tx rows, the Tx header serves both tables and the Rx header is hidden;
    // onTxHeaderClicked then keeps the column widths equal. The Rx header appears only for a node
    // that has Rx rows alone.
    if (!txRows.isEmpty()) {
        ui->tableWidget_txpdo->horizontalHeader()->show();
        ui->tableWidget_rxpdo->horizontalHeader()->hide();
    } else {
        ui->tableWidget_txpdo->horizontalHeader()->hide();
        if (!rxRows.isEmpty())
            ui->tableWidget_rxpdo->horizontalHeader()->show();
    }
    return !(txRows.isEmpty() && rxRows.isEmpty());
}

void slaveparam::showTxMonitorValues(const QStringList &values)
{
    showMonitorValues(true, values);
}

void slaveparam::showRxMonitorValues(const QStringList &values)
{
    showMonitorValues(false, values);
}

void slaveparam::showMonitorValues(bool tx, const QStringList &values)
{
    QTableWidget *table = tx ? ui->tableWidget_txpdo : ui->tableWidget_rxpdo;
    // Values are matched to rows by position alone, so a list of another length, such as one for a
    // node with more entries, is dropped whole.
    if (table->rowCount() == 0 || table->rowCount() != values.size())
        return;
    const QString hex = tr("Hexadecimal");
    for (int r = 0; r < table->rowCount(); ++r) {
        QTableWidgetItem *scale = table->item(r, ColScale);
        QTableWidgetItem *type = table->item(r, ColType);
        QTableWidgetItem *value = table->item(r, ColValue);
        // A row without these cells ends the update, and the values after it stay as they were.
        if (!scale || !type || !value)
            break;
        const QString &received = values.at(r);
        // Hexadecimal shows the raw number without type or prefix: "65535" in an INT row appears
        // as ffff, while the decimal form shows -1.
        value->setText(scale->text() == hex ? QString::number(received.toULongLong(), 16)
                                            : typedValue(type->text(), received));
    }
}

void slaveparam::txCurrentCellPressed(int row, int col)
{
    cellPressed(true, row, col);
}

void slaveparam::rxCurrentCellPressed(int row, int col)
{
    cellPressed(false, row, col);
}

void slaveparam::cellPressed(bool tx, int row, int col)
{
    QTableWidget *table = tx ? ui->tableWidget_txpdo : ui->tableWidget_rxpdo;
    QComboBox *box = tx ? txScaleBox : rxScaleBox;
    // At most one scale box is visible, so a press in one table hides the box of the other.
    if (QComboBox *other = tx ? rxScaleBox : txScaleBox)
        other->hide();
    if (!box)
        return;
    // The box edits a single cell, so it is hidden for other columns and when two or more items
    // are selected.
    if (col != ColScale || table->selectedItems().size() >= 2) {
        box->hide();
        return;
    }
    const QHeaderView *header = table->horizontalHeader();
    // Cell positions count from the viewport, box positions from the table. With the row header 25
    // wide, a column at 400 puts the box at 425; a hidden column header adds no height.
    box->move(table->columnViewportPosition(ColScale) + table->verticalHeader()->width(),
              table->rowViewportPosition(row) + (header->isHidden() ? 0 : header->height()));
    const QTableWidgetItem *cell = table->item(row, col);
    // This can emit currentIndexChanged when the last pressed row had the other scale. The pressed
    // cell is already current and holds the same text, so scaleChanged returns without a change.
    box->setCurrentIndex(cell && cell->text() == tr("Hexadecimal") ? 1 : 0);
    box->setFixedWidth(table->columnWidth(ColScale));
    box->show();
}

void slaveparam::TxScaleChanged(const QString &str)
{
    scaleChanged(true, str);
}

void slaveparam::RxScaleChanged(const QString &str)
{
    scaleChanged(false, str);
}

void slaveparam::scaleChanged(bool tx, const QString &str)
{
    QTableWidget *table = tx ? ui->tableWidget_txpdo : ui->tableWidget_rxpdo;
    QTableWidgetItem *item = table->currentItem();
    // An equal text means that the box was only being set to the cell's scale, not changed by the
    // user.
    if (!item || item->text() == str)
        return;
    // Only the scale cell changes now; the value cell takes the new form with the next received
    // values.
    item->setText(str);
    if (monitorSlave < 0 || monitorSlave >= monitorRows.size())
        return;
    // The scale is kept in monitorRows as well, so that it is still there when the user leaves the
    // node and shows it again.
    QList<slaveparamRow> &rows =
        tx ? monitorRows[monitorSlave].first : monitorRows[monitorSlave].second;
    const int row = table->currentRow();
    if (row >= 0 && row < rows.size())
        rows[row].scale = str;
}

void slaveparam::onTxHeaderClicked(int section, int, int)
{
    // Runs when a column of the Tx table is resized. The Rx table has its header hidden while Tx
    // rows are shown, so it has to follow column by column to stay aligned.
    QTableWidget *tx = ui->tableWidget_txpdo;
    const bool hasRx = monitorSlave >= 0 && monitorSlave < monitorRows.size() &&
                       !monitorRows.at(monitorSlave).second.isEmpty();
    if (hasRx) {
        ui->tableWidget_rxpdo->setColumnWidth(section, tx->columnWidth(section));
        if (rxScaleBox) {
            rxScaleBox->setFixedWidth(tx->columnWidth(ColScale));
            // The box does not move with the columns, so it is hidden; cellPressed places and
            // sizes it again at the next press.
            rxScaleBox->hide();
        }
    }
    if (txScaleBox) {
        txScaleBox->setFixedWidth(tx->columnWidth(ColScale));
        txScaleBox->hide();
    }
}

void slaveparam::onRxHeaderClicked(int, int, int)
{
    // This also runs when onTxHeaderClicked changes an Rx column, as setColumnWidth emits
    // sectionResized. The box may be null here, because the connection stays when the box is
    // deleted.
    if (rxScaleBox) {
        rxScaleBox->setFixedWidth(ui->tableWidget_txpdo->columnWidth(ColScale));
        rxScaleBox->hide();
    }
}
