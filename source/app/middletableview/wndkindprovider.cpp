/*
 * Keeps the registry of window-kind providers and the default behaviour they inherit. A lookup
 * goes through all(), which registers the standard providers on first use, and then searches by
 * kind; capabilities, edit profiles and the project tree's answers are all read from the provider
 * found. The base class methods do the common work of creating, saving and positioning a window,
 * or decline, and providers override what differs. Registration order matters: it decides which
 * kind wins when several match.
 */
#include "wndkindprovider.h"

#include "mdiwindowbase.h"
#include "middlewin.h"

#include "globalstate.h"
#include "plc.h"
#include "treekinds.h"

#include <algorithm>

namespace {

// The owned list keeps the providers alive and the order list points into it, so a change to one
// must be matched in the other or a pointer dangles.
struct Registry
{
    std::vector<std::unique_ptr<WndKindProvider>> owned;
    std::vector<WndKindProvider *> order;
    bool standard = false;
};

// A local static is built on first call, so registration does not depend on the initialisation
// order of source files.
Registry &registry()
{
    static Registry r;
    return r;
}

void ensureStandard()
{
    Registry &r = registry();
    if (r.standard)
        return;
    // Set before registering, so that a call to all() made during registration does not start it
    // again.
    r.standard = true;
    registerStandardWndKinds();
}

} // namespace

// A program entry of an extension program carries its marker, a function block its own;
// the project saves either under the bare name.
QString bareProgramName(const QString &name)
{
    // The counts cut off are the marker lengths, 20 and 11 characters: "Pump###EXT_1###" becomes
    // "Pump". A changed marker needs its count changed too.
    if (name.endsWith(QLatin1String("####FunctionBlock###")))
        return name.chopped(20);
    for (const char *m : {"###EXT_1###", "###EXT_2###", "###EXT_3###"})
        if (name.endsWith(QLatin1String(m)))
            return name.chopped(11);
    return name;
}

QStringList functionBlockWindowNames()
{
    QStringList names;
    getFunctionBlockNames(names);
    for (QString &n : names)
        n = bareProgramName(n);
    return names;
}

WndKindProvider::WndKindProvider(WND_TYPE kind, WndCaps caps)
    : m_kind(kind)
    , m_caps(caps)
{}

WndKindProvider::~WndKindProvider() = default;

// Gives null when no factory was set for the kind, so callers must check the result.
MdiWindowBase *WndKindProvider::create(const WndRequest &request) const
{
    return m_factory ? m_factory(request) : nullptr;
}

QStringList WndKindProvider::projectEntries(const project &) const
{
    return {};
}

void WndKindProvider::opened(MiddleWin &, MdiWindowBase *, const QString &) const {}

bool WndKindProvider::showItself(MiddleWin &, const QString &, int) const
{
    return false;
}

// Creates and initialises the window but leaves presenting it to the caller. The name is passed by
// reference so that an override can change it.
MdiWindowBase *WndKindProvider::openNew(MiddleWin &area, QString &name, int programType,
                                        QString &) const
{
    WndRequest request;
    request.type = m_kind;
    request.name = name;
    request.programType = programType;
    request.area = &area;
    MdiWindowBase *w = create(request);
    if (w)
        w->initWnd();
    return w;
}

bool WndKindProvider::mayShow(QWidget *, MdiWindowBase *) const
{
    return true;
}

void WndKindProvider::aboutToShow(MiddleWin &, MdiWindowBase *) const {}

void WndKindProvider::presentedAgain(MiddleWin &, MdiWindowBase *) const {}

// 0 stands both for a kind without code modes and for a window that offers no program operations.
int WndKindProvider::mode(MdiWindowBase *w) const
{
    if (!has(WndCodeModes))
        return 0;
    ProgramWndOps *ops = programOps(w);
    return ops ? ops->codeMode() : 0;
}

void WndKindProvider::renamed(MiddleWin &, const QString &, const QString &) const {}

bool WndKindProvider::remove(MiddleWin &, const QString &) const
{
    return false;
}

bool WndKindProvider::closeQuery(MdiWindowBase *) const
{
    return true;
}

// Looks for the exact name first and compares bare names only afterwards, so with "A" and
// "A###EXT_1###" both open, saving "A" takes the first of them. False also means that no open
// window matched.
bool WndKindProvider::save(const MiddleWin &area, const QString &name, const QString &folder) const
{
    const QList<MdiWindowBase *> &list = area.getWndList();
    for (MdiWindowBase *w : list)
        if (w->getWndType() == m_kind && w->getWndName() == name)
            return w->saveWnd(folder);
    // The project saves an extension program under its bare name.
    for (MdiWindowBase *w : list)
        if (w->getWndType() == m_kind && bareProgramName(w->getWndName()) == bareProgramName(name))
            return w->saveWnd(folder);
    return false;
}

int WndKindProvider::lockState(MdiWindowBase *w) const
{
    ProgramWndOps *ops = has(WndCodeModes) ? programOps(w) : nullptr;
    return ops ? ops->lockState() : 0;
}

