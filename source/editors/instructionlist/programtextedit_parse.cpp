#include "programtextedit.h"

#include "commonfunctions.h"
#include "documentrename.h"
#include "globalstate.h"
#include "insmodule.h"
#include "instructionbaseclass.h"
#include "instructiondefinition.h"
#include "networkconversion.h"
#include "plc.h"
#include "waitprogress.h"

#include <QHash>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace {

// The number after a one-letter prefix, -1 when there is none.
int numberAfter(QStringView word, QChar prefix)
{
    if (!word.startsWith(prefix))
        return -1;
    const QStringView digits = word.mid(1);
    // Up to nine ASCII digits read in place; anything else as QString::toInt reads it.
    if (!digits.isEmpty() && digits.size() <= 9) {
        int n = 0;
        for (const QChar c : digits) {
            const ushort u = c.unicode();
            if (u < '0' || u > '9') {
                n = -1;
                break;
            }
            n = n * 10 + (u - '0');
        }
        if (n >= 0)
            return n;
    }
    bool ok = false;
    const int n = digits.toString().toInt(&ok, 10);
    return ok ? n : -1;
}

// The words of a line between single spaces, empty ones included, as QString::split
// gives them; only those counting needs, without a list.
struct LineWords
{
    QStringView words[3];
    int count = 0; // all of the line's words, though only three are kept

    explicit LineWords(QStringView line)
    {
        qsizetype from = 0;
        for (;;) {
            const qsizetype space = line.indexOf(QLatin1Char(' '), from);
            const QStringView word = line.mid(from, space < 0 ? line.size() - from : space - from);
            if (count < 3)
                words[count] = word;
            ++count;
            if (space < 0)
                break;
            from = space + 1;
        }
    }
};

// The words of a line between runs of white space; a double-quoted text is one word
// with its own spaces kept.
QStringList lineTokens(const QString &line)
{
    if (!line.contains(QLatin1Char('"')))
        return line.simplified().split(QLatin1Char(' '));
    QStringList tokens;
    QString word;
    bool inQuotes = false;
    for (const QChar c : line) {
        if (c == QLatin1Char('"'))
            inQuotes = !inQuotes;
        if (!inQuotes && c.isSpace()) {
            if (!word.isEmpty())
                tokens << word;
            word.clear();
            continue;
        }
        word += c;
    }
    if (!word.isEmpty())
        tokens << word;
    return tokens;
}

} // namespace

// The download ends at the first END: an instruction after it, or a subroutine the
// compile adds, would be lost without a word.
QString programTextEdit::endRefusal(int line)
{
    return tr("Line [%1] END: the program ends there, but instructions follow it .").arg(line);
}

QString programTextEdit::collectStlLines(QStringList &out) const
{
    int endLine = -1;
    for (QTextBlock b = document()->begin(); b.isValid(); b = b.next()) {
        QString s = b.text();
        if (!normalizeIlLine(s, false))
            return tr("Invalid ins: Line [%1] %2").arg(b.blockNumber() + 1).arg(s);
        if (endLine >= 0 && !s.isEmpty() && !isIlCommentLine(s))
            return endRefusal(endLine);
        if (isIlEndLine(s))
            endLine = b.blockNumber() + 1;
        if (!s.isEmpty())
            out.append(s);
    }
    return QString();
}

// The lines as the document holds them after setStlText: leading empty lines left out,
// so that an error names the line the editor would show.
QString programTextEdit::collectStlLines(QStringList &lines, QStringList &out)
{
    int row = 0;
    int endLine = -1;
    // A program repeats the same few thousand lines: each is normalized once, and the
    // equal lines share its normalized text.
    QHash<QString, QString> normalized;
    const int kRemembered = 1 << 16;
    // Made at its size once: grown line by line, a list of millions is copied whole.
    out.reserve(out.size() + lines.size());
    for (QString &line : lines) {
        if (row == 0 && line.isEmpty())
            continue;
        ++row;
        const auto known = normalized.constFind(line);
        QString s = known != normalized.constEnd() ? *known : line;
        if (known == normalized.constEnd()) {
            if (!normalizeIlLine(s, false))
                return tr("Invalid ins: Line [%1] %2").arg(row).arg(s);
            if (normalized.size() < kRemembered)
                normalized.insert(line, s);
        }
        // The normalized form replaces the line read: each line's text is held once.
        line = s;
        if (endLine >= 0 && !s.isEmpty() && !isIlCommentLine(s))
            return endRefusal(endLine);
        if (isIlEndLine(s))
            endLine = row;
        if (!s.isEmpty())
            out.append(s);
        tv::GuiWorkProgress::keepResponsive();
    }
    return QString();
}

