/*
 * Walks a window's widget tree, estimates in pixels what each text needs and reports those that
 * were given less. problemsIn picks one check function for each shown widget by its class, and the
 * checks append their findings to one shared list, so an empty list means nothing was found.
 * problemsInEveryPage repeats this for the stacked pages that are not current. Sizes are read as
 * they stand, so the window must be laid out at the size under test before the call. Where a style
 * or delegate asks for less than the estimate, the smaller value counts.
 */
#pragma once

// Texts that need more room than their widget has: labels, buttons, check and radio
// boxes, group box titles, tabs, header sections, item texts, combo boxes and window
// titles, each measured with the font it is drawn in against the size it was given.

#include <QAbstractButton>
#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QApplication>
#include <QRegularExpression>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStringList>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTextDocument>
#include <QToolButton>
#include <QWidget>

#include <cmath>

namespace tvtest {

namespace textfit {

// Room the window manager takes from a title bar: icon, three buttons and margins.
constexpr int kTitleDecoration = 120;
// Rows and columns of an item view looked at; the rest repeats their layout.
constexpr int kItemRows = 200;
// Also bounds the header sections in checkHeader: sections 0 to 63 are measured.
constexpr int kItemColumns = 64;

// Gives the text as drawn, for measuring. "Save && &Quit" becomes "Save \x01 &Quit", then "Save
// \x01 Quit", then "Save & Quit".
inline QString plain(QString text)
{
    // A mnemonic ampersand is not drawn; a doubled one is drawn once.
    text.replace(QLatin1String("&&"), QStringLiteral("\x01"));
    // Must come after the doubled ones are set aside, or both of their ampersands would be lost.
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

// Width of the widest line. The text is split first because horizontalAdvance treats its argument
// as a single line; an empty text gives 0.
inline int textWidth(const QFontMetrics &fm, const QString &text)
{
    int widest = 0;
    for (const QString &line : text.split(QLatin1Char('\n')))
        widest = qMax(widest, fm.horizontalAdvance(line));
    return widest;
}

// Names a widget by its chain of parents, top included, with the class name where no object name
// is set: an unnamed QLabel in "form" in "dialog" gives dialog/form/QLabel. If top is not among
// the parents, the path runs up to the root.
inline QString pathOf(const QWidget *w, const QWidget *top)
{
    QStringList parts;
    for (const QWidget *p = w; p; p = p->parentWidget()) {
        parts.prepend(p->objectName().isEmpty() ? QString::fromLatin1(p->metaObject()->className())
                                                : p->objectName());
        if (p == top)
            break;
    }
    return parts.join(QLatin1Char('/'));
}

// Formats one finding. problemsInEveryPage compares whole lines to drop repeats, so two findings
// count as the same when path, kind, text and both numbers agree.
inline QString problem(const QWidget *w, const QWidget *top, const QString &what,
                       const QString &text, int needs, int has)
{
    return QStringLiteral("%1 %2 \"%3\": needs %4 px, has %5")
        .arg(pathOf(w, top), what, text)
        .arg(needs)
        .arg(has);
}

// A picture larger than its label is drawn cut off.
inline void checkPicture(const QLabel *l, const QWidget *top, QStringList &out)
{
    const QPixmap pixmap = l->pixmap(Qt::ReturnByValue);
    // Scaled contents are stretched or shrunk to the label, so nothing is cut off.
    if (pixmap.isNull() || l->hasScaledContents())
        return;
    // A pixmap's size is in device pixels and a widget's in logical ones: 200 x 100 at a ratio of
    // 2 needs 100 x 50.
    const QSize needs = pixmap.size() / pixmap.devicePixelRatio();
    const QSize has = l->contentsRect().size();
    if (needs.width() > has.width() || needs.height() > has.height())
        out << QStringLiteral("%1 picture: needs %2 x %3 px, has %4 x %5")
                   .arg(pathOf(l, top))
                   .arg(needs.width())
                   .arg(needs.height())
                   .arg(has.width())
                   .arg(has.height());
}

// Checks the picture first, then the text if the label shows neither picture nor movie. Wrapped
// text is judged by height alone; other text by width, then height.
inline void checkLabel(const QLabel *l, const QWidget *top, QStringList &out)
{
    checkPicture(l, top, out);
    if (l->text().isEmpty() || !l->pixmap(Qt::ReturnByValue).isNull() || l->movie())
        return;
    // The label's own margin is separate from its contents margins, so it is taken off each side
    // here.
    const QRect room =
        l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
    // Follows QLabel's own choice: automatic format counts as rich when the text looks like
    // markup, and tags must not be measured as characters.
    const bool rich = l->textFormat() == Qt::RichText ||
                      (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(l->text()));
    if (l->wordWrap()) {
        // Wrapping turns missing width into more lines, so the height at the present width
        // decides. heightForWidth already includes the margins and is therefore compared with the
        // full height, not with room.
        const int needs = l->heightForWidth(l->width());
        if (needs > l->height())
            out << problem(l, top, QStringLiteral("wrapped label height"), l->text(), needs,
                           l->height());
        return;
    }
    QFontMetrics fm(l->font());
    int needsW = 0;
    int needsH = 0;
    if (rich) {
        QTextDocument doc;
        doc.setDefaultFont(l->font());
        // The document's default margin would otherwise be added to both measurements.
        doc.setDocumentMargin(0);
        doc.setHtml(l->text());
        needsW = int(std::ceil(doc.idealWidth()));
        needsH = int(std::ceil(doc.size().height()));
    } else {
        // QLabel treats an ampersand as a mnemonic when it has a buddy; without one it is drawn
        // and must be measured.
        const QString text = l->buddy() ? plain(l->text()) : l->text();
        needsW = textWidth(fm, text);
        needsH = fm.height() * (text.count(QLatin1Char('\n')) + 1);
    }
    // A negative indent leaves the amount to Qt and is counted as 0.
    const int indent = l->indent() > 0 ? l->indent() : 0;
    // At most one text finding per label: height is looked at once the width fits, with one pixel
    // of tolerance. In a room 16 px high, a text of 17 passes and one of 18 is reported.
    if (needsW + indent > room.width())
        out << problem(l, top, QStringLiteral("label"), l->text(), needsW + indent, room.width());
    else if (needsH > room.height() + 1)
        out << problem(l, top, QStringLiteral("label height"), l->text(), needsH, room.height());
}

// Adds up text, icon, indicator and margins by kind of button, then takes the button's size hint
// if that is smaller. An estimate of 90 px with a hint of 80 fits a button 85 px wide.
inline void checkButton(const QAbstractButton *b, const QWidget *top, QStringList &out)
{
    const QString text = plain(b->text());
    if (text.isEmpty())
        return;
    const QStyle *st = b->style();
    QFontMetrics fm(b->font());
    int needs = textWidth(fm, text);
    // Icon width plus a gap of 4 px.
    const int iconRoom = b->icon().isNull() ? 0 : b->iconSize().width() + 4;
    QString what;
    if (qobject_cast<const QCheckBox *>(b)) {
        what = QStringLiteral("check box");
        needs += st->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, b) +
                 st->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, b) + iconRoom;
    } else if (qobject_cast<const QRadioButton *>(b)) {
        what = QStringLiteral("radio button");
        needs += st->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, b) +
                 st->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, b) + iconRoom;
    } else if (auto *tb = qobject_cast<const QToolButton *>(b)) {
        // With this style the text is not drawn as long as there is an icon; without one, the tool
        // button falls back to its text.
        if (tb->toolButtonStyle() == Qt::ToolButtonIconOnly && !b->icon().isNull())
            return;
        what = QStringLiteral("tool button");
        needs = qMin(tb->sizeHint().width(), needs + iconRoom + 6);
    } else {
        what = QStringLiteral("button");
        needs += 2 * st->pixelMetric(QStyle::PM_ButtonMargin, nullptr, b) + iconRoom;
        if (auto *pb = qobject_cast<const QPushButton *>(b); pb && pb->menu())
            needs += st->pixelMetric(QStyle::PM_MenuButtonIndicator, nullptr, b);
    }
    // The style's own hint is the authority where it asks less (it knows its margins); it
    // may ask more for a minimum button width that cuts nothing.
    needs = qMin(needs, b->sizeHint().width());
    // Height is checked once the width fits, so a button gives at most one finding.
    if (needs > b->width())
        out << problem(b, top, what, text, needs, b->width());
    else if (fm.height() > b->height())
        out << problem(b, top, what + QStringLiteral(" height"), text, fm.height(), b->height());
}

