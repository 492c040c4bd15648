// Every text of the menu dialogs fits its widget, in English and in Chinese.
#include "aboutdialog.h"
#include "clockdlg.h"
#include "faultdiagnosisdlg.h"
#include "lookmessagedlg.h"
#include "menudialogstest.h"
#include "menuplcwritedialog.h"
#include "newfeaturesdlg.h"
#include "plcpassworddialogs.h"
#include "plcpasswordlogin.h"
#include "plcrecoverdlg.h"
#include "plcstorageoperationdlg.h"
#include "project.h"
#include "projectpassworddlg.h"
#include "readprojectdlg.h"
#include "simulateplcstatedlg.h"
#include "testregistry.h"
#include "textfit.h"
#include "translationscope.h"
#include "verifyprojectdlg.h"
#include "verifyresultdlg.h"
#include "warmstartdlg.h"
#include "writeregdlg.h"

#include <QTest>
#include <functional>
#include <memory>

using Factory = std::function<QWidget *()>;
// Test data columns store their values as QVariant, so the factory type has to be known to the
// meta type system before addColumn and QFETCH can use it.
Q_DECLARE_METATYPE(Factory)

class TestTextsFit : public QObject
{
    Q_OBJECT
private slots:
    // Crosses the 20 dialogs with two languages, which gives 40 rows named like "en clock" and "zh
    // clock".
    void dialogs_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<Factory>("make");
        // The rows hold factories and not widgets, because a dialog takes its texts while it is
        // built. The tr calls sit inside the lambdas for the same reason: they must run after the
        // row's language is installed.
        const QList<QPair<const char *, Factory>> dialogs = {
            {"read", [] { return new readProjectDlg(QObject::tr("Read Program"), nullptr); }},
            {"write",
             [] { return new MenuPLCWriteDialog(QObject::tr("PLC Programma Write"), nullptr); }},
            {"verify", [] { return new verifyProjectDlg(nullptr); }},
            {"verify result",
             [] { return new verifyResultDlg(QStringLiteral("Verify"), nullptr); }},
            {"about", [] { return new aboutDialog(nullptr); }},
            {"clock", [] { return new clockDlg(nullptr); }},
            {"diagnosis", [] { return new faultDiagnosisDlg(nullptr); }},
            {"information", [] { return new lookMessageDlg(nullptr); }},
            {"board", [] { return new BDBoardInfoDlg(nullptr); }},
            {"new features", [] { return new NewFeaturesDlg(nullptr); }},
            {"password input", [] { return new PassInputDlg(nullptr); }},
            {"password login", [] { return new PLCPassWordLogin(nullptr); }},
            {"recover", [] { return new PLCRecoverDlg(nullptr); }},
            {"storage", [] { return new PLCStorageOperationDlg(nullptr); }},
            {"project password 0", [] { return new projectPasswordDlg(0, nullptr); }},
            {"project password 1", [] { return new projectPasswordDlg(1, nullptr); }},
            {"extension password 0", [] { return new extensionPasswordDlg(0, nullptr); }},
            {"simulator", [] { return new simulatePLCStateDlg(nullptr); }},
            {"warm start", [] { return new WarmStartDlg(nullptr); }},
            {"write register", [] { return new writeRegDlg(nullptr); }},
        };
        for (int language : {0, 1})
            for (const auto &d : dialogs)
                QTest::addRow("%s %s", language ? "zh" : "en", d.first) << language << d.second;
    }
    void dialogs()
    {
        QFETCH(int, language);
        QFETCH(Factory, make);
        tvtest::TranslationScope translation(language);
        // Without this check a translation that failed to load would leave English texts, and the
        // Chinese row would pass without testing anything.
        QVERIFY(translation.loaded());
        mdtest::ModelScope scope(QStringLiteral("RZ50"));
        // The project has to exist before the factory runs and to outlive the dialog, and it gets
        // the same model as the scope.
        project::createInstance();
        project::instance()->setPLCModel("RZ50", "");
        std::unique_ptr<QWidget> w(make());
        w->show();
        // Sizes are measured only once the window is exposed, when its layout has been applied.
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        const QStringList problems = tvtest::textfit::problemsInEveryPage(w.get());
        // The dialog goes before the project it may still use. The findings are already copied out
        // as text, so they can be judged after the teardown.
        w.reset();
        project::destroyInstance();
        // Comes last because a failing QVERIFY2 returns at once and would skip destroyInstance.
        // The message lists every problem found, one to a line.
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    }
};

TV_TEST_CLASS(TestTextsFit)
#include "tst_textsfit.moc"
