/*
 * Reads and writes a CAM table as a stream: a header, the title, the table id, a property text,
 * then two counted lists of lines, the key nodes and the tappets. Writing takes the texts from the
 * model, and reading takes them back in the same order. The reader makes its checks before it
 * touches the model, so a refused file leaves the model as it was. Results carry a status and, for
 * a refusal, a message.
 */
#include "camfile.h"

#include "cammodel.h"
#include "elementfile.h"
#include "safefile.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QFile>

// The translation context of the file's messages.
class CamFile
{
    Q_DECLARE_TR_FUNCTIONS(CamFile)
};

namespace cam {

namespace {

// The smallest a QString takes in the stream: its length field.
constexpr qint64 kSmallestText = 4;

FileResult refused(const QString &why)
{
    return {FileStatus::Refused, why};
}

FileResult damaged()
{
    return refused(CamFile::tr("The CAM table file is damaged: it ends early."));
}

// A count the rest of the stream can hold.
bool readCount(QDataStream &in, qint32 &count)
{
    in >> count;
    // Checked before readLines() reserves memory: with 40 bytes left at most 10 texts can follow,
    // so a damaged count of 11 is refused.
    return in.status() == QDataStream::Ok && count >= 0 &&
           count <= in.device()->bytesAvailable() / kSmallestText;
}

bool readLines(QDataStream &in, QStringList &lines)
{
    qint32 count = 0;
    if (!readCount(in, count))
        return false;
    lines.reserve(count);
    for (qint32 i = 0; i < count; ++i) {
        QString line;
        in >> line;
        if (in.status() != QDataStream::Ok)
            return false;
        lines << line;
    }
    return true;
}

// The key node lines the reader takes: those before the first line of another shape.
int keyNodeCount(const QStringList &lines)
{
    int n = 0;
    // Five commas make six fields; what the fields hold is not looked at here.
    while (n < lines.size() && lines.at(n).count(QLatin1Char(',')) == 5)
        ++n;
    return n;
}

void writePayload(QDataStream &out, const QString &title, const CamModel &model)
{
    out.setVersion(kStreamVersion);
    QStringList nodes, tappets;
    model.keyNodeTexts(nodes);
    model.tappetTexts(tappets);
    // The counts go out as qint32, the type readCount() takes in; another width would shift all
    // that follows.
    out << title << qint32(model.camTableId) << model.propertyText() << qint32(nodes.size());
    for (const QString &l : qAsConst(nodes))
        out << l;
    out << qint32(tappets.size());
    for (const QString &l : qAsConst(tappets))
        out << l;
}

} // namespace

// The title becomes part of a path, so separators and control characters are refused, and so is
// ".." at any place, even in a name like "a..b".
bool isSafeTableName(const QString &title)
{
    if (title.isEmpty() || title.contains(QLatin1Char('/')) || title.contains(QLatin1Char('\\')) ||
        title.contains(QLatin1String("..")))
        return false;
    for (const QChar c : title)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return false;
    return true;
}

// An empty path stands for a refused title; readCamFile() and writeCamFile() turn it into an
// error.
QString camFilePath(const QString &folder, const QString &title)
{
    return isSafeTableName(title) ? folder + QLatin1Char('/') + title + QLatin1String(".cam")
                                  : QString();
}

FileResult readCamBytes(const QByteArray &bytes, const QString &title, CamModel &model)
{
    elementfile::Reader reader;
    const elementfile::Reader::Result header =
        reader.openBytes(bytes, elementfile::Kind::CamTable, QString(), QString(), {true, true});
    if (header == elementfile::Reader::BadMagic)
        return refused(CamFile::tr("The file is not a CAM table file."));
    if (header != elementfile::Reader::Ok)
        return damaged();
    // The comparison is exact, case included, so a file copied or renamed to another table's name
    // is refused.
    if (reader.firstField() != title)
        return refused(CamFile::tr("The file holds the CAM table %1, not %2.")
                           .arg(reader.firstField(), title));
    QDataStream &in = reader.stream();
    // This must be the version writePayload() sets, since the layout of values in a QDataStream
    // depends on it.
    in.setVersion(kStreamVersion);
    qint32 id = 0;
    QString property;
    in >> id >> property;
    QStringList nodes, tappets;
    if (in.status() != QDataStream::Ok || !readLines(in, nodes) || !readLines(in, tappets))
        return damaged();
    const int segments = keyNodeCount(nodes);
    if (segments == 0)
        return refused(CamFile::tr("The CAM table file holds no key node."));
    // Our writer writes whole lines only: one of another shape is damage, and taking the
    // lines around it would save the table without what it lost.
    if (segments < nodes.size())
        return refused(CamFile::tr("The CAM table file is damaged: key node line %1 is not a "
                                   "key node (\"%2\").")
                           .arg(segments + 1)
                           .arg(nodes.at(segments)));
    // Three commas make the four fields of a tappet. An empty tappet list passes, unlike an empty
    // list of key nodes.
    for (int i = 0; i < tappets.size(); ++i)
        if (tappets.at(i).count(QLatin1Char(',')) != 3)
            return refused(CamFile::tr("The CAM table file is damaged: tappet line %1 is not a "
                                       "tappet (\"%2\").")
                               .arg(i + 1)
                               .arg(tappets.at(i)));
    if (segments > kMaxSegments)
        return refused(CamFile::tr("The CAM table file holds %1 segments; a CAM table takes at "
                                   "most %2.")
                           .arg(segments)
                           .arg(kMaxSegments));
    model.camTableId = id;
    model.setPropertyText(property);
    model.setKeyNodeTexts(nodes);
    model.setTappetTexts(tappets);
    return {FileStatus::Ok, QString()};
}

FileResult readCamFile(const QString &path, const QString &title, CamModel &model)
{
    if (path.isEmpty())
        return refused(CamFile::tr("The name %1 cannot be a file name.").arg(title));
    QFile file(path);
    // A file that is not there gets its own status and no message, so the caller can tell it from
    // one that cannot be read.
    if (!file.exists())
        return {FileStatus::Missing, QString()};
    if (!file.open(QIODevice::ReadOnly))
        return refused(CamFile::tr("Cannot open %1: %2").arg(path, file.errorString()));
    const QByteArray bytes = file.readAll();
    // readAll() has no failure result of its own: without this check, the bytes read before an
    // error would be taken for a file that ends early.
    if (file.error() != QFileDevice::NoError)
        return refused(CamFile::tr("Cannot read %1: %2").arg(path, file.errorString()));
    FileResult result = readCamBytes(bytes, title, model);
    // readCamBytes() knows no path, so it is put before the message here; the open and read errors
    // above already name it.
    if (result.status == FileStatus::Refused)
        result.error = QStringLiteral("%1: %2").arg(path, result.error);
    return result;
}

QByteArray camFileBytes(const QString &title, const CamModel &model)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(kStreamVersion);
    elementfile::writeHeader(out, elementfile::Kind::CamTable, QString());
    writePayload(out, title, model);
    return bytes;
}

bool writeCamFile(const QString &path, const QString &title, const CamModel &model, QString *error)
{
    if (path.isEmpty()) {
        if (error)
            *error = CamFile::tr("The name %1 cannot be a file name.").arg(title);
        return false;
    }
    // The bytes are complete in memory before the writing starts.
    return tv::writeFileSafely(path, camFileBytes(title, model), error);
}

} // namespace cam
