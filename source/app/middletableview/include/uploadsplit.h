#pragma once

#include <QList>
#include <QStringList>

// A program list read back from the controller, cut into its programs.
struct UploadedPrograms
{
    QStringList main;
    // Each block starts with its name line: "LBL P1" for a subroutine, "INT_2(I002)"
    // for an interrupt; with function blocks the first element is the bare name.
    QList<QStringList> subroutines;
    QList<QStringList> interrupts;
    QList<QStringList> functionBlocks;
};

// Everything up to "FEND" is MAIN; after it LBL ... SRET blocks are subroutines and
// INT_ ... IRET blocks interrupts. Lines outside a block and blocks left open at the
// end are dropped.
UploadedPrograms splitUploadedPrograms(const QStringList &lines);

// The same for the function-block models: "LBL P", "LBL I" and "LBL FB" open
// subroutines, interrupts and function blocks, closed by SRET, IRET and FB_RET. A
// call in MAIN whose last word is a "//" comment takes that comment as its target.
UploadedPrograms splitUploadedFbPrograms(const QStringList &lines);

// MAIN's closing FEND taken off: the compile closes the main program with it, and a
// FEND left in the program would be one the user typed.
void dropClosingFend(QStringList &main);

// The list of a project changed from SFC back to ladder cut the same way, into programs
// as the project holds them: MAIN without its closing FEND; each subroutine named
// SBR_n after its label Pn, its first element the name and the label line gone, and
// the calls of Pn calling SBR_n; each interrupt's first element its bare name.
UploadedPrograms programsOfConvertedList(const QStringList &lines);

// The tappet list of each CAM table of an upload: tappet lists go in order to the
// tables whose property record says they have tappets; -1 for a table without.
QList<int> assignCamTappets(const QList<bool> &hasTappets, int tappetListCount);
