#pragma once

#include <QDialog>

class QGridLayout;
class QHBoxLayout;
class QPushButton;
class QTableWidget;
class addpdoentry;

// Shows the entries of one PDO of the current slave (or of its selected module) and
// adds or deletes entries. Every change goes into the slave record at once; the
// "Determine" button only closes the window. Which PDO: pdoEditPosition in the TxPDO
// list for direction 1, in the RxPDO list for any other direction.
class pdoeditor : public QDialog
{
    Q_OBJECT
public:
    explicit pdoeditor(QWidget *parent = nullptr);

    void setPdoDirection(int direction);
    int direction() const { return pdoDirection; }
    void fillEntryTable();
    addpdoentry *addDialog() const { return addEntryDialog; }

public slots:
    void pdoEntryAdd();
    void pdoEntryOk();
    void pdoEntryDelete();

private:
    int pdoDirection = 0;
    QGridLayout *mainLayout = nullptr;
    QHBoxLayout *tableRow = nullptr;
    QHBoxLayout *buttonRow = nullptr;
    QTableWidget *entryTable = nullptr;
    QPushButton *addButton = nullptr;
    QPushButton *okButton = nullptr;
    QPushButton *deleteButton = nullptr;
    addpdoentry *addEntryDialog = nullptr;
};
