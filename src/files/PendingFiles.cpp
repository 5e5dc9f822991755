#include "files/PendingFiles.h"

#include "files/QuizFile.h"
#include "files/WholeWrites.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>
#include <cerrno>
#include <csignal>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sorivan::output {

struct PendingFiles::Target {
    QString path;
    // The new file, beside the target.
    std::unique_ptr<QSaveFile> file;
    // Or the new bytes of a target rewritten in place, kept elsewhere meanwhile.
    std::unique_ptr<QTemporaryFile> inPlace;
    // What the writers see of either: a short write is remembered.
    std::unique_ptr<files::WholeWrites> sink;
    // The file replaced (a name of its own) while the others are placed.
    QByteArray backup;
    bool movedAside = false; // the backup is the old file's only name
    bool placed = false;
};

namespace {

QByteArray nativePath(const QString& path) {
    return QFile::encodeName(path);
}

// The file a save through path replaces: a link's target, as QSaveFile
// writes there.
QByteArray replaced(const QString& path) {
    const QFileInfo info(path);
    return nativePath(info.isSymLink() ? info.canonicalFilePath() : path);
}

// The second name a write by this process gives the file it replaces.
QByteArray backupName(const QByteArray& target) {
    return target + ".sorivan-old-" + QByteArray::number(::getpid());
}

// Second names a write killed halfway left beside target: ours by their
// name, and no longer needed once the writer that made them is gone (or was
// an earlier process of our own number). Older writes named them
// target.old, .old2... : those are cleared only while they are still a name
// of target itself, so that nothing but a name is lost.
void clearLeftovers(const QByteArray& target, const struct stat& info) {
    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray folder = slash > 0 ? target.left(slash) : QByteArray(slash == 0 ? "/" : ".");
    const QByteArray prefix = target.mid(slash + 1) + ".sorivan-old-";
    if (DIR* entries = ::opendir(folder.constData())) {
        while (const dirent* entry = ::readdir(entries)) {
            const QByteArray name(entry->d_name);
            if (!name.startsWith(prefix))
                continue;
            bool number = false;
            const pid_t writer = name.mid(prefix.size()).toInt(&number);
            if (number && writer > 0 &&
                (writer == ::getpid() || (::kill(writer, 0) != 0 && errno == ESRCH)))
                ::unlink((folder + '/' + name).constData());
        }
        ::closedir(entries);
    }
    for (int n = 1; n < 100; ++n) {
        const QByteArray name = target + ".old" + (n > 1 ? QByteArray::number(n) : QByteArray());
        struct stat old {};
        if (::lstat(name.constData(), &old) == 0 && S_ISREG(old.st_mode) &&
            old.st_dev == info.st_dev && old.st_ino == info.st_ino)
            ::unlink(name.constData());
    }
}

// A second name for the file at target, so that it outlives a rename over
// target; empty when there is none to keep. False when it cannot be kept.
bool keep(const QByteArray& target, QByteArray& backup, bool& movedAside) {
    struct stat info {};
    if (::lstat(target.constData(), &info) != 0)
        return errno == ENOENT;
    // In a sticky folder (like /tmp) only the file's or the folder's owner
    // may rename over a file: a second name made now could not be taken away.
    struct stat folder {};
    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray folderPath =
        slash > 0 ? target.left(slash) : QByteArray(slash == 0 ? "/" : ".");
    const uid_t user = ::geteuid();
    if (::stat(folderPath.constData(), &folder) == 0 && (folder.st_mode & S_ISVTX) && user != 0 &&
        info.st_uid != user && folder.st_uid != user)
        return false;
    clearLeftovers(target, info);
    const QByteArray name = backupName(target);
    if (::link(target.constData(), name.constData()) == 0) {
        backup = name;
        return true;
    }
    if (errno == EEXIST)
        return false; // not ours to take away
    // No second name on this file system: the old file is moved aside.
    struct stat taken {};
    if (!S_ISREG(info.st_mode) || ::lstat(name.constData(), &taken) == 0 ||
        ::rename(target.constData(), name.constData()) != 0)
        return false;
    backup = name;
    movedAside = true;
    return true;
}

// The in-place target gets the bytes kept for it.
bool rewrite(const QString& path, QTemporaryFile& bytes) {
    if (!bytes.flush() || bytes.error() != QFileDevice::NoError || !bytes.seek(0))
        return false;
    QFile target(path);
    if (!target.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    char chunk[1 << 16];
    for (;;) {
        const qint64 got = bytes.read(chunk, sizeof chunk);
        if (got < 0)
            return false;
        if (got == 0)
            break;
        for (qint64 done = 0; done < got;) {
            const qint64 written = target.write(chunk + done, got - done);
            if (written <= 0)
                return false;
            done += written;
        }
    }
    return target.flush() && target.error() == QFileDevice::NoError;
}

} // namespace

PendingFiles::PendingFiles(const QStringList& paths) {
    for (const QString& path : paths) {
        auto target = std::make_unique<Target>();
        target->path = path;
        target->file = std::make_unique<QSaveFile>(path);
        target->file->setDirectWriteFallback(false);
        // Unbuffered: Qt 6.4's commit() overlooks a failed flush of its buffer
        // and would rename a cut-off file over the old one; a failed write is
        // remembered and refuses the commit.
        if (!target->file->open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
            target->file.reset();
            // A folder that refuses the temporary file may still hold a
            // writable file, rewritten in place once everything is made.
            const QFileInfo info(path);
            if (!info.isFile() || !info.isWritable())
                throw QuizFile::cannotCreate(path);
            target->inPlace = std::make_unique<QTemporaryFile>();
            if (!target->inPlace->open())
                throw QuizFile::cannotCreate(path);
        }
        target->sink = std::make_unique<files::WholeWrites>(
            target->file ? static_cast<QIODevice&>(*target->file) : *target->inPlace);
        targets_.push_back(std::move(target));
    }
}

PendingFiles::~PendingFiles() = default;

QIODevice& PendingFiles::device(qsizetype index) {
    return *targets_.at(static_cast<std::size_t>(index))->sink;
}

void PendingFiles::write(qsizetype index, const char* bytes, qint64 size) {
    QIODevice& into = device(index);
    for (qint64 done = 0; done < size;) {
        const qint64 written = into.write(bytes + done, size - done);
        if (written <= 0)
            throw QuizFile::cannotCreate(targets_.at(static_cast<std::size_t>(index))->path);
        done += written;
    }
}

void PendingFiles::commit() {
    // Nothing is placed while any file is short of its bytes.
    for (const auto& target : targets_) {
        const QFileDevice& file = target->file ? static_cast<QFileDevice&>(*target->file)
                                               : static_cast<QFileDevice&>(*target->inPlace);
        if (target->sink->failed() || file.error() != QFileDevice::NoError)
            throw QuizFile::cannotCreate(target->path);
    }
    std::size_t placed = 0;
    for (; placed < targets_.size(); ++placed) {
        Target& target = *targets_[placed];
        if (!target.file)
            continue;
        const QByteArray old = replaced(target.path);
        if (!keep(old, target.backup, target.movedAside) || !target.file->commit()) {
            // The old file is still in place under its name, or moved aside.
            if (target.movedAside)
                ::rename(target.backup.constData(), old.constData());
            else if (!target.backup.isEmpty())
                ::unlink(target.backup.constData());
            target.backup.clear();
            putBack(placed);
            throw QuizFile::cannotCreate(target.path);
        }
        target.placed = true;
    }
    for (const auto& target : targets_) {
        if (target->inPlace && !rewrite(target->path, *target->inPlace)) {
            putBack(targets_.size());
            throw QuizFile::cannotCreate(target->path);
        }
    }
    for (const auto& target : targets_) {
        if (!target->backup.isEmpty())
            ::unlink(target->backup.constData());
    }
}

void PendingFiles::putBack(std::size_t placed) noexcept {
    for (std::size_t i = placed; i-- > 0;) {
        Target& target = *targets_[i];
        if (!target.placed)
            continue;
        const QByteArray path = replaced(target.path);
        if (!target.backup.isEmpty())
            ::rename(target.backup.constData(), path.constData());
        else
            ::unlink(path.constData());
        target.placed = false;
        target.backup.clear();
    }
}

} // namespace sorivan::output