// The title is measured as one line plus 16 px, so a title of 100 px needs 116, and more if the
// box has a check mark beside it.
inline void checkGroupBox(const QGroupBox *g, const QWidget *top, QStringList &out)
{
    const QString title = plain(g->title());
    if (title.isEmpty())
        return;
    QFontMetrics fm(g->font());
    int needs = fm.horizontalAdvance(title) + 16;
    if (g->isCheckable())
        needs += g->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, g) +
                 g->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, g);
    if (needs > g->width())
        out << problem(g, top, QStringLiteral("group box title"), title, needs, g->width());
}

// Measures the entry now selected, not the others in the list. Editable boxes are left out, since
// their text sits in a line edit that scrolls.
inline void checkComboBox(const QComboBox *c, const QWidget *top, QStringList &out)
{
    const QString text = c->currentText();
    if (text.isEmpty() || c->isEditable())
        return;
    QStyleOptionComboBox opt;
    opt.initFrom(c);
    opt.editable = false;
    opt.currentText = text;
    QFontMetrics fm(c->font());
    const QSize contents(fm.horizontalAdvance(text), fm.height());
    // The style adds its own room for frame and arrow to the bare text size, so no margins are
    // guessed here.
    const int needs = c->style()->sizeFromContents(QStyle::CT_ComboBox, &opt, contents, c).width();
    if (needs > c->width())
        out << problem(c, top, QStringLiteral("drop-down"), text, needs, c->width());
}

