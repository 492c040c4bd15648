// The function-block window while the running program monitors the controller emulator:
// the values shown follow the emulator's memory, only the rows in view are polled, and
// 100 ms after the list was scrolled the rows then in view are. A screenshot is kept as
// fb-online.png beside the test program.
#include "../menus/menusfixture.h"
#include "fbfixtures.h"

#include "actiondebug.h"
#include "codeareapainter.h"
#include "communication.h"
#include "controller.h"
#include "fbcodearea.h"
#include "fbcontentframe.h"
#include "fblistitem.h"
#include "fbprogramwnd.h"
#include "insmodule.h"
#include "instructionbaseclass.h"
#include "instructiondefinition.h"
#include "mainwindow.h"
#include "middlewin.h"
#include "modelfixture.h"
#include "monitordock.h"
#include "projecttreedock.h"
#include "projecttreeview.h"
#include "temphome.h"
#include "testregistry.h"
#include "testtiming.h"
#include "vl408/vl408variable.h"
#include "useraction.h"

#include <QAction>
#include <QApplication>
#include <QDataStream>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

namespace {

constexpr int kNetworks = 40;

// The value texts the MOV box of a network shows.
QStringList movValues(fbContentFrame &f, int network)
{
    QStringList values;
    if (const codeAreaCell *cell = f.item(network)->codeArea()->cellAt(0, 1))
        if (const instructionBaseClass *e = cell->element())
            e->getMonitorValues(values);
    return values;
}

bool showsValue(fbContentFrame &f, int network, int value)
{
    return movValues(f, network).contains(QString::number(value));
}

QList<int> registersAsked(fbContentFrame &f)
{
    QList<VARIABLE> list;
    f.getMonitorList(list);
    QList<int> numbers;
    for (const VARIABLE &v : qAsConst(list))
        if (v.name == QLatin1String("D") && !numbers.contains(v.number))
            numbers << v.number;
    return numbers;
}

QString cellText(const QTableWidget *table, int row, int column)
{
    const QTableWidgetItem *item = table->item(row, column);
    return item ? item->text() : QString();
}

// Types into a cell as a user does: a click, the first key opens the editor, Return.
void typeInto(QTableWidget *table, int row, int column, const QString &text)
{
    const QModelIndex at = table->model()->index(row, column);
    table->scrollTo(at);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(at).center());
    table->setFocus();
    QTest::keyClick(table, text.at(0).toLatin1());
    QLineEdit *editor = nullptr;
    for (QLineEdit *e : table->viewport()->findChildren<QLineEdit *>())
        if (e->isVisible())
            editor = e;
    QVERIFY2(editor, "no cell editor");
    QTest::keyClicks(editor, text.mid(1));
    QTest::keyClick(editor, Qt::Key_Return);
    QPointer<QLineEdit> open(editor);
    TV_TRY_VERIFY(!open || !open->isVisible());
}

} // namespace

class TestFbOnline : public QObject
{
    Q_OBJECT
    qint32 m_mov = -1;
    QHash<QString, qint32> m_types;

    // Forty networks, network i a MOV K1 Di box in its second column.
    QByteArray mainFile() const
    {
        using fbtest::Cell;
        fbtest::File file;
        for (int i = 0; i < kNetworks; ++i) {
            fbtest::Net n;
            n.number = i + 1;
            QList<Cell> row;
            row << Cell()
                << Cell{0,
                        false,
                        m_mov,
                        {QStringLiteral("K1"), QStringLiteral("D%1").arg(i)},
                        QString()};
            n.rows = {row};
            file.networks << n;
        }
        return fbtest::scrambled(fbtest::plainStream(file));
    }

