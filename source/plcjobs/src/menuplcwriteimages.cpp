/*
 * Builds the temporary image files of a PLC download. A program first passes the position gates,
 * which rewrite or refuse its ZRN and DZRN entries, then the model's code generator, and ends as a
 * list of texts for MachineCode.tmp. The COM and Ethernet images read their settings from the
 * current specificPLC, while the annotation, cam, axis, module and data block images come from the
 * caller's lists. The write methods share save, which opens a file, runs a lambda on a QDataStream
 * and commits. The streams carry bare values, so the order and types of the writes are the file
 * format.
 */
#include "menuplcwriteimages.h"

#include "machinecode.h"
#include "modbustexts.h"
#include "plc.h"
#include "safefile.h"
#include "userinteraction.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QTextCodec>

namespace {

// The download carries codes: mode 0 cyclic, 1 triggered; the Modbus function number.
// Texts outside the lists keep the codes they always had (triggered, 16).
QString modeCode(const QString &mode)
{
    return modbustexts::modeIndex(mode) == 0 ? QStringLiteral("0") : QStringLiteral("1");
}

QString functionCode(const QString &function)
{
    // The index has to be tested before it reaches the table, because a text that is not listed
    // gives a negative one.
    const int i = modbustexts::functionIndex(function);
    return QString::number(i < 0 ? 16 : modbustexts::kFunctionCodes[i]);
}

} // namespace

MenuPLCWriteImages::MenuPLCWriteImages(const QString &folder)
    : m_folder(folder)
{}

QString MenuPLCWriteImages::imagePath(const QString &fileName) const
{
    return QDir(m_folder).filePath(fileName);
}

// Shared frame of the image writers: write receives the stream and returns false to give the file
// up. m_lastError takes the file's cause when opening, streaming or committing fails, and is
// emptied by a successful save, so a message set before a save does not outlive it.
template <typename WriteFn>
bool MenuPLCWriteImages::save(const QString &fileName, WriteFn write)
{
    tv::SafeFile file(imagePath(fileName));
    if (!file.open()) {
        m_lastError = file.cause();
        return false;
    }
    QDataStream out(&file);
    if (!write(out)) {
        file.cancel();
        return false;
    }
    // The stream status is tested first, so after a failed write the short circuit skips commit
    // and the incomplete data is not put in place.
    if (out.status() != QDataStream::Ok || !file.commit()) {
        m_lastError = file.cause();
        return false;
    }
    m_lastError.clear();
    return true;
}

// Pads a generator word to four hex digits and swaps its two bytes, so the low byte comes first:
// "12ab" becomes "AB12" and "5" becomes "0500".
QString MenuPLCWriteImages::wordText(const QString &generatorWord)
{
    const QString w = generatorWord.toUpper().rightJustified(4, QLatin1Char('0'));
    return w.mid(2, 2) + w.left(2);
}

// Gives the eight texts of one serial row, taken from fields 2 to 9. Mode and function become
// codes and the rest passes unchanged, so the row needs at least ten fields.
QStringList MenuPLCWriteImages::modbusRowTexts(const ModbusRtuItem &row)
{
    const auto &f = row.fields;
    return {f[2], modeCode(f[3]), functionCode(f[4]), f[5], f[6], f[7], f[8], f[9]};
}

// The Ethernet row yields eight texts as well, with mode and function again in second and third
// place. The two overloads have to keep the same shape, since both images store a row as a plain
// run of texts.
QStringList MenuPLCWriteImages::modbusRowTexts(const ModbusInfo &row)
{
    return {row.slaveIp,    modeCode(row.mode), functionCode(row.function),
            row.trigger,    row.slaveRegister,  row.dataLength,
            row.hostBuffer, row.station};
}

