#pragma once

#include "keptfile.h"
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
class programWnd : public MdiWindowBase,
                   public ProgramWndOps,
                   public ProgramExchangeOps,
                   public PropertyWndOps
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
    // A copy of source under a new name (a program copied in the project tree): a new
    // program of the source's code mode with the source's content.
    programWnd(programWnd *source, const QString &name, QWidget *parent);
    ~programWnd() override;

    // Where the editors send undo/redo state and their context menus (the Edit menu).
    static void setDefaultEditMenu(EditMenuHooks *menu);
    static EditMenuHooks *defaultEditMenu();

    // MdiWindowBase
    // Notes the program file; it is read when the window is first needed (shown,
    // searched, checked, exported, ...), and until then a save hands it on unchanged.
    void initWnd() override;
    WND_TYPE getWndType() const override { return WND_PROGRAM; }
    bool saveWnd(const QString &dir) override;
    bool compileWnd(const QString &name) override;
    void undo() override;
    void redo() override;
    void resetMonitor() override;
    void getMonitorList(QList<VARIABLE> &list) override;
    void startMonitor() override;
    void stopMonitor() override;
    void find(const QString &text, bool &found) override;
    void findAll(const QString &text, QList<FIND_RESULT> &hits) override;
    void replace(const QString &findText, const QString &replaceText, bool &done) override;
    void replaceAll(const QString &findText, const QString &replaceText, bool &done) override;
    void gotoPos(int row, int column) override;
    void toStartPosRow() override;
    void toEndPosRow() override;
    void toStartPosAll() override;
    void toEndPosAll() override;
    void applyDisplaySettings(int width, int height, const QString &registerFont, int registerSize,
                              const QString &noteFont, int noteSize) override;

    // ProgramWndOps
    int codeMode() const override;
    int lockState() const override { return m_lockState; }
    void setLockState(int state) override { m_lockState = state; }
    void initNewWnd() override;
    bool initWndFromFile(const QString &libName) override;
    bool checkProgram() override;
    int getStepCount() override;
    void getProgramStl(QStringList &lines, int &count) override;
    void gotoStep(int step) override;
    void gotoErrorPos(int network, int row, int column) override;
    void gotoNetworkPos(int network, int row, int column) override;
    void replaceOperand(const OperandRename &rename) override;
    void writeRegister() override;

    int getCodeMode() const { return codeMode(); }
    int programType() const { return m_programType; }
    programTableView *getTableView() const;
    programTextEdit *getTextEdit() const;
    QWidget *ladderPane() const;
    void setEditorTitles(const QString &name);
    // initWnd with the program file at path: the readers in turn.
    void initWndFrom(const QString &path, const QString &password, const QString &fileVersion);
    // The program file was refused at opening; saving keeps it unchanged.
    bool keepsRefusedFile() const;
    // The program file noted by initWnd has not been read yet.
    bool isPending() const { return m_pending; }
    // Reads the noted program file now (nothing when it was read already).
    void load() const;
    // Converts the shown program into the other form; false leaves mode and editor.
    bool switchCodeMode(int mode);

    // The step list and step count of the last successful check.
    void getStlList(QStringList &out, int &steps) const;
    const QStringList &stlList() const { return m_stlList; }
    // Steps of one step-list line.
    static int stepsOfLine(const QString &line);

    // Where compile and check messages go (the Information Output dock).
    static void setOutputDock(OutputDock *dock);
    // The project tree's answers: the main program is the last program, a program is
    // the last extension program. Without them neither is.
    static void setProgramOrder(std::function<bool()> mainIsLast,
                                std::function<bool(const QString &)> isLastExtension);
    // The same answers and dock for the function-block windows.
    static OutputDock *outputDock();
    static bool mainIsLastProgram();
    static bool isLastExtensionProgram(const QString &name);

    // The property dialog of the shown editor.
    void editProperty(const QString &text) override;
    // The export block of the program; false when it cannot be converted.
    bool exportProgram(QStringList &out) override;
    // A program read back from the controller, as instruction-list lines.
    void loadUploadedStl(const QStringList &lines) override;
    // New editors (the project type changed) filled from lines and shown as ladder.
    bool rebuildWidgets(const QStringList &lines);
    // A program from the import file: modeType 0 or 1, its comment and lines.
    QString importProgram(int modeType, const QString &comment, QStringList lines) override;

    // The program type a name stands for.
    static int programTypeOf(const QString &name, bool extensionSuffix, QString *shortName);

