#pragma once
// A device that hands every byte on to another, or remembers that it could
// not: a writer that streams into it (QPdfWriter does) never looks at what a
// write returns, so a short count must not pass unseen.

#include <QIODevice>

namespace sorivan::files {

class WholeWrites : public QIODevice {
public:
    // Open for writing; into must outlive this.
    explicit WholeWrites(QIODevice& into);

    // True once any write did not reach into whole; every later write fails.
    bool failed() const { return failed_; }

    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 size) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    QIODevice& into_;
    bool failed_ = false;
};

} // namespace sorivan::files
