/*
 * Gives the editor windows of the MDI area their shared behaviour: a name that doubles as the
 * title, showing maximised, and closing under the control of the window's kind. A close request
 * goes first to the provider of that kind, then to Qt, and sigClose is sent after both have
 * agreed. Optional symbol-table operations get neutral defaults here, and a container turns a
 * ready widget into a window of a chosen kind.
 */
#include "mdiwindowbase.h"

#include "wndkindprovider.h"
#include "userinteraction.h"

#include <QMessageBox>
#include <QCloseEvent>
#include <QMdiArea>

MdiWindowBase::MdiWindowBase(const QString &name, QWidget *parent)
    : QMdiSubWindow(parent)
    , m_wndName(name)
{
    setWindowTitle(name);
    // The title-bar menu (eight actions with their icons, about a tenth of a read program
    // window) is made when the window is first presented, as the tab's menu: a project
    // keeps a window for every program, shown or not.
    setSystemMenu(nullptr);
}

void MdiWindowBase::setWndName(const QString &name)
{
    m_wndName = name;
    setWindowTitle(name);
    nameChanged();
}

void MdiWindowBase::showEvent(QShowEvent *event)
{
    QMdiSubWindow::showEvent(event);
    // A content widget that was hidden explicitly would stay hidden when its parent is shown, so
    // it is shown by name.
    if (widget())
        widget()->show();
    showMaximized();
}

void MdiWindowBase::closeEvent(QCloseEvent *event)
{
    const WndKindProvider *k = tv::wndkinds::provider(getWndType());
    // An ignored event leaves the window open and sends no sigClose, so the area keeps its tab.
    if (k && !k->closeQuery(this)) {
        event->ignore();
        return;
    }
    QMdiSubWindow::closeEvent(event);
    // Qt's own handler still ignores the event when the content widget refuses to close, so the
    // final state of the event decides.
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

// With name "MAIN", comment "pump", mode 0 and a body of 5 lines, the title line is "MAIN||pump"
// and the count "rowCount:7"; any other mode gives "rowCount:5".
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

// A table that overrides none of these optional lookups answers with empty strings or false and
// leaves the output arguments untouched.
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

bool SymbolWndOps::renameSymbolOf(const QString &, const QString &)
{
    return false;
}

MdiWindowContainer::MdiWindowContainer(QWidget *content, int wndType, const QString &name,
                                       QWidget *parent)
    : MdiWindowBase(name, parent)
    , m_wndType(wndType)
{
    setWidget(content);
}
