// The motion-axis parameter dialog: axes added, deleted, copied and pasted from the table
// header, every cell editor and its checks, and the axis configuration file "Sure" writes.
#include "motionaxisparam.h"

#include "scriptedinteraction.h"
#include "temphome.h"
#include "testregistry.h"
#include "testtiming.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTreeWidget>

#include <memory>

namespace {

// A dialog on a temporary data root, shown, with every message and menu scripted.
struct Fixture
{
    // Members are built in this order and destroyed in reverse: the data root has to exist before
    // the dialog looks for its axis file, and the script has to be ready before the dialog can
    // show a message.
    tvtest::TempHome home;
    // Mutable because the const helpers below queue menu answers in it.
    mutable tvtest::ScriptedInteraction ui;
    std::unique_ptr<motionaxisparam> dialog = std::make_unique<motionaxisparam>();
    // Belongs to the dialog, so it is valid only as long as that dialog is.
    QTreeWidget *tree = dialog->findChild<QTreeWidget *>();

    Fixture() { showDialog(); }
    void showDialog()
    {
        dialog->resize(1600, 1000); // every column and row in sight
        dialog->show();
        // The parameters are child rows; in a collapsed group they have no rectangle to click on.
        tree->expandAll();
    }
    // The dialog of the next opening of the EtherCAT configuration.
    void reopen()
    {
        // The assignment destroys the old dialog together with its tree, so the tree has to be
        // looked up again before any helper uses it.
        dialog = std::make_unique<motionaxisparam>();
        tree = dialog->findChild<QTreeWidget *>();
        showDialog();
    }

    QHeaderView *header() const { return tree->header(); }
    QStringList headers() const
    {
        QStringList out;
        for (int c = 0; c < tree->columnCount(); ++c)
            out << tree->headerItem()->text(c);
        return out;
    }
    QPoint sectionPoint(int column) const
    {
        // Scrolling comes first because the section position below is relative to the visible part
        // of the header. A section 100 wide starting at 200 is then hit at x = 250.
        tree->scrollTo(tree->model()->index(0, column));
        return QPoint(header()->sectionViewportPosition(column) + header()->sectionSize(column) / 2,
                      header()->height() / 2);
    }
    void clickHeader(int column) const
    {
        QTest::mouseClick(header()->viewport(), Qt::LeftButton, {}, sectionPoint(column));
    }
    // The last column is the "添加轴" button, not an axis: with two axes there are four columns and
    // the click goes to column 3.
    void clickAddAxis() const { clickHeader(tree->columnCount() - 1); }
    // Right-clicks a header section; the scripted answer picks the menu entry.
    void headerMenu(int column, const QString &entry) const
    {
        // An empty entry queues no answer. It serves the calls where no menu may open or where
        // just its entries are of interest.
        if (!entry.isEmpty())
            ui.answerMenu(entry);
        const QPoint pos = sectionPoint(column);
        QContextMenuEvent event(QContextMenuEvent::Mouse, pos,
                                header()->viewport()->mapToGlobal(pos));
        // sendEvent() returns after the event has been handled, so the caller can look at the
        // menu's outcome at once.
        QApplication::sendEvent(header()->viewport(), &event);
    }
    QString lastMenu() const
    {
        // Searches from the end for the latest menu, passing over messages. The text holds the
        // entries joined by "|"; without any menu the result is a null string.
        for (int i = ui.shown().size() - 1; i >= 0; --i)
            if (ui.shown()[i].call == "menu")
                return ui.shown()[i].text;
        return QString();
    }
    int menuCount() const
    {
        int n = 0;
        // The comparison adds 1 for a menu and 0 for another call.
        for (const auto &s : ui.shown())
            n += s.call == "menu";
        return n;
    }

    // The parameter row of that name (the first one: the "通道" rows share a name).
    QTreeWidgetItem *row(const QString &name) const
    {
        const auto found = tree->findItems(name, Qt::MatchExactly | Qt::MatchRecursive, 0);
        // A top-level item is a group heading and is passed over even when its text matches.
        // Hidden rows are found as well. The result is null for an unknown name, so cell() needs a
        // name that exists.
        for (QTreeWidgetItem *item : found)
            if (item->parent())
                return item;
        return nullptr;
    }
    QString cell(const QString &name, int column) const { return row(name)->text(column); }

