#pragma once

#include <QComboBox>
#include <QToolButton>

// Standard widgets with one changed mouse behaviour each.

// Tells its owner about a left-button press before the list opens (the owner can
// refill the list first).
class ClickComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit ClickComboBox(QWidget *parent = nullptr);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
};

// Opens its list at once on a left-button press (used as an in-cell editor, where
// the first press must not be spent on focusing).
class DoubleClickComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit DoubleClickComboBox(QWidget *parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent *event) override;
};

// Clicks on the left-button press itself, so that a double click clicks exactly once;
// a right-button press reports pressed().
class DoubleClickButton : public QToolButton
{
    Q_OBJECT
public:
    explicit DoubleClickButton(QWidget *parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
};
