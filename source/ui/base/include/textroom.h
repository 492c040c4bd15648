#pragma once

// Sizes given in pixels for one set of fonts, widened where the texts drawn in them need
// more room with the fonts at hand (another platform, another language).

#include <QAbstractItemView>
#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <QTreeView>
#include <QWidget>

namespace tv::ui {

// The fixed width kept where the widget's text fits in it, else its size hint's width.
inline void setFittingWidth(QWidget *w, int width)
{
    w->setFixedWidth(qMax(width, w->sizeHint().width()));
}

// The smallest width at least the size hint's, so a layout never squeezes the text.
inline void setFittingMinimumWidth(QWidget *w, int width)
{
    w->setMinimumWidth(qMax(width, w->sizeHint().width()));
}

// Each header section at least as wide as its text asks; wider sections stay as they are.
inline void widenSectionsToTexts(QHeaderView *h)
{
    for (int i = 0; i < h->count(); ++i) {
        const int wanted = h->sectionSizeHint(i);
        if (!h->isSectionHidden(i) && h->sectionSize(i) < wanted)
            h->resizeSection(i, wanted);
    }
}

// The same, and a view whose sections stretch is kept wide enough for each stretched
// section's text beside the others.
inline void fitHeaderTexts(QAbstractItemView *view, QHeaderView *h)
{
    widenSectionsToTexts(h);
    if (h->orientation() != Qt::Horizontal)
        return;
    int last = -1;
    for (int v = h->count() - 1; v >= 0 && last < 0; --v)
        if (!h->isSectionHidden(h->logicalIndex(v)))
            last = h->logicalIndex(v);
    int total = 0;
    for (int i = 0; i < h->count(); ++i) {
        if (h->isSectionHidden(i))
            continue;
        const bool stretched = h->sectionResizeMode(i) == QHeaderView::Stretch ||
                               (i == last && h->stretchLastSection());
        total += stretched ? h->sectionSizeHint(i) : h->sectionSize(i);
    }
    if (auto *table = qobject_cast<QTableView *>(view);
        table && !table->verticalHeader()->isHidden())
        total += table->verticalHeader()->sizeHint().width();
    total += 2 * view->frameWidth() + view->verticalScrollBar()->sizeHint().width();
    view->setMinimumWidth(qMax(view->minimumWidth(), total));
}

// A tree's first column at least as wide as its deepest names ask, indented under their
// groups with their icons; a wider given width stays. The items are to be expanded first.
inline void widenFirstColumnToItems(QTreeView *tree)
{
    tree->ensurePolished();
    const int given = tree->columnWidth(0);
    tree->resizeColumnToContents(0);
    if (tree->columnWidth(0) < given)
        tree->setColumnWidth(0, given);
}

// What a window manager's title bar takes besides the title: icon, buttons, margins.
constexpr int kTitleBarDecoration = 120;

// The width a window needs to show its whole title, title bar decoration included.
inline int titleWidth(const QWidget *window)
{
    QString title = window->windowTitle();
    title.remove(QLatin1String("[*]"));
    return QFontMetrics(QApplication::font()).horizontalAdvance(title) + kTitleBarDecoration;
}

} // namespace tv::ui
