// The CAM table window inside the running program: a table inserted and opened from the
// project tree, edited through its key point table, property dialog, canvas and tappet
// table, and back the same after File > Save and reopening.
#include "../shell/shellfixture.h"
#include "camtree.h"

#include "accelerationview.h"
#include "actionfile.h"
#include "camdiagram.h"
#include "camwnd.h"
#include "keeppicture.h"
#include "mainwindow.h"
#include "middlewin.h"
#include "numbertext.h"
#include "pointtable.h"
#include "project.h"
#include "projecttreedock.h"
#include "projecttreeview.h"
#include "scriptedinteraction.h"
#include "tappetmarker.h"
#include "tappettable.h"
#include "temphome.h"
#include "testregistry.h"
#include "testtiming.h"
#include "writebudget.h"
#include "useraction.h"

#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QSplitter>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <qwt_plot.h>
#include <qwt_text.h>
#include <QTest>

namespace camwin {

// A right click in a widget, answered with the menu entry.
void contextEntry(QWidget *target, const QPoint &pos, const QString &entry,
                  tvtest::ScriptedInteraction &ui)
{
    ui.answerMenu(entry);
    QContextMenuEvent event(QContextMenuEvent::Mouse, pos, target->mapToGlobal(pos));
    QApplication::sendEvent(target, &event);
}

void typeCell(QTableWidget *t, int row, int column, const QString &text)
{
    t->setFocus();
    t->setCurrentCell(row, column);
    QTest::keyClick(t, Qt::Key_F2);
    QPointer<QLineEdit> editor;
    for (QLineEdit *e : t->viewport()->findChildren<QLineEdit *>())
        if (e->isVisible() && !qobject_cast<WTableItem *>(e->parentWidget()))
            editor = e;
    QVERIFY(editor);
    editor->selectAll();
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    TV_TRY_VERIFY(!editor || !editor->isVisible());
}

// Picks a combo-box entry of a delegate cell with the keyboard.
void chooseInCell(QTableWidget *t, int row, int column, const QString &text)
{
    t->setFocus();
    t->setCurrentCell(row, column);
    QTest::keyClick(t, Qt::Key_F2);
    QPointer<QComboBox> combo;
    for (QComboBox *c : t->viewport()->findChildren<QComboBox *>())
        if (c->isVisible())
            combo = c;
    QVERIFY(combo);
    const int target = combo->findText(text);
    QVERIFY(target >= 0);
    while (combo->currentIndex() != target)
        QTest::keyClick(combo, combo->currentIndex() < target ? Qt::Key_Down : Qt::Key_Up);
    QTest::keyClick(combo, Qt::Key_Return);
    TV_TRY_COMPARE(t->item(row, column)->text(), text);
}

void press(electronicCamDiagram *d, const QPoint &at)
{
    QTest::mousePress(d->canvas(), Qt::LeftButton, {}, at);
}

void drag(electronicCamDiagram *d, const QPoint &from, const QPoint &to, int steps = 4)
{
    press(d, from);
    for (int i = 1; i <= steps; ++i) {
        const QPoint p = from + (to - from) * i / steps;
        QMouseEvent move(QEvent::MouseMove, p, d->canvas()->mapToGlobal(p), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(d->canvas(), &move);
    }
    QTest::mouseRelease(d->canvas(), Qt::LeftButton, {}, to);
}

QList<QPointF> nodePositions(electronicCamDiagram *d)
{
    QList<QPointF> out;
    for (const _sMC_CamNode &n : d->model().nodes())
        out << QPointF(n.masterPos, n.slavePos);
    return out;
}

// Every setting and node field in full, tappets aside: two tables are the same when these
// texts are.
QString exactState(const CamModel &m)
{
    const auto d = [](double v) { return QString::number(v, 'g', 17); };
    QStringList out{d(m.masterMax),
                    d(m.slaveMin),
                    d(m.slaveMax),
                    d(m.pitch),
                    d(m.initialVelocity),
                    d(m.initialAcceleration),
                    d(m.cycleTime),
                    QString::number(m.masterUnit),
                    QString::number(m.slaveUnit)};
    for (const _sMC_CamNode &n : m.nodes().mid(1))
        out << QStringList{d(n.masterPos),
                           d(n.slavePos),
                           QString::number(n.curveType),
                           n.speedGiven ? d(n.speed) : QString("-"),
                           n.accelerationGiven ? d(n.acceleration) : QString("-"),
                           d(n.pitch)}
                   .join(',');
    return out.join(' ');
}

// A node file as Export Node writes one: the settings, then the segment lines.
QByteArray nodeFile(const QStringList &settings, const QStringList &nodes)
{
    const QStringList labels{"MasterMax",
                             "SlaveMin",
                             "MasterMax",
                             "Pitch",
                             "InitialVelocityCondition",
                             "InitialAccelerationCondition",
                             "MasterUnit",
                             "SlaveUnit",
                             "CycleTime"};
    QStringList lines{"CAM Chart"};
    for (int i = 0; i < 8; ++i)
        lines << labels.at(i) + "," + settings.at(i);
    lines << "TimeUnit,Second" << labels.at(8) + "," + settings.at(8) << "Segments";
    lines += nodes;
    return lines.join("\r\n").toUtf8();
}

} // namespace camwin

using namespace camwin;

class TestCamWindow : public QObject
{
    Q_OBJECT
    std::unique_ptr<shelltest::Shell> m_shell;
    QString m_path;

    // A tree entry of the table's item; a file dialog that follows gets path. The
    // messages shown on the way.
    QStringList treeEntry(const QString &item, const QString &entry, const QString &path)
    {
        MainWindow &w = m_shell->window();
        ProjectTreeView *view = w.projectTreeDock()->getTreeView();
        const QModelIndex at = treeIndex(w, item);
        if (!at.isValid())
            return {"no item " + item};
        tvtest::ScriptedInteraction ui;
        ui.answerMenu(entry);
        ui.answerText(path);
        view->setCurrentIndex(at);
        emit view->customContextMenuRequested(view->visualRect(at).center());
        if (ui.pendingAnswers() != 0)
            return {"unanswered " + entry};
        return ui.messageTexts();
    }

    camTableWnd *newTable()
    {
        MainWindow &w = m_shell->window();
        if (!insertTable(w))
            return nullptr;
        return openFromTree(w, QStringLiteral("ECAM_1(1)"));
    }

private slots:
    void initTestCase() { registerCamWindow(); }
    void cleanupTestCase() { MiddleWin::setWndFactory(WND_CAM, {}); }
    void init()
    {
        m_shell = std::make_unique<shelltest::Shell>();
        m_shell->window().resize(1280, 900);
        m_shell->window().show();
        m_path = m_shell->home().path("projects/Cams.tvp");
        QVERIFY(shelltest::makeProject(m_path, QString(), QStringLiteral("0"),
                                       QStringList{QStringLiteral("MAIN")},
                                       QStringLiteral("RZ50")));
        QVERIFY(m_shell->openThroughFileMenu(m_path));
    }
    void cleanup() { m_shell.reset(); }

    // Insert Row halves the segment, a slave position beyond the range is clamped, a new
    // CAM ID retitles window and tree item, and all of it comes back from the file.
    void keyPointsAndPropertySavedAndReopened()
    {
        MainWindow &w = m_shell->window();
        camTableWnd *c = newTable();
        QVERIFY(c);
        PointTable *points = c->tabs()->pointTable();
        QTableWidget *t = points->table();
        QCOMPARE(t->rowCount(), 2);
        QCOMPARE(t->item(1, 0)->text(), QStringLiteral("360.0000"));

        tvtest::ScriptedInteraction ui;
        t->setCurrentCell(1, 0);
        contextEntry(t->viewport(), t->visualItemRect(t->item(1, 0)).center(),
                     QStringLiteral("Insert Row"), ui);
        QCOMPARE(t->rowCount(), 3);
        // The new point keeps its short form through the diagram's refill.
        QCOMPARE(t->item(1, 0)->text(), QStringLiteral("180"));
        QCOMPARE(t->item(2, 0)->text(), QStringLiteral("360.0000"));
        QCOMPARE(points->nodeList().size(), 2);
        QCOMPARE(points->nodeList().at(0).masterPos, 180.0);
        QCOMPARE(nodePositions(c->diagram()), (QList<QPointF>{{0, 0}, {180, 0}, {360, 0}}));

        typeCell(t, 1, 1, QStringLiteral("400"));
        QCOMPARE(t->item(1, 1)->text(), QStringLiteral("360"));
        QCOMPARE(c->diagram()->model().nodes().at(1).slavePos, 360.0);

        // A master position beyond its neighbour is put back.
        typeCell(t, 1, 0, QStringLiteral("500"));
        QCOMPARE(c->diagram()->model().nodes().at(1).masterPos, 180.0);

        ui.answerMenu(QStringLiteral("Property"));
        ui.answerDialog([](QDialog *d) {
            auto *combo = d->findChild<QComboBox *>();
            combo->setFocus();
            while (combo->currentText() != QLatin1String("5"))
                QTest::keyClick(combo, Qt::Key_Down);
            for (QPushButton *b : d->findChildren<QPushButton *>())
                if (b->text() == QLatin1String("Confirm"))
                    b->click();
            return d->result();
        });
        QWidget *canvas = c->diagram()->canvas();
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(20, 20),
                                canvas->mapToGlobal(QPoint(20, 20)));
        QApplication::sendEvent(canvas, &event);
        QCOMPARE(ui.pendingAnswers(), 0);
        QCOMPARE(c->windowTitle(), QStringLiteral("ECAM_1(5)"));
        QCOMPARE(c->getWndName(), QStringLiteral("ECAM_1(5)"));
        QVERIFY(treeIndex(w, QStringLiteral("ECAM_1(5)")).isValid());
        QVERIFY(!treeIndex(w, QStringLiteral("ECAM_1(1)")).isValid());
        QCOMPARE(c->diagram()->camTableId(), 5);