    QPoint cellPoint(QTreeWidgetItem *item, int column) const
    {
        tree->scrollToItem(item);
        const QRect r = tree->visualItemRect(item);
        // The column gives x and the row gives y, both read after scrolling the item into view.
        return QPoint(header()->sectionViewportPosition(column) + header()->sectionSize(column) / 2,
                      r.center().y());
    }
    void press(QTreeWidgetItem *item, int column) const
    {
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, cellPoint(item, column));
    }
    // A user's double click: two presses, the second one a double click.
    QWidget *openEditor(const QString &name, int column) const
    {
        QTreeWidgetItem *item = row(name);
        const QPoint p = cellPoint(item, column);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, p);
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, p);
        // Null when the double click put no widget into the cell.
        return tree->itemWidget(item, column);
    }
    // Types into the line editor of the cell and presses Return.
    void enter(const QString &name, int column, const QString &text) const
    {
        // The cast tells a line editor from a choice list or no editor at all. A failing QVERIFY2
        // leaves just this helper, and the test goes on behind the call.
        auto *edit = qobject_cast<axisparam::LineEdit *>(openEditor(name, column));
        QVERIFY2(edit, qPrintable(name + " opens no line editor"));
        // The old text is cleared first, because the cell's value is in the editor when it opens.
        // The new text then goes in key by key, so the editor's pattern can refuse single
        // characters, as with "-1.2345", which ends up as 1.234.
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    // Opens the cell's choice list and picks the item with the keyboard.
    void choose(const QString &name, int column, const QString &item) const
    {
        auto *box = qobject_cast<axisparam::ComboBox *>(openEditor(name, column));
        QVERIFY2(box, qPrintable(name + " opens no choice list"));
        const int index = box->findText(item);
        QVERIFY2(index >= 0, qPrintable(item + " not offered"));
        box->showPopup();
        // The keys go to the popup's list, so it has to be on screen before the first one is sent.
        TV_TRY_VERIFY(box->view()->isVisible());
        // Home makes the start independent of the current choice; then one Down per index. "编码器轴"
        // is at index 2 of the axis types and takes two.
        QTest::keyClick(box->view(), Qt::Key_Home);
        for (int i = 0; i < index; ++i)
            QTest::keyClick(box->view(), Qt::Key_Down);
        QTest::keyClick(box->view(), Qt::Key_Return);
    }
    QStringList offered(const QString &name, int column) const
    {
        auto *box = qobject_cast<axisparam::ComboBox *>(openEditor(name, column));
        QStringList out;
        // A cell without a choice list leaves box null and the result empty, which is what the "no
        // editor" rows of choices() expect.
        for (int i = 0; box && i < box->count(); ++i)
            out << box->itemText(i);
        press(row("轴号"), 0); // closes the editor again
        return out;
    }
    void clickButton(const QString &text) const
    {
        for (QPushButton *b : dialog->findChildren<QPushButton *>())
            if (b->text() == text)
                return QTest::mouseClick(b, Qt::LeftButton);
        QFAIL(qPrintable(text + " button missing"));
    }
    // The title of the last message shown.
    QString messageTitle() const
    {
        // Menus and folder choices are recorded in the same list and are passed over here.
        for (int i = ui.shown().size() - 1; i >= 0; --i)
            if (ui.shown()[i].call == "message")
                return ui.shown()[i].title;
        return QString();
    }
    // The file that "Sure" writes and the next dialog reads.
    QString iniPath() const { return home.path("ini/axisCfig.ini"); }
};

} // namespace

// Tests of the table alone. Each builds its own Fixture, and with it a new data root, so no axis
// file is carried from one test to the next.
class TestMotionAxisTable : public QObject
{
    Q_OBJECT
private slots:
    void freshDialog()
    {
        Fixture f;
        QCOMPARE(f.dialog->windowTitle(), QString("设置轴参数"));
        // Without axes two columns remain: the parameter names and the "添加轴" column.
        QCOMPARE(f.headers(), (QStringList{"轴名称", "添加轴"}));
        QVERIFY(!f.tree->headerItem()->icon(1).pixmap(16).isNull());
        // The hidden rows are still part of the table, and sure() finds the value of "轴使用" in the
        // file as axisUse.
        QVERIFY(f.row("通道")->isHidden());
        QVERIFY(f.row("轴使用")->isHidden());
        QVERIFY(!f.row("轴类型")->isHidden());
    }

