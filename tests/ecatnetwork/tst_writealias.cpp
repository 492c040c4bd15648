// The station alias writer: the table from the driver configuration, the checks of a
// typed alias and the packed text of the changed ones.
#include "driverconfigreader.h"
#include "scriptedinteraction.h"
#include "testregistry.h"
#include "writealias.h"

#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>

namespace {
// The expected messages, compared character for character: no alias was changed, a character is
// not a digit, the number is out of range.
const QString Same = QString::fromUtf8("当前修改的别名与实际别名一致");
const QString Illegal = QString::fromUtf8("非法的字符，请输入（0-65535）");
const QString Invalid = QString::fromUtf8("无效的数据，请输入（0-65535）");

// Fills the global drive list and its count, which is kept as text. It must run before
// refreshAliasTable, which builds the rows from them.
void setDrives(const QStringList &aliases)
{
    driverSlaves.clear();
    // The third field is the negated index, "-1" for the second drive, whereas its row shows "1".
    // The last two codes appear in the row in reverse order, #x0922 before #x1234.
    for (int i = 0; i < aliases.size(); ++i)
        driverSlaves << DriverSlaveInfo{QStringLiteral("Drive%1").arg(i),
                                        aliases.at(i),
                                        QString::number(-i),
                                        "#x1234",
                                        "#x0922",
                                        "1"};
    driverSlaveCount = QString::number(aliases.size());
}
} // namespace

class TestWriteAlias : public QObject
{
    Q_OBJECT
    QByteArray m_sent;
    int m_sends = 0;

    // Records the text and number of sends of one dialog, starting from zero. Call it before
    // write, or the send goes unnoticed.
    void follow(writealias &dlg)
    {
        m_sends = 0;
        connect(&dlg, &writealias::writeAlias, this, [this](char *text) {
            // Copies the characters up to the terminating zero, so the text can be examined after
            // the signal has returned.
            m_sent = QByteArray(text);
            ++m_sends;
        });
    }
    // Calls the slot by its name through the meta-object. A renamed slot would still compile here
    // and fail only when the test runs.
    void write(writealias &dlg) { QMetaObject::invokeMethod(&dlg, "writeAliasToDriver"); }

private slots:
    // Runs after every test function and every data row. Without it, drives from an earlier test
    // would appear in the one that expects an empty table.
    void cleanup()
    {
        driverSlaves.clear();
        driverSlaveCount.clear();
    }

    void tableFromTheDriverConfiguration()
    {
        setDrives({"1", "2"});
        writealias dlg;
        dlg.refreshAliasTable();
        QTreeWidget *t = dlg.aliasTable();
        QCOMPARE(t->topLevelItemCount(), 1);
        QCOMPARE(t->topLevelItem(0)->text(0), QString::fromUtf8("主设备（从站总数：2）"));
        QTreeWidgetItem *row = t->topLevelItem(0)->child(1);
        QCOMPARE(row->text(0), QString("1"));
        QCOMPARE(row->text(1), QString("Drive1 ( #x0922 : #x1234 )"));
        // Column 2 shows the present alias and column 3 the one to set; they start out equal,
        // which means unchanged.
        QCOMPARE(row->text(2), QString("2"));
        QCOMPARE(row->text(3), QString("2"));

        // Only the set-value column opens for editing; the root row never.
        dlg.openAliasEditor(row, 3);
        QVERIFY(row->flags() & Qt::ItemIsEditable);
        dlg.openAliasEditor(row, 1);
        // The editable flag belongs to the whole item, not to a column, so the call for another
        // column has to take it away again.
        QVERIFY(!(row->flags() & Qt::ItemIsEditable));
        dlg.openAliasEditor(t->topLevelItem(0), 3);
        QVERIFY(!(t->topLevelItem(0)->flags() & Qt::ItemIsEditable));
    }

