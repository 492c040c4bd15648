#pragma once

#include <QScrollBar>

// The vertical scroll bar placed beside a paged view (ladder editor, batch monitor);
// the view sets its range and follows its value.
class WScrollBar : public QScrollBar
{
    Q_OBJECT
public:
    explicit WScrollBar(QWidget *parent = nullptr);
};
