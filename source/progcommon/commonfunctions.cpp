/*
 * Helpers for paths and private temporary folders, for editing and searching instruction lines,
 * and for listing serial ports. workFolder places a folder per process inside the one
 * userWorkFolder has checked, and both clean-up functions delete through removeDirRecursively. The
 * two forms of rename, over an operand list and over a line of text, share OperandRename::covers
 * and renamedOperand, so they agree on what counts as a use. The replace function builds on the
 * forward search and follows its token rules. Only the fallback work folder is remembered from
 * call to call, under a mutex.
 */
#include "commonfunctions.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QRandomGenerator>
#include <QSerialPortInfo>
#include <QVector>
#include <spdlog/spdlog.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

// The system's own separators become "/"; on this system a backslash is part of a name
// (a project file "A\B.tvp" keeps its folders as they are).
QString normalisedPath(const QString &path)
{
    return QDir::fromNativeSeparators(path);
}

// True when path is a real folder (not a link) of this user with no group or other
// access. A folder of ours with a looser mode is tightened.
bool isPrivateFolder(const QByteArray &path)
{
    // lstat reports on a link itself, so a link to a folder fails the S_ISDIR test; stat would
    // follow it and let it pass.
    struct stat st;
    if (::lstat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
        return false;
    // 077 picks the group and other bits: mode 0755 leaves 055 and is tightened, 0700 leaves 0 and
    // needs no change.
    if ((st.st_mode & 077) != 0 && ::chmod(path.constData(), 0700) != 0)
        return false;
    return true;
}

// Creates a private folder (0700) or accepts an existing one that passes the check.
bool makePrivateFolder(const QByteArray &path)
{
    // EEXIST is expected from the second call on. Whatever already has the name must still pass
    // the check below.
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    return isPrivateFolder(path);
}

} // namespace

bool ensurePath(const QString &path)
{
    const QString p = normalisedPath(path);
    if (QFileInfo(p).isDir())
        return true;
    return QDir().mkpath(p);
}

// Follows links, unlike isPrivateFolder: a link to a folder counts as a folder. isFile does the
// same for files.
bool isDir(const QString &path)
{
    return QFileInfo(normalisedPath(path)).isDir();
}

bool isFile(const QString &path)
{
    return QFileInfo(normalisedPath(path)).isFile();
}

bool removeFile(const QString &path)
{
    const QString p = normalisedPath(path);
    const QFileInfo fi(p);
    // Must come before the isFile test, which follows links: a link whose target is gone would
    // count as nothing there and stay behind. The link is removed, its target is kept.
    if (fi.isSymLink())
        return QFile::remove(p);
    if (!fi.isFile())
        return true; // nothing there, or a folder: not ours to remove
    return QFile::remove(p);
}

// Returns true only when the folder is gone at the end; one that was never there counts as
// removed.
bool removeDirRecursively(const QString &path)
{
    // An empty path would make QDir stand for the current folder, whose contents would then be
    // deleted.
    if (path.isEmpty())
        return false;
    const QString p = normalisedPath(path);
    const QFileInfo self(p);
    // exists() follows links and reports a dangling one as missing; the second test keeps such a
    // link from counting as already removed.
    if (!self.exists() && !self.isSymLink())
        return true;
    QDir dir(p);
    // Hidden and system entries are left alone (and so keep their folder).
    const QFileInfoList entries =
        dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QFileInfo &e : entries) {
        // A link is removed as a link; following it would delete outside the tree.
        if (e.isSymLink() || !e.isDir())
            QFile::remove(e.absoluteFilePath());
        else
            removeDirRecursively(e.absoluteFilePath());
    }
    // The results of the removals above need no collecting: rmdir fails on a folder that is not
    // empty, so anything left over gives false here and in each folder above.
    return dir.rmdir(p);
}

