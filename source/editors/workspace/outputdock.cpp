/*
 * Collects text lines in a list docked at the bottom of the main window and turns a double click
 * on an error line into a program position. Plain and error lines share the list and differ by
 * item type. itemSelected() reads row and column from the clicked text, searches upwards for the
 * program name and emits convertErrorItemSelect(). The result depends on the lines above the
 * error, so their order matters.
 */
#include "outputdock.h"

#include "plc.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QCursor>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>

namespace {

// The decimal number between the bracket at or after from and the next closing one;
// fallback when there is none or it is no number. next is put after the closing bracket.
int bracketNumber(const QString &text, int from, int fallback, int &next)
{
    next = -1;
    const int open = text.indexOf(QLatin1Char('['), from);
    if (open < 0)
        return fallback;
    const int close = text.indexOf(QLatin1Char(']'), open + 1);
    if (close < 0)
        return fallback;
    // For "[12][5]" searched from 0, the value is 12 and next is 4, where the search for the 5
    // starts. A bracket without a number still moves next on.
    next = close + 1;
    bool ok = false;
    const int value = text.mid(open + 1, close - open - 1).toInt(&ok, 10);
    return ok ? value : fallback;
}

QString digitsOf(const QString &text)
{
    QString out;
    for (const QChar c : text)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            out += c;
    return out;
}

} // namespace

OutputDock::OutputDock(QMainWindow *mainWindow)
    : QDockWidget(mainWindow)
    , m_list(new QListWidget)
    , m_menu(new QMenu(this))
{
    setObjectName(QStringLiteral("OutputDock"));
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                QDockWidget::DockWidgetFloatable);
    setStyleSheet(QStringLiteral(
        "QDockWidget::title {text-align: left; background-color: rgb(165,165,165); color: "
        "#aca899; border: 1px solid rgb(72,72,72);}"));
    mainWindow->addDockWidget(Qt::BottomDockWidgetArea, this, Qt::Horizontal);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    setWidget(m_list);
    retranslate();
    setMinimumHeight(100);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &OutputDock::itemSelected);
    QAction *clear = m_menu->addAction(tr("Clear"));
    connect(clear, &QAction::triggered, this, &OutputDock::onRightMenuClicked);
    m_menu->hide();
}

OutputDock::~OutputDock()
{
    // setWidget() made the dock the parent of the list; a child deleted here leaves its parent, so
    // it is not deleted twice.
    delete m_list;
}

void OutputDock::retranslate()
{
    setWindowTitle(tr("Information Output"));
    toggleViewAction()->setText(tr("Information Output"));
    // itemSelected() looks for the word Network in the current language, so lines kept from the
    // language before would no longer match.
    m_list->clear();
}

void OutputDock::contextMenuEvent(QContextMenuEvent *)
{
    m_menu->popup(QCursor::pos());
}

void OutputDock::onRightMenuClicked()
{
    m_list->clear();
}

void OutputDock::clearMessages()
{
    m_list->clear();
}

void OutputDock::appendMessage(const QString &text)
{
    m_list->addItem(text);
}

void OutputDock::appendError(const QString &text)
{
    // itemSelected() checks this type and ignores a double click on a line added as plain text.
    auto *item = new QListWidgetItem(text, nullptr, ErrorLine);
    item->setBackground(QColor(128, 0, 0));
    item->setForeground(Qt::white);
    m_list->addItem(item);
}

void OutputDock::appendErrors(const QStringList &lines)
{
    for (const QString &line : lines)
        appendError(line);
}

void OutputDock::appendToLastLine(const QString &text)
{
    if (m_list->count() == 0)
        return;
    QListWidgetItem *last = m_list->item(m_list->count() - 1);
    last->setText(last->text() + QStringLiteral("  ") + text);
}

void OutputDock::showMessages(bool clear, const QStringList &lines)
{
    if (clear)
        m_list->clear();
    m_list->addItems(lines);
    show();
}

void OutputDock::showLatest()
{
    raise();
    m_list->scrollToBottom();
}

QStringList OutputDock::messages() const
{
    QStringList out;
    for (int i = 0; i < m_list->count(); ++i)
        out << m_list->item(i)->text();
    return out;
}

void OutputDock::itemSelected(QListWidgetItem *item)
{
    if (!item || item->type() != ErrorLine)
        return;
    const int n = m_list->row(item);
    if (n < 0)
        return;

    // The converters write the program's file name on a line of its own above its errors.
    QString title;
    // The nearest .pgm line above wins; without one the first line of the list is the title. An
    // error in row 0 has an empty title.
    if (n > 0) {
        title = m_list->item(0)->text();
        for (int i = n - 1; i >= 0; --i) {
            const QString text = m_list->item(i)->text();
            if (text.endsWith(QLatin1String(".pgm"))) {
                title = text;
                break;
            }
        }
        title.remove(QStringLiteral(".pgm"));
    }

    if (isRZ50Series()) {
        const QString network = tr("Network");
        for (int i = n; i >= 0; --i) {
            const QString text = m_list->item(i)->text();
            if (text.startsWith(network)) {
                // Only the part before the comma counts: "Network 3, ..." below MAIN.pgm gives
                // RZ50_MAIN_3. The search starts at the clicked line itself.
                const QString d = digitsOf(text.left(text.indexOf(QLatin1Char(','))));
                title = QStringLiteral("RZ50_") + title + QLatin1Char('_') + d;
                break;
            }
        }
    }

    const QString t = item->text();
    // These values go out unchanged when the text has neither a bracket nor a comma.
    int row = -1;
    int column = 1;
    if (t.contains(QLatin1Char('['))) {
        int next = -1;
        row = bracketNumber(t, 0, -1, next);
        if (next >= 0) {
            int after = -1;
            column = bracketNumber(t, next, 1, after);
        }
    } else {
        const QStringList parts = t.split(QLatin1Char(','));
        if (parts.size() >= 2) {
            const QString digits = digitsOf(parts.at(1));
            row = digits.isEmpty() ? 0 : digits.toInt();
            column = -1;
        }
    }
    emit convertErrorItemSelect(row, column, title);
}
