#pragma once

#include "commonfunctions.h"

class QTextDocument;

namespace tv::ui {

// Renames the operands of every line of an instruction-list document, each line in its
// place, and every state its Undo and Redo lead to, so that neither ever brings the old
// name back; the rename itself is no step of the document's history (it is taken back
// where it was made). The steps are kept as they were, the current one stays current,
// and the document's modified flag stays. True when the document's lines changed.
bool renameDocumentOperands(QTextDocument *doc, const OperandRename &rename);

} // namespace tv::ui
