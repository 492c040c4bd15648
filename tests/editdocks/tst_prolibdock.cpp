// The program library dock of the running main window: what it lists of the library
// folder, Remove and Export from its context menu (an export never loses the library
// file or an existing target), and a double click opening an entry.
#include "menusfixture.h"
#include "shellfixture.h"

#include "globalstate.h"
#include "mainwindow.h"
#include "middlewin.h"
#include "programtextedit.h"
#include "prolibdock.h"
#include "scriptedinteraction.h"
#include "temphome.h"
#include "testregistry.h"
#include "testtiming.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QStandardItem>
#include <QTest>

namespace {

bool writeFile(const QString &path, const QByteArray &data)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList listed(ProLibView *view)
{
    QStringList names;
    for (int r = 0; view->model() && r < view->model()->rowCount(); ++r)
        names << view->model()->index(r, 0).data().toString();
    return names;
}

} // namespace

class TestProLibDock : public QObject
{
    Q_OBJECT
    std::unique_ptr<menustest::OnlineShell> m_shell;
    QString m_lib;

    ProLibView *view() { return m_shell->window().programLibraryDock()->libraryView(); }
    // The context menu event a right click gives the list.
    void rightClick(const QPoint &at)
    {
        QWidget *port = view()->viewport();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, port->mapToGlobal(at));
        QCoreApplication::sendEvent(port, &event);
    }
    // Right-clicks the entry of that name; the menu entry is the first queued answer.
    void menuOn(const QString &name)
    {
        const QStringList names = listed(view());
        const int row = names.indexOf(name);
        QVERIFY(row >= 0);
        const QRect at = view()->visualRect(view()->model()->index(row, 0));
        rightClick(at.center());
    }

