#pragma once

#include "ladderdata.h"

#include <QByteArray>
#include <QList>

// The ladder clipboard bytes: cells ("CopyContent") or whole networks
// ("CopyAllNetwork") written with QDataStream's defaults.
namespace ladderClipboard {

QString mimeType();

QByteArray encodeCells(const QList<ladderCellSnapshot> &cells);
QByteArray encodeNetworks(const QList<ladderNetworkSnapshot> &networks);

enum class Content { Damaged, Cells, Networks };
// Reads bytes from another program; every count, string and position is bounded and
// anything short, long or out of range gives Damaged with both lists untouched.
Content decode(const QByteArray &bytes, QList<ladderCellSnapshot> &cells,
               QList<ladderNetworkSnapshot> &networks);

// Limits of what a paste may carry.
constexpr int kMaxCells = 31 * 4000;
constexpr int kMaxNetworks = 200;
constexpr int kMaxOperands = 64;
constexpr int kMaxNetworkRows = 8001;
constexpr int kMaxTextLength = 4096;

} // namespace ladderClipboard
