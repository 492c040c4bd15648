// Every project the program saves, it opens again: names the container would refuse are
// refused where they are given; a member that cannot be read is reported when the project
// opens, kept byte for byte and never blocks the save of the rest; an index that cannot
// be opened is refused whole; side files travel without their folders in the data root.
#include "keepfixture.h"

#include "actionfile.h"
#include "actionplc.h"
#include "commonfunctions.h"
#include "mainwindow.h"
#include "camwnd.h"
#include "datablockwnd.h"
#include "fbcodearea.h"
#include "fbcontentframe.h"
#include "fblistitem.h"
#include "fbprogramwnd.h"
#include "inputwidgets.h"
#include "middlewin.h"
#include "modbustabledlg.h"
#include "plc.h"
#include "projecttreemodel.h"
#include "projecttreeview.h"
#include "monitortablewnd.h"
#include "newblockdlg.h"
#include "newprojectdlg.h"
#include "sfcproject.h"
#include "programwnd.h"
#include "sfcwnd.h"
#include "monitortableview.h"
#include "symboltableitemdelegate.h"
#include "symboltableview.h"
#include "symbolwnd.h"
#include "tablecsv.h"
#include "testtiming.h"

#include "appdataroot.h"
#include "ecathelpers.h"
#include "datacenterinterface.h"
#include "domain.h"
#include "commonfunctions.h"
#include "project.h"
#include "sevenzip.h"
#include "temphome.h"
#include "testregistry.h"
#include "useraction.h"

#include <QAction>
#include <algorithm>
#include <QColor>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDataStream>
#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QFileInfo>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QComboBox>
#include <QTableWidget>
#include <QTest>

using keeptest::bytesOf;
using keeptest::putFile;

namespace {

const QStringList kMain{"LD X0", "OUT Y0"};
const QStringList kSub1{"LD X1", "OUT Y1"};
const QStringList kSub2{"LD X2", "OUT Y2"};
const QStringList kTyped{"LD X5", "OUT Y5"};

QString escaped(QString text)
{
    return text.replace('\t', "\\t")
        .replace('\r', "\\r")
        .replace('\a', "\\a")
        .replace(QChar(0x7F), "\\x7F");
}

QByteArray damaged(const QByteArray &bytes, const QString &how)
{
    QByteArray out = bytes;
    if (how == "header")
        out[0] = char(out[0] ^ 0x5A);
    else if (how == "flipped length")
        out[4] = char(out[4] ^ 0x40);
    else if (how == "truncated")
        out.chop(out.size() / 3);
    return out;
}

// A member list as a save writes it first: the names of the members after it.
QByteArray memberList(const QStringList &names)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << quint32(0x544D4C53) << qint32(names.size());
    for (const QString &n : names)
        out << n;
    return bytes;
}

QStringList listedNames(const QByteArray &list)
{
    QDataStream in(list);
    quint32 magic = 0;
    qint32 count = 0;
    in >> magic >> count;
    QStringList out;
    for (qint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        QString n;
        in >> n;
        out << n;
    }
    return out;
}

} // namespace

// The set-up every class of these tests shares: a fresh main window and project
// fixture for each function, the element windows registered for the class.
class KeepMembersCase : public QObject
{
    Q_OBJECT

protected:
    std::unique_ptr<keeptest::Fixture> m_fx;

    keeptest::Fixture &fx() { return *m_fx; }
    // The address in the first row of a symbol or monitor table's window; empty when the
    // window is missing.
    QString firstAddress(bool symbols, const QString &name)
    {
        if (symbols) {
            auto *w = dynamic_cast<symbolWnd *>(fx().area().findWnd(WND_SYMBOL, name));
            return w && w->tableView() ? w->tableView()->tableModel()->cellText(0, 1) : QString();
        }
        auto *w = dynamic_cast<monitorTableWnd *>(fx().area().findWnd(WND_MONITOR, name));
        return w && w->view() ? w->view()->fileRows().value(0).reg : QString();
    }

    // The project opened, with MAIN, SUB1, SUB2 and a monitor table (and a CAM table on
    // the RZ50), saved.
    void makeProject(const QString &model = "RZ30")
    {
        QVERIFY(shelltest::makeProject(fx().path(), QString(), "0", {"MAIN"}, model));
        QVERIFY(fx().shell().openThroughFileMenu(fx().path()));
        if (model == "RZ30") {
            fx().importPrograms(keeptest::exchangeFile(
                "AllProgram", {{"MAIN", kMain}, {"SUB1", kSub1}, {"SUB2", kSub2}}));
            QCOMPARE(fx().output(), QStringList{"Import succeed ."});
        }
        fx().choose({"Symbol Table"}, "Insert Symbol Table");
        QVERIFY(fx().childTexts({"Symbol Table"}).contains("SymbolTable_1"));
        fx().choose({"Component Monitoring Table"}, "Insert Monitor Table");
        QCOMPARE(fx().childTexts({"Component Monitoring Table"}), QStringList{"MonitorTable_1"});
        if (model.startsWith("RZ50")) {
            fx().choose({"E-CAM Chart"}, "Insert CAM Table");
            QCOMPARE(fx().childTexts({"E-CAM Chart"}).size(), 1);
        }
        QVERIFY(fx().save());
        fx().ui().clear();
    }

private slots:
    void initTestCase()
    {
        registerProgramWindow();
        registerSymbolWindow();
        registerMonitorTableWindow();
        registerCamWindow();
        // Every project the program shows writes its data block.
        registerDataBlockWindow();
    }
    void cleanupTestCase()
    {
        for (WND_TYPE kind : {WND_PROGRAM, WND_SYMBOL, WND_MONITOR, WND_CAM, WND_DATA_BLOCK})
            MiddleWin::setWndFactory(kind, {});
    }
    void init()
    {
        m_fx = std::make_unique<keeptest::Fixture>();
        fx().window().show();
    }
    void cleanup() { m_fx.reset(); }
};

class TestKeepMembers : public KeepMembersCase
{
    Q_OBJECT

    // File > New Project of the model in SFC, the dialog filled in as a user does.
    bool newSfcProject(const QString &model, const QString &path)
    {
        bool filled = false;
        fx().ui().answerDialog([&](QDialog *d) {
            auto *dlg = qobject_cast<newProjectDlg *>(d);
            if (!dlg)
                return int(QDialog::Rejected);
            d->show();
            filled = dlg->selectPlcType(QStringLiteral("RZ series"), model);
            QComboBox *language = dlg->languageCombo();
            language->setCurrentIndex(language->findText(QStringLiteral("SFC")));
            filled = filled && language->currentText() == QLatin1String("SFC");
            dlg->setProjectName(QFileInfo(path).completeBaseName());
            dlg->setSaveFolder(QFileInfo(path).absolutePath());
            dlg->accept();
            return dlg->result();
        });
        return tvtest::triggerAsUserOrWarn(fx().file().newAction()) && filled &&
               project::instance() && project::instance()->codeMode() == 2 &&
               project::instance()->path() == path;
    }

    // The lines typed with the keys into the block's first network, the cell clicked first.
    static bool typeIntoBlock(fbProgramWnd *block, const QStringList &lines)
    {
        fbListItem *item = block->contentFrame()->item(0);
        fbCodeArea *area = item ? item->codeArea() : nullptr;
        if (!area)
            return false;
        tvtest::ScriptedInteraction ui;
        QTest::mouseClick(area->viewport(), Qt::LeftButton, {},
                          QPoint(area->cellWidth() / 2, fbCodeArea::kLineHeight + 20));
        for (const QString &line : lines) {
            ui.answerDialog([line](QDialog *d) {
                d->show();
                QLineEdit *edit = d->findChild<QLineEdit *>();
                if (!edit)
                    return int(QDialog::Rejected);
                QTest::keyClicks(edit, line.mid(edit->text().size()));
                QTest::keyClick(edit, Qt::Key_Return);
                return shelltest::waitClosed(d, 2000);
            });
            QTest::keyClick(area, Qt::Key(line.at(0).toUpper().unicode()));
            if (ui.pendingAnswers() != 0)
                return false;
            if (!line.startsWith(QLatin1String("out")))
                continue;
            const int row = area->cursorRow();
            QTest::keyClick(area, Qt::Key_Down);
            if (area->cursorRow() != row + 1)
                return false;
            while (area->cursorColumn() > 0)
                QTest::keyClick(area, Qt::Key_Left);
        }
        return true;
    }

    static QStringList blockLines(fbProgramWnd *block)
    {
        QStringList lines, out;
        if (!block->contentFrame()->toInstructionList(lines))
            return {QStringLiteral("<does not convert>")};
        for (const QString &line : qAsConst(lines))
            if (!line.startsWith(QLatin1String("NET_DIV")))
                out << line.simplified();
        return out;
    }

private slots:

    // ---- every program the tree shows

    // A function block of an SFC project, typed and saved with File > Save, is in the
    // file and opens again in the Function Block folder with its lines.
    void functionBlockOfSfcProjectKept_data()
    {
        QTest::addColumn<QString>("model");
        QTest::newRow("RZ50") << "RZ50";
        QTest::newRow("RZ60") << "RZ60";
    }
    void functionBlockOfSfcProjectKept()
    {
        QFETCH(QString, model);
        registerFbProgramWindow();
        registerSfcWindow();
        const auto unregister = qScopeGuard([] {
            MiddleWin::setWndFactory(WND_FUNCTION_BLOCK, {});
            MiddleWin::setWndFactory(WND_SFC, {});
        });
        const QString path = fx().shell().home().path("projects/Chart.tvp");
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        QVERIFY(newSfcProject(model, path));
        const QStringList folder{"Program Block", "Function Block"};
        fx().choose(folder, "Insert Function Block");
        QCOMPARE(fx().childTexts(folder), QStringList{"FB_0"});
        fx().openFromTree(folder + QStringList{"FB_0"});
        auto *block = qobject_cast<fbProgramWnd *>(fx().area().findWnd(WND_FUNCTION_BLOCK, "FB_0"));
        QVERIFY(block);
        QVERIFY(typeIntoBlock(block, {"ld x3", "out y3"}));
        const QStringList typed{"LD X3", "OUT Y3"};
        QCOMPARE(blockLines(block), typed);
        QVERIFY(fx().file().saveAction()->isEnabled());
        QVERIFY(tvtest::triggerAsUserOrWarn(fx().file().saveAction()));
        QCOMPARE(fx().ui().messageTexts(), QStringList());
        QVERIFY(!fx().file().saveAction()->isEnabled());
        QStringList held;
        for (const shelltest::Member &m : shelltest::members(path))
            held << m.name;
        QVERIFY2(held.contains("FB_0.pgm") && held.contains("Block.pgm"),
                 qPrintable(held.join('|')));

        QVERIFY(fx().reopen(path));
        QCOMPARE(project::instance()->codeMode(), 2);
        QCOMPARE(fx().childTexts(folder), QStringList{"FB_0"});
        QCOMPARE(fx().childTexts({"Program Block", "MAIN"}), QStringList{"000:Block"});
        for (const QString &m : fx().output())
            QVERIFY2(!m.contains(QStringLiteral("lacks")), qPrintable(m));
        fx().openFromTree(folder + QStringList{"FB_0"});
        block = qobject_cast<fbProgramWnd *>(fx().area().findWnd(WND_FUNCTION_BLOCK, "FB_0"));
        QVERIFY(block);
        QCOMPARE(blockLines(block), typed);
        // Saved again unchanged, the file names the block once.
        QVERIFY(fx().save());
        QVERIFY(fx().reopen(path));
        QCOMPARE(fx().childTexts(folder), QStringList{"FB_0"});
    }

