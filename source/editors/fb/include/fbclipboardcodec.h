#pragma once

#include "fbcellsnapshot.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

struct OperandRename;

// The function-block window's clipboard stream: groups of cells (a set of cells of one
// network, or whole networks with their texts) and the kind of copy. A single group of
// cells is the stream the code area of an SFC step writes, so cells travel both ways.
namespace fbClipboard {

const char *const kMimeType = "application/tolvex_ld_rz50";

// Kinds of copy.
enum Kind { Cells = 0, PartNetworks = 1, AllNetworks = 2 };

// Limits on what a paste accepts: the bytes come from outside the program.
const int kMaxGroups = 65536;
const int kMaxRecords = 1 << 20; // over all groups
const int kMaxNetwork = 1 << 20;
const int kMaxRow = 100000;
const int kMaxOperands = 64;
const int kMaxOperandLength = 256;
const int kMaxBoxLines = 256;
const int kMaxTextLength = 1 << 16;

// A decoded stream: the records of the cell groups, the whole networks and their texts
// (note, "(cutNote)", title), and the kind.
struct Payload
{
    fbCellSnapshots cells;
    QList<fbCellSnapshots> networks;
    QStringList texts;
    int kind = Cells;
};

// Writes groups as whole networks (multiple, with texts[g] after group g) or as cells.
QByteArray encode(const QList<fbCellSnapshots> &groups, const QStringList &texts, bool multiple,
                  int kind);
// False, with the payload left empty, unless the whole stream is well formed and within
// the limits: a whole network holds 32 records a row, in row order.
bool decode(const QByteArray &bytes, Payload &payload);
// The text a whole network travels with: note, "(cutNote)", title. A marker typed in the
// note or title is written with one more backslash before its closing bracket,
// so the first exact marker is always the separator and both texts read back as typed.
QString networkText(const QString &note, const QString &title);
void splitNetworkText(const QString &text, QString &note, QString &title);

// Moves cell records so that the first lands on (row, column) of network, keeping their
// layout. False, with the records unchanged, when any would leave the grid's columns,
// go above its first row or beyond the row limit: a paste places all of them or none.
bool relocate(fbCellSnapshots &records, int network, int row, int column);

// Renames the operands of the system clipboard's content of this format, cells or networks
// of a function block or cells of a code area, so that it pastes under the new name; a
// second pass finds the old name no more.
void renameClipboard(const OperandRename &rename);

} // namespace fbClipboard
