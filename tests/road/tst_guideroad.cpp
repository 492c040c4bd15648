// The user guide and the README followed as they are written, on the four models the
// guide walks through (RZ30, RZ50, QV20, RZ60), in English and in Chinese: each menu path
// they write leads, through the menu bar, to the entry of that name with the shortcut they
// give, usable as they say; the project tree shows the items they name; their Chinese
// names are the ones the Chinese interface shows; an instruction typed at a person's pace
// reaches the instruction dialog.
#include "../shell/shellfixture.h"

#include "actionfile.h"
#include "actiongroups.h"
#include "fbcodearea.h"
#include "fbcontentframe.h"
#include "fblistitem.h"
#include "fbprogramwnd.h"
#include "mainwindow.h"
#include "menufile.h"
#include "outputdock.h"
#include "middlewin.h"
#include "newprojectdlg.h"
#include "optionsetdlg.h"
#include "plc.h"
#include "programtableview.h"
#include "programwnd.h"
#include "project.h"
#include "projecttreedock.h"
#include "projecttreemodel.h"
#include "projecttreeview.h"
#include "roadshell.h"
#include "scriptedinteraction.h"
#include "temphome.h"
#include "testregistry.h"
#include "testtiming.h"
#include "useraction.h"
#include "widgetinteraction.h"
#include "wndtype.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <memory>

using roadtest::RoadShell;

void registerProgramWindow();
void registerFbProgramWindow();

