// Applied instructions of the classic models back to instruction-list lines, the whole
// program decoder and the upload result file.
#include "programread.h"

#include "controllerversion.h"

#include <QHash>
#include <QSaveFile>
#include <QTextCodec>

namespace {

QString dec(qint64 v)
{
    return QString::number(v);
}

// The mask keeps only the low 16 bits, so a sign-extended value cannot produce more than four
// digits. For example, 0x0F gives 000F.
QString wordText(int w)
{
    return QString::number(w & 0xFFFF, 16).toUpper().rightJustified(4, QLatin1Char('0'));
}

// One applied-instruction code: mnemonic, operand count and operand width.
struct AppliedForm
{
    // The mnemonic already carries its D prefix and P suffix, so the decoder prints it as it
    // stands.
    QString mnemonic;
    // This count decides how many operands the reader takes from the program. A wrong count leaves
    // m_wordIndex inside an operand and garbles the instructions that follow.
    int operands = 0;
    bool wide = false; // 32-bit operands of four words
};

using FormTable = QHash<int, AppliedForm>;

// QHash::insert replaces an entry with the same key, so if two groups below ever shared a code,
// the one added later would win.
void add(FormTable &t, int code, const QString &mnemonic, int operands, bool wide)
{
    t.insert(code, AppliedForm{mnemonic, operands, wide});
}

// The code table of the applied instructions, built once.
const FormTable &appliedForms()
{
    // The lambda runs on the first call only. The table is const afterwards, so the iterators and
    // references the decoder takes from it stay valid.
    static const FormTable table = [] {
        FormTable t;
        struct Entry
        {
            const char *m;
            int code;
            int n;
        };
        // All four forms: c, c + 1 (D), c + 1000h (P), c + 1001h (D..P).
        static const Entry four[] = {
            {"CMP", 0x024, 3},
            {"ZCP", 0x026, 4},
            {"MOV", 0x028, 2},
            {"CML", 0x02C, 2},
            {"FMOV", 0x030, 3},
            {"XCH", 0x032, 2},
            {"BCD", 0x034, 2},
            {"BIN", 0x036, 2},
            {"ADD", 0x038, 3},
            {"SUB", 0x03A, 3},
            {"MUL", 0x03C, 3},
            {"DIV", 0x03E, 3},
            {"INC", 0x040, 1},
            {"DEC", 0x042, 1},
            {"NEG", 0x04A, 1},
            {"ROR", 0x04C, 2},
            {"ROL", 0x04E, 2},
            {"RCR", 0x050, 2},
            {"RCL", 0x052, 2},
            {"SUM", 0x066, 2},
            {"BON", 0x068, 3},
            {"MEAN", 0x06A, 3},
            {"SQR", 0x070, 2},
            {"FLT", 0x072, 2},
            {"ABSD", 0x08C, 4},
            {"TO", 0x0AE, 4},
            {"INT", 0x112, 2},
            {"WSUM", 0x128, 3},
            {"SWAP", 0x136, 1},
            {"HTOS", 0x158, 2},
            {"STOH", 0x15A, 2},
            {"GBIN", 0x166, 2},
            {"BK+", 0x190, 4},
            {"BK-", 0x192, 4},
            {"BKCMP=", 0x194, 4},
            {"BKCMP>", 0x196, 4},
            {"BKCMP<", 0x198, 4},
            {"BKCMP<>", 0x19A, 4},
            {"BKCMP<=", 0x19C, 4},
            {"BKCMP>=", 0x19E, 4},
            {"STR", 0x1A0, 3},
            {"VAL", 0x1A2, 3},
            {"LIMIT", 0x210, 4},
            {"BAND", 0x212, 4},
            {"ZONE", 0x214, 4},
            {"SCL", 0x216, 3},
            {"DABIN", 0x218, 2},
            {"BINDA", 0x21A, 2},
            {"SCL2", 0x22A, 3},
            // The encoder writes all four forms of these as well.
            {"SER", 0x08A, 4},
            {"FROM", 0x0AC, 4},
            {"PRUN", 0x0B2, 2},
        };
        // MOV at 028h, for example, yields MOV at 028h, DMOV at 029h, MOVP at 1028h and DMOVP at
        // 1029h.
        for (const Entry &e : four) {
            const QString m = QLatin1String(e.m);
            add(t, e.code, m, e.n, false);
            add(t, e.code + 1, QLatin1Char('D') + m, e.n, true);
            add(t, e.code + 0x1000, m + QLatin1Char('P'), e.n, false);
            add(t, e.code + 0x1001, QLatin1Char('D') + m + QLatin1Char('P'), e.n, true);
        }
        static const Entry logic[] = {{"AND", 0x044, 3}, {"OR", 0x046, 3}, {"XOR", 0x048, 3}};
        // The 16-bit word form takes a W where the 32-bit form takes a D, so 044h gives WAND, 045h
        // DAND, 1044h WANDP and 1045h DANDP. The W keeps these apart from the contact instructions
        // AND and OR, which have codes of their own.
        for (const Entry &e : logic) {
            const QString m = QLatin1String(e.m);
            add(t, e.code, QLatin1Char('W') + m, e.n, false);
            add(t, e.code + 1, QLatin1Char('D') + m, e.n, true);
            add(t, e.code + 0x1000, QLatin1Char('W') + m + QLatin1Char('P'), e.n, false);
            add(t, e.code + 0x1001, QLatin1Char('D') + m + QLatin1Char('P'), e.n, true);
        }
        // 16-bit and pulse forms.
        static const Entry pulse[] = {
            {"CJ", 0x010, 1},   {"CALL", 0x012, 1},   {"WDT", 0x01E, 0},   {"SMOV", 0x02A, 5},
            {"BMOV", 0x02E, 3}, {"SFTR", 0x054, 4},   {"SFTL", 0x056, 4},  {"WSFR", 0x058, 4},
            {"WSFL", 0x05A, 4}, {"SFWR", 0x05C, 3},   {"SFRD", 0x05E, 3},  {"ZRST", 0x060, 2},
            {"DECO", 0x062, 3}, {"ENCO", 0x064, 3},   {"ANR", 0x06E, 0},   {"REFF", 0x076, 1},
            {"INCD", 0x08E, 4}, {"ALT", 0x094, 1},    {"SEGD", 0x0A2, 2},  {"ASCI", 0x0B4, 3},
            {"HEX", 0x0B6, 3},  {"CCD", 0x0B8, 3},    {"VRRD", 0x0BA, 2},  {"VRSC", 0x0BC, 2},
            {"WTOB", 0x12A, 3}, {"BTOW", 0x12C, 3},   {"UNI", 0x12E, 3},   {"DIS", 0x130, 3},
            {"TCMP", 0x150, 5}, {"TZCP", 0x152, 4},   {"TADD", 0x154, 3},  {"TSUB", 0x156, 3},
            {"TRD", 0x15C, 1},  {"TWR", 0x15E, 1},    {"RD3A", 0x170, 3},  {"WR3A", 0x172, 3},
            {"$+", 0x1A4, 3},   {"LEN", 0x1A6, 2},    {"RIGHT", 0x1A8, 3}, {"LEFT", 0x1AA, 3},
            {"MIDR", 0x1AC, 3}, {"MIDW", 0x1AE, 3},   {"INSTR", 0x1B0, 4}, {"$MOV", 0x1B2, 2},
            {"FDEL", 0x1B4, 3}, {"FINS", 0x1B6, 3},   {"POP", 0x1B8, 3},   {"SFR", 0x1BA, 2},
            {"SFL", 0x1BC, 2},  {"LOADR", 0x254, 2},  {"INITR", 0x258, 2}, {"LOGR", 0x25A, 5},
            {"RWER", 0x25C, 2}, {"INITER", 0x25E, 2},
        };
        // The code one above the base gets no entry here, because these instructions have no
        // 32-bit form in the table. BMOV, for example, occupies 02Eh and 102Eh.
        for (const Entry &e : pulse) {
            const QString m = QLatin1String(e.m);
            add(t, e.code, m, e.n, false);
            add(t, e.code + 0x1000, m + QLatin1Char('P'), e.n, false);
        }
        // REF stands outside the pulse table because its pulse form is accepted under two codes,
        // 1074h and 075h. Both decode to the same REFP text.
        add(t, 0x074, QStringLiteral("REF"), 2, false);
        add(t, 0x1074, QStringLiteral("REFP"), 2, false);
        add(t, 0x075, QStringLiteral("REFP"), 2, false);
        // 16-bit and 32-bit forms.
        static const Entry wide[] = {
            {"SPD", 0x080, 3},  {"PLSY", 0x082, 3},  {"PLSR", 0x086, 4}, {"TKY", 0x09C, 3},
            {"HKY", 0x09E, 4},  {"SORT2", 0x13A, 5}, {"DVIT", 0x13E, 4}, {"PLSV", 0x14A, 3},
            {"DRVI", 0x14C, 4}, {"DRVA", 0x14E, 4},  {"HOUR", 0x162, 3}, {"ZRN2", 0x1BE, 3},
            {"GRY", 0x164, 2},
        };
        // Only the base code and the next one are added, so SPD takes 080h and DSPD 081h. The
        // pulse forms of GRY do not fit this pattern and follow separately.
        for (const Entry &e : wide) {
            const QString m = QLatin1String(e.m);
            add(t, e.code, m, e.n, false);
            add(t, e.code + 1, QLatin1Char('D') + m, e.n, true);
        }
        add(t, 0x1165, QStringLiteral("DGRYP"), 2, true);
        add(t, 0x1164, QStringLiteral("GRYP"), 2, false); // written by the encoder
        static const struct
        {
            const char *m;
            int code;
        } compares[] = {
            {"=", 0x00}, {">", 0x02}, {"<", 0x04}, {"<>", 0x08}, {"<=", 0x0A}, {">=", 0x0C},
        };
        static const struct
        {
            const char *m;
            int base;
        } contacts[] = {{"LD", 0x1D0}, {"AND", 0x1E0}, {"OR", 0x1F0}};
        // The code is the sum of the contact base and the relation offset, plus one for 32-bit
        // operands. For example, 1E0h + 0Ah gives AND<=, and 1EBh gives ANDD<=.
        for (const auto &c : contacts)
            for (const auto &r : compares) {
                const QString m = QLatin1String(c.m);
                const QString rel = QLatin1String(r.m);
                add(t, c.base + r.code, m + rel, 2, false);
                add(t, c.base + r.code + 1, m + QLatin1Char('D') + rel, 2, true);
            }
        // 16-bit form only.
        static const Entry single[] = {
            {"SRET", 0x014, 0},  {"IRET", 0x016, 0},  {"EI", 0x018, 0},     {"DI", 0x01A, 0},
            {"FOR", 0x020, 1},   {"NEXT", 0x022, 0},  {"ANS", 0x06C, 3},    {"MTR", 0x078, 4},
            {"PWM", 0x084, 3},   {"IST", 0x088, 3},   {"TTMR", 0x090, 2},   {"STMR", 0x092, 3},
            {"RAMP", 0x096, 4},  {"ROTC", 0x098, 4},  {"SORT", 0x09A, 5},   {"DSW", 0x0A0, 4},
            {"SEGL", 0x0A4, 3},  {"ARWS", 0x0A6, 4},  {"PR", 0x0AA, 2},     {"RS", 0x0B0, 4},
            {"RS2", 0x0BE, 5},   {"PID", 0x0C0, 4},   {"DSZR", 0x13C, 4},   {"EXTR", 0x178, 4},
            {"ADPRW", 0x238, 5}, {"SAVER", 0x256, 3}, {"TCON", 0x300, 1},   {"TSEND", 0x302, 1},
            {"TRECV", 0x304, 1}, {"TDCON", 0x306, 1}, {"BDASCR", 0x310, 4}, {"BDASCS", 0x312, 4},
            {"RET", 0xF7FF, 0},
        };
        // Entries with a count of 0, such as SRET or NEXT, consume no operands, so only the code
        // word itself is passed over.
        for (const Entry &e : single)
            add(t, e.code, QLatin1String(e.m), e.n, false);
        // 32-bit form with its pulse form; the code given is the 32-bit one.
        static const Entry widePulse[] = {
            {"DECMP", 0x0ED, 3}, {"DEZCP", 0x0EF, 4},  {"DEMOV", 0x0F1, 2}, {"DESTR", 0x0F9, 3},
            {"DEVAL", 0x0FB, 2}, {"DEBCD", 0x0FD, 2},  {"DEBIN", 0x0FF, 2}, {"DEADD", 0x101, 3},
            {"DESUB", 0x103, 3}, {"DEMUL", 0x105, 3},  {"DEDIV", 0x107, 3}, {"DEXP", 0x109, 2},
            {"DLOGE", 0x10B, 2}, {"DLOG10", 0x10D, 2}, {"DESQR", 0x10F, 2}, {"DENEG", 0x111, 1},
            {"DSIN", 0x115, 2},  {"DCOS", 0x117, 2},   {"DTAN", 0x119, 2},  {"DASIN", 0x11B, 2},
            {"DACOS", 0x11D, 2}, {"DATAN", 0x11F, 2},  {"DRAD", 0x121, 2},  {"DDEG", 0x123, 2},
        };
        // The codes are used as listed, without the + 1 of the groups above. DECMP is 0EDh itself
        // and its pulse form DECMPP is 10EDh.
        for (const Entry &e : widePulse) {
            const QString m = QLatin1String(e.m);
            add(t, e.code, m, e.n, true);
            add(t, e.code + 0x1000, m + QLatin1Char('P'), e.n, true);
        }
        // 32-bit form only.
        static const Entry wideOnly[] = {
            {"DHSCS", 0x07B, 3},      {"DHSCR", 0x07D, 3},      {"DHSZ", 0x07F, 4},
            {"G90G01", 0x243, 5},     {"G91G01", 0x245, 5},     {"G90G02", 0x247, 7},
            {"G91G02", 0x249, 7},     {"G90G03", 0x24B, 7},     {"G91G03", 0x24D, 7},
            {"DPLSN", 0x24F, 5},      {"PLSN", 0x251, 5},       {"PLSF", 0x253, 5},
            {"ABSLINE", 0x275, 7},    {"RELLINE", 0x277, 7},    {"QVC_CFG", 0x279, 5},
            {"QVC_CFG2", 0x27B, 4},   {"QVC_SETPOS", 0x27D, 2}, {"QVC_GETPOS", 0x27F, 2},
            {"QVC_GETERR", 0x281, 2}, {"QVC_DRVA", 0x283, 3},   {"QVC_DRVI", 0x285, 3},
            {"QVC_PLSV", 0x287, 2},   {"QVC_G90G01", 0x289, 4}, {"QVC_G91G01", 0x28B, 4},
            {"QVC_G90G02", 0x28D, 6}, {"QVC_G91G02", 0x28F, 6}, {"QVC_G90G03", 0x291, 6},
            {"QVC_G91G03", 0x293, 6},
        };
        // The wide flag is set here whatever the name looks like. PLSN and PLSF, for example, have
        // no leading D but still take 32-bit operands.
        for (const Entry &e : wideOnly)
            add(t, e.code, QLatin1String(e.m), e.n, true);
        // Bit instructions with one two-word operand.
        static const Entry bits[] = {
            {"OUT", 0x202, 1}, {"SET", 0x203, 1}, {"RST", 0x204, 1},  {"RST", 0x20C, 1},
            {"PLS", 0x208, 1}, {"PLF", 0x209, 1}, {"LD", 0x3C2, 1},   {"LDI", 0x3C3, 1},
            {"AND", 0x3C4, 1}, {"ANI", 0x3C5, 1}, {"OR", 0x3C6, 1},   {"ORI", 0x3C7, 1},
            {"LDP", 0x3CA, 1}, {"LDF", 0x3CB, 1}, {"ANDP", 0x3CC, 1}, {"ANDF", 0x3CD, 1},
            {"ORP", 0x3CE, 1}, {"ORF", 0x3CF, 1},
        };
        // These go through the 16-bit reader with a single operand. Contacts such as LD also exist
        // with a one-word operand under 1C2h and up; appliedIns handles those ranges before it
        // consults this table.
        for (const Entry &e : bits)
            add(t, e.code, QLatin1String(e.m), e.n, false);
        return t;
    }();
    return table;
}

} // namespace

