// The ladder view's program-level services: uses of an operand and generated
// instruction blocks.
#include "programtableview.h"

#include "commonfunctions.h"
#include "instructionbaseclass.h"
#include "instructiondefinition.h"
#include "editmenuhooks.h"
#include "globalstate.h"
#include "laddercommands.h"
#include "networkconversion.h"
#include "plc.h"
#include "userinteraction.h"
#include "waitprogress.h"
#include "wscrollbar.h"

#include <QCoreApplication>
#include <QUndoStack>

void programTableView::collectInstructionUses(const QString &operand, QStringList &lines) const
{
    for (ladderRow *row : m_data->rows()) {
        if (row->kind() != ladderRow::Grid)
            continue;
        for (int c = 1; c < ladderRow::kColumns; ++c) {
            const instructionBaseClass *e = row->cell(c)->element();
            if (!e)
                continue;
            const QStringList ops = e->operands();
            if (!ops.contains(operand, Qt::CaseInsensitive))
                continue;
            const QString mnemonic = e->definition() ? e->definition()->mnemonic() : QString();
            lines << (mnemonic + QLatin1Char(' ') + ops.join(QLatin1Char(' ')));
        }
    }
}

bool programTableView::pasteInstructionList(const QList<QStringList> &items)
{
    // The block hangs items 1 to n-3 on a vertical line fed from item 0; with fewer
    // than four items there is no such line to build.
    const int n = items.size();
    if (n < 4 || m_currentRow < 0 || m_currentColumn < 0)
        return false;
    const int r = m_currentRow;
    const int c = m_currentColumn;
    QList<ladderCellRecord> records;
    auto add = [&](const QStringList &item, int row, int column, int links) {
        ladderCellRecord rec;
        rec.typeCode = item.value(0).toInt();
        rec.operands = item.mid(1);
        rec.links = links;
        rec.row = row;
        rec.column = column;
        records << rec;
    };
    add(items.at(0), r, c, 0);
    for (int i = 1; i <= n - 3; ++i) {
        int links = 3;
        if (i == 1)
            links = 2;
        else if (i == n - 3)
            links = 1;
        add(items.at(i), r + 2 * (i - 1), c + 1, links);
    }
    add(items.at(n - 2), r + 2 * (n - 3), c, 0);
    add(items.at(n - 1), r + 2 * (n - 3), c + 1, 0);
    // The block goes in whole or not at all, under the checks of a paste. The paste adds
    // the rows it runs into past the network's end; those have nothing to check.
    int fresh = r + 2;
    while (fresh <= r + 2 * (n - 3) && m_data->rowAt(fresh) &&
           m_data->rowAt(fresh)->kind() == ladderRow::Grid)
        fresh += 2;
    for (const ladderCellRecord &rec : qAsConst(records))
        if (!checkPasteTarget(rec, rec.row >= fresh && rec.row > r))
            return false;
    m_undoStack->push(new PasteCommand(records, this));
    return true;
}

// ---- conversion and checks

namespace {

programTableView::OutputSink &outputSink()
{
    static programTableView::OutputSink sink;
    return sink;
}

void emitLine(const QString &text, bool isError)
{
    if (outputSink())
        outputSink()(text, isError);
}

} // namespace

void programTableView::setOutputSink(OutputSink sink)
{
    outputSink() = std::move(sink);
}

bool programTableView::convertToStl(QStringList &out, bool updateCrossReference)
{
    QString title = windowTitle();
    const bool converted = ladderRowsToStl(m_data->rows(), title, out, updateCrossReference);
    if (title != windowTitle())
        setWindowTitle(title);
    return converted;
}

