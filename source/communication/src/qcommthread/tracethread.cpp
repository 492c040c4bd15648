/*
 * Samples a chosen set of controller registers over its own TCP connection and keeps the latest
 * value of each. A caller's list is sorted into words and bits and turned into registration frames
 * and one read frame; the thread then alternates between sending a frame and taking its reply. The
 * read goes out once each registration frame has been acknowledged, and is then repeated until a
 * stop or a failure. Decoded values sit behind a mutex for getData. The lists and frames have no
 * lock, so startSampling and restartSampling rebuild them only while the thread is stopped.
 */
#include "tracethread.h"

#include "linksettings.h"
#include "plc.h"

#include <QMutexLocker>
#include <QSet>
#include <QTcpSocket>

#include <spdlog/spdlog.h>

#include <algorithm>

namespace {

constexpr char STX = 0x02;
constexpr char ETX = 0x03;
constexpr char ACK = 0x06;
constexpr char NAK = 0x15;
// The first frame spends four bytes on its header, so 4 + 2 * 125 equals the 2 * 127 bytes of a
// full later frame: 254 either way, which still fits the two-digit length.
constexpr int FirstFrameEntries = 125;
constexpr int FrameEntries = 127;
constexpr quint16 MonitorTable = 0x1400;
// Bytes between the word data and the bit data of a 16-bit family's read; they count in the length
// asked for and are stepped over when decoding.
constexpr int SkippedBytes = 32;
constexpr int MaxFailures = 3; // retried failures before the next one ends sampling

// Keeps the low byte only, which makes a checksum wrap: 0x1C3 gives "C3".
QByteArray hex2(int value)
{
    return QByteArray::number(value & 0xFF, 16).toUpper().rightJustified(2, '0');
}

// High digits first, as the frame headers want addresses and lengths; the table entries use
// hex16le instead.
QByteArray hex4(quint16 value)
{
    return QByteArray::number(value, 16).toUpper().rightJustified(4, '0');
}

// A 16-bit value as it sits in memory: low byte first.
QByteArray hex16le(quint16 value)
{
    // 0xFFC0 becomes "C0FF".
    return hex2(value & 0xFF) + hex2(value >> 8);
}

// Any other character counts as 0 without an error, so sample data must have passed the checksum
// test before it is decoded.
int digit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return 0;
}

// High digit first: "1F" gives 31. Both pos and pos + 1 must lie inside the text.
uchar byteAt(const QByteArray &text, int pos)
{
    return uchar((digit(text.at(pos)) << 4) | digit(text.at(pos + 1)));
}

// ETX goes in before the checksum is taken, because the sum covers it. For the text "0" the sum is
// 0x30 + 0x03, so the frame ends in "33".
QByteArray frameOf(const QByteArray &text)
{
    QByteArray f;
    f.append(STX);
    f.append(text);
    f.append(ETX);
    f.append(monitorThread::checksum(f));
    return f;
}

QString key(const QString &name, int number)
{
    return name + QLatin1Char(':') + QString::number(number);
}

// Used by getData alone. Preparing does not consult it: there, a name that is not a word name
// counts as a bit.
bool isBitName(const QString &name)
{
    static const QStringList bits{"X", "Y", "M", "S", "SM", "T", "C", "CO", "TO"};
    return bits.contains(name);
}

} // namespace

monitorThread::Timings &monitorThread::timings()
{
    // One set shared by all instances and read by running threads without a lock, so change it
    // before sampling starts.
    static Timings t;
    return t;
}

monitorThread::monitorThread(QObject *parent)
    : QThread(parent)
{}

monitorThread::~monitorThread()
{
    // The owner stops sampling first; a thread still running here would outlive its object.
    if (isRunning())
        stopSampling();
}

QByteArray monitorThread::checksum(const QByteArray &frame)
{
    int sum = 0;
    // Starting at 1 leaves STX out. The caller passes the frame up to and including ETX; for a
    // reply that means cutting off its last two characters.
    for (int i = 1; i < frame.size(); ++i)
        sum += quint8(frame.at(i));
    return hex2(sum);
}