signals:
    // The window changed its code mode by itself (a read-back list that does not convert).
    void codeModeShown(int kind, int mode, QString name);

protected:
    // A renamed window renames its editors, which export and save under their titles.
    void changeEvent(QEvent *event) override;
    // A new name is written into the program's file: an edit of a refused one.
    void nameChanged() override;
    void showEvent(QShowEvent *event) override;

private:
    // The readers in turn over the file at path, whose header names the program name.
    void readFrom(const QString &path, const QString &name, const QString &password,
                  const QString &fileVersion);
    // The unread file goes into folder as it is; false when it must be read and written
    // anew (renamed since, another password or an older project version).
    bool mayHandOn() const;
    // Counts what the undo stacks hold as an edit over the refused file, before a
    // switch or a compile clears them.
    void noteStackedEdits();
    bool handOn(const QString &folder) const;
    void showListAfterUpload();
    bool compileToList(QStringList &out);
    // The check of a program not read yet, from its file without building the window.
    enum class UnreadCheck { Passed, Stopped, NeedsWindow };
    UnreadCheck checkUnread();
    // The first call or library line of lines that does not pass: 0 none, 1 a library
    // entry that does not load, 2 a missing subroutine, 3 an instruction the model does
    // not offer; operand names it (for 3 the line).
    static int firstBadCall(const QStringList &lines, QString &operand);
    // The ladder as the check laid it out from its lines, for a program checked before it
    // was read: applied when it is read.
    void layOutCheckedLines();
    void reportStepCount(const QStringList &lines, const QString &title);
    int countSteps() const;
    // Steps the listing adds beyond the program's own lines: the FEND closing the last
    // main or extension program and, for the main program, the END of the download.
    int closingSteps() const;
    // The main program that is the last program, or the last extension program: the
    // step list closes it with "FEND".
    bool isLastOfItsKind() const;
    void buildWidgets(const QString &ladderName, const QString &listName);
    // The instruction-list editor, made on first use.
    programTextEdit *listEditor() const;
    void showLadder();
    void showInstructionList();
    // Rebuilds the ladder grid from the editor's converted networks and releases them.
    // False when, with mayStop, the running work was cancelled: the ladder as it was.
    bool ladderFromConverted(bool mayStop = false);
    // Shows the list the editor holds, with the comment; returns why it is kept.
    QString keepAsList(const QString &comment);

    int m_codeMode = 0;
    int m_programType = Subroutine;
    QWidget *m_ladderPane = nullptr;
    programTableView *m_tableView = nullptr;
    programTextEdit *m_textEdit = nullptr;
    QString m_listName; // the list editor's title
    int m_lockState = 0;
    QWidget *m_splitter = nullptr;
    // The program file no reader accepted, handed on unchanged by the save until the
    // user agrees to replace it.
    tv::RefusedFileKeeper m_kept;
    QStringList m_stlList;
    int m_stepCount = 0;
    // The program file noted at opening, with the name, password and project version it
    // was written under; read on first need.
    bool m_pending = false;
    bool m_readCancelled = false; // the read was stopped by Cancel: the file is as it came
    QString m_sourcePath;
    QString m_sourceName;
    QString m_sourcePassword;
    QString m_sourceVersion;
    // The lines of a check made before the program was read, and its window name and
    // title then: the ladder is laid out from them when the program is read.
    QStringList m_checkedLines;
    QString m_checkedName;
    QString m_checkedTitle;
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
