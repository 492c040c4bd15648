// The function-block window's network list in the running program: a long body makes
// only the items in view and places the others by their heights, the selection strip
// selects networks by a drag with the button held, and networks and notes fold.
#include "../shell/shellfixture.h"
#include "fbfixtures.h"

#include "actionedit.h"
#include "actionfile.h"
#include "codearea.h"
#include "codeareamodel.h"
#include "fbbody.h"
#include "instructionbaseclass.h"
#include "fbcodearea.h"
#include "fbcodeareastream.h"
#include "fbcontentframe.h"
#include "fblistitem.h"
#include "fbprogramwnd.h"
#include "insmodule.h"
#include "instructiondefinition.h"
#include "mainwindow.h"
#include "middlewin.h"
#include "modelfixture.h"
#include "projecttreedock.h"
#include "projecttreeview.h"
#include "scriptedinteraction.h"
#include "temphome.h"
#include "testregistry.h"
#include "testtiming.h"
#include "useraction.h"

#include <QApplication>
#include <QCheckBox>
#include <QDataStream>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTimer>

namespace {

constexpr int kNetworks = 40;
const QString kVersion = QStringLiteral("1.0.5000");

// A point on the selection strip beside code-frame y, in the strip's coordinates.
QPoint stripPoint(fbContentFrame &f, int contentY)
{
    QWidget *view = f.scrollArea()->viewport();
    const int v = f.scrollArea()->verticalScrollBar()->value();
    const QPoint inFrame = view->mapTo(&f, QPoint(0, contentY - v));
    return QPoint(10, f.selectionStrip()->mapFrom(&f, inFrame).y());
}

QPoint stripPointOf(fbContentFrame &f, int network)
{
    return stripPoint(f, f.networkTop(network) + 20);
}

void stripMove(fbContentFrame &f, const QPoint &at, Qt::MouseButtons buttons)
{
    QWidget *strip = f.selectionStrip();
    QMouseEvent move(QEvent::MouseMove, at, strip->mapToGlobal(at), Qt::NoButton, buttons,
                     Qt::NoModifier);
    QApplication::sendEvent(strip, &move);
}

// A click on a fold box's indicator, where a user clicks it.
void clickFoldBox(QCheckBox *box)
{
    QStyleOptionButton option;
    option.initFrom(box);
    const QRect r = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
    QTest::mouseClick(box, Qt::LeftButton, {}, r.center());
}

QList<int> sorted(QList<int> list)
{
    std::sort(list.begin(), list.end());
    return list;
}

QList<int> range(int from, int to)
{
    QList<int> out;
    for (int i = from; i <= to; ++i)
        out << i;
    return out;
}

} // namespace

class TestFbNetworkList : public QObject
{
    Q_OBJECT
    std::unique_ptr<shelltest::Shell> m_shell;
    QString m_path;
    qint32 m_ld = -1;

    MainWindow &window() { return m_shell->window(); }

