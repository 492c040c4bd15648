// The instruction-list program file (".pgm", scrambled) and program library entry
// (".plb"), and the reader of older, unscrambled program files.
#include "programtextedit.h"
#include "plainname.h"

#include "elementfile.h"
#include "globalstate.h"
#include "insdialogs.h"
#include "project.h"
#include "userinteraction.h"

#include <QFile>
#include <QFileInfo>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

constexpr qint32 kListMode = 1;
constexpr qint32 kGridMode = 0;
// Older grids: one line has 32 cells; more columns than this is no grid of ours.
constexpr qint32 kMaxGridColumns = 1024;

qint64 g_maxFileBytes = 64 * 1024 * 1024;

// A name that stays inside its folder.
bool isPlainName(const QString &name)
{
    return tv::isPlainFileName(name);
}

QString libraryEntryPath(const QString &name)
{
    return programLibraryPath() + QLatin1Char('/') + name + QStringLiteral(".plb");
}

// The stored bytes of a file, refusing what cannot be a program file of ours.
bool readStored(const QString &path, QByteArray &bytes)
{
    QFile file(path);
    if (!file.exists() || file.size() > g_maxFileBytes || !file.open(QIODevice::ReadOnly))
        return false;
    bytes = file.readAll();
    return file.error() == QFileDevice::NoError;
}

// A QString count read from a stream: bounded by the bytes left (4 bytes at least each).
bool readLines(QDataStream &in, QStringList &lines)
{
    qint32 count = 0;
    in >> count;
    if (in.status() != QDataStream::Ok || count < 0 ||
        static_cast<qint64>(count) * 4 > in.device()->bytesAvailable())
        return false;
    lines.reserve(count);
    for (qint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        QString line;
        in >> line;
        lines << line;
    }
    return in.status() == QDataStream::Ok;
}

// The header's program name and, after its last line break, the comment.
void splitHeader(const QString &header, QString &name, QString &comment)
{
    // The comment is all after the first line break: it may hold line breaks itself.
    const int br = header.indexOf(QLatin1Char('\n'));
    name = br < 0 ? header : header.left(br);
    comment = br < 0 ? QString() : header.mid(br + 1);
}

// Opens an instruction-list program's file of the given name as it is decoded, up to its
// code mode: true when that mode is the list's, the comment then taken from its header.
bool openListProgram(elementfile::Reader &reader, const QString &path, const QString &name,
                     const QString &password, const QString &fileVersion, QString &comment)
{
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > g_maxFileBytes)
        return false;
    if (reader.openStreamed(path, elementfile::Kind::InstructionListProgram, password,
                            fileVersion) != elementfile::Reader::Ok)
        return false;
    QString fileName;
    splitHeader(reader.firstField(), fileName, comment);
    if (fileName != name)
        return false;
    QDataStream &in = reader.stream();
    qint32 mode = -1;
    in >> mode;
    return in.status() == QDataStream::Ok && mode == kListMode;
}

// Lines as stored become lines as shown (a FEND the user typed included): projects
// older than 1.0.49 stored the four-operand home returns under the names of today's
// five-operand forms.
QStringList shownLines(const QStringList &stored, bool renameHomeReturns)
{
    QStringList out;
    out.reserve(stored.size());
    for (QString line : stored) {
        const QString canonical = line.simplified().toUpper();
        if (renameHomeReturns &&
            (canonical.startsWith(QLatin1String("ZRN ")) ||
             canonical.startsWith(QLatin1String("DZRN "))) &&
            canonical.split(QLatin1Char(' ')).size() == 5)
            line.replace(QLatin1String("ZRN"), QLatin1String("ZRN_OLD"), Qt::CaseInsensitive);
        out << line;
    }
    return out;
}

bool isOlderThan(const QString &version, const char *boundary)
{
    return QString::compare(version, QLatin1String(boundary), Qt::CaseSensitive) < 0;
}

} // namespace

void programTextEdit::setMaxFileBytes(qint64 bytes)
{
    g_maxFileBytes = bytes;
}

qint64 programTextEdit::maxFileBytes()
{
    return g_maxFileBytes;
}