    // Compile All of an SFC project compiles its function blocks too: each is listed and
    // its instruction list made, in the session that typed it and after a reopening.
    void compileAllOfSfcProjectCompilesItsFunctionBlocks_data()
    {
        QTest::addColumn<QString>("model");
        QTest::newRow("RZ50") << "RZ50";
        QTest::newRow("RZ60") << "RZ60";
    }
    void compileAllOfSfcProjectCompilesItsFunctionBlocks()
    {
        QFETCH(QString, model);
        registerFbProgramWindow();
        registerSfcWindow();
        const auto unregister = qScopeGuard([] {
            MiddleWin::setWndFactory(WND_FUNCTION_BLOCK, {});
            MiddleWin::setWndFactory(WND_SFC, {});
        });
        const QString path = fx().shell().home().path("projects/Chart.tvp");
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        QVERIFY(newSfcProject(model, path));
        const QStringList folder{"Program Block", "Function Block"};
        fx().choose(folder, "Insert Function Block");
        fx().openFromTree(folder + QStringList{"FB_0"});
        auto *block = qobject_cast<fbProgramWnd *>(fx().area().findWnd(WND_FUNCTION_BLOCK, "FB_0"));
        QVERIFY(block);
        QVERIFY(typeIntoBlock(block, {"ld x3", "out y3"}));
        const auto compileAll = [&] {
            QStringList lines;
            int size = 0;
            if (auto *fb =
                    qobject_cast<fbProgramWnd *>(fx().area().findWnd(WND_FUNCTION_BLOCK, "FB_0")))
                fb->getProgramStl(lines, size);
            if (!lines.isEmpty())
                return QStringLiteral("compiled before Compile All");
            if (!tvtest::triggerAsUserOrWarn(fx().window().actionPlc()->compileAllAction))
                return QStringLiteral("Compile All not available");
            const QStringList out = fx().output();
            if (!out.contains(QStringLiteral("Compile succeed .")) ||
                !std::any_of(out.cbegin(), out.cend(),
                             [](const QString &l) { return l.startsWith("FB_0.pgm"); }))
                return out.join('|');
            auto *fb =
                qobject_cast<fbProgramWnd *>(fx().area().findWnd(WND_FUNCTION_BLOCK, "FB_0"));
            if (!fb)
                return QStringLiteral("no FB_0");
            fb->getProgramStl(lines, size);
            return lines.join('|');
        };
        const QString compiled = compileAll();
        QVERIFY2(compiled.contains("LD X3") && compiled.contains("OUT Y3"), qPrintable(compiled));
        QVERIFY(fx().reopen(path));
        const QString again = compileAll();
        QVERIFY2(again.contains("LD X3") && again.contains("OUT Y3"), qPrintable(again));
    }

    // An SFC block and a function block of one project are saved as files of their names:
    // neither takes a name the other has, and Insert Function Block passes such a name by.
    void sfcBlockAndFunctionBlockNeverShareAName()
    {
        registerFbProgramWindow();
        registerSfcWindow();
        const auto unregister = qScopeGuard([] {
            MiddleWin::setWndFactory(WND_FUNCTION_BLOCK, {});
            MiddleWin::setWndFactory(WND_SFC, {});
        });
        const QString path = fx().shell().home().path("projects/Names.tvp");
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        QVERIFY(newSfcProject("RZ50", path));
        const QStringList folder{"Program Block", "Function Block"};
        const QStringList chart{"Program Block", "MAIN"};
        auto newBlock = [&](const QString &name) {
            fx().choose(chart, "New Block", {}, [&] {
                fx().ui().answerDialog([name](QDialog *d) {
                    auto *dlg = qobject_cast<newBlockDlg *>(d);
                    if (!dlg)
                        return int(QDialog::Rejected);
                    dlg->nameEdit()->setText(name);
                    dlg->accept();
                    return dlg->result();
                });
            });
        };
        newBlock("FB_0");
        QCOMPARE(fx().ui().messageTexts(), QStringList());
        QCOMPARE(fx().childTexts(chart).filter(":FB_0").size(), 1);
        fx().choose(folder, "Insert Function Block");
        QCOMPARE(fx().childTexts(folder), QStringList{"FB_1"});
        fx().choose(folder + QStringList{"FB_1"}, "Rename", {}, [&] { fx().typeName("Block"); });
        QCOMPARE(fx().ui().messageTexts(), QStringList{"Unable to enter a duplicate name"});
        QCOMPARE(fx().childTexts(folder), QStringList{"FB_1"});
        fx().ui().clear();
        newBlock("fb_1");
        QCOMPARE(fx().ui().messageTexts(),
                 QStringList{"Unable to enter a duplicate name or number"});
        QCOMPARE(fx().childTexts(chart).filter(
                     QRegularExpression(":fb_1$", QRegularExpression::CaseInsensitiveOption)),
                 QStringList());
    }

    // The Modbus TCP table of a model without a free-port field counts a stored free-port
    // count as none: Confirm takes visible counts that add up to 8 and saves the free
    // ports as 0.
    void hiddenFreeportCountIsNone_data()
    {
        QTest::addColumn<QString>("model");
        QTest::newRow("RZ50") << "RZ50";
        QTest::newRow("RZ60") << "RZ60";
    }
    void hiddenFreeportCountIsNone()
    {
        QFETCH(QString, model);
        const QString folder = fx().shell().home().path("projects");
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(fx().shell().newThroughFileMenu(folder, "Ports", "RZ series", model));
        const QString path = project::instance()->path();
        // A count the file holds, as one made for a model with the field does.
        ProtocolConnections stored;
        stored.freeport = 2;
        specificPLC::instance()->setProtocolConnections1(stored, {});
        QVERIFY(fx().save());
        QVERIFY(fx().reopen(path));
        auto connections = [] {
            ProtocolConnections c;
            QList<ModbusInfo> rows;
            specificPLC::instance()->getProtocolConnections1(c, rows);
            return QList<int>{c.master, c.slave, c.monitor, c.freeport};
        };
        QCOMPARE(connections(), (QList<int>{0, 4, 3, 2}));

        bool shownFreeport = true;
        fx().ui().answerDialog([&](QDialog *d) {
            auto *dlg = qobject_cast<modbusTcpConfigDlg *>(d);
            if (!dlg)
                return int(QDialog::Rejected);
            d->show();
            shownFreeport = dlg->countField(3)->isVisible();
            QLineEdit *monitor = dlg->countField(2);
            QTest::mouseDClick(monitor, Qt::LeftButton);
            QTest::keyClick(monitor, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(monitor, "4");
            QTest::mouseClick(shelltest::buttonOf(d, "Confirm"), Qt::LeftButton);
            return d->result();
        });
        QStandardItem *tcp = fx().model().tcpConfig1Item();
        QVERIFY(tcp);
        fx().tree().expand(tcp->parent()->index());
        fx().tree().scrollTo(tcp->index());
        QTest::mouseClick(fx().tree().viewport(), Qt::LeftButton, {},
                          fx().tree().visualRect(tcp->index()).center());
        QCOMPARE(fx().ui().pendingAnswers(), 0);
        QVERIFY(!shownFreeport);
        QCOMPARE(fx().ui().messageTexts(), QStringList());
        QCOMPARE(connections(), (QList<int>{0, 4, 4, 0}));
        QVERIFY(fx().file().saveAction()->isEnabled());
        QVERIFY(tvtest::triggerAsUserOrWarn(fx().file().saveAction()));
        QVERIFY(fx().reopen(path));
        QCOMPARE(connections(), (QList<int>{0, 4, 4, 0}));
    }

    // The navigation wizard's axes travel in a file of their own: one the program cannot
    // take, or one too large to be the wizard's, is told at the opening and kept byte for
    // byte by the next save.
    void damagedWizardAxesKept_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("why");
        QTest::newRow("not JSON") << QByteArray("{\"axes\": [") << "is refused: not JSON";
        QByteArray five = "{\"axes\": [";
        for (int i = 0; i < 5; ++i)
            five += QByteArray(i ? "," : "") + "{\"axisId\": " + QByteArray::number(i) +
                    ", \"axisNum\": 4, \"PLS\": \"Y0\", \"DIR\": \"Y1\"}";
        QTest::newRow("five axes") << five + "]}"
                                   << "is refused: more than 4 axes";
        QTest::newRow("axis beyond the count")
            << QByteArray("{\"axes\": [{\"axisId\": 2, \"axisNum\": 2, \"PLS\": \"Y0\", "
                          "\"DIR\": \"Y1\"}]}")
            << "is refused: axis row 1 is damaged";
        QTest::newRow("same axis twice")
            << QByteArray("{\"axes\": [{\"axisId\": 0, \"axisNum\": 2, \"PLS\": \"Y0\", "
                          "\"DIR\": \"Y1\"}, {\"axisId\": 0, \"axisNum\": 2, \"PLS\": \"Y2\", "
                          "\"DIR\": \"Y3\"}]}")
            << "is refused: axis row 2 is damaged";
        QTest::newRow("too large")
            << QByteArray("{\"axes\": []}") + QByteArray(70 * 1024, ' ') << "cannot be read";
    }
    void damagedWizardAxesKept()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, why);
        const QString folder = fx().shell().home().path("projects");
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(fx().shell().newThroughFileMenu(folder, "Axes", "QV series", "QV20-32"));
        const QString path = project::instance()->path();
        compiled::AxisConfigDomain *axes = compiled::DataCenterInterface::axisConfig();
        QVERIFY(axes);
        // The row the wizard's finish writes for one axis.
        QVERIFY(QSqlQuery(QSqlDatabase::database(axes->connectionName()))
                    .exec("INSERT INTO axis_msg (axisId, axisNum, PLS, DIR) "
                          "VALUES (0, 1, 'Y0', 'Y1');"));
        QVERIFY(fx().save());
        QVERIFY(shelltest::memberData(path, "WizardAxes.syc").contains("\"PLS\": \"Y0\""));
        QVERIFY(keeptest::replaceMember(path, "WizardAxes.syc", bytes));
        fx().ui().clear();
        QVERIFY(fx().reopen(path));
        const QStringList told = fx().ui().messageTexts().filter("navigation wizard");
        QCOMPARE(told.size(), 1);
        QVERIFY2(told.first().startsWith("The navigation wizard's axes of this project cannot be "
                                         "read and are kept unchanged: WizardAxes.syc " +
                                         why),
                 qPrintable(told.first()));
        QVERIFY(fx().save());
        QCOMPARE(shelltest::memberData(path, "WizardAxes.syc"), bytes);
    }

    // The axes the wizard writes, from one to the most it makes, open again as they were
    // saved, and the opening tells nothing.
    void wizardAxesComeBack_data()
    {
        QTest::addColumn<int>("count");
        QTest::newRow("one axis") << 1;
        QTest::newRow("four axes") << 4;
    }
    void wizardAxesComeBack()
    {
        QFETCH(int, count);
        const QString folder = fx().shell().home().path("projects");
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(fx().shell().newThroughFileMenu(folder, "Axes", "QV series", "QV20-32"));
        const QString path = project::instance()->path();
        const auto database = [] {
            compiled::AxisConfigDomain *axes = compiled::DataCenterInterface::axisConfig();
            return axes ? QSqlDatabase::database(axes->connectionName()) : QSqlDatabase();
        };
        const auto rows = [&] {
            QStringList out;
            QSqlQuery q(database());
            if (!q.exec("SELECT axisId, axisNum, PLS, DIR FROM axis_msg ORDER BY id;"))
                return QStringList{q.lastError().text()};
            while (q.next())
                out << QStringList{q.value(0).toString(), q.value(1).toString(),
                                   q.value(2).toString(), q.value(3).toString()}
                           .join('|');
            return out;
        };
        // The rows the wizard's finish writes: each axis of the count with its pulse and
        // direction outputs.
        for (int i = 0; i < count; ++i) {
            QSqlQuery q(database());
            QVERIFY(q.prepare("INSERT INTO axis_msg (axisId, axisNum, PLS, DIR) "
                              "VALUES (?, ?, ?, ?);"));
            for (const QVariant &v :
                 {QVariant(i), QVariant(count), QVariant(QString("Y%1").arg(2 * i)),
                  QVariant(QString("Y%1").arg(2 * i + 1))})
                q.addBindValue(v);
            QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
        }
        const QStringList made = rows();
        QCOMPARE(made.size(), count);
        QVERIFY(fx().save());
        fx().ui().clear();
        QVERIFY(fx().reopen(path));
        QCOMPARE(fx().ui().messageTexts().filter("navigation wizard"), QStringList());
        QCOMPARE(rows(), made);
    }

    // ---- one name rule

    // Rename of a subroutine, a monitor, symbol or CAM table to a name the container
    // would refuse: refused with its reason, the tree as it was; the project saves and
    // opens again.
    void renameRefusesWhatTheContainerRefuses_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QStringList>("item");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("reason");
        const struct
        {
            const char *tag;
            const char *model;
            QStringList item;
        } elements[] = {
            {"subroutine", "RZ30", {"Program Block", "SUB1"}},
            {"monitor table", "RZ30", {"Component Monitoring Table", "MonitorTable_1"}},
            {"symbol table", "RZ30", {"Symbol Table", "SymbolTable_1"}},
            {"CAM table", "RZ50/60TD", {"E-CAM Chart"}},
        };
        const struct
        {
            const char *name;
            const char *reason;
        } names[] = {
            {"A:B", "The name \"A:B\" begins with a drive letter."},
            {"TAB\tX", "The name \"TAB\\x09X\" holds a control character."},
            {"CR\rX", "The name \"CR\\x0DX\" holds a control character."},
            {"BEL\aX", "The name \"BEL\\x07X\" holds a control character."},
            {"A\x7F"
             "B",
             "The name \"A\\x7FB\" holds a control character."},
            {"C:", "The name \"C:\" begins with a drive letter."},
            // A leading dot is a name like any other; a dot or two alone are none.
            {".", "\".\" cannot be a name."},
            {"..", "\"..\" cannot be a name."},
        };
        // Every element with a colon and a pasted tab; the subroutine with the rest.
        for (const auto &e : elements)
            for (const auto &n : names)
                if (QByteArray(e.tag) == "subroutine" || QByteArray(n.name) == "A:B" ||
                    QByteArray(n.name) == "TAB\tX")
                    QTest::addRow("%s, %s", e.tag, qPrintable(escaped(n.name)))
                        << e.model << e.item << n.name << n.reason;
        // The index's own markers: read back, they would make another element of the
        // name or none at all.
        const QString marker =
            "The name \"%1\" holds \"%2\", which marks the project index's own entries.";
        for (const char *name :
             {"###EXT_1###", "####FunctionBlock###", "X###EXT_1###", "LOCK$$$1", "RZ30###60"})
            QTest::addRow("subroutine, %s", name)
                << "RZ30" << elements[0].item << name
                << marker.arg(name, QByteArray(name).contains("$$$") ? "$$$" : "###");
        for (int e = 1; e < 4; ++e)
            QTest::addRow("%s, M###EXT_2###", elements[e].tag)
                << elements[e].model << elements[e].item << "M###EXT_2###"
                << marker.arg("M###EXT_2###", "###");
    }
    void renameRefusesWhatTheContainerRefuses()
    {
        QFETCH(QString, model);
        QFETCH(QStringList, item);
        QFETCH(QString, name);
        QFETCH(QString, reason);
        makeProject(model);
        if (QTest::currentTestFailed())
            return;
        if (item.size() == 1) // the CAM table the project made
            item << fx().childTexts(item).value(0);
        const QStringList before = fx().childTexts(item.mid(0, 1));
        fx().choose(item, "Rename", {}, [&] { fx().typeName(name); });
        QCOMPARE(fx().ui().messageTexts(), QStringList{reason});
        QCOMPARE(fx().childTexts(item.mid(0, 1)), before);
        QVERIFY(fx().save());
        QCOMPARE(fx().ui().messageTexts(), QStringList{reason});
        QVERIFY(fx().reopen(fx().path()));
        QCOMPARE(fx().childTexts(item.mid(0, 1)), before);
    }

    // Multiple Import of monitor tables takes each file's name: one the container would
    // refuse, one with the index's markers, one that differs from a table's only in case
    // is refused with its reason and adds no table.
    void multipleImportRefusesWhatTheContainerRefuses_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("reason");
        QTest::newRow("control character") << "BEL\aX"
                                           << "The name \"BEL\\x07X\" holds a control character.";
        QTest::newRow("index marker")
            << "M###EXT_1###"
            << "The name \"M###EXT_1###\" holds \"###\", which marks the project index's own "
               "entries.";
        QTest::newRow("case twin") << "monitortable_1"
                                   << "It differs from the monitor table \"MonitorTable_1\" only "
                                      "in case.";
    }
    void multipleImportRefusesWhatTheContainerRefuses()
    {
        QFETCH(QString, name);
        QFETCH(QString, reason);
        makeProject();
        const QString csv = fx().shell().home().path("tables/" + name + ".csv");
        QVERIFY(QDir().mkpath(QFileInfo(csv).absolutePath()));
        QString error;
        QVERIFY(writeCsvTable(tablecsv::kMonitorType, csv,
                              {tablecsv::monitorColumns(), {"D0", "WORD", "Decimal", "12"}},
                              &error));
        fx().choose({"Component Monitoring Table"}, "Multiple Import", {},
                    [&] { fx().ui().answerFiles({csv}); });
        QCOMPARE(fx().ui().messageTexts(),
                 QStringList{"\"" + name + "\" cannot be the name of a monitor table.\n" + reason});
        QCOMPARE(fx().childTexts({"Component Monitoring Table"}), QStringList{"MonitorTable_1"});
    }
};

