// File > Set and Clear Project Password, the password asked when a protected project is
// opened again, and the extension programs' passwords from the project tree.
#include "admindialogsfixture.h"

#include "actionfile.h"
#include "actionplc.h"
#include "keeppicture.h"
#include "mainwindow.h"
#include "menufile.h"
#include "middlewin.h"
#include "project.h"
#include "projectpassworddlg.h"
#include "projecttreedock.h"
#include "projecttreemodel.h"
#include "projecttreeview.h"
#include "rightbuttonmenu.h"
#include "scramble.h"
#include "scriptedinteraction.h"
#include "temphome.h"
#include "testregistry.h"
#include "useraction.h"

#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStandardItem>
#include <QTest>

#include <functional>

using admintest::confirmWith;

// Drives the project and extension password dialogs through the main window's own actions and the
// project tree, then checks messages, stored passwords and enabled actions. The shell and its
// project are built anew before each test and destroyed after it, so tests hand nothing on to one
// another. Answers are queued in a ScriptedInteraction before the action that needs them is
// triggered, in the order in which the menus, boxes and dialogs will appear. Project passwords are
// compared in scrambled form, extension passwords as plain text.
class TestProjectPasswords : public QObject
{
    Q_OBJECT
    std::unique_ptr<menustest::OnlineShell> m_shell;

    // Both accessors go through m_shell, so they can be used only between init() and cleanup().
    MainWindow &window() { return m_shell->window(); }
    QString path() { return m_shell->shell().home().path("projects/Guarded.tvp"); }
    // File > Open of path; answer handles the password dialog, if one comes.
    bool reopen(tvtest::ScriptedInteraction &ui, std::function<int(QDialog *)> answer)
    {
        // The path answers the file dialog, which comes before the password question, so it has to
        // be queued first.
        ui.answerText(path());
        if (answer)
            ui.answerDialog(std::move(answer));
        // Failure goes back as false, so that the QVERIFY around reopen() fails in the test itself
        // and ends it there.
        if (!tvtest::triggerAsUserOrWarn(window().actionFile()->openAction()))
            return false;
        return project::instance() && project::instance()->path() == path();
    }
    // Walks down one level per text, so {"Program Block", "Extension_1"} finds the extension below
    // its block. A text that isn't found gives an invalid index, which the tests also use to show
    // that an item is gone.
    QModelIndex treeIndex(const QStringList &texts)
    {
        ProjectTreeView *tree = window().projectTreeDock()->getTreeView();
        auto *model = qobject_cast<ProjectTreeModel *>(tree->model());
        QStandardItem *item = model->rootItem();
        for (const QString &text : texts) {
            QStandardItem *next = nullptr;
            // The search stops at the first match, so of two rows with equal text the upper one
            // wins. After a missed level item is null, and its check here lets the remaining texts
            // pass without a dereference.
            for (int r = 0; item && r < item->rowCount() && !next; ++r)
                if (item->child(r)->text() == text)
                    next = item->child(r);
            item = next;
        }
        return item ? item->index() : QModelIndex();
    }
    // A right click on the tree item with the entry of that text chosen; answers queues
    // what the boxes and dialogs that follow get.
    void choose(tvtest::ScriptedInteraction &ui, const QStringList &item, const QString &entry,
                const std::function<void()> &answers = {})
    {
        ProjectTreeView *tree = window().projectTreeDock()->getTreeView();
        const QModelIndex index = treeIndex(item);
        // A failure here leaves only choose(), not the calling test, which goes on with the
        // failure recorded and nothing queued.
        QVERIFY(index.isValid());
        // The menu opens before any box or dialog, so its entry is queued ahead of what answers()
        // adds.
        ui.answerMenu(entry);
        if (answers)
            answers();
        // visualRect() gives the item's place in the viewport as it is now, so the item must be
        // scrolled into view before its centre is taken as the click position.
        tree->scrollTo(index);
        emit tree->customContextMenuRequested(tree->visualRect(index).center());
    }

private slots:
    // Qt Test calls this before every test function and every data row, so each row of setChecks()
    // starts with a project that has no password.
    void init()
    {
        m_shell = std::make_unique<menustest::OnlineShell>();
        // Extension_1 is the tree item that extensionPasswords() works on.
        QVERIFY(shelltest::makeProject(path(), QString(), QStringLiteral("0"),
                                       {QStringLiteral("MAIN"), QStringLiteral("Extension_1")}));
        window().show();
        QVERIFY(QTest::qWaitForWindowExposed(&window()));
        tvtest::ScriptedInteraction ui;
        // No password answer is queued, as the new project has no password to ask for.
        QVERIFY(reopen(ui, nullptr));
    }
    void cleanup() { m_shell.reset(); }

