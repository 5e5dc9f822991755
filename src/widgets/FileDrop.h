#pragma once
// What a drag brings to a window that loads files: one local file, or the
// reason it is refused.

#include <QString>

class QMimeData;

namespace sorivan::widgets {

class FileDrop {
public:
    // True when the drag carries URLs at all; such a drag is taken, so that
    // a refusal can be told on the drop rather than shown as a bare "no".
    static bool carriesUrls(const QMimeData& data);

    // The path of the one local file dropped, or an empty path and the
    // message telling why the drop loads nothing (several items, a folder,
    // a remote address).
    static FileDrop of(const QMimeData& data);

    const QString& path() const { return path_; }
    const QString& refusal() const { return refusal_; }

private:
    QString path_;
    QString refusal_;
};

} // namespace sorivan::widgets