namespace {

QString sourceText(const char *name)
{
    QFile file(QStringLiteral(TV_SOURCE_DIR "/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// The guide without its table of Chinese names, and that table.
QString guideBody()
{
    const QString guide = sourceText("docs/user-guide.md");
    return guide.left(guide.indexOf(QLatin1String("\n## In Chinese")));
}
QString chineseSection()
{
    const QString guide = sourceText("docs/user-guide.md");
    const int at = guide.indexOf(QLatin1String("\n## In Chinese"));
    return at < 0 ? QString() : guide.mid(at, guide.indexOf(QLatin1String("\n## "), at + 1) - at);
}

bool isChinese(const QString &text)
{
    for (const QChar c : text)
        if (c.unicode() > 0x2E80)
            return true;
    return false;
}

// A menu path as the text writes it, *Menu > Entry*, with the shortcut written after it
// in brackets, such as "(F7)".
struct WrittenPath
{
    QString path;
    QString shortcut;
};

QList<WrittenPath> writtenPaths(const QString &text)
{
    static const QRegularExpression path(QStringLiteral(
        R"((?<![*\w])\*([^*\[\]()!]+?(?: > [^*\[\]()!]+?)+)\*(?![*\w])(?: \(([A-Za-z0-9+]+)\))?)"));
    static const QRegularExpression key(
        QStringLiteral(R"(^(?:(?:Ctrl|Alt|Shift)\+)*(?:F\d+|[A-Z0-9])$)"));
    QList<WrittenPath> found;
    auto it = path.globalMatch(QString(text).replace(QLatin1Char('\n'), QLatin1Char(' ')));
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(1) == QLatin1String("Menu > Entry")) // the notation itself
            continue;
        found << WrittenPath{m.captured(1),
                             key.match(m.captured(2)).hasMatch() ? m.captured(2) : QString()};
    }
    return found;
}

// The rows of the Chinese table: English and Chinese, without the marks around them.
QList<QPair<QString, QString>> chineseRows(const QString &marks)
{
    QList<QPair<QString, QString>> rows;
    const QString m = QRegularExpression::escape(marks);
    const QRegularExpression row(QStringLiteral(R"(^\| %1([^*|]+)%1 \| %1([^*|]+)%1 \|$)").arg(m),
                                 QRegularExpression::MultilineOption);
    auto it = row.globalMatch(chineseSection());
    while (it.hasNext()) {
        const QRegularExpressionMatch r = it.next();
        rows << qMakePair(r.captured(1), r.captured(2));
    }
    return rows;
}

// A menu entry's text as the user reads it: without its "(&F)" mnemonic or a bare '&'.
QString readText(const QAction *a)
{
    QString text = a->text();
    text.remove(QRegularExpression(QStringLiteral(R"(\(&.\)$)")));
    return text.remove(QLatin1Char('&'));
}

// The entry a path leads to through the shown menu bar, or null with the reason.
QAction *entryOf(MainWindow &w, const QString &path, QString *why)
{
    const QStringList steps = path.split(QStringLiteral(" > "));
    QList<QAction *> entries = w.menuBar()->actions();
    QAction *found = nullptr;
    for (int i = 0; i < steps.size(); ++i) {
        found = nullptr;
        for (QAction *a : entries)
            if (!a->isSeparator() && a->isVisible() && readText(a) == steps.at(i))
                found = a;
        if (!found) {
            QStringList shown;
            for (QAction *a : entries)
                if (!a->isSeparator() && a->isVisible())
                    shown << readText(a);
            *why = QStringLiteral("%1: no shown entry \"%2\" among %3")
                       .arg(path, steps.at(i), shown.join(QLatin1Char('|')));
            return nullptr;
        }
        if (i + 1 < steps.size()) {
            if (!found->menu()) {
                *why = QStringLiteral("%1: \"%2\" opens no menu").arg(path, steps.at(i));
                return nullptr;
            }
            if (!found->isEnabled()) {
                *why = QStringLiteral("%1: \"%2\" is disabled").arg(path, steps.at(i));
                return nullptr;
            }
            entries = found->menu()->actions();
        }
    }
    return found;
}

// The models the guide says an entry works on, where it does not work on all.
const QHash<QString, QStringList> &enabledOnlyOn()
{
    static const QHash<QString, QStringList> only{
        {QStringLiteral("PLC > Warm start"), {QStringLiteral("RZ60")}},
        {QStringLiteral("PLC > PLC Forced Clearance"), {}},
    };
    return only;
}

// The project tree's top items of a new project, as the guide lists them per model.
QStringList treeNodes(const QString &model)
{
    QStringList nodes{"Program Block",
                      "Symbol Table",
                      "Component Monitoring Table",
                      "Batch Monitoring Tables",
                      "Cross Reference Table",
                      "System Parameter",
                      "Data Block"};
    if (model == QLatin1String("RZ50") || model == QLatin1String("RZ60"))
        nodes << "E-CAM Chart"
              << "Axis config";
    nodes << "Module Config";
    if (model == QLatin1String("RZ60"))
        nodes << "EtherCat Config";
    return nodes << "Communication Config"
                 << "New Features";
}

// The items the guide names below them on a new project.
QStringList namedItems(const QString &model)
{
    QStringList items{"SymbolTable_1", "GlobalSymbol"};
    if (model != QLatin1String("RZ30") && model != QLatin1String("QV20"))
        items << "MotContSymbol"
              << "Function Block";
    return items;
}

} // namespace

class TestGuideRoad : public QObject
{
    Q_OBJECT
    std::unique_ptr<RoadShell> m_road;

    MainWindow &window() { return m_road->window(); }

