/*
 * Builds a vertical scroll bar, the orientation QScrollBar takes by default.
 */
#include "wscrollbar.h"

WScrollBar::WScrollBar(QWidget *parent)
    : QScrollBar(parent)
{}
