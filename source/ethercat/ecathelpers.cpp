#include "ecathelpers.h"

#include "appdataroot.h"
#include "plainname.h"

#include <QFileInfo>

#include <spdlog/spdlog.h>

bool isDigitsOnly(const QString &text)
{
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

bool isPlainFileName(const QString &name)
{
    return tv::isPlainFileName(name);
}

bool fileExists(const QString &path)
{
    return QFileInfo::exists(path);
}

QString projectEtherCatIniPath()
{
    const QString name = ecatproject::name();
    return name.isEmpty() ? QString()
                          : tv::appDataPath(QStringLiteral("ini/") + name + QStringLiteral(".ini"));
}

namespace {
std::function<QString()> &ecatNameSource()
{
    static std::function<QString()> source;
    return source;
}
} // namespace

void ecatproject::setNameSource(std::function<QString()> source)
{
    ecatNameSource() = std::move(source);
}

QString ecatproject::name()
{
    const auto &source = ecatNameSource();
    const QString name = source ? source() : QString();
    if (name.isEmpty())
        return QString();
    if (!isPlainFileName(name)) {
        SPDLOG_WARN("project name '{}' is not a plain file name; no EtherCAT files for it",
                    name.toStdString());
        return QString();
    }
    return name;
}

QString ecatproject::appProjectPath()
{
    const QString name = ecatproject::name();
    return name.isEmpty() ? QString() : tv::appDataPath(QStringLiteral("project/") + name);
}
