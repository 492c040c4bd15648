// A function-block body as one instruction list: the code-mode switch of all networks,
// the list the compile takes, and the networks rebuilt from a list read back.
#include "fbcodearea.h"
#include "fbcontentframe.h"

#include "networkconversion.h"
#include "fblistitem.h"
#include "fbparamatertable.h"
#include "fbtextmode.h"
#include "waitprogress.h"

#include <QUndoStack>

#include <algorithm>

namespace {

// The text after the first "//", empty without one.
QString headerOf(const QString &separator)
{
    // Only the first "//" splits the line, so a title may hold the mark itself: "NET_DIV //a//b"
    // gives "a//b".
    const int at = separator.indexOf(QLatin1String("//"));
    return at < 0 ? QString() : separator.mid(at + 2);
}

} // namespace

// Works in two passes: the first converts the networks into lists on the side, the second puts the
// results in place. A refused network ends the first pass, its messages go to errors, and the
// mode, texts and heights stay as they were. With the mode already set, conversion is skipped, but
// the body is still set again and the undo history dropped.
bool fbContentFrame::setCodeMode(int mode, QStringList *errors)
{
    QStringList found;
    const int count = int(m_body.networks.size());
    if (mode != m_body.codeMode) {
        // Every network converts aside first: one that fails leaves all as they were.
        QStringList texts;
        // These rows belong to this function until adoptRows takes them in the second pass; on
        // failure they must be deleted by hand.
        QList<QList<codeAreaCells *>> grids;
        bool ok = true;
        for (int i = 0; i < count && ok; ++i) {
            fbbody::Network &n = *m_body.networks[size_t(i)];
            if (!n.grid)
                n.grid = std::make_unique<CodeAreaModel>();
            if (mode != 0) {
                QString error;
                // A result of 0 means the ladder is refused and error says why; 2 means there are
                // cells to turn into lines. With another result the converter is not run, so the
                // network's text is made from an empty list.
                const int check = fbtext::checkNetwork(*n.grid, error);
                QStringList lines, conv;
                if (check == 0) {
                    found << fbtext::networkPrefix(i + 1) + QLatin1Char(',') + error;
                    ok = false;
                } else if (check == 2 && !fbtext::gridToLines(*n.grid, lines, conv)) {
                    found << fbtext::converterErrors(conv, i + 1);
                    ok = false;
                } else {
                    texts << fbtext::displayText(lines, m_paramTable);
                }
            } else {
                QStringList lines, conv;
                const QString error =
                    fbtext::collectInstructionLines(n.text, i + 1, m_paramTable, lines);
                QList<codeAreaCells *> rows;
                if (!error.isEmpty()) {
                    found << error;
                    ok = false;
                } else if (!fbtext::buildRows(lines, rows, conv, m_paramTable)) {
                    found << fbtext::converterErrors(conv, i + 1);
                    ok = false;
                }
                // Added even when buildRows failed, so that rows built before the error are among
                // those deleted below.
                grids << rows;
            }
        }
        if (!ok) {
            for (const QList<codeAreaCells *> &rows : qAsConst(grids))
                for (codeAreaCells *row : rows)
                    codeAreaGridKind::deleteRow(row);
            if (errors)
                *errors << found;
            return false;
        }
        // Getting here means that no network failed, so texts or grids holds exactly one entry per
        // network and the index i fits both.
        for (int i = 0; i < count; ++i) {
            fbbody::Network &n = *m_body.networks[size_t(i)];
            if (mode != 0) {
                n.text = texts.at(i);
                // The line count is the number of line feeds plus one: "a\nb" is 2 lines. Empty
                // text must count as 0, which the sum alone would make 1.
                n.height = fbtext::textHeight(n.text.isEmpty() ? 0 : n.text.count('\n') + 1);
            } else {
                n.grid->adoptRows(grids.at(i));
                n.text.clear();
                n.height = fbtext::ladderHeight(n.grid->rowCount());
            }
        }
        m_body.codeMode = mode;
    }
    // Read before setBody, so that the cursor can return to the same network afterwards. It is an
    // index from 0, while setCurrentFocusPos takes a number from 1, hence the + 1 below; row and
    // column start again at 0.
    const int network = m_currentNetwork;
    fbbody::Body body = std::move(m_body);
    // The same program in another form: what was edited before stays edited.
    const bool edited = m_edited;
    setBody(std::move(body));
    m_edited = edited;
    m_codeFrame->setStyleSheet(
        QStringLiteral("QFrame#CodeFrame{border-left: 2px solid %1;border-right: "
                       "none;border-top: none;border-bottom: none}")
            .arg(mode != 0 ? QStringLiteral("white") : QStringLiteral("black")));
    if (network >= 0 && network < networkCount())
        setCurrentFocusPos(network + 1, 0, 0);
    // The commands on the stack hold cells, text and cursor places of the former code mode and
    // could not be undone on the converted networks.
    m_undoStack->clear();
    onCanUndoSlot(false);
    onCanRedoSlot(false);
    return true;
}

