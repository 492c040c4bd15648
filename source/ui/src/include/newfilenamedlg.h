#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QSpinBox;

// Asks for the name of a new or renamed program, table or block of the project tree.
// The name is checked on OK: length, duplicates and illegal names are refused with a
// box (through the interaction seam) and the dialog stays open. The checks against the
// project are asked through the two signals.
class newFileNameDlg : public QDialog
{
    Q_OBJECT
public:
    // kind: 1 subroutine, 2 interrupt, 3, 5 and 8 tables, 9 function block.
    newFileNameDlg(int kind, const QString &title, QWidget *parent = nullptr);

    // An interrupt of the function-block models is named by its number alone: a spin
    // box takes the place of the line edit and the name is the number.
    void setNumberEntry(int maximum);
    // With the number entry, the number behind the last "_" presets the spin box.
    void setOldName(const QString &name);
    QString fileName() const;

signals:
    // repeat comes preset to true; the receiver clears it when the name is free.
    void checkRepeatName(int kind, QString name, bool *repeat);
    // legal comes preset to false; the receiver sets it when the name clashes with a
    // symbol.
    void checkLegal(QString name, bool *legal);

public slots:
    void accept() override;

private:
    int m_kind;
    QString m_oldName;
    QLabel *m_label;
    QLineEdit *m_edit;
    QSpinBox *m_number = nullptr;
};
