// The download images: the files a download hands to the protocol library, written into
// one folder just before the download starts. The PLC Write dialog decides which parts go
// and calls these writers; each image is replaced whole through a save file.
#pragma once

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

struct ModbusRtuItem;
struct ModbusInfo;

class MenuPLCWriteImages
{
    // The texts belong to the PLC Write dialog, which these writers serve.
    Q_DECLARE_TR_FUNCTIONS(MenuPLCWriteDialog)
public:
    // One axis record as the axis configuration keeps it: 24 values in this order.
    struct AxisRecord
    {
        qint32 ints1[2] = {};
        float value = 0;
        qint32 ints2[8] = {};
        bool flags[7] = {};
        qint32 ints3[5] = {};
        bool lastFlag = false;
    };
    // One module record: a first value and up to eight values.
    struct ModuleRecord
    {
        qint32 first = 0;
        QList<qint32> values;
    };
    // One data-block record: device name, register range and its values.
    struct DataBlockRecord
    {
        QString device;
        qint32 first = 0;
        qint32 last = 0;
        QList<qint16> values;
    };

    explicit MenuPLCWriteImages(const QString &folder);

    QString imagePath(const QString &fileName) const;
    // The path handed to the controller model object with the write pattern.
    QString machineCodePath() const { return imagePath(QStringLiteral("MachineCode.tmp")); }

    // Each writer returns false, with the reason in lastError(), when its image could not
    // be written; the old file then stays as it was.
    // The compiled program list (one entry per line, "Extension_n" block markers) through
    // the current model's machine-code generator.
    bool writeProgramImage(const QStringList &program);

    // Why the position-instruction gates refused a program: the mnemonic, and whether
    // the warning names the connected firmware version.
    struct GateRefusal
    {
        QString mnemonic;
        bool withVersion = true;
    };
    enum class ProgramImage { Built, Refused, Failed };
    // The program image's values in order, for the file and the export stream alike.
    // Older firmware folds short ZRN/DZRN entries with their two SD8 moves into the long
    // form in program itself; newer firmware and QV controllers expand the long form.
    // Nothing is produced unless every entry encodes.
    ProgramImage buildProgramImage(QStringList &program, QStringList &texts, int &size,
                                   GateRefusal *refusal);
    // The program size the download of program sends, counted as the write counts it:
    // from an empty constant pool, which is left empty. False when an entry does not
    // encode or a position gate refuses it.
    static bool programSize(const QStringList &program, int &size);
    // Writes texts (as buildProgramImage gave them) to "MachineCode.tmp"; size becomes the
    // program size.
    bool writeProgramTexts(const QStringList &texts, int size);
    // The warning a refusal shows: the mnemonic, the model, the version where it counts.
    static QString gateWarning(const GateRefusal &refusal);
    // Leaves "MachineCode.tmp" empty, as after a refused program.
    void clearProgramImage();
    // The position-instruction gates of the current controller: the folding (older
    // firmware) or, with expand, the expansion (newer firmware, QV controllers).
    static bool applyPositionGates(QStringList &program, bool expand, GateRefusal *refusal);
    // Bytes (RZ50 series) or steps (other models) of the program last written.
    int programSize() const { return m_programSize; }
    bool writeParameterImage();
    // Texts of the annotation list, as the generator builds them.
    bool writeAnnotationImage(const QStringList &annotations);
    // The serial settings of the controller model object, the parts pattern selects.
    bool writeComImage(quint32 pattern);
    // The Ethernet settings; connectPort 0 (not read), 1 or 2.
    bool writeEthernetImage(quint32 pattern, int connectPort);
    // Per cam table eight property texts, its key nodes (eight texts each) and its
    // tappets (five texts each).
    struct CamTable
    {
        QStringList properties;
        QList<QStringList> nodes;
        QList<QStringList> tappets;
    };
    bool writeCamImage(const QList<CamTable> &tables);
    bool writeAxisImage(const QList<AxisRecord> &records);
    bool writeModuleImage(const QList<ModuleRecord> &records);
    bool writeDataBlockImage(const QList<DataBlockRecord> &records);

    QString lastError() const { return m_lastError; }

    // Position instructions across firmware generations. Old firmware takes the zero
    // return as one "ZRN_OLD" line; newer firmware (and the QV controllers) as the two
    // speed moves into SD8 and the plain "ZRN". Folding rewrites the list in place; on a
    // line it cannot fold it returns that line's mnemonic in refused, with numbersOnly
    // set when only the SD8 numbers disagree.
    static bool foldPositionLines(QStringList &program, QString &refused, bool &numbersOnly);
    // The lines an old-form entry stands for; empty when the entry is malformed.
    static QStringList expandPositionLine(const QString &entry);

    // A generator word as the images carry it: four upper-case digits, low byte first.
    static QString wordText(const QString &generatorWord);
    // The eight texts of a Modbus row (communication mode and function as codes).
    static QStringList modbusRowTexts(const ModbusRtuItem &row);
    static QStringList modbusRowTexts(const ModbusInfo &row);

private:
    template <typename WriteFn>
    bool save(const QString &fileName, WriteFn write);

    QString m_folder;
    QString m_lastError;
    int m_programSize = 0;
};
