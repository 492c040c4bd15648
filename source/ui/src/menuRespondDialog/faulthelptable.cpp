/*
 * Turns an error register and its stored code into an explanation and a remedy in English or
 * Chinese. The texts lie in constant row arrays grouped by register; buildFaultHelpTable picks the
 * arrays that fit the controller type, and append converts them into one flat list, resolving
 * shared remedies on the way. lookupFaultHelp then searches such a list, after reducing the codes
 * of registers 8420 and 8461, which also carry a module or slave number, to the small keys their
 * rows use. The functions share no changing state; the list handed over by the caller is what
 * links them.
 */
#include "faulthelptable.h"

#include "ethercatfault.h"

// The help texts of the controller's error codes, both languages in one place.
//
// What comes from the controller documentation: the English error text of every row,
// the Chinese error texts and remedies of the rows 8060/20, 6101, 6501, 6774 to 6777,
// the SD8420 rows and the SD8461 rows, and which rows share a remedy. Everything else
// (the other Chinese error texts and the remedies of both languages) is written here
// for this program; review it with the controller manual before a release.
//
// A row whose remedy is `Same` shares the remedy of the row before it in build order,
// so each group of rows states its remedy once, on its first row.

namespace {

// Plain pointers and an int make this an aggregate that the arrays below fill by position, so the
// member order is the column order and a new member in the middle would shift each row. The data
// are literals that need no construction at startup; the QStrings come into being when append
// runs.
struct Row
{
    // Bare digits without the SD prefix. lookupFaultHelp compares them for equality with the
    // caller's register, so "8064" finds its rows and "SD8064" would find nothing.
    const char *reg;
    // The whole stored code, such as 6706, except under 8420 and 8461, where it is the reduced
    // key: the code 3002 in 8420 is found under 2.
    int code;
    // Decoded as UTF-8 like the Chinese text, because some English texts hold signs outside ASCII,
    // such as ≤ in row 8067/6730. In the 8420 and 8461 rows a capital N, in either language, marks
    // the spot for the module or slave number, so the error texts there must not use a capital N
    // for anything else.
    const char *errorEn;
    const char *errorZh;
    // This pointer decides for both languages: when it is null, append ignores remedyZh too, so a
    // row must give both remedies or neither. A row that stops after errorZh gets null here by
    // aggregate initialisation and therefore acts like a row that says `Same`.
    const char *remedyEn; // nullptr: the remedy of the row before
    const char *remedyZh;
};

// Stands for two initialisers, one for remedyEn and one for remedyZh, which is why one word can
// close a six-column row. It is undefined again after the last array so that such a common name
// cannot alter code further down.
#define Same nullptr, nullptr

// These rows open the list for every controller type. The very first row must state its own
// remedy, because the list is still empty then and there is nothing to copy from. The 8061 rows
// show how a group ends: 6102 to 6104 take the remedy of 6101, then 6105 brings a new one.
const Row kHead[] = {
    {"8060", 20,
     "If the address number of the initial I/O component not actually installed is' 1 0201 = "
     "input x (0 = output y) 020 = component address number",
     "未实际安装的I/O起始元件地址号为 '1 020' 的情况\n1=输入X(0=输出Y) 020=元件地址号",
     "Program the input relay and output relay which are not actually installed. The PLC will "
     "continue to run, but if it is a program error, please correct it.",
     "对未被实际安装的输入继电器、输出继电器进行编程。\n可编程控制器将继续运行，但如果的确是程序错"
     "误，"
     "请对齐修正。"},
    {"8061", 6101, "Ram error", "RAM出错",
     "Please check if the additional cable is connected correctly.",
     "请检查增设电缆的连接是否正确。"},
    {"8061", 6102, "Operation circuit error", "运算回路出错", Same},
    {"8061", 6103, "I/O bus error (when m8069 is on)", "I/O总线出错(M8069驱动时)", Same},
    {"8061", 6104, "Power loss of additional unit at 24V voltage (when driving M8069 on)",
     "扩展单元24V失电(M8069驱动时)", Same},
    {"8061", 6105, "Watchdog timer error", "监视定时器出错",
     "The scan time exceeds the watchdog time. Check the program for long loops and repeated "
     "instructions, or lengthen the watchdog time.",
     "扫描时间超过了监视定时器的设定时间。请检查程序中是否有过长的循环或重复执行的指令，或延长监视"
     "定时器时间。"},
    {"8061", 6106, "I/O production error (CPU error)", "I/O构成出错(CPU出错)",
     "Check the connection of the extension units and modules, then switch the PLC off and on "
     "again. If the error stays, the CPU needs repair.",
     "请检查扩展单元和模块的连接后重新上电。若错误仍然存在，CPU需要维修。"},
    {"8061", 6112,
     "When the setting of the built-in CC link / LT is changed when the memory box is installed, "
     "it cannot be written into the memory box normally.",
     "安装存储盒时更改了内置CC-Link/LT的设定，无法正常写入存储盒。",
     "Check that the memory box is installed correctly and can be written, then change the "
     "setting again.",
     "请确认存储盒安装正确且可以写入，然后重新更改设定。"},
    {"8061", 6113,
     "When the setting of the built-in CC link / LT is changed with the memory box installed, the "
     "setting cannot be changed because the protection switch is set to on",
     "安装存储盒时更改了内置CC-Link/LT的设定，但保护开关为ON，无法更改设定",
     "Set the protection switch of the memory box to off, then change the setting again.",
     "请将存储盒的保护开关置为OFF，然后重新更改设定。"},
    {"8061", 6114, "Unable to write to the built-in CC link / LT master",
     "无法写入内置CC-Link/LT主站", "", ""},
    {"8061", 6115,
     "Write timeout error to EEPROM of built-in CC link / LT master. Or, when the self "
     "configuration mode is adopted, the configuration cannot be finished normally",
     "写入内置CC-Link/LT主站EEPROM超时。或者在自动配置模式下，配置无法正常完成", Same},
};

// Serial errors under 8062 and 8063, used when the controller is not of the RZ50 family. Moving or
// deleting the first row of a group changes the rows below it: without 6302, the rows 6303 to 6320
// would take over the wiring advice of 6301.
const Row kSerialOld[] = {
    {"8062", 6201, "Parity error, overflow error, frame error", "奇偶校验出错、溢出出错、帧出错",
     "Check the cable between the PLC and the PC or programming panel, and check that both sides "
     "use the same communication settings.",
     "请检查PLC与计算机或编程面板之间的电缆，并确认双方的通信设置一致。"},
    {"8062", 6202, "Communication character error", "通信字符出错", Same},
    {"8062", 6203, "The communication data is inconsistent with the verification",
     "通信数据的和校验不一致", Same},
    {"8062", 6204, "data in wrong format", "数据格式出错", Same},
    {"8062", 6205, "Naming error", "指令出错", Same},
    {"8063", 6301, "Parity error, overflow error, frame error", "奇偶校验出错、溢出出错、帧出错",
     "Check the wiring of the parallel link or communication adapter and the communication "
     "settings of both stations.",
     "请检查并联链接或通信适配器的接线，以及双方站点的通信设置。"},
    {"8063", 6302, "Bad communication characters", "通信字符出错",
     "Check the communication settings, the program of the communicating stations and the "
     "connected devices, then try again.",
     "请检查通信设置、通信站点的程序及所连接的设备，然后重试。"},
    {"8063", 6303, "Communication data and verification are inconsistent", "通信数据的和校验不一致",
     Same},
    {"8063", 6304, "Data in wrong format", "数据格式出错", Same},
    {"8063", 6305, "Command error", "指令出错", Same},
    {"8063", 6306, "Monitoring timeout", "监视超时", Same},
    {"8063", 6307, "Modem initialization error", "调制解调器初始化出错", Same},
    {"8063", 6308, "Parameter error of simple PC link", "简易PC间链接参数出错", Same},
    {"8063", 6312, "Parallel link character error", "并联链接字符出错", Same},
    {"8063", 6313, "Parallel link sum check error", "并联链接和校验出错", Same},
    {"8063", 6314, "Parallel link format error", "并联链接格式出错", Same},
    {"8063", 6320, "Communication error in the communication function of frequency converter",
     "变频器通信功能中的通信出错", Same},
};

// The RZ50 counterpart, with a register each for 8301, 8321 and 8341. The codes 6201, 6203 and
// 6204 repeat under each of them, so a code identifies a row only together with its register.
// Sharing crosses the register borders: all nine rows carry the remedy of the first. Other advice
// for 8321 belongs on its 6201 row, and the 8341 rows would then inherit it too unless they state
// their own.
const Row kSerialRz50[] = {
    {"8301", 6201, "Parity error, overflow error, frame error", "奇偶校验出错、溢出出错、帧出错",
     "Check the cable of the serial port, and check that the port's protocol, baud rate, data "
     "bits, parity and stop bits match the connected device.",
     "请检查串口电缆，并确认该端口的协议、波特率、数据位、校验位和停止位与所连接的设备一致。"},
    {"8301", 6203, "Serial communication data verification error", "串行通信数据校验出错", Same},
    {"8301", 6204, "Serial communication data format error", "串行通信数据格式出错", Same},
    {"8321", 6201, "Parity error, overflow error, frame error", "奇偶校验出错、溢出出错、帧出错",
     Same},
    {"8321", 6203, "Serial communication data verification error", "串行通信数据校验出错", Same},
    {"8321", 6204, "Serial communication data format error", "串行通信数据格式出错", Same},
    {"8341", 6201, "Parity error, overflow error, frame error", "奇偶校验出错、溢出出错、帧出错",
     Same},
    {"8341", 6203, "Serial communication data verification error", "串行通信数据校验出错", Same},
    {"8341", 6204, "Serial communication data format error", "串行通信数据格式出错", Same},
};

// Added for both families, right after a serial array that differs between them. The first row
// must therefore state its own remedy; with `Same` it would pick up whichever serial remedy came
// last. Many texts here hold a capital N, as in FOR-NEXT, and keep it because lookupFaultHelp
// fills in numbers only for 8420 and 8461. Rows 6774 to 6777 have the same error text, so the
// remedy is what tells them apart.
const Row kProgram[] = {
    // SD8064
    {"8064", 6401, "The program is inconsistent with the verification", "程序的和校验不一致",
     "Write the program and the parameters to the PLC again.", "请重新向PLC写入程序和参数。"},
    {"8064", 6402, "Memory capacity setting error", "存储器容量设定出错",
     "Stop the PLC, correct the parameter settings and write the parameters again.",
     "请停止PLC，修改参数设定后重新写入参数。"},
    {"8064", 6403, "Holding area setting error", "停电保持区域设定出错", Same},
    {"8064", 6404, "Wrong setting of comment area", "注释区域设定出错", Same},
    {"8064", 6405, "Wrong region setting of file register", "文件寄存器区域设定出错", Same},
    {"8064", 6406, "The sum of BFM initial value data is inconsistent",
     "BFM初始值数据的和校验不一致", Same},
    {"8064", 6407, "BFM initial value data abnormal", "BFM初始值数据异常", Same},
    {"8064", 6409, "Other setting errors", "其他设定出错", Same},
    {"8064", 6411, "Parameter error of built-in CC link / LT setting (special area)",
     "内置CC-Link/LT设定(特殊区域)的参数出错", Same},
    {"8064", 6412,
     "The parameters and calibration of internal CC link / LT setting (special setting area) are "
     "inconsistent",
     "内置CC-Link/LT设定(特殊设定区域)的参数和校验不一致", Same},
    {"8064", 6413,
     "The parameters and verification of the internal CC link / LT setting (special area) are "
     "inconsistent",
     "内置CC-Link/LT设定(特殊区域)的参数和校验不一致", Same},
    // SD8065
    {"8065", 6501, "Combination error of instruction soft component symbol soft component number",
     "指令－软元件符号－软元件编号的组合错误",
     "When programming, please check whether the instructions are used correctly.When there is "
     "an error, please modify the instructions in programming mode.",
     "编写程序时请检查各指令的使用方法是否正确，出现错误时，\n请在编程模式下修改指令。"},
    {"8065", 6502, "There is no out, out C before the set value", "设定值前无OUT T、OUT C", Same},
    {"8065", 6503,
     "There is no set value after out and out C, and the number of operands of the application "
     "instruction is not enough",
     "OUT T、OUT C后无设定值，应用指令的操作数数量不足", Same},
    {"8065", 6504, "Tag number repeat interrupt input and high speed counter input repeat",
     "标签编号重复，中断输入与高速计数器输入重复", Same},
    {"8065", 6505, "Soft element number out of range", "软元件编号超出范围", Same},
    {"8065", 6506, "Use undefined instructions", "使用了未定义的指令", Same},
    {"8065", 6507, "Wrong definition of tag number (P)", "标签编号(P)定义错误", Same},
    {"8065", 6508, "Wrong definition of interrupt input (I)", "中断输入(I)定义错误", Same},
    {"8065", 6509, "Other", "其他", Same},
    {"8065", 6510, "The size relation of MC's nesting number is wrong", "MC的嵌套编号大小关系错误",
     Same},
    {"8065", 6511, "Interrupt input and high speed counter input are repeated",
     "中断输入与高速计数器输入重复", Same},
    // SD8066
    {"8066", 6610, "LD and LDI were used more than 9 times continuously", "LD、LDI连续使用9次以上",
     "Check the circuit in programming mode: every block must be complete and the pairs of "
     "instructions (MPS/MPP, MC/MCR, FOR/NEXT, STL/RET) must match. Correct the program and write "
     "it again.",
     "请在编程模式下检查回路：各回路块必须完整，成对使用的指令(MPS/MPP、MC/MCR、FOR/NEXT、STL/RET)"
     "必须对应。修改程序后重新写入。"},
    {"8066", 6611,
     "Compared with LD and LDI instructions, there are too many ANBand ORB instructions",
     "与LD、LDI指令相比，ANB、ORB指令过多", Same},
    {"8066", 6612,
     "Compared with LD and LDI instructions, the number of ANB and ORB instructions is too small",
     "与LD、LDI指令相比，ANB、ORB指令过少", Same},
    {"8066", 6613, "MPS has been used continuously for more than 12 times", "MPS连续使用12次以上",
     Same},
    {"8066", 6614, "Missing MPS", "缺少MPS", Same},
    {"8066", 6615, "Missing MPP", "缺少MPP", Same},
    {"8066", 6616, "Missing coils or wrong relationship between mps-mrd and MPP",
     "缺少线圈，或MPS-MRD与MPP的关系错误", Same},
    {"8066", 6617,
     "Instructions that should start from bus are not connected to bus STL, RET, MCR, P, I, DI, "
     "EI, FOR, NEXT, SRET, IRET, FEND, END",
     "应从母线开始的指令未连接到母线：STL、RET、MCR、P、I、DI、EI、FOR、NEXT、SRET、IRET、FEND、EN"
     "D",
     Same},
    {"8066", 6618,
     "Instructions that can only be used in the main program are outside the main program "
     "(interrupt subroutine etc).",
     "只能在主程序中使用的指令出现在主程序以外(中断、子程序等)。", Same},
    {"8066", 6619,
     "There are instructions STL RET MC MCR I IRET that cannot be used between FOR-NEXT",
     "FOR-NEXT之间有不能使用的指令STL、RET、MC、MCR、I、IRET", Same},
    {"8066", 6620, "FOR-NEXT nesting", "FOR-NEXT嵌套超出", Same},
    {"8066", 6621, "FOR-NEXT number relation error", "FOR-NEXT数量关系错误", Same},
    {"8066", 6622, "No next instruction", "无NEXT指令", Same},
    {"8066", 6623, "No MC instruction", "无MC指令", Same},
    {"8066", 6624, "No MCR instruction", "无MCR指令", Same},
    {"8066", 6625, "STL has been used more than 9 times continuously", "STL连续使用9次以上", Same},
    {"8066", 6626,
     "There are instructions MC, MCR, I, sret and IRET that cannot be used between STL and ret",
     "STL-RET之间有不能使用的指令MC、MCR、I、SRET、IRET", Same},
    {"8066", 6627, "No STL instruction", "无STL指令", Same},
    {"8066", 6628,
     "In the main program, there are instructions I, sret and IRET that can not be used by the "
     "main program",
     "主程序中有主程序不能使用的指令I、SRET、IRET", Same},
    {"8066", 6629, "No P、I", "无P、I", Same},
    {"8066", 6630, "No sret, IRET instruction, stl-ret or mc-mcr instruction in subroutine",
     "子程序中无SRET、IRET指令，或有STL-RET、MC-MCR指令", Same},
    {"8066", 6631, "There are sret instructions in places where sret instructions cannot be used",
     "在不能使用SRET指令的位置有SRET指令", Same},
    {"8066", 6632, "In places where the command cannot be used, there is a command",
     "在不能使用该指令的位置有该指令", Same},
    // SD8067
    {"8067", 6701,
     "The result of address modification of jump target without CJ or CALL, undefined label and "
     "P63 executed in CALL instruction except for P0-P4095. Because P63 is a label that jumps to "
     "end, it cannot be used in the CALL instruction",
     "CJ或CALL无跳转目标，标签未定义，或变址修饰的结果在P0～P4095以外，或CALL指令执行了P63。"
     "P63是跳转到END的标签，不能用于CALL指令",
     "Check the labels used by CJ and CALL and the index registers that modify them; P63 may only "
     "be used by CJ.",
     "请检查CJ、CALL所用的标签及修饰它们的变址寄存器；P63只能用于CJ。"},
    {"8067", 6702, "Call nested more than 6", "CALL嵌套超过6层",
     "Check the nesting of the subroutines, interrupts and FOR-NEXT loops and the operands of the "
     "instruction at the error step, then correct the program.",
     "请检查子程序、中断和FOR-NEXT的嵌套以及出错步指令的操作数，然后修改程序。"},
    {"8067", 6703, "More than 3 nested interrupts", "中断嵌套超过3层", Same},
    {"8067", 6704, "For-next has more than 6 nesting entries", "FOR-NEXT嵌套超过6层", Same},
    {"8067", 6705,
     "The operands of application instructions are soft components other than object soft "
     "components",
     "应用指令的操作数使用了对象以外的软元件", Same},
    {"8067", 6706,
     "The software component number range or data value of the applied instruction's operands is "
     "out of range",
     "应用指令操作数的软元件编号范围或数据值超出范围", Same},
    {"8067", 6707, "Access the file register without setting the parameters of the file register",
     "未设定文件寄存器参数却访问了文件寄存器", Same},
    {"8067", 6708, "FROM/To instruction error", "FROM/TO指令出错",
     "Check the module number and buffer memory address of FROM/TO and the connection of the "
     "special modules.",
     "请检查FROM/TO的模块号、缓冲存储器地址以及特殊模块的连接。"},
    {"8067", 6709, "Others (incorrect branches, etc.)", "其他(分支不正确等)",
     "Check the branches and the use of CJ, CALL and the interrupt instructions around the error "
     "step.",
     "请检查出错步附近的分支以及CJ、CALL和中断指令的使用方法。"},
    {"8067", 6710, "Mismatch between parameters", "参数之间不匹配",
     "Check that the operands of the instruction agree with each other (same device kind, "
     "matching sizes).",
     "请确认该指令的各操作数相互一致(软元件种类相同、大小匹配)。"},
    {"8067", 6730, "The sampling time (TS) is outside the object range (TS ≤ 0)",
     "采样时间(TS)超出对象范围(TS≤0)",
     "Check the PID parameter area and set the parameter in its allowed range before the PID "
     "instruction runs.",
     "请检查PID参数区域，在PID指令执行前把该参数设定在允许范围内。"},
    {"8067", 6731, "PID command type out of range", "PID动作方向设定超出范围", Same},
    {"8067", 6732, "Input filter constant（ α) Is outside the scope of the object(α<0 or 100≤α)",
     "输入滤波常数(α)超出对象范围(α<0或100≤α)", Same},
    {"8067", 6733, "The proportional gain (KP) is beyond the object range (KP<0)",
     "比例增益(KP)超出对象范围(KP<0)", Same},
    {"8067", 6734, "The integration time (TI) is beyond the scope of the object (TI<0)",
     "积分时间(TI)超出对象范围(TI<0)", Same},
    {"8067", 6735, "The differential gain (KD) is beyond the object range (KD < 0 or 201 ≤ KD)",
     "微分增益(KD)超出对象范围(KD<0或201≤KD)", Same},
    {"8067", 6736, "Differential time (TD) is outside the scope of the object (TD < 0)",
     "微分时间(TD)超出对象范围(TD<0)", Same},
    {"8067", 6740, "Sampling time (TS) ≤ operation period", "采样时间(TS)≤运算周期",
     "Set a sampling time longer than the scan time, or run the PID instruction in a timer "
     "interrupt.",
     "请将采样时间设定得比扫描时间长，或在定时中断中执行PID指令。"},
    {"8067", 6742, "The variation of measured value exceeds \n(ΔPV < - 32768 or 32767< ΔPV)",
     "测定值变化量超出\n(ΔPV<-32768或32767<ΔPV)",
     "The PID calculation overflowed. Check the measured value, the target value and the PID "
     "parameters, then clear the error and start the PID control again.",
     "PID运算溢出。请检查测定值、目标值和PID参数，然后清除错误并重新开始PID控制。"},
    {"8067", 6743, "Deviation exceeding (EV < - 32768 or 32767 < EV)",
     "偏差超出(EV<-32768或32767<EV)", Same},
    {"8067", 6744, "Integral calculation value exceeds (-32768-32767)",
     "积分计算值超出(-32768～32767)", Same},
    {"8067", 6745, "Because the differential gain (KD) exceeds, the differential value exceeds",
     "由于微分增益(KD)超出，微分值超出", Same},
    {"8067", 6746, "PID instruction format out of range", "PID指令格式超出范围", Same},
    {"8067", 6747, "PID calculation result exceeds (-32768 ～ 32767)",
     "PID运算结果超出(-32768～32767)", Same},
    {"8067", 6748, "PID output upper limit set value < output lower limit set value",
     "PID输出上限设定值<输出下限设定值",
     "Set the output upper limit to a value not below the output lower limit.",
     "请将输出上限设定值设定为不小于输出下限设定值。"},
    {"8067", 6749,
     "PID input change alarm set value and output change alarm set value are abnormal (set value "
     "< 0)",
     "PID输入变化量报警设定值和输出变化量报警设定值异常(设定值<0)",
     "Set the alarm values for input and output change to 0 or more.",
     "请将输入变化量和输出变化量的报警设定值设定为0以上。"},
    {"8067", 6750, "[Step response method] Self tuning result error", "[阶跃响应法]自整定结果出错",
     "Keep the measured value stable before self tuning starts and make the difference between "
     "the target value and the measured value large enough, then tune again.",
     "请在自整定开始前使测定值稳定，并使目标值与测定值之差足够大，然后重新整定。"},
    {"8067", 6751, "[Step response method] Inconsistent self setting action direction",
     "[阶跃响应法]自整定动作方向不一致",
     "Check the action direction setting against the measured value at the start of self tuning.",
     "请对照自整定开始时的测定值检查动作方向的设定。"},
    {"8067", 6752, "[Step response method] Self tuning action error", "[阶跃响应法]自整定动作出错",
     "Keep the target value and the output unchanged during self tuning, then tune again.",
     "自整定期间请勿改变目标值和输出，然后重新整定。"},
    {"8067", 6753,
     "[Limit cycle method]\n Abnormal output setting value for self setting \n[ULV (upper limit) ≤ "
     "LLV (lower limit)]",
     "[极限循环法]\n自整定的输出设定值异常\n[ULV(上限)≤LLV(下限)]",
     "Check the self tuning settings of the limit cycle method and set them in their allowed "
     "ranges.",
     "请检查极限循环法的自整定设定，并设定在允许范围内。"},
    {"8067", 6754,
     "[Limit cycle method]Abnormal set value of PV critical value (hysteresis) for self setting "
     "(shpv < 0)",
     "[极限循环法]自整定的PV临界值(滞后)设定值异常(SHPV<0)", Same},
    {"8067", 6755,
     "[Limit cycle method]Abnormal self setting state transfer(the data of the software "
     "component managing the state transition is rewritten abnormally)",
     "[极限循环法]自整定状态转移异常(管理状态转移的软元件数据被异常改写)",
     "Do not write to the devices of the PID parameter area during self tuning, then tune again.",
     "自整定期间请勿改写PID参数区域的软元件，然后重新整定。"},
    {"8067", 6756,
     "[Limit cycle method]The result is abnormal due to the self-tuning measurement time "
     "exceeding（ τ on> τ,τ on < 0, τ< 0)",
     "[极限循环法]自整定测定时间超出，结果异常(τon>τ、τon<0、τ<0)",
     "Check the sampling time and the output limits, and let the process respond within the "
     "measurement time.",
     "请检查采样时间和输出上下限，使被控对象在测定时间内响应。"},
    {"8067", 6757,
     "[Limit cycle method]The proportional gain of the self-tuning result exceeds (except KP = "
     "0-32767)",
     "[极限循环法]自整定结果的比例增益超出(KP=0～32767以外)",
     "Reduce the output range of self tuning (ULV - LLV) and tune again.",
     "请减小自整定的输出范围(ULV-LLV)后重新整定。"},
    {"8067", 6758,
     "[Limit cycle method]The integration time of self-tuning result is beyond the limit (except "
     "Ti = 0-32767)",
     "[极限循环法]自整定结果的积分时间超出(TI=0～32767以外)",
     "Lengthen the sampling time and tune again.", "请延长采样时间后重新整定。"},
    {"8067", 6759,
     "[Limit cycle method]The differential time of self-tuning result is beyond (td = 0-32767)",
     "[极限循环法]自整定结果的微分时间超出(TD=0～32767以外)",
     "Lengthen the sampling time and tune again.", "请延长采样时间后重新整定。"},
    {"8067", 6760, "The sum of ABS data from servo is inconsistent", "伺服的ABS数据和校验不一致",
     "Check the wiring between the servo amplifier and the PLC and the settings of the servo "
     "amplifier, then read the absolute position again.",
     "请检查伺服放大器与PLC之间的接线以及伺服放大器的设定，然后重新读取绝对位置。"},
    {"8067", 6762,
     "The communication port specified in the communication command of frequency converter has "
     "been used in other communication.",
     "变频器通信指令指定的通信口已被其他通信使用。",
     "Use a port that no other communication instruction or protocol uses.",
     "请使用未被其他通信指令或协议使用的通信口。"},
    {"8067", 6763,
     "1) The input (x) specified in dszr, DVIT and ZrN instructions has been used in other "
     "instructions.\n2) The interrupt signal soft component of DVIT instruction is out of the "
     "setting range.",
     "1) DSZR、DVIT、ZRN指令指定的输入(X)已被其他指令使用。\n2) "
     "DVIT指令的中断信号软元件超出设定范围。",
     "Give each positioning instruction its own inputs and check the interrupt signal setting of "
     "DVIT.",
     "请为各定位指令分配各自的输入，并检查DVIT的中断信号设定。"},
    {"8067", 6764,
     "The pulse output number has been used in positioning command and pulse output command "
     "(PLSY, PWM, etc.).",
     "脉冲输出编号已被定位指令和脉冲输出指令(PLSY、PWM等)使用。",
     "Drive one pulse output from one instruction at a time.",
     "同一时刻请只用一条指令驱动同一脉冲输出。"},
    {"8067", 6765, "Wrong number of usage of application instruction", "应用指令的使用次数错误",
     "Check how often the instruction may be used in one program and reduce its uses.",
     "请检查该指令在一个程序中允许使用的次数，并减少使用次数。"},
    {"8067", 6770, "Write error of PLC memory box\nPLC EEPROM access error.",
     "PLC存储盒写入出错\nPLC EEPROM访问出错。", "", ""},
    {"8067", 6771, "Memory box not connected", "未连接存储盒",
     "Switch the PLC off, install the memory box and switch it on again.",
     "请断开PLC电源，安装存储盒后重新上电。"},
    {"8067", 6772, "Write error when the memory box forbids writing", "存储盒禁止写入时的写入出错",
     "Set the protection switch of the memory box to off.", "请将存储盒的保护开关置为OFF。"},
    {"8067", 6773, "Access error to the memory box written in run", "RUN中写入时访问存储盒出错",
     "Stop the PLC before writing to the memory box.", "请在写入存储盒前停止PLC。"},
    {"8067", 6774, "High speed counter error", "高速计数器错误", "High speed counter not on.",
     "高速计数器未打开。"},
    {"8067", 6775, "High speed counter error", "高速计数器错误",
     "High speed instruction counter comparison value occupied", "高速指令对应计数器比较值被占用"},
    {"8067", 6776, "High speed counter error", "高速计数器错误", "Multiple instruction execution",
     "多条指令执行"},
    {"8067", 6777, "High speed counter error", "高速计数器错误",
     "High speed input pin can only correspond to one instruction", "高速输入管脚只能对应一条指令"},
};

// Keyed by the last decimal digit of the code, so a row with a key above 9 could never match. The
// three rows have the same error text and the remedy column names the likely cause. The number is
// filled into the error text only; an N in a remedy would be shown as a plain letter.
const Row kModuleBus[] = {
    {"8420", 2, "Module N connection error", "模块N连接错误",
     "The PLC may not be able to allocate memory for the module or the PLC does not support the "
     "module",
     "可能是PLC无法为模块分配内存或者PLC不支持该模块"},
    {"8420", 3, "Module N connection error", "模块N连接错误",
     "May be too much interference in the working environment, or unstable power supply",
     "可能是工作环境干扰太大，或者供电不稳定"},
    {"8420", 4, "Module N connection error", "模块N连接错误",
     "The current module connection status does not match the offline configuration content",
     "当前模块连接状态与离线配置内容不符合"},
};

// Keyed by the result of helpKey(), so these numbers can change only together with that decoding.
// Rows 1 and 2 compare slave counts and have no N to fill in, while rows 3 and 4 name the slave
// concerned.
const Row kEtherCat[] = {
    {"8461", 1,
     "The number of slaves does not match. The current number of slaves is less than the number "
     "of configured slaves",
     "从站个数不匹配，当前从站个数少于配置从站个数", "", ""},
    {"8461", 2,
     "The number of slaves does not match. The current number of slaves is more than the number "
     "of configured slaves",
     "从站个数不匹配，当前从站个数多于配置从站个数", Same},
    {"8461", 3, "Slave N vendor ID mismatch", "从站N厂商ID不匹配", Same},
    {"8461", 4, "Slave N product code mismatch", "从站N产品代码不匹配", Same},
};

#undef Same

// Taking the array by reference lets the compiler deduce N, so the loop covers the whole array
// without a count or an end marker, and a bare pointer would not compile. The list keeps what
// earlier calls added, which makes the call order matter: a `Same` on the first row of an array
// reaches back into the array appended before it.
template <std::size_t N>
void append(QList<faultHelpInfo> &out, const Row (&rows)[N])
{
    for (const Row &r : rows) {
        faultHelpInfo info;
        info.reg = QString::fromLatin1(r.reg);
        info.code = r.code;
        // fromUtf8 relies on the compiler storing the literals as UTF-8; with another execution
        // character set the Chinese texts would come out garbled. The register above holds only
        // digits, so Latin-1 is enough there.
        info.errorEn = QString::fromUtf8(r.errorEn);
        info.errorZh = QString::fromUtf8(r.errorZh);
        // The test is for a null pointer, not for an empty text. A row with an empty remedy would
        // count as having its own, and the `Same` rows after it would copy that empty text.
        if (r.remedyEn) {
            info.remedyEn = QString::fromUtf8(r.remedyEn);
            info.remedyZh = QString::fromUtf8(r.remedyZh);
        } else if (!out.isEmpty()) {
            // last() is still the previous row, because info is appended only after this step. The
            // remedy of that row is already resolved, so a run of `Same` rows hands one text down:
            // 6103 copies from 6102, which copied from 6101. The isEmpty() test is needed because
            // last() must not be called on an empty list; a `Same` row in that place would keep
            // null remedies.
            info.remedyEn = out.last().remedyEn;
            info.remedyZh = out.last().remedyZh;
        }
        out.append(info);
    }
}

} // namespace