void programTextEdit::appendLines(const QStringList &lines)
{
    // One edit block: appending line by line re-lays out the document every time.
    QTextCursor c(document());
    c.movePosition(QTextCursor::End);
    c.beginEditBlock();
    QTextCharFormat black;
    black.setForeground(QBrush(Qt::black));
    QTextCharFormat green;
    green.setForeground(QBrush(commentColor()));
    bool first = document()->isEmpty();
    for (const QString &line : lines) {
        const QTextCharFormat &f = line.length() > 1 && isIlCommentLine(line) ? green : black;
        if (!first)
            c.insertBlock();
        first = false;
        c.setBlockCharFormat(f);
        c.setCharFormat(f);
        c.insertText(line, f);
    }
    c.endEditBlock();
    setTypingColour(Qt::black);
}

void programTextEdit::appendReadLines(const QStringList &lines)
{
    // A file read into the editor is no change of the project.
    const bool reading = m_reading;
    m_reading = true;
    appendLines(lines);
    m_reading = reading;
    // Nor a step of its history: Undo never takes the program read away.
    document()->clearUndoRedoStacks();
}

QStringList programTextEdit::documentLines() const
{
    QStringList out;
    out.reserve(document()->blockCount());
    for (QTextBlock b = document()->begin(); b.isValid(); b = b.next())
        out << b.text();
    return out;
}

bool programTextEdit::writeProgramTo(const QString &path, const QString &password,
                                     QString *error) const
{
    const QString header =
        m_comment.isEmpty() ? windowTitle() : windowTitle() + QLatin1Char('\n') + m_comment;
    const QStringList lines = documentLines();
    return elementfile::writeFile(
        path, elementfile::Kind::InstructionListProgram, password,
        [&](QDataStream &out) {
            out << header << kListMode << qint32(lines.size());
            for (const QString &line : lines)
                out << line;
        },
        error);
}

bool programTextEdit::saveToFile(const QString &dir)
{
    if (!isPlainName(windowTitle()))
        return false;
    const project *p = project::instance();
    return writeProgramTo(dir + QLatin1Char('/') + windowTitle() + QStringLiteral(".pgm"),
                          p ? p->password() : QString());
}

bool programTextEdit::readProgramFrom(const QString &path, const QString &password,
                                      const QString &fileVersion)
{
    // Read as it is decoded: a ladder program's file, which this reader may be asked, is
    // never held whole here.
    elementfile::Reader reader;
    QString comment;
    QStringList lines;
    if (!openListProgram(reader, path, windowTitle(), password, fileVersion, comment) ||
        !readLines(reader.stream(), lines) || reader.finish() != elementfile::Reader::Ok)
        return false;
    if (!comment.isEmpty())
        m_comment = comment;
    appendReadLines(shownLines(lines, isOlderThan(fileVersion, "1.0.49")));
    return true;
}

bool programTextEdit::holdsListProgram(const QString &path, const QString &name,
                                       const QString &password, const QString &fileVersion)
{
    elementfile::Reader reader;
    QString comment;
    return openListProgram(reader, path, name, password, fileVersion, comment);
}

bool programTextEdit::loadFromFile()
{
    const project *p = project::instance();
    if (!p || !isPlainName(windowTitle()))
        return false;
    return readProgramFrom(p->workDir() + QLatin1Char('/') + windowTitle() + QStringLiteral(".pgm"),
                           p->password(), p->fileVersion());
}

