/*
 * Builds a small ladder program through scripted dialogs and key presses, then saves a grab of the
 * view as a PNG beside the test executable. The program covers contacts, coils, a parallel branch,
 * a wide instruction, a note, a collapsed network and a dragged selection. A fake simulator then
 * supplies device values before the grab. The checks cover just the collapse and the saved file,
 * as the picture's content is left to the eye.
 */
#include "editorfixture.h"
#include "instructionbaseclass.h"
#include "testregistry.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <cstring>

using namespace editortest;

// Keeps a picture of the editor with every kind of cell for people to look at.
class TestLadderPicture : public QObject
{
    Q_OBJECT
private slots:
    void ladderViewPicture()
    {
        QVERIFY(tvtest::loadShippedModel(QStringLiteral("RZ30")));
        tvtest::ScriptedInteraction ui;
        FakeShell shell;
        {
            // The inner block destroys the editor and its elements before the model is unloaded at
            // the end.
            Editor e;
            typeLine(ui, QStringLiteral("LD X0"));
            e.key(Qt::Key_L);
            typeLine(ui, QStringLiteral("ANI X1"));
            e.key(Qt::Key_A);
            typeLine(ui, QStringLiteral("OUT Y0"));
            e.key(Qt::Key_O);
            // The cursor returns to column 2 of the first line so that the vertical line starts
            // there. The contact typed next, X2, then lands on the parallel line below.
            e.view->setCurrentCell(1, 2);
            e.view->addLeftVLine();
            typeLine(ui, QStringLiteral("LDP X2"));
            e.key(Qt::Key_L);
            const int h2 = e.grid().headerRowOf(2), h3 = e.grid().headerRowOf(3);
            e.view->setCurrentCell(h2 + 1, 1);
            typeLine(ui, QStringLiteral("LD M8000"));
            e.key(Qt::Key_L);
            typeLine(ui, QStringLiteral("MOV K5 D10"));
            e.key(Qt::Key_M);
            e.view->setCurrentCell(h3 + 1, 1);
            typeLine(ui, QStringLiteral("LD X3"));
            e.key(Qt::Key_L);
            typeLine(ui, QStringLiteral("OUT T0 K10"));
            e.key(Qt::Key_O);
            e.view->setNetworkNote(h2, QStringLiteral("Move a constant"));
            const int h4 = e.grid().headerRowOf(4);
            e.grid().cellAt(h4 + 1, 1)->setElement(laddertest::make(typeOf("LD"), {"X9"}));
            e.click(h4, 1); // network 4 collapsed
            QVERIFY(e.grid().rowAt(h4)->isCollapsed());
            // Press, move and release over two neighbouring cells leave a selection in network 2,
            // so the picture also shows selected cells.
            QTest::mousePress(e.view->viewport(), Qt::LeftButton, Qt::NoModifier,
                              e.centre(h2 + 1, 1));
            QMouseEvent move(QEvent::MouseMove, e.centre(h2 + 1, 2), Qt::NoButton, Qt::LeftButton,
                             Qt::NoModifier);
            QApplication::sendEvent(e.view->viewport(), &move);
            QTest::mouseRelease(e.view->viewport(), Qt::LeftButton);

            // Simulation with every device on: contacts and coils show their fill.
            shell.simulating = true;
            instructionBaseClass::setSimulatorDeviceReader(
                [](const QString &, int, int count, void *buffer) {
                    // Four bytes are cleared whatever the count, so the caller's buffer must hold
                    // at least that many. The first byte is then set to 1.
                    std::memset(buffer, 0, 4);
                    static_cast<unsigned char *>(buffer)[0] = 1;
                    return count > 0;
                });
            // Old monitor values are dropped first, so that what the elements show comes from the
            // reader installed above.
            e.grid().resetMonitorValues();
            for (ladderRow *row : e.grid().rows())
                for (int c = 1; c < ladderRow::kColumns; ++c)
                    if (instructionBaseClass *el = row->cellAt(c)->element())
                        el->updateMonitor();
            e.view->viewport()->update();
            const QImage picture = e.view->grab().toImage();
            QVERIFY(!picture.isNull());
            const QString path = QDir(QCoreApplication::applicationDirPath())
                                     .filePath(QStringLiteral("ladder-view.png"));
            QVERIFY(picture.save(path));
            QVERIFY(QFileInfo(path).size() > 0);
            // The reader is set through the class and not through an element, so it would outlive
            // this editor and feed later tests if it stayed installed.
            instructionBaseClass::setSimulatorDeviceReader(nullptr);
        }
        tvtest::unloadModel();
    }
};

TV_TEST_CLASS(TestLadderPicture)
#include "tst_ladderpicture.moc"
