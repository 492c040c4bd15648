/*
 * Lets the user choose a PLC family, type, program language, name and folder for a new project,
 * and accepts only once the name and folder pass the checks. Choices cascade through signals: a
 * family change refills the type list, and the type change that follows refills the languages and
 * shows or hides the points row. Code that presets values must therefore go from family to type to
 * language. The getters read the widgets directly, so their results follow the current selection.
 */
#include "newprojectdlg.h"

#include "globalstate.h"
#include "userinteraction.h"

#include <QStyle>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

const char *const kRzTypes[] = {"RZ10", "RZ12", "RZ15", "RZ20", "RZ30", "RZ50", "RZ52", "RZ60"};

// The QV models in list order, with the variable that offers each and whether it is
// offered while the variable is unset (null: always offered).
const struct
{
    const char *model;
    const char *variable;
    bool byDefault;
} kQvTypes[] = {
    {"QV35-16", nullptr, true},
    {"QV35-32", "ui.PLCType.QV.PLC_QV35_32.visible", true},
    {"QV35-60", "ui.PLCType.QV.PLC_QV35_60.visible", true},
    {"QV30-16", "ui.PLCType.QV.PLC_QV30_16.visible", false},
    {"QV30-32", "ui.PLCType.QV.PLC_QV30_32.visible", false},
    {"QV30-60", "ui.PLCType.QV.PLC_QV30_60.visible", false},
    {"QV20-32", "ui.PLCType.QV.PLC_QV20_32.visible", true},
    {"QV20-60", "ui.PLCType.QV.PLC_QV20_60.visible", true},
};

const char kNavigationFlag[] = "ui.NewProjectDlg.NavigationFlag.default.checked";

bool hasPoints(const QString &type)
{
    return type == QLatin1String("RZ50") || type == QLatin1String("RZ60");
}

} // namespace

bool newProjectDlg::environmentFlag(const char *name, bool defaultValue)
{
    const QString value = qEnvironmentVariable(name);
    // An unset variable and one set to an empty string both read as empty here, so both take the
    // default.
    if (value.isEmpty())
        return defaultValue;
    // compare() returns 0 on a match, so a nonzero result counts as true. "0", "false" and "FALSE"
    // switch the flag off; any other text, even "no", switches it on.
    return value != QLatin1String("0") &&
           value.compare(QLatin1String("false"), Qt::CaseInsensitive);
}

newProjectDlg::newProjectDlg(const QString &title, QWidget *parent)
    : baseDlg(title, parent)
{
    setFixedHeight(300);
    setStyleSheet(QStringLiteral("QComboBox{border:1px solid grey;}"));

    auto *content = new QWidget(this);
    auto *grid = new QGridLayout(content);
    grid->setVerticalSpacing(10);
    grid->setColumnStretch(1, 1);
    projectNameEdit = new QLineEdit(content);
    projectNameEdit->setMinimumWidth(200);
    savePathEdit = new QLineEdit(content);
    // Filled through the folder chooser only.
    savePathEdit->setFocusPolicy(Qt::NoFocus);
    auto *browse = new QPushButton(QStringLiteral("..."), content);
    QFont small = browse->font();
    small.setPixelSize(6);
    browse->setFont(small);
    // Narrow, yet wide enough for its dots.
    browse->setMaximumWidth(
        qMax(20, browse->fontMetrics().horizontalAdvance(browse->text()) +
                     2 * browse->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, browse)));
    familyLabel = new QLabel(tr("Family:"), content);
    familyBox = new QComboBox(content);
    plcTypeBox = new QComboBox(content);
    plcTypeBox->setView(new QListView);
    languageBox = new QComboBox(content);
    languageBox->setView(new QListView);
    pointsLabel = new QLabel(tr("Points:"), content);
    pointsBox = new QComboBox(content);
    pointsBox->setView(new QListView);
    grid->addWidget(new QLabel(tr("Project name:"), content), 0, 0);
    grid->addWidget(projectNameEdit, 0, 1, 1, 3);
    grid->addWidget(new QLabel(tr("Save path:"), content), 1, 0);
    grid->addWidget(savePathEdit, 1, 1, 1, 2);
    grid->addWidget(browse, 1, 3);
    grid->addWidget(familyLabel, 2, 0);
    grid->addWidget(familyBox, 2, 1, 1, 3);
    grid->addWidget(new QLabel(tr("PLC type:"), content), 3, 0);
    grid->addWidget(plcTypeBox, 3, 1, 1, 3);
    grid->addWidget(new QLabel(tr("Program language:"), content), 6, 0);
    grid->addWidget(languageBox, 6, 1, 1, 3);
    grid->addWidget(pointsLabel, 7, 0);
    grid->addWidget(pointsBox, 7, 1, 1, 3);
    pointsLabel->hide();
    pointsBox->hide();

    auto *buttons = new QWidget(this);
    auto *row = new QHBoxLayout(buttons);
    navigationCheck = new QCheckBox(tr("Navigation"), buttons);
    // The box stays hidden but still carries a flag: choosing the QV family sets it from the
    // environment, and isNavigationChecked reads it.
    navigationCheck->hide();
    auto *confirm = new QPushButton(tr("Confirm"), buttons);
    auto *cancel = new QPushButton(tr("Cancel"), buttons);
    row->addWidget(navigationCheck);
    row->addItem(new QSpacerItem(2, 1, QSizePolicy::Expanding, QSizePolicy::Minimum));
    row->addWidget(confirm);
    row->addWidget(cancel);
    auto *outer = new QVBoxLayout(this);
    outer->addWidget(content, 4);
    outer->addWidget(buttons, 1);
    connect(cancel, &QPushButton::clicked, this, &QWidget::close);
    connect(confirm, &QPushButton::clicked, this, &newProjectDlg::confirmClicked_slot);
    connect(browse, &QPushButton::clicked, this, &newProjectDlg::changeProjectPath);

    for (const char *t : kRzTypes)
        plcTypeBox->addItem(QLatin1String(t));
    savePathEdit->setText(projectFolderPath());
    programLibraryPath(); // creates the library folder beside it
    // The visible text is translated while the item data keeps a fixed key. Family comparisons and
    // lookups use the key, so they work in every interface language.
    familyBox->addItem(tr("RZ series"), QStringLiteral("RZ series"));
    familyBox->addItem(tr("QV series"), QStringLiteral("QV series"));
    pointsBox->addItem(QStringLiteral("32TD"));
    pointsBox->addItem(QStringLiteral("60TD"));
    connect(familyBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &newProjectDlg::onPLCFamilyChanged);
    connect(plcTypeBox, &QComboBox::currentTextChanged, this, &newProjectDlg::onPLCtypeChanged);
    familyBox->setCurrentIndex(0);
    // The first addItem already made index 0 current before the signal was connected, so
    // setCurrentIndex(0) changes nothing and emits nothing. This direct call refills the types
    // with the type signal connected, which in turn fills the language list.
    onPLCFamilyChanged(0);
}

