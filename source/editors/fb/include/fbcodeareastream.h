#pragma once

#include <QString>

class QDataStream;
class fbCodeArea;

// The code area's part of a network record in the body file and the network clipboard:
// its height, its instruction-list text and its grid rows.
QDataStream &writeCodeArea(QDataStream &out, const fbCodeArea *area);
// Reads that part over the area's network. A record cut short, damaged or with a row
// count beyond the file limit leaves the stream's status other than Ok (ReadPastEnd or
// ReadCorruptData) and the network as it was. fileVersion is the version that wrote the
// rows (empty: this one).
QDataStream &readCodeArea(QDataStream &in, fbCodeArea *area, const QString &fileVersion = {});