    // Axis numbers grow with the columns; a deleted axis keeps its hidden column.
    void addAndDelete()
    {
        Fixture f;
        f.clickAddAxis();
        f.clickAddAxis();
        QCOMPARE(f.headers(), (QStringList{"轴名称", "MC_AXIS000", "MC_AXIS001", "添加轴"}));
        QCOMPARE(f.cell("轴号", 1), QString("0"));
        QCOMPARE(f.cell("轴名称", 2), QString("MC_AXIS001"));
        QCOMPARE(f.cell("最大速度", 1), QString("500.0 毫米/s"));
        QCOMPARE(f.cell("正软件限位", 2), QString("2147483647.0 毫米"));

        // The click selects the axis and colours its cells; the context menu needs this selection.
        f.clickHeader(1);
        QCOMPARE(f.row("轴号")->background(1).color(), QColor(135, 206, 250));
        f.headerMenu(1, "&删除");
        QCOMPARE(f.lastMenu(), QString("&添加轴|&删除|&复制"));
        QVERIFY(f.tree->isColumnHidden(1));
        f.clickAddAxis();
        // The deleted axis still occupies column 1, so the new one takes column 3. Its number is
        // the column less one, 2, and the number 0 is not given out again.
        QCOMPARE(f.tree->headerItem()->text(3), QString("MC_AXIS002"));
        QCOMPARE(f.cell("轴号", 3), QString("2"));
        // Needs no header click before it: the click that added this axis landed on section 3,
        // where the axis now stands.
        f.headerMenu(3, "&添加轴");
        QCOMPARE(f.cell("轴名称", 4), QString("MC_AXIS003"));
    }

    // The menu opens only on the selected axis; paste is offered once per copy and never
    // changes the target's number.
    void copyAndPaste()
    {
        Fixture f;
        f.clickAddAxis();
        f.clickAddAxis();
        // Neither axis 1 here nor axis 2 below is the selected one at its right click, so no menu
        // may open.
        f.headerMenu(1, QString());
        QCOMPARE(f.menuCount(), 0);
        f.clickHeader(1);
        f.headerMenu(2, QString());
        QCOMPARE(f.menuCount(), 0);

        // Two values unlike the defaults, one typed and one chosen, so that the paste can be seen
        // in column 2.
        f.enter("最大速度", 1, "42");
        f.choose("轴类型", 1, "编码器轴");
        f.clickHeader(1);
        f.headerMenu(1, "&复制");
        f.clickHeader(2);
        f.headerMenu(2, "&粘贴");
        QCOMPARE(f.lastMenu(), QString("&添加轴|&删除|&复制|&粘贴|&添加轴并粘贴"));
        QCOMPARE(f.cell("最大速度", 2), QString("42.0 毫米/s"));
        QCOMPARE(f.cell("轴类型", 2), QString("编码器轴"));
        // Number and name are left out of the paste, and the header text stays with the name.
        QCOMPARE(f.cell("轴号", 2), QString("1"));
        // The target keeps its own name: two axes never share one.
        QCOMPARE(f.cell("轴名称", 2), QString("MC_AXIS001"));
        QCOMPARE(f.tree->headerItem()->text(2), QString("MC_AXIS001"));
        // The paste above used up the copy, so both paste entries are gone from the menu.
        f.headerMenu(2, QString());
        QCOMPARE(f.lastMenu(), QString("&添加轴|&删除|&复制"));

        f.headerMenu(2, "&复制");
        // Adds column 3 with the next free number, 2, and its own name, and pastes the other
        // values there.
        f.headerMenu(2, "&添加轴并粘贴");
        QCOMPARE(f.cell("轴号", 3), QString("2"));
        QCOMPARE(f.cell("轴名称", 3), QString("MC_AXIS002"));
        QCOMPARE(f.cell("最大速度", 3), QString("42.0 毫米/s"));

        // Clear removes the axes and starts over; the first axis added afterwards gets a plain
        // menu with no paste in it.
        f.clickButton("Clear");
        QCOMPARE(f.headers(), (QStringList{"轴名称", "添加轴"}));
        f.clickAddAxis();
        f.clickHeader(1);
        f.headerMenu(1, QString());
        QCOMPARE(f.lastMenu(), QString("&添加轴|&删除|&复制"));
    }

