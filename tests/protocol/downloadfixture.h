// The download tests' fixture: one download operation against an in-process emulated
// controller, the images it reads, and the frame texts the tests compare.
#pragma once

#include "programwrite.h"
#include "vl408driver.h"

#include <QDataStream>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace downloadtest {

// The text between STX and ETX of a frame; a lone control byte as frameText gives it.
inline QString frameBody(const QByteArray &frame)
{
    return frame.size() == 1 ? frameText(frame)
                             : QString::fromLatin1(frame.mid(1, frame.size() - 4));
}

inline QStringList frameBodies(const QList<QByteArray> &frames)
{
    QStringList out;
    for (const QByteArray &f : frames)
        out.append(frameBody(f));
    return out;
}

// True when each frame starts with the prefix of its place and there are as many of both;
// otherwise the frames are logged next to what was expected.
inline bool startsInOrder(const QStringList &frames, const QStringList &prefixes)
{
    bool good = frames.size() == prefixes.size();
    for (int i = 0; good && i < frames.size(); ++i)
        good = frames.at(i).startsWith(prefixes.at(i));
    if (!good) {
        qWarning() << "frames" << frames.size() << "expected" << prefixes.size();
        for (int i = 0; i < frames.size(); ++i)
            qWarning() << frames.at(i).left(24) << prefixes.value(i);
    }
    return good;
}

using Writer = std::function<void(QDataStream &)>;

// An image file as write puts it down; a file that cannot be written fails the test.
inline void writeImage(const QString &path, const Writer &write)
{
    QSaveFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QDataStream out(&file);
    write(out);
    QVERIFY(file.commit());
}

inline void texts(QDataStream &out, const QStringList &list)
{
    for (const QString &t : list)
        out << t;
}

inline void writeImage(const QString &path, const QStringList &list)
{
    writeImage(path, [&list](QDataStream &out) { texts(out, list); });
}

// A download of one op against the emulator, the controller's identity set for the
// library as the connection test leaves it.
struct Download
{
    Download(const QString &model, const QString &version)
    {
        programCommunication::m_plcVersion = version;
        programCommunication::m_oriplcInfo.clear();
        tvemu::ControllerConfig c;
        c.model = model;
        c.firmware = version;
        c.capacitySteps = 16000;
        controller.reset(c);
        op.setPlcType(model);
        op.setPasswordToWrite(programWrite::noPasswordText());
    }
    QString path() const { return dir.filePath(QStringLiteral("MachineCode.tmp")); }
    QString image(const char *name) const { return dir.filePath(QLatin1String(name)); }
    void start(int pattern)
    {
        op.initArray();
        op.setWritePattern(pattern, path());
    }
    // Frames until the operation ends or stops for the caller (a question, a reconnection).
    Exchange runOnce()
    {
        return runInProcess(
            controller, [&](char *b, int &l) { op.getSendData(b, l); },
            [&](char *r, int l, QStringList *lines) { return op.dealData(r, l, lines); }, 20000);
    }
    // The same, with replies that ask for a reconnection taken as the link takes them: the
    // held frame goes out next.
    Exchange run()
    {
        Exchange all;
        for (int round = 0; round < 20; ++round) {
            const Exchange ex = runOnce();
            all.frames += ex.frames;
            all.lines += ex.lines;
            all.result = ex.result;
            if (ex.result != ETHERNET_RE_CONNECT_IP && ex.result != ETHERNET_RE_CONNECT_MODBUS_END)
                break;
            reconnects.append(ex.result);
        }
        return all;
    }

    QTemporaryDir dir;
    tvemu::Controller controller;
    programWrite op;
    QList<int> reconnects;
};

} // namespace downloadtest