    void typedValues_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message"); // empty: accepted
        QTest::addColumn<QByteArray>("packed");
        // Each drive takes five characters. The first drive is unchanged and gives five dashes,
        // followed by the new value of the second.
        QTest::newRow("largest") << "65535"
                                 << "" << QByteArray("-----65535");
        // Six characters are accepted because the value is 1; the packed form is cut back to five
        // digits.
        QTest::newRow("leading zeros") << "000001"
                                       << "" << QByteArray("-----00001");
        // An emptied cell counts as 0 and is sent as a change from 9.
        QTest::newRow("emptied") << ""
                                 << "" << QByteArray("-----00000");
        QTest::newRow("too large") << "65536" << Invalid << QByteArray();
        QTest::newRow("too long") << "1234567" << Invalid << QByteArray();
        QTest::newRow("letter") << "12a" << Illegal << QByteArray();
        QTest::newRow("sign") << "-1" << Illegal << QByteArray();
        QTest::newRow("blank") << " 5" << Illegal << QByteArray();
        // Accepted without a message, but equal to the present alias, so writing sends nothing.
        QTest::newRow("old value again") << "9"
                                         << "" << QByteArray();
    }
    void typedValues()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(QByteArray, packed);
        setDrives({"3", "9"});
        tvtest::ScriptedInteraction ui;
        writealias dlg;
        follow(dlg);
        dlg.refreshAliasTable();
        QTreeWidgetItem *row = dlg.aliasTable()->topLevelItem(0)->child(1);
        // Setting the text emits the tree's change signal, so the check runs at once. A refused
        // value is replaced by the previous "9".
        row->setText(3, typed);
        QCOMPARE(ui.messageTexts(), message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(row->text(3), message.isEmpty() ? typed : QString("9"));
        // Drops any message from typing, so that the check below sees only what writing shows.
        ui.clear();
        write(dlg);
        QCOMPARE(m_sends, packed.isEmpty() ? 0 : 1);
        if (packed.isEmpty())
            QCOMPARE(ui.messageTexts(), QStringList{Same});
        else
            QCOMPARE(m_sent, packed);
    }

    void onlyChangedDrivesCarryValues()
    {
        setDrives({"1", "2", "3"});
        writealias dlg;
        follow(dlg);
        dlg.refreshAliasTable();
        dlg.aliasTable()->topLevelItem(0)->child(1)->setText(3, "7");
        write(dlg);
        QCOMPARE(m_sends, 1);
        // Drive i owns the five characters from 5 * i, so the second starts at 5.
        QCOMPARE(m_sent.mid(5, 5), QByteArray("00007"));
        // Unchanged drives are marked, so the text does not end at the first of them.
        QCOMPARE(m_sent, QByteArray("-----00007-----"));
    }

    // Only the last of 250 drives changes, so 249 groups of dashes come before its value: 1250
    // characters in all, with the shorter 4321 padded to five digits.
    void manyDrivesFitTheText()
    {
        QStringList aliases;
        for (int i = 0; i < 250; ++i)
            aliases << QString::number(i);
        setDrives(aliases);
        writealias dlg;
        follow(dlg);
        dlg.refreshAliasTable();
        dlg.aliasTable()->topLevelItem(0)->child(249)->setText(3, "4321");
        write(dlg);
        QCOMPARE(m_sent.size(), 250 * 5);
        QCOMPARE(m_sent.right(5), QByteArray("04321"));
    }

    void emptyTableAndResults()
    {
        tvtest::ScriptedInteraction ui;
        writealias dlg;
        follow(dlg);
        write(dlg); // before any refresh
        // With no drives the root row is still created, just without children; writing then
        // reports that nothing changed, as it does before the first refresh.
        dlg.refreshAliasTable();
        QCOMPARE(dlg.aliasTable()->topLevelItem(0)->childCount(), 0);
        write(dlg);
        QCOMPARE(m_sends, 0);
        QCOMPARE(ui.messageTexts(), QStringList({Same, Same}));
        // The dialog has to be visible first, because the results differ in that: a failure leaves
        // it open for another try, a success closes it.
        dlg.show();
        ui.clear();
        dlg.writeAliasResult(false);
        QVERIFY(dlg.isVisible());
        dlg.writeAliasResult(true);
        QVERIFY(!dlg.isVisible());
        QCOMPARE(ui.messageTexts(),
                 QStringList({QString::fromUtf8("修改伺服别名失败，请检查"),
                              QString::fromUtf8("修改伺服别名成功，请重启伺服")}));
    }
};
TV_TEST_CLASS(TestWriteAlias)

#include "tst_writealias.moc"