    // Set, saved, asked at reopening (wrong, then right), cleared, gone at the next
    // reopening.
    void setAskedAndCleared()
    {
        MainWindow &w = window();
        QAction *set = w.actionFile()->setPasswordAction();
        QVERIFY(w.menuFile()->menu()->actions().contains(set));
        QCOMPARE(set->text(), QString("Set Project Password"));
        QVERIFY(set->isEnabled());
        // Clear is enabled even without a password; the refusal comes as a message, as the last
        // block of this test shows.
        QVERIFY(w.actionFile()->clearPasswordAction()->isEnabled());
        {
            tvtest::ScriptedInteraction ui;
            QString title;
            // The title is copied while the dialog is being answered, so the check after the
            // trigger doesn't depend on the dialog still existing.
            ui.answerDialog([&title](QDialog *d) {
                title = d->windowTitle();
                tvtest::keepPicture(d, QStringLiteral("project-password"));
                return confirmWith(d, "Pa$$_w0rd", "Pa$$_w0rd");
            });
            TV_TRIGGER(set);
            QCOMPARE(title, QString("Set Project Password"));
            QCOMPARE(project::instance()->password(), scramblePassword("Pa$$_w0rd"));
            // Saved at once.
            QVERIFY(!w.menuFile()->isSaveEnabled());
        }
        {
            tvtest::ScriptedInteraction ui;
            int wrong = 0;
            QStringList told;
            // One queued answer makes both attempts on the same dialog: the wrong one differs only
            // in the case of its first letter and leaves the dialog open for the right one. The
            // messages are copied in between, so told holds just what the first attempt caused.
            QVERIFY(reopen(ui, [&](QDialog *d) {
                wrong = confirmWith(d, "pa$$_w0rd");
                told = ui.messageTexts();
                return confirmWith(d, "Pa$$_w0rd");
            }));
            QCOMPARE(wrong, -1);
            QCOMPARE(told, QStringList{"Incorrect password !"});
            // Entry 0 is the file dialog, entry 1 the password dialog.
            QCOMPARE(ui.shown().at(1).title, QString("Enter Project Password"));
            QVERIFY(!project::instance()->isPasswordLocked());
            QVERIFY(w.actionPlc()->passwordLoginAction->isEnabled());
        }
        {
            tvtest::ScriptedInteraction ui;
            // With a password already set, Set Project Password brings only a message box, so a
            // button is queued and no dialog answer.
            ui.answerButton(QMessageBox::Yes);
            TV_TRIGGER(w.actionFile()->setPasswordAction());
            QCOMPARE(ui.messageTexts(),
                     QStringList{"This project has a password, please clear the project "
                                 "password first!"});
            // Drops the messages recorded so far; otherwise the refusal above would still be in
            // the list compared below.
            ui.clear();
            ui.answerDialog([](QDialog *d) { return confirmWith(d, "Pa$$_w0rd"); });
            TV_TRIGGER(w.actionFile()->clearPasswordAction());
            QCOMPARE(ui.messageTexts(), QStringList{"Password cleared successfully."});
            QVERIFY(project::instance()->password().isEmpty());
            // Clearing saves at once too, which is why the next reopening finds no password.
            QVERIFY(!w.menuFile()->isSaveEnabled());
        }
        {
            tvtest::ScriptedInteraction ui;
            QVERIFY(reopen(ui, nullptr));
            QCOMPARE(ui.shown().size(), 1); // the file dialog alone
            ui.clear();
            TV_TRIGGER(w.actionFile()->clearPasswordAction());
            QCOMPARE(ui.messageTexts(), QStringList{"No engineering password!"});
        }
    }

