// The link tests' way to the controller emulator: the facade aimed at its TCP server or
// put on a pty pair, the status lines the library reports, the wait for the end of an
// exchange, and the download images the tests share. Header only: the tests that use it
// bring Qt Test.
#pragma once

#include "communication.h"
#include "controller.h"
#include "linksettings.h"
#include "plc.h"
#include "ptypair.h"
#include "serialemulator.h"
#include "serialportmanager.h"
#include "testtiming.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QElapsedTimer>
#include <QMutex>
#include <QSaveFile>
#include <QStringList>
#include <QTest>

#include <memory>

namespace linktest {

// Sends the facade's TCP exchanges to the emulator listening on 127.0.0.1 at port.
inline void aimAt(communication *link, quint16 port)
{
    tvlink::setEthernetTargetProvider([port](QString &ip, int &p) {
        ip = QStringLiteral("127.0.0.1");
        p = port;
    });
    link->setLinkType(4);
}

// The facade for the controller model object plc, aimed at the emulator at port. The
// project's UID becomes "<model> controller", which the connection test checks against
// the controller's; connection failures go to failures when given.
inline communication *emulatorLink(specificPLC *plc, quint16 port, QList<int> *failures)
{
    plc->setModel(plc->getModel(), plc->getModel() + QStringLiteral(" controller"));
    communication *link = communication::createInstance();
    if (failures)
        communication::setConnectFailHandler([failures](int code) { *failures << code; });
    aimAt(link, port);
    return link;
}

// The serial side of a test: a pty pair whose controller end the serial emulator serves,
// and the facade switched onto the other end at 9600 7E1.
class SerialLine
{
public:
    bool open(communication *link, tvemu::Controller *controller, const QString &prefix)
    {
        m_pty = std::make_unique<tvemu::PtyPair>(prefix);
        if (!m_pty->start())
            return false;
        m_line = std::make_unique<tvemu::SerialEmulator>(controller);
        if (!m_line->start(m_pty->controller(), m_pty->client()))
            return false;
        link->setLinkType(1);
        link->serialManager()->configure(m_pty->client(), QStringLiteral("9600"),
                                         QStringLiteral("7"), QStringLiteral("EVEN"),
                                         QStringLiteral("1"), false);
        return true;
    }
    // The emulator goes before the pair it reads from.
    void close()
    {
        m_line.reset();
        m_pty.reset();
    }

private:
    std::unique_ptr<tvemu::PtyPair> m_pty;
    std::unique_ptr<tvemu::SerialEmulator> m_line;
};

// The lines one signal of the controller model object carries, taken on the
// communication thread in the order the library gave them.
class LineLog
{
public:
    void follow(specificPLC *plc, void (specificPLC::*signal)(QStringList))
    {
        QObject::connect(
            plc, signal, plc,
            [this](const QStringList &lines) {
                QMutexLocker lock(&m_mutex);
                m_lines += lines;
            },
            Qt::DirectConnection);
    }
    QStringList lines()
    {
        QMutexLocker lock(&m_mutex);
        return m_lines;
    }
    QStringList take()
    {
        QMutexLocker lock(&m_mutex);
        const QStringList out = m_lines;
        m_lines.clear();
        return out;
    }
    void clear() { take(); }

private:
    QMutex m_mutex;
    QStringList m_lines;
};

// Waits for an exchange started without waiting and stops the thread; false when it did
// not end within ms (by default 20 s scaled by the test time factor).
inline bool waitForEnd(communication *link, int ms = -1)
{
    if (ms < 0)
        ms = tvtest::scaledMs(20000);
    QElapsedTimer t;
    t.start();
    while (link->isRunning() && t.elapsed() < ms)
        QTest::qWait(10);
    const bool ended = !link->isRunning();
    link->stopThread();
    // The thread's last signals were queued before it ended: deliver them now.
    QCoreApplication::sendPostedEvents();
    return ended;
}

// The password text that stands for "no password" in a download or upload.
inline QString noPassword()
{
    return QStringLiteral("_YSIUWB_");
}

// Starts the download of the images beside machineCodePath with pattern, without a
// password, and waits for its end (false when it did not end within ms).
inline bool downloadAndWait(communication *link, const QString &machineCodePath, int pattern,
                            int ms = -1)
{
    specificPLC *plc = specificPLC::instance();
    plc->setPasswordToWrite(noPassword());
    plc->setDownloadFile(pattern, machineCodePath);
    link->writeProgram();
    return waitForEnd(link, ms);
}

// A download image file: the texts one after another in a QDataStream.
inline bool writeImage(const QString &path, const QStringList &texts)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QDataStream out(&file);
    for (const QString &t : texts)
        out << t;
    return file.commit();
}

// 46 parameter words (image text, low byte first): 16000 steps, one annotation block of
// 500 figures.
inline QStringList parameterWords()
{
    QStringList w;
    for (int i = 0; i < 46; ++i)
        w.append(QString::number(0x1100 + i, 16).toUpper());
    w[0] = QStringLiteral("1000");
    w[39] = QStringLiteral("0100");
    return w;
}

// The parameter image of a project of 16000 steps with those parameter words.
inline bool writeParameterImage(const QString &path)
{
    return writeImage(path, QStringList{"ProgramActualCapacity", "16000", "0", "0", "StartConfig"} +
                                parameterWords());
}

// The data-block image: M100 = 1 and D200 = 1234.
inline bool writeDataBlocks(const QString &path)
{
    QSaveFile blocks(path);
    if (!blocks.open(QIODevice::WriteOnly))
        return false;
    QDataStream b(&blocks);
    b << QStringLiteral("Data Block");
    b << QStringLiteral("M") << qint32(100) << qint32(100) << qint32(1) << qint16(1);
    b << QStringLiteral("D") << qint32(200) << qint32(200) << qint32(1) << qint16(1234);
    return blocks.commit();
}

} // namespace linktest
