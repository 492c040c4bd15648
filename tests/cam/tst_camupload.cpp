// An upload's cam records, read from an upload result file, give back their cam.
#include "cammodel.h"
#include "testregistry.h"
#include "uploadsections.h"

#include <QDataStream>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The setters for the other sections have empty bodies, so only cam data is kept. The three lists
// stay empty until setCamTables is called.
class CamSink : public UploadSectionSink
{
public:
    void setComModbus(int, const ModbusComConfig &) override {}
    void setComRS2(int, const RS2ComConfig &) override {}
    void setComNone(int) override {}
    void setComRtuList(int, const QList<ModbusRtuItem> &) override {}
    void setProtocolConnections(int, const ProtocolConnections &,
                                const QList<ModbusInfo> &) override
    {}
    // Copies the three lists, so they can be read after the parse; the test pairs a property with
    // its nodes and tappets by index.
    void setCamTables(const QList<UploadedCamProperty> &p, const QList<QList<UploadedCamNode>> &n,
                      const QList<QList<UploadedCamTappet>> &t) override
    {
        properties = p;
        nodes = n;
        tappets = t;
    }
    QList<UploadedCamProperty> properties;
    QList<QList<UploadedCamNode>> nodes;
    QList<QList<UploadedCamTappet>> tappets;
};

} // namespace

class TestCamUpload : public QObject
{
    Q_OBJECT
private slots:
    void uploadGivesBackTheCam()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("ReadMachineCode.tmp");
        {
            // The inner scope closes the file, which flushes it before it is opened again for
            // reading. Writer and reader both keep QDataStream's default version and precision, so
            // the field widths match.
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QDataStream s(&f);
            // Nine values follow the table count, while camPropertyData gives eight texts back:
            // only one of the two 1s shows up there.
            s << QStringLiteral("ECAM Property") << qint32(1) << quint8(3) << qint8(1) << qint16(2)
              << qint16(1) << 720.0f << 0.5f << 1.5f << 0.0f << 12.0f;
            s << QStringLiteral("ECAM Nodes") << qint32(1) << QStringLiteral("Number: 0")
              << qint32(2);
            s << qint8(1) << quint8(3) << true << true << 300.0f << 100.0f << 4.0f << -1.25f;
            s << qint8(2) << quint8(9) << false << false << 720.0f << 0.0f << 0.0f << 0.0f;
            s << QStringLiteral("ECAM Tappets") << qint32(1) << QStringLiteral("Number: 0")
              << qint32(1) << qint8(0) << quint8(1) << quint8(2) << 100.5f << 20.0f;
        }
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QDataStream in(&f);
        // The caller reads the first section title itself and passes it on; the parser continues
        // from the stream position behind it.
        QString first;
        in >> first;
        QStringList config, notes;
        CamSink sink;
        QVERIFY(readUploadSections(first, in, config, notes, sink));
        QCOMPARE(sink.properties.size(), 1);

        // The order the project area applies them in.
        CamModel model;
        // The node records carry no pitch, so the 0.5 checked on node 1 below can only come from
        // this property.
        model.setCamProperty(sink.properties.at(0));
        // With a count of 0 the tappet list may have no entry to index.
        if (sink.properties.at(0).tappetCount != 0)
            model.setCamTappets(sink.tappets.at(0));
        QVERIFY(model.setCamNodes(sink.nodes.at(0)));

        QStringList prop, nodes, tappets;
        model.camPropertyData(prop);
        model.camNodeData(nodes);
        model.camTappetData(tappets);
        QCOMPARE(prop, (QStringList{"3", "2", "1", "720", "0.5", "1.5", "0", "12"}));
        // Given values stay; the others are the computed ones. Curve code 9 is a line.
        QCOMPARE(nodes.mid(0, 8), (QStringList{"1", "3", "300", "100", "4", "-1.25", "1", "1"}));
        // Each node takes eight texts, so the second starts at 8. Its computed speed and
        // acceleration, at 12 and 13, are not compared; 14 and 15 are its two given flags.
        QCOMPARE(nodes.mid(8, 4), (QStringList{"2", "1", "720", "0"}));
        QCOMPARE(nodes.mid(14, 2), (QStringList{"0", "0"}));
        QCOMPARE(tappets, (QStringList{"0", "1", "2", "100.5", "20"}));
        QCOMPARE(model.nodes().at(1).pitch, 0.5);
        // 300 / 0.5 = 600 steps and 420 / 0.5 = 840 steps make 1440, plus one for the start.
        QCOMPARE(model.sampleEnd(), 1441);
    }

    // With the start node, 500 uploaded nodes would make 501. The list is refused whole: the model
    // keeps its default start node and end node at 360.
    void tooManyUploadedNodesAreRefused()
    {
        CamModel model;
        QList<UploadedCamNode> list;
        for (int k = 1; k <= 500; ++k) {
            UploadedCamNode n;
            n.curveCode = 1;
            // Positions rise strictly, so their order gives no cause for refusal.
            n.masterPos = k;
            list << n;
        }
        QVERIFY(!model.setCamNodes(list));
        QCOMPARE(model.nodes().size(), 2);
        QCOMPARE(model.nodes().at(1).masterPos, 360.0);
    }
};

TV_TEST_CLASS(TestCamUpload)
#include "tst_camupload.moc"
