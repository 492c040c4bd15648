/*
 * Builds the one listing for the controller from the lines of a project's programs. Both linking
 * functions work in two passes over a shared Linker: the first copies the lines, expands libraries
 * and notes the P labels in use, the second replaces names by labels. The order matters, because a
 * free label can only be chosen once the labels of the later lines are known. An SFC chart is
 * collected on its own and goes through the RZ50 linking only when it has function blocks. The
 * project, its symbols and its libraries are reached through the LinkingContext.
 */
#include "plclinking.h"

#include "commonfunctions.h"
#include "globalstate.h"
#include "plc.h"
#include "registerofplc.h"
#include "userinteraction.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QFile>
#include <QMap>
#include <QRegularExpression>

namespace {

constexpr qint32 kLibraryMagic = static_cast<qint32>(0xACA12385u);
// A library holds at most this many lines; a larger count is a damaged file.
constexpr qint32 kMaxLibraryLines = 1000000;

QString substituteOperands(const QString &line, const LinkingContext &context)
{
    return substituteSymbols(line,
                             [&context](const QString &t) { return context.symbolToAddress(t); });
}

// The text after the first blank, empty without one.
QString afterFirstBlank(const QString &line)
{
    const int blank = line.indexOf(QLatin1Char(' '));
    return blank < 0 ? QString() : line.mid(blank + 1);
}

// The subroutine's name as the project spells it, so that calls written in another case
// share one label; empty when no subroutine has that name.
QString subroutineName(const QStringList &names, const QString &text)
{
    for (const QString &name : names) {
        if (name.compare(text, Qt::CaseInsensitive) == 0)
            return name;
    }
    return QString();
}

// The labels of one linking run. Labels the programs already use must be entered with collectLabel
// or mapSubroutine before labelFor is asked for a new one; otherwise a subroutine could get a
// label that a later line also defines.
class Linker
{
public:
    Linker(LinkingContext &context)
        : m_context(context)
    {
        m_context.pLabelRange(m_first, m_end);
    }

    // Notes the operand of a jump, call or label line, so "CJ P5" reserves P5. Subroutine names
    // beginning with P are noted too; they do no harm, since nextFreePLabel compares whole label
    // texts.
    void collectLabel(const QString &line)
    {
        const QString operand = afterFirstBlank(line);
        if (operand.startsWith(QLatin1Char('P')) && !m_used.contains(operand))
            m_used.append(operand);
    }

    // The subroutine's label, allocated on first use. False when the range ran out.
    bool labelFor(const QString &name, QString &label)
    {
        const auto it = m_subroutines.constFind(name);
        if (it != m_subroutines.constEnd()) {
            label = it.value();
            return true;
        }
        label = nextFreePLabel(m_used, m_first, m_end);
        if (label.isEmpty()) {
            tv::ui::question(nullptr, QCoreApplication::translate("QObject", "Question"),
                             QCoreApplication::translate(
                                 "QObject", "There is no P value available, P value crossed!"),
                             tv::UserInteraction::Ok, tv::UserInteraction::Ok);
            return false;
        }
        // Both entries are needed: the map gives later calls the same label, the list keeps it
        // from being given to another subroutine.
        m_subroutines.insert(name, label);
        m_used.append(label);
        return true;
    }

    // Takes over a label the program sets itself. It is also marked as used, because its LBL line
    // is skipped and never reaches collectLabel.
    void mapSubroutine(const QString &name, const QString &label)
    {
        if (!m_used.contains(label))
            m_used.append(label);
        m_subroutines.insert(name, label);
    }

    QString fbLabelFor(const QString &name)
    {
        auto it = m_fbs.constFind(name);
        if (it != m_fbs.constEnd())
            return it.value();
        // The number is the count of blocks named so far: the first name asked for gets FB0, the
        // second FB1. Calls and block markers share this map, so whichever comes first fixes the
        // number. Names must match in letter case.
        const QString label = QStringLiteral("FB") + QString::number(m_fbs.size());
        m_fbs.insert(name, label);
        return label;
    }