    // Forty networks, network i a row with LD Mi and the title "Tn"; network 2 has a
    // three-line note, network 5 two rows.
    QByteArray mainFile(const QString &title = QStringLiteral("MAIN")) const
    {
        using fbtest::Cell;
        fbtest::File file;
        file.title = title;
        for (int i = 0; i < kNetworks; ++i) {
            fbtest::Net n;
            n.number = i + 1;
            n.texts = (i == 2 ? QStringLiteral("first\nsecond\nthird") : QString()) +
                      QStringLiteral("(#title#)T%1").arg(i);
            QList<Cell> row;
            row << Cell{0, false, m_ld, {QStringLiteral("M%1").arg(i)}, QString()};
            n.rows = {row};
            if (i == 5)
                n.rows << QList<Cell>();
            n.height = int(n.rows.size()) * 72 + 37;
            file.networks << n;
        }
        return fbtest::scrambled(fbtest::plainStream(file));
    }
    // MAIN, and with withSubroutine SBR_0 holding the same networks.
    bool openProject(bool withSubroutine = false)
    {
        QStringList programs{"MAIN"};
        if (withSubroutine)
            programs << QStringLiteral("SBR_0");
        if (!shelltest::makeProject(m_path, QString(), QStringLiteral("0"), programs,
                                    QStringLiteral("RZ50/60TD")))
            return false;
        if (withSubroutine && !fbtest::addMember(m_path, QStringLiteral("SBR_0.pgm"),
                                                 mainFile(QStringLiteral("SBR_0"))))
            return false;
        return fbtest::addMember(m_path, QStringLiteral("MAIN.pgm"), mainFile()) &&
               m_shell->openThroughFileMenu(m_path);
    }
    fbProgramWnd *openMain(const QString &name = QStringLiteral("MAIN"))
    {
        ProjectTreeView &t = *window().projectTreeDock()->getTreeView();
        const QModelIndex at = fbtest::findTreeItem(t.model(), name);
        if (!at.isValid())
            return nullptr;
        t.expandAll();
        t.scrollTo(at);
        QTest::mouseDClick(t.viewport(), Qt::LeftButton, {}, t.visualRect(at).center());
        return qobject_cast<fbProgramWnd *>(
            window().middleWin()->findWnd(WND_FUNCTION_BLOCK, name));
    }
    // A context-menu entry of the project tree on the program named name.
    void treeMenu(const QString &name, const QString &entry)
    {
        ProjectTreeView &t = *window().projectTreeDock()->getTreeView();
        const QModelIndex at = fbtest::findTreeItem(t.model(), name);
        QVERIFY(at.isValid());
        t.expandAll();
        t.scrollTo(at);
        tvtest::ScriptedInteraction ui;
        ui.answerMenu(entry);
        emit t.customContextMenuRequested(t.visualRect(at).center());
        QCOMPARE(ui.pendingAnswers(), 0);
    }
    // Each network's record as the body file holds it.
    static QList<QByteArray> records(const fbbody::Body &body)
    {
        QList<QByteArray> out;
        for (const auto &n : body.networks) {
            QByteArray bytes;
            QDataStream stream(&bytes, QIODevice::WriteOnly);
            stream << n->number;
            fbbody::writeNetworkRecord(stream, *n);
            out << bytes;
        }
        return out;
    }
    // The record the item writes, after the number the list writes.
    static QByteArray itemRecord(const fbListItem &item)
    {
        QByteArray bytes;
        QDataStream stream(&bytes, QIODevice::WriteOnly);
        stream << item;
        return bytes;
    }
    fbContentFrame *openedFrame()
    {
        if (!openProject())
            return nullptr;
        fbProgramWnd *w = openMain();
        if (!w)
            return nullptr;
        w->showMaximized();
        QTest::qWait(0);
        return w->contentFrame();
    }
    // The made items lie where the heights put them, and the code frame is as tall as
    // all networks.
    static bool placedInOrder(const fbContentFrame &f, QString *why)
    {
        int top = 0;
        for (int i = 0; i < f.networkCount(); ++i) {
            if (f.networkTop(i) != top) {
                *why =
                    QStringLiteral("network %1 at %2, not %3").arg(i).arg(f.networkTop(i)).arg(top);
                return false;
            }
            if (const fbListItem *made = f.existingItem(i)) {
                if (made->y() != top || made->number() != i + 1) {
                    *why = QStringLiteral("item %1 at %2 numbered %3")
                               .arg(i)
                               .arg(made->y())
                               .arg(made->number());
                    return false;
                }
            }
            top += f.networkHeight(i);
        }
        if (f.codeFrame()->height() != top) {
            *why = QStringLiteral("code frame %1 high, networks %2")
                       .arg(f.codeFrame()->height())
                       .arg(top);
            return false;
        }
        return true;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(tvtest::loadShippedModel("RZ50"), "shipped workbooks not built in");
        m_ld = insModule::instance()->definitionByName(QStringLiteral("LD"))->typeCode();
        tvtest::unloadModel();
        registerFbProgramWindow();
    }
    void cleanupTestCase() { MiddleWin::setWndFactory(WND_FUNCTION_BLOCK, {}); }
    void init()
    {
        m_shell = std::make_unique<shelltest::Shell>();
        m_path = m_shell->home().path("projects/Mixer.tvp");
        window().resize(1280, 900);
        window().show();
        QVERIFY(QTest::qWaitForWindowExposed(&window()));
    }
    void cleanup() { m_shell.reset(); }

