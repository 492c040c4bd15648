// Setting > Option, Help > About and the project tree's New Features, opened from the
// main window as a user opens them.
#include "shellfixture.h"

#include "aboutdialog.h"
#include "actionfile.h"
#include "newprojectdlg.h"
#include "project.h"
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
#include "helplauncher.h"
#include "useraction.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPointer>
#include <QProcess>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QStandardItem>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <QRegularExpression>
#include <QMessageBox>

#include <functional>

namespace {

// Reads the ini file by its path instead of asking theApp::settings(), so a test checks what was
// stored rather than the values the settings object holds. A key the file lacks gives an invalid
// QVariant, whose toString() is empty.
QVariant languageIni(const QString &key)
{
    return QSettings(AppSettings::languageIniPath(), QSettings::IniFormat).value(key);
}

// The dialog is expected to keep one tab at a time and to swap its page. With another count the
// result is a text such as "<2 tabs>", which matches no page name, so the failed comparison shows
// the count.
QString tabText(const optionSetDlg &d)
{
    return d.tabs()->count() == 1 ? d.tabs()->tabText(0)
                                  : QStringLiteral("<%1 tabs>").arg(d.tabs()->count());
}

// Checks the dialog the seam is handed and answers with the dialog's own result.
void answerWith(tvtest::ScriptedInteraction &ui, std::function<void(QDialog *)> check)
{
    // The check runs while the dialog is open and decides the outcome: a click on Confirm inside
    // it leaves Accepted, and a check that closes nothing hands back the result as it stands, 0
    // (Rejected) for a new dialog. A failed QVERIFY or QCOMPARE in the check returns from the
    // lambda alone, so the calling test goes on; flags such as "seen" tell it whether the check
    // got through.
    ui.answerDialog([check](QDialog *d) {
        check(d);
        return d->result();
    });
}

// Writes the picture into the directory of the test program. A failed save is recorded as a test
// failure, but QVERIFY returns from this helper only and the caller carries on.
void saveShot(QWidget *w, const QString &name)
{
    const QString file = QDir(QCoreApplication::applicationDirPath()).filePath(name);
    QVERIFY(w->grab().save(file));
}

} // namespace

// Sets an environment variable for one test and restores it afterwards.
class EnvGuard
{
public:
    // A null value means the variable is to be unset, while a pointer to an empty array sets it to
    // an empty text; the tests need to tell the two apart. The old state is read in the
    // initialisers, before the body changes the variable.
    EnvGuard(const char *name, const QByteArray *value)
        : m_name(name)
        , m_had(qEnvironmentVariableIsSet(name))
        , m_old(qgetenv(name))
    {
        if (value)
            qputenv(name, *value);
        else
            qunsetenv(name);
    }
    // m_had is needed beside m_old because qgetenv gives an empty array both for an unset variable
    // and for an empty one. Without it a variable that was not there before would be left behind
    // as an empty one.
    ~EnvGuard()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    // Not a copy: the text must outlive the guard. A caller that passes constData() of a local
    // QByteArray has to declare that array before the guard, so that it is destroyed after it.
    const char *m_name;
    bool m_had;
    QByteArray m_old;
};

