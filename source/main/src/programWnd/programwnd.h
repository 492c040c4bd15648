#pragma once

#include "mdiwindowbase.h"

#include <QByteArray>
#include <QStringList>

#include <functional>

class EditMenuHooks;
class OutputDock;
class QWidget;
class programTableView;
class programTextEdit;

// The MDI window of one program (kind 0): the ladder view and the instruction-list
// editor over the same program, exactly one of them shown according to the code mode.
class programWnd : public MdiWindowBase, public ProgramWndOps
{
    Q_OBJECT
public:
    enum ProgramType {
        MainProgram = 10000,
        Subroutine = 10001,
        InterruptProgram = 10002,
        ExtensionProgram = 10004
    };

    programWnd(const QString &name, QWidget *parent);
    ~programWnd() override;

    // Where the editors send undo/redo state and their context menus (the Edit menu).
    static void setDefaultEditMenu(EditMenuHooks *menu);

    // MdiWindowBase
    void initWnd() override;
    WND_TYPE getWndType() const override { return WND_PROGRAM; }
    bool saveWnd(const QString &dir) override;
    bool compileWnd(const QString &) override { return false; }
    void undo() override;
    void redo() override;
    void resetMonitor() override {}
    void getMonitorList(QList<VARIABLE> &) override {}
    void startMonitor() override {}
    void stopMonitor() override {}
    void find(const QString &, bool &) override {}
    void findAll(const QString &, QList<FIND_RESULT> &) override {}
    void replace(const QString &, const QString &, bool &) override {}
    void replaceAll(const QString &, const QString &, bool &) override {}
    void gotoPos(int row, int column) override;
    void toStartPosRow() override;
    void toEndPosRow() override;
    void toStartPosAll() override;
    void toEndPosAll() override;

    // ProgramWndOps
    int codeMode() const override { return m_codeMode; }
    int lockState() const override { return m_lockState; }
    void setLockState(int state) override { m_lockState = state; }
    void initNewWnd() override;
    bool initWndFromFile(const QString &libName) override;
    bool checkProgram() override { return true; }
    int getStepCount() override;
    void getProgramStl(QStringList &lines, int &count) override;
    void gotoStep(int step) override;
    void gotoErrorPos(int network, int row, int column) override;
    void gotoNetworkPos(int network, int row, int column) override;
    void replaceOperand(const QString &oldText, const QString &newText) override;
    void writeRegister() override;

    int getCodeMode() const { return m_codeMode; }
    int programType() const { return m_programType; }
    programTableView *getTableView() const { return m_tableView; }
    programTextEdit *getTextEdit() const { return m_textEdit; }
    QWidget *ladderPane() const { return m_ladderPane; }
    void setEditorTitles(const QString &name);
    // initWnd with the program file at path: the readers in turn.
    void initWndFrom(const QString &path, const QString &password, const QString &fileVersion);
    // The program file was refused at opening; saving keeps it unchanged.
    bool keepsRefusedFile() const { return m_keepRefusedFile; }
    // Converts the shown program into the other form; false leaves mode and editor.
    bool switchCodeMode(int mode);

    // The program type a name stands for.
    static int programTypeOf(const QString &name, bool extensionSuffix, QString *shortName);

private:
    void buildWidgets(const QString &programName);
    void showLadder();
    void showInstructionList();
    // The ladder program as instruction-list lines; false when it cannot be converted.
    bool ladderToLines(QStringList &out) const;
    // Rebuilds the ladder grid from the editor's converted networks and releases them.
    void ladderFromConverted();

    int m_codeMode = 0;
    int m_programType = Subroutine;
    QWidget *m_ladderPane = nullptr;
    programTableView *m_tableView = nullptr;
    programTextEdit *m_textEdit = nullptr;
    int m_lockState = 0;
    // The program file no reader accepted, handed on unchanged by the save.
    QByteArray m_refusedFile;
    bool m_keepRefusedFile = false;
    QStringList m_stlList;
    int m_stepCount = 0;
};

// Runs a code-mode conversion between the output dock's framing lines: the dock is
// cleared and shows the header, the converter's error lines follow, then the outcome.
bool runCodeModeConversion(OutputDock *dock, const QString &projectName,
                           const std::function<bool()> &convert);

// Changes the code mode of a program window and reports the outcome in the output dock.
bool switchProgramCodeMode(MdiWindowBase *window, int mode, OutputDock *dock,
                           const QString &projectName);

// Registers the program window with the MDI area's factory.
void registerProgramWindow();