// Joins the three entries of a position instruction into one _OLD entry. For example "DMOV K5000
// SD8346", "MOV K100 SD8345", "DZRN X0 Y0 Y0" become "DZRN_OLD K5000 K100 X0 Y0". On failure
// refused names the mnemonic, numbersOnly tells whether just the SD numbers were wrong, and
// earlier folds stay in the list, so callers who need the original must pass a copy.
bool MenuPLCWriteImages::foldPositionLines(QStringList &program, QString &refused,
                                           bool &numbersOnly)
{
    numbersOnly = false;
    for (int i = 0; i < program.size(); ++i) {
        const QString &entry = program.at(i);
        if (!(entry.startsWith(QLatin1String("ZRN")) || entry.startsWith(QLatin1String("DZRN"))) ||
            entry.startsWith(QLatin1String("ZRN_OLD")) ||
            entry.startsWith(QLatin1String("DZRN_OLD")))
            continue;
        const QStringList p = entry.split(QLatin1Char(' '));
        // Noted before the checks, so that every false return below already names the entry; it is
        // emptied only after the whole list has passed.
        refused = p.at(0);
        // The entry must repeat its output as the last operand, because the folded form keeps it
        // once, and it needs two entries before it to take the MOVs from.
        if (p.size() != 4 || p.at(2) != p.at(3) || i < 2)
            return false;
        const QStringList a = program.at(i - 2).split(QLatin1Char(' '));
        const QStringList b = program.at(i - 1).split(QLatin1Char(' '));
        if (a.size() != 3 ||
            (a.at(0) != QLatin1String("MOV") && a.at(0) != QLatin1String("DMOV")) ||
            b.size() != 3 || b.at(0) != QLatin1String("MOV") ||
            !a.at(2).startsWith(QLatin1String("SD8")) || !b.at(2).startsWith(QLatin1String("SD8")))
            return false;
        // The output number n selects the register pair: Y0 needs SD8346 and SD8345, Y1 needs
        // SD8356 and SD8355. The digits after "SD8" are compared, so n = 1 expects 356 and 355.
        const int n = p.at(3).mid(1).toInt();
        if (a.at(2).mid(3).toInt() != 10 * n + 346 || b.at(2).mid(3).toInt() != 10 * n + 345) {
            numbersOnly = true;
            return false;
        }
        const QString folded = p.at(0) + QStringLiteral("_OLD ") + a.at(1) + QLatin1Char(' ') +
                               b.at(1) + QLatin1Char(' ') + p.at(1) + QLatin1Char(' ') + p.at(2);
        program.erase(program.begin() + i - 2, program.begin() + i + 1);
        program.insert(i - 2, folded);
        // The folded entry now stands at the old i - 2. With i = 5 the entries 3 to 5 became entry
        // 3, and the loop goes on at 4, the entry that used to be 6.
        i -= 2;
    }
    refused.clear();
    return true;
}

// Reverses the fold: "ZRN_OLD K500 K100 X0 Y1" gives "MOV K500 SD8356", "MOV K100 SD8355" and "ZRN
// X0 Y1 Y1". The mnemonic alone decides between MOV and DMOV for the first line. An entry without
// exactly five parts gives an empty list, which the caller treats as a refusal.
QStringList MenuPLCWriteImages::expandPositionLine(const QString &entry)
{
    const QStringList t = entry.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (t.size() != 5)
        return {};
    const bool dword = entry.startsWith(QLatin1String("DZRN_OLD"));
    const int n = t.at(4).mid(1).toInt();
    return {(dword ? QStringLiteral("DMOV ") : QStringLiteral("MOV ")) + t.at(1) +
                QStringLiteral(" SD8%1").arg(10 * n + 346),
            QStringLiteral("MOV ") + t.at(2) + QStringLiteral(" SD8%1").arg(10 * n + 345),
            (dword ? QStringLiteral("DZRN ") : QStringLiteral("ZRN ")) + t.at(3) +
                QLatin1Char(' ') + t.at(4) + QLatin1Char(' ') + t.at(4)};
}

