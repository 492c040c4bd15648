/*
 * Asks for the name of a program library file and closes as accepted only when the name is
 * non-empty and no .plb file of that name exists in the library folder. The buttons lead to
 * accept() and reject(), and name() gives the typed text. Nothing is created on disk here.
 */
#include "addtoprolibdlg.h"

#include "globalstate.h"
#include "userinteraction.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

addToProLibDlg::addToProLibDlg(const QString &title, QWidget *parent)
    : baseDlg(title, parent)
    , m_name(new QLineEdit(this))
    , m_folder(new QLineEdit(this))
{
    // The pattern also matches an empty string, so accept() tests for that itself. Dots and
    // slashes cannot be typed, which keeps the name inside the library folder.
    m_name->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[A-Za-z0-9_]*")), this));
    m_folder->setText(programLibraryPath());
    m_folder->setReadOnly(true);
    m_folder->setMinimumWidth(320);
    auto *form = new QFormLayout;
    form->addRow(tr("Programe name:"), m_name);
    form->addRow(tr("Save path:"), m_folder);
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(tr("Confirm"), QDialogButtonBox::AcceptRole);
    buttons->addButton(tr("Cancel"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &addToProLibDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &addToProLibDlg::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

QString addToProLibDlg::name() const
{
    return m_name->text();
}

void addToProLibDlg::accept()
{
    const QString n = name();
    if (n.isEmpty()) {
        tv::ui::warning(this, tr("Warning"), tr("The input file name is empty"));
        return;
    }
    // The name is typed without its suffix: pump1 is looked up as pump1.plb.
    if (QFileInfo::exists(programLibraryPath() + QLatin1Char('/') + n + QLatin1String(".plb"))) {
        tv::ui::warning(this, tr("Warning"), tr("has included file"));
        return;
    }
    baseDlg::accept();
}
