/*
 * Splits the lines of a program exchange text into blocks with a name, comment, mode and body. One
 * pass keeps two states: waiting for the name after a title line, and being inside a body until
 * its end line. The optional callbacks judge names and let the caller cancel. Blocks read before a
 * failure stay in the output list, so callers must go by the returned result.
 */
#include "programexchange.h"

ProgramExchangeRead parseProgramExchange(const QStringList &lines,
                                         const std::function<bool(const QString &)> &usableName,
                                         const std::function<bool()> &step,
                                         QList<ProgramExchangeBlock> &blocks, bool &all)
{
    blocks.clear();
    all = false;
    if (lines.isEmpty() ||
        (lines.first() != QLatin1String("SignalProgram") &&
         lines.first() != QLatin1String("AllProgram")) ||
        !(lines.last().startsWith(QLatin1String("Program")) ||
          lines.last().endsWith(QLatin1String("End"))))
        return ProgramExchangeRead::Damaged;
    all = lines.first() == QLatin1String("AllProgram");
    bool expectName = false, inBody = false;
    ProgramExchangeBlock current;
    for (int i = 1; i < lines.size(); ++i) {
        if (step && !step())
            return ProgramExchangeRead::Cancelled;
        const QString &line = lines.at(i);
        if (line.startsWith(QLatin1String("Program Title"))) {
            expectName = true;
            current = ProgramExchangeBlock();
        } else if (expectName) {
            if (line.isEmpty())
                return ProgramExchangeRead::Damaged;
            // A name holds no "|": all that follows the first "||" is the comment, which
            // may hold "||" itself.
            const int bars = line.indexOf(QLatin1String("||"));
            // "P1||a||b" gives the name P1 and the comment a||b.
            current.name = bars < 0 ? line : line.left(bars);
            if (bars >= 0)
                current.comment = line.mid(bars + 2);
            if (usableName && !usableName(current.name))
                return ProgramExchangeRead::Damaged;
            expectName = false;
        } else if (line.startsWith(QLatin1String("ModeType"))) {
            bool ok = false;
            // Takes what follows the first colon, so "ModeType:1" gives 1; text that is no number
            // gives mode 0.
            current.mode = line.section(QLatin1Char(':'), 1).toInt(&ok);
            if (!ok)
                current.mode = 0;
        } else if (line.startsWith(QLatin1String("rowCount"))) {
            continue;
        } else if (line.startsWith(QLatin1String("Network Stl Start"))) {
            current.body.clear();
            inBody = true;
            // The body is made at its size once: grown line by line, a body of millions
            // of lines is copied whole at each growth.
            int end = i + 1;
            // This scan only measures the body and asks for cancellation every 64 lines; the outer
            // loop still reads the lines.
            for (; end < lines.size() && !lines.at(end).startsWith(QLatin1String("Program")); ++end)
                if (step && (end & 63) == 0 && !step())
                    return ProgramExchangeRead::Cancelled;
            current.body.reserve(end - i - 1);
        } else if (line.startsWith(QLatin1String("Program Stl End"))) {
            // A block counts only once its end line is reached, and it must have a name by then.
            if (current.name.isEmpty())
                return ProgramExchangeRead::Damaged;
            blocks << current;
            inBody = false;
        } else if (inBody && !line.isEmpty()) {
            current.body << line;
        }
    }
    // A title without its name line or a body without its end line means the text was cut off.
    return !expectName && !inBody ? ProgramExchangeRead::Ok : ProgramExchangeRead::Damaged;
}