class TestKeepRefusedMembers : public KeepMembersCase
{
    Q_OBJECT

private slots:
    // ---- refused members

    // A symbol or monitor table file that cannot be read: said when the project opens,
    // written back as it came by every save, the rest saved with it.
    void damagedTableKept_data()
    {
        QTest::addColumn<QString>("member");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("report");
        for (const char *how : {"header", "flipped length", "truncated"}) {
            QTest::addRow("GlobalSymbol.smb, %s", how)
                << "GlobalSymbol.smb" << how << "The symbol table GlobalSymbol could not be read:";
            QTest::addRow("MonitorTable_1.mnt, %s", how)
                << "MonitorTable_1.mnt" << how
                << "The monitor table MonitorTable_1 could not be read:";
        }
    }
    void damagedTableKept()
    {
        QFETCH(QString, member);
        QFETCH(QString, how);
        QFETCH(QString, report);
        makeProject();
        TV_TRIGGER(fx().file().closeAction());
        QVERIFY(!project::instance());
        const QByteArray bad = damaged(shelltest::memberData(fx().path(), member), how);
        QVERIFY(keeptest::replaceMember(fx().path(), member, bad));

        QVERIFY(fx().reopen(fx().path()));
        const QStringList lines = fx().output().filter("could not be read");
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines.first().startsWith(report), qPrintable(lines.first()));
        QVERIFY2(lines.first().endsWith("It is kept unchanged in the project."),
                 qPrintable(lines.first()));
        fx().ui().clear();

        // The rest still changes and saves; the refused file goes along unchanged.
        fx().importPrograms(
            keeptest::exchangeFile("AllProgram", {{"MAIN", kMain}, {"SUB1", kTyped}}));
        QVERIFY(fx().save());
        QCOMPARE(fx().ui().messageTexts(), QStringList());
        QCOMPARE(shelltest::memberData(fx().path(), member), bad);
        m_fx->ui().answerText(fx().shell().home().path("projects/Copy.tvp"));
        TV_TRIGGER(fx().file().saveAsAction());
        QCOMPARE(fx().ui().messageTexts(), QStringList());
        QCOMPARE(shelltest::memberData(fx().shell().home().path("projects/Copy.tvp"), member), bad);