// Keeps the order of the list, so a comparison checks the sequence of the entries as well as which
// ones are there.
QStringList itemTexts(const QComboBox *box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

// Qt Test calls init() before and cleanup() after each test function and each data row, so a test
// starts with its own shell and project file. Most tests queue an answer on a ScriptedInteraction,
// trigger the action, check the dialog inside that answer, and then look at what was stored. Slots
// ending in _data supply the rows for the test of the same name.
class TestStartDialogs : public QObject
{
    Q_OBJECT
private slots:
    // A QVERIFY that fails here makes Qt Test skip the test function, so the tests can rely on the
    // project file being there. The project is created but not opened; tests that need it open go
    // through openThroughFileMenu().
    void init()
    {
        m_shell = std::make_unique<shelltest::Shell>();
        const QString path = m_shell->home().path("projects/Plant.tvp");
        QVERIFY(shelltest::makeProject(path));
        m_project = path;
    }
    // The order matters: the language is switched back through the window the shell owns, so this
    // must come before reset(). The language belongs to the application and outlives the shell; a
    // test that stops early in Chinese would otherwise pass it on to the next one.
    void cleanup()
    {
        // The translators the Chinese language installs are the application's.
        if (m_shell && theApp::language() == 1)
            m_shell->window().switchLanguage(0);
        m_shell.reset();
    }

    // Without a project the option action opens no dialog and says why; with one it opens
    // the dialog filled with the settings in use.
    void optionNeedsProject()
    {
        QAction *option = m_shell->window().actionSetting()->optionAction();
        QVERIFY(option->isVisible());
        {
            // The inner scope ends this interaction before the next one is created, so the message
            // counted here belongs to the trigger without a project alone.
            tvtest::ScriptedInteraction ui;
            TV_TRIGGER(option);
            QCOMPARE(ui.messageTexts(),
                     QStringList{"Open a project first: the options are set with a project open."});
            QCOMPARE(ui.shown().size(), 1);
            QCOMPARE(ui.shown().at(0).title, QString("Tip"));
        }
        QVERIFY(m_shell->openThroughFileMenu(m_project));
        theApp::settings()->setNormalFont("14", "no such family here");
        // The values are chosen to miss what the boxes offer: width 30 lies below the minimum of
        // 80, height 90 lies above the maximum of 80, the register family is not installed and
        // "seven" is no number.
        theApp::settings()->saveProgramInfo(30, 90, "no such family here", "9", "x", "seven");
        tvtest::ScriptedInteraction ui;
        // Set only once the cast to optionSetDlg has succeeded. Without it the test would pass if
        // no dialog opened or if another kind of dialog came up, since the check simply returns
        // then.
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
            // Families not installed here are offered and shown as stored; the frame
            // keeps the stored texts.
            QCOMPARE(dlg->fontFamilyBox()->currentText(), QString("no such family here"));
            QCOMPARE(dlg->regFamilyBox()->currentText(), QString("no such family here"));
            QCOMPARE(dlg->preview()->regFontStyle, QString("no such family here"));
            QCOMPARE(dlg->preview()->noteFontSize, QString("seven"));
            QCOMPARE(dlg->regSizeBox()->currentText(), QString("9"));
            // Below the minimum both take the minimum, above the maximum both take the
            // maximum: what the box shows is what Confirm applies.
            QCOMPARE(dlg->cellWidthBox()->value(), 80);
            QCOMPARE(dlg->preview()->cellWidth, 80);
            QCOMPARE(dlg->cellHeightBox()->value(), 80);
            QCOMPARE(dlg->preview()->cellHeight, 80);
            return;
        });
        // The check closes nothing, so the answer is the dialog's untouched result and counts as a
        // cancel.
        TV_TRIGGER(option);
        QVERIFY(seen);
        // Cancelled: nothing stored.
        QCOMPARE(languageIni("NormalFont/fontSize").toString(), QString("14"));
        QCOMPARE(languageIni("Languages/languages").toString(), QString("English"));
    }

    // A stored cell width below the box's range is confirmed as the box shows it.
    void confirmAppliesTheShownCellWidth()
    {
        QVERIFY(m_shell->openThroughFileMenu(m_project));
        // Width 30 is below the box's minimum of 80, height 70 is within its range. After Confirm
        // the width has to be 80 and the height still 70.
        theApp::settings()->saveProgramInfo(30, 70, "a", "9", "b", "10");
        tvtest::ScriptedInteraction ui;
        // A value the box cannot show, so the comparison with 80 fails if the check never reaches
        // the box.
        int shown = -1;
        answerWith(ui, [&](QDialog *d) {
            auto *dlg = qobject_cast<optionSetDlg *>(d);
            if (!dlg)
                return;
            d->show();
            QVERIFY(QTest::qWaitForWindowExposed(d));
            shown = dlg->cellWidthBox()->value();
            QTest::mouseClick(dlg->confirm(), Qt::LeftButton);
        });
        TV_TRIGGER(m_shell->window().actionSetting()->optionAction());
        // No answer left over means that a dialog did open and took the queued check; otherwise
        // the stored values below would say nothing about Confirm.
        QCOMPARE(ui.pendingAnswers(), 0);
        QCOMPARE(shown, 80);
        int width = 0, height = 0;
        QString regStyle, regSize, noteStyle, noteSize;
        theApp::settings()->programDisplaySettings(width, height, regStyle, regSize, noteStyle,
                                                   noteSize);
        // Compared with the value read from the box and not with a literal, because the rule is
        // that what is stored equals what was shown.
        QCOMPARE(width, shown);
        QCOMPARE(height, 70);
    }

    // Confirm switches the language, applies the font and the editor display and writes
    // all three groups of language.ini.
    void confirmWritesSettings()
    {
        QVERIFY(m_shell->openThroughFileMenu(m_project));
        theApp::settings()->setNormalFont("12", "no such family here");
        // Width 120 is to be changed to 150 and note size "seven" to "11" in the dialog, while
        // height 70 is left alone. The checks after Confirm thus cover both edited and untouched
        // values.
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
            // Ticking one language has to clear the other. The sample text below changes at once,
            // before Confirm, while the stored language is checked after it.
            QVERIFY(dlg->chineseBox()->isChecked() && !dlg->englishBox()->isChecked());
            QCOMPARE(dlg->sample()->text(), QString::fromUtf8("示例文本"));
            dlg->fontSizeBox()->setCurrentText("15");
            QVERIFY(dlg->sample()->styleSheet().contains("font-size: 15px; "));
            // The editor page through the tree, then its values into the frame.
            dlg->tree()->setCurrentItem(dlg->tree()->topLevelItem(0)->child(1));
            QCOMPARE(tabText(*dlg), QString("Program editor"));
            dlg->cellWidthBox()->setValue(150);
            dlg->noteSizeBox()->setCurrentText("11");
            // The preview frame follows the box immediately; it does not wait for Confirm.
            QCOMPARE(dlg->preview()->noteFontSize, QString("11"));
            QTest::mouseClick(dlg->confirm(), Qt::LeftButton);
            return;
        });
        TV_TRIGGER(m_shell->window().actionSetting()->optionAction());
        QCOMPARE(ui.pendingAnswers(), 0);
        // The language is checked in three places: the ini file, the application object and
        // currentLanguage(). Index 1 goes with the stored name "Chinese", as index 0 goes with
        // "English".
        QCOMPARE(languageIni("Languages/languages").toString(), QString("Chinese"));
        QCOMPARE(theApp::language(), 1);
        QCOMPARE(currentLanguage(), 1);
        QCOMPARE(languageIni("NormalFont/fontSize").toString(), QString("15"));
        QString size, style;
        theApp::settings()->normalFont(size, style);
        QCOMPARE(size, QString("15"));
        // The stored family is not installed here and the user left it: it stays.
        QCOMPARE(style, QString("no such family here"));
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
        // translate() returns the source text when no translation is found, so the comparison
        // above would also hold with no Chinese loaded. This line makes sure that the text really
        // differs from the English one.
        QVERIFY(m_shell->window().actionSetting()->optionAction()->text() != QString("Option"));
        // Opened again, the dialog speaks Chinese throughout, its font style too.
        QString shownStyle;
        // This second dialog is only read. Nothing is confirmed, so the settings checked above
        // stay as they are.
        answerWith(ui, [&](QDialog *d) {
            if (auto *dlg = qobject_cast<optionSetDlg *>(d))
                shownStyle = dlg->fontStyleBox()->currentText();
        });
        TV_TRIGGER(m_shell->window().actionSetting()->optionAction());
        QCOMPARE(shownStyle, QString::fromUtf8("常规"));
    }

    // A font not installed here and sizes the boxes do not list stay the settings through
    // Confirm when the user leaves them: language.ini keeps what it had.
    void confirmKeepsSettingsNotOffered_data()
    {
        QTest::addColumn<QString>("normalSize");
        QTest::addColumn<QString>("normalFamily");
        QTest::addColumn<QString>("programSize");
        QTest::addColumn<QString>("programFamily");
        QTest::newRow("family not installed") << "13"
                                              << "no such family here"
                                              << "9"
                                              << "no such family here";
        QTest::newRow("sizes not listed") << "20"
                                          << "<installed>"
                                          << "20"
                                          << "<installed>";
    }
    void confirmKeepsSettingsNotOffered()
    {
        QVERIFY(m_shell->openThroughFileMenu(m_project));
        QFETCH(QString, normalSize);
        QFETCH(QString, normalFamily);
        QFETCH(QString, programSize);
        QFETCH(QString, programFamily);
        {
            // A dialog built only to read its family list, and gone before the settings are
            // changed. Entry 1 is used, so the list must hold at least two entries; itemText()
            // gives an empty text for an index out of range.
            optionSetDlg probe(nullptr);
            const QString installed = probe.fontFamilyBox()->itemText(1);
            if (normalFamily == QLatin1String("<installed>"))
                normalFamily = installed;
            if (programFamily == QLatin1String("<installed>"))
                programFamily = installed;
        }
        theApp::settings()->setNormalFont(normalSize, normalFamily);
        // Register and note text get the same family and size, so one pair of expected values
        // serves for all four fields read back below.
        theApp::settings()->saveProgramInfo(100, 70, programFamily, programSize, programFamily,
                                            programSize);
        // Taken after the settings are saved and before the dialog opens. Comparing the whole file
        // at the end also catches an added key or a value written in another form, which reading
        // single settings would miss.
        const QByteArray before = shelltest::bytesOf(AppSettings::languageIniPath());
        tvtest::ScriptedInteraction ui;
        QString shown;
        answerWith(ui, [&](QDialog *d) {
            auto *dlg = qobject_cast<optionSetDlg *>(d);
            if (!dlg)
                return;
            d->show();
            QVERIFY(QTest::qWaitForWindowExposed(d));
            // Family and size are joined into one text, for example "no such family here/13", so
            // that a single comparison outside the check covers both boxes.
            shown = dlg->fontFamilyBox()->currentText() + '/' + dlg->fontSizeBox()->currentText();
            QTest::mouseClick(dlg->confirm(), Qt::LeftButton);
        });
        TV_TRIGGER(m_shell->window().actionSetting()->optionAction());
        QCOMPARE(ui.pendingAnswers(), 0);
        QCOMPARE(shown, normalFamily + '/' + normalSize);
        QString size, style;
        theApp::settings()->normalFont(size, style);
        QCOMPARE(style, normalFamily);
        QCOMPARE(size, normalSize);
        int width = 0, height = 0;
        QString regStyle, regSize, noteStyle, noteSize;
        theApp::settings()->programDisplaySettings(width, height, regStyle, regSize, noteStyle,
                                                   noteSize);
        QCOMPARE(QStringList({regStyle, regSize, noteStyle, noteSize}),
                 QStringList({programFamily, programSize, programFamily, programSize}));
        QCOMPARE(shelltest::bytesOf(AppSettings::languageIniPath()), before);
    }

    // Confirm without a change: language and normal font untouched, the editor display
    // stored all the same ("seven" is no number and is stored as 0).
    void confirmWithoutChange()
    {
        QVERIFY(m_shell->openThroughFileMenu(m_project));
        QString family;
        {
            optionSetDlg probe(nullptr);
            // The last entry of the list is a family the boxes do offer, so Confirm has no reason
            // to see a changed font.
            family = probe.fontFamilyBox()->itemText(probe.fontFamilyBox()->count() - 1);
        }
        theApp::settings()->setNormalFont("13", family);
        theApp::settings()->saveProgramInfo(90, 65, family, "9", family, "seven");
        // Written into the file while 13 is the size given to the settings. If Confirm wrote the
        // normal font, it would replace "marker"; finding it afterwards shows that this group was
        // left alone.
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
        TV_TRIGGER(m_shell->window().actionSetting()->optionAction());
        QCOMPARE(ui.pendingAnswers(), 0);
        QCOMPARE(languageIni("NormalFont/fontSize").toString(), QString("marker"));
        QCOMPARE(theApp::language(), 0);
        int width = 0, height = 0;
        QString regStyle, regSize, noteStyle, noteSize;
        theApp::settings()->programDisplaySettings(width, height, regStyle, regSize, noteStyle,
                                                   noteSize);
        QCOMPARE(width, 90);
        QCOMPARE(height, 65);
        // The other stored values come back as they were, 90 and 65, and only the size that is no
        // number turns into 0. So the editor group was written even though the user changed
        // nothing.
        QCOMPARE(noteSize, QString("0"));
    }

    // An RZ50-family project has wider cells of one height.
    void rz50CellRanges()
    {
        const QString path = m_shell->home().path("projects/Wide.tvp");
        // The last argument makes this an RZ60 project; the one init() prepared is not used. The
        // dialog takes its cell ranges from the open project, so this one must be opened before
        // the option action is triggered.
        QVERIFY(shelltest::makeProject(path, QString(), "0", {"MAIN"}, "RZ60"));
        QVERIFY(m_shell->openThroughFileMenu(path));
        theApp::settings()->saveProgramInfo(120, 70, "a", "9", "b", "9");
        tvtest::ScriptedInteraction ui;
        bool seen = false;
        answerWith(ui, [&](QDialog *d) {
            auto *dlg = qobject_cast<optionSetDlg *>(d);
            // A failure here returns before "seen" is set, so the QVERIFY after the trigger
            // reports it as well.
            QVERIFY(dlg);
            seen = true;
            // The width runs from 100 to 300 here, while the project from init() gives a minimum
            // of 80. The height box is disabled because the height is fixed, and the preview shows
            // that height, 70.
            QCOMPARE(dlg->cellWidthBox()->minimum(), 100);
            QCOMPARE(dlg->cellWidthBox()->maximum(), 300);
            QVERIFY(!dlg->cellHeightBox()->isEnabled());
            QCOMPARE(dlg->preview()->cellHeight, 70);
        });
        TV_TRIGGER(m_shell->window().actionSetting()->optionAction());
        QVERIFY(seen);
    }

    // Page switching by the tree: Option and Normal share a page.
    void pagesFollowTree()
    {
        // Built directly, without a project or an interaction, because switching pages depends on
        // the tree alone.
        optionSetDlg d(nullptr);
        QTreeWidgetItem *option = d.tree()->topLevelItem(0);
        QTreeWidgetItem *normal = option->child(0);
        QTreeWidgetItem *editor = option->child(1);
        QCOMPARE(d.tree()->currentItem(), normal);
        QCOMPARE(tabText(d), QString("Normal"));
        // Moving from Normal to its parent must not change the page. This step alone could not
        // show that Option brings up a page, since Normal was there already; the step from the
        // editor back to Option does that.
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

    // The stored English name of the one font Chinese systems list in Chinese finds its
    // entry; other names match exactly or not at all.
    void familyRule()
    {
        optionSetDlg d(nullptr);
        const QString chinese = QString::fromUtf8("微软雅黑");
        // The Chinese name is added by hand, since the machine running the test may not have the
        // font. All three boxes get it because the rule holds for the normal, register and note
        // fonts alike.
        for (QComboBox *box : {d.fontFamilyBox(), d.regFamilyBox(), d.noteFamilyBox()})
            box->addItem(chinese);
        d.setNormalFont("13", "Microsoft YaHei");
        QCOMPARE(d.fontFamilyBox()->currentText(), chinese);
        QCOMPARE(d.fontSizeBox()->currentText(), QString("13"));
        // The register family is the exact stored name and finds the Chinese entry. The note
        // family differs only in letter case and must not find it, while the preview still keeps
        // the text as it was stored.
        d.setEditorSettings(100, 70, "Microsoft YaHei", "8", "microsoft yahei", "10");
        QCOMPARE(d.regFamilyBox()->currentText(), chinese);
        QCOMPARE(d.noteFamilyBox()->currentIndex(), 0); // letter case counts
        QCOMPARE(d.preview()->noteFontStyle, QString("microsoft yahei"));
        QCOMPARE(d.preview()->regFontSize, QString("8"));
        QCOMPARE(d.preview()->cellWidth, 100);
    }

    void noteWrapping_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QStringList>("lines");
        // A width of 100000 holds all sixteen letters, so the text comes back as one line.
        QTest::newRow("whole") << 100000 << QStringList{"AAAABBBBCCCCDDDD"};
        // At width 0 not even the first letter fits. The expected result is an empty line followed
        // by one line per letter, 17 lines in all: the empty one stands for the line closed before
        // the first letter was placed.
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
        // Letter widths depend on the font, so the exact split is checked only where it is
        // certain. The width equals that of "AAAA", so a line exactly as wide as the cell must
        // still fit; the other groups may not be wider, and a fifth letter must go over. With a
        // font that breaks one of these conditions the check is skipped.
        if (m.horizontalAdvance("AAAAB") > four && m.horizontalAdvance("BBBB") <= four &&
            m.horizontalAdvance("CCCC") <= four && m.horizontalAdvance("DDDD") <= four &&
            m.horizontalAdvance("BBBBC") > four && m.horizontalAdvance("CCCCD") > four)
            QCOMPARE(WFrame::wrapNote("AAAABBBBCCCCDDDD", m, four),
                     QStringList({"AAAA", "BBBB", "CCCC", "DDDD"}));
    }

    // File > New: the name is trimmed and checked before anything else; a refused name
    // keeps the dialog open with a warning.
    void newProjectName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("warning"); // empty: accepted
        // One text serves both for a forbidden character and for a blank inside the name, so the
        // rows share it.
        const QString special =
            "Please don't input the special characters, eg: \\ / : * ? \" < > | . ";
        QTest::newRow("empty") << "   "
                               << "Please Input Project Name!";
        // 53 characters are typed, two blanks, fifty letters and one blank, and the name is
        // accepted: the limit of 50 counts what is left after trimming. The next row, with 51
        // letters, is the shortest one refused for its length.
        QTest::newRow("50 after trimming") << "  " + QString(50, 'n') + " "
                                           << "";
        QTest::newRow("51") << QString(51, 'n') << "The name character entered can not exceed 50!";
        QTest::newRow("inner blank") << "my plant" << special;
        QTest::newRow("time stamp") << "261216.061500"
                                    << "";
        // Makes a row for each of the nine characters by putting it between two letters, as in
        // "a*b", so that trimming cannot remove it.
        for (const char *c : {"\\", "/", ":", "*", "?", "\"", "<", ">", "|"})
            QTest::newRow(qPrintable(QStringLiteral("char %1").arg(c)))
                << QStringLiteral("a%1b").arg(c) << special;
    }
    void newProjectName()
    {
        QFETCH(QString, name);
        QFETCH(QString, warning);
        const QString folder = m_shell->home().path("new");
        tvtest::ScriptedInteraction ui;
        bool accepted = false;
        answerWith(ui, [&](QDialog *d) {
            auto *dlg = qobject_cast<newProjectDlg *>(d);
            QVERIFY(dlg);
            // Set before Confirm so that the accepted project lands in this test's home, where its
            // path can be compared below.
            dlg->setSaveFolder(folder);
            dlg->show();
            // Typed key by key, blanks included. The comparison after Confirm then also shows that
            // the field cuts nothing off, not even the 51st letter.
            QTest::keyClicks(dlg->nameEdit(), name);
            QTest::mouseClick(shelltest::buttonOf(dlg, "Confirm"), Qt::LeftButton);
            accepted = dlg->result() == QDialog::Accepted;
            QCOMPARE(dlg->nameEdit()->text(), name); // a refusal changes no field
            // After a warning the dialog is still open, so the check closes it itself and the
            // action sees a cancel.
            if (!accepted)
                dlg->reject();
        });
        // Queued after the dialog's check because the warning comes up while that check is
        // running, so it takes the second answer. It is queued for refused names only; an accepted
        // one shows no message.
        if (!warning.isEmpty())
            ui.answerButton(QMessageBox::Ok);
        TV_TRIGGER(m_shell->window().actionFile()->newAction());
        QCOMPARE(accepted, warning.isEmpty());
        if (warning.isEmpty()) {
            QVERIFY(ui.messageTexts().isEmpty());
            QVERIFY(project::instance());
            // For a name typed with blanks around it the path holds the trimmed one: the folder, a
            // slash, the fifty letters and ".tvp".
            QCOMPARE(project::instance()->path(), folder + "/" + name.trimmed() + ".tvp");
        } else {
            QCOMPARE(ui.messageTexts(), QStringList{warning});
            QCOMPARE(ui.shown().size(), 2); // the dialog, then the warning
            QCOMPARE(ui.shown().at(1).title, QString("Warning"));
            QCOMPARE(ui.shown().at(1).buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
            QVERIFY(!project::instance());
        }
    }

    // The QV list and the navigation flag follow the environment, read again on every
    // change to the QV family.
    void qvModelsFromEnvironment_data()
    {
        QTest::addColumn<QByteArray>("variable");
        QTest::addColumn<QByteArray>("value"); // "<unset>" leaves it unset
        QTest::addColumn<QStringList>("models");
        QTest::addColumn<bool>("navigation");
        // What the list offers with no variable set: the QV30 models are hidden, the others
        // visible. The rows show that "1" and "yes" bring a model in, that "FALSE" and "0" take
        // one out, and that an empty value leaves the default. An added model appears at its fixed
        // place in the order, not at the end.
        const QStringList standard{"QV35-16", "QV35-32", "QV35-60", "QV20-32", "QV20-60"};
        QTest::newRow("nothing set") << QByteArray("ui.PLCType.QV.PLC_QV30_16.visible")
                                     << QByteArray("<unset>") << standard << false;
        QTest::newRow("QV30-16 = 1")
            << QByteArray("ui.PLCType.QV.PLC_QV30_16.visible") << QByteArray("1")
            << QStringList{"QV35-16", "QV35-32", "QV35-60", "QV30-16", "QV20-32", "QV20-60"}
            << false;
        QTest::newRow("QV20-32 = FALSE")
            << QByteArray("ui.PLCType.QV.PLC_QV20_32.visible") << QByteArray("FALSE")
            << QStringList{"QV35-16", "QV35-32", "QV35-60", "QV20-60"} << false;
        QTest::newRow("QV30-60 = yes")
            << QByteArray("ui.PLCType.QV.PLC_QV30_60.visible") << QByteArray("yes")
            << QStringList{"QV35-16", "QV35-32", "QV35-60", "QV30-60", "QV20-32", "QV20-60"}
            << false;
        QTest::newRow("QV35-32 = 0")
            << QByteArray("ui.PLCType.QV.PLC_QV35_32.visible") << QByteArray("0")
            << QStringList{"QV35-16", "QV35-60", "QV20-32", "QV20-60"} << false;
        QTest::newRow("QV20-60 empty") << QByteArray("ui.PLCType.QV.PLC_QV20_60.visible")
                                       << QByteArray("") << standard << false;
        QTest::newRow("navigation yes")
            << QByteArray("ui.NewProjectDlg.NavigationFlag.default.checked") << QByteArray("yes")
            << standard << true;
        QTest::newRow("navigation false")
            << QByteArray("ui.NewProjectDlg.NavigationFlag.default.checked") << QByteArray("false")
            << standard << false;
    }
    void qvModelsFromEnvironment()
    {
        QFETCH(QByteArray, variable);
        QFETCH(QByteArray, value);
        QFETCH(QStringList, models);
        QFETCH(bool, navigation);
        // The guard has to stay in place across the trigger, because the environment is read when
        // the family changes inside the dialog. "<unset>" becomes a null pointer, which removes
        // the variable instead of setting it to that text.
        EnvGuard env(variable.constData(), value == "<unset>" ? nullptr : &value);
        tvtest::ScriptedInteraction ui;
        answerWith(ui, [&](QDialog *d) {
            auto *dlg = qobject_cast<newProjectDlg *>(d);
            QVERIFY(dlg);
            QCOMPARE(dlg->familyCombo()->currentData().toString(), QString("RZ series"));
            QVERIFY(dlg->nameEdit()->text().isEmpty());
            // Holds for the row that switches navigation on as well: the variable takes effect
            // with the change to the QV family, not when the dialog opens.
            QVERIFY(!dlg->isNavigationChecked());
            dlg->familyCombo()->setCurrentIndex(1);
            QCOMPARE(itemTexts(dlg->plcTypeCombo()), models);
            QCOMPARE(dlg->isNavigationChecked(), navigation);
            // The QV family names the project by the time.
            QVERIFY2(
                QRegularExpression("^\\d{6}\\.\\d{6}$").match(dlg->nameEdit()->text()).hasMatch(),
                qPrintable(dlg->nameEdit()->text()));
            // The first model of the new list is selected, so with no variable set the text is "QV
            // series/QV35-16".
            QCOMPARE(dlg->familyAndType(), "QV series/" + models.first());
            // Back to RZ: the name stays.
            const QString stamp = dlg->nameEdit()->text();
            dlg->familyCombo()->setCurrentIndex(0);
            QCOMPARE(dlg->nameEdit()->text(), stamp);
            QCOMPARE(dlg->plcTypeCombo()->count(), 8);
        });
        TV_TRIGGER(m_shell->window().actionFile()->newAction());
        QCOMPARE(ui.pendingAnswers(), 0);
    }

    // A name the user typed stays when the family is set to QV; only an empty name, or
    // the time stamp offered before, takes the time.
    void typedNameSurvivesTheQvFamily()
    {
        tvtest::ScriptedInteraction ui;
        answerWith(ui, [&](QDialog *d) {
            auto *dlg = qobject_cast<newProjectDlg *>(d);
            QVERIFY(dlg);
            d->show();
            QVERIFY(QTest::qWaitForWindowExposed(d));
            // The name is entered by mouse and keyboard, as a user would do it, because the rule
            // under test is about typed names.
            QTest::mouseClick(dlg->nameEdit(), Qt::LeftButton);
            QTest::keyClicks(dlg->nameEdit(), QStringLiteral("Tank line 2"));
            dlg->familyCombo()->setFocus();
            // The Down key moves the combo from RZ to QV and Up moves it back, so the family
            // changes through the same signals as with a user at the keyboard.
            QTest::keyClick(dlg->familyCombo(), Qt::Key_Down);
            QCOMPARE(dlg->familyCombo()->currentData().toString(), QString("QV series"));
            QCOMPARE(dlg->nameEdit()->text(), QString("Tank line 2"));

            QTest::keyClick(dlg->familyCombo(), Qt::Key_Up);
            // Cleared while RZ is set, so the next change to QV meets an empty name and has to
            // fill in the time.
            dlg->nameEdit()->clear();
            QTest::keyClick(dlg->familyCombo(), Qt::Key_Down);
            const QString stamp = dlg->nameEdit()->text();
            QVERIFY2(QRegularExpression("^\\d{6}\\.\\d{6}$").match(stamp).hasMatch(),
                     qPrintable(stamp));
            // The offered stamp is no typed name: it may be offered anew.
            QTest::keyClick(dlg->familyCombo(), Qt::Key_Up);
            QTest::keyClick(dlg->familyCombo(), Qt::Key_Down);
            // Only the form of the name is checked. The clock may still show the same second, so
            // the new stamp can equal the earlier one and a test for a difference would fail now
            // and then.
            QVERIFY(
                QRegularExpression("^\\d{6}\\.\\d{6}$").match(dlg->nameEdit()->text()).hasMatch());
        });
        TV_TRIGGER(m_shell->window().actionFile()->newAction());
        QCOMPARE(ui.pendingAnswers(), 0);
    }

    // The model decides the point row, the languages and the dialog's height.
    void pointsAndLanguages()
    {
        newProjectDlg dlg(QStringLiteral("New project"), nullptr);
        QCOMPARE(dlg.plcType(), QString("RZ10"));
        // 300 is the height without the point row; the row adds 20, which gives the 320 expected
        // for RZ50 below.
        QCOMPARE(dlg.height(), 300);
        QCOMPARE(itemTexts(dlg.languageCombo()),
                 QStringList({"Ladder", "Instruction List", "SFC"}));
        QCOMPARE(dlg.programLanguage(), 0);
        QCOMPARE(dlg.pointsText(), QString());
        QCOMPARE(dlg.familyAndType(), QString("RZ series/RZ10"));
        // Needed for the visibility checks: isVisible() is false for a child widget as long as its
        // window is not shown.
        dlg.show();
        QVERIFY(dlg.selectPlcType("RZ series", "RZ50"));
        QVERIFY(dlg.pointsCombo()->isVisible());
        QCOMPARE(dlg.height(), 320);
        QCOMPARE(itemTexts(dlg.pointsCombo()), QStringList({"32TD", "60TD"}));
        dlg.selectPoints("60TD");
        QCOMPARE(dlg.pointsText(), QString("60TD"));
        // RZ60 hides the row but reads what it shows.
        dlg.languageCombo()->setCurrentIndex(2);
        QVERIFY(dlg.selectPlcType("RZ series", "RZ60"));
        QVERIFY(!dlg.pointsCombo()->isVisible());
        QCOMPARE(dlg.height(), 300);
        QCOMPARE(dlg.pointsText(), QString("60TD"));
        QCOMPARE(dlg.programLanguage(), 0); // a type change starts at Ladder again
        // RZ52 gives no point text although "60TD" was chosen earlier, unlike RZ60, which still
        // reads the hidden row.
        QVERIFY(dlg.selectPlcType("RZ series", "RZ52"));
        QCOMPARE(dlg.pointsText(), QString());
        QCOMPARE(dlg.familyAndType(), QString("RZ series/RZ52"));
        // A type the list lacks leaves the type but still takes the language.
        dlg.preselect("QV20-32", 1);
        QCOMPARE(dlg.plcType(), QString("RZ52"));
        QCOMPARE(dlg.programLanguage(), 1);
        dlg.preselect("RZ30", 2);
        QCOMPARE(dlg.plcType(), QString("RZ30"));
        QCOMPARE(dlg.programLanguage(), 2);
    }

    // The folder chooser: a trailing separator goes, a cancelled chooser changes nothing.
    void saveFolderChooser()
    {
        newProjectDlg dlg(QStringLiteral("New project"), nullptr);
        const QString before = projectFolderPath();
        tvtest::ScriptedInteraction ui;
        // The answers are used in the order they are queued: the first click on the browse button
        // gets the folder, the second one the cancel.
        ui.answerText("/data/plants/");
        ui.answerCancel();
        dlg.show();
        QPushButton *browse = shelltest::buttonOf(&dlg, "...");
        QVERIFY(browse);
        QTest::mouseClick(browse, Qt::LeftButton);
        QCOMPARE(ui.shown().at(0).folder, QString("/home"));
        dlg.setProjectName(" p ");
        // Both ends are tidied when the path is put together: "/data/plants/" loses its slash and
        // " p " its blanks.
        QCOMPARE(dlg.projectFilePath(), QString("/data/plants/p.tvp"));
        QTest::mouseClick(browse, Qt::LeftButton);
        QCOMPARE(dlg.projectFilePath(), QString("/data/plants/p.tvp"));
        QVERIFY(before.endsWith("/project"));
    }

    // An instruction dialog's chapter reaches the configured viewer as its last argument,
    // byte for byte; the dialog's next request replaces its viewer; without a viewer
    // the user is told where to set one.
    void chapterToViewer()
    {
        const QString path =
            QString::fromUtf8("tolvex_Help_RZ30.CHM::/指令篇/数据比较指令/数据比较指令.html");
        // The launcher makes the viewer processes children of this object. When it goes out of
        // scope at the end of the test it deletes the last QProcess, which kills a viewer that is
        // still running.
        QObject owner;
        tv::ui::HelpLauncher *launcher = tv::ui::HelpLauncher::current();
        QVERIFY(launcher);
        {
            tvtest::ScriptedInteraction ui;
            launcher->openHelp(&owner, path);
            QCOMPARE(ui.messageTexts().size(), 1);
            QVERIFY(ui.messageTexts().at(0).startsWith("No help viewer is set."));
            QVERIFY(owner.findChildren<QProcess *>().isEmpty());
        }
        const QString script = m_shell->home().path("viewer.sh");
        QFile sh(script);
        QVERIFY(sh.open(QIODevice::WriteOnly));
        // The script stores its first argument beside itself; printf adds no line end, so the file
        // can be compared byte for byte. The exec keeps the same process alive as a sleep, so that
        // the test can find it in the Running state.
        sh.write("printf %s \"$1\" > \"$(dirname \"$0\")/viewer.txt\"\nexec sleep 30\n");
        sh.close();
        // The setting holds a command with an argument of its own. The chapter is appended after
        // the script's path, which makes it $1 inside the script.
        QSettings(AppSettings::languageIniPath(), QSettings::IniFormat)
            .setValue("Help/viewer", "/bin/sh " + script);
        tvtest::ScriptedInteraction ui;
        launcher->openHelp(&owner, path);
        QVERIFY(ui.messageTexts().isEmpty());
        QFile out(m_shell->home().path("viewer.txt"));
        // The viewer runs on its own, so the file appears some time after openHelp() returns.
        // QFile::size() asks the file system while the file is not yet open.
        TV_TRY_VERIFY(out.size() > 0);
        QVERIFY(out.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(out.readAll()), path);
        QList<QProcess *> processes = owner.findChildren<QProcess *>();
        QCOMPARE(processes.size(), 1);
        // A QPointer turns null when its object is deleted. It is checked right after the second
        // openHelp(), so the old process must be gone by the time that call returns, not at some
        // later turn of the event loop.
        QPointer<QProcess> first = processes.first();
        QCOMPARE(first->state(), QProcess::Running);
        launcher->openHelp(&owner, path);
        QVERIFY(!first);
        processes = owner.findChildren<QProcess *>();
        QCOMPARE(processes.size(), 1);
        QCOMPARE(processes.first()->state(), QProcess::Running);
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
            // Equal minimum and maximum sizes are what keeps the user from resizing the box.
            QCOMPARE(d->minimumSize(), d->maximumSize());
            QCOMPARE(d->windowTitle(), QString("About Tolvex"));
            QCOMPARE(dlg->versionLabel()->text(), QString("Tolvex 1.60"));
            QVERIFY(!dlg->noticeLabel()->text().isEmpty());
            QVERIFY(!dlg->warningLabel()->text().isEmpty());
            auto *link = d->findChild<QLabel *>("aboutLink");
            QVERIFY(link && link->openExternalLinks());
            QVERIFY(link->text().contains(QLatin1String(aboutDialog::kWebAddress)));
            saveShot(d, "about-box.png");
            // Press and release are sent separately, because a single click could not show which
            // of the two closes the box.
            QTest::mousePress(dlg->closeButton(), Qt::LeftButton);
            QVERIFY(d->isVisible());
            QTest::mouseRelease(dlg->closeButton(), Qt::LeftButton);
            QVERIFY(!d->isVisible());
            return;
        });
        TV_TRIGGER(about);
        QVERIFY(seen);
        // The version stays the same in Chinese.
        m_shell->window().switchLanguage(1);
        // Built after the switch, so its texts are made in Chinese. The title need only differ
        // from the English one, while the version must be identical. cleanup() switches the
        // language back.
        aboutDialog zh(nullptr);
        QCOMPARE(zh.versionLabel()->text(), QString("Tolvex 1.60"));
        QVERIFY(zh.windowTitle() != QString("About Tolvex"));
    }

    // A click on the tree's New Features entry, the last under the project: 45 collapsed
    // builds, oldest first; the same dialog comes back with what the user expanded.
    void releaseNotes()
    {
        MainWindow &window = m_shell->window();
        // The window needs a real size and has to be on screen, since the click below is aimed at
        // the place where the entry is drawn.
        window.resize(1280, 800);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(m_shell->openThroughFileMenu(m_project));
        ProjectTreeView *view = window.projectTreeDock()->getTreeView();
        QStandardItem *root = view->getModel()->rootItem();
        QVERIFY(root && root->rowCount() > 1);
        QStandardItem *entry = root->child(root->rowCount() - 1);
        QCOMPARE(entry->text(), QString("New Features"));
        QCOMPARE(entry->data(Qt::UserRole + 1).toInt(), 100);
        QVERIFY(!entry->icon().isNull());
        // Pixmaps hold premultiplied colours: compare in that form.
        QCOMPARE(entry->icon().pixmap(32, 32).toImage().convertToFormat(
                     QImage::Format_ARGB32_Premultiplied),
                 QImage(":/images/new features.png")
                     .convertToFormat(QImage::Format_ARGB32_Premultiplied));
        // Scrolls the entry into view and clicks the middle of its visible part; without the
        // intersection the centre of a wide row could lie outside the viewport. A failed check
        // returns from this lambda only, so the callers look at what the click brought about.
        const auto click = [view, entry] {
            view->scrollTo(entry->index());
            const QRect r = view->visualRect(entry->index()).intersected(view->viewport()->rect());
            QVERIFY(!r.isEmpty());
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, r.center());
        };
        tvtest::ScriptedInteraction ui;
        // Remembers the dialog between the two clicks. If it were deleted after the first one, the
        // pointer would be null and the comparison in the second check would fail.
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
            // Adds up the notes of all 45 builds, 87 in total. The inner loop makes sure that no
            // note has children of its own, so the tree is two levels deep.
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
            // Sub-points are notes of the same level, set off by leading blanks alone, so these
            // blanks must survive the loading of the texts.
            QVERIFY(b5701->child(1)->text(0).startsWith("     a."));
            QVERIFY(b5701->child(2)->text(0).startsWith("     b."));
            QVERIFY(tree->topLevelItem(11)->child(1)->text(0).startsWith("1."));
            // Left expanded on purpose: the second opening looks at this same build to tell a kept
            // dialog from one that was filled anew.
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

    // The release notes, kept from their first opening, take a new language's title.
    void releaseNotesFollowTheLanguage()
    {
        MainWindow &window = m_shell->window();
        window.resize(1280, 800);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(m_shell->openThroughFileMenu(m_project));
        tvtest::ScriptedInteraction ui;
        QStringList titles;
        // Goes through the tree on each call instead of keeping the entry across the language
        // changes. The entry is recognised by its data value and not by its text, which changes
        // with the language. The title is noted while the dialog is open.
        const auto open = [&] {
            ProjectTreeView *view = window.projectTreeDock()->getTreeView();
            QStandardItem *root = view->getModel()->rootItem();
            QVERIFY(root && root->rowCount() > 1);
            QStandardItem *entry = root->child(root->rowCount() - 1);
            QCOMPARE(entry->data(Qt::UserRole + 1).toInt(), 100);
            answerWith(ui, [&](QDialog *d) {
                if (qobject_cast<NewFeaturesDlg *>(d))
                    titles << d->windowTitle();
            });
            view->scrollTo(entry->index());
            const QRect r = view->visualRect(entry->index()).intersected(view->viewport()->rect());
            QVERIFY(!r.isEmpty());
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, r.center());
            QCOMPARE(ui.pendingAnswers(), 0);
        };
        open();
        // The change of language reaches the windows as events, as the event loop runs.
        auto *kept = window.findChild<NewFeaturesDlg *>();
        QVERIFY(kept);
        window.switchLanguage(1);
        TV_TRY_COMPARE(kept->windowTitle(), QString::fromUtf8("新功能"));
        open();
        window.switchLanguage(0);
        TV_TRY_COMPARE(kept->windowTitle(), QString("New Features"));
        open();
        // Exactly three titles are expected, so an opening that brought up another dialog, and
        // therefore noted nothing, would fail here too.
        QCOMPARE(titles,
                 QStringList({"New Features", QString::fromUtf8("新功能"), "New Features"}));
    }

private:
    // Created in init() and released in cleanup(), so it is valid inside the tests only; windows
    // and paths taken from it must not be kept beyond one test.
    std::unique_ptr<shelltest::Shell> m_shell;
    QString m_project;
};

// The class is declared in this source file and uses Q_OBJECT, so the moc output has to be
// included below, after the class.
TV_TEST_CLASS(TestStartDialogs)
#include "tst_startdialogs.moc"
