#pragma once

#include "commonfunctions.h"

#include <QList>
#include <QPair>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace tv::ui {

// Renames the operands of every line of an instruction-list document, each line in its
// place. Its history holds text, not operands, and would bring the old name back where
// the document no longer holds it: the history goes, renamed or not. True when a line
// changed.
inline bool renameDocumentOperands(QTextDocument *doc, const OperandRename &rename)
{
    QList<QPair<int, QString>> renamed;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        QString line = b.text();
        if (renameOperandInLine(line, rename))
            renamed.append({b.blockNumber(), line});
    }
    if (renamed.isEmpty()) {
        if (doc->isUndoAvailable() || doc->isRedoAvailable())
            doc->clearUndoRedoStacks();
        return false;
    }
    doc->setUndoRedoEnabled(false);
    for (const auto &r : qAsConst(renamed)) {
        const QTextBlock b = doc->findBlockByNumber(r.first);
        QTextCursor c(b);
        c.setPosition(b.position() + b.length() - 1, QTextCursor::KeepAnchor);
        c.insertText(r.second);
    }
    doc->setUndoRedoEnabled(true);
    return true;
}

} // namespace tv::ui
