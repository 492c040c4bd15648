// The monitored-variable record the program hands to the protocol library.
#pragma once

#include <QString>
#include <QtGlobal>

struct VARIABLE
{
    QString name;      // device letters
    QString indexName; // index register letters, empty without one
    int number = 0;
    int reserved1 = 0;
    int reserved2 = 0;
    quint8 size = 0;       // number of values to read
    quint8 indexSize = 0;
    qint16 indexNumber = -1; // -1 without an index register
};
