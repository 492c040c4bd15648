#include "newprojectdlg.h"

#include "globalstate.h"
#include "userinteraction.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace {

const char *const kRzTypes[] = {"RZ10", "RZ12", "RZ15", "RZ20", "RZ30", "RZ50", "RZ52", "RZ60"};
const char *const kQvTypes[] = {"QV20-32", "QV20-60", "QV30-16", "QV30-32",
                                "QV30-60", "QV35-16", "QV35-32", "QV35-60"};

} // namespace

newProjectDlg::newProjectDlg(const QString &title, QWidget *parent)
    : QDialog(parent)
    , m_name(new QLineEdit(this))
    , m_folder(new QLineEdit(this))
    , m_family(new QComboBox(this))
    , m_type(new QComboBox(this))
    , m_points(new QComboBox(this))
    , m_language(new QComboBox(this))
{
    setWindowTitle(title);
    m_name->setMaxLength(50);
    m_folder->setText(projectFolderPath());
    m_family->addItem(tr("RZ series"), QStringLiteral("RZ series"));
    m_family->addItem(tr("QV series"), QStringLiteral("QV series"));
    m_language->addItem(tr("Ladder Diagram"), 0);
    m_language->addItem(tr("Instruction List"), 1);
    m_language->addItem(tr("SFC"), 2);

    auto *browseButton = new QPushButton(tr("Browse..."), this);
    auto *folderRow = new QHBoxLayout;
    folderRow->addWidget(m_folder);
    folderRow->addWidget(browseButton);
    auto *form = new QFormLayout(this);
    form->addRow(tr("Project Name:"), m_name);
    form->addRow(tr("Save Path:"), folderRow);
    form->addRow(tr("Series:"), m_family);
    form->addRow(tr("PLC Type:"), m_type);
    form->addRow(tr("Points:"), m_points);
    form->addRow(tr("Program Language:"), m_language);
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(tr("Confirm"), QDialogButtonBox::AcceptRole);
    buttons->addButton(tr("Cancel"), QDialogButtonBox::RejectRole);
    form->addRow(buttons);

    connect(buttons, &QDialogButtonBox::accepted, this, &newProjectDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &newProjectDlg::reject);
    connect(browseButton, &QPushButton::clicked, this, &newProjectDlg::browse);
    connect(m_family, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &newProjectDlg::familyChanged);
    connect(m_type, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &newProjectDlg::typeChanged);
    familyChanged();
}

void newProjectDlg::familyChanged()
{
    m_type->clear();
    if (m_family->currentData().toString() == QLatin1String("QV series"))
        for (const char *t : kQvTypes)
            m_type->addItem(QLatin1String(t));
    else
        for (const char *t : kRzTypes)
            m_type->addItem(QLatin1String(t));
    typeChanged();
}

void newProjectDlg::typeChanged()
{
    m_points->clear();
    const QString type = plcType();
    if (type == QLatin1String("RZ50") || type == QLatin1String("RZ60"))
        m_points->addItems({QStringLiteral("16"), QStringLiteral("32"), QStringLiteral("60")});
    m_points->setEnabled(m_points->count() > 0);
}

void newProjectDlg::browse()
{
    const QString dir = tv::ui::getExistingDirectory(this, tr("Save Path"), m_folder->text());
    if (!dir.isEmpty())
        m_folder->setText(dir);
}

void newProjectDlg::preselect(const QString &plcType, int language)
{
    for (int f = 0; f < m_family->count(); ++f) {
        if (selectPlcType(m_family->itemData(f).toString(), plcType))
            break;
    }
    const int l = m_language->findData(language);
    if (l >= 0)
        m_language->setCurrentIndex(l);
}

bool newProjectDlg::selectPlcType(const QString &family, const QString &type)
{
    const int f = m_family->findData(family);
    if (f < 0)
        return false;
    m_family->setCurrentIndex(f);
    const int t = m_type->findText(type);
    if (t < 0)
        return false;
    m_type->setCurrentIndex(t);
    return true;
}

void newProjectDlg::selectPoints(const QString &points)
{
    const int i = m_points->findText(points);
    if (i >= 0)
        m_points->setCurrentIndex(i);
}

void newProjectDlg::setProjectName(const QString &name)
{
    m_name->setText(name);
}

void newProjectDlg::setSaveFolder(const QString &folder)
{
    m_folder->setText(folder);
}

QString newProjectDlg::projectFilePath() const
{
    return m_folder->text() + QLatin1Char('/') + m_name->text().trimmed() + QStringLiteral(".tvp");
}

QString newProjectDlg::familyAndType() const
{
    return m_family->currentData().toString() + QLatin1Char('/') + plcType();
}

QString newProjectDlg::plcType() const
{
    return m_type->currentText();
}

QString newProjectDlg::pointsText() const
{
    const QString type = plcType();
    return type == QLatin1String("RZ50") || type == QLatin1String("RZ60") ? m_points->currentText()
                                                                          : QString();
}

int newProjectDlg::programLanguage() const
{
    return m_language->currentData().toInt();
}

bool newProjectDlg::isValidName(const QString &name)
{
    if (name.isEmpty() || name.size() > 50)
        return false;
    for (const QChar c : name)
        if (QStringLiteral("\\/:*?\"<>|").contains(c))
            return false;
    return true;
}

void newProjectDlg::accept()
{
    const QString name = m_name->text().trimmed();
    if (!isValidName(name)) {
        tv::ui::warning(this, tr("Warning"),
                        tr("The project name must have 1 to 50 characters and none of "
                           "\\ / : * ? \" < > |."));
        return;
    }
    if (m_folder->text().isEmpty() || !QDir().mkpath(m_folder->text())) {
        tv::ui::warning(this, tr("Warning"), tr("The save path cannot be used."));
        return;
    }
    // The old file stays until the new project is saved over it, so declining to
    // save later loses nothing.
    const QString path = projectFilePath();
    m_replaceConfirmed = false;
    if (QFileInfo::exists(path)) {
        if (tv::ui::question(this, tr("Tip"), tr("The project has existed,Whether or not covered?"),
                             QMessageBox::Yes | QMessageBox::No,
                             QMessageBox::No) != QMessageBox::Yes)
            return;
        m_replaceConfirmed = true;
    }
    QDialog::accept();
}