    // File > New Project as the guide and the README tell it: the family, the PLC type,
    // the name and the folder, then the dialog's confirm button, read in the language
    // shown (in Chinese as the README names it).
    bool newProject(const QString &model, int language)
    {
        tvtest::ScriptedInteraction ui;
        const QString folder = m_road->shell().home().path("projects");
        QDir().mkpath(folder);
        const QString family = model.startsWith(QLatin1String("QV")) ? QStringLiteral("QV series")
                                                                     : QStringLiteral("RZ series");
        const QString type = model == QLatin1String("QV20") ? QStringLiteral("QV20-32") : model;
        const QString confirm = language ? QString::fromUtf8("确定") : QStringLiteral("Confirm");
        const QString name = QStringLiteral("Guide%1%2").arg(model, language ? "cn" : "en");
        bool filled = false;
        ui.answerDialog([&](QDialog *d) {
            auto *dlg = qobject_cast<newProjectDlg *>(d);
            if (!dlg)
                return int(QDialog::Rejected);
            d->show();
            filled = dlg->selectPlcType(family, type);
            dlg->setProjectName(name);
            dlg->setSaveFolder(folder);
            QPushButton *button = shelltest::buttonOf(d, confirm);
            filled = filled && button;
            if (button)
                QTest::mouseClick(button, Qt::LeftButton);
            return d->result();
        });
        ui.answerButton(QMessageBox::No); // the project before is not saved, if asked
        QString why;
        const QString path =
            language ? QString::fromUtf8("文件 > 新建工程") : QStringLiteral("File > New Project");
        QAction *entry = entryOf(window(), path, &why);
        if (!entry) {
            qWarning("%s", qPrintable(why));
            return false;
        }
        return tvtest::triggerAsUserOrWarn(entry) && filled && project::instance() &&
               project::instance()->name() == name &&
               (model == QLatin1String("QV20") ? project::instance()->isQV20()
                                               : project::instance()->plcType() == model);
    }

    // Setting > Option, the language ticked and the dialog's confirm button, as the
    // README tells it; from the language shown.
    bool chooseLanguage(int language)
    {
        tvtest::ScriptedInteraction ui;
        const bool fromChinese =
            window().actionSetting()->optionAction()->text() != QLatin1String("Option");
        const QString confirm = fromChinese ? QString::fromUtf8("确认") : QStringLiteral("Confirm");
        bool chosen = false;
        ui.answerDialog([&](QDialog *d) {
            auto *option = qobject_cast<optionSetDlg *>(d);
            if (!option)
                return int(QDialog::Rejected);
            d->show();
            QCheckBox *box = language ? option->chineseBox() : option->englishBox();
            if (language == 0 && box->text() != QLatin1String("English"))
                return int(QDialog::Rejected);
            if (!box->isChecked())
                QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
            QPushButton *button = shelltest::buttonOf(d, confirm);
            chosen = box->isChecked() && button;
            if (button)
                QTest::mouseClick(button, Qt::LeftButton);
            return d->result();
        });
        QString why;
        QAction *entry = entryOf(window(),
                                 fromChinese ? QString::fromUtf8("设置 > 选项")
                                             : QStringLiteral("Setting > Option"),
                                 &why);
        if (!entry) {
            qWarning("%s", qPrintable(why));
            return false;
        }
        const bool triggered = tvtest::triggerAsUserOrWarn(entry);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        return triggered && chosen && ui.pendingAnswers() == 0;
    }

    // A new project of that model in that language, made as a newcomer makes it: in
    // Chinese the interface is switched first, and the project made afterwards.
    bool projectInLanguage(const QString &model, int language)
    {
        if (!newProject(model, 0))
            return false;
        if (language == 0)
            return true;
        return chooseLanguage(1) && newProject(model, 1);
    }

    // The rows of the walks: each model in each language.
    static void modelsAndLanguages()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("language");
        for (const char *model : {"RZ30", "RZ50", "QV20", "RZ60"}) {
            QTest::addRow("%s, English", model) << QString::fromLatin1(model) << 0;
            QTest::addRow("%s, Chinese", model) << QString::fromLatin1(model) << 1;
        }
    }

    // Puts the English interface back however a test ends.
    struct EnglishAgain
    {
        TestGuideRoad *test;
        ~EnglishAgain()
        {
            if (test->window().actionSetting()->optionAction()->text() != QLatin1String("Option"))
                test->chooseLanguage(0);
        }
    };

private slots:
    void initTestCase()
    {
        registerProgramWindow();
        registerFbProgramWindow();
    }
    void cleanupTestCase()
    {
        MiddleWin::setWndFactory(WND_PROGRAM, {});
        MiddleWin::setWndFactory(WND_FUNCTION_BLOCK, {});
    }
    void init() { m_road = std::make_unique<RoadShell>(); }
    void cleanup() { m_road.reset(); }