bool programTextEdit::readOlderProgramFrom(const QString &path, const QString &password)
{
    QByteArray stored;
    if (!readStored(path, stored))
        return false;
    // The older form is never scrambled and takes either magic.
    elementfile::Reader reader;
    if (reader.openBytes(stored, elementfile::Kind::InstructionListLibrary, password, QString(),
                         {true, true}) != elementfile::Reader::Ok)
        return false;
    QString name, comment;
    splitHeader(reader.firstField(), name, comment);
    if (name != windowTitle())
        return false;
    QDataStream &in = reader.stream();
    qint32 mode = -1;
    in >> mode;
    if (in.status() != QDataStream::Ok)
        return false;
    QStringList lines;
    if (mode == kListMode) {
        QStringList stored;
        if (!readLines(in, stored))
            return false;
        lines = shownLines(stored, false);
    } else if (mode == kGridMode) {
        qint32 rows = 0, columns = 0;
        in >> rows >> columns;
        // Every row holds at least its kind; a cell at least its present flag.
        const qint64 left = in.device()->bytesAvailable();
        if (in.status() != QDataStream::Ok || rows < 0 || columns < 0 ||
            columns > kMaxGridColumns || static_cast<qint64>(rows) * 4 > left)
            return false;
        for (qint32 r = 0; r < rows && in.status() == QDataStream::Ok; ++r) {
            qint32 kind = 0;
            in >> kind;
            if (kind == 1) {
                qint32 number = 0;
                QString note;
                in >> number >> note;
                continue;
            }
            if (static_cast<qint64>(columns) * 4 > in.device()->bytesAvailable())
                return false;
            for (qint32 c = 0; c < columns && in.status() == QDataStream::Ok; ++c) {
                qint32 present = 0;
                in >> present;
                if (present == 0)
                    continue;
                qint32 unused = 0, hasInstruction = 0;
                in >> unused >> hasInstruction;
                if (hasInstruction != 1)
                    continue;
                qint32 count = 0;
                QString mnemonic;
                in >> unused >> count >> mnemonic;
                if (in.status() != QDataStream::Ok || count < 0 ||
                    static_cast<qint64>(count) * 4 > in.device()->bytesAvailable())
                    return false;
                if (mnemonic.trimmed().compare(QLatin1String("FEND"), Qt::CaseInsensitive) == 0)
                    continue;
                QStringList parts{mnemonic};
                for (qint32 k = 0; k < count && in.status() == QDataStream::Ok; ++k) {
                    QString op;
                    in >> op;
                    parts << op;
                }
                lines << parts.join(QLatin1Char('\t'));
            }
        }
        if (in.status() != QDataStream::Ok)
            return false;
    }
    if (!comment.isEmpty())
        m_comment = comment;
    appendReadLines(lines);
    return true;
}

bool programTextEdit::loadLadderFile()
{
    const project *p = project::instance();
    if (!p || !isPlainName(windowTitle()))
        return false;
    return readOlderProgramFrom(
        p->workDir() + QLatin1Char('/') + windowTitle() + QStringLiteral(".pgm"), p->password());
}

bool programTextEdit::readLibraryFrom(const QString &path)
{
    QByteArray stored;
    if (!readStored(path, stored))
        return false;
    elementfile::Reader reader;
    if (reader.openBytes(stored, elementfile::Kind::InstructionListLibrary, QString(), QString(),
                         {true, true}) != elementfile::Reader::Ok)
        return false;
    QDataStream &in = reader.stream();
    qint32 mode = -1;
    in >> mode;
    QStringList lines;
    if (in.status() != QDataStream::Ok || mode != kListMode || !readLines(in, lines))
        return false;
    appendReadLines(shownLines(lines, false));
    return true;
}

bool programTextEdit::loadFromLibFile(const QString &name)
{
    return isPlainName(name) && readLibraryFrom(libraryEntryPath(name));
}

bool writeProgLibFile(const QString &name, const QStringList &lines, QString *error)
{
    if (!isPlainName(name)) {
        if (error)
            *error = QStringLiteral("\"%1\" cannot be a file name").arg(name);
        return false;
    }
    return elementfile::writeFile(
        libraryEntryPath(name), elementfile::Kind::InstructionListLibrary, QString(),
        [&](QDataStream &out) {
            out << name << kListMode << qint32(lines.size());
            for (const QString &line : lines)
                out << line;
        },
        error);
}

void programTextEdit::editProperty()
{
    editPropertyDlg dlg(tr("Property"), this);
    dlg.setComment(m_comment);
    dlg.setDataName(windowTitle());
    dlg.setBlockType(QString());
    dlg.setLanguageType(tr("STL"));
    if (tv::ui::execDialog(&dlg) == QDialog::Accepted && dlg.comment() != m_comment)
        m_comment = dlg.comment();
}
