#include "widgetinteraction.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QFileDialog>
#include <QGridLayout>
#include <QGuiApplication>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QSpacerItem>
#include <QStyle>

#include <memory>

namespace tv {

// The seam's codes are Qt's own values.
static_assert(UserInteraction::Yes == int(QMessageBox::Yes) &&
                  UserInteraction::No == int(QMessageBox::No) &&
                  UserInteraction::Ok == int(QMessageBox::Ok) &&
                  UserInteraction::Cancel == int(QMessageBox::Cancel) &&
                  UserInteraction::RestoreDefaults == int(QMessageBox::RestoreDefaults),
              "button codes are QMessageBox::StandardButton values");
static_assert(UserInteraction::Password == int(QLineEdit::Password) &&
                  UserInteraction::PasswordEchoOnEdit == int(QLineEdit::PasswordEchoOnEdit),
              "echo modes are QLineEdit::EchoMode values");
static_assert(UserInteraction::Accepted == int(QDialog::Accepted) &&
                  UserInteraction::Rejected == int(QDialog::Rejected),
              "dialog codes are QDialog::DialogCode values");

QMessageBox *WidgetInteraction::messageBox(QWidget *parent, MessageKind kind, const QString &title,
                                           const QString &text, int buttons, int defaultButton)
{
    QMessageBox::Icon icon = QMessageBox::Information;
    switch (kind) {
    case MessageKind::Information: icon = QMessageBox::Information; break;
    case MessageKind::Warning: icon = QMessageBox::Warning; break;
    case MessageKind::Critical: icon = QMessageBox::Critical; break;
    case MessageKind::Question: icon = QMessageBox::Question; break;
    }
    auto *box = new QMessageBox(icon, title, text, QMessageBox::StandardButtons(buttons), parent);
    if (defaultButton != QMessageBox::NoButton)
        box->setDefaultButton(static_cast<QMessageBox::StandardButton>(defaultButton));
    // The box sizes itself to its text with only 50 pixels beside its title, which the
    // window's icon and buttons take: a short text cut the title. Room for the title, the
    // icon and three buttons, within the screen.
    const QFontMetrics titleFont(QApplication::font("QMdiSubWindowTitleBar"));
    int wanted = titleFont.horizontalAdvance(title) + titleBarRoom(box);
    if (const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
        wanted = qMin(wanted, screen->availableGeometry().width() * 9 / 10);
    if (auto *grid = qobject_cast<QGridLayout *>(box->layout()))
        grid->addItem(new QSpacerItem(wanted, 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
    return box;
}

int WidgetInteraction::titleBarRoom(const QWidget *window)
{
    return 4 * window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
}

int WidgetInteraction::message(QWidget *parent, MessageKind kind, const QString &title,
                               const QString &text, int buttons, int defaultButton)
{
    const std::unique_ptr<QMessageBox> box(
        messageBox(parent, kind, title, text, buttons, defaultButton));
    if (box->exec() == -1)
        return QMessageBox::Cancel;
    return box->standardButton(box->clickedButton());
}

QString WidgetInteraction::getText(QWidget *parent, const QString &title, const QString &label,
                                   int echo, const QString &text, bool *ok)
{
    return QInputDialog::getText(parent, title, label, static_cast<QLineEdit::EchoMode>(echo), text,
                                 ok);
}

int WidgetInteraction::getInt(QWidget *parent, const QString &title, const QString &label,
                              int value, int min, int max, int step, bool *ok)
{
    return QInputDialog::getInt(parent, title, label, value, min, max, step, ok);
}

QString WidgetInteraction::getItem(QWidget *parent, const QString &title, const QString &label,
                                   const QStringList &items, int current, bool editable, bool *ok)
{
    return QInputDialog::getItem(parent, title, label, items, current, editable, ok);
}

QString WidgetInteraction::getOpenFileName(QWidget *parent, const QString &caption,
                                           const QString &dir, const QString &filter,
                                           QString *selectedFilter)
{
    return QFileDialog::getOpenFileName(parent, caption, dir, filter, selectedFilter);
}

QStringList WidgetInteraction::getOpenFileNames(QWidget *parent, const QString &caption,
                                                const QString &dir, const QString &filter,
                                                QString *selectedFilter)
{
    return QFileDialog::getOpenFileNames(parent, caption, dir, filter, selectedFilter);
}

QString WidgetInteraction::getSaveFileName(QWidget *parent, const QString &caption,
                                           const QString &dir, const QString &filter,
                                           QString *selectedFilter)
{
    return QFileDialog::getSaveFileName(parent, caption, dir, filter, selectedFilter);
}

QString WidgetInteraction::getExistingDirectory(QWidget *parent, const QString &caption,
                                                const QString &dir)
{
    return QFileDialog::getExistingDirectory(parent, caption, dir);
}

int WidgetInteraction::execDialog(QDialog *dialog)
{
    return dialog ? dialog->exec() : QDialog::Rejected;
}

namespace {

// Stands in for the window system's modality while a typed dialog runs. A window
// blocked by a modal one loses the keys sent to it before any filter sees them, and the
// window typed into keeps the keyboard until the dialog has taken it: so the dialog
// is not made modal there, and this keeps the rest of the program from the user
// instead, handing every key to the dialog.
class TypedDialogGuard : public QObject
{
public:
    explicit TypedDialogGuard(QDialog *dialog)
        : m_dialog(dialog)
    {
        qApp->installEventFilter(this);
    }
    ~TypedDialogGuard() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!m_dialog || !watched->isWidgetType())
            return false;
        auto *widget = static_cast<QWidget *>(watched);
        if (isDialogs(widget))
            return false;
        switch (event->type()) {
        case QEvent::ShortcutOverride:
            // No shortcut of the window behind fires: the key is the dialog's.
            event->accept();
            return true;
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            const auto *key = static_cast<QKeyEvent *>(event);
            QWidget *target = m_dialog->focusWidget() ? m_dialog->focusWidget() : m_dialog.data();
            QKeyEvent copy(key->type(), key->key(), key->modifiers(), key->text(),
                           key->isAutoRepeat(), key->count());
            QCoreApplication::sendEvent(target, &copy);
            return true;
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::DragEnter:
        case QEvent::Drop: return true;
        case QEvent::Close:
            if (widget->isWindow()) {
                event->ignore();
                return true;
            }
            return false;
        default: return false;
        }
    }

private:
    // The dialog, its children, and the pop-ups it opens (lists, completions, menus).
    bool isDialogs(QWidget *widget) const
    {
        const Qt::WindowType type = widget->window()->windowType();
        if (type == Qt::Popup || type == Qt::ToolTip)
            return true;
        for (QWidget *w = widget; w; w = w->parentWidget())
            if (w == m_dialog)
                return true;
        return false;
    }

    QPointer<QDialog> m_dialog;
};

} // namespace

int WidgetInteraction::execTypedDialog(QDialog *dialog)
{
    if (!dialog)
        return QDialog::Rejected;
    const TypedDialogGuard guard(dialog);
    // Shown before exec, the dialog does not block the window typed into: the keys that
    // reach that window before the dialog is active are handed on, not dropped.
    dialog->show();
    dialog->activateWindow();
    return dialog->exec();
}

QAction *WidgetInteraction::execMenu(QMenu *menu, const QPoint &globalPos)
{
    return menu ? menu->exec(globalPos) : nullptr;
}

} // namespace tv
