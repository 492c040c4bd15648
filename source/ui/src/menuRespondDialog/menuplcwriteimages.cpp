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
    return text == QLatin1String(english) || text == QString::fromUtf8(chinese) ||
           text == QCoreApplication::translate("QObject", english);
}

QString modeCode(const QString &mode)
{
    return matches(mode, "circle", "循环") ? QStringLiteral("0") : QStringLiteral("1");
}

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
    if (out.status() != QDataStream::Ok || !file.commit()) {
        m_lastError = file.errorString();
        return false;
    }
    m_lastError.clear();
    return true;
}

QString MenuPLCWriteImages::wordText(const QString &generatorWord)
{
    const QString w = generatorWord.toUpper().rightJustified(4, QLatin1Char('0'));
    return w.mid(2, 2) + w.left(2);
}

QStringList MenuPLCWriteImages::modbusRowTexts(const ModbusRtuItem &row)
{
    const auto &f = row.fields;
    return {f[2], modeCode(f[3]), functionCode(f[4]), f[5], f[6], f[7], f[8], f[9]};
}

QStringList MenuPLCWriteImages::modbusRowTexts(const ModbusInfo &row)
{
    return {row.slaveIp,       modeCode(row.mode), functionCode(row.function), row.trigger,
            row.slaveRegister, row.dataLength,     row.hostBuffer,             row.station};
}

bool MenuPLCWriteImages::writeProgramImage(const QStringList &program)
{
    specificPLC *plc = specificPLC::instance();
    machineCode *generator = plc ? plc->machineCodeGenerator() : nullptr;
    if (!generator) {
        m_lastError = QStringLiteral("no machine-code generator for the current model");
        return false;
    }
    const bool rz50 = plc->isRZ50Series();
    // Encode everything first: an entry that does not encode leaves the image unwritten.
    QStringList body;
    QStringList notes;
    int count = 0;
    for (const QString &entry : program) {
        if (entry.startsWith(QLatin1String("Extension_"))) {
            body.append(entry);
            continue;
        }
        QStringList words;
        QString error;
        const bool ok = rz50 ? generator->generateLineRZ50(entry, words, count, notes, &error)
                             : generator->generateLine(entry, words, count, &error);
        if (!ok) {
            m_lastError = error.isEmpty() ? entry : error;
            return false;
        }
        for (const QString &w : qAsConst(words))
            body.append(wordText(w));
    }
    QStringList pool;
    int poolBytes = 0;
    QStringList noteTexts;
    int noteBytes = 0;
    if (rz50) {
        ConstantPool *constants = plc->constantPool();
        poolBytes = constants ? constants->alignEnd() : 0;
        // The pool in memory order, two bytes to a word text.
        for (int i = 0; constants && i + 1 < poolBytes; i += 2)
            pool.append(QStringLiteral("%1%2")
                            .arg(constants->data()[i], 2, 16, QLatin1Char('0'))
                            .arg(constants->data()[i + 1], 2, 16, QLatin1Char('0'))
                            .toUpper());
        QTextCodec *gb = QTextCodec::codecForName("GB2312");
        for (const QString &n : qAsConst(notes)) {
            const QByteArray bytes = (gb ? gb->fromUnicode(n) : n.toLocal8Bit()) + '\0';
            noteTexts.append(QString::fromLatin1(bytes.toHex().toUpper()));
            noteBytes += bytes.size();
        }
    }
    const bool written = save(QStringLiteral("MachineCode.tmp"), [&](QDataStream &out) {
        out << QStringLiteral("StartProgram") << QString::number(count);
        for (const QString &t : qAsConst(body))
            out << t;
        if (rz50) {
            out << QStringLiteral("ConstantPoolData") << QString::number(poolBytes);
            for (const QString &t : qAsConst(pool))
                out << t;
            out << QStringLiteral("InstructionNotes") << QString::number(noteBytes);
            for (const QString &t : qAsConst(noteTexts))
                out << t;
        }
        return true;
    });
    if (written)
        m_programSize = rz50 ? noteBytes + 2 * count + poolBytes : count;
    return written;
}

bool MenuPLCWriteImages::writeParameterImage()
{
    QStringList words, values;
    generateParameterCode(words, values);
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
                out << port + QStringLiteral(" ModbusRTU") << qint32(rows.size());
                for (const ModbusRtuItem &r : qAsConst(rows))
                    for (const QString &t : modbusRowTexts(r))
                        out << t;
            }
        }
        return true;
    });
}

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
            for (const qint16 v : r.values)
                out << v;
        }
        return true;
    });
}
