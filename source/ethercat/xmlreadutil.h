#pragma once

// Small pieces shared by the EtherCAT XML readers.

#include <QString>
#include <QXmlStreamReader>

#include <initializer_list>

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

struct XmlField
{
    const char *name;
    QString *member;
};

// Walks the children of the current element: the text of each named child goes
// to its member; any other child is offered to `other` (which returns false when
// it does not know it) and otherwise skipped whole. Ends at the element's end or
// at the first error.
template <typename Other>
void xmlReadFields(QXmlStreamReader &xml, std::initializer_list<XmlField> fields, Other other)
{
    while (xml.readNextStartElement()) {
        QString *member = nullptr;
        for (const XmlField &f : fields) {
            if (isElement(xml, f.name)) {
                member = f.member;
                break;
            }
        }
        if (member)
            *member = xmlText(xml);
        else if (!other())
            xml.skipCurrentElement();
    }
}

inline void xmlReadFields(QXmlStreamReader &xml, std::initializer_list<XmlField> fields)
{
    xmlReadFields(xml, fields, [] { return false; });
}

} // namespace tv::ecat