// The usual folder is checked anew on each call, so the result can change within one process if
// that folder stops passing the check.
QString userWorkFolder()
{
    const QString base = QDir::tempPath();
    const QString wanted = base + QStringLiteral("/Tolvex-") + QString::number(::getuid());
    if (makePrivateFolder(QFile::encodeName(wanted)))
        return wanted + QLatin1Char('/');

    // Someone else holds the name (or it is a link): use a fresh private folder, the
    // same one for the rest of this process.
    static QMutex mutex;
    // Both strings are read and written only under the mutex. The base is kept beside the folder
    // so that a changed temporary location is noticed.
    static QString fallbackBase;
    static QString fallback;
    QMutexLocker lock(&mutex);
    // The earlier fallback is used again only while the temporary location is the same and the
    // folder still passes the check; otherwise a new one is made.
    if (fallbackBase != base || fallback.isEmpty() ||
        !isPrivateFolder(QFile::encodeName(fallback))) {
        // mkdtemp writes the chosen letters over the six X in place and creates the folder with
        // mode 0700, so it needs a writable buffer, and the name has to be read back from it.
        QByteArray tmpl = QFile::encodeName(wanted + QStringLiteral("-XXXXXX"));
        if (::mkdtemp(tmpl.data())) {
            fallback = QFile::decodeName(tmpl);
            fallbackBase = base;
            SPDLOG_WARN("work folder {} is not private to this user; using {}",
                        wanted.toStdString(), fallback.toStdString());
        } else {
            SPDLOG_ERROR("cannot create a private work folder under {}", base.toStdString());
            return wanted + QLatin1Char('/');
        }
    }
    return fallback + QLatin1Char('/');
}

// For user 1000 and process 4321 under /tmp this gives "/tmp/Tolvex-1000/4321/". The user's folder
// has to come first, because mkdir creates a single level only.
QString workFolder()
{
    const QString folder = userWorkFolder() + QString::number(QCoreApplication::applicationPid());
    makePrivateFolder(QFile::encodeName(folder));
    return folder + QLatin1Char('/');
}

// Asking workFolder for the path creates the folder if it was not there yet; it is then removed
// again at once.
bool removeWorkFolder()
{
    return removeDirRecursively(workFolder());
}

// Each turn goes on where the last write stopped: of 10 bytes with 6 taken, the next call offers 4
// from offset 6. Empty data succeeds without a write.
bool writeFully(QFileDevice &file, const QByteArray &data)
{
    qint64 done = 0;
    while (done < data.size()) {
        const qint64 n = file.write(data.constData() + done, data.size() - done);
        // Zero is treated as a failure like -1, since a device that takes nothing would keep the
        // loop running forever.
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

int removeAbandonedWorkFolders()
{
    const QString user = userWorkFolder();
    const qint64 self = QCoreApplication::applicationPid();
    int removed = 0;
    const QFileInfoList entries = QDir(user).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QFileInfo &e : entries) {
        // Only "<pid>" folders we own, of a process that has gone.
        bool numeric = false;
        const qint64 pid = e.fileName().toLongLong(&numeric);
        // The name must be the plain form of the number: "007" reads as 7 but is not "7" and is
        // skipped. The upper limit keeps the cast to pid_t below from turning a large number into
        // another process's id.
        if (!numeric || pid <= 0 || pid == self || pid > std::numeric_limits<pid_t>::max() ||
            e.fileName() != QString::number(pid) || e.isSymLink() || e.ownerId() != ::getuid())
            continue;
        // Signal 0 delivers nothing and only asks whether the process exists. ESRCH alone proves
        // that it has gone; EPERM means it runs under another user. A number since taken by a new
        // process keeps its folder for now.
        if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH)
            continue;
        // Only complete removals are counted; a folder that keeps a hidden entry remains and may
        // be tried again at a later call.
        if (removeDirRecursively(e.absoluteFilePath())) {
            ++removed;
            SPDLOG_INFO("removed the work folder {} of an ended process",
                        e.fileName().toStdString());
        }
    }
    return removed;
}

QString randomString(int count)
{
    static const QString alphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
    QString out;
    if (count <= 0)
        return out;
    out.reserve(count);
    // The bound of 36 in the loop is the length of the alphabet, giving places 0 to 35; the two
    // have to change together.
    QRandomGenerator *gen = QRandomGenerator::global();
    for (int i = 0; i < count; ++i)
        out.append(alphabet.at(static_cast<int>(gen->bounded(36u))));
    return out;
}

namespace {

// The name an operand token gives: a symbol's before its address, a quoted text whole.
QString operandName(const QString &token, QString *address = nullptr)
{
    // Only the first colon counts, and a quoted text is not searched, as a colon inside it is part
    // of the text. "lamp:Y0" gives the name "lamp" and the address "Y0".
    const int colon =
        token.startsWith(QLatin1Char('"')) ? -1 : int(token.indexOf(QLatin1Char(':')));
    // The address is also reset when there is no colon, so the caller never sees a value left from
    // before.
    if (address)
        *address = colon < 0 ? QString() : token.mid(colon + 1);
    return colon < 0 ? token : token.left(colon);
}

bool isCommentLine(const QString &line)
{
    return line.trimmed().startsWith(QLatin1String("//"));
}

} // namespace