        TV_TRIGGER(w.actionFile()->saveAction());
        TV_TRIGGER(w.actionFile()->closeAction());
        QVERIFY(m_shell->openThroughFileMenu(m_path));
        camTableWnd *back = openFromTree(w, QStringLiteral("ECAM_1(5)"));
        QVERIFY(back);
        QCOMPARE(back->diagram()->camTableId(), 5);
        QCOMPARE(nodePositions(back->diagram()), (QList<QPointF>{{0, 0}, {180, 360}, {360, 0}}));
        QCOMPARE(back->tabs()->pointTable()->table()->item(1, 1)->text(),
                 QStringLiteral("360.0000"));
    }

    // A master position typed into the tappet table keeps every digit it has in single
    // precision: in the cell, through an edit left unchanged (the editor opened on the cell
    // and Return), through File > Save and reopening, and in the PLC Write data.
    void typedTappetKeepsEveryDigit_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("7 digits") << "123.4567";
        // Away from the curve's points (a tappet within 0.05 of one goes onto it).
        QTest::newRow("8 digits") << "200.12345";
        QTest::newRow("below 1") << "0.7654321";
        QTest::newRow("9 digits") << "12.3456789";
    }
    void typedTappetKeepsEveryDigit()
    {
        QFETCH(QString, typed);
        const double held = double(typed.toFloat());
        const QString shown = tv::exactNumberText(typed.toFloat());
        MainWindow &w = m_shell->window();
        camTableWnd *c = newTable();
        QVERIFY(c);
        electronicCamDiagram *d = c->diagram();
        tvtest::ScriptedInteraction ui;
        contextEntry(d->canvas(), QPoint(20, 20), QStringLiteral("Add Tappet"), ui);
        press(d, d->canvasPoint(60, 0));
        QCOMPARE(d->model().tappets.size(), 1);
        TappetTable *tappets = c->tabs()->tappetTable();
        QTabBar *bar = c->tabs()->tabs()->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(3).center());
        TV_TRY_VERIFY(tappets->isVisible());
        QTableWidget *t = tappets->table();
        typeCell(t, 0, 0, typed);
        QCOMPARE(d->model().tappets.at(0).masterPos, held);
        QCOMPARE(t->item(0, 0)->text(), shown);
        // The editor opened on what the cell shows and closed with Return.
        t->setFocus();
        t->setCurrentCell(0, 0);
        QTest::keyClick(t, Qt::Key_F2);
        QPointer<QLineEdit> editor;
        for (QLineEdit *e : t->viewport()->findChildren<QLineEdit *>())
            if (e->isVisible())
                editor = e;
        QVERIFY(editor);
        QTest::keyClick(editor, Qt::Key_Return);
        // The view deletes a closed editor later: gone or hidden, it is closed.
        TV_TRY_VERIFY(!editor || !editor->isVisible());
        QCOMPARE(QString::number(d->model().tappets.at(0).masterPos, 'g', 17),
                 QString::number(held, 'g', 17));

        TV_TRIGGER(w.actionFile()->saveAction());
        TV_TRIGGER(w.actionFile()->closeAction());
        QVERIFY(m_shell->openThroughFileMenu(m_path));
        camTableWnd *back = openFromTree(w, QStringLiteral("ECAM_1(1)"));
        QVERIFY(back);
        QCOMPARE(back->diagram()->model().tappets.size(), 1);
        QCOMPARE(QString::number(back->diagram()->model().tappets.at(0).masterPos, 'g', 17),
                 QString::number(held, 'g', 17));
        QCOMPARE(back->tabs()->tappetTable()->table()->item(0, 0)->text(), shown);
        QStringList data;
        back->diagram()->model().camTappetData(data);
        QCOMPARE(data.size(), 5);
        QCOMPARE(data.at(3), shown);
    }

    // A pitch of 7 significant digits typed into the property dialog is the pitch of a
    // row inserted after File > Save and reopening, as of the rows before it.
    void reopenedPitchKeepsEveryDigit()
    {
        MainWindow &w = m_shell->window();
        camTableWnd *c = newTable();
        QVERIFY(c);
        tvtest::ScriptedInteraction ui;
        ui.answerMenu(QStringLiteral("Property"));
        ui.answerDialog([](QDialog *d) {
            const QList<QLineEdit *> edits = d->findChildren<QLineEdit *>();
            // Master minimum, master maximum, pitch, ...
            edits.at(2)->selectAll();
            QTest::keyClicks(edits.at(2), QStringLiteral("0.1234567"));
            for (QPushButton *b : d->findChildren<QPushButton *>())
                if (b->text() == QLatin1String("Confirm"))
                    b->click();
            return d->result();
        });
        QWidget *canvas = c->diagram()->canvas();
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(20, 20),
                                canvas->mapToGlobal(QPoint(20, 20)));
        QApplication::sendEvent(canvas, &event);
        QCOMPARE(ui.pendingAnswers(), 0);
        QCOMPARE(c->diagram()->model().nodes().last().pitch, 0.1234567);

        TV_TRIGGER(w.actionFile()->saveAction());
        TV_TRIGGER(w.actionFile()->closeAction());
        QVERIFY(m_shell->openThroughFileMenu(m_path));
        camTableWnd *back = openFromTree(w, QStringLiteral("ECAM_1(1)"));
        QVERIFY(back);
        QTableWidget *t = back->tabs()->pointTable()->table();
        t->setCurrentCell(1, 0);
        contextEntry(t->viewport(), t->visualItemRect(t->item(1, 0)).center(),
                     QStringLiteral("Insert Row"), ui);
        const QList<_sMC_CamNode> nodes = back->diagram()->model().nodes();
        QCOMPARE(nodes.size(), 3);
        for (int k = 1; k < nodes.size(); ++k)
            QCOMPARE(QString::number(nodes.at(k).pitch, 'g', 17),
                     QString::number(0.1234567, 'g', 17));
    }

    // Nodes closer than the four decimals the key point table shows: a row inserted
    // between them lies between them, and a master position typed between what the
    // cell shows and the node's own is refused as before the node.
    void keyPointTableOrdersByTheNodesHeld()
    {
        MainWindow &w = m_shell->window();
        QVERIFY(insertTable(w));
        camTableWnd *c = openFromTree(w, QStringLiteral("ECAM_1(1)"));
        QVERIFY(c);
        const QString in = m_shell->home().path("close.csv");
        {
            QFile f(in);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(nodeFile({"360", "0", "360", "1", "0", "0", "Millimeter", "Degree", "20"},
                             {"100.00004,10,,,StraightLine,1", "100.00008,20,,,StraightLine,1",
                              "360,0,,,StraightLine,1"}));
        }
        QCOMPARE(treeEntry("ECAM_1(1)", "Import Node", in), QStringList());
        const CamModel &m = c->diagram()->model();
        QCOMPARE(m.nodes().size(), 4);
        const auto inOrder = [&m] {
            for (int k = 1; k < m.nodes().size(); ++k)
                if (!(m.nodes().at(k - 1).masterPos < m.nodes().at(k).masterPos))
                    return false;
            return true;
        };
        QTableWidget *t = c->tabs()->pointTable()->table();
        QCOMPARE(t->item(1, 0)->text(), t->item(2, 0)->text().left(7) + "0"); // both 100.0000

        tvtest::ScriptedInteraction ui;
        t->setCurrentCell(1, 0);
        contextEntry(t->viewport(), t->visualItemRect(t->item(1, 0)).center(),
                     QStringLiteral("Insert Row"), ui);
        QCOMPARE(m.nodes().size(), 5);
        QVERIFY(inOrder());
        QCOMPARE(m.nodes().at(2).masterPos, (100.00004 + 100.00008) / 2);

        // Between the shown 100.0000 and the node's 100.00004: before it, so refused.
        const double kept = m.nodes().at(2).masterPos;
        typeCell(t, 2, 0, QStringLiteral("100.00002"));
        QCOMPARE(m.nodes().at(2).masterPos, kept);
        QVERIFY(inOrder());
    }

    // A node put by the mouse holds positions with more digits than its cells show: the
    // cells' editors opened and closed with Return, the text left as shown, move nothing.
    void keyPointEditLeftUnchangedMovesNothing()
    {
        camTableWnd *c = newTable();
        QVERIFY(c);
        electronicCamDiagram *d = c->diagram();
        tvtest::ScriptedInteraction ui;
        contextEntry(d->canvas(), QPoint(20, 20), QStringLiteral("Add Point"), ui);
        press(d, d->canvasPoint(120.3, 90.7));
        QCOMPARE(d->model().nodes().size(), 3);
        const QString before = exactState(d->model());
        const _sMC_CamNode n = d->model().nodes().at(1);
        // Positions a float does not hold (else the test could not tell).
        QVERIFY(double(float(n.masterPos)) != n.masterPos);
        QVERIFY(double(float(n.slavePos)) != n.slavePos);
        QTableWidget *t = c->tabs()->pointTable()->table();
        for (int column : {0, 1}) {
            const QString shown = t->item(1, column)->text();
            t->setFocus();
            t->setCurrentCell(1, column);
            QTest::keyClick(t, Qt::Key_F2);
            QPointer<QLineEdit> editor;
            for (QLineEdit *e : t->viewport()->findChildren<QLineEdit *>())
                if (e->isVisible() && !qobject_cast<WTableItem *>(e->parentWidget()))
                    editor = e;
            QVERIFY(editor);
            QCOMPARE(editor->text(), shown);
            QTest::keyClick(editor, Qt::Key_Return);
            TV_TRY_VERIFY(!editor || !editor->isVisible());
            QCOMPARE(exactState(d->model()), before);
        }
        // A text typed over it still counts, in single precision.
        typeCell(t, 1, 0, QStringLiteral("130.25"));
        QCOMPARE(d->model().nodes().at(1).masterPos, 130.25);

        // A speed typed with more digits than its edit shows, then the focus passing
        // through the edit: the speed stays as typed.
        chooseInCell(t, 1, 4, QStringLiteral("Three Multi-Order"));
        QCOMPARE(d->model().nodes().at(1).curveType, int(cam::Polynomic3));
        auto *speed = qobject_cast<WTableItem *>(t->cellWidget(1, 2));
        QVERIFY(speed);
        QTest::mouseClick(speed->checkBox(), Qt::LeftButton);
        TV_TRY_VERIFY(speed->valueEdit()->hasFocus());
        speed->valueEdit()->selectAll();
        QTest::keyClicks(speed->valueEdit(), QStringLiteral("2.123456"));
        QTest::keyClick(speed->valueEdit(), Qt::Key_Return);
        QVERIFY(d->model().nodes().at(1).speedGiven);
        QCOMPARE(d->model().nodes().at(1).speed, 2.123456);
        speed = qobject_cast<WTableItem *>(t->cellWidget(1, 2));
        QTest::mouseClick(speed->valueEdit(), Qt::LeftButton);
        TV_TRY_VERIFY(speed->valueEdit()->hasFocus());
        t->setFocus();
        TV_TRY_VERIFY(!speed->valueEdit()->hasFocus());
        QCOMPARE(QString::number(d->model().nodes().at(1).speed, 'g', 17),
                 QString::number(2.123456, 'g', 17));
    }

    // What the key point table offers but leaves as it was is no change of the project:
    // after File > Save the Save entry stays disabled and the cam stays the same, while a
    // real change in the same place still enables it.
    void keyPointTableUnchangedLeavesTheProjectSaved_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<bool>("changes");
        // The menu key opens the menu before any cell was made current.
        QTest::newRow("Delete Row, no current row") << "delete unnamed" << false;
        QTest::newRow("Delete Row of a middle point") << "delete middle" << true;
        QTest::newRow("section chosen again") << "same section" << false;
        QTest::newRow("another section") << "other section" << true;
        QTest::newRow("given speed, the focus passing") << "speed passing" << false;
        QTest::newRow("given speed retyped") << "speed typed" << true;
    }
    void keyPointTableUnchangedLeavesTheProjectSaved()
    {
        QFETCH(QString, step);
        QFETCH(bool, changes);
        MainWindow &w = m_shell->window();
        camTableWnd *c = newTable();
        QVERIFY(c);
        electronicCamDiagram *d = c->diagram();
        QTableWidget *t = c->tabs()->pointTable()->table();
        tvtest::ScriptedInteraction ui;
        const auto speedItem = [t] { return qobject_cast<WTableItem *>(t->cellWidget(1, 2)); };
        if (step != QLatin1String("delete unnamed")) {
            // A middle point, a Three Multi-Order section ending there, its speed given.
            t->setCurrentCell(1, 0);
            contextEntry(t->viewport(), t->visualItemRect(t->item(1, 0)).center(),
                         QStringLiteral("Insert Row"), ui);
            QCOMPARE(t->rowCount(), 3);
            chooseInCell(t, 1, 4, QStringLiteral("Three Multi-Order"));
            QVERIFY(speedItem());
            QTest::mouseClick(speedItem()->checkBox(), Qt::LeftButton);
            TV_TRY_VERIFY(speedItem()->valueEdit()->hasFocus());
            speedItem()->valueEdit()->selectAll();
            QTest::keyClicks(speedItem()->valueEdit(), QStringLiteral("2.5"));
            QTest::keyClick(speedItem()->valueEdit(), Qt::Key_Return);
            QVERIFY(d->model().nodes().at(1).speedGiven);
        }
        TV_TRIGGER(w.actionFile()->saveAction());
        QVERIFY(!w.actionFile()->saveAction()->isEnabled());
        const QString before = exactState(d->model());
        const int rows = t->rowCount();

        if (step.startsWith(QLatin1String("delete"))) {
            if (step == QLatin1String("delete unnamed")) {
                QCOMPARE(t->currentRow(), -1);
                t->setFocus();
            } else {
                t->setCurrentCell(1, 1);
            }
            // As the menu key sends it: at the current cell's place, the table's corner
            // when there is none.
            ui.answerMenu(QStringLiteral("Delete Row"));
            const QPoint at = t->visualRect(t->currentIndex()).center();
            QContextMenuEvent event(QContextMenuEvent::Keyboard, at, t->mapToGlobal(at));
            QApplication::sendEvent(t, &event);
            QCOMPARE(ui.pendingAnswers(), 0);
            QCOMPARE(ui.messageTexts(), QStringList());
            QCOMPARE(t->rowCount(), changes ? rows - 1 : rows);
        } else if (step.endsWith(QLatin1String("section"))) {
            chooseInCell(t, 1, 4,
                         changes ? QStringLiteral("Five Multi-Order")
                                 : QStringLiteral("Three Multi-Order"));
        } else {
            WTableItem *speed = speedItem();
            QVERIFY(speed);
            QTest::mouseClick(speed->valueEdit(), Qt::LeftButton);
            TV_TRY_VERIFY(speed->valueEdit()->hasFocus());
            if (changes) {
                speed->valueEdit()->selectAll();
                QTest::keyClicks(speed->valueEdit(), QStringLiteral("4.25"));
            }
            t->setFocus();
            TV_TRY_VERIFY(!speed->valueEdit()->hasFocus());
        }
        QCOMPARE(w.actionFile()->saveAction()->isEnabled(), changes);
        if (changes)
            QVERIFY(exactState(d->model()) != before);
        else
            QCOMPARE(exactState(d->model()), before);
    }

    // A language switch re-texts what the key point and tappet tables show of their
    // rows, not only their headers: the sections and the tappet actions read in the new
    // language, a section chosen then reaches the node, and the switch is no edit.
    void camTablesFollowTheLanguage()
    {
        MainWindow &w = m_shell->window();
        camTableWnd *c = newTable();
        QVERIFY(c);
        electronicCamDiagram *d = c->diagram();
        QTableWidget *t = c->tabs()->pointTable()->table();
        QTableWidget *tappets = c->tabs()->tappetTable()->table();
        tvtest::ScriptedInteraction ui;
        t->setCurrentCell(1, 0);
        contextEntry(t->viewport(), t->visualItemRect(t->item(1, 0)).center(),
                     QStringLiteral("Insert Row"), ui);
        chooseInCell(t, 1, 4, QStringLiteral("Three Multi-Order"));
        contextEntry(d->canvas(), QPoint(20, 20), QStringLiteral("Add Tappet"), ui);
        press(d, d->canvasPoint(60, 0));
        QCOMPARE(tappets->rowCount(), 1);
        QTabBar *bar = c->tabs()->tabs()->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(3).center());
        TV_TRY_VERIFY(tappets->isVisible());
        chooseInCell(tappets, 0, 2, QStringLiteral("Set"));
        chooseInCell(tappets, 0, 3, QStringLiteral("Negate"));
        TV_TRIGGER(w.actionFile()->saveAction());
        const QString before = exactState(d->model());
        const auto shown = [t, tappets] {
            return QStringList{t->item(1, 4)->text(), t->item(2, 4)->text(),
                               tappets->item(0, 2)->text(), tappets->item(0, 3)->text()};
        };
        QCOMPARE(shown(), (QStringList{"Three Multi-Order", "Line", "Set", "Negate"}));

        w.switchLanguage(1);
        TV_TRY_COMPARE(t->horizontalHeaderItem(4)->text(), QStringLiteral("区间"));
        QCOMPARE(shown(), (QStringList{"三次多项式", "直线", "置位", "取反"}));
        QVERIFY(!w.actionFile()->saveAction()->isEnabled());
        QCOMPARE(exactState(d->model()), before);
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(0).center());
        TV_TRY_VERIFY(t->isVisible());
        chooseInCell(t, 1, 4, QStringLiteral("五次多项式"));
        QCOMPARE(d->model().nodes().at(1).curveType, int(cam::Polynomic5));

        w.switchLanguage(0);
        TV_TRY_COMPARE(t->horizontalHeaderItem(4)->text(), QStringLiteral("Section"));
        QCOMPARE(shown(), (QStringList{"Five Multi-Order", "Line", "Set", "Negate"}));
    }

    // The diagram's axis titles name the units the cam holds: after an import, after the
    // project is opened again, and in the language switched to.
    void axisTitlesNameTheUnits()
    {
        MainWindow &w = m_shell->window();
        camTableWnd *c = newTable();
        QVERIFY(c);
        const QString in = m_shell->home().path("units.csv");
        {
            QFile f(in);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(nodeFile({"360", "0", "360", "1", "0", "0", "Degree", "Inch", "20"},
                             {"360,0,,,StraightLine,1"}));
        }
        QCOMPARE(treeEntry("ECAM_1(1)", "Import Node", in), QStringList());
        const auto titles = [](electronicCamDiagram *d) {
            auto *plot = d->findChild<QwtPlot *>();
            return plot ? QStringList{plot->axisTitle(QwtPlot::xBottom).text(),
                                      plot->axisTitle(QwtPlot::yLeft).text()}
                        : QStringList{"no plot"};
        };
        const QStringList english{"Spindle position(Degree)", "Slave position(Inch)"};
        QCOMPARE(titles(c->diagram()), english);
        const auto viewUnits = [](camTableWnd *c) {
            QStringList out;
            for (QwtPlot *plot : c->findChildren<QwtPlot *>())
                if (!plot->parentWidget() ||
                    !qobject_cast<electronicCamDiagram *>(plot->parentWidget()))
                    out << plot->axisTitle(QwtPlot::yLeft)
                               .text()
                               .section('(', 1)
                               .section('/', 0, 0);
            return out;
        };
        QCOMPARE(viewUnits(c), (QStringList{"Inch", "Inch"}));
        // The property dialog gives the initial speeds in the slave's unit.
        tvtest::ScriptedInteraction ui;
        QStringList units;
        ui.answerMenu(QStringLiteral("Property"));
        ui.answerDialog([&units](QDialog *d) {
            for (QLabel *l : d->findChildren<QLabel *>())
                if (l->text().contains('/'))
                    units << l->text();
            return int(QDialog::Rejected);
        });
        QWidget *canvas = c->diagram()->canvas();
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(20, 20),
                                canvas->mapToGlobal(QPoint(20, 20)));
        QApplication::sendEvent(canvas, &event);
        QCOMPARE(ui.pendingAnswers(), 0);
        QCOMPARE(units, (QStringList{"Inch/second", "Inch/second"}));

        TV_TRIGGER(w.actionFile()->saveAction());
        TV_TRIGGER(w.actionFile()->closeAction());
        QVERIFY(m_shell->openThroughFileMenu(m_path));
        c = openFromTree(w, QStringLiteral("ECAM_1(1)"));
        QVERIFY(c);
        QCOMPARE(titles(c->diagram()), english);
        QCOMPARE(viewUnits(c), (QStringList{"Inch", "Inch"}));

        w.switchLanguage(1);
        const auto zh = [](const char *text) {
            return QCoreApplication::translate("QObject", text);
        };
        TV_TRY_COMPARE(titles(c->diagram()),
                       (QStringList{zh("Spindle position") + "(" + zh("Degree") + ")",
                                    zh("Slave position") + "(" + zh("Inch") + ")"}));
        QVERIFY(titles(c->diagram()).at(0) != english.at(0));
        w.switchLanguage(0);
        TV_TRY_COMPARE(titles(c->diagram()), english);
    }

    // Add Point, Add Line and Add Tappet by canvas clicks; drags of a middle node and of
    // the end node; "Negate" in the tappet table's Reverse column.
    void canvasEditsAndTappets()
    {
        camTableWnd *c = newTable();
        QVERIFY(c);
        electronicCamDiagram *d = c->diagram();
        QWidget *canvas = d->canvas();
        tvtest::ScriptedInteraction ui;

        contextEntry(canvas, QPoint(20, 20), QStringLiteral("Add Point"), ui);
        QCOMPARE(d->addMode(), 0);
        press(d, d->canvasPoint(120, 90));
        QCOMPARE(d->addMode(), -1);
        QCOMPARE(d->model().nodes().size(), 3);
        const QPointF added(d->model().nodes().at(1).masterPos, d->model().nodes().at(1).slavePos);
        QVERIFY2(qAbs(added.x() - 120) < 3 && qAbs(added.y() - 90) < 3,
                 qPrintable(QStringLiteral("%1,%2").arg(added.x()).arg(added.y())));

        contextEntry(canvas, QPoint(20, 20), QStringLiteral("Add Line"), ui);
        press(d, d->canvasPoint(240, 180));
        QCOMPARE(d->model().nodes().size(), 5);
        QCOMPARE(d->model().nodes().at(3).masterPos - d->model().nodes().at(2).masterPos, 10.0);
        QCOMPARE(d->model().nodes().at(3).slavePos, d->model().nodes().at(2).slavePos);

        // The middle node follows the mouse; the end node only upward.
        drag(d, d->canvasPoint(added.x(), added.y()), d->canvasPoint(150, 200));
        const _sMC_CamNode moved = d->model().nodes().at(1);
        QVERIFY2(qAbs(moved.masterPos - 150) < 3 && qAbs(moved.slavePos - 200) < 3,
                 qPrintable(QStringLiteral("%1,%2").arg(moved.masterPos).arg(moved.slavePos)));
        drag(d, d->canvasPoint(360, 0), d->canvasPoint(300, 100));
        QCOMPARE(d->model().nodes().last().masterPos, 360.0);
        QVERIFY(qAbs(d->model().nodes().last().slavePos - 100) < 3);
        // Not within 1.0 of a neighbour: the node stays.
        const QList<QPointF> before = nodePositions(d);
        drag(d, d->canvasPoint(moved.masterPos, moved.slavePos), d->canvasPoint(239.5, 200), 1);
        QCOMPARE(nodePositions(d), before);

        for (double master : {60.0, 330.0}) {
            contextEntry(canvas, QPoint(20, 20), QStringLiteral("Add Tappet"), ui);
            press(d, d->canvasPoint(master, 0));
        }
        QCOMPARE(d->markerCount(), 2);
        TappetTable *tappets = c->tabs()->tappetTable();
        QCOMPARE(tappets->table()->rowCount(), 2);
        QTabBar *bar = c->tabs()->tabs()->tabBar();
        QCOMPARE(bar->tabText(3), QStringLiteral("TappetTable"));
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(3).center());
        TV_TRY_VERIFY(tappets->isVisible());
        chooseInCell(tappets->table(), 0, 3, QStringLiteral("Negate"));
        QCOMPARE(d->model().tappets.at(0).reverseAction, 3);
        QCOMPARE(d->marker(0)->reverseAction, 3);
        chooseInCell(tappets->table(), 0, 2, QStringLiteral("Set"));
        QCOMPARE(d->model().tappets.at(0).forwardAction, 1);
        // A dwell whose end would pass the next node (the last one, at 360) is refused with
        // a word and stays pending; the nodes keep their order.
        {
            const QList<QPointF> kept = nodePositions(d);
            ui.clear();
            contextEntry(canvas, QPoint(20, 20), QStringLiteral("Add Line"), ui);
            ui.answerButton(QMessageBox::Yes);
            press(d, d->canvasPoint(355, 100));
            QCOMPARE(ui.messageTexts().size(), 1);
            QVERIFY2(ui.messageTexts().first().startsWith(
                         QStringLiteral("There is no room for a dwell line here")),
                     qPrintable(ui.messageTexts().first()));
            QCOMPARE(nodePositions(d), kept);
            QCOMPARE(d->addMode(), 2);
            press(d, d->canvasPoint(300, 100));
            QCOMPARE(d->addMode(), -1);
            QCOMPARE(d->model().nodes().size(), 7);
            for (int k = 1; k < d->model().nodes().size(); ++k)
                QVERIFY(d->model().nodes().at(k - 1).masterPos <
                        d->model().nodes().at(k).masterPos);
        }
    }

    // Three segments and two tappets drawn by canvas clicks, kept as cam-window.png beside
    // the test program (and, for the user guide, the main window as cam-table.png).
    void screenshotThreeSegmentsTwoTappets()
    {
        camTableWnd *c = newTable();
        QVERIFY(c);
        electronicCamDiagram *d = c->diagram();
        QWidget *canvas = d->canvas();
        tvtest::ScriptedInteraction ui;
        for (const QPointF &p : {QPointF(120, 200), QPointF(240, 300)}) {
            contextEntry(canvas, QPoint(20, 20), QStringLiteral("Add Point"), ui);
            press(d, d->canvasPoint(p.x(), p.y()));
        }
        for (double master : {60.0, 300.0}) {
            contextEntry(canvas, QPoint(20, 20), QStringLiteral("Add Tappet"), ui);
            press(d, d->canvasPoint(master, 0));
        }
        QCOMPARE(d->model().nodes().size(), 4);
        QCOMPARE(d->markerCount(), 2);
        QCOMPARE(c->tabs()->pointTable()->table()->rowCount(), 4);
        const QImage shot = c->grab().toImage();
        // Both tappet squares are on the picture: 7 x 7 green inside each.
        int green = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                green += shot.pixelColor(x, y) == QColor(Qt::green);
        QVERIFY2(green >= 2 * 49, qPrintable(QString::number(green)));
        const QString file =
            QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("cam-window.png"));
        QVERIFY(shot.save(file));
        QCOMPARE(QImage(file).size(), shot.size());
        tvtest::keepPicture(&m_shell->window(), QStringLiteral("cam-table"));
    }

    // The splitter keeps the size of the area the maximized window fills.
    void splitterFillsTheArea()
    {
        camTableWnd *c = newTable();
        QVERIFY(c);
        QWidget *area = c->parentWidget();
        QVERIFY(area);
        TV_TRY_COMPARE(c->splitter()->size(), area->size());
        const QSize before = area->size();
        m_shell->window().resize(1000, 700);
        TV_TRY_VERIFY(area->size() != before);
        TV_TRY_COMPARE(c->splitter()->size(), area->size());
        QCOMPARE(c->splitter()->minimumSize(), c->splitter()->maximumSize());
    }

    // Export Node and Export Curve from the table's tree item on a full disk: the file
    // they would replace stays and the user is told why; with room the export lands.
    void exportsOnAFullDisk_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QByteArray>("secondLine");
        QTest::newRow("Export Node") << QString("Export Node") << QByteArray("MasterMax,");
        QTest::newRow("Export Curve") << QString("Export Curve") << QByteArray("0,0\r");
    }
    void exportsOnAFullDisk()
    {
        QFETCH(QString, entry);
        QFETCH(QByteArray, secondLine);
        QVERIFY(newTable());
        MainWindow &w = m_shell->window();
        ProjectTreeView *view = w.projectTreeDock()->getTreeView();
        const QString path = m_shell->home().path("exports/cam.csv");
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("old");
        }
        const auto exportFromTree = [&](tvtest::ScriptedInteraction &ui) {
            const QModelIndex at = treeIndex(w, QStringLiteral("ECAM_1(1)"));
            QVERIFY(at.isValid());
            ui.answerMenu(entry);
            ui.answerText(path);
            view->setCurrentIndex(at);
            emit view->customContextMenuRequested(view->visualRect(at).center());
            QCOMPARE(ui.pendingAnswers(), 0);
        };
        const auto bytes = [&path] {
            QFile f(path);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        {
            tvtest::ScriptedInteraction ui;
            {
                tvtest::WriteBudget budget(16);
                exportFromTree(ui);
            }
            QCOMPARE(bytes(), QByteArray("old"));
            QCOMPARE(ui.messageTexts().size(), 1);
            QVERIFY2(tvtest::WriteBudget::saysFull(ui.messageTexts().first(), path),
                     qPrintable(ui.messageTexts().first()));
            QCOMPARE(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files | QDir::Hidden),
                     QStringList{"cam.csv"});
        }
        tvtest::ScriptedInteraction ui;
        exportFromTree(ui);
        QVERIFY(ui.messageTexts().isEmpty());
        const QList<QByteArray> lines = bytes().split('\n');
        QCOMPARE(lines.value(0), QByteArray("CAM Chart\r"));
        QVERIFY2(lines.value(1).startsWith(secondLine), lines.value(1).constData());
    }

    // Import Node takes a node file under the rules typed values keep: a file that
    // breaks one is refused with the reason and the table stays as it was; a good one
    // is taken whole, saves and comes back.
    void importedNodesKeepTheEditorsRules_data()
    {
        QTest::addColumn<QStringList>("settings"); // MasterMax, SlaveMin, SlaveMax, Pitch,
                                                   // velocity, acceleration, units, cycle
        QTest::addColumn<QStringList>("nodes");
        QTest::addColumn<QString>("reason"); // empty: taken
        const QStringList good{"720", "0", "360", "2", "0", "0", "Millimeter", "Degree", "12"};
        const QStringList goodNodes{"180,90,,,Polynomic3,2", "720,0,,,StraightLine,2"};
        const auto with = [&good](int i, const QString &v) {
            QStringList s = good;
            s[i] = v;
            return s;
        };
        QTest::newRow("good") << good << goodNodes << QString();
        QTest::newRow("master max nan")
            << with(0, "nan") << goodNodes << "A setting is not a finite number.";
        QTest::newRow("master max inf")
            << with(0, "inf") << goodNodes << "A setting is not a finite number.";
        QTest::newRow("master max negative")
            << with(0, "-720") << goodNodes
            << "The master maximum -720 is not within 0..2147483647.";
        QTest::newRow("master max no number")
            << with(0, "abc") << goodNodes << "Line 2: \"abc\" is not a number.";
        QTest::newRow("pitch 0") << with(3, "0") << goodNodes << "The pitch 0 is not above 0.";
        QTest::newRow("negative cycle time")
            << with(8, "-5") << goodNodes << "The cycle time -5 is not above 0.";
        QTest::newRow("unknown unit")
            << with(6, "Furlong") << goodNodes
            << "Line 8: \"Furlong\" is not a unit (Millimeter, Degree, Inch, Pulse).";
        QTest::newRow("nodes out of order")
            << good
            << QStringList{"300,90,,,Polynomic3,2", "200,0,,,StraightLine,2", goodNodes.last()}
            << "Key node 2: the master position 200 is not after 300 and before the master "
               "maximum 720 (where the last node is).";
        QTest::newRow("two nodes at one master position")
            << good
            << QStringList{"10,90,,,Polynomic3,2", "10,0,,,StraightLine,2", goodNodes.last()}
            << "Key node 2: the master position 10 is not after 10 and before the master "
               "maximum 720 (where the last node is).";
        QTest::newRow("two close nodes, every digit named")
            << good
            << QStringList{"100.0000001,90,,,Polynomic3,2", "100,0,,,StraightLine,2",
                           goodNodes.last()}
            << "Key node 2: the master position 100 is not after 100.0000001 and before the "
               "master maximum 720 (where the last node is).";
        QTest::newRow("node past the master range")
            << good << QStringList{"180,90,,,Polynomic3,2", "900,0,,,StraightLine,2"}
            << "Key node 2: the master position 900 is not after 180 and before the master "
               "maximum 720 (where the last node is).";
        QTest::newRow("slave beyond its range")
            << good << QStringList{"180,400,,,Polynomic3,2", goodNodes.last()}
            << "Key node 1: the slave position 400 is not within 0..360.";
        QTest::newRow("no nodes") << good << QStringList() << "There is no key node.";
        QStringList many;
        for (int k = 1; k <= 128; ++k)
            many << QStringLiteral("%1,0,,,StraightLine,2").arg(k * 720.0 / 128);
        QTest::newRow("129 key nodes")
            << good << many
            << "There are 128 key nodes after the start node: a cam holds at most 128 key nodes, "
               "the start node included.";
        // Lines it cannot read are refused, naming the line, never skipped or read as 0.
        QTest::newRow("missing field")
            << good << QStringList{"180,90,,Polynomic3,2", goodNodes.last()}
            << "Line 13: a key node line has six fields: master, slave, speed, acceleration, "
               "curve, pitch.";
        QTest::newRow("field past the six")
            << good << QStringList{"180,90,,,Polynomic3,2,7", goodNodes.last()}
            << "Line 13: a key node line has six fields: master, slave, speed, acceleration, "
               "curve, pitch.";
        QTest::newRow("slave no number")
            << good << QStringList{"180,abc,,,Polynomic3,2", goodNodes.last()}
            << "Line 13: \"abc\" is not a number.";
        QTest::newRow("speed no number")
            << good << QStringList{goodNodes.first(), "720,0,fast,,StraightLine,2"}
            << "Line 14: \"fast\" is not a number.";
        QTest::newRow("unknown curve")
            << good << QStringList{"180,90,,,Spline,2", goodNodes.last()}
            << "Line 13: \"Spline\" is not a curve type (StraightLine, Polynomic3, Polynomic5).";
        QTest::newRow("setting without value")
            << with(3, "") << goodNodes << "Line 5: \"\" is not a number.";
        // Values the rules above let through but whose curve the controller cannot run.
        QStringList huge = good;
        huge[1] = "-1.7e308";
        huge[2] = "1.7e308";
        QTest::newRow("slave range of the largest doubles, fifth order")
            << huge << QStringList{"180,1.7e308,,,Polynomic5,2", "720,-1.7e308,,,Polynomic5,2"}
            << "Point 1 of the curve is not a finite number.";
        QTest::newRow("pitch 1e-9")
            << with(3, "1e-9")
            << QStringList{"180,90,,,Polynomic3,1e-9", "720,0,,,StraightLine,1e-9"}
            << "The curve needs more than 102400 points: the pitch is too small for the master "
               "range.";
        // Step counts past what a float holds.
        for (const QString &tiny : {QStringLiteral("1e-37"), QStringLiteral("5e-324")})
            QTest::newRow(qPrintable("pitch " + tiny))
                << with(3, tiny)
                << QStringList{"180,90,,,Polynomic3," + tiny, "720,0,,,StraightLine," + tiny}
                << "The curve needs more than 102400 points: the pitch is too small for the "
                   "master range.";
    }
    void importedNodesKeepTheEditorsRules()
    {
        QFETCH(QStringList, settings);
        QFETCH(QStringList, nodes);
        QFETCH(QString, reason);
        camTableWnd *c = newTable();
        QVERIFY(c);
        MainWindow &w = m_shell->window();
        const QStringList labels{"MasterMax",
                                 "SlaveMin",
                                 "MasterMax",
                                 "Pitch",
                                 "InitialVelocityCondition",
                                 "InitialAccelerationCondition",
                                 "MasterUnit",
                                 "SlaveUnit",
                                 "CycleTime"};
        QStringList lines{"CAM Chart"};
        for (int i = 0; i < 8; ++i)
            lines << labels.at(i) + "," + settings.at(i);
        lines << "TimeUnit,Second" << labels.at(8) + "," + settings.at(8) << "Segments";
        lines += nodes;
        const QString path = m_shell->home().path("nodes.csv");
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(lines.join("\r\n").toUtf8() + "\r\n");
        }
        const CamModel &m = c->diagram()->model();
        QStringList before;
        m.keyNodeTexts(before);
        const QString settingsBefore = m.propertyText();

        tvtest::ScriptedInteraction ui;
        ProjectTreeView *view = w.projectTreeDock()->getTreeView();
        const QModelIndex at = treeIndex(w, QStringLiteral("ECAM_1(1)"));
        QVERIFY(at.isValid());
        ui.answerMenu(QStringLiteral("Import Node"));
        ui.answerText(path);
        view->setCurrentIndex(at);
        emit view->customContextMenuRequested(view->visualRect(at).center());
        QCOMPARE(ui.pendingAnswers(), 0);
        if (!reason.isEmpty()) {
            QCOMPARE(ui.messageTexts(),
                     QStringList{"Incorrect contents of imported files !\n" + reason});
            QStringList after;
            m.keyNodeTexts(after);
            QCOMPARE(after, before);
            QCOMPARE(m.propertyText(), settingsBefore);
            return;
        }
        QVERIFY(ui.messageTexts().isEmpty());
        QCOMPARE(m.propertyText(), QStringLiteral("720,0,360,2,0,0,0,1,12"));
        QCOMPARE(nodePositions(c->diagram()), (QList<QPointF>{{0, 0}, {180, 90}, {720, 0}}));
        w.setProjectModified();
        TV_TRIGGER(w.actionFile()->saveAction());
        TV_TRIGGER(w.actionFile()->closeAction());
        QVERIFY(m_shell->openThroughFileMenu(m_path));
        camTableWnd *back = openFromTree(w, QStringLiteral("ECAM_1(1)"));
        QVERIFY(back);
        QCOMPARE(back->diagram()->model().propertyText(), QStringLiteral("720,0,360,2,0,0,0,1,12"));
        QCOMPARE(nodePositions(back->diagram()), (QList<QPointF>{{0, 0}, {180, 90}, {720, 0}}));
    }

    // The Speed and Acceleration boxes show what the nodes say after every fill: a node
    // file that gives no speed where the table had one checked unchecks its box, so the
    // value the box still showed is not taken back into the node by the next edit.
    void filledBoxesFollowTheNodes()
    {
        camTableWnd *c = newTable();
        QVERIFY(c);
        const auto import = [this](const QString &node) {
            QStringList lines{"CAM Chart",
                              "MasterMax,720",
                              "SlaveMin,0",
                              "MasterMax,360",
                              "Pitch,2",
                              "InitialVelocityCondition,0",
                              "InitialAccelerationCondition,0",
                              "MasterUnit,Millimeter",
                              "SlaveUnit,Degree",
                              "TimeUnit,Second",
                              "CycleTime,12",
                              "Segments",
                              node,
                              "720,0,,,StraightLine,2"};
            const QString path = m_shell->home().path("nodes.csv");
            QFile f(path);
            if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
                return QStringList{"not written"};
            f.write(lines.join("\r\n").toUtf8() + "\r\n");
            f.close();
            return treeEntry(QStringLiteral("ECAM_1(1)"), QStringLiteral("Import Node"), path);
        };
        const CamModel &m = c->diagram()->model();
        QTableWidget *t = c->tabs()->pointTable()->table();
        const auto box = [t](int column) {
            auto *item = qobject_cast<WTableItem *>(t->cellWidget(1, column));
            return item ? item->checkBox() : nullptr;
        };

        QCOMPARE(import("180,90,5,7,Polynomic5,2"), QStringList());
        QVERIFY(m.nodes().at(1).speedGiven && m.nodes().at(1).accelerationGiven);
        QVERIFY(box(2) && box(2)->isChecked());
        QVERIFY(box(3) && box(3)->isChecked());

        QCOMPARE(import("180,90,,,Polynomic5,2"), QStringList());
        QVERIFY(!m.nodes().at(1).speedGiven && !m.nodes().at(1).accelerationGiven);
        QVERIFY(box(2) && !box(2)->isChecked());
        QVERIFY(box(3) && !box(3)->isChecked());
        auto *speed = qobject_cast<WTableItem *>(t->cellWidget(1, 2));
        QVERIFY(!speed->valueEdit()->isEnabled());

        // The focus passing through the fields gives no speed either.
        QTest::mouseClick(speed->valueEdit(), Qt::LeftButton);
        t->setFocus();
        QVERIFY(!m.nodes().at(1).speedGiven);
        // A box checked again by the user still gives its value.
        QTest::mouseClick(box(2), Qt::LeftButton);
        TV_TRY_VERIFY(speed->valueEdit()->hasFocus());
        speed->valueEdit()->selectAll();
        QTest::keyClicks(speed->valueEdit(), QStringLiteral("3.5"));
        QTest::keyClick(speed->valueEdit(), Qt::Key_Return);
        QVERIFY(m.nodes().at(1).speedGiven);
        QCOMPARE(m.nodes().at(1).speed, 3.5);
    }

    // Files at the edges Import Node takes: 127 key nodes after the start node (128 with
    // it, as many as the editor allows), values of more than six digits, no final line
    // break, a UTF-8 byte-order mark, cells padded by a spreadsheet. Export Node writes
    // the table back so that importing its file gives the same table to the last bit.
    void importNodeEdgesAndOwnExport_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("nodeCount");     // start node included
        QTest::addColumn<bool>("writeRefuses"); // PLC Write's check refuses the curve
        const QStringList good{"720", "0", "360", "2", "0", "0", "Millimeter", "Degree", "12"};
        QStringList many;
        for (int k = 1; k <= 127; ++k)
            many << QStringLiteral("%1,%2,,,StraightLine,2").arg(k * 720.0 / 127).arg(k % 7);
        QTest::newRow("128 nodes with the start node") << nodeFile(good, many) << 128 << false;
        const QStringList fine{"999999.9", "-0.1", "123456.789", "123.4567891", "0.1",
                               "-2.5e-7",  "Inch", "Pulse",      "7.000001"};
        const QStringList fineNodes{
            "1.23456789,99999.99,1.1,0.33333333333333331,Polynomic5,123.4567891",
            "333333.3,-0.05,,,StraightLine,123.4567891",
            "999999.9,100000.01,,,StraightLine,123.4567891"};
        QTest::newRow("more than six digits") << nodeFile(fine, fineNodes) << 4 << false;
        QByteArray crlf = nodeFile(good, {"180,90,,,Polynomic3,2", "720,0,,,StraightLine,2"});
        QTest::newRow("final line break") << crlf + "\r\n" << 3 << false;
        QTest::newRow("byte-order mark") << "\xEF\xBB\xBF" + crlf << 3 << false;
        QByteArray padded = crlf;
        padded.replace("\r\n", ",,,,\r\n");
        QTest::newRow("padded by a spreadsheet") << padded + ",,,," << 3 << false;
        // A curve the editor makes that swings past the slave range between its nodes (a
        // third order rise to the slave maximum with a given speed): the own export imports
        // again, and only PLC Write refuses it.
        QTest::newRow("third order past the slave maximum")
            << nodeFile(good, {"180,360,1000,,Polynomic3,2", "720,0,,,Polynomic3,2"}) << 3 << true;
    }
    void importNodeEdgesAndOwnExport()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, nodeCount);
        QFETCH(bool, writeRefuses);
        MainWindow &w = m_shell->window();
        QVERIFY(insertTable(w));
        QVERIFY(insertTable(w));
        camTableWnd *first = openFromTree(w, QStringLiteral("ECAM_1(1)"));
        QVERIFY(first);
        const QString in = m_shell->home().path("in.csv");
        {
            QFile f(in);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(file);
        }
        QStringList said = treeEntry("ECAM_1(1)", "Import Node", in);
        QCOMPARE(said, QStringList());
        const CamModel &m1 = first->diagram()->model();
        QCOMPARE(m1.nodes().size(), nodeCount);
        QCOMPARE(!m1.profileProblem().isEmpty(), writeRefuses);
        QCOMPARE(first->tabs()->pointTable()->table()->rowCount(), nodeCount);

        const QString out = m_shell->home().path("out.csv");
        QCOMPARE(treeEntry("ECAM_1(1)", "Export Node", out), QStringList());
        camTableWnd *second = openFromTree(w, QStringLiteral("ECAM_2(2)"));
        QVERIFY(second);
        QCOMPARE(treeEntry("ECAM_2(2)", "Import Node", out), QStringList());
        QCOMPARE(exactState(second->diagram()->model()), exactState(m1));
    }

    // An edit made in the tappet table alone is a change of the project: Save is enabled
    // and File > Save keeps it.
    void tappetTableEditIsAChangeOfTheProject_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::newRow("position typed") << "position";
        QTest::newRow("action chosen") << "action";
        QTest::newRow("reverse action chosen") << "reverse";
        QTest::newRow("row deleted") << "delete";
        QTest::newRow("editor closed unchanged") << "unchanged";
    }
    void tappetTableEditIsAChangeOfTheProject()
    {
        QFETCH(QString, edit);
        MainWindow &w = m_shell->window();
        camTableWnd *c = newTable();
        QVERIFY(c);
        electronicCamDiagram *d = c->diagram();
        tvtest::ScriptedInteraction ui;
        contextEntry(d->canvas(), QPoint(20, 20), QStringLiteral("Add Tappet"), ui);
        press(d, d->canvasPoint(60, 0));
        QCOMPARE(d->model().tappets.size(), 1);
        TV_TRIGGER(w.actionFile()->saveAction());
        QVERIFY(!w.actionFile()->saveAction()->isEnabled());
        TappetTable *tappets = c->tabs()->tappetTable();
        QTabBar *bar = c->tabs()->tabs()->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(3).center());
        TV_TRY_VERIFY(tappets->isVisible());
        QTableWidget *t = tappets->table();
        if (edit == QLatin1String("position")) {
            typeCell(t, 0, 0, QStringLiteral("75.5"));
            QCOMPARE(d->model().tappets.at(0).masterPos, 75.5);
        } else if (edit == QLatin1String("action")) {
            chooseInCell(t, 0, 2, QStringLiteral("Set"));
            QCOMPARE(int(d->model().tappets.at(0).forwardAction), 1);
        } else if (edit == QLatin1String("reverse")) {
            chooseInCell(t, 0, 3, QStringLiteral("Negate"));
            QCOMPARE(int(d->model().tappets.at(0).reverseAction), 3);
        } else if (edit == QLatin1String("delete")) {
            t->setCurrentCell(0, 0);
            contextEntry(t->viewport(), t->visualItemRect(t->item(0, 0)).center(),
                         QStringLiteral("Delete Row"), ui);
            QVERIFY(d->model().tappets.isEmpty());
        } else {
            t->setFocus();
            t->setCurrentCell(0, 0);
            QTest::keyClick(t, Qt::Key_F2);
            QPointer<QLineEdit> editor;
            for (QLineEdit *e : t->viewport()->findChildren<QLineEdit *>())
                if (e->isVisible())
                    editor = e;
            QVERIFY(editor);
            QTest::keyClick(editor, Qt::Key_Return);
            TV_TRY_VERIFY(!editor || !editor->isVisible());
            QVERIFY(!w.actionFile()->saveAction()->isEnabled());
            return;
        }
        QStringList edited;
        d->model().tappetTexts(edited);
        QVERIFY(w.actionFile()->saveAction()->isEnabled());
        TV_TRIGGER(w.actionFile()->saveAction());
        TV_TRIGGER(w.actionFile()->closeAction());
        QVERIFY(m_shell->openThroughFileMenu(m_path));
        camTableWnd *back = openFromTree(w, QStringLiteral("ECAM_1(1)"));
        QVERIFY(back);
        QStringList kept;
        back->diagram()->model().tappetTexts(kept);
        QCOMPARE(kept, edited);
    }

    // Key nodes from the controller beyond what a CAM table takes are not taken, and the
    // user is told which table kept what it had: the read is no success for it.
    void readNodesBeyondTheLimitAreSaid()
    {
        camTableWnd *c = newTable();
        QVERIFY(c);
        const QString before = exactState(c->diagram()->model());
        for (int count : {500, 499}) {
            QList<UploadedCamNode> nodes;
            for (int k = 1; k <= count; ++k) {
                UploadedCamNode n;
                n.curveCode = 1;
                n.masterPos = float(k);
                nodes << n;
            }
            tvtest::ScriptedInteraction ui;
            c->setCamNodes(nodes);
            if (count == 499) {
                QCOMPARE(ui.messageTexts(), QStringList());
                QCOMPARE(c->diagram()->model().nodes().size(), 500);
                continue;
            }
            QCOMPARE(ui.messageTexts(),
                     QStringList{"The CAM table ECAM_1(1) read from the controller holds 500 "
                                 "segments; a CAM table takes at most 499. The window keeps the "
                                 "table it showed."});
            QCOMPARE(exactState(c->diagram()->model()), before);
        }
    }

    // Import Node changes the project: Save is enabled and the imported table is what
    // File > Save keeps; a file refused or a dialog cancelled changes nothing.
    void importNodeIsAChangeOfTheProject_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("changes");
        const QStringList good{"360", "0", "360", "1", "0", "0", "Millimeter", "Degree", "20"};
        QTest::newRow("a node file")
            << nodeFile(good, {"90,45,,,StraightLine,1", "360,0,,,StraightLine,1"}) << true;
        QTest::newRow("a file refused") << QByteArray("no cam\r\n") << false;
        QTest::newRow("the dialog cancelled") << QByteArray() << false;
    }
    void importNodeIsAChangeOfTheProject()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, changes);
        MainWindow &w = m_shell->window();
        camTableWnd *c = newTable();
        QVERIFY(c);
        TV_TRIGGER(w.actionFile()->saveAction());
        QVERIFY(!w.actionFile()->saveAction()->isEnabled());
        const QString before = exactState(c->diagram()->model());
        QString in;
        if (!file.isEmpty()) {
            in = m_shell->home().path("in.csv");
            QFile f(in);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(file);
        }
        const QStringList said = treeEntry("ECAM_1(1)", "Import Node", in);
        QCOMPARE(said.isEmpty(), changes || in.isEmpty());
        QCOMPARE(w.actionFile()->saveAction()->isEnabled(), changes);
        if (!changes) {
            QCOMPARE(exactState(c->diagram()->model()), before);
            return;
        }
        const QString imported = exactState(c->diagram()->model());
        QVERIFY(imported != before);
        TV_TRIGGER(w.actionFile()->saveAction());
        TV_TRIGGER(w.actionFile()->closeAction());
        QVERIFY(m_shell->openThroughFileMenu(m_path));
        camTableWnd *back = openFromTree(w, QStringLiteral("ECAM_1(1)"));
        QVERIFY(back);
        QCOMPARE(exactState(back->diagram()->model()), imported);
    }

    // The editor's own tables export and import again unchanged: a row inserted under a
    // slave minimum above 0 starts inside the slave range, and a master maximum or slave
    // range that earlier nodes would not keep is refused by the property dialog, saying
    // why, with the table left as it was.
    void editorTablesExportAndImportUnchanged_data()
    {
        QTest::addColumn<QString>("slaveMin");  // typed into the property dialog
        QTest::addColumn<QString>("masterMax"); // typed into the property dialog
        QTest::addColumn<QString>("pitch");     // typed into the property dialog; empty: kept
        QTest::addColumn<QString>("refusal");   // empty: the dialog takes the values
        QTest::newRow("insert row under slave minimum 10") << "10"
                                                           << "360" << QString() << QString();
        QTest::newRow("master maximum below a node")
            << "0"
            << "100" << QString()
            << "Key node 1: the master position 180 is not after 0 and before the master "
               "maximum 100 (where the last node is).";
        QTest::newRow("slave minimum above a node")
            << "30"
            << "360" << QString() << "Key node 1: the slave position 20 is not within 30..360.";
        QTest::newRow("pitch too small for the range")
            << "0"
            << "360000000" << QString()
            << "The curve needs more than 102400 points: the pitch is too "
               "small for the master range.";
        // The nodes take the pitch typed: the curve is sampled at it, not at theirs.
        QTest::newRow("pitch typed too small for the range")
            << "0"
            << "360"
            << "0.001"
            << "The curve needs more than 102400 points: the pitch is too "
               "small for the master range.";
        // Step counts past what a float holds: refused, never a segment sampled to nothing.
        for (const char *tiny : {"1e-37", "5e-324"})
            QTest::newRow(qPrintable(QStringLiteral("pitch %1 typed").arg(tiny)))
                << "0"
                << "360" << tiny
                << "The curve needs more than 102400 points: the pitch is too "
                   "small for the master range.";
    }
    void editorTablesExportAndImportUnchanged()
    {
        QFETCH(QString, slaveMin);
        QFETCH(QString, masterMax);
        QFETCH(QString, pitch);
        QFETCH(QString, refusal);
        MainWindow &w = m_shell->window();
        QVERIFY(insertTable(w));
        QVERIFY(insertTable(w));
        camTableWnd *c = openFromTree(w, QStringLiteral("ECAM_1(1)"));
        QVERIFY(c);
        QTableWidget *t = c->tabs()->pointTable()->table();
        tvtest::ScriptedInteraction ui;
        // A point at 180 and the end point at slave 20.
        t->setCurrentCell(1, 0);
        contextEntry(t->viewport(), t->visualItemRect(t->item(1, 0)).center(),
                     QStringLiteral("Insert Row"), ui);
        QCOMPARE(t->rowCount(), 3);
        typeCell(t, 1, 1, QStringLiteral("20"));
        typeCell(t, 2, 1, QStringLiteral("20"));
        const QString before = exactState(c->diagram()->model());

        // The property dialog: slave minimum and master maximum typed, then Confirm.
        ui.answerMenu(QStringLiteral("Property"));
        ui.answerDialog([&](QDialog *d) {
            const QList<QLineEdit *> edits = d->findChildren<QLineEdit *>();
            // Master minimum, master maximum, pitch, slave minimum, slave maximum, ...
            edits.at(1)->selectAll();
            QTest::keyClicks(edits.at(1), masterMax);
            edits.at(3)->selectAll();
            QTest::keyClicks(edits.at(3), slaveMin);
            if (!pitch.isEmpty()) {
                edits.at(2)->selectAll();
                QTest::keyClicks(edits.at(2), pitch);
            }
            for (QPushButton *b : d->findChildren<QPushButton *>())
                if (b->text() == QLatin1String("Confirm"))
                    b->click();
            if (d->result() != QDialog::Accepted)
                d->reject(); // a refusal leaves the dialog open
            return d->result();
        });
        QWidget *canvas = c->diagram()->canvas();
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(20, 20),
                                canvas->mapToGlobal(QPoint(20, 20)));
        QApplication::sendEvent(canvas, &event);
        QCOMPARE(ui.pendingAnswers(), 0);
        if (!refusal.isEmpty()) {
            QCOMPARE(ui.messageTexts(), QStringList{refusal});
            QCOMPARE(exactState(c->diagram()->model()), before);
        } else {
            QVERIFY(ui.messageTexts().isEmpty());
            QCOMPARE(c->diagram()->model().slaveMin, slaveMin.toDouble());
            // A new row after the point at 180.
            t->setCurrentCell(1, 0);
            contextEntry(t->viewport(), t->visualItemRect(t->item(1, 0)).center(),
                         QStringLiteral("Insert Row"), ui);
            QCOMPARE(t->rowCount(), 4);
            QCOMPARE(c->diagram()->model().nodes().at(2).slavePos, slaveMin.toDouble());
        }

        const QString out = m_shell->home().path("own.csv");
        QCOMPARE(treeEntry("ECAM_1(1)", "Export Node", out), QStringList());
        camTableWnd *second = openFromTree(w, QStringLiteral("ECAM_2(2)"));
        QVERIFY(second);
        QCOMPARE(treeEntry("ECAM_2(2)", "Import Node", out), QStringList());
        QCOMPARE(exactState(second->diagram()->model()), exactState(c->diagram()->model()));
    }

    // A file the window cannot read is reported, shows the default table and stays on
    // the disk after a save.
    void refusedFileKept()
    {
        const QString work = project::instance()->workDir() + "/ECAM_1(1).cam";
        {
            QFile f(work);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(QByteArray::fromHex("aca12385000000"));
        }
        tvtest::ScriptedInteraction ui;
        ui.answerButton(QMessageBox::Ok);
        auto *c = new camTableWnd(QStringLiteral("ECAM_1(1)"), nullptr);
        QCOMPARE(ui.messageTexts().size(), 1);
        QVERIFY(ui.messageTexts().first().contains(QStringLiteral("kept as it is")));
        QVERIFY(!c->refusedError().isEmpty());
        QCOMPARE(c->diagram()->model().nodes().size(), 2);
        QVERIFY(c->saveWnd(project::instance()->workDir()));
        QFile f(work);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray::fromHex("aca12385000000"));
        delete c;
    }
};

TV_TEST_CLASS(TestCamWindow)
#include "tst_camwindow.moc"
