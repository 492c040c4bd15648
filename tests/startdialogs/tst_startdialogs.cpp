// Setting > Option, Help > About and the project tree's New Features, opened from the
// main window as a user opens them.
#include "shellfixture.h"

#include "aboutdialog.h"
#include "actiongroups.h"
#include "actionhelp.h"
#include "mainwindow.h"
#include "newfeaturesdlg.h"
#include "optionsetdlg.h"
#include "projecttreedock.h"
#include "projecttreemodel.h"
#include "projecttreeview.h"

#include "appsettings.h"
#include "globalstate.h"
#include "scriptedinteraction.h"
#include "temphome.h"
#include "testregistry.h"
#include "testtiming.h"
#include "theapp.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QStandardItem>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <functional>

namespace {

QStandardItem *findItem(QStandardItem *parent, const QString &text)
{
    for (int r = 0; parent && r < parent->rowCount(); ++r) {
        QStandardItem *child = parent->child(r);
        if (child->text() == text)
            return child;
        if (QStandardItem *found = findItem(child, text))
            return found;
    }
    return nullptr;
}

QVariant languageIni(const QString &key)
{
    return QSettings(AppSettings::languageIniPath(), QSettings::IniFormat).value(key);
}

QString tabText(const optionSetDlg &d)
{
    return d.tabs()->count() == 1 ? d.tabs()->tabText(0)
                                  : QStringLiteral("<%1 tabs>").arg(d.tabs()->count());
}

// Checks the dialog the seam is handed and answers with the dialog's own result.
void answerWith(tvtest::ScriptedInteraction &ui, std::function<void(QDialog *)> check)
{
    ui.answerDialog([check](QDialog *d) {
        check(d);
        return d->result();
    });
}

void saveShot(QWidget *w, const QString &name)
{
    const QString file = QDir(QCoreApplication::applicationDirPath()).filePath(name);
    QVERIFY(w->grab().save(file));
}

} // namespace