        QVERIFY(fx().reopen(fx().path()));
        QCOMPARE(fx().programBody("SUB1"), kTyped);
        QVERIFY(fx().output().join('\n').contains(report));
    }

    // An index that names a file outside the project, a name too long for a file, an
    // unknown programming language or a model this version does not know: File > Open
    // refuses it with the reason, and the project open before stays.
    void damagedIndexRefused_data()
    {
        QTest::addColumn<QString>("head");
        QTest::addColumn<int>("codeMode");
        QTest::addColumn<QStringList>("programs");
        QTest::addColumn<QStringList>("monitors");
        QTest::addColumn<QStringList>("symbols");
        QTest::addColumn<QString>("reason");
        const QStringList global{"GlobalSymbol"};
        QTest::newRow("program ../x")
            << "RZ30" << 0 << QStringList{"MAIN", "../x"} << QStringList() << global
            << "The name \"../x\" holds \"/\", which separates folders.";
        QTest::newRow("monitor /abs")
            << "RZ30" << 0 << QStringList{"MAIN"} << QStringList{"/abs"} << global
            << "The name \"/abs\" holds \"/\", which separates folders.";
        QTest::newRow("symbol of 300 characters")
            << "RZ30" << 0 << QStringList{"MAIN"} << QStringList() << QStringList{QString(300, 'S')}
            << "is longer than 239 bytes.";
        // 200 characters of two bytes each: the limit counts bytes.
        QTest::newRow("symbol of 200 e-acute")
            << "RZ30" << 0 << QStringList{"MAIN"} << QStringList()
            << QStringList{QString(200, QChar(0xE9))} << "is longer than 239 bytes.";
        // One byte past the longest name a member may have.
        QTest::newRow("symbol of 240 bytes")
            << "RZ30" << 0 << QStringList{"MAIN"} << QStringList()
            << QStringList{QString(120, QChar(0xE9))} << "is longer than 239 bytes.";
        QTest::newRow("SFC block ..\\x")
            << "RZ30" << 2 << QStringList{"000:..\\x"} << QStringList() << global
            << "The name \"000:..\\x\" holds \"\\\", which separates folders.";
        QTest::newRow("code mode 7") << "RZ30" << 7 << QStringList{"MAIN"} << QStringList()
                                     << global << "gives the unknown programming language 7.";
        QTest::newRow("code mode 3") << "RZ30" << 3 << QStringList{"MAIN"} << QStringList()
                                     << global << "gives the unknown programming language 3.";
        QTest::newRow("code mode -1") << "RZ30" << -1 << QStringList{"MAIN"} << QStringList()
                                      << global << "gives the unknown programming language -1.";
        QTest::newRow("model RZ99")
            << "RZ99" << 0 << QStringList{"MAIN"} << QStringList() << global
            << "The project Bad.tvp is for the controller model \"RZ99\", which this version "
               "does not know; it was not opened.";
    }
    void damagedIndexRefused()
    {
        QFETCH(QString, head);
        QFETCH(int, codeMode);
        QFETCH(QStringList, programs);
        QFETCH(QStringList, monitors);
        QFETCH(QStringList, symbols);
        QFETCH(QString, reason);
        makeProject();
        const QString bad = fx().shell().home().path("projects/Bad.tvp");
        QList<shelltest::Member> all = shelltest::members(fx().path());
        for (shelltest::Member &m : all)
            if (m.name == "Plant.tvm") {
                m.name = "Bad.tvm";
                m.data = keeptest::indexBytes(head, codeMode, programs, monitors, symbols);
            }
        QVERIFY(keeptest::writeMembers(bad, all));

        fx().ui().answerText(bad);
        TV_TRIGGER(fx().file().openAction());
        const QStringList shown = fx().ui().messageTexts();
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown.first().startsWith("The project " + bad + " could not be opened.") &&
                     shown.first().contains(reason),
                 qPrintable(shown.first()));
        QVERIFY(project::instance());
        QCOMPARE(project::instance()->path(), fx().path());
        QCOMPARE(fx().programBody("SUB1"), kSub1);
    }

    // The longest name a member may have, counted in bytes (239, room left for its
    // suffix), is a name like any other: a table the index names so opens, is shown and
    // is saved again under it.
    void longestIndexNameOpens_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("239 ASCII characters") << QString(239, 'S');
        QTest::newRow("119 e-acute and one ASCII character")
            << QString(119, QChar(0xE9)) + QLatin1Char('S');
    }
    void longestIndexNameOpens()
    {
        QFETCH(QString, name);
        QCOMPARE(name.toUtf8().size(), 239);
        makeProject();
        const QString wide = fx().shell().home().path("projects/Wide.tvp");
        // Written as another version wrote it: with no list of members beside the index.
        QList<shelltest::Member> all;
        for (const shelltest::Member &m : shelltest::members(fx().path()))
            if (m.name != QLatin1String("ProjectMembers.lst"))
                all << m;
        bool renamed = false;
        for (shelltest::Member &m : all) {
            if (m.name == "Plant.tvm") {
                m.name = "Wide.tvm";
                m.data = keeptest::indexBytes("RZ30", 0, {"MAIN", "SUB1", "SUB2"},
                                              {"MonitorTable_1"}, {"GlobalSymbol", name});
            } else if (m.name == "SymbolTable_1.smb") {
                m.name = name + ".smb";
                renamed = true;
            }
        }
        QVERIFY(renamed);
        QVERIFY(keeptest::writeMembers(wide, all));
        QVERIFY(fx().reopen(wide));
        QCOMPARE(fx().ui().messageTexts(), QStringList());
        QCOMPARE(project::instance()->path(), wide);
        QVERIFY2(fx().childTexts({"Symbol Table"}).contains(name),
                 qPrintable(fx().childTexts({"Symbol Table"}).join('|')));
        QVERIFY(fx().save());
        QCOMPARE(fx().ui().messageTexts(), QStringList());
        QStringList members;
        for (const shelltest::Member &m : shelltest::members(wide))
            members << m.name;
        QVERIFY(members.contains(name + ".smb"));
        QVERIFY(fx().reopen(wide));
        QVERIFY(fx().childTexts({"Symbol Table"}).contains(name));
    }

    // A program file no reader takes: said when its window opens; what the user imports
    // over it is what the save writes, once the user agrees that the old file goes; a No
    // keeps the old file.
    void refusedProgramReplacedByImport_data()
    {
        QTest::addColumn<bool>("replace");
        QTest::newRow("replaced") << true;
        QTest::newRow("kept") << false;
    }
    void refusedProgramReplacedByImport()
    {
        QFETCH(bool, replace);
        makeProject();
        TV_TRIGGER(fx().file().closeAction());
        const QByteArray garbage(300, '\xEE');
        QVERIFY(keeptest::replaceMember(fx().path(), "SUB1.pgm", garbage));
        QVERIFY(fx().reopen(fx().path()));
        QCOMPARE(fx().output().filter("could not be read"), QStringList());

        fx().openFromTree({"Program Block", "SUB1"});
        QCOMPARE(fx().output().filter("could not be read"),
                 QStringList{"The program file of SUB1 could not be read; the window shows an "
                             "empty program. The file is kept unchanged until the program is "
                             "edited or imported and saved."});
        QCOMPARE(fx().programBody("SUB1"), QStringList());
        fx().importPrograms(keeptest::exchangeFile(
            "AllProgram", {{"MAIN", kMain}, {"SUB1", kTyped}, {"SUB2", kSub2}}));
        QCOMPARE(fx().output().last(), QString("Import succeed ."));
        QCOMPARE(fx().programBody("SUB1"), kTyped);
        fx().ui().clear();

        fx().ui().answerButton(replace ? QMessageBox::Yes : QMessageBox::No);
        QVERIFY(fx().save());
        QCOMPARE(fx().ui().messageTexts(),
                 QStringList{"The program file of SUB1 could not be read when the project was "
                             "opened. Save the program shown in its place? The old file will be "
                             "replaced."});
        if (!replace) {
            QCOMPARE(shelltest::memberData(fx().path(), "SUB1.pgm"), garbage);
            return;
        }
        QVERIFY(shelltest::memberData(fx().path(), "SUB1.pgm") != garbage);
        // Asked once: the next save writes the program without a question.
        fx().ui().clear();
        QVERIFY(fx().save());
        QCOMPARE(fx().ui().messageTexts(), QStringList());
        QVERIFY(fx().reopen(fx().path()));
        QCOMPARE(fx().programBody("SUB1"), kTyped);
        QCOMPARE(fx().programBody("SUB2"), kSub2);
    }

    // A symbol or monitor table file that could not be read, typed over: the save asks
    // whether the rows shown go in its place; Yes writes them and they open again, No
    // keeps the old bytes. A table only looked at asks nothing and keeps its file.
    void typedOverARefusedTable_data()
    {
        QTest::addColumn<bool>("symbols");
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("replace");
        for (bool symbols : {true, false}) {
            const char *table = symbols ? "symbol table" : "monitor table";
            QTest::addRow("%s typed, replaced", table) << symbols << "typed" << true;
            QTest::addRow("%s typed, kept", table) << symbols << "typed" << false;
            QTest::addRow("%s imported, replaced", table) << symbols << "imported" << true;
            QTest::addRow("%s imported, kept", table) << symbols << "imported" << false;
            QTest::addRow("%s only opened", table) << symbols << "opened" << false;
        }
    }
    void typedOverARefusedTable()
    {
        QFETCH(bool, symbols);
        QFETCH(QString, how);
        QFETCH(bool, replace);
        const bool type = how == "typed";
        const bool changed = how != "opened";
        const QStringList item = symbols
                                     ? QStringList{"Symbol Table", "SymbolTable_1"}
                                     : QStringList{"Component Monitoring Table", "MonitorTable_1"};
        const QString member = item.last() + (symbols ? ".smb" : ".mnt");
        makeProject();
        fx().file().closeAction()->trigger();
        const QByteArray bad = damaged(shelltest::memberData(fx().path(), member), "header");
        QVERIFY(keeptest::replaceMember(fx().path(), member, bad));
        QVERIFY(fx().reopen(fx().path()));
        QCOMPARE(fx().output().filter("could not be read").size(), 1);

        fx().openFromTree(item);
        if (type && symbols) {
            auto *w = dynamic_cast<symbolWnd *>(fx().area().findWnd(WND_SYMBOL, item.last()));
            QVERIFY(w && w->tableView());
            symbolTableView *view = w->tableView();
            view->setFocus();
            view->setCurrentIndex(view->tableModel()->index(0, 1));
            QTest::keyClicks(view, "m");
            QVERIFY(view->delegate()->editorOf(1)->isVisible());
            QTest::keyClicks(view->delegate()->editorOf(1), "100");
            QTest::keyClick(view->delegate()->editorOf(1), Qt::Key_Return);
            QCOMPARE(view->tableModel()->cellText(0, 1), QString("M100"));
        } else if (type) {
            auto *w =
                dynamic_cast<monitorTableWnd *>(fx().area().findWnd(WND_MONITOR, item.last()));
            QVERIFY(w && w->view());
            QTableWidget *table = w->view()->table();
            const QModelIndex at = table->model()->index(0, MonitorTableView::RegColumn);
            table->scrollTo(at);
            QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                              table->visualRect(at).center());
            table->setFocus();
            QTest::keyClick(table, 'd');
            QLineEdit *editor = nullptr;
            for (QLineEdit *e : table->viewport()->findChildren<QLineEdit *>())
                if (e->isVisible())
                    editor = e;
            QVERIFY(editor);
            QTest::keyClicks(editor, "100");
            QTest::keyClick(editor, Qt::Key_Return);
            QPointer<QLineEdit> open(editor);
            TV_TRY_VERIFY(!open || !open->isVisible());
            QCOMPARE(w->view()->fileRows().value(0).reg, QString("D100"));
        } else if (how == "imported") {
            // The table's own Import, from its tree item; a monitor table's file takes
            // the table's name and goes in its place.
            const QString csv = fx().shell().home().path("tables/" + item.last() + ".csv");
            QVERIFY(QDir().mkpath(QFileInfo(csv).absolutePath()));
            QString error;
            QVERIFY2(
                symbols
                    ? writeCsvTable(tablecsv::kSymbolType, csv,
                                    {tablecsv::symbolColumns(), {"Pump", "M100", ""}}, &error)
                    : writeCsvTable(tablecsv::kMonitorType, csv,
                                    {tablecsv::monitorColumns(), {"D100", "WORD", "Decimal", ""}},
                                    &error),
                qPrintable(error));
            fx().choose(item, "Import", {}, [&] {
                fx().ui().answerFiles({csv});
                fx().ui().answerDialog([](QDialog *d) {
                    d->show(); // as exec shows it: the first choice puts it in place
                    auto *box = d->findChild<QDialogButtonBox *>();
                    if (!box)
                        return int(QDialog::Rejected);
                    QTest::mouseClick(box->button(QDialogButtonBox::Ok), Qt::LeftButton);
                    return d->result();
                });
            });
            QCOMPARE(firstAddress(symbols, item.last()), QString(symbols ? "M100" : "D100"));
            if (!symbols) // the monitor table's file went in its place, no table was added
                QCOMPARE(fx().childTexts(item.mid(0, 1)), QStringList{item.last()});
        }
        fx().ui().clear();
        fx().ui().answerButton(replace ? QMessageBox::Yes : QMessageBox::No);
        QVERIFY(fx().save());
        const QString question =
            QString("The file of the %1 %2 could not be read when the project was opened. Save "
                    "the table shown in its place? The old file will be replaced.")
                .arg(symbols ? "symbol table" : "monitor table", item.last());
        QCOMPARE(fx().ui().messageTexts(), changed ? QStringList{question} : QStringList());
        if (!replace) {
            QCOMPARE(shelltest::memberData(fx().path(), member), bad);
            return;
        }
        QVERIFY(shelltest::memberData(fx().path(), member) != bad);
        // Asked once: the next save writes the table without a question.
        fx().ui().clear();
        QVERIFY(fx().save());
        QCOMPARE(fx().ui().messageTexts(), QStringList());
        QVERIFY(fx().reopen(fx().path()));
        QCOMPARE(fx().output().filter("could not be read"), QStringList());
        QCOMPARE(firstAddress(symbols, item.last()), QString(symbols ? "M100" : "D100"));
    }
};

class TestKeepMemberFiles : public KeepMembersCase
{
    Q_OBJECT

private slots:
    // ---- the project file

