// A classic program against the controller's program capacity, through the protocol
// library with no dialog above it: a program that fits goes down and comes back whole, one
// that does not is refused before any of it is sent, and an upload from a controller
// whose program has no end within its capacity fails instead of bringing back nothing.
#include "downloadfixture.h"
#include "identity.h"
#include "programread.h"
#include "resultlines.h"
#include "testregistry.h"

#include <QDataStream>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using downloadtest::Download;
using downloadtest::frameBodies;
using downloadtest::writeImage;
using tvemu::Controller;

namespace {

constexpr quint32 ProgramStart = 0x805C;

// n program words in memory order as the image carries them: LD X7 and OUT Y0 in turn.
QStringList programWords(int n)
{
    QStringList out;
    out.reserve(n);
    for (int i = 0; i < n; ++i)
        out.append(i % 2 ? QStringLiteral("00C5") : QStringLiteral("0724"));
    return out;
}

// The lines the decoder gives for those words and the end word.
QStringList programLines(int n)
{
    QStringList out;
    out.reserve(n + 1);
    for (int i = 0; i < n; ++i)
        out.append(i % 2 ? QStringLiteral("OUT Y0") : QStringLiteral("LD X7"));
    out.append(QStringLiteral("END"));
    return out;
}

using uploadtest::instructionLines;

// 46 parameter words with the capacity figure in thousands of steps.
QStringList parameterWords(int thousands)
{
    QStringList w;
    for (int i = 0; i < 46; ++i)
        w.append(QStringLiteral("0000"));
    const QString hex = QString::number(thousands, 16).toUpper().rightJustified(4, '0');
    w[0] = hex.mid(2, 2) + hex.left(2);
    return w;
}

struct Upload
{
    int result = -1;
    QStringList messages;
};

// The upload of the program, frame by frame, until it ends.
Upload upload(Controller &c, const QString &model, const QString &path)
{
    programRead r;
    r.setPlcType(model);
    r.startUpload(programRead::ReadProgram, path);
    Upload u;
    for (int i = 0; i < 20000; ++i) {
        const QByteArray frame(r.m_frame.buf, r.m_frame.frameLen);
        const Controller::Reply reply = c.respond(frame);
        u.result = r.dealData(reply.bytes.constData(), reply.bytes.size(), &u.messages);
        if (u.result != READ_OK)
            return u;
    }
    u.result = -1;
    return u;
}

} // namespace