    // The axes "Sure" wrote are the table of the next opening, and its "Sure" keeps them.
    void axesComeBackAtTheNextOpening()
    {
        Fixture f;
        f.clickAddAxis();
        f.clickAddAxis();
        f.enter("轴名称", 1, "Spindle");
        f.enter("最大速度", 2, "42");
        f.choose("轴类型", 2, "编码器轴");
        f.clickButton("Sure");
        QCOMPARE(f.ui.messageTexts(), QStringList{"轴配置文件已完成"});
        QFile file(f.iniPath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Kept for the byte comparison at the end, before the second "Sure" writes the file again.
        const QByteArray written = file.readAll();
        file.close();

        f.reopen();
        QCOMPARE(f.headers(), (QStringList{"轴名称", "Spindle", "MC_AXIS001", "添加轴"}));
        QCOMPARE(f.cell("轴名称", 1), QString("Spindle"));
        QCOMPARE(f.cell("最大速度", 2), QString("42.0 毫米/s"));
        QCOMPARE(f.cell("轴类型", 2), QString("编码器轴"));
        f.clickButton("Sure");
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Reading and writing have to be exact opposites: nothing in the file may change when the
        // user just opens the dialog and confirms.
        QCOMPARE(file.readAll(), written);
    }

    void entries_data()
    {
        // The row to edit, the keys typed, the cell's text afterwards, and whether the editor
        // closed.
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("cell");
        QTest::addColumn<bool>("finished");
        // 4294967295 is the largest 32-bit unsigned number and the last one accepted; tooLarge()
        // types the next.
        QTest::newRow("pulses") << "电机转一周的指令脉冲数"
                                << "4294967295"
                                << "4294967295 脉冲/rev" << true;
        // The pattern refuses the 0, so the editor is left empty. Return does not finish an empty
        // pulse count, and the cell keeps its default.
        QTest::newRow("pulses: leading zero refused") << "电机转一周的指令脉冲数"
                                                      << "0"
                                                      << "10000 脉冲/rev" << false;
        // A number without a point gets ".0" added, then the unit: 5 becomes 5.0.
        QTest::newRow("speed whole") << "最大速度"
                                     << "5"
                                     << "5.0 毫米/s" << true;
        QTest::newRow("speed decimals") << "最大速度"
                                        << "5.25"
                                        << "5.25 毫米/s" << true;
        // Unlike the pulses, an empty speed is accepted, and the added ".0" is all that remains.
        QTest::newRow("speed empty") << "最大速度"
                                     << ""
                                     << ".0 毫米/s" << true;
        // The text has a point already, so nothing is added behind it.
        QTest::newRow("speed trailing point") << "最大速度"
                                              << "5."
                                              << "5. 毫米/s" << true;
        // The minus and the 5 are dropped as they are typed; what is left, 1.234, is a valid entry
        // and finishes.
        QTest::newRow("speed: sign and fourth decimal refused") << "最大速度"
                                                                << "-1.2345"
                                                                << "1.234 毫米/s" << true;
        QTest::newRow("acceleration") << "最大加速度"
                                      << "12"
                                      << "12.0 毫米/s^2" << true;
        // One below the default of 2147483647, which is itself refused when typed.
        QTest::newRow("limit just inside") << "正软件限位"
                                           << "2147483646"
                                           << "2147483646.0 毫米" << true;
        // The limit applies to the integer part, so the .5 does not push the value over it.
        QTest::newRow("negative limit just inside") << "负软件限位"
                                                    << "-2147483646.5"
                                                    << "-2147483646.5 毫米" << true;
        QTest::newRow("modulo") << "模最小位置设置值"
                                << "-7"
                                << "-7.0 毫米" << true;
        QTest::newRow("axis name") << "轴名称"
                                   << "X axis"
                                   << "X axis" << true;
    }
    void entries()
    {
        QFETCH(QString, row);
        QFETCH(QString, typed);
        Fixture f;
        f.clickAddAxis();
        f.enter(row, 1, typed);
        // QTEST compares with the column named "cell" of the current data row.
        QTEST(f.cell(row, 1), "cell");
        // An entry the pattern does not accept never finishes: the editor stays.
        QFETCH(bool, finished);
        // A finished entry takes its editor out of the cell, so no widget means finished.
        QCOMPARE(!f.tree->itemWidget(f.row(row), 1), finished);
        QCOMPARE(f.ui.messageTexts(), QStringList{});
        // The axis name is shown twice, in its cell and in the column header, and both have to
        // follow the entry.
        if (row == "轴名称")
            QCOMPARE(f.tree->headerItem()->text(1), typed);
    }

    void tooLarge_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("typed");
        QTest::newRow("pulses") << "电机转一周的指令脉冲数"
                                << "4294967296";
        // The integer part is one above the 32-bit unsigned range; the decimals play no part.
        QTest::newRow("speed") << "最大速度"
                               << "4294967296.5";
        // The default can stand in the cell but cannot be typed: the largest entry accepted is
        // 2147483646.
        QTest::newRow("positive limit, its own default") << "正软件限位"
                                                         << "2147483647";
        QTest::newRow("negative limit") << "负软件限位"
                                        << "-2147483647";
        QTest::newRow("modulo") << "模最大位置设置值"
                                << "9999999999.9";
    }
    void tooLarge()
    {
        QFETCH(QString, row);
        QFETCH(QString, typed);
        Fixture f;
        f.clickAddAxis();
        const QString before = f.cell(row, 1);
        f.enter(row, 1, typed);
        QCOMPARE(f.cell(row, 1), before);
        // One refused entry gives one message, not a second when the editor closes.
        QCOMPARE(f.ui.shown().size(), 1);
        QCOMPARE(f.ui.shown()[0].title, QString("修改配置"));
        QCOMPARE(f.ui.shown()[0].text, QString("无效的数据，整数部分类型过大"));
    }

