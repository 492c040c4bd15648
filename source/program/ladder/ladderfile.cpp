// Program files and program library entries of the ladder grid.
#include "ladderdata.h"

#include "appdataroot.h"
#include "elementfile.h"
#include "insmodule.h"
#include "instructionbaseclass.h"
#include "instructiondefinition.h"
#include "project.h"
#include "sevenzip.h"
#include "streamlimits.h"
#include "waitprogress.h"

#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QtEndian>

#include <memory>

namespace {

bool g_readsMayStop = false;

// Operand-count limit of one element record; no catalogue instruction comes near it.
const quint32 kMaxOperands = 256;

ladderData::ReadResult fromReader(elementfile::Reader::Result r)
{
    switch (r) {
    case elementfile::Reader::Ok: return ladderData::ReadOk;
    case elementfile::Reader::CannotOpen: return ladderData::CannotOpen;
    case elementfile::Reader::NotDecodable: return ladderData::NotDecodable;
    case elementfile::Reader::BadMagic: return ladderData::BadMagic;
    case elementfile::Reader::WrongPassword: return ladderData::WrongPassword;
    case elementfile::Reader::Damaged: return ladderData::Damaged;
    }
    return ladderData::Damaged;
}

int earlierHomeReturn(const insModule *ins, bool single)
{
    const instructionDefinition *d =
        ins ? ins->definitionByName(single ? QStringLiteral("ZRN_OLD") : QStringLiteral("DZRN_OLD"))
            : nullptr;
    return d ? d->typeCode() : (single ? 1138 : 1139);
}

QString libraryPath(const QString &name)
{
    return tv::appDataPath(QStringLiteral("ProgLib")) + QLatin1Char('/') + name +
           QStringLiteral(".plb");
}

} // namespace

ladderData::StoppableReads::StoppableReads()
    : m_outer(g_readsMayStop)
{
    g_readsMayStop = true;
}

ladderData::StoppableReads::~StoppableReads()
{
    g_readsMayStop = m_outer;
}

namespace {

// The fields of the rows as QDataStream writes them (qint32 in the stream's byte order,
// QString as its byte length and UTF-16 units, a null one as 0xffffffff), gathered in
// a buffer and handed on a large piece at a time: a program has millions of fields, and
// handing each to the device on its own cost several times what its bytes did.
class FieldBuffer
{
public:
    explicit FieldBuffer(QDataStream &out)
        : m_out(out)
        , m_little(out.byteOrder() == QDataStream::LittleEndian)
    {}
    ~FieldBuffer() { flush(); }
    FieldBuffer(const FieldBuffer &) = delete;
    FieldBuffer &operator=(const FieldBuffer &) = delete;

    void putInt(qint32 v)
    {
        if (m_used + 4 > kSize)
            flush();
        if (m_little)
            qToLittleEndian(v, m_bytes + m_used);
        else
            qToBigEndian(v, m_bytes + m_used);
        m_used += 4;
    }
    void putString(const QString &text)
    {
        if (text.isNull()) {
            putInt(qint32(0xffffffffu));
            return;
        }
        const int units = text.size();
        putInt(qint32(quint32(units) * 2));
        const ushort *u = text.utf16();
        for (int i = 0; i < units; ++i) {
            if (m_used + 2 > kSize)
                flush();
            if (m_little)
                qToLittleEndian(u[i], m_bytes + m_used);
            else
                qToBigEndian(u[i], m_bytes + m_used);
            m_used += 2;
        }
    }
    void flush()
    {
        if (m_used > 0)
            m_out.writeRawData(m_bytes, m_used);
        m_used = 0;
    }

private:
    static constexpr int kSize = 64 * 1024;
    QDataStream &m_out;
    const bool m_little;
    int m_used = 0;
    char m_bytes[kSize];
};

} // namespace

void ladderData::writeRows(QDataStream &out) const
{
    auto buffer = std::make_unique<FieldBuffer>(out);
    FieldBuffer &b = *buffer;
    b.putInt(0);
    b.putInt(qint32(m_rows.size()));
    b.putInt(qint32(ladderRow::kColumns));
    for (const ladderRow *row : m_rows) {
        b.putInt(qint32(row->kind()));
        if (row->kind() == ladderRow::Header) {
            b.putInt(qint32(row->networkNumber()));
            b.putString(row->note());
            continue;
        }
        for (int c = 0; c < ladderRow::kColumns; ++c) {
            const ladderCell *cell = row->cell(c);
            const instructionBaseClass *e = cell->element();
            const bool linkUp = cell->links() & ladderCell::LinkUp;
            if (!e && !linkUp) {
                b.putInt(0);
                continue;
            }
            b.putInt(1);
            b.putInt(linkUp ? 1 : 0);
            b.putInt(e ? 1 : 0);
            if (!e)
                continue;
            // The count says how many texts follow, so it is the number written.
            const QStringList ops = e->operands();
            b.putInt(e->typeCode());
            b.putInt(qint32(ops.size()));
            b.putString(e->definition() ? e->definition()->mnemonic() : QString());
            for (const QString &op : ops)
                b.putString(op);
        }
    }
}