// Decides which list a register joins, which address map it uses and how its data is decoded.
// "32CV" belongs here although it fills four bytes.
bool monitorThread::isWordName(const QString &name)
{
    static const QStringList words{"D", "SD", "TV", "CV", "32CV", "V", "Z", "R"};
    return words.contains(name);
}

// Relies on the list having been built by this function alone. With D5 and D20 present, D10 goes
// before D20 and a second D5 is dropped. A new name starts its own group at the end, so groups
// stand in order of first arrival, apart from "V" and "Z".
void monitorThread::insertAddress(QList<TraceAddress> &list, const TraceAddress &address)
{
    int lastOfName = -1;
    for (int i = 0; i < list.size(); ++i) {
        const TraceAddress &a = list.at(i);
        if (a.name != address.name)
            continue;
        if (a.number == address.number)
            return;
        if (a.number >= address.number) {
            list.insert(i, address);
            return;
        }
        lastOfName = i;
    }
    if (lastOfName >= 0)
        list.insert(lastOfName + 1, address);
    else if (address.name == QLatin1String("V") || address.name == QLatin1String("Z"))
        list.prepend(address);
    else
        list.append(address);
}

quint16 monitorThread::deviceAddress(const QString &name, int n, bool rz50Series)
{
    // Only the two 16-bit maps can be chosen here, so the low 16 bits are kept.
    return quint16(deviceAddress(name, n, rz50Series ? vl408map::RZ50 : vl408map::RZC8) & 0xFFFF);
}

quint32 monitorThread::deviceAddress(const QString &name, int n, vl408map::Family family)
{
    return isWordName(name) ? vl408map::wordAddress(family, name, n, n)
                            : vl408map::bitAddress(family, name, n, n);
}

vl408map::Family monitorThread::currentFamily()
{
    if (isNewRZ60Series())
        return vl408map::RZ60;
    // RZC8 is the fallback when neither series test holds.
    return isRZ50Series() ? vl408map::RZ50 : vl408map::RZC8;
}

bool monitorThread::prepare(const QList<TraceAddress> &addresses, bool rz50Series)
{
    return prepare(addresses, rz50Series ? vl408map::RZ50 : vl408map::RZC8);
}