// Decides between the four-operand and the three-operand ZRN. The answer must match the program's
// real layout, because it also sets how many words appliedIns consumes.
bool programRead::zrnOldForm() const
{
    // The series checks come first, so for these models the firmware version has no influence on
    // the result.
    if (isQVSeries_20_real() || isQVSeries_30() || isQVSeries_35())
        return false;
    // The extra clause matches RZ20 and RZ30 at exactly firmware 2.18; other versions depend on
    // hasOldFirmware alone.
    const tv::ControllerModel c(m_plcType, tv::FirmwareVersion::fromText(m_plcVersion));
    return c.hasOldFirmware() ||
           ((c.is("RZ20") || c.is("RZ30")) && c.firmware() == tv::FirmwareVersion(2, 18));
}

// Works in stages: codes with a layout of their own in the switch, then contacts with a one-word
// operand, then the table, then families told apart by the high byte. Each stage reads operands
// through helpers that move m_wordIndex, so the order of the reads must follow the order of the
// words in the program.
void programRead::appliedIns(int code, QString &text)
{
    text.clear();
    const int c = code & 0xFFFF;
    // In the timer, counter and label families the low byte of the code word is part of the device
    // number, and the high byte names the family.
    const int high = c >> 8, low = c & 0xFF;
    // The sm flag selects the second device decoder, because codes 3D0h to 3D2h number their
    // operand differently from the plain OUT, SET and RST codes.
    const auto oneWordDevice = [this](const QString &mnemonic, bool sm) {
        const int w = getRegValue();
        QString device;
        if (sm)
            anasisRegAndNumSM0(w, device);
        else
            anasisRegAndNum(w, device);
        return mnemonic + QLatin1Char(' ') + device;
    };
    // Bit 0 chooses V or Z and bits 1 to 3 give the register number. A word ending in 5 gives V2,
    // one ending in 4 gives Z2.
    const auto indexSuffix = [](int w) {
        return ((w & 1) ? QStringLiteral("V") : QStringLiteral("Z")) + dec((w & 0xF) >> 1);
    };
    // Reads the timer or counter set value that follows the device. The width must fit the device,
    // since a 32-bit operand takes more words than a 16-bit one.
    const auto setValue = [this](bool wide) {
        QString operand;
        if (wide)
            calculateIns_32Bit(operand);
        else
            calculateIns_16Bit(operand);
        return operand;
    };

    switch (c) {
    case 0x002:
    case 0x005: text = oneWordDevice(QStringLiteral("OUT"), false); break;
    case 0x003:
    case 0x006: text = oneWordDevice(QStringLiteral("SET"), false); break;
    case 0x004:
    case 0x007:
    case 0x00C: text = oneWordDevice(QStringLiteral("RST"), false); break;
    case 0x008: text = oneWordDevice(QStringLiteral("PLS"), false); break;
    case 0x009: text = oneWordDevice(QStringLiteral("PLF"), false); break;
    case 0x3D0: text = oneWordDevice(QStringLiteral("OUT"), true); break;
    case 0x3D1: text = oneWordDevice(QStringLiteral("SET"), true); break;
    case 0x3D2: text = oneWordDevice(QStringLiteral("RST"), true); break;
    case 0x3FC:
    case 0x3FD:
    // The operand word is the Y number itself, printed in octal as Y devices are numbered. A value
    // of 10 therefore reads as Y12.
    case 0x3FE: {
        static const char *const names[] = {"OUT Y", "SET Y", "RST Y"};
        text = QLatin1String(names[c - 0x3FC]) + QString::number(getRegValue(), 8);
        break;
    }
    case 0x00E: {
        const int w = getRegValue();
        QString device;
        anasisRegAndNum(w, device);
        text = QStringLiteral("STL ") + device;
        break;
    }
    case 0x20A: {
        // A high byte of 80h marks the nesting level, so 8002h reads as N2. The device operand
        // comes after it in the two-word form, whereas code 00Ah below carries it in one word.
        const int w = getRegValue();
        if ((w >> 8) == 0x80)
            text = QStringLiteral("MC N") + dec(w & 0xFFF);
        QString operand;
        calculateIns_16Bit(operand);
        text += QLatin1Char(' ') + operand;
        break;
    }
    case 0x00A: {
        const int w1 = getRegValue();
        if ((w1 >> 8) == 0x80)
            text = QStringLiteral("MC N") + dec(w1 & 0xFFF);
        const int w2 = getRegValue();
        QString device;
        anasisRegAndNum(w2, device);
        // A word the device decoder gives no text for is shown as four hexadecimal digits, so the
        // line still tells what the program holds.
        text += QLatin1Char(' ') + (device.isEmpty() ? wordText(w2) : device);
        break;
    }
    case 0x00B: {
        const int w = getRegValue();
        if ((w >> 8) == 0x80)
            text = QStringLiteral("MCR N") + dec(w & 0xFFF);
        break;
    }
    case 0x00D: {
        const int w1 = getRegValue();
        const int w2 = getRegValue();
        // Both words carry a tag in the high byte and half of a byte address in the low byte. The
        // tags join into kind and the halves into value, low half first. Words 8614h and 8600h
        // give kind 8686h and value 20, which is D10, since each register takes two bytes.
        const int kind = (w1 & 0xFF00) | ((w2 >> 8) & 0xFF);
        const int value = (w1 & 0xFF) | ((w2 << 8) & 0xFFFF);
        const int n = value >> 1;
        if (kind == 0x8686)
            text = QStringLiteral("RST D") + dec(n);
        else if (kind == 0x8688)
            text = QStringLiteral("RST D") + dec(n + 1000);
        else if (kind == 0x8698)
            text = QStringLiteral("RST R") + dec(n);
        else if (kind == 0x8680) {
            // The index registers lie inside the SD address range, so they must be tested before
            // the SD fallback. Value 364 gives Z1, 366 gives V1 and 390 gives V7; without this
            // test 364 would read as SD8182. Z0 and V0 sit apart at 38h and 3Ah.
            if (value >= 364 && value <= 390)
                text = ((value & 3) ? QStringLiteral("RST V") : QStringLiteral("RST Z")) +
                       dec(((value - 364) >> 2) + 1);
            else if (value == 0x38)
                text = QStringLiteral("RST Z0");
            else if (value == 0x3A)
                text = QStringLiteral("RST V0");
            else
                text = QStringLiteral("RST SD") + dec(n + 8000);
        }
        break;
    }
    case 0x0A8: {
        QString chars;
        // The text takes one word per character with the character in the low byte. All eight
        // words are read before the destination operand, whatever they contain.
        for (int i = 0; i < 8; ++i)
            chars += QChar(getRegValue() & 0xFF);
        QString operand;
        calculateIns_16Bit(operand);
        text = QStringLiteral("ASC  ") + chars + QLatin1Char(' ') + operand;
        break;
    }
    case 0x148:
    case 0x149: {
        // The old form has one operand more. The name ZRN_OLD keeps the two layouts distinct in
        // the instruction list.
        const bool old = zrnOldForm();
        const QString m = QString(c == 0x149 ? QStringLiteral("D") : QString()) +
                          (old ? QStringLiteral("ZRN_OLD") : QStringLiteral("ZRN"));
        if (c == 0x149)
            ins32Bit(m, old ? 4 : 3, text);
        else
            ins16Bit(m, old ? 4 : 3, text);
        break;
    }
    default: {
        // Contacts with a one-word operand: 1C2h to 1CFh (LD to ORI, a gap, LDP to ORF),
        // and twelve codes in a row from 3D3h (SM), 3E0h (X, octal) and 3F0h (Y, octal).
        static const char *const names[] = {"LD",  "LDI", "AND",  "ANI",  "OR",  "ORI",
                                            "LDP", "LDF", "ANDP", "ANDF", "ORP", "ORF"};
        // The code ranges are folded onto one index into names, and -1 means the code is no such
        // contact. The + 6 skips the gap at 1C8h and 1C9h, so 1CBh and 3E7h both arrive at index
        // 7, LDF.
        int index = -1;
        if (c >= 0x1C2 && c <= 0x1C7)
            index = c - 0x1C2;
        else if (c >= 0x1CA && c <= 0x1CF)
            index = c - 0x1CA + 6;
        else if (c >= 0x3D3 && c <= 0x3DE)
            index = c - 0x3D3;
        else if (c >= 0x3E0 && c <= 0x3EB)
            index = c - 0x3E0;
        else if (c >= 0x3F0 && c <= 0x3FB)
            index = c - 0x3F0;
        if (index >= 0) {
            const QString m = QLatin1String(names[index]);
            // The code goes along with the mnemonic because the ranges share their mnemonics, and
            // only the code still tells which range it came from.
            if (!doubleWordIns(m, text, c)) {
                // Drops whatever the failed attempt left in text. For the plain contacts, index 0
                // to 5, it then stays empty and decodeProgram reports the word as unrecognized.
                text.clear();
                if (index >= 6) // the edge forms take the plain bit address instead
                    calculateIns_double(m, text);
            }
            break;
        }
        // Looking here before the high-byte families hides none of them, as no table code has a
        // high byte of 04h to 07h, 0Ch, 0Eh or B1h.
        const FormTable &table = appliedForms();
        const auto it = table.constFind(c);
        if (it != table.constEnd()) {
            // The entry's width picks the reader, which builds the whole line from the mnemonic
            // and the operand count.
            if (it->wide)
                ins32Bit(it->mnemonic, it->operands, text);
            else
                ins16Bit(it->mnemonic, it->operands, text);
            break;
        }
        if (high == 0x06 || high == 0x07) {
            // The high byte supplies the ninth bit of the timer number: 0605h is T5 and 0705h is
            // T261.
            text = QStringLiteral("OUT T") + dec(low + (high == 0x07 ? 256 : 0));
            text += QLatin1Char(' ') + setValue(false);
        } else if (high == 0x04 || high == 0x05) {
            // The index word stands between the code word and the set value, so it has to be read
            // first.
            const int w = getRegValue();
            text = QStringLiteral("OUT T") + dec(low + (high == 0x05 ? 256 : 0)) + indexSuffix(w);
            text += QLatin1Char(' ') + setValue(false);
        } else if (high == 0x0C) {
            const int w = getRegValue();
            text = QStringLiteral("OUT C") + dec(low) + indexSuffix(w);
            text += QLatin1Char(' ') + setValue(false);
        } else if (high == 0x0E) {
            text = QStringLiteral("OUT C") + dec(low);
            // Counters from C200 up take a 32-bit set value and those below a 16-bit one. 0EC7h is
            // C199 with the short form, 0EC8h is C200 with the long one.
            text += QLatin1Char(' ') + setValue(low >= 200);
        } else if (high == 0xB1) {
            const int w = getRegValue();
            // The label number is split over two tagged words, low byte first. B105h followed by
            // B201h gives 0105h, which is P261.
            if ((w & 0xFF00) == 0xB200) {
                text = QStringLiteral("LBL P") + dec(low | ((w & 0xFF) << 8));
            } else {
                // The label word is reported; decoding resumes at w.
                return;
            }
        }
        break;
    }
    }
    // The reads above leave m_wordIndex on the last word taken, so one more step reaches the next
    // instruction. The early return for a lone label word skips this step on purpose.
    ++m_wordIndex;
}

