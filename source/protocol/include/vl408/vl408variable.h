// Records the program hands to the protocol library: the monitored variable of the online
// monitor and the operand of a one-shot signal read or write. Both sides of the library
// interface include this header, so the layouts match.
#pragma once

#include <QString>
#include <QtGlobal>

struct VARIABLE
{
    QString name;      // device letters, upper case
    QString indexName; // "V" or "Z" when indexed; empty otherwise
    qint32 number = 0;
    qint32 offset = 0;             // current value of the index register; kept by the library
    quint8 data[4] = {0, 0, 0, 0}; // value to write, low byte first (queued writes only)
    qint8 count = 0;         // elements: 1 bit or word, 2 for 32 bits, 4 x digits for a bit group
    qint8 indexSize = 0;     // 1: 16-bit index; 2: 32-bit index
    qint16 indexNumber = -1; // -1 without an index register
};

struct VARIABLE2
{
    QString operand;  // prefix and number, e.g. "SD8013"; X and Y numbers are octal
    QString dataType; // "BIT", or a word type ("WORD", "DWORD", "FLOAT")
    qint32 writeValue = 0;
};