    // Every menu path the guide and the README write, in the language it is written in:
    // the menu bar leads to it, with the shortcut written beside it, enabled on the
    // models the guide says it works on. The Chinese table names every path in both
    // languages, and both lead to the same entry.
    void menuPathsLeadWhereWritten_data() { modelsAndLanguages(); }
    void menuPathsLeadWhereWritten()
    {
        QFETCH(QString, model);
        QFETCH(int, language);
        const EnglishAgain english{this};
        QVERIFY(projectInLanguage(model, language));
        const QList<QPair<QString, QString>> table = chineseRows(QStringLiteral("*"));
        QHash<QString, QString> chinese;
        for (const auto &row : table)
            chinese.insert(row.first, row.second);
        QVERIFY(table.size() > 30);

        QList<WrittenPath> paths =
            writtenPaths(guideBody()) + writtenPaths(sourceText("README.md"));
        QVERIFY(paths.size() > 50);
        QStringList faults;
        for (const WrittenPath &p : qAsConst(paths)) {
            if (!isChinese(p.path) && !chinese.contains(p.path))
                faults << p.path + QStringLiteral(": not in the Chinese table");
            if (isChinese(p.path) != (language == 1))
                continue;
            QString why;
            QAction *entry = entryOf(window(), p.path, &why);
            if (!entry) {
                faults << why;
                continue;
            }
            const QString english = language ? chinese.key(p.path) : p.path;
            const bool enabled = enabledOnlyOn().contains(english)
                                     ? enabledOnlyOn().value(english).contains(model)
                                     : true;
            if (entry->isEnabled() != enabled)
                faults << QStringLiteral("%1: %2").arg(p.path,
                                                       entry->isEnabled() ? "enabled" : "disabled");
            if (!p.shortcut.isEmpty() &&
                entry->shortcut().toString(QKeySequence::PortableText) != p.shortcut)
                faults << QStringLiteral("%1: shortcut %2, not %3")
                              .arg(p.path, entry->shortcut().toString(), p.shortcut);
        }
        // Each menu row of the table leads to one entry in both languages.
        for (const auto &row : table) {
            if (!row.first.contains(QStringLiteral(" > ")))
                continue;
            QString why;
            QAction *entry = entryOf(window(), language ? row.second : row.first, &why);
            if (!entry)
                faults << why;
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        // Back to English as the README tells it, from the Chinese interface.
        if (language) {
            QVERIFY(chooseLanguage(0));
            QCOMPARE(window().actionSetting()->optionAction()->text(), QStringLiteral("Option"));
        }
    }

    // The project tree of a new project holds, in this order, the items the guide lists
    // for the model, under the names of the language shown; the items the guide names
    // below them are there too, and the pane has the guide's name.
    void treeShowsWhatTheGuideNames_data() { modelsAndLanguages(); }
    void treeShowsWhatTheGuideNames()
    {
        QFETCH(QString, model);
        QFETCH(int, language);
        const EnglishAgain english{this};
        QVERIFY(projectInLanguage(model, language));
        QHash<QString, QString> names;
        for (const auto &row : chineseRows(QStringLiteral("**")))
            names.insert(row.first, language ? row.second : row.first);
        const auto named = [&names](const QString &english) {
            return names.value(english,
                               QStringLiteral("<%1 not in the Chinese table>").arg(english));
        };
        const QString guide = guideBody();
        QStringList expected;
        for (const QString &node : treeNodes(model)) {
            QVERIFY2(guide.contains(QStringLiteral("**%1**").arg(node)), qPrintable(node));
            expected << named(node);
        }
        QCOMPARE(window().projectTreeDock()->windowTitle(),
                 named(QStringLiteral("Project Manage")));
        const QStandardItem *root =
            window().projectTreeDock()->getTreeView()->getModel()->invisibleRootItem()->child(0);
        QVERIFY(root);
        QStringList shown;
        QStringList below;
        for (int r = 0; r < root->rowCount(); ++r) {
            shown << root->child(r)->text();
            for (int c = 0; c < root->child(r)->rowCount(); ++c)
                below << root->child(r)->child(c)->text();
        }
        QCOMPARE(shown, expected);
        for (const QString &item : namedItems(model)) {
            QVERIFY2(guide.contains(QStringLiteral("**%1**").arg(item)), qPrintable(item));
            QVERIFY2(below.contains(named(item)),
                     qPrintable(named(item) + QStringLiteral(" not in ") + below.join('|')));
        }
    }

    // The axes under Axis config change language with the interface as the rest of the
    // tree does, each keeping its number, its kind and its locality: the local axes of an
    // RZ60, the six real axes of an RZ50 of 60 points. The switch leaves the saved project
    // unchanged, and back in English the names are those of before.
    void axisItemsFollowTheLanguage_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("points");
        QTest::addColumn<QStringList>("chinese");
        const QString localReal = QString::fromUtf8("节点:Axis_%1(本地实轴)");
        const QString real = QString::fromUtf8("节点:Axis_%1(实轴)");
        QStringList rz60, rz50;
        for (int k = 1; k <= 4; ++k)
            rz60 << localReal.arg(k);
        for (int k = 1; k <= 6; ++k)
            rz50 << real.arg(k);
        QTest::newRow("RZ60") << "RZ60" << QString() << rz60;
        QTest::newRow("RZ50 60TD") << "RZ50"
                                   << "60TD" << rz50;
    }
    void axisItemsFollowTheLanguage()
    {
        QFETCH(QString, model);
        QFETCH(QString, points);
        QFETCH(QStringList, chinese);
        const EnglishAgain english{this};
        MainWindow &w = window();
        QVERIFY(m_road->newProject(QStringLiteral("Axes"), model, points));
        const auto axes = [&w] {
            QStringList names;
            for (const QStandardItem *item :
                 w.projectTreeDock()->getTreeView()->getModel()->axisItems())
                names << item->text();
            return names;
        };
        const QStringList before = axes();
        QCOMPARE(before.size(), chinese.size());
        QVERIFY(tvtest::triggerAsUser(w.actionFile()->saveAction()));
        QVERIFY(!w.actionFile()->saveAction()->isEnabled());
        QVERIFY(chooseLanguage(1));
        QCOMPARE(axes(), chinese);
        QVERIFY(!w.actionFile()->saveAction()->isEnabled());
        QVERIFY(chooseLanguage(0));
        QCOMPARE(axes(), before);
        QVERIFY(!w.actionFile()->saveAction()->isEnabled());
    }

