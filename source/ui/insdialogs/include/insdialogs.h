#pragma once

#include "basedlg.h"
#include "completelineedit.h"

#include <QDialog>
#include <QStringList>
#include <QVector>
#include <functional>
#include <memory>

class GetDataMsg;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QTableWidget;
class WSpinBox;
class WLineEdit;
class QGridLayout;
class QSpinBox;
class instructionDefinition;
class instructionGroup;
class registerOfPLC;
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

// The operand of a contact: a device the instruction accepts and a number in that
// device's numbering on the current model.
class addTouchSpotDlg : public baseDlg
{
    Q_OBJECT
public:
    addTouchSpotDlg(int typeCode, QWidget *parent);
    // Chooses device and number from an operand text ("X17"); false when the device is not
    // offered or the number is not one of its numbers.
    bool setText(const QString &text);
    // Runs the confirmation of OK; true when it accepted the dialog.
    bool acceptLine();
    // The device followed by the number written in the device's base.
    void operands(QStringList &out) const { out = operands(); }
    QStringList operands() const;

    QComboBox *deviceChooser() const { return m_device; }
    WSpinBox *numberField() const { return m_number; }

public slots:
    void regChange(QString reg);
    void onConfirm();

private:
    int m_type;
    QComboBox *m_device;
    WSpinBox *m_number;
};

// "Application Instruction": an instruction chosen by group and name, with its operands
// entered row by row as a device and a number (with an optional index register), a
// constant, a floating-point value or a string.
class addRecombinationInsDlg : public baseDlg
{
    Q_OBJECT
public:
    addRecombinationInsDlg(int typeCode, QWidget *parent);
    ~addRecombinationInsDlg() override;
    int instructionType() const;
    void operands(QStringList &out) const { out << operands(); }
    QStringList operands() const;
    // Fills the choosers and rows from an instruction line; false when the line does not
    // fit the dialog (another instruction while the choosers are locked, an unknown device).
    bool setText(const QString &text);
    // Runs the confirmation of OK; true when it accepted the dialog.
    bool acceptLine();

    QComboBox *groupChooser() const { return m_group; }
    QComboBox *instructionChooser() const { return m_instruction; }
    QComboBox *registerType(int row) const;
    WSpinBox *numberField(int row) const;
    QLineEdit *textField(int row) const;
    QComboBox *indexChooser(int row) const;
    QSpinBox *indexNumber(int row) const;

public slots:
    void confirmSlot();
    void insTypeChange(int index);
    void insGroupChange(int index);
    void regTypeChange(QString itemText);
    void regNumVauleChange(double value);
    void outInsRegVauleChange(double value);

private:
    struct Row;
    void fillInstructions(const instructionGroup *group);
    const instructionDefinition *currentDefinition() const;
    int rowOf(QObject *sender, bool number) const;
    void setNumberRange(Row &row, const QString &device, const registerOfPLC *reg);
    bool isPulseRow(int r) const;
    void axisLookup(int r);

    std::unique_ptr<GetDataMsg> m_axis;
    bool m_axisWarned = false;
    QComboBox *m_group;
    QComboBox *m_instruction;
    QGridLayout *m_grid = nullptr;
    QVector<Row> m_rows;
};

// Chooses the target of a call: a subroutine or a pointer label P with its number, and
// the normal or pulse form (subroutine mode); or a function block (type 120).
class addSubroutine : public baseDlg
{
    Q_OBJECT
public:
    addSubroutine(int typeCode, const QStringList &names, QWidget *parent);
    void select(const QString &name);
    void setPulseMode(bool pulse);
    // Appends the chosen name; the pointer entry "P" carries its number.
    void operands(QStringList &out) const;
    bool isPulseMode() const;

    QComboBox *nameChooser() const { return m_names; }
    QSpinBox *pointerNumber() const { return m_pointer; }
    QCheckBox *pulseBox() const { return m_pulse; }

public slots:
    void comBoxChange(int index);

private:
    QComboBox *m_names;
    QSpinBox *m_pointer = nullptr;
    QCheckBox *m_pulse = nullptr;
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
    QPlainTextEdit *commentEdit() const { return m_comment; }
    static constexpr int kMaxComment = 256;

public slots:
    void limitCount();

private:
    QLineEdit *m_name;
    QLineEdit *m_block;
    QLineEdit *m_language;
    QPlainTextEdit *m_comment;
};

// "Element Note": the notes of the soft components an element uses, one component at a
// time; "Keep the dialog" lets the user write several in turn.
class editElementNoteDlg : public baseDlg
{
    Q_OBJECT
public:
    editElementNoteDlg(instructionBaseClass *element, QWidget *parent);
    bool hasElements() const;
    // Where the current note of a component comes from (the editor's notes); the note
    // edit starts empty without it.
    void setNoteLookup(std::function<QString(const QString &)> lookup);
    // Types a note for the component of that row, as the user would.
    void setNote(int row, const QString &note);

    QComboBox *componentChooser() const { return m_components; }
    QCheckBox *keepBox() const { return m_keep; }
    WLineEdit *noteEdit() const { return m_note; }

signals:
    void updateNote(QString address, QString note);

public slots:
    void writeNote();
    void regChange(QString strReg);

private:
    QComboBox *m_components;
    QCheckBox *m_keep;
    WLineEdit *m_note;
    std::function<QString(const QString &)> m_lookup;
};

// Where the symbol dialog reads and writes the global symbol table. Without one the
// dialog shows no symbols, refuses every name and writes nothing.
struct ElementSymbolTable
{
    std::function<QString(const QString &)> symbolOf;            // address -> symbol
    std::function<QString(const QString &)> addressOf;           // symbol -> address
    std::function<bool(const QString &)> isValid;                // a name the table accepts
    std::function<QString(const QString &)> refusal;             // why isValid refuses a name
    std::function<void(const QString &, const QString &)> write; // (address, symbol)
};

// "Element Symbol": the symbol names of the components an element refers to, written
// straight into the global symbol table; a name already given to another component is
// refused.
class editElementSymbolDlg : public baseDlg
{
    Q_OBJECT
public:
    editElementSymbolDlg(instructionBaseClass *element, QWidget *parent);
    // The component texts of an element's operands, once each, in plain text order.
    static QStringList componentsOf(const QStringList &operands);
    void setSymbolTable(ElementSymbolTable table);

    QComboBox *componentChooser() const { return m_components; }
    QCheckBox *keepBox() const { return m_keep; }
    WLineEdit *symbolEdit() const { return m_symbol; }

signals:
    void updateSymbol();

public slots:
    void writeSymbol();
    void regChange(QString strReg);

private:
    QComboBox *m_components;
    QCheckBox *m_keep;
    WLineEdit *m_symbol;
    ElementSymbolTable m_table;
};
