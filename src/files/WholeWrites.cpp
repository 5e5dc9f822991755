#include "files/WholeWrites.h"

namespace sorivan::files {

WholeWrites::WholeWrites(QIODevice& into) : into_(into) {
    open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

qint64 WholeWrites::readData(char*, qint64) {
    return -1;
}

qint64 WholeWrites::writeData(const char* data, qint64 size) {
    // A file short of one piece is broken whatever comes after it.
    for (qint64 done = 0; !failed_ && done < size;) {
        const qint64 written = into_.write(data + done, size - done);
        if (written <= 0)
            failed_ = true;
        else
            done += written;
    }
    return failed_ ? -1 : size;
}

} // namespace sorivan::files
