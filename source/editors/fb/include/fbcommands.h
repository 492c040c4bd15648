#pragma once

#include "commonfunctions.h"
#include "fbcellsnapshot.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUndoCommand>

class fbContentFrame;
class instructionBaseClass;

// The undo commands of the function-block editor. Each holds values only (positions,
// cell snapshots, texts) and reaches the networks through the content frame, so a
// command stays right whatever widgets were rebuilt in between. redo() performs the
// change the first time too (the stack's push runs it).

// Gives an element its operands; declared variables of the frame's table become typed
// operands.
void applyElementOperands(fbContentFrame *frame, instructionBaseClass *element,
                          const QStringList &operands);
// The base of the editor's commands: the operand texts of what a command keeps (cell
// snapshots, operands, network text) follow a rename of the programs, so that neither its
// undo nor its redo writes the old name back.
class fbUndoCommand : public QUndoCommand, public OperandRecords
{};
void renameSnapshots(fbCellSnapshots &cells, const OperandRename &rename);
void renameSnapshots(QList<fbCellSnapshots> &networks, const OperandRename &rename);

// Writes one network snapshot back into the code area of its network.
void restoreNetworkSnapshot(fbContentFrame *frame, const fbCellSnapshots &snapshot);

// What the commands that run one code-area operation at each stored position hold:
// the positions and the network snapshot that undo writes back.
struct fbCursorOperation
{
    fbContentFrame *frame;
    fbCellSnapshots positions;
    fbCellSnapshots snapshot;

    // Focuses each position in turn and runs op on its network's code area.
    template <typename Op>
    void runAtEach(Op op) const;
    // The snapshot written back and the first position focused.
    void restore() const;
    void focusFirst() const;
    void renameOperands(const OperandRename &rename);
};

class fbInsertRowUndoCommand : public fbUndoCommand
{
public:
    fbInsertRowUndoCommand(fbContentFrame *frame, const fbCellSnapshots &positions,
                           const fbCellSnapshots &snapshot)
        : m_op{frame, positions, snapshot}
    {}
    void redo() override;
    void undo() override;
    void renameOperands(const OperandRename &rename) override;

private:
    fbCursorOperation m_op;
};

class fbInsertColUndoCommand : public fbUndoCommand
{
public:
    fbInsertColUndoCommand(fbContentFrame *frame, const fbCellSnapshots &positions,
                           const fbCellSnapshots &snapshot)
        : m_op{frame, positions, snapshot}
    {}
    void redo() override;
    void undo() override;
    void renameOperands(const OperandRename &rename) override;

private:
    fbCursorOperation m_op;
};

class fbInsertLetfVerLineCommand : public fbUndoCommand
{
public:
    fbInsertLetfVerLineCommand(fbContentFrame *frame, const fbCellSnapshots &positions,
                               const fbCellSnapshots &snapshot)
        : m_op{frame, positions, snapshot}
    {}
    void redo() override;
    void undo() override;
    void renameOperands(const OperandRename &rename) override;

private:
    fbCursorOperation m_op;
};

class fbDelLetfVerLineCommand : public fbUndoCommand
{
public:
    fbDelLetfVerLineCommand(fbContentFrame *frame, const fbCellSnapshots &positions,
                            const fbCellSnapshots &snapshot)
        : m_op{frame, positions, snapshot}
    {}
    void redo() override;
    void undo() override;
    void renameOperands(const OperandRename &rename) override;

private:
    fbCursorOperation m_op;
};

// Deletes the element (and a downward link) at each position; undo writes the cells
// back in place, keeping the row count.
class fbDelUndoCommand : public fbUndoCommand
{
public:
    fbDelUndoCommand(fbContentFrame *frame, const fbCellSnapshots &positions,
                     const fbCellSnapshots &snapshot)
        : m_op{frame, positions, snapshot}
    {}
    void redo() override;
    void undo() override;
    void renameOperands(const OperandRename &rename) override;

private:
    fbCursorOperation m_op;
};

// The position's record carries the instruction to insert.
class fbInsertInsUndoCommand : public fbUndoCommand
{
public:
    fbInsertInsUndoCommand(fbContentFrame *frame, const fbCellSnapshots &positions,
                           const fbCellSnapshots &snapshot)
        : m_op{frame, positions, snapshot}
    {}
    void redo() override;
    void undo() override;
    void renameOperands(const OperandRename &rename) override;

private:
    fbCursorOperation m_op;
};

// Cell records placed at their target network, row and column.
class fbPasteUndoCommand : public fbUndoCommand
{
public:
    fbPasteUndoCommand(fbContentFrame *frame, const fbCellSnapshots &records,
                       const fbCellSnapshots &snapshot);
    void redo() override;
    void undo() override;
    void renameOperands(const OperandRename &rename) override;

private:
    fbContentFrame *m_frame;
    fbCellSnapshots m_records;
    fbCellSnapshots m_snapshot;
};

class fbDelRowUndoCommand : public fbUndoCommand
{
public:
    fbDelRowUndoCommand(fbContentFrame *frame, int column, const QList<int> &rows,
                        const fbCellSnapshots &snapshot);
    void redo() override;
    void undo() override;
    void renameOperands(const OperandRename &rename) override;

private:
    fbContentFrame *m_frame;
    int m_column;
    QList<int> m_rows;
    fbCellSnapshots m_snapshot;
};

