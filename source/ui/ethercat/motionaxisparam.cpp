/*
 * Shows motion axes as a tree table with one column per axis and stores them in an INI file. The
 * static table paramRows drives it all: the rows, their default texts, the editor a double click
 * opens, the INI keys and the codes all come from it, and m_paramRows holds the matching tree
 * items at the same indexes. Column 0 holds the parameter names, the last column is the "add axis"
 * button, and the axes lie between. A double click places an editor widget in a cell, and the
 * finishing handlers write its text back. writeAxisFile turns choice texts into codes, and
 * loadAxisConfigFile turns them back.
 */
#include "resourceicon.h"
#include "motionaxisparam.h"

#include "appdataroot.h"
#include "ecathelpers.h"
#include "userinteraction.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QMenu>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegExp>
#include <QRegExpValidator>
#include <QRegularExpression>
#include <QShowEvent>
#include <QSettings>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <spdlog/spdlog.h>

// Stays outside the anonymous namespace because Q_INIT_RESOURCE declares an external function and
// does not work inside a namespace.
static void initMotionAxisResources()
{
    Q_INIT_RESOURCE(motionaxisparam);
}

namespace {

enum class Editor { None, Combo, Line };

// One parameter of the table. The kind has a meaning only together with the editor: Combo kind 3
// is the display unit list, while Line kind 3 is a decimal number.
struct ParamRow
{
    // Index into categoryNames and m_categoryRows, 0 to 4.
    int category;
    const char *name;
    // The key under the axis group in the file, and the name rowByKey searches for. It must be
    // unique: the name column repeats "通道", the key never does.
    const char *key;
    Editor editor;
    int kind;
    const char *defaultText; // null: made from the axis number
    // False only hides the row. Its cells are still filled, copied and written to the file.
    bool shown;
};

const char *const categoryNames[] = {"轴基本设置", "单位换算设置", "操作设置", "限位设置",
                                     "位置计数设置"};

// Texts with a unit have the form number, one space, unit, because the editors split them at the
// space. The default of a row with Combo kind 1 to 7 must match an entry of choices() exactly, or
// the file would get the text instead of a code.
const ParamRow paramRows[] = {
    {0, "轴号", "axisNumber", Editor::None, 0, nullptr, true},
    {0, "轴名称", "axisName", Editor::Line, 12, nullptr, true},
    {0, "轴使用", "axisUse", Editor::Combo, 1, "使用的轴", false},
    {0, "轴类型", "axisType", Editor::Combo, 2, "总线伺服器轴", true},
    {0, "输入设备1", "inputDev1", Editor::None, 0, "-", true},
    {0, "通道", "inputChannel1", Editor::None, 0, "-", false},
    {0, "输入设备2", "inputDev2", Editor::None, 0, "-", true},
    {0, "通道", "inputChannel2", Editor::None, 0, "-", false},
    {0, "输入设备3", "inputDev3", Editor::None, 0, "-", true},
    {0, "通道", "inputChannel3", Editor::None, 0, "-", false},
    {0, "输出设备1", "outputDev1", Editor::Combo, 8, "-", true},
    {0, "通道", "outputChannel1", Editor::None, 0, "-", false},
    {0, "输出设备2", "outputDev2", Editor::None, 0, "-", true},
    {0, "通道", "outputChannel2", Editor::None, 0, "-", false},
    {0, "输出设备3", "outputDev3", Editor::None, 0, "-", true},
    {0, "通道", "outputChannel3", Editor::None, 0, "-", false},
    {1, "显示单位", "displayUnit", Editor::Combo, 3, "毫米", true},
    {1, "电机转一周的指令脉冲数", "comPulseNumber", Editor::Line, 1, "10000 脉冲/rev", true},
    {1, "变速箱使用", "gearboxUse", Editor::Combo, 4, "不使用变速箱", false},
    {1, "电机转一周的工作行程", "workPlan", Editor::Line, 2, "10.0 毫米/rev", true},
    {1, "工作每转的工作行程距离", "oneWorkPlan", Editor::Line, 3, "10000.0 毫米/rev", false},
    {1, "工作齿轮比（减速比的分子）", "workGearRatioMolecular", Editor::None, 0, "1", false},
    {1, "工作齿轮比（减速比的分母）", "workGearRatioDenominator", Editor::None, 0, "1", false},
    {2, "最大速度", "maxSpeed", Editor::Line, 4, "500.0 毫米/s", true},
    {2, "最大点进速度", "maxPointSpeed", Editor::Line, 5, "50.0 毫米/s", true},
    {2, "最大加速度", "maxAcceleration", Editor::Line, 6, "0.0 毫米/s^2", true},
    {2, "最大减速度", "maxDeceleration", Editor::Line, 7, "0.0 毫米/s^2", true},
    {3, "软件的限位", "softwareLimit", Editor::Combo, 5, "无效", true},
    {3, "正软件限位", "softwarePositiveLimit", Editor::Line, 8, "2147483647.0 毫米", true},
    {3, "负软件限位", "softwareNegativeLimit", Editor::Line, 9, "-2147483647.0 毫米", true},
    {4, "计数模式", "countingModeItem", Editor::Combo, 6, "线性模式", true},
    {4, "模最大位置设置值", "modulusMaxPosSet", Editor::Line, 10, "2147483647.0 毫米", true},
    {4, "模最小位置设置值", "modulusMinPosSet", Editor::Line, 11, "-2147483647.0 毫米", true},
    {4, "编码器类型", "locationCountSet", Editor::Combo, 7, "绝对编码器", true},
};
constexpr int paramCount = int(sizeof(paramRows) / sizeof(paramRows[0]));

// The choice lists of the combo box kinds 1 to 7; an item's position from 1 is its code.
QStringList choices(int kind)
{
    // The order is part of the file format: "毫米" is second in kind 3 and is stored as 2. New
    // entries belong at the end of a list, since moving one would change what existing files mean.
    switch (kind) {
    case 1: return {"使用的轴", "未使用的轴（不可更改为使用轴）", "未使用的轴（可以更改为使用轴）"};
    case 2: return {"总线伺服器轴", "脉冲伺服器轴", "编码器轴", "虚拟伺服器轴", "虚拟编码器轴"};
    case 3: return {"脉冲", "毫米", "微米", "纳米", "度", "英寸"};
    case 4: return {"不使用变速箱", "使用变速箱"};
    case 5:
        return {"无效", "命令位置的减速停止", "命令位置的立即停止", "实际位置的减速停止",
                "实际位置的立即停止"};
    case 6: return {"线性模式", "循环模式"};
    case 7: return {"绝对编码器", "增量编码器"};
    default: return {};
    }
}

// True for rows stored as a number. Combo kind 8, the output device, is left out because its list
// changes with the axis type and the network, so its text is stored as it is.
bool isCodedRow(const ParamRow &row)
{
    return row.editor == Editor::Combo && row.kind >= 1 && row.kind <= 7;
}

// Limits the form of an entry, not its size: kind 1 lets 9999999999 through, and lineEditComplete
// then checks the range. Kinds 2 to 7 allow up to ten digits, a point and three decimals; kinds 8
// to 11 also allow a minus sign.
QString pattern(int kind)
{
    if (kind == 1)
        return QStringLiteral("^[1-9][0-9]{0,9}$");
    if (kind >= 2 && kind <= 7)
        return QStringLiteral("^(([0-9]{0,10}\\.{0,1}[0-9]{0,3}))$");
    if (kind >= 8 && kind <= 11)
        return QStringLiteral("^(-?([0-9]{0,10}\\.{0,1}[0-9]{0,3}))$");
    return QString();
}

// The cells that take the display unit, with the suffix each adds to it.
struct UnitCell
{
    const char *key;
    const char *suffix;
};
// comPulseNumber is absent because its unit is pulses per revolution whatever the display unit is.
const UnitCell unitCells[] = {
    {"workPlan", "/rev"},          {"oneWorkPlan", "/rev"},       {"maxSpeed", "/s"},
    {"maxPointSpeed", "/s"},       {"maxAcceleration", "/s^2"},   {"maxDeceleration", "/s^2"},
    {"softwarePositiveLimit", ""}, {"softwareNegativeLimit", ""}, {"modulusMaxPosSet", ""},
    {"modulusMinPosSet", ""}};

const char *const addAxisText = "添加轴";
const char *const addIcon = ":/menuimage/resource/ico/add.png";
const char *const nullIcon = ":/menuimage/resource/ico/null.png";
// Holds the totals, and also serves as the mark by which loadAxisConfigFile recognises an axis
// file.
const char *const infoGroup = "AXIS_INFO";
// Accepted axis numbers run from 0 to 999. Loading creates a column for each number up to the
// highest one, so this bounds the size of the table.
constexpr int maxFileAxes = 1000;

// Pads to at least three digits: 7 gives MC_AXIS007. It makes both the default name of an axis and
// its group name in the file, so the pattern in loadAxisConfigFile has to agree with it.
QString axisName(int n)
{
    return QStringLiteral("MC_AXIS%1").arg(n, 3, 10, QLatin1Char('0'));
}

void tooLarge(QWidget *parent)
{
    tv::ui::information(parent, QStringLiteral("修改配置"),
                        QStringLiteral("无效的数据，整数部分类型过大"), tv::ui::UI::Ok);
}

} // namespace

