#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// One cell of a code area as the clipboard and the undo commands carry it.
struct SFCCodeCellSnapshot
{
    int valid = 1;
    int row = 0;
    int column = 0;
    int height = 0;
    int width = 0;
    int links = 0;
    bool covered = false;
    int rowCount = 0;
    bool hasElement = false;
    int boxLineCount = 0;
    int typeCode = -1;
    QStringList operands;
    QString note;
    int elementValue = 0;

    bool operator==(const SFCCodeCellSnapshot &o) const;
    bool operator!=(const SFCCodeCellSnapshot &o) const { return !(*this == o); }
};

using SFCCodeCellSnapshots = QList<SFCCodeCellSnapshot>;

// The code area's clipboard stream. Notes and element values are not carried.
namespace codeAreaClipboard {

const char *const kMimeType = "application/tolvex_ld_rz50";

// Limits on what a paste accepts: the bytes come from outside the program.
const int kMaxRecords = 32 * 1024;
const int kMaxRow = 100000;
const int kMaxNetwork = 1 << 20;
const int kMaxOperands = 64;
const int kMaxOperandLength = 256;
const int kMaxBoxLines = 256;

QByteArray encode(const SFCCodeCellSnapshots &records);
// False, with the list left empty, unless the whole stream is well formed and within
// the limits; nothing is read past the closing marker.
bool decode(const QByteArray &bytes, SFCCodeCellSnapshots &records);

// Moves pasted records so that the first lands on (row, column), keeping their layout.
// False, with the records unchanged, when any would land outside the grid's columns or
// rows beyond the limit: a paste places all of them or none.
bool relocate(SFCCodeCellSnapshots &records, int row, int column);

// The notes of the records, one text per record in stream order, travel beside the
// stream in a format of their own, so that a reader of the stream alone is unchanged.
const char *const kNotesMimeType = "application/tolvex_ld_rz50_notes";
QByteArray encodeNotes(const QStringList &notes);
// False, with the list left empty, unless the bytes hold exactly count texts.
bool decodeNotes(const QByteArray &bytes, int count, QStringList &notes);

// The first of the type codes that the loaded model's catalogue does not hold, or -1.
// Cells copied in a project of another model are refused whole with this text rather than
// pasted with holes.
int firstUnknownType(const QList<int> &typeCodes);
QString unknownTypeText(int typeCode);

} // namespace codeAreaClipboard