bool ladderRowsToStl(const QList<ladderRow *> &rows, QString &title, QStringList &out,
                     bool updateCrossReference)
{
    if (!isRZ50Series() && title.startsWith(QLatin1String("INT_")) &&
        !title.contains(QLatin1Char('('))) {
        const int n = title.mid(4).toInt();
        title = QStringLiteral("%1(I%2)").arg(title).arg(n, 3, 10, QLatin1Char('0'));
    }
    emitLine(title + QStringLiteral(".pgm"), false);
    if (!checkLadderOperands(rows))
        return false;
    ladderNetwork net;
    net.initLists();
    net.setCollectLineUses(updateCrossReference);
    QStringList lines;
    const bool converted = net.networksToList(rows, updateCrossReference);
    const bool ok = net.takeLines(lines) && converted;
    if (!ok) {
        for (const QString &e : qAsConst(lines))
            emitLine(e, true);
        return false;
    }
    if (updateCrossReference)
        feedCrossReference(title, net.lineUses());
    out << lines;
    return true;
}

bool checkLadderOperands(const QList<ladderRow *> &rows)
{
    for (int i = 0; i < rows.size(); ++i) {
        if (rows.at(i)->kind() != ladderRow::Grid)
            continue;
        for (int j = 1; j < ladderRow::kColumns; ++j) {
            const instructionBaseClass *e = rows.at(i)->cell(j)->element();
            if (!e || e->typeCode() == 0 || !e->definition())
                continue;
            const instructionDefinition *def = e->definition();
            const QStringList ops = e->operands();
            for (int k = 0; k < ops.size(); ++k) {
                const QString address = symbolToAddress(ops.at(k));
                if (address.isEmpty())
                    continue;
                QStringList allowed;
                def->operandRangeList(k, allowed);
                const QString prefix = address.startsWith(QLatin1String("SM")) ||
                                               address.startsWith(QLatin1String("SD"))
                                           ? address.left(2)
                                           : address.left(1);
                const bool counterOrTimer =
                    prefix == QLatin1String("C") || prefix == QLatin1String("T");
                bool valid = allowed.contains(prefix);
                if (e->typeCode() == 20) {
                    if (ops.size() == 2 && k == 0 && !counterOrTimer)
                        valid = false;
                    if (ops.size() != 2 && counterOrTimer)
                        valid = false;
                }
                if (def->operandKind(k) == 2 && prefix == QLatin1String("C") &&
                    address.mid(1).toInt() > 199)
                    valid = false;
                if (!valid) {
                    emitLine(programTableView::tr("Row [%1] column [%2] error:").arg(i).arg(j),
                             true);
                    emitLine(programTableView::tr("%1 is invalid").arg(ops.at(k)), true);
                    return false;
                }
            }
        }
    }
    return true;
}

bool checkLadderComplete(const QList<ladderRow *> &rows)
{
    ladderNetwork net;
    net.initLists();
    net.setCollectLineUses(false);
    QStringList scratch;
    const bool converted = net.networksToList(rows, false);
    if (net.takeLines(scratch) && converted)
        return true;
    emitLine(QCoreApplication::translate("programTableView", "Incomplete Ladder Diagram"), true);
    return false;
}

namespace {

// Appends the rows of converted networks: each network numbered n from 1 on becomes a
// header numbered offset + n and its lines, a line over an empty lower row (the rows pass
// from the blocks). Returns how many networks came; -1 when, with mayStop, the running
// work was cancelled (the blocks not reached keep their rows).
int appendNetworkRows(const QList<ladderBlock *> &networks, int offset, QList<ladderRow *> &rows,
                      bool mayStop = false)
{
    int expected = 1;
    int number = 0;
    bool yielded = false;
    for (ladderBlock *b : networks) {
        if (!mayStop) {
            tv::GuiWorkProgress::keepResponsive();
        } else {
            // Once the first network is in, Cancel is looked at whatever the time taken:
            // the user can stop a layout however quickly it goes.
            const bool afterFirst = !rows.isEmpty() && !yielded;
            yielded = yielded || afterFirst;
            if (!(afterFirst ? tv::GuiWorkProgress::yieldRunning()
                             : tv::GuiWorkProgress::stepRunning()))
                return -1;
        }
        if (b->networkNumber == expected) {
            number = expected++;
            auto *h = new ladderRow(ladderRow::Header);
            h->setNetworkNumber(offset + number);
            h->setNote(b->note);
            rows << h;
            if (b->rows.isEmpty()) {
                for (int k = 0; k < 2; ++k) {
                    auto *g = new ladderRow(ladderRow::Grid);
                    g->setNetworkNumber(offset + number);
                    rows << g;
                }
                continue;
            }
        }
        // A network of many rungs gives hundreds of thousands of rows: the work stays
        // responsive, and stops only between networks (the rows pass whole).
        for (ladderRow *r : qAsConst(b->rows)) {
            tv::GuiWorkProgress::keepResponsive();
            r->setNetworkNumber(offset + number);
            rows << r;
            auto *lower = new ladderRow(ladderRow::Grid);
            lower->setNetworkNumber(offset + number);
            rows << lower;
        }
        b->rows.clear();
    }
    return expected - 1;
}

} // namespace

