// The expansion-module window over a temporary extension database: its slots, the
// context menu, the add and start-address dialogs, the pages and their default rows,
// and taking over module lists read from the controller.
#include "modextfixture.h"

#include "extensionconfig.h"
#include "extensiondialogs.h"
#include "modulepages.h"

#include "scriptedinteraction.h"
#include "testregistry.h"
#include "testtiming.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QContextMenuEvent>
#include <QTest>

using qv::extension::md_cfg_t;
using Settings = QMap<QString, QString>;

namespace {

// One notifier call as the window made it. In these tests kind 0 comes with an added module and
// its slot text, kind 1 with a removed one and an empty text; slot counts from 1.
struct Event
{
    int kind;
    int slot;
    QString text;
    bool operator==(const Event &o) const
    {
        return kind == o.kind && slot == o.slot && text == o.text;
    }
};

QStringList itemTexts(QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

QStringList emptySlots()
{
    QStringList out;
    for (int s = 1; s <= 8; ++s)
        out << QStringLiteral("#%1 no module").arg(s);
    return out;
}

// bytes must fit into r.cfg, as the copy takes their full size; cfg_len is set from the same size,
// so a short record is made by passing fewer bytes.
md_cfg_t record(quint16 type, const QByteArray &bytes)
{
    md_cfg_t r;
    r.type = type;
    r.cfg_len = quint16(bytes.size());
    memcpy(r.cfg, bytes.constData(), size_t(bytes.size()));
    return r;
}

// Clicks the slot's context menu entry; the add dialog, when it comes, picks type.
void contextMenu(tvtest::ScriptedInteraction &ui, QListWidget *list, int slot, const QString &entry,
                 const QString &type = QString())
{
    // Answers are queued before the event goes out, because the menu and the dialog open while
    // sendEvent is still running. The menu comes first, so its answer is queued first.
    ui.answerMenu(entry);
    if (!type.isEmpty())
        ui.answerDialog([type](QDialog *d) {
            auto *dlg = qobject_cast<qv::extension::AddExtensionModuleDlg *>(d);
            // An unexpected dialog or an unknown type is rejected, so the caller's checks fail on
            // the module that was not added.
            if (!dlg)
                return int(QDialog::Rejected);
            auto *types = dlg->findChild<QListWidget *>();
            const auto found = types->findItems(type, Qt::MatchExactly);
            if (found.isEmpty())
                return int(QDialog::Rejected);
            types->setCurrentItem(found.first());
            return int(QDialog::Accepted);
        });
    // Slots count from 1 and list rows from 0, so slot 3 is item(2).
    const QRect r = list->visualItemRect(list->item(slot - 1));
    // visualItemRect gives viewport coordinates, so the event is sent to the viewport and not to
    // the list; the event needs the global point as well.
    QContextMenuEvent event(QContextMenuEvent::Mouse, r.center(),
                            list->viewport()->mapToGlobal(r.center()));
    QCoreApplication::sendEvent(list->viewport(), &event);
}

} // namespace

// Each test runs on a fresh ExtensionStore made in init(), so module ids start over and some tests
// can rely on the first module having id 1. A test's window is a local object and is gone before
// cleanup() removes the store under it.
class TestExtensionWindow : public QObject
{
    Q_OBJECT

    std::unique_ptr<modexttest::ExtensionStore> m_store;
    QList<Event> m_events;

    std::unique_ptr<qv::ExtensionConfig> window()
    {
        auto w = std::make_unique<qv::ExtensionConfig>();
        // Set before show(), so a call made while the window opens is recorded too, which
        // newWindow relies on when it expects no events.
        w->setNotifier([this](int kind, int slot, QString text) {
            m_events.append({kind, slot, text});
        });
        w->resize(1000, 600);
        w->show();
        // Only a warning, since QVERIFY leaves with a plain return and this function has a result
        // to give back.
        if (!QTest::qWaitForWindowExposed(w.get()))
            qWarning("window not exposed");
        return w;
    }

private slots:
    void init()
    {
        m_store = std::make_unique<modexttest::ExtensionStore>();
        m_events.clear();
    }
    void cleanup() { m_store.reset(); }

    void newWindow()
    {
        auto w = window();
        auto *list = w->findChild<QListWidget *>();
        QCOMPARE(itemTexts(list), emptySlots());
        QCOMPARE(w->findChild<QLabel *>()->text(), QString("  start address: 1"));
        // The shipped descriptions were put under the data root.
        QVERIFY(QFile::exists(qv::ExtensionConfig::descriptionFolder() + "/modules.xml"));
        // Slots run from 1 to 8; the numbers just outside on either side select nothing and notify
        // nobody.
        w->setCurrentSlot(9);
        w->setCurrentSlot(0);
        QVERIFY(!list->currentItem());
        QVERIFY(m_events.isEmpty());
    }

