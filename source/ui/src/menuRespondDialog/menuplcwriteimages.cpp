/*
 * Turns a controller project into a set of image files, one per kind of data, each a QDataStream
 * sequence of texts and numbers in a fixed order. The program takes the longest path: position
 * instructions are folded or expanded for the connected firmware, the model's generator encodes
 * each entry, and the resulting texts are written in a separate step that also records the size.
 * The other writers take their data from the controller object or from records passed in. They all
 * end in save(), which replaces a file only once its content is complete. Failures return false
 * with the reason in m_lastError, while a refused position instruction is reported through
 * GateRefusal.
 */
#include "menuplcwriteimages.h"

#include "machinecode.h"
#include "plc.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QSaveFile>
#include <QTextCodec>

namespace {

// Mode and function texts of the Modbus tables, in both languages: a table saved in
// one language is read in the other.
bool matches(const QString &text, const char *english, const char *chinese)
{
    // The third comparison accepts the text of whichever translation is loaded, even if it differs
    // from the two fixed spellings.
    return text == QLatin1String(english) || text == QString::fromUtf8(chinese) ||
           text == QCoreApplication::translate("QObject", english);
}

// Anything not recognised as "circle", an empty text included, becomes "1".
QString modeCode(const QString &mode)
{
    return matches(mode, "circle", "循环") ? QStringLiteral("0") : QStringLiteral("1");
}

// The code is the Modbus function number as decimal text. A text outside the table is not reported
// as an error: it falls through to "16".
QString functionCode(const QString &function)
{
    struct Function
    {
        const char *english;
        const char *chinese;
        const char *code;
    };
    static const Function functions[] = {
        {"Coil readout", "读线圈", "1"},
        {"Input readout", "读输入", "2"},
        {"Keep register readout", "读保持寄存器", "3"},
        {"Input register readout", "读输入寄存器", "4"},
        {"Single coil writing", "写单个线圈", "5"},
        {"Single register write", "写单个寄存器", "6"},
        {"Batch coil writing", "写多个线圈", "15"},
    };
    for (const Function &f : functions)
        if (matches(function, f.english, f.chinese))
            return QString::fromLatin1(f.code);
    return QStringLiteral("16");
}

// The names the translation tool picks up; the texts are compared through matches().
[[maybe_unused]] void modbusTexts()
{
    // matches() hands translate() a variable, which the extraction tool cannot read, so each
    // literal has to be repeated here. A text added to modeCode() or to the table in
    // functionCode() needs its own line too.
    QCoreApplication::translate("QObject", "circle");
    QCoreApplication::translate("QObject", "Coil readout");
    QCoreApplication::translate("QObject", "Input readout");
    QCoreApplication::translate("QObject", "Keep register readout");
    QCoreApplication::translate("QObject", "Input register readout");
    QCoreApplication::translate("QObject", "Single coil writing");
    QCoreApplication::translate("QObject", "Single register write");
    QCoreApplication::translate("QObject", "Batch coil writing");
}

} // namespace

MenuPLCWriteImages::MenuPLCWriteImages(const QString &folder)
    : m_folder(folder)
{}

QString MenuPLCWriteImages::imagePath(const QString &fileName) const
{
    return QDir(m_folder).filePath(fileName);
}

// Runs write on a stream over a temporary file and renames that file to fileName at the end, so an
// earlier image survives any failure. A callback that returns false must set m_lastError itself,
// because that path leaves it untouched. Success clears the last error.
template <typename WriteFn>
bool MenuPLCWriteImages::save(const QString &fileName, WriteFn write)
{
    QSaveFile file(imagePath(fileName));
    if (!file.open(QIODevice::WriteOnly)) {
        m_lastError = file.errorString();
        return false;
    }
    QDataStream out(&file);
    if (!write(out)) {
        file.cancelWriting();
        return false;
    }
    // The stream keeps the first write error in its status, so one check after all output is
    // enough. With a bad status commit() is not reached, and the QSaveFile destructor discards the
    // temporary file.
    if (out.status() != QDataStream::Ok || !file.commit()) {
        m_lastError = file.errorString();
        return false;
    }
    m_lastError.clear();
    return true;
}

