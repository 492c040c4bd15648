// An EtherCAT project's network belongs to the open project alone, from the running
// program: a second instance on another project of the same name, or on a copy of the
// file, leaves it alone; a copy of the file under another name opens with its network
// and saves it under its own name; a data root that cannot take the network's files is
// reported at open, and the save keeps what the project held.
#include "ecatdialogfixture.h"

#include "actionfile.h"
#include "controller.h"
#include "ecathelpers.h"
#include "ecatstate.h"
#include "enireader.h"
#include "ethercatdlg.h"
#include "mainwindow.h"
#include "motionaxisparam.h"
#include "outputdock.h"
#include "project.h"
#include "sevenzip.h"
#include "shellfixture.h"
#include "temphome.h"
#include "testregistry.h"
#include "testtiming.h"
#include "useraction.h"
#include "writebudget.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QProcess>
#include <QScopeGuard>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

using ecattest::nodeTexts;

namespace {

const QStringList ThreeSlaves{"0|Slave_0  DIO-8", "1|Slave_1  DIO-8", "2|Slave_2  AI-2"};

QStringList memberNames(const QString &container)
{
    QStringList out;
    for (const shelltest::Member &m : shelltest::members(container))
        out << m.name;
    return out;
}

// The slave names of the network a project file holds in that member.
QStringList savedSlaves(const QString &container, const QString &member)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("network.xml");
    if (!shelltest::putFile(path, shelltest::memberData(container, member)))
        return {QStringLiteral("unwritten")};
    EtherCATInfo_RENI record;
    if (!EniReader().read(path, record))
        return {QStringLiteral("unreadable")};
    QStringList out;
    for (const slave_eni_t &s : record.slaves)
        out << s.info.name;
    return out;
}

// The device descriptions a project file holds, by file name.
QStringList savedDescriptions(const QString &container)
{
    QTemporaryDir dir;
    const QString archive = dir.filePath("EtherCat.7z");
    QString error;
    if (!shelltest::putFile(archive, shelltest::memberData(container, "EtherCat.7z")) ||
        !compiled::SevenZip::extract(archive, dir.path(), &error))
        return {QStringLiteral("unpacked: ") + error};
    return QDir(dir.filePath("EtherCat")).entryList(QDir::Files);
}

// Another running instance of the program, with the same data root: it opens the
// project file, saves it, closes it and quits; or (make) writes a new project file there.
QString runSecondInstance(const QString &path, bool make = false)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(QDir::tempPath());
    p.start(QStringLiteral(TOLVEX_STARTUP_PROBE),
            make ? QStringList{QStringLiteral("--make-fixture"), path} : QStringList{path});
    if (!p.waitForFinished(tvtest::scaledMs(60000))) {
        p.kill();
        p.waitForFinished();
        return QStringLiteral("did not finish");
    }
    const QString out = QString::fromLocal8Bit(p.readAllStandardOutput());
    if (p.exitCode() != 0 || (!make && (!out.contains(QStringLiteral("\nproject ") + path + '\n') ||
                                        !out.contains(QStringLiteral("\nclosed yes\n")))))
        return out + QString::fromLocal8Bit(p.readAllStandardError());
    return QString();
}

} // namespace

class TestEtherCatOwner : public ecattest::EtherCatDialogFixture
{
    Q_OBJECT

    ActionFile &file() { return *m_env->window().actionFile(); }

    bool save()
    {
        m_env->window().setProjectModified();
        return tvtest::triggerAsUserOrWarn(file().saveAction()) &&
               !file().saveAction()->isEnabled();
    }

    // DIO-8, DIO-8 and AI-2 from the ESI manager, the configuration saved in the dialog
    // and the project by File > Save.
    void buildAndSave()
    {
        QVERIFY(runDialog([&](EtherCatDlg *dlg) {
            importEsi(dlg, {"dio_pair.xml"});
            addDevice(dlg, "DIO-8");
            addDevice(dlg, "DIO-8");
            addDevice(dlg, "AI-2");
            fileMenu(dlg, "Save Config");
            QVERIFY(!ecatModified);
            QCOMPARE(nodeTexts(dlg->masterNode()), ThreeSlaves);
        }));
        QVERIFY(save());
        QCOMPARE(savedSlaves(m_env->projectPath(), "ecat.xml").size(), 3);
    }