class TestStartDialogs : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        m_shell = std::make_unique<shelltest::Shell>();
        const QString path = m_shell->home().path("projects/Plant.tvp");
        QVERIFY(shelltest::makeProject(path));
        m_project = path;
    }
    void cleanup()
    {
        // The translators the Chinese language installs are the application's.
        if (m_shell && theApp::language() == 1)
            m_shell->window().switchLanguage(0);
        m_shell.reset();
    }

    // Without a project the option action opens nothing; with one it opens the dialog
    // filled with the settings in use.
    void optionNeedsProject()
    {
        QAction *option = m_shell->window().actionSetting()->optionAction();
        QVERIFY(option->isVisible());
        {
            tvtest::ScriptedInteraction ui;
            option->trigger();
            QVERIFY(ui.shown().isEmpty());
        }
        QVERIFY(m_shell->openThroughFileMenu(m_project));
        theApp::settings()->setNormalFont("14", "no such family here");
        theApp::settings()->saveProgramInfo(30, 90, "no such family here", "9", "x", "seven");
        tvtest::ScriptedInteraction ui;
        bool seen = false;
        answerWith(ui, [&](QDialog *d) {
            auto *dlg = qobject_cast<optionSetDlg *>(d);
            if (!dlg)
                return;
            seen = true;
            QCOMPARE(dlg->size(), QSize(600, 400));
            QVERIFY(dlg->englishBox()->isChecked());
            QCOMPARE(dlg->sample()->text(), QString("Sample Text"));
            QCOMPARE(dlg->fontSizeBox()->currentText(), QString("14"));
            // Unknown families leave the boxes on their first entries; the frame keeps
            // the stored texts.
            QCOMPARE(dlg->fontFamilyBox()->currentIndex(), 0);
            QCOMPARE(dlg->regFamilyBox()->currentIndex(), 0);
            QCOMPARE(dlg->preview()->regFontStyle, QString("no such family here"));
            QCOMPARE(dlg->preview()->noteFontSize, QString("seven"));
            QCOMPARE(dlg->regSizeBox()->currentText(), QString("9"));
            // Below the minimum: the box shows the minimum, the frame keeps the value;
            // above the maximum: both take the maximum.
            QCOMPARE(dlg->cellWidthBox()->value(), 80);
            QCOMPARE(dlg->preview()->cellWidth, 30);
            QCOMPARE(dlg->cellHeightBox()->value(), 80);
            QCOMPARE(dlg->preview()->cellHeight, 80);
            return;
        });
        option->trigger();
        QVERIFY(seen);
        // Cancelled: nothing stored.
        QCOMPARE(languageIni("NormalFont/fontSize").toString(), QString("14"));
        QCOMPARE(languageIni("Languages/languages").toString(), QString("English"));
    }

    // Confirm switches the language, applies the font and the editor display and writes
    // all three groups of language.ini.
    void confirmWritesSettings()
    {
        QVERIFY(m_shell->openThroughFileMenu(m_project));
        theApp::settings()->setNormalFont("12", "no such family here");
        theApp::settings()->saveProgramInfo(120, 70, "a", "9", "b", "seven");
        tvtest::ScriptedInteraction ui;
        answerWith(ui, [&](QDialog *d) {
            auto *dlg = qobject_cast<optionSetDlg *>(d);
            if (!dlg)
                return;
            d->show();
            QVERIFY(QTest::qWaitForWindowExposed(d));
            // On the box itself: the check box is wider than its text.
            QTest::mouseClick(dlg->chineseBox(), Qt::LeftButton, {},
                              QPoint(6, dlg->chineseBox()->height() / 2));
            QVERIFY(dlg->chineseBox()->isChecked() && !dlg->englishBox()->isChecked());
            QCOMPARE(dlg->sample()->text(), QString::fromUtf8("示例文本"));
            dlg->fontSizeBox()->setCurrentText("15");
            QVERIFY(dlg->sample()->styleSheet().contains("font-size: 15px; "));
            // The editor page through the tree, then its values into the frame.
            dlg->tree()->setCurrentItem(dlg->tree()->topLevelItem(0)->child(1));
            QCOMPARE(tabText(*dlg), QString("Program editor"));
            dlg->cellWidthBox()->setValue(150);
            dlg->noteSizeBox()->setCurrentText("11");
            QCOMPARE(dlg->preview()->noteFontSize, QString("11"));
            QTest::mouseClick(dlg->confirm(), Qt::LeftButton);
            return;
        });
        m_shell->window().actionSetting()->optionAction()->trigger();
        QCOMPARE(ui.pendingAnswers(), 0);
        QCOMPARE(languageIni("Languages/languages").toString(), QString("Chinese"));
        QCOMPARE(theApp::language(), 1);
        QCOMPARE(currentLanguage(), 1);
        QCOMPARE(languageIni("NormalFont/fontSize").toString(), QString("15"));
        QString size, style;
        theApp::settings()->normalFont(size, style);
        QCOMPARE(size, QString("15"));
        // The stored family was not in the list: its first entry was applied.
        QVERIFY(style != QLatin1String("no such family here"));
        int width = 0, height = 0;
        QString regStyle, regSize, noteStyle, noteSize;
        theApp::settings()->programDisplaySettings(width, height, regStyle, regSize, noteStyle,
                                                   noteSize);
        QCOMPARE(width, 150);
        QCOMPARE(height, 70);
        QCOMPARE(noteSize, QString("11"));
        // The main window's menus speak Chinese now.
        QCOMPARE(m_shell->window().actionSetting()->optionAction()->text(),
                 QCoreApplication::translate("QObject", "Option"));
        QVERIFY(m_shell->window().actionSetting()->optionAction()->text() != QString("Option"));
    }

    // Confirm without a change: language and normal font untouched, the editor display
    // stored all the same ("seven" is no number and is stored as 0).
    void confirmWithoutChange()
    {
        QVERIFY(m_shell->openThroughFileMenu(m_project));
        QString family;
        {
            optionSetDlg probe(nullptr);
            family = probe.fontFamilyBox()->itemText(probe.fontFamilyBox()->count() - 1);
        }
        theApp::settings()->setNormalFont("13", family);
        theApp::settings()->saveProgramInfo(90, 65, family, "9", family, "seven");
        QSettings(AppSettings::languageIniPath(), QSettings::IniFormat)
            .setValue("NormalFont/fontSize", "marker");
        tvtest::ScriptedInteraction ui;
        answerWith(ui, [&](QDialog *d) {
            auto *dlg = qobject_cast<optionSetDlg *>(d);
            if (!dlg)
                return;
            QCOMPARE(dlg->fontFamilyBox()->currentText(), family);
            QTest::mouseClick(dlg->confirm(), Qt::LeftButton);
            return;
        });
        m_shell->window().actionSetting()->optionAction()->trigger();
        QCOMPARE(ui.pendingAnswers(), 0);
        QCOMPARE(languageIni("NormalFont/fontSize").toString(), QString("marker"));
        QCOMPARE(theApp::language(), 0);
        int width = 0, height = 0;
        QString regStyle, regSize, noteStyle, noteSize;
        theApp::settings()->programDisplaySettings(width, height, regStyle, regSize, noteStyle,
                                                   noteSize);
        QCOMPARE(width, 90);
        QCOMPARE(height, 65);
        QCOMPARE(noteSize, QString("0"));
    }

    // Page switching by the tree: Option and Normal share a page.
    void pagesFollowTree()
    {
        optionSetDlg d(nullptr);
        QTreeWidgetItem *option = d.tree()->topLevelItem(0);
        QTreeWidgetItem *normal = option->child(0);
        QTreeWidgetItem *editor = option->child(1);
        QCOMPARE(d.tree()->currentItem(), normal);
        QCOMPARE(tabText(d), QString("Normal"));
        d.tree()->setCurrentItem(option);
        QCOMPARE(d.tabs()->widget(0), d.normal());
        d.tree()->setCurrentItem(editor);
        QCOMPARE(d.tabs()->widget(0), d.programEditor());
        d.tree()->setCurrentItem(option);
        QCOMPARE(tabText(d), QString("Normal"));
        QCOMPARE(d.tabs()->widget(0), d.normal());
        // Cancel closes without accepting.
        d.show();
        QTest::mouseClick(d.cancel(), Qt::LeftButton);
        QVERIFY(!d.isVisible());
        QCOMPARE(d.result(), int(QDialog::Rejected));
    }

    void noteWrapping_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("whole") << 100000 << QStringList{"AAAABBBBCCCCDDDD"};
        QStringList single{QString()};
        for (const QChar c : QStringLiteral("AAAABBBBCCCCDDDD"))
            single << QString(c);
        QTest::newRow("narrower than a letter") << 0 << single;
    }
    void noteWrapping()
    {
        QFETCH(int, width);
        QFETCH(QStringList, lines);
        QCOMPARE(WFrame::wrapNote("AAAABBBBCCCCDDDD", QFontMetrics(QFont()), width), lines);
        // Four letters a line when the cell holds four but not five.
        const QFontMetrics m{QFont()};
        const int four = m.horizontalAdvance("AAAA");
        if (m.horizontalAdvance("AAAAB") > four && m.horizontalAdvance("BBBB") <= four &&
            m.horizontalAdvance("CCCC") <= four && m.horizontalAdvance("DDDD") <= four &&
            m.horizontalAdvance("BBBBC") > four && m.horizontalAdvance("CCCCD") > four)
            QCOMPARE(WFrame::wrapNote("AAAABBBBCCCCDDDD", m, four),
                     QStringList({"AAAA", "BBBB", "CCCC", "DDDD"}));
    }

    // Help > About: the fixed 520 x 323 box; its close button closes on release.
    void aboutBox()
    {
        QAction *about = m_shell->window().actionHelp()->aboutAction();
        QVERIFY(about->isVisible());
        tvtest::ScriptedInteraction ui;
        bool seen = false;
        answerWith(ui, [&](QDialog *d) {
            auto *dlg = qobject_cast<aboutDialog *>(d);
            if (!dlg)
                return;
            seen = true;
            d->show();
            QCOMPARE(d->size(), QSize(520, 323));
            QCOMPARE(d->minimumSize(), d->maximumSize());
            QCOMPARE(d->windowTitle(), QString("About Tolvex"));
            QCOMPARE(dlg->versionLabel()->text(), QString("Tolvex 1.60"));
            QVERIFY(!dlg->noticeLabel()->text().isEmpty());
            QVERIFY(!dlg->warningLabel()->text().isEmpty());
            auto *link = d->findChild<QLabel *>("aboutLink");
            QVERIFY(link && link->openExternalLinks());
            QVERIFY(link->text().contains(QLatin1String(aboutDialog::kWebAddress)));
            saveShot(d, "about-box.png");
            QTest::mousePress(dlg->closeButton(), Qt::LeftButton);
            QVERIFY(d->isVisible());
            QTest::mouseRelease(dlg->closeButton(), Qt::LeftButton);
            QVERIFY(!d->isVisible());
            return;
        });
        about->trigger();
        QVERIFY(seen);
        // The version stays the same in Chinese.
        m_shell->window().switchLanguage(1);
        aboutDialog zh(nullptr);
        QCOMPARE(zh.versionLabel()->text(), QString("Tolvex 1.60"));
        QVERIFY(zh.windowTitle() != QString("About Tolvex"));
    }

    // The tree's New Features request: 45 collapsed builds, oldest first; the same
    // dialog comes back with what the user expanded. (The tree keeps that node out of
    // its rows, so the request is raised as the view raises it for the node.)
    void releaseNotes()
    {
        QVERIFY(m_shell->openThroughFileMenu(m_project));
        ProjectTreeView *view = m_shell->window().projectTreeDock()->getTreeView();
        QVERIFY(!findItem(view->getModel()->invisibleRootItem(), "New Features"));
        const auto click = [view] { QMetaObject::invokeMethod(view, "showNewFeaturesDlg"); };
        tvtest::ScriptedInteraction ui;
        QPointer<QDialog> first;
        answerWith(ui, [&](QDialog *d) {
            first = d;
            auto *tree = d->findChild<QTreeWidget *>();
            if (!qobject_cast<NewFeaturesDlg *>(d) || !tree)
                return;
            QCOMPARE(d->windowTitle(), QString("New Features"));
            QVERIFY(d->windowFlags() & Qt::WindowMaximizeButtonHint);
            QVERIFY(d->windowFlags() & Qt::WindowMinimizeButtonHint);
            QVERIFY(tree->isHeaderHidden());
            QCOMPARE(tree->topLevelItemCount(), 45);
            int items = 0;
            for (int i = 0; i < 45; ++i) {
                QTreeWidgetItem *b = tree->topLevelItem(i);
                QVERIFY2(!b->isExpanded(), qPrintable(b->text(0)));
                items += b->childCount();
                for (int c = 0; c < b->childCount(); ++c)
                    QCOMPARE(b->child(c)->childCount(), 0);
            }
            QCOMPARE(items, 87);
            QCOMPARE(tree->topLevelItem(0)->text(0), QString("1.0.5693_tmp"));
            QCOMPARE(tree->topLevelItem(44)->text(0), QString("1.0.5822_tmp"));
            QCOMPARE(tree->topLevelItem(17)->text(0),
                     QString::fromUtf8("1.0.5715_tmp(等于正式版本1.57)"));
            QTreeWidgetItem *b158 = tree->topLevelItem(24);
            QCOMPARE(b158->text(0), QString("1.58"));
            QCOMPARE(b158->childCount(), 6);
            QCOMPARE(tree->topLevelItem(1)->child(0)->text(0),
                     QString::fromUtf8("1.修改梯形图转换指令表的一个算法问题。"));
            QCOMPARE(tree->topLevelItem(6)->child(0)->text(0),
                     QString::fromUtf8("1.RZ60新增暖启动功能"));
            QTreeWidgetItem *b5701 = tree->topLevelItem(4);
            QVERIFY(b5701->child(1)->text(0).startsWith("     a."));
            QVERIFY(b5701->child(2)->text(0).startsWith("     b."));
            QVERIFY(tree->topLevelItem(11)->child(1)->text(0).startsWith("1."));
            b158->setExpanded(true);
            return;
        });
        click();
        QVERIFY(first);
        answerWith(ui, [&](QDialog *d) {
            QCOMPARE(d, first.data());
            QVERIFY(d->findChild<QTreeWidget *>()->topLevelItem(24)->isExpanded());
            return;
        });
        click();
        QCOMPARE(ui.pendingAnswers(), 0);
    }

private:
    std::unique_ptr<shelltest::Shell> m_shell;
    QString m_project;
};

TV_TEST_CLASS(TestStartDialogs)
#include "tst_startdialogs.moc"