    // Cancelling the question opens the project locked: no Login/Modify, no tree menus.
    void cancelledOpensLocked()
    {
        // The setter takes the scrambled form, the same one the set dialog leaves in the project.
        // The save is needed because reopening reads the password back from the file.
        project::instance()->setPassword(scramblePassword("k3y"));
        QVERIFY(project::instance()->save());
        tvtest::ScriptedInteraction ui;
        QVERIFY(reopen(ui, [](QDialog *d) {
            // The dialog is shown first so that the mouse click meets a visible button.
            d->show();
            QTest::mouseClick(admintest::button(d, "Cancel"), Qt::LeftButton);
            return d->result();
        }));
        QVERIFY(project::instance()->isPasswordLocked());
        QVERIFY(!window().actionPlc()->passwordLoginAction->isEnabled());
        // Clearing with the right password unlocks the project.
        ui.clear();
        ui.answerDialog([](QDialog *d) { return confirmWith(d, "k3y"); });
        TV_TRIGGER(window().actionFile()->clearPasswordAction());
        QVERIFY(!project::instance()->isPasswordLocked());
        QVERIFY(window().actionPlc()->passwordLoginAction->isEnabled());
    }

    // The set dialog's checks: empty fields come before the comparison, letter case
    // counts, a blank and a 17th character cannot be typed.
    void setChecks_data()
    {
        // An empty "told" marks a row whose entry must be accepted without a message; in those
        // rows "verify" is also the text that must end up in the password field.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("verify");
        QTest::addColumn<QString>("told");
        QTest::newRow("both empty") << ""
                                    << ""
                                    << "Password cannot be empty !";
        QTest::newRow("verification empty") << "abc"
                                            << ""
                                            << "Password cannot be empty !";
        QTest::newRow("password empty") << ""
                                        << "abc"
                                        << "Password cannot be empty !";
        QTest::newRow("case differs") << "Abc"
                                      << "abc"
                                      << "Incorrect password verification !";
        QTest::newRow("blank dropped") << "a b"
                                       << "ab"
                                       << "";
        // 17 letters are typed, a to q; the field keeps the first 16, a to p, which equal the
        // verification.
        QTest::newRow("17th dropped") << "abcdefghijklmnopq"
                                      << "abcdefghijklmnop"
                                      << "";
        // This row has 16 signs and the next 15, so both fit the length limit and a missing sign
        // can only mean that the field refused it.
        QTest::newRow("all signs") << "_!@#$%^&*`\\~()[]"
                                   << "_!@#$%^&*`\\~()[]"
                                   << "";
        QTest::newRow("more signs") << "{}|;:'\",<>./-+="
                                    << "{}|;:'\",<>./-+="
                                    << "";
    }
    void setChecks()
    {
        QFETCH(QString, typed);
        QFETCH(QString, verify);
        QFETCH(QString, told);
        tvtest::ScriptedInteraction ui;
        // Neither an accepted entry nor a refused one gives -2, so this value remains only if the
        // dialog was never answered.
        int result = -2;
        QString kept;
        ui.answerDialog([&](QDialog *d) {
            result = confirmWith(d, typed, verify);
            // Reads what the field really holds after its input rules: "a b" typed gives "ab"
            // here.
            kept = d->findChild<QLineEdit *>()->text();
            d->hide();
            // A refused entry gives -1 and leaves the dialog open, so it is turned into Rejected
            // to end the dialog with an ordinary result.
            return result < 0 ? int(QDialog::Rejected) : result;
        });
        TV_TRIGGER(window().actionFile()->setPasswordAction());
        QCOMPARE(ui.messageTexts(), told.isEmpty() ? QStringList() : QStringList{told});
        if (told.isEmpty()) {
            QCOMPARE(result, int(QDialog::Accepted));
            QCOMPARE(project::instance()->password(), scramblePassword(kept));
            QCOMPARE(kept, QString(verify));
        } else {
            QCOMPARE(result, -1);
            QVERIFY(project::instance()->password().isEmpty());
        }
    }

    // Without a project Confirm neither accepts nor warns.
    void noProjectNoAnswer()
    {
        // The dialog is built while a project is open, and the project is closed afterwards, so
        // that Confirm is what meets the missing project. As a local object it is destroyed before
        // cleanup() takes its parent window away.
        projectPasswordDlg dlg(1, &window());
        QVERIFY(project::instance());
        tvtest::ScriptedInteraction ui;
        // The dialog asks project::instance(); with the project closed there is none.
        TV_TRIGGER(window().actionFile()->closeAction());
        QVERIFY(!project::instance());
        QCOMPARE(confirmWith(&dlg, "abc"), -1);
        QCOMPARE(ui.messageTexts(), QStringList());
    }