    void choices_data()
    {
        QTest::addColumn<QString>("row");
        // An empty list marks a row that opens no choice list.
        QTest::addColumn<QStringList>("items");
        QTest::newRow("axis type") << "轴类型"
                                   << QStringList{"总线伺服器轴", "脉冲伺服器轴", "编码器轴",
                                                  "虚拟伺服器轴", "虚拟编码器轴"};
        QTest::newRow("display unit")
            << "显示单位" << QStringList{"脉冲", "毫米", "微米", "纳米", "度", "英寸"};
        QTest::newRow("software limit")
            << "软件的限位"
            << QStringList{"无效", "命令位置的减速停止", "命令位置的立即停止", "实际位置的减速停止",
                           "实际位置的立即停止"};
        QTest::newRow("counting mode") << "计数模式" << QStringList{"线性模式", "循环模式"};
        QTest::newRow("encoder type") << "编码器类型" << QStringList{"绝对编码器", "增量编码器"};
        // A new axis is a bus servo axis, so its output device is chosen from the names given to
        // setBusServoDevices().
        QTest::newRow("bus servo output: the servo slaves")
            << "输出设备1" << QStringList{"Drive 1", "Drive 2"};
        QTest::newRow("no editor: axis number") << "轴号" << QStringList{};
        QTest::newRow("no editor: input device") << "输入设备1" << QStringList{};
    }
    void choices()
    {
        QFETCH(QString, row);
        QFETCH(QStringList, items);
        Fixture f;
        f.dialog->setBusServoDevices({"Drive 1", "Drive 2"});
        f.clickAddAxis();
        QTEST(f.offered(row, 1), "items");
        if (items.isEmpty())
            return;
        // The last item takes the longest way through the list, and picking it has to close the
        // editor as well.
        f.choose(row, 1, items.last());
        QCOMPARE(f.cell(row, 1), items.last());
        QVERIFY(!f.tree->itemWidget(f.row(row), 1));
    }

    // The display unit goes into ten cells; the command pulses keep theirs.
    void unitChange()
    {
        Fixture f;
        f.clickAddAxis();
        // Only the unit in the text is exchanged, the number is not converted: "500.0 毫米/s"
        // becomes "500.0 度/s". Six of the ten cells are checked below.
        f.choose("显示单位", 1, "度");
        QCOMPARE(f.cell("显示单位", 1), QString("度"));
        QCOMPARE(f.cell("最大速度", 1), QString("500.0 度/s"));
        QCOMPARE(f.cell("最大减速度", 1), QString("0.0 度/s^2"));
        QCOMPARE(f.cell("电机转一周的工作行程", 1), QString("10.0 度/rev"));
        QCOMPARE(f.cell("负软件限位", 1), QString("-2147483647.0 度"));
        QCOMPARE(f.cell("模最大位置设置值", 1), QString("2147483647.0 度"));
        QCOMPARE(f.cell("电机转一周的指令脉冲数", 1), QString("10000 脉冲/rev"));
        QCOMPARE(f.row("工作每转的工作行程距离")->text(1), QString("10000.0 度/rev"));
    }

    // Another axis type empties output device 1, whose choices follow the type.
    void axisTypeChange()
    {
        Fixture f;
        f.clickAddAxis();
        f.choose("轴类型", 1, "脉冲伺服器轴");
        QCOMPARE(f.cell("输出设备1", 1), QString(""));
        QStringList pulseAxes;
        // The names run from PULSE AXIS0 to PULSE AXIS15.
        for (int i = 0; i < 16; ++i)
            pulseAxes << QString("PULSE AXIS%1").arg(i);
        QCOMPARE(f.offered("输出设备1", 1), pulseAxes);
        f.choose("输出设备1", 1, "PULSE AXIS15");
        // Choosing the type the axis already has is no change, so the device stays. The encoder
        // type after it is a change and empties the cell.
        f.choose("轴类型", 1, "脉冲伺服器轴");
        QCOMPARE(f.cell("输出设备1", 1), QString("PULSE AXIS15"));
        f.choose("轴类型", 1, "编码器轴");
        QCOMPARE(f.cell("输出设备1", 1), QString(""));
        QCOMPARE(f.offered("输出设备1", 1), QStringList{});
    }

