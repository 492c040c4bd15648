// Damaged and hostile XML fed to every EtherCAT reader: a clear failure, never a
// crash or a hang. Fixed seed, bounded iterations.
#include "driverconfigreader.h"
#include "ecatstate.h"
#include "ecattestutil.h"
#include "enireader.h"
#include "eniwriter.h"
#include "temphome.h"
#include "testregistry.h"

#include <QBuffer>
#include <QRandomGenerator>
#include <QTest>

namespace {

// Selects the branch runReader takes. The data-driven test stores these values as int in its table
// and casts them back, so the numbers themselves carry no meaning.
enum class Reader { Esi, EsiOneDevice, Eni, Driver };

// The smallest complete input used for the driver reader: the stated SlaveCount of 2 agrees with
// the two Slave elements, so a failure in a damaged copy comes from the damage.
const QByteArray kDriverDoc =
    "<?xml version=\"1.0\"?><DriverConfig><Config><Master><SlaveCount>2</SlaveCount>"
    "</Master><Slave><Info><Name>A</Name><PhysAddr>1</PhysAddr></Info></Slave>"
    "<Slave><Info><Name>B</Name><VendorId>#x2</VendorId></Info></Slave></Config>"
    "</DriverConfig>";

// Feeds one document to one reader and returns the reader's own success flag. A crash or a hang is
// not caught here; it stops the whole test program. The scratch path matters only for the Eni
// branch.
bool runReader(Reader kind, const QByteArray &doc, const QString &scratch)
{
    switch (kind) {
    case Reader::Esi: {
        EtherCATInfo info;
        return ecattest::readEsi(doc, info);
    }
    case Reader::EsiOneDevice: {
        EtherCATInfo info;
        return ecattest::readEsi(
            doc, info, 1, esiInfo_s{"", "SD-100", "#x00001234", "#x00000A1B", "#x00010002", ""});
    }
    case Reader::Eni: {
        // EniReader takes a path, so the bytes go through a file. A failed write has to abort:
        // otherwise the read could return false for that reason and pass as a correct refusal.
        if (!ecattest::writeFile(scratch, doc))
            qFatal("cannot write scratch file");
        EtherCATInfo_RENI eni;
        return EniReader().read(scratch, eni);
    }
    case Reader::Driver: {
        // QBuffer wants a pointer to a non-const array, hence the copy, which must live as long as
        // the buffer.
        QByteArray data = doc;
        QBuffer buffer(&data);
        buffer.open(QIODevice::ReadOnly);
        return DriverConfigReader().read(&buffer);
    }
    }
    // Reached only by a value outside the enumerators, which counts as a failed read.
    return false;
}

// Returns a damaged copy; doc is taken by value, so the sample stays intact for the next round.
// The generator comes by reference and moves on with each draw, so successive calls differ while a
// fixed seed still repeats the whole series.
QByteArray mutate(QByteArray doc, QRandomGenerator &rng)
{
    // Fragments that upset a parser in different ways: stray or unclosed markup, an unknown
    // entity, a repeated attribute, bytes that are not UTF-8. The zero byte needs the count
    // constructor, because a plain literal would end at it and insert nothing.
    static const QByteArray pieces[] = {"<",
                                        "</Device>",
                                        "<Entry>",
                                        "&#0;",
                                        "]]>",
                                        "<![CDATA[",
                                        QByteArray(1, '\0'),
                                        "&undefined;",
                                        "<Slave>",
                                        "\"",
                                        "<Name LcId=\"1033\">",
                                        "</",
                                        "<?x?>",
                                        "\xff\xfe",
                                        "<a b='1' b='2'/>"};
    const int edits = 1 + int(rng.bounded(4));
    // One to four edits. The size is read again in each round since edits change it, and an
    // emptied document ends the loop because no valid position is left.
    for (int e = 0; e < edits && !doc.isEmpty(); ++e) {
        const int at = int(rng.bounded(doc.size()));
        switch (rng.bounded(4)) {
        // The drawn byte can equal the old one, so an edit may change nothing.
        case 0: doc[at] = char(rng.bounded(256)); break;
        case 1: doc.insert(at, pieces[rng.bounded(int(sizeof pieces / sizeof pieces[0]))]); break;
        // Removes 1 to 40 bytes; QByteArray::remove stops at the end when fewer are left.
        case 2: doc.remove(at, 1 + int(rng.bounded(40))); break;
        default: {
            // Copies a stretch to a random place. With 500 bytes and at = 450 the bound is
            // min(200, 50) = 50, so len is 1 to 50 and stays inside the document; at is below the
            // size, so the bound is at least 1.
            const int len = 1 + int(rng.bounded(qMin(200, doc.size() - at)));
            doc.insert(int(rng.bounded(doc.size())), doc.mid(at, len));
            break;
        }
        }
    }
    return doc;
}

struct Sample
{
    Reader kind;
    QByteArray doc;
    QByteArray closing; // the end tag where reading stops: a cut before it must fail
};

// Produces the ENI sample with the program's own writer, which works from the global slave list.
// The state is reset before, so that no earlier slave gets into the file, and after, so that these
// two do not reach a later test.
QByteArray writtenEni(const QString &path)
{
    tv::ecat::resetEditingState();
    ecatSlaveList.append(ecattest::slaveFromFixture("simple_drive.xml", "SD-100", 1001));
    EtherCATInfo coupler = ecattest::slaveFromFixture("modular.xml", "MC-300", 1002);
    coupler.expertMode = 1;
    coupler.moduleAssignments = {{"16 digital inputs", "DI16"}};
    ecatSlaveList.append(coupler);
    // Has to agree with the two slaves appended above.
    ecatSlaveCount = 2;
    EniWriter().writeAll(path);
    tv::ecat::resetEditingState();
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

} // namespace

// Takes documents that read correctly, damages them by cutting, random edits or extreme structure,
// and passes each to runReader. What has to hold is that the reader returns, and for input that
// cannot be valid, that it returns false. Each random test owns a generator with a fixed seed, so
// a failing case comes back when the test is run alone.
class TestXmlRobustness : public QObject
{
    Q_OBJECT
private:
    tvtest::TempHome *m_home = nullptr;
    QString scratch() const { return m_home->path("scratch.xml"); }

