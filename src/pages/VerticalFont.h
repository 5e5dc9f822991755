#pragma once
// The vertical sheet's face: its vertical forms read from the font file Qt
// draws with, and the face at each size the sheet draws in.

#include "typeset/HarfBuzzMetrics.h"

#include <QFont>
#include <QFontMetricsF>
#include <QString>
#include <map>
#include <memory>
#include <utility>

class QPaintDevice;

namespace sorivan::pages {

class VerticalFont {
public:
    // The sheet's own face (defaultFamily()) for an empty family.
    explicit VerticalFont(const QString& family);

    const typeset::VerticalMetrics& metrics() const { return *metrics_; }
    const QFont& base() const { return base_; }

    struct Sized {
        QFont font;
        QFontMetricsF metrics;
    };
    // The face at a pixel size on the device drawn on.
    const Sized& at(int pixels, QPaintDevice* device);

    // The text's advance at that size, measured once: shaping it for every
    // glyph drawn cost a seventh of the sheet's time.
    double advance(int pixels, const QString& text, QPaintDevice* device);

    static QString defaultFamily();
    // The face base() is, without reading its tables.
    static QFont face(const QString& family);

private:
    QFont base_;
    std::unique_ptr<typeset::HarfBuzzMetrics> metrics_;
    std::map<int, Sized> sizes_;
    std::map<std::pair<int, QString>, double> advances_;
};

} // namespace sorivan::pages