    // Rows without an editor of their own are edited as plain text once pressed.
    void plainTextCells()
    {
        Fixture f;
        f.clickAddAxis();
        QTreeWidgetItem *input = f.row("输入设备1");
        f.press(input, 1);
        // In Qt the editable flag belongs to the whole row, not to one cell. It is therefore set
        // by a press on a value and taken back by a press on column 0; otherwise the parameter
        // names could be edited too.
        QVERIFY(input->flags() & Qt::ItemIsEditable);
        f.press(input, 0);
        QVERIFY(!(input->flags() & Qt::ItemIsEditable));
        QWidget *plain = f.openEditor("输入设备1", 1);
        // qobject_cast gives null for another class as well as for no widget, so both checks hold
        // whichever of the two the cell has.
        QVERIFY(!qobject_cast<axisparam::LineEdit *>(plain));
        QVERIFY(!qobject_cast<axisparam::ComboBox *>(plain));
        f.press(f.row("轴号"), 0);

        // Clear with an editor open forgets its cell: the next press must not reach the
        // removed row.
        QVERIFY(f.openEditor("最大速度", 1));
        f.clickButton("Clear");
        f.clickAddAxis();
        f.press(f.row("最大速度"), 1);
        f.enter("最大速度", 1, "7");
        QCOMPARE(f.cell("最大速度", 1), QString("7.0 毫米/s"));

        // Closing the dialog takes an open editor away.
        QVERIFY(f.openEditor("最大速度", 1));
        f.dialog->close();
        // close() only hides the dialog; the tree still exists and can be asked about its cell.
        QVERIFY(!f.tree->itemWidget(f.row("最大速度"), 1));
    }
};
TV_TEST_CLASS(TestMotionAxisTable)

class TestAxisConfigFile : public QObject
{
    Q_OBJECT
private slots:
    // "Sure" with the second of three axes deleted writes the first and third.
    void sure()
    {
        Fixture f;
        f.clickAddAxis();
        f.clickAddAxis();
        f.clickAddAxis();
        // Selects the second axis, without which the menu would not open on it.
        f.clickHeader(2);
        f.headerMenu(2, "&删除");
        // The third axis is still in column 3, because the deleted one keeps column 2.
        f.choose("轴类型", 3, "虚拟编码器轴");
        f.choose("软件的限位", 3, "实际位置的立即停止");
        f.dialog->setConfigComplete(false); // a slave added: the next run completes again
        f.clickButton("Sure");

        QCOMPARE(f.ui.messageTexts(), QStringList{"轴配置文件已完成"});
        QCOMPARE(f.messageTitle(), QString("通知"));
        QVERIFY(!f.dialog->isVisible());
        QVERIFY(f.dialog->isConfigComplete());

        QSettings ini(f.iniPath(), QSettings::IniFormat);
        // The values hold Chinese units, which QSettings of Qt 5 reads correctly from an INI file
        // only with the codec set.
        ini.setIniCodec("UTF-8");
        // The deleted MC_AXIS001 has no group, and the third axis keeps its name and number
        // instead of moving up.
        QCOMPARE(ini.childGroups(), (QStringList{"AXIS_INFO", "MC_AXIS000", "MC_AXIS002"}));
        // The total of 2 is made up of one bus servo axis and one virtual encoder axis.
        QCOMPARE(ini.value("AXIS_INFO/AxisTotal").toInt(), 2);
        QCOMPARE(ini.value("AXIS_INFO/ServoAxisTotal").toInt(), 1);
        QCOMPARE(ini.value("AXIS_INFO/VEncoderAxisTotal").toInt(), 1);
        QCOMPARE(ini.value("AXIS_INFO/PulseAxisTotal").toInt(), 0);
        ini.beginGroup("MC_AXIS000");
        QCOMPARE(ini.childKeys().size(), 34);
        QCOMPARE(ini.value("axisNumber").toString(), QString("0"));
        QCOMPARE(ini.value("axisName").toString(), QString("MC_AXIS000"));
        // Comes from a row that the table keeps hidden.
        QCOMPARE(ini.value("axisUse").toString(), QString("1"));
        // Choices are stored by their place in the list, counted from 1: the bus servo axis is 1,
        // the virtual encoder axis 5, and 毫米 as display unit 2.
        QCOMPARE(ini.value("axisType").toString(), QString("1"));
        QCOMPARE(ini.value("inputChannel1").toString(), QString("-"));
        QCOMPARE(ini.value("displayUnit").toString(), QString("2"));
        QCOMPARE(ini.value("gearboxUse").toString(), QString("1"));
        // Typed values are stored as the cell shows them, with the unit.
        QCOMPARE(ini.value("comPulseNumber").toString(), QString("10000 脉冲/rev"));
        QCOMPARE(ini.value("maxSpeed").toString(), QString("500.0 毫米/s"));
        QCOMPARE(ini.value("softwarePositiveLimit").toString(), QString("2147483647.0 毫米"));
        QCOMPARE(ini.value("workGearRatioDenominator").toString(), QString("1"));
        ini.endGroup();
        QCOMPARE(ini.value("MC_AXIS002/axisType").toString(), QString("5"));
        QCOMPARE(ini.value("MC_AXIS002/softwareLimit").toString(), QString("5"));
        QCOMPARE(ini.value("MC_AXIS002/axisNumber").toString(), QString("2"));

        // The file reads back into the table, deleted axes as hidden columns.
        motionaxisparam other;
        QVERIFY(other.loadAxisConfigFile(f.iniPath()));
        auto *tree = other.findChild<QTreeWidget *>();
        // The name column, three axes and the add column. The gap in the numbers, 1, comes back as
        // hidden column 2, so the number stays the column less one.
        QCOMPARE(tree->columnCount(), 5);
        QVERIFY(tree->isColumnHidden(2));
        QCOMPARE(tree->headerItem()->text(3), QString("MC_AXIS002"));
        const auto types = tree->findItems("轴类型", Qt::MatchExactly | Qt::MatchRecursive);
        // The stored 5 has to turn back into the text of the fifth choice.
        QCOMPARE(types[0]->text(3), QString("虚拟编码器轴"));
        QCOMPARE(types[0]->text(1), QString("总线伺服器轴"));
    }

