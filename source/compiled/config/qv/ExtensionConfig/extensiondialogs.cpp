/*
 * Two modal choices for the extension page: picking a module type from a list and entering a start
 * address. Both are filled by the caller before they run and asked for their value afterwards, if
 * they were accepted. The address dialog also records whether its value was touched, so the caller
 * can tell a plain OK from an edit.
 */
#include "extensiondialogs.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpacerItem>
#include <QSpinBox>
#include <QVBoxLayout>

namespace qv {
namespace extension {

namespace {

// Given to the QDialog constructor, which adds the Qt::Dialog window type: set later
// without it, the dialog would become a child widget drawn inside its parent.
constexpr Qt::WindowFlags kFrameFlags = Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                        Qt::WindowCloseButtonHint |
                                        Qt::MSWindowsFixedSizeDialogHint;

// Gives both dialogs the same light grey background in all palette groups, so it does not change
// when the window loses focus.
void commonSetup(QDialog *dialog)
{
    dialog->setAutoFillBackground(true);
    QPalette palette = dialog->palette();
    palette.setColor(QPalette::All, QPalette::Window, QColor(240, 240, 240));
    dialog->setPalette(palette);
}

// Looks the text up in the "QObject" context instead of the dialog's own, so both dialogs share
// one translation per button.
QString buttonText(const char *text)
{
    return QCoreApplication::translate("QObject", text);
}

} // namespace

AddExtensionModuleDlg::AddExtensionModuleDlg(QWidget *parent)
    : QDialog(parent, kFrameFlags)
{
    commonSetup(this);
    setWindowTitle(tr("Add Module"));
    initWidget();
}

void AddExtensionModuleDlg::initWidget()
{
    m_list = new QListWidget(this);
    auto *buttons = new QHBoxLayout;
    buttons->addItem(new QSpacerItem(10, 5, QSizePolicy::Expanding, QSizePolicy::Minimum));
    auto *confirm = new QPushButton(buttonText("Confirm"), this);
    // At least 90 pixels, more if the translated text needs it: a hint of 60 gives 90, a hint of
    // 120 stays 120.
    confirm->setFixedSize(qMax(90, confirm->sizeHint().width()), 25);
    buttons->addWidget(confirm, 0, Qt::AlignRight);
    buttons->addSpacing(15);
    auto *cancel = new QPushButton(buttonText("Cancel"), this);
    cancel->setFixedSize(qMax(90, cancel->sizeHint().width()), 25);
    buttons->addWidget(cancel, 0, Qt::AlignRight);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addSpacing(15);
    layout->addLayout(buttons);
    connect(confirm, &QPushButton::clicked, this, &QDialog::accept);
    // Closing a visible QDialog rejects it, so the caller sees the same result as for the window's
    // close button.
    connect(cancel, &QPushButton::clicked, this, &QDialog::close);
    // A double click on a type chooses it, as Confirm does.
    connect(m_list, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    resize(640, 480);
}

// Appends to the list and does not clear it, so it is meant to be called once per dialog.
void AddExtensionModuleDlg::setModuleTypeList(QList<QString> &types)
{
    m_list->addItems(types);
}

// Confirm works without a selection too; the result is then an empty string, which the caller has
// to check for.
QString AddExtensionModuleDlg::getModuleType()
{
    QListWidgetItem *item = m_list->currentItem();
    return item ? item->text() : QString();
}

void AddExtensionModuleDlg::retranslateUI() {}

void AddExtensionModuleDlg::onEditTextChanged(const QString &) {}

SetStartAddressDlg::SetStartAddressDlg(QWidget *parent)
    : QDialog(parent, kFrameFlags)
{
    commonSetup(this);
    setWindowTitle(tr("Set"));
    initWidget();
    // The label is created in initWidget, so its text can be set only after that call.
    m_label->setText(tr("Address"));
}

void SetStartAddressDlg::initWidget()
{
    auto *layout = new QHBoxLayout(this);
    auto *group = new QGroupBox(this);
    auto *fields = new QVBoxLayout(group);
    m_label = new QLabel(this);
    m_label->setMinimumWidth(100);
    m_address = new QSpinBox(this);
    // QSpinBox limits values to this range, also those set from code: 300 is shown as 247.
    m_address->setRange(1, 247);
    fields->addWidget(m_label);
    fields->addWidget(m_address);
    auto *buttons = new QVBoxLayout;
    auto *ok = new QPushButton(buttonText("OK"), this);
    auto *cancel = new QPushButton(buttonText("Cancel"), this);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addWidget(group);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::close);
    // Fires for changes from code as well as for input. Typing a value and changing it back still
    // counts as changed.
    connect(m_address, QOverload<int>::of(&QSpinBox::valueChanged), this,
            [this] { m_changed = true; });
}

// The flag is reset last because setValue may raise it. An address of 300 is thus shown as 247 but
// counts as unchanged until the user edits it.
void SetStartAddressDlg::setAddress(quint16 address)
{
    m_address->setValue(address);
    m_address->selectAll();
    m_changed = false;
}

quint16 SetStartAddressDlg::getAddress()
{
    // The cast loses nothing, as the range ends at 247.
    return quint16(m_address->value());
}

void SetStartAddressDlg::retranslateUI()
{
    m_label->setText(tr("Address"));
}

} // namespace extension
} // namespace qv
