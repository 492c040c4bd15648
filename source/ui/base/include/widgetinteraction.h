#pragma once

#include "userinteraction.h"

class QMessageBox;

namespace tv {

// The interaction seam answered by the real Qt dialogs: message boxes, input dialogs,
// file dialogs and modal dialogs. The program installs one at start-up.
class WidgetInteraction : public UserInteraction
{
public:
    // The message box message() shows, not yet shown: wide enough for its whole title.
    static QMessageBox *messageBox(QWidget *parent, MessageKind kind, const QString &title,
                                   const QString &text, int buttons, int defaultButton);
    // What a window's title bar takes beside the title: its icon and three buttons.
    static int titleBarRoom(const QWidget *window);
    int message(QWidget *parent, MessageKind kind, const QString &title, const QString &text,
                int buttons, int defaultButton) override;
    QString getText(QWidget *parent, const QString &title, const QString &label, int echo,
                    const QString &text, bool *ok) override;
    int getInt(QWidget *parent, const QString &title, const QString &label, int value, int min,
               int max, int step, bool *ok) override;
    QString getItem(QWidget *parent, const QString &title, const QString &label,
                    const QStringList &items, int current, bool editable, bool *ok) override;
    QString getOpenFileName(QWidget *parent, const QString &caption, const QString &dir,
                            const QString &filter, QString *selectedFilter) override;
    QStringList getOpenFileNames(QWidget *parent, const QString &caption, const QString &dir,
                                 const QString &filter, QString *selectedFilter) override;
    QString getSaveFileName(QWidget *parent, const QString &caption, const QString &dir,
                            const QString &filter, QString *selectedFilter) override;
    QString getExistingDirectory(QWidget *parent, const QString &caption,
                                 const QString &dir) override;
    int execDialog(QDialog *dialog) override;
    int execTypedDialog(QDialog *dialog) override;
    QAction *execMenu(QMenu *menu, const QPoint &globalPos) override;
};

} // namespace tv