    // A project file whose name the container would refuse as a member name: opened, saved
    // and opened again, through Save and through Save As, every element there.
    void projectFileNameOpensAgain_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("saveAs");
        for (const char *file : {"A:B.tvp", "TAB\tX.tvp", "A\\B.tvp", ".tvp", ".dot.tvp"}) {
            QTest::addRow("open and save %s", qPrintable(escaped(file))) << file << false;
            QTest::addRow("save as %s", qPrintable(escaped(file))) << file << true;
        }
    }
    void projectFileNameOpensAgain()
    {
        QFETCH(QString, file);
        QFETCH(bool, saveAs);
        makeProject();
        const QString path = fx().shell().home().path("projects/") + file;
        if (saveAs) {
            fx().ui().answerText(path);
            TV_TRIGGER(fx().file().saveAsAction());
            QCOMPARE(fx().ui().messageTexts(), QStringList());
            QVERIFY(project::instance());
            QCOMPARE(project::instance()->path(), path);
        } else {
            TV_TRIGGER(fx().file().closeAction());
            QVERIFY(QFile::copy(fx().path(), path));
            QVERIFY(fx().reopen(path));
            QVERIFY2(fx().save(), qPrintable(fx().ui().messageTexts().join('|')));
            QCOMPARE(fx().ui().messageTexts(), QStringList());
        }
        // The copy opens again, and so does the project its save writes.
        for (int round = 0; round < 2; ++round) {
            QVERIFY2(fx().reopen(path), qPrintable(fx().ui().messageTexts().join('|')));
            QCOMPARE(fx().childTexts({"Program Block"}), (QStringList{"MAIN", "SUB1", "SUB2"}));
            QCOMPARE(fx().childTexts({"Component Monitoring Table"}),
                     QStringList{"MonitorTable_1"});
            QCOMPARE(fx().programBody("SUB2"), kSub2);
            QVERIFY(fx().save());
            QCOMPARE(fx().ui().messageTexts(), QStringList());
        }
    }

    // Save As with an index's name writes the container beside it: that copy is the
    // project open afterwards, never no project at all.
    void saveAsIndexNameOpensTheContainer()
    {
        makeProject();
        const QString index = fx().shell().home().path("projects/Copy.tvm");
        const QString container = fx().shell().home().path("projects/Copy.tvp");
        fx().ui().answerText(index);
        TV_TRIGGER(fx().file().saveAsAction());
        QCOMPARE(fx().ui().messageTexts(), QStringList());
        QVERIFY(project::instance());
        QCOMPARE(project::instance()->path(), container);
        QCOMPARE(fx().programBody("SUB2"), kSub2);
        QVERIFY(fx().reopen(container));
        QCOMPARE(fx().childTexts({"Program Block"}), (QStringList{"MAIN", "SUB1", "SUB2"}));
    }

    // A symbol name from a CSV file with a control character in it is no name: a NUL
    // refuses the file, naming its line; a tab or a DEL leaves the row out, its line named,
    // as a typed name that breaks the rules is refused.
    void symbolNameWithControlCharacterRefused_data()
    {
        QTest::addColumn<QString>("symbol");
        // A NUL never reaches a name: the table file holding it is refused, naming its line.
        QTest::newRow("NUL") << QString("Pu") + QChar(0) + "mp";
        QTest::newRow("tab") << QString("Pu\tmp");
        QTest::newRow("DEL") << QString("Pu\x7Fmp");
    }
    void symbolNameWithControlCharacterRefused()
    {
        QFETCH(QString, symbol);
        makeProject();
        const QString csv = fx().shell().home().path("tables/sym.csv");
        QVERIFY(QDir().mkpath(QFileInfo(csv).absolutePath()));
        QString error;
        QVERIFY2(
            writeCsvTable(tablecsv::kSymbolType, csv,
                          {tablecsv::symbolColumns(), {symbol, "M100", ""}, {"Valve", "M101", ""}},
                          &error),
            qPrintable(error));
        const QStringList item{"Symbol Table", "SymbolTable_1"};
        fx().openFromTree(item);
        fx().choose(item, "Import", {}, [&] {
            fx().ui().answerFiles({csv});
            fx().ui().answerDialog([](QDialog *d) {
                d->show(); // as exec shows it
                auto *box = d->findChild<QDialogButtonBox *>();
                if (!box)
                    return int(QDialog::Rejected);
                QTest::mouseClick(box->button(QDialogButtonBox::Ok), Qt::LeftButton);
                return d->result();
            });
        });
        auto *w = dynamic_cast<symbolWnd *>(fx().area().findWnd(WND_SYMBOL, "SymbolTable_1"));
        QVERIFY(w && w->tableView());
        const QAbstractItemModel *model = w->tableView()->tableModel();
        if (symbol.contains(QChar(0))) {
            QVERIFY2(fx().ui().messageTexts().join('\n').contains(" holds a NUL character."),
                     qPrintable(fx().ui().messageTexts().join('\n')));
            for (int row = 0; row < model->rowCount(); ++row)
                QVERIFY(!model->index(row, 0).data().toString().contains(QChar(0)));
            return;
        }
        // Its line is left out and named; the row after it comes in.
        QVERIFY2(fx().ui().messageTexts().join('\n').contains(
                     QString("Line 6: \"%1\" cannot be a symbol name").arg(symbol)),
                 qPrintable(fx().ui().messageTexts().join('\n')));
        QCOMPARE(model->index(0, 0).data().toString(), QString("Valve"));
        QCOMPARE(model->index(0, 1).data().toString(), QString("M101"));
        for (int row = 1; row < model->rowCount(); ++row) {
            QCOMPARE(model->index(row, 0).data().toString(), QString());
            QCOMPARE(model->index(row, 1).data().toString(), QString());
        }
    }

    // A register name from a monitor table file with a NUL in it never reaches the table:
    // Multiple Import refuses the file, naming its line, and adds no table.
    void registerNameWithNulRefused()
    {
        makeProject();
        const QString csv = fx().shell().home().path("tables/Pumps.csv");
        QVERIFY(QDir().mkpath(QFileInfo(csv).absolutePath()));
        QString error;
        QVERIFY2(writeCsvTable(tablecsv::kMonitorType, csv,
                               {tablecsv::monitorColumns(),
                                {"D0", "WORD", "Decimal", "12"},
                                {QString("D") + QChar(0) + "1", "WORD", "Decimal", "7"}},
                               &error),
                 qPrintable(error));
        fx().choose({"Component Monitoring Table"}, "Multiple Import", {},
                    [&] { fx().ui().answerFiles({csv}); });
        const QString said = fx().ui().messageTexts().join('\n');
        QVERIFY2(said.contains("Line 7 holds a NUL character."), qPrintable(said));
        QCOMPARE(fx().childTexts({"Component Monitoring Table"}), QStringList{"MonitorTable_1"});
    }

    // ---- a saved project holds its own members

    // An element removed or renamed leaves no file behind in the saved project: the old
    // member is gone with the first save, the element's content under its new name.
    void removedAndRenamedLeaveNoMember_data()
    {
        QTest::addColumn<QStringList>("item");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("gone");
        QTest::addColumn<QString>("now");
        QTest::newRow("subroutine removed") << QStringList{"Program Block", "SUB2"} << "Remove"
                                            << "SUB2.pgm" << QString();
        QTest::newRow("subroutine renamed") << QStringList{"Program Block", "SUB1"} << "Rename"
                                            << "SUB1.pgm"
                                            << "MIXER.pgm";
        QTest::newRow("monitor table renamed")
            << QStringList{"Component Monitoring Table", "MonitorTable_1"} << "Rename"
            << "MonitorTable_1.mnt"
            << "MIXER.mnt";
        QTest::newRow("monitor table removed")
            << QStringList{"Component Monitoring Table", "MonitorTable_1"} << "Remove"
            << "MonitorTable_1.mnt" << QString();
        QTest::newRow("symbol table renamed")
            << QStringList{"Symbol Table", "SymbolTable_1"} << "Rename"
            << "SymbolTable_1.smb"
            << "MIXER.smb";
    }
    void removedAndRenamedLeaveNoMember()
    {
        QFETCH(QStringList, item);
        QFETCH(QString, entry);
        QFETCH(QString, gone);
        QFETCH(QString, now);
        makeProject();
        QVERIFY(fx().reopen(fx().path()));
        QStringList before;
        for (const shelltest::Member &m : shelltest::members(fx().path()))
            before << m.name;
        QVERIFY(before.contains(gone));
        const QByteArray old = shelltest::memberData(fx().path(), gone);
        if (entry == "Rename")
            fx().choose(item, entry, {}, [&] { fx().typeName("MIXER"); });
        else
            fx().choose(item, entry, {QMessageBox::Yes});
        QVERIFY(!fx().childTexts(item.mid(0, 1)).contains(item.last()));
        fx().ui().clear(); // the question of Remove
        QVERIFY(fx().save());
        QCOMPARE(fx().ui().messageTexts(), QStringList());
        QStringList after;
        for (const shelltest::Member &m : shelltest::members(fx().path()))
            after << m.name;
        QStringList expected = before;
        expected.removeAll(gone);
        if (!now.isEmpty())
            expected << now;
        expected.sort();
        after.sort();
        QCOMPARE(after, expected);
        if (!now.isEmpty() && gone.endsWith(".pgm")) {
            QVERIFY(fx().reopen(fx().path()));
            QCOMPARE(fx().programBody("MIXER"), kSub1);
        }
    }
};

// The container and its index as the file holds them: lock states, cut and damaged files,
// the EtherCAT archive and side files.
class TestKeepContainers : public KeepMembersCase
{
    Q_OBJECT

private slots:
    // ---- lock states

    // A program the controller gave blocked stays the blocked one after an extension
    // program took its place in the tree before the subroutines, a save and a reopen.
    void lockStateStaysWithItsProgram()
    {
        makeProject();
        TV_TRIGGER(fx().file().closeAction());
        QVERIFY(keeptest::replaceMember(
            fx().path(), "Plant.tvm",
            keeptest::indexBytes("RZ30", 0, {"MAIN", "SUB1", "SUB2$$$1"}, {"MonitorTable_1"},
                                 {"SymbolTable_1", "GlobalSymbol"})));
        QVERIFY(fx().reopen(fx().path()));
        QCOMPARE(fx().area().getWndLockState(WND_PROGRAM, "SUB2"), 1);

        fx().choose({"Program Block"}, "Insert Extension");
        QCOMPARE(fx().childTexts({"Program Block"}),
                 (QStringList{"MAIN", "Extension_1", "SUB1", "SUB2"}));
        QVERIFY(fx().save());
        QVERIFY(fx().reopen(fx().path()));
        QCOMPARE(fx().childTexts({"Program Block"}),
                 (QStringList{"MAIN", "Extension_1", "SUB1", "SUB2"}));
        for (const char *open : {"MAIN", "Extension_1", "SUB1"})
            QVERIFY2(fx().area().getWndLockState(WND_PROGRAM, open) == 0, open);
        QCOMPARE(fx().area().getWndLockState(WND_PROGRAM, "SUB2"), 1);
    }
};

// Names that begin with a dot (hidden in a folder listing) for every element kind that
// takes a name, given by a rename, a new element or an import: saved as a member of its
// own and opened again with its content.
class TestKeepLeadingDots : public KeepMembersCase
{
    Q_OBJECT

private slots:
    void leadingDotNamesKept_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QStringList>("item");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("suffix");
        const struct
        {
            const char *tag;
            const char *model;
            QStringList item;
            const char *how;
            const char *suffix;
        } elements[] = {
            {"subroutine", "RZ30", {"Program Block", "SUB1"}, "rename", ".pgm"},
            {"monitor table",
             "RZ30",
             {"Component Monitoring Table", "MonitorTable_1"},
             "rename",
             ".mnt"},
            {"symbol table", "RZ30", {"Symbol Table", "SymbolTable_1"}, "rename", ".smb"},
            {"CAM table", "RZ50/60TD", {"E-CAM Chart"}, "rename", ".cam"},
            {"function block", "RZ50/60TD", {"Program Block", "Function Block"}, "rename", ".pgm"},
            // The programs of the function-block models live in function-block windows.
            {"function-block subroutine", "RZ50/60TD", {"Program Block"}, "rename", ".pgm"},
            {"SFC block", "SFC", {"Program Block", "MAIN", "001:Second"}, "rename", ".pgm"},
            {"new SFC block", "SFC", {"Program Block", "MAIN"}, "new", ".pgm"},
            {"imported monitor table", "RZ30", {"Component Monitoring Table"}, "import", ".mnt"},
            {"imported subroutine", "RZ30", {"Program Block"}, "import", ".pgm"},
        };
        for (const auto &e : elements)
            for (const char *name : {".x", ".tvp"})
                QTest::addRow("%s, %s", e.tag, name)
                    << e.model << e.item << QString(e.how) << QString(name) << QString(e.suffix);
    }
    void leadingDotNamesKept()
    {
        QFETCH(QString, model);
        QFETCH(QStringList, item);
        QFETCH(QString, how);
        QFETCH(QString, name);
        QFETCH(QString, suffix);
        const bool sfc = model == "SFC";
        const bool functionBlocks = model.startsWith("RZ50");
        if (functionBlocks)
            registerFbProgramWindow();
        if (sfc)
            registerSfcWindow();
        const auto unregister = qScopeGuard([] {
            MiddleWin::setWndFactory(WND_FUNCTION_BLOCK, {});
            MiddleWin::setWndFactory(WND_SFC, {});
        });
        if (sfc) {
            const auto chart = [](const QString &title, int number) {
                sfctest::FileSpec spec;
                spec.header = title;
                spec.number = number;
                return sfctest::fileBytes(spec);
            };
            QVERIFY(sfctest::makeSfcProject(fx().path(), {{"000:Block", chart("Block", 0)},
                                                          {"001:Second", chart("Second", 1)}}));
            QVERIFY(fx().shell().openThroughFileMenu(fx().path()));
        } else {
            makeProject(model);
        }
        if (QTest::currentTestFailed())
            return;
        const bool importedTable = how == "import" && item.first() != "Program Block";
        const bool importedProgram = how == "import" && item.first() == "Program Block";
        // The element's text in the tree and the tree item it sits under.
        QString entry = sfc ? "001:" + name : name;
        QStringList parent = item;
        if (importedProgram) {
            fx().importPrograms(keeptest::exchangeFile(
                "AllProgram", {{"MAIN", kMain}, {"SUB1", kSub1}, {"SUB2", kSub2}, {name, kSub1}}));
            const QStringList said = fx().output();
            QCOMPARE(said.isEmpty() ? QString() : said.last(), QString("Import succeed ."));
        } else if (importedTable) {
            const QString csv = fx().shell().home().path("tables/" + name + ".csv");
            QVERIFY(QDir().mkpath(QFileInfo(csv).absolutePath()));
            QString error;
            QVERIFY(writeCsvTable(tablecsv::kMonitorType, csv,
                                  {tablecsv::monitorColumns(), {"D0", "WORD", "Decimal", "12"}},
                                  &error));
            fx().choose(item, "Multiple Import", {}, [&] { fx().ui().answerFiles({csv}); });
        } else if (sfc) {
            // The block dialog of New Block or Rename, its name typed as it stands.
            fx().choose(item, how == "new" ? "New Block" : "Rename", {}, [&] {
                fx().ui().answerDialog([name](QDialog *d) {
                    auto *dlg = qobject_cast<newBlockDlg *>(d);
                    if (!dlg)
                        return int(QDialog::Rejected);
                    dlg->nameEdit()->setText(name);
                    dlg->accept();
                    return dlg->result();
                });
            });
            QCOMPARE(fx().ui().pendingAnswers(), 0);
            if (how == "new")
                entry = fx().childTexts(parent).filter(":" + name).value(0);
            else
                parent = item.mid(0, 2);
        } else {
            if (item.value(1) == "Function Block") {
                fx().choose(item, "Insert Function Block");
                QCOMPARE(fx().childTexts(item).size(), 1);
            }
            const QStringList before = fx().childTexts(item);
            if (item.size() == 1 && item.first() == "Program Block") {
                fx().choose(item, "Insert Subroutine");
                QCOMPARE(fx().childTexts(item).size(), before.size() + 1);
            }
            if (item.size() == 1 || item.value(1) == "Function Block") {
                // The CAM table, block or subroutine just made.
                QString made;
                for (const QString &t : fx().childTexts(item))
                    if (!before.contains(t) || item.first() == "E-CAM Chart" ||
                        item.value(1) == "Function Block")
                        made = t;
                QVERIFY(!made.isEmpty());
                item << made;
            }
            parent = item.mid(0, item.size() - 1);
            fx().choose(item, "Rename", {}, [&] { fx().typeName(name); });
        }
        QCOMPARE(fx().ui().messageTexts(), QStringList());
        // A CAM table's text ends in its number, which its file is named with.
        auto shown = [&] {
            const QStringList texts = fx().childTexts(parent);
            if (texts.contains(entry))
                return entry;
            return texts
                .filter(QRegularExpression("^" + QRegularExpression::escape(name) + "\\(\\d+\\)$"))
                .value(0);
        };
        const QString held = shown();
        QVERIFY2(!held.isEmpty(), qPrintable(fx().childTexts(parent).join('|')));
        QVERIFY(fx().save());
        QCOMPARE(fx().ui().messageTexts(), QStringList());
        QStringList members;
        for (const shelltest::Member &m : shelltest::members(fx().path()))
            members << m.name;
        const QString file = (sfc ? held.mid(4) : held) + suffix;
        QVERIFY2(members.contains(file), qPrintable(members.join('|')));

        QVERIFY(fx().reopen(fx().path()));
        QCOMPARE(fx().output().filter("lacks"), QStringList());
        QCOMPARE(fx().output().filter("could not be read"), QStringList());
        QCOMPARE(shown(), held);
        if (item.value(1) == "SUB1" || importedProgram)
            QCOMPARE(fx().programBody(name), kSub1);
        if (importedTable)
            QCOMPARE(firstAddress(false, name), QString("D0"));
        // Saved again as it opened, the member is the one it was.
        const QByteArray bytes = shelltest::memberData(fx().path(), file);
        QVERIFY(fx().save());
        QCOMPARE(shelltest::memberData(fx().path(), file), bytes);
        // Closed, the project leaves nothing of it in the work folder: neither the folder it
        // was unpacked into nor those its saves were staged in.
        TV_TRIGGER(fx().file().closeAction());
        QVERIFY(!project::instance());
        QDirIterator left(::workFolder(), {file}, QDir::Files | QDir::Hidden,
                          QDirIterator::Subdirectories);
        QVERIFY2(!left.hasNext(), qPrintable(left.hasNext() ? left.next() : QString()));
    }
};