// Each tab is judged against its own rectangle, so one bar can give several findings. With a text
// of 60 px, a style space of 24 and a close button, a tab needs 60 + 24 + 20 = 104 px and is
// reported at 100.
inline void checkTabBar(const QTabBar *bar, const QWidget *top, QStringList &out)
{
    QFontMetrics fm(bar->font());
    const int space = bar->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, bar);
    for (int i = 0; i < bar->count(); ++i) {
        if (!bar->isTabVisible(i))
            continue;
        const QString text = plain(bar->tabText(i));
        if (text.isEmpty())
            continue;
        int needs = fm.horizontalAdvance(text) + space;
        if (!bar->tabIcon(i).isNull())
            needs += bar->iconSize().width() + 4;
        // Room for the close button: 16 px and a gap of 4.
        if (bar->tabsClosable())
            needs += 16 + 4;
        const int has = bar->tabRect(i).width();
        if (needs > has)
            out << problem(bar, top, QStringLiteral("tab"), text, needs, has);
    }
}

// Goes by logical index, which the model, the hidden test and the section size all share, so
// sections the user has moved are still matched with their own text.
inline void checkHeader(const QHeaderView *h, const QWidget *top, QStringList &out)
{
    const QAbstractItemModel *model = h->model();
    if (!model)
        return;
    QFontMetrics fm(h->font());
    const int margin = h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
    // Room for the sort arrow, added below just for the section that carries it.
    const int arrow = h->isSortIndicatorShown()
                          ? h->style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, h) + margin
                          : 0;
    const int count = qMin(h->count(), kItemColumns);
    for (int i = 0; i < count; ++i) {
        if (h->isSectionHidden(i))
            continue;
        const QString text = model->headerData(i, h->orientation(), Qt::DisplayRole).toString();
        if (text.isEmpty())
            continue;
        const QVariant f = model->headerData(i, h->orientation(), Qt::FontRole);
        // The model may give a section its own font, such as bold, which changes the width.
        const QFontMetrics sectionFm = f.isValid() ? QFontMetrics(f.value<QFont>()) : fm;
        const int has = h->sectionSize(i);
        // A section's size runs along the header: a width in a horizontal header, a row height in
        // a vertical one. In the vertical case the text's width is therefore compared with the
        // width of the whole header.
        if (h->orientation() == Qt::Horizontal) {
            const int needs = textWidth(sectionFm, text) + 2 * margin +
                              (h->sortIndicatorSection() == i ? arrow : 0);
            if (needs > has)
                out << problem(h, top, QStringLiteral("header section"), text, needs, has);
        } else {
            const int needs = sectionFm.height() * (text.count(QLatin1Char('\n')) + 1);
            // Two pixels of tolerance: a text 20 px high passes in a row of 18 and is reported in
            // one of 17.
            if (needs > has + 2)
                out << problem(h, top, QStringLiteral("header section height"), text, needs, has);
            const int needsW = textWidth(sectionFm, text) + 2 * margin;
            if (needsW > h->width())
                out << problem(h, top, QStringLiteral("header section"), text, needsW, h->width());
        }
    }
}

