// A tappet marker painted into an image: the green square at its plot position and one
// black triangle per action, Set above and Reset below, forward right and reverse left.
#include "tappetmarker.h"
#include "testregistry.h"

#include <QImage>
#include <QPainter>
#include <QTest>
#include <qwt_scale_map.h>

class TestTappetMarker : public QObject
{
    Q_OBJECT
private slots:
    void squareAndTriangles_data()
    {
        QTest::addColumn<int>("forward");
        QTest::addColumn<int>("reverse");
        QTest::addColumn<QString>("triangles"); // A forward Set, B forward Reset, C, D reverse
        QTest::newRow("Close both ways") << 0 << 0 << "";
        QTest::newRow("Negate forward, Set reverse") << 3 << 1 << "ABC";
        QTest::newRow("Reset both ways") << 2 << 2 << "BD";
        QTest::newRow("Set forward, Negate reverse") << 1 << 3 << "ACD";
        QTest::newRow("unknown codes") << 4 << -1 << "";
    }
    void squareAndTriangles()
    {
        QFETCH(int, forward);
        QFETCH(int, reverse);
        QFETCH(QString, triangles);
        TappetMarker marker;
        marker.forwardAction = forward;
        marker.reverseAction = reverse;
        // The data says elsewhere: the drawing follows the plot position alone.
        marker.masterPos = 5;
        marker.slavePos = 5;
        marker.setValue(20, 30);
        QImage image(40, 40, QImage::Format_ARGB32);
        image.fill(Qt::white);
        {
            QwtScaleMap map; // plot units are pixels here
            map.setPaintInterval(0, 40);
            map.setScaleInterval(0, 40);
            QPainter painter(&image);
            marker.draw(&painter, map, map, QRectF(image.rect()));
        }
        // Square from (16, 26) to (24, 34): green inside, the pen's black on its edge.
        QCOMPARE(image.pixelColor(20, 30), QColor(Qt::green));
        QCOMPARE(image.pixelColor(19, 28), QColor(Qt::green));
        QCOMPARE(image.pixelColor(16, 30), QColor(Qt::black));
        QCOMPARE(image.pixelColor(20, 35), QColor(Qt::white));
        // Inside each triangle, near the corner of its right angle.
        const struct
        {
            char name;
            QPoint at;
        } inside[] = {{'A', {24, 13}}, {'B', {24, 22}}, {'C', {15, 13}}, {'D', {15, 22}}};
        for (const auto &t : inside) {
            const QColor want = triangles.contains(QLatin1Char(t.name)) ? Qt::black : Qt::white;
            QVERIFY2(image.pixelColor(t.at) == want,
                     qPrintable(QStringLiteral("triangle %1: %2")
                                    .arg(t.name)
                                    .arg(image.pixelColor(t.at).name())));
        }
        // Nothing between the triangles of one side and the square.
        QCOMPARE(image.pixelColor(20, 17), QColor(Qt::white));
        int black = 0;
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 40; ++x)
                black += image.pixelColor(x, y) == QColor(Qt::black);
        QCOMPARE(black > 0, !triangles.isEmpty());
    }
};

TV_TEST_CLASS(TestTappetMarker)
#include "tst_tappetmarker.moc"