// Gives six digits, a dot and six digits, 13 characters in all. None of them is among those
// confirmClicked_slot refuses, so the proposal can be accepted unchanged.
QString newProjectDlg::proposedName()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyMMdd.HHmmss"));
}

void newProjectDlg::onPLCFamilyChanged(int index)
{
    const QString family = familyBox->itemData(index).toString();
    if (family == QLatin1String("RZ series")) {
        // Clearing and refilling changes the current text, so onPLCtypeChanged runs during the
        // refill, ending with the first type selected.
        plcTypeBox->clear();
        for (const char *t : kRzTypes)
            plcTypeBox->addItem(QLatin1String(t));
    } else if (family == QLatin1String("QV series")) {
        // The time names the project only where the user has named it nothing else: a
        // typed name stays.
        const QString shown = projectNameEdit->text().trimmed();
        // Comparing with the last proposal lets an untouched time stamp be renewed when the user
        // leaves the QV family and comes back.
        if (shown.isEmpty() || shown == m_proposedName) {
            m_proposedName = proposedName();
            projectNameEdit->setText(m_proposedName);
        }
        plcTypeBox->clear();
        for (const auto &qv : kQvTypes)
            if (!qv.variable || environmentFlag(qv.variable, qv.byDefault))
                plcTypeBox->addItem(QLatin1String(qv.model));
        navigationCheck->setChecked(environmentFlag(kNavigationFlag, false));
    }
}

void newProjectDlg::onPLCtypeChanged(QString plcType)
{
    // When the signal brought us here the type is already current, so selecting it again emits
    // nothing and the slot does not loop. A type missing from the list leaves the selection alone.
    const int i = plcTypeBox->findText(plcType);
    if (i >= 0)
        plcTypeBox->setCurrentIndex(i);
    // Each type change rebuilds the language list, so an earlier language choice falls back to the
    // first entry. The text must stay the same as the one onPrjTypeChanged compares with, since
    // both pass through tr().
    onPrjTypeChanged(tr("Simple Project"));
    const bool rz50 = plcType == QLatin1String("RZ50");
    pointsLabel->setVisible(rz50);
    pointsBox->setVisible(rz50);
    // The dialog has a fixed height, so the extra points row needs 20 more pixels.
    setFixedHeight(rz50 ? 320 : 300);
}

void newProjectDlg::onPrjTypeChanged(QString prjType)
{
    languageBox->clear();
    if (prjType == tr("Simple Project")) {
        // The numbers stored with the entries are what programLanguage returns and preselect
        // searches for, so they must not be changed on their own.
        languageBox->addItem(tr("Ladder"), 0);
        languageBox->addItem(tr("Instruction List"), 1);
        languageBox->addItem(QStringLiteral("SFC"), 2);
    }
}

