#include "mdiwindowbase.h"

#include "wndkindprovider.h"
#include "userinteraction.h"

#include <QAction>
#include <QIcon>
#include <QMessageBox>
#include <QPointer>
#include <QStyle>
#include <QCloseEvent>
#include <QMdiArea>

namespace {

// The icons of the window's own actions (the system menu's Restore, Minimize, Maximize
// and Close), as the first window of a style made them. Every sub-window loads its own
// copies of their images; a project opens a window per program, so the later windows
// take the first one's instead.
void shareActionIcons(QWidget *window)
{
    struct Shared
    {
        QPointer<QStyle> style;
        QStringList texts;
        QList<QIcon> icons;
    };
    // Never freed: its icons must not outlive the application object.
    static auto *const shared = new Shared;
    const QList<QAction *> actions = window->actions();
    QStringList texts;
    for (const QAction *a : actions)
        texts << a->text();
    if (shared->style != window->style() || shared->texts != texts) {
        shared->style = window->style();
        shared->texts = texts;
        shared->icons.clear();
        for (const QAction *a : actions)
            shared->icons << a->icon();
        return;
    }
    for (int i = 0; i < actions.size(); ++i) {
        QAction *a = actions.at(i);
        const QIcon &icon = shared->icons.at(i);
        if (!a->icon().isNull() && !icon.isNull() && a->icon().cacheKey() != icon.cacheKey())
            a->setIcon(icon);
    }
}

} // namespace

MdiWindowBase::MdiWindowBase(const QString &name, QWidget *parent)
    : QMdiSubWindow(parent)
    , m_wndName(name)
{
    setWindowTitle(name);
    shareActionIcons(this);
}

void MdiWindowBase::setWndName(const QString &name)
{
    m_wndName = name;
    setWindowTitle(name);
}

void MdiWindowBase::showEvent(QShowEvent *event)
{
    QMdiSubWindow::showEvent(event);
    if (widget())
        widget()->show();
    showMaximized();
}

void MdiWindowBase::closeEvent(QCloseEvent *event)
{
    const WndKindProvider *k = tv::wndkinds::provider(getWndType());
    if (k && !k->closeQuery(this)) {
        event->ignore();
        return;
    }
    QMdiSubWindow::closeEvent(event);
    if (event->isAccepted())
        emit sigClose(this);
}

ProgramWndOps::~ProgramWndOps() = default;
SfcWndOps::~SfcWndOps() = default;
SymbolWndOps::~SymbolWndOps() = default;
CrossRefWndOps::~CrossRefWndOps() = default;
MonitorWndOps::~MonitorWndOps() = default;
DataBlockWndOps::~DataBlockWndOps() = default;
CamWndOps::~CamWndOps() = default;
FbWndOps::~FbWndOps() = default;
PropertyWndOps::~PropertyWndOps() = default;
ProgramExchangeOps::~ProgramExchangeOps() = default;

void appendProgramBlock(QStringList &lines, const QString &name, const QString &comment, int mode,
                        const QStringList &body)
{
    lines << QStringLiteral("Program Title")
          << (comment.isEmpty() ? name : name + QStringLiteral("||") + comment)
          << QStringLiteral("ModeType:%1").arg(mode)
          // A ladder program counts its two marker lines too.
          << QStringLiteral("rowCount:%1").arg(mode == 0 ? body.size() + 2 : body.size())
          << QStringLiteral("Network Stl Start") << body << QStringLiteral("Program Stl End");
}
SfcBlockListOps::~SfcBlockListOps() = default;

QString SymbolWndOps::enumValue(const QString &) const
{
    return QString();
}

QString SymbolWndOps::enumSymbol(const QString &, const QString &) const
{
    return QString();
}

bool SymbolWndOps::enumSymbolInfo(const QString &, const QString &, QString &, QString &) const
{
    return false;
}

void SymbolWndOps::motionOptions(const QString &, QStringList &, QStringList &) const {}

QString SymbolWndOps::noteOf(const QString &) const
{
    return QString();
}

void SymbolWndOps::setAddressNote(const QString &, const QString &) {}

MdiWindowContainer::MdiWindowContainer(QWidget *content, int wndType, const QString &name,
                                       QWidget *parent)
    : MdiWindowBase(name, parent)
    , m_wndType(wndType)
{
    setWidget(content);
}
