// The program lines and size of a function-block window for the project compile.
#include "fbcheck.h"

#include "fbbody.h"
#include "insmodule.h"
#include "instructiondefinition.h"

namespace fbcheck {

// An empty result means that the kind has no label of its own, and buildStl() then falls back to
// the title.
QString labelLine(int kind, const QString &title)
{
    switch (kind) {
    case fbbody::MainProgram: return QString();
    case fbbody::Subroutine: return QStringLiteral("LBL_SBR ") + title;
    case fbbody::InterruptProgram: return QStringLiteral("LBL_INT ") + title;
    case fbbody::FunctionBlock: return QStringLiteral("LBL_FB ") + title;
    default: return title;
    }
}

QString endInstruction(int kind)
{
    switch (kind) {
    case fbbody::Subroutine: return QStringLiteral("SRET");
    case fbbody::InterruptProgram: return QStringLiteral("IRET");
    case fbbody::FunctionBlock: return QStringLiteral("FB_RET");
    default: return QStringLiteral("FEND");
    }
}

// Fills stl with the label, the lines and the end instruction, and returns twice the number of
// steps counted.
int buildStl(int kind, const QString &title, const QStringList &lines, bool lastOfKind,
             QStringList &stl)
{
    stl.clear();
    if (title != QLatin1String("MAIN")) {
        const QString label = labelLine(kind, title);
        stl << (label.isEmpty() ? title : label);
    }
    const insModule *ins = insModule::instance();
    int steps = 0;
    for (const QString &line : lines) {
        // An END line is neither copied nor counted.
        if (line == QLatin1String("END"))
            continue;
        const QStringList tokens = line.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const instructionDefinition *d =
            ins && !tokens.isEmpty() ? ins->definitionByName(tokens.first()) : nullptr;
        // A line whose first word has no definition is still copied but adds no steps.
        if (d) {
            steps += d->stepCount();
            // Operands can add to the defined count: OUT with two operands adds 4, and FB_CALL
            // adds 4 for each word after the second, so five words add 12.
            if (tokens.first() == QLatin1String("OUT") && tokens.size() == 3)
                steps += 4;
            else if (tokens.first() == QLatin1String("FB_CALL") && tokens.size() > 2)
                steps += 4 * tokens.size() - 8;
        }
        stl << line;
    }
    const QString end = endInstruction(kind);
    // Of the main and extension programs only the last of its kind ends with FEND; each other kind
    // always needs its own end.
    const bool needsEnd =
        (kind == fbbody::MainProgram || kind == fbbody::ExtensionProgram) ? lastOfKind : true;
    // An end already among the lines was counted in the loop, so it is not added twice.
    if (needsEnd && !lines.contains(end)) {
        stl << end;
        steps += 2;
    }
    return steps * 2;
}

QString libraryOf(const QString &line)
{
    // The line must begin with LIB without leading blanks, and its last word is the result if it
    // begins with LIB_.
    if (!line.startsWith(QLatin1String("LIB")))
        return QString();
    const QString last = line.simplified().section(QLatin1Char(' '), -1);
    return last.startsWith(QLatin1String("LIB_")) ? last : QString();
}

} // namespace fbcheck
