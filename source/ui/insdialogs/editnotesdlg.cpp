#include "editnotesdlg.h"

#include "inputwidgets.h"

#include <QKeyEvent>

namespace {

// The longest note typed here; a longer one from a file or the instruction list is
// edited whole, not cut as the editor opens.
constexpr int kTypedLength = 512;

} // namespace

editNotesDlg::editNotesDlg(QWidget *parent)
    : QLineEdit(parent)
{
    setMaxLength(kTypedLength);
}

void editNotesDlg::startEdit(const QString &text)
{
    tv::ui::setTextToEdit(this, text, kTypedLength);
    if (parentWidget())
        resize(std::max(200, parentWidget()->width() / 3), std::max(20, height()));
    m_editing = true;
    show();
    raise();
    setFocus();
    selectAll();
}

void editNotesDlg::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        finish();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        m_editing = false;
        hide();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void editNotesDlg::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    finish();
}

void editNotesDlg::finish()
{
    if (!m_editing)
        return;
    m_editing = false;
    hide();
    emit notesEditDown(text());
}
