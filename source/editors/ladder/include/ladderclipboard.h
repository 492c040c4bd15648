#pragma once

#include "ladderdata.h"

#include <QByteArray>
#include <QHash>
#include <QList>

// The ladder clipboard bytes: cells ("CopyContent") or whole networks
// ("CopyAllNetwork") written with QDataStream's defaults.
namespace ladderClipboard {

QString mimeType();

QByteArray encodeCells(const QList<ladderCellSnapshot> &cells);
// The networks are followed by the mnemonic of each instruction type they hold, so that a
// paste into a project of another model can name an instruction that model lacks.
using Mnemonics = QHash<int, QString>;
QByteArray encodeNetworks(const QList<ladderNetworkSnapshot> &networks,
                          const Mnemonics &mnemonics = {});

enum class Content { Damaged, Cells, Networks };
// Reads bytes from another program; every count, string and position is bounded and
// anything short, long or out of range gives Damaged with both lists untouched.
// The mnemonics after the networks are optional.
Content decode(const QByteArray &bytes, QList<ladderCellSnapshot> &cells,
               QList<ladderNetworkSnapshot> &networks, Mnemonics *mnemonics = nullptr);

// Limits of what a paste may carry.
constexpr int kMaxCells = 31 * 4000;
constexpr int kMaxNetworks = 200;
constexpr int kMaxOperands = 64;
constexpr int kMaxNetworkRows = 8001;
constexpr int kMaxTextLength = 4096;
constexpr int kMaxMnemonics = 1024;

} // namespace ladderClipboard