// Each call converts the texts anew and returns the list by value, so a caller with several
// lookups should keep the result. The two flags are read independently: rz60 does not imply
// rz50Family, and rz60 alone gives the older serial rows plus the EtherCAT rows, without the
// module rows. With rz50Family alone the list holds the 11 rows of kHead, 9 serial rows, kProgram
// and 3 module rows.
QList<faultHelpInfo> buildFaultHelpTable(bool rz50Family, bool rz60)
{
    QList<faultHelpInfo> table;
    append(table, kHead);
    // One serial set or the other, never both. With rz50Family true a lookup for 8062 or 8063
    // finds nothing, and with it false the same goes for 8301, 8321 and 8341.
    if (rz50Family)
        append(table, kSerialRz50);
    else
        append(table, kSerialOld);
    append(table, kProgram);
    // No pair of register and code occurs twice in the arrays, so the position of these rows does
    // not affect a lookup. It matters only for a leading `Same`, which this array and the next
    // avoid by giving their first rows a remedy of their own.
    if (rz50Family)
        append(table, kModuleBus);
    if (rz60)
        append(table, kEtherCat);
    return table;
}

// The language flag picks the column for both outputs. The result tells whether a row was found;
// on false both strings are empty, so a caller that only shows the texts may ignore it. The table
// must come from buildFaultHelpTable with the flags of the controller that stored the code, or the
// register may have no rows at all.
bool lookupFaultHelp(const QList<faultHelpInfo> &table, const QString &reg, int code, bool chinese,
                     QString &error, QString &remedy)
{
    // Clearing first keeps a miss from leaving an earlier text in the caller's strings. It happens
    // before reg is read, so neither output may be the same object as reg.
    error.clear();
    remedy.clear();
    // By default the code is the key, unchanged. The match is exact with no fallback to a
    // neighbour, so 8067 with 6741, which has no row, does not get the text of 6740.
    int key = code;
    int number = 0;
    bool placeholder = false;
    if (reg == QLatin1String("8420")) {
        // The code packs two values: the thousands give the module number and the last digit gives
        // the kind of error. 3002 splits into module 3 and key 2, and 12004 into module 12 and key
        // 4. The hundreds and tens digits are dropped, so 3012 also gives key 2.
        number = code / 1000;
        key = code % 10;
        placeholder = true;
    } else if (reg == QLatin1String("8461")) {
        const tv::EtherCatFault fault = tv::etherCatFault(code);
        // Slave number and key both come from the same decoded value, so the number put into the
        // text belongs to the error that selected the row.
        number = fault.slave;
        key = fault.helpKey();
        // A slave number of 0 or below counts as none, and an N in the text then stays a letter
        // instead of reading "Slave 0". The 8420 branch makes no such exception: a code of 2 gives
        // "Module 0 connection error".
        placeholder = number > 0;
    }
    for (const faultHelpInfo &row : table) {
        // The integer test comes first because it is cheap and rules out most rows before any
        // string is compared. The register is still needed: 6201 stands under 8301, 8321 and 8341
        // in the same RZ50 list. The comparison uses key rather than code, since the packed
        // registers would otherwise match nothing.
        if (row.code != key || row.reg != reg)
            continue;
        error = chinese ? row.errorZh : row.errorEn;
        remedy = chinese ? row.remedyZh : row.remedyEn;
        // The replacement is case-sensitive and hits each capital N, which is why the flag guards
        // it. With 3002 in 8420, "Module N connection error" becomes "Module 3 connection error";
        // without the guard, "FOR-NEXT nesting" from 8066 would turn into "FOR-0EXT nesting". The
        // text changed is the caller's copy, so the table keeps its N for the next lookup.
        if (placeholder)
            error.replace(QLatin1Char('N'), QString::number(number));
        // The first match ends the search, so a second row with the same register and code further
        // down the list would never be shown.
        return true;
    }
    // Reached when the register has no rows in this list or the key has none, for example a code
    // in 8420 that ends in 0. Both outputs are still empty from the clearing at the top.
    return false;
}
