// The helpers of the module configuration libraries: the XML loader with its errors and
// queries, the shipped QV35 expansion descriptions, and the frame helpers.
#include "commtaskutils.h"
#include "xmlutils.h"

#include "temphome.h"
#include "testregistry.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>
#include <stdexcept>

namespace {

// Runs f and gives the text of the std::exception it throws, or a null string when it returns
// normally, so a call that wrongly succeeds fails the comparison with an expected message.
// Exceptions of other types pass through.
QString errorOf(const std::function<void()> &f)
{
    try {
        f();
    } catch (const std::exception &e) {
        return QString::fromStdString(e.what());
    }
    return QString();
}

// Replaces the content of an existing file and is false when it can't be opened or is written
// short. The QFile closes on return, so the bytes are flushed before a loader opens the same path.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace

class TestXmlUtils : public QObject
{
    Q_OBJECT
private slots:
    void loadErrors_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("prefix");
        // Empty content marks the row whose file is not created; loadErrors skips the writing for
        // it.
        QTest::newRow("missing file") << QByteArray() << "open failed: ";
        QTest::newRow("not well-formed")
            << QByteArray("<profile><slot></profile>") << "parse failed: ";
    }
    void loadErrors()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, prefix);
        QTemporaryDir dir;
        const QString path = dir.filePath("slots.xml");
        if (!content.isEmpty())
            QVERIFY(writeFile(path, content));
        // The whole message is compared: the prefix with the path right behind it, spelled as it
        // was passed in.
        QCOMPARE(errorOf([&] { commons::XmlUtils::loadXML(path.toStdString()); }), prefix + path);
    }

    void queries()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("m.xml");
        QVERIFY(writeFile(path, "<profile><module type=\"A\"><val key=\"id\">1</val>"
                                "<val key=\"id\">2</val></module><module type=\"B\"/>"
                                "<other/></profile>"));
        // The nodes below are handles into this document, so it has to outlive them.
        pugi::xml_document doc = commons::XmlUtils::loadXML(path.toStdString());
        const auto modules = commons::XmlUtils::nodes(doc, "/profile/module");
        QCOMPARE(int(modules.size()), 2);
        QCOMPARE(QString(modules.back().attribute("type").value()), QString("B"));
        // The leading dot starts the query at the given module, not at the document root. Both
        // values share the key "id" and both come back, in document order.
        const auto vals = commons::XmlUtils::nodes(modules.front(), "./val");
        QCOMPARE(int(vals.size()), 2);
        QCOMPARE(QString(vals.back().text().get()), QString("2"));
        // Attributes are not nodes: a query for them only gives nothing.
        QVERIFY(commons::XmlUtils::nodes(doc, "/profile/module/@type").empty());
        QVERIFY(commons::XmlUtils::nodes(doc, "/profile/none").empty());
        // A malformed expression throws, unlike a valid one that matches nothing, which gives an
        // empty list.
        QVERIFY_EXCEPTION_THROWN(commons::XmlUtils::nodes(doc, "/profile/["),
                                 pugi::xpath_exception);
    }

    // The shipped descriptions: eight slots with an address, nine module types with
    // their own hexadecimal type codes.
    void shippedDescriptions()
    {
        const QString folder =
            tvtest::testDataPath(QStringLiteral("../../resources/extension/QV35/"));
        pugi::xml_document slotDoc =
            commons::XmlUtils::loadXML((folder + "slots.xml").toStdString());
        QList<int> indexes;
        for (const pugi::xml_node &s : commons::XmlUtils::nodes(slotDoc, "/profile/slot")) {
            indexes << s.attribute("index").as_int();
            // Starts false for each slot, so a slot without a statusRegister value fails as well
            // as one whose address can't be read.
            bool hasRegister = false;
            for (const pugi::xml_node &v : commons::XmlUtils::nodes(s, "./val"))
                if (QString(v.attribute("key").value()) == "statusRegister") {
                    bool ok = false;
                    // The first character is dropped and the rest is read as hexadecimal, so "D10"
                    // would give 0x10. Trimming comes first, or a leading blank would be the
                    // character dropped.
                    QString(v.text().get()).trimmed().mid(1).toInt(&ok, 16);
                    hasRegister = ok;
                }
            QVERIFY(hasRegister);
        }
        // Compares the order too: the slots must stand in the file as 1 to 8 without a gap or a
        // repeat.
        QCOMPARE(indexes, QList<int>({1, 2, 3, 4, 5, 6, 7, 8}));

        pugi::xml_document modules =
            commons::XmlUtils::loadXML((folder + "modules.xml").toStdString());
        QStringList types;
        // A set, so two modules sharing a code leave one entry and the count of nine at the end
        // fails.
        QSet<int> ids;
        for (const pugi::xml_node &m : commons::XmlUtils::nodes(modules, "/profile/module")) {
            types << m.attribute("type").value();
            for (const pugi::xml_node &v : commons::XmlUtils::nodes(m, "./val"))
                if (QString(v.attribute("key").value()) == "id") {
                    bool ok = false;
                    ids << QString(v.text().get()).trimmed().toInt(&ok, 16);
                    QVERIFY(ok);
                }
        }
        QCOMPARE(types,
                 QStringList({"QV90-16DI", "QV90-16DO", "QV90-8DI8DO", "QV90-8DI8RO", "QV90-8AD",
                              "QV90-8DA", "QV90-4AD4DA", "QV90-4TM4TC", "QV90-4TM4PT"}));
        QCOMPARE(ids.size(), 9);
    }
};
TV_TEST_CLASS(TestXmlUtils)