    bool expandLibrary(const QString &line, QStringList &out)
    {
        // Read into a list of its own, so out gains either the whole library or nothing.
        QStringList lines;
        if (!loadLibraryListing(line, m_context.libraryFolder(), lines)) {
            m_context.reportError(
                QCoreApplication::translate("QObject", "LIB file ## %1 ## load failed .")
                    .arg(line));
            return false;
        }
        out += lines;
        return true;
    }

private:
    LinkingContext &m_context;
    int m_first = 0;
    int m_end = 0;
    // P labels found in the programs together with those given out during this run.
    QStringList m_used;
    QMap<QString, QString> m_subroutines;
    QMap<QString, QString> m_fbs;
};

// Linking outside the RZ50 series. A subroutine begins with a line that is just its name; that
// line stays in out through the first pass and becomes its LBL line in the second.
bool linkClassic(const QStringList &combined, LinkingContext &context, QStringList &listing)
{
    Linker linker(context);
    const QStringList names = context.subroutineNames();
    QStringList out;
    static const QRegularExpression interruptNumber(QStringLiteral("\\(I(...)"));
    for (int i = 0; i < combined.size(); ++i) {
        QString line = combined.at(i);
        if (line.startsWith(QLatin1String("CALL")) || line.startsWith(QLatin1String("LBL")) ||
            line.startsWith(QLatin1String("CJ"))) {
            linker.collectLabel(line);
        } else if (line.startsWith(QLatin1String("INT_")) && line.contains(QLatin1Char('('))) {
            const QRegularExpressionMatch m = interruptNumber.match(line);
            // The three characters after "(I" are read as a number, which drops leading zeros: a
            // line with "(I012)" becomes "INT_12".
            if (m.hasMatch())
                line = QStringLiteral("INT_") + QString::number(m.captured(1).toInt());
        } else if (names.contains(line)) {
            const QString next = i + 1 < combined.size() ? combined.at(i + 1) : QString();
            if (i + 1 < combined.size() && next.startsWith(QLatin1String("LBL"))) {
                // The subroutine carries its own label: keep it and drop that line.
                linker.mapSubroutine(line, next.mid(4));
                // Only the LBL line is skipped; the name is still in line and is appended below.
                // With "Fill" followed by "LBL P5", the second pass turns "Fill" into "LBL P5"
                // through the mapping.
                ++i;
            } else if (i + 1 < combined.size()) {
                // Without a label of its own the name is stored now, and the following line takes
                // its place for the LIB and END tests below.
                out.append(line);
                line = next;
                ++i;
            }
        }
        // Library lines enter out as stored, without symbol replacement, but the second pass still
        // resolves the subroutine names in them.
        if (line.startsWith(QLatin1String("LIB"))) {
            if (!linker.expandLibrary(line, out)) {
                listing += out;
                return false;
            }
        } else {
            out.append(substituteOperands(line, context));
        }
        // Tested after the line was stored, so the listing keeps its "END" and whatever follows is
        // dropped.
        if (line == QLatin1String("END"))
            break;
    }
    // New labels are given in the order the names turn up here, whether at a call or at the
    // subroutine's own line.
    for (QString &line : out) {
        if (line.startsWith(QLatin1String("CALL"))) {
            const QString name = subroutineName(names, afterFirstBlank(line));
            // An operand that is no subroutine name, such as the P5 of "CALL P5", leaves the line
            // as it is.
            if (!name.isEmpty()) {
                QString label;
                if (!linker.labelFor(name, label)) {
                    listing += out;
                    return false;
                }
                line = QStringLiteral("CALL ") + label;
            }
        } else if (!subroutineName(names, line).isEmpty()) {
            QString label;
            if (!linker.labelFor(subroutineName(names, line), label)) {
                listing += out;
                return false;
            }
            line = QStringLiteral("LBL ") + label;
        }
    }
    listing += out;
    return true;
}

// Linking for the RZ50 series. Symbols stay in the lines, and subroutines, function blocks and
// interrupts are opened by LBL_SBR, LBL_FB and LBL_INT markers. The replaced names are kept as
// "//" notes.
bool linkRz50(const QStringList &combined, LinkingContext &context, QStringList &listing)
{
    Linker linker(context);
    const QStringList names = context.subroutineNames();
    QStringList out;
    for (const QString &line : combined) {
        if (line.startsWith(QLatin1String("FB_CALL"))) {
            QStringList tokens = line.split(QLatin1Char(' '));
            if (tokens.size() >= 2) {
                const QString name = tokens.at(1);
                // With Mixer as the first block met, "FB_CALL Mixer D0" becomes "FB_CALL FB0 D0
                // //Mixer".
                tokens[1] = linker.fbLabelFor(name);
                tokens.append(QStringLiteral("//") + name);
            }
            out.append(tokens.join(QLatin1Char(' ')));
            continue;
        }
        if (line.startsWith(QLatin1String("CALL")) || line.startsWith(QLatin1String("LBL")) ||
            line.startsWith(QLatin1String("CJ")))
            linker.collectLabel(line);
        if (line.startsWith(QLatin1String("LIB"))) {
            if (!linker.expandLibrary(line, out)) {
                listing += out;
                return false;
            }
        } else {
            out.append(line);
        }
        if (line == QLatin1String("END"))
            break;
    }
    for (QString &line : out) {
        if (line.startsWith(QLatin1String("CALL"))) {
            QString operand = afterFirstBlank(line);
            // A note behind the operand has to go before the lookup, which compares the whole
            // text: "Fill //start" is looked up as "Fill".
            const int slashes = operand.indexOf(QLatin1String("//"));
            if (slashes >= 0)
                operand = operand.left(slashes).trimmed();
            const QString name = subroutineName(names, operand);
            if (!name.isEmpty()) {
                QString label;
                if (!linker.labelFor(name, label)) {
                    listing += out;
                    return false;
                }
                // If Fill gets P0, the line reads "CALL P0//Fill", with the name spelled as in the
                // call.
                line = QStringLiteral("CALL ") + label + QStringLiteral("//") + operand;
            }
        } else if (line.startsWith(QLatin1String("LBL_SBR"))) {
            // The marker's name is used exactly as written, while calls are looked up under the
            // project's spelling, so both reach the same label only if the marker follows that
            // spelling.
            const QString name = afterFirstBlank(line);
            QString label;
            if (!linker.labelFor(name, label)) {
                listing += out;
                return false;
            }
            line = QStringLiteral("LBL ") + label + QStringLiteral("//") + name;
        } else if (line.startsWith(QLatin1String("LBL_FB"))) {
            const QString name = afterFirstBlank(line);
            // A block called in the listing already has its label from the first pass; one that is
            // never called gets the next number here.
            line = QStringLiteral("LBL ") + linker.fbLabelFor(name) + QStringLiteral("//") + name;
        } else if (line.startsWith(QLatin1String("LBL_INT"))) {
            QString name = afterFirstBlank(line);
            // Interrupts keep their own number: "LBL_INT INT_3" becomes "LBL I3".
            name.replace(QLatin1String("INT_"), QLatin1String("I"));
            line = QStringLiteral("LBL ") + name;
        }
    }
    listing += out;
    return true;
}

} // namespace