bool OperandRename::covers(const QString &mnemonic, int i) const
{
    if (!programName)
        return true;
    return i == 0 && (mnemonic.compare(QLatin1String("CALL"), Qt::CaseInsensitive) == 0 ||
                      mnemonic.compare(QLatin1String("CALLP"), Qt::CaseInsensitive) == 0 ||
                      mnemonic.compare(QLatin1String("FB_CALL"), Qt::CaseInsensitive) == 0);
}

namespace {

// The operand text after the rename, or a null string when it does not name the old name.
QString renamedOperand(const QString &operand, const OperandRename &rename)
{
    // A null result can stand for "no match" because both callers first turn away a rename with an
    // empty new text, so a real result is never null.
    QString address;
    if (operandName(operand, &address).compare(rename.oldText, Qt::CaseInsensitive) != 0)
        return QString();
    // Renaming "lamp" to "light" turns "lamp:Y0" into "light:Y0". Renaming it to "Y0" gives plain
    // "Y0", not "Y0:Y0".
    return address.isEmpty() || rename.newText.compare(address, Qt::CaseInsensitive) == 0
               ? rename.newText
               : rename.newText + QLatin1Char(':') + address;
}

} // namespace

bool renameOperandList(const QString &mnemonic, QStringList &operands, const OperandRename &rename)
{
    // isNoop compares with letter case, while operands are matched without it, so "lamp" to "Lamp"
    // is carried out as a real rename.
    if (rename.isNoop())
        return false;
    bool hit = false;
    for (int i = 0; i < operands.size(); ++i) {
        if (!rename.covers(mnemonic, i))
            continue;
        const QString renamed = renamedOperand(operands.at(i), rename);
        if (renamed.isNull())
            continue;
        operands[i] = renamed;
        hit = true;
    }
    return hit;
}

bool renameOperandInLine(QString &line, const OperandRename &rename)
{
    // The plain text search is a cheap way out for lines that cannot hold the old name; it may let
    // others through, which the word comparison below then sorts out.
    if (rename.isNoop() || !line.contains(rename.oldText, Qt::CaseInsensitive) ||
        isCommentLine(line))
        return false;
    // The words of the line where they stand; a "//" outside quotes starts its comment.
    struct Word
    {
        int at;
        int size;
    };
    // Places and sizes are kept instead of tokens because splitInstructionLine would lose the
    // original spacing, which has to survive the rename.
    QVector<Word> words;
    const int n = int(line.size());
    for (int i = 0; i < n;) {
        if (line.at(i).isSpace()) {
            ++i;
            continue;
        }
        if (line.midRef(i, 2) == QLatin1String("//"))
            break;
        const int start = i;
        bool quoted = false;
        // Blanks and "//" inside quotes belong to the word; an unpaired quote therefore runs to
        // the end of the line. Outside quotes "//" ends a word even without a blank before it:
        // "X1//note" gives the word "X1".
        while (i < n && (quoted || !line.at(i).isSpace())) {
            if (!quoted && line.midRef(i, 2) == QLatin1String("//"))
                break;
            if (line.at(i) == QLatin1Char('"'))
                quoted = !quoted;
            ++i;
        }
        words.append({start, i - start});
        if (i < n && line.midRef(i, 2) == QLatin1String("//"))
            break;
    }
    // A mnemonic alone has no operand to rename.
    if (words.size() < 2)
        return false;
    const QString mnemonic = line.mid(words.first().at, words.first().size);
    bool hit = false;
    // From the last word back, so that the places of the earlier ones hold.
    for (int k = int(words.size()) - 1; k >= 1; --k) {
        // Word 0 is the mnemonic, so word k is operand k - 1, the numbering covers expects.
        if (!rename.covers(mnemonic, k - 1))
            continue;
        const QString renamed = renamedOperand(line.mid(words[k].at, words[k].size), rename);
        if (renamed.isNull())
            continue;
        // With "lamp" to "light", "LD  lamp:Y0 // lamp" becomes "LD  light:Y0 // lamp": the word
        // at 4 with length 7 is replaced, while both blanks and the comment stay.
        line.replace(words[k].at, words[k].size, renamed);
        hit = true;
    }
    return hit;
}

