#pragma once

#include "commonfunctions.h"

class QTextDocument;

namespace tv::ui {

// Renames the operands of every line of an instruction-list document, each line in its
// place, and every state its Undo and Redo lead to, so that neither ever brings the old
// name back; the rename itself is no step of the document's history (it is taken back
// where it was made). The steps are kept as they were (one the rename made equal to the
// one before is none any more) and the current one stays current. True when the lines
// shown changed.
bool renameDocumentOperands(QTextDocument *doc, const OperandRename &rename);

} // namespace tv::ui
