/*
 * Three Qt widgets whose press handlers act on the left button before, or instead of, the base
 * class's handling.
 */
#include "clickwidgets.h"

#include <QMouseEvent>

ClickComboBox::ClickComboBox(QWidget *parent)
    : QComboBox(parent)
{}

void ClickComboBox::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        emit clicked();
    // Slots connected directly to clicked() have run by now, so the list opens with what they
    // filled in.
    QComboBox::mousePressEvent(event);
}

DoubleClickComboBox::DoubleClickComboBox(QWidget *parent)
    : QComboBox(parent)
{}

void DoubleClickComboBox::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        showPopup();
        return;
    }
    QComboBox::mousePressEvent(event);
}

DoubleClickButton::DoubleClickButton(QWidget *parent)
    : QToolButton(parent)
{}

void DoubleClickButton::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        // The button is never held down, so its release clicks nothing more.
        emit clicked(false);
        return;
    }
    if (event->button() == Qt::RightButton)
        emit pressed();
    QToolButton::mousePressEvent(event);
}

// QWidget's version calls mousePressEvent(), which would emit clicked() a second time.
void DoubleClickButton::mouseDoubleClickEvent(QMouseEvent *) {}
