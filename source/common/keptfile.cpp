/*
 * Keeps the bytes of a file that could not be taken in when its project was opened, so that a
 * later save does not overwrite it unnoticed. keep() or keepBytes() stores path, reason and
 * content; save() then asks mayReplace() whether the shown content may go out, and otherwise puts
 * the kept bytes back through writeKept(). The keeper's flags carry the state between these calls,
 * and release() ends the keeping. The question put to the user is built from a table of phrases,
 * and a fingerprint of table rows lets two states of a table be compared.
 */
#include "keptfile.h"

#include "safefile.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QFile>
#include <QFileInfo>

namespace tv {

namespace {

struct RefusedWords
{
    RefusedKind kind;
    const char *file;  // the file, at the start of the sentence
    const char *shown; // what is shown in its place
};

// The texts are only marked for translation here; refusedFileQuestion() translates them when
// called. A phrase holds %1 only where the name belongs in the sentence.
const RefusedWords kRefusedWords[] = {
    {RefusedKind::Program, QT_TRANSLATE_NOOP("RefusedFile", "The program file of %1"),
     QT_TRANSLATE_NOOP("RefusedFile", "the program")},
    {RefusedKind::SymbolTable, QT_TRANSLATE_NOOP("RefusedFile", "The file of the symbol table %1"),
     QT_TRANSLATE_NOOP("RefusedFile", "the table")},
    {RefusedKind::MonitorTable,
     QT_TRANSLATE_NOOP("RefusedFile", "The file of the monitor table %1"),
     QT_TRANSLATE_NOOP("RefusedFile", "the table")},
    {RefusedKind::ExpansionModules,
     QT_TRANSLATE_NOOP("RefusedFile", "The file of the expansion modules"),
     QT_TRANSLATE_NOOP("RefusedFile", "the modules")},
    {RefusedKind::Board, QT_TRANSLATE_NOOP("RefusedFile", "The file of the board"),
     QT_TRANSLATE_NOOP("RefusedFile", "the board")},
    {RefusedKind::SfcBlock, QT_TRANSLATE_NOOP("RefusedFile", "The file of the SFC block %1"),
     QT_TRANSLATE_NOOP("RefusedFile", "the block")},
    {RefusedKind::DataBlock, QT_TRANSLATE_NOOP("RefusedFile", "The data block file"),
     QT_TRANSLATE_NOOP("RefusedFile", "the table")},
    {RefusedKind::MonitorList, QT_TRANSLATE_NOOP("RefusedFile", "The file of the monitor list"),
     QT_TRANSLATE_NOOP("RefusedFile", "the list")},
    {RefusedKind::CamTable, QT_TRANSLATE_NOOP("RefusedFile", "The file of the CAM table %1"),
     QT_TRANSLATE_NOOP("RefusedFile", "the table")},
    {RefusedKind::SystemParameters, QT_TRANSLATE_NOOP("RefusedFile", "The system parameter file"),
     QT_TRANSLATE_NOOP("RefusedFile", "the parameters")},
    {RefusedKind::ModuleConfig, QT_TRANSLATE_NOOP("RefusedFile", "The module configuration file"),
     QT_TRANSLATE_NOOP("RefusedFile", "the modules")},
    {RefusedKind::CommSettings, QT_TRANSLATE_NOOP("RefusedFile", "The communication settings file"),
     QT_TRANSLATE_NOOP("RefusedFile", "the settings")},
    {RefusedKind::AxisConfig, QT_TRANSLATE_NOOP("RefusedFile", "The axis configuration file"),
     QT_TRANSLATE_NOOP("RefusedFile", "the axes")},
    {RefusedKind::MotionAxes, QT_TRANSLATE_NOOP("RefusedFile", "The motion axis file %1"),
     QT_TRANSLATE_NOOP("RefusedFile", "the axes")},
};

} // namespace

// For CamTable and the name "C1" the question begins "The file of the CAM table C1 could not be
// read" and offers to save "the table" in its place. A kind without a row in the table gives an
// empty string.
QString refusedFileQuestion(RefusedKind kind, const QString &name)
{
    for (const RefusedWords &w : kRefusedWords) {
        if (w.kind != kind)
            continue;
        // The name goes in only where the translated phrase has a place for it, since arg()
        // without a placeholder prints a warning.
        QString file = QCoreApplication::translate("RefusedFile", w.file);
        if (file.contains(QLatin1String("%1")))
            file = file.arg(name);
        // Both parts go in with one arg() call, so a "%2" inside the user's name stays as typed
        // instead of being filled with the second part.
        return QCoreApplication::translate("RefusedFile",
                                           "%1 could not be read when the project was opened. "
                                           "Save %2 shown in its place? The old file will be "
                                           "replaced.")
            .arg(file, QCoreApplication::translate("RefusedFile", w.shown));
    }
    return QString();
}

// An unreadable file is still kept, with no bytes: saving over it stays guarded although there is
// nothing to write back.
void RefusedFileKeeper::keep(const QString &path, const QString &why)
{
    QFile file(path);
    const bool read = file.open(QIODevice::ReadOnly);
    keepBytes(path, read ? file.readAll() : QByteArray(), why);
    // Must follow keepBytes(), which sets m_read to true whatever happened to the file.
    m_read = read;
}

void RefusedFileKeeper::keepBytes(const QString &path, const QByteArray &bytes, const QString &why)
{
    m_path = path;
    m_reason = why;
    m_bytes = bytes;
    m_shown.clear();
    m_keeps = true;
    m_read = true;
    m_edited = false;
}

void RefusedFileKeeper::release()
{
    m_path.clear();
    m_reason.clear();
    m_bytes.clear();
    m_shown.clear();
    m_keeps = false;
    m_read = false;
    m_edited = false;
}

// True lets the caller write its own content. A kept file that was not edited is refused without
// asking, and so is an edited one when no ask function is given.
bool RefusedFileKeeper::mayReplace(const std::function<bool()> &ask)
{
    if (!m_keeps)
        return true;
    if (!m_edited || !ask || !ask())
        return false;
    // After a yes the keeping ends, so later saves go straight through without asking again.
    release();
    return true;
}

// Puts the kept bytes at path; cause may be null and is filled only on failure.
bool RefusedFileKeeper::writeKept(const QString &path, QString *cause) const
{
    // Saving onto the kept file itself needs no write, as it still holds its own content. The
    // existence test matters: if the file has since been deleted, the bytes are written out again.
    if (!m_path.isEmpty() && QFileInfo(path) == QFileInfo(m_path) && QFileInfo::exists(path))
        return true;
    // Without this test a file that could not be read would come out as an empty one, and the save
    // would count as done.
    if (!m_read) {
        if (cause)
            *cause = QStringLiteral("%1 could not be read").arg(m_path);
        return false;
    }
    return writeFileSafely(path, m_bytes, cause);
}

bool RefusedFileKeeper::save(const QString &path, const std::function<bool()> &ask,
                             const std::function<bool()> &writeContent, QString *cause)
{
    // An empty writeContent counts as a failed save.
    if (mayReplace(ask))
        return writeContent && writeContent();
    return writeKept(path, cause);
}

// The counts of rows and cells go in before the texts, so the same cells split differently give
// different bytes: one row of "a", "b" starts with 1, 2, while two rows of one cell start with 2,
// 1.
QByteArray textRowsFingerprint(const QList<QStringList> &rows)
{
    // By the texts alone: a cell emptied and a cell never filled read alike (the
    // stream would tell a null text from an empty one).
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << qint32(rows.size());
    for (const QStringList &row : rows) {
        out << qint32(row.size());
        for (const QString &cell : row)
            out << (cell.isNull() ? QString(QLatin1String("")) : cell);
    }
    return bytes;
}

} // namespace tv
