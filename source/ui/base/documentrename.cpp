// A document's undo stack cannot be edited in place: its states are read by walking the
// stack, renamed, and the stack is written anew from the renamed states, one step for
// each step it held.
#include "documentrename.h"

#include <QHash>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QVector>

#include <algorithm>

namespace tv::ui {

namespace {

// One line with its character formats (the colours the editors give whole lines).
struct Line
{
    QString text;
    QVector<QPair<int, QTextCharFormat>> runs; // length, format
    bool operator==(const Line &other) const { return text == other.text && runs == other.runs; }
    bool operator!=(const Line &other) const { return !(*this == other); }
};
using State = QVector<Line>;

// The document's lines; a text equal to the one at the same place in previous shares its
// storage, so that a long history of a long program is held about once.
State capture(const QTextDocument *doc, const State *previous)
{
    State out;
    out.reserve(doc->blockCount());
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        Line line;
        line.text = b.text();
        if (previous && out.size() < previous->size() && previous->at(out.size()).text == line.text)
            line.text = previous->at(out.size()).text;
        for (QTextBlock::iterator it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (f.isValid())
                line.runs.append({f.length(), f.charFormat()});
        }
        out.append(line);
    }
    return out;
}

// The line takes its renamed text and keeps its formats; the run where the text first
// differs takes the change of length.
void renameLine(Line &line, const QString &text)
{
    const int delta = text.length() - line.text.length();
    int prefix = 0;
    while (prefix < text.length() && prefix < line.text.length() &&
           text.at(prefix) == line.text.at(prefix))
        ++prefix;
    int start = 0;
    bool placed = false;
    for (auto &run : line.runs) {
        if (prefix < start + run.first || &run == &line.runs.last()) {
            placed = run.first + delta > 0;
            if (placed)
                run.first += delta;
            break;
        }
        start += run.first;
    }
    if (!placed && !line.runs.isEmpty())
        line.runs = {{int(text.length()), line.runs.first().second}};
    line.text = text;
}

bool renameLine(Line &line, const OperandRename &rename)
{
    QString text = line.text;
    if (!renameOperandInLine(text, rename))
        return false;
    renameLine(line, text);
    return true;
}

void insertLine(QTextCursor &c, const Line &line)
{
    int at = 0;
    for (const auto &run : line.runs) {
        c.insertText(line.text.mid(at, run.first), run.second);
        at += run.first;
    }
    if (at < line.text.length())
        c.insertText(line.text.mid(at));
}

int endOf(const QTextBlock &b)
{
    return b.position() + b.length() - 1;
}

// Turns the document, holding from, into to by replacing the lines between their common
// beginning and end. False when both are the same.
bool writeDifference(QTextDocument *doc, const State &from, const State &to)
{
    const int common = int(std::min(from.size(), to.size()));
    int head = 0;
    while (head < common && from.at(head) == to.at(head))
        ++head;
    int tail = 0;
    while (tail < common - head && from.at(from.size() - 1 - tail) == to.at(to.size() - 1 - tail))
        ++tail;
    const int oldEnd = int(from.size()) - tail;
    const int newEnd = int(to.size()) - tail;
    if (head == oldEnd && head == newEnd)
        return false;
    QTextCursor c(doc);
    if (head < oldEnd && head < newEnd) {
        c.setPosition(doc->findBlockByNumber(head).position());
        c.setPosition(endOf(doc->findBlockByNumber(oldEnd - 1)), QTextCursor::KeepAnchor);
        c.removeSelectedText();
        for (int i = head; i < newEnd; ++i) {
            if (i > head)
                c.insertBlock();
            insertLine(c, to.at(i));
        }
    } else if (head < newEnd) { // lines come in
        if (head < int(from.size())) {
            c.setPosition(doc->findBlockByNumber(head).position());
            for (int i = head; i < newEnd; ++i) {
                insertLine(c, to.at(i));
                c.insertBlock();
            }
        } else {
            c.setPosition(endOf(doc->lastBlock()));
            for (int i = head; i < newEnd; ++i) {
                c.insertBlock();
                insertLine(c, to.at(i));
            }
        }
    } else { // lines go; a document keeps one line at least, so head > 0 at its end
        if (oldEnd < int(from.size())) {
            c.setPosition(doc->findBlockByNumber(head).position());
            c.setPosition(doc->findBlockByNumber(oldEnd).position(), QTextCursor::KeepAnchor);
        } else {
            c.setPosition(endOf(doc->findBlockByNumber(head - 1)));
            c.setPosition(endOf(doc->lastBlock()), QTextCursor::KeepAnchor);
        }
        c.removeSelectedText();
    }
    return true;
}

} // namespace

bool renameDocumentOperands(QTextDocument *doc, const OperandRename &rename)
{
    if (!doc || rename.isNoop())
        return false;
    const int blocksBefore = doc->blockCount();
    const bool modified = doc->isModified();
    QVector<State> states;
    int current = 0;
    {
        // The walk over the history is no edit: the editors see only its outcome.
        const QSignalBlocker quiet(doc);
        QVector<State> back{capture(doc, nullptr)};
        while (doc->isUndoAvailable()) {
            doc->undo();
            back.append(capture(doc, &back.last()));
        }
        current = int(back.size()) - 1;
        for (int i = int(back.size()) - 1; i >= 0; --i)
            states.append(back.at(i));
        back.clear();
        for (int i = 0; i < current; ++i)
            doc->redo();
        while (doc->isRedoAvailable()) {
            doc->redo();
            states.append(capture(doc, &states.last()));
        }
    }
    const State written = states.last();
    bool renamed = false;
    bool shownRenamed = false;
    // Most lines are the same text in every state: each text is renamed once, and the
    // states share the renamed text.
    QHash<QString, QString> renamedText; // empty: the rename leaves the text alone
    for (int s = 0; s < states.size(); ++s)
        for (Line &line : states[s]) {
            auto known = renamedText.constFind(line.text);
            if (known == renamedText.cend()) {
                Line probe = line;
                known = renamedText.insert(line.text,
                                           renameLine(probe, rename) ? probe.text : QString());
            }
            if (known->isEmpty())
                continue;
            renameLine(line, *known);
            renamed = true;
            shownRenamed = shownRenamed || s == current;
        }
    {
        const QSignalBlocker quiet(doc);
        if (!renamed) {
            // Nothing to rename: the walk put every step back as it was.
            for (int i = int(states.size()) - 1; i > current; --i)
                doc->undo();
            return false;
        }
        // The first state, as no step, then each later one as one step; a step the
        // rename made equal to the one before is none any more.
        writeDifference(doc, written, states.first());
        doc->clearUndoRedoStacks();
        int steps = 0;
        int shown = 0;
        for (int s = 1; s < states.size(); ++s) {
            QTextCursor c(doc);
            c.beginEditBlock();
            const bool step = writeDifference(doc, states.at(s - 1), states.at(s));
            c.endEditBlock();
            if (step)
                ++steps;
            if (s == current)
                shown = steps;
        }
        for (int i = steps; i > shown; --i)
            doc->undo();
        doc->setModified(modified || shownRenamed);
    }
    emit doc->undoAvailable(doc->isUndoAvailable());
    emit doc->redoAvailable(doc->isRedoAvailable());
    if (doc->blockCount() != blocksBefore)
        emit doc->blockCountChanged(doc->blockCount());
    if (shownRenamed)
        emit doc->contentsChanged();
    return shownRenamed;
}

} // namespace tv::ui