// Appends the variable declarations first, then for each network its separator followed by its
// instructions. A network that does not compile makes the result false, but the loop goes on, so
// errors gathers the messages of all networks in one run, unlike setCodeMode, which stops at the
// first.
bool fbContentFrame::toInstructionList(QStringList &lines, QStringList *errors)
{
    if (m_paramTable)
        m_paramTable->createVarLines(lines);
    bool ok = true;
    QStringList found;
    // Each network feeds its uses below: what networks gone since the last feed filed
    // goes first.
    if (!m_windowName.isEmpty())
        feedCrossReference(m_windowName, {}, false, -1);
    for (size_t i = 0; i < m_body.networks.size(); ++i) {
        fbbody::Network &n = *m_body.networks[i];
        lines << fbtext::separatorLine(n);
        if (!fbtext::compileNetwork(n, m_body.codeMode, int(i) + 1, m_paramTable, lines, found,
                                    m_windowName))
            ok = false;
    }
    if (errors)
        *errors << found;
    // The ladder grids were laid out again from their lines.
    m_bytesStale = true;
    if (m_body.codeMode == 0) {
        for (int i = 0; i < networkCount(); ++i)
            if (fbListItem *it = existingItem(i)) {
                it->codeArea()->fitSize();
                it->fitHeight();
            }
        onResizeCodeArea();
    }
    m_undoStack->clear();
    onCanUndoSlot(false);
    onCanRedoSlot(false);
    return ok;
}

void fbContentFrame::loadInstructionList(QStringList lines, QStringList *errors)
{
    rebuildNetworks(std::move(lines), errors, m_body.codeMode, false);
}

// For the ladder the list is first tried directly, with the messages kept aside. If there are any,
// the networks are built again as text and setCodeMode tries the switch, so the caller gets the
// messages of that second attempt. The first call copies lines because the second still needs
// them. For a text mode the result is true even when errors received messages.
bool fbContentFrame::importInstructionList(QStringList lines, int mode, QStringList *errors)
{
    if (mode == 0) {
        QStringList refused;
        rebuildNetworks(lines, &refused, 0, false);
        if (refused.isEmpty())
            return true;
    }
    rebuildNetworks(std::move(lines), errors, 1, true);
    // The switch names the network the ladder refuses and leaves the text.
    return mode != 0 || setCodeMode(0, errors);
}

