#include "middlewin.h"

#include "mdiwindowbase.h"

#include "project.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <spdlog/spdlog.h>

MiddleWin::MiddleWin(QWidget *parent) : QMdiArea(parent)
{
    qRegisterMetaType<WND_TYPE>("WND_TYPE");
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    connect(this, &QMdiArea::subWindowActivated, this, &MiddleWin::activeWndChange);
}

MiddleWin::~MiddleWin()
{
    clearWndList();
}

void MiddleWin::createProjectWnds()
{
    const project *p = project::instance();
    if (!p)
        return;
    m_carrying = true;
    m_carryFolder = p->workDir();
    const QString name = p->name();
    // The index is rewritten and the side files are copied by the project save.
    m_carryExcluded = QStringList{name + QStringLiteral(".xml"), name + QStringLiteral(".ini")};
    p->programLockStates(m_carriedLockStates);
}

void MiddleWin::openDefaultWnd(int codeMode)
{
    if (codeMode == 2) {
        if (MdiWindowBase *w = findWnd(WND_SFC, QString()))
            showMiddleContentByType(w->getWndName(), WND_SFC);
        return;
    }
    if (findWnd(WND_FUNCTION_BLOCK, QStringLiteral("MAIN")))
        showMiddleContentByType(QStringLiteral("MAIN"), WND_FUNCTION_BLOCK);
    else
        showMiddleContentByType(QStringLiteral("MAIN"), WND_PROGRAM);
}

void MiddleWin::clearWndList()
{
    const QList<MdiWindowBase *> windows = m_wndList;
    m_wndList.clear();
    for (MdiWindowBase *w : windows) {
        removeSubWindow(w);
        delete w;
    }
    m_carrying = false;
    m_carryFolder.clear();
    m_carryExcluded.clear();
    m_carriedLockStates.clear();
    m_currentType = WND_PROGRAM;
    m_currentTitle.clear();
}

void MiddleWin::addWnd(MdiWindowBase *window)
{
    m_wndList.append(window);
    addSubWindow(window);
    window->hide();
    connect(window, &MdiWindowBase::sigClose, this, &MiddleWin::onSubWndClose);
}

MdiWindowBase *MiddleWin::findWnd(int kind, const QString &name) const
{
    for (MdiWindowBase *w : m_wndList)
        if (w->getWndType() == kind && (name.isEmpty() || w->getWndName() == name))
            return w;
    return nullptr;
}

bool MiddleWin::saveWnd(int kind, const QString &name, const QString &folder)
{
    MdiWindowBase *w = kind == WND_SFC ? findWnd(WND_SFC, QString()) : findWnd(kind, name);
    if (!w && kind == WND_DATA_BLOCK)
        w = findWnd(WND_DATA_BLOCK, QString());
    if (w)
        return w->saveWnd(folder);
    return m_carrying;
}

bool MiddleWin::carryElementFiles(const QString &folder)
{
    if (m_carryFolder.isEmpty() || QDir(m_carryFolder) == QDir(folder))
        return true;
    const auto files = QDir(m_carryFolder).entryInfoList(QDir::Files | QDir::Hidden);
    for (const QFileInfo &fi : files) {
        const QString suffix = fi.suffix().toLower();
        if (fi.isSymLink() || suffix == QLatin1String("tvm") || suffix == QLatin1String("tvp") ||
            m_carryExcluded.contains(fi.fileName()))
            continue;
        const QString target = folder + QLatin1Char('/') + fi.fileName();
        if (QFileInfo::exists(target))
            continue;
        if (!QFile::copy(fi.filePath(), target)) {
            SPDLOG_ERROR("the element file {} could not be copied into {}",
                          fi.filePath().toStdString(), folder.toStdString());
            return false;
        }
    }
    return true;
}

bool MiddleWin::compileCurrentWnd(const QString &path)
{
    auto *w = qobject_cast<MdiWindowBase *>(activeSubWindow());
    return w && w->getWndType() == WND_PROGRAM && w->compileWnd(path);
}

void MiddleWin::getWndLockStates(int kind, QStringList &states) const
{
    if (kind != WND_PROGRAM && kind != WND_FUNCTION_BLOCK)
        return;
    bool any = false;
    for (MdiWindowBase *w : m_wndList) {
        if (w->getWndType() == kind) {
            states << QString::number(w->lockState());
            any = true;
        }
    }
    if (!any)
        states << m_carriedLockStates;
}

void MiddleWin::retranslate()
{
}

void MiddleWin::showMiddleContentByType(const QString &name, int type)
{
    MdiWindowBase *w = findWnd(type, name);
    if (!w)
        return;
    w->show();
    setActiveSubWindow(w);
}

void MiddleWin::activeWndChange(QMdiSubWindow *window)
{
    auto *w = qobject_cast<MdiWindowBase *>(window);
    if (!w)
        return;
    if (w->getWndType() == m_currentType && w->windowTitle() == m_currentTitle)
        return;
    m_currentType = w->getWndType();
    m_currentTitle = w->windowTitle();
    emit sigMiddleWndChange(m_currentType, 0, m_currentTitle);
}

void MiddleWin::onSubWndClose(QMdiSubWindow *)
{
    if (subWindowList().isEmpty() || !activeSubWindow()) {
        m_currentTitle.clear();
        emit sigMiddleWndChange(WND_NONE, 0, QString());
    }
}