void padNetworks(QList<ladderRow *> &rows, int networks)
{
    for (int expected = networks + 1; expected <= 15; ++expected) {
        auto *h = new ladderRow(ladderRow::Header);
        h->setNetworkNumber(expected);
        rows << h;
        for (int k = 0; k < 2; ++k) {
            auto *g = new ladderRow(ladderRow::Grid);
            g->setNetworkNumber(expected);
            rows << g;
        }
    }
}

void feedLadderUses(const QString &title, const QList<ladderRow *> &rows)
{
    // One entry per operand of the program: collected only when a window keeps them.
    if (!crossReferenceWanted())
        return;
    QList<CrossRefEntry> uses;
    {
        ladderNetwork collector;
        collector.collectCells(rows);
        uses = collector.takeCellUses();
    }
    feedCrossReference(title, uses);
    // Millions of entries in a large program: freed at once they are a pause of their own.
    tv::releaseResponsively(uses);
}

bool layOutFromLines(const QStringList &lines, const QList<ladderRow *> &old,
                     QList<ladderRow *> &rows, int &networks, bool &laidOut)
{
    laidOut = false;
    networks = 0;
    // Each network of the lines begins at its note line, written for its header row.
    QList<int> starts, headers;
    for (int i = 0; i < lines.size(); ++i)
        if (lines.at(i).startsWith(QLatin1String("//")))
            starts << i;
    for (int i = 0; i < old.size(); ++i)
        if (old.at(i)->kind() == ladderRow::Header)
            headers << i;
    if (starts.isEmpty() || starts.first() != 0 || headers.isEmpty() || headers.first() != 0 ||
        starts.size() != headers.size()) {
        // Not laid out as the conversion writes it: converted whole.
        QList<ladderBlock *> blocks;
        ladderNetwork back(&blocks);
        back.setCollectLineUses(false);
        QStringList errors;
        const bool rebuilt = back.listToNetworks(lines, errors);
        if (rebuilt) {
            networks = appendNetworkRows(blocks, 0, rows);
            laidOut = true;
        }
        for (ladderBlock *b : qAsConst(blocks))
            DeleteBlock(b);
        return rebuilt;
    }

    // A network at a time: its old rows are emptied as soon as its new ones are made, so
    // that the program is never held twice. After a network that does not convert, the
    // old rows stay (their content moves to the new list): the program is what it was.
    rows.reserve(old.size());
    bool rebuilt = true;
    int step = 0;
    for (int k = 0; k < starts.size(); ++k) {
        const int first = headers.at(k);
        const int last = k + 1 < headers.size() ? headers.at(k + 1) : old.size();
        if (rebuilt) {
            const int to = k + 1 < starts.size() ? starts.at(k + 1) : lines.size();
            QList<ladderBlock *> blocks;
            ladderNetwork back(&blocks);
            back.setCollectLineUses(false);
            QStringList errors;
            QList<ladderRow *> made;
            if (back.listToNetworks(lines, starts.at(k), to, errors, &step) &&
                appendNetworkRows(blocks, k, made) == 1) {
                rows << made;
                for (int r = first; r < last; ++r)
                    old.at(r)->dropContent();
            } else {
                qDeleteAll(made);
                rebuilt = false;
            }
            for (ladderBlock *b : qAsConst(blocks))
                DeleteBlock(b);
            if (rebuilt)
                continue;
        }
        for (int r = first; r < last; ++r) {
            auto *row = new ladderRow(ladderRow::Grid);
            row->takeContentFrom(*old.at(r));
            rows << row;
        }
    }
    networks = starts.size();
    laidOut = true;
    return rebuilt;
}

