#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

class QDataStream;

// The machine-code export file (".mc"): the program words of the main program, without
// the extension program blocks, behind a 28-byte header ("RQMC", the export time, the
// code length).

// Reads the write dialog's export stream ("StartProgram", a count, then word texts and
// "Extension_n" markers) and returns the code text: the written sections' words joined,
// then "0F00". Throws std::runtime_error("decodeMachineCode failed.") on a stream that
// does not start with "StartProgram".
QByteArray machineCodeExportText(QDataStream &in);

// The whole file: header and the code text decoded as hexadecimal.
QByteArray machineCodeExportFile(const QByteArray &codeText, const QDateTime &when);

// Writes the file at path, replacing an existing one only once the new one is complete;
// throws std::runtime_error("write to '<path>' failed: <reason>") on failure (the old file
// stays).
void writeMachineCodeExport(const QString &path, const QByteArray &fileBytes);
