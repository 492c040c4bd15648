// The module configuration dialog's two controller reads from the running program,
// against the controller emulator over TCP: "Online Config Read" (the type and settings
// registers of the seven slots) and "Offline Config Read" (the module data the
// controller keeps), with damaged and failed replies.
#include "../shell/shellfixture.h"

#include "actionfile.h"
#include "communication.h"
#include "controller.h"
#include "linksettings.h"
#include "keeppicture.h"
#include "linktest.h"
#include "mainwindow.h"
#include "moduleconfigdlg.h"
#include "plc.h"
#include "project.h"
#include "projecttreedock.h"
#include "projecttreemodel.h"
#include "projecttreeview.h"
#include "scriptedinteraction.h"
#include "tcpemulator.h"
#include "temphome.h"
#include "testregistry.h"
#include "testtiming.h"

#include <QComboBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <functional>
#include <memory>

using tvemu::Controller;
using tvemu::ControllerConfig;
using tvemu::Fault;

namespace {

QStringList rowTexts(QTableWidget *table, int row)
{
    QStringList out;
    for (int c = 1; c < 6; ++c)
        out << table->item(row, c)->text();
    return out;
}

QStringList typeColumn(QTableWidget *table)
{
    QStringList out;
    for (int r = 0; r < table->rowCount(); ++r)
        out << table->item(r, 1)->text();
    return out;
}

void clickButton(QDialog &dlg, const QString &text)
{
    for (QPushButton *b : dlg.findChildren<QPushButton *>())
        if (b->text() == text && b->window() == &dlg)
            QTest::mouseClick(b, Qt::LeftButton);
}

} // namespace

using linktest::linkIdle;

class TestModuleReads : public QObject
{
    Q_OBJECT

    std::unique_ptr<linktest::FastTimings> m_fast;
    std::unique_ptr<Controller> m_controller;
    std::unique_ptr<tvemu::TcpEmulator> m_server;
    std::unique_ptr<shelltest::Shell> m_shell;
    std::unique_ptr<tvtest::ScriptedInteraction> m_ui;

    MainWindow &window() { return m_shell->window(); }

    void start(const ControllerConfig &config)
    {
        m_controller = std::make_unique<Controller>(config);
        m_server = std::make_unique<tvemu::TcpEmulator>(m_controller.get());
        m_server->start();
        PLC::setLibraryFolder(linktest::realLibraryFolder());
        m_shell = std::make_unique<shelltest::Shell>();
        const quint16 port = m_server->port();
        tvlink::setEthernetTargetProvider([port](QString &ip, int &p) {
            ip = QStringLiteral("127.0.0.1");
            p = port;
        });
        const QString path = m_shell->home().path("projects/Plant.tvp");
        QVERIFY(shelltest::makeProject(path, QString(), QStringLiteral("0"),
                                       QStringList{QStringLiteral("MAIN")}, config.model));
        QVERIFY(m_shell->openThroughFileMenu(path));
        communication::instance()->setLinkType(4);
        window().resize(1280, 800);
        window().show();
        QVERIFY(QTest::qWaitForWindowExposed(&window()));
        m_ui = std::make_unique<tvtest::ScriptedInteraction>();
    }

    // The project tree's "Module Config" item; fill works in the dialog as it is shown.
    void clickModuleConfig(const std::function<void(moduleConfigDlg &)> &fill)
    {
        m_ui->answerDialog([fill](QDialog *d) {
            auto *dlg = qobject_cast<moduleConfigDlg *>(d);
            if (!dlg)
                return int(QDialog::Rejected);
            dlg->setResult(QDialog::Rejected);
            dlg->show();
            if (!QTest::qWaitForWindowExposed(dlg))
                return int(QDialog::Rejected);
            fill(*dlg);
            return dlg->result();
        });
        ProjectTreeView *tree = window().projectTreeDock()->getTreeView();
        const QList<QStandardItem *> found = tree->getModel()->findItems(
            QStringLiteral("Module Config"), Qt::MatchExactly | Qt::MatchRecursive);
        QVERIFY(!found.isEmpty());
        tree->scrollTo(found.first()->index());
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                          tree->visualRect(found.first()->index()).center());
    }

    // Module types and settings words in the controller's registers: the type register
    // of each slot, the settings registers from the slot's area at offset.
    void setRegisters(int typeBase, int offset, const QList<int> &types,
                      const QList<QPair<int, int>> &settings)
    {
        for (int k = 0; k < types.size(); ++k)
            m_controller->setDevice(QStringLiteral("SD"), typeBase + k, types.at(k));
        for (int k = 0; k < settings.size(); ++k) {
            const int area = 7501 + 50 * k;
            m_controller->setDevice(QStringLiteral("D"), area + offset, settings.at(k).first);
            m_controller->setDevice(QStringLiteral("D"), area + offset + 1, settings.at(k).second);
        }
    }