bool WndKindProvider::refusesFind(WndFindRequest, int) const
{
    return false;
}

void WndKindProvider::gotoIndex(MdiWindowBase *, int, int, int) const {}

// The window must not be null here. It is shown before the position is set.
bool WndKindProvider::gotoHit(MiddleWin &area, MdiWindowBase *w, const FIND_RESULT &hit) const
{
    area.showWindow(m_kind, hit.wndName, 0);
    w->gotoPos(hit.row, hit.column);
    return true;
}

bool WndKindProvider::gotoConvertError(MiddleWin &, MdiWindowBase *, int, int,
                                       const QString &) const
{
    return false;
}

bool WndKindProvider::writeRegister(MdiWindowBase *) const
{
    return false;
}

void WndKindProvider::presentNew(MiddleWin &area, MdiWindowBase *w)
{
    area.presentNew(w);
}

void WndKindProvider::activateOrPresent(MiddleWin &area, MdiWindowBase *w)
{
    area.activateOrPresent(w);
}

void WndKindProvider::registerWnd(MiddleWin &area, MdiWindowBase *w)
{
    area.registerWnd(w);
}

// Returns a reference, so that a provider can store the window in the area as well as read it.
MdiWindowBase *&WndKindProvider::firstSymbolWnd(MiddleWin &area)
{
    return area.m_firstSymbolWnd;
}

MdiWindowBase *&WndKindProvider::motContSymbolWnd(MiddleWin &area)
{
    return area.m_motContSymbolWnd;
}

namespace tv::wndkinds {

// The list must not be walked while add() or remove() runs, since both change it.
const std::vector<WndKindProvider *> &all()
{
    ensureStandard();
    return registry().order;
}

WndKindProvider *provider(int kind)
{
    for (WndKindProvider *p : all())
        if (p->kind() == kind)
            return p;
    return nullptr;
}

void add(std::unique_ptr<WndKindProvider> provider)
{
    if (!provider)
        return;
    Registry &r = registry();
    // A kind registered again keeps its place and, unless the new provider brings one,
    // its factory.
    for (auto &owned : r.owned) {
        if (owned->kind() != provider->kind())
            continue;
        if (!provider->hasFactory())
            provider->setFactory(owned->factory());
        // Must come before the move below: that assignment destroys the old provider, whose
        // address is needed here to find its place. Pointers to it kept elsewhere become invalid.
        std::replace(r.order.begin(), r.order.end(), owned.get(), provider.get());
        owned = std::move(provider);
        return;
    }
    r.order.push_back(provider.get());
    r.owned.push_back(std::move(provider));
}

void remove(int kind)
{
    Registry &r = registry();
    for (auto it = r.owned.begin(); it != r.owned.end(); ++it) {
        if ((*it)->kind() != kind)
            continue;
        // The raw pointer goes first, because erasing the owner destroys the provider it points
        // to.
        r.order.erase(std::remove(r.order.begin(), r.order.end(), it->get()), r.order.end());
        r.owned.erase(it);
        return;
    }
}

// An unknown kind has no capabilities, so the has() checks built on this answer false for it.
WndCaps caps(int kind)
{
    const WndKindProvider *p = provider(kind);
    return p ? p->caps() : 0;
}

bool has(int kind, WndCap cap)
{
    return (caps(kind) & cap) != 0;
}

WndCaps capsOf(const MdiWindowBase *w)
{
    return w ? caps(w->getWndType()) : 0;
}

bool has(const MdiWindowBase *w, WndCap cap)
{
    return (capsOf(w) & cap) != 0;
}

WndEditProfile editProfile(int kind)
{
    const WndKindProvider *p = provider(kind);
    return p ? p->editProfile() : WndEditProfile::None;
}

// When several kinds share a capability the earliest registered wins: of the standard kinds,
// WndRowEditing gives the data block, ahead of the symbol and monitor tables.
WND_TYPE kindWith(WndCap cap)
{
    for (const WndKindProvider *p : all())
        if (p->has(cap))
            return p->kind();
    return WND_NONE;
}

} // namespace tv::wndkinds

namespace {

class ProviderTreeKinds : public TreeKindSource
{
public:
    const TreeElementKind *kindOf(TreeElement element) const override
    {
        const auto &kinds = tv::wndkinds::all();
        // Searches from the last registered kind back. On models whose programs are function
        // blocks, both the program and the function-block provider accept a program element, and
        // the later registered function-block one must win.
        for (auto it = kinds.rbegin(); it != kinds.rend(); ++it)
            if (const TreeElementKind *k = (*it)->treeElementKind(); k && k->opens(element))
                return k;
        return nullptr;
    }
    const TreeElementKind *kindOfWnd(int wndKind) const override
    {
        const WndKindProvider *p = tv::wndkinds::provider(wndKind);
        return p ? p->treeElementKind() : nullptr;
    }
};

} // namespace

const TreeKindSource *tv::wndkinds::treeSource()
{
    // Holds no state of its own and reads the registry at each call, so one shared instance
    // follows later registrations.
    static const ProviderTreeKinds source;
    return &source;
}