void fbContentFrame::rebuildNetworks(QStringList lines, QStringList *errors, int codeMode,
                                     bool shown)
{
    if (m_paramTable) {
        QStringList declarations;
        // Only the unbroken run of declarations at the head is taken; the sections are counted
        // from what is left.
        while (!lines.isEmpty() && lines.first().startsWith(QLatin1String("CREATE_VAR")))
            declarations << lines.takeFirst();
        if (!declarations.isEmpty())
            m_paramTable->loadCreateVarLines(declarations);
    }
    int separators = 0;
    for (const QString &line : qAsConst(lines))
        if (line.startsWith(QLatin1String("NET_DIV")))
            ++separators;
    // Leading lines before the first separator make one section more than separators.
    const bool leading = !lines.isEmpty() && !lines.first().startsWith(QLatin1String("NET_DIV"));
    // Three separators make 3 sections when the list starts with one, and 4 when instructions come
    // before the first. The body gets at least m_defaultNetworkCount networks, so a short list
    // leaves default ones at the end.
    const int sections = separators + (leading ? 1 : 0);
    const int n = std::max({m_defaultNetworkCount, separators, sections});

    fbbody::Body body;
    body.codeMode = codeMode;
    body.comment = m_body.comment;
    body.tableCells = m_body.tableCells;
    body.resetToDefault(n);
    QStringList found;
    QString header;
    QStringList buffer;
    int k = 0;
    // Closes section k with the header and lines collected so far. It runs when the next separator
    // appears and once more after the loop, so k ends at sections - 1 and stays inside the
    // networks made above.
    const auto fill = [&] {
        fbbody::Network &net = *body.networks[size_t(k)];
        if (!buffer.isEmpty()) {
            fbtext::setInstructionLines(net, body.codeMode, buffer, found, m_paramTable);
            if (shown && body.codeMode != 0)
                net.text = fbtext::shownText(net.text, m_paramTable);
        } else
            net.height = body.codeMode == 0 ? fbtext::ladderHeight(1) : fbtext::textHeight(0);
        // A separator without a line feed holds a title and no note (the export file
        // splits the separator's lines, and a title-only network ends in a line feed).
        const int feed = header.indexOf(QLatin1Char('\n'));
        // "Pump\nStart" gives the title "Pump" and the note "Start"; further line feeds stay in
        // the note.
        net.title = feed < 0 ? header : header.left(feed);
        net.note = feed < 0 ? QString() : header.mid(feed + 1);
    };
    // The user gets a chance to stop a long import before the list is taken whole.
    tv::GuiWorkProgress::keepResponsiveNow();
    bool afterSeparator = false;
    for (int i = 0; i < lines.size(); ++i) {
        tv::GuiWorkProgress::keepResponsive();
        const QString &line = lines.at(i);
        // The note lines the export file writes after a separator: the note again.
        if (afterSeparator && line.startsWith(QLatin1String(fbtext::noteLineMark))) {
            header += QLatin1Char('\n') + line.mid(int(qstrlen(fbtext::noteLineMark)));
            continue;
        }
        // Note lines are looked for only right after a one-line separator with a header. The
        // continue above skips this assignment, so several note lines in a row are all joined; the
        // first other line ends the run.
        afterSeparator = line.startsWith(QLatin1String("NET_DIV")) &&
                         !line.contains(QLatin1Char('\n')) && line.contains(QLatin1String("//"));
        if (line.startsWith(QLatin1String("NET_DIV"))) {
            // A separator at the very start has no section before it to close, so k stays 0. For
            // NET_DIV, A, NET_DIV, B the second separator fills network 0 and the call after the
            // loop fills network 1.
            if (i == 0) {
                header = headerOf(line);
                continue;
            }
            fill();
            buffer.clear();
            header = headerOf(line);
            ++k;
            continue;
        }
        // Local addresses become variable names again: with the row at L0 named Start, "LD L0"
        // turns into "LD Start". Counting from token 1 leaves the instruction itself alone, and a
        // token starting with L that is no row's address stays as it is.
        if (m_paramTable && line.contains(QLatin1String(" L"))) {
            QStringList tokens = line.simplified().split(QLatin1Char(' '));
            for (int t = 1; t < tokens.size(); ++t) {
                if (!tokens.at(t).startsWith(QLatin1Char('L')))
                    continue;
                const QString name =
                    fbParamaterTable::variableAtAddress(m_paramTable, tokens.at(t));
                if (!name.isEmpty())
                    tokens[t] = name;
            }
            buffer << tokens.join(QLatin1Char(' '));
        } else if (line.compare(QLatin1String("FEND"), Qt::CaseInsensitive) != 0) {
            buffer << line;
        }
    }
    fill();
    if (errors)
        *errors << found;
    setBody(std::move(body));
    setCurrentFocusPos(1, 0, 0);
    m_undoStack->clear();
    onCanUndoSlot(false);
    onCanRedoSlot(false);
}

// The whole list goes into the first network, in the current code mode; the other networks keep
// their content. Nothing happens when the body has no network.
void fbContentFrame::loadConvertedNetworks(const QStringList &lines, QStringList *errors)
{
    if (m_body.networks.empty())
        return;
    QStringList found;
    fbtext::setInstructionLines(*m_body.networks.front(), m_body.codeMode, lines, found,
                                m_paramTable);
    if (errors)
        *errors << found;
    fbbody::Body body = std::move(m_body);
    setBody(std::move(body));
}

// The size depends on the code mode, since the same network is measured as ladder or as text.
int fbContentFrame::bodyByteSize() const
{
    int bytes = 0;
    for (const auto &n : m_body.networks)
        bytes += fbtext::byteSize(*n, m_body.codeMode);
    return bytes;
}