// Tries each word as a one-word instruction first and hands the rest to appliedIns. Both share
// m_wordIndex as the read position, so it must not be changed from elsewhere while this runs.
QStringList programRead::decodeProgram()
{
    QStringList lines;
    m_wordIndex = 0;
    const int count = m_programWords.size();
    QString line;
    // The bounds are tested again on each pass because operand reads can carry m_wordIndex past
    // the last word.
    while (m_wordIndex >= 0 && m_wordIndex < count) {
        const int value = m_programWords.at(m_wordIndex);
        line.clear();
        // On success oneWordInstruction must itself have moved m_wordIndex on, since this branch
        // does not; otherwise the loop would stay on the same word. An empty line is accepted and
        // simply not listed.
        if (oneWordInstruction(value, line)) {
            if (!line.isEmpty())
                lines.append(line);
            continue;
        }
        // An applied instruction is not started on the last word, where no operand could follow.
        // The list ends with the message instead.
        if (m_wordIndex + 1 >= count) {
            lines.append(QStringLiteral("Machine code missing"));
            break;
        }
        const int before = m_wordIndex;
        appliedIns(value, line);
        if (m_wordIndex <= before)
            m_wordIndex = before + 1; // every step moves on
        if (!line.isEmpty()) {
            lines.append(line);
            continue;
        }
        // This is the last word consumed, which for an unknown code is the code word itself. The
        // clamp keeps the index valid when operand reads have run beyond the end.
        const int reported = qBound(0, m_wordIndex - 1, count - 1);
        const QString word = wordText(m_programWords.at(reported));
        // Neighbouring unknown words are gathered on one line, for example Unrecognized 1234 5678,
        // so a damaged stretch does not flood the list.
        if (!lines.isEmpty() && lines.last().startsWith(QLatin1String("Unrecognized")))
            lines.last() += QLatin1Char(' ') + word;
        else
            lines.append(QStringLiteral("Unrecognized ") + word);
    }
    return lines;
}