    // Only the networks in view have items; the others are placed by the heights their
    // content gives, and an item made later takes exactly that height.
    void itemsAreMadeAsTheyComeIntoView()
    {
        fbContentFrame *f = openedFrame();
        QVERIFY(f);
        QCOMPARE(f->networkCount(), kNetworks);
        const int made = f->createdItemCount();
        QVERIFY2(made > 0 && made < kNetworks / 2, qPrintable(QString::number(made)));
        QVERIFY(!f->existingItem(kNetworks - 1));
        QString why;
        QVERIFY2(placedInOrder(*f, &why), qPrintable(why));

        QList<int> heights;
        for (int i = 0; i < kNetworks; ++i)
            heights << f->networkHeight(i);
        QCOMPARE(heights.at(2), (3 - 1) * 15 + 17 + 32 + 72 + 37);
        QCOMPARE(heights.at(5), 49 + 2 * 72 + 37);

        // Scrolled to the end, the last networks get their items, each as high as it was
        // counted before, and the networks are still in order and numbered.
        QScrollBar *v = f->scrollArea()->verticalScrollBar();
        v->setValue(v->maximum());
        QVERIFY(f->existingItem(kNetworks - 1));
        QVERIFY(f->existingItem(kNetworks - 1)->isVisible());
        for (int i = 0; i < kNetworks; ++i)
            if (const fbListItem *item = f->existingItem(i))
                QCOMPARE(item->height(), heights.at(i));
        QVERIFY2(placedInOrder(*f, &why), qPrintable(why));
        QCOMPARE(f->existingItem(kNetworks - 1)->titleText(),
                 QStringLiteral("T%1").arg(kNetworks - 1));

        // A network folded before it has an item shows folded once it has one.
        v->setValue(0);
        QVERIFY(!f->existingItem(30));
        f->setNetworkFolded(30, true);
        QVERIFY(f->isNetworkFolded(30));
        QCOMPARE(f->networkHeight(30), 37);
        v->setValue(f->networkTop(30));
        QVERIFY(f->existingItem(30));
        QVERIFY(f->existingItem(30)->isFolded());
        QCOMPARE(f->existingItem(30)->height(), 37);
        QVERIFY2(placedInOrder(*f, &why), qPrintable(why));

        // The cursor put into a network far down scrolls to it and shows there.
        f->setCurrentFocusPos(kNetworks, 0, 3);
        QVERIFY(f->existingItem(kNetworks - 1));
        QCOMPARE(f->existingItem(kNetworks - 1)->codeArea()->cursorColumn(), 3);
        QVERIFY(v->value() <= f->networkTop(kNetworks - 1) + 49);
        QVERIFY(v->value() + v->pageStep() > f->networkTop(kNetworks - 1));
    }

    // Pressing on the strip selects the network beside the pointer; a drag with the button
    // held extends the selection to every network passed, even in one fast step, and a
    // drag back takes the passed ones off again. Edit > Delete removes them, Undo brings
    // them back.
    void stripSelectsByDragging()
    {
        fbContentFrame *f = openedFrame();
        QVERIFY(f);
        QWidget *strip = f->selectionStrip();
        QCOMPARE(strip->width(), 20);

        QTest::mousePress(strip, Qt::LeftButton, {}, stripPointOf(*f, 1));
        QVERIFY(f->hasPartSelection());
        QCOMPARE(f->selectedNetworks(), QList<int>{1});
        for (int i = 2; i <= 4; ++i)
            stripMove(*f, stripPointOf(*f, i), Qt::LeftButton);
        QCOMPARE(sorted(f->selectedNetworks()), range(1, 4));
        stripMove(*f, stripPointOf(*f, 2), Qt::LeftButton);
        QCOMPARE(sorted(f->selectedNetworks()), range(1, 2));
        // Back above the pressed network the selection runs upwards from it.
        stripMove(*f, stripPointOf(*f, 0), Qt::LeftButton);
        QCOMPARE(sorted(f->selectedNetworks()), range(0, 1));
        // One fast step from network 0 to network 6 takes those between.
        stripMove(*f, stripPointOf(*f, 6), Qt::LeftButton);
        QCOMPARE(sorted(f->selectedNetworks()), range(1, 6));
        QTest::mouseRelease(strip, Qt::LeftButton, {}, stripPointOf(*f, 6));

        // Without the button held the pointer only passes by.
        stripMove(*f, stripPointOf(*f, 8), Qt::NoButton);
        QCOMPARE(sorted(f->selectedNetworks()), range(1, 6));
        // A right press selects nothing.
        QTest::mousePress(strip, Qt::RightButton, {}, stripPointOf(*f, 9));
        QTest::mouseRelease(strip, Qt::RightButton, {}, stripPointOf(*f, 9));
        QCOMPARE(sorted(f->selectedNetworks()), range(1, 6));

        QTest::mousePress(strip, Qt::LeftButton, {}, stripPointOf(*f, 3));
        stripMove(*f, stripPointOf(*f, 5), Qt::LeftButton);
        QTest::mouseRelease(strip, Qt::LeftButton, {}, stripPointOf(*f, 5));
        QCOMPARE(sorted(f->selectedNetworks()), range(3, 5));
        QVERIFY(f->hasPartSelection());

        tvtest::ScriptedInteraction ui;
        TV_TRIGGER(window().actionEdit()->deleteAction);
        QCOMPARE(f->networkCount(), kNetworks - 3);
        QCOMPARE(f->item(3)->titleText(), QStringLiteral("T6"));
        TV_TRIGGER(window().actionEdit()->undoAction);
        QCOMPARE(f->networkCount(), kNetworks);
        for (int i = 2; i <= 6; ++i)
            QCOMPARE(f->item(i)->titleText(), QStringLiteral("T%1").arg(i));
        QCOMPARE(f->item(5)->codeArea()->rowCount(), 2);
        QString why;
        QVERIFY2(placedInOrder(*f, &why), qPrintable(why));
        QCOMPARE(ui.messageTexts(), QStringList());
    }