    // "Right-click Program Block for Insert Subroutine, Insert Interrupt and Insert
    // Extension, Import and Export (on a QV20 also Export Machine Code)", in the language
    // shown.
    void programBlockMenuAsTheGuideSays_data() { modelsAndLanguages(); }
    void programBlockMenuAsTheGuideSays()
    {
        QFETCH(QString, model);
        QFETCH(int, language);
        const EnglishAgain english{this};
        QVERIFY(projectInLanguage(model, language));
        QHash<QString, QString> names;
        for (const auto &row : chineseRows(QStringLiteral("*")))
            names.insert(row.first, language ? row.second : row.first);
        QStringList expected;
        for (const char *entry : {"Insert Subroutine", "Insert Interrupt", "Insert Extension",
                                  "Import", "Export", "Export Machine Code"}) {
            const QString text = QString::fromLatin1(entry);
            if (text == QLatin1String("Export Machine Code") && model != QLatin1String("QV20"))
                continue;
            QVERIFY2(guideBody().contains(QStringLiteral("*%1*").arg(text)), entry);
            QVERIFY2(names.contains(text), entry);
            expected << names.value(text);
        }
        ProjectTreeView *tree = window().projectTreeDock()->getTreeView();
        const QStandardItem *root = tree->getModel()->invisibleRootItem()->child(0);
        QVERIFY(root && root->child(0));
        const QModelIndex node = root->child(0)->index();
        tvtest::ScriptedInteraction ui;
        tree->scrollTo(node);
        tree->setCurrentIndex(node);
        emit tree->customContextMenuRequested(tree->visualRect(node).center());
        QStringList shown;
        for (const tvtest::ScriptedInteraction::Shown &s : ui.shown())
            if (s.call == QLatin1String("menu"))
                shown << s.text;
        QCOMPARE(shown, QStringList{expected.join(QLatin1Char('|'))});
    }