// Pads the hexadecimal word to four digits and swaps its two bytes, low byte first: "12ab" gives
// "AB12", and "5" becomes "0005" and then "0500".
QString MenuPLCWriteImages::wordText(const QString &generatorWord)
{
    const QString w = generatorWord.toUpper().rightJustified(4, QLatin1Char('0'));
    return w.mid(2, 2) + w.left(2);
}

// Gives eight texts, with the mode code second and the function code third, as the ModbusInfo
// overload does. Fields 0 and 1 are not written, and the row needs at least ten fields because the
// indexes are not checked.
QStringList MenuPLCWriteImages::modbusRowTexts(const ModbusRtuItem &row)
{
    const auto &f = row.fields;
    return {f[2], modeCode(f[3]), functionCode(f[4]), f[5], f[6], f[7], f[8], f[9]};
}

QStringList MenuPLCWriteImages::modbusRowTexts(const ModbusInfo &row)
{
    return {row.slaveIp,    modeCode(row.mode), functionCode(row.function),
            row.trigger,    row.slaveRegister,  row.dataLength,
            row.hostBuffer, row.station};
}

namespace {

// Older firmware: RZ20/RZ30 below v1.35 or exactly v2.18, RZ10 below v1.07. Versions
// compare by their numbers, as everywhere else in the program.
void firmwareGeneration(const specificPLC *plc, bool &oldFirmware, bool &newFirmware)
{
    const tv::ControllerModel model(plc->getModel());
    const QString text = plc->connectedVersion();
    const tv::FirmwareVersion v = tv::FirmwareVersion::fromText(text);
    oldFirmware = newFirmware = false;
    if (model.is("RZ20") || model.is("RZ30")) {
        // Version 2.18 is an exception inside the newer range: 2.17 and 2.19 both count as new.
        const bool is218 = v == tv::FirmwareVersion(2, 18);
        oldFirmware = v < tv::FirmwareVersion(1, 35) || is218;
        newFirmware = !oldFirmware;
    } else if (model.is("RZ10")) {
        oldFirmware = v < tv::FirmwareVersion(1, 7);
        newFirmware = !oldFirmware;
    }
}

// The decimal number of an operand after its device letter; -1 when there is none.
int operandNumber(const QString &operand)
{
    bool ok = false;
    const int n = operand.mid(1).toInt(&ok);
    return ok && n >= 0 && n < 100000 ? n : -1;
}

} // namespace

