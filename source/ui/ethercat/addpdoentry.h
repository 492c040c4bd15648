#pragma once

#include <QDialog>

class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

// Appends one entry to the PDO the PDO editor is editing: typed in ("Customize") or
// taken from the mappable objects of the CoE dictionary. The entry goes straight into
// the slave record.
class addpdoentry : public QDialog
{
    Q_OBJECT
public:
    explicit addpdoentry(QWidget *parent = nullptr);

    void setPdoDirection(int direction);
    int direction() const { return pdoDirection; }
    void fillDictionaryTree();

public slots:
    void buttonOkClicked();
    void groupboxUserActive();
    void buttonCancelClicked();
    void addPdoTreeNodeActive();

private:
    QGridLayout *mainLayout = nullptr;
    QHBoxLayout *buttonRow = nullptr;
    QGridLayout *dictionaryLayout = nullptr;
    QGridLayout *customizeLayout = nullptr;
    QGroupBox *dictionaryBox = nullptr;
    QGroupBox *customizeBox = nullptr;
    QPushButton *okButton = nullptr;
    QPushButton *cancelButton = nullptr;
    QTreeWidget *dictionaryTree = nullptr;
    QLabel *labels[6] = {};
    QLineEdit *nameEdit = nullptr;
    QLineEdit *commentEdit = nullptr;
    QLineEdit *indexEdit = nullptr;
    QLineEdit *subIndexEdit = nullptr;
    QLineEdit *dataTypeEdit = nullptr;
    QLineEdit *bitLenEdit = nullptr;
    int pdoDirection = 0;
};
