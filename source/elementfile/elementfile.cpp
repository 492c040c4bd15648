#include "elementfile.h"

#include "scramble.h"

#include "commonfunctions.h"
#include "safefile.h"

#include <QBuffer>
#include <QFile>

#include <cstring>

namespace elementfile {

const char *const kPasswordMarker = "###Wkellabi###";
const char *const kScrambledSinceVersion = "1.0.4812";

KindInfo kindInfo(Kind kind)
{
    switch (kind) {
    case Kind::LadderProgram: return {kOldMagic, true, true, true, true};
    case Kind::InstructionListProgram: return {kMagic, true, false, true, true};
    case Kind::LadderLibrary: return {kOldMagic, true, true, false, false};
    case Kind::InstructionListLibrary: return {kMagic, true, true, false, false};
    case Kind::SfcBlock: return {kOldMagic, true, true, true, false};
    case Kind::FunctionBlockProgram: return {kOldMagic, false, true, true, true};
    case Kind::SymbolTable: return {kMagic, true, false, true, false};
    case Kind::DataBlock: return {kMagic, true, true, true, false};
    case Kind::MonitorTable: return {kMagic, true, true, true, false};
    case Kind::MonitorDockList: return {kMagic, true, false, true, false};
    case Kind::CamTable: return {kMagic, true, true, false, false};
    case Kind::ParameterSection: return {kMagic, true, false, true, false};
    }
    return {kMagic, true, false, false, false};
}

bool readsScrambled(const QString &fileVersion)
{
    // QString::compare orders by UTF-16 code units, a prefix before the longer text.
    return QString::compare(fileVersion, QLatin1String(kScrambledSinceVersion), Qt::CaseSensitive) >
           0;
}

QByteArray scramble(const QByteArray &plain)
{
    QByteArray text = plain.toBase64();
    rc4InPlace(text);
    return text;
}

QByteArray unscramble(const QByteArray &stored)
{
    return unscramble(QByteArray(stored));
}

QByteArray unscramble(QByteArray &&stored)
{
    // Deciphered and decoded in the one buffer: the stored bytes give way to the plain
    // ones as they are decoded, and a large file never has two copies.
    QByteArray text = std::move(stored);
    rc4InPlace(text); // copies only a buffer still shared with the caller
    auto decoded =
        QByteArray::fromBase64Encoding(std::move(text), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return QByteArray();
    QByteArray plain = std::move(decoded.decoded);
    plain.squeeze(); // gives back the quarter Base64 took beyond the plain bytes
    return plain;
}

void writeHeader(QDataStream &out, Kind kind, const QString &password)
{
    const KindInfo info = kindInfo(kind);
    out << info.magicWritten;
    if (info.passwordBlock && !password.isEmpty())
        out << QString::fromLatin1(kPasswordMarker) << password;
}

namespace {

// Base64 text of what is written to it, enciphered, handed on to out a block at a time:
// the file's bytes are those of scramble() over the whole plain stream, without the
// plain stream or its text ever being held whole.
class ScramblingWriter final : public QIODevice
{
public:
    explicit ScramblingWriter(QIODevice *out)
        : m_out(out)
        , m_rc4(programFileKey())
    {
        // Reserved: the array would otherwise give its memory back each time a block
        // leaves it nearly empty, and take it again for the next.
        m_pending.reserve(kBlock + 64 * 1024);
        QIODevice::open(WriteOnly | Unbuffered);
    }
    // Writes the last bytes with their padding; false when anything failed to be written.
    bool finish()
    {
        if (!m_failed && !m_pending.isEmpty())
            put(m_pending);
        m_pending.clear();
        return !m_failed;
    }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 len) override
    {
        if (m_failed)
            return -1;
        m_pending.append(data, int(len));
        if (m_pending.size() >= kBlock) {
            // Whole groups of three bytes only: their text is that of the whole stream.
            const int whole = m_pending.size() / 3 * 3;
            put(QByteArray::fromRawData(m_pending.constData(), whole));
            m_pending.remove(0, whole);
        }
        return m_failed ? -1 : len;
    }

private:
    static constexpr int kBlock = 3 * 64 * 1024;

    // The Base64 text of plain (with the padding of toBase64), enciphered, in one buffer
    // kept for every block: a fresh array a block cost the page faults of its memory.
    void put(const QByteArray &plain)
    {
        static const char kDigits[] =
            "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        const auto *p = reinterpret_cast<const uchar *>(plain.constData());
        const int len = plain.size();
        const int textLen = (len + 2) / 3 * 4;
        if (m_text.size() < textLen)
            m_text.resize(textLen);
        char *t = m_text.data();
        int i = 0;
        for (; i + 3 <= len; i += 3) {
            const quint32 v = quint32(p[i]) << 16 | quint32(p[i + 1]) << 8 | p[i + 2];
            *t++ = kDigits[v >> 18];
            *t++ = kDigits[(v >> 12) & 63];
            *t++ = kDigits[(v >> 6) & 63];
            *t++ = kDigits[v & 63];
        }
        if (i < len) {
            const quint32 v = quint32(p[i]) << 16 | (i + 1 < len ? quint32(p[i + 1]) << 8 : 0);
            *t++ = kDigits[v >> 18];
            *t++ = kDigits[(v >> 12) & 63];
            *t++ = i + 1 < len ? kDigits[(v >> 6) & 63] : '=';
            *t++ = '=';
        }
        m_rc4.apply(m_text.data(), textLen);
        if (m_out->write(m_text.constData(), textLen) != textLen)
            m_failed = true;
    }

    QIODevice *m_out;
    Rc4Stream m_rc4;
    QByteArray m_pending;
    QByteArray m_text;
    bool m_failed = false;
};

} // namespace

bool writeFile(const QString &path, Kind kind, const QString &password,
               const std::function<void(QDataStream &)> &payload, QString *error)
{
    // Straight to the file: a large program is written without a copy of it in memory.
    const auto write = [&](auto &file) {
        bool ok = file.open();
        if (ok) {
            if (kindInfo(kind).scrambled) {
                ScramblingWriter text(&file);
                QDataStream out(&text);
                writeHeader(out, kind, password);
                if (payload)
                    payload(out);
                ok = text.finish();
            } else {
                QDataStream out(&file);
                writeHeader(out, kind, password);
                if (payload)
                    payload(out);
            }
            if (ok)
                ok = file.commit();
            else
                file.cancel();
        }
        if (!ok && error)
            *error = QStringLiteral("Cannot write %1: %2").arg(path, file.cause());
        return ok;
    };
    if (tv::isScratchPath(path)) {
        tv::ScratchFile file(path);
        return write(file);
    }
    tv::SafeFile file(path);
    return write(file);
}

// The plain stream of a scrambled file, deciphered and decoded a piece at a time as it
// is read, so that a large file is never held whole. The pieces are judged as
// unscramble() judges the whole text: every piece but the last is a run of whole
// Base64 groups, where any "=" is a fault, and the last (the file's last group with the
// characters past it) is decoded on its own, where its length and padding tell what
// they tell of the whole text.
namespace {
qint64 g_streamPiece = 1024 * 1024;

// The buffer of the last file read on this thread, kept for the next: a fresh one of a
// piece's size has its pages mapped anew, which costs a read of many files as much as
// deciphering them. Larger ones (a piece size set for a test) are not kept.
QByteArray &spareBuffer()
{
    thread_local QByteArray spare;
    return spare;
}
constexpr int kSpareLimit = 4 * 1024 * 1024;
} // namespace

void setStreamPieceSize(qint64 bytes)
{
    g_streamPiece = bytes <= 0 ? 1024 * 1024 : qMax<qint64>(4, bytes / 4 * 4);
}

class Unscrambler final : public QIODevice
{
public:
    explicit Unscrambler(const QString &path)
        : m_file(path)
        , m_rc4(programFileKey())
        , m_piece(g_streamPiece)
    {}
    ~Unscrambler() override
    {
        if (m_plain.isDetached() && m_plain.capacity() <= kSpareLimit &&
            m_plain.capacity() > spareBuffer().capacity())
            spareBuffer() = std::move(m_plain);
    }

