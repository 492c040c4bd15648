#pragma once

#include "datahub_global.h"

#include <QString>
#include <QStringList>

namespace compiled {

// The external 7-Zip program ("7za" beside the executable, else on PATH), started
// with an argument list and checked by its exit code. Extraction lists the archive
// first and refuses entries that could leave the target folder.
class DATAHUB_EXPORT SevenZip
{
public:
    // Path of the program, empty when none is found.
    static QString program();
    // Tests point this at another program; empty restores the lookup.
    static void setProgramOverride(const QString &path);

    // How long a run may show no progress (nothing on either output channel) before it is
    // stopped (30000 ms). A run that keeps working may take longer: a slow machine does not
    // fail it, and what an extraction writes is bounded by size instead.
    static int waitMs();
    static void setWaitMs(int ms);

    // "a -t7z archive inputs..." run in workDir.
    static bool pack(const QString &workDir, const QString &archive, const QStringList &inputs,
                     QString *error = nullptr);

    // Bounds on what one archive may unpack to, checked on the listing before anything
    // is written. The defaults lie far above any real project.
    struct Limits
    {
        qint64 maxFileSize;  // bytes of one member once unpacked
        qint64 maxTotalSize; // bytes of all members once unpacked
        int maxEntries;      // files and folders
    };
    static Limits defaultLimits();
    static Limits limits();
    // Tests lower the bounds so a small archive stands for a huge one.
    static void setLimits(const Limits &limits);

    // Entries of the archive, read as a 7z archive whatever its name (the program makes no
    // other kind); false with a message when it cannot be listed, holds an absolute path,
    // a ".." component, a drive letter, a backslash or a link, or unpacks beyond limits().
    // sizes, when given, gets each entry's unpacked size in the order of entries (0 for a
    // folder); folders which of them are folders.
    static bool listSafeEntries(const QString &archive, QStringList *entries,
                                QString *error = nullptr, QList<qint64> *sizes = nullptr,
                                QList<bool> *folders = nullptr);

    // listSafeEntries, then the files unpacked into targetDir in one run, a piece at a
    // time, each counted as it is written against its listed size: output past the
    // listing stops the unpacking there (an archive's listing is only its own claim), as
    // does a run that shows no progress for waitMs(); output that ends inside a file, a
    // failed run and one whose end cannot be seen are failures. An existing file of an
    // entry's name is replaced. False with a message; what was written by then stays for
    // the caller.
    static bool extract(const QString &archive, const QString &targetDir, QString *error = nullptr);

    // The project's one name rule (tv::isPlainFileName): one plain relative path
    // component, not empty, no "/" or "\", not "." or "..", no drive letter, no control
    // characters, at most 255 bytes.
    static bool isPlainFileName(const QString &name);

private:
    static bool run(const QStringList &args, const QString &workDir, QByteArray *output,
                    QString *error);
};

} // namespace compiled
