#include "basedlg.h"

#include "textroom.h"

#include <QLayout>
#include <QPalette>
#include <QScreen>
#include <QWindow>

baseDlg::baseDlg(const QString &title, QWidget *parent)
    : QDialog(parent, frameFlags())
{
    setWindowTitle(title);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setBrush(QPalette::All, QPalette::Window, QBrush(QColor(240, 240, 240)));
    setPalette(pal);
}

baseDlg::~baseDlg() = default;

void baseDlg::showEvent(QShowEvent *event)
{
    // The sizes subclasses give were chosen for other fonts: where the layout's texts or
    // the title need more room in this font and language, the frame grows just so far.
    QSize wanted = size();
    if (layout())
        wanted = wanted.expandedTo(layout()->totalMinimumSize());
    wanted.setWidth(qMax(wanted.width(), tv::ui::titleWidth(this)));
    // Wrapped texts ask for their height at the width they get.
    if (layout() && layout()->hasHeightForWidth())
        wanted.setHeight(qMax(wanted.height(), layout()->totalHeightForWidth(wanted.width())));
    // Never larger than the screen it opens on, its frame included: what lies beyond it
    // cannot be reached.
    if (const QScreen *s = screen()) {
        const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
        wanted =
            wanted.boundedTo(s->availableGeometry().size() -
                             QSize(frame.left() + frame.right(), frame.top() + frame.bottom()));
    }
    if (wanted != size()) {
        if (minimumSize() == maximumSize())
            setFixedSize(wanted);
        else
            resize(wanted);
    }
    QDialog::showEvent(event);
}
