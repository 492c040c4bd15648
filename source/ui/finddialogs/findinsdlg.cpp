#include "findinsdlg.h"

#include "userinteraction.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

QGroupBox *radioBox(QWidget *parent, QButtonGroup *group, const QList<QRadioButton *> &buttons,
                    int firstId)
{
    auto *box = new QGroupBox(parent);
    auto *layout = new QHBoxLayout(box);
    int id = firstId;
    for (QRadioButton *b : buttons) {
        group->addButton(b, id++);
        layout->addWidget(b);
    }
    return box;
}

// Upper case outside double-quoted parts.
QString upperOutsideQuotes(const QString &text)
{
    QString out;
    out.reserve(text.size());
    bool quoted = false;
    for (const QChar ch : text) {
        if (ch == QLatin1Char('"'))
            quoted = !quoted;
        out += quoted || ch == QLatin1Char('"') ? ch : ch.toUpper();
    }
    return out;
}

} // namespace

findInsDlg::findInsDlg(QWidget *parent)
    : QDialog(parent)
    , m_findLabel(new QLabel(this))
    , m_findEdit(new QLineEdit(this))
    , m_replaceLabel(new QLabel(this))
    , m_replaceEdit(new QLineEdit(this))
    , m_component(new QRadioButton(this))
    , m_instruction(new QRadioButton(this))
    , m_string(new QRadioButton(this))
    , m_typeGroup(new QButtonGroup(this))
    , m_up(new QRadioButton(this))
    , m_down(new QRadioButton(this))
    , m_directionGroup(new QButtonGroup(this))
    , m_currentFile(new QRadioButton(this))
    , m_allFiles(new QRadioButton(this))
    , m_placeGroup(new QButtonGroup(this))
    , m_caseSensitive(new QCheckBox(this))
    , m_wholeMatching(new QCheckBox(this))
    , m_loopLookup(new QCheckBox(this))
    , m_findButton(new QPushButton(this))
    , m_findAllButton(new QPushButton(this))
    , m_replaceButton(new QPushButton(this))
    , m_replaceAllButton(new QPushButton(this))
    , m_closeButton(new QPushButton(this))
    , m_results(new QListWidget(this))
{
    m_typeBox = radioBox(this, m_typeGroup, {m_component, m_instruction, m_string}, 1);
    m_directionBox = radioBox(this, m_directionGroup, {m_up, m_down}, 1);
    m_placeBox = radioBox(this, m_placeGroup, {m_currentFile, m_allFiles}, 1);
    m_component->setChecked(true);
    m_down->setChecked(true);
    m_currentFile->setChecked(true);

    auto *fields = new QGridLayout;
    fields->addWidget(m_findLabel, 0, 0);
    fields->addWidget(m_findEdit, 0, 1);
    fields->addWidget(m_replaceLabel, 1, 0);
    fields->addWidget(m_replaceEdit, 1, 1);
    auto *checks = new QHBoxLayout;
    checks->addWidget(m_caseSensitive);
    checks->addWidget(m_wholeMatching);
    checks->addWidget(m_loopLookup);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b :
         {m_findButton, m_findAllButton, m_replaceButton, m_replaceAllButton, m_closeButton})
        buttons->addWidget(b);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(m_typeBox);
    layout->addWidget(m_directionBox);
    layout->addWidget(m_placeBox);
    layout->addLayout(checks);
    layout->addLayout(buttons);
    layout->addWidget(m_results);

    connect(m_typeGroup, &QButtonGroup::idClicked, this, [this](int) { updateStringOptions(); });
    connect(m_findButton, &QPushButton::clicked, this, &findInsDlg::findNext);
    connect(m_findAllButton, &QPushButton::clicked, this, &findInsDlg::findAll);
    connect(m_replaceButton, &QPushButton::clicked, this, &findInsDlg::replaceNext);
    connect(m_replaceAllButton, &QPushButton::clicked, this, &findInsDlg::replaceAll);
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::hide);
    connect(m_results, &QListWidget::itemDoubleClicked, this, &findInsDlg::onResultActivated);

    updateStringOptions();
    setReplaceEnabled(false);
    retranslate();
    tv::installFindOptionsSource(this);
}

findInsDlg::~findInsDlg()
{
    if (tv::findOptionsSource() == this)
        tv::installFindOptionsSource(nullptr);
}

int findInsDlg::findType() const
{
    return m_typeGroup->checkedId();
}

int findInsDlg::findDirection() const
{
    return m_directionGroup->checkedId();
}

int findInsDlg::findPlace() const
{
    return m_placeGroup->checkedId();
}

bool findInsDlg::isCaseSensitive() const
{
    return m_caseSensitive->isChecked();
}

bool findInsDlg::isWholeMatching() const
{
    return m_wholeMatching->isChecked();
}

bool findInsDlg::isLoopLookup() const
{
    return m_loopLookup->isChecked();
}

tv::FindOptions findInsDlg::findOptions() const
{
    tv::FindOptions o;
    o.findType = findType();
    o.findDirection = findDirection();
    o.findPlace = findPlace();
    o.caseSensitive = isCaseSensitive();
    o.wholeMatching = isWholeMatching();
    o.loopLookup = isLoopLookup();
    return o;
}