    // The network dialog's "Axis Parameters" table: the names of its axis columns; add:
    // an axis added by a click on the header's last section and "Sure" clicked.
    QStringList axisTable(bool add)
    {
        QStringList axes{"no dialog"};
        runDialog([&](EtherCatDlg *dlg) {
            m_ui->answerDialog([&](QDialog *d) {
                auto *table = qobject_cast<motionaxisparam *>(d);
                if (!table)
                    return int(QDialog::Rejected);
                table->resize(1600, 1000);
                table->show();
                QTreeWidget *tree = table->findChild<QTreeWidget *>();
                QHeaderView *header = tree->header();
                if (add) {
                    const int last = tree->columnCount() - 1;
                    tree->scrollTo(tree->model()->index(0, last));
                    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                                      QPoint(header->sectionViewportPosition(last) +
                                                 header->sectionSize(last) / 2,
                                             header->height() / 2));
                }
                axes.clear();
                // Between the row names and the column that adds an axis.
                for (int c = 1; c < tree->columnCount() - 1; ++c)
                    if (!tree->isColumnHidden(c))
                        axes << tree->headerItem()->text(c);
                if (add)
                    for (QPushButton *b : table->findChildren<QPushButton *>())
                        if (b->text() == QLatin1String("Sure"))
                            QTest::mouseClick(b, Qt::LeftButton);
                return int(QDialog::Accepted);
            });
            fileMenu(dlg, "Axis Parameters");
        });
        return axes;
    }

    QStringList shownSlaves()
    {
        QStringList shown{"no dialog"};
        runDialog([&](EtherCatDlg *dlg) { shown = nodeTexts(dlg->masterNode()); });
        return shown;
    }

