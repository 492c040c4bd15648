<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="en">
<context>
    <name>ActionDebug</name>
    <message>
        <source>------------ Tolvex : Project(%1) DownLoad message ------------</source>
        <translation>------------ Tolvex : 工程(%1) 下载信息 ------------</translation>
    </message>
    <message>
        <source>Start compile...</source>
        <translation>开始编译...</translation>
    </message>
    <message>
        <source>Compile failed .</source>
        <translation>编译失败 .</translation>
    </message>
    <message>
        <source>Compile succeed .</source>
        <translation>编译成功 .</translation>
    </message>
    <message>
        <source>Simulating failed .</source>
        <translation>模拟失败 .</translation>
    </message>
    <message>
        <source>The simulator does not execute %1: these instructions do nothing while simulating .</source>
        <translation>模拟器不执行 %1：模拟时这些指令不起作用 .</translation>
    </message>
    <message>
        <source>LIB file ## %1 ## load failed .</source>
        <translation>库文件 ## %1 ## 加载失败 .</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Please start monitro online first !</source>
        <translation>请先启动在线监视 !</translation>
    </message>
</context>
<context>
    <name>ActionFile</name>
    <message>
        <source>New project</source>
        <translation>新建工程</translation>
    </message>
    <message>
        <source>Tip</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>The file has existed,Whether or not covered?</source>
        <translation>文件已存在，是否覆盖？</translation>
    </message>
    <message>
        <source>Close Project</source>
        <translation>关闭工程</translation>
    </message>
    <message>
        <source>Whether to save the current project?</source>
        <translation>是否保存当前工程？</translation>
    </message>
    <message>
        <source>Open Project</source>
        <translation>打开工程</translation>
    </message>
    <message>
        <source>Tolvex Files (*.tvm; *.tvp)</source>
        <translation>Tolvex 文件 (*.tvm; *.tvp)</translation>
    </message>
    <message>
        <source>Autosave Copies (%1)</source>
        <translation>自动保存副本 (%1)</translation>
    </message>
    <message>
        <source>The project %1 could not be opened.</source>
        <translation>无法打开工程 %1。</translation>
    </message>
    <message>
        <source>Opening project ...</source>
        <translation>正在打开工程 ...</translation>
    </message>
    <message>
        <source>The opening of the project %1 was cancelled.</source>
        <translation>工程 %1 的打开已取消。</translation>
    </message>
    <message>
        <source>The File is not exit,maybe has been Deleted!</source>
        <translation>文件不存在，可能已被删除！</translation>
    </message>
    <message>
        <source>Save as</source>
        <translation>另存为</translation>
    </message>
    <message>
        <source>Tolvex Files (*.tvp)</source>
        <translation>Tolvex 文件 (*.tvp)</translation>
    </message>
    <message>
        <source>The project %1 could not be saved.</source>
        <translation>无法保存工程 %1。</translation>
    </message>
    <message>
        <source>The project could not be saved as %1.</source>
        <translation>无法将工程另存为 %1。</translation>
    </message>
    <message>
        <source>SFC project does not support program library.</source>
        <translation>SFC工程不支持程序库。</translation>
    </message>
    <message>
        <source>No acitive program table</source>
        <translation>没有激活的程序表</translation>
    </message>
    <message>
        <source>Add to program library</source>
        <translation>添加到程序库</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>&quot;%1&quot;
File already exist</source>
        <translation>&quot;%1&quot;
