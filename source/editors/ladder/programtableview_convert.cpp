// The ladder view's program-level services: uses of an operand and generated
// instruction blocks.
#include "programtableview.h"

#include "instructionbaseclass.h"
#include "instructiondefinition.h"
#include "editmenuhooks.h"
#include "globalstate.h"
#include "laddercommands.h"
#include "networkconversion.h"
#include "plc.h"
#include "userinteraction.h"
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

void programTableView::pasteInstructionList(const QList<QStringList> &items)
{
    // The block hangs items 1 to n-3 on a vertical line fed from item 0; with fewer
    // than four items there is no such line to build.
    const int n = items.size();
    if (n < 4 || m_currentRow < 0 || m_currentColumn < 0)
        return;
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
    m_undoStack->push(new PasteCommand(records, this));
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
    if (!isRZ50Series() && title.startsWith(QLatin1String("INT_")) &&
        !title.contains(QLatin1Char('('))) {
        const int n = title.mid(4).toInt();
        title = QStringLiteral("%1(I%2)").arg(title).arg(n, 3, 10, QLatin1Char('0'));
        setWindowTitle(title);
    }
    emitLine(title + QStringLiteral(".pgm"), false);
    if (!checkOperands())
        return false;
    ladderNetwork net;
    net.initLists();
    QStringList lines;
    const bool converted = net.networksToList(m_data->rows(), updateCrossReference);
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

bool programTableView::checkOperands() const
{
    const QList<ladderRow *> &rows = m_data->rows();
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
                    emitLine(tr("Row [%1] column [%2] error:").arg(i).arg(j), true);
                    emitLine(tr("%1 is invalid").arg(ops.at(k)), true);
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
    QStringList scratch;
    const bool converted = net.networksToList(rows, false);
    if (net.takeLines(scratch) && converted)
        return true;
    emitLine(QCoreApplication::translate("programTableView", "Incomplete Ladder Diagram"), true);
    return false;
}

void programTableView::buildFromStl(QList<ladderBlock *> *networks, bool keepPosition)
{
    if (!networks) {
        tv::ui::warning(this, tr("warning"), tr("updataShow Failed"), tv::ui::UI::Yes);
        return;
    }
    m_undoStack->clear();
    if (m_editMenu) {
        m_editMenu->setUndoEnabled(false);
        m_editMenu->setRedoEnabled(false);
    }
    int oldRow = -1, oldColumn = 1, oldScroll = 0, oldRowCount = m_data->rowCount();
    int oldNetwork = -1, oldHeader = -1;
    if (keepPosition && m_currentRow >= 0) {
        oldRow = m_currentRow;
        oldColumn = m_currentColumn;
        oldScroll = m_bar ? m_bar->value() : 0;
        oldNetwork = networkOfDataRow(m_currentRow);
        oldHeader = headerOfDataRow(m_currentRow);
    }

    QList<ladderRow *> rows;
    int expected = 1;
    int number = 0;
    for (ladderBlock *b : qAsConst(*networks)) {
        if (b->networkNumber == expected) {
            number = expected++;
            auto *h = new ladderRow(ladderRow::Header);
            h->setNetworkNumber(number);
            h->setNote(b->note);
            rows << h;
            if (b->rows.isEmpty()) {
                for (int k = 0; k < 2; ++k) {
                    auto *g = new ladderRow(ladderRow::Grid);
                    g->setNetworkNumber(number);
                    rows << g;
                }
                continue;
            }
        }
        for (ladderRow *r : qAsConst(b->rows)) {
            r->setNetworkNumber(number);
            rows << r;
            auto *lower = new ladderRow(ladderRow::Grid);
            lower->setNetworkNumber(number);
            rows << lower;
        }
        b->rows.clear();
    }
    while (expected <= 15) {
        auto *h = new ladderRow(ladderRow::Header);
        h->setNetworkNumber(expected);
        rows << h;
        for (int k = 0; k < 2; ++k) {
            auto *g = new ladderRow(ladderRow::Grid);
            g->setNetworkNumber(expected);
            rows << g;
        }
        ++expected;
    }
    {
        ladderNetwork uses;
        uses.collectCells(rows);
        feedCrossReference(windowTitle(), uses.cellUses());
    }
    m_data->loadRows(rows, std::max(15, expected - 1));
    programChanged();
    if (m_bar)
        m_bar->setValue(0);
    refreshRows();
    m_currentRow = 1;
    m_currentColumn = 1;

    if (keepPosition && oldNetwork > 0) {
        const int h = m_data->headerRowOf(oldNetwork);
        if (m_data->rowCount() == oldRowCount) {
            if (m_bar)
                m_bar->setValue(oldScroll);
            refreshRows();
            selectCell(h + oldRow - oldHeader, oldColumn);
        } else if (oldRow != oldHeader) {
            const int g = m_data->networkRowCount(oldNetwork);
            const int offset = oldRow - oldHeader;
            gotoPos(offset < g ? h + offset : h + g - 1, oldColumn);
        } else if (h >= 0) {
            gotoPos(h, oldColumn);
        }
    }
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

void programTableView::replaceOperand(const QString &oldText, const QString &newText)
{
    for (ladderRow *row : m_data->rows()) {
        if (row->kind() != ladderRow::Grid)
            continue;
        for (int c = 1; c < ladderRow::kColumns; ++c) {
            instructionBaseClass *e = row->cell(c)->element();
            if (!e || e->typeCode() == 0)
                continue;
            QStringList ops = e->operands();
            bool changed = false;
            for (QString &op : ops) {
                if (op.compare(oldText, Qt::CaseInsensitive) == 0) {
                    op = newText;
                    changed = true;
                }
            }
            if (changed)
                e->setOperands(ops);
        }
    }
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
