#!/usr/bin/python3
"""Writes the instruction workbook sources (resources/workbooks/ins22*.wb, ins23*.wb).

The catalogue of both layouts is described here and in insfamilies.txt (the application
instruction families); this script expands it into one workbook source per layout with a
sheet source per group, so the .wb files stay readable and diffable. Run it after changing
either file:  /usr/bin/python3 resources/tools/insgen.py
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, '..', 'workbooks')

MODELS22 = ['RZ10', 'RZ12', 'RZ15', 'RZ20', 'RZ30', 'QV20', 'QV30', 'QV35']
MODELS23 = ['RZ50', 'RZ52', 'RZ60']

# Model membership of the instructions that not every model of a layout carries.
ONLY = {}
for m in 'ZRN2 DZRN2 PLSN DPLSN PLSF ABSLINE RELLINE'.split():
    ONLY[m] = ['RZ20', 'RZ30', 'QV20', 'QV30']
for m in 'BDASCR BDASCS'.split():
    ONLY[m] = ['QV20']
# Instructions a model carries but does not offer for input.
NOT_OFFERED = {m: ['RZ10', 'RZ12', 'RZ15', 'QV35']
               for m in 'SPD DSPD G90G01 G91G01 G90G02 G91G02 G90G03 G91G03'.split()}

PIC_APP = ':/images/instruction_recombination.png'

# ---------------------------------------------------------------------------------------
# Operand roles: (kind16, devices16, type16, kind32, devices32, type32, indexable)
SRC16, SRC32 = 'D/SD/R/C/T/V/Z/K/H', 'D/SD/R/C/T/Z/K/H'
DST16, DST32 = 'D/SD/R/C/T/V/Z', 'D/SD/R/C/T/Z'
ROLES = {
    'S': (2, SRC16, 2, 4, SRC32, 3, 1),       # numeric source, constants allowed
    'D': (2, DST16, 2, 4, DST32, 3, 1),       # numeric destination
    'Dl': (4, DST32, 3, 4, DST32, 3, 1),      # 32-bit destination of a 16-bit instruction
    'B': (2, 'D/SD/R/C/T', 2, 4, 'D/SD/R/C/T', 3, 1),   # word device (block head)
    'Bw': (2, 'D/SD/R/C/T', 2, 2, 'D/SD/R/C/T', 2, 1),
    'Sw': (2, SRC16, 2, 2, SRC16, 2, 1),
    'Dw': (2, DST16, 2, 2, DST16, 2, 1),
    'Rw': (2, 'D/SD/R', 2, 2, 'D/SD/R', 2, 1),
    'Sb': (1, 'X/M/SM/S/T/C/Y', 1, 1, 'X/M/SM/S/T/C/Y', 1, 1),
    'Db': (1, 'Y/M/SM/S', 1, 1, 'Y/M/SM/S', 1, 1),
    'Bx': (1, 'X/Y/M/S', 1, 1, 'X/Y/M/S', 1, 1),
    'Xi': (1, 'X', 1, 1, 'X', 1, 0),
    'Yo': (1, 'Y', 1, 1, 'Y', 1, 0),
    'Sf': (4, 'D/SD/R/K/H/E', 4, 4, 'D/SD/R/K/H/E', 4, 1),
    'Df': (4, 'D/SD/R', 4, 4, 'D/SD/R', 4, 1),
    'Ss': (2, 'D/SD/R/T/C/Str', 5, 2, 'D/SD/R/T/C/Str', 5, 1),
    'Ds': (2, 'D/SD/R/C/T', 5, 2, 'D/SD/R/C/T', 5, 1),
    'Z': (3, 'D/SD/R/C/T/Y/M/S/SM', 2, 3, 'D/SD/R/C/T/Y/M/S/SM', 2, 1),
    'K': (2, 'K/H', 2, 4, 'K/H', 3, 0),
    'Cw': (2, 'C', 2, 4, 'C', 3, 1),
    'Tw': (2, 'T', 2, 2, 'T', 2, 1),
    'Kx': (2, 'X/M', 2, 4, 'X/M', 3, 1),       # bit group of inputs (K2 prefix added)
    'Ky': (2, 'Y/M', 2, 4, 'Y/M', 3, 1),
    'A': (64, 'Str', 5, 64, 'Str', 5, 0),     # the text of ASC
}


def is_output(hint):
    return hint.startswith('D') or hint.startswith('OUT')


def role_spec(role, hint, wide, layout):
    k16, d16, t16, k32, d32, t32, idx = ROLES[role]
    kind, dev, typ = (k32, d32, t32) if wide else (k16, d16, t16)
    item = '%d|%s$%d#%d' % (kind, dev, typ, idx)
    if layout == 23:
        item += ('>' if is_output(hint) else '<') + hint
    return item


# ---------------------------------------------------------------------------------------
class Ins:
    """One catalogue row, layout independent where the layouts agree."""

    def __init__(self, mnemonic, **kw):
        self.mnemonic = mnemonic
        self.var = 0
        self.is32 = 0
        self.en = ''
        self.cn = ''
        self.endesc = ''
        self.cndesc = ''
        self.pic1 = PIC_APP
        self.pic2 = ''
        self.symbol = mnemonic
        self.prefix = 0
        self.rail, self.pre, self.follow = 0, 1, 0
        self.pulse = 0
        self.ops22 = []
        self.ops23 = []
        self.count22 = None   # operand count cell when it differs from the list (OUT)
        self.count23 = None
        self.steps22 = None
        self.steps23 = None
        self.op22 = None      # opcode cell text
        self.op23 = None
        self.width = None     # 22-column width
        self.lines = None     # 23-column box lines
        self.display = None
        self.__dict__.update(kw)


def hexcell(v):
    return '0x%04X' % v


BASIC = []


def basic(m, **kw):
    BASIC.append(Ins(m, **kw))


CONTACT_OPS = '1|X/M/SM/S/T/C/Y$1#1'
EDGE_OPS = '1|X/M/SM/S/T/C/Y$1#0'
contact_texts = {
    'LD': ('Normally open contact', '常开触点', 'Load: starts a rung with a normally open contact', '取:常开触点开始运算'),
    'AND': ('Series normally open contact', '串联常开触点', 'And: normally open contact in series', '与:串联连接常开触点'),
    'OR': ('Parallel normally open contact', '并联常开触点', 'Or: normally open contact in parallel', '或:并联连接常开触点'),
    'LDI': ('Normally closed contact', '常闭触点', 'Load inverse: starts a rung with a normally closed contact', '取反:常闭触点开始运算'),
    'ANI': ('Series normally closed contact', '串联常闭触点', 'And inverse: normally closed contact in series', '与反转:串联连接常闭触点'),
    'ORI': ('Parallel normally closed contact', '并联常闭触点', 'Or inverse: normally closed contact in parallel', '或反转:并联连接常闭触点'),
    'LDP': ('Rising edge contact', '上升沿触点', 'Load pulse: starts a rung on the rising edge', '取脉冲上升沿:上升沿检测开始运算'),
    'ANDP': ('Series rising edge contact', '串联上升沿触点', 'And pulse: rising edge contact in series', '与脉冲上升沿:串联连接上升沿检测'),
    'ORP': ('Parallel rising edge contact', '并联上升沿触点', 'Or pulse: rising edge contact in parallel', '或脉冲上升沿:并联连接上升沿检测'),
    'LDF': ('Falling edge contact', '下降沿触点', 'Load falling: starts a rung on the falling edge', '取脉冲下降沿:下降沿检测开始运算'),
    'ANDF': ('Series falling edge contact', '串联下降沿触点', 'And falling: falling edge contact in series', '与脉冲下降沿:串联连接下降沿检测'),
    'ORF': ('Parallel falling edge contact', '并联下降沿触点', 'Or falling: falling edge contact in parallel', '或脉冲下降沿:并联连接下降沿检测'),
}
contact_codes = [('LD', 0x2000, 0x400, 'normal_open'), ('AND', 0x4000, 0x404, 'normal_open'),
                 ('OR', 0x6000, 0x408, 'normal_open'), ('LDI', 0x3000, 0x401, 'normal_close'),
                 ('ANI', 0x5000, 0x405, 'normal_close'), ('ORI', 0x7000, 0x409, 'normal_close'),
                 ('LDP', 0x01CA, 0x402, 'pulse'), ('ANDP', 0x01CC, 0x406, 'pulse'),
                 ('ORP', 0x01CE, 0x40A, 'pulse'), ('LDF', 0x01CB, 0x403, 'fall'),
                 ('ANDF', 0x01CD, 0x407, 'fall'), ('ORF', 0x01CF, 0x40B, 'fall')]


def build_basic():
    basic('', en='Horizontal line', cn='横线', endesc='Horizontal line', cndesc='横线',
          pic1=':/images/instruction_line.png', symbol='', rail=1, pre=1, follow=1,
          steps22=0, steps23=0, op22='0x0', op23='', width=1, lines=4, display=0)
    for m, c22, c23, pic in contact_codes:
        en, cn, ed, cd = contact_texts[m]
        ops = EDGE_OPS if m[-1] in 'PF' else CONTACT_OPS
        basic(m, var=1, en=en, cn=cn, endesc=ed, cndesc=cd,
              pic1=':/images/instruction_%s.png' % pic, rail=1, pre=1, follow=1,
              steps22=1, steps23=6, op22=hexcell(c22), op23='0x%x' % c23, width=1, lines=4,
              display=1, ops22=[ops], ops23=[ops])
    for m, c22, c23, en, cn, ed, cd in [
            ('ANB', 0xFFF8, 0x416, 'Block series connection', '块串联', 'And block: joins two blocks in series', '回路块串联连接'),
            ('ORB', 0xFFF9, 0x417, 'Block parallel connection', '块并联', 'Or block: joins two blocks in parallel', '回路块并联连接'),
            ('MPS', 0xFFFA, 0x418, 'Push', '进栈', 'Memory push: stores the result on the stack', '运算结果进栈'),
            ('MRD', 0xFFFB, 0x419, 'Read stack', '读栈', 'Memory read: reads the top of the stack', '读出栈顶数据'),
            ('MPP', 0xFFFC, 0x41A, 'Pop', '出栈', 'Memory pop: reads and removes the top of the stack', '读出并弹出栈顶数据')]:
        basic(m, en=en, cn=cn, endesc=ed, cndesc=cd, pic1='', rail=0, pre=1, follow=1,
              steps22=1, steps23=2, op22=hexcell(c22), op23='0x%x' % c23, width=0, lines=0,
              display=-1)
    basic('INV', en='Invert', cn='取反', endesc='Inverts the result of the operation', cndesc='运算结果取反',
          pic1=':/images/instruction_inv.png', rail=0, pre=1, follow=1, steps22=1, steps23=2,
          op22='0xFFFD', op23='0x41b', width=1, lines=4, display=0)
    basic('NOP', en='No operation', cn='空操作', endesc='No operation', cndesc='空操作', pic1='',
          rail=1, pre=0, follow=0, steps22=1, steps23=2, op22='0xFFFF', op23='0x445', width=0,
          lines=0, display=4)
    basic('OUT', var=1, en='Output coil', cn='输出线圈', endesc='Drives the coil of the device; a timer or counter with its set value',
          cndesc='驱动线圈;定时器和计数器带设定值', pic1=':/images/instruction_output.png',
          pic2=':/images/instruction_output_left.png :/images/instruction_output_right.png',
          steps22=1, steps23=6, op22='0xC000', op23='0x40c', width=1, lines=4, display=2,
          ops22=['1|Y/M/SM/S/T/C$1#1', '6|K/D/SD/R$2#1'],
          ops23=['1|Y/M/SM/S/T/C$1#1', '6|K/D/SD/R$2#1'])
    basic('SET', var=1, en='Set', cn='置位', endesc='Sets the device and keeps it on', cndesc='置位并保持',
          pic1=':/images/instruction_set.png', steps22=1, steps23=6, op22='0xD000', op23='0x40d',
          width=2, lines=4, display=2, ops22=['1|Y/M/SM/S$1#1'], ops23=['1|Y/M/SM/S$1#1'])
    rst = '5|D/SD/R/Y/M/SM/S/T/C/V/Z$0#1'
    basic('RST', var=1, en='Reset', cn='复位', endesc='Resets the device, clears timers, counters and registers',
          cndesc='复位,清除定时器、计数器和寄存器', pic1=':/images/instruction_reset.png',
          steps22=1, steps23=6, op22='0xE000', op23='0x40e', width=2, lines=4, display=2,
          ops22=[rst], ops23=[rst])
    basic('PLS', var=1, en='Rising edge pulse', cn='上升沿脉冲', endesc='Turns the device on for one scan on the rising edge',
          cndesc='上升沿时输出一个扫描周期的脉冲', steps22=1, steps23=6, op22='0X0008', op23='0x40f',
          width=2, lines=4, display=2, ops22=['1|M/Y$1#1'], ops23=['1|M/Y$1#1'])
    basic('PLF', var=1, en='Falling edge pulse', cn='下降沿脉冲', endesc='Turns the device on for one scan on the falling edge',
          cndesc='下降沿时输出一个扫描周期的脉冲', steps22=1, steps23=6, op22='0X0009', op23='0x410',
          width=2, lines=4, display=2, ops22=['1|M/Y$1#1'], ops23=['1|M/Y$1#1'])
    basic('MC', en='Master control', cn='主控', endesc='Starts a master control block of nesting level N',
          cndesc='主控开始,嵌套级N', steps22=3, steps23=10, op22='0X000A', op23='0x446', width=3,
          lines=5, display=3, ops22=['8|N$0#0', '1|M/Y$0#0'], ops23=['8|N$0#0<n', '1|M/Y$1#0>D'])
    basic('MCR', en='Master control reset', cn='主控复位', endesc='Ends the master control block of nesting level N',
          cndesc='主控结束,嵌套级N', rail=1, pre=0, steps22=2, steps23=6, op22='0X000B', op23='0x447',
          width=2, lines=4, display=4, ops22=['8|N$0#0'], ops23=['8|N$0#0<n'])
    for m, c22, c23, en, cn, ed, cd in [
            ('MEP', 0x0264, 0x411, 'Operation result rising edge', '运算结果上升沿', 'Turns on for one scan when the result rises', '运算结果上升沿时导通一个扫描周期'),
            ('MEF', 0x0266, 0x412, 'Operation result falling edge', '运算结果下降沿', 'Turns on for one scan when the result falls', '运算结果下降沿时导通一个扫描周期')]:
        basic(m, en=en, cn=cn, endesc=ed, cndesc=cd, pic1=':/images/instruction_inv.png', rail=0,
              pre=1, follow=1, steps22=1, steps23=2, op22=hexcell(c22), op23='0x%x' % c23, width=1,
              lines=4, display=1)
    for m, c22, c23, p, en, cn in [('WDT', 0x001E, 0x450, 1, 'Watchdog timer refresh', '监视定时器刷新'),
                                   ('WDTP', 0x101E, 0x45A, 1, 'Watchdog timer refresh (pulse)', '监视定时器刷新(脉冲)')]:
        basic(m, en=en, cn=cn, endesc='Refreshes the watchdog timer during a long scan', cndesc='在程序中刷新监视定时器',
              pulse=p, steps22=1, steps23=2, op22=hexcell(c22), op23='0x%x' % c23, width=1, lines=4,
              display=2)
    label = '18|P$0#1'
    flow = [
        ('CALL', 0x0012, 0x454, 3, 6, 2, 4, 4, [label], [label], (0, 1, 0), 1, 'Subroutine call', '子程序调用', 'Calls the subroutine at pointer P', '调用指针P处的子程序'),
        ('CALLP', 0x1012, 0x455, 3, 6, 2, 4, 4, [label], [label], (0, 1, 0), 1, 'Subroutine call (pulse)', '子程序调用(脉冲)', 'Calls the subroutine at pointer P on the rising edge', '上升沿时调用指针P处的子程序'),
        ('SRET', 0x0014, 0x44A, 1, 2, 1, 4, 2, [], [], (1, 0, 0), 0, 'Subroutine return', '子程序返回', 'Returns from a subroutine', '子程序返回'),
        ('IRET', 0x0016, 0x44B, 1, 2, 1, 4, 2, [], [], (1, 0, 0), 0, 'Interrupt return', '中断返回', 'Returns from an interrupt program', '中断程序返回'),
        ('EI', 0x0018, 0x456, 1, 2, 1, 4, 2, [], [], (1, 0, 0), 0, 'Enable interrupts', '允许中断', 'Enables interrupts', '允许中断'),
        ('DI', 0x001A, 0x457, 1, 2, 1, 4, 2, [], [], (1, 0, 0), 0, 'Disable interrupts', '禁止中断', 'Disables interrupts', '禁止中断'),
        ('LBL', 0x0000, 0x451, 1, 6, 2, 4, 4, ['16|P$0#0'], ['16|P$0#0'], (1, 0, 0), 0, 'Label', '标号', 'Marks the jump and subroutine pointer P', '跳转及子程序的指针标号P'),
        ('CJ', 0x0010, 0x453, 3, 6, 2, 4, 4, [label], [label], (0, 1, 0), 1, 'Conditional jump', '条件跳转', 'Jumps to pointer P while the condition is on', '条件满足时跳转到指针P'),
        ('CJP', 0x1010, 0x452, 3, 6, 2, 4, 4, [label], [label], (0, 1, 0), 1, 'Conditional jump (pulse)', '条件跳转(脉冲)', 'Jumps to pointer P on the rising edge', '上升沿时跳转到指针P'),
        ('FOR', 0x0020, 0x44C, 3, 6, 2, 4, 4, ['2|D/SD/R/C/T/V/Z/K/H$2#1'], ['2|D/SD/R/C/T/V/Z/K/H$2#1'], (1, 0, 0), 0, 'Loop start', '循环开始', 'Repeats the program up to NEXT the given number of times', '将到NEXT为止的程序重复执行指定次数'),
        ('NEXT', 0x0022, 0x44D, 1, 2, 1, 4, 2, [], [], (1, 0, 0), 0, 'Loop end', '循环结束', 'Ends the FOR loop', 'FOR循环结束'),
        ('FEND', 0x001C, 0x44E, 1, 2, 1, 1, 2, [], [], (1, 0, 0), 0, 'Main program end', '主程序结束', 'Ends the main program', '主程序结束'),
        ('STL', 0xF000, 0x448, 1, 6, 2, 4, 4, ['1|S$1#0'], ['1|S$1#0'], (1, 0, 0), 0, 'Step ladder', '步进梯形图开始', 'Starts the step ladder of state S', '状态S的步进梯形图开始'),
        ('RET', 0xF7FF, 0x449, 1, 2, 1, 4, 2, [], [], (1, 0, 0), 0, 'Step ladder return', '步进梯形图结束', 'Ends the step ladder', '步进梯形图结束'),
        ('END', 0x000F, 0x44F, 1, 2, 0, 0, 2, [], [], (1, 0, 0), 0, 'Program end', '程序结束', 'Ends the program', '程序结束'),
        ('LIB', 0x0000, 0x0000, 0, 0, 2, 4, 4, ['16|P$0#0'], ['16|P$0#0'], (1, 0, 0), 0, 'Library program call', '程序库调用', 'Calls a program of the project library', '调用程序库中的程序'),
        ('TRAN', 0x000F, 0x0000, 1, 0, 1, 4, 2, [], [], (0, 1, 0), 0, 'Transition', '转移', 'Transition condition of a sequential function chart', '顺序功能图的转移条件'),
    ]
    for (m, c22, c23, s22, s23, w, bl, disp, o22, o23, conn, pl, en, cn, ed, cd) in flow:
        op23 = '0x%04X' % c23 if m in ('LIB', 'TRAN') else '0x%x' % c23
        basic(m, en=en, cn=cn, endesc=ed, cndesc=cd, steps22=s22, steps23=s23, op22=hexcell(c22),
              op23=op23, width=w, lines=bl, display=disp, ops22=o22, ops23=o23,
              rail=conn[0], pre=conn[1], follow=conn[2], pulse=pl)
    for m, c23, s23, bl, disp, ops, conn, en, cn, ed, cd in [
            ('ENO', 0x47E, 2, 0, 2, [], (0, 1, 0), 'Enable output', '使能输出', 'Passes the result to the enable output of the block', '将运算结果输出到块的使能输出'),
            ('NET_DIV', 0x47F, 2, 0, 2, [], (1, 0, 0), 'Network division', '网络分隔', 'Separates two networks of a block', '分隔块中的两个网络'),
            ('FB_CALL', 0x459, 6, 4, 5, ['16|FB$0#0'], (0, 1, 0), 'Function block call', '功能块调用', 'Calls the function block FB with its parameters', '带参数调用功能块FB'),
            ('FB_RET', 0x458, 2, 4, 2, [], (1, 0, 0), 'Function block return', '功能块返回', 'Returns from a function block', '功能块返回'),
            ('CREATE_VAR', 0x47D, 10, 0, 2, [], (1, 0, 0), 'Local variable', '局部变量', 'Declares a local variable of a block', '声明块的局部变量')]:
        basic(m, en=en, cn=cn, endesc=ed, cndesc=cd, steps23=s23, op23='0x%X' % c23, lines=bl,
              display=disp, ops23=ops, rail=conn[0], pre=conn[1], follow=conn[2])


# ---------------------------------------------------------------------------------------
# Comparison contacts.
RELATIONS = [('=', 0x0, 'equal to', '等于'), ('>', 0x2, 'greater than', '大于'),
             ('<', 0x4, 'less than', '小于'), ('<>', 0x8, 'not equal to', '不等于'),
             ('<=', 0xA, 'less than or equal to', '小于等于'), ('>=', 0xC, 'greater than or equal to', '大于等于')]
LOGIC = [('LD', 0x1D0, 'Load compare', '比较取', 'starts a rung', '开始运算'),
         ('AND', 0x1E0, 'Series compare', '比较串联', 'in series', '串联连接'),
         ('OR', 0x1F0, 'Parallel compare', '比较并联', 'in parallel', '并联连接')]
CMP16 = '2|D/SD/R/C/T/V/Z/K/H$2#1'
CMP32 = '4|D/SD/R/C/T/Z/K/H$3#1'
CMPF = '4|D/SD/R/K/H/E$4#1'
COMPARE = {}   # mnemonic -> Ins (both layouts; 23-column only for the float forms)


def build_compare():
    for lg, base, en, cn, where, cwhere in LOGIC:
        for rel, off, ren, rcn in RELATIONS:
            for width, infix, ops, wen, wcn in [(16, '', CMP16, '', ''), (32, 'D', CMP32, '32-bit ', '32位'),
                                                (0, 'E', CMPF, 'float ', '浮点数')]:
                m = lg + infix + rel
                c = base + off + (1 if width == 32 else 0)
                ins = Ins(m, en='%s %s' % (en, rel), cn='%s%s' % (cn, rel),
                          endesc='Contact on while the %svalue S1 is %s S2; %s' % (wen, ren, where),
                          cndesc='%sS1%sS2时导通,%s' % (wcn, rcn, cwhere),
                          pic1=':/images/instruction_compare.png', symbol=infix + rel, prefix=1,
                          rail=1, pre=1, follow=1, is32=1 if width != 16 else 0,
                          ops22=[ops, ops], ops23=[ops, ops], width=3, lines=4, display=1,
                          steps22=5 if width == 16 else 9, steps23=10)
                ins.code22 = c if width else None
                ins.fam23 = m if width != 32 else lg + rel
                ins.width32 = width == 32
                COMPARE[m] = ins


# ---------------------------------------------------------------------------------------
# Application families.
FAMILY = {}   # mnemonic -> (family dict, is32, pulse)
FAMILIES = {}


def read_families():
    with open(os.path.join(HERE, 'insfamilies.txt'), encoding='utf-8') as f:
        for n, line in enumerate(f, 1):
            line = line.strip()
            if not line or line.startswith('#'):
                continue
            parts = [p.strip() for p in line.split('|')]
            if len(parts) != 8:
                sys.exit('insfamilies.txt:%d: 8 fields expected' % n)
            base, forms, code, ops, en, cn, ed, cd = parts
            roles = [] if ops == '-' else [tuple(o.split(':')) for o in ops.split()]
            for h, r in roles:
                if r not in ROLES:
                    sys.exit('insfamilies.txt:%d: unknown role %s' % (n, r))
            fam = dict(base=base, forms=forms, code=int(code, 16), roles=roles, en=en, cn=cn,
                       ed=ed, cd=cd)
            FAMILIES[base] = fam
            d32 = {'WAND': 'DAND', 'WOR': 'DOR', 'WXOR': 'DXOR'}.get(base, 'D' + base)
            if forms in ('4', 'W4'):
                lst = [(base, 0, 0), (base + 'P', 0, 1), (d32, 1, 0), (d32 + 'P', 1, 1)]
            elif forms == '2P':
                lst = [(base, 0, 0), (base + 'P', 0, 1)]
            elif forms == '2D':
                lst = [(base, 0, 0), (d32, 1, 0)]
            elif forms == '1':
                lst = [(base, 0, 0)]
            elif forms == 'E1':
                lst = [(base, 1, 0)]
            elif forms == 'E2':
                lst = [(base, 1, 0), (base + 'P', 1, 1)]
            else:
                sys.exit('insfamilies.txt:%d: unknown forms %s' % (n, forms))
            fam['list'] = lst
            for m, w, p in lst:
                if m in FAMILY:
                    sys.exit('insfamilies.txt:%d: %s twice' % (n, m))
                FAMILY[m] = (fam, w, p)


def classic_code(fam, wide, pulse):
    c = fam['code']
    if fam['forms'] in ('E1', 'E2'):
        return c + (0x1000 if pulse else 0)
    return c + (1 if wide else 0) + (0x1000 if pulse else 0)


FORM_EN = {(0, 0): '', (0, 1): ', pulse', (1, 0): ', 32-bit', (1, 1): ', 32-bit, pulse'}
FORM_CN = {(0, 0): '', (0, 1): '(脉冲)', (1, 0): '(32位)', (1, 1): '(32位,脉冲)'}


def family_ins(m):
    fam, wide, pulse = FAMILY[m]
    only32 = fam['forms'] in ('E1', 'E2')
    key = (0 if only32 else wide, pulse)
    form = ' (%s)' % FORM_EN[key][2:] if FORM_EN[key] else ''
    name = fam['en'] + form
    cname = fam['cn'] + FORM_CN[key]
    ins = Ins(m, is32=wide, en=name, cn=cname, endesc='%s: %s' % (name, fam['ed']),
              cndesc='%s:%s' % (cname, fam['cd']),
              pulse=1 if any(p for _, _, p in fam['list']) else 0)
    ins.ops22 = [role_spec(r, h, wide, 22) for h, r in fam['roles']]
    ins.ops23 = [role_spec(r, h, wide, 23) for h, r in fam['roles']]
    n = len(fam['roles'])
    ins.steps22 = 1 + (4 if wide else 2) * n
    if m == 'ASC':
        ins.steps22 = 11   # eight character words and the destination
    ins.steps23 = 2 + 4 * n
    ins.width = n + 1 if n else 1
    ins.display = 3 if n else 2
    nin = sum(1 for h, _ in fam['roles'] if not is_output(h))
    nout = n - nin
    ins.lines = 4 + max(nin, nout) if n else 4
    ins.code22 = classic_code(fam, wide, pulse)
    ins.fam23 = fam['base']
    ins.width32 = wide and not only32
    ins.only32 = only32
    return ins


# ---------------------------------------------------------------------------------------
# Motion control function blocks (23-column layout).
PIN = {
    'b': ('1|X/M/SM/S/Y/T/C$1#0', '1|M/SM/S/Y$1#0'),
    'w': ('2|D/SD/R/K/H$2#0', '2|D/SD/R$2#0'),
    'd': ('4|D/SD/R/K/H$3#0', '4|D/SD/R$3#0'),
    'f': ('4|D/SD/R/E$4#0', '4|D/SD/R$4#0'),
    'a': ('4|D/SD/R/E$6#0', '4|D/SD/R$6#0'),
    'x': ('2|K/D$2#0', '2|D$2#0'),
}
MOVE_OUT = 'Done:b Busy:b Active:b CommandAborted:b Error:b ErrorID:w'
SHORT_OUT = 'Done:b Busy:b Error:b ErrorID:w'
DYN = 'Velocity:f Acceleration:f Deceleration:f Jerk:f'
LIN_IN = 'AxesGroup:x Execute:b Position:a ' + DYN + ' BufferMode:w'
CIRC_IN = 'AxesGroup:x Execute:b CircMode:w AuxPoint:a EndPoint:a PathChoice:w ' + DYN + ' BufferMode:w'
MOTION = [
    ('MC_Home', 'Axis:x Execute:b Position:f HomingMode:w', MOVE_OUT, 'Home', '回原点'),
    ('MC_Stop', 'Axis:x Execute:b Deceleration:f Jerk:f', MOVE_OUT, 'Stop', '停止'),
    ('MC_MoveAbsolute', 'Axis:x Execute:b Position:f ' + DYN + ' BufferMode:w Direction:w', MOVE_OUT, 'Absolute move', '绝对定位'),
    ('MC_MoveRelative', 'Axis:x Execute:b Distance:f ' + DYN + ' BufferMode:w', MOVE_OUT, 'Relative move', '相对定位'),
    ('MC_MoveVelocity', 'Axis:x Execute:b Velocity:f Acceleration:f Deceleration:f Jerk:f Direction:w BufferMode:w',
     'InVelocity:b Busy:b Active:b CommandAborted:b Error:b ErrorID:w', 'Velocity move', '速度控制'),
    ('MC_Power', 'Axis:x Enable:b EnablePositive:b EnableNegative:b', 'Status:b Valid:b Error:b ErrorID:w', 'Axis power', '轴使能'),
    ('MC_GroupEnable', 'AxesGroup:x Execute:b', SHORT_OUT, 'Axes group enable', '轴组使能'),
    ('MC_GroupDisable', 'AxesGroup:x Execute:b', SHORT_OUT, 'Axes group disable', '轴组禁止'),
    ('MC_GroupStop', 'AxesGroup:x Execute:b Deceleration:f Jerk:f', MOVE_OUT, 'Axes group stop', '轴组停止'),
    ('MC_GroupAbsLinear', LIN_IN, MOVE_OUT, 'Absolute linear interpolation', '绝对直线插补'),
    ('MC_GroupRelLinear', LIN_IN.replace('Position', 'Distance'), MOVE_OUT, 'Relative linear interpolation', '相对直线插补'),
    ('MC_GroupAbsCircular', CIRC_IN, MOVE_OUT, 'Absolute circular interpolation', '绝对圆弧插补'),
    ('MC_GroupRelCircular', CIRC_IN, MOVE_OUT, 'Relative circular interpolation', '相对圆弧插补'),
    ('MC_FlyingShearInit', 'Master:x Slave:x Execute:b SyncPosition:f SyncLength:f ReturnLength:f', SHORT_OUT, 'Flying shear initialization', '飞剪初始化'),
    ('MC_FlyingShear', 'Master:x Slave:x Execute:b Ratio:f BufferMode:w', 'InSync:b Busy:b Active:b CommandAborted:b Error:b ErrorID:w', 'Flying shear', '飞剪'),
    ('MC_FlyingShearOut', 'Slave:x Execute:b Deceleration:f Jerk:f', SHORT_OUT, 'Flying shear exit', '飞剪退出'),
    ('MC_RotaryCutInit', 'Master:x Slave:x Execute:b CutLength:f KnifeCount:w SyncAngle:f Diameter:f', SHORT_OUT, 'Rotary cut initialization', '追剪初始化'),
    ('MC_RotaryCutIn', 'Master:x Slave:x Execute:b Ratio:f BufferMode:w', 'InSync:b Busy:b Active:b CommandAborted:b Error:b ErrorID:w', 'Rotary cut', '追剪啮合'),
    ('MC_RotaryCutOut', 'Slave:x Execute:b Deceleration:f Jerk:f', SHORT_OUT, 'Rotary cut exit', '追剪脱离'),
    ('MC_GearIn', 'Master:x Slave:x Execute:b RatioNumerator:d RatioDenominator:d Acceleration:f Deceleration:f Jerk:f BufferMode:w',
     'InGear:b Busy:b Active:b CommandAborted:b Error:b ErrorID:w', 'Electronic gear in', '电子齿轮啮合'),
    ('MC_GearInPos', 'Master:x Slave:x Execute:b RatioNumerator:d RatioDenominator:d MasterSyncPosition:f SlaveSyncPosition:f MasterStartDistance:f ' + DYN + ' BufferMode:w',
     'StartSync:b InSync:b Busy:b Active:b CommandAborted:b Error:b ErrorID:w', 'Electronic gear in at position', '定位置电子齿轮啮合'),
    ('MC_GearOut', 'Slave:x Execute:b', SHORT_OUT, 'Electronic gear out', '电子齿轮脱离'),
    ('MC_MoveFollow', 'Master:x Slave:x Execute:b Ratio:f Offset:f', 'InFollow:b Busy:b Error:b ErrorID:w', 'Follow move', '跟随运动'),
    ('MC_SetPosition', 'Axis:x Execute:b Position:f Relative:b', SHORT_OUT, 'Set position', '设置当前位置'),
    ('MC_CamTableSele', 'Master:x Slave:x CamTable:w Execute:b Periodic:b MasterAbsolute:b SlaveAbsolute:b', SHORT_OUT + ' CamTableID:w', 'Cam table select', '凸轮表选择'),
    ('MC_CamIn', 'Master:x Slave:x Execute:b MasterOffset:f SlaveOffset:f MasterScaling:f SlaveScaling:f StartMode:w CamTableID:w BufferMode:w',
     'InSync:b Busy:b Active:b CommandAborted:b EndOfProfile:b Error:b ErrorID:w', 'Electronic cam in', '电子凸轮啮合'),
    ('MC_CamOut', 'Slave:x Execute:b', SHORT_OUT, 'Electronic cam out', '电子凸轮脱离'),
    ('MC_AxisConfig', 'Axis:x Execute:b Parameter:w Value:d', SHORT_OUT, 'Axis configuration', '轴参数配置'),
    ('MC_CamWritePoint', 'CamTable:w Execute:b Index:w MasterPos:f SlavePos:f', SHORT_OUT, 'Write cam point', '写凸轮点'),
    ('MC_Phasing', 'Master:x Slave:x Execute:b PhaseShift:f ' + DYN + ' BufferMode:w', MOVE_OUT, 'Phasing', '相位调整'),
    ('MC_TouchProbe', 'Axis:x TriggerInput:w Execute:b WindowOnly:b FirstPosition:f LastPosition:f',
     'Done:b Busy:b CommandAborted:b Error:b ErrorID:w RecordedPosition:f', 'Touch probe', '探针'),
    ('MC_MoveSuperimposed', 'Axis:x Execute:b Distance:f VelocityDiff:f Acceleration:f Deceleration:f Jerk:f',
     'Done:b Busy:b CommandAborted:b Error:b ErrorID:w CoveredDistance:f', 'Superimposed move', '叠加运动'),
    ('MC_GroupAbsLinear_V101', LIN_IN + ' TransitionMode:w TransitionParameter:f', MOVE_OUT, 'Absolute linear interpolation V1.01', '绝对直线插补V1.01'),
    ('MC_GroupRelLinear_V101', LIN_IN.replace('Position', 'Distance') + ' TransitionMode:w TransitionParameter:f', MOVE_OUT, 'Relative linear interpolation V1.01', '相对直线插补V1.01'),
    ('MC_GroupAbsCircular_V101', CIRC_IN + ' TransitionMode:w TransitionParameter:f', MOVE_OUT, 'Absolute circular interpolation V1.01', '绝对圆弧插补V1.01'),
    ('MC_GroupRelCircular_V101', CIRC_IN + ' TransitionMode:w TransitionParameter:f', MOVE_OUT, 'Relative circular interpolation V1.01', '相对圆弧插补V1.01'),
    ('MC_GetTappetValue', 'CamTable:w Execute:b TappetIndex:w', SHORT_OUT + ' Value:b', 'Read cam tappet', '读凸轮挺杆'),
    ('MC_RotaryCutInFB', 'Master:x Slave:x Execute:b CutLength:f KnifeCount:w SyncAngle:f Diameter:f Ratio:f BufferMode:w',
     'InSync:b Busy:b Active:b CommandAborted:b Error:b ErrorID:w', 'Rotary cut with initialization', '带初始化的追剪'),
    ('MC_RotaryCutInit_Packing', 'Master:x Slave:x Execute:b CutLength:f KnifeCount:w SyncAngle:f Diameter:f MarkEnable:b MarkPosition:f', SHORT_OUT, 'Packing rotary cut initialization', '包装追剪初始化'),
    ('MC_RotaryCutIn_Packing', 'Master:x Slave:x Execute:b Ratio:f MarkInput:b BufferMode:w', 'InSync:b Busy:b Active:b CommandAborted:b Error:b ErrorID:w', 'Packing rotary cut', '包装追剪啮合'),
    ('MC_MovePolishing', 'Axis:x Execute:b StartPosition:f EndPosition:f Velocity:f Acceleration:f Deceleration:f Cycles:w', MOVE_OUT, 'Polishing move', '往复抛光运动'),
    ('MC_MoveContinuousAbsolute', 'Axis:x Execute:b Position:f Velocity:f EndVelocity:f Acceleration:f Deceleration:f Jerk:f Direction:w BufferMode:w',
     'InEndVelocity:b Busy:b Active:b CommandAborted:b Error:b ErrorID:w', 'Continuous absolute move', '连续绝对定位'),
    ('MC_MoveContinuousRelative', 'Axis:x Execute:b Distance:f Velocity:f EndVelocity:f Acceleration:f Deceleration:f Jerk:f BufferMode:w',
     'InEndVelocity:b Busy:b Active:b CommandAborted:b Error:b ErrorID:w', 'Continuous relative move', '连续相对定位'),
    ('MC_GroupInterpolation', 'AxesGroup:x Execute:b Table:w Count:w ' + DYN + ' BufferMode:w TransitionMode:w', MOVE_OUT + ' CurrentIndex:w', 'Table interpolation', '轴组表格插补'),
    ('MC_GroupAbsLinear_V102', LIN_IN + ' TransitionMode:w TransitionParameter:f Override:f', MOVE_OUT, 'Absolute linear interpolation V1.02', '绝对直线插补V1.02'),
    ('MC_GroupAbsCircular_V102', CIRC_IN + ' TransitionMode:w TransitionParameter:f Override:f', MOVE_OUT, 'Absolute circular interpolation V1.02', '绝对圆弧插补V1.02'),
    ('MC_Drilling', 'Axis:x Execute:b Depth:f StepDepth:f Retract:f Velocity:f Acceleration:f Deceleration:f DwellTime:w', MOVE_OUT, 'Drilling cycle', '钻孔循环'),
    ('MC_FlyingShearInit_V101', 'Master:x Slave:x Execute:b SyncPosition:f SyncLength:f ReturnLength:f Acceleration:f Deceleration:f', SHORT_OUT, 'Flying shear initialization V1.01', '飞剪初始化V1.01'),
    ('MC_FlyingShear_V101', 'Master:x Slave:x Execute:b Ratio:f BufferMode:w TransitionMode:w', 'InSync:b Busy:b Active:b CommandAborted:b Error:b ErrorID:w', 'Flying shear V1.01', '飞剪V1.01'),
    ('MC_FollowSetValues', 'Axis:x Enable:b Position:f Velocity:f Acceleration:f', 'Valid:b Busy:b Error:b ErrorID:w', 'Follow set values', '跟随设定值'),
    ('MC_NumericalControl', 'AxesGroup:x Execute:b Program:w StartLine:w Override:f FeedHold:b SingleBlock:b Reset:b ' + DYN + ' ToolRadius:f ToolLength:f BufferMode:w',
     MOVE_OUT + ' CurrentLine:w Status:w', 'Numerical control program', '数控程序运行'),
    ('EMC_Home', 'Axis:x Execute:b Mode:w Position:f', MOVE_OUT, 'EtherCAT axis home', 'EtherCAT轴回原点'),
    ('EMC_Touchprobe', 'Axis:x Execute:b Probe:w Edge:w', SHORT_OUT + ' Position:f', 'EtherCAT axis touch probe', 'EtherCAT轴探针'),
    ('EMC_ReadSDOParameter', 'Slave:w Execute:b Index:w SubIndex:w Size:w', SHORT_OUT + ' Value:d', 'Read SDO parameter', '读SDO参数'),
    ('EMC_WriteSDOParameter', 'Slave:w Execute:b Index:w SubIndex:w Size:w Value:d', SHORT_OUT, 'Write SDO parameter', '写SDO参数'),
    ('EMC_ReadESCParameter', 'Slave:w Execute:b Address:w Size:w', SHORT_OUT + ' Value:d', 'Read ESC register', '读ESC寄存器'),
    ('EMC_WriteESCParameter', 'Slave:w Execute:b Address:w Size:w Value:d', SHORT_OUT, 'Write ESC register', '写ESC寄存器'),
    ('EMC_HomeExt', 'Axis:x Execute:b Mode:w Position:f Velocity:f CreepVelocity:f Acceleration:f', MOVE_OUT, 'EtherCAT axis extended home', 'EtherCAT轴扩展回原点'),
    ('EMC_AxisConfig', 'Axis:x Execute:b Parameter:w Value:d', SHORT_OUT, 'EtherCAT axis configuration', 'EtherCAT轴参数配置'),
    ('EMC_MoveVelocityCSV', 'Axis:x Execute:b Velocity:f Acceleration:f Deceleration:f Direction:w',
     'InVelocity:b Busy:b Active:b CommandAborted:b Error:b ErrorID:w', 'Cyclic synchronous velocity move', '周期同步速度控制'),
    ('EMC_TorqueControl', 'Axis:x Execute:b Torque:f TorqueRamp:f VelocityLimit:f',
     'InTorque:b Busy:b Active:b CommandAborted:b Error:b ErrorID:w', 'Torque control', '转矩控制'),
    ('EMC_Reset', 'Axis:x Execute:b', SHORT_OUT, 'EtherCAT axis reset', 'EtherCAT轴复位'),
]
PDO = [
    ('EC_ReadPDO', ['2|K$2#0<Slave', '2|K$2#0<Variable', '2|K$2#0<Size', '2|D/SD/R$2#0>Value'], 'Read process data', '读过程数据',
     'Reads an EtherCAT process data object of a slave into Value', '读取从站的EtherCAT过程数据到Value'),
    ('EC_WritePDO', ['2|K$2#0<Slave', '2|K$2#0<Variable', '2|K$2#0<Size', '2|D/SD/R/K/H$2#0<Value'], 'Write process data', '写过程数据',
     'Writes Value into an EtherCAT process data object of a slave', '将Value写入从站的EtherCAT过程数据'),
]


def motion_ins(m):
    for name, ins_, outs, en, cn in MOTION:
        if name != m:
            continue
        ops = []
        nin = nout = 0
        for pin in ins_.split():
            h, t = pin.split(':')
            ops.append(PIN[t][0] + '<' + h)
            nin += 1
        for pin in outs.split():
            h, t = pin.split(':')
            ops.append(PIN[t][1] + '>' + h)
            nout += 1
        kind = 'EtherCAT axis' if m.startswith('EMC_') else 'Motion control'
        return Ins(m, en=en, cn=cn, endesc='%s function block: %s' % (kind, en.lower()),
                   cndesc='%s功能块:%s' % ('EtherCAT轴' if m.startswith('EMC_') else '运动控制', cn),
                   ops23=ops, steps23=2 + 4 * len(ops), lines=4 + max(nin, nout), display=3,
                   fam23=m)
    for name, ops, en, cn, ed, cd in PDO:
        if name == m:
            nin = sum(1 for o in ops if '<' in o)
            return Ins(m, en=en, cn=cn, endesc=ed, cndesc=cd, ops23=ops, steps23=2 + 4 * len(ops),
                       lines=4 + max(nin, len(ops) - nin), display=3, fam23=m)
    return None


# ---------------------------------------------------------------------------------------
# Group membership and order. Type codes run from group id x 100 in this order.
def words(s):
    return s.split()


def std4(*bases):
    out = []
    for b in bases:
        out += [m for m, _, _ in FAMILIES[b]['list']]
    return out


CMP_CONTACTS = [lg + w + rel for lg in ('LD', 'AND', 'OR') for rel, _, _, _ in RELATIONS for w in ('', 'D')]
FLOAT_CONTACTS = [lg + 'E' + rel for lg in ('LD', 'AND', 'OR') for rel, _, _, _ in RELATIONS]

GROUPS22_NAMES = [
    (0, 'Bit Logic Instructions', '位逻辑指令', ':/images/tree_icon_bitlogic.png'),
    (1, 'Program Flow Instructions', '程序流程指令', ':/images/tree_icon_callprogram.png'),
    (2, 'Data Comparison Instructions', '数据比较指令', ':/images/tree_icon_compare.png'),
    (3, 'Arithmetic Instructions', '四则运算指令', ':/images/tree_icon_counters.png'),
    (4, 'Data Logic Operation Instructions', '数据逻辑运算指令', ':/images/tree_icon_logicmath.png'),
    (5, 'Trigonometric Function Instructions', '三角函数指令', ':/images/tree_icon_trigonometric.png'),
    (6, 'Data Movement Instructions', '数据传送指令', ':/images/tree_icon_shift.png'),
    (7, 'Data Transfer Instructions', '数据转换指令', ':/images/tree_icon_convert.png'),
    (8, 'Data Shift Instructions', '数据移位指令', ':/images/tree_icon_move.png'),
    (9, 'Other Data Process Instructions', '其他数据处理指令', ':/images/tree_icon_lib.png'),
    (10, 'Clock Operation Instructions', '时钟运算指令', ':/images/tree_icon_clock.png'),
    (11, 'High-speed Process Instructions', '高速处理指令', ':/images/tree_icon_topspeed.png'),
    (12, 'Communication Instruction', '通讯指令', ':/images/tree_icon_communication.png'),
    (13, 'Peripherals Instructions', '外设指令', ':/images/tree_icon_programcontrol.png'),
    (14, 'Convenient Instructions', '便捷指令', ':/images/tree_icon_wizards.png'),
    (15, 'String control Instructions', '字符串控制指令', ':/images/tree_icon_string.png'),
    (16, 'Data Table Processing Instructions', '数据表处理指令', ':/images/tree_icon_table.png'),
    (17, 'Data Block Processing Instructions', '数据块处理指令', ':/images/tree_icon_block.png'),
    (18, 'Module Motion Instructions', '模块运动指令', ':/images/dialog_module_type.png'),
]
GROUPS23_NAMES = [
    (0, 'Bit Logic Instructions', '位逻辑指令', ':/images/tree_icon_bitlogic.png'),
    (1, 'Program Flow Instructions', '程序流程指令', ':/images/tree_icon_callprogram.png'),
    (2, 'Bit comparison Instructions', '触点比较指令', ':/images/tree_icon_bitcompare'),
    (3, 'Transmit comparison Instructions', '传送比较指令', ':/images/tree_icon_compare.png'),
    (4, 'Four logic operation Instructions', '四则逻辑运算指令', ':/images/tree_icon_counters.png'),
    (5, 'Trigonometric Function Instructions', '三角函数指令', ':/images/tree_icon_trigonometric.png'),
    (6, 'Float Operation Instructions', '浮点运算指令', ':/images/tree_icon_float.png'),
    (7, 'Cyclic shift Instructions', '循环移位指令', ':/images/tree_icon_shift.png'),
    (8, 'Data Process Instructions', '数据处理指令', ':/images/tree_icon_convert.png'),
    (9, 'Data Process Instructions 2', '数据处理指令2', ':/images/tree_icon_move.png'),
    (10, 'Clock Operation Instructions', '时钟运算指令', ':/images/tree_icon_clock.png'),
    (11, 'High-speed Process Instructions', '高速处理指令', ':/images/tree_icon_topspeed.png'),
    (12, 'Communication Instructions', '通信指令', ':/images/tree_icon_communication.png'),
    (13, 'Gray code Instructions', '格雷码指令', ':/images/tree_icon_wizards.png'),
    (14, 'Convenient Instructions', '方便指令', ':/images/tree_icon_programcontrol.png'),
    (15, 'Extended file register Instructions', '扩展文件寄存器指令', ':/images/tree_icon_lib.png'),
    (16, 'String control Instructions', '字符串控制指令', ':/images/tree_icon_string.png'),
    (17, 'Data Process Instructions 3', '数据处理指令3', ':/images/tree_icon_logicmath.png'),
    (18, 'Data Table Processing Instructions', '数据表处理指令', ':/images/tree_icon_table.png'),
    (19, 'Data Block Processing Instructions', '数据块处理指令', ':/images/tree_icon_block.png'),
    (20, 'Motion Control Instructions', '运动控制指令', ':/images/tree_icon_motion.png'),
    (21, 'EtherCat PDO Instructions', 'EtherCat指令', ':/images/tree_icon_motion.png'),
]
GROUP_MODELS22 = {18: ['RZ20', 'RZ30', 'QV30']}
GROUP_MODELS23 = {21: ['RZ60']}

# Basic rows: explicit type codes.
BASIC_TYPES22 = dict(zip(['', 'LD', 'AND', 'OR', 'LDI', 'ANI', 'ORI', 'LDP', 'ANDP', 'ORP', 'LDF', 'ANDF', 'ORF',
                          'ANB', 'ORB', 'MPS', 'MRD', 'MPP', 'INV', 'NOP', 'OUT', 'SET', 'RST', 'PLS', 'PLF',
                          'MC', 'MCR', 'WDT', 'WDTP', 'MEP', 'MEF'], range(31)))
FLOW_TYPES = {'CALL': 100, 'CALLP': 101, 'SRET': 102, 'IRET': 103, 'EI': 104, 'DI': 105, 'LBL': 106,
              'CJ': 107, 'CJP': 108, 'FOR': 109, 'NEXT': 110, 'FEND': 112, 'STL': 113, 'RET': 114,
              'END': 115, 'LIB': 116, 'TRAN': 117}
BASIC_TYPES22.update(FLOW_TYPES)
BASIC_TYPES23 = dict(BASIC_TYPES22)
BASIC_TYPES23.update({'MEP': 27, 'MEF': 28, 'ENO': 118, 'NET_DIV': 119, 'FB_CALL': 120, 'FB_RET': 121,
                      'CREATE_VAR': 122, 'WDT': 123, 'WDTP': 124})


def groups22():
    g = {}
    g[0] = ['', 'LD', 'AND', 'OR', 'LDI', 'ANI', 'ORI', 'LDP', 'ANDP', 'ORP', 'LDF', 'ANDF', 'ORF', 'ANB',
            'ORB', 'MPS', 'MRD', 'MPP', 'INV', 'NOP', 'OUT', 'SET', 'RST', 'PLS', 'PLF', 'MC', 'MCR',
            'WDT', 'WDTP', 'MEP', 'MEF']
    g[1] = list(FLOW_TYPES)
    g[2] = CMP_CONTACTS + std4('CMP', 'ZCP', 'DECMP', 'DEZCP')
    g[3] = std4('ADD', 'SUB', 'MUL', 'DIV', 'DEADD', 'DESUB', 'DEMUL', 'DEDIV', 'INC', 'DEC')
    g[4] = std4('WAND', 'WOR', 'WXOR', 'NEG')
    g[5] = std4('DSIN', 'DCOS', 'DTAN', 'DASIN', 'DACOS', 'DATAN', 'DRAD', 'DDEG')
    g[6] = std4('MOV', 'SMOV', 'BMOV', 'FMOV', 'CML', 'DEMOV')
    g[7] = std4('INT', 'BCD', 'BIN', 'FLT', 'DEBCD', 'DEBIN', 'ASCI', 'HEX', 'DABIN', 'BINDA')
    g[8] = std4('ROR', 'ROL', 'RCR', 'RCL', 'SFTR', 'SFTL', 'WSFR', 'WSFL', 'SFWR', 'SFRD', 'SFR', 'SFL')
    g[9] = std4('XCH', 'SWAP', 'ZRST', 'SUM', 'BON', 'MEAN', 'ANS', 'ANR', 'SQR', 'DESQR', 'DENEG', 'DEXP',
                'DLOGE', 'DLOG10', 'WSUM', 'WTOB', 'BTOW', 'UNI', 'DIS')
    g[10] = std4('TCMP', 'TZCP', 'TADD', 'TSUB', 'TRD', 'TWR', 'HOUR', 'HTOS', 'STOH')
    g[11] = std4('DHSCS', 'DHSCR', 'DHSZ', 'SPD', 'PWM', 'PLSY', 'PLSR', 'REF', 'REFF', 'DSZR', 'DVIT', 'ZRN',
                 'DRVI', 'DRVA', 'PLSV', 'G90G01', 'G91G01', 'G90G02', 'G91G02', 'G90G03', 'G91G03',
                 # ZRN_OLD/DZRN_OLD are 1138/1139: program files written before the
                 # 3-operand ZRN store them under these codes; the line moves take 1136/1137.
                 'ZRN2', 'PLSN', 'DPLSN', 'PLSF', 'ABSLINE', 'RELLINE', 'ZRN_OLD')
    g[12] = std4('RS2', 'CCD', 'ADPRW', 'EXTR', 'TCON', 'TSEND', 'TRECV', 'TDCON', 'BDASCR', 'BDASCS')
    g[13] = std4('PID', 'TKY', 'HKY', 'DSW', 'DECO', 'ENCO', 'SEGD', 'SEGL', 'ASC', 'PR', 'MTR', 'PRUN', 'ARWS',
                 'GRY', 'GBIN', 'FROM', 'TO', 'VRRD', 'VRSC', 'RD3A', 'WR3A')
    g[14] = std4('IST', 'SER', 'ABSD', 'INCD', 'TTMR', 'STMR', 'ALT', 'RAMP', 'ROTC', 'SORT', 'SORT2', 'LOADR',
                 'SAVER', 'INITR', 'LOGR', 'RWER', 'INITER')
    g[15] = std4('STR', 'VAL', '$+', 'LEN', 'RIGHT', 'LEFT', 'MIDR', 'MIDW', 'INSTR', '$MOV', 'DESTR', 'DEVAL')
    g[16] = std4('FDEL', 'FINS', 'POP', 'LIMIT', 'BAND', 'ZONE', 'SCL', 'SCL2')
    g[17] = std4('BK+', 'BK-', 'BKCMP=', 'BKCMP>', 'BKCMP<', 'BKCMP<>', 'BKCMP<=', 'BKCMP>=')
    g[18] = std4('QVC_CFG', 'QVC_CFG2', 'QVC_SETPOS', 'QVC_GETPOS', 'QVC_GETERR', 'QVC_DRVA', 'QVC_DRVI',
                 'QVC_PLSV', 'QVC_G90G01', 'QVC_G91G01', 'QVC_G90G02', 'QVC_G91G02', 'QVC_G90G03', 'QVC_G91G03')
    return g


def groups23():
    g = {}
    g[0] = ['', 'LD', 'AND', 'OR', 'LDI', 'ANI', 'ORI', 'LDP', 'ANDP', 'ORP', 'LDF', 'ANDF', 'ORF', 'ANB',
            'ORB', 'MPS', 'MRD', 'MPP', 'INV', 'NOP', 'OUT', 'SET', 'RST', 'PLS', 'PLF', 'MC', 'MCR',
            'MEP', 'MEF']
    g[1] = list(FLOW_TYPES) + ['ENO', 'NET_DIV', 'FB_CALL', 'FB_RET', 'CREATE_VAR', 'WDT', 'WDTP']
    g[2] = CMP_CONTACTS + FLOAT_CONTACTS
    g[3] = std4('CMP', 'ZCP', 'MOV', 'SMOV', 'CML', 'BMOV', 'FMOV', 'XCH', 'BCD', 'BIN')
    g[4] = std4('ADD', 'SUB', 'MUL', 'DIV', 'INC', 'DEC', 'WAND', 'WOR', 'WXOR', 'NEG')
    g[5] = std4('DSIN', 'DCOS', 'DTAN', 'DASIN', 'DACOS', 'DATAN', 'DRAD', 'DDEG')
    g[6] = std4('DECMP', 'DEZCP', 'DEMOV', 'DEBCD', 'DEBIN', 'DEADD', 'DESUB', 'DEMUL', 'DEDIV', 'DEXP',
                'DLOGE', 'DLOG10', 'DESQR', 'DENEG', 'INT', 'FLT')
    g[7] = std4('ROR', 'ROL', 'RCR', 'RCL', 'SFTR', 'SFTL', 'WSFR', 'WSFL', 'SFWR', 'SFRD', 'SFR', 'SFL')
    g[8] = std4('ZRST', 'DECO', 'ENCO', 'SUM', 'BON', 'MEAN', 'ANS', 'ANR', 'SQR')
    g[9] = std4('WSUM', 'WTOB', 'BTOW', 'UNI', 'DIS', 'SWAP', 'SORT2')
    g[10] = std4('HTOS', 'STOH', 'TCMP', 'TZCP', 'TADD', 'TSUB', 'TRD', 'TWR', 'HOUR')
    g[11] = std4('DHSCS', 'DHSCR', 'DHSZ', 'SPD', 'PWM', 'PLSY', 'PLSR', 'REF', 'REFF', 'DSZR', 'DVIT', 'ZRN',
                 'DRVI', 'DRVA', 'PLSV', 'G90G01', 'G91G01', 'G90G02', 'G91G02', 'G90G03', 'G91G03')
    g[12] = std4('RS2', 'CCD', 'ADPRW', 'EXTR')
    g[13] = std4('GRY', 'PID', 'TKY', 'HKY', 'DSW', 'SEGD', 'SEGL', 'ASC', 'PR', 'MTR', 'PRUN', 'GBIN', 'FROM',
                 'TO', 'VRRD', 'VRSC', 'RD3A', 'WR3A', 'ARWS')
    g[14] = std4('IST', 'SER', 'ABSD', 'INCD', 'TTMR', 'STMR', 'ALT', 'RAMP', 'ROTC', 'SORT')
    g[15] = std4('LOADR', 'SAVER', 'INITR', 'LOGR', 'RWER', 'INITER')
    g[16] = std4('STR', 'VAL', '$+', 'LEN', 'RIGHT', 'LEFT', 'MIDR', 'MIDW', 'INSTR', '$MOV', 'DESTR', 'DEVAL')
    g[17] = std4('LIMIT', 'BAND', 'ZONE', 'SCL', 'SCL2', 'ASCI', 'HEX', 'DABIN', 'BINDA')
    g[18] = std4('FDEL', 'FINS', 'POP')
    g[19] = std4('BK+', 'BK-', 'BKCMP=', 'BKCMP>', 'BKCMP<', 'BKCMP<>', 'BKCMP<=', 'BKCMP>=')
    g[20] = [m[0] for m in MOTION if m[0].startswith('MC_')]
    g[21] = ['EC_ReadPDO', 'EC_WritePDO'] + [m[0] for m in MOTION if m[0].startswith('EMC_')]
    return g


# Opcode bases of the 23-column layout, in code order; @ marks a fixed code. A family's
# 16-bit form takes the base, its 32-bit form base + 0x200, its pulse forms + 0x1000.
CODE23_ORDER = '''
CMP@0x480 ZCP MOV@0x482 SMOV CML BMOV FMOV XCH BCD BIN ADD SUB MUL DIV INC DEC WAND WOR WXOR NEG
ROR ROL RCR RCL SFTR SFTL WSFR WSFL SFWR SFRD ZRST@0x49E DECO ENCO SUM BON MEAN ANS ANR SQR FLT
REF REFF MTR DHSCS DHSCR DHSZ SPD PLSY PWM PLSR IST SER ABSD INCD TTMR PID@0x4B7 STMR ALT RAMP ROTC
SORT TKY HKY DSW SEGD SEGL ARWS ASC PR FROM TO RS2 PRUN ASCI HEX CCD VRRD VRSC DECMP DEZCP DEMOV
DEBCD DEBIN DEADD DESUB DEMUL DEDIV DEXP DLOGE DLOG10 DESQR DENEG INT DSIN DCOS DTAN TRD@0x4E0 TWR
HOUR HTOS STOH TCMP TZCP TADD TSUB DASIN DACOS DATAN DRAD DDEG GRY
LD=@0x4EF LD> LD< LD<> LD<= LD>= AND= AND> AND< AND<> AND<= AND>= OR= OR> OR< OR<> OR<= OR>=
STR VAL $+ LEN RIGHT LEFT MIDR MIDW INSTR $MOV@0x50A DESTR DEVAL FDEL FINS POP LIMIT BAND ZONE SCL
SCL2 BK+ BK- BKCMP= BKCMP> BKCMP< BKCMP<> BKCMP<= BKCMP>= DABIN BINDA SFR SFL GBIN WSUM WTOB BTOW
UNI DIS SWAP SORT2 DSZR DVIT ZRN DRVI DRVA PLSV G90G01 G91G01 G90G02 G91G02 G90G03 G91G03 RD3A WR3A
LOADR SAVER INITR LOGR RWER INITER ADPRW EXTR
LDE=@0x560 LDE> LDE< LDE<> LDE<= LDE>= ANDE= ANDE> ANDE< ANDE<> ANDE<= ANDE>= ORE= ORE> ORE< ORE<>
ORE<= ORE>=
'''


def code23_bases():
    bases = {}
    cur = None
    for tok in CODE23_ORDER.split():
        name, _, fixed = tok.partition('@')
        if fixed:
            v = int(fixed, 16)
            if cur is not None and v < cur:
                sys.exit('code order: %s at 0x%X below 0x%X' % (name, v, cur))
            cur = v
        bases[name] = cur
        cur += 1
    # the motion blocks after them
    cur = 0x580
    for name, *_ in MOTION:
        bases[name] = cur
        cur += 1
    for name, *_ in PDO:
        bases[name] = cur
        cur += 1
    return bases


# ---------------------------------------------------------------------------------------
def rows_for_layout(layout):
    groups = groups22() if layout == 22 else groups23()
    btypes = BASIC_TYPES22 if layout == 22 else BASIC_TYPES23
    basics = {b.mnemonic: b for b in BASIC}
    bases = code23_bases() if layout == 23 else None
    out = {}
    for gid, members in groups.items():
        rows = []
        nxt = gid * 100
        for m in members:
            if m in btypes and gid <= 1:
                ins = basics[m]
                t = btypes[m]
            else:
                t = nxt
                if m in COMPARE:
                    ins = COMPARE[m]
                elif m in FAMILY:
                    ins = family_ins(m)
                else:
                    ins = motion_ins(m)
                    if ins is None:
                        sys.exit('unknown mnemonic %s' % m)
                if layout == 22:
                    ins.op22 = hexcell(ins.code22)
                else:
                    fam = ins.fam23
                    b = bases[fam]
                    if m.startswith('MC_') or m.startswith('EMC_') or m.startswith('EC_'):
                        code = b
                    else:
                        wide32 = getattr(ins, 'width32', False) or getattr(ins, 'only32', False)
                        code = b + (0x200 if wide32 else 0) + (0x1000 if FAMILY.get(m, (0, 0, 0))[2] else 0)
                    ins.op23 = '0x%x' % code
            nxt = max(nxt, t) + 1
            rows.append((t, ins))
        out[gid] = rows
    # special opcode cells that read as written in the reference tables
    return out


def spec_cells(ins, layout, gid, t):
    ops = ins.ops22 if layout == 22 else ins.ops23
    count = len(ops)
    if ins.mnemonic == 'OUT':
        count = 2
    if layout == 22:
        op = ins.op22
        if ins.mnemonic == 'DMOV':
            op = '0X0029'
        cells = [gid, t, ins.steps22, ins.var, ins.is32, ins.en, ins.cn, ins.mnemonic or '""', op,
                 ins.endesc, ins.cndesc, ins.pic1 or '""', ins.pic2 or '""', ins.symbol or '""', ins.prefix,
                 1, ins.width, ins.rail, ins.pre, ins.follow, ins.pulse, count]
    else:
        cells = [gid, t, ins.steps23, ins.var, ins.is32, ins.en, ins.cn, ins.mnemonic or '""',
                 ins.op23 if ins.op23 else '', ins.endesc, ins.cndesc, ins.pic1 or '""', ins.pic2 or '""',
                 ins.symbol or '""', ins.display, ins.prefix, 1, ins.lines, ins.rail, ins.pre, ins.follow,
                 ins.pulse, count]
    return [str(c) for c in cells] + list(ops)


HEAD22 = ['Group', 'Type', 'Steps', 'Variable code', '32-bit', 'English name', 'Chinese name', 'Mnemonic',
          'Opcode', 'English description', 'Chinese description', 'Picture', 'Picture 2', 'Symbol',
          'Logic prefix', 'Available', 'Width', 'At rail', 'Preceding', 'Following', 'Pulse form',
          'Operands']
HEAD23 = HEAD22[:14] + ['Display'] + HEAD22[14:16] + ['Box lines'] + HEAD22[17:]


def write_layout(layout):
    models = MODELS22 if layout == 22 else MODELS23
    names = GROUPS22_NAMES if layout == 22 else GROUPS23_NAMES
    gmodels = GROUP_MODELS22 if layout == 22 else GROUP_MODELS23
    head = HEAD22 if layout == 22 else HEAD23
    maxops = 7 if layout == 22 else 23
    ncols = len(head) + maxops
    rows = rows_for_layout(layout)
    prefix = 'ins%d' % layout
    sub = os.path.join(OUT, prefix)
    os.makedirs(sub, exist_ok=True)
    top = ['# Instruction workbooks, %d-column layout. Generated by resources/tools/insgen.py from' % layout,
           '# its tables and insfamilies.txt; change those and run the script again.',
           '@models ' + ' '.join(models), '@output INS_{model}.xls', '@sheet All_Groups',
           '\t'.join(['ID', 'English name', 'Chinese name', 'Icon'])]
    for gid, en, cn, icon in names:
        flt = '{%s}\t' % ','.join(gmodels[gid]) if gid in gmodels else ''
        top.append(flt + '\t'.join([str(gid), en, cn, icon]))
    top.append('-1')
    for gid, *_ in names:
        top.append('@include %s/group%d.wb' % (prefix, gid))
    if layout == 23:
        top += ['@sheet Info', 'Note',
                'Type codes run from the group id times 100 within each group.',
                'Operand items: kind|devices$data type#indexable, then <input or >output pin label.',
                'Opcodes: 16-bit form, 32-bit form plus 0x200, pulse form plus 0x1000.']
    with open(os.path.join(OUT, prefix + '.wb'), 'w', encoding='utf-8') as f:
        f.write('\n'.join(top) + '\n')
    for gid, *_ in names:
        sheet = 'Group%d' % gid
        if gid == 9:
            sheet = '"Group9 "'   # the workbooks carry this name with a trailing blank
        flt = '{%s} ' % ','.join(gmodels[gid]) if gid in gmodels else ''
        lines = ['# Group %d of the %d-column instruction workbooks (generated).' % (gid, layout),
                 '@sheet %s%s' % (flt, sheet), '\t'.join(str(c) for c in range(ncols)),
                 '\t'.join(head + ['Operand %d' % (i + 1) for i in range(maxops)])]
        for t, ins in rows[gid]:
            cells = spec_cells(ins, layout, gid, t)
            m = ins.mnemonic
            only = ONLY.get(m) if layout == 22 else (['RZ60'] if gid == 21 else None)
            if gid in gmodels:
                only = None   # the whole sheet is filtered
            if layout == 22 and m in NOT_OFFERED:
                off = NOT_OFFERED[m]
                c2 = list(cells)
                c2[15] = '0'
                lines.append('{%s}\t' % ','.join(off) + '\t'.join(c2))
                lines.append('{!%s}\t' % ','.join(off) + '\t'.join(cells))
                continue
            pre = '{%s}\t' % ','.join(only) if only else ''
            lines.append(pre + '\t'.join(cells))
        lines.append('-1')
        with open(os.path.join(sub, 'group%d.wb' % gid), 'w', encoding='utf-8') as f:
            f.write('\n'.join(lines) + '\n')
    return rows


def check(rows22, rows23):
    common = open(os.path.join(HERE, 'insmnemonics.txt'), encoding='utf-8').read()
    sets = {}
    for line in common.splitlines():
        if line.strip() and not line.startswith('#'):
            k, _, v = line.partition(':')
            sets[k.strip()] = set(v.split())
    got22 = {ins.mnemonic for g in rows22.values() for _, ins in g} - {''}
    got23 = {ins.mnemonic for g in rows23.values() for _, ins in g} - {''}
    want22 = sets['common'] | sets['22'] | sets['RZ20 RZ30 QV20 QV30'] | sets['RZ20 RZ30 QV30'] | sets['QV20']
    want23 = sets['common'] | sets['23'] | sets['RZ60']
    problems = []
    if got22 != want22:
        problems.append('22: missing %s extra %s' % (sorted(want22 - got22), sorted(got22 - want22)))
    if got23 != want23:
        problems.append('23: missing %s extra %s' % (sorted(want23 - got23), sorted(got23 - want23)))
    for layout, rows in ((22, rows22), (23, rows23)):
        seen = {}
        types = set()
        for gid, g in rows.items():
            for t, ins in g:
                if t in types:
                    problems.append('%d: type %d twice' % (layout, t))
                types.add(t)
                if t // 100 != gid:
                    problems.append('%d: type %d in group %d' % (layout, t, gid))
                op = ins.op22 if layout == 22 else ins.op23
                v = int(op, 16) if op else 0
                seen.setdefault(v, []).append(ins.mnemonic)
        for v, ms in seen.items():
            if len(ms) > 1:
                print('layout %d: opcode 0x%X shared by %s' % (layout, v, ' '.join(ms)))
    if problems:
        sys.exit('\n'.join(problems))


def main():
    build_basic()
    build_compare()
    read_families()
    r22 = write_layout(22)
    r23 = write_layout(23)
    check(r22, r23)
    for layout, rows in ((22, r22), (23, r23)):
        n = sum(len(g) for g in rows.values())
        print('layout %d: %d rows' % (layout, n))


if __name__ == '__main__':
    main()
