/*
 * Cuts a flat list of instruction lines into a main program and the blocks that follow it. Both
 * splitters make one pass: lines up to FEND go to the main program, then a label opens a block and
 * a return line files it under its kind. The plain splitter keeps the label line as the block's
 * head, while the function-block one puts the bare name there. The converted-list function runs
 * the plain splitter first and then rewrites heads and calls to names.
 */
#include "uploadsplit.h"

#include <QMap>

UploadedPrograms splitUploadedPrograms(const QStringList &lines)
{
    enum Open { None, Subroutine, Interrupt };
    UploadedPrograms out;
    bool mainDone = false;
    bool atBlockStart = true;
    Open open = None;
    QStringList block;
    for (const QString &line : lines) {
        if (!mainDone) {
            out.main << line;
            if (line.startsWith(QLatin1String("FEND")))
                mainDone = true;
            continue;
        }
        if (atBlockStart) {
            const bool sbr = line.startsWith(QLatin1String("LBL"));
            if (sbr || line.startsWith(QLatin1String("INT_"))) {
                // Starts a fresh list, which discards stray lines gathered since the last return
                // line, so a filed block begins with its label.
                block = QStringList{line};
                open = sbr ? Subroutine : Interrupt;
                atBlockStart = false;
            } else {
                block << line;
            }
            continue;
        }
        block << line;
        // Either return line closes the block; its kind comes from the label that opened it. A
        // block still open when the input ends is not filed.
        if (line.startsWith(QLatin1String("SRET")) || line.startsWith(QLatin1String("IRET"))) {
            if (open == Subroutine)
                out.subroutines << block;
            else if (open == Interrupt)
                out.interrupts << block;
            block.clear();
            open = None;
            atBlockStart = true;
        }
    }
    return out;
}

namespace {

// Puts the name from a trailing comment in place of the label: "CALL P0 //Fill" becomes "CALL
// Fill". The name must be a single last word, and a line without one just has its spaces
// collapsed.
QString normalisedCall(const QString &line)
{
    QStringList words = line.simplified().split(QLatin1Char(' '));
    if (words.size() > 2 && words.last().startsWith(QLatin1String("//"))) {
        words[1] = words.last().mid(2);
        words.removeLast();
    }
    return words.join(QLatin1Char(' '));
}

} // namespace

UploadedPrograms splitUploadedFbPrograms(const QStringList &lines)
{
    enum Kind { Subroutine, Interrupt, FunctionBlock };
    UploadedPrograms out;
    bool mainDone = false;
    bool atBlockStart = true;
    Kind kind = Subroutine;
    QStringList block;
    for (const QString &line : lines) {
        if (!mainDone) {
            if (line == QLatin1String("FEND")) {
                out.main << line;
                mainDone = true;
            } else if (line.startsWith(QLatin1String("FB_CALL")) ||
                       line.startsWith(QLatin1String("CALL"))) {
                out.main << normalisedCall(line);
            } else {
                out.main << line;
            }
            continue;
        }
        if (atBlockStart && line.startsWith(QLatin1String("LBL"))) {
            const QStringList words = line.simplified().split(QLatin1Char(' '));
            const QString second = words.value(1);
            if (second.startsWith(QLatin1String("FB")))
                kind = FunctionBlock;
            else if (second.startsWith(QLatin1Char('P')))
                kind = Subroutine;
            else if (second.startsWith(QLatin1Char('I')))
                kind = Interrupt;
            // The head becomes the name alone: "LBL P0 //Fill" gives "Fill", and "LBL P0" gives
            // "P0".
            block = QStringList{words.size() > 2 ? words.at(2).mid(2) : second};
            atBlockStart = false;
            continue;
        }
        block << line;
        if (atBlockStart)
            continue;
        if (line == QLatin1String("SRET") || line == QLatin1String("IRET") ||
            line == QLatin1String("FB_RET")) {
            (kind == Subroutine  ? out.subroutines
             : kind == Interrupt ? out.interrupts
                                 : out.functionBlocks)
                << block;
            block.clear();
            atBlockStart = true;
        }
    }
    return out;
}

// Hands out list indexes in order to the entries that have tappets: {true, false, true} with two
// lists gives 0, -1, 1, and with one list 0, -1, -1.
QList<int> assignCamTappets(const QList<bool> &hasTappets, int tappetListCount)
{
    QList<int> out;
    int next = 0;
    for (bool has : hasTappets)
        out << (has && next < tappetListCount ? next++ : -1);
    return out;
}

void dropClosingFend(QStringList &main)
{
    if (!main.isEmpty() && main.last() == QLatin1String("FEND"))
        main.removeLast();
}

UploadedPrograms programsOfConvertedList(const QStringList &lines)
{
    UploadedPrograms out = splitUploadedPrograms(lines);
    dropClosingFend(out.main);
    // "LBL Pn" opens the subroutine SBR_n; the calls of Pn call it by that name.
    QMap<QString, QString> names;
    for (QStringList &block : out.subroutines) {
        // "LBL P3" yields the label "P3" and the name "SBR_3".
        const QString label = block.first().simplified().section(QLatin1Char(' '), 1, 1);
        const QString name = QStringLiteral("SBR_") + label.mid(1);
        names.insert(label, name);
        block.first() = name;
    }
    for (QStringList &block : out.interrupts)
        block.first() = block.first().section(QLatin1Char('('), 0, 0);
    // Runs after the map is complete, so a call to a subroutine that stands later in the list is
    // renamed too. Lines of other than two words, and unknown labels, stay untouched.
    const auto renameCalls = [&names](QStringList &block) {
        for (QString &line : block) {
            QStringList words = line.simplified().split(QLatin1Char(' '));
            if (words.size() == 2 &&
                (words.first() == QLatin1String("CALL") ||
                 words.first() == QLatin1String("CALLP")) &&
                names.contains(words.at(1))) {
                words[1] = names.value(words.at(1));
                line = words.join(QLatin1Char(' '));
            }
        }
    };
    renameCalls(out.main);
    for (QStringList &block : out.subroutines)
        renameCalls(block);
    for (QStringList &block : out.interrupts)
        renameCalls(block);
    return out;
}