    bool start()
    {
        if (!m_file.open(QIODevice::ReadOnly))
            return false;
        m_size = m_file.size();
        const qint64 tail = m_size % 4 + 4;
        m_tailStart = m_size > tail ? m_size - tail : 0;
        QIODevice::open(ReadOnly | Unbuffered);
        return true;
    }
    // Decodes the first piece; false when it is no scrambled text.
    bool decodeFirst()
    {
        next(); // nothing to decode in an empty file, which is judged by its header
        return !m_failed && !(m_read == m_size && decodedNothing());
    }
    // Decodes the rest unread; false when the file, read whole, is no scrambled text.
    bool drain()
    {
        while (next()) {}
        m_pos = m_plain.size();
        return !m_failed && !decodedNothing();
    }
    bool isSequential() const override { return true; }
    // What is left to read; the padding not yet seen may make it up to two bytes less.
    qint64 bytesAvailable() const override
    {
        qint64 rest = m_plain.size() - m_pos;
        if (m_read < m_tailStart)
            rest += (m_tailStart - m_read) / 4 * 3;
        rest += (m_size - qMax(m_read, m_tailStart)) * 6 / 8;
        return rest + QIODevice::bytesAvailable();
    }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        qint64 done = 0;
        while (done < maxSize) {
            if (m_pos == m_plain.size()) {
                if (!next())
                    break;
                continue;
            }
            const qint64 n = qMin<qint64>(maxSize - done, m_plain.size() - m_pos);
            std::memcpy(data + done, m_plain.constData() + m_pos, size_t(n));
            m_pos += int(n);
            done += n;
        }
        return done;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    bool decodedNothing() const { return m_decoded == 0 && m_size > 0; }

