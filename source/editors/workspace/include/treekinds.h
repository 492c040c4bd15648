#pragma once

#include <QString>
#include <QStringList>

#include <initializer_list>

// The project tree's elements that open in an editor window, in the tree's own words.
enum class TreeElement {
    Program, // main, subroutine, interrupt and extension programs
    FunctionBlock,
    SfcBlock,
    MonitorTable,
    SymbolTable,
    CamTable,
    BatchMonitor,
    CrossReference,
    DataBlock,
    ExtensionModule,
    BoardModule,
};

// What the project tree needs of the kind of window one of its elements opens in: the
// kind its requests name, the element file, and for the tables what a new one is called
// and whether one may be added, removed or renamed. The tree keeps its folders, its
// questions and its signals; the window kinds belong to the application, whose window-kind
// providers answer (through one source registered at start-up), so the tree never names
// a window kind.
class TreeElementKind
{
public:
    virtual ~TreeElementKind();

    // True when this kind opens the element; the program element follows the model.
    virtual bool opens(TreeElement element) const = 0;
    // The window kind the tree's requests name.
    virtual int treeWndKind() const = 0;
    // The element file's suffix with its dot; empty when the kind keeps no element file.
    virtual QString elementFileSuffix() const { return QString(); }

    // ---- tables
    // The most tables a folder holds, and the tip shown when it is full.
    virtual int mostTables() const { return 10; }
    virtual QString tableLimitText() const { return QString(); }
    // The name of a new table given the names in its folder.
    virtual QString newTableName(const QStringList &names) const;
    // False when the table may be neither renamed nor removed (its entries are greyed).
    virtual bool mayRenameOrRemove(const QString &name) const;
    // The name dialog's kind for a rename, and the tail of the name a rename keeps.
    virtual int renameDialogKind() const { return 3; }
    virtual QString keptNameTail(const QString &name) const;
};

// Answers the tree's questions about its elements' kinds.
class TreeKindSource
{
public:
    virtual ~TreeKindSource();
    // Null when no kind opens the element.
    virtual const TreeElementKind *kindOf(TreeElement element) const = 0;
    // Null for a window kind that answers no tree element.
    virtual const TreeElementKind *kindOfWnd(int wndKind) const = 0;
};

namespace tv::treekinds {

// The source is the application's, set at start-up and cleared with it; without one the
// tree's elements open nothing and keep no element file.
void setSource(const TreeKindSource *source);
const TreeKindSource *source();
const TreeElementKind *of(TreeElement element);
const TreeElementKind *ofWnd(int wndKind);
// The window kind of the element; -1 when none opens it.
int wndKind(TreeElement element);
// The element a window kind opens among those given, in the tree's words; false when none.
bool elementOf(int wndKind, std::initializer_list<TreeElement> among, TreeElement *element);

} // namespace tv::treekinds