private slots:
    void cleanup()
    {
        m_ui.reset();
        m_shell.reset();
        tvlink::setEthernetTargetProvider({});
        PLC::setLibraryFolder(QString());
        m_server.reset();
        m_controller.reset();
        m_fast.reset();
    }
    void init() { m_fast = std::make_unique<linktest::FastTimings>(); }

    // The registers the model and firmware keep the modules in fill the table: types up
    // to the first empty slot, two settings words each, read as unsigned words; OK
    // makes them the project's records.
    void onlineRead_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("firmware");
        QTest::addColumn<int>("typeBase");
        QTest::addColumn<int>("offset");
        QTest::newRow("RZ30 v1.35") << "RZ30"
                                    << "v1.35" << 8260 << 8;
        QTest::newRow("RZ30 v1.28") << "RZ30"
                                    << "v1.28" << 8260 << 6;
        QTest::newRow("RZ50 v1.08") << "RZ50"
                                    << "v1.08" << 8421 << 8;
    }
    void onlineRead()
    {
        QFETCH(QString, model);
        QFETCH(QString, firmware);
        QFETCH(int, typeBase);
        QFETCH(int, offset);
        ControllerConfig config;
        config.model = model;
        config.firmware = firmware;
        start(config);
        if (QTest::currentTestFailed())
            return;
        // 16DI16DO, 4AI with a unipolar channel 4 (a word above 0x7FFF), an empty slot
        // (0xFFFF), 8TC; then 0 ends the chain, whatever follows.
        setRegisters(typeBase, offset, {0x0133, 0x0230, 0xFFFF, 0x2240, 0, 0x0120, 0x0120},
                     {{11, 12}, {0x9189, 0}, {5, 6}, {0x3210, 0x6543}, {9, 9}, {9, 9}, {9, 9}});
        // The other register set holds something else: reading it would show.
        const int otherOffset = offset == 8 ? 6 : 8;
        for (int k = 0; k < 7; ++k)
            m_controller->setDevice(QStringLiteral("D"), 7501 + 50 * k + otherOffset, 77);
        clickModuleConfig([this](moduleConfigDlg &dlg) {
            QTableWidget *t = dlg.table();
            clickButton(dlg, "Online Config Read");
            QVERIFY(linkIdle());
            TV_TRY_COMPARE(t->item(0, 1)->text(), QString("16DI16DO"));
            QCOMPARE(typeColumn(t), QStringList({"16DI16DO", "4AI", "", "8TC", "", "", ""}));
            QCOMPARE(rowTexts(t, 1), QStringList({"4AI", "4", "D7551", "", ""}));
            QCOMPARE(rowTexts(t, 3), QStringList({"8TC", "8", "D7651", "", ""}));
            QVERIFY(dlg.isVisible());
            tvtest::keepPicture(&dlg, QStringLiteral("module-config"));
            clickButton(dlg, "OK");
        });
        QCOMPARE(m_ui->pendingAnswers(), 0);
        const paramsections::ModuleRecords r = specificPLC::instance()->moduleRecords();
        QCOMPARE(r[0].type, 0x0133);
        QCOMPARE(r[0].count, 2);
        QCOMPARE(r[0].words[0], 11);
        QCOMPARE(r[1].type, 0x0230);
        QCOMPARE(r[1].words[0], 0x9189);
        QCOMPARE(r[2].type, 0xFFFF);
        QCOMPARE(r[3].type, 0x2240);
        QCOMPARE(r[3].words[0], 0x3210);
        QCOMPARE(r[3].words[1], 0x6543);
        QCOMPARE(r[4].type, 0xFFFF);
        QVERIFY(window().actionFile()->saveAction()->isEnabled());
    }

    // A read the controller refuses, or answers with a damaged reply, ends with the
    // link's failure shown; the table stays as the user left it.
    void failedOnlineReadLeavesTable_data()
    {
        QTest::addColumn<int>("fault");
        QTest::newRow("refused") << int(Fault::Nak);
        QTest::newRow("damaged") << int(Fault::Short);
        QTest::newRow("garbage") << int(Fault::Garbage);
        QTest::newRow("silent") << int(Fault::Silence);
    }
    void failedOnlineReadLeavesTable()
    {
        QFETCH(int, fault);
        start(ControllerConfig());
        if (QTest::currentTestFailed())
            return;
        setRegisters(8260, 8, {0x0133, 0x0230, 0, 0, 0, 0, 0}, {{1, 2}, {3, 4}});
        clickModuleConfig([this, fault](moduleConfigDlg &dlg) {
            QTableWidget *t = dlg.table();
            dlg.table()->setCurrentCell(0, 1);
            dlg.typeCombo()->setCurrentIndex(dlg.typeCombo()->findText("8TC"));
            QCOMPARE(typeColumn(t), QStringList({"8TC", "", "", "", "", "", ""}));
            // Every reply to the result area of the register read.
            m_controller->addFault(Fault(Fault::Kind(fault), "E001790", -1));
            const int shown = m_ui->shown().size();
            clickButton(dlg, "Online Config Read");
            QVERIFY(linkIdle());
            TV_TRY_VERIFY(m_ui->shown().size() > shown);
            QCOMPARE(m_ui->shown().at(shown).call, QString("dialog"));
            QCOMPARE(typeColumn(t), QStringList({"8TC", "", "", "", "", "", ""}));
            // The controller answers again: the next read goes through.
            m_controller->clearFaults();
            clickButton(dlg, "Online Config Read");
            QVERIFY(linkIdle());
            TV_TRY_COMPARE(typeColumn(t), QStringList({"16DI16DO", "4AI", "", "", "", "", ""}));
            clickButton(dlg, "Close");
        });
        QCOMPARE(specificPLC::instance()->moduleRecords()[0].type, -1);
    }

    // The controller's module data fill the table; a damaged reply is refused with a
    // message and changes nothing; a reply arriving after the dialog was closed opens
    // it again on the read table.
    void offlineRead()
    {
        start(ControllerConfig());
        if (QTest::currentTestFailed())
            return;
        m_controller->setModuleRecords(
            {"0130", "0000", "0230", "0001", "0009", "2240", "0002", "3210", "6543"});
        clickModuleConfig([this](moduleConfigDlg &dlg) {
            QTableWidget *t = dlg.table();
            clickButton(dlg, "Offline Config Read");
            QVERIFY(linkIdle());
            TV_TRY_COMPARE(typeColumn(t), QStringList({"16DI", "4AI", "8TC", "", "", "", ""}));
            QCOMPARE(rowTexts(t, 2), QStringList({"8TC", "8", "D7601", "", ""}));

            m_controller->setModuleRecords({"0130", "0000", "0230", "00x1", "0009"});
            clickButton(dlg, "Delete");
            const QStringList before = typeColumn(t);
            const int messages = m_ui->messageTexts().size();
            clickButton(dlg, "Offline Config Read");
            QVERIFY(linkIdle());
            TV_TRY_COMPARE(m_ui->messageTexts().size(), messages + 1);
            QCOMPARE(m_ui->messageTexts().last(),
                     QString("The controller's module data could not be read: its reply is "
                             "damaged. The table is unchanged."));
            QCOMPARE(typeColumn(t), before);
            clickButton(dlg, "OK");
        });
        QCOMPARE(m_ui->pendingAnswers(), 0);
        paramsections::ModuleRecords r = specificPLC::instance()->moduleRecords();
        QCOMPARE(r[1].type, 0x0230);
        QCOMPARE(r[1].count, 1);
        QCOMPARE(r[1].words[0], 9);
        QCOMPARE(r[2].type, 0x2240);
        QCOMPARE(r[2].words[1], 0x6543);

        // Asked, then closed before the reply came: the reply opens the dialog again.
        m_controller->setModuleRecords({"0120", "0000"});
        clickModuleConfig([](moduleConfigDlg &dlg) {
            clickButton(dlg, "Offline Config Read");
            clickButton(dlg, "Close");
        });
        QStringList reopened;
        m_ui->answerDialog([&reopened](QDialog *d) {
            auto *dlg = qobject_cast<moduleConfigDlg *>(d);
            if (!dlg)
                return int(QDialog::Rejected);
            dlg->setResult(QDialog::Rejected);
            dlg->show();
            reopened = typeColumn(dlg->table());
            clickButton(*dlg, "OK");
            return dlg->result();
        });
        QVERIFY(linkIdle());
        TV_TRY_COMPARE(m_ui->pendingAnswers(), 0);
        QCOMPARE(reopened, QStringList({"8DI", "", "", "", "", "", ""}));
        r = specificPLC::instance()->moduleRecords();
        QCOMPARE(r[0].type, 0x0120);
        QCOMPARE(r[1].type, 0xFFFF);
    }
};
TV_TEST_CLASS(TestModuleReads)

#include "tst_moduleroad.moc"
