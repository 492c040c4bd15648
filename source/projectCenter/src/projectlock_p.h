#pragma once

#include <QString>

#include <memory>

// The lock that keeps a project file to one running program at a time. It lies where
// every writer of the file looks: a hidden file beside the project file (".P.tvp.lock"),
// or, where that folder cannot be written, in the user's state folder, which does not
// depend on the temporary folder. A second record there, named after the file's device
// and inode, finds the file through another name (a hard link). Each record holds the
// user, host, boot and process that hold the file.
namespace projectlock {

// The folder of the user's records: $XDG_STATE_HOME/tolvex/locks or
// ~/.local/state/tolvex/locks.
QString stateFolder();
// The file a lock of path is of: the canonical path, or of a file not yet written, its
// canonical folder's.
QString fileOf(const QString &path);
// The hidden lock file beside the project file at path.
QString besideLockPath(const QString &path);

// Why the file at path may not be opened or written here: another running program holds
// it (or a lock that cannot be read stands for it); empty when none does. A lock of a
// program that ended on this machine since its last start is no one's.
QString heldElsewhere(const QString &path);

class Lock
{
public:
    ~Lock();
    Lock(const Lock &) = delete;
    Lock &operator=(const Lock &) = delete;

    // Takes the file at path; null with why set when another holds it. A lock that cannot
    // be written anywhere keeps nobody from their project: an empty lock is given then.
    static std::unique_ptr<Lock> take(const QString &path, QString *why);
    QString path() const { return m_path; }
    // The file was replaced under its name (a save): the record of its identity follows.
    void noteReplaced();

private:
    explicit Lock(const QString &path);
    QByteArray contents() const;
    bool writeIdentity(QString *why);

    QString m_path;
    QString m_record;   // the lock beside the file or in the state folder
    QString m_identity; // the device and inode record
    QByteArray m_nonce; // tells this lock's records from another of this program
    quint64 m_device = 0;
    quint64 m_inode = 0;
};

} // namespace projectlock