class TestProgramCapacity : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { programCommunication::m_plcVersion.clear(); }

    // Steps count the program's words and its end word.
    void downloadAgainstCapacity_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("controllerSteps");    // the controller's program capacity
        QTest::addColumn<int>("parameterThousands"); // the parameters sent along; 0: none
        QTest::addColumn<int>("words");              // program words before the end word
        QTest::addColumn<int>("capacity");           // what the program is measured against
        QTest::addColumn<bool>("accepted");
        QTest::newRow("RZ30 at capacity") << "RZ30" << 64000 << 0 << 63999 << 64000 << true;
        QTest::newRow("RZ30 one word over") << "RZ30" << 64000 << 0 << 64000 << 64000 << false;
        QTest::newRow("RZ30 over the controller's parameters")
            << "RZ30" << 16000 << 0 << 16000 << 16000 << false;
        QTest::newRow("RZ30 over the parameters sent along")
            << "RZ30" << 64000 << 8 << 8000 << 8000 << false;
        QTest::newRow("RZ30 at the parameters sent along")
            << "RZ30" << 16000 << 8 << 7999 << 8000 << true;
        QTest::newRow("RZ10 over the model") << "RZ10" << 64000 << 0 << 32000 << 32000 << false;
    }
    void downloadAgainstCapacity()
    {
        QFETCH(QString, model);
        QFETCH(int, controllerSteps);
        QFETCH(int, parameterThousands);
        QFETCH(int, words);
        QFETCH(int, capacity);
        QFETCH(bool, accepted);
        Download d(model, QStringLiteral("v1.35"));
        tvemu::ControllerConfig cfg = d.controller.config();
        cfg.capacitySteps = controllerSteps;
        d.controller.reset(cfg);
        const QByteArray before = d.controller.readMemory(Controller::Code, ProgramStart, 2 * 8);

        int pattern = 0x2;
        if (parameterThousands > 0) {
            writeImage(d.dir.filePath("ParamCode.tmp"),
                       QStringList{"ProgramActualCapacity", QString::number(capacity), "0", "0",
                                   "StartConfig"} +
                           parameterWords(parameterThousands));
            pattern |= 0x1;
        }
        writeImage(d.path(), QStringList{"StartProgram", QString::number(words + 1)} +
                                 programWords(words) + QStringList{"0F00"});
        d.start(pattern);
        const Exchange ex = d.runOnce();
        QCOMPARE(ex.result, int(COMM_OK));
        const QStringList frames = frameBodies(ex.frames);
        // The program area frame, or a code write (bank 1 to 3) anywhere but the parameters.
        const bool codeSent = std::any_of(frames.cbegin(), frames.cend(), [](const QString &f) {
            return f.startsWith(QLatin1String("F7")) ||
                   (f.startsWith(QLatin1String("E1")) && f.size() >= 7 && f.at(2) >= '1' &&
                    f.at(2) <= '3' && f.mid(3, 4) != QLatin1String("8000"));
        });
        if (!accepted) {
            QVERIFY2(!codeSent, "a program over the capacity was sent");
            const QString refusal = QStringLiteral(" Program write fails: the program of %1 steps "
                                                   "is larger than the program capacity of %2 "
                                                   "steps!")
                                        .arg(words + 1)
                                        .arg(capacity);
            QVERIFY2(ex.lines.contains(refusal), qPrintable(ex.lines.join('\n')));
            QVERIFY(!ex.lines.contains(QStringLiteral(" Program write successful!")));
            QCOMPARE(d.controller.readMemory(Controller::Code, ProgramStart, 2 * 8), before);
            return;
        }
        QVERIFY2(ex.lines.contains(QStringLiteral(" Program write successful!")),
                 qPrintable(ex.lines.join('\n')));
        Identity id(model, QStringLiteral("v1.35"));
        const QString path = d.dir.filePath(QStringLiteral("ReadMachineCode.tmp"));
        const Upload u = upload(d.controller, model, path);
        QCOMPARE(u.result, int(COMM_OK));
        const QStringList back = instructionLines(path);
        QCOMPARE(back.size(), words + 1);
        QVERIFY(back == programLines(words));
    }

    // A controller whose parameters give a program area but whose program ends beyond
    // it (written past its capacity) has a program the upload cannot read: it fails with
    // the reason and leaves no result; a controller with the end word alone reads as END.
    void uploadOfAProgramWithoutItsEnd_data()
    {
        QTest::addColumn<int>("words"); // program words placed before the end word
        QTest::addColumn<bool>("readable");
        QTest::newRow("end word alone") << 0 << true;
        QTest::newRow("end within the capacity") << 15999 << true;
        QTest::newRow("end past the capacity") << 16000 << false;
    }
    void uploadOfAProgramWithoutItsEnd()
    {
        QFETCH(int, words);
        QFETCH(bool, readable);
        Identity id(QStringLiteral("RZ30"), QStringLiteral("v1.35"));
        tvemu::ControllerConfig cfg;
        cfg.model = QStringLiteral("RZ30");
        cfg.capacitySteps = 16000;
        Controller c(cfg);
        c.writeMemory(Controller::Code, ProgramStart,
                      QByteArray::fromHex(
                          (programWords(words) + QStringList{"0F00"}).join(QString()).toLatin1()));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("ReadMachineCode.tmp"));
        const Upload u = upload(c, QStringLiteral("RZ30"), path);
        if (readable) {
            QCOMPARE(u.result, int(COMM_OK));
            QVERIFY(instructionLines(path) == programLines(words));
            return;
        }
        QCOMPARE(u.result, int(READ_ERROR));
        QVERIFY2(u.messages.contains(QStringLiteral("The controller's program has no end within "
                                                    "its capacity of 16000 steps: it cannot be "
                                                    "read.")),
                 qPrintable(u.messages.join('\n')));
        QVERIFY(!u.messages.contains(QStringLiteral("Read Program  Successful!")));
        QVERIFY(!QFile::exists(path));
    }
};

TV_TEST_CLASS(TestProgramCapacity)
#include "tst_programcapacity.moc"
