/*
 * Reads an upload result file into an UploadedProgram and compares uploaded lines with a linked
 * listing. The file is a run of keys, each followed by its data: program keys are handled here,
 * the others go to readUploadSections. In the machine-code form the words are collected first and
 * decoded after the whole file is read, since the constant pool and the notes come under keys of
 * their own. The comparing functions bring lines to one form with normalizedLine, so spacing and
 * letter case do not count.
 */
#include "uploadresult.h"

#include "machinecodedecoder.h"
#include "uploadsections.h"

#include <QDataStream>
#include <QFile>
#include <QRegularExpression>

namespace {

// Far above any controller's program with its configuration.
constexpr qint64 kMaxFileSize = 64 * 1024 * 1024;
constexpr qint32 kMaxInstructionLines = 1000000;

bool readFile(QFile &file, bool machineCode, UploadedProgram &program, QStringList &words,
              QString &pool, QString &notes, UploadSectionSink &sink)
{
    if (file.size() > kMaxFileSize)
        return false;
    QDataStream in(&file);
    while (!in.atEnd()) {
        QString key;
        in >> key;
        if (in.status() != QDataStream::Ok)
            return false;
        if (key == QLatin1String("Instruction")) {
            qint32 count = 0;
            in >> count;
            if (in.status() != QDataStream::Ok || count > kMaxInstructionLines)
                return false;
            QStringList lines;
            // The status is checked once after the loop: a read past the end only yields empty
            // lines, and the limit on count bounds how many.
            for (qint32 i = 0; i < count; ++i) {
                QString line;
                in >> line;
                lines.append(line);
            }
            if (in.status() != QDataStream::Ok)
                return false;
            (machineCode ? words : program.instructions) += lines;
        } else if (machineCode && key == QLatin1String("ConstantPoolData")) {
            in >> pool;
        } else if (machineCode && key == QLatin1String("InstructionNotes")) {
            in >> notes;
        } else if (!readUploadSections(key, in, program.config, program.annotations, sink)) {
            return false;
        }
        if (in.status() != QDataStream::Ok)
            return false;
    }
    return true;
}

// Runs of blanks and tabs become one blank, and the blank before a note goes: "LD  X0 //start"
// gives "LD X0//start".
QString normalizedLine(const QString &line)
{
    QString s = line.simplified();
    s.replace(QLatin1String(" //"), QLatin1String("//"));
    return s;
}

} // namespace

bool readUploadResult(const QString &path, bool machineCode, UploadedProgram &program,
                      UploadSectionSink &sink)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Filled apart from program, which therefore keeps its old content when the reading fails.
    UploadedProgram read;
    QStringList words;
    QString pool, notes;
    const bool ok = readFile(file, machineCode, read, words, pool, notes, sink);
    file.close();
    // A reading consumes the file, so a later request never finds an old upload.
    file.remove();
    if (!ok)
        return false;
    if (machineCode && !words.isEmpty())
        decodeMachineCode(words, read.instructions, pool, notes);
    read.machineWords = words;
    read.constantPool = pool;
    program = read;
    return true;
}

bool compareProgramListings(const QStringList &local, const QStringList &uploaded)
{
    if (local.size() != uploaded.size())
        return false;
    static const QRegularExpression tabs(QStringLiteral("\\t+"));
    for (int i = 0; i < local.size(); ++i) {
        QString mine = local.at(i);
        mine.replace(tabs, QStringLiteral(" "));
        if (normalizedLine(mine).compare(normalizedLine(uploaded.at(i)), Qt::CaseInsensitive) != 0)
            return false;
    }
    return true;
}

QStringList withoutExtensionMarkers(const QStringList &listing, QStringList *names)
{
    QStringList out;
    for (const QString &line : listing) {
        const QString word = line.trimmed();
        if (!word.startsWith(QLatin1String("Extension_"))) {
            out << line;
        } else if (names) {
            names->append(word);
        }
    }
    return out;
}

// With code lines A and B and an upload of "LD X0", A, B, "FEND", the result is "LD X0", "FEND".
// The code must stand directly before the first "FEND" and match in full; without extension code
// nothing is removed and the answer is true.
bool takeExtensionCode(QStringList &uploaded, const QStringList &listing)
{
    // The code of the extension programs, in order: from each marker up to the next one
    // or the "FEND" that closes the last.
    QStringList code;
    bool inExtension = false;
    for (const QString &line : listing) {
        const QString word = normalizedLine(line);
        if (word.startsWith(QLatin1String("Extension_"))) {
            inExtension = true;
            continue;
        }
        if (word.compare(QLatin1String("FEND"), Qt::CaseInsensitive) == 0)
            inExtension = false;
        if (inExtension)
            code << word;
    }
    int end = 0;
    // compare gives 0 on a match, so the loop stops at the first "FEND", or at the end of the list
    // if there is none.
    while (end < uploaded.size() &&
           normalizedLine(uploaded.at(end)).compare(QLatin1String("FEND"), Qt::CaseInsensitive))
        ++end;
    // With "FEND" at index 10 and 3 lines of code, the code must start at 7; a negative start
    // means the main program is shorter than the code.
    const int start = end - code.size();
    if (start < 0)
        return false;
    for (int i = 0; i < code.size(); ++i)
        if (normalizedLine(uploaded.at(start + i)).compare(code.at(i), Qt::CaseInsensitive) != 0)
            return false;
    // Erased only after every line has matched, so a refusal leaves uploaded untouched. The "FEND"
    // at end stays.
    uploaded.erase(uploaded.begin() + start, uploaded.begin() + end);
    return true;
}
