// Copy, cut and paste of a function-block window: cells of the current network, the
// networks of the strip's selection or the whole body, through the system clipboard in
// the code area's stream. In the instruction-list view they are the text view's own.
#include "fbcontentframe.h"

#include "fbclipboardcodec.h"
#include "fbcodearea.h"
#include "fbcommands.h"
#include "fblistitem.h"
#include "fbtextmode.h"
#include "globalstate.h"
#include "insmodule.h"
#include "userinteraction.h"

#include "codeareaclipboard.h"
#include "codeareamodel.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QUndoStack>

#include <algorithm>

namespace {

void tip(QWidget *over, const QString &text)
{
    tv::ui::information(over->window(), fbContentFrame::tr("Tip"), text);
}

// Cells of a type this model lacks would land as empty cells: the paste is refused whole.
bool refusedUnknownTypes(QWidget *over, const QList<fbCellSnapshots> &groups)
{
    QList<int> codes;
    for (const fbCellSnapshots &records : groups)
        for (const fbCellSnapshot &r : records)
            if (r.hasElement)
                codes << r.typeCode;
    const int unknown = codeAreaClipboard::firstUnknownType(codes);
    if (unknown < 0)
        return false;
    tip(over, codeAreaClipboard::unknownTypeText(unknown));
    return true;
}

bool renameRecords(fbCellSnapshots &records, const OperandRename &rename)
{
    bool changed = false;
    for (fbCellSnapshot &r : records)
        if (r.hasElement)
            changed = renameElementOperands(r.typeCode, r.operands, rename) || changed;
    return changed;
}

} // namespace

void fbClipboard::renameClipboard(const OperandRename &rename)
{
    // What was copied before a rename pastes as the programs read now: under the new name.
    // The code area writes a single group of cells of this stream, so one reader serves both.
    const QMimeData *mime = QApplication::clipboard()->mimeData();
    const QString format = QString::fromLatin1(fbClipboard::kMimeType);
    if (!mime || !mime->hasFormat(format))
        return;
    fbClipboard::Payload payload;
    if (!fbClipboard::decode(mime->data(format), payload))
        return;
    // Both writers put either cells or networks; anything else is left as it is.
    if (!payload.cells.isEmpty() && !payload.networks.isEmpty())
        return;
    QByteArray bytes;
    if (payload.networks.isEmpty()) {
        if (!renameRecords(payload.cells, rename))
            return;
        bytes = fbClipboard::encode({payload.cells}, {}, false, payload.kind);
    } else {
        bool changed = false;
        for (fbCellSnapshots &n : payload.networks)
            changed = renameRecords(n, rename) || changed;
        if (!changed)
            return;
        bytes = fbClipboard::encode(payload.networks, payload.texts, true, payload.kind);
    }
    // The other formats (the notes) travel on unchanged.
    auto *renamed = new QMimeData;
    for (const QString &f : mime->formats())
        renamed->setData(f, f == format ? bytes : mime->data(f));
    QApplication::clipboard()->setMimeData(renamed);
}

void fbContentFrame::writeClipboard(const QList<fbCellSnapshots> &groups, const QStringList &texts,
                                    bool multiple, int kind)
{
    auto *mime = new QMimeData;
    mime->setData(QString::fromLatin1(fbClipboard::kMimeType),
                  fbClipboard::encode(groups, texts, multiple, kind));
    QStringList notes;
    for (const fbCellSnapshots &records : groups)
        for (const fbCellSnapshot &r : records)
            notes << (r.hasElement ? r.annotation : QString());
    mime->setData(QString::fromLatin1(codeAreaClipboard::kNotesMimeType),
                  codeAreaClipboard::encodeNotes(notes));
    QClipboard *clipboard = QApplication::clipboard();
    clipboard->clear();
    clipboard->setMimeData(mime);
}

void fbContentFrame::readClipboard()
{
    m_clipTexts.clear();
    m_clipCells.clear();
    m_clipNetworks.clear();
    const QMimeData *mime = QApplication::clipboard()->mimeData();
    const QString format = QString::fromLatin1(fbClipboard::kMimeType);
    if (!mime || !mime->hasFormat(format))
        return;
    fbClipboard::Payload payload;
    if (!fbClipboard::decode(mime->data(format), payload)) {
        // A damaged stream pastes nothing.
        m_clipKind = fbClipboard::Cells;
        return;
    }
    // The elements' notes, when they came along: the cells or the networks, in order.
    int count = payload.cells.size();
    for (const fbCellSnapshots &n : qAsConst(payload.networks))
        count += n.size();
    QStringList notes;
    if ((payload.cells.isEmpty() || payload.networks.isEmpty()) &&
        codeAreaClipboard::decodeNotes(
            mime->data(QString::fromLatin1(codeAreaClipboard::kNotesMimeType)), count, notes)) {
        int i = 0;
        const auto take = [&](fbCellSnapshot &r) {
            const QString &note = notes.at(i++);
            if (r.hasElement)
                r.annotation = note;
        };
        for (fbCellSnapshot &r : payload.cells)
            take(r);
        for (fbCellSnapshots &n : payload.networks)
            for (fbCellSnapshot &r : n)
                take(r);
    }
    m_clipCells = payload.cells;
    m_clipNetworks = payload.networks;
    m_clipTexts = payload.texts;
    m_clipKind = payload.kind;
}

