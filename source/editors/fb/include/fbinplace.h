#pragma once

#include "fbcommands.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUndoCommand>

class fbContentFrame;

// One text of one element typed in place: an operand (index 0 up) or, with operand -1,
// the element's annotation. It holds the element's position, not the element, so it stays
// right whatever the other commands rebuilt in between; redo() keeps what it replaced.
class fbElementTextCommand : public fbUndoCommand
{
public:
    fbElementTextCommand(fbContentFrame *frame, int network, int row, int column, int operand,
                         const QString &text);
    void redo() override;
    void undo() override;
    void renameOperands(const OperandRename &rename) override;

private:
    fbContentFrame *m_frame;
    int m_network;
    int m_row;
    int m_column;
    int m_operand;
    QString m_text;
    bool m_done = false;
    int m_typeCode = -1;
    QStringList m_oldOperands;
    QList<bool> m_oldFlags;
    QString m_oldAnnotation;
};
