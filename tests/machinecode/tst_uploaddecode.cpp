// What the classic encoder writes, the upload decoder reads back to the same line.
#include "insmodule.h"
#include "instructiondefinition.h"
#include "machinecodedecoder.h"
#include "mctestutil.h"
#include "programread.h"
#include "testregistry.h"

#include <QDataStream>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

enum Form { OneWord, Contact, Applied16, Applied32, TwoWordBit, Listing };

// Decodes the encoder's words with the reader the instruction's kind calls for.
QString decodeBack(const QString &words, Form form, const QString &mnemonic, int operands)
{
    programRead r;
    for (const QString &w : words.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        r.m_programWords.append(quint16(w.toUInt(nullptr, 16)));
    r.m_wordIndex = 0;
    QString text;
    if (r.m_programWords.isEmpty())
        return QStringLiteral("no words");
    if (form == Listing) { // the whole decoder over the words and an END
        r.setPlcType(specificPLC::instance()->getModel());
        programCommunication::m_plcVersion = QStringLiteral("v1.40");
        r.m_programWords.append(0x000F);
        const QStringList lines = r.decodeProgram();
        programCommunication::m_plcVersion.clear();
        return lines.size() == 2 && lines.last() == QLatin1String("END")
                   ? lines.first()
                   : lines.join(QStringLiteral(" | "));
    }
    switch (form) {
    case OneWord:
        if (!r.oneWordInstruction(r.m_programWords.at(0), text))
            return QStringLiteral("not a one-word instruction");
        break;
    case Contact:
        if (!r.doubleWordIns(mnemonic, text, r.m_programWords.at(0)))
            return QStringLiteral("no operand");
        ++r.m_wordIndex;
        break;
    case TwoWordBit: // SET and RST of S and special relays: instruction word, then the bit
        r.calculateIns_double(mnemonic, text);
        ++r.m_wordIndex;
        break;
    case Applied16:
        r.ins16Bit(mnemonic, operands, text);
        ++r.m_wordIndex;
        break;
    case Applied32:
        r.ins32Bit(mnemonic, operands, text);
        ++r.m_wordIndex;
        break;
    case Listing: break;
    }
    if (r.m_wordIndex != r.m_programWords.size())
        return text + QStringLiteral(" (consumed %1 of %2 words)")
                          .arg(r.m_wordIndex)
                          .arg(r.m_programWords.size());
    return text;
}

// Sample operands of each device letter, as the decoder writes them, in the order tried.
QStringList samplesOf(const QString &device)
{
    static const QHash<QString, QStringList> more{
        {"X", {"K4X0", "K1X0"}},
        {"Y", {"K4Y0", "K1Y0"}},
        {"M", {"K4M0", "K1M0"}},
        {"Str", {"ABCDEFGH", "\"ABCDEFGH\""}},
    };
    static const QHash<QString, QString> samples{
        {"D", "D10"},    {"SD", "SD8001"},     {"R", "R10"},     {"C", "C5"},
        {"T", "T5"},     {"V", "V1"},          {"Z", "Z1"},      {"K", "K5"},
        {"H", "H1f"},    {"E", "E1.5"},        {"X", "X1"},      {"Y", "Y1"},
        {"M", "M100"},   {"S", "S10"},         {"SM", "SM8002"}, {"P", "P3"},
        {"I", "I1"},     {"KnX", "K4X0"},      {"KnY", "K4Y0"},  {"KnM", "K4M0"},
        {"KnS", "K4S0"}, {"KnSM", "K4SM8000"}, {"D.b", "D10.3"}, {"SD.b", "SD8001.3"},
    };
    QStringList out;
    if (samples.contains(device))
        out << samples.value(device);
    return out + more.value(device);
}

// The applied instructions of the loaded catalogue, each with sample operands the line
// check takes, encoded by the classic encoder and decoded back by the upload decoder;
// the mismatches, one text each.
QStringList catalogueMismatches(int *checked, bool qvController)
{
    QStringList failures;
    *checked = 0;
    for (const instructionDefinition *def : insModule::instance()->definitions()) {
        const QString mnemonic = def->mnemonic();
        // A library call and the step transition are no applied instructions: the
        // transition is written as the END word.
        if (!def->isAvailable() || def->isBasicInstruction() || mnemonic == QLatin1String("LIB") ||
            mnemonic == QLatin1String("TRAN"))
            continue;
        // The old home return shares its code with the new one; the firmware decides.
        const bool oldHomeReturn = mnemonic.endsWith(QLatin1String("ZRN_OLD"));
        if (oldHomeReturn && qvController)
            continue;
        QStringList operands;
        for (int i = 0; i < def->operandCount(); ++i)
            operands.append(QStringLiteral("????"));
        bool chosen = true;
        for (int i = 0; i < def->operandCount() && chosen; ++i) {
            QStringList devices;
            def->operandRangeList(i, devices);
            chosen = false;
            QStringList candidates;
            for (const QString &d : devices)
                candidates += samplesOf(d.trimmed());
            for (QString text : candidates) {
                QStringList trial = operands;
                trial[i] = text;
                if (def->checkOperands(trial, i, text)) {
                    operands[i] = text;
                    chosen = true;
                    break;
                }
            }
            if (!chosen)
                failures << mnemonic + QStringLiteral(": no sample operand ") + QString::number(i);
        }
        if (!chosen)
            continue;
        const QString line = (QStringList{mnemonic} + operands).join(QLatin1Char(' '));
        QStringList words;
        int steps = 0;
        QString error;
        if (!mctest::generator()->generateLine(line, words, steps, &error)) {
            failures << line + QStringLiteral(": not encoded: ") + error;
            continue;
        }
        programRead r;
        const QString model = specificPLC::instance()->getModel();
        r.setPlcType(model);
        programCommunication::m_plcVersion =
            oldHomeReturn ? (model == QLatin1String("RZ10") ? QStringLiteral("v1.05")
                                                            : QStringLiteral("v1.20"))
                          : QStringLiteral("v1.40");
        for (const QString &w : words)
            r.m_programWords.append(quint16(w.toUInt(nullptr, 16)));
        r.m_programWords.append(0x000F);
        QStringList decoded = r.decodeProgram();
        // The decoder writes two blanks after ASC; the reader of the lines takes any run
        // of blanks as one.
        if (mnemonic == QLatin1String("ASC") && !decoded.isEmpty() &&
            decoded.first().startsWith(QLatin1String("ASC  ")))
            decoded.first() = decoded.first().simplified();
        ++*checked;
        if (decoded != QStringList{line, QStringLiteral("END")})
            failures << line + QStringLiteral(" [") + words.join(QLatin1Char(' ')) +
                            QStringLiteral("] -> ") + decoded.join(QStringLiteral(" | "));
    }
    return failures;
}

} // namespace

