#pragma once

#include <QString>

// The batch monitor's device arithmetic, without widgets: which kind a typed device
// names, how many devices and grid rows the kind has on the current model, which range
// row a device starts, how a range row is labelled and which points of a row exist.
namespace tvmonitor {
namespace batch {

// The component kinds in the codes the window keeps.
enum Kind : int {
    Invalid = -1,
    X = 0,
    M = 1,
    SM = 2,
    S = 3,
    Y = 4,
    T = 5,
    C = 6,
    D = 7,
    R = 8,
    SD = 9,
    W = 10,
};

// What of the controller model the ranges depend on, asked in this order: RZ60, an RZ50
// of point count "60TD", the RZ50 series (RZ50, RZ52, RZ60), the RZ30 class.
struct Model
{
    bool rz60 = false;
    bool td60 = false;
    bool rz50Series = false;
    bool rz30Class = false;
    // The open project's model.
    static Model current();
};

Kind kindOf(const QString &text);
bool isPointKind(Kind k); // X, Y, M, S, SM: one point per column
bool isWordKind(Kind k);  // D, R, SD, W: 16 bit columns and a value
bool isOctal(Kind k);     // X, Y
// The letters a kind's device names begin with ("SM" and "SD" take two).
int letterCount(Kind k);

// Points per row for the checked point button (8, 10 or 16).
int pointsPerRow(Kind k, int checkedPoints);
// The device index bound of a kind.
int maxCountOf(Kind k, const Model &m);
// The rows of a kind's whole range.
int rowCountOf(Kind k, int count, int points, const Model &m);
// The device index a text names; -1 for an empty text.
int componentNumber(const QString &text, Kind k, const Model &m);
bool isValidComponent(const QString &text, Kind k, int count, int index, const Model &m);
// The range row of the device with this index (the device number for SM and SD on
// RZ50-series models).
int rangeRow(Kind k, int index, int points, const Model &m);
// The point column (1 to points) of the device with this index.
int pointColumn(Kind k, int index, int points, const Model &m);
// The label of range row i; empty past the end of a short X or Y range.
QString rowLabel(Kind k, const QString &prefix, int i, int points, int totalRows, const Model &m);
// The label prefix of a component text: "SM" or "SD", else its first letter.
QString labelPrefix(const QString &text);
// The number in a row label: octal for X and Y, decimal otherwise; -1 when none.
int labelNumber(Kind k, const QString &label);

} // namespace batch
} // namespace tvmonitor