motionaxisparam::motionaxisparam(QWidget *parent)
    : QDialog(parent)
{
    initMotionAxisResources();
    setWindowTitle(QStringLiteral("设置轴参数"));
    setWindowFlags(Qt::Window);
    resize(800, 600);

    m_mainLayout = new QGridLayout(this);
    m_treeLayout = new QGridLayout;
    m_buttonLayout = new QGridLayout;
    paramTree = new QTreeWidget;
    m_treeLayout->addWidget(paramTree, 0, 0);
    clearButton = new QPushButton(tr("Clear"));
    sureButton = new QPushButton(tr("Sure"));
    cancelButton = new QPushButton(tr("Cancel"));
    exportButton = new QPushButton(tr("Export"));
    int column = 1;
    for (QPushButton *b : {clearButton, sureButton, cancelButton, exportButton}) {
        b->setFocusPolicy(Qt::NoFocus);
        m_buttonLayout->addWidget(b, 0, column++);
    }
    // The empty columns 0 and 5 take the spare width and keep the four buttons, in columns 1 to 4,
    // in the middle.
    m_buttonLayout->setColumnStretch(0, 1);
    m_buttonLayout->setColumnStretch(5, 1);
    m_mainLayout->addLayout(m_treeLayout, 0, 0);
    m_mainLayout->addLayout(m_buttonLayout, 1, 0);

    initParamTree();

    connect(clearButton, &QPushButton::clicked, this, &motionaxisparam::paramCfigClear);
    connect(sureButton, &QPushButton::clicked, this, &motionaxisparam::paramCfigComplete);
    connect(cancelButton, &QPushButton::clicked, this, &motionaxisparam::paramCfigCancel);
    connect(exportButton, &QPushButton::clicked, this, &motionaxisparam::paramCfigExport);
    connect(paramTree, &QTreeWidget::itemDoubleClicked, this,
            &motionaxisparam::openPersistentEditor123);
    connect(paramTree, &QTreeWidget::itemPressed, this, &motionaxisparam::persistentEditorComplete);
    connect(paramTree, &QTreeWidget::itemChanged, this, &motionaxisparam::itemChangeHandler);
    connect(paramTree->header(), &QWidget::customContextMenuRequested, this,
            &motionaxisparam::rightMenuHandle);
    connect(paramTree->header(), &QHeaderView::sectionClicked, this,
            &motionaxisparam::sectionClickedHandle);

    // The axes the last "Sure" wrote come back, so that the next one keeps them.
    const QString file = axisConfigFilePath();
    // A missing file is the normal first start and gives no warning. Only a file that exists and
    // is refused is kept.
    if (QFileInfo(file).isFile() && !loadAxisConfigFile(file)) {
        SPDLOG_WARN("The axis configuration file {} is not one; the axis table starts empty.",
                    file.toStdString());
        m_kept.keep(file, tr("not an axis file"));
        m_kept.setKind(tv::RefusedKind::MotionAxes, QFileInfo(file).fileName());
        // Records the still empty table as the baseline that paramCfigComplete later compares
        // with. The refused load has not touched the table.
        m_kept.setShownContent(tableContent());
    }
}