namespace {

// Older firmware: RZ20/RZ30 below v1.35 or exactly v2.18, RZ10 below v1.07. Versions
// compare by their numbers, as everywhere else in the program ("v1.100" is newer than
// "v1.35").
void firmwareGeneration(const specificPLC *plc, bool &oldFirmware, bool &newFirmware)
{
    const tv::ControllerModel model(plc->getModel());
    const tv::FirmwareVersion v = tv::FirmwareVersion::fromText(plc->connectedVersion());
    // Both flags stay false for a model that neither branch names, so a firmware version alone
    // then causes neither folding nor expansion.
    oldFirmware = newFirmware = false;
    if (model.is("RZ20") || model.is("RZ30")) {
        oldFirmware = v < tv::FirmwareVersion(1, 35) || v == tv::FirmwareVersion(2, 18);
        newFirmware = !oldFirmware;
    } else if (model.is("RZ10")) {
        oldFirmware = v < tv::FirmwareVersion(1, 7);
        newFirmware = !oldFirmware;
    }
}

} // namespace

// Runs one of two passes over the program: expand false folds for older firmware, expand true
// unfolds for newer firmware and the QV models. Without a controller model, or on the RZ50 series,
// the list passes untouched. False means an entry cannot be used on this controller; refusal may
// be null when the caller does not need the reason.
bool MenuPLCWriteImages::applyPositionGates(QStringList &program, bool expand, GateRefusal *refusal)
{
    const specificPLC *plc = specificPLC::instance();
    if (!plc || plc->isRZ50Series())
        return true;
    bool oldFirmware = false, newFirmware = false;
    firmwareGeneration(plc, oldFirmware, newFirmware);
    const bool qv = plc->isQV20OrQV35_16() || plc->isQVSeries_30() || plc->isQVSeries_35();
    if (!expand) {
        // The QV models are kept out of folding whatever their firmware, because the second pass
        // expands for them in any case.
        if (!oldFirmware || qv)
            return true;
        QString refused;
        bool numbersOnly = false;
        if (foldPositionLines(program, refused, numbersOnly))
            return true;
        // A wrong shape asks for the firmware version in the message; a mismatch of just the
        // register numbers leaves it out.
        if (refusal)
            *refusal = GateRefusal{refused, !numbersOnly};
        return false;
    }
    if (!newFirmware && !qv)
        return true;
    for (int i = 0; i < program.size(); ++i) {
        const QString entry = program.at(i);
        if (!entry.startsWith(QLatin1String("ZRN_OLD")) &&
            !entry.startsWith(QLatin1String("DZRN_OLD")))
            continue;
        const QStringList lines = expandPositionLine(entry);
        if (lines.isEmpty()) {
            if (refusal)
                *refusal = GateRefusal{entry.section(QLatin1Char(' '), 0, 0), true};
            return false;
        }
        program.removeAt(i);
        for (int k = 0; k < lines.size(); ++k)
            program.insert(i + k, lines.at(k));
        i += int(lines.size()) - 1;
    }
    return true;
}