bool renameOperandInLine(QString &line, const QString &oldText, const QString &newText)
{
    return renameOperandInLine(line, OperandRename{oldText, newText, false});
}

QString operandUseInLine(const QString &line, const QString &text)
{
    if (text.isEmpty() || !line.contains(text, Qt::CaseInsensitive) || isCommentLine(line))
        return QString();
    QStringList tokens;
    splitInstructionLine(line, tokens);
    bool used = false;
    // Starts behind the mnemonic, which is never a use. Each operand loses its address even before
    // a match is known, since the joined result shows them all: "OUT  lamp:Y0" asked for "lamp"
    // gives "OUT lamp", asked for "Y0" gives nothing.
    for (int k = 1; k < tokens.size(); ++k) {
        tokens[k] = operandName(tokens.at(k));
        used = used || tokens.at(k).compare(text, Qt::CaseInsensitive) == 0;
    }
    return used ? tokens.join(QLatin1Char(' ')) : QString();
}

// Splits the simplified line at blanks first, then repairs the quoted texts this broke apart. A
// blank line gives one empty token, not an empty list.
bool splitInstructionLine(const QString &line, QStringList &tokens)
{
    const QChar quote(QLatin1Char('"'));
    const QChar blank(QLatin1Char(' '));
    const QString simple = line.simplified();
    tokens = simple.split(blank, Qt::KeepEmptyParts);
    if (!simple.contains(quote))
        return true;

    // Two positions move in step, one in the simplified line and one in the input. Both lines hold
    // the same quotes in the same order, so each pair found in one has its partner in the other.
    int simplePos = 0;
    int inputPos = 0;
    for (;;) {
        const int open = simple.indexOf(quote, simplePos);
        if (open < 0)
            return true;
        const int close = simple.indexOf(quote, open + 1);
        if (close < 0)
            return false;
        simplePos = close + 1;
        if (close != simple.size() - 1 && simple.at(close + 1) != blank)
            return false;

        // The same quoted text in the input line, with its original spacing.
        const int inOpen = line.indexOf(quote, inputPos);
        const int inClose = inOpen < 0 ? -1 : line.indexOf(quote, inOpen + 1);
        if (inClose < 0)
            return false; // cannot happen: simplifying keeps every quote
        inputPos = inClose + 1;
        const QString quoted = line.mid(inOpen, inClose - inOpen + 1);

        // A quoted text without a blank was not split and is already a single token.
        if (!simple.mid(open, close - open + 1).contains(blank))
            continue;
        // Step 2 split the quoted text: join its pieces back into one token.
        int i = 0;
        for (; i < tokens.size(); ++i) {
            // Looks for the first piece of a split text: it opens with a quote but does not close.
            // A lone quote, as left by a text starting with a blank, does both and is caught by
            // its size. Texts joined earlier begin and end with a quote and are passed over.
            const QString &t = tokens.at(i);
            if (t.startsWith(quote) && (!t.endsWith(quote) || t.size() == 1))
                break;
        }
        if (i >= tokens.size())
            continue;
        // The first and the middle pieces go, and the piece with the closing quote is overwritten.
        // With two blanks between a and b, MOV "a  b" D0 is split into four tokens; the piece at 1
        // is removed, and the next takes the whole text with both blanks.
        tokens.removeAt(i);
        while (i < tokens.size() && !tokens.at(i).endsWith(quote))
            tokens.removeAt(i);
        if (i < tokens.size())
            tokens[i] = quoted;
    }
}

namespace {

// A blank parts tokens; a colon parts a symbol from its address in the shown form
// "lamp:Y0", where either is found on its own.
bool isTokenEdge(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char(':');
}

bool atTokenEdges(const QString &line, int at, int length)
{
    // The start and the end of the line count as edges; testing for them first also keeps at()
    // within the line.
    return (at == 0 || isTokenEdge(line.at(at - 1))) &&
           (at + length >= line.size() || isTokenEdge(line.at(at + length)));
}

bool matchesAnywhere(const QString &line, bool wholeTokens)
{
    return !wholeTokens || line.startsWith(QLatin1String("//"));
}

} // namespace

