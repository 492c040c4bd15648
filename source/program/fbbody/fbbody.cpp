/*
 * Reads and writes the stored form of a program body: title, code mode, comment, networks with
 * their cell rows, and an optional table. Files and byte arrays share one path once the header is
 * opened. Content is read into a separate Body, which replaces the caller's only after the last
 * check. The stream carries no field names, so the writing and reading functions must keep the
 * same order and types. Other functions sort program names into kinds and check titles.
 */
#include "fbbody.h"

#include "elementfile.h"
#include "listtoladder.h"

#include <QDataStream>
#include <QFileInfo>
#include <QIODevice>

namespace fbbody {

const char *const kNameSuffix = "####FunctionBlock###";
const char *const kTitleMarker = "(#title#)";
const char *const kTableMarker = "*****ParameterStart";

// The order of the tests matters: "Extension_INT_1" is an extension program, because the prefix is
// tested before "INT_", which may stand anywhere in the name.
int kindOfCopy(const QString &name)
{
    if (name == QLatin1String("MAIN"))
        return MainProgram;
    if (name.startsWith(QLatin1String("Extension_")))
        return ExtensionProgram;
    if (name.contains(QLatin1String("INT_")))
        return InterruptProgram;
    return Subroutine;
}

// Changes the name: a function block suffix is cut off, and it decides the kind whatever was
// requested. Of the requested kinds only FunctionBlock has an effect; otherwise the name decides.
int kindOf(QString &name, int requested)
{
    const QLatin1String suffix(kNameSuffix);
    if (name.endsWith(suffix)) {
        name.chop(suffix.size());
        return FunctionBlock;
    }
    if (requested == FunctionBlock)
        return FunctionBlock;
    return kindOfCopy(name);
}

namespace {

// Splits the texts field at its first marker: note before, title after.
void splitTexts(const QString &texts, QString &note, QString &title)
{
    const int at = texts.indexOf(QLatin1String(kTitleMarker));
    // Without a marker the whole text is the note.
    if (at < 0) {
        note = texts;
        title.clear();
        return;
    }
    note = texts.left(at);
    // For "a(#title#)b" the marker is found at 1 and is 9 characters long, so the title starts at
    // 10.
    title = texts.mid(at + int(qstrlen(kTitleMarker)));
}

codeAreaCells *emptyRow()
{
    return codeAreaGridKind::newRow();
}

} // namespace

Network::Network()
    : grid(std::make_unique<CodeAreaModel>())
{
    // A new network starts with one empty row, which the model takes over.
    grid->adoptRows({emptyRow()});
}

// While note and title still equal what was read, the original text is returned. A text stored
// without a marker is thus written back unchanged instead of gaining one.
QString Network::storedTexts() const
{
    if (m_hasReadTexts) {
        QString n, t;
        splitTexts(m_readTexts, n, t);
        if (n == note && t == title)
            return m_readTexts;
    }
    return note + QLatin1String(kTitleMarker) + title;
}

void Network::setStoredTexts(const QString &texts)
{
    m_readTexts = texts;
    m_hasReadTexts = true;
    splitTexts(texts, note, title);
}

// Networks are numbered from 1: a count of 3 gives 1, 2 and 3, and a count of 0 or less leaves
// none.
void Body::resetToDefault(int count)
{
    networks.clear();
    comment.clear();
    for (int i = 0; i < count; ++i) {
        auto n = std::make_unique<Network>();
        n->number = i + 1;
        networks.push_back(std::move(n));
    }
}

// Accepts a title only if it can stand as a single path component: not empty, no separator of
// either kind, no null character and neither "." nor "..".
bool isSafeTitle(const QString &title)
{
    return !title.isEmpty() && !title.contains(QLatin1Char('/')) &&
           !title.contains(QLatin1Char('\\')) && title != QLatin1String(".") &&
           title != QLatin1String("..") && !title.contains(QChar(0));
}

namespace {

// A count read from the stream: within its limit and within what the bytes left could
// hold (every item takes at least minBytes).
bool countFits(QDataStream &in, qint32 count, qint32 limit, int minBytes)
{
    if (in.status() != QDataStream::Ok || count < 0 || count > limit)
        return false;
    const QIODevice *dev = in.device();
    // The product is formed in 64 bits, since 200 million items of 21 bytes would already overflow
    // 32. A stream without a device is refused.
    return dev && qint64(count) * minBytes <= dev->bytesAvailable();
}

ReadOutcome refused(const QString &reason)
{
    ReadOutcome o;
    o.result = ReadOutcome::Refused;
    o.reason = reason;
    return o;
}

QString damaged()
{
    return QCoreApplication::translate("fbbody", "The file is damaged.");
}

// Takes the result of opening the header and turns each failure into a refusal with its reason.
// The caller's body stays untouched unless the outcome is Ok.
ReadOutcome readAfterHeader(elementfile::Reader &reader, elementfile::Reader::Result header,
                            const QString &title, const QString &fileVersion, Body &body)
{
    using R = elementfile::Reader;
    switch (header) {
    case R::Ok: break;
    case R::CannotOpen:
        return refused(QCoreApplication::translate("fbbody", "The file cannot be read."));
    case R::NotDecodable:
    case R::BadMagic:
        return refused(QCoreApplication::translate("fbbody", "The file is not a program file."));
    case R::WrongPassword:
        return refused(QCoreApplication::translate(
            "fbbody", "The file belongs to a project with another password."));
    case R::Damaged: return refused(damaged());
    }
    // The title stored in the file must match the one asked for, so the content of another program
    // is not loaded under this name.
    if (reader.firstField() != title)
        return refused(
            QCoreApplication::translate("fbbody", "The file belongs to the program \"%1\".")
                .arg(reader.firstField()));

    QDataStream &in = reader.stream();
    Body read;
    qint32 count = 0;
    in >> read.codeMode >> read.comment >> count;
    if (in.status() != QDataStream::Ok || (read.codeMode != 0 && read.codeMode != 1))
        return refused(damaged());
    // A network record takes at least 21 bytes: four int32 fields, a bool and two
    // QString lengths.
    if (!countFits(in, count, kMaxNetworks, 21))
        return refused(damaged());
    // The count has passed its check, so this reserve stays within bounds. The 21 bytes are 4 each
    // for number, height and row count, 1 for the folded flag and 4 for each string length: 12 + 1
    // + 8.
    read.networks.reserve(size_t(count));
    for (qint32 i = 0; i < count; ++i) {
        auto n = std::make_unique<Network>();
        in >> n->number;
        if (in.status() != QDataStream::Ok || !readNetworkRecord(in, *n, fileVersion))
            return refused(damaged());
        read.networks.push_back(std::move(n));
    }
    // The table section is optional: a file may end after its networks.
    if (in.device() && !in.atEnd()) {
        QString marker;
        in >> marker;
        if (in.status() != QDataStream::Ok)
            return refused(damaged());
        if (marker.startsWith(QLatin1String(kTableMarker))) {
            qint32 cells = 0;
            in >> cells;
            // Each cell is a QString, which takes at least the 4 bytes of its length.
            if (!countFits(in, cells, kMaxTableCells, 4))
                return refused(damaged());
            for (qint32 i = 0; i < cells; ++i) {
                QString cell;
                in >> cell;
                read.tableCells << cell;
            }
            // One check after the loop is enough: the loop is bounded by the checked count, and
            // cells from a failed read are discarded with the local body.
            if (in.status() != QDataStream::Ok)
                return refused(damaged());
        }
    }
    // Asked after the last field; if it fails, even content that was read completely is refused.
    if (reader.finish() != R::Ok)
        return refused(QCoreApplication::translate("fbbody", "The file is not a program file."));
    body = std::move(read);
    ReadOutcome o;
    o.result = ReadOutcome::Ok;
    return o;
}

} // namespace

// The network's number is not part of the record: writeContent() writes it just before. The row
// count precedes the rows because readNetworkRecord() needs it to know how many follow.
void writeNetworkRecord(QDataStream &out, const Network &n)
{
    out << n.folded << n.storedTexts() << n.height << n.text << qint32(n.grid->rowCount());
    for (const codeAreaCells *row : n.grid->rows())
        codeAreaRow::write(*row, out);
}

// On false the network is unchanged and the stream status is no longer Ok. Where the data was
// rejected although the stream itself had no error, the status is set here, so callers that look
// only at the stream notice it too.
bool readNetworkRecord(QDataStream &in, Network &network, const QString &fileVersion)
{
    bool folded = false;
    QString texts, text;
    qint32 height = 0, rows = 0;
    in >> folded >> texts >> height >> text >> rows;
    if (!countFits(in, rows, kMaxRows, 4)) {
        if (in.status() == QDataStream::Ok)
            in.setStatus(QDataStream::ReadCorruptData);
        return false;
    }
    // Rows are read aside and taken only when the whole record was read.
    QList<codeAreaCells *> grid;
    bool ok = true;
    for (qint32 r = 0; r < rows && ok; ++r) {
        codeAreaCells *row = codeAreaGridKind::newRow();
        // The row joins the list before it is read, so a row that fails is cleaned up with the
        // others.
        grid << row;
        ok = codeAreaRow::read(*row, in, fileVersion) && in.status() == QDataStream::Ok;
    }
    if (!ok) {
        // The temporary model takes over the rows read so far and frees them when it goes out of
        // scope.
        CodeAreaModel discarded;
        discarded.adoptRows(grid);
        if (in.status() == QDataStream::Ok)
            in.setStatus(QDataStream::ReadCorruptData);
        return false;
    }
    network.folded = folded;
    network.setStoredTexts(texts);
    network.height = height;
    network.text = text;
    network.grid->adoptRows(grid);
    return true;
}

// A missing file gives a default outcome without a reason text, unlike a file that exists but is
// refused.
ReadOutcome readFile(const QString &path, const QString &title, const QString &password,
                     const QString &fileVersion, Body &body)
{
    if (!QFileInfo::exists(path))
        return ReadOutcome{};
    elementfile::Reader reader;
    const auto header =
        reader.open(path, elementfile::Kind::FunctionBlockProgram, password, fileVersion);
    return readAfterHeader(reader, header, title, fileVersion, body);
}

ReadOutcome readBytes(const QByteArray &stored, const QString &title, const QString &password,
                      const QString &fileVersion, Body &body)
{
    elementfile::Reader reader;
    const auto kind = elementfile::Kind::FunctionBlockProgram;
    const elementfile::KindInfo info = elementfile::kindInfo(kind);
    // Which magics are accepted follows from the kind, instead of being fixed here.
    const auto header = reader.openBytes(stored, kind, password, fileVersion,
                                         {info.acceptsCurrentMagic, info.acceptsOldMagic});
    return readAfterHeader(reader, header, title, fileVersion, body);
}

// A given record function replaces writeNetworkRecord() for each index. The number is already
// written by then, so it must write only the fields that readNetworkRecord() expects, in that
// order.
void writeContent(QDataStream &out, const QString &title, const Body &body, bool withTable,
                  const RecordWriter &record)
{
    out << title << body.codeMode << body.comment << qint32(body.networks.size());
    for (size_t i = 0; i < body.networks.size(); ++i) {
        out << body.networks[i]->number;
        if (record)
            record(out, i);
        else
            writeNetworkRecord(out, *body.networks[i]);
    }
    // Without the table the content ends after the networks, which the reader accepts.
    if (withTable) {
        out << QString::fromLatin1(kTableMarker) << qint32(body.tableCells.size());
        for (const QString &cell : body.tableCells)
            out << cell;
    }
}

bool writeFile(const QString &path, const QString &title, const QString &password, const Body &body,
               bool withTable, QString *error, const RecordWriter &record)
{
    return elementfile::writeFile(
        path, elementfile::Kind::FunctionBlockProgram, password,
        [&](QDataStream &out) { writeContent(out, title, body, withTable, record); }, error);
}

} // namespace fbbody