// Clears the earlier result first, so a refused list leaves an empty read frame, which
// restartSampling takes as "nothing prepared". Must not run while the thread samples, since the
// thread reads these members without a lock.
bool monitorThread::prepare(const QList<TraceAddress> &addresses, vl408map::Family family)
{
    m_family = family;
    m_words.clear();
    m_bits.clear();
    m_queue.clear();
    m_registration.clear();
    m_readFrame = {};
    m_count32 = 0;
    m_countR = 0;
    // Duplicates vanish here, so the limits below count distinct registers.
    for (const TraceAddress &a : addresses)
        insertAddress(isWordName(a.name) ? m_words : m_bits, a);
    if (family == vl408map::RZ60)
        return prepare32();
    if (m_words.size() + m_bits.size() > MaxRegisters) {
        spdlog::warn("trace: {} registers asked for, the monitor table takes {}",
                     m_words.size() + m_bits.size(), MaxRegisters);
        return false;
    }

    // The address entries: words in list order, then bits; "R" takes two.
    QByteArray entries;
    for (const TraceAddress &a : qAsConst(m_words)) {
        if (a.name == QLatin1String("R")) {
            // A marker entry followed by the plain register number: R5 gives "C0FF0500". It still
            // returns one word of data.
            entries += hex16le(0xFFC0) + hex16le(quint16(a.number));
            ++m_countR;
            continue;
        }
        // One address entry but four bytes in the reply, so the extra word is counted separately.
        if (a.name == QLatin1String("32CV"))
            ++m_count32;
        entries += hex16le(quint16(deviceAddress(a.name, a.number, family)));
    }
    for (const TraceAddress &a : qAsConst(m_bits))
        entries += hex16le(quint16(deviceAddress(a.name, a.number, family)));

    const int w = m_words.size();
    const int b = m_bits.size();
    // Bits are packed eight to a byte, rounded up. Ten bits and three words, one of them a 32CV,
    // need 2 + 2 * (3 + 1) = 10 bytes.
    m_dataBytes = (b + 7) / 8 + 2 * (w + m_count32);
    // With the 32 skipped bytes, 223 makes 255, the most a two-digit length can express. It also
    // holds the word count to 111, which fits its own two digits.
    if (m_dataBytes > MaxReadBytes) {
        spdlog::warn("trace: a read of {} data bytes does not fit one frame", m_dataBytes);
        return false;
    }

    // Counts table entries of four characters, not registers: each "R" adds two.
    const int n = entries.size() / 4;
    const int first = qMin(n, FirstFrameEntries);
    // The four header bytes are the word count, "C1" and the bit count in two bytes, low first;
    // hence the + 4 in the length.
    m_registration.append({frameOf("E10" + hex4(MonitorTable) + hex2(2 * first + 4) + hex2(w) +
                                   "C1" + hex16le(quint16(b)) + entries.left(4 * first)),
                           1});
    int done = first;
    for (int k = 1; done < n; ++k) {
        // Each later frame continues 254 bytes after the start of the one before. 300 entries go
        // out as 125, 127 and 48, at 0x1400, 0x14FE and 0x15FC.
        const int r = qMin(n - done, FrameEntries);
        m_registration.append({frameOf("E10" + hex4(quint16(MonitorTable + 254 * k)) + hex2(2 * r) +
                                       entries.mid(4 * done, 4 * r)),
                               1});
        done += r;
    }
    // The queue is used up as replies arrive; m_registration keeps the full set for
    // registrationFrames.
    m_queue = m_registration;
    // The reply has two characters per byte plus STX, ETX and two checksum characters. Ten data
    // bytes give 2 * 42 + 4 = 88.
    m_readFrame = {frameOf("E00" + hex4(0x1790) + hex2(m_dataBytes + SkippedBytes)),
                   2 * (m_dataBytes + SkippedBytes) + 4};
    return true;
}

// RZ60: one 32-bit address per register (words, then bits) in the 32-bit request area,
// read back from the result area, four bytes per register.
bool monitorThread::prepare32()
{
    const int n = m_words.size() + m_bits.size();
    if (n > MaxRegisters32) {
        spdlog::warn("trace: {} registers asked for, one RZ60 registration takes {}", n,
                     MaxRegisters32);
        return false;
    }
    QByteArray entries;
    // Low byte first: 0x00012345 becomes "45230100". The header numbers built by hex8 run the
    // other way, high digit first.
    const auto slot = [&entries](quint32 a) {
        for (int i = 0; i < 4; ++i)
            entries += hex2(int((a >> (8 * i)) & 0xFF));
    };
    for (const TraceAddress &a : qAsConst(m_words))
        slot(deviceAddress(a.name, a.number, vl408map::RZ60));
    for (const TraceAddress &a : qAsConst(m_bits))
        slot(deviceAddress(a.name, a.number, vl408map::RZ60));
    const auto hex8 = [](quint32 v) {
        return QByteArray::number(v, 16).toUpper().rightJustified(8, '0');
    };
    // Every register takes a four-byte slot, even a single bit, so 64 registers make 256 bytes;
    // the length field here has four digits.
    m_dataBytes = 4 * n;
    // Each reply names the end of the area written or read (8 digits).
    m_registration.append(
        {frameOf("d" + hex8(vl408map::RequestArea32) + hex4(quint16(m_dataBytes)) + entries),
         1 + 8 + 3});
    m_queue = m_registration;
    // STX, the eight-digit end address, the data, then ETX and two checksum characters: three
    // registers give 1 + 8 + 24 + 3 = 36.
    m_readFrame = {frameOf("u" + hex8(vl408map::ResultArea32) + hex4(quint16(m_dataBytes))),
                   1 + 8 + 2 * m_dataBytes + 3};
    return true;
}

