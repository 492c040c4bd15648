#pragma once

#include <QFile>
#include <QSaveFile>
#include <QString>

#include <functional>

namespace tv {

// One state of a file, told from another without reading it: which file it is (device
// and inode), its size and its modification time. Two equal stamps of a path: nobody
// wrote or replaced the file in between.
struct FileStamp
{
    bool exists = false;
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modifiedNs = 0;

    static FileStamp ofPath(const QString &path);
    // The file open on the descriptor, whatever its path holds meanwhile.
    static FileStamp ofHandle(int fd);
    bool operator==(const FileStamp &other) const;
    bool operator!=(const FileStamp &other) const { return !(*this == other); }
};

// Write-then-replace: the data goes to a temporary file beside the target, which
// replaces the target only when every write, the final flush and the sync to disk
// succeeded. Whatever fails, the target stays as it was and the temporary file goes.
// Every writer of a user's file (projects, exports, library entries, CSV) uses it, so
// the write budget below covers them all.
class SafeFile : public QSaveFile
{
public:
    explicit SafeFile(const QString &path);
    ~SafeFile() override;

    // Opens the temporary file for writing (WriteOnly added to mode).
    bool open(OpenMode mode = WriteOnly) override;
    // Writes all of data; false once anything written so far failed.
    bool writeAll(const QByteArray &data);
    // Flushes, syncs and replaces the target; false when any write failed on the way
    // (a short one too, even when the caller did not look) or the data did not reach
    // the disk; the target is then untouched. Hides QSaveFile::commit.
    bool commit();
    // Drops everything written; the target stays as it was.
    void cancel();
    // Asked right before the written file replaces the target: a text refuses the
    // replacing (the commit fails with it as the cause), empty lets it go.
    void setReplaceCheck(std::function<QString()> check) { m_replaceCheck = std::move(check); }
    // The stamp the target has after a successful commit: the written file's own.
    FileStamp writtenStamp() const { return m_written; }
    // True once a write failed.
    bool failed() const { return m_failed; }
    // The system's reason for the failure ("No space left on device"), never empty
    // after a failure.
    QString cause() const;

protected:
    qint64 writeData(const char *data, qint64 len) override;

private:
    void fail(int error, const QString &text = QString());

    bool m_failed = false;
    QString m_cause;
    std::function<QString()> m_replaceCheck;
    FileStamp m_written;
};

// While one lives, the files this thread writes into folder are scratch copies that are
// read back once and removed (a save's staging folder). Writers that may take a
// ScratchFile for them (isScratchPath) leave out the temporary file and the sync to
// disk, which only the file made from them needs. An empty folder marks none.
class ScratchFolder
{
public:
    explicit ScratchFolder(const QString &folder);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder &) = delete;
    ScratchFolder &operator=(const ScratchFolder &) = delete;

private:
    QString m_outer;
};

// True when path lies in this thread's scratch folder.
bool isScratchPath(const QString &path);

// A scratch copy written straight to its name, with the calls, the write budget and
// the failure reports of SafeFile: an uncommitted or failed file is removed.
class ScratchFile : public QFile
{
public:
    explicit ScratchFile(const QString &path);
    ~ScratchFile() override;

    bool open(OpenMode mode = WriteOnly) override;
    bool commit();
    void cancel();
    bool failed() const { return m_failed; }
    QString cause() const { return m_cause; }

protected:
    qint64 writeData(const char *data, qint64 len) override;

private:
    void fail(int error, const QString &text = QString());

    bool m_failed = false;
    QString m_cause;
};

// The reason of the latest failure of a SafeFile on this thread, cleared by reading it;
// for callers that learn of a failure only as false from a writer in between.
QString takeLastSafeWriteFailure();

// Opens path, writes data and commits; false with the system's reason in cause.
bool writeFileSafely(const QString &path, const QByteArray &data, QString *cause = nullptr);

// Test seam: how many more bytes all SafeFile writers together may write before every
// write fails with "No space left on device", as on a disk that fills up; negative for
// no limit (the default). The budget left is read back after a run to learn how much
// a save writes.
void setSafeWriteBudget(qint64 bytes);
qint64 safeWriteBudget();

} // namespace tv
