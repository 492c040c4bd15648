#include "userinteraction.h"

#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <atomic>

namespace tv {
namespace {
std::atomic<UserInteraction *> g_installed{nullptr};
UserInteraction &realDialogs()
{
    static UserInteraction real;
    return real;
}
} // namespace

UserInteraction::~UserInteraction() = default;

QMessageBox::StandardButton UserInteraction::message(QWidget *parent, MessageKind kind,
                                                     const QString &title, const QString &text,
                                                     QMessageBox::StandardButtons buttons,
                                                     QMessageBox::StandardButton defaultButton)
{
    switch (kind) {
    case MessageKind::Information:
        return QMessageBox::information(parent, title, text, buttons, defaultButton);
    case MessageKind::Warning:
        return QMessageBox::warning(parent, title, text, buttons, defaultButton);
    case MessageKind::Critical:
        return QMessageBox::critical(parent, title, text, buttons, defaultButton);
    case MessageKind::Question:
        return QMessageBox::question(parent, title, text, buttons, defaultButton);
    }
    return QMessageBox::NoButton;
}

QString UserInteraction::getText(QWidget *parent, const QString &title, const QString &label,
                                 QLineEdit::EchoMode echo, const QString &text, bool *ok)
{
    return QInputDialog::getText(parent, title, label, echo, text, ok);
}

int UserInteraction::getInt(QWidget *parent, const QString &title, const QString &label,
                            int value, int min, int max, int step, bool *ok)
{
    return QInputDialog::getInt(parent, title, label, value, min, max, step, ok);
}

QString UserInteraction::getItem(QWidget *parent, const QString &title, const QString &label,
                                 const QStringList &items, int current, bool editable, bool *ok)
{
    return QInputDialog::getItem(parent, title, label, items, current, editable, ok);
}

QString UserInteraction::getOpenFileName(QWidget *parent, const QString &caption,
                                         const QString &dir, const QString &filter,
                                         QString *selectedFilter)
{
    return QFileDialog::getOpenFileName(parent, caption, dir, filter, selectedFilter);
}

QStringList UserInteraction::getOpenFileNames(QWidget *parent, const QString &caption,
                                              const QString &dir, const QString &filter,
                                              QString *selectedFilter)
{
    return QFileDialog::getOpenFileNames(parent, caption, dir, filter, selectedFilter);
}

QString UserInteraction::getSaveFileName(QWidget *parent, const QString &caption,
                                         const QString &dir, const QString &filter,
                                         QString *selectedFilter)
{
    return QFileDialog::getSaveFileName(parent, caption, dir, filter, selectedFilter);
}

QString UserInteraction::getExistingDirectory(QWidget *parent, const QString &caption,
                                              const QString &dir)
{
    return QFileDialog::getExistingDirectory(parent, caption, dir);
}

int UserInteraction::execDialog(QDialog *dialog)
{
    return dialog ? dialog->exec() : QDialog::Rejected;
}

UserInteraction &UserInteraction::current()
{
    UserInteraction *impl = g_installed.load();
    return impl ? *impl : realDialogs();
}

void UserInteraction::install(UserInteraction *impl)
{
    g_installed.store(impl);
}

namespace ui {
using K = UserInteraction::MessageKind;

QMessageBox::StandardButton information(QWidget *p, const QString &t, const QString &x,
                                        QMessageBox::StandardButtons b,
                                        QMessageBox::StandardButton d)
{
    return UserInteraction::current().message(p, K::Information, t, x, b, d);
}
QMessageBox::StandardButton warning(QWidget *p, const QString &t, const QString &x,
                                    QMessageBox::StandardButtons b, QMessageBox::StandardButton d)
{
    return UserInteraction::current().message(p, K::Warning, t, x, b, d);
}
QMessageBox::StandardButton critical(QWidget *p, const QString &t, const QString &x,
                                     QMessageBox::StandardButtons b, QMessageBox::StandardButton d)
{
    return UserInteraction::current().message(p, K::Critical, t, x, b, d);
}
QMessageBox::StandardButton question(QWidget *p, const QString &t, const QString &x,
                                     QMessageBox::StandardButtons b, QMessageBox::StandardButton d)
{
    return UserInteraction::current().message(p, K::Question, t, x, b, d);
}
QString getText(QWidget *p, const QString &t, const QString &l, QLineEdit::EchoMode e,
                const QString &x, bool *ok)
{
    return UserInteraction::current().getText(p, t, l, e, x, ok);
}
int getInt(QWidget *p, const QString &t, const QString &l, int v, int mn, int mx, int s, bool *ok)
{
    return UserInteraction::current().getInt(p, t, l, v, mn, mx, s, ok);
}
QString getItem(QWidget *p, const QString &t, const QString &l, const QStringList &items, int c,
                bool e, bool *ok)
{
    return UserInteraction::current().getItem(p, t, l, items, c, e, ok);
}
QString getOpenFileName(QWidget *p, const QString &c, const QString &d, const QString &f,
                        QString *sf)
{
    return UserInteraction::current().getOpenFileName(p, c, d, f, sf);
}
QStringList getOpenFileNames(QWidget *p, const QString &c, const QString &d, const QString &f,
                             QString *sf)
{
    return UserInteraction::current().getOpenFileNames(p, c, d, f, sf);
}
QString getSaveFileName(QWidget *p, const QString &c, const QString &d, const QString &f,
                        QString *sf)
{
    return UserInteraction::current().getSaveFileName(p, c, d, f, sf);
}
QString getExistingDirectory(QWidget *p, const QString &c, const QString &d)
{
    return UserInteraction::current().getExistingDirectory(p, c, d);
}
int execDialog(QDialog *dialog)
{
    return UserInteraction::current().execDialog(dialog);
}
} // namespace ui

} // namespace tv