    // "Password Clear" on an extension program: told when there is none; the right
    // password clears it; "Remove Extension" of a protected one asks for it first.
    void extensionPasswords()
    {
        // The pointer holds for the whole test, since the project is neither closed nor reopened
        // in it.
        project *p = project::instance();
        const QStringList item{"Program Block", "Extension_1"};
        {
            tvtest::ScriptedInteraction ui;
            choose(ui, item, "Password Clear");
            QCOMPARE(ui.messageTexts(), QStringList{"No engineering password!"});
        }
        // Set as the extension block's own dialog sets it: letters and digits only.
        {
            tvtest::ScriptedInteraction ui;
            extensionPasswordDlg set(0, &window());
            set.setExtensionNumber(1);
            // The hyphen is dropped on typing, so "Ab1-" becomes "Ab1" and matches the
            // verification.
            QCOMPARE(confirmWith(&set, "Ab1-", "Ab1"), int(QDialog::Accepted));
            QCOMPARE(p->extensionPassword(1), QString("Ab1"));
            // Setting the password of extension 1 leaves that of extension 3 empty.
            QCOMPARE(p->extensionPassword(3), QString());
        }
        {
            tvtest::ScriptedInteraction ui;
            int wrong = 0;
            QString title;
            // The dialog answer is queued inside the callback, so it lands behind the menu entry.
            // As above, the first attempt has the wrong letter case and the second goes to the
            // same dialog.
            choose(ui, item, "Password Clear", [&] {
                ui.answerDialog([&](QDialog *d) {
                    title = d->windowTitle();
                    wrong = confirmWith(d, "ab1");
                    return confirmWith(d, "Ab1");
                });
            });
            QCOMPARE(title, QString("Enter Extension Password"));
            QCOMPARE(wrong, -1);
            QCOMPARE(ui.messageTexts(),
                     QStringList({"Incorrect password !", "Password cleared successfully."}));
            QCOMPARE(p->extensionPassword(1), QString());
            // Unlike the project password, which is saved as it is set or cleared, these changes
            // leave the project to be saved.
            QVERIFY(window().menuFile()->isSaveEnabled());
        }
        p->setExtensionPassword(1, "Zz9");
        {
            // Confirmed, then the password is not given: the extension stays.
            tvtest::ScriptedInteraction ui;
            // The question whether to remove comes first and the password dialog second, so Yes is
            // queued before the Cancel click.
            choose(ui, item, "Remove Extension", [&ui] {
                ui.answerButton(QMessageBox::Yes);
                ui.answerDialog([](QDialog *d) {
                    d->show();
                    QTest::mouseClick(admintest::button(d, "Cancel"), Qt::LeftButton);
                    return d->result();
                });
            });
            QVERIFY(treeIndex(item).isValid());
            QCOMPARE(p->extensionPassword(1), QString("Zz9"));
        }
        {
            tvtest::ScriptedInteraction ui;
            choose(ui, item, "Remove Extension", [&ui] {
                ui.answerButton(QMessageBox::Yes);
                ui.answerDialog([](QDialog *d) { return confirmWith(d, "Zz9"); });
            });
            // The item is looked up afresh, as an index from before the removal would say nothing
            // about the tree now. The password has to go with the program.
            QVERIFY(!treeIndex(item).isValid());
            QCOMPARE(p->extensionPassword(1), QString());
        }
    }

    // Numbers other than 1 and 2 are the third extension program's; an extension
    // without a password refuses every entry.
    void extensionNumbers()
    {
        project *p = project::instance();
        // Stored under 3 and asked for under 7 below: the entry is accepted because 7 falls to the
        // third program.
        p->setExtensionPassword(3, "Three3");
        tvtest::ScriptedInteraction ui;
        extensionPasswordDlg any(1, &window());
        any.setExtensionNumber(7);
        QCOMPARE(confirmWith(&any, "Three3"), int(QDialog::Accepted));
        extensionPasswordDlg none(2, &window());
        none.setExtensionNumber(2);
        // An empty entry is refused as empty before any comparison, so it can't match the empty
        // password of extension 2; "Three3" then fails the comparison itself.
        QCOMPARE(confirmWith(&none, ""), -1);
        QCOMPARE(confirmWith(&none, "Three3"), -1);
        // Just the two refusals are listed, so the accepted entry in the first dialog gave no
        // message.
        QCOMPARE(ui.messageTexts(),
                 QStringList({"Password cannot be empty !", "Incorrect password !"}));
    }
};

// The class with Q_OBJECT is declared in a source file, so its moc output has to be included here,
// after the class.
TV_TEST_CLASS(TestProjectPasswords)
#include "tst_projectpasswords.moc"
