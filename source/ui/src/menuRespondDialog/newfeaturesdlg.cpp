/*
 * Shows the built-in list of changes per build as a two-level tree that fills the whole dialog.
 * The constructor copies the static table into tree items once; afterwards only the title changes,
 * when the language does.
 */
#include "newfeaturesdlg.h"

#include <QEvent>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <initializer_list>

namespace {

// items refers to an array and does not own it. That works for kBuilds because its lists are
// written in place and live as long as the table itself; a Build that is given a temporary list
// later would be left pointing at an array that is gone.
struct Build
{
    const char *label;
    std::initializer_list<const char *> items;
};

// Oldest build first. Item texts are UTF-8.
const Build kBuilds[] = {
    {"1.0.5693_tmp", {"1.梯形图编辑器支持RZ10、RZ12机型。"}},
    {"1.0.5696_tmp",
     {"1.修改梯形图转换指令表的一个算法问题。", "2.修正打开旧工程时符号表丢失注释的问题。"}},
    {"1.0.5697_tmp", {"1.新增RZ15机型的系统参数配置。"}},
    {"1.0.5698_tmp", {"1.优化工程保存速度。"}},
    {"1.0.5701_tmp",
     {"1.监控表改进：", "     a.支持按十六进制显示数值。", "     b.支持导入导出CSV文件。"}},
    {"1.0.5702_tmp",
     {"1.修正RZ20下载程序偶尔超时的问题。", "2.新增交叉引用表。", "3.指令表编辑器支持查找替换。"}},
    {"1.0.5704_tmp", {"1.RZ60新增暖启动功能", "2.修正暖启动后运行灯状态显示错误的问题。"}},
    {"1.0.5705_tmp",
     {"1.新增RZ52机型。", "2.功能块编辑器支持网络注释。", "3.修正功能块变量表排序错误的问题。"}},
    {"1.0.5706_tmp", {"1.新增SFC语言的顺序功能图编辑。", "2.修正SFC跳转步号检查的问题。"}},
    {"1.0.5707_tmp",
     {"1.通讯配置支持以太网搜索控制器。", "2.修正串口波特率切换后连接失败的问题。"}},
    {"1.0.5708_tmp", {"1.优化在线监控刷新速度。"}},
    {"1.0.5709_tmp", {"1.新增程序库功能。", "1.程序库支持导出到文件。"}},
    {"1.0.5710_tmp", {"1.新增RZ30高速计数器指令帮助。", "2.修正指令帮助章节打开错误的问题。"}},
    {"1.0.5711_tmp",
     {"1.新增工程密码功能。", "2.修正密码输入框可粘贴明文的问题。", "3.优化上载工程的进度显示。"}},
    {"1.0.5712_tmp", {"1.新增数据块窗口。", "2.数据块支持随工程下载。"}},
    {"1.0.5713_tmp",
     {"1.新增凸轮表编辑。", "2.修正凸轮表曲线显示不全的问题。", "3.修正RZ50凸轮表上载的问题。"}},
    {"1.0.5714_tmp",
     {"1.新增扩展模块配置。", "2.模块配置支持在线读取。", "3.修正模块配置导入CSV乱码的问题。",
      "4.优化模块配置窗口的布局。"}},
    {"1.0.5715_tmp(等于正式版本1.57)", {"1.发布正式版本1.57。"}},
    {"1.0.5716_tmp", {"1.新增故障诊断帮助。", "2.修正故障诊断窗口刷新闪烁的问题。"}},
    {"1.0.5717_tmp", {"1.新增批量监控表。"}},
    {"1.0.5718_tmp", {"1.修正批量监控表浮点数显示错误的问题。"}},
    {"1.0.5719_tmp", {"1.新增寄存器轨迹示波器。"}},
    {"1.0.5720_tmp", {"1.修正EtherCat上载从站重复的问题。"}},
    {"1.0.5721_tmp",
     {"1.EtherCat配置支持导入ESI文件。", "2.修正EtherCat从站别名写入失败的问题。",
      "3.优化EtherCat网络扫描速度。"}},
    {"1.58",
     {"1.发布正式版本1.58。", "2.新增RZ60机型的EtherCat主站配置。", "3.新增轴参数配置表。",
      "4.新增Modbus TCP主站表。", "5.修正系统参数下载后校验不一致的问题。",
      "6.优化大型工程的打开速度。"}},
    {"1.0.5802_tmp", {"1.修正新建工程时默认语言错误的问题。"}},
    {"1.0.5804_tmp",
     {"1.新增追剪向导。", "2.新增飞剪向导。", "3.修正追剪向导参数默认值错误的问题。"}},
    {"1.0.5805_tmp",
     {"1.新增PID向导。", "2.修正PID向导生成指令表缺少注释的问题。", "3.新增资源使用表。",
      "4.优化资源使用表的统计速度。"}},
    {"1.0.5806_tmp", {"1.新增Modbus RTU主站表。", "2.Modbus表支持导入导出。"}},
    {"1.0.5807_tmp", {"1.新增轴配置对话框。", "2.修正轴配置方向输出重复的问题。"}},
    {"1.0.5808_tmp", {"1.修正RZ10程序容量计算错误的问题。"}},
    {"1.0.5809_tmp", {"1.新增指令树搜索补全。"}},
    {"1.0.5810_tmp", {"1.修正梯形图撤销后光标位置错误的问题。"}},
    {"1.0.5811_tmp", {"1.新增快捷按钮栏。"}},
    {"1.0.5812_tmp", {"1.新增自动保存功能。", "2.修正自动保存时弹出保存对话框的问题。"}},
    {"1.0.5813_tmp", {"1.修正RZ12读取控制器时钟错误的问题。"}},
    {"1.0.5814_tmp", {"1.新增控制器固件升级。", "2.修正固件升级进度条不动的问题。"}},
    {"1.0.5815_tmp", {"1.新增控制器存储清理。", "2.修正存储清理后未提示重启的问题。"}},
    {"1.0.5816_tmp", {"1.新增在线修改功能。", "2.修正在线修改后校验失败的问题。"}},
    {"1.0.5817_tmp", {"1.新增仿真器状态面板。"}},
    {"1.0.5818_tmp",
     {"1.新增中文与英文界面切换。", "2.新增选项对话框。", "3.修正字体设置后编辑器不刷新的问题。"}},
    {"1.0.5819_tmp", {"1.修正RZ15程序上载后注释丢失的问题。"}},
    {"1.0.5820_tmp", {"1.新增QV系列工程的导航向导。", "2.修正导航向导扩展模块重复写入的问题。"}},
    {"1.0.5821_tmp", {"1.修正RZ52功能块调用检查的问题。"}},
    {"1.0.5822_tmp", {"1.修正RZ60多轴插补指令参数检查的问题。"}},
};

} // namespace