void findInsDlg::setFindType(int type)
{
    if (QAbstractButton *b = m_typeGroup->button(type))
        b->setChecked(true);
    updateStringOptions();
}

void findInsDlg::setFindDirection(int direction)
{
    if (QAbstractButton *b = m_directionGroup->button(direction))
        b->setChecked(true);
}

void findInsDlg::setFindPlace(int place)
{
    if (QAbstractButton *b = m_placeGroup->button(place))
        b->setChecked(true);
}

void findInsDlg::setLoopLookup(bool on)
{
    m_loopLookup->setChecked(on);
}

void findInsDlg::setCaseSensitive(bool on)
{
    if (m_caseSensitive->isEnabled())
        m_caseSensitive->setChecked(on);
}

void findInsDlg::setWholeMatching(bool on)
{
    if (m_wholeMatching->isEnabled())
        m_wholeMatching->setChecked(on);
}

void findInsDlg::setFindText(const QString &text)
{
    m_findEdit->setText(text);
}

void findInsDlg::setReplaceText(const QString &text)
{
    m_replaceEdit->setText(text);
}

void findInsDlg::updateStringOptions()
{
    // Case and whole-word options only mean something for strings.
    const bool string = findType() == 3;
    for (QCheckBox *box : {m_caseSensitive, m_wholeMatching}) {
        if (!string)
            box->setChecked(false);
        box->setEnabled(string);
    }
}

void findInsDlg::setReplaceEnabled(bool enabled)
{
    m_replaceEnabled = enabled;
    m_replaceLabel->setVisible(enabled);
    m_replaceEdit->setVisible(enabled);
    m_replaceButton->setVisible(enabled);
    m_replaceAllButton->setVisible(enabled);
    setWindowTitle(enabled ? tr("Replace") : tr("Find"));
}

void findInsDlg::showFor()
{
    show();
    raise();
    activateWindow();
    m_findEdit->setFocus();
    m_findEdit->selectAll();
}

void findInsDlg::retranslate()
{
    setWindowTitle(m_replaceEnabled ? tr("Replace") : tr("Find"));
    m_findLabel->setText(tr("Find what:"));
    m_replaceLabel->setText(tr("Replace with:"));
    m_typeBox->setTitle(tr("Find type"));
    m_component->setText(tr("Component"));
    m_instruction->setText(tr("Instruction"));
    m_string->setText(tr("String"));
    m_directionBox->setTitle(tr("Direction"));
    m_up->setText(tr("Up"));
    m_down->setText(tr("Down"));
    m_placeBox->setTitle(tr("Find in"));
    m_currentFile->setText(tr("Current file"));
    m_allFiles->setText(tr("All files of the same kind"));
    m_caseSensitive->setText(tr("Case Sensitive"));
    m_wholeMatching->setText(tr("Whole Matching"));
    m_loopLookup->setText(tr("Loop Lookup"));
    m_findButton->setText(tr("Find Next"));
    m_findAllButton->setText(tr("Find All"));
    m_replaceButton->setText(tr("Replace"));
    m_replaceAllButton->setText(tr("Replace All"));
    m_closeButton->setText(tr("Close"));
}

void findInsDlg::onMiddleWndChanged(WND_TYPE type, int mode, QString name)
{
    Q_UNUSED(mode)
    Q_UNUSED(name)
    m_upperCase = m_upperCaseQuery && m_upperCaseQuery(type);
}

QString findInsDlg::requestText(const QString &text) const
{
    const QString s = text.simplified();
    if (m_upperCase && findType() != 3)
        return upperOutsideQuotes(s);
    return s;
}

QString findInsDlg::failureText() const
{
    if (isLoopLookup())
        return tr("Find Failed !");
    return findDirection() == 1 ? tr("At the top !") : tr("At the end !");
}

void findInsDlg::reportFailure()
{
    tv::ui::information(this, tr("Find"), failureText());
}

void findInsDlg::findNext()
{
    const QString text = requestText(m_findEdit->text());
    if (text.isEmpty())
        return;
    bool res = true;
    emit findStart(text, res);
    if (!res)
        reportFailure();
}

void findInsDlg::findAll()
{
    const QString text = requestText(m_findEdit->text());
    m_hits.clear();
    m_results->clear();
    if (text.isEmpty())
        return;
    emit findAllStart(text, m_hits);
    for (const FIND_RESULT &r : qAsConst(m_hits))
        m_results->addItem(QStringLiteral("%1 [%2, %3]").arg(r.wndName).arg(r.row).arg(r.column));
    if (m_hits.isEmpty())
        reportFailure();
}

void findInsDlg::replaceNext()
{
    const QString text = requestText(m_findEdit->text());
    if (text.isEmpty())
        return;
    bool res = true;
    emit replaceStart(text, requestText(m_replaceEdit->text()), res);
    if (!res)
        reportFailure();
}

void findInsDlg::replaceAll()
{
    const QString text = requestText(m_findEdit->text());
    if (text.isEmpty())
        return;
    bool res = false;
    emit replaceAllStart(text, requestText(m_replaceEdit->text()), res);
    if (!res)
        reportFailure();
}

void findInsDlg::onResultActivated(QListWidgetItem *item)
{
    const int i = m_results->row(item);
    if (i >= 0 && i < m_hits.size())
        emit sigFindReslutSelected(m_hits.at(i));
}