// Replaces the previous contents of m_programWords and rewinds m_wordIndex, so decodeProgram can
// follow directly.
void programRead::cutProgramBlocks(const QStringList &blocks, bool stopAtEnd, int maxWords)
{
    m_programWords.clear();
    m_wordIndex = 0;
    for (const QString &block : blocks) {
        m_programWords.reserve(m_programWords.size() + block.size() / 4);
        // Each step takes four digits, low byte first: 2800 becomes 0028h, the code of MOV. One to
        // three digits left at the end of a block are dropped.
        for (int p = 0; p + 4 <= block.size(); p += 4) {
            bool ok = false;
            const qint64 lo = hexNumber(block.mid(p, 2), &ok);
            bool ok2 = false;
            const qint64 hi = hexNumber(block.mid(p + 2, 2), &ok2);
            // An unreadable pair of digits becomes word 0 rather than being skipped, so the words
            // after it keep their positions.
            const quint16 word = ok && ok2 ? quint16((hi << 8) | lo) : quint16(0);
            m_programWords.append(word);
            // The test follows the append, so a limit of 0 still yields one word. Reaching the
            // limit ends the whole run, not just the current block.
            if (maxWords >= 0 && m_programWords.size() >= qMax(1, maxWords))
                return;
            // The END word is already stored when this is reached. The break leaves only the
            // current block, and any further block is still read.
            if (stopAtEnd && ok && ok2 && word == 0x000F)
                break;
        }
    }
}