class fbDelColUndoCommand : public fbUndoCommand
{
public:
    fbDelColUndoCommand(fbContentFrame *frame, int row, const QList<int> &columns,
                        const fbCellSnapshots &snapshot);
    void redo() override;
    void undo() override;
    void renameOperands(const OperandRename &rename) override;

private:
    fbContentFrame *m_frame;
    int m_row;
    QList<int> m_columns;
    fbCellSnapshots m_snapshot;
};

// One element replaced by another in place; the old element is read by redo().
class fbReplaceCommand : public fbUndoCommand
{
public:
    fbReplaceCommand(fbContentFrame *frame, int network, int row, int column, int typeCode,
                     const QStringList &operands);
    void redo() override;
    void undo() override;
    void renameOperands(const OperandRename &rename) override;

private:
    void place(int typeCode, const QStringList &operands, const QString &annotation);

    fbContentFrame *m_frame;
    int m_network;
    int m_row;
    int m_column;
    int m_typeCode;
    QStringList m_operands;
    int m_oldTypeCode = -1;
    QStringList m_oldOperands;
    QString m_oldAnnotation;
    int m_insertedRows = 0;
    bool m_inserted = false;
};

// A network's title (kind 1) or note (any other kind) set to a new text.
class fbNetworkAnnotationCommand : public fbUndoCommand
{
public:
    fbNetworkAnnotationCommand(fbContentFrame *frame, int kind, int network, const QString &text);
    void redo() override;
    void undo() override;
    void renameOperands(const OperandRename &rename) override;

private:
    void set(const QString &text);

    fbContentFrame *m_frame;
    int m_kind;
    int m_network;
    QString m_text;
    QString m_oldText;
};

class fbAddNetworkCommand : public fbUndoCommand
{
public:
    fbAddNetworkCommand(fbContentFrame *frame, const fbCellSnapshots &positions, bool above);
    void redo() override;
    void undo() override;
    void renameOperands(const OperandRename &rename) override;

private:
    fbContentFrame *m_frame;
    fbCellSnapshots m_positions;
    bool m_above;
};

class fbDelNetworkCommand : public fbUndoCommand
{
public:
    fbDelNetworkCommand(fbContentFrame *frame, const fbCellSnapshots &positions,
                        const fbCellSnapshots &snapshot, const QString &title, const QString &note);
    void redo() override;
    void undo() override;
    void renameOperands(const OperandRename &rename) override;

private:
    fbContentFrame *m_frame;
    fbCellSnapshots m_positions;
    fbCellSnapshots m_snapshot;
    QString m_title;
    QString m_note;
};

class fbDelStlNetworkCommand : public fbUndoCommand
{
public:
    fbDelStlNetworkCommand(fbContentFrame *frame, int network, int line, int column,
                           const QString &text, const QString &title, const QString &note);
    void redo() override;
    void undo() override;
    void renameOperands(const OperandRename &rename) override;

private:
    fbContentFrame *m_frame;
    int m_network;
    int m_line;
    int m_column;
    QString m_text;
    QString m_title;
    QString m_note;
};

// The networks selected on the selection strip.
class fbDelPartCommand : public fbUndoCommand
{
public:
    fbDelPartCommand(fbContentFrame *frame, const fbCellSnapshots &positions,
                     const QList<int> &networks, const QList<fbCellSnapshots> &snapshots,
                     const QStringList &titles, const QStringList &notes);
    void redo() override;
    void undo() override;
    void renameOperands(const OperandRename &rename) override;

private:
    fbContentFrame *m_frame;
    fbCellSnapshots m_positions;
    QList<int> m_networks;
    QList<fbCellSnapshots> m_snapshots;
    QStringList m_titles;
    QStringList m_notes;
    // The deletion left one empty network in place of the last one.
    bool m_reset = false;
};

// The whole block selected.
class fbDelSelectCommand : public fbUndoCommand
{
public:
    fbDelSelectCommand(fbContentFrame *frame, const fbCellSnapshots &positions,
                       const QList<fbCellSnapshots> &snapshots, const QStringList &titles,
                       const QStringList &notes);
    void redo() override;
    void undo() override;
    void renameOperands(const OperandRename &rename) override;

private:
    fbContentFrame *m_frame;
    fbCellSnapshots m_positions;
    QList<fbCellSnapshots> m_snapshots;
    QStringList m_titles;
    QStringList m_notes;
};

// Whole networks pasted at an index; each text is note + "(cutNote)" + title.
class fbPasteUndoAllCommand : public fbUndoCommand
{
public:
    fbPasteUndoAllCommand(fbContentFrame *frame, int index, const QList<fbCellSnapshots> &networks,
                          const QStringList &texts);
    void redo() override;
    void undo() override;
    void renameOperands(const OperandRename &rename) override;

private:
    fbContentFrame *m_frame;
    int m_index;
    QList<fbCellSnapshots> m_networks;
    QStringList m_texts;
};