private slots:
    void init() { startShell(); }
    void cleanup() { stopShell(); }

    // A second instance opens, saves and closes a project of the same name, or a copy
    // of this one's file, between this one's open and save: this network stays shown
    // and saved, and the other project keeps its own.
    void secondInstanceLeavesTheNetwork_data()
    {
        QTest::addColumn<bool>("copy");
        QTest::newRow("another project of the name") << false;
        QTest::newRow("a copy of the file") << true;
    }
    void secondInstanceLeavesTheNetwork()
    {
        QFETCH(bool, copy);
        buildAndSave();
        const QString other = m_env->shell().home().path("elsewhere/ecat.tvp");
        QVERIFY(QDir().mkpath(QFileInfo(other).absolutePath()));
        if (copy) {
            QVERIFY(QFile::copy(m_env->projectPath(), other));
        } else {
            const QString failed = runSecondInstance(other, true);
            QVERIFY2(failed.isEmpty(), qPrintable(failed));
        }

        const QString failed = runSecondInstance(other);
        QVERIFY2(failed.isEmpty(), qPrintable(failed));

        QCOMPARE(shownSlaves(), ThreeSlaves);
        QVERIFY(save());
        QCOMPARE(savedSlaves(m_env->projectPath(), "ecat.xml"),
                 QStringList({"Slave_0  DIO-8", "Slave_1  DIO-8", "Slave_2  AI-2"}));
        QCOMPARE(savedDescriptions(m_env->projectPath()), QStringList{"dio_pair.xml"});
        // The other project holds what it came with.
        QCOMPARE(memberNames(other).contains("ecat.xml"), copy);
        if (copy)
            QCOMPARE(savedSlaves(other, "ecat.xml").size(), 3);
    }

    // A copy of the file under another name opens with the network it holds, and saves
    // it under its own name (nothing left under the old one); it opens with it again.
    void copiedFileKeepsItsNetwork_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("renamed") << "Line2";
        QTest::newRow("copy beside it") << "ecat - copy";
    }
    void copiedFileKeepsItsNetwork()
    {
        QFETCH(QString, name);
        buildAndSave();
        const QString copy = QFileInfo(m_env->projectPath()).absolutePath() + '/' + name + ".tvp";
        QVERIFY(QFile::copy(m_env->projectPath(), copy));
        QVERIFY(m_env->shell().openThroughFileMenu(copy));
        QCOMPARE(project::instance()->path(), copy);
        QCOMPARE(shownSlaves(), ThreeSlaves);

        QVERIFY(save());
        const QStringList members = memberNames(copy);
        QVERIFY2(members.contains(name + ".xml") && members.contains(name + ".ini") &&
                     !members.contains("ecat.xml") && !members.contains("ecat.ini"),
                 qPrintable(members.join(", ")));
        QCOMPARE(savedSlaves(copy, name + ".xml").size(), 3);
        QCOMPARE(savedDescriptions(copy), QStringList{"dio_pair.xml"});
        QVERIFY(tvtest::triggerAsUserOrWarn(file().closeAction()));
        QVERIFY(m_env->shell().openThroughFileMenu(copy));
        QCOMPARE(shownSlaves(), ThreeSlaves);
    }

    // The motion-axis table is the project's own, like the rest of its network: an axis
    // "Sure" wrote goes into the project's file and comes back with it, and another
    // project's table never shows it nor takes it.
    void axisTableIsTheProjectsOwn()
    {
        QCOMPARE(axisTable(false), QStringList());
        QCOMPARE(axisTable(true), QStringList{"MC_AXIS000"});
        QCOMPARE(m_ui->messageTexts().last(), QString("轴配置文件已完成"));
        QVERIFY(save());
        QVERIFY2(memberNames(m_env->projectPath()).contains("ecat.axis.ini"),
                 qPrintable(memberNames(m_env->projectPath()).join(", ")));

        // Another project, made and saved here, and opened again.
        const QString folder = m_env->shell().home().path("elsewhere");
        const QString other = folder + "/Line.tvp";
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(m_env->shell().newThroughFileMenu(folder, "Line", "RZ series", "RZ60"));
        QCOMPARE(axisTable(false), QStringList());
        QVERIFY(save());
        QVERIFY(m_env->shell().openThroughFileMenu(other));
        QCOMPARE(axisTable(false), QStringList());
        QVERIFY(save());
        QVERIFY(!memberNames(other).contains("Line.axis.ini"));

        m_ui->clear();
        m_ui->answerText(m_env->projectPath());
        QVERIFY(tvtest::triggerAsUserOrWarn(file().openAction()));
        QVERIFY2(project::instance() && project::instance()->path() == m_env->projectPath(),
                 qPrintable(m_ui->messageTexts().join('\n')));
        QCOMPARE(axisTable(false), QStringList{"MC_AXIS000"});
    }

    // A data root whose network and library folders are files: the open has nothing to
    // tell, the dialog shows the network with the descriptions the project brought, and
    // the save holds the network and them.
    void unwritableDataRootLosesNothing()
    {
        buildAndSave();
        const QByteArray ini = shelltest::memberData(m_env->projectPath(), "ecat.ini");
        QVERIFY(ini.contains("dio_pair.xml"));
        QVERIFY(tvtest::triggerAsUserOrWarn(file().closeAction()));
        QVERIFY(!project::instance());
        for (const char *folder : {"project", "ini", "xml"}) {
            const QString path = m_env->shell().home().path(folder);
            QDir(path).removeRecursively();
            QVERIFY(shelltest::putFile(path, "a file where a folder belongs"));
        }

        m_env->window().outputDock()->clearMessages();
        QVERIFY(m_env->shell().openThroughFileMenu(m_env->projectPath()));
        const QStringList told = m_env->window().outputDock()->messages();
        QVERIFY2(!told.join('\n').contains("EtherCAT"), qPrintable(told.join('\n')));
        QCOMPARE(shownSlaves(), ThreeSlaves);

        QVERIFY(save());
        QCOMPARE(savedSlaves(m_env->projectPath(), "ecat.xml").size(), 3);
        QCOMPARE(shelltest::memberData(m_env->projectPath(), "ecat.ini"), ini);
        QCOMPARE(savedDescriptions(m_env->projectPath()), QStringList{"dio_pair.xml"});
    }

    // Another instance holds a copy of the file open while this one opens it, then
    // closes it: the descriptions this project shows its network with stay, and the
    // library is left as the user keeps it (without them).
    void secondInstanceClosingLeavesTheDescriptions()
    {
        buildAndSave();
        QVERIFY(tvtest::triggerAsUserOrWarn(file().closeAction()));
        const QString library = m_env->shell().home().path("xml");
        QVERIFY(QFile::remove(library + "/dio_pair.xml"));
        const QString other = m_env->shell().home().path("elsewhere/ecat.tvp");
        QVERIFY(QDir().mkpath(QFileInfo(other).absolutePath()));
        QVERIFY(QFile::copy(m_env->projectPath(), other));

        QProcess holder;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("TOLVEX_PROBE_HOLD"), QStringLiteral("1"));
        holder.setProcessEnvironment(env);
        holder.setWorkingDirectory(QDir::tempPath());
        holder.start(QStringLiteral(TOLVEX_STARTUP_PROBE), {other});
        const auto stop = qScopeGuard([&] {
            if (holder.state() != QProcess::NotRunning) {
                holder.kill();
                holder.waitForFinished();
            }
        });
        QByteArray said;
        auto saidSoFar = [&] {
            said += holder.readAllStandardOutput();
            return said;
        };
        TV_TRY_VERIFY2(saidSoFar().contains("\nholding yes\n") ||
                           holder.state() == QProcess::NotRunning,
                       said.constData());
        QVERIFY2(said.contains("\nholding yes\n"), said.constData());

        QVERIFY(m_env->shell().openThroughFileMenu(m_env->projectPath()));
        holder.write("\n");
        holder.closeWriteChannel();
        QVERIFY(holder.waitForFinished(tvtest::scaledMs(60000)));
        QVERIFY2(saidSoFar().contains("\nclosed yes\n"), said.constData());

        QCOMPARE(shownSlaves(), ThreeSlaves);
        QVERIFY(save());
        QCOMPARE(savedDescriptions(m_env->projectPath()), QStringList{"dio_pair.xml"});
        QVERIFY(tvtest::triggerAsUserOrWarn(file().closeAction()));
        QCOMPARE(QDir(library).entryList(QDir::Files), QStringList());
    }

    // The autosave of a project whose network file is gone asks nothing (no one may be
    // there to answer): it writes no copy, says why, and Save stays enabled.
    void networkGoneAutosaveAsksNothing()
    {
        buildAndSave();
        const QByteArray before = shelltest::bytesOf(m_env->projectPath());
        QVERIFY(QFile::remove(ecatproject::appProjectPath() + ".xml"));
        m_env->window().setProjectModified();
        m_ui->clear();
        m_env->window().outputDock()->clearMessages();
        m_env->window().autoSaveProjectSlot();
        QCOMPARE(m_ui->messageTexts(), QStringList());
        QCOMPARE(project::autoSaveCopiesOf(m_env->projectPath()), QStringList());
        QCOMPARE(shelltest::bytesOf(m_env->projectPath()), before);
        const QString told = m_env->window().outputDock()->messages().join('\n');
        QVERIFY2(told.contains("The project could not be saved automatically: The project was "
                               "not saved: it keeps its EtherCAT network files ecat.xml."),
                 qPrintable(told));
        QVERIFY(file().saveAction()->isEnabled());
    }

    // The network file gone from the work folder (as a cleaner of the temporary folder
    // takes it) without the user's removal: the save asks, No keeps the project file as
    // it was, Yes writes it without the network. Removed in the dialog (the network
    // emptied and closed with Yes), the save asks nothing and writes none.
    void networkGoneAsksBeforeSave_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("answer"); // to the save's question; 0: none asked
        QTest::newRow("gone, No") << "gone" << int(QMessageBox::No);
        QTest::newRow("gone, Yes") << "gone" << int(QMessageBox::Yes);
        QTest::newRow("removed in the dialog") << "removed" << 0;
    }
    void networkGoneAsksBeforeSave()
    {
        QFETCH(QString, how);
        QFETCH(int, answer);
        buildAndSave();
        const QByteArray before = shelltest::bytesOf(m_env->projectPath());
        if (how == "removed") {
            QVERIFY(runDialog([&](EtherCatDlg *dlg) {
                for (int left = 3; left > 0; --left) {
                    contextMenu(dlg, dlg->masterNode()->child(0), "Remove slave",
                                [this] { m_ui->answerButton(QMessageBox::Yes); });
                    QCOMPARE(dlg->masterNode()->childCount(), left - 1);
                }
                m_ui->clear();
                m_ui->answerButton(QMessageBox::Yes);
                QVERIFY(dlg->close());
            }));
        } else {
            QVERIFY(QFile::remove(ecatproject::appProjectPath() + ".xml"));
        }
        QVERIFY(!QFileInfo::exists(ecatproject::appProjectPath() + ".xml"));

        m_ui->clear();
        if (answer)
            m_ui->answerButton(QMessageBox::StandardButton(answer));
        const bool saved = save();
        const QString question("The EtherCAT network files ecat.xml of this project are gone "
                               "from its work folder, though the network was not removed in "
                               "the EtherCAT dialog. Save the project without them? The file "
                               "will no longer hold them.");
        QCOMPARE(m_ui->messageTexts().contains(question), answer != 0);
        QCOMPARE(m_ui->pendingAnswers(), 0);
        QCOMPARE(saved, answer != int(QMessageBox::No));
        if (!saved) {
            QCOMPARE(shelltest::bytesOf(m_env->projectPath()), before);
            QVERIFY2(m_ui->messageTexts().join('\n').contains(
                         "The project was not saved: it keeps its EtherCAT network files "
                         "ecat.xml."),
                     qPrintable(m_ui->messageTexts().join('\n')));
            return;
        }
        const QStringList members = memberNames(m_env->projectPath());
        QVERIFY2(!members.contains("ecat.xml") && members.contains("ecat.ini"),
                 qPrintable(members.join(", ")));
        // Saved without it once, the project asks no more.
        m_ui->clear();
        QVERIFY(save());
        QCOMPARE(m_ui->messageTexts(), QStringList());
    }

    // The download window is open on the written network when another instance writes
    // its own network for a download where every instance once wrote it, in the data
    // root: the controller still gets this project's network.
    void downloadSendsThisNetwork()
    {
        QVERIFY(runDialog([&](EtherCatDlg *dlg) {
            importEsi(dlg, {"dio_pair.xml"});
            addDevice(dlg, "DIO-8");
            addDevice(dlg, "AI-2");
            QString foreignUid;
            m_ui->answerDialog([&](QDialog *d) {
                d->show();
                auto *shown = d->findChild<QLineEdit *>();
                if (!shown || !QFileInfo(shown->text()).isFile())
                    return int(QDialog::Rejected);
                // The other network: this one's under another identifier.
                QByteArray other = shelltest::bytesOf(shown->text());
                foreignUid = QString(32, 'f');
                other.replace(ecatConfigUid.toLatin1(), foreignUid.toLatin1());
                const QString shared = m_env->shell().home().path("eni/eni.xml");
                if (!QDir().mkpath(QFileInfo(shared).absolutePath()) ||
                    !shelltest::putFile(shared, other))
                    return int(QDialog::Rejected);
                QTest::mouseClick(shelltest::buttonOf(d, "DownLoad"), Qt::LeftButton);
                return int(QDialog::Accepted);
            });
            m_ui->answerButton(QMessageBox::Yes); // stop the running PLC
            m_ui->answerButton(QMessageBox::Ok);  // "Download complete ."
            QTest::mouseClick(dlg->downButton(), Qt::LeftButton);
            QVERIFY2(m_ui->messageTexts().contains("Download complete ."),
                     qPrintable(m_ui->messageTexts().join('\n')));
            QCOMPARE(foreignUid.size(), 32);
            QCOMPARE(ecatConfigUid.size(), 32);
            const QByteArray sent =
                m_env->controller().readMemory(tvemu::Controller::Rz60, 0x602FFE00, 32);
            QCOMPARE(QString::fromLatin1(sent), ecatConfigUid);
        }));
    }

    // A disk with no room while the project opens: the network cannot be made ready for
    // editing. The open says so, the save (with room again) writes the network the file
    // held, and the project opens with it again.
    void networkNotStagedIsToldAndKept()
    {
        buildAndSave();
        const QByteArray network = shelltest::memberData(m_env->projectPath(), "ecat.xml");
        const QByteArray ini = shelltest::memberData(m_env->projectPath(), "ecat.ini");
        QVERIFY(!network.isEmpty() && !ini.isEmpty());
        QVERIFY(tvtest::triggerAsUserOrWarn(file().closeAction()));
        QVERIFY(!project::instance());
        {
            tvtest::WriteBudget full(0);
            QVERIFY(m_env->shell().openThroughFileMenu(m_env->projectPath()));
        }
        const QString told = m_env->window().outputDock()->messages().join('\n');
        QVERIFY2(told.contains("The EtherCAT network of ecat.tvp could not be made ready for "
                               "editing (") &&
                     told.contains(tvtest::WriteBudget::noSpace()),
                 qPrintable(told));

        QVERIFY(save());
        QCOMPARE(shelltest::memberData(m_env->projectPath(), "ecat.xml"), network);
        QCOMPARE(shelltest::memberData(m_env->projectPath(), "ecat.ini"), ini);
        QCOMPARE(savedDescriptions(m_env->projectPath()), QStringList{"dio_pair.xml"});
        QVERIFY(tvtest::triggerAsUserOrWarn(file().closeAction()));
        QVERIFY(m_env->shell().openThroughFileMenu(m_env->projectPath()));
        QCOMPARE(shownSlaves(), ThreeSlaves);
    }
};

TV_TEST_CLASS(TestEtherCatOwner)
#include "tst_ecatowner.moc"
