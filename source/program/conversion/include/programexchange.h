#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// The program export file: a first line "AllProgram" or "SignalProgram", then one block
// per program (title, name with "||" and comment, mode, row count, and the
// instruction-list body between "Network Stl Start" and "Program Stl End").
struct ProgramExchangeBlock
{
    QString name;
    QString comment;
    int mode = 0;
    QStringList body;
};

enum class ProgramExchangeRead { Ok, Damaged, Cancelled };

// Reads the whole file's lines (trailing empty lines already dropped) into blocks; all
// tells "AllProgram". usableName decides whether a program name may be taken; step is
// asked between lines and stops the reading when it answers false.
ProgramExchangeRead parseProgramExchange(const QStringList &lines,
                                         const std::function<bool(const QString &)> &usableName,
                                         const std::function<bool()> &step,
                                         QList<ProgramExchangeBlock> &blocks, bool &all);