bool monitorThread::startSampling(const QList<TraceAddress> &addresses)
{
    return startSampling(addresses, currentFamily());
}

bool monitorThread::startSampling(const QList<TraceAddress> &addresses, bool rz50Series)
{
    return startSampling(addresses, rz50Series ? vl408map::RZ50 : vl408map::RZC8);
}

bool monitorThread::startSampling(const QList<TraceAddress> &addresses, vl408map::Family family)
{
    // Also false while sampling runs; restartSampling is the way to change the registers then.
    if (isRunning())
        return false;
    return begin(addresses, family, false);
}

bool monitorThread::restartSampling(const QList<TraceAddress> &addresses)
{
    return restartSampling(addresses, currentFamily());
}

bool monitorThread::restartSampling(const QList<TraceAddress> &addresses, bool rz50Series)
{
    return restartSampling(addresses, rz50Series ? vl408map::RZ50 : vl408map::RZC8);
}

bool monitorThread::restartSampling(const QList<TraceAddress> &addresses, vl408map::Family family)
{
    // Sorted the same way as the prepared lists, so D10, D5 compares equal to D5, D10. Names first
    // given in another order do count as a change.
    QList<TraceAddress> words;
    QList<TraceAddress> bits;
    for (const TraceAddress &a : addresses)
        insertAddress(isWordName(a.name) ? words : bits, a);
    const auto same = [](const QList<TraceAddress> &x, const QList<TraceAddress> &y) {
        return std::equal(x.begin(), x.end(), y.begin(), y.end(),
                          [](const TraceAddress &a, const TraceAddress &b) {
                              return a.name == b.name && a.number == b.number;
                          });
    };
    // A thread that has ended on a failure is not tried again for the same registers.
    const bool prepared = !m_readFrame.data.isEmpty();
    if (prepared && m_family == family && same(words, m_words) && same(bits, m_bits))
        return true;
    // The thread must have ended before the frames are rebuilt. If the new list is then refused,
    // sampling stays stopped and the old values stay readable, as begin returns before touching
    // them.
    stopSampling();
    return begin(addresses, family, true);
}

bool monitorThread::begin(const QList<TraceAddress> &addresses, vl408map::Family family,
                          bool keepSamples)
{
    if (!prepare(addresses, family))
        return false;
    m_step = 0;
    m_failures = 0;
    m_sentRead = false;
    {
        QMutexLocker lock(&m_mutex);
        // A register no longer sampled loses its value: sampled again later, it must not
        // show one from before.
        QVector<TraceSample> kept;
        if (keepSamples) {
            QSet<QString> wanted;
            for (const QList<TraceAddress> *list : {&m_words, &m_bits})
                for (const TraceAddress &a : *list)
                    wanted.insert(key(a.name, a.number));
            for (const TraceSample &s : qAsConst(m_samples))
                if (wanted.contains(key(s.name, s.number)))
                    kept.append(s);
        }
        // New registers get no entry yet, so getData reports them as not sampled until their first
        // reply.
        m_samples = kept;
        // Dropping samples shifts positions: if D2 goes from D1, D2, D3, then D3 moves from 2 to
        // 1. The index has to be rebuilt to match.
        m_sampleIndex.clear();
        for (int i = 0; i < m_samples.size(); ++i)
            m_sampleIndex.insert(key(m_samples.at(i).name, m_samples.at(i).number), i);
    }
    // Set before the start, because run tests it after its first step and would otherwise end
    // there.
    m_running = true;
    start(QThread::InheritPriority);
    return true;
}

void monitorThread::stopSampling()
{
    // The flag is looked at only between steps, so the wait lasts as long as the step in hand,
    // such as a silent reply's 3,000 ms by default.
    m_running = false;
    wait();
}