programTableView::KeptPosition programTableView::startRebuild(bool keepPosition)
{
    KeptPosition kept;
    kept.rowCount = m_data->rowCount();
    if (keepPosition && m_currentRow >= 0) {
        kept.row = m_currentRow;
        kept.column = m_currentColumn;
        kept.scroll = m_bar ? m_bar->value() : 0;
        kept.network = networkOfDataRow(m_currentRow);
        kept.header = headerOfDataRow(m_currentRow);
    }
    return kept;
}

bool programTableView::finishRebuild(QList<ladderRow *> &rows, int networks,
                                     const KeptPosition &kept, bool mayStop, bool feedUses)
{
    padNetworks(rows, networks);
    QList<ladderRow *> replaced;
    if (!m_data->takeRows(rows, std::max(15, networks), mayStop, replaced))
        return false;
    if (feedUses)
        feedLadderUses(windowTitle(), m_data->rows());
    if (!kept.shown) {
        m_undoStack->clear();
        if (m_editMenu && tv::editorInUse(this)) {
            m_editMenu->setUndoEnabled(false);
            m_editMenu->setRedoEnabled(false);
        }
    } else if (!m_data->sameAs(*kept.shown)) {
        m_undoStack->push(new RebuildCommand(kept.shown, this));
    }
    programChanged();
    if (m_bar)
        m_bar->setValue(0);
    refreshRows();
    m_currentRow = 1;
    m_currentColumn = 1;

    if (kept.network > 0) {
        const int h = m_data->headerRowOf(kept.network);
        if (m_data->rowCount() == kept.rowCount) {
            if (m_bar)
                m_bar->setValue(kept.scroll);
            refreshRows();
            selectCell(h + kept.row - kept.header, kept.column);
        } else if (kept.row != kept.header) {
            const int g = m_data->networkRowCount(kept.network);
            const int offset = kept.row - kept.header;
            gotoPos(offset < g ? h + offset : h + g - 1, kept.column);
        } else if (h >= 0) {
            gotoPos(h, kept.column);
        }
    }
    // Nothing shows the old rows any more: a large program goes with the work still
    // responsive.
    for (ladderRow *row : qAsConst(replaced)) {
        delete row;
        tv::GuiWorkProgress::keepResponsive();
    }
    // The counts changed with the rows (a program read from the controller): the status
    // bar shows the new ones at once, not at the next click.
    if (tv::editorShownCurrent(this))
        refreshPosition();
    return true;
}

bool programTableView::buildFromStl(QList<ladderBlock *> *networks, bool keepPosition, bool mayStop)
{
    if (!networks) {
        tv::ui::warning(this, tr("warning"), tr("updataShow Failed"), tv::ui::UI::Yes);
        return false;
    }
    const KeptPosition kept = startRebuild(keepPosition);
    QList<ladderRow *> rows;
    const int count = appendNetworkRows(*networks, 0, rows, mayStop);
    if (count < 0 || !finishRebuild(rows, count, kept, mayStop)) {
        // The rows taken from the networks so far go; the program is as it was.
        qDeleteAll(rows);
        return false;
    }
    return true;
}

quint64 programTableView::layoutFingerprint(const QStringList &lines)
{
    // FNV-1a over the lines, each closed by a mark no line holds.
    quint64 h = 14695981039346656037ULL;
    const auto add = [&h](const QString &line) {
        for (const QChar c : line) {
            h = (h ^ c.unicode()) * 1099511628211ULL;
        }
        h = (h ^ 0x10000U) * 1099511628211ULL;
    };
    // A note line the layout reads as an empty note, as the conversion writes it.
    const QString emptyNote = QStringLiteral("//") + QObject::tr("Network Note");
    // Lines before the first note line make network 1 with an empty note.
    const bool noteAdded = !lines.isEmpty() && !lines.first().startsWith(QLatin1String("//"));
    if (noteAdded)
        add(emptyNote);
    // Empty networks at the end, up to the fifteen the grid pads to, lay out as the
    // padding does: left out when the lines hold no more than fifteen networks.
    // An import's millions of lines pass here: the work stays responsive.
    int notes = noteAdded ? 1 : 0;
    for (const QString &line : lines) {
        tv::GuiWorkProgress::keepResponsive();
        if (line.startsWith(QLatin1String("//")))
            ++notes;
    }
    int end = lines.size();
    if (notes <= 15)
        while (end > 0 && lines.at(end - 1) == emptyNote)
            --end;
    for (int i = 0; i < end; ++i) {
        tv::GuiWorkProgress::keepResponsive();
        add(lines.at(i));
    }
    return h;
}