bool programTextEdit::isOneDocumentLine(const QString &line)
{
    // The characters the document breaks a paragraph at, or holds as frame marks.
    for (const QChar c : line)
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QChar::ParagraphSeparator ||
            c.unicode() == 0xfdd0 || c.unicode() == 0xfdd1)
            return false;
    return true;
}

bool programTextEdit::buildStlList(bool skipCrossReference, QStringList &out)
{
    return convertStl(nullptr, skipCrossReference, out);
}

bool programTextEdit::buildStlListFrom(QStringList &lines, QStringList &out)
{
    // An import is not a compile: the cross-reference learns of the program when it is.
    return convertStl(&lines, true, out);
}

bool programTextEdit::convertStl(QStringList *lines, bool skipCrossReference, QStringList &out)
{
    m_networks.clear();
    QString name = windowTitle();
    if (!isRZ50Series() && name.startsWith(QLatin1String("INT_")) &&
        !name.contains(QLatin1Char('('))) {
        const int number = name.mid(4).toInt();
        name = QStringLiteral("%1(I%2)").arg(name).arg(number, 3, 10, QLatin1Char('0'));
    }
    setWindowTitle(name);
    emitOutput(name + QStringLiteral(".pgm"), false);
    if (lines ? std::all_of(lines->cbegin(), lines->cend(),
                            [](const QString &line) { return line.isEmpty(); })
              : document()->isEmpty())
        return true;
    const QString error = lines ? collectStlLines(*lines, out) : collectStlLines(out);
    if (!error.isEmpty()) {
        emitOutput(error, true);
        return false;
    }
    ladderNetwork converter(&m_networks);
    // The uses cost memory per operand; only the cross-reference reads them.
    converter.setCollectLineUses(!skipCrossReference);
    QStringList errors;
    if (!converter.listToNetworks(out, errors)) {
        for (const QString &e : errors)
            emitOutput(e, true);
        return false;
    }
    if (!skipCrossReference)
        feedCrossReference(name, converter.lineUses());
    return true;
}

void programTextEdit::setStlText(const QStringList &lines)
{
    clear();
    // Lines of one colour go in together: one append per line lays the document out
    // again every time, which a program of many thousand lines pays for dearly.
    QStringList run;
    bool runIsComment = false;
    bool appended = false;
    const auto flush = [&] {
        if (run.isEmpty())
            return;
        setTypingColour(runIsComment ? commentColor() : QColor(Qt::black));
        appendPlainText(run.join(QLatin1Char('\n')));
        run.clear();
        appended = true;
    };
    for (const QString &line : lines) {
        // An append to the empty document fills its first line: empty lines before
        // the first text leave no line behind.
        if (!appended && run.isEmpty() && line.isEmpty())
            continue;
        const bool comment = line.length() > 1 && isIlCommentLine(line);
        if (comment != runIsComment)
            flush();
        runIsComment = comment;
        run << line;
        tv::GuiWorkProgress::keepResponsive();
    }
    flush();
    // A filling is no edit: Undo never takes the program it brought away.
    document()->clearUndoRedoStacks();
}

bool programTextEdit::loadStl(const QStringList &lines)
{
    clear();
    setTypingColour(Qt::black);
    for (QString line : lines) {
        if (line.contains(QLatin1Char('"')))
            tabifyLine(line);
        else
            line.replace(QLatin1Char(' '), QLatin1Char('\t'));
        appendPlainText(line);
    }
    QStringList errors;
    insModule *ins = insModule::instance();
    for (int i = 0; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        const int row = i + 1;
        if (line.startsWith(QLatin1String("Unrecognized"))) {
            QString e = line;
            e.replace(QLatin1String("Unrecognized"), tr("Unrecognized ins code, row[%1]").arg(row));
            errors.append(e);
            continue;
        }
        const QString word = line.simplified().section(QLatin1Char(' '), 0, 0);
        const instructionDefinition *d = ins ? ins->definitionByName(word) : nullptr;
        if (d && d->typeCode() > 200 && !d->isAvailable())
            errors.append(tr("PLC does not support this ins, row[%1] ").arg(row) + line);
    }
    if (errors.isEmpty())
        return true;
    emitOutput(windowTitle() + QStringLiteral(".pgm"), false);
    for (const QString &e : errors)
        emitOutput(e, true);
    return false;
}

