#pragma once

#include "wndtype.h"

#include <QMdiSubWindow>

// Base of every editor window of the workspace: a named sub-window that loads its
// element file when it is set up and writes it back when the project is saved.
class MdiWindowBase : public QMdiSubWindow
{
    Q_OBJECT
public:
    MdiWindowBase(const QString &name, QWidget *parent);

    QString getWndName() const { return m_wndName; }
    void setWndName(const QString &name);

    virtual void initWnd() = 0;
    virtual WND_TYPE getWndType() const = 0;
    // Writes the element file into the folder; false when it could not be written.
    virtual bool saveWnd(const QString &path) = 0;
    virtual bool compileWnd(const QString &path) = 0;
    // 0 unlocked, 1 blocked, 2 project password not given, 3 extension password.
    virtual int lockState() const { return 0; }

signals:
    void sigClose(QMdiSubWindow *window);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    QString m_wndName;
};
