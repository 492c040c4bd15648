#pragma once

#include "wndtype.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class MdiWindowBase;
class MiddleWin;
class TreeElementKind;
class TreeKindSource;
class project;
class QWidget;
struct WndRequest;

// A program entry's window name: the index's marker of a function block or an extension
// program taken off.
QString bareProgramName(const QString &name);
// The project's function blocks, by window name.
QStringList functionBlockWindowNames();

// Builds a window of one kind, unparented and not yet initialised; null when it cannot.
using WndFactory = std::function<MdiWindowBase *(const WndRequest &)>;

// What the windows of a kind take part in. The MDI area, the menus, the toolbars and the
// edit commands ask these instead of naming kinds.
enum WndCap : unsigned {
    // Shows a program as ladder or instruction list, with a lock state.
    WndCodeModes = 1u << 0,
    // Positions carry a network number (function blocks).
    WndNetworks = 1u << 1,
    // The SFC chart, one window holding every block.
    WndChart = 1u << 2,
    // The code of a ladder/instruction-list or SFC project: the last one stays open while
    // online, operand renames reach it, it edits the tree's Property entry.
    WndProjectCode = 1u << 3,
    // A stand-alone program: compiled alone, exchanged through the program export file
    // and the program library, searched in upper case.
    WndStandaloneProgram = 1u << 4,
    WndMonitored = 1u << 5,
    WndSimulated = 1u << 6,
    // Dropped from the registry when its tab closes.
    WndTransient = 1u << 7,
    // Rows are cut, copied, pasted, inserted and deleted through the editing interface.
    WndRowEditing = 1u << 8,
    // Stays editable while monitoring (the monitor tables).
    WndEditableOnline = 1u << 9,
    // Answers the symbol lookups.
    WndSymbolTable = 1u << 10,
    // A CAM curve downloaded with the program.
    WndCamTable = 1u << 11,
    // Keeps an undo stack that Edit > Undo and Redo, their buttons and keys work on.
    WndUndoStack = 1u << 12,
};
using WndCaps = unsigned;

// The layout of the Edit menu a kind asks for.
enum class WndEditProfile {
    None,
    Program, // ladder or instruction list by the code mode
    SymbolTable,
    CrossReference,
    RegisterTable, // monitor table and data block
    BatchMonitor,
    Chart,
};

// The find requests a kind may refuse.
enum class WndFindRequest { Find, FindAll, Replace, ReplaceAll };

// One kind of editor window: how the MDI area makes, opens, shows, finds, saves and
// closes its windows, and what the kind takes part in. One provider per kind,
// registered once (MiddleWin::registerWndKind); the window class itself comes from the
// factory set for the kind (MiddleWin::setWndFactory), so a provider works with any
// window class that implements the kind's operations.
class WndKindProvider
{
public:
    WndKindProvider(WND_TYPE kind, WndCaps caps);
    virtual ~WndKindProvider();

    WND_TYPE kind() const { return m_kind; }
    WndCaps caps() const { return m_caps; }
    bool has(WndCap cap) const { return (m_caps & cap) != 0; }
    virtual WndEditProfile editProfile() const { return WndEditProfile::None; }

    // ---- making
    void setFactory(WndFactory factory) { m_factory = std::move(factory); }
    bool hasFactory() const { return bool(m_factory); }
    const WndFactory &factory() const { return m_factory; }
    MdiWindowBase *create(const WndRequest &request) const;

    // ---- opening
    // The project's elements of this kind opened hidden at project show, in order.
    virtual QStringList projectEntries(const project &p) const;
    // The window name of a project entry.
    virtual QString windowName(const QString &entry) const { return entry; }
    // After initWnd of a window opened at project show.
    virtual void opened(MiddleWin &area, MdiWindowBase *w, const QString &entry) const;
    // The kind shows its windows itself (the SFC chart shows blocks); false: the area's
    // common way applies.
    virtual bool showItself(MiddleWin &area, const QString &name, int programType) const;
    // A window of the kind not in the registry yet: made and initialised, null when it
    // cannot. name may change (a unique name); reported is what the change signal names.
    virtual MdiWindowBase *openNew(MiddleWin &area, QString &name, int programType,
                                   QString &reported) const;
    // A registered window about to be shown; false refuses (and tells the user why).
    virtual bool mayShow(QWidget *parent, MdiWindowBase *w) const;
    // Every show of the window, before it is presented.
    virtual void aboutToShow(MiddleWin &area, MdiWindowBase *w) const;
    // A registered hidden window put back as a tab.
    virtual void presentedAgain(MiddleWin &area, MdiWindowBase *w) const;
    // The mode the change signal reports: the code mode of a program.
    virtual int mode(MdiWindowBase *w) const;

