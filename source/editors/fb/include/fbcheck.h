#pragma once

#include <QString>
#include <QStringList>

// The instruction lines a function-block window hands to the project compile: its label
// line, the body's lines and its end instruction, and their size.
namespace fbcheck {

// The label line of a program of kind titled title; empty for the main program.
QString labelLine(int kind, const QString &title);
// The end instruction of kind ("FEND", "SRET", "IRET", "FB_RET").
QString endInstruction(int kind);
// Fills stl with the window's lines from the body's lines and returns their size in
// bytes. lastOfKind: the main program is the last program, or an extension program the
// last extension program (only they get a missing "FEND").
int buildStl(int kind, const QString &title, const QStringList &lines, bool lastOfKind,
             QStringList &stl);
// The library a body line calls ("LIB ... LIB_name"); empty when it calls none.
QString libraryOf(const QString &line);

} // namespace fbcheck