QStringList ProjectLinkingContext::subroutineNames() const
{
    QStringList names;
    getSubroutineNames(names);
    return names;
}

QString ProjectLinkingContext::symbolToAddress(const QString &text) const
{
    return ::symbolToAddress(text);
}

void ProjectLinkingContext::pLabelRange(int &first, int &end) const
{
    // An empty range is the answer when there is no model or no usable P register; the first
    // request for a new label then fails as if all were taken.
    first = end = 0;
    const specificPLC *plc = specificPLC::instance();
    const registerOfPLC *p = plc ? plc->findRegister(QStringLiteral("P"), 16) : nullptr;
    // The limits keep both values within int. The end is one past the last label, so P0 to P255
    // give 0 and 256.
    if (p && p->first() >= 0 && p->last() >= p->first() && p->last() < 100000) {
        first = int(p->first());
        end = int(p->last()) + 1;
    }
}

QString ProjectLinkingContext::libraryFolder() const
{
    return programLibraryPath();
}

QString substituteSymbols(const QString &line,
                          const std::function<QString(const QString &)> &addressOf)
{
    QStringList tokens;
    // Only quoted operands need the instruction splitter. The plain split keeps empty fields, so
    // double blanks survive the joining below as long as addressOf answers empty for an empty
    // text.
    if (line.contains(QLatin1Char('"')))
        splitInstructionLine(line, tokens);
    else
        tokens = line.split(QLatin1Char(' '));
    if (tokens.isEmpty())
        return line;
    // The first field is the instruction and is never looked up, even if a symbol has the same
    // name.
    QString out = tokens.first();
    for (int i = 1; i < tokens.size(); ++i) {
        const QString address = addressOf(tokens.at(i));
        out += QLatin1Char(' ') + (address.isEmpty() ? tokens.at(i) : address);
    }
    return out;
}