    // Builds the documents afresh on each call, which also rewrites eni.xml and resets the editing
    // state. It needs m_home, so it works only between init and cleanup.
    QList<Sample> samples()
    {
        const QByteArray eni = writtenEni(m_home->path("eni.xml"));
        return {{Reader::Esi, ecattest::fixture("simple_drive.xml"), "</EtherCATInfo>"},
                {Reader::Esi, ecattest::fixture("modular.xml"), "</EtherCATInfo>"},
                {Reader::Esi, ecattest::fixture("arrays.xml"), "</EtherCATInfo>"},
                {Reader::EsiOneDevice, ecattest::fixture("simple_drive.xml"), "</Descriptions>"},
                {Reader::Eni, eni, "</Config>"},
                {Reader::Driver, kDriverDoc, "</DriverConfig>"}};
    }

private slots:
    void init() { m_home = new tvtest::TempHome; }
    void cleanup()
    {
        delete m_home;
        m_home = nullptr;
        // The driver slave list is global; emptying it keeps entries from one test out of the
        // next.
        driverSlaves.clear();
    }

    // Guards the other tests: a sample that did not read even when intact would make every
    // truncation look correctly refused.
    void intactSamplesRead()
    {
        for (const Sample &s : samples())
            QVERIFY(runReader(s.kind, s.doc, scratch()));
    }

    void truncatedInputFails()
    {
        QRandomGenerator rng(0x5eed1);
        for (const Sample &s : samples()) {
            const int end = s.doc.lastIndexOf(s.closing);
            QVERIFY(end > 0);
            for (int i = 0; i < 120; ++i) {
                // The first 20 rounds cut at lengths 0 to 19, covering the empty document and a
                // broken prolog; the other 100 cut anywhere below end. The closing tag is
                // therefore always missing and the read must fail.
                const int cut = i < 20 ? i : int(rng.bounded(end));
                QVERIFY2(!runReader(s.kind, s.doc.left(cut), scratch()),
                         qPrintable(QString::number(cut)));
            }
        }
    }

