/*
 * Checks names before they are used for files or project entries and answers with a translated
 * reason for refusal, or an empty string when the name will do. The general file name rules come
 * first; names given by the user must pass elementNameRefusal() and then hold none of the project
 * index's markers.
 */
#include "plainname.h"

#include <QCoreApplication>

namespace tv {
namespace {

// Control characters shown as \xNN, so that the message says what is there.
QString shown(const QString &name)
{
    // A tab (value 9) comes out as \x09 and an escape (value 27) as \x1B.
    QString out;
    for (const QChar c : name) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            out += QStringLiteral("\\x") +
                   QString::number(c.unicode(), 16).toUpper().rightJustified(2, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

} // namespace

// The first rule broken gives the message. Control characters are looked for early, so the later
// messages can quote the name as it is.
QString fileNameRefusal(const QString &name, int maxBytes)
{
    if (name.isEmpty())
        return QCoreApplication::translate("PlainName", "A name cannot be empty.");
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return QCoreApplication::translate("PlainName", "\"%1\" cannot be a name.").arg(name);
    for (const QChar c : name)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return QCoreApplication::translate("PlainName",
                                               "The name \"%1\" holds a control character.")
                .arg(shown(name));
    // Both separators are refused whatever the platform.
    for (const char sep : {'/', '\\'})
        if (name.contains(QLatin1Char(sep)))
            return QCoreApplication::translate(
                       "PlainName", "The name \"%1\" holds \"%2\", which separates folders.")
                .arg(name, QString(QLatin1Char(sep)));
    // "C:" and "C:x" are refused, while "1:x" passes.
    if (name.size() >= 2 && name.at(1) == QLatin1Char(':') && name.at(0).isLetter())
        return QCoreApplication::translate("PlainName",
                                           "The name \"%1\" begins with a drive letter.")
            .arg(name);
    // The limit counts UTF-8 bytes, not characters: 130 times "é" makes 260 bytes and fails a
    // limit of 255. The message quotes just the first 24 characters.
    if (name.toUtf8().size() > maxBytes)
        return QCoreApplication::translate("PlainName", "The name \"%1\" is longer than %2 bytes.")
            .arg(name.left(24) + QStringLiteral("..."))
            .arg(maxBytes);
    return QString();
}

QString givenNameRefusal(const QString &name)
{
    const QString why = elementNameRefusal(name);
    if (!why.isEmpty())
        return why;
    // A marker counts anywhere in the name: "a###b" is refused, "a##b" is not.
    for (const char *marker : {"###", "$$$"})
        if (name.contains(QLatin1String(marker)))
            return QCoreApplication::translate(
                       "PlainName", "The name \"%1\" holds \"%2\", which marks the project "
                                    "index's own entries.")
                .arg(name, QLatin1String(marker));
    return QString();
}

} // namespace tv
