// The quick-setup wizard of a new QV20 project, reached through File > New with the
// navigation flag set, driven with mouse and keys, finished against the controller
// emulator over TCP.
#include "shellfixture.h"

#include "actionfile.h"
#include "commconfigdlg.h"
#include "communication.h"
#include "controller.h"
#include "datacenterinterface.h"
#include "domain.h"
#include "linktest.h"
#include "mainwindow.h"
#include "navigationdlg.h"
#include "newprojectdlg.h"
#include "plc.h"
#include "project.h"
#include "projecttreedock.h"
#include "projecttreemodel.h"
#include "projecttreeview.h"
#include "qiplineedit.h"
#include "scriptedinteraction.h"
#include "tcpemulator.h"
#include "temphome.h"
#include "testregistry.h"
#include "testtiming.h"
#include "textfit.h"
#include "theapp.h"
#include "lastsessionsettings.h"
#include "ui_navigationdlg.h"
#include "useraction.h"

#include <QCoreApplication>
#include <QDir>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardItem>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <functional>
#include <memory>

using tvemu::Controller;
using tvemu::ControllerConfig;
using tvemu::Fault;

namespace wizardtest {

const char kNavigationFlag[] = "ui.NewProjectDlg.NavigationFlag.default.checked";

QStringList rows(compiled::Domain *domain, const QString &select)
{
    if (!domain)
        return {"<no database>"};
    QSqlQuery q(QSqlDatabase::database(domain->connectionName()));
    if (!q.exec(select))
        return {"<" + q.lastError().text() + ">"};
    QStringList out;
    while (q.next()) {
        QStringList fields;
        for (int i = 0; i < q.record().count(); ++i)
            fields << q.value(i).toString();
        out << fields.join(':');
    }
    return out;
}

QStringList axisRows()
{
    return rows(compiled::DataCenterInterface::axisConfig(),
                "SELECT axisId, axisNum, PLS, DIR FROM axis_msg ORDER BY axisId");
}

QStringList boardRows()
{
    return rows(compiled::DataCenterInterface::configBD(),
                "SELECT type, slot FROM module_set ORDER BY slot");
}

QStringList moduleRows()
{
    return rows(compiled::DataCenterInterface::extensionConfig(),
                "SELECT slot, type FROM module_set ORDER BY slot");
}

QByteArray recordOf(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

QStringList itemsOf(const QComboBox *box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

// Moves a list's selection with the arrow keys, as a user does with the list focused.
void chooseByKeys(QComboBox *box, const QString &text)
{
    const int target = box->findText(text);
    QVERIFY2(target >= 0, qPrintable(text + " is not in " + box->objectName()));
    box->setFocus();
    while (box->currentIndex() < target)
        QTest::keyClick(box, Qt::Key_Down);
    while (box->currentIndex() > target)
        QTest::keyClick(box, Qt::Key_Up);
    QCOMPARE(box->currentText(), text);
}

void click(QAbstractButton *b)
{
    QTest::mouseClick(b, Qt::LeftButton);
}

// Relative luminance and contrast ratio of two colours (1 to 21).
double luminance(const QColor &c)
{
    auto channel = [](double v) {
        v /= 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The contrast of a label's drawn text with its drawn background: the background is its
// corner pixel, the text the pixel standing out most from it.
double drawnContrast(QLabel *l)
{
    const QImage image = l->grab().toImage();
    const QColor background = image.pixelColor(1, 1);
    double best = 1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            best = std::max(best, contrast(background, image.pixelColor(x, y)));
    return best;
}

int page(const Ui_NavigationDlg *f)
{
    return f->stackedWidget->currentIndex();
}

// Whether the label, as painted, shows the picture stretched over it: most of the
// picture's opaque pixels come out in their own colour (a missing resource paints the
// bare page instead; a squeezed picture loses some edge pixels to the scaling).
bool showsPicture(QLabel *label, const QString &resource, QString *why)
{
    const QImage picture(resource);
    if (picture.isNull()) {
        *why = resource + " is not in the resources";
        return false;
    }
    const QImage shot = label->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage want = picture.scaled(shot.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation)
                            .convertToFormat(QImage::Format_ARGB32);
    int opaque = 0;
    int same = 0;
    for (int y = 0; y < want.height(); ++y) {
        for (int x = 0; x < want.width(); ++x) {
            const QRgb w = want.pixel(x, y);
            if (qAlpha(w) != 255)
                continue;
            ++opaque;
            const QRgb g = shot.pixel(x, y);
            if (qAbs(qRed(g) - qRed(w)) + qAbs(qGreen(g) - qGreen(w)) + qAbs(qBlue(g) - qBlue(w)) <=
                24)
                ++same;
        }
    }
    *why = QStringLiteral("%1 on %2: %3 of %4 opaque pixels shown")
               .arg(resource, label->objectName())
               .arg(same)
               .arg(opaque);
    return opaque > want.width() * want.height() / 10 && same >= opaque * 2 / 3;
}

} // namespace wizardtest

using namespace wizardtest;

class TestNavigationWizard : public QObject
{
    Q_OBJECT

    std::unique_ptr<linktest::FastTimings> m_fast;
    std::unique_ptr<Controller> m_controller;
    std::unique_ptr<tvemu::TcpEmulator> m_server;
    std::unique_ptr<shelltest::Shell> m_shell;
    std::unique_ptr<tvtest::ScriptedInteraction> m_ui;
    bool m_wizardShown = false;

    MainWindow &window() { return m_shell->window(); }

    void start()
    {
        ControllerConfig config;
        config.model = QStringLiteral("QV20");
        m_controller = std::make_unique<Controller>(config);
        m_server = std::make_unique<tvemu::TcpEmulator>(m_controller.get());
        QVERIFY(m_server->start());
        PLC::setLibraryFolder(linktest::realLibraryFolder());
        m_shell = std::make_unique<shelltest::Shell>();
        const quint16 port = m_server->port();
        tvlink::setEthernetTargetProvider([port](QString &ip, int &p) {
            ip = QStringLiteral("127.0.0.1");
            p = port;
        });
        window().resize(1280, 800);
        window().show();
        QVERIFY(QTest::qWaitForWindowExposed(&window()));
        m_ui = std::make_unique<tvtest::ScriptedInteraction>();
    }

    // File > New for that model; the wizard, when it comes, runs the script while it is
    // on the screen and is closed afterwards if the script left it open.
    void newProject(const QString &type, std::function<void(NavigationDlg *)> script)
    {
        const QString folder = m_shell->home().path("projects");
        QDir().mkpath(folder);
        m_wizardShown = false;
        m_ui->answerDialog([type, folder](QDialog *d) {
            auto *dlg = qobject_cast<newProjectDlg *>(d);
            if (!dlg || !dlg->selectPlcType("QV series", type))
                return int(QDialog::Rejected);
            dlg->setProjectName("Quick" + type);
            dlg->setSaveFolder(folder);
            dlg->accept();
            return dlg->result();
        });
        m_ui->answerDialog([this, script](QDialog *d) {
            auto *nav = qobject_cast<NavigationDlg *>(d);
            if (!nav)
                return int(QDialog::Rejected);
            m_wizardShown = true;
            QTimer::singleShot(0, nav, [nav, script] {
                (void)QTest::qWaitForWindowExposed(nav);
                script(nav);
                if (nav->isVisible())
                    nav->reject();
            });
            return nav->exec();
        });
        TV_TRIGGER(window().actionFile()->newAction());
        QVERIFY(project::instance());
        QCOMPARE(project::instance()->path(), folder + "/Quick" + type + ".tvp");
    }

    // From page 0 to page 4 with the Next buttons.
    static void toLastPage(Ui_NavigationDlg *f)
    {
        click(f->pb0_Down);
        click(f->pb1_Down);
        click(f->pb2_Down);
        if (page(f) == 3)
            click(f->pb3_Down);
        QCOMPARE(page(f), 4);
    }

    // The connection settings, then Finish.
    void finish(Ui_NavigationDlg *f)
    {
        m_ui->answerDialog([](QDialog *) { return int(QDialog::Accepted); });
        click(f->pb4_Ok);
        QCOMPARE(f->pb4_Ok->text(), QString("Finish"));
        click(f->pb4_Ok);
    }

    // The choices of the 32-point example: two counters, X3 and X10, two axes on their
    // defaults, a board, a module in slot 3.
    static void chooseExample(Ui_NavigationDlg *f)
    {
        chooseByKeys(f->cb_CounterNum, "2");
        click(f->pb0_Down);
        click(f->pb1_X10);
        click(f->pb1_X3);
        click(f->pb1_Down);
        chooseByKeys(f->cb_AxisNum, "2");
        click(f->pb2_Down);
        QCOMPARE(page(f), 3);
        chooseByKeys(f->cb_BDModel, "QV05-6DI");
        click(f->pb3_Down);
        chooseByKeys(f->cb_ModuleName3, "QV90-16DO");
    }

private slots:
    void init()
    {
        m_fast = std::make_unique<linktest::FastTimings>();
        qputenv(kNavigationFlag, "1");
    }

    void cleanup()
    {
        m_ui.reset();
        m_shell.reset();
        tvlink::setEthernetTargetProvider({});
        PLC::setLibraryFolder(QString());
        m_server.reset();
        m_controller.reset();
        m_fast.reset();
        qunsetenv(kNavigationFlag);
    }

    // The wizard comes only for QV20 models and only with the flag set.
    void shownForQv20WithFlag_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QByteArray>("flag");
        QTest::addColumn<bool>("shown");
        QTest::newRow("QV20-32, flag 1") << "QV20-32" << QByteArray("1") << true;
        QTest::newRow("QV20-60, flag true") << "QV20-60" << QByteArray("true") << true;
        QTest::newRow("QV20-32, flag 0") << "QV20-32" << QByteArray("0") << false;
        QTest::newRow("QV20-32, no flag") << "QV20-32" << QByteArray() << false;
        QTest::newRow("QV35-32, flag 1") << "QV35-32" << QByteArray("1") << false;
    }
    void shownForQv20WithFlag()
    {
        QFETCH(QString, type);
        QFETCH(QByteArray, flag);
        QFETCH(bool, shown);
        if (flag.isEmpty())
            qunsetenv(kNavigationFlag);
        else
            qputenv(kNavigationFlag, flag);
        start();
        newProject(type, [](NavigationDlg *nav) {
            QCOMPARE(nav->windowTitle(), QString("Navigation"));
            QCOMPARE(nav->size(), QSize(1110, 650));
            QCOMPARE(page(nav->form()), 0);
        });
        QCOMPARE(m_wizardShown, shown);
    }

    // Next and Back move through the pages of the variant; the number lists offer what the
    // model has, and the 60-point model has no second row of interrupt inputs.
    void pagesOfVariant_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QList<int>>("forward");
        QTest::addColumn<QList<int>>("backward");
        QTest::addColumn<QStringList>("counters");
        QTest::addColumn<QStringList>("axes");
        QTest::addColumn<bool>("secondRow");
        QTest::addColumn<int>("directions");
        QTest::newRow("32 points") << "QV20-32" << QList<int>{1, 2, 3, 4} << QList<int>{3, 2, 1, 0}
                                   << QStringList{"0", "1", "2", "3"}
                                   << QStringList{"0", "1", "2", "3", "4"} << true << 16;
        QTest::newRow("60 points")
            << "QV20-60" << QList<int>{1, 2, 4} << QList<int>{2, 1, 0} << QStringList{"0", "1", "2"}
            << QStringList{"0", "1", "2"} << false << 8;
    }
    void pagesOfVariant()
    {
        QFETCH(QString, type);
        QFETCH(QList<int>, forward);
        QFETCH(QList<int>, backward);
        QFETCH(QStringList, counters);
        QFETCH(QStringList, axes);
        QFETCH(bool, secondRow);
        QFETCH(int, directions);
        start();
        newProject(type, [&](NavigationDlg *nav) {
            Ui_NavigationDlg *f = nav->form();
            QCOMPARE(itemsOf(f->cb_CounterNum), counters);
            QCOMPARE(itemsOf(f->cb_AxisNum), axes);
            QPushButton *next[] = {f->pb0_Down, f->pb1_Down, f->pb2_Down, f->pb3_Down};
            QPushButton *back[] = {nullptr, f->pb1_Up, f->pb2_Up, f->pb3_Up, f->pb4_Up};
            QList<int> went, came;
            while (page(f) != 4) {
                click(next[page(f)]);
                went << page(f);
            }
            QCOMPARE(went, forward);
            // One axis on Y0/Y1: a direction list offers the model's outputs but Y0.
            click(f->pb4_Up);
            if (page(f) == 3)
                click(f->pb3_Up);
            chooseByKeys(f->cb_AxisNum, "1");
            QTest::mouseClick(f->cb_DIR0, Qt::LeftButton);
            f->cb_DIR0->hidePopup();
            QCOMPARE(f->cb_DIR0->count(), directions);
            QCOMPARE(f->cb_DIR0->currentText(), QString("Y1"));
            QCOMPARE(f->cb_DIR0->findText("Y0"), -1);
            QCOMPARE(f->cb_DIR0->itemText(directions - 1),
                     QString(directions == 16 ? "Y17" : "Y7"));
            while (page(f) != 4)
                click(next[page(f)]);
            while (page(f) != 0) {
                click(back[page(f)]);
                came << page(f);
            }
            QCOMPARE(came, backward);
            click(f->pb0_Down);
            QCOMPARE(f->pb1_X12->isEnabled(), secondRow);
            QCOMPARE(f->pb1_X5->isEnabled(), true);
            for (QPushButton *never : {f->pb1_X6, f->pb1_X7, f->pb1_X16, f->pb1_X17})
                QVERIFY2(!never->isEnabled(), qPrintable(never->text()));
            // Only for the picture: let layout and paint settle.
            QTest::qWait(tvtest::scaledMs(50));
            const QString shot = QDir(QCoreApplication::applicationDirPath())
                                     .filePath("navigation-" + type + ".png");
            QVERIFY(nav->grab().save(shot));
        });
        QVERIFY(m_wizardShown);
    }

    // Every page shows its picture, the board page its own; a chosen module puts the
    // module picture on its slot button.
    void pictures()
    {
        start();
        newProject("QV20-32", [](NavigationDlg *nav) {
            Ui_NavigationDlg *f = nav->form();
            const QString general(":/images/navigation.png");
            const QList<QPair<QLabel *, QString>> pictures{
                {f->lb_CounterPicture, general},   {f->lb_InterruptPicture, general},
                {f->lb_AxisPicture, general},      {f->lb_BDPicture, ":/images/navigation_BD.png"},
                {f->lb_ExpansionPicture, general},
            };
            QPushButton *next[] = {f->pb0_Down, f->pb1_Down, f->pb2_Down, f->pb3_Down};
            for (int p = 0; p < pictures.size(); ++p) {
                QCOMPARE(page(f), p);
                QLabel *label = pictures.at(p).first;
                QVERIFY(label->isVisible());
                QString why;
                QVERIFY2(showsPicture(label, pictures.at(p).second, &why), qPrintable(why));
                if (p == 3) {
                    // Only for the picture: let layout and paint settle.
                    QTest::qWait(tvtest::scaledMs(50));
                    const QString shot = QDir(QCoreApplication::applicationDirPath())
                                             .filePath("navigation-board-page.png");
                    QVERIFY(nav->grab().save(shot));
                }
                if (p < 4)
                    click(next[p]);
            }
            chooseByKeys(f->cb_ModuleName2, "QV90-16DI");
            const QIcon icon = f->toolButton2->icon();
            QVERIFY(icon.availableSizes().contains(QSize(60, 60)));
            QCOMPARE(f->toolButton2->iconSize(), QSize(60, 60));
            const QImage shown = icon.pixmap(60, 60).toImage();
            // Pixmaps hold premultiplied colours: compare in that form.
            QCOMPARE(shown.convertToFormat(QImage::Format_ARGB32_Premultiplied),
                     QImage(":/images/navigation_Extend.png")
                         .convertToFormat(QImage::Format_ARGB32_Premultiplied));
        });
        QVERIFY(m_wizardShown);
    }

    // Counters: the number enables rows with the first name of each channel; names taken
    // by the other counters are not offered; their inputs are unusable on page 1, and an
    // input that becomes unusable loses its selection.
    // The labels of unused rows are drawn in the palette's disabled colours, text and
    // background alike: as readable as any disabled text, not grey on orange. Every text of
    // every page fits, in either language.
    void labelsReadableAndWhole_data()
    {
        QTest::addColumn<int>("language");
        QTest::newRow("en") << 0;
        QTest::newRow("zh") << 1;
    }
    void labelsReadableAndWhole()
    {
        QFETCH(int, language);
        start();
        window().switchLanguage(language);
        QStringList problems;
        QStringList unreadable;
        int disabled = 0;
        newProject("QV20-32", [&](NavigationDlg *nav) {
            Ui_NavigationDlg *f = nav->form();
            const QPalette &p = nav->palette();
            const double wanted = contrast(p.color(QPalette::Disabled, QPalette::WindowText),
                                           p.color(QPalette::Disabled, QPalette::Window));
            for (QLabel *l : f->stackedWidget->widget(0)->findChildren<QLabel *>()) {
                if (l->isEnabled() || l->text().isEmpty() || !l->isVisibleTo(nav))
                    continue;
                ++disabled;
                const double drawn = drawnContrast(l);
                if (drawn < wanted * 0.95)
                    unreadable << QStringLiteral("%1 \"%2\": contrast %3, the palette's %4")
                                      .arg(l->objectName(), l->text())
                                      .arg(drawn, 0, 'f', 2)
                                      .arg(wanted, 0, 'f', 2);
            }
            problems = tvtest::textfit::problemsInEveryPage(nav);
        });
        window().switchLanguage(0);
        QVERIFY(m_wizardShown);
        QVERIFY(disabled > 0);
        QVERIFY2(unreadable.isEmpty(), qPrintable(unreadable.join('\n')));
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
    }

    void countersAndInputs()
    {
        start();
        newProject("QV20-32", [](NavigationDlg *nav) {
            Ui_NavigationDlg *f = nav->form();
            chooseByKeys(f->cb_CounterNum, "2");
            QCOMPARE(f->cb_Type1->currentText(), QString("Single Phase"));
            QCOMPARE(f->cb_Name0->currentText(), QString("C235"));
            QCOMPARE(f->cb_Name1->currentText(), QString("C237"));
            QCOMPARE(f->cb_Input0->currentText(), QString("X0"));
            QCOMPARE(f->cb_Input1->currentText(), QString("X2"));
            QVERIFY(f->lb_Type->isEnabled());
            QVERIFY(!f->cb_Type2->isEnabled());

            // Counter 0 on A/B phase: the names offered to counter 1 skip channel 0.
            chooseByKeys(f->cb_Type0, "A/B Phase");
            QCOMPARE(f->cb_Name0->currentText(), QString("C252"));
            QCOMPARE(f->cb_Input0->currentText(), QString("X0/X1"));
            QTest::mouseClick(f->cb_Name1, Qt::LeftButton);
            f->cb_Name1->hidePopup();
            QCOMPARE(itemsOf(f->cb_Name1), QStringList({"C237", "C238", "C239", "C240"}));
            QCOMPARE(f->cb_Name1->currentText(), QString("C237"));

            // X2 chosen before counter 1 claims it loses its selection on the way back.
            click(f->pb0_Down);
            QVERIFY(!f->pb1_X0->isEnabled());
            QVERIFY(!f->pb1_X1->isEnabled());
            QVERIFY(!f->pb1_X2->isEnabled());
            click(f->pb1_X3);
            QVERIFY(f->pb1_X3->isChecked());
            QVERIFY(!f->pb1_X13->isEnabled());
            click(f->pb1_X3);
            QVERIFY(f->pb1_X13->isEnabled());
            click(f->pb1_X5);
            click(f->pb1_Up);
            chooseByKeys(f->cb_CounterNum, "3");
            QCOMPARE(f->cb_Input2->currentText(), QString("X4"));
            QTest::mouseClick(f->cb_Name2, Qt::LeftButton);
            f->cb_Name2->hidePopup();
            QCOMPARE(itemsOf(f->cb_Name2), QStringList({"C239", "C240"}));
            chooseByKeys(f->cb_Name2, "C240");
            QCOMPARE(f->cb_Input2->currentText(), QString("X5"));
            click(f->pb0_Down);
            QVERIFY(!f->pb1_X5->isChecked());
            QVERIFY(!f->pb1_X5->isEnabled());
            QVERIFY(f->pb1_X15->isEnabled());
            QVERIFY(nav->choices().selectedInputs.isEmpty());

            // Back to no counter: the whole grid is off and every list on NULL.
            click(f->pb1_Up);
            chooseByKeys(f->cb_CounterNum, "0");
            QVERIFY(!f->lb_Type->isEnabled());
            for (QComboBox *b : {f->cb_Type0, static_cast<QComboBox *>(f->cb_Name1), f->cb_Input2})
                QCOMPARE(b->currentText(), QString("NULL"));
        });
        QVERIFY(m_wizardShown);
    }

    // A click on counter 1's names offers its type's names except those of the channel
    // counter 0 holds.
    void namesOffered_data()
    {
        QTest::addColumn<QString>("type0");
        QTest::addColumn<QString>("name0");
        QTest::addColumn<QString>("type1");
        QTest::addColumn<QStringList>("offered");
        QTest::newRow("C237, single phase")
            << "Single Phase"
            << "C237"
            << "Single Phase" << QStringList{"C235", "C236", "C239", "C240"};
        QTest::newRow("C253, single phase")
            << "A/B Phase"
            << "C253"
            << "Single Phase" << QStringList{"C235", "C236", "C239", "C240"};
        QTest::newRow("C252, A/B phase") << "A/B Phase"
                                         << "C252"
                                         << "A/B Phase" << QStringList{"C253", "C254"};
    }
    void namesOffered()
    {
        QFETCH(QString, type0);
        QFETCH(QString, name0);
        QFETCH(QString, type1);
        QFETCH(QStringList, offered);
        start();
        newProject("QV20-32", [&](NavigationDlg *nav) {
            Ui_NavigationDlg *f = nav->form();
            // Counter 1 holds no channel while counter 0 takes its name.
            chooseByKeys(f->cb_CounterNum, "2");
            chooseByKeys(f->cb_Type1, "NULL");
            chooseByKeys(f->cb_Type0, type0);
            QTest::mouseClick(f->cb_Name0, Qt::LeftButton);
            f->cb_Name0->hidePopup();
            chooseByKeys(f->cb_Name0, name0);
            chooseByKeys(f->cb_Type1, type1);
            QCOMPARE(f->cb_Name0->currentText(), name0);
            QTest::mouseClick(f->cb_Name1, Qt::LeftButton);
            f->cb_Name1->hidePopup();
            QCOMPARE(itemsOf(f->cb_Name1), offered);
            QCOMPARE(f->cb_Name1->currentText(), offered.first());
        });
        QVERIFY(m_wizardShown);
    }

    // Axes take their outputs by position; a pulse list offers what no other list holds;
    // a slot's right-button Delete empties it.
    void axesAndSlots()
    {
        start();
        newProject("QV20-32", [this](NavigationDlg *nav) {
            Ui_NavigationDlg *f = nav->form();
            click(f->pb0_Down);
            click(f->pb1_Down);
            chooseByKeys(f->cb_AxisNum, "4");
            QStringList outputs;
            for (QComboBox *b :
                 std::initializer_list<QComboBox *>{f->cb_PLS0, f->cb_PLS1, f->cb_PLS2, f->cb_PLS3,
                                                    f->cb_DIR0, f->cb_DIR1, f->cb_DIR2, f->cb_DIR3})
                outputs << b->currentText();
            QCOMPARE(outputs, QStringList({"Y0", "Y1", "Y2", "Y3", "Y4", "Y5", "Y6", "Y7"}));
            chooseByKeys(f->cb_AxisNum, "2");
            QCOMPARE(f->cb_DIR0->currentText(), QString("Y2"));
            QCOMPARE(f->cb_PLS2->currentText(), QString("NULL"));
            QTest::mouseClick(f->cb_PLS1, Qt::LeftButton);
            f->cb_PLS1->hidePopup();
            QCOMPARE(itemsOf(f->cb_PLS1), QStringList({"NULL", "Y1", "Y4"}));
            QCOMPARE(f->cb_PLS1->currentText(), QString("Y1"));

            click(f->pb2_Down);
            click(f->pb3_Down);
            chooseByKeys(f->cb_ModuleName3, "QV90-8DI8RO");
            QCOMPARE(f->lb_ModuleDESC3->text(),
                     QString("QV90 digital module, 8-way digital input, 8-way relay output"));
            QCOMPARE(f->lb_PowerWaste3->text(), QString("0.5"));
            QVERIFY(!f->toolButton3->icon().isNull());
            m_ui->answerMenu("Delete");
            QTest::mousePress(f->toolButton3, Qt::RightButton);
            QTest::mouseRelease(f->toolButton3, Qt::RightButton);
            QCOMPARE(m_ui->pendingAnswers(), 0);
            QCOMPARE(f->cb_ModuleName3->currentText(), QString("NULL"));
            QCOMPARE(f->lb_ModuleDESC3->text(), QString("NULL"));
            QCOMPARE(f->lb_PowerWaste3->text(), QString("NULL"));
            QVERIFY(f->toolButton3->icon().isNull());
        });
        QVERIFY(m_wizardShown);
    }

    // Finish sends the 31-byte record; the answer decides the box; silence keeps the
    // wizard open on Finish. The tables hold the choices whatever the answer.
    void finishAgainstEmulator_data()
    {
        QTest::addColumn<int>("fault"); // -1: none
        QTest::addColumn<QString>("box");
        QTest::addColumn<bool>("closes");
        QTest::newRow("ACK") << -1 << "Navigation Config Success!!!" << true;
        QTest::newRow("NAK") << int(Fault::Nak) << "Navigation Config Failed!!!" << true;
        QTest::newRow("bad checksum")
            << int(Fault::BadChecksum) << "Navigation Config Failed!!!" << true;
        QTest::newRow("silence") << int(Fault::Silence) << QString() << false;
    }
    void finishAgainstEmulator()
    {
        QFETCH(int, fault);
        QFETCH(QString, box);
        QFETCH(bool, closes);
        start();
        if (fault >= 0)
            m_controller->addFault(Fault(Fault::Kind(fault), "Q"));
        bool closed = false;
        QString finishText;
        newProject("QV20-32", [&](NavigationDlg *nav) {
            Ui_NavigationDlg *f = nav->form();
            // The new project starts on the default link: the emulator is on Ethernet.
            communication::instance()->setLinkType(4);
            chooseExample(f);
            finish(f);
            QVERIFY(linktest::linkIdle());
            closed = QTest::qWaitFor([nav] { return !nav->isVisible(); }, tvtest::scaledMs(1000));
            finishText = f->pb4_Ok->text();
        });
        QVERIFY(m_wizardShown);
        QCOMPARE(closed, closes);
        const QByteArray record = recordOf({2, 0, 2, 0, 0, 2, 3, 8, 0, 0, 0, 0, 0, 0, 0, 0,
                                            0, 0, 0, 0, 0, 0, 2, 0, 2, 1, 3, 0, 0, 0, 0});
        const QStringList sent = m_controller->receivedFrames().filter(QRegularExpression("^Q"));
        QCOMPARE(sent.size(), 1);
        QCOMPARE(QByteArray::fromHex(sent.first().mid(1).toLatin1()), record);
        // Only a frame the controller took leaves it the record.
        QCOMPARE(m_controller->navigationRecord(),
                 fault == int(Fault::Nak) || fault == int(Fault::Silence) ? QByteArray() : record);
        const QStringList boxes = m_ui->messageTexts().filter("Navigation Config");
        QCOMPARE(boxes, box.isEmpty() ? QStringList() : QStringList{box});
        if (!closes)
            QCOMPARE(finishText, QString("Finish"));
        QCOMPARE(axisRows(), QStringList({"0:2:Y0:Y2", "1:2:Y1:Y3"}));
        QCOMPARE(boardRows(), QStringList({"QV05-6DI:1"}));
        QCOMPARE(moduleRows(), QStringList({"3:QV90-16DO"}));
    }

    // What Finish writes into the project reaches the project tree's module node when the
    // wizard is over; a table the database refuses is told, beside the controller's answer.
    void choicesReachTheTreeOrAreTold_data()
    {
        QTest::addColumn<bool>("refused");
        QTest::newRow("kept") << false;
        QTest::newRow("refused") << true;
    }
    void choicesReachTheTreeOrAreTold()
    {
        QFETCH(bool, refused);
        qputenv("ui.projectTree.moduleConfig.visible", "1");
        start();
        newProject("QV20-32", [&](NavigationDlg *nav) {
            Ui_NavigationDlg *f = nav->form();
            communication::instance()->setLinkType(4);
            if (refused) {
                compiled::ExtensionConfigDomain *d =
                    compiled::DataCenterInterface::extensionConfig();
                QVERIFY(d);
                QVERIFY(QSqlQuery(QSqlDatabase::database(d->connectionName()))
                            .exec("CREATE TRIGGER refuse BEFORE INSERT ON module_set "
                                  "BEGIN SELECT RAISE(ABORT, 'slot refused'); END;"));
            }
            chooseExample(f);
            finish(f);
            QVERIFY(linktest::linkIdle());
            QVERIFY(QTest::qWaitFor([nav] { return !nav->isVisible(); }, tvtest::scaledMs(1000)));
        });
        qunsetenv("ui.projectTree.moduleConfig.visible");
        QVERIFY(m_wizardShown);
        const QStringList told = m_ui->messageTexts();
        const QStringList notKept = told.filter("The choices could not be kept in the project: ");
        QCOMPARE(notKept.size(), refused ? 1 : 0);
        if (refused)
            QVERIFY2(notKept.first().contains("slot refused"), qPrintable(notKept.first()));
        QCOMPARE(told.filter("Navigation Config").size(), 1);
        QCOMPARE(moduleRows(), refused ? QStringList() : QStringList({"3:QV90-16DO"}));
        QStandardItem *node =
            window().projectTreeDock()->getTreeView()->getModel()->extensionModuleItem();
        QVERIFY(node);
        QStringList shown;
        for (int r = 0; r < node->rowCount(); ++r)
            shown << node->child(r)->text();
        QCOMPARE(shown, refused ? QStringList() : QStringList({"#3 QV90-16DO"}));
    }

    // A second Finish replaces the rows of the first; an unreachable controller leaves
    // the button on Communication Test with the tables written all the same.
    void secondFinishReplacesRows()
    {
        start();
        m_controller->addFault(Fault(Fault::Silence, "Q"));
        QStringList afterFirst;
        QString afterUnreachable;
        newProject("QV20-32", [&](NavigationDlg *nav) {
            Ui_NavigationDlg *f = nav->form();
            // The new project starts on the default link: the emulator is on Ethernet.
            communication::instance()->setLinkType(4);
            chooseExample(f);
            finish(f);
            QVERIFY(linktest::linkIdle());
            afterFirst = axisRows() + boardRows() + moduleRows();
            click(f->pb4_Up);
            click(f->pb3_Up);
            chooseByKeys(f->cb_AxisNum, "1");
            click(f->pb2_Down);
            chooseByKeys(f->cb_BDModel, "NULL");
            click(f->pb3_Down);
            chooseByKeys(f->cb_ModuleName3, "NULL");
            chooseByKeys(f->cb_ModuleName5, "QV90-4AD4DA");
            m_server->stop();
            click(f->pb4_Ok);
            afterUnreachable = f->pb4_Ok->text();
        });
        QCOMPARE(afterFirst, QStringList({"0:2:Y0:Y2", "1:2:Y1:Y3", "QV05-6DI:1", "3:QV90-16DO"}));
        QCOMPARE(afterUnreachable, QString("Communication Test"));
        QCOMPARE(axisRows(), QStringList({"0:1:Y0:Y1"}));
        QCOMPARE(boardRows(), QStringList());
        QCOMPARE(moduleRows(), QStringList({"5:QV90-4AD4DA"}));
    }

    // What the wizard makes is saved with the project: after File > Save and reopening the
    // pulse axes are there with the board and the module; a second finish without axes,
    // saved, leaves none at the next opening.
    void choicesSavedWithTheProject()
    {
        start();
        newProject("QV20-32", [&](NavigationDlg *nav) {
            Ui_NavigationDlg *f = nav->form();
            communication::instance()->setLinkType(4);
            chooseExample(f);
            finish(f);
            QVERIFY(linktest::linkIdle());
            QVERIFY(QTest::qWaitFor([nav] { return !nav->isVisible(); }, tvtest::scaledMs(1000)));
        });
        QVERIFY(m_wizardShown);
        const QStringList made{"0:2:Y0:Y2", "1:2:Y1:Y3", "QV05-6DI:1", "3:QV90-16DO"};
        QCOMPARE(axisRows() + boardRows() + moduleRows(), made);
        const QString path = project::instance()->path();
        QAction *save = window().actionFile()->saveAction();
        TV_TRIGGER(save);
        QVERIFY(!save->isEnabled());
        TV_TRIGGER(window().actionFile()->closeAction());
        QVERIFY(!project::instance());
        QVERIFY(m_shell->openThroughFileMenu(path));
        QCOMPARE(axisRows() + boardRows() + moduleRows(), made);
        QCOMPARE(m_ui->messageTexts().filter("cannot be read"), QStringList());

        // The axes emptied as the wizard's next finish without axes does.
        QSqlQuery(
            QSqlDatabase::database(compiled::DataCenterInterface::axisConfig()->connectionName()))
            .exec("DELETE FROM axis_msg;");
        window().setProjectModified();
        TV_TRIGGER(save);
        TV_TRIGGER(window().actionFile()->closeAction());
        QVERIFY(m_shell->openThroughFileMenu(path));
        QCOMPARE(axisRows() + boardRows() + moduleRows(), made.mid(2));
    }

    // Communication Test in the wizard shows the link's own settings: the address the
    // user configured, confirmed as shown or changed there, is the one the link uses and
    // the status bar shows.
    void communicationTestShowsTheLinkSettings_data()
    {
        QTest::addColumn<QString>("typed"); // empty: confirmed as shown
        QTest::newRow("confirmed as shown") << QString();
        QTest::newRow("changed there") << "127.0.0.7";
    }
    void communicationTestShowsTheLinkSettings()
    {
        QFETCH(QString, typed);
        start();
        // A returning user's link: Ethernet to 127.0.0.1.
        theApp::lastSessionSettings()->setConnection("Ethernet", "127.0.0.1", QString());
        window().applySavedConnection();
        QString shown;
        newProject("QV20-32", [&](NavigationDlg *nav) {
            Ui_NavigationDlg *f = nav->form();
            communication::instance()->setLinkType(4);
            toLastPage(f);
            m_ui->answerDialog([&](QDialog *d) {
                auto *dlg = qobject_cast<commConfigDlg *>(d);
                if (!dlg)
                    return int(QDialog::Rejected);
                dlg->show();
                QIPLineEdit *address = dlg->findChildren<QIPLineEdit *>().value(0);
                shown = address->isVisibleTo(dlg) ? address->text() : QString("<not shown>");
                const QStringList octets = typed.split('.');
                for (int i = 0; octets.size() == 4 && i < 4; ++i) {
                    address->field(i)->setFocus();
                    address->field(i)->selectAll();
                    QTest::keyClicks(address->field(i), octets.at(i));
                }
                click(shelltest::buttonOf(dlg, QStringLiteral("Confirm")));
                return dlg->result();
            });
            click(f->pb4_Ok);
            QCOMPARE(f->pb4_Ok->text(), QString("Finish"));
        });
        QVERIFY(m_wizardShown);
        QCOMPARE(shown, QString("127.0.0.1"));
        const QString used = typed.isEmpty() ? QString("127.0.0.1") : typed;
        QString ip;
        int port = 0;
        window().ethernetTarget(ip, port);
        QCOMPARE(ip, used);
        QCOMPARE(window().statusTexts().at(6), used);
    }
};

TV_TEST_CLASS(TestNavigationWizard)
#include "tst_navigationwizard.moc"
