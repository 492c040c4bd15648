#include "widgetinteraction.h"

#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>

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

int WidgetInteraction::message(QWidget *parent, MessageKind kind, const QString &title,
                               const QString &text, int buttons, int defaultButton)
{
    const QMessageBox::StandardButtons b(buttons);
    const auto d = static_cast<QMessageBox::StandardButton>(defaultButton);
    switch (kind) {
    case MessageKind::Information: return QMessageBox::information(parent, title, text, b, d);
    case MessageKind::Warning: return QMessageBox::warning(parent, title, text, b, d);
    case MessageKind::Critical: return QMessageBox::critical(parent, title, text, b, d);
    case MessageKind::Question: return QMessageBox::question(parent, title, text, b, d);
    }
    return QMessageBox::NoButton;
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

QAction *WidgetInteraction::execMenu(QMenu *menu, const QPoint &globalPos)
{
    return menu ? menu->exec(globalPos) : nullptr;
}

} // namespace tv