// Converts between the three-line form of ZRN/DZRN and the single ZRN_OLD/DZRN_OLD line. Without
// expand it folds for old firmware outside the QV models; with expand it unfolds for new firmware
// or QV models. For one controller at most one of the two passes changes the list. A missing
// controller or an RZ50 model passes unchanged. On a refusal, groups converted earlier in the list
// stay converted.
bool MenuPLCWriteImages::applyPositionGates(QStringList &program, bool expand, GateRefusal *refusal)
{
    const specificPLC *plc = specificPLC::instance();
    if (!plc || plc->isRZ50Series())
        return true;
    bool oldFirmware = false, newFirmware = false;
    firmwareGeneration(plc, oldFirmware, newFirmware);
    const bool qv = plc->isQV20OrQV35_16() || plc->isQVSeries_30() || plc->isQVSeries_35();
    // The flag separates an instruction whose form does not fit (true) from one whose two
    // preceding moves address the wrong registers (false).
    auto refuse = [&](const QString &mnemonic, bool withVersion) {
        if (refusal)
            *refusal = GateRefusal{mnemonic, withVersion};
        return false;
    };
    if (!expand && oldFirmware && !qv) {
        for (int i = 0; i < program.size(); ++i) {
            const QString &e = program.at(i);
            // A folded line also begins with ZRN or DZRN, so it has to be excluded or a second run
            // would refuse it.
            if (!(e.startsWith(QLatin1String("ZRN")) || e.startsWith(QLatin1String("DZRN"))) ||
                e.startsWith(QLatin1String("ZRN_OLD")) || e.startsWith(QLatin1String("DZRN_OLD")))
                continue;
            // e refers into the list, so its parts are copied here before the list is changed
            // below.
            const QStringList p = e.split(QLatin1Char(' '));
            // The last two operands must be equal, since the folded line keeps just one of them,
            // and two lines must come before the instruction.
            if (p.size() != 4 || p.at(2) != p.at(3) || i < 2)
                return refuse(p.at(0), true);
            const QStringList a = program.at(i - 2).split(QLatin1Char(' '));
            const QStringList b = program.at(i - 1).split(QLatin1Char(' '));
            const int n = operandNumber(p.at(3));
            if (a.size() != 3 ||
                (a.at(0) != QLatin1String("MOV") && a.at(0) != QLatin1String("DMOV")) ||
                b.size() != 3 || b.at(0) != QLatin1String("MOV") ||
                !a.at(2).startsWith(QLatin1String("SD8")) ||
                !b.at(2).startsWith(QLatin1String("SD8")) || n < 0)
                return refuse(p.at(0), true);
            // The registers follow from the output number n. For "ZRN X0 Y2 Y2", n is 2, so the
            // first move must target SD8366 and the second SD8365.
            if (a.at(2).mid(3) != QString::number(10 * n + 346) ||
                b.at(2).mid(3) != QString::number(10 * n + 345))
                return refuse(p.at(0), false);
            // "MOV K100 SD8366", "MOV K10 SD8365" and "ZRN X0 Y2 Y2" become "ZRN_OLD K100 K10 X0
            // Y2".
            const QString folded = p.at(0) + QStringLiteral("_OLD ") + a.at(1) + QLatin1Char(' ') +
                                   b.at(1) + QLatin1Char(' ') + p.at(1) + QLatin1Char(' ') +
                                   p.at(2);
            program.replace(i - 2, folded);
            // The higher index goes first, so that removing it does not shift the other line.
            program.removeAt(i);
            program.removeAt(i - 1);
            // The folded line now stands at the new i, and the loop's increment moves on to the
            // entry that followed the group.
            i -= 2;
        }
        return true;
    }
    if (expand && (newFirmware || qv)) {
        for (int i = 0; i < program.size(); ++i) {
            const QString e = program.at(i);
            const bool dzrn = e.startsWith(QLatin1String("DZRN_OLD"));
            if (!dzrn && !e.startsWith(QLatin1String("ZRN_OLD")))
                continue;
            // The expected parts are mnemonic, first move value, second move value, start operand
            // and output. Fewer than five, or an output without a usable number, is refused.
            const QStringList t = e.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            const int n = t.size() >= 5 ? operandNumber(t.at(4)) : -1;
            if (n < 0)
                return refuse(t.value(0), true);
            // Reverses the folding: "ZRN_OLD K100 K10 X0 Y2" gives the moves to SD8366 and SD8365
            // and then "ZRN X0 Y2 Y2". The D form uses DMOV for the first value only; the second
            // stays a MOV.
            const QStringList lines{
                (dzrn ? QStringLiteral("DMOV ") : QStringLiteral("MOV ")) + t.at(1) +
                    QStringLiteral(" SD8%1").arg(10 * n + 346),
                QStringLiteral("MOV ") + t.at(2) + QStringLiteral(" SD8%1").arg(10 * n + 345),
                (dzrn ? QStringLiteral("DZRN ") : QStringLiteral("ZRN ")) + t.at(3) +
                    QLatin1Char(' ') + t.at(4) + QLatin1Char(' ') + t.at(4)};
            program.removeAt(i);
            for (int k = 0; k < 3; ++k)
                program.insert(i + k, lines.at(k));
            // Steps over the inserted lines; with the loop's increment, i lands on the next
            // original entry.
            i += 2;
        }
    }
    return true;
}