// The refusal is found in the constructor, before there is a visible window, so the message waits
// for the first show.
void motionaxisparam::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_kept.keeps() || m_refusalTold)
        return;
    // Set before the message opens, so that a further show event does not bring it up again.
    m_refusalTold = true;
    tv::ui::warning(this, tr("Warning"),
                    tr("The axis file %1 could not be read. The axis table starts empty; the "
                       "file is kept as it is until \"Sure\" replaces it.")
                        .arg(QDir::toNativeSeparators(m_kept.path())),
                    tv::ui::UI::Ok);
}

// Covers header texts, hidden columns and all parameter rows, so adding, renaming or deleting an
// axis changes the result as much as editing a cell does.
QByteArray motionaxisparam::tableContent() const
{
    QList<QStringList> columns;
    for (int c = 0; c < paramTree->columnCount(); ++c) {
        QStringList texts{paramTree->headerItem()->text(c),
                          paramTree->isColumnHidden(c) ? QStringLiteral("hidden") : QString()};
        for (const QTreeWidgetItem *row : m_paramRows)
            texts << row->text(c);
        columns << texts;
    }
    return tv::textRowsFingerprint(columns);
}

// The progress dialog is created without a parent, so Qt's parent ownership does not delete it.
motionaxisparam::~motionaxisparam()
{
    delete progressDialog;
}

QString motionaxisparam::axisConfigFilePath()
{
    // The open project's own: the axes of one project never show in another's network.
    return ecatproject::axisTablePath();
}

// Read when an output device editor opens. Device names already in cells stay as they are.
void motionaxisparam::setBusServoDevices(const QStringList &devices)
{
    busServoDevices = devices;
}

void motionaxisparam::setConfigComplete(bool complete)
{
    configComplete = complete;
}

bool motionaxisparam::isConfigComplete() const
{
    return configComplete;
}

void motionaxisparam::setCell(QTreeWidgetItem *item, int column, const QString &text)
{
    item->setText(column, text);
    item->setTextAlignment(column, Qt::AlignCenter);
}

// Gives the index shared by paramRows and m_paramRows, or -1 for a category row.
int motionaxisparam::rowIndex(QTreeWidgetItem *item) const
{
    return m_paramRows.indexOf(item);
}

// Null when the key is not in paramRows. The callers use the result unchecked, so renaming a key
// there means changing the calls and unitCells too.
QTreeWidgetItem *motionaxisparam::rowByKey(const char *key) const
{
    for (int k = 0; k < paramCount; ++k)
        if (qstrcmp(paramRows[k].key, key) == 0)
            return m_paramRows.value(k);
    return nullptr;
}