int indexOfInstructionText(const QString &normalizedLine, const QString &text, int from,
                           Qt::CaseSensitivity cs, bool wholeTokens)
{
    // An empty text would be found at every place, and replaceInstructionText would never move
    // forward.
    if (text.isEmpty())
        return -1;
    const bool anywhere = matchesAnywhere(normalizedLine, wholeTokens);
    // After a rejected hit the search moves on by one character. For "X1" in "LD X10 X1" the hit
    // at 3 is refused because "0" follows, and the one at 7 is returned.
    for (int q = normalizedLine.indexOf(text, from, cs); q >= 0;
         q = normalizedLine.indexOf(text, q + 1, cs))
        if (anywhere || atTokenEdges(normalizedLine, q, text.size()))
            return q;
    return -1;
}

int lastIndexOfInstructionText(const QString &normalizedLine, const QString &text, int from,
                               Qt::CaseSensitivity cs, bool wholeTokens)
{
    if (text.isEmpty())
        return -1;
    const bool anywhere = matchesAnywhere(normalizedLine, wholeTokens);
    // At 0 the search has to end here: going on with -1 would mean the end of the line to
    // lastIndexOf, and the loop would start over.
    for (int q = normalizedLine.lastIndexOf(text, from, cs); q >= 0;
         q = q > 0 ? normalizedLine.lastIndexOf(text, q - 1, cs) : -1)
        if (anywhere || atTokenEdges(normalizedLine, q, text.size()))
            return q;
    return -1;
}

QString replaceInstructionText(const QString &normalizedLine, const QString &text,
                               const QString &replacement, Qt::CaseSensitivity cs, bool wholeTokens)
{
    // The result is built apart from the line, so a replacement that contains the text is not
    // searched again, and the edges are judged on the original line. X1 to X2 in "LD X1 X10" gives
    // "LD X2 X10".
    QString result;
    int from = 0;
    for (int q = indexOfInstructionText(normalizedLine, text, 0, cs, wholeTokens); q >= 0;
         q = indexOfInstructionText(normalizedLine, text, from, cs, wholeTokens)) {
        result += normalizedLine.mid(from, q - from) + replacement;
        from = q + text.size();
    }
    return result + normalizedLine.mid(from);
}

void tabifyLine(QString &line)
{
    // An unpaired quote leaves all blanks after it as they are.
    bool inQuotes = false;
    for (int i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (c == QLatin1Char('"'))
            inQuotes = !inQuotes;
        else if (c == QLatin1Char(' ') && !inQuotes)
            line[i] = QLatin1Char('\t');
    }
}

// An operand that does not begin with P also gives true. "P12" leaves "12", a number, and gives
// false; "PUMP" leaves "UMP" and gives true.
bool checkPointerLabel(const QString &operand)
{
    if (!operand.startsWith(QLatin1Char('P'), Qt::CaseInsensitive))
        return true;
    QString text = operand;
    const auto isIndexLetter = [](QChar c) {
        const QChar u = c.toUpper();
        return u == QLatin1Char('V') || u == QLatin1Char('Z');
    };
    if (text.contains(QLatin1Char('V'), Qt::CaseInsensitive) ||
        text.contains(QLatin1Char('Z'), Qt::CaseInsensitive)) {
        if (text.size() <= 2)
            return true;
        // An index suffix is exactly one letter and one digit at the end: "P12V3" is cut to "P12"
        // and is a pointer number, while "P12V" and "P12V10" count as labels.
        if (!isIndexLetter(text.at(text.size() - 2)))
            return true;
        const QChar last = text.at(text.size() - 1);
        if (last < QLatin1Char('0') || last > QLatin1Char('9'))
            return true;
        text.chop(2);
    }
    bool ok = false;
    text.mid(1).trimmed().toInt(&ok, 10);
    return !ok;
}

QString removeWhitespace(const QString &text)
{
    // simplified() turns each run of white space, tabs and line ends included, into one blank, so
    // removing blanks is enough afterwards.
    QString s = text.simplified();
    s.remove(QLatin1Char(' '));
    return s;
}

void serialPortNames(QStringList &ports)
{
    const QList<QSerialPortInfo> infos = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo &info : infos)
        ports.append(info.portName());
}

bool serialPortAt(int index, QString &name)
{
    // The ports are listed afresh on each call, so an index taken from an earlier list may name
    // another port once a device has been plugged in or removed. On false, name keeps its value.
    const QList<QSerialPortInfo> infos = QSerialPortInfo::availablePorts();
    if (index < 0 || index >= infos.size())
        return false;
    name = infos.at(index).portName();
    return true;
}
