#pragma once

#include <QLineEdit>

class QLabel;
class QListView;
class QModelIndex;
class QStringListModel;

// The instruction line of the "Edit Instruction" dialogs: while the user types it offers
// the mnemonics of the current model in a list under the line, explains the highlighted
// one in a tooltip and, once a mnemonic is complete, shows the operands above the line
// with the one being typed in bold.
class CompleteLineEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit CompleteLineEdit(QWidget *parent);

    QListView *candidateList() const { return m_list; }
    QLabel *hintLabel() const { return m_hint; }
    // Hides the candidate list and its tooltip.
    void hideCandidates();

public slots:
    void setCompleter(const QString &text);
    void completeText(const QModelIndex &index);

protected:
    // What differs between the ladder line and the RZ50 code-area line.
    struct Style
    {
        int listWidth = 100;
        int hintOffsetX = -50;
        bool upperCaseMnemonic = true;
        bool breakLongHint = false;   // a line break before the eighth of many operands
        bool quietTake = false;       // a taken candidate runs no new completion
        bool simplifiedEmpty = false; // a line of blanks counts as empty
        bool snapToFirstWord = false; // the hint of a cursor inside the mnemonic
        const char *tipError = "CompleteLineEdit indexChangedTipShow get pro Error ";
    };
    CompleteLineEdit(QWidget *parent, const Style &style);

    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

    void indexChangedTipShow();
    void showInstructionHint(const QString &text);

private:
    void takeCandidate(const QString &text);

    Style m_style;
    QListView *m_list;
    QStringListModel *m_model;
    QLabel *m_hint;
};

// The instruction line of the RZ50 code areas: a wider list, the hint over the start of
// the line, and a taken candidate that starts no new completion.
class CompleteLineRZ50Edit : public CompleteLineEdit
{
    Q_OBJECT
public:
    explicit CompleteLineRZ50Edit(QWidget *parent);
};
