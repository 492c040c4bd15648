#include "projectfiles_p.h"

#include "commonfunctions.h"
#include "safefile.h"
#include "sevenzip.h"

#include <QDataStream>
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

QString readMembers(QIODevice &file, const QString &shown,
                    const std::function<QString(const QString &, const QByteArray &)> &take)
{
    QDataStream in(&file);
    while (!in.atEnd()) {
        QString name;
        QByteArray data;
        in >> name >> data;
        if (in.status() != QDataStream::Ok)
            return QStringLiteral("The project file %1 is damaged.").arg(shown);
        if (!compiled::SevenZip::isPlainFileName(name))
            return QStringLiteral("The project file %1 holds a member with the unsafe "
                                  "name \"%2\"; it was not opened.")
                .arg(shown, name);
        const QString error = take(name, data);
        if (!error.isEmpty())
            return error;
    }
    return QString();
}

} // namespace projectfiles