// Turns the program into the texts of MachineCode.tmp without writing a file. Refused means a gate
// rejected an entry and refusal describes it; Failed means encoding was impossible and m_lastError
// says why. The texts and size are meant for use only after Built, and program may come back
// folded.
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
    // The folding rewrites the dialog's list; the expansion only what is encoded.
    if (!applyPositionGates(program, false, refusal))
        return ProgramImage::Refused;
    QStringList encoded = program;
    if (!applyPositionGates(encoded, true, refusal))
        return ProgramImage::Refused;
    // Encode everything first: an entry that does not encode leaves the image unwritten.
    QStringList body;
    QStringList notes;
    int count = 0;
    for (const QString &line : qAsConst(encoded)) {
        // Extension entries go into the image as they are, without byte swapping, and add nothing
        // to the program count.
        if (line.startsWith(QLatin1String("Extension_"))) {
            body.append(line);
            continue;
        }
        QStringList words;
        QString error;
        int steps = 0;
        const bool ok = rz50 ? generator->generateLineRZ50(line, words, steps, notes, &error)
                             : generator->generateLine(line, words, steps, &error);
        if (!ok) {
            m_lastError = error.isEmpty() ? line : error;
            return ProgramImage::Failed;
        }
        // The RZ50 series counts the program in words (its generator counts bytes).
        count += rz50 ? int(words.size()) : steps;
        for (const QString &w : qAsConst(words))
            body.append(wordText(w));
    }
    // The count can be placed ahead of the body only now, after every line has been encoded.
    texts = QStringList{QStringLiteral("StartProgram"), QString::number(count)} + body;
    size = count;
    if (rz50) {
        ConstantPool *constants = plc->constantPool();
        // The pool is closed before it is read, since the byte count that heads its section comes
        // from alignEnd. With no pool the section is still written, with a count of 0.
        const int poolBytes = constants ? constants->alignEnd() : 0;
        texts << QStringLiteral("ConstantPoolData") << QString::number(poolBytes);
        // The pool in memory order, two bytes to a word text.
        for (int i = 0; constants && i + 1 < poolBytes; i += 2)
            texts.append(QStringLiteral("%1%2")
                             .arg(constants->data()[i], 2, 16, QLatin1Char('0'))
                             .arg(constants->data()[i + 1], 2, 16, QLatin1Char('0'))
                             .toUpper());
        QTextCodec *gb = QTextCodec::codecForName("GB2312");
        QStringList noteTexts;
        int noteBytes = 0;
        for (const QString &n : qAsConst(notes)) {
            // A note is stored as hex digits of its GB2312 bytes plus a closing zero byte. The
            // length counts the bytes, not the digits: "AB" adds 3 and is written as "414200".
            const QByteArray bytes = (gb ? gb->fromUnicode(n) : n.toLocal8Bit()) + '\0';
            noteTexts.append(QString::fromLatin1(bytes.toHex().toUpper()));
            noteBytes += bytes.size();
        }
        texts << QStringLiteral("InstructionNotes") << QString::number(noteBytes) << noteTexts;
        // For the RZ50 series the size is in bytes, so words count twice: 10 words, 8 pool bytes
        // and 5 note bytes give 33. Other models keep the plain step count set above.
        size = noteBytes + 2 * count + poolBytes;
    }
    return ProgramImage::Built;
}

// Measures a program by building its image in memory, without a file or a warning box. It works on
// a copy because building may fold entries. The size is left alone when the build fails.
bool MenuPLCWriteImages::programSize(const QStringList &program, int &size)
{
    specificPLC *plc = specificPLC::instance();
    ConstantPool *pool = plc && plc->capabilities().constantPool ? plc->constantPool() : nullptr;
    // Building does not reset the pool itself, so it is reset here to keep older constants out of
    // the count, and again afterwards to drop those of this trial.
    if (pool)
        pool->reset();
    QStringList copy = program, texts;
    int counted = 0;
    const bool built = MenuPLCWriteImages(QString()).buildProgramImage(
                           copy, texts, counted, nullptr) == ProgramImage::Built;
    if (pool)
        pool->reset();
    if (built)
        size = counted;
    return built;
}

// Records the program size only once the file has been saved, so m_programSize goes with the image
// that was actually written.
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

// Puts the refusal into words, such as "DZRN can not be used in RZ30 PLC v1.20 !". The version
// appears only when the gate asked for it.
QString MenuPLCWriteImages::gateWarning(const GateRefusal &refusal)
{
    const specificPLC *plc = specificPLC::instance();
    const QString model = plc ? plc->getModel() : QString();
    return refusal.mnemonic + tr(" can not be used in %1 PLC ").arg(model) +
           (refusal.withVersion && plc ? plc->connectedVersion() : QString()) +
           QStringLiteral(" !");
}

void MenuPLCWriteImages::clearProgramImage()
{
    // Nothing of a refused program can be downloaded.
    save(QStringLiteral("MachineCode.tmp"), [](QDataStream &) { return true; });
    m_programSize = 0;
}

// Works on a copy, so folding never reaches the caller's list. A refusal warns the user and
// empties the image, whereas an encoding failure returns before anything is written and leaves the
// earlier file as it was.
bool MenuPLCWriteImages::writeProgramImage(const QStringList &source)
{
    QStringList program = source;
    QStringList texts;
    int size = 0;
    GateRefusal refusal;
    switch (buildProgramImage(program, texts, size, &refusal)) {
    case ProgramImage::Refused: {
        const QString text = gateWarning(refusal);
        tv::ui::warning(nullptr, tr("Warning"), text, tv::UserInteraction::Yes);
        m_lastError = text;
        clearProgramImage();
        return false;
    }
    case ProgramImage::Failed: return false;
    case ProgramImage::Built: break;
    }
    return writeProgramTexts(texts, size);
}

