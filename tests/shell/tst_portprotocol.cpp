// The serial port protocol dialog as the user reaches it: the project tree's COM item,
// the choices, Confirm with values outside their ranges refused, and the settings after
// the project was saved and opened again.
#include "shellfixture.h"

#include "actionfile.h"
#include "mainwindow.h"
#include "plccommprotocolconfigdlg.h"
#include "projecttreedock.h"
#include "projecttreemodel.h"
#include "projecttreeview.h"

#include "plc.h"
#include "project.h"
#include "scriptedinteraction.h"
#include "temphome.h"
#include "testregistry.h"
#include "useraction.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

#include <functional>

namespace {

// The line edits of a page in grid order (Modbus: station, timeout, delay, retries;
// free port: timeout, then header 1, header 2, ... tail 4 row by row).
QList<QLineEdit *> pageEdits(PLCCommProtocolConfigDlg &dlg, int page)
{
    // A field the page has hidden is still held by the layout and so still listed, which keeps
    // each index the same whichever protocol is chosen.
    QList<QLineEdit *> out;
    QWidget *w = dlg.pageStack()->widget(page);
    auto *grid = qobject_cast<QGridLayout *>(w->layout());
    for (int row = 0; row < grid->rowCount(); ++row)
        for (int column = 0; column < grid->columnCount(); ++column)
            if (QLayoutItem *item = grid->itemAtPosition(row, column))
                if (auto *edit = qobject_cast<QLineEdit *>(item->widget()))
                    out << edit;
    return out;
}

QComboBox *pageCombo(PLCCommProtocolConfigDlg &dlg, int page, int row)
{
    // The row must hold a combo box in column 1, because itemAtPosition gives null for an empty
    // cell.
    auto *grid = qobject_cast<QGridLayout *>(dlg.pageStack()->widget(page)->layout());
    return qobject_cast<QComboBox *>(grid->itemAtPosition(row, 1)->widget());
}

void typeInto(QLineEdit *edit, const QString &text)
{
    // Selecting first makes the typed keys replace the old value. Sending keys rather than calling
    // setText puts the text through the field's own input limits, as it would be for the user.
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

void click(PLCCommProtocolConfigDlg &dlg, const char *button)
{
    QTest::mouseClick(dlg.findChild<QPushButton *>(QLatin1String(button)), Qt::LeftButton);
}

} // namespace

// Each test gets a new shell with its own project on disk. Checks made inside a dialog run in the
// callback given to clickPort, while the dialog is open; checks on the stored settings follow once
// it has closed.
class TestPortProtocolDialog : public QObject
{
    Q_OBJECT

    std::unique_ptr<shelltest::Shell> m_shell;
    std::unique_ptr<tvtest::ScriptedInteraction> m_ui;
    QString m_path;

    MainWindow &window() { return m_shell->window(); }
    ProjectTreeView &tree() { return *window().projectTreeDock()->getTreeView(); }

