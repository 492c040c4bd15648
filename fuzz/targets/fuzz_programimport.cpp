// Program import files: the program export text ("AllProgram", "SignalProgram") read as
// the import reads it (GB2312 lines, the block check), each block's body converted to
// ladder networks and the ladder back to instruction-list lines, against the RZ30
// catalogue; or the input taken as one program body directly, so that mutations reach
// the converters without the block frame. The first byte picks which.
#include "fuzzcatalogue.h"
#include "insmodule.h"
#include "networkconversion.h"
#include "plc.h"
#include "programexchange.h"

#include <QByteArray>
#include <QDir>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QTextStream>
#include <spdlog/spdlog.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void setUp()
{
    fuzzcatalogue::loadRz30("import");
}

// A name the import takes: what the file name of a program may hold.
bool usableName(const QString &name)
{
    if (name.isEmpty() || name.size() > 24 || name == QLatin1String(".") ||
        name == QLatin1String(".."))
        return false;
    for (const QChar c : name)
        if (QStringLiteral("\\:*<>|\"?/ ").contains(c))
            return false;
    return true;
}

// What the import does with a program's body: list to ladder networks, then (as the
// ladder view's export does) the rows back to list lines.
void convertBody(const QStringList &body)
{
    QList<ladderBlock *> blocks;
    {
        ladderNetwork toLadder(&blocks);
        toLadder.initLists();
        QStringList errors;
        toLadder.listToNetworks(body, errors);
    }
    QList<ladderRow *> rows;
    for (ladderBlock *b : qAsConst(blocks)) {
        auto *header = new ladderRow(ladderRow::Header);
        header->setNetworkNumber(b->networkNumber);
        rows << header;
        for (ladderRow *r : qAsConst(b->rows)) {
            r->setNetworkNumber(b->networkNumber);
            rows << r << new ladderRow(ladderRow::Grid);
        }
        b->rows.clear();
        delete b;
    }
    ladderNetwork toList;
    toList.initLists();
    QStringList lines;
    toList.networksToList(rows, false);
    toList.takeLines(lines);
    qDeleteAll(rows);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1 || size > 64 * 1024)
        return 0;
    setUp();
    const uint8_t pick = data[0];
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), int(size - 1));
    QStringList lines;
    if (pick % 2 == 0) {
        // The export text, decoded and split as the import reads it.
        QTextStream in(bytes);
        in.setCodec(QTextCodec::codecForName("GB2312"));
        while (!in.atEnd())
            lines << in.readLine();
        while (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        QList<ProgramExchangeBlock> blocks;
        bool all = false;
        int steps = 0;
        const ProgramExchangeRead read = parseProgramExchange(
            lines, usableName, [&steps, pick] { return (pick & 0x10) == 0 || ++steps < 50; },
            blocks, all);
        if (read != ProgramExchangeRead::Ok)
            return 0;
        for (const ProgramExchangeBlock &block : qAsConst(blocks))
            convertBody(block.body);
    } else {
        convertBody(QString::fromUtf8(bytes).split(QLatin1Char('\n')).mid(0, 4096));
    }
    return 0;
}