bool MenuPLCWriteImages::writeParameterImage()
{
    QStringList words, values;
    generateParameterCode(words, values);
    // The capacity section has no count of its own, so exactly three values must be there before
    // the file is opened.
    if (values.size() != 3) {
        m_lastError = QStringLiteral("no system parameters");
        return false;
    }
    return save(QStringLiteral("ParamCode.tmp"), [&](QDataStream &out) {
        out << QStringLiteral("ProgramActualCapacity");
        for (const QString &v : qAsConst(values))
            out << v;
        out << QStringLiteral("StartConfig");
        // Parameter words get the same byte swap as program words, while the capacity values above
        // are stored unchanged.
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

// Writes the serial settings that pattern selects, two bits per port: the lower one asks for the
// protocol, the upper one for the Modbus rows. A port with neither bit leaves no trace in the
// file.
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
            // Shifting by two moves to the next port: 0x4000 for COM0, 0x10000 for COM1 and
            // 0x40000 for COM2.
            if (pattern & (0x4000u << (2 * n))) {
                out << port + QStringLiteral(" Protocol");
                const int kind = n == 0   ? plc->getCom0ProtocolType()
                                 : n == 1 ? plc->getCom1ProtocolType()
                                          : plc->getCom2ProtocolType();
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
                    // Kinds 0 and 1 share one label. Other kinds than 2 are labelled "Empty" but
                    // still carry all five settings, so the section length does not depend on the
                    // kind.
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
                // The row count goes out as a 32-bit integer, unlike the Ethernet image, where the
                // count is a text.
                out << port + QStringLiteral(" ModbusRTU") << qint32(rows.size());
                for (const ModbusRtuItem &r : qAsConst(rows))
                    for (const QString &t : modbusRowTexts(r))
                        out << t;
            }
        }
        return true;
    });
}

// Writes the connection port in any case, then the selected sections of each port the model has.
// Bits 0x10 and 0x20 select address and connections of port 1, 0x400 and 0x800 those of port 2.
bool MenuPLCWriteImages::writeEthernetImage(quint32 pattern, int connectPort)
{
    specificPLC *plc = specificPLC::instance();
    if (!plc) {
        m_lastError = QStringLiteral("no controller model");
        return false;
    }
    return save(QStringLiteral("EthernetConfig.tmp"), [&](QDataStream &out) {
        out << QStringLiteral("ConnectPort") << qint32(connectPort);
        for (int p = 1; p <= plc->capabilities().ethernetPorts; ++p) {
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
                // The four connection numbers are stored as texts in this fixed order; no label
                // tells them apart.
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

bool MenuPLCWriteImages::writeCamImage(const QList<CamTable> &tables)
{
    // Checked before the file is opened, because the properties are stored without a count per
    // table and one table of another length would shift all that follow.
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
        int c = 0;
        for (const CamTable &t : tables) {
            // Node sections take even numbers and tappet sections odd ones: the first table has 0
            // and 1, the second 2 and 3. The rows have no count, so the next label marks their
            // end.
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

bool MenuPLCWriteImages::writeAxisImage(const QList<AxisRecord> &records)
{
    return save(QStringLiteral("AxisConfig.tmp"), [&](QDataStream &out) {
        out << QStringLiteral("Axis Config");
        for (const AxisRecord &r : records) {
            // A record has no label or count, so its layout rests on this order: two integers, the
            // value, then ints2, flags, ints3 and the last flag. A change here changes the file
            // format.
            out << r.ints1[0] << r.ints1[1] << r.value;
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

bool MenuPLCWriteImages::writeModuleImage(const QList<ModuleRecord> &records)
{
    // All records are checked before the file is opened, so one that is too long leaves the
    // existing image alone. Fewer than eight values are fine, since the count is stored with them.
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
            // The number of values is written from the list itself and is not compared with the
            // range from first to last.
            out << r.device << r.first << r.last << qint32(r.values.size());
            for (const qint16 v : r.values)
                out << v;
        }
        return true;
    });
}
