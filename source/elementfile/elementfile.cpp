#include "elementfile.h"

#include "scramble.h"

#include "commonfunctions.h"
#include "safefile.h"

#include <QBuffer>
#include <QFile>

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
    QByteArray text = stored;
    rc4InPlace(text);
    auto decoded = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
    return decoded ? *decoded : QByteArray();
}

void writeHeader(QDataStream &out, Kind kind, const QString &password)
{
    const KindInfo info = kindInfo(kind);
    out << info.magicWritten;
    if (info.passwordBlock && !password.isEmpty())
        out << QString::fromLatin1(kPasswordMarker) << password;
}

bool writeFile(const QString &path, Kind kind, const QString &password,
               const std::function<void(QDataStream &)> &payload, QString *error)
{
    QByteArray plain;
    {
        QBuffer buf(&plain);
        buf.open(QIODevice::WriteOnly);
        QDataStream out(&buf);
        writeHeader(out, kind, password);
        if (payload)
            payload(out);
    }
    const QByteArray bytes = kindInfo(kind).scrambled ? scramble(plain) : plain;
    QString cause;
    if (!tv::writeFileSafely(path, bytes, &cause)) {
        if (error)
            *error = QStringLiteral("Cannot write %1: %2").arg(path, cause);
        return false;
    }
    return true;
}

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
    const QByteArray stored = file.readAll();
    return openBytes(stored, kind, projectPassword, fileVersion, accepted);
}

Reader::Result Reader::openBytes(const QByteArray &stored, Kind kind,
                                 const QString &projectPassword, const QString &fileVersion,
                                 Acceptance accepted)
{
    m_stream.reset();
    m_buffer.reset();
    m_hadPassword = false;
    m_firstField.clear();
    m_magic = 0;
    if (kindInfo(kind).scrambled && readsScrambled(fileVersion)) {
        m_bytes = unscramble(stored);
        if (m_bytes.isEmpty() && !stored.isEmpty()) {
            m_error = QStringLiteral("The file is not in the scrambled form");
            return NotDecodable;
        }
    } else {
        m_bytes = stored;
    }
    m_buffer = std::make_unique<QBuffer>(&m_bytes);
    m_buffer->open(QIODevice::ReadOnly);
    m_stream = std::make_unique<QDataStream>(m_buffer.get());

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