    void mutatedInputNeverCrashes()
    {
        QRandomGenerator rng(0x5eed2);
        int failures = 0;
        int runs = 0;
        for (const Sample &s : samples()) {
            for (int i = 0; i < 250; ++i) {
                // A single result proves nothing, since an edit may only alter some text and leave
                // the document valid. The failures are counted instead: six samples of 250 rounds
                // make 1500 runs, and more than 500 must fail.
                failures += runReader(s.kind, mutate(s.doc, rng), scratch()) ? 0 : 1;
                ++runs;
            }
        }
        // Most edits break the document; the readers must have noticed.
        QVERIFY2(failures > runs / 3,
                 qPrintable(QString("%1 of %2 failed").arg(failures).arg(runs)));
    }

    void randomBytes()
    {
        QRandomGenerator rng(0x5eed3);
        for (int i = 0; i < 200; ++i) {
            // The length is 0 to 1999, so an empty document can occur; the loop below fills every
            // byte before use.
            QByteArray doc(int(rng.bounded(2000)), Qt::Uninitialized);
            for (char &c : doc)
                c = char(rng.bounded(256));
            // Every second document starts with valid open tags, so that the garbage is met inside
            // an element and not only at the very start.
            if (i % 2)
                doc.prepend("<EtherCATInfo><Vendor>");
            for (Reader kind : {Reader::Esi, Reader::Eni, Reader::Driver})
                QVERIFY(!runReader(kind, doc, scratch()));
        }
    }

    void hostileStructures_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QByteArray>("doc");
        QByteArray deep;
        for (int i = 0; i < 50000; ++i)
            deep += "<a>";
        // Each entity repeats the one before ten times: a is 10 characters, b 100, and so on up to
        // g with 10,000,000. A few hundred bytes of input would thus grow to ten million
        // characters if expanded.
        const QByteArray bomb = "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY a \"aaaaaaaaaa\">"
                                "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\"><!ENTITY c "
                                "\"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">"
                                "<!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\"><!ENTITY e "
                                "\"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\">"
                                "<!ENTITY f \"&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;\"><!ENTITY g "
                                "\"&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;\">]>";
        QByteArray modes;
        QByteArray slaves;
        for (int i = 0; i < 66000; ++i) {
            modes += "<OpMode/>";
            slaves += "<Slave/>";
        }
        const int esi = int(Reader::Esi);
        const int eni = int(Reader::Eni);
        const int driver = int(Reader::Driver);
        // The 50,000 tags are never closed, so failure is the only right answer; the point is that
        // the reader gets there without using up the stack.
        QTest::newRow("esi deep nesting")
            << esi << QByteArray("<EtherCATInfo><Descriptions><Devices><Device>" + deep);
        QTest::newRow("esi entity expansion")
            << esi
            << QByteArray(bomb + "<EtherCATInfo><Vendor><Id>&g;</Id></Vendor></EtherCATInfo>");
        // This document is well formed, so the refusal must come from the reader and not from the
        // XML syntax.
        QTest::newRow("esi too many operation modes")
            << esi
            << QByteArray("<EtherCATInfo><Descriptions><Devices><Device><Type>D</Type><Dc>" +
                          modes + "</Dc></Device></Devices></Descriptions></EtherCATInfo>");
        QTest::newRow("eni deep nesting")
            << eni << QByteArray("<EtherCATConfig><Config><Slave><Info>" + deep);
        QTest::newRow("eni entity expansion")
            << eni
            << QByteArray(bomb + "<EtherCATConfig><Config><Master><MailboxStates><UID>&g;</UID></"
                                 "MailboxStates></Master></Config></EtherCATConfig>");
        QTest::newRow("eni too many slaves")
            << eni
            << QByteArray("<EtherCATConfig><Config>" + slaves + "</Config></EtherCATConfig>");
        QTest::newRow("driver deep nesting")
            << driver << QByteArray("<DriverConfig><Config>" + deep);
        // replace changes slaves in place, so this row must stay behind the eni row, which uses
        // the bare elements.
        QTest::newRow("driver too many slaves")
            << driver
            << QByteArray("<DriverConfig><Config>" +
                          slaves.replace("<Slave/>", "<Slave><Info/></Slave>") +
                          "</Config></DriverConfig>");
    }
    void hostileStructures()
    {
        QFETCH(int, kind);
        QFETCH(QByteArray, doc);
        QVERIFY(!runReader(Reader(kind), doc, scratch()));
    }
};
TV_TEST_CLASS(TestXmlRobustness)

#include "tst_xmlrobustness.moc"