void monitorThread::run()
{
    // Created inside run so that it belongs to the sampling thread, as Qt requires of a socket
    // used there. m_socket is valid only until run returns.
    QTcpSocket socket;
    m_socket = &socket;
    if (!connectToController()) {
        m_socket = nullptr;
        emit communicationError(0);
        return;
    }
    for (;;) {
        // Step 0 sends and step 1 receives. A step that returns true after a failed reply leaves
        // the queue as it was, so the same frame goes out again.
        const bool ok = m_step == 0 ? sendNextFrame() : receiveReply();
        if (!m_running || !ok)
            break;
    }
    m_step = 0;
    socket.disconnectFromHost();
    // Qt does not allow waitForDisconnected on a socket that is already unconnected.
    if (socket.state() != QAbstractSocket::UnconnectedState)
        socket.waitForDisconnected(100);
    m_socket = nullptr;
}

bool monitorThread::connectToController()
{
    QString ip;
    int port = 0;
    tvlink::ethernetTarget(ip, port);
    if (ip.isEmpty())
        return false;
    m_socket->abort();
    m_socket->connectToHost(ip, quint16(port), QIODevice::ReadWrite,
                            QAbstractSocket::AnyIPProtocol);
    if (m_socket->waitForConnected(timings().firstConnectMs))
        return true;
    // The first, short attempt may still be pending; it has to be dropped before the socket can
    // connect again.
    m_socket->abort();
    m_socket->connectToHost(ip, quint16(port), QIODevice::ReadWrite,
                            QAbstractSocket::AnyIPProtocol);
    m_socket->waitForConnected(timings().secondConnectMs);
    return m_socket->state() == QAbstractSocket::ConnectedState;
}

bool monitorThread::sendNextFrame()
{
    const TraceFrame *frame = nullptr;
    // The front frame stays queued until dealReply accepts its answer. With no registers at all,
    // the registration is still sent and the thread then ends without an error signal.
    if (!m_queue.isEmpty())
        frame = &m_queue.first();
    else if (!m_words.isEmpty() || !m_bits.isEmpty())
        frame = &m_readFrame;
    if (!frame)
        return false; // registered nothing: nothing to read
    m_sentRead = frame == &m_readFrame;
    // At least 7, so that a refusal fits even where a lone ACK is expected; the receive loop stops
    // early on the ACK.
    m_expected = qMax(frame->replyLength, 7);

    const auto write = [this, frame] {
        if (m_socket->bytesToWrite() > 0)
            m_socket->waitForBytesWritten(timings().bytesWrittenWaitMs);
        return m_socket->write(frame->data) != -1;
    };
    bool written = m_socket->state() == QAbstractSocket::ConnectedState && write();
    // Up to three more tries, each after a pause. A lost connection is reopened first, and a
    // failed reopening uses up the try.
    for (int attempt = 0; !written && attempt < 3; ++attempt) {
        QThread::msleep(ulong(timings().writeRetryMs));
        if (m_socket->state() == QAbstractSocket::UnconnectedState && !connectToController())
            continue;
        written = write();
    }
    if (!written) {
        emit communicationError(2);
        return false;
    }
    m_socket->flush();
    m_step = 1;
    QThread::msleep(ulong(timings().afterWriteMs));
    return true;
}

