// What the classic encoder writes, the upload decoder reads back to the same line.
#include "mctestutil.h"
#include "programread.h"
#include "testregistry.h"

#include <QTest>

namespace {

enum Form { OneWord, Contact, Applied16, Applied32, TwoWordBit };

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
    }
    if (r.m_wordIndex != r.m_programWords.size())
        return text + QStringLiteral(" (consumed %1 of %2 words)")
                          .arg(r.m_wordIndex)
                          .arg(r.m_programWords.size());
    return text;
}

} // namespace

class UploadDecodeTest : public QObject
{
    Q_OBJECT
private slots:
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
        }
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