// Brings the table back to no axes, for the constructor, "Clear" and loading. The file, the device
// list and configComplete are untouched.
void motionaxisparam::initParamTree()
{
    // Must come before clear(), which deletes the tree items: editorItem still points to one of
    // them here and is reset only afterwards.
    removeEditor();
    paramTree->clear();
    m_categoryRows.clear();
    m_paramRows.clear();
    headerLabels.clear();
    copyBuffer.clear();
    selectedColumn = 0;
    editorOpen = 0;
    editorItem = nullptr;

    QHeaderView *header = paramTree->header();
    header->setVisible(true);
    header->setSectionsClickable(true);
    header->setContextMenuPolicy(Qt::CustomContextMenu);
    paramTree->setStyleSheet(QStringLiteral(
        "QHeaderView::section{ font:13px; color:white; height:28px; "
        "background-color:#696969}QTreeView::item:selected{background-color:#696969}"
        "QTreeView::item:selected{color: #00ff00;}QTreeWidget::item{height:25px; font:16px;}"));

    // Dropping to one column discards the axis columns. setHeaderLabels then widens the table to
    // two, the names and the "add axis" column, so columnCount() - 2 is the number of axis
    // columns.
    paramTree->setColumnCount(1);
    headerLabels << QStringLiteral("轴名称") << QString::fromUtf8(addAxisText);
    paramTree->setHeaderLabels(headerLabels);
    paramTree->setColumnWidth(0, 250);
    paramTree->headerItem()->setTextAlignment(0, Qt::AlignCenter);

    for (int c = 0; c < 5; ++c) {
        auto *category = new QTreeWidgetItem(paramTree, QStringList{categoryNames[c]});
        m_categoryRows << category;
    }
    for (const ParamRow &row : paramRows)
        m_paramRows << new QTreeWidgetItem(m_categoryRows[row.category], QStringList{row.name});
    m_categoryRows[0]->setExpanded(true);
    m_categoryRows[1]->setExpanded(true);

    const int last = paramTree->columnCount() - 1;
    paramTree->headerItem()->setIcon(last, tv::resourceIcon(QLatin1String(addIcon)));
    paramTree->headerItem()->setTextAlignment(last, Qt::AlignCenter);

    paramTree->setAutoScroll(true);
    paramTree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    for (int k = 0; k < paramCount; ++k)
        m_paramRows[k]->setHidden(!paramRows[k].shown);
}

// Turns the "add axis" column into the new axis and puts a fresh one behind it. From two columns,
// n is 0 and c is 1: column 1 becomes MC_AXIS000 and column 2 the new button. Hidden columns count
// in n, so the number of a deleted axis is not given out again.
void motionaxisparam::addMotionAxis()
{
    const int n = paramTree->columnCount() - 2;
    const int c = n + 1;
    headerLabels.removeLast();
    paramTree->headerItem()->setIcon(c, tv::resourceIcon(QLatin1String(nullIcon)));
    const QString name = axisName(n);
    headerLabels << name;
    paramTree->setColumnWidth(c, 220);
    paramTree->headerItem()->setTextAlignment(c, Qt::AlignCenter);
    for (int k = 0; k < paramCount; ++k) {
        QString text;
        if (qstrcmp(paramRows[k].key, "axisNumber") == 0)
            text = QString::number(n);
        else if (qstrcmp(paramRows[k].key, "axisName") == 0)
            text = name;
        else
            text = QString::fromUtf8(paramRows[k].defaultText);
        setCell(m_paramRows[k], c, text);
    }
    headerLabels << QString::fromUtf8(addAxisText);
    // Applies the whole list, one entry longer than before, and that creates the extra column.
    // Header texts set elsewhere must therefore be in headerLabels too, or this call overwrites
    // them.
    paramTree->setHeaderLabels(headerLabels);
    paramTree->headerItem()->setIcon(c + 1, tv::resourceIcon(QLatin1String(addIcon)));
    paramTree->headerItem()->setTextAlignment(c + 1, Qt::AlignCenter);
    paramTree->scrollTo(paramTree->model()->index(0, c));
}

void motionaxisparam::setColumnHighlight(int column, bool on)
{
    const QColor colour = on ? QColor(135, 206, 250) : QColor(255, 255, 255);
    for (QTreeWidgetItemIterator it(paramTree); *it; ++it)
        (*it)->setBackground(column, colour);
}

// A click on the last column adds an axis at that same index. With two columns, clicking column 1
// adds the axis in column 1, so selectedColumn then names the new axis. A click on column 0 leaves
// no axis selected.
void motionaxisparam::sectionClickedHandle(int col)
{
    if (selectedColumn > 0)
        setColumnHighlight(selectedColumn, false);
    const int last = paramTree->columnCount() - 1;
    if (col > 0 && col < last)
        setColumnHighlight(col, true);
    else if (col == last)
        addMotionAxis();
    selectedColumn = col;
}

// Taking the widget out of the cell deletes it only later, from the event loop, so a handler may
// still use its editor after this call. editorOpen and editorItem are left for the callers to deal
// with.
void motionaxisparam::removeEditor()
{
    if (editorItem && paramTree->itemWidget(editorItem, editorColumn))
        paramTree->setItemWidget(editorItem, editorColumn, nullptr);
}