    // A press into a network's code area ends a selection of whole networks, made on the
    // strip or by Select All: Edit > Delete then acts at the cursor and never deletes
    // networks the user no longer sees marked.
    void pressInCodeAreaEndsNetworkSelection()
    {
        fbContentFrame *f = openedFrame();
        QVERIFY(f);
        QWidget *strip = f->selectionStrip();
        ActionEdit &edit = *window().actionEdit();
        const auto pressIntoFirstNetwork = [&] {
            fbCodeArea *area = f->item(0)->codeArea();
            QTest::mouseClick(area->viewport(), Qt::LeftButton, {}, QPoint(150, 40));
        };
        const auto deleteKeepsNetworks = [&] {
            tvtest::ScriptedInteraction ui;
            if (edit.deleteAction->isEnabled())
                TV_TRIGGER(edit.deleteAction);
            QCOMPARE(f->networkCount(), kNetworks);
            for (int i = 1; i <= 4; ++i)
                QCOMPARE(f->item(i)->titleText(), QStringLiteral("T%1").arg(i));
        };

        QTest::mousePress(strip, Qt::LeftButton, {}, stripPointOf(*f, 2));
        stripMove(*f, stripPointOf(*f, 4), Qt::LeftButton);
        QTest::mouseRelease(strip, Qt::LeftButton, {}, stripPointOf(*f, 4));
        QCOMPARE(sorted(f->selectedNetworks()), range(2, 4));
        pressIntoFirstNetwork();
        QVERIFY(!f->hasPartSelection());
        deleteKeepsNetworks();

        f->item(0)->codeArea()->setFocus();
        TV_TRIGGER(edit.selectAllAction);
        QVERIFY(f->hasNetworkSelection());
        pressIntoFirstNetwork();
        QVERIFY(!f->hasNetworkSelection());
        QCOMPARE(f->item(0)->codeArea()->cursorRow(), 0);
        deleteKeepsNetworks();
    }

    // Dragging past the strip's lower end scrolls the list on, and the networks scrolled
    // into view join the selection.
    void stripDragScrollsPastItsEnd()
    {
        fbContentFrame *f = openedFrame();
        QVERIFY(f);
        QWidget *strip = f->selectionStrip();
        QScrollBar *v = f->scrollArea()->verticalScrollBar();
        QCOMPARE(v->value(), 0);
        QTest::mousePress(strip, Qt::LeftButton, {}, stripPointOf(*f, 0));
        int last = 0;
        for (int step = 1; step <= 20; ++step) {
            stripMove(*f, QPoint(10, strip->height() + step), Qt::LeftButton);
            QVERIFY(v->value() >= last);
            last = v->value();
        }
        QTest::mouseRelease(strip, Qt::LeftButton, {}, QPoint(10, strip->height() + 20));
        QVERIFY(v->value() > 0);
        const QList<int> selected = sorted(f->selectedNetworks());
        QCOMPARE(selected.first(), 0);
        QCOMPARE(selected, range(0, selected.last()));
        QVERIFY(selected.last() > 1);
    }