ladderData::ReadResult ladderData::readRows(QDataStream &in, qint32 magic, QList<ladderRow *> &rows,
                                            int &networks)
{
    const auto damaged = [this](const QString &why) {
        m_lastError = QStringLiteral("The program file is damaged: %1").arg(why);
        return Damaged;
    };
    qint32 mode = -1;
    in >> mode;
    if (in.status() != QDataStream::Ok)
        return damaged(QStringLiteral("no code mode"));
    if (mode != 0) {
        m_lastError = QStringLiteral("The file holds an instruction list, not a ladder diagram");
        return InstructionListForm;
    }
    qint32 rowCount = 0, columnCount = 0;
    in >> rowCount >> columnCount;
    // The column count bounds nothing here: a program of network headers alone has no
    // grid row, and a grid row's columns stop at the end of the data.
    if (in.status() != QDataStream::Ok || rowCount < 0 || columnCount < 0 ||
        !streamlimits::countFits(in, quint32(rowCount), 4))
        return damaged(QStringLiteral("impossible row or column count"));
    insModule *ins = insModule::instance();
    int current = 0;
    for (qint32 r = 0; r < rowCount; ++r) {
        // A huge program shows the running work's progress; Cancel is looked at only
        // where the caller may be stopped.
        if (!g_readsMayStop) {
            tv::GuiWorkProgress::keepResponsive();
        } else if (!tv::GuiWorkProgress::stepRunning()) {
            m_lastError = QStringLiteral("The reading of the program was cancelled");
            return Cancelled;
        }
        qint32 kind = 0;
        in >> kind;
        if (in.status() != QDataStream::Ok)
            return damaged(QStringLiteral("row %1 is cut short").arg(r));
        if (kind == ladderRow::Header) {
            qint32 number = 0;
            QString note;
            in >> number >> note;
            if (in.status() != QDataStream::Ok)
                return damaged(QStringLiteral("row %1 is cut short").arg(r));
            auto *row = new ladderRow(ladderRow::Header);
            row->setNetworkNumber(number);
            row->setNote(note);
            rows << row;
            current = number;
            ++networks;
            continue;
        }
        auto *row = new ladderRow(ladderRow::Grid);
        row->setNetworkNumber(current);
        ladderRow *above = rows.size() >= 2 ? rows.at(rows.size() - 2) : nullptr;
        rows << row;
        for (qint32 c = 0; c < columnCount && in.status() == QDataStream::Ok; ++c) {
            qint32 used = 0;
            in >> used;
            if (used == 0)
                continue;
            ladderCell *cell = row->cellAt(c); // null beyond column 31: read and dropped
            qint32 linkUp = 0, hasElement = 0;
            in >> linkUp >> hasElement;
            if (linkUp == 1 && cell) {
                cell->addLinks(ladderCell::LinkUp);
                if (above)
                    above->cellAt(c)->addLinks(ladderCell::LinkDown);
            }
            if (hasElement != 1)
                continue;
            qint32 type = 0, count = 0;
            in >> type >> count;
            if (count < 0 || quint32(count) > kMaxOperands ||
                !streamlimits::countFits(in, quint32(count), 4))
                return damaged(QStringLiteral("impossible operand count at row %1").arg(r));
            if (magic == elementfile::kOldMagic) {
                QString mnemonic;
                in >> mnemonic;
            }
            QStringList ops;
            for (qint32 k = 0; k < count && in.status() == QDataStream::Ok; ++k) {
                QString op;
                in >> op;
                ops << op;
            }
            if (in.status() != QDataStream::Ok)
                break;
            // The 4-operand forms of ZRN and DZRN are the earlier instructions, found by
            // their mnemonics (type codes 1138 and 1139 where the catalogue has none).
            if ((type == 1117 || type == 1118) && count == 4)
                type = earlierHomeReturn(ins, type == 1117);
            instructionBaseClass *e = ins ? ins->createElementByType(type, ops) : nullptr;
            if (!e)
                continue;
            if (cell && type != 112)
                cell->setElement(e);
            else
                ins->deleteElement(e);
        }
        if (in.status() != QDataStream::Ok)
            return damaged(QStringLiteral("row %1 is cut short").arg(r));
        // The row above took its last link from this one: it is done, and packed now a
        // large program is never held in full rows.
        if (rows.size() >= 3)
            rows.at(rows.size() - 3)->share();
    }
    return ReadOk;
}