// Runs on each press, and so before the double click that opens an editor. editorOpen stays 1
// after a finished entry, so this branch can run when the cell no longer holds a widget;
// removeEditor checks for that.
void motionaxisparam::persistentEditorComplete(QTreeWidgetItem *item, int column)
{
    if (editorOpen == 1) {
        removeEditor();
        editorOpen = 0;
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    } else if (!item->parent()) {
        return;
    } else {
        const int last = paramTree->columnCount() - 1;
        // The editable flag belongs to the whole row, not to one cell, so it is set anew for the
        // column just pressed. This keeps the parameter names and the last column from being
        // edited.
        if (column > 0 && column < last)
            item->setFlags(item->flags() | Qt::ItemIsEditable);
        else
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    }
    if (selectedColumn > 0)
        setColumnHighlight(selectedColumn, false);
}

void motionaxisparam::openPersistentEditor123(QTreeWidgetItem *item, int column)
{
    const int last = paramTree->columnCount() - 1;
    const int k = rowIndex(item);
    // Category rows give -1, and neither the name column nor the "add axis" column holds values.
    if (k < 0 || column <= 0 || column >= last)
        return;
    const ParamRow &row = paramRows[k];
    if (row.editor == Editor::None)
        return;
    // The cell's own editor replaces the table's plain-text editing of it.
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    if (editorOpen == 1)
        removeEditor();

    QWidget *editor = nullptr;
    if (row.editor == Editor::Combo) {
        auto *box = new axisparam::ComboBox;
        QStringList items = choices(row.kind);
        // The list follows the type in the same axis column: the network's servo devices for a bus
        // servo axis, PULSE AXIS0 to PULSE AXIS15 for a pulse servo axis, and nothing for the
        // other types.
        if (row.kind == 8) {
            const QString type = rowByKey("axisType")->text(column);
            if (type == QStringLiteral("总线伺服器轴")) {
                items = busServoDevices;
            } else if (type == QStringLiteral("脉冲伺服器轴")) {
                for (int i = 0; i < 16; ++i)
                    items << QStringLiteral("PULSE AXIS%1").arg(i);
            }
        }
        box->addItems(items);
        // A text outside the list, such as the default "-", gives -1 and leaves the box without a
        // selection.
        box->setCurrentIndex(box->findText(item->text(column), Qt::MatchFixedString));
        box->editorKind = row.kind;
        connect(box, &QComboBox::textActivated, this, &motionaxisparam::boxActiveHandler);
        editor = box;
    } else {
        auto *edit = new axisparam::LineEdit;
        edit->setAlignment(Qt::AlignRight);
        // A name is edited whole, since it may contain spaces. The other kinds show only the part
        // before the first space: "10.0 毫米/rev" opens as "10.0".
        if (row.kind == 12) {
            edit->setText(item->text(column));
        } else {
            edit->setValidator(new QRegExpValidator(QRegExp(pattern(row.kind)), this));
            edit->setText(item->text(column).section(QLatin1Char(' '), 0, 0));
        }
        edit->editorKind = row.kind;
        connect(edit, &QLineEdit::editingFinished, this, &motionaxisparam::lineEditComplete);
        editor = edit;
    }
    paramTree->setItemWidget(item, column, editor);
    editor->setFocus();
    editorOpen = 1;
    // The finishing handlers get no cell from their signals, so they find it through editorItem
    // and editorColumn.
    editorItem = item;
    editorColumn = column;
}

void motionaxisparam::itemChangeHandler(QTreeWidgetItem *, int) {}

// textActivated comes only from a choice by the user, so filling the box and setting its index
// while opening it do not lead here.
void motionaxisparam::boxActiveHandler(QString text)
{
    auto *box = qobject_cast<axisparam::ComboBox *>(sender());
    if (!box || box->editorKind <= 0 || !editorItem)
        return;
    const int column = editorColumn;
    if (box->editorKind == 2) {
        // Output device 1's choices depend on the type.
        if (text != rowByKey("axisType")->text(column))
            setCell(rowByKey("outputDev1"), column, QString());
    } else if (box->editorKind == 3) {
        // Swaps the unit text and keeps the number: choosing "度" turns "500.0 毫米/s" into "500.0
        // 度/s". Hidden rows are changed as well.
        for (const UnitCell &cell : unitCells) {
            QTreeWidgetItem *item = rowByKey(cell.key);
            const QString number = item->text(column).section(QLatin1Char(' '), 0, 0);
            setCell(item, column, number + QLatin1Char(' ') + text + QLatin1String(cell.suffix));
        }
    }
    // Written after the branches above, because the axis type branch compares the choice with the
    // old text of this cell.
    setCell(editorItem, column, text);
    disconnect(box, nullptr, this, nullptr);
    removeEditor();
    box->clear();
}