    void addAndDeleteFromTheContextMenu()
    {
        tvtest::ScriptedInteraction ui;
        auto w = window();
        auto *list = w->findChild<QListWidget *>();
        auto *tabs = w->findChild<QTabWidget *>();
        // "delete" is not offered on an empty slot.
        contextMenu(ui, list, 3, "delete");
        // Both entries are listed even for an empty slot, and choosing "delete" there has no
        // effect.
        QCOMPARE(ui.shown().last().text, QString("add module|delete"));
        QCOMPARE(m_store->rowCount("module_set"), 0);

        contextMenu(ui, list, 3, "add module", "QV90-16DO");
        QCOMPARE(ui.pendingAnswers(), 0);
        QCOMPARE(m_store->modules(), QStringList({"3:QV90-16DO"}));
        QCOMPARE(list->item(2)->text(), QString("#3 QV90-16DO"));
        QCOMPARE(m_events, QList<Event>({{0, 3, "#3 QV90-16DO"}}));
        QCOMPARE(tabs->count(), 1);
        QCOMPARE(tabs->tabText(0), QString("#3 QV90-16DO"));
        // The list item carries the module's id, the key its settings are stored under.
        const int id = list->item(2)->data(Qt::UserRole).toInt();
        const Settings rows = m_store->settings(id);
        // 16 outputs with a mode and a value each give 32 rows. The names count in octal, Y0 to Y7
        // and then Y10 to Y17, so Y17 is the last one.
        QCOMPARE(rows.size(), 32);
        QCOMPARE(rows.value("basicSettings.output.Y17.mode"), QString("set"));
        QCOMPARE(rows.value("basicSettings.output.Y10.value"), QString("off"));

        // "add module" is not offered on an installed slot.
        contextMenu(ui, list, 3, "add module", "QV90-8AD");
        // The dialog never opened, so its answer is still queued; clear() drops it, or it would be
        // left over for a later dialog.
        QCOMPARE(ui.pendingAnswers(), 1);
        ui.clear();
        QCOMPARE(m_store->modules(), QStringList({"3:QV90-16DO"}));

        // QPointer turns null when the page is destroyed, which a plain pointer could not show.
        QPointer<QWidget> page = tabs->widget(0);
        contextMenu(ui, list, 3, "delete");
        QCOMPARE(m_events.last(), (Event{1, 3, QString()}));
        QCOMPARE(list->item(2)->text(), QString("#3 no module"));
        QCOMPARE(tabs->count(), 0);
        QCOMPARE(m_store->rowCount("module_set"), 0);
        // Deleting a module also removes its settings, so no rows remain for a module that no
        // longer exists.
        QCOMPARE(m_store->rowCount("module_config"), 0);
        // The removed page is gone, not kept without a parent.
        TV_TRY_VERIFY(page.isNull());
    }

    // A closed tab comes back with the same page when its slot is shown again.
    void closedTabReturns()
    {
        tvtest::ScriptedInteraction ui;
        auto w = window();
        auto *list = w->findChild<QListWidget *>();
        auto *tabs = w->findChild<QTabWidget *>();
        contextMenu(ui, list, 1, "add module", "QV90-4TM4TC");
        // Comparing the address below shows that the same page object returns and not a new one
        // built from the store. This needs the page to outlive the closing of its tab.
        QWidget *page = tabs->widget(0);
        emit tabs->tabCloseRequested(0);
        QCOMPARE(tabs->count(), 0);
        emit list->itemDoubleClicked(list->item(0));
        QCOMPARE(tabs->currentWidget(), page);
    }