void newProjectDlg::changeProjectPath()
{
    QString dir = tv::ui::getExistingDirectory(this, tr("Open Directory"), QStringLiteral("/home"));
    // An empty result keeps the folder chosen before.
    if (dir.isEmpty())
        return;
    // projectFilePath adds its own slash, so a trailing separator is dropped: "/home/work/" is
    // stored as "/home/work".
    if (dir.endsWith(QLatin1Char('/')) || dir.endsWith(QLatin1Char('\\')))
        dir.chop(1);
    savePathEdit->setText(dir);
}

void newProjectDlg::preselect(const QString &plcType, int language)
{
    // The type goes first because changing it resets the language list; in the reverse order the
    // language would be lost. Values that are not listed are ignored.
    const int t = plcTypeBox->findText(plcType);
    if (t >= 0)
        plcTypeBox->setCurrentIndex(t);
    const int l = languageBox->findData(language);
    if (l >= 0)
        languageBox->setCurrentIndex(l);
}

bool newProjectDlg::selectPlcType(const QString &family, const QString &type)
{
    const int f = familyBox->findData(family);
    if (f < 0)
        return false;
    // Selecting the family rebuilds the type list, so the type can be searched only afterwards. If
    // the type is then not found, the result is false but the new family stays selected.
    familyBox->setCurrentIndex(f);
    const int t = plcTypeBox->findText(type);
    if (t < 0)
        return false;
    plcTypeBox->setCurrentIndex(t);
    return true;
}

void newProjectDlg::selectPoints(const QString &points)
{
    const int i = pointsBox->findText(points);
    if (i >= 0)
        pointsBox->setCurrentIndex(i);
}

void newProjectDlg::setProjectName(const QString &name)
{
    projectNameEdit->setText(name);
}

void newProjectDlg::setSaveFolder(const QString &folder)
{
    savePathEdit->setText(folder);
}

QString newProjectDlg::projectFilePath() const
{
    // The name is trimmed just as in confirmClicked_slot, so the path checked there is the one
    // returned here: folder "/home/work" and name " pump " give "/home/work/pump.tvp".
    return savePathEdit->text() + QLatin1Char('/') + projectNameEdit->text().trimmed() +
           QStringLiteral(".tvp");
}

QString newProjectDlg::familyAndType() const
{
    // Uses the untranslated family key, giving for example "RZ series/RZ50".
    return familyBox->currentData().toString() + QLatin1Char('/') + plcType();
}

QString newProjectDlg::plcType() const
{
    return plcTypeBox->currentText();
}

QString newProjectDlg::pointsText() const
{
    return hasPoints(plcType()) ? pointsBox->currentText() : QString();
}

int newProjectDlg::programLanguage() const
{
    // With no language selected the data is invalid and converts to 0, the same value as Ladder.
    return languageBox->currentData().toInt();
}

bool newProjectDlg::isNavigationChecked() const
{
    return navigationCheck && navigationCheck->isChecked();
}

// Routes acceptance through the same checks as the Confirm button, so a caller cannot skip them.
void newProjectDlg::accept()
{
    confirmClicked_slot();
}

void newProjectDlg::confirmClicked_slot()
{
    const QString name = projectNameEdit->text().trimmed();
    const auto refuse = [this](const QString &text) {
        tv::ui::warning(this, tr("Warning"), text, QMessageBox::Ok, QMessageBox::Ok);
    };
    if (name.isEmpty()) {
        refuse(tr("Please Input Project Name!"));
        return;
    }
    // Exactly 50 characters pass and 51 are refused, counted after trimming.
    if (name.size() > 50) {
        refuse(tr("The name character entered can not exceed 50!"));
        return;
    }
    for (const QChar c : name) {
        // Outer spaces are already trimmed, so the space in this set catches inner ones: "my plan"
        // is refused.
        if (QStringLiteral("\\/:*?\"<>| ").contains(c)) {
            refuse(tr("Please don't input the special characters, eg: \\ / : * ? \" < > | . "));
            return;
        }
    }
    // A folder that cannot be made would only fail at the first save.
    if (savePathEdit->text().isEmpty() || !QDir().mkpath(savePathEdit->text())) {
        refuse(tr("The save path cannot be used."));
        return;
    }
    // The old file stays until the new project is saved over it, so declining to save
    // later loses nothing.
    m_replaceConfirmed = false;
    if (QFileInfo(projectFilePath()).isFile()) {
        // No is the default button, and any answer but Yes leaves the dialog open with its entries
        // intact.
        if (tv::ui::warning(
                this, tr("Warning"), tr("The project has existed,Whether or not covered?"),
                QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
            return;
        m_replaceConfirmed = true;
    }
    // Calls the base version by name, because the overridden accept() would lead straight back
    // into this slot.
    QDialog::accept();
}