class TestKeepCutContainers : public KeepMembersCase
{
    Q_OBJECT

private slots:
    // ---- a container or index cut short

    // A container without some of its program files and without a symbol table's file:
    // each is reported at the opening, and Save asks before writing the project without
    // them; No leaves the file as it is.
    void lostProgramsAndSymbolTableReported()
    {
        makeProject();
        TV_TRIGGER(fx().file().closeAction());
        const QStringList gone{"SUB1.pgm", "SUB2.pgm", "SymbolTable_1.smb"};
        QList<shelltest::Member> kept;
        QStringList names;
        for (const shelltest::Member &m : shelltest::members(fx().path())) {
            names << m.name;
            if (!gone.contains(m.name))
                kept << m;
        }
        for (const QString &g : gone)
            QVERIFY2(names.contains(g), qPrintable(names.join('|')));
        QVERIFY(keeptest::writeMembers(fx().path(), kept));
        const QByteArray cut = bytesOf(fx().path());

        fx().ui().answerText(fx().path());
        TV_TRIGGER(fx().file().openAction());
        QVERIFY2(project::instance(), qPrintable(fx().ui().messageTexts().join('|')));
        const QStringList output = fx().output();
        for (const QString &said : {"names the program SUB1,", "names the program SUB2,",
                                    "names the symbol table SymbolTable_1,"})
            QVERIFY2(output.filter(said).size() == 1,
                     qPrintable(QString(said) + " not reported in:\n" + output.join('\n')));

        fx().ui().clear();
        fx().ui().answerButton(QMessageBox::No);
        fx().window().setProjectModified();
        TV_TRIGGER(fx().file().saveAction());
        const QStringList asked = fx().ui().messageTexts();
        QVERIFY2(!asked.isEmpty(), "Save asked nothing");
        for (const QString &member : gone)
            QVERIFY2(asked.first().contains(member), qPrintable(member + ": " + asked.first()));
        QCOMPARE(bytesOf(fx().path()), cut);
    }

    // A list carried by an older build as a plain member (not the first one), naming
    // members the file no longer holds, is a member like any other: nothing is reported,
    // Save asks nothing, and the project opens again whole.
    void olderBuildsCarriedListIsAPlainMember()
    {
        makeProject();
        TV_TRIGGER(fx().file().closeAction());
        QList<shelltest::Member> older;
        for (const shelltest::Member &m : shelltest::members(fx().path()))
            if (m.name != "ProjectMembers.lst")
                older << m;
        // Where a listing by name puts it.
        int at = 0;
        while (at < older.size() &&
               older.at(at).name.compare("ProjectMembers.lst", Qt::CaseInsensitive) < 0)
            ++at;
        QVERIFY(at > 0);
        older.insert(at, {"ProjectMembers.lst", memberList({"SUB9.pgm", "Gone.mnt", "MAIN.pgm"})});
        QVERIFY(keeptest::writeMembers(fx().path(), older));

        fx().ui().answerText(fx().path());
        TV_TRIGGER(fx().file().openAction());
        QVERIFY2(project::instance(), qPrintable(fx().ui().messageTexts().join('|')));
        QCOMPARE(fx().output().filter("lacks"), QStringList());
        QCOMPARE(fx().ui().messageTexts(), QStringList());
        QVERIFY(fx().save());
        QCOMPARE(fx().ui().messageTexts(), QStringList());
        QVERIFY(fx().reopen(fx().path()));
        QCOMPARE(fx().output().filter("lacks"), QStringList());
        QCOMPARE(fx().programBody("SUB1"), kSub1);
    }

    // A list that leaves out a member the index names does not hide its loss.
    void listLeavingOutAMemberStillReportsItsLoss()
    {
        makeProject();
        TV_TRIGGER(fx().file().closeAction());
        QList<shelltest::Member> all = shelltest::members(fx().path());
        QCOMPARE(all.first().name, QString("ProjectMembers.lst"));
        QStringList names = listedNames(all.first().data);
        QVERIFY(names.removeAll("SUB1.pgm") == 1);
        all.first().data = memberList(names);
        for (int i = all.size() - 1; i >= 0; --i)
            if (all.at(i).name == "SUB1.pgm")
                all.removeAt(i);
        QVERIFY(keeptest::writeMembers(fx().path(), all));
        const QByteArray cut = bytesOf(fx().path());

        fx().ui().answerText(fx().path());
        TV_TRIGGER(fx().file().openAction());
        QVERIFY(project::instance());
        QVERIFY2(fx().output().filter("names the program SUB1,").size() == 1,
                 qPrintable(fx().output().join('\n')));
        fx().ui().clear();
        fx().ui().answerButton(QMessageBox::No);
        fx().window().setProjectModified();
        TV_TRIGGER(fx().file().saveAction());
        QVERIFY2(fx().ui().messageTexts().value(0).contains("SUB1.pgm"),
                 qPrintable(fx().ui().messageTexts().join('|')));
        QCOMPARE(bytesOf(fx().path()), cut);
    }

    // A list naming a great many members the file lacks: the open tells their count with
    // the first names in one line, and the save's question names the first few.
    void longLossToldAsACount()
    {
        makeProject();
        TV_TRIGGER(fx().file().closeAction());
        QList<shelltest::Member> all = shelltest::members(fx().path());
        QStringList names = listedNames(all.first().data);
        const int lost = 20000;
        for (int i = 0; i < lost; ++i)
            names << QString("Lost%1.bin").arg(i);
        all.first().data = memberList(names);
        QVERIFY(keeptest::writeMembers(fx().path(), all));

        fx().ui().answerText(fx().path());
        TV_TRIGGER(fx().file().openAction());
        QVERIFY(project::instance());
        const QStringList told = fx().output().filter("lacks");
        QVERIFY2(told.size() == 1, qPrintable(told.mid(0, 5).join('\n')));
        QVERIFY2(told.first().contains("lacks 20000 members") &&
                     told.first().contains("Lost0.bin, Lost1.bin") &&
                     !told.first().contains("Lost10.bin"),
                 qPrintable(told.first()));
        fx().ui().clear();
        fx().ui().answerButton(QMessageBox::No);
        fx().window().setProjectModified();
        TV_TRIGGER(fx().file().saveAction());
        const QString asked = fx().ui().messageTexts().value(0);
        QVERIFY2(asked.contains("Lost9.bin and 19990 more"), qPrintable(asked.left(400)));
    }

    // A file written before the list that lacks the data block's file or the global
    // symbol table's: reported, and Save asks before writing defaults in their place.
    void olderFileWithoutSavedFilesReported_data()
    {
        QTest::addColumn<QString>("member");
        QTest::newRow("data block") << "Data Block.dbt";
        QTest::newRow("global symbols") << "GlobalSymbol.smb";
    }
    void olderFileWithoutSavedFilesReported()
    {
        QFETCH(QString, member);
        makeProject();
        TV_TRIGGER(fx().file().closeAction());
        QList<shelltest::Member> older;
        for (const shelltest::Member &m : shelltest::members(fx().path()))
            if (m.name != "ProjectMembers.lst" && m.name != member)
                older << m;
        QVERIFY(keeptest::writeMembers(fx().path(), older));
        const QByteArray before = bytesOf(fx().path());

        fx().ui().answerText(fx().path());
        TV_TRIGGER(fx().file().openAction());
        QVERIFY(project::instance());
        QVERIFY2(fx().output().filter("lacks " + member + ", which every save writes").size() == 1,
                 qPrintable(fx().output().join('\n')));
        fx().ui().clear();
        fx().ui().answerButton(QMessageBox::No);
        fx().window().setProjectModified();
        TV_TRIGGER(fx().file().saveAction());
        QVERIFY2(fx().ui().messageTexts().value(0).contains(member),
                 qPrintable(fx().ui().messageTexts().join('|')));
        QCOMPARE(bytesOf(fx().path()), before);
    }

