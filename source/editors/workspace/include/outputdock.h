#pragma once

#include <QDockWidget>
#include <QStringList>

class QListWidget;
class QListWidgetItem;
class QMainWindow;
class QMenu;

// The Information Output dock at the bottom of the main window: the progress and
// error lines of compiling, converting, checking and the controller operations. A
// double click on an error line tells where in which program the error is.
class OutputDock : public QDockWidget
{
    Q_OBJECT
public:
    // The item type that makes a line an error line.
    static constexpr int ErrorLine = 1;

    explicit OutputDock(QMainWindow *mainWindow);
    ~OutputDock() override;

    void appendMessage(const QString &text);
    void appendError(const QString &text);
    void appendErrors(const QStringList &lines);
    // The last line gets two blanks and text appended; an empty list stays empty.
    void appendToLastLine(const QString &text);
    void showMessages(bool clear, const QStringList &lines);
    void clearMessages();
    // Raises the dock and scrolls to the last line.
    void showLatest();
    QStringList messages() const;
    QListWidget *listWidget() const { return m_list; }
    // Re-texts the title and empties the list.
    void retranslate();

signals:
    void convertErrorItemSelect(int row, int col, QString title);

public slots:
    void itemSelected(QListWidgetItem *item);
    void onRightMenuClicked();

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    QListWidget *m_list;
    QMenu *m_menu;
};
