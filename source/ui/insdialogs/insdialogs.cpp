#include "insdialogs.h"

#include "insmodule.h"
#include "instructionbaseclass.h"
#include "instructiondefinition.h"
#include "operandtext.h"
#include "userinteraction.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

QDialogButtonBox *okCancel(QDialog *dlg, const std::function<void()> &onOk)
{
    auto *box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dlg);
    QObject::connect(box, &QDialogButtonBox::accepted, dlg, onOk);
    QObject::connect(box, &QDialogButtonBox::rejected, dlg, &QDialog::reject);
    return box;
}

// Runs the instruction check; shows its refusal and gives false.
bool checkedLine(QWidget *parent, QString &line)
{
    insModule *ins = insModule::instance();
    int code = 21, pos = -1;
    line = line.simplified();
    if (!ins || line.isEmpty() || !ins->checkInstructionText(line, &code, &pos)) {
        tv::ui::warning(parent, QObject::tr("Input Instruction Error"),
                        QObject::tr("The instruction is not correct!"));
        return false;
    }
    return true;
}

// Constants and literals are no soft components.
bool isSoftComponent(const QString &operand)
{
    if (operand.isEmpty() || operand.startsWith(QLatin1Char('"')))
        return false;
    return tv::operand::constantKind(QString(operand.at(0).toUpper())) ==
           tv::operand::Constant::None;
}

} // namespace

bool instructionFromLine(const QString &line, int &typeCode, QStringList &operands)
{
    insModule *ins = insModule::instance();
    const QStringList tokens = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const instructionDefinition *def =
        ins && !tokens.isEmpty() ? ins->definitionByName(tokens.first()) : nullptr;
    if (!def)
        return false;
    typeCode = def->typeCode();
    operands = tokens.mid(1);
    return true;
}

// ---- addTouchSpotDlg ----

addTouchSpotDlg::addTouchSpotDlg(int typeCode, QWidget *parent)
    : baseDlg(QObject::tr("Edit Instruction"), parent)
    , m_type(typeCode)
    , m_edit(new QLineEdit(this))
{
    auto *layout = new QFormLayout(this);
    layout->addRow(QObject::tr("Soft component"), m_edit);
    layout->addRow(okCancel(this, [this] { acceptLine(); }));
}

void addTouchSpotDlg::setText(const QString &text)
{
    m_edit->setText(text);
}

bool addTouchSpotDlg::acceptLine()
{
    insModule *ins = insModule::instance();
    const instructionDefinition *def = ins ? ins->definitionByType(m_type) : nullptr;
    const QString operand = m_edit->text().simplified();
    QString line = def ? def->mnemonic() + QLatin1Char(' ') + operand : QString();
    if (operand.isEmpty() || operand.contains(QLatin1Char(' ')) || !checkedLine(this, line))
        return false;
    m_operands = line.split(QLatin1Char(' '), Qt::SkipEmptyParts).mid(1);
    accept();
    return true;
}

// ---- addRecombinationInsDlg ----

addRecombinationInsDlg::addRecombinationInsDlg(int typeCode, QWidget *parent)
    : baseDlg(QObject::tr("Application Instruction"), parent)
    , m_presetType(typeCode)
    , m_edit(new QLineEdit(this))
{
    resize(525, 400);
    insModule *ins = insModule::instance();
    if (const instructionDefinition *def = ins ? ins->definitionByType(typeCode) : nullptr)
        m_edit->setText(def->mnemonic() + QLatin1Char(' '));
    auto *layout = new QFormLayout(this);
    layout->addRow(QObject::tr("Instruction"), m_edit);
    layout->addRow(okCancel(this, [this] { acceptLine(); }));
}

void addRecombinationInsDlg::setText(const QString &text)
{
    m_edit->setText(text);
}

bool addRecombinationInsDlg::acceptLine()
{
    QString line = m_edit->text();
    int type = -1;
    QStringList ops;
    if (!checkedLine(this, line) || !instructionFromLine(line, type, ops))
        return false;
    m_type = type;
    m_operands = ops;
    accept();
    return true;
}

// ---- addSubroutine ----

addSubroutine::addSubroutine(int typeCode, const QStringList &names, QWidget *parent)
    : baseDlg(QObject::tr("Subroutine"), parent)
    , m_names(new QComboBox(this))
    , m_pulse(new QCheckBox(QObject::tr("Pulse Mode"), this))
{
    m_names->addItems(names);
    m_pulse->setChecked(typeCode == 101);
    auto *layout = new QFormLayout(this);
    layout->addRow(QObject::tr("Subroutine"), m_names);
    layout->addRow(m_pulse);
    layout->addRow(okCancel(this, [this] {
        if (m_names->currentIndex() >= 0)
            accept();
    }));
}

