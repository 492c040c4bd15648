/*
 * Turns the program words of an export stream into code text, the text into the bytes of the
 * export file, and saves those bytes. The three functions are used in that order. The text stays
 * hexadecimal until the file is built, so its length is twice that of the code.
 */
#include "machinecodeexport.h"

#include "safefile.h"

#include <QDataStream>

#include <stdexcept>

namespace {

[[noreturn]] void failWrite(const QString &name, const QString &cause = QString())
{
    const QString text = cause.isEmpty()
                             ? QStringLiteral("write to '%1' failed.").arg(name)
                             : QStringLiteral("write to '%1' failed: %2").arg(name, cause);
    throw std::runtime_error(text.toStdString());
}

} // namespace

QByteArray machineCodeExportText(QDataStream &in)
{
    QString item;
    in >> item;
    if (in.status() != QDataStream::Ok || item != QLatin1String("StartProgram"))
        throw std::runtime_error("decodeMachineCode failed.");
    in >> item; // the generator's count; not used

    QByteArray written;  // section 0
    QByteArray trailing; // section 4
    int section = 0;
    while (!in.atEnd()) {
        in >> item;
        if (in.status() != QDataStream::Ok)
            break;
        // The end word is dropped wherever it stands, because one is appended behind the joined
        // sections.
        if (item == QLatin1String("0F00"))
            continue;
        if (item.startsWith(QLatin1String("Extension_"))) {
            const QChar last = item.isEmpty() ? QChar() : item.at(item.size() - 1);
            // The marker's last digit chooses the section: the words after "Extension_2" belong to
            // section 2 and are left out.
            section = last.isDigit() ? last.digitValue() : 0;
            continue;
        }
        // This word opens the trailing section even from within an extension program, and is
        // itself part of it.
        if (item == QLatin1String("1C00"))
            section = 4;
        if (section == 4)
            trailing += item.toLatin1();
        else if (section < 1 || section > 3)
            written += item.toLatin1();
    }
    return written + trailing + QByteArrayLiteral("0F00");
}

QByteArray machineCodeExportFile(const QByteArray &codeText, const QDateTime &when)
{
    QByteArray file("RQMC", 4);
    // The time takes 19 characters, so one zero byte fills the field to 20; with the 4 bytes
    // before and after it the header has 28.
    file += when.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))
                .toLatin1()
                .leftJustified(20, '\0', true);
    // Two hexadecimal digits make one byte: "1C000F00" gives a length of 4, stored lowest byte
    // first.
    const qint32 length = codeText.size() / 2;
    for (int i = 0; i < 4; ++i)
        file += char((length >> (8 * i)) & 0xFF);
    file += QByteArray::fromHex(codeText);
    return file;
}

void writeMachineCodeExport(const QString &path, const QByteArray &fileBytes)
{
    QString cause;
    if (!tv::writeFileSafely(path, fileBytes, &cause))
        failWrite(path, cause);
}
