// The three dialog forms: object names, initial states, texts through the translation
// context of each form, and the slots bound by name only after the initial values are set.
#include "ecatformsutil.h"
#include "ecatstate.h"
#include "masterparam.h"
#include "slaveparam.h"
#include "testregistry.h"
#include "ui_ethercatdlg.h"
#include "ui_masterparam.h"
#include "ui_slaveparam.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>
#include <QTranslator>

namespace {

// Marks every text of one context, so a test sees which texts go through it.
class MarkingTranslator : public QTranslator
{
public:
    // Keeps the pointer and not a copy, so the context string must outlive the translator; the
    // tests pass string literals.
    explicit MarkingTranslator(const char *context)
        : m_context(context)
    {}
    // No translation file is loaded, which the base class would report as empty, and Qt sends no
    // language change event for an empty translator.
    bool isEmpty() const override { return false; }
    // For the chosen context "File" becomes "<File>". A null string for other contexts tells Qt
    // that there is no translation here, so it goes on to other translators and at last to the
    // source text.
    QString translate(const char *context, const char *source, const char *, int) const override
    {
        if (qstrcmp(context, m_context) != 0)
            return QString();
        return QStringLiteral("<%1>").arg(QString::fromUtf8(source));
    }

private:
    const char *m_context;
};

// Ties the installed translator to a scope, so a failed QCOMPARE, which returns early, cannot
// leave the marking on for later tests. The tests declare it after the form, so it is removed
// before the form is destroyed.
class ScopedTranslator
{
public:
    explicit ScopedTranslator(const char *context)
        : m_translator(context)
    {
        QCoreApplication::installTranslator(&m_translator);
    }
    ~ScopedTranslator() { QCoreApplication::removeTranslator(&m_translator); }

private:
    MarkingTranslator m_translator;
};

// The network dialog's slots as the form binds them by name.
class FormHost : public QDialog
{
    Q_OBJECT
public:
    Ui_EtherCatDlg ui;
    // Slot names in the order they ran, so a missing binding, a doubled one and a wrong order all
    // show in one comparison.
    QStringList calls;

public slots:
    // Qt binds these by the pattern on_<object name>_<signal>, with matching arguments. Renaming a
    // widget in the form or a slot here breaks the binding without a compile error.
    void on_list_widget_vendor_clicked(const QModelIndex &) { calls << "vendor"; }
    void on_list_widget_devices_doubleClicked(const QModelIndex &) { calls << "devices"; }
    void on_upButton_clicked() { calls << "up"; }
    void on_monitorButton_clicked(bool) { calls << "monitor"; }
};

QStringList comboTexts(const QComboBox *box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i);
    return texts;
}

} // namespace

