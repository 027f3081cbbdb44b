// Replacing a user's file safely: the new content goes to a temporary file of
// its own (a unique name in the same folder), every write is checked, the file
// is synced and then renamed over the old one. Anything that fails leaves the
// old file as it was and removes the temporary file.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// False when any step failed (the old file is untouched); `error` says why.
bool WriteFileAtomically(const QString& path, const QByteArray& bytes, QString* error = nullptr);

namespace core {

// The new version of one file while it is being made, for rewrites that are
// more than one WriteFileAtomically call: several files replaced together
// (write them all, then commit each), a copy of another file, or a temporary
// file that other code edits by its path before it replaces the target.
// Nothing happens to the target before Commit; a pending file that is never
// committed is removed when it goes out of scope.
class PendingFile {
public:
    // A link is followed: the file it points to is replaced, the link stays.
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
    // Appends the whole content of `source`.
    bool CopyFrom(const QString& source, QString* error = nullptr);
    // Syncs the temporary file, gives it the target's permissions (or rw-r--r--
    // for a new file) and renames it over the target in one step. The file may
    // have been rewritten by its path since the last Write.
    bool Commit(QString* error = nullptr);
    // Removes the temporary file; the target stays as it was.
    void Discard();

    const QString& target() const { return target_; }
    // Empty until Open (or the first Write or CopyFrom).
    const QString& tempPath() const { return temp_; }
    bool committed() const { return committed_; }

private:
    bool fail(QString* error, int err);
    void closeFd();

    QString target_;
    QString temp_;
    int fd_ = -1;
    bool committed_ = false;
};

}  // namespace core

// The same checked replacement for a file written piece by piece (a large
// listing as MAME prints it, several databases that are put in place
// together). The temporary file has a unique name beside the target; nothing
// replaces the target until commit(), and a writer destroyed without a commit
// removes its temporary file.
class AtomicFileWriter {
public:
    explicit AtomicFileWriter(const QString& path);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // Creates the temporary file; false (errorString() says why) when it cannot.
    bool open();
    // Every byte is checked; after a failure further writes do nothing and return false.
    bool write(const char* data, qint64 size);
    bool write(const QByteArray& bytes) { return write(bytes.constData(), bytes.size()); }
    // Syncs the data to the disk; commit() does it too when it has not been done.
    bool finish();
    // Renames the temporary file over the target.
    bool commit();
    QString errorString() const { return error_; }
    const QString& path() const { return path_; }
    // The temporary file, for content written by someone else (a program's output).
    const QString& temporaryPath() const { return tmp_; }
    // The temporary file now holds `size` bytes written by someone else; they
    // start on their way to the disk, as this writer's own do.
    void writtenElsewhere(qint64 size);

private:
    bool fail(int err);
    void startWriteback();
    QString path_;
    QString target_;
    QString tmp_;
    int fd_ = -1;
    qint64 written_ = 0;
    qint64 flushedTo_ = 0;
    bool finished_ = false;
    bool failed_ = false;
    QString error_;
};