    // "Program language: Ladder, Instruction List or SFC, on every model. Structured text
    // is not written in Tolvex's windows": New Project offers those three and no other.
    void newProjectOffersTheGuidesLanguages_data() { modelsAndLanguages(); }
    void newProjectOffersTheGuidesLanguages()
    {
        QFETCH(QString, model);
        QFETCH(int, language);
        const EnglishAgain english{this};
        QVERIFY(projectInLanguage(model, language));
        tvtest::ScriptedInteraction ui;
        QStringList offered;
        ui.answerDialog([&](QDialog *d) {
            auto *dlg = qobject_cast<newProjectDlg *>(d);
            if (!dlg)
                return int(QDialog::Rejected);
            d->show();
            dlg->selectPlcType(model.startsWith(QLatin1String("QV")) ? QStringLiteral("QV series")
                                                                     : QStringLiteral("RZ series"),
                               model == QLatin1String("QV20") ? QStringLiteral("QV20-32") : model);
            for (int i = 0; i < dlg->languageCombo()->count(); ++i)
                offered << dlg->languageCombo()->itemText(i);
            return int(QDialog::Rejected);
        });
        ui.answerButton(QMessageBox::No); // the project before is not saved, if asked
        QString why;
        QAction *entry = entryOf(window(),
                                 language ? QString::fromUtf8("文件 > 新建工程")
                                          : QStringLiteral("File > New Project"),
                                 &why);
        QVERIFY2(entry, qPrintable(why));
        QVERIFY(tvtest::triggerAsUserOrWarn(entry));
        const QStringList written =
            language ? QStringList{QString::fromUtf8("梯形图"), QString::fromUtf8("指令表"), "SFC"}
                     : QStringList{"Ladder", "Instruction List", "SFC"};
        QCOMPARE(offered, written);
    }