NewFeaturesDlg::NewFeaturesDlg(QWidget *parent)
    : QDialog(parent)
{
    // The title is looked up in the QObject context, not in that of this class. changeEvent() has
    // to use the same context and text to find the same translation.
    setWindowTitle(QObject::tr("New Features"));
    // setWindowFlags() replaces the whole set, so Qt::Dialog has to be named again next to the
    // buttons.
    setWindowFlags(Qt::Dialog | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint);
    resize(530, 300);
    auto *tree = new QTreeWidget(this);
    tree->setColumnCount(1);
    tree->setHeaderHidden(true);
    tree->setStyleSheet(QStringLiteral(
        "QTreeView::item:hover{background-color:rgb(229,243,255)}QTreeView::item:selected{"
        "background-color:rgb(204,232,255)}QTreeView::item:selected{color: "
        "#000000;}QTreeWidget::item{height:28px;}"));
    // Without margins the tree reaches the window edges and follows the dialog when it is resized.
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tree);
    layout->setContentsMargins(0, 0, 0, 0);

    // The items are gathered without a parent and handed over in one call, after which the tree
    // owns them. They appear in table order, since sorting is not switched on, so a build added at
    // the end of kBuilds shows up last.
    QList<QTreeWidgetItem *> builds;
    for (const Build &b : kBuilds) {
        auto *build = new QTreeWidgetItem;
        // The label is a plain char pointer, so the UTF-8 decoding is spelled out: some labels
        // contain Chinese text.
        build->setText(0, QString::fromUtf8(b.label));
        // Each text becomes one child row. Sub-points such as "a." and "b." are rows of the same
        // level, and their leading spaces alone make them look indented.
        for (const char *text : b.items) {
            auto *item = new QTreeWidgetItem;
            item->setText(0, QString::fromUtf8(text));
            build->addChild(item);
        }
        builds << build;
    }
    tree->addTopLevelItems(builds);
}

// Nothing to free by hand: the tree and the layout are children of the dialog, and the tree
// deletes its items.
NewFeaturesDlg::~NewFeaturesDlg() = default;

// Only the title needs a new translation here, because the build texts come straight from the
// table and do not pass through tr().
void NewFeaturesDlg::changeEvent(QEvent *event)
{
    // The dialog outlives a change of language: its title follows it.
    if (event->type() == QEvent::LanguageChange)
        setWindowTitle(QObject::tr("New Features"));
    // Passed on for every event, the language change included, so that QDialog still does its own
    // handling.
    QDialog::changeEvent(event);
}
