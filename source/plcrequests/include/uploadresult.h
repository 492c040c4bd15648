#pragma once

#include <QString>
#include <QStringList>

class UploadSectionSink;

// The upload result file ("ReadMachineCode.tmp") the protocol library writes: the
// program (instruction lines, or for the RZ50 series machine-code words with the
// constant pool and the notes), then the configuration sections.
struct UploadedProgram
{
    QStringList instructions;
    QStringList config;
    QStringList annotations;
    // The RZ50-series form as read, before decoding: the machine-code words and the
    // constant pool's bytes in hexadecimal.
    QStringList machineWords;
    QString constantPool;
};

// Reads the file at path into program, handing the configuration blocks to sink, and
// deletes the file. machineCode: the RZ50-series form, decoded into instruction lines.
// False when the file is missing, oversized, truncated or damaged; the sink may then
// have received the blocks read before the damage, but nothing should be rebuilt.
bool readUploadResult(const QString &path, bool machineCode, UploadedProgram &program,
                      UploadSectionSink &sink);

// The linked listing and the uploaded lines compare equal line by line, ignoring letter
// case, runs of blanks and tabs, and a blank before "//".
bool compareProgramListings(const QStringList &local, const QStringList &uploaded);

// The controller keeps the code of the extension programs right behind the main program
// and sends it back unmarked, as part of the main program.
// The listing without its "Extension_n" markers, as the controller sends it back; names
// gets the extension programs.
QStringList withoutExtensionMarkers(const QStringList &listing, QStringList *names = nullptr);
// When the main program of uploaded (the lines before its "FEND") ends with the code of
// the listing's extension programs, that code is taken out of it and true returned;
// otherwise uploaded stays as it is.
bool takeExtensionCode(QStringList &uploaded, const QStringList &listing);
