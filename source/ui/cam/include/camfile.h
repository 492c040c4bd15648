#pragma once

#include <QByteArray>
#include <QString>

class CamModel;

// The CAM table element file "<title>.cam": the element-file header, the window title,
// the CAM ID, the property line, the key node lines and the tappet lines.
namespace cam {

enum class FileStatus { Ok, Missing, Refused };

struct FileResult
{
    FileStatus status = FileStatus::Missing;
    QString error;
};

// The stream version the file is written and read with.
constexpr int kStreamVersion = 18; // QDataStream::Qt_5_15

// A table name that can be a file name in the project folder: not empty, without "/",
// "\", "..", or control characters.
bool isSafeTableName(const QString &title);
// folder + "/" + title + ".cam"; empty for a name that is not safe.
QString camFilePath(const QString &folder, const QString &title);

// Reads the file's bytes for the window titled title. Ok: the model holds the file's
// table (not yet recalculated). Refused: the model is unchanged and error says why.
FileResult readCamBytes(const QByteArray &bytes, const QString &title, CamModel &model);
FileResult readCamFile(const QString &path, const QString &title, CamModel &model);

QByteArray camFileBytes(const QString &title, const CamModel &model);
// Write-then-replace: the old file stays until the new one is complete.
bool writeCamFile(const QString &path, const QString &title, const CamModel &model,
                  QString *error = nullptr);

} // namespace cam
