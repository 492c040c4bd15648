/*
 * Turns editing commands into notifications for whichever window is listening. An action leads to
 * its slot, the slot consults open(), and a signal carries the request on to the receiver that
 * performs the edit. Apart from addNetworkData, the signals carry no data, so receivers must work
 * out from their own state what to edit.
 */
#pragma once

#include <QObject>
#include <functional>

class CommandRegistry;
class QAction;

// The Edit action group: it owns the Edit commands' actions and re-emits each as a
// signal while the edit gate is open; it edits nothing itself.
class ActionEdit : public QObject
{
    Q_OBJECT
public:
    explicit ActionEdit(QObject *parent = nullptr);
    ~ActionEdit() override;

    // The edit gate (the main window's edit toolbar enabled); open when none is set.
    void setGate(std::function<bool()> gate) { m_gate = std::move(gate); }
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Registers every action under its "edit." id.
    void registerCommands(CommandRegistry &registry) const;

    // These pointers have no initial value here, so the constructor has to set each one before
    // registerCommands() or a menu reads it.
    QAction *redoAction;
    QAction *undoAction;
    QAction *cutAction;
    QAction *copyAction;
    QAction *pasteAction;
    QAction *deleteAction;
    QAction *selectAllAction;
    QAction *insertInstructionAction;
    QAction *insertRowAction;
    QAction *delRowAction;
    QAction *insertColAction;
    QAction *delColAction;
    QAction *addNetworkAction;
    QAction *addNetworkDownAction;
    QAction *delNetworkAction;
    QAction *editNetworkAnnotationAction;
    QAction *editComponentAnnotationAction;
    QAction *editComponentSymbolAction;
    QAction *findAction;
    QAction *replaceAction;
    QAction *gotoAction;

public slots:
    void redoActionSlot();
    void undoActionSlot();
    void cutActionSlot();
    void copyActionSlot();
    void pasteActionSlot();
    void deleteActionSlot();
    void selectAllActionSlot();
    void insertInstructionSlot();
    void insertRowSlot();
    void delRowSlot();
    void insertColSlot();
    void delColSlot();
    void addNetworkSlot();
    void addNetworkDownSlot();
    void delNetworkSlot();
    void editNetworkAnnotaionSlot();
    void editComponentAnnotationSlot();
    void editComponentSymbolSlot();
    void findSlot();
    void replaceSlot();
    void gotoSlot();

signals:
    void deleteData();
    void copyData();
    void pasteData();
    void cutData();
    void selectAllData();
    void redoData();
    void undoData();
    void insertIns();
    void insertRowData();
    void insertColData();
    void delRowData();
    void delColData();
    // The only signal for adding a network: isUp tells the receiver which of the two directions is
    // wanted.
    void addNetworkData(bool isUp);
    void editNetworkAnnotaionData();
    void delNetworkData();
    void editComponentAnnotationData();
    void editComponentSymbolData();
    void findData();
    void replaceData();
    void gotoData();

private:
    // Asks the gate anew at each call, so a change of the editing state counts at once; without a
    // gate the result is true.
    bool open() const { return !m_gate || m_gate(); }
    // Takes a slot without parameters, which is why the command slots above have none.
    QAction *make(const char *shortcut, const char *icon, void (ActionEdit::*slot)(), bool enabled,
                  bool filtered);
    // Whatever the function captures must stay valid as long as it is set here.
    std::function<bool()> m_gate;
};