    // The fold box hides a network's note and grid; the triangle of a note of several
    // lines shows its first line only and back. The body file records the fold state;
    // a body opened shows every network unfolded.
    void foldingNetworksAndNotes()
    {
        fbContentFrame *f = openedFrame();
        QVERIFY(f);
        fbListItem *one = f->item(1);
        const int belowTop = f->networkTop(2);
        const int oneHeight = one->height();
        clickFoldBox(one->foldCheck());
        QVERIFY(f->isNetworkFolded(1));
        QCOMPARE(one->height(), 37);
        QVERIFY(!one->codeArea()->isVisible());
        QVERIFY(!one->noteEdit()->isVisible());
        QCOMPARE(f->networkTop(2), belowTop - oneHeight + 37);
        QCOMPARE(f->item(2)->y(), f->networkTop(2));

        fbListItem *two = f->item(2);
        QLabel *triangle = two->noteTriangle();
        QVERIFY(triangle->isVisible());
        QCOMPARE(triangle->text(), QStringLiteral("\u25B8"));
        QCOMPARE(two->noteEdit()->height(), 47);
        const int threeTop = f->networkTop(3);
        QTest::mouseClick(triangle, Qt::LeftButton);
        QCOMPARE(triangle->text(), QStringLiteral("\u25BE"));
        QCOMPARE(two->noteEdit()->height(), 17);
        QCOMPARE(f->networkTop(3), threeTop - 30);
        QCOMPARE(two->noteText(), QStringLiteral("first\nsecond\nthird"));
        QTest::mouseClick(triangle, Qt::LeftButton);
        QCOMPARE(triangle->text(), QStringLiteral("\u25B8"));
        QCOMPARE(two->noteEdit()->height(), 47);
        QCOMPARE(f->networkTop(3), threeTop);

        // The cursor moved into a folded network unfolds it.
        clickFoldBox(f->item(3)->foldCheck());
        QVERIFY(f->isNetworkFolded(3));
        f->setCurrentFocusPos(4, 0, 0);
        QVERIFY(!f->isNetworkFolded(3));
        QVERIFY(f->item(3)->codeArea()->isVisible());

        {
            tvtest::ScriptedInteraction ui;
            window().setProjectModified();
            TV_TRIGGER(window().actionFile()->saveAction());
        }
        fbbody::Body saved;
        QVERIFY(fbbody::readBytes(shelltest::memberData(m_path, QStringLiteral("MAIN.pgm")),
                                  QStringLiteral("MAIN"), QString(), kVersion, saved)
                    .ok());
        QCOMPARE(int(saved.networks.size()), kNetworks);
        for (int i = 0; i < kNetworks; ++i)
            QCOMPARE(saved.networks[size_t(i)]->folded, i == 1);
        QCOMPARE(saved.networks[2]->note, QStringLiteral("first\nsecond\nthird"));

        TV_TRIGGER(window().actionFile()->closeAction());
        QVERIFY(m_shell->openThroughFileMenu(m_path));
        fbProgramWnd *w = openMain();
        QVERIFY(w);
        QVERIFY(!w->contentFrame()->isNetworkFolded(1));
        QVERIFY(!w->contentFrame()->item(1)->isFolded());
        QVERIFY(w->contentFrame()->item(1)->codeArea()->isVisible());
    }