class TestCommTaskUtils : public QObject
{
    Q_OBJECT
private slots:
    // The frame the controller takes: STX, text, ETX, the sum of text and ETX.
    void feedsumAndCheck()
    {
        auto frame = std::make_unique<qv::CommTaskFRAME_FUN>();
        frame->buf[0] = qv::CommTaskUtils::STX;
        frame->buf[1] = '5';
        // 0xFB is negative where char is signed, so it shows whether encoding keeps to the low
        // eight bits: it must become the two characters FB.
        char payload[] = {char(0x02), char(0x00), char(0x01), char(0xFB)};
        // Four bytes from payload offset 0 become eight hexadecimal characters in buf from offset
        // 2, behind STX and the '5'. The result counts characters.
        const int n = qv::CommTaskUtils::encode_d2a(frame->buf, 2, payload, 0, 4);
        QCOMPARE(n, 8);
        // dataLen counts STX and the '5' as well, here 10. feedsum appends ETX and two sum
        // characters, which makes frameLen 13.
        frame->dataLen = n + 2;
        qv::CommTaskUtils::feedsum(*frame);
        QCOMPARE(frame->frameLen, 13);
        // The characters 5020001FB add up to 480, and ETX makes 483, or 0x1E3; the low byte gives
        // E3. STX is left out of the sum. The literal is split because a hexadecimal escape would
        // otherwise swallow the digit after it.
        QCOMPARE(QByteArray(frame->buf, frame->frameLen), QByteArray("\x02"
                                                                     "5020001FB\x03"
                                                                     "E3"));
        QVERIFY(qv::CommTaskUtils::returnValueCheckSumming(frame->buf, frame->frameLen));
        char decoded[8] = {};
        QCOMPARE(qv::CommTaskUtils::decode_a2d(decoded, 0, frame->buf, 2, 8), 4);
        QCOMPARE(QByteArray(decoded, 4), QByteArray(payload, 4));
    }

    void replyCheck_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("valid");
        // 0x30 + 0x31 + 0x03 = 0x64.
        QTest::newRow("data") << QByteArray("\x02"
                                            "01\x03"
                                            "64")
                              << true;
        // 0x46 + 0x46 + 0x03 = 0x8F; the check has to accept the sum in either case of letters.
        QTest::newRow("lower-case sum") << QByteArray("\x02"
                                                      "FF\x03"
                                                      "8f")
                                        << true;
        QTest::newRow("wrong sum") << QByteArray("\x02"
                                                 "01\x03"
                                                 "65")
                                   << false;
        // A lone ACK counts as a good reply without any sum, and a lone NAK as a bad one.
        QTest::newRow("ack") << QByteArray("\x06") << true;
        QTest::newRow("nak") << QByteArray("\x15") << false;
        QTest::newRow("sum cut off") << QByteArray("\x02"
                                                   "01\x03"
                                                   "6")
                                     << false;
        QTest::newRow("no etx") << QByteArray("\x02"
                                              "0101")
                                << false;
        // Nothing has arrived: the check must look at the length before the first byte.
        QTest::newRow("empty") << QByteArray() << false;
    }
    void replyCheck()
    {
        QFETCH(QByteArray, reply);
        QFETCH(bool, valid);
        QCOMPARE(qv::CommTaskUtils::returnValueCheckSumming(reply.data(), reply.size()), valid);
    }

    void decodeRefusesNonHex()
    {
        // The first digit is good and the second is not, so both halves of a pair have to be
        // checked. The length passed is 2, which leaves out the terminating zero.
        char text[] = "0G";
        char out[2] = {};
        QCOMPARE(qv::CommTaskUtils::decode_a2d(out, 0, text, 0, 2), -1);
        QCOMPARE(qv::CommTaskUtils::d2a_(13), 'D');
    }
};
TV_TEST_CLASS(TestCommTaskUtils)

#include "tst_helpers.moc"
