// The widgets that change one mouse behaviour of a standard widget.
#include "clickwidgets.h"

#include "testregistry.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

namespace {

// Mouse events are built by hand and sent to the centre of a widget, and the tests then look at
// its signals and its popup list. Delivery is synchronous, so a check can follow a call at once.
// The double click helper chains four such events, and the combo helper waits until the box is on
// screen before a test presses it. Each test makes its own widget, so no state passes from one to
// the next.
void send(QWidget *w, QEvent::Type type, Qt::MouseButton button)
{
    const QPoint at(w->width() / 2, w->height() / 2);
    // The held buttons are the state after the event: a left press carries LeftButton, a left
    // release carries none, although both name the left button as their cause.
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent e(type, at, w->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// One double click as the window system delivers it.
void doubleClick(QWidget *w, Qt::MouseButton button)
{
    send(w, QEvent::MouseButtonPress, button);
    send(w, QEvent::MouseButtonRelease, button);
    send(w, QEvent::MouseButtonDblClick, button);
    send(w, QEvent::MouseButtonRelease, button);
}

// A combo box with two items, shown, so that its list can open.
template <typename Combo>
bool showCombo(Combo &combo)
{
    combo.addItems({"a", "b"});
    combo.resize(120, 24);
    combo.show();
    return QTest::qWaitForWindowExposed(&combo);
}

} // namespace

class TestClickWidgets : public QObject
{
    Q_OBJECT
private slots:
    // The owner hears of the press before the list opens, and the list still opens.
    void clickComboBox()
    {
        ClickComboBox combo;
        QVERIFY(showCombo(combo));
        QList<bool> popupAtClick;
        // Each signal appends the visibility of the list at that moment, so the size of
        // popupAtClick counts the signals and its value shows which came first.
        connect(&combo, &ClickComboBox::clicked,
                [&] { popupAtClick << combo.view()->isVisible(); });
        send(&combo, QEvent::MouseButtonPress, Qt::RightButton);
        QVERIFY(popupAtClick.isEmpty());
        send(&combo, QEvent::MouseButtonPress, Qt::LeftButton);
        QCOMPARE(popupAtClick, QList<bool>{false});
        QVERIFY(combo.view()->isVisible());
        combo.hidePopup();
    }

    void doubleClickComboBoxOpensAtOnce()
    {
        DoubleClickComboBox combo;
        QVERIFY(showCombo(combo));
        send(&combo, QEvent::MouseButtonPress, Qt::LeftButton);
        QVERIFY(combo.view()->isVisible());
        combo.hidePopup();
    }

    // A left double click gives clicked once and pressed not at all, and leaves the button up. A
    // right press and release does the reverse: pressed goes to 1 and clicked stays at 1.
    void doubleClickButton()
    {
        DoubleClickButton button;
        button.resize(40, 24);
        button.show();
        QSignalSpy clicked(&button, &QAbstractButton::clicked);
        QSignalSpy pressed(&button, &QAbstractButton::pressed);

        doubleClick(&button, Qt::LeftButton);
        QCOMPARE(clicked.size(), 1);
        QCOMPARE(clicked.first().first().toBool(), false);
        QVERIFY(!button.isDown());
        QCOMPARE(pressed.size(), 0);

        send(&button, QEvent::MouseButtonPress, Qt::RightButton);
        send(&button, QEvent::MouseButtonRelease, Qt::RightButton);
        QCOMPARE(pressed.size(), 1);
        QCOMPARE(clicked.size(), 1);
    }
};

TV_TEST_CLASS(TestClickWidgets)
#include "tst_clickwidgets.moc"