    // A failed QVERIFY returns from this helper only, so the calling test still goes on. The
    // window has to be exposed before clickPort can aim a mouse click at the tree.
    void openFixture()
    {
        QVERIFY(m_shell->openThroughFileMenu(m_path));
        window().show();
        QVERIFY(QTest::qWaitForWindowExposed(&window()));
    }
    void clickPort(const QString &port, const std::function<void(PLCCommProtocolConfigDlg &)> &fill)
    {
        m_ui->clear();
        // The answer is queued before the click, since the click opens the dialog and the callback
        // has to be waiting by then.
        m_ui->answerDialog([fill](QDialog *d) {
            auto *dlg = qobject_cast<PLCCommProtocolConfigDlg *>(d);
            if (!dlg)
                return int(QDialog::Rejected);
            // Starting from Rejected lets fill tell a refused Confirm from an accepted one by
            // reading the result, and makes a fill that presses nothing count as a cancel.
            dlg->setResult(QDialog::Rejected);
            fill(*dlg);
            return dlg->result();
        });
        // The port items lie below other items, so the search has to be recursive.
        const QList<QStandardItem *> found =
            tree().getModel()->findItems(port, Qt::MatchExactly | Qt::MatchRecursive);
        QVERIFY(!found.isEmpty());
        const QModelIndex index = found.first()->index();
        // Scrolling also expands collapsed parents; without it visualRect could be empty and the
        // click would miss the item.
        tree().scrollTo(index);
        QTest::mouseClick(tree().viewport(), Qt::LeftButton, {}, tree().visualRect(index).center());
        // Nothing left pending proves that the click did open a dialog and that each answer queued
        // by fill was used up.
        QCOMPARE(m_ui->pendingAnswers(), 0);
        QCOMPARE(m_ui->shown().first().title, port + "Communication protocol configuration");
    }
    // The disabled save action shows that the project counts as unchanged before it is closed, and
    // the null instance shows that the values read later come from the file and not from memory.
    void saveCloseReopen()
    {
        TV_TRIGGER(window().actionFile()->saveAction());
        QVERIFY(!window().actionFile()->saveAction()->isEnabled());
        TV_TRIGGER(window().actionFile()->closeAction());
        QVERIFY(!project::instance());
        openFixture();
    }

private slots:
    void init()
    {
        m_shell = std::make_unique<shelltest::Shell>();
        m_path = m_shell->home().path("projects/Plant.tvp");
        QVERIFY(shelltest::makeProject(m_path));
        m_ui = std::make_unique<tvtest::ScriptedInteraction>();
    }
    void cleanup()
    {
        // Torn down in the reverse order of init, so the scripted answers go before the shell they
        // serve.
        m_ui.reset();
        m_shell.reset();
    }

    // A Modbus slave: a station outside 1..247 is refused at Confirm; the word and
    // values stored survive save and reopen and show again.
    void modbusSlaveTravelsWithProject()
    {
        openFixture();
        clickPort("COM1", [&](PLCCommProtocolConfigDlg &dlg) {
            // With no protocol chosen the combo has no current entry and the stack shows page 2;
            // Restore default leads back to that same page further down.
            QCOMPARE(dlg.protocolCombo()->currentIndex(), -1); // a fresh port
            QCOMPARE(dlg.pageStack()->currentIndex(), 2);
            QCOMPARE(dlg.hwTypeCombo()->currentText(), QString("RS485"));
            QVERIFY(!dlg.hwTypeCombo()->isEnabled());
            dlg.protocolCombo()->setCurrentIndex(0);
            QCOMPARE(dlg.pageStack()->currentIndex(), 0);
            const QList<QLineEdit *> edits = pageEdits(dlg, 0);
            // A slave needs only its station, so the timeout beside it is hidden. isVisibleTo asks
            // about the field relative to the dialog, whether or not the dialog itself is on
            // screen.
            QVERIFY(edits.at(0)->isVisibleTo(&dlg));
            QVERIFY(!edits.at(1)->isVisibleTo(&dlg));
            pageCombo(dlg, 0, 0)->setCurrentIndex(2); // 19200
            pageCombo(dlg, 0, 2)->setCurrentIndex(1); // odd
            pageCombo(dlg, 0, 3)->setCurrentIndex(0); // one stop bit
            // The field lets a number of three digits stand; Confirm refuses it.
            typeInto(edits.at(0), "999");
            QCOMPARE(edits.at(0)->text(), QString("999"));
            // Queued ahead of the click because the warning appears during Confirm and waits for a
            // button.
            m_ui->answerButton(QMessageBox::Yes);
            click(dlg, "confirmButton");
            QCOMPARE(dlg.result(), int(QDialog::Rejected));
            // The refused Confirm has stored nothing: the combo already stands on the slave entry,
            // yet the port still has no protocol.
            QCOMPARE(specificPLC::instance()->getCom1ProtocolType(), int(ComNoProtocol));
            typeInto(edits.at(0), "12");
            click(dlg, "confirmButton");
        });
        // Two entries: the dialog itself at 0 and the warning for 999 at 1. The second Confirm,
        // with 12, added none.
        QCOMPARE(m_ui->shown().size(), 2);
        QCOMPARE(m_ui->shown().at(1).title, QString("Warning"));
        QCOMPARE(m_ui->shown().at(1).text,
                 QString("The value is outside the range shown beside it."));
        specificPLC *plc = specificPLC::instance();
        QCOMPARE(plc->getCom1ProtocolType(), int(ComModbusSlave));
        QCOMPARE(plc->getCom1ModbusConfig().format, 0x6833);
        QCOMPARE(plc->getCom1ModbusConfig().station, 12);
        QVERIFY(window().actionFile()->saveAction()->isEnabled());

        saveCloseReopen();
        // Fetched again because the project was closed and reopened since the pointer was last
        // taken.
        plc = specificPLC::instance();
        QCOMPARE(plc->getCom1ProtocolType(), int(ComModbusSlave));
        QCOMPARE(plc->getCom1ModbusConfig().format, 0x6833);
        clickPort("COM1", [](PLCCommProtocolConfigDlg &dlg) {
            QCOMPARE(dlg.protocolCombo()->currentIndex(), 0);
            QCOMPARE(pageCombo(dlg, 0, 0)->currentText(), QString("19200"));
            QCOMPARE(pageEdits(dlg, 0).at(0)->text(), QString("12"));
            // Restore default then Confirm leaves no protocol with the default records.
            click(dlg, "restoreButton");
            QCOMPARE(dlg.pageStack()->currentIndex(), 2);
            click(dlg, "confirmButton");
        });
        // The word goes from the stored 0x6833 back to the default 0x6829, so Confirm resets the
        // record as well as the protocol type.
        QCOMPARE(plc->getCom1ProtocolType(), int(ComNoProtocol));
        QCOMPARE(plc->getCom1ModbusConfig().format, 0x6829);
    }

