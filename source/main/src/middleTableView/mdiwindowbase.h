#pragma once

#include "wndtype.h"

#include <QList>
#include <QMdiSubWindow>
#include <QStringList>

struct VARIABLE;

// Base of every editor window of the workspace: a named sub-window with the fixed set
// of operations through which the MDI area and the edit commands drive any window
// without knowing its class. A kind with nothing to do for an operation does nothing.
class MdiWindowBase : public QMdiSubWindow
{
    Q_OBJECT
public:
    MdiWindowBase(const QString &name, QWidget *parent);

    QString getWndName() const { return m_wndName; }
    // Also the window title.
    void setWndName(const QString &name);

    // Builds the widgets and loads the content from the project by the window name.
    virtual void initWnd() = 0;
    virtual WND_TYPE getWndType() const = 0;
    // Writes the element file into the folder; false when it could not be written.
    virtual bool saveWnd(const QString &dir) = 0;
    virtual bool compileWnd(const QString &name) = 0;
    virtual void undo() = 0;
    virtual void redo() = 0;
    virtual void resetMonitor() = 0;
    // Appends the variables the window needs monitored.
    virtual void getMonitorList(QList<VARIABLE> &list) = 0;
    virtual void startMonitor() = 0;
    virtual void stopMonitor() = 0;
    virtual void find(const QString &text, bool &found) = 0;
    // Appends one record per hit; never clears the list.
    virtual void findAll(const QString &text, QList<FIND_RESULT> &hits) = 0;
    virtual void replace(const QString &findText, const QString &replaceText, bool &done) = 0;
    virtual void replaceAll(const QString &findText, const QString &replaceText, bool &done) = 0;
    virtual void gotoPos(int row, int column) = 0;
    virtual void toStartPosRow() = 0;
    virtual void toEndPosRow() = 0;
    virtual void toStartPosAll() = 0;
    virtual void toEndPosAll() = 0;

signals:
    void sigClose(QMdiSubWindow *window);

protected:
    void showEvent(QShowEvent *event) override;
    // Refuses to close the last program or SFC window while the controller is
    // monitored or simulated.
    void closeEvent(QCloseEvent *event) override;

private:
    QString m_wndName;
};

// What the MDI area routes to program windows (kind 0) and function-block windows
// (kind 8) beyond the common operations. Mode is the code mode of a program window
// and the language flag of a function-block window (0 ladder, 1 instruction list).
class ProgramWndOps
{
public:
    virtual ~ProgramWndOps();
    virtual int codeMode() const = 0;
    // 0 none, 1 program blocked, 2 project opened without its password.
    virtual int lockState() const = 0;
    virtual void setLockState(int state) = 0;
    // A newly inserted program: an empty program instead of the element file.
    virtual void initNewWnd() = 0;
    // Builds the window from the program-library entry name; false when it is damaged.
    virtual bool initWndFromFile(const QString &name) = 0;
    // The check before compile and download (a function block checks its library file).
    virtual bool checkProgram() = 0;
    virtual int getStepCount() = 0;
    // Appends the instruction lines and adds their number to count.
    virtual void getProgramStl(QStringList &lines, int &count) = 0;
    // Cursor to a step of the compiled program (a controller fault position).
    virtual void gotoStep(int step) = 0;
    // A conversion error position: the instruction-list view marks line row, the ladder
    // view goes to (row, column); function blocks use the network too.
    virtual void gotoErrorPos(int network, int row, int column) = 0;
    // A search hit or go-to request with a network (function blocks); programs ignore
    // the network.
    virtual void gotoNetworkPos(int network, int row, int column) = 0;
    virtual void replaceOperand(const QString &oldText, const QString &newText) = 0;
    // The register write for the element at the cursor (ladder mode).
    virtual void writeRegister() = 0;
};

// What the MDI area routes to the SFC window (kind 6), whose blocks carry the names.
class SfcWndOps
{
public:
    virtual ~SfcWndOps();
    virtual void showBlock(const QString &name) = 0;
    // 2 when the block shown is a ladder-only block.
    virtual int chartMode() const = 0;
    virtual void toFirstCell() = 0;
    virtual bool hasUnconvertedCode() const = 0;
    virtual bool convertProgram() = 0;
    virtual bool checkStructure() = 0;
    virtual bool checkCurrent() = 0;
    virtual bool saveBlock(const QString &name, const QString &dir) = 0;
    virtual void renameBlock(const QString &oldName, const QString &newName) = 0;
    virtual void removeBlock(const QString &name) = 0;
    virtual void showErrorPos(int row, int column, const QString &title) = 0;
    virtual void getProgramStl(QStringList &lines, int &count) = 0;
    virtual void replaceOperand(const QString &oldText, const QString &newText) = 0;
    virtual void writeRegister() = 0;
};

inline ProgramWndOps *programOps(MdiWindowBase *w)
{
    return dynamic_cast<ProgramWndOps *>(w);
}

inline SfcWndOps *sfcOps(MdiWindowBase *w)
{
    return dynamic_cast<SfcWndOps *>(w);
}

// Turns a configuration widget of a module library into an MDI window of kind 10 or 11.
// The library keeps its data itself: saving writes nothing and succeeds.
class MdiWindowContainer : public MdiWindowBase
{
    Q_OBJECT
public:
    MdiWindowContainer(QWidget *content, int wndType, const QString &name, QWidget *parent);

    void initWnd() override {}
    WND_TYPE getWndType() const override { return WND_TYPE(m_wndType); }
    bool saveWnd(const QString &) override { return true; }
    bool compileWnd(const QString &) override { return true; }
    void undo() override {}
    void redo() override {}
    void resetMonitor() override {}
    void getMonitorList(QList<VARIABLE> &) override {}
    void startMonitor() override {}
    void stopMonitor() override {}
    void find(const QString &, bool &) override {}
    void findAll(const QString &, QList<FIND_RESULT> &) override {}
    void replace(const QString &, const QString &, bool &) override {}
    void replaceAll(const QString &, const QString &, bool &) override {}
    void gotoPos(int, int) override {}
    void toStartPosRow() override {}
    void toEndPosRow() override {}
    void toStartPosAll() override {}
    void toEndPosAll() override {}

private:
    int m_wndType;
};