    // A second run replaces the whole file; an axis typed outside the list counts only in
    // the axis total.
    void secondRunReplaces()
    {
        Fixture f;
        f.clickAddAxis();
        f.clickAddAxis();
        f.clickButton("Sure");
        // "Sure" has closed the dialog, and the clicks need it on screen. The same object is used
        // again, unlike in reopen().
        f.dialog->show();
        f.clickButton("Clear");
        f.clickAddAxis();
        QTreeWidgetItem *type = f.row("轴类型");
        // setText() goes past the choice list, which would not offer this text.
        type->setText(1, "Stepper"); // what the table's plain editing can leave
        f.clickButton("Sure");
        QSettings ini(f.iniPath(), QSettings::IniFormat);
        ini.setIniCodec("UTF-8");
        // MC_AXIS001 from the first run has to be gone, so the file is not merged with its old
        // content.
        QCOMPARE(ini.childGroups(), (QStringList{"AXIS_INFO", "MC_AXIS000"}));
        // A type that is not in the list has no number and is stored as its text.
        QCOMPARE(ini.value("MC_AXIS000/axisType").toString(), QString("Stepper"));
        QCOMPARE(ini.value("AXIS_INFO/AxisTotal").toInt(), 1);
        QCOMPARE(ini.value("AXIS_INFO/ServoAxisTotal").toInt(), 0);
    }

    void emptyTable()
    {
        Fixture f;
        f.clickButton("Sure");
        QSettings ini(f.iniPath(), QSettings::IniFormat);
        // The totals are written even without an axis; a file that lacks them is refused at the
        // next opening.
        QCOMPARE(ini.childGroups(), QStringList{"AXIS_INFO"});
        QCOMPARE(ini.value("AXIS_INFO/AxisTotal").toInt(), 0);
        QCOMPARE(f.ui.messageTexts(), QStringList{"轴配置文件已完成"});
    }