    // A container cut after each of its members: opened, every element and settings file
    // it lost is reported (one without its index is refused); Save asks before writing the
    // project without them, No leaves the file as it is, Yes writes what the project holds.
    void cutContainerReportsEveryLoss_data()
    {
        QTest::addColumn<QString>("last");
        for (const char *member :
             {"AxisConfig.syc", "COM Config.syc", "EtherCat.7z", "GlobalSymbol.smb", "MAIN.pgm",
              "MAIN.prg", "ModuleConfig.syc", "MonitorDock.syc", "MonitorTable_1.mnt", "Plant.tvm",
              "SUB1.pgm", "SUB2.pgm", "SymbolTable_1.smb"})
            QTest::addRow("cut after %s", member) << QString(member);
    }
    void cutContainerReportsEveryLoss()
    {
        QFETCH(QString, last);
        makeProject();
        TV_TRIGGER(fx().file().closeAction());
        const QList<shelltest::Member> all = shelltest::members(fx().path());
        int at = -1;
        for (int i = 0; i < all.size(); ++i)
            if (all.at(i).name == last)
                at = i;
        QStringList names;
        for (const shelltest::Member &m : all)
            names << m.name;
        QVERIFY2(at >= 0 && at + 1 < all.size(), qPrintable(names.join('|')));
        QStringList lost = names.mid(at + 1);
        QVERIFY(keeptest::writeMembers(fx().path(), all.mid(0, at + 1)));
        const QByteArray cut = bytesOf(fx().path());

        fx().ui().answerText(fx().path());
        TV_TRIGGER(fx().file().openAction());
        if (lost.contains("Plant.tvm")) {
            QVERIFY(!project::instance());
            QCOMPARE(fx().ui().messageTexts().join('|'),
                     "The project " + fx().path() +
                         " could not be opened.\nThe project file Plant.tvp holds no project "
                         "index.");
            QCOMPARE(bytesOf(fx().path()), cut);
            return;
        }
        QVERIFY2(project::instance(), qPrintable(fx().ui().messageTexts().join('|')));
        const QStringList output = fx().output();
        for (const QString &member : qAsConst(lost)) {
            const QString table = member.chopped(4);
            const QString said =
                member.endsWith(".pgm")   ? "names the program " + table + ","
                : member.endsWith(".mnt") ? "names the monitor table " + table + ","
                : member.endsWith(".smb") ? "names the symbol table " + table + ","
                : member.endsWith(".syc") ? "lacks its settings file " + member + ","
                                          : "lacks " + member + ",";
            QVERIFY2(output.filter(said).size() == 1,
                     qPrintable(member + " not reported in:\n" + output.join('\n')));
        }

        fx().ui().clear();
        if (lost.isEmpty()) {
            QVERIFY(fx().save());
            QCOMPARE(fx().ui().messageTexts(), QStringList());
            return;
        }
        fx().ui().answerButton(QMessageBox::No);
        fx().window().setProjectModified();
        TV_TRIGGER(fx().file().saveAction());
        const QStringList asked = fx().ui().messageTexts();
        QVERIFY2(!asked.isEmpty(), "Save asked nothing");
        for (const QString &member : qAsConst(lost))
            QVERIFY2(asked.first().contains(member), qPrintable(member + ": " + asked.first()));
        QCOMPARE(bytesOf(fx().path()), cut);
        QVERIFY(fx().file().saveAction()->isEnabled());

        fx().ui().clear();
        fx().ui().answerButton(QMessageBox::Yes);
        QVERIFY(fx().save());
        QCOMPARE(fx().ui().messageTexts().size(), 1); // the question, answered Yes
        QVERIFY(fx().reopen(fx().path()));
        QCOMPARE(fx().output().filter("lacks"), QStringList());
        fx().ui().clear();
        QVERIFY(fx().save());
        QCOMPARE(fx().ui().messageTexts(), QStringList());
    }

    // An index cut between its sections: opened, the first section it lacks is reported;
    // Save asks before writing the project without what those sections named.
    void cutIndexReported_data()
    {
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("section");
        QTest::newRow("after the version") << "1.60"
                                           << "Program";
        QTest::newRow("after the programs") << "SUB2$$$0"
                                            << "Monitor";
        QTest::newRow("after the monitor tables") << "MonitorTable_1"
                                                  << "Symbol";
        QTest::newRow("after the symbol tables") << "SymbolTable_1"
                                                 << "AxisConfig";
    }
    void cutIndexReported()
    {
        QFETCH(QString, after);
        QFETCH(QString, section);
        makeProject();
        TV_TRIGGER(fx().file().closeAction());
        QByteArray index = shelltest::memberData(fx().path(), "Plant.tvm");
        // The index's strings up to and with the one the cut follows.
        QByteArray text;
        {
            QDataStream out(&text, QIODevice::WriteOnly);
            out << after;
        }
        const int end = index.lastIndexOf(text);
        QVERIFY2(end > 0, qPrintable(after));
        index.truncate(end + text.size());
        QVERIFY(keeptest::replaceMember(fx().path(), "Plant.tvm", index));
        const QByteArray cut = bytesOf(fx().path());

        QVERIFY(fx().reopen(fx().path()));
        const QString said = "The index of Plant.tvp ends before its " + section +
                             " section; the project opens without what the index named from "
                             "there on.";
        QCOMPARE(fx().output().filter("ends before"), QStringList{said});
        fx().ui().clear();
        fx().ui().answerButton(QMessageBox::No);
        fx().window().setProjectModified();
        TV_TRIGGER(fx().file().saveAction());
        QVERIFY2(!fx().ui().messageTexts().isEmpty() && fx().ui().messageTexts().first().contains(
                                                            "the index's " + section + " section"),
                 qPrintable(fx().ui().messageTexts().join('|')));
        QCOMPARE(bytesOf(fx().path()), cut);
    }
};

class TestKeepDamagedContainers : public KeepMembersCase
{
    Q_OBJECT

private slots:
    // ---- EtherCAT archives

