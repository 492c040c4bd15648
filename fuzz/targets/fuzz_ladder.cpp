// Ladder program files, program-library entries and code-area rows, read against the
// RZ30 instruction catalogue. The first byte picks the reader, whether the project
// has a password and whether its version reads the scrambled form; the rest is the
// file (or, for a code-area row, the row's records). A program file read scrambled is
// scrambled here from the input, so that mutations reach the records behind it. A
// program or library entry that is taken is written as the program writes it, and that
// file must be taken again to the same grid.
#include "codearea.h"
#include "elementfile.h"
#include "fuzzcatalogue.h"
#include "insmodule.h"
#include "instructionbaseclass.h"
#include "ladderdata.h"
#include "plc.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <spdlog/spdlog.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

QString scratch()
{
    return fuzzcatalogue::loadRz30("ladder");
}

// What a save keeps of a grid: per row its kind and note, per cell its layout and its
// element's line and note.
QStringList described(const ladderData &grid)
{
    QStringList out;
    for (int r = 0; r < grid.rowCount(); ++r) {
        const ladderRow *row = grid.rowAt(r);
        // Joined, not chained through QString::arg: a "%1" in a note is text.
        out << QStringList{QStringLiteral("row"), QString::number(int(row->kind())),
                           QString::number(row->networkNumber()), row->note()}
                   .join(QLatin1Char(' '));
        for (int c = 0; c < ladderRow::kColumns; ++c) {
            const ladderCell *cell = grid.cellAt(r, c);
            if (!cell)
                continue;
            const instructionBaseClass *e = cell->element();
            out << QStringList{QString::number(c),
                               QString::number(cell->isCovered()),
                               QString::number(cell->links()),
                               QString::number(cell->height()),
                               QString::number(cell->width()),
                               e ? e->getILText() : QString(),
                               e ? e->comment() : QString()}
                       .join(QLatin1Char(' '));
        }
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const QString folder = scratch();
    const uint8_t pick = data[0];
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), int(size - 1));
    const bool scrambled = pick & 0x10;
    const QString version = scrambled ? QStringLiteral("1.0.5216") : QStringLiteral("1.0.4614");
    switch (pick % 3) {
    case 0:
    case 1: {
        const QString path = folder + QStringLiteral("/Main.pgm");
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            abort();
        file.write(scrambled && pick % 3 == 0 && !(pick & 0x40) ? elementfile::scramble(bytes)
                                                                : bytes);
        file.close();
        ladderData grid;
        QString note;
        const QString password = (pick & 0x20) ? QStringLiteral("pw") : QString();
        const ladderData::ReadResult read =
            pick % 3 == 0
                ? grid.readProgramFrom(path, QStringLiteral("Main"), note, password, version)
                : grid.readLibraryFrom(path);
        // What the editor does next with a grid it read.
        for (int r = 0; r < grid.rowCount(); ++r)
            for (int c = 0; c < ladderRow::kColumns; ++c)
                if (const ladderCell *cell = grid.cellAt(r, c))
                    if (const instructionBaseClass *e = cell->element())
                        (void)e->getILText();
        if (read != ladderData::ReadOk)
            break;
        // Written the way the program writes it (the newest form), then read again.
        const QString again = folder + QStringLiteral("/Again.pgm");
        QFile::remove(again);
        ladderData back;
        QString backNote;
        ladderData::ReadResult reread = ladderData::CannotOpen;
        if (pick % 3 == 0) {
            if (!grid.writeProgramTo(again, QStringLiteral("Main"), note, password))
                abort();
            reread = back.readProgramFrom(again, QStringLiteral("Main"), backNote, password,
                                          QStringLiteral("1.0.5216"));
        } else {
            if (!grid.writeLibraryTo(again, QStringLiteral("Main")))
                abort();
            reread = back.readLibraryFrom(again);
        }
        if (reread != ladderData::ReadOk || backNote != note || described(back) != described(grid))
            abort();
        break;
    }
    default: {
        QDataStream in(bytes);
        codeAreaCells row;
        codeAreaRow::create(row);
        codeAreaRow::read(row, in, version);
        codeAreaRow::clear(row);
        break;
    }
    }
    return 0;
}