    // The main window shown with an RZ50/60TD project whose MAIN holds the one cell, MAIN
    // opened from the tree on the link to the emulator; null (with a failed check) else.
    fbProgramWnd *openOneCellMain(menustest::OnlineShell &online, const fbtest::Cell &cell)
    {
        MainWindow &w = online.window();
        w.resize(1280, 900);
        w.show();
        if (!QTest::qWaitForWindowExposed(&w))
            return nullptr;
        const QString path = online.shell().home().path("projects/Online.tvp");
        if (!shelltest::makeProject(path, QString(), QStringLiteral("0"), {"MAIN"},
                                    QStringLiteral("RZ50/60TD")))
            return nullptr;
        {
            fbtest::File file;
            fbtest::Net n;
            n.rows = {{cell}};
            file.networks << n;
            QFile out(path);
            if (!out.open(QIODevice::Append))
                return nullptr;
            QDataStream stream(&out);
            stream << QStringLiteral("MAIN.pgm") << fbtest::scrambled(fbtest::plainStream(file));
        }
        if (!online.shell().openThroughFileMenu(path))
            return nullptr;
        communication::instance()->setLinkType(4);
        QCoreApplication::processEvents();
        ProjectTreeView &tree = *w.projectTreeDock()->getTreeView();
        const QModelIndex main = fbtest::findTreeItem(tree.model(), QStringLiteral("MAIN"));
        if (!main.isValid())
            return nullptr;
        tree.expandAll();
        tree.scrollTo(main);
        QTest::mouseDClick(tree.viewport(), Qt::LeftButton, {}, tree.visualRect(main).center());
        auto *wnd = qobject_cast<fbProgramWnd *>(
            w.middleWin()->findWnd(WND_FUNCTION_BLOCK, QStringLiteral("MAIN")));
        if (!wnd || !QTest::qWaitFor([wnd] { return wnd->isVisible(); }, tvtest::waitMs()))
            return nullptr;
        return wnd;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(tvtest::loadShippedModel("RZ50"), "shipped workbooks not built in");
        m_mov = insModule::instance()->definitionByName(QStringLiteral("MOV"))->typeCode();
        for (const char *name : {"LDE>", "LDE<=", "OUT"})
            m_types.insert(
                QLatin1String(name),
                insModule::instance()->definitionByName(QLatin1String(name))->typeCode());
        tvtest::unloadModel();
        registerFbProgramWindow();
    }
    void cleanupTestCase() { MiddleWin::setWndFactory(WND_FUNCTION_BLOCK, {}); }