// Encodes the program into texts without touching any file. texts and size are set only when the
// result is Built, but program may already be folded by then, whatever the result. Failed leaves a
// reason in m_lastError; Refused does not, so the caller has to read refusal.
MenuPLCWriteImages::ProgramImage MenuPLCWriteImages::buildProgramImage(QStringList &program,
                                                                       QStringList &texts,
                                                                       int &size,
                                                                       GateRefusal *refusal)
{
    specificPLC *plc = specificPLC::instance();
    machineCode *generator = plc ? plc->machineCodeGenerator() : nullptr;
    if (!generator) {
        m_lastError = QStringLiteral("no machine-code generator for the current model");
        return ProgramImage::Failed;
    }
    const bool rz50 = plc->isRZ50Series();
    // The folding changes the dialog's list; the expansion only what is encoded.
    if (!rz50 && !applyPositionGates(program, false, refusal))
        return ProgramImage::Refused;
    QStringList encoded = program;
    if (!rz50 && !applyPositionGates(encoded, true, refusal))
        return ProgramImage::Refused;
    // Encode everything first: an entry that does not encode leaves the image unwritten.
    QStringList body;
    QStringList notes;
    int count = 0;
    for (const QString &entry : qAsConst(encoded)) {
        // These entries go into the image as they are, bypassing the generator and the byte swap
        // of wordText().
        if (entry.startsWith(QLatin1String("Extension_"))) {
            body.append(entry);
            continue;
        }
        QStringList words;
        // One count runs through all entries; it heads the body and enters the size. An empty
        // error text is replaced by the entry itself, so the user can see which line failed.
        QString error;
        const bool ok = rz50 ? generator->generateLineRZ50(entry, words, count, notes, &error)
                             : generator->generateLine(entry, words, count, &error);
        if (!ok) {
            m_lastError = error.isEmpty() ? entry : error;
            return ProgramImage::Failed;
        }
        for (const QString &w : qAsConst(words))
            body.append(wordText(w));
    }
    texts = QStringList{QStringLiteral("StartProgram"), QString::number(count)} + body;
    // For other models the size is the plain count. The RZ50 branch replaces it with a number of
    // bytes.
    size = count;
    if (rz50) {
        ConstantPool *constants = plc->constantPool();
        // A missing pool counts as zero bytes, and its heading and length are still written.
        const int poolBytes = constants ? constants->alignEnd() : 0;
        texts << QStringLiteral("ConstantPoolData") << QString::number(poolBytes);
        // The pool in memory order, two bytes to a word text.
        for (int i = 0; constants && i + 1 < poolBytes; i += 2)
            texts.append(QStringLiteral("%1%2")
                             .arg(constants->data()[i], 2, 16, QLatin1Char('0'))
                             .arg(constants->data()[i + 1], 2, 16, QLatin1Char('0'))
                             .toUpper());
        // Each note is stored with a terminating zero byte as hexadecimal text: "AB" becomes
        // "414200". The length adds up encoded bytes, three here, not hex digits. If the codec is
        // unavailable, the local 8-bit encoding is used.
        QTextCodec *gb = QTextCodec::codecForName("GB2312");
        QStringList noteTexts;
        int noteBytes = 0;
        for (const QString &n : qAsConst(notes)) {
            const QByteArray bytes = (gb ? gb->fromUnicode(n) : n.toLocal8Bit()) + '\0';
            noteTexts.append(QString::fromLatin1(bytes.toHex().toUpper()));
            noteBytes += bytes.size();
        }
        texts << QStringLiteral("InstructionNotes") << QString::number(noteBytes) << noteTexts;
        // Two bytes for each counted word, plus notes and pool: 100 words, 8 pool bytes and 3 note
        // bytes give 211.
        size = noteBytes + 2 * count + poolBytes;
    }
    return ProgramImage::Built;
}

// Expects the texts and size from one buildProgramImage() call. The size is stored only after the
// file is in place, so a failed write leaves the previous one standing.
bool MenuPLCWriteImages::writeProgramTexts(const QStringList &texts, int size)
{
    const bool written = save(QStringLiteral("MachineCode.tmp"), [&](QDataStream &out) {
        for (const QString &t : texts)
            out << t;
        return true;
    });
    if (written)
        m_programSize = size;
    return written;
}

// Builds and writes in one go on a copy, so the caller's list does not see the folding. A refusal
// is reduced to its mnemonic as the error text.
bool MenuPLCWriteImages::writeProgramImage(const QStringList &program)
{
    QStringList list = program;
    QStringList texts;
    int size = 0;
    GateRefusal refusal;
    switch (buildProgramImage(list, texts, size, &refusal)) {
    case ProgramImage::Refused: m_lastError = refusal.mnemonic; return false;
    case ProgramImage::Failed: return false;
    case ProgramImage::Built: break;
    }
    return writeProgramTexts(texts, size);
}

bool MenuPLCWriteImages::writeParameterImage()
{
    QStringList words, values;
    generateParameterCode(words, values);
    // Checked before save(), so missing parameters leave an existing file alone.
    if (values.size() != 3) {
        m_lastError = QStringLiteral("no system parameters");
        return false;
    }
    return save(QStringLiteral("ParamCode.tmp"), [&](QDataStream &out) {
        out << QStringLiteral("ProgramActualCapacity");
        for (const QString &v : qAsConst(values))
            out << v;
        out << QStringLiteral("StartConfig");
        for (const QString &w : qAsConst(words))
            out << wordText(w);
        return true;
    });
}

