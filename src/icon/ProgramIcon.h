#pragma once
// The program's own window icon, from the pixels built into it.

#include <QIconEngine>
#include <QPixmap>
#include <vector>

namespace sorivan::icon {

// Makes a size's pixmap only when a window system first asks for it; an
// offscreen run never does.
class ProgramIcon : public QIconEngine {
public:
    ProgramIcon();

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;
    QIconEngine* clone() const override;
    QString key() const override;

private:
    const QPixmap& loaded(std::size_t which);

    std::vector<QPixmap> pixmaps_; // one for each of iconImages()
};

} // namespace sorivan::icon