    bool next()
    {
        if (m_failed || m_read >= m_size)
            return false;
        const bool last = m_read >= m_tailStart;
        const qint64 end = last ? m_size : qMin(m_tailStart, m_read + m_piece);
        // The piece read before is used up: its buffer takes this one.
        QByteArray text = std::move(m_plain.isDetached() ? m_plain : spareBuffer());
        m_plain = QByteArray();
        m_pos = 0;
        text.resize(int(end - m_read));
        if (m_file.read(text.data(), text.size()) != text.size()) {
            m_failed = true;
            return false;
        }
        m_read = end;
        m_rc4.apply(text.data(), text.size());
        if (!last && std::memchr(text.constData(), '=', size_t(text.size()))) {
            m_failed = true;
            return false;
        }
        auto decoded = QByteArray::fromBase64Encoding(std::move(text),
                                                      QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded) {
            m_failed = true;
            return false;
        }
        m_plain = std::move(decoded.decoded);
        m_pos = 0;
        m_decoded += m_plain.size();
        return true;
    }

    QFile m_file;
    Rc4Stream m_rc4;
    const qint64 m_piece; // a whole number of Base64 groups
    qint64 m_size = 0;
    qint64 m_tailStart = 0;
    qint64 m_read = 0;
    qint64 m_decoded = 0;
    QByteArray m_plain;
    int m_pos = 0;
    bool m_failed = false;
};

Reader::Reader() = default;
Reader::~Reader() = default;

Reader::Result Reader::open(const QString &path, Kind kind, const QString &projectPassword,
                            const QString &fileVersion)
{
    const KindInfo info = kindInfo(kind);
    return open(path, kind, projectPassword, fileVersion,
                {info.acceptsCurrentMagic, info.acceptsOldMagic});
}

Reader::Result Reader::open(const QString &path, Kind kind, const QString &projectPassword,
                            const QString &fileVersion, Acceptance accepted)
{
    QFile file(path);
    if (!file.exists() || !file.open(QIODevice::ReadOnly)) {
        m_error = QStringLiteral("Cannot open %1").arg(path);
        return CannotOpen;
    }
    QByteArray stored = file.readAll();
    file.close();
    return take(std::move(stored), kind, projectPassword, fileVersion, accepted);
}

Reader::Result Reader::openBytes(const QByteArray &stored, Kind kind,
                                 const QString &projectPassword, const QString &fileVersion,
                                 Acceptance accepted)
{
    return take(QByteArray(stored), kind, projectPassword, fileVersion, accepted);
}

Reader::Result Reader::take(QByteArray &&stored, Kind kind, const QString &projectPassword,
                            const QString &fileVersion, Acceptance accepted)
{
    reset();
    if (kindInfo(kind).scrambled && readsScrambled(fileVersion)) {
        const bool hadBytes = !stored.isEmpty();
        m_bytes = unscramble(std::move(stored));
        if (m_bytes.isEmpty() && hadBytes) {
            m_error = QStringLiteral("The file is not in the scrambled form");
            return NotDecodable;
        }
    } else {
        m_bytes = std::move(stored);
    }
    auto buffer = std::make_unique<QBuffer>(&m_bytes);
    buffer->open(QIODevice::ReadOnly);
    m_device = std::move(buffer);
    return readHeader(projectPassword, accepted);
}

Reader::Result Reader::openStreamed(const QString &path, Kind kind, const QString &projectPassword,
                                    const QString &fileVersion)
{
    reset();
    const KindInfo info = kindInfo(kind);
    const Acceptance accepted{info.acceptsCurrentMagic, info.acceptsOldMagic};
    if (!QFile::exists(path)) {
        m_error = QStringLiteral("Cannot open %1").arg(path);
        return CannotOpen;
    }
    if (!info.scrambled || !readsScrambled(fileVersion)) {
        auto file = std::make_unique<QFile>(path);
        if (!file->open(QIODevice::ReadOnly)) {
            m_error = QStringLiteral("Cannot open %1").arg(path);
            return CannotOpen;
        }
        m_device = std::move(file);
        return readHeader(projectPassword, accepted);
    }
    auto decoder = std::make_unique<Unscrambler>(path);
    if (!decoder->start()) {
        m_error = QStringLiteral("Cannot open %1").arg(path);
        return CannotOpen;
    }
    m_decoder = decoder.get();
    m_device = std::move(decoder);
    if (!m_decoder->decodeFirst())
        return notDecodable();
    const Result header = readHeader(projectPassword, accepted);
    // A fault further on outranks what the header said, as it does for open().
    if (header != Ok && !m_decoder->drain())
        return notDecodable();
    return header;
}

Reader::Result Reader::finish()
{
    if (m_decoder && !m_decoder->drain())
        return notDecodable();
    return Ok;
}

Reader::Result Reader::notDecodable()
{
    m_error = QStringLiteral("The file is not in the scrambled form");
    return NotDecodable;
}

void Reader::reset()
{
    m_stream.reset();
    m_decoder = nullptr;
    m_device.reset();
    m_bytes.clear();
    m_hadPassword = false;
    m_firstField.clear();
    m_magic = 0;
}

Reader::Result Reader::readHeader(const QString &projectPassword, Acceptance accepted)
{
    m_stream = std::make_unique<QDataStream>(m_device.get());

    QDataStream &in = *m_stream;
    in >> m_magic;
    const bool known =
        (m_magic == kMagic && accepted.current) || (m_magic == kOldMagic && accepted.old);
    if (in.status() != QDataStream::Ok || !known) {
        m_error = QStringLiteral("Unknown file format");
        return BadMagic;
    }
    QString field;
    in >> field;
    if (field == QLatin1String(kPasswordMarker)) {
        m_hadPassword = true;
        QString stored;
        in >> stored;
        if (in.status() != QDataStream::Ok) {
            m_error = QStringLiteral("The file is damaged");
            return Damaged;
        }
        if (stored != projectPassword) {
            m_error = QStringLiteral("The file belongs to a project with another password");
            return WrongPassword;
        }
        in >> field;
    }
    if (in.status() != QDataStream::Ok) {
        m_error = QStringLiteral("The file is damaged");
        return Damaged;
    }
    m_firstField = field;
    return Ok;
}

} // namespace elementfile
