#pragma once

#include <QDockWidget>
#include <QList>

#include <functional>

class QFrame;
class QGridLayout;
class QMainWindow;
class QToolButton;

// Ten large buttons that open the most used windows and dialogs of the shown project.
// The dock only asks: the windows belong to the MDI area and the main window.
class ButtonsTableDock : public QDockWidget
{
    Q_OBJECT
public:
    explicit ButtonsTableDock(QMainWindow *window);

    void buildButtons();
    void clearButtons();
    void retranslate();
    // The buttons in their fixed order; empty while no project is shown.
    const QList<QToolButton *> &buttons() const { return m_buttons; }
    // Button 1 calls this directly (the main window's communication settings).
    void setCommConfigHandler(std::function<void()> handler) { m_commConfig = std::move(handler); }

signals:
    void showMiddleWnd(QString name, int kind);
    void monitoringTable(int kind);
    void showSystemParameterDlg();
    void moduleConfig();
    void stateTable();
    void PIDConfig();
    void PIDControl();

public slots:
    void onBtn0Clicked();
    void onBtn1Clicked();
    void onBtn2Clicked();
    void onBtn3Clicked();
    void onBtn4Clicked();
    void onBtn5Clicked();
    void onBtn6Clicked();
    void onBtn7Clicked();
    void onBtn8Clicked();
    void onBtn9Clicked();

private:
    QFrame *m_frame;
    QGridLayout *m_grid = nullptr;
    QList<QToolButton *> m_buttons;
    QWidget *m_filler = nullptr;
    std::function<void()> m_commConfig;
};