    // "Select a cell and start typing an instruction: the instruction dialog opens with
    // the letter typed, Return places it", typed at a person's pace of 60 ms a key, into
    // MAIN's ladder view or, on the RZ50 series, its first network.
    void instructionTypedAtAPersonsPace_data() { modelsAndLanguages(); }
    void instructionTypedAtAPersonsPace()
    {
        QFETCH(QString, model);
        QFETCH(int, language);
        // The program's real dialogs; a message is only recorded, so a fault ends the test.
        struct RealDialogs : tv::WidgetInteraction
        {
            QStringList messages;
            int message(QWidget *, MessageKind, const QString &, const QString &text, int,
                        int) override
            {
                messages << text;
                return Ok;
            }
        } real;
        const EnglishAgain english{this};
        QVERIFY(projectInLanguage(model, language));
        MainWindow &w = window();
        QWidget *editor = nullptr;
        fbProgramWnd *block = roadtest::mainBlock(w);
        QCOMPARE(block != nullptr, isRZ50Series());
        if (block) {
            fbCodeArea *area = block->contentFrame()->item(0)->codeArea();
            TV_TRY_VERIFY(area->isVisible());
            QTest::mouseClick(area->viewport(), Qt::LeftButton, {},
                              QPoint(area->cellWidth() / 2, fbCodeArea::kLineHeight + 20));
            editor = area;
        } else {
            programWnd *main = roadtest::mainProgram(w);
            QVERIFY(main);
            editor = main->getTableView();
        }
        w.activateWindow();
        editor->setFocus();
        TV_TRY_VERIFY(QGuiApplication::focusWindow() == w.windowHandle() && editor->hasFocus());

        tv::UserInteraction *before = tv::UserInteraction::install(&real);
        // The keys after the first, each 60 ms after the one before, where the platform
        // sends them: to the window that has the focus. Escape closes a dialog left open.
        const QList<Qt::Key> keys{Qt::Key_D, Qt::Key_Space, Qt::Key_X, Qt::Key_0, Qt::Key_Return};
        int next = 0;
        QString typed;
        QTimer typist;
        QObject::connect(&typist, &QTimer::timeout, [&] {
            QWindow *focus = QGuiApplication::focusWindow();
            if (!focus)
                return;
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeWindow());
            if (next == keys.size()) {
                if (dialog)
                    QTest::keyClick(focus, Qt::Key_Escape);
                return;
            }
            if (keys.at(next) == Qt::Key_Return && dialog)
                if (auto *edit = dialog->findChild<QLineEdit *>())
                    typed = edit->text();
            QTest::keyClick(focus, keys.at(next++));
        });
        typist.start(60);
        QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_L);
        TV_TRY_VERIFY(next == keys.size() &&
                      !qobject_cast<QDialog *>(QApplication::activeWindow()));
        typist.stop();
        tv::UserInteraction::install(before);

        QCOMPARE(typed, QStringLiteral("ld x0"));
        QCOMPARE(real.messages, QStringList());
        QVERIFY(roadtest::elementOf(w, QStringLiteral("LD X0")));
    }

    // The guide's own steps, as written and in the language shown, from New Project to a
    // saved and reopened project: the instruction typed in capitals with Shift ("LD X0"),
    // Return placing it, PLC > Compile All reporting in Information Output, File > Save,
    // File > Close, and File > Open Project giving the program back; File > Recent Opened
    // Projects names the file.
    void guideWalkSavesAndReopens_data() { modelsAndLanguages(); }
    void guideWalkSavesAndReopens()
    {
        QFETCH(QString, model);
        QFETCH(int, language);
        const EnglishAgain english{this};
        QVERIFY(projectInLanguage(model, language));
        MainWindow &w = window();
        QHash<QString, QString> chinese;
        for (const auto &row : chineseRows(QStringLiteral("*")))
            chinese.insert(row.first, row.second);
        const auto entry = [&](const QString &english) -> QAction * {
            QString why;
            const QString path = language ? chinese.value(english, english) : english;
            QAction *a = entryOf(w, path, &why);
            if (!a)
                qWarning("%s", qPrintable(why));
            return a;
        };
        const QString guide = guideBody();
        for (const char *step :
             {"*File > New Project*", "`LD X0`", "**Return**",
              "*PLC > Compile All* (Ctrl+F7) all of\nthem and then saves the project",
              "*File > Save*", "*File > Close*", "*File > Open Project*",
              "*File > Recent Opened Projects*"})
            QVERIFY2(guide.contains(QLatin1String(step)), step);
        const QString path = project::instance()->path();

        // "Select a cell and start typing an instruction (for example LD X0)": in capitals,
        // with Shift, as a user types them; then its coil the same way.
        QWidget *view = nullptr;
        if (fbProgramWnd *block = roadtest::mainBlock(w)) {
            fbCodeArea *area = block->contentFrame()->item(0)->codeArea();
            TV_TRY_VERIFY(area->isVisible());
            QTest::mouseClick(area->viewport(), Qt::LeftButton, {},
                              QPoint(area->cellWidth() / 2, fbCodeArea::kLineHeight + 20));
            view = area;
        } else {
            programWnd *main = roadtest::mainProgram(w);
            QVERIFY(main);
            view = main->getTableView();
            view->setFocus();
        }
        const auto typeLine = [&](const QString &line) {
            tvtest::ScriptedInteraction ui;
            QString first;
            ui.answerDialog([&](QDialog *d) {
                d->show();
                QLineEdit *edit = d->findChild<QLineEdit *>();
                if (!edit)
                    return int(QDialog::Rejected);
                first = edit->text();
                QTest::keyClicks(edit, line.mid(1), Qt::ShiftModifier);
                QTest::keyClick(edit, Qt::Key_Return);
                return shelltest::waitClosed(d, 2000);
            });
            QTest::keyClick(view, line.at(0).toLatin1(), Qt::ShiftModifier);
            return ui.pendingAnswers() == 0 && first == line.left(1) &&
                   ui.messageTexts().isEmpty() && roadtest::elementOf(w, line);
        };
        QVERIFY(typeLine(QStringLiteral("LD X0")));

        // File > Save writes the project file.
        QAction *save = entry(QStringLiteral("File > Save"));
        QVERIFY(save);
        {
            tvtest::ScriptedInteraction ui;
            QVERIFY(tvtest::triggerAsUserOrWarn(save));
            QCOMPARE(ui.messageTexts(), QStringList());
            QVERIFY(QFileInfo(path).isFile());
            QVERIFY(!save->isEnabled());
        }

        // Its coil typed the same way; PLC > Compile All reports in Information Output
        // and saves the project it compiled.
        QVERIFY(typeLine(QStringLiteral("OUT Y0")));
        QVERIFY(save->isEnabled());
        QAction *compileAll = entry(QStringLiteral("PLC > Compile All"));
        QVERIFY(compileAll);
        QCOMPARE(compileAll->shortcut().toString(QKeySequence::PortableText),
                 QStringLiteral("Ctrl+F7"));
        {
            tvtest::ScriptedInteraction ui;
            QVERIFY(tvtest::triggerAsUserOrWarn(compileAll));
            const QStringList out = w.outputDock()->messages();
            QVERIFY2(!out.isEmpty() && out.last() == QObject::tr("Compile succeed ."),
                     qPrintable(out.join('\n')));
            QCOMPARE(ui.messageTexts(), QStringList());
            QVERIFY(!save->isEnabled());
        }

        // File > Close asks nothing: all is saved.
        {
            tvtest::ScriptedInteraction ui;
            QAction *close = entry(QStringLiteral("File > Close"));
            QVERIFY(close && tvtest::triggerAsUserOrWarn(close));
            QCOMPARE(ui.shown().size(), 0);
            QVERIFY(!project::instance());
        }
        QMenu *recent = w.menuFile()->recentMenu();
        QStringList recentTexts;
        for (QAction *a : recent->actions())
            recentTexts << a->text();
        QVERIFY2(recentTexts.join('|').contains(QFileInfo(path).fileName()),
                 qPrintable(recentTexts.join('|')));

        // File > Open Project with the saved file: the program is back as typed.
        {
            tvtest::ScriptedInteraction ui;
            ui.answerText(path);
            QAction *open = entry(QStringLiteral("File > Open Project"));
            QVERIFY(open && tvtest::triggerAsUserOrWarn(open));
            QVERIFY(project::instance());
            QCOMPARE(QFileInfo(project::instance()->path()).canonicalFilePath(),
                     QFileInfo(path).canonicalFilePath());
        }
        TV_TRY_VERIFY(roadtest::elementOf(w, QStringLiteral("LD X0")) &&
                      roadtest::elementOf(w, QStringLiteral("OUT Y0")));
        QVERIFY(!w.actionFile()->saveAction()->isEnabled());
    }
};

TV_TEST_CLASS(TestGuideRoad)
#include "tst_guideroad.moc"