void programTextEdit::copyFrom(programTextEdit *other)
{
    m_comment = other->comment();
    const QStringList parts = other->toPlainText().split(QLatin1Char('\n'));
    for (QString part : parts) {
        if (part.length() > 1 && isIlCommentLine(part)) {
            setTypingColour(commentColor());
        } else {
            setTypingColour(Qt::black);
            if (part.startsWith(QLatin1String("ASC")) &&
                part.simplified().split(QLatin1Char(' ')).size() == 2)
                part.insert(3, QLatin1Char('\t'));
        }
        appendPlainText(part);
    }
}

bool programTextEdit::exportText(QStringList &out) const
{
    out << QStringLiteral("Program Title");
    out << (m_comment.isEmpty() ? windowTitle() : windowTitle() + QStringLiteral("||") + m_comment);
    out << QStringLiteral("ModeType:1");
    out << QStringLiteral("rowCount:%1").arg(document()->blockCount());
    out << QStringLiteral("Network Stl Start");
    for (QTextBlock b = document()->begin(); b.isValid(); b = b.next())
        out << b.text();
    out << QStringLiteral("Program Stl End");
    return true;
}

void programTextEdit::collectInstructionUses(const QString &text, QStringList &out) const
{
    for (QTextBlock b = document()->begin(); b.isValid(); b = b.next()) {
        const QString line = b.text();
        if (!isIlCommentLine(line) && line.contains(text, Qt::CaseInsensitive))
            out.append(line);
    }
}

void programTextEdit::replaceOperand(const OperandRename &rename)
{
    if (rename.isNoop())
        return;
    QTextDocument *doc = document();
    const int position = textCursor().position();
    if (!tv::ui::renameDocumentOperands(doc, rename))
        return;
    QTextCursor c(doc);
    c.setPosition(qMin(position, doc->characterCount() - 1));
    setTextCursor(c);
}

void programTextEdit::findTextLine(const QString &text, int &line, int &column) const
{
    for (QTextBlock b = document()->begin(); b.isValid(); b = b.next()) {
        const QString s = b.text();
        const int at = s.indexOf(text, 0, Qt::CaseInsensitive);
        if (at < 0)
            continue;
        const int comment = s.indexOf(QLatin1String("//"));
        if (comment >= 0 && comment < at)
            continue;
        line = b.blockNumber();
        column = at;
        return;
    }
}

int programTextEdit::stepsOfListLine(QStringView line)
{
    // Compile All counts every line: the words are looked at in place.
    const LineWords words{line};
    insModule *ins = insModule::instance();
    const instructionDefinition *d = ins ? ins->definitionByName(words.words[0]) : nullptr;
    if (!d)
        return 0;
    // Basic instructions take their steps from the operand's device and number.
    int steps = 0;
    if (d->typeCode() <= 24 && d->operandCount() > 0)
        return words.count >= 2 &&
                       instructionBaseClass::lookupInsType(words.words[1], steps, d->mnemonic())
                   ? steps
                   : d->stepCount();
    if (d->typeCode() == 25)
        return words.count >= 3 &&
                       instructionBaseClass::lookupInsType(words.words[2], steps, d->mnemonic())
                   ? steps
                   : d->stepCount();
    switch (d->typeCode()) {
    case 106:
        return words.count >= 2 && numberAfter(words.words[1], QLatin1Char('P')) > 255 ? 2 : 1;
    case 113:
        return words.count >= 2 && numberAfter(words.words[1], QLatin1Char('S')) > 1021 ? 2 : 1;
    default: return d->stepCount();
    }
}

int programTextEdit::lineSteps(const QString &text)
{
    const QString s = text.simplified().toUpper();
    if (s.isEmpty() || isIlCommentLine(s))
        return 0;
    return stepsOfListLine(s);
}

int programTextEdit::getStepCount() const
{
    int total = 0;
    for (QTextBlock b = document()->begin(); b.isValid(); b = b.next())
        total += lineSteps(b.text());
    return total;
}

void programTextEdit::gotoStep(int step)
{
    int total = 0;
    insModule *ins = insModule::instance();
    for (QTextBlock b = document()->begin(); b.isValid(); b = b.next()) {
        const QString s = b.text().simplified().toUpper();
        total += lineSteps(s);
        if (s.isEmpty() || isIlCommentLine(s) || !ins ||
            !ins->definitionByName(s.section(QLatin1Char(' '), 0, 0)))
            continue;
        if (step < total) {
            QTextCursor c(b);
            c.select(QTextCursor::LineUnderCursor);
            setTextCursor(c);
            return;
        }
    }
}