void fbContentFrame::copyCells()
{
    fbListItem *it = item(m_currentNetwork);
    if (!it)
        return;
    if (m_body.codeMode != 0) {
        it->codeArea()->copy();
        return;
    }
    fbCodeArea *area = it->codeArea();
    if (it->isFolded() || m_currentRow < 0 || m_currentRow >= area->rowCount())
        return;
    if (area->isSelectionEmpty()) {
        tip(this, tr("Selection is empty"));
        return;
    }
    fbCellSnapshots cells;
    selectionSnapshot(cells);
    writeClipboard({cells}, {}, false, fbClipboard::Cells);
}

void fbContentFrame::cutCells()
{
    fbListItem *it = item(m_currentNetwork);
    if (!it || isOnlineOrSimulating())
        return;
    if (m_body.codeMode != 0) {
        it->codeArea()->cut();
        return;
    }
    fbCodeArea *area = it->codeArea();
    if (it->isFolded() || m_currentRow < 0 || m_currentRow >= area->rowCount())
        return;
    if (area->isSelectionEmpty()) {
        tip(this, tr("Selection is empty"));
        return;
    }
    fbCellSnapshots cells, snapshot;
    selectionSnapshot(cells);
    writeClipboard({cells}, {}, false, fbClipboard::Cells);
    currentNetworkSnapshot(snapshot);
    m_undoStack->push(new fbDelUndoCommand(this, cells, snapshot));
}

namespace {

QString networkText(const fbbody::Network &n)
{
    return fbClipboard::networkText(n.note, n.title);
}

} // namespace

bool fbContentFrame::copiedNetwork(int index, fbCellSnapshots &cells, QStringList &errors) const
{
    fbbody::Network &n = *m_body.networks[size_t(index)];
    if (m_body.codeMode == 0) {
        networkSnapshot(index, cells);
        return true;
    }
    // The list view shows the network as text, and its grid is the one it had when the
    // view changed: the copy is the ladder of the text as it stands.
    fbbody::Network shown;
    shown.text = n.text;
    if (!fbtext::convertToLadder(shown, index + 1, m_paramTable, errors))
        return false;
    std::swap(n.grid, shown.grid);
    networkSnapshot(index, cells);
    std::swap(n.grid, shown.grid);
    return true;
}

void fbContentFrame::copyNetworks(const QList<int> &indexes, int kind)
{
    QList<fbCellSnapshots> groups;
    QStringList texts, errors;
    for (const int i : indexes) {
        if (i < 0 || i >= int(m_body.networks.size()))
            continue;
        fbCellSnapshots s;
        if (!copiedNetwork(i, s, errors))
            continue;
        groups << s;
        texts << networkText(*m_body.networks[size_t(i)]);
    }
    if (!errors.isEmpty()) {
        // A network whose text does not convert is not copied half: nothing is.
        tip(this, errors.join(QLatin1Char('\n')));
        return;
    }
    if (!groups.isEmpty())
        writeClipboard(groups, texts, true, kind);
}

void fbContentFrame::copyPart()
{
    QList<int> indexes = m_selectedNetworks;
    std::sort(indexes.begin(), indexes.end());
    copyNetworks(indexes, fbClipboard::PartNetworks);
}

void fbContentFrame::copyAll()
{
    QList<int> indexes;
    for (int i = 0; i < int(m_body.networks.size()); ++i)
        indexes << i;
    copyNetworks(indexes, fbClipboard::AllNetworks);
}

void fbContentFrame::paste()
{
    if (isOnlineOrSimulating())
        return;
    readClipboard();
    if (m_clipKind != fbClipboard::Cells) {
        // The clipboard holds whole networks.
        pasteNetworksRead();
        return;
    }
    fbListItem *it = item(m_currentNetwork);
    if (!it)
        return;
    if (m_body.codeMode != 0) {
        it->codeArea()->paste();
        return;
    }
    if (it->isFolded())
        return;
    if (m_clipCells.isEmpty()) {
        tip(this, tr("Paste is empty"));
        return;
    }
    if (refusedUnknownTypes(this, {m_clipCells}))
        return;
    fbCellSnapshots records = m_clipCells;
    // The block lands with its first cell on the cursor, whole or not at all.
    if (!fbClipboard::relocate(records, m_currentNetwork, std::max(0, m_currentRow),
                               std::max(0, m_currentColumn)))
        return;
    fbCellSnapshots snapshot;
    currentNetworkSnapshot(snapshot);
    trialPush(new fbPasteUndoCommand(this, records, snapshot), m_currentNetwork,
              records.first().row);
    if (m_monitoring)
        resetMonitor();
}

void fbContentFrame::pasteNetworks()
{
    if (isOnlineOrSimulating())
        return;
    readClipboard();
    pasteNetworksRead();
}

bool fbContentFrame::pasteNetworksRead()
{
    if (m_clipNetworks.isEmpty()) {
        tip(this, tr("Paste is empty"));
        return false;
    }
    if (refusedUnknownTypes(this, m_clipNetworks))
        return false;
    const int index = std::clamp(m_currentNetwork, 0, std::max(0, networkCount() - 1));
    m_undoStack->push(new fbPasteUndoAllCommand(this, index, m_clipNetworks, m_clipTexts));
    if (m_monitoring)
        resetMonitor();
    return true;
}