bool MenuPLCWriteImages::writeAnnotationImage(const QStringList &annotations)
{
    return save(QStringLiteral("NoteCode.tmp"), [&](QDataStream &out) {
        out << QStringLiteral("Annotation");
        for (const QString &t : annotations)
            out << t;
        return true;
    });
}

// Each port owns two neighbouring bits of pattern: the lower selects its protocol settings, the
// higher its Modbus table. COM0 uses bits 14 and 15, COM1 16 and 17, COM2 18 and 19. A part whose
// bit is clear is left out entirely, heading included.
bool MenuPLCWriteImages::writeComImage(quint32 pattern)
{
    specificPLC *plc = specificPLC::instance();
    if (!plc) {
        m_lastError = QStringLiteral("no controller model");
        return false;
    }
    return save(QStringLiteral("COMConfig.tmp"), [&](QDataStream &out) {
        for (int n = 0; n < 3; ++n) {
            const QString port = QStringLiteral("COM") + QString::number(n);
            if (pattern & (0x4000u << (2 * n))) {
                out << port + QStringLiteral(" Protocol");
                const int kind = n == 0   ? plc->getCom0ProtocolType()
                                 : n == 1 ? plc->getCom1ProtocolType()
                                          : plc->getCom2ProtocolType();
                // Kind 2 writes the RS2 settings. Any other kind writes the Modbus fields, even
                // when marked "Empty", so the number of values after "MODBUS" does not vary.
                if (kind == 2) {
                    const RS2ComConfig c = n == 0   ? plc->getCom0RS2Config()
                                           : n == 1 ? plc->getCom1RS2Config()
                                                    : plc->getCom2RS2Config();
                    out << QStringLiteral("RS2") << c.format << c.timeout10ms << c.header12
                        << c.header34 << c.tail12 << c.tail34;
                } else {
                    const ModbusComConfig c = n == 0   ? plc->getCom0ModbusConfig()
                                              : n == 1 ? plc->getCom1ModbusConfig()
                                                       : plc->getCom2ModbusConfig();
                    out << QStringLiteral("MODBUS")
                        << (kind == 0 || kind == 1 ? QStringLiteral("MasterSlave")
                                                   : QStringLiteral("Empty"))
                        << c.format << c.station << c.timeoutMs << c.frameDelayMs << c.retries;
                }
            }
            if (pattern & (0x8000u << (2 * n))) {
                QList<ModbusRtuItem> rows;
                if (n == 0)
                    plc->getCom0ModbusRtuList(rows);
                else if (n == 1)
                    plc->getCom1ModbusRtuList(rows);
                else
                    plc->getCom2ModbusRtuList(rows);
                // The row count comes first as a 32-bit integer, and each row then adds eight
                // texts.
                out << port + QStringLiteral(" ModbusRTU") << qint32(rows.size());
                for (const ModbusRtuItem &r : qAsConst(rows))
                    for (const QString &t : modbusRowTexts(r))
                        out << t;
            }
        }
        return true;
    });
}

// pattern selects the parts: 0x10 the address and 0x20 the connections of port 1, 0x400 and 0x800
// the same for port 2. The port 2 bits have an effect only on an RZ60. The connect port is written
// in every case.
bool MenuPLCWriteImages::writeEthernetImage(quint32 pattern, int connectPort)
{
    specificPLC *plc = specificPLC::instance();
    if (!plc) {
        m_lastError = QStringLiteral("no controller model");
        return false;
    }
    return save(QStringLiteral("EthernetConfig.tmp"), [&](QDataStream &out) {
        out << QStringLiteral("ConnectPort") << qint32(connectPort);
        for (int p = 1; p <= (plc->isRZ60() ? 2 : 1); ++p) {
            const QString n = QString::number(p);
            if (pattern & (p == 1 ? 0x10u : 0x400u)) {
                QStringList address;
                if (p == 1)
                    plc->getIPAddress1(address);
                else
                    plc->getIPAddress2(address);
                out << QStringLiteral("IP address ") + n;
                for (const QString &t : qAsConst(address))
                    out << t;
            }
            if (pattern & (p == 1 ? 0x20u : 0x800u)) {
                ProtocolConnections c;
                QList<ModbusInfo> rows;
                if (p == 1)
                    plc->getProtocolConnections1(c, rows);
                else
                    plc->getProtocolConnections2(c, rows);
                out << QStringLiteral("Protocol connections info ") + n;
                // The connection numbers and the row count go out as decimal texts, unlike the
                // connect port and the COM row count, which are binary integers. A reader has to
                // follow the same types.
                for (const qint32 v : {c.master, c.slave, c.monitor, c.freeport})
                    out << QString::number(v);
                out << QStringLiteral("Modbus info ") + n << QString::number(rows.size());
                for (const ModbusInfo &r : qAsConst(rows))
                    for (const QString &t : modbusRowTexts(r))
                        out << t;
            }
        }
        return true;
    });
}

