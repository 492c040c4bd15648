#pragma once

#include "wndtype.h"

#include <QList>
#include <QMdiArea>
#include <QStringList>

class MdiWindowBase;

// The central MDI area: owns the editor windows of the open project.
//
// Elements whose editor window this build does not have yet are carried: their files
// in the project folder are written back unchanged when the project is saved, and
// their lock states are kept, so that saving never drops what it cannot show.
class MiddleWin : public QMdiArea
{
    Q_OBJECT
public:
    explicit MiddleWin(QWidget *parent);
    ~MiddleWin() override;

    // At project show: the project's windows (hidden) and the elements carried.
    void createProjectWnds();
    // Opens the first window of a shown project: the first SFC block for code mode 2,
    // else the main program "MAIN".
    void openDefaultWnd(int codeMode);
    // Deletes every window and forgets the carried elements.
    void clearWndList();
    // Adds a window to the list (hidden) and takes ownership.
    void addWnd(MdiWindowBase *window);
    const QList<MdiWindowBase *> &wndList() const { return m_wndList; }
    MdiWindowBase *findWnd(int kind, const QString &name) const;

    // The window of that kind and name writes its element file into folder. An
    // element carried for want of its editor counts as saved (carryElementFiles
    // writes it).
    bool saveWnd(int kind, const QString &name, const QString &folder);
    // Writes the carried element files into folder, leaving alone every file a
    // window or dialog already wrote there.
    bool carryElementFiles(const QString &folder);
    bool compileCurrentWnd(const QString &path);
    void getWndLockStates(int kind, QStringList &states) const;
    WND_TYPE getCurrentWndType() const { return m_currentType; }
    void retranslate();

public slots:
    void showMiddleContentByType(const QString &name, int type);

signals:
    void sigMiddleWndChange(WND_TYPE type, int value, QString title);
    void extensionModuleModified(int kind, int slot, QString text);

private slots:
    void activeWndChange(QMdiSubWindow *window);
    void onSubWndClose(QMdiSubWindow *window);

private:
    QList<MdiWindowBase *> m_wndList;
    WND_TYPE m_currentType = WND_PROGRAM;
    QString m_currentTitle;
    // Carried elements: whether the shown project has any, its folder, the files the save must not take from it,
    // and the lock states the index held.
    bool m_carrying = false;
    QString m_carryFolder;
    QStringList m_carryExcluded;
    QStringList m_carriedLockStates;
};
