#pragma once

// Table tests of the instruction families: each row gives the device memory before, one
// or more instruction lines, the memory after and the operation error expected, and runs
// once against each controller model's register table (RZ30 and RZ50; X and Y octal).
//
// Device lists are blank-separated "operand[:kind]=value" items, operands written as in
// a program (D0, SM8022, X17, K4M0, D10Z0). Kinds: b bit, w signed word, h word in hex,
// d signed double word, H double word in hex, f single-precision float in two words,
// t text two characters per word ('_' a space, '~' a NUL, padded with a NUL).
// Without a kind X, Y, M, S and SM are bits and everything else a signed word. Values
// are decimal, H-prefixed hexadecimal, or a float (nan, inf, -inf allowed).
//
// After a row's lines ran, every operand of the before and after lists is compared (one
// not in the after list must have kept its value), as are SM8020 to SM8022 (0 unless a
// list names them) and the error state SM8004 D8004 SM8066 D8066 SM8067 D8067 D8069.

#include <QString>
#include <QStringList>
#include <initializer_list>

namespace simtest {

struct LineRow
{
    const char *name;
    const char *before;
    const char *lines; // separated by ';', run with consecutive keys and the condition on
    const char *after;
    int error; // the operation error expected of the last line, 0 for none
};

// Columns model, before, lines, after, error; each row once per model.
void addLineRows(std::initializer_list<LineRow> rows);
// Runs the current row (QFETCH) and compares.
void checkLineRow();

// The model's register table and instruction catalogue, loaded once per model and kept
// while the rows of one table run; released at the end of a test class. "QV20", "QV30"
// and "QV35" are the QV controllers of those series.
void useCatalogueModel(const QString &model);
void releaseCatalogueModel();

void applyDevices(const QString &devices);
// The listed operands with their current values, in the form canonicalDevices gives.
QString readDevices(const QString &devices);
QString canonicalDevices(const QString &devices);
// Runs lines with the condition on (accumulator 1, master control open), keys from base.
void runLinesWithCondition(const QStringList &lines, int base = 0);

} // namespace simtest
