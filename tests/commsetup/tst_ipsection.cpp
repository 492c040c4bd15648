// The Ethernet port settings' section file: written and read back, with and without the
// project password, and refused when foreign, damaged or of another password.
#include "ethernetconfigdlg.h"
#include "ipsettings.h"
#include "project.h"
#include "scriptedinteraction.h"
#include "testregistry.h"

#include <QDataStream>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Checks writeIpSection and readIpSection through the file EthernetConfig.syc in a temporary
// folder. The file is either written by the code under test or, for the refusals, built by hand
// with QDataStream or from raw bytes. A refused read must return false and leave the caller's list
// alone, which shows because the list holds "kept" beforehand. The last test takes the same path
// through EthernetConfigDlg and the password of the project instance.
class TestIpSection : public QObject
{
    Q_OBJECT

    static QByteArray bytesOf(const QString &path)
    {
        // A file that cannot be opened gives an empty array, so the caller's comparison fails on
        // it.
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static void writeBytes(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        // QVERIFY leaves the function it stands in with a plain return, which is why this helper
        // returns void.
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

private slots:
    void roundTrip_data()
    {
        QTest::addColumn<QString>("writtenWith");
        QTest::addColumn<QString>("readWith");
        QTest::addColumn<bool>("read");
        QTest::newRow("no password") << ""
                                     << "" << true;
        QTest::newRow("same password") << "abc"
                                       << "abc" << true;
        QTest::newRow("other password") << "abc"
                                        << "xyz" << false;
    }
    void roundTrip()
    {
        QFETCH(QString, writtenWith);
        QFETCH(QString, readWith);
        QTemporaryDir dir;
        const QStringList settings{"10.0.0.5", "255.255.255.0", "10.0.0.1"};
        QVERIFY(tvcomm::writeIpSection(dir.path(), writtenWith, settings));
        const QByteArray bytes = bytesOf(dir.filePath("EthernetConfig.syc"));
        // Compared as raw bytes in the rows with a password too: the magic stays readable at the
        // start of the file and is stored high byte first.
        QCOMPARE(bytes.left(4), QByteArray::fromHex("aca12385"));
        // A value that no section contains, so a read that touched the list before failing would
        // be noticed.
        QStringList back{"kept"};
        QTEST(tvcomm::readIpSection(dir.path(), readWith, back), "read");
        QFETCH(bool, read);
        QCOMPARE(back, read ? settings : QStringList{"kept"});
    }

    // Layout of the file: magic, then the tag and the three texts.
    void layout()
    {
        QTemporaryDir dir;
        QVERIFY(tvcomm::writeIpSection(dir.path(), QString(), {"1.2.3.4", "255.0.0.0", ""}));
        QDataStream in(bytesOf(dir.filePath("EthernetConfig.syc")));
        qint32 magic = 0;
        QString tag, ip, mask, gateway;
        in >> magic >> tag >> ip >> mask >> gateway;
        QCOMPARE(in.status(), QDataStream::Ok);
        // Nothing may follow the gateway, not even when it is empty as here.
        QVERIFY(in.atEnd());
        // 0xACA12385 is above the largest qint32, so the value read is negative until it is cast
        // back.
        QCOMPARE(quint32(magic), 0xACA12385u);
        QCOMPARE(QStringList({tag, ip, mask, gateway}),
                 QStringList({"Ip Address", "1.2.3.4", "255.0.0.0", ""}));
    }

    void refused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // The samples are built in inner blocks, so that each stream is gone before its bytes are
        // used.
        QByteArray foreignTag;
        {
            QDataStream out(&foreignTag, QIODevice::WriteOnly);
            // The tag alone is foreign: the magic is right and the three texts are complete.
            out << qint32(0xACA12385u) << QString("Module Config") << QString("1.2.3.4")
                << QString("255.0.0.0") << QString("1.2.3.1");
        }
        QByteArray cut;
        {
            QDataStream out(&cut, QIODevice::WriteOnly);
            // Ends after the first of the three texts.
            out << qint32(0xACA12385u) << QString("Ip Address") << QString("1.2.3.4");
        }
        QByteArray huge;
        {
            QDataStream out(&huge, QIODevice::WriteOnly);
            // The number stands where the length of the next text belongs. It announces 2147483632
            // bytes and none follow, so the reader has to fail at the end of the data.
            out << qint32(0xACA12385u) << QString("Ip Address") << quint32(0x7FFFFFF0);
        }
        QTest::newRow("other tag") << foreignTag;
        QTest::newRow("cut short") << cut;
        QTest::newRow("length past the end") << huge;
        QTest::newRow("wrong magic") << QByteArray::fromHex("0102030400000000");
        QTest::newRow("empty") << QByteArray();
    }
    void refused()
    {
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        writeBytes(dir.filePath("EthernetConfig.syc"), bytes);
        QStringList back{"kept"};
        QVERIFY(!tvcomm::readIpSection(dir.path(), QString(), back));
        QCOMPARE(back, QStringList{"kept"});
    }

    // The dialog writes its stored settings with the project's password; without a
    // project folder there is nothing to read.
    void dialogWritesItsSettings()
    {
        tvtest::ScriptedInteraction ui;
        project::createInstance();
        project::instance()->setPassword(QStringLiteral("pw"));
        {
            // The inner block destroys the dialog before the project instance is destroyed below.
            EthernetConfigDlg dlg(QStringLiteral("IP Config"), nullptr);
            QTemporaryDir dir;
            QVERIFY(dlg.saveSectionFile(dir.path()));
            QStringList back;
            // The empty password has to fail here; otherwise the successful read with "pw" would
            // not prove that the project's password was used.
            QVERIFY(!tvcomm::readIpSection(dir.path(), QString(), back));
            QVERIFY(tvcomm::readIpSection(dir.path(), QStringLiteral("pw"), back));
            QCOMPARE(back, dlg.ipSettings());
            QVERIFY(!dlg.loadSectionFile());
        }
        project::destroyInstance();
    }
};

TV_TEST_CLASS(TestIpSection)
#include "tst_ipsection.moc"