bool monitorThread::receiveReply()
{
    QByteArray reply;
    bool silent = false;
    while (reply.size() < m_expected) {
        // Waits only when nothing is buffered. The limit applies to each gap between pieces, not
        // to the whole reply.
        if (!m_socket->bytesAvailable() && !m_socket->waitForReadyRead(timings().replyWaitMs)) {
            silent = true;
            break;
        }
        // Never more than the reply can be: the rest is a stray answer, dropped below.
        reply += m_socket->read(m_expected - reply.size());
        // ETX third from the end means the two checksum characters are in, which ends a reply
        // shorter than expected, such as a refusal during a read.
        if (reply.size() > 3 && reply.at(reply.size() - 3) == ETX)
            break;
        if (reply.size() == 1 && (reply.at(0) == ACK || reply.at(0) == NAK))
            break;
    }
    m_step = 0;
    if (silent) {
        // Tested before counting, so four failures in a row are retried and the fifth ends
        // sampling. Silence and bad replies share the count, and a good reply clears it.
        if (m_failures > MaxFailures) {
            emit communicationError(3);
            return false;
        }
        ++m_failures;
        return true;
    }

    // The controller refuses the registers: "@", two digits.
    if (reply.size() == 7 && reply.at(0) == STX && reply.at(1) == '@') {
        const int number = byteAt(reply, 2);
        // "35" has this bit and ends sampling at once. "15" does not: it falls through to
        // dealReply, whose length test rejects it, and counts as an ordinary failure.
        if (number & 0x20) {
            emit communicationError(5);
            return false;
        }
    }
    if (dealReply(reply)) {
        m_failures = 0;
        return true;
    }
    m_socket->readAll(); // what is left of a bad reply must not start the next one
    if (m_failures > MaxFailures) {
        emit communicationError(4);
        return false;
    }
    ++m_failures;
    return true;
}

// True when the reply answers the frame last sent. It then either takes that registration frame
// off the queue or stores the values of a read.
bool monitorThread::dealReply(const QByteArray &reply)
{
    if (m_family == vl408map::RZ60) {
        // A good reply is a frame that names the end of the area its request named.
        const TraceFrame *frame = m_sentRead          ? &m_readFrame
                                  : m_queue.isEmpty() ? nullptr
                                                      : &m_queue.first();
        // The length is compared first, which keeps the character accesses after it inside the
        // reply. A lone ACK fails here, since this family answers registrations with a frame too.
        if (!frame || reply.size() != frame->replyLength || reply.at(0) != STX ||
            reply.at(reply.size() - 3) != ETX ||
            checksum(reply.left(reply.size() - 2)) != reply.right(2))
            return false;
        bool ok = false;
        const quint32 end = reply.mid(1, 8).toUInt(&ok, 16);
        // Start address and length are taken back out of the request, after STX and its letter. A
        // start of 1000 and a length of 0010, both hex, expect an end of 00001010.
        const quint32 asked =
            frame->data.mid(2, 8).toUInt(nullptr, 16) + frame->data.mid(10, 4).toUInt(nullptr, 16);
        if (!ok || end != asked)
            return false;
        if (m_sentRead)
            return decodeValues32(reply);
        m_queue.removeFirst();
        return true;
    }
    if (reply.size() == 1) {
        // An acknowledgement answers a registration only.
        if (reply.at(0) != ACK || m_sentRead)
            return false;
        if (!m_queue.isEmpty())
            m_queue.removeFirst();
        return true;
    }
    // A longer reply can only answer the read, and its exact length is what decodeValues relies
    // on.
    if (!m_sentRead || reply.size() != m_readFrame.replyLength || reply.at(0) != STX)
        return false;
    if (reply.at(reply.size() - 3) != ETX ||
        checksum(reply.left(reply.size() - 2)) != reply.right(2))
        return false;
    return decodeValues(reply);
}

// Finds the register's slot or adds an empty one. Adding may move the array, so a reference to a
// sample must not be kept across another call.
int monitorThread::sampleIndex(const QString &name, int number)
{
    const QString k = key(name, number);
    const auto it = m_sampleIndex.constFind(k);
    if (it != m_sampleIndex.constEnd())
        return it.value();
    TraceSample s;
    s.name = name;
    s.number = number;
    m_samples.append(s);
    m_sampleIndex.insert(k, m_samples.size() - 1);
    return m_samples.size() - 1;
}