    // The note editor: Enter grows it a line at a time and the network's header follows,
    // a Backspace that joins two lines shrinks it; its context menu offers the seven text
    // edits, and Del empties the note into the network. Ctrl+A selects every network and
    // a left press in the title takes the selection off again.
    void noteEditorKeysAndMenu()
    {
        fbContentFrame *f = openedFrame();
        QVERIFY(f);
        fbListItem *item = f->item(0);
        WTextEdit *note = item->noteEdit();
        const int belowTop = f->networkTop(1);
        QTest::mouseClick(note->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        QTest::keyClicks(note, QStringLiteral("one"));
        QTest::keyClick(note, Qt::Key_Return);
        QTest::keyClicks(note, QStringLiteral("two"));
        QTest::keyClick(note, Qt::Key_Return);
        QTest::keyClicks(note, QStringLiteral("three"));
        QCOMPARE(note->height(), 47);
        QCOMPARE(item->headerHeight(), 79);
        QVERIFY(item->noteTriangle()->isVisible());
        QCOMPARE(f->networkTop(1), belowTop + 30);
        QCOMPARE(f->body().networks[0]->note, QStringLiteral("one\ntwo\nthree"));
        QTest::keyClick(note, Qt::Key_Home);
        QTest::keyClick(note, Qt::Key_Backspace);
        QCOMPARE(note->height(), 32);
        QCOMPARE(f->networkTop(1), belowTop + 15);
        // Within a line a Backspace changes no height.
        QTest::keyClick(note, Qt::Key_End);
        QTest::keyClick(note, Qt::Key_Backspace);
        QCOMPARE(note->height(), 32);

        // The context menu, answered by the key of its Del entry.
        QStringList entries;
        QTimer::singleShot(0, [&entries] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu)
                return;
            for (QAction *a : menu->actions())
                entries << (a->isSeparator() ? QStringLiteral("-") : a->text());
            QTest::keyClick(menu, Qt::Key_D);
        });
        const QPoint at(5, 5);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, note->viewport()->mapToGlobal(at));
        QApplication::sendEvent(note->viewport(), &event);
        QCOMPARE(entries, (QStringList{"Undo(&U)", "Redo(&R)", "-", "Cut(&T)", "Copy(&C)",
                                       "Paste(&P)", "Del(&D)", "-", "SelectAll(&A)"}));
        QCOMPARE(note->toPlainText(), QString());
        QCOMPARE(note->height(), 17);
        QVERIFY(!item->noteTriangle()->isVisible());
        QCOMPARE(f->body().networks[0]->note, QString());
        QCOMPARE(f->networkTop(1), belowTop);

        QTest::keyClick(note, Qt::Key_A, Qt::ControlModifier);
        QVERIFY(f->hasNetworkSelection());
        QTest::mouseClick(item->titleEdit(), Qt::LeftButton);
        QVERIFY(!f->hasNetworkSelection());
        QTest::keyClick(item->titleEdit(), Qt::Key_A, Qt::ControlModifier);
        QVERIFY(f->hasNetworkSelection());
        QTest::mouseClick(note->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(!f->hasNetworkSelection());
    }

    // The tree's Copy and Paste of a subroutine make a window holding every network of
    // the source (titles, notes, grids), shown or not yet shown there; it saves to its own
    // file. An item's record is the one the body file holds; a damaged record read over an
    // item leaves it as it was; clearing empties title, note and grid.
    void copyingAWindowAndItemRecords()
    {
        QVERIFY(openProject(true));
        fbProgramWnd *source = openMain(QStringLiteral("SBR_0"));
        QVERIFY(source);
        source->showMaximized();
        QTest::qWait(0);
        fbContentFrame *s = source->contentFrame();
        // Some of the source's networks have items, the last ones not yet.
        QVERIFY(s->existingItem(0));
        QVERIFY(!s->existingItem(kNetworks - 1));
        s->item(1)->setNote(QStringLiteral("kept\nnote"));
        s->setComment(QStringLiteral("block comment"));

        treeMenu(QStringLiteral("SBR_0"), QStringLiteral("Copy"));
        treeMenu(QStringLiteral("MAIN"), QStringLiteral("Paste"));
        auto *copy = qobject_cast<fbProgramWnd *>(
            window().middleWin()->findWnd(WND_FUNCTION_BLOCK, QStringLiteral("SBR_1")));
        QVERIFY(copy);
        QVERIFY(copy != source);
        QCOMPARE(copy->kind(), int(fbbody::Subroutine));
        QVERIFY(!copy->paramTable());
        fbContentFrame *c = copy->contentFrame();
        QCOMPARE(c->networkCount(), kNetworks);
        QCOMPARE(records(c->body()), records(s->body()));
        QCOMPARE(c->item(1)->noteText(), QStringLiteral("kept\nnote"));
        QCOMPARE(c->item(kNetworks - 1)->titleText(), QStringLiteral("T%1").arg(kNetworks - 1));
        QCOMPARE(c->item(5)->codeArea()->rowCount(), 2);

        {
            tvtest::ScriptedInteraction ui;
            window().setProjectModified();
            TV_TRIGGER(window().actionFile()->saveAction());
        }
        fbbody::Body saved;
        QVERIFY(fbbody::readBytes(shelltest::memberData(m_path, QStringLiteral("SBR_1.pgm")),
                                  QStringLiteral("SBR_1"), QString(), kVersion, saved)
                    .ok());
        QCOMPARE(records(saved), records(s->body()));
        QCOMPARE(c->body().comment, QStringLiteral("block comment"));
        QCOMPARE(saved.comment, QStringLiteral("block comment"));

        // The item's record is the network's record in the file.
        for (int i : {0, 1, 5}) {
            QByteArray fromBody;
            QDataStream out(&fromBody, QIODevice::WriteOnly);
            fbbody::writeNetworkRecord(out, *s->body().networks[size_t(i)]);
            QCOMPARE(itemRecord(*s->item(i)), fromBody);
        }
        // Read over another item: the same network; cut short: nothing changes.
        const QByteArray five = itemRecord(*s->item(5));
        const QByteArray zero = itemRecord(*s->item(0));
        for (const QByteArray &bad : {five.left(five.size() - 3), five.left(6), QByteArray()}) {
            QDataStream in(bad);
            in >> *s->item(0);
            QVERIFY(in.status() != QDataStream::Ok);
            QCOMPARE(itemRecord(*s->item(0)), zero);
        }
        {
            QDataStream in(five);
            in >> *s->item(0);
            QCOMPARE(in.status(), QDataStream::Ok);
        }
        QCOMPARE(itemRecord(*s->item(0)), five);
        QCOMPARE(s->item(0)->titleText(), QStringLiteral("T5"));
        QCOMPARE(s->item(0)->height(), s->item(5)->height());
        QString why;
        QVERIFY2(placedInOrder(*s, &why), qPrintable(why));

        fbListItem *two = s->item(2);
        two->clearContent();
        QCOMPARE(two->titleText(), QString());
        QCOMPARE(two->noteText(), QString());
        QCOMPARE(two->noteEdit()->height(), 17);
        QCOMPARE(two->codeArea()->rowCount(), 1);
        QVERIFY(!two->codeArea()->cellAt(0, 0)->element());
        QCOMPARE(s->body().networks[2]->title, QString());
        QVERIFY2(placedInOrder(*s, &why), qPrintable(why));
        two->copyFrom(s->item(3));
        QCOMPARE(two->titleText(), QStringLiteral("T3"));
        QCOMPARE(itemRecord(*two), itemRecord(*s->item(3)));
    }

    // Items far out of view are let go once scrolling pauses, and made again as their
    // networks were left; the network with the cursor keeps its item.
    void farItemsAreLetGo()
    {
        fbContentFrame *f = openedFrame();
        QVERIFY(f);
        QScrollBar *v = f->scrollArea()->verticalScrollBar();
        // An edit far down: a click into network 38, a row inserted through the Edit menu.
        // The cursor and the keyboard focus go there.
        f->setCurrentFocusPos(kNetworks - 1, 0, 0);
        QTest::mouseClick(f->item(kNetworks - 2)->codeArea()->viewport(), Qt::LeftButton, {},
                          QPoint(10, 20));
        TV_TRIGGER(window().actionEdit()->insertRowAction);
        v->setValue(v->maximum());
        QVERIFY(f->existingItem(kNetworks - 1));
        TV_TRY_VERIFY(!f->existingItem(0));
        QVERIFY(f->existingItem(kNetworks - 2));
        QCOMPARE(f->item(kNetworks - 2)->codeArea()->rowCount(), 2);
        clickFoldBox(f->item(kNetworks - 3)->foldCheck());
        QVERIFY(f->isNetworkFolded(kNetworks - 3));
        // The cursor and the focus go up to network 1.
        v->setValue(0);
        QTest::mouseClick(f->item(1)->codeArea()->viewport(), Qt::LeftButton, {}, QPoint(10, 20));
        QCOMPARE(f->currentNetwork(), 1);
        v->setValue(1);
        v->setValue(0);
        QVERIFY(f->existingItem(0));
        TV_TRY_VERIFY(!f->existingItem(kNetworks - 2));
        QVERIFY(f->existingItem(1));
        QVERIFY(f->createdItemCount() < kNetworks / 2);
        QString why;
        QVERIFY2(placedInOrder(*f, &why), qPrintable(why));
        // Back down: as they were left.
        v->setValue(v->maximum());
        QVERIFY(f->existingItem(kNetworks - 2));
        QCOMPARE(f->item(kNetworks - 2)->codeArea()->rowCount(), 2);
        QVERIFY(f->item(kNetworks - 3)->isFolded());
        QCOMPARE(f->item(kNetworks - 1)->titleText(), QStringLiteral("T%1").arg(kNetworks - 1));
        QVERIFY2(placedInOrder(*f, &why), qPrintable(why));
        // Undo reaches the network whose item was made again.
        TV_TRIGGER(window().actionEdit()->undoAction);
        QCOMPARE(f->item(kNetworks - 2)->codeArea()->rowCount(), 1);
        // The current network's item stays however far the view goes.
        v->setValue(0);
        QTest::mouseClick(f->item(0)->codeArea()->viewport(), Qt::LeftButton, {}, QPoint(10, 20));
        QCOMPARE(f->currentNetwork(), 0);
        f->setFocus();
        v->setValue(v->maximum());
        TV_TRY_VERIFY(!f->existingItem(1));
        QVERIFY(f->existingItem(0));
    }

    // A code area's part of a network record read over another network gives that network
    // the same record; a record cut short or with too many rows leaves the network as it
    // was.
    void codeAreaStream()
    {
        fbContentFrame *f = openedFrame();
        QVERIFY(f);
        QByteArray five;
        {
            QDataStream out(&five, QIODevice::WriteOnly);
            writeCodeArea(out, f->item(5)->codeArea());
            QCOMPARE(out.status(), QDataStream::Ok);
        }
        {
            QDataStream in(five);
            readCodeArea(in, f->item(0)->codeArea(), kVersion);
            QCOMPARE(in.status(), QDataStream::Ok);
            QVERIFY(in.atEnd());
        }
        QByteArray zero;
        {
            QDataStream out(&zero, QIODevice::WriteOnly);
            writeCodeArea(out, f->item(0)->codeArea());
        }
        QCOMPARE(zero, five);
        QCOMPARE(f->item(0)->codeArea()->rowCount(), 2);
        QCOMPARE(f->item(0)->height(), f->item(5)->height());
        QString why;
        QVERIFY2(placedInOrder(*f, &why), qPrintable(why));

        QByteArray one;
        {
            QDataStream out(&one, QIODevice::WriteOnly);
            writeCodeArea(out, f->item(1)->codeArea());
        }
        QByteArray tooMany = five;
        {
            QDataStream patch(&tooMany, QIODevice::ReadWrite);
            qint32 height = 0;
            QString text;
            patch >> height >> text;
            patch << qint32(fbbody::kMaxRows + 1);
        }
        for (const QByteArray &bad : {five.left(five.size() - 3), tooMany, QByteArray()}) {
            QDataStream in(bad);
            readCodeArea(in, f->item(1)->codeArea(), kVersion);
            QVERIFY(in.status() != QDataStream::Ok);
            QByteArray after;
            QDataStream out(&after, QIODevice::WriteOnly);
            writeCodeArea(out, f->item(1)->codeArea());
            QCOMPARE(after, one);
        }
    }

    // One network per drawing kind (line, contact, coil, box, small box, call box), each
    // painted by the window and kept as fb-drawing-kind<N>.png beside the test program.
    void screenshotPerDrawingKind()
    {
        fbContentFrame *f = openedFrame();
        QVERIFY(f);
        insModule *ins = insModule::instance();
        QStringList kept;
        for (int kind = 0; kind <= 5; ++kind) {
            const instructionDefinition *found = nullptr;
            for (const instructionDefinition *d : ins->definitions())
                if (d->displayType() == kind && (kind == 5 || d->typeCode() != 120)) {
                    found = d;
                    break;
                }
            if (!found)
                continue;
            const int network = 10 + kind;
            fbCodeArea *area = f->item(network)->codeArea();
            instructionBaseClass *e =
                ins->createPlaceholderElement(const_cast<instructionDefinition *>(found));
            QVERIFY(e);
            if (CodeAreaModel::spanOf(e) > area->rowCount())
                area->appendRows(CodeAreaModel::spanOf(e) - area->rowCount());
            area->cellAt(0, 1)->setElement(e);
            f->setCurrentFocusPos(network + 1, 0, 1);
            const QImage shot = area->viewport()->grab().toImage();
            QVERIFY(!shot.isNull());
            const QString name = QStringLiteral("fb-drawing-kind%1.png").arg(kind);
            QVERIFY(shot.save(name));
            kept << name;
        }
        // Every kind the catalogue has is drawn; the RZ50 catalogue has the first four.
        QVERIFY2(kept.size() >= 4, qPrintable(kept.join(QLatin1Char(' '))));
    }
};

TV_TEST_CLASS(TestFbNetworkList)
#include "tst_fbnetworklist.moc"
