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

#include <QApplication>
#include <QCheckBox>
#include <QDataStream>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

namespace {

constexpr int kNetworks = 40;
const QString kVersion = QStringLiteral("1.0.5000");

QModelIndex findItem(const QAbstractItemModel *m, const QString &text,
                     const QModelIndex &parent = QModelIndex())
{
    for (int r = 0; r < m->rowCount(parent); ++r) {
        const QModelIndex i = m->index(r, 0, parent);
        if (i.data().toString() == text)
            return i;
        const QModelIndex inner = findItem(m, text, i);
        if (inner.isValid())
            return inner;
    }
    return {};
}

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
    QByteArray mainFile() const
    {
        using fbtest::Cell;
        fbtest::File file;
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
    bool openProject()
    {
        if (!shelltest::makeProject(m_path, QString(), QStringLiteral("0"), {"MAIN"},
                                    QStringLiteral("RZ50/60TD")))
            return false;
        return fbtest::addMember(m_path, QStringLiteral("MAIN.pgm"), mainFile()) &&
               m_shell->openThroughFileMenu(m_path);
    }
    fbProgramWnd *openMain()
    {
        ProjectTreeView &t = *window().projectTreeDock()->getTreeView();
        const QModelIndex at = findItem(t.model(), QStringLiteral("MAIN"));
        if (!at.isValid())
            return nullptr;
        t.expandAll();
        t.scrollTo(at);
        QTest::mouseDClick(t.viewport(), Qt::LeftButton, {}, t.visualRect(at).center());
        return qobject_cast<fbProgramWnd *>(
            window().middleWin()->findWnd(WND_FUNCTION_BLOCK, QStringLiteral("MAIN")));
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
        window().actionEdit()->deleteAction->trigger();
        QCOMPARE(f->networkCount(), kNetworks - 3);
        QCOMPARE(f->item(3)->titleText(), QStringLiteral("T6"));
        window().actionEdit()->undoAction->trigger();
        QCOMPARE(f->networkCount(), kNetworks);
        for (int i = 2; i <= 6; ++i)
            QCOMPARE(f->item(i)->titleText(), QStringLiteral("T%1").arg(i));
        QCOMPARE(f->item(5)->codeArea()->rowCount(), 2);
        QString why;
        QVERIFY2(placedInOrder(*f, &why), qPrintable(why));
        QCOMPARE(ui.messageTexts(), QStringList());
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
            window().actionFile()->saveAction()->trigger();
        }
        fbbody::Body saved;
        QVERIFY(fbbody::readBytes(shelltest::memberData(m_path, QStringLiteral("MAIN.pgm")),
                                  QStringLiteral("MAIN"), QString(), kVersion, saved)
                    .ok());
        QCOMPARE(int(saved.networks.size()), kNetworks);
        for (int i = 0; i < kNetworks; ++i)
            QCOMPARE(saved.networks[size_t(i)]->folded, i == 1);
        QCOMPARE(saved.networks[2]->note, QStringLiteral("first\nsecond\nthird"));

        window().actionFile()->closeAction()->trigger();
        QVERIFY(m_shell->openThroughFileMenu(m_path));
        fbProgramWnd *w = openMain();
        QVERIFY(w);
        QVERIFY(!w->contentFrame()->isNetworkFolded(1));
        QVERIFY(!w->contentFrame()->item(1)->isFolded());
        QVERIFY(w->contentFrame()->item(1)->codeArea()->isVisible());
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