void addSubroutine::select(const QString &name)
{
    m_names->setCurrentIndex(m_names->findText(name));
}

void addSubroutine::setPulseMode(bool pulse)
{
    m_pulse->setChecked(pulse);
}

void addSubroutine::operands(QStringList &out) const
{
    out.clear();
    if (m_names->currentIndex() >= 0)
        out << m_names->currentText();
}

bool addSubroutine::isPulseMode() const
{
    return m_pulse->isChecked();
}

// ---- AddLibPrograme ----

AddLibPrograme::AddLibPrograme(int, const QStringList &entries, QWidget *parent)
    : baseDlg(QObject::tr("Program Library"), parent)
    , m_list(new QListWidget(this))
{
    m_list->addItems(entries);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addWidget(okCancel(this, [this] {
        if (m_list->currentRow() >= 0)
            accept();
    }));
}

void AddLibPrograme::select(int row)
{
    m_list->setCurrentRow(row);
}

void AddLibPrograme::selectedProgram(QStringList &out) const
{
    out.clear();
    if (const QListWidgetItem *item = m_list->currentItem())
        out << item->text();
}

// ---- editPropertyDlg ----

editPropertyDlg::editPropertyDlg(const QString &title, QWidget *parent)
    : baseDlg(title, parent)
    , m_name(new QLineEdit(this))
    , m_block(new QLineEdit(this))
    , m_language(new QLineEdit(this))
    , m_comment(new QPlainTextEdit(this))
{
    m_name->setReadOnly(true);
    m_block->setEnabled(false);
    m_language->setEnabled(false);
    auto *layout = new QFormLayout(this);
    layout->addRow(QObject::tr("Data name"), m_name);
    layout->addRow(QObject::tr("Block type"), m_block);
    layout->addRow(QObject::tr("Language type"), m_language);
    layout->addRow(QObject::tr("Comment"), m_comment);
    layout->addRow(okCancel(this, [this] { accept(); }));
}

void editPropertyDlg::setComment(const QString &comment)
{
    m_comment->setPlainText(comment);
}

void editPropertyDlg::setDataName(const QString &name)
{
    m_name->setText(name);
}

void editPropertyDlg::setBlockType(const QString &type)
{
    m_block->setText(type);
}

void editPropertyDlg::setLanguageType(const QString &type)
{
    m_language->setText(type);
}

QString editPropertyDlg::comment() const
{
    QString text = m_comment->toPlainText();
    text.remove(QLatin1Char('\n'));
    text.remove(QLatin1Char('\r'));
    return text;
}

// ---- editElementNoteDlg ----

editElementNoteDlg::editElementNoteDlg(instructionBaseClass *element, QWidget *parent)
    : baseDlg(QObject::tr("Element Note"), parent)
    , m_table(new QTableWidget(this))
{
    m_table->setColumnCount(2);
    m_table->setHorizontalHeaderLabels({QObject::tr("Soft component"), QObject::tr("Note")});
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->verticalHeader()->hide();
    const QStringList ops = element ? element->operands() : QStringList();
    for (const QString &op : ops) {
        if (!isSoftComponent(op))
            continue;
        const int row = m_table->rowCount();
        m_table->insertRow(row);
        auto *addr = new QTableWidgetItem(op);
        addr->setFlags(addr->flags() & ~Qt::ItemIsEditable);
        m_table->setItem(row, 0, addr);
        m_table->setItem(row, 1, new QTableWidgetItem(QString()));
        m_initial << QString();
    }
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_table);
    layout->addWidget(okCancel(this, [this] { accept(); }));
}

bool editElementNoteDlg::hasElements() const
{
    return m_table->rowCount() > 0;
}

void editElementNoteDlg::setNote(int row, const QString &note)
{
    if (QTableWidgetItem *item = m_table->item(row, 1))
        item->setText(note);
}

void editElementNoteDlg::done(int result)
{
    if (result == QDialog::Accepted) {
        for (int row = 0; row < m_table->rowCount(); ++row) {
            const QString note = m_table->item(row, 1)->text();
            if (note != m_initial.value(row))
                emit updateNote(m_table->item(row, 0)->text(), note);
        }
    }
    baseDlg::done(result);
}