void motionaxisparam::lineEditComplete()
{
    auto *edit = qobject_cast<axisparam::LineEdit *>(sender());
    if (!edit || !editorItem)
        return;
    QTreeWidgetItem *item = editorItem;
    const int column = editorColumn;
    QString t = edit->text();
    // The unit is saved before the cell is rewritten: "10000 脉冲/rev" gives "脉冲/rev", which the
    // last line of the method puts back behind the new number.
    const QString unit = item->text(column).section(QLatin1Char(' '), 1, 1);
    // Removing the editor takes its focus, which would finish the entry a second time.
    disconnect(edit, nullptr, this, nullptr);
    removeEditor();
    edit->clear();

    const int kind = edit->editorKind;
    if (kind == 1) {
        // The pattern allows ten digits, so 5000000000 gets this far and is refused here. A
        // refused entry returns before setCell, and the cell keeps its former value.
        if (t.toULongLong() > 4294967295ULL)
            return tooLarge(this);
    } else if (kind >= 2 && kind <= 7) {
        if (isDigitsOnly(t))
            t += QLatin1String(".0");
        // Only the part before the point is compared with the unsigned 32-bit maximum; the
        // decimals do not count.
        if (t.section(QLatin1Char('.'), 0, 0).toULongLong() > 4294967295ULL)
            return tooLarge(this);
    } else if (kind >= 8 && kind <= 11) {
        const qint64 whole = t.section(QLatin1Char('.'), 0, 0).toLongLong();
        if (isDigitsOnly(t.startsWith(QLatin1Char('-')) ? t.mid(1) : t))
            t += QLatin1String(".0");
        // Accepts whole parts from -2147483646 to 2147483646.
        if (whole <= -2147483647LL || whole >= 2147483647LL)
            return tooLarge(this);
    } else if (kind == 12) {
        // The name lives in three places: the cell, the header and headerLabels, from which
        // addMotionAxis rebuilds the header. The group name in the file comes from the column, so
        // a new name does not move the axis to another group.
        setCell(item, column, t);
        if (column < headerLabels.size())
            headerLabels[column] = t;
        paramTree->headerItem()->setText(column, t);
        return;
    } else {
        return;
    }
    setCell(item, column, t + QLatin1Char(' ') + unit);
}

// Opens only over the column selected before with a left click, so that the actions work on the
// highlighted axis. On the "add axis" column only adding is offered.
void motionaxisparam::rightMenuHandle(QPoint pos)
{
    if (selectedColumn == 0)
        return;
    if (paramTree->header()->logicalIndexAt(pos.x()) != selectedColumn)
        return;
    QMenu menu(paramTree);
    menu.addAction(QStringLiteral("&添加轴"), this, &motionaxisparam::menuAddMotionAxis);
    if (selectedColumn != paramTree->columnCount() - 1) {
        menu.addAction(QStringLiteral("&删除"), this, &motionaxisparam::menuDeleteMotionAxis);
        menu.addAction(QStringLiteral("&复制"), this, &motionaxisparam::menuCopyMotionAxis);
        if (!copyBuffer.isEmpty()) {
            menu.addAction(QStringLiteral("&粘贴"), this, &motionaxisparam::menuPasteMotionAxis);
            menu.addAction(QStringLiteral("&添加轴并粘贴"), this,
                           &motionaxisparam::menuAddToPasteMotionAxis);
        }
    }
    tv::ui::execMenu(&menu, QCursor::pos());
}

void motionaxisparam::menuAddMotionAxis()
{
    addMotionAxis();
}

void motionaxisparam::menuDeleteMotionAxis()
{
    hideAxisColumn(selectedColumn);
}

void motionaxisparam::menuCopyMotionAxis()
{
    copyMotionAxis(selectedColumn);
}

void motionaxisparam::menuPasteMotionAxis()
{
    pasteMotionAxis(selectedColumn);
}

void motionaxisparam::menuAddToPasteMotionAxis()
{
    addAndPasteMotionAxis(0);
}

// The argument is ignored. The axis is added first, so that columnCount() - 2 is the index of the
// new column when pasting.
void motionaxisparam::addAndPasteMotionAxis(int)
{
    addMotionAxis();
    pasteMotionAxis(paramTree->columnCount() - 2);
}

// Deleting an axis only hides its column. Removing it would shift the later columns and so change
// their numbers and group names; writeAxisFile skips hidden columns instead.
void motionaxisparam::hideAxisColumn(int column)
{
    if (column > 0 && column < paramTree->columnCount() - 1)
        paramTree->hideColumn(column);
}

// Takes hidden rows too, so that positions in the buffer match m_paramRows. Number and name are
// copied along and left out only when pasting.
void motionaxisparam::copyMotionAxis(int column)
{
    copyBuffer.clear();
    for (QTreeWidgetItem *row : qAsConst(m_paramRows))
        copyBuffer << row->text(column);
}

void motionaxisparam::pasteMotionAxis(int column)
{
    // The size check also turns away an empty buffer, which is its state after a paste: one copy
    // serves one paste.
    if (copyBuffer.size() != m_paramRows.size() || column <= 0 ||
        column >= paramTree->columnCount() - 1)
        return;
    // The target keeps its own number and name: two axes never share one.
    for (int k = 0; k < paramCount; ++k)
        if (qstrcmp(paramRows[k].key, "axisNumber") != 0 &&
            qstrcmp(paramRows[k].key, "axisName") != 0)
            setCell(m_paramRows[k], column, copyBuffer[k]);
    copyBuffer.clear();
}

