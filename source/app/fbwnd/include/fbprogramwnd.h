#pragma once

#include "keptfile.h"
#include "mdiwindowbase.h"
#include "programwndmanage.h"

#include <QByteArray>

class fbContentFrame;
class fbParamaterTable;
class QLabel;
class QSplitter;

// The window of one program of a project whose programs are function blocks (the main
// program, a subroutine, an interrupt or extension program) or of a function block: its
// networks, and for a function block its variable table above them. A body file the
// window cannot read is shown as refused and is never replaced by a save.
class fbProgramWnd : public MdiWindowBase,
                     public ProgramWndOps,
                     public FbWndOps,
                     public EditTargetOps,
                     public ProgramExchangeOps
{
    Q_OBJECT
public:
    // name loses the function-block suffix; kind is the program type asked for (0, or
    // 10001..10003 after an upload, 10003 from the tree for a function block).
    fbProgramWnd(QString &name, QWidget *parent, int kind);
    // A copy of source's networks under name (a program copied in the project tree): its
    // kind follows the name, it never has a variable table and reads no file.
    fbProgramWnd(const fbProgramWnd *source, const QString &name, QWidget *parent);

    int kind() const { return m_kind; }
    fbContentFrame *contentFrame() const { return m_frame; }
    fbParamaterTable *paramTable() const { return m_paramTable; }
    // The body file was refused: the reason, shown in the window; empty otherwise.
    QString refusal() const { return m_kept.reason(); }
    QLabel *refusalLabel() const { return m_refusalLabel; }

    // MdiWindowBase
    void initWnd() override;
    WND_TYPE getWndType() const override { return WND_FUNCTION_BLOCK; }
    bool saveWnd(const QString &dir) override;
    bool compileWnd(const QString &) override { return true; }
    void undo() override;
    void redo() override;
    void resetMonitor() override;
    void getMonitorList(QList<VARIABLE> &list) override;
    void startMonitor() override;
    void stopMonitor() override;
    // Find and replace (fbwndfind.cpp).
    void find(const QString &text, bool &found) override;
    void findAll(const QString &text, QList<FIND_RESULT> &hits) override;
    void replace(const QString &findText, const QString &replaceText, bool &done) override;
    void replaceAll(const QString &findText, const QString &replaceText, bool &done) override;
    void gotoPos(int, int) override {}
    void toStartPosRow() override {}
    void toEndPosRow() override {}
    void toStartPosAll() override {}
    void toEndPosAll() override {}
    void applyDisplaySettings(int width, int height, const QString &registerFont, int registerSize,
                              const QString &noteFont, int noteSize) override;

    // ProgramWndOps
    int codeMode() const override;
    int lockState() const override { return m_lockState; }
    void setLockState(int state) override { m_lockState = state; }
    void initNewWnd() override;
    bool initWndFromFile(const QString &) override { return false; }
    bool checkProgram() override;
    int getStepCount() override { return m_byteCount / 2; }
    void getProgramStl(QStringList &lines, int &count) override;
    // The element or line that holds a byte offset of the program (a fault position).
    void gotoStep(int offset) override;
    void gotoErrorPos(int network, int row, int column) override;
    void gotoNetworkPos(int network, int row, int column) override;
    void replaceOperand(const OperandRename &rename) override;
    void writeRegister() override;

    // FbWndOps
    void paramTable(QStringList &rows) const override;
    bool hasNetworkSelection() const override;
    bool hasCellSelection() const override;
    void clearNetworkSelection() override;
    void clearCellSelection() override;
    void selectAllNetworks() override;
    int gotoInfo() const override;
    void gotoIndex(int network, int row, int column) override;
    int programLength() const override;

    // EditTargetOps
    void selectAll() override { selectAllNetworks(); }
    // The clipboard (fbwndfind.cpp).
    void cut() override;
    void copy() override;
    void paste() override;
    void addNetwork(bool isUp) override;
    void deleteNetwork() override;
    void editNetworkNote() override;
    void editElementSymbol() override;
    void insertRow() override;
    void deleteRow() override;
    void insertColumn() override;
    void deleteColumn() override;
    void deleteSelection() override;
    void insertInstruction(int id) override;
    void insertLeftVLine() override;
    void deleteLeftVLine() override;
    bool pasteInstructionList(QList<QStringList> block) override;
    bool isLocked() const override { return m_lockState != 0; }
    bool setCodeMode(int mode) override;
    void collectInstructionUses(const QString &text, QStringList &out) const override;

    // ProgramExchangeOps (fbwndcompile.cpp)
    bool exportProgram(QStringList &lines) override;
    QString importProgram(int mode, const QString &comment, QStringList body) override;
    void loadUploadedStl(const QStringList &lines) override;

    // The lines and size the last good check gave.
    const QStringList &stlLines() const { return m_stlLines; }
    int byteCount() const { return m_byteCount; }

protected:
    void focusInEvent(QFocusEvent *event) override;
    // The frame feeds the cross-reference under the window's name.
    void nameChanged() override;

private:
    void buildWidgets(const fbContentFrame *copyOf = nullptr);
    // The download size of the check's lines; counted when they do not encode.
    int downloadBytes(const QStringList &stl, int counted) const;
    // The bytes the program's lines take in what the write sends, linked and encoded as
    // the write does; -1 when they do not encode.
    int sentBytes(const QStringList &lines) const;
    // The frame counts the status bar's sizes as the compile and the download do.
    void countBytesAsDownload();
    QString bodyPath(const QString &dir) const;

    int m_kind;
    int m_lockState = 0;
    fbContentFrame *m_frame = nullptr;
    fbParamaterTable *m_paramTable = nullptr;
    QLabel *m_refusalLabel = nullptr;
    // The body file no reading accepted, handed on as it is by a save elsewhere, until
    // the user agrees to replace it.
    tv::RefusedFileKeeper m_kept;
    QStringList m_stlLines;
    int m_byteCount = 0;
};

// Registers the function-block window with the MDI area's factory.
void registerFbProgramWindow();
