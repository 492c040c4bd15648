/*
 * Runs checkFirmwareImage() over images built by firmwareImage(), some left intact and some
 * damaged in one place, so that each damaged row can fail for one reason. The table in
 * checks_data() feeds checks(), which compares the error and also the header and body split, on
 * failing rows too. The error texts are checked separately.
 */
#include "firmwarefixture.h"
#include "firmwareimage.h"
#include "testregistry.h"

#include <QTest>

Q_DECLARE_METATYPE(FirmwareImageError)

using plctest::firmwareImage;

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
        QTest::newRow("900000 body bytes")
            << firmwareImage(900000) << false << FirmwareImageError::None;
        QTest::newRow("900001 on RZ30")
            << firmwareImage(900001) << false << FirmwareImageError::TooLarge;
        QTest::newRow("900001 on RZ60")
            << firmwareImage(900001) << true << FirmwareImageError::None;
        // The length field still says 100 while 99 body bytes are left.
        QByteArray cut = firmwareImage(100);
        cut.chop(1);
        QTest::newRow("body shorter than its length")
            << cut << false << FirmwareImageError::LengthError;
        // Byte 3 lies in the 54 bytes that the header checksum sums up; length and body stay
        // right.
        QByteArray head = firmwareImage(100);
        head[3] = char(head.at(3) + 1);
        QTest::newRow("header checksum") << head << false << FirmwareImageError::HeadCheckError;
        // Offset 70 is body byte 6, which goes from 191 to 192. The header and its checksum are
        // unaffected.
        QByteArray data = firmwareImage(100);
        data[70] = char(data.at(70) + 1);
        QTest::newRow("body checksum") << data << false << FirmwareImageError::DataCheckError;
        QTest::newRow("short file, zero length")
            << QByteArray(20, '\0') << false << FirmwareImageError::None;
        // Byte 56 is the low byte of the length, so this file announces one body byte but ends
        // before the 64-byte header does.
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
        // The parsed header has 64 bytes even for an empty file, so only the bytes the file really
        // has are compared.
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