bool monitorThread::decodeValues(const QByteArray &reply)
{
    // The reply's length was checked against the registration: every read below is inside.
    int pos = 1;
    QMutexLocker lock(&m_mutex);
    // Must follow the order in which the entries were registered. With D5 and one 32CV, D5 is at
    // characters 1 to 4 and the counter at 5 to 12; after the 64 skipped characters the bits begin
    // at 77.
    for (const TraceAddress &a : qAsConst(m_words)) {
        TraceSample &s = m_samples[sampleIndex(a.name, a.number)];
        const int bytes = a.name == QLatin1String("32CV") ? 4 : 2;
        for (int i = 0; i < bytes; ++i, pos += 2)
            s.value[i] = byteAt(reply, pos);
    }
    pos += 2 * SkippedBytes;
    for (int i = 0; i < m_bits.size(); ++i) {
        const TraceAddress &a = m_bits.at(i);
        TraceSample &s = m_samples[sampleIndex(a.name, a.number)];
        // Lowest bit first: the tenth bit (i = 9) is bit 1 of the second byte.
        s.value[0] = (byteAt(reply, pos) >> (i % 8)) & 1;
        if (i % 8 == 7)
            pos += 2;
    }
    return true;
}

bool monitorThread::decodeValues32(const QByteArray &reply)
{
    // Register i: four bytes from character 9 + 8i (length checked against the read).
    QMutexLocker lock(&m_mutex);
    int i = 0;
    for (const QList<TraceAddress> *list : {&m_words, &m_bits}) {
        for (const TraceAddress &a : *list) {
            TraceSample &s = m_samples[sampleIndex(a.name, a.number)];
            // Slots follow the order prepare32 wrote them, with no gap between words and bits:
            // register 2 starts at character 25.
            const int pos = 9 + 8 * i++;
            if (list == &m_bits) {
                s.value[0] = byteAt(reply, pos) & 1;
                continue;
            }
            // For a plain word the upper two bytes of its slot are ignored.
            const int bytes = a.name == QLatin1String("32CV") ? 4 : 2;
            for (int b = 0; b < bytes; ++b)
                s.value[b] = byteAt(reply, pos + 2 * b);
        }
    }
    return true;
}

// The caller provides (count + 7) / 8 bytes for bits and 2 * count for words. One missing register
// makes the result false, but the others are still copied.
bool monitorThread::getData(const QString &name, int number, int count, uchar *out) const
{
    if (!out || count <= 0)
        return false;
    QMutexLocker lock(&m_mutex);
    bool sampled = true;
    // The pointer leads into the sample array, so it holds only while the lock is kept.
    const auto value = [this, &sampled](const QString &n, int k) -> const uchar * {
        static const uchar zero[4] = {0, 0, 0, 0};
        const auto it = m_sampleIndex.constFind(key(n, k));
        if (it != m_sampleIndex.constEnd())
            return m_samples.at(it.value()).value;
        sampled = false;
        return zero;
    };
    if (isBitName(name)) {
        // Touches only the bits asked for: with a count of 10, the upper six bits of out[1] keep
        // their value.
        for (int i = 0; i < count; ++i) {
            const uchar mask = uchar(1u << (i % 8));
            if (value(name, number + i)[0] & 1)
                out[i / 8] |= mask;
            else
                out[i / 8] &= uchar(~mask);
        }
    } else if (name == QLatin1String("32CV")) {
        // Here count is in words, two to a counter: 4 copies two counters, eight bytes.
        for (int i = 0; i < count / 2; ++i)
            memcpy(out + 4 * i, value(name, number + i), 4);
    } else if (isWordName(name)) {
        const bool z = name == QLatin1String("Z");
        for (int i = 0; i < count; ++i) {
            // The second word of a "Z" read comes from "V" of the same number: Z0 with a count of
            // 2 gives Z0, then V0.
            const uchar *v =
                z && i == 1 ? value(QStringLiteral("V"), number) : value(name, number + i);
            out[2 * i] = v[0];
            out[2 * i + 1] = v[1];
        }
    } else {
        // A name of neither kind leaves out untouched.
        return false;
    }
    return sampled;
}
