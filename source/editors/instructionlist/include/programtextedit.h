#pragma once

#include <QList>
#include <QPair>
#include <QPlainTextEdit>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

#include "commonfunctions.h"
#include "listtoladder.h"

class EditMenuHooks;
class programTextEdit;

// Checks one instruction-list line and rewrites it in canonical form. Comment and empty
// lines pass; with reformat the separators become tabs. False leaves the line's text as
// the check left it.
bool normalizeIlLine(QString &line, bool reformat);
// A comment line starts with "//".
inline bool isIlCommentLine(const QString &line)
{
    return line.startsWith(QLatin1String("//"));
}
// A checked line holding END, with or without a trailing comment.
inline bool isIlEndLine(const QString &checked)
{
    return checked == QLatin1String("END") || checked.startsWith(QLatin1String("END //"));
}

// Writes the program-library entry name (".plb" in the program library folder) with
// the compiled instruction-list lines, replacing an entry of the same name.
bool writeProgLibFile(const QString &name, const QStringList &lines, QString *error = nullptr);

// The line-number strip on the editor's left.
class LabelArea : public QWidget
{
public:
    explicit LabelArea(programTextEdit *editor);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    programTextEdit *m_editor;
};

// The instruction-list editor: one line is one instruction, block word, comment or
// empty line. A line is checked and rewritten when the cursor leaves it; invalid lines
// keep their text and turn red.
class programTextEdit : public QPlainTextEdit
{
    Q_OBJECT
public:
    static constexpr int LabelAreaWidth = 50;

    explicit programTextEdit(const QString &programName, QWidget *parent = nullptr);
    ~programTextEdit() override;

    // Where build messages go (the output dock); isError marks error lines. Without a
    // sink they are dropped.
    using OutputSink = std::function<void(const QString &text, bool isError)>;
    static void setOutputSink(OutputSink sink);

    void setEditMenu(EditMenuHooks *menu) { m_editMenu = menu; }
    void setComment(const QString &comment) { m_comment = comment; }
    QString comment() const { return m_comment; }
    QList<ladderBlock *> *convertedNetworks() { return &m_networks; }
    void clearConvertedRows();

    void deleteCurrentLine();
    void gotoPos(int line, int column);
    void gotoLine(int line, int column);
    void showErrorPos(int line);
    void setLastFindText(const QString &text) { m_lastFind = text; }
    QString lastFindText() const { return m_lastFind; }

    void labelAreaPaintEvent(QPaintEvent *event);
    LabelArea *labelArea() const { return m_labelArea; }

    // Parsing and conversion.
    QString collectStlLines(QStringList &out) const;
    bool buildStlList(bool skipCrossReference, QStringList &out);
    // The same over lines given as setStlText takes them, the document left alone: a
    // large program converts without being held as a document of its text as well.
    // Each line must be one the document keeps as one (isOneDocumentLine). The lines are
    // normalized in place and out shares them, so the text is held once.
    static QString collectStlLines(QStringList &lines, QStringList &out);
    // Why an END followed by instructions (at its 1-based line) is refused.
    static QString endRefusal(int line);
    bool buildStlListFrom(QStringList &lines, QStringList &out);
    static bool isOneDocumentLine(const QString &line);
    void setStlText(const QStringList &lines);
    bool loadStl(const QStringList &lines);
    void copyFrom(programTextEdit *other);
    bool exportText(QStringList &out) const;
    void collectInstructionUses(const QString &text, QStringList &out) const;
    // A rename of the programs, in the lines and in every step of their Undo and Redo,
    // so that none puts the old name back; the rename is no step of its own.
    void replaceOperand(const OperandRename &rename);
    void replaceOperand(const QString &oldText, const QString &newText)
    {
        replaceOperand(OperandRename{oldText, newText});
    }
    void findTextLine(const QString &text, int &line, int &column) const;
    int getStepCount() const;
    void gotoStep(int step);
    // Program steps of one line; 0 for empty, comment and non-instruction lines.
    static int lineSteps(const QString &line);
    // The same for a line whose words stand between single spaces, as the compiled step
    // list holds them: a basic instruction counts the steps its operand's device asks for.
    static int stepsOfListLine(QStringView line);

    static QColor commentColor();

    // Find and replace with the find dialog's options (tv::currentFindOptions). res is
    // left alone where nothing decides it.
    void find(const QString &text, bool &res);
    void findDown(const QString &text, bool &res);
    void findUp(const QString &text, bool &res);
    // Every hit as (line, position in the line), overlapping ones included.
    void findAll(const QString &text, QList<QPair<int, int>> &hits);
    void replace(const QString &findText, const QString &replaceText, bool &res);
    void replaceAll(const QString &findText, const QString &replaceText, bool &res);

    // Program files. The readers append to the (fresh, empty) editor only when the
    // whole file was read; false leaves the editor as it was.
    bool saveToFile(const QString &dir);
    bool loadFromFile();
    bool loadLadderFile();
    bool loadFromLibFile(const QString &name);
    // The same against explicit paths and project settings.
    bool writeProgramTo(const QString &path, const QString &password,
                        QString *error = nullptr) const;
    bool readProgramFrom(const QString &path, const QString &password, const QString &fileVersion);
    // Whether the file at path holds the list form of the program name, as far as its
    // header and form tell; readProgramFrom reads it.
    static bool holdsListProgram(const QString &path, const QString &name, const QString &password,
                                 const QString &fileVersion);
    bool readOlderProgramFrom(const QString &path, const QString &password);
    bool readLibraryFrom(const QString &path);
    // Larger files are refused unread.
    static void setMaxFileBytes(qint64 bytes);
    static qint64 maxFileBytes();
    // Appends lines, comments in the comment colour, the rest black.
    void appendLines(const QStringList &lines);
    QStringList documentLines() const;
    // The program's Property dialog: its comment.
    void editProperty();

public slots:
    void onTextChange();
    void onCanUndoSlot(bool canUndo);
    void onCanRedoSlot(bool canRedo);
    void onScroll(int value);
    void cursorPosChanged();
    void updateLabelAreaWidth();
    void updateLabelArea(const QRect &rect, int dy);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;
    // Coming back to the list, Edit > Undo and Redo say what it has to undo and redo.
    void focusInEvent(QFocusEvent *event) override;

private:
    // Selects a hit given in the normalized form of a line.
    bool selectHit(int block, int position, int length, bool cursorAtStart);
    void colourLine(int block, const QColor &colour, int restorePosition);
    void setTypingColour(const QColor &colour);
    QString lineText(int block) const;
    void emitOutput(const QString &text, bool isError) const;
    void appendReadLines(const QStringList &lines);
    // Converts the document's lines, or the given ones, to m_networks.
    bool convertStl(QStringList *lines, bool skipCrossReference, QStringList &out);

    LabelArea *m_labelArea;
    QList<ladderBlock *> m_networks;
    EditMenuHooks *m_editMenu = nullptr;
    QString m_lastFind;
    QString m_comment;
    bool m_reading = false;
};