    // A file that cannot be written is reported as not completed.
    void unwritableFolder()
    {
        Fixture f;
        // A plain file takes the name of the folder, so the folder cannot be made. This fails for
        // every user, whatever the access rights.
        QFile blocker(f.home.path("ini"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        f.clickAddAxis();
        f.clickButton("Sure");
        QCOMPARE(f.ui.messageTexts(), QStringList{"轴配置文件未完成"});
        QCOMPARE(f.messageTitle(), QString("警告"));
    }

    // Export writes the same file into the chosen folder.
    void exportFile()
    {
        Fixture f;
        f.clickAddAxis();
        const QString folder = f.home.path("out");
        QVERIFY(QDir().mkpath(folder));
        // Queued before the click, because the folder question is asked and answered while the
        // click is handled.
        f.ui.answerText(folder);
        f.clickButton("Export");
        QCOMPARE(f.ui.shown()[0].call, QString("directory"));
        QSettings ini(folder + "/axisCfig.ini", QSettings::IniFormat);
        QCOMPARE(ini.value("AXIS_INFO/AxisTotal").toInt(), 1);
        // Export leaves the dialog open, whereas "Sure" closes it.
        QVERIFY(f.dialog->isVisible());
    }

    // The single-value writer and the eraser work on the same file as "Sure".
    void iniSlots()
    {
        Fixture f;
        f.clickAddAxis();
        f.clickButton("Sure");
        f.dialog->WriteINI("MC_AXIS000", "axisName", "Spindle");
        QSettings written(f.iniPath(), QSettings::IniFormat);
        written.setIniCodec("UTF-8");
        QCOMPARE(written.value("MC_AXIS000/axisName").toString(), QString("Spindle"));
        // The neighbouring key shows that the single write left the rest of the group alone,
        // Chinese text included.
        QCOMPARE(written.value("MC_AXIS000/comPulseNumber").toString(), QString("10000 脉冲/rev"));
        f.dialog->ClearINI();
        // A new object, so that the keys are read after the clearing.
        QSettings cleared(f.iniPath(), QSettings::IniFormat);
        QVERIFY(cleared.allKeys().isEmpty());
    }

    // An axis file that cannot be read: the user is told at the first showing, "Sure"
    // on the untouched table keeps it, and an edited table replaces it only on Yes; No
    // leaves it byte for byte.
    void damagedFileKeptUntilReplaced_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("unknown group") << QByteArray("[MC_AXIS99999]\naxisType=1\n");
        // The group is a proper axis, but AXIS_INFO is missing.
        QTest::newRow("no totals") << QByteArray("[MC_AXIS000]\naxisName=Spindle\n");
        // The length is given because a QByteArray made from the bare literal would end at the
        // first zero byte.
        QTest::newRow("garbage") << QByteArray("\x01\x02\xff\xfe garbage\0\0", 15);
    }
    void damagedFileKeptUntilReplaced()
    {
        QFETCH(QByteArray, bytes);
        // The fixture's first dialog opens before any file exists, so it has nothing to report;
        // the damaged file is read by reopen() below.
        Fixture f;
        const QString path = f.iniPath();
        // No "Sure" has run yet, so the folder may not be there.
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        const auto onDisk = [&path] {
            QFile f(path);
            // The text "missing" differs from each of the contents above, so a deleted file cannot
            // pass for an untouched one.
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("missing");
        };
        QVERIFY(f.ui.messageTexts().isEmpty());
        f.reopen();
        // Nothing from the damaged file gets into the table, not even an axis that could be read.
        QCOMPARE(f.headers(), (QStringList{"轴名称", "添加轴"}));
        QCOMPARE(f.ui.messageTexts().size(), 1);
        QVERIFY2(f.ui.messageTexts().at(0).contains("could not be read"),
                 qPrintable(f.ui.messageTexts().join('\n')));

        // No axis was added, so no question is asked: the run ends as not completed and the file
        // stays.
        f.clickButton("Sure");
        QCOMPARE(f.ui.messageTexts().size(), 2);
        QCOMPARE(f.ui.messageTexts().at(1), QString("轴配置文件未完成"));
        QCOMPARE(onDisk(), bytes);

        // From here the table has content worth saving, and "Sure" asks before it replaces the
        // file.
        f.clickAddAxis();
        f.ui.answerButton(QMessageBox::No);
        f.clickButton("Sure");
        // No answer left over proves that the question was really asked.
        QCOMPARE(f.ui.pendingAnswers(), 0);
        QCOMPARE(onDisk(), bytes);
        QVERIFY(f.dialog->isVisible());

        f.ui.answerButton(QMessageBox::Yes);
        f.clickButton("Sure");
        QCOMPARE(f.ui.pendingAnswers(), 0);
        QCOMPARE(f.ui.messageTexts().last(), QString("轴配置文件已完成"));
        QSettings ini(path, QSettings::IniFormat);
        QCOMPARE(ini.value("AXIS_INFO/AxisTotal").toInt(), 1);
        // The file written is read at the next opening, without a word.
        const int told = f.ui.messageTexts().size();
        f.reopen();
        QCOMPARE(f.headers(), (QStringList{"轴名称", "MC_AXIS000", "添加轴"}));
        QCOMPARE(f.ui.messageTexts().size(), told);
    }

    void loadRefusesDamagedFiles()
    {
        tvtest::TempHome home;
        motionaxisparam dialog;
        // A missing file gives false, the same as a damaged one.
        QVERIFY(!dialog.loadAxisConfigFile(home.path("missing.ini")));
        QFile file(home.path("bad.ini"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[MC_AXIS99999]\naxisType=1\n");
        file.close();
        QVERIFY(!dialog.loadAxisConfigFile(file.fileName()));
        // The refused axis has left no column behind: just the names and the add column.
        QCOMPARE(dialog.findChild<QTreeWidget *>()->columnCount(), 2);
    }
};
TV_TEST_CLASS(TestAxisConfigFile)

#include "tst_motionaxisparam.moc"
