#pragma once
// What every page the line printer device draws on through a QPainter shares:
// the quiz text's font at its point size, measured on the page's own device,
// and text drawn with its top left corner at the device's position.

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>
#include <memory>
#include <string>

#include "print/PrintSurface.h"

class QPaintDevice;

namespace sorivan::pages {

class PainterSurface : public print::PrintSurface {
public:
    PainterSurface(const PainterSurface&) = delete;
    PainterSurface& operator=(const PainterSurface&) = delete;

    void drawText(int x, int y, std::string_view text) override;
    print::TextExtent measureText(std::string_view text) const override;

    int charHeight() const override;
    int averageCharWidth() const override;
    int pageWidth() const override;
    int pageHeight() const override;

    // A font sized in pixels would shrink to nothing at a printer's
    // resolution; its size in points is taken at the screen's ScreenDpi (PageSetup.h).
    static QFont pointSized(const QFont& font);

    // The painter active between beginDocument() and endDocument(), for
    // drawings other than the line device's (the vertical sheet).
    QPainter& painter() { return painter_; }

protected:
    // font keeps its point size, so its height follows the device's resolution.
    PainterSurface(QPaintDevice& device, const QFont& font);
    ~PainterSurface() override = default;

    // Starts painting on the device in the font; false when the device refuses.
    bool beginPainting();

private:
    // The device measures a run and then draws it: the run is shaped once,
    // its layout kept for the drawing.
    struct Shaped {
        std::string text;
        std::unique_ptr<QTextLayout> layout;
        qreal baseline = 0;
        int width = 0;
    };
    const Shaped& shaped(std::string_view text) const;

    QPaintDevice& device_;
    QFont font_;
    QFontMetrics metrics_;
    QPainter painter_;
    mutable Shaped last_;
};

} // namespace sorivan::pages