bool programRead::machineCode2Ins()
{
    // QSaveFile writes to a temporary file and replaces the target only in commit(). Each return
    // without a commit leaves an existing upload file as it was.
    QSaveFile file(m_uploadFile);
    if (m_uploadFile.isEmpty() || !file.open(QIODevice::WriteOnly))
        return false;
    QDataStream out(&file);
    // The section is written when the program was part of the request. Its line count precedes the
    // lines, so a reader knows how many strings to take.
    if (m_requestedPattern & ReadProgram) {
        cutProgramBlocks(m_programCode, true, -1);
        const QStringList lines = decodeProgram();
        out << QStringLiteral("Instruction") << qint32(lines.size());
        for (const QString &l : lines)
            out << l;
    }
    commonMachineCode2Ins(out);
    // A stream error stops before commit(), so a partly written result does not replace the old
    // file.
    return out.status() == QDataStream::Ok && file.commit();
}

// Differs from machineCode2Ins in that the program is stored as raw words, not decoded into lines,
// and is followed by the constant pool and the notes.
bool programRead::machineCode2InsRZ50()
{
    QSaveFile file(m_uploadFile);
    if (m_uploadFile.isEmpty() || !file.open(QIODevice::WriteOnly))
        return false;
    QDataStream out(&file);
    if (m_requestedPattern & ReadProgram) {
        // The sizes count bytes. Clamping at 0 matters because a negative limit would mean no
        // limit in cutProgramBlocks, and the offsets below would go wrong.
        const int codeBytes = qMax(0, m_sectionSize1);
        const int poolBytes = qMax(0, m_sectionSize2);
        cutProgramBlocks(m_programCode, false, codeBytes / 2);
        const QString all = m_programCode.join(QString());
        // The joined text has two digits per byte, hence the factor 2. With 100 code bytes and 20
        // pool bytes, the pool is digits 200 to 239 and the notes begin at 240. The pool stays
        // hexadecimal text.
        m_constantPoolText = all.mid(2 * codeBytes, 2 * poolBytes);
        // The notes end where the head says; the rest of the last chunk is not theirs.
        const int noteBytes = m_sectionSize3 > 0 ? m_sectionSize3 : -1;
        const QByteArray notes = QByteArray::fromHex(
            all.mid(2 * (codeBytes + poolBytes), noteBytes > 0 ? 2 * noteBytes : -1).toLatin1());
        static QTextCodec *const codec = QTextCodec::codecForName("GB2312");
        // codecForName returns null when Qt has no such codec; Latin-1 then keeps one character
        // per byte instead of losing the notes.
        m_programNotes = codec ? codec->toUnicode(notes) : QString::fromLatin1(notes);
        out << QStringLiteral("Instruction") << qint32(m_programWords.size());
        // Each word goes out as a four-digit string with the high byte first, the reverse of the
        // byte order in the replies.
        for (const quint16 w : qAsConst(m_programWords))
            out << wordText(w);
        out << QStringLiteral("ConstantPoolData") << m_constantPoolText;
        out << QStringLiteral("InstructionNotes") << m_programNotes;
    }
    commonMachineCode2Ins(out);
    return out.status() == QDataStream::Ok && file.commit();
}