QByteArray ladderData::rowBytes() const
{
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        writeRows(out);
    }
    return bytes;
}

bool ladderData::writeProgramTo(const QString &path, const QString &name, const QString &note,
                                const QString &password, QString *error) const
{
    const QString header = note.isEmpty() ? name : name + QLatin1Char('\n') + note;
    return elementfile::writeFile(
        path, elementfile::Kind::LadderProgram, password,
        [&](QDataStream &out) {
            out << header;
            writeRows(out);
        },
        error);
}

ladderData::ReadResult ladderData::readProgramFrom(const QString &path, const QString &name,
                                                   QString &note, const QString &password,
                                                   const QString &fileVersion, RowLayout layout)
{
    elementfile::Reader reader;
    const ReadResult opened = fromReader(
        reader.openStreamed(path, elementfile::Kind::LadderProgram, password, fileVersion));
    if (opened != ReadOk) {
        m_lastError = reader.errorString();
        return opened;
    }
    // The header is the name, then after the first line break the note (which may
    // hold line breaks of its own).
    const QString header = reader.firstField();
    const int br = header.indexOf(QLatin1Char('\n'));
    if ((br < 0 ? header : header.left(br)) != name) {
        if (reader.finish() != elementfile::Reader::Ok) {
            m_lastError = reader.errorString();
            return NotDecodable;
        }
        m_lastError = QStringLiteral("The file belongs to another program");
        return NameMismatch;
    }
    const ReadResult result = takeRows(reader, layout);
    if (result == ReadOk && br >= 0)
        note = header.mid(br + 1);
    return result;
}

bool ladderData::writeLibraryTo(const QString &path, const QString &name, QString *error) const
{
    return elementfile::writeFile(
        path, elementfile::Kind::LadderLibrary, QString(),
        [&](QDataStream &out) {
            out << name;
            writeRows(out);
        },
        error);
}

ladderData::ReadResult ladderData::readLibraryFrom(const QString &path)
{
    elementfile::Reader reader;
    const ReadResult opened = fromReader(
        reader.openStreamed(path, elementfile::Kind::LadderLibrary, QString(), QString()));
    if (opened != ReadOk) {
        m_lastError = reader.errorString();
        return opened;
    }
    return takeRows(reader);
}

// Reads the rows apart and hands them to the grid only when all of them were read and
// the rest of the file decodes too (a fault there outranks any other).
ladderData::ReadResult ladderData::takeRows(elementfile::Reader &reader, RowLayout layout)
{
    QList<ladderRow *> rows;
    int networks = 0;
    ReadResult result = readRows(reader.stream(), reader.magic(), rows, networks);
    // A cancelled read leaves the rest of the file undecoded.
    if (result != Cancelled && reader.finish() != elementfile::Reader::Ok) {
        m_lastError = reader.errorString();
        result = NotDecodable;
    }
    if (result != ReadOk) {
        qDeleteAll(rows);
        return result;
    }
    QList<ladderRow *> replaced;
    if (layout == RowLayout::Shown)
        takeRows(rows, networks, false, replaced);
    else
        installRows(rows, networks, replaced);
    qDeleteAll(replaced);
    return ReadOk;
}

bool ladderData::writeProgramFile(const QString &name, const QString &note, const QString &folder)
{
    if (!compiled::SevenZip::isPlainFileName(name)) {
        m_lastError = QStringLiteral("\"%1\" cannot be a file name").arg(name);
        return false;
    }
    const project *p = project::instance();
    return writeProgramTo(folder + QLatin1Char('/') + name + QStringLiteral(".pgm"), name, note,
                          p ? p->password() : QString(), &m_lastError);
}

bool ladderData::readProgramFile(const QString &name, QString &note)
{
    const project *p = project::instance();
    if (!p || !compiled::SevenZip::isPlainFileName(name)) {
        m_lastError = QStringLiteral("No program file for \"%1\"").arg(name);
        return false;
    }
    return readProgramFrom(p->workDir() + QLatin1Char('/') + name + QStringLiteral(".pgm"), name,
                           note, p->password(), p->fileVersion()) == ReadOk;
}

bool ladderData::writeLibraryFile(const QString &name)
{
    if (!compiled::SevenZip::isPlainFileName(name)) {
        m_lastError = QStringLiteral("\"%1\" cannot be a file name").arg(name);
        return false;
    }
    QDir().mkpath(tv::appDataPath(QStringLiteral("ProgLib")));
    return writeLibraryTo(libraryPath(name), name, &m_lastError);
}

bool ladderData::readLibraryFile(const QString &name)
{
    if (!compiled::SevenZip::isPlainFileName(name)) {
        m_lastError = QStringLiteral("\"%1\" cannot be a file name").arg(name);
        return false;
    }
    return readLibraryFrom(libraryPath(name)) == ReadOk;
}