void motionaxisparam::closeEvent(QCloseEvent *event)
{
    if (editorOpen == 1) {
        removeEditor();
        editorOpen = 0;
    }
    event->accept();
}

// Closes without writing the file and without undoing changes made in the table.
void motionaxisparam::paramCfigCancel()
{
    close();
}

void motionaxisparam::paramCfigClear()
{
    initParamTree();
}

void motionaxisparam::WriteINI(QString node, QString key, QString value)
{
    QSettings ini(axisConfigFilePath(), QSettings::IniFormat);
    ini.setIniCodec("UTF-8");
    ini.setValue(node + QLatin1Char('/') + key, value);
}

void motionaxisparam::ClearINI()
{
    QSettings ini(axisConfigFilePath(), QSettings::IniFormat);
    ini.clear();
}

// Shared by "Sure" and the export. Both set configComplete first, because a false value ends the
// loop after one axis.
bool motionaxisparam::writeAxisFile(const QString &path)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QSettings ini(path, QSettings::IniFormat);
    // Without the codec, non-ASCII texts such as units and names would be stored as escape
    // sequences. loadAxisConfigFile sets the same one.
    ini.setIniCodec("UTF-8");
    // The whole file is written anew: axes that no longer exist leave no group behind.
    ini.clear();
    int totals[6] = {0, 0, 0, 0, 0, 0}; // all axes, then by type code 1 to 5
    for (int c = 1; c <= paramTree->columnCount() - 2; ++c) {
        if (paramTree->isColumnHidden(c))
            continue;
        // Column 3 is written as MC_AXIS002 even when column 2 is hidden, so numbers in the file
        // may have gaps.
        const QString group = axisName(c - 1);
        for (int k = 0; k < paramCount; ++k) {
            QString value = m_paramRows[k]->text(c);
            if (isCodedRow(paramRows[k])) {
                // "虚拟伺服器轴" is at index 3 of its list, so code 4 is written and totals[4] goes up.
                // A text not in the list gives 0 and is written unchanged.
                const int code = choices(paramRows[k].kind).indexOf(value) + 1;
                if (code > 0) {
                    value = QString::number(code);
                    if (paramRows[k].kind == 2)
                        ++totals[code];
                }
            }
            ini.beginGroup(group);
            ini.setValue(QLatin1String(paramRows[k].key), value);
            ini.endGroup();
        }
        if (!configComplete)
            break;
        ++totals[0];
    }
    ini.beginGroup(QLatin1String(infoGroup));
    ini.setValue(QStringLiteral("AxisTotal"), totals[0]);
    ini.setValue(QStringLiteral("ServoAxisTotal"), totals[1]);
    ini.setValue(QStringLiteral("PulseAxisTotal"), totals[2]);
    ini.setValue(QStringLiteral("EncoderAxisTotal"), totals[3]);
    ini.setValue(QStringLiteral("VServoAxisTotal"), totals[4]);
    ini.setValue(QStringLiteral("VEncoderAxisTotal"), totals[5]);
    ini.endGroup();
    // Writes the data out now; without it the status below could not report a failed write.
    ini.sync();
    return ini.status() == QSettings::NoError;
}

void motionaxisparam::paramCfigComplete()
{
    if (m_kept.keeps()) {
        // The unread file goes only when the user changed the table and agrees.
        m_kept.compareContent(tableContent());
        const bool replace = m_kept.mayReplace([this] {
            return tv::ui::question(this, tr("Tip"), m_kept.question()) == tv::ui::UI::Yes;
        });
        // Without agreement nothing is written and the dialog stays open with the table as it is.
        if (!replace) {
            tv::ui::warning(this, QStringLiteral("警告"), QStringLiteral("轴配置文件未完成"),
                            tv::ui::UI::Ok);
            return;
        }
    }
    // Must be true before writeAxisFile runs, which reads it after each axis.
    configComplete = true;
    delete progressDialog;
    progressDialog = new QProgressDialog;
    progressDialog->setWindowFlags(Qt::CustomizeWindowHint | Qt::WindowMinimizeButtonHint |
                                   Qt::WindowMaximizeButtonHint);
    progressDialog->setWindowTitle(QStringLiteral("配置文件生成中....."));
    progressDialog->setFixedWidth(300);
    progressDialog->setRange(0, 100);
    progressDialog->setWindowModality(Qt::ApplicationModal);
    progressDialog->show();

    progressTimer = new QTimer(this);
    progressValue = 0;
    progressDialog->setValue(0);
    connect(progressTimer, &QTimer::timeout, this, &motionaxisparam::updateProgressDialog);
    progressTimer->start(100);

    const bool written = writeAxisFile(axisConfigFilePath());

    progressTimer->stop();
    progressTimer->deleteLater();
    progressTimer = nullptr;
    progressValue = 100;
    progressDialog->setValue(100);
    delete progressDialog;
    progressDialog = nullptr;

    if (configComplete && written)
        tv::ui::information(this, QStringLiteral("通知"), QStringLiteral("轴配置文件已完成"),
                            tv::ui::UI::Ok);
    else
        tv::ui::warning(this, QStringLiteral("警告"), QStringLiteral("轴配置文件未完成"),
                        tv::ui::UI::Ok);
    close();
}