    // Each page stores the defaults of all its keys when it is first built.
    void pageDefaults_data()
    {
        QTest::addColumn<QString>("type");
        // count is the number of all rows the page stores, some only a sample of them: for 8DI8RO,
        // 8 filter times plus 8 outputs with mode and value give 24.
        QTest::addColumn<int>("count");
        QTest::addColumn<Settings>("some");
        QTest::newRow("16DI") << "QV90-16DI" << 16
                              << Settings{{"basicSettings.input.X17.filter_time", "1"}};
        QTest::newRow("8DI8RO") << "QV90-8DI8RO" << 24
                                << Settings{{"basicSettings.input.X7.filter_time", "1"},
                                            {"basicSettings.output.Y7.mode", "set"},
                                            {"basicSettings.output.Y0.value", "off"}};
        QTest::newRow("8AD") << "QV90-8AD" << 24
                             << Settings{{"basicSettings.input.channel.7.input_mode", "0"},
                                         {"basicSettings.input.channel.7.filter_parameters", "1"},
                                         {"basicSettings.input.channel.0.offset", "0"}};
        QTest::newRow("4AD4DA") << "QV90-4AD4DA" << 24
                                << Settings{
                                       {"basicSettings.input.channel.3.offset", "0"},
                                       {"basicSettings.output.channel.4.output_status", "clear"},
                                       {"basicSettings.output.channel.7.preset_value", "0"}};
        QTest::newRow("4TM4TC") << "QV90-4TM4TC" << 8
                                << Settings{{"basicSettings.channel_3_sensor_type", "J"},
                                            {"basicSettings.channel_3_enable_channel", "1"}};
        // Four channels with six keys each give 24 rows.
        QTest::newRow("4TM4PT") << "QV90-4TM4PT" << 24
                                << Settings{{"basicSettings.channel_2_sensor_type", "PT100"},
                                            {"basicSettings.channel_2_filter_time", "0"},
                                            {"basicSettings.channel_2_sampling_period", "5"},
                                            {"basicSettings.channel_2_adjust", "0"},
                                            {"basicSettings.channel_2_usecalibrate", "0"},
                                            {"basicSettings.channel_2_enable_channel", "1"}};
    }
    void pageDefaults()
    {
        QFETCH(QString, type);
        QFETCH(int, count);
        QFETCH(Settings, some);
        auto w = window();
        QVERIFY(w->addModule(w->findChild<QListWidget *>()->item(4), type));
        // The module sits in slot 5, yet its settings are found under 1: they go by module id, not
        // by slot.
        const Settings rows = m_store->settings(1);
        QCOMPARE(rows.size(), count);
        for (auto it = some.cbegin(); it != some.cend(); ++it)
            QCOMPARE(rows.value(it.key()), it.value());
    }

    // A stored value is shown as it is stored: a disabled channel, a kept output.
    void pagesShowStoredValues()
    {
        // The values are stored first because the pages read them while being built. No window or
        // installed module is needed: the visitor and the pages meet in the rows of id 4.
        qv::extension::ModuleKVVisitor kv(4);
        kv.set("basicSettings.channel_1_enable_channel", "0");
        kv.set("basicSettings.output.Y3.mode", "keep");
        qv::extension::TC_Module tc(4);
        // at(1) takes the combo box of channel 1, as long as the page creates one per channel in
        // channel order.
        auto *sensor = tc.findChildren<QComboBox *>().at(1);
        QVERIFY(!sensor->isEnabled());
        qv::extension::IO_Module io({}, "QV90-16DO", 4);
        // An output set to keep has its ON button disabled, so a disabled one shows that the
        // stored mode reached the page.
        QRadioButton *on = nullptr;
        for (QRadioButton *b : io.findChildren<QRadioButton *>())
            if (b->text() == "ON" && !b->isEnabled())
                on = b;
        QVERIFY(on);
        // Building the page fills in defaults but must not overwrite a row already stored, or keep
        // would become the default set.
        QCOMPARE(m_store->settings(4).value("basicSettings.output.Y3.mode"), QString("keep"));
    }

    void startAddress()
    {
        tvtest::ScriptedInteraction ui;
        auto w = window();
        // Rejecting when the spin box is absent or does not start at 1 leaves the label unchanged,
        // so the check below fails.
        ui.answerDialog([](QDialog *d) {
            auto *spin = d->findChild<QSpinBox *>();
            if (!spin || spin->value() != 1)
                return int(QDialog::Rejected);
            spin->setValue(300); // limited to 247
            return int(QDialog::Accepted);
        });
        w->onSetStartAddress();
        QCOMPARE(w->findChild<QLabel *>()->text(), QString("  start address: 247"));
        ui.answerDialog([](QDialog *) { return int(QDialog::Rejected); });
        w->onSetStartAddress();
        QCOMPARE(w->findChild<QLabel *>()->text(), QString("  start address: 247"));
    }

    // A read replaces every module: removals first, then the records in slots 1, 2, ...
    void reloadReplacesModules()
    {
        auto w = window();
        auto *list = w->findChild<QListWidget *>();
        QVERIFY(w->addModule(list->item(5), "QV90-16DO"));
        m_events.clear();
        // All bytes of the first record are 5 and the default filter time is 1, so a 5 for X13
        // shows that the record's values were taken.
        QList<md_cfg_t> read{record(0x0A10, QByteArray(16, '\x05')),
                             record(0x0A20, QByteArray(48, '\0'))};
        w->reloadSlotList(read);
        QCOMPARE(m_events,
                 QList<Event>({{1, 6, ""}, {0, 1, "#1 QV90-16DI"}, {0, 2, "#2 QV90-8AD"}}));
        QCOMPARE(m_store->modules(), QStringList({"1:QV90-16DI", "2:QV90-8AD"}));
        // Slot 6 is expected empty again: the new modules fill the slots from 1, wherever the old
        // one was.
        QStringList texts = emptySlots();
        texts[0] = "#1 QV90-16DI";
        texts[1] = "#2 QV90-8AD";
        QCOMPARE(itemTexts(list), texts);
        // The id is read from the item and not assumed to be 1, because another module was in the
        // store before the read.
        const int first = list->item(0)->data(Qt::UserRole).toInt();
        QCOMPARE(m_store->settings(first).value("basicSettings.input.X13.filter_time"),
                 QString("5"));
    }

