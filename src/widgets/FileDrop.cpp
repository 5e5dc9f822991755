/*
 * Turns a drag's MIME data into either one local file path or a refusal message. It checks, in
 * order, that there is exactly one URL, that the URL is local, and that it is not a folder. The
 * first failure sets the refusal and leaves the path empty.
 */
#include "widgets/FileDrop.h"

#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

namespace sorivan::widgets {

bool FileDrop::carriesUrls(const QMimeData& data) {
    return data.hasUrls();
}

FileDrop FileDrop::of(const QMimeData& data) {
    FileDrop drop;
    const QList<QUrl> urls = data.urls();
    // No URLs at all also gets the one-at-a-time message, since 0 is not 1.
    if (urls.size() != 1) {
        drop.refusal_ = QStringLiteral("ファイルは一つずつドロップしてください");
        return drop;
    }
    const QUrl& url = urls.front();
    if (!url.isLocalFile()) {
        drop.refusal_ = QStringLiteral("%1 はこのコンピュータのファイルではないので読み込めません")
                            .arg(url.toDisplayString());
        return drop;
    }
    const QString path = url.toLocalFile();
    if (QFileInfo(path).isDir()) {
        drop.refusal_ = QStringLiteral("フォルダ %1 は読み込めません").arg(path);
        return drop;
    }
    drop.path_ = path;
    return drop;
}

} // namespace sorivan::widgets