    void valuesFollowTheControllerInView()
    {
        menustest::OnlineShell online;
        tvemu::ControllerConfig cfg;
        cfg.model = QStringLiteral("RZ50");
        cfg.points = 60;
        cfg.running = true;
        online.controller().reset(cfg);
        for (int i = 0; i < kNetworks; ++i)
            online.controller().setDevice(QStringLiteral("D"), i, 1000 + i);

        MainWindow &w = online.window();
        w.resize(1280, 900);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const QString path = online.shell().home().path("projects/Online.tvp");
        QVERIFY(shelltest::makeProject(path, QString(), QStringLiteral("0"), {"MAIN"},
                                       QStringLiteral("RZ50/60TD")));
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::Append));
            QDataStream out(&file);
            out << QStringLiteral("MAIN.pgm") << mainFile();
        }
        QVERIFY(online.shell().openThroughFileMenu(path));
        communication::instance()->setLinkType(4);
        QCoreApplication::processEvents();

        ProjectTreeView &tree = *w.projectTreeDock()->getTreeView();
        const QModelIndex main = fbtest::findTreeItem(tree.model(), QStringLiteral("MAIN"));
        QVERIFY(main.isValid());
        tree.expandAll();
        tree.scrollTo(main);
        QTest::mouseDClick(tree.viewport(), Qt::LeftButton, {}, tree.visualRect(main).center());
        auto *wnd = qobject_cast<fbProgramWnd *>(
            w.middleWin()->findWnd(WND_FUNCTION_BLOCK, QStringLiteral("MAIN")));
        QVERIFY(wnd);
        TV_TRY_VERIFY(wnd->isVisible());
        fbContentFrame &f = *wnd->contentFrame();
        QCOMPARE(f.networkCount(), kNetworks);

        QVERIFY(online.enter(menustest::Online::Monitoring));
        TV_TRY_VERIFY(f.isMonitoring());
        // The rows in view are the ones asked for: the first networks, not the last.
        const QList<int> top = registersAsked(f);
        QVERIFY(!top.isEmpty());
        QCOMPARE(top.first(), 0);
        QVERIFY(top.size() < kNetworks / 2);
        QVERIFY(!top.contains(kNetworks - 1));
        QTRY_VERIFY_WITH_TIMEOUT(showsValue(f, 0, 1000), tvtest::scaledMs(15000));
        QTRY_VERIFY_WITH_TIMEOUT(showsValue(f, top.last(), 1000 + top.last()),
                                 tvtest::scaledMs(15000));
        // A network out of view is not polled: its box shows no value.
        QVERIFY(!showsValue(f, kNetworks - 1, 1000 + kNetworks - 1));

        // The values follow the controller's memory.
        online.controller().setDevice(QStringLiteral("D"), 0, 4321);
        QTRY_VERIFY_WITH_TIMEOUT(showsValue(f, 0, 4321), tvtest::scaledMs(15000));
        f.scrollArea()->viewport()->grab().save(QStringLiteral("fb-online.png"));

        // An element of the monitor dock, monitored beside the window.
        online.controller().setDevice(QStringLiteral("D"), 500, 321);
        TV_TRIGGER(w.actionDebug()->addToMonitorTableAction);
        MonitorDock *dock = w.monitorDock();
        typeInto(dock->table(), 0, MonitorDock::ElementColumn, QStringLiteral("D500"));
        QVERIFY(dock->monitorAction()->isEnabled());
        dock->monitorAction()->trigger(); // the dock's own button
        QVERIFY(dock->isMonitoring());
        QTRY_COMPARE_WITH_TIMEOUT(cellText(dock->table(), 0, MonitorDock::ValueColumn),
                                  QStringLiteral("321"), tvtest::scaledMs(15000));

        // A scroll pauses the polling; 100 ms after it the rows now in view are polled.
        QScrollBar *v = f.scrollArea()->verticalScrollBar();
        v->setValue(v->maximum());
        QVERIFY(f.scrollTimer()->isActive());
        QVERIFY(!f.monitorTimer()->isActive());
        QCOMPARE(f.scrollTimer()->interval(), 100);
        QTRY_VERIFY_WITH_TIMEOUT(f.monitorTimer()->isActive(), tvtest::scaledMs(5000));
        const QList<int> bottom = registersAsked(f);
        QVERIFY(bottom.contains(kNetworks - 1));
        QVERIFY(!bottom.contains(0));
        QTRY_VERIFY_WITH_TIMEOUT(showsValue(f, kNetworks - 1, 1000 + kNetworks - 1),
                                 tvtest::scaledMs(15000));
        // Network 0 is out of view now: the controller's change does not reach it.
        online.controller().setDevice(QStringLiteral("D"), 0, 77);
        online.controller().setDevice(QStringLiteral("D"), kNetworks - 1, 88);
        QTRY_VERIFY_WITH_TIMEOUT(showsValue(f, kNetworks - 1, 88), tvtest::scaledMs(15000));
        QVERIFY(!showsValue(f, 0, 77));
        // The dock's element is still polled with the rows now in view.
        online.controller().setDevice(QStringLiteral("D"), 500, 654);
        QTRY_COMPARE_WITH_TIMEOUT(cellText(dock->table(), 0, MonitorDock::ValueColumn),
                                  QStringLiteral("654"), tvtest::scaledMs(15000));

        w.actionDebug()->monitoringAction->setChecked(false);
        TV_TRY_VERIFY(!f.isMonitoring());
    }

    // A float comparison contact in the left column closes as its two float values
    // compare: D0 holds 2.5 and D2 1.5.
    void floatComparisonContacts_data()
    {
        QTest::addColumn<QString>("contact");
        QTest::addColumn<bool>("closed");
        QTest::newRow("2.5 > 1.5") << "LDE>" << true;
        QTest::newRow("2.5 <= 1.5") << "LDE<=" << false;
    }
    void floatComparisonContacts()
    {
        QFETCH(QString, contact);
        QFETCH(bool, closed);
        menustest::OnlineShell online;
        tvemu::ControllerConfig cfg;
        cfg.model = QStringLiteral("RZ50");
        cfg.points = 60;
        cfg.running = true;
        online.controller().reset(cfg);
        // Each float in two registers, the low word first.
        online.controller().setDevice(QStringLiteral("D"), 0, 0x0000);
        online.controller().setDevice(QStringLiteral("D"), 1, 0x4020);
        online.controller().setDevice(QStringLiteral("D"), 2, 0x0000);
        online.controller().setDevice(QStringLiteral("D"), 3, 0x3FC0);

        MainWindow &w = online.window();
        fbProgramWnd *wnd = openOneCellMain(
            online, fbtest::Cell{0, false, m_types.value(contact), {"D0", "D2"}, QString()});
        QVERIFY(wnd);
        fbCodeArea *area = wnd->contentFrame()->item(0)->codeArea();
        const instructionBaseClass *e = area->cellAt(0, 0)->element();
        QVERIFY(e);

        QVERIFY(online.enter(menustest::Online::Monitoring));
        TV_TRY_VERIFY(wnd->contentFrame()->isMonitoring());
        const auto values = [e] {
            QStringList v;
            e->getMonitorValues(v);
            return v;
        };
        TV_TRY_COMPARE(values(), (QStringList{"2.5", "1.5"}));
        // Inside the plates: filled blue when closed; the right plate blue or grey.
        const int x = (area->cellWidth() - 32) / 2;
        const auto pixel = [area](int px, int py) {
            return area->viewport()->grab().toImage().pixelColor(px, py);
        };
        TV_TRY_COMPARE(pixel(x + 31, 46 + 5),
                       closed ? CodeAreaPainter::kPower : CodeAreaPainter::kOff);
        QCOMPARE(pixel(x + 10, 40) == CodeAreaPainter::kPower, closed);

        w.actionDebug()->monitoringAction->setChecked(false);
        TV_TRY_VERIFY(!wnd->contentFrame()->isMonitoring());
    }

    // A counter coil in the code area shows its current value after its name, the state
    // being its own drawing: C0 counted to 7 of 10 reads "7", never "1#7".
    void counterCoilShowsItsValue()
    {
        menustest::OnlineShell online;
        tvemu::ControllerConfig cfg;
        cfg.model = QStringLiteral("RZ50");
        cfg.points = 60;
        cfg.running = true;
        online.controller().reset(cfg);
        online.controller().setDevice(QStringLiteral("CV"), 0, 7);
        online.controller().setDevice(QStringLiteral("CO"), 0, 1);

        MainWindow &w = online.window();
        fbProgramWnd *wnd = openOneCellMain(
            online,
            fbtest::Cell{0, false, m_types.value(QStringLiteral("OUT")), {"C0", "K10"}, QString()});
        QVERIFY(wnd);
        fbCodeArea *area = wnd->contentFrame()->item(0)->codeArea();
        const instructionBaseClass *e = area->cellAt(0, 0)->element();
        QVERIFY(e);
        QCOMPARE(e->operands().value(0), QStringLiteral("C0"));

        QVERIFY(online.enter(menustest::Online::Monitoring));
        TV_TRY_VERIFY(wnd->contentFrame()->isMonitoring());
        const auto shown = [e] {
            QStringList v;
            e->getMonitorValues(v);
            return v.value(0);
        };
        TV_TRY_COMPARE(shown(), QStringLiteral("7"));
        QVERIFY(e->energised);
        online.controller().setDevice(QStringLiteral("CV"), 0, 8);
        TV_TRY_COMPARE(shown(), QStringLiteral("8"));

        w.actionDebug()->monitoringAction->setChecked(false);
        TV_TRY_VERIFY(!wnd->contentFrame()->isMonitoring());
    }
};

TV_TEST_CLASS(TestFbOnline)
#include "tst_fbonline.moc"
