/*
 * Looks up the kind object behind a tree element or window kind through one installed source;
 * until setSource supplies it, lookups find nothing.
 */
#include "treekinds.h"

#include <initializer_list>

TreeElementKind::~TreeElementKind() = default;

QString TreeElementKind::newTableName(const QStringList &) const
{
    return QString();
}

bool TreeElementKind::mayRenameOrRemove(const QString &) const
{
    return true;
}

QString TreeElementKind::keptNameTail(const QString &) const
{
    return QString();
}

TreeKindSource::~TreeKindSource() = default;

namespace tv::treekinds {

namespace {
// Borrowed and not deleted here, so the object must outlive its use or be replaced through
// setSource first.
const TreeKindSource *g_source = nullptr;
} // namespace

void setSource(const TreeKindSource *source)
{
    g_source = source;
}

const TreeKindSource *source()
{
    return g_source;
}

const TreeElementKind *of(TreeElement element)
{
    return g_source ? g_source->kindOf(element) : nullptr;
}

const TreeElementKind *ofWnd(int wndKind)
{
    return g_source ? g_source->kindOfWnd(wndKind) : nullptr;
}

// Gives -1 both with no source set and when the source returns no kind.
int wndKind(TreeElement element)
{
    const TreeElementKind *k = of(element);
    return k ? k->treeWndKind() : -1;
}

// The first match in the order of among wins; element may be null, and is left untouched on false.
bool elementOf(int wndKind, std::initializer_list<TreeElement> among, TreeElement *element)
{
    const TreeElementKind *k = ofWnd(wndKind);
    if (!k)
        return false;
    for (TreeElement e : among) {
        if (k->opens(e)) {
            if (element)
                *element = e;
            return true;
        }
    }
    return false;
}

} // namespace tv::treekinds