class UploadDecodeTest : public QObject
{
    Q_OBJECT
private slots:
    // RZ50 family: the upload keeps the words; the program side's decoder turns the words
    // of the result file back into the encoder's lines.
    void rz50WordsDecodeBack()
    {
        mctest::ShippedModel shipped("RZ50");
        QVERIFY(shipped.loaded);
        const QStringList lines{"LD M100", "AND X1", "OUT Y0", "MOV D1 D10", "SET M5"};
        QStringList words;
        for (const QString &line : lines) {
            const QString w = mctest::rz50Words(line);
            QVERIFY2(!w.startsWith(QLatin1String("error")), qPrintable(w));
            words += w.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        }
        // As the controller sends them: four digits a word, low byte first, in chunks.
        QString received;
        for (const QString &w : words) {
            const QString h = w.rightJustified(4, QLatin1Char('0')).toUpper();
            received += h.mid(2, 2) + h.left(2);
        }
        QTemporaryDir dir;
        programRead r;
        r.setPlcType(QStringLiteral("RZ50"));
        r.m_uploadFile = dir.filePath(QStringLiteral("ReadMachineCode.tmp"));
        r.m_programCode = QStringList{received.left(20), received.mid(20)};
        r.m_sectionSize1 = words.size() * 2;
        r.m_requestedPattern = programRead::ReadProgram;
        QVERIFY(r.machineCode2InsRZ50());

        QFile f(r.m_uploadFile);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QDataStream in(&f);
        QString key, poolKey, pool, notesKey, notes;
        qint32 n = 0;
        in >> key >> n;
        QStringList uploaded;
        for (int i = 0; i < n; ++i) {
            QString w;
            in >> w;
            uploaded << w;
        }
        in >> poolKey >> pool >> notesKey >> notes;
        QCOMPARE(key, QString("Instruction"));
        QCOMPARE(poolKey, QString("ConstantPoolData"));
        QCOMPARE(notesKey, QString("InstructionNotes"));
        QCOMPARE(uploaded.size(), words.size());
        QStringList decoded;
        decodeMachineCode(uploaded, decoded, pool, notes);
        QCOMPARE(decoded, lines);
    }