    // The free port: header bytes follow the frame format, and the packed record.
    void freePortHeaderBytes()
    {
        openFixture();
        clickPort("COM1", [](PLCCommProtocolConfigDlg &dlg) {
            dlg.protocolCombo()->setCurrentIndex(2);
            QCOMPARE(dlg.pageStack()->currentIndex(), 1);
            const QList<QLineEdit *> edits = pageEdits(dlg, 1); // timeout, h1, h2, h3, ...
            QComboBox *frame = dlg.frameFormatCombo();
            // Ties the named accessor to its place in the grid, row 4 of page 1.
            QCOMPARE(frame, pageCombo(dlg, 1, 4));
            frame->setCurrentIndex(frame->findText("Header+Data+Tail"));
            QVERIFY(edits.at(1)->isEnabled() && edits.at(7)->isEnabled());
            typeInto(edits.at(1), "02");
            typeInto(edits.at(2), "0A");
            // Field 5 is a tail byte. This FF must not reach the record, which the tail check at
            // the end of the test confirms.
            typeInto(edits.at(5), "FF");
            frame->setCurrentIndex(frame->findText("Data"));
            QVERIFY(!edits.at(1)->isEnabled() && !edits.at(5)->isEnabled());
            // Choosing a format without a header resets the header bytes as well as disabling
            // them, which is why both are typed again below.
            QCOMPARE(edits.at(1)->text(), QString("0"));
            frame->setCurrentIndex(frame->findText("Header+Data"));
            QVERIFY(edits.at(1)->isEnabled());
            QVERIFY(!edits.at(5)->isEnabled());
            typeInto(edits.at(1), "02");
            typeInto(edits.at(2), "0A");
            pageCombo(dlg, 1, 1)->setCurrentIndex(0); // seven data bits
            pageCombo(dlg, 1, 2)->setCurrentIndex(2); // even
            click(dlg, "confirmButton");
        });
        const RS2ComConfig c = specificPLC::instance()->getCom1RS2Config();
        QCOMPARE(specificPLC::instance()->getCom1ProtocolType(), int(ComRS2Freeport));
        QCOMPARE(c.format, 0x4BAC);
        // Header 1 is the low byte and header 2 the high byte: 02 and 0A, read as hex, pack to
        // 0x0A02.
        QCOMPARE(c.header12, 0x0A02);
        QCOMPARE(c.tail12, 0);
    }
};
TV_TEST_CLASS(TestPortProtocolDialog)

#include "tst_portprotocol.moc"
