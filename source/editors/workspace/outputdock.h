#pragma once

#include <QDockWidget>

class QListWidget;

// The Information Output dock at the bottom of the main window.
class OutputDock : public QDockWidget
{
    Q_OBJECT
public:
    explicit OutputDock(QMainWindow *parent);

    void appendMessage(const QString &line);
    void appendError(const QString &line);
    // Empties the list, then shows the lines.
    void showMessages(const QStringList &lines);
    void clearMessages();
    void showLatest();
    QStringList messages() const;
    // Re-texts the title and empties the list.
    void retranslate();

signals:
    void convertErrorItemSelect(int row, int column, QString title);

private:
    QListWidget *m_list;
};
