#pragma once

#include <QByteArray>
#include <QDataStream>
#include <QString>
#include <functional>
#include <memory>

class QIODevice;

// Conventions shared by every element file (programs, tables, blocks, sections):
// an int32 magic, then, when the project has a password and the kind carries one,
// the marker "###Wkellabi###" and the password, then the kind's own content. Some
// kinds are stored scrambled: the whole plain stream as Base64 text enciphered with
// rc4InPlace.
namespace elementfile {

constexpr qint32 kMagic = static_cast<qint32>(0xACA12385u);
constexpr qint32 kOldMagic = 0x0ACA1785;
extern const char *const kPasswordMarker; // "###Wkellabi###"
// Project versions greater than this (compared as text) read scrambled kinds scrambled.
extern const char *const kScrambledSinceVersion; // "1.0.4812"

enum class Kind {
    LadderProgram,
    InstructionListProgram,
    LadderLibrary,
    InstructionListLibrary,
    SfcBlock,
    FunctionBlockProgram,
    SymbolTable,
    DataBlock,
    MonitorTable,
    MonitorDockList,
    CamTable,
    ParameterSection,
};

struct KindInfo
{
    qint32 magicWritten;
    bool acceptsCurrentMagic; // 0xACA12385
    bool acceptsOldMagic;     // 0x0ACA1785
    bool passwordBlock;
    bool scrambled;
};
KindInfo kindInfo(Kind kind);

// Element-file readers: the one of the instruction-list editor that does not
// unscramble accepts both magics; the menus' library reader only the current one.
// These variants let such readers narrow or widen the accepted magics.
struct Acceptance
{
    bool current;
    bool old;
};

// True when fileVersion is greater than "1.0.4812", compared code unit by code unit.
bool readsScrambled(const QString &fileVersion);

// The scrambled form of a plain stream, and back. unscramble returns an empty
// array when the deciphered bytes are not Base64 text.
QByteArray scramble(const QByteArray &plain);
QByteArray unscramble(const QByteArray &stored);
// The same in the buffer of stored, which it takes: no second copy of a large file.
QByteArray unscramble(QByteArray &&stored);

// Writes the header of kind into out (magic, then the password block when the kind
// carries one and password is not empty).
void writeHeader(QDataStream &out, Kind kind, const QString &password);

// Writes a whole element file: header, then payload(out); scrambled kinds are
// stored scrambled. The file is replaced only when everything was written.
bool writeFile(const QString &path, Kind kind, const QString &password,
               const std::function<void(QDataStream &)> &payload, QString *error = nullptr);

class Unscrambler;

// Test seam: the text openStreamed() decodes at a time, rounded down to whole Base64
// groups (1 MB; 0 or less restores it). Small pieces put their edges where a test wants.
void setStreamPieceSize(qint64 bytes);

// Reads the header of an element file and leaves stream() at the kind's payload,
// after the first own field (firstField()).
class Reader
{
public:
    enum Result { Ok, CannotOpen, NotDecodable, BadMagic, WrongPassword, Damaged };

    Reader();
    ~Reader();
    Reader(const Reader &) = delete;
    Reader &operator=(const Reader &) = delete;

    // projectPassword and fileVersion are those of the open project.
    Result open(const QString &path, Kind kind, const QString &projectPassword,
                const QString &fileVersion);
    Result open(const QString &path, Kind kind, const QString &projectPassword,
                const QString &fileVersion, Acceptance accepted);
    // The same over bytes already read (the stored form of the file).
    Result openBytes(const QByteArray &stored, Kind kind, const QString &projectPassword,
                     const QString &fileVersion, Acceptance accepted);
    // The same for a large file, read from the disk and decoded as stream() is read, so
    // it is never held whole. A scrambled text that goes wrong past its first megabyte
    // shows at first as a damaged stream: finish() reads the rest and answers
    // NotDecodable as open() would have; take nothing read until finish() answers Ok.
    Result openStreamed(const QString &path, Kind kind, const QString &projectPassword,
                        const QString &fileVersion);
    Result finish();

    qint32 magic() const { return m_magic; }
    bool hadPasswordBlock() const { return m_hadPassword; }
    QString firstField() const { return m_firstField; }
    QDataStream &stream() { return *m_stream; }
    QString errorString() const { return m_error; }

private:
    // Decodes stored in its own buffer (copied first only while the caller shares it).
    Result take(QByteArray &&stored, Kind kind, const QString &projectPassword,
                const QString &fileVersion, Acceptance accepted);
    Result readHeader(const QString &projectPassword, Acceptance accepted);
    Result notDecodable();
    void reset();

    QByteArray m_bytes;
    std::unique_ptr<QIODevice> m_device;
    Unscrambler *m_decoder = nullptr; // m_device when the file is decoded as it is read
    std::unique_ptr<QDataStream> m_stream;
    qint32 m_magic = 0;
    bool m_hadPassword = false;
    QString m_firstField;
    QString m_error;
};

} // namespace elementfile
