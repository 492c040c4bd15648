#pragma once

#include "basedlg.h"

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

// The one-line "Edit Instruction" dialog: the whole instruction is typed and checked
// before the dialog closes.
class editInsDlg : public baseDlg
{
    Q_OBJECT
public:
    editInsDlg(const QString &text, QWidget *parent);
    editInsDlg(int typeCode, instructionBaseClass *element, QWidget *parent);
    void setSfcMode(int mode) { m_sfcMode = mode; }
    void setText(const QString &text);
    QString text() const;
    // Checks the line; on success keeps its type and operands and accepts.
    bool acceptLine();
    int instructionType() const { return m_type; }
    void operands(QStringList &out) const { out = m_operands; }

private:
    void build(const QString &text);
    QLineEdit *m_edit = nullptr;
    int m_sfcMode = 0;
    int m_type = -1;
    QStringList m_operands;
};

// The instruction line of the RZ50 code area: the line is typed and checked as in
// editInsDlg; the code area reads the text back and completes the operands itself.
class editInsRZ50Dlg : public editInsDlg
{
public:
    using editInsDlg::editInsDlg;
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