QString nextFreePLabel(const QStringList &usedLabels, int first, int end)
{
    // Takes the lowest free number: from 62 on with P62 in use, 63 is passed over and P64 is
    // returned.
    for (int n = first; n < end; ++n) {
        if (n == 63)
            continue;
        const QString label = QStringLiteral("P") + QString::number(n);
        if (!usedLabels.contains(label))
            return label;
    }
    return QString();
}

bool loadLibraryListing(const QString &libLine, const QString &folder, QStringList &lines)
{
    // Cuts off "LIB " with its blank, so "LIB LIB_Pump" gives "LIB_Pump", which is also the file's
    // base name.
    const QString name = libLine.mid(4).simplified();
    // Only plain library names: a name from a program never reaches outside the folder.
    static const QRegularExpression plain(QStringLiteral("^LIB_\\w{1,64}$"),
                                          QRegularExpression::UseUnicodePropertiesOption);
    if (!plain.match(name).hasMatch())
        return false;
    QFile file(folder + QLatin1Char('/') + name + QStringLiteral(".plb"));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QDataStream in(&file);
    qint32 magic = 0;
    in >> magic;
    QString stored;
    in >> stored;
    // The file carries its own name, so a library file that was merely renamed is refused.
    if (in.status() != QDataStream::Ok || magic != kLibraryMagic || stored != name)
        return false;
    qint32 unused = 0;
    qint32 count = 0;
    in >> unused >> count;
    if (in.status() != QDataStream::Ok || count < 0 || count > kMaxLibraryLines)
        return false;
    // Gathered apart, so that a file breaking off in the middle adds nothing to lines.
    QStringList kept;
    for (qint32 i = 0; i < count; ++i) {
        QString line;
        in >> line;
        // Checked for each line, so a count larger than the file's content ends at the first
        // failed read.
        if (in.status() != QDataStream::Ok)
            return false;
        if (line.isEmpty() || line.startsWith(QLatin1String("//")) ||
            line.startsWith(QLatin1String("LIB_")))
            continue;
        kept.append(line);
    }
    lines += kept;
    return true;
}

bool linkProgramListing(const QStringList &combined, bool rz50Series, LinkingContext &context,
                        QStringList &listing)
{
    return rz50Series ? linkRz50(combined, context, listing)
                      : linkClassic(combined, context, listing);
}

void collectSfcProgramListing(const QStringList &combined, const LinkingContext &context,
                              QStringList &listing)
{
    for (const QString &line : combined) {
        listing.append(substituteOperands(line, context));
        if (line == QLatin1String("END"))
            break;
    }
}

bool linkSfcProgramListing(const QStringList &combined, const QStringList &functionBlocks,
                           bool rz50Series, LinkingContext &context, QStringList &listing)
{
    QStringList chart;
    // Symbols are replaced here because linkRz50 leaves them alone; those in the function blocks
    // therefore stay as written.
    collectSfcProgramListing(combined, context, chart);
    if (functionBlocks.isEmpty()) {
        listing += chart;
        return true;
    }
    if (!rz50Series) {
        QStringList names;
        for (const QString &line : functionBlocks)
            if (line.startsWith(QLatin1String("LBL_FB")))
                names << afterFirstBlank(line);
        context.reportError(QCoreApplication::translate(
                                "QObject", "The function blocks %1 of the SFC project cannot be "
                                           "linked for this PLC model: only the RZ50 series "
                                           "carries them .")
                                .arg(names.join(QStringLiteral(", "))));
        return false;
    }
    // The blocks stand behind the chart as behind a ladder MAIN: after its FEND, before
    // the program's END.
    if (!chart.isEmpty() && chart.last() == QLatin1String("END"))
        chart.removeLast();
    // The chart may end with its own "FEND"; a second one is not added.
    if (chart.isEmpty() || chart.last() != QLatin1String("FEND"))
        chart << QStringLiteral("FEND");
    QStringList combinedWithBlocks = chart + functionBlocks;
    // linkRz50 stops at the first "END", so one left between the blocks would cut off the blocks
    // after it. A single one is put back at the very end.
    combinedWithBlocks.removeAll(QStringLiteral("END"));
    combinedWithBlocks << QStringLiteral("END");
    // Linked into a separate list because linkRz50 hands over its partial result on failure, which
    // must not reach listing.
    QStringList linked;
    if (!linkRz50(combinedWithBlocks, context, linked))
        return false;
    listing += linked;
    return true;
}
