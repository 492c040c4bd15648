#include "projectfiles_p.h"

#include "commonfunctions.h"
#include "safefile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <spdlog/spdlog.h>

namespace projectfiles {

bool copyReplacing(const QString &source, const QString &target, QString *error)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("Cannot read %1: %2").arg(source, in.errorString());
        return false;
    }
    const QByteArray data = in.readAll();
    QString cause;
    if (!tv::writeFileSafely(target, data, &cause)) {
        if (error)
            *error = QStringLiteral("Cannot write %1: %2").arg(target, cause);
        return false;
    }
    return true;
}

} // namespace projectfiles
