#pragma once

#include "basedlg.h"

class QLabel;
class QLineEdit;
class QSpinBox;

// Asks for the name of a renamed program, table or block of the project tree. The name
// is checked on OK: length, duplicates and illegal names are refused with a box
// (through the interaction seam) and the dialog stays open. The checks against the
// project are asked through the two signals.
class newFileNameDlg : public baseDlg
{
    Q_OBJECT
public:
    // kind: 1 subroutine, 2 interrupt, 3, 5 and 8 tables, 9 function block; any other
    // kind shows no field and accepts nothing.
    newFileNameDlg(int kind, const QString &title, QWidget *parent = nullptr);

    // An interrupt of the function-block models is named by its number alone: the
    // number box takes the place of the line edit (made so for kind 2 on those models).
    void setNumberEntry(int maximum);
    // Kind 2 with the number box: the number after the first "_" presets it; kinds 1
    // and 2 otherwise: all but the four-character prefix selected.
    void setOldName(const QString &name);
    QString fileName() const;
    QLineEdit *nameEdit() const { return m_edit; }
    QSpinBox *numberBox() const { return m_number; }

signals:
    // repeat comes preset to true; the receiver clears it when the name is free.
    void checkRepeatName(int type, QString name, bool *repeat);
    // legal comes preset to false; the receiver sets it when the name may not be used
    // (a symbol of the project).
    void checkLegal(QString text, bool *legal);

public slots:
    void onAccept();
    void onCancel();
    void onEditTextChanged(QString text);
    // OK's path, for callers that accept the dialog themselves.
    void accept() override { onAccept(); }

private:
    bool numberEntry() const;

    QLabel *m_label;
    QLineEdit *m_edit;
    QSpinBox *m_number;
    QString m_oldName;
    int m_kind;
};