// Looks at the items directly under the view's root index that are at least partly in the
// viewport, and stops at the first one cut. Scroll position and current size therefore decide
// which items are measured.
inline void checkItems(const QAbstractItemView *v, const QWidget *top, QStringList &out)
{
    const QAbstractItemModel *model = v->model();
    if (!model)
        return;
    // The margin Qt's common style leaves on each side of an item's text.
    const int margin = v->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, v) + 1;
    const QRect viewport = v->viewport()->rect();
    const int rows = qMin(model->rowCount(v->rootIndex()), kItemRows);
    const int columns = qMin(model->columnCount(v->rootIndex()), kItemColumns);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const QModelIndex index = model->index(r, c, v->rootIndex());
            const QRect rect = v->visualRect(index);
            // Hidden items have no valid rectangle, and items scrolled out of view are not
            // measured.
            if (!rect.isValid() || !viewport.intersects(rect))
                continue;
            const QString text = index.data(Qt::DisplayRole).toString();
            // A widget set on an index covers the item, so the item's own text does not matter
            // there.
            if (text.isEmpty() || v->indexWidget(index))
                continue;
            const QVariant f = index.data(Qt::FontRole);
            const QFontMetrics fm(f.isValid() ? f.value<QFont>() : v->font());
            int needs = textWidth(fm, text) + 2 * margin;
            // Without an icon size on the view, 20 px are counted: the 16 px decoration handed to
            // the delegate below, plus a gap of 4.
            const QVariant deco = index.data(Qt::DecorationRole);
            if (deco.isValid() && !deco.isNull())
                needs += v->iconSize().isValid() ? v->iconSize().width() + 4 : 20;
            if (index.data(Qt::CheckStateRole).isValid())
                needs += v->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, v) + 4;
            // The delegate that draws the item is the authority where it asks less.
            if (QAbstractItemDelegate *d = v->itemDelegate(index)) {
                QStyleOptionViewItem opt;
                opt.initFrom(v);
                // initFrom has filled in the view's font metrics. An item with its own font needs
                // both the font and the metrics replaced, or the delegate could measure with the
                // wrong one.
                opt.font = f.isValid() ? f.value<QFont>() : v->font();
                opt.fontMetrics = QFontMetrics(opt.font);
                opt.decorationSize = v->iconSize().isValid() ? v->iconSize() : QSize(16, 16);
                opt.features |= QStyleOptionViewItem::HasDisplay;
                needs = qMin(needs, d->sizeHint(opt, index).width());
            }
            if (needs > rect.width()) {
                // Row and column count from 0.
                out << problem(v, top, QStringLiteral("item (%1,%2)").arg(r).arg(c), text, needs,
                               rect.width());
                return; // one is enough to name the view
            }
        }
    }
}

