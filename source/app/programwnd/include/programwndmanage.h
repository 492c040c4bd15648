#pragma once

#include "mdiwindowbase.h"
#include "wndtype.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>

class MiddleWin;
class OutputDock;

// The editing operations of the windows other than programs (symbol, monitor and data
// block tables, the SFC window and function-block windows). Each kind implements what
// its editing offers; the rest does nothing. The router reaches a window through this
// interface, so it does not know the window classes.
class EditTargetOps
{
public:
    virtual ~EditTargetOps();
    virtual void deleteSelection() {}
    virtual void cut() {}
    virtual void copy() {}
    virtual void paste() {}
    virtual void selectAll() {}
    virtual void insertRow() {}
    virtual void deleteRow() {}
    virtual void insertColumn() {}
    virtual void deleteColumn() {}
    virtual void addNetwork(bool isUp) { Q_UNUSED(isUp) }
    virtual void deleteNetwork() {}
    virtual void editNetworkNote() {}
    // SFC: the note of the element in the step/transition code area.
    virtual void editElementNote() {}
    virtual void editElementSymbol() {}
    virtual void insertInstruction(int id) { Q_UNUSED(id) }
    virtual void insertLeftVLine() {}
    virtual void deleteLeftVLine() {}
    virtual void insertSfcBlock(int id) { Q_UNUSED(id) }
    virtual void removeInstruction() {}
    // A generated instruction block; SFC only while its code area is visible. False when
    // the window did not take it.
    virtual bool pasteInstructionList(QList<QStringList> block)
    {
        Q_UNUSED(block)
        return false;
    }
    virtual void collectInstructionUses(const QString &text, QStringList &out) const
    {
        Q_UNUSED(text)
        Q_UNUSED(out)
    }
    // Function blocks: the language switch; false when the conversion failed.
    virtual bool setCodeMode(int mode)
    {
        Q_UNUSED(mode)
        return false;
    }
    // Function blocks: a locked block takes no part in searches over windows.
    virtual bool isLocked() const { return false; }
};

inline EditTargetOps *editOps(MdiWindowBase *w)
{
    return dynamic_cast<EditTargetOps *>(w);
}

// The cursor moves of the monitor dock, which take Home/End while it has the focus.
class MonitorDockCursor
{
public:
    virtual ~MonitorDockCursor();
    virtual bool hasFocusWithin() const = 0;
    virtual void toRowStart() = 0;
    virtual void toRowEnd() = 0;
    virtual void toTableStart() = 0;
    virtual void toTableEnd() = 0;
};

// The edit command router: receives the Edit menu and toolbar commands, the ladder and
// SFC tool actions, the instruction tree, the code-mode choice and the find dialog's
// requests, and hands each to the active window of the MDI area by its kind (and, for
// program windows, by the view shown). It owns nothing and shows no message box.
class programWndManage : public QObject
{
    Q_OBJECT
public:
    explicit programWndManage(MiddleWin *area, QObject *parent = nullptr);

    MiddleWin *area() const { return m_area; }
    // Where the conversion framing lines go; none: they are dropped.
    void setOutputDock(OutputDock *dock);
    void setMonitorDock(MonitorDockCursor *dock) { m_monitorDock = dock; }

    // Connects the find dialog's request signals (findStart, findAllStart, replaceStart,
    // replaceAllStart) to the find slots, directly, so the out-arguments come back
    // filled.
    void connectFindDialog(QObject *dialog);

    // A generated instruction block (the PID dialog's) into the active window.
    // False when the active window did not take the block (no program editor at a cursor).
    bool pasteInstructionList(QList<QStringList> &block);
    // The uses of an instruction over every window of the registry, in registry order.
    void collectInstructionUses(const QString &text, QStringList &out);

public slots:
    void insertInstruction(int id);
    void insterLeftVLine(bool addOrRemove);
    void removeInstruction();
    void onInsterSFCBlock(int id);
    void onRemoveInstruction();
    void setCodeMode(CODE_MODE mode);
    // The View menu's Element Note was switched: the active ladder offers its
    // component-annotation command only while notes are shown.
    void noteDisplayChanged();

    void onActionEditDelSlot();
    void onActionEditCutSlot();
    void onActionEditCopySlot();
    void onActionEditPasteSlot();
    void onActionselectAllSlot();
    void onUndoSlot();
    void onRedoSlot();
    void onActionEditInsertInstruction();
    void onActionEditInsertRowSlot();
    void onActionEditInsertColSlot();
    void onActionEditDelRowSlot();
    void onACtionEditDelColSlot();
    void onActionEditAddNetworkSlot(bool isUp);
    void onACtionEditDelNetworkSlot();
    void onActionEdit2NetworkAnnotationSlot();
    void onActionEdit2ComponentAnnotationSlot();
    void onActionEdit2ComponentSymbolSlot();

    void onToStartPosRow();
    void onToEndPosRow();
    void onToStartPosAll();
    void onToEndPosAll();

    void findStartSlot(QString text, bool &res);
    void findAllStartSlot(QString text, QList<FIND_RESULT> &list);
    void repalceStartSlot(QString findText, QString repalceText, bool &res);
    void repalceAllStartSlot(QString findText, QString repalceText, bool &res);

signals:
    // After a code-mode request: the kind (0 or 8), the mode now shown and the window
    // name, for the View menu's code-mode group.
    void codeModeShown(int kind, int mode, QString name);

private:
    MdiWindowBase *active() const;
    // The windows a search over windows visits: the active one alone, or with place 2
    // every unlocked window of its kind in registry order.
    QList<MdiWindowBase *> searchTargets(MdiWindowBase *current) const;

    MiddleWin *m_area;
    QPointer<OutputDock> m_outputDock;
    MonitorDockCursor *m_monitorDock = nullptr;
};