void motionaxisparam::updateProgressDialog()
{
    if (!progressDialog)
        return;
    if (!progressDialog->wasCanceled()) {
        // Counts up to 99 and starts again at 0, as a sign of activity and not a measure of the
        // axes written.
        progressValue = progressValue >= 99 ? 0 : progressValue + 1;
        progressDialog->setValue(progressValue);
    } else if (configComplete) {
        // Cancelling hides a progress dialog, so it is shown again. The range 0 to 0 turns the bar
        // into a busy indicator, and with configComplete now false this branch is not entered
        // twice.
        progressDialog->show();
        progressDialog->setWindowTitle(QStringLiteral("中止生成配置文件...."));
        configComplete = false;
        progressDialog->setMinimum(0);
        progressDialog->setMaximum(0);
        progressDialog->setCancelButton(nullptr);
    }
    QCoreApplication::processEvents();
}

void motionaxisparam::paramCfigExport()
{
    const QString folder =
        tv::ui::getExistingDirectory(this, tr("export axis cfig"), tv::appDataRoot());
    if (folder.isEmpty())
        return;
    // The flag is borrowed for the writing and then restored, so exporting a copy does not make
    // the configuration count as complete.
    const bool complete = configComplete;
    configComplete = true;
    const bool written = writeAxisFile(QDir(folder).filePath(QStringLiteral("axisCfig.ini")));
    configComplete = complete;
    if (written)
        tv::ui::information(this, QStringLiteral("通知"), QStringLiteral("轴配置文件已完成"),
                            tv::ui::UI::Ok);
    else
        tv::ui::warning(this, QStringLiteral("警告"), QStringLiteral("轴配置文件未完成"),
                        tv::ui::UI::Ok);
}

// Works in two steps: the file is read completely into a list, and only then is the table
// replaced. Each refusal comes before initParamTree, which is what leaves the table untouched on
// false.
bool motionaxisparam::loadAxisConfigFile(QString path)
{
    if (!QFileInfo(path).isFile())
        return false;
    QSettings ini(path, QSettings::IniFormat);
    ini.setIniCodec("UTF-8");
    if (ini.status() != QSettings::NoError)
        return false;
    struct Axis
    {
        int number;
        QStringList values;
    };
    QList<Axis> axes;
    // Every file "Sure" writes holds the totals: a file without them is not one.
    if (!ini.childGroups().contains(QLatin1String(infoGroup)))
        return false;
    static const QRegularExpression groupName(QStringLiteral("^MC_AXIS(\\d{3,})$"));
    for (const QString &group : ini.childGroups()) {
        if (group == QLatin1String(infoGroup))
            continue;
        const QRegularExpressionMatch m = groupName.match(group);
        bool ok = false;
        const int number = m.hasMatch() ? m.captured(1).toInt(&ok) : -1;
        // One group with another name, a number too large for int or a number from 1000 up refuses
        // the whole file, not just that axis.
        if (!ok || number >= maxFileAxes)
            return false;
        Axis axis{number, {}};
        ini.beginGroup(group);
        for (const ParamRow &row : paramRows) {
            // A missing key gives an empty text, and the cell becomes empty and does not keep its
            // default.
            QString value = ini.value(QLatin1String(row.key)).toString();
            if (isCodedRow(row)) {
                const QStringList list = choices(row.kind);
                bool isCode = false;
                const int code = value.toInt(&isCode);
                // Reverses the coding of writeAxisFile: unit code 2 becomes list[1], "毫米".
                // Anything that is not a code within the list stays as the text it is.
                if (isCode && code >= 1 && code <= list.size())
                    value = list[code - 1];
            }
            axis.values << value;
        }
        ini.endGroup();
        axes << axis;
    }
    // Ascending order is needed below, since columns can only be added at the end.
    std::sort(axes.begin(), axes.end(),
              [](const Axis &a, const Axis &b) { return a.number < b.number; });

    initParamTree();
    for (const Axis &axis : qAsConst(axes)) {
        // Numbers missing from the file were deleted axes: their columns stay hidden.
        while (paramTree->columnCount() - 2 < axis.number) {
            addMotionAxis();
            hideAxisColumn(paramTree->columnCount() - 2);
        }
        // Happens when two group names differ only in leading zeros: MC_AXIS001 and MC_AXIS0001
        // are both number 1.
        if (paramTree->columnCount() - 2 > axis.number)
            continue; // the same number twice: the first one counts
        addMotionAxis();
        const int c = paramTree->columnCount() - 2;
        for (int k = 0; k < paramCount; ++k)
            if (qstrcmp(paramRows[k].key, "axisNumber") != 0)
                setCell(m_paramRows[k], c, axis.values[k]);
        const QString name = rowByKey("axisName")->text(c);
        // Kept in step with the header, or adding the next axis would bring the default name back.
        headerLabels[c] = name;
        paramTree->headerItem()->setText(c, name);
    }
    return true;
}
