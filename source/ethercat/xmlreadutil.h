#pragma once

// Small pieces shared by the EtherCAT XML readers.

#include <QString>
#include <QXmlStreamReader>

namespace tv::ecat {

// No list of an EtherCAT description legitimately reaches this size (object
// indexes are 16 bits); a file that does is refused instead of exhausting memory.
constexpr int kMaxXmlListSize = 65536;
// Configuration files are far smaller; a larger one is refused before it is loaded.
constexpr qint64 kMaxXmlFileSize = 64 * 1024 * 1024;

inline QString xmlErrorText(const QXmlStreamReader &xml)
{
    return QStringLiteral("Error:%1  Line:%2  Column:%3")
        .arg(xml.errorString())
        .arg(xml.lineNumber())
        .arg(xml.columnNumber());
}

// Text of the current element; a child element inside it is an error.
inline QString xmlText(QXmlStreamReader &xml)
{
    return xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
}

// True while one more element may be appended to a list of the given size.
inline bool xmlRoom(QXmlStreamReader &xml, int size)
{
    if (size < kMaxXmlListSize)
        return true;
    if (!xml.hasError())
        xml.raiseError(QStringLiteral("Too many elements."));
    return false;
}

inline bool isElement(const QXmlStreamReader &xml, const char *name)
{
    return xml.name() == QLatin1String(name);
}

} // namespace tv::ecat