private slots:
    void init()
    {
        m_shell = std::make_unique<menustest::OnlineShell>();
        m_lib = programLibraryPath();
        QVERIFY(QDir().mkpath(m_lib));
        for (const char *f : {"B.plb", "a.plb", "c.PLB", "notes.txt", "x.y.plb"})
            QVERIFY(writeFile(m_lib + QLatin1Char('/') + QLatin1String(f), f));
        QVERIFY(m_shell->openProject());
    }
    void cleanup() { m_shell.reset(); }

    // Sorted ignoring case, ".plb" only (as written), the name up to the first dot; the
    // editors are offered the same names.
    void listsTheLibraryEntries()
    {
        QCOMPARE(listed(view()), (QStringList{"a", "B", "x"}));
        QStringList names;
        getProgramLibraryNames(names);
        QCOMPARE(names, (QStringList{"a", "B", "x"}));
        // An unchanged folder keeps the items and the selection.
        view()->setCurrentIndex(view()->model()->index(1, 0));
        QStandardItem *kept = view()->libraryItems().at(1);
        reloadProgramLibrary();
        QCOMPARE(view()->libraryItems().at(1), kept);
        QCOMPARE(view()->currentIndex().row(), 1);
        // A new file shows up at the next reload.
        QVERIFY(writeFile(m_lib + "/Aa.plb", "n"));
        reloadProgramLibrary();
        QCOMPARE(listed(view()), (QStringList{"a", "Aa", "B", "x"}));
    }

    // No keeps the file; Yes removes it and its entry. Empty space shows no menu.
    void removeAsksFirst()
    {
        tvtest::ScriptedInteraction ui;
        rightClick(QPoint(5, view()->viewport()->height() - 2));
        QVERIFY(ui.shown().isEmpty());

        ui.answerMenu("Remove");
        ui.answerButton(QMessageBox::No);
        menuOn("B");
        QVERIFY(QFileInfo::exists(m_lib + "/B.plb"));
        QCOMPARE(listed(view()), (QStringList{"a", "B", "x"}));
        ui.clear();
        ui.answerMenu("Remove");
        ui.answerButton(QMessageBox::Yes);
        menuOn("B");
        QCOMPARE(ui.shown().at(0).text, QStringLiteral("Remove|Export"));
        QCOMPARE(ui.messageTexts(), QStringList{"Remove file (B.plb) ?"});
        QVERIFY(!QFileInfo::exists(m_lib + "/B.plb"));
        QCOMPARE(listed(view()), (QStringList{"a", "x"}));
    }

    void exportTargets_data()
    {
        QTest::addColumn<QString>("target");    // under the temporary home; "@" the entry itself
        QTest::addColumn<QByteArray>("before"); // what the target held; empty: nothing
        QTest::addColumn<QByteArray>("after");
        QTest::addColumn<QString>("message");
        QTest::newRow("new file") << "out/a2.plb" << QByteArray() << QByteArray("a.plb") << "";
        QTest::newRow("over an entry file")
            << "out/old.plb" << QByteArray("old") << QByteArray("a.plb") << "";
        QTest::newRow("without .plb")
            << "out/a2.txt" << QByteArray("keep") << QByteArray("keep") << "";
        QTest::newRow("onto itself") << "@" << QByteArray() << QByteArray("a.plb")
                                     << "A library file cannot be exported onto itself.";
        QTest::newRow("into a missing folder")
            << "none/a2.plb" << QByteArray() << QByteArray() << "The file could not be exported to";
    }
    void exportTargets()
    {
        QFETCH(QString, target);
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        QFETCH(QString, message);
        const QString entry = m_lib + "/a.plb";
        QString path = target == "@" ? entry : m_shell->shell().home().path(target);
        if (target.startsWith("out/"))
            QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        if (!before.isEmpty())
            QVERIFY(writeFile(path, before));
        tvtest::ScriptedInteraction ui;
        ui.answerMenu("Export");
        ui.answerText(path);
        menuOn("a");
        const QList<tvtest::ScriptedInteraction::Shown> shown = ui.shown();
        QVERIFY(shown.size() >= 2);
        QCOMPARE(shown.at(1).text, QStringLiteral("Export File (%1)").arg(entry));
        QCOMPARE(readFile(path), after);
        QCOMPARE(readFile(entry), QByteArray("a.plb"));
        if (message.isEmpty())
            QCOMPARE(ui.messageTexts(), QStringList());
        else
            QVERIFY2(ui.messageTexts().value(0).startsWith(message),
                     qPrintable(ui.messageTexts().join('|')));
        QCOMPARE(listed(view()), (QStringList{"a", "B", "x"}));
    }

    // A double click opens the entry as a program window; a damaged one is refused.
    void doubleClickOpensTheEntry()
    {
        QVERIFY(writeProgLibFile(QStringLiteral("Pump"), {"LD\tX0", "OUT\tY0"}));
        reloadProgramLibrary();
        const int row = listed(view()).indexOf("Pump");
        QVERIFY(row >= 0);
        const QRect at = view()->visualRect(view()->model()->index(row, 0));
        // The view takes a double click on the item it was pressed on.
        QTest::mousePress(view()->viewport(), Qt::LeftButton, {}, at.center());
        QTest::mouseDClick(view()->viewport(), Qt::LeftButton, {}, at.center());
        MiddleWin *area = m_shell->window().middleWin();
        TV_TRY_COMPARE(area->getCurrentWndName(), QStringLiteral("Pump"));

        tvtest::ScriptedInteraction ui;
        const QRect bad =
            view()->visualRect(view()->model()->index(listed(view()).indexOf("a"), 0));
        QTest::mousePress(view()->viewport(), Qt::LeftButton, {}, bad.center());
        QTest::mouseDClick(view()->viewport(), Qt::LeftButton, {}, bad.center());
        QCOMPARE(ui.messageTexts(), QStringList{"Library file a is damaged !"});
    }
};

TV_TEST_CLASS(TestProLibDock)
#include "tst_prolibdock.moc"
