// Replacing a user's file safely: the new content goes to a temporary file of
// its own (a unique name in the same folder), every write is checked, the file
// is synced and then renamed over the old one. Anything that fails leaves the
// old file as it was and removes the temporary file.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <future>
#include <vector>

namespace core {

// False when any step failed (the old file is untouched); `error` says why.
bool WriteFileAtomically(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// Whether `path` (a link followed) is a device, a FIFO or a socket: no file
// for a rewrite to rename over, since the rename would put a file in its place.
bool IsDeviceOrFifo(const QString& path);

// The temporary file beside `target`: ".<name>.gallivex-XXXXXX", the X's to be
// replaced by six letters or digits (mkstemp, QTemporaryFile). A name of this
// form is one of ours, never a user's file.
QString TemporaryFileTemplate(const QString& target);
// That name with the X's filled in at random, for a file made otherwise than
// by mkstemp (a hard link); the caller retries when it is taken.
QString RandomTemporaryName(const QString& target);
bool IsTemporaryFileName(const QString& fileName);
// Removes the temporary files a killed run left in these folders (not in their
// sub-folders). A temporary file that is still being written is locked by its
// writer, also in another running copy, and stays.
void RemoveLeftoverTemporaryFiles(const QStringList& folders);

// The new version of one file while it is being made, for rewrites that are
// more than one WriteFileAtomically call: several files replaced together
// (write them all, then commit each), a copy of another file, or a temporary
// file that other code edits by its path before it replaces the target.
// Nothing happens to the target before Commit; a pending file that is never
// committed is removed when it goes out of scope. The temporary file is locked
// (flock) while it exists, so a start-up clean-up leaves it alone.
class PendingFile {
public:
    // Links are followed to the end of their chain: the file there is
    // replaced (made there when missing), the links stay. A target that is a
    // device or a FIFO is refused with "not a file", nothing made beside it,
    // and so is one that has become such by the commit; a loop of links is
    // refused with the system's reason.
    explicit PendingFile(const QString& target);
    ~PendingFile();
    PendingFile(PendingFile&& other) noexcept;
    PendingFile& operator=(PendingFile&& other) noexcept;
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    // Creates the temporary file (empty) unless it exists already.
    bool Open(QString* error = nullptr);
    // Appends all of `bytes` (opening first when needed); a short write is an error.
    bool Write(QByteArrayView bytes, QString* error = nullptr);
    // Appends the whole content of `source`, a regular file only ("not a
    // file" otherwise, with nothing made beside the target).
    bool CopyFrom(const QString& source, QString* error = nullptr);
    // Syncs the temporary file, gives it the target's permissions (or rw-r--r--
    // for a new file) and renames it over the target in one step. The file may
    // have been rewritten by its path since the last Write. Without
    // `syncFolder` the rename reaches the disk with the next sync of its folder
    // (a commit of other files there that follows at once); until then a crash
    // leaves the old file, whole.
    bool Commit(QString* error = nullptr, bool syncFolder = true);
    // Commits files written together, as Commit would one by one but with
    // fewer waits for the disk: all are synced side by side, then each is
    // renamed over its target in turn, then each folder is synced once. Stops
    // at the first failure: the files before it are committed, the others not.
    static bool CommitAll(std::vector<PendingFile>& files, QString* error = nullptr);
    // Removes the temporary file; the target stays as it was.
    void Discard();
    // Starts writing what the temporary file holds so far to the disk, so that
    // the sync of Commit is short for a large file (also one that another
    // program writes by its path).
    void StartWriteback();
    // Syncs what the temporary file holds so far on a thread of its own,
    // unless the last such sync is still running. For a large file that
    // another program writes by its path: the disk commits it piece by piece
    // as it grows, and the sync of Commit, which it does not replace, is short.
    void SyncSoFar();
    // Starts the sync of Commit (or CommitAll) on a thread of its own, for a
    // file that is complete: other work goes on while the disk catches up, and
    // Commit waits for that sync instead of syncing again. A Write after it
    // makes Commit sync once more.
    void StartSync();

    const QString& target() const { return target_; }
    // Empty until Open (or the first Write or CopyFrom).
    const QString& tempPath() const { return temp_; }
    bool committed() const { return committed_; }

private:
    bool fail(QString* error, int err);
    // Closes the file (and so ends its lock) and fails.
    bool failClosed(QString* error, int err);
    void closeFd();
    // Gives the synced temporary file the target's permissions and renames it over the target.
    bool replaceTarget(QString* error);
    // Syncs the temporary file, or waits for the sync StartSync began; 0 or an errno.
    int sync();

    QString target_;
    QString targetError_;  // why the links name no target (a loop)
    QString temp_;
    int fd_ = -1;
    bool committed_ = false;
    std::future<int> started_;  // the sync StartSync began
    std::future<int> soFar_;    // the last sync SyncSoFar began
};

}  // namespace core