void programTableView::noteLaidOutFrom(quint64 fingerprint)
{
    m_layoutSource.fingerprint = fingerprint;
    m_layoutSource.changes = m_gridChanges;
    m_layoutSource.rowsVersion = m_data->rowsVersion();
    m_layoutSource.valid = true;
}

bool programTableView::isLaidOutFrom(quint64 fingerprint) const
{
    return m_layoutSource.valid && m_layoutSource.fingerprint == fingerprint &&
           m_layoutSource.changes == m_gridChanges &&
           m_layoutSource.rowsVersion == m_data->rowsVersion();
}

bool programTableView::rebuildFromLines(const QStringList &lines, bool feedUses)
{
    const quint64 fingerprint = layoutFingerprint(lines);
    if (isLaidOutFrom(fingerprint)) {
        // The layout from these lines is the grid as it is: the rows stay, the position
        // is the one a rebuild keeps.
        if (feedUses && crossReferenceWanted()) {
            feedLadderUses(windowTitle(), m_data->rows());
        }
        if (m_currentRow >= 0) {
            // A cell off the page shown stays unselected at the program's start.
            const int row = m_currentRow, column = m_currentColumn;
            m_currentRow = 1;
            m_currentColumn = 1;
            selectCell(row, column);
        } else {
            if (m_bar)
                m_bar->setValue(0);
            refreshRows();
            m_currentRow = 1;
            m_currentColumn = 1;
        }
        return true;
    }
    KeptPosition kept = startRebuild(true);
    kept.shown = std::make_shared<ladderData>();
    kept.shown->copyFrom(*m_data);
    QList<ladderRow *> rows;
    int networks = 0;
    bool laidOut = false;
    const bool rebuilt = layOutFromLines(lines, m_data->rows(), rows, networks, laidOut);
    if (laidOut)
        finishRebuild(rows, networks, kept, false, feedUses);
    if (rebuilt)
        noteLaidOutFrom(fingerprint);
    return rebuilt;
    return rebuilt;
}

void programTableView::exportNetworkText(QStringList &lines) const
{
    lines.prepend(QStringLiteral("Network Stl Start"));
    lines.append(QStringLiteral("Program Stl End"));
    const int n = lines.size();
    lines.prepend(QStringLiteral("rowCount:%1").arg(n));
    lines.prepend(QStringLiteral("ModeType:0"));
    lines.prepend(m_comment.isEmpty() ? windowTitle()
                                      : windowTitle() + QStringLiteral("||") + m_comment);
    lines.prepend(QStringLiteral("Program Title"));
}

void programTableView::replaceOperand(const OperandRename &rename)
{
    if (rename.isNoop())
        return;
    const bool changed = renameGridOperands(*m_data, rename);
    // The history follows, so that no undo or redo puts the old name back.
    renameUndoRecords(*m_undoStack, rename);
    renameClipboard(rename);
    if (!changed)
        return;
    programChanged();
    refreshRows();
}

void programTableView::copyFrom(programTableView *other)
{
    if (!other)
        return;
    m_comment = other->m_comment;
    m_data->copyFrom(*other->m_data);
    programChanged();
    refreshRows();
}

void programTableView::findText(const QString &name, int &row, int &column) const
{
    m_data->findCall(name, row, column);
}

void programTableView::resetContent()
{
    m_data->reset();
    programChanged();
    refreshRows();
}
