// Structured text compiled through the compiler's C interface, linked into one listing the
// way Simulate builds it, and run in the simulator for a number of scans.
#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdint>
#include <memory>

namespace stsim {

// Label declarations in a compact form, one per blank-separated word:
//   [CLASS/]name:TYPE[@address]   TYPE may carry an array size, WORD[8]
// The class defaults to VAR; TYPE is BOOL, WORD, DWORD, REAL, a structure of the fixed
// library (Axis, Pair) or a function block of it (Ctr, Flag, Hold).
QString labelsXml(const QString &compact);
// The labels of Main that the rows use: WORD a b x y i p q k (D0-D7), BOOL c f0 f1 f2
// (M0-M3), DWORD da db dc dd (D10-D17), REAL r m n (D20-D25), arrays arr (WORD[8] D100),
// darr (DWORD[4] D120), rarr (REAL[4] D130), flags (BOOL[8] M100), pairs of arrays of 3
// wa wb (WORD D150), dwa dwb (DWORD D160), ra rb (REAL D172), structures s and s2 (Axis
// at M200,D200 and M210,D210), arrays of 2 of them sa sb (M220,D220 and M230,D230) and
// blocks ctr, fl, hd, mb (M300,D300 ...).
QString standardLabels();

struct Outcome
{
    bool compiled = false;
    QStringList diagnostics; // "code message" per compiler diagnostic
    QStringList positions;   // "line:column" of each diagnostic
    QString log;             // the compiler's standard output
    QStringList listing;     // the linked listing that went to the simulator
    QString errorCodes;      // "program/operation" error codes after the run
};

// One project: the program Main with its labels and source, next to the fixed library of
// functions, function blocks and structures. compileAndLink fills the outcome's compile
// part and listing; run executes scans on the listing.
class Project
{
public:
    Project(const QString &mainLabels, const QString &mainSource);
    // More functions (name, compact labels, source) ahead of the fixed ones.
    void addFunction(const QString &name, const QString &labels, const QString &source);
    Outcome compileAndLink();
    // Runs the listing for the given number of scans (SM8000 on, SM8001 off).
    static void run(const QStringList &listing, int scans, QString *errorCodes = nullptr);

private:
    struct Extra
    {
        QString name, labels, source;
    };
    QString m_labels, m_source;
    QList<Extra> m_functions;
    std::unique_ptr<QTemporaryDir> m_dir;
};

// The whole path: compile, link, run; the outcome of every step.
Outcome compileAndRun(const QString &labels, const QString &source, int scans = 1,
                      const QString &presets = QString());

// Sets devices from "X0=1 D10=-3 D20:d=70000 D30:r=1.5" (d a 32-bit value, r a REAL).
void applyPresets(const QString &presets);
// The devices named in the same form, each with the value read from the simulator,
// so that a row's expectation compares as one text.
QString readDevices(const QString &expected);

std::int32_t dword(const QString &letter, int index);
float real(const QString &letter, int index);

} // namespace stsim
