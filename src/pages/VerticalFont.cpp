/*
 * Provides the vertical sheet's font: a face from a family name, a HarfBuzz metrics object fed
 * from the tables of the font file Qt uses for that face, and caches of sized fonts and text
 * advances. at() builds and stores one font with its metrics per pixel size. advance() memoises
 * each width under both size and text, measuring it through at().
 */
#include "pages/VerticalFont.h"

#include "options/PageSetup.h"

#include <QRawFont>

namespace sorivan::pages {

QString VerticalFont::defaultFamily() {
    return options::defaultFamily();
}

QFont VerticalFont::face(const QString& family) {
    // An empty family falls back to the default family.
    QFont font(family.isEmpty() ? options::defaultFamily() : family);
    font.setStyleStrategy(QFont::PreferOutline);
    return font;
}

VerticalFont::VerticalFont(const QString& family) : base_(face(family)) {
    // The tables of the very file Qt draws this face from.
    const QRawFont raw = QRawFont::fromFont(base_, QFontDatabase::Any);
    // The lambda holds raw by value, so the metrics can read tables after the constructor returns.
    metrics_ = std::make_unique<typeset::HarfBuzzMetrics>([raw](std::uint32_t tag) {
        // The tag's highest byte comes first, giving the four-character table name in order.
        const char name[4] = {static_cast<char>(tag >> 24), static_cast<char>(tag >> 16),
                              static_cast<char>(tag >> 8), static_cast<char>(tag)};
        const QByteArray table = raw.fontTable(name);
        return table.toStdString();
    });
}

const VerticalFont::Sized& VerticalFont::at(int pixels, QPaintDevice* device) {
    auto found = sizes_.find(pixels);
    if (found == sizes_.end()) {
        QFont font = base_;
        // The font size is clamped to at least 1, but the cache stays keyed by the pixel value
        // asked for.
        font.setPixelSize(std::max(1, pixels));
        found = sizes_.emplace(pixels, Sized{font, QFontMetricsF(font, device)}).first;
    }
    return found->second;
}

double VerticalFont::advance(int pixels, const QString& text, QPaintDevice* device) {
    const auto key = std::make_pair(pixels, text);
    auto found = advances_.find(key);
    if (found == advances_.end())
        found = advances_.emplace(key, at(pixels, device).metrics.horizontalAdvance(text)).first;
    return found->second;
}

} // namespace sorivan::pages
