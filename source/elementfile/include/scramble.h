#pragma once

#include <QByteArray>
#include <QString>

// Stream cipher of the element files and of stored and transmitted passwords. It is
// RC4 with one deliberate difference that stored files and controller passwords
// depend on: state entries are exchanged by three exclusive-or steps, so an
// exchange of an entry with itself leaves 0 in it. A library RC4 cannot stand in.

// The keys are settings: the process-wide values below, taken from the variables
// "security.scramble.programFileKey" and "security.scramble.passwordKey" when set
// (the properties file may set them), else the keys every existing file uses.
QByteArray programFileKey();
QByteArray passwordKey();
// Replaces the keys for this process; an empty key restores the default.
void setScrambleKeys(const QByteArray &programFile, const QByteArray &password);

// Enciphers data in place with key (Latin-1 bytes, not empty). A shared array is
// detached first. Applying it twice restores the bytes.
void rc4Apply(QByteArray &data, const QByteArray &key);

// rc4InPlace with the program-file key.
void rc4InPlace(QByteArray &bytes);

// The same cipher over a text taken in pieces: applying it to the pieces in turn gives
// what rc4Apply gives over their concatenation.
class Rc4Stream
{
public:
    // key: Latin-1 bytes; empty leaves the data as it is (as rc4Apply does).
    explicit Rc4Stream(const QByteArray &key);
    void apply(char *data, qint64 size);

private:
    unsigned char m_s[256];
    int m_i = 0;
    int m_j = 0;
    bool m_keyed = false;
};

// The Latin-1 bytes of text ("?" for other characters) enciphered with key, as two
// upper-case hexadecimal digits per byte.
QString rc4Hex(const QString &text, const QString &key);

// The stored and transmitted form of a password: rc4Hex with the password key.
QString scramblePassword(const QString &password);