文件已存在</translation>
    </message>
    <message>
        <source>Current table cannot add to program library.</source>
        <translation>当前表不能添加到程序库。</translation>
    </message>
    <message>
        <source>Adding current table to program library failed.</source>
        <translation>添加当前表到程序库失败。</translation>
    </message>
    <message>
        <source>Open File</source>
        <translation>打开文件</translation>
    </message>
    <message>
        <source>Excel(*</source>
        <translation>Excel(*</translation>
    </message>
    <message>
        <source>Program library is full. 
For RZC7, max count is %1. 
For RZC9, max count is %2. 
Please import less program library</source>
        <translation>程序库已满。
RZC7最大数量为%1。
RZC9最大数量为%2。
请导入更少的程序库</translation>
    </message>
    <message>
        <source>File already exists</source>
        <translation>文件已存在</translation>
    </message>
    <message>
        <source>&quot;%1&quot;
Do you replace the original file ?</source>
        <translation>&quot;%1&quot;
是否替换原文件？</translation>
    </message>
    <message>
        <source>Export from program library</source>
        <translation>从程序库导出</translation>
    </message>
    <message>
        <source>Export files from program library to </source>
        <translation>从程序库导出文件到 </translation>
    </message>
    <message>
        <source>Please stop Monitoring or Simulating first</source>
        <translation>请先停止监控或仿真</translation>
    </message>
    <message>
        <source>Please save the project first !</source>
        <translation>请先保存工程！</translation>
    </message>
    <message>
        <source>PLC Type modification failed!</source>
        <translation>PLC类型修改失败！</translation>
    </message>
    <message>
        <source>PLC Type modification success!</source>
        <translation>PLC类型修改成功！</translation>
    </message>
    <message>
        <source>This project has a password, please clear the project password first!</source>
        <translation>此工程已有密码，请先清除工程密码！</translation>
    </message>
    <message>
        <source>No engineering password!</source>
        <translation>没有工程密码！</translation>
    </message>
    <message>
        <source>Password cleared successfully.</source>
        <translation>密码清除成功。</translation>
    </message>
    <message>
        <source>Save Project</source>
        <translation>保存工程</translation>
    </message>
    <message>
        <source>The project file %1 was changed on disk since this project was opened or last saved, perhaps by another Tolvex window.
Yes: replace it with this project.
No: save this project under another name.
Cancel: do not save.</source>
        <translation>自本工程打开或上次保存以来，磁盘上的工程文件 %1 已被更改，可能是另一个 Tolvex 窗口所为。
是：用本工程替换它。
否：将本工程另存为其他名称。
取消：不保存。</translation>
    </message>
    <message>
        <source>The project was saved as %1, but the copy cannot be opened; this project stays open.</source>
        <translation>工程已另存为 %1，但该副本无法打开；本工程保持打开。</translation>
    </message>
    <message>
        <source>This project was opened from its index %1; the project file %2 beside it was not read.
Yes: replace it with this project.
No: save this project under another name.
Cancel: do not save.</source>
        <translation>本工程是从其索引 %1 打开的；其旁边的工程文件 %2 未被读取。
是：用本工程替换它。
否：以其他名称保存本工程。
取消：不保存。</translation>
    </message>
</context>
<context>
    <name>ActionHelp</name>
    <message>
        <source>Tip</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>No help viewer is set. Enter its command as &quot;viewer&quot; in the [Help] group of %1.</source>
        <translation>未设置帮助查看器。请在%1的[Help]组中以&quot;viewer&quot;填写其命令。</translation>
    </message>
    <message>
        <source>warnning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>The help viewer &quot;%1&quot; could not be started.</source>
        <translation>无法启动帮助查看器&quot;%1&quot;。</translation>
    </message>
    <message>
        <source>Request failed, address error !</source>
        <translation>请求失败，地址错误！</translation>
    </message>
    <message>
        <source>Check failed, The server is not turned on !</source>
        <translation>检查失败，服务器未开启！</translation>
    </message>
    <message>
        <source>Check failed, Network connection failed !</source>
        <translation>检查失败，网络连接失败！</translation>
    </message>
    <message>
        <source>Check failed, Data exception !</source>
        <translation>检查失败，数据异常！</translation>
    </message>
    <message>
        <source>No new version !</source>
        <translation>没有新版本！</translation>
    </message>
    <message>
        <source>Version %1 is available (%2).</source>
        <translation>版本%1可用（%2）。</translation>
    </message>
</context>
<context>
    <name>ActionSetting</name>
    <message>
        <source>Tip</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Open a project first: the options are set with a project open.</source>
        <translation>请先打开工程：选项需在工程打开时设置。</translation>
    </message>
</context>
<context>
    <name>ActionPLC</name>
    <message>
        <source>Open File</source>
        <translation>打开文件</translation>
    </message>
    <message>
        <source>Read Program goes on when Test has found the controller and Yes has made its project. Confirm only keeps the settings.</source>
        <translation>“测试”找到控制器并选择“是”创建其工程后，读取程序才会继续。“确认”只保存设置。</translation>
    </message>
    <message>
        <source>Tip</source>
        <translation>提示</translation>
    </message>
</context>
<context>
    <name>InterruptPropertyDlg</name>
    <message>
        <source>Program name</source>
        <translation>程序名</translation>
    </message>
    <message>
        <source>Interrupt source</source>
        <translation>中断源</translation>
    </message>
    <message>
        <source>Repeat Name</source>
        <translation>名称重复</translation>
    </message>
    <message>
        <source>Unable to enter a duplicate name</source>
        <translation>不能输入重复的名称</translation>
    </message>
    <message>
        <source>Interrupt Name</source>
        <translation>中断名称</translation>
    </message>
    <message>
        <source>Interrupt Type</source>
        <translation>中断类型</translation>
    </message>
    <message>
        <source>Not set</source>
        <translation>未设置</translation>
    </message>
    <message>
        <source>Input</source>
        <translation>输入</translation>
    </message>
    <message>
        <source>Timer</source>
        <translation>定时器</translation>
    </message>
    <message>
        <source>Counter</source>
        <translation>计数器</translation>
    </message>
    <message>
        <source>Analog</source>
        <translation>模拟量</translation>
    </message>
    <message>
        <source>Input Interrupt</source>
        <translation>输入中断</translation>
    </message>
    <message>
        <source>Timer Interrupt</source>
        <translation>定时器中断</translation>
    </message>
    <message>
        <source>Counter Interrupt</source>
        <translation>计数器中断</translation>
    </message>
    <message>
        <source>Analog Interrupt</source>
        <translation>模拟量中断</translation>
    </message>
    <message>
        <source>Falling edge</source>
        <translation>下降沿</translation>
    </message>
    <message>
        <source>Rising edge</source>
        <translation>上升沿</translation>
    </message>
    <message>
        <source>interrupt</source>
        <translation>中断</translation>
    </message>
    <message>
        <source> interrupt</source>
        <translation> 中断</translation>
    </message>
    <message>
        <source>Not set interrupt</source>
        <translation>未设置中断</translation>
    </message>
    <message>
        <source>High-speed counter interrupt</source>
        <translation>高速计数器中断</translation>
    </message>
    <message>
        <source>Analog quantity interrupt</source>
        <translation>模拟量中断</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Name is too long(&gt;20)</source>
        <translation>名称过长(&gt;20)</translation>
    </message>
    <message>
        <source>Repeat Num</source>
        <translation>编号重复</translation>
    </message>
    <message>
        <source>Repeated interrupt num: %1</source>
        <translation>中断号重复:%1</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>These lines of %1 hold a cell no table cell takes (a line break, or more than %2 characters) and were not imported: %3.</source>
        <translation>%1 的以下行含有表格单元格不接受的内容（换行，或超过 %2 个字符），未导入：%3。</translation>
    </message>
    <message>
        <source>These lines of %1 hold a text the table refuses typed and were not imported:</source>
        <translation>%1 的以下行含有表格在输入时会拒绝的内容，未导入：</translation>
    </message>
    <message>
        <source>Line %1: %2</source>
        <translation>第 %1 行：%2</translation>
    </message>
    <message>
        <source>The project could not be saved automatically: %1</source>
        <translation>工程未能自动保存：%1</translation>
    </message>
    <message>
        <source>Autosave failed</source>
        <translation>自动保存失败</translation>
    </message>
    <message>
        <source>IP Config</source>
        <translation>IP配置</translation>
    </message>
    <message>
        <source>The settings in %1 could not be read; the defaults apply and the file is kept until they are changed.</source>
        <translation>无法读取 %1 中的设置；现使用默认值，在设置被修改之前保留该文件。</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Unable to open this file ! 
Please check if the file has been used</source>
        <translation>无法打开该文件！
请检查文件是否被占用</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>就绪</translation>
    </message>
    <message>
        <source>%1/%2 Step</source>
        <translation>%1/%2 步</translation>
    </message>
    <message>
        <source>Row: %1, Column: %2</source>
        <translation>行：%1，列：%2</translation>
    </message>
    <message>
        <source>Version:</source>
        <translation>版本：</translation>
    </message>
    <message>
        <source>Network: %1, Row: %2, Column: %3</source>
        <translation>网络：%1，行：%2，列：%3</translation>
    </message>
    <message>
        <source>%1/%2 Byte</source>
        <translation>%1/%2 字节</translation>
    </message>
    <message>
        <source>Last Verify result</source>
        <translation>上次校验结果</translation>
    </message>
    <message>
        <source>Excel file</source>
        <translation>Excel文件</translation>
    </message>
    <message>
        <source>Files (*.csv)</source>
        <translation>文件 (*.csv)</translation>
    </message>
    <message>
        <source>Tip</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>The file %1 could not be written.</source>
        <translation>无法写入文件%1。</translation>
    </message>
    <message>
        <source>The file %1 could not be read.</source>
        <translation>无法读取文件%1。</translation>
    </message>
    <message>
        <source>Export Tables Empty!</source>
        <translation>导出的表为空！</translation>
    </message>
    <message>
        <source>Save Directory</source>
        <translation>保存目录</translation>
    </message>
    <message>
        <source>These files could not be written:</source>
        <translation>以下文件无法写入：</translation>
    </message>
    <message>
        <source>Export Multiple Monitor Tables Finished!</source>
        <translation>多个监控表导出完成！</translation>
    </message>
    <message>
        <source>%1 exists already: the tables go into a new folder. Nothing was exported.</source>
        <translation>%1 已存在：监控表须导出到新的文件夹。未导出任何内容。</translation>
    </message>
    <message>
        <source>The folder %1 could not be created. Nothing was exported.</source>
        <translation>无法创建文件夹 %1。未导出任何内容。</translation>
    </message>
    <message>
        <source>Open File</source>
        <translation>打开文件</translation>
    </message>
    <message>
        <source>Excel(*.csv)</source>
        <translation>Excel(*.csv)</translation>
    </message>
    <message>
        <source>File type error, need symbol table file!</source>
        <translation>文件类型错误，需要符号表文件！</translation>
    </message>
    <message>
        <source>File type error, need data block table file!</source>
        <translation>文件类型错误，需要数据块表文件！</translation>
    </message>
    <message>
        <source>Import Finished!</source>
        <translation>导入完成！</translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot be the name of a monitor table.</source>
        <translation>&quot;%1&quot;不能作为监控表的名称。</translation>
    </message>
    <message>
        <source>File type error, need Component table file!</source>
        <translation>文件类型错误，需要元件表文件！</translation>
    </message>
    <message>
        <source>The monitor list was not read and its file is kept: %1</source>
        <translation>未读取监视列表，其文件保持不变：%1</translation>
    </message>
    <message>
        <source>PID config</source>
        <translation>PID配置</translation>
    </message>
    <message>
        <source>The PID instructions were not inserted: make a program shown as a ladder diagram the active window, click the cell to insert them at and try again.</source>
        <translation>PID指令未插入：请将以梯形图显示的程序设为当前窗口，点击要插入的单元格后重试。</translation>
    </message>
    <message>
        <source>The file %1 holds %2 rows; a monitor table holds at most %3.</source>
        <translation>文件 %1 含有 %2 行；监控表最多可容纳 %3 行。</translation>
    </message>
    <message>
        <source>The file %1 holds no table rows: nothing was imported.</source>
        <translation>文件 %1 不含表格行：未导入任何内容。</translation>
    </message>
    <message>
        <source>The system parameters in %1 hold values this controller does not take; the defaults apply and the file is kept until they are changed.</source>
        <translation>%1 中的系统参数含有本控制器不接受的值；现使用默认值，在参数修改之前保留该文件。</translation>
    </message>
    <message>
        <source>It differs from the monitor table "%1" only in case.</source>
        <translation>它与监控表“%1”仅大小写不同。</translation>
    </message>
</context>
<context>
    <name>MdiWindowBase</name>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Please stop Simulating or Monitoring first</source>
        <translation>请先停止仿真或监控</translation>
    </message>
</context>
<context>
    <name>MenuPLCWriteDialog</name>
    <message>
        <source>The download is not complete:</source>
        <translation>下载未完成：</translation>
    </message>
    <message>
        <source>Reading back what was written...</source>
        <translation>正在读回已写入的内容...</translation>
    </message>
    <message>
        <source>What was written could not be read back from the PLC (%1): it is not known whether the PLC holds it.</source>
        <translation>无法从PLC读回已写入的内容（%1）：不能确定PLC是否保存了这些内容。</translation>
    </message>
    <message>
        <source>What was written could not be read back from the PLC: it is not known whether the PLC holds it.</source>
        <translation>无法从PLC读回已写入的内容：不能确定PLC是否保存了这些内容。</translation>
    </message>
    <message>
        <source>The program read back from the PLC differs from the program written.</source>
        <translation>从PLC读回的程序与写入的程序不一致。</translation>
    </message>
    <message>
        <source>The system parameters read back from the PLC differ from those written.</source>
        <translation>从PLC读回的系统参数与写入的不一致。</translation>
    </message>
    <message>
        <source>The data blocks read back from the PLC differ from those written: %1</source>
        <translation>从PLC读回的数据块与写入的不一致：%1</translation>
    </message>
    <message>
        <source>These data block rows are refused and will not be written:
%1
Write the other settings without them?</source>
        <translation>以下数据块行未通过检查，不会写入：
%1
是否写入其他设置（不含这些行）？</translation>
    </message>
    <message>
        <source>The program was not written: %1</source>
        <translation>程序未写入：%1</translation>
    </message>
    <message>
        <source>skipped</source>
        <translation>跳过</translation>
    </message>
    <message>
        <source>not written</source>
        <translation>未写入</translation>
    </message>
    <message>
        <source>The system parameters of this project could not be read when it was opened (%1); the defaults apply in their place.
Please set them again in System Parameter.</source>
        <translation>打开本工程时无法读取其系统参数（%1）；现以默认值代替。
请在系统参数中重新设置。</translation>
    </message>
    <message>
        <source> can not be used in %1 PLC </source>
        <translation> 不能用于%1 PLC </translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Parameter and Program</source>
        <translation>参数和程序</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>全选</translation>
    </message>
    <message>
        <source>Selection Cancel</source>
        <translation>取消选择</translation>
    </message>
    <message>
        <source>Module Names</source>
        <translation>模块名称</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>标题</translation>
    </message>
    <message>
        <source>Object</source>
        <translation>对象</translation>
    </message>
    <message>
        <source>Detail</source>
        <translation>详细</translation>
    </message>
    <message>
        <source>Update Time</source>
        <translation>更新时间</translation>
    </message>
    <message>
        <source>Object Storage</source>
        <translation>对象存储</translation>
    </message>
    <message>
        <source>Capacity</source>
        <translation>容量</translation>
    </message>
    <message>
        <source>PLC Project Name</source>
        <translation>PLC工程名称</translation>
    </message>
    <message>
        <source>PLC Data</source>
        <translation>PLC数据</translation>
    </message>
    <message>
        <source>PLC PassWord</source>
        <translation>PLC密码</translation>
    </message>
    <message>
        <source>PLC PassWord Login/Modify</source>
        <translation>PLC密码登录/修改</translation>
    </message>
    <message>
        <source>Program</source>
        <translation>程序</translation>
    </message>
    <message>
        <source>MAIN</source>
        <translation>MAIN</translation>
    </message>
    <message>
        <source>Paramter</source>
        <translation>参数</translation>
    </message>
    <message>
        <source>PLC Paramter</source>
        <translation>PLC参数</translation>
    </message>
    <message>
        <source>Annotation</source>
        <translation>注释</translation>
    </message>
    <message>
        <source>COMMENT</source>
        <translation>COMMENT</translation>
    </message>
    <message>
        <source>Data Block</source>
        <translation>数据块</translation>
    </message>
    <message>
        <source>Data Storage</source>
        <translation>数据存储</translation>
    </message>
    <message>
        <source> Config</source>
        <translation> 配置</translation>
    </message>
    <message>
        <source>Comm. Protocol</source>
        <translation>通信协议</translation>
    </message>
    <message>
        <source>Ethernet Config</source>
        <translation>以太网配置</translation>
    </message>
    <message>
        <source>IP Config</source>
        <translation>IP配置</translation>
    </message>
    <message>
        <source>Ethernet TCP Config</source>
        <translation>以太网TCP配置</translation>
    </message>
    <message>
        <source>ECAM</source>
        <translation>电子凸轮</translation>
    </message>
    <message>
        <source>ECAM Curve</source>
        <translation>电子凸轮曲线</translation>
    </message>
    <message>
        <source>Axis Config</source>
        <translation>轴配置</translation>
    </message>
    <message>
        <source>Note Info</source>
        <translation>节点信息</translation>
    </message>
    <message>
        <source>Module Config</source>
        <translation>模块配置</translation>
    </message>
    <message>
        <source>Module Offline Config</source>
        <translation>模块离线配置</translation>
    </message>
    <message>
        <source>Program Size (Byte)</source>
        <translation>程序大小(字节)</translation>
    </message>
    <message>
        <source>Program Size (Step)</source>
        <translation>程序大小(步)</translation>
    </message>
    <message>
        <source>MAX Program Size (Byte)</source>
        <translation>最大程序大小(字节)</translation>
    </message>
    <message>
        <source>MAX Program Size (Step)</source>
        <translation>最大程序大小(步)</translation>
    </message>
    <message>
        <source>Reality Program Size (Byte)</source>
        <translation>实际程序大小(字节)</translation>
    </message>
    <message>
        <source>Reality Program Size (Step)</source>
        <translation>实际程序大小(步)</translation>
    </message>
    <message>
        <source>Prompt from RUN to STOP</source>
        <translation>从RUN到STOP时提示</translation>
    </message>
    <message>
        <source>Prompt from STOP to RUN</source>
        <translation>从STOP到RUN时提示</translation>
    </message>
    <message>
        <source>Execute</source>
        <translation>执行</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>PLC Write</source>
        <translation>PLC写入</translation>
    </message>
    <message>
        <source>Tip</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>The system parameters do not fit the %1 model.
%2: %3 (allowed %4)
Please set them again in System Parameter.</source>
        <translation>系统参数不符合 %1 机型。
%2：%3（允许 %4）
请在系统参数中重新设置。</translation>
    </message>
    <message>
        <source>Beyond the process capacity
Please add the program capacity or delete some instructions</source>
        <translation>超出程序容量
请增加程序容量或删除部分指令</translation>
    </message>
    <message>
        <source>Unable to write is greater than the memory card capacity data. 
Please make sure the storage capacity of PLC parameter Settings.</source>
        <translation>写入数据大于存储容量，无法写入。
请确认PLC参数设置中的存储容量。</translation>
    </message>
    <message>
        <source>The download image %1 could not be written: %2</source>
        <translation>下载映像 %1 无法写入：%2</translation>
    </message>
    <message>
        <source>there is no compiled program.</source>
        <translation>没有已编译的程序。</translation>
    </message>
    <message>
        <source>The download password is emptyor the encryption area is not selected,Whether to continue downloading</source>
        <translation>下载密码为空或未选择加密区域，是否继续下载</translation>
    </message>
    <message>
        <source>The download password is empty or the encryption area is not selected</source>
        <translation>下载密码为空或未选择加密区域</translation>
    </message>
    <message>
        <source>The current PLC firmware version is low, and the encrypted project does not support downloading. Please upgrade the PLC firmware version.</source>
        <translation>当前PLC固件版本较低，加密工程不支持下载。请升级PLC固件版本。</translation>
    </message>
    <message>
        <source>warnning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>The total number of curve points of cam table %1 exceeds 1024.</source>
        <translation>凸轮表 %1 的曲线点总数超过1024。</translation>
    </message>
    <message>
        <source>No Settings are selected!</source>
        <translation>未选择任何设置！</translation>
    </message>
    <message>
        <source>OVER</source>
        <translation>OVER</translation>
    </message>
    <message>
        <source>Download complete .</source>
        <translation>下载完成 。</translation>
    </message>
    <message>
        <source>Downloaded password change failed</source>
        <translation>下载密码修改失败</translation>
    </message>
    <message>
        <source>PassWord Download complete!</source>
        <translation>密码下载完成！</translation>
    </message>
    <message>
        <source>PassWord Download failed!</source>
        <translation>密码下载失败！</translation>
    </message>
    <message>
        <source>Are you sure you set the PLC to STOP mode?</source>
        <translation>确定将PLC设为STOP模式吗？</translation>
    </message>
    <message>
        <source>Download cancel .</source>
        <translation>下载取消 。</translation>
    </message>
    <message>
        <source>Are you sure you set the PLC to RUN mode?</source>
        <translation>确定将PLC设为RUN模式吗？</translation>
    </message>
    <message>
        <source>successful</source>
        <translation>成功</translation>
    </message>
    <message>
        <source>fails</source>
        <translation>失败</translation>
    </message>
    <message>
        <source> IP adress  write successful!</source>
        <translation> IP地址写入成功！</translation>
    </message>
    <message>
        <source>Because the monitoring connection protocol of Modbus 
configuration is 0, the host computer will not be able
to connect to ethernet. If you want RUN PLC, please 
operate through serial port.</source>
        <translation>由于Modbus配置的监控连接协议数为0，
上位机将无法通过以太网连接。
如需运行PLC，
请通过串口操作。</translation>
    </message>
    <message>
        <source>Download complete . Restart PLC now ? The new IP will not take 
effect until the PLC is restarted .</source>
        <translation>下载完成 。现在重启PLC吗？新IP在PLC重启后
才会生效 。</translation>
    </message>
    <message>
        <source>The cam table %1 cannot be downloaded: %2</source>
        <translation>凸轮表 %1 无法下载：%2</translation>
    </message>
</context>
<context>
    <name>MiddleWin</name>
    <message>
        <source>%1 is the program library entry %2.plb: it is not part of the project.</source>
        <translation>%1 是程序库条目 %2.plb：它不属于工程。</translation>
    </message>
    <message>
        <source>Compiling programs ...</source>
        <translation>正在编译程序 ...</translation>
    </message>
    <message>
        <source>------------ Tolvex : Project(%1) Export message ------------</source>
        <translation>------------ Tolvex : 工程(%1) 导出信息 ------------</translation>
    </message>
    <message>
        <source>Start compile...</source>
        <translation>开始编译...</translation>
    </message>
    <message>
        <source>Export failed .</source>
        <translation>导出失败 .</translation>
    </message>
    <message>
        <source>Export Program</source>
        <translation>导出程序</translation>
    </message>
    <message>
        <source>No program was exported .</source>
        <translation>没有导出任何程序 .</translation>
    </message>
    <message>
        <source>The program %1 is blocked and was left out of the export .</source>
        <translation>程序 %1 已被屏蔽,未导出 .</translation>
    </message>
    <message>
        <source>The program %1 is blocked and was not imported .</source>
        <translation>程序 %1 已被屏蔽,未导入 .</translation>
    </message>
    <message>
        <source>Export succeed .</source>
        <translation>导出成功 .</translation>
    </message>
    <message>
        <source>Import Program</source>
        <translation>导入程序</translation>
    </message>
    <message>
        <source>Import failed .</source>
        <translation>导入失败 .</translation>
    </message>
    <message>
        <source>Import succeed .</source>
        <translation>导入成功 .</translation>
    </message>
    <message>
        <source>Exporting programs ...</source>
        <translation>正在导出程序 ...</translation>
    </message>
    <message>
        <source>Export cancelled .</source>
        <translation>导出已取消 .</translation>
    </message>
    <message>
        <source>The file %1 does not exist.</source>
        <translation>文件 %1 不存在。</translation>
    </message>
    <message>
        <source>The file %1 is %2 MB, larger than the %3 MB a program export file may have.</source>
        <translation>文件 %1 大小为 %2 MB，超过了程序导出文件允许的 %3 MB。</translation>
    </message>
    <message>
        <source>The file %1 holds more than %2 instructions: the largest %3 program has %2 steps, and every instruction takes one at least.</source>
        <translation>文件 %1 的指令超过 %2 条：%3 的最大程序容量为 %2 步，而每条指令至少占一步。</translation>
    </message>
    <message>
        <source>The file %1 holds more than %2 lines of text, more than an import into this project takes (twice the %3 steps of the largest %4 program).</source>
        <translation>文件 %1 的文本超过 %2 行，超过了本工程导入允许的行数（%4 最大程序容量 %3 步的两倍）。</translation>
    </message>
    <message>
        <source>The file %1 cannot be read: %2</source>
        <translation>无法读取文件 %1：%2</translation>
    </message>
    <message>
        <source>Importing programs ...</source>
        <translation>正在导入程序 ...</translation>
    </message>
    <message>
        <source>Import cancelled .</source>
        <translation>导入已取消 .</translation>
    </message>
    <message>
        <source>The file is not a program export file, or it is damaged.</source>
        <translation>该文件不是程序导出文件，或已损坏。</translation>
    </message>
    <message>
        <source>Import cancelled : %1 of %2 programs were imported .</source>
        <translation>导入已取消 : 已导入 %2 个程序中的 %1 个 .</translation>
    </message>
    <message>
        <source>Close this tab</source>
        <translation>关闭此标签页</translation>
    </message>
    <message>
        <source>Close right tabs</source>
        <translation>关闭右侧标签页</translation>
    </message>
    <message>
        <source>Close left tabs</source>
        <translation>关闭左侧标签页</translation>
    </message>
    <message>
        <source>Close other tabs</source>
        <translation>关闭其他标签页</translation>
    </message>
    <message>
        <source>Close all tabs</source>
        <translation>关闭所有标签页</translation>
    </message>
    <message>
        <source>Cross Reference Table</source>
        <translation>交叉引用表</translation>
    </message>
    <message>
        <source>Data Block</source>
        <translation>数据块</translation>
    </message>
    <message>
        <source>MotContSymbol</source>
        <translation>运动控制符号表</translation>
    </message>
    <message>
        <source>Tips</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>This program is blocked</source>
        <translation>该程序已被屏蔽</translation>
    </message>
    <message>
        <source>The project is encrypted</source>
        <translation>工程已加密</translation>
    </message>
    <message>
        <source>Open Failed</source>
        <translation>打开失败</translation>
    </message>
    <message>
        <source>Library file %1 is damaged !</source>
        <translation>库文件 %1 已损坏！</translation>
    </message>
    <message>
        <source>GlobalSymbol</source>
        <translation>全局符号表</translation>
    </message>
    <message>
        <source>Subroutine %1 is missing .</source>
        <translation>子程序 %1 不存在。</translation>
    </message>
    <message>
        <source>%1: the operand %2 of &quot;%3&quot; is neither a device nor a symbol .</source>
        <translation>%1：“%3”的操作数 %2 既不是软元件也不是符号。</translation>
    </message>
    <message>
        <source>Can not add new table!
Stop Simulating or Monitoring first.</source>
        <translation>无法添加新表！
请先停止仿真或监控。</translation>
    </message>
    <message>
        <source>Can not add new table !
SFC right table did not compile.</source>
        <translation>无法添加新表！
SFC 右侧表尚未编译。</translation>
    </message>
    <message>
        <source>Can not add new table!
Subroutine program count reached limit.</source>
        <translation>无法添加新表！
子程序数量已达上限。</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>The program at the wrong jump location is encrypted!</source>
        <translation>故障跳转位置的程序已加密！</translation>
    </message>
    <message>
        <source>The program &quot;%1&quot; read from the PLC has an unusable name and was left out .</source>
        <translation>从PLC读取的程序“%1”名称不可用，已略去 .</translation>
    </message>
    <message>
        <source>The program name &quot;%1&quot; cannot be used .</source>
        <translation>程序名“%1”不可用 .</translation>
    </message>
    <message>
        <source>The program &quot;%1&quot; appears twice .</source>
        <translation>程序“%1”出现了两次 .</translation>
    </message>
    <message>
        <source>The program %1 was kept as instruction list: %2</source>
        <translation>程序%1已保留为指令表：%2</translation>
    </message>
</context>
<context>
    <name>MonitorDock</name>
    <message>
        <source>Soft element/Label</source>
        <translation>软元件/标签</translation>
    </message>
    <message>
        <source>Data type</source>
        <translation>数据类型</translation>
    </message>
    <message>
        <source>Current value</source>
        <translation>当前值</translation>
    </message>
    <message>
        <source>Monitor list</source>
        <translation>监视列表</translation>
    </message>
    <message>
        <source>Delete Row</source>
        <translation>删除行</translation>
    </message>
    <message>
        <source>Insert Row</source>
        <translation>插入行</translation>
    </message>
    <message>
        <source>Monitor stop</source>
        <translation>停止监视</translation>
    </message>
    <message>
        <source>Monitor start</source>
        <translation>开始监视</translation>
    </message>
    <message>
        <source>Insert Failed</source>
        <translation>插入失败</translation>
    </message>
    <message>
        <source>Can&apos;t insert more lines !</source>
        <translation>不能插入更多行！</translation>
    </message>
</context>
<context>
    <name>MonitorFile</name>
    <message>
        <source>The file %1 belongs to another table.</source>
        <translation>文件 %1 属于另一个表。</translation>
    </message>
    <message>
        <source>The file %1 is not a monitor list.</source>
        <translation>文件 %1 不是监视列表文件。</translation>
    </message>
    <message>
        <source>The file %1 cannot be opened.</source>
        <translation>无法打开文件 %1。</translation>
    </message>
    <message>
        <source>The file %1 was saved with another project password.</source>
        <translation>文件 %1 是用另一个工程密码保存的。</translation>
    </message>
    <message>
        <source>The file %1 is not of a known format.</source>
        <translation>文件 %1 的格式无法识别。</translation>
    </message>
    <message>
        <source>The file %1 is damaged.</source>
        <translation>文件 %1 已损坏。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot be the name of a monitor table file.</source>
        <translation>“%1”不能作为监视表文件的名称。</translation>
    </message>
</context>
<context>
    <name>MonitorTableView</name>
    <message>
        <source>Binary</source>
        <translation>二进制</translation>
    </message>
    <message>
        <source>Decimal</source>
        <translation>十进制</translation>
    </message>
    <message>
        <source>Hexadecimal</source>
        <translation>十六进制</translation>
    </message>
    <message>
        <source>Symbol</source>
        <translation>符号</translation>
    </message>
    <message>
        <source>Reg Name</source>
        <translation>寄存器名</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>类型</translation>
    </message>
    <message>
        <source>Scale</source>
        <translation>比例</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>值</translation>
    </message>
    <message>
        <source>Notes</source>
        <translation>注释</translation>
    </message>
    <message>
        <source>A monitor table holds at most %1 rows.</source>
        <translation>监控表最多可容纳 %1 行。</translation>
    </message>
    <message>
        <source>Tip</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>%1 of the %2 pasted lines were not taken: a monitor table holds at most %3 rows.</source>
        <translation>粘贴的 %2 行中有 %1 行未被接收：监控表最多可容纳 %3 行。</translation>
    </message>
    <message>
        <source>Paste into the Reg Name, Type or Scale column.</source>
        <translation>请粘贴到寄存器名、类型或比例列。</translation>
    </message>
</context>
<context>
    <name>OutputDock</name>
    <message>
        <source>Information Output</source>
        <translation>信息输出</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>清除</translation>
    </message>
    <message>
        <source>Network</source>
        <translation>网络</translation>
    </message>
</context>
<context>
    <name>PLC</name>
    <message>
        <source>current slaves are less than configured slaves</source>
        <translation>当前从站少于配置从站</translation>
    </message>
    <message>
        <source>current slaves are more than configured slaves</source>
        <translation>当前从站多于配置从站</translation>
    </message>
    <message>
        <source>Slave %1 vendor ID mismatch</source>
        <translation>从站%1厂商ID不匹配</translation>
    </message>
    <message>
        <source>Slave %1 product code mismatch</source>
        <translation>从站%1产品代码不匹配</translation>
    </message>
</context>
<context>
    <name>PLCCommProtocolConfigDlg</name>
    <message>
        <source>Communication protocol configuration</source>
        <translation>通信协议配置</translation>
    </message>
    <message>
        <source>Nothing</source>
        <translation>无</translation>
    </message>
    <message>
        <source>Odd</source>
        <translation>奇校验</translation>
    </message>
    <message>
        <source>Even</source>
        <translation>偶校验</translation>
    </message>
    <message>
        <source>7Bit</source>
        <translation>7位</translation>
    </message>
    <message>
        <source>8Bit</source>
        <translation>8位</translation>
    </message>
    <message>
        <source>1Bit</source>
        <translation>1位</translation>
    </message>
    <message>
        <source>2Bit</source>
        <translation>2位</translation>
    </message>
    <message>
        <source>Protocol selection</source>
        <translation>协议选择</translation>
    </message>
    <message>
        <source>MODBUS-RTU Slave Station</source>
        <translation>MODBUS-RTU从站</translation>
    </message>
    <message>
        <source>MODBUS-RTU Master Station</source>
        <translation>MODBUS-RTU主站</translation>
    </message>
    <message>
        <source>RS2 Freeport Protocol</source>
        <translation>RS2自由口协议</translation>
    </message>
    <message>
        <source>H/W Type</source>
        <translation>硬件类型</translation>
    </message>
    <message>
        <source>Protocol Configuration</source>
        <translation>协议配置</translation>
    </message>
    <message>
        <source>times</source>
        <translation>次</translation>
    </message>
    <message>
        <source>No.:</source>
        <translation>站号:</translation>
    </message>
    <message>
        <source>Comm. timeout:</source>
        <translation>通信超时:</translation>
    </message>
    <message>
        <source>Interframe delay:</source>
        <translation>帧间延时:</translation>
    </message>
    <message>
        <source>Retry count:</source>
        <translation>重试次数:</translation>
    </message>
    <message>
        <source>Baud Rate:</source>
        <translation>波特率:</translation>
    </message>
    <message>
        <source>Data Bits:</source>
        <translation>数据位:</translation>
    </message>
    <message>
        <source>Check Bit:</source>
        <translation>校验位:</translation>
    </message>
    <message>
        <source>Stop Bit:</source>
        <translation>停止位:</translation>
    </message>
    <message>
        <source>Frame Format:</source>
        <translation>帧格式:</translation>
    </message>
    <message>
        <source>Header1,2</source>
        <translation>帧头1,2</translation>
    </message>
    <message>
        <source>Header3,4</source>
        <translation>帧头3,4</translation>
    </message>
    <message>
        <source>Tail1,2</source>
        <translation>帧尾1,2</translation>
    </message>
    <message>
        <source>Tail3,4</source>
        <translation>帧尾3,4</translation>
    </message>
    <message>
        <source>Configuration can be done after protocol selection</source>
        <translation>选择协议后可进行配置</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>确认</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Restore default</source>
        <translation>恢复默认</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>The value is outside the range shown beside it.</source>
        <translation>该值超出其旁边所示的范围。</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>数据</translation>
    </message>
    <message>
        <source>Data+CR+CF</source>
        <translation>数据+CR+CF</translation>
    </message>
    <message>
        <source>Data+Tail</source>
        <translation>数据+帧尾</translation>
    </message>
    <message>
        <source>Data+Tail+CR+LF</source>
        <translation>数据+帧尾+CR+LF</translation>
    </message>
    <message>
        <source>Data+Tail+SumCheck</source>
        <translation>数据+帧尾+和校验</translation>
    </message>
    <message>
        <source>Data+Tail+SumCheck+CR+LF</source>
        <translation>数据+帧尾+和校验+CR+LF</translation>
    </message>
    <message>
        <source>Header+Data</source>
        <translation>帧头+数据</translation>
    </message>
    <message>
        <source>Header+Data+CR+CF</source>
        <translation>帧头+数据+CR+CF</translation>
    </message>
    <message>
        <source>Header+Data+Tail</source>
        <translation>帧头+数据+帧尾</translation>
    </message>
    <message>
        <source>Header+Data+Tail+CR+LF</source>
        <translation>帧头+数据+帧尾+CR+LF</translation>
    </message>
    <message>
        <source>Header+Data+Tail+SumCheck</source>
        <translation>帧头+数据+帧尾+和校验</translation>
    </message>
    <message>
        <source>Header+Data+Tail+SumCheck+CR+LF</source>
        <translation>帧头+数据+帧尾+和校验+CR+LF</translation>
    </message>
</context>
<context>
    <name>PLCPassWordCheckLog</name>
    <message>
        <source>Tip</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>PLC password verify failed !</source>
        <translation>PLC密码校验失败！</translation>
    </message>
    <message>
        <source>The project is encrypted and uploading is prohibited</source>
        <translation>工程已加密，禁止上载</translation>
    </message>
</context>
<context>
    <name>PLCPassWordClearOld</name>
    <message>
        <source>Tip</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>plc password cleared success !</source>
        <translation>PLC密码清除成功！</translation>
    </message>
    <message>
        <source>plc password cleared failed !</source>
        <translation>PLC密码清除失败！</translation>
    </message>
    <message>
        <source>Current plc does not support password operation !</source>
        <translation>当前PLC不支持密码操作！</translation>
    </message>
</context>
<context>
    <name>PLCPassWordLogin</name>
    <message>
        <source>Password login</source>
        <translation>密码登录</translation>
    </message>
    <message>
        <source>Attention:
password Content:0-9 A-Z a-z
               Special characters 
password Lenth: 1-16</source>
        <translation>注意：
密码内容：0-9 A-Z a-z
               特殊字符 
密码长度：1-16</translation>
    </message>
    <message>
        <source>Program Permissions</source>
        <translation>程序权限</translation>
    </message>
    <message>
        <source>Prohibit program upload</source>
        <translation>禁止程序上载</translation>
    </message>
    <message>
        <source>Prohibit program download</source>
        <translation>禁止程序下载</translation>
    </message>
    <message>
        <source>Shield MAIN</source>
        <translation>屏蔽MAIN</translation>
    </message>
    <message>
        <source>Shield Subroutine</source>
        <translation>屏蔽子程序</translation>
    </message>
    <message>
        <source>Prohibit read write register</source>
        <translation>禁止读写寄存器</translation>
    </message>
    <message>
        <source>The following registers will be encrypted and 
prohibited from reading and writing:</source>
        <translation>以下寄存器将被加密，
禁止读写：</translation>
    </message>
    <message>
        <source>Tip</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Two password does not match</source>
        <translation>两次密码不一致</translation>
    </message>
</context>
<context>
    <name>PLCPassWordLoginOld</name>
    <message>
        <source>Password login</source>
        <translation>密码登录</translation>
    </message>
    <message>
        <source>Attention:
password Content:0-9 A-F
password Lenth: 1-16</source>
        <translation>注意：
密码内容：0-9 A-F
密码长度：1-16</translation>
    </message>
    <message>
        <source>Login Condition </source>
        <translation>登录条件 </translation>
    </message>
    <message>
        <source>No RW</source>
        <translation>无读写</translation>
    </message>
    <message>
        <source>Tip</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Input is empty</source>
        <translation>输入为空</translation>
    </message>
    <message>
        <source>Two password does not match</source>
        <translation>两次密码不一致</translation>
    </message>
    <message>
        <source>plc set password failed !</source>
        <translation>PLC设置密码失败！</translation>
    </message>
    <message>
        <source>plc set password success !</source>
        <translation>PLC设置密码成功！</translation>
    </message>
    <message>
        <source>Current plc does not support password operation !</source>
        <translation>当前PLC不支持密码操作！</translation>
    </message>
</context>
<context>
    <name>PLCPassWordVerifyOld</name>
    <message>
        <source>Tip</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>plc password verify failed !</source>
        <translation>PLC密码校验失败！</translation>
    </message>
</context>
<context>
    <name>PLCStorageOperationDlg</name>
    <message>
        <source>Cleanup PLC Storage</source>
        <translation>清除PLC存储</translation>
    </message>
    <message>
        <source>Tip</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Unscavenging options!</source>
        <translation>未选择清除选项！</translation>
    </message>
    <message>
        <source>Running, please stop running</source>
        <translation>正在运行，请先停止运行</translation>
    </message>
    <message>
        <source>Clean PLC Storage Down !</source>
        <translation>清除PLC存储完成！</translation>
    </message>
    <message>
        <source>Clean PLC Storage Faileds !</source>
        <translation>清除PLC存储失败！</translation>
    </message>
    <message>
        <source>Connect Target Path</source>
        <translation>连接目标路径</translation>
    </message>
    <message>
        <source>Connect Interface</source>
        <translation>连接接口</translation>
    </message>
    <message>
        <source>CPU Module</source>
        <translation>CPU模块</translation>
    </message>
    <message>
        <source>Connect Target</source>
        <translation>连接目标</translation>
    </message>
    <message>
        <source>PLC</source>
        <translation>PLC</translation>
    </message>
    <message>
        <source>Station Number</source>
        <translation>站号</translation>
    </message>
    <message>
        <source>Local Station</source>
        <translation>本站</translation>
    </message>
    <message>
        <source>PLC Type</source>
        <translation>PLC类型</translation>
    </message>
    <message>
        <source>Object Data</source>
        <translation>对象数据</translation>
    </message>
    <message>
        <source>PLC Storage</source>
        <translation>PLC存储</translation>
    </message>
    <message>
        <source>Programe Storage </source>
        <translation>程序存储 </translation>
    </message>
    <message>
        <source>Program Storage</source>
        <translation>程序存储</translation>
    </message>
    <message>
        <source>Byte Storage</source>
        <translation>字节存储</translation>
    </message>
    <message>
        <source>Word Storage</source>
        <translation>字存储</translation>
    </message>
    <message>
        <source>Config Storage</source>
        <translation>配置存储</translation>
    </message>
    <message>
        <source>Module Offline Config Storage</source>
        <translation>模块离线配置存储</translation>
    </message>
    <message>
        <source>Ethernet MODBUS TCP Configuration Storage</source>
        <translation>以太网MODBUS TCP配置存储</translation>
    </message>
    <message>
        <source>Serial MODBUS RTU Configuration Storage</source>
        <translation>串口MODBUS RTU配置存储</translation>
    </message>
    <message>
        <source>RS2 Free Port Configuration Storage</source>
        <translation>RS2自由口配置存储</translation>
    </message>
    <message>
        <source>Execute</source>
        <translation>执行</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
</context>
<context>
    <name>PLCTypeModifyDlg</name>
    <message>
        <source>PLC Type Modify</source>
        <translation>PLC类型修改</translation>
    </message>
    <message>
        <source>PLC type:</source>
        <translation>PLC类型：</translation>
    </message>
    <message>
        <source>Points:</source>
        <translation>点数：</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>确认</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Do you change the PLC type?
According to the change of the target PLC type:%1 , the data is modified as follows:                                            
                               
Delete the soft element setting beyond the range.
.Annotation                                
                                
Change the default value.
.Connection target                                
                                
Change the setting of the change target PLC type.
.PLC parameters                                
                                
In the program, when changing the instruction that is not supported by the target PLC type, the program will delete the instruction.                                 
Please use it with caution.                                
After you change the PLC type, confirm the program.</source>
        <translation>是否更改PLC类型？
根据目标PLC类型:%1 的变更，数据修改如下：

删除超出范围的软元件设置。
.注释

更改默认值。
.连接目标

更改为目标PLC类型的设置。
.PLC参数

程序中，目标PLC类型不支持的指令将被删除。
请谨慎使用。
更改PLC类型后，请确认程序。</translation>
    </message>
    <message>
        <source>Type Modify</source>
        <translation>类型修改</translation>
    </message>
</context>
<context>
    <name>PassInputDlg</name>
    <message>
        <source>Input password</source>
        <translation>输入密码</translation>
    </message>
    <message>
        <source>Tip</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Password can not be blank!</source>
        <translation>密码不能为空！</translation>
    </message>
</context>
<context>
    <name>PassInputDlgOld</name>
    <message>
        <source>Input password</source>
        <translation>输入密码</translation>
    </message>
</context>
<context>
    <name>ProjectTreeDock</name>
    <message>
        <source>Project</source>
        <translation type="vanished">工程</translation>
    </message>
</context>
<context>
    <name>ProjectTreeModel</name>
    <message>
        <source>extension module</source>
        <translation>扩展模块</translation>
    </message>
    <message>
        <source>BD module</source>
        <translation>BD板模块</translation>
    </message>
</context>
<context>
    <name>ProjectTreeView</name>
    <message>
        <source>SFC Block</source>
        <translation type="vanished">SFC块</translation>
    </message>
    <message>
        <source>Program</source>
        <translation type="vanished">程序</translation>
    </message>
    <message>
        <source>Symbol Table</source>
        <translation type="vanished">符号表</translation>
    </message>
    <message>
        <source>Monitor Table</source>
        <translation type="vanished">监视列表</translation>
    </message>
    <message>
        <source>CAM Table</source>
        <translation type="vanished">凸轮表</translation>
    </message>
    <message>
        <source>Axis</source>
        <translation type="vanished">轴</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>the type &quot;%1&quot; is none of BIT, WORD, DWORD and FLOAT.</source>
        <translation>类型“%1”不是 BIT、WORD、DWORD 或 FLOAT。</translation>
    </message>
    <message>
        <source>the scale &quot;%1&quot; is not one the table shows.</source>
        <translation>进制“%1”不是表格可显示的进制。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is no %2 register of this controller.</source>
        <translation>“%1”不是本控制器的 %2 寄存器。</translation>
    </message>
    <message>
        <source>the value &quot;%1&quot; does not fit the %2 register %3.</source>
        <translation>值“%1”不适合 %2 寄存器 %3。</translation>
    </message>
    <message>
        <source>The programs %1 become one SFC program MAIN. Change the project type?</source>
        <translation>程序 %1 将合并为一个 SFC 程序 MAIN。是否修改工程类型？</translation>
    </message>
    <message>
        <source>Warning: the comment of %1 is longer than 16 bytes: the controller keeps its first 16 bytes when the annotations are written.</source>
        <translation>警告：%1 的注释超过 16 字节：写入注释时控制器只保存其前 16 字节。</translation>
    </message>
    <message>
        <source>The file %1 could not be read.</source>
        <translation>无法读取文件%1。</translation>
    </message>
    <message>
        <source>These lines of %1 do not hold the %2 fields of a row and were skipped: %3.</source>
        <translation>%1 的以下行不含一行的 %2 个字段，已跳过：%3。</translation>
    </message>
    <message>
        <source>These lines of %1 hold a text the table refuses typed and were skipped:</source>
        <translation>%1 的以下行含有表格在输入时会拒绝的内容，已跳过：</translation>
    </message>
    <message>
        <source>Line %1: the %2 &quot;%3&quot; is invalid.</source>
        <translation>第 %1 行：%2“%3”无效。</translation>
    </message>
    <message>
        <source>Basic settings</source>
        <translation>基本设置</translation>
    </message>
    <message>
        <source>Unit conversion</source>
        <translation>单位换算</translation>
    </message>
    <message>
        <source>param settings</source>
        <translation>参数设置</translation>
    </message>
    <message>
        <source>axis number</source>
        <translation>轴号</translation>
    </message>
    <message>
        <source>axis type</source>
        <translation>轴类型</translation>
    </message>
    <message>
        <source>bus servo axis</source>
        <translation>总线伺服轴</translation>
    </message>
    <message>
        <source>bus encoder axis</source>
        <translation>总线编码器轴</translation>
    </message>
    <message>
        <source>local pulse axis</source>
        <translation>本地脉冲轴</translation>
    </message>
    <message>
        <source>local encoder axis</source>
        <translation>本地编码器轴</translation>
    </message>
    <message>
        <source>input</source>
        <translation>输入</translation>
    </message>
    <message>
        <source>encoder</source>
        <translation>编码器</translation>
    </message>
    <message>
        <source>output</source>
        <translation>输出</translation>
    </message>
    <message>
        <source>pulse</source>
        <translation>脉冲</translation>
    </message>
    <message>
        <source>pulse popularity</source>
        <translation>脉冲极性</translation>
    </message>
    <message>
        <source>pulse direction</source>
        <translation>脉冲方向</translation>
    </message>
    <message>
        <source>pulse dir popularity</source>
        <translation>方向极性</translation>
    </message>
    <message>
        <source>option</source>
        <translation>选项</translation>
    </message>
    <message>
        <source>virtual mode</source>
        <translation>虚拟模式</translation>
    </message>
    <message>
        <source>auto mapping</source>
        <translation>自动映射</translation>
    </message>
    <message>
        <source>no reversal</source>
        <translation>不反转</translation>
    </message>
    <message>
        <source>reversal</source>
        <translation>反转</translation>
    </message>
    <message>
        <source>reverse direction</source>
        <translation>方向反转</translation>
    </message>
    <message>
        <source>pulse per circle</source>
        <translation>每圈脉冲数</translation>
    </message>
    <message>
        <source>distance per circle</source>
        <translation>每圈移动量</translation>
    </message>
    <message>
        <source>speed reducer</source>
        <translation>减速机</translation>
    </message>
    <message>
        <source>enable</source>
        <translation>启用</translation>
    </message>
    <message>
        <source>disable</source>
        <translation>禁用</translation>
    </message>
    <message>
        <source>motor factor</source>
        <translation>电机侧齿数</translation>
    </message>
    <message>
        <source>workpiece factor</source>
        <translation>工件侧齿数</translation>
    </message>
    <message>
        <source>unassigned</source>
        <translation>未分配</translation>
    </message>
    <message>
        <source>group number</source>
        <translation>轴组号</translation>
    </message>
    <message>
        <source>X axis</source>
        <translation>X轴</translation>
    </message>
    <message>
        <source>Y axis</source>
        <translation>Y轴</translation>
    </message>
    <message>
        <source>Z axis</source>
        <translation>Z轴</translation>
    </message>
    <message>
        <source>auxil axis</source>
        <translation>辅助轴</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>BD Board Info</source>
        <translation>BD板信息</translation>
    </message>
    <message>
        <source>PLC Forced Clearance</source>
        <translation>PLC强制清除</translation>
    </message>
    <message>
        <source>Element Name</source>
        <translation>元件名</translation>
    </message>
    <message>
        <source>Program Block</source>
        <translation>程序块</translation>
    </message>
    <message>
        <source>Context</source>
        <translation>上下文</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>位置</translation>
    </message>
    <message>
        <source>Soft components</source>
        <translation>软元件</translation>
    </message>
    <message>
        <source>Byte Usage</source>
        <translation>字使用</translation>
    </message>
    <message>
        <source>Bit Usage</source>
        <translation>位使用</translation>
    </message>
    <message>
        <source>BYTE</source>
        <translation>字</translation>
    </message>
    <message>
        <source>BIT</source>
        <translation>位</translation>
    </message>
    <message>
        <source>Row</source>
        <translation>行</translation>
    </message>
    <message>
        <source>Column</source>
        <translation>列</translation>
    </message>
    <message>
        <source>Network</source>
        <translation>网络</translation>
    </message>
    <message>
        <source>Project Type Modify</source>
        <translation>工程类型修改</translation>
    </message>
    <message>
        <source>Millimeter</source>
        <translation>毫米</translation>
    </message>
    <message>
        <source>Degree</source>
        <translation>度</translation>
    </message>
    <message>
        <source>Inch</source>
        <translation>英寸</translation>
    </message>
    <message>
        <source>Negate</source>
        <translation>取反</translation>
    </message>
    <message>
        <source>Exprot CAM data</source>
        <translation>导出凸轮数据</translation>
    </message>
    <message>
        <source>warnning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Failed to open the file !</source>
        <translation>打开文件失败 !</translation>
    </message>
    <message>
        <source>Incorrect contents of imported files !</source>
        <translation>导入文件的内容不正确 !</translation>
    </message>
    <message>
        <source>Compiling programs ...</source>
        <translation>正在编译程序 ...</translation>
    </message>
    <message>
        <source>Compile cancelled .</source>
        <translation>编译已取消 .</translation>
    </message>
    <message>
        <source>Delete %1?
 Attention, this operation can not undo </source>
        <translation>删除 %1？
 注意，此操作不能撤销 </translation>
    </message>
    <message>
        <source>Rename Block</source>
        <translation>重命名块</translation>
    </message>
    <message>
        <source>Interrupt Property</source>
        <translation>中断属性</translation>
    </message>
    <message>
        <source>Local </source>
        <translation>本地</translation>
    </message>
    <message>
        <source>Node:</source>
        <translation>节点:</translation>
    </message>
    <message>
        <source>Real axis</source>
        <translation>实轴</translation>
    </message>
    <message>
        <source>Imaginary axis</source>
        <translation>虚轴</translation>
    </message>
    <message>
        <source>Maximum number of Axis</source>
        <translation>轴数量已达上限</translation>
    </message>
    <message>
        <source>Maximum number of local axis</source>
        <translation>本地轴数量已达上限</translation>
    </message>
    <message>
        <source>Maximum number of remote axis</source>
        <translation>远程轴数量已达上限</translation>
    </message>
    <message>
        <source>Remote </source>
        <translation>远程</translation>
    </message>
    <message>
        <source>Maximum number of component monitoring tables</source>
        <translation>元件监控表数量已达上限</translation>
    </message>
    <message>
        <source>Maximum number of symbol tables</source>
        <translation>符号表数量已达上限</translation>
    </message>
    <message>
        <source>Maximum number of CAM tables</source>
        <translation>凸轮表数量已达上限</translation>
    </message>
    <message>
        <source>MonitorTable</source>
        <translation>监控表</translation>
    </message>
    <message>
        <source>Cannot delete all symbol tables !</source>
        <translation>不能删除全部符号表！</translation>
    </message>
    <message>
        <source>Remove table</source>
        <translation>删除表</translation>
    </message>
    <message>
        <source>Are you sure to delete this table ?</source>
        <translation>确定要删除此表吗？</translation>
    </message>
    <message>
        <source>Input new table name</source>
        <translation>输入新的表名</translation>
    </message>
    <message>
        <source>Warning:</source>
        <translation>警告：</translation>
    </message>
    <message>
        <source>The duplicated source file name is missing. 
Please duplicate it again.</source>
        <translation>复制的源文件名不存在。
请重新复制。</translation>
    </message>
    <message>
        <source>Can not rename the main program !</source>
        <translation>不能重命名主程序！</translation>
    </message>
    <message>
        <source>Input new program name</source>
        <translation>输入新的程序名</translation>
    </message>
    <message>
        <source>Input new function block name</source>
        <translation>输入新的功能块名</translation>
    </message>
    <message>
        <source>Insert Subroutine</source>
        <translation>插入子程序</translation>
    </message>
    <message>
        <source>Insert Interrupt</source>
        <translation>插入中断程序</translation>
    </message>
    <message>
        <source>Insert Extension</source>
        <translation>插入扩展程序</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>导入</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>导出</translation>
    </message>
    <message>
        <source>Export Machine Code</source>
        <translation>导出机器码</translation>
    </message>
    <message>
        <source>Insert Symbol Table</source>
        <translation>插入符号表</translation>
    </message>
    <message>
        <source>Insert Monitor Table</source>
        <translation>插入监视表</translation>
    </message>
    <message>
        <source>Multiple Import</source>
        <translation>批量导入</translation>
    </message>
    <message>
        <source>All Export</source>
        <translation>全部导出</translation>
    </message>
    <message>
        <source>Data Block Import</source>
        <translation>数据块导入</translation>
    </message>
    <message>
        <source>Data Block Export</source>
        <translation>数据块导出</translation>
    </message>
    <message>
        <source>Insert CAM Table</source>
        <translation>插入凸轮表</translation>
    </message>
    <message>
        <source>Add Local Axis</source>
        <translation>添加本地轴</translation>
    </message>
    <message>
        <source>Add Remote Axis</source>
        <translation>添加远程轴</translation>
    </message>
    <message>
        <source>Restore Defaults</source>
        <translation>恢复默认</translation>
    </message>
    <message>
        <source>Add Axis</source>
        <translation>添加轴</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>重命名</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Import Node</source>
        <translation>导入节点</translation>
    </message>
    <message>
        <source>Export Node</source>
        <translation>导出节点</translation>
    </message>
    <message>
        <source>Export Curve</source>
        <translation>导出曲线</translation>
    </message>
    <message>
        <source>Insert Function Block</source>
        <translation>插入功能块</translation>
    </message>
    <message>
        <source>Remove Extension</source>
        <translation>删除扩展程序</translation>
    </message>
    <message>
        <source>Resource Usage Table</source>
        <translation>资源使用表</translation>
    </message>
    <message>
        <source>New Block</source>
        <translation>新建块</translation>
    </message>
    <message>
        <source>Open Block List</source>
        <translation>打开块列表</translation>
    </message>
    <message>
        <source>Tip:</source>
        <translation>提示：</translation>
    </message>
    <message>
        <source>Maximum number of subroutine program</source>
        <translation>子程序数量已达上限</translation>
    </message>
    <message>
        <source>Maximum number of interrupt program</source>
        <translation>中断程序数量已达上限</translation>
    </message>
    <message>
        <source>Maximum number of extension</source>
        <translation>扩展程序数量已达上限</translation>
    </message>
    <message>
        <source>Maximum number of function block</source>
        <translation>功能块数量已达上限</translation>
    </message>
    <message>
        <source>Can not delete the main program !</source>
        <translation>不能删除主程序！</translation>
    </message>
    <message>
        <source>Remove program</source>
        <translation>删除程序</translation>
    </message>
    <message>
        <source>Are you sure to delete this program ?</source>
        <translation>确定要删除此程序吗？</translation>
    </message>
    <message>
        <source>Are you sure to delete this extension and its programs ?</source>
        <translation>确定要删除此扩展程序及其下的程序吗？</translation>
    </message>
    <message>
        <source>------------ Tolvex : Project(%1) Convert message ------------</source>
        <translation>------------ Tolvex : 工程(%1) 转换信息 ------------</translation>
    </message>
    <message>
        <source>Start conversion...</source>
        <translation>开始转换...</translation>
    </message>
    <message>
        <source>Convert succeed .</source>
        <translation>转换成功 .</translation>
    </message>
    <message>
        <source>Convert failed .</source>
        <translation>转换失败 .</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>File</source>
        <translation>文件</translation>
    </message>
    <message>
        <source>New Project</source>
        <translation>新建工程</translation>
    </message>
    <message>
        <source>Open Project</source>
        <translation>打开工程</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Recent Opened Projects</source>
        <translation>最近打开的工程</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Project Save As</source>
        <translation>工程另存为</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>退出</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>清除</translation>
    </message>
    <message>
        <source>Row [%1] column [%2] error:</source>
        <translation>第[%1]行第[%2]列错误：</translation>
    </message>
    <message>
        <source>Row [%1] cloumn [%2] error</source>
        <translation>第[%1]行第[%2]列错误</translation>
    </message>
    <message>
        <source>instruction %1 cannot be linked With Generatrix</source>
        <translation>指令 %1 不能与母线相连</translation>
    </message>
    <message>
        <source>Link Without Generatrix</source>
        <translation>未与母线相连</translation>
    </message>
    <message>
        <source>Row [%1] column [%2] error</source>
        <translation>第[%1]行第[%2]列错误</translation>
    </message>
    <message>
        <source>Ladder diagram switch failure</source>
        <translation>梯形图转换失败</translation>
    </message>
    <message>
        <source>Row [%1] cloumn [%2] error:%3 instruction can not be multipled with others</source>
        <translation>第[%1]行第[%2]列错误：%3 指令不能与其他指令并联</translation>
    </message>
    <message>
        <source>%1 has nothing after it: an output instruction (such as OUT, or TRAN in a transition) is missing</source>
        <translation>%1 之后没有指令：缺少输出指令（如 OUT，转移条件中为 TRAN）</translation>
    </message>
    <message>
        <source>Row [%1] error, Without output instruction</source>
        <translation>第[%1]行错误，缺少输出指令</translation>
    </message>
    <message>
        <source>The ins convert failed, Logical error</source>
        <translation>指令转换失败，逻辑错误</translation>
    </message>
    <message>
        <source>convert Error, The ins %1 pro is NULL</source>
        <translation>转换错误，指令 %1 的属性为空</translation>
    </message>
    <message>
        <source>convert Error, The ins %1 error</source>
        <translation>转换错误，指令 %1 错误</translation>
    </message>
    <message>
        <source>convert Error, The ins MPS is error</source>
        <translation>转换错误，MPS 指令错误</translation>
    </message>
    <message>
        <source>convert Error, The ins MPP is mismatching</source>
        <translation>转换错误，MPP 指令不匹配</translation>
    </message>
    <message>
        <source>convert Error, The ins MRD is mismatching</source>
        <translation>转换错误，MRD 指令不匹配</translation>
    </message>
    <message>
        <source>The ins MPP/MPS is mismatching</source>
        <translation>MPP/MPS 指令不匹配</translation>
    </message>
    <message>
        <source>convert Error, The ins %1 pro attribute error</source>
        <translation>转换错误，指令 %1 的属性错误</translation>
    </message>
    <message>
        <source>convert Error, createInstruction ins failed</source>
        <translation>转换错误，创建指令失败</translation>
    </message>
    <message>
        <source>convert Error, createInstruction ins failed, max length</source>
        <translation>转换错误，创建指令失败，超出最大长度</translation>
    </message>
    <message>
        <source>Convert Error, too many AND type instructions, ladder diagram supports 32 columns at most, %1.</source>
        <translation>转换错误，AND 类指令过多，梯形图最多支持 32 列，%1。</translation>
    </message>
    <message>
        <source>Network Note</source>
        <translation>网络注释</translation>
    </message>
    <message>
        <source>%1_1</source>
        <translation>%1_1</translation>
    </message>
    <message>
        <source>SymbolTable</source>
        <translation>符号表</translation>
    </message>
    <message>
        <source>GlobalSymbol</source>
        <translation>全局符号表</translation>
    </message>
    <message>
        <source>this position can not be insterted</source>
        <translation>此位置不能插入</translation>
    </message>
    <message>
        <source>This position cannot be inserted into this instruction, and it is beyond the boundary.</source>
        <translation>此位置不能插入该指令，超出边界。</translation>
    </message>
    <message>
        <source>instruction can not be insterted after out/application instruction</source>
        <translation>输出/应用指令之后不能插入指令</translation>
    </message>
    <message>
        <source>out/application instruction can not be insterted before other instruction</source>
        <translation>输出/应用指令不能插入在其他指令之前</translation>
    </message>
    <message>
        <source>This instruction is only be insterted in column 1</source>
        <translation>该指令只能插入在第1列</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source> Exceeding maximum column limit!The maximum number of columns is 32 columns!</source>
        <translation> 超出最大列数限制！最大列数为32列！</translation>
    </message>
    <message>
        <source>No program in program library !</source>
        <translation>程序库中没有程序！</translation>
    </message>
    <message>
        <source>Input Instruction Error</source>
        <translation>输入指令错误</translation>
    </message>
    <message>
        <source>It&apos;s an unusable instruction.</source>
        <translation>这是一条不可用的指令。</translation>
    </message>
    <message>
        <source>NetWork Line can not be delete, Please delete all network</source>
        <translation>网络行不能删除，请删除整个网络</translation>
    </message>
    <message>
        <source>This request exceeds the maximum number of 
columns allowed in the network !</source>
        <translation>该操作超出网络允许的
最大列数！</translation>
    </message>
    <message>
        <source>The Count of networks cannot be more than 200!</source>
        <translation>网络数不能超过200！</translation>
    </message>
    <message>
        <source>this position can not be insterted a vertical line</source>
        <translation>此位置不能插入竖线</translation>
    </message>
    <message>
        <source>This instruction has not a element can edit notes!</source>
        <translation>该指令没有可编辑注释的软元件！</translation>
    </message>
    <message>
        <source>Property</source>
        <translation>属性</translation>
    </message>
    <message>
        <source>Unrealized</source>
        <translation>未实现</translation>
    </message>
    <message>
        <source>Sorry, this function has not been implemented yet!</source>
        <translation>抱歉，该功能尚未实现！</translation>
    </message>
    <message>
        <source>No instructions checked!</source>
        <translation>未选中指令！</translation>
    </message>
    <message>
        <source>Network%1</source>
        <translation>网络%1</translation>
    </message>
    <message>
        <source>Tip</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>The instruction is not correct!</source>
        <translation>指令不正确！</translation>
    </message>
    <message>
        <source>Edit Instruction</source>
        <translation>编辑指令</translation>
    </message>
    <message>
        <source>Soft component</source>
        <translation>软元件</translation>
    </message>
    <message>
        <source>Application Instruction</source>
        <translation>应用指令</translation>
    </message>
    <message>
        <source>Instruction</source>
        <translation>指令</translation>
    </message>
    <message>
        <source>Subroutine</source>
        <translation>子程序</translation>
    </message>
    <message>
        <source>Pulse Mode</source>
        <translation>脉冲方式</translation>
    </message>
    <message>
        <source>Program Library</source>
        <translation>程序库</translation>
    </message>
    <message>
        <source>Data name</source>
        <translation>数据名</translation>
    </message>
    <message>
        <source>Block type</source>
        <translation>块类型</translation>
    </message>
    <message>
        <source>Language type</source>
        <translation>语言类型</translation>
    </message>
    <message>
        <source>Comment</source>
        <translation>注释</translation>
    </message>
    <message>
        <source>Element Note</source>
        <translation>元件注释</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>注释</translation>
    </message>
    <message>
        <source>Reg value write</source>
        <translation type="vanished">寄存器值写入</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>编辑</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>撤销</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>恢复</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>剪切</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>复制</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>粘贴</translation>
    </message>
    <message>
        <source>Del</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>SelectAll</source>
        <translation>全选</translation>
    </message>
    <message>
        <source>Insert Row</source>
        <translation>插入行</translation>
    </message>
    <message>
        <source>Delete Row</source>
        <translation>删除行</translation>
    </message>
    <message>
        <source>Insert Column</source>
        <translation>插入列</translation>
    </message>
    <message>
        <source>Delete Column</source>
        <translation>删除列</translation>
    </message>
    <message>
        <source>Add NetWork</source>
        <translation>添加网络</translation>
    </message>
    <message>
        <source>Add NetWork Down</source>
        <translation>向下添加网络</translation>
    </message>
    <message>
        <source>Delete NetWork</source>
        <translation>删除网络</translation>
    </message>
    <message>
        <source>Edit NetWork Annotation</source>
        <translation>编辑网络注释</translation>
    </message>
    <message>
        <source>Edit Component Annotation</source>
        <translation>编辑元件注释</translation>
    </message>
    <message>
        <source>Edit Component Symbol</source>
        <translation>编辑元件符号</translation>
    </message>
    <message>
        <source>Find</source>
        <translation>查找</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>替换</translation>
    </message>
    <message>
        <source>Goto</source>
        <translation>跳转</translation>
    </message>
    <message>
        <source>Insert Model</source>
        <translation>插入模块</translation>
    </message>
    <message>
        <source>Project Manage</source>
        <translation>工程管理</translation>
    </message>
    <message>
        <source>New Features</source>
        <translation>新功能</translation>
    </message>
    <message>
        <source>Symbol Table</source>
        <translation>符号表</translation>
    </message>
    <message>
        <source>Component Monitoring Table</source>
        <translation>元件监控表</translation>
    </message>
    <message>
        <source>Batch Monitoring Tables</source>
        <translation>批量监控表</translation>
    </message>
    <message>
        <source>Cross Reference Table</source>
        <translation>交叉引用表</translation>
    </message>
    <message>
        <source>System Parameter</source>
        <translation>系统参数</translation>
    </message>
    <message>
        <source>Data Block</source>
        <translation>数据块</translation>
    </message>
    <message>
        <source>E-CAM Chart</source>
        <translation>电子凸轮表</translation>
    </message>
    <message>
        <source>Axis config</source>
        <translation>轴配置</translation>
    </message>
    <message>
        <source>Module Config</source>
        <translation>模块配置</translation>
    </message>
    <message>
        <source>EtherCat Config</source>
        <translation>EtherCat配置</translation>
    </message>
    <message>
        <source>Communication Config</source>
        <translation>通讯配置</translation>
    </message>
    <message>
        <source>Ethernet Config</source>
        <translation>以太网配置</translation>
    </message>
    <message>
        <source> Config</source>
        <translation>配置</translation>
    </message>
    <message>
        <source>IP Config</source>
        <translation>IP配置</translation>
    </message>
    <message>
        <source>Ethernet TCP Config</source>
        <translation>以太网TCP配置</translation>
    </message>
    <message>
        <source>MotContSymbol</source>
        <translation>运动控制符号表</translation>
    </message>
    <message>
        <source>Function Block</source>
        <translation>功能块</translation>
    </message>
    <message>
        <source>Batch Monitoring</source>
        <translation>批量监控</translation>
    </message>
    <message>
        <source>Question</source>
        <translation>询问</translation>
    </message>
    <message>
        <source>There is no P value available, P value crossed!</source>
        <translation>没有可用的P值，P值越界！</translation>
    </message>
    <message>
        <source>LIB file ## %1 ## load failed .</source>
        <translation>LIB文件 ## %1 ## 加载失败 。</translation>
    </message>
    <message>
        <source>The function blocks %1 of the SFC project cannot be linked for this PLC model: only the RZ50 series carries them .</source>
        <translation>SFC工程的功能块 %1 无法为此PLC型号链接：只有RZ50系列可承载功能块 .</translation>
    </message>
    <message>
        <source>circle</source>
        <translation>循环</translation>
    </message>
    <message>
        <source>trigger</source>
        <translation>触发</translation>
    </message>
    <message>
        <source>Coil readout</source>
        <translation>线圈读取</translation>
    </message>
    <message>
        <source>Input readout</source>
        <translation>输入读取</translation>
    </message>
    <message>
        <source>Keep register readout</source>
        <translation>保持寄存器读取</translation>
    </message>
    <message>
        <source>Input register readout</source>
        <translation>输入寄存器读取</translation>
    </message>
    <message>
        <source>Single coil writing</source>
        <translation>单线圈写入</translation>
    </message>
    <message>
        <source>Single register write</source>
        <translation>单寄存器写入</translation>
    </message>
    <message>
        <source>Batch coil writing</source>
        <translation>批量线圈写入</translation>
    </message>
    <message>
        <source>Batch Register Writing</source>
        <translation>批量寄存器写入</translation>
    </message>
    <message>
        <source>ROM length error !</source>
        <translation>ROM长度错误！</translation>
    </message>
    <message>
        <source>ROM head check error !</source>
        <translation>ROM头校验错误！</translation>
    </message>
    <message>
        <source>ROM data check error !</source>
        <translation>ROM数据校验错误！</translation>
    </message>
    <message>
        <source>ROM size greater than 900K !</source>
        <translation>ROM大小超过900K！</translation>
    </message>
    <message>
        <source>Ladder Diagram</source>
        <translation>梯形图</translation>
    </message>
    <message>
        <source>Normal Open</source>
        <translation>常开</translation>
    </message>
    <message>
        <source>Normal Close</source>
        <translation>常闭</translation>
    </message>
    <message>
        <source>Pulse</source>
        <translation>上升沿</translation>
    </message>
    <message>
        <source>Fall</source>
        <translation>下降沿</translation>
    </message>
    <message>
        <source>Outpue</source>
        <translation>输出</translation>
    </message>
    <message>
        <source>Set</source>
        <translation>置位</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>复位</translation>
    </message>
    <message>
        <source>Recombination</source>
        <translation>应用指令</translation>
    </message>
    <message>
        <source>Sub Program</source>
        <translation>子程序</translation>
    </message>
    <message>
        <source>Horizontal Line</source>
        <translation>横线</translation>
    </message>
    <message>
        <source>Result Pulse</source>
        <translation>运算结果上升沿</translation>
    </message>
    <message>
        <source>Result Fall</source>
        <translation>运算结果下降沿</translation>
    </message>
    <message>
        <source>Inversion</source>
        <translation>取反</translation>
    </message>
    <message>
        <source>Vertical Line</source>
        <translation>竖线</translation>
    </message>
    <message>
        <source>Remove Vertical Line</source>
        <translation>删除竖线</translation>
    </message>
    <message>
        <source>Delete Instruction</source>
        <translation>删除指令</translation>
    </message>
    <message>
        <source>View</source>
        <translation>视图</translation>
    </message>
    <message>
        <source>Ladder</source>
        <translation>梯形图</translation>
    </message>
    <message>
        <source>Instruction List</source>
        <translation>指令表</translation>
    </message>
    <message>
        <source>Toolbar</source>
        <translation>工具栏</translation>
    </message>
    <message>
        <source>Show/Hide Windows</source>
        <translation>显示/隐藏窗口</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Read Program</source>
        <comment>读取程序</comment>
        <translation>读取程序</translation>
    </message>
    <message>
        <source>Write Program</source>
        <comment>写入程序</comment>
        <translation>写入程序</translation>
    </message>
    <message>
        <source>Verify</source>
        <translation>校验</translation>
    </message>
    <message>
        <source>Verify</source>
        <comment>校验</comment>
        <translation>校验</translation>
    </message>
    <message>
        <source>Last Verify Result</source>
        <comment>最近一次的校验结果</comment>
        <translation>最近一次的校验结果</translation>
    </message>
    <message>
        <source>Compile All</source>
        <comment>全部编译</comment>
        <translation>全部编译</translation>
    </message>
    <message>
        <source>Compile</source>
        <comment>编译</comment>
        <translation>编译</translation>
    </message>
    <message>
        <source>Run</source>
        <comment>运行</comment>
        <translation>运行</translation>
    </message>
    <message>
        <source>Stop</source>
        <comment>停止</comment>
        <translation>停止</translation>
    </message>
    <message>
        <source>Online Modification</source>
        <comment>在线修改模式</comment>
        <translation>在线修改模式</translation>
    </message>
    <message>
        <source>Cleanup PLC Storage</source>
        <comment>PLC存储器清除</comment>
        <translation>PLC存储器清除</translation>
    </message>
    <message>
        <source>PLC Forced Clearance</source>
        <comment>PLC强制清除</comment>
        <translation>PLC强制清除</translation>
    </message>
    <message>
        <source>PLC Set Time</source>
        <comment>PLC时间设置</comment>
        <translation>PLC时间设置</translation>
    </message>
    <message>
        <source>Look Message</source>
        <comment>查看信息</comment>
        <translation>查看信息</translation>
    </message>
    <message>
        <source>Warm start</source>
        <comment>暖启动</comment>
        <translation>暖启动</translation>
    </message>
    <message>
        <source>BD Board Info</source>
        <comment>BD板信息</comment>
        <translation>BD板信息</translation>
    </message>
    <message>
        <source>Upgrade PLC</source>
        <translation>PLC升级</translation>
    </message>
    <message>
        <source>PLC Password Setup</source>
        <translation>PLC密码设置</translation>
    </message>
    <message>
        <source>Login/Modify</source>
        <comment>登录/设定</comment>
        <translation>登录/设定</translation>
    </message>
    <message>
        <source>Clear</source>
        <comment>取消密码</comment>
        <translation>取消密码</translation>
    </message>
    <message>
        <source>Tool</source>
        <translation>工具</translation>
    </message>
    <message>
        <source>Setting</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>Option</source>
        <translation>选项</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>帮助</translation>
    </message>
    <message>
        <source>Check Update</source>
        <translation>检查更新</translation>
    </message>
    <message>
        <source>About</source>
        <translation>关于</translation>
    </message>
    <message>
        <source>Debug</source>
        <translation>调试</translation>
    </message>
    <message>
        <source>Monitoring</source>
        <comment>监视</comment>
        <translation>监视</translation>
    </message>
    <message>
        <source>Monitoring Write</source>
        <comment>监控写入</comment>
        <translation>监控写入</translation>
    </message>
    <message>
        <source>Sequence Monitoring</source>
        <comment>时序监控图</comment>
        <translation>时序监控图</translation>
    </message>
    <message>
        <source>Transport Control Trajectory</source>
        <comment>运控轨迹图</comment>
        <translation>运控轨迹图</translation>
    </message>
    <message>
        <source>Fault Diagnosis</source>
        <comment>故障判断</comment>
        <translation>故障判断</translation>
    </message>
    <message>
        <source>Change current value</source>
        <comment>更改当前值</comment>
        <translation>更改当前值</translation>
    </message>
    <message>
        <source>Fast Monitor Table</source>
        <comment>快速监视列表</comment>
        <translation>快速监视列表</translation>
    </message>
    <message>
        <source>Simulating</source>
        <comment>离线模拟</comment>
        <translation>离线模拟</translation>
    </message>
    <message>
        <source>Stand Toolbar</source>
        <translation>标准工具栏</translation>
    </message>
    <message>
        <source>Edit Toolbar</source>
        <translation>编辑工具栏</translation>
    </message>
    <message>
        <source>Debug Toolbar</source>
        <translation>调试工具栏</translation>
    </message>
    <message>
        <source>Fast Monitor Table</source>
        <translation>快速监视列表</translation>
    </message>
    <message>
        <source>Fault Diagnosis</source>
        <translation>故障判断</translation>
    </message>
    <message>
        <source>Monitoring</source>
        <translation>监视</translation>
    </message>
    <message>
        <source>Monitoring Write</source>
        <translation>监控写入</translation>
    </message>
    <message>
        <source>Sequence Monitoring</source>
        <translation>时序监控图</translation>
    </message>
    <message>
        <source>Transport Control Trajectory</source>
        <translation>运控轨迹图</translation>
    </message>
    <message>
        <source>Change current value</source>
        <translation>更改当前值</translation>
    </message>
    <message>
        <source>Simulating</source>
        <translation>离线模拟</translation>
    </message>
    <message>
        <source>Tool Toolbar</source>
        <translation>工具工具栏</translation>
    </message>
    <message>
        <source>PLC Toolbar</source>
        <translation>PLC工具栏</translation>
    </message>
    <message>
        <source>Read Program</source>
        <translation>读取程序</translation>
    </message>
    <message>
        <source>Write Program</source>
        <translation>写入程序</translation>
    </message>
    <message>
        <source>Compile All</source>
        <translation>全部编译</translation>
    </message>
    <message>
        <source>Compile</source>
        <translation>编译</translation>
    </message>
    <message>
        <source>SFC Toolbar</source>
        <translation>SFC工具栏</translation>
    </message>
    <message>
        <source>Ladder Toolbar</source>
        <translation>梯形图工具栏</translation>
    </message>
    <message>
        <source>Programe library</source>
        <translation>程序库</translation>
    </message>
    <message>
        <source>There are encrypted registers, Read and write operations are prohibited. The encryption software components are as follows:</source>
        <translation>存在加密寄存器，禁止读写操作。加密的软元件如下：</translation>
    </message>
    <message>
        <source>To read and write, clear the password first.</source>
        <translation>如需读写，请先清除密码。</translation>
    </message>
    <message>
        <source>Protect Type</source>
        <translation>保护类型</translation>
    </message>
    <message>
        <source>16 Bit</source>
        <translation>16位</translation>
    </message>
    <message>
        <source>Password Input</source>
        <translation>密码输入</translation>
    </message>
    <message>
        <source>Input Passwd</source>
        <translation>输入密码</translation>
    </message>
    <message>
        <source>Confirm Passwd</source>
        <translation>确认密码</translation>
    </message>
    <message>
        <source>Password Login/Modify</source>
        <translation>密码登录/修改</translation>
    </message>
    <message>
        <source>Program library is full. 
For RZC7, max count is %1. 
For RZC9, max count is %2.</source>
        <translation>程序库已满。
RZC7最大数量为%1。
RZC9最大数量为%2。</translation>
    </message>
    <message>
        <source>The file is too large.</source>
        <translation>文件太大。</translation>
    </message>
    <message>
        <source>These files could not be copied:</source>
        <translation>以下文件无法复制：</translation>
    </message>
    <message>
        <source>Start compile...</source>
        <translation>开始编译...</translation>
    </message>
    <message>
        <source>------------ Tolvex : Project(%1) Compile message ------------</source>
        <translation>------------ Tolvex : 工程(%1) 编译信息 ------------</translation>
    </message>
    <message>
        <source>Compile succeed .</source>
        <translation>编译成功 .</translation>
    </message>
    <message>
        <source>Compile failed .</source>
        <translation>编译失败 .</translation>
    </message>
    <message>
        <source>Perform the Run operations?</source>
        <translation>是否执行运行操作?</translation>
    </message>
    <message>
        <source>Perform the Stop operations?</source>
        <translation>是否执行停止操作?</translation>
    </message>
    <message>
        <source>------------ Tolvex : Project(%1) DownLoad message ------------</source>
        <translation>------------ Tolvex : 工程(%1) 下载信息 ------------</translation>
    </message>
    <message>
        <source>Download succeed .</source>
        <translation>下载成功 .</translation>
    </message>
    <message>
        <source>Download failed .</source>
        <translation>下载失败 .</translation>
    </message>
    <message>
        <source>Start download...</source>
        <translation>开始下载...</translation>
    </message>
    <message>
        <source>After Set Ip Restart PLC...</source>
        <translation>设置IP后重启PLC...</translation>
    </message>
    <message>
        <source>------------ Tolvex : Project(%1) Export Program Machine Code message ------------</source>
        <translation>------------ Tolvex : 工程(%1) 导出程序机器码信息 ------------</translation>
    </message>
    <message>
        <source>Export Program Machine Code</source>
        <translation>导出程序机器码</translation>
    </message>
    <message>
        <source>Export succeed .</source>
        <translation>导出成功 .</translation>
    </message>
    <message>
        <source>Export failed .</source>
        <translation>导出失败 .</translation>
    </message>
    <message>
        <source>Upload failed .</source>
        <translation>上载失败 .</translation>
    </message>
    <message>
        <source>Upload succeed .</source>
        <translation>上载成功 .</translation>
    </message>
    <message>
        <source>The PLC does not mark extension programs: %1 compared as part of the main program .</source>
        <translation>PLC 不标记扩展程序: %1 作为主程序的一部分进行了比较 .</translation>
    </message>
    <message>
        <source>The PLC does not mark extension programs: %1 found behind its main program and kept as the project&apos;s .</source>
        <translation>PLC 不标记扩展程序: 在其主程序之后找到了 %1, 并作为工程的扩展程序保留 .</translation>
    </message>
    <message>
        <source>Warning: the PLC does not mark extension programs, and its main program does not end with %1: MAIN takes all the PLC holds, and the project keeps %1 as it was; check MAIN before the next PLC Write .</source>
        <translation>警告: PLC 不标记扩展程序, 且其主程序不以 %1 结尾: MAIN 接收 PLC 中的全部内容, 工程保留原有的 %1; 下次 PLC 写入前请检查 MAIN .</translation>
    </message>
    <message>
        <source>------------ Tolvex : Project(%1) UpLoad message ------------</source>
        <translation>------------ Tolvex : 工程(%1) 上载信息 ------------</translation>
    </message>
    <message>
        <source>Start upload...</source>
        <translation>开始上载...</translation>
    </message>
    <message>
        <source>fit</source>
        <translation>一致</translation>
    </message>
    <message>
        <source>inconformity</source>
        <translation>不一致</translation>
    </message>
    <message>
        <source>Clock register has been encrypted.</source>
        <translation>时钟寄存器已加密。</translation>
    </message>
    <message>
        <source>ROM read failed !</source>
        <translation>ROM读取失败 !</translation>
    </message>
    <message>
        <source>PLC Programma Write</source>
        <translation>PLC程序写入</translation>
    </message>
    <message>
        <source>PLC Type Modify</source>
        <translation>PLC类型修改</translation>
    </message>
    <message>
        <source>Add to program library</source>
        <translation>添加到程序库</translation>
    </message>
    <message>
        <source>Import to program library</source>
        <translation>导入到程序库</translation>
    </message>
    <message>
        <source>Export from program library</source>
        <translation>从程序库导出</translation>
    </message>
    <message>
        <source>Symbol</source>
        <translation>符号</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>地址</translation>
    </message>
    <message>
        <source>Notes</source>
        <translation>注释</translation>
    </message>
    <message>
        <source>RegisterName</source>
        <translation>寄存器名称</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>类型</translation>
    </message>
    <message>
        <source>Hex</source>
        <translation>十六进制</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>值</translation>
    </message>
    <message>
        <source>Reg Name</source>
        <translation>寄存器名</translation>
    </message>
    <message>
        <source>Scale</source>
        <translation>比例</translation>
    </message>
    <message>
        <source>PLCType:</source>
        <translation>PLC类型:</translation>
    </message>
    <message>
        <source>projectName:</source>
        <translation>工程名称:</translation>
    </message>
    <message>
        <source>writeTime:</source>
        <translation>写入时间:</translation>
    </message>
    <message>
        <source>TableType:</source>
        <translation>表类型:</translation>
    </message>
    <message>
        <source>The file is larger than %1 MB.</source>
        <translation>文件大于%1 MB。</translation>
    </message>
    <message>
        <source>The file holds %1 rows; a table takes at most %2.</source>
        <translation>文件有%1行；一个表最多容纳%2行。</translation>
    </message>
    <message>
        <source>Soft Component Input</source>
        <translation>软元件输入</translation>
    </message>
    <message>
        <source>Soft Component:</source>
        <translation>软元件：</translation>
    </message>
    <message>
        <source>Rang</source>
        <translation>范围</translation>
    </message>
    <message>
        <source>All</source>
        <translation>全部</translation>
    </message>
    <message>
        <source>Soft Component Value</source>
        <translation>软元件值</translation>
    </message>
    <message>
        <source>Decimal</source>
        <translation>十进制</translation>
    </message>
    <message>
        <source>Hexadecimal</source>
        <translation>十六进制</translation>
    </message>
    <message>
        <source>Batch set the set soft component values
in all imported soft components.</source>
        <translation>在所有导入的软元件中
批量设置软元件值。</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>确认</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>No soft components selected !</source>
        <translation>未选择软元件！</translation>
    </message>
    <message>
        <source>Invalid starting address !</source>
        <translation>起始地址无效！</translation>
    </message>
    <message>
        <source>Invalid ending address !</source>
        <translation>结束地址无效！</translation>
    </message>
    <message>
        <source>Invalid address !</source>
        <translation>地址无效！</translation>
    </message>
    <message>
        <source>Address out of range !</source>
        <translation>地址超出范围！</translation>
    </message>
    <message>
        <source>Invalid soft components value !</source>
        <translation>软元件值无效！</translation>
    </message>
    <message>
        <source>Batch settings value</source>
        <translation>批量设置值</translation>
    </message>
    <message>
        <source>Setting mode</source>
        <translation>设置模式</translation>
    </message>
    <message>
        <source>Basic value : </source>
        <translation>基础值 : </translation>
    </message>
    <message>
        <source>Copy type</source>
        <translation>复制方式</translation>
    </message>
    <message>
        <source>Equation type</source>
        <translation>等式方式</translation>
    </message>
    <message>
        <source>DEC</source>
        <translation>十进制</translation>
    </message>
    <message>
        <source>HEX</source>
        <translation>十六进制</translation>
    </message>
    <message>
        <source>The equation set is incorrect !</source>
        <translation>设置的等式不正确！</translation>
    </message>
    <message>
        <source>The value set is incorrect !</source>
        <translation>设置的值不正确！</translation>
    </message>
    <message>
        <source>Set Project Password</source>
        <translation>设置工程密码</translation>
    </message>
    <message>
        <source>Clear Project Password</source>
        <translation>清除工程密码</translation>
    </message>
    <message>
        <source>Please enter a password to prevent unauthorized persons from viewing or changing the program.After the setting is successful, please save and close and reopen the project for it to take effect.</source>
        <translation>请输入密码，以防止他人查看或修改程序。设置成功后，请保存并关闭工程，重新打开后生效。</translation>
    </message>
    <message>
        <source>Password:</source>
        <translation>密码:</translation>
    </message>
    <message>
        <source>Verification:</source>
        <translation>确认密码:</translation>
    </message>
    <message>
        <source>Enter Project Password</source>
        <translation>输入工程密码</translation>
    </message>
    <message>
        <source>This project is password protected. To continue opening this project file, please provide a password.</source>
        <translation>此工程受密码保护。如需继续打开此工程文件，请输入密码。</translation>
    </message>
    <message>
        <source>This project is password protected. To continue clearing the project file password, please provide the old password.After the clearing is successful, please save and close the project and reopen the project for it to take effect.</source>
        <translation>此工程受密码保护。如需继续清除工程文件密码，请输入原密码。清除成功后，请保存并关闭工程，重新打开后生效。</translation>
    </message>
    <message>
        <source>Password cannot be empty !</source>
        <translation>密码不能为空！</translation>
    </message>
    <message>
        <source>Incorrect password verification !</source>
        <translation>两次输入的密码不一致！</translation>
    </message>
    <message>
        <source>Incorrect password !</source>
        <translation>密码错误！</translation>
    </message>
    <message>
        <source>Set Extension Password</source>
        <translation>设置扩展密码</translation>
    </message>
    <message>
        <source>Please enter the password to prevent the viewing and modification of the current extension block.</source>
        <translation>请输入密码，以防止他人查看和修改当前扩展块。</translation>
    </message>
    <message>
        <source>Enter Extension Password</source>
        <translation>输入扩展密码</translation>
    </message>
    <message>
        <source>This extension block has been password protected, please verify the current extension password if you want to continue.</source>
        <translation>此扩展块受密码保护，如需继续，请验证当前扩展密码。</translation>
    </message>
    <message>
        <source>This extension program block is protected by a password. If you want to clear the password, please enter the extension program password for verification first.</source>
        <translation>此扩展程序块受密码保护。如需清除密码，请先输入扩展程序密码进行验证。</translation>
    </message>
    <message>
        <source>Password Clear</source>
        <translation>清除密码</translation>
    </message>
    <message>
        <source>No engineering password!</source>
        <translation>没有工程密码！</translation>
    </message>
    <message>
        <source>Password cleared successfully.</source>
        <translation>密码清除成功。</translation>
    </message>
    <message>
        <source>LookMessage</source>
        <translation>查看信息</translation>
    </message>
    <message>
        <source>PLC Type:</source>
        <translation>PLC型号:</translation>
    </message>
    <message>
        <source>Points:</source>
        <translation>点数:</translation>
    </message>
    <message>
        <source>X Input:</source>
        <translation>X输入:</translation>
    </message>
    <message>
        <source>Y Output:</source>
        <translation>Y输出:</translation>
    </message>
    <message>
        <source>System Version:</source>
        <translation>系统版本:</translation>
    </message>
    <message>
        <source>Memory Capacity:</source>
        <translation>存储容量:</translation>
    </message>
    <message>
        <source>TF Card Size:</source>
        <translation>TF卡容量:</translation>
    </message>
    <message>
        <source>Company:</source>
        <translation>公司:</translation>
    </message>
    <message>
        <source>Series:</source>
        <translation>系列:</translation>
    </message>
    <message>
        <source>Warnning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Read Failed.</source>
        <translation>读取失败。</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>版本</translation>
    </message>
    <message>
        <source>Detailed</source>
        <translation>详细信息</translation>
    </message>
    <message>
        <source>IO expansion board</source>
        <translation>IO扩展板</translation>
    </message>
    <message>
        <source>Analog expansion plate</source>
        <translation>模拟量扩展板</translation>
    </message>
    <message>
        <source>CAN expansion board</source>
        <translation>CAN扩展板</translation>
    </message>
    <message>
        <source>SPI expansion board</source>
        <translation>SPI扩展板</translation>
    </message>
    <message>
        <source>Communication extension board</source>
        <translation>通讯扩展板</translation>
    </message>
    <message>
        <source>Update ROM</source>
        <translation>更新ROM</translation>
    </message>
    <message>
        <source>File type</source>
        <translation>文件类型</translation>
    </message>
    <message>
        <source>Rom download time</source>
        <translation>ROM下载时间</translation>
    </message>
    <message>
        <source>Rom maded time</source>
        <translation>ROM生成时间</translation>
    </message>
    <message>
        <source>Version information</source>
        <translation>版本信息</translation>
    </message>
    <message>
        <source>Memory type</source>
        <translation>存储器类型</translation>
    </message>
    <message>
        <source>Rom length</source>
        <translation>ROM长度</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>下载</translation>
    </message>
    <message>
        <source>The ROM type and PLC type do not match. 
Do you want to continue downloading ?</source>
        <translation>ROM类型与PLC类型不匹配。
是否继续下载？</translation>
    </message>
    <message>
        <source>ROM version number is lower than PLC version number. 
Do you want to continue downloading ?</source>
        <translation>ROM版本号低于PLC版本号。
是否继续下载？</translation>
    </message>
    <message>
        <source>Start downloading ROM !</source>
        <translation>开始下载ROM！</translation>
    </message>
    <message>
        <source>PLC restart, please wait...</source>
        <translation>PLC重启中，请稍候...</translation>
    </message>
    <message>
        <source>ROM download complete !</source>
        <translation>ROM下载完成！</translation>
    </message>
    <message>
        <source>Restart PLC now ? The new ROM will not take 
effect until the PLC is restarted .</source>
        <translation>现在重启PLC吗？新的ROM在PLC
重启之后才会生效。</translation>
    </message>
    <message>
        <source>Cancel restart !</source>
        <translation>取消重启！</translation>
    </message>
    <message>
        <source>Download rom failed !</source>
        <translation>下载ROM失败！</translation>
    </message>
    <message>
        <source>Restart failed !</source>
        <translation>重启失败！</translation>
    </message>
    <message>
        <source>PLC is rebooting, please reconnect later.</source>
        <translation>PLC正在重启，请稍后重新连接。</translation>
    </message>
    <message>
        <source>Monitor</source>
        <translation>监听</translation>
    </message>
    <message>
        <source>This function can be used when the PLC is abnormal or cannot be restarted.</source>
        <translation>PLC异常或无法重启时可使用此功能。</translation>
    </message>
    <message>
        <source>Start monitoring.</source>
        <translation>开始监听。</translation>
    </message>
    <message>
        <source>Please Wait ...</source>
        <translation>请稍候...</translation>
    </message>
    <message>
        <source>PLC forced clearance ok !</source>
        <translation>PLC强制清除成功！</translation>
    </message>
    <message>
        <source>PLC forced clearance failed !</source>
        <translation>PLC强制清除失败！</translation>
    </message>
    <message>
        <source>Edit Addr</source>
        <translation>编辑地址</translation>
    </message>
    <message>
        <source>Reg Name:</source>
        <translation>寄存器名:</translation>
    </message>
    <message>
        <source>Type:</source>
        <translation>类型:</translation>
    </message>
    <message>
        <source>Color:</source>
        <translation>颜色:</translation>
    </message>
    <message>
        <source>The input reg can not be empty !</source>
        <translation>输入的寄存器不能为空！</translation>
    </message>
    <message>
        <source>The input reg is invalid !</source>
        <translation>输入的寄存器无效！</translation>
    </message>
    <message>
        <source>Oscilloscope display type</source>
        <translation>示波器显示类型</translation>
    </message>
    <message>
        <source>Axis rang setting</source>
        <translation>坐标轴范围设置</translation>
    </message>
    <message>
        <source>X axis min:</source>
        <translation>X轴最小值:</translation>
    </message>
    <message>
        <source>X axis max:</source>
        <translation>X轴最大值:</translation>
    </message>
    <message>
        <source>Y axis min:</source>
        <translation>Y轴最小值:</translation>
    </message>
    <message>
        <source>Y axis max:</source>
        <translation>Y轴最大值:</translation>
    </message>
    <message>
        <source>Ruler setting</source>
        <translation>标尺设置</translation>
    </message>
    <message>
        <source>Ruler1 time</source>
        <translation>标尺1时间</translation>
    </message>
    <message>
        <source>Ruler2 time</source>
        <translation>标尺2时间</translation>
    </message>
    <message>
        <source>Ruler D-value</source>
        <translation>标尺差值</translation>
    </message>
    <message>
        <source>Config: </source>
        <translation>配置: </translation>
    </message>
    <message>
        <source>Add</source>
        <translation>添加</translation>
    </message>
    <message>
        <source>Axis variable</source>
        <translation>轴变量</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>颜色</translation>
    </message>
    <message>
        <source>Ruler1</source>
        <translation>标尺1</translation>
    </message>
    <message>
        <source>Ruler2</source>
        <translation>标尺2</translation>
    </message>
    <message>
        <source>D-value</source>
        <translation>差值</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>开始</translation>
    </message>
    <message>
        <source>Restore view</source>
        <translation>恢复视图</translation>
    </message>
    <message>
        <source>Time interval(ms): </source>
        <translation>时间间隔(ms): </translation>
    </message>
    <message>
        <source>Scale(multiple): </source>
        <translation>缩放(倍数): </translation>
    </message>
    <message>
        <source>The table holds 20 channels at most.</source>
        <translation>表格最多容纳20个通道。</translation>
    </message>
    <message>
        <source>Excel file</source>
        <translation>Excel文件</translation>
    </message>
    <message>
        <source>Oscilloscope</source>
        <translation>示波器</translation>
    </message>
    <message>
        <source>Files (*.csv)</source>
        <translation>文件 (*.csv)</translation>
    </message>
    <message>
        <source>CAM ID:</source>
        <translation>凸轮ID：</translation>
    </message>
    <message>
        <source>Master Axis</source>
        <translation>主轴</translation>
    </message>
    <message>
        <source>Min:</source>
        <translation>最小值：</translation>
    </message>
    <message>
        <source>Max:</source>
        <translation>最大值：</translation>
    </message>
    <message>
        <source>Pitch</source>
        <translation>间距</translation>
    </message>
    <message>
        <source>Slave Axis</source>
        <translation>从轴</translation>
    </message>
    <message>
        <source>Initial data</source>
        <translation>初始数据</translation>
    </message>
    <message>
        <source>second</source>
        <translation>秒</translation>
    </message>
    <message>
        <source>Initial velocity</source>
        <translation>初始速度</translation>
    </message>
    <message>
        <source>Initial Acceleration</source>
        <translation>初始加速度</translation>
    </message>
    <message>
        <source>CAM Cycle Time</source>
        <translation>凸轮周期</translation>
    </message>
    <message>
        <source>Line</source>
        <translation>直线</translation>
    </message>
    <message>
        <source>Three Multi-Order</source>
        <translation>三次多项式</translation>
    </message>
    <message>
        <source>Five Multi-Order</source>
        <translation>五次多项式</translation>
    </message>
    <message>
        <source>M-Pos</source>
        <translation>主轴位置</translation>
    </message>
    <message>
        <source>S-Pos</source>
        <translation>从轴位置</translation>
    </message>
    <message>
        <source>Speed</source>
        <translation>速度</translation>
    </message>
    <message>
        <source>Acceleration</source>
        <translation>加速度</translation>
    </message>
    <message>
        <source>Section</source>
        <translation>区间</translation>
    </message>
    <message>
        <source>The maximum number of cam key nodes is 128 !</source>
        <translation>凸轮关键点最多 128 个！</translation>
    </message>
    <message>
        <source>There is no room for a dwell line here: its end at %1 would not lie before the next key node at %2.</source>
        <translation>此处没有空间添加停留线：其终点 %1 不在下一个关键点 %2 之前。</translation>
    </message>
    <message>
        <source>Starting and ending points cannot be deleted !</source>
        <translation>起点和终点不能删除！</translation>
    </message>
    <message>
        <source>Passing forward</source>
        <translation>正向通过</translation>
    </message>
    <message>
        <source>Reverse</source>
        <translation>反向</translation>
    </message>
    <message>
        <source>Spindle position</source>
        <translation>主轴位置</translation>
    </message>
    <message>
        <source>PointTable</source>
        <translation>关键点表</translation>
    </message>
    <message>
        <source>TappetTable</source>
        <translation>挺杆表</translation>
    </message>
    <message>
        <source>Add Point</source>
        <translation>添加点</translation>
    </message>
    <message>
        <source>Add Line</source>
        <translation>添加直线</translation>
    </message>
    <message>
        <source>Add Tappet</source>
        <translation>添加挺杆</translation>
    </message>
    <message>
        <source>Slave position</source>
        <translation>从轴位置</translation>
    </message>
    <message>
        <source>%1 Property</source>
        <translation>%1 属性</translation>
    </message>
    <message>
        <source>The maximum number of cam tappet is 128 !</source>
        <translation>凸轮挺杆最多 128 个！</translation>
    </message>
    <message>
        <source>Detail</source>
        <translation>详细信息</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Sampling time (D%1)</source>
        <translation>采样时间 (D%1)</translation>
    </message>
    <message>
        <source>Action direction (D%1)</source>
        <translation>动作方向 (D%1)</translation>
    </message>
    <message>
        <source>Input filter constant (D%1)</source>
        <translation>输入滤波常数 (D%1)</translation>
    </message>
    <message>
        <source>Proportional gain (D%1)</source>
        <translation>比例增益 (D%1)</translation>
    </message>
    <message>
        <source>Integral gain (D%1)</source>
        <translation>积分增益 (D%1)</translation>
    </message>
    <message>
        <source>Integral time (D%1)</source>
        <translation>积分时间 (D%1)</translation>
    </message>
    <message>
        <source>Differential gain (D%1)</source>
        <translation>微分增益 (D%1)</translation>
    </message>
    <message>
        <source>Differential time (D%1)</source>
        <translation>微分时间 (D%1)</translation>
    </message>
    <message>
        <source>Bias dead zone (D%1)</source>
        <translation>偏差死区 (D%1)</translation>
    </message>
    <message>
        <source>Input change (side) alarm (D%1)</source>
        <translation>输入变化量(增侧)报警 (D%1)</translation>
    </message>
    <message>
        <source>Input change (side reduction) alarm (D%1)</source>
        <translation>输入变化量(减侧)报警 (D%1)</translation>
    </message>
    <message>
        <source>Output change (side) alarm (D%1)</source>
        <translation>输出变化量(增侧)报警 (D%1)</translation>
    </message>
    <message>
        <source>Output change (side reduction) alarm (D%1)</source>
        <translation>输出变化量(减侧)报警 (D%1)</translation>
    </message>
    <message>
        <source>Output upper limit setting value (D%1)</source>
        <translation>输出上限设定值 (D%1)</translation>
    </message>
    <message>
        <source>Output lower limit setting value (D%1)</source>
        <translation>输出下限设定值 (D%1)</translation>
    </message>
    <message>
        <source>Integral upper limit (D%1)</source>
        <translation>积分上限 (D%1)</translation>
    </message>
    <message>
        <source>Integral lower limit (D%1)</source>
        <translation>积分下限 (D%1)</translation>
    </message>
    <message>
        <source>Set range 1~32767[ms], but it needs to be greater than the PLC scan cycle</source>
        <translation>设定范围 1~32767[ms]，但需大于PLC扫描周期</translation>
    </message>
    <message>
        <source>0~99[%], 0 = No input filter</source>
        <translation>0~99[%]，0 = 无输入滤波</translation>
    </message>
    <message>
        <source>0~32767, 0 = No effect</source>
        <translation>0~32767，0 = 无效</translation>
    </message>
    <message>
        <source>Positive action</source>
        <translation>正动作</translation>
    </message>
    <message>
        <source>Counter action</source>
        <translation>逆动作</translation>
    </message>
    <message>
        <source>Ineffectiveness of input change alarm</source>
        <translation>输入变化量报警无效</translation>
    </message>
    <message>
        <source>Input change quantity alarm effective</source>
        <translation>输入变化量报警有效</translation>
    </message>
    <message>
        <source>Ineffectiveness of output change alarm</source>
        <translation>输出变化量报警无效</translation>
    </message>
    <message>
        <source>Output change quantity alarm effective</source>
        <translation>输出变化量报警有效</translation>
    </message>
    <message>
        <source>Self setting no action</source>
        <translation>自整定不动作</translation>
    </message>
    <message>
        <source>Execution self-tuning</source>
        <translation>执行自整定</translation>
    </message>
    <message>
        <source>The upper and lower set of the output value is invalid</source>
        <translation>输出值上下限设定无效</translation>
    </message>
    <message>
        <source>The upper and lower limits of the output value are set to be valid</source>
        <translation>输出值上下限设定有效</translation>
    </message>
    <message>
        <source>Incremental mode</source>
        <translation>增量模式</translation>
    </message>
    <message>
        <source>Location mode</source>
        <translation>位置模式</translation>
    </message>
    <message>
        <source>Temperature mode </source>
        <translation>温度模式 </translation>
    </message>
    <message>
        <source>PID instructions setting</source>
        <translation>PID指令设置</translation>
    </message>
    <message>
        <source>PID Trigger condition</source>
        <translation>PID触发条件</translation>
    </message>
    <message>
        <source>Target Value D</source>
        <translation>目标值 D</translation>
    </message>
    <message>
        <source>Current Value D</source>
        <translation>测定值 D</translation>
    </message>
    <message>
        <source>Configure D</source>
        <translation>参数 D</translation>
    </message>
    <message>
        <source>Out Value D</source>
        <translation>输出值 D</translation>
    </message>
    <message>
        <source>PID configure setting</source>
        <translation>PID参数设置</translation>
    </message>
    <message>
        <source>Configure Setting Condition</source>
        <translation>参数设置条件</translation>
    </message>
    <message>
        <source>No integral</source>
        <translation>无积分</translation>
    </message>
    <message>
        <source>Undifferentiated</source>
        <translation>无微分</translation>
    </message>
    <message>
        <source>Direction of movement</source>
        <translation>运动方向</translation>
    </message>
    <message>
        <source>Positive direction</source>
        <translation>正方向</translation>
    </message>
    <message>
        <source>Minimum displacement direction</source>
        <translation>最短距离方向</translation>
    </message>
    <message>
        <source>Negative direction</source>
        <translation>负方向</translation>
    </message>
    <message>
        <source>Current direction</source>
        <translation>当前方向</translation>
    </message>
    <message>
        <source>Origin regression direction</source>
        <translation>原点回归方向</translation>
    </message>
    <message>
        <source>Specifies that the origin regression is positive (for rotation axis only)</source>
        <translation>指定原点回归为正方向（仅用于旋转轴）</translation>
    </message>
    <message>
        <source>Specifies that the origin regression is reversed (used only as an axis of rotation)</source>
        <translation>指定原点回归为反方向（仅用于旋转轴）</translation>
    </message>
    <message>
        <source>When the instruction is in effect, if the origin signal is false, the motion direction is mcpositivedirection, otherwise it is mcnegativedirection</source>
        <translation>指令生效时，若原点信号为假，运动方向为mcpositivedirection，否则为mcnegativedirection</translation>
    </message>
    <message>
        <source>Contrary to mchomeswitchpositive</source>
        <translation>与mchomeswitchpositive相反</translation>
    </message>
    <message>
        <source>Instruction buffering mode</source>
        <translation>指令缓冲模式</translation>
    </message>
    <message>
        <source>Interrupt mode</source>
        <translation>中断模式</translation>
    </message>
    <message>
        <source>Buffer mode</source>
        <translation>缓冲模式</translation>
    </message>
    <message>
        <source>The minimum speed of continuous interpolation mode is too high</source>
        <translation>连续插补模式：以较低速度过渡</translation>
    </message>
    <message>
        <source>Excessive speed in the last segment of continuous interpolation mode</source>
        <translation>连续插补模式：以前一段速度过渡</translation>
    </message>
    <message>
        <source>A period of over speed in continuous interpolation mode</source>
        <translation>连续插补模式：以后一段速度过渡</translation>
    </message>
    <message>
        <source>The maximum speed of continuous interpolation mode is too high</source>
        <translation>连续插补模式：以较高速度过渡</translation>
    </message>
    <message>
        <source>Switch mode</source>
        <translation>开关模式</translation>
    </message>
    <message>
        <source>Rising edge effective</source>
        <translation>上升沿有效</translation>
    </message>
    <message>
        <source>Falling edge effective</source>
        <translation>下降沿有效</translation>
    </message>
    <message>
        <source>Data source</source>
        <translation>数据来源</translation>
    </message>
    <message>
        <source>Setting value</source>
        <translation>设定值</translation>
    </message>
    <message>
        <source>Actual value</source>
        <translation>实际值</translation>
    </message>
    <message>
        <source>Arc mode</source>
        <translation>圆弧模式</translation>
    </message>
    <message>
        <source>Any point on the circle</source>
        <translation>圆上任意点</translation>
    </message>
    <message>
        <source>Center mode</source>
        <translation>圆心模式</translation>
    </message>
    <message>
        <source>Radius mode</source>
        <translation>半径模式</translation>
    </message>
    <message>
        <source>Clockwise or anticlockwise</source>
        <translation>顺时针或逆时针</translation>
    </message>
    <message>
        <source>Forward circle</source>
        <translation>顺时针圆弧</translation>
    </message>
    <message>
        <source>Inverse circle</source>
        <translation>逆时针圆弧</translation>
    </message>
    <message>
        <source>Over interpolation transition mode</source>
        <translation>插补过渡模式</translation>
    </message>
    <message>
        <source>Do not use circular arcs transition</source>
        <translation>不使用圆弧过渡</translation>
    </message>
    <message>
        <source>Use circular arcs transition</source>
        <translation>使用圆弧过渡</translation>
    </message>
    <message>
        <source>Trigger pattern</source>
        <translation>触发方式</translation>
    </message>
    <message>
        <source>Rising edge trigger</source>
        <translation>上升沿触发</translation>
    </message>
    <message>
        <source>Falling edge trigger</source>
        <translation>下降沿触发</translation>
    </message>
    <message>
        <source>Move type</source>
        <translation>运动类型</translation>
    </message>
    <message>
        <source>Straight line</source>
        <translation>直线</translation>
    </message>
    <message>
        <source>Circular arc</source>
        <translation>圆弧</translation>
    </message>
    <message>
        <source>Move mode</source>
        <translation>运动模式</translation>
    </message>
    <message>
        <source>Absolute</source>
        <translation>绝对</translation>
    </message>
    <message>
        <source>Relative</source>
        <translation>相对</translation>
    </message>
    <message>
        <source>Coord system</source>
        <translation>坐标系</translation>
    </message>
    <message>
        <source>Remote axis</source>
        <translation>远程轴</translation>
    </message>
    <message>
        <source>The RZ60 has at most 32 axes, axis1-axis8 is the loacal axis, and axis9-axis32 is the remote axis</source>
        <translation>RZ60最多32个轴，axis1-axis8为本地轴，axis9-axis32为远程轴</translation>
    </message>
    <message>
        <source>The rz52 / RZ50 has at most 8 axes, axis1-axis4 is the real axis, and axis5-axis8 is the virtual axis</source>
        <translation>RZ52/RZ50最多8个轴，axis1-axis4为实轴，axis5-axis8为虚轴</translation>
    </message>
    <message>
        <source>The RZ60 has up to 16 shaft groups</source>
        <translation>RZ60最多16个轴组</translation>
    </message>
    <message>
        <source>The rz52 / RZ50 has up to 4 shaft groups</source>
        <translation>RZ52/RZ50最多4个轴组</translation>
    </message>
    <message>
        <source>Motion Control Instruction</source>
        <translation>运动控制指令</translation>
    </message>
    <message>
        <source>%1 must not be 0.</source>
        <translation>%1 不能为 0。</translation>
    </message>
    <message>
        <source>Chase Shear Wizard</source>
        <translation>追剪向导</translation>
    </message>
    <message>
        <source>Flying Shear Wizard</source>
        <translation>飞剪向导</translation>
    </message>
    <message>
        <source>Axis mindset setting</source>
        <translation>轴类型设置</translation>
    </message>
    <message>
        <source>Axis style settings</source>
        <translation>轴样式设置</translation>
    </message>
    <message>
        <source>Linear axis</source>
        <translation>直线轴</translation>
    </message>
    <message>
        <source>Rotation axis</source>
        <translation>旋转轴</translation>
    </message>
    <message>
        <source>Number of pulses required for one revolution of electric machinery</source>
        <translation>电机旋转一周所需脉冲数</translation>
    </message>
    <message>
        <source>Moving distance of electric machinery rotating for one circle</source>
        <translation>电机旋转一周的移动距离</translation>
    </message>
    <message>
        <source>Maximum shaft speed setting</source>
        <translation>最大轴速度设定</translation>
    </message>
    <message>
        <source>Maximum acceleration setting</source>
        <translation>最大加速度设定</translation>
    </message>
    <message>
        <source>Maximum deceleration setting</source>
        <translation>最大减速度设定</translation>
    </message>
    <message>
        <source>Maximum canadian plus speed seting</source>
        <translation>最大加加速度设定</translation>
    </message>
    <message>
        <source>Acceleration and deceleration mode selection</source>
        <translation>加减速模式选择</translation>
    </message>
    <message>
        <source>T Mode</source>
        <translation>T型模式</translation>
    </message>
    <message>
        <source>S Mode</source>
        <translation>S型模式</translation>
    </message>
    <message>
        <source>Maximum position setting of rotation axis</source>
        <translation>旋转轴最大位置设定</translation>
    </message>
    <message>
        <source>Minimum position setting of rotation axis</source>
        <translation>旋转轴最小位置设定</translation>
    </message>
    <message>
        <source>Axis forward limit sign</source>
        <translation>轴正向限位信号</translation>
    </message>
    <message>
        <source>Axis reverse limit sign</source>
        <translation>轴反向限位信号</translation>
    </message>
    <message>
        <source>Axis forward limit reversal</source>
        <translation>轴正向限位信号取反</translation>
    </message>
    <message>
        <source>Axis reverse limit reversal</source>
        <translation>轴反向限位信号取反</translation>
    </message>
    <message>
        <source>Axis origin signal / reference signal reversal</source>
        <translation>轴原点信号/参考信号取反</translation>
    </message>
    <message>
        <source>Axis near point signal / dog signal reversal</source>
        <translation>轴近点信号/DOG信号取反</translation>
    </message>
    <message>
        <source>Origin regression model</source>
        <translation>原点回归模式</translation>
    </message>
    <message>
        <source>The first velocity of origin regression</source>
        <translation>原点回归第一速度</translation>
    </message>
    <message>
        <source>The second velocity of origin regression</source>
        <translation>原点回归第二速度</translation>
    </message>
    <message>
        <source>Origin return acceleration</source>
        <translation>原点回归加速度</translation>
    </message>
    <message>
        <source>Origin encoder value</source>
        <translation>原点编码器值</translation>
    </message>
    <message>
        <source>Target position arrival signal</source>
        <translation>目标位置到达信号</translation>
    </message>
    <message>
        <source>Invalid</source>
        <translation>无效</translation>
    </message>
    <message>
        <source>Valid</source>
        <translation>有效</translation>
    </message>
    <message>
        <source>Parameter description</source>
        <translation>参数描述</translation>
    </message>
    <message>
        <source>Set value</source>
        <translation>设定值</translation>
    </message>
    <message>
        <source>Unit</source>
        <translation>单位</translation>
    </message>
    <message>
        <source>Initial value</source>
        <translation>初始值</translation>
    </message>
    <message>
        <source>Minimum value</source>
        <translation>最小值</translation>
    </message>
    <message>
        <source>Maximum value</source>
        <translation>最大值</translation>
    </message>
    <message>
        <source>Row %1 value is invalid</source>
        <translation>第%1行的值无效</translation>
    </message>
    <message>
        <source>Remarks</source>
        <translation>备注</translation>
    </message>
    <message>
        <source>Device Range</source>
        <translation>软元件范围</translation>
    </message>
    <message>
        <source>Please select the entire row before deleting</source>
        <translation>请先选中整行再删除</translation>
    </message>
    <message>
        <source>The resource usage table could not be saved in %1.</source>
        <translation>资源使用表无法保存到 %1。</translation>
    </message>
    <message>
        <source>Newly added</source>
        <translation>新增</translation>
    </message>
    <message>
        <source>Insert</source>
        <translation>插入</translation>
    </message>
    <message>
        <source>Move upward</source>
        <translation>上移</translation>
    </message>
    <message>
        <source>Move down</source>
        <translation>下移</translation>
    </message>
    <message>
        <source>Invalid input !</source>
        <translation>输入无效！</translation>
    </message>
    <message>
        <source>No %1 and No %2, Different slave stations cannot 
use the same trigger element !</source>
        <translation>第%1行和第%2行，不同的从站不能
使用同一个触发元件！</translation>
    </message>
    <message>
        <source>No %1: the %2 "%3" is invalid.</source>
        <translation>第%1行：%2“%3”无效。</translation>
    </message>
    <message>
        <source>ModbusRTU Config</source>
        <translation>ModbusRTU配置</translation>
    </message>
    <message>
        <source>Device Name</source>
        <translation>设备名称</translation>
    </message>
    <message>
        <source>Agreement</source>
        <translation>协议</translation>
    </message>
    <message>
        <source>Slave station No</source>
        <translation>从站号</translation>
    </message>
    <message>
        <source>Communication mode</source>
        <translation>通讯方式</translation>
    </message>
    <message>
        <source>function</source>
        <translation>功能</translation>
    </message>
    <message>
        <source>Trigger condition</source>
        <translation>触发条件</translation>
    </message>
    <message>
        <source>Slave register address</source>
        <translation>从站寄存器地址</translation>
    </message>
    <message>
        <source>Data Length</source>
        <translation>数据长度</translation>
    </message>
    <message>
        <source>Host Buffer Address</source>
        <translation>主站缓冲地址</translation>
    </message>
    <message>
        <source>The maximum number of config is 100.</source>
        <translation>配置最多为100条。</translation>
    </message>
    <message>
        <source>The maximum number of different slave station numbers is 32.</source>
        <translation>不同从站号最多为32个。</translation>
    </message>
    <message>
        <source>COM MobusRTU Data</source>
        <translation>COM ModbusRTU数据</translation>
    </message>
    <message>
        <source>The file %1 could not be written.</source>
        <translation>无法写入文件 %1。</translation>
    </message>
    <message>
        <source>The configuration of COM%1 is imported, which does not 
match the current configuration. Do you want to continue
importing ?</source>
        <translation>导入的是COM%1的配置，与当前配置
不匹配。是否继续
导入？</translation>
    </message>
    <message>
        <source>ModbusTcp Config</source>
        <translation>ModbusTcp配置</translation>
    </message>
    <message>
        <source>Slave IP Address</source>
        <translation>从站IP地址</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>端口</translation>
    </message>
    <message>
        <source>Station number</source>
        <translation>站号</translation>
    </message>
    <message>
        <source>Number of protocol</source>
        <translation>协议连接数</translation>
    </message>
    <message>
        <source>Master station number</source>
        <translation>主站数</translation>
    </message>
    <message>
        <source>Slave station number</source>
        <translation>从站数</translation>
    </message>
    <message>
        <source>Monitor number</source>
        <translation>监控数</translation>
    </message>
    <message>
        <source>Freeport number</source>
        <translation>自由口数</translation>
    </message>
    <message>
        <source>The maximum number of master stations is 8.</source>
        <translation>主站最多为8个。</translation>
    </message>
    <message>
        <source>The number of %1 connections is greater than 8!</source>
        <translation>%1 的连接数大于8！</translation>
    </message>
    <message>
        <source>The number of connections of the master station is more than 8</source>
        <translation>主站连接数超过8</translation>
    </message>
    <message>
        <source>The master station number is error !</source>
        <translation>主站数错误！</translation>
    </message>
    <message>
        <source>The maximum number of connections is 8 !</source>
        <translation>连接数最多为8！</translation>
    </message>
    <message>
        <source>If the number of monitoring connections is 0, Ethernet 
will not be able to upload, download and monitor. Are 
you sure?</source>
        <translation>如果监控连接数为0，以太网
将无法上传、下载和监控。
确定吗？</translation>
    </message>
    <message>
        <source>About Tolvex</source>
        <translation>关于 Tolvex</translation>
    </message>
    <message>
        <source>Copyright (C) The Tolvex developers</source>
        <translation>版权所有 (C) Tolvex 开发者</translation>
    </message>
    <message>
        <source>Warning: this program is protected by copyright law. Copying or passing it on without permission is prohibited.</source>
        <translation>警告：本程序受版权法保护，未经许可禁止复制或传播。</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>常规</translation>
    </message>
    <message>
        <source>Program editor</source>
        <translation>程序编辑器</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>语言</translation>
    </message>
    <message>
        <source>Chinese</source>
        <translation>中文</translation>
    </message>
    <message>
        <source>Font</source>
        <translation>字体</translation>
    </message>
    <message>
        <source>Font Type</source>
        <translation>字体类型</translation>
    </message>
    <message>
        <source>Font Style</source>
        <translation>字形</translation>
    </message>
    <message>
        <source>Font Size</source>
        <translation>字号</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>预览</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>尺寸</translation>
    </message>
    <message>
        <source>Width:</source>
        <translation>宽度：</translation>
    </message>
    <message>
        <source>Height:</source>
        <translation>高度：</translation>
    </message>
    <message>
        <source>Program Font</source>
        <translation>程序字体</translation>
    </message>
    <message>
        <source>Notes Font</source>
        <translation>注释字体</translation>
    </message>
    <message>
        <source>It is not a CAM node file.</source>
        <translation>这不是凸轮节点文件。</translation>
    </message>
    <message>
        <source>The file %1 is larger than %2 KB: it is not a CAM node file.</source>
        <translation>文件 %1 大于 %2 KB：它不是凸轮节点文件。</translation>
    </message>
    <message>
        <source>Line %1: </source>
        <translation>第 %1 行：</translation>
    </message>
</context>
<context>
    <name>SFCBlockListTable</name>
    <message>
        <source>Block List</source>
        <translation>块列表</translation>
    </message>
    <message>
        <source>No.</source>
        <translation>编号</translation>
    </message>
    <message>
        <source>Data name</source>
        <translation>数据名称</translation>
    </message>
    <message>
        <source>Block type</source>
        <translation>块类型</translation>
    </message>
    <message>
        <source>Comment</source>
        <translation>注释</translation>
    </message>
</context>
<context>
    <name>projectTypeModifyDlg</name>
    <message>
        <source>Project Type Modify</source>
        <translation>工程类型修改</translation>
    </message>
    <message>
        <source>Change from ladder language to SFC language</source>
        <translation>从梯形图语言转换为SFC语言</translation>
    </message>
    <message>
        <source>Change from SFC language to ladder language</source>
        <translation>从SFC语言转换为梯形图语言</translation>
    </message>
    <message>
        <source>Modify Type</source>
        <translation>修改类型</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
</context>
<context>
    <name>SFCSymbolInputDlg</name>
    <message>
        <source>SFC symbol input</source>
        <translation>SFC符号输入</translation>
    </message>
    <message>
        <source>Graphic symbols</source>
        <translation>图形符号</translation>
    </message>
    <message>
        <source>Notes</source>
        <translation>注释</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>The number of input is empty</source>
        <translation>输入的编号为空</translation>
    </message>
    <message>
        <source>The TR block number is too big(&gt;511)</source>
        <translation>TR编号过大(&gt;511)</translation>
    </message>
    <message>
        <source>The Step block number is too big(&gt;999)</source>
        <translation>步编号过大(&gt;999)</translation>
    </message>
    <message>
        <source>The number is too big(&gt;%1)</source>
        <translation>编号过大(&gt;%1)</translation>
    </message>
    <message>
        <source>The number is too small(&lt;1)</source>
        <translation>编号过小(&lt;1)</translation>
    </message>
    <message>
        <source>The note is too long(&gt;512)</source>
        <translation>注释过长(&gt;512)</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>The specified number is used</source>
        <translation>指定的编号已被使用</translation>
    </message>
    <message>
        <source>The position of execution is not correct</source>
        <translation>执行位置不正确</translation>
    </message>
    <message>
        <source>The run output or transfer condition data will be rewritten. 
Are you sure ?</source>
        <translation>运行输出或转移条件数据将被改写。
确定吗？</translation>
    </message>
</context>
<context>
    <name>SFCLeftTableView</name>
    <message>
        <source>The first row holds only the initial step, in its first column.</source>
        <translation>第一行只能放置初始步，且只能放在第一列。</translation>
    </message>
    <message>
        <source>Steps and jumps go on the step rows: row 1, 4, 7 and every third row after them.</source>
        <translation>步和跳转只能放在步所在的行：第1、4、7行及其后每隔三行的行。</translation>
    </message>
    <message>
        <source>Transitions and branch lines go on the rows between two step rows, not on a step row (row 1, 4, 7, ...).</source>
        <translation>转移条件和分支线只能放在两个步行之间的行，不能放在步所在的行（第1、4、7……行）。</translation>
    </message>
    <message>
        <source>A transition cannot stand directly below another transition.</source>
        <translation>转移条件不能紧接在另一个转移条件的下方。</translation>
    </message>
    <message>
        <source>Tip</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>No instructions checked!</source>
        <translation>未选中任何指令！</translation>
    </message>
    <message>
        <source>No blocks for paste ! </source>
        <translation>没有可粘贴的块！ </translation>
    </message>
    <message>
        <source>Property</source>
        <translation>属性</translation>
    </message>
    <message>
        <source>LD</source>
        <translation>LD</translation>
    </message>
    <message>
        <source>SFC</source>
        <translation>SFC</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>There is an unconverted ladder diagram in the program, so it is not possible to continue processing.
Do you want to give up the unconverted ladder diagram and proceed with it ? 

If you give up the unconverted ladder diagram, the ladder diagram will return to the pre edit state. 
If you do not give up the unconverted ladder diagram, please change the ladder diagram first and then perform the operation.</source>
        <translation>程序中存在未转换的梯形图，无法继续处理。
是否放弃未转换的梯形图并继续？

如果放弃未转换的梯形图，梯形图将恢复到编辑前的状态。
如果不放弃未转换的梯形图，请先转换梯形图，然后再执行该操作。</translation>
    </message>
    <message>
        <source>Row [%1] column [%2] error:</source>
        <translation>第[%1]行 第[%2]列 错误：</translation>
    </message>
    <message>
        <source>No free TR number is left in this block</source>
        <translation>本块已无空闲的TR编号</translation>
    </message>
    <message>
        <source>No free step number is left</source>
        <translation>已无空闲的步编号</translation>
    </message>
</context>
<context>
    <name>codeAreaClipboard</name>
    <message>
        <source>The controller model has no instruction of type code %1: nothing was pasted.</source>
        <translation>该控制器型号没有类型码为 %1 的指令：未粘贴任何内容。</translation>
    </message>
</context>
<context>
    <name>SFCRightTableWidgetRZ50</name>
    <message>
        <source>Row [%1] column [%2] error: %3 instruction soft element error.</source>
        <translation>第[%1]行第[%2]列错误：%3 指令软元件错误。</translation>
    </message>
    <message>
        <source>Row [%1] column [%2] error: %3 function block is missing.</source>
        <translation>第[%1]行第[%2]列错误：%3 功能块缺失。</translation>
    </message>
    <message>
        <source>Row [%1] column [%2] error: %3 Subroutine is missing.</source>
        <translation>第[%1]行第[%2]列错误：%3 子程序缺失。</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Tip</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>This request exceeds the maximum number of columns allowed in the network.</source>
        <translation>此请求超出了网络允许的最大列数。</translation>
    </message>
    <message>
        <source>This position cannot be inserted into this instruction, and it is beyond the boundary.</source>
        <translation>此位置无法插入该指令，已超出边界。</translation>
    </message>
    <message>
        <source>instruction can not be insterted after out/application instruction</source>
        <translation>输出/应用指令之后不能插入指令</translation>
    </message>
    <message>
        <source>out/application instruction can not be insterted before other instruction</source>
        <translation>输出/应用指令不能插入到其他指令之前</translation>
    </message>
    <message>
        <source>This instruction is only be insterted in column 1</source>
        <translation>该指令只能插入到第1列</translation>
    </message>
    <message>
        <source>The current cell has been occupied.</source>
        <translation>当前单元格已被占用。</translation>
    </message>
    <message>
        <source>This instruction can only be inserted into the first column.</source>
        <translation>该指令只能插入到第一列。</translation>
    </message>
    <message>
        <source>This instruction cannot be placed in the last column.</source>
        <translation>该指令不能放在最后一列。</translation>
    </message>
    <message>
        <source>No vertical line is allowed in this position.</source>
        <translation>该位置不允许放置竖线。</translation>
    </message>
    <message>
        <source>Input Instruction Error</source>
        <translation>输入指令错误</translation>
    </message>
    <message>
        <source>Error of instruction input format. 
An unusable instruction of SFC Step.</source>
        <translation>指令输入格式错误。
SFC步中不可使用的指令。</translation>
    </message>
    <message>
        <source>Error of instruction input format. 
An unusable instruction of SFC TR.</source>
        <translation>指令输入格式错误。
SFC转移条件中不可使用的指令。</translation>
    </message>
</context>
<context>
    <name>SFCWnd</name>
    <message>
        <source>The SFC block %1 was not saved: %2</source>
        <translation>SFC 块 %1 未保存：%2</translation>
    </message>
    <message>
        <source>There is an unconverted ladder diagram in the program, so it is not possible to continue processing.
Do you want to give up the unconverted ladder diagram and proceed with it ? 

If you give up the unconverted ladder diagram, the ladder diagram will return to the pre edit state. 
If you do not give up the unconverted ladder diagram, please change the ladder diagram first and then perform the operation.</source>
        <translation>程序中存在未转换的梯形图，无法继续处理。
是否放弃未转换的梯形图并继续？

如果放弃未转换的梯形图，梯形图将恢复到编辑前的状态。
如果不放弃未转换的梯形图，请先转换梯形图，然后再执行该操作。</translation>
    </message>
    <message>
        <source>Main Block</source>
        <translation>主块</translation>
    </message>
    <message>
        <source>The SFC block %1 was not opened: %2. It is kept unchanged in the project.</source>
        <translation>SFC块 %1 未能打开：%2。它在工程中保持不变。</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>If SFC table count &gt; 10; can only add LD table</source>
        <translation>SFC块数量超过10个时，只能添加LD块</translation>
    </message>
    <message>
        <source>SFC</source>
        <translation>SFC</translation>
    </message>
    <message>
        <source>LD</source>
        <translation>LD</translation>
    </message>
    <message>
        <source>Please compile right LD table first</source>
        <translation>请先转换右侧梯形图</translation>
    </message>
    <message>
        <source>Please stop Simulating or Monitoring first</source>
        <translation>请先停止仿真或监控</translation>
    </message>
</context>
<context>
    <name>SevenZip</name>
    <message>
        <source>7-Zip ended, but whether it succeeded cannot be told: its end was taken by another part of the program.</source>
        <translation>7-Zip 已结束，但无法得知是否成功：其结束状态被程序的其他部分取走。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; in the archive %2 unpacks to more than the %3 bytes its listing gives; it was not unpacked.</source>
        <translation>压缩包 %2 中的“%1”解压后超过其列表给出的 %3 字节；未解压。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; in the archive %2 unpacks to %3 bytes, not the %4 bytes its listing gives; it was not unpacked.</source>
        <translation>压缩包 %2 中的“%1”解压后为 %3 字节，而非其列表给出的 %4 字节；未解压。</translation>
    </message>
    <message>
        <source>The archive %1 holds more than %2 entries; it was not unpacked.</source>
        <translation>压缩包 %1 包含超过 %2 个条目，未解压。</translation>
    </message>
    <message>
        <source>The archive %1 does not give the size of &quot;%2&quot;; it was not unpacked.</source>
        <translation>压缩包 %1 未给出“%2”的大小，未解压。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; in the archive %2 unpacks to %3 bytes, more than the %4 bytes allowed for one file; it was not unpacked.</source>
        <translation>压缩包 %2 中的“%1”解压后为 %3 字节，超过单个文件允许的 %4 字节，未解压。</translation>
    </message>
    <message>
        <source>The archive %1 unpacks to more than the %2 bytes allowed; it was not unpacked.</source>
        <translation>压缩包 %1 解压后超过允许的 %2 字节，未解压。</translation>
    </message>
    <message>
        <source>7-Zip showed no progress for %1 ms and was stopped.</source>
        <translation>7-Zip 在 %1 毫秒内没有任何进展，已被停止。</translation>
    </message>
</context>
<context>
    <name>SymbolFile</name>
    <message>
        <source>The symbol table was saved with another project password.</source>
        <translation>该符号表是用另一个工程密码保存的。</translation>
    </message>
    <message>
        <source>The file is not a symbol table file.</source>
        <translation>该文件不是符号表文件。</translation>
    </message>
    <message>
        <source>The symbol table file is damaged.</source>
        <translation>符号表文件已损坏。</translation>
    </message>
    <message>
        <source>The symbol table file is damaged: its row count %1 does not fit the file.</source>
        <translation>符号表文件已损坏：行数 %1 与文件不符。</translation>
    </message>
    <message>
        <source>The symbol table file is damaged: it ends after %1 of %2 rows.</source>
        <translation>符号表文件已损坏：%2 行中只有 %1 行。</translation>
    </message>
    <message>
        <source>Cannot open %1: %2</source>
        <translation>无法打开 %1：%2</translation>
    </message>
    <message>
        <source>Cannot read %1: %2</source>
        <translation>无法读取 %1：%2</translation>
    </message>
    <message>
        <source>The symbol table has no name that can be a file name.</source>
        <translation>该符号表的名称不能用作文件名。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot be the name of a symbol table file.</source>
        <translation>“%1”不能用作符号表文件的名称。</translation>
    </message>
    <message>
        <source>The symbol table &quot;%1&quot; was not saved: its file could not be read and is kept as it is (%2).</source>
        <translation>符号表“%1”未保存：其文件无法读取，已原样保留（%2）。</translation>
    </message>
</context>
<context>
    <name>SfcBlockFile</name>
    <message>
        <source>it belongs to a project with another password</source>
        <translation>它属于另一个密码的工程</translation>
    </message>
    <message>
        <source>it is not a block file</source>
        <translation>它不是块文件</translation>
    </message>
    <message>
        <source>it is cut short</source>
        <translation>文件不完整</translation>
    </message>
    <message>
        <source>it holds the block &quot;%1&quot;</source>
        <translation>它保存的是块“%1”</translation>
    </message>
    <message>
        <source>its format version %1 is unknown</source>
        <translation>其格式版本 %1 未知</translation>
    </message>
    <message>
        <source>its program lines are cut short</source>
        <translation>其程序行不完整</translation>
    </message>
    <message>
        <source>it has %1 rows (at most %2)</source>
        <translation>它有 %1 行（最多 %2 行）</translation>
    </message>
    <message>
        <source>it has %1 columns (at most %2)</source>
        <translation>它有 %1 列（最多 %2 列）</translation>
    </message>
    <message>
        <source>it is cut short at row %1</source>
        <translation>文件在第 %1 行处不完整</translation>
    </message>
    <message>
        <source>row %1 column %2 has the unknown kind %3</source>
        <translation>第 %1 行第 %2 列的类型 %3 未知</translation>
    </message>
    <message>
        <source>row %1 column %2 has the TR number %3 (0 to %4)</source>
        <translation>第 %1 行第 %2 列的TR编号为 %3（应为0到%4）</translation>
    </message>
    <message>
        <source>row %1 column %2 has the step number %3 (0 to %4)</source>
        <translation>第 %1 行第 %2 列的步编号为 %3（应为0到%4）</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a plain block name</source>
        <translation>“%1”不是有效的块名称</translation>
    </message>
    <message>
        <source>it cannot be opened</source>
        <translation>无法打开</translation>
    </message>
    <message>
        <source>Cannot write %1: %2</source>
        <translation>无法写入 %1：%2</translation>
    </message>
</context>
<context>
    <name>SystemParameterDlg</name>
    <message>
        <source>Dialog</source>
        <translation>对话框</translation>
    </message>
    <message>
        <source>PushButton</source>
        <translation>按钮</translation>
    </message>
    <message>
        <source>GroupBox</source>
        <translation>分组框</translation>
    </message>
    <message>
        <source>TextLabel</source>
        <translation>文本标签</translation>
    </message>
    <message>
        <source>Tab 1</source>
        <translation>页 1</translation>
    </message>
    <message>
        <source>Tab 2</source>
        <translation>页 2</translation>
    </message>
    <message>
        <source>页</source>
        <translation>页</translation>
    </message>
    <message>
        <source>m</source>
        <translation>m</translation>
    </message>
    <message>
        <source>s</source>
        <translation>s</translation>
    </message>
    <message>
        <source>t</source>
        <translation>t</translation>
    </message>
    <message>
        <source>---</source>
        <translation>---</translation>
    </message>
    <message>
        <source>c16</source>
        <translation>c16</translation>
    </message>
    <message>
        <source>c32</source>
        <translation>c32</translation>
    </message>
    <message>
        <source>d</source>
        <translation>d</translation>
    </message>
    <message>
        <source>System Parameter</source>
        <translation>系统参数</translation>
    </message>
    <message>
        <source>Memory Capacity Setting</source>
        <translation>内存容量设置</translation>
    </message>
    <message>
        <source>Drop the power saving range</source>
        <translation>停电保持范围</translation>
    </message>
    <message>
        <source>System</source>
        <translation>系统</translation>
    </message>
    <message>
        <source>Memory Capacity</source>
        <translation>内存容量</translation>
    </message>
    <message>
        <source>Annotation Capacity</source>
        <translation>注释容量</translation>
    </message>
    <message>
        <source>Pargram Capacity</source>
        <translation>程序容量</translation>
    </message>
    <message>
        <source>RunInput</source>
        <translation>RUN输入</translation>
    </message>
    <message>
        <source>Dot</source>
        <translation>点</translation>
    </message>
    <message>
        <source>Byte</source>
        <translation>字节</translation>
    </message>
    <message>
        <source>Step</source>
        <translation>步</translation>
    </message>
    <message>
        <source>[Note]
The maximum annotation capacity is 320KB
(component annotation download length &lt; = 32 bytes, 
more than partial automatic truncation)</source>
        <translation>[注]
注释容量最大为320KB
(软元件注释下载长度 &lt; = 32字节，
超出部分自动截断)</translation>
    </message>
    <message>
        <source>[Note]
1 piece = 500 steps = 50 points = 25 component comments
(component annotation download length &lt; = 32 bytes, 
more than partial automatic truncation)</source>
        <translation>[注]
1块 = 500步 = 50点 = 25个软元件注释
(软元件注释下载长度 &lt; = 32字节，
超出部分自动截断)</translation>
    </message>
    <message>
        <source>Chunk (0~3)Chunk</source>
        <translation>块 (0~3)块</translation>
    </message>
    <message>
        <source>Chunk (0~7)Chunk</source>
        <translation>块 (0~7)块</translation>
    </message>
    <message>
        <source>Chunk (0~15)Chunk</source>
        <translation>块 (0~15)块</translation>
    </message>
    <message>
        <source>Chunk (0~31)Chunk</source>
        <translation>块 (0~31)块</translation>
    </message>
    <message>
        <source>Chunk (0~63)Chunk</source>
        <translation>块 (0~63)块</translation>
    </message>
    <message>
        <source>Chunk (0~127)Chunk</source>
        <translation>块 (0~127)块</translation>
    </message>
    <message>
        <source>Chunk (0~255)Chunk</source>
        <translation>块 (0~255)块</translation>
    </message>
    <message>
        <source>Element Type</source>
        <translation>元件类型</translation>
    </message>
    <message>
        <source>Lock Starting Address</source>
        <translation>保持起始地址</translation>
    </message>
    <message>
        <source>Lock End Address</source>
        <translation>保持结束地址</translation>
    </message>
    <message>
        <source>Set Rang</source>
        <translation>设置范围</translation>
    </message>
    <message>
        <source>Fix drop the power saving range</source>
        <translation>固定停电保持范围</translation>
    </message>
    <message>
        <source>Auxiliary register M element</source>
        <translation>辅助继电器 M</translation>
    </message>
    <message>
        <source>Status register S element</source>
        <translation>状态继电器 S</translation>
    </message>
    <message>
        <source>Timer T element</source>
        <translation>定时器 T</translation>
    </message>
    <message>
        <source>The timer C(16Bit)</source>
        <translation>计数器 C(16位)</translation>
    </message>
    <message>
        <source>The timer C(32Bit)</source>
        <translation>计数器 C(32位)</translation>
    </message>
    <message>
        <source>Data register D element</source>
        <translation>数据寄存器 D</translation>
    </message>
    <message>
        <source>Restore Defaults</source>
        <translation>恢复默认</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>确认</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>The end value of the latch range is set to a value
 less than the starting value.
Please keep the start value &lt;= end value.</source>
        <translation>保持范围的结束值设置为
小于起始值。
请保持起始值 &lt;= 结束值。</translation>
    </message>
</context>
<context>
    <name>TransferProgressDlg</name>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
</context>
<context>
    <name>UserInteraction</name>
    <message>
        <source>%1 already exists.
Do you want to replace it?</source>
        <translation>%1 已存在。
要替换它吗？</translation>
    </message>
</context>
<context>
    <name>WaitProgressDialog</name>
    <message>
        <source>Communication</source>
        <translation>通信</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>WarmStartDlg</name>
    <message>
        <source>Warm Start</source>
        <translation>热启动</translation>
    </message>
    <message>
        <source>The PLC did not answer within %1 s after the warm start. Its restart is not confirmed.</source>
        <translation>热启动后 %1 秒内 PLC 没有应答。无法确认 PLC 已重启。</translation>
    </message>
    <message>
        <source>Waiting for the PLC to restart...</source>
        <translation>正在等待 PLC 重启...</translation>
    </message>
    <message>
        <source>The PLC did not take the warm start.</source>
        <translation>PLC 未接受热启动。</translation>
    </message>
    <message>
        <source>The wait for the PLC was cancelled. Its restart is not confirmed.</source>
        <translation>已取消等待 PLC。无法确认 PLC 已重启。</translation>
    </message>
    <message>
        <source>Trigger warm start in CPU</source>
        <translation>在CPU中触发热启动</translation>
    </message>
    <message>
        <source>Click the restart button to trigger a warm start in the CPU</source>
        <translation>单击重启按钮在CPU中触发热启动</translation>
    </message>
    <message>
        <source>Click &quot;Restart&quot; to begin</source>
        <translation>单击“重启”开始</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>选项</translation>
    </message>
    <message>
        <source>Closes the dialog box upon success</source>
        <translation>成功后关闭对话框</translation>
    </message>
    <message>
        <source>Restart</source>
        <translation>重启</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Power on reset successful</source>
        <translation>上电复位成功</translation>
    </message>
</context>
<context>
    <name>WriteProjectChildDlg</name>
    <message>
        <source>Tip</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>The write process is not completed yet. Does it close the write process?</source>
        <translation>写入过程尚未完成。是否关闭写入过程？</translation>
    </message>
</context>
<context>
    <name>addToProLibDlg</name>
    <message>
        <source>Programe name:</source>
        <translation>程序名称：</translation>
    </message>
    <message>
        <source>Save path:</source>
        <translation>保存路径：</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>确认</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>The input file name is empty</source>
        <translation>输入的文件名为空</translation>
    </message>
    <message>
        <source>has included file</source>
        <translation>已包含该文件</translation>
    </message>
</context>
<context>
    <name>checkPwdHandle</name>
    <message>
        <source>Tip</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>PLC has no password!</source>
        <translation>PLC没有密码！</translation>
    </message>
    <message>
        <source>plc password cleared failed !</source>
        <translation>PLC密码清除失败！</translation>
    </message>
    <message>
        <source>plc password cleared success !</source>
        <translation>PLC密码清除成功！</translation>
    </message>
</context>
<context>
    <name>clockDlg</name>
    <message>
        <source>Ethernet</source>
        <translation>以太网</translation>
    </message>
    <message>
        <source>The controller&apos;s clock could not be read: its reply holds no possible date and time. The date and time shown are not the controller&apos;s.</source>
        <translation>无法读取PLC的时钟：其应答中没有有效的日期和时间。所显示的日期和时间不是PLC的。</translation>
    </message>
    <message>
        <source>Clock Settings</source>
        <translation>时钟设置</translation>
    </message>
    <message>
        <source>Clock setting down</source>
        <translation>时钟设置完成</translation>
    </message>
    <message>
        <source>Clock setting failed</source>
        <translation>时钟设置失败</translation>
    </message>
    <message>
        <source>PLC Clock Settings</source>
        <translation>PLC时钟设置</translation>
    </message>
    <message>
        <source>Connect Target Path</source>
        <translation>连接目标路径</translation>
    </message>
    <message>
        <source>Connect Interface</source>
        <translation>连接接口</translation>
    </message>
    <message>
        <source>CPU Module</source>
        <translation>CPU模块</translation>
    </message>
    <message>
        <source>Connect Target</source>
        <translation>连接目标</translation>
    </message>
    <message>
        <source>PLC</source>
        <translation>PLC</translation>
    </message>
    <message>
        <source>Station Number</source>
        <translation>站号</translation>
    </message>
    <message>
        <source>Local Station</source>
        <translation>本站</translation>
    </message>
    <message>
        <source>PLC Type</source>
        <translation>PLC类型</translation>
    </message>
    <message>
        <source>Get Computer Time</source>
        <translation>获取计算机时间</translation>
    </message>
    <message>
        <source>Execute</source>
        <translation>执行</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
</context>
<context>
    <name>communication</name>
    <message>
        <source>Communicating with the PLC, please wait...</source>
        <translation>正在与PLC通信，请稍候...</translation>
    </message>
    <message>
        <source>The communication with the PLC was cancelled.</source>
        <translation>与PLC的通信已取消。</translation>
    </message>
</context>
<context>
    <name>connectFailDlg</name>
    <message>
        <source>Connection Fail</source>
        <translation>连接失败</translation>
    </message>
    <message>
        <source>Commnucation timeout(cable bolt,the specified speed does not be supported).</source>
        <translation>通信超时（电缆松动，不支持指定的波特率）。</translation>
    </message>
    <message>
        <source>Unable to communicate with PLC, which may be caused by the following reasons:</source>
        <translation>无法与PLC通信，可能由以下原因引起：</translation>
    </message>
    <message>
        <source>The specified IP error.</source>
        <translation>指定的IP错误。</translation>
    </message>
    <message>
        <source>The specified Port error.</source>
        <translation>指定的端口错误。</translation>
    </message>
    <message>
        <source>The specified serial port does not exist.</source>
        <translation>指定的串口不存在。</translation>
    </message>
    <message>
        <source>The specified serial port has been occupied.</source>
        <translation>指定的串口已被占用。</translation>
    </message>
    <message>
        <source>The model of PLC is different between the project and connection.</source>
        <translation>工程与所连接PLC的机型不一致。</translation>
    </message>
    <message>
        <source>Data sending failed.</source>
        <translation>数据发送失败。</translation>
    </message>
    <message>
        <source>No data received, or the data length is not enough.</source>
        <translation>未收到数据，或数据长度不足。</translation>
    </message>
    <message>
        <source>Incorrect data received.</source>
        <translation>收到的数据不正确。</translation>
    </message>
    <message>
        <source>There are encrypted registers, Read and write operations are prohibited. The encryption software components are as follows:</source>
        <translation>存在加密寄存器，禁止读写操作。加密的软元件如下：</translation>
    </message>
    <message>
        <source>To read and write, clear the password first.</source>
        <translation>如需读写，请先清除密码。</translation>
    </message>
</context>
<context>
    <name>electronicCamDiagram</name>
    <message>
        <source>Open File</source>
        <translation>打开文件</translation>
    </message>
    <message>
        <source>Excel(*.csv)</source>
        <translation>Excel(*.csv)</translation>
    </message>
</context>
<context>
    <name>faultDiagnosisDlg</name>
    <message>
        <source>PLC Diagnosis</source>
        <translation>PLC诊断</translation>
    </message>
    <message>
        <source>Error Info</source>
        <translation>错误信息</translation>
    </message>
    <message>
        <source>Current Error</source>
        <translation>当前错误</translation>
    </message>
    <message>
        <source>Error JUMP</source>
        <translation>错误跳转</translation>
    </message>
    <message>
        <source>Error Help</source>
        <translation>错误帮助</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>状态</translation>
    </message>
    <message>
        <source>No.</source>
        <translation>编号</translation>
    </message>
    <message>
        <source>Error Step</source>
        <translation>错误步</translation>
    </message>
    <message>
        <source>Error Status Icon</source>
        <translation>错误状态图标</translation>
    </message>
    <message>
        <source>Serious error</source>
        <translation>严重错误</translation>
    </message>
    <message>
        <source>Moderate error</source>
        <translation>中度错误</translation>
    </message>
    <message>
        <source>Minor error</source>
        <translation>轻微错误</translation>
    </message>
    <message>
        <source>LED State</source>
        <translation>LED状态</translation>
    </message>
    <message>
        <source>Running program</source>
        <translation>运行程序</translation>
    </message>
    <message>
        <source>Stop program</source>
        <translation>停止程序</translation>
    </message>
    <message>
        <source>PLC RAM clear</source>
        <translation>PLC RAM清除</translation>
    </message>
    <message>
        <source>Time set</source>
        <translation>时间设置</translation>
    </message>
    <message>
        <source>Diagnosis Stop</source>
        <translation>诊断停止</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Perform the Run operations?</source>
        <translation>执行运行操作吗？</translation>
    </message>
    <message>
        <source>Perform the Stop operations?</source>
        <translation>执行停止操作吗？</translation>
    </message>
    <message>
        <source>Tip</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Success</source>
        <translation>成功</translation>
    </message>
    <message>
        <source>Operation execution success!</source>
        <translation>操作执行成功！</translation>
    </message>
    <message>
        <source>Diagnosis Start</source>
        <translation>诊断开始</translation>
    </message>
</context>
<context>
    <name>faultHelp</name>
    <message>
        <source>Fault Help</source>
        <translation>故障帮助</translation>
    </message>
    <message>
        <source>Fault</source>
        <translation>故障</translation>
    </message>
    <message>
        <source>Explain</source>
        <translation>说明</translation>
    </message>
    <message>
        <source>Diagnosis</source>
        <translation>诊断</translation>
    </message>
</context>
<context>
    <name>findInsDlg</name>
    <message>
        <source>Replace</source>
        <translation>替换</translation>
    </message>
    <message>
        <source>Find</source>
        <translation>查找</translation>
    </message>
    <message>
        <source>Find what:</source>
        <translation>查找内容：</translation>
    </message>
    <message>
        <source>Replace with:</source>
        <translation>替换为：</translation>
    </message>
    <message>
        <source>Find type</source>
        <translation>查找类型</translation>
    </message>
    <message>
        <source>Component</source>
        <translation>元件</translation>
    </message>
    <message>
        <source>Instruction</source>
        <translation>指令</translation>
    </message>
    <message>
        <source>String</source>
        <translation>字符串</translation>
    </message>
    <message>
        <source>Direction</source>
        <translation>方向</translation>
    </message>
    <message>
        <source>Up</source>
        <translation>向上</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>向下</translation>
    </message>
    <message>
        <source>Find in</source>
        <translation>查找范围</translation>
    </message>
    <message>
        <source>Current file</source>
        <translation>当前文件</translation>
    </message>
    <message>
        <source>All files of the same kind</source>
        <translation>同类所有文件</translation>
    </message>
    <message>
        <source>Case Sensitive</source>
        <translation>区分大小写</translation>
    </message>
    <message>
        <source>Whole Matching</source>
        <translation>全字匹配</translation>
    </message>
    <message>
        <source>Loop Lookup</source>
        <translation>循环查找</translation>
    </message>
    <message>
        <source>Find Next</source>
        <translation>查找下一个</translation>
    </message>
    <message>
        <source>Find All</source>
        <translation>查找全部</translation>
    </message>
    <message>
        <source>Replace All</source>
        <translation>全部替换</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Find Failed !</source>
        <translation>查找失败 !</translation>
    </message>
    <message>
        <source>At the top !</source>
        <translation>已到顶部 !</translation>
    </message>
    <message>
        <source>At the end !</source>
        <translation>已到末尾 !</translation>
    </message>
    <message>
        <source>Find/Replace</source>
        <translation>查找/替换</translation>
    </message>
    <message>
        <source>Find Type</source>
        <translation>查找类型</translation>
    </message>
    <message>
        <source>Find Place</source>
        <translation>查找位置</translation>
    </message>
    <message>
        <source>Current File</source>
        <translation>当前文件</translation>
    </message>
    <message>
        <source>All Same File</source>
        <translation>所有同类文件</translation>
    </message>
    <message>
        <source>Find Content</source>
        <translation>查找内容</translation>
    </message>
    <message>
        <source>Replace Content</source>
        <translation>替换内容</translation>
    </message>
    <message>
        <source>Find Method</source>
        <translation>查找方式</translation>
    </message>
    <message>
        <source>Find Direction</source>
        <translation>查找方向</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>The input ins is Invalid !</source>
        <translation>输入的指令无效 !</translation>
    </message>
    <message>
        <source>The contents of the lookup are empty !</source>
        <translation>查找内容为空 !</translation>
    </message>
    <message>
        <source>Find Result</source>
        <translation>查找结果</translation>
    </message>
    <message>
        <source>Finding and replacing content is consistent !</source>
        <translation>查找内容与替换内容相同 !</translation>
    </message>
    <message>
        <source>Replace Result</source>
        <translation>替换结果</translation>
    </message>
    <message>
        <source>Replace Failed !</source>
        <translation>替换失败 !</translation>
    </message>
</context>
<context>
    <name>gotoDlg</name>
    <message>
        <source>Go To</source>
        <translation>转到</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>网络：</translation>
    </message>
    <message>
        <source>Row:</source>
        <translation>行：</translation>
    </message>
    <message>
        <source>Column:</source>
        <translation>列：</translation>
    </message>
    <message>
        <source>Go</source>
        <translation>转到</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Goto</source>
        <translation>转到</translation>
    </message>
    <message>
        <source>NetNo</source>
        <translation>网络号</translation>
    </message>
    <message>
        <source>Row</source>
        <translation>行</translation>
    </message>
    <message>
        <source>Col</source>
        <translation>列</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>modificationRun</name>
    <message>
        <source>The modification file cannot be read: %1</source>
        <translation>无法读取修改文件：%1</translation>
    </message>
    <message>
        <source>The modification file is not a valid modification: %1</source>
        <translation>修改文件不是有效的修改：%1</translation>
    </message>
</context>
<context>
    <name>newBlockDlg</name>
    <message>
        <source>SFC Block</source>
        <translation>SFC块</translation>
    </message>
    <message>
        <source>Ladder Block</source>
        <translation>梯形图块</translation>
    </message>
    <message>
        <source>Block number</source>
        <translation>块编号</translation>
    </message>
    <message>
        <source>Block name</source>
        <translation>块名称</translation>
    </message>
    <message>
        <source>Block type</source>
        <translation>块类型</translation>
    </message>
    <message>
        <source>Repeat Name</source>
        <translation>名称重复</translation>
    </message>
    <message>
        <source>Unable to enter a duplicate name</source>
        <translation>不能输入重复的名称</translation>
    </message>
    <message>
        <source>Block Type</source>
        <translation>块类型</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Block name cannot be blank</source>
        <translation>块名称不能为空</translation>
    </message>
    <message>
        <source>Block name is too long(&gt;32)</source>
        <translation>块名称过长(&gt;32)</translation>
    </message>
    <message>
        <source>Block number cannot be blank</source>
        <translation>块编号不能为空</translation>
    </message>
    <message>
        <source>Repeat Name or Number</source>
        <translation>名称或编号重复</translation>
    </message>
    <message>
        <source>Unable to enter a duplicate name or number</source>
        <translation>不能输入重复的名称或编号</translation>
    </message>
</context>
<context>
    <name>newFileNameDlg</name>
    <message>
        <source>&quot;%1&quot; cannot be a program name: it reads as a device or a constant.</source>
        <translation>“%1”不能作为程序名：它会被读作软元件或常数。</translation>
    </message>
    <message>
        <source>New Subroutine Name</source>
        <translation>新子程序名</translation>
    </message>
    <message>
        <source>New Interrupt Name</source>
        <translation>新中断程序名</translation>
    </message>
    <message>
        <source>New Function Block Name</source>
        <translation>新功能块名</translation>
    </message>
    <message>
        <source>New Table Name</source>
        <translation>新表名</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Name is too long(&gt;20)</source>
        <translation>名称过长(&gt;20)</translation>
    </message>
    <message>
        <source>Repeat Name</source>
        <translation>名称重复</translation>
    </message>
    <message>
        <source>Unable to enter a duplicate name</source>
        <translation>不能输入重复的名称</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>This is a duplicate or illegal name!</source>
        <translation>这是重复或非法的名称！</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>newProjectDlg</name>
    <message>
        <source>RZ series</source>
        <translation>RZ系列</translation>
    </message>
    <message>
        <source>QV series</source>
        <translation>QV系列</translation>
    </message>
    <message>
        <source>Ladder Diagram</source>
        <translation>梯形图</translation>
    </message>
    <message>
        <source>Instruction List</source>
        <translation>指令表</translation>
    </message>
    <message>
        <source>SFC</source>
        <translation>SFC</translation>
    </message>
    <message>
        <source>Browse...</source>
        <translation>浏览...</translation>
    </message>
    <message>
        <source>Project Name:</source>
        <translation>工程名称：</translation>
    </message>
    <message>
        <source>Save Path:</source>
        <translation>保存路径：</translation>
    </message>
    <message>
        <source>Series:</source>
        <translation>系列：</translation>
    </message>
    <message>
        <source>PLC Type:</source>
        <translation>PLC型号：</translation>
    </message>
    <message>
        <source>Points:</source>
        <translation>点数：</translation>
    </message>
    <message>
        <source>Program Language:</source>
        <translation>编程语言：</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Save Path</source>
        <translation>保存路径</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>The project name must have 1 to 50 characters and none of \ / : * ? &quot; &lt; &gt; |.</source>
        <translation>工程名称须为1到50个字符，且不能包含 \ / : * ? &quot; &lt; &gt; | 中的字符。</translation>
    </message>
    <message>
        <source>The save path cannot be used.</source>
        <translation>无法使用该保存路径。</translation>
    </message>
    <message>
        <source>Tip</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>The project has existed,Whether or not covered?</source>
        <translation>工程已存在，是否覆盖？</translation>
    </message>
    <message>
        <source>Family:</source>
        <translation>系列：</translation>
    </message>
    <message>
        <source>Project name:</source>
        <translation>工程名称：</translation>
    </message>
    <message>
        <source>Save path:</source>
        <translation>保存路径：</translation>
    </message>
    <message>
        <source>PLC type:</source>
        <translation>PLC类型：</translation>
    </message>
    <message>
        <source>Program language:</source>
        <translation>编程语言：</translation>
    </message>
    <message>
        <source>Navigation</source>
        <translation>导航</translation>
    </message>
    <message>
        <source>Simple Project</source>
        <translation>简单工程</translation>
    </message>
    <message>
        <source>Ladder</source>
        <translation>梯形图</translation>
    </message>
    <message>
        <source>Open Directory</source>
        <translation>打开目录</translation>
    </message>
    <message>
        <source>Please Input Project Name!</source>
        <translation>请输入工程名称！</translation>
    </message>
    <message>
        <source>The name character entered can not exceed 50!</source>
        <translation>输入的名称不能超过50个字符！</translation>
    </message>
    <message>
        <source>Please don't input the special characters, eg: \ / : * ? &quot; &lt; &gt; | . </source>
        <translation>请不要输入特殊字符，例如：\ / : * ? " &lt; &gt; | . </translation>
    </message>
</context>
<context>
    <name>programRead</name>
    <message>
        <source>%1 Protocol Config Read Successful !</source>
        <translation>%1 协议配置读取成功！</translation>
    </message>
    <message>
        <source>%1 Protocol Config Inexistence !</source>
        <translation>%1 协议配置不存在！</translation>
    </message>
    <message>
        <source>%1 Modbus RTU Config Inexistence !</source>
        <translation>%1 Modbus RTU 配置不存在！</translation>
    </message>
    <message>
        <source>%1 Modbus RTU Config Read Successful !</source>
        <translation>%1 Modbus RTU 配置读取成功！</translation>
    </message>
    <message>
        <source>ECAM Inexistence !</source>
        <translation>电子凸轮不存在！</translation>
    </message>
    <message>
        <source>Axis Config Inexistence !</source>
        <translation>轴配置不存在！</translation>
    </message>
    <message>
        <source>Axis Config Read Successful !</source>
        <translation>轴配置读取成功！</translation>
    </message>
    <message>
        <source>Read Config  Successful!</source>
        <translation>读取参数成功！</translation>
    </message>
    <message>
        <source>Read Program!</source>
        <translation>读取程序！</translation>
    </message>
    <message>
        <source>Read Program  Successful!</source>
        <translation>读取程序成功！</translation>
    </message>
    <message>
        <source>Read Anntation  Inexistence</source>
        <translation>注释不存在</translation>
    </message>
    <message>
        <source>Read Anntation</source>
        <translation>读取注释</translation>
    </message>
    <message>
        <source>Read Anntation  Successful</source>
        <translation>读取注释成功</translation>
    </message>
    <message>
        <source>ECAM Read Successful !</source>
        <translation>电子凸轮读取成功！</translation>
    </message>
    <message>
        <source>Data block read successful!</source>
        <translation>数据块读取成功！</translation>
    </message>
    <message>
        <source>Network port %1 </source>
        <translation>网口 %1 </translation>
    </message>
    <message>
        <source>Ethernet Modbus Config Inexistence !</source>
        <translation>以太网 Modbus 配置不存在！</translation>
    </message>
    <message>
        <source>Ethernet Modbus Infomation Read Successful !</source>
        <translation>以太网 Modbus 信息读取成功！</translation>
    </message>
    <message>
        <source>Read thernet modbus configuration !</source>
        <translation>读取以太网 Modbus 配置！</translation>
    </message>
    <message>
        <source>The upload result file could not be written: %1</source>
        <translation>无法写入上传结果文件：%1</translation>
    </message>
    <message>
        <source>The controller&apos;s program has no end within its capacity of %1 steps: it cannot be read.</source>
        <translation>控制器的程序在其 %1 步的容量内没有结束指令：无法读取。</translation>
    </message>
</context>
<context>
    <name>programTableView</name>
    <message>
        <source>of type code %1</source>
        <translation>（类型码 %1）</translation>
    </message>
    <message>
        <source>The %1 does not have the instruction %2: the networks were not pasted.</source>
        <translation>%1 没有指令 %2：网络未粘贴。</translation>
    </message>
    <message>
        <source>The clipboard holds no ladder content: nothing was pasted.</source>
        <translation>剪贴板中没有梯形图内容：未粘贴任何内容。</translation>
    </message>
    <message>
        <source>Row [%1] column [%2] error:</source>
        <translation>第[%1]行第[%2]列错误：</translation>
    </message>
    <message>
        <source>%1 is invalid</source>
        <translation>%1 无效</translation>
    </message>
    <message>
        <source>Incomplete Ladder Diagram</source>
        <translation>梯形图不完整</translation>
    </message>
    <message>
        <source>warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>updataShow Failed</source>
        <translation>更新显示失败</translation>
    </message>
</context>
<context>
    <name>programTextEdit</name>
    <message>
        <source>Line [%1] END: the program ends there, but instructions follow it .</source>
        <translation>行 [%1] END：程序在此结束，但其后还有指令 。</translation>
    </message>
    <message>
        <source>Invalid ins: Line [%1] %2</source>
        <translation>无效指令：行 [%1] %2</translation>
    </message>
    <message>
        <source>Unrecognized ins code, row[%1]</source>
        <translation>无法识别的指令代码，行[%1]</translation>
    </message>
    <message>
        <source>PLC does not support this ins, row[%1] </source>
        <translation>PLC 不支持此指令，行[%1] </translation>
    </message>
    <message>
        <source>Property</source>
        <translation>属性</translation>
    </message>
    <message>
        <source>STL</source>
        <translation>指令表</translation>
    </message>
</context>
<context>
    <name>programWnd</name>
    <message>
        <source>%1: the PLC type %2 does not offer this instruction .</source>
        <translation>%1：PLC 类型 %2 不提供此指令 。</translation>
    </message>
    <message>
        <source>it does not convert to ladder .</source>
        <translation>无法转换为梯形图 .</translation>
    </message>
    <message>
        <source>Network Note</source>
        <translation>网络注释</translation>
    </message>
    <message>
        <source>------------ Tolvex : Project(%1) Compile message ------------</source>
        <translation>------------ Tolvex : 工程(%1) 编译信息 ------------</translation>
    </message>
    <message>
        <source>Start compile...</source>
        <translation>开始编译...</translation>
    </message>
    <message>
        <source>Compile failed .</source>
        <translation>编译失败 。</translation>
    </message>
    <message>
        <source>Compile succeed .</source>
        <translation>编译成功 。</translation>
    </message>
    <message>
        <source>The program library entry %1 could not be written.</source>
        <translation>无法写入程序库条目 %1。</translation>
    </message>
    <message>
        <source>LIB file %1 load failed .</source>
        <translation>LIB 文件 %1 加载失败 。</translation>
    </message>
    <message>
        <source>Subroutine %1 is missing .</source>
        <translation>子程序 %1 不存在。</translation>
    </message>
    <message>
        <source>Row [%1] cloumn [%2] error: </source>
        <translation>第[%1]行第[%2]列错误：</translation>
    </message>
    <message>
        <source>(%1 Step)</source>
        <translation>(%1 步)</translation>
    </message>
    <message>
        <source>The program file of %1 could not be read; the window shows an empty program. The file is kept unchanged until the program is edited or imported and saved.</source>
        <translation>无法读取 %1 的程序文件；窗口显示空程序。在编辑或导入程序并保存之前，该文件保持不变。</translation>
    </message>
</context>
<context>
    <name>programWrite</name>
    <message>
        <source>Read the models!</source>
        <translation>读取机型！</translation>
    </message>
    <message>
        <source> Program write fails: the program of %1 steps is larger than the program capacity of %2 steps!</source>
        <translation> 程序写入失败：%1 步的程序大于 %2 步的程序容量！</translation>
    </message>
    <message>
        <source> Program write fails: the PLC firmware %1 takes no extension program; the program was not written!</source>
        <translation> 程序写入失败：PLC 固件 %1 不支持扩展程序；程序未写入！</translation>
    </message>
    <message>
        <source>Read the program parameter!</source>
        <translation>读取程序参数！</translation>
    </message>
    <message>
        <source>Read the PLC running state!</source>
        <translation>读取PLC运行状态！</translation>
    </message>
    <message>
        <source>Run to stop!</source>
        <translation>运行转停止！</translation>
    </message>
    <message>
        <source>Run to stop !</source>
        <translation>运行转停止！</translation>
    </message>
    <message>
        <source>Begin to write!</source>
        <translation>开始写入！</translation>
    </message>
    <message>
        <source>Download end !</source>
        <translation>下载结束！</translation>
    </message>
    <message>
        <source>Run to start !</source>
        <translation>停止转运行！</translation>
    </message>
    <message>
        <source> Parameter write successful!</source>
        <translation> 参数写入成功！</translation>
    </message>
    <message>
        <source> Program write successful!</source>
        <translation> 程序写入成功！</translation>
    </message>
    <message>
        <source> Annotation write successful!</source>
        <translation> 注释写入成功！</translation>
    </message>
    <message>
        <source> Annotation write fails!</source>
        <translation> 注释写入失败！</translation>
    </message>
    <message>
        <source> Module config write successful!</source>
        <translation> 模块配置写入成功！</translation>
    </message>
    <message>
        <source> Data block write successful!</source>
        <translation> 数据块写入成功！</translation>
    </message>
    <message>
        <source> Data blocks not written (the controller takes no data block of these devices): %1</source>
        <translation> 数据块未写入（控制器不接受这些软元件的数据块）：%1</translation>
    </message>
    <message>
        <source> %1 write fails: its download image is missing, damaged or not supported!</source>
        <translation> %1写入失败：其下载映像缺失、损坏或不受支持！</translation>
    </message>
    <message>
        <source> Annotation write skipped: no annotation to write!</source>
        <translation> 注释写入已跳过：没有要写入的注释！</translation>
    </message>
    <message>
        <source>Parameter</source>
        <translation>参数</translation>
    </message>
    <message>
        <source>Program</source>
        <translation>程序</translation>
    </message>
    <message>
        <source>Annotation</source>
        <translation>注释</translation>
    </message>
    <message>
        <source>ECAM curves</source>
        <translation>电子凸轮曲线</translation>
    </message>
    <message>
        <source>Axis config</source>
        <translation>轴配置</translation>
    </message>
    <message>
        <source>Module config</source>
        <translation>模块配置</translation>
    </message>
    <message>
        <source>Data block</source>
        <translation>数据块</translation>
    </message>
    <message>
        <source>Network port %1 IP adress</source>
        <translation>网口%1 IP地址</translation>
    </message>
    <message>
        <source>Network port %1 Modbus infomation</source>
        <translation>网口%1 Modbus信息</translation>
    </message>
    <message>
        <source>COM%1 communication protocol</source>
        <translation>COM%1通讯协议</translation>
    </message>
    <message>
        <source>COM%1 ModbusRtu config</source>
        <translation>COM%1 ModbusRtu配置</translation>
    </message>
    <message>
        <source>Download item</source>
        <translation>下载项</translation>
    </message>
    <message>
        <source> IP adress  write successful!</source>
        <translation> IP地址写入成功！</translation>
    </message>
    <message>
        <source> Modbus infomation write successful!</source>
        <translation> Modbus信息写入成功！</translation>
    </message>
    <message>
        <source> ECAM curves write successful!</source>
        <translation> 电子凸轮曲线写入成功！</translation>
    </message>
    <message>
        <source> Axis config write successful!</source>
        <translation> 轴配置写入成功！</translation>
    </message>
    <message>
        <source> COM0 communication protocol write successful!</source>
        <translation> COM0通讯协议写入成功！</translation>
    </message>
    <message>
        <source> COM0 ModbusRtu config write successful!</source>
        <translation> COM0 ModbusRtu配置写入成功！</translation>
    </message>
    <message>
        <source> COM1 communication protocol write successful!</source>
        <translation> COM1通讯协议写入成功！</translation>
    </message>
    <message>
        <source> COM1 ModbusRtu config write successful!</source>
        <translation> COM1 ModbusRtu配置写入成功！</translation>
    </message>
    <message>
        <source> COM2 communication protocol write successful!</source>
        <translation> COM2通讯协议写入成功！</translation>
    </message>
    <message>
        <source> COM2 ModbusRtu config write successful!</source>
        <translation> COM2 ModbusRtu配置写入成功！</translation>
    </message>
    <message>
        <source>Network port %1</source>
        <translation>网口%1</translation>
    </message>
    <message>
        <source> Protocol connections number write successful!</source>
        <translation> 协议连接数写入成功！</translation>
    </message>
</context>
<context>
    <name>project</name>
    <message>
        <source>The project file %1 holds a member with the unsafe name &quot;%2&quot;; it was not opened.</source>
        <translation>工程文件 %1 含有名称不安全的成员“%2”；未打开该工程。</translation>
    </message>
    <message>
        <source>The project index %1 could not be written: %2</source>
        <translation>无法写入工程索引 %1：%2</translation>
    </message>
    <message>
        <source>The project file %1 cannot be written: %2</source>
        <translation>无法写入工程文件 %1：%2</translation>
    </message>
    <message>
        <source>The project file %1 could not be written: %2</source>
        <translation>无法写入工程文件 %1：%2</translation>
    </message>
    <message>
        <source>The folder %1 could not be packed: %2</source>
        <translation>无法打包文件夹 %1：%2</translation>
    </message>
    <message>
        <source>%1 is not a project index file.</source>
        <translation>%1 不是工程索引文件。</translation>
    </message>
    <message>
        <source>Cannot read %1: %2</source>
        <translation>无法读取 %1：%2</translation>
    </message>
    <message>
        <source>Cannot write %1: %2</source>
        <translation>无法写入 %1：%2</translation>
    </message>
    <message>
        <source>The EtherCAT files of %1 were not unpacked: %2</source>
        <translation>%1 的 EtherCAT 文件未能解压：%2</translation>
    </message>
    <message>
        <source>The board could not be saved</source>
        <translation>无法保存扩展板</translation>
    </message>
    <message>
        <source>The navigation wizard&apos;s axes could not be saved</source>
        <translation>无法保存导航向导的轴</translation>
    </message>
    <message>
        <source>The data block could not be saved</source>
        <translation>无法保存数据块</translation>
    </message>
    <message>
        <source>The element %1 could not be saved.</source>
        <translation>无法保存元素 %1。</translation>
    </message>
    <message>
        <source>The element %1 could not be saved: %2</source>
        <translation>无法保存元素 %1：%2</translation>
    </message>
    <message>
        <source>The expansion modules could not be saved</source>
        <translation>无法保存扩展模块</translation>
    </message>
    <message>
        <source>The folder %1 cannot be created.</source>
        <translation>无法创建文件夹 %1。</translation>
    </message>
    <message>
        <source>The folder %1 could not be packed.</source>
        <translation>无法打包文件夹 %1。</translation>
    </message>
    <message>
        <source>The project file %1 cannot be read.</source>
        <translation>无法读取工程文件 %1。</translation>
    </message>
    <message>
        <source>The project file %1 could not be written.</source>
        <translation>无法写入工程文件 %1。</translation>
    </message>
    <message>
        <source>The project file %1 holds no project index.</source>
        <translation>工程文件 %1 中没有工程索引。</translation>
    </message>
    <message>
        <source>The project file %1 is damaged.</source>
        <translation>工程文件 %1 已损坏。</translation>
    </message>
    <message>
        <source>The project index %1 cannot be created.</source>
        <translation>无法创建工程索引 %1。</translation>
    </message>
    <message>
        <source>The project index %1 is damaged.</source>
        <translation>工程索引 %1 已损坏。</translation>
    </message>
    <message>
        <source>The project index of %1 is damaged.</source>
        <translation>%1 的工程索引已损坏。</translation>
    </message>
    <message>
        <source>The project settings could not be saved</source>
        <translation>无法保存工程设置</translation>
    </message>
    <message>
        <source>The work folder cannot be used.</source>
        <translation>无法使用工作文件夹。</translation>
    </message>
    <message>
        <source>The EtherCAT network of %1 could not be made ready for editing (%2): the network dialog shows it empty, and the project keeps it as it came.</source>
        <translation>无法准备 %1 的 EtherCAT 网络以供编辑（%2）：网络对话框将显示为空，工程按原样保留该网络。</translation>
    </message>
    <message>
        <source>The EtherCAT network files %1 of this project are gone from its work folder, though the network was not removed in the EtherCAT dialog. Save the project without them? The file will no longer hold them.</source>
        <translation>本工程的 EtherCAT 网络文件 %1 已从其工作文件夹中消失，但该网络并未在 EtherCAT 对话框中删除。是否在不含这些文件的情况下保存工程？工程文件将不再包含它们。</translation>
    </message>
    <message>
        <source>The project was not saved: it keeps its EtherCAT network files %1.</source>
        <translation>工程未保存：工程文件保留其 EtherCAT 网络文件 %1。</translation>
    </message>
    <message>
        <source>The EtherCAT device descriptions %1 of %2 could not be placed in %3: the network dialog cannot offer those devices, and the project keeps them as they came.</source>
        <translation>无法将 %2 的 EtherCAT 设备描述文件 %1 放入 %3：网络对话框无法提供这些设备，工程按原样保留这些文件。</translation>
    </message>
    <message>
        <source>The EtherCAT device descriptions of %1 were not unpacked (%2): the network dialog cannot offer those devices, and a save writes the network without them.</source>
        <translation>%1 的 EtherCAT 设备描述文件未能解压（%2）：网络对话框无法提供这些设备，保存时网络将不含这些文件。</translation>
    </message>
    <message>
        <source>The index of %1 names the program %2, whose file the project lacks; the program opens empty.</source>
        <translation>%1 的索引列出了程序 %2，但工程中没有它的文件；该程序以空程序打开。</translation>
    </message>
    <message>
        <source>The project %1 lacks its settings file %2, which is saved with the others it holds; those settings open with their defaults.</source>
        <translation>工程 %1 缺少设置文件 %2，它与工程中其他设置文件一同保存；这些设置以默认值打开。</translation>
    </message>
    <message>
        <source>The index of %1 ends before its %2 section; the project opens without what the index named from there on.</source>
        <translation>%1 的索引在其 %2 部分之前结束；工程打开时不含索引从该处起列出的内容。</translation>
    </message>
    <message>
        <source>the index's %1 section</source>
        <translation>索引的 %1 部分</translation>
    </message>
    <message>
        <source>When it was opened, the project file %1 lacked %2 (see the output window). Save the project without it? The file will no longer hold it.</source>
        <translation>打开时，工程文件 %1 缺少 %2（见输出窗口）。是否在没有它的情况下保存工程？文件将不再包含它。</translation>
    </message>
    <message>
        <source>The project file %1 was not saved: it keeps what this project lacked when it was opened.</source>
        <translation>工程文件 %1 未保存：它保留了本工程打开时所缺少的内容。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; (%2 bytes) takes the project&apos;s EtherCAT files beyond the %3 bytes allowed.</source>
        <translation>&quot;%1&quot;（%2 字节）使工程的 EtherCAT 文件超过允许的 %3 字节。</translation>
    </message>
    <message>
        <source>Tip</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>The configuration database cannot be opened (%1). Expansion modules, boards and axes are not shown and cannot be changed; the project&apos;s modules are saved as they are.</source>
        <translation>无法打开配置数据库（%1）。扩展模块、BD 板和轴不显示，也无法修改；工程中的模块按原样保存。</translation>
    </message>
    <message>
        <source>The expansion modules of this project cannot be read and are kept unchanged: %1</source>
        <translation>无法读取本工程的扩展模块，已原样保留：%1</translation>
    </message>
    <message>
        <source>The project %1 is for the controller model "%2", which this version does not know; it was not opened.</source>
        <translation>工程 %1 属于本版本不认识的控制器型号“%2”，未打开。</translation>
    </message>
    <message>
        <source>The project index of %1 is damaged: it gives the unknown programming language %2.</source>
        <translation>%1 的工程索引已损坏：其编程语言 %2 未知。</translation>
    </message>
    <message>
        <source>The project index of %1 holds a name that cannot be a file of the project; it was not opened. %2</source>
        <translation>%1 的工程索引包含不能作为工程文件的名称，未打开。%2</translation>
    </message>
    <message>
        <source>The board of this project cannot be read and is kept unchanged: %1</source>
        <translation>无法读取此工程的板卡配置，保持不变：%1</translation>
    </message>
    <message>
        <source>The navigation wizard&apos;s axes of this project cannot be read and are kept unchanged: %1</source>
        <translation>无法读取此工程的导航向导轴，保持不变：%1</translation>
    </message>
    <message>
        <source>The project file %1 holds two different copies of %2; it was not opened, so that neither is lost.</source>
        <translation>工程文件 %1 包含 %2 的两个不同副本；为避免丢失任何一个，未打开该工程。</translation>
    </message>
    <message>
        <source>The project file %1 holds %2 twice; the copies are the same and the project keeps one.</source>
        <translation>工程文件 %1 包含两次 %2；两个副本相同，工程保留一份。</translation>
    </message>
    <message>
        <source>The project file %1 holds a second project index %2, which was not read; it is kept in the project file.</source>
        <translation>工程文件 %1 包含第二个工程索引 %2，未读取它；它保留在工程文件中。</translation>
    </message>
    <message>
        <source>The index of %1 names the monitor table %2, whose file the project lacks; the table opens empty.</source>
        <translation>%1 的索引列出了监控表 %2，但工程中没有它的文件；该表以空表打开。</translation>
    </message>
    <message>
        <source>The index of %1 names the symbol table %2, whose file the project lacks; the table opens empty.</source>
        <translation>%1 的索引列出了符号表 %2，但工程中没有它的文件；该表以空表打开。</translation>
    </message>
    <message>
        <source>The index of %1 names the CAM table %2, whose file the project lacks; the table opens empty.</source>
        <translation>%1 的索引列出了凸轮表 %2，但工程中没有它的文件；该表以空表打开。</translation>
    </message>
    <message>
        <source>The index of %1 names the SFC block %2, whose file the project lacks; the block opens empty.</source>
        <translation>%1 的索引列出了 SFC 块 %2，但工程中没有它的文件；该块以空块打开。</translation>
    </message>
    <message>
        <source>The project file %1 lacks %2, which its last save wrote; the project opens without it.</source>
        <translation>工程文件 %1 缺少 %2，上次保存时曾写入它；工程在没有它的情况下打开。</translation>
    </message>
    <message>
        <source>The list of members in the project file %1 could not be read; the members are checked against the index instead.</source>
        <translation>无法读取工程文件 %1 中的成员列表；改为按索引检查各成员。</translation>
    </message>
    <message>
        <source>The project index names the %1 %2 twice; it is shown once.</source>
        <translation>工程索引两次列出%1 %2；只显示一次。</translation>
    </message>
    <message>
        <source>The project index names the %1 %2 and %3, names that differ only in case.</source>
        <translation>工程索引列出了%1 %2 和 %3，两者仅大小写不同。</translation>
    </message>
    <message>
        <source>program</source>
        <translation>程序</translation>
    </message>
    <message>
        <source>block</source>
        <translation>块</translation>
    </message>
    <message>
        <source>monitor table</source>
        <translation>监控表</translation>
    </message>
    <message>
        <source>symbol table</source>
        <translation>符号表</translation>
    </message>
    <message>
        <source>CAM table</source>
        <translation>凸轮表</translation>
    </message>
    <message>
        <source>The project file %1 was changed on disk since this project was opened or last saved; it was not replaced.</source>
        <translation>自本工程打开或上次保存以来，磁盘上的工程文件 %1 已被更改；未替换它。</translation>
    </message>
    <message>
        <source>The project file %1 is open in another Tolvex window (process %2). Close it there first.</source>
        <translation>工程文件 %1 已在另一个 Tolvex 窗口（进程 %2）中打开。请先在那里关闭它。</translation>
    </message>
    <message>
        <source>The project file %1 is open in Tolvex of the user %2 on %3 (process %4). Close it there first; if it is not open there any more, delete the lock file %5.</source>
        <translation>工程文件 %1 已被用户 %2 在 %3 上的 Tolvex（进程 %4）打开。请先在那里关闭它；如果那里已不再打开它，请删除锁文件 %5。</translation>
    </message>
    <message>
        <source>The project file %1 is locked by %2, which cannot be read. If no Tolvex has the project open, delete that file.</source>
        <translation>工程文件 %1 被无法读取的 %2 锁定。如果没有 Tolvex 打开该工程，请删除该文件。</translation>
    </message>
    <message>
        <source>%1 is not this project&apos;s autosave copy; it was left as it is.</source>
        <translation>%1 不是本工程的自动保存副本；已保持原样。</translation>
    </message>
    <message>
        <source>The project recovered from %1 is saved to %2.</source>
        <translation>从 %1 恢复的工程已保存到 %2。</translation>
    </message>
    <message>
        <source>The project recovered from %1 is saved to %2, and the autosave copy is removed.</source>
        <translation>从 %1 恢复的工程已保存到 %2，自动保存副本已删除。</translation>
    </message>
    <message>
        <source>%1 is the autosave copy of %2: the project was recovered from it, and File &gt; Save writes it to %2.</source>
        <translation>%1 是 %2 的自动保存副本：工程已从中恢复，文件 &gt; 保存 会将其写入 %2。</translation>
    </message>
    <message>
        <source>An autosave copy of this project, %1, made at %2, is newer than the project file (saved at %3): an earlier session ended without saving. Open it with File &gt; Open Project to recover what it holds, or delete it.</source>
        <translation>本工程的自动保存副本 %1 制作于 %2，比工程文件（保存于 %3）更新：之前一次会话未保存就结束了。请用 文件 &gt; 打开工程 打开它以恢复其内容，或将其删除。</translation>
    </message>
    <message>
        <source>%1 is not an autosave copy of %2: it holds the project %3 (%4), and %2 holds %5 (%6). It was not opened; to open it as a project of its own, give it a name ending in &quot;.tvp&quot;.</source>
        <translation>%1 不是 %2 的自动保存副本：它保存的是工程 %3（%4），而 %2 保存的是 %5（%6）。未打开它；若要作为独立工程打开，请将其改名为以“.tvp”结尾的名称。</translation>
    </message>
    <message>
        <source>unread</source>
        <translation>未读取</translation>
    </message>
    <message>
        <source>The autosave copy %1 was made at %2. The project file %3 was changed after the copy was made (it was saved at %4): recovering the copy and saving it replaces what the file holds now.
Open the copy anyway?</source>
        <translation>自动保存副本 %1 制作于 %2。工程文件 %3 在副本制作之后被修改过（保存于 %4）：恢复该副本并保存将替换文件现有的内容。
仍要打开该副本吗？</translation>
    </message>
    <message>
        <source>Recover Project</source>
        <translation>恢复工程</translation>
    </message>
    <message>
        <source>The autosave copy %1 was not opened: the project file %2 is newer.</source>
        <translation>未打开自动保存副本 %1：工程文件 %2 更新。</translation>
    </message>
    <message>
        <source>An autosave copy of this project, %1, made at %2, is older than the project file, which was saved after it (at %3). Opened, it asks before it replaces the file; delete it once you no longer need what it holds.</source>
        <translation>本工程的自动保存副本 %1 制作于 %2，比工程文件旧，工程文件在其之后（%3）保存过。打开它时会先询问再替换文件；不再需要其内容时请将其删除。</translation>
    </message>
    <message>
        <source>The autosave copy %1, made at %2, is older than the project just saved to %3. Opened, it asks before it replaces the file; delete it once you no longer need what it holds.</source>
        <translation>制作于 %2 的自动保存副本 %1 比刚保存到 %3 的工程旧。打开它时会先询问再替换文件；不再需要其内容时请将其删除。</translation>
    </message>
    <message>
        <source>Every name for an autosave copy of %1 is taken by a file beside it.</source>
        <translation>%1 的自动保存副本可用的名称都已被其旁边的文件占用。</translation>
    </message>
    <message>
        <source>The project file %1 lacks %2, which every save writes; the project opens with its defaults in its place.</source>
        <translation>工程文件 %1 缺少每次保存都会写入的 %2；工程以其默认内容代替它打开。</translation>
    </message>
    <message>
        <source>%1 and %2 more</source>
        <translation>%1 等，另有 %2 个</translation>
    </message>
    <message>
        <source>The project file %1 lacks %2 members that its last save wrote, among them %3; the project opens without them.</source>
        <translation>工程文件 %1 缺少其上次保存写入的 %2 个成员，其中有 %3；工程在没有它们的情况下打开。</translation>
    </message>
</context>
<context>
    <name>projectPasswordDlg</name>
    <message>
        <source>Enter Project Password</source>
        <translation>输入工程密码</translation>
    </message>
    <message>
        <source>This project is password protected. To continue opening this project file, please provide a password.</source>
        <translation>此工程受密码保护。如需继续打开此工程文件，请输入密码。</translation>
    </message>
    <message>
        <source>Password cannot be empty !</source>
        <translation>密码不能为空！</translation>
    </message>
    <message>
        <source>Incorrect password !</source>
        <translation>密码错误！</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
</context>
<context>
    <name>readProjectDlg</name>
    <message>
        <source>The upload request %1 could not be written: %2</source>
        <translation>上载请求 %1 无法写入：%2</translation>
    </message>
    <message>
        <source>PLC Read</source>
        <translation>PLC读取</translation>
    </message>
    <message>
        <source>Parameter and Program</source>
        <translation>参数和程序</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>全选</translation>
    </message>
    <message>
        <source>Selection Cancel</source>
        <translation>取消选择</translation>
    </message>
    <message>
        <source>Execute</source>
        <translation>执行</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Module Names</source>
        <translation>模块名称</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>标题</translation>
    </message>
    <message>
        <source>Object</source>
        <translation>对象</translation>
    </message>
    <message>
        <source>Detail</source>
        <translation>详细</translation>
    </message>
    <message>
        <source>Update Time</source>
        <translation>更新时间</translation>
    </message>
    <message>
        <source>Object Storage</source>
        <translation>对象存储</translation>
    </message>
    <message>
        <source>Capacity</source>
        <translation>容量</translation>
    </message>
    <message>
        <source>PLC Project Name</source>
        <translation>PLC工程名称</translation>
    </message>
    <message>
        <source>PLC Data</source>
        <translation>PLC数据</translation>
    </message>
    <message>
        <source>Program</source>
        <translation>程序</translation>
    </message>
    <message>
        <source>MAIN</source>
        <translation>MAIN</translation>
    </message>
    <message>
        <source>Paramter</source>
        <translation>参数</translation>
    </message>
    <message>
        <source>PLC Paramter</source>
        <translation>PLC参数</translation>
    </message>
    <message>
        <source>Anntation</source>
        <translation>注释</translation>
    </message>
    <message>
        <source>COMMENT</source>
        <translation>COMMENT</translation>
    </message>
    <message>
        <source>Data Block</source>
        <translation>数据块</translation>
    </message>
    <message>
        <source>Data Storage</source>
        <translation>数据存储</translation>
    </message>
    <message>
        <source> Config</source>
        <translation> 配置</translation>
    </message>
    <message>
        <source>Comm. Protocol</source>
        <translation>通信协议</translation>
    </message>
    <message>
        <source>Ethernet Config</source>
        <translation>以太网配置</translation>
    </message>
    <message>
        <source>Ethernet TCP Config</source>
        <translation>以太网TCP配置</translation>
    </message>
    <message>
        <source>ECAM</source>
        <translation>电子凸轮</translation>
    </message>
    <message>
        <source>ECAM Curve</source>
        <translation>电子凸轮曲线</translation>
    </message>
    <message>
        <source>Axis Config</source>
        <translation>轴配置</translation>
    </message>
    <message>
        <source>Note Info</source>
        <translation>节点信息</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>There are encrypted registers, Read and write operations are prohibited. The encryption software components are as follows:</source>
        <translation>存在加密寄存器，禁止读写操作。加密的软元件如下：</translation>
    </message>
    <message>
        <source>To read and write, clear the password first.</source>
        <translation>如需读写，请先清除密码。</translation>
    </message>
    <message>
        <source>Tip</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>The PLC holds encrypted extension program blocks; they cannot be read.</source>
        <translation>PLC中有加密的扩展程序块，无法读取。</translation>
    </message>
    <message>
        <source>No Settings are selected!</source>
        <translation>未选择任何设置！</translation>
    </message>
    <message>
        <source>OVER</source>
        <translation>OVER</translation>
    </message>
    <message>
        <source>Successful</source>
        <translation>成功</translation>
    </message>
    <message>
        <source>Inexistence</source>
        <translation>不存在</translation>
    </message>
    <message>
        <source>Upload complete .</source>
        <translation>上载完成 。</translation>
    </message>
</context>
<context>
    <name>setPLCClock</name>
    <message>
        <source>Read the models!</source>
        <translation>读取机型！</translation>
    </message>
    <message>
        <source>OVER</source>
        <translation>OVER</translation>
    </message>
    <message>
        <source>Invalid clock setting</source>
        <translation>无效的时钟设置</translation>
    </message>
    <message>
        <source>No storage area to clean</source>
        <translation>没有要清除的存储区</translation>
    </message>
    <message>
        <source>Read the SequencerNameaAndVersion!</source>
        <translation>读取序列器名称和版本！</translation>
    </message>
    <message>
        <source>Read the program parameter!</source>
        <translation>读取程序参数！</translation>
    </message>
</context>
<context>
    <name>simulatePLCStateDlg</name>
    <message>
        <source>PLC State</source>
        <translation>PLC状态</translation>
    </message>
    <message>
        <source>Fault Diagnosis</source>
        <translation>故障诊断</translation>
    </message>
    <message>
        <source>Switch</source>
        <translation>开关</translation>
    </message>
</context>
<context>
    <name>symbolTableView</name>
    <message>
        <source>&quot;%1&quot; cannot be a symbol name: another row holds it.</source>
        <translation>“%1”不能作为符号名：另一行已使用该名称。</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>Warnning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>The information cannot be pasted!</source>
        <translation>该信息无法粘贴！</translation>
    </message>
</context>
<context>
    <name>symbolTableViewModel</name>
    <message>
        <source>Symbol</source>
        <translation>符号</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>地址</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>注释</translation>
    </message>
    <message>
        <source>The number of %1 operands of the %2 instruction does not find the %3 register</source>
        <translation>%2 指令的第 %1 个操作数找不到 %3 寄存器</translation>
    </message>
    <message>
        <source>The %1 operand of the %2 instruction is the C register. It is the WORD type, and the value range is (0~199).</source>
        <translation>%2 指令的第 %1 个操作数为 C 寄存器，它是 WORD 类型，取值范围为（0~199）。</translation>
    </message>
    <message>
        <source>The number of %1 operands of the %2 instruction does not support the %3 register.</source>
        <translation>%2 指令的第 %1 个操作数不支持 %3 寄存器。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot be a symbol name: it reads as a device or a number.</source>
        <translation>“%1”不能作为符号名：它会被读作软元件或数字。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot be a symbol name: it is the name of an instruction, a subroutine or a function block.</source>
        <translation>“%1”不能作为符号名：它是指令、子程序或功能块的名称。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot be a symbol name: a name holds only letters, digits and &quot;_&quot;.</source>
        <translation>“%1”不能作为符号名：名称只能包含字母、数字和“_”。</translation>
    </message>
</context>
<context>
    <name>verifyProjectDlg</name>
    <message>
        <source>Verify</source>
        <translation>校验</translation>
    </message>
    <message>
        <source>Parameter and Program</source>
        <translation>参数和程序</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>全选</translation>
    </message>
    <message>
        <source>Selection Cancel</source>
        <translation>取消选择</translation>
    </message>
    <message>
        <source>Module Names</source>
        <translation>模块名称</translation>
    </message>
    <message>
        <source>Object</source>
        <translation>对象</translation>
    </message>
    <message>
        <source>Detail</source>
        <translation>详细</translation>
    </message>
    <message>
        <source>PLC Project Name</source>
        <translation>PLC工程名称</translation>
    </message>
    <message>
        <source>PLC Data</source>
        <translation>PLC数据</translation>
    </message>
    <message>
        <source>Program</source>
        <translation>程序</translation>
    </message>
    <message>
        <source>MAIN</source>
        <translation>MAIN</translation>
    </message>
    <message>
        <source>Paramter</source>
        <translation>参数</translation>
    </message>
    <message>
        <source>PLC Paramter</source>
        <translation>PLC参数</translation>
    </message>
    <message>
        <source>Execute</source>
        <translation>执行</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>PLC Read</source>
        <translation>PLC读取</translation>
    </message>
    <message>
        <source>Tip</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>The PLC holds encrypted extension program blocks; they cannot be read.</source>
        <translation>PLC中有加密的扩展程序块，无法读取。</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>No Settings are selected!</source>
        <translation>未选择任何设置！</translation>
    </message>
    <message>
        <source>OVER</source>
        <translation>OVER</translation>
    </message>
</context>
<context>
    <name>verifyResultDlg</name>
    <message>
        <source>Last Verify result</source>
        <translation>上次校验结果</translation>
    </message>
    <message>
        <source>PC Project</source>
        <translation>PC工程</translation>
    </message>
    <message>
        <source>PLC Project</source>
        <translation>PLC工程</translation>
    </message>
    <message>
        <source>No.</source>
        <translation>序号</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>类型</translation>
    </message>
    <message>
        <source>Data Name(PC)</source>
        <translation>数据名称(PC)</translation>
    </message>
    <message>
        <source>Data Name(PLC)</source>
        <translation>数据名称(PLC)</translation>
    </message>
    <message>
        <source>Comparative Result</source>
        <translation>比较结果</translation>
    </message>
    <message>
        <source>NULL</source>
        <translation>NULL</translation>
    </message>
    <message>
        <source>Program File</source>
        <translation>程序文件</translation>
    </message>
    <message>
        <source>Main</source>
        <translation>Main</translation>
    </message>
    <message>
        <source>Config File</source>
        <translation>配置文件</translation>
    </message>
    <message>
        <source>Config</source>
        <translation>Config</translation>
    </message>
</context>
<context>
    <name>writeRegDlg</name>
    <message>
        <source>The write of %1 was refused (by the PLC, or as no frame of this PLC carries it): it was not written.</source>
        <translation>%1 的写入被拒绝（被 PLC 拒绝，或此 PLC 没有可承载它的帧）：未写入。</translation>
    </message>
    <message>
        <source>Reg value write</source>
        <translation>寄存器值写入</translation>
    </message>
    <message>
        <source>Reg Name</source>
        <translation>寄存器名</translation>
    </message>
    <message>
        <source>Data Type</source>
        <translation>数据类型</translation>
    </message>
    <message>
        <source>Reg Value</source>
        <translation>寄存器值</translation>
    </message>
    <message>
        <source>DEC</source>
        <translation>十进制</translation>
    </message>
    <message>
        <source>HEX</source>
        <translation>十六进制</translation>
    </message>
    <message>
        <source>Set</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>The value range</source>
        <translation>数值范围</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>清除</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>类型</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>值</translation>
    </message>
    <message>
        <source>Write Error</source>
        <translation>写入错误</translation>
    </message>
    <message>
        <source>Reg value error !</source>
        <translation>寄存器值错误！</translation>
    </message>
    <message>
        <source>Reg value out of range !</source>
        <translation>寄存器值超出范围！</translation>
    </message>
    <message>
        <source>Incorrect data type !</source>
        <translation>数据类型不正确！</translation>
    </message>
    <message>
        <source>Reg name is empty !</source>
        <translation>寄存器名为空！</translation>
    </message>
    <message>
        <source>Reg addr error!</source>
        <translation>寄存器地址错误！</translation>
    </message>
    <message>
        <source>Reg name or type error !</source>
        <translation>寄存器名或类型错误！</translation>
    </message>
    <message>
        <source>Reg addr out of range !</source>
        <translation>寄存器地址超出范围！</translation>
    </message>
    <message>
        <source>Reg name error !</source>
        <translation>寄存器名错误！</translation>
    </message>
</context>
<context>
    <name>moduleConfigDlg</name>
    <message>
        <source>PLCType:</source>
        <translation>PLC类型:</translation>
    </message>
    <message>
        <source>projectName:</source>
        <translation>工程名称:</translation>
    </message>
    <message>
        <source>writeTime:</source>
        <translation>写入时间:</translation>
    </message>
    <message>
        <source>Module Config:</source>
        <translation>模块配置:</translation>
    </message>
    <message>
        <source>Module Config</source>
        <translation>模块配置</translation>
    </message>
    <message>
        <source>No.</source>
        <translation>序号</translation>
    </message>
    <message>
        <source>Module Type</source>
        <translation>模块类型</translation>
    </message>
    <message>
        <source>Inpute</source>
        <translation>输入</translation>
    </message>
    <message>
        <source>Start Address</source>
        <translation>起始地址</translation>
    </message>
    <message>
        <source>Output</source>
        <translation>输出</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>状态</translation>
    </message>
    <message>
        <source>Up</source>
        <translation>上移</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>下移</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Delete All</source>
        <translation>全部删除</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>导入</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>导出</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Tip: Double click to edit module parameters.</source>
        <translation>提示：双击编辑模块参数。</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>The file %1 could not be read.</source>
        <translation>无法读取文件%1。</translation>
    </message>
    <message>
        <source>The file %1 could not be written.</source>
        <translation>无法写入文件%1。</translation>
    </message>
    <message>
        <source>Online Config Read</source>
        <translation>在线配置读取</translation>
    </message>
    <message>
        <source>Offline Config Read</source>
        <translation>离线配置读取</translation>
    </message>
    <message>
        <source>Open File</source>
        <translation>打开文件</translation>
    </message>
    <message>
        <source>Excel(*.csv)</source>
        <translation>Excel(*.csv)</translation>
    </message>
    <message>
        <source>Excel file</source>
        <translation>Excel文件</translation>
    </message>
    <message>
        <source>Files (*.csv)</source>
        <translation>文件 (*.csv)</translation>
    </message>
    <message>
        <source>The file %1 was not imported. %2</source>
        <translation>文件%1未导入。%2</translation>
    </message>
    <message>
        <source>It is not a text file.</source>
        <translation>它不是文本文件。</translation>
    </message>
    <message>
        <source>It holds no line of a module slot.</source>
        <translation>其中没有任何模块槽位的行。</translation>
    </message>
    <message>
        <source>The file is larger than %1 KB.</source>
        <translation>文件大于 %1 KB。</translation>
    </message>
    <message>
        <source>Line %1: the settings word &quot;%2&quot; is no hexadecimal number.</source>
        <translation>第%1行：设置字“%2”不是十六进制数。</translation>
    </message>
    <message>
        <source>The controller&apos;s module configuration could not be read: its reply holds values that are no numbers. The table is unchanged.</source>
        <translation>无法读取控制器的模块配置：其应答中含有非数字的值。表格未改变。</translation>
    </message>
    <message>
        <source>The controller&apos;s module data could not be read: its reply is damaged. The table is unchanged.</source>
        <translation>无法读取控制器的模块数据：其应答已损坏。表格未改变。</translation>
    </message>
    <message>
        <source>Line %1: the module type &quot;%2&quot; is not known.</source>
        <translation>第 %1 行：模块类型“%2”未知。</translation>
    </message>
</context>
<context>
    <name>moduleConfigChildDlg</name>
    <message>
        <source>Module Config</source>
        <translation>模块配置</translation>
    </message>
    <message>
        <source>Passageway</source>
        <translation>通道</translation>
    </message>
    <message>
        <source>Bipolar</source>
        <translation>双极性</translation>
    </message>
    <message>
        <source>Unipolarity</source>
        <translation>单极性</translation>
    </message>
    <message>
        <source>Corresponding voltage:</source>
        <translation>对应电压:</translation>
    </message>
    <message>
        <source>Current: %1mA</source>
        <translation>电流: %1mA</translation>
    </message>
    <message>
        <source>Wiring mode:</source>
        <translation>接线方式:</translation>
    </message>
    <message>
        <source>Two line /Four line</source>
        <translation>两线/四线</translation>
    </message>
    <message>
        <source>Three line</source>
        <translation>三线</translation>
    </message>
    <message>
        <source>TC type:</source>
        <translation>热电偶类型:</translation>
    </message>
    <message>
        <source>RTD type:</source>
        <translation>热电阻类型:</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>commConfigDlg</name>
    <message>
        <source>The search range ending at %1 does not cover the starting IP address %2, which is the controller&apos;s address.
Move the starting IP address to %3?</source>
        <translation>结束于 %1 的搜索范围不包含起始IP地址 %2（即控制器的地址）。
是否将起始IP地址改为 %3？</translation>
    </message>
    <message>
        <source>Attention</source>
        <translation>注意</translation>
    </message>
    <message>
        <source>Your IP Address is Invalid!</source>
        <translation>IP地址无效！</translation>
    </message>
    <message>
        <source>Communication Config</source>
        <translation>通信配置</translation>
    </message>
    <message>
        <source>Ethernet</source>
        <translation>以太网</translation>
    </message>
    <message>
        <source>Conncet Type</source>
        <translation>连接类型</translation>
    </message>
    <message>
        <source>Parameter Setting</source>
        <translation>参数设置</translation>
    </message>
    <message>
        <source>Baud Rate:</source>
        <translation>波特率：</translation>
    </message>
    <message>
        <source>Data Bits:</source>
        <translation>数据位：</translation>
    </message>
    <message>
        <source>Check Bit:</source>
        <translation>校验位：</translation>
    </message>
    <message>
        <source>Stop Bit:</source>
        <translation>停止位：</translation>
    </message>
    <message>
        <source>Starting IP address</source>
        <translation>起始IP地址</translation>
    </message>
    <message>
        <source>Ending IP address</source>
        <translation>结束IP地址</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>端口</translation>
    </message>
    <message>
        <source>Timeout time</source>
        <translation>超时时间</translation>
    </message>
    <message>
        <source>Serach</source>
        <translation>搜索</translation>
    </message>
    <message>
        <source>Tip: please enter the segment you want to search
in the IP field. The default is 1.</source>
        <translation>提示：请在IP栏中输入要搜索的网段，
默认为1。</translation>
    </message>
    <message>
        <source>Test</source>
        <translation>测试</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>确认</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Communication test</source>
        <translation>通信测试</translation>
    </message>
    <message>
        <source>Successful communication test!</source>
        <translation>通信测试成功！</translation>
    </message>
    <message>
        <source>PLC model does not support</source>
        <translation>不支持该PLC型号</translation>
    </message>
    <message>
        <source>Successful connection to %1.</source>
        <translation>已成功连接到 %1。</translation>
    </message>
</context>
<context>
    <name>searchDeviceDlg</name>
    <message>
        <source>Searched Device</source>
        <translation>搜索设备</translation>
    </message>
    <message>
        <source>Searching...</source>
        <translation>正在搜索...</translation>
    </message>
    <message>
        <source>Deive Type</source>
        <translation>设备类型</translation>
    </message>
    <message>
        <source>MAC Address</source>
        <translation>MAC地址</translation>
    </message>
    <message>
        <source>IP Address</source>
        <translation>IP地址</translation>
    </message>
    <message>
        <source>Suspend</source>
        <translation>暂停</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>继续</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>确认</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Do not find a connectable PLC !</source>
        <translation>未找到可连接的PLC！</translation>
    </message>
    <message>
        <source>searching</source>
        <translation>正在搜索</translation>
    </message>
</context>
<context>
    <name>EthernetConfigDlg</name>
    <message>
        <source>IP address</source>
        <translation>IP地址</translation>
    </message>
    <message>
        <source>Subnet mask</source>
        <translation>子网掩码</translation>
    </message>
    <message>
        <source>Gateway address</source>
        <translation>网关地址</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>端口</translation>
    </message>
    <message>
        <source>Listen port</source>
        <translation>监听端口</translation>
    </message>
    <message>
        <source>Reading</source>
        <translation>读取</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>确认</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>失败</translation>
    </message>
    <message>
        <source>PLC IP read failed!</source>
        <translation>PLC IP读取失败！</translation>
    </message>
    <message>
        <source>Tip</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>PLC IP read success!</source>
        <translation>PLC IP读取成功！</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>%1 is not a valid address: enter four numbers from 0 to 255.</source>
        <translation>%1 不是有效的地址：请输入四个0到255之间的数字。</translation>
    </message>
</context>
<context>
    <name>BatchMonitorTabWnd</name>
    <message>
        <source>Batch Monitoring</source>
        <translation>批量监控</translation>
    </message>
    <message>
        <source>Soft Component:</source>
        <translation>软元件:</translation>
    </message>
    <message>
        <source>Display Format:</source>
        <translation>显示格式:</translation>
    </message>
    <message>
        <source>View:</source>
        <translation>视图:</translation>
    </message>
    <message>
        <source>Base Number:</source>
        <translation>进制:</translation>
    </message>
    <message>
        <source>Point Switching:</source>
        <translation>点数切换:</translation>
    </message>
    <message>
        <source>DEC</source>
        <translation>十进制</translation>
    </message>
    <message>
        <source>HEX</source>
        <translation>十六进制</translation>
    </message>
    <message>
        <source>8</source>
        <translation>8</translation>
    </message>
    <message>
        <source>10</source>
        <translation>10</translation>
    </message>
    <message>
        <source>16</source>
        <translation>16</translation>
    </message>
    <message>
        <source>Point</source>
        <translation>点</translation>
    </message>
    <message>
        <source>Soft Component</source>
        <translation>软元件</translation>
    </message>
    <message>
        <source>%1</source>
        <translation>%1</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>值</translation>
    </message>
    <message>
        <source>Contactor</source>
        <translation>触点</translation>
    </message>
    <message>
        <source>Coil</source>
        <translation>线圈</translation>
    </message>
    <message>
        <source>Current Value</source>
        <translation>当前值</translation>
    </message>
    <message>
        <source>Tip</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Component Number Error!</source>
        <translation>软元件编号错误！</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>The selected content is incorrect. Please select the displayed monitoring data content.</source>
        <translation>所选内容不正确，请选择显示的监控数据内容。</translation>
    </message>
</context>
<context>
    <name>CompleteLineEdit</name>
    <message>
        <source>Parameter count: %1</source>
        <translation>参数个数：%1</translation>
    </message>
    <message>
        <source>Explain: %1  </source>
        <translation>说明：%1  </translation>
    </message>
</context>
<context>
    <name>editInsDlg</name>
    <message>
        <source>The PLC type %1 does not offer the instruction %2 .</source>
        <translation>PLC 类型 %1 不提供指令 %2 。</translation>
    </message>
    <message>
        <source>Edit Instruction</source>
        <translation>编辑指令</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>帮助</translation>
    </message>
    <message>
        <source>Input Instruction Error</source>
        <translation>输入指令错误</translation>
    </message>
    <message>
        <source>Number %1, </source>
        <translation>第%1个，</translation>
    </message>
    <message>
        <source>No input instruction</source>
        <translation>没有输入指令</translation>
    </message>
    <message>
        <source>Instruction type error</source>
        <translation>指令类型错误</translation>
    </message>
    <message>
        <source>Operand count error</source>
        <translation>操作数个数错误</translation>
    </message>
    <message>
        <source>Register type error</source>
        <translation>寄存器类型错误</translation>
    </message>
    <message>
        <source>Register type not support</source>
        <translation>不支持该寄存器类型</translation>
    </message>
    <message>
        <source>Register number none</source>
        <translation>缺少寄存器编号</translation>
    </message>
    <message>
        <source>Register number hex error</source>
        <translation>寄存器编号进制错误</translation>
    </message>
    <message>
        <source>Register number range error</source>
        <translation>寄存器编号超出范围</translation>
    </message>
    <message>
        <source>Register not support change address</source>
        <translation>该寄存器不支持变址</translation>
    </message>
    <message>
        <source>Change address register type error</source>
        <translation>变址寄存器类型错误</translation>
    </message>
    <message>
        <source>Change address register number none</source>
        <translation>缺少变址寄存器编号</translation>
    </message>
    <message>
        <source>Change address register number hex error</source>
        <translation>变址寄存器编号进制错误</translation>
    </message>
    <message>
        <source>Change address register number range error</source>
        <translation>变址寄存器编号超出范围</translation>
    </message>
    <message>
        <source>The subroutine that is called does not exist</source>
        <translation>调用的子程序不存在</translation>
    </message>
    <message>
        <source>The instruction not allow addr merge</source>
        <translation>该指令不允许位组合</translation>
    </message>
    <message>
        <source>Float or string combination bit parameters can only be K4 or K8</source>
        <translation>浮点数或字符串的位组合参数只能是K4或K8</translation>
    </message>
    <message>
        <source>A text may hold at most 32 characters</source>
        <translation>文本最多只能有32个字符</translation>
    </message>
    <message>
        <source>An ASC text may hold at most 8 characters, a Chinese character counting as 2</source>
        <translation>ASC文本最多只能有8个字符，一个汉字算2个</translation>
    </message>
    <message>
        <source>The input instruction is invalid</source>
        <translation>输入的指令无效</translation>
    </message>
    <message>
        <source>Error of instruction input format. 
An unusable instruction of SFC TR.</source>
        <translation>指令输入格式错误。
SFC转移中不可使用的指令。</translation>
    </message>
    <message>
        <source>Error of instruction input format. 
An unusable instruction of SFC Step.</source>
        <translation>指令输入格式错误。
SFC步中不可使用的指令。</translation>
    </message>
    <message>
        <source>It&apos;s an unusable instruction.</source>
        <translation>这是不可使用的指令。</translation>
    </message>
</context>
<context>
    <name>editInsRZ50Dlg</name>
    <message>
        <source>Edit Instruction</source>
        <translation>编辑指令</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>帮助</translation>
    </message>
</context>
<context>
    <name>addTouchSpotDlg</name>
    <message>
        <source>Name:</source>
        <translation>名称：</translation>
    </message>
    <message>
        <source>No. :</source>
        <translation>编号：</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Incorrect numbering of soft components,
%1 ranges from 0~1023 and 8000~8511.</source>
        <translation>软元件编号错误，
%1的范围为0~1023和8000~8511。</translation>
    </message>
</context>
<context>
    <name>addRecombinationInsDlg</name>
    <message>
        <source>Application Instruction</source>
        <translation>应用指令</translation>
    </message>
    <message>
        <source>instruction type:</source>
        <translation>指令类型：</translation>
    </message>
    <message>
        <source>instruction name:</source>
        <translation>指令名称：</translation>
    </message>
    <message>
        <source>Operand%1</source>
        <translation>操作数%1</translation>
    </message>
    <message>
        <source>Change Address</source>
        <translation>变址</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>String type operands cannot be null !</source>
        <translation>字符串类型的操作数不能为空！</translation>
    </message>
    <message>
        <source>Incorrect string input !</source>
        <translation>字符串输入不正确！</translation>
    </message>
    <message>
        <source>The axis configuration cannot be read:
%1</source>
        <translation>无法读取轴配置：
%1</translation>
    </message>
    <message>
        <source>Incorrect numbering of soft components,
%1 ranges from 0~1023 and 8000~8511.</source>
        <translation>软元件编号错误，
%1的范围为0~1023和8000~8511。</translation>
    </message>
</context>
<context>
    <name>addSubroutine</name>
    <message>
        <source>Subroutine</source>
        <translation>子程序</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Function Blcok</source>
        <translation>功能块</translation>
    </message>
    <message>
        <source>Function Block Name:</source>
        <translation>功能块名称：</translation>
    </message>
    <message>
        <source>Function Block Explain</source>
        <translation>功能块说明</translation>
    </message>
    <message>
        <source>Subroutine Name:</source>
        <translation>子程序名称：</translation>
    </message>
    <message>
        <source>Subroutine Explain</source>
        <translation>子程序说明</translation>
    </message>
    <message>
        <source>Pulse Mode </source>
        <translation>脉冲模式 </translation>
    </message>
</context>
<context>
    <name>editElementNoteDlg</name>
    <message>
        <source>Element Note</source>
        <translation>元件注释</translation>
    </message>
    <message>
        <source>Keep the dialog</source>
        <translation>保持对话框</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>editElementSymbolDlg</name>
    <message>
        <source>Element Symbol</source>
        <translation>元件符号</translation>
    </message>
    <message>
        <source>Keep the dialog</source>
        <translation>保持对话框</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Warnning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>The input symbol is invalid !</source>
        <translation>输入的符号无效！</translation>
    </message>
    <message>
        <source>The symbol is already exists !</source>
        <translation>该符号已存在！</translation>
    </message>
</context>
<context>
    <name>SFCRightWidget</name>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>The instruction lines of this code could not be laid out as a ladder diagram, so the diagram does not hold them.
Converting replaces those lines with the diagram. Replace them?</source>
        <translation>此代码的指令行无法排成梯形图，梯形图中不包含这些指令行。
转换将用梯形图替换这些指令行。是否替换？</translation>
    </message>
</context>
<context>
    <name>SFCRightTableView</name>
    <message>
        <source>Tip</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>This position cannot be inserted into this instruction, and it is beyond the boundary.</source>
        <translation>此位置不能插入该指令，超出边界。</translation>
    </message>
    <message>
        <source>instruction can not be insterted after out/application instruction</source>
        <translation>输出/应用指令之后不能插入指令</translation>
    </message>
    <message>
        <source>out/application instruction can not be insterted before other instruction</source>
        <translation>输出/应用指令不能插入在其他指令之前</translation>
    </message>
    <message>
        <source>This instruction is only be insterted in column 1</source>
        <translation>该指令只能插入在第1列</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>No program in program library !</source>
        <translation>程序库中没有程序！</translation>
    </message>
    <message>
        <source>Input Instruction Error</source>
        <translation>输入指令错误</translation>
    </message>
    <message>
        <source>Error of instruction input format. 
An unusable instruction of SFC TR.</source>
        <translation>指令输入格式错误。
SFC转移条件中不可使用的指令。</translation>
    </message>
    <message>
        <source>Error of instruction input format. 
An unusable instruction of SFC Step.</source>
        <translation>指令输入格式错误。
SFC步中不可使用的指令。</translation>
    </message>
    <message>
        <source>this position can not be insterted a vertical line</source>
        <translation>此位置不能插入竖线</translation>
    </message>
    <message>
        <source>No instructions checked!</source>
        <translation>未选中指令！</translation>
    </message>
    <message>
        <source>No instruction for paste ! </source>
        <translation>没有可粘贴的指令！ </translation>
    </message>
    <message>
        <source>Row [%1] column [%2] error:</source>
        <translation>第[%1]行第[%2]列错误：</translation>
    </message>
    <message>
        <source>%1 is invalid</source>
        <translation>%1 无效</translation>
    </message>
    <message>
        <source>No symbol selected !</source>
        <translation>未选中符号！</translation>
    </message>
    <message>
        <source>This instruction has not a element can edit notes!</source>
        <translation>该指令没有可编辑注释的软元件！</translation>
    </message>
</context>
<context>
    <name>fbCodeArea</name>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Symbol</source>
        <translation>符号</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>地址</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>注释</translation>
    </message>
    <message>
        <source>Boxs may not be placed in the first column of a network</source>
        <translation>网络的第一列不能放置功能框</translation>
    </message>
    <message>
        <source>Row [%1] column [%2] error: %3 instruction soft element error.</source>
        <translation>第[%1]行第[%2]列错误：%3 指令软元件错误。</translation>
    </message>
    <message>
        <source>Row [%1] column [%2] error: %3 function block is missing.</source>
        <translation>第[%1]行第[%2]列错误：%3 功能块缺失。</translation>
    </message>
    <message>
        <source>Row [%1] column [%2] error: %3 Subroutine is missing.</source>
        <translation>第[%1]行第[%2]列错误：%3 子程序缺失。</translation>
    </message>
    <message>
        <source>Invalid ins: Line [%1] %2</source>
        <translation>无效指令：行 [%1] %2</translation>
    </message>
</context>
<context>
    <name>fbContentFrame</name>
    <message>
        <source>Tip</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Selection is empty</source>
        <translation>选择为空</translation>
    </message>
    <message>
        <source>Paste is empty</source>
        <translation>粘贴内容为空</translation>
    </message>
    <message>
        <source>Warnning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>No function block !</source>
        <translation>没有功能块！</translation>
    </message>
</context>
<context>
    <name>fbListItem</name>
    <message>
        <source>Network%1</source>
        <translation>网络%1</translation>
    </message>
</context>
<context>
    <name>fbParamaterTable</name>
    <message>
        <source>Symbol</source>
        <translation>符号</translation>
    </message>
    <message>
        <source>Variable type</source>
        <translation>变量类型</translation>
    </message>
    <message>
        <source>Data type</source>
        <translation>数据类型</translation>
    </message>
    <message>
        <source>Initial value</source>
        <translation>初始值</translation>
    </message>
    <message>
        <source>Power down hold</source>
        <translation>掉电保持</translation>
    </message>
    <message>
        <source>Notes</source>
        <translation>注释</translation>
    </message>
    <message>
        <source>Insert Row</source>
        <translation>插入行</translation>
    </message>
    <message>
        <source>Insert Row Down</source>
        <translation>向下插入行</translation>
    </message>
    <message>
        <source>Delete Row</source>
        <translation>删除行</translation>
    </message>
    <message>
        <source>Not Keep</source>
        <translation>不保持</translation>
    </message>
</context>
<context>
    <name>fbProgramWnd</name>
    <message>
        <source>The program name cannot name a file.</source>
        <translation>程序名不能用作文件名。</translation>
    </message>
    <message>
        <source>The program file &quot;%1&quot; was not loaded: %2 It is kept as it is and is not replaced when the project is saved.</source>
        <translation>程序文件“%1”未加载：%2 该文件保持原样，保存工程时不会被替换。</translation>
    </message>
    <message>
        <source>LIB file ## %1 ## load failed .</source>
        <translation>库文件 ## %1 ## 加载失败 .</translation>
    </message>
    <message>
        <source>(%1 Byte)</source>
        <translation>(%1 字节)</translation>
    </message>
</context>
<context>
    <name>fbbody</name>
    <message>
        <source>The file is damaged.</source>
        <translation>文件已损坏。</translation>
    </message>
    <message>
        <source>The file cannot be read.</source>
        <translation>无法读取文件。</translation>
    </message>
    <message>
        <source>The file is not a program file.</source>
        <translation>该文件不是程序文件。</translation>
    </message>
    <message>
        <source>The file belongs to a project with another password.</source>
        <translation>该文件属于另一个密码的工程。</translation>
    </message>
    <message>
        <source>The file belongs to the program &quot;%1&quot;.</source>
        <translation>该文件属于程序“%1”。</translation>
    </message>
</context>
<context>
    <name>dataBlockTableWnd</name>
    <message>
        <source>Reg Name</source>
        <translation>寄存器名</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>类型</translation>
    </message>
    <message>
        <source>Scale</source>
        <translation>进制</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>值</translation>
    </message>
    <message>
        <source>Notes</source>
        <translation>注释</translation>
    </message>
    <message>
        <source>Decimal</source>
        <translation>十进制</translation>
    </message>
    <message>
        <source>Hexadecimal</source>
        <translation>十六进制</translation>
    </message>
    <message>
        <source>Soft Component Input</source>
        <translation>软元件输入</translation>
    </message>
    <message>
        <source>Batch settings value</source>
        <translation>批量设置值</translation>
    </message>
    <message>
        <source>Insert Row</source>
        <translation>插入行</translation>
    </message>
    <message>
        <source>Delete Row</source>
        <translation>删除行</translation>
    </message>
    <message>
        <source>Warnning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>The information cannot be pasted!</source>
        <translation>该信息无法粘贴！</translation>
    </message>
    <message>
        <source>Data Block</source>
        <translation>数据块</translation>
    </message>
    <message>
        <source>The data block file could not be read; the window shows empty rows. The file is kept as it is until you agree, at a save after an edit, that the rows shown replace it.
%1</source>
        <translation>数据块文件无法读取；窗口显示空行。在编辑后保存时经您同意由所显示的行替换之前，该文件保持原样。
%1</translation>
    </message>
    <message>
        <source>The file holds no data block rows: nothing was imported.</source>
        <translation>该文件不含数据块行：未导入任何内容。</translation>
    </message>
</context>
<context>
    <name>DataBlockFile</name>
    <message>
        <source>The data block was saved with another project password.</source>
        <translation>该数据块是以另一个工程密码保存的。</translation>
    </message>
    <message>
        <source>The file is not a data block file.</source>
        <translation>该文件不是数据块文件。</translation>
    </message>
    <message>
        <source>The data block file is damaged.</source>
        <translation>数据块文件已损坏。</translation>
    </message>
    <message>
        <source>The data block file is damaged: its row count %1 does not fit the file.</source>
        <translation>数据块文件已损坏：其行数 %1 与文件不符。</translation>
    </message>
    <message>
        <source>The data block file is damaged: it ends after %1 of %2 rows.</source>
        <translation>数据块文件已损坏：在 %2 行中的第 %1 行后结束。</translation>
    </message>
    <message>
        <source>Cannot open %1: %2</source>
        <translation>无法打开 %1：%2</translation>
    </message>
    <message>
        <source>Cannot read %1: %2</source>
        <translation>无法读取 %1：%2</translation>
    </message>
</context>
<context>
    <name>CamFile</name>
    <message>
        <source>The CAM table file is damaged: it ends early.</source>
        <translation>凸轮表文件已损坏：文件提前结束。</translation>
    </message>
    <message>
        <source>The file is not a CAM table file.</source>
        <translation>该文件不是凸轮表文件。</translation>
    </message>
    <message>
        <source>The file holds the CAM table %1, not %2.</source>
        <translation>该文件保存的是凸轮表 %1，而不是 %2。</translation>
    </message>
    <message>
        <source>The CAM table file holds no key node.</source>
        <translation>凸轮表文件中没有关键点。</translation>
    </message>
    <message>
        <source>The CAM table file is damaged: key node line %1 is not a key node (&quot;%2&quot;).</source>
        <translation>凸轮表文件已损坏：第 %1 行关键点不是关键点（“%2”）。</translation>
    </message>
    <message>
        <source>The CAM table file is damaged: tappet line %1 is not a tappet (&quot;%2&quot;).</source>
        <translation>凸轮表文件已损坏：第 %1 行挺杆不是挺杆（“%2”）。</translation>
    </message>
    <message>
        <source>The CAM table file holds %1 segments; a CAM table takes at most %2.</source>
        <translation>凸轮表文件包含 %1 段；一个凸轮表最多 %2 段。</translation>
    </message>
    <message>
        <source>The name %1 cannot be a file name.</source>
        <translation>名称 %1 不能用作文件名。</translation>
    </message>
    <message>
        <source>Cannot open %1: %2</source>
        <translation>无法打开 %1：%2</translation>
    </message>
    <message>
        <source>Cannot read %1: %2</source>
        <translation>无法读取 %1：%2</translation>
    </message>
</context>
<context>
    <name>transportControlTrajectoryDlg</name>
    <message>
        <source>Open File</source>
        <translation>打开文件</translation>
    </message>
    <message>
        <source>Excel(*.csv)</source>
        <translation>Excel(*.csv)</translation>
    </message>
    <message>
        <source>The file %1 is larger than %2 MB: it is not imported.</source>
        <translation>文件 %1 大于 %2 MB：未导入。</translation>
    </message>
</context>
<context>
    <name>TappetTable</name>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Set</source>
        <translation>置位</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>复位</translation>
    </message>
    <message>
        <source>Negate</source>
        <translation>取反</translation>
    </message>
</context>
<context>
    <name>tappetTableDelegate</name>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Set</source>
        <translation>置位</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>复位</translation>
    </message>
    <message>
        <source>Negate</source>
        <translation>取反</translation>
    </message>
</context>
<context>
    <name>camTableWnd</name>
    <message>
        <source>CAM Table</source>
        <translation>凸轮表</translation>
    </message>
    <message>
        <source>The CAM table file could not be read and is kept as it is; the window shows a new table.
%1</source>
        <translation>无法读取凸轮表文件，文件保持不变；窗口显示新的凸轮表。
%1</translation>
    </message>
    <message>
        <source>The CAM table %1 read from the controller holds %2 segments; a CAM table takes at most %3. The window keeps the table it showed.</source>
        <translation>从控制器读取的凸轮表 %1 有 %2 段；凸轮表最多 %3 段。窗口保留原来显示的凸轮表。</translation>
    </message>
</context>
<context>
    <name>InstructionTreeDock</name>
    <message>
        <source>Instructions</source>
        <translation>指令</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>搜索</translation>
    </message>
</context>
<context>
    <name>ButtonsTableDock</name>
    <message>
        <source>Quick Button</source>
        <translation>快捷按钮</translation>
    </message>
    <message>
        <source>Program
Block</source>
        <translation>程序块</translation>
    </message>
    <message>
        <source>Comm Config</source>
        <translation>通讯配置</translation>
    </message>
    <message>
        <source>Symbol
Table</source>
        <translation>符号表</translation>
    </message>
    <message>
        <source>Component
Monitoring
Table</source>
        <translation>元件监控表</translation>
    </message>
    <message>
        <source>Cross
Reference
Table</source>
        <translation>交叉引用表</translation>
    </message>
    <message>
        <source>System
Parameter</source>
        <translation>系统参数</translation>
    </message>
    <message>
        <source>Module
Config</source>
        <translation>模块配置</translation>
    </message>
    <message>
        <source>State Table</source>
        <translation>状态表</translation>
    </message>
    <message>
        <source>PID Config</source>
        <translation>PID配置</translation>
    </message>
    <message>
        <source>PID Control</source>
        <translation>PID控制</translation>
    </message>
    <message>
        <source>Cross Reference Table</source>
        <translation>交叉引用表</translation>
    </message>
</context>
<context>
    <name>ProLibDock</name>
    <message>
        <source>Programe library</source>
        <translation>程序库</translation>
    </message>
</context>
<context>
    <name>ProLibView</name>
    <message>
        <source>Remove</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>导出</translation>
    </message>
</context>
<context>
    <name>ProLibRButtonMenu</name>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Remove file (%1) ?</source>
        <translation>删除文件(%1)?</translation>
    </message>
    <message>
        <source>The file %1 could not be removed.</source>
        <translation>无法删除文件%1。</translation>
    </message>
    <message>
        <source>Export File (%1)</source>
        <translation>导出文件(%1)</translation>
    </message>
    <message>
        <source>Program library (*.plb)</source>
        <translation>程序库(*.plb)</translation>
    </message>
    <message>
        <source>A library file cannot be exported onto itself.</source>
        <translation>程序库文件不能导出到其自身。</translation>
    </message>
    <message>
        <source>The file is too large.</source>
        <translation>文件过大。</translation>
    </message>
    <message>
        <source>The file could not be exported to %1: %2</source>
        <translation>无法导出文件到%1:%2</translation>
    </message>
</context>
<context>
    <name>MonitorFileRepeatDlg</name>
    <message>
        <source>Monitor File Repeat</source>
        <translation>监控文件重复</translation>
    </message>
    <message>
        <source>Monitor File Already Exist:</source>
        <translation>监控文件已存在:</translation>
    </message>
    <message>
        <source>Copy And Instead:</source>
        <translation>复制并替换:</translation>
    </message>
    <message>
        <source>Copy And Add:</source>
        <translation>复制并添加:</translation>
    </message>
    <message>
        <source>Skip:</source>
        <translation>跳过:</translation>
    </message>
    <message>
        <source>Repeat File Name:</source>
        <translation>重复文件名:</translation>
    </message>
    <message>
        <source>Import File Path:</source>
        <translation>导入文件路径:</translation>
    </message>
    <message>
        <source>Existing File Path:</source>
        <translation>现有文件路径:</translation>
    </message>
    <message>
        <source>The following %1 files do the same</source>
        <translation>以下%1个文件执行相同操作</translation>
    </message>
</context>
<context>
    <name>WTextEdit</name>
    <message>
        <source>Undo</source>
        <translation>撤销</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>重做</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>剪切</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>复制</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>粘贴</translation>
    </message>
    <message>
        <source>Del</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>SelectAll</source>
        <translation>全选</translation>
    </message>
</context>
<context>
    <name>qv::ExtensionConfig</name>
    <message>
        <source>read from PLC</source>
        <translation>从PLC读取</translation>
    </message>
    <message>
        <source>write to PLC</source>
        <translation>写入PLC</translation>
    </message>
    <message>
        <source>set start address</source>
        <translation>设置起始地址</translation>
    </message>
    <message>
        <source>start address: </source>
        <translation>起始地址: </translation>
    </message>
    <message>
        <source>no module</source>
        <translation>无模块</translation>
    </message>
    <message>
        <source>add module</source>
        <translation>添加模块</translation>
    </message>
    <message>
        <source>delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>read from PLC finished!</source>
        <translation>从PLC读取完成!</translation>
    </message>
    <message>
        <source>The settings of module #%1 %2 could not be read from the PLC (its record is too short): the project keeps its modules as they were.</source>
        <translation>无法从 PLC 读取模块 #%1 %2 的设置 (其记录过短): 工程保留原有的模块.</translation>
    </message>
    <message>
        <source>read from PLC error!</source>
        <translation>从PLC读取错误!</translation>
    </message>
    <message>
        <source>write to PLC finished!</source>
        <translation>写入PLC完成!</translation>
    </message>
    <message>
        <source>write to PLC error!</source>
        <translation>写入PLC错误!</translation>
    </message>
    <message>
        <source>Slot %1 has no module, but slot %2 has one. The controller takes the modules one after another from slot 1, so nothing was written: install the modules from slot 1 on without a gap.</source>
        <translation>槽%1没有模块，而槽%2有模块。控制器从槽1起依次识别模块，因此未写入任何内容：请从槽1起连续安装模块。</translation>
    </message>
</context>
<context>
    <name>qv::extension::AddExtensionModuleDlg</name>
    <message>
        <source>Add Module</source>
        <translation>添加模块</translation>
    </message>
</context>
<context>
    <name>qv::extension::SetStartAddressDlg</name>
    <message>
        <source>Set</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>地址</translation>
    </message>
</context>
<context>
    <name>qv::extension::TC_Module</name>
    <message>
        <source>Basic Settings</source>
        <translation>基本设置</translation>
    </message>
    <message>
        <source>channel</source>
        <translation>通道</translation>
    </message>
    <message>
        <source>sensor type</source>
        <translation>传感器类型</translation>
    </message>
    <message>
        <source>enable channel</source>
        <translation>启用通道</translation>
    </message>
</context>
<context>
    <name>qv::extension::PT_Module</name>
    <message>
        <source>Basic Settings</source>
        <translation>基本设置</translation>
    </message>
    <message>
        <source>channel</source>
        <translation>通道</translation>
    </message>
    <message>
        <source>sensor type</source>
        <translation>传感器类型</translation>
    </message>
    <message>
        <source>filter time</source>
        <translation>滤波时间</translation>
    </message>
    <message>
        <source>sampling period</source>
        <translation>采样周期</translation>
    </message>
    <message>
        <source>adjust</source>
        <translation>校准</translation>
    </message>
    <message>
        <source>use calibrate</source>
        <translation>使用校准值</translation>
    </message>
    <message>
        <source>enable channel</source>
        <translation>启用通道</translation>
    </message>
</context>
<context>
    <name>qv::extension::IO_Module</name>
    <message>
        <source>Basic Settings</source>
        <translation>基本设置</translation>
    </message>
    <message>
        <source>filter parameter</source>
        <translation>滤波参数</translation>
    </message>
    <message>
        <source>disconnected/stop output mode</source>
        <translation>断线/停止输出模式</translation>
    </message>
    <message>
        <source>no filter</source>
        <translation>不滤波</translation>
    </message>
    <message>
        <source>%1 ms</source>
        <translation>%1 ms</translation>
    </message>
    <message>
        <source>keep</source>
        <translation>保持</translation>
    </message>
    <message>
        <source>set</source>
        <translation>设定</translation>
    </message>
    <message>
        <source>ON</source>
        <translation>ON</translation>
    </message>
    <message>
        <source>OFF</source>
        <translation>OFF</translation>
    </message>
</context>
<context>
    <name>qv::extension::AD_Module</name>
    <message>
        <source>Basic Settings</source>
        <translation>基本设置</translation>
    </message>
    <message>
        <source>Channel </source>
        <translation>通道 </translation>
    </message>
    <message>
        <source>Input Mode </source>
        <translation>输入模式 </translation>
    </message>
    <message>
        <source>Filter Parameters </source>
        <translation>滤波参数 </translation>
    </message>
    <message>
        <source>offset </source>
        <translation>偏移量 </translation>
    </message>
    <message>
        <source>Output Mode </source>
        <translation>输出模式 </translation>
    </message>
    <message>
        <source>Output Status After Stop </source>
        <translation>停止后输出状态 </translation>
    </message>
    <message>
        <source>Output Clear</source>
        <translation>输出清零</translation>
    </message>
    <message>
        <source>Output Hold</source>
        <translation>输出保持</translation>
    </message>
    <message>
        <source>Output Preset Value </source>
        <translation>输出预设值 </translation>
    </message>
</context>
<context>
    <name>qv::BDConfig</name>
    <message>
        <source>read from PLC</source>
        <translation>从PLC读取</translation>
    </message>
    <message>
        <source>write to PLC</source>
        <translation>写入PLC</translation>
    </message>
    <message>
        <source>no module</source>
        <translation>无模块</translation>
    </message>
    <message>
        <source>add module</source>
        <translation>添加模块</translation>
    </message>
    <message>
        <source>delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>read from PLC finished!</source>
        <translation>从PLC读取完成!</translation>
    </message>
    <message>
        <source>read from PLC error!</source>
        <translation>从PLC读取错误!</translation>
    </message>
    <message>
        <source>write to PLC finished!</source>
        <translation>写入PLC完成!</translation>
    </message>
    <message>
        <source>write to PLC error!</source>
        <translation>写入PLC错误!</translation>
    </message>
</context>
<context>
    <name>qv::BD::PT_Module</name>
    <message>
        <source>Basic Settings</source>
        <translation>基本设置</translation>
    </message>
    <message>
        <source>Module Information</source>
        <translation>模块信息</translation>
    </message>
    <message>
        <source>channel</source>
        <translation>通道</translation>
    </message>
    <message>
        <source>sensor type</source>
        <translation>传感器类型</translation>
    </message>
    <message>
        <source>connect type</source>
        <translation>接线方式</translation>
    </message>
    <message>
        <source>filter time</source>
        <translation>滤波时间</translation>
    </message>
    <message>
        <source>sampling period</source>
        <translation>采样周期</translation>
    </message>
    <message>
        <source>adjust</source>
        <translation>校准</translation>
    </message>
    <message>
        <source>use calibrate</source>
        <translation>使用校准值</translation>
    </message>
    <message>
        <source>enable channel</source>
        <translation>启用通道</translation>
    </message>
</context>
<context>
    <name>qv::BD::IO_Module</name>
    <message>
        <source>Module Information</source>
        <translation>模块信息</translation>
    </message>
    <message>
        <source>input</source>
        <translation>输入</translation>
    </message>
    <message>
        <source>input address</source>
        <translation>输入地址</translation>
    </message>
    <message>
        <source>output</source>
        <translation>输出</translation>
    </message>
    <message>
        <source>output address</source>
        <translation>输出地址</translation>
    </message>
</context>
<context>
    <name>qv::BD::AD_Module</name>
    <message>
        <source>Basic Settings</source>
        <translation>基本设置</translation>
    </message>
    <message>
        <source>channel</source>
        <translation>通道</translation>
    </message>
    <message>
        <source>input range</source>
        <translation>输入范围</translation>
    </message>
    <message>
        <source>sampling period</source>
        <translation>采样周期</translation>
    </message>
    <message>
        <source>output range</source>
        <translation>输出范围</translation>
    </message>
</context>
<context>
    <name>addMotionControlInsDlg</name>
    <message>
        <source>instruction type:</source>
        <translation>指令类型:</translation>
    </message>
    <message>
        <source>instruction name:</source>
        <translation>指令名称:</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>chaseShearWizardDlg</name>
    <message>
        <source>Spindle param config</source>
        <translation>主轴参数配置</translation>
    </message>
    <message>
        <source>Slave param config</source>
        <translation>从轴参数配置</translation>
    </message>
    <message>
        <source>Key param config</source>
        <translation>关键参数配置</translation>
    </message>
    <message>
        <source>Spindle speed：</source>
        <translation>主轴速度：</translation>
    </message>
    <message>
        <source>Spindle diameter：</source>
        <translation>主轴直径：</translation>
    </message>
    <message>
        <source>Spindle start pos：</source>
        <translation>主轴起始位置：</translation>
    </message>
    <message>
        <source>Spindle sync pos：</source>
        <translation>主轴同步位置：</translation>
    </message>
    <message>
        <source>Spindle PLS per rev：</source>
        <translation>主轴每转脉冲数：</translation>
    </message>
    <message>
        <source>Effective travel of tool holder axis：</source>
        <translation>刀架轴有效行程：</translation>
    </message>
    <message>
        <source>Cutting length：</source>
        <translation>剪切长度：</translation>
    </message>
    <message>
        <source>Compensation coefficient：</source>
        <translation>补偿系数：</translation>
    </message>
    <message>
        <source>Slave PLS per rev：</source>
        <translation>从轴每转脉冲数：</translation>
    </message>
    <message>
        <source>Max speed：</source>
        <translation>最大速度：</translation>
    </message>
    <message>
        <source>Max acc：</source>
        <translation>最大加速度：</translation>
    </message>
    <message>
        <source>Max jerk：</source>
        <translation>最大加加速度：</translation>
    </message>
    <message>
        <source>Slave wait pos：</source>
        <translation>从轴等待位置：</translation>
    </message>
    <message>
        <source>sync start pos：</source>
        <translation>同步起始位置：</translation>
    </message>
    <message>
        <source>sync end pos：</source>
        <translation>同步结束位置：</translation>
    </message>
    <message>
        <source>Slow stop pos：</source>
        <translation>减速停止位置：</translation>
    </message>
    <message>
        <source>Stable len：</source>
        <translation>稳定长度：</translation>
    </message>
    <message>
        <source>Restore Defaults</source>
        <translation>恢复默认值</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Auto Generate FB</source>
        <translation>自动生成FB</translation>
    </message>
</context>
<context>
    <name>flyingShearWizardDlg</name>
    <message>
        <source>Spindle param config</source>
        <translation>主轴参数配置</translation>
    </message>
    <message>
        <source>Slave param config</source>
        <translation>从轴参数配置</translation>
    </message>
    <message>
        <source>Key param config</source>
        <translation>关键参数配置</translation>
    </message>
    <message>
        <source>Spindle speed：</source>
        <translation>主轴速度：</translation>
    </message>
    <message>
        <source>Spindle diameter：</source>
        <translation>主轴直径：</translation>
    </message>
    <message>
        <source>Spindle PLS per rev：</source>
        <translation>主轴每转脉冲数：</translation>
    </message>
    <message>
        <source>Effective diameter of cutter shaft：</source>
        <translation>刀轴有效直径：</translation>
    </message>
    <message>
        <source>Cutting length：</source>
        <translation>剪切长度：</translation>
    </message>
    <message>
        <source>Steepness coefficient：</source>
        <translation>陡度系数：</translation>
    </message>
    <message>
        <source>Compensation coefficient：</source>
        <translation>补偿系数：</translation>
    </message>
    <message>
        <source>Slave PLS per rev：</source>
        <translation>从轴每转脉冲数：</translation>
    </message>
    <message>
        <source>Max speed：</source>
        <translation>最大速度：</translation>
    </message>
    <message>
        <source>Max acc：</source>
        <translation>最大加速度：</translation>
    </message>
    <message>
        <source>Max jerk：</source>
        <translation>最大加加速度：</translation>
    </message>
    <message>
        <source>sync start pos：</source>
        <translation>同步起始位置：</translation>
    </message>
    <message>
        <source>sync end pos：</source>
        <translation>同步结束位置：</translation>
    </message>
    <message>
        <source>Restore Defaults</source>
        <translation>恢复默认值</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>确定</translation>
    </message>
</context>
<context>
    <name>findResultDlg</name>
    <message>
        <source>Find Result</source>
        <translation>查找结果</translation>
    </message>
    <message>
        <source>Program Block</source>
        <translation>程序块</translation>
    </message>
    <message>
        <source>Symbol Table</source>
        <translation>符号表</translation>
    </message>
    <message>
        <source>Component Monitoring Table</source>
        <translation>元件监控表</translation>
    </message>
    <message>
        <source>Cross Reference Table</source>
        <translation>交叉引用表</translation>
    </message>
    <message>
        <source> NetNo: %1  Row: %2  Column: %3 </source>
        <translation> 网络号: %1  行: %2  列: %3 </translation>
    </message>
    <message>
        <source> Row: %1  Column: %2 </source>
        <translation> 行: %1  列: %2 </translation>
    </message>
    <message>
        <source>Find content</source>
        <translation>查找内容</translation>
    </message>
    <message>
        <source>File type</source>
        <translation>文件类型</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>标题</translation>
    </message>
    <message>
        <source>Positin</source>
        <translation>位置</translation>
    </message>
</context>
<context>
    <name>addpdoentry</name>
    <message>
        <source>Add PDO entry</source>
        <translation>添加PDO条目</translation>
    </message>
    <message>
        <source>Customize</source>
        <translation>自定义</translation>
    </message>
    <message>
        <source>Coe Object Dictionary</source>
        <translation>CoE对象字典</translation>
    </message>
    <message>
        <source>Determine</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Index</source>
        <translation>索引</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>类型</translation>
    </message>
    <message>
        <source>Comment</source>
        <translation>注释</translation>
    </message>
    <message>
        <source>Main index</source>
        <translation>主索引</translation>
    </message>
    <message>
        <source>Subindex</source>
        <translation>子索引</translation>
    </message>
    <message>
        <source>Data type</source>
        <translation>数据类型</translation>
    </message>
    <message>
        <source>Word length</source>
        <translation>字长</translation>
    </message>
</context>
<context>
    <name>etherCatCongfig</name>
    <message>
        <source>etherCatCongfig</source>
        <translation>EtherCAT配置</translation>
    </message>
    <message>
        <source>File</source>
        <translation>文件</translation>
    </message>
    <message>
        <source>UpLoad</source>
        <translation>上载</translation>
    </message>
    <message>
        <source>DownLoad</source>
        <translation>下载</translation>
    </message>
    <message>
        <source>Monitor</source>
        <translation>监控</translation>
    </message>
    <message>
        <source>Classic view</source>
        <translation>经典视图</translation>
    </message>
    <message>
        <source>Ethercat Device</source>
        <translation>EtherCAT设备</translation>
    </message>
    <message>
        <source>Device List</source>
        <translation>设备列表</translation>
    </message>
</context>
<context>
    <name>masterparam</name>
    <message>
        <source>masterparam</source>
        <translation>主站参数</translation>
    </message>
    <message>
        <source>Main Equipmentedit</source>
        <translation>主设备编辑</translation>
    </message>
    <message>
        <source>Universal</source>
        <translation>通用</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>Cycle Period [us]</source>
        <translation>周期 [us]</translation>
    </message>
    <message>
        <source>125</source>
        <translation>125</translation>
    </message>
    <message>
        <source>250</source>
        <translation>250</translation>
    </message>
    <message>
        <source>500</source>
        <translation>500</translation>
    </message>
    <message>
        <source>1000</source>
        <translation>1000</translation>
    </message>
    <message>
        <source>2000</source>
        <translation>2000</translation>
    </message>
    <message>
        <source>4000</source>
        <translation>4000</translation>
    </message>
    <message>
        <source>Mac Address</source>
        <translation>MAC地址</translation>
    </message>
    <message>
        <source>Cycle offset </source>
        <translation>周期偏移 </translation>
    </message>
    <message>
        <source>50</source>
        <translation>50</translation>
    </message>
    <message>
        <source>%</source>
        <translation>%</translation>
    </message>
    <message>
        <source>Basic</source>
        <translation>基本</translation>
    </message>
    <message>
        <source>Reference Clock</source>
        <translation>参考时钟</translation>
    </message>
    <message>
        <source>Clock Adjustment</source>
        <translation>时钟调整</translation>
    </message>
    <message>
        <source>Master shift(EtherCAT Master Time controlled by Reference Clock)</source>
        <translation>主站偏移(EtherCAT主站时间由参考时钟控制)</translation>
    </message>
    <message>
        <source>Bus shift(Reference Clock controlled by EtherCAT Master Time)</source>
        <translation>总线偏移(参考时钟由EtherCAT主站时间控制)</translation>
    </message>
    <message>
        <source>DC Clock</source>
        <translation>DC时钟</translation>
    </message>
</context>
<context>
    <name>moduleDlg</name>
    <message>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>类型</translation>
    </message>
</context>
<context>
    <name>pdoeditor</name>
    <message>
        <source>Pdo Edit</source>
        <translation>PDO编辑</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>添加</translation>
    </message>
    <message>
        <source>Determine</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>Index</source>
        <translation>索引</translation>
    </message>
    <message>
        <source>Word length</source>
        <translation>字长</translation>
    </message>
</context>
<context>
    <name>slaveparam</name>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>The station address %1 is used by another slave.</source>
        <translation>站地址 %1 已被另一个从站使用。</translation>
    </message>
    <message>
        <source>Decimal</source>
        <translation>十进制</translation>
    </message>
    <message>
        <source>Hexadecimal</source>
        <translation>十六进制</translation>
    </message>
    <message>
        <source>slaveparam</source>
        <translation>从站参数</translation>
    </message>
    <message>
        <source>Edit From Device</source>
        <translation>从站编辑</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>地址</translation>
    </message>
    <message>
        <source>Site Address</source>
        <translation>站地址</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>信息</translation>
    </message>
    <message>
        <source>No</source>
        <translation>无</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>Revision Number</source>
        <translation>版本号</translation>
    </message>
    <message>
        <source>Product Code</source>
        <translation>产品代码</translation>
    </message>
    <message>
        <source>Supplier</source>
        <translation>供应商</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>描述</translation>
    </message>
    <message>
        <source>ESI File</source>
        <translation>ESI文件</translation>
    </message>
    <message>
        <source>User Mode</source>
        <translation>用户模式</translation>
    </message>
    <message>
        <source>PDO Mapping</source>
        <translation>PDO映射</translation>
    </message>
    <message>
        <source>Torque Mode</source>
        <translation>转矩模式</translation>
    </message>
    <message>
        <source>Speed Mode</source>
        <translation>速度模式</translation>
    </message>
    <message>
        <source>Location Mode</source>
        <translation>位置模式</translation>
    </message>
    <message>
        <source>Easy Mode</source>
        <translation>简易模式</translation>
    </message>
    <message>
        <source>Advanced Mode</source>
        <translation>高级模式</translation>
    </message>
    <message>
        <source>Basic</source>
        <translation>基本</translation>
    </message>
    <message>
        <source>RxPdo</source>
        <translation>RxPdo</translation>
    </message>
    <message>
        <source>TxPdo</source>
        <translation>TxPdo</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>编辑</translation>
    </message>
    <message>
        <source>Load Pdo Information</source>
        <translation>加载PDO信息</translation>
    </message>
    <message>
        <source>Distributed Clock</source>
        <translation>分布式时钟</translation>
    </message>
    <message>
        <source>Synchronization Unit</source>
        <translation>同步单元</translation>
    </message>
    <message>
        <source>Unit 0</source>
        <translation>单元 0</translation>
    </message>
    <message>
        <source>Cycle Time</source>
        <translation>周期时间</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>自定义</translation>
    </message>
    <message>
        <source>Sync Unit Cycle</source>
        <translation>同步单元周期</translation>
    </message>
    <message>
        <source>us</source>
        <translation>us</translation>
    </message>
    <message>
        <source>/100</source>
        <translation>/100</translation>
    </message>
    <message>
        <source>/50</source>
        <translation>/50</translation>
    </message>
    <message>
        <source>/40</source>
        <translation>/40</translation>
    </message>
    <message>
        <source>/30</source>
        <translation>/30</translation>
    </message>
    <message>
        <source>/25</source>
        <translation>/25</translation>
    </message>
    <message>
        <source>/20</source>
        <translation>/20</translation>
    </message>
    <message>
        <source>/16</source>
        <translation>/16</translation>
    </message>
    <message>
        <source>/10</source>
        <translation>/10</translation>
    </message>
    <message>
        <source>/8</source>
        <translation>/8</translation>
    </message>
    <message>
        <source>/5</source>
        <translation>/5</translation>
    </message>
    <message>
        <source>/4</source>
        <translation>/4</translation>
    </message>
    <message>
        <source>/3</source>
        <translation>/3</translation>
    </message>
    <message>
        <source>/2</source>
        <translation>/2</translation>
    </message>
    <message>
        <source>x1</source>
        <translation>x1</translation>
    </message>
    <message>
        <source>x2</source>
        <translation>x2</translation>
    </message>
    <message>
        <source>x3</source>
        <translation>x3</translation>
    </message>
    <message>
        <source>x4</source>
        <translation>x4</translation>
    </message>
    <message>
        <source>x5</source>
        <translation>x5</translation>
    </message>
    <message>
        <source>x8</source>
        <translation>x8</translation>
    </message>
    <message>
        <source>x10</source>
        <translation>x10</translation>
    </message>
    <message>
        <source>x16</source>
        <translation>x16</translation>
    </message>
    <message>
        <source>x20</source>
        <translation>x20</translation>
    </message>
    <message>
        <source>x25</source>
        <translation>x25</translation>
    </message>
    <message>
        <source>x30</source>
        <translation>x30</translation>
    </message>
    <message>
        <source>x40</source>
        <translation>x40</translation>
    </message>
    <message>
        <source>x50</source>
        <translation>x50</translation>
    </message>
    <message>
        <source>x100</source>
        <translation>x100</translation>
    </message>
    <message>
        <source>Shift Time</source>
        <translation>偏移时间</translation>
    </message>
    <message>
        <source>Unit 1</source>
        <translation>单元 1</translation>
    </message>
    <message>
        <source>0 us</source>
        <translation>0 us</translation>
    </message>
    <message>
        <source>Sync 0 Cycle</source>
        <translation>Sync 0 周期</translation>
    </message>
    <message>
        <source>Reset Lock</source>
        <translation>解除锁定</translation>
    </message>
    <message>
        <source>Synchronization Cycle</source>
        <translation>同步周期</translation>
    </message>
    <message>
        <source>Mode</source>
        <translation>模式</translation>
    </message>
    <message>
        <source>DC Clock</source>
        <translation>DC时钟</translation>
    </message>
    <message>
        <source>Object Dictionary</source>
        <translation>对象字典</translation>
    </message>
    <message>
        <source>Index</source>
        <translation>索引</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>值</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>类型</translation>
    </message>
    <message>
        <source>Read And Write</source>
        <translation>读写</translation>
    </message>
    <message>
        <source>Edit Value</source>
        <translation>编辑值</translation>
    </message>
    <message>
        <source>Value:</source>
        <translation>值:</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>复位</translation>
    </message>
    <message>
        <source>Write</source>
        <translation>写入</translation>
    </message>
    <message>
        <source>CoE Object Dictionary</source>
        <translation>CoE对象字典</translation>
    </message>
    <message>
        <source>PDO Data</source>
        <translation>PDO数据</translation>
    </message>
    <message>
        <source>Word Length</source>
        <translation>字长</translation>
    </message>
    <message>
        <source>Associated Address</source>
        <translation>关联地址</translation>
    </message>
    <message>
        <source>Length</source>
        <translation>长度</translation>
    </message>
    <message>
        <source>Scale</source>
        <translation>进制</translation>
    </message>
</context>
<context>
    <name>esimanager</name>
    <message>
        <source>ESI File</source>
        <translation>ESI文件</translation>
    </message>
    <message>
        <source>Add File</source>
        <translation>添加文件</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>导出</translation>
    </message>
    <message>
        <source>ESI Manager</source>
        <translation>ESI管理器</translation>
    </message>
    <message>
        <source>open esi file</source>
        <translation>打开ESI文件</translation>
    </message>
    <message>
        <source>esi files (*.xml)</source>
        <translation>ESI文件 (*.xml)</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>open file failure</source>
        <translation>打开文件失败</translation>
    </message>
    <message>
        <source>Add duplicate ESI files</source>
        <translation>添加了重复的ESI文件</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>ESI file format error</source>
        <translation>ESI文件格式错误</translation>
    </message>
    <message>
        <source>Load ESI file....</source>
        <translation>加载ESI文件....</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>There are slave stations in the currently imported file that are the same as the existing slave stations!</source>
        <translation>当前导入的文件中存在与已有从站相同的从站！</translation>
    </message>
    <message>
        <source>Failed to import ESI file</source>
        <translation>导入ESI文件失败</translation>
    </message>
    <message>
        <source>Notice</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Successfully imported ESI file!</source>
        <translation>成功导入ESI文件！</translation>
    </message>
    <message>
        <source>This deletion will also delete the files in the corresponding path. Do you want to delete it?</source>
        <translation>此删除操作也将删除对应路径下的文件，是否删除？</translation>
    </message>
    <message>
        <source>export esi file</source>
        <translation>导出ESI文件</translation>
    </message>
    <message>
        <source>Failed to export ESI file</source>
        <translation>导出ESI文件失败</translation>
    </message>
</context>
<context>
    <name>EtherCatChildDlg</name>
    <message>
        <source>DownLoad</source>
        <translation>下载</translation>
    </message>
    <message>
        <source>Downloading configuration data</source>
        <translation>正在下载配置数据</translation>
    </message>
    <message>
        <source>Uploading configuration data</source>
        <translation>正在上传配置数据</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Tip</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>The data is not completed yet. Does it close the write process?</source>
        <translation>数据尚未完成，是否关闭写入过程？</translation>
    </message>
</context>
<context>
    <name>downEtherCatConfigDlg</name>
    <message>
        <source>The configuration was downloaded without %1 module(s): they do not fit in their slave&apos;s records on the controller.</source>
        <translation>配置已下载，但缺少 %1 个模块：它们超出了控制器上该从站的记录容量。</translation>
    </message>
    <message>
        <source>EtherCat Config DownLoad</source>
        <translation>EtherCat配置下载</translation>
    </message>
    <message>
        <source>Downloaded ESI configuration file</source>
        <translation>下载的ESI配置文件</translation>
    </message>
    <message>
        <source>ESI configuration</source>
        <translation>ESI配置</translation>
    </message>
    <message>
        <source>DownLoad</source>
        <translation>下载</translation>
    </message>
    <message>
        <source>open esi file</source>
        <translation>打开ESI文件</translation>
    </message>
    <message>
        <source>esi files(*.xml)</source>
        <translation>ESI文件(*.xml)</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>The ESI configuration file to be downloaded is not selected</source>
        <translation>未选择要下载的ESI配置文件</translation>
    </message>
    <message>
        <source>Parsing the XML file data</source>
        <translation>正在解析XML文件数据</translation>
    </message>
    <message>
        <source>xml file parsing exception</source>
        <translation>XML文件解析异常</translation>
    </message>
    <message>
        <source>Slave device information does not exist</source>
        <translation>从站设备信息不存在</translation>
    </message>
    <message>
        <source>Start downloading configuration</source>
        <translation>开始下载配置</translation>
    </message>
    <message>
        <source>The current PLC status is RUN. Make sure that when the PLC status is STOP, the download configuration can take effect. Do you want to switch the PLC status to STOP?</source>
        <translation>当前PLC状态为RUN。PLC状态为STOP时下载的配置才能生效，是否将PLC切换为STOP？</translation>
    </message>
    <message>
        <source>Download complete .</source>
        <translation>下载完成 .</translation>
    </message>
    <message>
        <source>Tip</source>
        <translation>提示</translation>
    </message>
</context>
<context>
    <name>EtherCatDlg</name>
    <message>
        <source>Every station address is in use.</source>
        <translation>所有站地址均已被占用。</translation>
    </message>
    <message>
        <source>The network shown has changes that are not saved. The upload replaces it with the controller&apos;s network. Upload it?</source>
        <translation>当前显示的网络有未保存的修改。上载将用控制器中的网络替换它。是否上载？</translation>
    </message>
    <message>
        <source>%1 slaves of the saved configuration have no device description here and are not shown. Saving writes the network shown, without them, over the saved configuration. Save it?</source>
        <translation>已保存配置中有 %1 个从站在此没有设备描述，未显示。保存将用当前显示的网络（不含这些从站）覆盖已保存的配置。是否保存？</translation>
    </message>
    <message>
        <source>The saved configuration could not be read. Saving writes the network shown over it. Save it?</source>
        <translation>无法读取已保存的配置。保存将用当前显示的网络覆盖它。是否保存？</translation>
    </message>
    <message>
        <source>EtherCat</source>
        <translation>EtherCat</translation>
    </message>
    <message>
        <source>File</source>
        <translation>文件</translation>
    </message>
    <message>
        <source>UpLoad</source>
        <translation>上传</translation>
    </message>
    <message>
        <source>DownLoad</source>
        <translation>下载</translation>
    </message>
    <message>
        <source>Monitor</source>
        <translation>监控</translation>
    </message>
    <message>
        <source>Classic view</source>
        <translation>经典视图</translation>
    </message>
    <message>
        <source>Ethercat Device</source>
        <translation>EtherCAT设备</translation>
    </message>
    <message>
        <source>Device List</source>
        <translation>设备列表</translation>
    </message>
    <message>
        <source>Save Config</source>
        <translation>保存配置</translation>
    </message>
    <message>
        <source>Esi Manager</source>
        <translation>ESI管理器</translation>
    </message>
    <message>
        <source>Output ENI File</source>
        <translation>输出ENI文件</translation>
    </message>
    <message>
        <source>Master Device</source>
        <translation>主站设备</translation>
    </message>
    <message>
        <source>Select the slave to delete</source>
        <translation>选择要删除的从站</translation>
    </message>
    <message>
        <source>Show all</source>
        <translation>显示全部</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>Please add the main device first</source>
        <translation>请先添加主站设备</translation>
    </message>
    <message>
        <source>Please check whether the loaded file is in the xml folder of the current project path.</source>
        <translation>请检查加载的文件是否在当前工程路径的xml文件夹中。</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>The monitored pdo data does not exist</source>
        <translation>监控的PDO数据不存在</translation>
    </message>
    <message>
        <source>No refer slave.</source>
        <translation>无参考从站。</translation>
    </message>
    <message>
        <source>Close EtherCat</source>
        <translation>关闭EtherCat</translation>
    </message>
    <message>
        <source>Whether to save the current EtherCat Config?</source>
        <translation>是否保存当前EtherCat配置？</translation>
    </message>
    <message>
        <source>Node up</source>
        <translation>上移节点</translation>
    </message>
    <message>
        <source>Node down</source>
        <translation>下移节点</translation>
    </message>
    <message>
        <source>Remove Module</source>
        <translation>移除模块</translation>
    </message>
    <message>
        <source>Export slave</source>
        <translation>导出从站</translation>
    </message>
    <message>
        <source>Import slave</source>
        <translation>导入从站</translation>
    </message>
    <message>
        <source>Copy new</source>
        <translation>复制新建</translation>
    </message>
    <message>
        <source>Remove slave</source>
        <translation>移除从站</translation>
    </message>
    <message>
        <source>Delete selected slave</source>
        <translation>删除选中的从站</translation>
    </message>
    <message>
        <source>cancel selection</source>
        <translation>取消选择</translation>
    </message>
    <message>
        <source>Slaves not selected or deleted.</source>
        <translation>未选择或未删除从站。</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>移除</translation>
    </message>
    <message>
        <source>Whether to remove the current item?</source>
        <translation>是否移除当前项？</translation>
    </message>
    <message>
        <source>export slave file</source>
        <translation>导出从站文件</translation>
    </message>
    <message>
        <source>*.xml</source>
        <translation>*.xml</translation>
    </message>
    <message>
        <source>Import Esi File</source>
        <translation>导入ESI文件</translation>
    </message>
    <message>
        <source>No slave added</source>
        <translation>未添加从站</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>打开</translation>
    </message>
    <message>
        <source>eni Files (*.xml)</source>
        <translation>ENI文件 (*.xml)</translation>
    </message>
    <message>
        <source>No slave device added,Whether to continue downloading?</source>
        <translation>未添加从站设备，是否继续下载？</translation>
    </message>
    <message>
        <source>File does not exist</source>
        <translation>文件不存在</translation>
    </message>
    <message>
        <source>Tip</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Upload complete .</source>
        <translation>上传完成 .</translation>
    </message>
    <message>
        <source>The current project is in the monitoring state, please end the monitoring of the program before proceeding to the monitoring of the EtherCat configuration.</source>
        <translation>当前工程处于监控状态，请先结束程序监控再进行EtherCat配置监控。</translation>
    </message>
    <message>
        <source>No slave device, currently unable to monitor.</source>
        <translation>没有从站设备，当前无法监控。</translation>
    </message>
    <message>
        <source>The current PLC status is STOP. Ensure that the status of the PLC is RUN before monitoring.</source>
        <translation>当前PLC状态为STOP。监控前请确保PLC状态为RUN。</translation>
    </message>
    <message>
        <source>The current configuration has not been downloaded,please download it before monitoring.</source>
        <translation>当前配置尚未下载，请下载后再监控。</translation>
    </message>
    <message>
        <source>The current configuration has been changed,please download or restore before monitoring.</source>
        <translation>当前配置已更改，请下载或恢复后再监控。</translation>
    </message>
    <message>
        <source>The master station is not running and cannot be monitored.</source>
        <translation>主站未运行，无法监控。</translation>
    </message>
    <message>
        <source>The current EtherCat configuration does not match the configuration in the PLC, please download it before monitoring.</source>
        <translation>当前EtherCat配置与PLC中的配置不一致，请下载后再监控。</translation>
    </message>
    <message>
        <source>Axis Parameters</source>
        <translation>轴参数</translation>
    </message>
    <message>
        <source>The file %1 could not be written.</source>
        <translation>无法写入文件%1。</translation>
    </message>
    <message>
        <source>The file %1 could not be read.</source>
        <translation>无法读取文件%1。</translation>
    </message>
    <message>
        <source>The controller&apos;s network has %1 slaves; %2 of them have no device description (ESI file) here and were left out. The uploaded network was not saved.</source>
        <translation>控制器的网络有%1个从站，其中%2个在本机没有设备描述（ESI文件），未能加入。上传的网络未保存。</translation>
    </message>
    <message>
        <source>%1 of its %2 slaves have no device description here and are not shown; the saved configuration is kept. A save asks first, then writes the network without them.</source>
        <translation>其 %2 个从站中有 %1 个在此没有设备描述，未显示；已保存的配置保持不变。保存时会先询问，然后写入不含这些从站的网络。</translation>
    </message>
</context>
<context>
    <name>motionaxisparam</name>
    <message>
        <source>Clear</source>
        <translation>清除</translation>
    </message>
    <message>
        <source>Sure</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>导出</translation>
    </message>
    <message>
        <source>export axis cfig</source>
        <translation>导出轴配置</translation>
    </message>
    <message>
        <source>not an axis file</source>
        <translation>不是轴配置文件</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>The axis file %1 could not be read. The axis table starts empty; the file is kept as it is until &quot;Sure&quot; replaces it.</source>
        <translation>无法读取轴配置文件 %1。轴表从空表开始；在“确定”替换它之前，该文件保持原样。</translation>
    </message>
    <message>
        <source>Tip</source>
        <translation>提示</translation>
    </message>
</context>
<context>
    <name>modbusRtuConfigDlg</name>
    <message>
        <source>Open File</source>
        <translation>打开文件</translation>
    </message>
    <message>
        <source>Excel(*.csv)</source>
        <translation>Excel(*.csv)</translation>
    </message>
</context>
<context>
    <name>NavigationDlg</name>
    <message>
        <source>NULL</source>
        <translation>NULL</translation>
    </message>
    <message>
        <source>Dialog</source>
        <translation>对话框</translation>
    </message>
    <message>
        <source>Encoder Config</source>
        <translation>编码器配置</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>下一步</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>上一步</translation>
    </message>
    <message>
        <source>Counter/Encoder Num</source>
        <translation>计数器/编码器数量</translation>
    </message>
    <message>
        <source>Counter0</source>
        <translation>计数器0</translation>
    </message>
    <message>
        <source>Counter1</source>
        <translation>计数器1</translation>
    </message>
    <message>
        <source>Counter2</source>
        <translation>计数器2</translation>
    </message>
    <message>
        <source>Count Type</source>
        <translation>计数类型</translation>
    </message>
    <message>
        <source>Count Name</source>
        <translation>计数器名称</translation>
    </message>
    <message>
        <source>Input Point</source>
        <translation>输入点</translation>
    </message>
    <message>
        <source>Single Phase</source>
        <translation>单相</translation>
    </message>
    <message>
        <source>A/B Phase</source>
        <translation>A/B相</translation>
    </message>
    <message>
        <source>Interrupt Config</source>
        <translation>中断配置</translation>
    </message>
    <message>
        <source>Interrupt Input Selection</source>
        <translation>中断输入选择</translation>
    </message>
    <message>
        <source>Axis Config</source>
        <translation>轴配置</translation>
    </message>
    <message>
        <source>Axis Num</source>
        <translation>轴数量</translation>
    </message>
    <message>
        <source>Axis0</source>
        <translation>轴0</translation>
    </message>
    <message>
        <source>Axis1</source>
        <translation>轴1</translation>
    </message>
    <message>
        <source>Axis2</source>
        <translation>轴2</translation>
    </message>
    <message>
        <source>Axis3</source>
        <translation>轴3</translation>
    </message>
    <message>
        <source>PLS</source>
        <translation>脉冲</translation>
    </message>
    <message>
        <source>DIR</source>
        <translation>方向</translation>
    </message>
    <message>
        <source>BD Config</source>
        <translation>BD板配置</translation>
    </message>
    <message>
        <source>BD Model</source>
        <translation>BD板型号</translation>
    </message>
    <message>
        <source>Characterization</source>
        <translation>特性描述</translation>
    </message>
    <message>
        <source>Right Expansion Selection</source>
        <translation>右侧扩展模块选择</translation>
    </message>
    <message>
        <source>Communication Test</source>
        <translation>通讯测试</translation>
    </message>
    <message>
        <source>Slot</source>
        <translation>槽位</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>描述</translation>
    </message>
    <message>
        <source>Power Waste(w)</source>
        <translation>功耗(W)</translation>
    </message>
    <message>
        <source>Navigation</source>
        <translation>快速向导</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Finish</source>
        <translation>完成</translation>
    </message>
    <message>
        <source>QV05 digital module, 6-way digital input</source>
        <translation>QV05数字量模块，6路数字量输入</translation>
    </message>
    <message>
        <source>QV05 digital module, 6-way digital output</source>
        <translation>QV05数字量模块，6路数字量输出</translation>
    </message>
    <message>
        <source>QV05 digital module, 3-way digital input, 3-way digital output</source>
        <translation>QV05数字量模块，3路数字量输入，3路数字量输出</translation>
    </message>
    <message>
        <source>QV05 digital module, 2-way analog input, 3-way digital input</source>
        <translation>QV05数字量模块，2路模拟量输入，3路数字量输入</translation>
    </message>
    <message>
        <source>QV05 analog module, 2-way analog output, 3-way digital input</source>
        <translation>QV05模拟量模块，2路模拟量输出，3路数字量输入</translation>
    </message>
    <message>
        <source>QV90 digital module, 16-way digital input</source>
        <translation>QV90数字量模块，16路数字量输入</translation>
    </message>
    <message>
        <source>QV90 digital module, 16-way digital output</source>
        <translation>QV90数字量模块，16路数字量输出</translation>
    </message>
    <message>
        <source>QV90 digital module, 8-way digital input, 8-way digital output</source>
        <translation>QV90数字量模块，8路数字量输入，8路数字量输出</translation>
    </message>
    <message>
        <source>QV90 digital module, 8-way digital input, 8-way relay output</source>
        <translation>QV90数字量模块，8路数字量输入，8路继电器输出</translation>
    </message>
    <message>
        <source>QV90 analog module, 4-way analog input, 4-way analog input</source>
        <translation>QV90模拟量模块，4路模拟量输入，4路模拟量输入</translation>
    </message>
    <message>
        <source>Tip</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Navigation Config Success!!!</source>
        <translation>快速向导配置成功！！！</translation>
    </message>
    <message>
        <source>Navigation Config Failed!!!</source>
        <translation>快速向导配置失败！！！</translation>
    </message>
    <message>
        <source>The choices could not be kept in the project: %1</source>
        <translation>所选配置未能保存到工程中：%1</translation>
    </message>
</context>
<context>
    <name>SystemParameter</name>
    <message>
        <source>Memory capacity</source>
        <translation>存储容量</translation>
    </message>
    <message>
        <source>Comment blocks</source>
        <translation>注释块数</translation>
    </message>
    <message>
        <source>Comment points</source>
        <translation>注释点数</translation>
    </message>
    <message>
        <source>Program steps</source>
        <translation>程序步数</translation>
    </message>
    <message>
        <source>Latch start of %1</source>
        <translation>%1 的停电保持起始地址</translation>
    </message>
    <message>
        <source>Latch end of %1</source>
        <translation>%1 的停电保持结束地址</translation>
    </message>
    <message>
        <source>RUN input</source>
        <translation>RUN 输入</translation>
    </message>
    <message>
        <source>The list holds %1 values instead of %2.</source>
        <translation>列表含有 %1 个值，而不是 %2 个。</translation>
    </message>
    <message>
        <source>not within %1..%2</source>
        <translation>不在 %1..%2 范围内</translation>
    </message>
    <message>
        <source>not a number</source>
        <translation>不是数字</translation>
    </message>
    <message>
        <source>this model has no choice</source>
        <translation>该型号没有此选项</translation>
    </message>
    <message>
        <source>not one of %1</source>
        <translation>不是 %1 之一</translation>
    </message>
    <message>
        <source>below the latch start %1</source>
        <translation>小于停电保持起始地址 %1</translation>
    </message>
    <message>
        <source>not an input of the list</source>
        <translation>不是列表中的输入</translation>
    </message>
</context>
<context>
    <name>CamChart</name>
    <message>
        <source>A setting is not a finite number.</source>
        <translation>某项设置不是有限数值。</translation>
    </message>
    <message>
        <source>The master maximum %1 is not within 0..%2.</source>
        <translation>主轴最大值 %1 不在 0..%2 范围内。</translation>
    </message>
    <message>
        <source>The pitch %1 is not above 0.</source>
        <translation>间距 %1 不大于 0。</translation>
    </message>
    <message>
        <source>The slave minimum %1 is not below the slave maximum %2.</source>
        <translation>从轴最小值 %1 不小于从轴最大值 %2。</translation>
    </message>
    <message>
        <source>The cycle time %1 is not above 0.</source>
        <translation>周期时间 %1 不大于 0。</translation>
    </message>
    <message>
        <source>A unit is not one of the list.</source>
        <translation>某个单位不在列表中。</translation>
    </message>
    <message>
        <source>There is no key node.</source>
        <translation>没有关键节点。</translation>
    </message>
    <message>
        <source>Key node %1: </source>
        <translation>关键节点 %1：</translation>
    </message>
    <message>
        <source>a value is not a finite number.</source>
        <translation>某个值不是有限数值。</translation>
    </message>
    <message>
        <source>the master position %1 is not after %2 and before the master maximum %3 (where the last node is).</source>
        <translation>主轴位置 %1 不在 %2 之后且在主轴最大值 %3（最后一个节点所在处）之前。</translation>
    </message>
    <message>
        <source>the slave position %1 is not within %2..%3.</source>
        <translation>从轴位置 %1 不在 %2..%3 范围内。</translation>
    </message>
    <message>
        <source>the pitch %1 is not above 0.</source>
        <translation>间距 %1 不大于 0。</translation>
    </message>
    <message>
        <source>the curve is not one of the list.</source>
        <translation>曲线不在列表中。</translation>
    </message>
    <message>
        <source>There are %1 key nodes after the start node: a cam holds at most %2 key nodes, the start node included.</source>
        <translation>起始节点之后有 %1 个关键节点：一个凸轮最多可有 %2 个关键节点（含起始节点）。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a number.</source>
        <translation>“%1”不是数字。</translation>
    </message>
    <message>
        <source>a key node line has six fields: master, slave, speed, acceleration, curve, pitch.</source>
        <translation>关键节点行应有六个字段：主轴、从轴、速度、加速度、曲线、间距。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a curve type (StraightLine, Polynomic3, Polynomic5).</source>
        <translation>“%1”不是曲线类型（StraightLine、Polynomic3、Polynomic5）。</translation>
    </message>
    <message>
        <source>a setting line has a name and a value.</source>
        <translation>设置行应有一个名称和一个值。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a unit (Millimeter, Degree, Inch, Pulse).</source>
        <translation>“%1”不是单位（Millimeter、Degree、Inch、Pulse）。</translation>
    </message>
    <message>
        <source>The curve needs more than %1 points: the pitch is too small for the master range.</source>
        <translation>曲线需要超过 %1 个点：间距相对主轴范围太小。</translation>
    </message>
    <message>
        <source>Point %1 of the curve is not a finite number.</source>
        <translation>曲线的第 %1 点不是有限数值。</translation>
    </message>
    <message>
        <source>Point %1 of the curve, at master %2, does not follow the point before it.</source>
        <translation>曲线的第 %1 点（主轴 %2）没有位于前一点之后。</translation>
    </message>
    <message>
        <source>Point %1 of the curve, at master %2, has the slave position %3, outside %4..%5.</source>
        <translation>曲线的第 %1 点（主轴 %2）的从轴位置 %3 超出 %4..%5。</translation>
    </message>
</context>
<context>
    <name>PlainName</name>
    <message>
        <source>A name cannot be empty.</source>
        <translation>名称不能为空。</translation>
    </message>
    <message>
        <source>"%1" cannot be a name.</source>
        <translation>“%1”不能作为名称。</translation>
    </message>
    <message>
        <source>The name "%1" holds a control character.</source>
        <translation>名称“%1”包含控制字符。</translation>
    </message>
    <message>
        <source>The name "%1" holds "%2", which separates folders.</source>
        <translation>名称“%1”包含分隔文件夹的“%2”。</translation>
    </message>
    <message>
        <source>The name "%1" begins with a drive letter.</source>
        <translation>名称“%1”以盘符开头。</translation>
    </message>
    <message>
        <source>The name "%1" is longer than %2 bytes.</source>
        <translation>名称“%1”超过 %2 字节。</translation>
    </message>
    <message>
        <source>The name "%1" holds "%2", which marks the project index's own entries.</source>
        <translation>名称“%1”包含“%2”，这是工程索引自身条目使用的标记。</translation>
    </message>
</context>
<context>
    <name>monitorTableWnd</name>
    <message>
        <source>The monitor table %1 could not be read: %2 It is kept unchanged in the project.</source>
        <translation>无法读取监控表 %1：%2 它在工程中保持不变。</translation>
    </message>
</context>
<context>
    <name>symbolWnd</name>
    <message>
        <source>The symbol table %1 could not be read: %2 It is kept unchanged in the project.</source>
        <translation>无法读取符号表 %1：%2 它在工程中保持不变。</translation>
    </message>
</context>
<context>
    <name>CsvReader</name>
    <message>
        <source>Line %1 holds bytes that are not text.</source>
        <translation>第 %1 行含有不是文本的字节。</translation>
    </message>
    <message>
        <source>Line %1 holds a NUL character.</source>
        <translation>第 %1 行包含 NUL 字符。</translation>
    </message>
    <message>
        <source>Line %1 opens a quoted cell that is never closed.</source>
        <translation>第 %1 行开始的带引号单元格没有结束引号。</translation>
    </message>
    <message>
        <source>The text holds more than %1 lines.</source>
        <translation>文本多于 %1 行。</translation>
    </message>
    <message>
        <source>It cannot be opened: %1</source>
        <translation>无法打开：%1</translation>
    </message>
    <message>
        <source>It cannot be read: %1</source>
        <translation>无法读取：%1</translation>
    </message>
    <message>
        <source>The file is larger than %1 MB.</source>
        <translation>文件大于 %1 MB。</translation>
    </message>
    <message>
        <source>The file is larger than %1 KB.</source>
        <translation>文件大于 %1 KB。</translation>
    </message>
    <message>
        <source>The file %1 could not be read.</source>
        <translation>无法读取文件 %1。</translation>
    </message>
</context>
<context>
    <name>RefusedFile</name>
    <message>
        <source>%1 could not be read when the project was opened. Save %2 shown in its place? The old file will be replaced.</source>
        <translation>打开工程时无法读取%1。是否保存当前显示的%2代替它？旧文件将被替换。</translation>
    </message>
    <message>
        <source>The program file of %1</source>
        <translation>%1 的程序文件</translation>
    </message>
    <message>
        <source>the program</source>
        <translation>程序</translation>
    </message>
    <message>
        <source>The file of the symbol table %1</source>
        <translation>符号表 %1 的文件</translation>
    </message>
    <message>
        <source>the table</source>
        <translation>表</translation>
    </message>
    <message>
        <source>The file of the monitor table %1</source>
        <translation>监控表 %1 的文件</translation>
    </message>
    <message>
        <source>The file of the expansion modules</source>
        <translation>扩展模块的文件</translation>
    </message>
    <message>
        <source>the modules</source>
        <translation>模块</translation>
    </message>
    <message>
        <source>The file of the board</source>
        <translation>扩展板的文件</translation>
    </message>
    <message>
        <source>the board</source>
        <translation>扩展板</translation>
    </message>
    <message>
        <source>The file of the SFC block %1</source>
        <translation>SFC 块 %1 的文件</translation>
    </message>
    <message>
        <source>the block</source>
        <translation>块</translation>
    </message>
    <message>
        <source>The data block file</source>
        <translation>数据块文件</translation>
    </message>
    <message>
        <source>The file of the monitor list</source>
        <translation>监控列表的文件</translation>
    </message>
    <message>
        <source>the list</source>
        <translation>列表</translation>
    </message>
    <message>
        <source>The file of the CAM table %1</source>
        <translation>凸轮表 %1 的文件</translation>
    </message>
    <message>
        <source>The system parameter file</source>
        <translation>系统参数文件</translation>
    </message>
    <message>
        <source>the parameters</source>
        <translation>参数</translation>
    </message>
    <message>
        <source>The module configuration file</source>
        <translation>模块配置文件</translation>
    </message>
    <message>
        <source>The communication settings file</source>
        <translation>通信设置文件</translation>
    </message>
    <message>
        <source>the settings</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>The axis configuration file</source>
        <translation>轴配置文件</translation>
    </message>
    <message>
        <source>the axes</source>
        <translation>轴</translation>
    </message>
    <message>
        <source>The motion axis file %1</source>
        <translation>运动轴文件 %1</translation>
    </message>
</context>
</TS>