    // A read that cannot be taken over whole changes nothing.
    void failedReloadChangesNothing_data()
    {
        QTest::addColumn<quint16>("type");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("error");
        QTest::newRow("unknown type")
            << quint16(0x7777) << QByteArray(4, '\0') << "get module type with id '30583' failed.";
        // The size is given because the bytes contain zeros; without it the array would end after
        // the first byte.
        QTest::newRow("sensor code 9")
            << quint16(0x0A30) << QByteArray("\1\0\x09\0", 4) << "get sensor_type for '9' failed.";
        // A record too short for its type is no read of its settings: nothing is taken.
        QTest::newRow("record too short")
            << quint16(0x0A20) << QByteArray(10, '\0')
            << "The settings of module #2 QV90-8AD could not be read from the PLC (its record is "
               "too short): the project keeps its modules as they were.";
    }
    void failedReloadChangesNothing()
    {
        QFETCH(quint16, type);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, error);
        auto w = window();
        auto *list = w->findChild<QListWidget *>();
        QVERIFY(w->addModule(list->item(2), "QV90-16DO"));
        const QStringList before = itemTexts(list);
        const Settings rows = m_store->settings(1);
        m_events.clear();
        // The good record comes first and the bad one second, so the test also fails if modules
        // are replaced one by one before the whole list has been checked. It is also why the
        // message for the short record names module #2.
        QList<md_cfg_t> read{record(0x0A10, QByteArray(16, '\0')), record(type, bytes)};
        QString raised;
        try {
            w->reloadSlotList(read);
        } catch (const std::exception &e) {
            raised = e.what();
        }
        QCOMPARE(raised, error);
        QVERIFY(m_events.isEmpty());
        QCOMPARE(itemTexts(list), before);
        QCOMPARE(m_store->modules(), QStringList({"3:QV90-16DO"}));
        QCOMPARE(m_store->settings(1), rows);
    }

    // Without a host notifier and runner the window still works and calls nothing.
    void noHostCallbacks()
    {
        // Built directly, as window() would set a notifier.
        qv::ExtensionConfig w;
        auto *list = w.findChild<QListWidget *>();
        QVERIFY(w.addModule(list->item(0), "QV90-8DA"));
        w.delModule(list->item(0));
        w.onReadFromPLC();
        w.onWriteToPLC();
        QCOMPARE(m_store->rowCount("module_set"), 0);
    }
};
TV_TEST_CLASS(TestExtensionWindow)

class TestExtensionDialogs : public QObject
{
    Q_OBJECT
private slots:
    void addDialog()
    {
        qv::extension::AddExtensionModuleDlg dlg;
        QList<QString> a{"A", "B"};
        QList<QString> b{"C"};
        dlg.setModuleTypeList(a);
        // A second call adds to the list instead of replacing it: 2 + 1 = 3 entries.
        dlg.setModuleTypeList(b);
        auto *list = dlg.findChild<QListWidget *>();
        QCOMPARE(list->count(), 3);
        QCOMPARE(list->item(2)->text(), QString("C"));
        QCOMPARE(dlg.getModuleType(), QString());
        list->setCurrentRow(1);
        QCOMPARE(dlg.getModuleType(), QString("B"));
        QCOMPARE(dlg.windowTitle(), QString("Add Module"));
    }
    void addressLimits_data()
    {
        QTest::addColumn<int>("address");
        QTest::addColumn<int>("shown");
        QTest::newRow("0") << 0 << 1;
        QTest::newRow("300") << 300 << 247;
        QTest::newRow("12") << 12 << 12;
    }
    void addressLimits()
    {
        QFETCH(int, address);
        QFETCH(int, shown);
        qv::extension::SetStartAddressDlg dlg;
        // The address is limited to 1 to 247 before it becomes the value that changes are measured
        // from, so asking for 300 shows 247 and does not count as changed.
        dlg.setAddress(quint16(address));
        QCOMPARE(int(dlg.getAddress()), shown);
        QVERIFY(!dlg.addressChanged());
        auto *spin = dlg.findChild<QSpinBox *>();
        QVERIFY(spin);
        // The new value has to differ from the one shown: 13 when 12 is shown, 12 otherwise.
        spin->setValue(shown == 12 ? 13 : 12);
        QVERIFY(dlg.addressChanged());
    }
};
TV_TEST_CLASS(TestExtensionDialogs)

#include "tst_window.moc"
