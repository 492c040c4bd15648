#pragma once

#include "basedlg.h"
#include "completelineedit.h"

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QTableWidget;
class instructionBaseClass;

// Splits a line the instruction check accepted ("MOV K5 D10") into the type code of
// its mnemonic and its operands; false when the mnemonic is unknown.
bool instructionFromLine(const QString &line, int &typeCode, QStringList &operands);

// The one-line "Edit Instruction" dialog of the ladder grids: a kind chooser, the
// completing line and OK, Cancel, Help. On OK the line is checked by the instruction
// table and by the rules of the SFC part being edited; the caller then reads the type and
// the operands and builds the element.
class editInsDlg : public QDialog
{
    Q_OBJECT
public:
    editInsDlg(const QString &text, QWidget *parent);
    editInsDlg(int typeCode, instructionBaseClass *element, QWidget *parent);
    // 0 ladder, 1 SFC step, 2 SFC transition.
    void setSfcMode(int mode) { m_sfcMode = mode; }
    void setText(const QString &text);
    QString text() const;
    // Runs the confirmation of OK; true when it accepted the dialog.
    bool acceptLine();
    int instructionType() const { return m_type; }
    void operands(QStringList &out) const { out = m_words; }
    QStringList operands() const { return m_words; }

    QComboBox *kindChooser() const { return m_kind; }
    CompleteLineEdit *lineEdit() const { return m_edit; }

public slots:
    void confirmSlot();
    void openHelpChmSlot();

protected:
    void moveEvent(QMoveEvent *event) override;

private:
    void build();
    void takeCurrentKind();

    int m_type = 0;
    instructionBaseClass *m_element = nullptr;
    QComboBox *m_kind = nullptr;
    CompleteLineEdit *m_edit = nullptr;
    QStringList m_words;
    int m_sfcMode = 0;
};

// The one-line "Edit Instruction" dialog of the RZ50 code areas: missing operands are
// filled with "????" and the line is checked against the rules of the SFC part; the
// caller reads the text back and builds the element itself.
class editInsRZ50Dlg : public QDialog
{
    Q_OBJECT
public:
    editInsRZ50Dlg(const QString &text, QWidget *parent);
    // 0 ladder, 1 SFC step, 2 SFC transition.
    void setSfcMode(int mode) { m_sfcMode = mode; }
    void setText(const QString &text);
    QString text() const;
    // Runs the confirmation of OK; true when it accepted the dialog.
    bool acceptLine();

    CompleteLineRZ50Edit *lineEdit() const { return m_edit; }

public slots:
    void confirmSlot();
    void openHelpChmSlot();

protected:
    void moveEvent(QMoveEvent *event) override;

private:
    CompleteLineRZ50Edit *m_edit = nullptr;
    QStringList m_words;
    int m_sfcMode = 0;
};

// The operand of a contact.
class addTouchSpotDlg : public baseDlg
{
    Q_OBJECT
public:
    addTouchSpotDlg(int typeCode, QWidget *parent);
    void setText(const QString &text);
    bool acceptLine();
    void operands(QStringList &out) const { out = m_operands; }

private:
    int m_type;
    QLineEdit *m_edit;
    QStringList m_operands;
};

// "Application Instruction": an output or application instruction with its operands.
class addRecombinationInsDlg : public baseDlg
{
    Q_OBJECT
public:
    addRecombinationInsDlg(int typeCode, QWidget *parent);
    void setText(const QString &text);
    bool acceptLine();
    int instructionType() const { return m_type; }
    void operands(QStringList &out) const { out = m_operands; }

private:
    int m_presetType;
    int m_type = -1;
    QLineEdit *m_edit;
    QStringList m_operands;
};

// Chooses the subroutine a call names.
class addSubroutine : public baseDlg
{
    Q_OBJECT
public:
    addSubroutine(int typeCode, const QStringList &names, QWidget *parent);
    void select(const QString &name);
    void setPulseMode(bool pulse);
    void operands(QStringList &out) const;
    bool isPulseMode() const;

private:
    QComboBox *m_names;
    QCheckBox *m_pulse;
};

// Chooses a program-library entry.
class AddLibPrograme : public baseDlg
{
    Q_OBJECT
public:
    AddLibPrograme(int typeCode, const QStringList &entries, QWidget *parent);
    void select(int row);
    void selectedProgram(QStringList &out) const;

private:
    QListWidget *m_list;
};

// "Property" of a program: its comment, with name and language shown.
class editPropertyDlg : public baseDlg
{
    Q_OBJECT
public:
    editPropertyDlg(const QString &title, QWidget *parent);
    void setComment(const QString &comment);
    void setDataName(const QString &name);
    void setBlockType(const QString &type);
    void setLanguageType(const QString &type);
    QString comment() const;

private:
    QLineEdit *m_name;
    QLineEdit *m_block;
    QLineEdit *m_language;
    QPlainTextEdit *m_comment;
};

// "Element Note": notes of the soft components an element uses.
class editElementNoteDlg : public baseDlg
{
    Q_OBJECT
public:
    editElementNoteDlg(instructionBaseClass *element, QWidget *parent);
    bool hasElements() const;
    void setNote(int row, const QString &note);
    void done(int result) override;

signals:
    void updateNote(QString address, QString note);

private:
    QTableWidget *m_table;
    QStringList m_initial;
};
