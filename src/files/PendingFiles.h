#pragma once
// Files written all or nothing: each into a temporary as its bytes come, and
// all put in place together at the end, so a failure anywhere leaves every
// target as it was.

#include <QIODevice>
#include <QStringList>
#include <memory>
#include <vector>

namespace sorivan::output {

class PendingFiles {
public:
    // Makes a temporary beside each target. Where a folder refuses one, an
    // existing writable target is to be rewritten in place instead: its bytes
    // wait in a temporary of the system's until commit(). Throws
    // QuizFile::cannotCreate for the first target that can be written
    // neither way, having touched no target.
    explicit PendingFiles(const QStringList& paths);
    // Whatever was not committed is thrown away; the targets stay as they were.
    ~PendingFiles();
    PendingFiles(const PendingFiles&) = delete;
    PendingFiles& operator=(const PendingFiles&) = delete;

    // Where the bytes of the index-th target go, open for writing. A write
    // that does not reach the file whole refuses the commit, though the
    // writer never looks at what it returned.
    QIODevice& device(qsizetype index);
    // Writes all of bytes to the index-th target's device; throws
    // QuizFile::cannotCreate when it refuses.
    void write(qsizetype index, const char* bytes, qint64 size);

    // Puts every file in place. The targets replaced are kept until all new
    // files are in place, and put back should one of them fail; then throws
    // QuizFile::cannotCreate for the target that failed. Rewriting in place
    // comes last, and is undone for no target: only those can differ after a
    // failure, and only where no temporary could be made.
    void commit();

private:
    struct Target;
    void putBack(std::size_t placed) noexcept;

    std::vector<std::unique_ptr<Target>> targets_;
};

} // namespace sorivan::output