    // The EtherCAT member is unpacked as the 7z archive the program writes, whatever it
    // is: a gzip under its name is refused; and an archive that unpacks to more than its
    // listing says is stopped at what the listing allowed, the open refused.
    void etherCatArchiveHeldToItsListing_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("said");
        QTest::newRow("gzip") << "gzip"
                              << "Cannot open the file as [7z] archive";
        QTest::newRow("longer than listed")
            << "longer"
            << "\"EtherCat/Dev.xml\" in the archive EtherCat.7z unpacks to more than "
               "the 40 bytes its listing gives; it was not unpacked.";
    }
    void etherCatArchiveHeldToItsListing()
    {
        QFETCH(QString, kind);
        QFETCH(QString, said);
        if (compiled::SevenZip::program().isEmpty())
            QSKIP("7za is not installed");
        makeProject();
        TV_TRIGGER(fx().file().closeAction());
        const QString stage = fx().shell().home().path("stage");
        const QByteArray device("<EtherCATInfo><Vendor/></EtherCATInfo>\n\n");
        QCOMPARE(device.size(), 40);
        QVERIFY(putFile(stage + "/EtherCat/Dev.xml", device));
        QString error;
        QVERIFY2(compiled::SevenZip::pack(stage, stage + "/EtherCat.7z", {"EtherCat"}, &error),
                 qPrintable(error));
        QByteArray member = bytesOf(stage + "/EtherCat.7z");
        const QString real = compiled::SevenZip::program();
        // Stands for an archive whose unpacking writes what its listing does not give.
        const QString fake = fx().shell().home().path("fake7za");
        const QByteArray big(1 << 20, 'x');
        if (kind == "gzip") {
            QVERIFY(putFile(stage + "/plain", big));
            QProcess gzip;
            gzip.start("gzip", {"-c", "-n", stage + "/plain"});
            QVERIFY(gzip.waitForFinished(tvtest::scaledMs(30000)));
            member = gzip.readAllStandardOutput();
            QVERIFY(member.size() > 0 && member.size() < big.size() / 10);
        } else {
            // Whatever is asked for, the file comes out a megabyte long.
            QVERIFY(putFile(fake, "#!/bin/sh\n"
                                  "so=; out=\n"
                                  "for a in \"$@\"; do case \"$a\" in -so) so=1;; "
                                  "-o*) out=\"${a#-o}\";; esac; done\n"
                                  "if [ \"$1\" = x ]; then\n"
                                  "  if [ -n \"$so\" ]; then head -c 1048576 /dev/zero; exit 0; "
                                  "fi\n"
                                  "  \"" +
                                      real.toUtf8() +
                                      "\" \"$@\" || exit $?\n"
                                      "  head -c 1048576 /dev/zero > \"$out/EtherCat/Dev.xml\"\n"
                                      "  exit 0\n"
                                      "fi\n"
                                      "exec \"" +
                                      real.toUtf8() + "\" \"$@\"\n"));
            QVERIFY(QFile::setPermissions(fake,
                                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        }
        QVERIFY(keeptest::replaceMember(fx().path(), "EtherCat.7z", member));
        const QByteArray before = bytesOf(fx().path());
        if (kind != "gzip")
            compiled::SevenZip::setProgramOverride(fake);
        const auto restore = qScopeGuard([] { compiled::SevenZip::setProgramOverride({}); });
        fx().ui().answerText(fx().path());
        TV_TRIGGER(fx().file().openAction());
        QVERIFY(!project::instance());
        const QString shown = fx().ui().messageTexts().join('|');
        QVERIFY2(shown.contains("The EtherCAT files of Plant.tvp were not unpacked: ") &&
                     shown.contains(said),
                 qPrintable(shown));
        QCOMPARE(bytesOf(fx().path()), before);
        // Nothing of it is left in the work folder, and nothing longer than listed was
        // ever there to be left.
        QDirIterator left(::userWorkFolder(), {"Dev.xml", "EtherCat"}, QDir::Files,
                          QDirIterator::Subdirectories);
        QVERIFY2(!left.hasNext(), qPrintable(left.hasNext() ? left.next() : QString()));
    }

    // ---- a damaged container or index

    // Damage the program's save never makes: opened with each damage reported in the
    // output dock, no readable copy dropped, and the next save writes a sound project.
    void damagedContainerReported_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("report");
        QTest::addColumn<QStringList>("monitors");
        QTest::newRow("member twice")
            << "member twice"
            << "The project file Plant.tvp holds SUB1.pgm twice; the copies are the same and the "
               "project keeps one."
            << QStringList{"MonitorTable_1"};
        QTest::newRow("second index")
            << "second index"
            << "The project file Plant.tvp holds a second project index Old.tvm, which was not "
               "read; it is kept in the project file."
            << QStringList{"MonitorTable_1"};
        QTest::newRow("table without file")
            << "table without file"
            << "The index of Plant.tvp names the monitor table MonitorTable_1, whose file the "
               "project lacks; the table opens empty."
            << QStringList{"MonitorTable_1"};
        QTest::newRow("table named twice")
            << "table named twice"
            << "The project index names the monitor table MonitorTable_1 twice; it is shown once."
            << QStringList{"MonitorTable_1"};
        QTest::newRow("tables differing in case")
            << "case twins"
            << "The project index names the monitor table MonitorTable_1 and monitortable_1, "
               "names that differ only in case."
            << QStringList{"MonitorTable_1", "monitortable_1"};
    }
    void damagedContainerReported()
    {
        QFETCH(QString, damage);
        QFETCH(QString, report);
        QFETCH(QStringList, monitors);
        makeProject();
        TV_TRIGGER(fx().file().closeAction());
        QList<shelltest::Member> all = shelltest::members(fx().path());
        const QByteArray table = shelltest::memberData(fx().path(), "MonitorTable_1.mnt");
        const QStringList programs{"MAIN", "SUB1", "SUB2"};
        const QStringList symbols{"SymbolTable_1", "GlobalSymbol"};
        auto setIndex = [&](const QStringList &tables) {
            for (shelltest::Member &m : all)
                if (m.name == "Plant.tvm")
                    m.data = keeptest::indexBytes("RZ30", 0, programs, tables, symbols);
        };
        if (damage == "member twice") {
            all << shelltest::Member{"SUB1.pgm", shelltest::memberData(fx().path(), "SUB1.pgm")};
        } else if (damage == "second index") {
            // Read last, an index without the monitor table took over before.
            all << shelltest::Member{
                "Old.tvm", keeptest::indexBytes("RZ30", 0, programs, QStringList(), symbols)};
        } else if (damage == "table without file") {
            for (int i = all.size() - 1; i >= 0; --i)
                if (all.at(i).name == "MonitorTable_1.mnt")
                    all.removeAt(i);
        } else if (damage == "table named twice") {
            setIndex({"MonitorTable_1", "MonitorTable_1"});
        } else {
            setIndex(monitors);
            all << shelltest::Member{"monitortable_1.mnt", table};
        }
        QVERIFY(keeptest::writeMembers(fx().path(), all));
        const QByteArray before = bytesOf(fx().path());

        QVERIFY2(fx().reopen(fx().path()), qPrintable(fx().ui().messageTexts().join('|')));
        QCOMPARE(fx().output().filter(report), QStringList{report});
        QCOMPARE(fx().childTexts({"Component Monitoring Table"}), monitors);
        QCOMPARE(fx().childTexts({"Program Block"}), programs);
        QCOMPARE(bytesOf(fx().path()), before); // opening writes nothing
        QCOMPARE(fx().programBody("SUB1"), kSub1);

        // A table the file lost is written without its file once the user agrees.
        if (damage == "table without file")
            fx().ui().answerButton(QMessageBox::Yes);
        QVERIFY(fx().save());
        if (damage == "table without file")
            QVERIFY2(fx().ui().messageTexts().size() == 1 &&
                         fx().ui().messageTexts().first().contains("lacked MonitorTable_1.mnt"),
                     qPrintable(fx().ui().messageTexts().join('|')));
        else
            QCOMPARE(fx().ui().messageTexts(), QStringList());
        QStringList names;
        for (const shelltest::Member &m : shelltest::members(fx().path()))
            names << m.name;
        QCOMPARE(names.count("SUB1.pgm"), 1);
        QCOMPARE(names.count("Plant.tvm"), 1);
        QCOMPARE(names.contains("Old.tvm"), damage == "second index");
        for (const QString &m : monitors)
            QVERIFY2(names.contains(m + ".mnt"), qPrintable(m));
        QVERIFY(fx().reopen(fx().path()));
        QCOMPARE(fx().childTexts({"Component Monitoring Table"}), monitors);
        QCOMPARE(fx().programBody("SUB1"), kSub1);
    }

    // Two different copies of one member, of one size or of two: neither can be dropped,
    // so File > Open refuses the file with the reason and the project open before stays.
    void differentCopiesOfAMemberRefused_data()
    {
        QTest::addColumn<QByteArray>("tail"); // added to the second copy
        QTest::newRow("copies of one size") << QByteArray();
        QTest::newRow("copies of two sizes") << QByteArray("x");
    }
    void differentCopiesOfAMemberRefused()
    {
        QFETCH(QByteArray, tail);
        makeProject();
        const QString bad = fx().shell().home().path("projects/Twice.tvp");
        QList<shelltest::Member> all = shelltest::members(fx().path());
        for (shelltest::Member &m : all)
            if (m.name == "Plant.tvm")
                m.name = "Twice.tvm";
        const QByteArray other = shelltest::memberData(fx().path(), "SUB2.pgm") + tail;
        QCOMPARE(other.size() == shelltest::memberData(fx().path(), "SUB1.pgm").size(),
                 tail.isEmpty());
        all << shelltest::Member{"SUB1.pgm", other};
        QVERIFY(keeptest::writeMembers(bad, all));
        const QByteArray before = bytesOf(bad);
        fx().ui().answerText(bad);
        TV_TRIGGER(fx().file().openAction());
        QCOMPARE(fx().ui().messageTexts(),
                 QStringList{"The project " + bad +
                             " could not be opened.\nThe project file "
                             "Twice.tvp holds two different copies of SUB1.pgm; it was not "
                             "opened, so that neither is lost."});
        QCOMPARE(project::instance()->path(), fx().path());
        QCOMPARE(bytesOf(bad), before);
    }

    // ---- side files

    // A new installation has no ini folder in its data root: the project's EtherCAT index
    // and device files are carried through open and save all the same.
    void etherCatSideFilesWithoutIniFolder()
    {
        QVERIFY(shelltest::makeProject(fx().path()));
        QVERIFY(!QFileInfo::exists(tv::appDataPath("ini")));
        const QByteArray ini("[Dev.xml]\nslaves=1\n");
        const QByteArray device("<EtherCATInfo><Vendor/></EtherCATInfo>\n");
        const QString stage = fx().shell().home().path("stage");
        QVERIFY(putFile(stage + "/EtherCat/Dev.xml", device));
        QString error;
        QVERIFY2(compiled::SevenZip::pack(stage, stage + "/EtherCat.7z", {"EtherCat"}, &error),
                 qPrintable(error));
        QVERIFY(keeptest::replaceMember(fx().path(), "Plant.ini", ini));
        QVERIFY(
            keeptest::replaceMember(fx().path(), "EtherCat.7z", bytesOf(stage + "/EtherCat.7z")));

        QVERIFY(fx().reopen(fx().path()));
        QVERIFY(fx().save());
        QCOMPARE(fx().ui().messageTexts(), QStringList());
        QCOMPARE(shelltest::memberData(fx().path(), "Plant.ini"), ini);
        const QString archive = fx().shell().home().path("check/EtherCat.7z");
        QVERIFY(putFile(archive, shelltest::memberData(fx().path(), "EtherCat.7z")));
        QVERIFY2(compiled::SevenZip::extract(archive, QFileInfo(archive).absolutePath(), &error),
                 qPrintable(error));
        QCOMPARE(bytesOf(QFileInfo(archive).absolutePath() + "/EtherCat/Dev.xml"), device);
    }

    // ---- what a save packs

    // A project opened from its index in a folder of the user's: the save carries the
    // members the index or the folder's list names, never the other files that lie there
    // (hidden ones, large ones), and asks before replacing a project file beside the index
    // that the open did not read; Cancel leaves it as it is.
    void indexFolderSaveCarriesOnlyTheProject_data()
    {
        QTest::addColumn<bool>("withList");
        QTest::addColumn<int>("answer");
        QTest::newRow("unpacked with its list, replace") << true << int(QMessageBox::Yes);
        QTest::newRow("unpacked with its list, cancel") << true << int(QMessageBox::Cancel);
        QTest::newRow("an older folder, replace") << false << int(QMessageBox::Yes);
    }
    void indexFolderSaveCarriesOnlyTheProject()
    {
        QFETCH(bool, withList);
        QFETCH(int, answer);
        makeProject();
        TV_TRIGGER(fx().file().closeAction());
        const QString folder = fx().shell().home().path("mine");
        QVERIFY(QDir().mkpath(folder));
        for (const shelltest::Member &m : shelltest::members(fx().path()))
            if (withList || m.name != "ProjectMembers.lst")
                QVERIFY(putFile(folder + "/" + m.name, m.data));
        const QStringList foreign{".netrc", "firmware.img", "notes.txt", "xml.7z"};
        QVERIFY(putFile(folder + "/.netrc", "machine plc login me password secret\n"));
        QVERIFY(putFile(folder + "/firmware.img", QByteArray(1 << 20, '\x5A')));
        QVERIFY(putFile(folder + "/notes.txt", "my notes\n"));
        QVERIFY(putFile(folder + "/xml.7z", "not an archive"));
        // Another project's file beside the index.
        const QString beside = folder + "/Plant.tvp";
        QVERIFY(shelltest::makeProject(beside, QString(), "0", {"MAIN", "OTHER"}));
        const QByteArray theirs = bytesOf(beside);

        QVERIFY(fx().reopen(folder + "/Plant.tvm"));
        QCOMPARE(fx().programBody("SUB1"), kSub1);
        fx().ui().clear();
        fx().ui().answerButton(QMessageBox::StandardButton(answer));
        fx().window().setProjectModified();
        TV_TRIGGER(fx().file().saveAction());
        const QStringList asked = fx().ui().messageTexts();
        QVERIFY2(asked.size() == 1 && asked.first().contains(beside + " beside it was not read"),
                 qPrintable(asked.join('|')));
        if (answer == QMessageBox::Cancel) {
            QCOMPARE(bytesOf(beside), theirs);
            QVERIFY(fx().file().saveAction()->isEnabled());
            return;
        }
        QVERIFY(!fx().file().saveAction()->isEnabled());
        QStringList names;
        for (const shelltest::Member &m : shelltest::members(beside))
            names << m.name;
        for (const QString &f : foreign)
            QVERIFY2(!names.contains(f), qPrintable(f + " packed: " + names.join('|')));
        QCOMPARE(names.contains(shelltest::kCarriedName), withList);
        // The file is the project's now: the next save asks nothing.
        fx().ui().clear();
        QVERIFY(fx().save());
        QCOMPARE(fx().ui().messageTexts(), QStringList());
        QVERIFY(fx().reopen(beside));
        QCOMPARE(fx().output().filter("lacks"), QStringList());
        QCOMPARE(fx().childTexts({"Program Block"}), (QStringList{"MAIN", "SUB1", "SUB2"}));
        QCOMPARE(fx().programBody("SUB1"), kSub1);
    }

    // A member no writer of the save knows goes back as the carry of the save takes it: one
    // named as the save's scratch archive once was ("xml.7z"), and one of a name that begins
    // with a dot (hidden in a folder listing), as another tool or a later version may put
    // in. No element file of the program's own reaches the carry alone: each element's
    // window writes it before.
    void memberNamedAsAScratchFileKept_data()
    {
        QTest::addColumn<QString>("member");
        QTest::newRow("scratch archive's name") << "xml.7z";
        QTest::newRow("hidden") << ".vendor.cfg";
    }
    void memberNamedAsAScratchFileKept()
    {
        QFETCH(QString, member);
        makeProject();
        TV_TRIGGER(fx().file().closeAction());
        QVERIFY(keeptest::replaceMember(fx().path(), member, "the user's bytes"));
        QVERIFY(fx().reopen(fx().path()));
        QCOMPARE(fx().output().filter("lacks"), QStringList());
        QVERIFY(fx().save());
        QCOMPARE(fx().ui().messageTexts(), QStringList());
        QCOMPARE(shelltest::memberData(fx().path(), member), QByteArray("the user's bytes"));
        QVERIFY(fx().reopen(fx().path()));
        QCOMPARE(fx().programBody("SUB1"), kSub1);
    }

    // A project whose file name is no plain file name of its own (a drive letter's look, a
    // backslash, a tab) keeps its EtherCAT network: the open places it where the EtherCAT
    // dialogs read it, and the save writes it back under the name the open looks for.
    void etherCatNetworkOfEveryFileName_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("drive letter and more") << "E:60.tvp";
        QTest::newRow("drive letter alone") << "X:.tvp";
        QTest::newRow("backslash") << "a\\b.tvp";
        QTest::newRow("tab") << "tab\there.tvp";
        QTest::newRow("plain") << "Plant.tvp";
    }
    void etherCatNetworkOfEveryFileName()
    {
        QFETCH(QString, file);
        const QString path = fx().shell().home().path("projects/" + file);
        QVERIFY(shelltest::makeProject(path));
        const QString base = project::indexMemberBase(path);
        const QByteArray ini("[Dev.xml]\nslaves=2\n");
        const QByteArray device("<EtherCATInfo><Vendor/></EtherCATInfo>\n");
        const QString stage = fx().shell().home().path("stage");
        QVERIFY(putFile(stage + "/EtherCat/Dev.xml", device));
        QString error;
        QVERIFY2(compiled::SevenZip::pack(stage, stage + "/EtherCat.7z", {"EtherCat"}, &error),
                 qPrintable(error));
        QVERIFY(keeptest::replaceMember(path, base + ".ini", ini));
        QVERIFY(keeptest::replaceMember(path, "EtherCat.7z", bytesOf(stage + "/EtherCat.7z")));
        for (int round = 0; round < 2; ++round) {
            QVERIFY(fx().reopen(path));
            QCOMPARE(fx().output().filter("EtherCAT"), QStringList());
            const QString read = projectEtherCatIniPath();
            QVERIFY2(!read.isEmpty(), qPrintable(base));
            QCOMPARE(bytesOf(read), ini);
            QCOMPARE(bytesOf(ecatproject::descriptionPath("Dev.xml")), device);
            QVERIFY(fx().save());
            QCOMPARE(fx().ui().messageTexts(), QStringList());
            QCOMPARE(shelltest::memberData(path, base + ".ini"), ini);
        }
    }
};

TV_TEST_CLASS(TestKeepMembers)
TV_TEST_CLASS(TestKeepContainers)
TV_TEST_CLASS(TestKeepLeadingDots)
TV_TEST_CLASS(TestKeepRefusedMembers)
TV_TEST_CLASS(TestKeepMemberFiles)
TV_TEST_CLASS(TestKeepCutContainers)
TV_TEST_CLASS(TestKeepDamagedContainers)
#include "tst_keepmembers.moc"
