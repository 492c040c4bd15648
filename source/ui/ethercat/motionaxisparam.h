#pragma once

#include "keptfile.h"

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QList>
#include <QPointer>
#include <QStringList>

class QCloseEvent;
class QGridLayout;
class QProgressDialog;
class QPushButton;
class QSettings;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

namespace axisparam {

// The cell editors of the motion-axis table; editorKind tells the finishing handlers which
// parameter they edit (-1 until the dialog sets it).
class ComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit ComboBox(QWidget *parent = nullptr)
        : QComboBox(parent)
    {}
    int editorKind = -1;
};

class LineEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit LineEdit(QWidget *parent = nullptr)
        : QLineEdit(parent)
    {}
    int editorKind = -1;
};

} // namespace axisparam

// The motion axes of the EtherCAT configuration: one column per axis, one row per
// parameter. "Sure" writes every axis into the axis configuration file (ini/axisCfig.ini
// below the data root) and closes the dialog.
//
// The EtherCAT network dialog creates one with itself as parent, hands it the names of the
// network's servo slaves (setBusServoDevices), calls setConfigComplete(false) whenever it
// adds a slave, and shows it when the user asks for the axis parameters.
class motionaxisparam : public QDialog
{
    Q_OBJECT
public:
    explicit motionaxisparam(QWidget *parent = nullptr);
    ~motionaxisparam() override;

    // The devices offered as output device 1 of a bus servo axis.
    void setBusServoDevices(const QStringList &devices);
    void setConfigComplete(bool complete);
    bool isConfigComplete() const;
    // Replaces the table by the axes of an axis configuration file; false (table left as
    // it was) when the file cannot be read or is not one.
    bool loadAxisConfigFile(QString path);
    void addAndPasteMotionAxis(int column);
    void hideAxisColumn(int column);

    // The axis configuration file the generation writes.
    static QString axisConfigFilePath();

public slots:
    void paramCfigComplete();
    void paramCfigCancel();
    void paramCfigExport();
    void paramCfigClear();
    void openPersistentEditor123(QTreeWidgetItem *item, int column);
    void persistentEditorComplete(QTreeWidgetItem *item, int column);
    void itemChangeHandler(QTreeWidgetItem *item, int column);
    void boxActiveHandler(QString text);
    void lineEditComplete();
    void WriteINI(QString node, QString key, QString value);
    void ClearINI();
    void updateProgressDialog();
    void rightMenuHandle(QPoint pos);
    void menuAddMotionAxis();
    void menuCopyMotionAxis();
    void menuPasteMotionAxis();
    void menuDeleteMotionAxis();
    void menuAddToPasteMotionAxis();
    void sectionClickedHandle(int col);

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void initParamTree();
    void addMotionAxis();
    void setColumnHighlight(int column, bool on);
    void copyMotionAxis(int column);
    void pasteMotionAxis(int column);
    void removeEditor();
    int rowIndex(QTreeWidgetItem *item) const;
    QTreeWidgetItem *rowByKey(const char *key) const;
    void setCell(QTreeWidgetItem *item, int column, const QString &text);
    // Writes every shown axis and the totals; false when the file could not be written.
    bool writeAxisFile(const QString &path);
    // What the table shows, for the kept file's comparison.
    QByteArray tableContent() const;

    QGridLayout *m_mainLayout = nullptr;
    QGridLayout *m_treeLayout = nullptr;
    QGridLayout *m_buttonLayout = nullptr;
    QTreeWidget *paramTree = nullptr;
    QPushButton *clearButton = nullptr;
    QPushButton *sureButton = nullptr;
    QPushButton *cancelButton = nullptr;
    QPushButton *exportButton = nullptr;
    QList<QTreeWidgetItem *> m_categoryRows;
    QList<QTreeWidgetItem *> m_paramRows; // in file key order
    QProgressDialog *progressDialog = nullptr;
    QTimer *progressTimer = nullptr;
    int progressValue = 0;
    bool configComplete = false;
    QStringList headerLabels;
    int selectedColumn = 0;
    QStringList copyBuffer;
    QStringList busServoDevices;
    // The cell that holds the open editor. Per dialog: a second dialog must never reach
    // into this one's table.
    int editorOpen = 0;
    QTreeWidgetItem *editorItem = nullptr;
    // An axis file that could not be read stays as it is until "Sure" is agreed to
    // replace it; the user is told once, when the dialog is first shown.
    tv::RefusedFileKeeper m_kept;
    bool m_refusalTold = false;
    int editorColumn = 0;
};
