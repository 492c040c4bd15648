#pragma once

#include <QLineEdit>

// The in-place editor of a network note: shown over the note area, it reports its
// text once when editing ends (Return, Enter or leaving it) and hides itself.
class editNotesDlg : public QLineEdit
{
    Q_OBJECT
public:
    explicit editNotesDlg(QWidget *parent = nullptr);
    void startEdit(const QString &text);

signals:
    void notesEditDown(QString notes);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void finish();
    bool m_editing = false;
};
