#include "firmwareimage.h"
#include "testregistry.h"

#include <QTest>

Q_DECLARE_METATYPE(FirmwareImageError)

namespace {

void putLittleEndian(QByteArray &bytes, int at, quint32 v, int size)
{
    for (int i = 0; i < size; ++i)
        bytes[at + i] = char((v >> (8 * i)) & 0xFF);
}

// A well-formed image of bodySize bytes.
QByteArray image(int bodySize)
{
    QByteArray header(64, '\0');
    for (int i = 0; i < 54; ++i)
        header[i] = char(i * 7);
    QByteArray body(bodySize, '\0');
    quint32 bodySum = 0;
    for (int i = 0; i < bodySize; ++i) {
        body[i] = char(i * 31 + 5);
        bodySum += quint8(body.at(i));
    }
    quint32 headerSum = 0;
    for (int i = 0; i < 54; ++i)
        headerSum += quint8(header.at(i));
    putLittleEndian(header, 54, headerSum & 0xFFFF, 2);
    putLittleEndian(header, 56, quint32(bodySize), 4);
    putLittleEndian(header, 60, bodySum, 4);
    return header + body;
}

} // namespace

// The header checks of a firmware image before the update dialog opens.
class TestFirmwareImage : public QObject
{
    Q_OBJECT
private slots:
    void checks_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("rz60");
        QTest::addColumn<FirmwareImageError>("error");
        QTest::newRow("900000 body bytes") << image(900000) << false << FirmwareImageError::None;
        QTest::newRow("900001 on RZ30") << image(900001) << false << FirmwareImageError::TooLarge;
        QTest::newRow("900001 on RZ60") << image(900001) << true << FirmwareImageError::None;
        QByteArray cut = image(100);
        cut.chop(1);
        QTest::newRow("body shorter than its length")
            << cut << false << FirmwareImageError::LengthError;
        QByteArray head = image(100);
        head[3] = char(head.at(3) + 1);
        QTest::newRow("header checksum") << head << false << FirmwareImageError::HeadCheckError;
        QByteArray data = image(100);
        data[70] = char(data.at(70) + 1);
        QTest::newRow("body checksum") << data << false << FirmwareImageError::DataCheckError;
        QTest::newRow("short file, zero length")
            << QByteArray(20, '\0') << false << FirmwareImageError::None;
        QByteArray shortLength(60, '\0');
        shortLength[56] = 1;
        QTest::newRow("short file with a length")
            << shortLength << false << FirmwareImageError::LengthError;
        QTest::newRow("empty file") << QByteArray() << false << FirmwareImageError::None;
    }
    void checks()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, rz60);
        QFETCH(FirmwareImageError, error);
        FirmwareImage parsed;
        QCOMPARE(checkFirmwareImage(file, rz60, parsed), error);
        QCOMPARE(parsed.header.size(), 64);
        QCOMPARE(parsed.header.left(qMin(64, file.size())), file.left(64));
        QCOMPARE(parsed.body, file.mid(64));
    }

    void texts()
    {
        QVERIFY(firmwareImageErrorText(FirmwareImageError::None).isEmpty());
        QCOMPARE(firmwareImageErrorText(FirmwareImageError::TooLarge),
                 QStringLiteral("ROM size greater than 900K !"));
    }
};

TV_TEST_CLASS(TestFirmwareImage)
#include "tst_firmwareimage.moc"