// Writes the properties of all tables first, then all nodes, then all tappets. Every table is
// checked before the file is opened, because the property block carries a table count but no
// length per table.
bool MenuPLCWriteImages::writeCamImage(const QList<CamTable> &tables)
{
    for (const CamTable &t : tables) {
        if (t.properties.size() != 8) {
            m_lastError = QStringLiteral("a cam table without its eight properties");
            return false;
        }
    }
    return save(QStringLiteral("CamMachineCode.tmp"), [&](QDataStream &out) {
        out << QStringLiteral("Cam Property") << qint32(tables.size());
        for (const CamTable &t : tables)
            for (const QString &p : t.properties)
                out << p;
        // Nodes take the even numbers and tappets the odd ones, so table k owns 2k and 2k + 1.
        // Three tables give nodes 0, 2, 4 and tappets 1, 3, 5.
        int c = 0;
        for (const CamTable &t : tables) {
            out << QStringLiteral("Number: %1").arg(c);
            for (const QStringList &node : t.nodes)
                for (const QString &v : node)
                    out << v;
            c += 2;
        }
        out << QStringLiteral("Cam Tappet");
        c = 0;
        for (const CamTable &t : tables) {
            out << QStringLiteral("Number: %1").arg(c + 1);
            for (const QStringList &tappet : t.tappets)
                for (const QString &v : tappet)
                    out << v;
            c += 2;
        }
        return true;
    });
}

// The records follow one another without a count or separators, so the order and the type of each
// field are the format. Changing either shifts everything after it.
bool MenuPLCWriteImages::writeAxisImage(const QList<AxisRecord> &records)
{
    return save(QStringLiteral("AxisConfig.tmp"), [&](QDataStream &out) {
        out << QStringLiteral("Axis Config");
        for (const AxisRecord &r : records) {
            out << r.ints1[0] << r.ints1[1] << r.value;
            // The loop variable's type fixes the width in the stream: four bytes for a qint32, one
            // for a bool.
            for (const qint32 v : r.ints2)
                out << v;
            for (const bool f : r.flags)
                out << f;
            for (const qint32 v : r.ints3)
                out << v;
            out << r.lastFlag;
        }
        return true;
    });
}

// A record may hold zero to eight values. The limit is checked for all records before the file is
// opened, and each record stores its own count ahead of its values.
bool MenuPLCWriteImages::writeModuleImage(const QList<ModuleRecord> &records)
{
    for (const ModuleRecord &r : records) {
        if (r.values.size() > 8) {
            m_lastError = QStringLiteral("a module record of more than eight values");
            return false;
        }
    }
    return save(QStringLiteral("ModuleConfig.tmp"), [&](QDataStream &out) {
        out << QStringLiteral("Module Config");
        for (const ModuleRecord &r : records) {
            out << r.first << qint32(r.values.size());
            for (const qint32 v : r.values)
                out << v;
        }
        return true;
    });
}

bool MenuPLCWriteImages::writeDataBlockImage(const QList<DataBlockRecord> &records)
{
    return save(QStringLiteral("DataBlock.tmp"), [&](QDataStream &out) {
        out << QStringLiteral("Data Block");
        for (const DataBlockRecord &r : records) {
            out << r.device << r.first << r.last << qint32(r.values.size());
            // Values are written as two-byte integers, while the count before them takes four
            // bytes.
            for (const qint16 v : r.values)
                out << v;
        }
        return true;
    });
}