    // ---- titles
    // The fixed title of the kind's single window; empty when the windows are named by
    // their elements.
    virtual QString fixedTitle() const { return QString(); }

    // ---- renaming and removal
    // After the window named oldName took newName (the SFC chart renames a block).
    virtual void renamed(MiddleWin &area, const QString &oldName, const QString &newName) const;
    // True when the kind removed the element itself (an SFC block); false: the area
    // deletes the window of that name.
    virtual bool remove(MiddleWin &area, const QString &name) const;

    // ---- closing
    // False when the window may not close now (and the user was told).
    virtual bool closeQuery(MdiWindowBase *w) const;

    // ---- saving: the element name writes its file into folder.
    virtual bool save(const MiddleWin &area, const QString &name, const QString &folder) const;

    // ---- per-kind services
    virtual int lockState(MdiWindowBase *w) const;
    virtual bool refusesFind(WndFindRequest request, int findType) const;
    // The go-to dialog's position in the active window.
    virtual void gotoIndex(MdiWindowBase *w, int network, int row, int column) const;
    // A search hit of this kind; false when it belongs to a view not shown.
    virtual bool gotoHit(MiddleWin &area, MdiWindowBase *w, const FIND_RESULT &hit) const;
    // A conversion error titled title at (row, column), offered to every window; true
    // ends the walk.
    virtual bool gotoConvertError(MiddleWin &area, MdiWindowBase *w, int row, int column,
                                  const QString &title) const;
    // The register write of the active window; false: the write-register dialog.
    virtual bool writeRegister(MdiWindowBase *w) const;

    // ---- the project tree
    // What the tree asks of the kind's elements (window kind, element file, tables);
    // null when no tree element opens in the kind.
    virtual const TreeElementKind *treeElementKind() const { return nullptr; }

protected:
    // The area's own steps, for kinds that show or open their windows themselves.
    static void presentNew(MiddleWin &area, MdiWindowBase *w);
    static void activateOrPresent(MiddleWin &area, MdiWindowBase *w);
    static void registerWnd(MiddleWin &area, MdiWindowBase *w);
    // The symbol tables the symbol lookups start from.
    static MdiWindowBase *&firstSymbolWnd(MiddleWin &area);
    static MdiWindowBase *&motContSymbolWnd(MiddleWin &area);

private:
    WND_TYPE m_kind;
    WndCaps m_caps;
    WndFactory m_factory;
};

namespace tv::wndkinds {

// Registered providers in registration order, which is the order of the windows opened
// at project show. The standard kinds are registered on first use.
const std::vector<WndKindProvider *> &all();
// Null for a kind nobody registered.
WndKindProvider *provider(int kind);
void add(std::unique_ptr<WndKindProvider> provider);
// Removes a kind's provider (a kind a test registered).
void remove(int kind);
WndCaps caps(int kind);
bool has(int kind, WndCap cap);
WndCaps capsOf(const MdiWindowBase *w);
bool has(const MdiWindowBase *w, WndCap cap);
WndEditProfile editProfile(int kind);
// The first registered kind with the capability; WND_NONE when none has it.
WND_TYPE kindWith(WndCap cap);
// The kind a project's programs are shown in: function blocks on models that take
// them, program windows otherwise.
WND_TYPE programKind();

} // namespace tv::wndkinds

// The standard providers, one per existing kind (wndproviders.cpp).
void registerStandardWndKinds();

namespace tv::wndkinds {
// The project tree's questions answered by the registered providers, the latest
// registration first; MiddleWin sets it as the tree's source while it lives.
const TreeKindSource *treeSource();
} // namespace tv::wndkinds
