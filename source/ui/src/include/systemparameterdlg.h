#pragma once

#include "basedlg.h"
#include "plcparameters.h"
#include "systemparameterrules.h"

#include <QList>
#include <QString>
#include <QStringList>

class QValidator;
class QSpinBox;
class SoftComponentArea;
class Ui_SystemParameterDlg;

// Edits the controller's system parameters of the open project: program capacity and
// its comment share, the latch ranges, the RUN input. One lives while a project is
// shown. The controls keep a cancelled edit until the next showing reloads the stored
// record; the section file is written from the controls, so such an edit travels with
// the project as the user left it.
class SystemParameterDlg : public baseDlg
{
    Q_OBJECT
public:
    explicit SystemParameterDlg(QWidget *parent);
    ~SystemParameterDlg() override;

    // Loads the controls from the stored record, then runs the dialog.
    int exec() override;
    // Cancel, Escape or closing the window: the controls go back to the stored record, so
    // that nothing of the edit reaches the save, the simulation or a controller.
    void reject() override;
    // The controls from the stored record (what exec shows first).
    void loadRecord();
    void retranslateUi();

    QString capacityText() const;
    // M start, M end, S start, S end, C16 start, C16 end, C32 start, C32 end, D start, D end.
    QList<int> latchRangeValues() const;
    // Takes over the parameters read from a controller and stores them.
    void setParameterList(const QStringList &list);
    // True when the controls equal the parameters read from a controller.
    bool compareWithList(const QStringList &list) const;
    // Shows the stored record again when it was set elsewhere (an upload, the project's
    // defaults) since the controls last showed or stored one.
    void followStoredRecord();
    // After a change of the project's model: its capacity choices.
    void addLargeCapacityChoice();
    void storeParameters();
    // The first latch area of the model with that name and first address; null when none.
    SoftComponentArea *findLatchArea(const QString &area, qint64 firstAddress) const;
    // The section file's texts as the controls give them; a record changed elsewhere
    // (an upload) is shown first.
    QStringList sectionTexts();
    // The 15 texts of the section file into the controls and the stored record; false,
    // nothing changed, when the list is not complete.
    bool applySectionTexts(const QStringList &texts);
    // The section file from the controls into folder; false when it could not be written
    // (the previous file then stays).
    bool saveSycFile(const QString &folder);
    // The open project's section file applied; false when it is missing or refused (a
    // refused file is kept until the parameters were changed and the user agrees at a
    // save to replace it). The controls then show the stored record.
    bool loadSycFile();

    Ui_SystemParameterDlg *form() const { return ui; }

public slots:
    void currentPitchOnSlot(int index);
    void currentChunkSlot(const QString &text);
    void restoreDefaultsSlot();
    void onTabChanged(int index);
    void confirmSlot();

private:
    // The capacity choices of the project's new model, below the RZ50 series.
    void adaptSmallCapacityChoices();
    void initControls();
    void showRecord(const SystemParameter &p);
    sysparam::Shown shown() const;
    QSpinBox *latchBox(int index) const; // the ten spin boxes in record order
    bool isRZ50Series() const;

    Ui_SystemParameterDlg *ui;
    QList<SoftComponentArea *> latchAreaList; // owned by the controller model object
    QValidator *m_chunkValidator = nullptr;
    // The record as last shown or stored: a different one was set elsewhere.
    SystemParameter m_synced;
};