// The tests look at the forms in two ways. Setting up a Ui_ class on a plain widget shows what the
// form itself gives, while constructing masterparam or slaveparam shows the state after the page's
// own constructor has run.
class TestEcatForms : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs init() before and cleanup() after each test function, so globals such as
    // ecatModified do not carry over from one test to the next.
    void init() { tv::ecat::resetEditingState(); }
    void cleanup() { tv::ecat::resetEditingState(); }

    void networkDialogForm()
    {
        FormHost host;
        host.ui.setupUi(&host);
        // The host was given no name, so it takes the form's; the next test covers a host that
        // already has one.
        QCOMPARE(host.objectName(), QStringLiteral("etherCatCongfig"));
        QCOMPARE(host.windowTitle(), QStringLiteral("etherCatCongfig"));
        QCOMPARE(host.size(), QSize(836, 505));
        const Ui_EtherCatDlg &ui = host.ui;
        QCOMPARE(ui.stackedWidget->count(), 2);
        QCOMPARE(ui.stackedWidget->currentWidget(), ui.page_4);
        QVERIFY(ui.tree_widget_classic->isHeaderHidden());
        QCOMPARE(ui.tree_widget_classic->columnCount(), 2);
        // Hiding the header does not remove its item, so the text can still be read and
        // translated.
        QCOMPARE(ui.tree_widget_classic->headerItem()->text(0), QStringLiteral("Ethercat Device"));
        QCOMPARE(ui.tree_widget_classic->focusPolicy(), Qt::StrongFocus);
        QVERIFY(!ui.tree_widget_classic->acceptDrops());
        QCOMPARE(ui.dockWidget_2->features(), QDockWidget::NoDockWidgetFeatures);
        QCOMPARE(ui.dockWidget_2->allowedAreas(), Qt::LeftDockWidgetArea);
        QCOMPARE(ui.dockWidget_3->allowedAreas(), Qt::RightDockWidgetArea);
        QCOMPARE(ui.dockWidget_2->windowTitle(), QStringLiteral("Classic view"));
        QCOMPARE(ui.dockWidget_3->windowTitle(), QStringLiteral("Device List"));
        QCOMPARE(ui.upButton->text(), QStringLiteral("UpLoad"));
        QCOMPARE(ui.downButton->text(), QStringLiteral("DownLoad"));
        QCOMPARE(ui.monitorButton->minimumSize(), QSize(80, 20));
        // Vendors above devices, both rows stretched alike.
        int row = -1, col, rs, cs;
        ui.gridLayout_3->getItemPosition(ui.gridLayout_3->indexOf(ui.list_widget_vendor), &row,
                                         &col, &rs, &cs);
        QCOMPARE(row, 0);
        ui.gridLayout_3->getItemPosition(ui.gridLayout_3->indexOf(ui.list_widget_devices), &row,
                                         &col, &rs, &cs);
        QCOMPARE(row, 1);
        QCOMPARE(ui.gridLayout_3->rowStretch(0), ui.gridLayout_3->rowStretch(1));
        // Looks the widgets up by object name and not through the ui members, because the binding
        // of slots depends on those names. The name doubles as the failure message.
        for (const char *name : {"fileButton", "upButton", "downButton", "monitorButton",
                                 "tree_widget_classic", "stackedWidget", "list_widget_vendor",
                                 "list_widget_devices", "dockWidget_2", "dockWidget_3"})
            QVERIFY2(host.findChild<QWidget *>(QString::fromLatin1(name)), name);

        // The slots bound by name answer the user's clicks.
        host.show();
        // The clicks below use item rectangles, which are settled once the window is laid out and
        // on screen.
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        ui.list_widget_vendor->addItem(QStringLiteral("Vendor"));
        ui.list_widget_devices->addItem(QStringLiteral("Device"));
        QTest::mouseClick(ui.upButton, Qt::LeftButton);
        QTest::mouseClick(ui.monitorButton, Qt::LeftButton);
        // visualItemRect gives viewport coordinates, so the clicks go to the list's viewport and
        // not to the list widget itself.
        const QRect vendorRect =
            ui.list_widget_vendor->visualItemRect(ui.list_widget_vendor->item(0));
        QTest::mouseClick(ui.list_widget_vendor->viewport(), Qt::LeftButton, {},
                          vendorRect.center());
        const QRect deviceRect =
            ui.list_widget_devices->visualItemRect(ui.list_widget_devices->item(0));
        // A double click as the platform delivers it: press, release, then the double click.
        QTest::mouseClick(ui.list_widget_devices->viewport(), Qt::LeftButton, {},
                          deviceRect.center());
        QTest::mouseDClick(ui.list_widget_devices->viewport(), Qt::LeftButton, {},
                           deviceRect.center());
        // The devices list gets a single click and a double click but adds one entry, since its
        // slot is bound to doubleClicked. Binding the slots twice would give "up", "up" at the
        // start.
        QCOMPARE(host.calls, (QStringList{"up", "monitor", "vendor", "devices"}));
    }

    void networkDialogKeepsItsNameAndRetranslates()
    {
        FormHost host;
        // Named before setupUi, which must leave an existing object name alone while still setting
        // the window title.
        host.setObjectName(QStringLiteral("mine"));
        host.ui.setupUi(&host);
        QCOMPARE(host.objectName(), QStringLiteral("mine"));
        QCOMPARE(host.windowTitle(), QStringLiteral("etherCatCongfig"));
        // Picked before the texts are set again, so the last check can tell if retranslateUi
        // switches the page.
        host.ui.stackedWidget->setCurrentIndex(0);
        // The context is the form's name, spelled as in the form, and not the class name
        // Ui_EtherCatDlg or the host's "mine". With a different string no text would be marked.
        ScopedTranslator translator("etherCatCongfig");
        host.ui.retranslateUi(&host);
        QCOMPARE(host.ui.fileButton->text(), QStringLiteral("<File>"));
        QCOMPARE(host.ui.tree_widget_classic->headerItem()->text(0),
                 QStringLiteral("<Ethercat Device>"));
        QCOMPARE(host.windowTitle(), QStringLiteral("<etherCatCongfig>"));
        // Texts only: the page shown stays.
        QCOMPARE(host.ui.stackedWidget->currentIndex(), 0);
    }

    void masterForm()
    {
        // Constructed right after init() reset the globals, so a slot set off by the initial
        // values would still show in the checks on ecatModified and ecatDcMode at the end.
        masterparam page;
        QCOMPARE(page.objectName(), QStringLiteral("masterparam"));
        auto *combo = page.findChild<QComboBox *>(QStringLiteral("comboBox_cyclicTime"));
        auto *offset = page.findChild<QLineEdit *>(QStringLiteral("lineEdit"));
        auto *busShift = page.findChild<QRadioButton *>(QStringLiteral("radioButton_dcBusShift"));
        auto *tabs = page.findChild<QTabWidget *>(QStringLiteral("tabWidget"));
        // Stops the test here if a name is not found, before the null pointer would be used below.
        QVERIFY(combo && offset && busShift && tabs);
        QCOMPARE(comboTexts(combo), (QStringList{"125", "250", "500", "1000", "2000", "4000"}));
        QCOMPARE(combo->currentText(), QStringLiteral("1000"));
        QCOMPARE(offset->text(), QStringLiteral("50"));
        QVERIFY(busShift->isChecked());
        QCOMPARE(tabs->count(), 2);
        QCOMPARE(tabs->currentIndex(), 0);
        QCOMPARE(tabs->tabText(0), QStringLiteral("Basic"));
        QCOMPARE(tabs->tabText(1), QStringLiteral("DC Clock"));
        for (const char *name :
             {"lineEdit_masterName", "lineEdit_macAddress", "lineEdit_referDcSlave"}) {
            auto *edit = page.findChild<QLineEdit *>(QString::fromLatin1(name));
            QVERIFY2(edit && edit->text().isEmpty() && edit->inputMask().isEmpty(), name);
        }
        // The initial values reached no slot: nothing was marked as changed.
        QVERIFY(!ecatModified);
        QCOMPARE(ecatDcMode, 2);
    }

    // Works on the bare form, so the text change below reaches no slot of the masterparam page.
    void masterFormRetranslates()
    {
        QWidget page;
        Ui_masterparam ui;
        ui.setupUi(&page);
        // Differs from the initial "50" to show that retranslateUi writes the field again: "70" is
        // lost and "<50>" appears. Code that retranslates a page in use has to put the entered
        // value back.
        ui.lineEdit->setText(QStringLiteral("70"));
        ScopedTranslator translator("masterparam");
        ui.retranslateUi(&page);
        // The space before ">" belongs to the source text; a translation keyed without it would
        // not be found.
        QCOMPARE(ui.label_5->text(), QStringLiteral("<Cycle offset >"));
        // Index 3 is the fourth entry of 125, 250, 500, 1000, so the numbers in the list pass
        // through the translation too.
        QCOMPARE(ui.comboBox_cyclicTime->itemText(3), QStringLiteral("<1000>"));
        QCOMPARE(ui.lineEdit->text(), QStringLiteral("<50>"));
        QCOMPARE(ui.tabWidget->tabText(1), QStringLiteral("<DC Clock>"));
    }

    // Checks the form on a plain widget, before slaveparam's constructor can change anything;
    // slavePageSetupRunsNoSlot checks the state after that.
    void slaveForm()
    {
        QWidget page;
        Ui_slaveparam ui;
        ui.setupUi(&page);
        QCOMPARE(page.objectName(), QStringLiteral("slaveparam"));
        QCOMPARE(page.size(), QSize(622, 429));
        QTabWidget *tabs = ui.tabWidget_slaveEdit;
        QCOMPARE(tabs->currentIndex(), 1);
        // The order matters beyond the looks: other tests address the tabs by index, such as 3 for
        // "CoE Object Dictionary" and 4 for "PDO Data".
        const QStringList tabNames{"tab_generic", "tab_pdomapp", "tab_dcclock", "tab",
                                   "tab_pdodata"};
        const QStringList tabTexts{"Basic", "PDO Mapping", "DC Clock", "CoE Object Dictionary",
                                   "PDO Data"};
        for (int t = 0; t < 5; ++t) {
            QCOMPARE(tabs->widget(t)->objectName(), tabNames.at(t));
            QCOMPARE(tabs->tabText(t), tabTexts.at(t));
        }
        // Builds the expected list as dividers from "/100" to "/2", then factors from "x1" to
        // "x100". The 13 dividers take indexes 0 to 12, which puts "x1" at index 13.
        QStringList cycles;
        for (int d : {100, 50, 40, 30, 25, 20, 16, 10, 8, 5, 4, 3, 2})
            cycles << QStringLiteral("/%1").arg(d);
        for (int f : {1, 2, 3, 4, 5, 8, 10, 16, 20, 25, 30, 40, 50, 100})
            cycles << QStringLiteral("x%1").arg(f);
        QCOMPARE(comboTexts(ui.comboBox_syncCycleSelect), cycles);
        QCOMPARE(ui.comboBox_syncCycleSelect->currentText(), QStringLiteral("x1"));

        QVERIFY(ui.groupBox_8->isChecked());
        QVERIFY(ui.radioButton_cycleSelect->isChecked());
        QVERIFY(!ui.groupBox_10->isChecked());
        QVERIFY(ui.radioButton_3->isChecked());
        QVERIFY(!ui.groupBox_SyncUnit->isEnabled());
        // Checked and enabled are separate states: the box is disabled above and still keeps its
        // tick, which shows as set once it is enabled.
        QVERIFY(ui.groupBox_SyncUnit->isCheckable() && ui.groupBox_SyncUnit->isChecked());
        QVERIFY(!ui.groupBox_5->isEnabled());
        QVERIFY(!ui.pushButton_PdoEdit->isEnabled());
        QVERIFY(!ui.checkBox_ResetLock->isEnabled());
        QCOMPARE(ui.spinBox_stationAddress->minimum(), 0);
        // A spin box clamps what it is given to its range, so setting 10001 would leave 10000.
        QCOMPARE(ui.spinBox_stationAddress->maximum(), 10000);
        QCOMPARE(ui.spinBox_stationAddress->value(), 0);
        // The form selects neither an edit mode nor an operation mode. The constructed slaveparam
        // page does have expert and position mode checked, so that choice comes from its code.
        for (QRadioButton *b : {ui.radioButton_normalMode, ui.radioButton_expertMode,
                                ui.radio_posMode, ui.radio_velMode, ui.radio_torMode})
            QVERIFY2(!b->isChecked(), qPrintable(b->objectName()));
        QVERIFY(ui.lineEdit_DeviceName->isReadOnly());
        QCOMPARE(ui.label_DeviceVendor->text(), QStringLiteral("No"));
        QCOMPARE(ui.treeWidget_Txpdo->headerItem()->text(3), QStringLiteral("Associated Address"));
        QCOMPARE(ui.treeWidget_CoeObject->columnCount(), 6);
        QCOMPARE(ui.treeWidget_CoeObject->headerItem()->text(5), QStringLiteral("PDO Mapping"));
        // Both tables share column count and section width, which lets the columns of the two line
        // up.
        for (QTableWidget *t : {ui.tableWidget_txpdo, ui.tableWidget_rxpdo}) {
            QCOMPARE(t->columnCount(), 6);
            QCOMPARE(t->horizontalHeaderItem(4)->text(), QStringLiteral("Scale"));
            QCOMPARE(t->editTriggers(), QAbstractItemView::NoEditTriggers);
            QCOMPARE(t->horizontalHeader()->defaultSectionSize(), 90);
            QVERIFY(t->horizontalHeader()->stretchLastSection());
        }
        // isHidden() reads the explicit hide flag. The page is never shown in this test, so
        // isVisible() would be false for both headers and could not tell them apart.
        QVERIFY(ui.tableWidget_rxpdo->horizontalHeader()->isHidden());
        QVERIFY(!ui.tableWidget_txpdo->horizontalHeader()->isHidden());
        // The TxPDO table sits above the RxPDO table.
        int row = -1, col, rs, cs;
        ui.gridLayout_29->getItemPosition(ui.gridLayout_29->indexOf(ui.tableWidget_txpdo), &row,
                                          &col, &rs, &cs);
        QCOMPARE(row, 0);
    }

    void slaveFormExclusiveGroupsAndRetranslate()
    {
        QWidget page;
        Ui_slaveparam ui;
        ui.setupUi(&page);
        ui.radio_velMode->setChecked(true);
        // Checking the second mode must clear the first, as radio buttons of one exclusive group
        // do.
        ui.radio_torMode->setChecked(true);
        QVERIFY(!ui.radio_velMode->isChecked());
        ui.radioButton_normalMode->setChecked(true);
        QVERIFY(ui.radio_torMode->isChecked()); // another group: untouched
        // radioButton_cycleSelect starts out checked in the form, so the next line shows that
        // these two exclude each other as well.
        ui.radioButton_userDefine->setChecked(true);
        QVERIFY(!ui.radioButton_cycleSelect->isChecked());

        // Stand for texts filled in at run time. retranslateUi empties the first two and puts the
        // vendor back to its initial text, so a page has to fill them again after a language
        // change.
        ui.lineEdit_DeviceName->setText(QStringLiteral("SD-100"));
        ui.label_syncUnitCycle->setText(QStringLiteral("1000"));
        ui.label_DeviceVendor->setText(QStringLiteral("Vendor"));
        ScopedTranslator translator("slaveparam");
        ui.retranslateUi(&page);
        QVERIFY(ui.lineEdit_DeviceName->text().isEmpty());
        QVERIFY(ui.label_syncUnitCycle->text().isEmpty());
        QCOMPARE(ui.label_DeviceVendor->text(), QStringLiteral("<No>"));
        // Index 13 is "x1", after the 13 divider entries.
        QCOMPARE(ui.comboBox_syncCycleSelect->itemText(13), QStringLiteral("<x1>"));
        QCOMPARE(ui.tabWidget_slaveEdit->tabText(3), QStringLiteral("<CoE Object Dictionary>"));
        QCOMPARE(ui.tableWidget_rxpdo->horizontalHeaderItem(5)->text(), QStringLiteral("<Value>"));
    }

    void slavePageSetupRunsNoSlot()
    {
        // Adds to init() and cleanup() that pdoEditPosition is zeroed too, before and after.
        // Declared ahead of the page, it is destroyed after it, so the final reset also covers
        // what the page's destructor may change.
        ecatforms::EditingStateGuard guard;
        slaveparam page;
        QVERIFY(!ecatModified);
        auto *tabs = page.findChild<QTabWidget *>(QStringLiteral("tabWidget_slaveEdit"));
        QVERIFY(tabs);
        // Indexes 1 to 3 are PDO Mapping, DC Clock and CoE Object Dictionary; index 4, PDO Data,
        // is disabled on a newly constructed page.
        QVERIFY(tabs->isTabEnabled(1) && tabs->isTabEnabled(2) && tabs->isTabEnabled(3));
        QVERIFY(!tabs->isTabEnabled(4));
        // The bare form leaves both of these buttons unchecked, so the constructor checks them,
        // and it has to do so without ecatModified being set.
        QVERIFY(
            page.findChild<QRadioButton *>(QStringLiteral("radioButton_expertMode"))->isChecked());
        QVERIFY(page.findChild<QRadioButton *>(QStringLiteral("radio_posMode"))->isChecked());
    }
};

TV_TEST_CLASS(TestEcatForms)
#include "tst_ecatforms.moc"