    // Every applied instruction of the RZ10 to RZ30 and QV catalogues reads back as the
    // line the encoder was given.
    void wholeCatalogue_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("qvUid");
        QTest::newRow("RZ10") << "RZ10"
                              << "";
        QTest::newRow("RZ20") << "RZ20"
                              << "";
        QTest::newRow("RZ30") << "RZ30"
                              << "";
        QTest::newRow("QV35-32") << "RZ10"
                                 << "QV series/QV35-32";
        QTest::newRow("QV35-16") << "RZ30"
                                 << "QV series/QV35-16";
        QTest::newRow("QV30") << "RZ30"
                              << "QV series/QV30-60";
        QTest::newRow("QV20") << "RZ30"
                              << "QV series/QV20-32";
    }
    void wholeCatalogue()
    {
        QFETCH(QString, model);
        QFETCH(QString, qvUid);
        mctest::ShippedModel shipped(model.toLatin1().constData(), qvUid);
        QVERIFY(shipped.loaded);
        programCommunication::m_plcVersion = QStringLiteral("v1.40");
        programCommunication::m_oriplcInfo = qvUid.section(QLatin1Char('/'), 1);
        int checked = 0;
        const QStringList failures = catalogueMismatches(&checked, !qvUid.isEmpty());
        programCommunication::m_plcVersion.clear();
        programCommunication::m_oriplcInfo.clear();
        for (const QString &f : failures)
            qWarning("%s", qPrintable(f));
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
        QVERIFY2(checked > 150, qPrintable(QString::number(checked)));
    }
    void roundTrip_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("qvUid");
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("form");
        QTest::addColumn<QString>("mnemonic");
        QTest::addColumn<int>("operands");
        // The QV controllers are handled as the RZ model given with their UID.
        const struct
        {
            const char *model;
            const char *uid;
        } models[] = {
            {"RZ10", ""},
            {"RZ20", ""},
            {"RZ30", ""},
            {"RZ10", "QV series/QV35-32"},
            {"RZ30", "QV series/QV35-16"},
            {"RZ30", "QV series/QV30-60"},
            {"RZ30", "QV series/QV20-32"},
        };
        for (const auto &m : models) {
            const QString name =
                *m.uid ? QString::fromLatin1(m.uid).section('/', 1) : QString::fromLatin1(m.model);
            const auto row = [&](const char *line, int form, const char *mnemonic = "",
                                 int operands = 0) {
                QTest::addRow("%s %s", qPrintable(name), line)
                    << m.model << QString::fromLatin1(m.uid) << line << form << mnemonic
                    << operands;
            };
            row("LD X7", OneWord);
            row("LDI T18", OneWord);
            row("AND M768", OneWord);
            row("OUT Y22", OneWord);
            row("SET M100", OneWord);
            // The encoder writes no one-word SET of a special relay: it takes two words.
            row("SET SM8037", TwoWordBit, "SET");
            row("RST SM8037", TwoWordBit, "RST");
            row("RST Y5", OneWord);
            row("STL S10", OneWord);
            row("LBL P3", OneWord);
            row("END", OneWord);
            row("LD M2000", Contact, "LD");
            row("MOV K5 D10", Applied16, "MOV", 2);
            row("MOV K-1 D10", Applied16, "MOV", 2);
            row("MOV H1f D200", Applied16, "MOV", 2);
            row("MOV D100 D200", Applied16, "MOV", 2);
            row("MOV K4X0 D10", Applied16, "MOV", 2);
            row("MOV K2M100 D0", Applied16, "MOV", 2);
            row("MOV D100V1 D0", Applied16, "MOV", 2);
            row("MOV T5 C20", Applied16, "MOV", 2);
            row("DMOV K100000 D10", Applied32, "DMOV", 2);
            row("DMOV K-1 D200", Applied32, "DMOV", 2);
            // Float constants take up to nine digits to come back as the bits written.
            row("DEMOV E1.2345678 D10", Applied32, "DEMOV", 2);
            row("DEMOV E-10.0737705 D10", Applied32, "DEMOV", 2);
        }
        // The first and last element of every block of the contact devices, whichever
        // word form the encoder takes for it.
        for (const char *line :
             {"LD X0",    "LD X377",  "LD Y0",     "LD Y377",   "LD M0",     "LD M1535",
              "LD M1536", "LD M3583", "LD M3584",  "LD M7679",  "LD S0",     "LD S1023",
              "LD S1024", "LD S4095", "LD T0",     "LD T255",   "LD T256",   "LD T511",
              "LD C0",    "LD C255",  "LD SM8000", "LD SM8255", "LD SM8256", "LD SM8511"})
            QTest::addRow("RZ30 block edge %s", line)
                << "RZ30" << QString() << line << int(Listing) << "" << 0;
    }
    void roundTrip()
    {
        QFETCH(QString, model);
        QFETCH(QString, qvUid);
        mctest::ShippedModel shipped(model.toLatin1().constData(), qvUid);
        QVERIFY(shipped.loaded);
        QFETCH(QString, line);
        const QString words = mctest::classicWords(line);
        QVERIFY2(!words.startsWith(QLatin1String("error")), qPrintable(words));
        QFETCH(int, form);
        QFETCH(QString, mnemonic);
        QFETCH(int, operands);
        QCOMPARE(decodeBack(words, Form(form), mnemonic, operands), line);
    }
};

TV_TEST_CLASS(UploadDecodeTest)
#include "tst_uploaddecode.moc"