// Every cut text among the shown widgets of window, itself included.
inline QStringList problemsIn(QWidget *window)
{
    // A null window gives an empty list, the same answer as a window without findings.
    QStringList out;
    if (!window)
        return out;
    // A title bar exists just for top-level windows; a page passed in by problemsInEveryPage skips
    // this part.
    if (window->isWindow() && !window->windowTitle().isEmpty()) {
        // A file path at the end of a title is the user's, of any length (the window
        // manager elides it); the texts around it are ours and must fit.
        static const QRegularExpression trailingPath(QStringLiteral("(^|[\\s-])/\\S*$"));
        // "[*]" is Qt's placeholder for the modified mark and is not drawn as written. Of "Tool -
        // /data/a.prj", the text "Tool - " is left to measure; the captured character before the
        // slash is kept.
        const QString title = window->windowTitle()
                                  .remove(QLatin1String("[*]"))
                                  .replace(trailingPath, QStringLiteral("\\1"));
        const int needs =
            QFontMetrics(QApplication::font()).horizontalAdvance(title) + kTitleDecoration;
        if (needs > window->width())
            out << problem(window, window, QStringLiteral("window title"), title, needs,
                           window->width());
    }
    // findChildren does not include the window itself, which may be a checked widget too.
    QList<QWidget *> all = window->findChildren<QWidget *>();
    all.prepend(window);
    for (QWidget *w : all) {
        // Asks whether the widget would show if window did, so window itself may still be hidden.
        if (w != window && !w->isVisibleTo(window))
            continue;
        // A widget without area draws nothing that could be cut.
        if (w->width() <= 0 || w->height() <= 0)
            continue;
        // The first matching class wins, so order matters: QHeaderView is itself a
        // QAbstractItemView and must be tried before it, or headers would be measured as items.
        if (auto *l = qobject_cast<QLabel *>(w))
            checkLabel(l, window, out);
        else if (auto *b = qobject_cast<QAbstractButton *>(w))
            checkButton(b, window, out);
        else if (auto *g = qobject_cast<QGroupBox *>(w))
            checkGroupBox(g, window, out);
        else if (auto *c = qobject_cast<QComboBox *>(w))
            checkComboBox(c, window, out);
        else if (auto *t = qobject_cast<QTabBar *>(w))
            checkTabBar(t, window, out);
        else if (auto *h = qobject_cast<QHeaderView *>(w))
            checkHeader(h, window, out);
        else if (auto *v = qobject_cast<QAbstractItemView *>(w))
            checkItems(v, window, out);
    }
    return out;
}

// The same for every page of every stacked widget (tab pages among them), each page shown
// in turn; the current pages are put back afterwards.
inline QStringList problemsInEveryPage(QWidget *window)
{
    // Covers the pages now current; the loop below skips those.
    QStringList out = problemsIn(window);
    const auto stacks = window->findChildren<QStackedWidget *>();
    for (QStackedWidget *stack : stacks) {
        if (!stack->isVisibleTo(window))
            continue;
        const int current = stack->currentIndex();
        for (int i = 0; i < stack->count(); ++i) {
            if (i == current)
                continue;
            stack->setCurrentIndex(i);
            // Showing a page posts layout requests. They have to be delivered before measuring, or
            // its widgets could still have their old sizes.
            QApplication::sendPostedEvents();
            // The page is the top here, so paths in these findings start at the page and not at
            // window.
            for (const QString &p : problemsIn(stack->widget(i)))
                if (!out.contains(p))
                    out << p;
        }
        // Put back before the next stack is looked at, as that one's visibility may depend on this
        // page.
        stack->setCurrentIndex(current);
    }
    return out;
}

} // namespace textfit

} // namespace tvtest
